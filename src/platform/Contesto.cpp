/*
 * Binds the run's shared services to the program folder and command line, and lends the settings
 * store a message callback while the context lives.
 */
#include "platform/Contesto.h"

#include <QDir>

namespace platform {

// FileINI takes the raw folder because m_cartellaProgramma, declared after it, is not yet built.
Contesto::Contesto(const QString& cartellaProgramma, const QStringList& argomenti, Messaggi& messaggi,
                   Registro& registro, Selettori& selettori, ApritoreUrl& apritoreUrl)
    : messaggi(messaggi), registro(registro), selettori(selettori), apritoreUrl(apritoreUrl),
      FileINI(cartellaProgramma), m_cartellaProgramma(QDir::cleanPath(cartellaProgramma)),
      m_rigaComando(argomenti.join(QLatin1Char(' ')))
{
    // What the settings store has to tell about its file reaches the user as every other message.
    registro.ImpostaAvvisi([this](const QString& testo) {
        ChiudiSplashSeVisibile();
        this->messaggi.Mostra(testo, QString(), Icona::Esclamazione);
    });
}

Contesto::~Contesto()
{
    // The callback captures this, so the store must not keep it past this object.
    registro.ImpostaAvvisi({});
}

QString Contesto::PercorsoInCartellaProgramma(const QString& nome) const
{
    // An absolute nome comes back without the program folder.
    return QDir::toNativeSeparators(QDir(m_cartellaProgramma).filePath(nome));
}

Database& Contesto::BaseDatiAperta()
{
    // The object can exist while its database is closed; both cases throw.
    if (!DatabaseAperto || !DatabaseAperto->Aperto()) {
        throw Errore(Database::ErroreUsoImproprio, QStringLiteral("Base dati non aperta"));
    }
    return *DatabaseAperto;
}

} // namespace platform
