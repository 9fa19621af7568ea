#include <gtest/gtest.h>

#include <QFile>

#include "ProgettoCheckList.h"
#include "checklists/DatiCheckList.h"
#include "checklists/ScaricoCheckList.h"
#include "support/GuastiDiProva.h"
#include "support/LocaleTemporaneo.h"

using checklists::ScaricoCheckList;
using strumenti::Comportamento;

namespace {

// The number is asked for by project, without an operation id, so the same body is expected after
// the master data of both 12 and 15.
const char* const CorpoNumero = "gruppo=Z&codice=9001&anno=2018&pratica=P1";

// The controls the requests disable and enable, as flags.
struct FinestraFinta
{
    bool abilitata = true;
    // Counts the calls because the flag alone, true again at the end, could not show that the
    // controls had been disabled.
    int preparazioni = 0;
    // The callbacks keep a pointer to this object, so it must outlive the downloader that receives
    // them; the tests declare it first. ChiediTesto stays unset, as it matters in debug mode.
    checklists::InterfacciaScarico Interfaccia()
    {
        checklists::InterfacciaScarico ui;
        ui.Prepara = [this] {
            abilitata = false;
            ++preparazioni;
        };
        ui.Riabilita = [this] { abilitata = true; };
        return ui;
    }
};

} // namespace

TEST(ScaricoCheckList, TestateENumeriDiOgniOperazioneInOrdine)
{
    prova::ProgettoCheckList p;
    FinestraFinta finestra;
    ScaricoCheckList scarico(p.ctx(), finestra.Interfaccia());
    // The fixture has no headers yet, so both operations of the project count as lacking a number.
    ASSERT_TRUE(checklists::OperazioniSenzaNumCheckList(p.ctx(), "P1"));
    ASSERT_TRUE(scarico.ScaricaDatiOperazioniPratica());
    // Each operation's pair of requests is finished before the next begins, and operation 12
    // appears once although two activities refer to it.
    EXPECT_EQ(p.Richieste(),
              QStringList({"serTORVEXIN_AnagOperazione.jsp gruppo=Z&codice=9001&anno=2018&idoperaz=12&pratica=P1",
                           QStringLiteral("serTORVEXIN_NumCheckList.jsp ") + CorpoNumero,
                           "serTORVEXIN_AnagOperazione.jsp gruppo=Z&codice=9001&anno=2018&idoperaz=15&pratica=P1",
                           QStringLiteral("serTORVEXIN_NumCheckList.jsp ") + CorpoNumero}));
    // The master-data request leaves the controls alone; the number requests disable them until the answer.
    EXPECT_EQ(finestra.preparazioni, 2);
    EXPECT_TRUE(finestra.abilitata);
    // The IFNULL marker would show a NULL start date as "<>"; for operation 15 the column must
    // hold an empty text instead.
    EXPECT_EQ(p.Righe("SELECT IdOperazione, Periodo, NumCheckList, AssePor4, IdConvenzione, Denominazione, "
                      "IFNULL(PeriodoAttuazIni, '<>'), ImportoApprovato FROM OperazioneNumCheckList ORDER BY 1"),
              QStringList({"12|R|4711|A12|900|OPERAZIONE DODICI|01/01/2021|1234.56", "15|R|4711|-|901|OPERAZIONE "
                                                                                    "QUINDICI||0"}));
    // The header must encode the credentials without the at sign that closes them in the context.
    for (const auto& ricevuta : p.s.servizi.Ricevute()) {
        EXPECT_EQ(ricevuta.autorizzazione, "Basic " + QByteArray("utente:segreto").toBase64().toStdString());
    }
    EXPECT_TRUE(p.messaggi().Mostrati().empty());
    EXPECT_FALSE(checklists::OperazioniSenzaNumCheckList(p.ctx(), "P1"));
    // Nothing left to ask: no request at all.
    EXPECT_TRUE(scarico.ScaricaDatiOperazioniPratica());
    // Still the four requests of the first run: operations that already have a number are skipped.
    EXPECT_EQ(p.s.servizi.Ricevute().size(), 4u);
}

// The server writes amounts with a point whatever the machine's number format.
TEST(ScaricoCheckList, LImportoApprovatoSiLeggeColPuntoInOgniLocale)
{
    for (const QLocale& locale : {supporto::LocaleTemporaneo::Italia(), supporto::LocaleTemporaneo::RegnoUnito()}) {
        // Declared before the fixture, so the whole pass runs under this locale. Italy writes
        // decimals with a comma and the United Kingdom with a point, yet both must read 1234.56.
        supporto::LocaleTemporaneo macchina(locale);
        prova::ProgettoCheckList p;
        // An empty interface is valid: the download must also work with no callbacks to call.
        ScaricoCheckList scarico(p.ctx(), {});
        ASSERT_TRUE(scarico.ScaricaDatiOperazione(12));
        EXPECT_DOUBLE_EQ(p.Valore("SELECT ImportoApprovato FROM OperazioneNumCheckList").toDouble(), 1234.56)
            << locale.name().toStdString();
    }
}

// A number 0 leaves the header without number; a later opening asks for the number only, and
// writes it into the header and into the items loaded meanwhile.
TEST(ScaricoCheckList, UnNumeroZeroVieneChiestoDiNuovo)
{
    prova::ProgettoCheckList p;
    ScaricoCheckList scarico(p.ctx(), {});
    p.s.servizi.CheckList.ImpostaNumero("0");
    // A zero counts as failure and ends the loop: the header of 12 is written with 0, operation 15
    // is not asked for, and no message appears.
    EXPECT_FALSE(scarico.ScaricaDatiOperazioniPratica());
    EXPECT_EQ(p.Righe("SELECT IdOperazione, NumCheckList FROM OperazioneNumCheckList"), QStringList{"12|0"});
    EXPECT_EQ(p.Richieste().size(), 2);
    EXPECT_TRUE(p.messaggi().Mostrati().empty());
    p.Voce(12, 1, 1);
    // The fixture gives items the number 77; 0 reproduces items that were loaded while the number
    // was still missing.
    p.Esegui("UPDATE OperazioneCheckList SET NumCheckList = 0");

    ASSERT_TRUE(checklists::OperazioniSenzaNumCheckList(p.ctx(), "P1"));
    p.s.servizi.CheckList.ImpostaNumero("4711");
    EXPECT_TRUE(scarico.ScaricaDatiOperazioniPratica());
    // Skips the two requests of the first run. Three remain: the number alone for 12, whose header
    // exists, then master data and number for 15.
    const QStringList richieste = p.Richieste().mid(2);
    ASSERT_EQ(richieste.size(), 3);
    EXPECT_TRUE(richieste[0].startsWith("serTORVEXIN_NumCheckList.jsp"));
    EXPECT_TRUE(richieste[1].startsWith("serTORVEXIN_AnagOperazione.jsp"));
    EXPECT_EQ(p.Righe("SELECT IdOperazione, NumCheckList FROM OperazioneNumCheckList ORDER BY 1"),
              QStringList({"12|4711", "15|4711"}));
    EXPECT_EQ(p.Valore("SELECT NumCheckList FROM OperazioneCheckList").toInt(), 4711);
}

TEST(ScaricoCheckList, LeRisposteSbagliateDelleTestateFallisconoSenzaScrivere)
{
    struct Caso
    {
        const char* nome;
        std::function<void(prova::ProgettoCheckList&)> prepara;
        const char* titolo; // the message expected, "" for none
        bool numeroChiesto; // false: the master data failed, and the number is not asked for
    };
    const Caso casi[] = {
        {"risposta per un'altra operazione",
         [](prova::ProgettoCheckList& p) {
             // The request was for 12 but the answer names 13; such an answer is refused without a
             // message.
             p.s.servizi.CheckList.ImpostaOperazione(12, "#13#,#A#,#ALTRA#,#1.00#,##,##,#1#");
         },
         "", false},
        {"anagrafica con errore", [](prova::ProgettoCheckList& p) {
             p.s.servizi.ImpostaComportamento("anagoperazione", Comportamento::ParolaErrore);
         },
         "Errore restituito dal Server", false},
        {"anagrafica pagina html", [](prova::ProgettoCheckList& p) {
             p.s.servizi.ImpostaComportamento("anagoperazione", Comportamento::PaginaHtml);
         },
         "ERRORE", false},
        {"importo illeggibile", [](prova::ProgettoCheckList& p) {
             // The amount carries a decimal comma where the server's format has a point, so the
             // record must be refused, not read as 12.
             p.s.servizi.CheckList.ImpostaOperazione(12, "#12#,#A#,#DODICI#,#12,5#,##,##,#1#");
         },
         "", false},
        {"numero non numerico", [](prova::ProgettoCheckList& p) { p.s.servizi.CheckList.ImpostaNumero("abc"); }, "",
         true},
        {"numero con errore", [](prova::ProgettoCheckList& p) {
             p.s.servizi.ImpostaComportamento("numchecklist", Comportamento::ParolaErrore);
         },
         "Errore restituito dal Server", true},
    };
    for (const Caso& caso : casi) {
        // A new project for each case, so that requests and messages are counted from zero.
        prova::ProgettoCheckList p;
        caso.prepara(p);
        FinestraFinta finestra;
        ScaricoCheckList scarico(p.ctx(), finestra.Interfaccia());
        // The return value is what tells the caller of a failure, since some of these cases show
        // no message at all.
        EXPECT_FALSE(scarico.ScaricaDatiOperazioniPratica()) << caso.nome;
        EXPECT_TRUE(finestra.abilitata) << caso.nome;
        // One failure, at most one message.
        if (QString::fromLatin1(caso.titolo).isEmpty()) {
            EXPECT_TRUE(p.messaggi().Mostrati().empty()) << caso.nome;
        } else {
            ASSERT_EQ(p.messaggi().Mostrati().size(), 1u) << caso.nome;
            EXPECT_EQ(p.messaggi().Mostrati().front().titolo, caso.titolo) << caso.nome;
        }
        // The number request appears only in the cases where the master data were accepted first.
        EXPECT_EQ(p.Richieste().join(" ").contains("NumCheckList"), caso.numeroChiesto) << caso.nome;
        // The operation after the failing one is never asked for.
        EXPECT_FALSE(p.Richieste().join(" ").contains("idoperaz=15")) << caso.nome;
        // Whatever the message quotes, it must not contain the password from the context's
        // credentials.
        for (const auto& m : p.messaggi().Mostrati()) {
            EXPECT_FALSE(m.testo.contains("segreto")) << caso.nome;
        }
    }
}

TEST(ScaricoCheckList, LeVociDiUnOperazioneArrivanoTutteEVengonoArchiviate)
{
    prova::ProgettoCheckList p;
    p.Testata(12, 4711);
    FinestraFinta finestra;
    ScaricoCheckList scarico(p.ctx(), finestra.Interfaccia());
    ASSERT_TRUE(scarico.ScaricaVociListaOperazione(12));
    // Read from the stored header, not from the server; the same number must then appear in every
    // loaded item.
    EXPECT_EQ(scarico.NumCheckListCorrente, 4711);
    // The directive and year expected here are 71 and 2016, although the fixture's context holds
    // 55 and 2018: these two parameters do not follow the context.
    EXPECT_EQ(p.Richieste(), QStringList{"serTORVEXIN_ItemCheckList.jsp v_pratica=P1&v_tipolista=CRE&v_direttiva=71&"
                                         "v_annogest=2016&v_luogo=L&v_idOperaz=12"});
    EXPECT_EQ(p.s.servizi.Ricevute().front().autorizzazione,
              "Basic " + QByteArray("utente:segreto").toBase64().toStdString());
    // After loading, the list is kept in the CAR folder under the operation's number, and the
    // working text file is gone from the data folder.
    EXPECT_TRUE(QFile::exists(p.Archivio("12ListaCheck.CAR")));
    EXPECT_FALSE(QFile::exists(p.s.c->cartella.File("ListaCheck.txt")));
    // The creation date arrives as 01/03/2021 and is stored as 2021-03-01. The "<>" markers stand
    // for NULL, so TipoRata and DataStampaTX stay NULL while MatrUtente and Verifica are empty
    // texts.
    EXPECT_EQ(p.Righe("SELECT IdOperazione, Periodo, CodItem, NumSequenzaItem, CodIndice, IdIndice, CodIndicatore, "
                      "IdIndicatore, NumCheckList, CodTipoCheckList, FlagLuogoControllo, DataCreazione, MatrUtente, "
                      "Id_Convenzione, IFNULL(TipoRata, '<>'), Verifica, FlagStampata, FlagBloccante, VoceCompleta, "
                      "SchedaCompleta, IFNULL(DataStampaTX, '<>') FROM OperazioneCheckList ORDER BY NumSequenzaItem"),
              QStringList({"12|R|101|1|C|1|C01|11|4711|CRE|L|2021-03-01||0|<>||N|S|N|N|<>",
                           "12|R|102|2|C|1|C02|12|4711|CRE|L|2021-03-01||0|<>||N|N|N|N|<>",
                           "12|R|103|3|CO|2|CO01|21|4711|CRE|L|2021-03-01||0|<>||N|N|N|N|<>",
                           "12|R|104|4|R|3|R01|31|4711|CRE|L|2021-03-01||0|<>||N|N|N|N|<>"}));
    EXPECT_TRUE(finestra.abilitata);
    EXPECT_TRUE(p.messaggi().Mostrati().empty());
}

TEST(ScaricoCheckList, UnaListaDifettosaNonLasciaNullaERestaScaricabile)
{
    QStringList conNull = strumenti::CheckListProva::RigheListaDemo();
    // Only the third row is spoiled, so the two good rows before it show whether a partly loaded
    // list is undone.
    conNull[2].replace("#103#", "#null#");
    struct Caso
    {
        const char* nome;
        QStringList righe;
        const char* archivio; // "" when no file is archived
        Comportamento comportamento;
    };
    const Caso casi[] = {
        {"codice null alla riga 3", conNull, "12ListaCheck.BAD", Comportamento::Normale},
        {"file vuoto", {}, "12ListaCheck.BAD", Comportamento::Normale},
        {"data illeggibile", {QString(strumenti::CheckListProva::RigheListaDemo()[0]).replace("01/03/2021", "31/02/2021")},
         "12ListaCheck.BAD", Comportamento::Normale},
        {"errore del server", strumenti::CheckListProva::RigheListaDemo(), "", Comportamento::ParolaErrore},
    };
    for (const Caso& caso : casi) {
        prova::ProgettoCheckList p;
        p.Testata(12, 4711);
        p.s.servizi.CheckList.ImpostaRigheLista(caso.righe);
        p.s.servizi.ImpostaComportamento("itemchecklist", caso.comportamento);
        ScaricoCheckList scarico(p.ctx(), {});
        // Set beforehand, so the checks below can tell a number that was kept from one that was
        // reset to 0.
        scarico.NumCheckListCorrente = 4711;
        EXPECT_FALSE(scarico.ScaricaVociListaOperazione(12)) << caso.nome;
        // All or nothing: a leftover row would make the operation look as if it had its list
        // already, and it could not be downloaded again.
        EXPECT_EQ(p.Valore("SELECT count(*) FROM OperazioneCheckList").toInt(), 0) << caso.nome;
        EXPECT_FALSE(checklists::EsistonoVociOperazione(p.ctx(), 12, "R")) << caso.nome;
        if (QString::fromLatin1(caso.archivio).isEmpty()) {
            // The request itself failed, so there is no list to archive and not even the folder is
            // created.
            EXPECT_FALSE(QDir(p.Archivio(QString())).exists()) << caso.nome;
            // A request that fails keeps the number it had.
            EXPECT_EQ(scarico.NumCheckListCorrente, 4711) << caso.nome;
        } else {
            // A list that arrived but could not be loaded is kept with the extension BAD, and the
            // current number is reset to 0.
            EXPECT_TRUE(QFile::exists(p.Archivio(caso.archivio))) << caso.nome;
            EXPECT_EQ(scarico.NumCheckListCorrente, 0) << caso.nome;
        }
    }
}

TEST(ScaricoCheckList, UnPacchettoConAltriFileNonScriveNulla)
{
    prova::ProgettoCheckList p;
    p.Testata(12, 4711);
    p.s.servizi.ImpostaComportamento("itemchecklist", Comportamento::Normale);
    // The empty line followed by a file name makes the answer look like a package with a second
    // file. Neither that file nor any item may be written.
    p.s.servizi.CheckList.ImpostaRigheLista({"#1#", "", "qv_oper.txt", "#2#"});
    ScaricoCheckList scarico(p.ctx(), {});
    EXPECT_FALSE(scarico.ScaricaVociListaOperazione(12));
    EXPECT_FALSE(QFile::exists(p.s.c->cartella.File("qv_oper.txt")));
    EXPECT_EQ(p.Valore("SELECT count(*) FROM OperazioneCheckList").toInt(), 0);
}

TEST(ScaricoCheckList, IlNumeroDellAttivitaVaNellaTestataENelleVoci)
{
    prova::ProgettoCheckList p;
    p.Testata(12, 0);
    p.Voce(12, 1, 1);
    p.Esegui("UPDATE OperazioneCheckList SET NumCheckList = 0");
    ScaricoCheckList scarico(p.ctx(), {});
    // One answer updates three places: the row of activity 10, taken from the context, the header
    // of operation 12 and its items.
    scarico.ScaricaNumCheckListAttivita(12);
    EXPECT_EQ(scarico.NumCheckListCorrente, 4711);
    EXPECT_EQ(p.Righe("SELECT IdAttivita, Periodo, NumCheckList FROM CorsiNumCheckList"), QStringList{"10|R|4711"});
    EXPECT_EQ(p.Valore("SELECT NumCheckList FROM OperazioneNumCheckList").toInt(), 4711);
    EXPECT_EQ(p.Valore("SELECT NumCheckList FROM OperazioneCheckList").toInt(), 4711);

    p.s.servizi.CheckList.ImpostaNumero("0");
    scarico.ScaricaNumCheckListAttivita(12);
    EXPECT_EQ(scarico.NumCheckListCorrente, 0);
    // A zero resets the current number but neither adds a row nor removes the one stored by the
    // first call.
    EXPECT_EQ(p.Valore("SELECT count(*) FROM CorsiNumCheckList").toInt(), 1);
}

TEST(ScaricoCheckList, InDebugSiSceglieIlDatabaseDiProva)
{
    // The DEBUG argument switches on the question about which database to use; without it no test
    // here is asked anything.
    prova::ProgettoCheckList p({"DEBUG"});
    // The test address names the stand-in's number service under the test token.
    p.s.c->cartella.ScriviIni(QStringLiteral("[CONNESSIONE]\n") + p.s.servizi.SezioneConnessione() +
                              supporto::RigaAttesaServizi(supporto::AttesaLunga) +
                              QStringLiteral("[scaricoTEST]\nSCARICO_NUM_CHECK_LISTtest=") +
                              p.s.servizi.BasePath() +
                              QStringLiteral("TORVEXIN/serTORVEXIN_NumCheckList.jsp?db=PELVANtest\n"));
    QStringList domande;
    // Three answers for three questions: the empty one stands for a cancelled dialog, "x" is not a
    // valid choice, and "b" is accepted in lower case. The question is repeated until a valid
    // answer comes.
    QStringList risposte{"", "x", "b"};
    checklists::InterfacciaScarico ui;
    ui.ChiediTesto = [&](const QString& testo, const QString& titolo) -> std::optional<QString> {
        domande << titolo;
        const QString risposta = risposte.takeFirst();
        if (risposta.isEmpty()) {
            return std::nullopt;
        }
        return risposta;
    };
    ScaricoCheckList scarico(p.ctx(), ui);
    // The chosen letter takes the place of the ending "test" in the configured address, so
    // PELVANtest becomes PELVANB.
    EXPECT_EQ(scarico.IndirizzoServizio("SCARICO_NUM_CHECK_LIST", "B"),
              p.s.servizi.BasePath() + "TORVEXIN/serTORVEXIN_NumCheckList.jsp?db=PELVANB");
    scarico.ScaricaNumCheckListAttivita(12);
    EXPECT_EQ(domande, QStringList(3, "Scelta DB Produzione o test"));
    EXPECT_EQ(scarico.NumCheckListCorrente, 4711);
    // The cancelled and the invalid answer must not reach the server; only the last one leads to a
    // request.
    ASSERT_EQ(p.s.servizi.Ricevute().size(), 1u);
    EXPECT_TRUE(p.ctx().UrlServizio.contains("db=PELVANB"));
}

// An error inside a request's step (here the debug mode's own question) is trapped: debug mode
// says "Resume" and tries once more, then the step fails as in normal mode, the controls enabled.
TEST(ScaricoCheckList, UnErroreNelPassoLasciaIComandiAbilitati)
{
    prova::ProgettoCheckList p({"DEBUG"});
    p.Testata(12, 4711);
    FinestraFinta finestra;
    // Starts from the simulated window's callbacks and replaces just the question, so that
    // disabling and enabling are still observed.
    checklists::InterfacciaScarico ui = finestra.Interfaccia();
    int domande = 0;
    ui.ChiediTesto = [&](const QString&, const QString&) -> std::optional<QString> {
        ++domande;
        throw platform::Errore(5, "Errore simulato");
    };
    ScaricoCheckList scarico(p.ctx(), ui);
    scarico.NumCheckListCorrente = 4711;
    EXPECT_FALSE(scarico.ScaricaVociListaOperazione(12));
    // Two questions mean the first attempt and a single retry; a third would point to an endless
    // loop.
    EXPECT_EQ(domande, 2);
    // An error inside the step resets the number, unlike a request refused by the server, which
    // keeps it.
    EXPECT_EQ(scarico.NumCheckListCorrente, 0);
    EXPECT_TRUE(finestra.abilitata);
    ASSERT_EQ(p.messaggi().Mostrati().size(), 1u);
    EXPECT_EQ(p.messaggi().Ultimo().testo, "Resume");
}

TEST(ScaricoCheckList, LoScaricoDiTutteLeVociSiFermaAllaPrimaOperazioneFallita)
{
    prova::ProgettoCheckList p;
    p.Testata(12, 4711);
    p.Testata(15, 4711);
    // Any value other than 0 will do: it makes the reset after a complete run visible.
    p.ctx().IdOperazione = 3;
    ScaricoCheckList scarico(p.ctx(), {});
    ASSERT_TRUE(scarico.ScaricaVociOperazioniPratica());
    EXPECT_EQ(p.ctx().IdOperazione, 0);
    EXPECT_EQ(p.Valore("SELECT count(DISTINCT IdOperazione) FROM OperazioneCheckList").toInt(), 2);

    prova::ProgettoCheckList q;
    q.Testata(12, 4711);
    // Together with the insert below, this gives the second project operations 12, 14 and 16, in
    // the order in which they are processed.
    q.Esegui("UPDATE Corsi SET IdOperazione = 16 WHERE IdAttivita = 13");
    // With an item already present, operation 12 is skipped, so the first request concerns 14.
    q.Voce(12, 1, 1);
    q.Esegui("INSERT INTO Corsi (IdAttivita, NumPratica, AnnGest, ProgrAttivita, DenCorso, IdOperazione) "
              "VALUES (14, 'P1', '2018', 4, 'QUARTO', 14)");
    // An empty list makes operation 14 fail.
    q.s.servizi.CheckList.ImpostaRigheLista({});
    ScaricoCheckList fallito(q.ctx(), {});
    EXPECT_FALSE(fallito.ScaricaVociOperazioniPratica());
    // On failure the context keeps the operation that failed, so it can still be identified, while
    // the activity is cleared.
    EXPECT_EQ(q.ctx().IdOperazione, 14);
    EXPECT_EQ(q.ctx().IdAttivita, 0);
    EXPECT_EQ(q.messaggi().Ultimo().titolo, "Anomalia nello scarico delle Check List");
    // Operation 16 came after the failing one: never asked for.
    EXPECT_EQ(q.Richieste().size(), 1);
}

// Every download of the check lists tells each fault of its service once, stores nothing and leaves
// no file: an empty or a 10 MB answer too, which brings no number, no record and no list.
TEST(ScaricoCheckList, OgniGuastoDelServerUnSoloMessaggioENienteScritto)
{
    using strumenti::Guasto;
    // Pairs each fault with the title and a part of the text of its one message. The service name
    // is a parameter because the message for an HTML page quotes it.
    const auto attesi = [](const char* servizio) {
        return supporto::AttesiPerGuasto{
            {Guasto::Rifiuto, {"Errore restituito dal Server", strumenti::GuastiProva::TestoRifiuto}},
            {Guasto::PaginaHtml, {"ERRORE", QStringLiteral("(servizio: vev/rorovaruz-ar/") + servizio}},
            {Guasto::Interruzione, {"Errore di trasmissione", "Connessione con il server interrotta"}},
            {Guasto::Silenzio, {"Errore di trasmissione", "Tempo di attesa scaduto (1 secondi)"}},
            {Guasto::Vuota, {"Errore restituito dal Server", "Il server non ha restituito alcun dato."}},
            {Guasto::Enorme,
             {"Errore di trasmissione", "supera la dimensione massima prevista per questo servizio"}},
        };
    };
    // Faults are set on the full path, base included, whereas the cases hold only the service's
    // own part.
    const auto percorso = [](const char* servizio) {
        return (QString::fromLatin1(strumenti::ServiziRegioneProva::PercorsoBase) +
                QString::fromLatin1(servizio))
            .toStdString();
    };
    // Each case joins the service that will misbehave to the download that uses it, along with the
    // checks specific to that download.
    const struct
    {
        const char* nome;
        const char* servizio;
        std::function<void(prova::ProgettoCheckList&, ScaricoCheckList&)> scarica;
    } casi[] = {
        {"dati dell'operazione", strumenti::CheckListProva::PercorsoAnagrafica,
         [](prova::ProgettoCheckList& p, ScaricoCheckList& scarico) {
             // The failed master data end the header download: the number service, silent as well,
             // is not asked, so there is no second message and no second wait.
             p.s.servizi.ImpostaGuasto(
                 (QString::fromLatin1(strumenti::ServiziRegioneProva::PercorsoBase) +
                  QString::fromLatin1(strumenti::CheckListProva::PercorsoNumero))
                     .toStdString(),
                 Guasto::Silenzio);
             EXPECT_FALSE(scarico.ScaricaDatiOperazioniPratica());
             EXPECT_FALSE(p.Richieste().join(" ").contains("NumCheckList"));
             EXPECT_EQ(p.Valore("SELECT count(*) FROM OperazioneNumCheckList").toInt(), 0);
         }},
        {"numero dell'attività", strumenti::CheckListProva::PercorsoNumero,
         [](prova::ProgettoCheckList&, ScaricoCheckList& scarico) {
             // The outcome is read from the current number, which must be 0 after every fault.
             scarico.ScaricaNumCheckListAttivita(12);
             EXPECT_EQ(scarico.NumCheckListCorrente, 0);
         }},
        {"voci della lista", strumenti::CheckListProva::PercorsoVoci,
         [](prova::ProgettoCheckList& p, ScaricoCheckList& scarico) {
             EXPECT_FALSE(scarico.ScaricaVociListaOperazione(12));
             // Unlike a defective list, which is archived as BAD, a failed answer leaves no
             // archive folder, even when the answer is empty.
             EXPECT_FALSE(QDir(p.Archivio(QString())).exists());
         }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        prova::ProgettoCheckList p;
        // Only the item download gets a header. In the master-data case it would give operation 12
        // a number already and break the check that the header table is empty.
        if (QString::fromLatin1(caso.servizio) == QLatin1String(strumenti::CheckListProva::PercorsoVoci)) {
            p.Testata(12, 4711);
        }
        FinestraFinta finestra;
        // Project, window and downloader are shared by all the faults of one service, so state
        // left by one fault would show up in the next.
        ScaricoCheckList scarico(p.ctx(), finestra.Interfaccia());
        supporto::ProvaOgniGuasto(p.s.servizi, percorso(caso.servizio), p.ctx(), p.messaggi(), p.db(),
                                  p.s.c->cartella.Percorso(), attesi(caso.servizio), [&] {
                                      caso.scarica(p, scarico);
                                      // Checked after the download inside the callback, so that a
                                      // fault leaving the controls disabled is caught at once and
                                      // not hidden by a later one.
                                      EXPECT_TRUE(finestra.abilitata);
                                  });
    }
}
