#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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
#include <QPrintPreviewDialog>
#include <QPointer>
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
// print's pages over it, whatever a window manager does with either once the program has placed it.
// The test is the window manager.
namespace {

// Tells the child of the check below where to mark its work.
constexpr const char* VariabileLavoro = "ORVALDA_SOPRA_LAVORO";

// What the test's manager and the child tell each other through the X server, in the order the
// server keeps between the events and requests of one client. The manager's client messages to the
// progress window: the count of the places it gave that window so far, sent after each; its one move
// of the case, made. The child's property on the progress window: the count of places its program
// has dealt with, written once it has, after any request its dealing made.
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
// More places asked for the progress window than the program needs in any case: Qt's as it shows the
// window, and a few for each place the manager does not keep. Past it the program and the manager move
// the window back and forth.
constexpr int RichiesteTroppe = 6;

// What the test's window manager does, once, besides what the program asks of it.
enum class Spostamento
{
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
};

// A window manager of the test's own that frames nothing: it maps the windows the program maps and
// gives them the places and sizes the program asks, and makes its one move of the case. It tells the
// print window, the progress window and the page by their titles.
class GestoreCheSposta : public supporto::GestoreDiProva
{
public:
    GestoreCheSposta(const QString& display, Spostamento spostamento)
        : GestoreDiProva(display), m_spostamento(spostamento),
          m_postiDati(supporto::AtomoX(Connessione(), AtomoPostiDati)),
          m_mossaFatta(supporto::AtomoX(Connessione(), AtomoMossaFatta)),
          m_postiLetti(supporto::AtomoX(Connessione(), AtomoPostiLetti)),
          m_nome(supporto::AtomoX(Connessione(), "_NET_WM_NAME"))
    {}

    xcb_window_t Origine() const { return m_origine; }
    xcb_window_t Avanzamento() const { return m_avanzamento; }
    xcb_window_t Pagina() const { return m_pagina; }
    // The places the program asked for the progress window.
    int Richieste() const { return m_richieste; }
    // The manager made its move, the page is on the screen, and the program dealt with every place
    // the manager gave the progress window, asking for none since.
    bool Fermo() const
    {
        return m_spostata && m_pagina != 0 && m_contoPostiDati > 0 &&
               m_postiLettiDalFiglio == m_contoPostiDati;
    }
    std::string Stato() const
    {
        return "mossa " + std::to_string(m_spostata) + ", pagina " + std::to_string(m_pagina != 0) +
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
                if (proprieta->window == m_avanzamento && proprieta->atom == m_postiLetti) {
                    const QByteArray valore =
                        supporto::ProprietaX(c, m_avanzamento, m_postiLetti, XCB_ATOM_CARDINAL);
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
        if (m_spostamento == Spostamento::OrigineDurante && inCorso && m_avanzamento != 0 && !m_spostata) {
            SpostaLOrigine();
        }
        Correggi();
        xcb_flush(c);
    }

    // Where the server shows the window, and its size.
    QRect Rettangolo(xcb_window_t finestra) const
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
    int MargineDelGestore() const { return m_spostamento == Spostamento::MarginiDelGestore ? Margine : 0; }

private:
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
        } else if (titolo == TitoloAvanzamento && m_avanzamento == 0) {
            m_avanzamento = finestra;
            // The child's word of the places it dealt with.
            const uint32_t eventi = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(Connessione(), finestra, XCB_CW_EVENT_MASK, &eventi);
        } else if (titolo == TitoloPagina && m_pagina == 0) {
            m_pagina = finestra;
        } else {
            m_altre.insert(finestra);
        }
    }

    void Configura(const xcb_configure_request_event_t& richiesta)
    {
        Riconosci(richiesta.window);
        const uint16_t campi = richiesta.value_mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT);
        // The progress window first where asked, and out of the strip once the program has dealt with
        // that place; any other window out of the strip at once.
        const bool subito = richiesta.window != m_avanzamento;
        uint32_t valori[4];
        int n = 0;
        if (campi & XCB_CONFIG_WINDOW_X) {
            valori[n++] =
                static_cast<uint32_t>(subito ? std::max<int>(richiesta.x, MargineDelGestore()) : richiesta.x);
        }
        if (campi & XCB_CONFIG_WINDOW_Y) {
            valori[n++] =
                static_cast<uint32_t>(subito ? std::max<int>(richiesta.y, MargineDelGestore()) : richiesta.y);
        }
        if (campi & XCB_CONFIG_WINDOW_WIDTH) {
            valori[n++] = richiesta.width;
        }
        if (campi & XCB_CONFIG_WINDOW_HEIGHT) {
            valori[n++] = richiesta.height;
        }
        xcb_configure_window(Connessione(), richiesta.window, campi, valori);
        if (richiesta.window == m_avanzamento) {
            if (campi & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y)) {
                ++m_richieste;
                m_daCorreggere = MargineDelGestore() > 0;
            }
            DiPostoDato();
        }
    }

    // The progress window out of the strip, once the program has dealt with the place it asked.
    void Correggi()
    {
        if (!m_daCorreggere || m_postiLettiDalFiglio != m_contoPostiDati) {
            return;
        }
        m_daCorreggere = false;
        const QPoint posto = Rettangolo(m_avanzamento).topLeft();
        if (posto.x() < Margine || posto.y() < Margine) {
            const uint32_t valori[] = {static_cast<uint32_t>(std::max(posto.x(), Margine)),
                                       static_cast<uint32_t>(std::max(posto.y(), Margine))};
            xcb_configure_window(Connessione(), m_avanzamento, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                                 valori);
            DiPostoDato();
        }
    }

    void Mappa(xcb_window_t finestra)
    {
        Riconosci(finestra);
        xcb_connection_t* c = Connessione();
        if (finestra == m_origine && m_spostamento == Spostamento::MarginiDelGestore) {
            Sposta(m_origine, QPoint(Margine, Margine));
        } else if (finestra == m_pagina && m_spostamento == Spostamento::MarginiDelGestore) {
            // Out of the strip, wherever the program made it.
            const QPoint posto = Rettangolo(finestra).topLeft();
            const uint32_t valori[] = {static_cast<uint32_t>(std::max(posto.x(), Margine)),
                                       static_cast<uint32_t>(std::max(posto.y(), Margine))};
            xcb_configure_window(c, finestra, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, valori);
        } else if (finestra == m_avanzamento) {
            const QRect origine = Rettangolo(m_origine);
            if (m_spostamento == Spostamento::OrigineAllaMappa) {
                SpostaLOrigine();
            } else if (m_spostamento == Spostamento::AvanzamentoAccanto) {
                // Under the print window, its middle well outside it.
                Sposta(finestra, QPoint(origine.x(), origine.bottom() + 20));
            } else if (m_spostamento == Spostamento::AvanzamentoSullAngolo) {
                QRect posto(QPoint(), Rettangolo(finestra).size());
                posto.moveCenter(origine.topLeft() + QPoint(1, 1));
                Sposta(finestra, posto.topLeft());
            } else if (m_spostamento == Spostamento::MarginiDelGestore) {
                // Its move is what it makes of every place asked.
                m_spostata = true;
                DiMossaFatta();
            }
        }
        xcb_map_window(c, finestra);
    }

    // To the screen's corner, away from the progress window's middle.
    void SpostaLOrigine() { Sposta(m_origine, QPoint(20, 20)); }

    // The manager's one move.
    void Sposta(xcb_window_t finestra, const QPoint& posto)
    {
        const uint32_t valori[] = {static_cast<uint32_t>(posto.x()), static_cast<uint32_t>(posto.y())};
        xcb_configure_window(Connessione(), finestra, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, valori);
        if (finestra == m_avanzamento) {
            DiPostoDato();
        }
        m_spostata = true;
        DiMossaFatta();
    }

    void Di(xcb_atom_t tipo, uint32_t valore)
    {
        xcb_client_message_event_t messaggio{};
        messaggio.response_type = XCB_CLIENT_MESSAGE;
        messaggio.format = 32;
        messaggio.window = m_avanzamento;
        messaggio.type = tipo;
        messaggio.data.data32[0] = valore;
        xcb_send_event(Connessione(), 0, m_avanzamento, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&messaggio));
    }
    void DiPostoDato() { Di(m_postiDati, ++m_contoPostiDati); }
    void DiMossaFatta()
    {
        if (m_avanzamento != 0) {
            Di(m_mossaFatta, 1);
        }
    }

    Spostamento m_spostamento;
    xcb_atom_t m_postiDati;
    xcb_atom_t m_mossaFatta;
    xcb_atom_t m_postiLetti;
    xcb_atom_t m_nome;
    xcb_window_t m_origine = 0;
    xcb_window_t m_avanzamento = 0;
    xcb_window_t m_pagina = 0;
    QSet<xcb_window_t> m_altre;
    bool m_spostata = false;
    // The progress window was put inside the strip, where it was asked.
    bool m_daCorreggere = false;
    uint32_t m_contoPostiDati = 0;
    uint32_t m_postiLettiDalFiglio = 0;
    int m_richieste = 0;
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
void SpostaEVerifica(Spostamento spostamento)
{
    supporto::ServerX server(QStringLiteral("1600x1000x24"));
    const std::string salta = supporto::PreparaServer(server, QString());
    if (!salta.empty()) {
        GTEST_SKIP() << salta;
    }
    if (server.Display().isEmpty()) {
        return;
    }
    GestoreCheSposta gestore(server.Display(), spostamento);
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
    // place the manager gave the progress window.
    while (!(gestore.Fermo() && QFileInfo::exists(lavoro)) && gestore.Richieste() <= RichiesteTroppe &&
           !scadenza.hasExpired() && figlio.state() == QProcess::Running) {
        gestisci();
    }
    EXPECT_LE(gestore.Richieste(), RichiesteTroppe) << "l'avanzamento spostato avanti e indietro";
    if (gestore.Fermo() && QFileInfo::exists(lavoro)) {
        const QRect origine = gestore.Rettangolo(gestore.Origine());
        const QRect avanzamento = gestore.Rettangolo(gestore.Avanzamento());
        const QRect pagina = gestore.Rettangolo(gestore.Pagina());
        EXPECT_EQ(Testo(avanzamento),
                  Testo(CentrataSu(avanzamento.size(), origine, gestore.MargineDelGestore())))
            << "avanzamento fuori posto, stampa a " << Testo(origine);
        // Qt centres a page over the window in front, the progress window, less what it takes for a
        // window manager's title bar and borders.
        EXPECT_LT(
            (pagina.center() - CentrataSu(pagina.size(), avanzamento, gestore.MargineDelGestore()).center())
                .manhattanLength(),
            64)
            << "pagina a " << Testo(pagina) << ", avanzamento a " << Testo(avanzamento) << ", stampa a "
            << Testo(origine);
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

// What the child reads of the test's manager: the count of places it gave the progress window, and
// its move. Qt handles every event of a pass before the pass ends.
class LettureDelFiglio : public QAbstractNativeEventFilter
{
public:
    LettureDelFiglio(xcb_connection_t* connessione, xcb_window_t avanzamento)
        : m_avanzamento(avanzamento), m_postiDati(supporto::AtomoX(connessione, AtomoPostiDati)),
          m_mossaFatta(supporto::AtomoX(connessione, AtomoMossaFatta))
    {}

    bool nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr*) override
    {
        const auto* evento = static_cast<const xcb_generic_event_t*>(messaggio);
        if (tipo != "xcb_generic_event_t" || (evento->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
            return false;
        }
        const auto* cliente = reinterpret_cast<const xcb_client_message_event_t*>(evento);
        if (cliente->window != m_avanzamento) {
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
    xcb_window_t m_avanzamento;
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

// The progress window ends centred over the print window, as the X server shows them, and the page
// printed once the manager made its move centred over the progress window, whatever the window
// manager did once the program had placed the progress window: it moved the print window while the
// progress window maps or once it is shown, mapped the progress window beside the print window or on
// its corner, or keeps a margin the program's place falls into, and the program asks for a few places
// at most. Before, the program moved the progress window only when its middle was outside the print
// window: a busy metacity put it beside the first page, under the print window, and a busy KWin on the
// print window's corner, where it stayed with the pages.
TEST(SchermoSenzaGestore, AvanzamentoSopraLaStampa)
{
    const struct
    {
        Spostamento spostamento;
        const char* nome;
    } casi[] = {
        {Spostamento::OrigineAllaMappa, "la stampa spostata alla mappa dell'avanzamento"},
        {Spostamento::OrigineDurante, "la stampa spostata durante la stampa"},
        {Spostamento::AvanzamentoAccanto, "l'avanzamento mappato accanto alla stampa"},
        {Spostamento::AvanzamentoSullAngolo, "l'avanzamento mappato sull'angolo della stampa"},
        {Spostamento::MarginiDelGestore, "il gestore tiene i margini dello schermo"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        SpostaEVerifica(caso.spostamento);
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
    stampa.show();
    finalreport::StRendiconti_P avanzamento(*c, &stampa);
    const auto finestra = static_cast<xcb_window_t>(avanzamento.winId());
    LettureDelFiglio letture(connessione, finestra);
    qGuiApp->installNativeEventFilter(&letture);
    const xcb_atom_t atomoPostiLetti = supporto::AtomoX(connessione, AtomoPostiLetti);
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
            // Every request the program made while it dealt with those places reaches the server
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
