/*
 * Exercises the routines shared across the program: progressive numbers and single values read by
 * SQL, error and help messages, the debug message, the XOR coding of credentials and the choice of
 * the data folder. The SQL tests use a small table of their own. The others replace message boxes
 * and the opening of pages with recorders, so a test scripts the answer first, calls the routine
 * and then reads what was shown or opened. Since the recorders accumulate, a test that makes
 * several calls clears them or counts on the total.
 */
#include "frame/RoutineComuni.h"

#include <functional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrl>

#include "platform/Errore.h"
#include "platform/FineProgramma.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

namespace {

class QueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The number is a TEXT column on purpose of the tests below: it can then hold "12abc",
        // "abc" or NULL as well as padded digits.
        m_db->Esegui(
            "CREATE TABLE Giustificativi (GrupOpe TEXT, ProgrGiustificativo TEXT, Importo REAL, Nota TEXT)");
    }

    void Inserisci(const QString& gruppo, const QVariant& progressivo, const QVariant& importo = QVariant(),
                   const QVariant& nota = QVariant())
    {
        m_db->Esegui("INSERT INTO Giustificativi VALUES (?, ?, ?, ?)", {gruppo, progressivo, importo, nota});
    }

    // The routine takes the last row of the query, so the ascending order is part of the contract.
    // With numbers padded to 6 characters the order of the texts is also the order of the numbers.
    QString Progressivo(const QString& gruppo)
    {
        return frame::CalcolaProgressivo(m_db.db(),
                                         "SELECT ProgrGiustificativo FROM Giustificativi WHERE GrupOpe = ? "
                                         "ORDER BY ProgrGiustificativo",
                                         {gruppo}, "ProgrGiustificativo", 6);
    }

    supporto::DatabaseDiProva m_db;
};

TEST_F(QueryTest, CalcolaProgressivoDopoLUltimaRigaDellaQuery)
{
    // With no rows the count starts from 1.
    EXPECT_EQ(Progressivo("A"), "000001");

    Inserisci("A", "000007");
    Inserisci("A", "000041");
    Inserisci("B", "000900");
    // 41 + 1 gives 42, padded to six characters; the 900 of group B is kept out by the bound
    // parameter.
    EXPECT_EQ(Progressivo("A"), "000042");

    // The field is read as a number from the start of its text.
    Inserisci("C", "12abc");
    EXPECT_EQ(Progressivo("C"), "000013");
    Inserisci("D", "abc");
    EXPECT_EQ(Progressivo("D"), "000001");
    // A NULL reads as 0, so the next number is again 1.
    Inserisci("E", QVariant());
    EXPECT_EQ(Progressivo("E"), "000001");
}

TEST_F(QueryTest, CalcolaProgressivoRifiutaUnNumeroCheNonStaNelCampo)
{
    Inserisci("A", "999998");
    EXPECT_EQ(Progressivo("A"), "999999");
    Inserisci("A", "999999");
    try {
        // 999999 + 1 would need seven characters, so the routine throws instead of returning a
        // number that is cut or too wide.
        Progressivo("A");
        FAIL() << "nessun errore";
    } catch (const platform::Errore& e) {
        EXPECT_EQ(e.Numero(), frame::ErroreProgressivoEsaurito);
        EXPECT_EQ(e.Descrizione(),
                  QString::fromUtf8("Impossibile assegnare un nuovo numero progressivo: è stato "
                                    "raggiunto il valore massimo 999999."));
    }
}

TEST_F(QueryTest, LeggiValoreSql)
{
    Inserisci("A", "000001", 100.25);
    Inserisci("A", "000002", 20.5);
    // The last argument stores an empty text, whereas the rows above leave Nota NULL.
    Inserisci("B", "000003", 7.0, "");
    const QString somma = "SELECT SUM(Importo) FROM Giustificativi WHERE GrupOpe = ?";
    EXPECT_DOUBLE_EQ(frame::LeggiValoreSql(m_db.db(), somma, {"A"}), 120.75);
    // An aggregate over no rows is NULL, an empty text is empty: both read as 0.
    EXPECT_DOUBLE_EQ(frame::LeggiValoreSql(m_db.db(), somma, {"Z"}), 0.0);
    EXPECT_DOUBLE_EQ(
        frame::LeggiValoreSql(m_db.db(), "SELECT Nota FROM Giustificativi WHERE GrupOpe = ?", {"B"}), 0.0);

    try {
        // Without SUM the query returns no row at all, which is an error and not 0: a missing row
        // and a NULL value are kept apart.
        frame::LeggiValoreSql(m_db.db(), "SELECT Importo FROM Giustificativi WHERE GrupOpe = ?", {"Z"});
        FAIL() << "nessun errore";
    } catch (const platform::Errore& e) {
        EXPECT_EQ(e.Numero(), platform::Errore::NessunRecordCorrente);
        EXPECT_EQ(e.Descrizione(), "Nessun record corrente.");
    }
}

TEST(SegnalaErroreRecordset, SiTornaAlChiamanteNoTerminaIlProgramma)
{
    supporto::MessaggiScriptati messaggi;
    // The answer has to be queued before the call that asks for it.
    messaggi.Rispondi(Risposta::Si);
    frame::SegnalaErroreRecordset(messaggi, "rsQuote");
    // The recordset's name is joined to the question with nothing between them; the text is
    // compared exactly, so a space added in the routine fails here.
    EXPECT_EQ(messaggi.Ultimo().testo,
              "Errore nell' apertura del Recordset rsQuoteRiprovare? (Se no si esce dal progr(Antiloop))");
    EXPECT_EQ(messaggi.Ultimo().titolo, "TORVEXIN");
    EXPECT_EQ(messaggi.Ultimo().icona, Icona::Nessuna);
    EXPECT_EQ(messaggi.Ultimo().pulsanti, Pulsanti::SiNo);

    messaggi.Rispondi(Risposta::No);
    // "No" leaves by exception, so the code after the call in the caller does not run.
    EXPECT_THROW(frame::SegnalaErroreRecordset(messaggi, "rsQuote"), platform::FineProgramma);
}

class GuidaTest : public ::testing::Test
{
protected:
    QString PaginaLocale(const QString& pagina) const { return c.cartella.File("HTML/" + pagina); }

    supporto::ContestoDiProva c;
};

TEST_F(GuidaTest, MostraAiutoApreLIndiceAlContestoOAvvisaSeManca)
{
    frame::MostraAiuto(*c, 30600);
    EXPECT_TRUE(c.apritoreUrl.Aperti().empty());
    EXPECT_EQ(c.messaggi.Ultimo().testo, "File di Aiuto non presente");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Aiuto");
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Informazione);

    // An empty index.html is enough, because the routine looks for the file and hands over its
    // address without reading it.
    QDir(c.cartella.Percorso()).mkdir("HTML");
    QFile indice(PaginaLocale("index.html"));
    ASSERT_TRUE(indice.open(QIODevice::WriteOnly));
    indice.close();
    // Drops the first warning, so the final check on an empty list speaks of the second call
    // alone.
    c.messaggi.Azzera();
    frame::MostraAiuto(*c, 30600);
    ASSERT_EQ(c.apritoreUrl.Aperti().size(), 1u);
    QUrl atteso = QUrl::fromLocalFile(PaginaLocale("index.html"));
    // The context number travels as the fragment of the address, giving index.html#30600.
    atteso.setFragment("30600");
    EXPECT_EQ(c.apritoreUrl.Aperti().front(), atteso);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

// Without the program's help window (a run with no windows) the pages go to the desktop's handler.
TEST_F(GuidaTest, ApriPaginaGuidaConESenzaAncora)
{
    QDir(c.cartella.Percorso()).mkdir("HTML");
    for (const char* pagina : {"KMV-doc-RilSpese.html", "index.html"}) {
        // The file is closed by its destructor at the end of each turn, before the pages are
        // opened.
        QFile file(PaginaLocale(pagina));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    frame::ApriPaginaGuida(*c, "KMV-doc-RilSpese.html");
    frame::ApriPaginaGuida(*c, "index.html", "spese");
    ASSERT_EQ(c.apritoreUrl.Aperti().size(), 2u);
    EXPECT_EQ(c.apritoreUrl.Aperti()[0].toString(),
              QUrl::fromLocalFile(c.cartella.Percorso() + "/HTML/KMV-doc-RilSpese.html").toString());
    EXPECT_EQ(c.apritoreUrl.Aperti()[1].toString(),
              QUrl::fromLocalFile(c.cartella.Percorso() + "/HTML/index.html").toString() + "#spese");
    EXPECT_TRUE(c.messaggi.Mostrati().empty());

    // A page that no program opens: said in Italian, naming the file, from both routines.
    c.apritoreUrl.ImpostaEsito(false);
    // Both routines are wrapped in the same function type so that one set of checks proves they
    // give the identical message. The page exists here; it is the opener that reports failure.
    for (const std::function<void()>& apri :
         {std::function<void()>([this] { frame::ApriPaginaGuida(*c, "index.html"); }),
          std::function<void()>([this] { frame::MostraAiuto(*c, 30600); })}) {
        c.messaggi.Azzera();
        apri();
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
        EXPECT_EQ(c.messaggi.Ultimo().testo,
                  "Impossibile aprire la pagina della guida " + QDir::toNativeSeparators(PaginaLocale("index.html")) +
                      ": verificare che sul computer sia impostato un programma predefinito per aprire le "
                      "pagine web.");
        EXPECT_EQ(c.messaggi.Ultimo().titolo, "Aiuto");
        EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Esclamazione);
    }
}

TEST(MostraMessaggioDebug, SoloConLaRigaDiComandoDEBUG)
{
    supporto::ContestoDiProva debug({"DEBUG"});
    frame::MostraMessaggioDebug(*debug, "Impostazioni internazionali: ITALIA");
    ASSERT_EQ(debug.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(debug.messaggi.Ultimo().testo, "Impostazioni internazionali: ITALIA");
    EXPECT_EQ(debug.messaggi.Ultimo().titolo,
              QString::fromUtf8("Questo messaggio viene visualizzato solo in modalità DEBUG"));
    EXPECT_EQ(debug.messaggi.Ultimo().icona, Icona::Informazione);

    // The command line must be exactly the one argument DEBUG: lower case does not count, and
    // neither does DEBUG followed by another argument.
    for (const QStringList& argomenti :
         {QStringList{}, QStringList{"debug"}, QStringList{"DEBUG", "SVUOTADB"}}) {
        supporto::ContestoDiProva normale(argomenti);
        frame::MostraMessaggioDebug(*normale, "Impostazioni internazionali: ITALIA");
        EXPECT_TRUE(normale.messaggi.Mostrati().empty()) << argomenti.join(' ').toStdString();
    }
}

TEST(CifraXor, DueVolteRestituisceIlTesto)
{
    // 0x41 ^ 0x01 is 0x40, the code of "@".
    EXPECT_EQ(frame::CifraXor("A", 0x01), "@");
    // "€" is 0x80; with key 1 it becomes 0x81, a code windows-1252 leaves unassigned.
    const QString testo = QString::fromUtf8("Pàss-€ Žž ~\x7f");
    for (const std::uint8_t chiave : {std::uint8_t(0x01), std::uint8_t(0x5A), frame::ChiaveCredenziale}) {
        const QString cifrato = frame::CifraXor(testo, chiave);
        // The coding works on one byte per character, so the length is kept even for accented
        // letters and the euro sign.
        EXPECT_EQ(cifrato.size(), testo.size());
        EXPECT_EQ(frame::CifraXor(cifrato, chiave), testo) << int(chiave);
    }
    // Outside the code page a character counts as "?".
    EXPECT_EQ(frame::CifraXor(frame::CifraXor(QString::fromUtf8("a漢"), 0x21), 0x21), "a?");
}

TEST(CifraXor, CredenzialeMemorizzataInEsadecimale)
{
    EXPECT_EQ(frame::ScramblaCredenziale("A"), "E4"); // 0x41 ^ 0xA5
    EXPECT_EQ(frame::ScramblaCredenziale(""), "");
    const QString credenziale = QString::fromUtf8("Us3r:pa$$w0rd€=");
    const QString memorizzata = frame::ScramblaCredenziale(credenziale);
    // Two hexadecimal digits are written for each character. The euro sign is the single byte 0x80
    // in windows-1252, so it becomes 0x80 ^ 0xA5 = 0x25 and takes two digits like the rest.
    EXPECT_EQ(memorizzata.size(), 2 * credenziale.size());
    EXPECT_EQ(frame::DescramblaCredenziale(memorizzata), credenziale);
    EXPECT_EQ(frame::DescramblaCredenziale(memorizzata.toLower()), credenziale);
    EXPECT_EQ(frame::DescramblaCredenziale(""), "");
    // An odd number of digits, letters that are not hexadecimal and a trailing blank are all
    // refused with an error; nothing is decoded in part.
    for (const QString& guasta : {QString("E"), QString("ZZ"), QString("E4 ")}) {
        EXPECT_THROW(frame::DescramblaCredenziale(guasta), platform::Errore) << guasta.toStdString();
    }
}

TEST(ImpostaCartellaDati, CartellaDelDatabase)
{
    supporto::ContestoDiProva c;
    struct Caso
    {
        QString percorso;
        QString atteso;
    };
    // The cut falls at the last separator of either kind, and the separators before it are kept as
    // written, as in /home/utente/Dati\Copia. A bare file name has no folder, so the program
    // folder is used, while an empty path gives an empty folder.
    const Caso casi[] = {
        {"", ""},
        {"/home/utente/Dati/TORVEXIN.mdb", "/home/utente/Dati"},
        {"C:\\ProgrammiKMV\\TORVEXIN\\TORVEXIN.mdb", "C:\\ProgrammiKMV\\TORVEXIN"},
        {"/home/utente/Dati\\Copia/TORVEXIN.mdb", "/home/utente/Dati\\Copia"},
        {"TORVEXIN.mdb", c->CartellaProgramma()},
    };
    for (const Caso& caso : casi) {
        // A value left from before makes the test fail if the routine returns without assigning,
        // which matters most for the empty path.
        c->CartellaDati = "valore precedente";
        c->PercorsoDatabase = caso.percorso;
        frame::ImpostaCartellaDati(*c);
        EXPECT_EQ(c->CartellaDati, caso.atteso) << caso.percorso.toStdString();
    }
}

} // namespace
