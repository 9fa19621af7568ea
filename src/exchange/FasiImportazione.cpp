#include "exchange/Importazione.h"
#include "exchange/StagingGiustificativi.h"

namespace exchange {

// The steps of the import by the names of their routines, in the order they run; a step without a
// routine is one this version does not have yet.
FasiImportazione FasiProgramma()
{
    FasiImportazione fasi;
    fasi.giustificativi = {
        {QStringLiteral("Carica_Dati_In_Appoggio_Giustificativi"), &Carica_Dati_In_Appoggio_Giustificativi},
        {QStringLiteral("ControllaGiustificativi"), {}},
        {QStringLiteral("ControllaOperatori"), {}},
        {QStringLiteral("ControllaImportiEDuplicati"), {}},
        {QStringLiteral("ImportaGiustificativi"), {}},
    };
    fasi.noteAccredito = {
        {QStringLiteral("Carica_Dati_In_Appoggio_NoteAccredito"), {}},
        {QStringLiteral("CollegaNoteAccredito"), {}},
        {QStringLiteral("ControllaNoteAccredito"), {}},
        {QStringLiteral("ImportaNoteAccredito"), {}},
    };
    fasi.quoteParte = {
        {QStringLiteral("Carica_Dati_In_Appoggio_QQPP"), {}},
        {QStringLiteral("ControllaQQPP"), {}},
        {QStringLiteral("ControllaVociCosto"), {}},
        {QStringLiteral("ControllaRendicontoTrasmesso"), {}},
    };
    fasi.importaQuoteParte = {QStringLiteral("ImportaQQPP"), {}};
    return fasi;
}

} // namespace exchange
