#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include "PasswordRevisoreProva.h"
#include "ProgrammaDiProva.h"
#include "ServiziRegioneProva.h"
#include "VerbaleRevisoreProva.h"
#include "auditor/ui/DatiVerbale.h"
#include "auditor/ui/RevSele.h"
#include "auditor/ui/Riconosciuto.h"
#include "auditor/ui/RiconosciutoQQPP.h"
#include "auditor/ui/RichiestaRevisore.h"
#include "auditor/ui/frmPWDrevisore.h"
#include "checklists/ui/CheckList.h"
#include "declaration/ui/Main_DichiarazionePeriodica.h"
#include "declaration/ui/StampaDichiarazionediSpesa.h"
#include "documents/ui/ElencoGiustificativi.h"
#include "documents/ui/Fatture.h"
#include "documents/ui/Main_Giustificativi.h"
#include "documents/ui/StampeGiustificativi.h"
#include "finalreport/ui/FrmRendiconti.h"
#include "finalreport/ui/StRendiconti_P.h"
#include "finalreport/ui/Sez4.h"
#include "finalreport/ui/Sezione3.h"
#include "frame/Manutenzione.h"
#include "frame/SelezioneCorrente.h"
#include "frame/ui/MDI_Main.h"
#include "frame/ui/frmBackup.h"
#include "frame/ui/frmImpExp_Avvio.h"
#include "home/ui/Main.h"
#include "home/ui/frmPeriodo.h"
#include "platform/FineProgramma.h"
#include "platform/ui/Browser.h"
#include "platform/ui/FuocoDelGestore.h"
#include "platform/ui/MessaggiQt.h"
#include "platform/ui/PostoFinestre.h"
#include "section1/ui/Sez1_Consuntivo.h"
#include "server/ui/BrowserAssistenza.h"
#include "server/ui/FrmListPrat.h"
#include "server/ui/FrmPwd.h"
#include "support/ContestoDiProva.h"
#include "support/FinestreDiProva.h"
#include "support/ServerXDiProva.h"
#include "support/SorveglianzaX.h"
#include "transmission/ui/StTrasm.h"
#include "transmission/ui/Trasmis.h"
#include "transmission/ui/frmInet.h"

// The program's windows on a real X server, as its user meets them: the program runs its own start
// on a virtual X server (Xvfb), without a window manager and with a plain one (openbox), with Qt's
// own message boxes; the user's clicks walk the demo along the paths where boxes, prompts and lists
// open over other windows. Every window that appears is read from the X server, from its own window
// (not the screen, not Qt's painting of it), directly and as xwd reads it, and must show, without
// being moved or hovered, what the program painted: its text included. The window under a box must
// keep its content. A window that closes gives the keyboard back to the one under it, and a window
// opens over the one it came from.

namespace {

constexpr const char* VariabileFiglio = "ORVALDA_SCHERMO_PERCORSO";
constexpr int SecondiLettura = 8;
constexpr int SecondiPasso = 60;
// The pages of the demo's R/1 print.
constexpr int PagineR1 = 6;
// The pages of the demo's periodic declaration.
constexpr int PagineDichiarazione = 7;

// The walks the child runs, one program run each.
const QString PercorsoDemo55 = QStringLiteral("demo55");
const QString PercorsoDemo03 = QStringLiteral("demo03");
const QString PercorsoNuova = QStringLiteral("nuova");
const QString PercorsoPrima = QStringLiteral("prima");
const QString PercorsoRevisore = QStringLiteral("revisore");
const QString PercorsoPagine = QStringLiteral("pagine");
const QString PercorsoClic = QStringLiteral("clic");
const QString PercorsoEditor = QStringLiteral("editor");
const QString PercorsoRidotta = QStringLiteral("ridotta");
// How many times the editor walk opens the expense document editor.
constexpr int AperturaEditor = 4;

// How a window read from the X server compares with what the program painted (Qt's own rendering
// of the same window, made now). Pixels inside escluse (another window over it) do not count.
struct Lettura
{
    qint64 pixel = 0;
    qint64 uguali = 0;
    // The dark pixels of the painting (text, lines, icons) and those the server shows alike.
    qint64 testo = 0;
    qint64 testoUguale = 0;
    int colori = 0;

    // Without the painting to compare (a page of the browser): not of one colour. With it: as
    // painted, nine pixels in ten, and so the text.
    bool Leggibile(bool confrontaPittura) const
    {
        if (pixel == 0) {
            return false;
        }
        if (!confrontaPittura) {
            return colori >= 4;
        }
        return uguali * 10 >= pixel * 9 && testoUguale * 10 >= testo * 9;
    }

    std::string Descrizione() const
    {
        return QStringLiteral("%1 pixel, %2% come dipinti, testo %3 pixel di cui %4% presenti, %5 colori")
            .arg(pixel)
            .arg(pixel > 0 ? uguali * 100 / pixel : 0)
            .arg(testo)
            .arg(testo > 0 ? testoUguale * 100 / testo : 0)
            .arg(colori)
            .toStdString();
    }
};

Lettura Confronta(const QImage& server, const QImage& pittura, const QRegion& escluse)
{
    Lettura lettura;
    if (server.isNull() || (!pittura.isNull() && pittura.size() != server.size())) {
        return lettura;
    }
    QSet<QRgb> colori;
    for (int y = 0; y < server.height(); ++y) {
        const auto* riga = reinterpret_cast<const QRgb*>(server.constScanLine(y));
        const auto* dipinta =
            pittura.isNull() ? nullptr : reinterpret_cast<const QRgb*>(pittura.constScanLine(y));
        for (int x = 0; x < server.width(); ++x) {
            if (!escluse.isEmpty() && escluse.contains(QPoint(x, y))) {
                continue;
            }
            ++lettura.pixel;
            const QRgb pixel = riga[x] & 0xffffff;
            if (colori.size() < 64) {
                colori.insert(pixel);
            }
            if (dipinta != nullptr) {
                const QRgb atteso = dipinta[x] & 0xffffff;
                lettura.uguali += pixel == atteso ? 1 : 0;
                if (qGray(atteso) < 100) {
                    ++lettura.testo;
                    lettura.testoUguale += pixel == atteso ? 1 : 0;
                }
            }
        }
    }
    lettura.colori = static_cast<int>(colori.size());
    return lettura;
}

// A page of the embedded browser is drawn by its engine, not by Qt's painting of the window.
bool ConPagina(QWidget& finestra)
{
    return !finestra.findChildren<platform::Browser*>().isEmpty();
}

QString Descrivi(QWidget* finestra)
{
    if (finestra == nullptr) {
        return QStringLiteral("nessuna");
    }
    QString testo = QStringLiteral("\"") + finestra->windowTitle() + QStringLiteral("\" (") +
                    QString::fromLatin1(finestra->metaObject()->className()) + QLatin1Char(')');
    if (auto* messaggio = qobject_cast<QMessageBox*>(finestra)) {
        testo += QStringLiteral(": ") + messaggio->text();
        if (messaggio->parentWidget() != nullptr) {
            testo += QStringLiteral(" (di \"") + messaggio->parentWidget()->window()->windowTitle() +
                     QStringLiteral("\")");
        }
    }
    if (finestra->isMinimized()) {
        testo += QStringLiteral(" ridotta");
    }
    if (platform::InCollocazione(*finestra)) {
        testo += QStringLiteral(" da collocare");
    }
    return testo;
}

// The program's window the X window is, described; "" for a window of another program.
QString DescriviX(xcb_window_t id)
{
    for (QWidget* finestra : QApplication::topLevelWidgets()) {
        if (finestra->internalWinId() == id) {
            return Descrivi(finestra);
        }
    }
    return {};
}

// The program's window the native window is, described.
QString DescriviFinestraQt(QWindow* nativa)
{
    return nativa == nullptr ? Descrivi(nullptr) : DescriviX(static_cast<xcb_window_t>(nativa->winId()));
}

// The box the keyboard types into, with its text ("" when no box has the focus).
QString Casella()
{
    const auto* casella = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
    return casella == nullptr
               ? QString()
               : casella->objectName() + QStringLiteral(" \"") + casella->text() + QLatin1Char('"');
}

QString FinestreVisibili()
{
    QStringList elenco;
    for (QWidget* finestra : QApplication::topLevelWidgets()) {
        if (finestra->isVisible()) {
            elenco << Descrivi(finestra);
        }
    }
    return elenco.join(QStringLiteral("; "));
}

// Reads every window the program shows, as soon as the X server maps it, until it shows what the
// program painted; then the window that was active under it, outside the new one. A window is read
// again only once the X server told a change that may alter what it shows (SorveglianzaX), and once
// more when its time to show it is over, to tell what it shows then.
class Osservatore
{
public:
    Osservatore(const supporto::LettoreX& x, supporto::SorveglianzaX& sorveglianza)
        : m_x(x), m_sorveglianza(sorveglianza)
    {}

    // One look: new windows noticed, pending ones read again where the server told a change. True when
    // nothing is pending.
    bool Guarda()
    {
        m_sorveglianza.Aggiorna();
        for (QWidget* finestra : QApplication::topLevelWidgets()) {
            if (!finestra->isVisible() || m_viste.contains(finestra) || finestra->windowHandle() == nullptr ||
                !finestra->windowHandle()->isExposed() || finestra->windowType() == Qt::ToolTip) {
                continue;
            }
            m_viste.insert(finestra);
            QWidget* sotto = m_attivaPrima;
            if (sotto == finestra) {
                sotto = nullptr;
            }
            m_sorveglianza.Sorveglia(static_cast<xcb_window_t>(finestra->winId()));
            if (sotto != nullptr) {
                m_sorveglianza.Sorveglia(static_cast<xcb_window_t>(sotto->winId()));
            }
            m_attese.push_back(
                {finestra, sotto, QDeadlineTimer(SecondiLettura * 1000), false, Descrivi(finestra), {}, {}});
        }
        for (auto attesa = m_attese.begin(); attesa != m_attese.end();) {
            if (attesa->finestra.isNull() || !attesa->finestra->isVisible() || attesa->finestra->isMinimized() ||
                m_x.Ridotta(static_cast<xcb_window_t>(attesa->finestra->winId()))) {
                // Gone before it could be read (a wait window), or minimised (with the window the user
                // minimised): nothing left on the screen to judge.
                attesa = m_attese.erase(attesa);
                continue;
            }
            if (Leggi(*attesa)) {
                attesa = m_attese.erase(attesa);
            } else {
                ++attesa;
            }
        }
        // Forgotten once hidden or gone, so that a window shown again is read again.
        QSet<QWidget*> visibili;
        for (QWidget* finestra : QApplication::topLevelWidgets()) {
            if (finestra->isVisible()) {
                visibili.insert(finestra);
            }
        }
        m_viste.intersect(visibili);
        m_dipinte.intersect(visibili);
        for (auto rilettura = m_riletture.begin(); rilettura != m_riletture.end();) {
            rilettura =
                visibili.contains(rilettura.key()) ? std::next(rilettura) : m_riletture.erase(rilettura);
        }
        QWidget* attiva = QApplication::activeWindow();
        if (attiva != nullptr && attiva->isVisible()) {
            m_attivaPrima = attiva;
        }
        return m_attese.empty();
    }

    // The window was read and shows what the program painted.
    bool Letta(QWidget* finestra) const
    {
        if (finestra == nullptr || !m_viste.contains(finestra)) {
            return false;
        }
        for (const Attesa& attesa : m_attese) {
            if (attesa.finestra == finestra) {
                return false;
            }
        }
        return true;
    }

    // The window, as shown now, was read from the X server and showed what the program painted: not merely
    // found wholly covered. One found so (a page shown under another, brought in front since) is read
    // again, and fails the walk if, once uncovered, it does not show that within the reading's time.
    bool Dipinta(QWidget* finestra)
    {
        if (!Letta(finestra)) {
            return false;
        }
        if (m_dipinte.contains(finestra)) {
            return true;
        }
        auto rilettura = m_riletture.find(finestra);
        if (rilettura == m_riletture.end()) {
            rilettura = m_riletture.insert(finestra, {QDeadlineTimer(SecondiLettura * 1000), {}});
        }
        if (!DaLeggere(*finestra, rilettura->turno, rilettura->scadenza)) {
            return false;
        }
        switch (Leggibile(*finestra, Descrivi(finestra), rilettura->scadenza)) {
        case Esito::ComeDipinta:
            m_dipinte.insert(finestra);
            m_riletture.erase(rilettura);
            return true;
        case Esito::Coperta:
            rilettura->scadenza.setRemainingTime(SecondiLettura * 1000);
            rilettura->turno.scaduta = false;
            return false;
        case Esito::InAttesa:
            // Told once: the step then waits out its own time.
            if (rilettura->scadenza.hasExpired()) {
                rilettura->scadenza = QDeadlineTimer(QDeadlineTimer::Forever);
            }
            return false;
        }
        return false;
    }

private:
    // What a reading of a window found: not yet what the program painted, nothing of it on the screen
    // (wholly covered), or what the program painted.
    enum class Esito
    {
        InAttesa,
        Coperta,
        ComeDipinta
    };

    // Where a reader of a window stands: the window's count of changes when it last read it, and whether
    // it read it once its time was over.
    struct Turno
    {
        quint64 cambi = 0;
        bool scaduta = false;
    };

    // A window read again (Dipinta): until when it may still not show what was painted.
    struct Rilettura
    {
        QDeadlineTimer scadenza;
        Turno turno;
    };

    struct Attesa
    {
        QPointer<QWidget> finestra;
        QPointer<QWidget> sotto;
        QDeadlineTimer scadenza;
        bool letta = false;
        QString descrizione;
        Turno propria;
        Turno diSotto;
    };

    // The window is to be read now: the server told a change since the reader's last reading, or its
    // time is over and it was not read since.
    bool DaLeggere(QWidget& finestra, Turno& turno, const QDeadlineTimer& scadenza) const
    {
        const quint64 cambi = m_sorveglianza.Cambi(static_cast<xcb_window_t>(finestra.winId()));
        if (cambi != turno.cambi) {
            turno.cambi = cambi;
            return true;
        }
        if (scadenza.hasExpired() && !turno.scaduta) {
            turno.scaduta = true;
            return true;
        }
        return false;
    }

    // True once judged: read whole, or given up with a failure.
    bool Leggi(Attesa& attesa)
    {
        if (!attesa.letta) {
            if (!DaLeggere(*attesa.finestra, attesa.propria, attesa.scadenza)) {
                return false;
            }
            const Esito esito = Leggibile(*attesa.finestra, attesa.descrizione, attesa.scadenza);
            if (esito == Esito::InAttesa) {
                return attesa.scadenza.hasExpired();
            }
            attesa.letta = true;
            if (esito == Esito::ComeDipinta) {
                m_dipinte.insert(attesa.finestra);
            }
        }
        // The window it came over keeps, where it is not covered, what the program painted: one the
        // window manager keeps minimised (with the window the user minimised) shows nothing.
        QWidget* sotto = attesa.sotto;
        if (sotto == nullptr || !sotto->isVisible() || sotto->isMinimized() ||
            m_x.Ridotta(static_cast<xcb_window_t>(sotto->winId()))) {
            return true;
        }
        if (!DaLeggere(*sotto, attesa.diSotto, attesa.scadenza)) {
            return false;
        }
        return Leggibile(*sotto,
                         QStringLiteral("la finestra sotto ") + attesa.descrizione + QStringLiteral(": ") +
                             Descrivi(sotto),
                         attesa.scadenza) != Esito::InAttesa ||
               attesa.scadenza.hasExpired();
    }

    // The window's uncovered part, read from the X server, shows what the program painted; a failure
    // once the time is over.
    Esito Leggibile(QWidget& finestra, const QString& descrizione, const QDeadlineTimer& scadenza)
    {
        const auto id = static_cast<xcb_window_t>(finestra.winId());
        const QImage server = m_x.Immagine(id);
        const QRegion coperta = m_x.Coperta(id);
        // Wholly covered: nothing of it on the screen (and no painting of it to make).
        if (!server.isNull() && (QRegion(server.rect()) - coperta).isEmpty()) {
            return Esito::Coperta;
        }
        const bool pagina = ConPagina(finestra);
        const QImage pittura = pagina ? QImage() : Pittura(finestra, server.size());
        const Lettura lettura = Confronta(server, pittura, coperta);
        if (!lettura.Leggibile(!pagina)) {
            if (scadenza.hasExpired()) {
                ADD_FAILURE() << "finestra non leggibile sullo schermo dopo " << SecondiLettura
                              << " s: " << descrizione.toStdString() << " - " << lettura.Descrizione();
            }
            return Esito::InAttesa;
        }
        // And as a capture tool reads it, which reads the screen's windows in groups: where it reads the
        // window itself, that is the reading above.
        const Lettura conXwd = m_x.XwdLeggeLaFinestra(id)
                                   ? lettura
                                   : Confronta(supporto::LettoreX::ImmagineXwd(id), pittura, coperta);
        if (conXwd.Leggibile(!pagina)) {
            return Esito::ComeDipinta;
        }
        if (scadenza.hasExpired()) {
            ADD_FAILURE() << "finestra non leggibile con xwd -id dopo " << SecondiLettura
                          << " s: " << descrizione.toStdString() << " - " << conXwd.Descrizione();
        }
        return Esito::InAttesa;
    }

    // Qt's painting of the window now, at the size the server holds.
    static QImage Pittura(QWidget& finestra, const QSize& dimensione)
    {
        const QImage pittura = finestra.grab().toImage().convertToFormat(QImage::Format_RGB32);
        return pittura.size() == dimensione ? pittura : QImage();
    }

    const supporto::LettoreX& m_x;
    supporto::SorveglianzaX& m_sorveglianza;
    QSet<QWidget*> m_viste;
    std::vector<Attesa> m_attese;
    // The windows read as painted, forgotten as m_viste; those read again (Dipinta), with their time.
    QSet<QWidget*> m_dipinte;
    QHash<QWidget*, Rilettura> m_riletture;
    QPointer<QWidget> m_attivaPrima;
};

// One step of the user's walk: done when its window is there and read, and the action ran.
struct Passo
{
    QString descrizione;
    // The window the step acts on, when it is there (nullptr otherwise).
    std::function<QWidget*()> finestra;
    std::function<void(QWidget&)> azione;
    // The box the step waits for until it can act on it (it is not unexpected); by default the
    // step's window.
    std::function<QWidget*()> atteso = {};
    // The step's window is read from the X server before the step acts; not so for a window the user
    // minimised, which shows nothing.
    bool leggere = true;
};

// The modal window of that class, when it is the one the user has in front.
template <typename T> std::function<QWidget*()> Modale()
{
    return [] { return qobject_cast<T*>(QApplication::activeModalWidget()); };
}

home::Main* Principale()
{
    return QApplication::activeModalWidget() == nullptr ? supporto::FinestraVisibile<home::Main>() : nullptr;
}

// The window, once the button the user is about to click is there to be clicked (a window busy
// with the services disables its commands meanwhile).
std::function<QWidget*()> ConPulsante(std::function<QWidget*()> trova, const char* pulsante)
{
    return [trova, pulsante]() -> QWidget* {
        QWidget* finestra = trova();
        const auto* bottone = finestra != nullptr ? finestra->findChild<QAbstractButton*>(pulsante) : nullptr;
        return bottone != nullptr && bottone->isVisible() && bottone->isEnabled() ? finestra : nullptr;
    };
}

template <typename T> Passo Clic(const char* pulsante)
{
    return {QStringLiteral("%1: %2").arg(QString::fromLatin1(T::staticMetaObject.className()),
                                         QString::fromLatin1(pulsante)),
            ConPulsante(Modale<T>(), pulsante), [pulsante](QWidget& f) { supporto::Clicca(f, pulsante); }};
}

Passo ClicPrincipale(const char* pulsante)
{
    return {QStringLiteral("finestra principale: ") + QString::fromLatin1(pulsante),
            ConPulsante([] { return Principale(); }, pulsante),
            [pulsante](QWidget& f) { supporto::Clicca(f, pulsante); }};
}

// The box the step expects, answered with that button.
Passo Risposta(const QString& titolo, const QString& inizio, QMessageBox::StandardButton pulsante)
{
    return {QStringLiteral("messaggio \"") + titolo + QStringLiteral("\": ") + inizio,
            [titolo, inizio]() -> QWidget* {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box != nullptr && box->windowTitle() == titolo && box->text().startsWith(inizio)
                           ? box
                           : nullptr;
            },
            [pulsante](QWidget& f) {
                QAbstractButton* bottone = static_cast<QMessageBox&>(f).button(pulsante);
                ASSERT_NE(bottone, nullptr);
                QTest::mouseClick(bottone, Qt::LeftButton);
            }};
}

template <typename T> Passo Scrivi(QLineEdit* T::*casella, const QString& testo)
{
    return {QStringLiteral("scrive ") + testo, Modale<T>(),
            [casella, testo](QWidget& f) { QTest::keyClicks(static_cast<T&>(f).*casella, testo); }};
}

// The window has the keyboard: the X server's focus is on it, and the program has read as much: Qt knows
// it active and not minimised. Qt keeps a window the manager minimised active (the keyboard goes back to
// the root, and no word of it reaches Qt), and the server gives the keyboard to a window brought back from
// the taskbar before the program reads its return: a click then finds it minimised for the program, whose
// boxes open in the middle of the screen, not over it. A user's click reaches the program after its return.
// Then the action, if any.
Passo Fuoco(
    const QString& descrizione, std::function<QWidget*()> trova, const supporto::LettoreX& x,
    std::function<void(QWidget&)> azione = [](QWidget&) {})
{
    return {QStringLiteral("fuoco su ") + descrizione,
            [trova, &x]() -> QWidget* {
                QWidget* finestra = trova();
                return finestra != nullptr && QApplication::activeWindow() == finestra &&
                               !finestra->isMinimized() &&
                               x.Fuoco() == static_cast<xcb_window_t>(finestra->winId())
                           ? finestra
                           : nullptr;
            },
            std::move(azione)};
}

Passo FuocoPrincipale(const supporto::LettoreX& x)
{
    return Fuoco(
        QStringLiteral("finestra principale"), [] { return Principale(); }, x);
}

// The window's frame lies wholly on the screen's area, as the X server shows it.
void ExpectSulloSchermo(QWidget& finestra, const supporto::LettoreX& x)
{
    const QRect area = finestra.screen()->availableGeometry();
    const QRect cornice = x.CorniceSulloSchermo(static_cast<xcb_window_t>(finestra.winId()));
    EXPECT_TRUE(area.contains(cornice)) << Descrivi(&finestra).toStdString() << ": cornice a " << cornice.x()
                                        << "," << cornice.y() << " " << cornice.width() << "x"
                                        << cornice.height() << " fuori dallo schermo";
}

// The window's frame stands centred over the frame of the one it came from, as far as the screen's area
// allows, to the pixel: frame over frame, as the X server shows them, under every window manager.
void ExpectCentrata(QWidget& finestra, QWidget& origine, const supporto::LettoreX& x)
{
    const QRect area = finestra.screen()->availableGeometry();
    const QRect posto = x.CorniceSulloSchermo(static_cast<xcb_window_t>(finestra.winId()));
    const QRect sotto = x.CorniceSulloSchermo(static_cast<xcb_window_t>(origine.winId()));
    QRect atteso(QPoint(), posto.size());
    atteso.moveCenter(sotto.center());
    atteso.moveLeft(std::max(area.left(), std::min(atteso.left(), area.right() + 1 - atteso.width())));
    atteso.moveTop(std::max(area.top(), std::min(atteso.top(), area.bottom() + 1 - atteso.height())));
    EXPECT_LE((posto.topLeft() - atteso.topLeft()).manhattanLength(), 1)
        << Descrivi(&finestra).toStdString() << " a " << posto.x() << "," << posto.y() << " invece che a "
        << atteso.x() << "," << atteso.y() << ", sopra " << Descrivi(&origine).toStdString() << " a "
        << sotto.x() << "," << sotto.y() << " " << sotto.width() << "x" << sotto.height();
}

// The window opened over the middle of the one it came from, as far as the screen allows.
void ExpectSopra(QWidget& finestra, QWidget& origine, const supporto::LettoreX& x)
{
    ExpectCentrata(finestra, origine, x);
}

// A window the program opened for another (a progress window, a box): Qt made it that window's
// transient, which a window manager keeps over it, and it lies centred over it.
void ExpectFigliaDi(QWidget& finestra, QWidget& origine, const supporto::LettoreX& x)
{
    const QWindow* genitore =
        finestra.windowHandle() != nullptr ? finestra.windowHandle()->transientParent() : nullptr;
    EXPECT_EQ(genitore, origine.windowHandle())
        << Descrivi(&finestra).toStdString() << " non è figlia di " << Descrivi(&origine).toStdString();
    ExpectCentrata(finestra, origine, x);
}

// Where every window the walk acts on stands, once the program has placed it: wholly on the screen, and a
// window opened from another (its parent, on the screen) centred over it. Never at the screen's corner
// by a race of its height fit, a late frame or a slow manager.
void ExpectAlSuoPosto(QWidget& finestra, const supporto::LettoreX& x)
{
    // A pop-up list and a tip lie where their box is.
    if (finestra.windowType() == Qt::Popup || finestra.windowType() == Qt::ToolTip) {
        return;
    }
    ExpectSulloSchermo(finestra, x);
    QWidget* genitore = finestra.parentWidget() != nullptr ? finestra.parentWidget()->window() : nullptr;
    if (genitore != nullptr && genitore->isVisible() && !genitore->isMinimized() &&
        !x.Ridotta(static_cast<xcb_window_t>(genitore->winId()))) {
        ExpectCentrata(finestra, *genitore, x);
    }
}

// The box the step expects, answered with that button once verifica has looked at it.
Passo RispostaVerificata(const QString& titolo, const QString& inizio, QMessageBox::StandardButton pulsante,
                         std::function<void(QWidget&)> verifica)
{
    Passo passo = Risposta(titolo, inizio, pulsante);
    passo.azione = [verifica, rispondi = passo.azione](QWidget& box) {
        verifica(box);
        rispondi(box);
    };
    return passo;
}

// The pages of the prints on the screen, the one the user has in front (the active one) last.
QList<QWidget*> Pagine()
{
    QList<QWidget*> pagine;
    for (QWidget* finestra : QApplication::topLevelWidgets()) {
        if (qobject_cast<QPrintPreviewDialog*>(finestra) != nullptr && finestra->isVisible() &&
            finestra != QApplication::activeWindow()) {
            pagine << finestra;
        }
    }
    if (auto* attiva = qobject_cast<QPrintPreviewDialog*>(QApplication::activeWindow());
        attiva != nullptr && attiva->isVisible()) {
        pagine << attiva;
    }
    return pagine;
}

// Every page of the prints lies over the window (the print's window, its progress window), and is a
// window of its own for the window manager: named as a transient of the print's windows, openbox
// would stack the print's modal windows over it at each raise of their tree.
void ExpectPagineSopra(const QWidget& finestra, const supporto::LettoreX& x)
{
    for (QWidget* pagina : Pagine()) {
        EXPECT_EQ(x.Proprietaria(static_cast<xcb_window_t>(pagina->winId())), 0u)
            << Descrivi(pagina).toStdString() << " nominata al gestore come finestra di un'altra";
        EXPECT_TRUE(
            x.Sopra(static_cast<xcb_window_t>(pagina->winId()), static_cast<xcb_window_t>(finestra.winId())))
            << Descrivi(pagina).toStdString() << " sotto "
            << Descrivi(const_cast<QWidget*>(&finestra)).toStdString();
    }
}

// The part of the box other windows cover.
QRegion ParteCoperta(QWidget& box, const supporto::LettoreX& x)
{
    return x.Coperta(static_cast<xcb_window_t>(box.winId())) & QRect(QPoint(), box.size());
}

// The box lies over every other window: nothing covers it.
void ExpectScoperta(QWidget& box, const supporto::LettoreX& x)
{
    const QRegion coperta = ParteCoperta(box, x);
    EXPECT_TRUE(coperta.isEmpty()) << Descrivi(&box).toStdString() << " coperta in "
                                   << coperta.boundingRect().x() << "," << coperta.boundingRect().y();
}

// The step on a box, taken once nothing covers the box: on two busy cores KWin showed the R/1's copy
// question covered at its corner for a few tenths of a second, then over everything.
Passo UnaVoltaScoperta(Passo passo, const supporto::LettoreX& x)
{
    if (!passo.atteso) {
        passo.atteso = passo.finestra;
    }
    passo.finestra = [trova = passo.finestra, &x]() -> QWidget* {
        QWidget* box = trova();
        return box != nullptr && ParteCoperta(*box, x).isEmpty() ? box : nullptr;
    };
    passo.descrizione += QStringLiteral(", nulla sopra");
    return passo;
}

// Once that many pages are on the screen and the one the user has in front has the keyboard: azione.
// A page an Escape closes stays the active one for a moment, with one page more on the screen: the
// step waits until it is gone.
Passo PaginaInCima(
    int pagine, const supporto::LettoreX& x, std::function<void(QWidget&)> azione = [](QWidget&) {})
{
    return Fuoco(
        QStringLiteral("pagina in cima di %1").arg(pagine),
        [pagine]() -> QWidget* {
            auto* pagina = qobject_cast<QPrintPreviewDialog*>(QApplication::activeWindow());
            return pagina != nullptr && pagina->isVisible() && Pagine().size() == pagine ? pagina : nullptr;
        },
        x, std::move(azione));
}

// The keys the user presses, as the keyboard sends them: to the window the X server gives the keyboard.
constexpr uint32_t TastoInvio = 0xff0d;
constexpr uint32_t TastoEsc = 0xff1b;

// The same, then Escape where the keyboard is.
Passo EscSullaPagina(
    int pagine, const supporto::LettoreX& x, std::function<void(QWidget&)> verifica = [](QWidget&) {})
{
    return PaginaInCima(pagine, x, [verifica, &x](QWidget& pagina) {
        verifica(pagina);
        EXPECT_TRUE(x.Tasto(TastoEsc));
    });
}

// Two Escapes at once, as a user quick on the key presses them: the second reaches the program while
// the keyboard moves from the page the first one closes to the next. Two pages close, and never the
// window under them; the next step finds two pages fewer.
Passo EscDoppioSullaPagina(int pagine, const supporto::LettoreX& x)
{
    Passo passo = PaginaInCima(pagine, x, [&x](QWidget&) {
        EXPECT_TRUE(x.Tasto(TastoEsc));
        EXPECT_TRUE(x.Tasto(TastoEsc));
    });
    passo.descrizione += QStringLiteral(", due Esc");
    return passo;
}

// The pages closed one by one, each by one Escape: it closes the page in front only, and the next
// page has the keyboard.
void ChiudiPagine(std::vector<Passo>& passi, int pagine, const supporto::LettoreX& x)
{
    for (; pagine > 0; --pagine) {
        passi.push_back(EscSullaPagina(pagine, x));
    }
}

// After a print of that many pages: the page in front has the keyboard, one Escape closes that page
// only; the other pages outlive the print window (its button) and the window it was opened from,
// and close one by one.
template <typename Stampa, typename Origine>
void DopoLaStampa(std::vector<Passo>& passi, int pagine, const char* esciStampa, const char* esciOrigine,
                  const supporto::LettoreX& x)
{
    const std::vector<Passo> seguito{
        EscSullaPagina(pagine, x,
                       [&x](QWidget&) {
                           QWidget* stampa = supporto::FinestraVisibile<Stampa>();
                           ASSERT_NE(stampa, nullptr);
                           ExpectPagineSopra(*stampa, x);
                       }),
        PaginaInCima(pagine - 1, x),
        Clic<Stampa>(esciStampa),
        PaginaInCima(pagine - 1, x),
        Clic<Origine>(esciOrigine),
    };
    passi.insert(passi.end(), seguito.begin(), seguito.end());
    ChiudiPagine(passi, pagine - 1, x);
}

// A filter of the X events the walk reads, for as long as it lives. Installed after the program's own
// filter, it reads each event before it.
class FiltroDellaProva : public QAbstractNativeEventFilter
{
public:
    FiltroDellaProva() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~FiltroDellaProva() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    FiltroDellaProva(const FiltroDellaProva&) = delete;
    FiltroDellaProva& operator=(const FiltroDellaProva&) = delete;
};

// The clicks of the user's mouse that reached the program: the window of the last one pressed. The
// window manager may deal with the same click later: a busy metacity did, after the program had it.
class ClicRicevuti : public FiltroDellaProva
{
public:
    bool nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr*) override
    {
        if (tipo == "xcb_generic_event_t") {
            if (const quint32 finestra = platform::FinestraDelClic(messaggio)) {
                m_ultimo = finestra;
            }
        }
        return false;
    }
    xcb_window_t Ultimo() const { return m_ultimo; }
    void Dimentica() { m_ultimo = 0; }

private:
    xcb_window_t m_ultimo = 0;
};

// The marks (LettoreX::Segna) that reached the program: the window of the last one. Read, the program has
// dealt with every event the X server sent it before the mark (the keyboard a window manager handed it).
class SegniLetti : public FiltroDellaProva
{
public:
    bool nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr*) override
    {
        const auto* evento = static_cast<const xcb_generic_event_t*>(messaggio);
        if (tipo == "xcb_generic_event_t" && (evento->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* segno = static_cast<const xcb_client_message_event_t*>(messaggio);
            if (segno->type == Atomo()) {
                m_ultimo = segno->window;
                return true;
            }
        }
        return false;
    }
    xcb_window_t Ultimo() const { return m_ultimo; }
    void Dimentica() { m_ultimo = 0; }

private:
    static xcb_atom_t Atomo()
    {
        static const xcb_atom_t atomo = platform::Atomo(platform::ConnessioneDiQt(), "_ORVALDA_SEGNO");
        return atomo;
    }

    xcb_window_t m_ultimo = 0;
};

// The program reads late that a box got the keyboard, as a program still busy with the click that
// opened it does: the X server's word that the box has the keyboard is held back until the user
// answered it. The user clicks the answer as the box comes. Without a window manager that word is
// the only one; a manager tells the program more ways (its offer of the keyboard, the active window
// it names), and there the box is answered once it has the keyboard.
class FuocoInRitardo : public FiltroDellaProva
{
public:
    bool nativeEventFilter(const QByteArray& tipo, void* messaggio, qintptr*) override
    {
        if (!m_attivo || tipo != "xcb_generic_event_t" ||
            (static_cast<const xcb_generic_event_t*>(messaggio)->response_type & 0x7f) != XCB_FOCUS_IN) {
            return false;
        }
        const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box != nullptr &&
               static_cast<const xcb_focus_in_event_t*>(messaggio)->event == box->internalWinId();
    }
    void Trattieni(bool attivo) { m_attivo = attivo; }

private:
    bool m_attivo = false;
};

// The click that opens a box the program is to read late of (FuocoInRitardo).
template <typename T>
Passo ClicConFuocoInRitardo(const char* pulsante, FuocoInRitardo& ritardo, const supporto::LettoreX& x)
{
    Passo passo = Clic<T>(pulsante);
    passo.azione = [pulsante, &ritardo, &x](QWidget& f) {
        ritardo.Trattieni(!x.ConGestore());
        supporto::Clicca(f, pulsante);
    };
    return passo;
}

// The box answered once the X server gave it the keyboard, before the program read so.
Passo RispostaPrimaDelFuoco(const QString& titolo, const QString& inizio,
                            QMessageBox::StandardButton pulsante, FuocoInRitardo& ritardo,
                            const supporto::LettoreX& x)
{
    Passo passo = Risposta(titolo, inizio, pulsante);
    passo.descrizione += QStringLiteral(" (prima che il programma sappia del fuoco)");
    passo.finestra = [trova = passo.finestra, &x]() -> QWidget* {
        QWidget* box = trova();
        return box != nullptr && x.Fuoco() == static_cast<xcb_window_t>(box->winId()) ? box : nullptr;
    };
    passo.azione = [rispondi = passo.azione, &ritardo, &x](QWidget& box) {
        if (!x.ConGestore()) {
            EXPECT_NE(QApplication::activeWindow(), &box);
        }
        rispondi(box);
        ritardo.Trattieni(false);
    };
    return passo;
}

// The walk of the demo's project 55-2018 (final report not begun): the transmission refused, the
// definitive print refused, section 1 saved (its box answered as it comes), section 4, the auditor
// requested (the identity page read on the way), the auditor's password, the record's outcome list;
// the support request.
std::vector<Passo> PercorsoProgetto55(FuocoInRitardo& ritardo, const supporto::LettoreX& x)
{
    using finalreport::FrmRendiconti;
    const QString tor = QStringLiteral("TORVEXIN");
    std::vector<Passo> passi{
        FuocoPrincipale(x),
        ClicPrincipale("CmdRendiconto"),
        Clic<FrmRendiconti>("cmdInvia"),
        Clic<transmission::Trasmis>("cmdSend"),
        Risposta(QStringLiteral("Trasmissione Rendiconto non abilitata."),
                 QStringLiteral("Il rendiconto non è stato stampato."), QMessageBox::Ok),
        Fuoco(QStringLiteral("trasmissione"), Modale<transmission::Trasmis>(), x),
        Clic<transmission::Trasmis>("CmdEsci"),
        Fuoco(QStringLiteral("rendiconto"), Modale<FrmRendiconti>(), x),
        Clic<FrmRendiconti>("cmdStampaInvia"),
        Clic<transmission::StTrasm>("cmdStDefinitiva"),
        Risposta(tor, QStringLiteral("Dati Revisore mancanti."), QMessageBox::Ok),
        Risposta(tor, QStringLiteral("Compilare tutte le sezioni per procedere con la stampa definitiva."),
                 QMessageBox::Ok),
        Clic<transmission::StTrasm>("cmdRitorna"),
        Clic<FrmRendiconti>("cmdSez1"),
        ClicConFuocoInRitardo<section1::Sez1_Consuntivo>("CmdConfer", ritardo, x),
        RispostaPrimaDelFuoco(tor, QStringLiteral("Salvataggio dati effettuato."), QMessageBox::Ok, ritardo,
                              x),
        Fuoco(QStringLiteral("sezione 1"), Modale<section1::Sez1_Consuntivo>(), x),
        Clic<section1::Sez1_Consuntivo>("CmdEsci"),
        Clic<FrmRendiconti>("cmdSez4"),
        Scrivi(&finalreport::Sez4::TxtAnticipiE, QStringLiteral("4000,00")),
        Clic<finalreport::Sez4>("CmdConf"),
        Clic<FrmRendiconti>("cmdRichiediRev"),
        Clic<auditor::RichiestaRevisore>("CmdDataSistema"),
        Risposta(QStringLiteral("Richiesta Revisore"),
                 QStringLiteral("Confermando l'operazione verrà eseguito lo scarico della data"),
                 QMessageBox::Yes),
        Clic<auditor::RichiestaRevisore>("cmdSend"),
        Risposta(QStringLiteral("Trasmissione dati"),
                 QStringLiteral("Attivazione collegamento con Internet."), QMessageBox::Ok),
        Risposta(tor, QStringLiteral("La richiesta del revisore è stata inviata ed acquisita correttamente."),
                 QMessageBox::Ok),
        Fuoco(QStringLiteral("richiesta del revisore"), Modale<auditor::RichiestaRevisore>(), x),
        Clic<auditor::RichiestaRevisore>("CmdEsci"),
        Clic<FrmRendiconti>("cmdAutocertificato"),
        Scrivi(&auditor::frmPWDrevisore::txtPWD,
               QString::fromLatin1(strumenti::PasswordRevisoreProva::PasswordDemo)),
        Clic<auditor::frmPWDrevisore>("CmdSele2"),
        // The auditor chosen and every amount recognised, as the record's window wants them.
        Clic<auditor::Riconosciuto>("cmdSeleRev"),
        Clic<auditor::RevSele>("CmdSele2"),
        {QStringLiteral("revisore scelto"), Modale<auditor::RevSele>(),
         [](QWidget& f) { supporto::ScegliRiga(static_cast<auditor::RevSele&>(f).GridRevisori, 0); }},
        Clic<auditor::RevSele>("CmdSele2"),
        Clic<auditor::RevSele>("CmdEsci2"),
        Clic<auditor::Riconosciuto>("cmdRiconosciuto"),
        Clic<section1::Sez1_Consuntivo>("cmdQQPP"),
        Clic<auditor::RiconosciutoQQPP>("CmdVidimaTutti"),
        Risposta(QStringLiteral("Vidimazione"), QStringLiteral("Confermando l'operazione verra' vidimato"),
                 QMessageBox::Yes),
        Clic<auditor::RiconosciutoQQPP>("cmdVerifica"),
        Risposta(QStringLiteral("Compilazione Completa"),
                 QStringLiteral("La compilazione dei dati dell'importo riconosciuto è completa."),
                 QMessageBox::Ok),
        Clic<auditor::RiconosciutoQQPP>("SSCommandEsci"),
    };
    for (int riga = 0; riga < 5; ++riga) {
        passi.push_back({QStringLiteral("voce riconosciuta %1").arg(riga),
                         Modale<section1::Sez1_Consuntivo>(), [riga](QWidget& f) {
                             supporto::ScegliRiga(
                                 static_cast<section1::Sez1_Consuntivo&>(f).SpesaRiconosciutoFlexGr, riga);
                         }});
        passi.push_back(Clic<section1::Sez1_Consuntivo>("cmdRiconVoce"));
        passi.push_back(Clic<section1::Sez1_Consuntivo>("cmdCopia"));
        passi.push_back(Clic<section1::Sez1_Consuntivo>("cmdConferma"));
    }
    const std::vector<Passo> seguito{
        Clic<section1::Sez1_Consuntivo>("CmdConfer"),
        Risposta(tor,
                 QStringLiteral(
                     "Salvataggio effettuato. La compilazione dei dati Riconosciuto Certificato è completa."),
                 QMessageBox::Ok),
        Clic<section1::Sez1_Consuntivo>("CmdEsci"),
        Clic<auditor::Riconosciuto>("cmdDatiVerbale"),
        {QStringLiteral("elenco dell'esito"), Modale<auditor::DatiVerbale>(),
         [](QWidget& f) {
             QComboBox* esito = static_cast<auditor::DatiVerbale&>(f).CmbEsito;
             QTest::mouseClick(esito, Qt::LeftButton);
         }},
        {QStringLiteral("elenco dell'esito aperto"),
         []() -> QWidget* {
             auto* verbale = qobject_cast<auditor::DatiVerbale*>(QApplication::activeModalWidget());
             QWidget* elenco = verbale != nullptr ? verbale->CmbEsito->view()->window() : nullptr;
             return elenco != nullptr && elenco->isVisible() ? elenco : nullptr;
         },
         [](QWidget& elenco) {
             QTest::keyClick(elenco.focusWidget() != nullptr ? elenco.focusWidget() : &elenco,
                             Qt::Key_Escape);
         }},
        Clic<auditor::DatiVerbale>("CmdAnnul"),
        Clic<auditor::Riconosciuto>("CmdEsci"),
        FuocoPrincipale(x),
        ClicPrincipale("cmdMailHelp"),
        Fuoco(
            QStringLiteral("richiesta di assistenza"),
            [] { return supporto::FinestraVisibile<server::Browser>(); }, x,
            [&x](QWidget& assistenza) {
                if (QWidget* principale = supporto::FinestraVisibile<home::Main>()) {
                    ExpectSopra(assistenza, *principale, x);
                }
                supporto::Clicca(assistenza, "Command1");
            }),
        FuocoPrincipale(x),
        // A list of the "Stampe" window: its page over it, with the keyboard after the box; one
        // Escape closes the page only.
        ClicPrincipale("cmdGiustificativi"),
        Clic<documents::Main_Giustificativi>("cmdStampa"),
        // Where no printer is set up, the window says so first.
        {QStringLiteral("stampante predefinita"),
         []() -> QWidget* {
             QWidget* davanti = QApplication::activeModalWidget();
             auto* box = qobject_cast<QMessageBox*>(davanti);
             return (box != nullptr && box->windowTitle() == QStringLiteral("Errore sulla stampante")) ||
                            qobject_cast<documents::StQuoteParte*>(davanti) != nullptr
                        ? davanti
                        : nullptr;
         },
         [](QWidget& finestra) {
             if (auto* box = qobject_cast<QMessageBox*>(&finestra)) {
                 QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
             }
         }},
        Clic<documents::StQuoteParte>("cmdStampa_2"),
        Risposta(QStringLiteral("Stampe Rilevazione Giustificativi"), QStringLiteral("Stampa conclusa."),
                 QMessageBox::Ok),
        EscSullaPagina(1, x,
                       [&x](QWidget&) {
                           QWidget* stampe = supporto::FinestraVisibile<documents::StQuoteParte>();
                           ASSERT_NE(stampe, nullptr);
                           ExpectPagineSopra(*stampe, x);
                       }),
        Fuoco(QStringLiteral("stampe"), Modale<documents::StQuoteParte>(), x),
        Clic<documents::StQuoteParte>("cmdAnnul"),
        Clic<documents::Main_Giustificativi>("CmdEsci"),
        FuocoPrincipale(x),
        // The periodic declaration's print: its pages over the print window when the program asks
        // whether it went right; then the page in front has the keyboard, and one Escape closes
        // that page only; the pages outlive the print window.
        ClicPrincipale("cmdDichiar"),
        {QStringLiteral("periodo scelto"), ConPulsante(Modale<home::frmPeriodo>(), "CmdConfer"),
         [](QWidget& f) {
             auto& periodo = static_cast<home::frmPeriodo&>(f);
             // The period after the last one printed (2019/4).
             periodo.cmbAnnoSolare->setCurrentIndex(periodo.cmbAnnoSolare->findText(QStringLiteral("2020")));
             periodo.cmbAnnoSolare_Click();
             periodo.cmbPeriodo->setCurrentIndex(periodo.cmbPeriodo->findText(QStringLiteral("1")));
             periodo.cmbPeriodo_Click();
             supporto::Clicca(periodo, "CmdConfer");
         }},
        Clic<declaration::Main_DichiarazionePeriodica>("cmdStampa"),
        Clic<declaration::StampaDichiarazionediSpesa>("SSCommandEseguiLaStampa"),
        UnaVoltaScoperta(
            RispostaVerificata(QStringLiteral("Conferma avvenuta stampa."),
                               QStringLiteral("Se la stampa è avvenuta correttamente"), QMessageBox::No,
                               [&x](QWidget& box) {
                                   QWidget* stampa =
                                       supporto::FinestraVisibile<declaration::StampaDichiarazionediSpesa>();
                                   ASSERT_NE(stampa, nullptr);
                                   EXPECT_EQ(Pagine().size(), PagineDichiarazione);
                                   ExpectPagineSopra(*stampa, x);
                                   ExpectScoperta(box, x);
                               }),
            x),
    };
    passi.insert(passi.end(), seguito.begin(), seguito.end());
    DopoLaStampa<declaration::StampaDichiarazionediSpesa, declaration::Main_DichiarazionePeriodica>(
        passi, PagineDichiarazione, "SSCommandRitornaAllaSchermataPrincipale", "CmdEsci", x);
    const std::vector<Passo> fine{
        FuocoPrincipale(x),
        // The backup window takes the keyboard.
        ClicPrincipale("cmdBackup"),
        Fuoco(
            QStringLiteral("salvataggio dati"), [] { return supporto::FinestraVisibile<frame::frmBackup>(); },
            x, [](QWidget& salvataggio) { supporto::Clicca(salvataggio, "cmdEsci_0"); }),
        FuocoPrincipale(x),
        ClicPrincipale("CmdEsci"),
    };
    passi.insert(passi.end(), fine.begin(), fine.end());
    return passi;
}

// A box of the R/1 print: the progress window over the print window, the pages printed so far over
// both, the box over everything.
void ExpectSopraLaStampaR1(QWidget& box, const supporto::LettoreX& x)
{
    QWidget* avanzamento = supporto::FinestraVisibile<finalreport::StRendiconti_P>();
    QWidget* stampa = supporto::FinestraVisibile<transmission::StTrasm>();
    ASSERT_NE(avanzamento, nullptr);
    ASSERT_NE(stampa, nullptr);
    // The box is the question of the window in front: the page printed last, before any the progress
    // window.
    QWidget* proprietaria = box.parentWidget() != nullptr ? box.parentWidget()->window() : nullptr;
    ASSERT_NE(proprietaria, nullptr);
    EXPECT_TRUE(Pagine().isEmpty() ? proprietaria == avanzamento
                                   : qobject_cast<QPrintPreviewDialog*>(proprietaria) != nullptr)
        << Descrivi(proprietaria).toStdString();
    ExpectFigliaDi(box, *proprietaria, x);
    ExpectFigliaDi(*avanzamento, *stampa, x);
    // The program keeps the progress window there under every window manager.
    ExpectCentrata(*avanzamento, *stampa, x);
    ExpectPagineSopra(*stampa, x);
    ExpectPagineSopra(*avanzamento, x);
    ExpectScoperta(box, x);
}

// After the R/1 print, back to home.
void DopoLaStampaR1(std::vector<Passo>& passi, const supporto::LettoreX& x)
{
    DopoLaStampa<transmission::StTrasm, finalreport::FrmRendiconti>(passi, PagineR1, "cmdRitorna", "CmdEsci",
                                                                    x);
    passi.push_back(FuocoPrincipale(x));
    passi.push_back(ClicPrincipale("CmdEsci"));
}

// The box the step expects, answered by a key once it has the keyboard, as the user answers it by
// keyboard: Return its default button, Escape the one that cancels. verifica looks at it first.
Passo RispostaTasto(
    const QString& titolo, const QString& inizio, const supporto::LettoreX& x, uint32_t tasto = TastoInvio,
    std::function<void(QWidget&)> verifica = [](QWidget&) {})
{
    const Passo box = Risposta(titolo, inizio, QMessageBox::NoButton);
    Passo passo = Fuoco(box.descrizione, box.finestra, x, [&x, tasto, verifica](QWidget& finestra) {
        verifica(finestra);
        EXPECT_TRUE(x.Tasto(tasto));
    });
    passo.atteso = box.finestra;
    return passo;
}

// The point of the screen where the user clicks the window's body: where no control lies and no
// other window covers it. A null point when the window shows no such place.
QPoint PuntoDaCliccare(QWidget& finestra, const supporto::LettoreX& x)
{
    const auto id = static_cast<xcb_window_t>(finestra.winId());
    const QRegion coperta = x.Coperta(id);
    for (int sy = 8; sy < finestra.height() - 8; sy += 16) {
        for (int sx = 8; sx < finestra.width() - 8; sx += 16) {
            const QWidget* sotto = finestra.childAt(sx, sy);
            if (!coperta.contains(QPoint(sx, sy)) &&
                (sotto == nullptr || (qobject_cast<const QAbstractButton*>(sotto) == nullptr &&
                                      qobject_cast<const QLineEdit*>(sotto) == nullptr &&
                                      qobject_cast<const QComboBox*>(sotto) == nullptr))) {
                return x.Posizione(id) + QPoint(sx, sy);
            }
        }
    }
    return {};
}

// The user's click on the window's body, through the X server as the mouse clicks. False when no
// place of the window shows.
bool ClicSulCorpo(QWidget& finestra, const QString& descrizione, const supporto::LettoreX& x)
{
    const QPoint punto = PuntoDaCliccare(finestra, x);
    EXPECT_FALSE(punto.isNull()) << descrizione.toStdString() << " tutta coperta";
    return !punto.isNull() && x.Clic(punto);
}

// The user's click on the window's body, as ClicSulCorpo clicks. The window manager is asked after
// it (DomandaAlGestore): a click that follows waits until it dealt with this one.
Passo ClicSullaFinestra(const QString& descrizione, std::function<QWidget*()> trova,
                        const supporto::LettoreX& x)
{
    return {QStringLiteral("clic su ") + descrizione, std::move(trova), [descrizione, &x](QWidget& finestra) {
                EXPECT_TRUE(ClicSulCorpo(finestra, descrizione, x));
                EXPECT_TRUE(x.DomandaAlGestore());
            }};
}

// The user's click on the window's body, as ClicSulCorpo clicks, to be followed by the next step once
// ClicTrattato says so: the window manager is asked after it. False when it could not be clicked.
bool ClicDaSeguire(QWidget& finestra, const QString& descrizione, ClicRicevuti& clic,
                   const supporto::LettoreX& x)
{
    clic.Dimentica();
    return ClicSulCorpo(finestra, descrizione, x) && x.DomandaAlGestore();
}

// The last click reached the program in the window, and the window manager dealt with it.
bool ClicTrattato(const QWidget* finestra, const ClicRicevuti& clic, const supporto::LettoreX& x)
{
    return finestra != nullptr && clic.Ultimo() == static_cast<xcb_window_t>(finestra->winId()) &&
           x.GestoreAlPasso();
}

// The user brings a window the pages cover (the print window, the hub) in front from the taskbar: the
// window manager gives it the keyboard. Asked as a taskbar asks, the request reaches a busy window
// manager after what came before it; Qt's own activation set the keyboard on the window at once, ahead
// of the window manager, and metacity, catching up on the pages closed before, gave the keyboard back
// to the page it had last seen in front, under the user's next key. Without a window manager there is
// no taskbar: the program activates it. The click waits until the window manager answered the question
// the step before asked (DomandaAlGestore): a busy manager that gets the click before it dealt with the
// windows closed before gives the keyboard, once it catches up, to the page it saw in front (xfwm4),
// as a user sees the closes done before clicking the taskbar.
Passo DallaBarra(const QString& descrizione, std::function<QWidget*()> trova, const supporto::LettoreX& x)
{
    return {descrizione + QStringLiteral(" dalla barra"),
            [trova = std::move(trova), &x]() -> QWidget* { return x.GestoreAlPasso() ? trova() : nullptr; },
            [&x](QWidget& finestra) {
                if (x.ConGestore()) {
                    EXPECT_TRUE(x.AttivaDallaBarra(static_cast<xcb_window_t>(finestra.winId()),
                                                   platform::OraDelServer()));
                } else {
                    finestra.activateWindow();
                }
            }};
}

// The user clicks the backdrop beside home. Once the click reached the program and the window manager
// dealt with it, home lies in front of the backdrop and the window the user had in front (home, or a
// print's page over it) has the keyboard: openbox, when the window it meant to give the keyboard to after
// a close had gone meanwhile, gave it to the backdrop, and home stayed under it without it. The keyboard
// and the stacking are waited for together: on two busy cores the keyboard reached the window in front a
// moment before home was restacked over the backdrop (openbox, metacity, xfwm4 and KWin).
std::vector<Passo> ClicSulloSfondo(const QString& descrizione, std::function<QWidget*()> davanti,
                                   ClicRicevuti& clic, const supporto::LettoreX& x)
{
    const auto sfondo = [] { return supporto::FinestraVisibile<frame::MDI_Main>(); };
    // Once the window manager dealt with the click before (the click on a page).
    return {{QStringLiteral("clic sullo sfondo"),
             [sfondo, &x]() -> QWidget* { return x.GestoreAlPasso() ? sfondo() : nullptr; },
             [&clic, &x](QWidget& finestra) {
                 ASSERT_TRUE(ClicDaSeguire(finestra, QStringLiteral("sfondo"), clic, x));
             }},
            Fuoco(descrizione +
                      QStringLiteral(" dopo il clic sullo sfondo, la finestra principale sopra lo sfondo"),
                  [sfondo, davanti = std::move(davanti), &clic, &x]() -> QWidget* {
                      QWidget* dietro = sfondo();
                      QWidget* principale = supporto::FinestraVisibile<home::Main>();
                      return ClicTrattato(dietro, clic, x) && principale != nullptr &&
                                     x.Sopra(static_cast<xcb_window_t>(principale->winId()),
                                             static_cast<xcb_window_t>(dietro->winId()))
                                 ? davanti()
                                 : nullptr;
                  },
                  x)};
}

// The window brought in front from the taskbar; once it has the keyboard, Escape on it.
std::vector<Passo> DallaBarraEdEsc(const QString& descrizione, std::function<QWidget*()> trova,
                                   const supporto::LettoreX& x)
{
    return {DallaBarra(descrizione, trova, x),
            Fuoco(descrizione, trova, x, [&x](QWidget&) { EXPECT_TRUE(x.Tasto(TastoEsc)); })};
}

// The auditor's menu on the closed project 03-2021: the check list's print and the balance-release
// record's copy, each answered by Return on its question; the page lies over the window it was
// printed from with the keyboard, and one Escape closes the page only, the keyboard back on that
// window. xfwm4 gave the keyboard, when the question closed, to home, and Qt handed it to the modal
// window once the page was up: the page went under home and Escape closed the window under it.
std::vector<Passo> PercorsoMenuRevisore(const supporto::LettoreX& x)
{
    using auditor::Riconosciuto;
    using checklists::CheckList;
    const auto paginaSopra = [&x](auto* finestra) {
        return [&x, finestra](QWidget&) {
            QWidget* sotto = finestra();
            ASSERT_NE(sotto, nullptr);
            ExpectPagineSopra(*sotto, x);
        };
    };
    return {
        ClicPrincipale("CmdRendiconto"),
        Clic<finalreport::FrmRendiconti>("cmdAutocertificato"),
        Scrivi(&auditor::frmPWDrevisore::txtPWD,
               QString::fromLatin1(strumenti::PasswordRevisoreProva::PasswordDemo)),
        Clic<auditor::frmPWDrevisore>("CmdSele2"),
        Clic<Riconosciuto>("cmdCompilaCheckCList"),
        Clic<CheckList>("cmdStOneCheckList"),
        RispostaTasto(QStringLiteral("Conferma stampa check list"),
                      QStringLiteral("Confermando l'operazione verrà prodotta la stampa della check list."),
                      x),
        EscSullaPagina(1, x, paginaSopra(&supporto::FinestraVisibile<CheckList>)),
        Fuoco(QStringLiteral("check list"), Modale<CheckList>(), x),
        Clic<CheckList>("CmdEsci"),
        Fuoco(QStringLiteral("certificazione del riconosciuto"), Modale<Riconosciuto>(), x),
        Clic<Riconosciuto>("cmdStampaVerbale"),
        RispostaTasto(QStringLiteral("Stampa Verbale Svincolo Saldo"),
                      QStringLiteral("Il Verbale di Svincolo Saldo risulta già essere stato stampato"), x),
        EscSullaPagina(1, x, paginaSopra(&supporto::FinestraVisibile<Riconosciuto>)),
        Fuoco(QStringLiteral("certificazione del riconosciuto"), Modale<Riconosciuto>(), x),
        Clic<Riconosciuto>("CmdEsci"),
        FuocoPrincipale(x),
        ClicPrincipale("CmdEsci"),
    };
}

// The R/1 printed twice over on the closed project 03-2021, the first print's pages still open: each
// Escape on a page closes that page and gives the keyboard to the next page, the second print's and
// then the first's, never to the print window under them; two Escapes pressed at once close two
// pages. Then the print window and the hub, each brought in front from the taskbar and closed by
// Escape: the keyboard goes back to the pages; a click on the page in front and Escape: the next page,
// not home (openbox gave home the keyboard and raised it over the pages).
std::vector<Passo> PercorsoPagineAperte(ClicRicevuti& clic, const supporto::LettoreX& x)
{
    using finalreport::FrmRendiconti;
    using transmission::StTrasm;
    const auto ristampa = [](std::vector<Passo>& passi) {
        const std::vector<Passo> stampa{
            Clic<StTrasm>("cmdStDefinitiva"),
            Risposta(QStringLiteral("TORVEXIN"),
                     QStringLiteral("La stampa del modello R1 è già stata prodotta"), QMessageBox::Yes),
            Risposta(QStringLiteral("TORVEXIN"), QStringLiteral("Stampa completata."), QMessageBox::Ok),
            Risposta(QStringLiteral("Stampa Mod.R1 COPIA"), QStringLiteral("Stampare una COPIA"),
                     QMessageBox::No),
        };
        passi.insert(passi.end(), stampa.begin(), stampa.end());
    };
    std::vector<Passo> passi{
        ClicPrincipale("CmdRendiconto"),
        Clic<FrmRendiconti>("cmdStampaInvia"),
    };
    ristampa(passi);
    // The user sees the pages, goes back to the print window, which they cover, and prints again.
    const auto dopoIlGestore = [&x](QWidget&) { EXPECT_TRUE(x.DomandaAlGestore()); };
    passi.push_back(PaginaInCima(PagineR1, x, dopoIlGestore));
    passi.push_back(DallaBarra(QStringLiteral("stampa"), Modale<StTrasm>(), x));
    passi.push_back(Fuoco(QStringLiteral("stampa"), Modale<StTrasm>(), x));
    ristampa(passi);
    constexpr int Rimaste = 4;
    int pagine = 2 * PagineR1;
    for (; pagine > 2 * PagineR1 - 4; pagine -= 2) {
        passi.push_back(EscDoppioSullaPagina(pagine, x));
    }
    for (; pagine > Rimaste; --pagine) {
        passi.push_back(EscSullaPagina(pagine, x));
    }
    // The last Escape closed its page before the user turns to the print window.
    passi.push_back(PaginaInCima(Rimaste, x, dopoIlGestore));
    for (const auto& [descrizione, trova] : std::vector<std::pair<QString, std::function<QWidget*()>>>{
             {QStringLiteral("stampa"), Modale<StTrasm>()},
             {QStringLiteral("rendiconto"), Modale<FrmRendiconti>()}}) {
        const std::vector<Passo> chiudi = DallaBarraEdEsc(descrizione, trova, x);
        passi.insert(passi.end(), chiudi.begin(), chiudi.end());
        passi.push_back(PaginaInCima(Rimaste, x, dopoIlGestore));
    }
    const auto paginaDavanti = []() -> QWidget* {
        return qobject_cast<QPrintPreviewDialog*>(QApplication::activeWindow());
    };
    passi.push_back(ClicSullaFinestra(QStringLiteral("pagina in cima"), paginaDavanti, x));
    // The backdrop clicked: home comes in front with its pages over it, the keyboard on the page.
    const std::vector<Passo> sfondo =
        ClicSulloSfondo(QStringLiteral("pagina in cima"), paginaDavanti, clic, x);
    passi.insert(passi.end(), sfondo.begin(), sfondo.end());
    ChiudiPagine(passi, Rimaste, x);
    passi.push_back(FuocoPrincipale(x));
    passi.push_back(ClicPrincipale("CmdEsci"));
    return passi;
}

// Types the text as the user's keyboard does: to the window the X server gives the keyboard to.
void Digita(const QString& testo, const supporto::LettoreX& x)
{
    for (const QChar carattere : testo) {
        EXPECT_TRUE(x.Tasto(carattere.unicode())) << carattere.toLatin1();
    }
}

// The modal window of that class has the keyboard, the box the focus, and the box that text.
template <typename T>
std::function<QWidget*()> CasellaConTesto(QLineEdit* T::*casella, const QString& testo,
                                          const supporto::LettoreX& x)
{
    return [casella, testo, &x]() -> QWidget* {
        auto* finestra = qobject_cast<T*>(QApplication::activeModalWidget());
        return finestra != nullptr && QApplication::activeWindow() == finestra &&
                       x.Fuoco() == static_cast<xcb_window_t>(finestra->winId()) &&
                       (finestra->*casella)->hasFocus() && (finestra->*casella)->text() == testo
                   ? finestra
                   : nullptr;
    };
}

// The user types into a box of the modal window in goes, by the keyboard, clicking between them on
// windows the modal window blocks (in their bodies): once a click reached the program and the window
// manager dealt with it, the next go. Every key reaches the box, and what was typed before stays there.
// A busy metacity dealt with a click after the program had it and the next keys were typed, and warned
// that the box's window had a user's time later than the click's.
template <typename T>
void ScriviTraIClic(std::vector<Passo>& passi, QLineEdit* T::*casella, const QStringList& pezzi,
                    const std::vector<std::pair<QString, std::function<QWidget*()>>>& bloccate,
                    ClicRicevuti& clic, const supporto::LettoreX& x)
{
    passi.push_back({QStringLiteral("casella vuota, scrive ") + pezzi[0],
                     CasellaConTesto(casella, QString(), x),
                     [testo = pezzi[0], &x](QWidget&) { Digita(testo, x); }});
    QString scritto = pezzi[0];
    for (qsizetype i = 1; i < pezzi.size(); ++i) {
        const auto& [descrizione, bloccata] = bloccate[static_cast<std::size_t>(i - 1)];
        passi.push_back({QStringLiteral("\"%1\" nella casella, clic su %2").arg(scritto, descrizione),
                         CasellaConTesto(casella, scritto, x), [bloccata, descrizione, &clic, &x](QWidget&) {
                             QWidget* finestra = bloccata();
                             ASSERT_NE(finestra, nullptr) << descrizione.toStdString();
                             ASSERT_TRUE(ClicDaSeguire(*finestra, descrizione, clic, x));
                         }});
        passi.push_back({QStringLiteral("clic su %1 arrivato, scrive %2").arg(descrizione, pezzi[i]),
                         [bloccata, &clic, &x]() -> QWidget* {
                             QWidget* finestra = bloccata();
                             return ClicTrattato(finestra, clic, x) ? finestra : nullptr;
                         },
                         [testo = pezzi[i], &x](QWidget&) { Digita(testo, x); }});
        scritto += pezzi[i];
    }
}

// The center of the window's control on the screen, where the user clicks it.
QPoint CentroDi(QWidget& controllo, const supporto::LettoreX& x)
{
    QWidget* finestra = controllo.window();
    return x.Posizione(static_cast<xcb_window_t>(finestra->winId())) +
           controllo.mapTo(finestra, controllo.rect().center());
}

// Section 4 of project 55's final report, its advances typed in three goes between clicks on home and
// on the hub, which section 4 blocks; then the auditor's password prompt, its password typed in two
// goes round a click on the hub. The keyboard stays with the modal window and every key reaches its
// box: "Conferma" saves what was typed, the password opens the auditor's menu. Back at home, a click on
// the backdrop brings home in front of it again, with the keyboard.
std::vector<Passo> PercorsoClicSulleFinestreBloccate(ClicRicevuti& clic, const supporto::LettoreX& x)
{
    using auditor::frmPWDrevisore;
    using finalreport::FrmRendiconti;
    using finalreport::Sez4;
    const std::pair<QString, std::function<QWidget*()>> principale{
        QStringLiteral("finestra principale"), [] { return supporto::FinestraVisibile<home::Main>(); }};
    const std::pair<QString, std::function<QWidget*()>> rendiconto{
        QStringLiteral("rendiconto"), [] { return supporto::FinestraVisibile<FrmRendiconti>(); }};
    std::vector<Passo> passi{
        ClicPrincipale("CmdRendiconto"),
        Clic<FrmRendiconti>("cmdSez4"),
        Fuoco(QStringLiteral("sezione 4"), Modale<Sez4>(), x,
              [&x](QWidget& sezione) {
                  ASSERT_TRUE(x.Clic(CentroDi(*static_cast<Sez4&>(sezione).TxtAnticipiE, x)));
              }),
    };
    ScriviTraIClic(passi, &Sez4::TxtAnticipiE,
                   {QStringLiteral("12"), QStringLiteral("34"), QStringLiteral("56")},
                   {principale, rendiconto}, clic, x);
    const QString password = QString::fromLatin1(strumenti::PasswordRevisoreProva::PasswordDemo);
    passi.push_back(
        {QStringLiteral("\"123456\" negli anticipi, Conferma"),
         CasellaConTesto(&Sez4::TxtAnticipiE, QStringLiteral("123456"), x),
         [&x](QWidget& sezione) { ASSERT_TRUE(x.Clic(CentroDi(*static_cast<Sez4&>(sezione).CmdConf, x))); }});
    passi.push_back(Clic<FrmRendiconti>("cmdAutocertificato"));
    passi.push_back(Fuoco(QStringLiteral("password del revisore"), Modale<frmPWDrevisore>(), x));
    ScriviTraIClic(passi, &frmPWDrevisore::txtPWD, {password.left(8), password.mid(8)}, {rendiconto}, clic,
                   x);
    const std::vector<Passo> fine{
        {QStringLiteral("password scritta, Conferma"), CasellaConTesto(&frmPWDrevisore::txtPWD, password, x),
         [](QWidget& richiesta) { supporto::Clicca(richiesta, "CmdSele2"); }},
        // The auditor's menu goes back to home.
        Clic<auditor::Riconosciuto>("CmdEsci"),
        FuocoPrincipale(x),
    };
    passi.insert(passi.end(), fine.begin(), fine.end());
    const std::vector<Passo> sfondo = ClicSulloSfondo(
        QStringLiteral("finestra principale"), [] { return Principale(); }, clic, x);
    passi.insert(passi.end(), sfondo.begin(), sfondo.end());
    passi.push_back(ClicPrincipale("CmdEsci"));
    return passi;
}

// The walk of the demo's closed project 03-2021 (printed and transmitted): the e-mail prompt before
// a further transmission, the definitive print asked again, refused, then made: its progress window
// over the print window, its pages over both and the progress window's boxes over everything; after
// the print the page in front has the keyboard, one Escape closes that page only, and the pages
// outlive the print window and the hub.
std::vector<Passo> PercorsoProgetto03(const supporto::LettoreX& x)
{
    using finalreport::FrmRendiconti;
    const auto sopraAvanzamento = [&x](QWidget& box) { ExpectSopraLaStampaR1(box, x); };
    std::vector<Passo> passi{
        ClicPrincipale("CmdRendiconto"),
        Clic<FrmRendiconti>("cmdInvia"),
        Clic<transmission::Trasmis>("cmdSend"),
        Risposta(QStringLiteral("Trasmissione del Rendiconto"),
                 QStringLiteral("Il rendiconto risulta essere già stato trasmesso."), QMessageBox::Ok),
        Clic<transmission::frmInet>("Cmd_Esci"),
        Fuoco(QStringLiteral("trasmissione"), Modale<transmission::Trasmis>(), x),
        Clic<transmission::Trasmis>("CmdEsci"),
        Clic<FrmRendiconti>("cmdStampaInvia"),
        Clic<transmission::StTrasm>("cmdStDefinitiva"),
        Risposta(QStringLiteral("TORVEXIN"), QStringLiteral("La stampa del modello R1 è già stata prodotta"),
                 QMessageBox::No),
        Fuoco(QStringLiteral("stampa"), Modale<transmission::StTrasm>(), x),
        Clic<transmission::StTrasm>("cmdStDefinitiva"),
        Risposta(QStringLiteral("TORVEXIN"), QStringLiteral("La stampa del modello R1 è già stata prodotta"),
                 QMessageBox::Yes),
        // The boxes answered by keyboard, each as soon as it has the keyboard: the next box is asked
        // while the X server still takes the keyboard back from the one before.
        UnaVoltaScoperta(RispostaTasto(QStringLiteral("TORVEXIN"), QStringLiteral("Stampa completata."), x,
                                       TastoInvio, sopraAvanzamento),
                         x),
        UnaVoltaScoperta(RispostaTasto(QStringLiteral("Stampa Mod.R1 COPIA"),
                                       QStringLiteral("Stampare una COPIA"), x, TastoEsc, sopraAvanzamento),
                         x),
    };
    DopoLaStampaR1(passi, x);
    return passi;
}

// The same project's first definitive print: when the program asks whether the print went right,
// its pages are in view over the print's windows, the question over them. The answer No leaves the
// project open.
std::vector<Passo> PercorsoPrimaStampa(const supporto::LettoreX& x)
{
    const auto sopraAvanzamento = [&x](QWidget& box) { ExpectSopraLaStampaR1(box, x); };
    std::vector<Passo> passi{
        ClicPrincipale("CmdRendiconto"),
        Clic<finalreport::FrmRendiconti>("cmdStampaInvia"),
        Clic<transmission::StTrasm>("cmdStDefinitiva"),
        Risposta(QStringLiteral("CONFERMA STAMPA DEFINITIVA"),
                 QStringLiteral("Effettuando la stampa 'DEFINITIVA'"), QMessageBox::Yes),
        UnaVoltaScoperta(RispostaVerificata(QStringLiteral("TORVEXIN"), QStringLiteral("Stampa completata."),
                                            QMessageBox::Ok, sopraAvanzamento),
                         x),
        UnaVoltaScoperta(RispostaVerificata(QStringLiteral("Stampa Mod.R1 COPIA"),
                                            QStringLiteral("Stampare una COPIA"), QMessageBox::No,
                                            sopraAvanzamento),
                         x),
        UnaVoltaScoperta(RispostaVerificata(QStringLiteral("TORVEXIN"),
                                            QStringLiteral("La stampa è avvenuta correttamente?"),
                                            QMessageBox::No,
                                            [&x](QWidget& box) {
                                                EXPECT_EQ(Pagine().size(), PagineR1);
                                                ExpectSopraLaStampaR1(box, x);
                                            }),
                         x),
    };
    DopoLaStampaR1(passi, x);
    return passi;
}

// The expense document editor opened from the register's list again and again, as a user edits one
// document after another: each time it opens centred over the list, its frame wholly on the screen,
// however late the window manager frames it and although the editor fills its boxes as it is shown; and
// from its map on its frame stands there, to the pixel, in every change the server told. A frame of 1x1
// (KWin's, before it grows round the window) shows nothing. A program that lets Qt take a late answer of
// the server's for the editor's size has openbox map it at the screen's corner, its title bar above the
// screen (a resize Qt asks with a place it was told for a moment); one that fits its height once it is on
// the screen moves it 10 pixels.
std::vector<Passo> PercorsoEditorSullElenco(const supporto::LettoreX& x, supporto::SorveglianzaX& sorveglianza)
{
    using documents::ElencoGiustificativi;
    using documents::Fatture;
    std::vector<Passo> passi{
        ClicPrincipale("cmdGiustificativi"),
        Clic<documents::Main_Giustificativi>("cmdGiustificativi"),
    };
    for (int volta = 1; volta <= AperturaEditor; ++volta) {
        passi.push_back(Clic<ElencoGiustificativi>("cmd_Modifica"));
        passi.push_back({QStringLiteral("editor sopra l'elenco, apertura %1").arg(volta),
                         ConPulsante(Modale<Fatture>(), "cmd_Annulla"), [&x, &sorveglianza, volta](QWidget& editor) {
                             QWidget* elenco = supporto::FinestraVisibile<ElencoGiustificativi>();
                             ASSERT_NE(elenco, nullptr);
                             ExpectCentrata(editor, *elenco, x);
                             sorveglianza.Aggiorna();
                             const auto id = static_cast<xcb_window_t>(editor.winId());
                             const QRect posto = x.CorniceSulloSchermo(id);
                             const QList<QRect> posti = sorveglianza.PostiDallaMappa(id);
                             EXPECT_FALSE(posti.isEmpty()) << "apertura " << volta << ": mappa non vista";
                             for (const QRect& stava : posti) {
                                 if (stava.width() > 1 || stava.height() > 1) {
                                     EXPECT_TRUE(stava.size() == posto.size() &&
                                                 (stava.topLeft() - posto.topLeft()).manhattanLength() <= 1)
                                         << "apertura " << volta << ": cornice a " << stava.x() << ","
                                         << stava.y() << " " << stava.width() << "x" << stava.height()
                                         << " dalla mappa, al suo posto a " << posto.x() << "," << posto.y()
                                         << " " << posto.width() << "x" << posto.height();
                                 }
                             }
                             supporto::Clicca(editor, "cmd_Annulla");
                         }});
        passi.push_back(Risposta(QStringLiteral("Annulla"), QStringLiteral("Confermi annullamento operazione?"),
                                 QMessageBox::Yes));
    }
    const std::vector<Passo> fine{
        Clic<ElencoGiustificativi>("CmdEsci2"),
        Clic<documents::Main_Giustificativi>("CmdEsci"),
        FuocoPrincipale(x),
        ClicPrincipale("CmdEsci"),
    };
    passi.insert(passi.end(), fine.begin(), fine.end());
    return passi;
}

// The closed project's R/1 printed again while the user minimises the print window: what the user
// minimised stays minimised. At the print's last box the pages stay in front, over the hub and home, the
// page in front has the keyboard, and each Escape closes a page, never a window behind the pages; the
// print window comes back when the user brings it back from the taskbar. openbox, metacity and xfwm4
// restored it over the pages when the program gave it the keyboard at the last box, and openbox the hub
// and home with it: the first Escape closed the print window, the second the hub.
std::vector<Passo> PercorsoStampaRidotta(SegniLetti& segni, const supporto::LettoreX& x)
{
    using finalreport::FrmRendiconti;
    using transmission::StTrasm;
    const auto stampa = [] { return supporto::FinestraVisibile<StTrasm>(); };
    const auto ridotta = [stampa, &x] {
        QWidget* finestra = stampa();
        return finestra != nullptr && x.Ridotta(static_cast<xcb_window_t>(finestra->winId()));
    };
    const auto pagineDavanti = [ridotta, &x](QWidget&) {
        EXPECT_TRUE(ridotta()) << "la finestra di stampa ridotta dall'utente è tornata sullo schermo";
        for (QWidget* sotto : {static_cast<QWidget*>(supporto::FinestraVisibile<FrmRendiconti>()),
                               static_cast<QWidget*>(supporto::FinestraVisibile<home::Main>())}) {
            if (sotto != nullptr) {
                ExpectPagineSopra(*sotto, x);
            }
        }
    };
    const auto cornice = [&x](const QWidget& finestra) {
        return x.CorniceSulloSchermo(static_cast<xcb_window_t>(finestra.winId()));
    };
    // Where the user moved the print window to before printing: the frame left and the frame reached.
    const auto spostata = std::make_shared<std::pair<QRect, std::optional<QRect>>>();
    std::vector<Passo> passi{
        ClicPrincipale("CmdRendiconto"),
        Clic<FrmRendiconti>("cmdStampaInvia"),
        // The user moves the print window aside, from the pager: brought back from the taskbar later, it
        // stands there still.
        {QStringLiteral("l'utente sposta la finestra di stampa"), Modale<StTrasm>(),
         [spostata, cornice, &x](QWidget& stampa) {
             spostata->first = cornice(stampa);
             EXPECT_TRUE(x.Sposta(static_cast<xcb_window_t>(stampa.winId()),
                                  spostata->first.topLeft() - QPoint(150, 80)));
         }},
        {QStringLiteral("finestra di stampa spostata"),
         [spostata, cornice]() -> QWidget* {
             QWidget* stampa = Modale<StTrasm>()();
             if (stampa == nullptr || cornice(*stampa).topLeft() == spostata->first.topLeft()) {
                 return nullptr;
             }
             spostata->second = cornice(*stampa);
             return stampa;
         },
         [](QWidget&) {}},
    };
    // The user minimises the print window before printing; the window manager hands the keyboard to
    // another window of the program's, which the print window blocks, and the program passes it on to the
    // window in front, the print window itself: asked to activate it, openbox, xfwm4 and KWin brought it
    // back at once, against the user's minimise. xfwm4 hands the keyboard on before it writes the window's
    // state: the program, finding the window Normal in that gap, asked xfwm4 to activate it, and xfwm4
    // restored it once minimised. It stays minimised until the user brings it back from the taskbar.
    const std::vector<Passo> riduzione{
        {QStringLiteral("l'utente riduce la finestra di stampa prima di stampare"), Modale<StTrasm>(),
         [&x](QWidget& stampa) {
             EXPECT_TRUE(x.Riduci(static_cast<xcb_window_t>(stampa.winId())));
             EXPECT_TRUE(x.DomandaAlGestore());
         }},
        // Once the window manager has minimised it and handed the keyboard on: a mark after that. A busy
        // xfwm4 answers the question before it minimises the window.
        {QStringLiteral("finestra di stampa ridotta prima di stampare"),
         [stampa, ridotta, &x]() -> QWidget* { return x.GestoreAlPasso() && ridotta() ? stampa() : nullptr; },
         [&segni, &x](QWidget& stampa) {
             segni.Dimentica();
             x.Segna(static_cast<xcb_window_t>(stampa.winId()));
         },
         {}, false},
        // The program has dealt with the keyboard handed to it, and the X server with what the program
        // asked then (a round trip on the program's own connection); the manager is asked after it.
        {QStringLiteral("il programma ha letto il gestore"),
         [stampa, &segni]() -> QWidget* {
             QWidget* finestra = stampa();
             return finestra != nullptr && segni.Ultimo() == static_cast<xcb_window_t>(finestra->winId())
                        ? finestra
                        : nullptr;
         },
         [&x](QWidget&) {
             xcb_connection_t* qt = platform::ConnessioneDiQt();
             ASSERT_NE(qt, nullptr);
             free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
             EXPECT_TRUE(x.DomandaAlGestore());
         },
         {}, false},
        {QStringLiteral("la finestra di stampa resta ridotta"),
         [stampa, &x]() -> QWidget* { return x.GestoreAlPasso() ? stampa() : nullptr; },
         [ridotta](QWidget& stampa) {
             EXPECT_TRUE(ridotta() && stampa.isMinimized())
                 << "la finestra di stampa ridotta dall'utente è tornata sullo schermo da sé";
         },
         {}, false},
    };
    passi.insert(passi.end(), riduzione.begin(), riduzione.end());
    Passo ritornoPrima =
        DallaBarra(QStringLiteral("finestra di stampa ridotta prima di stampare"), stampa, x);
    ritornoPrima.leggere = false;
    passi.push_back(ritornoPrima);
    passi.push_back(Fuoco(QStringLiteral("finestra di stampa tornata"), Modale<StTrasm>(), x));
    const std::vector<Passo> stampaRidotta{
        Clic<StTrasm>("cmdStDefinitiva"),
        Risposta(QStringLiteral("TORVEXIN"), QStringLiteral("La stampa del modello R1 è già stata prodotta"),
                 QMessageBox::Yes),
        // As the print runs, the user minimises the print window once the progress window stands on the
        // screen (a manager that maps a modal window brings back the window it belongs to), without waiting
        // to read it: a quiet machine prints the pages in less than a second.
        {QStringLiteral("l'utente riduce la finestra di stampa"),
         []() -> QWidget* {
             QWidget* avanzamento = Modale<finalreport::StRendiconti_P>()();
             return avanzamento != nullptr && !platform::InCollocazione(*avanzamento) ? avanzamento : nullptr;
         },
         [stampa, &x](QWidget&) {
             ASSERT_NE(stampa(), nullptr);
             EXPECT_TRUE(x.Riduci(static_cast<xcb_window_t>(stampa()->winId())));
         },
         {}, false},
        // Once the window manager has minimised it and the program knows. The print's last box may come
        // first, over the page in front, where a busy manager deals with the minimise after the print's end:
        // the step waits for the minimise all the same.
        {QStringLiteral("finestra di stampa ridotta"),
         [ridotta, stampa]() -> QWidget* {
             return ridotta() && stampa()->isMinimized() ? QApplication::activeModalWidget() : nullptr;
         },
         [](QWidget&) {},
         Risposta(QStringLiteral("TORVEXIN"), QStringLiteral("Stampa completata."), QMessageBox::NoButton)
             .finestra,
         false},
        RispostaTasto(QStringLiteral("TORVEXIN"), QStringLiteral("Stampa completata."), x),
        RispostaTasto(QStringLiteral("Stampa Mod.R1 COPIA"), QStringLiteral("Stampare una COPIA"), x, TastoEsc),
    };
    passi.insert(passi.end(), stampaRidotta.begin(), stampaRidotta.end());
    // Every page but the last closed, each by one Escape. With no page left on the screen, metacity
    // 3.46 aborts as it takes the keyboard from the last one ("meta_window_unmanage: assertion failed"),
    // having no window to give it to: the user brings the print window back first.
    for (int pagine = PagineR1; pagine > 1; --pagine) {
        passi.push_back(EscSullaPagina(pagine, x, pagineDavanti));
    }
    // The last page has the keyboard, and the window manager has dealt with the closes before: the user
    // sees it, then brings the print window back from the taskbar, and leaves it; the last page outlives
    // it. (The last page is read once the print window is back.)
    Passo ultima = PaginaInCima(1, x, [&x](QWidget&) { EXPECT_TRUE(x.DomandaAlGestore()); });
    ultima.leggere = false;
    Passo dallaBarra = DallaBarra(
        QStringLiteral("finestra di stampa"),
        [stampa, ridotta]() -> QWidget* { return ridotta() ? stampa() : nullptr; }, x);
    // A window the user minimised shows nothing to read; brought back, metacity keeps the last page (its
    // transient) over it, which may cover it whole.
    dallaBarra.leggere = false;
    Passo tornata = Fuoco(QStringLiteral("finestra di stampa"), Modale<StTrasm>(), x);
    tornata.leggere = false;
    // Once the manager has shown it whole again (openbox draws it growing out of the taskbar first).
    Passo alSuoPosto{QStringLiteral("finestra di stampa tornata dove l'utente l'ha messa"),
                     [spostata, cornice]() -> QWidget* {
                         QWidget* stampa = Modale<StTrasm>()();
                         return stampa != nullptr && spostata->second && !platform::InCollocazione(*stampa) &&
                                        cornice(*stampa).size() == spostata->second->size()
                                    ? stampa
                                    : nullptr;
                     },
                     [spostata, cornice](QWidget& stampa) {
                         const QRect ora = cornice(stampa);
                         EXPECT_EQ(ora.topLeft(), spostata->second->topLeft())
                             << "la finestra di stampa riportata dalla barra a " << ora.x() << "," << ora.y()
                             << " invece che dove l'utente l'ha messa, " << spostata->second->x() << ","
                             << spostata->second->y();
                     },
                     {},
                     false};
    Passo ritorna = Clic<StTrasm>("cmdRitorna");
    ritorna.leggere = false;
    const std::vector<Passo> fine{
        ultima,
        dallaBarra,
        tornata,
        alSuoPosto,
        ritorna,
        EscSullaPagina(1, x),
        Clic<FrmRendiconti>("CmdEsci"),
        FuocoPrincipale(x),
        ClicPrincipale("CmdEsci"),
    };
    passi.insert(passi.end(), fine.begin(), fine.end());
    return passi;
}

// A new installation: the start's choice, the identification, the identity page read, the project
// list with the keyboard.
std::vector<Passo> PercorsoNuovaInstallazione(const supporto::LettoreX& x)
{
    return {
        Clic<frame::frmImpExp_Avvio>("optProcedi"),
        Clic<frame::frmImpExp_Avvio>("cmdConferma"),
        Scrivi(&server::FrmPwd::txtGRupo, QStringLiteral("A")),
        Scrivi(&server::FrmPwd::TxtOper, QStringLiteral("9001")),
        Scrivi(&server::FrmPwd::txtEMail, QStringLiteral("segreteria@ente-fittizio.example")),
        Clic<server::FrmPwd>("cmdConferma"),
        Fuoco(QStringLiteral("elenco delle pratiche"), Modale<server::FrmListPrat>(), x),
        {QStringLiteral("elenco delle pratiche al centro dello schermo"),
         ConPulsante(Modale<server::FrmListPrat>(), "Command1"),
         [&x](QWidget& elenco) {
             const QRect schermo = elenco.screen()->availableGeometry();
             const QRect posto(x.Posizione(static_cast<xcb_window_t>(elenco.winId())), elenco.size());
             if (!x.ConGestore()) {
                 EXPECT_LT((posto.center() - schermo.center()).manhattanLength(), 64);
             }
             supporto::Clicca(elenco, "Command1");
         }},
        // Without a project the start cannot go on.
        Risposta(QStringLiteral("Orvalda"), QStringLiteral("Non tutti i file .Tx1 sono presenti"),
                 QMessageBox::Ok),
    };
}

// The walks where the user visits another application while typing: into section 4's advances, into
// section 3's IBAN.
const QString PercorsoVisite = QStringLiteral("visite ");
const QString PercorsoVisiteAnticipi = PercorsoVisite + QStringLiteral("anticipi");
const QString PercorsoVisiteIban = PercorsoVisite + QStringLiteral("iban");

bool ConVisite(const QString& percorso)
{
    return percorso.startsWith(PercorsoVisite);
}

// Another application of the desktop on the program's X server: xlogo, a client of its own, in the
// screen's corner where no window of the program lies. Ended with the object.
class AltraApplicazione
{
public:
    explicit AltraApplicazione(const supporto::LettoreX& x)
        : m_x(x), m_connessione(xcb_connect(nullptr, nullptr))
    {
        m_processo.start(QStringLiteral("xlogo"),
                         {QStringLiteral("-geometry"), QStringLiteral("%1x%1+0+0").arg(Lato)});
        EXPECT_TRUE(m_processo.waitForStarted(10000)) << "xlogo: " << m_processo.errorString().toStdString();
    }
    ~AltraApplicazione()
    {
        m_processo.kill();
        m_processo.waitForFinished(10000);
        xcb_disconnect(m_connessione);
    }
    AltraApplicazione(const AltraApplicazione&) = delete;
    AltraApplicazione& operator=(const AltraApplicazione&) = delete;

    // Its window on the screen; 0 before it is there.
    xcb_window_t Finestra() const { return m_x.FinestraDiNome("xlogo"); }

    // The user clicks its window. A window manager gives it the keyboard for that click; without one,
    // the keyboard is set on it, as a desktop without a manager leaves to the application.
    bool Attiva() const
    {
        const xcb_window_t finestra = Finestra();
        if (finestra == 0 || !m_x.Clic(m_x.Posizione(finestra) + QPoint(Lato / 2, Lato / 2))) {
            return false;
        }
        if (m_x.ConGestore()) {
            return m_x.DomandaAlGestore();
        }
        xcb_set_input_focus(m_connessione, XCB_INPUT_FOCUS_POINTER_ROOT, finestra, XCB_CURRENT_TIME);
        return xcb_flush(m_connessione) > 0;
    }

    // It has the keyboard, and Qt knows that no window of the program has it.
    bool HaLaTastiera() const
    {
        const xcb_window_t finestra = Finestra();
        return finestra != 0 && m_x.Fuoco() == finestra && QApplication::activeWindow() == nullptr;
    }

private:
    static constexpr int Lato = 120;
    const supporto::LettoreX& m_x;
    xcb_connection_t* m_connessione;
    QProcess m_processo;
};

// The user types into a box of the modal window in goes, visiting the other application between them:
// a click on its window, keys typed there, and once Qt knows the program without the keyboard, a click
// on the modal window's body to come back. Through every visit the box keeps what was typed, the caret
// after it, and the next go goes on from there.
template <typename T>
void ScriviTraLeVisite(std::vector<Passo>& passi, QLineEdit* T::*casella, const QStringList& pezzi,
                       const std::shared_ptr<AltraApplicazione>& altra, const supporto::LettoreX& x)
{
    passi.push_back({QStringLiteral("casella vuota, scrive ") + pezzi[0],
                     CasellaConTesto(casella, QString(), x),
                     [testo = pezzi[0], &x](QWidget&) { Digita(testo, x); }});
    QString scritto = pezzi[0];
    for (qsizetype i = 1; i < pezzi.size(); ++i) {
        passi.push_back({QStringLiteral("\"%1\" nella casella, clic sull'altra applicazione").arg(scritto),
                         CasellaConTesto(casella, scritto, x),
                         [altra](QWidget&) { ASSERT_TRUE(altra->Attiva()); }});
        passi.push_back({QStringLiteral("l'altra applicazione ha la tastiera: vi scrive, poi clic sul corpo"),
                         [altra]() -> QWidget* {
                             return altra->HaLaTastiera()
                                        ? qobject_cast<T*>(QApplication::activeModalWidget())
                                        : nullptr;
                         },
                         [&x](QWidget& finestra) {
                             Digita(QStringLiteral("zz"), x);
                             EXPECT_TRUE(ClicSulCorpo(finestra, QStringLiteral("finestra della casella"), x));
                             EXPECT_TRUE(x.DomandaAlGestore());
                         }});
        passi.push_back(
            {QStringLiteral("di ritorno, \"%1\" nella casella, scrive %2").arg(scritto, pezzi[i]),
             [trova = CasellaConTesto(casella, scritto, x), casella]() -> QWidget* {
                 QWidget* finestra = trova();
                 const QLineEdit* box = finestra != nullptr ? static_cast<T*>(finestra)->*casella : nullptr;
                 return box != nullptr && box->cursorPosition() == box->text().size() ? finestra : nullptr;
             },
             [testo = pezzi[i], &x](QWidget&) { Digita(testo, x); }});
        scritto += pezzi[i];
    }
}

// Section 4's advances (PercorsoVisiteAnticipi) or section 3's IBAN, typed in three goes with a visit to
// another application between them, then confirmed with a click on "Conferma": what was typed is what is
// stored (ExpectScrittiTraLeVisite). The IBAN is typed in small letters, which only leaving the box turns
// into capitals.
std::vector<Passo> PercorsoConVisite(const QString& percorso, const supporto::ProgrammaDiProva& programma,
                                     const supporto::LettoreX& x)
{
    using finalreport::FrmRendiconti;
    using finalreport::Sez4;
    using finalreport::Sezione3;
    const auto altra = std::make_shared<AltraApplicazione>(x);
    std::vector<Passo> passi{
        {QStringLiteral("l'altra applicazione sullo schermo, finestra principale: CmdRendiconto"),
         ConPulsante([altra]() -> QWidget* { return altra->Finestra() != 0 ? Principale() : nullptr; },
                     "CmdRendiconto"),
         [](QWidget& principale) { supporto::Clicca(principale, "CmdRendiconto"); }},
    };
    if (percorso == PercorsoVisiteAnticipi) {
        const std::vector<Passo> sezione{
            Clic<FrmRendiconti>("cmdSez4"),
            Fuoco(QStringLiteral("sezione 4"), Modale<Sez4>(), x,
                  [&x](QWidget& sezione) {
                      ASSERT_TRUE(x.Clic(CentroDi(*static_cast<Sez4&>(sezione).TxtAnticipiE, x)));
                  }),
        };
        passi.insert(passi.end(), sezione.begin(), sezione.end());
        ScriviTraLeVisite(passi, &Sez4::TxtAnticipiE,
                          {QStringLiteral("1234"), QStringLiteral("56"), QStringLiteral("78")}, altra, x);
        passi.push_back({QStringLiteral("\"12345678\" negli anticipi, Conferma"),
                         CasellaConTesto(&Sez4::TxtAnticipiE, QStringLiteral("12345678"), x),
                         [&x](QWidget& sezione) {
                             ASSERT_TRUE(x.Clic(CentroDi(*static_cast<Sez4&>(sezione).CmdConf, x)));
                         }});
    } else {
        // The project's IBAN emptied, as a new project has none: the user types all of it.
        supporto::ContestoDiProva c;
        c->PercorsoDatabase = programma.Database();
        frame::RiapriBaseDati(*c);
        c->DatabaseAperto->Esegui(
            QStringLiteral("UPDATE Rendiconti_Frontespizio_Sez3 SET bancaIBAN = NULL WHERE NumPratica = ?"),
            {QStringLiteral("DEMO-55-2018-001")});
        c->DatabaseAperto->Chiudi();
        const std::vector<Passo> sezione{
            Clic<FrmRendiconti>("cmdSez3"),
            Fuoco(QStringLiteral("sezione 3"), Modale<Sezione3>(), x,
                  [&x](QWidget& sezione) {
                      ASSERT_TRUE(x.Clic(CentroDi(*static_cast<Sezione3&>(sezione).txtIban, x)));
                  }),
        };
        passi.insert(passi.end(), sezione.begin(), sezione.end());
        ScriviTraLeVisite(
            passi, &Sezione3::txtIban,
            {QStringLiteral("it60x05428"), QStringLiteral("11101"), QStringLiteral("000000123456")}, altra,
            x);
        passi.push_back(
            {QStringLiteral("IBAN scritto, Conferma"),
             CasellaConTesto(&Sezione3::txtIban, QStringLiteral("it60x0542811101000000123456"), x),
             [&x](QWidget& sezione) {
                 ASSERT_TRUE(x.Clic(CentroDi(*static_cast<Sezione3&>(sezione).CmdConf, x)));
             }});
    }
    const std::vector<Passo> fine{
        Clic<FrmRendiconti>("CmdEsci"),
        FuocoPrincipale(x),
        ClicPrincipale("CmdEsci"),
    };
    passi.insert(passi.end(), fine.begin(), fine.end());
    return passi;
}

// What a walk with the visits stored: every key typed in the program, none of those typed elsewhere.
void ExpectScrittiTraLeVisite(const QString& percorso, const QString& database)
{
    supporto::ContestoDiProva c;
    c->PercorsoDatabase = database;
    frame::RiapriBaseDati(*c);
    const QVariantList pratica{QStringLiteral("DEMO-55-2018-001")};
    if (percorso == PercorsoVisiteAnticipi) {
        EXPECT_EQ(
            c->DatabaseAperto
                ->ValoreScalare(
                    QStringLiteral("SELECT TotaleAnticipiEuro FROM Rendiconti WHERE NumPratica = ?"), pratica)
                .toDouble(),
            12345678.0);
    } else {
        EXPECT_EQ(
            c->DatabaseAperto
                ->ValoreScalare(
                    QStringLiteral("SELECT bancaIBAN FROM Rendiconti_Frontespizio_Sez3 WHERE NumPratica = ?"),
                    pratica)
                .toString(),
            QStringLiteral("IT60X0542811101000000123456"));
    }
    c->DatabaseAperto->Chiudi();
}

// The child's side: the program's own start on the X server of DISPLAY, the user's walk driven by
// a timer inside its event loops.
void EseguiPercorso(const QString& percorso)
{
    // What the parent reads of a child it has to stop is what reached the pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const supporto::LettoreX x;
    ASSERT_TRUE(x.Connesso());
    // One key pressed is one key, however late a busy server reads its release (ServerX).
    ASSERT_FALSE(x.TastiRipetuti());

    strumenti::ServiziRegioneProva servizi(ORVALDA_CARTELLA_DEMO);
    ASSERT_TRUE(servizi.Avvia());
    const QString connessione = QStringLiteral("[CONNESSIONE]\n") + servizi.SezioneConnessione() +
                                strumenti::VerbaleRevisoreProva::SezioneCertificazione(servizi.Origine());
    const bool nuova = percorso == PercorsoNuova;
    supporto::ProgrammaDiProva programma(
        nuova ? QStringLiteral("[BaseDati]\nDatabase=\n[Installazione]\nTipo=\n") + connessione
              : QStringLiteral("[BaseDati]\nDatabase=\nNFileDB=3\n") + connessione,
        nuova ? QStringLiteral(ORVALDA_MODELLO) : QStringLiteral(ORVALDA_DATABASE_DEMO));
    ASSERT_TRUE(programma.Pronto());
    // The report files, as the run command lays them out in the program folder: the closed project's
    // walk prints its R/1.
    const QDir report(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report"));
    for (const QString& nome : report.entryList({QStringLiteral("*.rpt")})) {
        ASSERT_TRUE(QFile::copy(report.filePath(nome), QFileInfo(programma.Database()).dir().filePath(nome)));
    }
    if (percorso == PercorsoDemo03 || percorso == PercorsoPrima || percorso == PercorsoRevisore ||
        percorso == PercorsoPagine || percorso == PercorsoRidotta) {
        // The user chose the closed project as the current one; for its first print, as it was
        // before it was printed.
        supporto::ContestoDiProva c;
        c->PercorsoDatabase = programma.Database();
        frame::RiapriBaseDati(*c);
        c->DatabaseAperto->Esegui(QStringLiteral(
            "UPDATE Impostazioni SET NumPratica = 'DEMO-03-2021-001', AnnGest = '2021', CodDiret = 3"));
        if (percorso == PercorsoPrima) {
            c->DatabaseAperto->Esegui(QStringLiteral("UPDATE Corsi SET RendicontoTrasmesso = 0, DataStampa = "
                                                     "NULL WHERE NumPratica = 'DEMO-03-2021-001'"));
        }
        c->DatabaseAperto->Chiudi();
    }

    supporto::SorveglianzaX sorveglianza;
    ASSERT_TRUE(sorveglianza.Connessa());
    ClicRicevuti clic;
    FuocoInRitardo ritardo;
    SegniLetti segni;
    std::vector<Passo> passi = percorso == PercorsoDemo55     ? PercorsoProgetto55(ritardo, x)
                               : percorso == PercorsoDemo03   ? PercorsoProgetto03(x)
                               : percorso == PercorsoPrima    ? PercorsoPrimaStampa(x)
                               : percorso == PercorsoRevisore ? PercorsoMenuRevisore(x)
                               : percorso == PercorsoPagine   ? PercorsoPagineAperte(clic, x)
                               : percorso == PercorsoClic     ? PercorsoClicSulleFinestreBloccate(clic, x)
                               : percorso == PercorsoEditor   ? PercorsoEditorSullElenco(x, sorveglianza)
                               : percorso == PercorsoRidotta  ? PercorsoStampaRidotta(segni, x)
                               : ConVisite(percorso)          ? PercorsoConVisite(percorso, programma, x)
                                                              : PercorsoNuovaInstallazione(x);
    Osservatore osservatore(x, sorveglianza);
    // The window in front when each action still running began, the latest last.
    std::vector<const QWidget*> inCorso;
    std::size_t indice = 0;
    // The window the last step acted on.
    QPointer<QWidget> agita;
    // The windows whose place the walk has looked at, each once it was shown.
    QSet<QWidget*> collocate;
    QDeadlineTimer scadenza(SecondiPasso * 1000);
    bool interrotto = false;
    const auto interrompi = [&](const QString& motivo) {
        ADD_FAILURE() << motivo.toStdString() << "\nfinestre: " << FinestreVisibili().toStdString()
                      << "\nattiva: " << Descrivi(QApplication::activeWindow()).toStdString()
                      << ", finestra del fuoco per Qt: "
                      << DescriviFinestraQt(QGuiApplication::focusWindow()).toStdString()
                      << ", pop-up: " << Descrivi(QApplication::activePopupWidget()).toStdString()
                      << ", fuoco X: " << x.Fuoco() << " " << DescriviX(x.Fuoco()).toStdString()
                      << ", casella: " << Casella().toStdString() << "\nultimo passo fatto: "
                      << (indice > 0 ? passi[indice - 1].descrizione.toStdString() : std::string("nessuno"));
        interrotto = true;
    };
    QDeadlineTimer fine(QDeadlineTimer::Forever);
    QTimer utente;
    QObject::connect(&utente, &QTimer::timeout, [&] {
        if (interrotto) {
            // Every event loop of the program ends, the windows' own included; a program that goes
            // on all the same (its start-up has no event loop of its own) is stopped, its failures
            // written out.
            QCoreApplication::exit(3);
            if (fine.isForever()) {
                fine.setRemainingTime(10000);
            } else if (fine.hasExpired()) {
                std::fflush(stdout);
                std::_Exit(1);
            }
            return;
        }
        const bool quieto = osservatore.Guarda();
        // A window hidden or gone is looked at again when shown again (a new one may take its address).
        const QWidgetList finestre = QApplication::topLevelWidgets();
        for (auto vista = collocate.begin(); vista != collocate.end();) {
            vista = finestre.contains(*vista) && (*vista)->isVisible() ? std::next(vista) : collocate.erase(vista);
        }
        const Passo* passo = indice < passi.size() ? &passi[indice] : nullptr;
        QWidget* finestra = passo != nullptr ? passo->finestra() : nullptr;
        auto* messaggio = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QWidget* atteso = passo != nullptr && passo->atteso ? passo->atteso() : finestra;
        // The box the last step pressed a key on stays until the X server delivers the key.
        if (messaggio != nullptr && atteso != messaggio && messaggio != agita &&
            osservatore.Letta(messaggio)) {
            interrompi(QStringLiteral("messaggio inatteso dopo il passo \"%1\": %2")
                           .arg(indice > 0 ? passi[indice - 1].descrizione : QString(), Descrivi(messaggio)));
            return;
        }
        if (passo == nullptr) {
            // The last step leaves the program.
            if (scadenza.hasExpired()) {
                interrompi(QStringLiteral("il programma non finisce dopo l'ultimo passo"));
            }
            return;
        }
        // The program still works on the last action (its command waits for the services in a loop
        // of its own) unless that action opened a window now in front.
        const bool occupato = !inCorso.empty() && inCorso.back() == QApplication::activeModalWidget();
        // The window the step acts on is on the screen as the program painted it, where the program
        // placed it.
        if (finestra == nullptr || !quieto || occupato ||
            (passo->leggere &&
             (!osservatore.Dipinta(finestra->window()) || platform::InCollocazione(*finestra->window())))) {
            if (scadenza.hasExpired()) {
                interrompi(QStringLiteral("passo non raggiunto in %1 s: %2%3")
                               .arg(SecondiPasso)
                               .arg(passo->descrizione,
                                    finestra != nullptr && quieto && !occupato
                                        ? (platform::InCollocazione(*finestra->window())
                                               ? QStringLiteral("\nla sua finestra mai ferma al suo posto: ")
                                               : QStringLiteral("\nla sua finestra mai letta come dipinta: ")) +
                                              Descrivi(finestra->window())
                                        : QString()));
            }
            return;
        }
        if (passo->leggere && !collocate.contains(finestra->window())) {
            collocate.insert(finestra->window());
            ExpectAlSuoPosto(*finestra->window(), x);
        }
        ++indice;
        agita = finestra;
        scadenza.setRemainingTime(SecondiPasso * 1000);
        // Out of this timer's call: a window the action opens runs its own event loop inside it,
        // in which this timer must keep firing.
        QTimer::singleShot(0, finestra,
                           [&inCorso, azione = passo->azione, bersaglio = QPointer<QWidget>(finestra)] {
                               if (bersaglio != nullptr) {
                                   inCorso.push_back(QApplication::activeModalWidget());
                                   azione(*bersaglio);
                                   inCorso.pop_back();
                               }
                           });
    });
    utente.start(20);

    platform::MessaggiQt messaggi;
    try {
        programma.Esegui(messaggi);
    } catch (const platform::FineProgramma&) {
        // The new installation's walk leaves the project list: the program ends there.
    } catch (...) {
        ADD_FAILURE() << "il programma si è fermato con un'eccezione";
    }
    utente.stop();
    EXPECT_FALSE(interrotto);
    EXPECT_EQ(indice, passi.size()) << "passi fatti: " << indice;
    if (percorso == PercorsoClic) {
        // What section 4 saved: every key the user typed.
        supporto::ContestoDiProva c;
        c->PercorsoDatabase = programma.Database();
        frame::RiapriBaseDati(*c);
        EXPECT_EQ(c->DatabaseAperto
                      ->ValoreScalare(
                          QStringLiteral("SELECT TotaleAnticipiEuro FROM Rendiconti WHERE NumPratica = ?"),
                          {QStringLiteral("DEMO-55-2018-001")})
                      .toDouble(),
                  123456.0);
        c->DatabaseAperto->Chiudi();
    }
    if (ConVisite(percorso)) {
        ExpectScrittiTraLeVisite(percorso, programma.Database());
    }
}

// The test's side: an X server of its own, the window manager when asked, the child run on it.
void EseguiSulServer(const QString& percorso, const QString& gestore = QString())
{
    supporto::ServerX server(QStringLiteral("1600x1000x24"));
    const std::string salta = supporto::PreparaServer(server, gestore);
    if (!salta.empty()) {
        GTEST_SKIP() << salta;
    }
    if (::testing::Test::HasFailure()) {
        return;
    }
    EXPECT_EQ(supporto::EseguiFiglioSulServer(server, QStringLiteral("SchermoFiglio.*"),
                                              QString::fromLatin1(VariabileFiglio), percorso, 240000),
              "");
    supporto::VerificaGestore(server, gestore);
}

} // namespace

// Run only as the child of the cases below, on their X server.
TEST(SchermoFiglio, Percorso)
{
    const QString percorso = qEnvironmentVariable(VariabileFiglio);
    if (percorso.isEmpty()) {
        return;
    }
    EseguiPercorso(percorso);
}

// Each walk without a window manager, then under openbox, metacity, xfwm4 and KWin.
#define ORVALDA_PERCORSI_SCHERMO(Suite, gestore)                                                             \
    TEST(Suite, Progetto55)                                                                                  \
    {                                                                                                        \
        EseguiSulServer(PercorsoDemo55, gestore);                                                            \
    }                                                                                                        \
    TEST(Suite, Progetto03)                                                                                  \
    {                                                                                                        \
        EseguiSulServer(PercorsoDemo03, gestore);                                                            \
    }                                                                                                        \
    TEST(Suite, NuovaInstallazione)                                                                          \
    {                                                                                                        \
        EseguiSulServer(PercorsoNuova, gestore);                                                             \
    }                                                                                                        \
    TEST(Suite, PrimaStampa)                                                                                 \
    {                                                                                                        \
        EseguiSulServer(PercorsoPrima, gestore);                                                             \
    }                                                                                                        \
    TEST(Suite, MenuRevisore)                                                                                \
    {                                                                                                        \
        EseguiSulServer(PercorsoRevisore, gestore);                                                          \
    }                                                                                                        \
    TEST(Suite, PagineAperte)                                                                                \
    {                                                                                                        \
        EseguiSulServer(PercorsoPagine, gestore);                                                            \
    }                                                                                                        \
    TEST(Suite, ClicSulleFinestreBloccate)                                                                   \
    {                                                                                                        \
        EseguiSulServer(PercorsoClic, gestore);                                                              \
    }                                                                                                        \
    TEST(Suite, EditorSullElenco)                                                                            \
    {                                                                                                        \
        EseguiSulServer(PercorsoEditor, gestore);                                                            \
    }

ORVALDA_PERCORSI_SCHERMO(SchermoSenzaGestore, QString())
ORVALDA_PERCORSI_SCHERMO(SchermoConGestore, QStringLiteral("openbox"))
ORVALDA_PERCORSI_SCHERMO(SchermoConMetacity, QStringLiteral("metacity"))
ORVALDA_PERCORSI_SCHERMO(SchermoConXfwm4, QStringLiteral("xfwm4"))
ORVALDA_PERCORSI_SCHERMO(SchermoConKwin, QStringLiteral("kwin_x11"))

// The walk where the user minimises a window, under each window manager: without one no window is
// minimised.
#define ORVALDA_PERCORSI_RIDOTTA(Suite, gestore)                                                             \
    TEST(Suite, StampaConLaFinestraRidotta)                                                                  \
    {                                                                                                        \
        EseguiSulServer(PercorsoRidotta, gestore);                                                           \
    }

ORVALDA_PERCORSI_RIDOTTA(SchermoConGestore, QStringLiteral("openbox"))
ORVALDA_PERCORSI_RIDOTTA(SchermoConMetacity, QStringLiteral("metacity"))
ORVALDA_PERCORSI_RIDOTTA(SchermoConXfwm4, QStringLiteral("xfwm4"))
ORVALDA_PERCORSI_RIDOTTA(SchermoConKwin, QStringLiteral("kwin_x11"))

// The walks with another application's window, without a window manager, under openbox and under KWin.
#define ORVALDA_PERCORSI_VISITE(Suite, gestore)                                                              \
    TEST(Suite, VisiteTraGliAnticipi)                                                                        \
    {                                                                                                        \
        EseguiSulServer(PercorsoVisiteAnticipi, gestore);                                                    \
    }                                                                                                        \
    TEST(Suite, VisiteTraLIban)                                                                              \
    {                                                                                                        \
        EseguiSulServer(PercorsoVisiteIban, gestore);                                                        \
    }

ORVALDA_PERCORSI_VISITE(SchermoSenzaGestore, QString())
ORVALDA_PERCORSI_VISITE(SchermoConGestore, QStringLiteral("openbox"))
ORVALDA_PERCORSI_VISITE(SchermoConKwin, QStringLiteral("kwin_x11"))
