#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include "support/ServerXDiProva.h"
#include "support/SorveglianzaX.h"

// The X server the windows' checks run on, and its window manager: what the check counts as a
// warning, and that nothing a case started outlives it.

namespace {

// Tells a child of the check of servers side by side to start its server, and the folder where each
// child marks its server running.
constexpr const char* VariabileAffiancato = "ORVALDA_SERVER_AFFIANCATO";
// The servers that check starts side by side.
constexpr int ServerAffiancati = 6;

// The window manager started as the walks start it, then ended with its server: nothing it said
// of itself counts; a process that outlives the case is found, named and ended; a manager that
// died is told.
void ControllaGestore(const QString& gestore)
{
    auto server = std::make_unique<supporto::ServerX>();
    const std::string salta = supporto::PreparaServer(*server, gestore);
    if (!salta.empty()) {
        GTEST_SKIP() << salta;
    }
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_TRUE(server->GestoreAttivo());
    EXPECT_EQ(server->AvvisiGestore(), "") << server->UscitaGestore().toStdString();
    const std::vector<supporto::ProcessoMarcato> delCaso = server->Processi();
    // The server and the manager at least, with what the manager started.
    EXPECT_GE(delCaso.size(), 2u);
    // A process that leaves the manager's group and its parent, as a daemon does.
    QProcess fuggitivo;
    fuggitivo.setProcessEnvironment(server->Ambiente());
    fuggitivo.setProgram(QStringLiteral("setsid"));
    fuggitivo.setArguments({QStringLiteral("-f"), QStringLiteral("sleep"), QStringLiteral("600")});
    ASSERT_TRUE(fuggitivo.startDetached());
    const auto fuggito = [&server] {
        for (const supporto::ProcessoMarcato& processo : server->Processi()) {
            if (processo.comando == "sleep 600") {
                return true;
            }
        }
        return false;
    };
    const QDeadlineTimer partito(10000);
    while (!fuggito() && !partito.hasExpired()) {
        QThread::msleep(10);
    }
    ASSERT_TRUE(fuggito());
    // Ended with the server: its end reports the one left, and ends it.
    ::testing::TestPartResultArray esiti;
    {
        const ::testing::ScopedFakeTestPartResultReporter intercetta(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &esiti);
        server.reset();
    }
    // That one alone: the manager and all it started ended with the server.
    ASSERT_EQ(esiti.size(), 1);
    const QString messaggio = QString::fromUtf8(esiti.GetTestPartResult(0).message());
    const QStringList rimasti =
        messaggio.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^[0-9]+ ")));
    EXPECT_EQ(rimasti.size(), 1) << messaggio.toStdString();
    EXPECT_TRUE(rimasti.value(0).endsWith(QStringLiteral(" sleep 600"))) << messaggio.toStdString();
    for (const supporto::ProcessoMarcato& processo : delCaso) {
        EXPECT_FALSE(supporto::ProcessoVivo(processo.pid))
            << processo.pid << " " << processo.comando.toStdString();
    }

    // A manager that dies during the run.
    server = std::make_unique<supporto::ServerX>();
    ASSERT_EQ(supporto::PreparaServer(*server, gestore), "");
    ASSERT_TRUE(server->GestoreAttivo());
    // Killed alone: what it started, xfwm4's D-Bus session, is left to the server's end.
    std::vector<pid_t> uccisi;
    for (const supporto::ProcessoMarcato& processo : server->Processi()) {
        if (QFileInfo(QString::fromLocal8Bit(processo.comando.split(' ').value(0))).fileName() == gestore) {
            EXPECT_EQ(::kill(processo.pid, SIGKILL), 0) << supporto::StatoProcesso(processo.pid);
            uccisi.push_back(processo.pid);
        }
    }
    ASSERT_FALSE(uccisi.empty()) << "nessun processo " << gestore.toStdString() << " tra quelli del caso\n"
                                 << server->StatoGestore();
    // Its process ends (a zombie, which its parent reaps, has ended), and then the check reads the
    // manager gone: the process that started it no longer runs, or the screen names no manager.
    const QDeadlineTimer morto(supporto::AttesaServerX);
    const auto vivo = [&uccisi] {
        return std::any_of(uccisi.begin(), uccisi.end(),
                           [](pid_t pid) { return supporto::ProcessoVivo(pid); });
    };
    while (vivo() && !morto.hasExpired()) {
        QThread::msleep(10);
    }
    for (const pid_t pid : uccisi) {
        EXPECT_FALSE(supporto::ProcessoVivo(pid))
            << "ucciso e ancora in esecuzione: " << supporto::StatoProcesso(pid);
    }
    while (server->GestoreAttivo() && !morto.hasExpired()) {
        QThread::msleep(10);
    }
    EXPECT_FALSE(server->GestoreAttivo()) << server->StatoGestore();
}

} // namespace

// What a window manager writes: the lines about a window fail the check, those about the manager
// itself and the machine it runs on do not.
TEST(SchermoSenzaGestore, AvvisiDelGestore)
{
    const struct
    {
        const char* riga;
        bool avviso;
    } casi[] = {
        {"Window manager warning: Invalid WM_TRANSIENT_FOR window 0x1c00012 specified for 0x1c0002d "
         "(ORVALDA LA).",
         true},
        {"Window manager warning: Buggy client sent a _NET_ACTIVE_WINDOW message with a timestamp of 0 "
         "for 0x1a0000f (Stampa Mod)",
         true},
        {"xfwm4-WARNING **: 10:01:02.345: Window 0x2400007 has no WM_CLASS", true},
        {"kwin_core: Failed to focus 0xa0010b (error 3)", false},
        {"kwin_core: Failed to focus 0xa0000d (error 8)", false},
        {"(metacity:4242): dconf-WARNING **: 10:01:02.345: failed to commit changes to dconf: Failed to "
         "execute child process \xe2\x80\x9c"
         "dbus-launch\xe2\x80\x9d (No such file or directory)",
         false},
        {"dbus-daemon[77]: [session uid=0 pid=77] Activating service name='org.xfce.Xfconf' requested by "
         "':1.2' (uid=0 pid=78 comm=\"xfwm4 --compositor=off\")",
         false},
        {"Openbox-Message: Unable to find a valid menu file \"/var/lib/openbox/debian-menu.xml\"", false},
        {"SpiRegistry daemon is running with well-known name - org.a11y.atspi.Registry", false},
        {"kwin_decorations: Could not locate decoration plugin \"org.kde.breeze\"", false},
        {"kwin_core: Failed to focus 0xa0010b (error 2)", true},
        // KWin's errors, the window named in decimal: framing a window the program already destroyed,
        // reading its size, and requests the server refused on a window that exists.
        {"qt.qpa.xcb: QXcbConnection: XCB error: 3 (BadWindow), sequence: 4242, resource id: 10486095, "
         "major code: 7 (ReparentWindow), minor code: 0",
         false},
        {"qt.qpa.xcb: QXcbConnection: XCB error: 9 (BadDrawable), sequence: 9921, resource id: 10486189, "
         "major code: 14 (GetGeometry), minor code: 0",
         false},
        {"qt.qpa.xcb: QXcbConnection: XCB error: 8 (BadMatch), sequence: 4243, resource id: 10486095, "
         "major code: 7 (ReparentWindow), minor code: 0",
         true},
        {"qt.qpa.xcb: QXcbConnection: XCB error: 2 (BadValue), sequence: 4244, resource id: 10486101, "
         "major code: 12 (ConfigureWindow), minor code: 0",
         true},
        // The counter Qt kept with a window, destroyed with it (SYNC's BadCounter, numbered by the server),
        // and a SYNC request refused on one that exists.
        {"kwin_core: XCB error: 134 (Unknown), sequence: 10090, resource id: 10486189, major code: 134 "
         "(SYNC), minor code: 3 (DestroyCounter)",
         false},
        {"kwin_core: XCB error: 8 (BadMatch), sequence: 10091, resource id: 10486189, major code: 134 "
         "(SYNC), minor code: 9 (ChangeAlarm)",
         true},
        // An error about a resource of KWin's own (one of its alarms).
        {"kwin_core: XCB error: 8 (BadMatch), sequence: 832, resource id: 2097171, major code: 134 (SYNC), "
         "minor code: 9 (ChangeAlarm)",
         false},
    };
    // The manager's own ids: those of the connection it named itself through, 0x200000 to 0x3fffff; the
    // server's first SYNC error, 134.
    const supporto::RisorseX gestore{0x200000, 0x1fffff};
    for (const auto& caso : casi) {
        EXPECT_EQ(supporto::AvvisiSulleFinestre(QByteArray(caso.riga) + "\n", gestore,
                                                supporto::ErroriSenzaRisorsa(134))
                      .empty(),
                  !caso.avviso)
            << caso.riga;
    }
    EXPECT_EQ(QByteArray::fromStdString(
                  supporto::AvvisiSulleFinestre(QByteArray(casi[5].riga) + '\n' + casi[0].riga + '\n')),
              QByteArray(casi[0].riga) + '\n');
}

// Clients come and go while others connect, as the check's readers do while a window manager starts:
// none is refused. A server that resets once its last client leaves refused those that connected
// meanwhile (openbox: "Failed to open the display from the DISPLAY environment variable").
TEST(SchermoSenzaGestore, NessunaConnessioneRifiutata)
{
    supporto::ServerX server;
    const std::string salta = supporto::PreparaServer(server, QString());
    if (!salta.empty()) {
        GTEST_SKIP() << salta;
    }
    ASSERT_FALSE(::testing::Test::HasFailure());
    const QByteArray display = server.Display().toLatin1();
    std::atomic<int> rifiutate = 0;
    std::vector<std::thread> client;
    for (int i = 0; i < 6; ++i) {
        client.emplace_back([&display, &rifiutate] {
            for (int volta = 0; volta < 150; ++volta) {
                xcb_connection_t* connessione = xcb_connect(display.constData(), nullptr);
                // A round trip: the server took the client in.
                std::free(xcb_get_input_focus_reply(connessione, xcb_get_input_focus(connessione), nullptr));
                rifiutate += xcb_connection_has_error(connessione) != 0 ? 1 : 0;
                xcb_disconnect(connessione);
            }
        });
    }
    for (std::thread& filo : client) {
        filo.join();
    }
    EXPECT_EQ(rifiutate, 0);
}

// A client of the check's own on the server, which draws windows as a program does.
class Disegnatore
{
public:
    explicit Disegnatore(const QString& display)
        : m_connessione(xcb_connect(display.toLatin1().constData(), nullptr), &xcb_disconnect),
          m_schermo(xcb_setup_roots_iterator(xcb_get_setup(m_connessione.get())).data)
    {}

    // A window of the screen's visual, its own colour map or the screen's, mapped on the root.
    xcb_window_t Finestra(const QRect& posto, bool coloriPropri = false)
    {
        xcb_connection_t* c = m_connessione.get();
        xcb_colormap_t colori = m_schermo->default_colormap;
        if (coloriPropri) {
            colori = xcb_generate_id(c);
            xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, colori, m_schermo->root, m_schermo->root_visual);
        }
        const xcb_window_t finestra = xcb_generate_id(c);
        const uint32_t valori[] = {m_schermo->white_pixel, 1, colori};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, finestra, m_schermo->root, static_cast<int16_t>(posto.x()),
                          static_cast<int16_t>(posto.y()), static_cast<uint16_t>(posto.width()),
                          static_cast<uint16_t>(posto.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          m_schermo->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_COLORMAP, valori);
        xcb_map_window(c, finestra);
        Completa();
        return finestra;
    }

    // A rectangle of that colour painted on the window.
    void Dipingi(xcb_window_t finestra, const QRect& parte, uint32_t colore)
    {
        xcb_connection_t* c = m_connessione.get();
        const xcb_gcontext_t contesto = xcb_generate_id(c);
        xcb_create_gc(c, contesto, finestra, XCB_GC_FOREGROUND, &colore);
        const xcb_rectangle_t rettangolo = {static_cast<int16_t>(parte.x()), static_cast<int16_t>(parte.y()),
                                            static_cast<uint16_t>(parte.width()),
                                            static_cast<uint16_t>(parte.height())};
        xcb_poly_fill_rectangle(c, finestra, contesto, 1, &rettangolo);
        xcb_free_gc(c, contesto);
        Completa();
    }

    void Sposta(xcb_window_t finestra, const QPoint& posto)
    {
        const uint32_t valori[] = {static_cast<uint32_t>(posto.x()), static_cast<uint32_t>(posto.y())};
        xcb_configure_window(m_connessione.get(), finestra, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, valori);
        Completa();
    }

    void Distruggi(xcb_window_t finestra)
    {
        xcb_destroy_window(m_connessione.get(), finestra);
        Completa();
    }

private:
    // The server has done all this client asked.
    void Completa()
    {
        xcb_connection_t* c = m_connessione.get();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connessione;
    const xcb_screen_t* m_schermo;
};

// The pixels of the two images, their alpha aside.
bool StessiPixel(const QImage& una, const QImage& altra)
{
    if (una.isNull() || una.size() != altra.size()) {
        return false;
    }
    for (int y = 0; y < una.height(); ++y) {
        for (int x = 0; x < una.width(); ++x) {
            if ((una.pixel(x, y) & 0xffffff) != (altra.pixel(x, y) & 0xffffff)) {
                return false;
            }
        }
    }
    return true;
}

// What the walks' readers rely on. A window is read again only once the server tells a change: its
// count moves when it is painted, when a window is mapped over it, moved or destroyed there, and stays
// while nothing changes. xwd -id reads the window itself, the pixels xcb_get_image reads, where the
// window lies wholly on the screen among windows of the screen's visual and colour map; not where a
// window of a colour map of its own lies over it, nor where the window leaves the screen.
TEST(SchermoSenzaGestore, LettureDaRifare)
{
    supporto::ServerX server;
    const std::string salta = supporto::PreparaServer(server, QString());
    if (!salta.empty()) {
        GTEST_SKIP() << salta;
    }
    ASSERT_FALSE(::testing::Test::HasFailure());
    supporto::SorveglianzaX sorveglianza(server.Display());
    ASSERT_TRUE(sorveglianza.Connessa());
    const supporto::LettoreX lettore(server.Display());
    Disegnatore disegnatore(server.Display());
    const xcb_window_t finestra = disegnatore.Finestra(QRect(100, 100, 400, 300));
    disegnatore.Dipingi(finestra, QRect(20, 20, 200, 100), 0x3366cc);
    sorveglianza.Sorveglia(finestra);
    sorveglianza.Aggiorna();
    quint64 cambi = sorveglianza.Cambi(finestra);
    EXPECT_GT(cambi, 0u);
    const auto cambiata = [&] {
        sorveglianza.Aggiorna();
        const quint64 ora = sorveglianza.Cambi(finestra);
        const bool mossa = ora != cambi;
        cambi = ora;
        return mossa;
    };
    EXPECT_FALSE(cambiata()) << "nulla è cambiato";
    // Where it says so, xwd (which reads the server of DISPLAY) reads the pixels the request reads.
    const auto xwdLeggeLaFinestra = [&] {
        if (!lettore.XwdLeggeLaFinestra(finestra)) {
            return false;
        }
        const QByteArray display = qgetenv("DISPLAY");
        qputenv("DISPLAY", server.Display().toLatin1());
        const QImage conXwd = supporto::LettoreX::ImmagineXwd(finestra);
        display.isNull() ? qunsetenv("DISPLAY") : qputenv("DISPLAY", display);
        return StessiPixel(lettore.Immagine(finestra), conXwd);
    };
    EXPECT_TRUE(xwdLeggeLaFinestra());
    disegnatore.Dipingi(finestra, QRect(240, 150, 100, 100), 0xcc3333);
    EXPECT_TRUE(cambiata()) << "dipinta";
    EXPECT_FALSE(cambiata()) << "nulla è cambiato dopo la pittura";
    // Another window of the screen's colours, beside it and then over it.
    const xcb_window_t accanto = disegnatore.Finestra(QRect(600, 100, 100, 100));
    EXPECT_TRUE(cambiata()) << "una finestra mappata sullo schermo";
    EXPECT_TRUE(xwdLeggeLaFinestra());
    disegnatore.Sposta(accanto, QPoint(150, 150));
    EXPECT_TRUE(cambiata()) << "una finestra spostata sopra";
    EXPECT_TRUE(xwdLeggeLaFinestra());
    disegnatore.Distruggi(accanto);
    EXPECT_TRUE(cambiata()) << "la finestra sopra distrutta";
    // A window of a colour map of its own over it, then away from it.
    const xcb_window_t sopra = disegnatore.Finestra(QRect(450, 350, 100, 100), true);
    EXPECT_TRUE(cambiata()) << "una finestra mappata sopra";
    EXPECT_FALSE(lettore.XwdLeggeLaFinestra(finestra));
    disegnatore.Sposta(sopra, QPoint(1000, 600));
    EXPECT_TRUE(xwdLeggeLaFinestra());
    // The window itself partly off the screen.
    disegnatore.Sposta(finestra, QPoint(-50, 100));
    EXPECT_TRUE(cambiata()) << "spostata";
    EXPECT_FALSE(lettore.XwdLeggeLaFinestra(finestra));
}

// A server that is not ready fails the case with all it wrote, never skips it: one that never writes its
// display's number is waited for as long as it is given, one that ends with an error is told at once,
// and one that finds its display taken by another server is started on the next. Only a server's
// program not installed skips the case. The servers are stand-ins, shell scripts given as its program,
// that need no real Xvfb nor any program the PATH finds: where Xvfb is not installed the case still runs.
TEST(SchermoSenzaGestore, ServerNonPronto)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    constexpr int Attesa = 3000;
    const struct
    {
        const char* nome;
        const char* corpo;
        // What the failure says, or "" for a server that gets ready.
        const char* errore;
        // How long it is waited for: one that gets ready, as long as the walks wait for theirs.
        int attesa;
    } casi[] = {
        {"muto", "echo 'Xvfb finto: in attesa del dispositivo' >&2\nexec /bin/sleep 600\n",
         "non ha aperto lo schermo", Attesa},
        {"guasto", "echo 'Fatal server error: schermo finto guasto' >&2\nexit 1\n", "schermo finto guasto",
         Attesa},
        // Its first display taken by another server; on the next, ready as Xvfb is: the display's number
        // written to the descriptor -displayfd names (1), then running until it is ended.
        {"occupato",
         "if [ ! -e \"$0.preso\" ]; then\n  echo \"$1\" > \"$0.preso\"\n"
         "  echo '_XSERVTransMakeAllCOTSServerListeners: server already running' >&2\n  exit 1\nfi\n"
         "echo \"${1#:}\"\nexec /bin/sleep 600\n",
         "", supporto::AttesaServerX},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QString programma = cartella.filePath(QString::fromLatin1(caso.nome));
        QFile script(programma);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QByteArray("#!/bin/sh\n") + caso.corpo);
        script.close();
        ASSERT_TRUE(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        ::testing::TestPartResultArray esiti;
        std::string salta;
        QString display;
        QElapsedTimer tempo;
        tempo.start();
        {
            const ::testing::ScopedFakeTestPartResultReporter intercetta(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &esiti);
            supporto::ServerX server(QStringLiteral("640x480x24"), programma, caso.attesa);
            display = server.Display();
            // Not ready: the case fails, never skips. A server that is ready is not asked for the tools
            // of the walks (xwd), which a machine without Xvfb may lack as well.
            if (display.isEmpty()) {
                salta = supporto::PreparaServer(server, QString());
            }
        }
        EXPECT_EQ(salta, "");
        if (std::string(caso.errore).empty()) {
            QFile preso(programma + QStringLiteral(".preso"));
            ASSERT_TRUE(preso.open(QIODevice::ReadOnly));
            const QString occupato = QString::fromLatin1(preso.readAll().trimmed());
            EXPECT_NE(display, QString());
            EXPECT_NE(display, occupato);
            EXPECT_EQ(esiti.size(), 0);
            continue;
        }
        EXPECT_EQ(display, QString());
        // One failure, the server's: it ended with the case, nothing of it left.
        ASSERT_EQ(esiti.size(), 1);
        const std::string messaggio = esiti.GetTestPartResult(0).message();
        EXPECT_THAT(messaggio, ::testing::HasSubstr(caso.errore));
        if (std::string(caso.nome) == "muto") {
            EXPECT_THAT(messaggio, ::testing::HasSubstr("in attesa del dispositivo"));
            EXPECT_GE(tempo.elapsed(), Attesa);
        } else {
            EXPECT_LT(tempo.elapsed(), Attesa);
        }
    }
    // Not installed: the one reason to skip.
    supporto::ServerX assente(QStringLiteral("640x480x24"), cartella.filePath(QStringLiteral("assente")));
    EXPECT_THAT(supporto::PreparaServer(assente, QString()), ::testing::HasSubstr("non è installato"));
}

// Servers started side by side, each by a process of its own as CTest runs the entries, each on a
// display no other server holds: none of them meets a display in use ("server already running").
TEST(SchermoSenzaGestore, ServerAffiancati)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        GTEST_SKIP() << "Xvfb non è installato: installarlo con scripts/install-deps.sh";
    }
    QTemporaryDir avviati;
    ASSERT_TRUE(avviati.isValid());
    std::vector<std::unique_ptr<QProcess>> figli;
    for (int i = 0; i < ServerAffiancati; ++i) {
        auto figlio = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(VariabileAffiancato), avviati.path());
        figlio->setProcessEnvironment(ambiente);
        figlio->setProcessChannelMode(QProcess::MergedChannels);
        figlio->start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=SchermoAffiancato.UnServer")});
        figli.push_back(std::move(figlio));
    }
    QSet<QString> schermi;
    for (const auto& figlio : figli) {
        ASSERT_TRUE(figlio->waitForFinished(supporto::AttesaServerX + 60000));
        const QString uscita = QString::fromLocal8Bit(figlio->readAll());
        EXPECT_EQ(figlio->exitCode(), 0) << uscita.toStdString();
        EXPECT_TRUE(uscita.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uscita.toStdString();
        EXPECT_FALSE(uscita.contains(QStringLiteral("already running"))) << uscita.toStdString();
        const QRegularExpressionMatch schermo =
            QRegularExpression(QStringLiteral("^schermo (:[0-9]+)$"), QRegularExpression::MultilineOption)
                .match(uscita);
        ASSERT_TRUE(schermo.hasMatch()) << uscita.toStdString();
        EXPECT_FALSE(schermi.contains(schermo.captured(1))) << schermo.captured(1).toStdString();
        schermi.insert(schermo.captured(1));
    }
}

// Run only as a child of the check above: starts a server, says its display and all the server wrote,
// and keeps it until every server of the check runs (the parent reports one that never does).
TEST(SchermoAffiancato, UnServer)
{
    const QDir avviati(qEnvironmentVariable(VariabileAffiancato));
    if (qEnvironmentVariableIsEmpty(VariabileAffiancato)) {
        return;
    }
    supporto::ServerX server;
    ASSERT_EQ(supporto::PreparaServer(server, QString()), "");
    ASSERT_FALSE(::testing::Test::HasFailure());
    std::printf("schermo %s\n%s\n", server.Display().toLatin1().constData(),
                server.UscitaServer().constData());
    std::fflush(stdout);
    QFile avviato(avviati.filePath(QString::number(QCoreApplication::applicationPid())));
    ASSERT_TRUE(avviato.open(QIODevice::WriteOnly));
    avviato.close();
    const QDeadlineTimer scadenza(supporto::AttesaServerX);
    while (avviati.entryList(QDir::Files).size() < ServerAffiancati && !scadenza.hasExpired()) {
        QThread::msleep(10);
    }
}

#define ORVALDA_CONTROLLO_GESTORE(Suite, gestore)                                                            \
    TEST(Suite, GestoreSenzaAvvisiNeResidui)                                                                 \
    {                                                                                                        \
        ControllaGestore(gestore);                                                                           \
    }

ORVALDA_CONTROLLO_GESTORE(SchermoConGestore, QStringLiteral("openbox"))
ORVALDA_CONTROLLO_GESTORE(SchermoConMetacity, QStringLiteral("metacity"))
ORVALDA_CONTROLLO_GESTORE(SchermoConXfwm4, QStringLiteral("xfwm4"))
ORVALDA_CONTROLLO_GESTORE(SchermoConKwin, QStringLiteral("kwin_x11"))
