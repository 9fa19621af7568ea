#pragma once

#include <cstdlib>
#include <memory>

#include <QString>

#include <xcb/xcb.h>

namespace supporto {

// The ground of a window manager a check plays itself: a connection of its own to the X server that
// holds the screen's window management (the root's substructure redirect), granted only where no
// other manager holds it. What it does with the windows is the check's.
class GestoreDiProva
{
public:
    explicit GestoreDiProva(const QString& display)
        : m_connessione(xcb_connect(display.toLatin1().constData(), nullptr), &xcb_disconnect)
    {
        if (xcb_connection_has_error(m_connessione.get()) != 0) {
            return;
        }
        m_radice = xcb_setup_roots_iterator(xcb_get_setup(m_connessione.get())).data->root;
        const uint32_t eventi = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        std::unique_ptr<xcb_generic_error_t, decltype(&free)> errore(
            xcb_request_check(m_connessione.get(),
                              xcb_change_window_attributes_checked(m_connessione.get(), m_radice,
                                                                   XCB_CW_EVENT_MASK, &eventi)),
            &free);
        m_gestisce = errore == nullptr;
    }

    // It manages the screen (no other manager does).
    bool Gestisce() const { return m_gestisce; }

protected:
    xcb_connection_t* Connessione() const { return m_connessione.get(); }
    xcb_window_t Radice() const { return m_radice; }

private:
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connessione;
    xcb_window_t m_radice = 0;
    bool m_gestisce = false;
};

} // namespace supporto
