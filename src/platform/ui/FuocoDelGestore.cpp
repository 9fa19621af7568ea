#include "platform/ui/FuocoDelGestore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <QApplication>
#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include "platform/ui/FinestraDavanti.h"

namespace platform {

namespace {

#if QT_CONFIG(xcb)
// The window the X server's keyboard is on (none and the window under the pointer too), read through
// Qt's connection; nothing when it cannot be read.
std::optional<xcb_window_t> FinestraDellaTastiera(xcb_connection_t* connessione)
{
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> fuoco(
        xcb_get_input_focus_reply(connessione, xcb_get_input_focus(connessione), nullptr), &free);
    return fuoco ? std::optional<xcb_window_t>(fuoco->focus) : std::nullopt;
}

// The X server's time now, 0 when it cannot be read: a connection of its own appends nothing to a
// property of a window of its own, and the notice of the change carries the time. Qt's connection is
// not used: its events are Qt's to read.
xcb_timestamp_t OraLetta()
{
    struct Orologio
    {
        xcb_connection_t* connessione = nullptr;
        xcb_window_t finestra = 0;
        xcb_atom_t proprieta = XCB_ATOM_NONE;
        ~Orologio()
        {
            if (connessione != nullptr) {
                xcb_disconnect(connessione);
            }
        }
    };
    static Orologio orologio = [] {
        Orologio nuovo;
        nuovo.connessione = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(nuovo.connessione) != 0) {
            return nuovo;
        }
        const xcb_screen_t* schermo = xcb_setup_roots_iterator(xcb_get_setup(nuovo.connessione)).data;
        nuovo.finestra = xcb_generate_id(nuovo.connessione);
        const uint32_t valori[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(nuovo.connessione, XCB_COPY_FROM_PARENT, nuovo.finestra, schermo->root, -100, -100,
                          1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, valori);
        nuovo.proprieta = Atomo(nuovo.connessione, QByteArrayLiteral("_ORVALDA_ORA"));
        return nuovo;
    }();
    if (orologio.finestra == 0 || xcb_connection_has_error(orologio.connessione) != 0) {
        return XCB_CURRENT_TIME;
    }
    xcb_change_property(orologio.connessione, XCB_PROP_MODE_APPEND, orologio.finestra, orologio.proprieta,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(orologio.connessione);
    while (xcb_generic_event_t* evento = xcb_wait_for_event(orologio.connessione)) {
        std::unique_ptr<xcb_generic_event_t, decltype(&free)> libero(evento, &free);
        if ((evento->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* cambio = reinterpret_cast<const xcb_property_notify_event_t*>(evento);
            if (cambio->window == orologio.finestra) {
                return cambio->time;
            }
        }
    }
    return XCB_CURRENT_TIME;
}

// The X window is a native window of the program's still (a top-level one or a native child).
bool FinestraDiQt(xcb_window_t id)
{
    const QWindowList finestre = QGuiApplication::allWindows();
    return std::any_of(finestre.begin(), finestre.end(), [id](const QWindow* finestra) {
        return finestra->handle() != nullptr && finestra->winId() == id;
    });
}

// The program's window that the X window is, or nullptr.
QWidget* FinestraDiX(xcb_window_t id)
{
    for (QWidget* finestra : QApplication::topLevelWidgets()) {
        if (finestra->internalWinId() == id) {
            return finestra;
        }
    }
    return nullptr;
}
#endif

#if QT_CONFIG(xcb)
// The window the window manager took the keyboard from to give it to a window that window's modal window
// blocks, until it has the keyboard again. The manager is minimising it (and hands the keyboard on before
// it unmaps the window and writes its state: xfwm4), or deals late with a window closed before (xfwm4,
// a page closed by the user after the program handed the keyboard to the next page).
QPointer<QWidget>& TastieraTolta()
{
    static QPointer<QWidget> finestra;
    return finestra;
}

// Notes where the keyboard goes: a window of the program's that has it again, and one that loses it to a
// window the modal window blocks. The keyboard is read where it is now: gone to another program's window,
// it is not taken for the blocked one.
void NotaIlPassaggio(xcb_connection_t* connessione, const xcb_focus_in_event_t& fuoco, bool arriva)
{
    QWidget* finestra = FinestraDiX(fuoco.event);
    if (finestra == nullptr) {
        return;
    }
    if (arriva) {
        if (TastieraTolta() == finestra) {
            TastieraTolta() = nullptr;
        }
        return;
    }
    if ((fuoco.mode != XCB_NOTIFY_MODE_NORMAL && fuoco.mode != XCB_NOTIFY_MODE_WHILE_GRABBED) ||
        fuoco.detail == XCB_NOTIFY_DETAIL_INFERIOR || !finestra->isVisible() || Bloccata(*finestra)) {
        return;
    }
    const std::optional<xcb_window_t> ora = FinestraDellaTastiera(connessione);
    const QWidget* presa = ora ? FinestraDiX(*ora) : nullptr;
    if (presa != nullptr && presa != finestra && Bloccata(*presa)) {
        TastieraTolta() = finestra;
    }
}

// Moves the X server's keyboard to finestra from the program's window that has it, asking the window
// manager nothing (ICCCM lets a client that has the keyboard pass it among its windows). A window no longer
// viewable (the manager unmapped it meanwhile) is refused by the server: the keyboard stays where it is,
// and the refusal is no fault of the program's.
void PrendiLaTastiera(xcb_connection_t* connessione, const QWidget& finestra, xcb_timestamp_t tempo)
{
    const xcb_void_cookie_t richiesta = xcb_set_input_focus_checked(
        connessione, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(finestra.window()->internalWinId()),
        tempo != XCB_CURRENT_TIME ? tempo : OraLetta());
    xcb_discard_reply(connessione, richiesta.sequence);
    xcb_flush(connessione);
}
#endif

} // namespace

#if QT_CONFIG(xcb)
xcb_connection_t* ConnessioneDiQt()
{
    const auto* x11 =
        qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

quint32 Atomo(xcb_connection_t* connessione, const QByteArray& nome)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> risposta(
        xcb_intern_atom_reply(
            connessione,
            xcb_intern_atom(connessione, 0, static_cast<uint16_t>(nome.size()), nome.constData()), nullptr),
        &free);
    return risposta ? risposta->atom : xcb_atom_t(XCB_ATOM_NONE);
}
#endif

bool FuocoDelGestore::nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr* risultato)
{
    Q_UNUSED(risultato);
#if QT_CONFIG(xcb)
    if (tipo != "xcb_generic_event_t") {
        return false;
    }
    xcb_connection_t* connessione = ConnessioneDiQt();
    if (connessione == nullptr) {
        return false;
    }
    if (m_protocolli == 0) {
        m_protocolli = Atomo(connessione, QByteArrayLiteral("WM_PROTOCOLS"));
        m_prendiFuoco = Atomo(connessione, QByteArrayLiteral("WM_TAKE_FOCUS"));
    }
    const auto* evento = static_cast<const xcb_generic_event_t*>(messaggio);
    xcb_window_t id = 0;
    bool offerta = false;
    xcb_timestamp_t tempo = XCB_CURRENT_TIME;
    switch (evento->response_type & 0x7f) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        // Both events have this layout. A key the X server sent to a window the program no longer has
        // (a page the key before closed and Qt already destroyed): Qt drops it. It goes to the window
        // in front, the page the keyboard was handed to.
        auto* tasto = static_cast<xcb_key_press_event_t*>(messaggio);
        QWidget* davanti = FinestraDiQt(tasto->event) ? nullptr : FinestraDavanti();
        if (davanti != nullptr && davanti->window()->internalWinId() != 0) {
            tasto->event = static_cast<xcb_window_t>(davanti->window()->internalWinId());
            tasto->child = XCB_NONE;
        }
        return false;
    }
    case XCB_BUTTON_PRESS:
    case XCB_GE_GENERIC: {
        // A click on a window the modal window blocks. Qt asks the window manager to activate the
        // clicked window, blocked as it is; KWin does, and takes the keyboard from the modal window.
        // The click does nothing in a blocked window: it is left out.
        const xcb_window_t cliccata = FinestraDelClic(messaggio);
        const QWidget* finestra = cliccata != 0 ? FinestraDiX(cliccata) : nullptr;
        return finestra != nullptr && Bloccata(*finestra);
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        // Both events have this layout. The focus that only follows the pointer is not the window's.
        const auto* fuoco = reinterpret_cast<const xcb_focus_in_event_t*>(evento);
        if (fuoco->detail == XCB_NOTIFY_DETAIL_POINTER) {
            return false;
        }
        id = fuoco->event;
        offerta = (evento->response_type & 0x7f) == XCB_FOCUS_IN;
        NotaIlPassaggio(connessione, *fuoco, offerta);
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto* richiesta = reinterpret_cast<const xcb_client_message_event_t*>(evento);
        if (richiesta->format != 32 || richiesta->type != m_protocolli ||
            richiesta->data.data32[0] != m_prendiFuoco) {
            return false;
        }
        id = richiesta->window;
        offerta = true;
        tempo = richiesta->data.data32[1];
        break;
    }
    default:
        return false;
    }
    QWidget* finestra = FinestraDiX(id);
    if (finestra == nullptr || !Bloccata(*finestra)) {
        return false;
    }
    QWidget* davanti = FinestraDavanti();
    if (davanti == nullptr) {
        return false;
    }
    // The focus leaving a blocked window needs nothing: where it goes is told to that window.
    if (!offerta) {
        return true;
    }
    // Offered to it, the keyboard goes to the window in front, even one Qt already deems active: the
    // X server's focus is elsewhere. Asked with the time of the manager's own offer. Taken by the manager
    // from the window in front itself, not yet minimised as the server holds it, the keyboard goes back
    // without asking the manager: a window being minimised that the program asked the manager to activate
    // would be brought back by it, once minimised, against the user's minimise.
    if (TastieraTolta() == davanti->window() && davanti->window()->internalWinId() != 0 &&
        !Ridotta(*davanti)) {
        PrendiLaTastiera(connessione, *davanti, tempo);
    } else {
        DaiLaTastiera(*davanti, tempo);
    }
    if ((evento->response_type & 0x7f) == XCB_FOCUS_IN && davanti->window()->internalWinId() != 0) {
        // Qt is told the focus came to the window in front: the focus it saw leave that window a
        // moment before (to the blocked one) would otherwise make it deem no window active, and
        // the box being typed into would lose the focus (section 4's advances, formatted anew
        // under the user's typing) until the keyboard is back.
        auto* arrivo = static_cast<xcb_focus_in_event_t*>(messaggio);
        arrivo->event = static_cast<xcb_window_t>(davanti->window()->internalWinId());
        return false;
    }
    return true;
#else
    Q_UNUSED(tipo);
    Q_UNUSED(messaggio);
    return false;
#endif
}

void DaiLaTastiera(QWidget& finestra, quint32 tempo)
{
    QWidget* sopra = finestra.window();
    // A window the user minimised (or one minimised with it) stays so until the user brings it back:
    // asked to give it the keyboard, a window manager would restore it, and with it the windows it
    // minimised together, over the pages the user reads. The page in front takes the keyboard instead;
    // with none, the keyboard stays where the manager put it.
    if (Ridotta(*sopra)) {
        QWidget* pagina = AffidataInCima();
        if (pagina == nullptr) {
            return;
        }
        sopra = pagina;
    }
#if QT_CONFIG(xcb)
    xcb_connection_t* connessione = ConnessioneDiQt();
    if (connessione != nullptr && sopra->internalWinId() != 0) {
        const xcb_window_t radice = xcb_setup_roots_iterator(xcb_get_setup(connessione)).data->root;
        static const xcb_atom_t controllo = Atomo(connessione, QByteArrayLiteral("_NET_SUPPORTING_WM_CHECK"));
        static const xcb_atom_t finestraAttiva = Atomo(connessione, QByteArrayLiteral("_NET_ACTIVE_WINDOW"));
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> gestore(
            xcb_get_property_reply(connessione,
                                   xcb_get_property(connessione, 0, radice, controllo, XCB_ATOM_WINDOW, 0, 1),
                                   nullptr),
            &free);
        const bool conGestore = gestore && xcb_get_property_value_length(gestore.get()) > 0;
        if (conGestore && tempo == XCB_CURRENT_TIME) {
            tempo = OraLetta();
        }
        if (conGestore && tempo != XCB_CURRENT_TIME) {
            xcb_client_message_event_t attiva = {};
            attiva.response_type = XCB_CLIENT_MESSAGE;
            attiva.format = 32;
            attiva.window = static_cast<xcb_window_t>(sopra->internalWinId());
            attiva.type = finestraAttiva;
            // Asked by the application, for the window that has the focus now.
            const QWidget* attuale = QApplication::activeWindow();
            attiva.data.data32[0] = 1;
            attiva.data.data32[1] = tempo;
            attiva.data.data32[2] = attuale != nullptr ? static_cast<uint32_t>(attuale->internalWinId()) : 0;
            xcb_send_event(connessione, 0, radice,
                           XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char*>(&attiva));
            xcb_flush(connessione);
            return;
        }
    }
#else
    Q_UNUSED(tempo);
#endif
    sopra->activateWindow();
}

bool Ridotta(const QWidget& finestra)
{
    const QWidget* sopra = finestra.window();
    if (sopra->isMinimized()) {
        return true;
    }
#if QT_CONFIG(xcb)
    xcb_connection_t* connessione = ConnessioneDiQt();
    if (connessione != nullptr && sopra->internalWinId() != 0) {
        static const xcb_atom_t statoWm = Atomo(connessione, QByteArrayLiteral("WM_STATE"));
        static const xcb_atom_t statoNet = Atomo(connessione, QByteArrayLiteral("_NET_WM_STATE"));
        static const xcb_atom_t nascosta = Atomo(connessione, QByteArrayLiteral("_NET_WM_STATE_HIDDEN"));
        constexpr uint32_t Iconica = 3;
        constexpr uint32_t MassimiStati = 64;
        const auto finestraX = static_cast<xcb_window_t>(sopra->internalWinId());
        // Both asked before either answer is read: one round trip.
        const xcb_get_property_cookie_t domandaWm =
            xcb_get_property(connessione, 0, finestraX, statoWm, statoWm, 0, 1);
        const xcb_get_property_cookie_t domandaNet =
            xcb_get_property(connessione, 0, finestraX, statoNet, XCB_ATOM_ATOM, 0, MassimiStati);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> stato(
            xcb_get_property_reply(connessione, domandaWm, nullptr), &free);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> stati(
            xcb_get_property_reply(connessione, domandaNet, nullptr), &free);
        if (stato && xcb_get_property_value_length(stato.get()) >= 4 &&
            *static_cast<const uint32_t*>(xcb_get_property_value(stato.get())) == Iconica) {
            return true;
        }
        if (stati && stati->format == 32) {
            const auto* atomi = static_cast<const xcb_atom_t*>(xcb_get_property_value(stati.get()));
            const int quanti = xcb_get_property_value_length(stati.get()) / 4;
            return std::find(atomi, atomi + quanti, nascosta) != atomi + quanti;
        }
    }
#endif
    return false;
}

bool HaLaTastiera(const QWidget& finestra)
{
    const QWidget* sopra = finestra.window();
#if QT_CONFIG(xcb)
    xcb_connection_t* connessione = ConnessioneDiQt();
    if (connessione != nullptr && sopra->internalWinId() != 0) {
        const std::optional<xcb_window_t> fuoco = FinestraDellaTastiera(connessione);
        return fuoco && (*fuoco == static_cast<xcb_window_t>(sopra->internalWinId()) ||
                         QApplication::activeWindow() == sopra);
    }
#endif
    return QApplication::activeWindow() == sopra;
}

bool TastieraDiNessuno()
{
#if QT_CONFIG(xcb)
    xcb_connection_t* connessione = ConnessioneDiQt();
    if (connessione == nullptr) {
        return false;
    }
    const std::optional<xcb_window_t> fuoco = FinestraDellaTastiera(connessione);
    const xcb_window_t radice = xcb_setup_roots_iterator(xcb_get_setup(connessione)).data->root;
    return fuoco && (*fuoco == XCB_NONE || *fuoco == XCB_INPUT_FOCUS_POINTER_ROOT || *fuoco == radice);
#else
    return false;
#endif
}

void PassaLaTastiera(QWidget& finestra, quint32 tempo)
{
#if QT_CONFIG(xcb)
    xcb_connection_t* connessione = ConnessioneDiQt();
    QWidget* sopra = finestra.window();
    if (connessione == nullptr || sopra->internalWinId() == 0) {
        return;
    }
    // A client may move the focus among its own windows while one of them has it. Asked now, ahead of
    // the unmapping of the window that goes, which Qt asks next on the same connection.
    xcb_set_input_focus(connessione, XCB_INPUT_FOCUS_PARENT,
                        static_cast<xcb_window_t>(sopra->internalWinId()), tempo);
    xcb_flush(connessione);
#else
    Q_UNUSED(finestra);
    Q_UNUSED(tempo);
#endif
}

quint32 OraDelServer()
{
#if QT_CONFIG(xcb)
    return ConnessioneDiQt() != nullptr ? OraLetta() : 0;
#else
    return 0;
#endif
}

quint32 FinestraDelClic(const void* messaggio)
{
#if QT_CONFIG(xcb)
    const auto* evento = static_cast<const xcb_generic_event_t*>(messaggio);
    if ((evento->response_type & 0x7f) == XCB_BUTTON_PRESS) {
        return static_cast<const xcb_button_press_event_t*>(messaggio)->event;
    }
    static const uint8_t estensione = [] {
        xcb_connection_t* connessione = ConnessioneDiQt();
        if (connessione == nullptr) {
            return uint8_t(0);
        }
        const QByteArray nome = QByteArrayLiteral("XInputExtension");
        std::unique_ptr<xcb_query_extension_reply_t, decltype(&free)> risposta(
            xcb_query_extension_reply(
                connessione,
                xcb_query_extension(connessione, static_cast<uint16_t>(nome.size()), nome.constData()),
                nullptr),
            &free);
        return risposta && risposta->present ? risposta->major_opcode : uint8_t(0);
    }();
    // A device event of the X input extension: its type at byte 8, its window at byte 24.
    constexpr uint16_t PremutoPulsante = 4; // XI_ButtonPress
    const auto* byte = static_cast<const uchar*>(messaggio);
    uint16_t tipo = 0;
    memcpy(&tipo, byte + 8, sizeof tipo);
    if (estensione == 0 || static_cast<const xcb_ge_generic_event_t*>(messaggio)->extension != estensione ||
        tipo != PremutoPulsante) {
        return 0;
    }
    xcb_window_t finestra = 0;
    memcpy(&finestra, byte + 24, sizeof finestra);
    return finestra;
#else
    Q_UNUSED(messaggio);
    return 0;
#endif
}

} // namespace platform
