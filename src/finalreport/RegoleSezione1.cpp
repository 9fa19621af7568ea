/*
 * Decides the value rules of section 1 from plain values and raw database fields, keeping no state
 * between calls. The text keys built by ChiaveBandoSezione1 select the branch both in the
 * final-statement check and in the recognisable-amount boxes, so a new call usually concerns both.
 * DeterminaTipoCorso produces the same kind texts that AttivitaRendicontabile compares against,
 * and the list entries written by TestoVoceCorso and VoceCausale are taken apart again by
 * LeggiVoceCorso and CodiceCausale; each pair has to change together. Many rules treat a NULL
 * field and an empty one differently, so callers must hand the QVariant over unconverted.
 */
#include "finalreport/RegoleSezione1.h"

#include <cmath>

#include <QDate>
#include <QStringList>

#include "frame/Formattazione.h"
#include "platform/Centesimi.h"

namespace finalreport {

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString TitoloSelezione = QStringLiteral("Selezione Progetto");
const QString Separatore = QStringLiteral(" - ");

// Matches the whole text, case included: a list entry "30-2019-1-" does not cover the key
// "30-2019-1-I".
bool Tra(const QString& chiave, std::initializer_list<const char*> elenco)
{
    for (const char* voce : elenco) {
        if (chiave == QLatin1String(voce)) {
            return true;
        }
    }
    return false;
}

// An amount joined into a message: no grouping, all its decimals, the decimal comma.
QString NumeroInMessaggio(double importo)
{
    return frame::TestoNumeroMacchina(importo);
}

QString Importo(double importo)
{
    return frame::FormattaImporto(importo, QStringLiteral("###,##0.00"));
}

// Goes through text so that numeric columns and text columns read alike. NULL, empty text and text
// that is no number all give nothing, which lets callers tell "no value" from 0.
std::optional<int> Numero(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull()) {
        return std::nullopt;
    }
    bool ok = false;
    const double numero = valore.toString().trimmed().toDouble(&ok);
    if (!ok) {
        return std::nullopt;
    }
    // Rounds to the nearest whole number rather than truncating, so 97.9999 still reads as code
    // 98.
    return static_cast<int>(std::nearbyint(numero));
}

} // namespace

// The lists below spell this format out literally, so a change of separator or order would make
// every call fall through to the default branches.
QString ChiaveBandoSezione1::Completa() const
{
    return Breve() + QLatin1Char('-') + QString::number(sportello) + QLatin1Char('-') + internoEsterno;
}

// The year goes in exactly as stored, without trimming: "2019 " would not match "22-2019".
QString ChiaveBandoSezione1::Breve() const
{
    return QString::number(codDiret) + QLatin1Char('-') + annGest;
}

int CodAzioneNumerica(const QVariant& codAzione)
{
    return Numero(codAzione).value_or(0);
}

// Tests the call from the most specific key to the most general and returns at the first match.
// Calls with nothing to check leave with the default result, which saves without a message. Calls
// of 22 may add a warning but still save; a call that no test recognises is the one case that
// blocks the save.
EsitoParametriConsuntivo ControlloParametriConsuntivo(const ChiaveBandoSezione1& chiave, const QVariant& codAzione,
                                                      double p, double i)
{
    EsitoParametriConsuntivo esito;
    const QString completa = chiave.Completa();
    const QString breve = chiave.Breve();
    if (Tra(completa, {"71-2016-1-I", "71-2016-1-E", "71-2016-2-I", "71-2016-2-E", "71-2019-1-X", "71-2021-1-X"})) {
        return esito;
    }
    // These keys end in "-", so they match only calls whose internal/external code is empty; with
    // a code "I" the same call would go on to the tests below.
    if (Tra(completa, {"55-2017-1-", "55-2018-2-", "34-2019-3-", "35-2020-0-", "12-2017-1-", "18-2017-1-",
                       "30-2019-1-", "30-2020-1-", "30-2021-1-", "30-2022-1-", "30-2023-1-"})) {
        esito.messaggioDebug = QStringLiteral("non c'è nulla da controllare (per ora)");
        return esito;
    }
    // Call window and internal/external code play no part here, and the year is compared as a
    // number, so blanks around "2021" do no harm.
    if ((chiave.codDiret == 3 || chiave.codDiret == 18) && chiave.annGest.trimmed().toInt() == 2021) {
        return esito;
    }
    // Only actions 98 and 99 are checked; another action, or one that is not a number (read as 0),
    // saves without a message.
    if (Tra(breve, {"22-2017", "22-2018", "22-2019", "22-2021", "22-2022"})) {
        const int azione = CodAzioneNumerica(codAzione);
        if (azione == 98) {
            // Action 98 recognises 60% of the allowances. With i = 1000, w is 600: an approved p
            // of 700 brings the warning, a p of 600 does not. The rounded w is both compared and
            // shown, so the message agrees with the decision.
            const double w = platform::ArrotondaPari2(0.6 * i);
            if (p > w) {
                esito.messaggio.testo =
                    QStringLiteral("L'importo a preventivo è pari ad euro ") + NumeroInMessaggio(p) + Crlf +
                    QStringLiteral("L'importo consuntivo inserito è pari ad euro ") + NumeroInMessaggio(i) + Crlf +
                    QStringLiteral("la parte che il revisore potrà riconoscere è pari al 60% di tale importo, "
                                   "ossia euro ") +
                    NumeroInMessaggio(w) + Crlf +
                    QStringLiteral("Tale importo non copre pertanto la totalità dell'importo approvato.") + Crlf +
                    QStringLiteral("Si evidenzia che il revisore potrà riconoscere solo il 60% dell'importo legato "
                                   "alle indennità giornaliere.");
            }
        } else if (azione == 99 && p > i) {
            // Action 99 recognises the allowances in full, so p is compared with i itself: p = 700
            // and i = 650 warns, equal amounts do not.
            esito.messaggio.testo = QStringLiteral("L'importo a consuntivo inserito ") + NumeroInMessaggio(i) + Crlf +
                                    QStringLiteral("non copre la totalità dell'importo approvato pari ad euro ") +
                                    NumeroInMessaggio(p);
        }
        return esito;
    }
    // Without known parameters nothing can be checked, so the save is refused instead of letting
    // unchecked amounts through.
    esito.salva = false;
    esito.messaggio = {QStringLiteral("Non è stato possibile reperire i parametri relativi al progetto selezionato "
                                      "che sono necessari per effettuare i controlli di compilazione."),
                       QStringLiteral("Parametri controllo non individuati"), platform::Icona::Informazione};
    return esito;
}

// Works in three steps whose order matters: the call's own formula, then the calls that simply
// take ap, then the cap by the approved total's box. The cap must stay last, because it applies to
// whatever the earlier steps left, including the previous content of the box.
CaselleRiconoscibile AggiornaCaselleImportoRcionoscibile(const ChiaveBandoSezione1& chiave,
                                                         const QVariant& codAzione, double t, double u,
                                                         double a21, double ap, const QString& testoTI,
                                                         const QString& precedente)
{
    CaselleRiconoscibile caselle;
    caselle.tirocinio = Importo(t);
    caselle.tutoraggio = Importo(u);
    // The starting value, which survives when a call of 22 from 2017 to 2019 has an action other
    // than 98 and 99.
    caselle.riconoscibile = precedente;
    const QString completa = chiave.Completa();
    const bool soloTirocinio = Tra(completa, {"71-2016-1-I", "71-2016-1-E", "71-2016-2-I"});
    const bool conTutoraggio = Tra(completa, {"71-2016-2-E", "71-2019-1-X", "71-2021-1-X"});
    if (soloTirocinio || conTutoraggio) {
        // The sum is made in cents, so that binary fractions such as 0.1 + 0.2 leave no stray
        // digits in the base.
        const double base = soloTirocinio ? t : platform::DaCentesimi(platform::InCentesimi(t) + platform::InCentesimi(u));
        // The additional 30%: the base is 70% of the result. The box's own rounding to cents counts.
        const double percentuale = platform::ArrotondaCentesimi(base * 3.0 / 7.0);
        caselle.percentuale = Importo(percentuale);
        // With a base of 700 the additional part is 700 * 3 / 7 = 300 and the total 1000, of which
        // 300 is the 30%. If ap is 900, the total shown drops to 900, while the percentage box
        // keeps 300.
        double riconoscibile = platform::DaCentesimi(platform::InCentesimi(percentuale) + platform::InCentesimi(base));
        if (platform::ConfrontaImporti(riconoscibile, ap) > 0) {
            riconoscibile = ap;
        }
        caselle.riconoscibile = Importo(riconoscibile);
    } else if (chiave.codDiret == 22 && Tra(chiave.annGest, {"2017", "2018", "2019"})) {
        // The percentage box stays unset in this branch, so the window leaves it untouched.
        const int azione = CodAzioneNumerica(codAzione);
        if (azione == 98) {
            // The lower of 60% of a21 and t wins: a21 = 1000 and t = 650 give 600, while t = 500
            // gives 500.
            const double sessanta = a21 * 0.6;
            caselle.riconoscibile = Importo(platform::ConfrontaImporti(sessanta, t) < 0 ? sessanta : t);
        } else if (azione == 99) {
            // Same comparison as for action 98, but with a21 in full: a21 = 1000 and t = 650 give
            // 650.
            caselle.riconoscibile = Importo(platform::ConfrontaImporti(a21, t) < 0 ? a21 : t);
        }
    } else {
        // For any other call both boxes get a bare "0", not "0,00"; the list below then replaces
        // the recognisable one for the calls it names.
        caselle.percentuale = QStringLiteral("0");
        caselle.riconoscibile = QStringLiteral("0");
    }
    // All of these calls have just passed through the branch above, so their percentage box stays
    // "0" and only the recognisable amount changes. The short key is used, so the call window does
    // not matter.
    if (Tra(chiave.Breve(), {"55-2017", "55-2018", "34-2019", "12-2017", "18-2017", "30-2019", "30-2020", "30-2021",
                             "30-2022", "30-2023", "35-2020", "22-2021", "22-2022", "3-2021", "18-2021"})) {
        caselle.riconoscibile = Importo(ap);
    }
    // The approved total caps every call; a box that holds no number is left as it is.
    bool tiNumero = false;
    bool riconoscibileNumero = false;
    // Reads back the text just formatted, so the comparison is between the amounts as the boxes
    // show them. When either text is no number the cap is skipped.
    const double ti = frame::LeggiNumeroDigitato(testoTI, &tiNumero);
    const double riconoscibile = frame::LeggiNumeroDigitato(caselle.riconoscibile, &riconoscibileNumero);
    if (tiNumero && riconoscibileNumero && platform::ConfrontaImporti(ti, riconoscibile) < 0) {
        // Copies the text of the approved total's box as it stands, so the two boxes show the same
        // characters.
        caselle.riconoscibile = testoTI;
    }
    return caselle;
}

// Rounding a before the addition can change the result: 2.5 and 0.5 give 2 + 0.5 = 2.5, then 2,
// not 3. Adding first and rounding once would not be equivalent.
long SommaValoriNonNulli(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || a.isNull() || !b.isValid() || b.isNull()) {
        return 0;
    }
    return static_cast<long>(std::nearbyint(std::nearbyint(a.toDouble()) + b.toDouble()));
}

// Walks both codes in step, taking a whole run of digits at a time when both have one and a single
// character otherwise. Equal codes, and codes that differ only in leading zeros, give false both
// ways, as the comparison function of a sort requires.
bool PrimaNellOrdineVisuale(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            // Leading zeros do not count; a longer run of digits is the larger number.
            while (i < a.size() && a.at(i) == QLatin1Char('0')) {
                ++i;
            }
            while (j < b.size() && b.at(j) == QLatin1Char('0')) {
                ++j;
            }
            qsizetype fineA = i;
            qsizetype fineB = j;
            while (fineA < a.size() && a.at(fineA).isDigit()) {
                ++fineA;
            }
            while (fineB < b.size() && b.at(fineB).isDigit()) {
                ++fineB;
            }
            // With the zeros skipped, the run with fewer digits is the smaller number, so runs of
            // any length compare without conversion and cannot overflow.
            if (fineA - i != fineB - j) {
                return fineA - i < fineB - j;
            }
            // Runs of equal length order as text just as they do as numbers: "17" before "23".
            const int confronto = QStringView(a).mid(i, fineA - i).compare(QStringView(b).mid(j, fineB - j));
            if (confronto != 0) {
                return confronto < 0;
            }
            // The numbers are equal, so both positions jump past their runs, which may differ in
            // length in the original texts: "B02x" and "B2y" go on to compare "x" with "y".
            i = fineA;
            j = fineB;
            continue;
        }
        if (a.at(i) != b.at(j)) {
            return a.at(i) < b.at(j);
        }
        ++i;
        ++j;
    }
    // One code is used up, and the one with less left comes first: "B" before "B2". Nothing left
    // on either side gives false.
    return a.size() - i < b.size() - j;
}

// The order of the parts and the separator are what LeggiVoceCorso relies on. The activity number
// must not contain " - " itself, or the parts that follow would shift when the entry is read.
QString TestoVoceCorso(const QVariant& progrAttivita, const QVariant& annoInizio, const QVariant& progrAccorp,
                       const QVariant& denCorso)
{
    // A NULL merge number becomes an empty part rather than "0", since 0 means a main course;
    // LeggiVoceCorso then rejects such an entry.
    const QString accorp = progrAccorp.isNull() ? QString() : QString::number(progrAccorp.toLongLong());
    return progrAttivita.toString().trimmed() + Separatore + annoInizio.toString() + Separatore + accorp +
           Separatore + denCorso.toString();
}

// More than four parts are accepted, because a title may contain the separator: "12 - 2019 - 0 -
// Corso - base" gives the title "Corso".
std::optional<VoceCorso> LeggiVoceCorso(const QString& testo)
{
    const QStringList parti = testo.split(Separatore);
    if (parti.size() < 4) {
        return std::nullopt;
    }
    bool ok = false;
    const int accorp = parti.at(2).trimmed().toInt(&ok);
    if (!ok || accorp < 0 || accorp > 255) {
        return std::nullopt;
    }
    return VoceCorso{frame::EstraiElemento(testo, Separatore, 0), frame::EstraiElemento(testo, Separatore, 1), accorp,
                     frame::EstraiElemento(testo, Separatore, 3)};
}

// A NULL field gives false, so callers that test for "not handled yet" see it only in a field that
// is present but empty.
bool CampoVuoto(const QVariant& campo)
{
    return campo.isValid() && !campo.isNull() && campo.toString().isEmpty();
}

// NULL counts here as not done yet, unlike in StatoChiusura. In the recognised-amount mode
// everything except "S", "N" included, reads as not yet certified; an unknown mode gives no text.
QString StatoSelezione(const QString& modo, const QVariant& campo)
{
    const QString valore = campo.isNull() ? QString() : campo.toString();
    if (modo == ModoConsuntivo) {
        if (!campo.isNull() && valore == QLatin1String("N")) {
            return QStringLiteral("ATTIVITA' SOPPRESSA O NON RENDICONTABILE");
        }
        if (!campo.isNull() && valore == QLatin1String("S")) {
            return QStringLiteral("ATTIVITA' RENDICONTATA");
        }
        return QStringLiteral("CONSUNTIVO NON ANCORA COMPILATO PER L' ATTIVITA'");
    }
    if (modo == ModoRiconosciuto) {
        return !campo.isNull() && valore == QLatin1String("S") ? QStringLiteral("ATTIVITA' CERTIFICATA")
                                                               : QStringLiteral("ATTIVITA' NON ANCORA CERTIFICATA");
    }
    return QString();
}

// Keeps three cases apart: an empty field means not done yet, a known letter gives its state, and
// NULL or any other value is reported as not detectable. "N" is known only in the final-statement
// mode.
QString StatoChiusura(const QString& modo, const QVariant& campo)
{
    const bool nullo = !campo.isValid() || campo.isNull();
    const QString valore = nullo ? QString() : campo.toString();
    if (modo == ModoConsuntivo) {
        if (!nullo && valore.isEmpty()) {
            return QStringLiteral("CONSUNTIVO NON ANCORA COMPILATO PER L'ATTIVITA' FORMATIVA");
        }
        if (!nullo && valore == QLatin1String("N")) {
            return QStringLiteral("ATTIVITA' FORMATIVA RITIRATA DALL'OPERATORE IN FASE DI RENDICONTO");
        }
        if (!nullo && valore == QLatin1String("S")) {
            return QStringLiteral("ATTIVITA' FORMATIVA RENDICONTATA");
        }
        return QStringLiteral("SITUAZIONE DI RENDICONTO NON RILEVABILE");
    }
    if (modo == ModoRiconosciuto) {
        if (!nullo && valore.isEmpty()) {
            return QStringLiteral("ATTIVITA' FORMATIVA NON ANCORA CERTIFICATA");
        }
        if (!nullo && valore == QLatin1String("S")) {
            return QStringLiteral("ATTIVITA' FORMATIVA CERTIFICATA");
        }
        return QStringLiteral("SITUAZIONE DI CERTIFICAZIONE NON RILEVABILE");
    }
    return QString();
}

// Callers must test whether a value is present, not whether the text is empty: an unknown mode
// returns a message without text that still stops the click.
std::optional<MessaggioSezione1> MessaggioProgettoSelezionato(const QString& modo, const QString& strutturaProgetto,
                                                const QString& tipoAttivita, long idCorsoPrincipale,
                                                const QString& descrizioneDirettiva, const QString& annGest)
{
    // All three conditions are needed to stop: structure "S", activity type "P" and -1 as main
    // course id. If one fails, the click goes on.
    if (strutturaProgetto != QLatin1String("S") || tipoAttivita != QLatin1String("P") || idCorsoPrincipale != -1) {
        return std::nullopt;
    }
    const QString inizio = QStringLiteral("E' stato selezionato un Progetto rientrante nella direttiva ") +
                           descrizioneDirettiva + QLatin1Char('-') + annGest;
    QString testo;
    if (modo == ModoConsuntivo) {
        testo = inizio +
                QStringLiteral(". Nell'ambito di tale direttiva, i progetti non vanno rendicontati, vanno invece "
                               "rendicontati i corsi ad essi sottostanti. ") +
                Crlf + QStringLiteral("Selezionare uno di questi ultimi per gestire i dati di consuntivo.");
    } else if (modo == ModoRiconosciuto) {
        testo = inizio +
                QStringLiteral(". Nell'ambito di tale direttiva, i progetti non vanno certificati, vanno invece "
                               "certificati i corsi ad essi sottostanti. ") +
                Crlf + QStringLiteral("Selezionare uno di questi ultimi per gestire i dati di riconosciuto.");
    }
    // Another mode gets no message, yet the project is still not handled.
    return MessaggioSezione1{testo, TitoloSelezione, platform::Icona::Informazione};
}

// Tells a missing row (no outer value, critical message) from a row whose field is NULL (a value
// holding NULL, which passes). An empty message means the merged course may be handled.
MessaggioSezione1 MessaggioCorsoAccorpato(const QString& modo, const std::optional<QVariant>& campoPrincipale)
{
    if (!campoPrincipale) {
        return {QStringLiteral("E' stato selezionato un corso accorpato per il quale è impossibile reperire il corso "
                               "principale. ") +
                    Crlf +
                    QStringLiteral("Impossibile gestire il corso accorpato. Contattare il servizio di assistenza "
                                   "K.M.V. riportando questo messaggio."),
                TitoloSelezione, platform::Icona::Critico};
    }
    // Only an empty field stops the user; any letter, "N" as well as "S", counts as handled.
    if (!CampoVuoto(*campoPrincipale)) {
        return {};
    }
    if (modo == ModoRiconosciuto) {
        return {QStringLiteral("E' stato selezionato un corso accorpato per il quale il corso principale non è stato "
                               "ancora certificato. ") +
                    Crlf + QStringLiteral("Certificare prima il corso principale."),
                TitoloSelezione, platform::Icona::Informazione};
    }
    // Every mode other than the recognised-amount one ends up with this wording.
    return {QStringLiteral("E' stato selezionato un corso accorpato per il quale il corso principale non è stato "
                           "ancora gestito in Sez.1 . ") +
                Crlf + QStringLiteral("Gestire prima il corso principale."),
            TitoloSelezione, platform::Icona::Informazione};
}

// Follows the same three outcomes as MessaggioCorsoAccorpato, with the reference course in place
// of the main one: missing row, field not empty, field empty.
MessaggioSezione1 MessaggioInterventoHandicap(const QString& modo, const std::optional<QVariant>& campoPadre)
{
    if (!campoPadre) {
        return {QStringLiteral("E' stato selezionato un intervento handicap per il quale è impossibile reperire il "
                               "corso di riferimento (quello in cui si realizza l'integrazione). ") +
                    Crlf +
                    QStringLiteral("Impossibile gestire l'intervento. Contattare il servizio di assistenza K.M.V. "
                                   "riportando questo messaggio."),
                TitoloSelezione, platform::Icona::Critico};
    }
    if (!CampoVuoto(*campoPadre)) {
        return {};
    }
    const QString inizio = QStringLiteral("E' stato selezionato un intervento handicap per il quale il corso di "
                                          "riferimento (quello in cui si realizza l'integrazione) non è stato ancora ");
    if (modo == ModoRiconosciuto) {
        return {inizio + QStringLiteral("certificato. ") + Crlf +
                    QStringLiteral("Certificate prima il corso in cui si realizza l'intervento, poi l'intervento "
                                   "stesso."),
                TitoloSelezione, platform::Icona::Informazione};
    }
    return {inizio + QStringLiteral("gestito in Sez.1 . ") + Crlf +
                QStringLiteral("Gestire prima il corso in cui si realizza l'intervento, poi l'intervento stesso."),
            TitoloSelezione, platform::Icona::Informazione};
}

// The order of the tests matters: an intervention is recognised before the merge number is looked
// at, and merge number 0 makes a main course whatever the structure of the call.
TipoCorsoRisolto DeterminaTipoCorso(const QString& tipoAttivita, int progrAccorp, const QString& strutturaProgetto)
{
    if (tipoAttivita == QLatin1String("I")) {
        return {QStringLiteral("INTERVENTO HANDICAP")};
    }
    // Neither a kind nor an error: the caller keeps the kind it had.
    if (tipoAttivita != QLatin1String("C")) {
        return {};
    }
    if (progrAccorp == 0) {
        return {QStringLiteral("CORSO PRINCIPALE")};
    }
    if (strutturaProgetto == QLatin1String("S")) {
        return {QStringLiteral("CORSO DI PROGETTO")};
    }
    if (strutturaProgetto == QLatin1String("N")) {
        return {QStringLiteral("CORSO ACCORPATO")};
    }
    return {std::nullopt, true};
}

// A state that is NULL or no number is never concluded, whatever the threshold; a state equal to
// the threshold is.
bool StatoCorso::Concluso(int soglia) const
{
    const std::optional<int> stato = Numero(statoAvanzamento);
    return stato && *stato >= soglia;
}

// A concluded activity qualifies when it was not suppressed, or when its cause is 8, 10 or 13.
// With threshold 35, state 40 and no cause gives true, state 40 and cause 9 gives false.
bool StatoCorso::Qualifica(int soglia) const
{
    if (!Concluso(soglia)) {
        return false;
    }
    const std::optional<int> causa = Numero(causaleSoppressione);
    // NULL is tested on the field itself and not on the number read, because a cause that is
    // present but unreadable must end as false below, not pass as "no cause".
    if (causaleSoppressione.isNull() || !causaleSoppressione.isValid()) {
        return true;
    }
    return causa && (*causa == 8 || *causa == 10 || *causa == 13);
}

// A main or project course is judged on its own row. A merged course or an intervention that is
// concluded without a cause depends on the other course; if it has a cause or is not concluded,
// its own row decides and `riferimento` is not looked at.
std::optional<bool> AttivitaRendicontabile(const QString& tipoCorso, const StatoCorso& propria,
                                           const std::optional<StatoCorso>& riferimento)
{
    const bool senzaCausa = propria.causaleSoppressione.isNull() || !propria.causaleSoppressione.isValid();
    if (tipoCorso == QLatin1String("CORSO PRINCIPALE") || tipoCorso == QLatin1String("CORSO DI PROGETTO")) {
        return propria.Qualifica(35);
    }
    if (tipoCorso == QLatin1String("CORSO ACCORPATO")) {
        if (propria.Concluso(35) && senzaCausa) {
            // A missing reference row gives a definite false, not the empty result kept for an
            // unknown kind.
            return riferimento && riferimento->Qualifica(35);
        }
        return propria.Qualifica(35);
    }
    if (tipoCorso == QLatin1String("INTERVENTO HANDICAP")) {
        // An intervention counts as concluded from state 21, but its reference course must still
        // reach 35: states 21 and 35 without causes give true, 21 and 30 give false.
        if (propria.Concluso(21) && senzaCausa) {
            return riferimento && riferimento->Qualifica(35);
        }
        return propria.Qualifica(21);
    }
    return std::nullopt;
}

// Reads "1.234" as 1.234 and not as 1234, which is enough to tell whether it is above 0. Reading
// stops at a comma, so "0,5" gives 0 and fails, and a leading minus leaves no number at all.
bool DurataPositiva(const QString& testo)
{
    // The leading number: digits with at most one point, up to the first other character.
    QString numero;
    bool punto = false;
    for (const QChar carattere : testo.trimmed()) {
        if (carattere.isDigit()) {
            numero += carattere;
        } else if (carattere == QLatin1Char('.') && !punto) {
            punto = true;
            numero += carattere;
        } else {
            break;
        }
    }
    // An empty text or a lone point does not convert and yields 0, so both fail the check.
    return numero.toDouble() > 0;
}

// The decimal part is cut off, not rounded: "1.234,9" gives 1234. Text that is no number gives 0,
// the same as an empty box, so this result alone does not show that the input was valid.
long DurataInGiorni(const QString& testo)
{
    const QString cifre = testo.section(QLatin1Char(','), 0, 0).remove(QLatin1Char('.')).trimmed();
    return cifre.isEmpty() ? 0 : cifre.toLong();
}

QString FormattaDurata(const QString& testo)
{
    // Days are whole: a text with a comma is left as typed, for the check of "Conferma" to judge.
    if (testo.trimmed().isEmpty() || testo.contains(QLatin1Char(','))) {
        return testo.trimmed().isEmpty() ? QString() : testo;
    }
    // A digit typed after a grouped text ("1.234" then "5") regroups the whole number.
    bool ok = false;
    // All points are dropped before reading, since they can only be grouping here: "1.2345"
    // becomes 12345 and is shown as "12.345".
    const double valore = frame::LeggiNumeroDigitato(QString(testo).remove(QLatin1Char('.')), &ok);
    if (!ok) {
        return testo;
    }
    return frame::FormattaImporto(valore, QStringLiteral("#,###,##0"));
}

// Looks only at the length: "5" becomes "05", while an empty box stays empty.
QString FormattaDueCifre(const QString& testo)
{
    return testo.size() == 1 ? QLatin1Char('0') + testo : testo;
}

// The boundary falls after 80: "80" gives "2080", "81" gives "1981".
QString CompletaAnno(const QString& testo)
{
    if (testo.size() != 2) {
        return testo;
    }
    return (testo.toInt() > 80 ? QStringLiteral("19") : QStringLiteral("20")) + testo;
}

// Takes day, month, year, while QDate takes year, month, day. Impossible dates such as 31 February
// come back invalid from QDate, so callers need only test isValid().
QDate DataSoppressione(const QString& giorno, const QString& mese, const QString& anno)
{
    bool okG = false;
    bool okM = false;
    bool okA = false;
    const int g = giorno.toInt(&okG);
    const int m = mese.toInt(&okM);
    const int a = CompletaAnno(anno).toInt(&okA);
    // A one-digit year is refused here, because QDate would otherwise accept it as a year of the
    // first century.
    if (!okG || !okM || !okA || anno.size() < 2) {
        return {};
    }
    return QDate(a, m, g);
}

// Relies on the three blanks of VoceCausale: for "8   ..." the first two characters are "8 ",
// trimmed to 8. The code therefore has to fit in two digits.
std::optional<int> CodiceCausale(const QString& voce)
{
    bool ok = false;
    const int codice = voce.left(2).trimmed().toInt(&ok);
    return ok ? std::optional<int>(codice) : std::nullopt;
}

// The code is not padded, so the description starts one column earlier for one-digit codes;
// CodiceCausale copes with both widths.
QString VoceCausale(const QVariant& codice, const QVariant& descrizione)
{
    return QString::number(codice.toLongLong()) + QStringLiteral("   ") + descrizione.toString();
}

} // namespace finalreport
