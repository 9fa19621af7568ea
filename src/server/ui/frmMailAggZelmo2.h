#pragma once

#include <QDialog>

#include "platform/Contesto.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace server {

// The alternative login: the user opens the login page in another browser and pastes its answer
// here; the id goes to ctx.IdZelmoAlternativo. Closing the window leaves that value unchanged.
class frmMailAggZelmo2 : public QDialog
{
    Q_OBJECT

public:
    explicit frmMailAggZelmo2(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* txtEMail;
    QLabel* Label2;
    QLineEdit* TxtRisposta;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* imgConferma;

public slots:
    void imgConferma_Click();

private:
    platform::Contesto& m_ctx;
};

} // namespace server
