#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRect>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include "finalreport/ui/StRendiconti_P.h"
#include "platform/ui/ReportQt.h"
#include "support/ContestoDiProva.h"
#include "support/GestoreDiProva.h"
#include "support/ServerXDiProva.h"

// The R/1 print's progress window lies centred over the print window it was opened from, and the
// print's page centred over the progress window, their frames as the X server shows them, whatever a
// window manager does with them once the program has placed them. The test is the window manager.
namespace {

// Tells the child of the check below where to mark its work.
constexpr const char* VariabileLavoro = "ORVALDA_SOPRA_LAVORO";

// What the test's manager and the child tell each other through the X server, in the order the
// server keeps between the events and requests of one client. The manager's client messages to the
// print window: the count of the changes it made to the program's windows so far, sent after each;
// its one move of the case, made. The child's property on the print window: the count of changes its
// program has dealt with, written once it has, after any request its dealing made.
constexpr const char* AtomoPostiDati = "ORVALDA_POSTI_DATI";
constexpr const char* AtomoMossaFatta = "ORVALDA_MOSSA_FATTA";
constexpr const char* AtomoPostiLetti = "ORVALDA_POSTI_LETTI";

const QString TitoloStampa = QStringLiteral("Stampa Modulo e Trasmissione Dati");
const QString TitoloAvanzamento = QStringLiteral("Stampa Mod. R/1 di Rendiconto");
const QString TitoloPagina = QStringLiteral("Mod. R/1");

// The test's screen.
const QRect Schermo(0, 0, 1600, 1000);
// The strip along the screen's left and top edges that the manager of MarginiDelGestore keeps free.
constexpr int Margine = 40;
// The borders of the frames of Cornice::Tardiva (left, top, right, bottom): a title bar and thin
// sides, as KWin's Breeze draws them.
const QMargins Bordi(3, 41, 5, 4);
// Where the user drags the page and the progress window in Spostamento::DallUtente.
const QPoint TrascinataPagina(420, 260);
const QPoint TrascinatoAvanzamento(-29, 31);
// More places asked for the progress window than the program needs in any case: Qt's as it shows the
// window, and a few for each place the manager does not keep. Past it the program and the manager move
// the window back and forth.
constexpr int RichiesteTroppe = 6;
// ICCCM's WM_NORMAL_HINTS: the flag of its gravity, and the gravity that keeps the window itself where
// it asks to be (the frame round it).
constexpr uint32_t ConGravita = 1u << 9;
constexpr uint32_t GravitaStatica = 10;

// What the test's window manager does, once, besides what the program asks of it.
enum class Spostamento
{
    // Nothing more: it maps every window where the program asks.
    Nessuno,
    // It moves the print window away as it maps the progress window, which the program has placed.
    OrigineAllaMappa,
    // It moves the print window away while the progress window is shown and the print runs.
    OrigineDurante,
    // It maps the progress window beside the print window, as a busy metacity did: it mapped the
    // modal window once another window of the program (the first page) had the keyboard, and put it
    // beside that one.
    AvanzamentoAccanto,
    // It maps the progress window centred on the print window's top-left corner, its middle one
    // pixel inside the print window, as a busy KWin with its decoration did.
    AvanzamentoSullAngolo,
    // It keeps a strip along the screen's left and top edges free (a panel of its own): a window asked
    // for a place inside the strip it puts out of it, the progress window once the program has dealt
    // with the place it asked. It maps the print window at the strip's corner, so the progress window,
    // wider than the print window, is asked for the screen's edge.
    MarginiDelGestore,
    // Once the program has placed the windows, the user drags the page aside, then the progress window a
    // little, which uncovers part of the print window (the manager moves their frames).
    DallUtente,
};

// How the test's window manager frames the program's windows.
enum class Cornice
{
    // None: the windows lie on the root.
    Nessuna,
    // As KWin with its decoration on a busy machine: a frame of 1x1 as it maps a window, grown round it
    // with the decoration's borders (Bordi) only once the program dealt with the map; the window kept
    // where it asks to be, by its gravity (Qt's: static), the frame round it; the window told its place
    // and size after each change (a synthetic ConfigureNotify, as ICCCM asks).
    Tardiva,
};

// A size the manager gives the progress window for a moment, as its frame grows.
enum class Momento
{
    Nessuno,
    // It tells the window (a synthetic ConfigureNotify) it is 1x1, then its own size.
    Detto,
    // It makes the window 1x1 in a frame grown round that, then gives it its own size back.
    Reale,
};

struct Caso
{
    const char* nome;
    Spostamento spostamento;
    Cornice cornice = Cornice::Nessuna;
    Momento momento = Momento::Nessuno;
};

// A window manager of the test's own: it maps the windows the program maps, frames them as the case
// says, gives them the places and sizes the program asks, and makes its one move of the case. It
// tells the print window, the progress window and the page by their titles. Each change it makes to
// a window after the map waits until the program has dealt with the changes before it.
class GestoreCheSposta : public supporto::GestoreDiProva
{
public:
    GestoreCheSposta(const QString& display, const Caso& caso)
        : GestoreDiProva(display), m_caso(caso),
          m_postiDati(supporto::AtomoX(Connessione(), AtomoPostiDati)),
          m_mossaFatta(supporto::AtomoX(Connessione(), AtomoMossaFatta)),
          m_postiLetti(supporto::AtomoX(Connessione(), AtomoPostiLetti)),
          m_nome(supporto::AtomoX(Connessione(), "_NET_WM_NAME")),
          m_bordi(supporto::AtomoX(Connessione(), "_NET_FRAME_EXTENTS"))
    {}

    xcb_window_t Origine() const { return m_origine; }
    xcb_window_t Avanzamento() const { return m_avanzamento; }
    xcb_window_t Pagina() const { return m_pagina; }
    // The places the program asked for the progress window.
    int Richieste() const { return m_richieste; }
    // Where the page lay as the program mapped it.
    QRect PaginaAllaMappa() const { return m_paginaAllaMappa; }
    // The manager made its move, the page is on the screen, every frame has grown, and the program dealt
    // with every change the manager made, asking for none since.
    bool Fermo() const
    {
        return m_spostata && m_pagina != 0 && m_passi.empty() && !m_daCorreggere && m_contoPostiDati > 0 &&
               m_postiLettiDalFiglio == m_contoPostiDati;
    }
    std::string Stato() const
    {
        return "mossa " + std::to_string(m_spostata) + ", pagina " + std::to_string(m_pagina != 0) +
               ", passi " + std::to_string(m_passi.size()) + ", posti dati " + std::to_string(m_contoPostiDati) +
               ", letti " + std::to_string(m_postiLettiDalFiglio) + ", richieste " + std::to_string(m_richieste);
    }

    // Answers what the server reported; inCorso: the print runs (the progress window is shown).
    void Gestisci(bool inCorso)
    {
        xcb_connection_t* c = Connessione();
        while (xcb_generic_event_t* evento = xcb_poll_for_event(c)) {
            switch (evento->response_type & 0x7f) {
            case XCB_MAP_REQUEST:
                Mappa(reinterpret_cast<const xcb_map_request_event_t*>(evento)->window);
                break;
            case XCB_CONFIGURE_REQUEST:
                Configura(*reinterpret_cast<const xcb_configure_request_event_t*>(evento));
                break;
            case XCB_PROPERTY_NOTIFY: {
                const auto* proprieta = reinterpret_cast<const xcb_property_notify_event_t*>(evento);
                if (proprieta->window == m_origine && proprieta->atom == m_postiLetti) {
                    const QByteArray valore =
                        supporto::ProprietaX(c, m_origine, m_postiLetti, XCB_ATOM_CARDINAL);
                    if (valore.size() == sizeof m_postiLettiDalFiglio) {
                        memcpy(&m_postiLettiDalFiglio, valore.constData(), sizeof m_postiLettiDalFiglio);
                    }
                }
                break;
            }
            default:
                break;
            }
            free(evento);
        }
        if (m_caso.spostamento == Spostamento::OrigineDurante && inCorso && m_avanzamento != 0 &&
            !m_spostata) {
            SpostaLOrigine();
        }
        if (m_postiLettiDalFiglio == m_contoPostiDati) {
            if (m_daCorreggere) {
                m_daCorreggere = false;
                Correggi();
            } else if (!m_passi.empty()) {
                const std::function<void()> passo = m_passi.front();
                m_passi.pop_front();
                passo();
            }
        }
        xcb_flush(c);
    }

    // The user drags the page and the progress window, their frames, from where they stand.
    void TrascinaDallUtente()
    {
        m_passi.push_back([this] { SpostaCornice(m_pagina, Rettangolo(m_pagina).topLeft() + TrascinataPagina); });
        m_passi.push_back([this] {
            SpostaCornice(m_avanzamento, Rettangolo(m_avanzamento).topLeft() + TrascinatoAvanzamento);
        });
    }

    // Where the server shows the window's frame (the window itself without one), and its size.
    QRect Rettangolo(xcb_window_t finestra) const
    {
        const auto cornice = m_cornici.constFind(finestra);
        return RettangoloSulloSchermo(cornice != m_cornici.cend() ? cornice->cornice : finestra);
    }
    // Where the server shows the window itself, and its size.
    QRect RettangoloSulloSchermo(xcb_window_t finestra) const
    {
        xcb_connection_t* c = Connessione();
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometria(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, finestra), nullptr), &free);
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> posto(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, finestra, Radice(), 0, 0),
                                            nullptr),
            &free);
        if (!geometria || !posto) {
            return {};
        }
        return QRect(posto->dst_x, posto->dst_y, geometria->width, geometria->height);
    }

    // The margin the manager keeps from the screen's left and top edges.
    int MargineDelGestore() const
    {
        return m_caso.spostamento == Spostamento::MarginiDelGestore ? Margine : 0;
    }

private:
    // A window the manager framed: its frame, whether grown round it, and the borders then.
    struct Incorniciata
    {
        xcb_window_t cornice = 0;
        bool cresciuta = false;
        QMargins bordi;
    };

    // Tells the print window, the progress window and the page the first time it meets them.
    void Riconosci(xcb_window_t finestra)
    {
        if (finestra == m_origine || finestra == m_avanzamento || finestra == m_pagina ||
            m_altre.contains(finestra)) {
            return;
        }
        const QString titolo =
            QString::fromUtf8(supporto::ProprietaX(Connessione(), finestra, m_nome, XCB_ATOM_ANY));
        if (titolo == TitoloStampa && m_origine == 0) {
            m_origine = finestra;
            // The child's word of the changes it dealt with.
            const uint32_t eventi = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(Connessione(), finestra, XCB_CW_EVENT_MASK, &eventi);
        } else if (titolo == TitoloAvanzamento && m_avanzamento == 0) {
            m_avanzamento = finestra;
        } else if (titolo == TitoloPagina && m_pagina == 0) {
            m_pagina = finestra;
        } else {
            m_altre.insert(finestra);
        }
    }

    bool Incorniciare(xcb_window_t finestra) const
    {
        return m_caso.cornice == Cornice::Tardiva &&
               (finestra == m_origine || finestra == m_avanzamento || finestra == m_pagina);
    }

    // The window asks to be placed (at the top-left corner of its frame: NorthWest, X's default) or
    // to stay itself where it asks (static).
    bool Statica(xcb_window_t finestra) const
    {
        const QByteArray suggerimenti =
            supporto::ProprietaX(Connessione(), finestra, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
        uint32_t campi[18] = {};
        if (suggerimenti.size() < qsizetype(sizeof campi)) {
            return false;
        }
        memcpy(campi, suggerimenti.constData(), sizeof campi);
        return (campi[0] & ConGravita) != 0 && campi[17] == GravitaStatica;
    }

    void Configura(const xcb_configure_request_event_t& richiesta)
    {
        Riconosci(richiesta.window);
        const uint16_t campi = richiesta.value_mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT);
        if (richiesta.window == m_avanzamento && (campi & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y))) {
            ++m_richieste;
            m_daCorreggere = MargineDelGestore() > 0;
        }
        const auto cornice = m_cornici.find(richiesta.window);
        if (cornice == m_cornici.end()) {
            // The progress window first where asked, and out of the strip once the program has dealt
            // with that place; any other window out of the strip at once.
            const bool subito = richiesta.window != m_avanzamento;
            uint32_t valori[4];
            int n = 0;
            if (campi & XCB_CONFIG_WINDOW_X) {
                valori[n++] = static_cast<uint32_t>(subito ? std::max<int>(richiesta.x, MargineDelGestore())
                                                           : richiesta.x);
            }
            if (campi & XCB_CONFIG_WINDOW_Y) {
                valori[n++] = static_cast<uint32_t>(subito ? std::max<int>(richiesta.y, MargineDelGestore())
                                                           : richiesta.y);
            }
            if (campi & XCB_CONFIG_WINDOW_WIDTH) {
                valori[n++] = richiesta.width;
            }
            if (campi & XCB_CONFIG_WINDOW_HEIGHT) {
                valori[n++] = richiesta.height;
            }
            xcb_configure_window(Connessione(), richiesta.window, campi, valori);
        } else {
            // The frame where the window asks, by its gravity; the window's size its own.
            const QRect ora = RettangoloSulloSchermo(richiesta.window);
            QPoint posto((campi & XCB_CONFIG_WINDOW_X) ? richiesta.x : ora.x(),
                         (campi & XCB_CONFIG_WINDOW_Y) ? richiesta.y : ora.y());
            if (Statica(richiesta.window)) {
                posto -= QPoint(cornice->bordi.left(), cornice->bordi.top());
            }
            const QSize dimensione((campi & XCB_CONFIG_WINDOW_WIDTH) ? richiesta.width : ora.width(),
                                   (campi & XCB_CONFIG_WINDOW_HEIGHT) ? richiesta.height : ora.height());
            Dimensiona(richiesta.window, posto, dimensione);
        }
        if (richiesta.window == m_origine || richiesta.window == m_avanzamento || richiesta.window == m_pagina) {
            DiPostoDato();
        }
    }

    // The framed window at that size, its frame's corner at posto, and told so.
    void Dimensiona(xcb_window_t finestra, const QPoint& posto, const QSize& dimensione)
    {
        Incorniciata& cornice = m_cornici[finestra];
        xcb_connection_t* c = Connessione();
        const uint32_t misura[] = {static_cast<uint32_t>(dimensione.width()),
                                   static_cast<uint32_t>(dimensione.height())};
        xcb_configure_window(c, finestra, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, misura);
        const QSize fuori = cornice.cresciuta ? QRect(QPoint(), dimensione).marginsAdded(cornice.bordi).size()
                                              : QSize(1, 1);
        const uint32_t valori[] = {static_cast<uint32_t>(posto.x()), static_cast<uint32_t>(posto.y()),
                                   static_cast<uint32_t>(fuori.width()), static_cast<uint32_t>(fuori.height())};
        xcb_configure_window(c, cornice.cornice,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             valori);
        Annuncia(finestra, QRect(posto + QPoint(cornice.bordi.left(), cornice.bordi.top()), dimensione));
    }

    // The window told where it lies and its size (ICCCM's synthetic ConfigureNotify).
    void Annuncia(xcb_window_t finestra, const QRect& rettangolo)
    {
        xcb_configure_notify_event_t avviso{};
        avviso.response_type = XCB_CONFIGURE_NOTIFY;
        avviso.event = finestra;
        avviso.window = finestra;
        avviso.x = static_cast<int16_t>(rettangolo.x());
        avviso.y = static_cast<int16_t>(rettangolo.y());
        avviso.width = static_cast<uint16_t>(rettangolo.width());
        avviso.height = static_cast<uint16_t>(rettangolo.height());
        xcb_send_event(Connessione(), 0, finestra, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&avviso));
    }

    // Maps its frame of 1x1 where the window lies, the window in it; the frame grows later.
    void Incornicia(xcb_window_t finestra)
    {
        xcb_connection_t* c = Connessione();
        const QRect rettangolo = RettangoloSulloSchermo(finestra);
        Incorniciata& cornice = m_cornici[finestra];
        cornice.cornice = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, cornice.cornice, Radice(), static_cast<int16_t>(rettangolo.x()),
                          static_cast<int16_t>(rettangolo.y()), 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        // The window's own requests come to the manager through its frame.
        const uint32_t eventi = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, cornice.cornice, XCB_CW_EVENT_MASK, &eventi);
        xcb_reparent_window(c, finestra, cornice.cornice, 0, 0);
        xcb_map_window(c, finestra);
        xcb_map_window(c, cornice.cornice);
        m_passi.push_back([this, finestra] { Cresci(finestra); });
    }

    // The frame grown round the window with the decoration's borders, now known; the window where it
    // asked to be (static gravity) or moved down and right by them (NorthWest).
    void Cresci(xcb_window_t finestra)
    {
        Incorniciata& cornice = m_cornici[finestra];
        const QRect rettangolo = RettangoloSulloSchermo(finestra);
        const QPoint angolo = Rettangolo(finestra).topLeft();
        cornice.cresciuta = true;
        cornice.bordi = Bordi;
        const uint32_t bordi[] = {static_cast<uint32_t>(Bordi.left()), static_cast<uint32_t>(Bordi.right()),
                                  static_cast<uint32_t>(Bordi.top()), static_cast<uint32_t>(Bordi.bottom())};
        xcb_change_property(Connessione(), XCB_PROP_MODE_REPLACE, finestra, m_bordi, XCB_ATOM_CARDINAL, 32, 4,
                            bordi);
        const uint32_t dentro[] = {static_cast<uint32_t>(Bordi.left()), static_cast<uint32_t>(Bordi.top())};
        xcb_configure_window(Connessione(), finestra, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, dentro);
        const QPoint posto =
            Statica(finestra) ? rettangolo.topLeft() - QPoint(Bordi.left(), Bordi.top()) : angolo;
        if (finestra == m_avanzamento && m_caso.momento != Momento::Nessuno) {
            Momentaneo(finestra, posto, rettangolo.size());
        } else {
            Dimensiona(finestra, posto, rettangolo.size());
        }
        DiPostoDato();
    }

    // The progress window given a size of a moment as its frame grows, then its own size.
    void Momentaneo(xcb_window_t finestra, const QPoint& posto, const QSize& propria)
    {
        if (m_caso.momento == Momento::Detto) {
            Dimensiona(finestra, posto, propria);
            Annuncia(finestra, QRect(posto + QPoint(Bordi.left(), Bordi.top()), QSize(1, 1)));
            m_passi.push_front([this, finestra] {
                Annuncia(finestra, QRect(Rettangolo(finestra).topLeft() + QPoint(Bordi.left(), Bordi.top()),
                                         RettangoloSulloSchermo(finestra).size()));
                DiPostoDato();
            });
        } else {
            Dimensiona(finestra, posto, QSize(1, 1));
            m_passi.push_front([this, finestra, propria] {
                Dimensiona(finestra, Rettangolo(finestra).topLeft(), propria);
                DiPostoDato();
            });
        }
    }

    // The frame's corner (the window's, without a frame) moved there, and the window told.
    void SpostaCornice(xcb_window_t finestra, const QPoint& posto)
    {
        if (m_cornici.contains(finestra)) {
            Dimensiona(finestra, posto, RettangoloSulloSchermo(finestra).size());
        } else {
            const uint32_t valori[] = {static_cast<uint32_t>(posto.x()), static_cast<uint32_t>(posto.y())};
            xcb_configure_window(Connessione(), finestra, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, valori);
        }
        DiPostoDato();
    }

    // The progress window out of the strip, once the program has dealt with the place it asked.
    void Correggi()
    {
        const QPoint posto = Rettangolo(m_avanzamento).topLeft();
        if (posto.x() < Margine || posto.y() < Margine) {
            SpostaCornice(m_avanzamento, QPoint(std::max(posto.x(), Margine), std::max(posto.y(), Margine)));
        }
    }

    void Mappa(xcb_window_t finestra)
    {
        Riconosci(finestra);
        xcb_connection_t* c = Connessione();
        if (finestra == m_pagina) {
            m_paginaAllaMappa = RettangoloSulloSchermo(finestra);
        }
        const bool margini = m_caso.spostamento == Spostamento::MarginiDelGestore;
        if (finestra == m_origine && margini) {
            SpostaCornice(m_origine, QPoint(Margine, Margine));
        } else if (finestra == m_pagina && margini) {
            // Out of the strip, wherever the program made it.
            const QPoint posto = Rettangolo(finestra).topLeft();
            const uint32_t valori[] = {static_cast<uint32_t>(std::max(posto.x(), Margine)),
                                       static_cast<uint32_t>(std::max(posto.y(), Margine))};
            xcb_configure_window(c, finestra, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, valori);
        } else if (finestra == m_avanzamento) {
            const QRect origine = Rettangolo(m_origine);
            switch (m_caso.spostamento) {
            case Spostamento::OrigineAllaMappa:
                SpostaLOrigine();
                break;
            case Spostamento::AvanzamentoAccanto:
                // Under the print window, its middle well outside it.
                Sposta(finestra, QPoint(origine.x(), origine.bottom() + 20));
                break;
            case Spostamento::AvanzamentoSullAngolo: {
                QRect posto(QPoint(), Rettangolo(finestra).size());
                posto.moveCenter(origine.topLeft() + QPoint(1, 1));
                Sposta(finestra, posto.topLeft());
                break;
            }
            case Spostamento::OrigineDurante:
                break;
            case Spostamento::MarginiDelGestore:
                // Its move is what it makes of every place asked.
                Fatta();
                break;
            case Spostamento::Nessuno:
            case Spostamento::DallUtente:
                break;
            }
        }
        if (Incorniciare(finestra)) {
            Incornicia(finestra);
        } else {
            xcb_map_window(c, finestra);
        }
        if (finestra == m_avanzamento && (m_caso.spostamento == Spostamento::Nessuno ||
                                          m_caso.spostamento == Spostamento::DallUtente)) {
            // The page opens once the program has placed the progress window, its frame grown.
            m_passi.push_back([this] { Fatta(); });
        }
        if (finestra == m_origine || finestra == m_avanzamento || finestra == m_pagina) {
            DiPostoDato();
        }
    }

    // To the screen's corner, away from the progress window's middle.
    void SpostaLOrigine() { Sposta(m_origine, QPoint(20, 20)); }

    // The manager's one move.
    void Sposta(xcb_window_t finestra, const QPoint& posto)
    {
        SpostaCornice(finestra, posto);
        Fatta();
    }

    void Fatta()
    {
        m_spostata = true;
        Di(m_mossaFatta, 1);
    }

    void Di(xcb_atom_t tipo, uint32_t valore)
    {
        xcb_client_message_event_t messaggio{};
        messaggio.response_type = XCB_CLIENT_MESSAGE;
        messaggio.format = 32;
        messaggio.window = m_origine;
        messaggio.type = tipo;
        messaggio.data.data32[0] = valore;
        xcb_send_event(Connessione(), 0, m_origine, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&messaggio));
    }
    void DiPostoDato() { Di(m_postiDati, ++m_contoPostiDati); }

    Caso m_caso;
    xcb_atom_t m_postiDati;
    xcb_atom_t m_mossaFatta;
    xcb_atom_t m_postiLetti;
    xcb_atom_t m_nome;
    xcb_atom_t m_bordi;
    xcb_window_t m_origine = 0;
    xcb_window_t m_avanzamento = 0;
    xcb_window_t m_pagina = 0;
    QSet<xcb_window_t> m_altre;
    QHash<xcb_window_t, Incorniciata> m_cornici;
    // What the manager does next, each once the program dealt with all it did before.
    std::deque<std::function<void()>> m_passi;
    bool m_spostata = false;
    // The progress window was put inside the strip, where it was asked.
    bool m_daCorreggere = false;
    uint32_t m_contoPostiDati = 0;
    uint32_t m_postiLettiDalFiglio = 0;
    int m_richieste = 0;
    QRect m_paginaAllaMappa;
};

std::string Testo(const QRect& rettangolo)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rettangolo.x())
        .arg(rettangolo.y())
        .arg(rettangolo.width())
        .arg(rettangolo.height())
        .toStdString();
}

// Where a window of that size lies centred over the other, as far as the screen and the manager's
// margin allow.
QRect CentrataSu(const QSize& dimensione, const QRect& sotto, int margine)
{
    QRect posto(QPoint(), dimensione);
    posto.moveCenter(sotto.center());
    posto.moveLeft(std::max(Schermo.left(), std::min(posto.left(), Schermo.right() + 1 - posto.width())));
    posto.moveTop(std::max(Schermo.top(), std::min(posto.top(), Schermo.bottom() + 1 - posto.height())));
    posto.moveLeft(std::max(posto.left(), margine));
    posto.moveTop(std::max(posto.top(), margine));
    return posto;
}

// One case: the child run on a server of its own under the test's window manager, which makes its
// move.
void SpostaEVerifica(const Caso& caso)
{
    supporto::ServerX server(QStringLiteral("1600x1000x24"));
    const std::string salta = supporto::PreparaServer(server, QString());
    if (!salta.empty()) {
        GTEST_SKIP() << salta;
    }
    if (server.Display().isEmpty()) {
        return;
    }
    GestoreCheSposta gestore(server.Display(), caso);
    EXPECT_TRUE(gestore.Gestisce());
    if (!gestore.Gestisce()) {
        return;
    }
    QTemporaryDir cartella;
    EXPECT_TRUE(cartella.isValid());
    const QString lavoro = cartella.filePath(QStringLiteral("lavoro"));
    QProcess figlio;
    const std::string avvio =
        supporto::AvviaFiglioSulServer(figlio, server, QStringLiteral("SchermoSopraFiglio.Avanzamento"),
                                       QString::fromLatin1(VariabileLavoro), lavoro);
    EXPECT_EQ(avvio, "");
    const QDeadlineTimer scadenza(120000);
    const auto gestisci = [&] {
        gestore.Gestisci(QFileInfo::exists(lavoro));
        figlio.waitForFinished(10);
    };
    // The print runs, the manager made its move, the page is shown, and the program dealt with every
    // change the manager made.
    const auto attendi = [&] {
        while (!(gestore.Fermo() && QFileInfo::exists(lavoro)) && gestore.Richieste() <= RichiesteTroppe &&
               !scadenza.hasExpired() && figlio.state() == QProcess::Running) {
            gestisci();
        }
    };
    attendi();
    QRect avanzamentoPosato;
    QRect paginaPosata;
    if (caso.spostamento == Spostamento::DallUtente && gestore.Fermo()) {
        avanzamentoPosato = gestore.Rettangolo(gestore.Avanzamento());
        paginaPosata = gestore.Rettangolo(gestore.Pagina());
        gestore.TrascinaDallUtente();
        gestisci();
        attendi();
    }
    EXPECT_LE(gestore.Richieste(), RichiesteTroppe) << "l'avanzamento spostato avanti e indietro";
    if (gestore.Fermo() && QFileInfo::exists(lavoro)) {
        const QRect origine = gestore.Rettangolo(gestore.Origine());
        const QRect avanzamento = gestore.Rettangolo(gestore.Avanzamento());
        const QRect pagina = gestore.Rettangolo(gestore.Pagina());
        // The progress window at its own size, not one of a moment.
        EXPECT_GE(gestore.RettangoloSulloSchermo(gestore.Avanzamento()).width(), 600)
            << "avanzamento a " << Testo(avanzamento);
        if (caso.spostamento == Spostamento::DallUtente) {
            // Where the user put them, not back.
            EXPECT_EQ(Testo(pagina), Testo(paginaPosata.translated(TrascinataPagina)));
            EXPECT_EQ(Testo(avanzamento), Testo(avanzamentoPosato.translated(TrascinatoAvanzamento)));
        } else {
            EXPECT_EQ(Testo(avanzamento),
                      Testo(CentrataSu(avanzamento.size(), origine, gestore.MargineDelGestore())))
                << "avanzamento fuori posto, stampa a " << Testo(origine);
            EXPECT_EQ(Testo(pagina), Testo(CentrataSu(pagina.size(), avanzamento, gestore.MargineDelGestore())))
                << "pagina fuori posto, avanzamento a " << Testo(avanzamento) << ", stampa a "
                << Testo(origine);
        }
        if (caso.spostamento == Spostamento::Nessuno) {
            // Printed over a progress window already in place, the page opens where it stays.
            EXPECT_EQ(Testo(gestore.PaginaAllaMappa()), Testo(gestore.RettangoloSulloSchermo(gestore.Pagina())));
        }
    } else {
        ADD_FAILURE() << "la stampa non è in corso o le finestre non sono ferme: " << gestore.Stato();
    }
    // The print ends, and the window with it.
    QFile::remove(lavoro);
    while (figlio.state() == QProcess::Running && !scadenza.hasExpired()) {
        gestisci();
    }
    if (figlio.state() != QProcess::NotRunning) {
        figlio.kill();
        figlio.waitForFinished();
    }
    EXPECT_EQ(supporto::EsitoDelFiglio(figlio), "");
}

// What the child reads of the test's manager: the count of changes it made, and its move. Qt
// handles every event of a pass before the pass ends.
class LettureDelFiglio : public QAbstractNativeEventFilter
{
public:
    LettureDelFiglio(xcb_connection_t* connessione, xcb_window_t stampa)
        : m_stampa(stampa), m_postiDati(supporto::AtomoX(connessione, AtomoPostiDati)),
          m_mossaFatta(supporto::AtomoX(connessione, AtomoMossaFatta))
    {}

    bool nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr*) override
    {
        const auto* evento = static_cast<const xcb_generic_event_t*>(messaggio);
        if (tipo != "xcb_generic_event_t" || (evento->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
            return false;
        }
        const auto* cliente = reinterpret_cast<const xcb_client_message_event_t*>(evento);
        if (cliente->window != m_stampa) {
            return false;
        }
        if (cliente->type == m_postiDati) {
            postiDati = cliente->data.data32[0];
            return true;
        }
        if (cliente->type == m_mossaFatta) {
            mossaFatta = true;
            return true;
        }
        return false;
    }

    uint32_t postiDati = 0;
    bool mossaFatta = false;

private:
    xcb_window_t m_stampa;
    xcb_atom_t m_postiDati;
    xcb_atom_t m_mossaFatta;
};

// The report control of the print's windows, its page opened directly.
class PagineDellaStampa : public platform::ReportQt
{
public:
    using ReportQt::MostraAnteprima;
    using ReportQt::ReportQt;
};

} // namespace

// The progress window ends centred over the print window, and the page printed once the manager
// made its move centred over the progress window, their frames as the X server shows them, whatever
// the window manager did once the program had placed the progress window: it moved the print window
// while the progress window maps or once it is shown, mapped the progress window beside the print
// window or on its corner, or keeps a margin the program's place falls into, and the program asks for
// a few places at most. Under a manager that frames each window late, as KWin with its decoration on a
// busy machine (a 1x1 frame, grown round the window with a title bar only once the program dealt with
// the map), the same, the progress window on the print window's corner too, and the progress window
// given for a moment a size of 1x1, told or real; a page printed over the progress window in place
// opens where it stays. Once placed, the page and the progress window stay where the user drags them.
// A program that moves the progress window only when its middle is outside the print window leaves it
// beside the first page (a busy metacity) or on the print window's corner with the pages (a busy KWin);
// one that places it by Qt's frames leaves it 20 pixels above the middle under a decoration whose size
// KWin tells after mapping; Qt's own place for a page takes the progress window where Qt last asked it
// to be, 10 and 40 pixels up and left for a frame it guesses.
TEST(SchermoSenzaGestore, AvanzamentoSopraLaStampa)
{
    const Caso casi[] = {
        {"la stampa spostata alla mappa dell'avanzamento", Spostamento::OrigineAllaMappa},
        {"la stampa spostata durante la stampa", Spostamento::OrigineDurante},
        {"l'avanzamento mappato accanto alla stampa", Spostamento::AvanzamentoAccanto},
        {"l'avanzamento mappato sull'angolo della stampa", Spostamento::AvanzamentoSullAngolo},
        {"il gestore tiene i margini dello schermo", Spostamento::MarginiDelGestore},
        {"cornici che crescono tardi", Spostamento::Nessuno, Cornice::Tardiva},
        {"cornici che crescono tardi, l'avanzamento sull'angolo", Spostamento::AvanzamentoSullAngolo,
         Cornice::Tardiva},
        {"cornici che crescono tardi, 1x1 detto all'avanzamento", Spostamento::AvanzamentoSullAngolo,
         Cornice::Tardiva, Momento::Detto},
        {"cornici che crescono tardi, avanzamento 1x1 per un momento", Spostamento::AvanzamentoSullAngolo,
         Cornice::Tardiva, Momento::Reale},
        {"cornici che crescono tardi, l'utente sposta pagina e avanzamento", Spostamento::DallUtente,
         Cornice::Tardiva},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        SpostaEVerifica(caso);
        if (::testing::Test::IsSkipped()) {
            return;
        }
    }
}

// Run only as the child of the check above: a print window, and from it the R/1 print's progress
// window as the print window opens it, whose one page runs until the test removes the work's mark;
// the page lets events through, as the print does between its steps, and opens the print's page
// through the report control once the test's manager made its move.
TEST(SchermoSopraFiglio, Avanzamento)
{
    const QString lavoro = qEnvironmentVariable(VariabileLavoro);
    if (lavoro.isEmpty()) {
        return;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* connessione = x11->connection();
    supporto::ContestoDiProva c;
    c->TipoStampa = QStringLiteral("Bozza");
    c->SezioneDaStampare = QStringLiteral("Frontespizio");
    QDialog stampa;
    stampa.setWindowTitle(TitoloStampa);
    stampa.resize(520, 380);
    const auto finestra = static_cast<xcb_window_t>(stampa.winId());
    LettureDelFiglio letture(connessione, finestra);
    qGuiApp->installNativeEventFilter(&letture);
    const xcb_atom_t atomoPostiLetti = supporto::AtomoX(connessione, AtomoPostiLetti);
    stampa.show();
    finalreport::StRendiconti_P avanzamento(*c, &stampa);
    PagineDellaStampa report(*c, &avanzamento);
    avanzamento.servizi.attendi = [](int) {};
    avanzamento.servizi.esegui = [&](const finalreport::ChiamataPaginaR1&) {
        QFile marca(lavoro);
        EXPECT_TRUE(marca.open(QIODevice::WriteOnly));
        marca.close();
        bool pagina = false;
        uint32_t postiLetti = 0;
        const QDeadlineTimer fine(120000);
        while (QFileInfo::exists(lavoro) && !fine.hasExpired()) {
            QCoreApplication::processEvents();
            if (letture.mossaFatta && !pagina) {
                pagina = true;
                auto documento = std::make_unique<QTextDocument>();
                documento->setPlainText(QStringLiteral("Pagina 1"));
                documento->setMetaInformation(QTextDocument::DocumentTitle, TitoloPagina);
                report.MostraAnteprima(std::move(documento), false);
            }
            // What the program left for after the events (its checks of the windows' places) done too.
            QCoreApplication::sendPostedEvents();
            // Every request the program made while it dealt with those changes reaches the server
            // before this word.
            if (letture.postiDati != postiLetti) {
                postiLetti = letture.postiDati;
                xcb_change_property(connessione, XCB_PROP_MODE_REPLACE, finestra, atomoPostiLetti,
                                    XCB_ATOM_CARDINAL, 32, 1, &postiLetti);
                xcb_flush(connessione);
            }
            QThread::msleep(10);
        }
        EXPECT_FALSE(QFileInfo::exists(lavoro));
        return true;
    };
    avanzamento.exec();
    qGuiApp->removeNativeEventFilter(&letture);
    EXPECT_EQ(avanzamento.esito, finalreport::EsitoStampaR1::Completa);
    // The page goes before the context its report control drew it with; a page deleted takes windows
    // of its own with it.
    QList<QPointer<QWidget>> pagine;
    for (QWidget* aperta : QApplication::topLevelWidgets()) {
        if (qobject_cast<QPrintPreviewDialog*>(aperta) != nullptr) {
            pagine << aperta;
        }
    }
    for (const QPointer<QWidget>& pagina : pagine) {
        delete pagina.data();
    }
}
