#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "support/ServiziDiProva.h"
#include "AttesaFinestra.h"
#include "basedata/CaricamentoAvvio.h"
#include "support/ContenutoDatabase.h"
#include "basedata/InstallaAggiorna.h"
#include "platform/FineProgramma.h"
#include "platform/ui/ApplicazioneProgramma.h"
#include "server/ui/FrmListPrat.h"
#include "server/ui/FrmPwd.h"
#include "server/ui/PannelloAttesa.h"
#include "server/ui/frmMailAggZelmo2.h"
#include "support/DatabaseDiProva.h"
#include "support/FinestreDiProva.h"
#include "support/GuastiDiProva.h"
#include "support/MotoreBrowserAssente.h"

using server::FrmListPrat;
using server::FrmPwd;
using strumenti::Comportamento;
using strumenti::ServiziRegioneProva;
using supporto::QuandoVisibile;

namespace {

// The access id that a normal login yields. The tests expect it back as zelmo_id in the list and
// project requests.
const std::string Id = ServiziRegioneProva::IdAccesso;

// Identifies as an operator (by default the demo set's number, which the stand-in knows) of a new
// installation, for the calls of the first family.
void Identificati(const QString& gruppo = "A", const QString& operatore = "9001")
{
    // This only registers the action, which runs later, when a FrmPwd becomes visible during
    // Form_Activate. The two strings are captured by value because this function has returned by
    // then.
    QuandoVisibile<FrmPwd>([gruppo, operatore](FrmPwd& finestra) {
        finestra.txtGRupo->setText(gruppo);
        finestra.TxtOper->setText(operatore);
        finestra.txtEMail->setText("ente@esempio.it");
        finestra.cmdConferma_Click();
    });
}

struct Scarico : supporto::ServiziDiProva
{
    supporto::DatabaseDiProva db{supporto::Contenuto::Schema};

    Scarico() { ctx().DatabaseAperto = db.Cedi(); }
    // The program folder's files other than the settings and the registry.
    QStringList FileScaricati() const
    {
        // Sorted by name. With the program's own two files taken out, an empty list means that the
        // download left nothing behind.
        QStringList file = QDir(c->cartella.Percorso()).entryList(QDir::Files, QDir::Name);
        file.removeAll("TORVEXIN.ini");
        file.removeAll("registro.conf");
        return file;
    }
    // One string for each request, in order of arrival: the last segment of the path, a space and
    // the body. A path ending in "/login.aht" with an empty body gives "login.aht " with its
    // trailing space, so the expected values must keep that space.
    std::vector<std::string> Corpi() const
    {
        std::vector<std::string> corpi;
        for (const auto& ricevuta : servizi.Ricevute()) {
            corpi.push_back(ricevuta.percorso.substr(ricevuta.percorso.rfind('/') + 1) + " " +
                            ricevuta.corpo);
        }
        return corpi;
    }
};

// Makes the row with exactly this text the current one, which is also what enables CmdScar. A
// missing or repeated row fails the test, but ASSERT_EQ leaves only this helper: the caller's next
// lines still run.
void Scegli(FrmListPrat& finestra, const QString& voce)
{
    const auto trovate = finestra.lstPratiche->findItems(voce, Qt::MatchExactly);
    ASSERT_EQ(trovate.size(), 1);
    finestra.lstPratiche->setCurrentItem(trovate.first());
}

} // namespace

// The whole successful path. The requests compared at the end fix the order too: a login and the
// list, then the reference tables with an empty body, then a second login and the project. Sending
// the tables after the project, or reusing the first login here, would break that comparison.
TEST(FrmListPrat, ElencoEScaricoDiUnaPraticaNuova)
{
    Scarico s;
    FrmListPrat finestra(s.ctx(), nullptr, &s.pagina);
    Identificati();
    finestra.Form_Activate();
    ASSERT_EQ(finestra.lstPratiche->count(), 2);
    EXPECT_EQ(finestra.lstPratiche->item(0)->text(), "55-2018 - DEMO-55-2018-001");
    // Loading the list selects no row that can be downloaded yet; the button waits for a choice.
    EXPECT_FALSE(finestra.CmdScar->isEnabled());
    Scegli(finestra, "03-2021 - DEMO-03-2021-001");
    EXPECT_TRUE(finestra.CmdScar->isEnabled());
    finestra.CmdScar_Click();

    // A successful download is silent, so if a message did appear its text is printed with the
    // failure.
    EXPECT_TRUE(s.c->messaggi.Mostrati().empty()) << s.c->messaggi.Ultimo().testo.toStdString();
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    const QStringList file = s.FileScaricati();
    EXPECT_TRUE(file.contains("qv_oper.txt"));
    EXPECT_TRUE(file.contains("qv_proge.txt"));
    EXPECT_TRUE(file.contains("DIRETTIVA.TXT"));
    EXPECT_TRUE(file.contains("aggiorna.tab"));
    // The temporary file must be gone once its content has been split into the single files.
    EXPECT_FALSE(file.contains("tmpFiles.tx1"));
    QFile oper(s.c->cartella.File("qv_oper.txt"));
    ASSERT_TRUE(oper.open(QIODevice::ReadOnly));
    QFile demo(QStringLiteral(ORVALDA_CARTELLA_DEMO) + "/qv_oper.txt");
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    // Compared byte by byte with the demo set, so a change of encoding or line ends made while
    // writing would show up here.
    EXPECT_EQ(oper.readAll(), demo.readAll());
    // The chosen project's activities only, and its own instalment.
    QFile progetti(s.c->cartella.File("qv_proge.txt"));
    ASSERT_TRUE(progetti.open(QIODevice::ReadOnly));
    const QByteArray attivita = progetti.readAll();
    EXPECT_TRUE(attivita.startsWith("#2001#")) << attivita.toStdString();
    EXPECT_FALSE(attivita.contains("DEMO-55-2018-001")) << attivita.toStdString();
    QFile rate(s.c->cartella.File("QV_PraticaRata.TXT"));
    ASSERT_TRUE(rate.open(QIODevice::ReadOnly));
    // The file must hold this single record and nothing else: fields between # signs, separated by
    // commas, closed by CR LF. An instalment of the other project would make it longer and fail
    // the comparison.
    EXPECT_EQ(rate.readAll(), "#DEMO-03-2021-001#,#A#,#1#,#10/04/2021#,#5000.00#,#502#\r\n");
    // Exactly what each service is sent.
    EXPECT_EQ(s.Corpi(),
              (std::vector<std::string>{
                  "login.aht ",
                  "serTORVEXIN_ListaPratiche.jsp gruppo=A&codice=9001&zelmo_id=" + Id,
                  "serTORVEXIN_AggiornaTabelle.jsp ",
                  "login.aht ",
                  "serTORVEXIN_ScaricoPratica.jsp gruppo=A&codice=9001&pratica=DEMO-03-2021-001&zelmo_id=" + Id,
              }));
}

// The fault is set on the project service alone, so in each case the reference tables have already
// arrived when it strikes. The window then still ends as Accepted, unlike when the tables
// themselves fail.
TEST(FrmListPrat, OgniGuastoDelloScaricoDellaPraticaNonLasciaFileDellaPratica)
{
    // titolo is the title of the one message expected. The last two cases are replies that arrive
    // whole but name a file the program must not write, hence a title different from that of a
    // transfer error.
    const struct
    {
        const char* nome;
        Comportamento comportamento;
        const char* titolo;
    } casi[] = {
        {"errore del server", Comportamento::ParolaErrore, "Errore restituito dal Server"},
        {"pagina html", Comportamento::PaginaHtml, "ERRORE"},
        {"risposta troncata", Comportamento::Troncato, "Errore di trasmissione"},
        {"tempo scaduto", Comportamento::Lento, "Errore di trasmissione"},
        {"nome con percorso", Comportamento::NomePercorso, "Dati scaricati"},
        {"nome sconosciuto", Comportamento::NomeSconosciuto, "Dati scaricati"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Scarico s;
        s.servizi.ImpostaComportamento("pratica", caso.comportamento);
        FrmListPrat finestra(s.ctx(), nullptr, &s.pagina);
        Identificati();
        finestra.Form_Activate();
        Scegli(finestra, "55-2018 - DEMO-55-2018-001");
        {
            // Only the slow server gets the short wait, so that its timeout comes quickly. The
            // other cases keep the long one, otherwise a busy machine could turn their own error
            // into a timeout. The inner block limits the setting to the download.
            const supporto::AttesaServiziImpostata attesa(s.ctx(), caso.comportamento == Comportamento::Lento
                                                                       ? supporto::AttesaBreve
                                                                       : supporto::AttesaLunga);
            finestra.CmdScar_Click();
        }
        // Exactly one message: a fault must not be reported a second time by an outer step.
        ASSERT_EQ(s.c->messaggi.Mostrati().size(), 1u) << s.c->messaggi.Elenco();
        EXPECT_EQ(s.c->messaggi.Ultimo().titolo, QString::fromUtf8(caso.titolo));
        // The reference tables stay; nothing of the project arrives.
        const QStringList file = s.FileScaricati();
        EXPECT_TRUE(file.contains("DIRETTIVA.TXT"));
        // The filter ignores case because the project's files use both forms, such as qv_oper.txt
        // and QV_PraticaRata.TXT.
        EXPECT_TRUE(file.filter("qv_", Qt::CaseInsensitive).isEmpty()) << file.join(',').toStdString();
        EXPECT_FALSE(file.contains("tmpFiles.tx1"));
        EXPECT_EQ(finestra.result(), QDialog::Accepted);
    }
}

// The tables are the first half of the download, so their failure leaves the folder empty and the
// project is not written either. The window must stay usable for another attempt: wait panel
// hidden, button enabled, result not Accepted.
TEST(FrmListPrat, UnoScaricoDelleTabelleFallitoLasciaLaFinestraAperta)
{
    Scarico s;
    s.servizi.ImpostaComportamento("tabelle", Comportamento::ParolaErrore);
    FrmListPrat finestra(s.ctx(), nullptr, &s.pagina);
    Identificati();
    finestra.Form_Activate();
    Scegli(finestra, "55-2018 - DEMO-55-2018-001");
    finestra.CmdScar_Click();
    EXPECT_EQ(s.c->messaggi.Ultimo().titolo, "Errore restituito dal Server");
    EXPECT_TRUE(s.FileScaricati().isEmpty());
    EXPECT_TRUE(finestra.PanAttesa->isHidden());
    EXPECT_NE(finestra.result(), QDialog::Accepted);
    EXPECT_TRUE(finestra.CmdScar->isEnabled());
}

// A server that never stops answering is cut at each service's limit: the list when the window
// opens, the reference tables or the project when one is downloaded. One transfer error each time,
// and nothing of that download written.
TEST(FrmListPrat, UnaRispostaSenzaFineSiFermaAlLimiteDelServizio)
{
    // limite is the size at which the reply must be cut. The list has a limit of its own, while
    // the tables and the project share one.
    const struct
    {
        const char* nome;
        const char* servizio;
        qint64 limite;
    } casi[] = {
        {"elenco", "serTORVEXIN_ListaPratiche.jsp", platform::LimiteRispostaElenco},
        {"tabelle", "serTORVEXIN_AggiornaTabelle.jsp", platform::LimiteRispostaDati},
        {"pratica", "serTORVEXIN_ScaricoPratica.jsp", platform::LimiteRispostaDati},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Scarico s;
        const std::string percorso = supporto::PercorsoServizio(caso.servizio);
        FrmListPrat finestra(s.ctx(), nullptr, &s.pagina);
        Identificati();
        // The limit itself tells the list case from the others. This works as long as the two
        // constants differ; with equal values the tables and project cases would also take this
        // branch and never press the download button.
        if (caso.limite == platform::LimiteRispostaElenco) {
            // The identification before the list keeps the operator in the registry.
            supporto::ProvaRispostaSenzaFine(s.servizi, percorso, s.ctx(), s.c->messaggi,
                                             s.ctx().DatabaseAperto.get(), QString(), caso.limite,
                                             [&] { finestra.Form_Activate(); });
            EXPECT_EQ(finestra.lstPratiche->count(), 0);
            EXPECT_TRUE(s.FileScaricati().isEmpty()) << s.FileScaricati().join(',').toStdString();
            EXPECT_TRUE(finestra.PanAttesa->isHidden());
            // Without a list there is no row to choose, so the case ends here.
            continue;
        }
        // For the other two services the list has to load normally first. The endless reply is
        // therefore set up only afterwards, around the click.
        finestra.Form_Activate();
        Scegli(finestra, "55-2018 - DEMO-55-2018-001");
        supporto::ProvaRispostaSenzaFine(s.servizi, percorso, s.ctx(), s.c->messaggi,
                                         s.ctx().DatabaseAperto.get(), QString(), caso.limite,
                                         [&] { finestra.CmdScar_Click(); });
        // Nothing of the project arrives; the reference tables, downloaded before it, stay when the
        // project fails, and the window closes as after any failed project download.
        const QStringList file = s.FileScaricati();
        EXPECT_TRUE(file.filter("qv_", Qt::CaseInsensitive).isEmpty()) << file.join(',').toStdString();
        EXPECT_FALSE(file.contains("tmpFiles.tx1"));
        // The std::string makes this a comparison of text; two const char* would be compared as
        // addresses.
        const bool tabelle = std::string(caso.servizio) == "serTORVEXIN_AggiornaTabelle.jsp";
        // When the project is the one cut, tabelle is false: DIRETTIVA.TXT must be there and the
        // result must be Accepted. When the tables are cut, both are reversed.
        EXPECT_EQ(file.contains("DIRETTIVA.TXT"), !tabelle);
        EXPECT_EQ(finestra.result() == QDialog::Accepted, !tabelle);
        if (tabelle) {
            EXPECT_TRUE(finestra.PanAttesa->isHidden());
            EXPECT_TRUE(finestra.CmdScar->isEnabled());
        }
    }
}

// An exception no caller expects (memory run out, a library's error) escaping the download's command
// is stopped by the program's application object: one Italian message, the database as it was, and
// the program goes on (the next download works). The end of the program still goes through to main.
TEST(FrmListPrat, UnEccezioneSfuggitaAlComandoEDettaEIlProgrammaProsegue)
{
    // Common ending of both messages: it tells the user that what was being written to the
    // database has not been saved. The unchanged database content checked below is what makes this
    // statement true.
    const QString fine =
        QStringLiteral("\r\n\r\nQuanto l'operazione stava scrivendo nella base dati non è stato salvato.");
    // lancia throws the exception of the case from inside the download. std::bad_alloc has a text
    // of its own, while the other library exception gets the generic text, which leaves out
    // what().
    const struct
    {
        const char* nome;
        std::function<void()> lancia;
        QString testo; // empty: the program ends
    } casi[] = {
        {"memoria esaurita", [] { throw std::bad_alloc(); },
         "Non è stato possibile completare l'operazione: la memoria disponibile non è bastata." + fine},
        {"errore di una libreria", [] { throw std::out_of_range("vector::_M_range_check"); },
         "Non è stato possibile completare l'operazione per un errore interno del programma." + fine},
        {"fine del programma",
         [] {
             throw platform::FineProgramma{3, QStringLiteral("prova")};
         },
         QString()},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Scarico s;
        // Brings the application object's messages into this context's list, where they are
        // counted below. It has to stay alive during both clicks.
        const supporto::MessaggiDellApplicazione messaggiApplicazione(s.c->messaggi);
        FrmListPrat finestra(s.ctx(), nullptr, &s.pagina);
        Identificati();
        finestra.Form_Activate();
        Scegli(finestra, "55-2018 - DEMO-55-2018-001");
        finestra.show();
        // Taken before the click, so that the comparison after the exception shows whether the
        // interrupted download changed anything.
        const auto contenuto = supporto::ContenutoDatabase(*s.ctx().DatabaseAperto);
        s.c->messaggi.Azzera();
        // The first downloaded file to be written is where it happens.
        s.ctx().SondaFile = [&](const QString& passo, const QString&) {
            // The probe is called with the name of the step under way. Throwing only at
            // "scrittura" puts the exception after the replies have arrived, in the middle of the
            // command.
            if (passo == QLatin1String("scrittura")) {
                caso.lancia();
            }
            return 0;
        };
        if (caso.testo.isEmpty()) {
            // FineProgramma is not an error to report: it must come out of the click unchanged and
            // without a message, since main relies on it to end the program.
            EXPECT_THROW(QTest::mouseClick(finestra.CmdScar, Qt::LeftButton), platform::FineProgramma);
            EXPECT_TRUE(s.c->messaggi.Mostrati().empty());
        } else {
            // A real click and not a call to CmdScar_Click: the exception has to pass through Qt's
            // event delivery, where the application object stops it. A direct call would throw
            // straight into the test.
            QTest::mouseClick(finestra.CmdScar, Qt::LeftButton);
            EXPECT_EQ(s.c->messaggi.Mostrati().size(), 1u);
            supporto::ExpectMessaggio(s.c->messaggi, caso.testo, "Operazione non completata",
                                      platform::Icona::Critico);
        }
        EXPECT_EQ(supporto::ContenutoDatabase(*s.ctx().DatabaseAperto), contenuto);

        // The program goes on: another download, from the window the user opens again, works.
        s.ctx().SondaFile = {};
        // Clears the message of the first attempt, so that the check for no messages concerns the
        // second download alone.
        s.c->messaggi.Azzera();
        // A new window while the first still exists. It opens its own identification, so
        // Identificati is needed again.
        FrmListPrat ancora(s.ctx(), nullptr, &s.pagina);
        Identificati();
        ancora.Form_Activate();
        Scegli(ancora, "55-2018 - DEMO-55-2018-001");
        ancora.show();
        QTest::mouseClick(ancora.CmdScar, Qt::LeftButton);
        EXPECT_TRUE(s.c->messaggi.Mostrati().empty()) << s.c->messaggi.Ultimo().testo.toStdString();
        EXPECT_EQ(ancora.result(), QDialog::Accepted);
    }
}

// Four ways of not getting the list, all with the same outcome: an empty list, one message and the
// wait panel hidden again.
TEST(FrmListPrat, ElencoNonOttenuto)
{
    // A null testo means that only the title is compared. An empty servizio means that the
    // services behave normally and the operator number is the one at fault.
    const struct
    {
        const char* nome;
        const char* servizio;
        Comportamento comportamento;
        const char* testo;
        const char* titolo;
    } casi[] = {
        {"accesso rifiutato", "accesso", Comportamento::Rifiutato, "Autenticazione non riuscita",
         "Lista pratiche"},
        {"elenco vuoto", "lista", Comportamento::ListaVuota,
         "Il server non ha restituito alcuna pratica da scaricare per l'operatore indicato.",
         "Lista pratiche"},
        {"collegamento fallito", "lista", Comportamento::CollegamentoFallito, nullptr,
         "Errore restituito dal Server"},
        // An operator the services do not know: their refusal, as the program shows it.
        {"operatore sconosciuto", "", Comportamento::Normale, nullptr, "Errore restituito dal Server"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Scarico s;
        const bool sconosciuto = std::string(caso.servizio).empty();
        if (!sconosciuto) {
            s.servizi.ImpostaComportamento(caso.servizio, caso.comportamento);
        }
        FrmListPrat finestra(s.ctx(), nullptr, &s.pagina);
        Identificati("A", sconosciuto ? "1" : "9001");
        finestra.Form_Activate();
        EXPECT_EQ(finestra.lstPratiche->count(), 0);
        ASSERT_EQ(s.c->messaggi.Mostrati().size(), 1u);
        if (caso.testo != nullptr) {
            EXPECT_EQ(s.c->messaggi.Ultimo().testo, QString::fromUtf8(caso.testo));
        }
        EXPECT_EQ(s.c->messaggi.Ultimo().titolo, QString::fromUtf8(caso.titolo));
        // The server's own words are embedded in a longer text, between blank lines, so they are
        // searched for and not compared whole.
        if (sconosciuto) {
            EXPECT_TRUE(
                s.c->messaggi.Ultimo().testo.contains("\r\n\r\nERRORE: operatore sconosciuto\r\n\r\n"))
                << s.c->messaggi.Ultimo().testo.toStdString();
        }
        EXPECT_TRUE(finestra.PanAttesa->isHidden());
    }
}

// Leaving the identification must reject the window before anything is sent, the login included.
TEST(FrmListPrat, UscireDallIdentificazioneChiudeSenzaRichieste)
{
    Scarico s;
    FrmListPrat finestra(s.ctx(), nullptr, &s.pagina);
    QuandoVisibile<FrmPwd>([](FrmPwd& pwd) { pwd.CmdEsci_Click(); });
    finestra.Form_Activate();
    EXPECT_EQ(finestra.result(), QDialog::Rejected);
    EXPECT_TRUE(s.servizi.Ricevute().empty());
}

TEST(FrmListPrat, BandoNonGestitoEPraticaGiaTrasmessaSonoRifiutatiPrimaDiOgniRichiesta)
{
    Scarico s;
    // Records P-TX as already transmitted for group A and operator 1, the same pair set in the
    // context just below.
    s.ctx().DatabaseAperto->Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, AnnGest, NumPratica, "
                                   "RendicontoTrasmesso) VALUES (1, 'A', 1, '2018', 'P-TX', 1)");
    s.ctx().GrupOpe = "A";
    s.ctx().Operatore = "1";
    FrmListPrat finestra(s.ctx(), nullptr, &s.pagina);
    // The reply of the list service is passed in directly, so neither identification nor server is
    // involved and the request log stays empty unless the download itself sends something.
    finestra.CaricaListaPratiche("99-2099 - P-1\r\n55-2018 - P-TX\r\nEOF\r\n");

    Scegli(finestra, "99-2099 - P-1");
    finestra.CmdScar_Click();
    supporto::ExpectMessaggio(
        s.c->messaggi,
        QString::fromUtf8(
            "La pratica selezionata appartiene ad un bando che non è gestito da questa versione "
            "dell'applicativo\nScaricare la nuova versione (o attenderne il rilascio) dal link per lo "
            "scarico della PATCH di aggiornamento\n") +
            s.servizi.BasePath() + "TORVEXIN/patch.jsp",
        "TORVEXIN", platform::Icona::Nessuna);

    // 55-2018 is a call the program handles, so this row gets past the first check and is stopped
    // by the second, on the transmitted project.
    Scegli(finestra, "55-2018 - P-TX");
    finestra.CmdScar_Click();
    supporto::ExpectMessaggio(
        s.c->messaggi,
        QString::fromUtf8("La pratica è gia stata rendicontata e trasmessa. Selezionare "
                          "un'altra pratica o annullare."),
        "Acquisizione Pratica", platform::Icona::Critico);
    // Both refusals come before the first request, and the window stays open for another choice.
    EXPECT_TRUE(s.servizi.Ricevute().empty());
    EXPECT_NE(finestra.result(), QDialog::Accepted);
}

// With the DEBUG argument the key used to look up the call is shown before the usual refusal,
// hence two messages. The key has its number padded to two digits: the row "3-2099 - P-1" gives
// "03-2099".
TEST(FrmListPrat, InModalitaDebugMostraLaChiaveDelBando)
{
    supporto::ServiziDiProva s({"DEBUG"});
    FrmListPrat finestra(s.ctx(), nullptr, &s.pagina);
    finestra.CaricaListaPratiche("3-2099 - P-1\r\n");
    Scegli(finestra, "3-2099 - P-1");
    finestra.CmdScar_Click();
    ASSERT_EQ(s.c->messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(s.c->messaggi.Mostrati()[0].testo, "03-2099");
    EXPECT_TRUE(s.c->messaggi.Ultimo().testo.startsWith("La pratica selezionata appartiene ad un bando"));
}

TEST(FrmListPrat, AccessoAlternativoUsatoPerLElencoEPoiPerLaPratica)
{
    Scarico s;
    // The embedded browser cannot show the page: the alternative login follows.
    s.ctx().FileINI.SetSezione("CONNESSIONE");
    s.ctx().FileINI.Scrivi("ZELMO", "http://127.0.0.1:1/spento");
    // The answers are queued in the order in which the messages will ask for them, so both must be
    // there before Form_Activate: Ok for the first, Riprova for the second, which leads on to the
    // alternative login.
    s.c->messaggi.Rispondi(platform::Risposta::Ok);
    s.c->messaggi.Rispondi(platform::Risposta::Riprova);
    FrmListPrat finestra(s.ctx(), nullptr, &s.pagina);
    QuandoVisibile<FrmPwd>([](FrmPwd& pwd) {
        pwd.txtGRupo->setText("A");
        pwd.TxtOper->setText("9001");
        pwd.txtEMail->setText("ente@esempio.it");
        pwd.cmdConferma_Click();
        // Registered from inside the first action because the alternative window opens only after
        // the identification has been confirmed and the page has failed.
        QuandoVisibile<server::frmMailAggZelmo2>([](server::frmMailAggZelmo2& alternativa) {
            EXPECT_EQ(alternativa.txtEMail->text(),
                      QStringLiteral("http://") +
                          "127.0.0.1:" + alternativa.txtEMail->text().section(':', 2, 2).section('/', 0, 0) +
                          "/anfp_autzelmo/autenticazione/login.aht?a=a");
            // The field after OK is the access id: 5550001 is the zelmo_id expected in the
            // requests below.
            alternativa.TxtRisposta->setText("Risposta: OK;5550001;1234567890123;AB12");
            alternativa.imgConferma_Click();
        });
    });
    finestra.Form_Activate();
    ASSERT_EQ(finestra.lstPratiche->count(), 2);
    EXPECT_EQ(s.c->messaggi.Mostrati().size(), 2u);
    Scegli(finestra, "55-2018 - DEMO-55-2018-001");
    // Counted before the download, to show that the login page is not opened again.
    const int aperture = s.pagina.aperture;
    finestra.CmdScar_Click();
    // The id of the alternative login is sent again, without a new login.
    EXPECT_EQ(s.pagina.aperture, aperture);
    const auto corpi = s.Corpi();
    // List, tables and project, with no login.aht among them, because the id did not come from the
    // login page.
    ASSERT_EQ(corpi.size(), 3u);
    EXPECT_EQ(corpi[0], "serTORVEXIN_ListaPratiche.jsp gruppo=A&codice=9001&zelmo_id=5550001");
    EXPECT_EQ(corpi[2],
              "serTORVEXIN_ScaricoPratica.jsp gruppo=A&codice=9001&pratica=DEMO-55-2018-001&zelmo_id=5550001");
}

// Same path as the test above, but the cause is the missing engine: the first message must say so,
// and Riprova on the second leads to the alternative login.
TEST(FrmListPrat, SenzaIlMotoreDelBrowserLoDiceEPassaAllAccessoAlternativo)
{
    Scarico s;
    // Has to exist before the window is built and until the end of the test, as the window looks
    // for its engine while this object is in force.
    supporto::MotoreBrowserAssente assente;
    s.c->messaggi.Rispondi(platform::Risposta::Ok);
    s.c->messaggi.Rispondi(platform::Risposta::Riprova);
    // The window's own embedded browser, without its engine.
    FrmListPrat finestra(s.ctx());
    QuandoVisibile<FrmPwd>([](FrmPwd& pwd) {
        pwd.txtGRupo->setText("A");
        pwd.TxtOper->setText("9001");
        pwd.txtEMail->setText("ente@esempio.it");
        pwd.cmdConferma_Click();
        QuandoVisibile<server::frmMailAggZelmo2>([](server::frmMailAggZelmo2& alternativa) {
            alternativa.TxtRisposta->setText("Risposta: OK;5550001;1234567890123;AB12");
            alternativa.imgConferma_Click();
        });
    });
    finestra.Form_Activate();
    ASSERT_EQ(s.c->messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(s.c->messaggi.Mostrati()[0].testo, platform::TestoMotoreMancante());
    EXPECT_EQ(s.c->messaggi.Mostrati()[0].icona, platform::Icona::Critico);
    EXPECT_EQ(finestra.lstPratiche->count(), 2);
    // The first request is already the list: without an engine no login page was requested.
    EXPECT_EQ(s.Corpi().front(), "serTORVEXIN_ListaPratiche.jsp gruppo=A&codice=9001&zelmo_id=5550001");
}

// The project chosen is the one loaded and set as the current one.
TEST(NuovaInstallazione, ScaricaLaPraticaDimostrativaELaCarica)
{
    Scarico s;
    // Takes the place of the database opened by the fixture. Path, data folder and open database
    // are set together so that the load works on this one file.
    supporto::DatabaseDiProva modello(supporto::Contenuto::Schema, QStringLiteral("TORVEXIN.mdb"));
    s.ctx().PercorsoDatabase = modello.Percorso();
    s.ctx().CartellaDati = s.c->cartella.Percorso() + "/";
    s.ctx().DatabaseAperto = modello.Cedi();

    // The load reaches its windows through these callbacks, so the test decides what each one
    // does. The steps are the program's real loaders.
    basedata::FinestreCaricamento finestre;
    // Stands for the choice of the start-up mode: clearing the mode lets the load go on.
    finestre.ApriModalitaAvvio = [&] { s.ctx().ModalitaAvvio.clear(); };
    finestre.Passi = basedata::PassiCaricamento(basedata::CaricatoriBaseDati());
    finestre.ApriScaricoProgetti = [&] {
        FrmListPrat finestra(s.ctx(), nullptr, &s.pagina);
        Identificati();
        // The second function is a condition: the action waits until the list has rows. The window
        // is visible before its identification is over, and without the condition Scegli would
        // look for a row in an empty list.
        QuandoVisibile<FrmListPrat>(
            [](FrmListPrat& elenco) {
                Scegli(elenco, "55-2018 - DEMO-55-2018-001");
                elenco.CmdScar_Click();
            },
            [](FrmListPrat& elenco) { return elenco.lstPratiche->count() > 0; });
        finestra.exec();
    };
    basedata::CaricaBaseDati(s.ctx(), finestre);

    // No message is expected in the whole load. Each one becomes a failure with its text, which
    // tells more than a wrong count.
    for (const auto& messaggio : s.c->messaggi.Mostrati()) {
        ADD_FAILURE() << messaggio.titolo.toStdString() << ": " << messaggio.testo.toStdString();
    }
    platform::Database& db = *s.ctx().DatabaseAperto;
    ASSERT_TRUE(db.Aperto());
    EXPECT_EQ(db.ValoreScalare("SELECT Denominazione FROM Operatore").toString(),
              "ENTE DI FORMAZIONE ORVALDA - DATI DIMOSTRATIVI FITTIZI");
    // Exactly the two activities of the chosen project. The inner query sorts them so that the
    // joined text has a fixed order.
    EXPECT_EQ(db.ValoreScalare("SELECT group_concat(IdAttivita) FROM (SELECT IdAttivita FROM Corsi ORDER BY 1)")
                  .toString(),
              "1001,1002");
    EXPECT_EQ(db.ValoreScalare("SELECT NumPratica FROM Impostazioni").toString(), "DEMO-55-2018-001");
    // The downloaded files are consumed by the load and must not be left in the folder.
    EXPECT_FALSE(QFile::exists(s.c->cartella.File("qv_oper.txt")));
}
