/*
 * Converts field values held in QVariant into display, SQL and file texts and back, and offers
 * small text helpers. Number texts are read by LeggiItaliano; LeggiDigitato checks the grouping
 * points first and then hands over to it. ValoreNumerico turns a supported value into a double and
 * is the step behind real-number texts, ConvertiDouble and the range-checked integers. Date texts
 * go through LeggiData, serial numbers through SerialeData and DataDaSeriale. The shared state is
 * limited to constant patterns, tables and the origin date, and a value that cannot be converted
 * leaves as platform::Errore.
 */
#include "frame/Formattazione.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include "platform/Convenzioni.h"
#include "platform/Errore.h"
#include "platform/TestoAnsi.h"

namespace frame {

namespace {

using platform::Errore;

// Keeps the two failures of a reading apart, because ValoreNumerico throws a different error for
// each.
enum class Esito
{
    Numero,
    NonNumero,
    Traboccamento
};

bool EnNullo(const QVariant& valore)
{
    // In Qt 6 isNull() does not ask the contained value, so a variant holding an invalid date
    // needs the checks below. A variant holding an empty text is not null here; EnTestoVuoto
    // covers that case.
    if (valore.isNull()) {
        return true;
    }
    switch (valore.typeId()) {
    case QMetaType::QDate:
        return !valore.toDate().isValid();
    case QMetaType::QDateTime:
        return !valore.toDateTime().isValid();
    default:
        return false;
    }
}

bool EnTesto(const QVariant& valore)
{
    return valore.typeId() == QMetaType::QString;
}

bool EnTestoVuoto(const QVariant& valore)
{
    return EnTesto(valore) && valore.toString().isEmpty();
}

bool EnData(const QVariant& valore)
{
    return valore.typeId() == QMetaType::QDate || valore.typeId() == QMetaType::QDateTime;
}

bool EnIntero(const QVariant& valore)
{
    switch (valore.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool EnReale(const QVariant& valore)
{
    return valore.typeId() == QMetaType::Double || valore.typeId() == QMetaType::Float;
}

Esito LeggiItaliano(const QString& testo, double& risultato)
{
    // The second group takes points at any position, so "12.50" reads as 1250 here; LeggiDigitato
    // is the stricter entry.
    static const QRegularExpression forma(
        QStringLiteral(R"(^\s*([+-]?)\s*([0-9.]*)(?:,([0-9]*))?(?:[eE]([+-]?[0-9]+))?\s*$)"));
    const QRegularExpressionMatch gruppi = forma.match(testo);
    if (!gruppi.hasMatch()) {
        return Esito::NonNumero;
    }
    QString interi = gruppi.captured(2);
    interi.remove(QLatin1Char('.'));
    const QString decimali = gruppi.captured(3);
    // The pattern lets every part be empty, so "", "-", "." and "," get this far and are refused
    // here. One side is enough: ",5" becomes "0.5" and "5," becomes "5".
    if (interi.isEmpty() && decimali.isEmpty()) {
        return Esito::NonNumero;
    }
    QString invariante = gruppi.captured(1) + (interi.isEmpty() ? QStringLiteral("0") : interi);
    if (!decimali.isEmpty()) {
        invariante += QLatin1Char('.') + decimali;
    }
    if (gruppi.hasCaptured(4)) {
        invariante += QLatin1Char('e') + gruppi.captured(4);
    }
    // The text is well formed by now, so a refusal can only mean a value out of range.
    bool ok = false;
    const double valore = invariante.toDouble(&ok);
    if (!ok || !std::isfinite(valore)) {
        return Esito::Traboccamento;
    }
    // Replaces a negative zero, as read from "-0", with a plain zero.
    risultato = valore == 0.0 ? 0.0 : valore;
    return Esito::Numero;
}

// A typed or shown amount: the Italian writing, where a point may only stand between groups of
// three digits before the comma ("1.234,56"), so that "12.50" is refused rather than read as 1250.
Esito LeggiDigitato(const QString& testo, double& risultato)
{
    // Applied only when the text holds a point. "1.234" passes, "1234.567" does not, since the
    // first group has at most three digits. What follows the comma is left to LeggiItaliano, which
    // refuses "1.234,5.6".
    static const QRegularExpression raggruppato(
        QStringLiteral(R"(^\s*[+-]?\s*[0-9]{1,3}(?:\.[0-9]{3})+(?:[,eE].*)?$)"));
    if (testo.contains(QLatin1Char('.')) && !raggruppato.match(testo).hasMatch()) {
        return Esito::NonNumero;
    }
    return LeggiItaliano(testo, risultato);
}

using Lettore = Esito (*)(const QString&, double&);

// Serial 0 falls on this day, so 1 is 31/12/1899.
const QDate& OrigineSeriale()
{
    static const QDate origine(1899, 12, 30);
    return origine;
}

// The run time's serial number of a date: whole days since 30/12/1899, the time of day as
// fraction; before that origin the fraction still counts forward from the (negative) day.
double SerialeData(const QVariant& valore)
{
    // A default QTime is invalid, which is how a plain QDate ends up with a fraction of 0 below.
    QDate data;
    QTime ora;
    if (valore.typeId() == QMetaType::QDateTime) {
        const QDateTime momento = valore.toDateTime();
        data = momento.date();
        ora = momento.time();
    } else {
        data = valore.toDate();
    }
    const double giorni = static_cast<double>(OrigineSeriale().daysTo(data));
    const double frazione = ora.isValid() ? ora.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    // For 29/12/1899 at 06:00 the day is -1 and the fraction 0.25, giving -1.25 and not -0.75.
    // DataDaSeriale relies on the same rule.
    return giorni >= 0 ? giorni + frazione : giorni - frazione;
}

// The inverse of SerialeData. It gives a QDate for a whole number and a QDateTime otherwise, and
// throws the overflow error outside the range.
QVariant DataDaSeriale(double seriale)
{
    // The run time's dates ran from 1/1/100 to 31/12/9999.
    if (!std::isfinite(seriale) || seriale < -657434.0 || seriale >= 2958466.0) {
        throw Errore::Traboccamento();
    }
    // Truncation toward zero with the absolute fraction undoes the sign rule of SerialeData: -1.25
    // splits into day -1 and 0.25, which is 21600000 ms, so 29/12/1899 06:00.
    const double giorni = std::trunc(seriale);
    const qint64 millesimi = std::llround(std::fabs(seriale - giorni) * 86400000.0);
    const QDate data = OrigineSeriale().addDays(static_cast<qint64>(giorni));
    if (millesimi == 0) {
        return data;
    }
    // A fraction just below 1 can round up to a full day, which QTime cannot hold, so it becomes
    // midnight of the next day.
    if (millesimi >= 86400000) {
        return QDateTime(data.addDays(1), QTime(0, 0));
    }
    return QDateTime(data, QTime::fromMSecsSinceStartOfDay(static_cast<int>(millesimi)));
}

// The reader passed in decides which writing of a text is accepted. NULL is not handled here and
// ends in the last throw, and an empty text is a conversion error, so callers that want 0 or an
// empty text for them test first.
double ValoreNumerico(const QVariant& valore, Lettore lettore)
{
    if (EnNonImpostato(valore)) {
        return 0.0;
    }
    if (valore.typeId() == QMetaType::Bool) {
        return valore.toBool() ? -1.0 : 0.0;
    }
    if (EnIntero(valore) || EnReale(valore)) {
        return valore.toDouble();
    }
    if (EnData(valore)) {
        return SerialeData(valore);
    }
    if (EnTesto(valore)) {
        const QString testo = valore.toString();
        double risultato = 0.0;
        switch (lettore(testo, risultato)) {
        case Esito::Numero:
            return risultato;
        case Esito::Traboccamento:
            throw Errore::Traboccamento();
        case Esito::NonNumero:
            break;
        }
        throw Errore::Conversione(testo);
    }
    throw Errore::Conversione(valore.toString());
}

// Writes a real with at most the given significant digits, which hides binary noise: with 15
// digits 0.1 + 0.2 gives "0.3".
QString TestoReale(double valore, int cifre)
{
    if (!std::isfinite(valore)) {
        throw Errore::Traboccamento();
    }
    // Catches negative zero too, so no sign is ever written before a zero.
    if (valore == 0.0) {
        return QStringLiteral("0");
    }
    // Shortest form within the significant digits; the exponent only beyond them, as "1E+15".
    QString testo = QString::number(valore, 'g', cifre);
    testo.replace(QLatin1Char('e'), QLatin1Char('E'));
    return testo;
}

// Round half to even, as the run time's integer conversions did (12.5 gives 12).
double ArrotondaPari(double valore)
{
    // 12.5 gives 13, exactly 0.5 above and odd, so 12; 13.5 gives 14, which is even and stays.
    // Negative values work alike: -3.5 gives -3, then -4.
    double arrotondato = std::floor(valore + 0.5);
    if (arrotondato - valore == 0.5 && std::fmod(arrotondato, 2.0) != 0.0) {
        arrotondato -= 1.0;
    }
    return arrotondato;
}

// Range check for the integer type codes. The bounds are inclusive and apply to the rounded value:
// with a maximum of 32767, 32767.4 passes as 32767, while 32767.5 rounds to 32768 and overflows.
QVariant InteroNelIntervallo(const QVariant& valore, double minimo, double massimo)
{
    const double arrotondato = ArrotondaPari(ValoreNumerico(valore, LeggiItaliano));
    // Written as a negated "inside" test so that a NaN, for which both comparisons are false, is
    // refused too.
    if (!(arrotondato >= minimo && arrotondato <= massimo)) {
        throw Errore::Traboccamento();
    }
    return static_cast<int>(arrotondato);
}

// A date, a date text or a serial number as a date; the time is kept.
QVariant DataDi(const QVariant& valore)
{
    if (EnData(valore)) {
        return valore;
    }
    if (EnTesto(valore)) {
        // A text must be written as a date: "43101" is a conversion error, while the number 43101
        // is taken below as a serial.
        QVariant data = LeggiData(valore.toString());
        if (!data.isValid()) {
            throw Errore::Conversione(valore.toString());
        }
        return data;
    }
    if (EnIntero(valore) || EnReale(valore)) {
        return DataDaSeriale(valore.toDouble());
    }
    throw Errore::Conversione(valore.toString());
}

// Drops any time of day; TestoValore is the one that shows it.
QString TestoData(const QVariant& data)
{
    const QDate giorno = data.typeId() == QMetaType::QDateTime ? data.toDateTime().date() : data.toDate();
    return giorno.toString(platform::FormatoData);
}

// The value as text (the run time's CStr): numbers in the program's writing, booleans as words,
// dates as "dd/mm/yyyy" followed by the time when there is one.
QString TestoValore(const QVariant& valore)
{
    if (EnNullo(valore) || EnNonImpostato(valore)) {
        return QString();
    }
    if (EnTesto(valore)) {
        return valore.toString();
    }
    if (valore.typeId() == QMetaType::Bool) {
        return valore.toBool() ? QStringLiteral("Vero") : QStringLiteral("Falso");
    }
    if (valore.typeId() == QMetaType::QDateTime) {
        const QDateTime momento = valore.toDateTime();
        // Midnight counts as "no time", so a pure date that arrives as a QDateTime shows no
        // "00:00:00".
        if (momento.time() == QTime(0, 0)) {
            return momento.date().toString(platform::FormatoData);
        }
        return momento.toString(platform::FormatoData + QStringLiteral(" HH:mm:ss"));
    }
    if (valore.typeId() == QMetaType::QDate) {
        return valore.toDate().toString(platform::FormatoData);
    }
    if (EnIntero(valore) || EnReale(valore)) {
        return TestoNumeroMacchina(valore);
    }
    return valore.toString();
}

// Changes the first occurrence only, and leaves it alone when it is the last character: "12,5"
// becomes "12.5" but "12," stays "12,".
QString SostituisciPrimo(const QString& testo, QChar da, QChar a)
{
    const qsizetype posizione = testo.indexOf(da);
    if (posizione < 0 || posizione >= testo.size() - 1) {
        return testo;
    }
    QString risultato = testo;
    risultato[posizione] = a;
    return risultato;
}

// The plain 7-bit form of one windows-1252 code; an empty text drops the character.
QString CarattereSemplice(int codice)
{
    // Must come before the range test below, which includes 35 and would keep the "#".
    if (codice == 35) {
        return QStringLiteral("sharp");
    }
    // Line feed and carriage return are the only control codes kept; a tab, for one, is dropped.
    if ((codice >= 32 && codice <= 126) || codice == 10 || codice == 13) {
        return QString(QChar(static_cast<char16_t>(codice)));
    }
    const auto tra = [codice](int da, int a) { return codice >= da && codice <= a; };
    const char* lettera = nullptr;
    if (codice == 128) {
        return QStringLiteral("euro");
    } else if (codice == 138) {
        lettera = "S";
    } else if (codice == 154) {
        lettera = "s";
    } else if (codice == 142) {
        lettera = "Z";
    } else if (codice == 158) {
        lettera = "z";
    } else if (tra(192, 197)) {
        lettera = "A";
    } else if (tra(224, 229)) {
        lettera = "a";
    } else if (codice == 199) {
        lettera = "C";
    } else if (codice == 231) {
        lettera = "c";
    } else if (codice == 198 || tra(200, 203)) {
        lettera = "E";
    } else if (codice == 230 || tra(232, 235)) {
        lettera = "e";
    } else if (tra(236, 239)) {
        lettera = "i";
    } else if (tra(210, 214) || codice == 216) {
        lettera = "O";
    } else if (codice == 240 || tra(242, 246) || codice == 248) {
        lettera = "o";
    } else if (tra(217, 220)) {
        lettera = "U";
    } else if (tra(249, 252) || codice == 181) {
        lettera = "u";
    } else if (codice == 159 || codice == 221) {
        lettera = "Y";
    } else if (codice == 253 || codice == 255) {
        lettera = "y";
    } else if (codice == 208) {
        lettera = "D";
    } else if (codice == 209) {
        lettera = "N";
    } else if (codice == 241) {
        lettera = "n";
    } else if (codice == 223) {
        lettera = "b";
    } else if (codice == 254) {
        lettera = "p";
    }
    return lettera ? QString::fromLatin1(lettera) : QString();
}

} // namespace

// The view points into the caller's characters, so it must not outlive them. A text of blanks
// alone gives an empty view, because the second loop stops at inizio.
QStringView SenzaSpaziEsterni(QStringView testo)
{
    qsizetype inizio = 0;
    qsizetype fine = testo.size();
    while (inizio < fine && testo.at(inizio) == QLatin1Char(' ')) {
        ++inizio;
    }
    while (fine > inizio && testo.at(fine - 1) == QLatin1Char(' ')) {
        --fine;
    }
    return testo.sliced(inizio, fine - inizio);
}

QString TogliSpazi(const QString& testo)
{
    return SenzaSpaziEsterni(testo).toString();
}

// Looks at the type alone, since NonImpostato carries no data. EnNullo is false for such a value,
// so code that must treat both alike tests both.
bool EnNonImpostato(const QVariant& valore)
{
    return valore.metaType() == QMetaType::fromType<NonImpostato>();
}

// Never throws: a text that is not a number and one out of range both give 0 with *ok false.
// Without ok the caller cannot tell them from a real zero.
double LeggiNumeroDigitato(const QString& testo, bool* ok)
{
    double risultato = 0.0;
    const bool letto = LeggiDigitato(testo, risultato) == Esito::Numero;
    if (ok) {
        *ok = letto;
    }
    return letto ? risultato : 0.0;
}

// Points are simply removed, wherever they stand, so "12.50" gives 1250 here and fails in
// LeggiNumeroDigitato.
double LeggiNumeroItaliano(const QString& testo, bool* ok)
{
    double risultato = 0.0;
    const bool letto = LeggiItaliano(testo, risultato) == Esito::Numero;
    if (ok) {
        *ok = letto;
    }
    return letto ? risultato : 0.0;
}

QVariant LeggiData(const QString& testo)
{
    // The files' own form, "dd/mm/yyyy", read without the patterns below (they give the same date).
    if (testo.size() == 10 && testo.at(2) == QLatin1Char('/') && testo.at(5) == QLatin1Char('/')) {
        int cifre[8];
        int n = 0;
        // These are the digit positions of "dd/mm/yyyy", skipping the slashes at 2 and 5.
        for (const qsizetype i : {0, 1, 3, 4, 6, 7, 8, 9}) {
            const QChar c = testo.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                // Marks a non-digit and falls through to the patterns: " 1/02/2018" also has ten
                // characters and slashes at 2 and 5, and is read after trimming.
                n = -1;
                break;
            }
            cifre[n++] = c.unicode() - '0';
        }
        // With eight digits the answer is final: "31/02/2018" gives an invalid QVariant at once,
        // without trying the patterns.
        if (n == 8) {
            const int anno = cifre[4] * 1000 + cifre[5] * 100 + cifre[6] * 10 + cifre[7];
            const QDate data(anno, cifre[2] * 10 + cifre[3], cifre[0] * 10 + cifre[1]);
            return data.isValid() && anno >= 100 ? QVariant(data) : QVariant();
        }
    }
    // The \2 demands the same separator twice, so "1/2-2018" is refused. In both patterns groups
    // 5, 6 and 7 are hour, minute and second, which lets the code after the branch serve either
    // one.
    static const QRegularExpression giornoPrima(QStringLiteral(
        R"(^(\d{1,2})([/.-])(\d{1,2})\2(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    static const QRegularExpression annoPrima(QStringLiteral(
        R"(^(\d{4})([/.-])(\d{1,2})\2(\d{1,2})(?:(?:\s+|T)(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));

    const QString pulito = testo.trimmed();
    int giorno = 0;
    int mese = 0;
    int anno = 0;
    QRegularExpressionMatch gruppi = giornoPrima.match(pulito);
    if (gruppi.hasMatch()) {
        giorno = gruppi.captured(1).toInt();
        mese = gruppi.captured(3).toInt();
        anno = gruppi.captured(4).toInt();
        // The length is tested, not the value: "18" becomes 2018 and "30" becomes 1930, while
        // "0018" stays year 18 and is refused below.
        if (gruppi.capturedLength(4) == 2) {
            // Two-digit years fall in 1930 to 2029, as the regional settings read them.
            anno += anno < 30 ? 2000 : 1900;
        }
    } else {
        gruppi = annoPrima.match(pulito);
        if (!gruppi.hasMatch()) {
            return QVariant();
        }
        anno = gruppi.captured(1).toInt();
        mese = gruppi.captured(3).toInt();
        giorno = gruppi.captured(4).toInt();
    }
    const QDate data(anno, mese, giorno);
    if (!data.isValid() || anno < 100) {
        return QVariant();
    }
    if (!gruppi.hasCaptured(5)) {
        return data;
    }
    const QTime ora(gruppi.captured(5).toInt(), gruppi.captured(6).toInt(),
                    gruppi.hasCaptured(7) ? gruppi.captured(7).toInt() : 0);
    // A bad time spoils the whole text: "01/02/2018 25:00" is not a date, rather than a date
    // without time.
    if (!ora.isValid()) {
        return QVariant();
    }
    return QDateTime(data, ora);
}

QString TestoNumeroInvariante(const QVariant& valore)
{
    if (EnNullo(valore)) {
        return QString();
    }
    // Unsigned 64-bit values are written apart, because toLongLong() below cannot hold their upper
    // half.
    switch (valore.typeId()) {
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return QString::number(valore.toULongLong());
    case QMetaType::Float:
        // A single held about seven significant digits.
        return TestoReale(valore.toDouble(), 7);
    default:
        break;
    }
    // Integers bypass double, so those with more than 15 digits keep them all.
    if (EnIntero(valore)) {
        return QString::number(valore.toLongLong());
    }
    // A text is read and written again, so "1.234,50" gives "1234.5"; a text that is no number
    // throws the conversion error.
    return TestoReale(ValoreNumerico(valore, LeggiItaliano), 15);
}

QString TestoNumeroMacchina(const QVariant& valore)
{
    QString testo = TestoNumeroInvariante(valore);
    // The invariant text has no grouping and at most one point, so this replace can touch only the
    // decimal separator.
    testo.replace(QLatin1Char('.'), platform::LocaleProgramma().decimalPoint());
    return testo;
}

QString FormattaCampo(const QVariant& valore, const QString& tipo)
{
    if (EnNullo(valore)) {
        return QString();
    }
    // Only a date value, or a text shown as a date, becomes a date text: an act number such
    // as "5/2018" in a text field stays as it is.
    if (EnData(valore)) {
        return TestoData(valore);
    }
    if (tipo == QLatin1String("dat")) {
        if (EnTesto(valore)) {
            const QVariant data = LeggiData(valore.toString());
            if (data.isValid()) {
                return TestoData(data);
            }
        }
        return QString();
    }
    if (tipo == QLatin1String("num")) {
        return TestoNumeroInvariante(valore);
    }
    if (tipo == QLatin1String("str")) {
        return TestoValore(valore);
    }
    return QString();
}

// The strict counterpart of FormattaCampo: the type code decides. The date 01/01/2018 as "num"
// gives its serial "43101", the number 43101 as "dat" gives "01/01/2018", and an unreadable value
// throws.
QString FormattaCampoPerTipo(const QVariant& valore, const QString& tipo)
{
    if (EnNullo(valore)) {
        return QString();
    }
    if (tipo == QLatin1String("num")) {
        return TestoNumeroInvariante(valore);
    }
    if (tipo == QLatin1String("str")) {
        return TestoValore(valore);
    }
    if (tipo == QLatin1String("dat")) {
        return TestoData(DataDi(valore));
    }
    return QString();
}

// Only NULL and the truly empty text become "0"; a text of blanks reaches the reader and throws.
QString FormattaNumero(const QVariant& valore)
{
    if (EnNullo(valore) || EnTestoVuoto(valore)) {
        return QStringLiteral("0");
    }
    return TestoNumeroInvariante(valore);
}

// Unlike FormattaNumero it does not read the value as a number: other texts come back unchanged,
// and numbers get the program's decimal separator.
QString SostituisciVuotoConZero(const QVariant& valore)
{
    if (EnNullo(valore) || EnTestoVuoto(valore)) {
        return QStringLiteral("0");
    }
    return TestoValore(valore);
}

double ConvertiDouble(const QVariant& valore)
{
    if (EnNullo(valore) || EnTestoVuoto(valore)) {
        return 0.0;
    }
    return ValoreNumerico(valore, LeggiItaliano);
}

QVariant ConvertiValore(const QVariant& valore, const QString& codice)
{
    // An empty or unset value becomes 0 for the numeric codes listed here, an int even for "DBL".
    // With any other code, "B" included, it becomes NULL.
    if (EnTestoVuoto(valore) || EnNonImpostato(valore)) {
        if (codice == QLatin1String("L") || codice == QLatin1String("DBL") || codice == QLatin1String("I")) {
            return 0;
        }
        return QVariant();
    }
    // NULL stays NULL for every code, where ConvertiDouble would give 0. It is tested before the
    // codes, so NULL with an unknown code does not give NonImpostato.
    if (EnNullo(valore)) {
        return QVariant();
    }
    if (codice == QLatin1String("S")) {
        return TogliSpazi(TestoValore(valore));
    }
    if (codice == QLatin1String("I")) {
        return InteroNelIntervallo(valore, -32768.0, 32767.0);
    }
    if (codice == QLatin1String("L")) {
        return InteroNelIntervallo(valore, -2147483648.0, 2147483647.0);
    }
    if (codice == QLatin1String("DBL")) {
        return ValoreNumerico(valore, LeggiItaliano);
    }
    if (codice == QLatin1String("B")) {
        return InteroNelIntervallo(valore, 0.0, 255.0);
    }
    if (codice == QLatin1String("D")) {
        return DataDi(valore);
    }
    return QVariant::fromValue(NonImpostato{});
}

bool ConvertiBooleano(int n)
{
    return n != 0;
}

// Points are left in place, so this suits amounts without grouping; ConvertiImportoSql also
// removes the points.
QString SostituisciVirgola(const QString& testo)
{
    return SostituisciPrimo(testo, QLatin1Char(','), QLatin1Char('.'));
}

QString SostituisciPunto(const QVariant& valore)
{
    return SostituisciPrimo(TestoValore(valore), QLatin1Char('.'), QLatin1Char(','));
}

// "1.234,56" gives "1234.56". Doing both changes in one pass keeps the new decimal point from
// being removed as a grouping one.
QString ConvertiImportoSql(const QString& testo)
{
    QString risultato;
    risultato.reserve(testo.size());
    for (const QChar c : testo) {
        if (c == QLatin1Char(',')) {
            risultato += QLatin1Char('.');
        } else if (c != QLatin1Char('.')) {
            risultato += c;
        }
    }
    return risultato;
}

// Expects the SQL writing: "1,234.56" gives "1234,56". A comma counts as grouping, so an amount
// already in Italian writing loses it: "12,5" gives "125".
QString ConvertiImportoItaliano(const QString& testo)
{
    QString risultato;
    risultato.reserve(testo.size());
    for (const QChar c : testo) {
        if (c == QLatin1Char('.')) {
            risultato += QLatin1Char(',');
        } else if (c != QLatin1Char(',')) {
            risultato += c;
        }
    }
    return risultato;
}

// Prepares a text to stand between single quotes in SQL. Apply it once per text, as a second call
// doubles the quotes again.
QString RaddoppiaApici(const QString& testo)
{
    QString risultato = testo;
    return risultato.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString EstraiElemento(const QString& testo, const QString& separatore, int indice)
{
    // An empty text has no elements; an empty separator leaves the text whole.
    if (testo.isEmpty()) {
        throw Errore::IndiceNonValido();
    }
    // Empty elements are kept and counted from 0: "a##b" split at "#" has "" at index 1 and "b" at
    // index 2.
    const QStringList elementi = separatore.isEmpty() ? QStringList{testo} : testo.split(separatore);
    if (indice < 0 || indice >= elementi.size()) {
        throw Errore::IndiceNonValido();
    }
    return TogliSpazi(elementi.at(indice));
}

QString RiempiASinistra(const QString& testo, int lunghezza, const QString& riempimento)
{
    QString risultato = testo;
    // Without this exit the loop below would never end, as an empty padding adds no length.
    if (riempimento.isEmpty()) {
        return risultato;
    }
    // The padding is added whole, so one longer than a character can overshoot: "7" filled to 4
    // with "ab" gives "abab7". A text already long enough is never cut.
    while (risultato.size() < lunghezza) {
        risultato.prepend(riempimento);
    }
    return risultato;
}

QString RiempiSpaziASinistra(const QString& testo, int lunghezza)
{
    if (testo.size() > lunghezza) {
        return testo;
    }
    return testo.rightJustified(lunghezza, QLatin1Char(' '));
}

// Purely positional: takes the sixth to ninth characters, so "ABCDE2018" gives "2018". A shorter
// text gives fewer characters or none, without an error.
QString EstraiAnnoGestione(const QString& testo)
{
    return testo.mid(5, 4);
}

QString CalcolaQuadrimestre(const QDate& data)
{
    if (!data.isValid()) {
        throw Errore::Conversione(QString());
    }
    // Integer division makes blocks of four months: April is 3 / 4 + 1 = 1, May is 4 / 4 + 1 = 2,
    // December is 11 / 4 + 1 = 3.
    return QString::number((data.month() - 1) / 4 + 1);
}

QString SostituisciBackslash(const QString& testo)
{
    QString risultato = testo;
    return risultato.replace(QLatin1Char('\\'), QLatin1Char('_'));
}

QString NormalizzaTestoTrasmissione(QString& testo)
{
    static const std::pair<const char16_t*, const char*> kAccenti[] = {
        {u"à", "a'"}, {u"è", "e'"}, {u"é", "e''"}, {u"ì", "i'"}, {u"ò", "o'"}, {u"ù", "u'"}};
    // Must run before the character loop, which would turn these vowels into bare letters without
    // the apostrophe. Only this step reaches the caller's text: "é#" becomes "e''#" there, while
    // the returned text is "e''sharp".
    for (const auto& [accentata, semplice] : kAccenti) {
        testo.replace(QString::fromUtf16(accentata), QString::fromLatin1(semplice));
    }
    QString risultato;
    risultato.reserve(testo.size());
    for (const QChar c : testo) {
        risultato += CarattereSemplice(platform::TestoAnsi::CodiceAnsi(c));
    }
    return risultato;
}

QString FormatoDataLocale()
{
    return platform::FormatoData;
}

QString ConvertiDataLocale(const QString& testo, const QDate& oggi)
{
    const QString giorno = testo.mid(0, 2);
    const QString mese = testo.mid(3, 2);
    const QString anno = testo.mid(6, 4);
    // Padded to two digits because the comparisons below are between texts: "5" would never equal
    // "05".
    const QString giornoOggi = RiempiASinistra(QString::number(oggi.day()), 2, QStringLiteral("0"));
    const QString meseOggi = RiempiASinistra(QString::number(oggi.month()), 2, QStringLiteral("0"));
    const QString testoOggi =
        giornoOggi + QLatin1Char('/') + meseOggi + QLatin1Char('/') + QString::number(oggi.year());
    const QString meseGiornoAnno = mese + QLatin1Char('/') + giorno + QLatin1Char('/') + anno;

    if (testo == testoOggi) {
        return testo;
    }
    // If today is 05/03/2018, "03/05/2018" comes back as "05/03/2018". The year is not compared.
    if (mese == giornoOggi && giorno == meseOggi) {
        return meseGiornoAnno;
    }
    const QString formato = FormatoDataLocale();
    // From here the first letter of the program's format decides the order of the parts; day first
    // returns the text untouched.
    const QChar primo = formato.isEmpty() ? QChar() : formato.at(0).toUpper();
    if (primo == QLatin1Char('D') || primo == QLatin1Char('G')) {
        return testo;
    }
    if (primo == QLatin1Char('M')) {
        return meseGiornoAnno;
    }
    return anno + QLatin1Char('/') + mese + QLatin1Char('/') + giorno;
}

QString FormattaImporto(const QVariant& valore, const QString& modello)
{
    if (!valore.isValid() || valore.isNull() ||
        (valore.typeId() == QMetaType::QString && valore.toString().trimmed().isEmpty())) {
        return QString();
    }
    bool ok = false;
    // A text is read here in the invariant writing, not through LeggiItaliano: "1234.56" is
    // accepted and "1.234,56" throws.
    const double numero = valore.toDouble(&ok);
    if (!ok || !std::isfinite(numero)) {
        throw platform::Errore::Conversione(valore.toString());
    }
    // In the pattern "." and "," have fixed roles whatever separators are printed. "###,##0.00"
    // gives 2 decimals, grouping and at least 1 integer digit.
    const qsizetype punto = modello.indexOf(QLatin1Char('.'));
    const QString parteIntera = punto < 0 ? modello : modello.left(punto);
    const int decimali = punto < 0 ? 0 : static_cast<int>(modello.size() - punto - 1);
    const bool raggruppa = parteIntera.contains(QLatin1Char(','));
    const int cifreMinime = static_cast<int>(parteIntera.count(QLatin1Char('0')));

    // Fifteen significant digits give back the decimal the value was written as, so that binary
    // noise does not decide a rounding at the last shown digit.
    const double scala = std::pow(10.0, decimali);
    // Just below 2^53, up to which a double holds every whole number exactly; it also keeps the
    // rounded value well within long long.
    if (std::fabs(numero * scala) > 9.0e15) {
        throw platform::Errore::Traboccamento();
    }
    char testo[40];
    // 1.005 with two decimals scales to 100.49999999999999; fifteen digits give "100.5", which
    // rounds to 101 and shows as "1,01".
    std::snprintf(testo, sizeof testo, "%.15g", numero * scala);
    const long long arrotondato = std::llround(std::strtod(testo, nullptr));
    // The sign is taken after rounding, so -0.001 with two decimals shows as "0,00" without a
    // minus.
    const bool negativo = arrotondato < 0;
    const unsigned long long assoluto = negativo ? 0ULL - static_cast<unsigned long long>(arrotondato)
                                                 : static_cast<unsigned long long>(arrotondato);
    unsigned long long potenza = 1;
    for (int i = 0; i < decimali; ++i) {
        potenza *= 10;
    }
    const unsigned long long intero = assoluto / potenza;
    const unsigned long long frazione = assoluto % potenza;

    const QLocale locale = platform::LocaleProgramma();
    // A zero integer part starts out empty so that the pattern's "0" count alone decides whether a
    // digit is shown.
    QString cifre = intero == 0 ? QString() : QString::number(intero);
    while (cifre.size() < cifreMinime) {
        cifre.prepend(QLatin1Char('0'));
    }
    if (raggruppa) {
        // Works from the right, so an insertion never shifts the positions still to come:
        // "1234567" becomes "1234.567", then "1.234.567". Stopping at 0 avoids a leading
        // separator, and the minus is added later so that it is not counted as a digit.
        for (qsizetype i = cifre.size() - 3; i > 0; i -= 3) {
            cifre.insert(i, locale.groupSeparator());
        }
    }
    QString risultato = negativo ? QStringLiteral("-") + cifre : cifre;
    if (decimali > 0) {
        // The fraction is a whole number, so its leading zeros must be put back: 5 with two
        // decimals is "05".
        risultato +=
            locale.decimalPoint() + QString::number(frazione).rightJustified(decimali, QLatin1Char('0'));
    }
    return risultato;
}

} // namespace frame
