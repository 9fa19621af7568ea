/*
 * Reads, for the current project, the counter of final report transmissions, the list of
 * declaration transmissions, the title and whether paid shares exist. The two transmission queries
 * find the project through CondizionePratica, whose placeholders are filled by ChiavePratica, so
 * the two must be changed together. The counter is formatted separately, by functions that need no
 * database.
 */
#include "declaration/Diari.h"

#include "declaration/ChiavePratica.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Database.h"

namespace declaration {

qint64 NumeroTrasmissioniRendiconto(platform::Contesto& ctx)
{
    platform::Istruzione riga(
        *ctx.DatabaseAperto, QStringLiteral("SELECT NumTrasm FROM Rendiconti_Trasmessi") + CondizionePratica);
    riga.LegaTutti(ChiavePratica(ctx));
    return riga.Avanza() ? riga.Intero(0) : 0;
}

QString TestoTrasmissioniEffettuate(qint64 numero)
{
    return QString::number(numero) + QStringLiteral("  Trasmissioni effettuate");
}

QString CifreTrasmissioni(qint64 numero)
{
    // Pads to at least two digits: 0 gives "00", 7 gives "07", and 100 stays "100".
    return numero > 9 ? QString::number(numero) : QStringLiteral("0") + QString::number(numero);
}

std::vector<TrasmissioneDichiarazione> TrasmissioniDichiarazioni(platform::Contesto& ctx)
{
    platform::Istruzione righe(
        *ctx.DatabaseAperto,
        QStringLiteral("SELECT AnnoSolare, Periodo, TipoTrasm, Descrizione, DataTrasm, NumTrasm "
                       "FROM Dichiarazioni_Trasmesse") +
            CondizionePratica + QStringLiteral(" ORDER BY AnnoSolare, Periodo, NumTrasm"));
    righe.LegaTutti(ChiavePratica(ctx));
    std::vector<TrasmissioneDichiarazione> elenco;
    while (righe.Avanza()) {
        elenco.push_back(
            {righe.Testo(0), righe.Testo(1), righe.Testo(2), righe.Testo(3), righe.Testo(4), righe.Testo(5)});
    }
    return elenco;
}

QString TitoloProgetto(platform::Contesto& ctx)
{
    const QVariant titolo =
        ctx.DatabaseAperto->ValoreScalare(QStringLiteral("SELECT DenCorso FROM Corsi WHERE NumPratica = ? ") +
                                              frame::OrdinePrimaAttivita + QStringLiteral(" LIMIT 1"),
                                          {ctx.NumPratica});
    return titolo.isValid() ? QStringLiteral(" ") + titolo.toString() : QString();
}

bool EsistonoQuotePagateNelPeriodo(platform::Contesto& ctx)
{
    // EXISTS yields 1 or 0 and can stop at the first match. date() drops a time stored with the
    // payment, so one made at 15:30 on the last day still counts; a share without a payment date
    // does not.
    return ctx.DatabaseAperto
               ->ValoreScalare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Qry_RiepilogoQuoteParte WHERE "
                                              "NumPratica = ? AND AnnGest = ? AND CodDiret = ? AND "
                                              "date(DataQuietanza) <= ?)"),
                               {ctx.NumPratica, ctx.AnnGest, Numero(ctx.CodDiret), ctx.DataFinePeriodo})
               .toLongLong() != 0;
}

} // namespace declaration
