/*
 * Shows local HTML help pages in a dialog built around a QTextBrowser and connects it to the
 * program's context. ImpostaFinestraAiuto stores a function in the context that creates or reuses
 * the window, passes the page and anchor to Mostra, and brings the window forward only when the
 * page could be read. The browser keeps the history, and its signals drive the back button and the
 * title. The window and the stored function hold the context by reference, so it must outlive
 * both.
 */
#include "frame/ui/FinestraAiuto.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"

namespace frame {

FinestraAiuto::FinestraAiuto(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FinestraAiuto"));
    setWindowTitle(QStringLiteral("Aiuto"));
    txtGuida = Controllo(new QTextBrowser(this), QStringLiteral("txtGuida"));
    // Pages on the web go to the browser; the help's own pages stay here.
    txtGuida->setOpenExternalLinks(true);
    cmdIndietro = Controllo(new QPushButton(QStringLiteral("Indietro"), this), QStringLiteral("cmdIndietro"));
    cmdIndice = Controllo(new QPushButton(QStringLiteral("Indice"), this), QStringLiteral("cmdIndice"));
    cmdGuidaPdf =
        Controllo(new QPushButton(QStringLiteral("Guida in PDF"), this), QStringLiteral("cmdGuidaPdf"));
    cmdChiudi = Controllo(new QPushButton(QStringLiteral("Chiudi"), this), QStringLiteral("cmdChiudi"));
    // In a dialog an auto-default button is pressed by Enter, which here would trigger a command
    // while the user is reading.
    for (QPushButton* pulsante : {cmdIndietro, cmdIndice, cmdGuidaPdf, cmdChiudi}) {
        pulsante->setAutoDefault(false);
    }
    // Nothing to go back to yet; backwardAvailable switches the button from here on.
    cmdIndietro->setEnabled(false);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdIndietro);
    pulsanti->addWidget(cmdIndice);
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdGuidaPdf);
    pulsanti->addWidget(cmdChiudi);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtGuida, 1);
    layout->addLayout(pulsanti);

    connect(txtGuida, &QTextBrowser::backwardAvailable, cmdIndietro, &QPushButton::setEnabled);
    connect(cmdIndietro, &QPushButton::clicked, txtGuida, &QTextBrowser::backward);
    connect(cmdIndice, &QPushButton::clicked, this, [this] {
        Mostra(QDir(m_ctx.CartellaProgramma()).filePath(QStringLiteral("HTML/index.html")), QString());
    });
    connect(cmdGuidaPdf, &QPushButton::clicked, this, [this] { ApriGuidaPdf(m_ctx); });
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::close);
    connect(txtGuida, &QTextBrowser::sourceChanged, this, [this] {
        const QString titolo = txtGuida->documentTitle();
        setWindowTitle(titolo.isEmpty() ? QStringLiteral("Aiuto") : QStringLiteral("Aiuto - ") + titolo);
    });

    // A reading width and most of the screen's height.
    const int larghezza = fontMetrics().averageCharWidth() * 100;
    int altezza = fontMetrics().lineSpacing() * 40;
    if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
        // Multiplying before dividing keeps the integer result exact: 40 lines of 20 pixels ask
        // for 800, and a screen with 800 available reduces that to 720.
        altezza = std::min(altezza, schermo->availableSize().height() * 9 / 10);
    }
    resize(QSize(larghezza, altezza).expandedTo(minimumSizeHint()));
}

bool FinestraAiuto::Mostra(const QString& percorso, const QString& ancora)
{
    const QFileInfo pagina(percorso);
    // Checked before the browser is touched, so a failed request leaves the current page in place.
    if (!pagina.isFile() || !pagina.isReadable()) {
        return false;
    }
    txtGuida->setSearchPaths({pagina.absolutePath()});
    QUrl indirizzo = QUrl::fromLocalFile(pagina.absoluteFilePath());
    if (!ancora.isEmpty()) {
        indirizzo.setFragment(ancora);
    }
    if (txtGuida->source().adjusted(QUrl::RemoveFragment) == indirizzo.adjusted(QUrl::RemoveFragment)) {
        // The page is shown already: only its topic changes; no topic is the top of the page (the
        // history's first page may be a topic of it).
        if (ancora.isEmpty()) {
            txtGuida->horizontalScrollBar()->setValue(0);
            txtGuida->verticalScrollBar()->setValue(0);
        } else {
            txtGuida->scrollToAnchor(ancora);
        }
    } else {
        txtGuida->setSource(indirizzo);
    }
    return true;
}

void ImpostaFinestraAiuto(platform::Contesto& ctx)
{
    // Copies of the lambda share this one pointer, and the QPointer inside becomes null when the
    // window is deleted on closing, so a later request creates a new one instead of using a dead
    // object.
    auto finestra = std::make_shared<QPointer<FinestraAiuto>>();
    ctx.MostraPaginaAiuto = [&ctx, finestra](const QString& percorso, const QString& ancora) {
        // Beside the window that asked: a modal window leaves only its own windows usable.
        QWidget* genitore = QApplication::activeModalWidget();
        if (genitore == nullptr) {
            genitore = QApplication::activeWindow();
        }
        // A window made for another parent is closed and replaced, since beside a modal window it
        // could not be used.
        if (*finestra == nullptr || (*finestra)->parentWidget() != genitore) {
            if (*finestra != nullptr) {
                (*finestra)->close();
            }
            *finestra = new FinestraAiuto(ctx, genitore);
            (*finestra)->setAttribute(Qt::WA_DeleteOnClose);
        }
        // Returning before show() means an unreadable page never brings up an empty window; one
        // just created stays hidden and can serve the next request.
        if (!(*finestra)->Mostra(percorso, ancora)) {
            return false;
        }
        (*finestra)->show();
        (*finestra)->raise();
        (*finestra)->activateWindow();
        return true;
    };
}

} // namespace frame
