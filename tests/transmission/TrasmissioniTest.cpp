#include "transmission/InvioAllegato.h"
#include "transmission/RegistriTrasmissioni.h"

#include <gtest/gtest.h>

#include <QFile>

#include "DichiarazioneSpese.h"
#include "RendicontoDiProva.h"
#include "ServiziTrasmissione.h"
#include "frame/FileCartelle.h"
#include "platform/TestoAnsi.h"
#include "support/GuastiDiProva.h"

namespace {

using transmission::StatoPeriodo;

// Bases are constructed in the order listed here, so ConServizi is complete when Ini() is
// evaluated for the constructor of DichiarazioneDiProva. Swapping the two would evaluate it before
// ConServizi exists.
class Invio : public ::testing::Test, public prova::ConServizi, public prova::DichiarazioneDiProva
{
protected:
    Invio() : prova::DichiarazioneDiProva({}, Ini()) {}
    // Creates the declaration's attachment and returns its file name. It uses EXPECT because an
    // ASSERT cannot leave a function that returns a value: after a failure the test goes on with
    // whatever name came back, already marked as failed.
    QString Costruisci()
    {
        const transmission::EsitoAllegato esito = transmission::CreaAllegatoDPS(*c);
        EXPECT_TRUE(esito.Riuscito()) << esito.motivo.toStdString();
        return esito.nomeFile;
    }
};

TEST_F(Invio, CorpoEIntestazioniByteAByte)
{
    const QString nome = Costruisci();
    // The bytes are read before the upload because a successful one deletes the attachment, as
    // checked further down.
    const QByteArray file = Byte(nome);
    // Without a CR LF in the file the comparison below would hold even if the upload converted
    // nothing.
    ASSERT_TRUE(file.contains("\r\n"));
    EXPECT_TRUE(transmission::InviaAllegato(*c, nome));

    const auto caricamenti = trasmissioni().Caricamenti();
    // An ASSERT, because the first element is read next and an empty list would make that access
    // invalid.
    ASSERT_EQ(caricamenti.size(), 1u);
    // The name, LF, then each line of the file with LF in place of its CR LF.
    QByteArray atteso = nome.toLatin1() + '\n' + file;
    // The replacement can run over the whole buffer since the name is followed by a bare LF, which
    // it leaves alone: "nome\na\r\nb\r\n" becomes "nome\na\nb\n".
    atteso.replace("\r\n", "\n");
    EXPECT_EQ(QByteArray::fromStdString(caricamenti[0].corpo), atteso);
    // Comparing the whole vector fixes the order of the two headers too, and one more recorded
    // header would fail the test.
    EXPECT_EQ(caricamenti[0].intestazioni,
              (std::vector<std::string>{"Authorization: Basic " +
                                            QByteArray("torvexin:&fawns&52#").toBase64().toStdString(),
                                        "Content-Type: application/x-www-form-urlencoded"}));
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Trasmissione dati alla Regione");
    EXPECT_TRUE(
        c.messaggi.Ultimo().testo.startsWith("Operazione ultimata con successo.\r\n\r\nIMPORTANTE: "));
    EXPECT_FALSE(QFile::exists(Percorso(nome)));
    // The upload put the period on the central archive.
    EXPECT_EQ(transmission::VerificaPeriodoTrasmesso(*c), StatoPeriodo::GiaPresente);
}

// A real project's attachment is tens of kilobytes: the stand-in takes it whole, as the service does.
TEST_F(Invio, UnAllegatoDiMoltiKilobyteArrivaIntero)
{
    // The file is written by hand under this name: the upload needs only a file in place, not one
    // made by CreaAllegatoDPS.
    const QString nome = QStringLiteral("TORVEXIN_R1_DEMO-1_7.A123");
    QStringList righe;
    // Each line has 45 characters plus the digits of i. The digits add up to 6,890 over 0 to 1999,
    // so the text is 96,890 bytes before line ends, above the 65,536 required below.
    for (int i = 0; i < 2000; ++i) {
        righe << QStringLiteral("#E#,#%1#,#RIGA DI UN ALLEGATO DI PROVA#,#12,50#").arg(i);
    }
    platform::TestoAnsi::ScriviRighe(Percorso(nome), righe);
    ASSERT_GT(Byte(nome).size(), 64 * 1024);
    EXPECT_TRUE(transmission::InviaAllegato(*c, nome));
    const auto caricamenti = trasmissioni().Caricamenti();
    ASSERT_EQ(caricamenti.size(), 1u);
    // The join puts LF only between lines, so the last one is added by hand: the body must end
    // with a terminated line.
    EXPECT_EQ(QByteArray::fromStdString(caricamenti[0].corpo),
              nome.toLatin1() + '\n' + righe.join(QLatin1Char('\n')).toLatin1() + '\n');
}

TEST_F(Invio, SenzaIlTestoOConUnErroreDiTrasferimentoNonERiuscito)
{
    // One attachment serves both attempts, which works only because a failed upload leaves the
    // file in place.
    const QString nome = Costruisci();
    trasmissioni().ImpostaRispostaUpload(strumenti::TrasmissioniProva::Risposta::Troncata);
    EXPECT_FALSE(transmission::InviaAllegato(*c, nome));
    // The transfer error and the advice about the connection, in one message.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Errore di trasmissione");
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Si è verificato un errore in trasmissione, 12030 : "));
    EXPECT_TRUE(c.messaggi.Ultimo().testo.endsWith(
        "\r\n\r\nErrore di connessione al server (server di destinazione: " + servizi.Origine() +
        "). Riprovare in un secondo momento, oppure contattare il servizio di assistenza KMV riportando "
        "questo messaggio."));
    EXPECT_TRUE(QFile::exists(Percorso(nome)));

    // Clears the messages of the first attempt, so that the checks below can only see those of the
    // second.
    c.messaggi.Azzera();
    trasmissioni().ImpostaRispostaUpload(strumenti::TrasmissioniProva::Risposta::ParolaErrore);
    EXPECT_FALSE(transmission::InviaAllegato(*c, nome));
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Errore restituito dal Server");
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith(
        "Operazione non riuscita (server di destinazione: " + servizi.Origine() + ")."));
    EXPECT_TRUE(QFile::exists(Percorso(nome)));
    // The bridge has its own reply setting, so the faults set for the upload do not touch this
    // check: it gets a normal answer, and neither failed attempt has put the period on the
    // archive.
    EXPECT_EQ(transmission::VerificaPeriodoTrasmesso(*c), StatoPeriodo::NonTrasmesso);
}

TEST_F(Invio, CredenzialiSbagliateRifiutate)
{
    const QString nome = Costruisci();
    // The section must be chosen first, since Scrivi takes only a key and a value.
    c->FileINI.SetSezione(QStringLiteral("CONNESSIONE"));
    c->FileINI.Scrivi(QStringLiteral("PasswordUpload"), QStringLiteral("sbagliata"));
    EXPECT_FALSE(transmission::InviaAllegato(*c, nome));
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Errore restituito dal Server");
}

TEST_F(Invio, PonteCorpoERisposte)
{
    // The number holds characters with a meaning in a URL. They must arrive as %2F, %26 and %3D;
    // left as they are, "&x=1" would become a parameter of its own and the number would end at 45.
    c->NumPratica = QStringLiteral("2016/45&x=1");
    EXPECT_EQ(transmission::VerificaPeriodoTrasmesso(*c), StatoPeriodo::NonTrasmesso);
    const auto ponti = trasmissioni().Ponti();
    ASSERT_EQ(ponti.size(), 1u);
    EXPECT_EQ(ponti[0].corpo,
              servizi.BasePath().toStdString() +
                  "TORVEXIN/serTORVEXIN_DpsInviate.jsp?v_pratica=2016%2F45%26x%3D1&v_annosolare=2024"
                  "&v_periodo=1");
    // A period not yet sent is an ordinary answer and shows no message.
    EXPECT_TRUE(c.messaggi.Mostrati().empty());

    // A failure never reads as "already present": it says why and no more.
    trasmissioni().ImpostaRispostaPonte(strumenti::TrasmissioniProva::Risposta::ParolaErrore);
    EXPECT_EQ(transmission::VerificaPeriodoTrasmesso(*c), StatoPeriodo::NonVerificato);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Errore restituito dal Server");
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith(
        "Operazione non riuscita (servizio: vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_DpsInviate.jsp)."));

    c.messaggi.Azzera();
    trasmissioni().ImpostaRispostaPonte(strumenti::TrasmissioniProva::Risposta::PaginaHtml);
    EXPECT_EQ(transmission::VerificaPeriodoTrasmesso(*c), StatoPeriodo::NonVerificato);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "ERRORE");

    c.messaggi.Azzera();
    // Stopping the services comes last, because no later check could get a reply from them.
    servizi.Ferma();
    EXPECT_EQ(transmission::VerificaPeriodoTrasmesso(*c), StatoPeriodo::NonVerificato);
    // The transfer error and what it means for the check, in one message.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Errore di trasmissione");
    EXPECT_TRUE(c.messaggi.Ultimo().testo.endsWith(
        "\r\n\r\nA causa di un errore nella risposta del server non è possibile stabilire "
        "se questa versione è aggiornata."));
}

// The upload and the bridge check against a server that fails, with a wait of one second.
class GuastiInvio : public ::testing::Test, public prova::ConServizi, public prova::DichiarazioneDiProva
{
protected:
    GuastiInvio() : prova::DichiarazioneDiProva({}, Ini()) {}
};

TEST_F(GuastiInvio, LUploadDiceOgniGuastoUnaVoltaELAllegatoRestaDaRinviare)
{
    using strumenti::Guasto;
    const transmission::EsitoAllegato allegato = transmission::CreaAllegatoDPS(*c);
    ASSERT_TRUE(allegato.Riuscito()) << allegato.motivo.toStdString();
    const QString connessione =
        "Errore di connessione al server (server di destinazione: " + servizi.Origine() + ")";
    // Each fault is paired with the title and a piece of the text of its message. Refusal, HTML
    // page and empty reply are answers that did arrive; interruption, silence and an oversized
    // reply are transfer errors.
    const supporto::AttesiPerGuasto attesi = {
        {Guasto::Rifiuto, {"Errore restituito dal Server", strumenti::GuastiProva::TestoRifiuto}},
        {Guasto::PaginaHtml, {"ERRORE", "Si è verificato un errore sul server " + servizi.Origine()}},
        {Guasto::Interruzione, {"Errore di trasmissione", connessione}},
        {Guasto::Silenzio, {"Errore di trasmissione", "Tempo di attesa scaduto (1 secondi)"}},
        {Guasto::Vuota, {"Errore restituito dal Server", "(risposta vuota)"}},
        {Guasto::Enorme,
         {"Errore di trasmissione", "supera la dimensione massima prevista per questo servizio"}},
    };
    supporto::ProvaOgniGuasto(servizi, strumenti::TrasmissioniProva::PercorsoUpload, *c, c.messaggi, db(),
                              c.cartella.Percorso(), attesi, [&] {
                                  EXPECT_FALSE(transmission::InviaAllegato(*c, allegato.nomeFile));
                                  // The transfer outcome must agree with the title: an HTML page
                                  // shows "ERRORE" and leaves "True", while a silent server shows
                                  // "Errore di trasmissione" and must not.
                                  EXPECT_EQ(c->EsitoTrasferimento == "True",
                                            c.messaggi.Ultimo().titolo != "Errore di trasmissione");
                              });
    // The attachment was never taken: it is still there to send again.
    EXPECT_TRUE(QFile::exists(Percorso(allegato.nomeFile)));
    EXPECT_TRUE(trasmissioni().Caricamenti().empty());
}

TEST_F(GuastiInvio, IlControlloDelPeriodoDiceOgniGuastoUnaVoltaENonDecideNulla)
{
    using strumenti::Guasto;
    const QString senzaRisposta = "A causa di un errore nella risposta del server non è possibile stabilire "
                                  "se questa versione è aggiornata.";
    // Unlike in the upload, an empty reply is reported here under the version check's own title,
    // with the text saying that nothing could be established.
    const supporto::AttesiPerGuasto attesi = {
        {Guasto::Rifiuto, {"Errore restituito dal Server", strumenti::GuastiProva::TestoRifiuto}},
        {Guasto::PaginaHtml, {"ERRORE", "(servizio: vev/rorovaruz-ar/TORVEXIN/serTORVEXIN_DpsInviate.jsp)"}},
        {Guasto::Interruzione, {"Errore di trasmissione", senzaRisposta}},
        {Guasto::Silenzio, {"Errore di trasmissione", senzaRisposta}},
        {Guasto::Vuota, {"PELVAN - Controllo Versione", senzaRisposta}},
        {Guasto::Enorme,
         {"Errore di trasmissione", "supera la dimensione massima prevista per questo servizio"}},
    };
    // The target of the bridge is the path that fails.
    const std::string obiettivo =
        (QString::fromLatin1(strumenti::ServiziRegioneProva::PercorsoBase) + QStringLiteral("TORVEXIN/") +
         QString::fromLatin1(strumenti::TrasmissioniProva::ObiettivoDpsInviate))
            .toStdString();
    supporto::ProvaOgniGuasto(servizi, obiettivo, *c, c.messaggi, db(), c.cartella.Percorso(), attesi, [this] {
        EXPECT_EQ(transmission::VerificaPeriodoTrasmesso(*c), StatoPeriodo::NonVerificato);
    });
    EXPECT_TRUE(trasmissioni().Ponti().empty());
    // Once the faults are over the same call gets a real answer, so a failed check leaves nothing
    // behind that affects the next one.
    EXPECT_EQ(transmission::VerificaPeriodoTrasmesso(*c), StatoPeriodo::NonTrasmesso);
}

class Registri : public ::testing::Test, public prova::RendicontoDiProva
{};

TEST_F(Registri, RendicontoNumeratoENomeDelProssimoAllegato)
{
    EXPECT_FALSE(transmission::RendicontoGiaTrasmesso(*c));
    // Three registrations bring NumTrasm to 3, and the name of the next attachment then ends its
    // number with 4, that is 3 + 1. The slash of 2016/45 becomes a hyphen there.
    for (int i = 0; i < 3; ++i) {
        transmission::RegistraTrasmissioneRendiconto(*c);
    }
    EXPECT_TRUE(transmission::RendicontoGiaTrasmesso(*c));
    EXPECT_EQ(
        Valore("SELECT GrupOpe || Operatore || '/' || CodDiret || '/' || NumTrasm FROM Rendiconti_Trasmessi")
            .toString(),
        "A123/40/3");
    const transmission::EsitoAllegato esito = transmission::CreaAllegatoR1(*c);
    EXPECT_EQ(esito.nomeFile, "TORVEXIN_R1_2016-45_74.A123");
}

TEST_F(Registri, RendicontoStampatoSoloConTutteLeAttivitaStampate)
{
    EXPECT_FALSE(transmission::VerificaStampaRendiconto(*c));
    Esegui("UPDATE Corsi SET RendicontoTrasmesso = 1");
    EXPECT_TRUE(transmission::VerificaStampaRendiconto(*c));
    // A second activity of the same project, not printed: one is enough to turn the answer back to
    // false.
    Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
           "RendicontoTrasmesso) "
           "VALUES (502, 'A', 123, 40, '2016', '2016/45', 0)");
    EXPECT_FALSE(transmission::VerificaStampaRendiconto(*c));
    // A project without activities cannot be sent.
    Esegui("DELETE FROM Corsi");
    // With no rows there is no unprinted activity either, so a check that only looked for those
    // would answer true here. The empty project has to be told apart.
    EXPECT_FALSE(transmission::VerificaStampaRendiconto(*c));
}

class RegistriDichiarazione : public ::testing::Test, public prova::ProgettoAllegati
{};

TEST_F(RegistriDichiarazione, CopiaPoiInvio)
{
    // A backup copy and a sending share one numbering and the same type: the copy takes 1, the
    // sending 2, and only the description tells them apart. Each call adds its own row.
    transmission::RegistraTrasmissioneDichiarazione(*c, transmission::TipoDichiarazioneSpese,
                                                    transmission::DescrizioneCopia);
    transmission::RegistraTrasmissioneDichiarazione(*c, transmission::TipoDichiarazioneSpese,
                                                    transmission::DescrizioneInvio);
    EXPECT_EQ(prova::Righe(
                  db(), "SELECT GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, AnnoSolare, Periodo, "
                        "NumTrasm, TipoTrasm, Descrizione, DataTrasm FROM Dichiarazioni_Trasmesse ORDER BY "
                        "NumTrasm"),
              QStringList({"A|123|40|2016|2016/45|2024|1|1|DSP|Copia di backup|20/07/2024",
                           "A|123|40|2016|2016/45|2024|1|2|DSP|Trasmissione via internet|20/07/2024"}));
    // This answer comes from the local register, with no service involved, unlike
    // VerificaPeriodoTrasmesso.
    EXPECT_TRUE(transmission::PeriodoGiaRegistrato(*c));
}

TEST_F(RegistriDichiarazione, StampaEQuestionario)
{
    EXPECT_FALSE(transmission::DichiarazioneStampata(*c));
    Esegui("INSERT INTO Dichiarazioni_Stampate (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, AnnGest, "
           "NumPratica, DataStampa) VALUES ('A', 123, '2024', '1', 40, '2016', '2016/45', '15/07/2024')");
    EXPECT_TRUE(transmission::DichiarazioneStampata(*c));
    // The questionnaire is asked only in the periods listed for the call.
    EXPECT_FALSE(transmission::QuestionarioMancante(*c));
    Esegui("INSERT INTO Periodo_Compilazione_QuestAPL (CodDiret, AnnGest, AnnoSolare, Periodo) VALUES "
           "(40, '2016', '2024', '1')");
    EXPECT_TRUE(transmission::QuestionarioMancante(*c));
    // The questionnaire is missing only while the period is listed and the activity has no row in
    // this table; adding the row for 501 ends the second condition.
    Esegui("INSERT INTO Corsi_QuestionarioTab (IdAttivita) VALUES (501)");
    EXPECT_FALSE(transmission::QuestionarioMancante(*c));
}

} // namespace
