#pragma once

#include <functional>

#include <QDialog>
#include <QList>

#include "home/ui/ImmaginiProv.h"
#include "home/ui/Main.h"
#include "platform/Contesto.h"

class QFrame;
class QLabel;
class QToolButton;

namespace declaration {

// The windows the declaration menu opens that other parts of the program provide, set by the
// executable. Left empty, a command says that it is not available yet.
struct ApritoriDichiarazione
{
    std::function<void()> DichiarazioneCosti;
    std::function<void()> RiepilogoCosti;
    std::function<void()> TrasmissioneSpese;
    std::function<void()> frmQuestionario;
};

// The menu of the periodic declaration of the current project for the chosen period: costs
// incurred, cost summary, print, and the transmission and half-year questionnaire commands,
// which are built but kept hidden. It writes nothing to the database.
class Main_DichiarazionePeriodica : public QDialog
{
    Q_OBJECT
public:
    Main_DichiarazionePeriodica(platform::Contesto& ctx, ApritoriDichiarazione apritori,
                                QWidget* parent = nullptr);

    QLabel* lblGrOpe;
    QLabel* lblOpe;
    QLabel* lblDenOpe;
    QLabel* lblNumPrat;
    QLabel* lblDenProg;
    QLabel* lblAzione;
    QLabel* imgProv;
    QLabel* Label1;
    QToolButton* cmdDichiarazioneCosti;
    QToolButton* cmdRiepilogoCosti;
    QToolButton* cmdStampa;
    QToolButton* cmdTrasmissioneCosti;
    QToolButton* cmdSez2;
    QToolButton* cmdHelp;
    QToolButton* CmdEsci;
    home::EtichettaMenu* xlblDichiarazioneCosti;
    home::EtichettaMenu* xlblRepilogoCosti;
    home::EtichettaMenu* xlblStampa;
    home::EtichettaMenu* xlblTrasmissioneCosti;
    home::EtichettaMenu* xlblSez2;
    home::EtichettaMenu* xlblAiuto;
    home::EtichettaMenu* xlblEsci;

    // The refresh of each activation: the project's title and the action codes.
    void Form_Activate();
    void EvidenziaVoceMenu(const QString& nome);

public slots:
    void cmdDichiarazioneCosti_Click();
    void cmdRiepilogoCosti_Click();
    void cmdStampa_Click();
    void cmdTrasmissioneCosti_Click();
    void cmdSez2_Click();
    void cmdHelp_Click();
    void CmdEsci_Click();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void MostraDatiOperatore();
    void MostraLogo();
    void DisabilitaQuestionario();
    bool PeriodoFuturo();
    void Apri(const std::function<void()>& apri, const QString& funzione);

    platform::Contesto& m_ctx;
    ApritoriDichiarazione m_apritori;
    home::ImmaginiProv m_immaginiProv;
    QFrame* m_riquadroLogo = nullptr;
    QList<QLabel*> m_etichette;
    QHash<QObject*, QString> m_etichettaDi;
};

} // namespace declaration
