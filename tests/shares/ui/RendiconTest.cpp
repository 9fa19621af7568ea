#include "shares/ui/Rendicon.h"

#include <optional>

#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QUrl>
#include <QFocusEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "../ProgettoQuote.h"
#include "support/AiutoDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

using namespace shares;
using platform::Risposta;

namespace {

// Combines the project data of the base class with the openers handed to the window. A test
// changes the picker's answer through scelta and reads the number of picker calls in aperture.
class FinestraQuote : public prova::ProgettoQuote
{
protected:
    FinestraQuote()
    {
        // Replaces the picker dialog, so an insertion runs without user input. It captures this
        // and returns scelta as it stands at the moment of the call, so a test can still change
        // the choice after the window is open.
        apritori.Cerca = [this](platform::Contesto& ctx,
                                QWidget*) -> std::optional<documents::GiustificativoScelto> {
            ++aperture;
            // EXPECT is needed here rather than ASSERT: a fatal assertion returns without a value,
            // which does not compile in a function that must return one. These checks prove that
            // the window fills in the context before it calls the picker.
            EXPECT_EQ(ctx.ChiamanteCerca, QStringLiteral("RENDICON"));
            EXPECT_EQ(ctx.Cod_MacroVoce, QStringLiteral("2"));
            return scelta;
        };
        // The default choice is a paid invoice with 250,00 left to assign. The values are
        // positional, so their order must follow the members of GiustificativoScelto.
        scelta = documents::GiustificativoScelto{QStringLiteral("000001"),
                                                 QStringLiteral("FATTURA"),
                                                 QStringLiteral("1"),
                                                 QStringLiteral("F-1"),
                                                 QStringLiteral("20/11/2018"),
                                                 QString(),
                                                 QStringLiteral("FATTURA DI PROVA"),
                                                 QString(),
                                                 QStringLiteral("DITTA DI PROVA"),
                                                 QStringLiteral("250,00"),
                                                 QStringLiteral("01/12/2018"),
                                                 QStringLiteral("250,00")};
    }

    // Opens the window on the current context and database, so both must be ready before the call.
    // The show() matters: isVisible() is false for the children of a window not yet shown. Tests
    // hold the result in a local variable, so the window goes before the fixture it was built on.
    std::unique_ptr<Rendicon> Apri()
    {
        auto finestra = std::make_unique<Rendicon>(*c, apritori);
        finestra->show();
        return finestra;
    }
    // Key of the share on display, as text; tests compare it with QString::number of the key that
    // QuotaEsistente returned.
    static QString Chiave(const Rendicon& f) { return f.txtCodGiustificativo->text(); }
    // True when no button in the list is disabled, hence also for an empty list. A failure does
    // not tell which button caused it.
    static bool Attivi(std::initializer_list<QPushButton*> pulsanti)
    {
        for (QPushButton* p : pulsanti) {
            if (!p->isEnabled()) {
                return false;
            }
        }
        return true;
    }
    // Not the negation of Attivi: with one button enabled and one disabled both functions return
    // false. To prove that a whole group is off, use this one rather than EXPECT_FALSE on Attivi.
    static bool Spenti(std::initializer_list<QPushButton*> pulsanti)
    {
        for (QPushButton* p : pulsanti) {
            if (p->isEnabled()) {
                return false;
            }
        }
        return true;
    }

    ApritoriRendicon apritori;
    std::optional<documents::GiustificativoScelto> scelta;
    int aperture = 0;
};

} // namespace

// Every state the commands reveal: a locked and a free share, an insert of each kind of document
// (pay statement, invoice not yet paid, another type), a modification, an empty cost item, the wait.
TEST_F(FinestraQuote, ImpaginazioneInNavigazioneEInInserimento)
{
    // The share with a transmitted period is locked and comes first in the list; the second has no
    // period and stays free. The steps below rely on that order.
    QuotaEsistente("000001", 100, "20242");
    QuotaEsistente("000001", 20);
    for (const bool grandi : {false, true}) {
        std::optional<support::CaratteriIngranditi> caratteri;
        // The larger fonts must be in place before the window is built. Since the optional is
        // declared ahead of the window, the window is destroyed first and the fonts last until the
        // end of the pass.
        if (grandi) {
            caratteri.emplace();
        }
        auto f = Apri();
        ASSERT_TRUE(f->lblBloccaQP->isVisible());
        support::VerificaImpaginazione(*f, QStringLiteral("navigazione, quota bloccata"));
        // Moves to the free share, because a locked one does not allow the modification that
        // follows.
        f->cmdSuccessivo_Click();
        support::VerificaImpaginazione(*f, QStringLiteral("navigazione"));
        f->Cmd_Modifica_Click();
        support::VerificaImpaginazione(*f, QStringLiteral("modifica"));
        // The cancel asks for confirmation, so the answer has to be ready before the click. Yes
        // brings the window back to navigation, from where the insertions can start.
        c.messaggi.Rispondi(Risposta::Si);
        f->cmd_Annulla_Click();
        struct Tipo
        {
            const char* codice;
            const char* quietanza;
            const char* modo;
        };
        // Each case needs only the fields that change the layout. The empty payment date makes the
        // invoice one not yet paid.
        for (const Tipo& tipo : {Tipo{"2", "01/12/2018", "inserimento cedolino"},
                                 Tipo{"1", "", "inserimento fattura non quietanzata"},
                                 Tipo{"5", "01/12/2018", "inserimento altro tipo"}}) {
            // Changing scelta here is enough, because the picker reads it during
            // Cmd_Inserzione_Click.
            scelta->CodTipoGiustif = QString::fromLatin1(tipo.codice);
            scelta->MeseRiferimento = QStringLiteral("11/2018");
            scelta->DataQuietanza = QString::fromLatin1(tipo.quietanza);
            f->Cmd_Inserzione_Click();
            // Without this check a refused insertion would go unnoticed, and the navigation layout
            // would be verified again under the wrong name.
            ASSERT_EQ(f->ModalitaOperazione, QStringLiteral("Inserzione")) << tipo.modo;
            support::VerificaImpaginazione(*f, QString::fromLatin1(tipo.modo));
            c.messaggi.Rispondi(Risposta::Si);
            f->cmd_Annulla_Click();
        }
        // A pay statement shows its month, not number and date.
        scelta->CodTipoGiustif = QStringLiteral("2");
        f->Cmd_Inserzione_Click();
        EXPECT_TRUE(f->txtMeseRif->isVisible());
        EXPECT_FALSE(f->txtNumFattura->isVisible());
        EXPECT_FALSE(f->MaskData->isVisible());
        c.messaggi.Rispondi(Risposta::Si);
        f->cmd_Annulla_Click();
        scelta->CodTipoGiustif = QStringLiteral("1");
        scelta->DataQuietanza = QStringLiteral("01/12/2018");
        f->cmbSottoVocediSpesa->setCurrentIndex(1);
        // Qt emits activated() only for a user's choice, not for setCurrentIndex, so the test
        // calls the handler itself to load the shares of the new item.
        f->cmbSottoVocediSpesa_Click();
        ASSERT_EQ(f->lblNumRec->text(), QStringLiteral("0 di 0"));
        support::VerificaImpaginazione(*f, QStringLiteral("voce senza quote"));
        // The wait panel is shown by hand, which checks its layout without having to catch the
        // window in the middle of a long operation.
        f->Panel_Attesa->show();
        support::VerificaImpaginazione(*f, QStringLiteral("attesa"));
    }
}

TEST_F(FinestraQuote, CaricamentoEIntestazione)
{
    // Set before the window opens, since the heading is filled in during loading.
    c->NumDetermina = QStringLiteral("DET-7");
    auto f = Apri();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Rilevazione Spese - Quote Parte"));
    EXPECT_EQ(f->lblDirettiva->text(), QStringLiteral("55"));
    EXPECT_EQ(f->lblNumDetermina->text(), QStringLiteral("DET-7"));
    // The leading space belongs to the expected text; the comparison is exact.
    EXPECT_EQ(f->lblProgetto->text(), QStringLiteral(" TIPO C"));
    EXPECT_EQ(f->CmbVocediSpesa->count(), 2);
    EXPECT_EQ(f->CmbVocediSpesa->currentText(), QStringLiteral("2 - REALIZZAZIONE"));
    EXPECT_EQ(f->cmbSottoVocediSpesa->currentText(), QStringLiteral("1 - TUTORAGGIO"));
    EXPECT_FALSE(f->cmbCorsi->isVisible());
    EXPECT_EQ(f->ModalitaOperazione, QStringLiteral("Navigazione"));
    // With no shares in the database the counter reads zero of zero, and the status label stays
    // hidden.
    EXPECT_EQ(f->lblNumRec->text(), QStringLiteral("0 di 0"));
    EXPECT_FALSE(f->lblStato->isVisible());
    EXPECT_FALSE(f->Cmd_Salva->isEnabled());
    EXPECT_FALSE(c->PrimaAttivazioneQP);
    EXPECT_EQ(c->IdAttivita, 10);
    EXPECT_EQ(c->Cod_MacroVoce, QStringLiteral("2"));
    EXPECT_EQ(f->Cmd_Inserzione->text(), QStringLiteral("      Nuova    Quota Parte"));
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

// Follows one insertion from the picker to the saved row: first an amount above the 250,00
// available, which is refused, then a valid one. The window stays in insertion mode between the
// two, so the picker is opened only once.
TEST_F(FinestraQuote, InserimentoDaDocumentoScelto)
{
    auto f = Apri();
    f->Cmd_Inserzione_Click();
    EXPECT_EQ(aperture, 1);
    EXPECT_EQ(f->ModalitaOperazione, QStringLiteral("Inserzione"));
    EXPECT_TRUE(Attivi({f->Cmd_Salva, f->cmd_Annulla}));
    EXPECT_TRUE(Spenti({f->Cmd_Inserzione, f->Cmd_Modifica, f->Cmd_Cancella, f->CmdEsci, f->cmdRiepilogo}));
    EXPECT_FALSE(f->CmbVocediSpesa->isEnabled());
    EXPECT_EQ(f->txt_QuotaRimanenteEuro->text(), QStringLiteral("250,00"));
    EXPECT_FALSE(f->VerificaGiustificativoForfetario());
    EXPECT_EQ(f->lblStato->text(), QStringLiteral("Giustificativo quietanzato in data"));
    // Call 55-2018 admits personnel costs and co-financing; voce 2/1 is not delegable.
    EXPECT_FALSE(f->chkDelega->isEnabled());
    EXPECT_TRUE(f->chkCostiPersonale->isEnabled());
    EXPECT_TRUE(f->chkCofinanziamento->isEnabled());
    // Key presses on a read-only box have no effect, so the typing below would fail for a
    // misleading reason without this check.
    ASSERT_FALSE(f->txt_importoEuro->isReadOnly());

    // A refused save keeps the mode and the amount typed.
    QTest::keyClicks(f->txt_importoEuro, QStringLiteral("300"));
    // 300 is more than the 250,00 still available on the document, so the save stops with a
    // message.
    f->Cmd_Salva_Click();
    supporto::ExpectMessaggio(
        c.messaggi,
        QStringLiteral("Non è possibile specificare un importo superiore a quello indicato "
                       "alla voce Quota Rimanente."),
        QStringLiteral("Verifica Dati"), platform::Icona::Critico);
    EXPECT_EQ(f->ModalitaOperazione, QStringLiteral("Inserzione"));
    EXPECT_EQ(f->txt_importoEuro->text(), QStringLiteral("300"));

    // The keypad's decimal key gives the decimal comma.
    f->txt_importoEuro->clear();
    QTest::keyClicks(f->txt_importoEuro, QStringLiteral("100"));
    QTest::keyClick(f->txt_importoEuro, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(f->txt_importoEuro, QStringLiteral("5"));
    EXPECT_EQ(f->txt_importoEuro->text(), QStringLiteral("100,5"));
    f->chkCostiPersonale->setChecked(true);
    f->Cmd_Salva_Click();
    EXPECT_EQ(f->ModalitaOperazione, QStringLiteral("Navigazione"));
    EXPECT_FALSE(f->InserimentoInCorso);
    // The saved share is taken off what the document has left: 250 - 100,5 = 149,5.
    EXPECT_DOUBLE_EQ(Rimanente(), 149.5);
    // The row holds the number with a decimal point, whatever the window shows. The ticked
    // personnel box is stored as S and the disabled delegation box as N.
    EXPECT_EQ(Righe(QStringLiteral("SELECT QuotaParteEuro, CostoPersonale, Delegata FROM QuoteParte")),
              QStringList{QStringLiteral("100.5|S|N")});
    EXPECT_EQ(f->lblNumRec->text(), QStringLiteral("1 di 1"));
    // The saved amount is shown again with two decimals: 100,5 as typed becomes 100,50.
    EXPECT_EQ(f->txt_importoEuro->text(), QStringLiteral("100,50"));
    EXPECT_EQ(f->txt_QuotaRimanenteEuro->text(), QStringLiteral("149,50"));
    EXPECT_TRUE(f->txt_importoEuro->isReadOnly());
    EXPECT_TRUE(Attivi({f->Cmd_Inserzione, f->Cmd_Modifica, f->Cmd_Cancella, f->CmdEsci, f->cmdRiepilogo}));
    EXPECT_TRUE(Spenti({f->Cmd_Salva, f->cmd_Annulla}));
    EXPECT_TRUE(f->CmbVocediSpesa->isEnabled());
}

TEST_F(FinestraQuote, SelettoreAnnullatoTornaAllaQuotaPrecedenteSenzaDomanda)
{
    QuotaEsistente("000001", 100);
    // The second share carries a transmitted period and is therefore locked, which explains why
    // modification and deletion are expected to be off after the return.
    const long seconda = QuotaEsistente("000001", 20, "20231");
    auto f = Apri();
    // Starting from the last share makes the test meaningful: a window that simply went back to
    // the first one would show 1 di 2 and the other key.
    f->cmdUltimo_Click();
    ASSERT_EQ(Chiave(*f), QString::number(seconda));
    // From here on the picker returns no choice. No answer is prepared for a question, because
    // none may be asked.
    scelta.reset();
    f->Cmd_Inserzione_Click();
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_EQ(Chiave(*f), QString::number(seconda));
    EXPECT_EQ(f->lblNumRec->text(), QStringLiteral("2 di 2"));
    EXPECT_FALSE(f->InserimentoInCorso);
    EXPECT_TRUE(Spenti({f->Cmd_Salva, f->cmd_Annulla, f->Cmd_Modifica, f->Cmd_Cancella}));
    EXPECT_TRUE(Attivi({f->Cmd_Inserzione, f->CmdEsci}));
    EXPECT_TRUE(f->lblBloccaQP->isVisible());
    EXPECT_TRUE(c->EsitoDialogo.isEmpty());

    // On an empty cost item: back to the empty state.
    f->cmbSottoVocediSpesa->setCurrentIndex(1);
    f->cmbSottoVocediSpesa_Click();
    ASSERT_EQ(f->lblNumRec->text(), QStringLiteral("0 di 0"));
    f->Cmd_Inserzione_Click();
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_FALSE(f->lblStato->isVisible());
    EXPECT_FALSE(f->maskDataQuietanza->isVisible());
    EXPECT_TRUE(f->MaskData->text().isEmpty());
    // The second cost item must still be selected: giving up an insertion does not move the user
    // back to the first one.
    EXPECT_EQ(f->cmbSottoVocediSpesa->currentText(), QStringLiteral("3 - MATERIALI"));
}

// Gives both answers to the same question. No leaves the typed 55 in the box and the modification
// open; Yes discards it and shows the stored 100,00 again.
TEST_F(FinestraQuote, AnnullaConDomandaDuranteUnaModifica)
{
    QuotaEsistente("000001", 100);
    auto f = Apri();
    f->Cmd_Modifica_Click();
    EXPECT_EQ(f->ModalitaOperazione, QStringLiteral("Modifica"));
    EXPECT_TRUE(Spenti({f->cmdPrimo, f->cmdUltimo, f->CmdEsci}));
    f->txt_importoEuro->setText(QStringLiteral("55"));
    c.messaggi.Rispondi(Risposta::No);
    f->cmd_Annulla_Click();
    EXPECT_EQ(f->txt_importoEuro->text(), QStringLiteral("55"));
    c.messaggi.Rispondi(Risposta::Si);
    f->cmd_Annulla_Click();
    supporto::ExpectMessaggio(c.messaggi, QStringLiteral("Confermi l'annullamento dell'operazione?"),
                              QStringLiteral("Quote Parte"), platform::Icona::Nessuna,
                              platform::Pulsanti::SiNo);
    EXPECT_EQ(f->txt_importoEuro->text(), QStringLiteral("100,00"));
    EXPECT_TRUE(Attivi({f->cmdPrimo, f->cmdUltimo, f->CmdEsci, f->Cmd_Modifica}));
    // A cancelled modification neither takes anything from the document nor gives anything back,
    // so what it has left is still 250.
    EXPECT_DOUBLE_EQ(Rimanente(), 250);
}

TEST_F(FinestraQuote, QuotaMostrataDopoLaCancellazione)
{
    struct Caso
    {
        int cancellata; // position in the list of three
        int mostrata;   // key index shown afterwards
        const char* contatore;
    };
    // After a deletion the window shows the share before the deleted one, or the new first one if
    // the first was deleted. Deleting position 2 shows key 1, now second of two; deleting position
    // 1 shows key 0; deleting position 0 shows key 1, which has become the first.
    const Caso casi[] = {{0, 1, "1 di 2"}, {1, 0, "1 di 2"}, {2, 1, "2 di 2"}};
    // One open share per document: three documents on the same cost item.
    Documento("000002", 20, 0, "SECONDA FATTURA");
    Documento("000003", 30, 0, "TERZA FATTURA");
    for (const Caso& caso : casi) {
        // Each case starts again from three shares, and the keys are collected anew because the
        // rows are inserted anew.
        Esegui("DELETE FROM QuoteParte");
        // The elements of a braced list are evaluated from left to right, so chiavi follows the
        // order in which the shares are inserted.
        const long chiavi[] = {QuotaEsistente("000001", 10), QuotaEsistente("000002", 20),
                               QuotaEsistente("000003", 30)};
        Esegui("UPDATE Giustificativi SET ImportoRimanenteEuro = 0");
        auto f = Apri();
        // The window opens on the first share, so as many steps forward as the index reach the one
        // to delete.
        for (int i = 0; i < caso.cancellata; ++i) {
            f->cmdSuccessivo_Click();
        }
        c.messaggi.Rispondi(Risposta::Si);
        f->Cmd_Cancella_Click();
        EXPECT_EQ(Chiave(*f), QString::number(chiavi[caso.mostrata])) << caso.cancellata;
        EXPECT_EQ(f->lblNumRec->text(), QString::fromLatin1(caso.contatore)) << caso.cancellata;
    }
    // The only share.
    Esegui("DELETE FROM QuoteParte");
    // Stored as delegated on purpose: once it is deleted, the delegation box must be cleared and
    // not keep the value of the vanished share.
    QuotaEsistente("000001", 100, "VUOTO", 2, 1, QVariant(), "S");
    // Starting from nothing left makes the refund visible: deleting the share of 100 brings the
    // remainder from 0 to 100, as checked below.
    Esegui("UPDATE Giustificativi SET ImportoRimanenteEuro = 0");
    auto f = Apri();
    c.messaggi.Rispondi(Risposta::Si);
    f->Cmd_Cancella_Click();
    supporto::ExpectMessaggio(
        c.messaggi,
        QStringLiteral(
            "Tutte le quote parti per il progetto e la voce di costo selezionati sono state cancellate."),
        QStringLiteral("Elimina Quota Parte"), platform::Icona::Informazione);
    EXPECT_EQ(f->lblNumRec->text(), QStringLiteral("0 di 0"));
    EXPECT_FALSE(f->chkDelega->isChecked());
    EXPECT_FALSE(f->maskDataQuietanza->isVisible());
    EXPECT_DOUBLE_EQ(Rimanente(), 100);

    // No to the question changes nothing.
    QuotaEsistente("000001", 40);
    // The new share was inserted behind the open window's back; calling the cost item handler
    // reloads the list so that it appears.
    f->cmbSottoVocediSpesa_Click();
    c.messaggi.Rispondi(Risposta::No);
    f->Cmd_Cancella_Click();
    EXPECT_EQ(NumeroQuote(), 1);
    EXPECT_EQ(f->lblNumRec->text(), QStringLiteral("1 di 1"));
}

// Amounts must have a point for thousands and a comma for decimals whatever locale the machine
// uses. The figures exceed a thousand so that both separators show: 2500 - 1234,5 = 1265,5.
TEST_F(FinestraQuote, GliImportiSonoItalianiSuOgniMacchina)
{
    // The project's own document is removed so that the same code can be used again with larger
    // amounts.
    db().Esegui(QStringLiteral("DELETE FROM Giustificativi"));
    Documento("000001", 2500, 1265.5, "FATTURA GRANDE");
    QuotaEsistente("000001", 1234.5);
    for (const QLocale& macchina : supporto::LocaleTemporaneo::Macchine()) {
        SCOPED_TRACE(macchina.name().toStdString());
        // The locale is changed before the window is built and stays in force until after it is
        // destroyed, so both loading and formatting run under it.
        supporto::LocaleTemporaneo guardia(macchina);
        auto f = Apri();
        EXPECT_EQ(f->txt_importoEuro->text(), QStringLiteral("1.234,50"));
        EXPECT_EQ(f->txt_ImportoTotale->text(), QStringLiteral("2.500,00"));
        EXPECT_EQ(f->txt_QuotaRimanenteEuro->text(), QStringLiteral("1.265,50"));
    }
}

TEST_F(FinestraQuote, NavigazioneSenzaAndareOltreGliEstremi)
{
    // The three shares belong to one document, which can have a single open share; the first two
    // therefore carry different transmitted periods.
    QuotaEsistente("000001", 10, "20231");
    QuotaEsistente("000001", 20, "20232");
    QuotaEsistente("000001", 30);
    auto f = Apri();
    EXPECT_EQ(f->lblNumRec->text(), QStringLiteral("1 di 3"));
    // Going back from the first share leaves it on display instead of wrapping round; the step
    // forward from the last one is checked in the same way below.
    f->cmdPrecedente_Click();
    EXPECT_EQ(f->lblNumRec->text(), QStringLiteral("1 di 3"));
    f->cmdSuccessivo_Click();
    EXPECT_EQ(f->lblNumRec->text(), QStringLiteral("2 di 3"));
    f->cmdUltimo_Click();
    EXPECT_EQ(f->lblNumRec->text(), QStringLiteral("3 di 3"));
    f->cmdSuccessivo_Click();
    EXPECT_EQ(f->lblNumRec->text(), QStringLiteral("3 di 3"));
    EXPECT_EQ(f->txt_importoEuro->text(), QStringLiteral("30,00"));
    f->cmdPrimo_Click();
    EXPECT_EQ(f->lblNumRec->text(), QStringLiteral("1 di 3"));
}

// Compares two kinds of lock. The first depends on the share and ends on moving to a free one; the
// second comes from the context and holds for the whole window, whichever share is shown.
TEST_F(FinestraQuote, StatoDeiComandiConQuotaBloccataEConBloccoR1)
{
    QuotaEsistente("000001", 10, "20242");
    QuotaEsistente("000001", 20);
    {
        auto f = Apri();
        EXPECT_TRUE(f->lblBloccaQP->isVisible());
        // The stored period has the year first, so 20242 is shown as 2/2024.
        EXPECT_EQ(f->txtPeriodoTrasmessoVideo->text(), QStringLiteral("2/2024"));
        // Salva waits for an insert or a modification, with shares to show as without.
        EXPECT_TRUE(Spenti({f->Cmd_Modifica, f->Cmd_Cancella, f->Cmd_Salva, f->cmd_Annulla}));
        EXPECT_TRUE(Attivi({f->Cmd_Inserzione, f->CmdEsci, f->cmdRiepilogo}));
        f->cmdSuccessivo_Click();
        EXPECT_FALSE(f->lblBloccaQP->isVisible());
        EXPECT_TRUE(Attivi({f->Cmd_Modifica, f->Cmd_Cancella, f->Cmd_Inserzione}));
        EXPECT_FALSE(f->Cmd_Salva->isEnabled());
        f->Cmd_Modifica_Click();
        EXPECT_TRUE(Attivi({f->Cmd_Salva, f->cmd_Annulla}));
    }
    // The flag is set only after the first window has closed and before the second opens, because
    // it is read while loading.
    c->RendicontoTrasmesso = true;
    auto f = Apri();
    supporto::ExpectMessaggio(c.messaggi,
                              QStringLiteral("Per la pratica selezionata è già stato stampato il mod. R/1.\n"
                                             "Non è possibile modificare i dati delle quote parte."),
                              QStringLiteral("TORVEXIN"), platform::Icona::Nessuna);
    EXPECT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_TRUE(Spenti({f->Cmd_Inserzione, f->Cmd_Modifica, f->Cmd_Cancella, f->Cmd_Salva, f->cmd_Annulla}));
    f->cmdSuccessivo_Click();
    EXPECT_EQ(f->lblNumRec->text(), QStringLiteral("2 di 2"));
    // This share has no lock of its own, yet its commands stay off: the context flag prevails over
    // the state of the single share.
    EXPECT_FALSE(f->lblBloccaQP->isVisible());
    EXPECT_TRUE(Spenti({f->Cmd_Inserzione, f->Cmd_Modifica, f->Cmd_Cancella, f->Cmd_Salva}));
    EXPECT_TRUE(Attivi({f->CmdEsci, f->cmdRiepilogo, f->cmdSuccessivo}));
}

TEST_F(FinestraQuote, FlagDopoIlCaricamentoEDopoUnoSpostamento)
{
    // A delegated share on a voce the call does not make delegable.
    QuotaEsistente("000001", 10, "VUOTO", 2, 1, QVariant(), "S");
    auto f = Apri();
    EXPECT_FALSE(f->chkDelega->isChecked());
    // With one share in the list this loads the same record again. The box now shows the stored S,
    // and stays disabled because the item cannot be delegated.
    f->cmdPrimo_Click();
    EXPECT_TRUE(f->chkDelega->isChecked());
    EXPECT_FALSE(f->chkDelega->isEnabled());
}

TEST_F(FinestraQuote, ModificaRifiutataQuandoIlRevisoreHaRegistratoLaMacroVoce)
{
    QuotaEsistente("000001", 10);
    // The row matches the activity and macro item on display, and its presence is what blocks
    // changes. The window still opens normally; the refusal comes at the click.
    Esegui("INSERT INTO QuoteParteMV (IdAttivita, Cod_MacroVoce, ImportoRiconosciutoMV) VALUES (10, 2, 5)");
    auto f = Apri();
    f->Cmd_Modifica_Click();
    supporto::ExpectMessaggio(
        c.messaggi,
        QStringLiteral("Il Revisore Contabile ha già specificato l'importo riconosciuto su "
                       "questa Macro Voce, non è possibile procedere."),
        QStringLiteral("TORVEXIN"), platform::Icona::Critico);
    EXPECT_EQ(f->ModalitaOperazione, QStringLiteral("Navigazione"));
    f->Cmd_Cancella_Click();
    // One message for the modification and one more for the deletion; the share is still in the
    // table.
    EXPECT_EQ(c.messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(NumeroQuote(), 1);
}

TEST_F(FinestraQuote, RiepilogoCostiDopoIlMessaggio)
{
    bool aperto = false;
    // The checks inside the opener run at the moment the summary would appear, which proves that
    // the message comes first and that the context is already filled in.
    apritori.RiepilogoCosti = [&](platform::Contesto& ctx, QWidget*) {
        aperto = true;
        EXPECT_EQ(ctx.AreaLavoro, QStringLiteral("GIUSTIFICATIVI"));
        EXPECT_EQ(ctx.IdAttivitaRiepilogo, 10);
        supporto::ExpectMessaggio(
            c.messaggi, QStringLiteral("Vengono visualizzate tutte le quote parte presenti negli archivi."),
            QStringLiteral("Criteri di estrazione dei dati"), platform::Icona::Informazione);
    };
    auto f = Apri();
    f->cmdRiepilogo_Click();
    // Without this the test would pass even if the opener were never called, since its checks
    // would not run.
    EXPECT_TRUE(aperto);
}

TEST_F(FinestraQuote, ImportoIncollatoNonNumericoRifiutatoAllUscita)
{
    auto f = Apri();
    f->Cmd_Inserzione_Click();
    // Sending the event directly triggers the check on leaving the box without depending on which
    // window really has the focus. sendEvent is synchronous and does not delete the event, so the
    // same object serves twice.
    QFocusEvent uscita(QEvent::FocusOut);
    // setText bypasses the filter on typed characters, as a way to put arbitrary text in the box.
    // A valid amount is only completed, from 12,5 to 12,50.
    f->txt_importoEuro->setText(QStringLiteral("12,5"));
    QApplication::sendEvent(f->txt_importoEuro, &uscita);
    EXPECT_EQ(f->txt_importoEuro->text(), QStringLiteral("12,50"));
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    f->txt_importoEuro->setText(QStringLiteral("abc"));
    QApplication::sendEvent(f->txt_importoEuro, &uscita);
    supporto::ExpectMessaggio(c.messaggi, QStringLiteral("Formato dell'importo non valido"),
                              QStringLiteral("Importo in Euro"), platform::Icona::Critico);
}

// The tax-code box shows its sixteen characters whole, at the opening size and with larger fonts.
TEST_F(FinestraQuote, CodiceFiscaleInteroInVista)
{
    for (const bool grandi : {false, true}) {
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        auto f = Apri();
        QLineEdit* casella = f->txtRiferimento_CodFisc;
        ASSERT_TRUE(casella->isVisible());
        // Sixteen letters W are the widest case for a proportional font; the eleven digits cover
        // the shorter code.
        for (const char* codice : {"RSSMRA80A01H501U", "WWWWWWWWWWWWWWWW", "01234567890"}) {
            SCOPED_TRACE(std::string(codice) + (grandi ? " grandi" : ""));
            casella->setText(QString::fromLatin1(codice));
            // With the cursor at the end, the line scrolls only when the text does not fit: its first
            // character must still stand at the left edge.
            casella->setCursorPosition(static_cast<int>(casella->text().size()));
            // QLineEdit updates its horizontal scrolling when it paints, so the grab forces a
            // paint before the position is read.
            casella->grab();
            EXPECT_EQ(casella->cursorPositionAt(QPoint(casella->rect().left() + 1, casella->height() / 2)), 0);
            casella->setCursorPosition(0);
            casella->grab();
            // With the cursor back at the start, the point at the right edge must lie beyond the
            // last character; a smaller position would mean that the text is cut off.
            EXPECT_EQ(casella->cursorPositionAt(QPoint(casella->rect().right() - 1, casella->height() / 2)),
                      casella->text().size());
        }
    }
}

// Walking through shares of documents of every type, the type box shows each type whole ("ALTRO
// DOCUMENTO" the widest), at the opening size and with larger fonts.
TEST_F(FinestraQuote, TipoDelGiustificativoInteroInVista)
{
    // Together with the project's own invoice these give one document for each of the four types
    // expected at the end.
    Documento("000002", 100, 100, "CEDOLINO DI PROVA", 2);
    Documento("000003", 100, 100, "ALTRO DOCUMENTO DI PROVA", 3);
    Documento("000004", 100, 100, "NOTA DI CREDITO DI PROVA", 4);
    for (const char* documento : {"000001", "000002", "000003", "000004"}) {
        QuotaEsistente(documento, 10);
    }
    for (const bool grandi : {false, true}) {
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        auto f = Apri();
        QLineEdit* casella = f->txt_TipoGiustif;
        QStringList mostrati;
        f->cmdPrimo_Click();
        for (int quota = 0; quota < 4; ++quota) {
            SCOPED_TRACE(casella->text().toStdString() + (grandi ? " grandi" : ""));
            mostrati << casella->text();
            casella->setCursorPosition(0);
            casella->grab();
            EXPECT_EQ(casella->cursorPositionAt(QPoint(casella->rect().right() - 1, casella->height() / 2)),
                      casella->text().size());
            // On the fourth share this click has no effect, since navigation stops at the last
            // one.
            f->cmdSuccessivo_Click();
        }
        // Sorting makes the check independent of the order in which the shares are listed: what
        // matters is that each type was met once.
        mostrati.sort();
        EXPECT_EQ(mostrati, QStringList({"ALTRO DOCUMENTO", "CEDOLINO", "FATTURA", "NOTA DI CREDITO"}));
    }
}

TEST_F(FinestraQuote, UnImportoTroppoGrandeRifiutatoNominandoIlCampo)
{
    const QString troppo =
        QStringLiteral("Il numero indicato nel campo \"Imp. Quota Parte\" supera il massimo "
                       "ammesso (9.999.999.999.999,99).");
    auto f = Apri();
    f->Cmd_Inserzione_Click();
    // Typed: the fourteenth whole digit is refused, and the amount stops at the largest one.
    QTest::keyClicks(f->txt_importoEuro, QStringLiteral("12345678901234567890"));
    // Twenty digits are typed, but the box ends up at thirteen whole digits and two decimals, the
    // same maximum that the message quotes.
    EXPECT_EQ(f->txt_importoEuro->text(), QStringLiteral("9999999999999,99"));
    supporto::ExpectMessaggio(c.messaggi, troppo, QStringLiteral("Campo Numerico"),
                              platform::Icona::Informazione);
    // Pasted: refused whole.
    f->txt_importoEuro->clear();
    // The paste reads the system clipboard, so its content is replaced here; the box was emptied
    // first, so any text found afterwards could only come from the paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("12345678901234567890"));
    QTest::keyClick(f->txt_importoEuro, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->txt_importoEuro->text(), QString());
    // Put there by other means: named at the save and on leaving the box, never an overflow.
    f->txt_importoEuro->setText(QStringLiteral("12345678901234567890"));
    // Discards the messages from typing and pasting, so that the count below covers the save
    // alone.
    c.messaggi.Azzera();
    f->Cmd_Salva_Click();
    // Same text as while typing, but with a different title and a critical icon, because here the
    // operation is stopped.
    supporto::ExpectMessaggio(c.messaggi, troppo, QStringLiteral("Importo in Euro"),
                              platform::Icona::Critico);
    EXPECT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(f->ModalitaOperazione, QStringLiteral("Inserzione"));
    EXPECT_EQ(Righe(QStringLiteral("SELECT count(*) FROM QuoteParte")), QStringList{QStringLiteral("0")});
    QFocusEvent uscita(QEvent::FocusOut);
    QApplication::sendEvent(f->txt_importoEuro, &uscita);
    supporto::ExpectMessaggio(c.messaggi, troppo, QStringLiteral("Importo in Euro"),
                              platform::Icona::Critico);
}

TEST_F(FinestraQuote, ModificaDiUnDocumentoForfetarioSenzaLimite)
{
    // The description is what makes the window treat the document as flat-rate. Nothing is left on
    // it, so an accepted increase cannot be explained by an available remainder.
    Esegui("UPDATE Giustificativi SET Descrizione = 'GESTIONE FORFETARIA DEI COSTI INDIRETTI PER IL PROGETTO "
           "1', "
           "ImportoRimanenteEuro = 0");
    const long chiave = QuotaEsistente("000001", 100);
    auto f = Apri();
    EXPECT_TRUE(f->VerificaGiustificativoForfetario());
    f->Cmd_Modifica_Click();
    EXPECT_EQ(f->ImportoQuotaPrecedente, 100);
    f->txt_importoEuro->clear();
    // 300 is above the share's previous 100 even with the remaining 0 added, and the save still
    // goes through.
    QTest::keyClicks(f->txt_importoEuro, QStringLiteral("300"));
    f->Cmd_Salva_Click();
    EXPECT_EQ(f->ModalitaOperazione, QStringLiteral("Navigazione"));
    EXPECT_EQ(Chiave(*f), QString::number(chiave));
    // The remainder stays at 0: for a flat-rate document the extra 200 is not subtracted, which
    // would give a negative figure.
    EXPECT_DOUBLE_EQ(Rimanente(), 0);
    // The total shown is the sum of the document's shares.
    EXPECT_EQ(f->txt_ImportoTotale->text(), QStringLiteral("300,00"));
    EXPECT_EQ(f->txt_importoEuro->text(), QStringLiteral("300,00"));
    EXPECT_TRUE(Attivi({f->cmdPrimo, f->cmdUltimo, f->CmdEsci, f->Cmd_Modifica}));
    EXPECT_TRUE(Spenti({f->Cmd_Salva, f->cmd_Annulla}));
}

TEST_F(FinestraQuote, ComandiDiModificaSpentiQuandoNonSiPuoRegistrare)
{
    struct Caso
    {
        const char* nome;
        const char* preparazione;
        QString messaggio;
    };
    // Each preparation breaks one condition for recording shares, and the message must name that
    // very condition.
    const Caso casi[] = {
        {"riconosciuto", "INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (10, 60)",
         QStringLiteral("Per la pratica selezionata è già stata compilata\nla sezione del Riconosciuto.\n"
                        "Non è possibile modificare i dati delle quote parte.")},
        {"nessuna voce", "DELETE FROM VociCostoDirettivaSportello",
         QStringLiteral(
             "Il bando del progetto non ammette alcuna voce di costo per lo sportello dell'attività: "
             "non è possibile registrare quote parte.")},
        {"nessuna attività", "UPDATE Corsi SET NumPratica = 'ALTRA'",
         QStringLiteral("La pratica selezionata non ha attività formative: non è possibile registrare quote "
                        "parte.")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Messages from the previous case are removed, otherwise back() could return an old one
        // and hide a window that stayed silent.
        c.messaggi.Azzera();
        Esegui(caso.preparazione);
        {
            // The inner block closes the window before the data are put back.
            auto f = Apri();
            ASSERT_FALSE(c.messaggi.Mostrati().empty());
            EXPECT_EQ(c.messaggi.Mostrati().back().testo, caso.messaggio);
            EXPECT_TRUE(Spenti({f->Cmd_Inserzione, f->Cmd_Modifica, f->Cmd_Cancella, f->Cmd_Salva}));
            EXPECT_TRUE(Attivi({f->CmdEsci, f->cmdRiepilogo}));
        }
        // The three conditions are restored after each case without asking which one was broken.
        // The admitted items are deleted before being added again, so they are not duplicated in
        // the cases that had left them alone.
        Esegui("DELETE FROM SpeseIter");
        Esegui("UPDATE Corsi SET NumPratica = 'P1'");
        Esegui("DELETE FROM VociCostoDirettivaSportello");
        Ammetti(55, "2018", 2, {{2, 1}});
    }
}

// An activity whose downloaded data give no call window: one message naming the activity, no
// run-time error text, and nothing can be written.
TEST_F(FinestraQuote, SportelloMancanteNominaLAttivita)
{
    Esegui("UPDATE Corsi SET Sportello = NULL");
    auto f = Apri();
    // Fatal, because the count itself is the point: a second message, such as a database error,
    // must not accompany the explanation.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    supporto::ExpectMessaggio(
        c.messaggi,
        QStringLiteral("Nei dati del progetto l'attività 10 (TIPO C) non ha il numero di sportello del bando: "
                       "non è possibile proporre le voci di costo. Scaricare di nuovo il progetto con "
                       "\"Scarico Nuova Pratica/ Aggiornamento\" e, se il problema rimane, contattare il "
                       "servizio di assistenza K.M.V. riportando questo messaggio."),
        QStringLiteral("Quote Parte"), platform::Icona::Esclamazione);
    // Without a call window no cost item can be offered, so the box stays empty and the editing
    // commands stay off.
    EXPECT_EQ(f->CmbVocediSpesa->count(), 0);
    EXPECT_TRUE(Spenti({f->Cmd_Inserzione, f->Cmd_Modifica, f->Cmd_Cancella, f->Cmd_Salva}));
    EXPECT_TRUE(Attivi({f->CmdEsci, f->cmdRiepilogo}));
}

// F1 and the help button show the window's page in the program's own help window, as the program's
// start sets it up: no browser is asked for.
TEST_F(FinestraQuote, AiutoDalPulsanteEDaF1)
{
    supporto::PreparaAiuto(c);
    auto f = Apri();
    // The two lambdas have different types; wrapping them in std::function gives the list a single
    // element type, so the same checks run for the key and the button.
    for (const std::function<void()>& aiuto :
         {std::function<void()>([&f] { QTest::keyClick(f.get(), Qt::Key_F1); }),
          std::function<void()>([&f] { f->cmdAiuto_Click(); })}) {
        aiuto();
        // Must be fatal, since front() on an empty list is undefined.
        ASSERT_EQ(supporto::FinestreAiutoAperte().size(), 1);
        frame::FinestraAiuto* finestra = supporto::FinestreAiutoAperte().front();
        EXPECT_EQ(QFileInfo(finestra->txtGuida->source().toLocalFile()).fileName(),
                  QStringLiteral("KMV-doc-RilSpese.html"));
        EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Aiuto - Rilevazione Spese - Quote Parte"));
        // Closes the help window before the second pass; otherwise the one from F1 would still be
        // counted when the button is tried.
        delete finestra;
    }
    EXPECT_TRUE(c.apritoreUrl.Aperti().empty());
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

TEST_F(FinestraQuote, ApertaInModoModaleEChiusaDaEsci)
{
    QuotaEsistente("000001", 100);
    QString contatore;
    // Registered before the window opens, because ApriRendicon returns only once the window is
    // closed. The counter is copied out, as the window is no longer available after the call.
    supporto::QuandoAperta<Rendicon>([&contatore](Rendicon& f) {
        contatore = f.lblNumRec->text();
        // This click is what ends the modal call; without it the test would wait forever.
        supporto::Clicca(f, "CmdEsci");
    });
    ApriRendicon(*c, apritori, nullptr);
    // The string starts empty, so this also proves that the callback ran.
    EXPECT_EQ(contatore, QStringLiteral("1 di 1"));
}
