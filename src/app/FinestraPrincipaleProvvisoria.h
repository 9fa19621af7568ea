#pragma once

#include <QWidget>

#include "platform/Contesto.h"

class QPushButton;

namespace app {

// Stands in for the home window until it is built: a top-level window showing the program's
// version, whose exit button (or close box) closes the database and ends the program.
class FinestraPrincipaleProvvisoria : public QWidget
{
    Q_OBJECT
public:
    explicit FinestraPrincipaleProvvisoria(platform::Contesto& ctx, QWidget* parent = nullptr);

public slots:
    void CmdEsci_Click();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    platform::Contesto& m_ctx;
    QPushButton* m_cmdEsci;
};

} // namespace app
