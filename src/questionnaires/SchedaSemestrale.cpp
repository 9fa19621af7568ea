/*
 * Describes the controls of the half-yearly sheet in one catalogue and converts, checks and
 * compares their values by walking it. CostruisciVoci fills the list once, and VociScheda shares
 * it with the functions below. A check box or option lists in caselle the boxes it governs;
 * ProprietarioCasella reads that link backwards, and VerificaNumeri uses it to name a refused
 * count by its question. ValoreDaSalvare and ValoreDaMostrare convert in the two directions, and
 * Differisce relies on the second to compare like with like.
 */
#include "questionnaires/SchedaSemestrale.h"

#include <QHash>

#include "frame/FiltriInput.h"

namespace questionnaires {

namespace {

// The caselle are matched by exact name in ProprietarioCasella, so they must be spelt like the
// nome of the boxes they refer to. With the default empty list the check box governs nothing.
VoceScheda Spunta(const char* nome, int scheda, const char* contenitore, const char* didascalia,
                  QStringList caselle = {})
{
    return {QString::fromLatin1(nome),
            Genere::Spunta,
            scheda,
            QString::fromLatin1(contenitore),
            QString::fromUtf8(didascalia),
            0,
            std::move(caselle)};
}

// Here the two halves of a pair are separate entries with their own flags, unlike the final sheet,
// where one entry covers both buttons.
VoceScheda Opzione(const char* nome, int scheda, const char* contenitore, const char* didascalia,
                   QStringList caselle = {})
{
    return {QString::fromLatin1(nome),
            Genere::Opzione,
            scheda,
            QString::fromLatin1(contenitore),
            QString::fromUtf8(didascalia),
            0,
            std::move(caselle)};
}

// A count on the line of its check box: persons (colonna 1) or women (colonna 2).
VoceScheda Conteggio(const char* nome, int scheda, const char* contenitore, int colonna,
                     const char* didascalia = "")
{
    // The values are positional and must follow the member order of VoceScheda: after the length
    // of 5 come an empty caselle list, the column on the line and the key filter.
    return {QString::fromLatin1(nome),
            Genere::Conteggio,
            scheda,
            QString::fromLatin1(contenitore),
            QString::fromUtf8(didascalia),
            5,
            {},
            colonna,
            frame::TipoFiltro::SoloNumeri};
}

// Takes column 3, after the persons and the women of the same line. It has no caption of its own
// and no key filter, so free text passes.
VoceScheda Descrizione(const char* nome, int scheda, const char* contenitore, int lunghezza = 50)
{
    return {QString::fromLatin1(nome),
            Genere::Testo,
            scheda,
            QString::fromLatin1(contenitore),
            QString(),
            lunghezza,
            {},
            3,
            std::nullopt};
}

// Has no container and no place on a check box's line, hence the empty name and column 0; its own
// caption introduces it.
VoceScheda TestoLungo(const char* nome, int scheda, const char* didascalia)
{
    return {QString::fromLatin1(nome),
            Genere::TestoLungo,
            scheda,
            QString(),
            QString::fromUtf8(didascalia),
            250,
            {},
            0,
            frame::TipoFiltro::TestoLungo};
}

// Caption of the women's counts. VerificaNumeri appends it to the question of the line, which
// tells the two counts of that line apart.
const char* const kDonne = "di cui donne n°";

// Lists the entries tab by tab; VerificaNumeri reports the first refused number in this order. The
// loops build control names from their counters, so the bounds must agree with the caption arrays.
std::vector<VoceScheda> CostruisciVoci()
{
    std::vector<VoceScheda> v;
    // Tab 0, inside the tools frame.
    const char* strumenti[] = {
        "Apparecchiature telematiche",
        "Banca dati su supporto informatico",
        "Divulgazione informazioni attraverso il sito web",
        "Introduzione nuove aree tematiche nel sito web",
        "Lettere periodiche",
        "Focus group",
        "Colloquio/interviste/questionari",
        "Orientamento professionale",
        "Bilancio competenze",
        "Distribuzione materiale informativo (brochure, working papers, pubblicazioni)",
        "Seminari/Convegni"};
    // The array counts from 0 and the controls from 1: strumenti[0] belongs to ck1_1 and
    // strumenti[10] to ck1_11.
    for (int i = 0; i < 11; ++i) {
        // The temporary byte array lives until the end of the whole statement, so the pointer
        // stays valid while Spunta copies the name.
        v.push_back(Spunta(QStringLiteral("ck1_%1").arg(i + 1).toLatin1().constData(), 0, "frmStrumenti",
                           strumenti[i]));
    }
    v.push_back(Spunta("ck1_12a", 0, "frmStrumenti", "Altro (specificare)", {"txt1_1a"}));
    v.push_back(Descrizione("txt1_1a", 0, "frmStrumenti"));
    // Written out in full because no builder makes this genre. Three characters are enough for
    // "100".
    v.push_back({QStringLiteral("txt1_2Perc"),
                 Genere::Percentuale,
                 0,
                 QStringLiteral("frmStrumenti"),
                 QStringLiteral("Indicare la percentuale di realizzazione del progetto"),
                 3,
                 {},
                 0,
                 frame::TipoFiltro::SoloNumeri});

    // Tab 1.
    v.push_back(Spunta("ck2_1", 1, "", "Consigliere di parità - n°", {"txt2_1"}));
    v.push_back(Spunta("ck2_2", 1, "", "Consulte femminili -   n°", {"txt2_2"}));
    v.push_back(Spunta("ck2_3", 1, "", "Commissioni di p.o. - n°", {"txt2_3"}));
    // Governs two boxes of different kinds, the count txt2_4 and the description txt2_4a.
    v.push_back(Spunta("ck2_4a", 1, "", "Altro (specificare) -   n°", {"txt2_4", "txt2_4a"}));
    // These counts have no caption: a refused txt2_1 is named by its check box, "Consigliere di
    // parità - n°".
    for (const char* nome : {"txt2_1", "txt2_2", "txt2_3", "txt2_4"}) {
        v.push_back(Conteggio(nome, 1, "", 1));
    }
    v.push_back(Descrizione("txt2_4a", 1, ""));

    // Tab 2: the answer pair, then the internal and the external staff.
    v.push_back(Opzione("opt3_s", 2, "fraModificaComposizione", "SI"));
    v.push_back(Opzione("opt3_n", 2, "fraModificaComposizione", "NO"));
    v.push_back(Spunta("ck3_1i", 2, "Frame1", "Personale amministrativo e di segreteria - n°",
                       {"txt3_1di", "txt3_1i"}));
    // ck3_2i opens nothing: it stays ticked and its boxes stay open.
    v.push_back(Spunta("ck3_2i", 2, "Frame1", "Personale per la direzione e il coordinamento - n°"));
    v.push_back(Spunta("ck3_3i", 2, "Frame1", "Personale per la preparazione/progettazione - n°",
                       {"txt3_3di", "txt3_3i"}));
    v.push_back(Spunta("ck3_4i", 2, "Frame1", "Tirocinanti - n°", {"txt3_4di", "txt3_4i"}));
    v.push_back(
        Spunta("ck3_5ai", 2, "Frame1", "Altro (specificare) -  ", {"txt3_5i", "txt3_5di", "txt3_5ai"}));
    // Runs over all five lines, so it also creates txt3_2i, which no check box lists in its
    // caselle; the next loop does the same with txt3_2di. VerificaNumeri has a special case for
    // these two.
    for (int i = 1; i <= 5; ++i) {
        v.push_back(Conteggio(QStringLiteral("txt3_%1i").arg(i).toLatin1().constData(), 2, "Frame1", 1));
    }
    v.push_back(Descrizione("txt3_5ai", 2, "Frame1"));
    for (int i = 1; i <= 5; ++i) {
        v.push_back(
            Conteggio(QStringLiteral("txt3_%1di").arg(i).toLatin1().constData(), 2, "Frame1", 2, kDonne));
    }
    const char* esterni[] = {"Esperti tec. Informatici- n°",
                             "Esperti finanziaria -   n°",
                             "Esperti valutazione - n°",
                             "Esperti comunicazione - n°",
                             "Ricercatori -   n°",
                             "Docenti - n°",
                             "Animatori - n°",
                             "Progettisti -   n°",
                             "Coordinatori - n°"};
    // One pass ties a check box to both counts of its line: ck3_3e governs txt3_3de and txt3_3e.
    // The boxes themselves are added by the loops that follow.
    for (int i = 1; i <= 9; ++i) {
        v.push_back(Spunta(QStringLiteral("ck3_%1e").arg(i).toLatin1().constData(), 2, "Frame2",
                           esterni[i - 1],
                           {QStringLiteral("txt3_%1de").arg(i), QStringLiteral("txt3_%1e").arg(i)}));
    }
    v.push_back(
        Spunta("ck3_10ae", 2, "Frame2", "Altro (specificare) -  ", {"txt3_10e", "txt3_10de", "txt3_10ae"}));
    // Goes to 10, one more than the check box loop, because the "Altro" line added just before it
    // also has counts.
    for (int i = 1; i <= 10; ++i) {
        v.push_back(Conteggio(QStringLiteral("txt3_%1e").arg(i).toLatin1().constData(), 2, "Frame2", 1));
    }
    v.push_back(Descrizione("txt3_10ae", 2, "Frame2"));
    for (int i = 1; i <= 10; ++i) {
        v.push_back(
            Conteggio(QStringLiteral("txt3_%1de").arg(i).toLatin1().constData(), 2, "Frame2", 2, kDonne));
    }

    // Tab 3.
    const char* promozione[] = {"Sensibilizzazione scolastica",
                                "Sensibilizzazione aziendale rivolta ai percorsi di carriera",
                                "Sensibilizzazione imprenditoriale",
                                "Sensibilizzazione aziendale all'introduzione di formule flessibili per la "
                                "conciliazione tra i tempi di vita e di lavoro",
                                "Sensibilizzazione alle buone prassi"};
    // These check boxes stand alone; in this frame only the "Altro" entry governs a box.
    for (int i = 1; i <= 5; ++i) {
        v.push_back(
            Spunta(QStringLiteral("ck4_%1p").arg(i).toLatin1().constData(), 3, "Frame3", promozione[i - 1]));
    }
    v.push_back(Spunta("ck4_6ap", 3, "Frame3", "Altro (specificare)", {"txt4_1ap"}));
    v.push_back(Descrizione("txt4_1ap", 3, "Frame3", 100));
    const char* mezzi[] = {"Manifesto", "Locandina", "Conferenza stampa", "Seminario - Convegno",
                           "Colloquio"};
    for (int i = 1; i <= 5; ++i) {
        v.push_back(
            Spunta(QStringLiteral("ck4_%1s").arg(i).toLatin1().constData(), 3, "Frame4", mezzi[i - 1]));
    }
    v.push_back(Spunta("ck4_6as", 3, "Frame4", "Altro (specificare)", {"txt4_1as"}));
    v.push_back(Descrizione("txt4_1as", 3, "Frame4"));

    // Tab 4.
    v.push_back(Opzione("opt5_s", 4, "fraCoerenza", "SI"));
    // The description of the changes hangs on the "NO" half, so opt5_n carries the link and opt5_s
    // has none.
    v.push_back(Opzione("opt5_n", 4, "fraCoerenza", "NO", {"txt5_1Modif"}));
    v.push_back(TestoLungo("txt5_1Modif", 4, "Specificare le modifiche apportate:"));
    v.push_back(Spunta("ck5_1", 4, "", "Costituzione comitato tecnico o di pilotaggio"));
    v.push_back(Spunta("ck5_2", 4, "",
                       "Riunioni periodiche di verifica stato di avanzamento lavori e conformità scansione "
                       "temporale prevista da progetto"));
    v.push_back(Spunta("ck5_2a", 4, "", "Altro (specificare)", {"txt5_2a"}));
    v.push_back(Descrizione("txt5_2a", 4, ""));
    // No check box governs this count, so it carries its own caption, and VerificaNumeri uses that
    // as the name.
    v.push_back(Conteggio("txt5_3NPers", 4, "", 0, "N. persone impiegate: "));
    v.push_back(TestoLungo("txt5_4Att", 4, "Attività che in fase esecutiva si sono rivelate critiche"));

    // Tab 5.
    const char* criticita[] = {
        "Ritardi finanziamento",    "Rinnovo Amministrazione locale",  "Terminologia tecnica delle P.O.",
        "Indisponibilità software", "Indisponibilità intervistati",    "Indisponibilità partecipanti",
        "Ridefinizione ricerca",    "Ritardi ricevimento questionari", "Difficoltà tecniche"};
    for (int i = 1; i <= 9; ++i) {
        v.push_back(Spunta(QStringLiteral("ck6_%1").arg(i).toLatin1().constData(), 5, "", criticita[i - 1]));
    }
    v.push_back(Spunta("ck6_10a", 5, "", "Altro (specificare)", {"txt6_1a"}));
    v.push_back(Descrizione("txt6_1a", 5, ""));
    return v;
}

// True for counts and percentages too, since their boxes hold text on the screen. A genre added
// later would count as text unless it is excluded here.
bool EnTesto(Genere genere)
{
    return genere != Genere::Spunta && genere != Genere::Opzione;
}

} // namespace

const std::vector<VoceScheda>& VociScheda()
{
    // Built at the first call and constant from then on; the pointers TrovaVoce returns refer to
    // this list and remain valid.
    static const std::vector<VoceScheda> voci = CostruisciVoci();
    return voci;
}

const VoceScheda* TrovaVoce(const QString& nome)
{
    for (const VoceScheda& voce : VociScheda()) {
        if (voce.nome == nome) {
            return &voce;
        }
    }
    return nullptr;
}

// Returns the first entry whose caselle contain the box. The result is empty for boxes without an
// owner, such as txt1_2Perc, and for unknown names.
QString ProprietarioCasella(const QString& casella)
{
    for (const VoceScheda& voce : VociScheda()) {
        if (voce.caselle.contains(casella)) {
            return voce.nome;
        }
    }
    return {};
}

// Stops at the first count or percentage that is refused. Run it before ValoreDaSalvare, which
// converts these boxes without checking them itself.
std::optional<NumeroRifiutato> VerificaNumeri(const ValoriSchermo& valori)
{
    for (const VoceScheda& voce : VociScheda()) {
        if (voce.genere != Genere::Conteggio && voce.genere != Genere::Percentuale) {
            continue;
        }
        // A count on a check box's line is named by the question of that line.
        QString linea = ProprietarioCasella(voce.nome);
        // Covers txt3_2i and txt3_2di. The prefix also fits txt3_2e and txt3_2de, but those have
        // ck3_2e as owner, so the test for an empty linea keeps them out.
        if (linea.isEmpty() && voce.nome.startsWith(QLatin1String("txt3_2"))) {
            linea = QStringLiteral("ck3_2i");
        }
        const VoceScheda* domanda = linea.isEmpty() ? nullptr : TrovaVoce(linea);
        // For txt3_4di the name becomes "Tirocinanti - n° di cui donne n°". For txt3_4i the second
        // part is empty, and the outer trim removes the blank left by the join.
        const QString nome =
            domanda == nullptr
                ? voce.didascalia.trimmed()
                : (domanda->didascalia.trimmed() + QLatin1Char(' ') + voce.didascalia.trimmed()).trimmed();
        const QString messaggio =
            frame::VerificaNumeroIntero(valori.value(voce.nome).toString(), frame::IntervalloIntero(nome));
        if (!messaggio.isEmpty()) {
            return NumeroRifiutato{voce.nome, messaggio};
        }
    }
    return std::nullopt;
}

QVariant ValoreDaSalvare(const VoceScheda& voce, const QVariant& schermo)
{
    switch (voce.genere) {
    case Genere::Spunta:
    case Genere::Opzione:
        return QVariant(static_cast<qlonglong>(schermo.toBool() ? 1 : 0));
    case Genere::Conteggio:
    case Genere::Percentuale: {
        const QString testo = schermo.toString().trimmed();
        // An empty or blank count is stored as Null, not 0, so an unanswered question stays
        // distinct from an answer of 0. The final sheet differs here: its empty counts become 0.
        if (testo.isEmpty()) {
            return {};
        }
        return QVariant(static_cast<qlonglong>(frame::ValoreNumerico(testo)));
    }
    case Genere::Testo:
    case Genere::TestoLungo: {
        // An empty box is a zero-length text, never Null.
        const QString testo = schermo.toString();
        // The null QString of an untouched box is turned into an empty one before it goes to the
        // column.
        return QVariant(testo.isNull() ? QStringLiteral("") : testo);
    }
    }
    return {};
}

// Gives a bool for check boxes and options, text for the rest. Any non-zero flag ticks, and Null
// gives an unticked control or an empty box.
QVariant ValoreDaMostrare(const VoceScheda& voce, const QVariant& salvato)
{
    if (!EnTesto(voce.genere)) {
        return QVariant(salvato.isValid() && !salvato.isNull() && salvato.toLongLong() != 0);
    }
    if (!salvato.isValid() || salvato.isNull()) {
        return QVariant(QString());
    }
    // Fifteen significant digits show a stored 12.0 as "12", the way it was typed.
    if (salvato.typeId() == QMetaType::Double) {
        return QVariant(QString::number(salvato.toDouble(), 'g', 15));
    }
    return QVariant(salvato.toString());
}

bool Differisce(const VoceScheda& voce, const QVariant& schermo, const QVariant& salvato)
{
    // A Null column never counts as changed, whatever the screen holds.
    if (!salvato.isValid() || salvato.isNull()) {
        return false;
    }
    if (!EnTesto(voce.genere)) {
        return schermo.toBool() != (salvato.toLongLong() != 0);
    }
    // The stored value is first put in the form the screen would show, so 12.0 equals "12". From
    // there the texts must match exactly: "012" or a trailing blank is a difference.
    return schermo.toString() != ValoreDaMostrare(voce, salvato).toString();
}

// Gives a value to every entry of the catalogue, so no name is absent from the map: empty text for
// boxes, false for the flags.
ValoriSchermo ValoriIniziali()
{
    ValoriSchermo valori;
    for (const VoceScheda& voce : VociScheda()) {
        // ck3_2i is the one flag that starts ticked, in keeping with its boxes being always open.
        valori.insert(voce.nome,
                      EnTesto(voce.genere) ? QVariant(QString()) : QVariant(voce.nome == "ck3_2i"));
    }
    return valori;
}

} // namespace questionnaires
