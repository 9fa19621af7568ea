#include "platform/ChiaveAnticipata.h"

#include <cstring>
#include <memory>

#include <QFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace platform {

namespace {

QByteArray LeggiSale(const QString& percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.read(LunghezzaSalePagine) : QByteArray();
}

// Block `indice` (from 1) of PBKDF2-HMAC-SHA1: U1 = HMAC(password, salt || indice), Un = HMAC(password,
// Un-1), the block the exclusive or of all. The key's inner and outer pads are hashed once; each round
// copies those states. False when the crypto library fails.
bool BloccoPbkdf2Sha1(const QByteArray& password, const QByteArray& sale, int iterazioni, quint32 indice,
                      unsigned char* blocco)
{
    constexpr int LunghezzaBlocco = 64;
    unsigned char chiave[LunghezzaBlocco] = {};
    unsigned int lunghezza = 0;
    const EVP_MD* sha1 = EVP_sha1();
    if (password.size() > LunghezzaBlocco) {
        if (EVP_Digest(password.constData(), static_cast<size_t>(password.size()), chiave, &lunghezza, sha1,
                       nullptr) != 1) {
            return false;
        }
    } else {
        std::memcpy(chiave, password.constData(), static_cast<size_t>(password.size()));
    }
    unsigned char interno[LunghezzaBlocco];
    unsigned char esterno[LunghezzaBlocco];
    for (int i = 0; i < LunghezzaBlocco; ++i) {
        interno[i] = static_cast<unsigned char>(chiave[i] ^ 0x36);
        esterno[i] = static_cast<unsigned char>(chiave[i] ^ 0x5c);
    }
    OPENSSL_cleanse(chiave, sizeof chiave);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> baseInterna(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> baseEsterna(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> lavoro(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    bool riuscito = baseInterna && baseEsterna && lavoro &&
                    EVP_DigestInit_ex(baseInterna.get(), sha1, nullptr) == 1 &&
                    EVP_DigestUpdate(baseInterna.get(), interno, sizeof interno) == 1 &&
                    EVP_DigestInit_ex(baseEsterna.get(), sha1, nullptr) == 1 &&
                    EVP_DigestUpdate(baseEsterna.get(), esterno, sizeof esterno) == 1;
    OPENSSL_cleanse(interno, sizeof interno);
    OPENSSL_cleanse(esterno, sizeof esterno);
    constexpr int LunghezzaSha1 = 20;
    unsigned char u[LunghezzaSha1];
    const unsigned char numero[4] = {static_cast<unsigned char>(indice >> 24), static_cast<unsigned char>(indice >> 16),
                                     static_cast<unsigned char>(indice >> 8), static_cast<unsigned char>(indice)};
    // One HMAC: the inner hash of the message, then the outer hash of that.
    const auto Hmac = [&](const unsigned char* a, size_t la, const unsigned char* b, size_t lb) {
        return EVP_MD_CTX_copy_ex(lavoro.get(), baseInterna.get()) == 1 &&
               EVP_DigestUpdate(lavoro.get(), a, la) == 1 && (lb == 0 || EVP_DigestUpdate(lavoro.get(), b, lb) == 1) &&
               EVP_DigestFinal_ex(lavoro.get(), u, &lunghezza) == 1 &&
               EVP_MD_CTX_copy_ex(lavoro.get(), baseEsterna.get()) == 1 &&
               EVP_DigestUpdate(lavoro.get(), u, sizeof u) == 1 && EVP_DigestFinal_ex(lavoro.get(), u, &lunghezza) == 1;
    };
    riuscito = riuscito && Hmac(reinterpret_cast<const unsigned char*>(sale.constData()),
                                static_cast<size_t>(sale.size()), numero, sizeof numero);
    if (riuscito) {
        std::memcpy(blocco, u, sizeof u);
        for (int giro = 1; giro < iterazioni && riuscito; ++giro) {
            riuscito = Hmac(u, sizeof u, nullptr, 0);
            for (int i = 0; i < LunghezzaSha1; ++i) {
                blocco[i] ^= u[i];
            }
        }
    }
    OPENSSL_cleanse(u, sizeof u);
    return riuscito;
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
    auto derivaSecondo = std::async(std::launch::async, [&] {
        return BloccoPbkdf2Sha1(password, sale, Iterazioni, 2, secondo);
    });
    const bool riuscitoPrimo = BloccoPbkdf2Sha1(password, sale, Iterazioni, 1, primo);
    const bool riuscitoSecondo = derivaSecondo.get();
    QByteArray chiave;
    if (riuscitoPrimo && riuscitoSecondo) {
        chiave.append(reinterpret_cast<const char*>(primo), LunghezzaSha1);
        chiave.append(reinterpret_cast<const char*>(secondo), Lunghezza - LunghezzaSha1);
    }
    OPENSSL_cleanse(primo, sizeof primo);
    OPENSSL_cleanse(secondo, sizeof secondo);
    return chiave;
}

ChiaveAnticipata::ChiaveAnticipata(const QString& percorso, const QString& chiave)
{
    m_sale = LeggiSale(percorso);
    if (!chiave.isEmpty() && m_sale.size() == LunghezzaSalePagine) {
        m_password = chiave.toUtf8();
        m_inCorso = std::async(std::launch::async, DerivaChiavePagine, m_password, m_sale);
    }
}

ChiaveAnticipata::~ChiaveAnticipata()
{
    Risultato();
    m_chiave.fill('\0');
    m_password.fill('\0');
}

QByteArray ChiaveAnticipata::Risultato()
{
    const std::lock_guard<std::mutex> blocco(m_guardia);
    if (m_inCorso.valid()) {
        m_chiave = m_inCorso.get();
    }
    return m_scartata ? QByteArray() : m_chiave;
}

QByteArray ChiaveAnticipata::ChiaveGrezza(const QString& percorso, const QByteArray& chiave)
{
    if (m_password.isEmpty() || m_password != chiave || LeggiSale(percorso) != m_sale) {
        return {};
    }
    const QByteArray derivata = Risultato();
    if (derivata.isEmpty()) {
        return {};
    }
    {
        const std::lock_guard<std::mutex> blocco(m_guardia);
        ++m_consegne;
    }
    // The engine takes x'<64 hex digits>' as the page key itself, and reads the salt from the file.
    return QByteArrayLiteral("x'") + derivata.toHex() + QByteArrayLiteral("'");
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
