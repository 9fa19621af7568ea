#include "platform/motore/MotoreWebEngine.h"

#include <memory>

#include <QEventLoop>
#include <QInputDialog>
#include <QPointer>
#include <QSslCertificate>
#include <QTimer>
#include <QWebEngineClientCertificateSelection>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

namespace platform {

namespace {

QString DescriviCertificato(const QSslCertificate& certificato)
{
    return certificato.subjectInfo(QSslCertificate::CommonName).join(QStringLiteral(", ")) +
           QStringLiteral(" (") +
           certificato.issuerInfo(QSslCertificate::CommonName).join(QStringLiteral(", ")) +
           QStringLiteral(", scade il ") +
           certificato.expiryDate().date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(')');
}

// The window the user sees the page from: a page read without being shown is kept in a window of
// its own, never shown, that belongs to the window reading it.
QWidget* FinestraVisibile(QWidget* pagina)
{
    QWidget* finestra = pagina->window();
    while (!finestra->isVisible() && finestra->parentWidget() != nullptr) {
        finestra = finestra->parentWidget()->window();
    }
    return finestra;
}

// Judges every request of the pages of a profile, whatever makes it (a page, a frame, a form, a
// picture, a script, a web socket, a worker), and blocks one the rule refuses before it is sent. A
// redirect reaches it only once the engine has handed it to the network (Qt 6.4): the redirects of a
// page or a frame are refused before that by PaginaFiltrata; that of a picture or a script never
// reaches the page.
class FiltroRichieste : public QWebEngineUrlRequestInterceptor
{
public:
    FiltroRichieste(IndirizzoAmmesso ammesso, QObject* genitore)
        : QWebEngineUrlRequestInterceptor(genitore), m_ammesso(std::move(ammesso))
    {
        setObjectName(Nome);
    }

    static inline const QString Nome = QStringLiteral("FiltroRichieste");

    void interceptRequest(QWebEngineUrlRequestInfo& richiesta) override
    {
        if (!m_ammesso || !m_ammesso(richiesta.requestUrl())) {
            richiesta.block(true);
        }
    }

private:
    const IndirizzoAmmesso m_ammesso;
};

// A page whose navigations, and those of its frames (an address, a link, a form's post, each
// redirect), the rule judges before the engine makes them: one it refuses is not made, and the page
// stays as it was.
class PaginaFiltrata : public QWebEnginePage
{
public:
    PaginaFiltrata(IndirizzoAmmesso ammesso, QObject* genitore)
        : QWebEnginePage(genitore), m_ammesso(std::move(ammesso))
    {}

protected:
    bool acceptNavigationRequest(const QUrl& indirizzo, NavigationType, bool) override
    {
        return m_ammesso && m_ammesso(indirizzo);
    }

private:
    const IndirizzoAmmesso m_ammesso;
};

} // namespace

PaginaMotore* MotoreWebEngine::CreaPagina(QWidget* genitore)
{
    auto* pagina = new PaginaWebEngine(genitore, m_ammesso);
    // The filter belongs to the profile, which the pages share: it sees the requests no page makes
    // on its own too (a page's worker scripts).
    QWebEngineProfile* profilo = pagina->page()->profile();
    if (profilo->findChild<QWebEngineUrlRequestInterceptor*>(FiltroRichieste::Nome,
                                                             Qt::FindDirectChildrenOnly) == nullptr) {
        profilo->setUrlRequestInterceptor(new FiltroRichieste(m_ammesso, profilo));
    }
    return pagina;
}

PaginaWebEngine::PaginaWebEngine(QWidget* genitore, const IndirizzoAmmesso& ammesso)
    : QWebEngineView(genitore)
{
    setPage(new PaginaFiltrata(ammesso, this));
    connect(page(), &QWebEnginePage::selectClientCertificate, this,
            [this](QWebEngineClientCertificateSelection selezione) {
                const QList<QSslCertificate> certificati = selezione.certificates();
                if (certificati.isEmpty()) {
                    selezione.selectNone();
                    return;
                }
                if (certificati.size() == 1) {
                    selezione.select(certificati.first());
                    return;
                }
                QStringList descrizioni;
                for (const QSslCertificate& certificato : certificati) {
                    descrizioni << DescriviCertificato(certificato);
                }
                bool scelto = false;
                const QString scelta = QInputDialog::getItem(
                    FinestraVisibile(this), QStringLiteral("Certificato digitale"),
                    QStringLiteral("Scegliere il certificato digitale con cui identificarsi:"), descrizioni,
                    0, false, &scelto);
                const qsizetype indice = descrizioni.indexOf(scelta);
                if (scelto && indice >= 0) {
                    selezione.select(certificati.at(indice));
                } else {
                    selezione.selectNone();
                }
            });
}

TestoPagina PaginaWebEngine::Apri(const QUrl& indirizzo, int secondiAttesa)
{
    TestoPagina pagina;
    QEventLoop attesa;
    QTimer scadenza;
    scadenza.setSingleShot(true);
    bool finita = false;
    bool riuscita = false;
    const auto caricamento = connect(this, &QWebEngineView::loadFinished, &attesa, [&](bool ok) {
        finita = true;
        riuscita = ok;
        attesa.quit();
    });
    connect(&scadenza, &QTimer::timeout, &attesa, &QEventLoop::quit);
    scadenza.start(secondiAttesa * 1000);
    load(indirizzo);
    if (!finita) {
        attesa.exec();
    }
    disconnect(caricamento);
    if (!finita) {
        stop();
        return pagina;
    }
    if (!riuscita) {
        return pagina;
    }
    // The text the page shows: that of its active element, as the login's answer is read. The page
    // has loaded, so reading it is this computer's work: it has a wait of its own, not what the load
    // left of the first (on a busy machine a load that ended near the time-out would read nothing).
    // The answer may come after the time-out, when this wait is gone.
    scadenza.start(secondiAttesa * 1000);
    struct Lettura
    {
        bool letta = false;
        QString testo;
    };
    auto lettura = std::make_shared<Lettura>();
    QPointer<QEventLoop> ciclo(&attesa);
    page()->runJavaScript(
        QStringLiteral("document.activeElement ? document.activeElement.innerText : document.body.innerText"),
        [lettura, ciclo](const QVariant& risultato) {
            lettura->testo = risultato.toString();
            lettura->letta = true;
            if (ciclo) {
                ciclo->quit();
            }
        });
    if (!lettura->letta && scadenza.isActive()) {
        attesa.exec();
    }
    pagina.caricata = lettura->letta;
    pagina.testo = lettura->testo;
    return pagina;
}

QString MotoreWebEngine::Versione() const
{
    return QString::fromLatin1(qWebEngineVersion()) + QStringLiteral(" (Chromium ") +
           QString::fromLatin1(qWebEngineChromiumVersion()) + QLatin1Char(')');
}

} // namespace platform
