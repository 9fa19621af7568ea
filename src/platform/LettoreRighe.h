#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace platform {

// Reads a windows-1252 text file one line at a time, so that large files need no more memory
// than their longest line. A line ends at CR LF, CR or LF; the last line needs no end.
class LettoreRighe
{
public:
    // Throws platform::Errore (53 missing, 75 unreadable). lunghezzaMassima (0: none): a line of more
    // bytes is not kept; it is passed over, counted, and its reading throws platform::Errore 6, so
    // that the next call reads the line after it.
    explicit LettoreRighe(const QString& percorso, qsizetype lunghezzaMassima = 0);

    // The next line, false at the end of the file. Throws platform::Errore on a read failure.
    bool LeggiRiga(QString& riga);
    // The bytes of the next line, undecoded, valid until the next call; false at the end of the file.
    bool LeggiRigaGrezza(QByteArrayView& riga) { return ProssimaRiga(riga, true); }
    // Passes over the next line without decoding or keeping it (counting the lines of a large file),
    // whatever its length.
    bool SaltaRiga();
    // The next line, decoded into riga only when past its leading blanks it starts with the ASCII
    // text given (inizia then true); any other line is passed over undecoded. False at the end of
    // the file.
    bool LeggiRigaCheInizia(QString& riga, QByteArrayView inizio, bool& inizia);
    qint64 NumeroRiga() const { return m_numeroRiga; }

private:
    // The bytes of the next line: a view of the block read, or of m_riga for a line across blocks;
    // valid until the next call. Without conserva the bytes of a line across blocks are not gathered.
    bool ProssimaRiga(QByteArrayView& riga, bool conserva);
    // Where the line from m_posizione ends in the block: its CR or LF, or the block's end.
    qsizetype FineRiga();

    QFile m_file;
    qsizetype m_lunghezzaMassima;
    QByteArray m_buffer;
    // The bytes of a line across blocks, kept between lines for their room.
    QByteArray m_riga;
    qsizetype m_posizione = 0;
    // The next CR and LF of the block (its size for none), each looked for again once passed.
    qsizetype m_cr = -1;
    qsizetype m_lf = -1;
    bool m_fine = false;
    bool m_saltaLf = false;
    qint64 m_numeroRiga = 0;
};

} // namespace platform
