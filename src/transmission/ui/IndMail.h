#pragma once

#include <QDialog>

#include "platform/Contesto.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace transmission {

// The e-mail confirmation before a copy of an attachment: once the address is accepted it builds
// the attachment that ctx.ModalitaCopia names and closes (ctx.EMailValida, ctx.FileTrasmissione).
// Closing it before asks whether to confirm an address now.
class IndMail : public QDialog
{
    Q_OBJECT
public:
    explicit IndMail(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLineEdit* Txt_EMail;
    QToolButton* img_Conferma;
    QPushButton* Cmd_X;
    QLabel* Panel_Attesa;

public slots:
    void img_Conferma_Click();
    void Cmd_X_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void reject() override;

private:
    // Form_Unload, for every way of closing (the close box reaches reject() too): true when the
    // window may close.
    bool PuoChiudere();

    platform::Contesto& m_ctx;
};

// Shows the window modally for that attachment; true when an address was confirmed (the
// attachment's name is then in ctx.FileTrasmissione, "" when it could not be built).
bool ApriIndMail(platform::Contesto& ctx, const QString& modalita, QWidget* parent = nullptr);

} // namespace transmission
