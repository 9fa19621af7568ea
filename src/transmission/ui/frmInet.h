#pragma once

#include <functional>

#include <QDialog>

#include "platform/Contesto.h"
#include "transmission/ControlloVersione.h"
#include "transmission/InvioAllegato.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace transmission {

// "Invio dati di costo": confirms the operator's e-mail address, has the server check the
// program's version (not in debug mode), builds the attachment that ctx.ModalitaChiamata names
// ("TrasmisRendiconto" or "TrasmissioneSpese"), posts it and tells the outcome. It registers
// nothing: it sets ctx.TrasmissioneRiuscita after a confirmed upload, and the opener registers.
class frmInet : public QDialog
{
    Q_OBJECT
public:
    explicit frmInet(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLineEdit* txFrom;
    QToolButton* Cmd_Send;
    QToolButton* Cmd_Esci;
    QToolButton* cmdAiuto;
    QLabel* Panel_Attesa;

    // The two requests of the send (the version check and the upload); tests may wrap them.
    std::function<bool(platform::Contesto&, VarianteVersione)> controllaVersione = ControllaVersione;
    std::function<bool(platform::Contesto&, const QString&)> inviaAllegato = InviaAllegato;

    // What the wait panel says during each wait of the send.
    static const QString TestoVersione;
    static const QString TestoEstrazione;
    static const QString TestoInvio;

public slots:
    void Cmd_Send_Click();
    void Cmd_Esci_Click();
    void cmdAiuto_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void reject() override;

private:
    void AbilitaComandi(bool abilita);
    void MostraAttesa(const QString& testo);

    platform::Contesto& m_ctx;
    bool m_occupata = false;
};

// Shows the upload window modally; true when the upload was confirmed.
bool ApriFrmInet(platform::Contesto& ctx, const QString& modalita, QWidget* parent = nullptr);

} // namespace transmission
