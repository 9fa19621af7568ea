/*
 * Decides whether a share may be saved, modified or deleted, and what its document has left
 * afterwards. The Verifica functions take data already gathered, touch neither database nor
 * screen, and return the first refusal found or nothing when the operation may go on. Both save
 * checks read the typed amount through LeggiImportoDigitato, then compare it with what is
 * available and with the sum of the related shares. The RimanenteDopo functions compute the new
 * remaining amount once the change is accepted. Sums go through SommaImporti, in cents, so that
 * binary fractions cannot tip a comparison.
 */
#include "shares/RegoleQuoteParte.h"

#include <algorithm>

#include "frame/Formattazione.h"
#include "platform/Centesimi.h"
#include "shares/QuotaParte.h"

namespace shares {

namespace {

const QString FormatoImporto = QStringLiteral("###,##0.00");
const QString Importo = QStringLiteral("txt_importoEuro");
const QString VerificaDati = QStringLiteral("Verifica dati");
const QString VerificaDatiMaiuscolo = QStringLiteral("Verifica Dati");
const QString CancellaQuota = QStringLiteral("Cancella Quota Parte");
// Shared by VerificaModifica and VerificaCancellazione, which refuse for the same reason.
const QString TestoRevisore = QStringLiteral(
    "Il Revisore Contabile ha già specificato l'importo riconosciuto su questa Macro Voce, non è possibile "
    "procedere.");

const QString TestoSommaNegativa = QStringLiteral(
    "La somma delle quote parte sulla stessa attività/giustificativo/voce-di-spesa, non puo' essere "
    "negativa.");

QString TestoSottoRiconosciuto(double riconosciuto)
{
    return QStringLiteral("Non è possibile specificare un importo inferiore a quello riconosciuto dal "
                          "Revisore Contabile (euro") +
           frame::FormattaImporto(riconosciuto, FormatoImporto) + QLatin1Char(')');
}

// Builds a refusal with the critical icon. focus is the name of the control concerned, and stays
// empty when the refusal points to none.
Rifiuto Critico(const QString& testo, const QString& titolo, const QString& focus = QString())
{
    return Rifiuto{testo, titolo, platform::Icona::Critico, focus};
}

// Names the project and the cost item, written as macro item, dot, item, so that the user can find
// the unprinted share already there and change that one.
QString MessaggioQuotaAperta(const DatiSalvataggio& d)
{
    return QStringLiteral("Sul progetto ") + d.progrAttivita.trimmed() + QStringLiteral(" - ") +
           d.annoInizio + QStringLiteral(" e per la Voce di Costo ") + d.testoMacroVoce + QLatin1Char('.') +
           d.testoVoce + QLatin1Char('\n') +
           QStringLiteral(", esiste già una quota parte non stampata del giustificativo selezionato.") +
           QStringLiteral(
               " se l'esigenza è quella di modificarne l'importo, occorre intervenire su questa. ") +
           QLatin1Char('\n') +
           QStringLiteral(" In caso contrario selezionare una voce di costo diversa, oppure annullare "
                          "l'operazione di inserimento.");
}

} // namespace

// The one range that both readers below test against, so they cannot disagree on what is too
// large.
frame::IntervalloCampo IntervalloImportoQuota()
{
    return frame::IntervalloImporto(NomeImportoQuota);
}

// Returns nothing both for a number outside the range and for a text that is no number. A caller
// that must tell them apart has to test the range first, as LeggiImportoDigitato does.
std::optional<double> LeggiImportoQuota(const QString& testo)
{
    // A number beyond the range would overflow the sums in cents.
    if (!frame::VerificaIntervallo(testo, IntervalloImportoQuota()).isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const double valore = frame::LeggiNumeroDigitato(testo, &ok);
    if (!ok) {
        return std::nullopt;
    }
    return valore;
}

namespace {

// The typed amount of a save, or the refusal of an empty box, of a number too large for the field
// (checked before it is read) or of a text that is no number.
struct ImportoDigitato
{
    // When this is empty, valore holds the amount; otherwise valore is a meaningless 0 and must
    // not be used.
    EsitoVerifica rifiuto;
    double valore = 0;
};
ImportoDigitato LeggiImportoDigitato(const QString& testo)
{
    if (testo.isEmpty()) {
        return {
            Critico(QStringLiteral("Attenzione manca l'importo della quota parte ."), VerificaDati, Importo),
            0};
    }
    const QString troppo = frame::VerificaIntervallo(testo, IntervalloImportoQuota());
    if (!troppo.isEmpty()) {
        return {Critico(troppo, QStringLiteral("Importo in Euro"), Importo), 0};
    }
    // The range has already passed, so an empty result here can only mean that the text is not a
    // number.
    const std::optional<double> letto = LeggiImportoQuota(testo);
    if (!letto) {
        return {Critico(QStringLiteral("Formato dell'importo non valido"), QStringLiteral("Importo in Euro"),
                        Importo),
                0};
    }
    return {std::nullopt, *letto};
}

// An amount above what the document has left: on an insert its remaining amount, on a modify that
// plus the share's old amount, named in the text.
Rifiuto OltreRimanente(bool inserzione, double disponibile)
{
    return Critico(inserzione ? QStringLiteral("Non è possibile specificare un importo superiore a quello "
                                               "indicato alla voce Quota Rimanente.")
                              : QStringLiteral("Non è possibile specificare un importo superiore a E.") +
                                    frame::FormattaImporto(disponibile, FormatoImporto),
                   VerificaDatiMaiuscolo, Importo);
}

// A modify below the auditor's recognised amount (-1 when none).
EsitoVerifica VerificaRiconosciuto(double riconosciuto, double importo)
{
    // -1 is tested first because it means "no recognised amount", not an amount. An equal amount
    // is accepted: with 100.00 recognised, 100.00 passes and 99.99 is refused.
    if (riconosciuto != -1 && platform::ConfrontaImporti(riconosciuto, importo) > 0) {
        return Critico(TestoSottoRiconosciuto(riconosciuto), platform::Messaggi::TitoloApplicazione);
    }
    return std::nullopt;
}

} // namespace

// Checks a save in a fixed order: share already open, amount readable, amount not zero, amount
// available, sum not negative and, on a modify, the auditor's figure. The user sees only the first
// refusal, so changing the order changes which message appears.
EsitoVerifica VerificaSalvataggio(const DatiSalvataggio& d)
{
    using platform::ConfrontaImporti;
    const bool inserzione = d.modalita == Modalita::Inserzione;
    // Comes before the amount is read because no amount would help: the focus goes to the cost
    // item, which is what has to change.
    if (inserzione && d.esisteQuotaAperta) {
        return Critico(MessaggioQuotaAperta(d), VerificaDati, QStringLiteral("cmbSottoVocediSpesa"));
    }
    const ImportoDigitato letto = LeggiImportoDigitato(d.testoImporto);
    if (letto.rifiuto) {
        return letto.rifiuto;
    }
    const double importo = letto.valore;
    if (ConfrontaImporti(importo, 0) == 0) {
        return Critico(QStringLiteral("Attenzione l'importo della quota parte non può essere 0"),
                       VerificaDati, Importo);
    }
    const QString& negativa = TestoSommaNegativa;
    // Negative amounts are allowed as corrections, provided the shares together do not fall below
    // zero. On an insert with d.somma 50.00, an amount of -50.00 gives 0 and passes, while -50.01
    // is refused.
    platform::SommaImporti somma;
    somma.Aggiungi(importo);
    somma.Aggiungi(d.somma);
    if (inserzione) {
        // Flat-rate documents are exempt from the limit, here and on a modify;
        // RimanenteDopoSalvataggio accordingly keeps their remaining amount at 0.
        if (!d.forfetario && ConfrontaImporti(d.rimanente, importo) < 0) {
            return OltreRimanente(true, d.rimanente);
        }
        if (somma.Centesimi() < 0) {
            return Critico(negativa, VerificaDatiMaiuscolo, Importo);
        }
        return std::nullopt;
    }
    // The share being modified gives its old amount back before the new one is taken. With 20.00
    // remaining and an old amount of 50.00, up to 70.00 is accepted.
    platform::SommaImporti disponibile;
    disponibile.Aggiungi(d.rimanente);
    disponibile.Aggiungi(d.importoPrecedente);
    if (!d.forfetario && ConfrontaImporti(disponibile.Valore(), importo) < 0) {
        return OltreRimanente(false, disponibile.Valore());
    }
    // d.somma still contains the old amount, which the new one replaces. With a sum of 80.00, an
    // old amount of 50.00 and a new one of 70.00, the result is 100.00.
    somma.Sottrai(d.importoPrecedente);
    if (somma.Centesimi() < 0) {
        return Critico(negativa, VerificaDatiMaiuscolo, Importo);
    }
    return VerificaRiconosciuto(d.riconosciuto, importo);
}

// The same scheme as VerificaSalvataggio, but any existing share for the combination blocks an
// insert, not just an unprinted one, and flat-rate documents get no exemption from the limit.
EsitoVerifica VerificaSalvataggioR(const DatiSalvataggioR& d)
{
    using platform::ConfrontaImporti;
    const bool inserzione = d.modalita == Modalita::Inserzione;
    if (inserzione && d.esisteQuota) {
        return Critico(QStringLiteral("Esiste già una quota parte del giustificativo ") + d.descrizione +
                           QStringLiteral(", del ") + d.data + QStringLiteral(", sull'attività formativa ") +
                           d.progrAttivita + QStringLiteral(" - ") + d.annoInizio +
                           QStringLiteral(" e per la sotto-voce di spesa ") + d.testoMacroVoce +
                           QLatin1Char('.') + d.testoVoce + QStringLiteral(" .") +
                           QStringLiteral(" Selezionare una sotto-voce di spesa diversa, oppure annullare "
                                          "l'operazione di inserimento e cambiare attività formativa o "
                                          "giustificativo."),
                       VerificaDati, QStringLiteral("CmbVocediSpesa"));
    }
    const ImportoDigitato letto = LeggiImportoDigitato(d.testoImporto);
    if (letto.rifiuto) {
        return letto.rifiuto;
    }
    const double importo = letto.valore;
    platform::SommaImporti disponibile;
    disponibile.Aggiungi(d.rimanente);
    if (!inserzione) {
        disponibile.Aggiungi(d.importoPrecedente);
    }
    if (ConfrontaImporti(disponibile.Valore(), importo) < 0) {
        return OltreRimanente(inserzione, disponibile.Valore());
    }
    // A pasted minus would otherwise give the document more than its total back.
    platform::SommaImporti somma;
    somma.Aggiungi(importo);
    somma.Aggiungi(d.somma);
    // The old amount is subtracted in both modes, so on an insert importoPrecedente has to be 0
    // for the sum to be right.
    somma.Sottrai(d.importoPrecedente);
    if (somma.Centesimi() < 0) {
        return Critico(TestoSommaNegativa, VerificaDatiMaiuscolo, Importo);
    }
    // The auditor's figure is compared only on a modify, where an existing share is being changed.
    return inserzione ? std::nullopt : VerificaRiconosciuto(d.riconosciuto, importo);
}

EsitoVerifica VerificaModifica(bool elencoVuoto, bool riconosciutoMacroVoce)
{
    if (elencoVuoto) {
        return Critico(QStringLiteral("Attenzione: nessuna quota parte da modificare."),
                       QStringLiteral("Modifica Quota Parte"));
    }
    if (riconosciutoMacroVoce) {
        return Critico(TestoRevisore, platform::Messaggi::TitoloApplicazione);
    }
    return std::nullopt;
}

// somma is the total of the related shares, including the one to delete, whose amount is importo.
// With shares of 100.00 and -40.00 the total is 60.00: deleting the first would leave -40.00 and
// is refused, deleting the second leaves 100.00 and passes.
EsitoVerifica VerificaCancellazione(bool nessunaQuota, bool riconosciutoMacroVoce, double somma,
                                    double importo)
{
    if (nessunaQuota) {
        return Critico(QStringLiteral("Attenzione: nessuna quota parte da cancellare."), CancellaQuota);
    }
    // A figure the auditor has certified stays, as it does for Modifica.
    if (riconosciutoMacroVoce) {
        return Critico(TestoRevisore, platform::Messaggi::TitoloApplicazione);
    }
    platform::SommaImporti resto;
    resto.Aggiungi(somma);
    resto.Sottrai(importo);
    if (resto.Centesimi() < 0) {
        return Critico(
            QStringLiteral("Attenzione: a seguito della cancellazone l'importo complessivo delle "
                           "quote parte sullo stesso giustficativo/voce-di-spesa/attività risulterebbe "
                           "negativo."),
            CancellaQuota);
    }
    return std::nullopt;
}

// Blocks changes for the whole pratica. The printed report is tested first, so its message wins
// when both conditions hold. These refusals are built directly, not through Critico, because they
// carry no icon.
EsitoVerifica VerificaBloccoPratica(bool rendicontoTrasmesso, bool riconosciutoCompilato)
{
    if (rendicontoTrasmesso) {
        return Rifiuto{QStringLiteral("Per la pratica selezionata è già stato stampato il mod. R/1.\n"
                                      "Non è possibile modificare i dati delle quote parte."),
                       platform::Messaggi::TitoloApplicazione, platform::Icona::Nessuna, QString()};
    }
    if (riconosciutoCompilato) {
        return Rifiuto{QStringLiteral("Per la pratica selezionata è già stata compilata\n"
                                      "la sezione del Riconosciuto.\n"
                                      "Non è possibile modificare i dati delle quote parte."),
                       platform::Messaggi::TitoloApplicazione, platform::Icona::Nessuna, QString()};
    }
    return std::nullopt;
}

// Refuses a share frozen by a printed declaration and names the period as the screen writes it:
// "20231" ends the message as "1/2023". An empty code or "VUOTO" passes.
EsitoVerifica VerificaQuotaBloccata(const QString& periodoStampato)
{
    if (PeriodoBloccato(periodoStampato)) {
        return Critico(TestoQuotaBloccata + QLatin1Char(' ') + PeriodoVideo(periodoStampato),
                       platform::Messaggi::TitoloApplicazione);
    }
    return std::nullopt;
}

// The stored remainder gets the old amount back and loses the new one: 20.00 stored, 50.00 before
// and 60.00 now leave 10.00. For a new share precedente must be 0. The result never goes below 0.
double RimanenteDopoSalvataggio(double memorizzato, double precedente, double importo, bool forfetario)
{
    if (forfetario) {
        return 0;
    }
    platform::SommaImporti rimanente;
    rimanente.Aggiungi(memorizzato);
    rimanente.Aggiungi(precedente);
    rimanente.Sottrai(importo);
    return std::max<double>(rimanente.Valore(), 0);
}

// Deleting gives the share's amount back to the document: 10.00 stored plus 60.00 deleted leave
// 70.00. A negative share works the other way, so deleting -40.00 takes 100.00 down to 60.00.
double RimanenteDopoCancellazione(double memorizzato, double importo, bool forfetario)
{
    if (forfetario) {
        return 0;
    }
    platform::SommaImporti rimanente;
    rimanente.Aggiungi(memorizzato);
    rimanente.Aggiungi(importo);
    return rimanente.Valore();
}

} // namespace shares
