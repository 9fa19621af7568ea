/*
 * Answers questions about printers through the callables held by Stampanti, turning printer errors
 * into user texts, and joins the four parts of a project's objective.
 */
#include "documents/MenuGiustificativi.h"

#include "platform/Errore.h"

namespace documents {

QString VerificaStampante(const platform::Stampanti& stampanti)
{
    try {
        // An unset Conta counts as no printer. A failure thrown while counting goes to the handler
        // below, where the error number picks the advice given.
        if (!stampanti.Conta || stampanti.Conta() == 0) {
            return QStringLiteral("Non è stata individuata alcuna stampante predefinita.");
        }
    } catch (const platform::Errore& errore) {
        return QStringLiteral("La stampante selezionata non è disponibile.\r\n") +
               (errore.Numero() == platform::Stampanti::ErroreStampante
                    ? QStringLiteral("Verificate che sia accesa e che sia connessa.")
                    : QStringLiteral("Verificate che sia accesa, che sia connessa e la presenza di toner e "
                                     "carta."));
    }
    return QString();
}

bool ContaLavoriStampante(const platform::Stampanti& stampanti, const QString& stampante,
                          const QString& documento)
{
    if (!stampanti.TitoliLavori) {
        return false;
    }
    const std::optional<QStringList> titoli = stampanti.TitoliLavori(stampante);
    // No list of titles gives false, like a queue without the job. The match is on the whole
    // title: "Report1" does not match "Report10".
    return titoli && titoli->contains(documento, Qt::CaseSensitive);
}

QString TestoObiettivo(const QString& asse, const QString& misura, const QString& azione,
                       const QString& subAzione)
{
    return asse + QLatin1Char('.') + misura + QLatin1Char('.') + azione + QLatin1Char('.') + subAzione;
}

} // namespace documents
