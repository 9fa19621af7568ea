#include "home/CopiaRiserva.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Errore.h"
#include "platform/FileSicuro.h"

namespace home {

namespace {

// The marker written last: only the three markers count (a stray "004.lst" would otherwise stall
// the rotation), names compared without regard to case; of several, the newest.
QFileInfo MarcatoreTrovato(const QDir& cartella)
{
    QFileInfo trovato;
    const QFileInfoList file = cartella.entryInfoList(QDir::Files, QDir::Time);
    for (const QFileInfo& info : file) {
        const QString nome = info.fileName().toUpper();
        if (nome == QLatin1String("001.LST") || nome == QLatin1String("002.LST") ||
            nome == QLatin1String("003.LST")) {
            trovato = info;
            break;
        }
    }
    return trovato;
}

} // namespace

void CreaCopiaRiserva(platform::Contesto& ctx)
{
    QString cartellaDati = ctx.CartellaDati;
    if (cartellaDati.isEmpty()) {
        cartellaDati = ctx.CartellaProgramma();
    }
    // The data folder may end with either separator; QDir joins the names itself.
    const QDir cartella(
        QDir::fromNativeSeparators(cartellaDati).replace(QLatin1Char('\\'), QLatin1Char('/')));
    try {
        const QFileInfo marcatore = MarcatoreTrovato(cartella);
        const QString trovato = marcatore.fileName().toUpper();
        QString numero = QStringLiteral("001");
        if (trovato == QLatin1String("001.LST")) {
            numero = QStringLiteral("002");
        } else if (trovato == QLatin1String("002.LST")) {
            numero = QStringLiteral("003");
        }
        if (!trovato.isEmpty() && !QFile::remove(marcatore.absoluteFilePath())) {
            throw platform::Errore(
                platform::Errore::ErroreAccessoFile,
                QStringLiteral("Impossibile eliminare il file %1").arg(marcatore.fileName()));
        }
        const QString origine = ctx.PercorsoDatabase;
        if (!QFileInfo::exists(origine)) {
            throw platform::Errore(platform::Errore::FileNonTrovato, QStringLiteral("File non trovato"));
        }
        const QString copia = cartella.filePath(QStringLiteral("backup.") + numero);
        platform::FileSicuro::Copia(origine, copia);
        // A whole copy of the user's data: readable by its owner only, like the database.
        QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        platform::FileSicuro::Scrivi(cartella.filePath(numero + QStringLiteral(".lst")), ContenutoMarcatore);
    } catch (const platform::Errore& errore) {
        ctx.messaggi.Mostra(platform::TestoErrore(errore), QStringLiteral("Errore nella copia di riserva"),
                            platform::Icona::Esclamazione);
    }
}

} // namespace home
