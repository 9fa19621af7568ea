#include <functional>
#include <memory>
#include <optional>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "../PraticaRendiconto.h"
#include "finalreport/Anticipi.h"
#include "finalreport/ui/FinestraSede.h"
#include "finalreport/ui/Sez4.h"
#include "finalreport/ui/Sezione3.h"
#include "frame/Formattazione.h"
#include "frame/RegoleFiltri.h"
#include "platform/Centesimi.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"
#include "support/LocaleTemporaneo.h"

namespace {

using finalreport::FinestraSede;
using finalreport::TipoSede;
using platform::Icona;

class FinestreFrontespizio : public prova::PraticaRendiconto
{};

// The focus leaves the box, as a click elsewhere does.
void Lascia(QWidget* casella)
{
    QFocusEvent uscita(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(casella, &uscita);
}

TEST_F(FinestreFrontespizio, ImpaginazioneInOgniStato)
{
    for (const bool grandi : {false, true}) {
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        for (const bool bloccato : {false, true}) {
            c->RendicontoTrasmesso = bloccato;
            const QString stato = bloccato ? QStringLiteral("bloccato") : QStringLiteral("modificabile");
            for (const TipoSede tipo : {TipoSede::Legale, TipoSede::Amministrativa}) {
                FinestraSede sede(*c, tipo);
                sede.show();
                support::VerificaImpaginazione(sede, stato);
            }
            finalreport::Sezione3 banca(*c);
            banca.show();
            support::VerificaImpaginazione(banca, stato);
            c.messaggi.Azzera();
            finalreport::Sez4 anticipi(*c);
            anticipi.show();
            support::VerificaImpaginazione(anticipi, stato);
        }
    }
}

TEST_F(FinestreFrontespizio, SedeLegaleDallOperatoreSalvataInEntrambeLeRighe)
{
    c->UscitaSedeLegaleConsentita = true;
    FinestraSede finestra(*c, TipoSede::Legale);
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "Sede Legale");
    EXPECT_EQ(finestra.LblCodIstat->text(), " ZZ0001");
    EXPECT_FALSE(finestra.LblComune->text().trimmed().isEmpty());
    // The stored telephone already begins with its prefix: the prefix box is emptied.
    EXPECT_EQ(finestra.TxtTel->text(), "0111234");
    EXPECT_EQ(finestra.TxtPref->text(), "");
    EXPECT_FALSE(finestra.TxtPref->isEnabled());
    EXPECT_FALSE(finestra.TxtPrefFax->isVisible());
    EXPECT_TRUE(finestra.CmdAnnul->isEnabled());
    // A pasted text that is not a number does not reach the telephone box.
    finestra.TxtTel->selectAll();
    QGuiApplication::clipboard()->setText("abc");
    QTest::keyClick(finestra.TxtTel, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(finestra.TxtTel->text(), "0111234");
    c.messaggi.Azzera();

    finestra.TxtPersona->clear();
    QTest::keyClicks(finestra.TxtPersona, "anna#");
    EXPECT_EQ(finestra.TxtPersona->text(), "ANNA");
    supporto::ExpectMessaggio(c.messaggi, "Carattere non ammesso.", "Campo descrittivo", Icona::Informazione);
    supporto::Clicca(finestra, "CmdConfer");
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(Valore("SELECT RiferimentoRend FROM Rendiconti_Frontespizio_Sez3").toString(), "ANNA");
    EXPECT_EQ(Valore("SELECT RiferimentoSL FROM Operatore").toString(), "ANNA");
    EXPECT_EQ(Valore("SELECT CodComRend FROM Rendiconti_Frontespizio_Sez3").toString(), "ZZ0001");
}

// A window the home window forces open cannot be left without its seat; once the report is printed
// in definitive form it only shows the data and can always be left.
TEST_F(FinestreFrontespizio, ForzataEBloccata)
{
    c->UscitaSedeConsentita = false;
    {
        FinestraSede forzata(*c, TipoSede::Amministrativa);
        forzata.show();
        EXPECT_FALSE(forzata.CmdAnnul->isEnabled());
        forzata.reject();
        EXPECT_TRUE(forzata.isVisible());
        forzata.LblCodIstat->setText(" ");
        supporto::Clicca(forzata, "CmdConfer");
        supporto::ExpectMessaggio(c.messaggi, "Indicare il Comune della sede amministrativa", "Verifica dati",
                                  Icona::Critico);
        EXPECT_TRUE(forzata.isVisible());
        EXPECT_FALSE(Valore("SELECT CodComAmmRend FROM Rendiconti_Frontespizio_Sez3").isValid());
    }
    c->RendicontoTrasmesso = true;
    FinestraSede bloccata(*c, TipoSede::Amministrativa);
    bloccata.show();
    EXPECT_TRUE(bloccata.LblMsg->isVisible());
    EXPECT_FALSE(bloccata.PanFrontespizio->isEnabled());
    EXPECT_FALSE(bloccata.CmdConfer->isEnabled());
    EXPECT_FALSE(bloccata.cmdComponenti->isVisible());
    EXPECT_TRUE(bloccata.CmdAnnul->isEnabled());
    supporto::Clicca(bloccata, "CmdAnnul");
    EXPECT_FALSE(bloccata.isVisible());
}

TEST_F(FinestreFrontespizio, DatiBancariDallIbanDellOperatore)
{
    c->UscitaDatiBancariConsentita = false;
    finalreport::Sezione3 finestra(*c);
    finestra.show();
    // CIN, ABI, CAB and account number come from the operator's Italian IBAN, not from its defaults.
    EXPECT_EQ(finestra.txtABI->text(), "05428");
    EXPECT_EQ(finestra.txtCAB->text(), "11101");
    EXPECT_EQ(finestra.txtCIN->text(), "X");
    EXPECT_EQ(finestra.TxtContNumCC->text(), "000000123456");
    EXPECT_FALSE(finestra.TxtContNumCC->isEnabled());
    EXPECT_FALSE(finestra.CmdAnn->isEnabled());

    // A foreign IBAN empties them; one typed with a lower-case prefix is split and upper-cased.
    finestra.txtIban->setText("DE89370400440532013000AAAAA");
    EXPECT_EQ(finestra.txtABI->text(), "");
    EXPECT_TRUE(finestra.TxtContNumCC->isEnabled());
    finestra.txtIban->setText("it02l1234512345123456789012");
    EXPECT_EQ(finestra.txtABI->text(), "12345");
    Lascia(finestra.txtIban);
    EXPECT_EQ(finestra.txtIban->text(), "IT02L1234512345123456789012");

    finestra.TxtContIndirAge->clear();
    supporto::Clicca(finestra, "CmdConf");
    supporto::ExpectMessaggio(c.messaggi, "Indicare l'indirizzo della banca", "Verifica dati",
                              Icona::Critico);
    EXPECT_EQ(finestra.focusWidget(), finestra.TxtContIndirAge);
    QTest::keyClicks(finestra.TxtContIndirAge, "via nuova");
    supporto::Clicca(finestra, "CmdConf");
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(Valore("SELECT bancaIBAN FROM Rendiconti_Frontespizio_Sez3").toString(),
              "IT02L1234512345123456789012");
    EXPECT_EQ(Valore("SELECT ContIndirAge FROM Rendiconti_Frontespizio_Sez3").toString(), "VIA NUOVA");
    EXPECT_EQ(Valore("SELECT ABIBancaSL FROM Operatore").toString(), "12345");
    EXPECT_EQ(Valore("SELECT bancaIBAN FROM Operatore").toString(), "IT60X0542811101000000123456");
}

TEST_F(FinestreFrontespizio, AnticipiConLItalianoEConIlRegnoUnito)
{
    for (const QLocale& locale :
         {supporto::LocaleTemporaneo::Italia(), supporto::LocaleTemporaneo::RegnoUnito()}) {
        supporto::LocaleTemporaneo macchina(locale);
        SCOPED_TRACE(locale.name().toStdString());
        Esegui("UPDATE Rendiconti SET TotaleAnticipiEuro = NULL");
        c.messaggi.Azzera();
        finalreport::Sez4 finestra(*c);
        finestra.show();
        EXPECT_EQ(finestra.lblNprat->text(), "P1");
        EXPECT_EQ(finestra.lblDirettiva->text(), "55");
        EXPECT_EQ(finestra.TxtAnticipiE->text(), "");
        EXPECT_EQ(finestra.lblTotaleE->text(), finalreport::TotaleMostrato(0));

        supporto::Clicca(finestra, "CmdConf");
        supporto::ExpectMessaggio(c.messaggi, "Specificare l'importo complessivo degli anticipi/acconti.",
                                  "TORVEXIN", Icona::Critico);
        // A pasted text that is not a number is refused as a typed one is.
        finestra.TxtAnticipiE->setFocus();
        QGuiApplication::clipboard()->setText("abc");
        QTest::keyClick(finestra.TxtAnticipiE, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(finestra.TxtAnticipiE->text(), "");
        QTest::keyClicks(finestra.TxtAnticipiE, "1500");
        Lascia(finestra.TxtAnticipiE);
        EXPECT_EQ(finestra.TxtAnticipiE->text(), frame::FormattaImporto(1500.0, "###,##0.00"));
        supporto::Clicca(finestra, "CmdConf");
        EXPECT_FALSE(finestra.isVisible());
        EXPECT_DOUBLE_EQ(Valore("SELECT TotaleAnticipiEuro FROM Rendiconti").toDouble(), 1500.0);
    }
    // The report printed in definitive form: said at opening, the amount only shown.
    c->RendicontoTrasmesso = true;
    c.messaggi.Azzera();
    finalreport::Sez4 bloccata(*c);
    EXPECT_EQ(c.messaggi.Mostrati().front().titolo, "Rendiconto già trasmesso");
    EXPECT_FALSE(bloccata.FraSez4->isEnabled());
    EXPECT_FALSE(bloccata.CmdConf->isEnabled());
    EXPECT_TRUE(bloccata.CmdAnn->isEnabled());
}

// Typed beyond the maximum, the advance is the maximum the message names, also where more decimals
// could round it past; pasted, such an amount is refused whole.
TEST_F(FinestreFrontespizio, AnticipiOltreIlMassimo)
{
    supporto::LocaleTemporaneo macchina(supporto::LocaleTemporaneo::Italia());
    const QString massimo =
        QStringLiteral("Il numero indicato nel campo \"Anticipi/Acconti ricevuti\" supera il massimo ammesso "
                       "(9.999.999.999.999,99).");
    struct Caso
    {
        const char* testo;
        bool incolla;
        const char* mostrato;
        bool rifiutato;
    };
    const Caso casi[] = {
        {"99999999999999", false, "9.999.999.999.999,99", true},
        {"9999999999999,999", false, "9.999.999.999.999,99", true},
        {"9999999999999,995", false, "9.999.999.999.999,99", true},
        // Pasted whole, it is refused whole.
        {"9999999999999,995", true, "", true},
        {"1500", true, "1.500,00", false},
        {"9999999999999,99", false, "9.999.999.999.999,99", false},
        {"9999999999998,999", false, "9.999.999.999.999,00", false},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(std::string(caso.testo) + (caso.incolla ? " incollato" : " digitato"));
        Esegui("UPDATE Rendiconti SET TotaleAnticipiEuro = NULL");
        c.messaggi.Azzera();
        finalreport::Sez4 finestra(*c);
        finestra.show();
        finestra.TxtAnticipiE->setFocus();
        if (caso.incolla) {
            QGuiApplication::clipboard()->setText(QString::fromLatin1(caso.testo));
            QTest::keyClick(finestra.TxtAnticipiE, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(finestra.TxtAnticipiE, caso.testo);
        }
        if (caso.rifiutato) {
            supporto::ExpectMessaggio(c.messaggi, massimo, frame::TitoloCampoNumerico, Icona::Informazione);
        } else {
            EXPECT_TRUE(c.messaggi.Mostrati().empty());
        }
        Lascia(finestra.TxtAnticipiE);
        EXPECT_EQ(finestra.TxtAnticipiE->text(), QString::fromLatin1(caso.mostrato));
        if (QString::fromLatin1(caso.mostrato).isEmpty()) {
            continue;
        }
        supporto::Clicca(finestra, "CmdConf");
        EXPECT_FALSE(finestra.isVisible());
        EXPECT_EQ(platform::InCentesimi(Valore("SELECT TotaleAnticipiEuro FROM Rendiconti")),
                  platform::InCentesimi(QString::fromLatin1(caso.mostrato).remove('.').replace(',', '.').toDouble()));
    }
}

// Each box with a rule run on leaving it: typed in two goes, the window losing the keyboard after each
// (another window active, a menu open) and getting it back, the box keeps what was typed, without a
// word; the rule runs when the user leaves the box by Tab, and "Conferma" stores what was typed.
TEST_F(FinestreFrontespizio, CaselleFermeQuandoLaFinestraPerdeLaTastiera)
{
    supporto::LocaleTemporaneo macchina(supporto::LocaleTemporaneo::Italia());
    struct Caso
    {
        const char* nome;
        std::function<std::unique_ptr<QDialog>()> apri;
        std::function<QLineEdit*(QDialog&)> casella;
        QStringList digitati;
        QString lasciato;
        const char* lettura;
        QVariant salvato;
    };
    c->UscitaDatiBancariConsentita = true;
    const Caso casi[] = {
        {"anticipi",
         [&] { return std::make_unique<finalreport::Sez4>(*c); },
         [](QDialog& f) { return static_cast<finalreport::Sez4&>(f).TxtAnticipiE; },
         {"1234", "5678"},
         "12.345.678,00",
         "SELECT TotaleAnticipiEuro FROM Rendiconti",
         12345678.0},
        {"IBAN",
         [&] { return std::make_unique<finalreport::Sezione3>(*c); },
         [](QDialog& f) { return static_cast<finalreport::Sezione3&>(f).txtIban; },
         {"it02l12345", "12345123456789012"},
         "IT02L1234512345123456789012",
         "SELECT bancaIBAN FROM Rendiconti_Frontespizio_Sez3",
         "IT02L1234512345123456789012"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Esegui("UPDATE Rendiconti SET TotaleAnticipiEuro = NULL");
        const std::unique_ptr<QDialog> finestra = caso.apri();
        c.messaggi.Azzera();
        finestra->show();
        finestra->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(finestra.get()));
        QLineEdit* casella = caso.casella(*finestra);
        casella->clear();
        casella->setFocus(Qt::MouseFocusReason);
        QString scritto;
        for (const QString& digitato : caso.digitati) {
            QTest::keyClicks(casella, digitato);
            scritto += digitato;
            supporto::TastieraAltroveEIndietro(*casella);
            EXPECT_EQ(casella->text(), scritto);
            EXPECT_EQ(casella->cursorPosition(), scritto.size());
        }
        EXPECT_TRUE(c.messaggi.Mostrati().empty());
        QTest::keyClick(casella, Qt::Key_Tab);
        EXPECT_FALSE(casella->hasFocus());
        EXPECT_EQ(casella->text(), caso.lasciato);
        supporto::Clicca(*finestra, "CmdConf");
        EXPECT_FALSE(finestra->isVisible());
        EXPECT_EQ(Valore(caso.lettura), caso.salvato);
    }
}

// A text the amount's format cannot read stays as typed on leaving the box: "Conferma" refuses it with
// its own message, and nothing is stored.
TEST_F(FinestreFrontespizio, AnticipiIlleggibiliRestanoERifiutatiAllaConferma)
{
    supporto::LocaleTemporaneo macchina(supporto::LocaleTemporaneo::Italia());
    Esegui("UPDATE Rendiconti SET TotaleAnticipiEuro = 250");
    finalreport::Sez4 finestra(*c);
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    finestra.TxtAnticipiE->clear();
    finestra.TxtAnticipiE->setFocus(Qt::MouseFocusReason);
    // Two decimal commas: not an amount, though each key passes the box's filter.
    QTest::keyClicks(finestra.TxtAnticipiE, "1,2,3");
    QTest::keyClick(finestra.TxtAnticipiE, Qt::Key_Tab);
    EXPECT_EQ(finestra.TxtAnticipiE->text(), "1,2,3");
    supporto::Clicca(finestra, "CmdConf");
    supporto::ExpectMessaggio(c.messaggi, "L'importo degli anticipi/acconti indicato non è un numero valido.",
                              "TORVEXIN", Icona::Critico);
    EXPECT_TRUE(finestra.isVisible());
    EXPECT_EQ(finestra.TxtAnticipiE->text(), "1,2,3");
    EXPECT_DOUBLE_EQ(Valore("SELECT TotaleAnticipiEuro FROM Rendiconti").toDouble(), 250.0);
}

class FinestreFrontespizioDebug : public prova::PraticaRendiconto
{
protected:
    FinestreFrontespizioDebug() : PraticaRendiconto({"DEBUG"}) {}
};

// Debug mode says a failed load once more and goes on: it never repeats the failed read.
TEST_F(FinestreFrontespizioDebug, CaricamentoFallitoSenzaRipetizioni)
{
    Esegui("DELETE FROM Rendiconti_Frontespizio_Sez3");
    finalreport::Sezione3 banca(*c);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(c.messaggi.Mostrati().front().testo, "Sezione3(CaricaDati) - 3021 - Nessun record corrente.");
    EXPECT_EQ(c.messaggi.Mostrati().front().titolo, "Dati Bancari");
    EXPECT_EQ(c.messaggi.Ultimo().testo, "RESUME");
    c.messaggi.Azzera();
    FinestraSede sede(*c, TipoSede::Amministrativa);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(c.messaggi.Mostrati().front().titolo, "Sede Amministrativa");
    EXPECT_EQ(c.messaggi.Ultimo().testo, "RESUME SedeAmministrativa - CaricaDati");
}

} // namespace

// Section 4 has no Escape of its own, only "Annulla/Esci": an amount typed is not thrown away
// unasked. Escape asks as the document editor does; No keeps the window and the amount, and nothing
// is stored; Yes leaves without storing it. With nothing typed, Escape leaves at once.
TEST_F(FinestreFrontespizio, EscChiedePrimaDiScartareGliAnticipiDigitati)
{
    Esegui("UPDATE Rendiconti SET TotaleAnticipiEuro = NULL");
    supporto::QuandoApertaEChiusa<finalreport::Sez4>([&](finalreport::Sez4& finestra) {
        finestra.TxtAnticipiE->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(finestra.TxtAnticipiE, "4000");
        supporto::EscChiedeNoPoiSi(c.messaggi, finestra, *finestra.TxtAnticipiE);
    });
    finalreport::ApriSez4(*c);
    EXPECT_TRUE(Valore("SELECT TotaleAnticipiEuro FROM Rendiconti").isNull());
    EXPECT_EQ(c.messaggi.Mostrati().size(), 2U);

    supporto::QuandoApertaEChiusa<finalreport::Sez4>([](finalreport::Sez4& finestra) {
        finestra.TxtAnticipiE->setFocus(Qt::TabFocusReason);
        QTest::keyClick(finestra.TxtAnticipiE, Qt::Key_Escape);
    });
    finalreport::ApriSez4(*c);
    EXPECT_EQ(c.messaggi.Mostrati().size(), 2U);
}
