#pragma once

#include <memory>

#include <QDialog>

#include "platform/Contesto.h"
#include "platform/Report.h"

class QLabel;
class QPushButton;

namespace finalreport {

inline const QString ReportPercorsi = QStringLiteral("RPT_PERCORSI_DESTINATARI");

// "Stampa": the path of the current participant into the preview, or of every participant of the
// activity straight onto the printer, one report each.
class TipoStampaPercorso : public QDialog
{
    Q_OBJECT
public:
    // crpt: the report control; the windows' own (preview and printer) when none is given.
    explicit TipoStampaPercorso(platform::Contesto& ctx, QWidget* parent = nullptr,
                                std::unique_ptr<platform::Report> crpt = nullptr);
    ~TipoStampaPercorso() override;

    QLabel* Label1;
    QPushButton* cmdStampaCorrente;
    QPushButton* CmdStampaTutti;
    QPushButton* cmdAnnulla;
    platform::Report& CrtRptStampe() { return *m_report; }

public slots:
    void cmdStampaCorrente_Click();
    void CmdStampaTutti_Click();
    void cmdAnnulla_Click();

private:
    platform::Contesto& m_ctx;
    std::unique_ptr<platform::Report> m_report;
};

} // namespace finalreport
