/*
 * Checks how a line of fields enclosed in "#" is split into a fixed record, how amounts and
 * numeric keys are read from text, and how a data file is read line by line. The splitting and
 * parsing tests work on strings in memory. The reader tests write exact bytes to a temporary
 * folder and read them back, so encoding, line ends and error texts are covered too. Expected
 * failures go through the supporto helpers, which hand back the raised error or its number for
 * comparison.
 */
#include "basedata/RigheBaseDati.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/FileDiProva.h"

namespace {

using basedata::CampiRecord;

// The length of campi is also the expected return value, so empty fields count when they are
// closed: "##" expects 1, while "#" expects 0.
struct CasoDivisione
{
    const char* riga;
    std::vector<const char*> campi; // the expected fields from position 0; the rest empty
};

TEST(SeparaCampi, DivideLeRigheBenFormate)
{
    const CasoDivisione casi[] = {
        {"#A#,#12#,##", {"A", "12", ""}},
        {"#A#;#B#", {"A", "B"}}, // the separator is not checked
        {"", {}},                // an empty line: all fields empty
        {"#", {}},
        {"##", {""}},
        {"#A#,#B#x", {"A", "B"}},  // one character after the last field is ignored
        {"#A#,#B#xy", {"A", "B"}}, // and so are two
        {"#A#,#", {"A"}},
        {"#Perché l'€ #,# 1.234,50 #", {"Perché l'€ ", " 1.234,50 "}},
        {"#null#,#Null#,#NULL#,#x null#", {"", "Null", "NULL", "x null"}},
    };
    for (const auto& caso : casi) {
        CampiRecord campi;
        // Old text in every position shows that the split clears what the line does not fill. With
        // a fresh record, a position left untouched would look the same as one cleared.
        campi.fill(QStringLiteral("vecchio"));
        EXPECT_EQ(basedata::SeparaCampiRiga(QString::fromUtf8(caso.riga), campi), int(caso.campi.size()))
            << caso.riga;
        for (int i = 0; i < 50; ++i) {
            const QString atteso = i < int(caso.campi.size()) ? QString::fromUtf8(caso.campi[i]) : QString();
            EXPECT_EQ(campi[i], atteso) << caso.riga << " campo " << i;
        }
        EXPECT_EQ(campi[50], QStringLiteral("vecchio")) << "position 50 is never cleared";
    }
}

// The raw split keeps the word null as text, where SeparaCampiRiga turns an exact lower-case
// "null" into an empty field.
TEST(SeparaCampi, GrezziTieneNull)
{
    CampiRecord campi;
    basedata::SeparaCampiGrezzi(QStringLiteral("#null#,#Null#,##"), campi);
    EXPECT_EQ(campi[0], QStringLiteral("null"));
    EXPECT_EQ(campi[1], QStringLiteral("Null"));
    EXPECT_EQ(campi[2], QString());
}

// Each field holds its own position, so RigaDiCampi(3) gives "#0#,#1#,#2#" and a misplaced field
// shows in its value.
QString RigaDiCampi(int numero)
{
    QStringList campi;
    for (int i = 0; i < numero; ++i) {
        campi << QStringLiteral("#%1#").arg(i);
    }
    return campi.join(QLatin1Char(','));
}

TEST(SeparaCampi, CinquantunoCampiECinquantadueErrore)
{
    CampiRecord campi;
    // A value already in position 50 tells appending from assigning: field "50" must give "x50". A
    // caller that reuses a record for lines of 51 fields has to empty this position itself.
    campi[50] = QStringLiteral("x");
    basedata::SeparaCampiRiga(RigaDiCampi(51), campi);
    EXPECT_EQ(campi[49], QStringLiteral("49"));
    EXPECT_EQ(campi[50], QStringLiteral("x50")) << "the 51st field is appended to position 50";

    // The 52nd field would need position 51, which is past the end of the record.
    EXPECT_EQ(supporto::NumeroErrore([&] { basedata::SeparaCampiRiga(RigaDiCampi(52), campi); }),
              platform::Errore::IndiceFuoriIntervallo);
}

TEST(SeparaCampi, RigheMalformateTraboccano)
{
    // Three characters left after the last closed field are an error, where one or two are
    // ignored. "#A#,#" leaves ",#" and passes with one field, while "#A#,#B" leaves ",#B" and
    // fails.
    const char* righe[] = {"#A#,#B", "#A#,#B#xyz", "#A"};
    for (const char* riga : righe) {
        CampiRecord campi;
        EXPECT_EQ(
            supporto::NumeroErrore([&] { basedata::SeparaCampiRiga(QString::fromLatin1(riga), campi); }),
            platform::Errore::Overflow)
            << riga;
    }
    // A field left open at the end of a long line is still reported, not cut.
    CampiRecord campi;
    const QString aperta = QStringLiteral("#A#,#") + QString(40000, QLatin1Char('a'));
    EXPECT_EQ(supporto::NumeroErrore([&] { basedata::SeparaCampiRiga(aperta, campi); }),
              platform::Errore::Overflow);
}

TEST(SeparaCampi, UnaRigaPiuLungaDi32767CaratteriSiDivideIntera)
{
    const QString nota(40000, QLatin1Char('n'));
    // The lengths sit on both sides of 32767, the largest signed 16-bit value. The short field
    // after the long one shows that splitting goes on at the right place.
    for (const int lunghezza : {32766, 32767, 32768}) {
        const QString riga = QStringLiteral("#1#,#") + nota.left(lunghezza) + QStringLiteral("#,#fine#");
        CampiRecord campi;
        // The count must hold before the fields are looked at, hence ASSERT: a wrong count ends
        // the test here.
        ASSERT_EQ(basedata::SeparaCampiGrezzi(riga, campi), 3) << lunghezza;
        EXPECT_EQ(campi[1].size(), lunghezza);
        EXPECT_EQ(campi[2], QStringLiteral("fine"));
    }
}

// An amount is read as the longest numeric start of the text, with blanks skipped and only the dot
// as decimal sign. So "12,50" stops at the comma and gives 12, "1E" gives 1, and text with no
// number gives 0 instead of an error.
TEST(LeggiImporto, RegolaDegliImporti)
{
    const struct
    {
        const char* testo;
        double valore;
    } casi[] = {
        {"12,50", 12.0}, {"12.50", 12.5}, {" 1 234.5 ", 1234.5}, {"", 0.0},   {"abc", 0.0}, {"-3.25", -3.25},
        {"+7", 7.0},     {"1.2.3", 1.2},  {"1E2", 100.0},        {"1E", 1.0}, {"5kg", 5.0}, {".5", 0.5},
        {"-", 0.0},      {"4000.00", 4000.0}, {"12.", 12.0},       {"0007", 7.0},
    };
    for (const auto& caso : casi) {
        EXPECT_DOUBLE_EQ(basedata::LeggiImporto(QString::fromLatin1(caso.testo)), caso.valore) << caso.testo;
    }
}

// Unlike an amount, a key must be an integer as a whole, apart from blanks around it. "5 Or
// IdAttivita>0" is refused instead of being read as 5, and twenty digits are refused because they
// overflow. The error has to quote the refused text.
TEST(LeggiChiaveNumerica, SoloInteri)
{
    EXPECT_EQ(basedata::LeggiChiaveNumerica(QStringLiteral(" 42 ")), 42);
    EXPECT_EQ(basedata::LeggiChiaveNumerica(QStringLiteral("-7")), -7);
    for (const char* testo : {"", "5 Or IdAttivita>0", "1.0", "12a", "99999999999999999999"}) {
        const auto errore =
            supporto::ErroreDi([&] { basedata::LeggiChiaveNumerica(QString::fromLatin1(testo)); });
        EXPECT_EQ(errore.Numero(), platform::Errore::TipoNonCorrispondente) << testo;
        EXPECT_TRUE(errore.Descrizione().contains(QString::fromLatin1(testo))) << testo;
    }
}

TEST(LettoreBaseDati, LeggeRigaPerRigaENominaFileERigaNegliErrori)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("qv_prova.txt"));
    // windows-1252: 0xE8 is "è"; the second line lacks its end; the third holds an unassigned byte.
    supporto::ScriviByte(percorso, QByteArray("  #perch\xE8#,#null#  \r\n#A#,#B\r\n#x\x81#\r\n"));

    basedata::LettoreBaseDati lettore(percorso);
    CampiRecord campi;
    ASSERT_TRUE(lettore.Leggi(campi));
    EXPECT_EQ(campi[0], QStringLiteral("perchè"));
    EXPECT_EQ(campi[1], QString());
    EXPECT_EQ(lettore.NumeroRiga(), 1);

    const auto errore = supporto::ErroreDi([&] { lettore.Leggi(campi); });
    EXPECT_EQ(
        basedata::MotivoErrore(QStringLiteral("AggProva"), errore, &lettore),
        QStringLiteral(
            "AggProva - 6 - Riga troncata: il campo 2 non è chiuso da \"#\" (file qv_prova.txt, riga 2)"));

    const auto erroreTesto = supporto::ErroreDi([&] { lettore.Leggi(campi); });
    EXPECT_EQ(erroreTesto.Numero(), platform::Errore::TipoNonCorrispondente);
    EXPECT_EQ(lettore.NumeroRiga(), 3);
    EXPECT_FALSE(lettore.Leggi(campi));

    // A missing file already fails in the constructor, before any read.
    EXPECT_EQ(supporto::NumeroErrore([&] { basedata::LettoreBaseDati(cartella.filePath("manca.txt")); }),
              platform::Errore::FileNonTrovato);
}

TEST(LettoreBaseDati, CampiMinimi)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("qv_prova.txt"));
    supporto::ScriviByte(percorso, QByteArray("#1#,#2#,#3#\r\n#1#,#2#,#3#,#4#\r\n#1#,#2#\r\n"));
    // The last argument is the fewest fields a line may have. With 3, the lines of three and four
    // fields pass and the line of two raises error 9.
    basedata::LettoreBaseDati lettore(percorso, basedata::LettoreBaseDati::Divisione::ConNull, 3);
    CampiRecord campi;
    ASSERT_TRUE(lettore.Leggi(campi));
    ASSERT_TRUE(lettore.Leggi(campi)) << "a field past the layout is left unread";
    const auto errore = supporto::ErroreDi([&] { lettore.Leggi(campi); });
    EXPECT_EQ(basedata::MotivoErrore(QStringLiteral("AggProva"), errore, &lettore),
              QStringLiteral(
                  "AggProva - 9 - Riga incompleta: campi letti 2, attesi 3 (file qv_prova.txt, riga 3)"));
}

TEST(LettoreBaseDati, ContaRigheEFileVuoto)
{
    QTemporaryDir cartella;
    const QString pieno = cartella.filePath(QStringLiteral("pieno.txt"));
    const QString vuoto = cartella.filePath(QStringLiteral("vuoto.txt"));
    // The blank middle line and the last line without a line end both count, which makes three. A
    // missing file counts as empty here, although the reader refuses it.
    supporto::ScriviByte(pieno, QByteArray("#a#\r\n\r\n#b#"));
    supporto::ScriviByte(vuoto, QByteArray());
    EXPECT_EQ(basedata::ContaRighe(pieno), 3);
    EXPECT_EQ(basedata::ContaRighe(vuoto), 0);
    EXPECT_EQ(basedata::ContaRighe(cartella.filePath("manca.txt")), 0);
    EXPECT_FALSE(basedata::FileVuoto(pieno));
    EXPECT_TRUE(basedata::FileVuoto(vuoto));
    EXPECT_TRUE(basedata::FileVuoto(cartella.filePath("manca.txt")));
}

} // namespace
