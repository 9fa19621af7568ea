// The fourteen loaders of the project reload. Each file has a layout of its own (slot, column,
// conversion); a row is found by its key columns, bound as parameters, and is either added or
// has its other columns rewritten. Nothing is deleted but the project's enrolments and counts,
// which their loaders write afresh. The four loaders of the older reload files follow at the end.

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include <QMap>

#include "basedata/ComuneCaricatori.h"
#include "basedata/RigheBaseDati.h"
#include "frame/Formattazione.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "server/Ricarica.h"

namespace server {

namespace {

using basedata::CampiRecord;
using platform::Errore;

// How the raw text of a field becomes the value bound to its column; ValoreColonna carries the
// rules out, so a new one needs a case there. The names with "Chiave" only add the check for an
// empty or unfit key: a column is part of the key because it stands in the layout's list chiavi,
// not because of its rule.
enum class Regola
{
    Chiave,       // key, text exactly as written
    ChiaveIntero, // key, a whole number
    ChiaveByte,   // key, 0 to 255
    Testo,        // as written
    Pulito,       // without surrounding blanks
    NullPulito,   // "Null" is NULL, else without surrounding blanks
    Intero,       // a 32-bit whole number
    Piccolo,      // a 16-bit whole number
    Byte,         // 0 to 255
    VuotoIntero,  // empty or "Null" is NULL, else Intero
    VuotoPiccolo, // empty or "Null" is NULL, else Piccolo
    VuotoDoppio,  // empty or "Null" is NULL, else a number
    VuotoData,    // empty or "Null" is NULL, else a date
    Numero,       // empty or "Null" is NULL, else a number
    SiSeS,        // true only for "S"
    SempreNull,   // NULL on every line
    PrefissoFax,  // "Null" is NULL, else the first 4 characters, trimmed
    NumeroFax,    // "Null" is NULL, else the last 12 characters, trimmed
    // From "05/11/1980" the three rules give "05", "11" and "1980". The parts stay text, so the
    // leading zero is kept.
    GiornoNascita,
    MeseNascita,
    AnnoNascita, // "Null" is NULL, else that part of "dd/mm/yyyy"
    // The older files, where "Null" is ordinary text:
    ChiavePulita,   // key, without surrounding blanks
    TestoONull,     // empty is NULL, else without surrounding blanks
    FlagS,          // true only for "S", surrounding blanks aside
    // From "05111980" the three rules give "05", "11" and "1980".
    GiornoCompatto, // a part of the trimmed "ddmmyyyy"
    MeseCompatto,
    AnnoCompatto,
};

// Ties a column of the table to a field of the line. Several columns may share a slot, as the
// birth date fills three columns and the fax field two. The name goes as it is into the SQL text
// and into the error messages, so it must be a plain column name of the schema.
struct Colonna
{
    // Index from zero in the split line; -1 marks a column that has no field and goes with
    // SempreNull.
    int slot;
    const char* nome;
    Regola regola;
};

// The comparison is exact: the marker in other letter case or with blanks around it is ordinary
// text.
bool SegnoNull(const QString& campo)
{
    return campo == QLatin1String("Null");
}

// Converts one field by its column's rule. Whole numbers come back as qint64 and texts as QString,
// a difference Valori relies on when it checks widths. A null QVariant stands for NULL. An empty
// text key throws Errore, which stops the line before its row is written.
QVariant ValoreColonna(const Colonna& colonna, const CampiRecord& c)
{
    // A column without a field still needs something to refer to, so slot 50 stands in and the
    // record must have it; SempreNull gives NULL whatever that slot holds.
    const QString& campo = colonna.slot >= 0 ? c[colonna.slot] : c[50];
    const char* nome = colonna.nome;
    // Shared by the rules that turn an empty field into NULL. A field of blanks alone is not empty
    // in this sense and goes on to the conversion.
    const bool vuoto = campo.isEmpty() || SegnoNull(campo);
    switch (colonna.regola) {
    case Regola::Chiave:
        // An empty key would find nothing sure and store a row without its key.
        if (basedata::Vuoto(campo)) {
            throw Errore(Errore::TipoNonCorrispondente,
                         QStringLiteral("Tipo non corrispondente: chiave %1 vuota").arg(QLatin1String(nome)));
        }
        // The key is bound with its blanks, unlike ChiavePulita: the find compares the text
        // exactly as the file has it.
        return campo;
    case Regola::ChiaveIntero:
        return QVariant::fromValue<qint64>(basedata::Chiave(campo, nome));
    case Regola::ChiaveByte:
        return QVariant::fromValue<qint64>(basedata::Chiave(campo, nome, 0, 255));
    case Regola::Testo:
        return campo;
    case Regola::Pulito:
        return basedata::TogliSpazi(campo);
    // Only the marker becomes NULL; an empty field remains a text.
    case Regola::NullPulito:
        return SegnoNull(campo) ? QVariant() : QVariant(basedata::TogliSpazi(campo));
    case Regola::Intero:
        return QVariant::fromValue<qint64>(
            basedata::Intero(campo, nome, basedata::kMinLungo, basedata::kMaxLungo));
    case Regola::Piccolo:
        return QVariant::fromValue<qint64>(
            basedata::Intero(campo, nome, basedata::kMinIntero, basedata::kMaxIntero));
    case Regola::Byte:
        return QVariant::fromValue<qint64>(basedata::Intero(campo, nome, 0, 255));
    case Regola::VuotoIntero:
        return vuoto ? QVariant()
                     : QVariant::fromValue<qint64>(
                           basedata::Intero(campo, nome, basedata::kMinLungo, basedata::kMaxLungo));
    case Regola::VuotoPiccolo:
        return vuoto ? QVariant()
                     : QVariant::fromValue<qint64>(
                           basedata::Intero(campo, nome, basedata::kMinIntero, basedata::kMaxIntero));
    case Regola::VuotoDoppio:
    case Regola::Numero:
        return vuoto ? QVariant() : QVariant(basedata::Numero(campo, nome));
    case Regola::VuotoData:
        return vuoto ? QVariant() : basedata::DataColonna(campo, nome);
    // The column gets 1 or 0 and no NULL: "s", " S", an empty field and "Null" all give 0.
    case Regola::SiSeS:
        return QVariant::fromValue<qint64>(campo == QLatin1String("S") ? 1 : 0);
    case Regola::SempreNull:
        return QVariant();
    // One field holds both parts at fixed places, so it is cut first and trimmed afterwards;
    // trimming first would shift them. "011 " followed by "5551234" and five blanks, 16 characters
    // in all, gives the prefix "011" here and the number "5551234" under NumeroFax.
    case Regola::PrefissoFax:
        return SegnoNull(campo) ? QVariant() : QVariant(basedata::TogliSpazi(campo.left(4)));
    case Regola::NumeroFax:
        return SegnoNull(campo) ? QVariant() : QVariant(basedata::TogliSpazi(campo.right(12)));
    // Only the marker is tested. An empty field gives three empty texts, since cutting an empty
    // string yields an empty string.
    case Regola::GiornoNascita:
        return SegnoNull(campo) ? QVariant() : QVariant(campo.mid(0, 2));
    case Regola::MeseNascita:
        return SegnoNull(campo) ? QVariant() : QVariant(campo.mid(3, 2));
    case Regola::AnnoNascita:
        return SegnoNull(campo) ? QVariant() : QVariant(campo.right(4));
    case Regola::ChiavePulita:
        if (basedata::Vuoto(campo)) {
            throw Errore(Errore::TipoNonCorrispondente,
                         QStringLiteral("Tipo non corrispondente: chiave %1 vuota").arg(QLatin1String(nome)));
        }
        return basedata::TogliSpazi(campo);
    case Regola::TestoONull:
        return frame::ConvertiValore(campo, QStringLiteral("S"));
    case Regola::FlagS:
        return QVariant::fromValue<qint64>(basedata::TogliSpazi(campo) == QLatin1String("S") ? 1 : 0);
    // Here the trim comes before the cut, as a leading blank would move each part by one place.
    case Regola::GiornoCompatto:
        return basedata::TogliSpazi(campo).mid(0, 2);
    case Regola::MeseCompatto:
        return basedata::TogliSpazi(campo).mid(2, 2);
    case Regola::AnnoCompatto:
        return basedata::TogliSpazi(campo).right(4);
    }
    // Reached only by a rule that has no case above; its column would then be stored as NULL.
    return QVariant();
}

// One file and its table described as data. CaricaTracciato can run a layout from this alone;
// AggiornaCorsi, AggiornaDateInt, CancellaIscri and CaricaIscri take the name, the file, the
// caption and the bar settings from it and bring their own steps for each line. The layouts are
// written with designated initialisers, which C++ accepts only in the order of declaration, so
// moving a field here breaks them.
struct Tracciato
{
    QString nome;       // the loader's name, the start of its failure text
    QString file;       // in the program folder
    QString tabella;    // a plain table name of the schema
    QString didascalia; // what the wait panel shows
    std::vector<Colonna> chiavi;
    std::vector<Colonna> colonne;
    // The table must then have an IdAttivita column, because the delete picks its rows by it.
    bool cancellaPratica = false;    // the project's rows are written afresh
    int massimoMinimo = 0;           // the progress bar's least maximum, for an empty file
    bool massimoSoloSePieno = false; // an empty file leaves the bar's maximum as it was
    // Run on the split line before anything else reads it.
    std::function<void(CampiRecord&)> correggi = {};
};

// The most characters each column takes from its field (0: no limit), as the schema sizes the table.
std::vector<int> Larghezze(const QString& tabella, const std::vector<Colonna>& colonne)
{
    std::vector<int> larghezze;
    larghezze.reserve(colonne.size());
    for (const auto& colonna : colonne) {
        larghezze.push_back(basedata::LarghezzaColonna(tabella, QLatin1String(colonna.nome)));
    }
    return larghezze;
}

// The keyed statements of a layout: find, insert, update; and the widths of its key columns and
// other columns.
struct Scritture
{
    // aggiorna stays null for a layout that has keys and no other columns.
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna;
    std::vector<int> larghezzeChiavi, larghezzeColonne;

    // With the keys IdAttivita and CodCitt and the column Qta this builds "SELECT rowid ... WHERE
    // IdAttivita = ? AND CodCitt = ?", "INSERT ... (IdAttivita, CodCitt, Qta) VALUES (?, ?, ?)"
    // and "UPDATE ... SET Qta = ? WHERE rowid = ?". estraiTrova lists further columns for the find
    // to return; they follow the rowid, so the first of them has index 1.
    Scritture(platform::Database& db, const QString& tabella, const std::vector<Colonna>& chiavi,
              const std::vector<Colonna>& colonne, const QString& estraiTrova = QString())
        : larghezzeChiavi(Larghezze(tabella, chiavi)), larghezzeColonne(Larghezze(tabella, colonne))
    {
        QStringList condizioni, nomi, segnaposto, assegnazioni;
        for (const auto& chiave : chiavi) {
            condizioni << QStringLiteral("%1 = ?").arg(QLatin1String(chiave.nome));
            nomi << QLatin1String(chiave.nome);
        }
        for (const auto& colonna : colonne) {
            nomi << QLatin1String(colonna.nome);
            assegnazioni << QStringLiteral("%1 = ?").arg(QLatin1String(colonna.nome));
        }
        // One placeholder for each name, so the insert expects as many values as there are keys
        // and columns together.
        for (int i = 0; i < nomi.size(); ++i) {
            segnaposto << QStringLiteral("?");
        }
        const QString t = basedata::TabellaSql(tabella);
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT rowid%1 FROM %2 WHERE %3")
                    .arg(estraiTrova.isEmpty() ? QString() : QStringLiteral(", ") + estraiTrova, t,
                         condizioni.join(QStringLiteral(" AND "))));
        inserisci = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(t, nomi.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", "))));
        // Without other columns the SET list would be empty and the statement would not be valid
        // SQL.
        if (!assegnazioni.isEmpty()) {
            aggiorna = std::make_unique<platform::Istruzione>(
                db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                        .arg(t, assegnazioni.join(QStringLiteral(", "))));
        }
    }

    // Binds the keys and steps the find: true with the statement on the row found.
    bool Trova(const QVariantList& chiavi)
    {
        // The reset comes before the new values, and the old bindings are cleared so that none can
        // survive from the previous line.
        trova->Reimposta();
        trova->CancellaLegami();
        trova->LegaTutti(chiavi);
        return trova->Avanza();
    }

    // Writes the row: the other columns of a found row (its rowid), or a new row with its keys.
    void Scrivi(std::optional<qint64> rowid, const QVariantList& chiavi, const QVariantList& valori)
    {
        if (rowid) {
            if (aggiorna) {
                QVariantList tutti = valori;
                // The rowid goes last because its placeholder stands in the WHERE clause, after
                // those of the SET list.
                tutti << QVariant::fromValue<qint64>(*rowid);
                aggiorna->Reimposta();
                aggiorna->LegaTutti(tutti);
                aggiorna->Esegui();
            }
            // A row found under a layout of keys alone ends here too with nothing written, so a
            // line that occurs twice is stored once.
            return;
        }
        inserisci->Reimposta();
        // Keys first, as the constructor put them at the head of the column list.
        inserisci->LegaTutti(chiavi + valori);
        inserisci->Esegui();
    }
};

// The columns' values from the line; a text wider than its column refuses the line.
QVariantList Valori(const std::vector<Colonna>& colonne, const std::vector<int>& larghezze,
                    const CampiRecord& c)
{
    // The list keeps the order of colonne, which is the order of the placeholders in the
    // statements of Scritture.
    QVariantList valori;
    valori.reserve(qsizetype(colonne.size()));
    for (std::size_t i = 0; i < colonne.size(); ++i) {
        QVariant valore = ValoreColonna(colonne[i], c);
        // The width is checked on the converted value: trimmed blanks do not count, and the parts
        // of a split field are measured one by one. With a width of 5, "ABCDE" passes and "ABCDEF"
        // throws. Numbers and NULL are not measured.
        if (larghezze[i] > 0 && valore.typeId() == QMetaType::QString) {
            const qsizetype caratteri = valore.toString().size();
            if (caratteri > larghezze[i]) {
                throw basedata::CampoTroppoLungo(QLatin1String(colonne[i].nome), caratteri, larghezze[i]);
            }
        }
        valori << std::move(valore);
    }
    return valori;
}

// The frame shared by the loaders. It passes the context and the progress display to the common
// loader through a CorsaCaricamento of its own, lets prima prepare the statements and gives riga
// the split lines. On failure the error text is copied back to the reload's run; on success the
// text there is left as it was.
bool EseguiRicarica(CorsaRicarica& corsa, const Tracciato& tracciato,
                    const std::function<void(platform::Database&)>& prima, const basedata::GestoreRiga& riga)
{
    basedata::CorsaCaricamento interna{corsa.ctx, corsa.avanzamento};
    const QString percorso = corsa.ctx.PercorsoInCartellaProgramma(tracciato.file);
    const basedata::RegoleCaricatore regole{.nome = tracciato.nome,
                                            .campi = 0,
                                            .divisione = basedata::LettoreBaseDati::Divisione::Grezzi,
                                            .barra = basedata::PassoBarra::FinoAlMassimo};
    // Work done before the first line: the bar is set from the number of lines, then prima
    // receives the database. Since riga uses what prima creates, this order must hold.
    const auto inizio = [&] {
        // The count is a wide integer: a file of any length loads.
        const qint64 righe = basedata::ContaRighe(percorso);
        // A file of 250 lines gives 250. An empty one keeps the bar's present maximum when
        // massimoSoloSePieno is set, and otherwise gives massimoMinimo, so 0 or 1. Counts beyond
        // 2147483647 are cut to that value because the bar takes an int.
        const int massimo =
            righe == 0 && tracciato.massimoSoloSePieno
                ? corsa.avanzamento.MassimoBarra()
                : int(std::clamp<qint64>(righe, tracciato.massimoMinimo, std::numeric_limits<int>::max()));
        corsa.avanzamento.Barra(0, massimo, 1);
        prima(basedata::DatabaseCaricamento(interna));
    };
    const bool riuscito =
        basedata::EseguiCaricatore(interna, percorso, tracciato.didascalia, regole, inizio, riga, {});
    if (!riuscito) {
        corsa.ErroreAggiornamento = interna.ErroreCaricamento;
    }
    return riuscito;
}

// Runs a layout that needs no logic of its own: convert the line, look its keys up, then update or
// insert. When two lines have the same keys, the second finds the row of the first and rewrites
// it, so the later line wins. No transaction is opened here; CaricaAnag adds one around this call,
// the QV_ loaders leave it to their caller.
bool CaricaTracciato(CorsaRicarica& corsa, const Tracciato& tracciato)
{
    // Filled in prima, once the database is at hand, and used by riga for the lines.
    std::unique_ptr<Scritture> scritture;
    const auto prima = [&](platform::Database& db) {
        // The table does not hold the project number, so its rows are found through Corsi: the
        // delete reaches the activities Corsi has for the project at that moment. It does not
        // depend on the file having lines, so an empty file leaves the project without rows in
        // this table.
        if (tracciato.cancellaPratica) {
            platform::Istruzione(
                db, QStringLiteral("DELETE FROM %1 WHERE IdAttivita IN (SELECT IdAttivita FROM Corsi "
                                   "WHERE NumPratica = ?)")
                        .arg(basedata::TabellaSql(tracciato.tabella)))
                .Lega(1, corsa.ctx.NumPratica)
                .Esegui();
        }
        scritture = std::make_unique<Scritture>(db, tracciato.tabella, tracciato.chiavi, tracciato.colonne);
    };
    const auto riga = [&](const CampiRecord& letti) {
        // The line arrives as const, and correggi may change fields, so it works on a copy.
        CampiRecord c = letti;
        if (tracciato.correggi) {
            tracciato.correggi(c);
        }
        // Keys and columns are both converted before the find, so a bad field throws while nothing
        // of this line has been written.
        const QVariantList chiavi = Valori(tracciato.chiavi, scritture->larghezzeChiavi, c);
        const QVariantList valori = Valori(tracciato.colonne, scritture->larghezzeColonne, c);
        std::optional<qint64> rowid;
        if (scritture->Trova(chiavi)) {
            // Read before the reset below, which gives up the current row.
            rowid = scritture->trova->Intero(0);
        }
        // Needed whether or not a row was found: the read on the table is finished before the same
        // table is written.
        scritture->trova->Reimposta();
        scritture->Scrivi(rowid, chiavi, valori);
    };
    return EseguiRicarica(corsa, tracciato, prima, riga);
}

// The description is read as UTF-8 because some captions hold accented letters, as in "Fasce di
// età"; the file names are plain ASCII.
QString Didascalia(const char* file, const char* descrizione)
{
    return QStringLiteral("Caricamento %1  -  %2").arg(QLatin1String(file), QString::fromUtf8(descrizione));
}

// The layout shared by the five loaders of counts, which differ in name, file, table, code column
// and caption. A line with the fields 1234, "X" and 7 becomes the row with activity 1234, code "X"
// and Qta 7. An empty or "Null" quantity is stored as NULL and not as 0. The project's old counts
// go first, so a code no longer in the file disappears.
Tracciato Sintesi(const char* nome, const char* file, const char* tabella, const char* codice,
                  const char* descrizione)
{
    return Tracciato{.nome = QLatin1String(nome),
                     .file = QLatin1String(file),
                     .tabella = QLatin1String(tabella),
                     .didascalia = Didascalia(file, descrizione),
                     .chiavi = {{0, "IdAttivita", Regola::ChiaveIntero}, {1, codice, Regola::Chiave}},
                     .colonne = {{2, "Qta", Regola::Numero}},
                     .cancellaPratica = true,
                     .massimoSoloSePieno = true};
}

} // namespace

// Field 9 fills both PrefFaxSL and FaxSL, so the slots after it run one behind the columns.
// Operators the file does not list stay in the table, since this layout deletes nothing.
bool AggiornaOper(CorsaRicarica& corsa)
{
    // Built once, at the first call, and shared by later ones; this works because a layout holds
    // nothing that belongs to a single run, such as the project number.
    static const Tracciato tracciato{
        .nome = QStringLiteral("AggiornaOper"),
        .file = QStringLiteral("QV_OPER.TXT"),
        .tabella = QStringLiteral("Operatore"),
        .didascalia = Didascalia("QV_OPER.TXT", "Aggiornamento Operatore"),
        .chiavi = {{0, "GrupOpe", Regola::Chiave}, {1, "Operatore", Regola::ChiaveIntero}},
        .colonne = {{2, "Denominazione", Regola::NullPulito},
                    {3, "TipoOper", Regola::NullPulito},
                    {4, "CodComSL", Regola::NullPulito},
                    {5, "CAPSL", Regola::NullPulito},
                    {6, "IndirSL", Regola::NullPulito},
                    {7, "PrefSL", Regola::NullPulito},
                    {8, "TelSL", Regola::NullPulito},
                    {9, "PrefFaxSL", Regola::PrefissoFax},
                    {9, "FaxSL", Regola::NumeroFax},
                    {10, "RiferimentoSL", Regola::NullPulito},
                    {11, "EmailSL", Regola::NullPulito},
                    {12, "ContIntCCSL", Regola::NullPulito},
                    {13, "ContNumCCSL", Regola::NullPulito},
                    {14, "ABIBancaSL", Regola::NullPulito},
                    {15, "ContDesBancaSL", Regola::NullPulito},
                    {16, "CABBancaSL", Regola::NullPulito},
                    {17, "ContAgeSL", Regola::NullPulito},
                    {18, "ContIndirAgeSL", Regola::NullPulito}}};
    return CaricaTracciato(corsa, tracciato);
}

// The same component number may occur under different operators, hence the three-part key. An
// empty file sets the bar's maximum to 0 here, as neither of the two bar settings is given.
bool AggiornaCompo(CorsaRicarica& corsa)
{
    static const Tracciato tracciato{.nome = QStringLiteral("AggiornaCompo"),
                                     .file = QStringLiteral("QV_COMPO.TXT"),
                                     .tabella = QStringLiteral("Componenti"),
                                     .didascalia = Didascalia("QV_COMPO.TXT", "Aggiornamento Componenti"),
                                     .chiavi = {{0, "GrupOpe", Regola::Chiave},
                                                {1, "Operatore", Regola::ChiaveIntero},
                                                {2, "Componente", Regola::ChiaveIntero}},
                                     .colonne = {{3, "TipoCompo", Regola::NullPulito},
                                                 {4, "Denominazione", Regola::NullPulito},
                                                 {5, "CodComune", Regola::NullPulito},
                                                 {6, "Indirizzo", Regola::NullPulito}}};
    return CaricaTracciato(corsa, tracciato);
}

// The expense row is identified by activity, macro item, cost item and progress state, the last
// three limited to 0 to 255. Amounts and hours that are empty or "Null" become NULL, also over a
// value stored before.
bool AggiornaSpese(CorsaRicarica& corsa)
{
    static const Tracciato tracciato{.nome = QStringLiteral("AggiornaSpese"),
                                     .file = QStringLiteral("QV_SPESE.TXT"),
                                     .tabella = QStringLiteral("Corsi_Spese_Approvate"),
                                     .didascalia =
                                         Didascalia("QV_SPESE.TXT", "Aggiornamento Spese Approvate"),
                                     .chiavi = {{0, "IdAttivita", Regola::ChiaveIntero},
                                                {1, "Cod_MacroVoce", Regola::ChiaveByte},
                                                {2, "Cod_VoceCosto", Regola::ChiaveByte},
                                                {3, "StatoAvanzamentoSpesa", Regola::ChiaveByte}},
                                     .colonne = {{4, "IdCorsoPrincipale", Regola::VuotoIntero},
                                                 {5, "Par_Euro", Regola::VuotoDoppio},
                                                 {6, "Allievi_Valore", Regola::VuotoPiccolo},
                                                 {7, "Ore_Spesa", Regola::VuotoPiccolo},
                                                 {8, "Tot_Euro", Regola::VuotoDoppio}},
                                     // The server still sends the old code of a macro cost item.
                                     .correggi = [](CampiRecord& c) {
                                         // The test is on the raw text, before ChiaveByte converts
                                         // it, so the find and the insert both see 29. Only the
                                         // exact text "92" is changed; with blanks or a leading
                                         // zero it passes as it is.
                                         if (c[1] == QLatin1String("92")) {
                                             c[1] = QStringLiteral("29");
                                         }
                                     }};
    return CaricaTracciato(corsa, tracciato);
}

// Partners have the same key as the operators but a table of their own, so one group and number
// may stand in both. ProgSedeLeg is converted as a number that need not be whole, and empty or
// "Null" gives NULL.
bool AggiornaPartner(CorsaRicarica& corsa)
{
    static const Tracciato tracciato{
        .nome = QStringLiteral("AggiornaPartner"),
        .file = QStringLiteral("QV_PARTOPER.TXT"),
        .tabella = QStringLiteral("PartnerOper"),
        .didascalia = Didascalia("QV_PARTOPER.TXT", "Aggiornamento Partner dei progetti"),
        .chiavi = {{0, "GrupOpe", Regola::Chiave}, {1, "Operatore", Regola::ChiaveIntero}},
        .colonne = {{2, "Denominazione", Regola::NullPulito},
                    {3, "TipoOper", Regola::NullPulito},
                    {4, "CodFisc", Regola::NullPulito},
                    {5, "PartitaIva", Regola::NullPulito},
                    {6, "ProgSedeLeg", Regola::VuotoDoppio}},
        .massimoSoloSePieno = true};
    return CaricaTracciato(corsa, tracciato);
}

// The counterpart of AggiornaCompo for partners, keyed in the same way. It also has CodQuartiere,
// read as a number that may be missing, and it has no TipoCompo, so the slots after the key differ
// from those of QV_COMPO.TXT.
bool AggiornaPartCompo(CorsaRicarica& corsa)
{
    static const Tracciato tracciato{.nome = QStringLiteral("AggiornaPartCompo"),
                                     .file = QStringLiteral("QV_PARTCOMPO.TXT"),
                                     .tabella = QStringLiteral("PartnerCompo"),
                                     .didascalia =
                                         Didascalia("QV_PARTCOMPO.TXT", "Aggiornamento Partner Componenti"),
                                     .chiavi = {{0, "GrupOpe", Regola::Chiave},
                                                {1, "Operatore", Regola::ChiaveIntero},
                                                {2, "Componente", Regola::ChiaveIntero}},
                                     .colonne = {{3, "Denominazione", Regola::NullPulito},
                                                 {4, "CodComune", Regola::NullPulito},
                                                 {5, "CodQuartiere", Regola::VuotoDoppio},
                                                 {6, "Indirizzo", Regola::NullPulito}},
                                     .massimoSoloSePieno = true};
    return CaricaTracciato(corsa, tracciato);
}

// Links an activity to a partner through three keys. An empty date clears the stored one, because
// an update rewrites both dates. Links missing from the file stay, as cancellaPratica is not set.
bool AggiornaCorsiPart(CorsaRicarica& corsa)
{
    static const Tracciato tracciato{
        .nome = QStringLiteral("AggiornaCorsiPart"),
        .file = QStringLiteral("QV_PARTPROGE.TXT"),
        .tabella = QStringLiteral("CorsiPartner"),
        .didascalia = Didascalia("QV_PARTPROGE.TXT", "Aggiornamento Partner Progetti"),
        .chiavi = {{0, "IdAttivita", Regola::ChiaveIntero},
                   {1, "GrupOpe", Regola::Chiave},
                   {2, "Operatore", Regola::ChiaveIntero}},
        .colonne = {{3, "DataInizioVal", Regola::VuotoData}, {4, "DataFineVal", Regola::VuotoData}},
        .massimoSoloSePieno = true};
    return CaricaTracciato(corsa, tracciato);
}

// One row for each CodFiscale, bound exactly as written. Field 3 is split into the three birth
// columns, so later slots run two behind the columns. An update replaces all the columns listed
// here, so a field marked "Null" erases what was stored for the person.
bool AggiornaPersAnag(CorsaRicarica& corsa)
{
    static const Tracciato tracciato{.nome = QStringLiteral("AggiornaPersAnag"),
                                     .file = QStringLiteral("QV_PERS.TXT"),
                                     .tabella = QStringLiteral("PersoneAnagrafica"),
                                     .didascalia =
                                         Didascalia("QV_PERS.TXT", "Aggiornamento Anagrafica Persone"),
                                     .chiavi = {{0, "CodFiscale", Regola::Chiave}},
                                     .colonne = {{1, "Cognome", Regola::NullPulito},
                                                 {2, "Nome", Regola::NullPulito},
                                                 {3, "DataNascitaGG", Regola::GiornoNascita},
                                                 {3, "DataNascitaMM", Regola::MeseNascita},
                                                 {3, "DataNascitaAAAA", Regola::AnnoNascita},
                                                 {4, "ComuneNasc", Regola::NullPulito},
                                                 {5, "EsteroNasc", Regola::NullPulito},
                                                 {6, "CittaEsteraNasc", Regola::NullPulito},
                                                 {7, "Sesso", Regola::NullPulito},
                                                 {8, "Eta", Regola::Numero},
                                                 {9, "ComuneRes", Regola::NullPulito},
                                                 {10, "EsteroRes", Regola::NullPulito},
                                                 {11, "CittaEsteraRes", Regola::NullPulito},
                                                 {12, "IndirizzoRes", Regola::NullPulito},
                                                 {13, "CAPRes", Regola::NullPulito},
                                                 {14, "ComuneDom", Regola::NullPulito},
                                                 {15, "IndirizzoDom", Regola::NullPulito},
                                                 {16, "CAPDom", Regola::NullPulito},
                                                 {17, "Obiettivo2", Regola::NullPulito},
                                                 {18, "PhasingOut", Regola::NullPulito},
                                                 {19, "Prefisso", Regola::NullPulito},
                                                 {20, "Telefono", Regola::NullPulito},
                                                 {21, "TitoloStudio", Regola::NullPulito},
                                                 {22, "CondAtt", Regola::NullPulito},
                                                 {23, "CodCitt", Regola::NullPulito},
                                                 {24, "CodSvantag", Regola::NullPulito},
                                                 {25, "CodScuola", Regola::NullPulito},
                                                 {26, "ConsensoInternet", Regola::NullPulito}},
                                     .massimoSoloSePieno = true};
    return CaricaTracciato(corsa, tracciato);
}

// An enrolment is just its two keys. With no other columns Scritture prepares no update, and a
// repeated line changes nothing. The project's enrolments are deleted first, so the table ends up
// with what the file lists.
bool AggiornaPersIscr(CorsaRicarica& corsa)
{
    static const Tracciato tracciato{
        .nome = QStringLiteral("AggiornaPersIscr"),
        .file = QStringLiteral("QV_PERSPROGE.TXT"),
        .tabella = QStringLiteral("PersoneIscrizioni"),
        .didascalia = Didascalia("QV_PERSPROGE.TXT", "Aggiornamento Iscrizioni Persone"),
        .chiavi = {{0, "IdAttivita", Regola::ChiaveIntero}, {1, "CodFiscale", Regola::Chiave}},
        .colonne = {},
        .cancellaPratica = true,
        .massimoSoloSePieno = true};
    return CaricaTracciato(corsa, tracciato);
}

// Like the four count loaders after it, this one only supplies the names; Sintesi fixes the slots,
// the rules and the deletion, so a change made there reaches all five.
bool AggiornaSintCitt(CorsaRicarica& corsa)
{
    static const Tracciato t = Sintesi("AggiornaSintCitt", "QV_SINTCITT.TXT", "CorsiSintCitt", "CodCitt",
                                       "Aggiornamento dati di sintesi (Cittadinanza)");
    return CaricaTracciato(corsa, t);
}

bool AggiornaSintEta(CorsaRicarica& corsa)
{
    static const Tracciato t = Sintesi("AggiornaSintEta", "QV_SINTETA.TXT", "CorsiSintEta", "FascEta",
                                       "Aggiornamento dati di sintesi (Fasce di età)");
    return CaricaTracciato(corsa, t);
}

bool AggiornaSintOccup(CorsaRicarica& corsa)
{
    static const Tracciato t =
        Sintesi("AggiornaSintOccup", "QV_SINTOCCUP.TXT", "CorsiSintOccup", "CondAttuale",
                "Aggiornamento dati di sintesi (Condizione occupazionale)");
    return CaricaTracciato(corsa, t);
}

bool AggiornaSintSogg(CorsaRicarica& corsa)
{
    static const Tracciato t = Sintesi("AggiornaSintSogg", "QV_SINTSOGG.TXT", "CorsiSintSogg", "Sesso",
                                       "Aggiornamento dati di sintesi (Persone per sesso)");
    return CaricaTracciato(corsa, t);
}

bool AggiornaSintStudio(CorsaRicarica& corsa)
{
    static const Tracciato t = Sintesi("AggiornaSintStudio", "QV_SINTTITSTUDIO.TXT", "CorsiSintTitStudio",
                                       "TitoloStudio", "Aggiornamento dati di sintesi (Titolo di studio)");
    return CaricaTracciato(corsa, t);
}

// The activities: the local report columns of a row are kept, a transmitted report refuses the
// whole reload, and the user decides about each activity suppressed centrally.
bool AggiornaCorsi(CorsaRicarica& corsa)
{
    platform::Contesto& ctx = corsa.ctx;
    // RendicontoTrasmesso, Rendicontato and Certificato are left out on purpose of this list: an
    // update touches only listed columns, so the local report marks survive. Slot 23 is absent
    // too, because the code below reads it directly. Columns with slot -1 are set to NULL on each
    // reload. CausaleSoppressione must remain the last entry, as its position is taken from the
    // size of the list.
    static const std::vector<Colonna> colonne = {{1, "TipoAttivita", Regola::Pulito},
                                                 {2, "IdCorsoPadre", Regola::VuotoIntero},
                                                 {3, "IdCorsoPrincipale", Regola::Intero},
                                                 {4, "GrupOpe", Regola::Pulito},
                                                 {5, "Operatore", Regola::Intero},
                                                 {6, "ProgrAttivita", Regola::NullPulito},
                                                 {7, "AnnoInizio", Regola::Pulito},
                                                 {8, "ProgrAccorp", Regola::Byte},
                                                 {9, "CodDiret", Regola::Byte},
                                                 {10, "AnnGest", Regola::Pulito},
                                                 {11, "Componente", Regola::Piccolo},
                                                 {12, "DenCorso", Regola::NullPulito},
                                                 {13, "CodAsse", Regola::NullPulito},
                                                 {14, "CodMisura", Regola::NullPulito},
                                                 {15, "CodAzione", Regola::NullPulito},
                                                 {16, "CodSubAzione", Regola::NullPulito},
                                                 {17, "NumPratica", Regola::Pulito},
                                                 {18, "NumDetermina", Regola::Pulito},
                                                 {19, "DataDetermina", Regola::Pulito},
                                                 {20, "ProgrConvenzione", Regola::VuotoIntero},
                                                 {21, "NumProtAtto", Regola::NullPulito},
                                                 {22, "StatoAvanzamento", Regola::VuotoIntero},
                                                 {24, "DataInizio", Regola::VuotoData},
                                                 {25, "FineCorso", Regola::SiSeS},
                                                 {26, "DataFine", Regola::VuotoData},
                                                 {-1, "OreTeoria", Regola::SempreNull},
                                                 {-1, "OrePratica", Regola::SempreNull},
                                                 {-1, "OreStage", Regola::SempreNull},
                                                 {-1, "TotIter", Regola::SempreNull},
                                                 {-1, "OreStageIter", Regola::SempreNull},
                                                 {-1, "StatoIter", Regola::SempreNull},
                                                 {-1, "AllieviPrevisti", Regola::SempreNull},
                                                 {35, "DataProtAtto", Regola::NullPulito},
                                                 {36, "Prov_Pratica", Regola::NullPulito},
                                                 {37, "DataSoppressione", Regola::VuotoData},
                                                 {-1, "CausaleSoppressione", Regola::SempreNull}};
    static const std::vector<Colonna> chiavi = {{0, "IdAttivita", Regola::ChiaveIntero}};
    // Declared after the two lists because it copies them. The steps below use the lists
    // themselves; EseguiRicarica needs only the name, the file, the caption and the bar settings.
    static const Tracciato tracciato{.nome = QStringLiteral("AggiornaCorsi"),
                                     .file = QStringLiteral("QV_PROGE.TXT"),
                                     .tabella = QStringLiteral("Corsi"),
                                     .didascalia = Didascalia("QV_PROGE.TXT", "Aggiornamento Progetti"),
                                     .chiavi = chiavi,
                                     .colonne = colonne};
    // Position of CausaleSoppressione in the values, where the result of the user's choice is put.
    const qsizetype causale = qsizetype(colonne.size()) - 1;

    // The two flags belong to this call and not to a line, so each notice appears at most once in
    // a reload, however many activities would call for it.
    bool avvisoConsuntivi = false;
    bool avvisoCertificati = false;
    const QString titolo = QStringLiteral("Caricamento Pratica: ") + ctx.NumPratica;
    const QString inizioAvviso =
        QStringLiteral("Caricamento di una pratica già acquisita in precedenza.\n\r\n\r");
    const QString fineAvviso = QStringLiteral(
        "ma sarà necessario ricontrollarli e riconfermarli affinchè la procedura RENDICONTI li riconosca.");

    std::unique_ptr<Scritture> scritture;
    std::unique_ptr<platform::Istruzione> interventi;
    // The extra columns of the find come after the rowid: RendicontoTrasmesso is 1, Rendicontato 2
    // and Certificato 3. The numbers read in riga depend on this order.
    const auto prima = [&](platform::Database& db) {
        scritture = std::make_unique<Scritture>(
            db, tracciato.tabella, chiavi, colonne,
            QStringLiteral("RendicontoTrasmesso, Rendicontato, Certificato, CausaleSoppressione"));
        // Used when the user agrees to a removal: it puts the same mark, 0, on the interventions
        // (type 'I') held in that activity.
        interventi = std::make_unique<platform::Istruzione>(
            db,
            QStringLiteral(
                "UPDATE Corsi SET CausaleSoppressione = 0 WHERE TipoAttivita = 'I' AND IdCorsoPadre = ?"));
    };
    // The order for a line is: find the activity, refuse or warn, convert the fields, settle the
    // suppression code, write. The refusal comes before any write of the line.
    const auto riga = [&](const CampiRecord& c) {
        const QVariantList chiave = Valori(chiavi, scritture->larghezzeChiavi, c);
        std::optional<qint64> rowid;
        if (scritture->Trova(chiave)) {
            platform::Istruzione& trova = *scritture->trova;
            rowid = trova.Intero(0);
            // The marks are copied out before the reset, since they can be read only while the
            // statement stands on the row.
            const bool trasmesso = trova.Valore(1).toBool();
            const QString rendicontato = trova.Valore(2).toString();
            const QString certificato = trova.Valore(3).toString();
            trova.Reimposta();
            // One transmitted report is enough to stop the loader. Lines before this one may
            // already be written, and as no transaction is opened here, undoing them rests with
            // the caller.
            if (trasmesso) {
                throw basedata::RifiutoCaricamento{TestoPraticaTrasmessa};
            }
            // Both "S" and "N" show that the report was worked on; any other value, NULL included,
            // brings no notice.
            if ((rendicontato == QLatin1String("S") || rendicontato == QLatin1String("N")) &&
                !avvisoConsuntivi) {
                avvisoConsuntivi = true;
                ctx.messaggi.Mostra(
                    inizioAvviso +
                        QStringLiteral(
                            "Una o più attività formative della pratica sono già state gestite a "
                            "consuntivo. A seguito della riacquisizione della pratica, i consuntivi "
                            "già compilati non verranno cancellati, ") +
                        fineAvviso,
                    titolo, platform::Icona::Informazione, platform::Pulsanti::Ok);
            }
            // Here "S" alone counts, unlike the test above. An activity may raise both notices,
            // one after the other.
            if (certificato == QLatin1String("S") && !avvisoCertificati) {
                avvisoCertificati = true;
                ctx.messaggi.Mostra(
                    inizioAvviso +
                        QStringLiteral(
                            "Una o più attività formative della pratica sono già state certificate "
                            "a riconosciuto. A seguito della riacquisizione della pratica, i "
                            "riconosciuti già compilati non verranno cancellati, ") +
                        fineAvviso,
                    titolo, platform::Icona::Informazione, platform::Pulsanti::Ok);
            }
        }
        // Covers the case where nothing was found; a found row was already released above, before
        // the messages were shown.
        scritture->trova->Reimposta();

        // CausaleSoppressione is NULL at this point through its rule. One of the three branches
        // below then sets it: 0 for a yes, the code for a no, NULL for an activity that is not
        // suppressed.
        QVariantList valori = Valori(colonne, scritture->larghezzeColonne, c);
        // The suppression code of the central archive; the field is empty for an activity still in
        // force.
        const QString& codice = c[23];
        if (!codice.isEmpty() && codice != QLatin1String("null")) {
            // Finds a converted value by its column name, so the question keeps its fields when
            // the list is reordered. A NULL value or an unknown name gives an empty text.
            const auto testo = [&](const char* nome) {
                for (qsizetype i = 0; i < qsizetype(colonne.size()); ++i) {
                    if (qstrcmp(colonne[size_t(i)].nome, nome) == 0) {
                        return valori[i].toString();
                    }
                }
                return QString();
            };
            const platform::Risposta risposta = ctx.messaggi.Mostra(
                QStringLiteral(
                    "ATTENZIONE: l'attività %1 - %2 - %3 - %4 risulta soppressa da archivio centrale."
                    "\r\n\r\nSe non sono state effettuate dichiarazioni di spesa su questa "
                    "attività, è opportuno eliminarla dalla base dati locale.\r\nEliminare "
                    "l'attività (tutti i dati eventualmente imputati su di essa, e anche gli "
                    "eventuali interventi handicap, verranno cancellati senza possibilità di "
                    "recupero) ?")
                    .arg(testo("ProgrAttivita"), testo("AnnoInizio"), testo("ProgrAccorp"),
                         testo("DenCorso")),
                QStringLiteral("Attività soppressa da Centrale"), platform::Icona::Nessuna,
                platform::Pulsanti::SiNo);
            // No row is deleted at this point: a yes is recorded as 0 in the activity and in its
            // interventions. An intervention with a line of its own further down the file takes
            // its value from that line.
            if (risposta == platform::Risposta::Si) {
                valori[causale] = QVariant::fromValue<qint64>(0);
                interventi->Reimposta();
                interventi->Lega(1, chiave.front()).Esegui();
            } else {
                // After a no the activity stays, with the central code stored as its reason.
                valori[causale] = codice;
            }
        } else {
            // An activity active again loses its old suppression code.
            valori[causale] = QVariant();
        }
        // The row is written whatever the answer was, since all the branches only change the last
        // value.
        scritture->Scrivi(rowid, chiave, valori);
    };
    return EseguiRicarica(corsa, tracciato, prima, riga);
}

// --- The older reload files: dates of interventions, pupils and their enrolments ---

namespace {

// An activity id of the older files: a 32-bit whole number, anything else fails the loader.
qint64 IdPrecedente(const QString& campo)
{
    return basedata::Intero(campo, "IdAttivita", basedata::kMinLungo, basedata::kMaxLungo);
}

// No reload chain holds these loaders, so each keeps its own writes together: a failure leaves
// its tables as they were (inside a caller's transaction it joins that one).
bool InTransazione(CorsaRicarica& corsa, const QString& nome, const std::function<bool()>& caricatore)
{
    try {
        platform::Transazione transazione(*corsa.ctx.DatabaseAperto);
        if (!caricatore()) {
            // The error text was already set by EseguiRicarica, so nothing is added. Leaving
            // without Conferma gives up the writes.
            return false;
        }
        // Inside the try, so that an Errore raised while confirming is reported like any other.
        transazione.Conferma();
        return true;
    } catch (const Errore& errore) {
        // Gives the text the loader's name in front, as in "CaricaAnag - ...", for errors that
        // reach this point instead of being handled inside the run.
        corsa.ErroreAggiornamento = nome + QStringLiteral(" - ") + platform::NumeroEDescrizione(errore);
        return false;
    }
}

// The common start of the older layouts. CaricaAnag fills in the two lists; the other three leave
// them empty because they prepare their own statements and do not go through CaricaTracciato. The
// caption is passed whole, and an empty file gives the bar a maximum of 1.
Tracciato TracciatoPrecedente(const char* nome, const char* file, const char* tabella, const char* didascalia)
{
    return Tracciato{.nome = QLatin1String(nome),
                     .file = QLatin1String(file),
                     .tabella = QLatin1String(tabella),
                     .didascalia = QString::fromUtf8(didascalia),
                     .chiavi = {},
                     .colonne = {},
                     .massimoMinimo = 1};
}

} // namespace

// The file only says which activities are interventions. The dates and the end mark come from the
// parent's row in Corsi, so the courses must be up to date before this runs.
bool AggiornaDateInt(CorsaRicarica& corsa)
{
    Tracciato tracciato =
        TracciatoPrecedente("AggiornaDateInt", "RenCorsi.tx1", "Corsi",
                            "Caricamento RenCorsi.tx1 - Aggiornamento Date Interventi e Ore");
    // The one older loader that lets an empty file give the bar a maximum of 0; the layout is
    // therefore changed after it is built.
    tracciato.massimoMinimo = 0;
    std::unique_ptr<platform::Istruzione> padre, aggiorna;
    const auto prima = [&](platform::Database& db) {
        // The intervention takes the dates and the end mark of the course it is held in.
        padre = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT DataInizio, DataFine, FineCorso FROM Corsi WHERE IdAttivita IN "
                               "(SELECT IdCorsoPadre FROM Corsi WHERE IdAttivita = ?)"));
        aggiorna = std::make_unique<platform::Istruzione>(
            db, QStringLiteral(
                    "UPDATE Corsi SET DataInizio = ?, DataFine = ?, FineCorso = ? WHERE IdAttivita = ?"));
    };
    const auto riga = [&](const CampiRecord& c) {
        // Lines of other types are skipped before their id is read, so a bad id there does no
        // harm.
        if (basedata::TogliSpazi(c[1]) != QLatin1String("I")) {
            return;
        }
        try {
            const qint64 id = IdPrecedente(c[0]);
            padre->Reimposta();
            padre->CancellaLegami();
            padre->Lega(1, QVariant::fromValue<qint64>(id));
            // For intervention 501 held in course 500 the inner select gives 500 and the outer one
            // that course's dates. No row comes back when 501 is unknown, has no parent, or its
            // parent is not in the table.
            if (padre->Avanza()) {
                // The values are taken before the reset, and a FineCorso other than 0 is written
                // as 1. Their order is that of the placeholders, with the intervention's id last
                // for the WHERE clause.
                const QVariantList valori = {padre->Valore(0), padre->Valore(1),
                                             QVariant::fromValue<qint64>(padre->Intero(2) != 0 ? 1 : 0),
                                             QVariant::fromValue<qint64>(id)};
                padre->Reimposta();
                aggiorna->Reimposta();
                aggiorna->LegaTutti(valori);
                aggiorna->Esegui();
            } else {
                padre->Reimposta();
                // The message appears only when field 3 is empty; otherwise the line is passed
                // over in silence. In both cases nothing is written and the run goes on.
                if (c[3].isEmpty()) {
                    corsa.ctx.messaggi.Mostra(
                        QStringLiteral("L'intervento ") + c[0] +
                            QStringLiteral(
                                " (o il corso in cui viene realizzato) non è presente nella base "
                                "dati locale, quindi non verrà acquisito/aggiornato. Contattare il "
                                "servizio di assistenza KMV riportando questo messaggio"),
                        QStringLiteral("Aggiorna Interventi"), platform::Icona::Critico);
                }
            }
        } catch (const Errore& errore) {
            // A value of the wrong type, such as an id that is not a number, becomes a refusal
            // that names the intervention. Other errors go on unchanged.
            if (errore.Numero() == Errore::TipoNonCorrispondente) {
                throw basedata::RifiutoCaricamento{
                    QStringLiteral("AggiornaDateInt - Non è presente il campo 'IdCorsoPadre' sul'intervento "
                                   "handicap '") +
                    c[0] + QLatin1Char('\'')};
            }
            throw;
        }
    };
    return InTransazione(corsa, tracciato.nome,
                         [&] { return EseguiRicarica(corsa, tracciato, prima, riga); });
}

// The one older loader that uses the general path of CaricaTracciato, with "Null" as ordinary text
// and empty fields as NULL where the rule is TestoONull. Pupils are matched by the trimmed
// CodFiscale; those not in the file stay as they are.
bool CaricaAnag(CorsaRicarica& corsa)
{
    // The lambda runs once, at the first call, so that the layout can be completed and still be
    // const.
    static const Tracciato tracciato = [] {
        Tracciato t = TracciatoPrecedente("CaricaAnag", "RenAnag.tx1", "AllieviAnagrafica",
                                          "Caricamento RenAnag.tx1  -  Caricamento Allievi");
        t.chiavi = {{0, "CodFiscale", Regola::ChiavePulita}};
        t.colonne = {{1, "Cognome", Regola::Pulito},
                     {2, "Nome", Regola::Pulito},
                     {3, "DataNascGG", Regola::GiornoCompatto},
                     {3, "DataNascMM", Regola::MeseCompatto},
                     {3, "DataNascAAAA", Regola::AnnoCompatto},
                     {4, "ComuneNasc", Regola::TestoONull},
                     {5, "EsteroNasc", Regola::TestoONull},
                     {6, "CittaEsteraNasc", Regola::TestoONull},
                     {7, "Sesso", Regola::Pulito},
                     {8, "Nazionalita", Regola::TestoONull},
                     {9, "Cittadinanza", Regola::TestoONull},
                     {10, "ComuneRes", Regola::Pulito},
                     {11, "EsteroRes", Regola::Pulito},
                     {12, "CittaEsteraRes", Regola::TestoONull},
                     {13, "IndirRes", Regola::TestoONull},
                     {14, "CAPRes", Regola::TestoONull},
                     {15, "PrefRes", Regola::TestoONull},
                     {16, "TelRes", Regola::TestoONull},
                     {17, "ConsensoInternet", Regola::FlagS}};
        return t;
    }();
    return InTransazione(corsa, tracciato.nome, [&] { return CaricaTracciato(corsa, tracciato); });
}

// Reads the same file as CaricaIscri and has to run before it: CaricaIscri sets FineCorso to 1 on
// the activities listed, after which this loader would find them ended and delete nothing. An
// activity listed once for each pupil is simply deleted from again, with no rows left to remove.
bool CancellaIscri(CorsaRicarica& corsa)
{
    static const Tracciato tracciato =
        TracciatoPrecedente("CancellaIscri", "RenIscri.tx1", "AllieviIscrizioni",
                            "Caricamento RenIscri.tx1  -  Cancellazione Iscrizioni Allievi");
    std::unique_ptr<platform::Istruzione> corso, cancella;
    const auto prima = [&](platform::Database& db) {
        corso = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT FineCorso FROM Corsi WHERE IdAttivita = ?"));
        cancella = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("DELETE FROM AllieviIscrizioni WHERE IdAttivita = ?"));
    };
    const auto riga = [&](const CampiRecord& c) {
        const QVariant id = QVariant::fromValue<qint64>(IdPrecedente(c[0]));
        corso->Reimposta();
        corso->CancellaLegami();
        corso->Lega(1, id);
        // Only a course still running loses its enrolments; an ended one, or one whose end is
        // not known, keeps them.
        const bool inCorso = corso->Avanza() && !corso->EnNullo(0) && corso->Intero(0) == 0;
        corso->Reimposta();
        if (inCorso) {
            cancella->Reimposta();
            cancella->Lega(1, id).Esegui();
        }
    };
    return InTransazione(corsa, tracciato.nome,
                         [&] { return EseguiRicarica(corsa, tracciato, prima, riga); });
}

// For each line it ends the activity, finds or adds the enrolment and then writes the results. A
// new row is inserted with its two keys alone, so one update serves both new and existing rows.
bool CaricaIscri(CorsaRicarica& corsa)
{
    static const Tracciato tracciato = TracciatoPrecedente("CaricaIscri", "RenIscri.tx1", "AllieviIscrizioni",
                                                           "Caricamento RenIscri.tx1  -  Iscrizione Allievi");
    std::unique_ptr<platform::Istruzione> fineCorso, fineInterventi, trova, corso, inserisci, aggiorna;
    const auto prima = [&](platform::Database& db) {
        const auto istruzione = [&](const char* sql) {
            return std::make_unique<platform::Istruzione>(db, QString::fromLatin1(sql));
        };
        fineCorso = istruzione("UPDATE Corsi SET FineCorso = 1 WHERE IdAttivita = ?");
        fineInterventi =
            istruzione("UPDATE Corsi SET FineCorso = 1 WHERE TipoAttivita = 'I' AND IdCorsoPadre = ?");
        // An enrolment is identified by activity and pupil together; the rowid found here is what
        // the update uses.
        trova = istruzione("SELECT rowid FROM AllieviIscrizioni WHERE IdAttivita = ? AND CodFiscale = ?");
        corso = istruzione("SELECT 1 FROM Corsi WHERE IdAttivita = ?");
        inserisci = istruzione("INSERT INTO AllieviIscrizioni (IdAttivita, CodFiscale) VALUES (?, ?)");
        // A code the file does not know leaves the outcome as it is; the costs get 0 and the
        // phasing-out mark the empty text only where they hold nothing.
        aggiorna = istruzione(
            "UPDATE AllieviIscrizioni SET Ritirato = ?, Ammesso = ?, EsitoFinale = COALESCE(?, EsitoFinale), "
            "Uditore = ?, OrePresenza = ?, CostoOrario = COALESCE(CostoOrario, 0), "
            "CostoOrarioEuro = COALESCE(CostoOrarioEuro, 0), PhaisingOut = COALESCE(PhaisingOut, '') "
            "WHERE rowid = ?");
    };
    const auto riga = [&](const CampiRecord& c) {
        const QVariant id = QVariant::fromValue<qint64>(IdPrecedente(c[0]));
        // The listed activity and its interventions are ended, whatever else the line does.
        for (platform::Istruzione* fine : {fineCorso.get(), fineInterventi.get()}) {
            fine->Reimposta();
            fine->Lega(1, id).Esegui();
        }
        // A blank code throws after the end marks were set; the transaction around the loader
        // takes them back.
        const QVariant codFiscale = ValoreColonna({1, "CodFiscale", Regola::ChiavePulita}, c);
        std::optional<std::int64_t> rowid;
        trova->Reimposta();
        trova->CancellaLegami();
        trova->LegaTutti({id, codFiscale});
        rowid = basedata::RigaTrovata(*trova);
        // An enrolment is added only when its activity exists locally; otherwise the line ends
        // here without an error and the next one follows.
        if (!rowid) {
            corso->Reimposta();
            corso->CancellaLegami();
            corso->Lega(1, id);
            const bool esiste = corso->Avanza();
            corso->Reimposta();
            if (!esiste) {
                return;
            }
            inserisci->Reimposta();
            inserisci->LegaTutti({id, codFiscale});
            inserisci->Esegui();
            // Must directly follow the insert, since another insert on this connection would
            // change the last id.
            rowid = corsa.ctx.DatabaseAperto->UltimoIdInserito();
        }
        // Field 4 is trimmed and looked up with its exact letter case. "I" gives "IDONEO"; a code
        // not listed gives NULL, and COALESCE then keeps the outcome already stored.
        static const QMap<QString, QString> esiti = {
            {QStringLiteral("I"), QStringLiteral("IDONEO")},
            {QStringLiteral("N"), QStringLiteral("NON IDONEO")},
            {QStringLiteral("A"), QStringLiteral("ASSENTE")},
            {QStringLiteral("H"), QStringLiteral("ATTESTATO DI FREQUENZA")}};
        const QString codiceEsito = basedata::TogliSpazi(c[4]);
        const QVariant esito = esiti.contains(codiceEsito) ? QVariant(esiti.value(codiceEsito)) : QVariant();
        // Hours that are not a number count as none; a number beyond a 16-bit whole fails.
        QVariant ore = QVariant::fromValue<qint64>(0);
        // The first conversion is made only to see whether it throws, and its result is dropped.
        // "abc" therefore stores 0 and "40" stores 40, while "40000" is a number above 32767 and
        // makes the second conversion throw, which fails the loader.
        bool numero = true;
        try {
            basedata::Numero(c[6], "OrePresenza");
        } catch (const Errore&) {
            numero = false;
        }
        if (numero) {
            ore = QVariant::fromValue<qint64>(
                basedata::Intero(c[6], "OrePresenza", basedata::kMinIntero, basedata::kMaxIntero));
        }
        aggiorna->Reimposta();
        // The values follow the placeholders: Ritirato, Ammesso, EsitoFinale, Uditore, OrePresenza
        // and, last, the rowid. Ammesso is stored as trimmed text, while the two marks beside it
        // become 1 or 0.
        aggiorna->LegaTutti({ValoreColonna({2, "Ritirato", Regola::FlagS}, c), basedata::TogliSpazi(c[3]),
                             esito, ValoreColonna({5, "Uditore", Regola::FlagS}, c), ore,
                             QVariant::fromValue<qint64>(*rowid)});
        aggiorna->Esegui();
    };
    // The whole file is one transaction, so a line that fails also takes back the end marks and
    // enrolments written for the lines before it.
    return InTransazione(corsa, tracciato.nome,
                         [&] { return EseguiRicarica(corsa, tracciato, prima, riga); });
}

} // namespace server
