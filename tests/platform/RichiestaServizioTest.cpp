#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include <QFile>

#include "ServiziRegioneProva.h"
#include "platform/RichiestaServizio.h"
#include "platform/TestoAnsi.h"
#include "support/AttesaServizi.h"
#include "support/ContestoDiProva.h"
#include "support/FinestreDiProva.h"

using strumenti::Comportamento;
using strumenti::ServiziRegioneProva;
using supporto::ContestoDiProva;

TEST(IndirizziServizi, BaseDavantiCredenzialeDopoLeBarreENomiNeiMessaggi)
{
    const QString base = "https://servizi.regione-ostrevia.example/vev/rorovaruz-ar/";
    EXPECT_EQ(platform::ConBasePathServizi("TORVEXIN/lista.jsp", base), base + "TORVEXIN/lista.jsp");
    // An address that already contains the base comes back unchanged, so applying the function
    // twice does no harm.
    EXPECT_EQ(platform::ConBasePathServizi(base + "TORVEXIN/lista.jsp", base), base + "TORVEXIN/lista.jsp");
    // A full address on another host does not contain the base: it gets it in front all the same.
    EXPECT_EQ(platform::ConBasePathServizi("https://altro.example/x.jsp", base),
              base + "https://altro.example/x.jsp");
    // The credential goes right after the two slashes and brings its own at sign, which the
    // function does not add.
    EXPECT_EQ(platform::ConCredenziale("https://host.example/p/x.jsp", "u:p@"),
              "https://u:p@host.example/p/x.jsp");
    EXPECT_EQ(platform::NomeServizioDi("https://host.example/p/x.jsp"), "host.example/p/x.jsp");
    EXPECT_EQ(platform::NomeServizioDi("http://127.0.0.1:80/p"), "p");
    EXPECT_EQ(platform::NomeServizioDi("senza-barre"), "senza-barre");
    EXPECT_EQ(platform::NomeServerDi("https://host.example/p/x.jsp"), "https://host.example");
    // The port belongs to the server name, while the path is cut off.
    EXPECT_EQ(platform::NomeServerDi("http://127.0.0.1:8765/p"), "http://127.0.0.1:8765");
}

TEST(IndirizziServizi, LaBaseEDLAttesaVengonoDalFileDelleImpostazioni)
{
    // A context built without settings text shows the defaults: the regional base address and a
    // wait of 120 seconds.
    ContestoDiProva predefinito;
    EXPECT_EQ(platform::BasePathServizi(*predefinito),
              "https://servizi.regione-ostrevia.example/vev/rorovaruz-ar/");
    EXPECT_EQ(platform::SecondiAttesaServizi(*predefinito), 120);
    ContestoDiProva impostato({}, "[CONNESSIONE]\nBasePathServizi=http://127.0.0.1:9/b/\nAttesaServizi=7\n"
                                  "LISTAPRATICHE=TORVEXIN/l.jsp\n");
    EXPECT_EQ(platform::BasePathServizi(*impostato), "http://127.0.0.1:9/b/");
    EXPECT_EQ(platform::SecondiAttesaServizi(*impostato), 7);
    EXPECT_EQ(platform::LeggiIndirizzoServizio(*impostato, "LISTAPRATICHE"), "TORVEXIN/l.jsp");
    // A key absent from the settings reads as an empty string, not as an error.
    EXPECT_EQ(platform::LeggiIndirizzoServizio(*impostato, "SERVIZIO"), "");
}

// Runs the three word searches and the HTML check on the same answers, so that a change to one
// rule shows its effect beside the others. Lower-case "errore" satisfies ErroreMaiuscolo but not
// ErroreDuePunti, and "ERRORE nel collegamento" satisfies ErroreDuePunti although it has no colon.
// For HTML the two characters "<h" are enough, in either case and anywhere in the text, as "a<hb"
// shows.
TEST(GiudizioRisposta, ParoleDErroreEPagineHtml)
{
    using platform::ParoleErrore;
    const struct
    {
        const char* risposta;
        bool maiuscolo;
        bool duePunti;
        bool html;
        // Rows that leave this out take the value of maiuscolo, since a text containing ERRORE
        // also contains ERROR. "Error 42" has to set it by hand: it matches the shorter word but
        // not the longer one. The default reads maiuscolo, so that member must stay declared
        // before this one.
        bool error = maiuscolo;
    } casi[] = {
        {"12#dati", false, false, false},
        {"ERRORE: operatore", true, true, false},
        {"si è verificato un errore", true, false, false},
        {"ERRORE nel collegamento", true, true, false},
        {"<html><body>x</body></html>", false, false, true},
        {"<HEAD>", false, false, true},
        {"a<hb", false, false, true},
        {"Error 42", false, false, false, true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.risposta);
        const QString risposta = QString::fromUtf8(caso.risposta);
        EXPECT_EQ(platform::ContieneParolaErrore(risposta, ParoleErrore::ErroreMaiuscolo), caso.maiuscolo);
        EXPECT_EQ(platform::ContieneParolaErrore(risposta, ParoleErrore::ErroreDuePunti), caso.duePunti);
        EXPECT_EQ(platform::ContieneParolaErrore(risposta, ParoleErrore::ErrorMaiuscolo), caso.error);
        EXPECT_EQ(platform::RispostaHtml(risposta), caso.html);
    }
}

// The number before the first # declares how many characters must follow it. "3#a#b" yields "a#b",
// three characters, because later # signs belong to the data. "12#a#b" and "2#a#b" carry the same
// three characters and are refused, as is a number too large to be converted. Where the part
// before # is not a number there is nothing to compare, and what follows # is accepted; a text
// with no # is accepted whole.
TEST(CaricoUtile, DatiSoloSeCorrispondonoAllaDimensioneDichiarata)
{
    const struct
    {
        const char* risposta;
        // nullopt means that the size did not match, while an empty string is a valid answer
        // without data, as for "0#". Callers must keep the two apart.
        std::optional<QString> carico;
    } casi[] = {
        {"3#a#b", QStringLiteral("a#b")},
        {" 3 #a#b", QStringLiteral("a#b")},
        {"0#", QString()},
        {"12#a#b", std::nullopt}, // cut on the way
        {"2#a#b", std::nullopt},  // one byte too many
        {"99999999999999999999#a", std::nullopt},
        {"senza", QStringLiteral("senza")},
        {"", QString()},
        {"#a", QStringLiteral("a")},          // no size declared
        {"pratica 1#a", QStringLiteral("a")}, // no size declared
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.risposta);
        EXPECT_EQ(platform::CaricoUtile(QString::fromUtf8(caso.risposta)), caso.carico);
    }
}

TEST(CitazioneRisposta, UnTestoRestaDeiDatiBinariQuarantaCaratteriStampabili)
{
    // Carriage return, line feed and tab do not make an answer binary: the text is quoted whole,
    // although it is longer than 40 characters.
    EXPECT_EQ(platform::CitazioneRisposta("ERRORE: operatore non abilitato al servizio\r\nriga\tdue"),
              "ERRORE: operatore non abilitato al servizio\r\nriga\tdue");
    // The control characters mark this answer as binary. They are left out and do not count: PK
    // and ERRORE give 8 characters, 32 of the 60 x fill the quotation up to 40, and the dots tell
    // that something was cut.
    QString binaria = QStringLiteral("PK");
    binaria += QChar(3);
    binaria += QChar(4);
    binaria += QChar(0);
    binaria += QStringLiteral("ERRORE") + QString(60, QLatin1Char('x')) + QChar(0x1b);
    EXPECT_EQ(platform::CitazioneRisposta(binaria), "PKERRORE" + QString(32, QLatin1Char('x')) + "...");
    // Binary but short: the zero character is dropped, and no dots are added because no printable
    // character was left out.
    EXPECT_EQ(platform::CitazioneRisposta(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), "ab");
    // A text is quoted up to its first 1,000 characters; nothing at all is said to be nothing.
    EXPECT_EQ(platform::CitazioneRisposta(QString(1000, QLatin1Char('a'))), QString(1000, QLatin1Char('a')));
    // The limit is inclusive, so the dots appear from the 1,001st character on.
    EXPECT_EQ(platform::CitazioneRisposta(QString(1001, QLatin1Char('a'))),
              QString(1000, QLatin1Char('a')) + "...");
    EXPECT_EQ(platform::CitazioneRisposta(QString()), "(risposta vuota)");
}

// A single value from a server (a name where a file's was due) is quoted short and printable,
// whatever it holds: a DEL byte, a line's worth of binary data.
TEST(CitazioneBreve, QuarantaCaratteriStampabiliAlPiu)
{
    QString binaria = QStringLiteral("PK");
    // DEL lies above the control characters below 0x20, so a test for those alone would let it
    // through.
    binaria += QChar(0x7f);
    binaria += QString(161, QChar(0xe9));
    // 2 + 1 + 161 characters. Of these DEL is dropped, and PK with 38 of the accented letters
    // makes up the 40 that are quoted.
    ASSERT_EQ(binaria.size(), 164);
    EXPECT_EQ(platform::CitazioneBreve(binaria), "PK" + QString(38, QChar(0xe9)) + "...");
    EXPECT_EQ(platform::CitazioneBreve("qv_oper.txt"), "qv_oper.txt");
    EXPECT_EQ(platform::CitazioneBreve(QString(40, QLatin1Char('x'))), QString(40, QLatin1Char('x')));
    EXPECT_EQ(platform::CitazioneBreve(QString(41, QLatin1Char('x'))), QString(40, QLatin1Char('x')) + "...");
}

namespace {

// Joins a running test server with a context whose settings point to it. Esegui sends one request
// and returns its outcome; the messages, files and context fields it leaves behind are read
// through c.
struct Richiesta
{
    // Declared before c, so the server object is destroyed after the context that refers to its
    // address.
    ServiziRegioneProva servizi{ORVALDA_CARTELLA_DEMO};
    // Held by pointer so that it can be built in the constructor body, once the server has been
    // started.
    std::unique_ptr<ContestoDiProva> c;

    Richiesta()
    {
        // A fatal assertion cannot be used in a constructor, so a failed start is recorded and the
        // test goes on.
        EXPECT_TRUE(servizi.Avvia());
        // The long wait is the normal setting, so that a slow machine does not turn an ordinary
        // answer into a timeout.
        c = std::make_unique<ContestoDiProva>(
            QStringList(), "[CONNESSIONE]\n" + servizi.SezioneConnessione() +
                               supporto::RigaAttesaServizi(supporto::AttesaLunga));
    }
    // The defaults ask for the list of files without the extra connection message; tests override
    // just the arguments they are about.
    platform::EsitoServizio Esegui(bool messaggioConnessione = false,
                                   const QString& servizio = "serTORVEXIN_ListaPratiche.jsp",
                                   const QByteArray& corpo = "gruppo=Z&codice=9001",
                                   const platform::OsservatoreTrasferimento& osservatore = {})
    {
        platform::RichiestaServizio richiesta;
        richiesta.indirizzo = servizi.BasePath() + "TORVEXIN/" + servizio;
        richiesta.nomeServizio = platform::NomeServizioDi(richiesta.indirizzo);
        richiesta.corpo = corpo;
        // Set for every request sent from here, so the "collegamento fallito" case in the table
        // below runs with it on.
        richiesta.collegamentoFallito = true;
        richiesta.messaggioConnessione = messaggioConnessione;
        return platform::EseguiRichiesta(c->ctx(), richiesta, osservatore);
    }
};

} // namespace

TEST(EseguiRichiesta, UnaRispostaBuonaPassaEResta)
{
    Richiesta r;
    const auto esito = r.Esegui();
    EXPECT_TRUE(esito.riuscita);
    // Latin-1 turns each byte into one character, so this comparison covers every byte sent, and
    // sizes in bytes and in characters agree.
    EXPECT_EQ(esito.risposta, QString::fromLatin1(r.servizi.ListaPratiche()));
    EXPECT_TRUE(r.c->messaggi.Mostrati().empty());
    // The request leaves its body and service name in the context, where they can be read after
    // the call.
    EXPECT_EQ(r.c->ctx().CorpoRichiesta, "gruppo=Z&codice=9001");
    // From the 8th character on: for an http address, the path alone.
    EXPECT_EQ(r.c->ctx().NomeServizio, "vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_ListaPratiche.jsp");
}

// Each way of failing must give an unsuccessful outcome, an empty answer and exactly one critical
// message. Failures told by the server's answer and failures of the transfer have different
// titles, and the number in the transfer messages separates an expired wait (12002) from a
// connection broken off (12030).
TEST(EseguiRichiesta, OgniFallimentoESegnalatoUnaVoltaConIlMessaggioDellaConvenzione)
{
    const struct
    {
        const char* nome;
        Comportamento comportamento;
        const char* titolo;
        const char* inizio;
    } casi[] = {
        {"parola d'errore", Comportamento::ParolaErrore, "Errore restituito dal Server",
         "Operazione non riuscita (servizio: "},
        {"collegamento fallito", Comportamento::CollegamentoFallito, "Errore restituito dal Server",
         "Operazione non riuscita (servizio: "},
        {"pagina html", Comportamento::PaginaHtml, "ERRORE",
         "Si è verificato un errore sul server http://127.0.0.1:"},
        {"tempo scaduto", Comportamento::Lento, "Errore di trasmissione",
         "Si è verificato un errore in trasmissione, 12002 : "},
        {"connessione interrotta", Comportamento::Troncato, "Errore di trasmissione",
         "Si è verificato un errore in trasmissione, 12030 : "},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A fresh fixture for each case: the page and message checks below rely on nothing being
        // left over from the case before.
        Richiesta r;
        // The slow case gets a short wait so that it expires quickly; the others keep the long
        // one, or a delay could be reported as 12002 in place of the expected failure. Declared
        // after r, it is destroyed while the context still exists.
        const supporto::AttesaServiziImpostata attesa(r.c->ctx(), caso.comportamento == Comportamento::Lento
                                                                      ? supporto::AttesaBreve
                                                                      : supporto::AttesaLunga);
        r.servizi.ImpostaComportamento("lista", caso.comportamento);
        const auto esito = r.Esegui();
        EXPECT_FALSE(esito.riuscita);
        EXPECT_TRUE(esito.risposta.isEmpty());
        // Fatal on purpose: the checks below read the last message, which must exist.
        ASSERT_EQ(r.c->messaggi.Mostrati().size(), 1u) << r.c->messaggi.Elenco();
        EXPECT_EQ(r.c->messaggi.Ultimo().titolo, QString::fromUtf8(caso.titolo));
        EXPECT_EQ(r.c->messaggi.Ultimo().icona, platform::Icona::Critico);
        // Just the beginning is compared, because the server's address and the service name follow
        // and the port can differ.
        EXPECT_TRUE(r.c->messaggi.Ultimo().testo.startsWith(QString::fromUtf8(caso.inizio)))
            << r.c->messaggi.Ultimo().testo.toStdString();
        // An HTML answer is the one case in which a page is saved and opened for the user.
        const bool html = caso.comportamento == Comportamento::PaginaHtml;
        EXPECT_EQ(QFile::exists(r.c->cartella.File("ErrServer.html")), html);
        EXPECT_EQ(r.c->apritoreUrl.Aperti().size(), html ? 1u : 0u);
    }
}

// Fixes the full wording of the two messages about server answers. Both requests use the same
// fixture, so the checks look at the last message and the last address opened.
TEST(EseguiRichiesta, TestiEsattiDelServerEDellaPaginaDErrore)
{
    Richiesta r;
    r.servizi.ImpostaComportamento("lista", Comportamento::ParolaErrore);
    r.Esegui();
    const QString servizio = "vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_ListaPratiche.jsp";
    // The server's own text stands between two blank lines, which a later test relies on to find
    // the quotation.
    EXPECT_EQ(r.c->messaggi.Ultimo().testo, "Operazione non riuscita (servizio: " + servizio +
                                                "). Il server ha restituito il seguente messaggio di errore: "
                                                "\r\n\r\nERRORE: operatore non abilitato al "
                                                "servizio\r\n\r\nControllare i dati immessi e ritentare "
                                                "l'operazione, oppure contattare il servizio di "
                                                "assistenza KMV riportando questo messaggio.");

    r.servizi.ImpostaComportamento("lista", Comportamento::PaginaHtml);
    r.Esegui();
    EXPECT_EQ(r.c->messaggi.Ultimo().testo,
              QString::fromUtf8("Si è verificato un errore sul server ") + r.servizi.Origine() +
                  " (servizio: " + servizio +
                  QString::fromUtf8(
                      "), cliccando su OK il sistema cercherà di visualizzare ulteriori informazioni "
                      "sull'errore. Contattare il servizio assistenza KMV riportando questo messaggio "
                      "e le informazioni visualizzate"));
    QFile pagina(r.c->cartella.File("ErrServer.html"));
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so the line ending is compared byte for byte as the
    // server sent it.
    EXPECT_EQ(pagina.readAll(), "<html><body><h1>Errore interno del server</h1></body></html>\r\n");
    // What gets opened is the saved copy, as a local file address, not the service itself.
    EXPECT_EQ(r.c->apritoreUrl.Aperti().back(), QUrl::fromLocalFile(r.c->cartella.File("ErrServer.html")));
}

// The size declared in front of a bundle must catch both missing and surplus characters, even when
// the cut falls neatly after a line or a file name and the rest looks well formed. The same bundle
// sent whole must load.
TEST(EseguiRichiesta, UnBundleTagliatoOConUnByteInPiuEUnErroreDiTrasmissione)
{
    const QString Pratica = QStringLiteral("DEMO-55-2018-001");
    Richiesta r;
    // The size the server announces, taken from the bundle itself so that the test follows changes
    // in the demo data.
    const qsizetype intero = r.servizi.BundlePratica(Pratica).size();
    const struct
    {
        const char* nome;
        Comportamento comportamento;
        // -2 stands for a cut bundle whose exact count is not checked; a value from zero up is
        // compared in the full message.
        qsizetype arrivati; // -1: the whole bundle, loaded
    } casi[] = {
        {"tagliato dopo una riga", Comportamento::TagliatoDopoRiga, -2},
        {"tagliato dopo il nome di un file", Comportamento::TagliatoDopoNome, -2},
        {"un byte in più", Comportamento::ByteInPiu, intero + 1},
        {"intero", Comportamento::Normale, -1},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The fixture is shared by all the cases, so earlier messages must be cleared or the count
        // of one below would fail.
        r.c->messaggi.Azzera();
        r.servizi.ImpostaComportamento("pratica", caso.comportamento);
        const auto esito = r.Esegui(false, "serTORVEXIN_ScaricoPratica.jsp",
                                    "gruppo=Z&codice=9001&pratica=" + Pratica.toLatin1());
        if (caso.arrivati == -1) {
            EXPECT_TRUE(esito.riuscita);
            // carico holds the data without the size prefix, so it equals the bundle itself.
            EXPECT_EQ(esito.carico, QString::fromLatin1(r.servizi.BundlePratica(Pratica)));
            EXPECT_TRUE(r.c->messaggi.Mostrati().empty());
            continue;
        }
        EXPECT_FALSE(esito.riuscita);
        // Refused data are not handed on even in part, so a caller cannot load half a bundle.
        EXPECT_TRUE(esito.carico.isEmpty());
        EXPECT_EQ(r.c->ctx().EsitoTrasferimento, "False");
        ASSERT_EQ(r.c->messaggi.Mostrati().size(), 1u) << r.c->messaggi.Elenco();
        EXPECT_EQ(r.c->messaggi.Ultimo().titolo, "Errore di trasmissione");
        // The wording is the same for a surplus: with one byte too many, the count that arrived is
        // intero + 1.
        const QString inizio = "Si è verificato un errore in trasmissione, 12030 : I dati scaricati sono "
                               "incompleti: il server ha annunciato " +
                               QString::number(intero) + " caratteri e ne sono arrivati ";
        EXPECT_TRUE(r.c->messaggi.Ultimo().testo.startsWith(inizio))
            << r.c->messaggi.Ultimo().testo.toStdString();
        if (caso.arrivati >= 0) {
            // TestoDatiIncompleti supplies the part after the error number; the general beginning
            // is put in front of it here.
            EXPECT_EQ(r.c->messaggi.Ultimo().testo, platform::TestoDatiIncompleti(intero, caso.arrivati)
                                                        .prepend("Si è verificato un errore in trasmissione, "
                                                                 "12030 : "));
        }
        EXPECT_TRUE(r.c->messaggi.Ultimo().testo.endsWith("la base dati non è stata modificata."));
    }
}

// Calls the message function directly, with no server, on 2,000 characters running through the
// values 0 to 255 and followed by the error word. The user must see a short printable quotation
// rather than the raw data.
TEST(EseguiRichiesta, UnaRispostaBinariaRifiutataECitataInBreve)
{
    ContestoDiProva c;
    QString binaria;
    for (int i = 0; i < 2000; ++i) {
        binaria += QChar(i % 256);
    }
    binaria += QStringLiteral("ERRORE");
    platform::MostraErroreServer(*c, binaria);
    const QString testo = c.messaggi.Ultimo().testo;
    // Four characters are skipped for the first blank line; the quotation then runs up to the next
    // one.
    const qsizetype inizio = testo.indexOf("\r\n\r\n") + 4;
    const QString citazione = testo.mid(inizio, testo.indexOf("\r\n\r\n", inizio) - inizio);
    // 40 quoted characters plus the three dots.
    EXPECT_EQ(citazione.size(), 43) << citazione.toStdString();
    EXPECT_TRUE(citazione.endsWith("..."));
    EXPECT_TRUE(std::all_of(citazione.begin(), citazione.end(), [](QChar ch) { return ch.isPrint(); }));
}

TEST(EseguiRichiesta, IlServerSpentoPuoAggiungereIlMessaggioDiConnessione)
{
    Richiesta r;
    // The server is stopped after the context was built, so the request goes to a valid address
    // where nothing answers any more.
    r.servizi.Ferma();
    r.Esegui(true);
    // The order matters: first the transfer error with its number, then the connection message
    // asked for by the argument true. The count is fatal because the first message is read by
    // index.
    ASSERT_EQ(r.c->messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(r.c->messaggi.Mostrati()[0].testo, "Si è verificato un errore in trasmissione, 12029 : "
                                                 "Impossibile stabilire la connessione con il server");
    EXPECT_EQ(r.c->messaggi.Ultimo().titolo, "Errore di connessione");
    EXPECT_EQ(r.c->messaggi.Ultimo().testo,
              "Errore di connessione al server (server: " + r.servizi.Origine() +
                  ", servizio: vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_ListaPratiche.jsp). Riprovare in un "
                  "secondo momento, "
                  "oppure contattare il servizio di assistenza KMV riportando questo messaggio.");
}

// A request that names no limit of its own has the data downloads' one: a server that never stops
// sending is one transfer error, even where a connection error would follow the others. So it is for
// a program that takes nothing of the answer for seconds, as one starved of a processor on a busy
// machine does: the server waits for it (longer than the 5 s after which the server's library would
// drop it) and the answer still stops at the limit.
TEST(EseguiRichiesta, UnaRispostaSenzaFineEUnSoloErroreDiTrasmissione)
{
    // Without a pause, then with one of 6 seconds, just over the 5 seconds named above.
    for (const int fermo : {0, 6}) {
        SCOPED_TRACE(fermo);
        Richiesta r;
        // The fault is tied to the full path of the service, unlike the behaviours above, which
        // are chosen by a short name.
        r.servizi.ImpostaGuasto(
            (QString::fromLatin1(ServiziRegioneProva::PercorsoBase) + "TORVEXIN/serTORVEXIN_ListaPratiche.jsp")
                .toStdString(),
            strumenti::Guasto::SenzaFine);
        platform::OsservatoreTrasferimento osservatore;
        // Makes the pause happen once, at the first progress notice; sleeping at each one would
        // stretch the test by 6 seconds every time.
        bool fermato = false;
        osservatore.Avanzamento = [&](int, int) {
            if (!fermato) {
                fermato = true;
                std::this_thread::sleep_for(std::chrono::seconds(fermo));
            }
        };
        // The observer holds references to fermato and fermo, which stay alive because the call
        // ends before they do.
        const auto esito = r.Esegui(true, "serTORVEXIN_ListaPratiche.jsp", "gruppo=Z&codice=9001", osservatore);
        EXPECT_FALSE(esito.riuscita);
        EXPECT_TRUE(esito.risposta.isEmpty());
        EXPECT_EQ(r.c->ctx().EsitoTrasferimento, "False");
        ASSERT_EQ(r.c->messaggi.Mostrati().size(), 1u) << r.c->messaggi.Elenco();
        EXPECT_EQ(r.c->messaggi.Ultimo().titolo, "Errore di trasmissione");
        // Reaching the 64 MB limit has its own number, 12152, so it cannot be mistaken for a
        // timeout or a broken connection.
        EXPECT_EQ(r.c->messaggi.Ultimo().testo,
                  "Si è verificato un errore in trasmissione, 12152 : Risposta del server non valida: supera la "
                  "dimensione massima prevista per questo servizio (64 MB) ed è stata scartata senza leggerla");
        EXPECT_FALSE(QFile::exists(r.c->cartella.File("ErrServer.html")));
    }
}

// Builds the failed transfer by hand, so no secure server is needed. The whole text is compared
// because it must say that no data were sent and suggest checking the clock and the network,
// without proposing to install a certificate.
TEST(EseguiRichiesta, IlCertificatoNonRiconosciutoNonChiedeDiInstallarneUno)
{
    ContestoDiProva c;
    platform::EsitoTrasferimento esito;
    esito.codiceErrore = platform::Trasferimento::ErroreCertificato;
    esito.descrizioneErrore = "Certificato del server non valido o non riconosciuto";
    // The message takes the host from this address and shows it in capitals, without scheme or
    // path.
    platform::MostraErroreTrasmissione(*c, esito, "https://servizi.regione-ostrevia.example/x.jsp");
    supporto::ExpectMessaggio(
        c.messaggi,
        QString::fromUtf8(
            "Si è verificato un errore in trasmissione, 12045 : Certificato del server non valido o non "
            "riconosciuto\r\n\r\nIl certificato del server sicuro SERVIZI.REGIONE-OSTREVIA.EXAMPLE non è "
            "riconosciuto: il collegamento è stato interrotto senza inviare dati.\r\nVerificare che la "
            "data e l'ora del computer siano corrette e che la rete in uso non intercetti le "
            "connessioni sicure.\r\nSe il problema persiste, contattare il servizio assistenza"),
        "Errore di trasmissione", platform::Icona::Critico);
}
