/*
 * Gives a test a context whose database already holds one operator, two calls, three activities
 * and a settings row. The constructor creates and opens the database, inserts the rows through
 * Esegui and Attivita, then calls Ricarica so that the frame loaders bring operator and settings
 * into the context. A test that changes those rows through db() calls Ricarica again when the
 * context has to follow.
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

// A database file in the program folder, built from the schema and opened with the program's key,
// as the start-up leaves it: operator Z 9001, project P1 (activities 10 and 11) of call 55-2018,
// project P2 of call 30-2021 and the selection on P1.
class ProgettoHome : public ::testing::Test
{
protected:
    ProgettoHome()
    {
        c->PercorsoDatabase = QDir(c->CartellaProgramma()).filePath(QStringLiteral("TORVEXIN.mdb"));
        c->CartellaDati = c->CartellaProgramma();
        // Needs PercorsoDatabase set just above: the file is created at that path. The inserts
        // below need the open database in turn.
        c->DatabaseAperto = supporto::CreaBaseDati(c->PercorsoDatabase, frame::ChiaveBaseDati(*c),
                                                   supporto::Contenuto::SchemaERighe);
        Esegui(
            "INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('Z', 9001, 'ENTE DI PROVA')");
        Esegui("INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione) VALUES (55, '2018', 'BANDO "
               "CINQUANTACINQUE')");
        Esegui("INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione) VALUES (30, '2021', 'BANDO TRENTA')");
        Attivita(10, "P1", 55, "2018", 1, "CORSO UNO", 35);
        Attivita(11, "P1", 55, "2018", 2, "CORSO DUE", 20);
        Attivita(20, "P2", 30, "2021", 1, "CORSO TRENTA", 40);
        // Group, operator, call, year and project match activities 10 and 11; that match is what
        // selects P1 and leaves activity 20 outside the selection.
        Esegui("INSERT INTO Impostazioni (GrupOpe, Operatore, AnnGest, CodDiret, AnnoSolare, Periodo, "
               "NumPratica) "
               "VALUES ('Z', 9001, '2018', 55, '2019', '2', 'P1')");
        // Runs last, once the operator and settings rows it loads are in place.
        Ricarica();
    }

    // Binds the varying columns as parameters and fixes the others. The operator is Z 9001, the
    // same as in the Operatore row, and RendicontoTrasmesso starts at 0.
    void Attivita(int id, const char* pratica, int codDiret, const char* annGest, int progr,
                  const char* titolo, int stato)
    {
        db().Esegui(QStringLiteral(
                        "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
                        "ProgrAttivita, DenCorso, StatoAvanzamento, CodAsse, CodMisura, CodAzione, "
                        "Prov_Pratica, NumDetermina, DataDetermina, AnnoInizio, RendicontoTrasmesso) "
                        "VALUES (?, 'Z', 9001, ?, ?, ?, ?, ?, ?, 'A', '01', '01', 'ZZ', 'DET-1', "
                        "'20/05/2018', '2018', 0)"),
                    {id, codDiret, QString::fromLatin1(annGest), QString::fromLatin1(pratica), progr,
                     QString::fromUtf8(titolo), stato});
    }

    void Ricarica()
    {
        frame::CaricaOperatore(*c);
        frame::CaricaImpostazioni(*c);
    }

    platform::Database& db() { return *c->DatabaseAperto; }
    void Esegui(const char* sql) { db().Esegui(QString::fromUtf8(sql)); }
    QVariant Valore(const char* sql) { return db().ValoreScalare(QString::fromUtf8(sql)); }

    supporto::ContestoDiProva c;
};

} // namespace prova
