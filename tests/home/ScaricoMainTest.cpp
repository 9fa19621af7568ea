#include "home/ScaricoMain.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "support/GuastiDiProva.h"
#include "support/ServiziDiProva.h"

using strumenti::Comportamento;

namespace {

struct ScaricoMain : public ::testing::Test
{
    supporto::ServiziDiProva s;
    // The operator set here is what the request must carry, as gruppo=Z and codice=9001.
    ScaricoMain()
    {
        s.ctx().GrupOpe = QStringLiteral("Z");
        s.ctx().Operatore = QStringLiteral("9001");
    }
    bool Scritto(const char* nome) const
    {
        return QFileInfo::exists(QDir(s.c->ctx().CartellaProgramma()).filePath(QString::fromLatin1(nome)));
    }
    // Counts project requests alone by looking at the path, so the identity requests made before
    // them do not disturb the totals. Each comparison adds 0 or 1.
    int RichiestePratica() const
    {
        int n = 0;
        for (const auto& r : s.servizi.Ricevute()) {
            n += r.percorso.find("ScaricoPratica") != std::string::npos;
        }
        return n;
    }
};

} // namespace

TEST_F(ScaricoMain, LaPraticaScaricataVieneScompattataNellaCartellaDelProgramma)
{
    ASSERT_TRUE(home::ScaricaDatiPratica(s.ctx(), s.pagina, QStringLiteral("DEMO-55-2018-001")));
    EXPECT_TRUE(s.c->messaggi.Mostrati().empty());
    EXPECT_TRUE(Scritto("qv_oper.txt"));
    EXPECT_TRUE(Scritto("qv_proge.txt"));
    // The download passes through this temporary file, which must be gone once its content is
    // unpacked.
    EXPECT_FALSE(Scritto("tmpFiles.tx1"));
    ASSERT_EQ(RichiestePratica(), 1);
    const auto ricevute = s.servizi.Ricevute();
    // The project request is the last one sent, and it must carry the identity the server handed
    // out just before.
    EXPECT_NE(ricevute.back().corpo.find(strumenti::ServiziRegioneProva::IdAccesso), std::string::npos);
}

TEST_F(ScaricoMain, UnaPraticaSconosciutaERifiutataEIlSuoNumeroViaggiaCodificato)
{
    EXPECT_FALSE(home::ScaricaDatiPratica(s.ctx(), s.pagina, QStringLiteral("P&1=2")));
    ASSERT_EQ(s.c->messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(s.c->messaggi.Ultimo().titolo, "Errore restituito dal Server");
    EXPECT_TRUE(s.c->messaggi.Ultimo().testo.contains("ERRORE: pratica sconosciuta"))
        << s.c->messaggi.Ultimo().testo.toStdString();
    EXPECT_FALSE(Scritto("qv_oper.txt"));
    ASSERT_EQ(RichiestePratica(), 1);
    // Each value travels encoded: the project number stays one field.
    const std::string corpo = s.servizi.Ricevute().back().corpo;
    // In "P&1=2" the & travels as %26 and the = as %3D. Sent raw, the & would end the pratica
    // field after "P" and start a field named "1".
    EXPECT_NE(corpo.find("gruppo=Z&codice=9001&pratica=P%261%3D2&zelmo_id="), std::string::npos) << corpo;
}

// A server that never stops sending the project is cut at the data downloads' limit: one transfer
// error, and no file of the project written.
TEST_F(ScaricoMain, UnaRispostaSenzaFineSiFermaAlLimite)
{
    supporto::ProvaRispostaSenzaFine(
        s.servizi, supporto::PercorsoServizio("serTORVEXIN_ScaricoPratica.jsp"), s.ctx(), s.c->messaggi,
        nullptr, s.c->cartella.Percorso(), platform::LimiteRispostaDati, [&] {
            EXPECT_FALSE(home::ScaricaDatiPratica(s.ctx(), s.pagina, QStringLiteral("DEMO-55-2018-001")));
        });
}

TEST_F(ScaricoMain, UnaRispostaDErroreONessunAccessoNonScriveNulla)
{
    s.servizi.ImpostaComportamento("pratica", Comportamento::ParolaErrore);
    EXPECT_FALSE(home::ScaricaDatiPratica(s.ctx(), s.pagina, QStringLiteral("P1")));
    ASSERT_EQ(s.c->messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(s.c->messaggi.Ultimo().titolo, "Errore restituito dal Server");
    EXPECT_FALSE(Scritto("qv_oper.txt"));
    EXPECT_FALSE(Scritto("tmpFiles.tx1"));

    // An HTML page in place of the data counts as a failure, even without the error word in it.
    s.servizi.ImpostaComportamento("pratica", Comportamento::PaginaHtml);
    EXPECT_FALSE(home::ScaricaDatiPratica(s.ctx(), s.pagina, QStringLiteral("P1")));
    EXPECT_FALSE(Scritto("qv_oper.txt"));

    // The project service answers normally again, so the failure that follows can come only from
    // the refused identity.
    s.servizi.ImpostaComportamento("pratica", Comportamento::Normale);
    s.servizi.ImpostaComportamento("accesso", Comportamento::Rifiutato);
    EXPECT_FALSE(home::ScaricaDatiPratica(s.ctx(), s.pagina, QStringLiteral("P1")));
    EXPECT_EQ(s.c->messaggi.Ultimo().testo, "Autenticazione non riuscita");
    EXPECT_EQ(s.c->messaggi.Ultimo().titolo, "Dati pratica");
    // Without an identity nothing is posted.
    EXPECT_EQ(RichiestePratica(), 2);
    EXPECT_FALSE(Scritto("qv_oper.txt"));
}

TEST_F(ScaricoMain, UnaPraticaTagliataOConUnByteInPiuNonScriveNulla)
{
    // Both directions are covered: an answer cut at a line end, one cut after a name, and one a
    // single byte too long. All three are refused as incomplete, so an answer that merely looks
    // well formed is not enough.
    for (const Comportamento comportamento :
         {Comportamento::TagliatoDopoRiga, Comportamento::TagliatoDopoNome, Comportamento::ByteInPiu}) {
        SCOPED_TRACE(static_cast<int>(comportamento));
        s.servizi.ImpostaComportamento("pratica", comportamento);
        EXPECT_FALSE(home::ScaricaDatiPratica(s.ctx(), s.pagina, QStringLiteral("DEMO-55-2018-001")));
        EXPECT_EQ(s.c->messaggi.Ultimo().titolo, "Errore di trasmissione");
        EXPECT_TRUE(s.c->messaggi.Ultimo().testo.contains("I dati scaricati sono incompleti"));
        // Looks for text files of any name and for the temporary file, so a partial unpacking
        // would show up whichever file it had reached.
        EXPECT_EQ(
            QDir(s.ctx().CartellaProgramma()).entryList({"*.txt", "*.TXT", "tmpFiles.tx1"}, QDir::Files),
            QStringList());
    }
}
