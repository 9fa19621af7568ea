/*
 * Reads a file forward in blocks and cuts them into lines, decoding only the lines a caller wants
 * as text. Every public reading method goes through ProssimaRiga, which hands out a view of the
 * current block or of m_riga. Both are reused, so a view must be used or copied before the next
 * call.
 */
#include "platform/LettoreRighe.h"

#include <algorithm>
#include <cstring>

#include "platform/Convenzioni.h"
#include "platform/Errore.h"
#include "platform/TestoAnsi.h"

namespace platform {

namespace {

constexpr qint64 kBlocco = 64 * 1024;

} // namespace

LettoreRighe::LettoreRighe(const QString& percorso, qsizetype lunghezzaMassima)
    : m_file(percorso), m_lunghezzaMassima(lunghezzaMassima > 0 ? lunghezzaMassima : 0)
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
    if (!ProssimaRiga(byte, true)) {
        return false;
    }
    TestoAnsi::Decodifica(byte, riga);
    return true;
}

bool LettoreRighe::SaltaRiga()
{
    QByteArrayView byte;
    return ProssimaRiga(byte, false);
}

// riga is left as it was when the line doesn't match, and at the end of the file inizia isn't set
// either.
bool LettoreRighe::LeggiRigaCheInizia(QString& riga, QByteArrayView inizio, bool& inizia)
{
    QByteArrayView byte;
    if (!ProssimaRiga(byte, true)) {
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

// Each search result is kept until the position passes it. In a block "ab\ncd\n" the missing CR is
// looked for once and noted as 6, the block's size, instead of being searched to the end again for
// each line.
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

bool LettoreRighe::ProssimaRiga(QByteArrayView& riga, bool conserva)
{
    m_riga.resize(0);
    bool spezzata = false;
    bool contenuto = false;
    // The bytes of the line so far, kept or not.
    qint64 lunghezza = 0;
    const auto fine = [&](QByteArrayView letta) {
        // Counted before the length check, and with the position already past the line, so that
        // after the error the next call goes on with the following line.
        ++m_numeroRiga;
        if (conserva && m_lunghezzaMassima > 0 && lunghezza > m_lunghezzaMassima) {
            m_riga.resize(0);
            m_riga.squeeze();
            throw Errore(Errore::Overflow,
                         QStringLiteral("Riga troppo lunga: supera %1 caratteri")
                             .arg(LocaleProgramma().toString(qlonglong(m_lunghezzaMassima))));
        }
        riga = letta;
        return true;
    };
    for (;;) {
        if (m_posizione >= m_buffer.size()) {
            if (m_fine) {
                break;
            }
            m_buffer = m_file.read(kBlocco);
            m_posizione = 0;
            // The old offsets belong to the block just replaced; -1 makes FineRiga search the new
            // one.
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
        // Remembered in a member because a CR can be the last byte of one block and its LF the
        // first of the next. The LF is dropped only here, when another line is asked for.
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
        lunghezza += pezzo.size();
        // Past the longest line allowed nothing more is gathered: the rest is only passed over.
        const bool raccogli = conserva && (m_lunghezzaMassima == 0 || lunghezza <= m_lunghezzaMassima);
        if (m_posizione < m_buffer.size()) {
            m_saltaLf = m_buffer.at(m_posizione) == '\r';
            ++m_posizione;
            if (spezzata && raccogli) {
                m_riga.append(pezzo);
                return fine(m_riga);
            }
            // A line lying within one block is returned without copying.
            return fine(spezzata ? QByteArrayView(m_riga) : pezzo);
        }
        if (raccogli) {
            m_riga.append(pezzo);
        }
        // A line "abcde" cut after "abc" puts "abc" in m_riga here, and the next turn adds "de"
        // from the new block.
        spezzata = true;
    }
    // The last line needs no end, but an empty end of file is no line.
    if (!contenuto) {
        return false;
    }
    return fine(m_riga);
}

} // namespace platform
