#pragma once

#include "platform/Messaggi.h"

class QMessageBox;

namespace platform {

// Builds the message box that MessaggiQt shows (the caller owns it), so tests can read it.
QMessageBox* CreaFinestraMessaggio(const QString& testo, const QString& titolo, Icona icona,
                                   Pulsanti pulsanti);

// Message boxes of the running program: QMessageBox, modal to the active window.
class MessaggiQt : public Messaggi
{
public:
    void Beep() override;

protected:
    Risposta MostraMessaggio(const QString& testo, const QString& titolo, Icona icona,
                             Pulsanti pulsanti) override;
};

} // namespace platform
