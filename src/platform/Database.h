#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "platform/Errore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class ChiaveAnticipata;
class Database;

// One prepared statement with bound parameters ("?", numbered from 1).
// NULL is told from the empty text: a NULL column reads as an invalid QVariant, an empty
// text as an empty QString. Columns declared DATE / DATETIME hold ISO text and read as
// QDate / QDateTime; columns declared BOOLEAN / YESNO read as bool.
class Istruzione
{
public:
    Istruzione(Database& database, const QString& sql);
    ~Istruzione();
    Istruzione(const Istruzione&) = delete;
    Istruzione& operator=(const Istruzione&) = delete;
    Istruzione(Istruzione&& altra) noexcept;
    Istruzione& operator=(Istruzione&& altra) noexcept;

    // Binding. An invalid QVariant binds NULL; QDate / QDateTime bind ISO text;
    // bool binds 0 / 1. The typed overloads avoid the QVariant on hot paths.
    Istruzione& Lega(int indice, const QVariant& valore);
    Istruzione& Lega(int indice, std::int64_t valore);
    // Any other integer (int, qlonglong, bool, unsigned) binds as a 64-bit integer.
    template <std::integral T> Istruzione& Lega(int indice, T valore)
    {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (valore > static_cast<T>(std::numeric_limits<std::int64_t>::max())) {
                throw Errore::Traboccamento();
            }
        }
        return Lega(indice, static_cast<std::int64_t>(valore));
    }
    Istruzione& Lega(int indice, double valore);
    Istruzione& Lega(int indice, const QString& valore);
    Istruzione& LegaNull(int indice);
    Istruzione& LegaTutti(const QVariantList& valori);

    // Steps once: true when a row is ready to be read; false when the statement is done, and
    // then it is already reset, ready to be bound and run again.
    bool Avanza();
    // Runs a statement that returns no rows to its end, then resets it for the next use.
    void Esegui();
    // The same, answering the rows an INSERT, UPDATE or DELETE changed (0 for any other statement).
    int EseguiContando();
    // Resets the statement so that it can run again; bindings stay unless cleared.
    void Reimposta();
    void CancellaLegami();

    int NumeroColonne() const;
    QString NomeColonna(int colonna) const;
    // Case-insensitive, as the engine compares names; throws when the column is missing.
    int IndiceColonna(const QString& nome) const;

    bool EnNullo(int colonna) const;
    QVariant Valore(int colonna) const;
    QString Testo(int colonna) const;       // NULL reads as ""
    std::int64_t Intero(int colonna) const; // NULL reads as 0
    double Reale(int colonna) const;        // NULL reads as 0

    bool EnNullo(const QString& nome) const { return EnNullo(IndiceColonna(nome)); }
    QVariant Valore(const QString& nome) const { return Valore(IndiceColonna(nome)); }
    QString Testo(const QString& nome) const { return Testo(IndiceColonna(nome)); }
    std::int64_t Intero(const QString& nome) const { return Intero(IndiceColonna(nome)); }
    double Reale(const QString& nome) const { return Reale(IndiceColonna(nome)); }

private:
    friend class Database;
    void Controlla(int esito) const;
    sqlite3_stmt* Pronta() const;
    void Colonna(int colonna) const;
    void LegaUtf8(int indice, const char* testo, int byte);

    Database* m_database = nullptr;
    sqlite3_stmt* m_istruzione = nullptr;
    QString m_sql;
    // One UTF-8 buffer per parameter, reused from one run to the next; the engine reads the text
    // in place (no copy) until the parameter is bound again or the statement is finalized.
    std::vector<QByteArray> m_testi;
};

// The one database file of the program: SQLCipher through its C API, opened exclusively with
// its key, so that a second open of the same file (another copy of the program) fails.
// Every failure is a platform::Errore with the engine's number and a description.
class Database
{
public:
    // Error numbers the callers tell apart.
    static constexpr long ErroreInUso = 5;                // another process holds the file
    static constexpr long ErroreNonApribile = 14;         // missing file or folder
    static constexpr long ErroreNonDatabase = 26;         // not a database, or another key
    static constexpr long ErroreUsoImproprio = 21;        // database closed, transaction already ended
    static constexpr long ErroreTransazioneAnnullata = 4; // an inner guard or the engine rolled back
    static constexpr long ErroreFileEsistente = 58;       // Crea or CompattaIn onto an existing file
    static constexpr long ErroreDanneggiato = 11;         // the engine's number for a damaged file
    static constexpr long ErroreSolaLettura = 8;          // a file or folder that cannot be written
    static constexpr long ErroreDiscoPieno = 13;          // the engine's number for a full disk

    // The error of a database held by another copy of the program (ErroreInUso).
    static Errore ErroreBaseDatiInUso();
    // The engine's failure on the file percorso: the common ones (disk full, read-only, permission
    // denied, damaged file, input/output, file in use) as one Italian sentence naming the file and
    // saying what to do, under the engine's number, with the engine's own text as the detail; any
    // other with the engine's text. A generic error whose text is one of those failures' own (what
    // sqlcipher_export reports) counts as that failure, under its number.
    static Errore ErroreMotore(int esito, const QString& percorso, const QString& testoMotore);

    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file exclusively, read-write, with the key (an empty key means a plain,
    // unencrypted file, as SQLCipher's own empty key does). Given a key derived ahead for this file
    // and this key, the opening uses it instead of deriving its own (see ChiaveAnticipata).
    void Apri(const QString& percorso, const QString& chiave, ChiaveAnticipata* anticipata = nullptr);
    // Opens an existing file only to read it, without the exclusive lock: another program's file
    // that must not change (a file held by another connection is still refused as in use).
    void ApriSolaLettura(const QString& percorso, const QString& chiave);
    // Creates a new, empty encrypted file (refused when the file exists) and keeps it open.
    void Crea(const QString& percorso, const QString& chiave);
    void Chiudi();
    // Closes and opens the same file again with the same key. Percorso() keeps the last path
    // after Chiudi for this reason.
    void Riapri();
    bool Aperto() const { return m_db != nullptr; }
    const QString& Percorso() const { return m_percorso; }
    // Whether the connection is open on the file that is at that path now: false for another path
    // or once another file has been renamed over it (a restore, an import), which the open
    // connection would not see.
    bool ApertoSu(const QString& percorso) const;

    // One statement with bound parameters; returns the number of rows changed.
    int Esegui(const QString& sql, const QVariantList& parametri = {});
    // Several statements without parameters (schema scripts).
    void EseguiScript(const QString& sql);
    // First column of the first row; an invalid QVariant when there is no row or it is NULL.
    QVariant ValoreScalare(const QString& sql, const QVariantList& parametri = {});
    std::int64_t UltimoIdInserito() const;

    // Schema questions, names compared without regard to case as the engine does.
    bool EsisteTabella(const QString& nome);
    bool EsisteVista(const QString& nome);
    bool EsisteColonna(const QString& tabella, const QString& colonna);

    // The engine's integrity check: the problems it finds, none for a sound file. The quick check
    // reads every page but skips the comparison of the indexes with their tables; the first one
    // after an opening that took a connection checked ahead (ChiaveAnticipata) gives that result,
    // unless a statement ran in between.
    QStringList ProblemiIntegrita(bool rapida = false);

    // Writes a compacted copy of the whole database, with the same key, into a new file. On a failure
    // neither the new file nor its journal is left behind.
    void CompattaIn(const QString& percorsoNuovo);

    // Removes a database file that no connection holds, and the engine's journal beside it: a journal
    // left at a path would be played back into the next file made there.
    static void RimuoviFile(const QString& percorso);

    // Transactions: only the Transazione guard calls these.
    bool InTransazione() const { return m_profonditaTransazione > 0; }

    sqlite3* Handle() const { return m_db; }

    // Raises the engine's error for a result code, with the connection's description.
    [[noreturn]] void SollevaErrore(int esito, const QString& contesto = QString()) const;

private:
    friend class Transazione;
    friend class Istruzione;
    enum class Modo
    {
        Scrittura,
        Creazione,
        SolaLettura,
    };
    void ApriFile(const QString& percorso, const QByteArray& chiave, Modo modo,
                  ChiaveAnticipata* anticipata = nullptr, bool chiavePagine = true);
    QByteArray ChiavePagineGrezza(const QString& percorso, const QByteArray& chiave);
    void DimenticaChiavePagine();
    void Inizia();
    void Conferma();
    void Annulla();
    sqlite3* Connessione() const;

    sqlite3* m_db = nullptr;
    // Statements still alive: Chiudi finalizes them and leaves them detached, so that a statement
    // outliving its database throws instead of touching a closed connection.
    std::vector<Istruzione*> m_istruzioni;
    QString m_percorso;
    QByteArray m_chiave;
    // The page key last derived, with the password and the salt it was derived from: opening that
    // file again (after a copy, a restore) needs no new derivation.
    QByteArray m_chiavePagine;
    QByteArray m_passwordPagine;
    QByteArray m_salePagine;
    // The quick check made ahead on the connection taken from ChiaveAnticipata; dropped by the first
    // statement run, which could change what it checked.
    std::optional<QStringList> m_verificaRapida;
    // The opened file's identity (device and node), to tell it from a file renamed over it.
    quint64 m_dispositivo = 0;
    quint64 m_nodo = 0;
    int m_profonditaTransazione = 0;
    bool m_soloAnnullamento = false;
    bool m_solaLettura = false;
};

// RAII transaction guard: rolls back in its destructor unless confirmed. A guard opened while
// another is active joins it: only the outermost one commits, and a joined guard that ends
// without confirming makes the outer confirmation fail.
class Transazione
{
public:
    explicit Transazione(Database& database);
    ~Transazione();
    Transazione(const Transazione&) = delete;
    Transazione& operator=(const Transazione&) = delete;

    void Conferma();

private:
    Database& m_database;
    bool m_esterna;
    bool m_conclusa = false;
};

} // namespace platform
