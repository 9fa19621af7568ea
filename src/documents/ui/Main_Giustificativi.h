#pragma once

#include <QDialog>
#include <QHash>
#include <QList>

#include "documents/ui/ApritoriGiustificativi.h"
#include "home/ui/ImmaginiProv.h"
#include "platform/Contesto.h"

class QFrame;
class QLabel;
class QToolButton;

namespace home {
class EtichettaMenu;
}

namespace documents {

// The expense-documents menu: the register, the quote-parte entry, the cost summary and the
// prints, with the operator, the project, its objective and the province logo. Every activation
// (its first showing and the return from each window it opens) marks the working area.
class Main_Giustificativi : public QDialog
{
    Q_OBJECT
public:
    Main_Giustificativi(platform::Contesto& ctx, ApritoriGiustificativi apritori, QWidget* parent = nullptr);

    QToolButton* cmdGiustificativi;
    QToolButton* cmdQP;
    QToolButton* cmdRiepilogoCosti;
    QToolButton* cmdStampa;
    QToolButton* cmdHelp;
    QToolButton* CmdEsci;
    home::EtichettaMenu* xlblGiustificativi;
    home::EtichettaMenu* xlblQP;
    home::EtichettaMenu* xlblRiepilogoCosti;
    home::EtichettaMenu* xlblStampa;
    home::EtichettaMenu* xlblAiuto;
    home::EtichettaMenu* xlblEsci;

    QLabel* lblGrOpe;
    QLabel* lblOpe;
    QLabel* lblDenOpe;
    QLabel* lblNumPrat;
    QLabel* lblDenProg;
    QLabel* lblAzione;
    QLabel* imgProv;

    void Form_Activate();
    void EvidenziaVoceMenu(const QString& nome);
    // "" when a printer is installed, otherwise the problem.
    QString VerificaStampante() const;
    // Whether the printer's queue holds a job of that document name.
    bool ContaLavoriStampante(const QString& stampante, const QString& documento) const;

public slots:
    void cmdGiustificativi_Click();
    void cmdQP_Click();
    void cmdRiepilogoCosti_Click();
    void cmdStampa_Click();
    void cmdHelp_Click();
    void CmdEsci_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Apri(const std::function<void(QWidget*)>& apri, const QString& funzione);

    platform::Contesto& m_ctx;
    ApritoriGiustificativi m_apritori;
    home::ImmaginiProv m_immaginiProv;
    QList<home::EtichettaMenu*> m_etichette;
    QHash<QObject*, QString> m_etichettaDi;
    bool m_primaAttivazione = true;
    bool m_mostrata = false;
};

// Opens the menu modally.
void ApriMain_Giustificativi(platform::Contesto& ctx, const ApritoriGiustificativi& apritori,
                             QWidget* parent);

} // namespace documents
