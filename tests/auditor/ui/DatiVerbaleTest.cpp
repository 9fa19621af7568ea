/*
 * Drives the window of the record's data as a user would: asking the server for the number, typing
 * date, notes and outcome, saving, closing, and reading the totals. Handlers are called directly,
 * message boxes take answers queued beforehand, and the results are read from the controls, the
 * recorded requests and the database. The number goes no further than its box until the save
 * succeeds. Last come the read-only state and the layout of this window and of the auditor's
 * request at two font sizes.
 */
#include <optional>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "../PraticaVerbale.h"
#include "auditor/ui/DatiVerbale.h"
#include "auditor/ui/RichiestaRevisore.h"
#include "server/ui/PannelloAttesa.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"
#include "support/GuastiDiProva.h"

namespace {

using platform::Risposta;
using strumenti::Comportamento;

// Helpers shared by the tests below. The constructor's parameters let a derived fixture open the
// same window on another file number.
class DatiVerbaleTest : public prova::PraticaVerbale
{
protected:
    explicit DatiVerbaleTest(const QStringList& argomenti = {}, const QString& numPratica = "DEMO-55-2018-001")
        : PraticaVerbale(argomenti, numPratica)
    {
    }
    // The window is shown without a modal loop, so the test keeps control. It has no parent, and
    // the caller owns it through the pointer.
    std::unique_ptr<auditor::DatiVerbale> Finestra()
    {
        auto finestra = std::make_unique<auditor::DatiVerbale>(ctx(), nullptr, &s.pagina);
        finestra->show();
        return finestra;
    }
    // Asks the number: the connection prompt accepted.
    void ChiediNumero(auditor::DatiVerbale& finestra)
    {
        // Queued first, because the click shows the prompt and waits for its answer before
        // returning.
        messaggi().Rispondi(Risposta::Ok);
        finestra.cmdNumVerbale_Click();
    }
    // Delivers the loss of focus straight to the box, so its handler runs even if the window never
    // became active. The event carries the default reason, not that of a Tab or of a window
    // change.
    static void Lascia(QLineEdit* casella)
    {
        QFocusEvent uscita(QEvent::FocusOut);
        QCoreApplication::sendEvent(casella, &uscita);
    }
    // Fills the boxes without moving the focus, so the padding on leaving a box does not take
    // place. Parts the test leaves empty are passed as empty text.
    void Compila(auditor::DatiVerbale& finestra, const char* giorno, const char* mese, const char* anno,
                 const char* note, const char* esito)
    {
        finestra.txtDataVerbaleGG->setText(QString::fromLatin1(giorno));
        finestra.txtDataVerbaleMM->setText(QString::fromLatin1(mese));
        finestra.txtDataVerbaleAA->setText(QString::fromLatin1(anno));
        finestra.txtNote->setText(QString::fromLatin1(note));
        finestra.CmbEsito->setCurrentText(QString::fromLatin1(esito));
    }
    // The stored columns in the order number, date, notes, outcome, as one string per row.
    QStringList Record() { return Righe("SELECT NumVerbale, DataVerbale, NoteVerbale, Esito FROM Rendiconti"); }
};

TEST_F(DatiVerbaleTest, RisposteDellaRichiestaDelNumero)
{
    const QString successo = "Numero verbale scaricato correttamente.";
    const QString anomalia = "ANOMALIA: numero verbale acquisito non valido!";
    // A reply that came through but holds no valid number gives two messages, while an error text
    // or an HTML page gives one. The box is filled by the first case alone.
    const struct
    {
        const char* risposta;
        const char* numero;
        std::vector<QString> titoli; // of the messages after the connection prompt
    } casi[] = {
        {"#1234#", "1234", {"Numero verbale"}},
        {"#1234#\r\nEOF", "", {"Numero verbale", "Richiesta Numero Verbale"}},
        {"#A12#", "", {"Numero verbale", "Richiesta Numero Verbale"}},
        {"Errore: pratica non trovata", "", {"Errore restituito dal Server"}},
        {"error", "", {"Errore restituito dal Server"}},
        {"<html><body>Manutenzione</body></html>", "", {"ERRORE"}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.risposta);
        // Clears the earlier messages so that index 0 is again this round's connection prompt.
        messaggi().Azzera();
        s.servizi.Verbale.ImpostaRisposta("numverbale", caso.risposta);
        auto finestra = Finestra();
        ChiediNumero(*finestra);
        EXPECT_EQ(finestra->txtNumVerbale->text(), QString::fromLatin1(caso.numero));
        std::vector<QString> titoli;
        // Starts at 1 to skip the connection prompt.
        for (std::size_t i = 1; i < messaggi().Mostrati().size(); ++i) {
            titoli.push_back(messaggi().Mostrati()[i].titolo);
        }
        EXPECT_EQ(titoli, caso.titoli);
        // Checked for every reply: after a failure as well the button works again and the waiting
        // panel is gone, so the user can retry.
        EXPECT_TRUE(finestra->cmdNumVerbale->isEnabled());
        EXPECT_FALSE(finestra->Panel_Attesa->isVisible());
    }
    // Left by the last case: an HTML answer is saved in the program folder.
    EXPECT_TRUE(QFile::exists(ctx().PercorsoInCartellaProgramma("ErrServer.html")));
    // Nothing reaches the database before "Salva".
    EXPECT_EQ(Record(), QStringList{"<NULL>|<NULL>|<NULL>|<NULL>"});
}

// Whatever fault the number service has, the window says it once after the connection prompt,
// never "scaricato correttamente", and keeps the box empty for another try.
TEST_F(DatiVerbaleTest, OgniGuastoDelServizioDelNumeroUnSoloMessaggio)
{
    using strumenti::Guasto;
    // Here an empty reply is reported as an error from the server; the other faults have the same
    // titles as in the print.
    const supporto::AttesiPerGuasto attesi = {
        {Guasto::Rifiuto, {"Errore restituito dal Server", strumenti::GuastiProva::TestoRifiuto}},
        {Guasto::PaginaHtml, {"ERRORE", "(servizio: vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_NumVerbale.jsp)"}},
        {Guasto::Interruzione, {"Errore di trasmissione", "Connessione con il server interrotta"}},
        {Guasto::Silenzio, {"Errore di trasmissione", "Tempo di attesa scaduto (1 secondi)"}},
        {Guasto::Vuota, {"Errore restituito dal Server", "Il server non ha restituito alcun dato."}},
        {Guasto::Enorme,
         {"Errore di trasmissione", "supera la dimensione massima prevista per questo servizio"}},
    };
    // One window serves all the faults: since the box stays empty after each of them, the next
    // request is still allowed.
    auto finestra = Finestra();
    // The final 1 is the connection prompt that comes before the fault's message.
    supporto::ProvaOgniGuasto(
        s.servizi, strumenti::VerbaleRevisoreProva::PercorsoNumero, ctx(), messaggi(), db(),
        s.c->cartella.Percorso(), attesi,
        [&] {
            ChiediNumero(*finestra);
            EXPECT_TRUE(finestra->txtNumVerbale->text().isEmpty());
            EXPECT_TRUE(finestra->cmdNumVerbale->isEnabled());
            EXPECT_FALSE(finestra->Panel_Attesa->isVisible());
        },
        1);
    // None of the faulty requests counts as received by the number service itself.
    EXPECT_TRUE(s.servizi.Verbale.Corpi("numverbale").empty());
}

TEST_F(DatiVerbaleTest, ErroreDiTrasferimentoEIdentitaMancante)
{
    s.servizi.Verbale.Imposta("numverbale", Comportamento::Lento);
    auto finestra = Finestra();
    {
        // Shortens the wait for the slow service; the block limits it to this request.
        const supporto::AttesaServiziImpostata attesa(ctx(), supporto::AttesaBreve);
        ChiediNumero(*finestra);
    }
    // Message 0 is the connection prompt, so the error is at 1.
    EXPECT_EQ(messaggi().Mostrati().at(1).titolo, "Errore di trasmissione");
    EXPECT_TRUE(finestra->txtNumVerbale->text().isEmpty());

    messaggi().Azzera();
    // The identity is needed before the number can be asked. With the access refused, the request
    // for the number never leaves.
    s.servizi.ImpostaComportamento("accesso", Comportamento::Rifiutato);
    ChiediNumero(*finestra);
    EXPECT_EQ(messaggi().Ultimo().testo, "Autenticazione non riuscita");
    EXPECT_EQ(messaggi().Ultimo().titolo, "Dati pratica");
    // Still the one request of the slow attempt above.
    EXPECT_EQ(s.servizi.Verbale.Corpi("numverbale").size(), 1U);
}

TEST_F(DatiVerbaleTest, UnFileDiLavoroRimastoNonConta)
{
    // A file left over in the program folder with a plausible number, 9999. Using it in place of
    // the server's reply would assign a wrong number.
    QFile rimasto(ctx().PercorsoInCartellaProgramma("tmpFiles.txt"));
    ASSERT_TRUE(rimasto.open(QIODevice::WriteOnly));
    rimasto.write("#9999#\r\n");
    rimasto.close();
    auto finestra = Finestra();
    ChiediNumero(*finestra);
    EXPECT_EQ(finestra->txtNumVerbale->text(), "1234");
    ASSERT_TRUE(rimasto.open(QIODevice::ReadOnly));
    // The file is also left as it was, neither overwritten nor deleted.
    EXPECT_EQ(rimasto.readAll(), "#9999#\r\n");
    // A number is asked only while the box is empty.
    finestra->cmdNumVerbale_Click();
    EXPECT_EQ(messaggi().Ultimo().testo, "Il numero di verbale è già stato scaricato.");
    // The second click ends at the message, without a new request.
    EXPECT_EQ(s.servizi.Verbale.Corpi("numverbale").size(), 1U);
}

TEST_F(DatiVerbaleTest, TotaliPerChiaveDelBando)
{
    // Activity 10 has 1000 under item 17 and 2000 under item 20; the 50 belongs to activity 11 and
    // enters neither total below.
    Esegui("INSERT INTO QuoteParteMV (IdAttivita, Cod_MacroVoce, ImportoRiconosciutoMV) VALUES (10, 17, 1000), "
           "(10, 20, 2000), (11, 20, 50)");
    // The instalments add up to 2200 + 200 + 300 = 2700 and are inserted out of order on purpose.
    Esegui("INSERT INTO PraticaRata (NumPratica, TipoRata, ProgrRata, DataStampaMandato, ImportoRata, IdConvenzione) "
           "VALUES (?, 'S', 1, '2019-02-01', 2200, 1), (?, 'A', 2, '2018-12-01', 200, 1), "
           "(?, 'A', 1, '2018-11-15', 300, 1)",
           {pratica, pratica, pratica});
    {
        // Call 55-2018, window 2: the public part of the recognised total.
        auto finestra = Finestra();
        // Item 20 alone: the 1000 of item 17 is left out of the public part.
        EXPECT_EQ(finestra->txtTotRiconosciuto->text(), "2.000,00");
        EXPECT_EQ(finestra->lblAdeguamentoPERC->text(), "(Importo pubblico riconosciuto)");
        EXPECT_FALSE(finestra->lblAdeguamentoPERC->isHidden());
        // 2000 - 2700 = -700: the balance may be negative and is shown with its sign.
        EXPECT_EQ(finestra->TxtRataSaldo->text(), "-700,00");
        // Stops on a wrong row count, because item() returns null for a cell that does not exist.
        ASSERT_EQ(finestra->FlexGrRateErogate->rowCount(), 3);
        // Sorted by type and then number: A1, A2, S1, whatever the order of insertion.
        EXPECT_EQ(finestra->FlexGrRateErogate->item(0, 1)->text(), "A1");
        EXPECT_EQ(finestra->FlexGrRateErogate->item(0, 2)->text(), "15/11/2018");
        EXPECT_EQ(finestra->FlexGrRateErogate->item(0, 3)->text(), "300,00");
        EXPECT_EQ(finestra->FlexGrRateErogate->item(2, 1)->text(), "S1");
        EXPECT_EQ(finestra->FlexGrRateErogate->item(2, 3)->text(), "2.200,00");
        // Both tabs are checked, as the controls of the hidden one are not on view.
        for (int scheda : {0, 1}) {
            finestra->SSTab1->setCurrentIndex(scheda);
            supporto::VerificaImpaginazione(*finestra, QStringLiteral("scheda %1").arg(scheda));
        }
    }
    // A call outside the table: the whole total.
    ctx().CodDiret = QStringLiteral("56");
    auto finestra = Finestra();
    EXPECT_EQ(finestra->txtTotRiconosciuto->text(), "3.000,00");
    EXPECT_TRUE(finestra->lblAdeguamentoPERC->isHidden());
    // 3000 - 2700 = 300, with the same instalments as before.
    EXPECT_EQ(finestra->TxtRataSaldo->text(), "300,00");
    EXPECT_TRUE(messaggi().Mostrati().empty());
}

TEST_F(DatiVerbaleTest, QuoteSenzaValoriAzzerateSoloConIlSi)
{
    // Three shares of activity 10 and one of activity 11, all without a recognised amount or a
    // count of documents.
    Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, Cod_VoceCosto, "
           "QuotaParteEuro) VALUES ('Z', 9001, '000001', 10, 20, 1, 10), ('Z', 9001, '000002', 10, 20, 1, 10), "
           "('Z', 9001, '000003', 10, 20, 1, 10), ('Z', 9001, '000004', 11, 20, 1, 10)");
    const char* valori = "SELECT IdAttivita, ImportoRiconosciuto, NumDocVidimati FROM QuoteParte ORDER BY "
                         "ProgrGiustificativo";
    // The rows as they stand before the question, to prove that a No changes nothing.
    const QStringList prima = Righe(valori);
    auto finestra = Finestra();
    messaggi().Rispondi(Risposta::No);
    finestra->cmdNumVerbale_Click();
    // The count is 3, not 4: the share of activity 11 is not part of this file's question.
    EXPECT_EQ(messaggi().Ultimo().testo,
              "Sono state rilevate numero 3 Quote Parte per le quali non è stato specificato il valore dell'importo "
              "riconosciuto.\r\nSe si decide di proseguire l'importo riconosciuto di queste quote parte verrà "
              "considerato pari a 0. Proseguire?");
    EXPECT_EQ(Righe(valori), prima);

    // Yes to both, then the connection prompt cancelled: the zeros stay.
    messaggi().Rispondi(Risposta::Si);
    messaggi().Rispondi(Risposta::Si);
    messaggi().Rispondi(Risposta::Annulla);
    finestra->cmdNumVerbale_Click();
    // Message 0 is the question answered No; 1 and 2 are the two questions of this second attempt.
    EXPECT_TRUE(messaggi().Mostrati().at(2).testo.contains("il numero di documenti vidimati."));
    // The share of activity 11 keeps its nulls.
    EXPECT_EQ(Righe(valori), QStringList({"10|0|0", "10|0|0", "10|0|0", "11|<NULL>|<NULL>"}));
    EXPECT_TRUE(s.servizi.Verbale.Corpi("numverbale").empty());
}

// The day and the month keep what was typed while the window loses the keyboard and gets it back;
// leaving them by Tab pads them.
TEST_F(DatiVerbaleTest, DataFermaQuandoLaFinestraPerdeLaTastiera)
{
    auto finestra = Finestra();
    finestra->activateWindow();
    // Real keyboard focus needs an active window; without it the key presses and focus changes
    // below would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(finestra.get()));
    for (QLineEdit* casella : {finestra->txtDataVerbaleGG, finestra->txtDataVerbaleMM}) {
        SCOPED_TRACE(casella->objectName().toStdString());
        casella->clear();
        // Starts each box empty and focused, so that the single 7 is all it holds.
        casella->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(casella, "7");
        supporto::TastieraAltroveEIndietro(*casella);
        // Losing the keyboard to another window is not leaving the box: padding now would change
        // the text under the user's hands.
        EXPECT_EQ(casella->text(), "7");
        QTest::keyClick(casella, Qt::Key_Tab);
        EXPECT_EQ(casella->text(), "07");
    }
}

TEST_F(DatiVerbaleTest, ControlliESalvataggio)
{
    auto finestra = Finestra();
    finestra->txtDataVerbaleGG->setText("7");
    Lascia(finestra->txtDataVerbaleGG);
    EXPECT_EQ(finestra->txtDataVerbaleGG->text(), "07");
    // The year is not padded, unlike day and month: a 2 stays a 2 and is left for the check on
    // saving to refuse.
    finestra->txtDataVerbaleAA->setText("2");
    Lascia(finestra->txtDataVerbaleAA);
    EXPECT_EQ(finestra->txtDataVerbaleAA->text(), "2");

    // Each row corrects what the row before was refused for, so the messages come in the order of
    // the checks: date, notes, outcome.
    const struct
    {
        const char* giorno;
        const char* note;
        const char* esito;
        const char* messaggio;
    } rifiuti[] = {
        {"31", "", "", "Data verbale non valida o mancante"},
        {"29", "", "", "Inserire le note"},
        {"29", "saldo 1.000,00", "", "Indicare l'esito"},
    };
    for (const auto& rifiuto : rifiuti) {
        Compila(*finestra, rifiuto.giorno, "02", "2024", rifiuto.note, rifiuto.esito);
        // Moves to the other tab first, so that the return to tab 0 seen below is the work of the
        // refused save.
        finestra->SSTab1->setCurrentIndex(1);
        finestra->CmdConfer_Click();
        EXPECT_EQ(messaggi().Ultimo().testo, QString::fromLatin1(rifiuto.messaggio));
        EXPECT_EQ(messaggi().Ultimo().titolo, "Verifica dati");
        EXPECT_EQ(finestra->SSTab1->currentIndex(), 0);
        // A refused save keeps the window open with what was typed.
        EXPECT_TRUE(finestra->isVisible());
    }
    Compila(*finestra, "29", "02", "2024", "saldo 1.000,00", "P");
    // A missing number does not stop the save: it gives a notice, the window closes and the column
    // stays null.
    finestra->CmdConfer_Click();
    EXPECT_EQ(messaggi().Ultimo().testo, "Numero verbale non ancora richiesto. Sarà necessario per effettuare la "
                                         "stampa e la trasmissione del mod. R/1 certificato.");
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_EQ(Record(), QStringList{"<NULL>|2024-02-29|saldo 1.000,00|P"});

    // Opened again it shows the stored record, and closing it asks nothing.
    auto riaperta = Finestra();
    EXPECT_EQ(riaperta->txtDataVerbaleGG->text() + riaperta->txtDataVerbaleMM->text() +
                  riaperta->txtDataVerbaleAA->text(),
              "29022024");
    EXPECT_EQ(riaperta->CmbEsito->currentText(), "P");
    messaggi().Azzera();
    // Stored and shown data are equal, so there is nothing to ask about.
    riaperta->close();
    EXPECT_TRUE(messaggi().Mostrati().empty());
    EXPECT_FALSE(riaperta->isVisible());
}

TEST_F(DatiVerbaleTest, ChiudereDopoUnNuovoNumeroChiedeDiSalvare)
{
    {
        auto finestra = Finestra();
        ChiediNumero(*finestra);
        // A No discards the number just downloaded and closes the window.
        messaggi().Rispondi(Risposta::No);
        finestra->close();
        EXPECT_EQ(messaggi().Ultimo().testo, "Salvare le modifiche apportate ai dati?");
        EXPECT_EQ(messaggi().Ultimo().titolo, "Dati Verbale di Svincolo Saldo");
        EXPECT_FALSE(finestra->isVisible());
        EXPECT_EQ(Record(), QStringList{"<NULL>|<NULL>|<NULL>|<NULL>"});
    }
    // The discarded number was not stored, so the box is empty again and a new request is
    // possible.
    auto finestra = Finestra();
    ChiediNumero(*finestra);
    // Yes with a bad date: the save is refused and the window stays.
    messaggi().Rispondi(Risposta::Si);
    // The Cancel button asks the same question as closing the window, and its Yes goes through the
    // normal save with all its checks.
    finestra->CmdAnnul_Click();
    EXPECT_EQ(messaggi().Ultimo().testo, "Data verbale non valida o mancante");
    EXPECT_TRUE(finestra->isVisible());
    Compila(*finestra, "05", "03", "2024", "saldo", "N");
    messaggi().Rispondi(Risposta::Si);
    // A third way out, the one Qt uses for the Esc key; it asks and saves like the others.
    finestra->reject();
    EXPECT_FALSE(finestra->isVisible());
    // The number reaches the database together with the rest, in this one save.
    EXPECT_EQ(Record(), QStringList{"1234|2024-03-05|saldo|N"});
}

TEST_F(DatiVerbaleTest, PraticaTrasmessaSolaLettura)
{
    // Set before the window is opened, so that it starts in its read-only form.
    ctx().RendicontoTrasmesso = true;
    auto finestra = Finestra();
    EXPECT_TRUE(finestra->LblMsg->isVisible());
    EXPECT_FALSE(finestra->FrNumVerbale->isEnabled());
    EXPECT_FALSE(finestra->FrAltriDati->isEnabled());
    EXPECT_FALSE(finestra->CmdConfer->isEnabled());
    // The way out must stay usable when everything else is locked.
    EXPECT_TRUE(finestra->CmdAnnul->isEnabled());
    supporto::VerificaImpaginazione(*finestra, QStringLiteral("trasmessa"));
}

// A file number with a slash, spaces and an ampersand, characters that mean something else in a
// request's body.
class DatiVerbaleBarraTest : public DatiVerbaleTest
{
protected:
    DatiVerbaleBarraTest() : DatiVerbaleTest({}, QStringLiteral("P/7 & C")) {}
};

TEST_F(DatiVerbaleBarraTest, IlNumeroDellaPraticaViaggiaCodificato)
{
    auto finestra = Finestra();
    ChiediNumero(*finestra);
    // The ampersand must travel as %26: left plain, it would end the parameter and cut the file
    // number short. The slash becomes %2F and each space %20.
    EXPECT_EQ(s.servizi.Verbale.Corpi("numverbale"),
              std::vector<std::string>{
                  "gruppo=Z&codice=9001&anno=2018&pratica=P%2F7%20%26%20C&zelmo_id=1234567890123456789"});
    EXPECT_EQ(finestra->txtNumVerbale->text(), "1234");
}

} // namespace

namespace {

// Both windows in every state their buttons reveal, at the normal and at the larger font.
TEST_F(DatiVerbaleTest, ImpaginazioneDelleFinestre)
{
    // A wide amount, 123.456,78 when formatted, to put the grid's columns to the test.
    Esegui("INSERT INTO PraticaRata (NumPratica, TipoRata, ProgrRata, DataStampaMandato, ImportoRata, IdConvenzione) "
           "VALUES (?, 'A', 1, '2018-11-15', 123456.78, 1)",
           {pratica});
    for (const bool ingranditi : {false, true}) {
        SCOPED_TRACE(ingranditi ? "150%" : "100%");
        // Holds the larger font for one whole round: filled in the second round alone, and
        // destroyed at its end.
        std::optional<supporto::CaratteriIngranditi> grandi;
        if (ingranditi) {
            grandi.emplace();
        }
        // The previous round left the flag on; without this the second round would open a
        // read-only window here.
        ctx().RendicontoTrasmesso = false;
        {
            auto finestra = Finestra();
            for (int scheda : {0, 1}) {
                finestra->SSTab1->setCurrentIndex(scheda);
                supporto::VerificaImpaginazione(*finestra, QStringLiteral("scheda %1").arg(scheda));
            }
            finestra->SSTab1->setCurrentIndex(0);
            // The waiting panel is shown by hand, so its layout can be checked without a request
            // in progress.
            finestra->Panel_Attesa->show();
            finestra->Panel_Attesa->MostraInformazione(QStringLiteral("... Downloading in corso ... "));
            supporto::VerificaImpaginazione(*finestra, QStringLiteral("richiesta in corso"));
        }
        ctx().RendicontoTrasmesso = true;
        {
            auto finestra = Finestra();
            supporto::VerificaImpaginazione(*finestra, QStringLiteral("trasmessa"));
        }
        // Call 22 of 2019 is one for which the reminder with the certified mail address is not
        // empty, so the window has that text to lay out.
        ctx().CodDiret = QStringLiteral("22");
        ctx().AnnGest = QStringLiteral("2019");
        auditor::RichiestaRevisore richiesta(ctx(), nullptr, &s.pagina);
        richiesta.LblInf2->setText(QStringLiteral("Disconnessione dal Server ... "));
        supporto::VerificaImpaginazione(richiesta, QStringLiteral("richiesta con promemoria"));
        // Puts the call back to 55-2018, so that the next round opens its windows on the same data
        // as the first.
        ctx().CodDiret = QStringLiteral("55");
        ctx().AnnGest = QStringLiteral("2018");
    }
}

} // namespace
