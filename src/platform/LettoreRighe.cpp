#include "platform/LettoreRighe.h"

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
    QByteArray byte;
    if (!ProssimaRiga(&byte)) {
        return false;
    }
    riga = TestoAnsi::Decodifica(byte);
    return true;
}

bool LettoreRighe::SaltaRiga()
{
    return ProssimaRiga(nullptr);
}

bool LettoreRighe::LeggiRigaCheInizia(QString& riga, QByteArrayView inizio, bool& inizia)
{
    m_riga.resize(0);
    if (!ProssimaRiga(&m_riga)) {
        return false;
    }
    // windows-1252 gives the ASCII characters their own bytes, and a blank no other byte.
    qsizetype primo = 0;
    while (primo < m_riga.size() && m_riga.at(primo) == ' ') {
        ++primo;
    }
    inizia = QByteArrayView(m_riga).sliced(primo).startsWith(inizio);
    if (inizia) {
        riga = TestoAnsi::Decodifica(m_riga);
    }
    return true;
}

bool LettoreRighe::ProssimaRiga(QByteArray* byte)
{
    bool contenuto = false;
    for (;;) {
        if (m_posizione >= m_buffer.size()) {
            if (m_fine) {
                break;
            }
            m_buffer = m_file.read(kBlocco);
            m_posizione = 0;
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
        while (m_posizione < m_buffer.size() && m_buffer.at(m_posizione) != '\r' &&
               m_buffer.at(m_posizione) != '\n') {
            ++m_posizione;
        }
        if (byte != nullptr) {
            byte->append(m_buffer.constData() + inizio, m_posizione - inizio);
        }
        contenuto = contenuto || m_posizione > inizio;
        if (m_posizione < m_buffer.size()) {
            m_saltaLf = m_buffer.at(m_posizione) == '\r';
            ++m_posizione;
            ++m_numeroRiga;
            return true;
        }
    }
    // The last line needs no end, but an empty end of file is no line.
    if (!contenuto) {
        return false;
    }
    ++m_numeroRiga;
    return true;
}

} // namespace platform
