#include "platform/ui/CentrataSu.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include "platform/ui/FuocoDelGestore.h"

namespace platform {

namespace {

// How many times the same place is asked of the window manager.
constexpr int RichiesteMassime = 3;

#if QT_CONFIG(xcb)
// A window as the X server shows it, and the frame round it: its ancestor that is a child of the
// root (a window manager's frame, or the window itself without one).
struct Geometria
{
    QRect finestra;
    QRect cornice;
};

// None while the window is not on the screen.
std::optional<Geometria> GeometriaSulServer(xcb_connection_t* c, xcb_window_t finestra)
{
    const xcb_get_window_attributes_cookie_t attributiChiesti = xcb_get_window_attributes(c, finestra);
    const xcb_get_geometry_cookie_t geometriaChiesta = xcb_get_geometry(c, finestra);
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributi(
        xcb_get_window_attributes_reply(c, attributiChiesti, nullptr), &free);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometria(
        xcb_get_geometry_reply(c, geometriaChiesta, nullptr), &free);
    if (!attributi || !geometria || attributi->map_state != XCB_MAP_STATE_VIEWABLE) {
        return std::nullopt;
    }
    const xcb_window_t radice = geometria->root;
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> posto(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, finestra, radice, 0, 0), nullptr),
        &free);
    if (!posto) {
        return std::nullopt;
    }
    xcb_window_t cima = finestra;
    for (;;) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> albero(
            xcb_query_tree_reply(c, xcb_query_tree(c, cima), nullptr), &free);
        if (!albero) {
            return std::nullopt;
        }
        if (albero->parent == radice || albero->parent == XCB_NONE) {
            break;
        }
        cima = albero->parent;
    }
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> cornice(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, cima), nullptr), &free);
    if (!cornice) {
        return std::nullopt;
    }
    const int bordo = 2 * cornice->border_width;
    return Geometria{QRect(posto->dst_x, posto->dst_y, geometria->width, geometria->height),
                     QRect(cornice->x, cornice->y, cornice->width + bordo, cornice->height + bordo)};
}
#endif

// The window has its own size, and a frame that holds it: not the 1x1 frame KWin maps before it grows
// it round the window, nor a size of a moment (1x1, below the least its layout allows, or one the
// manager told Qt but the server does not hold).
bool Intera(const QRect& finestra, const QRect& cornice, const QWidget& widget)
{
    const QSize dimensione = finestra.size();
    return cornice.contains(finestra) && dimensione == widget.size() && dimensione.width() > 1 &&
           dimensione.height() > 1 && dimensione.width() >= widget.minimumWidth() &&
           dimensione.height() >= widget.minimumHeight();
}

} // namespace

QPoint PostoCentrato(const QSize& cornice, const QRect& sotto, const QRect& area)
{
    QRect posto(QPoint(), cornice);
    posto.moveCenter(sotto.center());
    posto.moveLeft(std::max(area.left(), std::min(posto.left(), area.right() + 1 - posto.width())));
    posto.moveTop(std::max(area.top(), std::min(posto.top(), area.bottom() + 1 - posto.height())));
    return posto.topLeft();
}

CentrataSu::CentrataSu(QWidget& finestra, QWidget& origine)
    : QObject(&finestra), m_finestra(finestra), m_origine(&origine)
{
#if QT_CONFIG(xcb)
    m_suServer = ConnessioneDiQt() != nullptr;
#endif
    finestra.installEventFilter(this);
    origine.installEventFilter(this);
    if (m_suServer) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

CentrataSu::~CentrataSu()
{
    if (m_suServer && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool CentrataSu::eventFilter(QObject* oggetto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (oggetto == &m_finestra && tipo == QEvent::Show) {
        m_posata = false;
        if (m_suServer) {
            PostoIniziale();
        } else {
            Controlla();
        }
    } else if (!m_suServer && (oggetto == &m_finestra || oggetto == m_origine) &&
               (tipo == QEvent::Move || tipo == QEvent::Resize)) {
        // Without an X server, Qt's geometry is all there is: no window manager frames the windows.
        Controlla();
    }
    return false;
}

bool CentrataSu::nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr*)
{
#if QT_CONFIG(xcb)
    if (tipo != "xcb_generic_event_t" || m_origine == nullptr) {
        return false;
    }
    const auto* evento = static_cast<const xcb_generic_event_t*>(messaggio);
    const auto propria = static_cast<xcb_window_t>(m_finestra.internalWinId());
    const auto sotto = static_cast<xcb_window_t>(m_origine->internalWinId());
    xcb_window_t finestra = XCB_NONE;
    // Moved, resized or given a frame of another size: the windows' frames may have changed.
    bool cornice = true;
    switch (evento->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY:
        finestra = reinterpret_cast<const xcb_configure_notify_event_t*>(evento)->window;
        break;
    case XCB_MAP_NOTIFY:
        finestra = reinterpret_cast<const xcb_map_notify_event_t*>(evento)->window;
        cornice = false;
        break;
    case XCB_REPARENT_NOTIFY:
        finestra = reinterpret_cast<const xcb_reparent_notify_event_t*>(evento)->window;
        cornice = false;
        break;
    case XCB_EXPOSE:
        // Shown on the screen, or more of it: a frame grown round it.
        finestra = reinterpret_cast<const xcb_expose_event_t*>(evento)->window;
        cornice = false;
        break;
    case XCB_PROPERTY_NOTIFY: {
        static const xcb_atom_t bordiCornice =
            Atomo(ConnessioneDiQt(), QByteArrayLiteral("_NET_FRAME_EXTENTS"));
        const auto* proprieta = reinterpret_cast<const xcb_property_notify_event_t*>(evento);
        finestra = proprieta->atom == bordiCornice ? proprieta->window : XCB_NONE;
        break;
    }
    default:
        break;
    }
    if (finestra == XCB_NONE) {
        return false;
    }
    if (finestra == propria) {
        if (!m_posata) {
            Richiedi();
        }
    } else if (finestra == sotto && cornice && SegueLOrigine()) {
        m_posata = false;
        Richiedi();
    }
#else
    Q_UNUSED(tipo);
    Q_UNUSED(messaggio);
#endif
    return false;
}

bool CentrataSu::SegueLOrigine() const
{
    for (const QObject* figlio : m_origine->children()) {
        if (const auto* custode = dynamic_cast<const CentrataSu*>(figlio)) {
            return !custode->Posata();
        }
    }
    return true;
}

void CentrataSu::Richiedi()
{
    if (m_richiesto) {
        return;
    }
    m_richiesto = true;
    // Posted, not timed: Qt deals with the event first, and the check runs with the posted events.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_richiesto = false;
            Controlla();
        },
        Qt::QueuedConnection);
}

void CentrataSu::Controlla()
{
    if (m_origine == nullptr || !m_finestra.isVisible() || !m_origine->isVisible() ||
        (m_finestra.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
        return;
    }
    if (m_suServer) {
        ControllaSulServer();
        return;
    }
    const QRect cornice = m_finestra.frameGeometry();
    const QRect finestra = m_finestra.geometry();
    const QRect origine = m_origine->frameGeometry();
    if (!Intera(finestra, cornice, m_finestra) || !Intera(m_origine->geometry(), origine, *m_origine)) {
        return;
    }
    const QScreen* schermo = m_origine->screen();
    if (schermo == nullptr) {
        return;
    }
    const QPoint posto = PostoCentrato(cornice.size(), origine, schermo->availableGeometry());
    if (cornice.topLeft() != posto) {
        Chiedi(posto, cornice, finestra);
    }
}

void CentrataSu::ControllaSulServer()
{
#if QT_CONFIG(xcb)
    xcb_connection_t* c = ConnessioneDiQt();
    const QScreen* schermo = m_origine->screen();
    if (c == nullptr || schermo == nullptr) {
        return;
    }
    const std::optional<Geometria> finestra =
        GeometriaSulServer(c, static_cast<xcb_window_t>(m_finestra.internalWinId()));
    const std::optional<Geometria> origine =
        GeometriaSulServer(c, static_cast<xcb_window_t>(m_origine->internalWinId()));
    if (!finestra || !origine || !Intera(finestra->finestra, finestra->cornice, m_finestra) ||
        !Intera(origine->finestra, origine->cornice, *m_origine)) {
        return;
    }
    const QPoint posto =
        PostoCentrato(finestra->cornice.size(), origine->cornice, schermo->availableGeometry());
    if (finestra->cornice.topLeft() == posto) {
        m_posata = true;
        return;
    }
    Chiedi(posto, finestra->cornice, finestra->finestra);
#endif
}

void CentrataSu::PostoIniziale()
{
#if QT_CONFIG(xcb)
    xcb_connection_t* c = ConnessioneDiQt();
    const QScreen* schermo = m_origine != nullptr ? m_origine->screen() : nullptr;
    if (c == nullptr || schermo == nullptr || !m_origine->isVisible()) {
        return;
    }
    const std::optional<Geometria> origine =
        GeometriaSulServer(c, static_cast<xcb_window_t>(m_origine->internalWinId()));
    if (!origine || !Intera(origine->finestra, origine->cornice, *m_origine)) {
        return;
    }
    // Its frame, not yet made, as the frame round the window under it: one manager frames both.
    const QMargins bordi(origine->finestra.left() - origine->cornice.left(),
                         origine->finestra.top() - origine->cornice.top(),
                         origine->cornice.right() - origine->finestra.right(),
                         origine->cornice.bottom() - origine->finestra.bottom());
    const QSize cornice = QRect(QPoint(), m_finestra.size()).marginsAdded(bordi).size();
    const QPoint posto = PostoCentrato(cornice, origine->cornice, schermo->availableGeometry());
    // Not yet on the screen: the place asked is not one the manager refused.
    m_chiesto = posto;
    m_richieste = 0;
    m_finestra.setGeometry(QRect(posto + QPoint(bordi.left(), bordi.top()), m_finestra.size()));
#endif
}

void CentrataSu::Chiedi(const QPoint& posto, const QRect& cornice, const QRect& finestra)
{
    if (posto != m_chiesto) {
        m_chiesto = posto;
        m_richieste = 0;
    }
    if (m_richieste == RichiesteMassime) {
        m_posata = true;
        return;
    }
    ++m_richieste;
    m_posata = false;
    m_finestra.setGeometry(QRect(finestra.topLeft() + (posto - cornice.topLeft()), m_finestra.size()));
}

} // namespace platform
