/*
 * Rules for the final-report screens of section 1, written as functions that keep no state: the
 * caller passes keys, texts and sums, and gets back control states, texts, amounts or message
 * boxes. Calls are told apart by text keys such as "18-2021" or "71-2016-1-E", compared against
 * lists in the code. For the flat-rate CIF share, CalcoloCIFBando picks the formula, ImportoCIF
 * applies it and RifiutoImportoCIF turns a negative result into a refusal text.
 * ControlloRiconosciuto is the final check: it runs its steps in a fixed order, stops at the first
 * refusal and otherwise returns with any reminders gathered on the way.
 */
#include "section1/RegoleConsuntivo.h"

#include <algorithm>
#include <cmath>

#include "finalreport/RegoleSezione1.h"
#include "frame/Formattazione.h"
#include "platform/Centesimi.h"

namespace section1 {

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString TitoloVerifica = QStringLiteral("Verifica Importo Riconosciuto.");
const QString TitoloApplicazione = QStringLiteral("TORVEXIN");

// The match is exact and sensitive to case, so a key with a stray blank or a lower-case letter is
// in no list and falls to the caller's default branch.
bool Tra(const QString& chiave, std::initializer_list<const char*> elenco)
{
    for (const char* voce : elenco) {
        if (chiave == QLatin1String(voce)) {
            return true;
        }
    }
    return false;
}

// An amount joined into a message: no grouping, all its decimals.
QString Numero(double valore)
{
    return frame::TestoNumeroMacchina(valore);
}

// Text that is not a whole number gives 0, which equals none of the years tested here, so such a
// key simply matches no year rule.
int AnnoNumerico(const QString& annGest)
{
    return annGest.trimmed().toInt();
}

// Both parts must hold: number 71 and one of the three listed years. ControlloRiconosciuto uses
// this twice, to apply the public cap and private fifth in step 5 and to skip the comparison with
// the shares in step 8.
bool Bando71(const ChiaveBandoSezione1& chiave)
{
    const int anno = AnnoNumerico(chiave.annGest);
    return chiave.codDiret == 71 && (anno == 2016 || anno == 2019 || anno == 2021);
}

// The code is compared as text after trimming: " 04 " matches, "4" does not.
bool AzioneQuattro(const QString& codAzione)
{
    return codAzione.trimmed() == QLatin1String("04");
}

MessaggioSezione1 Verifica(const QString& testo)
{
    return {testo, TitoloVerifica, platform::Icona::Informazione};
}

MessaggioSezione1 Semplice(const QString& testo)
{
    return {testo, QString(), platform::Icona::Nessuna};
}

MessaggioSezione1 Critico(const QString& testo)
{
    return {testo, TitoloApplicazione, platform::Icona::Critico};
}

// Strictly greater, compared in cents.
bool Supera(double a, double b)
{
    return platform::ConfrontaImporti(a, b) > 0;
}

const QString RigaPrimaNota = QStringLiteral(
    "Il pulsante di creazione della quota parte cif a forfait deve essere premuto solo dopo avare inserito "
    "il totale riconosciuto su tutte le macrovoci");
const QString RigaUltimaNota =
    QStringLiteral("Successivamente, se necessario, il Revisore potrà ridurre l'importo riconosciuto a livello di macrovoce");

// Only %1 is replaced by arg; the percent sign after it stays in the text, so 25 gives "25%.".
QString RigaPercentualeNota(int percentuale)
{
    return QStringLiteral("ATTENZIONE: Il valore della quota parte CIF verrà determinato in base alla sommatoria "
                          "degli importi riconosciuti (A LIVELLO DI MACROVOCE) in modo da rappresentarne il %1%.")
        .arg(percentuale);
}

// The proportion rule of calls 12-2017, 18-2017, 34-2019 and 55-2018: the refusal's two boxes, or
// nothing when the recognised private share keeps the approved proportion.
std::optional<std::vector<MessaggioSezione1>> RegolaProporzione(const DatiControlloRiconosciuto& d)
{
    // Example: approved 200 private and 800 public give a ratio of 0.25. Recognised 100 private
    // and 500 public give 0.20, which is lower, so the rule refuses. The boxes then quote 20%
    // private, 80% public, and an expected public sum of 100 / 200 * 800 = 400.
    const double ap17 = d.ap17;
    const double apPub = d.apPubblico;
    // Both divisors are checked before any division. When either public sum is zero no ratio can
    // be compared and the rule refuses.
    const bool divisoriValidi = d.mvPubblico != 0 && apPub != 0;
    // The test is "at least", so a private share larger than the approved proportion also passes.
    // Both ratios are rounded first, which lets differences below the rounding step through.
    if (divisoriValidi && platform::ArrotondaPari2(d.mvPrivato / d.mvPubblico) >=
                              platform::ArrotondaPari2(ap17 / apPub)) {
        return std::nullopt;
    }
    // Each figure for the boxes guards its own divisor and falls back to 0, because this point is
    // also reached when the approved sums are zero.
    const double totaleAp = apPub + ap17;
    const double pPriv = totaleAp != 0 ? platform::ArrotondaPari2(ap17 / totaleAp * 100) : 0;
    const double pPub = totaleAp != 0 ? platform::ArrotondaPari2(apPub / totaleAp * 100) : 0;
    const double atteso = ap17 != 0 ? platform::ArrotondaPari2(d.mvPrivato / ap17 * apPub) : 0;
    return std::vector<MessaggioSezione1>{
        Semplice(QStringLiteral("I valori riconosciuti pubblici e privati devono mantenere la stessa proporzione che "
                                "esiste tra i valori approvati a preventivo.") +
                 Crlf + QStringLiteral("Il Privato deve rappresentare il ") + Numero(pPriv) +
                 QStringLiteral(" % del totale ed Pubblico il ") + Numero(pPub) + QStringLiteral("%")),
        Semplice(QStringLiteral("In base al valore dell'importo riconosciuto della spesa privata, ") + Crlf +
                 QStringLiteral("euro ") + Numero(d.mvPrivato) + Crlf +
                 QStringLiteral(", Il valore della sommatoria delle spese pubbliche riconosciute deve essere pari "
                                "ad") +
                 QStringLiteral(" euro ") + Numero(atteso))};
}

const QString Messaggio11 = QStringLiteral(
    "L'importo riconosciuto relativo alla macrovoce 'Realizzazione' non raggiunge il 50% del totale riconosciuto "
    "pubblico.");

// With no recognised public amount the answer is "insufficient", which also keeps the division
// from running on zero. Exactly half is enough: 500 of 1000 passes, 499 does not.
bool RealizzazioneInsufficiente(const DatiControlloRiconosciuto& d)
{
    return d.mvPubblico == 0 || d.mvRealizzazione / d.mvPubblico < 0.5;
}

} // namespace

// The comparison is exact; any other text yields nullopt, so the caller has to handle an unknown
// mode instead of getting a default one.
std::optional<Modalita> ModalitaDaTesto(const QString& testo)
{
    if (testo == finalreport::ModoConsuntivo) {
        return Modalita::Consuntivo;
    }
    if (testo == finalreport::ModoRiconosciuto) {
        return Modalita::Riconosciuto;
    }
    return std::nullopt;
}

// Any other state number gives an empty string, not an error.
QString DescrizioneStatoAvanzamento(int stato)
{
    switch (stato) {
    case 30:
        return QStringLiteral("ATTIVITA' INIZIATA");
    case 35:
        return QStringLiteral("FINE ATTIVITA'");
    case 40:
        return QStringLiteral("STATO FINALE");
    case 60:
        return QStringLiteral("RENDICONTO");
    default:
        return {};
    }
}

// Starts from the defaults of StatoControlli and changes only what the tab and mode call for, so a
// field not assigned in a branch keeps the default declared with the type. Changing one of those
// defaults therefore changes the tabs that rely on it.
StatoControlli ImpostaControlliPerModalita(int scheda, Modalita modo, const StatiSalvati& stati,
                                           bool rendicontoTrasmesso)
{
    StatoControlli s;
    const bool consuntivo = modo == Modalita::Consuntivo;
    switch (scheda) {
    case 0:
        s.qqppVisibile = false;
        s.riconVoceVisibile = false;
        if (consuntivo) {
            s.riepilogoVisibile = false;
        }
        break;
    case 1:
        s.qqppVisibile = false;
        s.riconVoceVisibile = false;
        s.riepilogoVisibile = consuntivo;
        // On this tab the confirm button opens only in Consuntivo mode, while the report is not
        // transmitted and neither state 59 nor 60 is saved. Cancelling further needs state 40 to
        // be there to cancel.
        if (consuntivo) {
            if (!rendicontoTrasmesso && !stati.stato59 && !stati.stato60) {
                s.conferAbilitato = true;
                s.cancellaAbilitato = stati.stato40;
            }
            s.frame60Visibili = false;
        }
        break;
    default:
        s.riepilogoVisibile = false;
        if (consuntivo) {
            s.qqppVisibile = false;
            s.riconVoceVisibile = false;
            s.frame60Visibili = false;
        } else {
            // The mirror of tab 1 for Riconosciuto mode: here states 59 and 60 are the ones that
            // can be cancelled, and either is enough. Once the report is transmitted, the item
            // amount is disabled and the two buttons are left at their defaults.
            s.qqppVisibile = true;
            s.riconVoceVisibile = true;
            s.riconVoceAbilitato = !rendicontoTrasmesso;
            if (!rendicontoTrasmesso) {
                s.conferAbilitato = true;
                s.cancellaAbilitato = stati.stato59 || stati.stato60;
            }
            s.aggiornaAvvisoQQPP = true;
        }
        break;
    }
    return s;
}

// The results are filled by position, so the order of the fields in RigheBando matters: swapping
// two of its bool fields would still compile and change the screen.
RigheBando RigheBandoRiconosciuto(const ChiaveBandoSezione1& chiave, bool esisteMacrovoce62)
{
    const QString k = chiave.Completa();
    const QString sportello = QStringLiteral("Sportello: ") + QString::number(chiave.sportello);
    RigheBando r;
    // Calls 71 are matched on the full key, because window and final letter change the rows; the
    // other calls are matched on the short key. A call 71 with a combination not listed here ends
    // in the last branch, with no window text.
    if (Tra(k, {"71-2016-1-E", "71-2016-1-I"})) {
        r = {false, sportello, false, QString(), true, true, true};
    } else if (k == QLatin1String("71-2016-2-E")) {
        r = {true, sportello, true, QStringLiteral("(ATTIVITA' IN ESTERNO)"), true, true, true};
    } else if (k == QLatin1String("71-2016-2-I")) {
        r = {false, sportello, true, QStringLiteral("(ATTIVITA' IN INTERNO)"), true, true, true};
    } else if (Tra(k, {"71-2019-1-X", "71-2021-1-X"})) {
        r = {true, sportello, true, QString(), esisteMacrovoce62, true, true};
    } else if (Tra(chiave.Breve(), {"18-2021", "12-2017", "18-2017", "3-2021", "35-2020"})) {
        r = {false, QString(), true, QString(), true, false, false};
    } else {
        r = {false, QString(), true, QString(), false, false, false};
    }
    return r;
}

// The listed keys do not overlap, so the order of the tests does not matter. Only 18-2021 looks at
// the action: "04" gives Trentacinque, any other action Quaranta. An unlisted call gives Nessuno,
// for which ImportoCIF returns 0.
CalcoloCIF CalcoloCIFBando(const QString& chiaveBreve, const QString& codAzione)
{
    if (Tra(chiaveBreve, {"71-2016", "22-2017", "22-2018", "22-2019", "71-2019", "71-2021"})) {
        return CalcoloCIF::Quinto;
    }
    if (Tra(chiaveBreve, {"12-2017", "18-2017"})) {
        return CalcoloCIF::Personale15;
    }
    if (chiaveBreve == QLatin1String("3-2021")) {
        return CalcoloCIF::Venticinque;
    }
    if (chiaveBreve == QLatin1String("18-2021")) {
        return AzioneQuattro(codAzione) ? CalcoloCIF::Trentacinque : CalcoloCIF::Quaranta;
    }
    if (chiaveBreve == QLatin1String("35-2020")) {
        return CalcoloCIF::Totale40;
    }
    return CalcoloCIF::Nessuno;
}

// Each formula rounds once, at the end. With s = 1000 and g = 200, Quinto gives 200, Venticinque
// 250, Trentacinque 350 and Quaranta (1000 - 200) * 40 / 100 = 320.
double ImportoCIF(CalcoloCIF calcolo, const BaseCIF& base)
{
    switch (calcolo) {
    case CalcoloCIF::Quinto:
        return platform::ArrotondaPari2(base.s / 5);
    case CalcoloCIF::Venticinque:
        return platform::ArrotondaPari2(base.s * 25 / 100);
    case CalcoloCIF::Trentacinque:
        return platform::ArrotondaPari2(base.s * 35 / 100);
    case CalcoloCIF::Quaranta:
        return platform::ArrotondaPari2((base.s - base.g) * 40 / 100);
    case CalcoloCIF::Personale15:
        return platform::ArrotondaPari2(base.p * 15 / 100);
    case CalcoloCIF::Totale40:
        return platform::ArrotondaPari2(base.t * 40 / 100);
    // Nessuno is listed instead of a default label, so that compilers which warn about unhandled
    // enum values can point out a new formula not added here. The 0 it yields cannot be told from
    // a computed zero.
    case CalcoloCIF::Nessuno:
        break;
    }
    return 0;
}

// The lines to show for the call, in order; an empty list means the call has no note. The
// percentages are written into the texts and not taken from ImportoCIF, so a changed rate has to
// be changed in both places.
QStringList NotaCIF(const QString& chiaveBreve, const QString& codAzione)
{
    if (chiaveBreve == QLatin1String("71-2016")) {
        return {RigaPrimaNota,
                QStringLiteral("ATTENZIONE: Il valore della quota parte CIF verrà determinato in base alla sommatoria "
                               "degli importi riconosciuti (A LIVELLO DI MACROVOCE) in modo da rappresentarne il "
                               "20%."),
                RigaUltimaNota};
    }
    // This note leaves out RigaPrimaNota, which asks for the macro item amounts to be entered
    // first: here the 15% is based on the shares marked as staff costs, not on the macro items.
    if (Tra(chiaveBreve, {"12-2017", "18-2017"})) {
        return {QStringLiteral("ATTENZIONE: Il valore della quota parte CIF verrà determinato in base alla "
                               "sommatoria degli importi riconosciuti delle quote parte per le quali è stata "
                               "selezionata l'opzione 'Costi Personale' in modo da rappresentarne il 15%."),
                RigaUltimaNota};
    }
    if (chiaveBreve == QLatin1String("3-2021")) {
        return {RigaPrimaNota, RigaPercentualeNota(25), RigaUltimaNota};
    }
    if (Tra(chiaveBreve, {"18-2021", "35-2020"})) {
        return {RigaPrimaNota, RigaPercentualeNota(AzioneQuattro(codAzione) ? 35 : 40), RigaUltimaNota};
    }
    return {};
}

QString DomandaCreaCIF()
{
    return QStringLiteral("Confermando l'operazione verrà creata/aggiornata la quota parte relativa ai costi "
                          "indiretti di funzionamento nella modalità a forfait.") +
           Crlf +
           QStringLiteral("Si ricorda che questa operazione deve essere effettuata solo dopo avere inserito tutti "
                          "gli importi riconosciuti.") +
           Crlf + QStringLiteral("Si conferma l'operazione?");
}

// An empty string means the share may be created; zero is accepted and only a negative amount is
// refused. It calls ImportoCIF itself, so the amount judged follows the same formula and rounding
// as the amount ImportoCIF gives for the same base.
QString RifiutoImportoCIF(CalcoloCIF calcolo, const BaseCIF& base)
{
    const double importo = ImportoCIF(calcolo, base);
    if (platform::ConfrontaImporti(importo, 0) >= 0) {
        return QString();
    }
    const auto testo = [](double valore) { return frame::FormattaImporto(valore, QStringLiteral("###,##0.00")); };
    // Quaranta is the only formula that subtracts, so it alone gets the explanation with both
    // sums. With s = 1000 and g = 1200 the amount is -200 * 40 / 100 = -80, and the text quotes
    // 1200, 1000 and -80.
    const QString perche =
        calcolo == CalcoloCIF::Quaranta
            ? QStringLiteral("gli importi riconosciuti delle quote parte della voce di spesa 21/47 (%1) superano la "
                             "somma degli importi riconosciuti a livello di macrovoce (%2), per cui la quota parte "
                             "risulterebbe negativa (%3).")
                  .arg(testo(base.g), testo(base.s), testo(importo))
            : QStringLiteral("l'importo calcolato risulterebbe negativo (%1).").arg(testo(importo));
    return QStringLiteral("Impossibile creare la quota parte CIF a forfait: ") + perche + Crlf +
           QStringLiteral("Nessuna quota parte è stata creata o modificata.");
}

// The result is not rounded. A value of 0 and nullopt differ: item 17 has a parameter amount of
// zero, while nullopt says that the item has no rule here.
std::optional<double> CalcolaImportoParametriMacroVoce(int codMacroVoce, const std::array<double, 5>& t)
{
    // t[3] is left out of the base on purpose of the rules below: it is the amount returned as it
    // stands for item 63. With t = {100, 200, 300, 50, 400} the base is 1000, so item 20 gives
    // 120, item 21 gives 600, item 61 gives 80 and item 63 gives 50.
    const double s = t[0] + t[1] + t[2] + t[4];
    switch (codMacroVoce) {
    case 20:
        return 12.0 / 100 * s;
    case 21:
        return 60.0 / 100 * s;
    case 29:
        return 10.0 / 100 * s;
    case 61:
        return 8.0 / 100 * s;
    case 62:
        return 10.0 / 100 * s;
    case 63:
        return t[3];
    case 17:
        return 0.0;
    default:
        return std::nullopt;
    }
}

QString MessaggioVoceNonPrevista(int codMacroVoce, const QString& codMisura, const QString& codAzione)
{
    return QStringLiteral("Errore: la voce di spesa ") + QString::number(codMacroVoce) +
           QStringLiteral(" non prevista sull'azione ") + codMisura + QLatin1Char('-') + codAzione;
}

// Unreadable text counts as 0, so the totals built on this can be computed while boxes are still
// blank. Where a wrong entry must be told from a zero, use EUnNumero or read the text with its ok
// flag, as ControllaImportoRiconosciutoMV does.
double NumeroCasella(const QString& testo)
{
    bool ok = false;
    const double numero = frame::LeggiNumeroDigitato(testo, &ok);
    return ok ? numero : 0;
}

bool EUnNumero(const QString& testo)
{
    bool ok = false;
    frame::LeggiNumeroDigitato(testo, &ok);
    return ok;
}

QString TotaleDestinatari(const QString& maschi, const QString& femmine)
{
    return frame::FormattaImporto(NumeroCasella(maschi) + NumeroCasella(femmine), QStringLiteral("##,###,##0"));
}

QString TotaleLinea(const QString& ore, const QString& unitario)
{
    return frame::FormattaImporto(NumeroCasella(unitario) * NumeroCasella(ore), QStringLiteral("##,###,##0.00"));
}

// Adds the totals as read from the line texts and not hours times unit price again, so the sum
// follows the figures in those texts. A line that cannot be read adds 0.
QString TotaleServizi(const std::array<QString, 5>& totaliLinee)
{
    platform::SommaImporti somma;
    for (const QString& testo : totaliLinee) {
        somma.Aggiungi(NumeroCasella(testo));
    }
    return frame::FormattaImporto(somma.Valore(), QStringLiteral("##,###,##0.00"));
}

// Three outcomes: a message and no amount when refused, an amount and no message when accepted,
// and neither when the box is blank. The caller must not take a missing amount alone for an error.
EsitoImportoMV ControllaImportoRiconosciutoMV(const ChiaveBandoSezione1& chiave, int codMacroVoce,
                                              const QString& testoRiconosciuto, const QString& testoQuoteParte)
{
    const QString riconosciuto = testoRiconosciuto.trimmed();
    if (riconosciuto.isEmpty()) {
        return {};
    }
    bool ok = false;
    const double importo = frame::LeggiNumeroDigitato(riconosciuto, &ok);
    if (!ok || importo < 0) {
        return {MessaggioFormatoRiconosciuto, std::nullopt};
    }
    // For item 17 of call 71-2016 the shares set no limit, and their text is not even read, so it
    // may be blank or unreadable there.
    const bool senzaLimite =
        chiave.codDiret == 71 && AnnoNumerico(chiave.annGest) == 2016 && codMacroVoce == 17;
    if (!senzaLimite) {
        bool okQuote = false;
        const double quote = frame::LeggiNumeroDigitato(testoQuoteParte.trimmed(), &okQuote);
        if (!okQuote) {
            return {MessaggioFormatoRiconosciuto, std::nullopt};
        }
        // An amount equal to the shares' total is accepted; one cent more is refused.
        if (Supera(importo, quote)) {
            return {MessaggioSuperaQuote, std::nullopt};
        }
    }
    return {QString(), importo};
}

// Tells whether the fifth has to be checked, and answers only for calls 71. Calls such as 18-2021
// or 12-2017 get false here although they have a flat-rate share, because ControlloRiconosciuto
// tests them separately against their own percentage.
bool PrevistiCIF(const ChiaveBandoSezione1& chiave, bool esisteMacrovoce62)
{
    const QString k2 = chiave.Breve();
    if (k2 == QLatin1String("71-2016")) {
        return true;
    }
    if (Tra(k2, {"71-2019", "71-2021"})) {
        return esisteMacrovoce62;
    }
    return false;
}

// The order of the steps is part of the behaviour: the first refusal returns at once, so the user
// sees one reason at a time, and later steps can count on the earlier ones having passed. Nothing
// here sets accetta to true; acceptance rests on its initial value in the type.
EsitoControlloRiconosciuto ControlloRiconosciuto(const DatiControlloRiconosciuto& d)
{
    EsitoControlloRiconosciuto esito;
    // Adds the message to those already gathered and returns a copy of the whole result, so a
    // refusal after step 7 also carries the reminders, placed before it.
    const auto rifiuta = [&esito](MessaggioSezione1 messaggio) {
        esito.messaggi.push_back(std::move(messaggio));
        esito.accetta = false;
        return esito;
    };
    // The short key has number and year ("71-2016"), the full one adds window and letter
    // ("71-2016-1-E"). Testing one against a list written for the other would never match.
    const QString k2 = d.chiave.Breve();
    const QString k4 = d.chiave.Completa();
    const int anno = AnnoNumerico(d.chiave.annGest);
    // A total that cannot be read counts as 0 in the comparisons, while messages that quote the
    // text itself show it as it was passed in.
    const double tr = NumeroCasella(d.testoTR);
    const double tq = NumeroCasella(d.testoTQ);
    const double ta = NumeroCasella(d.testoTA);
    const double ti = NumeroCasella(d.testoTI);
    const int azione = finalreport::CodAzioneNumerica(d.codAzione);

    // 1. The flat-rate share must match a fresh computation.
    const auto quotaUguale = [&d](double calcolato) {
        // A cent or more apart refuses; the margin keeps 0.01 from reading as 0.00999...
        return d.quotaCIF && std::abs(*d.quotaCIF - calcolato) < 0.01 - 1e-9;
    };
    const MessaggioSezione1 messaggio1 =
        Semplice(QStringLiteral("Ricalcolare l'importo della quota parte CIF a forfait tramite il pulsante apposito."));
    if (PrevistiCIF(d.chiave, d.esisteMacrovoce62) && !quotaUguale(d.cifQuinto)) {
        return rifiuta(messaggio1);
    }
    if (d.chiave.codDiret == 3 && anno == 2021 && !quotaUguale(d.cif25)) {
        return rifiuta(messaggio1);
    }
    // The choice between 35 and 40 must stay in line with CalcoloCIFBando, which makes the same
    // distinction on action "04"; otherwise a freshly created share would be refused here.
    if (d.chiave.codDiret == 18 && anno == 2021 &&
        !quotaUguale(AzioneQuattro(d.codAzione) ? d.cif35 : d.cif40)) {
        return rifiuta(messaggio1);
    }
    if (Tra(k2, {"12-2017", "18-2017"}) && !quotaUguale(d.cifPersonale15)) {
        return rifiuta(messaggio1);
    }

    // 2. Every macro cost item has its amount.
    if (!d.grigliaCompleta) {
        return rifiuta(
            Semplice(QStringLiteral("Non è stato inserito l'importo riconosciuto per tutte le macrovoci presenti.")));
    }

    // 4. The items' total within the shares'.
    if (d.totaliValidatiEccedono) {
        return rifiuta(Verifica(QStringLiteral("La somma degli importi riconosciuti delle macrovoci eccede il "
                                               "'totale riconosciuto sulle quote parte'")));
    }

    // 5. Calls 71: the public cap and the private fifth.
    if (Bando71(d.chiave)) {
        // The smaller of four fifths of the admissible total and the approved public amount. With
        // ta = 1000 the first is 800: an approved 750 makes the cap 750, an approved 900 leaves it
        // at 800.
        const double cap = std::min(platform::ArrotondaPari2(ta * 4 / 5), d.apPubblico);
        if (Supera(platform::ArrotondaPari2(d.mvPubblico), cap)) {
            return rifiuta(Verifica(QStringLiteral("L'importo della somma delle macrovoci pubbliche supera il valore "
                                                   "massimo ammesso ( ") +
                                    Numero(cap) + QStringLiteral(" )")));
        }
        // A private fifth of the total is a quarter of the public part: 200 against 800 is 0.25,
        // and 200 is 20% of 1000. The zero test comes first because of the division, and a public
        // sum of zero is refused.
        if (d.mvPubblico == 0 || platform::ArrotondaPari2(d.mvPrivato / d.mvPubblico) != 0.25) {
            // The whole-euro figure is only for the message; the decision above rests on the
            // rounded ratio.
            const double euro = std::nearbyint(platform::ArrotondaPari2(d.mvPubblico / 4));
            return rifiuta(Verifica(QStringLiteral("A livello di macrovoce l'importo riconosciuto sulla quota privata "
                                                   "non rappresenta il 20% del totale.' (pari ad euro ") +
                                    Numero(euro) + QStringLiteral(")")));
        }
    }

    // 6. The call's own rules.
    const QString testoSuperiore = QStringLiteral("Il totale riconosciuto risulta essere ");
    if (Tra(k4, {"71-2016-1-I", "71-2016-1-E", "71-2019-1-X", "71-2021-1-X"})) {
        if (Supera(tr, ta)) {
            return rifiuta(Verifica(testoSuperiore + QStringLiteral("maggiore dell'importo ammissibile (pari ad euro ") +
                                    d.testoTA + QStringLiteral(")")));
        }
    } else if (Tra(k4, {"71-2016-2-I", "71-2016-2-E"})) {
    } else if (Tra(k2, {"22-2017", "22-2018", "22-2019", "22-2021", "22-2022"})) {
        // Actions other than 98 and 99 have no rule of their own here and go straight on to the
        // common steps.
        if (azione == 98) {
            if (Supera(tr, tq)) {
                return rifiuta(Verifica(testoSuperiore +
                                        QStringLiteral("superiore all'importo riconosciuto delle quote parte (pari ad "
                                                       "euro ") +
                                        Numero(tq) + QStringLiteral(")")));
            }
            // One project has a cap of 90% of the approved total instead of 60%.
            const bool novanta = d.numPratica.trimmed() == QLatin1String("RP/2022/48");
            const double quota = novanta ? 0.9 : 0.6;
            // The added cent is a tolerance that the message does not mention. With ti = 1000 and
            // a quota of 0.6, a total of 600.01 still passes and 600.02 is refused, while the text
            // quotes 600.
            if (Supera(tr, ti * quota + 0.01)) {
                return rifiuta(Verifica(testoSuperiore + QStringLiteral("superiore al ") +
                                        (novanta ? QStringLiteral("90%") : QStringLiteral("60%")) +
                                        QStringLiteral(" dell'importo approvato ad istruttoria (") +
                                        Numero(ti * quota) + QStringLiteral(")")));
            }
        } else if (azione == 99) {
            if (Supera(tr, ta)) {
                return rifiuta(Verifica(testoSuperiore + QStringLiteral("superiore all'importo riconoscibile (") +
                                        Numero(ta) + QStringLiteral(")")));
            }
            if (Supera(tr, ti)) {
                return rifiuta(Verifica(testoSuperiore +
                                        QStringLiteral("superiore all'importo approvato ad istruttoria (") +
                                        Numero(ti) + QStringLiteral(")")));
            }
        }
    } else if (Tra(k2, {"55-2017", "55-2018", "34-2019"})) {
    } else if (k2 == QLatin1String("35-2020")) {
        if (RealizzazioneInsufficiente(d)) {
            return rifiuta(Semplice(Messaggio11));
        }
        if (Supera(tr, ta)) {
            return rifiuta(Critico(QStringLiteral("Il totale riconosciuto (euro ") + d.testoTR +
                                   QStringLiteral(") supera l'importo preventivo (euro ") + d.testoTA +
                                   QStringLiteral(").")));
        }
        // A zero amount gets its own message before the percentage test, which zero would
        // otherwise pass whenever the recognised total is not zero.
        if (d.mvCostiIndiretti == 0) {
            return rifiuta(Critico(
                QStringLiteral("Non è stato impostato il valore dell'importo riconosciuto costi indiretti.")));
        }
        // The total is tested for zero before it is used as divisor. Exactly 40% is allowed: 400
        // of 1000 passes, 401 does not.
        if (tr == 0 || d.mvCostiIndiretti * 100 / tr > 40) {
            return rifiuta(Critico(QStringLiteral("L'importo riconosciuto costi indiretti (euro ") +
                                   Numero(d.mvCostiIndiretti) +
                                   QStringLiteral(") rappresenta più del 40% del totale riconosciuto (euro ") +
                                   d.testoTR + QStringLiteral(").")));
        }
    } else if (Tra(k2, {"12-2017", "18-2017"})) {
        if (RealizzazioneInsufficiente(d)) {
            return rifiuta(Semplice(Messaggio11));
        }
        // The rule returns two boxes while rifiuta takes one message, so the refusal is put
        // together by hand: both boxes are appended in order and accetta is cleared.
        if (auto proporzione = RegolaProporzione(d)) {
            esito.messaggi.insert(esito.messaggi.end(), proporzione->begin(), proporzione->end());
            esito.accetta = false;
            return esito;
        }
    } else if (Tra(k2, {"30-2019", "30-2020", "30-2021", "30-2022", "3-2021", "18-2021"})) {
    } else {
        // This informs but does not refuse: the common steps below still run. The calls with an
        // empty branch above are listed so that they do not end up here, so a new call without
        // rules of its own needs a place in one of those lists.
        esito.messaggi.push_back({QStringLiteral("Non è stato possibile reperire i parametri relativi al progetto "
                                                 "selezionato che sono necessari per effettuare i controlli di "
                                                 "compilazione."),
                                  QStringLiteral("Parametri controllo non individuati"),
                                  platform::Icona::Informazione});
    }

    // 7. Reminders.
    if (d.senzaRiconosciuto > 0) {
        // Reminders leave accetta alone. They come after the call's own rules, so a refusal in
        // steps 1 to 6 is shown without them.
        esito.messaggi.push_back({QStringLiteral("PROMEMORIA: Esistono ") + QString::number(d.senzaRiconosciuto) +
                                      QStringLiteral(" quote parte per le quali deve essere stato indicato l'importo "
                                                     "riconosciuto."),
                                  TitoloApplicazione, platform::Icona::Informazione});
    }
    if (d.senzaVidimati > 0) {
        esito.messaggi.push_back({QStringLiteral("PROMEMORIA: Esistono ") + QString::number(d.senzaVidimati) +
                                      QStringLiteral(" quote parte per le quali deve essere indicato il numero di "
                                                     "documenti vidimati."),
                                  TitoloApplicazione, platform::Icona::Informazione});
    }

    // 8. Within the shares, except for calls 71.
    if (!Bando71(d.chiave) && Supera(tr, tq)) {
        return rifiuta(Critico(QStringLiteral("Il totale riconosciuto (euro ") + d.testoTR +
                               QStringLiteral(") deve essere inferiore al totale delle quote parte (euro ") +
                               d.testoTQ + QStringLiteral(").")));
    }
    // 9. Every approved item recognised (a refusal, though it reads as a reminder).
    if (!d.riconosciutoMVCompleto) {
        return rifiuta({QStringLiteral("PROMEMORIA: Non è stato specificato Il totale riconosciuto a livello di Macro "
                                       "Voce per tutte le voci presenti.") +
                            Crlf + QStringLiteral("Non sarà possibile accedere al Verbale di Svincolo Saldo"),
                        TitoloApplicazione, platform::Icona::Informazione});
    }
    // 10. Within the approved total.
    if (Supera(tr, ti)) {
        return rifiuta(Critico(QStringLiteral("Il totale riconosciuto (euro ") + d.testoTR +
                               QStringLiteral(") non puo' superare il totale dell'istruttoria (euro ") + d.testoTI +
                               QStringLiteral(")")));
    }
    // 11. Closing rules of two calls.
    if (k2 == QLatin1String("34-2019")) {
        const double ci = d.mvCostiIndiretti;
        // The two tests divide the cases on am: at zero any positive indirect cost is refused
        // without dividing, above zero the ratio is limited to 0.07. With am = 1000, 70 passes and
        // 71 is refused.
        if (d.am == 0 && ci > 0) {
            return rifiuta(Semplice(QStringLiteral(
                "L'importo riconosciuto relativo ai COSTI INDIRETTI deve essere pari a zero. (L'importo riconosciuto "
                "delle quote parte dichiarate realtive ai 'Costi del personale' è pari a zero).")));
        }
        if (d.am > 0 && ci / d.am > 0.07) {
            return rifiuta(Semplice(QStringLiteral(
                "L'importo riconosciuto relativo ai COSTI INDIRETTI non può superare il 7% della sommatoria degli "
                "importi riconsociuti delle quote parte relative ai 'Costi del personale'.")));
        }
    } else if (k2 == QLatin1String("55-2018") && Supera(d.mvPubblico, d.apPubblico)) {
        return rifiuta(Semplice(QStringLiteral("I valori riconosciuti pubblici superano quelli approvati a preventivo.")));
    }
    // The proportion comes last for these two calls, after their specific limits, so its two boxes
    // appear only when those limits are met. Calls 12-2017 and 18-2017 have already been through
    // the same rule in step 6.
    if (Tra(k2, {"34-2019", "55-2018"})) {
        if (auto proporzione = RegolaProporzione(d)) {
            esito.messaggi.insert(esito.messaggi.end(), proporzione->begin(), proporzione->end());
            esito.accetta = false;
            return esito;
        }
    }
    return esito;
}

} // namespace section1
