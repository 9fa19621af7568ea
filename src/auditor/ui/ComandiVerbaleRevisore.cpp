/*
 * Connects two entries of the auditor's menu to the routines that do the work, wrapping the menu's
 * callbacks, the login and Qt's dialogs into the service structures those routines expect.
 */
#include "auditor/ui/ComandiVerbaleRevisore.h"

#include <QInputDialog>
#include <QWidget>

#include "auditor/CertificazioneRevisore.h"
#include "auditor/VerbaleSvincoloSaldo.h"
#include "auditor/ui/AccessoZelmoVerbale.h"
#include "platform/ui/ReportQt.h"

namespace auditor {

void StampaVerbaleSvincoloSaldo(platform::Contesto& ctx, QWidget* menu, const MenuRevisore& stato)
{
    // The login and the report control are locals lent by reference and by pointer, so they must
    // be declared before the call and live until it returns.
    AccessoZelmoVerbale accesso(ctx, menu);
    platform::ReportQt CrtRptStampe(ctx, menu);
    ServiziStampaVerbale servizi;
    servizi.richiestaIdZelmo = [&accesso] { return accesso.RichiestaIdZelmo(); };
    servizi.occupato = stato.occupato;
    servizi.attesa = stato.attesa;
    servizi.osservatore = stato.osservatore;
    servizi.report = &CrtRptStampe;
    cmdStampaVerbale_Click(ctx, servizi);
}

void ScaricaCertificazioneRevisore(platform::Contesto& ctx, QWidget* menu, const MenuRevisore& stato)
{
    ServiziCertificazione servizi;
    // The certification has a single busy callback, so it drives both the menu lock and the wait
    // panel; either may be empty.
    servizi.occupato = [&stato](bool occupato) {
        if (stato.occupato) {
            stato.occupato(occupato);
        }
        if (stato.attesa) {
            stato.attesa(occupato);
        }
    };
    servizi.chiediNome = [menu](const QString& proposta) {
        return QInputDialog::getText(menu, QStringLiteral("Certificazione del Revisore"),
                                     QStringLiteral("Indicare un nuovo nome per il file"), QLineEdit::Normal, proposta);
    };
    cmdCertifRev_Click(ctx, servizi);
}

} // namespace auditor
