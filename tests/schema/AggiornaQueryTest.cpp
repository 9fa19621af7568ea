/*
 * Checks the routines that bring the views and columns of an existing SQLite database up to date.
 * Each test builds the current schema, then drops or rewrites parts of it to look like an older
 * database, runs a routine and inspects the views, columns, rows and messages that result.
 * AggiornaQuery is the one run as a whole; the older single-view routines are driven from tables
 * of cases. Two kinds of failure are kept apart: some stop the update with false, others are only
 * shown and let it go on.
 */
#include "schema/AggiornaQuery.h"

#include <gtest/gtest.h>

#include "schema/Modello.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

namespace {

using platform::Icona;

// Starts from a complete schema, which a test then damages as it needs. Once the constructor has
// handed the database over to the context, it must be reached through Db() and no longer through
// db.
struct Base
{
    Base()
    {
        schema::CostruisciSchema(db.db());
        contesto->DatabaseAperto = db.Cedi();
    }
    platform::Database& Db() { return *contesto->DatabaseAperto; }
    // Reads the stored CREATE text of a view. The comparison in sqlite_master is sensitive to
    // case, so the name must be spelled as it was created; a view that was replaced under its
    // usual spelling would no longer be found by the old one.
    QString Testo(const char* vista)
    {
        return Db()
            .ValoreScalare(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {vista})
            .toString();
    }

    // Members are destroyed in reverse order, so the context goes first, with the database it took
    // over, and db after it.
    supporto::DatabaseDiProva db;
    supporto::ContestoDiProva contesto;
};

TEST(AggiornaQuery, CreaSoloLeQueryMancantiERiscriveIlRiepilogo)
{
    Base base;
    // One print query missing, one in other letters with an older text, the summary with an older text.
    base.Db().Esegui(QStringLiteral("DROP VIEW QryStampaGiustificativiPersonale"));
    base.Db().Esegui(QStringLiteral("DROP VIEW QryStampaGiustificativiDelega"));
    // SQLite ignores case in view names, so this view occupies the name. The update must recognise
    // it as present, otherwise its own CREATE would fail.
    base.Db().Esegui(QStringLiteral("CREATE VIEW qrystampagiustificatividelega AS SELECT 1 AS Vecchia"));
    base.Db().Esegui(QStringLiteral("DROP VIEW Qry_RiepilogoQuoteParte"));
    base.Db().Esegui(
        QStringLiteral("CREATE VIEW Qry_RiepilogoQuoteParte AS SELECT CodGiustificativo FROM QuoteParte"));

    EXPECT_TRUE(schema::AggiornaQuery(*base.contesto));
    EXPECT_TRUE(base.contesto.messaggi.Mostrati().empty());
    EXPECT_TRUE(base.Db().EsisteVista(QStringLiteral("QryStampaGiustificativiPersonale")));
    // An existing print query is left alone even when its text is old; only the summary below is
    // rewritten.
    EXPECT_TRUE(base.Testo("qrystampagiustificatividelega").contains(QStringLiteral("Vecchia")));
    EXPECT_TRUE(base.Db().EsisteColonna(QStringLiteral("Qry_RiepilogoQuoteParte"),
                                        QStringLiteral("PeriodoStampato")));
    EXPECT_TRUE(base.Db().EsisteColonna(QStringLiteral("Qry_RiepilogoQuoteParte"),
                                        QStringLiteral("Cofinanziamento")));

    // A second run changes nothing.
    const QString riepilogo = base.Testo("Qry_RiepilogoQuoteParte");
    EXPECT_TRUE(schema::AggiornaQuery(*base.contesto));
    EXPECT_EQ(base.Testo("Qry_RiepilogoQuoteParte"), riepilogo);
    EXPECT_TRUE(base.contesto.messaggi.Mostrati().empty());
}

TEST(AggiornaQuery, SenzaRiepilogoMostraLErroreEProsegue)
{
    Base base;
    base.Db().Esegui(QStringLiteral("DROP VIEW Qry_RiepilogoQuoteParte"));
    // A missing summary is an error because the step rewrites an existing view and does not create
    // one. It is shown with the critical icon, but the update still reports success.
    EXPECT_TRUE(schema::AggiornaQuery(*base.contesto));
    ASSERT_EQ(base.contesto.messaggi.Mostrati().size(), 1u);
    const auto& messaggio = base.contesto.messaggi.Ultimo();
    // The text carries two prefixes, the outer one of the step and the inner one of the helper
    // that failed, followed by SQLite's error code and message.
    EXPECT_EQ(messaggio.testo,
              QStringLiteral("Errore in Modulo.ModificheDB::AggiornaQryRiepilogoQuoteParte :"
                             "Errore in AggiornaQry - 1 - no such view: Qry_RiepilogoQuoteParte"));
    EXPECT_EQ(messaggio.titolo, QStringLiteral("ERRORE"));
    EXPECT_EQ(messaggio.icona, Icona::Critico);
}

TEST(AggiornaQuery, UnaCreazioneRifiutataFermaLAggiornamento)
{
    Base base;
    base.Db().Esegui(QStringLiteral("DROP VIEW QryStampaGiustificativiPersonale"));
    // A view of a later step is removed too, to show at the end whether that step still ran.
    base.Db().Esegui(QStringLiteral("DROP VIEW QryStampaGiustificativiCofinanziamento"));
    // A table holds the name, so the view cannot take it.
    base.Db().Esegui(QStringLiteral("CREATE TABLE QryStampaGiustificativiPersonale (x)"));
    // Tables and views share one set of names in SQLite, so the CREATE VIEW is refused. Here the
    // result is false, in contrast to the missing summary.
    EXPECT_FALSE(schema::AggiornaQuery(*base.contesto));
    ASSERT_EQ(base.contesto.messaggi.Mostrati().size(), 1u);
    const auto& messaggio = base.contesto.messaggi.Ultimo();
    EXPECT_EQ(messaggio.testo,
              QStringLiteral("Errore in AggiungiQryStampaGiustificativiPersonale - 1 - table "
                             "\"QryStampaGiustificativiPersonale\" already exists"));
    EXPECT_EQ(messaggio.titolo, QStringLiteral("TORVEXIN"));
    EXPECT_EQ(messaggio.icona, Icona::Nessuna);
    // The later steps did not run.
    EXPECT_FALSE(base.Db().EsisteVista(QStringLiteral("QryStampaGiustificativiCofinanziamento")));
}

} // namespace

namespace {

TEST(QueryPrecedenti, RiscrivonoOCreanoLaLoroQuery)
{
    // One row for each routine: the view it rewrites and a column that tells which text the view
    // ends up with.
    struct Caso
    {
        bool (*routine)(platform::Contesto&);
        const char* vista;
        const char* colonna; // present after the routine
        bool presente;
    };
    // Two routines write QryStampaGiustificativi with different texts: NumDocVidimatiTotOper is
    // there after ModificaQryStampaGiustificativi and absent after AggiornaAllQry. Likewise the
    // older summary routine leaves out PeriodoStampato, which AggiornaQuery provides. The order in
    // which they run on one database therefore decides the final columns.
    const std::vector<Caso> casi = {
        {schema::ModificaQry_RiepilogoQuoteParte, "Qry_RiepilogoQuoteParte", "PeriodoStampato", false},
        {schema::ModificaQryStampaGiustificativi, "QryStampaGiustificativi", "NumDocVidimatiTotOper", true},
        {schema::AggiornaAllQry, "QryStampaGiustificativi", "NumDocVidimatiTotOper", false},
        {schema::ModificaQryRevAnag, "QryRevAnag", "RevisoreRegionale", true},
        {schema::ModificaQryDestinatari, "Qry_Destinatari", "ComDom", true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.vista);
        // A new database for each case, since two of the routines rewrite the same view.
        Base base;
        EXPECT_TRUE(caso.routine(*base.contesto));
        EXPECT_EQ(base.Db().EsisteColonna(QString::fromLatin1(caso.vista), QString::fromLatin1(caso.colonna)),
                  caso.presente);
        EXPECT_TRUE(base.contesto.messaggi.Mostrati().empty());
    }
    Base base;
    // This routine only creates, so the view has to be out of the way first.
    base.Db().Esegui(QStringLiteral("DROP VIEW QR1_1_Intest"));
    EXPECT_TRUE(schema::AggiungiQR1_1_Intest(*base.contesto));
    // The dot is part of the column name itself, not a table prefix.
    EXPECT_TRUE(base.Db().EsisteColonna(QStringLiteral("QR1_1_Intest"), QStringLiteral("Comuni_1.Prov")));
}

TEST(QueryPrecedenti, UnErroreMostraIlPrefissoDellaRoutine)
{
    struct Caso
    {
        bool (*routine)(platform::Contesto&);
        const char* vista;
        const char* messaggio;
        const char* titolo;
        Icona icona;
    };
    // The expected messages differ in form: most routines put their own name in front,
    // ModificaQryRevAnag puts nothing, and AggiornaAllQry adds two prefixes and uses the critical
    // icon with another title. A shared error helper would have to keep these differences.
    const std::vector<Caso> casi = {
        {schema::ModificaQry_RiepilogoQuoteParte, "Qry_RiepilogoQuoteParte",
         "Errore in ModificaQry_RiepilogoQuoteParte - 1 - no such view: Qry_RiepilogoQuoteParte", "TORVEXIN",
         Icona::Nessuna},
        {schema::ModificaQryStampaGiustificativi, "QryStampaGiustificativi",
         "Errore in ModificaQryStampaGiustificativi - 1 - no such view: QryStampaGiustificativi", "TORVEXIN",
         Icona::Nessuna},
        {schema::ModificaQryDestinatari, "Qry_Destinatari",
         "Errore in ModificaQryDestinatari - 1 - no such view: Qry_Destinatari", "TORVEXIN", Icona::Nessuna},
        {schema::ModificaQryRevAnag, "QryRevAnag", "1 - no such view: QryRevAnag", "TORVEXIN",
         Icona::Nessuna},
        {schema::AggiornaAllQry, "QryStampaGiustificativi",
         "Errore in Modulo.ModificheDB::AggiornaAllQry :Errore in AggiornaQry - 1 - no such view: "
         "QryStampaGiustificativi",
         "ERRORE", Icona::Critico},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.vista);
        Base base;
        base.Db().Esegui(QStringLiteral("DROP VIEW %1").arg(caso.vista));
        // Unlike the summary step inside AggiornaQuery, these routines return false when their
        // view is missing, after showing one message.
        EXPECT_FALSE(caso.routine(*base.contesto));
        ASSERT_EQ(base.contesto.messaggi.Mostrati().size(), 1u);
        EXPECT_EQ(base.contesto.messaggi.Ultimo().testo.toStdString(), caso.messaggio);
        EXPECT_EQ(base.contesto.messaggi.Ultimo().titolo, QString::fromLatin1(caso.titolo));
        EXPECT_EQ(base.contesto.messaggi.Ultimo().icona, caso.icona);
    }
    Base base;
    // On an untouched schema the view already exists, so creating it again is the failure.
    EXPECT_FALSE(schema::AggiungiQR1_1_Intest(*base.contesto));
    EXPECT_EQ(base.contesto.messaggi.Ultimo().testo.toStdString(),
              "Errore in QR1_1_Intest - 1 - table \"QR1_1_Intest\" already exists");
}

} // namespace

TEST(AggiornaQuery, CreaOgniQueryDelloSchemaCheLaBaseDatiNonHa)
{
    Base base;
    // A database of an earlier build: without the partner and value queries, one in other letters.
    base.Db().Esegui(QStringLiteral("DROP VIEW Qry_ElencoPartner"));
    base.Db().Esegui(QStringLiteral("DROP VIEW Qry_Val_Att_e_Ore"));
    base.Db().Esegui(QStringLiteral("DROP VIEW QryCorsiPartnerAtt"));
    // As with the print queries, a name present in other letters counts as present and keeps its
    // old text.
    base.Db().Esegui(QStringLiteral("CREATE VIEW qrycorsipartneratt AS SELECT 1 AS Vecchia"));
    EXPECT_TRUE(schema::AggiornaQuery(*base.contesto));
    EXPECT_TRUE(base.contesto.messaggi.Mostrati().empty());
    // A column is checked and not just the name, so the recreated view must also be readable with
    // its current text.
    EXPECT_TRUE(base.Db().EsisteColonna(QStringLiteral("Qry_ElencoPartner"), QStringLiteral("DataFineVal")));
    EXPECT_TRUE(
        base.Db().EsisteColonna(QStringLiteral("Qry_Val_Att_e_Ore"), QStringLiteral("Cod_Conteggio")));
    EXPECT_TRUE(base.Testo("qrycorsipartneratt").contains(QStringLiteral("Vecchia")));

    // A name held by a table is told and the start goes on.
    base.Db().Esegui(QStringLiteral("DROP VIEW Qry_ElencoPartner"));
    base.Db().Esegui(QStringLiteral("CREATE TABLE Qry_ElencoPartner (x)"));
    base.Db().Esegui(QStringLiteral("DROP VIEW Qry_Val_Att_e_Ore"));
    // A refusal in this step gives true, unlike that of a print query, so the result alone does
    // not tell whether all the views exist; the message does.
    EXPECT_TRUE(schema::AggiornaQuery(*base.contesto));
    ASSERT_EQ(base.contesto.messaggi.Mostrati().size(), 1u);
    EXPECT_TRUE(base.contesto.messaggi.Ultimo().testo.startsWith(
        QStringLiteral("Errore in CreaVisteMancanti - 1 - ")));
    // All or nothing: the other missing query waits for the next start.
    EXPECT_FALSE(base.Db().EsisteVista(QStringLiteral("Qry_Val_Att_e_Ore")));
}

// A database of an earlier build: the course-level tables with their activity alone and the
// section-1 declared amounts read from the paid shares. The start gives the tables their columns,
// keeps their rows and reads the declared amounts from Consuntivi for an activity stated there.
TEST(AggiornaQuery, LaSezione1DiCorsoLeggeIConsuntiviNonLeQuotePagate)
{
    Base base;
    // Each table is rebuilt with the activity column alone and one row, which must survive the
    // adding of the other columns.
    for (const char* tabella : {"Consuntivi", "Consuntivi_Provvi", "TblMaturati"}) {
        base.Db().Esegui(QStringLiteral("DROP TABLE %1").arg(tabella));
        base.Db().Esegui(QStringLiteral("CREATE TABLE %1 (IdAttivita)").arg(tabella));
        base.Db().Esegui(QStringLiteral("INSERT INTO %1 (IdAttivita) VALUES (7)").arg(tabella));
    }
    base.Db().Esegui(QStringLiteral("DROP VIEW QrySez1_Consuntivo"));
    base.Db().Esegui(QStringLiteral(
        "CREATE VIEW QrySez1_Consuntivo AS SELECT QuoteParte.IdAttivita, QuoteParte.Cod_MacroVoce AS "
        "Cod_Macrovoce, SUM(QuoteParte.QuotaParteEuro) AS Consuntivo FROM QuoteParte INNER JOIN Giustificativi "
        "ON Giustificativi.ProgrGiustificativo = QuoteParte.ProgrGiustificativo WHERE "
        "Giustificativi.DataQuietanza IS NOT NULL GROUP BY QuoteParte.IdAttivita, QuoteParte.Cod_MacroVoce"));
    // A paid share of activity 7 on macro cost item 21.
    base.Db().Esegui(QStringLiteral("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, "
                                    "TipoGiustif, DataQuietanza) VALUES ('Z', 1, '000001', 1, '2019-01-01')"));
    base.Db().Esegui(QStringLiteral("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                                    "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro) VALUES ('Z', 1, '000001', 7, "
                                    "21, 1, 500)"));
    const char* somma = "SELECT SUM(Consuntivo) FROM QrySez1_Consuntivo WHERE IdAttivita = 7";
    // Confirms that the old view really answers from the paid share, so the change of figure
    // further down can only come from the new text.
    EXPECT_EQ(base.Db().ValoreScalare(QString::fromLatin1(somma)).toDouble(), 500.0);

    EXPECT_TRUE(schema::AggiornaQuery(*base.contesto));
    EXPECT_TRUE(base.contesto.messaggi.Mostrati().empty());
    for (const char* tabella : {"Consuntivi", "Consuntivi_Provvi", "TblMaturati"}) {
        // One row for each table: the columns were added in place, without losing or doubling the
        // row.
        EXPECT_EQ(base.Db().ValoreScalare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IdAttivita = 7")
                                              .arg(tabella)).toInt(), 1) << tabella;
    }
    // Takes away the row carried over from the old table, so the sums below come only from the
    // three inserted lines. The insert also names columns the old table lacked and would fail if
    // they had not been added.
    base.Db().Esegui(QStringLiteral("DELETE FROM Consuntivi"));
    base.Db().Esegui(QStringLiteral("INSERT INTO Consuntivi (IdAttivita, IdCorsoPrincipale, Cod_Gruppo_M, "
                                    "Cod_Spesa_M, Totale_Spesa, Totale_Spesa_Euro) VALUES (7, 7, 21, 1, 0, 120.5), "
                                    "(7, 7, 21, 2, 0, 30), (7, 7, 20, 1, 0, 10)"));
    // 120.5 + 30 + 10 = 160.5. The paid 500 no longer counts, and the amounts come from
    // Totale_Spesa_Euro, since Totale_Spesa is 0 in these rows.
    EXPECT_EQ(base.Db().ValoreScalare(QString::fromLatin1(somma)).toDouble(), 160.5);
    // Only the two lines of group 21 add up here, 120.5 + 30; the 10 of group 20 stays in its own
    // row of the view.
    EXPECT_EQ(base.Db().ValoreScalare(QStringLiteral("SELECT Consuntivo FROM QrySez1_Consuntivo "
                                                     "WHERE IdAttivita = 7 AND Cod_Macrovoce = 21")).toDouble(),
              150.5);
    // A second start leaves the current text alone.
    const QString testo = base.Testo("QrySez1_Consuntivo");
    EXPECT_TRUE(schema::AggiornaQuery(*base.contesto));
    EXPECT_EQ(base.Testo("QrySez1_Consuntivo"), testo);
}

TEST(AggiornaQuery, AggiungeICampiCheUnaBaseDatiPrecedenteNonHa)
{
    Base base;
    // The approved costs as an earlier build made them: the ten columns, without the cost code.
    base.Db().Esegui(
        QStringLiteral("INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, "
                       "StatoAvanzamentoSpesa) VALUES (7, 1, 2, 3)"));
    // CREATE TABLE AS copies names and rows but no keys or defaults. The copy then takes the old
    // name, which gives a table without the newer columns that still holds the row of activity 7.
    base.Db().EseguiScript(QStringLiteral(
        "CREATE TABLE Vecchia AS SELECT IdAttivita, Cod_MacroVoce, Cod_VoceCosto, StatoAvanzamentoSpesa, "
        "IdCorsoPrincipale, "
        "Par_Euro, Allievi_Valore, Ore_Spesa, Tot_Euro, ImportoAggiuntivo FROM Corsi_Spese_Approvate;"
        "DROP TABLE Corsi_Spese_Approvate;"
        "ALTER TABLE Vecchia RENAME TO Corsi_Spese_Approvate;"));
    // Stops the test if the column is still there, because the checks after the update would then
    // prove nothing.
    ASSERT_FALSE(base.Db().EsisteColonna(QStringLiteral("Corsi_Spese_Approvate"), QStringLiteral("TotEuro")));

    EXPECT_TRUE(schema::AggiornaQuery(*base.contesto));
    EXPECT_TRUE(base.contesto.messaggi.Mostrati().empty());
    // The columns that the rebuilt table lacks and the update has to add.
    for (const char* campo : {"Cod_Gruppo", "Cod_Spesa", "Euro", "TotEuro"}) {
        EXPECT_TRUE(base.Db().EsisteColonna(QStringLiteral("Corsi_Spese_Approvate"), QLatin1String(campo)))
            << campo;
    }
    // The old row is still there and its new field is null: the update adds the column without
    // working out an amount for existing rows.
    EXPECT_EQ(base.Db()
                  .ValoreScalare(QStringLiteral("SELECT count(*) FROM Corsi_Spese_Approvate WHERE "
                                                "IdAttivita = 7 AND TotEuro IS NULL"))
                  .toInt(),
              1);
}
