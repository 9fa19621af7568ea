#pragma once

#include <future>
#include <mutex>

#include <QByteArray>
#include <QString>

namespace platform {

// The page key the database engine derives from a password and a file's salt (the first 16 bytes
// of an encrypted file): PBKDF2 with HMAC-SHA1, 64,000 rounds, 32 bytes, the engine's defaults for
// every file the program writes.
QByteArray DerivaChiavePagine(const QByteArray& password, const QByteArray& sale);
inline constexpr int LunghezzaSalePagine = 16;

// The engine's key derivation of one database file, started ahead of its opening on a thread of its
// own: its tens of thousands of hash rounds then run while the program does other work. An opening
// given the object (Database::Apri) uses the result, waiting for it if need be, as the engine's raw
// key when the file has that salt and the password is that password; a file of another salt or
// another password is opened as ever, and so is one the result does not open. The derived key stays
// in memory only and is wiped with the object; what is written to disk (compacted copies too) is
// keyed by the password as before.
class ChiaveAnticipata
{
public:
    // Nothing starts for a file that cannot be read or an empty password.
    ChiaveAnticipata(const QString& percorso, const QString& chiave);
    ~ChiaveAnticipata();
    ChiaveAnticipata(const ChiaveAnticipata&) = delete;
    ChiaveAnticipata& operator=(const ChiaveAnticipata&) = delete;

    // The raw-key form ("x'<hex>'") for the file at that path and that password; empty when the
    // result is for another salt or password, or there is none.
    QByteArray ChiaveGrezza(const QString& percorso, const QByteArray& chiave);
    // Forgets the result (it did not open the file it was for).
    void Scarta();
    // How many times the result was handed to an opening.
    int ChiaviConsegnate() const;

private:
    QByteArray Risultato();

    mutable std::mutex m_guardia;
    QByteArray m_sale;
    QByteArray m_password;
    std::future<QByteArray> m_inCorso;
    QByteArray m_chiave;
    bool m_scartata = false;
    int m_consegne = 0;
};

} // namespace platform
