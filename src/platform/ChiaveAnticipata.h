#pragma once

#include <future>
#include <memory>
#include <mutex>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

class QLockFile;
struct sqlite3;

namespace platform {

// The page key the database engine derives from a password and a file's salt (the first 16 bytes
// of an encrypted file): PBKDF2 with HMAC-SHA1, 64,000 rounds, 32 bytes, the engine's defaults for
// every file the program writes.
// With the processor's SHA instructions where it has them, each block on a thread of its own where
// the machine has four cores or more; Affiancato keeps the two blocks side by side on one thread,
// Portabile computes through the library only (the tests compare the three).
enum class CalcoloChiave
{
    Automatico,
    Affiancato,
    Portabile,
};
QByteArray DerivaChiavePagine(const QByteArray& password, const QByteArray& sale,
                              CalcoloChiave calcolo = CalcoloChiave::Automatico);
inline constexpr int LunghezzaSalePagine = 16;
// The salt at the start of a database file; empty when the file cannot be read.
QByteArray LeggiSalePagine(const QString& percorso);
// The form in which the engine takes a page key itself (x'<64 hex digits>'); it reads the salt from
// the file.
QByteArray FormaChiaveGrezza(const QByteArray& chiavePagine);

// The engine's key derivation of one database file, started ahead of its opening on a thread of its
// own: its tens of thousands of hash rounds then run while the program does other work, and the same
// thread then opens the file with the result and reads its schema. An opening given the object
// (Database::Apri) takes that connection, waiting for it if need be, when the file is still that
// file, of that salt, and the password is that password; failing the connection it uses the derived
// key as the engine's raw key; a file of another salt or another password is opened as any other, and so
// is one the result does not open. The connection opened ahead takes no lock of its own: the opening
// that takes it locks the file as every opening does. The derived key stays in memory only and is
// wiped with the object; what is written to disk (compacted copies too) is keyed by the password.
//
// The program's start also takes ahead the database's lock file (BloccoBaseDati), whose writing
// waits for the disk, and, when it holds the lock, makes the quick integrity check on the connection
// it opened: the start's lock and check then take those results (Blocco, Connessione).
class ChiaveAnticipata
{
public:
    enum class Blocco
    {
        No,
        PrendiEVerifica,
    };
    // Nothing starts for a file that cannot be read or an empty password.
    ChiaveAnticipata(const QString& percorso, const QString& chiave, Blocco blocco = Blocco::No);
    ~ChiaveAnticipata();
    ChiaveAnticipata(const ChiaveAnticipata&) = delete;
    ChiaveAnticipata& operator=(const ChiaveAnticipata&) = delete;

    // The lock file of that database taken ahead, handed over once to be held (BloccoBaseDati::Adotta);
    // null when it was not taken or was taken for another file, which is then let go.
    std::unique_ptr<QLockFile> PrendiBlocco(const QString& percorsoDatabase);
    // The connection opened ahead, schema read, for the file at that path (the same file, of the same
    // salt) and that password, handed over once: the caller closes it. Null otherwise, and then
    // closed. With the connection, `verificaRapida` receives the quick check made ahead, when the
    // lock it was made under was handed over before.
    sqlite3* Connessione(const QString& percorso, const QByteArray& chiave,
                         std::optional<QStringList>* verificaRapida = nullptr);
    // The raw-key form ("x'<hex>'") for the file at that path and that password; empty when the
    // result is for another salt or password, or there is none.
    QByteArray ChiaveGrezza(const QString& percorso, const QByteArray& chiave);
    // Forgets the result (it did not open the file it was for).
    void Scarta();
    // How many times the result (a connection or a key) was handed to an opening.
    int ChiaviConsegnate() const;
    // Waits for the work started ahead.
    void Attendi();

private:
    struct Risultati
    {
        QByteArray chiave;
        sqlite3* db = nullptr;
        quint64 dispositivo = 0;
        quint64 nodo = 0;
        std::unique_ptr<QLockFile> blocco;
        QString percorsoBlocco;
        std::optional<QStringList> verificaRapida;
    };
    static Risultati Prepara(const QString& percorso, const QByteArray& password, const QByteArray& sale,
                             Blocco blocco);
    void AttendiBloccato();
    bool StessoFile(const QString& percorso, const QByteArray& chiave) const;
    void ChiudiConnessione();

    mutable std::mutex m_guardia;
    QByteArray m_sale;
    QByteArray m_password;
    std::future<Risultati> m_inCorso;
    Risultati m_risultati;
    bool m_scartata = false;
    bool m_bloccoConsegnato = false;
    int m_consegne = 0;
};

} // namespace platform
