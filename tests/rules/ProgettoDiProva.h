#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "platform/Database.h"
#include "schema/Modello.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

namespace prova {

// A database built from the schema, with the decoding rows of the template, handed to a fresh
// context whose selection is project P1 of call 55-2018, activity 10, operator Z 9001.
class ProgettoDiProva : public ::testing::Test
{
protected:
    ProgettoDiProva()
    {
        c->DatabaseAperto = base.Cedi();
        c->GrupOpe = QStringLiteral("Z");
        c->Operatore = QStringLiteral("9001");
        c->CodDiret = QStringLiteral("55");
        c->AnnGest = QStringLiteral("2018");
        c->NumPratica = QStringLiteral("P1");
        c->IdAttivita = 10;
        c->AnnoSolare = QStringLiteral("2019");
        c->Periodo = QStringLiteral("2");
    }

    platform::Database& db() { return *c->DatabaseAperto; }
    void Esegui(const char* sql) { db().Esegui(QString::fromUtf8(sql)); }
    QVariant Valore(const char* sql) { return db().ValoreScalare(QString::fromUtf8(sql)); }
    // Every row of a query, its values joined by "|" (NULL as "<NULL>").
    QStringList Righe(const QString& sql)
    {
        QStringList righe;
        platform::Istruzione s(db(), sql);
        while (s.Avanza()) {
            QStringList valori;
            for (int i = 0; i < s.NumeroColonne(); ++i) {
                const QVariant v = s.Valore(i);
                valori << (v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("<NULL>"));
            }
            righe << valori.join(QLatin1Char('|'));
        }
        return righe;
    }
    // Adds a document and one share of it on activity 10 (or the one given).
    void Quota(const char* progr, int tipo, const char* quietanza, int macroVoce, int voce, double importo,
               const QVariant& riconosciuto = QVariant(), long attivita = 10, const char* periodo = "VUOTO")
    {
        if (!db().ValoreScalare(QStringLiteral("SELECT 1 FROM Giustificativi WHERE ProgrGiustificativo = ?"),
                                {QString::fromLatin1(progr)})
                 .isValid()) {
            db().Esegui(QStringLiteral("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, "
                                       "TipoGiustif, DataQuietanza) VALUES ('Z', 9001, ?, ?, ?)"),
                        {QString::fromLatin1(progr), tipo,
                         quietanza ? QVariant(QString::fromLatin1(quietanza)) : QVariant()});
        }
        db().Esegui(
            QStringLiteral("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                           "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, ImportoRiconosciuto, "
                           "PeriodoStampato) VALUES ('Z', 9001, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(progr), static_cast<qlonglong>(attivita), macroVoce, voce, importo,
             riconosciuto, QString::fromLatin1(periodo)});
    }

    supporto::ContestoDiProva c;
    supporto::DatabaseDiProva base{supporto::Contenuto::SchemaERighe};
};

} // namespace prova
