#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <QVBoxLayout>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include "declaration/ui/StampaDichiarazionediSpesa.h"
#include "finalreport/ui/StRendiconti_P.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "platform/ui/PostoFinestre.h"
#include "platform/ui/ReportQt.h"
#include "support/ContestoDiProva.h"
#include "support/GestoreDiProva.h"
#include "support/ServerXDiProva.h"

// The R/1 print's progress window and the print's page open centred over the print window they came
// from, and a window that fits its height to its contents over the window it was opened from, their
// frames as the X server shows them, whatever a window manager does with them until the program has
// placed them; from then on they stay where they are. The test is the window manager.
namespace {

// Tells the child of the checks below where to mark its work.
constexpr const char* VariabileLavoro = "ORVALDA_SOPRA_LAVORO";
// Tells the child of the fitted window's check whether its text grows ("cresce") or shrinks.
constexpr const char* VariabileTesto = "ORVALDA_SOPRA_TESTO";

// What the test's manager and the child tell each other through the X server, in the order the
// server keeps between the events and requests of one client. The manager's client messages to the
// print window: the count of the changes it made to the program's windows so far, sent after each; the
// print window standing where the program put it, the program having dealt with every change so far (the
// child then opens the case's windows over it, as the user does from a print window on the screen); its
// one move of the case, made. The child's property on the print window: the count of changes its
// program has dealt with, written once it has, after any request its dealing made.
constexpr const char* AtomoPostiDati = "ORVALDA_POSTI_DATI";
constexpr const char* AtomoStampaFerma = "ORVALDA_STAMPA_FERMA";
constexpr const char* AtomoMossaFatta = "ORVALDA_MOSSA_FATTA";
constexpr const char* AtomoPostiLetti = "ORVALDA_POSTI_LETTI";

const QString TitoloStampa = QStringLiteral("Stampa Modulo e Trasmissione Dati");
const QString TitoloAvanzamento = QStringLiteral("Stampa Mod. R/1 di Rendiconto");
const QString TitoloPagina = QStringLiteral("Mod. R/1");
const QString TitoloAdattata = QStringLiteral("Dettaglio della spesa");
// The declaration's print window's title.
const QString TitoloDichiarazione = QStringLiteral("Stampe");
// The fitted window's texts: one line, and many lines at its width.
const QString TestoBreve = QStringLiteral("Spesa");
const QString TestoLungo = QStringLiteral("Descrizione della spesa sostenuta per il progetto. ").repeated(10);
// The fitted window's width.
constexpr int LarghezzaAdattata = 420;

// The test's screen.
const QRect Schermo(0, 0, 1600, 1000);
// The strip along the screen's left and top edges that the manager of MarginiDelGestore keeps free.
constexpr int Margine = 40;
// The borders of the frames of Cornice::Tardiva (left, top, right, bottom): a title bar and thin
// sides, as KWin's Breeze draws them.
const QMargins Bordi(3, 41, 5, 4);
// The bottom border of a window of a fixed size in Cornice::Maniglia.
constexpr int BordoSenzaManiglia = 1;
// Where the manager puts the print window, away from the progress window's middle.
const QPoint AngoloDelGestore(20, 20);
// Where the user drags the page and the progress window in Spostamento::DallUtente, then the print
// window.
const QPoint TrascinataPagina(420, 260);
const QPoint TrascinatoAvanzamento(-29, 31);
const QPoint TrascinataStampa(300, 180);
// How much wider the user makes the fitted window in Spostamento::LarghezzaDallUtente.
constexpr int Allargata = 200;
// How much taller the program makes the print window in Spostamento::OrigineCresce.
constexpr int Cresciuta = 120;
// Tells the child of the fitted window's checks to grow the print window as it opens the fitted one.
constexpr const char* VariabileOrigineCresce = "ORVALDA_SOPRA_ORIGINE_CRESCE";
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
    // It moves the print window away while the print runs, once the program has placed the progress
    // window and before the page is printed.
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
    // with the place it asked. Once the print window stands, the user drags it to the strip's corner, so
    // the progress window, wider than the print window, is asked for the screen's edge.
    MarginiDelGestore,
    // Once the program has placed the windows, the user drags the page aside, then the progress window a
    // little, which uncovers part of the print window; then the print window moves (the user drags it,
    // or a pager moves it). The manager moves their frames.
    DallUtente,
    // Once the program has placed the fitted window, the user drags its right edge: the window wider by
    // Allargata, its top-left corner where it stands.
    LarghezzaDallUtente,
    // Once it has mapped the fitted window, the first place the program asks for it is answered only after
    // the manager has written the window's frame extents three times, each once the program has dealt
    // with the one before: a busy manager that writes a window's state before it reads its requests.
    RispostaTarda,
    // Once the print window stands, the program grows it by Cresciuta as it opens the fitted window over
    // it: the manager grants the new size at once, and the place the program then asks for the print window
    // (its middle kept) only once the fitted window is mapped.
    OrigineCresce,
    // It maps the print window at the screen's corner, away from where the program asked, and says at
    // once that it stands, so the progress window opens while the program is still placing the print
    // window. It grants the program's place for the print window only once the program has placed the
    // progress window (a busy manager's order), then the page is printed.
    OrigineNonPosata,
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
    // As KWin with its decoration on a busy machine: a frame round the window at its own size as it maps
    // it (the window in a wrapper of the frame's, as KWin's), the decoration's borders (Bordi) only once
    // the program has placed the window by that frame: first the frame's extents, then, once the program
    // has dealt with them, the frame grown round the window, which keeps its place (its gravity, Qt's:
    // static) and is told so (a synthetic ConfigureNotify).
    BordiTardivi,
    // As openbox frames: a frame with the decoration's borders (Bordi) as it maps the window, where the
    // window asked (its gravity), the window told so; a window of a fixed size has no grip under it, its
    // bottom border BordoSenzaManiglia. The print window and the fitted window are framed so.
    Maniglia,
    // As openbox was seen to frame the fitted window: a frame with the decoration's borders (Bordi) made
    // at the screen's corner as it maps the window, the window moved into it (a real ConfigureNotify, on
    // which Qt reads the window's place from the server: near 0,0); the frame moved to where the window
    // last asked, and shown, only once the program has dealt with that. Places asked meanwhile are
    // granted as asked, by the window's gravity.
    DallAngolo,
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

// The windows of the child, and what happens to the fitted window's contents.
enum class Figlio
{
    // The print window, the R/1 print's progress window and its page.
    Stampa,
    // The print window and a window fitting its height over it, whose text grows once Qt has read the
    // window's place in the manager's frame.
    AdattataCresce,
    // The same, its text shrinks.
    AdattataCala,
    // The print window and over it the declaration's print window (StampaDichiarazionediSpesa) as the
    // program builds it: a dialog never sized before it is shown, its height fitted to its word-wrapped
    // texts at its layout's width.
    Dichiarazione,
    // The same with a window of that build of the test's own: a dialog given no size, a word-wrapped
    // text over a row of commands, its height fitted.
    StessaCostruzione,
    // The print window and over it a window given a size, its height fitted, whose boxes are filled as it
    // is shown, as the expense document editor's are: its height grows then.
    RiempitaAlMostrarsi,
    // The print window and over it a box of a fixed size, shown, closed once it stands, shown again.
    Scatola,
};

// When the test's manager deals with the fitted window's requests.
enum class Eco
{
    // As they come.
    Subito,
    // Those made before its map only once it asks to be mapped, one at a time, each once the program has
    // dealt with the server's answer to the one before, then it maps it: the answers to requests the
    // program has since overtaken reach it after its fit, as from a busy openbox. The child asks for the
    // window's layout again once it has read the first answer, as a window shown does (a box that takes
    // the keyboard, a text).
    Trattenuta,
};

struct Caso
{
    const char* nome;
    Spostamento spostamento;
    Cornice cornice = Cornice::Nessuna;
    Momento momento = Momento::Nessuno;
    // Qt's scale factor in the child (QT_SCALE_FACTOR): its windows' sizes in the server's pixels are
    // that many times Qt's. The manager and the checks work in the server's pixels.
    int scala = 1;
    Figlio figlio = Figlio::Stampa;
    Eco eco = Eco::Subito;
};

// A window manager of the test's own: it maps the windows the program maps, frames them as the case
// says, gives them the places and sizes the program asks, and makes its one move of the case. It
// tells the print window, the progress window, the page and the fitted window by their titles. Each
// change it makes to a window after the map waits until the program has dealt with the changes before
// it.
class GestoreCheSposta : public supporto::GestoreDiProva
{
public:
    GestoreCheSposta(const QString& display, const Caso& caso)
        : GestoreDiProva(display), m_caso(caso), m_postiDati(supporto::AtomoX(Connessione(), AtomoPostiDati)),
          m_stampaFerma(supporto::AtomoX(Connessione(), AtomoStampaFerma)),
          m_mossaFatta(supporto::AtomoX(Connessione(), AtomoMossaFatta)),
          m_postiLetti(supporto::AtomoX(Connessione(), AtomoPostiLetti)),
          m_nome(supporto::AtomoX(Connessione(), "_NET_WM_NAME")),
          m_bordi(supporto::AtomoX(Connessione(), "_NET_FRAME_EXTENTS"))
    {}

    xcb_window_t Origine() const { return m_origine; }
    xcb_window_t Avanzamento() const { return m_avanzamento; }
    xcb_window_t Pagina() const { return m_pagina; }
    xcb_window_t Adattata() const { return m_adattata; }
    // The places the program asked for the progress window.
    int Richieste() const { return m_richieste; }
    // Where the page lay as the program mapped it.
    QRect PaginaAllaMappa() const { return m_paginaAllaMappa; }
    // Where the fitted window lay, and its size, as the program mapped it (Eco::Trattenuta: as the manager
    // mapped it).
    QRect AdattataAllaMappa() const { return m_adattataAllaMappa; }
    // The places and sizes the program asked for the fitted window once it was mapped, other than the one
    // it had then.
    const QList<QRect>& AdattataDopoLaMappa() const { return m_adattataDopoLaMappa; }
    // The frames of the print window and of the progress window as the manager moved the print window
    // in Spostamento::OrigineDurante.
    QRect OrigineAllaMossa() const { return m_origineAllaMossa; }
    QRect AvanzamentoAllaMossa() const { return m_avanzamentoAllaMossa; }
    // The manager made its move, the case's last window (the page, the fitted window) is on the screen,
    // every frame has grown, and the program dealt with every change the manager made, asking for none
    // since.
    bool Fermo() const
    {
        const xcb_window_t ultima = m_caso.figlio == Figlio::Stampa ? m_pagina : m_adattata;
        return m_spostata && ultima != 0 && Quieto();
    }
    std::string Stato() const
    {
        return "mossa " + std::to_string(m_spostata) + ", pagina " + std::to_string(m_pagina != 0) +
               ", adattata " + std::to_string(m_adattata != 0) + ", passi " + std::to_string(m_passi.size()) +
               ", posti dati " + std::to_string(m_contoPostiDati) + ", letti " +
               std::to_string(m_postiLettiDalFiglio) + ", richieste " + std::to_string(m_richieste);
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
        if (m_caso.spostamento == Spostamento::OrigineDurante && inCorso && m_avanzamentoMappato &&
            !m_spostata && Quieto()) {
            // The progress window placed: its place is the program's, and the page is not yet printed.
            m_origineAllaMossa = Rettangolo(m_origine);
            m_avanzamentoAllaMossa = Rettangolo(m_avanzamento);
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
        if (m_caso.spostamento == Spostamento::OrigineNonPosata && m_avanzamentoMappato && !m_spostata &&
            Quieto()) {
            if (m_origineRinviata) {
                SpostaCornice(m_origine, *m_origineRinviata);
            }
            Fatta();
        }
        if (!m_stampaFermaDetta && m_origineMappata &&
            (Quieto() || m_caso.spostamento == Spostamento::OrigineNonPosata)) {
            if (MargineDelGestore() > 0 && Rettangolo(m_origine).topLeft() != QPoint(Margine, Margine)) {
                SpostaCornice(m_origine, QPoint(Margine, Margine));
            } else {
                m_stampaFermaDetta = true;
                Di(m_stampaFerma, 1);
            }
        }
        xcb_flush(c);
    }

    // The user drags the fitted window's right edge.
    void AllargaDallUtente()
    {
        m_passi.push_back([this] {
            m_adattataPrimaDellaLarghezza = RettangoloSulloSchermo(m_adattata);
            const uint32_t larghezza[] = {static_cast<uint32_t>(m_adattataPrimaDellaLarghezza.width() + Allargata)};
            xcb_configure_window(Connessione(), m_adattata, XCB_CONFIG_WINDOW_WIDTH, larghezza);
            DiPostoDato();
        });
    }
    // The fitted window as the user took it to widen it.
    QRect AdattataPrimaDellaLarghezza() const { return m_adattataPrimaDellaLarghezza; }
    // The places the program asked for the fitted window while the manager had yet to answer one
    // (Spostamento::RispostaTarda).
    int RichiesteSenzaRisposta() const { return m_richiesteSenzaRisposta; }

    // The user drags the page and the progress window, their frames, from where they stand; then the
    // print window.
    void TrascinaDallUtente()
    {
        m_passi.push_back([this] { SpostaCornice(m_pagina, Rettangolo(m_pagina).topLeft() + TrascinataPagina); });
        m_passi.push_back([this] {
            SpostaCornice(m_avanzamento, Rettangolo(m_avanzamento).topLeft() + TrascinatoAvanzamento);
        });
        m_passi.push_back(
            [this] { SpostaCornice(m_origine, Rettangolo(m_origine).topLeft() + TrascinataStampa); });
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
    // A window the manager framed: its frame, whether grown round it, the borders then, and where the
    // window last asked its frame to be.
    struct Incorniciata
    {
        xcb_window_t cornice = 0;
        // The window's own parent in the frame (Cornice::BordiTardivi), none when the frame is.
        xcb_window_t involucro = 0;
        bool cresciuta = false;
        QMargins bordi;
        QPoint chiesto;
    };

    // The program dealt with every change the manager made, asking for none since, and the manager has
    // nothing left to do.
    bool Quieto() const
    {
        return m_passi.empty() && !m_daCorreggere && m_contoPostiDati > 0 &&
               m_postiLettiDalFiglio == m_contoPostiDati;
    }

    bool DelProgramma(xcb_window_t finestra) const
    {
        return finestra == m_origine || finestra == m_avanzamento || finestra == m_pagina ||
               finestra == m_adattata;
    }

    // Tells the print window, the progress window, the page and the fitted window the first time it
    // meets them.
    void Riconosci(xcb_window_t finestra)
    {
        if (DelProgramma(finestra) || m_altre.contains(finestra)) {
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
        } else if ((titolo == TitoloAdattata || titolo == TitoloDichiarazione) && finestra != m_adattata) {
            // Each showing of the fitted window of Figlio::StessaCostruzione is a window of its own.
            m_adattata = finestra;
            m_adattataMappata = false;
            m_trattenute.clear();
            m_adattataDopoLaMappa.clear();
        } else {
            m_altre.insert(finestra);
        }
    }

    bool Incorniciare(xcb_window_t finestra) const
    {
        switch (m_caso.cornice) {
        case Cornice::Tardiva:
        case Cornice::BordiTardivi:
            return finestra == m_origine || finestra == m_avanzamento || finestra == m_pagina;
        case Cornice::DallAngolo:
            return finestra == m_adattata;
        case Cornice::Maniglia:
            return finestra == m_origine || finestra == m_adattata;
        case Cornice::Nessuna:
            break;
        }
        return false;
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
        if (m_caso.spostamento == Spostamento::OrigineNonPosata && richiesta.window == m_origine &&
            m_origineMappata && !m_spostata && (campi & XCB_CONFIG_WINDOW_X) &&
            (campi & XCB_CONFIG_WINDOW_Y)) {
            m_origineRinviata = QPoint(richiesta.x, richiesta.y);
            return;
        }
        if (richiesta.window == m_adattata && m_caso.eco == Eco::Trattenuta && !m_adattataMappata) {
            Trattenuta trattenuta{campi, {}};
            if (campi & XCB_CONFIG_WINDOW_X) {
                trattenuta.valori.push_back(static_cast<uint32_t>(richiesta.x));
            }
            if (campi & XCB_CONFIG_WINDOW_Y) {
                trattenuta.valori.push_back(static_cast<uint32_t>(richiesta.y));
            }
            if (campi & XCB_CONFIG_WINDOW_WIDTH) {
                trattenuta.valori.push_back(richiesta.width);
            }
            if (campi & XCB_CONFIG_WINDOW_HEIGHT) {
                trattenuta.valori.push_back(richiesta.height);
            }
            m_trattenute.push_back(trattenuta);
            return;
        }
        if (richiesta.window == m_origine && m_caso.spostamento == Spostamento::OrigineCresce &&
            m_stampaFermaDetta && !m_adattataMappata && (campi & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y))) {
            const QRect ora = RettangoloSulloSchermo(m_origine);
            if (((campi & XCB_CONFIG_WINDOW_X) && richiesta.x != ora.x()) ||
                ((campi & XCB_CONFIG_WINDOW_Y) && richiesta.y != ora.y())) {
                // The size now, the place once the fitted window is mapped.
                const uint32_t misura[] = {richiesta.width, richiesta.height};
                xcb_configure_window(Connessione(), m_origine, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                     misura);
                m_origineRinviata = QPoint(richiesta.x, richiesta.y);
                DiPostoDato();
                return;
            }
        }
        if (richiesta.window == m_adattata && m_caso.spostamento == Spostamento::RispostaTarda &&
            m_adattataMappata && (campi & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y))) {
            if (m_rispostaTenuta) {
                // Asked again before the manager answered.
                ++m_richiesteSenzaRisposta;
                return;
            }
            if (!m_rispostaData) {
                m_rispostaTenuta = true;
                m_rispostaData = true;
                for (int volta = 1; volta <= 3; ++volta) {
                    m_passi.push_back([this] {
                        const QMargins scritti = m_cornici.value(m_adattata).bordi;
                        const uint32_t bordi[] = {static_cast<uint32_t>(scritti.left()),
                                                  static_cast<uint32_t>(scritti.right()),
                                                  static_cast<uint32_t>(scritti.top()),
                                                  static_cast<uint32_t>(scritti.bottom())};
                        xcb_change_property(Connessione(), XCB_PROP_MODE_REPLACE, m_adattata, m_bordi,
                                            XCB_ATOM_CARDINAL, 32, 4, bordi);
                        DiPostoDato();
                    });
                }
                m_passi.push_back([this, richiesta] {
                    m_rispostaTenuta = false;
                    Configura(richiesta);
                });
                return;
            }
        }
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
            if (richiesta.window == m_adattata && m_adattataMappata) {
                const QRect ora = RettangoloSulloSchermo(m_adattata);
                if (ora != m_adattataAllaMappa) {
                    m_adattataDopoLaMappa.push_back(ora);
                }
            }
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
            cornice->chiesto = posto;
            Dimensiona(richiesta.window, posto, dimensione);
        }
        if (DelProgramma(richiesta.window)) {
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
        if (cornice.involucro != 0) {
            xcb_configure_window(c, cornice.involucro, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, misura);
        }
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

    // A frame of the manager's at rettangolo, not yet shown, the window in it at its top-left corner.
    Incorniciata& CreaCornice(xcb_window_t finestra, const QRect& rettangolo)
    {
        xcb_connection_t* c = Connessione();
        Incorniciata& cornice = m_cornici[finestra];
        cornice.cornice = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, cornice.cornice, Radice(),
                          static_cast<int16_t>(rettangolo.x()), static_cast<int16_t>(rettangolo.y()),
                          static_cast<uint16_t>(rettangolo.width()),
                          static_cast<uint16_t>(rettangolo.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        // The window's own requests come to the manager through its frame.
        const uint32_t eventi = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, cornice.cornice, XCB_CW_EVENT_MASK, &eventi);
        xcb_reparent_window(c, finestra, cornice.cornice, 0, 0);
        return cornice;
    }

    // The frame has the decoration's borders, told to the window, which lies inside them (a real
    // ConfigureNotify).
    void DaiBordi(xcb_window_t finestra)
    {
        Incorniciata& cornice = m_cornici[finestra];
        cornice.cresciuta = true;
        cornice.bordi = Bordi;
        const uint32_t bordi[] = {static_cast<uint32_t>(Bordi.left()), static_cast<uint32_t>(Bordi.right()),
                                  static_cast<uint32_t>(Bordi.top()), static_cast<uint32_t>(Bordi.bottom())};
        xcb_change_property(Connessione(), XCB_PROP_MODE_REPLACE, finestra, m_bordi, XCB_ATOM_CARDINAL, 32, 4,
                            bordi);
        const uint32_t dentro[] = {static_cast<uint32_t>(Bordi.left()), static_cast<uint32_t>(Bordi.top())};
        xcb_configure_window(Connessione(), finestra, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, dentro);
    }

    // Maps its frame of 1x1 where the window lies, the window in it; the frame grows later.
    void Incornicia(xcb_window_t finestra)
    {
        xcb_connection_t* c = Connessione();
        const Incorniciata& cornice =
            CreaCornice(finestra, QRect(RettangoloSulloSchermo(finestra).topLeft(), QSize(1, 1)));
        xcb_map_window(c, finestra);
        xcb_map_window(c, cornice.cornice);
        m_passi.push_back([this, finestra] { Cresci(finestra); });
    }

    // Maps the window in a frame with the decoration's borders where the window asked (its gravity), a
    // window of a fixed size without a grip under it, or shows it again in the frame it has
    // (Cornice::Maniglia).
    void IncorniciaConManiglia(xcb_window_t finestra)
    {
        xcb_connection_t* c = Connessione();
        if (!m_cornici.contains(finestra)) {
            const QRect rettangolo = RettangoloSulloSchermo(finestra);
            Incorniciata& cornice = CreaCornice(finestra, QRect(rettangolo.topLeft(), QSize(1, 1)));
            cornice.cresciuta = true;
            cornice.bordi = Bordi;
            if (DimensioneFissa(finestra)) {
                cornice.bordi.setBottom(BordoSenzaManiglia);
            }
            const uint32_t bordi[] = {static_cast<uint32_t>(cornice.bordi.left()),
                                      static_cast<uint32_t>(cornice.bordi.right()),
                                      static_cast<uint32_t>(cornice.bordi.top()),
                                      static_cast<uint32_t>(cornice.bordi.bottom())};
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, finestra, m_bordi, XCB_ATOM_CARDINAL, 32, 4, bordi);
            const uint32_t dentro[] = {static_cast<uint32_t>(cornice.bordi.left()),
                                       static_cast<uint32_t>(cornice.bordi.top())};
            xcb_configure_window(c, finestra, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, dentro);
            const QPoint posto = Statica(finestra)
                                     ? rettangolo.topLeft() - QPoint(cornice.bordi.left(), cornice.bordi.top())
                                     : rettangolo.topLeft();
            Dimensiona(finestra, posto, rettangolo.size());
            xcb_map_window(c, cornice.cornice);
        }
        xcb_map_window(c, finestra);
        if (finestra == m_adattata) {
            m_adattataAllaMappa = Rettangolo(finestra);
            if (m_caso.figlio != Figlio::Scatola || m_mappeAdattata == 2) {
                Fatta();
            }
        }
    }

    // The window asks for a size of its own that the user cannot change (ICCCM's least and largest the same).
    bool DimensioneFissa(xcb_window_t finestra) const
    {
        const QByteArray suggerimenti =
            supporto::ProprietaX(Connessione(), finestra, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
        uint32_t campi[18] = {};
        if (suggerimenti.size() < qsizetype(sizeof campi)) {
            return false;
        }
        memcpy(campi, suggerimenti.constData(), sizeof campi);
        constexpr uint32_t ConMinima = 1u << 4;
        constexpr uint32_t ConMassima = 1u << 5;
        return (campi[0] & ConMinima) != 0 && (campi[0] & ConMassima) != 0 && campi[5] == campi[7] &&
               campi[6] == campi[8];
    }

    // Maps the window in a frame at its own size, without borders, the window in a wrapper of the frame's;
    // the borders come later (Cornice::BordiTardivi).
    void IncorniciaSenzaBordi(xcb_window_t finestra)
    {
        xcb_connection_t* c = Connessione();
        const QRect rettangolo = RettangoloSulloSchermo(finestra);
        Incorniciata& cornice = CreaCornice(finestra, rettangolo);
        cornice.cresciuta = true;
        cornice.involucro = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, cornice.involucro, cornice.cornice, 0, 0,
                          static_cast<uint16_t>(rettangolo.width()), static_cast<uint16_t>(rettangolo.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        const uint32_t eventi = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, cornice.involucro, XCB_CW_EVENT_MASK, &eventi);
        xcb_reparent_window(c, finestra, cornice.involucro, 0, 0);
        xcb_map_window(c, finestra);
        xcb_map_window(c, cornice.involucro);
        xcb_map_window(c, cornice.cornice);
        Annuncia(finestra, rettangolo);
        // The frame's extents, once the program has placed the window by the frame without them; then
        // the frame grown round the window by them, the window where it stands.
        m_passi.push_back([this, finestra] {
            const uint32_t bordi[] = {static_cast<uint32_t>(Bordi.left()), static_cast<uint32_t>(Bordi.right()),
                                      static_cast<uint32_t>(Bordi.top()), static_cast<uint32_t>(Bordi.bottom())};
            xcb_change_property(Connessione(), XCB_PROP_MODE_REPLACE, finestra, m_bordi, XCB_ATOM_CARDINAL, 32, 4,
                                bordi);
            DiPostoDato();
        });
        m_passi.push_back([this, finestra] {
            const QRect ora = RettangoloSulloSchermo(finestra);
            Incorniciata& incorniciata = m_cornici[finestra];
            incorniciata.bordi = Bordi;
            const uint32_t dentro[] = {static_cast<uint32_t>(Bordi.left()), static_cast<uint32_t>(Bordi.top())};
            xcb_configure_window(Connessione(), incorniciata.involucro, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                                 dentro);
            Dimensiona(finestra, ora.topLeft() - QPoint(Bordi.left(), Bordi.top()), ora.size());
            DiPostoDato();
        });
    }

    // Puts the window in a frame grown round it at the screen's corner, and moves the frame to where the
    // window last asked and shows it once the program has dealt with what it read there
    // (Cornice::DallAngolo).
    void IncorniciaNellAngolo(xcb_window_t finestra)
    {
        const QRect rettangolo = RettangoloSulloSchermo(finestra);
        Incorniciata& cornice = CreaCornice(finestra, QRect(QPoint(), rettangolo.size().grownBy(Bordi)));
        cornice.chiesto = Statica(finestra) ? rettangolo.topLeft() - QPoint(Bordi.left(), Bordi.top())
                                            : rettangolo.topLeft();
        // Moved inside its frame: on that ConfigureNotify Qt reads its place at the corner.
        DaiBordi(finestra);
        xcb_map_window(Connessione(), finestra);
        // Its move: the frame where the window last asked, shown there, once the program has dealt with
        // the corner.
        Fatta();
        m_passi.push_back([this, finestra] {
            const Incorniciata& incorniciata = m_cornici[finestra];
            Dimensiona(finestra, incorniciata.chiesto, RettangoloSulloSchermo(finestra).size());
            xcb_map_window(Connessione(), incorniciata.cornice);
            DiPostoDato();
        });
    }

    // The frame grown round the window with the decoration's borders, now known; the window where it
    // asked to be (static gravity) or moved down and right by them (NorthWest).
    void Cresci(xcb_window_t finestra)
    {
        const QRect rettangolo = RettangoloSulloSchermo(finestra);
        const QPoint angolo = Rettangolo(finestra).topLeft();
        DaiBordi(finestra);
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
        if (finestra == m_adattata && m_caso.eco == Eco::Trattenuta && !m_adattataMappata) {
            // Its requests made so far answered now, one at a time, then mapped.
            m_passi.push_back([this] { RendiTrattenuta(); });
            return;
        }
        if (finestra == m_pagina) {
            m_paginaAllaMappa = RettangoloSulloSchermo(finestra);
        } else if (finestra == m_adattata) {
            m_adattataAllaMappa = RettangoloSulloSchermo(finestra);
            m_adattataMappata = true;
            if (m_caso.spostamento == Spostamento::OrigineCresce && m_origineRinviata) {
                m_passi.push_back([this] {
                    SpostaCornice(m_origine, *m_origineRinviata);
                    m_origineRinviata.reset();
                });
            }
            ++m_mappeAdattata;
            // The box is the case's once shown again.
            if (m_caso.cornice != Cornice::DallAngolo && m_caso.cornice != Cornice::Maniglia &&
                (m_caso.figlio != Figlio::Scatola || m_mappeAdattata == 2)) {
                Fatta();
            }
        } else if (finestra == m_avanzamento) {
            m_avanzamentoMappato = true;
        } else if (finestra == m_origine) {
            m_origineMappata = true;
            if (m_caso.spostamento == Spostamento::OrigineNonPosata) {
                SpostaCornice(m_origine, AngoloDelGestore);
            }
        }
        const bool margini = m_caso.spostamento == Spostamento::MarginiDelGestore;
        if (finestra == m_pagina && margini) {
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
            case Spostamento::OrigineNonPosata:
                break;
            case Spostamento::MarginiDelGestore:
                // Its move is what it makes of every place asked.
                Fatta();
                break;
            case Spostamento::Nessuno:
            case Spostamento::DallUtente:
            case Spostamento::LarghezzaDallUtente:
            case Spostamento::RispostaTarda:
            case Spostamento::OrigineCresce:
                break;
            }
        }
        if (Incorniciare(finestra) && m_caso.cornice == Cornice::DallAngolo) {
            IncorniciaNellAngolo(finestra);
        } else if (Incorniciare(finestra) && m_caso.cornice == Cornice::BordiTardivi) {
            IncorniciaSenzaBordi(finestra);
        } else if (Incorniciare(finestra) && m_caso.cornice == Cornice::Maniglia) {
            IncorniciaConManiglia(finestra);
        } else if (Incorniciare(finestra)) {
            Incornicia(finestra);
        } else {
            xcb_map_window(c, finestra);
        }
        if (finestra == m_avanzamento && (m_caso.spostamento == Spostamento::Nessuno ||
                                          m_caso.spostamento == Spostamento::DallUtente)) {
            // The page opens once the program has placed the progress window, its frame grown.
            m_passi.push_back([this] { Fatta(); });
        }
        if (DelProgramma(finestra)) {
            DiPostoDato();
        }
    }

    // To the screen's corner, away from the progress window's middle.
    void SpostaLOrigine() { Sposta(m_origine, AngoloDelGestore); }

    // The fitted window's next request held (Eco::Trattenuta) dealt with, or, with none left, its map.
    void RendiTrattenuta()
    {
        if (!m_trattenute.empty()) {
            const Trattenuta trattenuta = m_trattenute.front();
            m_trattenute.pop_front();
            xcb_configure_window(Connessione(), m_adattata, trattenuta.campi, trattenuta.valori.data());
            m_passi.push_front([this] { RendiTrattenuta(); });
            DiPostoDato();
            return;
        }
        m_adattataAllaMappa = RettangoloSulloSchermo(m_adattata);
        m_adattataMappata = true;
        xcb_map_window(Connessione(), m_adattata);
        Fatta();
        DiPostoDato();
    }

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
    xcb_atom_t m_stampaFerma;
    xcb_atom_t m_mossaFatta;
    xcb_atom_t m_postiLetti;
    xcb_atom_t m_nome;
    xcb_atom_t m_bordi;
    xcb_window_t m_origine = 0;
    xcb_window_t m_avanzamento = 0;
    xcb_window_t m_pagina = 0;
    xcb_window_t m_adattata = 0;
    bool m_adattataMappata = false;
    // The fitted window's requests held (Eco::Trattenuta): the fields asked and their values in order.
    struct Trattenuta
    {
        uint16_t campi;
        std::vector<uint32_t> valori;
    };
    std::deque<Trattenuta> m_trattenute;
    QList<QRect> m_adattataDopoLaMappa;
    bool m_origineMappata = false;
    // The place the program asked for the print window in Spostamento::OrigineNonPosata and
    // Spostamento::OrigineCresce, not yet granted.
    std::optional<QPoint> m_origineRinviata;
    bool m_stampaFermaDetta = false;
    bool m_avanzamentoMappato = false;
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
    QRect m_adattataAllaMappa;
    QRect m_adattataPrimaDellaLarghezza;
    int m_mappeAdattata = 0;
    bool m_rispostaTenuta = false;
    bool m_rispostaData = false;
    int m_richiesteSenzaRisposta = 0;
    QRect m_origineAllaMossa;
    QRect m_avanzamentoAllaMossa;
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

// The frame lies centred over the frame under it, as far as the screen and the manager's margin allow,
// within the tolerance, in the server's pixels: on a scaled desktop the program asks for places in Qt's
// pixels, each that many of the server's.
::testing::AssertionResult CentrataSopra(const QRect& cornice, const QRect& sotto, int margine,
                                         int tolleranza)
{
    const QRect attesa = CentrataSu(cornice.size(), sotto, margine);
    if (std::abs(cornice.x() - attesa.x()) <= tolleranza &&
        std::abs(cornice.y() - attesa.y()) <= tolleranza) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "a " << Testo(cornice) << " invece di " << Testo(attesa) << ", centrata sopra " << Testo(sotto);
}

// Where the manager left the print's windows (the case's places of them, taken before the user's
// drags).
void VerificaStampa(const GestoreCheSposta& gestore, const Caso& caso, const QRect& origineAllaPosa,
                    const QRect& avanzamentoAllaPosa, const QRect& paginaAllaPosa)
{
    const QRect origine = gestore.Rettangolo(gestore.Origine());
    const QRect avanzamento = gestore.Rettangolo(gestore.Avanzamento());
    const QRect pagina = gestore.Rettangolo(gestore.Pagina());
    const int margine = gestore.MargineDelGestore();
    // One server pixel off for each step of the scale.
    const int tolleranza = caso.scala - 1;
    // The progress window at its own size, not one of a moment.
    EXPECT_GE(gestore.RettangoloSulloSchermo(gestore.Avanzamento()).width(), 600 * caso.scala)
        << "avanzamento a " << Testo(avanzamento);
    switch (caso.spostamento) {
    case Spostamento::DallUtente:
        // Where the user put them, not back, nor after the print window.
        EXPECT_EQ(Testo(origine), Testo(origineAllaPosa.translated(TrascinataStampa)));
        EXPECT_EQ(Testo(pagina), Testo(paginaAllaPosa.translated(TrascinataPagina)));
        EXPECT_EQ(Testo(avanzamento), Testo(avanzamentoAllaPosa.translated(TrascinatoAvanzamento)));
        break;
    case Spostamento::OrigineDurante:
        // Placed before the print window moved, it stays there; the page opens over the print window
        // where it stands now.
        EXPECT_TRUE(
            CentrataSopra(gestore.AvanzamentoAllaMossa(), gestore.OrigineAllaMossa(), margine, tolleranza))
            << "avanzamento prima della mossa";
        EXPECT_EQ(Testo(avanzamento), Testo(gestore.AvanzamentoAllaMossa())) << "stampa a " << Testo(origine);
        EXPECT_TRUE(CentrataSopra(pagina, origine, margine, tolleranza)) << "pagina";
        break;
    default:
        EXPECT_TRUE(CentrataSopra(avanzamento, origine, margine, tolleranza)) << "avanzamento";
        EXPECT_TRUE(CentrataSopra(pagina, origine, margine, tolleranza))
            << "pagina, avanzamento a " << Testo(avanzamento);
        break;
    }
    if (caso.spostamento == Spostamento::Nessuno && caso.cornice != Cornice::BordiTardivi) {
        // Printed over a progress window already in place, the page opens where it stays.
        EXPECT_EQ(Testo(gestore.PaginaAllaMappa()), Testo(gestore.RettangoloSulloSchermo(gestore.Pagina())));
    }
}

// Where the manager left the fitted window: over the print window (where the user left it, once widened),
// its frame wholly on the screen; at the height of its new text, or mapped at the size and place it keeps
// and never asked elsewhere since.
void VerificaAdattata(const GestoreCheSposta& gestore, const Caso& caso)
{
    const QRect origine = gestore.Rettangolo(gestore.Origine());
    const QRect adattata = gestore.Rettangolo(gestore.Adattata());
    if (caso.spostamento != Spostamento::LarghezzaDallUtente) {
        EXPECT_TRUE(CentrataSopra(adattata, origine, 0, caso.scala - 1)) << "finestra adattata";
    }
    EXPECT_TRUE(Schermo.contains(adattata)) << "finestra adattata a " << Testo(adattata);
    const int altezza = gestore.RettangoloSulloSchermo(gestore.Adattata()).height();
    switch (caso.figlio) {
    case Figlio::AdattataCresce:
        EXPECT_GT(altezza, gestore.AdattataAllaMappa().height());
        break;
    case Figlio::AdattataCala:
        EXPECT_LT(altezza, gestore.AdattataAllaMappa().height());
        break;
    default: {
        if (caso.spostamento == Spostamento::LarghezzaDallUtente) {
            // As wide as the user made it, where the user left it; the program asks only its height.
            const QRect prima = gestore.AdattataPrimaDellaLarghezza();
            const QRect ora = gestore.RettangoloSulloSchermo(gestore.Adattata());
            EXPECT_EQ(Testo(QRect(ora.topLeft(), QSize(ora.width(), prima.height()))),
                      Testo(prima.adjusted(0, 0, Allargata, 0)))
                << "allargata dall'utente da " << Testo(prima);
            for (const QRect& chiesta : gestore.AdattataDopoLaMappa()) {
                EXPECT_EQ(Testo(QRect(chiesta.topLeft(), prima.size())), Testo(prima))
                    << "chiesta a " << Testo(chiesta);
            }
            break;
        }
        EXPECT_EQ(Testo(gestore.AdattataAllaMappa()), Testo(adattata)) << "mappata altrove o a un'altra misura";
        EXPECT_EQ(gestore.RichiesteSenzaRisposta(), 0) << "posto chiesto di nuovo prima della risposta del gestore";
        QStringList dopo;
        for (const QRect& chiesta : gestore.AdattataDopoLaMappa()) {
            dopo << QString::fromStdString(Testo(chiesta));
        }
        EXPECT_EQ(dopo.join(QLatin1Char(' ')).toStdString(), "")
            << "chiesta altrove dopo la mappa, mappata a " << Testo(gestore.AdattataAllaMappa());
        break;
    }
    }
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
    QProcessEnvironment altre;
    altre.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(caso.scala));
    const QHash<Figlio, QString> testi{{Figlio::AdattataCresce, QStringLiteral("cresce")},
                                       {Figlio::AdattataCala, QStringLiteral("cala")},
                                       {Figlio::Dichiarazione, QStringLiteral("dichiarazione")},
                                       {Figlio::StessaCostruzione, QStringLiteral("costruzione")},
                                       {Figlio::RiempitaAlMostrarsi, QStringLiteral("riempita")},
                                       {Figlio::Scatola, QStringLiteral("scatola")}};
    if (caso.figlio != Figlio::Stampa) {
        altre.insert(QString::fromLatin1(VariabileTesto), testi.value(caso.figlio));
    }
    if (caso.spostamento == Spostamento::OrigineCresce) {
        altre.insert(QString::fromLatin1(VariabileOrigineCresce), QStringLiteral("1"));
    }
    QProcess figlio;
    const QString casoDelFiglio =
        caso.figlio == Figlio::Stampa ? QStringLiteral("SchermoSopraFiglio.Avanzamento")
        : caso.figlio == Figlio::AdattataCresce || caso.figlio == Figlio::AdattataCala
            ? QStringLiteral("SchermoSopraFiglio.Adattata")
            : QStringLiteral("SchermoSopraFiglio.AlMostrarsi");
    const std::string avvio = supporto::AvviaFiglioSulServer(figlio, server, casoDelFiglio,
                                                             QString::fromLatin1(VariabileLavoro), lavoro, altre);
    EXPECT_EQ(avvio, "");
    const QDeadlineTimer scadenza(120000);
    const auto gestisci = [&] {
        gestore.Gestisci(QFileInfo::exists(lavoro));
        figlio.waitForFinished(10);
    };
    // The work runs, the manager made its move, the case's last window is shown, and the program dealt
    // with every change the manager made.
    const auto attendi = [&] {
        while (!(gestore.Fermo() && QFileInfo::exists(lavoro)) && gestore.Richieste() <= RichiesteTroppe &&
               !scadenza.hasExpired() && figlio.state() == QProcess::Running) {
            gestisci();
        }
    };
    attendi();
    QRect origineAllaPosa;
    QRect avanzamentoAllaPosa;
    QRect paginaAllaPosa;
    if (caso.spostamento == Spostamento::LarghezzaDallUtente && gestore.Fermo()) {
        gestore.AllargaDallUtente();
        gestisci();
        attendi();
    }
    if (caso.spostamento == Spostamento::DallUtente && gestore.Fermo()) {
        origineAllaPosa = gestore.Rettangolo(gestore.Origine());
        avanzamentoAllaPosa = gestore.Rettangolo(gestore.Avanzamento());
        paginaAllaPosa = gestore.Rettangolo(gestore.Pagina());
        gestore.TrascinaDallUtente();
        gestisci();
        attendi();
    }
    EXPECT_LE(gestore.Richieste(), RichiesteTroppe) << "l'avanzamento spostato avanti e indietro";
    if (gestore.Fermo() && QFileInfo::exists(lavoro)) {
        if (caso.figlio == Figlio::Stampa) {
            VerificaStampa(gestore, caso, origineAllaPosa, avanzamentoAllaPosa, paginaAllaPosa);
        } else {
            VerificaAdattata(gestore, caso);
        }
    } else {
        ADD_FAILURE() << "il lavoro non è in corso o le finestre non sono ferme: " << gestore.Stato();
    }
    // The work ends, and the windows with it.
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

// Each case in turn, until one finds no X server to run on.
void VerificaCasi(std::initializer_list<Caso> casi)
{
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        SpostaEVerifica(caso);
        if (::testing::Test::IsSkipped()) {
            return;
        }
    }
}

// What the child reads of the test's manager: the count of changes it made, the print window standing,
// and its move. Qt handles every event of a pass before the pass ends.
class LettureDelFiglio : public QAbstractNativeEventFilter
{
public:
    LettureDelFiglio(xcb_connection_t* connessione, xcb_window_t stampa)
        : m_stampa(stampa), m_postiDati(supporto::AtomoX(connessione, AtomoPostiDati)),
          m_stampaFerma(supporto::AtomoX(connessione, AtomoStampaFerma)),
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
        if (cliente->type == m_stampaFerma) {
            stampaFerma = true;
            return true;
        }
        if (cliente->type == m_mossaFatta) {
            mossaFatta = true;
            return true;
        }
        return false;
    }

    uint32_t postiDati = 0;
    bool stampaFerma = false;
    bool mossaFatta = false;

private:
    xcb_window_t m_stampa;
    xcb_atom_t m_postiDati;
    xcb_atom_t m_stampaFerma;
    xcb_atom_t m_mossaFatta;
};

// Tells the moment Qt reads a window's place from the server inside the manager's frame: the real
// ConfigureNotify the window gets once reparented into the frame, on which Qt asks the server where the
// window lies. Qt has dealt with it by the end of the pass that delivered it.
class LetturaNellaCornice : public QAbstractNativeEventFilter
{
public:
    LetturaNellaCornice(xcb_connection_t* connessione, xcb_window_t finestra)
        : m_finestra(finestra), m_radice(xcb_setup_roots_iterator(xcb_get_setup(connessione)).data->root)
    {}

    bool nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr*) override
    {
        const auto* evento = static_cast<const xcb_generic_event_t*>(messaggio);
        if (tipo != "xcb_generic_event_t") {
            return false;
        }
        switch (evento->response_type) {
        case XCB_REPARENT_NOTIFY: {
            const auto* cambio = reinterpret_cast<const xcb_reparent_notify_event_t*>(evento);
            if (cambio->window == m_finestra) {
                m_inCornice = cambio->parent != m_radice;
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
            // Without the flag of an event a client sent (0x80): the server's own.
            if (reinterpret_cast<const xcb_configure_notify_event_t*>(evento)->window == m_finestra &&
                m_inCornice) {
                letta = true;
            }
            break;
        default:
            break;
        }
        return false;
    }

    bool letta = false;

private:
    xcb_window_t m_finestra;
    xcb_window_t m_radice;
    bool m_inCornice = false;
};

// Tells the moment Qt reads the server's first answer about a window's place or size (a ConfigureNotify,
// the server's or one a manager sends). Qt has dealt with it by the end of the pass that delivered it.
class PrimaRisposta : public QAbstractNativeEventFilter
{
public:
    explicit PrimaRisposta(xcb_window_t finestra) : m_finestra(finestra) {}

    bool nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr*) override
    {
        const auto* evento = static_cast<const xcb_generic_event_t*>(messaggio);
        if (tipo == "xcb_generic_event_t" && (evento->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY &&
            reinterpret_cast<const xcb_configure_notify_event_t*>(evento)->window == m_finestra) {
            letta = true;
        }
        return false;
    }

    bool letta = false;

private:
    xcb_window_t m_finestra;
};

// A window given a size, its height fitted, whose text fills as it is shown (RiempitaAlMostrarsi).
class RiempitaAlMostrarsi : public QDialog
{
public:
    explicit RiempitaAlMostrarsi(QWidget* genitore) : QDialog(genitore), m_testo(new QLabel(TestoBreve))
    {
        setWindowTitle(TitoloAdattata);
        m_testo->setWordWrap(true);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_testo);
        resize(LarghezzaAdattata, layout->totalHeightForWidth(LarghezzaAdattata));
        new frame::AltezzaAdattata(*this);
    }

protected:
    void showEvent(QShowEvent* evento) override
    {
        QDialog::showEvent(evento);
        m_testo->setText(TestoLungo);
    }

private:
    QLabel* m_testo;
};

// The child's print window, shown, and its side of the lock-step with the test's manager.
class StampaDelFiglio
{
public:
    explicit StampaDelFiglio(xcb_connection_t* connessione)
        : m_connessione(connessione), m_postiLetti(supporto::AtomoX(connessione, AtomoPostiLetti))
    {
        finestra.setWindowTitle(TitoloStampa);
        finestra.resize(520, 380);
        m_letture =
            std::make_unique<LettureDelFiglio>(connessione, static_cast<xcb_window_t>(finestra.winId()));
        qGuiApp->installNativeEventFilter(m_letture.get());
        finestra.show();
    }
    ~StampaDelFiglio() { qGuiApp->removeNativeEventFilter(m_letture.get()); }
    StampaDelFiglio(const StampaDelFiglio&) = delete;
    StampaDelFiglio& operator=(const StampaDelFiglio&) = delete;

    bool MossaFatta() const { return m_letture->mossaFatta; }

    // Lets events through until the manager says the print window stands where the program put it.
    void AttendiFerma()
    {
        const QDeadlineTimer fine(120000);
        while (!m_letture->stampaFerma && !fine.hasExpired()) {
            Passo({});
        }
        EXPECT_TRUE(m_letture->stampaFerma);
    }

    // Marks the work, and lets events through until the test removes the mark, as the print does
    // between its steps; allora runs once, after the pass in which quando first holds, before what the
    // program left for after the events (its checks of the windows' places).
    void Lavora(const QString& lavoro, const std::function<bool()>& quando,
                const std::function<void()>& allora)
    {
        QFile marca(lavoro);
        EXPECT_TRUE(marca.open(QIODevice::WriteOnly));
        marca.close();
        bool fatto = false;
        const QDeadlineTimer fine(120000);
        while (QFileInfo::exists(lavoro) && !fine.hasExpired()) {
            Passo([&] {
                if (!fatto && quando()) {
                    fatto = true;
                    allora();
                }
            });
        }
        EXPECT_FALSE(QFileInfo::exists(lavoro));
    }

    QDialog finestra;

private:
    // One pass: the events so far, then dopoGliEventi, then what the program left for after the events.
    // Then it writes on the print window the count of the manager's changes the program has dealt with:
    // every request the program made meanwhile reaches the server before that word.
    void Passo(const std::function<void()>& dopoGliEventi)
    {
        QCoreApplication::processEvents();
        if (dopoGliEventi) {
            dopoGliEventi();
        }
        QCoreApplication::sendPostedEvents();
        if (m_letture->postiDati != m_postiLettiScritti) {
            m_postiLettiScritti = m_letture->postiDati;
            xcb_change_property(m_connessione, XCB_PROP_MODE_REPLACE,
                                static_cast<xcb_window_t>(finestra.winId()), m_postiLetti, XCB_ATOM_CARDINAL,
                                32, 1, &m_postiLettiScritti);
            xcb_flush(m_connessione);
        }
        QThread::msleep(10);
    }

    xcb_connection_t* m_connessione;
    xcb_atom_t m_postiLetti;
    std::unique_ptr<LettureDelFiglio> m_letture;
    uint32_t m_postiLettiScritti = 0;
};

// The report control of the print's windows, its page opened directly.
class PagineDellaStampa : public platform::ReportQt
{
public:
    using ReportQt::MostraAnteprima;
    using ReportQt::ReportQt;
};

} // namespace

// The progress window ends centred over the print window, and the page printed once the manager made
// its move centred over the print window where it stands then, their frames as the X server shows them,
// whatever the window manager did until the program had placed them: it moved the print window while the
// progress window maps, mapped the progress window beside the print window or on its corner, or keeps a
// margin the program's place falls into, and the program asks for a few places at most. Under a manager
// that frames each window late, as KWin with its decoration on a busy machine (a 1x1 frame, grown round
// the window with a title bar only once the program dealt with the map), the same, the progress window on
// the print window's corner too, and the progress window given for a moment a size of 1x1, told or real;
// a page printed over the progress window in place opens where it stays. Once placed, a window moves only
// when the user moves it: the progress window stays where it stood when the print window moves during
// the print, and the page and the progress window stay where the user drags them when the print window
// moves after. On a desktop scaled by 2 the frames lie at the same places, give or take a server pixel.
// A program that moves the progress window only when its middle is outside the print window leaves it
// beside the first page (a busy metacity) or on the print window's corner with the pages (a busy KWin);
// one that places it by Qt's frames leaves it 20 pixels above the middle under a decoration whose size
// KWin tells after mapping; Qt's own place for a page takes the progress window where Qt last asked it
// to be, 10 and 40 pixels up and left for a frame it guesses. One that follows the print window with a
// window already placed moves the progress window after it; one that compares the server's pixels with
// Qt's never places a window at a scale of 2, and leaves the pages where Qt guesses the frames.
TEST(SchermoSenzaGestore, AvanzamentoSopraLaStampa)
{
    VerificaCasi({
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
        {"cornici che crescono tardi, l'utente sposta pagina e avanzamento, poi la stampa si sposta",
         Spostamento::DallUtente, Cornice::Tardiva},
        {"cornici senza bordi, i bordi dopo la posa", Spostamento::Nessuno, Cornice::BordiTardivi},
        {.nome = "a scala 2", .spostamento = Spostamento::Nessuno, .scala = 2},
        {.nome = "a scala 2, cornici che crescono tardi",
         .spostamento = Spostamento::Nessuno,
         .cornice = Cornice::Tardiva,
         .scala = 2},
        {.nome = "a scala 2, la stampa spostata durante la stampa",
         .spostamento = Spostamento::OrigineDurante,
         .scala = 2},
    });
}

// A window that fits its height to its contents, whose contents change as soon as it is shown, ends
// centred over the window it was opened from, its frame wholly on the screen, under a manager that
// frames it at the screen's corner first, as openbox was seen to: Qt reads that passing place as the
// window's own, and asks the resize that fits the height with it. A program that leaves such a window
// to Qt and the manager has it end at the screen's corner.
TEST(SchermoSenzaGestore, AdattataSopraLaStampa)
{
    VerificaCasi({
        {.nome = "il testo cresce",
         .spostamento = Spostamento::Nessuno,
         .cornice = Cornice::DallAngolo,
         .figlio = Figlio::AdattataCresce},
        {.nome = "il testo cala",
         .spostamento = Spostamento::Nessuno,
         .cornice = Cornice::DallAngolo,
         .figlio = Figlio::AdattataCala},
    });
}

// A window shown over another that the program is still placing ends over the place that one takes:
// the progress window, opened while the manager holds the print window at the screen's corner, away from
// the place the program asked for it, ends centred over the print window once the program has placed it
// again, and the page too.
TEST(SchermoSenzaGestore, AvanzamentoSopraUnaStampaNonAncoraPosata)
{
    SpostaEVerifica(
        {"la stampa non ancora posata all'apertura dell'avanzamento", Spostamento::OrigineNonPosata});
}

// Run only as the child of the checks above: a print window, and once it stands, from it the R/1
// print's progress window as the print window opens it, whose one page runs until the test removes the
// work's mark; the page lets events through, as the print does between its steps, and opens the print's
// page through the report control, made with the print window as the program makes it, once the test's
// manager made its move.
TEST(SchermoSopraFiglio, Avanzamento)
{
    const QString lavoro = qEnvironmentVariable(VariabileLavoro);
    if (lavoro.isEmpty()) {
        return;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    supporto::ContestoDiProva c;
    c->TipoStampa = QStringLiteral("Bozza");
    c->SezioneDaStampare = QStringLiteral("Frontespizio");
    StampaDelFiglio stampa(x11->connection());
    stampa.AttendiFerma();
    finalreport::StRendiconti_P avanzamento(*c, &stampa.finestra);
    PagineDellaStampa report(*c, &stampa.finestra);
    avanzamento.servizi.attendi = [](int) {};
    avanzamento.servizi.esegui = [&](const finalreport::ChiamataPaginaR1&) {
        stampa.Lavora(
            lavoro, [&stampa] { return stampa.MossaFatta(); },
            [&report] {
                auto documento = std::make_unique<QTextDocument>();
                documento->setPlainText(QStringLiteral("Pagina 1"));
                documento->setMetaInformation(QTextDocument::DocumentTitle, TitoloPagina);
                report.MostraAnteprima(std::move(documento), false);
            });
        return true;
    };
    avanzamento.exec();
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

// Run only as the child of the fitted window's check: a print window, and once it stands, over it a
// window that fits its height to its word-wrapped text, a line or many, whose text becomes the other once
// Qt has read the window's place in the test's manager's frame; it runs until the test removes the work's
// mark.
TEST(SchermoSopraFiglio, Adattata)
{
    const QString lavoro = qEnvironmentVariable(VariabileLavoro);
    if (lavoro.isEmpty()) {
        return;
    }
    const bool cresce = qEnvironmentVariable(VariabileTesto) == QStringLiteral("cresce");
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    StampaDelFiglio stampa(x11->connection());
    stampa.AttendiFerma();
    QDialog adattata(&stampa.finestra);
    adattata.setWindowTitle(TitoloAdattata);
    auto* testo = new QLabel(cresce ? TestoBreve : TestoLungo);
    testo->setWordWrap(true);
    auto* layout = new QVBoxLayout(&adattata);
    layout->addWidget(testo);
    adattata.resize(LarghezzaAdattata, layout->totalHeightForWidth(LarghezzaAdattata));
    new frame::AltezzaAdattata(adattata);
    LetturaNellaCornice lettura(x11->connection(), static_cast<xcb_window_t>(adattata.winId()));
    qGuiApp->installNativeEventFilter(&lettura);
    adattata.show();
    // The text changes while Qt holds the window's place at the screen's corner.
    stampa.Lavora(
        lavoro, [&lettura] { return lettura.letta; },
        [&] { testo->setText(cresce ? TestoLungo : TestoBreve); });
    qGuiApp->removeNativeEventFilter(&lettura);
}

// Run only as the child of AdattataAlMostrarsi: a print window, and once it stands, over it the window the
// case names (VariabileTesto: "dichiarazione", "costruzione", "riempita"), shown as the program shows it;
// once Qt has read the server's first answer about it, its layout is asked again. It runs until the test
// removes the work's mark; the window then stands on the server at the size the program gave it as it
// showed it, or at the width the test's manager gave it, its height its layout's at its width.
TEST(SchermoSopraFiglio, AlMostrarsi)
{
    const QString lavoro = qEnvironmentVariable(VariabileLavoro);
    if (lavoro.isEmpty()) {
        return;
    }
    const QString testo = qEnvironmentVariable(VariabileTesto);
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    StampaDelFiglio stampa(x11->connection());
    stampa.AttendiFerma();
    supporto::ContestoDiProva c;
    std::unique_ptr<QDialog> finestra;
    if (testo == QStringLiteral("dichiarazione")) {
        finestra = std::make_unique<declaration::StampaDichiarazionediSpesa>(
            *c, [](const QString&) {}, &stampa.finestra);
    } else if (testo == QStringLiteral("costruzione")) {
        // As the declaration's print window: no size of its own, a word-wrapped text over a row of commands.
        finestra = std::make_unique<QDialog>(&stampa.finestra);
        finestra->setWindowTitle(TitoloAdattata);
        auto* layout = new QVBoxLayout(finestra.get());
        auto* parole = new QLabel(TestoLungo);
        parole->setWordWrap(true);
        layout->addWidget(parole);
        auto* comandi = new QHBoxLayout;
        for (const char* comando : {"Esegui la Stampa", "Imposta Stampante", "Ritorna alla schermata principale"}) {
            comandi->addWidget(new QPushButton(QString::fromLatin1(comando)));
        }
        layout->addLayout(comandi);
        new frame::AltezzaAdattata(*finestra);
    } else if (testo == QStringLiteral("riempita")) {
        finestra = std::make_unique<RiempitaAlMostrarsi>(&stampa.finestra);
    } else {
        // A message box's way: a size of its own the user cannot change.
        finestra = std::make_unique<QDialog>(&stampa.finestra);
        finestra->setWindowTitle(TitoloAdattata);
        auto* layout = new QVBoxLayout(finestra.get());
        layout->addWidget(new QLabel(TestoBreve));
        finestra->setFixedSize(LarghezzaAdattata, 120);
    }
    const auto id = static_cast<xcb_window_t>(finestra->winId());
    PrimaRisposta risposta(id);
    qGuiApp->installNativeEventFilter(&risposta);
    if (qEnvironmentVariableIsSet(VariabileOrigineCresce)) {
        // The print window grows; the fitted window opens once the server shows it grown.
        const QSize cresciuta = stampa.finestra.size() + QSize(0, Cresciuta);
        stampa.finestra.resize(cresciuta);
        xcb_connection_t* connessione = x11->connection();
        const auto origine = static_cast<xcb_window_t>(stampa.finestra.winId());
        const QDeadlineTimer fine(120000);
        for (;;) {
            std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> g(
                xcb_get_geometry_reply(connessione, xcb_get_geometry(connessione, origine), nullptr), &free);
            if ((g && g->height == cresciuta.height()) || fine.hasExpired()) {
                break;
            }
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
    }
    finestra->show();
    // What the program gave it, fitted and placed, before the server's answers.
    const QSize propria = finestra->size();
    if (testo == QStringLiteral("scatola")) {
        // Closed once it stands, and shown again.
        stampa.Lavora(
            lavoro, [&finestra] { return !platform::InCollocazione(*finestra); },
            [&finestra] {
                finestra->hide();
                finestra->show();
            });
    } else {
        stampa.Lavora(
            lavoro, [&risposta] { return risposta.letta; },
            [&finestra] { QCoreApplication::postEvent(finestra.get(), new QEvent(QEvent::LayoutRequest)); });
    }
    qGuiApp->removeNativeEventFilter(&risposta);
    xcb_connection_t* connessione = x11->connection();
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometria(
        xcb_get_geometry_reply(connessione, xcb_get_geometry(connessione, id), nullptr), &free);
    ASSERT_NE(geometria, nullptr);
    const auto misura = [](const QSize& dimensione) {
        return QStringLiteral("%1x%2").arg(dimensione.width()).arg(dimensione.height()).toStdString();
    };
    const QSize sulServer(geometria->width, geometria->height);
    // At the user's width, where the test's manager gave it one.
    if (sulServer.width() == propria.width()) {
        EXPECT_EQ(misura(sulServer), misura(propria));
    }
    if (finestra->layout()->hasHeightForWidth()) {
        EXPECT_EQ(geometria->height, finestra->layout()->totalHeightForWidth(geometria->width))
            << "a " << misura(sulServer);
    }
}

// A window that fits its height to its contents reaches the screen at the size and the place it keeps,
// centred over the window it came from, and is asked nowhere else once mapped, however late the server's
// answers to its first requests come: the declaration's print window as the program builds it (created
// at 100x30, Qt moving it at that size until it maps it), a window of its build, and a window whose boxes
// fill as it is shown (the expense document editor's way), under a manager that answers each request as
// it comes and one that answers the requests made before the map only once the window asks to be mapped,
// one at a time, after the program's fit; a window opened over one the program has just grown opens
// over the place that one takes, its middle kept; and a window widened by the user fits its height to its
// new width where the user left it. A program that lets Qt move a dialog at its native window's
// size of 100x30 refits the declaration's height at that width (581 instead of 329, its window's least
// width making it 521x581); one that lets Qt take a late answer for the window's size refits it and asks
// for it at a place Qt was told for a moment; one that fits the height only once the window is on the
// screen moves it there; one that opens a window over where the grown one stands for a moment moves it
// after it; one that fits the height only when its contents change leaves a widened window
// at its old height, and one that keeps the middle of a window the user widened moves it.
TEST(SchermoSenzaGestore, AdattataAlMostrarsi)
{
    VerificaCasi({
        {.nome = "la stampa della dichiarazione",
         .spostamento = Spostamento::Nessuno,
         .figlio = Figlio::Dichiarazione},
        {.nome = "la stampa della dichiarazione, le risposte in ritardo",
         .spostamento = Spostamento::Nessuno,
         .figlio = Figlio::Dichiarazione,
         .eco = Eco::Trattenuta},
        {.nome = "una finestra della stessa costruzione, le risposte in ritardo",
         .spostamento = Spostamento::Nessuno,
         .figlio = Figlio::StessaCostruzione,
         .eco = Eco::Trattenuta},
        {.nome = "una finestra della stessa costruzione, allargata dall'utente",
         .spostamento = Spostamento::LarghezzaDallUtente,
         .figlio = Figlio::StessaCostruzione},
        {.nome = "riempita al mostrarsi",
         .spostamento = Spostamento::Nessuno,
         .figlio = Figlio::RiempitaAlMostrarsi},
        {.nome = "riempita al mostrarsi, le risposte in ritardo",
         .spostamento = Spostamento::Nessuno,
         .figlio = Figlio::RiempitaAlMostrarsi,
         .eco = Eco::Trattenuta},
        {.nome = "una finestra della stessa costruzione, sopra la stampa cresciuta",
         .spostamento = Spostamento::OrigineCresce,
         .figlio = Figlio::StessaCostruzione},
        {.nome = "una scatola aperta due volte, senza maniglia, la prima risposta tarda",
         .spostamento = Spostamento::RispostaTarda,
         .cornice = Cornice::Maniglia,
         .figlio = Figlio::Scatola},
    });
}
