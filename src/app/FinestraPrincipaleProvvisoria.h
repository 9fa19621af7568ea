#pragma once

#include <QWidget>

#include "platform/Contesto.h"

class QPushButton;

namespace app {

// Stands in for the home window until it is built: it shows the program's version and the
// operator, and offers the frame's own windows (database choice, transfer to another computer,
// backup, options) and the exit, which closes the database and ends the program. In import start
// mode only the exit and the transfer window are offered.
class FinestraPrincipaleProvvisoria : public QWidget
{
    Q_OBJECT
public:
    explicit FinestraPrincipaleProvvisoria(platform::Contesto& ctx, QWidget* parent = nullptr);

    QPushButton* CmdSeleDB;
    QPushButton* cmdImportExport;
    QPushButton* cmdBackup;
    QPushButton* cmdOpzioni;
    QPushButton* CmdEsci;

public slots:
    void CmdSeleDB_Click();
    void cmdImportExport_Click();
    void cmdBackup_Click();
    void cmdOpzioni_Click();
    void CmdEsci_Click();
    // Closes the database and leaves the event loop with the code.
    void TerminaProgramma(int codice);

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    platform::Contesto& m_ctx;
    bool m_primaAttivazione = true;
};

} // namespace app
