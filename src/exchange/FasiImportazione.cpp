/*
 * Builds the table that drives the import, pairing each routine's name as text with its address;
 * nothing is run here. The texts are separate literals, so renaming a routine leaves its text
 * unchanged.
 */
#include "exchange/Importazione.h"
#include "exchange/ControlliGiustificativi.h"
#include "exchange/ControlliQuoteParte.h"
#include "exchange/FusioneGiustificativi.h"
#include "exchange/FusioneQuoteParte.h"
#include "exchange/NoteAccredito.h"
#include "exchange/StagingGiustificativi.h"
#include "exchange/StagingQuoteParte.h"

namespace exchange {

// The steps of the import by the names of their routines, in the order they run.
FasiImportazione FasiProgramma()
{
    FasiImportazione fasi;
    // The merge comes last because it marks as importable the staged rows whose ERRORE is still
    // NULL; an error set later would not hold a row back.
    fasi.giustificativi = {
        {QStringLiteral("Carica_Dati_In_Appoggio_Giustificativi"), &Carica_Dati_In_Appoggio_Giustificativi},
        {QStringLiteral("ControllaGiustificativi"), &ControllaGiustificativi},
        {QStringLiteral("ControllaOperatori"), &ControllaOperatori},
        {QStringLiteral("ControllaImportiEDuplicati"), &ControllaImportiEDuplicati},
        {QStringLiteral("ImportaGiustificativi"), &ImportaGiustificativi},
    };
    // These follow the documents' merge: RecuperaProgressivoDefinitivo throws for an error-free
    // staged document of type 1 to 3 not yet in Giustificativi.
    fasi.noteAccredito = {
        {QStringLiteral("Carica_Dati_In_Appoggio_NoteAccredito"), &Carica_Dati_In_Appoggio_NoteAccredito},
        {QStringLiteral("CollegaNoteAccredito"), &CollegaNoteAccredito},
        {QStringLiteral("ControllaNoteAccredito"), &ControllaNoteAccredito},
        {QStringLiteral("ImportaNoteAccredito"), &ImportaNoteAccredito},
    };
    // For a credit note not yet merged, that lookup returns an empty number.
    fasi.quoteParte = {
        {QStringLiteral("Carica_Dati_In_Appoggio_QQPP"), &Carica_Dati_In_Appoggio_QQPP},
        {QStringLiteral("ControllaQQPP"), &ControllaQQPP},
        {QStringLiteral("ControllaVociCosto"), &ControllaVociCosto},
        {QStringLiteral("ControllaRendicontoTrasmesso"), &ControllaRendicontoTrasmesso},
    };
    // Held outside the list, so running quoteParte alone does not reach ImportaQQPP.
    fasi.importaQuoteParte = {QStringLiteral("ImportaQQPP"), &ImportaQQPP};
    return fasi;
}

} // namespace exchange
