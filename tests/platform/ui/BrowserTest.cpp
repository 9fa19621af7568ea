#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <httplib.h>

#include "ServiziRegioneProva.h"
#include "platform/ui/Browser.h"
#include "support/MotoreBrowserAssente.h"

using strumenti::ServiziRegioneProva;

TEST(Browser, LeggeIlTestoDellaPaginaDiAccessoENonMostraUnaPaginaIrraggiungibile)
{
    ServiziRegioneProva servizi(ORVALDA_CARTELLA_DEMO);
    ASSERT_TRUE(servizi.Avvia());
    const QUrl accesso(servizi.Origine() + ServiziRegioneProva::PercorsoAccesso + QStringLiteral("?a=a"));
    platform::Browser browser;

    const platform::TestoPagina letta = browser.Apri(accesso, 30);
    EXPECT_TRUE(letta.caricata);
    EXPECT_EQ(letta.testo.trimmed(), "Risposta: OK;1234567890123456789;1234567890123;AB12");

    servizi.Ferma();
    const platform::TestoPagina spenta = browser.Apri(accesso, 30);
    EXPECT_FALSE(spenta.caricata);
    // Plain http towards another computer is not even tried.
    EXPECT_FALSE(browser.Apri(QUrl("http://identita.regione-ostrevia.example/x"), 30).caricata);
}

// Made in a window already open, the browser reads its page out of sight; shown afterwards, it has
// the page in its place.
TEST(Browser, FattoInUnaFinestraApertaLeggeLaPaginaEMostratoLaMostra)
{
    ServiziRegioneProva servizi(ORVALDA_CARTELLA_DEMO);
    ASSERT_TRUE(servizi.Avvia());
    const QUrl accesso(servizi.Origine() + ServiziRegioneProva::PercorsoAccesso + QStringLiteral("?a=a"));
    QWidget finestra;
    auto* colonna = new QVBoxLayout(&finestra);
    finestra.resize(600, 400);
    finestra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&finestra));

    auto* browser = new platform::Browser(&finestra);
    browser->hide();
    EXPECT_EQ(browser->Apri(accesso, 30).testo.trimmed(),
              "Risposta: OK;1234567890123456789;1234567890123;AB12");
    colonna->addWidget(browser);
    browser->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser->childAt(browser->rect().center()) != nullptr; }));
    EXPECT_TRUE(browser->Apri(accesso, 30).caricata);
}

// A page that ends loading shortly before the wait is over is still read: reading the text of a
// loaded page, on a busy machine slow, has a wait of its own. The page's picture comes late, so that
// the page ends loading 1.5 s before the time-out, and a request its script makes once loaded holds
// the page (and the reading) until 0.5 s after the time-out.
TEST(Browser, UnaPaginaCaricataAllUltimoSiLeggeAncoraDopoLAttesa)
{
    std::mutex guardia;
    std::condition_variable segnale;
    bool immagine = false;
    bool lettura = false;
    const auto attendi = [&](const bool& libero) {
        std::unique_lock<std::mutex> blocco(guardia);
        segnale.wait(blocco, [&libero] { return libero; });
    };
    const auto libera = [&](bool& libero) {
        {
            const std::lock_guard<std::mutex> blocco(guardia);
            libero = true;
        }
        segnale.notify_all();
    };
    httplib::Server pagine;
    pagine.Get("/pronta", [](const httplib::Request&, httplib::Response& risposta) {
        risposta.set_content("<html><body>Pronta</body></html>", "text/html");
    });
    pagine.Get("/", [](const httplib::Request&, httplib::Response& risposta) {
        risposta.set_content(
            "<html><body>Risposta: OK;1<img src=\"/immagine\"><script>"
            "addEventListener('load', function () { setTimeout(function () { "
            "var r = new XMLHttpRequest(); r.open('GET', '/trattiene', false); r.send(); }, 0); });"
            "</script></body></html>",
            "text/html");
    });
    pagine.Get("/immagine", [&](const httplib::Request&, httplib::Response& risposta) {
        attendi(immagine);
        risposta.set_content("", "image/gif");
    });
    pagine.Get("/trattiene", [&](const httplib::Request&, httplib::Response& risposta) {
        attendi(lettura);
        risposta.set_content("", "text/plain");
    });
    const int porta = pagine.bind_to_any_port("127.0.0.1");
    ASSERT_GT(porta, 0);
    std::thread ascolto([&pagine] { pagine.listen_after_bind(); });
    const QString origine = QStringLiteral("http://127.0.0.1:%1").arg(porta);

    platform::TestoPagina letta;
    {
        platform::Browser browser;
        // The engine's processes started, as by the first page the program reads.
        EXPECT_TRUE(browser.Apri(QUrl(origine + QStringLiteral("/pronta")), 60).caricata);
        constexpr int secondi = 3;
        const QObject tempi;
        QTimer::singleShot(1500, &tempi, [&] { libera(immagine); });
        QTimer::singleShot(secondi * 1000 + 500, &tempi, [&] { libera(lettura); });
        letta = browser.Apri(QUrl(origine + QStringLiteral("/")), secondi);
        libera(immagine);
        libera(lettura);
    }
    pagine.stop();
    ascolto.join();
    EXPECT_TRUE(letta.caricata);
    EXPECT_EQ(letta.testo.trimmed(), "Risposta: OK;1");
}

TEST(Browser, SenzaIlModuloDelMotoreLoDiceAlPostoDellaPaginaENonApreNulla)
{
    const QString atteso =
        QString::fromUtf8("Il browser integrato non è disponibile: il modulo \"orvalda_browser.so\" non si trova "
                          "nella cartella del programma (") +
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) +
        QString::fromUtf8(") o non può essere caricato. Reinstallare il programma.");
    for (const bool guasto : {false, true}) {
        SCOPED_TRACE(guasto ? "modulo guasto" : "modulo mancante");
        supporto::MotoreBrowserAssente assente(guasto);
        platform::Browser browser;
        EXPECT_FALSE(browser.Disponibile());
        EXPECT_EQ(browser.MotoreMancante(), atteso);
        const auto* avviso = browser.findChild<QLabel*>("lblMotoreMancante");
        ASSERT_NE(avviso, nullptr);
        EXPECT_EQ(avviso->text(), atteso);
        const platform::TestoPagina letta = browser.Apri(QUrl("https://127.0.0.1:1/accesso"), 1);
        EXPECT_FALSE(letta.caricata);
        EXPECT_EQ(letta.errore, atteso);
        EXPECT_EQ(browser.Versione(), "");
        EXPECT_EQ(platform::VersioneMotore(), "");
    }
}

TEST(Browser, LeOpzioniDelMotoreAggiungonoAQuelleDellUtenteSoloIlSilenzio)
{
    const struct
    {
        const char* utente;
        bool amministratore;
        bool debug;
        const char* attese;
    } casi[] = {
        {"", true, false, "--no-sandbox --log-level=3"},
        {"", false, false, "--log-level=3"},
        {"", true, true, "--no-sandbox"},
        {"", false, true, ""},
        // The user's own options are kept as they are: no sandbox option is added to them.
        {"--disable-gpu", true, false, "--disable-gpu --log-level=3"},
        {"--enable-logging --v=1", false, false, "--enable-logging --v=1"},
        {"--no-sandbox --log-level=0", true, false, "--no-sandbox --log-level=0"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(caso.utente) + (caso.amministratore ? " root" : "") +
                     (caso.debug ? " DEBUG" : ""));
        EXPECT_EQ(platform::OpzioniMotore(caso.utente, caso.amministratore, caso.debug), caso.attese);
    }
}

namespace {

constexpr const char* VariabileFiglioTerminale = "ORVALDA_FIGLIO_TERMINALE";
constexpr const char* MessaggioProgramma = "orvalda: un errore del programma";
constexpr const char* VariabileFiglioRinvii = "ORVALDA_FIGLIO_RINVII";

// What a case run in a process of its own wrote.
struct EsitoFiglio
{
    QString uscita;
    QString terminale;
};

// Runs one case of this program in a process of its own (an engine started afresh, with the options
// of the environment given) and asserts that it passed.
void EseguiFiglio(const char* caso, const QProcessEnvironment& ambiente, EsitoFiglio& esito)
{
    QProcess figlio;
    figlio.setProcessEnvironment(ambiente);
    figlio.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=") + QString::fromLatin1(caso)});
    ASSERT_TRUE(figlio.waitForStarted());
    if (!figlio.waitForFinished(180000)) {
        figlio.kill();
        figlio.waitForFinished();
        FAIL() << "il processo figlio non finisce";
    }
    esito.uscita = QString::fromLocal8Bit(figlio.readAllStandardOutput());
    esito.terminale = QString::fromLocal8Bit(figlio.readAllStandardError());
    ASSERT_TRUE(figlio.exitStatus() == QProcess::NormalExit && figlio.exitCode() == 0 &&
                esito.uscita.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << esito.uscita.toStdString() << esito.terminale.toStdString();
}

} // namespace

// The child of the case below: sets the browser up as the program's start does, then opens a page
// whose script writes on the console and fails, and a page of a server whose certificate no
// authority signed (the engine reports the refusal as an error of its own).
TEST(BrowserFiglioTerminale, ApreLePagine)
{
    const QByteArray modo = qgetenv(VariabileFiglioTerminale);
    if (modo.isEmpty()) {
        return;
    }
    platform::PreparaBrowser(modo == "DEBUG");
    qWarning("%s", MessaggioProgramma);

    QTemporaryDir cartella;
    const QString certificato = cartella.filePath("cert.pem");
    const QString chiave = cartella.filePath("key.pem");
    ASSERT_TRUE(strumenti::CreaCertificatoAutofirmato(certificato, chiave));
    ServiziRegioneProva sicuri(ORVALDA_CARTELLA_DEMO);
    ASSERT_TRUE(sicuri.Avvia(0, certificato, chiave));
    const QUrl rifiutata(sicuri.Origine() + ServiziRegioneProva::PercorsoAccesso + QStringLiteral("?a=a"));

    httplib::Server pagine;
    pagine.Get("/", [](const httplib::Request&, httplib::Response& risposta) {
        risposta.set_content("<html><body><p>Pagina</p><script>console.warn('avviso della pagina'); "
                             "console.error('errore della pagina'); nonDefinita();</script></body></html>",
                             "text/html");
    });
    const int porta = pagine.bind_to_any_port("127.0.0.1");
    ASSERT_GT(porta, 0);
    std::thread ascolto([&pagine] { pagine.listen_after_bind(); });
    bool caricata = false;
    bool rifiutataCaricata = true;
    {
        platform::Browser browser;
        caricata = browser.Apri(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(porta)), 60).caricata;
        rifiutataCaricata = browser.Apri(rifiutata, 60).caricata;
    }
    pagine.stop();
    ascolto.join();
    EXPECT_TRUE(caricata);
    EXPECT_FALSE(rifiutataCaricata);
}

// What reaches the user's terminal: the program's own warnings, but neither the engine's log lines,
// nor the pages' console, nor the engine's set-up report; debug mode shows them all.
TEST(Browser, IlTerminaleMostraGliErroriDelProgrammaNonIMessaggiDelMotore)
{
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "DEBUG" : "utente");
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(VariabileFiglioTerminale),
                        debug ? QStringLiteral("DEBUG") : QStringLiteral("UTENTE"));
        // The options a user may give the engine (no sandbox as root, no GPU offscreen), and no
        // logging rules of the user's.
        ambiente.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                        QStringLiteral("--no-sandbox --disable-gpu"));
        ambiente.remove(QStringLiteral("QT_LOGGING_RULES"));
        ambiente.remove(QStringLiteral("QT_LOGGING_CONF"));
        EsitoFiglio esito;
        ASSERT_NO_FATAL_FAILURE(EseguiFiglio("BrowserFiglioTerminale.ApreLePagine", ambiente, esito));
        const QString& terminale = esito.terminale;
        EXPECT_TRUE(terminale.contains(QString::fromLatin1(MessaggioProgramma))) << terminale.toStdString();
        EXPECT_EQ(terminale.contains(QStringLiteral(":ERROR:")), debug) << terminale.toStdString();
        EXPECT_EQ(terminale.contains(QStringLiteral("js: errore della pagina")), debug)
            << terminale.toStdString();
        EXPECT_EQ(terminale.contains(QStringLiteral("js: Uncaught ReferenceError")), debug)
            << terminale.toStdString();
        EXPECT_EQ(terminale.contains(QStringLiteral("qt.webenginecontext")), debug)
            << terminale.toStdString();
    }
}

// The rule a page's requests follow, without the engine.
TEST(Browser, LeRichiesteDellaPaginaSeguonoLaRegolaDelProgramma)
{
    const struct
    {
        const char* indirizzo;
        bool ammessa;
    } casi[] = {
        {"https://identita.example/accesso", true},   {"http://127.0.0.1:8080/modulo", true},
        {"http://192.0.2.1/modulo", false},            {"wss://identita.example/canale", true},
        {"ws://localhost:8080/canale", true},          {"ws://192.0.2.1/canale", false},
        {"data:image/gif;base64,R0lGODlhAQABAAAAACw=", true}, {"blob:https://identita.example/1f2e", true},
        {"about:blank", true},                        {"about:srcdoc", true},
        {"about:config", false},                      {"file:///etc/passwd", false},
        {"ftp://192.0.2.1/file", false},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(platform::Browser::RichiestaAmmessa(QUrl(QString::fromLatin1(caso.indirizzo))), caso.ammessa)
            << caso.indirizzo;
    }
}

// The child of the case below. Its engine sends every request for another computer to the test's
// own server, as to a proxy, so that whatever the browser lets go towards another computer arrives
// there instead of the network; requests for this computer go straight to their servers.
TEST(BrowserFiglioRinvii, NonVaInChiaroVersoAltriComputer)
{
    if (qEnvironmentVariableIsEmpty(VariabileFiglioRinvii)) {
        return;
    }
    // A documentation address (TEST-NET-1): another computer, which no network needs to reach.
    const std::string altrove = "192.0.2.1";
    std::mutex guardia;
    std::set<std::string> raggiunte;
    httplib::Server server;
    server.set_logger([&](const httplib::Request& richiesta, const httplib::Response&) {
        if (richiesta.target.rfind('/', 0) != 0) {
            const std::lock_guard<std::mutex> blocco(guardia);
            raggiunte.insert(richiesta.method + ' ' + richiesta.target);
        }
    });
    const auto paginaAltrove = [](const httplib::Request&, httplib::Response& risposta) {
        risposta.set_header("Access-Control-Allow-Origin", "*");
        risposta.set_content("<html><body>Pagina di un altro computer</body></html>", "text/html");
    };
    server.Get("http://.*", paginaAltrove);
    server.Post("http://.*", paginaAltrove);
    server.Get("/qui", [](const httplib::Request&, httplib::Response& risposta) {
        risposta.set_content("<html><body>Pagina di questo computer</body></html>", "text/html");
    });
    const auto rinvio = [&](const httplib::Request&, httplib::Response& risposta) {
        risposta.set_redirect("http://" + altrove + "/rinviata", 307);
    };
    server.Get("/rinvio", rinvio);
    server.Post("/rinvio", rinvio);
    // A page of this computer whose picture, script, post, web socket and frames lie on the other
    // computer, or are sent on to it, and whose forms are posted there, directly or sent on (a 307
    // keeps the post).
    server.Get("/pagina", [](const httplib::Request&, httplib::Response& risposta) {
        risposta.set_content(R"(<html><body><p>Pagina</p>
<img src="http://192.0.2.1/immagine"><script src="http://192.0.2.1/script.js"></script>
<script>var r = new XMLHttpRequest();
try { r.open('POST', 'http://192.0.2.1/modulo', false); r.send('a=b'); } catch (e) {}
try { new WebSocket('ws://192.0.2.1/ws'); } catch (e) {}</script>
<iframe src="http://192.0.2.1/riquadro"></iframe><iframe src="/rinvio"></iframe>
<iframe name="uno"></iframe><iframe name="due"></iframe>
<form method="post" target="uno" action="http://192.0.2.1/invio"><input name="a" value="b"></form>
<form method="post" target="due" action="/rinvio"><input name="a" value="b"></form>
<script>document.forms[0].submit(); document.forms[1].submit();</script></body></html>)",
                             "text/html");
    });
    const int porta = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(porta, 0);
    std::thread ascolto([&server] { server.listen_after_bind(); });
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") +
                " --proxy-server=http://127.0.0.1:" + QByteArray::number(porta));

    ServiziRegioneProva servizi(ORVALDA_CARTELLA_DEMO);
    ASSERT_TRUE(servizi.Avvia());
    // Each case at an address of its own: the engine keeps permanent redirects.
    const auto assistenza = [&servizi](const std::string& caso) {
        return QUrl(servizi.Origine() + ServiziRegioneProva::PercorsoAssistenza +
                    QStringLiteral("?fr=a@b.it&caso=") + QString::fromStdString(caso));
    };
    const QString qui = QStringLiteral("http://localhost:%1/").arg(porta);
    {
        platform::Browser browser;
        // The support form's address on this computer sends the browser on to plain http elsewhere:
        // the page is not shown, as if that address had been named.
        for (const int stato : {301, 302, 307, 308}) {
            SCOPED_TRACE(stato);
            servizi.ImpostaRinvio(ServiziRegioneProva::PercorsoAssistenza,
                                  "http://" + altrove + "/assistenza-" + std::to_string(stato), stato);
            const platform::TestoPagina letta = browser.Apri(assistenza(std::to_string(stato)), 60);
            EXPECT_FALSE(letta.caricata) << letta.testo.toStdString();
        }
        EXPECT_FALSE(
            browser.Apri(QUrl(QString::fromStdString("http://" + altrove + "/diretta")), 60).caricata);
        // Sent on to this computer, the browser follows and the page shows; sent on to https
        // elsewhere, it follows too, through the proxy, which cannot serve it.
        servizi.ImpostaRinvio(ServiziRegioneProva::PercorsoAssistenza, qui.toStdString() + "qui");
        const platform::TestoPagina locale = browser.Apri(assistenza("qui"), 60);
        EXPECT_TRUE(locale.caricata);
        EXPECT_EQ(locale.testo.trimmed(), "Pagina di questo computer");
        servizi.ImpostaRinvio(ServiziRegioneProva::PercorsoAssistenza, "https://" + altrove + "/sicura");
        EXPECT_FALSE(browser.Apri(assistenza("https"), 60).caricata);
        // The requests of a page of this computer towards plain http elsewhere are not sent; the
        // page shows.
        const platform::TestoPagina pagina = browser.Apri(QUrl(qui + QStringLiteral("pagina")), 60);
        EXPECT_TRUE(pagina.caricata);
        EXPECT_TRUE(pagina.testo.contains(QStringLiteral("Pagina"))) << pagina.testo.toStdString();
    }
    server.stop();
    ascolto.join();
    // Only the https address went out: nothing in plain http.
    EXPECT_EQ(raggiunte, std::set<std::string>({"CONNECT " + altrove + ":443"}));
}

// An address of the browser's page on this computer that sends it on (301, 302, 307, 308) to plain
// http on another computer is refused as that address would be, before any connection; so are the
// page's pictures, frames, scripts and posts towards plain http elsewhere.
TEST(Browser, NonSegueRinviiNeRichiesteInChiaroVersoAltriComputer)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(VariabileFiglioRinvii), QStringLiteral("1"));
    EsitoFiglio esito;
    EseguiFiglio("BrowserFiglioRinvii.NonVaInChiaroVersoAltriComputer", ambiente, esito);
}
