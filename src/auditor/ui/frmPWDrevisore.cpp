/*
 * Shows a small modal prompt that passes the typed password to its caller through the shared
 * context instead of a return value. The constructor builds the widgets and connects the two
 * buttons, whose handlers update the context and then end the dialog. No comparison takes place
 * here, so closing with Conferma says nothing about whether the password is right.
 */
#include "auditor/ui/frmPWDrevisore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/ui/CostruzioneFinestre.h"

namespace auditor {

using frame::Controllo;

frmPWDrevisore::frmPWDrevisore(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmPWDrevisore"));
    setWindowTitle(QStringLiteral("Accesso a Sezione Riservata"));
    auto* testo = Controllo(new QLabel(QStringLiteral("L'accesso a questa sezione è consentito ai soli revisori "
                                                      "tramite l'inserimento della password."),
                                       this),
                            QStringLiteral("Label1"));
    testo->setWordWrap(true);
    txtPWD = Controllo(new QLineEdit(this), QStringLiteral("txtPWD"));
    txtPWD->setEchoMode(QLineEdit::Password);
    CmdSele2 = Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("CmdSele2"));
    CmdEsci2 = Controllo(new QPushButton(QStringLiteral("Annulla"), this), QStringLiteral("CmdEsci2"));
    // Pressing Enter in the password field triggers Conferma.
    CmdSele2->setDefault(true);
    connect(CmdSele2, &QPushButton::clicked, this, &frmPWDrevisore::CmdSele2_Click);
    connect(CmdEsci2, &QPushButton::clicked, this, &frmPWDrevisore::CmdEsci2_Click);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdSele2);
    pulsanti->addWidget(CmdEsci2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(testo);
    layout->addWidget(txtPWD);
    layout->addLayout(pulsanti);
    // The height comes from the size hint, so this has to follow the filling of the layout.
    resize(420, sizeHint().height());
    new frame::AltezzaAdattata(*this);
}

void frmPWDrevisore::CmdSele2_Click()
{
    // Copy before clearing, or the context would receive an empty string. An empty field is
    // accepted too.
    m_ctx.PasswordRevisore = txtPWD->text();
    txtPWD->clear();
    accept();
}

void frmPWDrevisore::CmdEsci2_Click()
{
    m_ctx.PasswordRevisore.clear();
    txtPWD->clear();
    reject();
}

void ApriFrmPWDrevisore(platform::Contesto& ctx, QWidget* parent)
{
    frmPWDrevisore finestra(ctx, parent);
    // The result of exec is dropped; callers look at ctx.PasswordRevisore.
    finestra.exec();
}

} // namespace auditor
