/*
 * Gives the declaration tests a filled database, a context with a project already selected, and
 * short helpers that insert documents, shares and approved amounts or read tables back. The
 * constructor hands the database to the context, and from then on the helpers reach it through
 * c->DatabaseAperto. A test adds its rows, runs the function on the context and compares what
 * Righe or Conta read. Documento and Quota default to the same operator, so a share and its
 * document match when both are given the same progressive number.
 */
#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "platform/Database.h"
#include "schema/Modello.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

namespace prova {

// A database built from the schema with the template's rows, handed to a fresh context whose
// selection is project P1 of call 55-2018, operator Z 9001, activities 10 (first) and 20, period
// 1 of 2024 of a trimester call (end 31/03/2024).
class DichiarazioneDiProva : public ::testing::Test
{
protected:
    DichiarazioneDiProva()
    {
        // Both members are built before this body runs, so base is ready to give up its database.
        // It must happen before the first Esegui below, which already works through the context.
        c->DatabaseAperto = base.Cedi();
        c->GrupOpe = QStringLiteral("Z");
        c->Operatore = QStringLiteral("9001");
        c->CodDiret = QStringLiteral("55");
        c->AnnGest = QStringLiteral("2018");
        c->NumPratica = QStringLiteral("P1");
        c->IdAttivita = 10;
        c->AnnoSolare = QStringLiteral("2024");
        c->Periodo = QStringLiteral("1");
        c->EtichettaPeriodo = QStringLiteral("Trimestre Solare :");
        c->FinePeriodo = QStringLiteral("31/03/2024");
        c->DataFinePeriodo = QDate(2024, 3, 31);
        c->DenCorso = QStringLiteral(" CORSO UNO");
        // Activity 30 belongs to project P2, so a test can tell whether another project's
        // activities are left out.
        Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
               "ProgrAttivita, "
               "DenCorso) VALUES (10, 'Z', 9001, 55, '2018', 'P1', 1, 'CORSO UNO'), "
               "(20, 'Z', 9001, 55, '2018', 'P1', 2, 'CORSO DUE'), (30, 'Z', 9001, 55, '2018', 'P2', 1, "
               "'ALTRO')");
        Esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('Z', 9001, 'ENTE PROVA')");
    }

    // Dereferences the context's pointer. A test that moves DatabaseAperto into another context
    // can no longer use this or the helpers built on it.
    platform::Database& db() { return *c->DatabaseAperto; }
    void Esegui(const char* sql) { db().Esegui(QString::fromUtf8(sql)); }
    // sql is whatever follows FROM: a table name alone, or one with a WHERE clause whose values go
    // in valori.
    qlonglong Conta(const QString& sql, const QVariantList& valori = {})
    {
        return db().ValoreScalare(QStringLiteral("SELECT count(*) FROM ") + sql, valori).toLongLong();
    }
    // Every row of a query, its values joined by "|" (NULL as "<NULL>").
    QStringList Righe(const QString& sql)
    {
        QStringList righe;
        platform::Istruzione s(db(), sql);
        while (s.Avanza()) {
            QStringList valori;
            for (int i = 0; i < s.NumeroColonne(); ++i) {
                const QVariant v = s.Valore(i);
                // The visible mark tells NULL from an empty string in the expected rows. A valid
                // QVariant can still hold a null value, hence both checks.
                valori << (v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("<NULL>"));
            }
            righe << valori.join(QLatin1Char('|'));
        }
        return righe;
    }
    // A document of an operator (by default Z 9001, held by itself) and its payment date.
    void Documento(const char* progr, const QVariant& quietanza, const char* gruppo = "Z",
                   int operatore = 9001, const char* gruppoTitolare = nullptr, int titolare = 0,
                   const char* sede = "SEDE")
    {
        // Without a holder the operator's own group and number are stored as the partner's. The
        // two fall back separately, and a titolare of 0 counts as not given.
        db().Esegui(QStringLiteral(
                        "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
                        "DataQuietanza, GrupOpePartner, OperatorePartner, DenominazioneSede) "
                        "VALUES (?, ?, ?, 1, ?, ?, ?, ?)"),
                    {QString::fromLatin1(gruppo), operatore, QString::fromLatin1(progr), quietanza,
                     QString::fromLatin1(gruppoTitolare ? gruppoTitolare : gruppo),
                     titolare ? titolare : operatore, QString::fromLatin1(sede)});
    }
    // An approved amount of an activity's cost item.
    void Approvato(long attivita, int macroVoce, int voce, double importo)
    {
        // Only Tot_Euro carries the amount. The partial columns stay at 0, so they do not add up
        // to the total.
        db().Esegui(
            QStringLiteral("INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, "
                           "StatoAvanzamentoSpesa, IdCorsoPrincipale, Par_Euro, Allievi_Valore, "
                           "Ore_Spesa, Tot_Euro, ImportoAggiuntivo) VALUES (?, ?, ?, 18, 0, 0, 0, 0, ?, 0)"),
            {static_cast<qlonglong>(attivita), macroVoce, voce, importo});
    }
    // A share of a document on an activity; its row id.
    qlonglong Quota(const char* progr, long attivita, double importo, const char* periodo = "VUOTO",
                    int macroVoce = 1, int voce = 1, const char* gruppo = "Z", int operatore = 9001)
    {
        // The default period VUOTO inserts a free share, which a freeze can still take. A code
        // such as "20241" inserts it as already frozen with period 1 of 2024.
        db().Esegui(
            QStringLiteral("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                           "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, PeriodoStampato) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(gruppo), operatore, QString::fromLatin1(progr),
             static_cast<qlonglong>(attivita), macroVoce, voce, importo, QString::fromLatin1(periodo)});
        // Belongs to the insert just above, so no other insert may come between. Tests look for
        // this id in CodGiustificativo.
        return db().UltimoIdInserito();
    }

    supporto::ContestoDiProva c;
    supporto::DatabaseDiProva base{supporto::Contenuto::SchemaERighe};
};

} // namespace prova
