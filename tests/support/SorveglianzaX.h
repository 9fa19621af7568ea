#pragma once

#include <cstdlib>
#include <memory>

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>

#include <xcb/damage.h>
#include <xcb/xcb.h>

// What tells a check that a window on the X server may show something else than when the check last
// read it. Header-only: the executables that use it link the X protocol's library and its DAMAGE
// extension's.
namespace supporto {

// A connection of the check's own that counts, for each window it watches, the changes that may alter
// what the window shows or which part of it shows: its contents (DAMAGE: a paint of the program's, the
// server filling what another window uncovered), its own place, size, map state or parent, and any
// change of the windows on the root (mapped, unmapped, moved, resized, restacked, gone: a window over
// it or under it, a window manager's frame). A check reads a window again only once its count moved
// since its last reading: what the server holds of a window that nothing changed is what it read. It also
// keeps, from the order the server told them in, where the frame of a window (the root's child that holds
// it) stood as it was mapped and at each change since: a reading taken now and then would miss a frame
// that stood elsewhere for a moment.
class SorveglianzaX
{
public:
    explicit SorveglianzaX(const QString& display = {})
        : m_connessione(xcb_connect(display.isEmpty() ? nullptr : display.toLatin1().constData(), nullptr),
                        &xcb_disconnect)
    {
        xcb_connection_t* c = m_connessione.get();
        if (xcb_connection_has_error(c) != 0) {
            return;
        }
        const xcb_query_extension_reply_t* danni = xcb_get_extension_data(c, &xcb_damage_id);
        if (danni == nullptr || !danni->present) {
            return;
        }
        m_primoEventoDanni = danni->first_event;
        std::unique_ptr<xcb_damage_query_version_reply_t, decltype(&free)> versione(
            xcb_damage_query_version_reply(
                c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr),
            &free);
        m_radice = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const uint32_t eventi = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        std::unique_ptr<xcb_generic_error_t, decltype(&free)> errore(
            xcb_request_check(c, xcb_change_window_attributes_checked(c, m_radice, XCB_CW_EVENT_MASK, &eventi)),
            &free);
        m_connessa = versione != nullptr && errore == nullptr;
    }

    SorveglianzaX(const SorveglianzaX&) = delete;
    SorveglianzaX& operator=(const SorveglianzaX&) = delete;

    // The server answers, with the DAMAGE extension.
    bool Connessa() const { return m_connessa; }

    // Watches the window from now on, its count above 0: a reader that has not read it has a reading
    // due. Once this returns, the server reports every change after it.
    void Sorveglia(xcb_window_t finestra)
    {
        xcb_connection_t* c = m_connessione.get();
        if (m_danni.contains(finestra)) {
            return;
        }
        const xcb_damage_damage_t danno = xcb_generate_id(c);
        xcb_damage_create(c, danno, finestra, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        const uint32_t eventi = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, finestra, XCB_CW_EVENT_MASK, &eventi);
        m_danni.insert(finestra, danno);
        m_cambi.insert(finestra, 1);
        AndataERitorno();
    }

    // Takes in what the server told up to this call. Once this returns, the server reports every change
    // after what it counted.
    void Aggiorna()
    {
        xcb_connection_t* c = m_connessione.get();
        // The events of every change before this call come before the answer.
        AndataERitorno();
        bool riparati = false;
        while (xcb_generic_event_t* evento = xcb_poll_for_event(c)) {
            const uint8_t tipo = evento->response_type & 0x7f;
            if (m_primoEventoDanni != 0 && tipo == m_primoEventoDanni + XCB_DAMAGE_NOTIFY) {
                const auto* danno = reinterpret_cast<const xcb_damage_notify_event_t*>(evento);
                if (const auto trovato = m_danni.constFind(danno->drawable); trovato != m_danni.cend()) {
                    ++m_cambi[danno->drawable];
                    // Repaired: the next paint is told again.
                    xcb_damage_subtract(c, *trovato, XCB_NONE, XCB_NONE);
                    riparati = true;
                }
            } else if (tipo == XCB_CREATE_NOTIFY) {
                const auto* creata = reinterpret_cast<const xcb_create_notify_event_t*>(evento);
                if (creata->parent == m_radice) {
                    m_posti.insert(creata->window, Rettangolo(creata->x, creata->y, creata->width, creata->height,
                                                              creata->border_width));
                }
            } else if (tipo == XCB_CONFIGURE_NOTIFY || tipo == XCB_MAP_NOTIFY || tipo == XCB_UNMAP_NOTIFY ||
                       tipo == XCB_REPARENT_NOTIFY || tipo == XCB_DESTROY_NOTIFY || tipo == XCB_CIRCULATE_NOTIFY ||
                       tipo == XCB_GRAVITY_NOTIFY) {
                // The window the event is reported to: the root for its children, else the window itself.
                const xcb_window_t riferita = reinterpret_cast<const xcb_configure_notify_event_t*>(evento)->event;
                if (riferita == m_radice) {
                    Cornice(tipo, evento);
                    for (quint64& cambi : m_cambi) {
                        ++cambi;
                    }
                } else if (m_cambi.contains(riferita)) {
                    ++m_cambi[riferita];
                }
            }
            free(evento);
        }
        if (riparati) {
            AndataERitorno();
        }
    }

    // The window's count of changes since it is watched; 0 for a window not watched.
    quint64 Cambi(xcb_window_t finestra) const { return m_cambi.value(finestra); }

    // Where the frame of the window stood as it was last mapped and after each change since, in order, up to
    // what Aggiorna took in (empty for a frame not mapped since the connection was made).
    QList<QRect> PostiDallaMappa(xcb_window_t finestra) const
    {
        return m_dallaMappa.value(m_cornici.value(finestra, finestra));
    }

private:
    static QRect Rettangolo(int x, int y, int larghezza, int altezza, int bordo)
    {
        return {x, y, larghezza + 2 * bordo, altezza + 2 * bordo};
    }

    // A change of the root's children: a window's frame, or the window itself without a manager.
    void Cornice(uint8_t tipo, const xcb_generic_event_t* evento)
    {
        switch (tipo) {
        case XCB_REPARENT_NOTIFY: {
            // A window framed: its frame is the root's child among the new parent and its ancestors.
            const auto* cambio = reinterpret_cast<const xcb_reparent_notify_event_t*>(evento);
            xcb_window_t cima = cambio->parent;
            while (cima != m_radice) {
                std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> albero(
                    xcb_query_tree_reply(m_connessione.get(), xcb_query_tree(m_connessione.get(), cima), nullptr),
                    &free);
                if (!albero || albero->parent == m_radice || albero->parent == XCB_NONE) {
                    break;
                }
                cima = albero->parent;
            }
            m_cornici.insert(cambio->window, cima);
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* cambio = reinterpret_cast<const xcb_configure_notify_event_t*>(evento);
            const QRect posto = Rettangolo(cambio->x, cambio->y, cambio->width, cambio->height, cambio->border_width);
            m_posti.insert(cambio->window, posto);
            if (m_mappate.contains(cambio->window)) {
                m_dallaMappa[cambio->window].append(posto);
            }
            break;
        }
        case XCB_MAP_NOTIFY: {
            const xcb_window_t mappata = reinterpret_cast<const xcb_map_notify_event_t*>(evento)->window;
            m_mappate.insert(mappata, true);
            m_dallaMappa.insert(mappata, {m_posti.value(mappata)});
            break;
        }
        case XCB_UNMAP_NOTIFY:
            m_mappate.remove(reinterpret_cast<const xcb_unmap_notify_event_t*>(evento)->window);
            break;
        default:
            break;
        }
    }

    // Every request sent so far has reached the server, before any reading the check makes after it on
    // a connection of its own.
    void AndataERitorno()
    {
        xcb_connection_t* c = m_connessione.get();
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connessione;
    xcb_window_t m_radice = 0;
    uint8_t m_primoEventoDanni = 0;
    bool m_connessa = false;
    QHash<xcb_window_t, xcb_damage_damage_t> m_danni;
    QHash<xcb_window_t, quint64> m_cambi;
    // The root's children: where each stands, those mapped, and where each stood from its last map on.
    QHash<xcb_window_t, QRect> m_posti;
    QHash<xcb_window_t, bool> m_mappate;
    QHash<xcb_window_t, QList<QRect>> m_dallaMappa;
    // The frame (the root's child) of each window framed.
    QHash<xcb_window_t, xcb_window_t> m_cornici;
};

} // namespace supporto
