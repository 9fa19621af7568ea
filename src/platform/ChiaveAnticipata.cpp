#include "platform/ChiaveAnticipata.h"

#include <QFile>

#include <openssl/evp.h>

namespace platform {

namespace {

QByteArray LeggiSale(const QString& percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.read(LunghezzaSalePagine) : QByteArray();
}

} // namespace

QByteArray DerivaChiavePagine(const QByteArray& password, const QByteArray& sale)
{
    constexpr int Iterazioni = 64000;
    constexpr int Lunghezza = 32;
    QByteArray chiave(Lunghezza, '\0');
    if (PKCS5_PBKDF2_HMAC_SHA1(password.constData(), static_cast<int>(password.size()),
                               reinterpret_cast<const unsigned char*>(sale.constData()),
                               static_cast<int>(sale.size()), Iterazioni, Lunghezza,
                               reinterpret_cast<unsigned char*>(chiave.data())) != 1) {
        chiave.fill('\0');
        return {};
    }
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
