#pragma once

#include <functional>

#include <QDialog>

#include "platform/Contesto.h"

class QLabel;
class QToolButton;

namespace transmission {

// "Trasmissione dei dati di costo": sends the final report of the current project (once printed
// in definitive form) through the upload window, or saves a copy of its attachment into a folder;
// both count in the register of its transmissions, which the diary shows.
class Trasmis : public QDialog
{
    Q_OBJECT
public:
    explicit Trasmis(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* lblNumPratica;
    QLabel* lblAnnoGestione;
    QLabel* lblDirettiva;
    QToolButton* cmdSend;
    QToolButton* cmdSalva;
    QToolButton* cmdDiario;
    QToolButton* CmdEsci;
    QToolButton* cmdAiuto;
    QLabel* Panel_Attesa; // what the window waits for, shown only while it waits

    // The windows it opens; tests may replace them. frmInet: true after a confirmed upload;
    // IndMail: true once an address was confirmed (the attachment's name in ctx.FileTrasmissione).
    std::function<bool()> frmInet;
    std::function<bool()> IndMail;

public slots:
    void cmdSend_Click();
    void cmdSalva_Click();
    void cmdDiario_Click();
    void CmdEsci_Click();
    void cmdAiuto_Click();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    bool RendicontoStampato();

    platform::Contesto& m_ctx;
};

void ApriTrasmis(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace transmission
