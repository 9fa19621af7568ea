#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include "support/ServerXDiProva.h"

// The program's own executable started as its user starts it: from a program folder laid out as the
// run command lays it out, on the demo database, at the day's first start (the last compaction in the
// user's settings is an old day), on a virtual X server without a window manager and under openbox,
// metacity and xfwm4. The splash screen, the compaction's window and the home window come and go;
// the window manager, read from its start, wrote nothing of them (a window naming an owner it does
// not know: metacity warned of the splash and of the compaction's window), and closing the home window
// ends the program.

namespace {

// A viewable window of the server whose name starts so (a window manager's frame holds it one
// level down), or 0.
xcb_window_t FinestraDiNome(xcb_connection_t* connessione, const QByteArray& inizio)
{
    const xcb_window_t radice = xcb_setup_roots_iterator(xcb_get_setup(connessione)).data->root;
    const auto figli = [connessione](xcb_window_t finestra) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> albero(
            xcb_query_tree_reply(connessione, xcb_query_tree(connessione, finestra), nullptr), &free);
        std::vector<xcb_window_t> elenco;
        if (albero) {
            const xcb_window_t* primo = xcb_query_tree_children(albero.get());
            elenco.assign(primo, primo + xcb_query_tree_children_length(albero.get()));
        }
        return elenco;
    };
    const auto nome = [connessione](xcb_window_t finestra) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> proprieta(
            xcb_get_property_reply(
                connessione,
                xcb_get_property(connessione, 0, finestra, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64),
                nullptr),
            &free);
        return proprieta ? QByteArray(static_cast<const char*>(xcb_get_property_value(proprieta.get())),
                                      xcb_get_property_value_length(proprieta.get()))
                         : QByteArray();
    };
    const auto visibile = [connessione](xcb_window_t finestra) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributi(
            xcb_get_window_attributes_reply(connessione, xcb_get_window_attributes(connessione, finestra),
                                            nullptr),
            &free);
        return attributi && attributi->map_state == XCB_MAP_STATE_VIEWABLE;
    };
    for (const xcb_window_t cima : figli(radice)) {
        std::vector<xcb_window_t> candidate{cima};
        const std::vector<xcb_window_t> dentro = figli(cima);
        candidate.insert(candidate.end(), dentro.begin(), dentro.end());
        for (const xcb_window_t finestra : candidate) {
            if (nome(finestra).startsWith(inizio) && visibile(finestra)) {
                return finestra;
            }
        }
    }
    return 0;
}

// The window shows something painted: more than a few colours (a window not yet painted is of one).
bool Dipinta(const supporto::LettoreX& x, xcb_window_t finestra)
{
    const QImage immagine = x.Immagine(finestra);
    QSet<QRgb> colori;
    for (int y = 0; y < immagine.height() && colori.size() < 4; ++y) {
        const auto* riga = reinterpret_cast<const QRgb*>(immagine.constScanLine(y));
        for (int i = 0; i < immagine.width() && colori.size() < 4; ++i) {
            colori.insert(riga[i] & 0xffffff);
        }
    }
    return colori.size() >= 4;
}

// Asks the window to close, as a window manager's close box does (WM_DELETE_WINDOW).
void ChiediChiusura(xcb_connection_t* connessione, xcb_window_t finestra)
{
    const auto atomo = [connessione](const char* nome) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> risposta(
            xcb_intern_atom_reply(
                connessione, xcb_intern_atom(connessione, 0, static_cast<uint16_t>(std::strlen(nome)), nome),
                nullptr),
            &free);
        return risposta ? risposta->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    xcb_client_message_event_t chiudi = {};
    chiudi.response_type = XCB_CLIENT_MESSAGE;
    chiudi.format = 32;
    chiudi.window = finestra;
    chiudi.type = atomo("WM_PROTOCOLS");
    chiudi.data.data32[0] = atomo("WM_DELETE_WINDOW");
    chiudi.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connessione, 0, finestra, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&chiudi));
    xcb_flush(connessione);
}

void AvviaIlProgramma(const QString& gestore)
{
    supporto::ServerX server(QStringLiteral("1600x1000x24"));
    if (server.Display().isEmpty()) {
        GTEST_SKIP() << "Nessun server X virtuale: " << server.Errore().toStdString();
    }
    if (!gestore.isEmpty() && !supporto::ServerX::GestoreInstallato(gestore)) {
        GTEST_SKIP() << gestore.toStdString() << " non è installato: installarlo con scripts/install-deps.sh";
    }
    if (!gestore.isEmpty()) {
        ASSERT_TRUE(server.AvviaGestoreFinestre(gestore)) << server.Errore().toStdString();
    }

    // The program folder as the run command lays it out, with the demo database.
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QString programma = cartella.filePath(QStringLiteral("programma"));
    QProcess prepara;
    prepara.setWorkingDirectory(QStringLiteral(ORVALDA_SORGENTI));
    prepara.setProcessChannelMode(QProcess::MergedChannels);
    prepara.start(QStringLiteral("bash"), {QStringLiteral("scripts/prepara-cartella.sh"), programma,
                                           QStringLiteral(ORVALDA_COMPILAZIONE)});
    ASSERT_TRUE(prepara.waitForFinished(60000) && prepara.exitCode() == 0) << prepara.readAll().toStdString();
    const QDir cartellaProgramma(programma);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVALDA_SORGENTI "/resources/TORVEXIN.ini"),
                            cartellaProgramma.filePath(QStringLiteral("TORVEXIN.ini"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVALDA_DATABASE_DEMO),
                            cartellaProgramma.filePath(QStringLiteral("TORVEXIN.mdb"))));
    for (const QString& nome : {QStringLiteral("TORVEXIN.ini"), QStringLiteral("TORVEXIN.mdb")}) {
        QFile::setPermissions(cartellaProgramma.filePath(nome),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // The user's settings: the database was last compacted on an earlier day.
    const QString configurazione = cartella.filePath(QStringLiteral("config"));
    const QString registro = configurazione + QStringLiteral("/FP/FP.conf");
    ASSERT_TRUE(QDir().mkpath(configurazione + QStringLiteral("/FP")));
    {
        QFile file(registro);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[TORVEXIN]\nData_Ultima_Compattazione=2000-01-01\n");
    }

    QProcess orvalda;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("DISPLAY"), server.Display());
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ambiente.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox"));
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), configurazione);
    orvalda.setProcessEnvironment(ambiente);
    orvalda.setWorkingDirectory(programma);
    orvalda.setProcessChannelMode(QProcess::MergedChannels);
    orvalda.start(cartellaProgramma.filePath(QStringLiteral("orvalda")), {});
    ASSERT_TRUE(orvalda.waitForStarted(10000)) << orvalda.errorString().toStdString();

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connessione(
        xcb_connect(server.Display().toLatin1().constData(), nullptr), &xcb_disconnect);
    ASSERT_EQ(xcb_connection_has_error(connessione.get()), 0);
    // The compaction's wait window while it is on the screen, then the home window, once the start is
    // over. The wait window is painted before the compaction, which lets no event through: mapped by a
    // window manager meanwhile, it stayed black until the work was over.
    xcb_window_t principale = 0;
    bool compattazioneVista = false;
    bool compattazioneDipinta = false;
    const supporto::LettoreX lettore(server.Display());
    const QDeadlineTimer scadenza(120000);
    while (principale == 0 && !scadenza.hasExpired() && orvalda.state() == QProcess::Running) {
        if (const xcb_window_t compattazione = FinestraDiNome(
                connessione.get(), QByteArrayLiteral("ORVALDA LAVORO - Compatt./Ripristino DB"))) {
            compattazioneVista = true;
            compattazioneDipinta = compattazioneDipinta || Dipinta(lettore, compattazione);
        }
        principale = FinestraDiNome(connessione.get(), QByteArrayLiteral("ORVALDA LAVORO   -   Ver."));
        if (principale == 0) {
            orvalda.waitForFinished(10);
        }
    }
    EXPECT_TRUE(compattazioneVista);
    EXPECT_TRUE(compattazioneDipinta);
    EXPECT_NE(principale, 0u) << "la finestra principale non appare:\n" << orvalda.readAll().toStdString();
    if (principale != 0) {
        ChiediChiusura(connessione.get(), principale);
    }
    if (!orvalda.waitForFinished(60000)) {
        orvalda.kill();
        orvalda.waitForFinished();
        ADD_FAILURE() << "il programma non finisce chiusa la finestra principale";
    }
    EXPECT_EQ(orvalda.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(orvalda.exitCode(), 0) << orvalda.readAll().toStdString();
    // The day's first start compacted the database.
    EXPECT_EQ(QSettings(registro, QSettings::IniFormat)
                  .value(QStringLiteral("TORVEXIN/Data_Ultima_Compattazione"))
                  .toString()
                  .toStdString(),
              QDate::currentDate().toString(Qt::ISODate).toStdString());
    if (!gestore.isEmpty()) {
        EXPECT_TRUE(server.GestoreAttivo()) << server.UscitaGestore().toStdString();
    }
    EXPECT_EQ(server.AvvisiGestore(), "");
}

} // namespace

TEST(SchermoSenzaGestore, AvvioDelProgramma)
{
    AvviaIlProgramma(QString());
}
TEST(SchermoConGestore, AvvioDelProgramma)
{
    AvviaIlProgramma(QStringLiteral("openbox"));
}
TEST(SchermoConMetacity, AvvioDelProgramma)
{
    AvviaIlProgramma(QStringLiteral("metacity"));
}
TEST(SchermoConXfwm4, AvvioDelProgramma)
{
    AvviaIlProgramma(QStringLiteral("xfwm4"));
}
