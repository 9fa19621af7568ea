#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <xcb/xcb.h>

#include "ServiziRegioneProva.h"
#include "platform/Messaggi.h"
#include "platform/ui/Browser.h"
#include "platform/ui/MessaggiQt.h"
#include "support/ServerXDiProva.h"

// The embedded browser on a real X server (a virtual one, Xvfb, as on remote desktops): loading it
// must leave the program's other windows where they were, in the same stacking, with the focus,
// and their message boxes painted. The test starts its own X server on a free display and runs its
// case as a child process on it; the windows are stand-ins of the home window and of a window
// opened over it (the final report's hub), as the program lays them out.

using strumenti::ServiziRegioneProva;

namespace {

constexpr const char* VariabileFiglio = "ORVALDA_FIGLIO_SCHERMO";

xcb_connection_t* ConnessioneX()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t RadiceX()
{
    return xcb_setup_roots_iterator(xcb_get_setup(ConnessioneX())).data->root;
}

// Where the X server shows the window, which is what the user sees (Qt's own idea of it can differ).
QPoint PosizioneSulloSchermo(QWidget& finestra)
{
    xcb_connection_t* connessione = ConnessioneX();
    const auto richiesta =
        xcb_translate_coordinates(connessione, static_cast<xcb_window_t>(finestra.winId()), RadiceX(), 0, 0);
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> risposta(
        xcb_translate_coordinates_reply(connessione, richiesta, nullptr), &free);
    return risposta ? QPoint(risposta->dst_x, risposta->dst_y) : QPoint(-1, -1);
}

// The program's top-level windows as the X server stacks them, the lowest first.
QList<xcb_window_t> PilaX()
{
    xcb_connection_t* connessione = ConnessioneX();
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> albero(
        xcb_query_tree_reply(connessione, xcb_query_tree(connessione, RadiceX()), nullptr), &free);
    QList<xcb_window_t> pila;
    if (albero) {
        const xcb_window_t* figli = xcb_query_tree_children(albero.get());
        pila = QList<xcb_window_t>(figli, figli + xcb_query_tree_children_length(albero.get()));
    }
    return pila;
}

bool Sopra(QWidget& alta, QWidget& bassa)
{
    const QList<xcb_window_t> pila = PilaX();
    return pila.indexOf(static_cast<xcb_window_t>(alta.winId())) >
           pila.indexOf(static_cast<xcb_window_t>(bassa.winId()));
}

void MostraEAttendi(QWidget& finestra)
{
    finestra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&finestra));
    QCoreApplication::processEvents();
}

// The user's click on the window: without a window manager nothing else gives it the focus back
// when a message box closes.
void Attiva(QWidget& finestra)
{
    finestra.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&finestra));
}

// A message box as the program shows it (over the active window), shown until it is read: where it
// is and what the screen shows there.
struct Riquadro
{
    QPoint posizione;
    QImage pixel;
};

Riquadro LeggiMessaggio()
{
    std::unique_ptr<QMessageBox> finestra(platform::CreaFinestraMessaggio(
        QStringLiteral("Salvataggio dati effettuato."), QStringLiteral("TORVEXIN"),
        platform::Icona::Informazione, platform::Pulsanti::Ok));
    finestra->setWindowModality(Qt::ApplicationModal);
    Riquadro letto;
    finestra->show();
    if (!QTest::qWaitForWindowExposed(finestra.get())) {
        ADD_FAILURE() << "il messaggio non compare sullo schermo";
        return letto;
    }
    QCoreApplication::processEvents();
    letto.posizione = PosizioneSulloSchermo(*finestra);
    letto.pixel =
        finestra->screen()
            ->grabWindow(0, letto.posizione.x(), letto.posizione.y(), finestra->width(), finestra->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    finestra->close();
    return letto;
}

// The share of the box's pixels that the screen shows otherwise than in the box read first.
double PixelDiversi(const QImage& prima, const QImage& dopo)
{
    if (prima.size() != dopo.size() || prima.isNull()) {
        return 1.0;
    }
    qint64 diversi = 0;
    for (int y = 0; y < prima.height(); ++y) {
        for (int x = 0; x < prima.width(); ++x) {
            diversi += prima.pixel(x, y) != dopo.pixel(x, y) ? 1 : 0;
        }
    }
    return static_cast<double>(diversi) / (static_cast<qint64>(prima.width()) * prima.height());
}

double PixelNeri(const QImage& immagine)
{
    qint64 neri = 0;
    for (int y = 0; y < immagine.height(); ++y) {
        for (int x = 0; x < immagine.width(); ++x) {
            neri += qGray(immagine.pixel(x, y)) < 32 ? 1 : 0;
        }
    }
    return immagine.isNull()
               ? 1.0
               : static_cast<double>(neri) / (static_cast<qint64>(immagine.width()) * immagine.height());
}

} // namespace

// The child's case, on the X server the test started (the login page's address given): the home
// window and the hub over it; the hub reads the identity login page with a browser it makes while
// open, as the auditor's request and the balance-release number do; then the support request's
// way, a page shown in a window of its own; the hub opened again after each; then the project
// download's way, a browser made with its window and the page read once that window is shown.
TEST(BrowserSulloSchermoFiglio, LeFinestreRestanoComeErano)
{
    const QString accesso = qEnvironmentVariable(VariabileFiglio);
    if (accesso.isEmpty()) {
        return;
    }
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");

    QWidget casa;
    casa.setWindowTitle(QStringLiteral("ORVALDA LAVORO"));
    casa.setGeometry(100, 50, 1000, 700);
    MostraEAttendi(casa);

    std::unique_ptr<QDialog> hub;
    auto apriHub = [&] {
        hub = std::make_unique<QDialog>(&casa);
        hub->setWindowTitle(QStringLiteral(" Rendiconto Finale"));
        auto* colonna = new QVBoxLayout(hub.get());
        colonna->addWidget(new QLabel(QStringLiteral("Dati di consuntivo non compilati.")));
        hub->resize(725, 470);
        MostraEAttendi(*hub);
        Attiva(*hub);
    };
    apriHub();
    const QPoint postoHub = PosizioneSulloSchermo(*hub);
    ASSERT_TRUE(Sopra(*hub, casa));
    const Riquadro primo = LeggiMessaggio();
    EXPECT_LT(PixelNeri(primo.pixel), 0.2) << "il messaggio è nero prima del browser";
    Attiva(*hub);

    {
        SCOPED_TRACE("pagina letta dal hub aperto");
        auto* WebBrowser1 = new platform::Browser(hub.get());
        WebBrowser1->hide();
        const platform::TestoPagina letta = WebBrowser1->Apri(QUrl(accesso), 60);
        EXPECT_TRUE(letta.caricata);
        EXPECT_EQ(letta.testo.trimmed(), "Risposta: OK;1234567890123456789;1234567890123;AB12");
        QCoreApplication::processEvents();
        EXPECT_EQ(PosizioneSulloSchermo(*hub), postoHub);
        EXPECT_TRUE(Sopra(*hub, casa));
        EXPECT_EQ(QApplication::activeWindow(), hub.get());
        const Riquadro dopo = LeggiMessaggio();
        EXPECT_EQ(dopo.posizione, primo.posizione);
        EXPECT_LT(PixelDiversi(primo.pixel, dopo.pixel), 0.01);
        hub.reset();
        apriHub();
        EXPECT_EQ(PosizioneSulloSchermo(*hub), postoHub);
        EXPECT_TRUE(Sopra(*hub, casa));
        EXPECT_LT(PixelDiversi(primo.pixel, LeggiMessaggio().pixel), 0.01);
        hub.reset();
    }
    {
        SCOPED_TRACE("pagina mostrata in una finestra propria");
        platform::Browser assistenza;
        assistenza.resize(900, 650);
        MostraEAttendi(assistenza);
        EXPECT_TRUE(assistenza.Apri(QUrl(accesso), 60).caricata);
        assistenza.close();
        apriHub();
        EXPECT_EQ(PosizioneSulloSchermo(*hub), postoHub);
        EXPECT_TRUE(Sopra(*hub, casa));
        const Riquadro dopo = LeggiMessaggio();
        EXPECT_EQ(dopo.posizione, primo.posizione);
        EXPECT_LT(PixelDiversi(primo.pixel, dopo.pixel), 0.01);
        hub.reset();
    }
    // The project download's way: the browser made with the window, before it is shown, and the
    // login page read once it is on the screen, twice (the list, then the download); over the home
    // window, and on a new installation with no home window yet.
    for (QWidget* genitore : {&casa, static_cast<QWidget*>(nullptr)}) {
        SCOPED_TRACE(genitore != nullptr ? "pagina letta dalla finestra aperta sulla principale"
                                         : "pagina letta dalla finestra di una nuova installazione");
        QDialog scarico(genitore);
        scarico.setWindowTitle(QStringLiteral("Scarico pratica"));
        auto* colonna = new QVBoxLayout(&scarico);
        colonna->addWidget(new QLabel(QStringLiteral("Selezionare la pratica da scaricare:")));
        auto* WebBrowser1 = new platform::Browser(&scarico);
        WebBrowser1->hide();
        scarico.resize(520, 380);
        MostraEAttendi(scarico);
        Attiva(scarico);
        const QPoint posto = PosizioneSulloSchermo(scarico);
        const QRect sopra =
            genitore != nullptr ? casa.frameGeometry() : scarico.screen()->availableGeometry();
        // Without a window manager Qt reckons a title bar and borders of its own when it centres.
        EXPECT_LT((QRect(posto, scarico.size()).center() - sopra.center()).manhattanLength(), 64)
            << "non è centrata sopra " << (genitore != nullptr ? "la principale" : "lo schermo");
        for (int lettura = 1; lettura <= 2; ++lettura) {
            SCOPED_TRACE(lettura);
            EXPECT_TRUE(WebBrowser1->Apri(QUrl(accesso), 60).caricata);
            QCoreApplication::processEvents();
            EXPECT_EQ(PosizioneSulloSchermo(scarico), posto);
            if (genitore != nullptr) {
                EXPECT_TRUE(Sopra(scarico, casa));
            }
            EXPECT_EQ(QApplication::activeWindow(), &scarico);
        }
    }
}

TEST(BrowserSulloSchermo, CaricareIlBrowserNonSpostaNeCopreNeOscuraLeAltreFinestre)
{
    supporto::ServerX server;
    const std::string salta = supporto::PreparaServer(server, QString());
    if (!salta.empty()) {
        GTEST_SKIP() << salta;
    }
    ASSERT_FALSE(::testing::Test::HasFailure());
    ServiziRegioneProva servizi(ORVALDA_CARTELLA_DEMO);
    ASSERT_TRUE(servizi.Avvia());

    // The engine as the program starts it as root: with its GPU process, drawing through the X
    // server's OpenGL.
    EXPECT_EQ(supporto::EseguiFiglioSulServer(
                  server, QStringLiteral("BrowserSulloSchermoFiglio.LeFinestreRestanoComeErano"),
                  QString::fromLatin1(VariabileFiglio),
                  servizi.Origine() + ServiziRegioneProva::PercorsoAccesso + QStringLiteral("?a=a"), 180000),
              "");
}
