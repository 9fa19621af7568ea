/*
 * Turns the user's choices in the import dialog into values of the run: an error's button decides
 * whether later errors are shown or the import stops, and an overwrite answer is stored for later
 * rows.
 */
#include "exchange/DialogoImportazione.h"

namespace exchange {

QString TestoFacciaErrori(const QString& messaggioRiga)
{
    // The row's message already ends in a line break, so the one that opens the instructions
    // leaves a blank line between them.
    return messaggioRiga + QStringLiteral("\r\nPer ARRESTARE l'importazione premere 'Blocca'") +
           QStringLiteral("\r\nPer procedere e VISUALIZZARE gli eventuali successivi messaggi di errore "
                          "premere 'Sì'") +
           QStringLiteral("\r\nPer PROCEDERE senza visualizzare gli eventuali successivi messaggi di errore "
                          "premere 'No'");
}

void MostraErroreRiga(CorsaImportazione& corsa, const QString& riga, const QString& chiave,
                      const QString& errore)
{
    StatoImportazione& stato = corsa.stato;
    stato.MessaggioBloccoImport = QStringLiteral("La riga ") + riga + QStringLiteral(" con chiave ") +
                                  chiave + QStringLiteral("\r\npresenta il seguente errore:\r\n\r\n<<") +
                                  errore + QStringLiteral(">>\r\n");
    // After "Sì" or "No" the row's text stays in MessaggioBloccoImport, so only equality with
    // BloccaImport means stop, not a non-empty value.
    switch (corsa.opzioni.MostraErrore(TestoFacciaErrori(stato.MessaggioBloccoImport))) {
    case SceltaErrore::Si:
        stato.FermaSuErrore = true;
        break;
    case SceltaErrore::No:
        stato.FermaSuErrore = false;
        break;
    case SceltaErrore::Blocca:
        corsa.ctx.messaggi.Mostra(QStringLiteral("L'importazione è stata annullata."));
        stato.MessaggioBloccoImport = BloccaImport;
        break;
    }
}

QString ChiediSovrascrittura(CorsaImportazione& corsa, FacciaSovrascrittura faccia, const QString& chiave)
{
    // Each call replaces the previous answer, even one given for all, so callers must check that
    // before asking again.
    corsa.stato.RispostaSovrascrittura = corsa.opzioni.ChiediSovrascrittura(faccia, chiave);
    return corsa.stato.RispostaSovrascrittura;
}

} // namespace exchange
