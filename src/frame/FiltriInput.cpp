/*
 * Checks what the user types, first key by key and then as whole texts, and compares two files. A
 * key filter returns the code to put in the field, possibly changed, or 0 to drop the key; some
 * refusals also show a message. The digit filters share FiltraCifre, and most refusals go through
 * Rifiuta. The whole-text functions show nothing themselves: they return a result, or throw
 * platform::Errore when a number cannot be converted or a file cannot be read. No state is kept
 * between calls.
 */
#include "frame/FiltriInput.h"

#include <array>
#include <limits>

#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include "platform/Convenzioni.h"
#include "platform/Errore.h"
#include "platform/TestoAnsi.h"

namespace frame {

namespace {

constexpr int kCancelletto = 35; // "#", the field delimiter of the record files
constexpr int kVirgola = 44;
constexpr int kPunto = 46;

bool Cifra(int codice)
{
    return codice >= '0' && codice <= '9';
}

// The result is the 0 that drops a key, so a filter can warn and refuse in a single return
// statement.
int Rifiuta(platform::Messaggi& messaggi, const QString& testo, const QString& titolo)
{
    messaggi.Beep();
    messaggi.Mostra(testo, titolo, platform::Icona::Informazione, platform::Pulsanti::Ok);
    return 0;
}

int FiltraCifre(platform::Messaggi& messaggi, int codice, const QString& testo, const QString& titolo)
{
    if (Cifra(codice) || codice == TastoBackspace) {
        return codice;
    }
    // Enter is dropped without a beep or message, unlike the other refused keys.
    if (codice == TastoInvio) {
        return 0;
    }
    return Rifiuta(messaggi, testo, titolo);
}

// The upper-case form of a windows-1252 character, kept as it is when the upper-case letter
// lies outside the code page (as "µ" and "ß" do).
int Maiuscola(int codice)
{
    // Codes outside 0 to 255 are not windows-1252 characters and pass through unchanged.
    if (codice < 0 || codice > 255) {
        return codice;
    }
    // The change goes through Unicode because the code page has no fixed distance between cases:
    // "à" goes from 224 to 192, but "ÿ" goes from 255 to 159.
    const QChar maiuscola = platform::TestoAnsi::CarattereAnsi(codice).toUpper();
    const int risultato = platform::TestoAnsi::CodiceAnsi(maiuscola);
    return risultato > 0 ? risultato : codice;
}

} // namespace

// Enter gets a message here, whereas FiltraTastoMaiuscolo drops it silently. Other keys, Backspace
// included, pass unchanged.
int FiltraTastoDescrittivo(platform::Messaggi& messaggi, int codice)
{
    const QString titolo = QStringLiteral("Campo descrittivo");
    if (codice == TastoInvio) {
        return Rifiuta(messaggi, QStringLiteral("<Invio> non ammesso."), titolo);
    }
    if (codice == kCancelletto) {
        return Rifiuta(messaggi, QStringLiteral("Carattere non ammesso."), titolo);
    }
    return codice;
}

int FiltraTastoMaiuscolo(platform::Messaggi& messaggi, int codice)
{
    if (codice == TastoInvio) {
        return 0;
    }
    if (codice == kCancelletto) {
        // This title has a capital D, unlike the descriptive filter's.
        return Rifiuta(messaggi, QStringLiteral("Carattere non ammesso."),
                       QStringLiteral("Campo Descrittivo"));
    }
    return Maiuscola(codice);
}

int FiltraTastoNumerico(platform::Messaggi& messaggi, int codice)
{
    // The comma must be let through before FiltraCifre, which would refuse it. Only the key is
    // examined, not the text already in the field.
    if (codice == kVirgola) {
        return codice;
    }
    return FiltraCifre(messaggi, codice, QStringLiteral("Carattere non numerico"),
                       QStringLiteral("Campo Numerico"));
}

int FiltraTastoImporto(platform::Messaggi& messaggi, int& codice, bool tastierino)
{
    if (codice == kPunto) {
        // A point from the main keyboard is returned as typed. One from the numeric keypad becomes
        // a comma, and since codice is a reference the caller's variable changes from 46 to 44 as
        // well.
        if (!tastierino) {
            return codice;
        }
        codice = kVirgola;
    }
    return FiltraTastoNumerico(messaggi, codice);
}

int FiltraTastoIntero(platform::Messaggi& messaggi, int codice)
{
    return FiltraCifre(messaggi, codice, QStringLiteral("Carattere non ammesso"),
                       QStringLiteral("Campo Numerico Intero"));
}

int SoloNumeri(platform::Messaggi& messaggi, int codice)
{
    return FiltraCifre(messaggi, codice, QStringLiteral("Carattere non numerico o numero minore di 1"),
                       QStringLiteral("Campo Numerico"));
}

int FiltraTastoTestoLungo(platform::Messaggi& messaggi, int codice)
{
    // The message is shown directly rather than through Rifiuta, so there is no beep and the title
    // is the application's.
    if (codice == TastoInvio || codice == kCancelletto) {
        messaggi.Mostra(QStringLiteral("Carattere non ammesso."), platform::Messaggi::TitoloApplicazione,
                        platform::Icona::Informazione);
        return 0;
    }
    return codice;
}

// Returns the message for the first broken rule, or an empty string when all tests pass. The order
// of the tests therefore decides which message the user sees for an address with several mistakes.
QString VerificaIndirizzoEmail(const QString& indirizzo)
{
    if (indirizzo.isEmpty()) {
        return QStringLiteral("E' indispensabile indicare un indirizzo e-mail.");
    }
    if (indirizzo.contains(QLatin1Char(','))) {
        return QStringLiteral("L'indirizzo e-mail non può contenere virgole.");
    }
    // Leading and trailing blanks are blanks too, so one test covers the whole rule.
    if (indirizzo.contains(QLatin1Char(' '))) {
        return QStringLiteral(
            "L'indirizzo e-mail non può contenere spazi all'inizio, alla fine o internamente.");
    }
    if (indirizzo.contains(QLatin1Char('/'))) {
        return QStringLiteral("L'indirizzo e-mail non può contenere il carattere '/'.");
    }
    if (indirizzo.contains(QLatin1String(".."))) {
        return QStringLiteral("L'indirizzo e-mail non può contenere punti consecutivi.");
    }
    const qsizetype chiocciola = indirizzo.indexOf(QLatin1Char('@'));
    if (chiocciola < 0) {
        return QStringLiteral("L'indirizzo e-mail deve contenere il carattere '@'.");
    }
    // Only the first "." after the "@" counts: "x@.a.it" fails although a later "." exists.
    const qsizetype punto = indirizzo.indexOf(QLatin1Char('.'), chiocciola + 1);
    // In "a@.it" the "@" is at 1 and the point at 2, so the domain name between them is empty;
    // "a@b" has no point at all and gives -1.
    if (punto < 0 || punto == chiocciola + 1) {
        return QStringLiteral("L'indirizzo di e-mail deve contenere almeno 1 '.' dopo il carattere '@', e "
                              "non nella forma '@.'");
    }
    if (punto == indirizzo.size() - 1) {
        return QStringLiteral(
            "Dopo l'ultimo '.' deve essere specificato il provider (es. 'it', 'com', ecc.)");
    }
    // "@a.it" gets this far because its point, at 2, is neither next to the "@" nor last.
    if (chiocciola == 0 || indirizzo.startsWith(QLatin1Char('.'))) {
        return QStringLiteral(
            "L'indirizzo e-mail deve iniziare con il proprio user-name (es. 'mario.rossi', 'mrossi', ecc.)");
    }
    if (indirizzo.indexOf(QLatin1Char('@'), chiocciola + 1) >= 0) {
        return QStringLiteral("L'indirizzo e-mail non può contenere più di 1 carattere '@'.");
    }
    return QString();
}

bool ContieneInvio(const QString& testo)
{
    return testo.contains(QChar(TastoInvio));
}

QString EstraiCifre(const QString& testo)
{
    QString cifre;
    for (const QChar c : testo) {
        // Only the ASCII digits 0 to 9 are kept, in their order: "AB-12/3" gives "123".
        if (Cifra(c.unicode())) {
            cifre.append(c);
        }
    }
    return cifre;
}

qint32 ValoreNumerico(const QString& testo)
{
    // Tested before trimming: an empty text counts as 0, but one made only of blanks fails both
    // readings below and raises the conversion error.
    if (testo.isEmpty()) {
        return 0;
    }
    const QString pulito = testo.trimmed();
    static const QRegularExpression intero(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    qlonglong valore = 0;
    if (intero.match(pulito).hasMatch()) {
        valore = pulito.toLongLong(&ok);
        // The pattern has already proved that the text is a whole number, so a failure here can
        // only mean too many digits for 64 bits.
        if (!ok) {
            throw platform::Errore::Traboccamento();
        }
    } else {
        // A whole number written with the program's thousands point ("1.234").
        valore = platform::LocaleProgramma().toLongLong(pulito, &ok);
        if (!ok) {
            throw platform::Errore::Conversione(testo);
        }
    }
    // The reading is done in 64 bits so that the range can be checked before the cast:
    // "3000000000" is read correctly, then refused because it exceeds 2147483647.
    if (valore < std::numeric_limits<qint32>::min() || valore > std::numeric_limits<qint32>::max()) {
        throw platform::Errore::Traboccamento();
    }
    return static_cast<qint32>(valore);
}

bool ConfrontaFile(const QString& percorso1, const QString& percorso2)
{
    auto apri = [](QFile& file) {
        if (!file.exists()) {
            throw platform::Errore(platform::Errore::FileNonTrovato,
                                   QStringLiteral("File non trovato: %1").arg(file.fileName()));
        }
        if (!file.open(QIODevice::ReadOnly)) {
            throw platform::Errore(platform::Errore::ErroreAccessoFile,
                                   QStringLiteral("Impossibile leggere il file %1: %2")
                                       .arg(file.fileName(), file.errorString()));
        }
    };
    QFile file1(percorso1);
    QFile file2(percorso2);
    apri(file1);
    apri(file2);
    // Different sizes settle the answer without reading. Two empty files have equal sizes, skip
    // the loop and compare as equal.
    if (file1.size() != file2.size()) {
        return false;
    }
    constexpr qint64 kBlocco = 64 * 1024;
    while (!file1.atEnd()) {
        const QByteArray blocco1 = file1.read(kBlocco);
        const QByteArray blocco2 = file2.read(kBlocco);
        // Read errors are checked before the blocks are compared; otherwise a failed read would
        // look like a difference and return false.
        for (const QFile* file : {&file1, &file2}) {
            if (file->error() != QFileDevice::NoError) {
                throw platform::Errore(platform::Errore::ErroreAccessoFile,
                                       QStringLiteral("Impossibile leggere il file %1: %2")
                                           .arg(file->fileName(), file->errorString()));
            }
        }
        if (blocco1 != blocco2) {
            return false;
        }
    }
    return true;
}

bool VerificaDataTesto(const QString& testo)
{
    // Each part may have up to four digits and the two separators may differ, as in "1/2-2024".
    // The lengths are checked further down.
    static const QRegularExpression forma(
        QStringLiteral("^\\s*(\\d{1,4})[/.-](\\d{1,4})[/.-](\\d{1,4})\\s*$"));
    const QRegularExpressionMatch parti = forma.match(testo);
    if (!parti.hasMatch()) {
        return false;
    }
    // Day, month and year, in the program's date order whatever the machine's.
    std::array<int, 3> valori{}; // day, month, year
    std::array<int, 3> lunghezze{};
    for (int i = 0; i < 3; ++i) {
        const QString parte = parti.captured(i + 1);
        valori[i] = parte.toInt();
        lunghezze[i] = static_cast<int>(parte.size());
    }
    int anno = valori[2];
    // The length decides, not the value: "31/12/29" is read as 2029 and "31/12/30" as 1930, while
    // "0029" stays 29 and fails the 1900 limit.
    if (lunghezze[2] <= 2) {
        // Two-digit years fall in 1930 to 2029, as the run time read them.
        anno += anno < 30 ? 2000 : 1900;
    } else if (lunghezze[2] == 3) {
        return false;
    }
    // Refuses dates written year first, such as "2024/1/5", whose first part has four digits.
    if (lunghezze[0] > 2 || lunghezze[1] > 2) {
        return false;
    }
    // QDate knows the length of the months and the leap years, so "29/2/2024" is accepted and
    // "29/2/2023" refused.
    return anno >= 1900 && QDate(anno, valori[1], valori[0]).isValid();
}

} // namespace frame
