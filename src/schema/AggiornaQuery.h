#pragma once

#include "platform/Contesto.h"

namespace schema {

// Start-up update of the stored queries: creates the three print queries of the delegated, staff
// and co-financed shares when missing, then rewrites the summary query of the shares with its
// current text; then the stored queries whose earlier text computed something else are rewritten and
// every stored query of the schema that the database lacks is created (a failure there is shown and
// the start goes on). False (after the failing creator's message) makes the
// start-up end; a failed rewrite shows its message and the start goes on with the query as it was.
bool AggiornaQuery(platform::Contesto& contesto);

// Rewrites Qry_RiepilogoQuoteParte; on failure shows the message titled "ERRORE" and returns false.
bool AggiornaQryRiepilogoQuoteParte(platform::Contesto& contesto);

// Create their print query; on failure show "Errore in <routine> - number - description".
bool AggiungiQryStampaGiustificativiDelega(platform::Contesto& contesto);
bool AggiungiQryStampaGiustificativiPersonale(platform::Contesto& contesto);
bool AggiungiQryStampaGiustificativiCofinanziamento(platform::Contesto& contesto);

// The older query routines, which only the older upgrade steps call. AggiungiQR1_1_Intest creates
// its query; the Modifica routines rewrite theirs; each shows "<prefix>number - description" on
// failure and returns false. AggiornaAllQry rewrites QryStampaGiustificativi in its earlier form.
bool AggiungiQR1_1_Intest(platform::Contesto& contesto);
bool ModificaQryStampaGiustificativi(platform::Contesto& contesto);
bool ModificaQryDestinatari(platform::Contesto& contesto);
bool ModificaQry_RiepilogoQuoteParte(platform::Contesto& contesto);
bool ModificaQryRevAnag(platform::Contesto& contesto);
bool AggiornaAllQry(platform::Contesto& contesto);

} // namespace schema
