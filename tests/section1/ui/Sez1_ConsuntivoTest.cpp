/*
 * Drives the Sez1_Consuntivo window as its users would, in the operator's mode (state 40) and in
 * the auditor's (state 60), and checks boxes, messages and database rows after each step. The
 * window loads its grids while it is constructed, so rows and context are prepared first, and a
 * second window is built where data changed behind the first one has to show. Messages go to
 * c.messaggi: a reply is queued before the click that asks for it, and what was shown is read back
 * afterwards. Most tests use the fixture's small project, while one runs on the demo database.
 */
#include <functional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "../ProgettoSezione1.h"
#include "frame/Manutenzione.h"
#include "frame/SelezioneCorrente.h"
#include "rules/StatoRendiconto.h"
#include "section1/Sezione1.h"
#include "section1/ui/CaselleParametri.h"
#include "section1/ui/ModelloSezione1.h"
#include "section1/ui/Sez1_Consuntivo.h"
#include "support/ControlloImpaginazione.h"
#include "support/DemoDiProva.h"
#include "support/FinestreDiProva.h"

namespace {

using platform::Icona;
using platform::Risposta;
using section1::Modalita;
using section1::Sez1_Consuntivo;

class Sez1Finestra : public prova::ProgettoSezione1
{
protected:
    long long Conta(const char* sql) { return Valore(sql).toLongLong(); }
    // The dated copies go to a folder of the test's own.
    void CopieNellaProva()
    {
        // Scrivi takes no section of its own, so the section has to be selected first.
        c->FileINI.SetSezione(QStringLiteral("BaseDati"));
        c->FileINI.Scrivi(QStringLiteral("CartellaCopie"), QDir(c->CartellaProgramma()).filePath(QStringLiteral("copie")));
    }
    int Copie()
    {
        // The folder is asked of the program, not rebuilt here, so the count also depends on the
        // setting being read back. The name pattern leaves other files out.
        return static_cast<int>(
            QDir(frame::CartellaCopieBaseDati(*c)).entryList({QStringLiteral("TORVEXIN-CO-*")}, QDir::Files).size());
    }
    void Scegli(Sez1_Consuntivo& f, int riga)
    {
        const QModelIndex indice = f.modelloRiconosciuto->index(riga, 2);
        f.SpesaRiconosciutoFlexGr->setCurrentIndex(indice);
        // In Qt, changing the current index from code does not emit the view's click signal, so
        // the handler is called directly.
        f.SpesaRiconosciutoFlexGr_Click();
    }
    // The amount is given as the user would type it, with a decimal comma. When the window refuses
    // it the entry stays open, so a caller that expects a refusal goes on from there. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void Riconosci(Sez1_Consuntivo& f, int riga, const char* importo)
    {
        Scegli(f, riga);
        supporto::Clicca(f, "cmdRiconVoce");
        ASSERT_TRUE(f.FrameCompila->isVisible());
        f.txtImportoRicon->setText(QString::fromUtf8(importo));
        supporto::Clicca(f, "cmdConferma");
    }
};

TEST_F(Sez1Finestra, ConsuntivoSalvaDueVolteRiapreECancella)
{
    CopieNellaProva();
    {
        // The block ends this window's life before the second one is built, so what the second
        // shows can only come from the database.
        Sez1_Consuntivo f(*c, Modalita::Consuntivo, {});
        f.show();
        EXPECT_EQ(f.windowTitle(), "Sez1 - Dati di Consuntivo");
        EXPECT_EQ(f.SSTab1->currentIndex(), 1);
        EXPECT_EQ(f.lblDataInizio->text(), " 10/01/2018");
        EXPECT_EQ(f.lblDescStatoAvanz->text(), "FINE ATTIVITA'");
        EXPECT_EQ(f.txtTotIstrutt18->text(), "1.000,00");
        // Cut at item 60: 17, 20 and 21, then a blank row for item 61.
        ASSERT_EQ(f.modelloIstruttoria->rowCount(), 4);
        EXPECT_EQ(f.modelloIstruttoria->Cella(2, 1), "21");
        EXPECT_EQ(f.modelloIstruttoria->Cella(3, 1), "");
        EXPECT_EQ(f.modelloIstruttoria->Cella(3, 3), "");
        EXPECT_EQ(f.modelloConsuntivo->rowCount(), 4);
        // The final amounts are 150 for item 20 and 250 for item 21.
        EXPECT_EQ(f.txtTotCons40->text(), "400,00");
        EXPECT_TRUE(f.CmdConfer->isEnabled());
        // Nothing is saved yet, so there is nothing to cancel. The button becomes available after
        // the save below.
        EXPECT_FALSE(f.cmdCancella->isEnabled());
        EXPECT_TRUE(f.cmdRiepilogoCosti->isVisible());
        EXPECT_FALSE(f.cmdQQPP->isVisible());
        support::VerificaImpaginazione(f, QStringLiteral("consuntivo"));

        QTest::keyClicks(f.parametri40->txtF1M, "1000");
        QTest::keyClicks(f.parametri40->txtF1F, "234");
        // The sum 1000 + 234 is kept up to date while typing and shown with the thousands
        // separator.
        EXPECT_EQ(f.parametri40->txtF1MF->text(), "1.234");
        QTest::keyClicks(f.parametri40->txtOre[0], "12");
        // The box is read-only for the user, and keystrokes would not change it, so the text is
        // set from code. The line's total follows at once: 12 x 10,50 = 126,00.
        f.parametri40->txtImpUnit[0]->setText("10,50");
        EXPECT_EQ(f.parametri40->txtImpTot[0]->text(), "126,00");
        EXPECT_EQ(f.parametri40->txtTotServizi->text(), "126,00");
        supporto::Clicca(f, "CmdConfer");
        supporto::ExpectMessaggio(c.messaggi, "Salvataggio dati effettuato.", "TORVEXIN", Icona::Informazione);
        // A second save from the same open window has to update the stored row. The count after
        // this block expects one row in state 40.
        supporto::Clicca(f, "CmdConfer");
        EXPECT_TRUE(f.cmdCancella->isEnabled());
        EXPECT_FALSE(f.lblConsuntivoSalvato->isHidden());
        // The recognition tab is closed to the operator: it shows a label in place of the figures,
        // and the confirm button is disabled while that tab is in front.
        f.SSTab1->setCurrentIndex(2);
        EXPECT_FALSE(f.lblSezioneNonAccessibile->isHidden());
        EXPECT_TRUE(f.FrameSpese60->isHidden());
        EXPECT_FALSE(f.CmdConfer->isEnabled());
    }
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM SpeseIter WHERE IdAttivita = 10 AND StatoAvanzamento = 40"), 1);
    // One copy for each of the two saves: the second must not overwrite the first, although both
    // come within moments of each other.
    EXPECT_EQ(Copie(), 2);

    Sez1_Consuntivo f(*c, Modalita::Consuntivo, {});
    f.show();
    EXPECT_EQ(f.parametri40->txtF1MF->text(), "1.234");
    EXPECT_EQ(f.parametri40->txtOre[0]->text(), "12");
    EXPECT_EQ(f.parametri40->txtImpUnit[0]->text(), "10,50");
    EXPECT_EQ(f.parametri40->txtTotServizi->text(), "126,00");
    EXPECT_TRUE(f.cmdCancella->isEnabled());
    // Queued before the click, because the question is asked while the click is being handled.
    c.messaggi.Rispondi(Risposta::Si);
    supporto::Clicca(f, "cmdCancella");
    supporto::ExpectMessaggio(c.messaggi,
                              "Confermando la cancellazione verranno azzerati\r\n i valori specificati \r\nProcedere "
                              "con la cancellazione?",
                              "Conferma cancellazione dati consuntivo", Icona::Informazione, platform::Pulsanti::SiNo);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM SpeseIter WHERE StatoAvanzamento = 40"), 0);
    EXPECT_FALSE(f.cmdCancella->isEnabled());
    // Cancelling empties the boxes of the open window as well as the stored rows.
    EXPECT_TRUE(f.parametri40->txtOre[0]->text().isEmpty());
}

// The boxes with a rule on leaving keep their text while the window loses the keyboard and gets it
// back: the unit amount the window shows (a read-only box the user may still click into) and the
// recognised amount the user emptied. Leaving by Tab formats the first and puts 0 in the second.
TEST_F(Sez1Finestra, CaselleFermeQuandoLaFinestraPerdeLaTastiera)
{
    Quota(17, 100, 100);
    // The function brings the window to the state under test and returns the box. "testo" is what
    // must survive the loss of the keyboard, and "lasciato" is what the box holds after leaving it
    // by Tab.
    struct Caso
    {
        const char* nome;
        Modalita modalita;
        std::function<QLineEdit*(Sez1_Consuntivo&)> casella;
        const char* testo;
        const char* lasciato;
    };
    const Caso casi[] = {
        {"importo unitario", Modalita::Consuntivo,
         [](Sez1_Consuntivo& f) {
             f.parametri40->txtImpUnit[0]->setText(QStringLiteral("10,5"));
             return f.parametri40->txtImpUnit[0];
         },
         "10,5", "10,50"},
        {"riconosciuto vuotato", Modalita::Riconosciuto,
         [this](Sez1_Consuntivo& f) {
             // The recognised amount can be reached only through its entry frame, so a row is
             // chosen and the entry opened before the box is emptied.
             Scegli(f, 1);
             supporto::Clicca(f, "cmdRiconVoce");
             f.txtImportoRicon->clear();
             return f.txtImportoRicon;
         },
         "", "0"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Sez1_Consuntivo f(*c, caso.modalita, {});
        f.show();
        f.activateWindow();
        // Focus reaches a box only in the active window. Without this wait the focus steps below
        // could pass without having tested anything.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QLineEdit* casella = caso.casella(f);
        ASSERT_TRUE(casella->isVisible());
        // Cleared after the preparation, so the last check covers only the messages caused by
        // moving the focus.
        c.messaggi.Azzera();
        casella->setFocus(Qt::MouseFocusReason);
        supporto::TastieraAltroveEIndietro(*casella);
        EXPECT_EQ(casella->text(), QString::fromLatin1(caso.testo));
        // This is a real exit from the box, so the rule applies now: "10,5" becomes "10,50" and
        // the empty amount becomes "0".
        QTest::keyClick(casella, Qt::Key_Tab);
        EXPECT_EQ(casella->text(), QString::fromLatin1(caso.lasciato));
        EXPECT_TRUE(c.messaggi.Mostrati().empty());
    }
}

// A service line of the approved plan: the user types its hours, the unit amount's box being
// read-only and empty; saved, the line keeps the approved unit amount, and reopened the window shows
// it with the line's total.
TEST_F(Sez1Finestra, LaLineaDiUnServizioApprovatoTieneIlSuoImportoUnitario)
{
    CopieNellaProva();
    // The approved line, in state 18, is where the 35.5 is stored. The operator's box stays empty,
    // so the save has to take the unit amount from this line.
    Esegui("INSERT INTO ServiziProgetto (IdAttivita, StatoAvanzamento, ProgrServizio, CodServizio, "
           "DescServizio, OreServizio, NumDestServizio, TipoServizio, ImportoServizio, UMservizio, "
           "ProdottoOreDestinatari, ImportoTotaleServizio) VALUES (10, 18, 1, 'OR', 'COLLOQUIO', 4, 3, 'I', "
           "35.5, 'O', 12, 426)");
    {
        Sez1_Consuntivo f(*c, Modalita::Consuntivo, {});
        f.show();
        EXPECT_TRUE(f.parametri40->txtImpUnit[0]->isReadOnly());
        EXPECT_EQ(f.parametri40->txtImpUnit[0]->text(), "");
        QTest::keyClicks(f.parametri40->txtOre[0], "12");
        supporto::Clicca(f, "CmdConfer");
        supporto::ExpectMessaggio(c.messaggi, "Salvataggio dati effettuato.", "TORVEXIN",
                                  Icona::Informazione);
    }
    Sez1_Consuntivo f(*c, Modalita::Consuntivo, {});
    f.show();
    EXPECT_EQ(f.parametri40->txtOre[0]->text(), "12");
    EXPECT_EQ(f.parametri40->txtImpUnit[0]->text(), "35,50");
    // The total comes from the hours typed: 12 x 35,50 = 426,00.
    EXPECT_EQ(f.parametri40->txtImpTot[0]->text(), "426,00");
    EXPECT_EQ(f.parametri40->txtTotServizi->text(), "426,00");
}

// After a load that found the activity printed in definitive form, the statement opens read-only and
// "Cancella" does nothing and says nothing.
TEST_F(Sez1Finestra, ConsuntivoDopoCaricamentoDiUnoStampato)
{
    // A saved statement is needed first: without one "Cancella" would be disabled, and a click
    // that does nothing would prove nothing.
    section1::SalvaConsuntivo(*c, {});
    c->RendicontoTrasmessoCaricato = true;
    Sez1_Consuntivo f(*c, Modalita::Consuntivo, {});
    f.show();
    EXPECT_TRUE(f.parametri40->txtF1M->isReadOnly());
    EXPECT_TRUE(f.parametri40->txtOre[4]->isReadOnly());
    ASSERT_TRUE(f.cmdCancella->isEnabled());
    // The number of messages is compared before and after the click, because silence is part of
    // the expected behaviour.
    const size_t prima = c.messaggi.Mostrati().size();
    supporto::Clicca(f, "cmdCancella");
    EXPECT_EQ(c.messaggi.Mostrati().size(), prima);
    EXPECT_TRUE(rules::VerificaStato40(*c));
}

// An empty result is an empty grid without a prompt; a failing query offers Retry or Cancel.
TEST_F(Sez1Finestra, GriglieVuoteERiprova)
{
    Esegui("DELETE FROM Corsi_Spese_Approvate");
    Esegui("DELETE FROM VociCostoDirettivaSportello");
    {
        Sez1_Consuntivo f(*c, Modalita::Consuntivo, {});
        // The window is never shown here: construction alone fills the grids and would raise the
        // prompts.
        EXPECT_EQ(f.modelloIstruttoria->rowCount(), 0);
        EXPECT_EQ(f.modelloConsuntivo->rowCount(), 0);
        // With no rows the total box is left empty, not set to "0,00".
        EXPECT_TRUE(f.txtTotIstrutt18->text().isEmpty());
        EXPECT_TRUE(c.messaggi.Mostrati().empty());
    }
    Esegui("DROP VIEW QryQPAttivita");
    // The admitted items were deleted above, so one is put back before the window is opened with
    // the view gone.
    Ammesso(55, "2018", 20);
    // Retry runs the query again and it fails again. The second prompt gets Cancel, which ends the
    // loop, so two messages are shown and both replies are used up.
    c.messaggi.Rispondi(Risposta::Riprova);
    c.messaggi.Rispondi(Risposta::Annulla);
    Sez1_Consuntivo f(*c, Modalita::Consuntivo, {});
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2U);
    EXPECT_EQ(c.messaggi.Ultimo().pulsanti, platform::Pulsanti::RiprovaAnnulla);
    EXPECT_TRUE(c.messaggi.RisposteEsaurite());
}

TEST_F(Sez1Finestra, ConsuntivoSenzaDateNonSalva)
{
    // A missing end date is enough to refuse the save. The window stays open and no row of any
    // state is written.
    Esegui("UPDATE Corsi SET DataFine = NULL WHERE IdAttivita = 10");
    Sez1_Consuntivo f(*c, Modalita::Consuntivo, {});
    f.show();
    supporto::Clicca(f, "CmdConfer");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "DATI INCOMPLETI");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM SpeseIter"), 0);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Sez1Finestra, RevisoreInserisceCreaQuotaESalva)
{
    // The shares already present add up to 350, and this 100 for item 17 brings the total to
    // 450,00.
    Quota(17, 100, 100);
    Sez1_Consuntivo f(*c, Modalita::Riconosciuto, {});
    f.show();
    EXPECT_EQ(f.windowTitle(), "Sez1 - Dati Riconosciuto Certificato");
    EXPECT_EQ(f.SSTab1->currentIndex(), 2);
    EXPECT_TRUE(f.lblSezioneNonAccessibile->isHidden());
    EXPECT_TRUE(f.CmdConfer->isEnabled());
    EXPECT_FALSE(f.cmdCancella->isEnabled());
    EXPECT_TRUE(f.cmdQQPP->isVisible());
    EXPECT_TRUE(f.parametri40->txtF1M->isReadOnly());
    ASSERT_EQ(f.modelloRiconosciuto->rowCount(), 4);
    EXPECT_EQ(f.txtTotQQPP60->text(), "450,00");
    support::VerificaImpaginazione(f, QStringLiteral("riconosciuto"));

    // Above the shares' total by a cent: refused, the entry stays open.
    Riconosci(f, 1, "150,01");
    supporto::ExpectMessaggio(c.messaggi, section1::MessaggioSuperaQuote, "TORVEXIN", Icona::Nessuna);
    EXPECT_TRUE(f.FrameCompila->isVisible());
    support::VerificaImpaginazione(f, QStringLiteral("entrata"));
    // The refused entry is still open, so the amount is corrected in place instead of choosing the
    // row again. 150,00 equals the shares' total and is accepted, so the limit itself is allowed.
    f.txtImportoRicon->setText("150,00");
    supporto::Clicca(f, "cmdConferma");
    EXPECT_FALSE(f.FrameCompila->isVisible());
    EXPECT_EQ(f.modelloRiconosciuto->Cella(1, 4), "150,00");
    Riconosci(f, 0, "100");
    Riconosci(f, 2, "200");
    // The last row needs an explicit 0, because a row without an amount would leave the
    // recognition incomplete. The total is then 100 + 150 + 200 + 0 = 450,00.
    Riconosci(f, 3, "0");
    EXPECT_EQ(f.txtTotRicon60->text(), "450,00");
    // Confirming an entry writes its amount at once: it is read back here before the window's own
    // "Conferma" is pressed.
    EXPECT_EQ(section1::LeggiRiconosciutoMV(*c, 21), 200.0);
    // Item 60 is approved but outside the call window's grid.
    section1::SalvaRiconosciutoMV(*c, 60, 0.0);

    // The grid's four items and item 60 now all have an amount, which is what lets the message
    // report the recognition as complete.
    supporto::Clicca(f, "CmdConfer");
    supporto::ExpectMessaggio(c.messaggi,
                              "Salvataggio effettuato. La compilazione dei dati Riconosciuto Certificato è completa.",
                              "TORVEXIN", Icona::Informazione);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM SpeseIter WHERE StatoAvanzamento = 60"), 1);
    EXPECT_TRUE(f.cmdCancella->isEnabled());
    // The completion note in its three lines, with no run of blanks standing for a line break.
    ASSERT_TRUE(f.lblCompilazioneQQPP->isVisible());
    EXPECT_EQ(f.lblCompilazioneQQPP->text().split(QLatin1Char('\n')),
              (QStringList{"La gestione dell'importo riconosciuto", "e del numero di documenti vidimati",
                           "delle Quote Parte risulta completa."}));
    support::VerificaImpaginazione(f, QStringLiteral("compilazione completa"));
}

// A "Conferma" the checks refuse saves nothing: "Cancella" stays as the stored recognition has it.
TEST_F(Sez1Finestra, CancellaSegueIlRiconosciutoSalvato)
{
    for (int codice : {17, 20, 21, 60, 61}) {
        section1::SalvaRiconosciutoMV(*c, codice, 0.0);
    }
    // The two passes differ only in the stored state 60 row, which is written before the window is
    // built because the window reads it on opening.
    for (const bool salvato : {false, true}) {
        SCOPED_TRACE(salvato);
        if (salvato) {
            section1::SalvaRiconosciuto(*c, {});
        }
        Sez1_Consuntivo f(*c, Modalita::Riconosciuto, {});
        f.show();
        EXPECT_EQ(f.cmdCancella->isEnabled(), salvato);
        // Half a recipient: refused.
        f.parametri60->txtF1M->setText(QStringLiteral("1,5"));
        // Cleared so that the message examined below belongs to this click.
        c.messaggi.Azzera();
        supporto::Clicca(f, "CmdConfer");
        ASSERT_FALSE(c.messaggi.Mostrati().empty());
        // Messages that confirm a save begin with this word, so another beginning shows that the
        // click was refused.
        EXPECT_FALSE(c.messaggi.Ultimo().testo.startsWith(QStringLiteral("Salvataggio")));
        EXPECT_EQ(f.cmdCancella->isEnabled(), salvato);
        // The refusal neither creates the stored recognition in the first pass nor removes it in
        // the second.
        EXPECT_EQ(rules::VerificaStato60(*c), salvato);
    }
}

TEST_F(Sez1Finestra, RevisoreBando71QuotaCIFEControllo)
{
    Esegui("UPDATE Corsi SET CodDiret = 71, AnnGest = '2016', InternoEsterno = 'E'");
    c->CodDiret = "71";
    c->AnnGest = "2016";
    rules::CaricaSportello(*c);
    for (int codice : {17, 20, 21, 62}) {
        Ammesso(71, "2016", codice);
    }
    Esegui("UPDATE QuoteParte SET ImportoRiconosciuto = NULL WHERE Cod_MacroVoce = 30");
    Quota(17, 50, 50);
    Sez1_Consuntivo f(*c, Modalita::Riconosciuto, {});
    f.show();
    EXPECT_TRUE(f.cmdQPcifFORFAIT->isVisible());
    const int righe = f.modelloRiconosciuto->rowCount();
    ASSERT_EQ(righe, 4);
    Riconosci(f, 0, "50");
    Riconosci(f, 1, "100");
    Riconosci(f, 2, "100");
    // A stale share: only message 1.
    const size_t prima = c.messaggi.Mostrati().size();
    supporto::Clicca(f, "CmdConfer");
    ASSERT_EQ(c.messaggi.Mostrati().size(), prima + 1);
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Ricalcolare l'importo della quota parte CIF a forfait tramite il pulsante apposito.");
    // Refused, nothing was saved: nothing to cancel either.
    EXPECT_FALSE(f.cmdCancella->isEnabled());
    EXPECT_FALSE(rules::VerificaStato60(*c));

    // The share is created only after a question, and Yes is queued for it.
    c.messaggi.Rispondi(Risposta::Si);
    supporto::Clicca(f, "cmdQPcifFORFAIT");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, section1::TitoloCreaCIF);
    // A missing share would give -1, so the check fails with a readable value instead of throwing.
    EXPECT_DOUBLE_EQ(section1::LeggiQuotaCIF(*c).value_or(-1), 40);
    supporto::Clicca(f, "cmdNotaCIF");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, section1::TitoloNotaCIF);
    // Neither creating the share nor reading its note saves the recognition.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM SpeseIter WHERE StatoAvanzamento = 60"), 0);

    // Item 62 shows its amount as ",50" and carries it to the flat-rate share.
    EXPECT_EQ(f.modelloRiconosciuto->Cella(3, 3), "40,00");
    Scegli(f, 3);
    supporto::Clicca(f, "cmdRiconVoce");
    f.txtImportoRicon->setText("0,5");
    supporto::Clicca(f, "cmdConferma");
    EXPECT_EQ(f.txtImportoRicon->text(), ",50");
    // The grid writes the same amount with its leading zero, unlike the entry box.
    EXPECT_EQ(f.modelloRiconosciuto->Cella(3, 4), "0,50");
    EXPECT_DOUBLE_EQ(
        Valore("SELECT ImportoRiconosciuto FROM QuoteParte WHERE ProgrGiustificativo = '000000'").toDouble(), 0.5);

}

// Call 18-2021 with an action other than "04": shares of 21/47 above the grid's sum would make the
// flat-rate share negative; it is refused and nothing is written.
TEST_F(Sez1Finestra, RevisoreBando18QuotaCIFNegativaRifiutata)
{
    Esegui("UPDATE Corsi SET CodDiret = 18, AnnGest = '2021', CodAzione = '01'");
    c->CodDiret = "18";
    c->AnnGest = "2021";
    c->CodAzione = "01";
    rules::CaricaSportello(*c);
    for (int codice : {17, 20, 21, 62}) {
        Ammesso(18, "2021", codice);
    }
    // The share of 300 on 21/47 is subtracted from the sum of the grid's recognised amounts when
    // the flat-rate share is worked out.
    Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
           "Cod_VoceCosto, QuotaParteEuro, ImportoRiconosciuto, NumDocVidimati) VALUES ('Z', 9001, '000001', 10, 21, "
           "47, 300, 300, 1)");
    section1::SalvaRiconosciutoMV(*c, 20, 100.0);
    // The grid's sum is 100 + 150 = 250, so the flat-rate share would be 40% of 250 - 300, that is
    // -20,00.
    section1::SalvaRiconosciutoMV(*c, 21, 150.0);
    Sez1_Consuntivo f(*c, Modalita::Riconosciuto, {});
    f.show();
    ASSERT_TRUE(f.cmdQPcifFORFAIT->isVisible());
    // Joins the shares' codes and recognised amounts into one string that can be compared before
    // and after. In SQLite a null amount makes its whole piece null and group_concat skips it, so
    // only shares with an amount appear.
    const char* const sqlQuote = "SELECT group_concat(CodGiustificativo || ':' || ImportoRiconosciuto) FROM QuoteParte";
    const QVariant quote = Valore(sqlQuote);
    c.messaggi.Rispondi(Risposta::Si);
    supporto::Clicca(f, "cmdQPcifFORFAIT");
    supporto::ExpectMessaggio(
        c.messaggi,
        "Impossibile creare la quota parte CIF a forfait: gli importi riconosciuti delle quote parte della voce di "
        "spesa 21/47 (300,00) superano la somma degli importi riconosciuti a livello di macrovoce (250,00), per cui la "
        "quota parte risulterebbe negativa (-20,00).\r\nNessuna quota parte è stata creata o modificata.",
        section1::TitoloCreaCIF, Icona::Esclamazione);
    EXPECT_FALSE(section1::LeggiQuotaCIF(*c).has_value());
    // The document is checked as well as the share, because creating the share normally writes
    // both.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Giustificativi WHERE ProgrGiustificativo = '000000'"), 0);
    EXPECT_EQ(Valore(sqlQuote), quote);

    // With the grid's sum above the shares of 21/47 the share is 40% of the difference.
    section1::SalvaRiconosciutoMV(*c, 21, 300.0);
    // The new amount was written behind the first window, so another is built to load it. The
    // share is now 40% of (100 + 300) - 300, that is 40.
    Sez1_Consuntivo g(*c, Modalita::Riconosciuto, {});
    g.show();
    c.messaggi.Rispondi(Risposta::Si);
    supporto::Clicca(g, "cmdQPcifFORFAIT");
    EXPECT_DOUBLE_EQ(section1::LeggiQuotaCIF(*c).value_or(-1), 40);
}

// Call 22-2017, action 99: the recognisable amount is the traineeship shares' recognised amount
// (21/42) up to the approved amount of item 21, which is all its approved lines (400,00 and 300,00),
// not the first of them.
TEST_F(Sez1Finestra, RiconoscibileFinoAllApprovatoDiTutteLeRigheDella21)
{
    Esegui("UPDATE Corsi SET CodDiret = 22, AnnGest = '2017', CodAzione = '99'");
    c->CodDiret = "22";
    c->AnnGest = "2017";
    c->CodAzione = "99";
    rules::CaricaSportello(*c);
    for (int codice : {17, 20, 21, 61}) {
        Ammesso(22, "2017", codice);
    }
    // Adds a second approved line to item 21, which already has 400, so the limit becomes 700.
    Approvato(21, 300);
    Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
           "Cod_VoceCosto, QuotaParteEuro, ImportoRiconosciuto, NumDocVidimati) VALUES ('Z', 9001, '000001', "
           "10, 21, 42, 650, 650, 1)");
    Sez1_Consuntivo f(*c, Modalita::Riconosciuto, {});
    f.show();
    EXPECT_EQ(f.txtTotQQPP60TIROCINIO->text(), "650,00");
    // 650 is below the limit of 700, so it is recognisable in full. A limit taken from the first
    // line alone would give 400,00.
    EXPECT_EQ(f.txtTotQQPP60Riconoscibile->text(), "650,00");

    // Above the two lines' sum the cap is their sum.
    Esegui("UPDATE QuoteParte SET ImportoRiconosciuto = 800 WHERE Cod_VoceCosto = 42");
    // The window read the shares when it was built, so the change to 800 needs a new one. The
    // lower of 800 and 700 is shown.
    Sez1_Consuntivo g(*c, Modalita::Riconosciuto, {});
    g.show();
    EXPECT_EQ(g.txtTotQQPP60TIROCINIO->text(), "800,00");
    EXPECT_EQ(g.txtTotQQPP60Riconoscibile->text(), "700,00");
}

TEST_F(Sez1Finestra, QuoteParteSenzaApritoreEAiuto)
{
    // No function for opening the shares is passed in, so the button answers with a message.
    Sez1_Consuntivo f(*c, Modalita::Riconosciuto, {});
    f.show();
    supporto::Clicca(f, "cmdQQPP");
    EXPECT_FALSE(c.messaggi.Mostrati().empty());
    supporto::Clicca(f, "cmdAiuto");
    // Only the beginning is compared, because the folder that follows depends on where the program
    // runs.
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith(
        "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova nella cartella "));
    int aperture = 0;
    // The function passed in stands for the shares' window and adds a share of 10 while it is
    // "open". When it returns, the window has to read the shares again, and its total goes from
    // 350 to 360,00.
    Sez1_Consuntivo g(*c, Modalita::Riconosciuto, {[&](QWidget*) {
                                                       ++aperture;
                                                       Quota(17, 10, 10);
                                                   },
                                                   {}});
    g.show();
    supporto::Clicca(g, "cmdQQPP");
    EXPECT_EQ(aperture, 1);
    EXPECT_EQ(g.txtTotQQPP60->text(), "360,00");
}

TEST_F(Sez1Finestra, ImpaginazioneIngrandita)
{
    // Created before the windows so that they are laid out with the larger characters, and kept
    // alive until the test ends.
    support::CaratteriIngranditi caratteri;
    Sez1_Consuntivo f(*c, Modalita::Riconosciuto, {});
    f.show();
    support::VerificaImpaginazione(f, QStringLiteral("riconosciuto"));
    // The first tab is brought to the front so that its own layout is the one checked.
    f.SSTab1->setCurrentIndex(0);
    support::VerificaImpaginazione(f, QStringLiteral("istruttoria"));
    Sez1_Consuntivo g(*c, Modalita::Consuntivo, {});
    g.show();
    support::VerificaImpaginazione(g, QStringLiteral("consuntivo"));
}

// The hub's section 1 on the demo database: the operator saves and cancels the final statement.
TEST(Sez1Demo, ConsuntivoSalvaECancella)
{
    // Declared before the context, so it is destroyed after it and the folder outlives whatever
    // the context still holds open there.
    QTemporaryDir dati;
    supporto::ContestoDiProva c;
    ASSERT_TRUE(supporto::ApriDemo(c, dati));
    c->CartellaDati = dati.path();
    EXPECT_EQ(c->CodDiret + "-" + c->AnnGest, "55-2018");
    const QVariant id = c->DatabaseAperto->ValoreScalare(QStringLiteral("SELECT IdAttivita FROM Corsi WHERE IdAttivita = ?"),
                                                         {static_cast<qlonglong>(c->IdAttivita)});
    // The demo must leave a current activity that really exists in Corsi. With no such row the
    // value would be invalid, and the steps below would have nothing to work on.
    ASSERT_TRUE(id.isValid());
    c->FileINI.SetSezione(QStringLiteral("BaseDati"));
    c->FileINI.Scrivi(QStringLiteral("CartellaCopie"), QDir(dati.path()).filePath(QStringLiteral("copie")));

    Sez1_Consuntivo f(*c, Modalita::Consuntivo, {});
    f.show();
    // Only the presence of rows is required, so the demo's figures can change without breaking
    // this test.
    EXPECT_GT(f.modelloIstruttoria->rowCount(), 0);
    const size_t prima = c.messaggi.Mostrati().size();
    supporto::Clicca(f, "CmdConfer");
    supporto::ExpectMessaggio(c.messaggi, "Salvataggio dati effettuato.", "TORVEXIN", Icona::Informazione);
    // The save gives its confirmation and nothing else: no warning comes before it.
    EXPECT_EQ(c.messaggi.Mostrati().size(), prima + 1);
    // The demo's activities carry the call key of 55-2018 as the checks know it, without a mark.
    EXPECT_EQ(c->CodDiret + "-" + c->AnnGest + "-" + c->Sportello + "-" + c->InternoEsterno, "55-2018-2-");
    EXPECT_TRUE(rules::VerificaStato40(*c));
    c.messaggi.Rispondi(Risposta::Si);
    supporto::Clicca(f, "cmdCancella");
    EXPECT_FALSE(rules::VerificaStato40(*c));
}

} // namespace

// The window has no Escape of its own, only "Esci": Escape never throws typed figures away unasked.
// Typed and not saved, Escape asks as the document editor does; No keeps the window with the
// figures, Yes leaves without saving them. Saved, Escape leaves at once, as with nothing typed.
TEST_F(Sez1Finestra, EscChiedePrimaDiScartareLeCifreDigitate)
{
    CopieNellaProva();
    // The auditor's recognition passes its checks.
    Quota(17, 100, 100);
    // The first three amounts equal the shares' totals and the last two are explicit zeros, so the
    // recognition is complete and the auditor's save below is accepted.
    for (const auto& [codice, importo] : {std::pair{17, 100.0}, {20, 150.0}, {21, 200.0}, {60, 0.0}, {61, 0.0}}) {
        section1::SalvaRiconosciutoMV(*c, codice, importo);
    }
    // Pairs each mode with the state its save writes in SpeseIter, so the same steps can count the
    // right rows.
    const struct
    {
        Modalita modo;
        int stato;
    } casi[] = {{Modalita::Consuntivo, 40}, {Modalita::Riconosciuto, 60}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.stato);
        // Picks the boxes that can be edited in this mode, since the other group belongs to the
        // other state.
        const auto parametri = [&caso](Sez1_Consuntivo& f) {
            return caso.modo == Modalita::Consuntivo ? f.parametri40 : f.parametri60;
        };
        const auto digita = [&parametri](Sez1_Consuntivo& f) {
            for (const auto& [casella, cifra] :
                 {std::pair{parametri(f)->txtF1M, "7"}, std::pair{parametri(f)->txtF1F, "5"}}) {
                // The figures arrive as keystrokes in a focused box, as they would from a user.
                // The sum 7 + 5 = 12 later shows that both were kept.
                casella->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(casella, cifra);
            }
        };
        const QString stato =
            QStringLiteral("SELECT COUNT(*) FROM SpeseIter WHERE StatoAvanzamento = %1").arg(caso.stato);
        const QString servizi =
            QStringLiteral("SELECT COUNT(*) FROM ServiziProgetto WHERE StatoAvanzamento = %1").arg(caso.stato);
        c.messaggi.Azzera();

        // Registered before the window is opened below, since the steps run while it is open. The
        // counts come after ApriSez1_Consuntivo has returned, with the window closed.
        supporto::QuandoApertaEChiusa<Sez1_Consuntivo>([&](Sez1_Consuntivo& f) {
            digita(f);
            supporto::EscChiedeNoPoiSi(c.messaggi, f, *parametri(f)->txtF1F);
            EXPECT_EQ(parametri(f)->txtF1MF->text(), "12");
            // One question for the Escape answered No and one for the Escape answered Yes. The
            // figures are still in the boxes.
            EXPECT_EQ(c.messaggi.Mostrati().size(), 2U);
        });
        section1::ApriSez1_Consuntivo(*c, caso.modo, {});
        // The temporary byte array lives until the end of the whole expression, so the pointer
        // passed to Conta stays valid during the call.
        EXPECT_EQ(Conta(stato.toUtf8().constData()), 0);
        EXPECT_EQ(Conta(servizi.toUtf8().constData()), 0);

        // The same figures are typed again in a new window and this time saved, so Escape has
        // nothing left to lose.
        supporto::QuandoApertaEChiusa<Sez1_Consuntivo>([&](Sez1_Consuntivo& f) {
            digita(f);
            supporto::Clicca(f, "CmdConfer");
            EXPECT_EQ(Conta(stato.toUtf8().constData()), 1);
            // Drops the confirmation of the save, leaving only what Escape itself brings up.
            c.messaggi.Azzera();
            // The key goes to whichever widget holds the focus after the save, as a real key press
            // would.
            QTest::keyClick(f.focusWidget(), Qt::Key_Escape);
            for (const supporto::MessaggioMostrato& m : c.messaggi.Mostrati()) {
                EXPECT_NE(m.testo, "Confermi annullamento operazione?");
            }
        });
        section1::ApriSez1_Consuntivo(*c, caso.modo, {});
        // Leaving by Escape after the save must not undo it: the row is still there once the
        // window has closed.
        EXPECT_EQ(Conta(stato.toUtf8().constData()), 1);
    }
}
