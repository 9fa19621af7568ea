/*
 * Turns the workflow state of a final report into its guidance text and runs short reads on the
 * database, keyed by the selection held in the Contesto. The functions share no state and can be
 * called in any order. VerificaQuietanze catches platform::Errore and shows it; the others let it
 * reach their caller.
 */
#include "finalreport/DatiRendiconti.h"

#include "declaration/ChiavePratica.h"
#include "frame/Formattazione.h"
#include "frame/SelezioneCorrente.h"
#include "rules/Comune.h"
#include "rules/StatoRendiconto.h"

namespace finalreport {

QString TestoStatoRendiconto(std::uint8_t stato)
{
    switch (stato) {
    case rules::StatoPratica::NonCompilato:
        return QStringLiteral(
            "Dati di consuntivo non compilati. Il soggetto attuatore deve procedere alla loro "
            "compilazione mediante l'apposita sezione.");
    case rules::StatoPratica::Compilato:
        return QStringLiteral(
            "I dati di consuntivo sono stati compilati. Il revisore contabile può procedere "
            "alla compilazione di quelli del riconosciuto.");
    case rules::StatoPratica::Riconosciuto:
    case rules::StatoPratica::ConVerbale:
        return QStringLiteral(
            "La certificazione del riconosciuto è stata compilata. E' possibile stampare il "
            "modello R/1 definitivo.\r\n"
            "Dopo aver confermato la stampa non saranno permesse modifiche ai dati della "
            "pratica.");
    case rules::StatoPratica::Stampato:
        return QStringLiteral("Il modello R/1 definitivo è stato stampato. E' possibile procedere con la "
                              "trasmissione del rendiconto.\r\n"
                              "Non sono consentite modifiche ai dati della pratica.");
    case rules::StatoPratica::Trasmesso:
        return QStringLiteral(
            "Il modello R/1 definitivo è stato stampato e trasmesso,\r\n"
            "(L'avvenuta ricezione dei dati trasmessi è garantita solo dalla mail di conferma "
            "del server della Regione Ostrevia).\r\n"
            "Non sono consentite modifiche ai dati della pratica.");
    // A code outside the listed states gives no text, so the caller must be ready to show nothing.
    default:
        return QString();
    }
}

QString LeggiDataRichiestaRevisore(platform::Contesto& ctx)
{
    // The project number alone is matched, so more than one row could qualify; the rowid order
    // makes the lowest one win on each call.
    platform::Istruzione query(
        rules::interno::Db(ctx),
        QStringLiteral("SELECT DataRichiestaRevisore FROM Rendiconti WHERE NumPratica = ? "
                       "ORDER BY rowid LIMIT 1"));
    query.Lega(1, ctx.NumPratica);
    if (!query.Avanza() || query.EnNullo(0)) {
        return QString();
    }
    const QString testo = query.Testo(0);
    query.Reimposta();
    const QVariant data = frame::LeggiData(testo.trimmed());
    // Trimming serves the date test alone: a text that cannot be read as a date goes back with its
    // blanks.
    return data.isValid() ? frame::FormattaCampo(data, QStringLiteral("str")) : testo;
}

bool LeggiRendicontoStampato(platform::Contesto& ctx)
{
    // The codes are numbers in the table; a code that is no number matches nothing.
    const QVariant stampato = rules::interno::Db(ctx).ValoreScalare(
        QStringLiteral(
            "SELECT RendicontoTrasmesso FROM Corsi WHERE GrupOpe = ? AND Operatore = ? AND AnnGest = ? "
            "AND CodDiret = ? AND NumPratica = ? ") +
            frame::OrdinePrimaAttivita + QStringLiteral(" LIMIT 1"),
        {ctx.GrupOpe, declaration::Numero(ctx.Operatore), ctx.AnnGest, declaration::Numero(ctx.CodDiret),
         ctx.NumPratica});
    // No matching row, a NULL and a 0 all give false.
    return stampato.isValid() && !stampato.isNull() && stampato.toBool();
}

bool VerificaQuietanze(platform::Contesto& ctx)
{
    try {
        // Looks for one unpaid share instead of counting the paid ones, so a project without
        // shares gives true.
        return !rules::interno::HaRighe(
            rules::interno::Db(ctx),
            QStringLiteral("SELECT 1 FROM Qry_RiepilogoQuoteParte WHERE NumPratica = ? "
                           "AND DataQuietanza IS NULL"),
            {ctx.NumPratica});
    } catch (const platform::Errore& errore) {
        ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
        // The caller cannot tell this false from that of an unpaid share; the message is the sole
        // difference.
        return false;
    }
}

platform::Istruzione ApriRiepilogoQuoteParte(platform::Contesto& ctx)
{
    // The statement is returned bound but not stepped: the caller's first Avanza reaches the first
    // share, or fails at once when the activity has none.
    platform::Istruzione query(rules::interno::Db(ctx),
                               QStringLiteral("SELECT * FROM Qry_RiepilogoQuoteParte WHERE IdAttivita = ?"));
    query.Lega(1, static_cast<qlonglong>(ctx.IdAttivita));
    return query;
}

} // namespace finalreport
