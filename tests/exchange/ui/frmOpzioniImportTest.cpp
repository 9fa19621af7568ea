/*
 * Tests a single dialog class that shows either an error message or an overwrite question,
 * depending on the Modalita given to its constructor. The error face is answered through Scelta()
 * and the overwrite face through RispostaSovrascrittura(), both read after the window has gone.
 * The last test reaches the same dialog through OpzioniImportQt, whose calls hand back the answer
 * directly, so the button press has to be arranged before each call.
 */
#include "exchange/ui/frmOpzioniImport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "exchange/DialogoImportazione.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

namespace {

using exchange::frmOpzioniImport;
using exchange::SceltaErrore;
using Modalita = frmOpzioniImport::Modalita;

// The input holds only the row and its error; TestoFacciaErrori appends the three instruction
// lines that FacciaErrori checks. The final line break ends the "<<E>>" line, and a blank line
// follows it in the result.
const QString TestoErrore = exchange::TestoFacciaErrori(
    "La riga 12 con chiave A - 27 - 000004\r\npresenta il seguente errore:\r\n\r\n<<E>>\r\n");

// Gathers the object names of the visible descendants at any depth. The window must already be
// shown, because a child of a hidden window is not visible and the list would come out empty.
// Unnamed widgets are skipped, and sorting makes the result independent of creation order;
// capitals sort before small letters, so "CmdSI" comes ahead of "lblsovrascrivi1".
QStringList Visibili(frmOpzioniImport& finestra)
{
    QStringList nomi;
    for (QWidget* controllo : finestra.findChildren<QWidget*>()) {
        if (controllo->isVisible() && !controllo->objectName().isEmpty()) {
            nomi << controllo->objectName();
        }
    }
    nomi.sort();
    return nomi;
}

TEST(frmOpzioniImport, FacciaErrori)
{
    frmOpzioniImport finestra(Modalita::MessaggiErrore, TestoErrore);
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "Opzioni di importazione - (segnalazione errore).");
    // The comparison is exact, so a named control of the overwrite face left visible here would
    // fail the test, as would a missing one.
    EXPECT_EQ(Visibili(finestra), (QStringList{"cmdPeBlocca", "cmdPeNo", "cmdPeSi", "lblPeTesto"}));
    // Seven lines: the row, the error between its marks, and the three instructions.
    EXPECT_EQ(
        finestra.lblPeTesto->text().split("\r\n"),
        (QStringList{"La riga 12 con chiave A - 27 - 000004", "presenta il seguente errore:", "", "<<E>>", "",
                     "Per ARRESTARE l'importazione premere 'Blocca'",
                     "Per procedere e VISUALIZZARE gli eventuali successivi messaggi di errore premere 'Sì'",
                     "Per PROCEDERE senza visualizzare gli eventuali successivi messaggi di errore premere "
                     "'No'"}));
    EXPECT_EQ(finestra.cmdPeSi->text(), "Sì");
    EXPECT_EQ(finestra.cmdPeNo->text(), "No");
    EXPECT_EQ(finestra.cmdPeBlocca->text(), "blocca importazione");
    // Left to right "Sì", "No", "blocca importazione"; the focus starts on "No".
    EXPECT_LT(finestra.cmdPeSi->x(), finestra.cmdPeNo->x());
    EXPECT_LT(finestra.cmdPeNo->x(), finestra.cmdPeBlocca->x());
    QApplication::setActiveWindow(&finestra);
    EXPECT_EQ(QApplication::focusWidget(), finestra.cmdPeNo);
    supporto::VerificaImpaginazione(finestra, "errori");
    {
        supporto::CaratteriIngranditi grandi;
        frmOpzioniImport grande(Modalita::MessaggiErrore, TestoErrore);
        supporto::VerificaImpaginazione(grande, "errori 150%");
    }

    // A press hides the window, so each button gets a new one. Scelta() is read afterwards, which
    // means the choice must outlast the closing.
    for (const auto& [nome, scelta] :
         {std::pair{"cmdPeSi", SceltaErrore::Si}, std::pair{"cmdPeNo", SceltaErrore::No},
          std::pair{"cmdPeBlocca", SceltaErrore::Blocca}}) {
        frmOpzioniImport faccia(Modalita::MessaggiErrore, TestoErrore);
        faccia.show();
        supporto::Clicca(faccia, nome);
        EXPECT_FALSE(faccia.isVisible()) << nome;
        EXPECT_EQ(faccia.Scelta(), scelta) << nome;
    }
    // The close box goes on as "Sì".
    frmOpzioniImport chiusa(Modalita::MessaggiErrore, TestoErrore);
    chiusa.show();
    chiusa.close();
    EXPECT_EQ(chiusa.Scelta(), SceltaErrore::Si);
}

TEST(frmOpzioniImport, FacceSovrascrittura)
{
    // The two overwrite modes differ in the opening words of the first label. The second
    // constructor argument is just the record key here, whereas the error face receives its whole
    // message there.
    for (const auto& [modalita, attacco] :
         {std::pair{Modalita::SovrascritturaGiust, "Il giustificativo con chiave "},
          std::pair{Modalita::SovrascritturaQQPP, "La quota parte con chiave "}}) {
        frmOpzioniImport finestra(modalita, QStringLiteral("A - 123 - 000004"));
        finestra.show();
        EXPECT_EQ(finestra.windowTitle(), "Opzioni di importazione - (sovrascrittura).");
        EXPECT_EQ(Visibili(finestra),
                  (QStringList{"CmdNO", "CmdNOtutti", "CmdSI", "CmdSITutti", "lblChiaveGiustif",
                               "lblsovrascrivi1", "lblsovrascrivi2", "lblsovrascrivi3"}));
        // The sentence is spread over three labels so that the key can stand in bold in its own;
        // the trailing space belongs to the expected text.
        EXPECT_EQ(finestra.lblsovrascrivi1->text(), attacco);
        EXPECT_EQ(finestra.lblChiaveGiustif->text(), "A - 123 - 000004");
        EXPECT_TRUE(finestra.lblChiaveGiustif->font().bold());
        EXPECT_EQ(finestra.lblsovrascrivi2->text(),
                  "è già presente in archivio. Si intende sovrascriverlo con i nuovi dati?");
        EXPECT_EQ(
            finestra.lblsovrascrivi3->text(),
            "Rispondendo 'Sì' o 'No' il sistema chiederà nuovamente conferma alla prossima sovrascrittura.\n"
            "Rispondendo 'Sì tutti' o 'No tutti' applicherà automaticamente la risposta a tutte le eventuali "
            "sovrascritture successive.");
        EXPECT_LT(finestra.CmdSI->x(), finestra.CmdSITutti->x());
        EXPECT_LT(finestra.CmdSITutti->x(), finestra.CmdNO->x());
        EXPECT_LT(finestra.CmdNO->x(), finestra.CmdNOtutti->x());
        QApplication::setActiveWindow(&finestra);
        // The initial focus depends on the face: here it is on the rightmost button, on the error
        // face it is on the middle one.
        EXPECT_EQ(QApplication::focusWidget(), finestra.CmdNOtutti);
        supporto::VerificaImpaginazione(finestra, "sovrascrittura");
        // Declared after the checks at normal size and destroyed at the end of the pass, so the
        // second mode again starts without it.
        supporto::CaratteriIngranditi grandi;
        frmOpzioniImport grande(modalita, QStringLiteral("A - 123 - 000004"));
        supporto::VerificaImpaginazione(grande, "sovrascrittura 150%");
    }
    // The answers for all records are "SI TUTTI" and "NO TUTTI", while Sovrascritt writes "TUTTI"
    // for its own button of that kind; code handling both dialogs cannot compare against one set
    // of strings.
    for (const auto& [nome, risposta] : {std::pair{"CmdSI", "SI"}, std::pair{"CmdSITutti", "SI TUTTI"},
                                         std::pair{"CmdNO", "NO"}, std::pair{"CmdNOtutti", "NO TUTTI"}}) {
        frmOpzioniImport faccia(Modalita::SovrascritturaGiust, QStringLiteral("k"));
        faccia.show();
        supporto::Clicca(faccia, nome);
        EXPECT_EQ(faccia.RispostaSovrascrittura(), risposta) << nome;
    }
    // The close box answers "No": nothing is overwritten without consent.
    frmOpzioniImport chiusa(Modalita::SovrascritturaGiust, QStringLiteral("k"));
    chiusa.show();
    // Leaving without a button has a different default on each face: Escape here yields "NO",
    // while closing the error face yields SceltaErrore::Si and the import goes on.
    QTest::keyClick(&chiusa, Qt::Key_Escape);
    EXPECT_FALSE(chiusa.isVisible());
    EXPECT_EQ(chiusa.RispostaSovrascrittura(), "NO");
}

TEST(frmOpzioniImport, ApertaDagliStadi)
{
    exchange::OpzioniImportQt opzioni(nullptr);
    // Registered before MostraErrore because that call returns only once there is a choice; placed
    // after it, the press would come too late. A second registration follows for the second
    // dialog.
    supporto::QuandoAperta<frmOpzioniImport>([](frmOpzioniImport& f) { supporto::Clicca(f, "cmdPeBlocca"); });
    EXPECT_EQ(opzioni.MostraErrore(TestoErrore), SceltaErrore::Blocca);
    supporto::QuandoAperta<frmOpzioniImport>([](frmOpzioniImport& f) {
        // Confirms that FacciaSovrascrittura::QuotaParte opens the SovrascritturaQQPP face, which
        // is recognisable by this opening text.
        EXPECT_EQ(f.lblsovrascrivi1->text(), "La quota parte con chiave ");
        supporto::Clicca(f, "CmdSITutti");
    });
    // The string from the dialog's button comes back unchanged through the wrapper.
    EXPECT_EQ(opzioni.ChiediSovrascrittura(exchange::FacciaSovrascrittura::QuotaParte, "k"), "SI TUTTI");
}

} // namespace
