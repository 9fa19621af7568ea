#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace schema {

// The field types of the database, named as the program's tables describe them. Each becomes a
// declared SQLite type that tells readers how the value comes back (see SqlTipo).
enum class Tipo
{
    Testo,     // TEXT, TEXT(n) when a size is given
    Memo,      // TEXT without size
    Byte,      // TINYINT (0 to 255 where the table checks ranges)
    Intero,    // SMALLINT (16-bit where the table checks ranges)
    Lungo,     // INTEGER
    Contatore, // INTEGER PRIMARY KEY AUTOINCREMENT: numbers are never reused
    Doppio,    // REAL
    Numero,    // NUMERIC, any numeric width
    Data,      // DATETIME holding ISO text
    SiNo,      // BOOLEAN holding 0 or 1
    Libero,    // no declared type: the value is kept as written
};

struct Campo
{
    const char* nome;
    Tipo tipo;
    int dimensione = 0;                // size of a text field, enforced; 0 when the program fixes none
    bool richiesto = false;            // NOT NULL
    bool vuotoAmmesso = true;          // false: the empty text is refused
    const char* predefinito = nullptr; // default text value, nullptr for none
};

// What a creator does when the engine refuses the table.
enum class Fallimento
{
    Silenzioso,       // returns false; the caller shows its own message
    Messaggio,        // shows "number - description" and returns false
    MessaggioRipresa, // as Messaggio; in debug mode shows "resume" and tries once more
};

struct Tabella
{
    const char* nome;
    std::vector<Campo> campi;
    // Fields the structure upgrade appends when missing: they belong to the current structure, not to
    // the table as its creator builds it.
    std::vector<Campo> aggiunti;
    QStringList chiave;      // primary key fields, in order; empty for a table without key
    QString nomeChiave;      // name given to the key constraint ("ID"), empty for none
    bool intervalli = false; // Byte and Integer fields refuse values out of their range
    Fallimento fallimento = Fallimento::Messaggio;
    // Extra statements (indexes) run right after the table, in the same transaction.
    QStringList indici;
};

// Every table of the database, by area.
const std::vector<Tabella>& TabelleOperatore();   // operator, projects, documents, reports, program
const std::vector<Tabella>& TabelleControlli();   // check lists, monitoring, services
const std::vector<Tabella>& TabelleStampa();      // report print, auditor's record, instalments
const std::vector<Tabella>& TabelleRiferimento(); // reference, participants, questionnaires
const std::vector<Tabella>& TabelleLavoro();      // staging, work and older tables

// All the tables above, in that order.
const std::vector<const Tabella*>& TutteLeTabelle();
// The table of that name, compared without regard to case; nullptr when unknown.
const Tabella* TrovaTabella(const QString& nome);
// The field of that name among the table's own and those the upgrade appends, compared without
// regard to case; nullptr when unknown.
const Campo* TrovaCampo(const Tabella& tabella, const QString& nome);

// A name as an SQL identifier, quoted.
QString Identificatore(const QString& nome);
// A name as the engine compares names, for sets of names: ASCII letters in lower case, any other
// character as it is.
QString NomeSenzaMaiuscole(QString nome);
// The declared SQLite type of a field, e.g. "TEXT(6)".
QString SqlTipo(const Campo& campo);
// The CREATE TABLE statement of a table, with its key and checks; with conAggiunti the fields
// that the upgrade appends come last, as in a current database.
QString SqlCreaTabella(const Tabella& tabella, bool conAggiunti = false);
// The definition of one column: name, declared type and its checks.
QString SqlCampo(const Tabella& tabella, const Campo& campo);

} // namespace schema
