#pragma once

#include <QDialog>
#include <QString>

#include "platform/Contesto.h"

class QPushButton;
class QTextBrowser;

namespace frame {

// "Aiuto": the pages of the program's help folder (HTML), shown by the program itself, so that
// help needs no browser. The links between the pages and to their topics are followed inside the
// window; "Guida in PDF" opens the compilation guide with the desktop's handler.
class FinestraAiuto : public QDialog
{
    Q_OBJECT
public:
    explicit FinestraAiuto(platform::Contesto& ctx, QWidget* parent = nullptr);

    // Shows the page (a file of the help folder) at the anchor, when one is given; false when the
    // page cannot be read.
    bool Mostra(const QString& percorso, const QString& ancora);

    QTextBrowser* txtGuida;
    QPushButton* cmdIndietro;
    QPushButton* cmdIndice;
    QPushButton* cmdGuidaPdf;
    QPushButton* cmdChiudi;

private:
    platform::Contesto& m_ctx;
};

// Has the context show help pages in the program's help window: one window, shown beside the
// window that asked (over a modal window too) and brought forward at each request.
void ImpostaFinestraAiuto(platform::Contesto& ctx);

} // namespace frame
