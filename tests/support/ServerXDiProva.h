#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegion>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

// The windows as a real X server holds them: a virtual server (Xvfb) started by the test, a plain
// window manager on it when asked, and the reading of a window's pixels through a connection of the
// test's own. Header-only: the executables that use it link the X protocol's library.
namespace supporto {

// The atom of that name on the connection's server (XCB_ATOM_NONE when it cannot be had).
inline xcb_atom_t AtomoX(xcb_connection_t* connessione, const QByteArray& nome)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> risposta(
        xcb_intern_atom_reply(
            connessione,
            xcb_intern_atom(connessione, 0, static_cast<uint16_t>(nome.size()), nome.constData()), nullptr),
        &free);
    return risposta ? risposta->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The value of the window's property of that type, its first 256 bytes ("" when it has none).
inline QByteArray ProprietaX(xcb_connection_t* connessione, xcb_window_t finestra, xcb_atom_t nome,
                             xcb_atom_t tipo)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> risposta(
        xcb_get_property_reply(connessione, xcb_get_property(connessione, 0, finestra, nome, tipo, 0, 64),
                               nullptr),
        &free);
    if (!risposta) {
        return {};
    }
    return QByteArray(static_cast<const char*>(xcb_get_property_value(risposta.get())),
                      xcb_get_property_value_length(risposta.get()));
}

// A property holding one window: that window, 0 when it holds none.
inline xcb_window_t FinestraX(const QByteArray& valore)
{
    xcb_window_t finestra = 0;
    if (valore.size() == sizeof finestra) {
        memcpy(&finestra, valore.constData(), sizeof finestra);
    }
    return finestra;
}

// A process still running on the machine, told by the mark its environment carries.
struct ProcessoMarcato
{
    pid_t pid = 0;
    QByteArray comando;
};

// "pid (command) state" of the process as the system has it now: the state follows the command's last
// parenthesis. Empty when the process no longer exists.
inline QByteArray InizioStato(pid_t pid)
{
    QFile stato(QStringLiteral("/proc/%1/stat").arg(pid));
    const QByteArray campi = stato.open(QIODevice::ReadOnly) ? stato.readAll() : QByteArray();
    const qsizetype chiusa = campi.lastIndexOf(')');
    return chiusa < 0 ? QByteArray() : campi.left(chiusa + 3);
}

// The process runs: it exists and is no zombie.
inline bool ProcessoVivo(pid_t pid)
{
    const QByteArray inizio = InizioStato(pid);
    return !inizio.isEmpty() && !inizio.endsWith('Z');
}

// The same, told for a failure's message.
inline std::string StatoProcesso(pid_t pid)
{
    const QByteArray inizio = InizioStato(pid);
    return inizio.isEmpty() ? std::to_string(pid) + " non esiste più" : inizio.toStdString();
}

// The processes whose environment holds that variable with that value, zombies left out: a mark
// every process of a case inherits (the server, the window manager and all it starts, the program),
// whatever it does with its parent or its process group.
inline std::vector<ProcessoMarcato> ProcessiMarcati(const QByteArray& voce)
{
    std::vector<ProcessoMarcato> processi;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& nome : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numero = false;
        const pid_t pid = static_cast<pid_t>(nome.toLongLong(&numero));
        if (!numero || pid == getpid()) {
            continue;
        }
        QFile ambiente(proc.filePath(nome + QStringLiteral("/environ")));
        if (!ambiente.open(QIODevice::ReadOnly) || !ambiente.readAll().split('\0').contains(voce)) {
            continue;
        }
        if (!ProcessoVivo(pid)) {
            continue;
        }
        QFile riga(proc.filePath(nome + QStringLiteral("/cmdline")));
        const QByteArray comando =
            riga.open(QIODevice::ReadOnly) ? riga.readAll().replace('\0', ' ').trimmed() : QByteArray();
        processi.push_back({pid, comando});
    }
    return processi;
}

// A mark's value no other case shares: the test's process, the time, and the object it marks for.
inline QString MarcaUnica(const void* proprietario)
{
    return QStringLiteral("%1-%2-%3")
        .arg(getpid())
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(reinterpret_cast<quintptr>(proprietario));
}

// A mark as it stands in a process's environment: the variable set to the value.
inline QByteArray VoceMarca(const char* variabile, const QString& valore)
{
    return QByteArray(variabile) + '=' + valore.toLatin1();
}

// Waits until no process carries the mark (ProcessiMarcati), or the time is up: those still running.
inline std::vector<ProcessoMarcato> AttendiFineMarcati(const QByteArray& voce, const QDeadlineTimer& scadenza)
{
    std::vector<ProcessoMarcato> rimasti = ProcessiMarcati(voce);
    while (!rimasti.empty() && !scadenza.hasExpired()) {
        QThread::msleep(20);
        rimasti = ProcessiMarcati(voce);
    }
    return rimasti;
}

// The ids an X client's resources are made of: the base the X server gave its connection, under the
// mask of the ids' own part (0, 0 for none).
struct RisorseX
{
    uint32_t base = 0;
    uint32_t maschera = 0;

    bool Contiene(uint32_t id) const { return maschera != 0 && (id & ~maschera) == base; }
};

// The X server's "no such resource" errors: it found nothing of the id a request named. The core
// protocol's (BadWindow 3, BadPixmap 4, BadCursor 6, BadFont 7, BadDrawable 9, BadColormap 12,
// BadGContext 13), and the SYNC extension's, which the server numbers from its first error (BadCounter,
// BadAlarm, BadFence; 0 when it has none).
inline QSet<int> ErroriSenzaRisorsa(int primoErroreSync = 0)
{
    QSet<int> errori = {3, 4, 6, 7, 9, 12, 13};
    if (primoErroreSync > 0) {
        errori += {primoErroreSync, primoErroreSync + 1, primoErroreSync + 2};
    }
    return errori;
}

// The lines of a window manager's output that speak of a window of the program's, and are not a
// manager's answer about a window the program already took off the screen. A line speaks of one when
// it names a window in hexadecimal (metacity "0x1c00007 (Orvalda)", KWin "Failed to focus 0xa0010b"),
// or as the resource of an X error (KWin's Qt prints "XCB error: 8 (BadMatch), ..., resource id:
// 10486095", in decimal) that is not one of the manager's own (gestore: its own connection's ids, as
// an alarm of KWin's, "XCB error: 8 (BadMatch) ... resource id: 2097171, major code: 134 (SYNC)"), or
// an owner it does not know (WM_TRANSIENT_FOR), or a request it takes for a fault (metacity's "Buggy
// client"). On the test's own server the windows not the manager's are the program's. What a manager
// says of itself (its settings, the session bus it runs in, a menu file the desktop did not install)
// speaks of none.
// Harmless, by rule, whatever the notation: the X server's "no such" errors (assenti) to a request of
// the manager's. The server sends an error only to the client whose request failed, and those only when
// nothing has the id when it runs the request: the manager acted on a window (or on what the program
// kept with it, as the counter of its redraws) that the program had already destroyed, and nothing of it
// reaches the screen. KWin: framing a window already gone (ReparentWindow, BadWindow), reading its size
// (GetGeometry, BadDrawable), destroying the counter Qt keeps with a window (SYNC DestroyCounter,
// BadCounter, "134 (Unknown)"), focusing one just closed ("Failed to focus ... (error 3)"). So is KWin's
// "Failed to focus ... (error 8)", "not viewable", about a window the program already hid (the start's
// wait window a busy KWin came to after the compaction was over). Any other error about a resource of
// the program's (BadMatch, BadValue, BadAccess: it exists and the manager's request on it failed) is a
// warning.
inline std::string AvvisiSulleFinestre(const QByteArray& uscita, const RisorseX& gestore = {},
                                       const QSet<int>& assenti = ErroriSenzaRisorsa())
{
    static const QRegularExpression finestra(
        QStringLiteral(R"(\b0x[0-9a-fA-F]{4,}\b|WM_TRANSIENT_FOR|Buggy client)"));
    static const QRegularExpression risorsa(
        QStringLiteral(R"(\bXCB error: ([0-9]+)\b.*\bresource id: ([0-9]+))"));
    static const QRegularExpression andata(
        QStringLiteral(R"(Failed to focus 0x[0-9a-fA-F]+ \(error [38]\))"));
    std::string avvisi;
    for (const QByteArray& riga : uscita.split('\n')) {
        const QString testo = QString::fromLocal8Bit(riga);
        const QRegularExpressionMatch errore = risorsa.match(testo);
        if (errore.hasMatch()) {
            if (!assenti.contains(errore.captured(1).toInt()) &&
                !gestore.Contiene(static_cast<uint32_t>(errore.captured(2).toULongLong()))) {
                avvisi += riga.toStdString() + '\n';
            }
        } else if (finestra.match(testo).hasMatch() && !andata.match(testo).hasMatch()) {
            avvisi += riga.toStdString() + '\n';
        }
    }
    return avvisi;
}

// How long a case waits for its X server to be ready: a server that does not answer by then fails the
// case with all it wrote. A busy machine (two cores, a build and the five entries beside) took more than
// 15 s; an entry's cases share its CTest time (900 s), and the largest's eleven waits for a server, each
// in full, still end inside it, every case failed with its server's output.
inline constexpr int AttesaServerX = 60000;

// The display numbers the tests' servers are given: away from a desktop's and from those Xvfb picks
// itself with -displayfd (it tries them from 0 up).
inline constexpr int PrimoSchermoDiProva = 100;
inline constexpr int UltimoSchermoDiProva = 899;

// A virtual X server on a display of its own, ended with the object, with a window manager (openbox,
// metacity, xfwm4, KDE's KWin, or none) when one is started. Every process started on it carries the
// server's mark (Ambiente()); once the server and its manager are ended, none may be left running.
//
// Its display is reserved before the server starts: the lock of a file of the display's own
// (/tmp/.orvalda-X<n>.lock, flock), held for the server's life, which every test process of the project
// takes first; and a display another server listens on, or holds the lock of, is passed over. Two of
// the tests' servers so never start on one display: with -displayfd each Xvfb tried the displays from
// 0 up, past every one in use, at times into a display another was taking that moment. A server of
// another program that takes the display between the check and the start makes Xvfb end at once ("server
// already running"): the next display is tried. Xvfb's own -displayfd still writes the number once
// the server is ready.
class ServerX
{
public:
    // The screen's size and depth; the server's program (Xvfb; the checks of this class give a
    // stand-in); how long to wait for it, in milliseconds.
    explicit ServerX(const QString& schermo = QStringLiteral("1280x800x24"),
                     const QString& programma = QStringLiteral("Xvfb"), int attesa = AttesaServerX)
        : m_marca(MarcaUnica(this))
    {
        if (QStandardPaths::findExecutable(programma).isEmpty()) {
            m_installato = false;
            m_errore =
                programma + QStringLiteral(" non è installato: installarlo con scripts/install-deps.sh");
            return;
        }
        if (!m_uscita.isValid()) {
            m_errore = QStringLiteral("nessuna cartella temporanea per l'uscita del server X");
            return;
        }
        QProcessEnvironment ambiente = Ambiente();
        ambiente.remove(QStringLiteral("DISPLAY"));
        m_server.setProcessEnvironment(ambiente);
        m_server.setStandardErrorFile(m_uscita.filePath(QStringLiteral("server.txt")));
        const QDeadlineTimer scadenza(attesa);
        QString occupati;
        for (int numero = PrimoSchermoDiProva; numero <= UltimoSchermoDiProva; ++numero) {
            if (scadenza.hasExpired()) {
                m_errore = QStringLiteral("%1 non ha aperto uno schermo in %2 s%3: ")
                               .arg(programma)
                               .arg(attesa / 1000.0)
                               .arg(occupati) +
                           QString::fromLocal8Bit(UscitaServer());
                return;
            }
            if (!Prenota(numero)) {
                continue;
            }
            switch (Avvia(programma, numero, schermo, scadenza, attesa)) {
            case Avvio::Pronto:
                m_display = QStringLiteral(":%1").arg(numero);
                return;
            case Avvio::Occupato:
                // Another program's server took the display meanwhile.
                occupati += QStringLiteral(" (schermo :%1 già in uso)").arg(numero);
                Rilascia();
                continue;
            case Avvio::Fallito:
                m_errore = m_errore.isEmpty()
                               ? programma + QStringLiteral(" non ha aperto lo schermo :%1: ").arg(numero) +
                                     QString::fromLocal8Bit(UscitaServer())
                               : m_errore;
                return;
            }
        }
        m_errore = QStringLiteral("nessuno schermo libero da :%1 a :%2")
                       .arg(PrimoSchermoDiProva)
                       .arg(UltimoSchermoDiProva);
    }

    // Ends the window manager with all it started, then the server; a process of the case still
    // running after that fails the case, and is killed.
    ~ServerX()
    {
        FermaGestore();
        FermaServer();
        Rilascia();
        // A process that ends with its server or its parent may take a moment more.
        const std::vector<ProcessoMarcato> rimasti = AttendiFineMarcati(Marca(), QDeadlineTimer(5000));
        if (rimasti.empty()) {
            return;
        }
        QString elenco;
        for (const ProcessoMarcato& processo : rimasti) {
            ::kill(processo.pid, SIGKILL);
            elenco +=
                QStringLiteral("\n%1 %2").arg(processo.pid).arg(QString::fromLocal8Bit(processo.comando));
        }
        ADD_FAILURE() << "processi rimasti dopo il server X " << m_display.toStdString() << ":"
                      << elenco.toStdString();
    }

    ServerX(const ServerX&) = delete;
    ServerX& operator=(const ServerX&) = delete;

    // ":N", or "" when no server runs (Errore() says why).
    QString Display() const { return m_display; }
    QString Errore() const { return m_errore; }
    // The server's program is installed: false only where it is missing.
    bool Installato() const { return m_installato; }
    // All the server wrote of itself since it started (on the display it runs on).
    QByteArray UscitaServer() const
    {
        QFile file(m_uscita.filePath(QStringLiteral("server.txt")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The environment of a process started on the server: its display, and the server's mark.
    QProcessEnvironment Ambiente() const
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("DISPLAY"), m_display);
        ambiente.insert(QString::fromLatin1(VariabileMarca), m_marca);
        return ambiente;
    }
    // The processes started on the server still running.
    std::vector<ProcessoMarcato> Processi() const { return ProcessiMarcati(Marca()); }
    // All the window manager wrote since it started (its warnings), read from the file it writes to.
    QByteArray UscitaGestore() const
    {
        QFile file(m_uscita.filePath(QStringLiteral("gestore.txt")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // What the window manager wrote of the program's windows (AvvisiSulleFinestre): empty when it
    // wrote nothing of them.
    std::string AvvisiGestore() const
    {
        return AvvisiSulleFinestre(UscitaGestore(), m_risorseGestore, ErroriSenzaRisorsa(PrimoErroreSync()));
    }
    // The window manager's program (and what it starts in) is installed.
    static bool GestoreInstallato(const QString& gestore)
    {
        return !QStandardPaths::findExecutable(gestore).isEmpty() &&
               (!ConSessioneDBus(gestore) ||
                !QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty());
    }
    // The window manager started is still running and still names itself on the root window.
    bool GestoreAttivo() const
    {
        // Read from the system, not from QProcess, which learns of an end only in its event loop.
        return m_gruppoGestore != 0 && ProcessoVivo(m_gruppoGestore) && NomeGestore() == m_nomeGestore;
    }
    // What GestoreAttivo reads, and the case's processes still running: what a failure tells.
    std::string StatoGestore() const
    {
        std::string stato("gruppo del gestore: ");
        stato += m_gruppoGestore != 0 ? StatoProcesso(m_gruppoGestore) : std::string("nessuno");
        stato += "; sullo schermo: \"";
        stato += NomeGestore().toStdString();
        stato += "\"; processi del caso:";
        for (const ProcessoMarcato& processo : Processi()) {
            stato += '\n';
            stato += StatoProcesso(processo.pid);
            stato += ' ';
            stato += processo.comando.toStdString();
        }
        return stato;
    }

    // Starts the window manager (openbox, metacity, xfwm4 or KDE's kwin_x11) on the server and waits
    // until it manages the screen: the root window names its check window, which bears the manager's
    // own name. False, with Errore() saying why, when it cannot.
    bool AvviaGestoreFinestre(const QString& gestore = QStringLiteral("openbox"))
    {
        const bool sessione = ConSessioneDBus(gestore);
        m_nomeGestore = gestore == QStringLiteral("xfwm4") ? QByteArrayLiteral("Xfwm4")
                        : gestore == QStringLiteral("kwin_x11")
                            ? QByteArrayLiteral("KWin")
                            : gestore.left(1).toUpper().toUtf8() + gestore.mid(1).toUtf8();
        for (const QString& comando :
             sessione ? QStringList{gestore, QStringLiteral("dbus-run-session")} : QStringList{gestore}) {
            if (QStandardPaths::findExecutable(comando).isEmpty()) {
                m_errore =
                    comando + QStringLiteral(" non è installato: installarlo con scripts/install-deps.sh");
                return false;
            }
        }
        if (!m_uscita.isValid()) {
            m_errore = QStringLiteral("nessuna cartella temporanea per l'uscita del gestore delle finestre");
            return false;
        }
        QProcessEnvironment ambiente = Ambiente();
        // Its settings in memory: none of the user's is read or written, and no session bus is
        // needed for them (metacity with dconf, where no bus runs, tried to start one and said it
        // could not). Its files in the case's own folder. No accessibility bus: GTK's would start a
        // bus of its own that outlives the manager.
        // The tests' own platform (offscreen) is not the manager's: KWin is a Qt program.
        ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
        ambiente.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        // No OpenGL for Qt's windows of the manager's own (KWin is a Qt program, its compositor off): on
        // the virtual server Qt's first context goes through Mesa's software renderer, which compiles its
        // shaders anew for each case's empty cache; on two busy cores that held KWin's start for over 60 s,
        // 1 start in 4.
        ambiente.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
        ambiente.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        for (const char* cartella : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
            const QString percorso = m_uscita.filePath(QString::fromLatin1(cartella));
            QDir().mkpath(percorso);
            ambiente.insert(QString::fromLatin1(cartella), percorso);
        }
        // A manager that ends before it manages the screen is started once more: a busy KWin at times
        // crashes as it starts (signal 11), before the program runs. Once more, it fails the case.
        QString uscite;
        for (int volta = 1; volta <= 2; ++volta) {
            if (AvviaUnaVolta(gestore, ambiente)) {
                // metacity turns the keys' repeat on as it starts (the desktop's setting).
                TastiNonRipetuti();
                return true;
            }
            uscite += (volta == 1 ? QString() : QStringLiteral("\nal secondo avvio: ")) +
                      (m_errore.isEmpty() ? QString::fromLocal8Bit(UscitaGestore()) : m_errore);
            if (m_gestore.state() == QProcess::Running) {
                // Running, and not managing the screen after all that time: no second go.
                break;
            }
            FermaGestore();
        }
        m_errore = gestore + QStringLiteral(" non gestisce lo schermo: ") + uscite;
        return false;
    }

private:
    // Starts the manager and waits until it manages the screen; false when it ends first, or after 60 s
    // (on two cores with a build beside, metacity once took more than 20), or when it does not start
    // (m_errore says so).
    bool AvviaUnaVolta(const QString& gestore, QProcessEnvironment ambiente)
    {
        m_errore.clear();
        m_gestore.setProcessEnvironment(ambiente);
        m_gestore.setProcessChannelMode(QProcess::MergedChannels);
        // A process group of its own, ended whole with the server. In the test's session: a session of its
        // own is a scheduling group of its own where the kernel groups each session (autogroup), and on
        // two busy cores a manager alone in its group waited runnable for seconds without the processor.
        m_gestore.setChildProcessModifier([] { ::setpgid(0, 0); });
        // Into a file, so that nothing it writes is lost while no one reads it.
        m_gestore.setStandardOutputFile(m_uscita.filePath(QStringLiteral("gestore.txt")));
        if (gestore == QStringLiteral("xfwm4")) {
            m_gestore.start(QStringLiteral("dbus-run-session"),
                            {QStringLiteral("--"), gestore, QStringLiteral("--compositor=off"),
                             QStringLiteral("--sm-client-disable")});
        } else if (gestore == QStringLiteral("kwin_x11")) {
            // Without its compositor, as metacity and xfwm4: on the virtual server it would draw every
            // frame through a software OpenGL, at a cost the walks cannot afford on two cores. Focus,
            // stacking and owners are the same.
            ambiente.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("N"));
            m_gestore.setProcessEnvironment(ambiente);
            // Without a decoration. Its own (Breeze) is not installed, and KWin falls back on one
            // written in QML, which it loads and lays out again for every window it frames: on two busy
            // cores the frame stayed at 1x1 round a new window for seconds, once for more than 20 (the
            // start's wait window black through the whole compaction), and then drew no border at all.
            QFile configurazione(QDir(ambiente.value(QStringLiteral("XDG_CONFIG_HOME")))
                                     .filePath(QStringLiteral("kwinrc")));
            if (!configurazione.open(QIODevice::WriteOnly) ||
                configurazione.write("[org.kde.kdecoration2]\nNoPlugin=true\n") < 0 ||
                !configurazione.flush()) {
                m_errore = QStringLiteral("configurazione di KWin non scritta: ") + configurazione.errorString();
                return false;
            }
            configurazione.close();
            m_gestore.start(QStringLiteral("dbus-run-session"),
                            {QStringLiteral("--"), gestore, QStringLiteral("--replace")});
        } else if (gestore == QStringLiteral("metacity")) {
            // Without its compositor: on this virtual server it at times left the inside of a window
            // (the backdrop) unpainted on the screen, whatever the program painted and even after the
            // whole screen was exposed again. Stacking, focus and owners are the same without it.
            m_gestore.start(gestore, {QStringLiteral("--sm-disable"), QStringLiteral("--compositor=none")});
        } else {
            m_gestore.start(gestore, {QStringLiteral("--sm-disable")});
        }
        if (!m_gestore.waitForStarted(10000)) {
            m_errore = QStringLiteral("non si avvia: ") + m_gestore.errorString();
            return false;
        }
        m_gruppoGestore = static_cast<pid_t>(m_gestore.processId());
        const QDeadlineTimer scadenza(60000);
        while (!scadenza.hasExpired() && m_gestore.state() == QProcess::Running) {
            if (NomeGestore(&m_risorseGestore) == m_nomeGestore) {
                return true;
            }
            // Ends early if the manager stops.
            m_gestore.waitForFinished(50);
        }
        return false;
    }

    // Ends the manager's process group at once: what the manager started (the D-Bus session xfwm4 and
    // KWin run in, the services that session started) ends with it, even once the manager itself is
    // gone; dbus-run-session alone would end and leave them running. Killed, not asked to end: KWin
    // asked so on a busy machine at times crashed on its way out (signal 11), and its crash handler
    // started it anew, to outlive the case.
    void FermaGestore()
    {
        if (m_gruppoGestore != 0) {
            ::kill(-m_gruppoGestore, SIGKILL);
            m_gestore.waitForFinished();
            m_gruppoGestore = 0;
        }
    }

    // Keys held down do not repeat on the server (see the constructor).
    void TastiNonRipetuti() const
    {
        std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connessione(
            xcb_connect(m_display.toLatin1().constData(), nullptr), &xcb_disconnect);
        if (xcb_connection_has_error(connessione.get()) == 0) {
            const uint32_t spento = XCB_AUTO_REPEAT_MODE_OFF;
            free(xcb_request_check(
                connessione.get(),
                xcb_change_keyboard_control_checked(connessione.get(), XCB_KB_AUTO_REPEAT_MODE, &spento)));
        }
    }

    // xfwm4 and KWin start only inside a D-Bus session of their own.
    static bool ConSessioneDBus(const QString& gestore)
    {
        return gestore == QStringLiteral("xfwm4") || gestore == QStringLiteral("kwin_x11");
    }

    // The number the server gives the first error of its SYNC extension (0 when it has none, or cannot
    // be asked).
    int PrimoErroreSync() const
    {
        std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connessione(
            xcb_connect(m_display.toLatin1().constData(), nullptr), &xcb_disconnect);
        if (xcb_connection_has_error(connessione.get()) != 0) {
            return 0;
        }
        std::unique_ptr<xcb_query_extension_reply_t, decltype(&free)> estensione(
            xcb_query_extension_reply(connessione.get(), xcb_query_extension(connessione.get(), 4, "SYNC"),
                                      nullptr),
            &free);
        return estensione && estensione->present ? estensione->first_error : 0;
    }

    // The name on the window the root's _NET_SUPPORTING_WM_CHECK names ("" when none); with risorse,
    // the ids of the connection that made that window, the manager's own.
    QByteArray NomeGestore(RisorseX* risorse = nullptr) const
    {
        std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connessione(
            xcb_connect(m_display.toLatin1().constData(), nullptr), &xcb_disconnect);
        if (xcb_connection_has_error(connessione.get()) != 0) {
            return {};
        }
        xcb_connection_t* c = connessione.get();
        const xcb_window_t radice = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const xcb_window_t controllo =
            FinestraX(ProprietaX(c, radice, AtomoX(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW));
        if (risorse != nullptr) {
            const uint32_t maschera = xcb_get_setup(c)->resource_id_mask;
            *risorse = controllo == 0 ? RisorseX() : RisorseX{controllo & ~maschera, maschera};
        }
        return controllo == 0 ? QByteArray()
                              : ProprietaX(c, controllo, AtomoX(c, "_NET_WM_NAME"), AtomoX(c, "UTF8_STRING"));
    }

    enum class Avvio
    {
        Pronto,
        Occupato,
        Fallito
    };

    // Starts the server on the display reserved and waits, until the deadline, for it to write the
    // display's number: Occupato when it ends at once because another server holds the display.
    Avvio Avvia(const QString& programma, int numero, const QString& schermo, const QDeadlineTimer& scadenza,
                int attesa)
    {
        // It never resets: by default it does once its last client leaves, and a reader of the
        // check's that came and went while a window manager started was the last one; the manager,
        // connecting during the reset, was refused. Its keys do not repeat: a busy server read the
        // release of a walk's Escape almost a second after its press, repeated the key meanwhile,
        // and one Escape closed two pages.
        m_server.start(programma,
                       {QStringLiteral(":%1").arg(numero), QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"), schermo, QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-r")});
        if (!m_server.waitForStarted(10000)) {
            m_errore = programma + QStringLiteral(" non si avvia (") + m_server.errorString() +
                       QStringLiteral("): installarlo con scripts/install-deps.sh");
            FermaServer();
            return Avvio::Fallito;
        }
        QByteArray uscita;
        while (!uscita.contains('\n') && m_server.state() == QProcess::Running && !scadenza.hasExpired()) {
            m_server.waitForReadyRead(static_cast<int>(std::min<qint64>(scadenza.remainingTime(), 100)));
            uscita += m_server.readAllStandardOutput();
        }
        bool letto = false;
        if (uscita.contains('\n') && uscita.trimmed().toInt(&letto) == numero && letto) {
            return Avvio::Pronto;
        }
        const bool finito = m_server.state() == QProcess::NotRunning;
        FermaServer();
        const QByteArray errori = UscitaServer();
        if (finito && (errori.contains("server already running") || errori.contains("already active"))) {
            return Avvio::Occupato;
        }
        if (!uscita.isEmpty()) {
            m_errore = programma +
                       QStringLiteral(" ha scritto \"%1\" invece dello schermo :%2: ")
                           .arg(QString::fromLocal8Bit(uscita.trimmed()))
                           .arg(numero) +
                       QString::fromLocal8Bit(errori);
        } else if (!finito) {
            m_errore = QStringLiteral("%1 non ha aperto lo schermo :%2 in %3 s: ")
                           .arg(programma)
                           .arg(numero)
                           .arg(attesa / 1000.0) +
                       QString::fromLocal8Bit(errori);
        }
        return Avvio::Fallito;
    }

    // The display is this server's to start on: its lock taken, and no server answers on it or holds
    // its lock. False, with nothing held, when it is not.
    bool Prenota(int numero)
    {
        const QByteArray file = QStringLiteral("/tmp/.orvalda-X%1.lock").arg(numero).toLocal8Bit();
        m_prenotazione = ::open(file.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (m_prenotazione < 0) {
            return false;
        }
        if (::flock(m_prenotazione, LOCK_EX | LOCK_NB) != 0 || SchermoInUso(numero)) {
            Rilascia();
            return false;
        }
        return true;
    }

    void Rilascia()
    {
        if (m_prenotazione >= 0) {
            ::close(m_prenotazione);
            m_prenotazione = -1;
        }
    }

    // A server runs on the display: one listens on it, or one that is still running holds its lock file
    // (a server may take the lock before it listens).
    static bool SchermoInUso(int numero)
    {
        QFile blocco(QStringLiteral("/tmp/.X%1-lock").arg(numero));
        if (blocco.open(QIODevice::ReadOnly)) {
            const pid_t pid = static_cast<pid_t>(blocco.readAll().trimmed().toLongLong());
            if (pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM)) {
                return true;
            }
        }
        const QByteArray presa = QStringLiteral("/tmp/.X11-unix/X%1").arg(numero).toLatin1();
        return Ascolta(presa, false) || Ascolta(presa, true);
    }

    // A process listens on the local socket of that name (in the abstract namespace, where an X server
    // listens too, or a file): a connection is taken in, or waits in its queue. The kernel answers, not the
    // server, which may be too busy to.
    static bool Ascolta(const QByteArray& nome, bool astratto)
    {
        const int presa = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (presa < 0) {
            return false;
        }
        sockaddr_un indirizzo = {};
        indirizzo.sun_family = AF_UNIX;
        const qsizetype inizio = astratto ? 1 : 0;
        const qsizetype lunghezza =
            std::min<qsizetype>(nome.size(), qsizetype(sizeof indirizzo.sun_path) - 1 - inizio);
        memcpy(indirizzo.sun_path + inizio, nome.constData(), static_cast<size_t>(lunghezza));
        const bool ascolta =
            ::connect(presa, reinterpret_cast<const sockaddr*>(&indirizzo),
                      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + inizio + lunghezza)) == 0 ||
            errno == EAGAIN || errno == EINPROGRESS;
        ::close(presa);
        return ascolta;
    }

    void FermaServer()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000)) {
                m_server.kill();
                m_server.waitForFinished();
            }
        }
    }

    // Its processes' mark: the variable ORVALDA_SERVER_X set to a value of this server's only.
    static constexpr const char* VariabileMarca = "ORVALDA_SERVER_X";
    QByteArray Marca() const { return VoceMarca(VariabileMarca, m_marca); }

    QString m_marca;
    QProcess m_server;
    // The reservation of the server's display (its lock file's descriptor), -1 for none.
    int m_prenotazione = -1;
    bool m_installato = true;
    QProcess m_gestore;
    pid_t m_gruppoGestore = 0;
    QTemporaryDir m_uscita;
    QByteArray m_nomeGestore;
    // The ids of the window manager's own connection (of the window it names itself on).
    RisorseX m_risorseGestore;
    QString m_display;
    QString m_errore;
};

// Starts the test executable's own cases of the filter as a child process on the server's display
// (Qt on X, the browser's engine without its sandbox, as the program starts it as root), the given
// variable set to tell the child what to do, and the others given besides (a scale factor). "" once it
// runs; else why it does not.
inline std::string AvviaFiglioSulServer(QProcess& figlio, const ServerX& server, const QString& filtro,
                                        const QString& variabile, const QString& valore,
                                        const QProcessEnvironment& altre = QProcessEnvironment())
{
    QProcessEnvironment ambiente = server.Ambiente();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ambiente.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox"));
    ambiente.insert(variabile, valore);
    ambiente.insert(altre);
    figlio.setProcessEnvironment(ambiente);
    figlio.setProcessChannelMode(QProcess::MergedChannels);
    figlio.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtro});
    return figlio.waitForStarted() ? std::string()
                                   : "il processo figlio non parte: " + figlio.errorString().toStdString();
}

// "" when the child, ended, passed its one case; else how it ended and what went wrong, with all it
// wrote.
inline std::string EsitoDelFiglio(QProcess& figlio)
{
    const QByteArray uscita = figlio.readAll();
    const bool passato = figlio.state() == QProcess::NotRunning &&
                         figlio.exitStatus() == QProcess::NormalExit && figlio.exitCode() == 0 &&
                         uscita.contains("[  PASSED  ] 1 test");
    if (passato) {
        return {};
    }
    const std::string fine = figlio.state() != QProcess::NotRunning ? "ancora in esecuzione"
                             : figlio.exitStatus() == QProcess::CrashExit
                                 ? "terminato in modo anomalo (" + figlio.errorString().toStdString() + ")"
                                 : "uscito con il codice " + std::to_string(figlio.exitCode());
    return "figlio " + fine + ":\n" + uscita.toStdString();
}

// Runs the child (AvviaFiglioSulServer) to its end, and the processes it started to theirs, all within the
// time given: "" when it passed its one case; else what went wrong, with all it wrote. The processes of
// the browser's engine end once they find the child gone, on busy cores after more than the few seconds the
// server's end gives a process of the case. They carry a mark of the child's own; one still running when
// the time is up is left to the server's end, which fails the case.
inline std::string EseguiFiglioSulServer(const ServerX& server, const QString& filtro,
                                         const QString& variabile, const QString& valore, int millisecondi)
{
    const QDeadlineTimer scadenza(millisecondi);
    QProcess figlio;
    constexpr const char* VariabileFiglio = "ORVALDA_FIGLIO_X";
    const QString marca = MarcaUnica(&figlio);
    QProcessEnvironment delFiglio;
    delFiglio.insert(QString::fromLatin1(VariabileFiglio), marca);
    const std::string avvio = AvviaFiglioSulServer(figlio, server, filtro, variabile, valore, delFiglio);
    if (!avvio.empty()) {
        return avvio;
    }
    if (!figlio.waitForFinished(static_cast<int>(scadenza.remainingTime()))) {
        figlio.kill();
        figlio.waitForFinished();
        return "il processo figlio non finisce:\n" + figlio.readAll().toStdString();
    }
    AttendiFineMarcati(VoceMarca(VariabileFiglio, marca), scadenza);
    return EsitoDelFiglio(figlio);
}

// A connection of the test's own to the X server of DISPLAY (or of the display given): what it reads
// is what the server holds, whatever the program's own connection still keeps to send.
class LettoreX
{
public:
    explicit LettoreX(const QString& display = {})
        : m_connessione(xcb_connect(display.isEmpty() ? nullptr : display.toLatin1().constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connessione) == 0) {
            m_radice = xcb_setup_roots_iterator(xcb_get_setup(m_connessione)).data->root;
        }
    }
    ~LettoreX() { xcb_disconnect(m_connessione); }
    LettoreX(const LettoreX&) = delete;
    LettoreX& operator=(const LettoreX&) = delete;

    bool Connesso() const { return m_radice != 0; }
    // The server repeats a key held down.
    bool TastiRipetuti() const
    {
        std::unique_ptr<xcb_get_keyboard_control_reply_t, decltype(&free)> tastiera(
            xcb_get_keyboard_control_reply(m_connessione, xcb_get_keyboard_control(m_connessione), nullptr),
            &free);
        return tastiera && tastiera->global_auto_repeat != XCB_AUTO_REPEAT_MODE_OFF;
    }

    // The window's own pixels (xcb_get_image of that window, not of the screen), as RGB32; a null
    // image when the server cannot give them (the window is gone or not mapped).
    QImage Immagine(xcb_window_t finestra) const
    {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometria(
            xcb_get_geometry_reply(m_connessione, xcb_get_geometry(m_connessione, finestra), nullptr), &free);
        if (!geometria || geometria->depth != 24) {
            return {};
        }
        std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> immagine(
            xcb_get_image_reply(m_connessione,
                                xcb_get_image(m_connessione, XCB_IMAGE_FORMAT_Z_PIXMAP, finestra, 0, 0,
                                              geometria->width, geometria->height, ~0u),
                                nullptr),
            &free);
        if (!immagine) {
            return {};
        }
        const int larghezza = geometria->width;
        const int altezza = geometria->height;
        if (xcb_get_image_data_length(immagine.get()) < larghezza * altezza * 4) {
            return {};
        }
        QImage copia(larghezza, altezza, QImage::Format_RGB32);
        const uchar* dati = xcb_get_image_data(immagine.get());
        for (int y = 0; y < altezza; ++y) {
            memcpy(copia.scanLine(y), dati + static_cast<qsizetype>(y) * larghezza * 4, larghezza * 4);
        }
        return copia;
    }

    // The same window as xwd reads it ("xwd -id"): a capture tool that, where the windows on the
    // screen do not lie within one another, reads each part from the lowest window of its group. A
    // null image when xwd is missing or cannot read the window.
    static QImage ImmagineXwd(xcb_window_t finestra)
    {
        QProcess xwd;
        xwd.start(QStringLiteral("xwd"),
                  {QStringLiteral("-id"), QString::number(finestra), QStringLiteral("-silent")});
        if (!xwd.waitForFinished(10000) || xwd.exitStatus() != QProcess::NormalExit || xwd.exitCode() != 0) {
            xwd.kill();
            return {};
        }
        return LeggiXwd(xwd.readAllStandardOutput());
    }

    static bool XwdInstallato() { return !QStandardPaths::findExecutable(QStringLiteral("xwd")).isEmpty(); }

    // Whether xwd -id reads the window itself with the request Immagine makes, the same pixels: the
    // window, of 24 bits and without a border, lies wholly on the screen, and every window the screen
    // shows over that rectangle, the root among them, draws with the root's visual and colour map.
    // Elsewhere xwd clips the window to the screen, or reads each part of the rectangle from a window of
    // that part's visual and colour map (as the screen shows it, other windows' pixels included), and
    // only xwd tells what it reads.
    bool XwdLeggeLaFinestra(xcb_window_t finestra) const
    {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometria(
            xcb_get_geometry_reply(m_connessione, xcb_get_geometry(m_connessione, finestra), nullptr), &free);
        if (!geometria || geometria->depth != 24 || geometria->border_width != 0) {
            return false;
        }
        const xcb_screen_t* schermo = xcb_setup_roots_iterator(xcb_get_setup(m_connessione)).data;
        const QRect rettangolo(Posizione(finestra), QSize(geometria->width, geometria->height));
        return QRect(0, 0, schermo->width_in_pixels, schermo->height_in_pixels).contains(rettangolo) &&
               UnaSolaVista(m_radice, QPoint(), rettangolo, schermo->root_visual, schermo->default_colormap);
    }

    // An X window dump: a header of 32-bit big-endian fields, the window's name, the colours, then
    // the rows of pixels in the byte order the header gives: 32 bits a pixel, or 24 where xwd read
    // the window in groups (a 24-bit screen).
    static QImage LeggiXwd(const QByteArray& dump)
    {
        const auto campo = [&dump](int indice) -> quint32 {
            const auto* byte = reinterpret_cast<const uchar*>(dump.constData()) + indice * 4;
            return (quint32(byte[0]) << 24) | (quint32(byte[1]) << 16) | (quint32(byte[2]) << 8) | byte[3];
        };
        if (dump.size() < 100) {
            return {};
        }
        const quint32 intestazione = campo(0);
        const quint32 larghezza = campo(4);
        const quint32 altezza = campo(5);
        const bool piuSignificativoPrima = campo(7) == 1;
        const quint32 bitPerPixel = campo(11);
        const quint32 byteRiga = campo(12);
        const quint32 maschere[3] = {campo(14), campo(15), campo(16)};
        const quint32 colori = campo(19);
        const qint64 inizio = qint64(intestazione) + qint64(colori) * 12;
        const quint32 bytePixel = bitPerPixel / 8;
        if ((bitPerPixel != 32 && bitPerPixel != 24) || larghezza == 0 || altezza == 0 || larghezza > 10000 ||
            altezza > 10000 || byteRiga < larghezza * bytePixel ||
            inizio + qint64(byteRiga) * altezza > dump.size()) {
            return {};
        }
        const auto componente = [](quint32 pixel, quint32 maschera) -> quint32 {
            if (maschera == 0) {
                return 0;
            }
            int spostamento = 0;
            while (((maschera >> spostamento) & 1u) == 0) {
                ++spostamento;
            }
            return ((pixel & maschera) >> spostamento) & 0xffu;
        };
        QImage immagine(static_cast<int>(larghezza), static_cast<int>(altezza), QImage::Format_RGB32);
        for (quint32 y = 0; y < altezza; ++y) {
            const auto* riga =
                reinterpret_cast<const uchar*>(dump.constData()) + inizio + qint64(y) * byteRiga;
            auto* destinazione = reinterpret_cast<QRgb*>(immagine.scanLine(static_cast<int>(y)));
            for (quint32 x = 0; x < larghezza; ++x) {
                const uchar* b = riga + x * bytePixel;
                quint32 pixel = 0;
                for (quint32 i = 0; i < bytePixel; ++i) {
                    pixel |= quint32(b[i]) << (8 * (piuSignificativoPrima ? bytePixel - 1 - i : i));
                }
                destinazione[x] = qRgb(static_cast<int>(componente(pixel, maschere[0])),
                                       static_cast<int>(componente(pixel, maschere[1])),
                                       static_cast<int>(componente(pixel, maschere[2])));
            }
        }
        return immagine;
    }

    // Where the server shows the window's top-left corner on the screen.
    QPoint Posizione(xcb_window_t finestra) const
    {
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> risposta(
            xcb_translate_coordinates_reply(
                m_connessione, xcb_translate_coordinates(m_connessione, finestra, m_radice, 0, 0), nullptr),
            &free);
        return risposta ? QPoint(risposta->dst_x, risposta->dst_y) : QPoint(-1, -1);
    }

    // The part of the window (in its own coordinates) that other windows on the screen cover: the
    // windows mapped above it, a window manager's frames included. The X server keeps no pixels of
    // a window there.
    QRegion Coperta(xcb_window_t finestra) const
    {
        const QPoint origine = Posizione(finestra);
        const std::vector<xcb_window_t> impilate = Impilate();
        auto sopra = std::find(impilate.begin(), impilate.end(), Cima(finestra));
        QRegion coperta;
        if (sopra == impilate.end()) {
            return coperta;
        }
        for (++sopra; sopra != impilate.end(); ++sopra) {
            std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributi(
                xcb_get_window_attributes_reply(m_connessione,
                                                xcb_get_window_attributes(m_connessione, *sopra), nullptr),
                &free);
            std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometria(
                xcb_get_geometry_reply(m_connessione, xcb_get_geometry(m_connessione, *sopra), nullptr),
                &free);
            if (attributi && geometria && attributi->map_state == XCB_MAP_STATE_VIEWABLE &&
                attributi->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT) {
                const int bordo = 2 * geometria->border_width;
                coperta +=
                    QRect(geometria->x, geometria->y, geometria->width + bordo, geometria->height + bordo)
                        .translated(-origine);
            }
        }
        return coperta;
    }

    // The window lies above the other on the screen: its frame, with a window manager, is mapped above
    // the other's.
    bool Sopra(xcb_window_t finestra, xcb_window_t altra) const
    {
        const std::vector<xcb_window_t> impilate = Impilate();
        const auto cima = std::find(impilate.begin(), impilate.end(), Cima(finestra));
        const auto sotto = std::find(impilate.begin(), impilate.end(), Cima(altra));
        return cima != impilate.end() && sotto < cima;
    }

    // A window manager runs on the server (it names itself on the root window).
    bool ConGestore() const
    {
        return FinestraX(ProprietaX(m_connessione, m_radice,
                                    AtomoX(m_connessione, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW)) != 0;
    }

    // A window on the screen (viewable) whose name starts so, at the top or inside a window manager's
    // frame (KWin puts the window in a wrapper within its frame); 0 when none.
    xcb_window_t FinestraDiNome(const QByteArray& inizio) const
    {
        std::vector<xcb_window_t> livello = Figli(m_radice);
        for (int profondita = 0; profondita < 3 && !livello.empty(); ++profondita) {
            std::vector<xcb_window_t> sotto;
            for (const xcb_window_t finestra : livello) {
                std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributi(
                    xcb_get_window_attributes_reply(
                        m_connessione, xcb_get_window_attributes(m_connessione, finestra), nullptr),
                    &free);
                if (!attributi || attributi->map_state != XCB_MAP_STATE_VIEWABLE) {
                    continue;
                }
                if (ProprietaX(m_connessione, finestra, XCB_ATOM_WM_NAME, XCB_ATOM_STRING)
                        .startsWith(inizio)) {
                    return finestra;
                }
                const std::vector<xcb_window_t> figli = Figli(finestra);
                sotto.insert(sotto.end(), figli.begin(), figli.end());
            }
            livello = std::move(sotto);
        }
        return 0;
    }

    // Asks the window to close, as a window manager's close box does (WM_DELETE_WINDOW).
    void ChiediChiusura(xcb_window_t finestra) const
    {
        Messaggio(finestra, "WM_PROTOCOLS", {AtomoX(m_connessione, "WM_DELETE_WINDOW"), XCB_CURRENT_TIME},
                  false);
    }

    // Sends the window's own client a mark (a client message of type _ORVALDA_SEGNO): the X server
    // delivers it after every event it sent that client before, so that a client that has read the mark
    // has read them all.
    void Segna(xcb_window_t finestra) const { Messaggio(finestra, "_ORVALDA_SEGNO", {}, false); }

    // Presses and releases the key of that symbol (0xff0d Return, 0xff1b Escape, a letter, a digit; a
    // capital letter with Shift) as the user's keyboard does, through the X server's test extension: it
    // reaches the window the server gives the keyboard to, with the server's time. False when the server has
    // no such key or refuses.
    bool Tasto(uint32_t simbolo) const
    {
        const xcb_setup_t* impostazione = xcb_get_setup(m_connessione);
        const xcb_keycode_t primo = impostazione->min_keycode;
        const int quanti = impostazione->max_keycode - primo + 1;
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> mappa(
            xcb_get_keyboard_mapping_reply(m_connessione,
                                           xcb_get_keyboard_mapping(m_connessione, primo, quanti), nullptr),
            &free);
        if (!mappa) {
            return false;
        }
        const xcb_keysym_t* simboli = xcb_get_keyboard_mapping_keysyms(mappa.get());
        const int perTasto = mappa->keysyms_per_keycode;
        // The key that bears the symbol alone, else with Shift (a capital letter).
        const auto trova = [&](xcb_keysym_t cercato, int livello) -> xcb_keycode_t {
            for (int i = 0; i < quanti; ++i) {
                if (perTasto > livello && simboli[i * perTasto + livello] == cercato) {
                    return static_cast<xcb_keycode_t>(primo + i);
                }
            }
            return 0;
        };
        xcb_keycode_t tasto = trova(simbolo, 0);
        xcb_keycode_t maiuscolo = 0;
        if (tasto == 0) {
            constexpr xcb_keysym_t ShiftSinistro = 0xffe1;
            tasto = trova(simbolo, 1);
            maiuscolo = trova(ShiftSinistro, 0);
            if (tasto == 0 || maiuscolo == 0) {
                return false;
            }
        }
        if (maiuscolo != 0) {
            xcb_test_fake_input(m_connessione, XCB_KEY_PRESS, maiuscolo, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        }
        xcb_test_fake_input(m_connessione, XCB_KEY_PRESS, tasto, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connessione, XCB_KEY_RELEASE, tasto, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        if (maiuscolo != 0) {
            xcb_test_fake_input(m_connessione, XCB_KEY_RELEASE, maiuscolo, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                                0);
        }
        return xcb_flush(m_connessione) > 0;
    }

    // Moves the pointer to that point of the screen and clicks its left button there, as the user's
    // mouse does, through the X server's test extension. False when the server refuses.
    bool Clic(const QPoint& punto) const
    {
        xcb_test_fake_input(m_connessione, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_radice,
                            static_cast<int16_t>(punto.x()), static_cast<int16_t>(punto.y()), 0);
        xcb_test_fake_input(m_connessione, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connessione, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        return xcb_flush(m_connessione) > 0;
    }

    // Asks the window manager to bring the window in front with the keyboard, as a taskbar does when the
    // user clicks the window's button on it (_NET_ACTIVE_WINDOW from a pager, with the time of that
    // click). False when the server refuses.
    bool AttivaDallaBarra(xcb_window_t finestra, uint32_t tempo) const
    {
        constexpr uint32_t DaUnaBarra = 2;
        return Messaggio(finestra, "_NET_ACTIVE_WINDOW", {DaUnaBarra, tempo}, true);
    }

    // A question to the window manager that it answers in the order it reads what the X server sends
    // it: the frame it would give a window of the reader's own that is never mapped
    // (_NET_REQUEST_FRAME_EXTENTS), or, from a manager that does not name that question among those it
    // answers (KWin), the version of its manager selection (WM_S0 converted to VERSION, which a manager
    // that holds the selection answers; KWin's answer to TARGETS had the X server refuse one of its
    // writes, a BadValue in its output at each question, and its answer to TIMESTAMP names a property it
    // never writes). Once GestoreAlPasso() says so, the manager has dealt with all the server sent it before
    // the question: a click it acts on reached a busy metacity long after the program had it; after
    // KWin's answer the keyboard was on the window just clicked 60 times in 60 on two busy cores, after
    // a mere round trip to the server 30 in 60. False when the server refuses.
    bool DomandaAlGestore() const
    {
        if (!ConGestore()) {
            m_risposta = XCB_ATOM_NONE;
            return true;
        }
        const QByteArray risposte =
            ProprietaX(m_connessione, m_radice, AtomoX(m_connessione, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
        const xcb_atom_t domandaCornice = AtomoX(m_connessione, "_NET_REQUEST_FRAME_EXTENTS");
        bool cornice = false;
        for (qsizetype i = 0; i + qsizetype(sizeof(xcb_atom_t)) <= risposte.size(); i += sizeof(xcb_atom_t)) {
            xcb_atom_t atomo = 0;
            memcpy(&atomo, risposte.constData() + i, sizeof atomo);
            cornice = cornice || atomo == domandaCornice;
        }
        if (m_sonda == 0) {
            m_sonda = xcb_generate_id(m_connessione);
            xcb_create_window(m_connessione, XCB_COPY_FROM_PARENT, m_sonda, m_radice, 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        }
        m_risposta = cornice ? AtomoX(m_connessione, "_NET_FRAME_EXTENTS")
                             : AtomoX(m_connessione, "_ORVALDA_RISPOSTA_GESTORE");
        xcb_delete_property(m_connessione, m_sonda, m_risposta);
        if (cornice) {
            return Messaggio(m_sonda, "_NET_REQUEST_FRAME_EXTENTS", {}, true);
        }
        xcb_convert_selection(m_connessione, m_sonda, AtomoX(m_connessione, "WM_S0"),
                              AtomoX(m_connessione, "VERSION"), m_risposta, XCB_CURRENT_TIME);
        return xcb_flush(m_connessione) > 0;
    }

    // The window manager answered the last question (DomandaAlGestore); true when none was asked.
    bool GestoreAlPasso() const
    {
        if (m_risposta == XCB_ATOM_NONE) {
            return true;
        }
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> risposta(
            xcb_get_property_reply(
                m_connessione,
                xcb_get_property(m_connessione, 0, m_sonda, m_risposta, XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
                nullptr),
            &free);
        return risposta && risposta->type != XCB_ATOM_NONE;
    }

    // The window manager's frame round the window: its left, top, right and bottom borders
    // (_NET_FRAME_EXTENTS), none without a manager.
    QMargins Cornice(xcb_window_t finestra) const
    {
        const QByteArray valore = ProprietaX(m_connessione, finestra,
                                             AtomoX(m_connessione, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
        if (valore.size() != 4 * sizeof(uint32_t)) {
            return {};
        }
        uint32_t bordi[4];
        memcpy(bordi, valore.constData(), sizeof bordi);
        return QMargins(static_cast<int>(bordi[0]), static_cast<int>(bordi[2]), static_cast<int>(bordi[1]),
                        static_cast<int>(bordi[3]));
    }

    // The rectangle of the window's frame on the screen, as the X server shows it: its ancestor that is a
    // child of the root (a window manager's frame, or the window itself without one), borders included.
    QRect CorniceSulloSchermo(xcb_window_t finestra) const
    {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometria(
            xcb_get_geometry_reply(m_connessione, xcb_get_geometry(m_connessione, Cima(finestra)), nullptr),
            &free);
        if (!geometria) {
            return {};
        }
        const int bordo = 2 * geometria->border_width;
        return QRect(geometria->x, geometria->y, geometria->width + bordo, geometria->height + bordo);
    }

    // The window manager keeps the window minimised (ICCCM's WM_STATE, IconicState).
    bool Ridotta(xcb_window_t finestra) const
    {
        constexpr uint32_t Iconica = 3;
        const xcb_atom_t statoWm = AtomoX(m_connessione, "WM_STATE");
        const QByteArray stato = ProprietaX(m_connessione, finestra, statoWm, statoWm);
        uint32_t valore = 0;
        if (stato.size() < qsizetype(sizeof valore)) {
            return false;
        }
        memcpy(&valore, stato.constData(), sizeof valore);
        return valore == Iconica;
    }

    // Asks the window manager to minimise the window, as its frame's button or a taskbar does
    // (WM_CHANGE_STATE to IconicState, ICCCM 4.1.4). False when the server refuses.
    bool Riduci(xcb_window_t finestra) const
    {
        constexpr uint32_t Iconica = 3;
        return Messaggio(finestra, "WM_CHANGE_STATE", {Iconica}, true);
    }

    // Asks the window manager to move the window's frame so that its top-left corner stands at that point,
    // as the user does from a pager (_NET_MOVERESIZE_WINDOW from a pager, the frame's north-west corner
    // as the reference). False when the server refuses.
    bool Sposta(xcb_window_t finestra, const QPoint& angolo) const
    {
        constexpr uint32_t NordOvest = 1;
        constexpr uint32_t ConXeY = (1U << 8) | (1U << 9);
        constexpr uint32_t DaUnaBarra = 2U << 12;
        return Messaggio(finestra, "_NET_MOVERESIZE_WINDOW",
                         {NordOvest | ConXeY | DaUnaBarra, static_cast<uint32_t>(angolo.x()),
                          static_cast<uint32_t>(angolo.y()), 0, 0},
                         true);
    }

    // The window the window manager is told the window belongs to (WM_TRANSIENT_FOR), 0 for none.
    xcb_window_t Proprietaria(xcb_window_t finestra) const
    {
        return FinestraX(ProprietaX(m_connessione, finestra, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW));
    }

    // The window that has the keyboard's focus (0 for none, 1 for the pointer's window).
    xcb_window_t Fuoco() const
    {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> fuoco(
            xcb_get_input_focus_reply(m_connessione, xcb_get_input_focus(m_connessione), nullptr), &free);
        return fuoco ? fuoco->focus : 0;
    }

private:
    // Sends a client message of that type about the window, its data in 32-bit words: to the window's
    // own client, or to the window manager (through the root window, as the window manager's hints
    // ask). False when the server refuses.
    bool Messaggio(xcb_window_t finestra, const char* tipo, std::initializer_list<uint32_t> dati,
                   bool alGestore) const
    {
        xcb_client_message_event_t messaggio = {};
        messaggio.response_type = XCB_CLIENT_MESSAGE;
        messaggio.format = 32;
        messaggio.window = finestra;
        messaggio.type = AtomoX(m_connessione, tipo);
        std::copy(dati.begin(), dati.end(), messaggio.data.data32);
        xcb_send_event(m_connessione, 0, alGestore ? m_radice : finestra,
                       alGestore ? XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT
                                 : XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&messaggio));
        return xcb_flush(m_connessione) > 0;
    }

    // The root's children (the program's windows, or a window manager's frames round them), from the
    // lowest to the highest.
    std::vector<xcb_window_t> Impilate() const { return Figli(m_radice); }

    // Every window on the screen inside finestra (at origine on the screen) over the rectangle draws with
    // that visual and colour map, as xwd groups them: the windows viewable and drawn (InputOutput), and
    // inside them alone.
    bool UnaSolaVista(xcb_window_t finestra, const QPoint& origine, const QRect& rettangolo, xcb_visualid_t vista,
                      xcb_colormap_t colori) const
    {
        const std::vector<xcb_window_t> figli = Figli(finestra);
        std::vector<xcb_get_window_attributes_cookie_t> attributiChiesti;
        std::vector<xcb_get_geometry_cookie_t> geometrieChieste;
        for (const xcb_window_t figlio : figli) {
            attributiChiesti.push_back(xcb_get_window_attributes(m_connessione, figlio));
            geometrieChieste.push_back(xcb_get_geometry(m_connessione, figlio));
        }
        bool una = true;
        std::vector<std::pair<xcb_window_t, QPoint>> dentro;
        for (std::size_t i = 0; i < figli.size(); ++i) {
            std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributi(
                xcb_get_window_attributes_reply(m_connessione, attributiChiesti[i], nullptr), &free);
            std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometria(
                xcb_get_geometry_reply(m_connessione, geometrieChieste[i], nullptr), &free);
            if (!attributi || !geometria || attributi->map_state != XCB_MAP_STATE_VIEWABLE ||
                attributi->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT) {
                continue;
            }
            const int bordo = geometria->border_width;
            const QPoint posto = origine + QPoint(geometria->x, geometria->y);
            if (!QRect(posto, QSize(geometria->width + 2 * bordo, geometria->height + 2 * bordo))
                     .intersects(rettangolo)) {
                continue;
            }
            una = una && attributi->visual == vista && attributi->colormap == colori;
            dentro.emplace_back(figli[i], posto + QPoint(bordo, bordo));
        }
        for (const auto& [figlio, posto] : dentro) {
            una = una && UnaSolaVista(figlio, posto, rettangolo, vista, colori);
        }
        return una;
    }

    // The window's children, from the lowest to the highest.
    std::vector<xcb_window_t> Figli(xcb_window_t finestra) const
    {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> albero(
            xcb_query_tree_reply(m_connessione, xcb_query_tree(m_connessione, finestra), nullptr), &free);
        if (!albero) {
            return {};
        }
        const xcb_window_t* figli = xcb_query_tree_children(albero.get());
        return {figli, figli + xcb_query_tree_children_length(albero.get())};
    }

    // The window's ancestor that is a child of the root: itself, or a window manager's frame.
    xcb_window_t Cima(xcb_window_t finestra) const
    {
        for (;;) {
            std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> albero(
                xcb_query_tree_reply(m_connessione, xcb_query_tree(m_connessione, finestra), nullptr), &free);
            if (!albero || albero->parent == m_radice || albero->parent == 0) {
                return finestra;
            }
            finestra = albero->parent;
        }
    }

    xcb_connection_t* m_connessione;
    xcb_window_t m_radice = 0;
    // The window of the questions to the window manager, made at the first.
    mutable xcb_window_t m_sonda = 0;
    // Where the window manager writes its answer to the last question on that window; none when no
    // question was asked.
    mutable xcb_atom_t m_risposta = XCB_ATOM_NONE;
};

// Gets the server ready for a case, with the window manager named (none for ""), and the capture tool
// the checks read windows with (xwd): "" when ready, or failed (HasFailure); the reason to skip the
// case only where the server's program (Xvfb) is not installed. Where it is, a server that does not
// answer fails the case with all it wrote, as does a window manager or xwd missing, or a manager that
// does not manage the screen: a run without them would prove nothing, and a skip would not fail the
// test command.
inline std::string PreparaServer(ServerX& server, const QString& gestore)
{
    if (!server.Installato()) {
        return "Nessun server X virtuale: " + server.Errore().toStdString();
    }
    if (server.Display().isEmpty()) {
        ADD_FAILURE() << "il server X non è pronto: " << server.Errore().toStdString();
        return {};
    }
    if (!LettoreX::XwdInstallato()) {
        ADD_FAILURE() << "xwd non è installato: installarlo con scripts/install-deps.sh";
    }
    if (gestore.isEmpty()) {
        return {};
    }
    if (!ServerX::GestoreInstallato(gestore)) {
        ADD_FAILURE() << gestore.toStdString()
                      << " non è installato: installarlo con scripts/install-deps.sh";
        return {};
    }
    if (!server.AvviaGestoreFinestre(gestore)) {
        ADD_FAILURE() << server.Errore().toStdString();
        return {};
    }
    // Named on the root window, a manager may not yet read what comes to it: what reaches a busy openbox
    // while it is still starting waits, unread, until something more reaches it, and the program's first
    // windows (the compaction's, home, the backdrop) would stay unmanaged, openbox idle in its event loop.
    // The program starts once the manager has answered a question, asked anew until it does, each one
    // something more. The answer is read every 50 ms: a reader asking the server every few ms keeps a
    // newly started openbox or metacity idle and silent on busy cores.
    const LettoreX lettore(server.Display());
    const QDeadlineTimer scadenza(AttesaServerX);
    bool risponde = false;
    while (lettore.Connesso() && !risponde && !scadenza.hasExpired() && lettore.DomandaAlGestore()) {
        const QDeadlineTimer attesa(200);
        while (!(risponde = lettore.GestoreAlPasso()) && !attesa.hasExpired()) {
            QThread::msleep(50);
        }
    }
    EXPECT_TRUE(risponde) << gestore.toStdString() << " non risponde a una domanda dopo il suo avvio";
    return {};
}

// After the case: the window manager ran to its end and wrote nothing of the program's windows.
inline void VerificaGestore(const ServerX& server, const QString& gestore)
{
    if (!gestore.isEmpty()) {
        EXPECT_TRUE(server.GestoreAttivo()) << server.UscitaGestore().toStdString();
    }
    EXPECT_EQ(server.AvvisiGestore(), "");
}

} // namespace supporto
