/*
 * Base fixture for tests that use both the region's services and the database. The test services
 * own the context, and the constructor creates the database in that context's program folder,
 * inserts one project and loads the operator and the selection. A derived test then scripts the
 * services, passes Accesso() to the code that needs a login, and checks the outcome through Righe,
 * messaggi and Servizi. Since everything shares one context, rows written by the code under test
 * are visible at once to the helpers.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include "frame/Manutenzione.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Database.h"
#include "server/Identita.h"
#include "support/DatabaseDiProva.h"
#include "support/ServiziDiProva.h"

namespace prova {

// The stand-in of the region's services and a database in the program folder as the auditor finds
// it: operator Z 9001 with its legal seat, the project of call 55-2018 (window 2) with activities 10
// and 11, its final-report row, the selection on it and the current activity 10.
class PraticaVerbale : public ::testing::Test
{
protected:
    // The project number can be replaced by a derived fixture. It is stored in pratica before the
    // body runs, because Attivita and the inserts below bind it.
    explicit PraticaVerbale(const QStringList& argomenti = {},
                             const QString& numPratica = QStringLiteral("DEMO-55-2018-001"))
        : s(argomenti), pratica(numPratica)
    {
        platform::Contesto& c = s.ctx();
        c.PercorsoDatabase = QDir(c.CartellaProgramma()).filePath(QStringLiteral("TORVEXIN.mdb"));
        c.CartellaDati = c.CartellaProgramma();
        c.DatabaseAperto = supporto::CreaBaseDati(c.PercorsoDatabase, frame::ChiaveBaseDati(c),
                                                  supporto::Contenuto::SchemaERighe);
        Esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione, CodComSL, CAPSL, IndirSL) VALUES ('Z', "
               "9001, 'ENTE DI PROVA', 'ZZ0001', '00100', 'VIA LEGALE 1')");
        Esegui("INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione) VALUES (55, '2018', 'BANDO "
               "CINQUANTACINQUE')");
        // Activity 11 goes in before 10 although its ProgrAttivita is 2 against 1, so rows read in
        // insertion order differ from rows sorted by that number.
        Attivita(11, 2, "CORSO DUE");
        Attivita(10, 1, "CORSO UNO");
        // Unlike in PraticaRevisore, the advances total is already present here.
        Esegui("INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica, TotaleAnticipiEuro) VALUES ('Z', "
               "9001, '2018', ?, 100)",
               {pratica});
        Esegui("INSERT INTO Impostazioni (GrupOpe, Operatore, AnnGest, CodDiret, AnnoSolare, Periodo, NumPratica) "
               "VALUES ('Z', 9001, '2018', 55, '2019', '2', ?)",
               {pratica});
        // Activity 10 has costs on two macro items, 7000.5 + 500 = 7500.5. The 999 of activity 11
        // would turn that into 8499.5 in a sum that forgot to filter by activity.
        Esegui("INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, StatoAvanzamentoSpesa, "
               "Tot_Euro) VALUES (10, 20, 1, 18, 7000.5), (10, 17, 99, 18, 500), (11, 20, 1, 18, 999)");
        frame::CaricaOperatore(c);
        frame::CaricaImpostazioni(c);
        c.IdAttivita = 10;
    }

    void Attivita(int id, int progr, const char* titolo)
    {
        // The four bound values are, in order, activity, project, progressive number and title.
        // Start and end dates are written as dd/mm/yyyy, whereas PraticaRevisore uses yyyy-mm-dd.
        db().Esegui(QStringLiteral("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
                                   "ProgrAttivita, DenCorso, StatoAvanzamento, CodAsse, CodMisura, CodAzione, "
                                   "CodSubAzione, Prov_Pratica, NumDetermina, DataDetermina, DataInizio, DataFine, "
                                   "AnnoInizio, RendicontoTrasmesso, Sportello) VALUES (?, 'Z', 9001, 55, '2018', ?, "
                                   "?, ?, 35, 'A', '01', '01', '1', 'ZZ', '0123', '20/05/2018', '01/10/2018', "
                                   "'30/06/2019', '2018', 0, 2)"),
                    {id, pratica, progr, QString::fromUtf8(titolo)});
    }

    platform::Contesto& ctx() { return s.ctx(); }
    supporto::MessaggiScriptati& messaggi() { return s.c->messaggi; }
    platform::Database& db() { return *ctx().DatabaseAperto; }
    void Esegui(const char* sql, const QVariantList& valori = {}) { db().Esegui(QString::fromUtf8(sql), valori); }
    QVariant Valore(const char* sql, const QVariantList& valori = {})
    {
        return db().ValoreScalare(QString::fromUtf8(sql), valori);
    }
    // Every row of a query, its values joined by "|" (NULL as "<NULL>").
    QStringList Righe(const char* sql, const QVariantList& valori = {})
    {
        QStringList righe;
        platform::Istruzione query(db(), QString::fromUtf8(sql));
        query.LegaTutti(valori);
        // A query without rows leaves the list empty, so a test can compare it with an empty
        // QStringList.
        while (query.Avanza()) {
            QStringList campi;
            for (int i = 0; i < query.NumeroColonne(); ++i) {
                // Without the marker a NULL would become an empty string and look like an empty
                // text. A row of A, NULL and 5 reads "A|<NULL>|5".
                campi << (query.EnNullo(i) ? QStringLiteral("<NULL>") : query.Valore(i).toString());
            }
            righe << campi.join(QLatin1Char('|'));
        }
        return righe;
    }
    // The identity login on the page that reads the stand-in's login page.
    std::function<QString()> Accesso()
    {
        // Nothing happens until the function is called, and each call is a new login on the shared
        // page. The lambda captures this, so it must not outlive the fixture.
        return [this] {
            return server::Zelmo2(ctx(), s.pagina, server::FormaZelmo::Breve, server::PrefissoZelmoListaPratiche,
                                  {});
        };
    }
    // The stand-in's services named in the order they were asked.
    std::vector<std::string> Servizi() const
    {
        std::vector<std::string> nomi;
        // A service asked twice is listed twice, so the list also shows repeated requests. The
        // bodies are skipped here.
        for (const auto& [nome, corpo] : s.servizi.Verbale.Ricevute()) {
            nomi.push_back(nome);
        }
        return nomi;
    }

    supporto::ServiziDiProva s;
    QString pratica;
};

} // namespace prova
