#pragma once

#include <optional>

#include <QString>

#include "exchange/CorsaImportazione.h"
#include "exchange/RigheProvvisorie.h"

// The checks of the staged documents before their merge. Each takes the rows still without ERRORE
// in NUM_RIGA order, writes the first rule a row breaks ("<column's place>- <message>"), shows it
// while FermaSuErrore, and answers false once the user stopped the import (tested after every
// row). Database errors are not caught here: the pipeline undoes the import.
namespace exchange {

// A broken rule: the column reported (none for the few texts without one) and the message.
struct RegolaViolata
{
    std::optional<ColonnaProvv> colonna;
    QString messaggio;
};

// The first field rule of the document's type that the staged row breaks.
std::optional<RegolaViolata> RegolaGiustificativo(const RigaProvv& riga);

// Which fields each type must carry and which it must leave empty.
bool ControllaGiustificativi(CorsaImportazione& corsa);

// A document of another operator, a holder that is neither the operator nor a partner in force
// with a name in PartnerOper.
bool ControllaOperatori(CorsaImportazione& corsa);

// Three passes: the VAT amounts, the other payment mode, and an unpaid document whose stored twin
// already has shares or credit notes.
bool ControllaImportiEDuplicati(CorsaImportazione& corsa);

} // namespace exchange
