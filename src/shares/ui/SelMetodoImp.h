#pragma once

#include <functional>

#include <QDialog>

#include "platform/Contesto.h"

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace shares {

// The windows the chooser opens, each modally; its creator passes them in.
struct ApritoriMetodoImp
{
    std::function<void()> Rendicon;
    std::function<void()> RendiconR;
};

// "Rilevazione Spese - metodo di imputazione": documents onto a project, or one document over the
// projects of the pratica. The chosen window opens modally, and the chooser closes after it.
class SelMetodoImp : public QDialog
{
    Q_OBJECT

public:
    SelMetodoImp(platform::Contesto& ctx, ApritoriMetodoImp apritori, QWidget* parent = nullptr);

    QLabel* Label1;
    QRadioButton* optGsuAF;
    QLabel* Label2;
    QRadioButton* optAFsuG;
    QLabel* Label3;
    QPushButton* CmdConfer;
    QPushButton* CmdAnnul;
    QToolButton* cmdAiuto;
    QFrame* Panel_Attesa;

    int ContestoAiuto() const { return m_contestoAiuto; }

public slots:
    void CmdConfer_Click();
    void CmdAnnul_Click();
    void cmdAiuto_Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void FineAttesa();

    platform::Contesto& m_ctx;
    ApritoriMetodoImp m_apritori;
    int m_contestoAiuto = 0;
    bool m_inAttesa = false;
};

} // namespace shares
