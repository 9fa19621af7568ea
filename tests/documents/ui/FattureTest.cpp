/*
 * Tests the document editor's fields, messages, focus and stored rows against a small data set
 * with one paid invoice. Most tests open the window without blocking and act on its fields
 * directly; the one on a new invoice goes through ApriFatture instead, with a handler registered
 * beforehand. The context `c` carries the mode, key and type into the editor and brings back the
 * outcome and saved key, while `c.messaggi` supplies prepared answers and records what was shown.
 * Tests of refusals compare the table before and after, so a message alone does not pass for a
 * rejected save.
 */
#include "documents/ui/Fatture.h"

#include <functional>
#include <memory>
#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "../../rules/ProgettoDiProva.h"
#include "documents/ui/ElencoConRicerca.h"
#include "documents/ui/SedeGiust.h"
#include "frame/ui/ControlliCampo.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"
#include "support/LocaleTemporaneo.h"

using namespace documents;

namespace {

// GoogleTest builds a new fixture for each test, so the constructor's rows and context values are
// the common starting point and changes to the fixture's members do not carry over.
class FinestraFatture : public prova::ProgettoDiProva
{
protected:
    FinestraFatture()
    {
        c->Valuta = QStringLiteral("EURO");
        c->DenominazioneOperatore = QStringLiteral("ENTE");
        // Sends the outcome to EsitoFatturePerCercaDaMain; a test that wants EsitoFatturePerCerca
        // sets CERCA before opening the editor.
        c->ChiamanteFatture = QStringLiteral("CERCADAMAIN");
        // Code 1 is an ordinary payment, code 5 the one that demands free text, and code 4 lets a
        // test move away from 5 and see that text cleared.
        Esegui("INSERT INTO ModPag (CodPag, DesPagVideo, DesPagStampa) VALUES (1, 'BONIFICO', 'BONIFICO'), "
               "(4, 'CONTANTI', 'CONTANTI'), (5, 'ALTRO', 'ALTRO')");
        // New documents take their seat from this row, so VIA UNO, 123 and ROSSI come back in the
        // check of a newly saved invoice.
        Esegui(
            "INSERT INTO Rendiconti_Frontespizio_Sez3 (GrupOpe, Operatore, AnnGest, NumPratica, "
            "CodComAmmRend, CAPAmmRend, IndirAmmRend, PrefAmmRend, TelAmmRend, PrefFaxAmmRend, FaxAmmRend, "
            "RiferAmmRend, EmailAmmRend) VALUES ('Z', 9001, '2018', 'P1', 'ZZ0001', '00100', 'VIA UNO', "
            "'06', '123', '06', '456', 'ROSSI', 'A@B.EXAMPLE')");
        // A stored invoice of 1.000,00, paid.
        Esegui(
            "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, NumFattura, "
            "Data, Riferimento, Riferimento_CodFisc, DataQuietanza, ImponibileTotEuro, IVATotEuro, "
            "AltriOneriEuro, ImportoTotaleEuro, ImportoRimanenteEuro, CodPag, AltroPag, GrupOpePartner, "
            "OperatorePartner, Descrizione) VALUES ('Z', 9001, '000001', 1, 'DUP', '2024-03-10', "
            "'FORNITORE SRL', '01234567890', '2024-03-15', 1000, 0, 0, 1000, 1000, '1', '', 'Z', 9001, "
            "'FORNITURA')");
    }

    // Opens the editor as the document lists do and brings it to the front.
    std::unique_ptr<Fatture> Apri(bool nuovo, const QString& progr = {}, const QString& tipo = {})
    {
        // The three context values are set before the window is built, because the constructor
        // receives just the context and has to find the mode and document there.
        c->NuovoGiustificativo = nuovo;
        c->ChiaveGiustificativo = progr;
        c->TipoGiustificativoScelto = tipo;
        auto finestra = std::make_unique<Fatture>(*c);
        finestra->show();
        // Focus checks and key events need an active window, so the helper waits for activation
        // before handing it over. The caller owns the window and can destroy it early with
        // reset().
        QApplication::setActiveWindow(finestra.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(finestra.get()));
        return finestra;
    }

    static void Scegli(QComboBox* lista, const char* codice)
    {
        // Compares extracted codes, not whole captions, so a change in an entry's description does
        // not matter. With no match the selection stays put and the failure is recorded without
        // ending the test.
        for (int i = 0; i < lista->count(); ++i) {
            if (CodicePagamento(lista->itemText(i)) == QLatin1String(codice)) {
                lista->setCurrentIndex(i);
                return;
            }
        }
        ADD_FAILURE() << "voce " << codice;
    }

    // A new invoice that passes every check.
    static void Compila(Fatture& f)
    {
        // The type comes first, since changing it can disable and empty fields already filled.
        // VAT, other charges, description and receipt date stay blank, so these values are enough
        // for a valid invoice with a total of 100.
        Scegli(f.cmb_Fattura, "1");
        f.txtNumFattura->setText("F-7");
        f.MaskData->setText("11/03/2024");
        f.txt_Fornitore->setText("FORNITORE SRL");
        f.txtRiferimento_CodFisc->setText("01234567890");
        f.txtImponibileTotEuro->setText("100,00");
        Scegli(f.CmbCodPag, "1");
    }

    // Takes the whole table as one string per row, with NULL written as <NULL> and rows in key
    // order. Index 0 is therefore the fixture's invoice and index 1 the first document added; two
    // equal snapshots mean the listed columns did not change.
    QStringList Registro()
    {
        return Righe(QStringLiteral(
            "SELECT ProgrGiustificativo, TipoGiustif, NumFattura, Data, MeseRiferimento, Riferimento, "
            "Riferimento_CodFisc, DataQuietanza, ImponibileTotEuro, IVATotEuro, AltriOneriEuro, "
            "ImportoTotaleEuro, ImportoRimanenteEuro, CodPag, AltroPag, Accredito_ProgrGiustificativo, "
            "Descrizione FROM Giustificativi ORDER BY ProgrGiustificativo"));
    }

    // The editor's amounts and dates are typed in Italian form. Being a member, this setting
    // covers the fixture's whole life, and a test may nest another one inside it.
    supporto::LocaleTemporaneo locale{supporto::LocaleTemporaneo::Italia()};
};

// Looks at the field's background in its palette, which the editor sets apart from the enabled
// state; a field can be disabled and still lack the grey, so tests check both.
bool Grigio(const QWidget* campo)
{
    return campo->palette().color(QPalette::Base) == QColor(224, 224, 224);
}

} // namespace

TEST_F(FinestraFatture, Impaginazione)
{
    for (const bool grandi : {false, true}) {
        // Filled just in the second pass and before any window opens, so the windows are laid out
        // with the larger characters. It ends with the pass, after the windows have been reset.
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        auto nuovo = Apri(true);
        for (const char* tipo : {"1", "2", "3", "4"}) {
            Scegli(nuovo->cmb_Fattura, tipo);
            supporto::VerificaImpaginazione(*nuovo, QStringLiteral("nuovo tipo ") + QLatin1String(tipo));
        }
        // A tax code of the widest letters shows whole, from its first character to its last.
        QLineEdit* codice = nuovo->txtRiferimento_CodFisc;
        codice->setText(QStringLiteral("WWWWWW00W00W000W"));
        codice->home(false);
        // The text has 16 characters and home() shows it from the start. The position just inside
        // the right edge is 16 when the whole code fits; in a box too narrow, that point would
        // fall on an earlier character.
        EXPECT_EQ(codice->cursorPositionAt(QPoint(codice->width() - 4, codice->height() / 2)), 16)
            << codice->width();
        nuovo.reset();
        // A share on the stored invoice locks its receipt date and brings up the note, which gives
        // the layout check one more visible label.
        Quota("000001", 1, "2024-03-15", 1, 1, 10, QVariant(), 10, "2019-1");
        auto modifica = Apri(false, "000001", "1 - FATTURA");
        EXPECT_TRUE(modifica->lblBloccaDataQuietanza->isVisible());
        supporto::VerificaImpaginazione(*modifica, QStringLiteral("modifica con data bloccata"));
        modifica.reset();
        // The next pass inserts the same share again and must start without it.
        Esegui("DELETE FROM QuoteParte");
    }
}

TEST_F(FinestraFatture, CampiSecondoIlTipo)
{
    // One row per document type: `documento` covers number, date and VAT, `mese` the reference
    // month, and `riferimento` the invoice a credit note refers to, together with its search
    // button.
    struct Caso
    {
        const char* tipo;
        bool documento;
        bool mese;
        bool riferimento;
        const char* didascalia;
        bool notaAltro;
    };
    const Caso casi[] = {
        {"1", true, false, false, "Imponibile totale", false},
        {"2", false, true, false, "Costo Aziendale", false},
        {"3", true, false, false, "Imponibile totale", true},
        {"4", true, false, true, "Imponibile totale", false},
    };
    auto f = Apri(true);
    EXPECT_EQ(f->windowTitle(), "NUOVO Giustificativo");
    EXPECT_EQ(QApplication::focusWidget(), f->cmb_Fattura);
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.tipo);
        // Each case starts from dirty fields. Type 1 allows number, date and VAT to be filled;
        // moving to type 2 must empty them and opens the month. The final choice then has
        // something to clear, whichever type it is.
        Scegli(f->cmb_Fattura, "1");
        for (QLineEdit* campo : {f->txtNumFattura, f->MaskData, f->txtIVATotEuro}) {
            campo->setText("11");
        }
        Scegli(f->cmb_Fattura, "2");
        f->txtMeseRif->setText("03/2024");
        // For type 2 these two amounts give the 11,00 expected below. Had the VAT of 11 still
        // counted, the total would be 22,00.
        f->txtImponibileTotEuro->setText("10,00");
        f->txtAltriOneriEuro->setText("1,00");
        Scegli(f->cmb_Fattura, caso.tipo);
        for (QLineEdit* campo : {f->txtNumFattura, f->MaskData}) {
            EXPECT_EQ(campo->isEnabled(), caso.documento) << campo->objectName().toStdString();
            EXPECT_EQ(Grigio(campo), !caso.documento);
        }
        EXPECT_EQ(f->txtIVATotEuro->isEnabled(), caso.documento);
        EXPECT_EQ(f->txtMeseRif->isEnabled(), caso.mese);
        // The month typed under type 2 must be gone for the other types and still be there when
        // the case is type 2 itself.
        EXPECT_EQ(f->txtMeseRif->text().isEmpty(), !caso.mese);
        EXPECT_EQ(Grigio(f->txtMeseRif), !caso.mese);
        EXPECT_EQ(f->txtNumFatturaRif->isEnabled(), caso.riferimento);
        EXPECT_EQ(f->cmdCercaFattura->isEnabled(), caso.riferimento);
        EXPECT_EQ(f->lblImponibile->text(), caso.didascalia);
        EXPECT_EQ(f->lblAltroDesc->isVisible(), caso.notaAltro);
        // A disabled field is emptied and counts nothing in the total.
        if (!caso.documento) {
            EXPECT_EQ(f->txtNumFattura->text(), "");
            EXPECT_EQ(f->txtIVATotEuro->text(), "");
            EXPECT_EQ(f->txt_importoEuro->text(), "11,00");
        }
    }
}

TEST_F(FinestraFatture, PagamentoCodiceCinqueEFiltriDeiTasti)
{
    auto f = Apri(true);
    // Choosing code 5 enables the free-text box and also moves the focus there, ready for typing.
    Scegli(f->CmbCodPag, "5");
    EXPECT_TRUE(f->TxtAltroPag->isEnabled());
    EXPECT_FALSE(Grigio(f->TxtAltroPag));
    EXPECT_EQ(QApplication::focusWidget(), f->TxtAltroPag);
    // Letters are turned to capitals as typed, while # is dropped with a message, so four keys
    // leave RID.
    QTest::keyClicks(f->TxtAltroPag, "rid#");
    EXPECT_EQ(f->TxtAltroPag->text(), "RID");
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Carattere non ammesso.");
    Scegli(f->CmbCodPag, "4");
    EXPECT_FALSE(f->TxtAltroPag->isEnabled());
    EXPECT_EQ(f->TxtAltroPag->text(), "");
    EXPECT_TRUE(Grigio(f->TxtAltroPag));

    // Amounts are typed as shown, the total follows every change, leaving formats the amount.
    f->txtImponibileTotEuro->setFocus();
    QTest::keyClicks(f->txtImponibileTotEuro, "1.234,5");
    EXPECT_EQ(f->txtImponibileTotEuro->text(), "1.234,5");
    // The total is updated by setText too, not just by keys: 1.234,50 + 0,50 = 1.235,00.
    f->txtIVATotEuro->setText("0,5");
    EXPECT_EQ(f->txt_importoEuro->text(), "1.235,00");
    f->txtAltriOneriEuro->setFocus();
    EXPECT_EQ(f->txtImponibileTotEuro->text(), "1.234,50");
    // A decimal point is no thousands point: refused, not read as 125.
    f->txtAltriOneriEuro->setText("12.5");
    c.messaggi.Azzera();
    // Moving the focus away triggers the check on the charges. The refusal brings the focus back,
    // which the next steps rely on when they leave the same box again.
    f->txtNumFattura->setFocus();
    supporto::ExpectMessaggio(c.messaggi, "Formato dell'importo non valido", "Importo in Euro",
                              platform::Icona::Critico);
    EXPECT_EQ(QApplication::focusWidget(), f->txtAltriOneriEuro);
    // Too large: named with its field on leaving the box, and the total does not fail.
    f->txtAltriOneriEuro->setText("12345678901234567890");
    // The oversized figure counts as nothing here, so the total is still the sum of taxable amount
    // and VAT.
    EXPECT_EQ(f->txt_importoEuro->text(), "1.235,00");
    c.messaggi.Azzera();
    f->txtNumFattura->setFocus();
    supporto::ExpectMessaggio(
        c.messaggi,
        "Il numero indicato nel campo \"Altri oneri\" supera il massimo ammesso (9.999.999.999.999,99).",
        "Importo in Euro", platform::Icona::Critico);
}

TEST_F(FinestraFatture, GliImportiSonoItalianiSuOgniMacchina)
{
    for (const QLocale& macchina : supporto::LocaleTemporaneo::Macchine()) {
        SCOPED_TRACE(macchina.name().toStdString());
        // Replaces the fixture's Italian setting for one turn of the loop. The window is opened
        // after it, so loading, typing and formatting all happen under that machine's locale.
        supporto::LocaleTemporaneo guardia(macchina);
        auto f = Apri(false, "000001", "1 - FATTURA");
        EXPECT_EQ(f->txtImponibileTotEuro->text(), "1.000,00");
        // A stored zero is shown as 0,00, not as an empty box.
        EXPECT_EQ(f->txtIVATotEuro->text(), "0,00");
        EXPECT_EQ(f->txt_importoEuro->text(), "1.000,00");
        // Typed as the box shows it; the keypad's decimal key gives the comma.
        f->txtImponibileTotEuro->setFocus();
        f->txtImponibileTotEuro->clear();
        QTest::keyClicks(f->txtImponibileTotEuro, "1.000");
        // The keypad modifier tells this key from the full stop typed just before: that one stays
        // a thousands point, this one becomes the decimal comma, giving 1.000,01.
        QTest::keyClick(f->txtImponibileTotEuro, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClicks(f->txtImponibileTotEuro, "01");
        EXPECT_EQ(f->txtImponibileTotEuro->text(), "1.000,01");
        EXPECT_EQ(f->txt_importoEuro->text(), "1.000,01");
        f->txtIVATotEuro->setFocus();
        EXPECT_EQ(f->txtImponibileTotEuro->text(), "1.000,01");
        EXPECT_TRUE(c.messaggi.Mostrati().empty()) << c.messaggi.Ultimo().testo.toStdString();
    }
}

// The date and the amounts keep what was typed, readable or not, and the date its mask, while the
// window loses the keyboard and gets it back, without a word; typing goes on where it stopped, and
// leaving the box by Tab applies its rule.
TEST_F(FinestraFatture, CaselleFermeQuandoLaFinestraPerdeLaTastiera)
{
    auto f = Apri(false, "000001", "1 - FATTURA");
    // `digitati` holds the pieces typed between one loss of the keyboard and the next, `mostrato`
    // the text before Tab and `lasciato` the text after it. A null `messaggio` means that Tab must
    // raise no message.
    struct Caso
    {
        QLineEdit* casella;
        QStringList digitati;
        const char* mostrato;
        const char* lasciato;
        const char* messaggio;
    };
    // The split input exposes early formatting: 1234 turned into 1.234,00 when the window loses
    // the keyboard would spoil the 5 that follows. For the date, 2024 has to continue after the
    // day and month already in the mask.
    const Caso casi[] = {
        {f->MaskData, {"1103", "2024"}, "11/03/2024", "11/03/2024", nullptr},
        {f->txtImponibileTotEuro, {"1234", "5"}, "12345", "12.345,00", nullptr},
        {f->txtAltriOneriEuro, {"12.5"}, "12.5", "12.5", "Formato dell'importo non valido"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.mostrato);
        c.messaggi.Azzera();
        caso.casella->setFocus(Qt::MouseFocusReason);
        // Removes the loaded value and puts the cursor at the first position, so the date digits
        // fill the mask from the day.
        caso.casella->clear();
        caso.casella->setCursorPosition(0);
        for (const QString& digitato : caso.digitati) {
            QTest::keyClicks(caso.casella, digitato);
            supporto::TastieraAltroveEIndietro(*caso.casella);
        }
        EXPECT_EQ(frame::TestoMostrato(caso.casella), caso.mostrato);
        EXPECT_TRUE(c.messaggi.Mostrati().empty());
        // Tab is a real departure from the box, unlike the window losing the keyboard, so here the
        // amount is formatted or refused.
        QTest::keyClick(caso.casella, Qt::Key_Tab);
        EXPECT_EQ(caso.casella->text(), caso.lasciato);
        if (caso.messaggio != nullptr) {
            supporto::ExpectMessaggio(c.messaggi, caso.messaggio, "Importo in Euro",
                                      platform::Icona::Critico);
        } else {
            EXPECT_TRUE(c.messaggi.Mostrati().empty());
        }
    }
}

TEST_F(FinestraFatture, DataConMascheraSoloNelCampo)
{
    auto f = Apri(true);
    f->MaskData->setFocus();
    EXPECT_FALSE(f->MaskData->inputMask().isEmpty());
    EXPECT_EQ(f->MaskData->displayText(), "__/__/____");
    f->txtNumFattura->setFocus();
    // Without focus the mask must go, because a masked QLineEdit keeps its separators in text():
    // an untouched date would read as slashes instead of empty.
    EXPECT_TRUE(f->MaskData->inputMask().isEmpty());
    EXPECT_EQ(f->MaskData->text(), "");
    f->MaskData->setFocus();
    // The letter is refused with a message but does not interrupt the entry; the eight digits
    // still fill day, month and year.
    QTest::keyClicks(f->MaskData, "1103a2024");
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Carattere non numerico");
    f->txtNumFattura->setFocus();
    EXPECT_EQ(f->MaskData->text(), "11/03/2024");
}

TEST_F(FinestraFatture, NuovaFatturaConLaSedeDelFrontespizio)
{
    c->NuovoGiustificativo = true;
    // A leftover outcome from an earlier call must be cleared when the editor opens; the handler
    // checks that before anything is saved.
    c->EsitoFatturePerCercaDaMain = "VECCHIO";
    supporto::QuandoAperta<Fatture>([this](Fatture& f) {
        EXPECT_EQ(c->EsitoFatturePerCercaDaMain, "");
        Compila(f);
        // The number is typed again by key so that it passes the box's filter: the f becomes a
        // capital, while the apostrophe and % are accepted and must reach the database unchanged.
        f.txtNumFattura->clear();
        f.txtNumFattura->setFocus();
        QTest::keyClicks(f.txtNumFattura, "f'1%");
        // The line break is stored as a space, hence RIGA UNO RIGA DUE in the row below.
        f.Txt_descr->setPlainText("RIGA UNO\nRIGA DUE");
        supporto::Clicca(f, "Cmd_Salva");
        // Closing a refused editor by hand lets ApriFatture return, so the test fails with the
        // message instead of waiting.
        if (f.isVisible()) {
            ADD_FAILURE() << c.messaggi.Ultimo().testo.toStdString();
            f.done(QDialog::Rejected);
        }
    });
    EXPECT_TRUE(ApriFatture(*c, nullptr));
    EXPECT_EQ(c->EsitoFatturePerCercaDaMain, "FATTURE");
    // The stored invoice is 000001, so the new key is the next one, kept at six digits.
    EXPECT_EQ(c->ProgrGiustificativoSalvato, "000002");
    EXPECT_EQ(c->TipoGiustificativoSalvato, "1 - FATTURA");
    EXPECT_EQ(Registro().value(1), "000002|1|F'1%|2024-03-11|<NULL>|FORNITORE SRL|01234567890|<NULL>|100|0|0|"
                                   "100|100|1||<NULL>|RIGA UNO RIGA DUE");
    // The partner columns name the operator itself, the seat's name comes from
    // DenominazioneOperatore and the rest from the front page row.
    EXPECT_EQ(Righe("SELECT GrupOpePartner, OperatorePartner, DenominazioneSede, CodComSede, IndirSede, "
                    "TelSede, RiferimentoSede FROM Giustificativi WHERE ProgrGiustificativo = '000002'"),
              QStringList{"Z|9001|ENTE|ZZ0001|VIA UNO|123|ROSSI"});
}

TEST_F(FinestraFatture, SedePrimaPoiConfermaUnaSolaRiga)
{
    // Set before the editor opens; from here the outcome is read in EsitoFatturePerCerca.
    c->ChiamanteFatture = QStringLiteral("CERCA");
    auto f = Apri(true);
    // A refused save does not open the seat window.
    supporto::Clicca(*f, "cmdGiustificativi");
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Inserire il Numero Documento.");
    Compila(*f);
    // Changing from type 1 to type 3 keeps number, date and amounts, since both types use them, so
    // the form remains valid.
    Scegli(f->cmb_Fattura, "3");
    f->Txt_descr->setPlainText("RICEVUTA");
    // The seat button saves the document first and then opens this window, in "Sede" mode. The
    // handler must be registered before the click.
    supporto::QuandoAperta<SedeGiust>([this](SedeGiust& sede) {
        EXPECT_EQ(c->ModalitaSedeGiust, "Sede");
        EXPECT_TRUE(sede.CmdAnnul->isEnabled());
        EXPECT_EQ(sede.txtDenOper->text(), "ENTE");
        sede.TxtIndir->setText("VIA NUOVA");
        supporto::Clicca(sede, "CmdConfer");
    });
    supporto::Clicca(*f, "cmdGiustificativi");
    // After that first save the editor has moved from new to modify: the key is set and the type
    // locked. Without the switch, the second save would insert another document instead of
    // updating 000002.
    EXPECT_FALSE(c->NuovoGiustificativo);
    EXPECT_EQ(c->ChiaveGiustificativo, "000002");
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->txtProgrGiustificativo->text(), "000002");
    EXPECT_FALSE(f->cmb_Fattura->isEnabled());
    EXPECT_EQ(f->cmb_Fattura->currentText(), "3 - ALTRO DOCUMENTO");
    EXPECT_EQ(f->Txt_descr->toPlainText(), "RICEVUTA");
    // The seat button's save does not count as the editor's outcome; that is set when "Cmd_Salva"
    // closes the window.
    EXPECT_EQ(c->EsitoFatturePerCerca, "");
    f->txtImponibileTotEuro->setText("120,00");
    supporto::Clicca(*f, "Cmd_Salva");
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(c->EsitoFatturePerCerca, "FATTURE");
    // A single row carries both changes: the total from the second save and the address from the
    // seat window, which the later save did not overwrite.
    EXPECT_EQ(Righe("SELECT ProgrGiustificativo, TipoGiustif, ImportoTotaleEuro, IndirSede FROM "
                    "Giustificativi WHERE ProgrGiustificativo <> '000001'"),
              QStringList{"000002|3|120|VIA NUOVA"});
}

TEST_F(FinestraFatture, RitornoDaiSelettoriTieneIValoriENotaDiCredito)
{
    auto f = Apri(true);
    Scegli(f->cmb_Fattura, "4");
    f->txtNumFattura->setText("NC-1");
    f->MaskData->setText("20/03/2024");
    f->Txt_descr->setPlainText("STORNO");
    // One cent above the stored invoice's remainder of 1.000,00, chosen for the refusal at the end
    // of the test.
    f->txtImponibileTotEuro->setText("1.000,01");
    supporto::QuandoAperta<ElencoFatture>([](ElencoFatture& elenco) {
        // The stored invoice is the one row offered. A failed ASSERT in a lambda leaves the
        // lambda, not the test.
        ASSERT_EQ(elenco.NumeroRighe(), 1);
        elenco.ImpostaRiga(0);
        supporto::Clicca(elenco, "CmdConferma");
    });
    supporto::Clicca(*f, "cmdCercaFattura");
    // The return flag must be lowered once the selection has been taken over, so it does not
    // affect the next selector.
    EXPECT_FALSE(c->RitornoDaElencoFatture);
    EXPECT_EQ(f->txtNumFatturaRif->text(), "DUP");
    EXPECT_EQ(f->txtDataRif->text(), "10/03/2024");
    EXPECT_FALSE(f->lblImportoRimanenteRif->isVisible());
    // Cancelling the second selector must leave the typed values and the invoice already chosen as
    // they were.
    supporto::QuandoAperta<ElencoRiferimenti>(
        [](ElencoRiferimenti& elenco) { supporto::Clicca(elenco, "CmdAnnulla"); });
    supporto::Clicca(*f, "cmdCercaRif");
    EXPECT_EQ(f->txtNumFattura->text(), "NC-1");
    EXPECT_EQ(f->MaskData->text(), "20/03/2024");
    EXPECT_EQ(f->Txt_descr->toPlainText(), "STORNO");
    EXPECT_EQ(f->txtNumFatturaRif->text(), "DUP");
    EXPECT_EQ(f->cmb_Fattura->currentText(), "4 - NOTA DI CREDITO");
    // Confirming fills supplier and tax code, which were still blank; the save checks them too, so
    // this comes before it.
    supporto::QuandoAperta<ElencoRiferimenti>([](ElencoRiferimenti& elenco) {
        elenco.ImpostaRiga(0);
        supporto::Clicca(elenco, "CmdConferma");
    });
    supporto::Clicca(*f, "cmdCercaRif");
    EXPECT_EQ(f->txt_Fornitore->text(), "FORNITORE SRL");
    EXPECT_EQ(f->txtRiferimento_CodFisc->text(), "01234567890");

    // One cent above the invoice's remaining amount is refused, the amount itself passes.
    const QStringList prima = Registro();
    supporto::Clicca(*f, "Cmd_Salva");
    supporto::ExpectMessaggio(c.messaggi,
                              "L'importo della Nota di Accredito non può superare l'importo ancora non "
                              "assegnato della fattura di riferimento ( E. 1.000,00",
                              "Verifica dati", platform::Icona::Critico);
    EXPECT_EQ(Registro(), prima);
    // Equality passes: 1000 - 1000 leaves the invoice with remainder 0, while the note keeps 1000
    // as its own and stores the invoice's key.
    f->txtImponibileTotEuro->setText("1.000,00");
    supporto::Clicca(*f, "Cmd_Salva");
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Righe("SELECT ProgrGiustificativo, Accredito_ProgrGiustificativo, ImportoTotaleEuro, "
                    "ImportoRimanenteEuro FROM Giustificativi ORDER BY ProgrGiustificativo"),
              (QStringList{"000001|<NULL>|1000|0", "000002|000001|1000|1000"}));
}

TEST_F(FinestraFatture, QuotaStampataBloccaLaDataDiQuietanza)
{
    // A share of 400 on the invoice sets two limits tested here: the receipt date can no longer be
    // edited, and the total cannot go under 400.
    Quota("000001", 1, "2024-03-15", 1, 1, 400, QVariant(), 10, "2019-1");
    auto f = Apri(false, "000001", "1 - FATTURA");
    EXPECT_EQ(f->windowTitle(), "MODIFICA Giustificativo");
    EXPECT_FALSE(f->maskDataQuietanza->isEnabled());
    EXPECT_EQ(f->maskDataQuietanza->text(), "15/03/2024");
    EXPECT_TRUE(f->lblBloccaDataQuietanza->isVisible());
    EXPECT_EQ(f->txtImponibileTotEuro->text(), "1.000,00");
    // The type of a stored document is fixed, so the focus starts on the number instead of the
    // type list.
    EXPECT_EQ(QApplication::focusWidget(), f->txtNumFattura);
    // The total cannot fall below the shares.
    f->txtImponibileTotEuro->setText("399,99");
    supporto::Clicca(*f, "Cmd_Salva");
    EXPECT_EQ(
        c.messaggi.Ultimo().testo,
        "La somma delle quote parte e delle eventuali note di accredito collegate a questa fattura eccede "
        "l'IMPORTO TOTALE specificato per la stessa. Indicare un importo pari almeno a E. 400,00");
    f->txtImponibileTotEuro->setText("400,00");
    supporto::Clicca(*f, "Cmd_Salva");
    EXPECT_FALSE(f->isVisible());
    // The locked date is saved unchanged, and the remainder is worked out again from the new
    // total: 400 - 400 = 0.
    EXPECT_EQ(Righe("SELECT DataQuietanza, ImportoTotaleEuro, ImportoRimanenteEuro FROM Giustificativi"),
              QStringList{"2024-03-15|400|0"});

    // A new document never shows the note.
    auto nuovo = Apri(true);
    EXPECT_TRUE(nuovo->maskDataQuietanza->isEnabled());
    EXPECT_FALSE(nuovo->lblBloccaDataQuietanza->isVisible());
}

TEST_F(FinestraFatture, RifiutiLascianoLaBaseDatiEIlFocusSulCampo)
{
    // `modifica` spoils one thing in a form that is otherwise valid, so the message can come from
    // that change alone; `campo` is the object name of the box that must get the focus.
    struct Caso
    {
        const char* nome;
        std::function<void(Fatture&)> modifica;
        const char* messaggio;
        const char* campo;
    };
    // The values sit close to valid ones: 31 April, a tax number of ten digits instead of eleven,
    // a supplier made of one space, and 00, which is readable but worth zero.
    const Caso casi[] = {
        {"numero", [](Fatture& f) { f.txtNumFattura->clear(); }, "Inserire il Numero Documento.",
         "txtNumFattura"},
        {"data", [](Fatture& f) { f.MaskData->setText("31/04/2024"); },
         "E' stata indicata una Data Documento non valida", "MaskData"},
        {"fornitore", [](Fatture& f) { f.txt_Fornitore->setText(" "); },
         "Attenzione manca il Cognome/Nome o la Denominazione del Riferimento", "txt_Fornitore"},
        {"partita iva", [](Fatture& f) { f.txtRiferimento_CodFisc->setText("0123456789"); },
         "Attenzione: una partita iva deve essere composta di 11 cifre", "txtRiferimento_CodFisc"},
        {"zero", [](Fatture& f) { f.txtImponibileTotEuro->setText("00"); },
         "Attenzione l'IMPONIBILE TOTALE del giustificativo non può essere 0", "txtImponibileTotEuro"},
        {"incollato", [](Fatture& f) { f.txtImponibileTotEuro->setText("12a"); },
         "Formato dell'importo non valido", "txtImponibileTotEuro"},
        // Twenty digits: the total does not fail, the save names the field.
        {"troppo grande", [](Fatture& f) { f.txtIVATotEuro->setText("12345678901234567890"); },
         "Il numero indicato nel campo \"IVA totale\" supera il massimo ammesso (9.999.999.999.999,99).",
         "txtIVATotEuro"},
        {"altro", [](Fatture& f) { Scegli(f.CmbCodPag, "5"); },
         "Per la modalità di pagamento selezionata è obbligatorio specificare qualcosa nel campo ALTRO.",
         "TxtAltroPag"},
        {"quietanza", [](Fatture& f) { f.maskDataQuietanza->setText("32/01/2024"); },
         "E' stata indicata una data della quietanza non corretta", "maskDataQuietanza"},
        {"duplicato",
         [](Fatture& f) {
             // With the tax code already set by Compila, number and date now match the fixture's
             // invoice, completing the three values the duplicate check compares.
             f.txtNumFattura->setText("DUP");
             f.MaskData->setText("10/03/2024");
         },
         "E' stato già inserito un Giustificativo FATTURA con gli stessi Num.Documento, Data Documento e "
         "Cod.Fisc./P.IVA del Fornitore. Specificare valori diversi per una o più di queste informazioni.",
         "txtNumFattura"},
    };
    const QStringList prima = Registro();
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A new editor for each case, so no earlier mistake, message or focus carries over.
        auto f = Apri(true);
        Compila(*f);
        caso.modifica(*f);
        c.messaggi.Azzera();
        supporto::Clicca(*f, "Cmd_Salva");
        // Exactly one message: the save stops at the first problem. The ASSERT also protects the
        // reads of the last message that follow.
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
        EXPECT_EQ(c.messaggi.Ultimo().testo, caso.messaggio);
        EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Critico);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), caso.campo);
        EXPECT_FALSE(f->SalvataggioRiuscito());
        EXPECT_EQ(Registro(), prima);
    }
}

TEST_F(FinestraFatture, AnnullaEChiusuraNonScrivono)
{
    auto f = Apri(true);
    Compila(*f);
    // The answer is prepared before close(), which asks the same question as the cancel button;
    // answering No must keep both the window and its contents.
    c.messaggi.Rispondi(platform::Risposta::No);
    f->close();
    EXPECT_TRUE(f->isVisible());
    supporto::ExpectMessaggio(c.messaggi, "Confermi annullamento operazione?", "Annulla",
                              platform::Icona::Nessuna, platform::Pulsanti::SiNo);
    EXPECT_EQ(f->txtNumFattura->text(), "F-7");
    // A dummy outcome, so that the empty string checked after cancelling proves it was cleared and
    // not just never set.
    c->EsitoFatturePerCercaDaMain = "X";
    c.messaggi.Rispondi(platform::Risposta::Si);
    supporto::Clicca(*f, "cmd_Annulla");
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(c->EsitoFatturePerCercaDaMain, "");
    EXPECT_EQ(Registro().size(), 1);

    // A stored pay statement whose holder now matches another one's keeps the editor open.
    Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, NumFattura, "
           "MeseRiferimento, Riferimento, Riferimento_CodFisc, ImponibileTotEuro, ImportoTotaleEuro, "
           "ImportoRimanenteEuro, CodPag, GrupOpePartner, OperatorePartner) VALUES "
           "('Z', 9001, '000002', 2, '', '03/2024', 'ROSSI MARIO', 'RSSMRA80A01H501U', 10, 10, 10, '1', 'Z', "
           "9001), "
           "('Z', 9001, '000003', 2, '', '03/2024', 'ROSSI MARIO', 'RSSMRA80A01H501U', 10, 10, 10, '1', 'Z', "
           "9001)");
    // Documents 000002 and 000003 share month and tax code. Opening the second gives the cancel
    // button a duplicate to find among rows already stored.
    auto cedolino = Apri(false, "000003", "2 - CEDOLINO");
    EXPECT_EQ(cedolino->txtMeseRif->text(), "03/2024");
    // For a pay statement the number box is disabled, so the first field is the month.
    EXPECT_EQ(QApplication::focusWidget(), cedolino->txtMeseRif);
    c.messaggi.Rispondi(platform::Risposta::Si);
    supporto::Clicca(*cedolino, "cmd_Annulla");
    // Answering Yes is not enough here: the duplicate check stops the closing and puts the focus
    // on the tax code, the value to correct.
    EXPECT_EQ(c.messaggi.Ultimo().testo, MessaggioDuplicatoCedolino);
    EXPECT_TRUE(cedolino->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), cedolino->txtRiferimento_CodFisc);
}

TEST_F(FinestraFatture, DocumentoForfettarioInerte)
{
    Esegui(
        "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, NumFattura, "
        "Data, Riferimento, Riferimento_CodFisc, ImponibileTotEuro, ImportoTotaleEuro, ImportoRimanenteEuro, "
        "CodPag, AltroPag, GrupOpePartner, OperatorePartner, Descrizione) VALUES ('Z', 9001, '000002', 3, "
        "'10_B12_CIF', '2019-01-01', 'PARTNER', '01234567890', 5, 5, 0, '5', 'NON APPLICABILE', 'B', 12, "
        "'GESTIONE FORFETARIA DEI COSTI INDIRETTI PER IL PROGETTO P1')");
    // Taken after the insert, so that both later comparisons cover the flat-rate document as well.
    const QStringList prima = Registro();
    auto f = Apri(false, "000002", "3 - ALTRO DOCUMENTO");
    // The fields are disabled as a group through their frame, and the holder button separately;
    // the seat button alone stays usable.
    EXPECT_FALSE(f->Frame1->isEnabled());
    EXPECT_FALSE(f->cmdIntest->isEnabled());
    EXPECT_TRUE(f->cmdGiustificativi->isEnabled());
    EXPECT_EQ(f->TxtAltroPag->text(), "NON APPLICABILE");
    supporto::Clicca(*f, "Cmd_Salva");
    // Saving reports success although it writes nothing and leaves the window open, so
    // SalvataggioRiuscito alone does not show that a row changed.
    EXPECT_TRUE(f->SalvataggioRiuscito());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Registro(), prima);
    // The seat button opens its window on the document all the same.
    supporto::QuandoAperta<SedeGiust>([](SedeGiust& sede) {
        // B is the partner stored on the document, not the Z of the operator it belongs to, so the
        // window has loaded this document's own data. Rejecting it must leave the table as it was.
        EXPECT_EQ(sede.txtGrupOpe->text(), "B");
        sede.done(QDialog::Rejected);
    });
    supporto::Clicca(*f, "cmdGiustificativi");
    EXPECT_EQ(Registro(), prima);
}
