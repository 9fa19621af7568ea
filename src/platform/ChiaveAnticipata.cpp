#include "platform/ChiaveAnticipata.h"

#include <cstring>
#include <memory>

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

#include "platform/BloccoBaseDati.h"
#include "platform/MotoreDatabase.h"

namespace platform {

namespace {

QByteArray LeggiSale(const QString& percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.read(LunghezzaSalePagine) : QByteArray();
}

// Block `indice` (from 1) of PBKDF2-HMAC-SHA1: U1 = HMAC(password, salt || indice), Un = HMAC(password,
// Un-1), the block the exclusive or of all. The key's inner and outer pads are hashed once; each round
// copies those states. The plain SHA-1 state is used rather than the digest envelope: a round is two
// hashes of one block each, and the envelope allocates a context on every copy, which made the
// 128,000 hashes of a block four times slower.
void BloccoPbkdf2Sha1(const QByteArray& password, const QByteArray& sale, int iterazioni, quint32 indice,
                      unsigned char* blocco)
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
    SHA_CTX baseInterna;
    SHA_CTX baseEsterna;
    SHA1_Init(&baseInterna);
    SHA1_Update(&baseInterna, interno, sizeof interno);
    SHA1_Init(&baseEsterna);
    SHA1_Update(&baseEsterna, esterno, sizeof esterno);
    OPENSSL_cleanse(chiave, sizeof chiave);
    OPENSSL_cleanse(interno, sizeof interno);
    OPENSSL_cleanse(esterno, sizeof esterno);
    unsigned char u[SHA_DIGEST_LENGTH];
    SHA_CTX lavoro;
    // One HMAC: the inner hash of the message, then the outer hash of that.
    const auto Hmac = [&](const unsigned char* a, size_t la, const unsigned char* b, size_t lb) {
        lavoro = baseInterna;
        SHA1_Update(&lavoro, a, la);
        if (lb > 0) {
            SHA1_Update(&lavoro, b, lb);
        }
        SHA1_Final(u, &lavoro);
        lavoro = baseEsterna;
        SHA1_Update(&lavoro, u, sizeof u);
        SHA1_Final(u, &lavoro);
    };
    const unsigned char numero[4] = {
        static_cast<unsigned char>(indice >> 24), static_cast<unsigned char>(indice >> 16),
        static_cast<unsigned char>(indice >> 8), static_cast<unsigned char>(indice)};
    Hmac(reinterpret_cast<const unsigned char*>(sale.constData()), static_cast<size_t>(sale.size()), numero,
         sizeof numero);
    std::memcpy(blocco, u, sizeof u);
    for (int giro = 1; giro < iterazioni; ++giro) {
        Hmac(u, sizeof u, nullptr, 0);
        for (int i = 0; i < SHA_DIGEST_LENGTH; ++i) {
            blocco[i] ^= u[i];
        }
    }
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(&lavoro, sizeof lavoro);
    OPENSSL_cleanse(&baseInterna, sizeof baseInterna);
    OPENSSL_cleanse(&baseEsterna, sizeof baseEsterna);
}

// The engine takes x'<64 hex digits>' as the page key itself, and reads the salt from the file.
QByteArray FormaGrezza(const QByteArray& chiave)
{
    return QByteArrayLiteral("x'") + chiave.toHex() + QByteArrayLiteral("'");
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

// The 32 bytes are two SHA-1 blocks that do not depend on each other: the second is derived on a
// thread of its own while this one derives the first, which halves the wait.
QByteArray DerivaChiavePagine(const QByteArray& password, const QByteArray& sale)
{
    constexpr int Iterazioni = 64000;
    constexpr int Lunghezza = 32;
    constexpr int LunghezzaSha1 = 20;
    unsigned char primo[LunghezzaSha1];
    unsigned char secondo[LunghezzaSha1];
    auto derivaSecondo =
        std::async(std::launch::async, [&] { BloccoPbkdf2Sha1(password, sale, Iterazioni, 2, secondo); });
    BloccoPbkdf2Sha1(password, sale, Iterazioni, 1, primo);
    derivaSecondo.get();
    QByteArray chiave;
    chiave.append(reinterpret_cast<const char*>(primo), LunghezzaSha1);
    chiave.append(reinterpret_cast<const char*>(secondo), Lunghezza - LunghezzaSha1);
    OPENSSL_cleanse(primo, sizeof primo);
    OPENSSL_cleanse(secondo, sizeof secondo);
    return chiave;
}

ChiaveAnticipata::Risultati ChiaveAnticipata::Prepara(const QString& percorso, const QByteArray& password,
                                                      const QByteArray& sale, Blocco blocco)
{
    Risultati risultati;
    // The lock file is flushed to the disk when written: that wait runs beside the derivation.
    std::future<std::unique_ptr<QLockFile>> bloccoInCorso;
    if (blocco == Blocco::PrendiEVerifica) {
        risultati.percorsoBlocco = BloccoBaseDati::PercorsoBlocco(percorso);
        bloccoInCorso = std::async(std::launch::async, [percorso] {
            PreparaCifratura();
            return BloccoBaseDati::ProvaAPrendere(percorso);
        });
    }
    risultati.chiave = DerivaChiavePagine(password, sale);
    if (IdentitaFile(percorso, risultati.dispositivo, risultati.nodo)) {
        // The schema read here is the opening's first work on the main thread otherwise.
        QByteArray grezza = FormaGrezza(risultati.chiave);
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
    m_sale = LeggiSale(percorso);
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
    return !m_password.isEmpty() && m_password == chiave && LeggiSale(percorso) == m_sale;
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
    if (!StessoFile(percorso, chiave)) {
        return nullptr;
    }
    const std::lock_guard<std::mutex> blocco(m_guardia);
    AttendiBloccato();
    quint64 dispositivo = 0;
    quint64 nodo = 0;
    // Taken only by an opening of the same file: one put in its place since is opened as ever.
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
    return FormaGrezza(m_risultati.chiave);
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
