#pragma once

#include "platform/Report.h"

class QWidget;

namespace platform {

// The report print control of the windows: the preview destination opens a print preview window
// (modeless, one per run, as the further pages of a print run each open their own), the printer
// destination prints on the system's default printer.
class ReportQt : public Report
{
public:
    ReportQt(Contesto& ctx, QWidget* finestra);

    // The printer the previews print to, as the user set it up; empty for the system's default.
    QString nomeStampante;

protected:
    void MostraAnteprima(std::unique_ptr<QTextDocument> documento, bool orizzontale) override;
    void Stampa(QTextDocument& documento, bool orizzontale) override;

private:
    QWidget* m_finestra;
};

} // namespace platform
