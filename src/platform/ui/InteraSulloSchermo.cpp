/*
 * Climbs from the window through its X ancestors to the root, asking the server about each, and
 * answers false at the first that is unmapped or cuts the window's rectangle. Each step waits for
 * replies, so the answer holds only for that moment.
 */
#include "platform/ui/InteraSulloSchermo.h"

#include <cstdlib>
#include <memory>

#include <QRect>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include "platform/ui/FuocoDelGestore.h"

namespace platform {

bool InteraSulloSchermo(const QWidget& finestra)
{
    const QWindow* nativa = finestra.window()->windowHandle();
    // A widget without a native window has no handle yet.
    if (nativa == nullptr || !nativa->isExposed()) {
        return false;
    }
#if QT_CONFIG(xcb)
    xcb_connection_t* connessione = ConnessioneDiQt();
    if (connessione == nullptr) {
        return true;
    }
    // The window's rectangle in the coordinates of each window round it, up to the root.
    xcb_window_t corrente = static_cast<xcb_window_t>(finestra.window()->internalWinId());
    QRect rettangolo;
    for (bool prima = true;; prima = false) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributi(
            xcb_get_window_attributes_reply(connessione, xcb_get_window_attributes(connessione, corrente),
                                            nullptr),
            &free);
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometria(
            xcb_get_geometry_reply(connessione, xcb_get_geometry(connessione, corrente), nullptr), &free);
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> albero(
            xcb_query_tree_reply(connessione, xcb_query_tree(connessione, corrente), nullptr), &free);
        // A failed request gives a null reply, as when a window is destroyed during the climb.
        if (!attributi || !geometria || !albero) {
            return false;
        }
        // Tested before the containment check, so a window partly off the screen still counts as
        // whole.
        if (albero->parent == XCB_NONE) {
            // The root: the screen itself does not count.
            return true;
        }
        if (attributi->map_state != XCB_MAP_STATE_VIEWABLE) {
            return false;
        }
        // Width and height leave out the border. A 400x300 window at (4,24) in a borderless frame
        // becomes the rectangle (4,24) 400x300: a 408x328 frame contains it, a 1x1 frame does not.
        const QRect proprio(0, 0, geometria->width, geometria->height);
        if (prima) {
            rettangolo = proprio;
        } else if (!proprio.contains(rettangolo)) {
            return false;
        }
        // Into the parent's coordinates.
        rettangolo.translate(geometria->x + geometria->border_width, geometria->y + geometria->border_width);
        corrente = albero->parent;
    }
#else
    return true;
#endif
}

} // namespace platform
