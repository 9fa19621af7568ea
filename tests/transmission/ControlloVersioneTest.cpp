/*
 * Runs the version check against a test service and verifies what it sends, what it shows and
 * whether it lets a transmission go on. The service answers with fields separated by '#': the
 * lowest version allowed to transmit, the newest version, a letter and, for some letters, a text.
 * A test sets the answer and the program's own version, calls ControllaVersione, and compares the
 * result and the recorded boxes. The last tests cover failed transfers and the comparison in
 * VersioneMinore.
 */
#include "transmission/ControlloVersione.h"

#include <gtest/gtest.h>

#include <QFile>

#include "ProgettoAllegati.h"
#include "ServiziTrasmissione.h"
#include "support/GuastiDiProva.h"

namespace {

using platform::Icona;
using transmission::VarianteVersione;

// ConServizi is listed before ProgettoAllegati and is therefore built first, so what it sets up
// exists when Ini() is evaluated for the second base.
class Versione : public ::testing::Test, public prova::ConServizi, public prova::ProgettoAllegati
{
protected:
    Versione() : prova::ProgettoAllegati({}, Ini())
    {
        c->VersioneProgramma = QStringLiteral("Ver. 1.3.8");
        // The form is user, colon, password and a closing '@'. The '@' is dropped before the
        // encoding, as the expected header holds the Base64 of "utente:segreto".
        c->CredenzialeServizi = QStringLiteral("utente:segreto@");
    }
    // The messages shown, each "title|icon|text".
    QStringList Mostrati()
    {
        QStringList mostrati;
        for (const auto& m : c.messaggi.Mostrati()) {
            mostrati << m.titolo + QLatin1Char('|') + QString::number(static_cast<int>(m.icona)) +
                            QLatin1Char('|') + m.testo;
        }
        return mostrati;
    }
};

// Has to build the same form as Mostrati, because the two are compared as strings.
QString Riga(const char* titolo, Icona icona, const QString& testo)
{
    return QString::fromUtf8(titolo) + QLatin1Char('|') + QString::number(static_cast<int>(icona)) +
           QLatin1Char('|') + testo;
}

TEST_F(Versione, LaRichiestaComeArrivaAlServizio)
{
    EXPECT_TRUE(transmission::ControllaVersione(*c, VarianteVersione::Rendiconto));
    const auto ricevute = trasmissioni().Versioni();
    ASSERT_EQ(ricevute.size(), 1u);
    // The program's own version is not sent, so the comparison takes place on this side, from the
    // two versions in the answer.
    EXPECT_EQ(ricevute[0].corpo, "applicativo=TORVEXIN&anno=2018");
    // The credential travels as the authorization header, never in the address.
    EXPECT_EQ(ricevute[0].intestazioni,
              (std::vector<std::string>{
                  "Authorization: Basic " + QByteArray("utente:segreto").toBase64().toStdString(),
                  "Content-Type: application/x-www-form-urlencoded", "HTTP: Protocol Version = HTTP/1.1",
                  "Proxy-Connection: Keep-Alive"}));
    // The name stays in the context after the call; the same text appears in the message for an
    // error returned by the server.
    EXPECT_EQ(c->NomeServizio, "vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_Versione.jsp");
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

struct Caso
{
    const char* nome;
    std::string risposta;
    const char* propria;
    VarianteVersione variante;
    bool atteso;
    // The boxes in order, as Riga writes them. It is left empty for the two rows that the loop
    // checks by the start of the text, although those show a box too.
    QStringList messaggi;
};

const QString NonRecente =
    QStringLiteral("La presente versione dell'applicativo ( 1.3.8 ) non è la più recente.\r\n"
                   "Si consiglia di scaricare da Internet la nuova versione: 1.3.9\r\nLa "
                   "trasmissione avverrà comunque.");

TEST_F(Versione, RisposteDelServizio)
{
    // %1 takes the raw answer with its '#' signs, not just its text field.
    const QString errore = QStringLiteral(
        "Operazione non riuscita (servizio: vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_Versione.jsp). "
        "Il server ha restituito il seguente messaggio di errore: \r\n\r\n%1\r\n\r\n"
        "Controllare i dati immessi e ritentare l'operazione, oppure contattare "
        "il servizio di assistenza KMV riportando questo messaggio.");
    // N goes straight to the comparison; M shows its text first and then compares; A shows its
    // text and refuses; S refuses although 1.3.8 is above both versions of 1.0.0. In the
    // comparison, 1.3.8 is refused when the first field is 1.3.9, and passes with the advice to
    // update when the fields are 1.3.0 and 1.3.9. An "Errore" in the text overrides an M, and the
    // declaration also reacts to the lower-case word, which the report shows as an ordinary
    // message.
    const std::vector<Caso> casi = {
        {"malformata",
         "1.3.0 1.3.9#N#",
         "1.3.8",
         VarianteVersione::Rendiconto,
         false,
         // The hint about the proxy in the same message.
         {Riga(
             "TORVEXIN - Controllo Versione", Icona::Critico,
             "Errore nella risposta del server.\r\nLa risposta non è formattata correttamente. Impossibile "
             "effettuare la trasmissione. Contattare il servizio di assistenza K.M.V. riportando questo "
             "messaggio.\r\n\r\nAl fine di individuare la causa dell'anomalia si consiglia di verificare le "
             "impostazioni del PROXY.\r\nA questo scopo puo essere utile consultare la seguente pagina nella "
             "sezione FAQ.\r\n" +
                 servizi.Origine() + "/vev/rorovaruz-ar/faq/proxy.html")}},
        {"corta", "1.3.0#1.3.9", "1.3.8", VarianteVersione::Rendiconto, false, {}},
        {"vuota",
         "",
         "1.3.8",
         VarianteVersione::Rendiconto,
         false,
         {Riga("TORVEXIN - Controllo Versione", Icona::Critico,
               "Errore in risposta del server. La risposta non contiene alcuna informazione. Impossibile "
               "effettuare la trasmissione. Contattare il servizio di assistenza K.M.V. riportando questo "
               "messaggio.")}},
        {"ritirata",
         "1.0.0#1.0.0#S#",
         "1.3.8",
         VarianteVersione::Rendiconto,
         false,
         {Riga("Controllo Versione", Icona::Esclamazione,
               "La presente versione dell'applicativo ( 1.3.8 ) non è più gestita dalla "
               "Regione.\r\nImpossibile "
               "effettuare la trasmissione, per ulteriori informazioni contattare il servizio di assistenza "
               "KMV.")}},
        {"arresto",
         "1.0.0#1.0.0#A#Trasmissioni sospese#",
         "1.3.8",
         VarianteVersione::Rendiconto,
         false,
         {Riga("Trasmissione", Icona::Critico, "Trasmissioni sospese")}},
        {"messaggio poi confronto",
         "1.3.0#1.3.9#M#Nuovo servizio attivo#",
         "1.3.8",
         VarianteVersione::Rendiconto,
         true,
         {Riga("Trasmissione", Icona::Informazione, "Nuovo servizio attivo"),
          Riga("Controllo Versione", Icona::Esclamazione, NonRecente)}},
        {"non la piu recente",
         "1.3.0#1.3.9#N#",
         "1.3.8",
         VarianteVersione::Rendiconto,
         true,
         {Riga("Controllo Versione", Icona::Esclamazione, NonRecente)}},
        {"non autorizzata",
         "1.3.9#1.3.9#N#",
         "1.3.8",
         VarianteVersione::Rendiconto,
         false,
         {Riga(
             "Controllo Versione", Icona::Critico,
             "La presente versione dell'applicativo ( 1.3.8 ) non è autorizzata a trasmettere.\r\nScaricare "
             "da Internet la nuova versione: 1.3.9")}},
        {"confronto per numeri", "1.3.9#1.3.9#N#", "1.3.10", VarianteVersione::Rendiconto, true, {}},
        {"Errore nel testo",
         "1.3.0#1.3.9#M#Errore di archivio#",
         "1.3.8",
         VarianteVersione::Rendiconto,
         false,
         {Riga("Errore restituito dal Server", Icona::Critico,
               errore.arg("1.3.0#1.3.9#M#Errore di archivio#"))}},
        {"errore minuscolo: la dichiarazione rifiuta",
         "1.3.0#1.3.9#M#errore di archivio#",
         "1.3.8",
         VarianteVersione::Dichiarazione,
         false,
         {Riga("Errore restituito dal Server", Icona::Critico,
               errore.arg("1.3.0#1.3.9#M#errore di archivio#"))}},
        {"errore minuscolo: il rendiconto accetta",
         "1.3.0#1.3.0#M#errore di archivio#",
         "1.3.8",
         VarianteVersione::Rendiconto,
         true,
         {Riga("Trasmissione", Icona::Informazione, "errore di archivio")}},
        {"pagina nella dichiarazione",
         "1.3.0#1.3.0#N#<html>#",
         "1.3.8",
         VarianteVersione::Dichiarazione,
         false,
         {}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The rows share one fixture, so the boxes of the previous row have to be cleared, or they
        // would count for this one.
        c.messaggi.Azzera();
        c->VersioneProgramma = QStringLiteral("Ver. ") + QString::fromLatin1(caso.propria);
        trasmissioni().ImpostaRispostaVersione(caso.risposta);
        EXPECT_EQ(transmission::ControllaVersione(*c, caso.variante), caso.atteso);
        if (QString::fromUtf8(caso.nome) == QLatin1String("corta")) {
            ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
            EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Errore nella risposta del server."));
        } else if (QString::fromUtf8(caso.nome) == QLatin1String("pagina nella dichiarazione")) {
            ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
            EXPECT_EQ(c.messaggi.Ultimo().titolo, "ERRORE");
            EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Si è verificato un errore sul server "));
            EXPECT_TRUE(QFile::exists(Percorso("ErrServer.html")));
        } else {
            EXPECT_EQ(Mostrati(), caso.messaggi);
        }
    }
}

TEST_F(Versione, UnErroreDiTrasferimentoLasciaLaRispostaVuota)
{
    // Stopped before the call, so that the request itself fails rather than the content of an
    // answer.
    servizi.Ferma();
    EXPECT_FALSE(transmission::ControllaVersione(*c, VarianteVersione::Rendiconto));
    // The transfer error, and that no answer came, in one message.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Errore di trasmissione");
    // The start of the text describes the transfer error and is not compared; the end shows that
    // the empty answer is reported in the same box.
    EXPECT_TRUE(
        c.messaggi.Ultimo().testo.endsWith("\r\n\r\nErrore in risposta del server. La risposta non "
                                           "contiene alcuna informazione. Impossibile effettuare la "
                                           "trasmissione. Contattare il servizio di assistenza K.M.V. "
                                           "riportando questo messaggio."));
}

// Whatever fault the version service has, the check says it once and lets nothing go on.
TEST_F(Versione, OgniGuastoDelServizioUnSoloMessaggio)
{
    using strumenti::Guasto;
    const QString formato = "La risposta non è formattata correttamente.";
    const QString vuota = "La risposta non contiene alcuna informazione.";
    // Title and part of the text expected for each fault. A refusal and a page end in the format
    // error; an interruption, a silence and an oversized answer count as transfer errors. An empty
    // answer keeps the title of the version check.
    const supporto::AttesiPerGuasto attesi = {
        {Guasto::Rifiuto, {"TORVEXIN - Controllo Versione", formato}},
        {Guasto::PaginaHtml, {"TORVEXIN - Controllo Versione", formato}},
        {Guasto::Interruzione, {"Errore di trasmissione", vuota}},
        {Guasto::Silenzio, {"Errore di trasmissione", "Tempo di attesa scaduto (1 secondi)"}},
        {Guasto::Vuota, {"TORVEXIN - Controllo Versione", vuota}},
        {Guasto::Enorme,
         {"Errore di trasmissione", "supera la dimensione massima prevista per questo servizio"}},
    };
    // Both variants share the expectations: the page fault gives the format error for the
    // declaration too, not the "ERRORE" box it shows for a well-formed answer that holds a page.
    for (const VarianteVersione variante : {VarianteVersione::Rendiconto, VarianteVersione::Dichiarazione}) {
        SCOPED_TRACE(static_cast<int>(variante));
        supporto::ProvaOgniGuasto(servizi, strumenti::TrasmissioniProva::PercorsoVersione, *c, c.messaggi, db(),
                                  c.cartella.Percorso(), attesi,
                                  [&] { EXPECT_FALSE(transmission::ControllaVersione(*c, variante)); });
    }
    EXPECT_TRUE(trasmissioni().Versioni().empty());
}

// Strictly lower, so equal versions give false.
TEST(VersioneMinore, NumeroPerNumero)
{
    EXPECT_TRUE(transmission::VersioneMinore("1.3.8", "1.3.9"));
    // As text "1.3.10" would sort before "1.3.9"; as numbers 10 is above 9.
    EXPECT_FALSE(transmission::VersioneMinore("1.3.10", "1.3.9"));
    EXPECT_FALSE(transmission::VersioneMinore("1.3.9", "1.3.9"));
    // The first difference decides: 2 is below 3, and the 99 after it has no weight.
    EXPECT_TRUE(transmission::VersioneMinore("1.2.99", "1.3.0"));
    // When the shared numbers are equal, the version with a further number is the higher one.
    EXPECT_TRUE(transmission::VersioneMinore("1.3", "1.3.1"));
}

} // namespace
