#include "platform/Errore.h"

namespace platform {

Errore::Errore(long numero, const QString& descrizione)
    : std::runtime_error(QString::number(numero).append(" - ").append(descrizione).toStdString()),
      m_numero(numero), m_descrizione(descrizione)
{}

Errore Errore::Conversione(const QString& valore)
{
    Q_UNUSED(valore);
    return Errore(TipoNonCorrispondente, QStringLiteral("Tipo non corrispondente"));
}

Errore Errore::Traboccamento()
{
    return Errore(Overflow, QStringLiteral("Overflow"));
}

Errore Errore::IndiceNonValido()
{
    return Errore(IndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo"));
}

QString TestoErrore(const Errore& errore)
{
    return QStringLiteral("Errore ") + QString::number(errore.Numero()) + QStringLiteral(" -> ") +
           errore.Descrizione();
}

QString NumeroEDescrizione(const Errore& errore)
{
    return QString::number(errore.Numero()) + QStringLiteral(" - ") + errore.Descrizione();
}

} // namespace platform
