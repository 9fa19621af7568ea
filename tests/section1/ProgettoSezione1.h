/*
 * Prepares the database rows of a project on which the tests of section 1 can run. The constructor
 * dates the activity, loads the call window into the context and then writes descriptions,
 * admitted items, approved amounts, one document and its shares. The helpers it uses stay
 * available to derived tests, which can add rows of the same form to the ready project.
 */
#pragma once

#include "../finalreport/PraticaRendiconto.h"
#include "rules/RegoleBando.h"

namespace prova {

// Project P1 of call 55-2018 with its activity 10 dated, approved on items 17, 20, 21, 60 and 61, its
// call window admitting 17, 20, 21 and 61, and paid shares of document "000001" on 20 and 21 (and one
// on item 30, which the call window does not admit).
class ProgettoSezione1 : public PraticaRendiconto
{
protected:
    ProgettoSezione1()
    {
        // There is no WHERE: each activity already in the table gets this window and these dates.
        Esegui("UPDATE Corsi SET Sportello = 1, InternoEsterno = '', DataInizio = '2018-01-10', "
               "DataFine = '2018-12-20'");
        // Has to come before Ammesso, which takes the window number from c->Sportello.
        rules::CaricaSportello(*c);
        for (const auto& [codice, testo] : std::vector<std::pair<int, const char*>>{
                 {17, "QUOTA PRIVATA"}, {20, "PREPARAZIONE"}, {21, "REALIZZAZIONE"}, {30, "ALTRO"},
                 {60, "SESSANTA"}, {61, "DIREZIONE"}, {62, "COSTI INDIRETTI"}}) {
            // OR REPLACE lets these descriptions take the place of rows that already have the same
            // key.
            Esegui("INSERT OR REPLACE INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione) VALUES (?, ?)",
                   {codice, QString::fromUtf8(testo)});
            Esegui("INSERT OR REPLACE INTO Voci_Costo_QuoteParte (Cod_MacroVoce, Cod_VoceCosto, Descrizione) "
                   "VALUES (?, 0, ?)",
                   {codice, QString::fromUtf8(testo)});
        }
        for (int codice : {17, 20, 21, 61}) {
            Ammesso(55, "2018", codice);
        }
        Approvato(17, 200);
        Approvato(20, 300);
        Approvato(20, 100);
        Approvato(21, 400);
        Approvato(60, 50);
        Approvato(61, 10);
        Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, Data, "
               "DataQuietanza, ImponibileTotEuro) VALUES ('Z', 9001, '000001', 1, '2018-02-01', '2018-02-10', 1000)");
        // On item 20 the whole share is recognised, on item 21 only 200 of 250, so declared and
        // recognised totals differ.
        Quota(20, 150, 150);
        Quota(21, 250, 200);
        Quota(30, 99, 99);
    }

    void Ammesso(int codDiret, const char* anno, int codice)
    {
        Esegui("INSERT INTO VociCostoDirettivaSportello (CodDiret, AnnGest, CodSportello, Cod_MacroVoce, "
               "Cod_VoceCosto) VALUES (?, ?, ?, ?, 1)",
               {codDiret, QString::fromLatin1(anno), c->Sportello.toInt(), codice});
    }
    // The cost item is the whole part of the amount modulo 97, so the two approvals on item 20 get
    // different codes: 300 gives 9 and 100 gives 3. Amounts such as 100 and 197 would get the same
    // one.
    void Approvato(int codice, double importo, long id = 10)
    {
        Esegui("INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, StatoAvanzamentoSpesa, "
               "Tot_Euro) VALUES (?, ?, ?, 18, ?)",
               {static_cast<qlonglong>(id), codice, static_cast<int>(importo) % 97, importo});
    }
    // The recognised amount is a QVariant, so a caller can pass a null one for a share not yet
    // recognised. Each share belongs to document 000001, which must exist for joins to find it.
    void Quota(int codice, double importo, const QVariant& riconosciuto, long id = 10)
    {
        Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
               "Cod_VoceCosto, QuotaParteEuro, ImportoRiconosciuto, NumDocVidimati) VALUES ('Z', 9001, '000001', ?, "
               "?, 1, ?, ?, 1)",
               {static_cast<qlonglong>(id), codice, importo, riconosciuto});
    }
};

} // namespace prova
