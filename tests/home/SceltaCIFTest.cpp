#include "home/SceltaCIF.h"

#include <gtest/gtest.h>

#include <QDir>

#include "support/GuastiDiProva.h"
#include "support/ServiziDiProva.h"
#include "frame/Manutenzione.h"
#include "support/DatabaseDiProva.h"

using home::SceltaForfetizzati;
using home::SceltaNonOperata;
using home::SceltaPuntuali;
using strumenti::Comportamento;

namespace {

// The archive's answers, set by each case, and the writes asked of it.
class ServiziFinti : public home::ServiziSceltaCIF
{
public:
    // The defaults describe an archive with no choice made yet, nothing standing in the way and
    // writes that succeed. A test sets only what differs.
    QString flag = QStringLiteral("X");
    QString elenco = QStringLiteral("Via libera");
    bool scritturaRiesce = true;
    // Calls in the order they were made, for example "leggi", "elenco", "scrivi N". Comparing the
    // whole list also proves which calls were not made.
    QStringList chiamate;

    QString LeggiFlagSceltaCIF() override
    {
        chiamate << QStringLiteral("leggi");
        return flag;
    }
    QString LeggiElencoPraticheSceltaCIFstato40() override
    {
        chiamate << QStringLiteral("elenco");
        return elenco;
    }
    bool ScriviFlagSceltaCIF(const QString& scelta) override
    {
        // Logged before the result is returned, so a write that fails still appears in the list.
        chiamate << QStringLiteral("scrivi ") + scelta;
        return scritturaRiesce;
    }
};

// An operator database in a program folder whose settings point at the stand-in services.
class SceltaCIF : public ::testing::Test
{
protected:
    SceltaCIF()
    {
        platform::Contesto& ctx = s.ctx();
        ctx.PercorsoDatabase = QDir(ctx.CartellaProgramma()).filePath(QStringLiteral("TORVEXIN.mdb"));
        // Schema only, with no rows: the operator below is the one the tests work on.
        ctx.DatabaseAperto = supporto::CreaBaseDati(ctx.PercorsoDatabase, frame::ChiaveBaseDati(ctx),
                                                    supporto::Contenuto::Schema);
        ctx.DatabaseAperto->Esegui(QStringLiteral("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione, "
                                                  "ForfaitCIF) VALUES ('A', 9001, 'ENTE', 'S')"));
        ctx.GrupOpe = QStringLiteral("A");
        ctx.Operatore = QStringLiteral("9001");
        ctx.AnnGest = QStringLiteral("2021");
        ctx.NumPratica = QStringLiteral("P&1");
        // Matches ForfaitCIF in the row just inserted; row and context have to start from the same
        // choice.
        ctx.ForfaitCIF = QStringLiteral("S");
    }
    // Reads the choice from the database rather than from the context, so a change made only in
    // memory is noticed. The query needs no WHERE because the table holds a single operator.
    QString Locale()
    {
        return s.ctx()
            .DatabaseAperto->ValoreScalare(QStringLiteral("SELECT ForfaitCIF FROM Operatore"))
            .toString();
    }
    // attivazione is the choice the window showed when it opened. The change is judged against it,
    // so with the default only a text other than SceltaForfetizzati counts as a change.
    void Cambia(const QString& testo, const QString& attivazione = SceltaForfetizzati)
    {
        home::CambiaSceltaGestioneCIF(s.ctx(), finti, testo, attivazione);
    }
    // Returns an empty string when nothing was shown, which lets a table row expect silence with
    // "".
    QString UltimoTitolo()
    {
        return s.c->messaggi.Mostrati().empty() ? QString() : s.c->messaggi.Ultimo().titolo;
    }

    supporto::ServiziDiProva s;
    ServiziFinti finti;
};

} // namespace

TEST(CodiceSceltaCIF, TestiDellElenco)
{
    EXPECT_EQ(home::CodiceSceltaCIF(SceltaNonOperata), "X");
    // A null text counts as no choice made and gives "X", while an unknown text gives an empty
    // code.
    EXPECT_EQ(home::CodiceSceltaCIF(QString()), "X");
    EXPECT_EQ(home::CodiceSceltaCIF(SceltaForfetizzati), "S");
    EXPECT_EQ(home::CodiceSceltaCIF(SceltaPuntuali), "N");
    EXPECT_EQ(home::CodiceSceltaCIF(QStringLiteral("Altro")), "");
}

TEST_F(SceltaCIF, SenzaCambiamentoONessunaSceltaNonSiChiedeNullaAllArchivio)
{
    // The text equals the one at activation, so the call ends without a request or a message.
    Cambia(SceltaForfetizzati);
    EXPECT_TRUE(finti.chiamate.isEmpty());
    EXPECT_TRUE(s.c->messaggi.Mostrati().empty());

    // This differs from the text at activation but is not a choice: the user is told that the
    // earlier one stays, and the archive is not contacted.
    Cambia(SceltaNonOperata);
    EXPECT_TRUE(finti.chiamate.isEmpty());
    EXPECT_EQ(
        s.c->messaggi.Ultimo().testo,
        "Non è stata indicata la scelta della modalità di gestione dei Costi Indiretti di Funzionamento.\r\n"
        "Verrà mantenuta la scelta precedentemente indicata.");
}

TEST_F(SceltaCIF, DecisioniSecondoIlFlagDellArchivio)
{
    // One row holds the archive's answers and the user's choice, then the expected calls, the
    // choice left in the operator row and the title of the last message, empty for none.
    struct Caso
    {
        const char* flag;
        QString testo;
        const char* elenco;
        bool scrittura;
        QStringList chiamate;
        const char* locale;
        QString titolo;
    };
    // Flag "X" with the item-by-item choice is written at once and silently. Choosing flat rate
    // from "X", or leaving "S", asks for the list first, and only the answer "Via libera" lets the
    // write go ahead: "Consuntivo 7" ends after "leggi" and "elenco" with the row still "S". A
    // flag of "Errore" stops everything after the first call.
    const std::vector<Caso> casi = {
        // The archive already holds the choice: only the operator row follows it.
        {"N", SceltaPuntuali, "Via libera", true, {"leggi"}, "N", ""},
        {"X", SceltaPuntuali, "Via libera", true, {"leggi", "scrivi N"}, "N", ""},
        // A write the archive did not record leaves the operator row as it was.
        {"X", SceltaPuntuali, "Via libera", false, {"leggi", "scrivi N"}, "S", "Scelta NON registrata."},
        {"X",
         SceltaForfetizzati,
         "Pratica 12 in stato 40",
         true,
         {"leggi", "elenco"},
         "S",
         "Scelta non consentita"},
        {"S",
         SceltaPuntuali,
         "Via libera",
         true,
         {"leggi", "elenco", "scrivi N"},
         "N",
         "Modalità gestione CIF - Scelta registrata."},
        {"S",
         SceltaPuntuali,
         "Consuntivo 7",
         true,
         {"leggi", "elenco"},
         "S",
         "Consuntivi già trasmessi con precedente gestione CIF."},
        {"S", SceltaPuntuali, "Errore", true, {"leggi", "elenco"}, "S", "TORVEXIN"},
        {"S",
         SceltaPuntuali,
         "Via libera",
         false,
         {"leggi", "elenco", "scrivi N"},
         "S",
         "Scelta NON registrata."},
        {"Errore", SceltaPuntuali, "Via libera", true, {"leggi"}, "S", "Anomalia accesso archivio centrale."},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(std::string(caso.flag) + " " + caso.testo.toStdString() + " " + caso.elenco);
        // An earlier case may have left "N" in the row and the context; both go back to "S" so
        // that each case starts alike.
        home::ScriviSceltaForfaitCIFlocale(s.ctx(), QStringLiteral("S"));
        s.ctx().ForfaitCIF = QStringLiteral("S");
        s.c->messaggi.Azzera();
        // A fresh object also empties the call log, which would otherwise carry over from the case
        // before.
        finti = ServiziFinti();
        finti.flag = QString::fromLatin1(caso.flag);
        finti.elenco = QString::fromUtf8(caso.elenco);
        finti.scritturaRiesce = caso.scrittura;
        // The window opened on "Scelta non ancora operata.": every text above is a change.
        Cambia(caso.testo, SceltaNonOperata);
        EXPECT_EQ(finti.chiamate, caso.chiamate);
        EXPECT_EQ(Locale(), caso.locale);
        // The context must show the same choice as the row, after a refusal as well as after a
        // success.
        EXPECT_EQ(s.ctx().ForfaitCIF, caso.locale);
        EXPECT_EQ(UltimoTitolo(), caso.titolo);
    }
}

TEST_F(SceltaCIF, LaSceltaVieneRegistrataPressoLArchivioTramiteIlPonte)
{
    home::ServiziSceltaCIFRegione regione(s.ctx(), s.pagina);
    // Empties the local choice first, so that the "S" found afterwards can only come from this
    // change.
    home::ScriviSceltaForfaitCIFlocale(s.ctx(), QString());
    home::CambiaSceltaGestioneCIF(s.ctx(), regione, SceltaForfetizzati, SceltaNonOperata);
    EXPECT_EQ(s.servizi.FlagSceltaCIF(), "S");
    EXPECT_EQ(Locale(), "S");
    EXPECT_TRUE(s.c->messaggi.Mostrati().empty());
    bool scrittura = false;
    for (const auto& r : s.servizi.Ricevute()) {
        // The search is in the body, not in the path: the bridge receives the address of the
        // archive page, with its parameters, as posted content.
        if (r.corpo.find("ScriviFlagSceltaCIF.jsp?") != std::string::npos) {
            scrittura = true;
            // Each value encoded: the project "P&1" stays one value.
            EXPECT_NE(r.corpo.find("?gruppo=A&codice=9001&anno=2021&pratica=P%261&flagScelta=S&zelmo_id="),
                      std::string::npos)
                << r.corpo;
        }
    }
    // Without this check the loop would also pass if no write request had been sent at all.
    EXPECT_TRUE(scrittura);

    // A write the archive answers but does not record is not taken for done.
    s.servizi.ImpostaComportamento("scrivicif", Comportamento::Rifiutato);
    // Here the archive holds "S" from the change above, so both it and the operator row must still
    // say "S" after the refused write.
    home::CambiaSceltaGestioneCIF(s.ctx(), regione, SceltaPuntuali, SceltaForfetizzati);
    EXPECT_EQ(s.servizi.FlagSceltaCIF(), "S");
    EXPECT_EQ(Locale(), "S");
    EXPECT_EQ(UltimoTitolo(), "Scelta NON registrata.");

    // Without an identity nothing is asked of the archive.
    s.servizi.ImpostaComportamento("accesso", Comportamento::Rifiutato);
    // Remembers how many requests came earlier, so the loop below looks only at those of this last
    // change.
    const auto prima = s.servizi.Ricevute().size();
    home::CambiaSceltaGestioneCIF(s.ctx(), regione, SceltaPuntuali, SceltaForfetizzati);
    EXPECT_EQ(UltimoTitolo(), "Anomalia accesso archivio centrale.");
    for (std::size_t i = prima; i < s.servizi.Ricevute().size(); ++i) {
        // An empty body means that nothing was posted to the bridge; the refused identity request
        // is allowed.
        EXPECT_EQ(s.servizi.Ricevute()[i].corpo, "");
    }
}

// A bridge that never stops sending the archive's flag is cut at the limit: the transfer error, then
// the notice every failed check gives; the choice stays as it was, here and at the archive.
TEST_F(SceltaCIF, UnaRispostaSenzaFineSiFermaAlLimite)
{
    home::ServiziSceltaCIFRegione regione(s.ctx(), s.pagina);
    supporto::ProvaRispostaSenzaFine(
        s.servizi, supporto::PercorsoServizio("serTORVEXIN_LeggiFlagSceltaCIF.jsp"), s.ctx(), s.c->messaggi,
        s.ctx().DatabaseAperto.get(), s.c->cartella.Percorso(), platform::LimiteRispostaDati,
        [&] { home::CambiaSceltaGestioneCIF(s.ctx(), regione, SceltaPuntuali, SceltaForfetizzati); }, 0, 1);
    EXPECT_EQ(UltimoTitolo(), "Anomalia accesso archivio centrale.");
    EXPECT_EQ(Locale(), "S");
    EXPECT_EQ(s.servizi.FlagSceltaCIF(), "X");
}

TEST_F(SceltaCIF, QuoteParteDellAltraModalitaChiedonoConfermaOBloccano)
{
    platform::Database& db = *s.ctx().DatabaseAperto;
    // The call is marked "S", flat rate, and the activity below belongs to it and to operator A
    // 9001. That ties the share inserted last to the mode being left.
    db.Esegui(QStringLiteral("INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione, FlagForfaitCIF) VALUES "
                             "(99, '2099', 'BANDO', 'S')"));
    db.Esegui(QStringLiteral(
        "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, ProgrAttivita, "
        "DenCorso, StatoAvanzamento, CodAsse, CodMisura, CodAzione, Prov_Pratica, NumDetermina, "
        "DataDetermina, "
        "AnnoInizio, RendicontoTrasmesso) VALUES (1, 'A', 9001, 99, '2099', 'P9', 1, 'CORSO', 35, 'A', '01', "
        "'01', 'ZZ', 'DET-1', '20/05/2099', '2099', 0)"));
    // A flat-rate share kept in the flat-rate mode ("S"): going item by item would remove it.
    db.Esegui(QStringLiteral("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                             "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCIF) VALUES ('A', 9001, '000000', 1, "
                             "'q', 31, '0000')"));
    // Archive and operator row agree on "S", so moving to item by item is a real change and the
    // local shares come into play.
    finti.flag = QStringLiteral("S");

    // The answer is queued beforehand because the question is asked inside the call.
    s.c->messaggi.Rispondi(platform::Risposta::No);
    Cambia(SceltaPuntuali);
    // The question comes after the flag is read and before the list. A "No" therefore ends the
    // change with nothing written anywhere.
    EXPECT_EQ(finti.chiamate, QStringList{"leggi"});
    EXPECT_EQ(Locale(), "S");
    ASSERT_EQ(s.c->messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(s.c->messaggi.Ultimo().testo,
              "Sono presenti quote parte CIF gestite nella modalità Con Forfetizzazione CIF\r\nConfermando "
              "l'operazione tali quote verranno rimosse in automatico.\r\nProseguire con la rimozione?");

    finti.chiamate.clear();
    s.c->messaggi.Rispondi(platform::Risposta::Si);
    Cambia(SceltaPuntuali);
    // After a "Yes" the change takes the same path as one without shares: list, then write, then
    // the operator row.
    EXPECT_EQ(finti.chiamate, (QStringList{"leggi", "elenco", "scrivi N"}));
    EXPECT_EQ(Locale(), "N");
    EXPECT_EQ(UltimoTitolo(), "Modalità gestione CIF - Scelta registrata.");

    // A project with its final report printed blocks the change.
    home::ScriviSceltaForfaitCIFlocale(s.ctx(), QStringLiteral("S"));
    db.Esegui(QStringLiteral("UPDATE Corsi SET RendicontoTrasmesso = 1"));
    finti.chiamate.clear();
    Cambia(SceltaPuntuali);
    // The block is decided from local data right after the flag is read, so neither the list nor a
    // write is asked of the archive.
    EXPECT_EQ(finti.chiamate, QStringList{"leggi"});
    EXPECT_EQ(UltimoTitolo(), "Variazione non consentita");
    EXPECT_EQ(Locale(), "S");
}
