#include "platform/LettoreRighe.h"

#include <algorithm>
#include <cstring>

#include "platform/Errore.h"
#include "platform/TestoAnsi.h"

namespace platform {

namespace {

constexpr qint64 kBlocco = 64 * 1024;

} // namespace

LettoreRighe::LettoreRighe(const QString& percorso) : m_file(percorso)
{
    if (!m_file.exists()) {
        throw Errore(Errore::FileNonTrovato, QStringLiteral("File non trovato: %1").arg(percorso));
    }
    if (!m_file.open(QIODevice::ReadOnly)) {
        throw Errore(
            Errore::ErroreAccessoFile,
            QStringLiteral("Impossibile leggere il file %1: %2").arg(percorso, m_file.errorString()));
    }
}

bool LettoreRighe::LeggiRiga(QString& riga)
{
    QByteArrayView byte;
    if (!ProssimaRiga(byte)) {
        return false;
    }
    TestoAnsi::Decodifica(byte, riga);
    return true;
}

bool LettoreRighe::SaltaRiga()
{
    QByteArrayView byte;
    return ProssimaRiga(byte);
}

bool LettoreRighe::LeggiRigaCheInizia(QString& riga, QByteArrayView inizio, bool& inizia)
{
    QByteArrayView byte;
    if (!ProssimaRiga(byte)) {
        return false;
    }
    // windows-1252 gives the ASCII characters their own bytes, and a blank no other byte.
    qsizetype primo = 0;
    while (primo < byte.size() && byte[primo] == ' ') {
        ++primo;
    }
    inizia = byte.sliced(primo).startsWith(inizio);
    if (inizia) {
        TestoAnsi::Decodifica(byte, riga);
    }
    return true;
}

qsizetype LettoreRighe::FineRiga()
{
    const auto prossimo = [this](qsizetype& posto, char carattere) {
        if (posto < m_posizione) {
            const char* inizio = m_buffer.constData();
            const void* trovato = std::memchr(inizio + m_posizione, carattere,
                                              static_cast<std::size_t>(m_buffer.size() - m_posizione));
            posto = trovato == nullptr ? m_buffer.size() : static_cast<const char*>(trovato) - inizio;
        }
        return posto;
    };
    return std::min(prossimo(m_cr, '\r'), prossimo(m_lf, '\n'));
}

bool LettoreRighe::ProssimaRiga(QByteArrayView& riga)
{
    m_riga.resize(0);
    bool spezzata = false;
    bool contenuto = false;
    for (;;) {
        if (m_posizione >= m_buffer.size()) {
            if (m_fine) {
                break;
            }
            m_buffer = m_file.read(kBlocco);
            m_posizione = 0;
            m_cr = -1;
            m_lf = -1;
            if (m_buffer.isEmpty()) {
                if (m_file.error() != QFileDevice::NoError) {
                    throw Errore(Errore::ErroreAccessoFile,
                                 QStringLiteral("Impossibile leggere il file %1: %2")
                                     .arg(m_file.fileName(), m_file.errorString()));
                }
                m_fine = true;
                break;
            }
        }
        if (m_saltaLf) {
            m_saltaLf = false;
            if (m_buffer.at(m_posizione) == '\n') {
                ++m_posizione;
                continue;
            }
        }
        const qsizetype inizio = m_posizione;
        m_posizione = FineRiga();
        const QByteArrayView pezzo(m_buffer.constData() + inizio, m_posizione - inizio);
        contenuto = contenuto || !pezzo.isEmpty();
        if (m_posizione < m_buffer.size()) {
            if (spezzata) {
                m_riga.append(pezzo);
                riga = m_riga;
            } else {
                riga = pezzo;
            }
            m_saltaLf = m_buffer.at(m_posizione) == '\r';
            ++m_posizione;
            ++m_numeroRiga;
            return true;
        }
        m_riga.append(pezzo);
        spezzata = true;
    }
    // The last line needs no end, but an empty end of file is no line.
    if (!contenuto) {
        return false;
    }
    riga = m_riga;
    ++m_numeroRiga;
    return true;
}

} // namespace platform
