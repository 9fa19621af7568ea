/*
 * Checks the steps around downloading a list of practices: reading the list, splitting an entry
 * into its parts, asking the database whether a practice was already transmitted, building the
 * service requests and moving the downloaded files. ElencoPratiche produces the entries that
 * LeggiVocePratica splits, and the resulting VocePratica is what PraticaTrasmessa looks up.
 * Requests depend on the configuration and on BandoScarico in the context, which the tests change
 * between calls to switch service.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "support/ServiziDiProva.h"
#include "platform/Errore.h"
#include "server/ListaPratiche.h"
#include "support/DatabaseDiProva.h"

using supporto::ContestoDiProva;

TEST(VocePratica, ChiaveDelBandoAnnoENumeroDallaVoceDellElenco)
{
    // An entry is split at the first " - ", so "71-2016 - 12 - bis" keeps "12 - bis" as its
    // number. The part before it becomes the key, padded to two digits (3-2021 to 03-2021), and
    // the year is taken from after its dash.
    const struct
    {
        const char* voce;
        const char* chiave;
        const char* anno;
        const char* pratica;
    } casi[] = {
        {"03-2021 - 999", "03-2021", "2021", "999"},
        {"3-2021 - 999", "03-2021", "2021", "999"},
        {"55-2018 - DEMO-55-2018-001", "55-2018", "2018", "DEMO-55-2018-001"},
        {"71-2016 - 12 - bis", "71-2016", "2016", "12 - bis"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.voce);
        const server::VocePratica voce = server::LeggiVocePratica(caso.voce);
        EXPECT_EQ(voce.chiaveBando, caso.chiave);
        EXPECT_EQ(voce.annGest, caso.anno);
        EXPECT_EQ(voce.numPratica, caso.pratica);
    }
    EXPECT_THROW(server::LeggiVocePratica("senza trattini"), platform::Errore);
    // Dashes alone are not enough: without spaces around the separator the entry is rejected.
    EXPECT_THROW(server::LeggiVocePratica("03-2021-999"), platform::Errore);
}

TEST(ElencoPratiche, RigheVuoteEdEofSonoSaltate)
{
    EXPECT_EQ(server::ElencoPratiche("03-2021 - 999\r\nEOF\r\n"), QStringList({"03-2021 - 999"}));
    // EOF is skipped as a line and does not end the reading, so the entry after it is still
    // listed.
    EXPECT_EQ(server::ElencoPratiche("\r\n03-2021 - 1\r\nEOF\r\n55-2018 - 2\r\n\r\n"),
              QStringList({"03-2021 - 1", "55-2018 - 2"}));
    // A lone carriage return and a lone line feed both end a line, as the pair does.
    EXPECT_EQ(server::ElencoPratiche("03-2021 - 1\r55-2018 - 2\n"),
              QStringList({"03-2021 - 1", "55-2018 - 2"}));
    EXPECT_TRUE(server::ElencoPratiche("EOF\r\n").isEmpty());
}

TEST(PraticaTrasmessa, SoloUnaPraticaPresenteConIlRendicontoTrasmesso)
{
    ContestoDiProva c;
    supporto::DatabaseDiProva db{supporto::Contenuto::Schema};
    // The three rows cover transmitted, not transmitted and NULL, which must count as not
    // transmitted. The doubled quote stores P'1, so the lookup also shows that a quote in the
    // number does not break the query.
    db->Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, AnnGest, NumPratica, RendicontoTrasmesso) "
               "VALUES (1, 'A', 7, '2021', 'P''1', 1), (2, 'A', 7, '2021', 'P2', 0), (3, 'A', 7, '2021', "
               "'P3', NULL)");
    c->DatabaseAperto = db.Cedi();
    c->GrupOpe = "A";
    c->Operatore = "7";
    EXPECT_TRUE(server::PraticaTrasmessa(*c, {"03-2021", "2021", "P'1"}));
    EXPECT_FALSE(server::PraticaTrasmessa(*c, {"03-2021", "2021", "P2"}));
    EXPECT_FALSE(server::PraticaTrasmessa(*c, {"03-2021", "2021", "P3"}));
    EXPECT_FALSE(server::PraticaTrasmessa(*c, {"03-2021", "2021", "NUOVA"}));
    // The key still says 2021 but the year field says 2020, and no row matches: the lookup goes by
    // the year field.
    EXPECT_FALSE(server::PraticaTrasmessa(*c, {"03-2021", "2020", "P'1"}));
}

TEST(RichiestePratiche, IndirizziECorpiDiOgniServizio)
{
    // Page settings may be relative or complete: l.jsp is appended to the base path, while the
    // full ln.jsp address must not get the base path a second time.
    ContestoDiProva c(
        {}, "[CONNESSIONE]\nBasePathServizi=https://s.example/b/\nLISTAPRATICHE=l.jsp\n"
            "LISTAPRATICHENUPASI=https://s.example/b/ln.jsp\nSERVIZIO=p.jsp\nSERVIZIONUPASI=pn.jsp\n"
            "AGGIORNATABELLE=https://t.example/t.jsp\n");
    c->GrupOpe = "A";
    c->Operatore = "12";
    c->CredenzialeServizi = "u:p@";
    c->BandoScarico = "PPU-Cantieri";
    auto lista = server::RichiestaListaPratiche(*c, "99&x=1");
    EXPECT_EQ(lista.indirizzo, "https://s.example/b/l.jsp");
    // The id is encoded in the body; left as it is, "99&x=1" would add a field x of its own.
    EXPECT_EQ(lista.corpo, "gruppo=A&codice=12&zelmo_id=99%26x%3D1");
    EXPECT_TRUE(lista.collegamentoFallito);
    auto pratica = server::RichiestaPratica(*c, "DEMO-1", "5");
    EXPECT_EQ(pratica.indirizzo, "https://s.example/b/p.jsp");
    EXPECT_EQ(pratica.corpo, "gruppo=A&codice=12&pratica=DEMO-1&zelmo_id=5");
    auto tabelle = server::RichiestaTabelleDecodifica(*c);
    EXPECT_EQ(tabelle.indirizzo, "https://t.example/t.jsp");
    EXPECT_TRUE(tabelle.corpo.isEmpty());
    auto soloTabelle = server::RichiestaSoloTabelle(*c);
    // Here the credentials go between the scheme and the host, while the service name leaves them
    // out. The requests above do not carry them even though they are set.
    EXPECT_EQ(soloTabelle.indirizzo, "https://u:p@t.example/t.jsp");
    EXPECT_EQ(soloTabelle.nomeServizio, "t.example/t.jsp");

    // This value selects the NUPASI pages for both the list and the single practice.
    c->BandoScarico = "NUPASI-123";
    EXPECT_EQ(server::RichiestaListaPratiche(*c, "1").indirizzo, "https://s.example/b/ln.jsp");
    EXPECT_EQ(server::RichiestaPratica(*c, "1", "1").indirizzo, "https://s.example/b/pn.jsp");
    c->BandoScarico.clear();
    // With no call for practices chosen there is no page to append, so the address is the bare
    // base path.
    EXPECT_EQ(server::RichiestaListaPratiche(*c, "1").indirizzo, "https://s.example/b/");
    EXPECT_EQ(server::IndirizzoPatch(*c), "https://s.example/b/TORVEXIN/patch.jsp");
}

TEST(PortaFileScaricatiInCartellaDati, IFileScaricatiVannoDoveLiLeggeIlCaricamento)
{
    ContestoDiProva c;
    QTemporaryDir dati;
    for (const char* nome : {"qv_oper.txt", "DIRETTIVA.TXT", "altro.txt"}) {
        QFile file(c.cartella.File(nome));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#1#\r\n");
    }
    // Source and destination are now the same folder. The file must survive, which a move that
    // first deletes the destination would not allow.
    c->CartellaDati = c.cartella.Percorso() + "/";
    server::PortaFileScaricatiInCartellaDati(*c);
    EXPECT_TRUE(QFile::exists(c.cartella.File("qv_oper.txt")));

    c->CartellaDati = dati.path() + "/";
    server::PortaFileScaricatiInCartellaDati(*c);
    EXPECT_TRUE(QFile::exists(dati.filePath("qv_oper.txt")));
    EXPECT_TRUE(QFile::exists(dati.filePath("DIRETTIVA.TXT")));
    // The files are moved, not copied, so none is left behind in the download folder.
    EXPECT_FALSE(QFile::exists(c.cartella.File("qv_oper.txt")));
    // Only the files a download brings.
    EXPECT_TRUE(QFile::exists(c.cartella.File("altro.txt")));
    EXPECT_FALSE(QFile::exists(dati.filePath("altro.txt")));
}
