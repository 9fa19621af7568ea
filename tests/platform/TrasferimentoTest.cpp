/*
 * Checks how the program sends form posts and downloads over HTTP, and what it hands back when
 * they fail. The first tests need no network: they feed byte strings, field values and addresses
 * to the progress count, the body encoder and the address rule. The others mostly start a local
 * test server, build an address on it, run one blocking request, then compare the returned outcome
 * with what the server holds or noted down. Where a fault, delay or redirect is needed, it is set
 * on the server before the request goes out. Failures are expected to carry a code and an empty
 * answer, so a caller cannot mistake a partial body for a good one.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ServiziRegioneProva.h"
#include "platform/Trasferimento.h"
#include "support/AttesaServizi.h"
#include "support/MotoreBrowserAssente.h"
#include "support/SondaAllocazioni.h"

using platform::CorpoModulo;
using platform::ProgressoRisposta;
using platform::Trasferimento;
using strumenti::Comportamento;
using strumenti::ServiziRegioneProva;

namespace {

// The base path has to end with a slash, since the folder is appended to it directly. Callers
// start the server first and only then ask for an address.
QUrl Servizio(const ServiziRegioneProva& servizi, const char* nome)
{
    return QUrl(servizi.BasePath() + QStringLiteral("TORVEXIN/") + QString::fromLatin1(nome));
}

} // namespace

// The size is the decimal number before the first '#', divided by 1024 and rounded with halves
// going to the even neighbour, so 1536 and 2560 both give 2. A missing, unreadable or zero size
// gives 1, which keeps the bar's maximum above zero.
TEST(ProgressoRisposta, IlMassimoEQuantoAnnunciaIlServerInBlocchiDa1024)
{
    const struct
    {
        const char* primoBlocco;
        int massimo;
    } casi[] = {
        {"12345#dati", 12}, // 12.06
        {"1536#dati", 2},   // 1.5 goes to the even 2
        {"2560#dati", 2},   // 2.5 goes to the even 2
        {"dati senza dimensione", 1},
        {"abc#dati", 1},
        {"0#", 1},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.primoBlocco);
        EXPECT_EQ(ProgressoRisposta::MassimoAnnunciato(caso.primoBlocco), caso.massimo);
    }
}

TEST(ProgressoRisposta, LaBarraSiFermaAlMassimoEDiventaPienaAllaFine)
{
    // With 2048 announced the maximum is 2. The first 605 bytes are a little over half a block and
    // already count as 1.
    ProgressoRisposta progresso;
    QByteArray risposta = "2048#" + QByteArray(600, 'x');
    progresso.Aggiorna(risposta);
    EXPECT_EQ(progresso.Massimo(), 2);
    EXPECT_EQ(progresso.Valore(), 1);
    // Aggiorna takes the whole answer received so far, not just the new piece, so the buffer grows
    // and is passed again. Its 10605 bytes would be about 10 blocks, but the value stops at the
    // announced 2.
    risposta += QByteArray(10000, 'x');
    progresso.Aggiorna(risposta);
    EXPECT_EQ(progresso.Valore(), 2);

    // Completing without any data must still leave a full bar, otherwise an empty answer would
    // look unfinished.
    ProgressoRisposta vuota;
    vuota.Completa();
    EXPECT_EQ(vuota.Valore(), vuota.Massimo());
}

// Letters, digits and the signs - . _ ~ pass unchanged; other characters become percent codes. A
// space turns into %20 rather than a plus, and a real plus into %2B, so the two stay distinct.
// Fields keep the order in which they were added.
TEST(CorpoModulo, IValoriSempliciVannoComeSonoGliAltriCodificati)
{
    EXPECT_EQ(CorpoModulo()
                  .Aggiungi("gruppo", "A")
                  .Aggiungi("codice", "123")
                  .Aggiungi("pratica", "DEMO-03-2021_1.x~")
                  .Testo(),
              "gruppo=A&codice=123&pratica=DEMO-03-2021_1.x~");
    // A value cannot add or change a parameter.
    EXPECT_EQ(CorpoModulo().Aggiungi("zelmo_id", "1&pratica=9").Aggiungi("n", "a b+c%").Testo(),
              "zelmo_id=1%26pratica%3D9&n=a%20b%2Bc%25");
    // The accented letter becomes the single byte E0, as in Latin-1; UTF-8 would give the two
    // bytes C3 A0. Changing the encoding would change what the services read.
    EXPECT_EQ(CorpoModulo().Aggiungi("d", QString::fromUtf8("città")).Testo(), "d=citt%E0");
    EXPECT_TRUE(CorpoModulo().Testo().isEmpty());
}

TEST(Trasferimento, SoloHttpsOppureHttpVersoQuestoComputer)
{
    const struct
    {
        const char* indirizzo;
        bool ammesso;
    } casi[] = {
        {"https://servizi.regione-ostrevia.example/vev/x.jsp", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://localhost/x", true},
        {"http://[::1]:80/x", true},
        {"http://127.45.0.9/x", true},
        {"http://[::ffff:127.0.0.1]/x", true},
        {"http://LocalHost/x", true},
        {"http://128.0.0.1/x", false},
        {"http://127.0.0.1.servizi.example/x", false},
        {"http://[::2]/x", false},
        {"http://[::ffff:10.0.0.1]/x", false},
        {"http://servizi.regione-ostrevia.example/x", false},
        {"ftp://127.0.0.1/x", false},
        {"", false},
        {"TORVEXIN/serTORVEXIN_ListaPratiche.jsp", false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.indirizzo);
        EXPECT_EQ(Trasferimento::IndirizzoAmmesso(QUrl(QString::fromLatin1(caso.indirizzo))), caso.ammesso);
    }
}

// The network engine is a plugin beside the executable: without it a request says so, in Italian,
// naming the file, and nothing is sent.
TEST(Trasferimento, SenzaIlModuloDiReteLaRichiestaLoDice)
{
    supporto::ModuliAssenti assente({Trasferimento::NomeMotoreRete}, false);
    Trasferimento trasferimento(10);
    // The braced list runs the post first and the download second, on the same object, before the
    // loop body checks either outcome. Both must fail alike, so the first failure may not alter
    // the second.
    for (const platform::EsitoTrasferimento& esito :
         {trasferimento.Posta(QUrl(QStringLiteral("http://127.0.0.1:9/x")), "a=1"),
          trasferimento.Scarica(QUrl(QStringLiteral("http://127.0.0.1:9/x")))}) {
        EXPECT_FALSE(esito.esito);
        EXPECT_EQ(esito.codiceErrore, Trasferimento::ErroreConnessione);
        // Only the beginning is compared, because the folder named inside the parentheses depends
        // on where the tests run.
        EXPECT_TRUE(esito.descrizioneErrore.startsWith(
            QStringLiteral("Il collegamento in rete non è disponibile: il modulo \"orvalda_rete.so\" non si "
                           "trova nella cartella del programma (")))
            << esito.descrizioneErrore.toStdString();
        EXPECT_TRUE(esito.risposta.isEmpty());
    }
}

TEST(Trasferimento, PostaIlCorpoConLIntestazioneDelModuloERiceveLaRispostaIntera)
{
    ServiziRegioneProva servizi(ORVALDA_CARTELLA_DEMO);
    ASSERT_TRUE(servizi.Avvia());
    QUrl indirizzo = Servizio(servizi, "serTORVEXIN_AggiornaTabelle.jsp");
    // The credential of the address goes as a header, never in the request line.
    indirizzo.setUserInfo(QStringLiteral("utente:segreto"));
    std::vector<int> valori;
    int massimo = 0;
    platform::OsservatoreTrasferimento osservatore;
    // The observer writes to local variables by reference. That works because Posta returns only
    // when the transfer is over, so the calls arrive while those variables still exist.
    osservatore.Avanzamento = [&](int valore, int massimoBarra) {
        valori.push_back(valore);
        massimo = massimoBarra;
    };
    Trasferimento trasferimento(supporto::AttesaLunga);
    const platform::EsitoTrasferimento esito = trasferimento.Posta(indirizzo, "a=1&b=2", osservatore);

    ASSERT_TRUE(esito.esito);
    EXPECT_EQ(esito.codiceErrore, 0);
    // The service puts the length of the bundle and a '#' before the bundle itself. The answer
    // must come back with this prefix still in place, since the progress maximum is read from it.
    const QByteArray atteso =
        QByteArray::number(servizi.BundleTabelle().size()) + '#' + servizi.BundleTabelle();
    EXPECT_EQ(esito.risposta, atteso);
    EXPECT_EQ(massimo, ProgressoRisposta::MassimoAnnunciato(atteso));
    ASSERT_FALSE(valori.empty());
    // The last notice must show a full bar, whatever values came before it.
    EXPECT_EQ(valori.back(), massimo);
    const auto ricevute = servizi.Ricevute();
    // Exactly one request must have reached the server. Stopping here otherwise also protects the
    // indexed reads below from an empty list.
    ASSERT_EQ(ricevute.size(), 1u);
    EXPECT_EQ(ricevute[0].corpo, "a=1&b=2");
    EXPECT_EQ(ricevute[0].tipoContenuto, "application/x-www-form-urlencoded");
    EXPECT_EQ(ricevute[0].autorizzazione, "Basic " + QByteArray("utente:segreto").toBase64().toStdString());
    EXPECT_EQ(ricevute[0].percorso, "/vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_AggiornaTabelle.jsp");
}

// Four ways a transfer can break, each with its own code, so that callers can tell them apart
// without reading the text. The description must be filled in each time, while the answer stays
// empty even when part of it had arrived.
TEST(Trasferimento, OgniGuastoDelTrasportoHaIlSuoCodiceENessunaRisposta)
{
    // The folder is deleted together with this object, so it has to outlive the servers that are
    // given the certificate and key inside it.
    QTemporaryDir cartella;
    const QString certificato = cartella.filePath("cert.pem");
    const QString chiave = cartella.filePath("key.pem");
    ASSERT_TRUE(strumenti::CreaCertificatoAutofirmato(certificato, chiave));

    const struct
    {
        const char* nome;
        Comportamento comportamento;
        // When false, the server is started and then stopped again, which gives a well-formed
        // local address where nobody answers any more.
        bool avviato;
        bool sicuro;
        long codice;
    } casi[] = {
        {"server spento", Comportamento::Normale, false, false, Trasferimento::ErroreConnessione},
        {"risposta troncata", Comportamento::Troncato, true, false,
         Trasferimento::ErroreConnessioneInterrotta},
        {"nessuna risposta entro l'attesa", Comportamento::Lento, true, false,
         Trasferimento::ErroreTempoScaduto},
        {"certificato autofirmato", Comportamento::Normale, true, true, Trasferimento::ErroreCertificato},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A new server for each case keeps one case's behaviour from leaking into the next.
        ServiziRegioneProva servizi(ORVALDA_CARTELLA_DEMO);
        ASSERT_TRUE(caso.sicuro ? servizi.Avvia(0, certificato, chiave) : servizi.Avvia());
        servizi.ImpostaComportamento("tabelle", caso.comportamento);
        // The address is taken while the server is still running, before the first case stops it.
        const QUrl indirizzo = Servizio(servizi, "serTORVEXIN_AggiornaTabelle.jsp");
        if (!caso.avviato) {
            servizi.Ferma();
        }
        // Only the slow server gets the short wait, so that the time runs out quickly. The others
        // get the long one, or a busy machine could turn their error into a timeout.
        Trasferimento trasferimento(caso.comportamento == Comportamento::Lento ? supporto::AttesaBreve
                                                                               : supporto::AttesaLunga);
        const platform::EsitoTrasferimento esito = trasferimento.Posta(indirizzo, QByteArray());
        EXPECT_FALSE(esito.esito);
        EXPECT_EQ(esito.codiceErrore, caso.codice);
        EXPECT_FALSE(esito.descrizioneErrore.isEmpty());
        EXPECT_TRUE(esito.risposta.isEmpty());
    }
}

// An answer beyond the request's limit is dropped as soon as it shows: by the length it announces
// (the tables' bundle), or, sent without one, by the bytes that come (10 MB in chunks).
TEST(Trasferimento, UnaRispostaOltreIlLimiteVieneScartataSenzaLeggerla)
{
    ServiziRegioneProva servizi(ORVALDA_CARTELLA_DEMO);
    ASSERT_TRUE(servizi.Avvia());
    const QUrl tabelle = Servizio(servizi, "serTORVEXIN_AggiornaTabelle.jsp");
    const QUrl enorme = Servizio(servizi, "serTORVEXIN_ListaPratiche.jsp");
    // Faults are tied to the path alone, without scheme, host or port.
    servizi.ImpostaGuasto(enorme.path().toStdString(), strumenti::Guasto::Enorme);
    // Length of the whole answer: the digits of the size, the '#', then the bundle. A bundle of
    // 2048 bytes would make 4 + 1 + 2048 = 2053.
    const qint64 bundle =
        QByteArray::number(servizi.BundleTabelle().size()).size() + 1 + servizi.BundleTabelle().size();
    // The case just over the limit uses bundle - 1. Being at least 1024, it shows as 1 KB or more
    // in the error text instead of 0.
    ASSERT_GT(bundle, 1024);
    const struct
    {
        const char* nome;
        QUrl indirizzo;
        // Zero means no limit at all, not an empty answer. Otherwise the limit is inclusive: an
        // answer of exactly this size passes, and one byte more is refused.
        qint64 limite;
        qint64 attesi; // -1: the limit's error
    } casi[] = {
        {"annunciata, senza limite", tabelle, 0, bundle},
        {"annunciata, entro il limite", tabelle, bundle, bundle},
        {"annunciata, oltre il limite", tabelle, bundle - 1, -1},
        {"a blocchi, oltre il limite", enorme, 64 * 1024, -1},
        {"a blocchi, senza limite", enorme, 0, qint64(strumenti::GuastiProva::DimensioneEnorme)},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Trasferimento trasferimento(supporto::AttesaLunga);
        trasferimento.ImpostaLimiteRisposta(caso.limite);
        const platform::EsitoTrasferimento esito = trasferimento.Posta(caso.indirizzo, "a=1");
        if (caso.attesi < 0) {
            EXPECT_FALSE(esito.esito);
            EXPECT_EQ(esito.codiceErrore, Trasferimento::ErroreRispostaNonValida);
            // The text gives the limit in whole kilobytes, rounded down: 64 * 1024 bytes are told
            // as 64 KB.
            EXPECT_TRUE(esito.descrizioneErrore.contains(QStringLiteral("(%1 KB)").arg(caso.limite / 1024)))
                << esito.descrizioneErrore.toStdString();
            EXPECT_TRUE(esito.risposta.isEmpty());
        } else {
            EXPECT_TRUE(esito.esito) << esito.descrizioneErrore.toStdString();
            EXPECT_EQ(esito.risposta.size(), caso.attesi);
        }
    }
}

// Until a request names a limit of its own, an answer may bring LimiteRispostaPredefinito: a server
// that never stops sending, to a post or to a download, is cut there, with the transfer error, and
// the program asks for no block of memory near what the server would go on sending.
TEST(Trasferimento, UnaRispostaSenzaFineSiFermaAlLimitePredefinito)
{
    ServiziRegioneProva servizi(ORVALDA_CARTELLA_DEMO);
    ASSERT_TRUE(servizi.Avvia());
    const QUrl posta = Servizio(servizi, "serTORVEXIN_ScaricoPratica.jsp");
    // The document lies under the server's origin and not under the base path of the services, so
    // its address is not built with Servizio.
    const QUrl documento(servizi.Origine() +
                         QString::fromLatin1(strumenti::VerbaleRevisoreProva::CartellaCertificazione) +
                         QString::fromLatin1(strumenti::VerbaleRevisoreProva::NomeCertificazione));
    for (const QUrl& indirizzo : {posta, documento}) {
        servizi.ImpostaGuasto(indirizzo.path().toStdString(), strumenti::Guasto::SenzaFine);
    }
    Trasferimento trasferimento(supporto::AttesaLunga);
    // No limit has been set on this object, so the default must already be in force; the rest of
    // the test depends on it.
    ASSERT_EQ(trasferimento.LimiteRisposta(), Trasferimento::LimiteRispostaPredefinito);
    for (const bool perPosta : {true, false}) {
        SCOPED_TRACE(perPosta ? "post" : "download");
        // The server's count keeps growing across requests. Taking it beforehand lets the second
        // round measure only its own bytes.
        const std::size_t prima = servizi.InviatiSenzaFine();
        std::size_t massima = 0;
        platform::EsitoTrasferimento esito;
        {
            // The probe lives just for this block, so the allocations made by the checks below
            // stay out of the measure. Its maximum must be read before the block closes.
            const supporto::SondaAllocazioni sonda;
            esito = perPosta ? trasferimento.Posta(posta, "a=1") : trasferimento.Scarica(documento);
            massima = sonda.Massima();
        }
        EXPECT_FALSE(esito.esito);
        EXPECT_EQ(esito.codiceErrore, Trasferimento::ErroreRispostaNonValida);
        // A limit of whole megabytes is told in MB, unlike the smaller ones of the previous test,
        // which appear in KB.
        EXPECT_EQ(esito.descrizioneErrore,
                  "Risposta del server non valida: supera la dimensione massima prevista "
                  "per questo servizio (64 MB) ed è stata scartata senza leggerla");
        EXPECT_TRUE(esito.risposta.isEmpty());
        // What the server sent past the limit stayed in the connection's buffers.
        const std::size_t inviati = servizi.InviatiSenzaFine() - prima;
        // The server must have sent more than 64 MB, or the limit was not what stopped it. The
        // ceiling of 80 MB leaves 16 MB for data already on its way when the connection was cut.
        EXPECT_GT(inviati, std::size_t(64) << 20);
        EXPECT_LT(inviati, std::size_t(80) << 20);
        // The largest block may be up to four times the limit, which leaves room for a buffer that
        // grows by reallocating.
        EXPECT_LT(massima, std::size_t(256) << 20);
    }
}

// The same kind of self-signed certificate that fails with ErroreCertificato in the earlier test
// is accepted once its PEM text has been added. It has to be added before the request, on the
// object that sends it.
TEST(Trasferimento, UnCertificatoAggiuntoDalProgrammaVieneAccettato)
{
    QTemporaryDir cartella;
    const QString certificato = cartella.filePath("cert.pem");
    const QString chiave = cartella.filePath("key.pem");
    ASSERT_TRUE(strumenti::CreaCertificatoAutofirmato(certificato, chiave));
    ServiziRegioneProva servizi(ORVALDA_CARTELLA_DEMO);
    ASSERT_TRUE(servizi.Avvia(0, certificato, chiave));
    QFile file(certificato);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Trasferimento trasferimento(supporto::AttesaLunga);
    trasferimento.AggiungiCertificatiCA(file.readAll());
    const auto esito = trasferimento.Posta(Servizio(servizi, "serTORVEXIN_ListaPratiche.jsp"),
                                           "gruppo=Z&codice=9001");
    EXPECT_TRUE(esito.esito) << esito.codiceErrore;
    EXPECT_EQ(esito.risposta, servizi.ListaPratiche());
}

// Plain http towards a host that is not the loopback is turned down by the address rule, with a
// code separate from the connection errors. No server is needed here.
TEST(Trasferimento, UnIndirizzoNonAmmessoNonParteNemmeno)
{
    Trasferimento trasferimento(10);
    const auto esito = trasferimento.Posta(QUrl("http://servizi.regione-ostrevia.example/x.jsp"), "a=1");
    EXPECT_FALSE(esito.esito);
    EXPECT_EQ(esito.codiceErrore, Trasferimento::ErroreIndirizzoNonAmmesso);
}

// A download succeeds only if the server reports success. Otherwise the HTTP status itself becomes
// the error code, as the 404 below shows, and the body that came with it is dropped.
TEST(Trasferimento, ScaricaUnaRisorsaSoloConUnoStatoDiSuccesso)
{
    ServiziRegioneProva servizi(ORVALDA_CARTELLA_DEMO);
    ASSERT_TRUE(servizi.Avvia());
    Trasferimento trasferimento(supporto::AttesaLunga);
    const QString cartella = servizi.Origine() + QString::fromLatin1(strumenti::VerbaleRevisoreProva::CartellaCertificazione);
    const platform::EsitoTrasferimento documento =
        trasferimento.Scarica(QUrl(cartella + QString::fromLatin1(strumenti::VerbaleRevisoreProva::NomeCertificazione)));
    ASSERT_TRUE(documento.esito);
    EXPECT_EQ(documento.risposta, strumenti::VerbaleRevisoreProva::DocumentoCertificazione());

    // The error page that comes with a 404 is not the resource.
    const platform::EsitoTrasferimento mancante = trasferimento.Scarica(QUrl(cartella + QStringLiteral("altro.doc")));
    EXPECT_FALSE(mancante.esito);
    EXPECT_EQ(mancante.codiceErrore, 404);
    EXPECT_TRUE(mancante.risposta.isEmpty());

    // Downloads go through the same address rule as posts: the host is the loopback, but the ftp
    // scheme is enough to refuse it.
    const platform::EsitoTrasferimento vietato = trasferimento.Scarica(QUrl(QStringLiteral("ftp://127.0.0.1/a.doc")));
    EXPECT_EQ(vietato.codiceErrore, Trasferimento::ErroreIndirizzoNonAmmesso);
}

// A service on this computer that answers with a redirect cannot send the request on, to a post or to
// a download: the address it names (here another stand-in, which notes whatever reaches it) receives
// nothing, and the request fails saying why.
TEST(Trasferimento, UnRinvioNonVieneSeguito)
{
    ServiziRegioneProva servizi(ORVALDA_CARTELLA_DEMO);
    ServiziRegioneProva altrove(ORVALDA_CARTELLA_DEMO);
    ASSERT_TRUE(servizi.Avvia());
    ASSERT_TRUE(altrove.Avvia());
    const std::string documento = std::string(strumenti::VerbaleRevisoreProva::CartellaCertificazione) +
                                  strumenti::VerbaleRevisoreProva::NomeCertificazione;
    altrove.ImpostaGuasto(documento, strumenti::Guasto::Rifiuto);
    const QUrl posta = Servizio(servizi, "serTORVEXIN_ListaPratiche.jsp");
    const QUrl scarico(servizi.Origine() + QString::fromStdString(documento));
    // Both addresses are redirected to the same document on the second server, so a request that
    // was followed would show up in that server's list.
    for (const QUrl& indirizzo : {posta, scarico}) {
        servizi.ImpostaRinvio(indirizzo.path().toStdString(), altrove.Origine().toStdString() + documento);
    }
    Trasferimento trasferimento(supporto::AttesaLunga);
    for (const bool perPosta : {true, false}) {
        SCOPED_TRACE(perPosta ? "post" : "download");
        const platform::EsitoTrasferimento esito =
            perPosta ? trasferimento.Posta(posta, "gruppo=Z&codice=9001") : trasferimento.Scarica(scarico);
        EXPECT_FALSE(esito.esito);
        // A redirect has its own error code, and the HTTP status is told in the text.
        EXPECT_EQ(esito.codiceErrore, Trasferimento::ErroreRinvio);
        EXPECT_EQ(esito.descrizioneErrore,
                  "Il server ha rinviato la richiesta a un altro indirizzo (stato HTTP "
                  "302): per sicurezza i rinvii non vengono seguiti");
        EXPECT_TRUE(esito.risposta.isEmpty());
    }
    // One post and one download reached the first server, with no repeats. The empty list on the
    // second proves that neither was passed on, which the error code alone would not show.
    EXPECT_EQ(servizi.Ricevute().size(), 2u);
    EXPECT_TRUE(altrove.Ricevute().empty());
}
