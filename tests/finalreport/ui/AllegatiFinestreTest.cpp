/*
 * Drives the annex windows of the final report, and the workbook export behind the hub's button,
 * against a private copy of the demo database. The fixture copies and opens the database, rewrites
 * a few rows, and only then loads the operator and the settings into the test context c, which is
 * handed to each window built here. Windows pass state to one another through that context, for
 * example the current activity and the participant's fiscal code, so a test sets those fields
 * before building the window that reads them. Messages, opened links and report pages are recorded
 * instead of shown, and answers to questions are queued before the click that asks them.
 */
#include <algorithm>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "finalreport/EsportazioneExcel.h"
#include "finalreport/ui/AllAnagrafe.h"
#include "finalreport/ui/AllegatiDestinatari.h"
#include "finalreport/ui/FrmRendiconti.h"
#include "finalreport/ui/ServiziDestinatario.h"
#include "finalreport/ui/ServiziDiGruppo.h"
#include "finalreport/ui/TipoStampaPercorso.h"
#include "frame/SelezioneCorrente.h"
#include "home/ui/ModelloRighe.h"
#include "platform/Database.h"
#include "platform/FoglioCalcolo.h"
#include "platform/PacchettoOffice.h"
#include "rules/EsportazioneRevisori.h"
#include "platform/Impostazioni.h"
#include "support/ContestoDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

namespace {

using platform::Icona;
using platform::Risposta;

// A report control that keeps the page of each run instead of previewing or printing it.
class ReportRegistrato : public platform::Report
{
public:
    explicit ReportRegistrato(platform::Contesto& ctx) : Report(ctx) {}
    QStringList anteprime;
    QStringList stampe;
    // When true, Stampa throws before it records anything, so stampe lists only the sheets that
    // really went through.
    bool fallisci = false;

protected:
    // The document is owned here and destroyed on return, so its plain text is what the test
    // keeps. The text is enough to look for codes and dates without depending on the layout.
    void MostraAnteprima(std::unique_ptr<QTextDocument> documento, bool) override
    {
        anteprime << documento->toPlainText();
    }
    void Stampa(QTextDocument& documento, bool) override
    {
        // Throws the report control's own print error, so the window under test goes through its
        // handling of a failed sheet.
        if (fallisci) {
            throw platform::Errore(platform::Report::ErroreStampa, QStringLiteral("Stampante non pronta"));
        }
        stampe << documento.toPlainText();
    }
};

// The demo database, its working criteria on the project of call 03-2021 and its first activity
// 2001, which carries participants, services and group services; the project's activities are made
// measure 3, action 1, so that the annex offers its buttons.
class AllegatiDemo : public ::testing::Test
{
protected:
    // The order matters: the file must be copied before it is opened, and the rows must be changed
    // before the loads that bring the criteria into the context. The checks here are EXPECT
    // because the ASSERT macros return from the function, which a constructor does not allow.
    AllegatiDemo()
    {
        const QString percorso = QDir(dati.path()).filePath(QStringLiteral("TORVEXIN.mdb"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(ORVALDA_DATABASE_DEMO), percorso));
        c->PercorsoDatabase = percorso;
        c->DatabaseAperto = std::make_unique<platform::Database>();
        c->DatabaseAperto->Apri(percorso, QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito));
        // Written before CaricaImpostazioni, so that the windows show this project, year 2021 and
        // code 3 instead of the criteria stored in the demo.
        Esegui("UPDATE Impostazioni SET NumPratica = 'DEMO-03-2021-001', AnnGest = '2021', CodDiret = 3");
        Esegui("UPDATE Corsi SET CodMisura = '3', CodAzione = '1' WHERE NumPratica = 'DEMO-03-2021-001'");
        frame::CaricaOperatore(*c);
        frame::CaricaImpostazioni(*c);
        // Set after the loads, so that whatever they put there is replaced by the activity the
        // expected values below belong to.
        c->IdAttivita = 2001;
        QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report/RPT_PERCORSI_DESTINATARI.rpt"),
                    c.cartella.File("RPT_PERCORSI_DESTINATARI.rpt"));
        c->CartellaDati = QDir::toNativeSeparators(dati.path());
    }
    // Runs one statement on the open copy, with valori bound to its placeholders. It can be called
    // only after Apri, and windows already built see the change only when they read the database
    // again.
    void Esegui(const char* sql, const QVariantList& valori = {})
    {
        c->DatabaseAperto->Esegui(QString::fromUtf8(sql), valori);
    }
    // Looks a label up by its object name. A missing label gives a text such as "<manca
    // lblProgetto>", so the comparison fails and names the label instead of dereferencing a null
    // pointer.
    QString Testo(QWidget& finestra, const char* nome)
    {
        auto* etichetta = finestra.findChild<QLabel*>(nome);
        return etichetta ? etichetta->text() : QStringLiteral("<manca %1>").arg(nome);
    }
    // The colour the grid shows inside the cell, away from its text and lines.
    static QColor Colore(QTableView& griglia, const QImage& immagine, int riga, int colonna)
    {
        // visualRect answers in viewport coordinates, so the image must be a grab of the viewport
        // and not of the whole table. The sample is taken three pixels in from the bottom right
        // corner: in a cell whose right edge is 99, column 96 is read.
        const QRect cella = griglia.visualRect(griglia.model()->index(riga, colonna));
        return immagine.pixelColor(cella.right() - 3, cella.bottom() - 3);
    }

    // Members are destroyed in reverse order, so c and the database it holds go first and the
    // folder with the file is removed afterwards. Swapping the two would try to delete a file that
    // is still open.
    QTemporaryDir dati;
    supporto::ContestoDiProva c;
};

} // namespace

// Follows the participants list from opening to the choice of a row: criteria and headings first,
// then the refusal when no row is chosen, then a real click that selects, colours and hands the
// participant on.
TEST_F(AllegatiDemo, ElencoDestinatariConCriteriPulsantiEColori)
{
    finalreport::AllegatiDestinatari finestra(*c);
    EXPECT_EQ(finestra.windowTitle(), "Sez.5A: Allegati (Dati Fisici)");
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    // The criteria labels pad their value with a space on both sides, so the spaces are part of
    // the expected text.
    EXPECT_EQ(Testo(finestra, "lblDatoNprat"), " DEMO-03-2021-001 ");
    EXPECT_EQ(Testo(finestra, "lblDatoDirett"), " 3 ");
    EXPECT_EQ(Testo(finestra, "lblDatoAnnoGest"), " 2021 ");
    EXPECT_TRUE(Testo(finestra, "lblProgetto").startsWith(' '));
    const home::ModelloRighe& modello = finestra.Modello();
    ASSERT_EQ(modello.rowCount(), 3);
    EXPECT_EQ(modello.headerData(1, Qt::Horizontal, Qt::DisplayRole), "Codice Fiscale");
    EXPECT_EQ(modello.headerData(5, Qt::Horizontal, Qt::DisplayRole), "Uditore");
    EXPECT_EQ(modello.Cella(0, 2), "ESEMPIO");
    EXPECT_EQ(modello.Cella(0, 4), "12/02/1985");
    EXPECT_TRUE(finestra.cmdServizi->isEnabled());
    EXPECT_TRUE(finestra.cmdGruppi->isEnabled());
    supporto::VerificaImpaginazione(finestra);
    {
        // The larger font lasts as long as this object, so it is created before the window that
        // must be laid out with it, and the block ends it before the remaining checks.
        supporto::CaratteriIngranditi grandi;
        finalreport::AllegatiDestinatari grande(*c);
        supporto::VerificaImpaginazione(grande, QStringLiteral("150%"));
    }
    // The auditor column is hidden outside measure 3, action 4.
    EXPECT_TRUE(finestra.Griglia()->isColumnHidden(5));

    int aperte = 0;
    // Takes the place of opening the services window and counts the calls, which shows both that
    // the button is refused without a row and that it goes ahead once with one.
    finestra.apriServizi = [&] { ++aperte; };
    finestra.cmdServizi_Click();
    supporto::ExpectMessaggio(c.messaggi, "Selezionare un destinatario.", "TORVEXIN", Icona::Informazione);
    EXPECT_EQ(aperte, 0);

    QTableView& griglia = *finestra.Griglia();
    // The model counts rows from 0 while RigaCorrente counts from 1, with 0 meaning no current
    // row: the click on model row 1 gives 2 below. Columns are numbered alike in both, so 3 stays
    // 3.
    const QRect cella = griglia.visualRect(modello.index(1, 3));
    QTest::mouseClick(griglia.viewport(), Qt::LeftButton, {}, cella.center());
    EXPECT_EQ(finestra.RigaCorrente(), 2);
    EXPECT_EQ(finestra.ColonnaCorrente(), 3);
    // Grabbed after the click, so that the image already carries the colours of the new current
    // row.
    const QImage immagine = griglia.viewport()->grab().toImage();
    // Three colours are told apart: the clicked cell has the highlight, the other cells of its row
    // are pale yellow, and the rows above and below keep the palette's base colour.
    EXPECT_EQ(Colore(griglia, immagine, 1, 3), griglia.palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(Colore(griglia, immagine, 1, 1), QColor(255, 255, 192));
    EXPECT_EQ(Colore(griglia, immagine, 1, 2), QColor(255, 255, 192));
    EXPECT_EQ(Colore(griglia, immagine, 0, 3), griglia.palette().color(QPalette::Base));
    EXPECT_EQ(Colore(griglia, immagine, 2, 1), griglia.palette().color(QPalette::Base));

    finestra.cmdServizi_Click();
    EXPECT_EQ(aperte, 1);
    // The handler turns the current row back into a model row, 2 becoming 1, and leaves the fiscal
    // code of column 1 in the context, where the services window looks for it.
    EXPECT_EQ(c->CodFiscaleDestinatario, modello.Cella(1, 1));
}

// The participants list with the cell that its routine without a caller puts back.
class ElencoConCellaDaRipristinare : public finalreport::AllegatiDestinatari
{
public:
    using AllegatiDestinatari::AllegatiDestinatari;
    // Fills the protected fields that RipristinaCellaGriglia reads. The row is counted as in
    // RigaCorrente, from 1, so 3 is the last of the demo's three participants.
    void Tieni(int riga, int colonna)
    {
        m_rigaRipristino = riga;
        m_colonnaRipristino = colonna;
    }
};

// Calls RipristinaCellaGriglia directly with nothing kept, with a valid cell and with a row past
// the end. The three steps share one window, so the last one can prove that the earlier cell stays
// current.
TEST_F(AllegatiDemo, RoutineSenzaChiamanteDelleGriglie)
{
    ElencoConCellaDaRipristinare finestra(*c);
    finestra.RipristinaCellaGriglia();
    EXPECT_EQ(finestra.RigaCorrente(), 0) << "nothing kept, nothing made current";
    finestra.Tieni(3, 2);
    finestra.RipristinaCellaGriglia();
    EXPECT_EQ(finestra.RigaCorrente(), 3);
    EXPECT_EQ(finestra.ColonnaCorrente(), 2);
    // Row 9 does not exist in a grid of three rows, so the cell made current just before must
    // survive.
    finestra.Tieni(9, 2);
    finestra.RipristinaCellaGriglia();
    EXPECT_EQ(finestra.RigaCorrente(), 3) << "a row beyond the grid is left alone";

    finalreport::ServiziDiGruppo gruppi(*c);
    EXPECT_FALSE(gruppi.findChild<QToolButton*>("SSCommandHelp")->icon().isNull());
    EXPECT_FALSE(gruppi.findChild<QToolButton*>("SSCommandEsci")->icon().isNull());
}

TEST_F(AllegatiDemo, LaColonnaUditoreSiVedePerMisura3Azione4EIPulsantiSiSpengono)
{
    // Only the context changes here; the activities keep action 1 in the database. The window
    // therefore takes the action from the context, and it must be set before the window is built.
    c->CodAzione = "4";
    Esegui("UPDATE PersoneIscrizioni SET Uditore = 'S' WHERE IdAttivita = 2001");
    finalreport::AllegatiDestinatari finestra(*c);
    // The column widths are shares of the viewport, so the window needs a definite size and must
    // be shown before they are measured.
    finestra.resize(900, 500);
    finestra.show();
    EXPECT_FALSE(finestra.Griglia()->isColumnHidden(5));
    const std::vector<int> larghezze = finestra.Larghezze();
    const int intera = finestra.Griglia()->viewport()->width();
    // With the auditor column visible, column 2 takes a quarter of the width and column 5 a sixth:
    // 840 pixels would give 210 and 140. The tolerance of one pixel absorbs the rounding to whole
    // numbers.
    EXPECT_NEAR(larghezze[2], intera / 4.0, 1.0);
    EXPECT_NEAR(larghezze[5], intera / 6.0, 1.0);
    EXPECT_EQ(finestra.Modello().Cella(0, 5), "S");
    EXPECT_FALSE(finestra.cmdServizi->isEnabled());
    EXPECT_FALSE(finestra.cmdGruppi->isEnabled());
    supporto::VerificaImpaginazione(finestra, QStringLiteral("uditori"));
}

TEST_F(AllegatiDemo, AttivitaSenzaIscrittiDaUnaGrigliaVuotaSenzaMessaggio)
{
    // No participant is enrolled in this activity. An empty list is a normal result: it gives no
    // rows and no message, and both buttons are disabled because there is nobody to open them for.
    c->IdAttivita = 2999;
    finalreport::AllegatiDestinatari finestra(*c);
    EXPECT_EQ(finestra.Modello().rowCount(), 0);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_FALSE(finestra.cmdServizi->isEnabled());
    EXPECT_FALSE(finestra.cmdGruppi->isEnabled());
}

// The help message comes at key press in the participants list and at key release in the group
// services window. Counting the messages after each half of the keystroke catches a window that
// answers at the wrong moment or twice.
TEST_F(AllegatiDemo, F1AllaPressioneNellElencoAlRilascioNegliAltri)
{
    const QString guida = QStringLiteral("Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si "
                                         "trova nella cartella ") +
                          QDir::toNativeSeparators(c->CartellaProgramma());
    finalreport::AllegatiDestinatari elenco(*c);
    QTest::keyPress(&elenco, Qt::Key_F1);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().testo, guida);
    QTest::keyRelease(&elenco, Qt::Key_F1);
    // The count is still 1, so releasing the key in the list has not repeated the message.
    EXPECT_EQ(c.messaggi.Mostrati().size(), 1u);

    finalreport::ServiziDiGruppo gruppi(*c);
    QTest::keyPress(&gruppi, Qt::Key_F1);
    EXPECT_EQ(c.messaggi.Mostrati().size(), 1u);
    QTest::keyRelease(&gruppi, Qt::Key_F1);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(c.messaggi.Ultimo().testo, guida);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "TORVEXIN");
}

TEST_F(AllegatiDemo, ServiziDelDestinatarioEStampaDelPercorso)
{
    // The window finds its participant through the context, so the code is set before
    // construction.
    c->CodFiscaleDestinatario = QStringLiteral("SMPLCU85B12Z000B");
    finalreport::ServiziDestinatario finestra(*c);
    EXPECT_EQ(finestra.windowTitle(), "Sez.5A: Allegati (Servizi Destinatario)");
    EXPECT_EQ(finestra.lblCodFiscale->text(), " SMPLCU85B12Z000B");
    EXPECT_EQ(finestra.lblCognome->text(), " ESEMPIO");
    EXPECT_EQ(finestra.lblDataNasc->text(), "12/02/1985");
    EXPECT_EQ(finestra.lblRitirato->text(), "N");
    // A missing withdrawal date is shown as the empty date mask, while a missing substitute leaves
    // its label blank.
    EXPECT_EQ(finestra.lblDataRitiro->text(), "__/__/____");
    EXPECT_EQ(finestra.lblSostDa->text(), "");
    ASSERT_GE(finestra.Modello().rowCount(), 1);
    EXPECT_EQ(finestra.Modello().Cella(0, 1), "1");
    EXPECT_EQ(finestra.Modello().headerData(6, Qt::Horizontal, Qt::DisplayRole), "Usufruisce");
    supporto::VerificaImpaginazione(finestra);
    {
        supporto::CaratteriIngranditi grandi;
        finalreport::ServiziDestinatario grande(*c);
        supporto::VerificaImpaginazione(grande, QStringLiteral("150%"));
    }

    int stampe = 0;
    finestra.apriStampa = [&] { ++stampe; };
    supporto::Clicca(finestra, "cmdStampaServizi");
    EXPECT_EQ(stampe, 1);
    // Going on to the print must leave the participant in the context, because the print window
    // reads the code from there.
    EXPECT_EQ(c->CodFiscaleDestinatario, "SMPLCU85B12Z000B");
}

TEST_F(AllegatiDemo, ServiziDiGruppoInOrdine)
{
    finalreport::ServiziDiGruppo finestra(*c);
    EXPECT_EQ(finestra.findChild<QGroupBox*>("frameGruppi")->title(), "Gruppi da attivare");
    ASSERT_EQ(finestra.Modello().rowCount(), 1);
    EXPECT_EQ(finestra.Modello().Cella(0, 3), "LABORATORIO DI GRUPPO");
    EXPECT_EQ(finestra.Modello().Cella(0, 5), "3");
    // Only the horizontal part of the alignment is compared. A centred cell may also carry a
    // vertical flag, and without the mask that flag would make the values differ.
    EXPECT_EQ(finestra.Modello().data(finestra.Modello().index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    supporto::VerificaImpaginazione(finestra);
    {
        supporto::CaratteriIngranditi grandi;
        finalreport::ServiziDiGruppo grande(*c);
        supporto::VerificaImpaginazione(grande, QStringLiteral("150%"));
    }
}

// The current participant goes to the preview and all the participants go to the printer, one
// document each. The recording report keeps the two lists apart, so the test can tell which way
// was taken.
TEST_F(AllegatiDemo, StampaDelPercorsoCorrenteETutti)
{
    c->CodFiscaleDestinatario = QStringLiteral("PRVNNA90A41Z000A");
    auto report = std::make_unique<ReportRegistrato>(*c);
    // Taken before the move, since report is null afterwards. The window then owns the object, so
    // this reference is good only while finestra lives.
    ReportRegistrato& registro = *report;
    finalreport::TipoStampaPercorso finestra(*c, nullptr, std::move(report));
    EXPECT_EQ(finestra.windowTitle(), "Stampa");
    supporto::VerificaImpaginazione(finestra);
    {
        supporto::CaratteriIngranditi grandi;
        finalreport::TipoStampaPercorso grande(*c, nullptr, std::make_unique<ReportRegistrato>(*c));
        supporto::VerificaImpaginazione(grande, QStringLiteral("150%"));
    }

    supporto::Clicca(finestra, "cmdStampaCorrente");
    ASSERT_EQ(registro.anteprime.size(), 1);
    EXPECT_TRUE(registro.anteprime[0].contains("PRVNNA90A41Z000A")) << registro.anteprime[0].toStdString();
    EXPECT_TRUE(registro.anteprime[0].contains("COLLOQUIO DI ORIENTAMENTO"));
    EXPECT_TRUE(registro.anteprime[0].contains("01/01/1990"));
    // The preview must hold the chosen participant alone, so the code of another one may not
    // appear in it.
    EXPECT_FALSE(registro.anteprime[0].contains("SMPLCU85B12Z000B"));

    // The question is asked inside the click, so its answer has to be queued first.
    c.messaggi.Rispondi(Risposta::Si);
    supporto::Clicca(finestra, "CmdStampaTutti");
    // The question is still the last message after the run, which shows that a complete print adds
    // no message of its own.
    EXPECT_TRUE(c.messaggi.Ultimo().testo.contains("di numero 3 schede."));
    ASSERT_EQ(registro.stampe.size(), 3);
    // Each sheet carries its own participant only: the third has this code and not the one that
    // was previewed before.
    EXPECT_TRUE(registro.stampe[2].contains("SMPLCU85B12Z000B"));
    EXPECT_FALSE(registro.stampe[2].contains("PRVNNA90A41Z000A"));

    // The printer fails: each sheet is tried, and the user learns that none was printed.
    registro.fallisci = true;
    c.messaggi.Rispondi(Risposta::Si);
    supporto::Clicca(finestra, "CmdStampaTutti");
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Stampa incompleta: sono state stampate 0 schede su 3.");
    // The three sheets of the earlier run are still the only ones, because a failing Stampa throws
    // before it records.
    EXPECT_EQ(registro.stampe.size(), 3);
}

// The demo as the program starts on it, on the project of call 55-2018: the hub's export button writes
// the project's workbook, which reads back with the shared layout.
TEST(EsportazioneDemo, IlPulsanteDelRendicontoScriveLaCartellaDellaPratica)
{
    // Declared before the context so that it is destroyed after it, once the database inside the
    // folder is no longer held open.
    QTemporaryDir dati;
    supporto::ContestoDiProva c;
    const QString percorso = QDir(dati.path()).filePath(QStringLiteral("TORVEXIN.mdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVALDA_DATABASE_DEMO), percorso));
    c->PercorsoDatabase = percorso;
    c->DatabaseAperto = std::make_unique<platform::Database>();
    c->DatabaseAperto->Apri(percorso, QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito));
    frame::CaricaOperatore(*c);
    frame::CaricaImpostazioni(*c);
    // The activity is worked out from the loaded project instead of being fixed by the test, so
    // the count below and the export refer to the same one.
    c->IdAttivita = frame::RecuperaIdAttivita(*c);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/") + rules::NomeModelloRevisori,
                            c.cartella.File(rules::NomeModelloRevisori)));
    // The expected number of rows comes from the database itself. Shares with the receipt number
    // '000000' are left out, and the loop below checks that the export leaves them out too.
    const int quote = c->DatabaseAperto
                          ->ValoreScalare(QStringLiteral("SELECT COUNT(*) FROM QuoteParte WHERE IdAttivita = ? "
                                                         "AND ProgrGiustificativo <> '000000'"),
                                          {static_cast<qlonglong>(c->IdAttivita)})
                          .toInt();
    // Without at least one share, an empty workbook would match the count and the test would prove
    // nothing.
    ASSERT_GT(quote, 0);

    finalreport::ApritoriRendiconti apritori;
    // Joins the hub's button to the real export, so the click goes through the whole path from
    // window to file.
    apritori.EsportaDatiPraticaExcel = [&c] { finalreport::CmdEsportaExcel(*c); };
    finalreport::FrmRendiconti hub(*c, apritori);
    hub.show();
    // Drops whatever the opening of the hub has told, so that the last message read below comes
    // from the export.
    c.messaggi.Azzera();
    c.messaggi.Rispondi(Risposta::Si);
    supporto::Clicca(hub, "CmdEsportaExcel");
    EXPECT_TRUE(c.messaggi.Ultimo().testo.contains("\r\nExport_DEMO-55-2018-001.xlsx\r\n"))
        << c.messaggi.Ultimo().testo.toStdString();

    const QString cartella = c.cartella.File("Export_DEMO-55-2018-001.xlsx");
    const platform::FoglioCalcolo foglio(cartella);
    const auto righe = rules::LeggiRigheRevisori(foglio);
    // Stops here if the counts differ, since checks on single rows would say little about a wrong
    // set.
    ASSERT_EQ(static_cast<int>(righe.size()), quote);
    for (const auto& riga : righe) {
        // Numbers in the sheet are read back as doubles, so the integer id is converted before the
        // comparison.
        EXPECT_EQ(riga.at("IdAttivita"), QVariant(static_cast<double>(c->IdAttivita)));
        EXPECT_NE(riga.at("ProgrGiustificativo"), QVariant(QStringLiteral("000000")));
        // The amount must be stored as a number; a text that merely looks like one would not be
        // summed by a spreadsheet.
        EXPECT_EQ(riga.at("QuotaParteEuro").typeId(), QMetaType::Double);
    }
    const platform::PartiPacchetto parti = platform::LeggiPacchetto(cartella, platform::Errore(1, "x"));
    // An xlsx file is a zip package, and these parts form the chain a reader follows: the content
    // types, the root relationships that lead to the workbook, and the workbook's relationships
    // that lead to the sheet.
    for (const char* parte : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                              "xl/worksheets/sheet1.xml"}) {
        EXPECT_TRUE(std::any_of(parti.begin(), parti.end(), [&](const auto& p) { return p.first == parte; }))
            << parte;
    }
}

// The statistics annex on the demo: both activities reported, 2001 an action for people and 2002
// an accompanying action.
class AllegatoStatisticoDemo : public AllegatiDemo
{
protected:
    // Runs after the base constructor, so the database is open and both activities already have
    // measure 3, action 1. Only 2002 is then moved to action 2, and the rows added to Azione give
    // the two actions the kinds '1' and '3'.
    AllegatoStatisticoDemo()
    {
        Esegui("UPDATE Corsi SET Rendicontato = 'S' WHERE NumPratica = 'DEMO-03-2021-001'");
        Esegui("UPDATE Corsi SET CodAzione = '2' WHERE IdAttivita = 2002");
        // The demo's reference tables carry no actions.
        Esegui("INSERT INTO Azione (CodAsse, CodMisura, CodAzione, AnnGest, Descrizione, Cod_Tat) "
               "VALUES ('3', '3', '1', '2021', 'PERSONE', '1'), ('3', '3', '2', '2021', 'ACCOMPAGNAMENTO', '3')");
    }
};

// The kind of the chosen activity's action decides the tab: '1' opens tab 0, '3' opens tab 1, '2'
// opens tab 2, and '7' opens none. One window goes through all of them, so each step also checks
// that the tab of the previous kind is disabled again.
TEST_F(AllegatoStatisticoDemo, SchedaSceltaDalTipoDiAzione)
{
    finalreport::AllAnagrafe finestra(*c);
    EXPECT_EQ(finestra.windowTitle(), " Sez.5-A: Allegati (Dati Fisici)");
    EXPECT_EQ(finestra.criteri.lblNprat->text(), "DEMO-03-2021-001");
    // One empty entry followed by the two reported activities, hence index 1 for 2001 and index 2
    // for 2002.
    ASSERT_EQ(finestra.cmbCorsi->count(), 3);
    EXPECT_EQ(finestra.cmbCorsi->itemText(0), "");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(finestra.SSTab1->isTabEnabled(i)) << i;
    }
    EXPECT_EQ(finestra.lblDataInizio->text(), "__/__/____");
    supporto::VerificaImpaginazione(finestra, QStringLiteral("apertura"));

    // QComboBox emits activated only for a user's choice, so the test selects the entry and then
    // calls the handler itself.
    finestra.cmbCorsi->setCurrentIndex(1);
    finestra.cmbCorsi_Click(1);
    EXPECT_EQ(finestra.TipoAzioneProgetto(), "1");
    EXPECT_TRUE(finestra.SSTab1->isTabEnabled(0));
    EXPECT_FALSE(finestra.SSTab1->isTabEnabled(1));
    EXPECT_EQ(finestra.SSTab1->currentIndex(), 0);
    EXPECT_EQ(finestra.lblDataInizio->text(), "01/03/2021");
    EXPECT_EQ(finestra.grdPersone->model()->rowCount(), 3);
    EXPECT_EQ(finestra.grdPersone->model()->index(0, 4).data().toString(), "13/03/1992");
    supporto::VerificaImpaginazione(finestra, QStringLiteral("persone"));

    finestra.cmbCorsi->setCurrentIndex(2);
    finestra.cmbCorsi_Click(2);
    EXPECT_EQ(finestra.TipoAzioneProgetto(), "3");
    EXPECT_TRUE(finestra.SSTab1->isTabEnabled(1));
    EXPECT_EQ(finestra.SSTab1->currentIndex(), 1);
    EXPECT_TRUE(finestra.optMFA->isChecked());
    EXPECT_EQ(finestra.QuerySintesiMostrata(), "QryCorsiSintSogg");
    ASSERT_EQ(finestra.grdSintA->model()->rowCount(), 2);
    EXPECT_EQ(finestra.grdSintA->model()->index(0, 3).data().toString(), "3");
    // Checking the button from code is enough to change both the query and the headings of the
    // grid.
    finestra.optTitStudioA->setChecked(true);
    EXPECT_EQ(finestra.QuerySintesiMostrata(), "QryCorsiSintTitStudio");
    EXPECT_EQ(finestra.grdSintA->model()->headerData(2, Qt::Horizontal).toString(), "TitoloStudio");
    supporto::VerificaImpaginazione(finestra, QStringLiteral("sintesi"));
    {
        supporto::CaratteriIngranditi grandi;
        finalreport::AllAnagrafe grande(*c);
        grande.cmbCorsi->setCurrentIndex(2);
        grande.cmbCorsi_Click(2);
        supporto::VerificaImpaginazione(grande, QStringLiteral("sintesi 150%"));
        // Goes from the second activity back to the first, the opposite way to the steps above, so
        // the enlarged layout is also checked after a change of tab.
        grande.cmbCorsi->setCurrentIndex(1);
        grande.cmbCorsi_Click(1);
        supporto::VerificaImpaginazione(grande, QStringLiteral("persone 150%"));
    }

    int partner = 0;
    finestra.apriPartners = [&] { ++partner; };
    supporto::Clicca(finestra, "cmdPartners");
    EXPECT_EQ(partner, 1);
    // The partners' window is told the activity as text, together with the description shown in
    // the combo box.
    EXPECT_EQ(c->IdAttivitaPartner, "2002");
    EXPECT_EQ(c->DescrizioneProgettoPartner, finestra.cmbCorsi->itemText(2));

    // An action for systems shows its own tab, with the first statistics chosen.
    Esegui("UPDATE Azione SET Cod_Tat = '2' WHERE CodAzione = '2'");
    // The entry is unchanged but the kind is read again from the database, so a repeated call is
    // enough to move from tab 1 to tab 2.
    finestra.cmbCorsi_Click(2);
    EXPECT_EQ(finestra.TipoAzioneProgetto(), "2");
    EXPECT_TRUE(finestra.SSTab1->isTabEnabled(2));
    EXPECT_FALSE(finestra.SSTab1->isTabEnabled(1));
    EXPECT_EQ(finestra.SSTab1->currentIndex(), 2);
    EXPECT_TRUE(finestra.optMFS->isChecked());
    EXPECT_EQ(finestra.grdSintS->model()->rowCount(), 2);
    // Any other kind leaves every tab unavailable.
    Esegui("UPDATE Azione SET Cod_Tat = '7' WHERE CodAzione = '2'");
    finestra.cmbCorsi_Click(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(finestra.SSTab1->isTabEnabled(i)) << i;
    }

    // Help: the button's topic and, on F1, the window's own.
    QDir(c->CartellaProgramma()).mkpath(QStringLiteral("HTML"));
    // An empty index is enough, because only the topic in the link's fragment is checked and the
    // page itself is never displayed.
    QFile indice(c.cartella.File(QStringLiteral("HTML/index.html")));
    ASSERT_TRUE(indice.open(QIODevice::WriteOnly));
    indice.close();
    supporto::Clicca(finestra, "cmdAiuto");
    QTest::keyClick(&finestra, Qt::Key_F1);
    ASSERT_EQ(c.apritoreUrl.Aperti().size(), 2u);
    EXPECT_EQ(c.apritoreUrl.Aperti()[0].fragment(), "30000");
    EXPECT_EQ(c.apritoreUrl.Aperti()[1].fragment(), "30002");

    // The empty entry clears the dates but keeps the activity for the partners.
    finestra.cmbCorsi->setCurrentIndex(0);
    finestra.cmbCorsi_Click(0);
    EXPECT_EQ(finestra.lblDataFine->text(), "__/__/____");
    EXPECT_EQ(finestra.IdAttivitaScelto(), 2002);
    EXPECT_FALSE(finestra.Frame3->isVisible());
    // Covers the whole test: none of the choices above, not even the unknown kind, may raise a
    // message.
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}
