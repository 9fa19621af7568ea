/*
 * Prints the periodic declaration to Word files in a temporary folder and reads them back: a cover
 * for the project and an attachment for each of its activities, with a table of cost items and a
 * total. The fixture supplies the templates and the names of the cost items; the tests add shares,
 * call StampaDichiarazionePeriodica and check the returned paths, the tables, the opened files and
 * the messages. Some tests make a template, a rename, a row or a query fail, to fix which failures
 * cancel the whole print and which let it go on.
 */
#include "declaration/StampaDichiarazionePeriodica.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DichiarazioneDiProva.h"
#include "support/LocaleTemporaneo.h"

namespace {

using declaration::StampaDichiarazionePeriodica;
using platform::DocumentoWord;

// Copied into the folder of each context that prints, so the debug test, which builds a second
// context, goes through this list again.
const char* const Modelli[] = {"_MOD_CERT_SPESA_GruppoA.dat",      "_MOD_CERT_SPESA_AltriGruppi.dat",
                               "_MOD_CERT_SPESA_allegato.dat",     "_Appoggio_MCS_Riga_MacroVoce.dat",
                               "_Appoggio_MCS_Riga_VoceSpesa.dat", "_MOD_CERT_SPESA_TOTALE.dat"};

// The program folder holds the shipped templates; the documents go to a data folder of their own.
// Macro-voce 2 shows before macro-voce 1 by its display code; macro-voce 3 has no display code.
class StampaDichiarazionePeriodicaTest : public prova::DichiarazioneDiProva
{
protected:
    StampaDichiarazionePeriodicaTest()
    {
        for (const char* nome : Modelli) {
            // Working on copies lets a test remove or swap a template without touching the shipped
            // one.
            QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/") + QLatin1String(nome),
                        c.cartella.File(QLatin1String(nome)));
        }
        // The folder is passed in native form with its final separator. Keeping it apart from the
        // templates means that FileScritti lists only what the print, or the test itself, put
        // there.
        c->CartellaDati = QDir::toNativeSeparators(dati.path() + QLatin1Char('/'));
        c->DenominazioneOperatore = QStringLiteral("ENTE PROVA");
        Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione, Cod_MacroVoce_Visual) VALUES "
               "(1, 'SPESE DI PERSONALE', 'B'), (2, 'SPESE GENERALI', 'A')");
        Esegui(
            "INSERT INTO Voci_Costo_QuoteParte (Cod_MacroVoce, Cod_VoceCosto, Descrizione) VALUES "
            "(1, 1, 'DOCENZA'), (1, 2, 'TUTORAGGIO'), (2, 1, 'AFFITTI'), (2, 2, 'UTENZE'), (3, 1, 'ALTRO')");
    }

    // The table rows of a written document, one a line, cells joined by "|".
    static QString Righe(const QString& percorso)
    {
        // Takes the path of a document, not a query: within this class it hides the fixture's
        // Righe, which has the same name and parameter type.
        QStringList righe;
        for (const auto& tabella : DocumentoWord(percorso).Tabelle()) {
            for (const QStringList& riga : tabella) {
                righe << riga.join(QLatin1Char('|'));
            }
        }
        return righe.join(QLatin1Char('\n'));
    }
    // The header row is expected even when no cost item follows, as for an activity without
    // shares.
    static QString Attese(const QStringList& righe)
    {
        return (QStringList{"Codice|Voce di spesa|Importo (euro)"} + righe).join(QLatin1Char('\n'));
    }
    QStringList FileScritti() const
    {
        // Folders are listed as well, because one test blocks a rename with a folder and must find
        // it still there.
        return QDir(dati.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
    QString Uscita(const char* nome) const { return dati.filePath(QLatin1String(nome)); }

    supporto::LocaleTemporaneo locale{supporto::LocaleTemporaneo::Italia()};
    QTemporaryDir dati;
};

TEST_F(StampaDichiarazionePeriodicaTest, CopertinaEUnAllegatoPerAttivitaConLeRigheInOrdineDiVisualizzazione)
{
    // Year and period form the frozen code, and a share counts when its code is not later than the
    // printed period's: 20234 and 20241 enter, 20242 does not.
    Quota("000001", 10, 100.00, "20241", 1, 1);
    Quota("000002", 10, 50.50, "20234", 1, 1); // frozen earlier: counts
    Quota("000003", 10, 200.00, "20241", 1, 2);
    Quota("000004", 10, 1000.00, "20241", 2, 2);
    Quota("000005", 10, 25.00, "20241", 2, 1);
    Quota("000006", 10, 999.00, "VUOTO", 1, 1); // free: left out
    Quota("000007", 10, 888.00, "20242", 1, 1); // frozen later: left out
    Quota("000008", 10, 7.00, "20241", 3, 1);   // no display code: only in the total
    Quota("000009", 20, 5.00, "20241", 1, 1);

    const QStringList scritti = StampaDichiarazionePeriodica(*c);

    // The cover comes first, then the attachments numbered from 1 in the order of the project's
    // activities, 10 and then 20.
    const QStringList attesi = {Uscita("Dichiarazione spesa P1 1-2024.docx"),
                                Uscita("Dichiarazione spesa P1 1-2024 allegato 1.docx"),
                                Uscita("Dichiarazione spesa P1 1-2024 allegato 2.docx")};
    ASSERT_EQ(scritti, attesi);
    EXPECT_TRUE(DocumentoWord(scritti[0]).Testo().contains("(soggetti attuatori degli altri gruppi)"));

    const DocumentoWord primo(scritti[1]);
    const QString testo = primo.Testo();
    EXPECT_TRUE(testo.contains("Soggetto attuatore: Z9001 - ENTE PROVA\nPeriodo di riferimento: 1/2024\n"
                               "Progetto: CORSO UNO\n"))
        << qPrintable(testo);
    // The templates' marks have the form <n.1>, so a '<' left in the text would be a mark that was
    // not filled.
    EXPECT_FALSE(testo.contains('<')) << qPrintable(testo);
    // Docenza is 100 + 50,50 = 150,50 and, with 200 of Tutoraggio, makes 350,50. The two headings
    // add up to 1.375,50; the total is 7 higher because it also takes the share of macro-voce 3,
    // which has no row of its own.
    EXPECT_EQ(Righe(scritti[1]),
              Attese({"A|Spese generali|1.025,00", "A.1|Affitti|25,00", "A.2|Utenze|1.000,00",
                      "B|Spese di personale|350,50", "B.1|Docenza|150,50", "B.2|Tutoraggio|200,00",
                      "|TOTALE COSTI SOSTENUTI|1.382,50"}));
    EXPECT_EQ(Righe(scritti[2]),
              Attese({"B|Spese di personale|5,00", "B.1|Docenza|5,00", "|TOTALE COSTI SOSTENUTI|5,00"}));
    // The title alone is bold, in 14 points; the other texts in 12.
    const QByteArray xml = primo.XmlDocumento();
    // Returns the XML from the opening of the run that holds the text up to the text itself, which
    // takes in the run's properties. The backward search finds the nearest opening tag; only the
    // first occurrence of the text is looked at.
    auto carattere = [&xml](const char* testo) {
        const qsizetype fine = xml.indexOf(testo);
        const qsizetype inizio = xml.lastIndexOf("<w:r>", fine);
        return xml.mid(inizio, fine - inizio);
    };
    EXPECT_TRUE(carattere("CORSO UNO").contains("<w:b/>"));
    // Word stores sizes in half points, so 28 means 14 points and 24 means 12.
    EXPECT_TRUE(carattere("CORSO UNO").contains(R"(<w:sz w:val="28"/>)"));
    EXPECT_TRUE(carattere("CORSO UNO").contains(R"(w:ascii="times new roman")"));
    for (const char* testo : {"1/2024", "Spese generali", "1.382,50"}) {
        EXPECT_FALSE(carattere(testo).contains("<w:b/>")) << testo;
        EXPECT_TRUE(carattere(testo).contains(R"(<w:sz w:val="24"/>)")) << testo;
    }

    // The size is asserted first because the loop indexes the list. The files must be opened in
    // the order in which they are returned.
    ASSERT_EQ(c.apritoreUrl.Aperti().size(), 3U);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.apritoreUrl.Aperti()[i].toLocalFile(), attesi[i]);
    }
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1U);
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Attendere che la stampa sia avvenuta prima di premere 'OK'.");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Attesa conferma...");
    EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Domanda);
    // The print goes through both activities but must leave the selected one as it was.
    EXPECT_EQ(c->IdAttivita, 10);
}

TEST_F(StampaDichiarazionePeriodicaTest, GliImportiSonoItalianiSuOgniMacchinaEZeroSenzaQuote)
{
    // Activity 10 has no share here, so its table holds only a total of 0,00, while activity 20
    // shows the 1234.5.
    Quota("000001", 20, 1234.5, "20241", 2, 1);
    // The operator's row changes group together with the context, so both still name the same
    // operator, now A9001.
    Esegui("UPDATE Operatore SET GrupOpe = 'A'");
    c->GrupOpe = QStringLiteral("A");
    for (const QLocale& macchina : supporto::LocaleTemporaneo::Macchine()) {
        SCOPED_TRACE(macchina.name().toStdString());
        // Lasts for one pass and has the same name as the member, which it covers. The print runs
        // under this machine's number format and must still write "1.234,50".
        supporto::LocaleTemporaneo locale(macchina);
        // Project and period do not change, so each pass writes to the same three paths and has to
        // replace the files of the pass before.
        const QStringList scritti = StampaDichiarazionePeriodica(*c);
        ASSERT_EQ(scritti.size(), 3);
        EXPECT_TRUE(DocumentoWord(scritti[0]).Testo().contains("(soggetti attuatori del gruppo A)"));
        EXPECT_TRUE(DocumentoWord(scritti[1]).Testo().contains("Soggetto attuatore: A9001 - ENTE PROVA"));
        EXPECT_EQ(Righe(scritti[1]), Attese({"|TOTALE COSTI SOSTENUTI|0,00"}));
        EXPECT_EQ(Righe(scritti[2]), Attese({"A|Spese generali|1.234,50", "A.1|Affitti|1.234,50",
                                             "|TOTALE COSTI SOSTENUTI|1.234,50"}));
    }
}

TEST_F(StampaDichiarazionePeriodicaTest, UnaPraticaSenzaAttivitaDaSoloLaCopertina)
{
    // No activity belongs to P9, so there is nothing to attach. The cover is still written and
    // opened, and the closing message still appears.
    c->NumPratica = QStringLiteral("P9");
    const QStringList scritti = StampaDichiarazionePeriodica(*c);
    EXPECT_EQ(scritti, QStringList({Uscita("Dichiarazione spesa P9 1-2024.docx")}));
    EXPECT_EQ(FileScritti(), QStringList({"Dichiarazione spesa P9 1-2024.docx"}));
    EXPECT_EQ(c.apritoreUrl.Aperti().size(), 1U);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1U);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Attesa conferma...");
}

TEST_F(StampaDichiarazionePeriodicaTest, InDebugOgniDocumentoEAnnunciatoEUnoCheNonSiApreESegnalato)
{
    // A second context, built with DEBUG, prints in place of the fixture's. It has a folder of its
    // own, so it needs the templates, and the selection has to be copied over.
    supporto::ContestoDiProva debug({QStringLiteral("DEBUG")});
    for (const char* nome : Modelli) {
        QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/") + QLatin1String(nome),
                    debug.cartella.File(QLatin1String(nome)));
    }
    // From here on the database belongs to the debug context, and the helpers that go through c
    // can no longer be used. FileScritti reads only the folder and still works.
    debug->DatabaseAperto = std::move(c->DatabaseAperto);
    debug->CartellaDati = c->CartellaDati;
    debug->GrupOpe = c->GrupOpe;
    debug->Operatore = c->Operatore;
    // P2 has the single activity 30, which gives a cover and one attachment.
    debug->NumPratica = QStringLiteral("P2");
    debug->AnnoSolare = c->AnnoSolare;
    debug->Periodo = c->Periodo;
    // Every opening is reported as failed, yet the print returns both paths and keeps both files.
    // Each failure only adds a message after the announcement of its own document.
    debug.apritoreUrl.ImpostaEsito(false);

    const QStringList scritti = StampaDichiarazionePeriodica(*debug);
    ASSERT_EQ(scritti.size(), 2);
    QStringList testi;
    for (const auto& messaggio : debug.messaggi.Mostrati()) {
        testi << messaggio.testo;
    }
    EXPECT_EQ(testi, QStringList({"Stampa a video.",
                                  "Impossibile aprire il documento " + QDir::toNativeSeparators(scritti[0]),
                                  "Stampa a video.",
                                  "Impossibile aprire il documento " + QDir::toNativeSeparators(scritti[1]),
                                  "Attendere che la stampa sia avvenuta prima di premere 'OK'."}))
        << qPrintable(testi.join('\n'));
    EXPECT_EQ(FileScritti().size(), 2);
}

TEST(InizialeMaiuscola, PrimaLetteraMaiuscolaIlRestoMinuscolo)
{
    // The first character is raised and the rest lowered, whatever they are. A leading space
    // counts as the first character, so " ALTRO" becomes " altro" with no capital; an accented
    // letter is raised like the others.
    const std::pair<QString, QString> casi[] = {{"", ""},
                                                {"a", "A"},
                                                {"SPESE DI PERSONALE", "Spese di personale"},
                                                {"èRBA", "Èrba"},
                                                {" ALTRO", " altro"}};
    for (const auto& [testo, atteso] : casi) {
        EXPECT_EQ(declaration::InizialeMaiuscola(testo), atteso) << qPrintable(testo);
    }
}

TEST_F(StampaDichiarazionePeriodicaTest, UnModelloMancanteOSenzaIlSuoSegnoNonScriveNulla)
{
    Quota("000001", 10, 100.00, "20241", 1, 1);
    struct Caso
    {
        const char* modello;
        const char* sostituto; // nullptr: the template is missing
        QString nelMessaggio;
    };
    // The first case takes a template away. The other two put a different template in its place,
    // so the mark to be filled, <n.1> or <t.1>, is not found. The message must name what is
    // missing, the file or the mark.
    const Caso casi[] = {{"_Appoggio_MCS_Riga_VoceSpesa.dat", nullptr, "_Appoggio_MCS_Riga_VoceSpesa.dat"},
                         {"_MOD_CERT_SPESA_allegato.dat", "_MOD_CERT_SPESA_TOTALE.dat", "<n.1>"},
                         {"_MOD_CERT_SPESA_TOTALE.dat", "_MOD_CERT_SPESA_allegato.dat", "<t.1>"}};
    for (const Caso& caso : casi) {
        const QString percorso = c.cartella.File(QLatin1String(caso.modello));
        // QFile::copy does not overwrite an existing file, so the old one is removed before a
        // copy, here and when the template is put back.
        QFile::remove(percorso);
        if (caso.sostituto) {
            QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/") + QLatin1String(caso.sostituto),
                        percorso);
        }
        c.messaggi.Azzera();
        // A faulty template cancels the whole print, cover included: no path is returned, no file
        // stays in the folder and none is opened.
        EXPECT_TRUE(StampaDichiarazionePeriodica(*c).isEmpty());
        EXPECT_TRUE(FileScritti().isEmpty()) << qPrintable(FileScritti().join(", "));
        EXPECT_TRUE(c.apritoreUrl.Aperti().empty());
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1U);
        EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith(
            "Errore durante la stampa della dichiarazione di spesa.\r\n"));
        EXPECT_TRUE(c.messaggi.Ultimo().testo.contains(caso.nelMessaggio))
            << qPrintable(c.messaggi.Ultimo().testo);
        EXPECT_EQ(c.messaggi.Ultimo().titolo, "Stampa Dichiarazione di spesa");
        EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Critico);
        // Puts the right template back so that the next case fails only for its own reason. When
        // the file was missing, remove just returns false.
        QFile::remove(percorso);
        QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/") + QLatin1String(caso.modello), percorso);
    }
}

TEST_F(StampaDichiarazionePeriodicaTest, UnDocumentoCheNonSiPuoScrivereRitiraQuelliGiaScritti)
{
    // A folder where the first attachment should go makes its rename fail.
    ASSERT_TRUE(QDir(dati.path()).mkdir("Dichiarazione spesa P1 1-2024 allegato 1.docx"));
    // The cover precedes the attachment that cannot be put in place, and it must not stay behind:
    // the only entry left is the folder made above.
    EXPECT_TRUE(StampaDichiarazionePeriodica(*c).isEmpty());
    EXPECT_EQ(FileScritti(), QStringList({"Dichiarazione spesa P1 1-2024 allegato 1.docx"}));
    EXPECT_TRUE(c.apritoreUrl.Aperti().empty());
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1U);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Stampa Dichiarazione di spesa");
}

TEST_F(StampaDichiarazionePeriodicaTest, UnaRigaOLElencoCheFallisconoLascianoProseguireLaStampa)
{
    Quota("000001", 10, 100.00, "20241", 1, 1);
    Quota("000002", 10, 30.00, "20241", 2, 1);
    // The missing name makes the heading row of macro-voce 2 fail after its code "A" was filled,
    // so <m.2> and <m.3> stay in the table. The amounts are not lost: the total is still 100 + 30
    // = 130,00.
    Esegui("UPDATE MacroVoci_Costo SET Descrizione = NULL WHERE Cod_MacroVoce = 2");
    QStringList scritti = StampaDichiarazionePeriodica(*c);
    ASSERT_EQ(scritti.size(), 3);
    // Only activity 10 has shares of macro-voce 2, so the row fails once. That message and the
    // closing one make two.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2U);
    EXPECT_EQ(c.messaggi.Mostrati()[0].testo, "ERRORE IN AggiungiCompilaMacrovoce");
    // The failed row keeps what it had filled; the rest of the print goes on.
    EXPECT_EQ(Righe(scritti[1]), Attese({"A|<m.2>|<m.3>", "A.1|Affitti|30,00", "B|Spese di personale|100,00",
                                         "B.1|Docenza|100,00", "|TOTALE COSTI SOSTENUTI|130,00"}));

    // Without this view the cost items cannot be listed for either activity, which gives two
    // errors before the closing message. The total still reads 130,00, so it does not depend on
    // the view.
    Esegui("DROP VIEW Qry_Voci_Costo_QuoteParte_Visual");
    c.messaggi.Azzera();
    scritti = StampaDichiarazionePeriodica(*c);
    ASSERT_EQ(scritti.size(), 3);
    // Once for each activity.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 3U);
    EXPECT_EQ(c.messaggi.Mostrati()[0].testo, "Compila_Conto_Economico");
    EXPECT_EQ(c.messaggi.Mostrati()[0].titolo, "Compila_Conto_Economico");
    EXPECT_EQ(Righe(scritti[1]), Attese({"|TOTALE COSTI SOSTENUTI|130,00"}));
}

} // namespace
