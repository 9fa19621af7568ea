#pragma once

#include <vector>

#include <QDialog>

#include "auditor/AnagraficaRevisori.h"
#include "platform/Contesto.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace home {
class ModelloRighe;
}

namespace auditor {

// "Elenco Revisori in anagrafe": every auditor, with a search by the start of the surname. It opens
// on the auditor given; "Conferma" hands back the chosen one, "Annulla" the one given.
class RevElenco : public QDialog
{
    Q_OBJECT
public:
    RevElenco(platform::Contesto& ctx, const QString& idRevisore, QWidget* parent = nullptr);

    QTableView* GrdAllievi;
    QLineEdit* txtRicCognome;
    QPushButton* cmdCerca2;
    QPushButton* CmdSele2;
    QPushButton* CmdEsci2;

    const QString& IdRevisoreScelto() const { return m_scelto; }

public slots:
    void CercaRevisore();
    void CmdSele2_Click();
    void CmdEsci2_Click();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    platform::Contesto& m_ctx;
    home::ModelloRighe* m_modello;
    std::vector<Revisore> m_elenco;
    QString m_scelto;
};

} // namespace auditor
