/*
 * Fixes, mostly table by table, how numbers, dates, amounts and texts are read from what users
 * type or files contain, and how they are written back. The tests put a LocaleTemporaneo in place
 * before calling routines that might look at the machine's locale, and expect the same Italian
 * reading under each one. Written numbers come in two forms, with a decimal comma for display and
 * with a decimal point for the "num" kind and FormattaNumero. Failures arrive as platform::Errore
 * and are mostly compared by number through NumeroErrore.
 */
#include "frame/Formattazione.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include "platform/Errore.h"
#include "support/LocaleTemporaneo.h"
#include "support/FileDiProva.h"

using supporto::LocaleTemporaneo;

namespace {

// The number that stands for "nothing was thrown", so that rows that succeed and rows that fail go
// through the same comparison.
constexpr long kNessunErrore = 0;

QString Nome(const QLocale& locale)
{
    return locale.name();
}

const QLocale kItalia = LocaleTemporaneo::Italia();
const QLocale kRegnoUnito = LocaleTemporaneo::RegnoUnito();

} // namespace

TEST(Formattazione, LeggeINumeriDigitatiComeLiMostraSuOgniMacchina)
{
    struct Caso
    {
        QString testo;
        bool ok;
        double atteso;
    };
    // After a point there must be exactly three digits, and at most three may stand before the
    // first point: "1.234.567,5" is 1234567.5, while "1.2345" and "1234.567" are refused. Digits
    // may be missing before the comma, as in ",50", but a comma alone is no number.
    const Caso casi[] = {
        {"12,5", true, 12.5},
        {"1.234,56", true, 1234.56},
        {"1.234", true, 1234.0},
        {"1.234.567,5", true, 1234567.5},
        {" -1.234,56 ", true, -1234.56},
        {",50", true, 0.5}, // "###,##.00" shows half a euro so
        {"+7", true, 7.0},
        // A point only between thousands: a decimal point is refused, not read 100 times larger.
        {"12.5", false, 0.0},
        {"12.50", false, 0.0},
        {"1234.5", false, 0.0},
        {"1,234.50", false, 0.0},
        {"1.2345", false, 0.0},
        {"1234.567", false, 0.0},
        {".5", false, 0.0},
        {"1,2.5", false, 0.0},
        {"abc", false, 0.0},
        {"", false, 0.0},
        {"1,2,3", false, 0.0},
        {",", false, 0.0},
    };
    for (const QLocale& macchina : LocaleTemporaneo::Macchine()) {
        LocaleTemporaneo guardia(macchina);
        for (const Caso& caso : casi) {
            // Starts as the opposite of the expected answer, so a routine that forgets to set the
            // flag fails in both directions.
            bool ok = !caso.ok;
            const double letto = frame::LeggiNumeroDigitato(caso.testo, &ok);
            EXPECT_EQ(ok, caso.ok) << Nome(macchina).toStdString() << " " << caso.testo.toStdString();
            // A refused text must also return 0.0, which the table holds as the expected value of
            // those rows.
            EXPECT_DOUBLE_EQ(letto, caso.atteso)
                << Nome(macchina).toStdString() << " " << caso.testo.toStdString();
        }
    }
}

TEST(Formattazione, FormattaCampoScriveDateNumeriETesti)
{
    struct Caso
    {
        QLocale locale;
        QVariant valore;
        QString tipo;
        QString atteso;
    };
    const QDate natale(2020, 12, 25);
    // The kind decides the writing: 12.5 is "12.5" as "num", "12,5" as "str" and empty as "dat".
    // Kinds are case-sensitive, so "Num" gives an empty text. A date value is written as a date
    // even under "num", without its time. True is -1 as a number but "Vero" as text, and 0.1 + 0.2
    // shows as "0.3", without the binary remainder.
    const Caso casi[] = {
        {kItalia, QVariant(), "num", ""},
        {kItalia, QVariant(), "str", ""},
        {kItalia, QVariant(), "dat", ""},
        {kItalia, QDate(2020, 2, 1), "num", "01/02/2020"},
        {kItalia, QDateTime(natale, QTime(10, 30)), "str", "25/12/2020"},
        {kItalia, 12.5, "num", "12.5"},
        {kItalia, 12.5, "str", "12,5"},
        {kItalia, 12.5, "dat", ""},
        {kItalia, 12.5, "Num", ""},
        {kItalia, 1234567.5, "num", "1234567.5"},
        {kItalia, 0.1 + 0.2, "num", "0.3"},
        {kItalia, -0.0, "num", "0"},
        {kItalia, 1e15, "num", "1E+15"},
        {kItalia, qlonglong(-42), "str", "-42"},
        {kItalia, true, "num", "-1"},
        {kItalia, false, "str", "Falso"},
        {kItalia, true, "str", "Vero"},
        {kItalia, QString("12,5"), "num", "12.5"},
        {kItalia, QString("1/2/2020"), "dat", "01/02/2020"},
        {kItalia, QString("2020-02-01"), "dat", "01/02/2020"},
        {kItalia, QString("abc"), "dat", ""},
        // A text that happens to read as a date stays text outside the date kind.
        {kItalia, QString("5/2018"), "str", "5/2018"},
        {kItalia, QString("1/2/2020"), "str", "1/2/2020"},
        {kItalia, QString(""), "str", ""},
        {kRegnoUnito, 12.5, "str", "12,5"},
        {QLocale::c(), 12.5, "str", "12,5"},
        {kRegnoUnito, 12.5, "num", "12.5"},
        {kRegnoUnito, QString("5/2018"), "str", "5/2018"},
        {kRegnoUnito, QString("12,5"), "num", "12.5"},
    };
    for (const Caso& caso : casi) {
        // The locale is part of the row, so the guard is built anew for each case.
        LocaleTemporaneo guardia(caso.locale);
        EXPECT_EQ(frame::FormattaCampo(caso.valore, caso.tipo), caso.atteso)
            << Nome(caso.locale).toStdString() << " " << caso.valore.toString().toStdString() << " "
            << caso.tipo.toStdString();
    }
    LocaleTemporaneo guardia(kItalia);
    // An unreadable text is an error only for "num": in the table above, the same "abc" under
    // "dat" gives an empty text.
    EXPECT_EQ(supporto::NumeroErrore([] { frame::FormattaCampo(QString("abc"), "num"); }),
              platform::Errore::TipoNonCorrispondente);
}

TEST(Formattazione, FormattaCampoPerTipoNonCercaDateFuoriDalTipoData)
{
    LocaleTemporaneo guardia(kItalia);
    const QDate natale(2020, 12, 25);
    EXPECT_EQ(frame::FormattaCampoPerTipo(natale, "dat"), "25/12/2020");
    // A two-digit year of 30 falls in 1930; the table of ConvertiValore shows 29 falling in 2029.
    EXPECT_EQ(frame::FormattaCampoPerTipo(QString("1-2-30"), "dat"), "01/02/1930");
    // The same serial number works in both directions: 44190 is read as 25/12/2020 here and comes
    // out of that date below.
    EXPECT_EQ(frame::FormattaCampoPerTipo(44190, "dat"), "25/12/2020");
    // The serial number of the run time: days since 30/12/1899, the time as fraction.
    EXPECT_EQ(frame::FormattaCampoPerTipo(natale, "num"), "44190");
    // 18:00 is 18/24 of a day, hence the .75 after the 44190 days.
    EXPECT_EQ(frame::FormattaCampoPerTipo(QDateTime(natale, QTime(18, 0)), "num"), "44190.75");
    EXPECT_EQ(frame::FormattaCampoPerTipo(QDate(1899, 12, 30), "num"), "0");
    // Day zero is 30/12/1899, so the day before it counts as -1 and is not refused.
    EXPECT_EQ(frame::FormattaCampoPerTipo(QDate(1899, 12, 29), "num"), "-1");
    EXPECT_EQ(frame::FormattaCampoPerTipo(natale, "str"), "25/12/2020");
    // The time is kept here, unlike in FormattaCampo, where a date with a time of 10:30 gives only
    // the day.
    EXPECT_EQ(frame::FormattaCampoPerTipo(QDateTime(natale, QTime(9, 5, 7)), "str"), "25/12/2020 09:05:07");
    EXPECT_EQ(frame::FormattaCampoPerTipo(2.25, "str"), "2,25");
    EXPECT_EQ(frame::FormattaCampoPerTipo(2.25, "xyz"), "");
    EXPECT_EQ(frame::FormattaCampoPerTipo(QVariant(), "dat"), "");
    // Unlike FormattaCampo, which answers an unreadable date with an empty text, this routine
    // throws.
    EXPECT_EQ(supporto::NumeroErrore([] { frame::FormattaCampoPerTipo(QString("5/2018"), "dat"); }),
              platform::Errore::TipoNonCorrispondente);
}

TEST(Formattazione, NumeriVuotiEZeriSuOgniMacchina)
{
    for (const QLocale& locale : LocaleTemporaneo::Macchine()) {
        LocaleTemporaneo guardia(locale);
        SCOPED_TRACE(Nome(locale).toStdString());
        EXPECT_EQ(frame::FormattaNumero(QVariant()), "0");
        EXPECT_EQ(frame::FormattaNumero(QString("")), "0");
        EXPECT_EQ(frame::FormattaNumero(QString("12,5")), "12.5");
        // The input is in Italian writing and the output is not: the thousands point disappears
        // and the decimal comma becomes a point.
        EXPECT_EQ(frame::FormattaNumero(QString("-1.234,5")), "-1234.5");
        EXPECT_EQ(frame::FormattaNumero(7), "7");
        EXPECT_EQ(supporto::NumeroErrore([] { frame::FormattaNumero(QString("abc")); }),
                  platform::Errore::TipoNonCorrispondente);

        EXPECT_EQ(frame::SostituisciVuotoConZero(0), "0");
        EXPECT_EQ(frame::SostituisciVuotoConZero(QString("")), "0");
        EXPECT_EQ(frame::SostituisciVuotoConZero(QVariant()), "0");
        // Only an empty or null value is replaced. Other text passes through unchecked, whereas
        // FormattaNumero and ConvertiDouble throw on the same "abc".
        EXPECT_EQ(frame::SostituisciVuotoConZero(QString("abc")), "abc");

        EXPECT_EQ(frame::ConvertiDouble(QString("")), 0.0);
        EXPECT_EQ(frame::ConvertiDouble(QVariant()), 0.0);
        EXPECT_EQ(frame::ConvertiDouble(QString("12,5")), 12.5);
        // True counts as -1, not 1, in agreement with the "num" kind of FormattaCampo.
        EXPECT_EQ(frame::ConvertiDouble(true), -1.0);
        EXPECT_EQ(supporto::NumeroErrore([] { frame::ConvertiDouble(QString("abc")); }),
                  platform::Errore::TipoNonCorrispondente);
        // The text is well formed but beyond the range of a double, so it must give Overflow and
        // not a type mismatch or infinity.
        EXPECT_EQ(supporto::NumeroErrore([] { frame::ConvertiDouble(QString("1E999")); }),
                  platform::Errore::Overflow);
    }
    for (const QLocale& macchina : LocaleTemporaneo::Macchine()) {
        LocaleTemporaneo guardia(macchina);
        // Unlike FormattaNumero, these two write the decimal comma, on the British machine too.
        EXPECT_EQ(frame::SostituisciVuotoConZero(12.5), "12,5") << Nome(macchina).toStdString();
        EXPECT_EQ(frame::TestoNumeroMacchina(-1234.5), "-1234,5") << Nome(macchina).toStdString();
    }
}

TEST(Formattazione, ConvertiValoreLeggeIDatiScaricatiNellaScritturaItaliana)
{
    // One text with its conversion code. When errore is set, atteso is not looked at.
    struct Caso
    {
        QVariant valore;
        QString codice;
        QVariant atteso;
        long errore;
    };
    const QDate natale(2020, 12, 25);
    const QVariant nullo;
    // Empty text becomes 0 for "I", "L" and "DBL" and null for the others, but a null value stays
    // null even for "I". "I" holds 16 bits, "L" 32 bits and "B" 0 to 255. Rounding comes before
    // the range check and takes halves to the even neighbour: "12,5" gives 12, "13,5" gives 14,
    // and "32767,5" becomes 32768 and overflows.
    const Caso casi[] = {
        {QString(""), "S", nullo, kNessunErrore},
        {QString(""), "B", nullo, kNessunErrore},
        {QString(""), "D", nullo, kNessunErrore},
        {QString(""), "X", nullo, kNessunErrore},
        {QString(""), "I", 0, kNessunErrore},
        {QString(""), "L", 0, kNessunErrore},
        {QString(""), "DBL", 0, kNessunErrore},
        {nullo, "I", nullo, kNessunErrore},
        {QString(" parola "), "S", QString("parola"), kNessunErrore},
        {QString("32767"), "I", 32767, kNessunErrore},
        {QString("-32768"), "I", -32768, kNessunErrore},
        {QString("70000"), "I", nullo, platform::Errore::Overflow},
        {QString("32767,5"), "I", nullo, platform::Errore::Overflow},
        {QString("12,5"), "I", 12, kNessunErrore}, // half to even
        {QString("13,5"), "I", 14, kNessunErrore},
        {QString("-12,5"), "L", -12, kNessunErrore},
        {QString("1.000.000"), "L", 1000000, kNessunErrore},
        {QString("2147483648"), "L", nullo, platform::Errore::Overflow},
        {QString("abc"), "L", nullo, platform::Errore::TipoNonCorrispondente},
        {QString("255"), "B", 255, kNessunErrore},
        {QString("256"), "B", nullo, platform::Errore::Overflow},
        {QString("-1"), "B", nullo, platform::Errore::Overflow},
        {QString("1.234,5"), "DBL", 1234.5, kNessunErrore},
        {QString("12,5"), "DBL", 12.5, kNessunErrore},
        {QString("1,234.5"), "DBL", nullo, platform::Errore::TipoNonCorrispondente},
        {QString("25/12/2020"), "D", natale, kNessunErrore},
        {QString("25-12-2020"), "D", natale, kNessunErrore},
        {QString("25.12.20"), "D", natale, kNessunErrore},
        {QString("1/2/30"), "D", QDate(1930, 2, 1), kNessunErrore},
        {QString("1/2/29"), "D", QDate(2029, 2, 1), kNessunErrore},
        {QString("2020-12-25"), "D", natale, kNessunErrore},
        {QString("2020-12-25 10:30:15"), "D", QDateTime(natale, QTime(10, 30, 15)), kNessunErrore},
        {QString("25/12/2020 10:30"), "D", QDateTime(natale, QTime(10, 30)), kNessunErrore},
        {QString("31/02/2020"), "D", nullo, platform::Errore::TipoNonCorrispondente},
        {QString("25/12/2020 24:00"), "D", nullo, platform::Errore::TipoNonCorrispondente},
        {QString("5/2018"), "D", nullo, platform::Errore::TipoNonCorrispondente},
    };
    for (const QLocale& locale : LocaleTemporaneo::Macchine()) {
        LocaleTemporaneo guardia(locale);
        for (const Caso& caso : casi) {
            const std::string traccia = Nome(locale).toStdString() + " " +
                                        caso.valore.toString().toStdString() + " " +
                                        caso.codice.toStdString();
            // Filled through the lambda's reference capture, because NumeroErrore itself hands
            // back only the error number.
            QVariant risultato;
            EXPECT_EQ(
                supporto::NumeroErrore([&] { risultato = frame::ConvertiValore(caso.valore, caso.codice); }),
                caso.errore)
                << traccia;
            if (caso.errore == kNessunErrore) {
                // The types are compared separately because two QVariants holding different
                // numeric types can still be equal. An empty "DBL", for instance, must give an int
                // 0 and not a double.
                EXPECT_EQ(risultato.metaType(), caso.atteso.metaType()) << traccia;
                EXPECT_EQ(risultato, caso.atteso) << traccia;
            }
        }
    }
    // Codes are case-sensitive, so "s" is unknown. The result is a special value that is valid yet
    // differs from null and from empty text, and callers recognise it through EnNonImpostato.
    // Empty text is settled before the code is looked at: with the unknown "X" it gives null in
    // the table above.
    const QVariant ignoto = frame::ConvertiValore(QString("abc"), "s");
    EXPECT_TRUE(frame::EnNonImpostato(ignoto));
    EXPECT_TRUE(ignoto.isValid());
    EXPECT_FALSE(frame::EnNonImpostato(QVariant()));
    EXPECT_FALSE(frame::EnNonImpostato(QString("")));
}

// The numbers and descriptions are written out here, since the other tests compare against the
// platform::Errore constants and would not notice a change in those.
TEST(Formattazione, ErroriConNumeriEDescrizioniDelRunTime)
{
    try {
        frame::ConvertiValore(QString("70000"), "I");
        FAIL() << "no error";
    } catch (const platform::Errore& errore) {
        EXPECT_EQ(errore.Numero(), 6);
        EXPECT_EQ(errore.Descrizione(), "Overflow");
    }
    try {
        frame::ConvertiValore(QString("abc"), "DBL");
        FAIL() << "no error";
    } catch (const platform::Errore& errore) {
        EXPECT_EQ(errore.Numero(), 13);
        EXPECT_EQ(errore.Descrizione(), "Tipo non corrispondente");
    }
    try {
        // Elements count from 0, so three pieces end at index 2 and 3 is the first one outside.
        frame::EstraiElemento("A-B-C", "-", 3);
        FAIL() << "no error";
    } catch (const platform::Errore& errore) {
        EXPECT_EQ(errore.Numero(), 9);
    }
}

TEST(Formattazione, RoutineDiTesto)
{
    struct Caso
    {
        QString ottenuto;
        QString atteso;
    };
    // Must stand above the table, whose rows call the routines while it is being built. A British
    // machine is the harder case, because its own decimal sign is a point.
    LocaleTemporaneo guardia(kRegnoUnito);
    // SostituisciVirgola and SostituisciPunto change only the first sign and leave one at the very
    // end: "1,2,3" gives "1.2,3" and "12," stays. The amount routines also remove the thousands
    // separators, so "1.234,5" becomes "1234.5". EstraiElemento trims its piece and, given an
    // empty separator, treats the whole text as element 0. The padding routines never shorten:
    // "123" at width 2 stays "123".
    const Caso casi[] = {
        {frame::SostituisciVirgola("12,50"), "12.50"},
        {frame::SostituisciVirgola("1,2,3"), "1.2,3"},
        {frame::SostituisciVirgola("12,"), "12,"},
        {frame::SostituisciVirgola(",5"), ".5"},
        {frame::SostituisciVirgola(""), ""},
        {frame::SostituisciPunto(12.5), "12,5"},
        {frame::SostituisciPunto(QString("1.2.3")), "1,2.3"},
        {frame::SostituisciPunto(QString("12.")), "12."},
        {frame::SostituisciPunto(7), "7"},
        {frame::ConvertiImportoSql("1.234,5"), "1234.5"},
        {frame::ConvertiImportoItaliano("1,234.5"), "1234,5"},
        {frame::ConvertiImportoItaliano("1234.56"), "1234,56"},
        {frame::RaddoppiaApici("l'atto"), "l''atto"},
        {frame::RaddoppiaApici("''"), "''''"},
        {frame::EstraiElemento("A-B-C", "-", 1), "B"},
        {frame::EstraiElemento("A - B", "-", 1), "B"},
        {frame::EstraiElemento("A--C", "-", 1), ""},
        {frame::EstraiElemento(" A ", "", 0), "A"},
        {frame::RiempiASinistra("5", 2, "0"), "05"},
        {frame::RiempiASinistra("123", 2, "0"), "123"},
        {frame::RiempiSpaziASinistra("ab", 5), "   ab"},
        {frame::RiempiSpaziASinistra("abcde", 5), "abcde"},
        {frame::RiempiSpaziASinistra("abcdef", 5), "abcdef"},
        {frame::EstraiAnnoGestione("2019/2020"), "2020"},
        {frame::EstraiAnnoGestione("2019"), ""},
        {frame::CalcolaQuadrimestre(QDate(2020, 1, 1)), "1"},
        {frame::CalcolaQuadrimestre(QDate(2020, 4, 30)), "1"},
        {frame::CalcolaQuadrimestre(QDate(2020, 5, 1)), "2"},
        {frame::CalcolaQuadrimestre(QDate(2020, 8, 31)), "2"},
        {frame::CalcolaQuadrimestre(QDate(2020, 12, 31)), "3"},
        {frame::SostituisciBackslash("C:\\Dati\\TORVEXIN_"), "C:_Dati_TORVEXIN_"},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(caso.ottenuto, caso.atteso);
    }
    EXPECT_EQ(supporto::NumeroErrore([] { frame::EstraiElemento("A-B-C", "-", -1); }),
              platform::Errore::IndiceFuoriIntervallo);
    // Empty text has no elements, so even index 0 is outside. That differs from the empty piece in
    // "A--C", which exists and comes back as "".
    EXPECT_EQ(supporto::NumeroErrore([] { frame::EstraiElemento("", "-", 0); }),
              platform::Errore::IndiceFuoriIntervallo);
    EXPECT_TRUE(frame::ConvertiBooleano(-1));
    // Not only -1 is true: a non-zero number such as 2 counts as well.
    EXPECT_TRUE(frame::ConvertiBooleano(2));
    EXPECT_FALSE(frame::ConvertiBooleano(0));
}

TEST(Formattazione, NormalizzaTestoTrasmissioneLasciaSolo7Bit)
{
    QString testo = QString::fromUtf8("Però #1 è €5");
    // The call yields two different texts. The returned one is fully reduced, with "sharp" and
    // "euro" spelt out, while the caller's variable is also modified but only in its accented
    // letters, as the next check shows.
    EXPECT_EQ(frame::NormalizzaTestoTrasmissione(testo), "Pero' sharp1 e' euro5");
    EXPECT_EQ(testo, QString::fromUtf8("Pero' #1 e' €5"));

    struct Caso
    {
        const char* testo;
        const char* atteso;
    };
    // The two accents on e stay distinct: è gives one apostrophe and é two, so "perché" ends in
    // two. Most other accented letters become the bare letter. CR and LF survive, but a tab is
    // dropped with nothing in its place.
    const Caso casi[] = {
        {"a\tb", "ab"},
        {"riga\r\nriga", "riga\r\nriga"},
        {"perché", "perche''"},
        {"ÀÄÅ áâ Ç ç ÆÈË æê íîï", "AAA aa C c EEE ee iii"},
        {"ÒØ ðóø ÙÜ úµ ŸÝ ýÿ Ð Ñ ñ ß þ", "OO ooo UU uu YY yy D N n b p"},
        {"Š š Ž ž", "S s Z z"},
        // Not in the table, outside the code page, or control characters: dropped.
        {"ÌÍÎÏÞ×÷\u00a0—\x7f∑😀x", "x"},
    };
    for (const Caso& caso : casi) {
        // A named variable is needed because the routine writes into its argument, and the table's
        // texts are constant.
        QString variabile = QString::fromUtf8(caso.testo);
        EXPECT_EQ(frame::NormalizzaTestoTrasmissione(variabile), QString::fromUtf8(caso.atteso))
            << caso.testo;
    }
}

TEST(Formattazione, ConvertiDataLocaleTieneIlGiornoPrimaSuOgniMacchina)
{
    struct Caso
    {
        QString testo;
        QString atteso;
    };
    // Today's date is passed in, so the swapped cases give the same result on whatever day the
    // tests run.
    const QDate oggi(2021, 3, 10);
    // The year takes no part in recognising the swap: "03/10/2019" has the day and month of
    // 10/03/2021 exchanged and is turned round too, keeping 2019.
    const Caso casi[] = {
        {"25/12/2020", "25/12/2020"},
        {"10/03/2021", "10/03/2021"},
        // Day and month of today swapped come back as today's date.
        {"03/10/2021", "10/03/2021"},
        {"03/10/2019", "10/03/2019"},
    };
    std::vector<QLocale> macchine = LocaleTemporaneo::Macchine();
    macchine.push_back(QLocale(QLocale::English, QLocale::UnitedStates));
    // The United States put the month first and Sweden the year, so both orders that differ from
    // the expected one are tried.
    macchine.push_back(QLocale(QLocale::Swedish, QLocale::Sweden));
    for (const QLocale& macchina : macchine) {
        LocaleTemporaneo guardia(macchina);
        for (const Caso& caso : casi) {
            EXPECT_EQ(frame::ConvertiDataLocale(caso.testo, oggi), caso.atteso)
                << Nome(macchina).toStdString() << " " << caso.testo.toStdString();
        }
        EXPECT_EQ(frame::FormatoDataLocale(), "dd/MM/yyyy") << Nome(macchina).toStdString();
    }
}

TEST(Formattazione, FormattaImportoNeiModelliDelleFinestre)
{
    struct Caso
    {
        double valore;
        const char* modello;
        const char* atteso;
    };
    // A 0 in the pattern forces a digit and a # does not, so 0.5 is "0,50" in one pattern and
    // ",50" in the other. Halves move away from zero, -2.5 to "-3", unlike the rounding to even in
    // ConvertiValore. A negative amount that rounds to nothing loses its sign, and 999.995 carries
    // over into a fourth digit.
    const Caso casi[] = {
        {1234567.891, "###,##0.00", "1.234.567,89"},
        {0.5, "###,##0.00", "0,50"},
        {0.5, "###,##.00", ",50"},
        {0, "###,##.00", ",00"},
        {1234.565, "###,##0.00", "1.234,57"},
        {-1234.565, "###,##0.00", "-1.234,57"},
        {-0.004, "###,##0.00", "0,00"},
        {1234567.5, "#,###,##0", "1.234.568"},
        {-2.5, "#,###,##0", "-3"},
        {1234.5, "0.00", "1234,50"},
        {999.995, "0.00", "1000,00"},
    };
    // The program's writing whatever the machine's locale.
    for (const QLocale& locale : supporto::LocaleTemporaneo::Macchine()) {
        supporto::LocaleTemporaneo macchina(locale);
        for (const Caso& caso : casi) {
            EXPECT_EQ(frame::FormattaImporto(caso.valore, QString::fromLatin1(caso.modello)).toStdString(),
                      caso.atteso)
                << Nome(locale).toStdString() << " " << caso.valore << " " << caso.modello;
        }
        // A missing amount leaves the box empty and is not shown as zero.
        EXPECT_EQ(frame::FormattaImporto(QVariant(), QStringLiteral("0.00")), QString());
    }
    EXPECT_THROW(frame::FormattaImporto(QStringLiteral("abc"), QStringLiteral("0.00")), platform::Errore);
}

// The files' "dd/mm/yyyy" and the other forms the loaders meet give the same dates.
TEST(Formattazione, LeggiDataNelleFormeDeiFile)
{
    const struct
    {
        // The text as the file holds it. An atteso left as an empty QVariant means that the text
        // is no date, which LeggiData reports through its result, whereas ConvertiValore throws.
        const char* testo;
        QVariant atteso;
    } casi[] = {
        {"15/03/2024", QDate(2024, 3, 15)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"29/02/2023", QVariant()},
        {"31/04/2024", QVariant()},
        {"01/01/0099", QVariant()},
        {"1/3/2024", QDate(2024, 3, 1)},
        {" 15/03/2024 ", QDate(2024, 3, 15)},
        {"15.03.24", QDate(2024, 3, 15)},
        {"2024-03-15", QDate(2024, 3, 15)},
        {"15/03/2024 10:30", QDateTime(QDate(2024, 3, 15), QTime(10, 30))},
        {"15/0a/2024", QVariant()},
        {"15-03/2024", QVariant()},
    };
    for (const auto& caso : casi) {
        // The comparison also tells a day from a day with a time: only the row with "10:30"
        // expects a QDateTime. Both separators must be the same, so "15-03/2024" is refused, and
        // "0099" is not taken as a short form of 99.
        EXPECT_EQ(frame::LeggiData(QString::fromLatin1(caso.testo)), caso.atteso) << caso.testo;
    }
}
