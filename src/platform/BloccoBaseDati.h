#pragma once

#include <memory>

#include <QString>

class QLockFile;

namespace platform {

// The lock file that this user cannot read; %1 is the file.
inline const QString TestoBloccoIlleggibile = QStringLiteral(
    "Il file di blocco della base dati %1 non può essere letto: non è possibile sapere se la base dati è "
    "già aperta da un'altra copia dell'applicativo. Verificare i permessi del file; se nessuna copia "
    "dell'applicativo è in uso, il file può essere eliminato.");

// One copy of the program per database file: an operating-system lock file beside the database,
// held from the first open to the end of the program, across every close and reopen of the
// database in between (backup, restore, compaction, loads). The lock of a process that no longer
// runs is taken over.
class BloccoBaseDati
{
public:
    BloccoBaseDati();
    ~BloccoBaseDati();
    BloccoBaseDati(const BloccoBaseDati&) = delete;
    BloccoBaseDati& operator=(const BloccoBaseDati&) = delete;

    // Takes the lock of the database file, unless it is already held for that file; a lock held
    // for another file is let go first. Throws platform::Errore Database::ErroreInUso with the
    // message of a database in use when another running copy holds it, Errore::PermessoNegato with
    // TestoBloccoIlleggibile when the lock file is there but this user cannot read it, or the file
    // error when the lock cannot be written beside the database.
    void Prendi(const QString& percorsoDatabase);
    // Holds a lock already taken for that database file (ProvaAPrendere), as Prendi would have
    // taken it; a lock held for another file is let go first.
    void Adotta(const QString& percorsoDatabase, std::unique_ptr<QLockFile> blocco);
    void Rilascia();
    bool Preso() const { return m_blocco != nullptr; }

    // The lock file of a database: its path followed by ".lock".
    static QString PercorsoBlocco(const QString& percorsoDatabase);
    // The lock of that database file taken at once, from any thread, or null when it cannot be
    // taken now: Prendi then tries again and says why.
    static std::unique_ptr<QLockFile> ProvaAPrendere(const QString& percorsoDatabase);

private:
    std::unique_ptr<QLockFile> m_blocco;
    QString m_database;
};

} // namespace platform
