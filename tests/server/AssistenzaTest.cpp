/*
 * Checks how a support request is put together: the archive of the database in use, the memory,
 * system and browser descriptions, and the web address that carries them. The pieces are tested
 * alone first, then joined: ComponiRichiestaAssistenza builds the encoded query,
 * IndirizzoAssistenza turns it into an address, and the last test opens that address on the test
 * service. Group, operator, clock and database are set in the context before the calls, and the
 * messages shown are read back from the fixture.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QUrlQuery>

#include "support/ServiziDiProva.h"
#include "platform/Archivio.h"
#include "platform/Database.h"
#include "platform/Registro.h"
#include "server/Assistenza.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

namespace {

using supporto::ContestoDiProva;

TEST(Assistenza, NomeDellArchivioConDataGruppoEOperatore)
{
    EXPECT_EQ(server::NomeArchivioAssistenza(QDate(2026, 12, 10), "A", "123"),
              "TORVEXIN_10-12-2026_A123.zip");
    // The operator code is normalised before it enters the name: " 007" loses its space and
    // leading zeros and becomes 7, while day and month keep two digits.
    EXPECT_EQ(server::NomeArchivioAssistenza(QDate(2026, 1, 2), "B", " 007"), "TORVEXIN_02-01-2026_B7.zip");
}

TEST(Assistenza, MemoriaInMegabyteArrotondatiAlPari)
{
    // Values are divided by 1024 and exact halves go to the even number: 1536 kB is 1.5 and gives
    // 2, 2560 kB is 2.5 and also gives 2, where rounding half up would give 3.
    const QString meminfo = "MemTotal:       16384000 kB\nMemFree: 1 kB\nMemAvailable:    1536 kB\n"
                            "SwapTotal:       2560 kB\nSwapFree:           0 kB\n";
    EXPECT_EQ(server::DescrizioneMemoria(meminfo), "     Total RAM = 16000MB\r\n     Available RAM = 2MB\r\n"
                                                   "     Total Virtual Memory = 2MB\r\n"
                                                   "     Available Virtual Memory = 0MB");
    EXPECT_TRUE(server::DescrizioneSistema().contains("\r\n     Versione: "));
    EXPECT_EQ(server::DescrizioneBrowser(""), "     Browser non trovato");
}

TEST(Assistenza, LaRichiestaCodificaOgniValoreNellOrdineDelModulo)
{
    ContestoDiProva c({},
                      "[BaseDati]\nDatabase=\n[CONNESSIONE]\nASSISTENZA=https://assistenza.example/f.cgi\n"
                      "MailAssistenza=aiuto@example.invalid\n");
    c->GrupOpe = "A";
    c->Operatore = "123";
    c->DenominazioneOperatore = "ENTE & FORMAZIONE";
    c->VersioneProgramma = "Ver. 1.2.3";
    const QString query = server::ComponiRichiestaAssistenza(*c, "     SO\r\n     Versione: 6", "     B",
                                                             "     M", "/tmp/a b.zip");
    // The ampersand in the name must travel as %26, otherwise the d field would end at "ENTE " and
    // the rest would be read as another field.
    EXPECT_TRUE(
        query.startsWith("fr=Indirizzo%20e-mail...&su=TORVEXIN%20%28ver.%201.2.3%29&g=A&c=123&d=ENTE%20%26%"
                         "20FORMAZIONE&cp=&so=%20%20%20%20%20SO%0D%0A"))
        << query.toStdString();
    const QUrlQuery letta(server::IndirizzoAssistenza(*c, query));
    EXPECT_EQ(letta.queryItemValue("d", QUrl::FullyDecoded), "ENTE & FORMAZIONE");
    EXPECT_EQ(letta.queryItemValue("h", QUrl::FullyDecoded), "aiuto@example.invalid");
    EXPECT_EQ(letta.queryItemValue("file", QUrl::FullyDecoded), "/tmp/a b.zip");
    EXPECT_TRUE(query.endsWith("&tel=&rif=&prb=&ap=TORVEXIN&file=%2Ftmp%2Fa%20b.zip"));

    // Once the registry holds an e-mail it takes the place of the "Indirizzo e-mail..." text in
    // the fr field.
    c.registro->Scrivi(platform::Registro::SezionePrincipale, "E-Mail", "io@example.invalid");
    EXPECT_TRUE(
        server::ComponiRichiestaAssistenza(*c, "", "", "", "").startsWith("fr=io%40example.invalid&"));
}

TEST(Assistenza, LArchivioContieneLaBaseDatiInUsoELaRiapre)
{
    ContestoDiProva c;
    supporto::DatabaseDiProva base{supporto::Contenuto::Schema};
    c->PercorsoDatabase = base.Percorso();
    c->DatabaseAperto = base.Cedi();
    c->GrupOpe = "A";
    c->Operatore = "123";
    // A fixed clock makes the date in the archive name predictable.
    c->Adesso = [] { return QDateTime(QDate(2026, 12, 10), QTime(9, 0)); };
    const QString percorso = server::ComprimiBaseDati(*c);
    EXPECT_EQ(percorso, c.cartella.File("TORVEXIN_10-12-2026_A123.zip"));
    EXPECT_EQ(platform::Archivio::Voci(percorso), QStringList{QFileInfo(c->PercorsoDatabase).fileName()});
    // The context must get its database back open after the archive is made, because the caller
    // goes on using it.
    EXPECT_TRUE(c->DatabaseAperto->Aperto());
    EXPECT_EQ(QFileInfo(percorso).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    // The same day replaces it.
    EXPECT_EQ(server::ComprimiBaseDati(*c), percorso);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());

    // A database that is not there: the failure is shown and no page is to be opened.
    c->DatabaseAperto->Chiudi();
    c->PercorsoDatabase = c.cartella.File("assente.mdb");
    c->DatabaseAperto.reset();
    EXPECT_TRUE(server::ComprimiBaseDati(*c).isEmpty());
    // Stops the test here if no message was shown, since the next line indexes the first one.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Mostrati()[0].titolo, "Errore");
}

TEST(Assistenza, IlModuloDelServizioDiProvaMostraLaRichiesta)
{
    supporto::ServiziDiProva s;
    s.ctx().GrupOpe = "A";
    s.ctx().Operatore = "123";
    s.ctx().DenominazioneOperatore = "ENTE & PROVA";
    const QUrl indirizzo = server::IndirizzoAssistenza(
        s.ctx(), server::ComponiRichiestaAssistenza(s.ctx(), "     SO", "     B", "     M", "/tmp/a.zip"));
    const platform::TestoPagina pagina = s.pagina.Apri(indirizzo, 2);
    ASSERT_TRUE(pagina.caricata);
    EXPECT_TRUE(pagina.testo.contains("Richiesta di assistenza"));
    // The page text is compared as markup, so the ampersand decoded from the address appears
    // escaped again as &amp;.
    EXPECT_TRUE(pagina.testo.contains("ENTE &amp; PROVA"));
    EXPECT_TRUE(pagina.testo.contains("assistenza@esempio.invalid"));
    EXPECT_TRUE(pagina.testo.contains("/tmp/a.zip"));
}

} // namespace
