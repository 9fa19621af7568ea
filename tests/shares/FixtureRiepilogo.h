/*
 * Builds a small database of projects, documents and cost shares whose totals can be added up by
 * hand, then points the context at project 21 in period 1 of 2023. The constructor takes over the
 * test database, fills the lookup rows, the documents and the shares, and sets operator, pratica
 * and period last. Documents and shares are tied by group, operator and progressive number, so
 * these three must match in the calls that write them. The period starts out without a printed
 * declaration, and a test that needs one calls StampaPeriodo.
 */
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include "platform/Database.h"
#include "schema/Modello.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

namespace supporto {

// Pratica P1 of 2099 with four projects listed in this order: 21 (action E1.3.1), 22 (E1.3.4), 25
// and 26 (no share); 23 belongs to another management year and 24 to another pratica.
// Shares of project 21, period 1/2023 ending 30/04/2023:
//   Z/000001 paid 15/03/2023: 20/1 100.00 open, 60/1 11.00 frozen 20231, 62/1 5.00 open
//   Z/000002 paid 10/05/2023: 20/1 50.00 open
//   Z/000003 unpaid:          20/2 30.00 open
//   Z/000004 paid 10/01/2023: 20/2 40.00 frozen 20223, 62/1 3.00 frozen 20232
//   Y/000001 paid 01/02/2023: 20/1 7.00 open (another holder)
// Project 22: Z/000001 20/1 10.00, 60/1 20.00 and 70/1 5.00 (a macro-voce without its row).
// Project 25: 20/1 9.00 of a document that is not recorded, Z/000001 20/2 4.00.
class FixtureRiepilogo : public ::testing::Test
{
protected:
    FixtureRiepilogo()
    {
        // Must come first: db() dereferences DatabaseAperto, and the statements below all go
        // through db().
        c->DatabaseAperto = base.Cedi();
        // Projects 21 and 22 have a sub-action and the others NULL, so code that reads the column
        // meets both cases.
        Esegui("INSERT INTO Corsi (IdAttivita, NumPratica, AnnGest, CodDiret, ProgrAttivita, AnnoInizio, "
               "DenCorso, "
               "CodAsse, CodMisura, CodAzione, CodSubAzione) VALUES "
               "(21, 'P1', '2099', 99, 1, 2099, 'PRIMO PROGETTO', 'E1', '3', '1', 'A'), "
               "(22, 'P1', '2099', 99, 2, 2099, 'SECONDO PROGETTO', 'E1', '3', '4', 'B'), "
               "(23, 'P1', '2098', 99, 5, 2098, 'ANNO PRECEDENTE', 'E1', '3', '1', NULL), "
               "(24, 'P2', '2099', 99, 1, 2099, 'ALTRA PRATICA', 'E1', '3', '1', NULL), "
               "(25, 'P1', '2099', 99, 3, 2099, 'TERZO PROGETTO', 'E2', '1', '1', NULL), "
               "(26, 'P1', '2099', 99, 4, 2099, 'QUARTO PROGETTO', 'E2', '1', '1', NULL)");
        // An inner join with this table drops the 70/1 share of project 22, whose total is then
        // 30.00 instead of 35.00.
        Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione) VALUES (20, 'PREPARAZIONE'), "
               "(60, 'ALTRE SPESE'), (62, 'COSTI INDIRETTI')");
        Esegui("INSERT INTO Voci_Costo_QuoteParte (Cod_MacroVoce, Cod_VoceCosto, Descrizione) VALUES "
               "(20, 1, 'PROGETTAZIONE'), (20, 2, 'DOCENZA'), (60, 1, 'VARIE'), (62, 1, 'FORFAIT')");
        // Total and remaining amount are stored as given and not worked out from the shares:
        // 000004 gets 43 because its two shares are 40 and 3, and must be kept in step by hand.
        Documento("Z", 9001, "000001", "2023-03-15", "F-1", 1000, 100);
        Documento("Z", 9001, "000002", "2023-05-10", "F-2", 50, 0);
        // The empty QVariant becomes a NULL payment date, which in SQL is neither before nor after
        // the end of the period.
        Documento("Z", 9001, "000003", QVariant(), "F-3", 30, 0);
        Documento("Z", 9001, "000004", "2023-01-10", "F-4", 43, 0);
        Documento("Y", 9002, "000001", "2023-02-01", "Y-1", 7, 0);
        Quota("Z", 9001, "000001", 21, 20, 1, 100, "VUOTO");
        Quota("Z", 9001, "000001", 21, 60, 1, 11, "20231");
        Quota("Z", 9001, "000001", 21, 62, 1, 5, "VUOTO");
        Quota("Z", 9001, "000002", 21, 20, 1, 50, "VUOTO");
        Quota("Z", 9001, "000003", 21, 20, 2, 30, "VUOTO");
        Quota("Z", 9001, "000004", 21, 20, 2, 40, "20223");
        Quota("Z", 9001, "000004", 21, 62, 1, 3, "20232");
        Quota("Y", 9002, "000001", 21, 20, 1, 7, "VUOTO");
        Quota("Z", 9001, "000001", 22, 20, 1, 10, "VUOTO");
        Quota("Z", 9001, "000001", 22, 60, 1, 20, "VUOTO");
        Quota("Z", 9001, "000001", 22, 70, 1, 5, "VUOTO");
        // If the filters on year and pratica let these two rows through, the totals would move:
        // the 1000 is far above the other shares, and the 2 would turn 62/1 of Z/000001 from 5.00
        // into 7.00.
        Quota("Z", 9001, "000001", 23, 20, 1, 1000, "VUOTO");
        Quota("Z", 9001, "000001", 24, 62, 1, 2, "VUOTO");
        // No document 000099 exists, so an inner join with Giustificativi leaves project 25 with
        // 4.00, while an outer join keeps the 9.00 with empty document fields.
        Quota("Z", 9001, "000099", 25, 20, 1, 9, "VUOTO");
        Quota("Z", 9001, "000001", 25, 20, 2, 4, "VUOTO");

        c->GrupOpe = QStringLiteral("Z");
        c->Operatore = QStringLiteral("9001");
        c->CodDiret = QStringLiteral("99");
        c->AnnGest = QStringLiteral("2099");
        c->NumPratica = QStringLiteral("P1");
        c->IdAttivita = 21;
        c->AnnoSolare = QStringLiteral("2023");
        c->Periodo = QStringLiteral("1");
        c->EtichettaPeriodo = QStringLiteral("Quadrimestre Solare :");
        c->FinePeriodo = QStringLiteral("30/04/2023");
        // The same day as FinePeriodo, as a date instead of text; the two have to change together.
        c->DataFinePeriodo = QDate(2023, 4, 30);
        c->AreaLavoro = QStringLiteral("GIUSTIFICATIVI");
    }

    platform::Database& db() { return *c->DatabaseAperto; }
    void Esegui(const char* sql) { db().Esegui(QString::fromUtf8(sql)); }
    void Documento(const char* grupOpe, int operatore, const char* progr, const QVariant& quietanza,
                   const char* numero, double totale, double rimanente)
    {
        // Type and document date are fixed, and the description is made from the number: F-1 gives
        // "DOCUMENTO F-1".
        db().Esegui(QStringLiteral(
                        "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
                        "NumFattura, Data, Descrizione, Riferimento, DataQuietanza, ImportoTotaleEuro, "
                        "ImportoRimanenteEuro) VALUES (?, ?, ?, 1, ?, '2023-01-05', ?, 'FORNITORE', ?, "
                        "?, ?)"),
                    {QString::fromLatin1(grupOpe), operatore, QString::fromLatin1(progr),
                     QString::fromLatin1(numero), QStringLiteral("DOCUMENTO ") + QString::fromLatin1(numero),
                     quietanza, totale, rimanente});
    }
    void Quota(const char* grupOpe, int operatore, const char* progr, long attivita, int macro, int voce,
               double importo, const char* periodo)
    {
        // The cast is needed because QVariant has no constructor for long and the choice would be
        // ambiguous. The document's ImportoRimanenteEuro is not lowered by the share.
        db().Esegui(
            QStringLiteral("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                           "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, PeriodoStampato) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(grupOpe), operatore, QString::fromLatin1(progr),
             static_cast<qlonglong>(attivita), macro, voce, importo, QString::fromLatin1(periodo)});
    }
    // Registers the print of the current period's declaration.
    void StampaPeriodo()
    {
        // Only the declaration row is added: open shares keep VUOTO as their period. The literals
        // repeat the operator, year, period and pratica set in the constructor and have to follow
        // them.
        Esegui(
            "INSERT INTO Dichiarazioni_Stampate (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, AnnGest, "
            "NumPratica, DataStampa) VALUES ('Z', 9001, '2023', '1', 99, '2099', 'P1', '05/05/2023')");
    }

    // Both members exist before the constructor body runs, so the body can already use them.
    ContestoDiProva c;
    DatabaseDiProva base{supporto::Contenuto::Schema};
};

} // namespace supporto
