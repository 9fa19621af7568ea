#include "platform/ui/ReportQt.h"

#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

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
    auto* anteprima = new QPrintPreviewDialog(m_finestra);
    anteprima->setAttribute(Qt::WA_DeleteOnClose);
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
