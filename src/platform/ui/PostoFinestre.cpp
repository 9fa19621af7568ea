#include "platform/ui/PostoFinestre.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include "platform/ui/FinestraDavanti.h"
#include "platform/ui/FuocoDelGestore.h"

namespace platform {

namespace {

// How many times the same place is asked of the window manager.
constexpr int RichiesteMassime = 3;

// A window and the frame round it, in the X server's pixels: its ancestor that is a child of the root
// (a window manager's frame, or the window itself without one).
struct Geometria
{
    QRect finestra;
    QRect cornice;

    // The frame's borders round the window.
    QMargins Bordi() const
    {
        return {finestra.left() - cornice.left(), finestra.top() - cornice.top(), cornice.right() - finestra.right(),
                cornice.bottom() - finestra.bottom()};
    }
};

#if QT_CONFIG(xcb)
// None while the window is not on the screen.
std::optional<Geometria> GeometriaSulServer(xcb_connection_t* c, const QWidget& widget)
{
    const auto finestra = static_cast<xcb_window_t>(widget.internalWinId());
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

#if QT_CONFIG(xcb)
// The atoms of the frame's borders and of the window's state (ICCCM's WM_STATE: minimised or not) a
// window manager writes on the window, read once.
xcb_atom_t AtomoBordiCornice()
{
    static const xcb_atom_t atomo = Atomo(ConnessioneDiQt(), QByteArrayLiteral("_NET_FRAME_EXTENTS"));
    return atomo;
}
xcb_atom_t AtomoStatoWm()
{
    static const xcb_atom_t atomo = Atomo(ConnessioneDiQt(), QByteArrayLiteral("WM_STATE"));
    return atomo;
}
#endif

// Qt's pixels against the X server's on a scaled desktop (QT_SCALE_FACTOR, a HiDPI screen): the
// server's are the factor's times as many, round the screen's corner, which both share.
class Scala
{
public:
    explicit Scala(const QScreen* schermo)
        : m_angolo(schermo != nullptr ? schermo->geometry().topLeft() : QPoint()),
          m_fattore(schermo != nullptr && schermo->devicePixelRatio() > 0 ? schermo->devicePixelRatio() : 1.0)
    {}

    QPoint Server(const QPoint& punto) const
    {
        return m_angolo + Arrotonda(QPointF(punto - m_angolo) * m_fattore);
    }
    QSize Server(const QSize& dimensione) const
    {
        return {static_cast<int>(std::lround(dimensione.width() * m_fattore)),
                static_cast<int>(std::lround(dimensione.height() * m_fattore))};
    }
    QRect Server(const QRect& rettangolo) const
    {
        return {Server(rettangolo.topLeft()), Server(rettangolo.size())};
    }
    QPoint DiQt(const QPoint& punto) const
    {
        return m_angolo + Arrotonda(QPointF(punto - m_angolo) / m_fattore);
    }
    // Two places of the server's the same for Qt: Qt's pixel is the factor's server pixels.
    bool Uguali(const QPoint& a, const QPoint& b) const
    {
        return std::abs(a.x() - b.x()) < m_fattore && std::abs(a.y() - b.y()) < m_fattore;
    }
    bool Uguali(const QSize& a, const QSize& b) const
    {
        return std::abs(a.width() - b.width()) < m_fattore && std::abs(a.height() - b.height()) < m_fattore;
    }

private:
    static QPoint Arrotonda(const QPointF& punto)
    {
        return {static_cast<int>(std::lround(punto.x())), static_cast<int>(std::lround(punto.y()))};
    }

    QPoint m_angolo;
    qreal m_fattore;
};

// What a window manager decorates alike: the window's type, and whether the user may resize it (openbox
// gives a window of a fixed size, a message box, no grip under it: its frame is 4 pixels shorter than a
// resizable page's).
int Specie(const QWidget& finestra)
{
    const bool fissa = finestra.minimumSize() == finestra.maximumSize();
    return (static_cast<int>(finestra.windowType()) << 1) | (fissa ? 1 : 0);
}

// The borders the window manager gave the last window of each kind it framed, in the server's pixels:
// the frame a window of that kind will have, known before it is mapped (a manager tells a window's
// frame only once it frames it; openbox and KWin answer no request for an estimate). Under key -1, the
// last window's of any kind.
QHash<int, QMargins>& BordiNoti()
{
    static QHash<int, QMargins> bordi;
    return bordi;
}
constexpr int UltimaSpecie = -1;

// The frame holds the window at a size of its own: not the 1x1 frame KWin maps before it grows it round
// the window, nor a window 1x1 for a moment. In the server's pixels.
bool Incorniciata(const Geometria& g)
{
    return g.cornice.contains(g.finestra) && g.finestra.width() > 1 && g.finestra.height() > 1;
}

// The size is the window's own, not one of a moment (1x1, or below the least its layout allows): centred
// by such a size its corner would go to the middle of the window under it.
bool DimensionePropria(const QWidget& finestra, const QSize& dimensione)
{
    return dimensione.width() > 1 && dimensione.height() > 1 && dimensione.width() >= finestra.minimumWidth() &&
           dimensione.height() >= finestra.minimumHeight();
}

// The window is shown and not minimised (Ridotta: as Qt knows it, and as the X server holds it).
bool SulloSchermo(const QWidget* finestra)
{
    return finestra != nullptr && finestra->isVisible() && !Ridotta(*finestra);
}

// The widget whose native window that is, among the top-level ones.
QWidget* WidgetDi(const QWindow* nativa)
{
    if (nativa == nullptr) {
        return nullptr;
    }
    for (QWidget* finestra : QApplication::topLevelWidgets()) {
        if (finestra->windowHandle() == nativa) {
            return finestra;
        }
    }
    return nullptr;
}

// Keeps one window's place from its showing until it stands placed: a child of the window.
class Collocazione : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit Collocazione(QWidget& finestra) : QObject(&finestra), m_finestra(finestra)
    {
#if QT_CONFIG(xcb)
        m_suServer = ConnessioneDiQt() != nullptr;
#endif
        finestra.installEventFilter(this);
    }

    ~Collocazione() override
    {
        Ascolta(false);
        AscoltaServer(false);
    }
    Collocazione(const Collocazione&) = delete;
    Collocazione& operator=(const Collocazione&) = delete;

    static Collocazione* Di(const QWidget& finestra)
    {
        for (QObject* figlio : finestra.children()) {
            if (auto* collocazione = dynamic_cast<Collocazione*>(figlio)) {
                return collocazione;
            }
        }
        return nullptr;
    }

    void Dichiara(const QWidget* origine)
    {
        m_dichiarata = true;
        m_schermoDichiarato = origine == nullptr;
        m_origineDichiarata = origine;
    }

    bool InCorso() const { return m_ascolta && !m_posata; }

    // About to be shown by the program: its native window takes the widget's size first. Qt moves a window
    // it shows (a dialog's own place, this rule's) at the size its native window had when it was made, and
    // gives it the widget's only as it maps it: a dialog never sized before its first showing is moved at
    // 100x30, and the server's answers tell that size after the program has fitted the window's height.
    void Mostrando()
    {
        QWindow* nativa = m_finestra.windowHandle();
        if (nativa != nullptr && nativa->handle() != nullptr && nativa->size() != m_finestra.size()) {
            nativa->resize(m_finestra.size());
        }
        m_dimensione = m_finestra.size();
        m_chieste = {m_dimensione};
        AscoltaServer(true);
    }

    // Shown by the program: placed anew, over the window it came from now.
    void Mostrata()
    {
        m_posata = false;
        m_richieste = 0;
        m_chiesto.reset();
        m_rispostaAttesa = false;
        m_centro.reset();
        m_angoloPosato.reset();
        m_dimensione = m_finestra.size();
        m_origine = Origine();
        m_sulloSchermo = m_origine == nullptr;
        Ascolta(true);
        if (!m_suServer) {
            Controlla();
            return;
        }
#if QT_CONFIG(xcb)
        if (const std::optional<SulServer> server = Server()) {
            PostoIniziale(*server);
        }
#endif
    }

    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        const QEvent::Type tipo = evento->type();
        if (oggetto == &m_finestra && tipo == QEvent::Resize && !evento->spontaneous()) {
            // A size the program gives the window; one the window system tells is the manager's word.
            m_dimensione = static_cast<const QResizeEvent*>(evento)->size();
            // Shown, the window asks the server for it at once.
            if (m_finestra.isVisible() && (m_chieste.isEmpty() || m_chieste.last() != m_dimensione)) {
                m_chieste.append(m_dimensione);
            }
        }
        if (oggetto == &m_finestra && tipo == QEvent::Resize && evento->spontaneous() && m_posata &&
            m_finestra.size() != m_dimensione && DimensionePropria(m_finestra, m_finestra.size())) {
            // Resized by the user (or the manager) once placed: the window is the user's, as one the user
            // moved, and keeps no middle when the program fits its height to the new width.
            m_angoloPosato.reset();
        }
        if (oggetto == &m_finestra && tipo == QEvent::Hide && !evento->spontaneous()) {
            Ascolta(false);
        } else if (oggetto == &m_finestra && tipo == QEvent::Resize && !evento->spontaneous() && m_posata &&
                   m_angoloPosato) {
            Ridimensionata();
        } else if (!m_suServer && !m_posata && (oggetto == &m_finestra || oggetto == m_origine) &&
                   (tipo == QEvent::Move || tipo == QEvent::Resize)) {
            // Without an X server, Qt's geometry is all there is: no window manager frames the windows.
            Controlla();
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr*) override
    {
#if QT_CONFIG(xcb)
        if (tipo != "xcb_generic_event_t") {
            return false;
        }
        const auto* evento = static_cast<const xcb_generic_event_t*>(messaggio);
        if ((evento->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
            const auto& configura = *reinterpret_cast<const xcb_configure_notify_event_t*>(evento);
            // The answer to the last request: a manager answers each with a ConfigureNotify (one that
            // keeps a size of its own too), the server each change.
            // Only one the server made once it had the request: the program reads the events queued
            // before it later, and would take the manager's word on an earlier request (its frame made
            // round the window as it mapped it) for the answer.
            if (configura.window == static_cast<xcb_window_t>(m_finestra.internalWinId()) &&
                static_cast<std::int32_t>(evento->full_sequence - m_marcaRichiesta) > 0) {
                m_rispostaAttesa = false;
            }
            if (EcoSuperata(configura)) {
                // Qt never reads it: it would take that size for the window's own.
                return true;
            }
        }
        if (!m_ascolta) {
            return false;
        }
        if (m_posata) {
            CorniceCambiata(*evento);
            return false;
        }
        xcb_window_t finestra = XCB_NONE;
        switch (evento->response_type & 0x7f) {
        // Moved, resized, mapped, framed, or unmapped (the window under it minimised, with a window the
        // user minimised: over another one). The four events carry the window in the same place.
        case XCB_CONFIGURE_NOTIFY:
        case XCB_MAP_NOTIFY:
        case XCB_UNMAP_NOTIFY:
        case XCB_REPARENT_NOTIFY:
            finestra = reinterpret_cast<const xcb_map_notify_event_t*>(evento)->window;
            break;
        case XCB_EXPOSE:
            // Shown on the screen, or more of it: a frame grown round it.
            finestra = reinterpret_cast<const xcb_expose_event_t*>(evento)->window;
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto* proprieta = reinterpret_cast<const xcb_property_notify_event_t*>(evento);
            finestra = proprieta->atom == AtomoBordiCornice() || proprieta->atom == AtomoStatoWm()
                           ? proprieta->window
                           : XCB_NONE;
            break;
        }
        default:
            break;
        }
        if (finestra == XCB_NONE) {
            return false;
        }
        // Its own frame changed, or the frame of the window it opens over (a manager may move that
        // window while this one maps).
        if (finestra == static_cast<xcb_window_t>(m_finestra.internalWinId()) ||
            (m_origine != nullptr && finestra == static_cast<xcb_window_t>(m_origine->internalWinId()))) {
            Richiedi();
        }
#else
        Q_UNUSED(tipo);
        Q_UNUSED(messaggio);
#endif
        return false;
    }

private:
    // The window it came from, on the screen now; nullptr for the screen itself.
    QWidget* Origine() const
    {
        const auto ammessa = [this](QWidget* candidata) {
            return SulloSchermo(candidata) && candidata != &m_finestra && !AppartieneA(*candidata, m_finestra);
        };
        if (m_dichiarata && m_schermoDichiarato) {
            return nullptr;
        }
        // The window named, while it is on the screen; closed or minimised, the one this came from.
        if (m_dichiarata && m_origineDichiarata != nullptr) {
            if (QWidget* dichiarata = m_origineDichiarata->window(); ammessa(dichiarata)) {
                return dichiarata;
            }
        }
        QWidget* candidate[] = {
            m_finestra.parentWidget() != nullptr ? m_finestra.parentWidget()->window() : nullptr,
            m_finestra.windowHandle() != nullptr ? WidgetDi(m_finestra.windowHandle()->transientParent())
                                                 : nullptr,
            FinestraDavanti(),
        };
        for (QWidget* candidata : candidate) {
            if (candidata != nullptr && ammessa(candidata->window())) {
                return candidata->window();
            }
        }
        return nullptr;
    }

    // The server's events, read from the window's showing until it is hidden.
    void AscoltaServer(bool ascolta)
    {
        if (ascolta == m_ascoltaServer || !m_suServer || QCoreApplication::instance() == nullptr) {
            return;
        }
        m_ascoltaServer = ascolta;
        if (ascolta) {
            QCoreApplication::instance()->installNativeEventFilter(this);
        } else {
            QCoreApplication::instance()->removeNativeEventFilter(this);
            m_chieste.clear();
        }
    }

    // The server reports the window at a size the program asked before the one it asked last (a manager
    // deals with a window's requests in their order, late when busy): the answer to a request already
    // overtaken, which Qt would take for the window's size, refitting its height at a width of the past
    // and asking that with a place it was told for a moment (openbox: its frame's, at the screen's corner).
    // The answer to the last request is on its way. A size the program never asked is the manager's or the
    // user's, and one the program asked last is the window's.
    bool EcoSuperata(const xcb_configure_notify_event_t& evento)
    {
        if (evento.window != static_cast<xcb_window_t>(m_finestra.internalWinId()) || m_chieste.size() < 2) {
            return false;
        }
        const Scala scala(Schermo());
        const QSize riferita(evento.width, evento.height);
        for (qsizetype i = 0; i < m_chieste.size(); ++i) {
            if (scala.Uguali(scala.Server(m_chieste.at(i)), riferita)) {
                // The requests before it are answered or overtaken alike.
                m_chieste.remove(0, i);
                return !scala.Uguali(scala.Server(m_chieste.last()), riferita);
            }
        }
        return false;
    }

    void Ascolta(bool ascolta)
    {
        if (ascolta == m_ascolta) {
            return;
        }
        m_ascolta = ascolta;
        AscoltaServer(ascolta);
        if (m_origine != nullptr) {
            if (ascolta && !m_suServer) {
                m_origine->installEventFilter(this);
            } else {
                m_origine->removeEventFilter(this);
            }
        }
    }

    // The program gave the window a new size once it stood placed (its contents grew after it was shown):
    // a window the user has not moved keeps its middle where it stood, so that it stays over the window it
    // came from, and wholly on the screen. One the user moved is left where the user put it.
    void Ridimensionata()
    {
        const std::optional<Geometria> ora = GeometriaAttuale();
        if (!ora || ora->cornice.topLeft() != *m_angoloPosato) {
            return;
        }
        PosaDiNuovoAlMezzo();
    }

    // Placed again, its frame's middle kept where it stood placed.
    void PosaDiNuovoAlMezzo()
    {
        m_centro = m_centroPosato;
        m_posata = false;
        m_richieste = 0;
        m_chiesto.reset();
        m_rispostaAttesa = false;
        Richiedi();
    }

    // Where the window and its frame stand now: as the X server shows them, else as Qt has them.
    std::optional<Geometria> GeometriaAttuale() const
    {
#if QT_CONFIG(xcb)
        if (m_suServer) {
            xcb_connection_t* c = ConnessioneDiQt();
            return c != nullptr ? GeometriaSulServer(c, m_finestra) : std::nullopt;
        }
#endif
        return Geometria{m_finestra.geometry(), m_finestra.frameGeometry()};
    }

    // The manager framed the window placed anew (its decoration came late: KWin with its own drew a frame
    // round the window at its size first, and its title bar once the program had placed the window by that
    // frame): a window the user has not moved keeps its frame's middle where it stood. Told by the frame's
    // extents, by the window's move in its frame, or by the place the manager tells once it has grown the
    // frame (KWin's wrapper keeps the window's place in the frame), whichever comes once the frame has
    // grown: the frame is read again at each.
    void CorniceCambiata(const xcb_generic_event_t& evento)
    {
#if QT_CONFIG(xcb)
        const auto finestra = static_cast<xcb_window_t>(m_finestra.internalWinId());
        switch (evento.response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto& proprieta = reinterpret_cast<const xcb_property_notify_event_t&>(evento);
            if (proprieta.atom != AtomoBordiCornice() || proprieta.window != finestra) {
                return;
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
        case XCB_REPARENT_NOTIFY:
            if (reinterpret_cast<const xcb_reparent_notify_event_t&>(evento).window != finestra) {
                return;
            }
            break;
        default:
            return;
        }
        if (!m_angoloPosato) {
            return;
        }
        const std::optional<Geometria> ora = GeometriaAttuale();
        if (!ora || !Incorniciata(*ora) || ora->Bordi() == m_bordiPosati ||
            (ora->finestra.topLeft() != m_finestraPosata && ora->cornice.topLeft() != *m_angoloPosato)) {
            return;
        }
        PosaDiNuovoAlMezzo();
#else
        Q_UNUSED(evento);
#endif
    }

    // Placed where posata, the reading it was judged by, shows it: a frame read again later may have
    // changed since (a decoration come meanwhile), and would pass for the one it was placed by.
    void Posa(const std::optional<Geometria>& posata)
    {
        m_posata = true;
        // The window it came from is no longer followed; the frame's own changes still are (above).
        if (m_origine != nullptr && !m_suServer) {
            m_origine->removeEventFilter(this);
        }
        if (posata && Incorniciata(*posata)) {
            BordiNoti().insert(Specie(m_finestra), posata->Bordi());
            BordiNoti().insert(UltimaSpecie, posata->Bordi());
        }
        if (posata) {
            m_angoloPosato = posata->cornice.topLeft();
            m_centroPosato = posata->cornice.center();
            m_finestraPosata = posata->finestra.topLeft();
            m_bordiPosati = posata->Bordi();
        }
        // The windows opened over this one while it was still being placed go where it stands now.
        for (QWidget* finestra : QApplication::topLevelWidgets()) {
            Collocazione* sopra = finestra != &m_finestra ? Di(*finestra) : nullptr;
            if (sopra != nullptr && sopra->InCorso() && sopra->m_origine == &m_finestra) {
                sopra->Richiedi();
            }
        }
    }

    // Where the frame will stand once placed again about its middle (grown by the program once placed),
    // in the server's pixels; none while it stands placed, or is placed for the first time.
    std::optional<QRect> Destinazione(const Scala& scala, const QRect& area) const
    {
        if (!InCorso() || !m_centro) {
            return std::nullopt;
        }
        const QSize cornice = QRect(QPoint(), scala.Server(m_dimensione)).marginsAdded(m_bordiPosati).size();
        return QRect(PostoCentrato(cornice, QRect(*m_centro, QSize(1, 1)), area), cornice);
    }

    // The window it opens over is itself still being placed: its place is not yet the one to keep.
    bool OrigineInCollocazione() const
    {
        const Collocazione* origine = m_origine != nullptr && !m_centro ? Di(*m_origine) : nullptr;
        return origine != nullptr && origine->InCorso();
    }

    // One check, once the events the server sent so far are Qt's.
    void Richiedi()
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

    const QScreen* Schermo() const
    {
        const QScreen* schermo = m_origine != nullptr ? m_origine->screen() : m_finestra.screen();
        return schermo != nullptr ? schermo : QGuiApplication::primaryScreen();
    }

    bool Collocabile() const
    {
        return !m_posata && m_ascolta && m_finestra.isVisible() &&
               !(m_finestra.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    }

    void Controlla()
    {
        if (!Collocabile()) {
            return;
        }
        // The window it came from closed or was minimised before this one stood placed: over the next one
        // it came from.
        if (!m_centro && !m_sulloSchermo && !SulloSchermo(m_origine)) {
            if (m_origine != nullptr && !m_suServer) {
                m_origine->removeEventFilter(this);
            }
            m_origine = Origine();
            m_sulloSchermo = m_origine == nullptr;
            if (m_origine != nullptr && !m_suServer) {
                m_origine->installEventFilter(this);
            }
        }
        if (m_suServer) {
#if QT_CONFIG(xcb)
            if (const std::optional<SulServer> server = Server()) {
                ControllaSulServer(*server);
            }
#endif
            return;
        }
        const QScreen* schermo = Schermo();
        if (schermo == nullptr) {
            return;
        }
        const QRect area = schermo->availableGeometry();
        const QRect cornice = m_finestra.frameGeometry();
        const QPoint posto = PostoCentrato(
            cornice.size(),
            m_centro ? QRect(*m_centro, QSize(1, 1)) : m_origine != nullptr ? m_origine->frameGeometry() : area,
            area);
        if (cornice.topLeft() == posto) {
            if (!OrigineInCollocazione()) {
                Posa(GeometriaAttuale());
            }
            return;
        }
        m_finestra.move(m_finestra.pos() + (posto - cornice.topLeft()));
        // A platform that keeps the place asked has it now; one that does not is not asked again.
        if (++m_richieste >= RichiesteMassime) {
            Posa(GeometriaAttuale());
        }
    }

#if QT_CONFIG(xcb)
    // Qt's connection to the X server, the scale of the screen the window opens on and its area in the
    // server's pixels.
    struct SulServer
    {
        xcb_connection_t* c;
        Scala scala;
        QRect area;
    };
    std::optional<SulServer> Server() const
    {
        xcb_connection_t* c = ConnessioneDiQt();
        const QScreen* schermo = Schermo();
        if (c == nullptr || schermo == nullptr) {
            return std::nullopt;
        }
        const Scala scala(schermo);
        return SulServer{c, scala, scala.Server(schermo->availableGeometry())};
    }

    void ControllaSulServer(const SulServer& server)
    {
        const auto& [c, scala, area] = server;
        const std::optional<Geometria> propria = GeometriaSulServer(c, m_finestra);
        if (!propria || !Incorniciata(*propria) || !DimensionePropria(m_finestra, m_dimensione)) {
            return;
        }
        QRect sotto = area;
        if (m_centro) {
            sotto = QRect(*m_centro, QSize(1, 1));
        } else if (m_origine != nullptr) {
            const std::optional<Geometria> origine = GeometriaSulServer(c, *m_origine);
            if (!origine || !Incorniciata(*origine)) {
                return;
            }
            sotto = SottoOrigine(*origine, scala, area);
        }
        // Its frame round the size the program gave it last: a manager may tell Qt a size the window had
        // before and grant the new one only later, or never (KWin, busy, left a window that grew as it was
        // shown at its old height, its foot cut off); it is asked again.
        const QMargins bordi = propria->Bordi();
        const QSize dimensione = scala.Server(m_dimensione);
        const QPoint posto = PostoCentrato(QRect(QPoint(), dimensione).marginsAdded(bordi).size(), sotto, area);
        // There, at its size, and Qt knows where: a resize Qt asks later carries the place it knows, and
        // one it was told for a moment while the manager framed the window (the screen's corner) would
        // move it there.
        const QWindow* nativa = m_finestra.windowHandle();
        if (scala.Uguali(propria->cornice.topLeft(), posto) && scala.Uguali(propria->finestra.size(), dimensione) &&
            nativa != nullptr && scala.Uguali(scala.Server(nativa->position()), propria->finestra.topLeft())) {
            // Over a window still being placed it follows that window until that one stands.
            if (!OrigineInCollocazione()) {
                Posa(propria);
            }
            return;
        }
        // Not there yet: asked again only once the manager has answered the last request. A busy manager
        // reads it late; asked again at each event meanwhile (the window shown, its state written), the
        // place would count as refused, the window be deemed placed where it stands and move a moment
        // later, from under a box already placed over it.
        if (m_rispostaAttesa) {
            return;
        }
        Chiedi(posto, *propria, scala);
    }

    // The frame it opens over: the one of the window it came from, or the place that window takes when
    // the program is placing it anew about its middle (it stands for a moment where its growth left it).
    QRect SottoOrigine(const Geometria& origine, const Scala& scala, const QRect& area) const
    {
        const Collocazione* suaCollocazione = Di(*m_origine);
        const std::optional<QRect> destinazione =
            suaCollocazione != nullptr ? suaCollocazione->Destinazione(scala, area) : std::nullopt;
        return destinazione ? *destinazione : origine.cornice;
    }

    // The first place, asked as the window is shown, before it is mapped: over the window it came from
    // where the server shows it, its frame as the manager framed the last window of its kind, else as the
    // frame round the window it opens over (one manager frames both), else as the last frame it made.
    void PostoIniziale(const SulServer& server)
    {
        const auto& [c, scala, area] = server;
        QRect sotto = area;
        std::optional<QMargins> bordi;
        if (const auto nota = BordiNoti().constFind(Specie(m_finestra)); nota != BordiNoti().cend()) {
            bordi = *nota;
        }
        // The frame of the window it opens over, or for the screen that of the window in front.
        const QWidget* incorniciata = m_origine != nullptr ? m_origine.data() : FinestraDavanti();
        if (incorniciata != nullptr && incorniciata != &m_finestra && incorniciata->isVisible()) {
            const std::optional<Geometria> g = GeometriaSulServer(c, *incorniciata->window());
            if (g && g->cornice.contains(g->finestra)) {
                if (!bordi) {
                    bordi = g->Bordi();
                }
                if (m_origine != nullptr) {
                    sotto = SottoOrigine(*g, scala, area);
                }
            } else if (m_origine != nullptr) {
                // Not yet where the server shows it: Qt's word, until the checks read the server.
                sotto = scala.Server(m_origine->frameGeometry());
            }
        }
        if (!bordi) {
            bordi = BordiNoti().value(UltimaSpecie);
        }
        const QSize cornice = QRect(QPoint(), scala.Server(m_finestra.size())).marginsAdded(*bordi).size();
        const QPoint posto = PostoCentrato(cornice, sotto, area);
        const QPoint angolo = scala.DiQt(posto + QPoint(bordi->left(), bordi->top()));
        m_finestra.setGeometry(QRect(angolo, m_finestra.size()));
    }
#endif

    // Asks for the frame's top-left corner at posto, the frame now where g shows it.
    void Chiedi(const QPoint& posto, const Geometria& g, const Scala& scala)
    {
        if (!m_chiesto || *m_chiesto != posto) {
            m_chiesto = posto;
            m_richieste = 0;
        }
        // A manager that puts the window elsewhere each time it is asked for the same place has a rule
        // of its own (a screen's edge, a panel): that place is its.
        if (m_richieste == RichiesteMassime) {
            Posa(g);
            return;
        }
        ++m_richieste;
        const QPoint angolo = g.finestra.topLeft() + (posto - g.cornice.topLeft());
        const QRect voluta(scala.DiQt(angolo), m_dimensione);
        // A request that changes what the server holds is answered (a manager answers every request, the
        // server every change); one that only tells Qt where the window stands is not, without a manager.
        m_rispostaAttesa =
            !scala.Uguali(g.finestra.topLeft(), angolo) || !scala.Uguali(g.finestra.size(), scala.Server(m_dimensione));
#if QT_CONFIG(xcb)
        // Every event the server makes once it has the request carries a later number than this one's.
        if (xcb_connection_t* c = ConnessioneDiQt()) {
            m_marcaRichiesta = xcb_no_operation(c).sequence;
        }
#endif
        if (m_finestra.geometry() != voluta) {
            m_finestra.setGeometry(voluta);
            return;
        }
#if QT_CONFIG(xcb)
        // Qt deems the window there at that size already, and would ask nothing: the server holds another
        // place or size (a manager that kept the window's old one), so the request goes to it directly.
        if (xcb_connection_t* c = ConnessioneDiQt()) {
            const QSize dimensione = scala.Server(m_dimensione);
            const uint32_t valori[] = {static_cast<uint32_t>(angolo.x()), static_cast<uint32_t>(angolo.y()),
                                       static_cast<uint32_t>(dimensione.width()),
                                       static_cast<uint32_t>(dimensione.height())};
            xcb_configure_window(c, static_cast<xcb_window_t>(m_finestra.internalWinId()),
                                 XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                     XCB_CONFIG_WINDOW_HEIGHT,
                                 valori);
            xcb_flush(c);
        }
#endif
    }

    QWidget& m_finestra;
    bool m_suServer = false;
    bool m_dichiarata = false;
    bool m_schermoDichiarato = false;
    QPointer<const QWidget> m_origineDichiarata;
    // The window it opens over, chosen as it is shown; none: the screen.
    QPointer<QWidget> m_origine;
    bool m_sulloSchermo = false;
    bool m_ascolta = false;
    bool m_ascoltaServer = false;
    bool m_richiesto = false;
    bool m_posata = false;
    // The place last asked for, and how many times; whether the last request awaits its answer.
    std::optional<QPoint> m_chiesto;
    int m_richieste = 0;
    bool m_rispostaAttesa = false;
    // The number of a request sent just before the last request: the events the server made before it
    // carry it or an earlier one.
    unsigned int m_marcaRichiesta = 0;
    // The size the program gave the window last, which the manager is to grant.
    QSize m_dimensione;
    // The sizes the program asked of the server since its showing, the last one last, from the oldest
    // whose answer may still come (EcoSuperata).
    QList<QSize> m_chieste;
    // Where its frame stood once placed: its corner, its middle and borders, and the window's corner.
    std::optional<QPoint> m_angoloPosato;
    QPoint m_centroPosato;
    QMargins m_bordiPosati;
    QPoint m_finestraPosata;
    // Placed again after a size of the program's: its frame's middle kept there, not over the window it
    // came from, which the user may have moved since.
    std::optional<QPoint> m_centro;
};

// The windows whose place the rule keeps: those a window manager places.
bool DaCollocare(const QWidget& finestra)
{
    switch (finestra.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return finestra.isWindow() && !finestra.testAttribute(Qt::WA_DontShowOnScreen);
    default:
        return false;
    }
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

void ApriSopra(QWidget& finestra, const QWidget* origine)
{
    Collocazione* collocazione = Collocazione::Di(finestra);
    if (collocazione == nullptr) {
        collocazione = new Collocazione(finestra);
    }
    collocazione->Dichiara(origine);
    if (finestra.isVisible() && DaCollocare(finestra)) {
        collocazione->Mostrata();
    }
}

void PreparaLaMostra(QWidget& finestra)
{
    if (!DaCollocare(finestra)) {
        return;
    }
    Collocazione* collocazione = Collocazione::Di(finestra);
    if (collocazione == nullptr) {
        collocazione = new Collocazione(finestra);
    }
    collocazione->Mostrando();
}

void CollocaMostrata(QWidget& finestra)
{
    if (!DaCollocare(finestra)) {
        return;
    }
    // Its size settled before it is placed and mapped: the layouts its showing changed (a window that fills
    // its boxes as it is shown) are laid out now, and a height fitted to the contents with them, not once
    // the window is on the screen. Its own only, the innermost first (each asks the one round it next): a
    // window under it laid out now would grow while this one is placed over it.
    const QList<QWidget*> dentro = finestra.findChildren<QWidget*>();
    for (auto figlio = dentro.crbegin(); figlio != dentro.crend(); ++figlio) {
        QCoreApplication::sendPostedEvents(*figlio, QEvent::LayoutRequest);
    }
    QCoreApplication::sendPostedEvents(&finestra, QEvent::LayoutRequest);
    Collocazione* collocazione = Collocazione::Di(finestra);
    if (collocazione == nullptr) {
        collocazione = new Collocazione(finestra);
    }
    collocazione->Mostrata();
}

bool InCollocazione(const QWidget& finestra)
{
    const Collocazione* collocazione = Collocazione::Di(finestra);
    return collocazione != nullptr && collocazione->InCorso();
}

} // namespace platform
