// The participants of each activity counted by education, sex, occupation, age band and
// citizenship: five files of one layout (activity, class code, count).

#include "basedata/Caricatori.h"
#include "basedata/ComuneCaricatori.h"

namespace basedata {

namespace {

// Upserts one count per activity and class code. When a pair occurs twice the later count replaces
// the earlier one; they are not added up. The class column's name goes into the SQL as it stands,
// without the check TabellaSql makes, so callers must pass a fixed column name.
bool CaricaSintesi(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella,
                   const QString& nome, const QString& colonnaClasse, bool taglia)
{
    // Debug retry is left off: the first error ends the load without a message, even in debug
    // mode.
    const RegoleCaricatore regole{.nome = nome, .campi = 3};
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna;
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT rowid FROM %1 WHERE IdAttivita = ? AND %2 = ?").arg(t, colonnaClasse));
        inserisci = std::make_unique<platform::Istruzione>(
            db,
            QStringLiteral("INSERT INTO %1 (IdAttivita, %2, Qta) VALUES (?, ?, ?)").arg(t, colonnaClasse));
        aggiorna = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("UPDATE %1 SET Qta = ? WHERE rowid = ?").arg(t));
    };
    const auto riga = [&](const CampiRecord& c) {
        // Some files' codes are used exactly as written, blanks included.
        const std::int64_t id = Chiave(c[0], "IdAttivita");
        // Without trimming, "A" and "A " are looked up as two different codes; with it they are
        // one. The same text serves look-up and insert, otherwise a later line could miss the row
        // written before.
        const QString classe = taglia ? TogliSpazi(c[1]) : c[1];
        // Numero is strict, so a blank count fails the load rather than being stored as 0.
        const double quantita = Numero(c[2], "Qta");
        if (const auto rowid = RigaTrovata(trova->Lega(1, id).Lega(2, classe))) {
            // Here the count is the first parameter and the rowid the second, the reverse of the
            // usual key-first order.
            aggiorna->Lega(1, quantita).Lega(2, *rowid).Esegui();
        } else {
            inserisci->Lega(1, id).Lega(2, classe).Lega(3, quantita).Esegui();
        }
    };
    // No final check is passed, so a file without lines counts as a good load.
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, {});
}

} // namespace

// The code is kept exactly as written, so blanks in the file are part of the key.
bool AggCorsiSintTitStudio(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    return CaricaSintesi(corsa, percorso, tabella, QStringLiteral("AggCorsiSintTitStudio"),
                         QStringLiteral("TitoloStudio"), false);
}

bool AggCorsiSintSogg(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    return CaricaSintesi(corsa, percorso, tabella, QStringLiteral("AggCorsiSintSogg"),
                         QStringLiteral("Sesso"), false);
}

bool AggCorsiSintOccup(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    return CaricaSintesi(corsa, percorso, tabella, QStringLiteral("AggCorsiSintOccup"),
                         QStringLiteral("CondAttuale"), false);
}

// Codes are trimmed here, unlike the education, sex and occupation loads: " 2" and "2" update the
// same row.
bool AggCorsiSintEta(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    return CaricaSintesi(corsa, percorso, tabella, QStringLiteral("AggCorsiSintEta"),
                         QStringLiteral("FascEta"), true);
}

bool AggCorsiSintCitt(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    return CaricaSintesi(corsa, percorso, tabella, QStringLiteral("AggCorsiSintCitt"),
                         QStringLiteral("CodCitt"), true);
}

} // namespace basedata
