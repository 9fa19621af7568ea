#pragma once

#include <functional>

#include <QDialog>

#include "platform/Contesto.h"

class QGroupBox;
class QLabel;
class QToolButton;

namespace transmission {

// "Trasmissione Dichiarazione Periodica Spese": sends the periodic declaration of the current
// project and period (after asking the central archive whether it holds the period already) or
// saves a copy of its attachment; both are registered in Dichiarazioni_Trasmesse.
class TrasmissioneSpese : public QDialog
{
    Q_OBJECT
public:
    explicit TrasmissioneSpese(platform::Contesto& ctx, QWidget* parent = nullptr);

    QGroupBox* frmCriteridiTrasmissione;
    QLabel* lblDatoAnnoSolare;
    QLabel* lblTrimestre;
    QLabel* lblDatoDirettiva;
    QLabel* lblDatoAnnoGestione;
    QLabel* lblDatoNumPratica;
    QToolButton* SSCommandSend;
    QToolButton* SSCommandSalva;
    QToolButton* SSCommandDiario;
    QToolButton* SSCommandAiuto;
    QToolButton* SSCommandEsci;
    QLabel* Panel_Attesa; // what the window waits for, shown only while it waits

    // What the window says while the central archive is asked about the period.
    static const QString TestoAttesaArchivi;

    // The windows it opens; tests may replace them (see Trasmis).
    std::function<bool()> frmInet;
    std::function<bool()> IndMail;

    // The checks before either action: the declaration printed, the questionnaire compiled when the
    // period requires it, and a period already registered only when the user goes on.
    bool Verifica_Trasm_Salva();

public slots:
    void SSCommandSend_Click();
    void SSCommandSalva_Click();
    void SSCommandDiario_Click();
    void SSCommandAiuto_Click();
    void SSCommandEsci_Click();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void CaricaEtichette();
    // Runs a step of the copy; a full disk or a device error may be retried. False when the copy
    // is abandoned (the window then closes).
    bool PassoCopia(const std::function<void()>& azione);

    platform::Contesto& m_ctx;
};

void ApriTrasmissioneSpese(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace transmission
