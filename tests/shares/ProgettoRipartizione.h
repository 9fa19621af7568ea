#pragma once

#include "ProgettoQuote.h"

namespace prova {

// Project P1 with two activities, 10 ("TIPO C", progressive 0) and 11 ("SECONDO PROGETTO",
// progressive 1), activity 31 of another pratica, macro-voce 17 beside the others, each macro-voce
// with its visual code, and a pay statement "000002" of 80,00 still to assign.
class ProgettoRipartizione : public ProgettoQuote
{
protected:
    ProgettoRipartizione()
    {
        Attivita(11, "55", "2018", 2, "SECONDO PROGETTO", "C");
        Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, DenCorso, "
               "ProgrAttivita, AnnoInizio) VALUES (31, 'Z', 9001, '55', '2018', 'P2', 'ALTRA', 1, '2018')");
        Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione) VALUES (17, 'ESCLUSA')");
        Esegui("UPDATE MacroVoci_Costo SET Cod_MacroVoce_Visual = CASE Cod_MacroVoce WHEN 2 THEN 'B2' "
               "WHEN 20 THEN 'A1' WHEN 29 THEN 'C1' WHEN 62 THEN 'D1' ELSE 'A0' END");
        // The activity picker lists the activities of the pratica's decision.
        Esegui("UPDATE Corsi SET NumDetermina = 'DET-1', DataDetermina = '15/01/2018'");
        c->NumDetermina = QStringLiteral("DET-1");
        c->DataDetermina = QStringLiteral("15/01/2018");
        Documento("000002", 80, 80, "CEDOLINO DI PROVA", 2);
        Esegui("UPDATE Giustificativi SET MeseRiferimento = '11/2018', NumFattura = NULL, Data = NULL "
               "WHERE ProgrGiustificativo = '000002'");
    }

    // A share of the operator's document; its key.
    long QuotaSu(const char* progr, long attivita, double importo, const char* periodo = "VUOTO",
                 int macro = 2, int voce = 1)
    {
        db().Esegui(
            QStringLiteral("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                           "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, PeriodoStampato) "
                           "VALUES ('Z', 9001, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(progr), static_cast<qlonglong>(attivita), macro, voce, importo,
             QString::fromLatin1(periodo)});
        return static_cast<long>(db().UltimoIdInserito());
    }
};

} // namespace prova
