#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QProcess>
#include <QRegion>
#include <QSet>
#include <QString>
#include <QThread>
#include <QTimer>

#include <xcb/xcb.h>

#include "ProgrammaDiProva.h"
#include "frame/ui/MDI_Main.h"
#include "home/ui/Main.h"
#include "platform/ui/FinestraDavanti.h"
#include "platform/ui/FuocoDelGestore.h"
#include "platform/ui/PostoFinestre.h"
#include "support/FinestreDiProva.h"
#include "support/GestoreDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/ServerXDiProva.h"

// The keyboard after the user clicks the desktop's backdrop, under a window manager that takes a client's
// raise of a window for that window's activation, as xfwm4 does. The test is the window manager.
namespace {

// Tells the child to run the program.
constexpr const char* VariabileFiglio = "ORVALDA_SFONDO_FIGLIO";
// The child's mark to the test's manager, sent at each pass of the program's event loop: the manager
// has by then every request the program made before it, and the time the program read with them.
constexpr const char* AtomoPasso = "_ORVALDA_PASSO";
// How long the child waits for each state of its walk before it fails.
constexpr int SecondiStato = 60;

// The X server's time, read through a connection of its own: a change of a property of a window of
// that connection's own carries it.
class OrologioX
{
public:
    explicit OrologioX(const QString& display)
        : m_connessione(xcb_connect(display.toLatin1().constData(), nullptr), &xcb_disconnect)
    {
        xcb_connection_t* c = m_connessione.get();
        if (xcb_connection_has_error(c) != 0) {
            return;
        }
        m_finestra = xcb_generate_id(c);
        const uint32_t eventi = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_finestra,
                          xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventi);
        m_proprieta = supporto::AtomoX(c, "_ORVALDA_ORA");
    }

    // The server's time now; 0 when it cannot be read.
    xcb_timestamp_t Ora() const
    {
        xcb_connection_t* c = m_connessione.get();
        if (m_finestra == 0) {
            return 0;
        }
        xcb_change_property(c, XCB_PROP_MODE_APPEND, m_finestra, m_proprieta, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(c);
        while (xcb_generic_event_t* evento = xcb_wait_for_event(c)) {
            std::unique_ptr<xcb_generic_event_t, decltype(&free)> libero(evento, &free);
            if ((evento->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                return reinterpret_cast<const xcb_property_notify_event_t*>(evento)->time;
            }
        }
        return 0;
    }

private:
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connessione;
    xcb_window_t m_finestra = 0;
    xcb_atom_t m_proprieta = XCB_ATOM_NONE;
};

// A window manager of the test's own that takes a client's raise for an activation, as xfwm4 does, and
// deals with it late, as a busy xfwm4 does. A client's plain raise (stack mode Above, no sibling) of a
// window another window lies over asks for that window's activation: the manager puts it on top, the
// windows given to it (WM_TRANSIENT_FOR) over it, and gives it the keyboard at a time of its own. Such a
// raise, and everything after it, waits until the program has gone on to its next pass (its mark): the
// keyboard then moves at a server time later than the mark's, so later than any time the program read
// before. A raise of a window nothing lies over raises nothing and asks nothing. The program's request for
// the keyboard (_NET_ACTIVE_WINDOW) is carried out with the time it sent: the X server refuses it once the
// keyboard moved at a later time. Anything else it grants as asked, without frames; it answers
// _NET_REQUEST_FRAME_EXTENTS (no borders) in the order it reads what it is sent, so that its answer tells
// that it dealt with everything sent before the question.
class GestoreCheAttivaAlRialzo : public supporto::GestoreDiProva
{
public:
    explicit GestoreCheAttivaAlRialzo(const QString& display)
        : GestoreDiProva(display), m_orologio(display),
          m_finestraAttiva(supporto::AtomoX(Connessione(), "_NET_ACTIVE_WINDOW")),
          m_domandaBordi(supporto::AtomoX(Connessione(), "_NET_REQUEST_FRAME_EXTENTS")),
          m_bordi(supporto::AtomoX(Connessione(), "_NET_FRAME_EXTENTS")),
          m_passo(supporto::AtomoX(Connessione(), AtomoPasso))
    {
        if (!Gestisce()) {
            return;
        }
        // Named on the root window, with what it answers: the program asks a manager named there for the
        // keyboard (_NET_ACTIVE_WINDOW), and Qt too once the manager names that among its answers.
        xcb_connection_t* c = Connessione();
        const xcb_window_t controllo = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, controllo, Radice(), -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t verifica = supporto::AtomoX(c, "_NET_SUPPORTING_WM_CHECK");
        for (const xcb_window_t finestra : {Radice(), controllo}) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, finestra, verifica, XCB_ATOM_WINDOW, 32, 1,
                                &controllo);
        }
        const QByteArray nome = QByteArrayLiteral("GestoreCheAttivaAlRialzo");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, controllo, supporto::AtomoX(c, "_NET_WM_NAME"),
                            supporto::AtomoX(c, "UTF8_STRING"), 8, static_cast<uint32_t>(nome.size()),
                            nome.constData());
        const xcb_atom_t risposte[] = {m_finestraAttiva, m_domandaBordi};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, Radice(), supporto::AtomoX(c, "_NET_SUPPORTED"),
                            XCB_ATOM_ATOM, 32, 2, risposte);
        xcb_flush(c);
    }

    // Deals with what the server reported.
    void Gestisci()
    {
        xcb_connection_t* c = Connessione();
        while (xcb_generic_event_t* evento = xcb_poll_for_event(c)) {
            Ricevi(Evento(evento, &free));
        }
        xcb_flush(c);
    }

private:
    using Evento = std::unique_ptr<xcb_generic_event_t, decltype(&free)>;

    void Ricevi(Evento evento)
    {
        const uint8_t tipo = evento->response_type & 0x7f;
        if (tipo == XCB_CLIENT_MESSAGE &&
            reinterpret_cast<const xcb_client_message_event_t*>(evento.get())->type == m_passo) {
            // The program's next pass: what waited is dealt with now, in order.
            if (!m_inAttesa.empty()) {
                const xcb_timestamp_t tempo = OraDopo(m_orologio.Ora());
                for (Evento& attesa : m_inAttesa) {
                    Tratta(*attesa, tempo);
                }
                m_inAttesa.clear();
            }
            return;
        }
        if (tipo != XCB_MAP_REQUEST && tipo != XCB_CONFIGURE_REQUEST && tipo != XCB_CLIENT_MESSAGE) {
            return;
        }
        // A raise waits for the program's next pass, and what comes after it waits behind it.
        if (!m_inAttesa.empty() || RialzoSemplice(*evento)) {
            m_inAttesa.push_back(std::move(evento));
            return;
        }
        Tratta(*evento, XCB_CURRENT_TIME);
    }

    static bool RialzoSemplice(const xcb_generic_event_t& evento)
    {
        if ((evento.response_type & 0x7f) != XCB_CONFIGURE_REQUEST) {
            return false;
        }
        const auto& richiesta = reinterpret_cast<const xcb_configure_request_event_t&>(evento);
        return (richiesta.value_mask & XCB_CONFIG_WINDOW_STACK_MODE) != 0 &&
               (richiesta.value_mask & XCB_CONFIG_WINDOW_SIBLING) == 0 &&
               richiesta.stack_mode == XCB_STACK_MODE_ABOVE;
    }

    // The first server time later than that one.
    xcb_timestamp_t OraDopo(xcb_timestamp_t tempo) const
    {
        xcb_timestamp_t ora = m_orologio.Ora();
        while (ora != 0 && ora == tempo) {
            ora = m_orologio.Ora();
        }
        return ora;
    }

    // tempo: the time of the activations a raise asks for.
    void Tratta(const xcb_generic_event_t& evento, xcb_timestamp_t tempo)
    {
        xcb_connection_t* c = Connessione();
        switch (evento.response_type & 0x7f) {
        case XCB_MAP_REQUEST: {
            const xcb_window_t finestra = reinterpret_cast<const xcb_map_request_event_t&>(evento).window;
            m_gestite.insert(finestra);
            xcb_map_window(c, finestra);
            MettiInCima(finestra);
            break;
        }
        case XCB_CONFIGURE_REQUEST: {
            const auto& richiesta = reinterpret_cast<const xcb_configure_request_event_t&>(evento);
            if (RialzoSemplice(evento) && m_gestite.contains(richiesta.window)) {
                Configura(richiesta, richiesta.value_mask & ~XCB_CONFIG_WINDOW_STACK_MODE);
                if (!InCima(richiesta.window)) {
                    MettiInCima(richiesta.window);
                    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, richiesta.window, tempo);
                }
            } else {
                Configura(richiesta, richiesta.value_mask);
            }
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto& messaggio = reinterpret_cast<const xcb_client_message_event_t&>(evento);
            if (messaggio.type == m_finestraAttiva && m_gestite.contains(messaggio.window)) {
                MettiInCima(messaggio.window);
                xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, messaggio.window,
                                    messaggio.data.data32[1]);
            } else if (messaggio.type == m_domandaBordi) {
                const uint32_t nessuno[4] = {};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, messaggio.window, m_bordi, XCB_ATOM_CARDINAL,
                                    32, 4, nessuno);
            }
            break;
        }
        default:
            break;
        }
    }

    // The request's values of those fields, in the protocol's order.
    void Configura(const xcb_configure_request_event_t& richiesta, uint16_t campi)
    {
        uint32_t valori[7];
        int n = 0;
        const auto metti = [&](uint16_t campo, uint32_t valore) {
            if (campi & campo) {
                valori[n++] = valore;
            }
        };
        metti(XCB_CONFIG_WINDOW_X, static_cast<uint32_t>(richiesta.x));
        metti(XCB_CONFIG_WINDOW_Y, static_cast<uint32_t>(richiesta.y));
        metti(XCB_CONFIG_WINDOW_WIDTH, richiesta.width);
        metti(XCB_CONFIG_WINDOW_HEIGHT, richiesta.height);
        metti(XCB_CONFIG_WINDOW_BORDER_WIDTH, richiesta.border_width);
        metti(XCB_CONFIG_WINDOW_SIBLING, richiesta.sibling);
        metti(XCB_CONFIG_WINDOW_STACK_MODE, richiesta.stack_mode);
        if (n > 0) {
            xcb_configure_window(Connessione(), richiesta.window, campi, valori);
        }
    }

    // The root's children, the lowest first.
    std::vector<xcb_window_t> Impilate() const
    {
        xcb_connection_t* c = Connessione();
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> albero(
            xcb_query_tree_reply(c, xcb_query_tree(c, Radice()), nullptr), &free);
        if (!albero) {
            return {};
        }
        const xcb_window_t* figli = xcb_query_tree_children(albero.get());
        return {figli, figli + xcb_query_tree_children_length(albero.get())};
    }

    bool Visibile(xcb_window_t finestra) const
    {
        xcb_connection_t* c = Connessione();
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributi(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, finestra), nullptr), &free);
        return attributi && attributi->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // No other window the manager keeps on the screen lies over it.
    bool InCima(xcb_window_t finestra) const
    {
        const std::vector<xcb_window_t> impilate = Impilate();
        for (auto sopra = impilate.rbegin(); sopra != impilate.rend(); ++sopra) {
            if (m_gestite.contains(*sopra) && Visibile(*sopra)) {
                return *sopra == finestra;
            }
        }
        return false;
    }

    // The window on top, the windows given to it over it.
    void MettiInCima(xcb_window_t finestra)
    {
        xcb_connection_t* c = Connessione();
        const uint32_t sopra = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, finestra, XCB_CONFIG_WINDOW_STACK_MODE, &sopra);
        for (const xcb_window_t affidata : Impilate()) {
            if (affidata != finestra && m_gestite.contains(affidata) &&
                supporto::FinestraX(supporto::ProprietaX(c, affidata, XCB_ATOM_WM_TRANSIENT_FOR,
                                                         XCB_ATOM_WINDOW)) == finestra) {
                xcb_configure_window(c, affidata, XCB_CONFIG_WINDOW_STACK_MODE, &sopra);
            }
        }
    }

    OrologioX m_orologio;
    xcb_atom_t m_finestraAttiva;
    xcb_atom_t m_domandaBordi;
    xcb_atom_t m_bordi;
    xcb_atom_t m_passo;
    // The windows the program mapped through the manager.
    QSet<xcb_window_t> m_gestite;
    // What waits for the program's next pass, in the order it came.
    std::deque<Evento> m_inAttesa;
};

// Counts the activations of the backdrop the program delivers.
class AttivazioniDelloSfondo : public QObject
{
public:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::WindowActivate && qobject_cast<frame::MDI_Main*>(oggetto) != nullptr) {
            ++conteggio;
        }
        return false;
    }
    int conteggio = 0;
};

xcb_window_t IdX(const QWidget* finestra)
{
    return finestra != nullptr ? static_cast<xcb_window_t>(finestra->winId()) : 0;
}

// The window the X window is, for a failure's message.
std::string Nome(xcb_window_t id, const QDialog* davanti)
{
    for (QWidget* finestra : QApplication::topLevelWidgets()) {
        if (finestra->internalWinId() == id) {
            return finestra == davanti ? "la finestra davanti"
                                       : std::string(finestra->metaObject()->className());
        }
    }
    return "la finestra X " + std::to_string(id);
}

// A point of the backdrop no other window covers, where the user clicks it; a null point when none.
QPoint PuntoDelloSfondo(const frame::MDI_Main& sfondo, const supporto::LettoreX& x)
{
    const QRegion coperta = x.Coperta(IdX(&sfondo));
    for (int sy = 8; sy < sfondo.height() - 8; sy += 16) {
        for (int sx = 8; sx < sfondo.width() - 8; sx += 16) {
            if (!coperta.contains(QPoint(sx, sy))) {
                return x.Posizione(IdX(&sfondo)) + QPoint(sx, sy);
            }
        }
    }
    return {};
}

} // namespace

// The user has a window of home's own in front over home (a dialog given to home, which a window manager
// keeps over it), with the keyboard, and clicks the desktop's backdrop beside them: once the program has
// dealt with the backdrop's activation and the window manager with all the program asked then, the X
// server's keyboard is on that window, home lies over the backdrop and the window over home. The manager
// takes a client's raise of a window for its activation at a time of its own, later than the time the
// program asks for the keyboard of the window in front with (xfwm4's rule, met late): a program that
// raises home over the backdrop has the manager give home the keyboard after the window in front's
// request, which the X server then refuses as older, and the keyboard stays on home. (A print's page is a
// window of its own for a window manager: raised by the program after home, it would ask this manager
// for its own activation, and take the keyboard back.)
TEST(SchermoSenzaGestore, TastieraDopoIlClicSulloSfondo)
{
    supporto::ServerX server(QStringLiteral("1600x1000x24"));
    if (const std::string salta = supporto::PreparaServer(server, QString()); !salta.empty()) {
        GTEST_SKIP() << salta;
    }
    ASSERT_FALSE(::testing::Test::HasFailure());
    GestoreCheAttivaAlRialzo gestore(server.Display());
    ASSERT_TRUE(gestore.Gestisce());
    QProcess figlio;
    ASSERT_EQ(supporto::AvviaFiglioSulServer(figlio, server, QStringLiteral("SchermoSfondoFiglio.*"),
                                             QString::fromLatin1(VariabileFiglio), QStringLiteral("1")),
              "");
    const QDeadlineTimer scadenza(240000);
    while (figlio.state() == QProcess::Running && !scadenza.hasExpired()) {
        gestore.Gestisci();
        figlio.waitForFinished(10);
    }
    if (figlio.state() != QProcess::NotRunning) {
        figlio.kill();
        figlio.waitForFinished();
    }
    EXPECT_EQ(supporto::EsitoDelFiglio(figlio), "");
}

// Run only as the child of the check above, on its X server: the program's own start on the demo, then
// the user's steps, driven by a timer inside the program's event loops, which also marks each pass for
// the test's manager.
TEST(SchermoSfondoFiglio, ClicSulloSfondo)
{
    if (qEnvironmentVariable(VariabileFiglio).isEmpty()) {
        return;
    }
    // What the parent reads of a child it has to stop is what reached the pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const supporto::LettoreX x;
    ASSERT_TRUE(x.Connesso());
    supporto::ProgrammaDiProva programma(QStringLiteral("[BaseDati]\nDatabase=\nNFileDB=3\n"),
                                         QStringLiteral(ORVALDA_DATABASE_DEMO));
    ASSERT_TRUE(programma.Pronto());
    supporto::MessaggiScriptati messaggi;
    AttivazioniDelloSfondo attivazioni;
    qApp->installEventFilter(&attivazioni);
    xcb_connection_t* qt = platform::ConnessioneDiQt();
    ASSERT_NE(qt, nullptr);
    xcb_client_message_event_t passo{};
    passo.response_type = XCB_CLIENT_MESSAGE;
    passo.format = 32;
    passo.window = xcb_setup_roots_iterator(xcb_get_setup(qt)).data->root;
    passo.type = platform::Atomo(qt, AtomoPasso);

    QPointer<QDialog> davanti;
    int stato = 0;
    int attivazioniPrima = 0;
    QDeadlineTimer scadenza(SecondiStato * 1000);
    const auto prossimo = [&] {
        ++stato;
        scadenza.setRemainingTime(SecondiStato * 1000);
    };
    // Set once a state is not reached: the program is asked to end, and stopped if it goes on.
    QDeadlineTimer fine(QDeadlineTimer::Forever);
    QTimer utente;
    QObject::connect(&utente, &QTimer::timeout, [&] {
        // On Qt's connection: after every request the program made so far.
        xcb_send_event(qt, 0, passo.window, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&passo));
        xcb_flush(qt);
        if (!fine.isForever()) {
            if (fine.hasExpired()) {
                std::fflush(stdout);
                std::_Exit(1);
            }
            return;
        }
        home::Main* principale =
            QThread::currentThread()->loopLevel() == 1 && QApplication::activeModalWidget() == nullptr
                ? supporto::FinestraVisibile<home::Main>()
                : nullptr;
        auto* sfondo = supporto::FinestraVisibile<frame::MDI_Main>();
        if (scadenza.hasExpired()) {
            ADD_FAILURE() << "stato " << stato << " non raggiunto in " << SecondiStato << " s; fuoco X su "
                          << Nome(x.Fuoco(), davanti);
            fine.setRemainingTime(10000);
            QCoreApplication::exit(3);
            return;
        }
        switch (stato) {
        case 0:
            // Home over the backdrop: the user opens a window of home's own, given to it.
            if (principale != nullptr && sfondo != nullptr && !platform::InCollocazione(*principale)) {
                davanti = new QDialog();
                davanti->setAttribute(Qt::WA_DeleteOnClose);
                davanti->setWindowTitle(QStringLiteral("Finestra di home"));
                davanti->resize(420, 260);
                platform::AffidaA(*davanti, *principale);
                davanti->show();
                prossimo();
            }
            break;
        case 1:
            // Placed over home: the user clicks it, and the manager deals with that.
            if (davanti != nullptr && !platform::InCollocazione(*davanti) && x.GestoreAlPasso()) {
                EXPECT_EQ(x.Proprietaria(IdX(davanti)), IdX(principale)) << "non data a home per il gestore";
                const QPoint centro = x.Posizione(IdX(davanti)) + davanti->rect().center();
                ASSERT_TRUE(x.Clic(centro));
                ASSERT_TRUE(x.DomandaAlGestore());
                prossimo();
            }
            break;
        case 2:
            // With the keyboard, as the program knows too: the user clicks the backdrop beside the windows.
            if (davanti != nullptr && x.GestoreAlPasso() && x.Fuoco() == IdX(davanti) &&
                QApplication::activeWindow() == davanti && sfondo != nullptr) {
                const QPoint punto = PuntoDelloSfondo(*sfondo, x);
                ASSERT_FALSE(punto.isNull()) << "sfondo tutto coperto";
                attivazioniPrima = attivazioni.conteggio;
                ASSERT_TRUE(x.Clic(punto));
                prossimo();
            }
            break;
        case 3:
            // The backdrop made active by the click: once the program has done what it queued for that
            // activation (its work runs before this, queued earlier), and every request it made has
            // reached the server, the manager is asked after them.
            if (attivazioni.conteggio > attivazioniPrima) {
                prossimo();
                QTimer::singleShot(0, qApp, [&] {
                    std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
                    EXPECT_TRUE(x.DomandaAlGestore());
                    prossimo();
                });
            }
            break;
        case 5:
            // The manager dealt with everything: where the keyboard is, where home is.
            if (x.GestoreAlPasso() && principale != nullptr && davanti != nullptr) {
                EXPECT_EQ(Nome(x.Fuoco(), davanti), "la finestra davanti");
                EXPECT_TRUE(x.Sopra(IdX(principale), IdX(sfondo))) << "home sotto lo sfondo";
                EXPECT_TRUE(x.Sopra(IdX(davanti), IdX(principale))) << "la finestra davanti sotto home";
                utente.stop();
                davanti->close();
                supporto::Clicca(*principale, "CmdEsci");
            }
            break;
        default:
            break;
        }
    });
    utente.start(20);
    EXPECT_EQ(programma.Esegui(messaggi), 0);
    utente.stop();
    qApp->removeEventFilter(&attivazioni);
    EXPECT_EQ(stato, 5);
    EXPECT_TRUE(messaggi.Mostrati().empty()) << messaggi.Ultimo().testo.toStdString();
}
