#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QByteArrayView>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <QThread>

#include <xcb/xcb.h>

#include "frame/ui/AvanzamentoAvvio.h"
#include "frame/ui/Avvio.h"
#include "platform/Database.h"
#include "platform/Impostazioni.h"
#include "support/ContestoDiProva.h"
#include "support/GestoreDiProva.h"
#include "support/ServerXDiProva.h"
#include "support/SorveglianzaX.h"

// The program's own executable started as its user starts it: from a program folder laid out as the
// run command lays it out, on the demo database, at the day's first start (the last compaction in the
// user's settings is an old day), on a virtual X server without a window manager and under openbox,
// metacity, xfwm4 and KWin. The splash screen, the compaction's window and the home window come and go, and
// no other window of the program; the compaction's window is whole on the screen, at its one size,
// while the compaction runs; the window manager, read from its start, wrote nothing of them (a window
// naming an owner it does not know: metacity warned of the splash and of the compaction's window), and
// closing the home window ends the program.

namespace {

// The window shows something painted: more than a few colours (a window not yet painted is of one).
bool Dipinta(const QImage& immagine)
{
    QSet<QRgb> colori;
    for (int y = 0; y < immagine.height() && colori.size() < 4; ++y) {
        const auto* riga = reinterpret_cast<const QRgb*>(immagine.constScanLine(y));
        for (int i = 0; i < immagine.width() && colori.size() < 4; ++i) {
            colori.insert(riga[i] & 0xffffff);
        }
    }
    return colori.size() >= 4;
}

// "" when the window is painted whole, else what is not. Qt fills a dialog with its background, so
// both ends of every row are of the colour of its top-left corner, the colour most of it has; a row
// the program did not paint holds what lay there before (black, the desktop, a window manager's frame).
std::string NonDipinta(const QImage& immagine)
{
    if (immagine.isNull()) {
        return "finestra non letta";
    }
    if (!Dipinta(immagine)) {
        return "finestra di un solo colore";
    }
    QHash<QRgb, int> colori;
    for (int y = 0; y < immagine.height(); ++y) {
        for (int x = 0; x < immagine.width(); ++x) {
            ++colori[immagine.pixel(x, y) & 0xffffff];
        }
    }
    const QRgb sfondo = immagine.pixel(0, 0) & 0xffffff;
    for (auto colore = colori.cbegin(); colore != colori.cend(); ++colore) {
        if (colore.value() > colori.value(sfondo)) {
            return "l'angolo in alto a sinistra non ha il colore di fondo";
        }
    }
    std::vector<int> righe;
    for (int y = 0; y < immagine.height(); ++y) {
        if ((immagine.pixel(0, y) & 0xffffff) != sfondo ||
            (immagine.pixel(immagine.width() - 1, y) & 0xffffff) != sfondo) {
            righe.push_back(y);
        }
    }
    if (righe.empty()) {
        return {};
    }
    return std::to_string(righe.size()) + " righe non dipinte su " + std::to_string(immagine.height()) +
           ", dalla " + std::to_string(righe.front()) + " alla " + std::to_string(righe.back());
}

// The windows at the top of the screen (children of the root: the program's own without a window
// manager, else the manager's frames round them), and the program's windows wherever a manager puts
// them, as the X server reports them, from before the program starts, to a connection of the test's
// own: each one's size when it was last mapped and each change of its size while mapped. A window that
// grows on the screen has rows that, under a window manager, reach the screen only once the manager
// answers, after the program painted. A manager's frame is the manager's to size (KWin maps its frame
// at its smallest and grows it round the window).
class MisureSullaRadice
{
public:
    struct Misure
    {
        QSize attuale;
        QSize allaMappa;
        bool mappata = false;
        std::vector<QSize> cambiDaMappata;
    };

    explicit MisureSullaRadice(const QString& display)
        : m_connessione(xcb_connect(display.toLatin1().constData(), nullptr), &xcb_disconnect)
    {
        if (xcb_connection_has_error(m_connessione.get()) != 0) {
            return;
        }
        m_radice = xcb_setup_roots_iterator(xcb_get_setup(m_connessione.get())).data->root;
        const uint32_t eventi = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connessione.get(), m_radice, XCB_CW_EVENT_MASK, &eventi);
        // A round trip: the selection is in force before the program starts.
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> sincronia(
            xcb_get_input_focus_reply(m_connessione.get(), xcb_get_input_focus(m_connessione.get()), nullptr),
            &free);
        m_connesso = sincronia != nullptr;
    }

    bool Connesso() const { return m_connesso; }

    // Takes in what the server reported so far.
    void Leggi()
    {
        while (xcb_generic_event_t* evento = xcb_poll_for_event(m_connessione.get())) {
            Registra(evento);
            free(evento);
        }
    }

    // The sizes of a window at the top, or of one of the program's; null when none was seen.
    const Misure* Di(xcb_window_t cima) const
    {
        const auto trovata = m_misure.find(cima);
        return trovata == m_misure.end() ? nullptr : &trovata->second;
    }

    // The window's ancestor at the top: itself, or a window manager's frame.
    xcb_window_t Cima(xcb_window_t finestra) const
    {
        for (;;) {
            std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> albero(
                xcb_query_tree_reply(m_connessione.get(), xcb_query_tree(m_connessione.get(), finestra),
                                     nullptr),
                &free);
            if (!albero || albero->parent == m_radice || albero->parent == 0) {
                return finestra;
            }
            finestra = albero->parent;
        }
    }

    // The names of the program's windows on the screen (WM_CLASS "orvalda"): the windows at the top that
    // are mapped, or the window a window manager put in each.
    std::vector<QByteArray> NomiDelProgramma() const
    {
        std::vector<QByteArray> nomi;
        for (const auto& [cima, misure] : m_misure) {
            const auto cliente = m_clienti.find(cima);
            const xcb_window_t finestra = cliente == m_clienti.end() ? cima : cliente->second;
            if (misure.mappata &&
                supporto::ProprietaX(m_connessione.get(), finestra, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING)
                    .startsWith("orvalda")) {
                nomi.push_back(
                    supporto::ProprietaX(m_connessione.get(), finestra, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
            }
        }
        return nomi;
    }

    // A window of that name mapped since the start, on the screen now or no longer; 0 for none. The X
    // server's record of a window the program showed, however soon it was gone again.
    xcb_window_t MappataDiNome(QByteArrayView inizio) const
    {
        for (const auto& [finestra, nome] : m_nomiMappate) {
            if (nome.startsWith(inizio)) {
                return finestra;
            }
        }
        return 0;
    }

private:
    void Registra(const xcb_generic_event_t* evento)
    {
        switch (evento->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto* creata = reinterpret_cast<const xcb_create_notify_event_t*>(evento);
            m_misure[creata->window] = {QSize(creata->width, creata->height), {}, false, {}};
            // Its own changes too, once a window manager takes it into a frame.
            const uint32_t eventi = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(m_connessione.get(), creata->window, XCB_CW_EVENT_MASK, &eventi);
            xcb_flush(m_connessione.get());
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configurata = reinterpret_cast<const xcb_configure_notify_event_t*>(evento);
            Misure& misure = m_misure[configurata->window];
            const QSize nuova(configurata->width, configurata->height);
            if (misure.mappata && nuova != misure.attuale) {
                misure.cambiDaMappata.push_back(nuova);
            }
            misure.attuale = nuova;
            break;
        }
        case XCB_MAP_NOTIFY: {
            const xcb_window_t finestra = reinterpret_cast<const xcb_map_notify_event_t*>(evento)->window;
            Misure& misure = m_misure[finestra];
            misure.mappata = true;
            misure.allaMappa = misure.attuale;
            // Its name, read as the event is read: the window may be gone from the screen by then, not
            // its name.
            if (const QByteArray nome =
                    supporto::ProprietaX(m_connessione.get(), finestra, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
                !nome.isEmpty()) {
                m_nomiMappate[finestra] = nome;
            }
            // The window a manager's frame holds comes on the screen with it, even when the manager
            // mapped it before the test heard of it.
            if (const auto cliente = m_clienti.find(finestra); cliente != m_clienti.end()) {
                Misure& tenuta = m_misure[cliente->second];
                if (!tenuta.mappata) {
                    tenuta.mappata = true;
                    tenuta.allaMappa = tenuta.attuale;
                }
            }
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            // A window manager's frame takes the program's window (or a window of the frame's own does).
            const auto* ripresa = reinterpret_cast<const xcb_reparent_notify_event_t*>(evento);
            if (ripresa->parent != m_radice) {
                m_clienti[Cima(ripresa->parent)] = ripresa->window;
            }
            break;
        }
        case XCB_UNMAP_NOTIFY:
            m_misure[reinterpret_cast<const xcb_unmap_notify_event_t*>(evento)->window].mappata = false;
            break;
        default:
            break;
        }
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connessione;
    xcb_window_t m_radice = 0;
    bool m_connesso = false;
    std::map<xcb_window_t, Misure> m_misure;
    // The window a window manager put in each of its frames.
    std::map<xcb_window_t, xcb_window_t> m_clienti;
    // The name of each window mapped, read when its mapping was read.
    std::map<xcb_window_t, QByteArray> m_nomiMappate;
};

std::string Testo(const QSize& misura)
{
    return std::to_string(misura.width()) + "x" + std::to_string(misura.height());
}

// The demo database with a table of random bytes beside its own (that many megabytes more), so that the
// compaction takes long enough to be read from the screen while it runs.
void IngrandisciBaseDati(const QString& percorso, int megabyte)
{
    platform::Database database;
    database.Apri(percorso, QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito));
    database.EseguiScript(
        QStringLiteral("CREATE TABLE IF NOT EXISTS Zavorra (Dati BLOB);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < %1) INSERT INTO Zavorra SELECT randomblob(1048576) FROM n;")
            .arg(megabyte));
    database.Chiudi();
}

// xwd reads the server of DISPLAY: the case's own, until the case ends and the one before is back.
class DisplayDelCaso
{
public:
    explicit DisplayDelCaso(const supporto::ServerX& server)
        : m_prima(qEnvironmentVariableIsSet("DISPLAY") ? std::optional(qgetenv("DISPLAY")) : std::nullopt)
    {
        qputenv("DISPLAY", server.Display().toLatin1());
    }
    ~DisplayDelCaso() { m_prima ? qputenv("DISPLAY", *m_prima) : qunsetenv("DISPLAY"); }
    DisplayDelCaso(const DisplayDelCaso&) = delete;
    DisplayDelCaso& operator=(const DisplayDelCaso&) = delete;

private:
    std::optional<QByteArray> m_prima;
};

// The compaction's wait window's name.
constexpr QByteArrayView NomeAttesa = "ORVALDA LAVORO - Compatt./Ripristino DB";

// One start of the program's executable from its folder on the server, at the day's first start, watched
// until the home window is closed and the program ends: lette says how many times the compaction's wait
// window was read while the work ran (0: the work ended before the test could read it).
void OsservaAvvio(const supporto::ServerX& server, const QString& programma, const QString& configurazione,
                  int& lette)
{
    const QDir cartellaProgramma(programma);
    const QString registro = configurazione + QStringLiteral("/FP/FP.conf");
    {
        QFile file(registro);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[TORVEXIN]\nData_Ultima_Compattazione=2000-01-01\n");
    }
    MisureSullaRadice misure(server.Display());
    ASSERT_TRUE(misure.Connesso());
    QProcess orvalda;
    QProcessEnvironment ambiente = server.Ambiente();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ambiente.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox"));
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), configurazione);
    orvalda.setProcessEnvironment(ambiente);
    orvalda.setWorkingDirectory(programma);
    orvalda.setProcessChannelMode(QProcess::MergedChannels);
    orvalda.start(cartellaProgramma.filePath(QStringLiteral("orvalda")), {});
    ASSERT_TRUE(orvalda.waitForStarted(10000)) << orvalda.errorString().toStdString();

    const supporto::LettoreX lettore(server.Display());
    ASSERT_TRUE(lettore.Connesso());
    supporto::SorveglianzaX sorveglianza(server.Display());
    ASSERT_TRUE(sorveglianza.Connessa());
    // The compaction's wait window while it is on the screen, then the home window, once the start is
    // over. While the compaction runs (its work file is in the program folder) the wait window is read
    // as it comes and again at every change the server tells, as it reads and as xwd reads it: once read
    // whole it must stay whole, and it must read whole before the work ends. While the work held the
    // windows' thread, what the program had not painted before it began stayed unpainted to its end (of
    // one colour while a window manager framed it late; the bottom rows when the wait panel grew it after
    // its paint). A reading before the program's first paint, which follows the server's exposure of the
    // window, counts only if no whole reading comes after it.
    const QString fileLavoro = cartellaProgramma.filePath(QStringLiteral("C_TORVEXIN.mdb"));
    xcb_window_t principale = 0;
    xcb_window_t compattazione = 0;
    // The window's count of changes at the last reading.
    quint64 letta = 0;
    // Each fault seen, with how many readings saw it; those of the readings before the first whole one.
    std::map<std::string, int> difetti;
    std::map<std::string, int> primaDellaPittura;
    bool intera = false;
    std::string inattesa;
    const QDeadlineTimer scadenza(120000);
    while (principale == 0 && inattesa.empty() && !scadenza.hasExpired() &&
           orvalda.state() == QProcess::Running) {
        misure.Leggi();
        for (const QByteArray& nome : misure.NomiDelProgramma()) {
            if (!nome.isEmpty() && !nome.startsWith("ORVALDA LAVORO - Compatt./Ripristino DB") &&
                !nome.startsWith("ORVALDA LAVORO   -   Ver.") &&
                !nome.startsWith("Orvalda LAVORO - PPU - TIROCINI - CANTIERI")) {
                inattesa = nome.toStdString();
            }
        }
        if (const xcb_window_t finestra =
                lettore.FinestraDiNome(NomeAttesa.toByteArray())) {
            compattazione = finestra;
            sorveglianza.Sorveglia(finestra);
            sorveglianza.Aggiorna();
            const quint64 cambi = sorveglianza.Cambi(finestra);
            if (QFileInfo::exists(fileLavoro) && cambi != letta) {
                const QImage immagine = lettore.Immagine(finestra);
                const bool comeXwd = lettore.XwdLeggeLaFinestra(finestra);
                const QImage immagineXwd = comeXwd ? QImage() : supporto::LettoreX::ImmagineXwd(finestra);
                // Read while the work ran: its file was there before the reading and after it.
                if (QFileInfo::exists(fileLavoro)) {
                    letta = cambi;
                    ++lette;
                    const std::string difetto = NonDipinta(immagine);
                    const std::string difettoXwd = comeXwd ? std::string() : NonDipinta(immagineXwd);
                    misure.Leggi();
                    const MisureSullaRadice::Misure* misura = misure.Di(finestra);
                    if (difetto.empty() && difettoXwd.empty()) {
                        intera = true;
                        primaDellaPittura.clear();
                    }
                    std::map<std::string, int>& visti = intera ? difetti : primaDellaPittura;
                    if (!difetto.empty()) {
                        ++visti[difetto];
                    }
                    if (!difettoXwd.empty()) {
                        ++visti["xwd: " + difettoXwd];
                    }
                    if (misura == nullptr || misura->attuale != misura->allaMappa) {
                        ++difetti["misura alla comparsa " + (misura ? Testo(misura->allaMappa) : "ignota") +
                                  ", durante la compattazione " +
                                  (misura ? Testo(misura->attuale) : "ignota")];
                    }
                }
            }
        }
        principale = lettore.FinestraDiNome(QByteArrayLiteral("ORVALDA LAVORO   -   Ver."));
        if (principale == 0 && inattesa.empty()) {
            orvalda.waitForFinished(10);
        }
    }
    EXPECT_EQ(inattesa, "") << "finestra inattesa all'avvio";
    // Shown, as the X server recorded it, even when the work was over before the test could read it.
    const xcb_window_t mostrata =
        compattazione != 0 ? compattazione : misure.MappataDiNome(NomeAttesa);
    EXPECT_NE(mostrata, 0u) << "la finestra della compattazione non appare";
    std::string elenco;
    for (const auto& [difetto, volte] : difetti) {
        elenco += difetto + " (" + std::to_string(volte) + " letture)\n";
    }
    for (const auto& [difetto, volte] : primaDellaPittura) {
        elenco += difetto + " (" + std::to_string(volte) + " letture, mai intera durante il lavoro)\n";
    }
    EXPECT_EQ(elenco, "") << "su " << lette << " letture";
    // Its size, from its first appearance to its end, never changed.
    misure.Leggi();
    if (const MisureSullaRadice::Misure* misura = misure.Di(mostrata)) {
        std::string cambi;
        for (const QSize& cambio : misura->cambiDaMappata) {
            cambi += Testo(cambio) + " ";
        }
        EXPECT_EQ(cambi, "") << "la finestra della compattazione comparsa " << Testo(misura->allaMappa)
                             << " cambia misura sullo schermo";
    }
    ASSERT_NE(principale, 0u) << "la finestra principale non appare:\n" << orvalda.readAll().toStdString();
    lettore.ChiediChiusura(principale);
    if (!orvalda.waitForFinished(60000)) {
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
}

void AvviaIlProgramma(const QString& gestore)
{
    supporto::ServerX server(QStringLiteral("1600x1000x24"));
    const std::string salta = supporto::PreparaServer(server, gestore);
    if (!salta.empty()) {
        GTEST_SKIP() << salta;
    }
    ASSERT_FALSE(::testing::Test::HasFailure());
    const DisplayDelCaso display(server);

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
    ASSERT_TRUE(QDir().mkpath(configurazione + QStringLiteral("/FP")));
    // The painting is judged on a start whose compaction was read while it ran. A start whose compaction
    // ended before the test could read its window once (a busy window manager mapped it late, or the test
    // was not given the processor meanwhile) is made again on a larger database (8 MB of ballast, then 32,
    // then 104): a longer work, not a longer wait.
    constexpr int AvviiMassimi = 3;
    const QString baseDati = cartellaProgramma.filePath(QStringLiteral("TORVEXIN.mdb"));
    int megabyte = 8;
    for (int avvio = 1;; ++avvio) {
        ASSERT_NO_THROW(IngrandisciBaseDati(baseDati, megabyte));
        int lette = 0;
        OsservaAvvio(server, programma, configurazione, lette);
        if (::testing::Test::HasFailure() || lette > 0) {
            break;
        }
        if (avvio == AvviiMassimi) {
            ADD_FAILURE() << "la compattazione finita prima di ogni lettura della sua finestra in "
                          << AvviiMassimi << " avvii";
            break;
        }
        megabyte *= 3;
    }
    supporto::VerificaGestore(server, gestore);
}

// Tells the child of the check below where to mark its work.
constexpr const char* VariabileLavoro = "ORVALDA_SCHERMO_LAVORO";
// The name of another window of the child's.
constexpr QByteArrayView NomeAltra = "Altra finestra";

// A window manager of the test's own, as KWin frames a new window: it maps its frame round the window
// of that name at its smallest (1x1), and grows it round the window only when the test says (KWin on a
// busy machine: over a second later, once more than 20). Any other window it maps as it is; it answers
// nothing else but the windows' own size and place, and gives the keyboard where the test says.
class CorniceTardiva : public supporto::GestoreDiProva
{
public:
    CorniceTardiva(const QString& display, QByteArrayView nome)
        : GestoreDiProva(display), m_nome(nome.toByteArray())
    {}

    // The window it framed (0 until one is mapped).
    xcb_window_t Finestra() const { return m_finestra; }

    // Answers what the server reported.
    void Gestisci()
    {
        xcb_connection_t* c = Connessione();
        while (xcb_generic_event_t* evento = xcb_poll_for_event(c)) {
            switch (evento->response_type & 0x7f) {
            case XCB_MAP_REQUEST:
                Incornicia(reinterpret_cast<const xcb_map_request_event_t*>(evento)->window);
                break;
            case XCB_CONFIGURE_REQUEST: {
                const auto* richiesta = reinterpret_cast<const xcb_configure_request_event_t*>(evento);
                // The size is the window's; its place, once framed, the frame's.
                const uint32_t misura[] = {richiesta->width, richiesta->height};
                xcb_configure_window(c, richiesta->window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                     misura);
                const uint32_t posto[] = {static_cast<uint32_t>(richiesta->x),
                                          static_cast<uint32_t>(richiesta->y)};
                xcb_configure_window(c, richiesta->window == m_finestra ? m_cornice : richiesta->window,
                                     XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, posto);
                if (richiesta->window == m_finestra && m_cresciuta) {
                    xcb_configure_window(c, m_cornice, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                         misura);
                }
                break;
            }
            default:
                break;
            }
            free(evento);
        }
        xcb_flush(c);
    }

    // Grows the frame round the whole window.
    void Cresci()
    {
        xcb_connection_t* c = Connessione();
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometria(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, m_finestra), nullptr), &free);
        if (geometria) {
            const uint32_t misura[] = {geometria->width, geometria->height};
            xcb_configure_window(c, m_cornice, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, misura);
            m_cresciuta = true;
        }
        xcb_flush(c);
    }

    void DaiLaTastiera(xcb_window_t finestra)
    {
        xcb_set_input_focus(Connessione(), XCB_INPUT_FOCUS_POINTER_ROOT, finestra, XCB_CURRENT_TIME);
        xcb_flush(Connessione());
    }

private:
    void Incornicia(xcb_window_t finestra)
    {
        xcb_connection_t* c = Connessione();
        if (m_finestra != 0 ||
            !supporto::ProprietaX(c, finestra, XCB_ATOM_WM_NAME, XCB_ATOM_STRING).startsWith(m_nome)) {
            xcb_map_window(c, finestra);
            return;
        }
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometria(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, finestra), nullptr), &free);
        if (!geometria) {
            return;
        }
        m_cornice = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_cornice, Radice(), geometria->x, geometria->y, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_reparent_window(c, finestra, m_cornice, 0, 0);
        xcb_map_window(c, finestra);
        xcb_map_window(c, m_cornice);
        m_finestra = finestra;
    }

    QByteArray m_nome;
    xcb_window_t m_cornice = 0;
    xcb_window_t m_finestra = 0;
    bool m_cresciuta = false;
};

// The user's keys, clicks and close requests that reach a window of the process while it listens.
class InputRicevuto : public QObject
{
public:
    InputRicevuto() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputRicevuto() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputRicevuto(const InputRicevuto&) = delete;
    InputRicevuto& operator=(const InputRicevuto&) = delete;

    void Ascolta(bool ascolta) { m_ascolta = ascolta; }
    const std::string& Ricevuto() const { return m_ricevuto; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        const QEvent::Type tipo = evento->type();
        if (m_ascolta && evento->spontaneous() &&
            (tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease || tipo == QEvent::MouseButtonPress ||
             tipo == QEvent::MouseButtonRelease || tipo == QEvent::Close)) {
            m_ricevuto += std::string(oggetto->metaObject()->className()) + " " +
                          std::to_string(static_cast<int>(tipo)) + "\n";
        }
        return QObject::eventFilter(oggetto, evento);
    }

private:
    bool m_ascolta = false;
    std::string m_ricevuto;
};

} // namespace

// The day's compaction's wait window, under a window manager that frames it late: it maps its frame
// round the window at 1x1 and grows it only once the work has begun (so later than any wait the program
// could make before its work). The work runs beside an event loop, so the window is painted whole at
// the growth and read so while the work still runs; meanwhile the user types into another window of
// the program's, clicks it and asks the wait window to close, and none of it reaches a window before the
// work is over. With the work run on the windows' thread, the window stayed of one colour to the end of
// the work.
TEST(SchermoSenzaGestore, AttesaSottoUnaCorniceCheCresceTardi)
{
    supporto::ServerX server(QStringLiteral("1600x1000x24"));
    const std::string salta = supporto::PreparaServer(server, QString());
    if (!salta.empty()) {
        GTEST_SKIP() << salta;
    }
    ASSERT_FALSE(::testing::Test::HasFailure());
    const DisplayDelCaso display(server);
    CorniceTardiva gestore(server.Display(), NomeAttesa);
    ASSERT_TRUE(gestore.Gestisce());
    const supporto::LettoreX lettore(server.Display());
    ASSERT_TRUE(lettore.Connesso());
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QString lavoro = cartella.filePath(QStringLiteral("lavoro"));
    QProcess figlio;
    ASSERT_EQ(supporto::AvviaFiglioSulServer(figlio, server,
                                             QStringLiteral("SchermoAttesaFiglio.Compattazione"),
                                             QString::fromLatin1(VariabileLavoro), lavoro),
              "");
    const QDeadlineTimer scadenza(120000);
    // The work has begun (it marks it, and waits), with the wait window framed at 1x1 and the other
    // window on the screen.
    xcb_window_t altra = 0;
    while (!(QFileInfo::exists(lavoro) && gestore.Finestra() != 0 && altra != 0) && !scadenza.hasExpired() &&
           figlio.state() == QProcess::Running) {
        gestore.Gestisci();
        altra = lettore.FinestraDiNome(NomeAltra.toByteArray());
        figlio.waitForFinished(10);
    }
    ASSERT_TRUE(QFileInfo::exists(lavoro) && gestore.Finestra() != 0 && altra != 0)
        << figlio.readAll().toStdString();
    supporto::SorveglianzaX sorveglianza(server.Display());
    ASSERT_TRUE(sorveglianza.Connessa());
    sorveglianza.Sorveglia(gestore.Finestra());
    gestore.DaiLaTastiera(altra);
    ASSERT_TRUE(lettore.Clic(lettore.Posizione(altra) + QPoint(10, 10)));
    ASSERT_TRUE(lettore.Tasto('a'));
    ASSERT_TRUE(lettore.Tasto('b'));
    lettore.ChiediChiusura(gestore.Finestra());
    // A round trip: the server has sent the child all of it before the frame grows.
    lettore.Fuoco();
    gestore.Cresci();
    // Read again until whole, as the server shows it and as xwd reads it, while the work waits: at every
    // change the server tells.
    std::string difetto = "non letta";
    std::string difettoXwd = "non letta";
    quint64 letta = 0;
    const QDeadlineTimer lettura(60000);
    while ((!difetto.empty() || !difettoXwd.empty()) && !lettura.hasExpired() &&
           figlio.state() == QProcess::Running) {
        gestore.Gestisci();
        sorveglianza.Aggiorna();
        if (sorveglianza.Cambi(gestore.Finestra()) != letta) {
            letta = sorveglianza.Cambi(gestore.Finestra());
            difetto = NonDipinta(lettore.Immagine(gestore.Finestra()));
            difettoXwd = lettore.XwdLeggeLaFinestra(gestore.Finestra())
                             ? difetto
                             : NonDipinta(supporto::LettoreX::ImmagineXwd(gestore.Finestra()));
        }
        figlio.waitForFinished(20);
    }
    EXPECT_EQ(difetto, "");
    EXPECT_EQ(difettoXwd, "") << "xwd";
    // The work ends.
    EXPECT_TRUE(QFileInfo::exists(lavoro)) << "il lavoro è finito prima della lettura";
    QFile::remove(lavoro);
    while (!figlio.waitForFinished(10) && !scadenza.hasExpired()) {
        gestore.Gestisci();
    }
    EXPECT_EQ(supporto::EsitoDelFiglio(figlio), "");
}

// Run only as the child of the check above: the day's compaction of a template database with the start's
// wait window, beside another window of the program's. The work marks, at its replacement step, that it
// has begun, and waits there until the test has read the window (it removes the mark).
TEST(SchermoAttesaFiglio, Compattazione)
{
    const QString marca = qEnvironmentVariable(VariabileLavoro);
    if (marca.isEmpty()) {
        return;
    }
    QTemporaryDir dati;
    ASSERT_TRUE(dati.isValid());
    supporto::ContestoDiProva c;
    c->PercorsoDatabase = QDir::toNativeSeparators(dati.filePath(QStringLiteral("TORVEXIN.mdb")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVALDA_MODELLO), c->PercorsoDatabase));
    QFile::setPermissions(c->PercorsoDatabase, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_NO_THROW(frame::RiapriBaseDati(*c));
    QLineEdit altra;
    altra.setWindowTitle(QString::fromLatin1(NomeAltra));
    altra.move(20, 20);
    altra.show();

    frame::Avvio avvio(*c);
    frame::AvanzamentoAvvio avanzamento(avvio);
    frame::AttesaManutenzione attesa =
        frame::AttesaManutenzioneAvvio([&avanzamento]() -> frame::AvanzamentoAvvio& { return avanzamento; });
    InputRicevuto input;
    bool visibileAllaFine = false;
    attesa.Mostra = [&input, mostra = attesa.Mostra] {
        mostra();
        input.Ascolta(true);
    };
    attesa.Nascondi = [&, nascondi = attesa.Nascondi] {
        input.Ascolta(false);
        visibileAllaFine = avvio.isVisible();
        nascondi();
    };
    bool segnato = false;
    c->SondaFile = [&](const QString&, const QString&) -> int {
        if (!segnato) {
            segnato = true;
            QFile file(marca);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
            const QDeadlineTimer fine(120000);
            while (QFileInfo::exists(marca) && !fine.hasExpired()) {
                QThread::msleep(20);
            }
        }
        return 0;
    };

    frame::Compattazione(*c, attesa);

    EXPECT_TRUE(segnato);
    EXPECT_FALSE(QFileInfo::exists(marca)) << "la finestra non è stata letta";
    EXPECT_EQ(input.Ricevuto(), "") << "input giunto a una finestra durante il lavoro";
    EXPECT_TRUE(visibileAllaFine) << "la finestra di attesa si è chiusa durante il lavoro";
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_EQ(c.registro->Leggi(QStringLiteral("TORVEXIN"), QStringLiteral("Data_Ultima_Compattazione")),
              c->Oggi().toString(Qt::ISODate));
    EXPECT_TRUE(c->DatabaseAperto->Aperto());
}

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
TEST(SchermoConKwin, AvvioDelProgramma)
{
    AvviaIlProgramma(QStringLiteral("kwin_x11"));
}
