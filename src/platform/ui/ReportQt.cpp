#include "platform/ui/ReportQt.h"

#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QToolBar>

#include "platform/ui/FinestraDavanti.h"
#include "platform/ui/PostoFinestre.h"

namespace platform {

namespace {

void ImpostaPagina(QPrinter& stampante, bool orizzontale)
{
    stampante.setPageLayout(Report::Impaginazione(orizzontale));
}

} // namespace

ReportQt::ReportQt(Contesto& ctx, QWidget* finestra) : Report(ctx), m_finestra(finestra) {}

void ReportQt::MostraAnteprima(std::unique_ptr<QTextDocument> documento, bool orizzontale)
{
    // The pages belong to the window in front (the print's progress window, the print window, the
    // page printed before): its modality leaves them to the user, and a box the print asks then lies
    // over them. They are windows of their own, not the print window's children: closing that
    // window (its Escape, its button) leaves every page the user has not closed.
    QWidget* proprietaria = FinestraDavanti();
    if (proprietaria == nullptr && m_finestra != nullptr) {
        proprietaria = m_finestra->window();
    }
    auto* anteprima = new QPrintPreviewDialog();
    // A window of its own for the window manager, not a dialog of the print's windows: a window
    // manager that keeps a tree of transient windows stacks every modal window of the tree (the
    // print window, the progress window) over every other (openbox), and would put the pages under
    // the windows they were printed from at the print's next box.
    anteprima->setWindowFlags(Qt::Window | (anteprima->windowFlags() & ~Qt::WindowType_Mask));
    anteprima->setAttribute(Qt::WA_DeleteOnClose);
    // Its tool bar stays in the page: Qt's is torn off by a drag on its handle into a window of its
    // own, with no command to put it back (a click on a page, on a busy machine, may land on the
    // handle), and KWin gives such a window the keyboard.
    for (QToolBar* barra : anteprima->findChildren<QToolBar*>()) {
        barra->setMovable(false);
        barra->setFloatable(false);
    }
    anteprima->setWindowTitle(documento->metaInformation(QTextDocument::DocumentTitle));
    if (!nomeStampante.isEmpty()) {
        anteprima->printer()->setPrinterName(nomeStampante);
    }
    ImpostaPagina(*anteprima->printer(), orizzontale);
    // The window owns the document: it paints it again whenever the user changes the page setup.
    QTextDocument* contenuto = documento.release();
    contenuto->setParent(anteprima);
    Messaggi& messaggi = ContestoReport().messaggi;
    QObject::connect(anteprima, &QPrintPreviewDialog::paintRequested, anteprima,
                     [contenuto, &messaggi](QPrinter* stampante) {
                         // No exception may leave a slot.
                         try {
                             Report::DisegnaPagine(*contenuto, *stampante);
                         } catch (const Errore& errore) {
                             messaggi.Mostra(QString::number(errore.Numero()) + QStringLiteral("   ") +
                                             errore.Descrizione() + QStringLiteral("  ") +
                                             QString::number(errore.Numero()));
                         }
                     });
    if (proprietaria != nullptr) {
        AffidaA(*anteprima, *proprietaria);
    }
    // Over the window the print came from, where that window stands when the page is shown (a page
    // of the R/1 over the print window, wherever the user moved it during the print), else over the
    // window it is given to.
    if (m_finestra != nullptr) {
        ApriSopra(*anteprima, m_finestra);
    }
    anteprima->show();
}

void ReportQt::Stampa(QTextDocument& documento, bool orizzontale)
{
    const QPrinterInfo predefinita = QPrinterInfo::defaultPrinter();
    if (predefinita.isNull()) {
        throw Errore(ErroreStampa, QStringLiteral("Nessuna stampante predefinita"));
    }
    QPrinter stampante(predefinita, QPrinter::HighResolution);
    stampante.setDocName(documento.metaInformation(QTextDocument::DocumentTitle));
    ImpostaPagina(stampante, orizzontale);
    AdattaEDisegna(documento, stampante);
}

} // namespace platform
