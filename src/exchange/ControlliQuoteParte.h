#pragma once

#include "exchange/CorsaImportazione.h"

// The checks of the staged shares against the database before their merge. Each takes the rows
// still without ERRORE in NUM_RIGA order, writes the first rule a row breaks ("<column's place>-
// <message>", the place of QUOTEPARTE_PROVV's column), shows it while FermaSuErrore with the row's
// key (ChiaveRigaImport), and answers false once the user stopped the import (tested after every
// row). Database errors are not caught here: the pipeline undoes the import.
namespace exchange {

// The share's document (missing: "Giustificativo non presente."; a credit note: "Quota parte su nota
// di accredito.", numbered with the place after the table's last column; unpaid: "- Quota parte su
// giustif. non quietanzato.", without number) and its activity ("Quota parte su corso non
// presente."). The key is the staged row's own.
bool ControllaQQPP(CorsaImportazione& corsa);

// The pair of macro cost item and cost item must stand in Voci_Costo_QuoteParte ("Codici spesa
// errati."). The key starts with the current operator.
bool ControllaVociCosto(CorsaImportazione& corsa);

// The activity's definitive final report must not be printed yet ("Stampa definitiva Mod.R1 già
// effettuata."). The key starts with the current operator.
bool ControllaRendicontoTrasmesso(CorsaImportazione& corsa);

} // namespace exchange
