/*
 * Drives the windows of section 1 of the final report: the course selection, the window with one
 * course's final figures, the overall data and the cost summary. Choosing a course puts its id in
 * the shared context, the figures window works on that activity, and confirming writes the outcome
 * to Corsi, where the tests read it back with SQL. An empty Rendicontato means not yet compiled,
 * "S" reported and "N" withdrawn. The mode and the printed-report flag also live in the context
 * and are set before the window that depends on them is built. Messages are collected in the test
 * context, and an answer is queued there before the question is asked.
 */
#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "../PraticaRendiconto.h"
#include "finalreport/ui/Sez1_Consuntivo_P.h"
#include "finalreport/ui/Sez1_DatiComplessivi_P.h"
#include "finalreport/ui/Sez1_SelCorso.h"
#include "shares/ui/RiepilogoCosti.h"
#include "frame/Manutenzione.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Impostazioni.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

namespace {

using finalreport::Sez1_Consuntivo_P;
using finalreport::Sez1_SelCorso;
using platform::Icona;

// Position 0 is the entry for no course, so the courses start at 1. Changing the index also sets
// the context's IdAttivita, which the tests read right after this call.
void Scegli(Sez1_SelCorso& selezione, int posizione)
{
    selezione.cmbCorsi->setCurrentIndex(posizione);
}

// The demo database the build writes, its project's two courses ended, as the final report finds them.
class Sezione1SulDemo : public ::testing::Test
{
protected:
    // GoogleTest builds the fixture anew for each test, so each one writes to its own copy of the
    // demo database and neither the built file nor another test sees the changes.
    Sezione1SulDemo()
    {
        const QString percorso = QDir(dati.path()).filePath(QStringLiteral("TORVEXIN.mdb"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(ORVALDA_DATABASE_DEMO), percorso));
        // QFile::copy carries the source's permissions over, so a read-only demo file would give a
        // copy that the updates below could not write to.
        QFile(percorso).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        c->PercorsoDatabase = percorso;
        // The database is opened and placed in the context before the operator and the settings
        // are loaded, because both loaders are given nothing but the context.
        c->DatabaseAperto = std::make_unique<platform::Database>();
        c->DatabaseAperto->Apri(percorso, QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito));
        frame::CaricaOperatore(*c);
        frame::CaricaImpostazioni(*c);
        // State 40 with no cause of suppression makes the courses reportable, and the empty
        // Rendicontato and Certificato put them back to not yet handled, whatever the demo data
        // held.
        c->DatabaseAperto->Esegui(QStringLiteral("UPDATE Corsi SET StatoAvanzamento = 40, CausaleSoppressione = NULL, "
                                                 "Rendicontato = '', Certificato = '' WHERE NumPratica = ?"),
                                  {c->NumPratica});
        c->ModalitaSezione1 = QStringLiteral("CONSUNTIVO");
    }
    QVariant Valore(const QString& sql, const QVariantList& valori = {})
    {
        return c->DatabaseAperto->ValoreScalare(sql, valori);
    }

    // Declared before the context and so destroyed after it: the context goes first, and the
    // directory is deleted only then.
    QTemporaryDir dati;
    supporto::ContestoDiProva c;
};

// The course-level windows walk their order, confirm and cancel on the demo project.
TEST_F(Sezione1SulDemo, SelezioneConsuntivoConfermaECancellazione)
{
    // Confirming the selection calls the function given to its constructor. Here it counts the
    // openings and hands the new window to `azione`, which each step replaces before it clicks.
    int aperture = 0;
    std::function<void(Sez1_Consuntivo_P&)> azione;
    // The function passed to the selection needs the selection itself. The optional gives it a
    // name to capture before the object exists, which works because the function runs only on a
    // later click, after emplace has finished.
    std::optional<Sez1_SelCorso> selezione;
    selezione.emplace(*c, [&] {
        ++aperture;
        Sez1_Consuntivo_P finestra(*c, *selezione);
        finestra.show();
        azione(finestra);
        // A step may return with its window still open, as the reopening step below does, so it is
        // closed here before control goes back to the selection.
        if (finestra.isVisible()) {
            finestra.close();
        }
    });
    selezione->show();
    EXPECT_EQ(selezione->windowTitle(), "Sez. 1 - Dati di Consuntivo");
    // Two courses plus the entry for no course at position 0.
    ASSERT_EQ(selezione->cmbCorsi->count(), 3);
    EXPECT_EQ(selezione->cmbCorsi->currentIndex(), 0);
    EXPECT_TRUE(selezione->optDatiConsuntivo->isChecked());
    EXPECT_FALSE(selezione->LblMsg->isVisible());
    support::VerificaImpaginazione(*selezione, QStringLiteral("selezione"));

    // With position 0 still chosen, the confirmation must stop at the message: the opening count
    // stays at 0.
    supporto::Clicca(*selezione, "CmdConfer");
    supporto::ExpectMessaggio(c.messaggi, "Selezionare un progetto", "Selezione Progetto", Icona::Critico);
    EXPECT_EQ(aperture, 0);

    Scegli(*selezione, 1);
    EXPECT_EQ(selezione->lblRendicontato->text(), "CONSUNTIVO NON ANCORA COMPILATO PER L' ATTIVITA'");
    EXPECT_EQ(selezione->cmbCorsi->toolTip(), selezione->cmbCorsi->currentText());
    // Kept apart because the context's IdAttivita follows the selection and will hold the second
    // course's id later on.
    const long primo = c->IdAttivita;

    // Confirm with a duration typed by the user.
    azione = [&](Sez1_Consuntivo_P& finestra) {
        EXPECT_EQ(finestra.lblAttivitaFormativa->text(), selezione->cmbCorsi->currentText());
        EXPECT_EQ(c->TipoCorso, "CORSO PRINCIPALE");
        EXPECT_TRUE(finestra.AttivitaRendicontabile());
        EXPECT_FALSE(finestra.chkNonRendicontato->isChecked());
        EXPECT_FALSE(finestra.DatiModificati());
        support::VerificaImpaginazione(finestra, QStringLiteral("consuntivo"));
        // Emptied first, since typed keys would be added to the value already shown. The box
        // groups the thousands while typing, so "1234" reads "1.234", yet the number stored is
        // 1234.
        finestra.txtTotOre_C->clear();
        QTest::keyClicks(finestra.txtTotOre_C, "1234");
        EXPECT_EQ(finestra.txtTotOre_C->text(), "1.234");
        supporto::Clicca(finestra, "CmdConfer");
        EXPECT_FALSE(finestra.isVisible());
    };
    supporto::Clicca(*selezione, "CmdConfer");
    EXPECT_EQ(aperture, 1);
    EXPECT_EQ(Valore("SELECT Rendicontato FROM Corsi WHERE IdAttivita = ?", {qlonglong(primo)}), "S");
    EXPECT_EQ(Valore("SELECT RendGiorni FROM Corsi WHERE IdAttivita = ?", {qlonglong(primo)}).toInt(), 1234);
    EXPECT_EQ(selezione->lblRendicontato->text(), "ATTIVITA' FORMATIVA RENDICONTATA");

    // The second course is withdrawn with a cause and a date.
    Scegli(*selezione, 2);
    const long secondo = c->IdAttivita;
    azione = [&](Sez1_Consuntivo_P& finestra) {
        // Checking the box swaps the contents: Frame10 is hidden and the cause of suppression
        // appears, so the layout is verified again in this state.
        finestra.chkNonRendicontato->setChecked(true);
        EXPECT_FALSE(finestra.Frame10->isVisible());
        EXPECT_TRUE(finestra.cmbCausaleSoppr->isVisible());
        support::VerificaImpaginazione(finestra, QStringLiteral("non rendicontato"));
        finestra.cmbCausaleSoppr->setCurrentIndex(finestra.cmbCausaleSoppr->count() > 1 ? 1 : 0);
        finestra.txtDataSopprGG->setText("15");
        finestra.txtDataSopprMM->setText("03");
        finestra.txtDataSopprAA->setText("2020");
        supporto::Clicca(finestra, "CmdConfer");
    };
    // The step above runs only at the click below, so this cause is in the table before the window
    // opens. The NOT EXISTS condition avoids a second row with code 10 if the demo data already
    // has one.
    c->DatabaseAperto->Esegui(QStringLiteral("INSERT INTO CausaleSoppressione (CodCausale, Descrizione) "
                                             "SELECT 10, 'RITIRO' WHERE NOT EXISTS (SELECT 1 FROM CausaleSoppressione "
                                             "WHERE CodCausale = 10)"));
    supporto::Clicca(*selezione, "CmdConfer");
    EXPECT_EQ(Valore("SELECT Rendicontato FROM Corsi WHERE IdAttivita = ?", {qlonglong(secondo)}), "N");
    // Only the first ten characters, the date, are compared, so a time stored after it makes no
    // difference.
    EXPECT_EQ(Valore("SELECT substr(DataSoppressione, 1, 10) FROM Corsi WHERE IdAttivita = ?", {qlonglong(secondo)}),
              "2020-03-15");
    EXPECT_TRUE(selezione->LblMsg->isVisible());

    // A cancellation ends the window and section 1 reopens at once on the same activity.
    Scegli(*selezione, 1);
    // Tells the two openings apart. The first finds 0 and cancels the data; the second finds 1,
    // checks the reopening flag and returns. Without that return the reopened window would cancel
    // again. The count therefore ends at 2.
    int reaperture = 0;
    azione = [&](Sez1_Consuntivo_P& finestra) {
        if (reaperture++ > 0) {
            EXPECT_TRUE(c->Sezione1Riaperta);
            return;
        }
        // Queued before the call, because the question is asked and answered inside it.
        c.messaggi.Rispondi(platform::Risposta::Si);
        finestra.CancellaDatiConsuntivo();
        EXPECT_FALSE(finestra.isVisible());
        supporto::ExpectMessaggio(c.messaggi, "Confermi cancellazione ?", "Cancella Dati di Consuntivo",
                                  Icona::Nessuna, platform::Pulsanti::SiNo);
    };
    supporto::Clicca(*selezione, "CmdConfer");
    EXPECT_EQ(reaperture, 2);
    // Cancelling takes the course from "S" back to empty, the value it had before it was compiled,
    // and the request to reopen is no longer set.
    EXPECT_EQ(Valore("SELECT Rendicontato FROM Corsi WHERE IdAttivita = ?", {qlonglong(primo)}), "");
    EXPECT_FALSE(c->RiaperturaSezione1);

    // The overall data of the adhesion act open only for a call managed by the province.
    c->Decentrato = QStringLiteral("M");
    supporto::Clicca(*selezione, "optDatiComplessivi");
    EXPECT_FALSE(selezione->cmbCorsi->isEnabled());
    EXPECT_TRUE(selezione->lblRendicontato->text().isEmpty());
    // Earlier steps may have left messages behind, so the count is compared before and after the
    // click instead of expecting an empty list.
    const size_t mostrati = c.messaggi.Mostrati().size();
    supporto::Clicca(*selezione, "CmdConfer");
    EXPECT_EQ(c.messaggi.Mostrati().size(), mostrati);
    selezione->close();
}

TEST_F(Sezione1SulDemo, ImpaginazioneIngrandita)
{
    // Created before the windows and alive until the end of the test, so all of them are laid out
    // with the enlarged characters.
    support::CaratteriIngranditi caratteri;
    // No opening function is given: the test builds the figures window itself and never confirms
    // the selection.
    Sez1_SelCorso selezione(*c, {});
    selezione.show();
    support::VerificaImpaginazione(selezione, QStringLiteral("selezione"));
    Scegli(selezione, 1);
    Sez1_Consuntivo_P finestra(*c, selezione);
    finestra.show();
    support::VerificaImpaginazione(finestra, QStringLiteral("consuntivo"));
    finestra.chkNonRendicontato->setChecked(true);
    support::VerificaImpaginazione(finestra, QStringLiteral("non rendicontato"));
    finestra.close();
    c->DatabaseAperto->Esegui(QStringLiteral("UPDATE Corsi SET Rendicontato = 'S' WHERE NumPratica = ?"), {c->NumPratica});
    // Adds one cost row of 1234.5 for each approved cost. Together with the courses marked "S"
    // above, this gives the overall window rows to show, so its layout is not checked on an empty
    // grid.
    c->DatabaseAperto->Esegui(QStringLiteral("INSERT INTO Consuntivi (IdAttivita, Cod_Gruppo_M, Cod_Spesa_M, "
                                             "Totale_Spesa_Euro) SELECT IdAttivita, Cod_MacroVoce, 1, 1234.5 FROM "
                                             "Corsi_Spese_Approvate"));
    finalreport::Sez1_DatiComplessivi_P complessivi(*c);
    complessivi.show();
    EXPECT_GT(complessivi.grdSpese->rowCount(), 0);
    support::VerificaImpaginazione(complessivi, QStringLiteral("complessivi"));
}

// Works on the records of PraticaRendiconto, where the tests use activity 10, instead of the demo
// database. Each test starts with a known project structure, courses not yet handled and three
// causes of suppression to choose from.
class Sezione1Finestre : public prova::PraticaRendiconto
{
protected:
    Sezione1Finestre()
    {
        c->ModalitaSezione1 = QStringLiteral("CONSUNTIVO");
        c->StrutturaProgetto = QStringLiteral("N");
        Esegui("UPDATE Corsi SET TipoAttivita = 'C', ProgrAccorp = 0, Rendicontato = '', Certificato = ''");
        Esegui("INSERT INTO CausaleSoppressione (CodCausale, Descrizione) VALUES (8, 'RINUNCIA'), (10, 'RITIRO'), "
               "(5, 'ALTRO')");
    }
};

// One window goes through all the refusals in turn, since each must leave it open: first the
// duration, then the cause, then the date. Only the last confirmation, with everything valid,
// closes it and stores the data.
TEST_F(Sezione1Finestre, CaselleDelleDateEControlliDiConferma)
{
    Sez1_SelCorso selezione(*c, {});
    selezione.show();
    Scegli(selezione, 1);
    Sez1_Consuntivo_P finestra(*c, selezione);
    finestra.show();
    finestra.activateWindow();
    // Focus moves between the boxes only in an active window, and the padding and century rules
    // below run when a box loses the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    // An empty duration, 0 and one beginning with the comma are refused.
    for (const char* durata : {"", "0", ",5"}) {
        finestra.txtTotOre_C->setText(QString::fromLatin1(durata));
        supporto::Clicca(finestra, "CmdConfer");
        supporto::ExpectMessaggio(c.messaggi, "Indicare un valore positivo per la durata del progetto.",
                                  "Controllo dati", Icona::Critico);
        EXPECT_TRUE(finestra.isVisible());
    }
    // The duration box still holds ",5", yet the next message is about the cause: once the course
    // is marked as not reported, its duration is no longer checked.
    finestra.chkNonRendicontato->setChecked(true);
    supporto::Clicca(finestra, "CmdConfer");
    supporto::ExpectMessaggio(c.messaggi, "Indicare la causale soppressione", "Verifica Dati", Icona::Critico);
    finestra.cmbCausaleSoppr->setCurrentIndex(1);
    // The day moves on to the month, a lone digit gets its zero, a two-digit year its century.
    finestra.txtDataSopprGG->setFocus();
    QTest::keyClicks(finestra.txtDataSopprGG, "31");
    EXPECT_TRUE(finestra.txtDataSopprMM->hasFocus());
    // A single digit does not move on by itself, so the focus is moved by hand to make the month
    // box complete "2" to "02".
    QTest::keyClicks(finestra.txtDataSopprMM, "2");
    finestra.txtDataSopprAA->setFocus();
    EXPECT_EQ(finestra.txtDataSopprMM->text(), "02");
    QTest::keyClicks(finestra.txtDataSopprAA, "81");
    finestra.txtDataSopprGG->setFocus();
    EXPECT_EQ(finestra.txtDataSopprAA->text(), "1981");
    // The century changes between 80 and 81: "81" became 1981, while "80" becomes 2080. The focus
    // has to enter the box and leave it again, because setText alone does not complete the year.
    finestra.txtDataSopprAA->setText("80");
    finestra.txtDataSopprAA->setFocus();
    finestra.txtDataSopprGG->setFocus();
    EXPECT_EQ(finestra.txtDataSopprAA->text(), "2080");
    // The boxes now hold 31/02/2080, a day that does not exist. The confirmation is refused and
    // Rendicontato stays empty.
    supporto::Clicca(finestra, "CmdConfer");
    supporto::ExpectMessaggio(c.messaggi, "Indicare una data di soppressione valida", "Verifica Dati", Icona::Critico);
    EXPECT_EQ(Valore("SELECT Rendicontato FROM Corsi WHERE IdAttivita = 10"), "");
    finestra.txtDataSopprGG->setText("15");
    finestra.txtDataSopprMM->setText("03");
    finestra.txtDataSopprAA->setText("2020");
    supporto::Clicca(finestra, "CmdConfer");
    EXPECT_FALSE(finestra.isVisible());
    // Position 1 of the list is the cause with code 8, as position 0 stands for no cause.
    EXPECT_EQ(Valore("SELECT CausaleSoppressione FROM Corsi WHERE IdAttivita = 10").toInt(), 8);
    EXPECT_EQ(selezione.lblRendicontato->text(), "ATTIVITA' FORMATIVA RITIRATA DALL'OPERATORE IN FASE DI RENDICONTO");
}

// The withdrawal date's boxes keep what was typed while the window loses the keyboard and gets it
// back; leaving a box by Tab pads the day and the month and completes the year, and "Conferma" stores
// that date.
TEST_F(Sezione1Finestre, DataDiSoppressioneFermaQuandoLaFinestraPerdeLaTastiera)
{
    Sez1_SelCorso selezione(*c, {});
    selezione.show();
    Scegli(selezione, 1);
    Sez1_Consuntivo_P finestra(*c, selezione);
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    finestra.chkNonRendicontato->setChecked(true);
    finestra.cmbCausaleSoppr->setCurrentIndex(1);
    // Drops the messages of the opening, so that the empty list expected after the loop speaks
    // only of the typing.
    c.messaggi.Azzera();
    struct Caso
    {
        QLineEdit* casella;
        const char* digitato;
        const char* lasciato;
    };
    const Caso casi[] = {
        {finestra.txtDataSopprGG, "5", "05"},
        {finestra.txtDataSopprMM, "3", "03"},
        {finestra.txtDataSopprAA, "20", "2020"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.digitato);
        caso.casella->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(caso.casella, caso.digitato);
        // Losing the keyboard to another window must not count as leaving the box: "5" has to stay
        // "5" here and become "05" only at the Tab below.
        supporto::TastieraAltroveEIndietro(*caso.casella);
        EXPECT_EQ(caso.casella->text(), caso.digitato);
        QTest::keyClick(caso.casella, Qt::Key_Tab);
        EXPECT_FALSE(caso.casella->hasFocus());
        EXPECT_EQ(caso.casella->text(), caso.lasciato);
    }
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    supporto::Clicca(finestra, "CmdConfer");
    EXPECT_FALSE(finestra.isVisible());
    // The three boxes, completed to 05, 03 and 2020, are stored as one date, 5 March 2020.
    EXPECT_EQ(Valore("SELECT DataSoppressione FROM Corsi WHERE IdAttivita = 10").toDate(), QDate(2020, 3, 5));
}

// An ended activity that does not qualify shows the withdrawn notice; a locked report only shows.
TEST_F(Sezione1Finestre, NonRendicontabileEBloccata)
{
    // State 40 alone does not decide: with a cause of suppression the same state makes the
    // activity not reportable, and the notice shows that cause's description, "ALTRO" for code 5.
    Esegui("UPDATE Corsi SET StatoAvanzamento = 40, CausaleSoppressione = 5, Rendicontato = 'N' WHERE IdAttivita = 10");
    Sez1_SelCorso selezione(*c, {});
    selezione.show();
    Scegli(selezione, 1);
    {
        Sez1_Consuntivo_P finestra(*c, selezione);
        finestra.show();
        EXPECT_FALSE(finestra.AttivitaRendicontabile());
        EXPECT_TRUE(finestra.chkNonRendicontato->isChecked());
        EXPECT_TRUE(finestra.lblNonRendicontato->isVisible());
        EXPECT_EQ(finestra.lblNonRendicontato->text(), "CAUSALE SOPPRESSIONE: ALTRO");
        EXPECT_FALSE(finestra.Picture1->isEnabled());
        support::VerificaImpaginazione(finestra, QStringLiteral("ritirata"));
        finestra.close();
    }
    // Set before the second window is built, because the lock is announced when it opens. The
    // cause is removed as well, so this window is not the withdrawn case checked above.
    c->RendicontoTrasmesso = true;
    Esegui("UPDATE Corsi SET CausaleSoppressione = NULL, StatoAvanzamento = 35 WHERE IdAttivita = 10");
    Sez1_Consuntivo_P finestra(*c, selezione);
    finestra.show();
    supporto::ExpectMessaggio(c.messaggi,
                              "Per l'attività selezionata è già stato stampato il mod. R/1 in definitivo.\r\nNon sarà "
                              "pertanto possibile apportare alcuna modifica alla situazione di rendiconto già "
                              "dichiarata/certificata",
                              "Rendiconto già trasmesso", Icona::Informazione);
    EXPECT_EQ(finestra.CmdAnnul->text(), "Esci");
    EXPECT_FALSE(finestra.CmdConfer->isEnabled());
    EXPECT_FALSE(finestra.chkNonRendicontato->isEnabled());
    support::VerificaImpaginazione(finestra, QStringLiteral("bloccata"));
}

} // namespace

namespace {

// The auditor's mode lists only the activities handled in the final statement.
TEST_F(Sezione1Finestre, RiconosciutoSoloPerLeAttivitaConsuntivate)
{
    c->ModalitaSezione1 = QStringLiteral("RICONOSCIUTO");
    c->NumDetermina = QStringLiteral("0123");
    c->DataDetermina = QStringLiteral("20/05/2018");
    c->EtichettaAnnGest = QStringLiteral("2017/2018");
    {
        Sez1_SelCorso selezione(*c, {});
        selezione.show();
        supporto::ExpectMessaggio(c.messaggi,
                                  "Nessuna attività è ancora stata gestita in Sez.1 - Consuntivo. E' possibile "
                                  "certificare solo le attività già consuntivate (rendicontate o ritirate).",
                                  "Funzionalità non disponibile", Icona::Critico);
        // With no course handled yet there is nothing to certify: the selection gives the message
        // and does not stay open, even after show().
        EXPECT_FALSE(selezione.isVisible());
    }
    Esegui("UPDATE Corsi SET Rendicontato = 'S' WHERE IdAttivita = 10");
    Sez1_SelCorso selezione(*c, {});
    selezione.show();
    EXPECT_EQ(selezione.windowTitle(), "Sez. 1 - Dati Riconosciuto Certificato -   Selezione Progetto");
    // Only activity 10 has been handled, so the list holds it and the entry for no course. The
    // others are left out, and the warning that follows says that not all the activities are
    // there.
    EXPECT_EQ(selezione.cmbCorsi->count(), 2);
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith(QStringLiteral("ATTENZIONE: non tutte le attività")));
    Scegli(selezione, 1);
    EXPECT_EQ(selezione.lblRendicontato->text(), "ATTIVITA' NON ANCORA CERTIFICATA");
    // "Avanti" on a course with nothing before it opens section 1, not built yet here.
    supporto::Clicca(selezione, "CmdConfer");
    EXPECT_TRUE(c.messaggi.Ultimo().testo.contains(QStringLiteral("non è ancora disponibile")));
}

// A call whose project structure is unknown is told at closing; nothing changes and the program goes on.
TEST_F(Sezione1Finestre, StrutturaIgnotaAllaChiusura)
{
    // Replaces the "N" set by the fixture. The missing structure does not prevent the selection
    // from opening; it is reported only when the window closes.
    c->StrutturaProgetto.clear();
    Sez1_SelCorso selezione(*c, {});
    selezione.show();
    selezione.close();
    supporto::ExpectMessaggio(c.messaggi,
                              "Tipo di struttura della direttiva non gestito. Contattare il K.M.V. riportando questo "
                              "messaggio.",
                              "TORVEXIN", Icona::Critico);
}

} // namespace

namespace {

// "Riepilogo Costi" opens the program's cost summary on the activity shown.
TEST_F(Sezione1SulDemo, RiepilogoCostiSullAttivita)
{
    Sez1_SelCorso selezione(*c, {});
    selezione.show();
    Scegli(selezione, 2);
    Sez1_Consuntivo_P finestra(*c, selezione);
    finestra.show();
    bool aperto = false;
    // Registered before the click that opens the summary. The flag proves that the window really
    // appeared, since the function would otherwise just not run and the test would not notice.
    supporto::QuandoAperta<shares::RiepilogoCosti>([&aperto](shares::RiepilogoCosti& riepilogo) {
        aperto = true;
        riepilogo.close();
    });
    supporto::Clicca(finestra, "cmdRiepilogo");
    EXPECT_TRUE(aperto);
    // The summary receives its activity through the context, and it must be the second course, the
    // one chosen above.
    EXPECT_EQ(c->IdAttivitaRiepilogo, c->IdAttivita);
}

} // namespace
