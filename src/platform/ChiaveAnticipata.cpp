#include "platform/ChiaveAnticipata.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>

#include <QFile>
#include <QLockFile>

#include <sqlite3.h>

// The plain SHA-1 calls are marked deprecated in favour of the digest envelope, whose per-call
// allocations this derivation cannot afford.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/BloccoBaseDati.h"
#include "platform/MotoreDatabase.h"

namespace platform {

namespace {

#if defined(__x86_64__)
// One SHA-1 compression with the processor's SHA instructions, of a block given as 16 words in the
// machine's order, on the state's 5 words. The message words are prepared four at a time, each
// group of four rounds while the rounds go on.
__attribute__((target("sha,sse4.1"))) void CompressioneSha1(std::uint32_t stato[5], const std::uint32_t parole[16])
{
    const __m128i abcdIniziale = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(stato)), 0x1B);
    const __m128i eIniziale = _mm_set_epi32(static_cast<int>(stato[4]), 0, 0, 0);
    __m128i messaggio[4];
    for (int i = 0; i < 4; ++i) {
        messaggio[i] = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(parole + 4 * i)), 0x1B);
    }
    __m128i abcd = abcdIniziale;
    __m128i e[2] = {_mm_add_epi32(eIniziale, messaggio[0]), abcd};
    // Group g runs rounds 4g to 4g+3 on the words of messaggio[g % 4], and prepares those of groups
    // g+1 (second step), g+2 (exclusive or) and g+3 (first step).
#pragma GCC unroll 20
    for (int g = 0; g < 20; ++g) {
        __m128i& corrente = e[g % 2];
        if (g > 0) {
            corrente = _mm_sha1nexte_epu32(corrente, messaggio[g % 4]);
        }
        e[(g + 1) % 2] = abcd;
        if (g >= 3 && g <= 18) {
            messaggio[(g + 1) % 4] = _mm_sha1msg2_epu32(messaggio[(g + 1) % 4], messaggio[g % 4]);
        }
        switch (g / 5) {
        case 0:
            abcd = _mm_sha1rnds4_epu32(abcd, corrente, 0);
            break;
        case 1:
            abcd = _mm_sha1rnds4_epu32(abcd, corrente, 1);
            break;
        case 2:
            abcd = _mm_sha1rnds4_epu32(abcd, corrente, 2);
            break;
        default:
            abcd = _mm_sha1rnds4_epu32(abcd, corrente, 3);
            break;
        }
        if (g >= 1 && g <= 16) {
            messaggio[(g + 3) % 4] = _mm_sha1msg1_epu32(messaggio[(g + 3) % 4], messaggio[g % 4]);
        }
        if (g >= 2 && g <= 17) {
            messaggio[(g + 2) % 4] = _mm_xor_si128(messaggio[(g + 2) % 4], messaggio[g % 4]);
        }
    }
    const __m128i eFinale = _mm_sha1nexte_epu32(e[0], eIniziale);
    abcd = _mm_shuffle_epi32(_mm_add_epi32(abcd, abcdIniziale), 0x1B);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(stato), abcd);
    stato[4] = static_cast<std::uint32_t>(_mm_extract_epi32(eFinale, 3));
}

bool IstruzioniSha()
{
    return __builtin_cpu_supports("sha") && __builtin_cpu_supports("sse4.1");
}

// Rounds 2 to n of one or more of the key's blocks with those instructions, the blocks side by side
// (their compressions do not wait for each other, so the processor can run them together): each
// HMAC of the 20-byte U is two compressions of one padded block (64 + 20 bytes hashed in all), from
// the pads' states, all in words. Each block holds U1 on entry and the block's result on return.
template <int Blocchi>
void GiriConIstruzioniSha(const SHA_CTX& baseInterna, const SHA_CTX& baseEsterna, int iterazioni,
                          unsigned char* const (&blocchi)[Blocchi])
{
    const std::uint32_t interno[5] = {baseInterna.h0, baseInterna.h1, baseInterna.h2, baseInterna.h3,
                                      baseInterna.h4};
    const std::uint32_t esterno[5] = {baseEsterna.h0, baseEsterna.h1, baseEsterna.h2, baseEsterna.h3,
                                      baseEsterna.h4};
    std::uint32_t u[Blocchi][5];
    std::uint32_t somma[Blocchi][5];
    std::uint32_t parole[Blocchi][16] = {};
    std::uint32_t stato[Blocchi][5];
    for (int b = 0; b < Blocchi; ++b) {
        for (int i = 0; i < 5; ++i) {
            const unsigned char* byte = blocchi[b] + 4 * i;
            u[b][i] = static_cast<std::uint32_t>(byte[0]) << 24 | static_cast<std::uint32_t>(byte[1]) << 16 |
                      static_cast<std::uint32_t>(byte[2]) << 8 | static_cast<std::uint32_t>(byte[3]);
            somma[b][i] = u[b][i];
        }
        parole[b][5] = 0x80000000u;
        parole[b][15] = (64 + SHA_DIGEST_LENGTH) * 8;
    }
    for (int giro = 1; giro < iterazioni; ++giro) {
        for (int b = 0; b < Blocchi; ++b) {
            std::copy(u[b], u[b] + 5, parole[b]);
            std::copy(interno, interno + 5, stato[b]);
            CompressioneSha1(stato[b], parole[b]);
        }
        for (int b = 0; b < Blocchi; ++b) {
            std::copy(stato[b], stato[b] + 5, parole[b]);
            std::copy(esterno, esterno + 5, u[b]);
            CompressioneSha1(u[b], parole[b]);
            for (int i = 0; i < 5; ++i) {
                somma[b][i] ^= u[b][i];
            }
        }
    }
    for (int b = 0; b < Blocchi; ++b) {
        for (int i = 0; i < 5; ++i) {
            blocchi[b][4 * i] = static_cast<unsigned char>(somma[b][i] >> 24);
            blocchi[b][4 * i + 1] = static_cast<unsigned char>(somma[b][i] >> 16);
            blocchi[b][4 * i + 2] = static_cast<unsigned char>(somma[b][i] >> 8);
            blocchi[b][4 * i + 3] = static_cast<unsigned char>(somma[b][i]);
        }
    }
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(somma, sizeof somma);
    OPENSSL_cleanse(parole, sizeof parole);
    OPENSSL_cleanse(stato, sizeof stato);
}
#endif

// PBKDF2-HMAC-SHA1, block by block: block i (from 1) is U1 ^ U2 ^ ... ^ Un, with U1 = HMAC(password,
// salt || i) and Uk = HMAC(password, Uk-1). The key's inner and outer pads are hashed once, and each
// HMAC copies those states. The plain SHA-1 state is used rather than the digest envelope: a round is
// two hashes of one block each, and the envelope allocates a context on every copy, a cost each of the
// 128,000 hashes of a block would pay.

// The states after the password's inner and outer pads.
void StatiPassword(const QByteArray& password, SHA_CTX& baseInterna, SHA_CTX& baseEsterna)
{
    constexpr int LunghezzaBlocco = 64;
    unsigned char chiave[LunghezzaBlocco] = {};
    if (password.size() > LunghezzaBlocco) {
        SHA1(reinterpret_cast<const unsigned char*>(password.constData()),
             static_cast<size_t>(password.size()), chiave);
    } else {
        std::memcpy(chiave, password.constData(), static_cast<size_t>(password.size()));
    }
    unsigned char interno[LunghezzaBlocco];
    unsigned char esterno[LunghezzaBlocco];
    for (int i = 0; i < LunghezzaBlocco; ++i) {
        interno[i] = static_cast<unsigned char>(chiave[i] ^ 0x36);
        esterno[i] = static_cast<unsigned char>(chiave[i] ^ 0x5c);
    }
    SHA1_Init(&baseInterna);
    SHA1_Update(&baseInterna, interno, sizeof interno);
    SHA1_Init(&baseEsterna);
    SHA1_Update(&baseEsterna, esterno, sizeof esterno);
    OPENSSL_cleanse(chiave, sizeof chiave);
    OPENSSL_cleanse(interno, sizeof interno);
    OPENSSL_cleanse(esterno, sizeof esterno);
}

// One HMAC from the pads' states: the inner hash of the message (two parts), then the outer hash.
void Hmac(const SHA_CTX& baseInterna, const SHA_CTX& baseEsterna, const unsigned char* a, size_t la,
          const unsigned char* b, size_t lb, unsigned char* risultato)
{
    SHA_CTX lavoro = baseInterna;
    SHA1_Update(&lavoro, a, la);
    if (lb > 0) {
        SHA1_Update(&lavoro, b, lb);
    }
    SHA1_Final(risultato, &lavoro);
    lavoro = baseEsterna;
    SHA1_Update(&lavoro, risultato, SHA_DIGEST_LENGTH);
    SHA1_Final(risultato, &lavoro);
    OPENSSL_cleanse(&lavoro, sizeof lavoro);
}

// U1 of block `indice`, the block's start.
void PrimoGiro(const SHA_CTX& baseInterna, const SHA_CTX& baseEsterna, const QByteArray& sale, quint32 indice,
               unsigned char* blocco)
{
    const unsigned char numero[4] = {
        static_cast<unsigned char>(indice >> 24), static_cast<unsigned char>(indice >> 16),
        static_cast<unsigned char>(indice >> 8), static_cast<unsigned char>(indice)};
    Hmac(baseInterna, baseEsterna, reinterpret_cast<const unsigned char*>(sale.constData()),
         static_cast<size_t>(sale.size()), numero, sizeof numero, blocco);
}

// Rounds 2 to n of a block through the library; the block holds U1 on entry.
void GiriConLaLibreria(const SHA_CTX& baseInterna, const SHA_CTX& baseEsterna, int iterazioni,
                       unsigned char* blocco)
{
    unsigned char u[SHA_DIGEST_LENGTH];
    std::memcpy(u, blocco, sizeof u);
    for (int giro = 1; giro < iterazioni; ++giro) {
        Hmac(baseInterna, baseEsterna, u, sizeof u, nullptr, 0, u);
        for (int i = 0; i < SHA_DIGEST_LENGTH; ++i) {
            blocco[i] ^= u[i];
        }
    }
    OPENSSL_cleanse(u, sizeof u);
}

// The opening ahead then reads the file's schema, and the start checks the file: the engine's code
// for those (the parser, the code generator, the b-tree walk and the check) is first run here, on a
// database in memory, beside the key's derivation, so that its first run is not on the path the start
// waits for. Nothing of it is kept.
void PreparaMotore()
{
    sqlite3* prova = nullptr;
    if (sqlite3_open_v2(":memory:", &prova, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        sqlite3_exec(prova,
                     "CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT DEFAULT 'x', c DOUBLE, d DATETIME);"
                     "CREATE INDEX i ON t (b, c);"
                     "CREATE VIEW v AS SELECT t.a, sum(t.c) AS s FROM t LEFT JOIN t AS u ON u.a = t.a "
                     "WHERE t.b IN ('x', 'y') GROUP BY t.a HAVING count(*) > 0 ORDER BY t.a;"
                     "SELECT count(*) FROM sqlite_master; SELECT * FROM v LIMIT 0; PRAGMA quick_check;",
                     nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(prova);
}

// The engine's first page read sets up the cryptography library: its configuration, its algorithm
// tables and the implementations of the page cipher and of the page HMAC (SHA-1), several
// milliseconds that this does ahead, beside the key's derivation. The library keeps them for the
// whole process.
void PreparaCifratura()
{
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG | OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS,
                        nullptr);
    const unsigned char zeri[64] = {};
    if (EVP_CIPHER_CTX* cifrario = EVP_CIPHER_CTX_new()) {
        EVP_CipherInit_ex(cifrario, EVP_get_cipherbyname("aes-256-cbc"), nullptr, zeri, zeri, 0);
        EVP_CIPHER_CTX_free(cifrario);
    }
    if (HMAC_CTX* hmac = HMAC_CTX_new()) {
        HMAC_Init_ex(hmac, zeri, sizeof zeri, EVP_sha1(), nullptr);
        HMAC_CTX_free(hmac);
    }
}

} // namespace

QByteArray LeggiSalePagine(const QString& percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.read(LunghezzaSalePagine) : QByteArray();
}

QByteArray FormaChiaveGrezza(const QByteArray& chiavePagine)
{
    return QByteArrayLiteral("x'") + chiavePagine.toHex() + QByteArrayLiteral("'");
}

// The 32 bytes are two SHA-1 blocks that do not depend on each other: the second is derived on a
// thread of its own while this one derives the first (with the processor's SHA instructions on a
// machine of fewer than four cores, side by side on this thread instead). Either halves the wait.
QByteArray DerivaChiavePagine(const QByteArray& password, const QByteArray& sale, CalcoloChiave calcolo)
{
    constexpr int Iterazioni = 64000;
    constexpr int Lunghezza = 32;
    SHA_CTX baseInterna;
    SHA_CTX baseEsterna;
    StatiPassword(password, baseInterna, baseEsterna);
    unsigned char primo[SHA_DIGEST_LENGTH];
    unsigned char secondo[SHA_DIGEST_LENGTH];
    PrimoGiro(baseInterna, baseEsterna, sale, 1, primo);
    PrimoGiro(baseInterna, baseEsterna, sale, 2, secondo);
    bool fatto = false;
#if defined(__x86_64__)
    if (calcolo != CalcoloChiave::Portabile && IstruzioniSha()) {
        if (calcolo == CalcoloChiave::Automatico && std::thread::hardware_concurrency() >= 4) {
            // Where cores are to spare each block has one: the instructions' latency, not their
            // throughput, bounds one block, so two threads beat the blocks side by side on one.
            auto derivaSecondo = std::async(std::launch::async, [&] {
                unsigned char* const blocco[1] = {secondo};
                GiriConIstruzioniSha(baseInterna, baseEsterna, Iterazioni, blocco);
            });
            unsigned char* const blocco[1] = {primo};
            GiriConIstruzioniSha(baseInterna, baseEsterna, Iterazioni, blocco);
            derivaSecondo.get();
        } else {
            unsigned char* const blocchi[2] = {primo, secondo};
            GiriConIstruzioniSha(baseInterna, baseEsterna, Iterazioni, blocchi);
        }
        fatto = true;
    }
#endif
    if (!fatto) {
        auto derivaSecondo = std::async(std::launch::async, [&] {
            GiriConLaLibreria(baseInterna, baseEsterna, Iterazioni, secondo);
        });
        GiriConLaLibreria(baseInterna, baseEsterna, Iterazioni, primo);
        derivaSecondo.get();
    }
    QByteArray chiave;
    chiave.append(reinterpret_cast<const char*>(primo), SHA_DIGEST_LENGTH);
    chiave.append(reinterpret_cast<const char*>(secondo), Lunghezza - SHA_DIGEST_LENGTH);
    OPENSSL_cleanse(primo, sizeof primo);
    OPENSSL_cleanse(secondo, sizeof secondo);
    OPENSSL_cleanse(&baseInterna, sizeof baseInterna);
    OPENSSL_cleanse(&baseEsterna, sizeof baseEsterna);
    return chiave;
}

ChiaveAnticipata::Risultati ChiaveAnticipata::Prepara(const QString& percorso, const QByteArray& password,
                                                      const QByteArray& sale, Blocco blocco)
{
    Risultati risultati;
    // The first use of the cryptography library and of the engine, and the lock file, flushed to the
    // disk when written: each on a thread of its own, beside the derivation.
    auto preparazione = std::async(std::launch::async, [] {
        PreparaCifratura();
        PreparaMotore();
    });
    std::future<std::unique_ptr<QLockFile>> bloccoInCorso;
    if (blocco == Blocco::PrendiEVerifica) {
        risultati.percorsoBlocco = BloccoBaseDati::PercorsoBlocco(percorso);
        bloccoInCorso = std::async(std::launch::async, &BloccoBaseDati::ProvaAPrendere, percorso);
    }
    risultati.chiave = DerivaChiavePagine(password, sale);
    if (IdentitaFile(percorso, risultati.dispositivo, risultati.nodo)) {
        // The schema read here is the opening's first work on the main thread otherwise.
        QByteArray grezza = FormaChiaveGrezza(risultati.chiave);
        int pagine = 0;
        const int esito = ApriConnessioneMotore(percorso, SQLITE_OPEN_READWRITE, grezza, risultati.db, pagine);
        grezza.fill('\0');
        if (esito != SQLITE_OK || pagine == 0) {
            sqlite3_close_v2(risultati.db);
            risultati.db = nullptr;
        }
    }
    if (bloccoInCorso.valid()) {
        risultati.blocco = bloccoInCorso.get();
    }
    // Checked only under the lock: no other copy of the program can change the file from then on.
    if (risultati.blocco && risultati.db != nullptr) {
        QStringList problemi;
        if (ProblemiIntegritaMotore(risultati.db, true, problemi) == SQLITE_OK) {
            risultati.verificaRapida = std::move(problemi);
        }
    }
    return risultati;
}

ChiaveAnticipata::ChiaveAnticipata(const QString& percorso, const QString& chiave, Blocco blocco)
{
    m_sale = LeggiSalePagine(percorso);
    if (!chiave.isEmpty() && m_sale.size() == LunghezzaSalePagine) {
        m_password = chiave.toUtf8();
        m_inCorso =
            std::async(std::launch::async, &ChiaveAnticipata::Prepara, percorso, m_password, m_sale, blocco);
    }
}

ChiaveAnticipata::~ChiaveAnticipata()
{
    const std::lock_guard<std::mutex> blocco(m_guardia);
    AttendiBloccato();
    ChiudiConnessione();
    m_risultati.chiave.fill('\0');
    m_password.fill('\0');
}

void ChiaveAnticipata::Attendi()
{
    const std::lock_guard<std::mutex> blocco(m_guardia);
    AttendiBloccato();
}

void ChiaveAnticipata::AttendiBloccato()
{
    if (m_inCorso.valid()) {
        m_risultati = m_inCorso.get();
    }
}

void ChiaveAnticipata::ChiudiConnessione()
{
    sqlite3_close_v2(m_risultati.db);
    m_risultati.db = nullptr;
}

bool ChiaveAnticipata::StessoFile(const QString& percorso, const QByteArray& chiave) const
{
    return !m_password.isEmpty() && m_password == chiave && LeggiSalePagine(percorso) == m_sale;
}

std::unique_ptr<QLockFile> ChiaveAnticipata::PrendiBlocco(const QString& percorsoDatabase)
{
    const std::lock_guard<std::mutex> blocco(m_guardia);
    AttendiBloccato();
    if (!m_risultati.blocco) {
        return nullptr;
    }
    if (m_risultati.percorsoBlocco != BloccoBaseDati::PercorsoBlocco(percorsoDatabase)) {
        m_risultati.blocco.reset();
        return nullptr;
    }
    m_bloccoConsegnato = true;
    return std::move(m_risultati.blocco);
}

sqlite3* ChiaveAnticipata::Connessione(const QString& percorso, const QByteArray& chiave,
                                       std::optional<QStringList>* verificaRapida)
{
    // Waited for even when not taken: while it reads the file's schema, an exclusive opening of the
    // same file with another password would find the file busy.
    const std::lock_guard<std::mutex> blocco(m_guardia);
    AttendiBloccato();
    if (!StessoFile(percorso, chiave)) {
        return nullptr;
    }
    quint64 dispositivo = 0;
    quint64 nodo = 0;
    // Taken only by an opening of the same file: one put in its place since is opened as any other.
    if (m_risultati.db == nullptr || m_scartata || !IdentitaFile(percorso, dispositivo, nodo) ||
        dispositivo != m_risultati.dispositivo || nodo != m_risultati.nodo) {
        ChiudiConnessione();
        return nullptr;
    }
    sqlite3* db = m_risultati.db;
    m_risultati.db = nullptr;
    if (verificaRapida != nullptr && m_bloccoConsegnato) {
        *verificaRapida = std::move(m_risultati.verificaRapida);
    }
    m_risultati.verificaRapida.reset();
    ++m_consegne;
    return db;
}

QByteArray ChiaveAnticipata::ChiaveGrezza(const QString& percorso, const QByteArray& chiave)
{
    if (!StessoFile(percorso, chiave)) {
        return {};
    }
    const std::lock_guard<std::mutex> blocco(m_guardia);
    AttendiBloccato();
    if (m_scartata || m_risultati.chiave.isEmpty()) {
        return {};
    }
    ++m_consegne;
    return FormaChiaveGrezza(m_risultati.chiave);
}

void ChiaveAnticipata::Scarta()
{
    const std::lock_guard<std::mutex> blocco(m_guardia);
    m_scartata = true;
}

int ChiaveAnticipata::ChiaviConsegnate() const
{
    const std::lock_guard<std::mutex> blocco(m_guardia);
    return m_consegne;
}

} // namespace platform
