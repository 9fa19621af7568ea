/*
 * Checks how a "#...#" record is split into slots, how a single field is cut out of a text by its
 * position, and how a downloaded bundle is taken apart into lines and written out as files. The
 * tests climb in that order: splitting into the caller's slots, the same into the context's slots,
 * then parsing a bundle in memory and unpacking it on disk. Small helpers reduce each outcome to
 * one comparable value, such as the filled slots, an error number or a file's bytes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/Errore.h"
#include "server/Record.h"
#include "support/ContestoDiProva.h"

using server::Campi;
using supporto::ContestoDiProva;

namespace {

// Drops empty slots at the end only, so an empty field before a filled one stays in the list:
// "##,#W#" gives {"", "W"}. Trailing empty fields are therefore not told apart from unused slots.
QStringList Riempiti(const Campi& campi)
{
    QStringList testi;
    for (const QString& campo : campi) {
        testi << campo;
    }
    while (!testi.isEmpty() && testi.last().isEmpty()) {
        testi.removeLast();
    }
    return testi;
}

// Splits into slots of its own and turns the outcome into a number, 0 when nothing is thrown, so
// success and failure are compared in the same way.
long ErroreDi(const QString& record)
{
    Campi campi;
    try {
        server::DividiCampi(record, campi);
    } catch (const platform::Errore& errore) {
        return errore.Numero();
    }
    return 0;
}

// The marker keeps a file that cannot be opened distinct from an empty one.
QByteArray Contenuto(const QString& percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<mancante>");
}

} // namespace

TEST(DividiCampi, CampiTraCancellettiConUnSeparatoreQualsiasi)
{
    const struct
    {
        const char* record;
        QStringList campi;
    } casi[] = {
        {"#X#,#Y#,#Z#", {"X", "Y", "Z"}},
        {"#X#;#Y#", {"X", "Y"}},
        {"##,#W#", {"", "W"}},
        {"#ab#de#,#fg#", {"ab", "", "fg"}}, // a "#" inside a field ends it early
        {"", {}},
        {"#null#,#Null#", {"null", "Null"}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.record);
        Campi campi;
        // A stale text beyond the fields of each case: if the split left it in place, Riempiti
        // would return eight slots instead of the expected list.
        campi[7] = "vecchio";
        server::DividiCampi(QString::fromLatin1(caso.record), campi);
        EXPECT_EQ(Riempiti(campi), caso.campi);
    }
}

TEST(SeparaCampi, IlTestoNullMinuscoloEVuotoNeiCampiDelContesto)
{
    ContestoDiProva c;
    server::SeparaCampi(*c, "#null#,#Null#,#x#");
    // The lower-case "null" is emptied on this path, while DividiCampi in the test above keeps it
    // as text.
    EXPECT_EQ(c->CampiRecord[0], "");
    EXPECT_EQ(c->CampiRecord[1], "Null");
    EXPECT_EQ(c->CampiRecord[2], "x");
}

TEST(DividiCampi, PiuDi51CampiOUnCampoApertoSonoErrori)
{
    QStringList cinquantuno;
    for (int i = 0; i < 51; ++i) {
        cinquantuno << QString::number(i);
    }
    // Gives "#0#,#1#,...,#50#", which fills the slots 0 to 50 exactly.
    const QString pieno = "#" + cinquantuno.join("#,#") + "#";
    Campi campi;
    server::DividiCampi(pieno, campi);
    EXPECT_EQ(campi[50], "50");
    EXPECT_EQ(ErroreDi(pieno + ",##,##"), 0); // empty fields beyond the 51st pass
    EXPECT_EQ(ErroreDi(pieno + ",#x#"), platform::Errore::IndiceFuoriIntervallo);
    EXPECT_EQ(ErroreDi("#X#,#Y"), platform::Errore::Overflow);
    // No length limit of its own.
    EXPECT_EQ(ErroreDi("#" + QString(40000, 'a') + "#"), 0);
}

// One set of slots reused line after line (longer and shorter fields, empty ones, fewer fields, a
// failing line) holds what a fresh set holds, null slots included; a copy taken of a slot keeps its
// text.
TEST(DividiCampi, SlotRiusatiComeNuovi)
{
    const QStringList righe = {"#lungo lungo#,#x#,#y#,#z#",
                               "#ab#,##,#yy#",
                               "#\u20ac#,#c#d#,#e#",
                               "#1#,#2#,#3",
                               "#1#,#2#,#3#",
                               "",
                               "#a#,#b#,#c#,#d#,#e#,#f#",
                               "##"};
    Campi riusati;
    Campi precedenti;
    for (const QString& riga : righe) {
        SCOPED_TRACE(riga.toStdString());
        // Shares the slots' texts with them.
        const Campi prima = riusati;
        Campi nuovi;
        const long errore = ErroreDi(riga);
        try {
            server::DividiCampi(riga, nuovi);
        } catch (const platform::Errore&) {
        }
        try {
            server::DividiCampi(riga, riusati);
        } catch (const platform::Errore& e) {
            EXPECT_EQ(e.Numero(), errore);
        }
        // The slots are compared after a failing line too, so whatever the failure leaves behind
        // must be the same in both sets.
        for (std::size_t i = 0; i < riusati.size(); ++i) {
            EXPECT_EQ(riusati[i], nuovi[i]) << i;
            // Qt's == takes a null and an empty QString as equal, so the null state needs a check
            // of its own.
            EXPECT_EQ(riusati[i].isNull(), nuovi[i].isNull()) << i;
        }
        // The copy was taken before this line was split, so it must still hold the previous line's
        // result although the slots have been written again.
        EXPECT_EQ(prima, precedenti);
        precedenti = nuovi;
    }
}

TEST(EstraiCampo, IlCampoNEsimoPerdeSempreLUltimoCarattereDelTesto)
{
    // Fields count from 1; a number of 0 or past the end gives the last one. The last field loses
    // its final character whatever that is: "testo#" gives "testo", but "17" with no closing
    // separator gives "1".
    const struct
    {
        const char* testo;
        const char* separatore;
        int n;
        const char* atteso;
    } casi[] = {
        {"3.1#3.4#S#testo#", "#", 1, "3.1"},
        {"3.1#3.4#S#testo#", "#", 4, "testo"},
        {"3.1#3.4#S#testo#", "#", 9, "testo"},
        {"3.1#3.4#S#testo#", "#", 0, "testo"},
        {"17-Personale", "-", 1, "17"},
        {"17", "-", 1, "1"},
        {"", "-", 1, ""},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.testo);
        EXPECT_EQ(server::EstraiCampo(caso.testo, caso.separatore, caso.n), caso.atteso);
    }
}

TEST(LeggiBundle, NomiRigheEChiusureDeiFile)
{
    const QStringList ammessi = {"qv_oper.txt", "qv_compo.txt"};
    // Two files of 2 and 1 lines; a name line closes the file before it; "eof" in lower case is a name.
    const auto contenuto = server::LeggiBundle(
        "#orfano#\r\nqv_oper.txt\r\n#1#\r\n#2#\r\nEOF\r\nqv_compo.txt\r\n#3#\r\n  \r\n#dopo#\r\n", ammessi);
    ASSERT_TRUE(contenuto.nomeRifiutato.isNull());
    ASSERT_EQ(contenuto.file.size(), 2u);
    EXPECT_EQ(contenuto.file[0].righe, QStringList({"#1#", "#2#"}));
    // The line of two blanks ends the file, so "#dopo#" belongs to none; "#orfano#" was dropped
    // because no name had come before it.
    EXPECT_EQ(contenuto.file[1].righe, QStringList({"#3#"}));

    // Without "EOF" a file is closed by the next name or by the end of the text, and the last line
    // counts even without a line break.
    const auto senzaEof = server::LeggiBundle("qv_oper.txt\r\n#1#\r\nqv_compo.txt\r\n#2#", ammessi);
    ASSERT_EQ(senzaEof.file.size(), 2u);
    EXPECT_EQ(senzaEof.file[0].righe, QStringList({"#1#"}));
    EXPECT_EQ(senzaEof.file[1].righe, QStringList({"#2#"}));

    EXPECT_EQ(server::LeggiBundle("qv_oper.txt\r\neof\r\n", ammessi).nomeRifiutato, "eof");
}

TEST(ScompattaBundle, ScriveSoloNomiSempliciEAttesiNellaCartella)
{
    const struct
    {
        const char* nome;
        const char* bundle;
        bool scritto;
    } casi[] = {
        {"buono", "qv_oper.txt\r\n#A#,#1#\r\nEOF\r\nQV_PARTCOMPO.TXT\r\n#B#\r\nEOF\r\n", true},
        {"risalita", "qv_oper.txt\r\n#A#\r\nEOF\r\n../qv_compo.txt\r\n#B#\r\nEOF\r\n", false},
        {"percorso assoluto", "qv_oper.txt\r\n#A#\r\nEOF\r\n/tmp/qv_compo.txt\r\n#B#\r\nEOF\r\n", false},
        {"barra rovescia", "..\\qv_compo.txt\r\n#B#\r\nEOF\r\n", false},
        {"nome sconosciuto", "qv_oper.txt\r\n#A#\r\nEOF\r\navvio.sh\r\n#B#\r\nEOF\r\n", false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ContestoDiProva c;
        const bool scritto = server::ScompattaBundle(*c, caso.bundle, c->CartellaProgramma());
        EXPECT_EQ(scritto, caso.scritto);
        EXPECT_EQ(QFile::exists(c.cartella.File("qv_oper.txt")), caso.scritto);
        if (caso.scritto) {
            EXPECT_TRUE(c.messaggi.Mostrati().empty());
            EXPECT_EQ(Contenuto(c.cartella.File("qv_oper.txt")), "#A#,#1#\r\n");
            EXPECT_EQ(Contenuto(c.cartella.File("QV_PARTCOMPO.TXT")), "#B#\r\n");
        } else {
            ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
            EXPECT_EQ(c.messaggi.Ultimo().titolo, "Dati scaricati");
            EXPECT_TRUE(
                c.messaggi.Ultimo().testo.startsWith("I dati ricevuti dal server nominano un file non "
                                                     "ammesso: \""));
            // In three of the refused cases a good file precedes the bad name; it must not be on
            // disk either, so one bad name refuses the whole bundle.
            EXPECT_EQ(QDir(c.cartella.Percorso()).entryList(QDir::Files), QStringList({"TORVEXIN.ini"}));
        }
    }
}

TEST(ScompattaFileRicevuti, LeggeIlPaccoDellaCartellaDelProgramma)
{
    ContestoDiProva c;
    EXPECT_FALSE(server::ScompattaFileRicevuti(*c));
    QFile bundle(c.cartella.File("tmpFiles.tx1"));
    ASSERT_TRUE(bundle.open(QIODevice::WriteOnly));
    // The byte 0xC8 must come out as the same single byte; a conversion to UTF-8 on the way would
    // turn it into two.
    bundle.write("asse.txt\r\n#01#,#ASSE \xC8#\r\nEOF\r\n\r\n");
    bundle.close();
    EXPECT_TRUE(server::ScompattaFileRicevuti(*c));
    EXPECT_EQ(Contenuto(c.cartella.File("asse.txt")), "#01#,#ASSE \xC8#\r\n");
    EXPECT_TRUE(server::NomiFileScaricabili().contains("qv_proge.txt", Qt::CaseInsensitive));
    EXPECT_TRUE(server::NomiFileScaricabili().contains("QV_SINTTITSTUDIO.TXT"));
}
