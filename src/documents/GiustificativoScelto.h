#pragma once

#include <QString>

namespace documents {

// The document the quote-parte picker hands to the quote-parte entry window, each field as
// the picker's list shows it.
struct GiustificativoScelto
{
    QString ProgrGiustificativo;
    QString TipoGiustif;    // the type's description
    QString CodTipoGiustif; // the type's code
    QString NumFattura;
    QString Data; // "dd/mm/yyyy"
    QString MeseRiferimento;
    QString Descrizione;
    QString Riferimento_CodFisc;
    QString Riferimento;
    QString QuotaRimanente; // "###,##0.00"
    QString DataQuietanza;  // "dd/mm/yyyy", empty when not paid
    QString ImportoTotale;  // "###,###,###,##0.00"
};

} // namespace documents
