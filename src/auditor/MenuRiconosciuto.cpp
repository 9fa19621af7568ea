/*
 * Decides whether an entry of the auditor's menu may go ahead, by asking the project rules and
 * turning an unmet condition into a ready message box. Control enters through
 * ControllaVoceRiconosciuto, which switches on the entry and hands the check list to a helper of
 * its own. Nothing is displayed here: the caller gets the text, title and icon and decides when to
 * show them. The state used is the context, which one entry also changes.
 */
#include "auditor/MenuRiconosciuto.h"

#include "rules/RicerchePratica.h"
#include "rules/StatoRendiconto.h"

namespace auditor {

namespace {

// Ends with a line break, so the text each refusal appends must carry on the same sentence in
// lower case.
const QString InizioAccesso = QStringLiteral("Per accedere a questa sezione è necessario che\r\n");

// The conditions are tested in a fixed order and the first unmet one ends the check, so a project
// lacking both the auditor and the operation id is told about the auditor only.
std::optional<MessaggioRifiuto> ControllaCheckList(platform::Contesto& ctx)
{
    if (!rules::VerificaStato40(ctx)) {
        return MessaggioRifiuto{QStringLiteral("Non risulta essere stato compilato il consuntivo.\r\n"
                                               "Non è possibile accedere a questa sezione."),
                                QStringLiteral("Dati consuntivo non completi."), platform::Icona::Informazione};
    }
    if (!rules::EsisteRevisore(ctx, ctx.NumPratica)) {
        return MessaggioRifiuto{QStringLiteral("Per la pratica non è ancora stato selezionato un revisore.\r\n"
                                               "Non è possibile accedere a questa sezione."),
                                QStringLiteral("Revisore non individuato."), platform::Icona::Informazione};
    }
    // An id of 0 counts as absent.
    if (rules::LeggiIdOperazione(ctx) == 0) {
        return MessaggioRifiuto{QStringLiteral("Per poter gestire la check list è necessario\r\n"
                                               "effettuare l'aggiornamento della pratica.\r\n\r\n"
                                               "Manca l'Identificativo dell'Operazione"),
                                QStringLiteral("Identificativo Operazione Assente."), platform::Icona::Informazione};
    }
    return std::nullopt;
}

} // namespace

std::optional<MessaggioRifiuto> ControllaVoceRiconosciuto(platform::Contesto& ctx, VoceRiconosciuto voce)
{
    switch (voce) {
    case VoceRiconosciuto::CheckList:
        return ControllaCheckList(ctx);
    case VoceRiconosciuto::Riconosciuto:
        // No other entry writes this mode, so they leave whatever value an earlier choice set.
        ctx.ModalitaSezione1 = QStringLiteral("RICONOSCIUTO");
        if (!rules::EsisteTotaleAnticipi(ctx)) {
            return MessaggioRifiuto{InizioAccesso + QStringLiteral("sia stato indicato il totale degli "
                                                                   "anticipi/acconti ricevuti (Sezione 4 - "
                                                                   "Autocertificazione di Responsabilità.)."),
                                    QStringLiteral("TORVEXIN"), platform::Icona::Critico};
        }
        return std::nullopt;
    // The advances total is tested before the recognised totals, so when both are missing the user
    // is sent to the advances first.
    case VoceRiconosciuto::DatiVerbale:
        if (!rules::EsisteTotaleAnticipi(ctx)) {
            return MessaggioRifiuto{
                InizioAccesso + QStringLiteral("sia stato indicato il totale degli anticipi/acconti ricevuti."),
                QStringLiteral("TORVEXIN"), platform::Icona::Critico};
        }
        if (!rules::VerificaStato60(ctx)) {
            return MessaggioRifiuto{
                InizioAccesso + QStringLiteral("sia stato indicato il totale riconosciuto per ogni Macro Voce."),
                QStringLiteral("TORVEXIN"), platform::Icona::Critico};
        }
        return std::nullopt;
    // Listed one by one instead of under a default label, so that a compiler can warn when a new
    // entry is added without deciding its check.
    case VoceRiconosciuto::AnagRev:
    case VoceRiconosciuto::SeleRev:
    case VoceRiconosciuto::MonitItinere:
    case VoceRiconosciuto::StampaVerbale:
    case VoceRiconosciuto::CertifRev:
        return std::nullopt;
    }
    // Reached only by a value that is none of the enumerators; it is let through like an entry
    // without checks.
    return std::nullopt;
}

} // namespace auditor
