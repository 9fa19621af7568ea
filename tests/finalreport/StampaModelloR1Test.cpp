/*
 * Checks which pages of the R/1 form are printed, in what order and with which parameters, and
 * what a definitive print leaves in the context and the database. The fixture replaces the report
 * runner and the wait with recorders, so each page becomes one line of text in pagine and each
 * pause a number in pause. StampaModelloR1 is tested for a single run; EseguiStampaR1 adds the
 * questions about the copy and the lock, answered from a queue filled beforehand.
 * SegnaRendicontoStampato, which marks the activities, and some smaller routines are called
 * directly.
 */
#include "finalreport/StampaModelloR1.h"

#include <QFile>

#include "PraticaRendiconto.h"
#include "frame/SequenzaAvvio.h"
#include "support/FinestreDiProva.h"

namespace {

using finalreport::ChiamataPaginaR1;
using finalreport::EsitoStampaR1;
using platform::Risposta;

// One page as the runner got it: report, selection, parameters (without the empty ones).
QString Descrivi(const ChiamataPaginaR1& chiamata)
{
    // The result has four fields split by bars: report, selection, filled parameters, and the
    // number of parameter slots including the empty ones. "R1_3_Sez2_Sez3||ATSsino;SI;True|7" thus
    // means no selection and one filled slot out of seven. The count keeps a change in the number
    // of slots visible even though empty ones are not listed.
    QStringList selezione;
    for (const platform::CondizioneSelezione& condizione : chiamata.selezione) {
        selezione << condizione.campo + "=" + condizione.valore.toString();
    }
    QStringList formule;
    for (const QString& formula : chiamata.formule) {
        if (!formula.isEmpty()) {
            formule << formula;
        }
    }
    return chiamata.report + "|" + selezione.join(",") + "|" + formule.join(",") + "|" +
           QString::number(chiamata.formule.size());
}

class StampaModelloR1Test : public prova::PraticaRendiconto
{
protected:
    StampaModelloR1Test()
    {
        Esegui("INSERT INTO Corsi_Exten (IdAttivita, ProgettoInRete) VALUES (10, 1)");
        // Has no WHERE, so activity 11 gets the same operation and call window as activity 10.
        Esegui("UPDATE Corsi SET IdOperazione = 77, Sportello = 1");
        // StampaEseguita must already be set when a page reaches the runner. The page is recorded
        // before the outcome is decided, so one listed in fallisce still appears in pagine.
        servizi.esegui = [this](const ChiamataPaginaR1& chiamata) {
            EXPECT_TRUE(c->StampaEseguita);
            pagine << Descrivi(chiamata);
            return !fallisce.contains(chiamata.report);
        };
        servizi.attendi = [this](int secondi) { pause << secondi; };
        // A fixed clock makes the check list's print date predictable: 07/06/2024.
        c->Adesso = [] { return QDateTime(QDate(2024, 6, 7), QTime(10, 0)); };
    }

    // Opening for writing creates an empty file, which is enough: its presence decides whether the
    // check list is printed, and the fake runner never reads it.
    void CheckListPresente() { QFile(c.cartella.File("R1_CheckList.rpt")).open(QIODevice::WriteOnly); }

    // Drops the first five characters of the program version and puts its own prefix and a full
    // stop around the rest.
    QString Versione() const { return "ver. " + frame::VersioneProgramma().mid(5) + "."; }
    QString Pagina7(const QString& tipo, const QString& data) const
    {
        // An empty date still fills its slot, as "DataStampa;;True", so a draft lists three
        // parameters just like a definitive print.
        return "R1_7_GIUSTIFICATIVI|IdAttivita=10|DataStampa;" + data + ";True,TipoStampa;" + tipo +
               ";True,Versione;" + Versione() + ";True|7";
    }
    QString CheckList(const QString& tipo) const
    {
        // Selected by operation and not by activity. Its date comes from the fixed clock, not from
        // DataStampa, so the two differ in a definitive print.
        return "R1_CheckList|IdOperazione=77,Periodo=R|ParDataDiStampa;07/06/2024;True,ParDenomProgetto;  "
               "CORSO "
               "UNO;True,ParNumeroDiPratica;P1;True,ParTipoDiCheckList;R;True,ParTipoStampa;" +
               tipo + ";True|5";
    }

    finalreport::ServiziStampaR1 servizi;
    QStringList pagine;
    QList<int> pause;
    QStringList fallisce;
};

const QString Pagina1 = "R1_1_Intestaz|||0";
const QString Pagina2 = "R1_2_184060|||0";
const QString Pagina3 = "R1_3_Sez2_Sez3||ATSsino;SI;True|7";
const QString Pagina4 = "R1_4_Dichiarazione|||0";
const QString Pagina5 = "R1_5_Dichiar_Notorieta|||0";

TEST_F(StampaModelloR1Test, PagineSecondoSezioneEGruppo)
{
    CheckListPresente();
    c->TipoStampa = "Bozza";
    c->DataStampa = "";
    struct Caso
    {
        QString gruppo;
        QString sezione;
        QStringList pagine;
        QList<int> pause;
    };
    const QString bozza7 = Pagina7("Bozza", "");
    // Group Z gets page 5 and group A page 4, never both, so a full run has six pages with the
    // check list. Asking group A for section 4.2 moves on to page 7. An unknown section behaves
    // like the front page, and the other single sections record no pause.
    const Caso casi[] = {
        {"Z", "", {Pagina1, Pagina2, Pagina3, Pagina5, bozza7, CheckList("BOZZA")}, {1, 1, 1, 1, 1, 1}},
        {"A", "Tutte", {Pagina1, Pagina2, Pagina3, Pagina4, bozza7, CheckList("BOZZA")}, {1, 1, 1, 1, 1, 1}},
        {"Z", "Frontespizio", {Pagina1}, {1}},
        {"Z", "Sez1_Dati184060", {Pagina2}, {}},
        {"Z", "Sez2_DatiProgetto", {Pagina3}, {}},
        {"A", "Sez4.1_Dichiarazione", {Pagina4}, {}},
        // A page the group leaves out gives the next printable one.
        {"Z", "Sez4.1_Dichiarazione", {Pagina5}, {}},
        {"A", "Sez4.2_DichSost", {bozza7}, {}},
        {"Z", "Sez5C_QQPP", {bozza7}, {}},
        {"Z", "Sconosciuta", {Pagina1}, {1}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE((caso.gruppo + " " + caso.sezione).toStdString());
        c->GrupOpe = caso.gruppo;
        c->SezioneDaStampare = caso.sezione;
        // The recorders and messages are shared by all rows, so they are emptied before each run;
        // otherwise a row would also see the pages of the ones before it.
        pagine.clear();
        pause.clear();
        c.messaggi.Azzera();
        EXPECT_EQ(finalreport::StampaModelloR1(*c, "BOZZA", servizi), EsitoStampaR1::Completa);
        EXPECT_EQ(pagine, caso.pagine);
        EXPECT_EQ(pause, caso.pause);
        supporto::ExpectMessaggio(c.messaggi, "Stampa completata.", "TORVEXIN",
                                  platform::Icona::Informazione);
    }
    // The test never assigns this value: 77 is what the fixture wrote to Corsi.
    EXPECT_EQ(c->IdOperazione, 77);
}

// Section 5-A has no page: the user is told and nothing is printed.
TEST_F(StampaModelloR1Test, LaSezione5ANonHaPagina)
{
    c->SezioneDaStampare = finalreport::SezioneDestinatari;
    EXPECT_EQ(finalreport::StampaModelloR1(*c, "BOZZA", servizi), EsitoStampaR1::NessunaPagina);
    EXPECT_TRUE(pagine.isEmpty());
    EXPECT_TRUE(
        c.messaggi.Ultimo().testo.startsWith("La sezione 5-A (Elenco destinatari) non ha una pagina"));
}

TEST_F(StampaModelloR1Test, CheckListAssenteSoloAvvisata)
{
    // No check list file is created here. Its absence costs one page and a warning shown first,
    // but the run still counts as complete.
    EXPECT_EQ(finalreport::StampaModelloR1(*c, "ORIGINALE", servizi), EsitoStampaR1::Completa);
    EXPECT_EQ(pagine.size(), 5);
    EXPECT_FALSE(pagine.join(" ").contains("R1_CheckList"));
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
    EXPECT_TRUE(c.messaggi.Mostrati().front().testo.startsWith(
        "Il file di stampa della Check List \"R1_CheckList.rpt\" non è presente nella cartella del programma"));
}

TEST_F(StampaModelloR1Test, DefinitivaConCopiaEConfermaBlocca)
{
    CheckListPresente();
    c->TipoStampa = "Originale";
    c->DataStampa = "15/03/2023";
    c->StampaDefinitiva = false;
    // Every message takes the next answer: "Stampa completata." of each run takes an OK.
    c.messaggi.Rispondi(Risposta::Ok);
    // The queue must follow the order of the messages: end of the original, copy question, end of
    // the copy, then the question whether it printed right. One answer too few or too many shifts
    // all the later ones.
    c.messaggi.Rispondi(Risposta::Si); // copy
    c.messaggi.Rispondi(Risposta::Ok);
    c.messaggi.Rispondi(Risposta::Si); // printed right
    EXPECT_EQ(finalreport::EseguiStampaR1(*c, servizi), EsitoStampaR1::Completa);
    // Accepting the copy repeats the whole run, so twelve pages are expected. Page 7 and the check
    // list carry the print type and change to COPIA; the other pages are identical in both runs.
    EXPECT_EQ(pagine, (QStringList{Pagina1, Pagina2, Pagina3, Pagina5, Pagina7("Originale", "15/03/2023"),
                                   CheckList("ORIGINALE"), Pagina1, Pagina2, Pagina3, Pagina5,
                                   Pagina7("COPIA", "15/03/2023"), CheckList("COPIA")}));
    EXPECT_EQ(c->TipoStampa, "COPIA");
    EXPECT_EQ(Valore("SELECT TipoStampa FROM R1_TipoStampa").toString(), "COPIA");
    EXPECT_TRUE(c->StampaDefinitiva);
    EXPECT_TRUE(c->RendicontoTrasmesso);
    // "0123" matches as the stored text: both activities are marked, with the print date.
    EXPECT_EQ(Valore("SELECT count(*) FROM Corsi WHERE RendicontoTrasmesso = 1 AND DataStampa = '15/03/2023'")
                  .toInt(),
              2);
    EXPECT_EQ(pause.first(), 1);
    // The full drafts in the section table wait one second at a time, so a 2 here belongs to the
    // definitive path.
    EXPECT_TRUE(pause.contains(2));
}

TEST_F(StampaModelloR1Test, TabellaDelBlocco)
{
    CheckListPresente();
    struct Caso
    {
        const char* nome;
        QString tipo;
        // Goes into both StampaDefinitiva and RendicontoTrasmesso in the context, while the
        // database stays unmarked. That is why the reprint row can expect a true flag and still a
        // count of 0.
        bool stampataPrima;
        QList<Risposta> risposte; // "Stampa completata.", copy, then printed right
        int domande;
        bool bloccato;
    };
    // Row order matters, because all rows share one database. The locking row comes last: its two
    // marked activities would remain and break the expected count of 0 in any row after it. The
    // reprint is asked about the copy alone, since the lock question belongs to the first
    // definitive print.
    const Caso casi[] = {
        {"bozza", "Bozza", false, {}, 0, false},
        {"prima definitiva, No", "Originale", false, {Risposta::Ok, Risposta::No, Risposta::No}, 2, false},
        {"ristampa", "Originale", true, {Risposta::Ok, Risposta::No}, 1, false},
        {"prima definitiva, Si", "Originale", false, {Risposta::Ok, Risposta::No, Risposta::Si}, 2, true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        c.messaggi.Azzera();
        c->TipoStampa = caso.tipo;
        c->DataStampa = caso.tipo == "Bozza" ? "" : "15/03/2023";
        c->StampaDefinitiva = caso.stampataPrima;
        c->RendicontoTrasmesso = caso.stampataPrima;
        for (const Risposta risposta : caso.risposte) {
            c.messaggi.Rispondi(risposta);
        }
        EXPECT_EQ(finalreport::EseguiStampaR1(*c, servizi), EsitoStampaR1::Completa);
        int domande = 0;
        for (const auto& messaggio : c.messaggi.Mostrati()) {
            // Counts the yes/no boxes alone, so the closing "Stampa completata." does not add to
            // the questions.
            domande += messaggio.pulsanti == platform::Pulsanti::SiNo ? 1 : 0;
        }
        EXPECT_EQ(domande, caso.domande);
        // An answer left in the queue would mean that an expected message was never shown.
        EXPECT_TRUE(c.messaggi.RisposteEsaurite());
        // Any definitive print sets this flag, even when the user says it did not print right; the
        // lock needs the Yes.
        EXPECT_EQ(c->StampaDefinitiva, caso.tipo != "Bozza");
        EXPECT_EQ(c->RendicontoTrasmesso, caso.bloccato || caso.stampataPrima);
        EXPECT_EQ(Valore("SELECT count(*) FROM Corsi WHERE RendicontoTrasmesso = 1").toInt(),
                  caso.bloccato ? 2 : 0);
    }
}

// A page that fails makes the print incomplete: no copy and no lock question, nothing marked.
TEST_F(StampaModelloR1Test, UnaPaginaFallitaNonChiedeNulla)
{
    c->TipoStampa = "Originale";
    c->DataStampa = "15/03/2023";
    fallisce << "R1_2_184060";
    EXPECT_EQ(finalreport::EseguiStampaR1(*c, servizi), EsitoStampaR1::Incompleta);
    // The runner told its failure; the later pages still print.
    EXPECT_EQ(pagine.size(), 5);
    supporto::ExpectMessaggio(
        c.messaggi,
        "La stampa del Mod. R/1 non è completa: una o più pagine non sono state stampate.\r\n"
        "Ripetere la stampa.",
        "TORVEXIN", platform::Icona::Esclamazione);
    EXPECT_FALSE(c->RendicontoTrasmesso);

    // An error of a page's own (the activity has no extra data) stops the remaining pages.
    fallisce.clear();
    pagine.clear();
    c.messaggi.Azzera();
    // Removes the row the fixture inserted. Page 3 then fails before it reaches the runner, so
    // pagine stops after page 2, unlike the runner failure above, where the later pages went on.
    Esegui("DELETE FROM Corsi_Exten");
    EXPECT_EQ(finalreport::EseguiStampaR1(*c, servizi), EsitoStampaR1::Incompleta);
    EXPECT_EQ(pagine, (QStringList{Pagina1, Pagina2}));
    EXPECT_EQ(c.messaggi.Mostrati().front().testo, "3021 - Nessun record corrente.");
    EXPECT_EQ(Valore("SELECT count(*) FROM Corsi WHERE RendicontoTrasmesso = 1").toInt(), 0);
}

TEST_F(StampaModelloR1Test, DeterminaCheNonCorrispondeNonBlocca)
{
    // Compared as numbers, 123 and 0123 would match; as text they do not, and nothing is marked.
    c->NumDetermina = "123";
    c->DataStampa = "15/03/2023";
    EXPECT_FALSE(finalreport::SegnaRendicontoStampato(*c));
    EXPECT_TRUE(
        c.messaggi.Ultimo().testo.startsWith("La stampa definitiva del Mod. R/1 non è stata registrata"));
    // The OR covers both columns, so a refused call that had written just the date would be caught
    // too.
    EXPECT_EQ(
        Valore("SELECT count(*) FROM Corsi WHERE RendicontoTrasmesso = 1 OR DataStampa IS NOT NULL").toInt(),
        0);
    c->NumDetermina = "0123";
    EXPECT_TRUE(finalreport::SegnaRendicontoStampato(*c));
    EXPECT_EQ(Valore("SELECT count(*) FROM Corsi WHERE RendicontoTrasmesso = 1").toInt(), 2);
}

TEST_F(StampaModelloR1Test, DocumentiVidimatiSoloDellAttivitaCorrente)
{
    auto giustificativo = [this](const char* progr, const char* gruppo, int operatore) {
        Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, GrupOpePartner, "
               "OperatorePartner) VALUES ('Z', 9001, ?, ?, ?)",
               {QString::fromLatin1(progr), QString::fromLatin1(gruppo), operatore});
    };
    auto quota = [this](const char* progr, int attivita, int voce, const QVariant& vidimati) {
        // The total starts at 99, a figure the calculation cannot give here, so a row left alone
        // is told apart from a rewritten one.
        Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
               "Cod_VoceCosto, QuotaParteEuro, NumDocVidimati, NumDocVidimatiTotOper) "
               "VALUES ('Z', 9001, ?, ?, 1, ?, 10, ?, 99)",
               {QString::fromLatin1(progr), attivita, voce, vidimati});
    };
    giustificativo("000001", "Z", 9001);
    giustificativo("000002", "Z", 9001);
    giustificativo("000003", "Y", 9002);
    quota("000001", 10, 1, 3);
    quota("000001", 10, 2, 3); // the same count on one document counts once
    quota("000002", 10, 1, 4);
    quota("000003", 10, 1, QVariant()); // no count stated: the holder keeps no total
    quota("000001", 11, 1, 5);          // the other activity is left as it was
    finalreport::AggiornaDocumentiVidimati(*c);
    // For the holder Z 9001 the first document gives 3 once and the second 4, so its three rows of
    // activity 10 all get 7. The other holder's row becomes NULL and the row of activity 11 keeps
    // 99. IFNULL is needed because group_concat skips NULLs, and the fourth position would vanish
    // from the text.
    EXPECT_EQ(Valore("SELECT group_concat(IFNULL(NumDocVidimatiTotOper, 'NULL'), ',') FROM "
                     "(SELECT NumDocVidimatiTotOper FROM QuoteParte ORDER BY CodGiustificativo)")
                  .toString(),
              "7,7,7,NULL,99");
    // The routine must leave no rows behind in this table.
    EXPECT_EQ(Valore("SELECT count(*) FROM DocumentiVidimatiOper").toInt(), 0);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

TEST_F(StampaModelloR1Test, RoutineCheNessunComandoRaggiunge)
{
    EXPECT_TRUE(finalreport::NessunCorsoCertificato(*c));
    EXPECT_TRUE(finalreport::NessunCorsoRendicontato(*c));
    // Certifying activity 11 is enough to turn the first answer false, so this check looks beyond
    // the current activity 10. The second check does not depend on Certificato and stays true.
    Esegui("UPDATE Corsi SET Certificato = 'S' WHERE IdAttivita = 11");
    EXPECT_FALSE(finalreport::NessunCorsoCertificato(*c));
    EXPECT_TRUE(finalreport::NessunCorsoRendicontato(*c));
    EXPECT_EQ(finalreport::TestoNonNullo(QVariant()), "");
    EXPECT_EQ(finalreport::TestoNonNullo(QStringLiteral("X")), "X");
    // An unknown municipality code gives an empty text instead of an error.
    EXPECT_EQ(finalreport::LeggiDenominazioneComune(*c, "nessuno"), "");
    EXPECT_EQ(finalreport::LeggiDenominazioneComune(*c, "ZZ0001"),
              Valore("SELECT Denominazione FROM Comuni WHERE CodComune = 'ZZ0001'").toString());
}

} // namespace
