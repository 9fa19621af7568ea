#pragma once

#include <QDialog>

#include "platform/Contesto.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace server {

// The choice between downloading the reference tables alone and downloading a project, left in
// ctx.TipoScarico ("TABELLE", "PRATICA", or empty when the user leaves).
class frmFlagAgg : public QDialog
{
    Q_OBJECT

public:
    explicit frmFlagAgg(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* LblCognome;
    QRadioButton* optAggiorna;
    QLabel* Label2;
    QRadioButton* optPratica;
    QLabel* Label1;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;

public slots:
    void cmdOK_Click();
    void cmdAnnulla_Click();
    void reject() override;

private:
    platform::Contesto& m_ctx;
};

} // namespace server
