/*
 * Takes the final report's transmission window through its two ways out, the upload to the server
 * and the copy to a file, against a test server that records what it receives. Both ways require a
 * report already printed, ask for an e-mail address, build the attachment and, only when they
 * succeed, raise the number kept in Rendiconti_Trasmessi. That number goes into the name of the
 * next attachment, so the order of the operations within a test matters. Handlers for the windows
 * that open on the way are set before the click that leads to them.
 */
#include "transmission/ui/Trasmis.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "../RendicontoCompleto.h"
#include "../ServiziTrasmissione.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"
#include "transmission/Allegati.h"
#include "transmission/ui/IndMail.h"
#include "transmission/ui/ComandiTrasmissione.h"
#include "transmission/ui/frmInet.h"

namespace {

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

// Bases are built in the order listed here, so the services are up before RendicontoCompleto
// receives the result of Ini().
class TrasmissioneRendiconto : public ::testing::Test,
                               public prova::ConServizi,
                               public prova::RendicontoCompleto
{
protected:
    TrasmissioneRendiconto() : prova::RendicontoCompleto({}, Ini())
    {
        // The version refusal test makes the server answer with 1.3.9 against this number.
        c->VersioneProgramma = QStringLiteral("Ver. 1.3.8");
        // The printed state is kept both in the database and in the context, so both are set here
        // to describe the same report.
        Esegui("UPDATE Corsi SET RendicontoTrasmesso = 1, DataStampa = '18/07/2024'");
        c->RendicontoTrasmesso = true;
    }
    // An invalid value means that no transmission has been registered; otherwise it is the number
    // of the last one.
    QVariant Trasmissioni() { return Valore("SELECT NumTrasm FROM Rendiconti_Trasmessi"); }
    // The upload window: an address typed and sent.
    static void Invia()
    {
        // Call this before the click on cmdSend: that click returns only when the upload window is
        // done, so nothing after it could still fill in the address.
        supporto::QuandoAperta<transmission::frmInet>([](transmission::frmInet& f) {
            f.txFrom->setText(QStringLiteral("ente@prova.example"));
            supporto::Clicca(f, "Cmd_Send");
        });
    }
};

// The address boxes show the last confirmed address when the user comes to them; an address being
// typed stays when the window only loses the keyboard and gets it back.
TEST_F(TrasmissioneRendiconto, IndirizzoDigitatoFermoQuandoLaFinestraPerdeLaTastiera)
{
    c->registro.Scrivi(platform::Registro::SezionePrincipale, QStringLiteral("E-Mail"),
                       QStringLiteral("vecchio@prova.example"));
    transmission::IndMail m(*c);
    transmission::frmInet f(*c);
    // The two boxes live in different windows but must behave alike, so each goes through the same
    // steps in its own window.
    for (QLineEdit* casella : {m.Txt_EMail, f.txFrom}) {
        SCOPED_TRACE(casella->objectName().toStdString());
        QWidget* finestra = casella->window();
        finestra->show();
        finestra->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(finestra));
        // The focus reason matters: arriving with Tab counts as the user coming to the box, which
        // loads and selects the confirmed address.
        casella->setFocus(Qt::TabFocusReason);
        // The selection of the address shown waits for a click that may follow.
        QCoreApplication::processEvents();
        EXPECT_EQ(casella->text(), "vecchio@prova.example");
        EXPECT_EQ(casella->selectedText(), "vecchio@prova.example");
        // The whole address is selected, so the first key typed replaces it.
        QTest::keyClicks(casella, "nuovo@prova");
        supporto::TastieraAltroveEIndietro(*casella);
        EXPECT_EQ(casella->text(), "nuovo@prova");
        // These keys must land at the end of the text. Had the box selected its content again on
        // the window's return, they would have replaced "nuovo@prova" instead of completing it.
        QTest::keyClicks(casella, ".example");
        EXPECT_EQ(casella->text(), "nuovo@prova.example");
        // Left and come back to, it shows the confirmed address again.
        QTest::keyClick(casella, Qt::Key_Tab);
        // The typed address was never confirmed, so the registry still holds the old one and the
        // box goes back to it.
        casella->setFocus(Qt::BacktabFocusReason);
        EXPECT_EQ(casella->text(), "vecchio@prova.example");
        finestra->hide();
    }
}

TEST_F(TrasmissioneRendiconto, NonStampatoNonSiTrasmetteNeSiCopia)
{
    // Only the database is changed, while c->RendicontoTrasmesso stays true from the fixture: the
    // refusal shows that the window goes by the database.
    Esegui("UPDATE Corsi SET RendicontoTrasmesso = 0");
    transmission::Trasmis f(*c);
    f.show();
    EXPECT_EQ(f.windowTitle(), "Trasmissione dei dati di costo");
    EXPECT_EQ(f.lblNumPratica->text(), " 2016/45 ");
    for (const char* comando : {"cmdSend", "cmdSalva"}) {
        c.messaggi.Azzera();
        supporto::Clicca(f, comando);
        supporto::ExpectMessaggio(c.messaggi,
                                  "Il rendiconto non è stato stampato.\nNon è possibile trasmettere.",
                                  "Trasmissione Rendiconto non abilitata.", Icona::Critico);
    }
    EXPECT_FALSE(Trasmissioni().isValid());
}

TEST_F(TrasmissioneRendiconto, InviiECopiaRegistratiUnoDopoLAltro)
{
    transmission::Trasmis f(*c);
    f.show();
    support::VerificaImpaginazione(f);

    // The first send asks nothing: the register holds no row yet.
    Invia();
    // The click covers the whole send, from the address to the registration, so the results can be
    // checked right after it.
    supporto::Clicca(f, "cmdSend");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Trasmissione dati alla Regione");
    EXPECT_EQ(Trasmissioni().toLongLong(), 1);
    EXPECT_EQ(trasmissioni().Versioni().size(), 1u);
    ASSERT_EQ(trasmissioni().Caricamenti().size(), 1u);
    // The body opens with the attachment's name and a line break, 28 characters in all. The digit
    // before the extension is the number of the transmission: 71 for this first one, 73 for the
    // third.
    EXPECT_EQ(trasmissioni().Caricamenti()[0].corpo.substr(0, 28), "TORVEXIN_R1_2016-45_71.A123\n");
    EXPECT_EQ(c->registro.Leggi("TORVEXIN", "E-Mail"), "ente@prova.example");

    // A second send asks first.
    c.messaggi.Rispondi(Risposta::Ok);
    Invia();
    supporto::Clicca(f, "cmdSend");
    // The question is the last message but one, because the outcome of the send is shown after it.
    EXPECT_EQ(c.messaggi.Mostrati().at(c.messaggi.Mostrati().size() - 2).titolo,
              "Trasmissione del Rendiconto");
    EXPECT_EQ(Trasmissioni().toLongLong(), 2);

    // The copy: no version check, the address confirmed, the attachment copied and registered.
    QTemporaryDir cartella;
    const QString destinazione = cartella.filePath("copia.A123");
    // The file selector's answer is queued like those of the messages; the name it proposed is
    // checked further down.
    c.selettori.RispondiFile(destinazione);
    c.messaggi.Rispondi(Risposta::No);
    supporto::QuandoAperta<transmission::IndMail>([](transmission::IndMail& m) {
        m.Txt_EMail->setText(QStringLiteral("ente@prova.example"));
        supporto::Clicca(m, "img_Conferma");
    });
    supporto::Clicca(f, "cmdSalva");
    supporto::ExpectMessaggio(c.messaggi,
                              "Copia effettuata.\nLa trasmissione è stata registrata tra le\nle trasmissioni "
                              "effettuate.",
                              "TORVEXIN", Icona::Informazione);
    EXPECT_EQ(Trasmissioni().toLongLong(), 3);
    EXPECT_EQ(
        c.selettori.ProposteSalvataggio(),
        std::vector<QString>({QDir(Percorso("TrasmissioniR1")).filePath("TORVEXIN_R1_2016-45_73.A123")}));
    // The user's file exists while the attachment built for the copy has been removed from its own
    // folder, so no second file is left behind.
    EXPECT_TRUE(QFile::exists(destinazione));
    EXPECT_FALSE(QFile::exists(Percorso("TORVEXIN_R1_2016-45_73.A123")));
    // The next attachment carries 4.
    EXPECT_EQ(transmission::CreaAllegatoR1(*c).nomeFile, "TORVEXIN_R1_2016-45_74.A123");
}

TEST_F(TrasmissioneRendiconto, UnInvioNonConfermatoNonRegistra)
{
    // The upload reaches the server but is answered with an error. The number may go up only on a
    // confirmed upload, so the register must stay empty.
    trasmissioni().ImpostaRispostaUpload(strumenti::TrasmissioniProva::Risposta::ParolaErrore);
    transmission::Trasmis f(*c);
    f.show();
    Invia();
    supporto::Clicca(f, "cmdSend");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Errore restituito dal Server");
    EXPECT_FALSE(Trasmissioni().isValid());
}

TEST_F(TrasmissioneRendiconto, VersioneRifiutataLasciaAperto)
{
    trasmissioni().ImpostaRispostaVersione("1.3.9#1.3.9#N#");
    transmission::Trasmis f(*c);
    f.show();
    // The handler runs while the upload window is open, so it can look at the window between the
    // refusal and the exit.
    supporto::QuandoAperta<transmission::frmInet>([](transmission::frmInet& m) {
        m.txFrom->setText(QStringLiteral("nuovo@prova.example"));
        supporto::Clicca(m, "Cmd_Send");
        // Still open after the refusal; the address typed was kept all the same.
        EXPECT_TRUE(m.isVisible());
        // The refusal does not close the window, so the handler has to, or the click on cmdSend
        // would not return.
        supporto::Clicca(m, "Cmd_Esci");
    });
    supporto::Clicca(f, "cmdSend");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Controllo Versione");
    // The address is stored before the version is checked, so a refused version does not lose it.
    EXPECT_EQ(c->registro.Leggi("TORVEXIN", "E-Mail"), "nuovo@prova.example");
    EXPECT_TRUE(trasmissioni().Caricamenti().empty());
    EXPECT_FALSE(Trasmissioni().isValid());
}

TEST_F(TrasmissioneRendiconto, IndirizzoNonConfermatoNessunaCopia)
{
    transmission::Trasmis f(*c);
    f.show();
    // The answers are used up in the order of the questions, so these two lines cannot be swapped
    // freely once one of the answers changes.
    c.messaggi.Rispondi(Risposta::No); // no version check
    c.messaggi.Rispondi(Risposta::No); // leave without an address
    supporto::QuandoAperta<transmission::IndMail>(
        [](transmission::IndMail& m) { supporto::Clicca(m, "Cmd_X"); });
    supporto::Clicca(f, "cmdSalva");
    // The question about leaving comes just before the final refusal, hence the last message but
    // one.
    EXPECT_EQ(c.messaggi.Mostrati().at(c.messaggi.Mostrati().size() - 2).titolo, "Esci");
    supporto::ExpectMessaggio(
        c.messaggi,
        "E' necessario specificare un indirizzo di posta\nelettronica per poter procedere al "
        "salvataggio dei dati.",
        "Salvataggio Dati", Icona::Esclamazione);
    // The copy stops before the file selector, so no name was ever proposed.
    EXPECT_TRUE(c.selettori.ProposteSalvataggio().empty());
    EXPECT_FALSE(Trasmissioni().isValid());
}

TEST(TrasmissioneRendicontoDebug, NessunControlloDiVersioneEFileConservato)
{
    // The fixture passes an empty argument list to RendicontoCompleto. This test needs "DEBUG"
    // there, so it builds its own object from the same bases, in the same order.
    struct Debug : prova::ConServizi, prova::RendicontoCompleto
    {
        Debug() : prova::RendicontoCompleto({"DEBUG"}, Ini()) {}
    } p;
    p.Esegui("UPDATE Corsi SET RendicontoTrasmesso = 1");
    p.c.messaggi.Azzera();
    supporto::QuandoAperta<transmission::frmInet>([](transmission::frmInet& m) {
        m.txFrom->setText(QStringLiteral("ente@prova.example"));
        supporto::Clicca(m, "Cmd_Send");
    });
    // Called directly, without the Trasmis window and its own checks in front of it.
    EXPECT_TRUE(transmission::ApriFrmInet(*p.c, "TrasmisRendiconto"));
    EXPECT_TRUE(p.trasmissioni().Versioni().empty());
    // In this mode the attachment's name gets the prefix DEBUG_ and the file stays on disk after
    // the send.
    EXPECT_TRUE(QFile::exists(p.Percorso("DEBUG_TORVEXIN_R1_2016-45_71.A123")));
}

// While each request of the send waits, its commands disabled, the window says what it waits for;
// the panel is gone once the answers are in.
TEST_F(TrasmissioneRendiconto, OgniAttesaDellInvioDiceCosaAttende)
{
    struct Vista
    {
        // The starting values are the opposite of what is expected, so a view that is never taken
        // makes the test fail.
        bool comandi = true;
        bool pannello = false;
        QString testo;
    };
    Vista versione;
    Vista invio;
    // Set by the handler, because the upload window is at hand only there and not after cmdSend
    // returns.
    bool chiusa = false;
    transmission::Trasmis f(*c);
    f.show();
    supporto::QuandoAperta<transmission::frmInet>([&](transmission::frmInet& m) {
        const auto guarda = [&m](Vista& vista) {
            // True if either command is enabled, so a false value proves that both are disabled.
            vista.comandi = m.Cmd_Send->isEnabled() || m.Cmd_Esci->isEnabled();
            vista.pannello = m.Panel_Attesa->isVisible();
            vista.testo = m.Panel_Attesa->text();
        };
        // The wrapper looks at the window at the moment the request is due, then calls the real
        // function, so the send still runs to its end and is registered.
        m.controllaVersione = [&, guarda](platform::Contesto& ctx, transmission::VarianteVersione variante) {
            guarda(versione);
            return transmission::ControllaVersione(ctx, variante);
        };
        m.inviaAllegato = [&, guarda](platform::Contesto& ctx, const QString& file) {
            guarda(invio);
            return transmission::InviaAllegato(ctx, file);
        };
        m.txFrom->setText(QStringLiteral("ente@prova.example"));
        supporto::Clicca(m, "Cmd_Send");
        chiusa = !m.isVisible() && !m.Panel_Attesa->isVisible();
    });
    supporto::Clicca(f, "cmdSend");
    ASSERT_EQ(trasmissioni().Caricamenti().size(), 1u);
    EXPECT_FALSE(versione.comandi);
    EXPECT_TRUE(versione.pannello);
    EXPECT_EQ(versione.testo, transmission::frmInet::TestoVersione);
    EXPECT_TRUE(versione.testo.startsWith("Controllo della versione del programma in corso..."));
    EXPECT_FALSE(invio.comandi);
    EXPECT_TRUE(invio.pannello);
    EXPECT_EQ(invio.testo, transmission::frmInet::TestoInvio);
    EXPECT_TRUE(invio.testo.startsWith("Invio dei dati alla Regione in corso..."));
    EXPECT_TRUE(chiusa);
    EXPECT_EQ(Trasmissioni(), QVariant(1));
}

TEST_F(TrasmissioneRendiconto, ImpaginazioneConCaratteriGrandi)
{
    support::CaratteriIngranditi grandi;
    transmission::Trasmis f(*c);
    support::VerificaImpaginazione(f);
    // The panel is filled and shown by hand, which checks its layout without making any request.
    f.Panel_Attesa->setText(transmission::TestoAttesaVersione());
    f.Panel_Attesa->show();
    support::VerificaImpaginazione(f, "attesa");
    transmission::frmInet inet(*c);
    support::VerificaImpaginazione(inet);
    for (const QString& testo : {transmission::frmInet::TestoVersione, transmission::frmInet::TestoEstrazione,
                                 transmission::frmInet::TestoInvio}) {
        inet.Panel_Attesa->setText(testo);
        inet.Panel_Attesa->show();
        // The first two words tell the cases apart in a failure: "attesa: Controllo della" for the
        // version and "attesa: Invio dei" for the upload.
        support::VerificaImpaginazione(inet, "attesa: " + testo.section(QLatin1Char(' '), 0, 1));
    }
    transmission::IndMail mail(*c);
    support::VerificaImpaginazione(mail);
}

} // namespace
