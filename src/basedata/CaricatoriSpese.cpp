// The approved budgets of the activities and their approved parameters.

#include <QFileInfo>

#include "basedata/Caricatori.h"
#include "basedata/ComuneCaricatori.h"

namespace basedata {

namespace {

// Upper end of the 0 to 255 range checked for the three code fields of an AggSpese key; 256 or -1
// fails the load as an overflow instead of being stored.
constexpr std::int64_t kMaxByte = 255;

} // namespace

// Writes one row per combination of activity, macro cost item, cost item and spending state. A key
// already in the table has its amounts replaced, so loading the same file twice leaves one row per
// key. A file with no lines makes the load fail with the text given at the end.
bool AggSpese(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    // The nine fields are c[0] to c[8]; c[4] counts towards the required length but is not stored.
    const RegoleCaricatore regole{
        .nome = QStringLiteral("AggSpese"), .campi = 9, .ripresaDebug = true, .attesaFinale = true};
    // Declared outside the lambdas because prepara fills them and riga uses them on every line. If
    // debug mode runs prepara a second time, the assignments simply replace what the first attempt
    // built.
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna;
    const auto prepara = [&] {
        // Fetched inside prepara so that a closed database is caught by EseguiCaricatore and
        // becomes a reason text; called outside it, the exception would leave AggSpese.
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral(
                    "SELECT rowid FROM %1 WHERE IdAttivita = ? AND Cod_MacroVoce = ? AND Cod_VoceCosto = ? "
                    "AND StatoAvanzamentoSpesa = ?")
                    .arg(t));
        // Parameters ?1 to ?5 stand for the same columns here and in the update, which lets riga
        // bind them once for whichever statement it picks. Only from ?6 on do the two differ.
        inserisci = std::make_unique<platform::Istruzione>(
            db, QStringLiteral(
                    "INSERT INTO %1 (IdCorsoPrincipale, Par_Euro, Allievi_Valore, Ore_Spesa, Tot_Euro, "
                    "IdAttivita, Cod_MacroVoce, Cod_VoceCosto, StatoAvanzamentoSpesa) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")
                    .arg(t));
        aggiorna = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("UPDATE %1 SET IdCorsoPrincipale = ?1, Par_Euro = ?2, Allievi_Valore = ?3, "
                               "Ore_Spesa = ?4, Tot_Euro = ?5 WHERE rowid = ?6")
                    .arg(t));
    };
    const auto riga = [&](const CampiRecord& c) {
        // The downloaded budgets call macro cost item 29 "92".
        const QString macroVoce = c[1] == QLatin1String("92") ? QStringLiteral("29") : c[1];
        // All four keys are converted before the look-up, so a malformed key stops the line before
        // anything is written. The macro item is already translated here: a "92" line and a "29"
        // line with the other three keys equal reach the same row, and the later one wins.
        const std::int64_t id = Chiave(c[0], "IdAttivita");
        const std::int64_t macro = Chiave(macroVoce, "Cod_MacroVoce", 0, kMaxByte);
        const std::int64_t voce = Chiave(c[2], "Cod_VoceCosto", 0, kMaxByte);
        const std::int64_t stato = Chiave(c[3], "StatoAvanzamentoSpesa", 0, kMaxByte);
        trova->Lega(1, id).Lega(2, macro).Lega(3, voce).Lega(4, stato);
        // Starts as the insert and switches to the update when the key is found. Parameter 6 is
        // then the rowid, whereas in the insert it is IdAttivita.
        platform::Istruzione* s = inserisci.get();
        if (const auto rowid = RigaTrovata(*trova)) {
            s = aggiorna.get();
            s->Lega(6, *rowid);
        } else {
            s->Lega(6, id).Lega(7, macro).Lega(8, voce).Lega(9, stato);
        }
        s->Lega(1, id);
        // A blank field is bound as NULL in this column and the next two, while a blank Tot_Euro
        // becomes 0 because Valore has no empty case. Text that is not a number fails here but not
        // in Tot_Euro.
        s->Lega(2, NumeroColonna(c[5], "Par_Euro"));
        s->Lega(3, InteroColonna(c[6], "Allievi_Valore", kMinIntero, kMaxIntero));
        s->Lega(4, InteroColonna(c[7], "Ore_Spesa", kMinIntero, kMaxIntero));
        s->Lega(5, Valore(c[8]));
        s->Esegui();
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, [](std::int64_t righe) {
        return righe > 0
                   ? QString()
                   : QStringLiteral("AggSpese - ATTENZIONE: il file qv_spese.txt con i dati delle SPESE "
                                    "APPROVATE è vuoto.Impossibile continuare.");
    });
}

// Keeps one row per activity among those with StatoAvanzamento 18; rows of the same activity in
// another state are neither found nor changed.
bool AggSpeseIter(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    const RegoleCaricatore regole{
        .nome = QStringLiteral("AggSpeseIter"), .campi = 14, .ripresaDebug = true, .attesaFinale = true};
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna;
    // The order is a contract with riga: the name at index i takes parameter i + 2, so NumFasi is
    // ?2, F1_num ?3 and CostoOrario3 ?14. Moving a name without moving its binding would store
    // values in the wrong column.
    const QStringList colonne = {
        QStringLiteral("NumFasi"),     QStringLiteral("F1_num"),       QStringLiteral("F1_numDonne"),
        QStringLiteral("F1_Ore"),      QStringLiteral("CostoOrario1"), QStringLiteral("F2_num"),
        QStringLiteral("F2_numDonne"), QStringLiteral("F2_Ore"),       QStringLiteral("CostoOrario2"),
        QStringLiteral("F3_num"),      QStringLiteral("F3_numDonne"),  QStringLiteral("F3_Ore"),
        QStringLiteral("CostoOrario3")};
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT rowid FROM %1 WHERE StatoAvanzamento = 18 AND IdAttivita = ?").arg(t));
        QStringList assegna, segnaposto;
        // Builds both lists from the same index, so insert and update agree on numbering.
        // Parameter 1 is left out because it holds the activity in the insert and the rowid in the
        // update.
        for (int i = 0; i < colonne.size(); ++i) {
            assegna << QStringLiteral("%1 = ?%2").arg(colonne.at(i)).arg(i + 2);
            segnaposto << QStringLiteral("?%1").arg(i + 2);
        }
        inserisci = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("INSERT INTO %1 (IdAttivita, StatoAvanzamento, %2) VALUES (?1, 18, %3)")
                    .arg(t, colonne.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", "))));
        aggiorna = std::make_unique<platform::Istruzione>(
            db,
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?1").arg(t, assegna.join(QStringLiteral(", "))));
    };
    const auto riga = [&](const CampiRecord& c) {
        const std::int64_t id = Chiave(c[0], "IdAttivita");
        // Parameter 1 is already bound in the statement returned, so only 2 to 14 remain.
        platform::Istruzione* s = &ScritturaAttivita(*trova, *inserisci, *aggiorna, id);
        s->Lega(2, Valore(c[1]));
        // The file gives each phase's participants in all; the men are those less the women.
        for (int fase = 0; fase < 3; ++fase) {
            // Each phase takes four fields and four parameters, the parameter being one above the
            // field: phase 0 reads c[2] to c[5] into ?3 to ?6, phase 2 reads c[10] to c[13] into
            // ?11 to ?14.
            const int campo = 2 + fase * 4;
            // With 20 participants of whom 8 are women, F1_num receives 12 and F1_numDonne 8.
            s->Lega(3 + fase * 4, Valore(c[campo]) - Valore(c[campo + 1]));
            s->Lega(4 + fase * 4, Valore(c[campo + 1]));
            s->Lega(5 + fase * 4, Valore(c[campo + 2]));
            s->Lega(6 + fase * 4, Valore(c[campo + 3]));
        }
        s->Esegui();
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, [&](std::int64_t righe) {
        return righe > 0
                   ? QString()
                   : QStringLiteral("AggSpeseIter - ATTENZIONE: il file ") + QFileInfo(percorso).fileName() +
                         QStringLiteral(" con i dati delle SPESE APPROVATE è vuoto.Impossibile continuare.");
    });
}

} // namespace basedata
