#pragma once

#include <gtest/gtest.h>

#include "platform/Database.h"
#include "schema/Modello.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

namespace supporto {

// A database file built from the schema with the shipped catalogue and two activities of the
// pratica "P1" of 2099 (a third belongs to another pratica), open in a test context.
class FixtureQuestionari : public ::testing::Test
{
protected:
    FixtureQuestionari()
    {
        percorso = base.Percorso();
        c->DatabaseAperto = base.Cedi();
        db().Esegui("INSERT INTO Corsi (IdAttivita, NumPratica, AnnGest, CodDiret, ProgrAttivita, "
                    "AnnoInizio, DenCorso) "
                    "VALUES (12, 'P1', '2099', 99, ' 2 ', '2099', 'SECONDA ATTIVITA'), "
                    "(11, 'P1', '2099', 99, '1', '2099', 'PRIMA ATTIVITA'), "
                    "(13, 'P2', '2099', 99, '3', '2099', 'ALTRA PRATICA')");
        c->NumPratica = "P1";
        c->AnnGest = "2099";
        c->CodDiret = "99";
        c->AnnoSolare = "2099";
        c->Periodo = "2";
        c->EtichettaPeriodo = "Semestre Solare :";
    }
    platform::Database& db() { return *c->DatabaseAperto; }
    QString Scalare(const QString& sql) { return db().ValoreScalare(sql).toString(); }
    int Conta(const QString& sql) { return db().ValoreScalare(sql).toInt(); }

    ContestoDiProva c;
    DatabaseDiProva base{supporto::Contenuto::SchemaERighe};
    QString percorso;
};

} // namespace supporto
