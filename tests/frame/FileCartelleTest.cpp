/*
 * Runs the file and folder routines against real files in temporary folders, since their contract
 * is what they leave on disk. Each case writes its inputs with ScriviByte, calls one routine, then
 * checks the remaining bytes and names, or the number that NumeroErrore draws from a thrown error.
 * The folder choice and the text reading also need a ContestoDiProva, which supplies scripted
 * selectors and a folder of its own. The program launch is tried with real processes and a running
 * event loop.
 */
#include "frame/FileCartelle.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/Errore.h"
#include "support/ContestoDiProva.h"
#include "support/FileDiProva.h"

namespace {

// Googletest builds a new object for each TEST_F, so every test starts with an empty folder, and
// QTemporaryDir deletes it with its content at the end.
class SpostaFileTest : public ::testing::Test
{
protected:
    QString Percorso(const QString& nome) const { return m_cartella.filePath(nome); }

    QTemporaryDir m_cartella;
};

TEST_F(SpostaFileTest, SorgenteMancanteNonFaNulla)
{
    supporto::ScriviByte(Percorso("dest.mdb"), "vecchio");
    frame::SpostaFile(Percorso("assente.mdb"), Percorso("dest.mdb"));
    // The folder "nuova" does not exist. The check below that it is still missing shows that an
    // absent source is noticed before a folder gets created.
    frame::SpostaFile(Percorso("assente.mdb"), Percorso("nuova/dest.mdb"));
    EXPECT_EQ(supporto::LeggiByte(Percorso("dest.mdb")), "vecchio");
    EXPECT_FALSE(QDir(Percorso("nuova")).exists());
}

TEST_F(SpostaFileTest, SostituisceLaDestinazioneSenzaLasciareFileTemporanei)
{
    supporto::ScriviByte(Percorso("C_TORVEXIN.mdb"), "compattato");
    supporto::ScriviByte(Percorso("TORVEXIN.mdb"), "originale");
    frame::SpostaFile(Percorso("C_TORVEXIN.mdb"), Percorso("TORVEXIN.mdb"));
    EXPECT_EQ(supporto::LeggiByte(Percorso("TORVEXIN.mdb")), "compattato");
    // Comparing the whole listing catches both a source left behind and a helper file forgotten
    // beside the destination.
    EXPECT_EQ(QDir(m_cartella.path()).entryList(QDir::Files), QStringList{"TORVEXIN.mdb"});
}

TEST_F(SpostaFileTest, CreaLaCartellaMancanteAccettandoAncheLaBarraRovesciata)
{
    supporto::ScriviByte(Percorso("qv_oper.txt"), "dati");
    // On Linux a backslash is an ordinary character in a file name. Reading the result back as
    // "Archivio/qv_oper.txt" proves that it was taken as a separator and did not end up inside one
    // long name.
    frame::SpostaFile(Percorso("qv_oper.txt"), m_cartella.path() + "\\Archivio\\qv_oper.txt");
    EXPECT_EQ(supporto::LeggiByte(Percorso("Archivio/qv_oper.txt")), "dati");
    EXPECT_FALSE(QFile::exists(Percorso("qv_oper.txt")));
}

TEST_F(SpostaFileTest, UnFileSuSeStessoResta)
{
    supporto::ScriviByte(Percorso("TORVEXIN.mdb"), "dati");
    // The two paths differ as text but name the same file. A move that clears the destination
    // first would destroy its own source here.
    frame::SpostaFile(Percorso("TORVEXIN.mdb"), Percorso("./TORVEXIN.mdb"));
    EXPECT_EQ(supporto::LeggiByte(Percorso("TORVEXIN.mdb")), "dati");
}

TEST_F(SpostaFileTest, ErroriLascianoOrigineEDestinazioneComeErano)
{
    supporto::ScriviByte(Percorso("origine.txt"), "dati");
    // The destination's folder is an existing file: no folder can be made there (not even by root).
    supporto::ScriviByte(Percorso("occupato"), "file al posto della cartella");
    // 76 is the number for a destination folder that cannot be made, both here and for the two
    // missing levels of "a/b" further down.
    EXPECT_EQ(supporto::NumeroErrore(
                  [&] { frame::SpostaFile(Percorso("origine.txt"), Percorso("occupato/dest.txt")); }),
              76);
    EXPECT_EQ(supporto::LeggiByte(Percorso("occupato")), "file al posto della cartella");

    // The destination is an existing folder: the copy fails and the folder keeps its content.
    QDir(m_cartella.path()).mkpath("dest.txt");
    supporto::ScriviByte(Percorso("dest.txt/dentro"), "x");
    EXPECT_NE(
        supporto::NumeroErrore([&] { frame::SpostaFile(Percorso("origine.txt"), Percorso("dest.txt")); }), 0);
    EXPECT_EQ(supporto::LeggiByte(Percorso("dest.txt/dentro")), "x");

    // Only one level of folder is created.
    EXPECT_EQ(
        supporto::NumeroErrore([&] { frame::SpostaFile(Percorso("origine.txt"), Percorso("a/b/dest.txt")); }),
        76);
    // A destination without any folder.
    EXPECT_EQ(supporto::NumeroErrore([&] { frame::SpostaFile(Percorso("origine.txt"), "dest.txt"); }), 5);

    // One check after the four failed moves is enough: a failure that consumed the source would
    // still show here.
    EXPECT_EQ(supporto::LeggiByte(Percorso("origine.txt")), "dati");
}

TEST(VerificaNomeFile, CaratteriVietatiEdEstensione)
{
    struct Caso
    {
        const char* nome;
        const char* estensione;
        bool atteso;
    };
    // The extension is compared without regard to case, so "Doc.PDF" passes for ".pdf", and it
    // must be the very end of the name, so "doc.pdf.txt" fails. An empty extension switches off
    // only that check: "a:b" is still refused for its colon.
    const Caso casi[] = {
        {"Doc.PDF", ".pdf", true},      {"certificazione.pdf", ".pdf", true},
        {"a:b.pdf", ".pdf", false},     {"doc.pdf.txt", ".pdf", false},
        {"docpdf", ".pdf", false},      {"senza estensione", "", true},
        {"dir/doc.pdf", ".pdf", false}, {"dir\\doc.pdf", ".pdf", false},
        {"doc*.pdf", ".pdf", false},    {"doc?.pdf", ".pdf", false},
        {"\"doc\".pdf", ".pdf", false}, {"<doc>.pdf", ".pdf", false},
        {"doc|.pdf", ".pdf", false},    {"a:b", "", false},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(frame::VerificaNomeFile(caso.nome, caso.estensione), caso.atteso) << caso.nome;
    }
}

TEST(ScegliCartella, RestituisceLaSceltaOVuotoSeAnnullata)
{
    supporto::ContestoDiProva c;
    c.selettori.RispondiCartella("/home/utente/Scambio");
    EXPECT_EQ(frame::ScegliCartella(*c, "Cartella di destinazione"), "/home/utente/Scambio");
    // Only one answer was scripted, so this second call finds none left and stands for a cancelled
    // dialog.
    EXPECT_EQ(frame::ScegliCartella(*c, "Cartella di destinazione"), "");
    EXPECT_EQ(c.selettori.TitoliMostrati().front(), "Cartella di destinazione");
}

TEST(EseguiEAttendi, AttendeLaFineLasciandoLavorareLInterfaccia)
{
    QTemporaryDir cartella;
    const QString segnale = cartella.filePath("segnale");
    const QString esito = cartella.filePath("esito");
    // The program ends only once the event loop has run the timer that creates the signal
    // file; the time limit stops it should the wait not let events through.
    QTimer::singleShot(0, [&] { supporto::ScriviByte(segnale, ""); });
    // After the script text, sh takes "sh" as $0, the signal path as $1 and the result path as $2.
    frame::EseguiEAttendi("timeout", {"10", "sh", "-c",
                                      "until [ -e \"$1\" ]; do sleep 0.01; done; printf fatto > \"$2\"", "sh",
                                      segnale, esito});
    // Reading without any further wait is the real check: the call may return only after the
    // program has written its result.
    EXPECT_EQ(supporto::LeggiByte(esito), "fatto");
}

TEST(EseguiEAttendi, ProgrammaMancante)
{
    try {
        frame::EseguiEAttendi("/percorso/inesistente/notepad", {"file con spazi.log"});
        FAIL() << "nessun errore";
    } catch (const platform::Errore& e) {
        EXPECT_EQ(e.Numero(), platform::Errore::FileNonTrovato);
        EXPECT_TRUE(
            e.Descrizione().startsWith("Impossibile avviare il programma /percorso/inesistente/notepad"));
    }
}

TEST(LeggiFileTesto, FineRigaComeLaLetturaPerRighe)
{
    supporto::ContestoDiProva c;
    // CR LF and CR end a line; LF alone stays inside it; the last line needs no end; 0x80 is
    // the euro sign in windows-1252.
    supporto::ScriviByte(c.cartella.File("ALLEGATO.txt"), "uno\r\ndue\rtre\nquattro\r\n\r\ncinque \x80\xe8");
    // The file name comes first as a line of its own, and the last line gets a line feed although
    // the file has none there. The doubled CR LF gives the empty line before "cinque".
    EXPECT_EQ(frame::LeggiFileTesto(*c, "ALLEGATO.txt"),
              QString::fromUtf8("ALLEGATO.txt\nuno\ndue\ntre\nquattro\n\ncinque €è\n"));

    supporto::ScriviByte(c.cartella.File("vuoto.txt"), "");
    // An empty file adds no line, not even an empty one, after its name.
    EXPECT_EQ(frame::LeggiFileTesto(*c, "vuoto.txt"), "vuoto.txt\n");

    EXPECT_EQ(supporto::NumeroErrore([&] { frame::LeggiFileTesto(*c, "assente.txt"); }),
              platform::Errore::FileNonTrovato);
}

} // namespace
