#include "app/FinestraPrincipaleProvvisoria.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

FinestraPrincipaleProvvisoria::FinestraPrincipaleProvvisoria(platform::Contesto& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Orvalda"));
    auto* layout = new QVBoxLayout(this);
    auto* versione = new QLabel(ctx.VersioneProgramma, this);
    versione->setObjectName(QStringLiteral("lblVersione"));
    auto* operatore = new QLabel(ctx.DenominazioneOperatore, this);
    operatore->setObjectName(QStringLiteral("lblOperatore"));
    m_cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    m_cmdEsci->setObjectName(QStringLiteral("CmdEsci"));
    layout->addWidget(versione);
    layout->addWidget(operatore);
    layout->addStretch();
    layout->addWidget(m_cmdEsci);
    connect(m_cmdEsci, &QPushButton::clicked, this, &FinestraPrincipaleProvvisoria::CmdEsci_Click);
    resize(420, 240);
}

void FinestraPrincipaleProvvisoria::CmdEsci_Click()
{
    close();
}

void FinestraPrincipaleProvvisoria::closeEvent(QCloseEvent* evento)
{
    if (m_ctx.DatabaseAperto) {
        m_ctx.DatabaseAperto->Chiudi();
    }
    evento->accept();
    QApplication::quit();
}

} // namespace app
