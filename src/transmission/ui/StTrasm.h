#pragma once

#include <array>
#include <functional>

#include <QDialog>

#include "platform/Contesto.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace transmission {

// "Stampa Modulo e Trasmissione Dati": the print of the final report's model R/1, as a draft
// (whole or one section) at any time, or in definitive form once the completeness checks pass,
// after a dated copy of the database. The pages are printed by the R/1 print window.
class StTrasm : public QDialog
{
    Q_OBJECT
public:
    StTrasm(platform::Contesto& ctx, QWidget* parent = nullptr);

    QGroupBox* FrameStampa;
    QLineEdit* maskDataStampa;
    QLabel* Label2;
    QFrame* PanSez;
    std::array<QRadioButton*, 7> OptSez{};
    QPushButton* cmdProsegui;
    QPushButton* cmdAnnulla;
    QLabel* lblDirettiva;
    QLabel* lblAnnoGestione;
    QLabel* lblNumPratica;
    QToolButton* cmdStBozza;
    QLabel* LblStBozza;
    QToolButton* cmdStDefinitiva;
    QLabel* Label1;
    QToolButton* cmdImpostaPrinter;
    QLabel* lblImpostaPrinter;
    QToolButton* cmdRitorna;
    QLabel* LblRitorna;

    // Shows the R/1 print window (finalreport::ApriStampaModelloR1 unless a test replaces it).
    std::function<void(const QString& stampante)> StRendiconti_P;

    // The section each option prints.
    static QString SezioneDiOpzione(int indice, const QString& grupOpe);

public slots:
    void cmdStBozza_Click();
    void OptSez_Click(int indice);
    void cmdProsegui_Click();
    void cmdAnnulla_Click();
    void cmdStDefinitiva_Click();
    void cmdImpostaPrinter_Click();
    void cmdRitorna_Click();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    platform::Contesto& m_ctx;
    QString m_stampante;
};

// Shows the dialog modally, as the final-report hub's "Stampa Mod. R/1" does.
void ApriStTrasm(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace transmission
