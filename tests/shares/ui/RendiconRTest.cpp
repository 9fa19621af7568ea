/*
 * Drives the share window RendiconR by setting its boxes and calling its button handlers, then
 * checks its labels, its enabled controls, the messages shown and the rows in the database. The
 * fixture hands the window a set of openers, so that the dialogs it would open become lambdas
 * working on the shared context. A test seeds the data and context needed at opening before it
 * calls Apri. The answer to a question is given with Rispondi before the handler that asks it.
 * Where a test sets an opener to null, the window opens the program's own dialog.
 */
#include "shares/ui/RendiconR.h"

#include <memory>
#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../ProgettoRipartizione.h"
#include "documents/ui/ElencoGiustificativi.h"
#include "home/ui/SelCorsoQP.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

using namespace shares;
using platform::Icona;
using platform::Risposta;

namespace {

// The lambdas read confermaAttivita and scelta through this, so a test can change the next answer
// while a window is open. attivitaAperte tells whether the activity picker was reached at all, and
// riepilogo which activity the summary was opened on.
class FinestraRipartizione : public prova::ProgettoRipartizione
{
protected:
    FinestraRipartizione()
    {
        // The activity picker confirms activity 11 unless told otherwise.
        apritori.SelCorsoQP = [this](platform::Contesto& ctx, home::CampiQuotaParte& campi, QWidget*) {
            ++attivitaAperte;
            ctx.DialogoChiuso = QStringLiteral("SELCORSOQP");
            if (!confermaAttivita) {
                ctx.EsitoDialogo = QStringLiteral("ANNULLA");
                return;
            }
            ctx.EsitoDialogo = QStringLiteral("OK");
            campi.lblIdAttivita = QStringLiteral("11");
            campi.lblProgrAttivita = QStringLiteral("1");
            campi.lblAnnoInizio = QStringLiteral("2018");
            campi.lblQualiCap = QStringLiteral("SECONDO PROGETTO");
            // The window must have put its document number in campi before opening the picker, as
            // the amount is looked up by it. The text is a bare number such as 250, while the
            // window is expected to show 250,00.
            campi.txt_QuotaRimanenteEuro =
                QString::number(Rimanente(campi.lblProgrGiustificativo.toLatin1().constData()));
        };
        apritori.Cerca = [this](platform::Contesto& ctx, QWidget*) {
            EXPECT_EQ(ctx.ChiamanteCerca, QStringLiteral("RENDICONR"));
            ctx.DialogoChiuso = QStringLiteral("CERCA");
            // An empty scelta plays a picker closed without a choice: the context receives no
            // document.
            if (scelta) {
                scelta(ctx);
            }
        };
        apritori.RiepilogoCosti = [this](platform::Contesto& ctx, const AperturaRiepilogo& apertura,
                                         QWidget*) {
            // Applied first, so that the activity noted below is the one the summary would find in
            // the context.
            apertura.Applica(ctx);
            riepilogo = ctx.IdAttivitaRiepilogo;
        };
    }

    std::unique_ptr<RendiconR> Apri()
    {
        // Windows opened in the same test share one context and one database, so a later one sees
        // what an earlier one left. The window is shown at once because isVisible is false for the
        // children of a hidden window.
        auto finestra = std::make_unique<RendiconR>(*c, apritori);
        finestra->show();
        return finestra;
    }
    // The share list as "activity amount", and the current share's position.
    static QStringList Elenco(const RendiconR& f)
    {
        QStringList righe;
        for (const QuotaPratica& q : f.Quote()) {
            righe << QString::number(q.IdAttivita) + QLatin1Char(' ') + QString::number(q.QuotaParteEuro);
        }
        return righe;
    }
    // True only when all these controls are in the browsing state: the amount is read-only, Salva
    // and Annulla are off and the rest is on. It does not hold on a freshly opened window, where
    // Salva is still enabled; it describes the state after a save or a cancel.
    static bool Navigazione(const RendiconR& f)
    {
        return f.txt_importoEuro->isReadOnly() && f.cmdSelGiustif->isEnabled() && f.Picture3->isEnabled() &&
               f.DataGridGiustificativi->isEnabled() && f.Cmd_Inserzione->isEnabled() &&
               f.Cmd_Modifica->isEnabled() && f.Cmd_Cancella->isEnabled() && !f.Cmd_Salva->isEnabled() &&
               !f.cmd_Annulla->isEnabled() && f.CmdEsci->isEnabled() && f.cmdRiepilogo->isEnabled();
    }
    // The reverse of Navigazione, apart from Picture3, which stays enabled for an insertion and is
    // disabled for a change.
    static bool InModifica(const RendiconR& f, bool inserzione)
    {
        return !f.txt_importoEuro->isReadOnly() && !f.cmdSelGiustif->isEnabled() &&
               f.Picture3->isEnabled() == inserzione && !f.DataGridGiustificativi->isEnabled() &&
               !f.Cmd_Inserzione->isEnabled() && !f.Cmd_Modifica->isEnabled() &&
               !f.Cmd_Cancella->isEnabled() && f.Cmd_Salva->isEnabled() && f.cmd_Annulla->isEnabled() &&
               !f.CmdEsci->isEnabled() && !f.cmdRiepilogo->isEnabled();
    }

    ApritoriRendiconR apritori;
    std::function<void(platform::Contesto&)> scelta;
    bool confermaAttivita = true;
    int attivitaAperte = 0;
    std::optional<long> riepilogo;
};

} // namespace

TEST_F(FinestraRipartizione, ImpaginazioneInOgniStato)
{
    // The window opens on the first cost item, 20/1, so the share has to be there for Modifica to
    // have something to change.
    QuotaSu("000001", 10, 20, "VUOTO", 20, 1);
    for (const bool grandi : {false, true}) {
        // The optional ties the enlarged characters to this pass. Being declared before the
        // window, it is destroyed after it.
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        auto f = Apri();
        support::VerificaImpaginazione(*f, QStringLiteral("navigazione"));
        f->Cmd_Inserzione_Click();
        support::VerificaImpaginazione(*f, QStringLiteral("inserimento"));
        // Annulla asks before it drops an edit. The Yes lets the window return to browsing, from
        // which Modifica can start.
        c.messaggi.Rispondi(Risposta::Si);
        f->cmd_Annulla_Click();
        f->Cmd_Modifica_Click();
        support::VerificaImpaginazione(*f, QStringLiteral("modifica"));
        c.messaggi.Rispondi(Risposta::Si);
        f->cmd_Annulla_Click();
        // A pay statement shows its month in place of number and date.
        scelta = [](platform::Contesto& ctx) {
            ctx.GiustSceltoProgr = QStringLiteral("000002");
            ctx.GiustSceltoCodTipo = QStringLiteral("2");
            ctx.GiustSceltoMeseRiferimento = QStringLiteral("11/2018");
        };
        f->cmdSelGiustif_Click();
        support::VerificaImpaginazione(*f, QStringLiteral("cedolino"));
        scelta = nullptr;
        f->Panel_Attesa->show();
        support::VerificaImpaginazione(*f, QStringLiteral("attesa"));
    }
}

TEST_F(FinestraRipartizione, AperturaSulPrimoGiustificativo)
{
    // These shares are on item 2/1 while the window opens on A1, so they are listed only after
    // both lists below have been moved to that item.
    QuotaSu("000001", 11, 30);
    QuotaSu("000001", 10, 20, "20231");
    c->NumDetermina = QStringLiteral("DET-7");
    auto f = Apri();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Rilevazione Spese - Quote Parte"));
    EXPECT_EQ(f->lblDirettiva->text(), QStringLiteral("55"));
    EXPECT_EQ(f->lblNumDetermina->text(), QStringLiteral("DET-7"));
    EXPECT_EQ(f->lblProgrGiustificativo->text(), QStringLiteral("000001"));
    EXPECT_EQ(f->lblDescr->text(), QStringLiteral("FATTURA DI PROVA"));
    EXPECT_EQ(f->lblTipo->text(), QStringLiteral("FATTURA"));
    EXPECT_EQ(f->lblNumFatturaVal->text(), QStringLiteral("F-1"));
    EXPECT_EQ(f->lblData->text(), QStringLiteral("20/11/2018"));
    EXPECT_TRUE(f->lblData->isVisible());
    EXPECT_FALSE(f->lblMeseRif->isVisible());
    EXPECT_EQ(f->lblImportoEuro->text(), QStringLiteral("250,00"));
    EXPECT_EQ(f->lblFLAGQuietanza->text(), QStringLiteral("Quietanzato in data"));
    EXPECT_EQ(f->lblDataQ->text(), QStringLiteral("01/12/2018"));
    // Macro-voce 17 is never listed; the lists follow the visual codes.
    EXPECT_EQ(f->CmbVocediSpesa->count(), 4);
    EXPECT_EQ(f->CmbVocediSpesa->itemText(0), QStringLiteral("A1 - DIREZIONE"));
    // cmbMacrovoce holds the code at the same row as the visible text: 20 for A1 in row 0.
    // Choosing row 1, B2, gives code 2 below.
    EXPECT_EQ(f->cmbMacrovoce->itemText(0), QStringLiteral("20"));
    // Setting the index from code does not emit Qt's activated signal, so the tests call the
    // handler themselves. The macro-voce comes first, because its choice decides which items the
    // second list offers.
    f->CmbVocediSpesa->setCurrentIndex(1);
    f->CmbVocediSpesa_Click();
    EXPECT_EQ(f->CodiceMacroVoce, QStringLiteral("2"));
    EXPECT_EQ(f->cmbSottoVocediSpesa->currentText(), QStringLiteral("0 - REALIZZAZIONE"));
    f->cmbSottoVocediSpesa->setCurrentIndex(1);
    f->cmbSottoVocediSpesa_Click();
    EXPECT_EQ(f->CodiceVoceCosto, QStringLiteral("1"));
    // The bar moves over the shares of both activities, and the shown activity follows.
    EXPECT_EQ(Elenco(*f), (QStringList{"11 30", "10 20"}));
    EXPECT_EQ(f->lblNumRec->text(), QStringLiteral("1 di 2"));
    EXPECT_EQ(f->lblQualiCap->text(), QStringLiteral("SECONDO PROGETTO"));
    EXPECT_EQ(f->txt_importoEuro->text(), QStringLiteral("30,00"));
    EXPECT_EQ(f->txt_QuotaRimanenteEuro->text(), QStringLiteral("250,00"));
    EXPECT_EQ(c->IdAttivitaRiepilogo, 11);
    f->cmdUltimo_Click();
    EXPECT_EQ(f->lblProgrAttivita->text(), QStringLiteral("0"));
    // The activity meant for the summary follows the current share: moving to the last one changes
    // it from 11 to 10.
    EXPECT_EQ(c->IdAttivitaRiepilogo, 10);
    f->cmdRiepilogo_Click();
    EXPECT_EQ(riepilogo, 10);
    EXPECT_EQ(f->ModalitaOperazione, QStringLiteral("Navigazione"));
    // Salva is on at opening although the mode is already Navigazione. AnnullaRipristinaVoceEQuota
    // checks what pressing it at that point does.
    EXPECT_TRUE(f->Cmd_Salva->isEnabled());
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

TEST_F(FinestraRipartizione, NuovaQuotaFinoAlRimanente)
{
    auto f = Apri();
    f->CmbVocediSpesa->setCurrentIndex(1);
    f->CmbVocediSpesa_Click();
    f->Cmd_Inserzione_Click();
    EXPECT_EQ(attivitaAperte, 1);
    EXPECT_TRUE(InModifica(*f, true));
    EXPECT_EQ(f->lblQualiCap->text(), QStringLiteral("SECONDO PROGETTO"));
    EXPECT_EQ(f->txt_QuotaRimanenteEuro->text(), QStringLiteral("250,00"));
    // The cost item may still change; the share list waits for the save.
    f->cmbSottoVocediSpesa->setCurrentIndex(2);
    // Row 2 of the items of B2 is "3 - MATERIALI", as there is no item 2, so the code must come
    // from the chosen row and not from its position.
    f->cmbSottoVocediSpesa_Click();
    EXPECT_EQ(f->CodiceVoceCosto, QStringLiteral("3"));
    f->txt_importoEuro->setText(QStringLiteral("250,00"));
    f->Cmd_Salva_Click();
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_DOUBLE_EQ(Rimanente(), 0);
    // The share goes to the activity given by the picker and to the item chosen after it. A new
    // share starts with VUOTO as its printed period, the same value the tests seed for a share
    // that may still be changed.
    EXPECT_EQ(Righe(QStringLiteral("SELECT IdAttivita, Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, "
                                   "PeriodoStampato FROM QuoteParte")),
              QStringList{"11|2|3|250|VUOTO"});
    EXPECT_TRUE(Navigazione(*f));
    // After the save the list is for item 2/3, the one just saved, and not for the item shown when
    // the insertion began.
    EXPECT_EQ(Elenco(*f), QStringList{"11 250"});
    EXPECT_EQ(f->txt_QuotaRimanenteEuro->text(), QStringLiteral("0,00"));

    // Nothing left to assign: refused before the picker opens.
    f->Cmd_Inserzione_Click();
    EXPECT_EQ(attivitaAperte, 1);
    supporto::ExpectMessaggio(
        c.messaggi,
        QStringLiteral("L'intero importo totale del giustificativo selezionato è già stato "
                       "distribuito su una o più quote parte. Selezionare un altro "
                       "giustificativo."),
        QStringLiteral("Verifica Dati"), Icona::Critico);
    EXPECT_TRUE(Navigazione(*f));
}

TEST_F(FinestraRipartizione, StessaAttivitaEVoceRifiutataAltraAttivitaAccettata)
{
    // Activity 11 is the one the stubbed picker gives, so the insertion below runs into this
    // share. Its printed period does not stop it from counting as a duplicate.
    QuotaSu("000001", 11, 20, "20231", 20, 1);
    Esegui("INSERT INTO Voci_Costo_QuoteParte (Cod_MacroVoce, Cod_VoceCosto, Descrizione) VALUES "
           "(20, 2, 'SEGRETERIA')");
    auto f = Apri();
    f->Cmd_Inserzione_Click();
    f->txt_importoEuro->setText(QStringLiteral("10"));
    f->Cmd_Salva_Click();
    supporto::ExpectMessaggio(
        c.messaggi,
        QStringLiteral("Esiste già una quota parte del giustificativo FATTURA DI PROVA, del 20/11/2018, "
                       "sull'attività formativa 1 - 2018 e per la sotto-voce di spesa A1 - DIREZIONE.1 - "
                       "COORDINAMENTO . Selezionare una sotto-voce di spesa diversa, oppure annullare "
                       "l'operazione di inserimento e cambiare attività formativa o giustificativo."),
        QStringLiteral("Verifica dati"), Icona::Critico);
    // A refusal keeps the insertion open with the amount as typed, so another item can be chosen
    // without starting again.
    EXPECT_EQ(f->ModalitaOperazione, QStringLiteral("Inserzione"));
    EXPECT_EQ(f->txt_importoEuro->text(), QStringLiteral("10"));
    c.messaggi.Rispondi(Risposta::Si);
    f->cmd_Annulla_Click();

    // The real picker on activity 10 (its first row): the same cost item there is accepted.
    supporto::QuandoAperta<home::SelCorsoQP>([](home::SelCorsoQP& s) { supporto::Clicca(s, "CmdSele2"); });
    apritori.SelCorsoQP = nullptr;
    auto g = Apri();
    g->Cmd_Inserzione_Click();
    EXPECT_EQ(g->lblIdAttivita->text(), QStringLiteral("10"));
    EXPECT_EQ(c->IdAttivitaSelezionata, 10);
    g->txt_importoEuro->setText(QStringLiteral("10"));
    g->Cmd_Salva_Click();
    EXPECT_EQ(Elenco(*g), (QStringList{"11 20", "10 10"}));
    // Corrente counts from 0, so the window stands on the share just added. The remaining amount
    // is 250 - 10 = 240, as the seeded 20 was not taken off.
    EXPECT_EQ(g->Corrente(), 1);
    EXPECT_DOUBLE_EQ(Rimanente(), 240);
}

TEST_F(FinestraRipartizione, AttivitaAnnullataTornaInNavigazioneSenzaDomanda)
{
    QuotaSu("000001", 10, 20, "VUOTO", 20, 1);
    const long seconda = QuotaSu("000001", 11, 30, "VUOTO", 20, 1);
    auto f = Apri();
    // Moving to the second share first shows that cancelling goes back to the share that was
    // current, and not to the first of the list.
    f->cmdSuccessivo_Click();
    confermaAttivita = false;
    f->Cmd_Inserzione_Click();
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_TRUE(Navigazione(*f));
    EXPECT_FALSE(f->InserimentoInCorso);
    EXPECT_EQ(f->CmbVocediSpesa->currentText(), QStringLiteral("A1 - DIREZIONE"));
    EXPECT_EQ(f->txtCodGiustificativo->text(), QString::number(seconda));
    // The outcome has been cleared after use, so that ANNULLA cannot be taken for the answer of
    // the next dialog.
    EXPECT_TRUE(c->EsitoDialogo.isEmpty());

    // The real picker cancelled: its own question only.
    supporto::QuandoAperta<home::SelCorsoQP>([this](home::SelCorsoQP& s) {
        c.messaggi.Rispondi(Risposta::Si);
        supporto::Clicca(s, "CmdEsci2");
    });
    apritori.SelCorsoQP = nullptr;
    auto g = Apri();
    g->Cmd_Inserzione_Click();
    // One message in all, the picker's own question: the window adds none when an insertion ends
    // this way.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, QStringLiteral("Inserimento Quota Parte"));
    EXPECT_TRUE(Navigazione(*g));
    EXPECT_EQ(Elenco(*g), (QStringList{"10 20", "11 30"}));
    EXPECT_EQ(NumeroQuote(), 2);
}

TEST_F(FinestraRipartizione, QuotaBloccataNonSiModificaNeSiCancella)
{
    QuotaSu("000001", 10, 20, "20242", 20, 1);
    auto f = Apri();
    const QString testo =
        QStringLiteral("Quota parte bloccata in quanto Trasmessa nella dichiarazione del periodo 2/2024");
    f->Cmd_Modifica_Click();
    supporto::ExpectMessaggio(c.messaggi, testo, platform::Messaggi::TitoloApplicazione, Icona::Critico);
    // The refusal comes when the change is started, not when it is saved: the mode and the amount
    // box are as they were.
    EXPECT_EQ(f->ModalitaOperazione, QStringLiteral("Navigazione"));
    EXPECT_TRUE(f->txt_importoEuro->isReadOnly());
    f->Cmd_Cancella_Click();
    supporto::ExpectMessaggio(c.messaggi, testo, platform::Messaggi::TitoloApplicazione, Icona::Critico);
    // Two refusals, two messages: the deletion stops before it asks for confirmation.
    EXPECT_EQ(c.messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(NumeroQuote(), 1);
}

TEST_F(FinestraRipartizione, ModificaEAnnulla)
{
    QuotaSu("000001", 10, 20, "VUOTO", 20, 1);
    // Without a WHERE this sets the amount of all documents, though only 000001 is used here. The
    // ceiling is then 50 left + 20 held by the share = 70, so 70,01 is refused, while 70 passes
    // and leaves 50 + 20 - 70 = 0.
    Esegui("UPDATE Giustificativi SET ImportoRimanenteEuro = 50");
    auto f = Apri();
    f->Cmd_Modifica_Click();
    EXPECT_TRUE(InModifica(*f, false));
    f->txt_importoEuro->setText(QStringLiteral("70,01"));
    f->Cmd_Salva_Click();
    supporto::ExpectMessaggio(c.messaggi,
                              QStringLiteral("Non è possibile specificare un importo superiore a E.70,00"),
                              QStringLiteral("Verifica Dati"), Icona::Critico);
    // The refused change stays open. The Yes below lets Annulla drop it and bring back the stored
    // 20,00.
    EXPECT_TRUE(InModifica(*f, false));
    c.messaggi.Rispondi(Risposta::Si);
    f->cmd_Annulla_Click();
    EXPECT_EQ(f->txt_importoEuro->text(), QStringLiteral("20,00"));
    EXPECT_TRUE(Navigazione(*f));
    f->Cmd_Modifica_Click();
    f->txt_importoEuro->setText(QStringLiteral("70"));
    f->Cmd_Salva_Click();
    EXPECT_DOUBLE_EQ(Rimanente(), 0);
    EXPECT_EQ(f->txt_importoEuro->text(), QStringLiteral("70,00"));
    EXPECT_EQ(f->txt_QuotaRimanenteEuro->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(Navigazione(*f));
}

// The share's amount keeps what was typed, readable or not, while the window loses the keyboard and
// gets it back, without a word; leaving the box by Tab formats it or refuses it with the message.
TEST_F(FinestraRipartizione, ImportoFermoQuandoLaFinestraPerdeLaTastiera)
{
    QuotaSu("000001", 10, 20, "VUOTO", 20, 1);
    Esegui("UPDATE Giustificativi SET ImportoRimanenteEuro = 50");
    auto f = Apri();
    f->activateWindow();
    // The focus changes tested below depend on an active window, so the test stops here if this
    // one does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->Cmd_Modifica_Click();
    struct Caso
    {
        const char* digitato;
        const char* lasciato;
        const char* messaggio;
    };
    // The malformed amount comes first and the good one last, because the save after the loop
    // takes what the box then holds, 70,00.
    const Caso casi[] = {
        {"1,2,3", "1,2,3", "Formato dell'importo non valido"},
        {"70", "70,00", nullptr},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.digitato);
        c.messaggi.Azzera();
        // keyClicks types into the text already there, so the previous amount has to go first.
        f->txt_importoEuro->clear();
        f->txt_importoEuro->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(f->txt_importoEuro, QString::fromLatin1(caso.digitato));
        supporto::TastieraAltroveEIndietro(*f->txt_importoEuro);
        EXPECT_EQ(f->txt_importoEuro->text(), QString::fromLatin1(caso.digitato));
        EXPECT_TRUE(c.messaggi.Mostrati().empty());
        QTest::keyClick(f->txt_importoEuro, Qt::Key_Tab);
        EXPECT_EQ(f->txt_importoEuro->text(), QString::fromLatin1(caso.lasciato));
        if (caso.messaggio != nullptr) {
            supporto::ExpectMessaggio(c.messaggi, QString::fromLatin1(caso.messaggio),
                                      QStringLiteral("Importo in Euro"), Icona::Critico);
        } else {
            EXPECT_TRUE(c.messaggi.Mostrati().empty());
        }
    }
    f->Cmd_Salva_Click();
    EXPECT_DOUBLE_EQ(Rimanente(), 0);
    EXPECT_TRUE(Navigazione(*f));
}

TEST_F(FinestraRipartizione, VicinaDopoLaCancellazione)
{
    const long prima = QuotaSu("000001", 10, 10, "VUOTO", 20, 1);
    QuotaSu("000001", 11, 20, "VUOTO", 20, 1);
    // This share has the same item but another document, so it must not become the current one
    // after the deletions.
    QuotaSu("000002", 11, 30, "VUOTO", 20, 1);
    // Starting from 100 makes each amount given back visible: 100 + 20 = 120 after the second
    // share goes, then 120 + 10 = 130 after the first.
    Esegui("UPDATE Giustificativi SET ImportoRimanenteEuro = 100");
    auto f = Apri();
    f->cmdSuccessivo_Click();
    c.messaggi.Rispondi(Risposta::No);
    f->Cmd_Cancella_Click();
    EXPECT_EQ(NumeroQuote(), 3);
    c.messaggi.Rispondi(Risposta::Si);
    f->Cmd_Cancella_Click();
    supporto::ExpectMessaggio(c.messaggi, QStringLiteral("Confermi cancellazione ?"),
                              QStringLiteral("Cancella Quota Parte"), Icona::Nessuna,
                              platform::Pulsanti::SiNo);
    // The deleted share was the last of the list, so the window goes back to the one before it.
    EXPECT_EQ(f->txtCodGiustificativo->text(), QString::number(prima));
    EXPECT_DOUBLE_EQ(Rimanente(), 120);
    EXPECT_EQ(f->txt_QuotaRimanenteEuro->text(), QStringLiteral("120,00"));
    c.messaggi.Rispondi(Risposta::Si);
    f->Cmd_Cancella_Click();
    // Shown when the list becomes empty, even though document 000002 still has a share on the same
    // item.
    supporto::ExpectMessaggio(
        c.messaggi,
        QStringLiteral("Tutte le quote parti per il giustificativo, la voce e la sottovoce "
                       "di spesa selezionati sono state cancellate."),
        QStringLiteral("Elimina Quota Parte"), Icona::Informazione);
    EXPECT_TRUE(f->txtCodGiustificativo->text().isEmpty());
    EXPECT_EQ(f->lblNumRec->text(), QStringLiteral("0 di 0"));
    EXPECT_DOUBLE_EQ(Rimanente(), 130);
}

TEST_F(FinestraRipartizione, ScritturaFallitaNonCambiaNulla)
{
    // The trigger stops inserts only, so the window opens and reads as usual and fails at the
    // save.
    Esegui("CREATE TRIGGER NoQuote BEFORE INSERT ON QuoteParte BEGIN SELECT RAISE(ABORT, 'rifiutata'); END");
    auto f = Apri();
    f->Cmd_Inserzione_Click();
    f->txt_importoEuro->setText(QStringLiteral("100"));
    f->Cmd_Salva_Click();
    // The service throws when a write fails, and the window has to turn that into a single
    // message. The insertion then stays open with nothing written, so it can be saved again or
    // cancelled.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, QStringLiteral("Quote Parte"));
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Critico);
    EXPECT_TRUE(InModifica(*f, true));
    EXPECT_DOUBLE_EQ(Rimanente(), 250);
    EXPECT_EQ(NumeroQuote(), 0);
}

TEST_F(FinestraRipartizione, SceltaDelGiustificativo)
{
    QuotaSu("000002", 10, 5, "VUOTO", 20, 1);
    Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, NumFattura, "
           "Data, Descrizione, ImportoTotaleEuro, ImportoRimanenteEuro) VALUES ('Z', 9001, '000003', 4, "
           "'NC-9', '2018-12-03', 'NOTA DI CREDITO', 1234.5, 0)");
    auto f = Apri();
    // A credit note shows its own number and date, with no question.
    scelta = [](platform::Contesto& ctx) {
        ctx.GiustSceltoProgr = QStringLiteral("000003");
        ctx.GiustSceltoCodTipo = QStringLiteral("4");
        ctx.GiustSceltoTipo = QStringLiteral("NOTA DI CREDITO");
        ctx.GiustSceltoNumFattura = QStringLiteral("NC-9");
        ctx.GiustSceltoData = QStringLiteral("03/12/2018");
        ctx.GiustSceltoDescrizione = QStringLiteral("NOTA DI CREDITO");
        // The fields arrive as display text, already formatted: the date with the day first, and
        // 1.234,50 for the amount stored as 1234.5.
        ctx.GiustSceltoImporto = QStringLiteral("1.234,50");
    };
    f->cmdSelGiustif_Click();
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_EQ(f->lblNumFatturaVal->text(), QStringLiteral("NC-9"));
    EXPECT_EQ(f->lblData->text(), QStringLiteral("03/12/2018"));
    EXPECT_TRUE(f->lblData->isVisible());
    EXPECT_EQ(f->lblImportoEuro->text(), QStringLiteral("1.234,50"));
    // The picker gave no receipt date, so the label changes from "Quietanzato in data" to this
    // text and the date beside it is hidden.
    EXPECT_EQ(f->lblFLAGQuietanza->text(), QStringLiteral("Non quietanzato"));
    EXPECT_FALSE(f->lblDataQ->isVisible());

    // The shown document deleted in the picker: the one its list moved to is shown with its shares.
    Esegui("DELETE FROM Giustificativi WHERE ProgrGiustificativo = '000003'");
    // Only a key comes back this time, so the month and the shares of 000002 cannot come from the
    // picker's other fields.
    scelta = [](platform::Contesto& ctx) { ctx.ChiaveCancellata = QStringLiteral("000002"); };
    f->cmdSelGiustif_Click();
    EXPECT_EQ(f->lblProgrGiustificativo->text(), QStringLiteral("000002"));
    EXPECT_EQ(f->lblMeseRif->text(), QStringLiteral("11/2018"));
    EXPECT_TRUE(f->lblMeseRif->isVisible());
    EXPECT_FALSE(f->lblData->isVisible());
    EXPECT_EQ(Elenco(*f), QStringList{"10 5"});
    // Deleted with no neighbour: nothing is shown.
    Esegui("DELETE FROM Giustificativi WHERE ProgrGiustificativo = '000002'");
    // The picker now names no neighbour, and the document on show is no longer stored, so the
    // window has to empty itself.
    scelta = nullptr;
    f->cmdSelGiustif_Click();
    EXPECT_TRUE(f->lblProgrGiustificativo->text().isEmpty());
    EXPECT_TRUE(f->lblDescr->text().isEmpty());
    EXPECT_TRUE(f->Quote().empty());
    // With no document shown, the insertion is refused with its own message, different from the
    // one for an amount already used up.
    f->Cmd_Inserzione_Click();
    supporto::ExpectMessaggio(
        c.messaggi,
        QStringLiteral("Prima di poter inserire una quota parte è necessario selezionare un "
                       "giustificativo di spesa."),
        QStringLiteral("Verifica Dati"), Icona::Critico);
}

TEST_F(FinestraRipartizione, BloccoR1AllApertura)
{
    // Set before Apri, because the window looks at the flag while opening and gives the message
    // then.
    c->RendicontoTrasmesso = true;
    auto f = Apri();
    supporto::ExpectMessaggio(c.messaggi,
                              QStringLiteral("Per la pratica selezionata è già stato stampato il mod. R/1.\n"
                                             "Non è possibile modificare i dati delle quote parte."),
                              platform::Messaggi::TitoloApplicazione, Icona::Nessuna);
    // Only the buttons that write are switched off. Choosing a document and opening the summary
    // change no share, so they stay on.
    for (QPushButton* p : {f->Cmd_Inserzione, f->Cmd_Modifica, f->Cmd_Salva, f->Cmd_Cancella}) {
        EXPECT_FALSE(p->isEnabled()) << p->objectName().toStdString();
    }
    EXPECT_TRUE(f->cmdSelGiustif->isEnabled());
    EXPECT_TRUE(f->cmdRiepilogo->isEnabled());
}

TEST_F(FinestraRipartizione, AnnullaRipristinaVoceEQuota)
{
    const long chiave = QuotaSu("000001", 10, 20, "VUOTO", 20, 1);
    auto f = Apri();
    f->Cmd_Inserzione_Click();
    f->CmbVocediSpesa->setCurrentIndex(1);
    f->CmbVocediSpesa_Click();
    EXPECT_EQ(f->CodiceMacroVoce, QStringLiteral("2"));
    // During an insertion a change of item does not reload the list: it still holds the share of
    // item 20/1, the one Annulla goes back to.
    EXPECT_EQ(Elenco(*f), QStringList{"10 20"});
    // The amount box takes the amount keys: digits, the comma and the thousands point.
    QTest::keyClicks(f->txt_importoEuro, QStringLiteral("1.5x"));
    // The x is refused as it is typed, and the rest stays. The point passes at this stage because
    // it may yet mark thousands, as in 1.234,50; its place is judged when the box is left.
    EXPECT_EQ(f->txt_importoEuro->text(), QStringLiteral("1.5"));
    supporto::ExpectMessaggio(c.messaggi, QStringLiteral("Carattere non numerico"),
                              QStringLiteral("Campo Numerico"), Icona::Informazione);
    // A point that is no thousands point is refused on leaving, as any other malformed amount.
    QFocusEvent uscita(QEvent::FocusOut);
    for (const char* testo : {"1.5", "1,2,3"}) {
        c.messaggi.Azzera();
        f->txt_importoEuro->setText(QString::fromLatin1(testo));
        QApplication::sendEvent(f->txt_importoEuro, &uscita);
        supporto::ExpectMessaggio(c.messaggi, QStringLiteral("Formato dell'importo non valido"),
                                  QStringLiteral("Importo in Euro"), Icona::Critico);
    }
    c.messaggi.Rispondi(Risposta::Si);
    f->cmd_Annulla_Click();
    // Annulla brings back item, share and activity together. TIPO C is the text for activity 10,
    // in place of the SECONDO PROGETTO the picker had written.
    EXPECT_EQ(f->CmbVocediSpesa->currentText(), QStringLiteral("A1 - DIREZIONE"));
    EXPECT_EQ(f->CodiceMacroVoce, QStringLiteral("20"));
    EXPECT_EQ(f->txtCodGiustificativo->text(), QString::number(chiave));
    EXPECT_EQ(f->txt_importoEuro->text(), QStringLiteral("20,00"));
    EXPECT_EQ(f->lblQualiCap->text(), QStringLiteral("TIPO C"));
    EXPECT_TRUE(Navigazione(*f));
    EXPECT_EQ(NumeroQuote(), 1);

    // Salva before any edit writes nothing: browsing with a share, the missing amount without one.
    auto g = Apri();
    // Going through Salva also switches off the button itself, which was on since the window
    // opened.
    g->Cmd_Salva_Click();
    EXPECT_TRUE(Navigazione(*g));
    Esegui("DELETE FROM QuoteParte");
    // A new window is needed, since g was opened while the share still existed.
    auto h = Apri();
    h->Cmd_Salva_Click();
    supporto::ExpectMessaggio(c.messaggi, QStringLiteral("Attenzione manca l'importo della quota parte ."),
                              QStringLiteral("Verifica dati"), Icona::Critico);
    EXPECT_EQ(NumeroQuote(), 0);
}

// The program's own picker finds the shown document from the window's labels and hands its choice back.
TEST_F(FinestraRipartizione, ScegliereConIlSelettoreDelProgramma)
{
    Documento("000003", 90, 90, "SECONDA FATTURA");
    QuotaSu("000003", 11, 15, "VUOTO", 20, 1);
    apritori.Cerca = nullptr;
    auto f = Apri();
    supporto::QuandoAperta<documents::ElencoGiustificativi>([](documents::ElencoGiustificativi& cerca) {
        const auto& righe = cerca.Righe();
        // Checked before the cast, since a negative row turned into size_t would become a huge
        // index.
        ASSERT_GE(cerca.RigaCorrente(), 0);
        EXPECT_EQ(righe.at(static_cast<std::size_t>(cerca.RigaCorrente())).ProgrGiustificativo,
                  QStringLiteral("000001"));
        // The row is found by its document number, so the test does not depend on the order of the
        // picker's list.
        for (std::size_t i = 0; i < righe.size(); ++i) {
            if (righe[i].ProgrGiustificativo == QLatin1String("000003")) {
                cerca.ImpostaRiga(static_cast<int>(i));
            }
        }
        supporto::Clicca(cerca, "CmdSele2");
    });
    f->cmdSelGiustif_Click();
    EXPECT_EQ(c->DialogoChiuso, QStringLiteral("CERCA"));
    EXPECT_EQ(f->lblProgrGiustificativo->text(), QStringLiteral("000003"));
    EXPECT_EQ(f->lblDescr->text(), QStringLiteral("SECONDA FATTURA"));
    EXPECT_EQ(f->lblImportoEuro->text(), QStringLiteral("90,00"));
    EXPECT_EQ(Elenco(*f), QStringList{"11 15"});
    // Opened again, it stands on the document shown; cancelled, it leaves it shown.
    supporto::QuandoAperta<documents::ElencoGiustificativi>([](documents::ElencoGiustificativi& cerca) {
        ASSERT_GE(cerca.RigaCorrente(), 0);
        EXPECT_EQ(cerca.Righe().at(static_cast<std::size_t>(cerca.RigaCorrente())).ProgrGiustificativo,
                  QStringLiteral("000003"));
        // CmdEsci2 closes the picker without a choice. Unlike the case of a deleted document,
        // 000003 is still stored, so its labels and shares stay.
        supporto::Clicca(cerca, "CmdEsci2");
    });
    f->cmdSelGiustif_Click();
    EXPECT_EQ(f->lblProgrGiustificativo->text(), QStringLiteral("000003"));
    EXPECT_EQ(Elenco(*f), QStringList{"11 15"});
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}
