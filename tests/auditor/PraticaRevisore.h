/*
 * Base fixture for the auditor tests that need only a database: it creates one in the test
 * context's program folder, fills in one project and loads the operator and the selection into the
 * context. Derived tests add documents and shares with the helpers and read results back with
 * Valore. All the SQL goes through db(), which is the database held by the context, so the code
 * under test and the checks see the same rows.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>

#include "frame/Manutenzione.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Database.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

namespace prova {

// A database in the program folder as the auditor finds it: operator Z 9001 "ENTE DI PROVA" with its
// tax code and legal seat, project P1 of call 71-2016 (activities 10 and 11, ending 30/06/2017), its
// final-report row, the selection on P1 and the current activity 10.
class PraticaRevisore : public ::testing::Test
{
protected:
    explicit PraticaRevisore(const QStringList& argomenti = {}) : c(argomenti)
    {
        c->PercorsoDatabase = QDir(c->CartellaProgramma()).filePath(QStringLiteral("TORVEXIN.mdb"));
        c->CartellaDati = c->CartellaProgramma();
        // The path and the key are both taken from the context, so the path has to be set first.
        // Esegui and the other helpers work only from here on, since db() dereferences this
        // pointer without a check.
        c->DatabaseAperto = supporto::CreaBaseDati(c->PercorsoDatabase, frame::ChiaveBaseDati(*c),
                                                   supporto::Contenuto::SchemaERighe);
        Esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione, OperCodFiscale, CodComSL, CAPSL, IndirSL, "
               "TelSL, FaxSL, RiferimentoSL, EmailSL) VALUES ('Z', 9001, 'ENTE DI PROVA', '01234567890', 'ZZ0001', "
               "'00100', 'VIA L''AQUILA 1', '0111234', '0125678', 'MARIO ROSSI', 'legale@esempio.invalid')");
        Esegui("INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione) VALUES (71, '2016', 'PUBBLICA UTILITA')");
        Attivita(10, 1);
        Attivita(11, 2);
        Esegui("INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica) VALUES ('Z', 9001, '2016', 'P1')");
        Esegui("INSERT INTO Impostazioni (GrupOpe, Operatore, AnnGest, CodDiret, AnnoSolare, Periodo, NumPratica) "
               "VALUES ('Z', 9001, '2016', 71, '2017', '2', 'P1')");
        // Called once the Operatore and Impostazioni rows exist. They are not called again, so a
        // test that changes those rows later must reload the context itself.
        frame::CaricaOperatore(*c);
        frame::CaricaImpostazioni(*c);
        // The functions under test take their activity from the context; activity 11 is there to
        // show that its rows are left alone.
        c->IdAttivita = 10;
    }

    void Attivita(int id, int progr)
    {
        db().Esegui(QStringLiteral("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
                                   "ProgrAttivita, DenCorso, StatoAvanzamento, DataInizio, DataFine, NumDetermina, "
                                   "DataDetermina, RendicontoTrasmesso) VALUES (?, 'Z', 9001, 71, '2016', 'P1', ?, "
                                   "'CANTIERE', 35, '2017-01-02', '2017-06-30', '0123', '20/05/2016', 0)"),
                    {id, progr});
    }
    // A document of the operator (another operator's with grupOpe/operatore).
    void Documento(const char* progr, int tipo = 1, const char* grupOpe = "Z", int operatore = 9001)
    {
        // Only owner, number and type vary. Each document is worth 1000 and has no
        // MeseRiferimento, so a test that needs one sets it with an UPDATE.
        Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, Descrizione, "
               "NumFattura, Data, Riferimento, ImportoTotaleEuro, DenominazioneSede) "
               "VALUES (?, ?, ?, ?, 'DOC', 'F1', '2017-02-03', 'FORNITORE', 1000, 'SEDE')",
               {QString::fromLatin1(grupOpe), operatore, QString::fromLatin1(progr), tipo});
    }
    // The owner is fixed to Z 9001, the fixture's operator. A default QVariant is bound as NULL,
    // which means "not filled in yet" and is counted as such by the completeness checks; passing 0
    // would be a different case.
    void Quota(int codice, const char* progr, int attivita, int macro, int voce, double importo,
               const QVariant& riconosciuto = QVariant(), const QVariant& vidimati = QVariant())
    {
        Esegui("INSERT INTO QuoteParte (CodGiustificativo, GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
               "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, ImportoRiconosciuto, NumDocVidimati) "
               "VALUES (?, 'Z', 9001, ?, ?, ?, ?, ?, ?, ?)",
               {codice, QString::fromLatin1(progr), attivita, macro, voce, importo, riconosciuto, vidimati});
    }

    platform::Database& db() { return *c->DatabaseAperto; }
    // Values are bound to the question marks in order, so their number and sequence must match the
    // statement.
    void Esegui(const char* sql, const QVariantList& valori = {})
    {
        db().Esegui(QString::fromUtf8(sql), valori);
    }
    QVariant Valore(const char* sql, const QVariantList& valori = {})
    {
        return db().ValoreScalare(QString::fromUtf8(sql), valori);
    }

    supporto::ContestoDiProva c;
};

} // namespace prova
