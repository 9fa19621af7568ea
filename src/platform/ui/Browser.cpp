#include "platform/ui/Browser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QTimer>
#include <QVBoxLayout>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "platform/Trasferimento.h"
#include "platform/ui/MotoreBrowser.h"

// Qt Gui's setter of the context that every OpenGL context made afterwards shares with; it is
// exported, but declared only in a private header that the distribution does not ship.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace platform {

namespace {

// The engine draws through OpenGL contexts shared with the program's. Qt makes the shared one at
// start under Qt::AA_ShareOpenGLContexts, which loads the OpenGL driver into every start (tens of
// megabytes under X): it is made here instead, once, before the engine is loaded, as Qt would
// have made it (kept even when no OpenGL is there: the engine then draws without it).
void PreparaContestoCondiviso()
{
    if (QOpenGLContext::globalShareContext() != nullptr) {
        return;
    }
    auto* contesto = new QOpenGLContext(QCoreApplication::instance());
    contesto->create();
    qt_gl_set_global_share_context(contesto);
}

MotoreBrowser* CaricaMotore()
{
    PreparaContestoCondiviso();
    QPluginLoader caricatore(Browser::NomeMotore);
    auto* motore = qobject_cast<MotoreBrowser*>(caricatore.instance());
    if (motore != nullptr) {
        // The pages' requests follow the rule of the program's own.
        motore->ImpostaIndirizziAmmessi(&Browser::RichiestaAmmessa);
    } else {
        // The loader's own reason (a missing Qt library, a wrong version) is for whoever mends the
        // installation, not for the user's message.
        qWarning("orvalda: browser engine not loaded: %s", qUtf8Printable(caricatore.errorString()));
    }
    return motore;
}

} // namespace

QString TestoMotoreMancante()
{
#ifdef Q_OS_WIN
    const QString file = Browser::NomeMotore + QStringLiteral(".dll");
#else
    const QString file = Browser::NomeMotore + QStringLiteral(".so");
#endif
    return QStringLiteral("Il browser integrato non è disponibile: il modulo \"") + file +
           QStringLiteral("\" non si trova nella cartella del programma (") +
           QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) +
           QStringLiteral(") o non può essere caricato. Reinstallare il programma.");
}

Browser::Browser(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Browser"));
    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    m_motore = CaricaMotore();
    if (m_motore != nullptr) {
        if (parent != nullptr && parent->window()->isVisible()) {
            CreaRiparo();
            m_pagina = m_motore->CreaPagina(m_riparo);
            m_riparo->layout()->addWidget(m_pagina->Widget());
            return;
        }
        m_pagina = m_motore->CreaPagina(this);
        colonna->addWidget(m_pagina->Widget());
        window()->installEventFilter(this);
        return;
    }
    m_mancante = TestoMotoreMancante();
    m_avviso = new QLabel(m_mancante, this);
    m_avviso->setObjectName(QStringLiteral("lblMotoreMancante"));
    m_avviso->setWordWrap(true);
    m_avviso->setAlignment(Qt::AlignCenter);
    colonna->addWidget(m_avviso);
}

void Browser::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (m_riparo != nullptr) {
        // Shown after all: the page takes its place, and its window is drawn through OpenGL from now on.
        window()->installEventFilter(this);
        m_finestraAttiva = QApplication::activeWindow() == window();
        layout()->addWidget(m_pagina->Widget());
        delete m_riparo;
        m_riparo = nullptr;
    }
}

bool Browser::eventFilter(QObject* oggetto, QEvent* evento)
{
    QWidget* finestra = window();
    if (oggetto != finestra) {
        return QWidget::eventFilter(oggetto, evento);
    }
    switch (evento->type()) {
    case QEvent::Show:
        // Qt activates a window it shows once the X server maps it.
        m_finestraAttiva = !finestra->testAttribute(Qt::WA_ShowWithoutActivating);
        break;
    case QEvent::WindowActivate:
        m_finestraAttiva = true;
        break;
    case QEvent::WindowDeactivate:
        // The focus gone to none of the program's windows: its native window is being replaced.
        m_finestraAttiva = QApplication::activeWindow() == nullptr;
        break;
    case QEvent::WinIdChange:
        // The page drawn in a window on the screen makes Qt replace its native window to draw it
        // through OpenGL: the activation it had, or was about to have, would go with the old one,
        // and no window would have the focus.
        if (m_finestraAttiva && finestra->internalWinId() != 0 && finestra->isVisible()) {
            QTimer::singleShot(0, finestra, [finestra] {
                if (finestra->isVisible() && QApplication::activeModalWidget() == nullptr) {
                    finestra->activateWindow();
                }
            });
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(oggetto, evento);
}

void Browser::CreaRiparo()
{
    m_riparo = new QWidget(this, Qt::Window);
    m_riparo->setObjectName(QStringLiteral("RiparoPagina"));
    auto* riparo = new QVBoxLayout(m_riparo);
    riparo->setContentsMargins(0, 0, 0, 0);
}

void Browser::PreparaCaricamento()
{
    // Made with its window and hidden (the project download reads the login page so), the browser
    // would load its page into that window once it is on the screen.
    if (m_riparo == nullptr && !isVisible() && window() != this && window()->isVisible()) {
        CreaRiparo();
        m_riparo->layout()->addWidget(m_pagina->Widget());
    }
}

bool Browser::RichiestaAmmessa(const QUrl& indirizzo)
{
    const QString schema = indirizzo.scheme().toLower();
    if (schema == QLatin1String("data") || schema == QLatin1String("blob")) {
        return true;
    }
    if (schema == QLatin1String("about")) {
        return indirizzo.path() == QLatin1String("blank") || indirizzo.path() == QLatin1String("srcdoc");
    }
    if (schema == QLatin1String("ws") || schema == QLatin1String("wss")) {
        QUrl comePagina(indirizzo);
        comePagina.setScheme(schema == QLatin1String("wss") ? QStringLiteral("https") : QStringLiteral("http"));
        return Trasferimento::IndirizzoAmmesso(comePagina);
    }
    return Trasferimento::IndirizzoAmmesso(indirizzo);
}

TestoPagina Browser::Apri(const QUrl& indirizzo, int secondiAttesa)
{
    TestoPagina pagina;
    if (m_pagina == nullptr) {
        pagina.errore = m_mancante;
        return pagina;
    }
    if (!Trasferimento::IndirizzoAmmesso(indirizzo)) {
        return pagina;
    }
    PreparaCaricamento();
    return m_pagina->Apri(indirizzo, secondiAttesa);
}

void Browser::Carica(const QUrl& indirizzo)
{
    if (m_pagina != nullptr) {
        PreparaCaricamento();
        m_pagina->Carica(indirizzo);
    }
}

QString Browser::Versione() const
{
    return m_motore != nullptr ? m_motore->Versione() : QString();
}

QString VersioneMotore()
{
    const MotoreBrowser* motore = CaricaMotore();
    return motore != nullptr ? motore->Versione() : QString();
}

QByteArray OpzioniMotore(const QByteArray& opzioniUtente, bool amministratore, bool modalitaDebug)
{
    QByteArray opzioni = opzioniUtente.trimmed();
    if (opzioni.isEmpty() && amministratore) {
        opzioni = "--no-sandbox";
    }
    // The engine writes its errors (a certificate refused, a GPU it cannot use) on the standard
    // error: the user sees each one as a message box, or needs none. Fatal ones stay.
    if (!modalitaDebug && !opzioni.contains("--log-level") && !opzioni.contains("--enable-logging")) {
        opzioni += opzioni.isEmpty() ? "--log-level=3" : " --log-level=3";
    }
    return opzioni;
}

void PreparaBrowser(bool modalitaDebug)
{
    bool amministratore = false;
#ifdef Q_OS_UNIX
    amministratore = ::geteuid() == 0;
#endif
    const QByteArray opzioniUtente = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const QByteArray opzioni = OpzioniMotore(opzioniUtente, amministratore, modalitaDebug);
    if (opzioni != opzioniUtente) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", opzioni);
    }
    if (!modalitaDebug) {
        // The pages' console ("js") and the engine's set-up report. Rules the user gives through
        // QT_LOGGING_RULES or QT_LOGGING_CONF still take precedence.
        QLoggingCategory::setFilterRules(QStringLiteral("js=false\nqt.webenginecontext.info=false"));
    }
}

} // namespace platform
