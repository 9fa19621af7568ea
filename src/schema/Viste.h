#pragma once

#include <vector>

#include <QString>

#include "platform/Database.h"

namespace schema {

// A stored query of the database, kept as an SQLite view. Where two columns of a query share a
// name, each is named after its table ("MacroVoci_Costo.Descrizione"), as readers address them.
struct Vista
{
    const char* nome;
    QString sql; // the SELECT the view stands for
};

// Every stored query, each after the ones it reads.
const std::vector<Vista>& Viste();
// The stored query of that name, compared without regard to case; nullptr when unknown.
const Vista* TrovaVista(const QString& nome);

// The SQL of the print queries of the shares: delegated to a partner, of staff costs, co-financed,
// and all shares.
QString SqlStampaGiustificativiDelega();
QString SqlStampaGiustificativiPersonale();
QString SqlStampaGiustificativiCofinanziamento();
QString SqlStampaGiustificativi();
// The current SQL of the summary query of the shares.
QString SqlRiepilogoQuoteParte();
// The earlier forms: the print query of all shares without the recognised amount and the counts
// of stamped documents, the summary query without the share's state and flags.
QString SqlStampaGiustificativiPrecedente();
QString SqlRiepilogoQuotePartePrecedente();

// Creates the view (it must not exist); throws platform::Errore.
void CostruisciVista(platform::Database& database, const Vista& vista);

// The statement that creates the view, as the database keeps it.
QString TestoVista(const Vista& vista);

// Rewrites the stored queries whose earlier text computed something else than the current one
// (each in its own transaction, the old text kept when the engine refuses). Throws platform::Errore.
void AggiornaVisteSuperate(platform::Database& database);

// Creates, in one transaction, every stored query of the list that the database lacks, so that a
// database made by an earlier build gets the queries of later ones. Existing ones keep their text.
void CreaVisteMancanti(platform::Database& database);

} // namespace schema
