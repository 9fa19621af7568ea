/*
 * Prepares one project with an activity, its admitted cost items and one document, and offers
 * helpers that write further rows straight into the tables. The helpers go around the share
 * service, so no save rule runs and no remaining amount is recalculated. A test sets up its rows
 * with them, calls the service on the context, and then reads the outcome with Rimanente and
 * NumeroQuote. The Italian locale is in place before the constructor body starts and lasts as long
 * as the fixture.
 */
#pragma once

#include "../rules/ProgettoDiProva.h"
#include "support/LocaleTemporaneo.h"

namespace prova {

// Project P1 of call 55-2018 (window 2) with its activity 10, the operator's row, a few cost items
// and one paid invoice "000001" of 250,00, on an Italian machine.
class ProgettoQuote : public ProgettoDiProva
{
protected:
    ProgettoQuote()
    {
        Esegui(
            "INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('Z', 9001, 'ENTE DI PROVA')");
        // The id ends in 0, so the stored row gets progressive number 0.
        Attivita(10, "55", "2018", 2, "TIPO C", "C");
        Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione) VALUES (2, 'REALIZZAZIONE'), "
               "(20, 'DIREZIONE'), (29, 'PERSONALE'), (62, 'COSTI INDIRETTI')");
        Esegui(
            "INSERT INTO Voci_Costo_QuoteParte (Cod_MacroVoce, Cod_VoceCosto, Descrizione) VALUES "
            "(2, 0, 'REALIZZAZIONE'), (2, 1, 'TUTORAGGIO'), (2, 3, 'MATERIALI'), (20, 1, 'COORDINAMENTO'), "
            "(29, 1, 'INTERNO'), (62, 0, 'COSTI INDIRETTI'), (62, 99, 'FORFAIT')");
        // The activity belongs to window 2, so the items admitted there are the ones that matter
        // to it; 29/1 is admitted in window 1 only, and 20/1 in neither.
        Ammetti(55, "2018", 2, {{2, 0}, {2, 1}, {2, 3}, {62, 99}});
        Ammetti(55, "2018", 1, {{29, 1}});
        Documento("000001", 250, 250, "FATTURA DI PROVA");
        // Set by hand and different from the 0 in the row of activity 10: messages built from the
        // context say "progetto 1 - 2018" until an activity is loaded into it.
        c->ProgrAttivita = QStringLiteral("1");
        c->AnnoInizio = QStringLiteral("2018");
        c->Valuta = QStringLiteral("EURO");
    }

    // An activity of project P1 (the one given as call), progressive number = its id's last digit.
    void Attivita(long id, const char* codDiret, const char* annGest, int sportello, const char* titolo,
                  const char* tipo, const QVariant& padre = QVariant(),
                  const QVariant& componente = QVariant())
    {
        // Parent and component are NULL unless given. Ids that share their last digit get the same
        // progressive number: 1001 and 2001 both give 1.
        db().Esegui(QStringLiteral(
                        "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
                        "Sportello, DenCorso, ProgrAttivita, AnnoInizio, TipoAttivita, IdCorsoPadre, "
                        "Componente) VALUES (?, 'Z', 9001, ?, ?, 'P1', ?, ?, ?, '2018', ?, ?, ?)"),
                    {static_cast<qlonglong>(id), QString::fromLatin1(codDiret), QString::fromLatin1(annGest),
                     sportello, QString::fromUtf8(titolo), static_cast<qlonglong>(id % 10),
                     QString::fromLatin1(tipo), padre, componente});
    }
    void Ammetti(int codDiret, const char* annGest, int sportello,
                 std::initializer_list<std::pair<int, int>> voci, const char* note = "")
    {
        // One row per pair of macro-voce and voce, so an item is admitted for exactly this call,
        // year and window.
        for (const auto& [macro, voce] : voci) {
            db().Esegui(
                QStringLiteral("INSERT INTO VociCostoDirettivaSportello (CodDiret, AnnGest, CodSportello, "
                               "Cod_MacroVoce, Cod_VoceCosto, Note) VALUES (?, ?, ?, ?, ?, ?)"),
                {codDiret, QString::fromLatin1(annGest), sportello, macro, voce, QString::fromLatin1(note)});
        }
    }
    void Documento(const char* progr, double totale, double rimanente, const char* descrizione, int tipo = 1,
                   const char* quietanza = "2018-12-01")
    {
        // The document always belongs to operator Z/9001 and has number F-1, so documents differ
        // by progressive number. A null quietanza pointer stores NULL, that is, an unpaid
        // document.
        db().Esegui(QStringLiteral(
                        "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
                        "NumFattura, Data, Descrizione, Riferimento, DataQuietanza, ImportoTotaleEuro, "
                        "ImportoRimanenteEuro) VALUES ('Z', 9001, ?, ?, 'F-1', '2018-11-20', ?, "
                        "'DITTA DI PROVA', ?, ?, ?)"),
                    {QString::fromLatin1(progr), tipo, QString::fromUtf8(descrizione),
                     quietanza ? QVariant(QString::fromLatin1(quietanza)) : QVariant(), totale, rimanente});
    }
    // A share of the document on activity 10 and cost item 2/1; its key.
    long QuotaEsistente(const char* progr, double importo, const char* periodo = "VUOTO", int macro = 2,
                        int voce = 1, const QVariant& riconosciuto = QVariant(), const char* delegata = "N")
    {
        // The document's remaining amount stays as it was: after a share of 100 on 250 it still
        // reads 250, and a test that needs 150 has to write it itself.
        db().Esegui(QStringLiteral(
                        "INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                        "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, PeriodoStampato, ImportoRiconosciuto, "
                        "Delegata) VALUES ('Z', 9001, ?, 10, ?, ?, ?, ?, ?, ?)"),
                    {QString::fromLatin1(progr), macro, voce, importo, QString::fromLatin1(periodo),
                     riconosciuto, QString::fromLatin1(delegata)});
        // Has to be read right after the insert, before another statement can add a row.
        return static_cast<long>(db().UltimoIdInserito());
    }
    double Rimanente(const char* progr = "000001")
    {
        // Looks up by progressive number alone, so a test should not give two operators a document
        // with the same number when it reads the amount here.
        return db()
            .ValoreScalare(
                QStringLiteral(
                    "SELECT ImportoRimanenteEuro FROM Giustificativi WHERE ProgrGiustificativo = ?"),
                {QString::fromLatin1(progr)})
            .toDouble();
    }
    // Counts the whole table, whatever the operator, activity or document.
    qlonglong NumeroQuote() { return Valore("SELECT count(*) FROM QuoteParte").toLongLong(); }

    // Amounts such as "300,00" are typed and "120,50" is shown with a decimal comma, which depends
    // on this locale.
    supporto::LocaleTemporaneo locale{supporto::LocaleTemporaneo::Italia()};
};

} // namespace prova
