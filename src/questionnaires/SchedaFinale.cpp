/*
 * Holds the catalogue of the final sheet's stored controls and the rules that carry a value
 * between screen and column. The catalogue is built once, on first use, and the lookup and the
 * number check walk it in its own order. An entry's genere decides how ValoreFinaleDaSalvare and
 * ValoreFinaleDaMostrare convert it, while its confronto separately decides how DifferisceFinale
 * compares it, so a new entry must be given both. VerificaNumeriFinali has to run before the
 * conversion to stored form, which throws on a count that is no whole number.
 */
#include "questionnaires/SchedaFinale.h"

#include "frame/FiltriInput.h"

namespace questionnaires {

namespace {

// The common builder behind Lungo, Numero and Altro. Names go through fromLatin1, but the caption
// needs fromUtf8 because captions carry accents and the "n°" sign.
VoceFinale Testo(const char* nome, const char* colonna, GenereFinale genere, Confronto confronto, int scheda,
                 const char* didascalia, int lunghezza, std::optional<frame::TipoFiltro> filtro,
                 bool chiusa = false)
{
    VoceFinale v{QString::fromLatin1(nome),
                 QString::fromLatin1(colonna),
                 genere,
                 confronto,
                 scheda,
                 QString::fromUtf8(didascalia),
                 lunghezza};
    // Several lines are allowed only at a length of exactly 250, the one Lungo passes; boxes of 5,
    // 50 or 100 characters stay on one line.
    v.multiriga = lunghezza == 250;
    v.chiusa = chiusa;
    v.filtro = filtro;
    return v;
}

// A long multi-line description: "#" and Enter refused.
VoceFinale Lungo(const char* nome, const char* colonna, GenereFinale genere, Confronto confronto, int scheda,
                 const char* didascalia, bool chiusa = false)
{
    return Testo(nome, colonna, genere, confronto, scheda, didascalia, 250, frame::TipoFiltro::TestoLungo,
                 chiusa);
}

// A count box: digits only.
VoceFinale Numero(const char* nome, const char* colonna, GenereFinale genere, Confronto confronto, int scheda,
                  const char* didascalia = "", bool chiusa = false)
{
    return Testo(nome, colonna, genere, confronto, scheda, didascalia, 5, frame::TipoFiltro::SoloNumeri,
                 chiusa);
}

// An "Altro (specificare)" description: every character passes.
VoceFinale Altro(const char* nome, const char* colonna, int scheda, int lunghezza)
{
    return Testo(nome, colonna, GenereFinale::TestoRifilato, Confronto::Rifilato, scheda,
                 "Altro (specificare)", lunghezza, std::nullopt, true);
}

// Adds one check box per caption. The caption's position is the index in both names: the second
// caption of "ChkA3" becomes control "ChkA3(1)" on column "chkA3_1". Inserting or reordering
// captions therefore ties the later boxes to other columns; a new one belongs at the end.
void Serie(std::vector<VoceFinale>& v, const char* serie, const char* prefissoColonna, int scheda,
           std::initializer_list<const char*> didascalie)
{
    int i = 0;
    for (const char* didascalia : didascalie) {
        v.push_back({ElementoSerie(QString::fromLatin1(serie), i),
                     QString::fromLatin1(prefissoColonna) + QString::number(i), GenereFinale::Spunta,
                     Confronto::Serie, scheda, QString::fromUtf8(didascalia)});
        ++i;
    }
}

// The two buttons of a pair share one entry, and the control and the column have the same name.
// The length stays 0 and no filter is set.
VoceFinale Coppia(const char* nome, int scheda, const char* domanda)
{
    return {QString::fromLatin1(nome), QString::fromLatin1(nome), GenereFinale::SiNo, Confronto::SI, scheda,
            QString::fromUtf8(domanda)};
}

// Adds the entries tab by tab. The sequence matters: it is the order in which the load fills the
// controls and in which VerificaNumeriFinali looks for the first refused number.
std::vector<VoceFinale> CostruisciVoci()
{
    using G = GenereFinale;
    using C = Confronto;
    std::vector<VoceFinale> v;
    // Tab 1. ChkA3 and TxtA4 come before the pair OptA2 that governs them: its rule runs after them at
    // the load, so a stored "NO" shows them cleared and a "SI" opens them with their stored values.
    v.push_back(Lungo("TxtA1", "TxtA1", G::TestoDigitato, C::Testo, 1,
                      "Nel caso di realizzazioni parziali o di non realizzazioni, descrivere brevemente le "
                      "motivazioni    "));
    Serie(v, "ChkA3", "chkA3_", 1,
          {"a) Eliminazione  di azioni senza sostituzione con nuove azioni  ", "b) Aggiunta di nuove azioni",
           "c) Sostituzione di azioni", "d) Posticipo di azioni  "});
    v.push_back(Lungo("TxtA4", "TxtA4", G::TestoDigitato, C::Testo, 1,
                      "Portate brevemente motivazioni a sostegno delle scelte effettuate: ", true));
    v.push_back(Coppia("OptA2", 1,
                       "Nel complesso, la realizzazione dell'intervento ha comportato forti modifiche "
                       "rispetto a quanto era stato definito in fase di progettazione riguardo alle azioni "
                       "da realizzare?"));

    // Tab 2.
    Serie(v, "ChkB", "chkB_", 2,
          {"Postazioni di telelavoro n°",
           "Trasformazione/attivazione contratto di lavoro n°",
           "Trasformazione/attivazione lavoro condiviso n°",
           "Sperimentazione posti nidi aziendali n°",
           "Sperimentazione posti nidi interaziendali n°",
           "Accompagnamento lavoratrici/ri che si inseriscono in una nuova modalità lavorativa n°",
           "Banca del Tempo totale ore scambiate  n°",
           "Creazione sito internet",
           "CD-Rom",
           "Realizzazione software",
           "Incontri pubblici",
           "Creazione banca dati",
           "Pubblicazione raccolta di esperienze",
           "Materiale informativo-orientativo (brochure, working papers, newsletter,  pubblicazioni)",
           "Seminari",
           "Convegni",
           "Mostre",
           "Conferenze",
           "Video",
           "Guida per gli operatori",
           "Guida per la creazione dell'impresa femminile",
           "Creazione di una rete locale-nazionale-europea di parità che promuove le tematiche di genere",
           "Buone prassi per la costituzione - rafforzamento di reti tra varie istituzioni",
           "Rapporto di ricerca",
           "Glossario di termini specifici su \"etica e pari opportunità",
           "Banca delle opportunità (carta dei servizi presenti sul territorio) cartacea e telematica",
           "Costituzione /rafforzamento Banca del Tempo",
           "Racconti e illustrazioni per bambini che raffigurano modelli non stereotipati",
           "Modelli innovativi per la conciliazione dei tempi",
           "Creazione di uno sportello informativo",
           "Creazione di un modello per percorsi di sviluppo di carriera",
           "Altro (specificare)"});
    // Only the first seven ChkB boxes have a count beside them: txtB_0 goes with "ChkB(0)", up to
    // txtB_6 with "ChkB(6)". The run must already be in the list, since the captions are copied
    // from it below.
    for (int i = 0; i <= 6; ++i) {
        // The byte array is kept in a variable because constData() points into it; Testo copies
        // the characters into QStrings before it goes away.
        const QByteArray nome = QStringLiteral("txtB_%1").arg(i).toLatin1();
        v.push_back(Numero(nome.constData(), nome.constData(), G::Conteggio, C::Numero, 2, "", true));
        // The caption of the check box beside it.
        for (const VoceFinale& spunta : v) {
            // Comparing the full element name keeps "ChkB(1)" apart from "ChkB(10)". The copied
            // caption is what names the count box when VerificaNumeriFinali checks it.
            if (spunta.nome == ElementoSerie(QStringLiteral("ChkB"), i)) {
                v.back().didascalia = spunta.didascalia;
            }
        }
    }
    // The number 31 follows from the run above: its 32 captions have indexes 0 to 31, and "Altro
    // (specificare)" is the last.
    v.push_back(Altro("txtB_31", "txtB_31", 2, 100));

    // Tab 3.
    v.push_back(
        Lungo("txtC_1", "TxtC_1", G::TestoRifilato, C::Rifilato, 3, "Strumentazione/metodologia  impiegata"));
    // Digits only, yet stored as typed text: with TestoDigitato, VerificaNumeriFinali passes over
    // these boxes and a leading zero survives the save. Control and column differ in case, as in
    // "txtC_2m" and "TxtC_2m".
    for (const char* nome : {"C_2m", "C_2f", "C_3m", "C_3f", "C_4m", "C_4f", "C_5"}) {
        const QByteArray controllo = QByteArray("txt") + nome;
        const QByteArray colonna = QByteArray("Txt") + nome;
        // The fourth character tells the two questions apart: "C_2m" has an "m" there and counts
        // persons, while "C_5" has already ended and counts hours.
        v.push_back(Numero(controllo.constData(), colonna.constData(), G::TestoDigitato, C::Testo, 3,
                           nome[3] == '\0' ? "N. ore impiegate:" : "N. persone impiegate:"));
    }

    // Tab 4.
    Serie(v, "ChkD", "chkD_", 4,
          {"CD ROM - Video", "Sito Internet", "Pubblicazione", "Seminario - Convegno", "Spettacoli - Mostre",
           "Altro (specificare)"});
    v.push_back({QStringLiteral("CmbD1"), QStringLiteral("CmbD1"), G::Scelta, C::Testo, 4,
                 QStringLiteral("La diffusione è stata efficace, in termini del raggiungimento del target "
                                "previsto?")});
    const char* abbandoni = "Destinatari che hanno abbandonato il percorso (da compilare solo per i progetti "
                            "dell'azione 3.1)";
    v.push_back(Numero("TxtD2_m", "TxtD2_m", G::Conteggio, C::Numero, 4, abbandoni));
    v.push_back(Numero("TxtD2_f", "TxtD2_f", G::Conteggio, C::Numero, 4, abbandoni));
    // The total is computed: no key filter of its own.
    v.push_back(
        Testo("TxtD2_tot", "TxtD2_Tot", G::Conteggio, C::Numero, 4, abbandoni, 5, std::nullopt, true));
    v.push_back(Lungo("TxtD2_1", "TxtD2_1", G::TestoRifilato, C::Rifilato, 4, "Indicare i motivi"));
    // An empty box is stored as "0" by NumeroTesto, so it is paired with RegolaZero; with a plain
    // text comparison the empty box would differ from its own stored value.
    v.push_back(Numero("TxtD3", "TxtD3", G::NumeroTesto, C::RegolaZero, 4,
                       "Quanti destinatari  potranno essere raggiunti in futuro, dagli effetti del progetto? "
                       "(da compilare solo per i progetti dell'azione 3.1)"));
    v.push_back(Numero("TxtD4", "TxtD4", G::NumeroTesto, C::RegolaZero, 4,
                       "Quante sperimentazioni hanno carattere di continuità oltre la conclusione del "
                       "progetto? (da compilare solo per i progetti dell'azione 3.1)"));
    // Stored trimmed, yet compared untrimmed by the change check.
    v.push_back(Altro("TxtD_a", "TxtD_a", 4, 50));
    // Changes the entry pushed just above, so nothing may be added between the two lines. With
    // "abc" stored, a box showing "abc " counts as changed.
    v.back().confronto = C::Testo;

    // Tab 5.
    v.push_back(Coppia("OptE", 5,
                       "Manifestazioni riscontrate di interesse ad approfondire gli esiti del progetto per "
                       "realizzare la trasferibilità del modello in altri contesti "));
    // Starts closed like TxtA4, but here the pair comes first, so the load fills OptE before this
    // box.
    v.push_back(Lungo("TxtE", "TxtE", G::TestoRifilato, C::Rifilato, 5,
                      "Se sì, indicare chi sono i soggetti interessati ad eventuali sperimentazioni proposte "
                      "(in relazione alla riproducibilità dei modelli)",
                      true));
    // The control names of this run begin with a small "c", and TrovaVoceFinale compares case:
    // "chkG(0)" is found, "ChkG(0)" is not.
    Serie(v, "chkG", "chkG_", 5,
          {"Ritardi finanziamento", "Rinnovo Amministrazione locale", "Terminologia tecnica delle P.O.",
           "Indisponibilità software", "Indisponibilità intervistati", "Indisponibilità partecipanti",
           "Ridefinizione ricerca", "Ritardi ricevimento questionari", "Difficoltà tecniche",
           "Altro (specificare)"});
    v.push_back(Altro("TxtG_a", "TxtG_a", 5, 50));
    v.push_back(
        Lungo("TxtH", "TxtH", G::TestoRifilato, C::Rifilato, 5, "INDICATE EVENTUALI ESPERIENZE NEGATIVE "));
    return v;
}

// Null means no value at all; a stored 0 or an empty text is a value and goes on to be converted
// or compared.
bool Nullo(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// A stored value written as text: a whole number without decimals, a text as it is.
QString ComeTesto(const QVariant& salvato)
{
    // Fifteen significant digits are what a double holds reliably, so 0.1 comes out as "0.1"
    // without rounding noise and 12.0 as "12". From 1e15 upwards the format turns to an exponent.
    if (salvato.typeId() == QMetaType::Double) {
        return QString::number(salvato.toDouble(), 'g', 15);
    }
    return salvato.toString();
}

// Works through the text so that a numeric 0 and texts such as "0", " 0 " or "0.0" all count as
// zero. An empty text does not parse and is therefore not zero.
bool EnNumeroZero(const QVariant& salvato)
{
    bool ok = false;
    const double numero = salvato.toString().trimmed().toDouble(&ok);
    return ok && numero == 0;
}

} // namespace

QString ElementoSerie(const QString& serie, int i)
{
    return serie + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

const std::vector<VoceFinale>& VociSchedaFinale()
{
    // Built at the first call and never changed afterwards, so references and pointers into it,
    // such as those TrovaVoceFinale returns, stay valid until the program ends.
    static const std::vector<VoceFinale> voci = CostruisciVoci();
    return voci;
}

// A linear search by exact, case-sensitive name. The result points into the shared catalogue and
// must not be deleted; an unknown name gives nullptr.
const VoceFinale* TrovaVoceFinale(const QString& nome)
{
    for (const VoceFinale& voce : VociSchedaFinale()) {
        if (voce.nome == nome) {
            return &voce;
        }
    }
    return nullptr;
}

// Reads digits from the first character until something else comes: "12 circa" gives 12, while
// "circa 12" and "-5" give 0. A leading blank also gives 0, which is why ValoreFinaleDaSalvare
// trims first.
qint64 NumeroIniziale(const QString& testo)
{
    qint64 numero = 0;
    for (const QChar c : testo) {
        // The limit is tested before multiplying, so the result has at most 13 digits and cannot
        // overflow a qint64. "12345678901234" stops at 1234567890123, and the remaining digits are
        // ignored.
        if (!c.isDigit() || numero > 999'999'999'999LL) {
            break;
        }
        numero = numero * 10 + c.digitValue();
    }
    return numero;
}

std::optional<NumeroRifiutato> VerificaNumeriFinali(const ValoriFinali& valori)
{
    for (const VoceFinale& voce : VociSchedaFinale()) {
        // Only genres converted to a number are checked: the tab 2 counts, the three TxtD2 totals
        // by column, TxtD3 and TxtD4.
        if (voce.genere != GenereFinale::Conteggio && voce.genere != GenereFinale::NumeroTesto) {
            continue;
        }
        const QString messaggio = frame::VerificaNumeroIntero(
            valori.value(voce.nome).toString(), frame::IntervalloIntero(voce.didascalia.trimmed()));
        // An empty message means the number was accepted. The first refusal ends the search, so
        // the caller gets one control to point at, with its message.
        if (!messaggio.isEmpty()) {
            return NumeroRifiutato{voce.nome, messaggio};
        }
    }
    return std::nullopt;
}

QVariant ValoreFinaleDaSalvare(const VoceFinale& voce, const QVariant& schermo)
{
    switch (voce.genere) {
    case GenereFinale::Spunta:
    case GenereFinale::SiNo:
        // An unanswered pair arrives as an invalid QVariant, which toBool() reads as false, so it
        // is stored as 0 just like "NO".
        return QVariant(static_cast<qlonglong>(schermo.toBool() ? 1 : 0));
    case GenereFinale::Conteggio:
        return QVariant(static_cast<qlonglong>(frame::ValoreNumerico(schermo.toString())));
    case GenereFinale::NumeroTesto:
        // Going through a number normalises the text: " 007 " is stored as "7" and an empty box as
        // "0".
        return QVariant(QString::number(NumeroIniziale(schermo.toString().trimmed())));
    case GenereFinale::TestoRifilato:
        return QVariant(schermo.toString().trimmed());
    case GenereFinale::TestoDigitato:
    case GenereFinale::Scelta: {
        const QString testo = schermo.toString();
        // A null QString is replaced by an empty one, so that the column receives a zero-length
        // text; a Null column would be skipped by DifferisceFinale.
        return QVariant(testo.isNull() ? QStringLiteral("") : testo);
    }
    }
    return {};
}

// Flags come back as bool and the other genres as text, the same forms that DifferisceFinale
// expects from the screen.
QVariant ValoreFinaleDaMostrare(const VoceFinale& voce, const QVariant& salvato)
{
    if (voce.genere == GenereFinale::Spunta || voce.genere == GenereFinale::SiNo) {
        return QVariant(!Nullo(salvato) && salvato.toLongLong() != 0);
    }
    return QVariant(Nullo(salvato) ? QString() : ComeTesto(salvato));
}

bool DifferisceFinale(const VoceFinale& voce, const QVariant& schermo, const QVariant& salvato)
{
    if (Nullo(salvato)) {
        return false;
    }
    const QString testo = schermo.toString();
    switch (voce.confronto) {
    case Confronto::SI:
    case Confronto::Serie:
        // Both sides are reduced to true or false first, so a stored -1 equals a ticked box.
        return schermo.toBool() != (salvato.toLongLong() != 0);
    case Confronto::Numero:
        // A text that is no number the column holds cannot equal the stored one.
        if (!frame::VerificaNumeroIntero(testo, frame::IntervalloIntero(voce.didascalia)).isEmpty()) {
            return true;
        }
        // Reached only once the text has passed the check above, since ValoreNumerico throws on
        // anything else. Comparing numbers makes "007" equal to a stored 7.
        return static_cast<qint64>(frame::ValoreNumerico(testo)) != salvato.toLongLong();
    case Confronto::Rifilato:
        // Only the screen side is trimmed; the stored side was already trimmed when
        // ValoreFinaleDaSalvare wrote it.
        return testo.trimmed() != ComeTesto(salvato);
    case Confronto::RegolaZero:
        // Only the exact texts "" and "0" match a stored zero; "00" counts as a change.
        if (EnNumeroZero(salvato)) {
            return !testo.isEmpty() && testo != QLatin1String("0");
        }
        return testo != ComeTesto(salvato);
    case Confronto::Testo:
        return testo != ComeTesto(salvato);
    }
    return false;
}

bool DifferisceDaIniziale(const VoceFinale& voce, const QVariant& schermo)
{
    switch (voce.genere) {
    case GenereFinale::Spunta:
        return schermo.toBool();
    case GenereFinale::SiNo:
        // Neither button is chosen when the window opens.
        return !Nullo(schermo);
    default:
        // Nothing is trimmed here, so a box holding a single blank already counts as changed.
        return !schermo.toString().isEmpty();
    }
}

} // namespace questionnaires
