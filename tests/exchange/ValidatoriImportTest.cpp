/*
 * Checks the rules that read the import file's texts (numbers, dates, codes, addresses,
 * separators, field counts) in three ways: tables of texts with the expected verdict, independent
 * references such as patterns and std::from_chars, and comparison of the string view forms with
 * the plain ones. The tests on whole files write small ones to a temporary directory and examine
 * them. Some tests run under a temporary regional setting, because the file's forms are fixed and
 * must not follow the machine's. Where a rule depends on today's date, a fixed day is passed in.
 */
#include "exchange/ValidatoriImport.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/TestoAnsi.h"
#include "support/FileDiProva.h"
#include "support/LocaleTemporaneo.h"

namespace {

using namespace exchange;

// Runs a one-argument test over pairs of text and expected verdict. It uses EXPECT, so a wrong
// pair prints its text and the rest still run. A function that needs more arguments is wrapped in
// a lambda by the caller, as for the payslip month and the separators.
template <typename Funzione>
void Tabella(Funzione f, std::initializer_list<std::pair<const char*, bool>> casi)
{
    for (const auto& [testo, atteso] : casi) {
        EXPECT_EQ(f(QString::fromUtf8(testo)), atteso) << testo;
    }
}

TEST(ValidatoriImport, IndirizzoEmail)
{
    const QString lungo = QString(70, 'a') + QStringLiteral("@esempio.it"); // 81 characters
    // The limit is 80 characters: 70 plus the 11 of "@esempio.it" is one too many, and mid(1)
    // drops one letter to reach exactly 80. Besides real addresses, the empty text and the exact
    // word "Mail" pass, "mail" does not.
    EXPECT_FALSE(ControllaIndirizzoImport(lungo));
    EXPECT_TRUE(ControllaIndirizzoImport(lungo.mid(1)));
    Tabella(ControllaIndirizzoImport, {{"Mail", true},
                                       {"", true},
                                       {"mail", false},
                                       {"nome@dominio.it", true},
                                       {"n@d.i", true},
                                       {"nome@.it", false},
                                       {"nome@dominio.", false},
                                       {"nome@d.", false},
                                       {".nome@dominio.it", false},
                                       {"@dominio.it", false},
                                       {"a@b@dominio.it", false},
                                       {"nome @dominio.it", false},
                                       {"nome,x@dominio.it", false},
                                       {"nome/x@dominio.it", false},
                                       {"nome..x@dominio.it", false},
                                       {"nomedominio.it", false}});
}

TEST(ValidatoriImport, TipoNumericoNelleFormeDelFile)
{
    struct Caso
    {
        QVariant valore;
        const char* tipo;
        bool atteso;
    };
    // The whole-number types differ only in their upper bound: 32767 passes as integer and 32768
    // does not, while -40000 passes. Type names are case-sensitive. A name that is not known, such
    // as "Long" or "stringa", accepts a text like "x" but still refuses a null variant.
    const Caso casi[] = {
        {"12", "long", true},        {"-5", "long", true},          {"12,5", "long", false},
        {"1.000", "long", false},    {"12.5", "long", false},       {"", "long", false},
        {"12a", "long", false},      {"32767", "integer", true},    {"32768", "integer", false},
        {"-40000", "integer", true}, {"255", "byte", true},         {"256", "byte", false},
        {"12.50", "double", true},   {"-12.50", "double", true},    {"0", "double", true},
        {"12,50", "double", false},  {"1,234.50", "double", false}, {"12.", "double", false},
        {".5", "double", false},     {"1e3", "double", false},      {" 12", "double", false},
        {"3.5", "single", true},     {QVariant(), "long", false},   {QVariant(), "double", false},
        {QVariant(), "Long", false}, {"x", "Long", true},           {"x", "stringa", true},
    };
    // The machine's own writing plays no part.
    supporto::LocaleTemporaneo italiano(supporto::LocaleTemporaneo::Italia());
    // Italian settings use the comma as decimal mark, yet "12,50" must stay refused and "12.50"
    // accepted.
    for (const Caso& caso : casi) {
        EXPECT_EQ(ControllaTipoNumerico(caso.valore, QString::fromUtf8(caso.tipo)), caso.atteso)
            << caso.valore.toString().toStdString() << " " << caso.tipo;
    }
    bool ok = false;
    EXPECT_DOUBLE_EQ(LeggiNumeroFile(QStringLiteral("-1234.50"), &ok), -1234.5);
    EXPECT_TRUE(ok);
    // A refused text is valued 0, which is also a valid amount, so a caller can tell the two apart
    // only by ok.
    EXPECT_EQ(LeggiNumeroFile(QStringLiteral("12,50"), &ok), 0);
    EXPECT_FALSE(ok);
}

// Awkward texts through the test by type, against plain references: the file's forms as patterns,
// the whole numbers compared as QString::toDouble reads them and valued as QString::toInt does, the
// amounts valued bit for bit as from_chars reads their characters.
TEST(ValidatoriImport, TipoNumericoPerTipoEValori)
{
    // Seventy zeros push a text past 64 characters, so the long forms are tried as well. Leading
    // zeros must not change the value: zeri + "255" still fits a byte and zeri + "256" does not.
    const QString zeri(70, '0');
    const QStringList testi = {"",
                               " ",
                               "0",
                               "-0",
                               "-",
                               "--1",
                               "+1",
                               "1 ",
                               " 1",
                               "\t1",
                               QStringLiteral("1\u00A0"),
                               "12",
                               "-12",
                               "007",
                               "255",
                               "256",
                               "-255",
                               "32767",
                               "32768",
                               "-40000",
                               "12.0",
                               "12.",
                               ".5",
                               "1234.50",
                               "-1234.50",
                               "-0.00",
                               "0.1",
                               "12,50",
                               "1e3",
                               "null",
                               "1.2.3",
                               QStringLiteral("\u0663"),
                               QStringLiteral("\uFF11"),
                               zeri + "255",
                               zeri + "256",
                               "-" + zeri + "1",
                               zeri + "12.5",
                               "2147483647",
                               "2147483648",
                               "-2147483648",
                               "-2147483649",
                               "99999999999999999999",
                               "-99999999999",
                               "123456789012345",
                               "1234567890123456",
                               "0.000000000000001",
                               "999999999999999.9",
                               "99999999999999.9",
                               "123456789012345.67",
                               QString(70, '9') + ".5"};
    const QRegularExpression intera(QStringLiteral("^-?[0-9]+$"));
    const QRegularExpression decimale(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    // Comparing the bits shows what == would hide: -0.0 equals 0.0 but differs in its sign bit.
    const auto bit = [](double valore) { return std::bit_cast<std::uint64_t>(valore); };
    supporto::LocaleTemporaneo italiano(supporto::LocaleTemporaneo::Italia());
    for (const QString& testo : testi) {
        SCOPED_TRACE(testo.toStdString());
        const bool formaIntera = intera.match(testo).hasMatch();
        const bool formaDecimale = decimale.match(testo).hasMatch();
        const double numero = QLocale::c().toDouble(testo);
        EXPECT_EQ(ControllaTipoNumerico(testo, TipoNumerico::Long), formaIntera);
        EXPECT_EQ(ControllaTipoNumerico(testo, TipoNumerico::Integer), formaIntera && numero <= 32767);
        EXPECT_EQ(ControllaTipoNumerico(testo, TipoNumerico::Byte), formaIntera && numero <= 255);
        EXPECT_EQ(ControllaTipoNumerico(testo, TipoNumerico::Double), formaDecimale);
        EXPECT_EQ(ControllaTipoNumerico(testo, TipoNumerico::Single), formaDecimale);
        if (formaIntera) {
            // Texts beyond the range of int are in the list too: toInt gives 0 for "2147483648",
            // and ValoreIntero must do the same.
            EXPECT_EQ(ValoreIntero(testo), testo.toInt());
        }
        bool ok = true;
        const double valore = LeggiNumeroFile(QStringView(testo), &ok);
        EXPECT_EQ(ok, formaDecimale);
        if (formaDecimale && testo.size() < 64) {
            const QByteArray caratteri = testo.toLatin1();
            // from_chars leaves its target alone when it fails, so starting from 1 would make a
            // failed reference show up instead of passing as 0.
            double atteso = 1;
            std::from_chars(caratteri.constData(), caratteri.constData() + caratteri.size(), atteso);
            EXPECT_EQ(bit(valore), bit(atteso));
        } else {
            EXPECT_EQ(valore, formaDecimale ? testo.toDouble() : 0);
        }
    }

    // Amounts of every shape the exporter writes, bit for bit.
    std::mt19937 caso(20161231);
    // The generator has a fixed seed, so the same 20000 texts come up in each run and a failure
    // can be repeated.
    for (int i = 0; i < 20000; ++i) {
        QString testo = caso() % 2 == 0 ? QStringLiteral("-") : QString();
        const auto cifre = [&](unsigned quante) {
            for (unsigned c = 0; c < quante; ++c) {
                testo += QChar(u'0' + static_cast<char16_t>(caso() % 10));
            }
        };
        // One to twelve digits, then in three cases out of four a point with one to eight more, as
        // in "-007.50". These texts always have the accepted form, so no ok is asked for below.
        cifre(1 + caso() % 12);
        if (caso() % 4 != 0) {
            testo += QLatin1Char('.');
            cifre(1 + caso() % 8);
        }
        const QByteArray caratteri = testo.toLatin1();
        double atteso = 1;
        std::from_chars(caratteri.constData(), caratteri.constData() + caratteri.size(), atteso);
        ASSERT_EQ(bit(LeggiNumeroFile(testo, nullptr)), bit(atteso)) << caratteri.constData();
    }
}

TEST(ValidatoriImport, CifreETelefono)
{
    // An empty text counts as digits in both tests, so a caller that needs a value must check for
    // empty itself. The telephone form adds the slash, backslash, point and space, but not the
    // hyphen.
    Tabella(SoloCifre, {{"", true}, {"0123", true}, {"12a", false}, {"1 2", false}, {"-1", false}});
    Tabella(SoloCifreTelefono,
            {{"", true}, {"011/123.45 67", true}, {"011\\123", true}, {"011-123", false}, {"12a/3", false}});
}

TEST(ValidatoriImport, MeseCedolino)
{
    // The rule compares the year with the current one, so the day is fixed here to keep the
    // verdicts from changing with time. Ten years either way are accepted, ends included: from
    // 2020 that is 2010 to 2030.
    const QDate oggi(2020, 6, 1);
    const auto mese = [&oggi](const QString& testo) { return formatoMeseCedolino(testo, oggi); };
    Tabella(mese, {{"07/2020", true},
                   {"13/2020", false},
                   {"00/2020", true},
                   {"7/2020", false},
                   {"07-2020", false},
                   {"ab/2020", false},
                   {"07/2010", true},
                   {"07/2009", false},
                   {"07/2030", true},
                   {"07/2031", false}});
}

TEST(ValidatoriImport, CodiceFiscale)
{
    // Two lengths are accepted, 16 characters and 11. In the second text letters fill the seven
    // places where digits normally stand, a substitution the codice fiscale allows to tell apart
    // people whose codes would coincide. In the 16-character form a lower-case letter at either
    // end is refused.
    Tabella(FormatoCodiceFiscale, {{"RSSMRA80A01H501U", true},
                                   {"RSSMRALLALMHLMMU", true},
                                   {"RSSMRA80A01H501u", false},
                                   {"rSSMRA80A01H501U", false},
                                   {"RSSMRA80A01H5011", false},
                                   {"RSSMRA80A01H5-1U", false},
                                   {"RSSMR180A01H501U", false},
                                   {"RSSMRA80101H501U", false},
                                   {"12345678901", true},
                                   {"1234567890A", false},
                                   {"1234567890Z", false},
                                   {"1234567890a", true},
                                   {"123456789012", false},
                                   {"", false}});
}

TEST(ValidatoriImport, DataGiornoMeseAnno)
{
    supporto::LocaleTemporaneo inglese(supporto::LocaleTemporaneo::RegnoUnito());
    Tabella(FormatoData, {{"31/12/2020", true},
                          {"12/31/2020", false},
                          {"1/1/2020", false},
                          {"31-12-2020", false},
                          {"30/02/2020", false},
                          {"29/02/2020", true},
                          {"2020-12-31", false},
                          {"", false}});
    // The day comes first: 5 March, not 3 May. Both values are possible months, so a swapped
    // reading would still give a valid date and go unnoticed without this check.
    EXPECT_EQ(LeggiDataFile(QStringLiteral("05/03/2016")), QDate(2016, 3, 5));
}

TEST(ValidatoriImport, NumeroCampiRecord)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("f"));
    // campi includes the type itself, which replaces the first value: riga("Z", 3) gives
    // "#Z#,#x#,#x#".
    const auto riga = [](const char* tipo, int campi) {
        QStringList valori(campi, QStringLiteral("x"));
        valori[0] = QString::fromUtf8(tipo);
        return QLatin1Char('#') + valori.join(QStringLiteral("#,#")) + QLatin1Char('#');
    };
    // The right counts are 31 fields for A, 32 for B and 11 for C. All eight lines count as lines,
    // but only the two A, the B and the C as records. The Z line and the one with a small "a" are
    // neither counted nor checked, and leading spaces do not hide a record.
    platform::TestoAnsi::ScriviRighe(percorso, {riga("Z", 3), riga("A", 31), "", "   ", riga("B", 32),
                                                riga("C", 11), "  " + riga("A", 31), riga("a", 5)});
    ConteggioCampi conteggio = NumeroCampiRecord(percorso);
    EXPECT_TRUE(conteggio.corretto);
    EXPECT_EQ(conteggio.righe, 8);
    EXPECT_EQ(conteggio.record, 4);

    // One field too few or too many in the middle line, between two lines that are in order.
    for (const QString& sbagliata : {riga("A", 30), riga("B", 31), riga("C", 12)}) {
        platform::TestoAnsi::ScriviRighe(percorso, {riga("A", 31), sbagliata, riga("Z", 1)});
        conteggio = NumeroCampiRecord(percorso);
        EXPECT_FALSE(conteggio.corretto) << sbagliata.toStdString();
        // Reading goes on to the end.
        EXPECT_EQ(conteggio.righe, 3);
    }

    // This form takes one field count for the whole file and counts the Z line as a record too;
    // the empty line is counted as a line but not checked.
    platform::TestoAnsi::ScriviRighe(percorso, {riga("Z", 2), "", riga("A", 2)});
    conteggio = NumeroCampiRecordOLD(percorso, 2);
    EXPECT_TRUE(conteggio.corretto);
    EXPECT_EQ(conteggio.righe, 3);
    EXPECT_EQ(conteggio.record, 2);
    EXPECT_FALSE(NumeroCampiRecordOLD(percorso, 3).corretto);

    // A missing file is reported by raising an error, not by a result with corretto false.
    EXPECT_EQ(supporto::NumeroErrore([&] { NumeroCampiRecord(cartella.filePath(QStringLiteral("manca"))); }),
              platform::Errore::FileNonTrovato);
}

// The intake's examination of a file with characters outside ASCII: each counts as one character, a
// non-breaking space is no blank, and the line ends of every kind separate the lines.
TEST(ValidatoriImport, EsameFileConCaratteriNonAscii)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("f"));
    const auto riga = [](const QString& tipo, int campi, const QString& valore) {
        QStringList valori(campi, valore);
        valori[0] = tipo;
        return QLatin1Char('#') + valori.join(QStringLiteral("#,#")) + QLatin1Char('#');
    };
    struct Caso
    {
        QStringList righe;
        // Counts lines that have any character at all: in the fourth case the line of three spaces
        // counts and the empty one does not.
        qint64 righeNonVuote;
        bool separatori;
        qint64 record;
        bool corretto;
    };
    // The separators and the field counts are judged apart. The fourth case has good separators
    // and one field too few; the last has the right count but a ";" after the closing "#". A line
    // that is not recognised as a record, like the second of the second case, can spoil the
    // separators but not the field count.
    const Caso casi[] = {
        {{riga("A", 31, "€è"), "  " + riga("C", 11, "ß") + "  ", riga("B", 32, "x")}, 3, true, 3, true},
        // A non-breaking space before the type: not a record, and the line does not open with "#".
        {{riga("A", 31, "x"), QChar(0xA0) + riga("C", 11, "x")}, 2, false, 1, true},
        {{riga("A", 31, "x"), riga("C", 11, "#é")}, 2, false, 2, false},
        {{riga("A", 30, "€"), "", "   "}, 2, true, 1, false},
        {{riga("C", 11, "x") + ";", "é"}, 2, false, 1, true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.righe.join(QLatin1Char('|')).toStdString());
        platform::TestoAnsi::ScriviRighe(percorso, caso.righe);
        const EsameFile esame = EsaminaFileImport(percorso);
        EXPECT_EQ(esame.campi.righe, caso.righe.size());
        EXPECT_EQ(esame.righeNonVuote, caso.righeNonVuote);
        EXPECT_EQ(esame.separatoriCorretti, caso.separatori);
        EXPECT_EQ(esame.campi.record, caso.record);
        EXPECT_EQ(esame.campi.corretto, caso.corretto);
    }
    // The same lines ended by CR alone and by LF alone.
    for (const QByteArray& fine : {QByteArray("\r"), QByteArray("\n")}) {
        QFile file(percorso);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written as raw bytes, without the Text flag, so that no line end is translated. The
        // doubled line end makes an empty second line, hence three lines of which two have text,
        // and the last one counts although nothing ends it.
        file.write(platform::TestoAnsi::Codifica(riga("A", 31, "€")) + fine + fine +
                   platform::TestoAnsi::Codifica(riga("C", 11, "x")));
        file.close();
        const EsameFile esame = EsaminaFileImport(percorso);
        EXPECT_EQ(esame.campi.righe, 3);
        EXPECT_EQ(esame.righeNonVuote, 2);
        EXPECT_TRUE(esame.separatoriCorretti);
        EXPECT_EQ(esame.campi.record, 2);
        EXPECT_TRUE(esame.campi.corretto);
    }
}

TEST(ValidatoriImport, Separatori)
{
    const QChar virgola(','), cancelletto('#');
    // The verdicts fit one rule: a "#" may stand at either end of the line or next to a comma.
    // "#A#,##,#y#" passes with its empty field, while "#A#,#x#y#" fails at the "#" between x and
    // y, and "#A##" at the second "#".
    Tabella([&](const QString& r) { return SeparatoriRiga(r, virgola, cancelletto); }, {{"#A#,#x#y#", false},
                                                                                        {"#A#,##,#y#", true},
                                                                                        {"#A#,#x#", true},
                                                                                        {"#A#;#x#", false},
                                                                                        {"A#,#x#", false},
                                                                                        {"#A#,#x", false},
                                                                                        {"##", true},
                                                                                        {"#", true},
                                                                                        {"#A#,#", true},
                                                                                        {"#A##", false}});
}

TEST(ValidatoriImport, RoutineNonChiamate)
{
    EXPECT_EQ(InvertiGiornoMese(QStringLiteral("05/03/2016")), QStringLiteral("03/05/2016"));
    // The line is quoted after its type, then come the code and its text. Each type has its own
    // texts: code 10 is unknown for a B line and a cost centre error for a C line.
    EXPECT_EQ(MessaggioErroreRigaB(QStringLiteral("1,2"), 10),
              QStringLiteral("RIGA: #B#,1,2\r\nErr. 10: ERRORE SCONOSCIUTO.\n\r\r\n"));
    EXPECT_EQ(MessaggioErroreRigaC(QStringLiteral("1,2"), 10),
              QStringLiteral("RIGA: #C#,1,2\r\nErr. 10: CENTRO DI COSTO NON VALIDO.\n\r\r\n"));
    EXPECT_TRUE(
        MessaggioErroreRigaC(QString(), 1)
            .contains(QStringLiteral(
                "E' POSSIBILE IMPORTARE DATI ESCLUSIVAMENTE PER ATTIVITA' CONTENUTE NELLE PRATICHE")));
    EXPECT_TRUE(MessaggioErroreRigaB(QString(), 2).contains(QStringLiteral("AL 3° 2000, E LA CHIUSURA.")));
    EXPECT_TRUE(MessaggioErroreRigaB(QString(), 24).endsWith(QStringLiteral("IN MODO DEFINITIVO.\n\r\r\n")));
    EXPECT_TRUE(MessaggioErroreRigaC(QString(), 24).endsWith(QStringLiteral("IN MODO DEFINITIVO\n\r\r\n")));
    EXPECT_TRUE(
        MessaggioErroreRigaC(QString(), 21)
            .contains(QStringLiteral("CONCORRONO AL CALCOLO DEL TOTALE ISTRUTTORIA, NON DEVE SUPERARE")));
    // Known codes lie between 1 and 24, so these are the nearest values outside and a negative
    // one.
    for (int codice : {0, 25, -1}) {
        EXPECT_TRUE(
            MessaggioErroreRigaB(QString(), codice).contains(QStringLiteral(": ERRORE SCONOSCIUTO.")));
        EXPECT_TRUE(
            MessaggioErroreRigaC(QString(), codice).contains(QStringLiteral(": ERRORE SCONOSCIUTO.")));
    }
}

// The view forms against the plain tests, on awkward texts and on every short text over an
// alphabet of the characters those tests look at.
TEST(ValidatoriImport, FormeSuVisteComeLeSemplici)
{
    QStringList testi{"",   " ", "\t",  "\u00A0", "0", "-0", "-0.00",
                      "00", "-", "--1", "+1",     "1", "-1", "12345"};
    testi += {"-1234", "123456", "1.5", "1,5", "-1.50", ".5", "5.", "1.2.3", "0.1", "0.3", "121.25"};
    testi += {"-123456.789", "1e5", "0x10", "null", "NULL", "123456789012345", "1234567890123456"};
    // The last of these is 2^53 + 1, the first whole number a double cannot hold, so both forms
    // must round it alike.
    testi += {"12345678901234.5", "0.000000000000001", "99999999999999.99", "9007199254740993"};
    testi += {"000000000000000000001", "922337203685477580", QString(70, '9') + ".5"};
    testi += {"12/2016", "01/2016", "13/2016", "00/2016", "1/2016", "03/2023", "03-2023", "15/03/2023"};
    testi +=
        {"31/02/2023", "29/02/2024", "29/02/2023", "29/02/1900", "29/02/2000", "00/01/2023", "01/00/2023"};
    testi +=
        {"01/01/0000", "01/01/0001", "31/12/9999", "15-03-2023", "2023-03-15", "15/03/23", " 15/03/2023"};
    testi += {"15/03/2023 ", "\uFF11\uFF12", "\u0663", "\u20AC", "\u00E0", "\u0178", "\u00B2"};
    testi +=
        {"RSSMRA80A01H501U", "12345678901", "a@b.it", "a@b", "@b.it", "a@.it", "a@b.", "a@bc.", "a@b.cd"};
    testi += {"a@bc.d", "a..b@c.it", ".a@b.it", "a@b@c.it", "a b@c.it", "a,b@c.it", "a/b@c.it", "a@b..it"};
    testi += {"Mail", "mail", "Mail ", "a.b@c.d.e", "a@b.c.", "011 123", "011/123", "011\\123", "011-123"};
    // 79, 80 and 81 characters, on both sides of the address limit.
    testi += {QString(68, 'x') + "@esempio.it", QString(69, 'x') + "@esempio.it",
              QString(70, 'x') + "@esempio.it"};
    // Every text of up to four characters over the characters the tests tell apart.
    const QString alfabeto = QStringLiteral("09-./@, A\u00A0");
    QStringList corti{QString()};
    // The alphabet has ten characters, so with the empty text this makes 1 + 10 + 100 + 1000 +
    // 10000 = 11111 texts.
    for (int lunghezza = 1; lunghezza <= 4; ++lunghezza) {
        QStringList piuLunghi;
        for (const QString& testo : corti) {
            // Only texts of the length before are extended; without this test the shorter ones
            // would be extended again and come up twice. The new ones are gathered apart, since
            // corti must not grow while it is being walked.
            if (testo.size() == lunghezza - 1) {
                for (const QChar c : alfabeto) {
                    piuLunghi << testo + c;
                }
            }
        }
        corti << piuLunghi;
    }
    testi << corti;

    const QDate oggi(2026, 6, 15);
    for (const QString& testo : testi) {
        SCOPED_TRACE(testo.toStdString());
        // The variable has the same name as the namespace. A name before "::" is looked up among
        // namespaces and types only, so vista::SoloCifre(vista) finds both.
        const QStringView vista = testo;
        EXPECT_EQ(vista::ControllaIndirizzoImport(vista), ControllaIndirizzoImport(testo));
        EXPECT_EQ(vista::SoloCifre(vista), SoloCifre(testo));
        const bool intero = vista::InteroFile(vista);
        EXPECT_EQ(intero, ControllaTipoNumerico(testo, QStringLiteral("long")));
        // Eighteen characters fit a 64-bit integer whatever the digits, nineteen may not. Longer
        // whole numbers, such as the 1 behind twenty zeros, are checked for their form only.
        if (intero && testo.size() <= 18) {
            EXPECT_EQ(vista::ValoreIntero(vista), testo.toLongLong());
        }
        bool ok = false;
        bool okSemplice = false;
        const double numero = LeggiNumeroFile(vista, &ok);
        const double numeroSemplice = LeggiNumeroFile(testo, &okSemplice);
        EXPECT_EQ(ok, okSemplice);
        // To the bit: a "-0" stays negative.
        EXPECT_EQ(std::bit_cast<quint64>(numero), std::bit_cast<quint64>(numeroSemplice));
        EXPECT_EQ(vista::formatoMeseCedolino(vista, oggi), formatoMeseCedolino(testo, oggi));
        EXPECT_EQ(vista::FormatoData(vista), FormatoData(testo));
    }
}

} // namespace
