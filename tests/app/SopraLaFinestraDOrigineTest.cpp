#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include "finalreport/ui/StRendiconti_P.h"
#include "support/ContestoDiProva.h"
#include "support/GestoreDiProva.h"
#include "support/ServerXDiProva.h"

// The R/1 print's progress window lies over the print window it was opened from, whatever a window
// manager does with either once the program has placed it. The test is the window manager.
namespace {

// Tells the child of the check below where to mark its work.
constexpr const char* VariabileLavoro = "ORVALDA_SOPRA_LAVORO";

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
};

// A window manager of the test's own that frames nothing: it maps the windows the program maps and
// gives them the places and sizes the program asks, and makes its one move of the case. The first
// window the program maps is the print window, the second its progress window.
class GestoreCheSposta : public supporto::GestoreDiProva
{
public:
    GestoreCheSposta(const QString& display, Spostamento spostamento)
        : GestoreDiProva(display), m_spostamento(spostamento)
    {}

    // It made its move.
    bool Spostata() const { return m_spostata; }
    xcb_window_t Origine() const { return m_origine; }
    xcb_window_t Avanzamento() const { return m_avanzamento; }

    // Answers what the server reported; inCorso: the print runs (the progress window is shown).
    void Gestisci(bool inCorso)
    {
        xcb_connection_t* c = Connessione();
        while (xcb_generic_event_t* evento = xcb_poll_for_event(c)) {
            switch (evento->response_type & 0x7f) {
            case XCB_MAP_REQUEST:
                Mappa(reinterpret_cast<const xcb_map_request_event_t*>(evento)->window);
                break;
            case XCB_CONFIGURE_REQUEST: {
                const auto* richiesta = reinterpret_cast<const xcb_configure_request_event_t*>(evento);
                const uint16_t campi =
                    richiesta->value_mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT);
                uint32_t valori[4];
                int n = 0;
                if (campi & XCB_CONFIG_WINDOW_X) {
                    valori[n++] = static_cast<uint32_t>(richiesta->x);
                }
                if (campi & XCB_CONFIG_WINDOW_Y) {
                    valori[n++] = static_cast<uint32_t>(richiesta->y);
                }
                if (campi & XCB_CONFIG_WINDOW_WIDTH) {
                    valori[n++] = richiesta->width;
                }
                if (campi & XCB_CONFIG_WINDOW_HEIGHT) {
                    valori[n++] = richiesta->height;
                }
                xcb_configure_window(c, richiesta->window, campi, valori);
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

private:
    void Mappa(xcb_window_t finestra)
    {
        xcb_connection_t* c = Connessione();
        if (m_origine == 0) {
            m_origine = finestra;
        } else if (m_avanzamento == 0) {
            m_avanzamento = finestra;
            if (m_spostamento == Spostamento::OrigineAllaMappa) {
                SpostaLOrigine();
            } else if (m_spostamento == Spostamento::AvanzamentoAccanto) {
                // Under the print window, its middle well outside it.
                const QRect origine = Rettangolo(m_origine);
                const uint32_t posto[] = {static_cast<uint32_t>(origine.x()),
                                          static_cast<uint32_t>(origine.bottom() + 20)};
                xcb_configure_window(c, finestra, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, posto);
                m_spostata = true;
            }
        }
        xcb_map_window(c, finestra);
    }

    // To the screen's corner, away from the progress window's middle.
    void SpostaLOrigine()
    {
        const uint32_t posto[] = {20, 20};
        xcb_configure_window(Connessione(), m_origine, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, posto);
        m_spostata = true;
    }

    Spostamento m_spostamento;
    xcb_window_t m_origine = 0;
    xcb_window_t m_avanzamento = 0;
    bool m_spostata = false;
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
    while (!(gestore.Spostata() && QFileInfo::exists(lavoro)) && !scadenza.hasExpired() &&
           figlio.state() == QProcess::Running) {
        gestisci();
    }
    if (gestore.Spostata() && QFileInfo::exists(lavoro)) {
        // The program deals with the move while the print runs.
        const auto sopra = [&] {
            return gestore.Rettangolo(gestore.Origine())
                .contains(gestore.Rettangolo(gestore.Avanzamento()).center());
        };
        const QDeadlineTimer attesa(30000);
        while (!sopra() && !attesa.hasExpired() && figlio.state() == QProcess::Running) {
            gestisci();
        }
        EXPECT_TRUE(sopra()) << "avanzamento a " << Testo(gestore.Rettangolo(gestore.Avanzamento()))
                             << ", stampa a " << Testo(gestore.Rettangolo(gestore.Origine()));
    } else {
        ADD_FAILURE() << "la stampa non è in corso o il gestore non ha spostato nulla";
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

} // namespace

// The progress window ends over the print window, as the X server shows them, after the window
// manager moved either once the program had placed the progress window: the print window while the
// progress window maps or once it is shown, the progress window itself as it maps. Before, the
// program placed it once, over where the print window was: a busy metacity put it beside the first
// page, under the print window, and there it stayed.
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
// the page lets events through, as the print does between its steps.
TEST(SchermoSopraFiglio, Avanzamento)
{
    const QString lavoro = qEnvironmentVariable(VariabileLavoro);
    if (lavoro.isEmpty()) {
        return;
    }
    supporto::ContestoDiProva c;
    c->TipoStampa = QStringLiteral("Bozza");
    c->SezioneDaStampare = QStringLiteral("Frontespizio");
    QDialog stampa;
    stampa.setWindowTitle(QStringLiteral("Stampa Modulo e Trasmissione Dati"));
    stampa.resize(520, 380);
    stampa.show();
    finalreport::StRendiconti_P avanzamento(*c, &stampa);
    avanzamento.servizi.attendi = [](int) {};
    avanzamento.servizi.esegui = [&lavoro](const finalreport::ChiamataPaginaR1&) {
        QFile marca(lavoro);
        EXPECT_TRUE(marca.open(QIODevice::WriteOnly));
        marca.close();
        const QDeadlineTimer fine(120000);
        while (QFileInfo::exists(lavoro) && !fine.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        EXPECT_FALSE(QFileInfo::exists(lavoro));
        return true;
    };
    avanzamento.exec();
    EXPECT_EQ(avanzamento.esito, finalreport::EsitoStampaR1::Completa);
}
