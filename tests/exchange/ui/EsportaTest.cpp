/*
 * Drives the exchange menu and the export window by clicks and keys, then reads back the labels,
 * the messages and the file written. The context `c` stands in for the user: `selettori` holds the
 * queued answers to file and folder dialogs, `messaggi` records the boxes shown. An answer, or a
 * `QuandoAperta` handler, has to be in place before the click that needs it, since the window
 * opens and closes within that click. The last test repeats the export on the demo database and
 * passes the result to the import's own file check.
 */
#include "exchange/ui/Esporta.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "../EsportazioneDiProva.h"
#include "support/DemoDiProva.h"
#include "exchange/ControlloFileImport.h"
#include "exchange/Esportazione.h"
#include "exchange/ValidatoriImport.h"
#include "exchange/ui/Importa.h"
#include "exchange/ui/ImportaEsporta.h"
#include "frame/SelezioneCorrente.h"
#include "home/ui/Main.h"
#include "support/ControlloImpaginazione.h"
#include "support/FileDiProva.h"
#include "support/FinestreDiProva.h"

namespace {

using exchange::Esporta;
using exchange::ImportaEsporta;
using platform::Icona;

// Ends with a blank because each use appends the program folder in its native form.
const QString TestoGuida =
    "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova nella "
    "cartella ";

class FinestreEsportazione : public prova::EsportazioneDiProva
{};

// The menu: its three commands, the export and import windows opened modally over it, which
// stays open after each, F1, and only its exit closes it.
TEST_F(FinestreEsportazione, MenuImportaEsporta)
{
    ImportaEsporta menu(*c);
    menu.show();
    QApplication::processEvents();
    EXPECT_EQ(menu.windowTitle(), "Importa / Esporta");
    EXPECT_EQ(menu.lblEsporta->text(), "Esporta");
    EXPECT_EQ(menu.lblImporta->text(), "Importa");
    EXPECT_EQ(menu.lblEsci->text(), "Torna alla schermata principale");
    for (QToolButton* pulsante : {menu.CmdEsporta, menu.cmdImporta, menu.CmdEsci}) {
        EXPECT_FALSE(pulsante->icon().isNull()) << pulsante->objectName().toStdString();
        EXPECT_TRUE(pulsante->isEnabled());
    }
    supporto::VerificaImpaginazione(menu, "menu");
    {
        // `grandi` has to exist before the window is built, so that the layout is made with the
        // enlarged characters; the block then ends the enlargement before the test goes on with
        // the normal menu.
        supporto::CaratteriIngranditi grandi;
        ImportaEsporta grande(*c);
        supporto::VerificaImpaginazione(grande, "menu 150%");
    }

    // The flag proves that the handler ran: without it, a window that never opened would skip the
    // expectations inside the handler and the test would still pass.
    bool esportaAperta = false;
    supporto::QuandoAperta<Esporta>([&](Esporta& finestra) {
        esportaAperta = true;
        EXPECT_TRUE(finestra.isModal());
        EXPECT_TRUE(menu.isVisible());
        supporto::Clicca(finestra, "CmdEsci");
    });
    supporto::Clicca(menu, "CmdEsporta");
    EXPECT_TRUE(esportaAperta);
    EXPECT_TRUE(menu.isVisible());

    bool importaAperta = false;
    // The import window asks for a file on its first activation; the empty answer is a cancelled
    // choice.
    c.selettori.RispondiFile(QString());
    supporto::QuandoAperta<exchange::Importa>([&](exchange::Importa& finestra) {
        importaAperta = true;
        EXPECT_EQ(finestra.windowTitle(), "Importa Dati Esterni");
        supporto::Clicca(finestra, "cmdEsci");
    });
    // The label runs its command too.
    QTest::mouseClick(menu.lblImporta, Qt::LeftButton);
    EXPECT_TRUE(importaAperta);
    EXPECT_TRUE(menu.isVisible());

    QTest::keyClick(&menu, Qt::Key_F1);
    supporto::ExpectMessaggio(c.messaggi, TestoGuida + supporto::Nativo(c->CartellaProgramma()), "TORVEXIN",
                              Icona::Nessuna);
    supporto::Clicca(menu, "CmdEsci");
    EXPECT_FALSE(menu.isVisible());
}

// The export window: the selection, the folder dialog (cancelled: nothing), the export into the
// chosen folder, the help.
TEST_F(FinestreEsportazione, FinestraEsporta)
{
    // Set before the window is built. The label is expected to read "71": both the leading blank
    // and the leading zero are dropped.
    c->CodDiret = " 071";
    Esporta finestra(*c);
    finestra.show();
    QApplication::processEvents();
    EXPECT_EQ(finestra.windowTitle(), "Esportazione Giustificativi e Quote Parte");
    EXPECT_EQ(finestra.lblDirettiva->text(), "71");
    EXPECT_EQ(finestra.lblAnnoGestione->text(), "2016");
    EXPECT_EQ(finestra.lblNumPratica->text(), "12/2016");
    EXPECT_EQ(finestra.lblSalva->text(), "Avvia export");
    EXPECT_EQ(finestra.lblAiuto->text(), "Aiuto");
    EXPECT_EQ(finestra.lblEsci->text(), "Esci");
    for (QToolButton* pulsante : {finestra.cmdSalva, finestra.cmdAiuto, finestra.CmdEsci}) {
        EXPECT_FALSE(pulsante->icon().isNull()) << pulsante->objectName().toStdString();
        EXPECT_TRUE(pulsante->isEnabled());
    }
    supporto::VerificaImpaginazione(finestra, "esporta");
    {
        supporto::CaratteriIngranditi grandi;
        Esporta grande(*c);
        supporto::VerificaImpaginazione(grande, "esporta 150%");
    }

    // No folder answer is queued here, so the dialog counts as cancelled: its title is recorded,
    // but no message appears and the folder stays empty.
    supporto::Clicca(finestra, "cmdSalva");
    EXPECT_EQ(c.selettori.TitoliMostrati(),
              std::vector<QString>{"Selezionare la cartella di destinazione dell'export"});
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_TRUE(QDir(destinazione.path()).isEmpty());

    c.selettori.RispondiCartella(destinazione.path());
    supporto::Clicca(finestra, "cmdSalva");
    supporto::ExpectMessaggio(c.messaggi,
                              "Esportazione effettuata.\r\n\r\nIl file <" + prova::NomeAtteso +
                                  "> è stato salvato nella cartella : \r\n\r\n" +
                                  supporto::Nativo(destinazione.path()) + QDir::separator(),
                              "Esportazione", Icona::Informazione);
    // The whole content is compared, so a change in separators, line order or amounts' format
    // fails here.
    EXPECT_EQ(Byte(destinazione.filePath(prova::NomeAtteso)), prova::FileAtteso());
    // A null override cursor means that no wait cursor is left on the application after the
    // export.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(finestra.isVisible());

    supporto::Clicca(finestra, "cmdAiuto");
    QTest::keyClick(&finestra, Qt::Key_F1);
    // Three messages: the export's result, the help from its button and the help from F1. The
    // cancelled attempt added none.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 3u);
    supporto::ExpectMessaggio(c.messaggi, TestoGuida + supporto::Nativo(c->CartellaProgramma()), "TORVEXIN",
                              Icona::Nessuna);
    supporto::Clicca(finestra, "CmdEsci");
    EXPECT_FALSE(finestra.isVisible());
}

// The demo database the build writes: its project exported from the menu, as the home window opens
// it, into a chosen folder; the file passes the import's layout checks.
TEST(EsportaDemo, ProgettoDimostrativo)
{
    // Both folders are declared before the context, so they are destroyed after it: the directory
    // is removed only once the context that opened the database in it is gone.
    QTemporaryDir cartella;
    QTemporaryDir scelta;
    supporto::ContestoDiProva c;
    ASSERT_TRUE(supporto::ApriDemo(c, cartella));
    platform::Database& db = *c->DatabaseAperto;
    // A document with shares on two activities gives two joined rows, which DISTINCT counts once;
    // a document without shares on the project gives no row and is not expected in the file.
    const qlonglong documenti =
        db.ValoreScalare(
              "SELECT count(DISTINCT G.ProgrGiustificativo) FROM Giustificativi G JOIN QuoteParte Q "
              "ON Q.GrupOpe = G.GrupOpe AND Q.Operatore = G.Operatore AND Q.ProgrGiustificativo = "
              "G.ProgrGiustificativo JOIN Corsi C ON C.IdAttivita = Q.IdAttivita WHERE C.NumPratica = ?",
              {c->NumPratica})
            .toLongLong();
    // Guards the comparisons below, which would say little on a project with few documents or
    // none.
    ASSERT_GT(documenti, 10);

    ImportaEsporta menu(*c);
    menu.show();
    QApplication::processEvents();
    supporto::VerificaImpaginazione(menu, "menu progetto dimostrativo");
    c.selettori.RispondiCartella(scelta.path());
    // The handler saves and then leaves: the exit closes the modal window and lets the click on
    // the menu return.
    supporto::QuandoAperta<Esporta>([&](Esporta& finestra) {
        EXPECT_EQ(finestra.lblNumPratica->text(), c->NumPratica);
        supporto::VerificaImpaginazione(finestra, "esporta progetto dimostrativo");
        supporto::Clicca(finestra, "cmdSalva");
        supporto::Clicca(finestra, "CmdEsci");
    });
    supporto::Clicca(menu, "CmdEsporta");
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Esportazione");

    // The name is rebuilt from the selection, in the form TORVEXIN_71_2016_12-2016_2.A123. The
    // project number goes through `NumPraticaPerFile` because its slash, as in "12/2016", cannot
    // stand in a file name.
    const QString nome = "TORVEXIN_" + c->CodDiret + "_" + c->AnnGest + "_" +
                         exchange::NumPraticaPerFile(c->NumPratica) + "_" + c->NumInstall + "." + c->GrupOpe +
                         c->Operatore;
    EXPECT_EQ(c->FileTrasmissione, nome);
    const QString file = QDir(scelta.path()).filePath(nome);
    const exchange::EsameFile esame = exchange::EsaminaFileImport(file);
    EXPECT_TRUE(esame.separatoriCorretti);
    EXPECT_TRUE(esame.campi.corretto);
    const QStringList righe = platform::TestoAnsi::LeggiRighe(file);
    // One #A# line for each document counted by the query. The #C# lines are the shares and must
    // outnumber the documents, so at least one document is exported with several shares.
    EXPECT_EQ(righe.filter(QRegularExpression("^#A#")).size(), documenti);
    EXPECT_GT(righe.filter(QRegularExpression("^#B#")).size(), 0);
    EXPECT_GT(righe.filter(QRegularExpression("^#C#")).size(), documenti);
    // The same record opens and closes the file; a last line that differs would mean an incomplete
    // file.
    EXPECT_EQ(righe.first(), righe.last());
    // The export goes to the chosen folder alone, with no copy left beside the database.
    EXPECT_FALSE(QFile::exists(QDir(cartella.path()).filePath(nome)));
}

} // namespace
