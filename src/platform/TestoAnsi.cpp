/*
 * Converts text between QString and single-byte windows-1252, and reads, replaces or extends files
 * of such text as lists of lines. Decoding looks each byte up in a 256-entry table built at
 * compile time, while encoding searches the 32 codes from 0x80 to 0x9F for the character. Reading
 * takes in the whole file, decodes it and then splits it. Both writers have Righe encode all the
 * lines into one buffer first; ScriviRighe then replaces the file and AggiungiRighe adds to its
 * end.
 */
#include "platform/TestoAnsi.h"

#include <array>
#include <cerrno>

#include <QFile>

#include "platform/Errore.h"
#include "platform/FileSicuro.h"

namespace platform::TestoAnsi {

namespace {

// Codes 128 to 159 of windows-1252; 0 marks the five codes the code page leaves unassigned.
constexpr std::array<char16_t, 32> kAlti = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The character of every code, for decoding a byte at a time without a test.
constexpr std::array<char16_t, 256> CaratteriDeiCodici()
{
    std::array<char16_t, 256> caratteri{};
    // Below 0x80 and from 0xA0 up a code equals its Unicode value; the second loop then overwrites
    // the 32 codes between.
    for (std::size_t codice = 0; codice < caratteri.size(); ++codice) {
        caratteri[codice] = static_cast<char16_t>(codice);
    }
    for (std::size_t i = 0; i < kAlti.size(); ++i) {
        // Code 0x80 takes kAlti[0], the euro sign U+20AC; 0x81 finds 0 there and becomes U+FFFD.
        caratteri[0x80 + i] = kAlti[i] == 0 ? char16_t{QChar::ReplacementCharacter} : kAlti[i];
    }
    return caratteri;
}
constexpr std::array<char16_t, 256> kCaratteri = CaratteriDeiCodici();

QByteArray LeggiTutto(const QString& percorso)
{
    QFile file(percorso);
    if (!file.exists()) {
        throw Errore(Errore::FileNonTrovato, QStringLiteral("File non trovato: %1").arg(percorso));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw Errore(Errore::ErroreAccessoFile,
                     QStringLiteral("Impossibile leggere il file %1: %2").arg(percorso, file.errorString()));
    }
    return file.readAll();
}

QByteArray Righe(const QStringList& righe)
{
    QByteArray contenuto;
    for (const QString& riga : righe) {
        contenuto += Codifica(riga);
        contenuto += "\r\n";
    }
    return contenuto;
}

} // namespace

// The euro sign U+20AC matches entry 0 and gives 0x80, that is 128. A control character such as
// U+0081 falls through to the search, matches nothing and gives -1.
int CodiceAnsi(QChar carattere)
{
    const char16_t u = carattere.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        return u;
    }
    for (std::size_t i = 0; i < kAlti.size(); ++i) {
        if (kAlti[i] != 0 && kAlti[i] == u) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

QChar CarattereAnsi(int codice)
{
    if (codice < 0 || codice > 0xFF) {
        return QChar(QChar::ReplacementCharacter);
    }
    return QChar(kCaratteri[static_cast<std::size_t>(codice)]);
}

QString Decodifica(const QByteArray& byte)
{
    if (byte.isEmpty()) {
        // The overload below turns no bytes into the null text; fromLatin1 instead keeps an empty
        // array empty and a null one null.
        return QString::fromLatin1(byte);
    }
    QString testo;
    Decodifica(byte, testo);
    return testo;
}

void Decodifica(QByteArrayView byte, QString& testo)
{
    if (byte.isEmpty()) {
        testo.clear();
        return;
    }
    // Each code maps to exactly one UTF-16 unit, so the size is known beforehand and the loop can
    // write without growing the text.
    testo.resize(byte.size());
    char16_t* scrivi = reinterpret_cast<char16_t*>(testo.data());
    // A plain char may be signed: without the cast, bytes from 0x80 up would become negative
    // indexes.
    for (const char c : byte) {
        *scrivi++ = kCaratteri[static_cast<unsigned char>(c)];
    }
}

QByteArray Codifica(const QString& testo)
{
    QByteArray byte;
    byte.reserve(testo.size());
    for (const QChar c : testo) {
        const int codice = CodiceAnsi(c);
        byte.append(codice < 0 ? '?' : static_cast<char>(codice));
    }
    return byte;
}

QStringList LeggiRighe(const QString& percorso)
{
    const QString testo = Decodifica(LeggiTutto(percorso));
    QStringList righe;
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            righe.append(testo.mid(inizio, i - inizio));
            // CR LF counts as one line end: without this skip each LF would add an empty line.
            // "a\r\n\nb" gives "a", "" and "b".
            if (c == QLatin1Char('\r') && i + 1 < testo.size() && testo.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
            inizio = i + 1;
        }
    }
    // Adds a last line that has no line end; a text that ends with one adds nothing here, and an
    // empty file gives no lines.
    if (inizio < testo.size()) {
        righe.append(testo.mid(inizio));
    }
    return righe;
}

void ScriviRighe(const QString& percorso, const QStringList& righe)
{
    FileSicuro::Scrivi(percorso, Righe(righe));
}

void AggiungiRighe(const QString& percorso, const QStringList& righe)
{
    const QString azione = QStringLiteral("scrivere il file");
    QFile file(percorso);
    // A log quotes the records it reports on: a new one is its owner's only from its creation, and
    // one an older version left readable by others is narrowed before anything more is added.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, FileSicuro::SoloProprietario)) {
        // Qt can fail without setting errno, so EIO stands in when it is still 0.
        throw Errore::DaSistema(errno != 0 ? errno : EIO, percorso, azione, file.errorString());
    }
    FileSicuro::RestringiAlProprietario(percorso);
    const QByteArray contenuto = Righe(righe);
    errno = 0;
    // The write may only fill QFile's buffer, so a full disk can show up as late as the flush.
    // Unlike ScriviRighe, a failure here may leave part of the lines in the file.
    if (file.write(contenuto) != contenuto.size() || !file.flush()) {
        throw Errore::DaSistema(errno != 0 ? errno : EIO, percorso, azione, file.errorString());
    }
}

} // namespace platform::TestoAnsi
