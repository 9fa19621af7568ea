/*
 * Turns text lines whose fields stand between "#" marks into arrays of strings, and single fields
 * into amounts or keys. LettoreBaseDati::Leggi drives the reading: it takes a line from the
 * stream, refuses foreign characters, trims and splits it, then checks the number of fields and
 * their width. Both splitters share Separa and differ in what they do with "null". A width limit
 * applies from the line after it is set. Failures leave as platform::Errore, to which MotivoErrore
 * can add the file and line.
 */
#include "basedata/RigheBaseDati.h"

#include <algorithm>
#include <cmath>

#include <QFileInfo>
#include <QRegularExpression>

#include "frame/Formattazione.h"
#include "platform/Errore.h"
#include "schema/Definizioni.h"

namespace basedata {

namespace {

constexpr int kCampiAzzerati = 50;

// In "#A#,#B#" the scan starts at 1, finds the closing mark at 2 and takes "A"; it jumps to 5,
// finds the mark at 6 and takes "B"; the next jump, to 9, is past the length of 7, so 2 is
// returned. An empty line or a lone "#" gives 0 fields. A value cannot contain "#", as the first
// one met closes the field.
int Separa(const QString& riga, CampiRecord& campi)
{
    // The caller may pass the record of the previous line, and fields are filled by appending: old
    // text left here would end up in front of the new.
    for (int i = 0; i < kCampiAzzerati; ++i) {
        campi[i].truncate(0);
    }
    // Positions are counted in a wide integer: a line of any length splits (a long note or
    // address once failed the whole load when the count passed 32767).
    const qsizetype lunghezza = riga.size();
    // The opening "#" of the first field and every separator are skipped unchecked.
    qsizetype posizione = 1;
    std::size_t campo = 0;
    while (posizione < lunghezza) {
        // Tested before the write, so that a line with too many fields throws instead of writing
        // past the record.
        if (campo >= campi.size()) {
            throw platform::Errore::IndiceNonValido();
        }
        const qsizetype chiusura = riga.indexOf(QLatin1Char('#'), posizione);
        if (chiusura < 0) {
            // A field never closed: the number of the old overflow stays, the text says what is
            // wrong.
            throw platform::Errore(
                platform::Errore::Overflow,
                QStringLiteral("Riga troncata: il campo %1 non è chiuso da \"#\"").arg(campo + 1));
        }
        campi[campo].append(QStringView(riga).mid(posizione, chiusura - posizione));
        // Steps over the closing mark, one separator character and the next opening mark.
        posizione = chiusura + 3;
        ++campo;
    }
    return int(campo);
}

bool TestoAnsiValido(const QString& riga)
{
    // The decoder turns the five unassigned windows-1252 bytes into U+FFFD.
    for (const QChar c : riga) {
        if (c == QChar::ReplacementCharacter || c == QChar::Null) {
            return false;
        }
    }
    return true;
}

// A plain decimal number ("4000.00", "-12", "25."): sign, digits, and a point with digits after it.
bool NumeroSemplice(QStringView testo)
{
    const auto cifra = [&testo](qsizetype i) { return testo.at(i) >= QLatin1Char('0') && testo.at(i) <= QLatin1Char('9'); };
    qsizetype i = 0;
    if (i < testo.size() && (testo.at(i) == QLatin1Char('-') || testo.at(i) == QLatin1Char('+'))) {
        ++i;
    }
    const qsizetype inizio = i;
    while (i < testo.size() && cifra(i)) {
        ++i;
    }
    // An empty text, a lone sign or a leading point (".5") has no digit here; the refusal sends
    // LeggiImporto to its tolerant scan.
    if (i == inizio) {
        return false;
    }
    if (i < testo.size() && testo.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < testo.size() && cifra(i)) {
            ++i;
        }
    }
    // Anything left over, such as the comma of "12,50" or the E of "1E3", makes the answer false.
    return i == testo.size();
}

} // namespace

int SeparaCampiRiga(const QString& riga, CampiRecord& campi)
{
    const int numero = Separa(riga, campi);
    // The fields past those read are empty already.
    for (int i = 0; i < std::min(numero, kCampiAzzerati); ++i) {
        // The match is exact and case-sensitive: "Null" stays as text, and ScriviRiga relies on
        // that to store an SQL NULL.
        if (campi[i] == QLatin1String("null")) {
            campi[i].truncate(0);
        }
    }
    return numero;
}

int SeparaCampiGrezzi(const QString& riga, CampiRecord& campi)
{
    return Separa(riga, campi);
}

double LeggiImporto(const QString& campo)
{
    // The usual field is a plain number, read as it stands.
    if (NumeroSemplice(campo)) {
        bool ok = false;
        const double valore = campo.toDouble(&ok);
        // Digits too many for a double fail here and go on to the scan below, which ends in
        // Traboccamento.
        if (ok && std::isfinite(valore)) {
            return valore;
        }
    }
    QString numero;
    bool cifre = false;
    bool punto = false;
    bool esponente = false;
    // Length of numero just after its "e", the one place besides the start where a sign may stand;
    // -1 equals no length.
    qsizetype inizioEsponente = -1;
    for (const QChar c : campo) {
        // Blanks are dropped inside the number too: "1 234.50" reads as 1234.5.
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r')) {
            continue;
        }
        // isDigit also accepts the digits of other scripts, so the code is limited to ASCII.
        if (c.isDigit() && c.unicode() < 128) {
            numero.append(c);
            if (!esponente) {
                cifre = true;
            }
            continue;
        }
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) &&
            (numero.isEmpty() || numero.size() == inizioEsponente)) {
            numero.append(c);
            continue;
        }
        if (c == QLatin1Char('.') && !punto && !esponente) {
            numero.append(c);
            punto = true;
            continue;
        }
        // D marks an exponent as E does: "1D3" becomes "1e3", that is 1000. With no digit before
        // it, the letter ends the scan.
        if ((c == QLatin1Char('E') || c == QLatin1Char('e') || c == QLatin1Char('D') ||
             c == QLatin1Char('d')) &&
            cifre && !esponente) {
            numero.append(QLatin1Char('e'));
            esponente = true;
            inizioEsponente = numero.size();
            continue;
        }
        break;
    }
    if (!cifre) {
        return 0.0;
    }
    // An exponent without digits ("1E", "1E-") does not count.
    while (!numero.isEmpty() && !numero.back().isDigit() && numero.back() != QLatin1Char('.')) {
        // "1E-" loses the "-", then the "e", and leaves "1"; "12." keeps its point.
        numero.chop(1);
    }
    bool ok = false;
    const double valore = numero.toDouble(&ok);
    // Reached by a well-formed number beyond the range of a double, such as "1E999".
    if (!ok || !std::isfinite(valore)) {
        throw platform::Errore::Traboccamento();
    }
    return valore;
}

qint64 LeggiChiaveNumerica(const QString& campo)
{
    static const QRegularExpression intero(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    bool ok = false;
    qint64 valore = 0;
    if (intero.match(campo).hasMatch()) {
        valore = campo.trimmed().toLongLong(&ok);
    }
    // Still false for text the pattern refuses, such as "12.0", and for digits that do not fit in
    // 64 bits.
    if (!ok) {
        throw platform::Errore(
            platform::Errore::TipoNonCorrispondente,
            QStringLiteral("Tipo non corrispondente: chiave non numerica \"%1\"").arg(campo));
    }
    return valore;
}

int LarghezzaCampiTabella(const QString& tabella)
{
    const schema::Tabella* definizione = schema::TrovaTabella(tabella);
    if (definizione == nullptr) {
        return 0;
    }
    for (const auto* campi : {&definizione->campi, &definizione->aggiunti}) {
        for (const schema::Campo& campo : *campi) {
            // The reader applies a single width to the fields it checks, so one Memo column lifts
            // the limit for the whole table.
            if (campo.tipo == schema::Tipo::Memo) {
                return 0;
            }
        }
    }
    return LarghezzaMassimaTesto;
}

int LarghezzaColonna(const QString& tabella, const QString& colonna)
{
    const schema::Tabella* definizione = schema::TrovaTabella(tabella);
    const schema::Campo* campo = definizione == nullptr ? nullptr : schema::TrovaCampo(*definizione, colonna);
    if (campo == nullptr || campo->tipo != schema::Tipo::Testo) {
        return 0;
    }
    return campo->dimensione > 0 ? campo->dimensione : LarghezzaMassimaTesto;
}

LettoreBaseDati::LettoreBaseDati(const QString& percorso, Divisione divisione, int campiMinimi)
    : m_percorso(percorso), m_divisione(divisione), m_campiMinimi(campiMinimi),
      m_lettore(percorso, LunghezzaMassimaRiga)
{}

void LettoreBaseDati::ImpostaLarghezzaCampi(int larghezza, std::vector<int> tagliati)
{
    // Replaces the earlier limit and list. The positions in tagliati count from 0, while the error
    // messages count fields from 1.
    m_larghezzaCampi = larghezza;
    m_tagliati = std::move(tagliati);
}

bool LettoreBaseDati::Leggi(CampiRecord& campi)
{
    QString riga;
    if (!m_lettore.LeggiRiga(riga)) {
        return false;
    }
    if (!TestoAnsiValido(riga)) {
        throw platform::Errore(
            platform::Errore::TipoNonCorrispondente,
            QStringLiteral("Testo non valido: caratteri estranei alla codifica windows-1252"));
    }
    // Set after the check on the text, so a line refused there leaves Riga() on the previous one.
    m_riga = frame::TogliSpazi(riga);
    const int numero =
        m_divisione == Divisione::Grezzi ? SeparaCampiGrezzi(m_riga, campi) : SeparaCampiRiga(m_riga, campi);
    if (numero < m_campiMinimi) {
        throw platform::Errore(
            platform::Errore::IndiceFuoriIntervallo,
            QStringLiteral("Riga incompleta: campi letti %1, attesi %2").arg(numero).arg(m_campiMinimi));
    }
    if (m_larghezzaCampi > 0) {
        // The limit reaches the first campiMinimi fields: with campiMinimi at 0, nothing is
        // checked whatever the width.
        for (int i = 0; i < std::min<int>(m_campiMinimi, int(campi.size())); ++i) {
            if (std::find(m_tagliati.begin(), m_tagliati.end(), i) != m_tagliati.end()) {
                continue;
            }
            const qsizetype lunghezza = LunghezzaSenzaSpazi(campi[std::size_t(i)]);
            if (lunghezza > m_larghezzaCampi) {
                throw CampoTroppoLungo(QStringLiteral("il campo %1").arg(i + 1), lunghezza, m_larghezzaCampi);
            }
        }
    }
    return true;
}

qsizetype LunghezzaSenzaSpazi(QStringView campo)
{
    return frame::SenzaSpaziEsterni(campo).size();
}

platform::Errore CampoTroppoLungo(const QString& campo, qsizetype caratteri, int massimo)
{
    // The error is returned, not thrown: the caller must throw it.
    return platform::Errore(
        platform::Errore::Overflow,
        QStringLiteral("Campo troppo lungo: %1 ha %2 caratteri, la colonna ne contiene al "
                       "massimo %3")
            .arg(campo)
            .arg(caratteri)
            .arg(massimo));
}

QString MotivoErrore(const QString& caricatore, const platform::Errore& errore,
                     const LettoreBaseDati* lettore)
{
    QString motivo = caricatore + QStringLiteral(" - ") + platform::NumeroEDescrizione(errore);
    if (lettore != nullptr && lettore->NumeroRiga() > 0) {
        motivo += QStringLiteral(" (file %1, riga %2)")
                      .arg(QFileInfo(lettore->Percorso()).fileName())
                      .arg(lettore->NumeroRiga());
    }
    return motivo;
}

qint64 ContaRighe(const QString& percorso)
{
    if (!QFileInfo(percorso).isFile()) {
        return 0;
    }
    platform::LettoreRighe lettore(percorso);
    while (lettore.SaltaRiga()) {
    }
    return lettore.NumeroRiga();
}

bool FileVuoto(const QString& percorso)
{
    // A missing file counts as empty; a caller that must tell the two apart tests for the file
    // first, as AggTabellaDecodifica does.
    if (!QFileInfo(percorso).isFile()) {
        return true;
    }
    platform::LettoreRighe lettore(percorso);
    QString riga;
    return !lettore.LeggiRiga(riga);
}

} // namespace basedata
