/*
 * Drives the questionnaire window as a user would, by clicks, keys, pastes and exits, and checks
 * what it shows, which messages it raises and what ends up in the database. The fixture opens the
 * window, finds its controls by name and supplies the shortcuts that the tests combine. Two tables
 * hold the outcome: one row per activity for the sheet of tabs, and one row per valued action for
 * the grid. Message boxes are answered from a queue filled beforehand, so a reply must be queued
 * before the action that asks for it. Window and database stay linked through the fixture's
 * context, and several tests reopen the window to see what an earlier step left behind.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include "../FixtureQuestionari.h"
#include "questionnaires/ui/SchedaRisposte.h"
#include "questionnaires/ui/frmQuestionario.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

using namespace questionnaires;
using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

namespace {

// Serves both as the reason given by the blocking rule in Apri and as the text expected in the
// message, so the locked case proves that the window shows the rule's own words.
const QString kMotivoBlocco =
    QStringLiteral("Per l'attività selezionata è già stato trasmesso il questionario.");

// The helpers are static wherever they need only the window. Those that touch the message queue or
// the database are members, because they use the fixture's context.
class FinestraQuestionario : public supporto::FixtureQuestionari
{
protected:
    // Returns a window that is already loaded, shown and active, owned by the caller. Letting the
    // pointer go destroys the window without passing through its exit button, so no question about
    // unsaved changes is raised that way.
    std::unique_ptr<frmQuestionario> Apri(bool bloccato = false)
    {
        // The flag is captured by value, so the rule stays usable after Apri has returned, should
        // the window ask it again.
        auto w = std::make_unique<frmQuestionario>(c.ctx(), [bloccato](platform::Contesto&, QString& motivo) {
            if (bloccato) {
                // The reason is written only when the answer is to lock. The program's own rule is
                // held to the same contract in the BloccoQuestionario test.
                motivo = kMotivoBlocco;
            }
            return bloccato;
        });
        EXPECT_TRUE(w->Apri());
        w->show();
        // QApplication::focusWidget() returns null while no window of the application is active.
        // The tests that check where the keyboard focus went depend on this and on the wait below.
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    static QCheckBox* Ck(frmQuestionario& w, const QString& nome)
    {
        // The cast checks nothing at run time, so the name must be that of a check box. The same
        // holds for radio buttons in Opt.
        return static_cast<QCheckBox*>(w.Controllo(nome));
    }
    static QRadioButton* Opt(frmQuestionario& w, const QString& nome)
    {
        return static_cast<QRadioButton*>(w.Controllo(nome));
    }
    static QString Testo(frmQuestionario& w, const QString& nome)
    {
        // Goes through SchedaRisposte because the text boxes are not of one class: txt5_4Att, for
        // one, is a QPlainTextEdit.
        return SchedaRisposte::Testo(w.Controllo(nome));
    }
    static void Scrivi(frmQuestionario& w, const QString& nome, const QString& testo)
    {
        // Sets the text without sending any key, so it gets past the filters on typing. Tests use
        // this to put in values that typing would refuse, such as "1a" in a numeric box.
        SchedaRisposte::ImpostaTesto(w.Controllo(nome), testo);
    }
    static void Deseleziona(QRadioButton* opzione)
    {
        // Qt does not let the checked button of an exclusive set be unchecked by itself.
        // Exclusivity is lifted for that one call and then restored, which leaves the question
        // with no answer at all.
        opzione->setAutoExclusive(false);
        opzione->setChecked(false);
        opzione->setAutoExclusive(true);
    }

    // The grid row of a code, in the grid's order.
    static int Riga(frmQuestionario& w, const QString& codice)
    {
        // Rows shift whenever an objective is expanded, so the position is looked up afresh on
        // every call instead of being kept. The first match wins, which matters for the
        // placeholder text that several objectives share.
        const auto righe = w.grdQuest->Modello().Righe();
        for (std::size_t i = 0; i < righe.size(); ++i) {
            if (righe[i].codice == codice) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    static RigaGriglia RigaDi(frmQuestionario& w, const QString& codice)
    {
        return w.grdQuest->Modello().Righe().at(Riga(w, codice));
    }
    static void Espandi(frmQuestionario& w, const QString& obiettivo)
    {
        // An objective's actions take the place of its placeholder only once it is expanded. Riga
        // cannot find an action's code before that, so this call has to come before any click on
        // the action.
        w.grdQuest->EspandiObiettivo(w.grdQuest->Modello().TrovaObiettivo(obiettivo));
    }
    static void Clicca(frmQuestionario& w, const QString& codice, int colonna)
    {
        // Column 1 toggles the action's mark and column 3 opens the value list over the cell,
        // provided the action is ticked. The grid's handler is called directly, so the cell need
        // not be scrolled into view.
        const QModelIndex indice = w.grdQuest->Modello().IndiceRiga(Riga(w, codice), colonna);
        // A failed ASSERT leaves only this helper, not the test that called it, so the code is
        // printed to show which click went wrong.
        ASSERT_TRUE(indice.isValid()) << codice.toStdString();
        w.grdQuest->grdQuest_Click(indice);
    }
    static void Scegli(frmQuestionario& w, const QString& valore)
    {
        // The list must already have been opened on a cell by a click in column 3, since the
        // chosen value goes to that cell. findText gives -1 for a text that is not in the list,
        // which would leave nothing selected.
        QComboBox* combo = w.grdQuest->Combo1();
        combo->setCurrentIndex(combo->findText(valore));
        w.grdQuest->Combo1_Click();
    }
    // A sheet and a grid that pass every completeness rule.
    static void Compila(frmQuestionario& w)
    {
        Espandi(w, "1.1.1");
        // The order is fixed: the list opens only over a ticked action, and a value can be chosen
        // only while the list is open.
        Clicca(w, "1.1.1.01", 1);
        Clicca(w, "1.1.1.01", 3);
        Scegli(w, "Completamente realizzata");
        CompilaScheda(w);
    }
    // Fills the sheet but leaves the grid alone, so a test can have a complete sheet with no
    // valued action. Each of these answers is demanded by the save: VerifRecPassoPerPasso takes
    // them away one at a time in its cases 5, 6, 10, 12, 13, 14, 17, 19 and 20.
    static void CompilaScheda(frmQuestionario& w)
    {
        Ck(w, "ck1_1")->setChecked(true);
        Scrivi(w, "txt1_2Perc", "50");
        Opt(w, "opt3_s")->setChecked(true);
        Scrivi(w, "txt3_2i", "2");
        Ck(w, "ck4_1p")->setChecked(true);
        Ck(w, "ck4_1s")->setChecked(true);
        Opt(w, "opt5_s")->setChecked(true);
        Ck(w, "ck5_1")->setChecked(true);
        Scrivi(w, "txt5_3NPers", "1");
    }
    // Queues the replies in the order in which the questions will be asked. For instance {No, Si}
    // answers No to "save the changes?" and then Si to "leave?".
    void Risposte(std::initializer_list<Risposta> risposte)
    {
        for (Risposta r : risposte) {
            c.messaggi.Rispondi(r);
        }
    }
    void SalvaRiga(long id, const QString& assegnazioni)
    {
        // Only the key is inserted and the other columns are left to the table, so a test names
        // just the answers it cares about.
        db().Esegui(QStringLiteral("INSERT INTO Corsi_QuestionarioTab (IdAttivita) VALUES (%1)").arg(id));
        // With no assignments the UPDATE would have an empty SET list, which is a syntax error.
        // The assignments are pasted in as SQL: texts need their own quotes, and a sequence such
        // as %1 must not occur, because the second arg() would fill it in.
        if (!assegnazioni.isEmpty()) {
            db().Esegui(QStringLiteral("UPDATE Corsi_QuestionarioTab SET %1 WHERE IdAttivita = %2")
                            .arg(assegnazioni)
                            .arg(id));
        }
    }
};

} // namespace

TEST_F(FinestraQuestionario, SiApreDalMenuETestataElencoESchede)
{
    // These go into the context before the window opens, and the header labels must then repeat
    // them: D-7 and PR-1 are checked below.
    c->NumDetermina = "D-7";
    c->DataDetermina = "01/02/2099";
    c->NumProtAtto = "PR-1";
    // Proves that the callback ran. If the window did not open, none of the expectations inside
    // would be evaluated and the test would pass for nothing.
    bool aperta = false;
    supporto::QuandoAperta<frmQuestionario>([&](frmQuestionario& w) {
        aperta = true;
        EXPECT_EQ(w.windowTitle().toStdString(), " Scheda semestrale sulle attività realizzate");
        EXPECT_EQ(w.lblTipoPeriodo->text().toStdString(), "Semestre Solare :  ");
        EXPECT_EQ(w.lblPeriodo->text(), "2");
        EXPECT_EQ(w.lblNprat->text(), "P1");
        EXPECT_EQ(w.lblDirettiva->text(), "99");
        EXPECT_EQ(w.lblNumDetermina->text(), "D-7");
        EXPECT_EQ(w.lblNProt->text(), "PR-1");
        // The two entries are activities 11 and 12, in that order. The other tests rely on it:
        // index 0 selects 11 and index 1 selects 12.
        ASSERT_EQ(w.CmbSelezioneProgetto->count(), 2);
        EXPECT_EQ(w.CmbSelezioneProgetto->currentIndex(), 0);
        EXPECT_EQ(w.CmbSelezioneProgetto->itemText(0).toStdString(), "1 - 2099 - PRIMA ATTIVITA");
        EXPECT_EQ(w.IdAttivitaCorrente(), 11);
        ASSERT_EQ(w.SSTab1->count(), 6);
        EXPECT_EQ(w.SSTab1->tabText(2).toStdString(), "Personale coinvolto nella realizzazione del progetto");
        EXPECT_EQ(w.SSTab1->currentIndex(), 0);
        // Objectives collapsed, each with its placeholder.
        const auto righe = w.grdQuest->Modello().Righe();
        // Three objectives, each followed by one placeholder row, make 6 rows: objectives at 0, 2
        // and 4, placeholders at 1, 3 and 5.
        ASSERT_EQ(righe.size(), 6u);
        EXPECT_EQ(righe[0].codice, "1.1.1");
        EXPECT_EQ(righe[1].codice, "...da caricare");
        EXPECT_FALSE(w.frmStrumenti->isVisible());
        EXPECT_FALSE(w.grdQuest->Combo1()->isVisible());
        w.cmdVisStrum->click();
        EXPECT_TRUE(w.frmStrumenti->isVisible());
        EXPECT_EQ(w.cmdVisStrum->text().toStdString(), "Nascondi strumenti utilizzati <<--");
        w.cmdVisStrum->click();
        EXPECT_EQ(w.cmdVisStrum->text().toStdString(), "Visualizza strumenti utilizzati -->>");
        // Checks, save and exit from the menu's opening.
        Compila(w);
        supporto::Clicca(w, "cmdSalva");
        supporto::ExpectMessaggio(c.messaggi, "Questionario salvato", "TORVEXIN", Icona::Informazione);
        c.messaggi.Azzera();
        supporto::Clicca(w, "cmdHelp");
        supporto::ExpectMessaggio(c.messaggi, "File di Aiuto non presente", "Aiuto", Icona::Informazione);
        c.messaggi.Azzera();
        // The save has brought the database level with the window, so the exit should ask nothing.
        // The messages were cleared just before, hence a question raised here would show up in the
        // check for an empty list after the window has closed.
        supporto::Clicca(w, "CmdEsci");
    });
    ApriQuestionario(c.ctx(), {});
    EXPECT_TRUE(aperta);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    // One row for the sheet and, in the other table, the value chosen in the grid: a save has to
    // write both.
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_QuestionarioTab WHERE IdAttivita = 11"), 1);
    EXPECT_EQ(Scalare("SELECT ValCombo FROM Corsi_Questionario WHERE IdAttivita = 11").toStdString(),
              "Completamente realizzata");
}

// Each state the window's buttons reveal, every tab, at both font sizes: the tools panel hidden,
// shown by its button, shown by the save's check from another tab, and the locked questionnaire.
TEST_F(FinestraQuestionario, ImpaginazioneInOgniStatoEBloccata)
{
    for (bool ingranditi : {false, true}) {
        // Lives until the end of the round. Being declared before the windows, it is destroyed
        // after them, so the large characters stay in force for as long as a window of this round
        // exists.
        std::optional<supporto::CaratteriIngranditi> grandi;
        if (ingranditi) {
            grandi.emplace();
        }
        {
            // The enclosing block destroys this window before the locked one is opened further
            // down.
            auto w = Apri();
            supporto::VerificaImpaginazione(*w, QStringLiteral("strumenti nascosti"));
            supporto::Clicca(*w, "cmdVisStrum");
            ASSERT_TRUE(w->frmStrumenti->isVisible());
            supporto::VerificaImpaginazione(*w, QStringLiteral("strumenti visibili"));
            // Hides the panel again, so that the save's check has to bring it back by itself.
            supporto::Clicca(*w, "cmdVisStrum");
            // "Altro" ticked without its text: the save shows the panel, and its button says so.
            Compila(*w);
            Ck(*w, "ck1_12a")->setChecked(true);
            // Starts from another tab, because the jump back to tab 0 could not be seen if that
            // tab were already current.
            w->SSTab1->setCurrentIndex(3);
            c.messaggi.Azzera();
            w->cmdSalva_Click();
            EXPECT_EQ(c.messaggi.Ultimo().testo.toStdString(), "Indicare la descrizione del campo");
            EXPECT_EQ(w->SSTab1->currentIndex(), 0);
            ASSERT_TRUE(w->frmStrumenti->isVisible());
            EXPECT_EQ(w->cmdVisStrum->text().toStdString(), "Nascondi strumenti utilizzati <<--");
            supporto::VerificaImpaginazione(*w, QStringLiteral("strumenti mostrati dal controllo"));
            // The value list laid over a ticked action's cell.
            Clicca(*w, "1.1.1.01", 3);
            ASSERT_TRUE(w->grdQuest->Combo1()->isVisible());
            supporto::VerificaImpaginazione(*w, QStringLiteral("lista dei valori"));
            // The window holds unsaved edits, so the exit asks about them. No leaves the database
            // without a row, and the locked window and the next round start from the same state.
            c.messaggi.Rispondi(Risposta::No);
            w->CmdEsci_Click();
        }
        c.messaggi.Azzera();
        auto w = Apri(true);
        supporto::ExpectMessaggio(c.messaggi, kMotivoBlocco, "Questionario già trasmesso",
                                  Icona::Esclamazione);
        EXPECT_TRUE(w->QuestionarioBloccato());
        // A sample from several tabs, mixing containers with single boxes. isEnabled() is also
        // false when a parent is disabled, so it does not matter at which level the window does
        // the locking.
        for (const char* nome : {"grdQuest", "frmStrumenti", "ck2_1", "txt2_4a", "opt3_s", "Frame1", "Frame4",
                                 "opt5_n", "txt5_4Att", "ck6_10a", "cmdSalva"}) {
            EXPECT_FALSE(w->Controllo(nome)->isEnabled()) << nome;
        }
        // A locked questionnaire can still be read: the user may change tab or activity, show the
        // tools panel, ask for help and leave.
        for (QWidget* attivo : std::initializer_list<QWidget*>{w->CmdEsci, w->cmdHelp, w->cmdVisStrum,
                                                               w->SSTab1, w->CmbSelezioneProgetto}) {
            EXPECT_TRUE(attivo->isEnabled()) << attivo->objectName().toStdString();
        }
        // Clicks in the grid do nothing.
        Espandi(*w, "1.1.1");
        // The objective does expand while locked, otherwise its action could not be found. It is
        // the click on the mark that must have no effect, so the mark stays "0".
        Clicca(*w, "1.1.1.01", 1);
        EXPECT_EQ(RigaDi(*w, "1.1.1.01").segno, "0");
        supporto::VerificaImpaginazione(*w, QStringLiteral("bloccata"));
        supporto::Clicca(*w, "cmdVisStrum");
        supporto::VerificaImpaginazione(*w, QStringLiteral("bloccata, strumenti visibili"));
        // No reply is queued: a locked questionnaire closes without asking anything.
        w->CmdEsci_Click();
        EXPECT_FALSE(w->isVisible());
    }
}

// The tools panel laid into a first page that cannot grow for it (as when the page does not follow
// its contents): the check finds the panel and its rows crushed; with the page free, nothing. The
// page held at its height is this test's own doing, never the window's: no picture is kept of it.
TEST_F(FinestraQuestionario, IlControlloTrovaIlPannelloStrumentiSchiacciato)
{
    auto w = Apri();
    QWidget* pagina = w->findChild<QWidget*>(QStringLiteral("TabPagina0"));
    ASSERT_NE(pagina, nullptr);
    // The height is frozen before the panel is shown. Afterwards the page would already have grown
    // to fit the panel, and nothing would be crushed.
    pagina->setFixedHeight(pagina->height());
    supporto::Clicca(*w, "cmdVisStrum");
    // Defects are expected here, so the list is taken and searched for the ones that matter.
    const QStringList difetti =
        supporto::DifettiImpaginazione(*w, QStringLiteral("pagina tenuta alla sua altezza dal test"));
    // The panel must be reported exactly once. For the rows inside it, the check below asks only
    // that at least one loses part of its text.
    EXPECT_EQ(difetti.filter(QStringLiteral("frmStrumenti \"Strumenti utilizzati\" è schiacciato")).size(), 1)
        << difetti.join('\n').toStdString();
    EXPECT_FALSE(
        difetti.filter(QRegularExpression(QStringLiteral("ck1_\\d+ .*mostra meno del suo testo"))).isEmpty())
        << difetti.join('\n').toStdString();
    // setFixedHeight sets the minimum and the maximum together, so both have to be reset. 0 and
    // QWIDGETSIZE_MAX are the values of a widget without limits.
    pagina->setMinimumHeight(0);
    pagina->setMaximumHeight(QWIDGETSIZE_MAX);
    EXPECT_EQ(supporto::DifettiImpaginazione(*w, QStringLiteral("pagina libera")), QStringList());
}

TEST_F(FinestraQuestionario, SenzaAttivitaSoloIlMessaggio)
{
    // This file number has no activities. No callback is registered to use a window, since none is
    // expected to open.
    c->NumPratica = "P9";
    ApriQuestionario(c.ctx(), {});
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    supporto::ExpectMessaggio(c.messaggi, "Nessun progetto presente per la pratica.", "TORVEXIN",
                              Icona::Critico);

    // A catalogue that cannot be read: one message, and no window.
    c->NumPratica = "P1";
    // The file number is valid again, so the opening gets past the check on activities and reaches
    // the reading of the catalogue, which now fails.
    db().Esegui("DROP TABLE Questionario");
    c.messaggi.Azzera();
    ApriQuestionario(c.ctx(), {});
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    // Only the beginning is compared, because what follows is the text of the database's own
    // error.
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Errore in Form_Load - "))
        << c.messaggi.Ultimo().testo.toStdString();
}

TEST_F(FinestraQuestionario, StatiDiUnaRigaDellaGriglia)
{
    auto w = Apri();
    // A reference to the window's own model, so the checks below see every change made through the
    // grid.
    ModelloObiettivi& m = w->grdQuest->Modello();
    Espandi(*w, "1.1.1");
    // The rows are now 1.1.1 at 0, its actions 01, 02 and 99 at 1 to 3, then 2.1.1 at 4 and its
    // placeholder at 5, which is the first one left for Riga to find.
    EXPECT_EQ(Riga(*w, "...da caricare"), 5); // only the other two objectives keep theirs
    EXPECT_EQ(RigaDi(*w, "1.1.1.01").segno, "0");

    // Tick, value, untick.
    Clicca(*w, "1.1.1.01", 1);
    EXPECT_EQ(RigaDi(*w, "1.1.1.01").segno, "1");
    Clicca(*w, "1.1.1.01", 3);
    EXPECT_TRUE(w->grdQuest->Combo1()->isVisible());
    // No collapse while the list is open.
    const QModelIndex obiettivo = m.TrovaObiettivo("1.1.1");
    // The list lies over a cell of this very objective, and collapsing would take the cell from
    // under it. The objective must therefore still be expanded after the call.
    w->grdQuest->collapse(obiettivo);
    EXPECT_TRUE(w->grdQuest->isExpanded(obiettivo));
    Scegli(*w, "Realizzata solo in parte");
    EXPECT_FALSE(w->grdQuest->Combo1()->isVisible());
    EXPECT_EQ(RigaDi(*w, "1.1.1.01").valore, "Realizzata solo in parte");
    // Unticking takes the value away together with the mark, so an unticked action is not left
    // with a value.
    Clicca(*w, "1.1.1.01", 1);
    EXPECT_EQ(RigaDi(*w, "1.1.1.01").segno, "0");
    EXPECT_EQ(RigaDi(*w, "1.1.1.01").valore, "");
    // The value list does not open over an unticked action.
    Clicca(*w, "1.1.1.01", 3);
    EXPECT_FALSE(w->grdQuest->Combo1()->isVisible());

    // A Tipo "A" action: cyan description, editable only while ticked; no value before a description.
    const QModelIndex descrizione = m.IndiceRiga(Riga(*w, "1.1.1.99"), ModelloObiettivi::ColDescrizione);
    // The index is used through the steps that follow, and this holds because none of them expands
    // or collapses an objective, so the rows stay where they are.
    EXPECT_EQ(m.data(descrizione, Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 255));
    EXPECT_FALSE(m.flags(descrizione) & Qt::ItemIsEditable);
    Clicca(*w, "1.1.1.99", 1);
    EXPECT_TRUE(m.flags(descrizione) & Qt::ItemIsEditable);
    Clicca(*w, "1.1.1.99", 3);
    // The refused choice leaves the value empty and the list open. The second choice below can
    // therefore be made without clicking the cell again.
    Scegli(*w, "Non realizzata");
    EXPECT_EQ(RigaDi(*w, "1.1.1.99").valore, "");
    EXPECT_TRUE(w->grdQuest->Combo1()->isVisible());
    // Written through the model, as an editor in the cell would do. The column accepts it because
    // the action is ticked at this point.
    EXPECT_TRUE(m.setData(descrizione, "Sportello di prova"));
    Scegli(*w, "Non realizzata");
    EXPECT_EQ(RigaDi(*w, "1.1.1.99").valore, "Non realizzata");
    Clicca(*w, "1.1.1.99", 1);
    // One copy of the row, taken after unticking, so the three checks look at the same state. The
    // typed description is dropped too, and the catalogue's text comes back.
    const RigaGriglia tolta = RigaDi(*w, "1.1.1.99");
    EXPECT_EQ(tolta.segno, "0");
    EXPECT_EQ(tolta.valore, "");
    EXPECT_EQ(tolta.descrizione, "Altro (Specificare)");
    // Leaving tab 0 hides the list.
    Clicca(*w, "1.1.1.02", 1);
    Clicca(*w, "1.1.1.02", 3);
    EXPECT_TRUE(w->grdQuest->Combo1()->isVisible());
    // Enter on the list chooses as a click does.
    w->grdQuest->Combo1()->setCurrentIndex(3);
    // Index 3 of the list is "Non realizzata". Unlike Scegli, nothing here calls the list's
    // handler: the key alone has to take the value over and close the list.
    QTest::keyClick(w->grdQuest->Combo1(), Qt::Key_Return);
    EXPECT_EQ(RigaDi(*w, "1.1.1.02").valore, "Non realizzata");
    EXPECT_TRUE(w->grdQuest->Combo1()->isHidden());
    Clicca(*w, "1.1.1.02", 3);
    w->SSTab1->setCurrentIndex(1);
    // isVisible() would be false here in any case, because the whole page is hidden by the change
    // of tab. isHidden() shows that the list itself was put away and will not reappear when tab 0
    // comes back.
    EXPECT_TRUE(w->grdQuest->Combo1()->isHidden());
}

TEST_F(FinestraQuestionario, UnSoloObiettivo)
{
    // Nothing stored: the grid decides, and the second objective's mark goes back.
    {
        auto w = Apri();
        Espandi(*w, "1.1.1");
        Espandi(*w, "2.1.1");
        // The first mark is accepted and settles the objective. The second one, on another
        // objective, is the one turned down.
        Clicca(*w, "1.1.1.01", 1);
        Clicca(*w, "2.1.1.01", 1);
        supporto::ExpectMessaggio(
            c.messaggi, "E' possibile indicare la percentuale di realizzazione per un solo obiettivo.",
            "TORVEXIN", Icona::Critico);
        EXPECT_EQ(RigaDi(*w, "2.1.1.01").segno, "0");
        EXPECT_EQ(RigaDi(*w, "1.1.1.01").segno, "1");
    }
    // Both activities get a stored answer, so that the deletion confirmed below can be seen to
    // touch activity 11 and spare 12.
    db().Esegui("INSERT INTO Corsi_Questionario (IdAttivita, Codice, ValCombo) VALUES (11, '1.1.1.01', 'Non "
                "realizzata'), "
                "(12, '1.1.1.01', 'Non realizzata')");
    const QString domanda = QStringLiteral("E' possibile indicare la percentuale di realizzazione per un "
                                           "solo obiettivo.\nPer procedere al salvataggio è "
                                           "necessario cancellare le voci precedentemente inserite.\nSi "
                                           "desidera procedere con la cancellazione? I dati "
                                           "cancellati non potranno più essere recuperati.");
    // No comes first because Si deletes the stored answer that both rounds need at their start.
    for (Risposta risposta : {Risposta::No, Risposta::Si}) {
        c.messaggi.Azzera();
        auto w = Apri();
        // The stored answer's objective is expanded at opening.
        EXPECT_EQ(RigaDi(*w, "1.1.1.01").segno, "1");
        EXPECT_EQ(RigaDi(*w, "1.1.1.01").valore, "Non realizzata");
        Espandi(*w, "2.1.1");
        c.messaggi.Rispondi(risposta);
        Clicca(*w, "2.1.1.02", 1);
        supporto::ExpectMessaggio(c.messaggi, domanda, "TORVEXIN", Icona::Esclamazione, Pulsanti::SiNo);
        if (risposta == Risposta::No) {
            EXPECT_EQ(RigaDi(*w, "2.1.1.02").segno, "0");
            EXPECT_EQ(RigaDi(*w, "1.1.1.01").segno, "1");
            // RisposteGrigliaCancellate tells whether the stored grid answers were deleted while
            // this window was open. The exit relies on it to decide on its second warning, as
            // UscitaEControlloModifiche shows.
            EXPECT_FALSE(w->RisposteGrigliaCancellate());
            EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_Questionario WHERE IdAttivita = 11"), 1);
        } else {
            // The deletion reaches the database at once, before any save. The old objective is
            // cleared in the grid and the new mark stands.
            EXPECT_TRUE(w->RisposteGrigliaCancellate());
            EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_Questionario WHERE IdAttivita = 11"), 0);
            EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_Questionario WHERE IdAttivita = 12"), 1);
            EXPECT_EQ(RigaDi(*w, "1.1.1.01").segno, "0");
            EXPECT_EQ(RigaDi(*w, "1.1.1.01").valore, "");
            EXPECT_EQ(RigaDi(*w, "2.1.1.02").segno, "1");
        }
        // Leave without questions for the next round.
        Risposte({Risposta::No, Risposta::Si});
        // After the deletion the exit can ask twice, first whether to save and then whether to
        // leave although no objective is stored, hence the two replies.
        w->CmdEsci_Click();
    }
}

TEST_F(FinestraQuestionario, CaricaLaScheda)
{
    // No row, and a row all no with Null counts: the same opening sheet.
    QStringList tutteNo;
    // The names come from the sheet's own list of entries, so an added tick or option is covered
    // without touching this test. Counts and texts are left out and stay Null.
    for (const VoceScheda& v : VociScheda()) {
        if (v.genere == Genere::Spunta || v.genere == Genere::Opzione) {
            tutteNo << v.nome + " = 0";
        }
    }
    SalvaRiga(12, tutteNo.join(", "));
    // Round 0 shows activity 11, which has no row. Round 1 switches to 12, whose row holds 0 for
    // every tick and option.
    for (int indice : {0, 1}) {
        auto w = Apri();
        if (indice == 1) {
            w->CmbSelezioneProgetto->setCurrentIndex(1);
            ASSERT_EQ(w->IdAttivitaCorrente(), 12);
        }
        // SaveModif returns true when there is nothing to save. With no row the ticked ck3_2i is
        // simply the starting state, so round 0 gives true. In round 1 the stored 0 disagrees with
        // it, so the result is false.
        EXPECT_TRUE(Ck(*w, "ck3_2i")->isChecked());
        // The stored no differs from the box the window keeps ticked.
        EXPECT_EQ(w->SaveModif(), indice == 0);
        EXPECT_TRUE(w->Controllo("txt3_2i")->isEnabled());
        EXPECT_TRUE(w->Controllo("txt3_2di")->isEnabled());
        EXPECT_FALSE(Ck(*w, "ck3_1i")->isChecked());
        EXPECT_FALSE(w->Controllo("txt3_1i")->isEnabled());
        // This box belongs to the answer "NO" of question 5. With neither option chosen it stays
        // closed.
        EXPECT_FALSE(w->Controllo("txt5_1Modif")->isEnabled());
        EXPECT_TRUE(w->Controllo("txt5_4Att")->isEnabled());
        EXPECT_FALSE(Opt(*w, "opt5_s")->isChecked() || Opt(*w, "opt5_n")->isChecked());
        // Holds in both rounds: a row made of zeros and Nulls must give the same values as no row
        // at all.
        EXPECT_EQ(w->Scheda().Valori(), ValoriIniziali());
        EXPECT_EQ(w->Controllo("txt2_1")->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
        if (indice == 1) {
            // Only round 1 counts as changed, so only there does the exit ask something. Round 0
            // has to close without a reply.
            Risposte({Risposta::No});
        }
        w->CmdEsci_Click();
        EXPECT_FALSE(w->isVisible());
    }

    db().Esegui("DELETE FROM Corsi_QuestionarioTab");
    // Values picked for their edge cases. -1 and 1 both mean ticked; a count of 0 shows as "0"
    // while Null shows as empty; '#testo' keeps the character that typing refuses; and txt5_1Modif
    // has a text although opt5_s is the chosen answer.
    SalvaRiga(11,
              "ck6_10a = -1, txt6_1a = 'Sciopero dei trasporti', opt5_s = 1, txt5_1Modif = 'vecchio testo', "
              "ck3_1i = 1, txt3_1i = 12, txt3_1di = 0, txt2_1 = NULL, txt1_2Perc = 0, ck2_4a = 1, "
              "txt2_4a = '1/2', txt5_4Att = '#testo'");
    auto w = Apri();
    EXPECT_TRUE(Ck(*w, "ck6_10a")->isChecked());
    EXPECT_EQ(Testo(*w, "txt6_1a"), "Sciopero dei trasporti");
    EXPECT_TRUE(w->Controllo("txt6_1a")->isEnabled());
    EXPECT_EQ(w->Controllo("txt6_1a")->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(Opt(*w, "opt5_s")->isChecked());
    EXPECT_EQ(Testo(*w, "txt5_1Modif"), "vecchio testo");
    // The load keeps the old text on view but leaves the box closed. The rule that empties it
    // belongs to a change of answer by the user, not to loading.
    EXPECT_FALSE(w->Controllo("txt5_1Modif")->isEnabled());
    EXPECT_EQ(Testo(*w, "txt3_1i"), "12");
    EXPECT_EQ(Testo(*w, "txt3_1di"), "0");
    EXPECT_EQ(Testo(*w, "txt2_1"), "");
    EXPECT_EQ(Testo(*w, "txt1_2Perc"), "0");
    EXPECT_EQ(Testo(*w, "txt2_4a"), "1/2");
    EXPECT_EQ(Testo(*w, "txt5_4Att"), "#testo");
    // A load is no change.
    EXPECT_TRUE(w->SaveModif());
    // The rules: "SI" closes and empties the box of the modifications, "NO" opens it empty.
    Opt(*w, "opt5_n")->setChecked(true);
    EXPECT_TRUE(w->Controllo("txt5_1Modif")->isEnabled());
    // Going from "NO" back to "SI" is what empties the box. The text loaded from the row had
    // stayed there, although "SI" was already chosen.
    Opt(*w, "opt5_s")->setChecked(true);
    EXPECT_EQ(Testo(*w, "txt5_1Modif"), "");
    // Unticking loses the boxes' texts; ck3_2i stays ticked.
    Ck(*w, "ck3_1i")->setChecked(false);
    // Ticking again opens the boxes without giving back the 12 that was loaded, and moves the
    // focus to the first of them.
    Ck(*w, "ck3_1i")->setChecked(true);
    EXPECT_EQ(Testo(*w, "txt3_1i"), "");
    EXPECT_EQ(QApplication::focusWidget(), w->Controllo("txt3_1i"));
    Ck(*w, "ck2_4a")->setChecked(false);
    Ck(*w, "ck2_4a")->setChecked(true);
    EXPECT_EQ(QApplication::focusWidget(), w->Controllo("txt2_4a"));
    Scrivi(*w, "txt3_2i", "4");
    // A real mouse click, to try what a user would do. The window must take the unticking back,
    // and the 4 just written must survive, whereas unticking ck3_1i empties its boxes.
    QTest::mouseClick(Ck(*w, "ck3_2i"), Qt::LeftButton);
    EXPECT_TRUE(Ck(*w, "ck3_2i")->isChecked());
    EXPECT_EQ(Testo(*w, "txt3_2i"), "4");
}

TEST_F(FinestraQuestionario, FiltriDeiTasti)
{
    auto w = Apri();
    // The boxes behind these two ticks are closed until the tick is set, and a closed box takes no
    // keys.
    Ck(*w, "ck2_1")->setChecked(true);
    Ck(*w, "ck6_10a")->setChecked(true);
    // An empty message means that none may appear. So "1a2" leaves "12" with one message, the
    // sixth digit of "123456" is dropped silently, and "a#b" loses its "#" in txt5_4Att but keeps
    // it in txt6_1a.
    struct Caso
    {
        const char* casella;
        QString tasti;
        std::string atteso;
        std::string messaggio;
        std::string titolo;
    } casi[] = {
        {"txt2_1", "1a2", "12", "Carattere non numerico o numero minore di 1", "Campo Numerico"},
        {"txt1_2Perc", "1,5", "15", "Carattere non numerico o numero minore di 1", "Campo Numerico"},
        {"txt3_2i", "123456", "12345", "", ""},
        {"txt5_4Att", "a#b", "ab", "Carattere non ammesso.", "TORVEXIN"},
        {"txt6_1a", "a#b", "a#b", "", ""},
    };
    for (const Caso& caso : casi) {
        c.messaggi.Azzera();
        // Keys are sent one by one, so each passes through the box's filter. Scrivi would skip it.
        QTest::keyClicks(w->Controllo(caso.casella), caso.tasti);
        EXPECT_EQ(Testo(*w, caso.casella).toStdString(), caso.atteso) << caso.casella;
        if (caso.messaggio.empty()) {
            EXPECT_TRUE(c.messaggi.Mostrati().empty()) << caso.casella;
        } else {
            // Each of these texts contains a single refused key, so exactly one message is due.
            ASSERT_EQ(c.messaggi.Mostrati().size(), 1u) << caso.casella;
            EXPECT_EQ(c.messaggi.Ultimo().testo.toStdString(), caso.messaggio);
            EXPECT_EQ(c.messaggi.Ultimo().titolo.toStdString(), caso.titolo);
        }
    }
    // Enter: dropped silently in a count, refused in the long texts, and never a confirmation.
    c.messaggi.Azzera();
    // In a dialog, Enter in a text box may press a default button. The window still being visible
    // at the end shows that no such confirmation took place.
    QTest::keyClick(w->Controllo("txt2_1"), Qt::Key_Return);
    QTest::keyClick(w->Controllo("txt6_1a"), Qt::Key_Return);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    QTest::keyClick(w->Controllo("txt5_4Att"), Qt::Key_Return);
    supporto::ExpectMessaggio(c.messaggi, "Carattere non ammesso.", "TORVEXIN", Icona::Informazione);
    EXPECT_EQ(Testo(*w, "txt5_4Att"), "ab");
    EXPECT_TRUE(w->isVisible());
    // A pasted text is cut at the box's length.
    auto* lungo = static_cast<QPlainTextEdit*>(w->Controllo("txt5_4Att"));
    // The box already holds "ab", so 302 characters are offered and 250 remain. insertPlainText
    // sends no key, so the limit has to be applied to the text itself.
    lungo->insertPlainText(QString(300, 'x'));
    EXPECT_EQ(lungo->toPlainText().size(), 250);
}

TEST_F(FinestraQuestionario, IncollatoComeDigitatoEUnNumeroIlleggibileNominaIlCampo)
{
    auto w = Apri();
    Compila(*w);
    Ck(*w, "ck2_1")->setChecked(true);
    c.messaggi.Azzera();
    QGuiApplication::clipboard()->setText("1a");
    // Sent as Ctrl+V, so the paste takes the same road as a user's. The digit goes in, the letter
    // is refused, and the message is the one for typing.
    QTest::keyClick(w->Controllo("txt2_1"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Testo(*w, "txt2_1"), "1");
    supporto::ExpectMessaggio(c.messaggi, "Carattere non numerico o numero minore di 1", "Campo Numerico",
                              Icona::Informazione);
    QGuiApplication::clipboard()->setText("prima riga\r\n#seconda");
    QTest::keyClick(w->Controllo("txt5_4Att"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Testo(*w, "txt5_4Att"), "prima rigaseconda");
    // One message from the first paste and one from the second. The second text lost its line
    // break and its "#", yet it is announced once and not per character.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
    supporto::ExpectMessaggio(c.messaggi, "Carattere non ammesso.", "TORVEXIN", Icona::Informazione);
    supporto::Clicca(*w, "cmdSalva");
    supporto::ExpectMessaggio(c.messaggi, "Questionario salvato", "TORVEXIN", Icona::Informazione);
    EXPECT_EQ(Conta("SELECT txt2_1 FROM Corsi_QuestionarioTab"), 1);

    // A text no filter saw is named, with its field, before anything is read or written.
    Scrivi(*w, "txt2_1", "1a");
    // Moves away from the field's tab, so that the return to tab 1 can only come from the refused
    // save.
    w->SSTab1->setCurrentIndex(0);
    c.messaggi.Azzera();
    supporto::Clicca(*w, "cmdSalva");
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    supporto::ExpectMessaggio(c.messaggi, "Il campo \"Consigliere di parità - n°\" può contenere solo cifre.",
                              "TORVEXIN", Icona::Critico);
    EXPECT_EQ(w->SSTab1->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->Controllo("txt2_1"));
    EXPECT_FALSE(w->SalvataggioRiuscito());
    // The row still holds the 1 of the earlier save, so the refusal came before any writing.
    EXPECT_EQ(Conta("SELECT txt2_1 FROM Corsi_QuestionarioTab"), 1);
    Risposte({Risposta::No});
    w->CmdEsci_Click();
}

TEST_F(FinestraQuestionario, VerifRecPassoPerPasso)
{
    // Each case spoils one thing in a window that would otherwise pass, then states the message,
    // its title, the tab to be shown and the field to get the focus. An empty field name means
    // that the focus is not checked. Case 11, for instance, puts 3 women against the 2 people
    // written by CompilaScheda.
    struct Caso
    {
        const char* passo;
        std::function<void(frmQuestionario&)> guasta;
        QString messaggio;
        QString titolo;
        int scheda;
        QString fuoco;
    };
    const QString descrizione = QStringLiteral("Indicare la descrizione del campo");
    const QString positivo = QStringLiteral("Indicare un numero maggiore di zero.");
    const QString domanda = QStringLiteral("E' obbligatorio rispondere alla domanda.");
    const std::vector<Caso> casi = {
        {"1", [](frmQuestionario& w) { Clicca(w, "1.1.1.02", 1); },
         "E' necessario indicare un valore nella griglia per il codice: 1.1.1.02", "Controllo Errori", 0,
         "grdQuest"},
        {"2",
         [](frmQuestionario& w) {
             Clicca(w, "1.1.1.99", 1);
             // 101 characters is one over the limit of 100. The text is set before the value,
             // because the list accepts no value for this kind of action until it has a
             // description.
             w.grdQuest->Modello().setData(w.grdQuest->Modello().IndiceRiga(Riga(w, "1.1.1.99"), 2),
                                           QString(101, 'x'));
             Clicca(w, "1.1.1.99", 3);
             Scegli(w, "Non realizzata");
         },
         "La descrizione inserita per il codice 1.1.1.99 non puo' superare i 100 caratteri.", "TORVEXIN", 0,
         "grdQuest"},
        {"3",
         [](frmQuestionario& w) {
             // The description is a single blank, which has to count as none.
             Ck(w, "ck1_12a")->setChecked(true);
             Scrivi(w, "txt1_1a", " ");
         },
         descrizione, "TORVEXIN", 0, "txt1_1a"},
        {"4",
         [](frmQuestionario& w) {
             // Ticked, unticked and ticked again: the action ends up ticked, after the unticking
             // has put the catalogue's own text back in place of a description.
             Clicca(w, "1.1.1.99", 1);
             Clicca(w, "1.1.1.99", 1);
             Clicca(w, "1.1.1.99", 1);
             Clicca(w, "1.1.1.99", 3);
             Scegli(w, "Non realizzata");
         },
         "Occorre specificare la descrizione nella voce 'Altro' per il codice 1.1.1.99", "Controllo Errori",
         0, ""},
        {"5", [](frmQuestionario& w) { Ck(w, "ck1_1")->setChecked(false); },
         "E' obbligatorio selezionare almeno una voce di 'Strumenti utilizzati'", "TORVEXIN", 0, "ck1_1"},
        {"6", [](frmQuestionario& w) { Scrivi(w, "txt1_2Perc", ""); },
         "E' obbligatorio indicare la percentuale di realizzazione del progetto", "TORVEXIN", 0,
         "txt1_2Perc"},
        {"7", [](frmQuestionario& w) { Scrivi(w, "txt1_2Perc", "101"); },
         "La percentuale di realizzazione del progetto non può superare il 100%", "TORVEXIN", 0,
         "txt1_2Perc"},
        {"8",
         [](frmQuestionario& w) {
             Ck(w, "ck2_4a")->setChecked(true);
             // The count is filled in so that the description is the only thing left to complain
             // about.
             Scrivi(w, "txt2_4", "1");
         },
         descrizione, "TORVEXIN", 1, "txt2_4a"},
        {"9", [](frmQuestionario& w) { Ck(w, "ck2_1")->setChecked(true); }, positivo, "TORVEXIN", 1,
         "txt2_1"},
        {"10", [](frmQuestionario& w) { Deseleziona(Opt(w, "opt3_s")); }, domanda, "TORVEXIN", 2, "opt3_s"},
        {"11", [](frmQuestionario& w) { Scrivi(w, "txt3_2di", "3"); },
         "Il numero delle donne non può superare il numero di persone dichiarato per la voce.", "TORVEXIN", 2,
         "txt3_2di"},
        {"12", [](frmQuestionario& w) { Scrivi(w, "txt3_2i", ""); }, positivo, "TORVEXIN", 2, "txt3_2i"},
        {"13", [](frmQuestionario& w) { Ck(w, "ck4_1p")->setChecked(false); },
         "E' obbligatorio selezionare almeno una voce di 'Attività di promozione'", "TORVEXIN", 3, "ck4_1p"},
        {"14", [](frmQuestionario& w) { Ck(w, "ck4_1s")->setChecked(false); },
         "E' obbligatorio selezionare almeno una voce di 'Strumenti utilizzati'", "TORVEXIN", 3, "ck4_1s"},
        {"15", [](frmQuestionario& w) { Ck(w, "ck4_6ap")->setChecked(true); }, descrizione, "TORVEXIN", 3,
         "txt4_1ap"},
        {"16", [](frmQuestionario& w) { Ck(w, "ck4_6as")->setChecked(true); }, descrizione, "TORVEXIN", 3,
         "txt4_1as"},
        {"17", [](frmQuestionario& w) { Deseleziona(Opt(w, "opt5_s")); }, domanda, "TORVEXIN", 4, "opt5_s"},
        {"18", [](frmQuestionario& w) { Opt(w, "opt5_n")->setChecked(true); }, "Indicare una descrizione.",
         "Verifica dati", 4, "txt5_1Modif"},
        {"19", [](frmQuestionario& w) { Ck(w, "ck5_1")->setChecked(false); },
         "E' obbligatorio selezionare almeno una voce di 'Modalità di verifica'", "TORVEXIN", 4, "ck5_1"},
        {"20", [](frmQuestionario& w) { Scrivi(w, "txt5_3NPers", ""); }, "Indicare un numero.",
         "Verifica dati", 4, "txt5_3NPers"},
        {"21", [](frmQuestionario& w) { Ck(w, "ck5_2a")->setChecked(true); }, descrizione, "TORVEXIN", 4,
         "txt5_2a"},
        {"22", [](frmQuestionario& w) { Ck(w, "ck6_10a")->setChecked(true); }, descrizione, "TORVEXIN", 5,
         "txt6_1a"},
    };
    for (const Caso& caso : casi) {
        // Adds the case number to any failure below, which would otherwise point only to the
        // shared loop.
        SCOPED_TRACE(caso.passo);
        c.messaggi.Azzera();
        auto w = Apri();
        Compila(*w);
        // Starts from a tab other than the expected one, 3 when tab 0 is due and 0 otherwise, so
        // the final tab proves that the check moved there.
        w->SSTab1->setCurrentIndex(caso.scheda == 0 ? 3 : 0);
        caso.guasta(*w);
        // Spoiling the sheet must be silent. Otherwise the single message expected after VerifRec
        // could not be put down to VerifRec.
        ASSERT_TRUE(c.messaggi.Mostrati().empty());
        EXPECT_FALSE(w->VerifRec());
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
        supporto::ExpectMessaggio(c.messaggi, caso.messaggio, caso.titolo, Icona::Critico);
        EXPECT_EQ(w->SSTab1->currentIndex(), caso.scheda);
        if (!caso.fuoco.isEmpty()) {
            EXPECT_EQ(QApplication::focusWidget(), w->Controllo(caso.fuoco))
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                : "nessuno");
        }
        const std::string passo = caso.passo;
        // In these cases the check has to open the tools panel, which is hidden when the window
        // opens.
        if (passo == "3" || passo == "5" || passo == "6" || passo == "7") {
            EXPECT_TRUE(w->frmStrumenti->isVisible());
        }
        // Nothing is stored by leaving this way, so the next case again finds an activity without
        // a row.
        Risposte({Risposta::No});
        w->CmdEsci_Click();
    }
    // The percentage at its limits, and a sheet that passes.
    for (const char* percentuale : {"0", "100"}) {
        // Both limits belong to the range: 0 and 100 pass, while case 7 refuses 101 and case 6
        // refuses an empty box.
        c.messaggi.Azzera();
        auto w = Apri();
        Compila(*w);
        Scrivi(*w, "txt1_2Perc", percentuale);
        EXPECT_TRUE(w->VerifRec()) << percentuale;
        EXPECT_TRUE(c.messaggi.Mostrati().empty());
        Risposte({Risposta::No});
        w->CmdEsci_Click();
    }
}

TEST_F(FinestraQuestionario, SalvaRileggiEModifica)
{
    {
        auto w = Apri();
        Compila(*w);
        Ck(*w, "ck6_10a")->setChecked(true);
        // The "#" is allowed in this box and must come back unchanged when the window is reopened.
        Scrivi(*w, "txt6_1a", "Altro # motivo");
        Ck(*w, "ck3_1i")->setChecked(true);
        Scrivi(*w, "txt3_1i", "7");
        // A zero is an answer and must be stored as 0, not as Null. The query further down tells
        // the two apart.
        Scrivi(*w, "txt3_1di", "0");
        Clicca(*w, "1.1.1.99", 1);
        w->grdQuest->Modello().setData(w->grdQuest->Modello().IndiceRiga(Riga(*w, "1.1.1.99"), 2),
                                       "Sportello di prova");
        Clicca(*w, "1.1.1.99", 3);
        Scegli(*w, "Non realizzata");
        // There is something to save before the save and nothing after it. The same call gives
        // false here and true below.
        EXPECT_FALSE(w->SaveModif());
        supporto::Clicca(*w, "cmdSalva");
        supporto::ExpectMessaggio(c.messaggi, "Questionario salvato", "TORVEXIN", Icona::Informazione);
        EXPECT_TRUE(w->SalvataggioRiuscito());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->SaveModif());
        w->CmdEsci_Click();
        EXPECT_FALSE(w->isVisible());
    }
    // What the declaration's transmission looks for: one answer row of the activity.
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_QuestionarioTab WHERE IdAttivita = 11"), 1);
    // Only the "Altro" action stores a description; the other leaves it Null. coalesce is needed
    // because joining with Null gives Null and group_concat would skip the row. The inner ORDER BY
    // keeps the two rows in a known order.
    EXPECT_EQ(
        Scalare("SELECT group_concat(Codice || '|' || coalesce(Descrizione, 'NULL') || '|' || ValCombo, ';') "
                "FROM (SELECT * FROM Corsi_Questionario WHERE IdAttivita = 11 ORDER BY Codice)")
            .toStdString(),
        "1.1.1.01|NULL|Completamente realizzata;1.1.1.99|Sportello di prova|Non realizzata");
    // Reads 0 women, 7 people, the tick as 1, and Null for a count that was left unanswered.
    EXPECT_EQ(
        Scalare("SELECT txt3_1di || '/' || txt3_1i || '/' || ck3_1i || '/' || coalesce(txt2_1, 'NULL') FROM "
                "Corsi_QuestionarioTab")
            .toStdString(),
        "0/7/1/NULL");

    // Reopened: the same answers; a second save edits the row.
    c.messaggi.Azzera();
    auto w = Apri();
    EXPECT_EQ(RigaDi(*w, "1.1.1.99").descrizione, "Sportello di prova");
    EXPECT_EQ(RigaDi(*w, "1.1.1.01").valore, "Completamente realizzata");
    EXPECT_EQ(Testo(*w, "txt6_1a"), "Altro # motivo");
    EXPECT_EQ(Testo(*w, "txt3_1di"), "0");
    EXPECT_TRUE(w->SaveModif());
    Scrivi(*w, "txt5_3NPers", "9");
    w->cmdSalva_Click();
    // Still one row: the second save updated the existing one instead of adding another.
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_QuestionarioTab"), 1);
    EXPECT_EQ(Conta("SELECT txt5_3NPers FROM Corsi_QuestionarioTab"), 9);

    // A save refused for want of a valued action keeps the stored answers.
    Clicca(*w, "1.1.1.01", 1);
    // With both marks removed no valued action is left, which is the state the save must refuse.
    Clicca(*w, "1.1.1.99", 1);
    w->cmdVisStrum_Click();
    c.messaggi.Azzera();
    w->cmdSalva_Click();
    supporto::ExpectMessaggio(c.messaggi,
                              "E' obbligatorio indicare almeno un'azione di un obiettivo nella griglia.",
                              "TORVEXIN", Icona::Critico);
    EXPECT_FALSE(w->SalvataggioRiuscito());
    EXPECT_FALSE(w->frmStrumenti->isVisible());
    // The marks are gone in the window only. A refused save must not have deleted the two stored
    // actions.
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_Questionario WHERE IdAttivita = 11"), 2);

    // A failure mid-save: one message, both tables as they were, the window open.
    Clicca(*w, "1.1.1.02", 1);
    Clicca(*w, "1.1.1.02", 3);
    Scegli(*w, "Non realizzata");
    // The trigger makes the update of the sheet fail while the grid's table still accepts writes.
    // The two tables can stay as they were only if both are written in one transaction that is
    // rolled back.
    db().Esegui("CREATE TRIGGER guasto BEFORE UPDATE ON Corsi_QuestionarioTab BEGIN SELECT RAISE(ABORT, "
                "'disco pieno'); END");
    c.messaggi.Azzera();
    w->cmdSalva_Click();
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Errore n.")) << c.messaggi.Ultimo().testo.toStdString();
    EXPECT_TRUE(c.messaggi.Ultimo().testo.contains("\r\ndisco pieno"));
    EXPECT_FALSE(w->SalvataggioRiuscito());
    // Actions 01 and 99 must still be stored, although both are unticked in the window by now.
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_Questionario WHERE IdAttivita = 11 AND Codice <> '1.1.1.02'"),
              2);
    EXPECT_EQ(Conta("SELECT txt5_3NPers FROM Corsi_QuestionarioTab"), 9);
    EXPECT_TRUE(w->isVisible());
    // The failed save must not count as done, so the edits are still reported as unsaved and the
    // exit asks about them.
    EXPECT_FALSE(w->SaveModif());
    db().Esegui("DROP TRIGGER guasto");
    Risposte({Risposta::No});
    w->CmdEsci_Click();
}

TEST_F(FinestraQuestionario, UscitaEControlloModifiche)
{
    const QString prompt =
        QStringLiteral("Sono stati modificati uno o più dati della domanda\r\nSalvare le modifiche ?");
    // No stored row: an edit of the sheet alone is a change; Cancel and Esc stay, No leaves.
    {
        auto w = Apri();
        Ck(*w, "ck6_1")->setChecked(true);
        // Cancel must keep both the window and the edit. The steps after this one go on with the
        // same window.
        Risposte({Risposta::Annulla});
        w->CmdEsci_Click();
        supporto::ExpectMessaggio(c.messaggi, prompt, "Domande di iscrizione", Icona::Informazione,
                                  Pulsanti::SiNoAnnulla);
        EXPECT_TRUE(w->isVisible());
        Risposte({Risposta::Annulla});
        // Esc must not slip past the question. It takes the same road as the button, which brings
        // the count to 2 because the messages were not cleared.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_EQ(c.messaggi.Mostrati().size(), 2u);
        EXPECT_TRUE(w->isVisible());
        // Yes with an incomplete sheet: its message, the window stays, nothing stored.
        Risposte({Risposta::Si});
        // Yes runs the completeness check first, and its first complaint is about the tools, since
        // nothing is ticked there yet.
        w->CmdEsci_Click();
        EXPECT_EQ(c.messaggi.Ultimo().testo.toStdString(),
                  "E' obbligatorio selezionare almeno una voce di 'Strumenti utilizzati'");
        EXPECT_TRUE(w->isVisible());
        // Yes with a complete sheet but no valued action: the save refuses and the window stays.
        CompilaScheda(*w);
        // The sheet now passes its own check, so the refusal comes from the later condition on the
        // grid.
        Risposte({Risposta::Si});
        w->CmdEsci_Click();
        supporto::ExpectMessaggio(c.messaggi,
                                  "E' obbligatorio indicare almeno un'azione di un obiettivo nella griglia.",
                                  "TORVEXIN", Icona::Critico);
        EXPECT_FALSE(w->SalvataggioRiuscito());
        EXPECT_TRUE(w->isVisible());
        Risposte({Risposta::No});
        // close() is used in place of the exit button, and it has to put the same question, which
        // is answered No.
        w->close();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_QuestionarioTab"), 0);
    }
    // Stored answers: a grid edit counts, also after another objective is expanded.
    db().Esegui("INSERT INTO Corsi_Questionario (IdAttivita, Codice, ValCombo) VALUES (11, '1.1.1.01', 'Non "
                "realizzata')");
    // The count is stored as the number 7, which matters for the comparison with "007" below.
    SalvaRiga(11, "ck3_2i = 1, txt3_2i = 7");
    {
        c.messaggi.Azzera();
        auto w = Apri();
        EXPECT_TRUE(w->SaveModif());
        // Expanding an objective only brings in its rows and must not be taken for an edit.
        Espandi(*w, "3.1.1");
        EXPECT_TRUE(w->SaveModif());
        Clicca(*w, "1.1.1.02", 1);
        Clicca(*w, "1.1.1.02", 3);
        Scegli(*w, "Non realizzata");
        // Another objective is expanded after the edit, to show that the edit still counts once
        // the grid's rows have changed.
        Espandi(*w, "2.1.1");
        EXPECT_FALSE(w->SaveModif());
        // Unticking takes the grid back to what is stored, and the window reports no change again:
        // contents are compared, not a mere mark that something was touched.
        Clicca(*w, "1.1.1.02", 1);
        EXPECT_TRUE(w->SaveModif());
        // "007" differs from a stored 7.
        Scrivi(*w, "txt3_2i", "007");
        EXPECT_FALSE(w->SaveModif());
        // Puts the stored value back, so that the failing check is the only reason left for the
        // question.
        Scrivi(*w, "txt3_2i", "7");
        // A check that fails counts as a change.
        db().Esegui("ALTER TABLE Corsi_QuestionarioTab RENAME TO Altrove");
        // Ok closes the error message and Cancel answers the question that follows it.
        Risposte({Risposta::Ok, Risposta::Annulla});
        w->CmdEsci_Click();
        ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
        EXPECT_TRUE(c.messaggi.Mostrati()[0].testo.startsWith("Errore in SaveModif - "));
        EXPECT_EQ(c.messaggi.Ultimo().testo, prompt);
        EXPECT_TRUE(w->isVisible());
        // With the table back the comparison works again and finds no difference, so the next exit
        // needs no reply.
        db().Esegui("ALTER TABLE Altrove RENAME TO Corsi_QuestionarioTab");
        w->CmdEsci_Click();
        EXPECT_FALSE(w->isVisible());
    }
    // The "ATTENZIONE" path after the deletion of the stored answers: No stays, a save clears it.
    const QString attenzione = QStringLiteral("ATTENZIONE: Non è stato salvato nessun obiettivo nella "
                                              "griglia. Se si decide di uscire, verranno persi TUTTI i "
                                              "dati relativi al questionario dell'attività.\r\nUscire?");
    {
        c.messaggi.Azzera();
        auto w = Apri();
        Espandi(*w, "2.1.1");
        Risposte({Risposta::Si});
        Clicca(*w, "2.1.1.01", 1);
        EXPECT_TRUE(w->RisposteGrigliaCancellate());
        // The first No declines to save, the second declines to leave.
        Risposte({Risposta::No, Risposta::No});
        w->CmdEsci_Click();
        supporto::ExpectMessaggio(c.messaggi, attenzione, "ATTENZIONE", Icona::Critico, Pulsanti::SiNo);
        EXPECT_TRUE(w->isVisible());
        // Staying has a point only if nothing more is lost: the sheet's row must still be there.
        EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_QuestionarioTab"), 1);
        CompilaScheda(*w);
        // The action is still ticked from the click that caused the deletion, so only its value
        // has to be chosen.
        Clicca(*w, "2.1.1.01", 3);
        Scegli(*w, "Non realizzata");
        w->cmdSalva_Click();
        EXPECT_TRUE(w->SalvataggioRiuscito());
        EXPECT_FALSE(w->RisposteGrigliaCancellate());
        // A fresh edit makes the exit ask again. One reply is enough now, because the save has
        // cleared the flag and the "Uscire?" warning is not due.
        Ck(*w, "ck6_2")->setChecked(true);
        Risposte({Risposta::No});
        w->CmdEsci_Click();
        EXPECT_FALSE(w->isVisible());
    }
    // A new opening starts without the flag; Yes to "Uscire?" deletes the record.
    {
        c.messaggi.Azzera();
        auto w = Apri();
        EXPECT_FALSE(w->RisposteGrigliaCancellate());
        Ck(*w, "ck6_3")->setChecked(true);
        Risposte({Risposta::No});
        w->CmdEsci_Click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(c.messaggi.Ultimo().testo, prompt);
        EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_QuestionarioTab"), 1);

        c.messaggi.Azzera();
        auto x = Apri();
        Espandi(*x, "3.1.1");
        Risposte({Risposta::Si});
        Clicca(*x, "3.1.1.01", 1);
        // No to saving, then Si to leaving: the sheet's row goes as well, and no trace of activity
        // 11 remains in either table.
        Risposte({Risposta::No, Risposta::Si});
        x->CmdEsci_Click();
        EXPECT_FALSE(x->isVisible());
        EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_QuestionarioTab WHERE IdAttivita = 11"), 0);
        EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_Questionario WHERE IdAttivita = 11"), 0);
    }
}

TEST_F(FinestraQuestionario, QuestionarioFinalePresenteEAltraAttivita)
{
    // One action with a ValComboF is enough to mean that the final questionnaire exists; the other
    // has it Null.
    db().Esegui(
        "INSERT INTO Corsi_Questionario (IdAttivita, Codice, ValCombo, ValComboF) VALUES "
        "(11, '1.1.1.01', 'Non realizzata', NULL), (11, '1.1.1.02', 'Non realizzata', 'Non realizzata')");
    SalvaRiga(11, "ck6_10a = 1, txt6_1a = 'x'");
    auto w = Apri();
    ASSERT_FALSE(c.messaggi.Mostrati().empty());
    EXPECT_EQ(c.messaggi.Mostrati()[0].testo.toStdString(),
              "Questionario finale già compilato per l'attività.");
    EXPECT_EQ(c.messaggi.Mostrati()[0].icona, Icona::Critico);
    // Loaded, then read-only: the box opened by the load is disabled again.
    EXPECT_EQ(Testo(*w, "txt6_1a"), "x");
    EXPECT_FALSE(w->Controllo("txt6_1a")->isEnabled());
    EXPECT_FALSE(w->cmdSalva->isEnabled());
    // Being read-only for this reason is kept apart from the lock decided by the rule, so the flag
    // stays false although saving is disabled.
    EXPECT_FALSE(w->QuestionarioBloccato());

    // Another activity: the change check first, then everything reloaded and unlocked.
    w->CmbSelezioneProgetto->setCurrentIndex(1);
    EXPECT_EQ(w->IdAttivitaCorrente(), 12);
    EXPECT_TRUE(w->cmdSalva->isEnabled());
    EXPECT_EQ(Testo(*w, "txt6_1a"), "");
    Ck(*w, "ck6_1")->setChecked(true);
    // Cancel has to undo the change of activity: the list goes back to index 1 and the edit is
    // kept. Only one reply is queued, so setting the list back must not raise the question again.
    Risposte({Risposta::Annulla});
    w->CmbSelezioneProgetto->setCurrentIndex(0);
    EXPECT_EQ(w->CmbSelezioneProgetto->currentIndex(), 1);
    EXPECT_EQ(w->IdAttivitaCorrente(), 12);
    EXPECT_TRUE(Ck(*w, "ck6_1")->isChecked());
    Risposte({Risposta::No});
    w->CmbSelezioneProgetto->setCurrentIndex(0);
    EXPECT_EQ(w->IdAttivitaCorrente(), 11);
    // With the final questionnaire present the exit closes at once, even after an edit.
    Ck(*w, "ck6_1")->setChecked(true);
    c.messaggi.Azzera();
    // No reply is queued and the edit is simply given up, since a read-only questionnaire has
    // nothing to save.
    w->CmdEsci_Click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

TEST(BloccoQuestionario, LaRegolaDelProgrammaBloccaDopoLaStampaDefinitivaEDaIlSuoMotivo)
{
    // Needs neither the fixture nor a window: the rule is tried on a bare context.
    supporto::ContestoDiProva c;
    QString motivo;
    c->RendicontoTrasmesso = true;
    // VerificaBloccoRegole returns the rule itself, which is then called with the context and the
    // text to fill. Apri passes a function of the same shape.
    EXPECT_TRUE(VerificaBloccoRegole()(c.ctx(), motivo));
    EXPECT_TRUE(motivo.startsWith(
        QStringLiteral("Per l'attività selezionata è già stato stampato il mod. R/1 in definitivo.")));
    // Without the print and without a period the questionnaire stays open, and the text untouched.
    c->RendicontoTrasmesso = false;
    // The text is given a known content first, so that a rule which cleared it without locking
    // would be noticed.
    motivo = QStringLiteral("prima");
    EXPECT_FALSE(VerificaBloccoRegole()(c.ctx(), motivo));
    EXPECT_EQ(motivo, QStringLiteral("prima"));
}

// The description of an "Altro" action is typed into its cell of the grid. Tab keeps the text and, on
// the grid's last row, goes on to the next control: Qt opened the same cell again, and the keyboard
// never left the grid.
TEST_F(FinestraQuestionario, TabDallUltimaCellaInScritturaLasciaLaGriglia)
{
    supporto::QuandoApertaEChiusa<frmQuestionario>([this](frmQuestionario& w) {
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // The rows are read while everything is collapsed. Level 1 marks the objectives, and the
        // loop keeps the last one it meets.
        const auto obiettivi = w.grdQuest->Modello().Righe();
        QString ultimo;
        for (const RigaGriglia& riga : obiettivi) {
            if (riga.livello == 1) {
                ultimo = riga.codice;
            }
        }
        Espandi(w, ultimo);
        // Expanding the last objective makes its last action the last row of the whole grid, the
        // only place where Tab has no further cell to go to. It must be of the kind whose
        // description can be typed.
        const RigaGriglia altro = w.grdQuest->Modello().Righe().back();
        ASSERT_TRUE(altro.tipoA) << altro.codice.toStdString();
        // The mark comes first, because the description can be edited only while the action is
        // ticked.
        Clicca(w, altro.codice, 1);
        Clicca(w, altro.codice, ModelloObiettivi::ColDescrizione);
        // The editor has no name to look it up by, so it is found as the widget that took the
        // focus. The next checks make sure that it really lies inside the grid.
        QWidget* cella = QApplication::focusWidget();
        ASSERT_NE(cella, nullptr);
        ASSERT_TRUE(w.grdQuest->isAncestorOf(cella));
        // Called by name, so the test need not know the editor's class. Selecting everything makes
        // the typed word replace the standard text instead of being added to it.
        cella->metaObject()->invokeMethod(cella, "selectAll");
        QTest::keyClicks(cella, "Sportello");
        QTest::keyClick(cella, Qt::Key_Tab);
        QWidget* dopo = QApplication::focusWidget();
        ASSERT_NE(dopo, nullptr);
        // Neither the grid nor an editor inside it may have the focus, because a cell opened again
        // would keep the keyboard there.
        EXPECT_FALSE(dopo == w.grdQuest || w.grdQuest->isAncestorOf(dopo)) << dopo->objectName().toStdString();
        EXPECT_EQ(RigaDi(w, altro.codice).descrizione, "Sportello");
        // Ends the dialog directly, without going through the exit button and its question about
        // the unsaved mark.
        w.done(QDialog::Rejected);
    });
    ApriQuestionario(c.ctx(), {});
}
