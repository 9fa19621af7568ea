#pragma once

#include <memory>
#include <optional>

#include <QDialog>

#include "finalreport/StampaModelloR1.h"
#include "platform/Contesto.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QToolButton;

namespace platform {
class ReportQt;
}

namespace finalreport {

// "Stampa Mod. R/1 di Rendiconto": prints the pages of the final report's model R/1 as soon as it is
// shown, with the print type and date the R/1 print dialog set (ctx.TipoStampa, ctx.DataStampa,
// ctx.SezioneDaStampare) and the print tables it refilled; after a definitive print it offers the
// copy and, the first time, sets the definitive-print lock when the user confirms the print. It
// closes when the print ends; the pages' previews open over the window that opened it, so they
// stay. It lies over the window that opened it, wherever a window manager puts either.
class StRendiconti_P : public QDialog
{
    Q_OBJECT
public:
    explicit StRendiconti_P(platform::Contesto& ctx, QWidget* parent = nullptr);
    ~StRendiconti_P() override;

    QGroupBox* Frame6;
    QLabel* lblAnnoGest;
    QLabel* lblDirettiva;
    QLabel* lblNprat;
    QLabel* lblNumDetermina;
    QLabel* lblDataDetermina;
    QLabel* lblNProt;
    QLabel* LblTipStampa;
    QLabel* LblStampaDi;
    QProgressBar* PrgBar1;
    QLabel* LblPagina;
    QToolButton* CmdEsci;

    // How the pages run and wait; the window sets the runners on its report control, the pause and
    // its own labels. Tests may replace the runner and the pause before the window is shown.
    ServiziStampaR1 servizi;
    // The outcome of the run, once the window has been shown.
    std::optional<EsitoStampaR1> esito;

    // The printer the pages go to ("" for the system's default), as the print dialog's set-up chose it.
    void ImpostaStampante(const QString& nome);
    void MostraCriteri();
    void ImpostaAvanzamento(int percentuale);

public slots:
    void CmdEsci_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void reject() override;

private:
    void Form_Activate();

    platform::Contesto& m_ctx;
    std::unique_ptr<platform::ReportQt> m_report;
    bool m_primaAttivazione = true;
};

// Shows the window modally: the R/1 print dialog's way to print the pages.
void ApriStampaModelloR1(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace finalreport
