/*
 * Tests the print of the declaration from start to end: the shares paid by the period's end are
 * frozen, the reports run in sequence, the user is asked whether the print succeeded, and the
 * print is registered. A No or a failure must put the shares back as they were. The sequence runs
 * its reports through a callback, so a test can pass a recorder and check the names, formulas,
 * filters and parameters of each ChiamataReport without printing. Other tests run the shipped
 * report files and read the resulting HTML.
 */
#include "declaration/StampaDichiarazione.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>

#include "DichiarazioneDiProva.h"
#include "support/LocaleTemporaneo.h"

namespace {

using declaration::ChiamataReport;
using declaration::EsitoStampa;
using platform::Risposta;

// A fixed date of print keeps the expected texts constant: it shows as 05/04/2024.
const QDate DataStampa(2024, 4, 5);

class StampaDichiarazione : public prova::DichiarazioneDiProva
{
protected:
    // Records every report of the sequence; the report named in guasto fails.
    declaration::EsecutoreReport Registratore(const QString& guasto = QString())
    {
        // Captures this, so the returned function must not outlive the test. The call is stored
        // before the answer is given, so a failing report is recorded too, and calls pile up until
        // the test clears chiamate.
        return [this, guasto](const ChiamataReport& chiamata) {
            chiamate.push_back(chiamata);
            return chiamata.nome != guasto;
        };
    }
    QStringList Nomi() const
    {
        QStringList nomi;
        for (const auto& chiamata : chiamate) {
            nomi << chiamata.nome;
        }
        return nomi;
    }
    QStringList Periodi()
    {
        // Sorted by the share's id, which follows the order of insertion, so the rows line up with
        // the ids a test has collected.
        return Righe("SELECT CodGiustificativo, PeriodoStampato FROM QuoteParte ORDER BY 1");
    }
    QStringList Chiavi()
    {
        // A freeze leaves one row here for each share it takes. The order is again by the share's
        // id, as in Periodi.
        return Righe(
            "SELECT IdAttivita, CodGiustificativo, PeriodoStampato FROM ChiaviQQPPstampate ORDER BY 2");
    }

    supporto::LocaleTemporaneo locale{supporto::LocaleTemporaneo::Italia()};
    std::vector<ChiamataReport> chiamate;
};

TEST_F(StampaDichiarazione, IlCongelamentoPrendeLeQuoteLibereDellAttivitaPagateEntroLaFine)
{
    struct Caso
    {
        const char* nome;
        const char* progr;
        QVariant quietanza;
        long attivita;
        const char* prima;
        const char* dopo;
    };
    // A share is taken only when it belongs to the given activity, is still VUOTO, and its
    // document was paid by 31 March 2024, that day included, even when the stored date carries a
    // time. Only the first three cases meet all the conditions.
    const Caso casi[] = {
        {"pagato prima", "000001", QStringLiteral("2024-03-15"), 10, "VUOTO", "20241"},
        {"pagato alla fine", "000002", QStringLiteral("2024-03-31"), 10, "VUOTO", "20241"},
        {"pagato alla fine, con l'ora", "000003", QStringLiteral("2024-03-31 00:00:00"), 10, "VUOTO",
         "20241"},
        {"pagato dopo", "000004", QStringLiteral("2024-04-01"), 10, "VUOTO", "VUOTO"},
        {"non pagato", "000005", QVariant(), 10, "VUOTO", "VUOTO"},
        {"altra attività", "000006", QStringLiteral("2024-01-10"), 20, "VUOTO", "VUOTO"},
        {"stesso numero di un altro operatore pagato in tempo", "000007", QStringLiteral("2024-05-01"), 10,
         "VUOTO", "VUOTO"},
        {"congelata prima", "000008", QStringLiteral("2023-11-10"), 10, "20234", "20234"},
    };
    // Operator Y 9002 has a document with the same number, paid in time, while that of Z 9001 was
    // paid in May. If documents were matched by number alone, the share would be frozen.
    Documento("000007", QStringLiteral("2024-01-01"), "Y", 9002);
    std::vector<qlonglong> ids;
    for (const Caso& caso : casi) {
        Documento(caso.progr, caso.quietanza);
        ids.push_back(Quota(caso.progr, caso.attivita, 10, caso.prima));
    }
    const declaration::Congelamento esito = declaration::CongelaQuoteParteStampate(c.ctx(), 10);
    EXPECT_EQ(esito.estratte, 3);
    EXPECT_EQ(esito.salvate, 3);
    QStringList attese;
    QStringList chiaviAttese;
    for (std::size_t i = 0; i < std::size(casi); ++i) {
        attese << QString::number(ids[i]) + "|" + casi[i].dopo;
        // A key is expected only where the period changes, so the share already frozen with 20234
        // gets none. One side is made a QByteArray to compare the texts; two plain pointers would
        // compare addresses.
        if (QByteArray(casi[i].prima) != casi[i].dopo) {
            chiaviAttese << "10|" + QString::number(ids[i]) + "|20241";
        }
    }
    EXPECT_EQ(Periodi(), attese);
    EXPECT_EQ(Chiavi(), chiaviAttese);
    EXPECT_TRUE(c.messaggi.Mostrati().empty()); // the counts show only in debug mode
}

TEST_F(StampaDichiarazione, InModalitaDebugIlCongelamentoMostraIConteggi)
{
    Documento("000001", QStringLiteral("2024-03-15"));
    Quota("000001", 10, 1);
    supporto::ContestoDiProva debug({QStringLiteral("DEBUG")});
    // The rows inserted above travel with the database into the debug context; c has no database
    // after this line.
    debug->DatabaseAperto = std::move(c->DatabaseAperto);
    // The activity is passed as an argument, so the freeze needs only the year, the period and the
    // end date from the selection.
    debug->AnnoSolare = "2024";
    debug->Periodo = "1";
    debug->DataFinePeriodo = QDate(2024, 3, 31);
    declaration::CongelaQuoteParteStampate(debug.ctx(), 10);
    ASSERT_EQ(debug.messaggi.Mostrati().size(), 2U);
    EXPECT_EQ(debug.messaggi.Mostrati()[0].testo, "Il numero di QQPP estratte è 1");
    EXPECT_EQ(debug.messaggi.Mostrati()[1].testo, "Il numero di QQPP salvate è 1");
}

// Starts each test with one document paid in time, split between activities 10 and 20, and one
// paid in June. A print for activity 10 can freeze only the share held in primo: the second is on
// the other activity and the third was paid too late. The state before the print is kept in prima.
class StampaConDomanda : public StampaDichiarazione
{
protected:
    StampaConDomanda()
    {
        Documento("000001", QStringLiteral("2024-02-01"));
        Documento("000002", QStringLiteral("2024-06-01"));
        primo = Quota("000001", 10, 100);
        secondo = Quota("000001", 20, 50);
        Quota("000002", 10, 30);
        prima = Periodi();
    }
    // Runs the whole course on the context's activity with the recorder in place of real reports.
    // The answer to the question must be queued beforehand.
    EsitoStampa Stampa(const QString& guasto = QString())
    {
        return declaration::EseguiStampaDichiarazione(c.ctx(), DataStampa, Registratore(guasto));
    }
    // Looks at each table a registered print changes, that is the shares' periods, the freezing
    // keys and the registrations, and at the selected activity.
    void NienteCambiato()
    {
        EXPECT_EQ(Periodi(), prima);
        EXPECT_TRUE(Chiavi().isEmpty());
        EXPECT_EQ(Conta("Dichiarazioni_Stampate"), 0);
        EXPECT_EQ(c->IdAttivita, 10);
    }
    // Compares the whole text. A check that a message was not shown means something only while the
    // wording given here is the one the print uses.
    bool Mostrato(const QString& testo)
    {
        return std::any_of(c.messaggi.Mostrati().begin(), c.messaggi.Mostrati().end(),
                           [&](const auto& m) { return m.testo == testo; });
    }

    qlonglong primo = 0;
    qlonglong secondo = 0;
    QStringList prima;
};

TEST_F(StampaConDomanda, SiRegistraLaStampaEMantieneIlCongelamento)
{
    // Queued before the print starts, because the question comes up while Stampa is running.
    c.messaggi.Rispondi(Risposta::Si);
    EXPECT_FALSE(declaration::StampaGiaRegistrata(c.ctx()));
    EXPECT_EQ(Stampa(), EsitoStampa::Registrata);
    EXPECT_TRUE(declaration::StampaGiaRegistrata(c.ctx()));
    EXPECT_EQ(
        Righe("SELECT CodGiustificativo, PeriodoStampato FROM QuoteParte WHERE PeriodoStampato <> 'VUOTO'"),
        QStringList{QString::number(primo) + "|20241"});
    EXPECT_EQ(Chiavi(), QStringList{"10|" + QString::number(primo) + "|20241"});
    EXPECT_EQ(
        Righe("SELECT GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, AnnGest, NumPratica, DataStampa "
              "FROM Dichiarazioni_Stampate"),
        QStringList{"Z|9001|2024|1|55|2018|P1|05/04/2024"});
    const auto& mostrati = c.messaggi.Mostrati();
    ASSERT_EQ(mostrati.size(), 2U);
    EXPECT_EQ(mostrati[0].titolo, "Conferma avvenuta stampa.");
    EXPECT_EQ(mostrati[0].pulsanti, platform::Pulsanti::SiNo);
    EXPECT_TRUE(mostrati[0].testo.endsWith("nel dubbio selezionare NO.\r\nConfermi la registrazione?"));
    EXPECT_EQ(mostrati[1].testo, "Registrazione della stampa effettuata.");
    EXPECT_EQ(mostrati[1].titolo, "Registrazione Stampa.");
    EXPECT_EQ(c->IdAttivita, 10);
    // The reports saw the frozen share: the certificate's total.
    ASSERT_FALSE(chiamate.empty());
    // Formula 4 is the total. Free shares do not count in it, so it would read 0,00 if the reports
    // ran before the freeze.
    EXPECT_EQ(chiamate.front().formule.at(4), "TOTALE;100,00;True");

    // A reprint of the registered period freezes nothing new and asks nothing.
    Documento("000003", QStringLiteral("2024-03-01"));
    // This share is free and paid in time, so a freeze would take it. It must stay VUOTO because
    // the period is already registered.
    const qlonglong nuova = Quota("000003", 10, 7);
    c.messaggi.Azzera();
    // Otherwise Nomi and its first entry would still show the reports of the first print.
    chiamate.clear();
    EXPECT_EQ(Stampa(), EsitoStampa::Ristampata);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_EQ(
        db().ValoreScalare("SELECT PeriodoStampato FROM QuoteParte WHERE CodGiustificativo = ?", {nuova}),
        "VUOTO");
    EXPECT_EQ(Nomi().front(), "RPT_MOD_CERT_SPESA");
    EXPECT_EQ(Conta("Dichiarazioni_Stampate"), 1);
}

TEST_F(StampaConDomanda, NoOUnGuastoLascianoOgniQuotaComEra)
{
    struct Caso
    {
        const char* nome;
        std::vector<Risposta> risposte;
        const char* guasto;
        bool registrazioneGuasta;
        EsitoStampa esito;
    };
    // The failed report has no answer queued, because the course ends before the question is
    // asked. RisposteEsaurite checks in each case that no queued answer was left unused.
    const Caso casi[] = {
        {"risposta No", {Risposta::No}, "", false, EsitoStampa::Annullata},
        {"report fallito", {}, "RPT_CONTO_ECONOMICO", false, EsitoStampa::Fallita},
        {"registrazione fallita", {Risposta::Si}, "", true, EsitoStampa::Fallita},
    };
    // The cases share one database, so each relies on the previous one having changed nothing. The
    // one with the trigger comes last because its trigger stays in place.
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        c.messaggi.Azzera();
        for (const Risposta risposta : caso.risposte) {
            c.messaggi.Rispondi(risposta);
        }
        if (caso.registrazioneGuasta) {
            // Makes the registration fail after the shares were frozen and the user said yes, so
            // the freeze has to be undone at the last step. The text raised here must reach the
            // error message.
            Esegui("CREATE TRIGGER guasto BEFORE INSERT ON Dichiarazioni_Stampate "
                   "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
        }
        EXPECT_EQ(Stampa(QString::fromLatin1(caso.guasto)), caso.esito);
        NienteCambiato();
        EXPECT_TRUE(c.messaggi.RisposteEsaurite());
        EXPECT_FALSE(Mostrato("Registrazione della stampa effettuata."));
        if (caso.registrazioneGuasta) {
            EXPECT_EQ(c.messaggi.Ultimo().titolo, "ERRORE");
            EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith(
                "Errore in Form.StampaDichiarazionediSpesa::SSCommandEseguiLaStampa_Click :"));
            EXPECT_TRUE(c.messaggi.Ultimo().testo.contains("disco pieno"));
        }
    }
}

// The certificate alone when the activity has nothing frozen up to the period.
TEST_F(StampaDichiarazione, SenzaQuoteCongelateSoloIlCertificatoConTotaleZero)
{
    // Neither share counts for 20241: the first is paid in time but free, the second is frozen
    // with a later period. The sequence then ends after the certificate.
    Documento("000001", QStringLiteral("2024-02-01"));
    Quota("000001", 10, 100);         // free
    Quota("000001", 10, 40, "20242"); // frozen in a later period
    EXPECT_TRUE(declaration::StampaDichiarazionePeriodicaNew(c.ctx(), 10, DataStampa, Registratore()));
    ASSERT_EQ(Nomi(), QStringList{"RPT_MOD_CERT_SPESA"});
    // Each formula is a name, a value and True, joined by semicolons. The title keeps its leading
    // space, and the amount and dates are in Italian form.
    EXPECT_EQ(chiamate[0].formule,
              (QStringList{"GRUPPO_A;Z;True", "N_PRATICA;P1;True", "TITOLO; CORSO UNO;True",
                           "PERIODO;31/03/2024;True", "TOTALE;0,00;True", "DATA;05/04/2024;True",
                           "ANNO_SOLARE;1/2024;True"}));
    ASSERT_EQ(chiamate[0].selezione.size(), 2U);
    EXPECT_EQ(chiamate[0].selezione[0].campo, "GrupOpe");
    EXPECT_EQ(chiamate[0].selezione[0].valore, "Z");
    EXPECT_EQ(chiamate[0].selezione[1].campo, "Operatore");
    // The context holds the operator as text; comparing through a number accepts the value in
    // either form.
    EXPECT_EQ(chiamate[0].selezione[1].valore.toLongLong(), 9001);
}

TEST_F(StampaDichiarazione, SequenzaConPartnerEDueAttivita)
{
    // Activity 10: the operator's own document and one held by a group "A" partner; earlier
    // periods count, later ones not. Activity 20: the operator's own shares only.
    Documento("000001", QStringLiteral("2024-02-01"));
    // The partner's name contains a semicolon, the same sign that separates the parts of a
    // formula, and must still arrive whole as the value of DENOMINAZIONE.
    Documento("000002", QStringLiteral("2024-02-01"), "Z", 9001, "A", 5001, "PARTNER A; SRL");
    // For activity 10 the operator's own shares up to 20241 give 1000,50 + 200 = 1.200,50 and the
    // partner's 300,25, so the certificate shows 1.500,75. The 999 belongs to a later period, and
    // the 70 of activity 20 is not part of this total.
    Quota("000001", 10, 1000.5, "20241");
    Quota("000001", 10, 200, "20234");
    Quota("000001", 10, 999, "20242");
    Quota("000002", 10, 300.25, "20241");
    Quota("000001", 20, 70, "20241");
    c->CodAsse = "E1";
    c->CodMisura = "3";
    c->CodAzione = "4";
    c->IdAttivita = 20; // the sequence works on the activity it is given and leaves this one alone
    EXPECT_TRUE(declaration::StampaDichiarazionePeriodicaNew(c.ctx(), 10, DataStampa, Registratore()));
    // After the certificate comes a partial one for each holder, with a form of its own for group
    // "A". Then the cost statement and the list of documents follow as a pair, first for activity
    // 10 and then for 20.
    EXPECT_EQ(Nomi(), (QStringList{"RPT_MOD_CERT_SPESA", "RPT_MOD_CERT_PARZIALE", "RPT_MOD_CERT_PARZIALE_A",
                                   "RPT_CONTO_ECONOMICO", "RPT_GIUSTIFICATIVI", "RPT_CONTO_ECONOMICO",
                                   "RPT_GIUSTIFICATIVI"}));
    EXPECT_EQ(c->IdAttivita, 20);
    EXPECT_EQ(chiamate[0].formule.at(4), "TOTALE;1.500,75;True");
    EXPECT_EQ(
        chiamate[1].formule,
        (QStringList{
            "PARTNER;NO;True", "DENOMINAZIONE;SEDE;True", "TITOLO; CORSO UNO;True", "PERIODO;31/03/2024;True",
            "TOTALE;1.200,50;True", "DATA;05/04/2024;True", "ANNO_SOLARE;1/2024;True",
            "FORFAITSN;di avvalersi del regime forfetario di imputazione dei costi indiretti,;True"}));
    EXPECT_EQ(chiamate[2].formule.at(0), "PARTNER;SI;True");
    EXPECT_EQ(chiamate[2].formule.at(1), "DENOMINAZIONE;PARTNER A; SRL;True");
    EXPECT_EQ(chiamate[2].formule.at(4), "TOTALE;300,25;True");
    EXPECT_TRUE(chiamate[1].selezione.empty());
    // Calls 3 and 5 are the cost statements of the two activities; i + 1 is the list of documents
    // that goes with each.
    for (const std::size_t i : {3U, 5U}) {
        const long attivita = i == 3 ? 10 : 20;
        EXPECT_EQ(chiamate[i].selezione.at(0).campo, "IdAttivita");
        EXPECT_EQ(chiamate[i].selezione.at(0).valore.toLongLong(), attivita);
        EXPECT_EQ(chiamate[i].formule, (QStringList{"ANNO_SOLARE;1/2024;True", "PERIODO;31/03/2024;True"}));
        EXPECT_EQ(chiamate[i].parametriQuery.at("FINE_PERIODO").toDate(), QDate(2024, 3, 31));
        EXPECT_EQ(chiamate[i].parametriQuery.at("CODICE_PERIODO"), "20241");
        EXPECT_EQ(chiamate[i].parametriQuery.at("ESCLUDI_60").toInt(), 0); // action E1.3.4
        EXPECT_EQ(chiamate[i + 1].selezione.at(0).valore.toLongLong(), attivita);
        EXPECT_EQ(chiamate[i + 1].formule,
                  (QStringList{"ANNO_SOLARE;DICHIARAZIONE SPESA 1/2024;True", "DATA;05/04/2024;True"}));
        const platform::SelezioneReport& elenco = chiamate[i + 1].selezione;
        ASSERT_EQ(elenco.size(), 3U);
        EXPECT_EQ(elenco[1].campo, "DataQuietanza");
        EXPECT_EQ(elenco[1].confronto, platform::Confronto::MinoreUguale);
        // The limit is the last second of the final day, so a payment stored with an hour on 31
        // March still enters the list.
        EXPECT_EQ(elenco[1].valore.toDateTime(), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));
        EXPECT_EQ(elenco[2].campo, "PeriodoStampato");
        EXPECT_EQ(elenco[2].confronto, platform::Confronto::MinoreUguale);
        EXPECT_EQ(elenco[2].valore, "20241");
    }

    // Any other action leaves macro cost item 60 out; a partner outside group "A" gets the plain form.
    Esegui("UPDATE Giustificativi SET GrupOpePartner = 'B' WHERE ProgrGiustificativo = '000002'");
    c->CodAzione = "5";
    chiamate.clear();
    EXPECT_TRUE(declaration::StampaDichiarazionePeriodicaNew(c.ctx(), 10, DataStampa, Registratore()));
    // While the holder was in group "A" this same position held RPT_MOD_CERT_PARZIALE_A.
    EXPECT_EQ(chiamate.at(2).nome, "RPT_MOD_CERT_PARZIALE");
    EXPECT_EQ(chiamate.at(3).parametriQuery.at("ESCLUDI_60").toInt(), 1);
}

// The cost statement's three filters, chosen by the period's end, read back from the report.
TEST_F(StampaDichiarazione, IlContoEconomicoSceglieIlFiltroDallaFineDelPeriodo)
{
    Documento("000001", QStringLiteral("2023-12-01"));
    Documento("000002", QStringLiteral("2023-05-01"));
    Documento("000003", QStringLiteral("2024-06-01"));
    Documento("000004", QStringLiteral("2024-03-01"));
    Documento("000005", QStringLiteral("2024-02-01"));
    Documento("000006", QStringLiteral("2024-01-10"));
    // The amounts are powers of two, so a total tells exactly which shares were counted: 19 can
    // only be 1 + 2 + 16. The 64 is on activity 20 and must never enter, since the report is
    // filtered on activity 10.
    Quota("000001", 10, 1, "20231");
    Quota("000002", 10, 2, "20232");
    Quota("000003", 10, 4, "VUOTO");
    Quota("000004", 10, 8, "20242");
    Quota("000005", 10, 16, "20241");
    Quota("000006", 10, 32, "20241", 60, 1);
    Quota("000005", 20, 64, "20241");
    struct Caso
    {
        QDate fine;
        const char* codice;
        int escludi60;
        const char* totale;
    };
    // The first total takes the share of 1 although its document was paid in December 2023, after
    // that period's end: there the frozen code decides. In the second, 12 is 4 + 8, one share free
    // and one frozen with 20242. In the last, the 32 of macro cost item 60 joins the 19 and makes
    // 51.
    const Caso casi[] = {
        {QDate(2023, 9, 30), "20233", 1, "1,00"},   // exactly the shares frozen with 20231
        {QDate(2024, 12, 31), "20244", 1, "12,00"}, // paid by then, free or frozen with 20242
        {QDate(2024, 3, 31), "20241", 1, "19,00"},  // paid by then and frozen up to the period
        {QDate(2024, 3, 31), "20241", 0, "51,00"},  // with macro cost item 60
    };
    platform::Report report(c.ctx());
    report.nomeFileReport = QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report/RPT_CONTO_ECONOMICO.rpt");
    // A PDF needs no preview window. The totals are then read from the HTML the report keeps, not
    // from the PDF.
    report.destinazione = platform::Report::Destinazione::FilePdf;
    report.filePdf = c.cartella.File("conto.pdf");
    report.selezione = {{QStringLiteral("IdAttivita"), 10}};
    report.ImpostaParametro(0, "ANNO_SOLARE;1/2024;True");
    report.ImpostaParametro(1, "PERIODO;31/03/2024;True");
    for (const Caso& caso : casi) {
        // The three parameters are replaced together for each case; the selection and the formulas
        // are set once above for all of them.
        report.parametriQuery = {{"FINE_PERIODO", caso.fine},
                                 {"CODICE_PERIODO", QString::fromLatin1(caso.codice)},
                                 {"ESCLUDI_60", caso.escludi60}};
        report.Esegui();
        EXPECT_TRUE(report.UltimoHtml().contains(QStringLiteral("Totale generale: ") + caso.totale))
            << caso.fine.toString().toStdString() << " " << caso.escludi60;
        EXPECT_TRUE(QFile::exists(report.filePdf));
    }
}

// The certificates' files accept every formula the sequence hands them and show them.
TEST_F(StampaDichiarazione, ICertificatiMostranoLeFormule)
{
    Documento("000001", QStringLiteral("2024-02-01"));
    // The angle brackets in the name must come out as text in the report's HTML and not be taken
    // for a tag.
    Documento("000002", QStringLiteral("2024-02-01"), "Z", 9001, "A", 5001, "PARTNER <A> SRL");
    Quota("000001", 10, 10, "20241");
    Quota("000002", 10, 20, "20241");
    std::map<QString, QString> pagine;
    // Stands where the other tests put the recorder: it runs the shipped file named by the call
    // and passes the formulas by position, in the order the sequence lists them.
    const auto esegui = [&](const ChiamataReport& chiamata) {
        platform::Report report(c.ctx());
        report.nomeFileReport = QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report/") + chiamata.nome + ".rpt";
        report.destinazione = platform::Report::Destinazione::FilePdf;
        report.filePdf = c.cartella.File(chiamata.nome + ".pdf");
        report.selezione = chiamata.selezione;
        report.parametriQuery = chiamata.parametriQuery;
        for (int i = 0; i < chiamata.formule.size(); ++i) {
            report.ImpostaParametro(i, chiamata.formule.at(i));
        }
        report.Esegui();
        // emplace does not replace an existing entry, so a later report of the same name is
        // ignored. Plain assignment would keep the last activity's page instead.
        pagine.emplace(chiamata.nome, report.UltimoHtml()); // the first activity's
        return true;
    };
    EXPECT_TRUE(declaration::StampaDichiarazionePeriodicaNew(c.ctx(), 10, DataStampa, esegui));
    // Five different names: the certificate, its two partial forms, the cost statement and the
    // list of documents.
    ASSERT_EQ(pagine.size(), 5U);
    EXPECT_TRUE(pagine["RPT_MOD_CERT_SPESA"].contains("ENTE PROVA"));
    // The operator's 10 and the partner's 20 together; the cost statement below must reach the
    // same 30,00.
    EXPECT_TRUE(pagine["RPT_MOD_CERT_SPESA"].contains("30,00"));
    EXPECT_TRUE(pagine["RPT_MOD_CERT_SPESA"].contains("CORSO UNO"));
    EXPECT_TRUE(pagine["RPT_MOD_CERT_PARZIALE_A"].contains("PARTNER &lt;A&gt; SRL"));
    EXPECT_TRUE(pagine["RPT_MOD_CERT_PARZIALE_A"].contains("regime forfetario"));
    EXPECT_TRUE(pagine["RPT_MOD_CERT_PARZIALE"].contains("10,00"));
    EXPECT_TRUE(pagine["RPT_CONTO_ECONOMICO"].contains("Totale generale: 30,00"));
    // The list of documents shows both holders' frozen shares and the declaration's heading.
    EXPECT_TRUE(pagine["RPT_GIUSTIFICATIVI"].contains("DICHIARAZIONE SPESA"));
    EXPECT_TRUE(pagine["RPT_GIUSTIFICATIVI"].contains("A5001"));
    EXPECT_TRUE(pagine["RPT_GIUSTIFICATIVI"].contains("30,00"));
    EXPECT_TRUE(pagine["RPT_GIUSTIFICATIVI"].contains("20,00"));
}

// The report control of the windows without its preview window.
class ReportSenzaAnteprima : public platform::Report
{
public:
    using Report::Report;

protected:
    // Does nothing, so a run that ends in a preview goes on without opening a window. The document
    // is freed on return, because the parameter owns it.
    void MostraAnteprima(std::unique_ptr<QTextDocument>, bool) override {}
};

TEST_F(StampaDichiarazione, IlRunnerDelProgrammaDiceSeIlReportEGirato)
{
    // A call carries only the report's name, so the file has to be in the context's folder before
    // the runner looks for it.
    QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report/RPT_CONTO_ECONOMICO.rpt"),
                c.cartella.File("RPT_CONTO_ECONOMICO.rpt"));
    ChiamataReport conto;
    conto.nome = QStringLiteral("RPT_CONTO_ECONOMICO");
    conto.selezione = {{QStringLiteral("IdAttivita"), 10}};
    conto.formule = {"ANNO_SOLARE;1/2024;True", "PERIODO;31/03/2024;True"};
    conto.parametriQuery = {
        {"FINE_PERIODO", QDate(2024, 3, 31)}, {"CODICE_PERIODO", "20241"}, {"ESCLUDI_60", 1}};
    ReportSenzaAnteprima controllo(c.ctx());
    const declaration::EsecutoreReport esegui = declaration::EsecutoreStampaReport(c.ctx(), controllo);
    EXPECT_TRUE(esegui(conto));
    EXPECT_TRUE(controllo.UltimoHtml().contains("DICHIARAZIONE 1/2024"));
    // One control serves several reports in turn. Parameters or formulas left on it after a run
    // would pass to the next report, so the runner has to clear both.
    EXPECT_TRUE(controllo.parametriQuery.empty());
    EXPECT_TRUE(controllo.Parametro(0).isEmpty());

    // A report that cannot run is told as not run, in debug mode too, whatever ran before it.
    for (const bool debug : {false, true}) {
        supporto::ContestoDiProva contesto(debug ? QStringList{QStringLiteral("DEBUG")} : QStringList{});
        // The database is lent to this pass's context and taken back at the end of the loop body;
        // without that the second pass would have none to move.
        contesto->DatabaseAperto = std::move(c->DatabaseAperto);
        // Set as if an earlier report had run, so that a leftover true would show up as a wrong
        // answer from the runner.
        contesto->StampaEseguita = true;
        ReportSenzaAnteprima altro(contesto.ctx());
        ChiamataReport mancante = conto;
        mancante.nome = QStringLiteral("RPT_MANCANTE");
        // No file was put in place for RPT_MANCANTE, so the run fails. Besides the false answer
        // the user must get a message, with and without debug mode.
        EXPECT_FALSE(declaration::EsecutoreStampaReport(contesto.ctx(), altro)(mancante)) << debug;
        EXPECT_FALSE(contesto.messaggi.Mostrati().empty());
        c->DatabaseAperto = std::move(contesto->DatabaseAperto);
    }
}

} // namespace
