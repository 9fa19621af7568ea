/*
 * Drives the final questionnaire window against a test database: opening, loading a stored row,
 * entry rules, completeness checks, saving, and leaving or switching activity with unsaved
 * changes. The fixture seeds one activity with semi-annual answers, and Apri() opens a window on
 * it. Helpers then reach sheet controls by name and grid rows by code. Replies to questions are
 * queued before the action that raises them, because the message appears inside that call. Tests
 * read the recorded messages, the widgets and the tables, so they cover what the operator sees as
 * well as what is stored.
 */
#include <tuple>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "../FixtureQuestionari.h"
#include "questionnaires/ui/SchedaRisposte.h"
#include "questionnaires/ui/SchedaRisposteFinale.h"
#include "questionnaires/ui/frmQuestionarioFinale.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

using namespace questionnaires;
using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

namespace {

const QString kNessunProgetto =
    QStringLiteral("Per nessun progetto è stato compilato correttamente il questionario semestrale.");
const QString kRendiconto =
    QStringLiteral("Per l'attività selezionata è già stato stampato il mod. R/1 in definitivo.\r\nNon sarà "
                   "pertanto possibile apportare alcuna modifica alla situazione di rendiconto già "
                   "dichiarata/certificata");
// Expected both when leaving the window and when choosing another activity, so a change of wording
// affects two tests.
const QString kPrompt =
    QStringLiteral("Sono stati modificati uno o più dati della domanda\r\nSalvare le modifiche ?");

// Activity 12 (the second of the pratica) has a semi-annual questionnaire with two of the three
// actions of the first objective answered; activity 11 has none.
class FinestraFinale : public supporto::FixtureQuestionari
{
protected:
    FinestraFinale()
    {
        // This row makes activity 12 selectable; without it the window does not open and a message
        // is shown instead.
        db().Esegui("INSERT INTO Corsi_QuestionarioTab (IdAttivita) VALUES (12)");
        db().Esegui("INSERT INTO Corsi_Questionario (IdAttivita, Codice, Descrizione, ValCombo) VALUES "
                    "(12, '1.1.1.01', NULL, 'Completamente realizzata'), "
                    "(12, '1.1.1.99', 'il nostro altro', 'Realizzata solo in parte')");
    }

    // Returns a shown and active window owned by the caller. EXPECT is used because the ASSERT
    // macros need a function returning void, so a failed opening is reported but the window is
    // still handed back.
    std::unique_ptr<frmQuestionarioFinale> Apri()
    {
        auto w = std::make_unique<frmQuestionarioFinale>(c.ctx());
        EXPECT_TRUE(w->Apri());
        w->show();
        // The tests that compare QApplication::focusWidget() need an active window, since focus is
        // not given to widgets of an inactive one.
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    static QCheckBox* Ck(frmQuestionarioFinale& w, const QString& nome)
    {
        // The cast is unchecked: the name must belong to a check box, or the returned pointer is
        // unusable. The same holds for the radio button helper below.
        return static_cast<QCheckBox*>(w.Controllo(nome));
    }
    static QRadioButton* Opt(frmQuestionarioFinale& w, const QString& nome)
    {
        return static_cast<QRadioButton*>(w.Controllo(nome));
    }
    static QString Testo(frmQuestionarioFinale& w, const QString& nome)
    {
        return SchedaRisposte::Testo(w.Controllo(nome));
    }
    static void Scrivi(frmQuestionarioFinale& w, const QString& nome, const QString& testo)
    {
        SchedaRisposte::ImpostaTesto(w.Controllo(nome), testo);
    }
    static int Riga(frmQuestionarioFinale& w, const QString& codice)
    {
        const auto righe = w.grdQuest->Modello().Righe();
        for (std::size_t i = 0; i < righe.size(); ++i) {
            if (righe[i].codice == codice) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    static RigaGriglia RigaDi(frmQuestionarioFinale& w, const QString& codice)
    {
        return w.grdQuest->Modello().Righe().at(Riga(w, codice));
    }
    // Turns the code into a flat position and then into a model index for the column. A failed
    // ASSERT leaves this helper alone; the calling test carries on.
    static void Clicca(frmQuestionarioFinale& w, const QString& codice, int colonna)
    {
        const QModelIndex indice = w.grdQuest->Modello().IndiceRiga(Riga(w, codice), colonna);
        ASSERT_TRUE(indice.isValid()) << codice.toStdString();
        // The slot is called directly instead of sending a mouse event, so the result does not
        // depend on where the cell is painted.
        w.grdQuest->grdQuest_Click(indice);
    }
    // Gives a row its final value the way an operator does: a click on the value column opens the
    // list, an entry is chosen, and the choice is confirmed. It reports a failure on a row that
    // refuses a value, because the list then stays hidden.
    static void Valuta(frmQuestionarioFinale& w, const QString& codice, const QString& valore)
    {
        Clicca(w, codice, ModelloObiettivi::ColValore);
        QComboBox* combo = w.grdQuest->Combo1();
        ASSERT_TRUE(combo->isVisible()) << codice.toStdString();
        // findText returns -1 for a text that is not in the list, which leaves nothing selected,
        // so the value must match an entry exactly.
        combo->setCurrentIndex(combo->findText(valore));
        w.grdQuest->Combo1_Click();
    }
    // A grid and a sheet that pass every completeness rule.
    static void Compila(frmQuestionarioFinale& w)
    {
        Valuta(w, "1.1.1.01", "Completamente realizzata");
        CompilaScheda(w);
    }
    // Fills the sheet tabs with the smallest set of answers the check accepts under objective
    // 1.1.1. It leaves TxtA1 blank, which is right only while the grid values are "Completamente
    // realizzata".
    static void CompilaScheda(frmQuestionarioFinale& w)
    {
        // "NO" here and on OptE below keeps the dependent questions closed, so FrmA3, TxtA4 and
        // TxtE need no answer.
        Opt(w, "OptA2_N")->setChecked(true);
        // Product 10 passes without a number, unlike product 3, which asks for a count once
        // ticked.
        Ck(w, "ChkB(10)")->setChecked(true);
        Scrivi(w, "txtC_1", "metodo");
        for (const char* nome :
             {"txtC_2m", "txtC_2f", "txtC_3m", "txtC_3f", "txtC_4m", "txtC_4f", "txtC_5"}) {
            Scrivi(w, nome, "1");
        }
        Ck(w, "ChkD(1)")->setChecked(true);
        // Index 2 is "Solo in parte", the text the save test later reads back from the table.
        static_cast<QComboBox*>(w.Controllo("CmbD1"))->setCurrentIndex(2);
        Opt(w, "OptE_N")->setChecked(true);
    }
    // Replies are taken in the order given, so a call that shows two messages needs its two
    // replies in that sequence. Queue them before the action, since the question is raised and
    // answered inside it.
    void Risposte(std::initializer_list<Risposta> risposte)
    {
        for (Risposta r : risposte) {
            c.messaggi.Rispondi(r);
        }
    }
    // Only the rows of 1.1.1.99 described by the operator take a value: give it one before a save.
    static void ValutaAltro(frmQuestionarioFinale& w) { Valuta(w, "1.1.1.99", "Realizzata solo in parte"); }
};

} // namespace

// Opens the window through the public entry function, with the context filled in beforehand, and
// checks the heading, the activity list, the tabs and the grid in one pass.
TEST_F(FinestraFinale, SiApreTestataElencoGrigliaESchede)
{
    c->NumDetermina = "D-7";
    c->DataDetermina = "01/02/2099";
    c->NumProtAtto = "PR-1";
    // The checks sit inside the callback, so without this flag a window that did not open would
    // let the test pass unnoticed.
    bool aperta = false;
    // The callback is registered before the opening call and ends by clicking Exit, which lets
    // that call return.
    supporto::QuandoAperta<frmQuestionarioFinale>([&](frmQuestionarioFinale& w) {
        aperta = true;
        EXPECT_EQ(w.windowTitle().toStdString(), " Scheda finale sulle attività realizzate");
        EXPECT_EQ(w.lblTipoPeriodo->text().toStdString(), "Semestre Solare :  ");
        EXPECT_EQ(w.lblNprat->text(), "P1");
        EXPECT_EQ(w.lblDirettiva->text(), "99");
        EXPECT_EQ(w.lblDataDetermina->text(), "01/02/2099");
        EXPECT_EQ(w.lblNProt->text(), "PR-1");
        // Only the activity with a semi-annual questionnaire.
        ASSERT_EQ(w.CmbSelezioneProgetto->count(), 1);
        EXPECT_EQ(w.CmbSelezioneProgetto->itemText(0).toStdString(), "2 - 2099 - SECONDA ATTIVITA");
        EXPECT_EQ(w.IdAttivitaCorrente(), 12);
        EXPECT_EQ(w.PrefissoObiettivo(), "1.1.1");
        const QString titoli[] = {"Attività previste (1)",    "Attività previste (2)",
                                  "Prodotti Realizzati",      "Autovalutazione dei risultati",
                                  "Diffusione dei risultati", "Annotazioni / Osservazioni"};
        // ASSERT stops here on a wrong count, so the loop cannot ask for a tab that does not
        // exist.
        ASSERT_EQ(w.SSTab1->count(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(w.SSTab1->tabText(i), titoli[i]);
        }
        // One objective, expanded, with exactly the two answered actions.
        const auto righe = w.grdQuest->Modello().Righe();
        ASSERT_EQ(righe.size(), 3u);
        EXPECT_EQ(righe[0].codice, "1.1.1");
        EXPECT_EQ(righe[1].codice, "1.1.1.01");
        EXPECT_EQ(righe[2].codice, "1.1.1.99");
        EXPECT_EQ(righe[1].segno, "1");
        EXPECT_EQ(righe[2].segno, "1");
        EXPECT_EQ(righe[2].descrizione, "il nostro altro");
        // The semi-annual values are not the final ones.
        EXPECT_TRUE(righe[1].valore.isEmpty());
        EXPECT_TRUE(w.grdQuest->isExpanded(w.grdQuest->Modello().IndiceRiga(0)));
        EXPECT_FALSE(w.grdQuest->Combo1()->isVisible());
        EXPECT_TRUE(w.cmdSalva->isEnabled());
        // The check looks at every tab.
        supporto::VerificaImpaginazione(w, QStringLiteral("modificabile"));
        supporto::Clicca(w, "cmdHelp");
        supporto::ExpectMessaggio(c.messaggi, "File di Aiuto non presente", "Aiuto", Icona::Informazione);
        // Drops the help message, so the empty list expected after the window closes speaks for
        // Exit alone.
        c.messaggi.Azzera();
        // Nothing changed: Exit closes without asking.
        supporto::Clicca(w, "CmdEsci");
    });
    ApriQuestionarioFinale(c.ctx());
    EXPECT_TRUE(aperta);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

// Checks the layout with normal and enlarged characters, and the read-only state that follows once
// the statement has been sent.
TEST_F(FinestraFinale, ImpaginazioneACaratteriIngranditiESolaLettura)
{
    {
        // Declared before the window, so it is destroyed after it: the enlarged setting lasts for
        // the window's whole life.
        supporto::CaratteriIngranditi grandi;
        auto w = Apri();
        supporto::VerificaImpaginazione(*w, QStringLiteral("modificabile 150%"));
    }
    // Gives the read-only grid a final value to show; the fixture stores none.
    db().Esegui("UPDATE Corsi_Questionario SET ValComboF = 'Non realizzata' WHERE Codice = '1.1.1.01'");
    c->RendicontoTrasmesso = true;
    for (bool ingranditi : {false, true}) {
        // The optional lets one loop body run with and without enlarged characters. It stands
        // before the window for the same reason as above: locals are destroyed in reverse order.
        std::optional<supporto::CaratteriIngranditi> grandi;
        if (ingranditi) {
            grandi.emplace();
        }
        // Clears the messages of the previous pass, so that the count of one below refers to this
        // opening.
        c.messaggi.Azzera();
        auto w = Apri();
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
        supporto::ExpectMessaggio(c.messaggi, kRendiconto, "Rendiconto già trasmesso", Icona::Informazione);
        // The names cover the five sheet tabs and the save button, so a tab left editable by
        // mistake is noticed.
        for (const char* nome : {"TxtA1", "OptA2_S", "FrmA3", "ChkB(31)", "txtC_5", "ChkD(0)", "CmbD1",
                                 "TxtD4", "OptE_N", "chkG(9)", "TxtH", "cmdSalva"}) {
            EXPECT_FALSE(w->Controllo(nome)->isEnabled()) << nome;
        }
        // These stay usable because the operator must still be able to read the tabs, change
        // activity, ask for help and leave.
        for (QWidget* attivo : std::initializer_list<QWidget*>{w->CmdEsci, w->cmdHelp, w->SSTab1,
                                                               w->CmbSelezioneProgetto, w->grdQuest}) {
            EXPECT_TRUE(attivo->isEnabled()) << attivo->objectName().toStdString();
        }
        // The values show; no click changes them and the list never shows.
        EXPECT_EQ(RigaDi(*w, "1.1.1.01").valore, "Non realizzata");
        Clicca(*w, "1.1.1.99", ModelloObiettivi::ColValore);
        Clicca(*w, "1.1.1.01", ModelloObiettivi::ColValore);
        EXPECT_FALSE(w->grdQuest->Combo1()->isVisible());
        supporto::VerificaImpaginazione(*w, QStringLiteral("sola lettura"));
        // The save refuses; Exit closes at once, even with a change on the sheet.
        c.messaggi.Azzera();
        // The slot is called directly because a click on the disabled button would do nothing.
        // This shows that the refusal is in the save itself and not just in the button's state.
        w->cmdSalva_Click();
        EXPECT_FALSE(w->SalvataggioRiuscito());
        EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_QuestionarioTabF"), 0);
        // Text can still be set from code in a disabled box, which creates a difference that Exit
        // must ignore here. No reply is queued, as no question is expected.
        Scrivi(*w, "TxtH", "cambiato");
        w->CmdEsci_Click();
        EXPECT_FALSE(w->isVisible());
    }
}

// Covers the three ways of having nothing to show, all of which end in the same message.
TEST_F(FinestraFinale, SenzaRisposteSoloIlMessaggio)
{
    struct Caso
    {
        const char* nome;
        const char* sql;
    };
    // The cases build on one another and must stay in this order. The first removes the activity's
    // semi-annual row. The second puts it back and deletes the answers. The third keeps that row
    // and adds an answer whose prefix, 1.1.2, has no objective in the catalogue.
    const Caso casi[] = {
        {"nessuna scheda semestrale", "DELETE FROM Corsi_QuestionarioTab"},
        {"nessun codice risposto",
         "INSERT INTO Corsi_QuestionarioTab (IdAttivita) VALUES (12); DELETE FROM Corsi_Questionario"},
        // A code whose first five characters name no objective.
        {"prefisso senza obiettivo",
         "INSERT INTO Questionario (Pk, Fk_Pk, Codice, Descrizione) "
         "VALUES (0, 1, '1.1.2.01', 'AZIONE FUORI NORMA'); "
         "INSERT INTO Corsi_Questionario (IdAttivita, Codice) VALUES (12, '1.1.2.01')"},
    };
    for (const Caso& caso : casi) {
        // Some cases hold two statements separated by a semicolon, hence the script call.
        db().EseguiScript(QString::fromLatin1(caso.sql));
        c.messaggi.Azzera();
        ApriQuestionarioFinale(c.ctx());
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1u) << caso.nome;
        supporto::ExpectMessaggio(c.messaggi, kNessunProgetto, "TORVEXIN", Icona::Critico);
    }
}

// Opens the window three times: with no stored row, with a row whose OptA2 is 0, and with the same
// row after OptA2 becomes 1.
TEST_F(FinestraFinale, CaricaLaRigaSalvata)
{
    {
        // No row: the opening state.
        auto w = Apri();
        EXPECT_FALSE(w->Controllo("FrmA3")->isEnabled());
        for (const char* chiusa : {"TxtA4", "txtB_0", "txtB_31", "TxtD_a", "TxtE", "TxtG_a", "TxtD2_tot"}) {
            EXPECT_FALSE(w->Controllo(chiusa)->isEnabled()) << chiusa;
            EXPECT_TRUE(Testo(*w, chiusa).isEmpty()) << chiusa;
        }
        EXPECT_FALSE(Opt(*w, "OptA2_S")->isChecked());
        EXPECT_FALSE(Opt(*w, "OptA2_N")->isChecked());
        // Index -1 means that no answer is selected, which differs from the first entry, "Sì".
        EXPECT_EQ(static_cast<QComboBox*>(w->Controllo("CmbD1"))->currentIndex(), -1);
        EXPECT_EQ(static_cast<QComboBox*>(w->Controllo("CmbD1"))->itemText(0).toStdString(), "Sì");
        EXPECT_EQ(Ck(*w, "ChkB(24)")->text().toStdString(),
                  "Glossario di termini specifici su \"etica e pari opportunità");
        w->CmdEsci_Click();
    }
    // The row contradicts itself on purpose. OptA2 is 0, yet two ChkA3 ticks and TxtA4 are filled;
    // chkG_9 is 0, yet TxtG_a holds text; the counts 1 and 2 stand beside a total of 9, not 3.
    // Ticks are stored as -1 here, so loading must accept that as well as the 1 written by a save.
    db().Esegui(
        "INSERT INTO Corsi_QuestionarioTabF (IdAttivita, TxtA1, OptA2, chkA3_0, chkA3_2, TxtA4, chkB_2, "
        "txtB_2, chkB_3, txtB_3, chkB_31, txtB_31, chkD_5, TxtD_a, TxtD2_m, TxtD2_f, TxtD2_Tot, TxtD3, "
        "CmbD1, OptE, TxtE, chkG_9, TxtG_a, TxtH) VALUES (12, '  a capo  ', 0, -1, -1, 'persa', 0, 0, -1, "
        "4, -1, 'altro B', -1, 'altro D', 1, 2, 9, '0', 'Solo in parte', -1, 'enti', 0, 'perso G', "
        "'1/2')");
    {
        auto w = Apri();
        EXPECT_EQ(Testo(*w, "TxtA1"), "  a capo  ");
        // Loading applies the "NO" rule after the stored values: the frame is closed and the two
        // ticks and the text of TxtA4 are gone from the sheet, though still in the table.
        EXPECT_TRUE(Opt(*w, "OptA2_N")->isChecked());
        EXPECT_FALSE(w->Controllo("FrmA3")->isEnabled());
        EXPECT_FALSE(Ck(*w, "ChkA3(0)")->isChecked());
        EXPECT_FALSE(Ck(*w, "ChkA3(2)")->isChecked());
        EXPECT_TRUE(Testo(*w, "TxtA4").isEmpty());
        // An unticked line shows the stored 0, greyed.
        EXPECT_FALSE(Ck(*w, "ChkB(2)")->isChecked());
        EXPECT_EQ(Testo(*w, "txtB_2"), "0");
        EXPECT_FALSE(w->Controllo("txtB_2")->isEnabled());
        EXPECT_TRUE(w->Controllo("txtB_3")->isEnabled());
        EXPECT_EQ(Testo(*w, "txtB_3"), "4");
        EXPECT_EQ(Testo(*w, "txtB_31"), "altro B");
        EXPECT_TRUE(Ck(*w, "ChkD(5)")->isChecked());
        EXPECT_EQ(Testo(*w, "TxtD_a"), "altro D");
        EXPECT_TRUE(w->Controllo("TxtD_a")->isEnabled());
        // The total as stored, not recomputed.
        EXPECT_EQ(Testo(*w, "TxtD2_tot"), "9");
        EXPECT_EQ(Testo(*w, "TxtD3"), "0");
        EXPECT_EQ(static_cast<QComboBox*>(w->Controllo("CmbD1"))->currentText(), "Solo in parte");
        EXPECT_TRUE(Opt(*w, "OptE_S")->isChecked());
        EXPECT_EQ(Testo(*w, "TxtE"), "enti");
        // Unticked, its description shows greyed as the row holds it.
        EXPECT_EQ(Testo(*w, "TxtG_a"), "perso G");
        EXPECT_FALSE(w->Controllo("TxtG_a")->isEnabled());
        // A text that reads as a date comes back as stored.
        EXPECT_EQ(Testo(*w, "TxtH"), "1/2");
        // The ticks the "NO" answer cleared differ from the stored ones.
        EXPECT_FALSE(w->SaveModif());
        // SaveModif() returns false while something differs from the stored row, and Exit then
        // asks. "No" leaves the table untouched, which the next opening depends on.
        Risposte({Risposta::No});
        w->CmdEsci_Click();
    }
    // The ticks and "persa" were not overwritten, so turning the answer to yes is enough to bring
    // them back.
    db().Esegui("UPDATE Corsi_QuestionarioTabF SET OptA2 = 1");
    auto w = Apri();
    EXPECT_TRUE(Opt(*w, "OptA2_S")->isChecked());
    EXPECT_TRUE(w->Controllo("FrmA3")->isEnabled());
    EXPECT_TRUE(Ck(*w, "ChkA3(0)")->isChecked());
    EXPECT_TRUE(Ck(*w, "ChkA3(2)")->isChecked());
    EXPECT_FALSE(Ck(*w, "ChkA3(1)")->isChecked());
    EXPECT_EQ(Testo(*w, "TxtA4"), "persa");
    EXPECT_TRUE(w->Controllo("TxtA4")->isEnabled());
    Risposte({Risposta::No});
    w->CmdEsci_Click();
}

// Exercises the rules that open, close and clear dependent fields. setChecked emits toggled but
// not clicked, so rules connected to clicked alone would not run here.
TEST_F(FinestraFinale, RegoleDiImmissione)
{
    auto w = Apri();
    // The OptA2 pair.
    Opt(*w, "OptA2_S")->setChecked(true);
    EXPECT_TRUE(w->Controllo("FrmA3")->isEnabled());
    Ck(*w, "ChkA3(1)")->setChecked(true);
    Scrivi(*w, "TxtA4", "motivo");
    Opt(*w, "OptA2_N")->setChecked(true);
    EXPECT_FALSE(w->Controllo("FrmA3")->isEnabled());
    EXPECT_FALSE(Ck(*w, "ChkA3(1)")->isChecked());
    EXPECT_TRUE(Testo(*w, "TxtA4").isEmpty());
    // Going back to "yes" reopens the box but does not bring the earlier text back.
    Opt(*w, "OptA2_S")->setChecked(true);
    EXPECT_TRUE(w->Controllo("TxtA4")->isEnabled());
    EXPECT_TRUE(Testo(*w, "TxtA4").isEmpty());
    // The OptE pair.
    Opt(*w, "OptE_S")->setChecked(true);
    Scrivi(*w, "TxtE", "soggetti");
    Opt(*w, "OptE_N")->setChecked(true);
    EXPECT_FALSE(w->Controllo("TxtE")->isEnabled());
    EXPECT_TRUE(Testo(*w, "TxtE").isEmpty());
    // A count line, and a product without a box.
    Ck(*w, "ChkB(4)")->setChecked(true);
    Scrivi(*w, "txtB_4", "3");
    Ck(*w, "ChkB(4)")->setChecked(false);
    EXPECT_TRUE(Testo(*w, "txtB_4").isEmpty());
    EXPECT_FALSE(w->Controllo("txtB_4")->isEnabled());
    Ck(*w, "ChkB(12)")->setChecked(true);
    // Box txtB_31 belongs to ChkB(31), so ticking a product that has no box must not open it.
    EXPECT_FALSE(w->Controllo("txtB_31")->isEnabled());
    // The "Altro" rules of ChkD and chkG follow their last element, whatever box is clicked.
    for (const auto& [serie, ultimo, casella] :
         {std::tuple{"ChkD", 5, "TxtD_a"}, std::tuple{"chkG", 9, "TxtG_a"}}) {
        const QString s = QLatin1String(serie);
        Ck(*w, ElementoSerie(s, ultimo))->setChecked(true);
        Scrivi(*w, casella, "testo");
        // With the last element still ticked, ticking the first one must leave the text alone.
        Ck(*w, ElementoSerie(s, 0))->setChecked(true);
        EXPECT_EQ(Testo(*w, casella), "testo") << serie;
        Ck(*w, ElementoSerie(s, ultimo))->setChecked(false);
        EXPECT_FALSE(w->Controllo(casella)->isEnabled()) << serie;
        // With the last element unticked, ticking another one must neither reopen the box nor
        // bring back its text.
        Ck(*w, ElementoSerie(s, 1))->setChecked(true);
        EXPECT_TRUE(Testo(*w, casella).isEmpty()) << serie;
        EXPECT_FALSE(w->Controllo(casella)->isEnabled()) << serie;
    }
    // The dropouts' total follows every change of either count.
    w->SSTab1->setCurrentIndex(4);
    auto* maschi = static_cast<QLineEdit*>(w->Controllo("TxtD2_m"));
    auto* femmine = static_cast<QLineEdit*>(w->Controllo("TxtD2_f"));
    // Starting from 3 women, typing 1 gives 1 + 3 = 4, and typing 2 after it makes 12 + 3 = 15, so
    // the total is updated at each key and not on leaving the field.
    femmine->setText("3");
    maschi->setFocus();
    QTest::keyClick(maschi, Qt::Key_1);
    EXPECT_EQ(Testo(*w, "TxtD2_tot"), "4");
    QTest::keyClick(maschi, Qt::Key_2);
    EXPECT_EQ(Testo(*w, "TxtD2_tot"), "15");
    // One count is emptied from code and the other from the keyboard. Empty counts are added as 0,
    // so the total shows "0" and not a blank.
    maschi->clear();
    femmine->setFocus();
    femmine->selectAll();
    QTest::keyClick(femmine, Qt::Key_Backspace);
    EXPECT_EQ(Testo(*w, "TxtD2_tot"), "0");
    // Key filters: counts take digits only, long texts refuse "#", the "Altro" boxes take it.
    c.messaggi.Azzera();
    QTest::keyClicks(maschi, "-");
    EXPECT_TRUE(maschi->text().isEmpty());
    supporto::ExpectMessaggio(c.messaggi, "Carattere non numerico o numero minore di 1", "Campo Numerico",
                              Icona::Informazione);
    c.messaggi.Azzera();
    // Return also reaches the key filter, but it is not a refused character and must raise no
    // message.
    QTest::keyClick(maschi, Qt::Key_Return);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    w->SSTab1->setCurrentIndex(5);
    auto* note = static_cast<QPlainTextEdit*>(w->Controllo("TxtH"));
    note->setFocus();
    QTest::keyClicks(note, "a#");
    EXPECT_EQ(note->toPlainText(), "a");
    supporto::ExpectMessaggio(c.messaggi, "Carattere non ammesso.", "TORVEXIN", Icona::Informazione);
    // The box is disabled until its element is ticked, and a disabled box takes no keys.
    Ck(*w, "chkG(9)")->setChecked(true);
    auto* altro = static_cast<QLineEdit*>(w->Controllo("TxtG_a"));
    QTest::keyClicks(altro, "x#");
    EXPECT_EQ(altro->text(), "x#");
    Risposte({Risposta::No});
    w->CmdEsci_Click();
}

// Breaks a complete sheet in one place per case and checks the message, the tab brought forward
// and the field given focus.
TEST_F(FinestraFinale, ControlliDiCompletezza)
{
    struct Caso
    {
        const char* nome;
        // Applied after Compila(), so it also has to fill what Compila() leaves open when the
        // fault lies further on.
        std::function<void(frmQuestionarioFinale&)> guasto;
        int scheda;
        const char* messaggio;
        const char* titolo;
        // Empty when no single field is expected to take focus; the focus check is then skipped.
        const char* fuoco;
    };
    const Caso casi[] = {
        {"valore mancante", [](frmQuestionarioFinale&) {}, 0,
         "E' necessario indicare un valore nella griglia per il codice: 1.1.1.99", "Controllo Errori",
         "grdQuest"},
        {"motivazioni non attese",
         [](frmQuestionarioFinale& w) {
             ValutaAltro(w);
             Valuta(w, "1.1.1.99", "Completamente realizzata");
             // Three blanks count as text here, where both actions are complete and no reason is
             // expected. In the next case, with a partial value, the same blanks count as a
             // missing reason.
             Scrivi(w, "TxtA1", "   ");
         },
         1, "Descrizione delle motivazioni attiva solo per realizzazione parziali o non realizzate.",
         "TORVEXIN", "TxtA1"},
        {"motivazioni mancanti",
         [](frmQuestionarioFinale& w) {
             ValutaAltro(w);
             Scrivi(w, "TxtA1", "   ");
         },
         1, "Indicare la descrizione delle motivazioni per le realizzazione parziali o non realizzate.",
         "TORVEXIN", "TxtA1"},
        {"OptA2 senza risposta",
         [](frmQuestionarioFinale& w) {
             ValutaAltro(w);
             Scrivi(w, "TxtA1", "perché");
             // Qt does not let the checked button of an exclusive group be unchecked, so the
             // exclusivity is lifted first to reach the unanswered state.
             Opt(w, "OptA2_N")->setAutoExclusive(false);
             Opt(w, "OptA2_N")->setChecked(false);
         },
         1, "Rispondere alla domanda.", "TORVEXIN", ""},
        {"nessuna modifica spuntata",
         [](frmQuestionarioFinale& w) {
             ValutaAltro(w);
             Scrivi(w, "TxtA1", "perché");
             // Opens FrmA3 with nothing ticked in it, which is the fault under test.
             Opt(w, "OptA2_S")->setChecked(true);
         },
         1, "Effettuare almeno una selezione.", "TORVEXIN", "ChkA3(0)"},
        {"TxtA4",
         [](frmQuestionarioFinale& w) {
             ValutaAltro(w);
             Scrivi(w, "TxtA1", "perché");
             Opt(w, "OptA2_S")->setChecked(true);
             // One tick satisfies the selection rule, so the check moves on to the empty TxtA4.
             Ck(w, "ChkA3(3)")->setChecked(true);
         },
         1, "Indicare una motivazione.", "Verifica dati", "TxtA4"},
        {"nessun prodotto",
         [](frmQuestionarioFinale& w) {
             ValutaAltro(w);
             Scrivi(w, "TxtA1", "perché");
             // Product 10 is the one product ticked by CompilaScheda(), so this leaves none.
             Ck(w, "ChkB(10)")->setChecked(false);
         },
         2, "Effettuare almeno una selezione.", "TORVEXIN", "ChkB(0)"},
        {"conteggio del prodotto",
         [](frmQuestionarioFinale& w) {
             ValutaAltro(w);
             Scrivi(w, "TxtA1", "perché");
             // Product 3 has a count box, still empty, while product 10 already satisfies the rule
             // of at least one tick.
             Ck(w, "ChkB(3)")->setChecked(true);
         },
         2, "Indicare un numero.", "Verifica dati", "txtB_3"},
        {"persone",
         [](frmQuestionarioFinale& w) {
             ValutaAltro(w);
             Scrivi(w, "TxtA1", "perché");
             Scrivi(w, "txtC_4f", "");
         },
         3, "Indicare un numero.", "Verifica dati", "txtC_4f"},
        {"nessuna diffusione",
         [](frmQuestionarioFinale& w) {
             ValutaAltro(w);
             Scrivi(w, "TxtA1", "perché");
             // ChkD(1) was the single tick in its series.
             Ck(w, "ChkD(1)")->setChecked(false);
         },
         4, "Effettuare almeno una selezione.", "TORVEXIN", "ChkD(0)"},
        {"CmbD1",
         [](frmQuestionarioFinale& w) {
             ValutaAltro(w);
             Scrivi(w, "TxtA1", "perché");
             static_cast<QComboBox*>(w.Controllo("CmbD1"))->setCurrentIndex(-1);
         },
         4, "Indicare una risposta.", "Verifica dati", "CmbD1"},
        {"OptE senza risposta",
         [](frmQuestionarioFinale& w) {
             ValutaAltro(w);
             Scrivi(w, "TxtA1", "perché");
             Opt(w, "OptE_N")->setAutoExclusive(false);
             Opt(w, "OptE_N")->setChecked(false);
         },
         5, "Rispondere alla domanda.", "TORVEXIN", ""},
        {"TxtE",
         [](frmQuestionarioFinale& w) {
             ValutaAltro(w);
             Scrivi(w, "TxtA1", "perché");
             Opt(w, "OptE_S")->setChecked(true);
         },
         5, "Indicare una breve descrizione.", "Verifica dati", "TxtE"},
        {"TxtG_a",
         [](frmQuestionarioFinale& w) {
             ValutaAltro(w);
             Scrivi(w, "TxtA1", "perché");
             Ck(w, "chkG(9)")->setChecked(true);
         },
         5, "Indicare una descrizione.", "Verifica dati", "TxtG_a"},
    };
    for (const Caso& caso : casi) {
        // A new window for each case keeps the faults apart; the "No" at the end means nothing is
        // stored for the next one.
        auto w = Apri();
        Compila(*w);
        caso.guasto(*w);
        c.messaggi.Azzera();
        EXPECT_FALSE(w->VerifRec()) << caso.nome;
        // A single message shows that the check stopped at the first fault instead of listing
        // several.
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1u) << caso.nome;
        supporto::ExpectMessaggio(c.messaggi, QString::fromUtf8(caso.messaggio),
                                  QString::fromUtf8(caso.titolo), Icona::Critico);
        EXPECT_EQ(w->SSTab1->currentIndex(), caso.scheda) << caso.nome;
        if (*caso.fuoco != '\0') {
            EXPECT_EQ(QApplication::focusWidget(), w->Controllo(caso.fuoco)) << caso.nome;
        }
        // In this case the check also empties the field it objects to.
        if (QLatin1String(caso.nome) == QLatin1String("motivazioni non attese")) {
            EXPECT_TRUE(Testo(*w, "TxtA1").isEmpty());
        }
        Risposte({Risposta::No});
        w->CmdEsci_Click();
    }
    // A whole sheet passes; "NO" on TxtE's question needs no description.
    auto w = Apri();
    Compila(*w);
    ValutaAltro(*w);
    Scrivi(*w, "TxtA1", "perché");
    c.messaggi.Azzera();
    EXPECT_TRUE(w->VerifRec());
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    // After a full pass the context holds 5, the index of the last tab.
    EXPECT_EQ(c->SchedaErrore, 5);
    Risposte({Risposta::No});
    w->CmdEsci_Click();
}

// Under objective 3.1.1 the dropout questions on tab 4 become compulsory. Under 1.1.1 the same
// sheet passes with them blank.
TEST_F(FinestraFinale, LeDomandeDellAzione31)
{
    // The fixture's answers must go first, because the window would otherwise open on objective
    // 1.1.1.
    db().Esegui("DELETE FROM Corsi_Questionario");
    db().Esegui("INSERT INTO Corsi_Questionario (IdAttivita, Codice, ValCombo) VALUES (12, '3.1.1.01', "
                "'Completamente realizzata')");
    auto w = Apri();
    ASSERT_EQ(w->PrefissoObiettivo(), "3.1.1");
    // A complete value keeps TxtA1 out of play, so the check gets as far as tab 4.
    Valuta(*w, "3.1.1.01", "Completamente realizzata");
    CompilaScheda(*w);
    // The order matches that of the check: filling one field lets the next call stop at the
    // following one.
    const char* caselle[][2] = {{"TxtD2_m", "Indicare un numero."},
                                {"TxtD2_f", "Indicare un numero."},
                                {"TxtD2_1", "Indicare una motivazione."},
                                {"TxtD3", "Indicare un numero."},
                                {"TxtD4", "Indicare un numero."}};
    for (const auto& [casella, messaggio] : caselle) {
        c.messaggi.Azzera();
        EXPECT_FALSE(w->VerifRec()) << casella;
        supporto::ExpectMessaggio(c.messaggi, QString::fromUtf8(messaggio), "Verifica dati", Icona::Critico);
        EXPECT_EQ(w->SSTab1->currentIndex(), 4);
        EXPECT_EQ(QApplication::focusWidget(), w->Controllo(casella));
        // A zero counts as an answer, both for the counts and for the text question TxtD2_1.
        Scrivi(*w, casella, "0");
    }
    EXPECT_TRUE(w->VerifRec());
    Risposte({Risposta::No});
    w->CmdEsci_Click();
}

// Covers which rows and columns accept a final value, and how the drop-down list opens, closes and
// keeps the branch expanded.
TEST_F(FinestraFinale, GrigliaFinale)
{
    // No value on a row still described "Altro (specificare)".
    db().Esegui(
        "UPDATE Corsi_Questionario SET Descrizione = 'Altro (specificare)' WHERE Codice = '1.1.1.99'");
    auto v = Apri();
    Clicca(*v, "1.1.1.99", ModelloObiettivi::ColValore);
    EXPECT_FALSE(v->grdQuest->Combo1()->isVisible());
    // Any other action takes a value; the mark takes no click; a collapse waits for the choice.
    Clicca(*v, "1.1.1.01", ModelloObiettivi::ColSegno);
    EXPECT_EQ(RigaDi(*v, "1.1.1.01").segno, "1");
    Clicca(*v, "1.1.1.01", ModelloObiettivi::ColValore);
    ASSERT_TRUE(v->grdQuest->Combo1()->isVisible());
    const QModelIndex obiettivo = v->grdQuest->Modello().IndiceRiga(0);
    // The list is still open on a row of this branch, so the attempt to collapse it must have no
    // effect.
    v->grdQuest->collapse(obiettivo);
    EXPECT_TRUE(v->grdQuest->isExpanded(obiettivo));
    QComboBox* combo = v->grdQuest->Combo1();
    combo->setCurrentIndex(combo->findText("Non realizzata"));
    v->grdQuest->Combo1_Click();
    EXPECT_EQ(RigaDi(*v, "1.1.1.01").valore, "Non realizzata");
    EXPECT_FALSE(combo->isVisible());
    // A click on the description chooses the stored value again.
    combo->setCurrentIndex(0);
    Clicca(*v, "1.1.1.01", ModelloObiettivi::ColDescrizione);
    EXPECT_EQ(combo->currentText(), "Non realizzata");
    EXPECT_EQ(RigaDi(*v, "1.1.1.01").valore, "Non realizzata");
    EXPECT_FALSE(combo->isVisible());
    // Leaving the grid's tab hides the list.
    Clicca(*v, "1.1.1.01", ModelloObiettivi::ColValore);
    // The list is left open with no choice made, so it is the change of tab that must close it.
    v->SSTab1->setCurrentIndex(1);
    EXPECT_FALSE(combo->isVisible());
    Risposte({Risposta::No});
    v->CmdEsci_Click();
    EXPECT_FALSE(v->isVisible());
}

// Final values may belong to one objective at a time. Choosing a value while another objective
// still has one raises a question, and "Yes" deletes the stored final values first.
TEST_F(FinestraFinale, UnSoloObiettivoCancellaSoloIValoriFinali)
{
    // The grid shows objective 1.1.1, so this second objective's value is found in the table and
    // not on screen.
    db().Esegui("INSERT INTO Corsi_Questionario (IdAttivita, Codice, ValCombo, ValComboF) VALUES "
                "(12, '2.1.1.01', 'Non realizzata', 'Non realizzata')");
    db().Esegui(
        "UPDATE Corsi_Questionario SET ValComboF = 'Completamente realizzata' WHERE Codice = '1.1.1.99'");
    auto w = Apri();
    EXPECT_EQ(w->PrefissoObiettivo(), "1.1.1");
    EXPECT_EQ(RigaDi(*w, "1.1.1.99").valore, "Completamente realizzata");
    const QString domanda = QStringLiteral(
        "E' possibile indicare la percentuale di realizzazione per un solo obiettivo.\r\nPer procedere al "
        "salvataggio è necessario cancellare le voci precedentemente inserite.\r\nSi desidera procedere con "
        "la "
        "cancellazione? I dati cancellati non potranno più essere recuperati.");
    Risposte({Risposta::No});
    Valuta(*w, "1.1.1.01", "Non realizzata");
    supporto::ExpectMessaggio(c.messaggi, domanda, "TORVEXIN", Icona::Esclamazione, Pulsanti::SiNo);
    // After "No" the choice is dropped and the two stored final values remain.
    EXPECT_TRUE(RigaDi(*w, "1.1.1.01").valore.isEmpty());
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_Questionario WHERE ValComboF IS NOT NULL"), 2);

    Risposte({Risposta::Si});
    Valuta(*w, "1.1.1.01", "Non realizzata");
    // Only the final values went; the rows and the semi-annual answers stay.
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_Questionario WHERE IdAttivita = 12"), 3);
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_Questionario WHERE ValComboF IS NOT NULL"), 0);
    EXPECT_EQ(Scalare("SELECT Descrizione FROM Corsi_Questionario WHERE Codice = '1.1.1.99'"),
              "il nostro altro");
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_Questionario WHERE ValCombo IS NOT NULL"), 3);
    EXPECT_EQ(RigaDi(*w, "1.1.1.01").valore, "Non realizzata");
    EXPECT_TRUE(RigaDi(*w, "1.1.1.99").valore.isEmpty());
    Risposte({Risposta::No});
    w->CmdEsci_Click();
}

// Saves twice, then makes the database refuse a write to check that a failed save leaves no
// partial change.
TEST_F(FinestraFinale, SalvataggioEFallimento)
{
    auto w = Apri();
    Compila(*w);
    // A value other than complete makes TxtA1 compulsory, so the save depends on the reason typed
    // next.
    Valuta(*w, "1.1.1.99", "Non realizzata");
    // Blanks are put round both texts because they are treated differently: TxtA1 is stored as
    // typed and TxtH is trimmed.
    Scrivi(*w, "TxtA1", " perché ");
    Scrivi(*w, "TxtH", "  note  ");
    c.messaggi.Azzera();
    w->cmdSalva_Click();
    ASSERT_TRUE(w->SalvataggioRiuscito());
    supporto::ExpectMessaggio(c.messaggi, "Questionario salvato", "TORVEXIN", Icona::Informazione);
    // The value before the slash is the semi-annual one and must survive the save; the one after
    // it is the final value just written. The inner query sorts by code to give a fixed text to
    // compare.
    EXPECT_EQ(Scalare("SELECT group_concat(Codice || '=' || ValCombo || '/' || ValComboF, ';') FROM "
                      "(SELECT * FROM Corsi_Questionario ORDER BY Codice)")
                  .toStdString(),
              "1.1.1.01=Completamente realizzata/Completamente realizzata;"
              "1.1.1.99=Realizzata solo in parte/Non realizzata");
    // The expected text also shows the defaults: the untouched txtB_0 and TxtD3 are stored as 0,
    // "NO" as 0 and a tick as 1.
    EXPECT_EQ(
        Scalare("SELECT TxtA1 || '|' || TxtH || '|' || OptA2 || '|' || chkB_10 || '|' || txtB_0 || '|' || "
                "TxtD3 || '|' || CmbD1 || '|' || TxtC_5 FROM Corsi_QuestionarioTabF WHERE IdAttivita = 12")
            .toStdString(),
        " perché |note|0|1|0|0|Solo in parte|1");
    // The box still holds TxtH with its blanks while the row has it trimmed, and this does not
    // count as a change.
    EXPECT_TRUE(w->SaveModif());
    // The second save edits the row; TxtD_a's blanks still count as a change after it.
    Ck(*w, "ChkD(5)")->setChecked(true);
    Scrivi(*w, "TxtD_a", " mostra ");
    w->cmdSalva_Click();
    ASSERT_TRUE(w->SalvataggioRiuscito());
    // Still one row, so the second save updated the existing row instead of inserting another.
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_QuestionarioTabF"), 1);
    EXPECT_EQ(Scalare("SELECT TxtD_a FROM Corsi_QuestionarioTabF"), "mostra");
    EXPECT_FALSE(w->SaveModif());
    Scrivi(*w, "TxtD_a", "mostra");
    EXPECT_TRUE(w->SaveModif());

    // A failed write: its message once, both tables as they were, the window open.
    db().Esegui("CREATE TRIGGER Rifiuta BEFORE UPDATE ON Corsi_QuestionarioTabF BEGIN "
                "SELECT RAISE(ABORT, 'rifiutato'); END");
    // Puts a pending change in the grid as well as on the sheet, so both tables would be written.
    Valuta(*w, "1.1.1.01", "Realizzata solo in parte");
    Scrivi(*w, "TxtH", "altre note");
    c.messaggi.Azzera();
    w->cmdSalva_Click();
    EXPECT_FALSE(w->SalvataggioRiuscito());
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Errore n.")) << c.messaggi.Ultimo().testo.toStdString();
    // The trigger does not touch this table, so finding the old value here shows that the two
    // writes succeed or fail together.
    EXPECT_EQ(Scalare("SELECT ValComboF FROM Corsi_Questionario WHERE Codice = '1.1.1.01'"),
              "Completamente realizzata");
    EXPECT_EQ(Scalare("SELECT TxtH FROM Corsi_QuestionarioTabF"), "note");
    // Yes at the exit with the write still refused: the window stays.
    Risposte({Risposta::Si});
    w->CmdEsci_Click();
    EXPECT_TRUE(w->isVisible());
    Risposte({Risposta::No});
    w->CmdEsci_Click();
    EXPECT_FALSE(w->isVisible());
}

// Follows the exit question through its three replies, then checks which differences from the
// stored row count as a change.
TEST_F(FinestraFinale, UscitaEControlloDelleModifiche)
{
    {
        // No stored row: a sheet typed for the first time still asks.
        auto w = Apri();
        Scrivi(*w, "TxtH", "nuovo");
        Risposte({Risposta::Annulla});
        w->CmdEsci_Click();
        supporto::ExpectMessaggio(c.messaggi, kPrompt, "Domande di iscrizione", Icona::Informazione,
                                  Pulsanti::SiNoAnnulla);
        EXPECT_TRUE(w->isVisible());
        // Yes with an incomplete sheet: the check's message, the window stays, nothing stored.
        Risposte({Risposta::Si});
        w->CmdEsci_Click();
        supporto::ExpectMessaggio(c.messaggi,
                                  "E' necessario indicare un valore nella griglia per il codice: 1.1.1.01",
                                  "Controllo Errori", Icona::Critico);
        EXPECT_TRUE(w->isVisible());
        // Esc goes the same way; No drops the changes.
        Risposte({Risposta::No});
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        // The "Yes" stopped by the check and the final "No" have both left the table empty.
        EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_QuestionarioTabF"), 0);
    }
    {
        // Yes with a complete sheet saves and closes.
        auto w = Apri();
        Compila(*w);
        // With both actions complete no reason is needed, so the sheet passes the check and Exit
        // can save it.
        Valuta(*w, "1.1.1.99", "Completamente realizzata");
        Risposte({Risposta::Si});
        w->CmdEsci_Click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_QuestionarioTabF"), 1);
    }
    // The kinds of comparison against the stored row.
    db().Esegui("UPDATE Corsi_QuestionarioTabF SET txtB_0 = 7, TxtD3 = '0', TxtE = 'x', chkG_2 = 0");
    struct Caso
    {
        const char* nome;
        std::function<void(frmQuestionarioFinale&)> modifica;
        // Opposite in sense to SaveModif(), which returns true when there is nothing to save.
        bool cambiato;
    };
    const Caso casi[] = {
        {"nulla", [](frmQuestionarioFinale&) {}, false},
        {"007 contro 7",
         [](frmQuestionarioFinale& w) {
             // Ticking and unticking restores the stored tick and clears the box, so the typed
             // text is the one thing left to compare. "007" and 7 are equal as numbers.
             Ck(w, "ChkB(0)")->setChecked(true);
             Ck(w, "ChkB(0)")->setChecked(false);
             Scrivi(w, "txtB_0", "007");
         },
         false},
        {"zero rule vuota", [](frmQuestionarioFinale& w) { Scrivi(w, "TxtD3", ""); }, false},
        {"zero rule 012", [](frmQuestionarioFinale& w) { Scrivi(w, "TxtD3", "012"); }, true},
        {"rifilato", [](frmQuestionarioFinale& w) { Scrivi(w, "TxtH", "  "); }, false},
        {"testo", [](frmQuestionarioFinale& w) { Scrivi(w, "txtC_5", "1 "); }, true},
        {"grigio", [](frmQuestionarioFinale& w) { Ck(w, "chkG(2)")->setCheckState(Qt::PartiallyChecked); },
         true},
        {"griglia", [](frmQuestionarioFinale& w) { Valuta(w, "1.1.1.01", "Non realizzata"); }, true},
    };
    for (const Caso& caso : casi) {
        auto w = Apri();
        caso.modifica(*w);
        EXPECT_EQ(w->SaveModif(), !caso.cambiato) << caso.nome;
        // A reply is queued just for the cases where Exit is going to ask.
        if (caso.cambiato) {
            Risposte({Risposta::No});
        }
        w->CmdEsci_Click();
        c.messaggi.Azzera();
    }
    // A check that fails counts as a change.
    auto w = Apri();
    // Renamed after the window has loaded, so the opening works and the later comparison fails.
    db().Esegui("ALTER TABLE Corsi_QuestionarioTabF RENAME TO Altrove");
    c.messaggi.Azzera();
    EXPECT_FALSE(w->SaveModif());
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Errore in SaveModif - "));
    // Exit repeats the failing check: the first reply closes its error message, the second answers
    // the question about saving.
    Risposte({Risposta::Ok, Risposta::No});
    w->CmdEsci_Click();
    EXPECT_FALSE(w->isVisible());
}

// With a second activity in the list, choosing it runs the same question as Exit before anything
// is replaced.
TEST_F(FinestraFinale, CambioDiAttivitaDopoIlControlloDelleModifiche)
{
    // Activity 11 now has a semi-annual questionnaire too and comes first in the list, so the
    // window opens on it with objective 2.1.1.
    db().Esegui("INSERT INTO Corsi_QuestionarioTab (IdAttivita) VALUES (11)");
    db().Esegui("INSERT INTO Corsi_Questionario (IdAttivita, Codice, ValCombo) VALUES (11, '2.1.1.01', "
                "'Non realizzata')");
    auto w = Apri();
    ASSERT_EQ(w->CmbSelezioneProgetto->count(), 2);
    EXPECT_EQ(w->IdAttivitaCorrente(), 11);
    EXPECT_EQ(w->PrefissoObiettivo(), "2.1.1");
    Scrivi(*w, "TxtH", "nota della prima");
    // Cancel keeps the activity shown and its sheet.
    Risposte({Risposta::Annulla});
    // The question is raised inside this call, so its reply is already queued above.
    w->CmbSelezioneProgetto->setCurrentIndex(1);
    supporto::ExpectMessaggio(c.messaggi, kPrompt, "Domande di iscrizione", Icona::Informazione,
                              Pulsanti::SiNoAnnulla);
    EXPECT_EQ(w->CmbSelezioneProgetto->currentIndex(), 0);
    EXPECT_EQ(w->IdAttivitaCorrente(), 11);
    EXPECT_EQ(Testo(*w, "TxtH"), "nota della prima");
    // No drops the changes and loads the other activity.
    Risposte({Risposta::No});
    // This works as a new choice because "Cancel" put the list back on 0; setting an unchanged
    // index would emit no signal.
    w->CmbSelezioneProgetto->setCurrentIndex(1);
    EXPECT_EQ(w->IdAttivitaCorrente(), 12);
    EXPECT_EQ(w->PrefissoObiettivo(), "1.1.1");
    EXPECT_TRUE(Testo(*w, "TxtH").isEmpty());
    EXPECT_EQ(w->grdQuest->Modello().Righe().size(), 3u);
    EXPECT_TRUE(w->grdQuest->isExpanded(w->grdQuest->Modello().IndiceRiga(0)));
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_QuestionarioTabF"), 0);
    // No reply is queued: the sheet just loaded has no changes, so Exit must close without asking.
    w->CmdEsci_Click();
    EXPECT_FALSE(w->isVisible());
}
