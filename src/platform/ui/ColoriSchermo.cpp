/*
 * Asks the X server for a window's visual, depth and colour map, finds the screen whose root the
 * window lies under, and replaces the colour map only where visual and depth already match that
 * screen's.
 */
#include "platform/ui/ColoriSchermo.h"

#include <cstdlib>
#include <memory>

#include <QWidget>

#include <xcb/xcb.h>

#include "platform/ui/FuocoDelGestore.h"

namespace platform {

void UsaColoriDelloSchermo(QWidget& finestra)
{
#if QT_CONFIG(xcb)
    // Every widget shown passes here: a child, or a window without its native one, goes no further.
    const WId id = finestra.isWindow() ? finestra.internalWinId() : 0;
    if (id == 0) {
        return;
    }
    xcb_connection_t* connessione = ConnessioneDiQt();
    if (connessione == nullptr) {
        return;
    }
    const auto finestraX = static_cast<xcb_window_t>(id);
    // Both requests go out before either reply is awaited, so the two answers cost one round trip.
    const xcb_get_window_attributes_cookie_t richiestaAttributi =
        xcb_get_window_attributes(connessione, finestraX);
    const xcb_get_geometry_cookie_t richiestaGeometria = xcb_get_geometry(connessione, finestraX);
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributi(
        xcb_get_window_attributes_reply(connessione, richiestaAttributi, nullptr), &free);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometria(
        xcb_get_geometry_reply(connessione, richiestaGeometria, nullptr), &free);
    // A reply is null when its request failed, for instance because the window is already gone.
    if (!attributi || !geometria) {
        return;
    }
    for (xcb_screen_iterator_t schermo = xcb_setup_roots_iterator(xcb_get_setup(connessione));
         schermo.rem != 0; xcb_screen_next(&schermo)) {
        if (schermo.data->root != geometria->root) {
            continue;
        }
        // The server refuses a colour map made for another visual: a 32-bit window on a 24-bit
        // root keeps its own. A window already on the default map costs no further request.
        if (attributi->visual == schermo.data->root_visual && geometria->depth == schermo.data->root_depth &&
            attributi->colormap != schermo.data->default_colormap) {
            const uint32_t mappa = schermo.data->default_colormap;
            xcb_change_window_attributes(connessione, finestraX, XCB_CW_COLORMAP, &mappa);
            // xcb only queues the change; the flush sends it now.
            xcb_flush(connessione);
        }
        return;
    }
#else
    Q_UNUSED(finestra);
#endif
}

} // namespace platform
