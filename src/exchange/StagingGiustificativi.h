#pragma once

#include "exchange/CorsaImportazione.h"

// The staging of the document lines (record type "A") and credit-note lines ("B") of an exchange
// file into GIUSTIFICATIVI_PROVV, one row per line, each field checked on the way.
//
// What a staged row holds, for the stages that read it:
// - NUM_RIGA: the line's place in the file (every line counted, the first being 1);
// - IMPORTABILE: 0; ERRORE: NULL when every field passed, else the position of the first field
//   that failed (the record type being position 1), "- " and that field's message;
// - the columns of the positions that passed, trimmed: texts as text, GrupOpe and GrupOpePartner
//   in capitals, Operatore, OperatorePartner and TipoGiustif as whole numbers, the amounts as
//   reals, Data and DataQuietanza as "yyyy-MM-dd" text; NULL for an empty date, empty other
//   charges, an empty payment code, an empty postcode and a pay statement's VAT; PrefFaxSede the
//   telephone prefix when the fax is not empty.
namespace exchange {

// Empties GIUSTIFICATIVI_PROVV and stages every "#A#" line of the run's file through one prepared
// insert. A refused line is staged with its ERRORE and, while FermaSuErrore, shown in the errors
// face (MostraErroreRiga). True when the whole file was read; false when the user stopped the
// import in the dialog (the rows before stay, the line shown is not staged) or after the stage's
// error trap. Counts NumRecordA and adds the rows staged to NumRigheElaborate.
bool Carica_Dati_In_Appoggio_Giustificativi(CorsaImportazione& corsa);

// The same for the credit-note lines ("#B#"), added after the document rows the table still holds:
// every row has TipoGiustif 4; Accredito_ProgrGiustificativo is the file's number of the invoice;
// PrefSede stays empty, the prefix going in front of TelSede. A line whose call number, file
// number or type field is no number stops the stage through its error trap. Counts NumRecordB.
bool Carica_Dati_In_Appoggio_NoteAccredito(CorsaImportazione& corsa);

} // namespace exchange
