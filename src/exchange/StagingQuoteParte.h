#pragma once

#include "exchange/CorsaImportazione.h"

// The staging of the share lines (record type "C") of an exchange file into QUOTEPARTE_PROVV, one
// row per line, each field checked on the way.
//
// What a staged row holds: NUM_RIGA, the line's place in the file (every line counted); IMPORTABILE
// 0; ERRORE NULL, or the number of the first field refused (the record type being 1), "- " and its
// message; the fields that passed before it, trimmed: GrupOpe in capitals, Operatore, Cod_MacroVoce
// and Cod_VoceCosto as whole numbers, QuotaParteEuro as a real, ProgrGiustificativo the local number
// of the document (the file's own number when the document is not importable); IdAttivita always
// the run's IdAttivitaImport.
namespace exchange {

// Empties QUOTEPARTE_PROVV and stages every "#C#" line of the run's file. A refused line is staged
// with its ERRORE and, while FermaSuErrore, shown in the errors face. True when the whole file was
// read; false when the user stopped the import (the line shown is not staged) or after the error
// trap (a call or installation number that is no number, a document staged without error that has no
// stored twin, a database error). Counts NumRecordC and adds the rows staged to NumRigheElaborate.
bool Carica_Dati_In_Appoggio_QQPP(CorsaImportazione& corsa);

} // namespace exchange
