/*
 * Gathers routines used across the program: progressive numbers, single values read by SQL, help
 * pages and messages, the scrambled credential and the data folder. A progressive number starts
 * from the last row of a query, is read leniently as a number, raised by one and padded to its
 * width. Help requests build a path in the program folder, check that the file is there and then
 * show it, with a message for each way this can fail. Scrambling works on windows-1252 codes, with
 * one pair of helpers turning characters into codes and back, so both directions must keep using
 * that pair.
 */
#include "frame/RoutineComuni.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "frame/Formattazione.h"
#include "platform/FineProgramma.h"
#include "platform/TestoAnsi.h"

namespace frame {

namespace {

// Reads a number from the start of a text: blanks are skipped, then an optional sign, digits
// and a decimal point; reading stops at the first other character.
double NumeroIniziale(const QVariant& valore)
{
    // Values that are already numbers skip the text parsing, which would stop at the exponent of a
    // double written as "1e+20".
    switch (valore.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return valore.toDouble();
    default:
        break;
    }
    QString numero;
    bool puntoVisto = false;
    for (const QChar c : valore.toString()) {
        // Blanks are passed over wherever they stand before the stop, not just at the start: "1
        // 234" reads as 1234.
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            continue;
        }
        // A sign counts only before anything else has been kept, so "12-3" stops at the sign and
        // gives 12.
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && numero.isEmpty()) {
            numero += c;
        } else if (c.isDigit() && c.unicode() < 0x80) {
            // isDigit also accepts the digits of other scripts; the limit of 0x80 keeps to "0" to
            // "9".
            numero += c;
        } else if (c == QLatin1Char('.') && !puntoVisto) {
            puntoVisto = true;
            numero += c;
        } else {
            // Leaves the loop with what has been read so far: "12/2024" gives 12.
            break;
        }
    }
    bool ok = false;
    const double risultato = numero.toDouble(&ok);
    // An empty text, a lone sign or a lone point does not convert and counts as 0, which makes the
    // next progressive number 1.
    return ok ? risultato : 0.0;
}

// The codes windows-1252 leaves unassigned; here they stand for the control characters of
// the same number, as the Windows code page conversion does.
bool CodiceNonAssegnato(int codice)
{
    return codice == 0x81 || codice == 0x8D || codice == 0x8F || codice == 0x90 || codice == 0x9D;
}

// Gives a code from 0 to 255 for whatever character comes in, so that the XOR with an 8-bit key
// stays in the same range. Characters that the code page lacks collapse to "?" and cannot be
// recovered afterwards.
int CodiceCifrabile(QChar carattere)
{
    const int codice = platform::TestoAnsi::CodiceAnsi(carattere);
    if (codice >= 0) {
        return codice;
    }
    if (CodiceNonAssegnato(carattere.unicode())) {
        return carattere.unicode();
    }
    return '?';
}

// The way back from CodiceCifrabile. The unassigned codes are tested first because the code page
// has no character for them, yet the XOR can produce them: "(" is 0x28, and with the key 0xA5 it
// becomes 0x8D, kept here as U+008D.
QChar CarattereCifrabile(int codice)
{
    return CodiceNonAssegnato(codice) ? QChar(static_cast<char16_t>(codice))
                                      : platform::TestoAnsi::CarattereAnsi(codice);
}

void PaginaNonAperta(platform::Messaggi& messaggi, const QString& percorso)
{
    messaggi.Mostra(QStringLiteral("Impossibile aprire la pagina della guida ") +
                        QDir::toNativeSeparators(percorso) +
                        QStringLiteral(": verificare che sul computer sia impostato un programma predefinito "
                                       "per aprire le pagine web."),
                    QStringLiteral("Aiuto"), platform::Icona::Esclamazione);
}

QString PercorsoGuida(const platform::Contesto& ctx, const QString& pagina)
{
    return QDir(ctx.CartellaProgramma()).filePath(QStringLiteral("HTML/") + pagina);
}

// The page in the program's help window; without one (a run with no windows), with the desktop's
// handler.
void MostraPagina(platform::Contesto& ctx, const QString& percorso, const QString& ancora)
{
    // The help window is an optional callback of the context. When it is set, its failure is
    // reported and the desktop's handler is not tried.
    if (ctx.MostraPaginaAiuto) {
        if (!ctx.MostraPaginaAiuto(percorso, ancora)) {
            ctx.messaggi.Mostra(QStringLiteral("Impossibile mostrare la pagina della guida ") +
                                    QDir::toNativeSeparators(percorso) + QLatin1Char('.'),
                                QStringLiteral("Aiuto"), platform::Icona::Esclamazione);
        }
        return;
    }
    QUrl indirizzo = QUrl::fromLocalFile(percorso);
    // Without an anchor the address is left with no fragment, and the page opens at its top.
    if (!ancora.isEmpty()) {
        indirizzo.setFragment(ancora);
    }
    if (!ctx.apritoreUrl.Apri(indirizzo)) {
        PaginaNonAperta(ctx.messaggi, percorso);
    }
}

} // namespace

QString CalcolaProgressivo(platform::Database& db, const QString& sql, const QVariantList& parametri,
                           const QString& campo, int lunghezza)
{
    platform::Istruzione query(db, sql);
    query.LegaTutti(parametri);
    const int colonna = query.IndiceColonna(campo);
    QVariant ultimo;
    // Runs through all the rows and keeps the last one, so the ORDER BY of the caller's query
    // decides which number is continued; no maximum is looked for here. With no rows ultimo stays
    // invalid and counts as 0.
    while (query.Avanza()) {
        ultimo = query.Valore(colonna);
    }
    return ProgressivoSuccessivo(ultimo, lunghezza);
}

QString ProgressivoSuccessivo(const QVariant& ultimo, int lunghezza)
{
    const double prossimo = NumeroIniziale(ultimo) + 1.0;

    // The key field holds exactly this many digits: a longer number would not fit it.
    if (lunghezza > 0 && lunghezza <= 15 && prossimo > std::pow(10.0, lunghezza) - 1.0) {
        // For a length of 6 the limit is 10^6 - 1: 999999 is still assigned, 1000000 ends here.
        // The check applies to lengths from 1 to 15, where a double holds whole numbers exactly.
        throw platform::Errore(ErroreProgressivoEsaurito,
                               QStringLiteral("Impossibile assegnare un nuovo numero progressivo: è stato "
                                              "raggiunto il valore massimo %1.")
                                   .arg(QString(lunghezza, QLatin1Char('9'))));
    }
    // Fifteen significant digits write a whole number of up to 15 digits in full; the default
    // precision of 6 would turn 1234567 into an exponent form.
    QString testo = QString::number(prossimo, 'g', 15);
    // After 41 with a length of 6, "42" takes four zeros and becomes "000042". A text already long
    // enough is left as it is.
    if (testo.size() < lunghezza) {
        testo.prepend(QString(lunghezza - testo.size(), QLatin1Char('0')));
    }
    return testo;
}

double LeggiValoreSql(platform::Database& db, const QString& sql, const QVariantList& parametri)
{
    platform::Istruzione query(db, sql);
    query.LegaTutti(parametri);
    // A missing row is an error, unlike a row whose field is NULL, which goes on to the
    // conversion.
    if (!query.Avanza()) {
        throw platform::Errore(platform::Errore::NessunRecordCorrente,
                               QStringLiteral("Nessun record corrente."));
    }
    return ConvertiDouble(query.Valore(0));
}

void SegnalaErroreRecordset(platform::Messaggi& messaggi, const QString& nomeRecordset)
{
    const QString testo = QStringLiteral("Errore nell' apertura del Recordset ") + nomeRecordset +
                          QStringLiteral("Riprovare? (Se no si esce dal progr(Antiloop))");
    // Any answer but No returns to the caller, which has to make the new attempt itself.
    if (messaggi.Mostra(testo, platform::Messaggi::TitoloApplicazione, platform::Icona::Nessuna,
                        platform::Pulsanti::SiNo) == platform::Risposta::No) {
        throw platform::FineProgramma{
            1, QStringLiteral("apertura del Recordset %1 non riuscita").arg(nomeRecordset)};
    }
}

void MostraAiuto(platform::Contesto& ctx, int contestoAiuto)
{
    const QString percorso = PercorsoGuida(ctx, QStringLiteral("index.html"));
    if (!QFileInfo(percorso).isFile()) {
        ctx.messaggi.Mostra(QStringLiteral("File di Aiuto non presente"), QStringLiteral("Aiuto"),
                            platform::Icona::Informazione);
        return;
    }
    // The context number serves as the anchor in the page: context 120 opens index.html at "#120".
    MostraPagina(ctx, percorso, QString::number(contestoAiuto));
}

void MostraPercorsoGuida(platform::Contesto& ctx)
{
    // Names the folder without checking that the guide is there; ApriGuidaPdf does check.
    ctx.messaggi.Mostra(
        QStringLiteral(
            "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova nella cartella ") +
        QDir::toNativeSeparators(ctx.CartellaProgramma()));
}

void ApriGuidaPdf(platform::Contesto& ctx)
{
    const QString percorso = ctx.PercorsoInCartellaProgramma(NomeGuidaPdf);
    // Checked before the desktop is asked, so that a missing file and a missing PDF program get
    // different messages.
    if (!QFileInfo(percorso).isFile()) {
        ctx.messaggi.Mostra(QStringLiteral("Il file della guida, '") + NomeGuidaPdf +
                                QStringLiteral("', non si trova nella cartella ") +
                                QDir::toNativeSeparators(ctx.CartellaProgramma()),
                            QStringLiteral("Aiuto"), platform::Icona::Esclamazione);
        return;
    }
    if (!ctx.apritoreUrl.Apri(QUrl::fromLocalFile(percorso))) {
        ctx.messaggi.Mostra(QStringLiteral("Impossibile aprire la guida ") +
                                QDir::toNativeSeparators(percorso) +
                                QStringLiteral(": verificare che sul computer sia impostato un programma "
                                               "predefinito per aprire i file PDF."),
                            QStringLiteral("Aiuto"), platform::Icona::Esclamazione);
    }
}

void ApriPaginaGuida(platform::Contesto& ctx, const QString& pagina, const QString& ancora)
{
    const QString percorso = PercorsoGuida(ctx, pagina);
    // Checked here because MostraPagina takes the path as given, and its messages would blame the
    // window or the desktop's program.
    if (!QFileInfo(percorso).isFile()) {
        ctx.messaggi.Mostra(QStringLiteral("Impossibile aprire la pagina della guida ") +
                                QDir::toNativeSeparators(percorso) + QStringLiteral(": il file non esiste."),
                            QStringLiteral("Aiuto"), platform::Icona::Esclamazione);
        return;
    }
    MostraPagina(ctx, percorso, ancora);
}

void MostraMessaggioDebug(platform::Contesto& ctx, const QString& testo)
{
    if (ctx.ModalitaDebug()) {
        ctx.messaggi.Mostra(testo,
                            QStringLiteral("Questo messaggio viene visualizzato solo in modalità DEBUG"),
                            platform::Icona::Informazione);
    }
}

QString CifraXor(const QString& testo, std::uint8_t chiave)
{
    QString risultato;
    risultato.reserve(testo.size());
    for (const QChar c : testo) {
        // One character in gives one character out, so the length is kept. With the key 0xA5, "A"
        // (0x41) becomes 0xE4, and 0xE4 with the same key is 0x41 again.
        risultato.append(CarattereCifrabile(CodiceCifrabile(c) ^ chiave));
    }
    return risultato;
}

void ImpostaCartellaDati(platform::Contesto& ctx)
{
    const QString& percorso = ctx.PercorsoDatabase;
    if (percorso.isEmpty()) {
        // Clears the folder along with the path, so that the folder of an earlier database does
        // not linger.
        ctx.CartellaDati = QString();
        return;
    }
    // Both separators are searched and the later one wins, so a path that mixes them is cut at its
    // file name. With neither, both searches give -1.
    const qsizetype separatore =
        std::max(percorso.lastIndexOf(QLatin1Char('\\')), percorso.lastIndexOf(QLatin1Char('/')));
    // The separator itself is left out: "C:\Dati\prova.mdb" gives "C:\Dati".
    ctx.CartellaDati = separatore < 0 ? ctx.CartellaProgramma() : percorso.left(separatore);
}

QString ScramblaCredenziale(const QString& credenziale)
{
    QByteArray codici;
    for (const QChar c : CifraXor(credenziale, ChiaveCredenziale)) {
        // The scrambled text must go through its windows-1252 codes, as toLatin1 would lose some
        // characters: "%" (0x25) becomes 0x80, which is the euro sign, outside Latin-1. Each code
        // fills one byte and so two hexadecimal digits.
        codici.append(static_cast<char>(CodiceCifrabile(c)));
    }
    return QString::fromLatin1(codici.toHex().toUpper());
}

QString DescramblaCredenziale(const QString& memorizzata)
{
    // Checked before decoding because QByteArray::fromHex skips invalid characters silently and
    // would return a wrong credential without an error. An empty text passes and decodes to an
    // empty one.
    const bool esadecimale =
        memorizzata.size() % 2 == 0 && std::all_of(memorizzata.cbegin(), memorizzata.cend(), [](QChar c) {
            // The limit of 0x80 also protects isxdigit, whose behaviour is undefined for values
            // that do not fit an unsigned char.
            return c.unicode() < 0x80 && std::isxdigit(c.unicode());
        });
    if (!esadecimale) {
        throw platform::Errore(
            platform::Errore::TipoNonCorrispondente,
            QStringLiteral("La credenziale dei servizi memorizzata nel file delle impostazioni "
                           "non è valida."));
    }
    QString cifrato;
    for (const char byte : QByteArray::fromHex(memorizzata.toLatin1())) {
        // char may be signed: without the cast a byte such as 0xE4 would arrive as a negative
        // code.
        cifrato.append(CarattereCifrabile(static_cast<unsigned char>(byte)));
    }
    return CifraXor(cifrato, ChiaveCredenziale);
}

} // namespace frame
