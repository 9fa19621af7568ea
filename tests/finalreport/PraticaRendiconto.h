/*
 * Builds the common starting point of the final-report tests: a new database with one operator,
 * one call and one project, and the program context set as if that project had been selected. The
 * constructor does all of it, so a derived fixture can add its own rows in its constructor and a
 * test can start at once. Attivita, Esegui and Valore all go through db(), which needs the
 * database opened first.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>

#include "frame/Manutenzione.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Database.h"
#include "schema/Modello.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

namespace prova {

// A database in the program folder, built from the schema, as the final report finds it: operator
// Z 9001 with its legal seat and bank defaults, project P1 of call 55-2018 (activities 10 and 11,
// determination "0123"), its empty front page and final-report rows, the selection on P1 and the
// current activity 10.
class PraticaRendiconto : public ::testing::Test
{
protected:
    explicit PraticaRendiconto(const QStringList& argomenti = {}) : c(argomenti)
    {
        c->PercorsoDatabase = QDir(c->CartellaProgramma()).filePath(QStringLiteral("TORVEXIN.mdb"));
        c->CartellaDati = c->CartellaProgramma();
        // db() dereferences this pointer, so no helper may be called before it is set.
        c->DatabaseAperto = supporto::CreaBaseDati(c->PercorsoDatabase, frame::ChiaveBaseDati(*c),
                                                   supporto::Contenuto::SchemaERighe);
        Esegui(
            "INSERT INTO Operatore (GrupOpe, Operatore, Denominazione, CodComSL, CAPSL, IndirSL, PrefSL, "
            "TelSL, "
            "PrefFaxSL, FaxSL, RiferimentoSL, EmailSL, ContIntCCSL, ContNumCCSL, ABIBancaSL, ContDesBancaSL, "
            "CABBancaSL, ContAgeSL, ContIndirAgeSL, bancaCIN, bancaIBAN, bancaBIC) VALUES ('Z', 9001, "
            "'ENTE DI PROVA', 'ZZ0001', '00100', 'VIA LEGALE 1', '011', '0111234', '012', '0125678', "
            "'MARIO ROSSI', 'legale@esempio.invalid', 'ENTE DI PROVA', '000000009999', '11111', "
            "'BANCA DI PROVA', '22222', 'AGENZIA 9', 'VIA BANCA 9', 'Q', 'IT60X0542811101000000123456', '')");
        Esegui("INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione) VALUES (55, '2018', 'BANDO "
               "CINQUANTACINQUE')");
        Attivita(10, "P1", 1, "CORSO UNO");
        Attivita(11, "P1", 2, "CORSO DUE");
        // This table, Rendiconti and Operatore get one row each; the tests update, delete and read
        // them without a WHERE clause and would become ambiguous with a second row.
        Esegui("INSERT INTO Rendiconti_Frontespizio_Sez3 (GrupOpe, Operatore, AnnGest, NumPratica) "
               "VALUES ('Z', 9001, '2018', 'P1')");
        Esegui("INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica) VALUES ('Z', 9001, '2018', "
               "'P1')");
        Esegui("INSERT INTO Impostazioni (GrupOpe, Operatore, AnnGest, CodDiret, AnnoSolare, Periodo, "
               "NumPratica) "
               "VALUES ('Z', 9001, '2018', 55, '2019', '2', 'P1')");
        // Both loaders come after the inserts because they take the operator and the selection
        // from the rows just stored.
        frame::CaricaOperatore(*c);
        frame::CaricaImpostazioni(*c);
        c->IdAttivita = 10;
    }

    // Only the key, project, number and title vary. The call 55 and the year 2018 are fixed and
    // must match the Direttiva and Impostazioni rows above.
    void Attivita(int id, const char* pratica, int progr, const char* titolo)
    {
        db().Esegui(QStringLiteral(
                        "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
                        "ProgrAttivita, DenCorso, StatoAvanzamento, CodAsse, CodMisura, CodAzione, "
                        "Prov_Pratica, NumDetermina, DataDetermina, AnnoInizio, RendicontoTrasmesso) "
                        "VALUES (?, 'Z', 9001, 55, '2018', ?, ?, ?, 35, 'A', '01', '01', 'ZZ', '0123', "
                        "'20/05/2018', '2018', 0)"),
                    {id, QString::fromLatin1(pratica), progr, QString::fromUtf8(titolo)});
    }

    platform::Database& db() { return *c->DatabaseAperto; }
    // The values are bound to the question marks in order, so their number must match.
    void Esegui(const char* sql, const QVariantList& valori = {})
    {
        db().Esegui(QString::fromUtf8(sql), valori);
    }
    // Returns a single value. A NULL column comes back as an invalid QVariant, which the tests
    // check with isValid() to tell it from an empty string.
    QVariant Valore(const char* sql, const QVariantList& valori = {})
    {
        return db().ValoreScalare(QString::fromUtf8(sql), valori);
    }

    supporto::ContestoDiProva c;
};

} // namespace prova
