/*
 * Packs the database in use into an archive and opens the support form in a web page, with the
 * archive's path and a description of the computer in the address. A navigation function, given by
 * the caller or built here on an embedded browser, opens the pages and tells whether they loaded.
 * The access button first checks that a page can be shown and that an address is set, then makes
 * the archive, then navigates. The archives' paths are kept in a list, and the files are removed
 * when the window closes or is destroyed.
 */
#include "server/ui/BrowserAssistenza.h"

#include <QCloseEvent>
#include <QFile>

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/ui/Immagini.h"
#include "platform/RichiestaServizio.h"
#include "platform/ui/Browser.h"
#include "server/Assistenza.h"

namespace server {

namespace {

// Shown at the start and put back when a click stops for want of an address or an archive; a
// failed navigation has a text of its own.
const QString TestoIniziale =
    QStringLiteral("Verifica che la connessione a internet sia attiva e premi il pulsante Accedi");

} // namespace

// ctx is kept by reference, here and in the navigation lambda, so it must outlive the window.
Browser::Browser(platform::Contesto& ctx, QWidget* parent, std::function<bool(const QUrl&)> naviga)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_naviga(std::move(naviga))
{
    setObjectName(QStringLiteral("Browser"));
    setWindowTitle(QStringLiteral("Richiesta Assistenza"));

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::StyledPanel);
    Image2 = new QLabel(Shape1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(frame::Immagini::Immagine(QStringLiteral("imgMailHelp")));
    Label1 = new QLabel(Shape1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Command2 = new QPushButton(QStringLiteral("Accedi"), Shape1);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("Esci"), Shape1);
    Command1->setObjectName(QStringLiteral("Command1"));

    auto* banda = new QHBoxLayout(Shape1);
    banda->addWidget(Image2);
    banda->addWidget(Label1, 1);
    banda->addWidget(Command2);
    banda->addWidget(Command1);

    // With a caller's function WebBrowser1 is a plain placeholder and m_browserMancante stays
    // empty, so Command2_Click goes straight to the address check. The test reads m_naviga because
    // naviga has already been moved from.
    if (m_naviga) {
        WebBrowser1 = new QWidget(this);
    } else {
        auto* pagina = new platform::Browser(this);
        WebBrowser1 = pagina;
        // The page is a child of this window, so the captured pointer stays good as long as
        // m_naviga does. The wait limit is asked for at each navigation, not fixed here.
        m_naviga = [pagina, &ctx](const QUrl& indirizzo) {
            return pagina->Apri(indirizzo, platform::SecondiAttesaServizi(ctx)).caricata;
        };
        m_browserMancante = pagina->MotoreMancante();
    }
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));

    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(Shape1);
    colonna->addWidget(WebBrowser1, 1);
    resize(900, 650);

    connect(Command2, &QPushButton::clicked, this, &Browser::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &Browser::Command1_Click);

    // Taken once and reused by each request, while the memory description is taken again at each
    // click.
    DescrizioneSistema = server::DescrizioneSistema();
    VersioneBrowser = DescrizioneBrowser(platform::VersioneMotore());
    m_naviga(QUrl(QStringLiteral("about:blank")));
    Label1->setText(TestoIniziale);
}

void Browser::Command2_Click()
{
    if (!m_browserMancante.isEmpty()) {
        // Without the page there is nowhere to send the archive: none is made.
        m_ctx.messaggi.Mostra(m_browserMancante, windowTitle(), platform::Icona::Critico);
        return;
    }
    // Without the form's address there is no page to send the archive to: none is made.
    if (PaginaAssistenza(m_ctx).isEmpty()) {
        Label1->setText(TestoIniziale);
        m_ctx.messaggi.Mostra(
            QStringLiteral("Indirizzo del servizio di assistenza non impostato: indicarlo nella chiave "
                           "ASSISTENZA della sezione CONNESSIONE del file ") +
                QDir::toNativeSeparators(m_ctx.PercorsoInCartellaProgramma(QStringLiteral("TORVEXIN.ini"))) +
                QStringLiteral(" e premere di nuovo il pulsante Accedi."),
            QStringLiteral("Richiesta Assistenza"), platform::Icona::Esclamazione);
        return;
    }
    Label1->setText(QStringLiteral("Creazione Backup base dati in corso........"));
    PercorsoArchivioAssistenza = ComprimiBaseDati(m_ctx);
    if (PercorsoArchivioAssistenza.isEmpty()) {
        // Without an archive there is nothing to attach: the page is not opened.
        Label1->setText(TestoIniziale);
        return;
    }
    // Two clicks that give two different paths leave two entries to delete; the same path given
    // twice is listed once.
    if (!m_archivi.contains(PercorsoArchivioAssistenza)) {
        m_archivi << PercorsoArchivioAssistenza;
    }
    Label1->setText(QStringLiteral("Collegamento in corso........"));
    ParametriAssistenza = ComponiRichiestaAssistenza(m_ctx, DescrizioneSistema, VersioneBrowser,
                                                     DescrizioneMemoria(), PercorsoArchivioAssistenza);
    // The archive is kept whatever the outcome, since the page is given its path and not its
    // content. After a failure the next click starts again from ComprimiBaseDati.
    if (m_naviga(IndirizzoAssistenza(m_ctx, ParametriAssistenza))) {
        Label1->setText(QStringLiteral("Collegamento effettuato"));
    } else {
        Label1->setText(QStringLiteral("Collegamento non riuscito: verifica che la connessione a internet sia "
                                       "attiva e premi di nuovo il pulsante Accedi"));
    }
}

void Browser::Command1_Click()
{
    close();
}

// Covers a window destroyed without a close event; after a normal close the list is already empty
// and nothing happens.
Browser::~Browser()
{
    EliminaArchivi();
}

void Browser::closeEvent(QCloseEvent* evento)
{
    EliminaArchivi();
    QWidget::closeEvent(evento);
}

void Browser::EliminaArchivi()
{
    for (const QString& archivio : std::as_const(m_archivi)) {
        QFile::remove(archivio);
    }
    m_archivi.clear();
}

// F1 is consumed here; other keys go on to QWidget.
void Browser::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        m_ctx.messaggi.Mostra(
            QStringLiteral(
                "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova nella "
                "cartella ") +
                QDir::toNativeSeparators(m_ctx.CartellaProgramma()),
            platform::Messaggi::TitoloApplicazione, platform::Icona::Nessuna, platform::Pulsanti::Ok);
        return;
    }
    QWidget::keyPressEvent(evento);
}

} // namespace server
