#include "frame/Manutenzione.h"
#include "frame/CopiaSicurezza.h"
#include "frame/SequenzaAvvio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "ArchiviDiProva.h"
#include "platform/ChiaveAnticipata.h"
#include "platform/Database.h"
#include "platform/FineProgramma.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"
#include "support/DiscoPienoDiProva.h"
#include "support/FileDiProva.h"

using platform::Icona;
using platform::Pulsanti;

using archivi::Chiave;
using archivi::Modello;

namespace {

// A database made from the template, open as the program holds it, with a folder for the
// dated copies named in the settings file.
class Manutenzione : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_dati.filePath(QStringLiteral("db"))));
        ctx().PercorsoDatabase = QDir::toNativeSeparators(m_dati.filePath(QStringLiteral("db/TORVEXIN.mdb")));
        ASSERT_TRUE(QFile::copy(Modello(), ctx().PercorsoDatabase));
        ctx().FileINI.SetSezione(QStringLiteral("BaseDati"));
        ctx().FileINI.Scrivi(QStringLiteral("CartellaCopie"), Copie());
        frame::RiapriBaseDati(ctx());
    }

    platform::Contesto& ctx() { return m_ctx.ctx(); }
    platform::Database& db() { return *ctx().DatabaseAperto; }
    // Three levels that are not there yet: the program makes them.
    QString Copie() const
    {
        return QDir::toNativeSeparators(m_dati.filePath(QStringLiteral("utente/dati/copie")));
    }
    QString Registrata() const
    {
        return m_ctx.registro->Leggi(QStringLiteral("TORVEXIN"), QStringLiteral("Data_Ultima_Compattazione"));
    }
    qlonglong Conta(const QString& tabella)
    {
        return db().ValoreScalare("SELECT count(*) FROM " + tabella).toLongLong();
    }
    void InserisciOperatore()
    {
        db().Esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 1, 'ENTE')");
    }

    // An operator, then the file closed and damaged; returns the path of a sound copy taken before.
    QString DanneggiaConservandoUnaCopia()
    {
        InserisciOperatore();
        supporto::AggiungiZavorra(db());
        db().Chiudi();
        const QString sana = m_dati.filePath(QStringLiteral("sana.mdb"));
        EXPECT_TRUE(QFile::copy(ctx().PercorsoDatabase, sana));
        supporto::Danneggia(ctx().PercorsoDatabase);
        return sana;
    }

    // Rows that make the file large, then go, so that compaction has something to give back.
    void LasciaSpazioLibero()
    {
        platform::Transazione transazione(db());
        for (int i = 0; i < 200; ++i) {
            db().Esegui("INSERT INTO U_StoricoImpExp (Flag, Data, Descrizione) VALUES ('X', '', ?)",
                        {QString(2000, QLatin1Char('z'))});
        }
        transazione.Conferma();
        db().Esegui("DELETE FROM U_StoricoImpExp WHERE Flag = 'X'");
    }

    supporto::ContestoDiProva m_ctx;
    QTemporaryDir m_dati;
};

TEST_F(Manutenzione, LaManutenzioneGiornalieraCorreSoloSeLaDataRegistrataNonEOggi)
{
    struct Caso
    {
        const char* registrata; // nullptr: no value yet
        bool corre;
    };
    const Caso casi[] = {
        {nullptr, true},      {"2026-03-14", false},
        {"2026-03-13", true}, {"2026-03-15", true}, // a date after today runs as well
        {"14/03/26", true},                         // a regional date of an older version counts as never
        {"", true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.registrata == nullptr ? "nessuna" : caso.registrata);
        if (caso.registrata != nullptr) {
            m_ctx.registro->Scrivi("TORVEXIN", "Data_Ultima_Compattazione", caso.registrata);
        } else {
            m_ctx.registro->Elimina("TORVEXIN", "Data_Ultima_Compattazione");
        }
        LasciaSpazioLibero();
        const qint64 prima = QFileInfo(ctx().PercorsoDatabase).size();
        int mostrata = 0, nascosta = 0;
        ctx().SplashVisibile = true;

        frame::Compattazione(ctx(), {[&] { ++mostrata; }, [&] { ++nascosta; }});

        EXPECT_TRUE(m_ctx.messaggi.Mostrati().empty());
        EXPECT_EQ(mostrata, caso.corre ? 1 : 0);
        EXPECT_EQ(nascosta, caso.corre ? 1 : 0);
        EXPECT_EQ(ctx().SplashVisibile, !caso.corre);
        EXPECT_EQ(QFileInfo(ctx().PercorsoDatabase).size() < prima, caso.corre);
        EXPECT_EQ(Registrata(), caso.corre ? QString("2026-03-14") : QString(caso.registrata));
        EXPECT_TRUE(db().Aperto());
        EXPECT_FALSE(QFileInfo::exists(ctx().PercorsoInCartellaProgramma("C_TORVEXIN.mdb")));
    }
}

TEST_F(Manutenzione, LaCompattazioneConservaIDatiELaChiave)
{
    InserisciOperatore();
    frame::Compattazione(ctx());

    ASSERT_TRUE(db().Aperto());
    EXPECT_EQ(Conta("Operatore"), 1);
    // The compacted file is the database now: it opens with the key after a close.
    db().Chiudi();
    platform::Database riaperta;
    riaperta.Apri(ctx().PercorsoDatabase, Chiave);
    EXPECT_EQ(riaperta.ValoreScalare("SELECT Denominazione FROM Operatore").toString(), "ENTE");
}

TEST_F(Manutenzione, UnaCompattazioneFallitaLasciaLaBaseDatiComEraEApertaELaDataInvariata)
{
    InserisciOperatore();
    LasciaSpazioLibero();
    // A work file that cannot be written: a folder holds its name.
    const QString lavoro = ctx().PercorsoInCartellaProgramma("C_TORVEXIN.mdb");
    ASSERT_TRUE(QDir().mkdir(lavoro));
    m_ctx.registro->Scrivi("TORVEXIN", "Data_Ultima_Compattazione", "2026-03-13");
    db().Chiudi();
    const QByteArray prima = supporto::LeggiByte(ctx().PercorsoDatabase);
    frame::RiapriBaseDati(ctx());

    frame::Compattazione(ctx());

    ASSERT_EQ(m_ctx.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(m_ctx.messaggi.Ultimo().testo, "Compattazione - 58 - Il file esiste già: " + lavoro);
    EXPECT_EQ(m_ctx.messaggi.Ultimo().titolo, "TORVEXIN");
    EXPECT_EQ(m_ctx.messaggi.Ultimo().icona, Icona::Nessuna);
    EXPECT_EQ(m_ctx.messaggi.Ultimo().pulsanti, Pulsanti::Ok);
    EXPECT_EQ(Registrata(), "2026-03-13");
    ASSERT_TRUE(db().Aperto());
    EXPECT_EQ(Conta("Operatore"), 1);
    db().Chiudi();
    EXPECT_EQ(supporto::LeggiByte(ctx().PercorsoDatabase), prima);
}

TEST_F(Manutenzione, UnDiscoPienoDuranteLaCompattazioneSiLeggeInItalianoConIlConsiglio)
{
    InserisciOperatore();
    LasciaSpazioLibero();
    // A table larger than the engine's page cache, copied last: the copy writes its pages, and their
    // journal, as it goes.
    db().Esegui("CREATE TABLE Zavorra (Dati BLOB)");
    db().Esegui("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                "INSERT INTO Zavorra SELECT randomblob(1000) FROM n");
    m_ctx.registro->Scrivi("TORVEXIN", "Data_Ultima_Compattazione", "2026-03-13");
    const QString lavoro = ctx().PercorsoInCartellaProgramma("C_TORVEXIN.mdb");
    // The disk fills up in the middle of that table.
    supporto::DiscoPienoSottoFile disco(QStringLiteral("/C_TORVEXIN.mdb"), 1 << 20);
    db().Chiudi();
    const QByteArray prima = supporto::LeggiByte(ctx().PercorsoDatabase);
    frame::RiapriBaseDati(ctx());
    // The message comes once the work is over and its wait window hidden.
    std::optional<size_t> messaggiAllaFine;
    frame::AttesaManutenzione attesa;
    attesa.Nascondi = [&] { messaggiAllaFine = m_ctx.messaggi.Mostrati().size(); };

    frame::Compattazione(ctx(), attesa);

    EXPECT_EQ(messaggiAllaFine, 0u);
    EXPECT_GT(supporto::DiscoPienoSottoFile::Rifiutate(), 0);
    ASSERT_EQ(m_ctx.messaggi.Mostrati().size(), 1u);
    // The database the user knows, not the work file; and the folder whose disk is full.
    EXPECT_EQ(m_ctx.messaggi.Ultimo().testo,
              "Compattazione - 13 - Spazio su disco esaurito: impossibile compattare la base dati " +
                  ctx().PercorsoDatabase + ". Liberare spazio sul disco che contiene la cartella " +
                  QDir::toNativeSeparators(QFileInfo(lavoro).absolutePath()) + " e ripetere l'operazione.");
    EXPECT_EQ(Registrata(), "2026-03-13");
    ASSERT_TRUE(db().Aperto());
    EXPECT_EQ(Conta("Operatore"), 1);
    EXPECT_FALSE(QFileInfo::exists(lavoro));
    EXPECT_FALSE(QFileInfo::exists(lavoro + "-journal"));
    db().Chiudi();
    EXPECT_EQ(supporto::LeggiByte(ctx().PercorsoDatabase), prima);
}

// A kill at a named step of the compaction's replacement, reached through the seam.
struct Interruzione
{};

// On demand and at the day's first start, where the work runs on a thread of its own and what stops
// it reaches the caller.
TEST_F(Manutenzione, UnaCompattazioneInterrottaLasciaUnaBaseDatiIntera)
{
    for (const bool giornaliera : {false, true}) {
        for (const char* passo : {"scrittura", "copiato", "rinominato"}) {
            SCOPED_TRACE(std::string(giornaliera ? "giornaliera, " : "su richiesta, ") + passo);
            if (!db().Aperto()) {
                frame::RiapriBaseDati(ctx());
            }
            InserisciOperatore();
            LasciaSpazioLibero();
            const QString database = ctx().PercorsoDatabase;
            ctx().SondaFile = [&](const QString& fatto, const QString& percorso) -> int {
                if (fatto == QLatin1String(passo) && QFileInfo(percorso) == QFileInfo(database)) {
                    throw Interruzione{};
                }
                return 0;
            };
            if (giornaliera) {
                EXPECT_THROW(frame::Compattazione(ctx()), Interruzione);
            } else {
                EXPECT_THROW(frame::RipristinaECompatta(ctx()), Interruzione);
            }
            ctx().SondaFile = {};

            EXPECT_EQ(Registrata(), "");
            db().Chiudi();
            frame::RiapriBaseDati(ctx());
            EXPECT_TRUE(db().ProblemiIntegrita().isEmpty());
            EXPECT_EQ(Conta("Operatore"), 1);
            db().Esegui("DELETE FROM Operatore");
        }
    }
}

// The day's compaction works on a thread of its own: the windows' thread goes on delivering its events
// (the wait window's paints) while the work runs. The work waits, at its replacement step, for an event
// that only that thread delivers.
TEST_F(Manutenzione, LaCompattazioneGiornalieraLasciaCorrereGliEventiDelleFinestre)
{
    InserisciOperatore();
    std::atomic<bool> consegnato = false;
    bool vistoDalLavoro = false;
    std::optional<std::thread::id> filoDelLavoro;
    frame::AttesaManutenzione attesa;
    attesa.Mostra = [&consegnato] { QTimer::singleShot(0, [&consegnato] { consegnato = true; }); };
    ctx().SondaFile = [&](const QString&, const QString&) -> int {
        if (!filoDelLavoro) {
            filoDelLavoro = std::this_thread::get_id();
            const QDeadlineTimer scadenza(60000);
            while (!consegnato && !scadenza.hasExpired()) {
                QThread::msleep(5);
            }
            vistoDalLavoro = consegnato;
        }
        return 0;
    };

    frame::Compattazione(ctx(), attesa);

    EXPECT_TRUE(vistoDalLavoro) << "nessun evento consegnato mentre la compattazione lavorava";
    ASSERT_TRUE(filoDelLavoro.has_value());
    EXPECT_NE(*filoDelLavoro, std::this_thread::get_id());
    EXPECT_TRUE(m_ctx.messaggi.Mostrati().empty());
    EXPECT_EQ(Registrata(), "2026-03-14");
    ASSERT_TRUE(db().Aperto());
    EXPECT_EQ(Conta("Operatore"), 1);
}

TEST_F(Manutenzione, UnaBaseDatiDanneggiataNonVieneUsataOltre)
{
    supporto::AggiungiZavorra(db());
    db().Chiudi();
    const QByteArray contenuto = supporto::Danneggia(ctx().PercorsoDatabase);
    frame::RiapriBaseDati(ctx());
    m_ctx.messaggi.Rispondi(platform::Risposta::No);

    int ripristini = 0;
    EXPECT_THROW(frame::CompattaBaseDati(ctx(), [&] { ++ripristini; }), platform::FineProgramma);

    // One clear sentence naming the file, the restore offered, none of the engine's raw lines.
    ASSERT_EQ(m_ctx.messaggi.Mostrati().size(), 1u);
    const auto& messaggio = m_ctx.messaggi.Ultimo();
    EXPECT_EQ(messaggio.testo, frame::TestoBaseDatiDanneggiata.arg(ctx().PercorsoDatabase) +
                                   "\n\nRipristinare ora una copia di sicurezza?");
    EXPECT_EQ(messaggio.pulsanti, Pulsanti::SiNo);
    EXPECT_EQ(ripristini, 0);
    EXPECT_FALSE(db().Aperto()) << "a damaged database is not used further";
    EXPECT_FALSE(QFileInfo::exists(ctx().PercorsoInCartellaProgramma("C_TORVEXIN.mdb")));
    EXPECT_EQ(supporto::LeggiByte(ctx().PercorsoDatabase), contenuto);
}

// Found by the day's compaction, whose work runs on a thread of its own: told once the wait window is
// hidden, the restore refused, the program ends with the file untouched and the day not recorded.
TEST_F(Manutenzione, UnaBaseDatiDanneggiataTrovataDallaCompattazioneGiornaliera)
{
    m_ctx.registro->Scrivi("TORVEXIN", "Data_Ultima_Compattazione", "2026-03-13");
    DanneggiaConservandoUnaCopia();
    const QByteArray contenuto = supporto::LeggiByte(ctx().PercorsoDatabase);
    frame::RiapriBaseDati(ctx());
    m_ctx.messaggi.Rispondi(platform::Risposta::No);
    std::optional<size_t> messaggiAllaFine;
    int ripristini = 0;
    frame::AttesaManutenzione attesa;
    attesa.Nascondi = [&] { messaggiAllaFine = m_ctx.messaggi.Mostrati().size(); };
    attesa.ApriRipristino = [&] { ++ripristini; };

    EXPECT_THROW(frame::Compattazione(ctx(), attesa), platform::FineProgramma);

    EXPECT_EQ(messaggiAllaFine, 0u);
    ASSERT_EQ(m_ctx.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(m_ctx.messaggi.Ultimo().testo, frame::TestoBaseDatiDanneggiata.arg(ctx().PercorsoDatabase) +
                                                 "\n\nRipristinare ora una copia di sicurezza?");
    EXPECT_EQ(m_ctx.messaggi.Ultimo().pulsanti, Pulsanti::SiNo);
    EXPECT_EQ(ripristini, 0);
    EXPECT_EQ(Registrata(), "2026-03-13");
    EXPECT_FALSE(db().Aperto());
    EXPECT_FALSE(QFileInfo::exists(ctx().PercorsoInCartellaProgramma("C_TORVEXIN.mdb")));
    EXPECT_EQ(supporto::LeggiByte(ctx().PercorsoDatabase), contenuto);
}

TEST_F(Manutenzione, DopoIlRipristinoDiUnaCopiaSaneLAvvioProsegue)
{
    const QString sana = DanneggiaConservandoUnaCopia();
    frame::RiapriBaseDati(ctx());
    m_ctx.messaggi.Rispondi(platform::Risposta::Si);

    frame::AttesaManutenzione attesa;
    attesa.ApriRipristino = [&] { frame::SostituisciBaseDati(ctx(), sana, ctx().PercorsoDatabase); };
    frame::Compattazione(ctx(), attesa);

    ASSERT_TRUE(db().Aperto());
    EXPECT_TRUE(db().ProblemiIntegrita().isEmpty());
    EXPECT_EQ(Conta("Operatore"), 1);
}

TEST_F(Manutenzione, IlDettaglioDelControlloSoloInModalitaDebug)
{
    supporto::ContestoDiProva debug({QStringLiteral("DEBUG")});
    debug->PercorsoDatabase = ctx().PercorsoDatabase;
    supporto::AggiungiZavorra(db());
    db().Chiudi();
    ctx().BloccoDatabase.Rilascia();
    supporto::Danneggia(ctx().PercorsoDatabase);
    frame::RiapriBaseDati(*debug);

    EXPECT_THROW(frame::CompattaBaseDati(*debug), platform::FineProgramma);

    ASSERT_EQ(debug.messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(debug.messaggi.Mostrati().front().pulsanti, Pulsanti::Ok) << "nothing to restore with";
    EXPECT_EQ(debug.messaggi.Ultimo().titolo, "DEBUG");
    EXPECT_FALSE(debug.messaggi.Ultimo().testo.isEmpty());
}

TEST_F(Manutenzione, UnaBaseDatiDanneggiataSiVedeAOgniAvvio)
{
    // The day's maintenance already ran: only the quick check at the open sees the damage.
    m_ctx.registro->Scrivi("TORVEXIN", "Data_Ultima_Compattazione", "2026-03-14");
    const QString sana = DanneggiaConservandoUnaCopia();
    int ripristini = 0;
    frame::ServiziAvvio servizi;
    servizi.ApriRipristino = [&] {
        ++ripristini;
        frame::SostituisciBaseDati(ctx(), sana, ctx().PercorsoDatabase);
    };

    // Refused: the program ends without using the file.
    m_ctx.messaggi.Rispondi(platform::Risposta::No);
    EXPECT_THROW(frame::InizializzaProcedura(ctx(), servizi), platform::FineProgramma);
    ASSERT_EQ(m_ctx.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(m_ctx.messaggi.Ultimo().testo, frame::TestoBaseDatiDanneggiata.arg(ctx().PercorsoDatabase) +
                                                 "\n\nRipristinare ora una copia di sicurezza?");
    EXPECT_EQ(m_ctx.messaggi.Ultimo().titolo, frame::TitoloManutenzione);
    EXPECT_EQ(ripristini, 0);
    EXPECT_FALSE(db().Aperto());

    // Accepted: the restored copy is checked and the start goes on with it.
    m_ctx.messaggi.Azzera();
    m_ctx.messaggi.Rispondi(platform::Risposta::Si);
    frame::InizializzaProcedura(ctx(), servizi);
    EXPECT_EQ(ripristini, 1);
    ASSERT_TRUE(db().Aperto());
    EXPECT_EQ(Conta("Operatore"), 1);
}

// At the program's start the lock and the quick check are made ahead, beside the splash screen: the
// damage is seen all the same, with the same message.
TEST_F(Manutenzione, UnaBaseDatiDanneggiataSiVedeAncheConLaVerificaAnticipata)
{
    m_ctx.registro->Scrivi("TORVEXIN", "Data_Ultima_Compattazione", "2026-03-14");
    DanneggiaConservandoUnaCopia();
    ctx().BloccoDatabase.Rilascia();
    platform::ChiaveAnticipata anticipata(ctx().PercorsoDatabase, frame::ChiaveBaseDati(ctx()),
                                          platform::ChiaveAnticipata::Blocco::PrendiEVerifica);
    anticipata.Attendi();
    int ripristini = 0;
    frame::ServiziAvvio servizi;
    servizi.ApriRipristino = [&] { ++ripristini; };
    servizi.ChiaveAnticipata = &anticipata;

    m_ctx.messaggi.Rispondi(platform::Risposta::No);
    EXPECT_THROW(frame::InizializzaProcedura(ctx(), servizi), platform::FineProgramma);
    // The connection and the lock taken ahead were the opening's: the lock was not refused as
    // another copy's.
    EXPECT_EQ(anticipata.ChiaviConsegnate(), 1);
    EXPECT_TRUE(ctx().BloccoDatabase.Preso());
    ASSERT_EQ(m_ctx.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(m_ctx.messaggi.Ultimo().testo, frame::TestoBaseDatiDanneggiata.arg(ctx().PercorsoDatabase) +
                                                 "\n\nRipristinare ora una copia di sicurezza?");
    EXPECT_EQ(ripristini, 0);
    EXPECT_FALSE(db().Aperto());
}

TEST_F(Manutenzione, LaBaseDatiCompattataELeggibileSoloDalProprietario)
{
    // Beside the compaction's work file (renamed in place) or in a folder of its own (copied), and
    // whatever mode the file had.
    const QString nelProgramma = ctx().PercorsoInCartellaProgramma(QStringLiteral("TORVEXIN.mdb"));
    for (const QString& percorso : {ctx().PercorsoDatabase, nelProgramma}) {
        SCOPED_TRACE(percorso.toStdString());
        if (percorso == nelProgramma) {
            db().Chiudi();
            ASSERT_TRUE(QFile::copy(ctx().PercorsoDatabase, nelProgramma));
            ctx().PercorsoDatabase = nelProgramma;
            frame::RiapriBaseDati(ctx());
            ASSERT_TRUE(
                QFile::setPermissions(nelProgramma, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        } else {
            supporto::RendiLeggibileATutti(percorso);
        }
        m_ctx.registro->Elimina("TORVEXIN", "Data_Ultima_Compattazione");

        frame::Compattazione(ctx());

        EXPECT_TRUE(m_ctx.messaggi.Mostrati().empty());
        EXPECT_EQ(Registrata(), "2026-03-14");
        EXPECT_TRUE(supporto::SoloDelProprietario(percorso));
    }
}

TEST_F(Manutenzione, LaCompattazioneSuRichiestaLoDiceENonToccaLaData)
{
    InserisciOperatore();
    m_ctx.registro->Scrivi("TORVEXIN", "Data_Ultima_Compattazione", "2026-03-14");

    frame::CompattaBaseDati(ctx());

    ASSERT_EQ(m_ctx.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(m_ctx.messaggi.Ultimo().testo, "DB Compattato e Ripristinato.");
    EXPECT_EQ(m_ctx.messaggi.Ultimo().titolo, "TORVEXIN");
    EXPECT_EQ(Registrata(), "2026-03-14");
    EXPECT_EQ(Conta("Operatore"), 1);
}

TEST_F(Manutenzione, LeTabelleDaSvuotareSeguonoIlCatalogoEControllanoINomi)
{
    db().Esegui("DELETE FROM Cat");
    db().Esegui("INSERT INTO Cat (NomeTabella, TipoTabella, OrdineCancellazione) VALUES "
                "('Corsi', 'S', 2), (' operatore ', 'S', 1), ('Giustificativi', 'U', 3), "
                "('QuoteParte', 'U', 1), ('Rendiconti', 'U', 2)");
    EXPECT_EQ(frame::TabelleDaSvuotare(db()),
              QStringList({"QuoteParte", "Rendiconti", "Giustificativi", "Operatore", "Corsi"}));

    db().Esegui("INSERT INTO Cat (NomeTabella, TipoTabella, OrdineCancellazione) VALUES "
                "('Corsi; DROP TABLE Operatore', 'S', 3)");
    const platform::Errore errore = supporto::ErroreDi([&] { frame::TabelleDaSvuotare(db()); });
    EXPECT_EQ(
        errore.Descrizione(),
        "La tabella \"Corsi; DROP TABLE Operatore\" del catalogo Cat non è una tabella dell'applicativo.");
}

TEST_F(Manutenzione, SvuotaBaseDatiPrimaCopiaPoiSvuotaIlCatalogoECompatta)
{
    InserisciOperatore();
    db().Esegui("INSERT INTO Corsi (IdAttivita, NumPratica) VALUES (1, 'P1')");
    const qlonglong comuni = Conta("Comuni");
    ASSERT_GT(comuni, 0);

    EXPECT_THROW(frame::SvuotaBaseDati(ctx()), platform::FineProgramma);

    ASSERT_EQ(m_ctx.messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(m_ctx.messaggi.Mostrati()[0].testo, "DB Svuotato");
    EXPECT_EQ(m_ctx.messaggi.Mostrati()[1].testo, "DB Compattato e Ripristinato.");
    EXPECT_EQ(Conta("Operatore"), 0);
    EXPECT_EQ(Conta("Corsi"), 0);
    EXPECT_EQ(Conta("Comuni"), comuni); // reference tables are not in the catalogue

    // The copy holds the data as they were.
    platform::Database copia;
    copia.Apri(QDir(Copie()).filePath("TORVEXIN-SVUOTADB-14032026103000.mdb"), Chiave);
    EXPECT_EQ(copia.ValoreScalare("SELECT count(*) FROM Operatore").toLongLong(), 1);
    EXPECT_EQ(copia.ValoreScalare("SELECT count(*) FROM Corsi").toLongLong(), 1);
}

TEST_F(Manutenzione, SvuotaBaseDatiNonSvuotaNienteSenzaCopiaOConUnNomeEstraneo)
{
    InserisciOperatore();
    // The copies folder cannot be made under a file.
    const QString file = m_dati.filePath("un-file");
    supporto::ScriviByte(file, "x");
    ctx().FileINI.Scrivi(QStringLiteral("CartellaCopie"), QDir::toNativeSeparators(file + "/copie"));
    EXPECT_THROW(frame::SvuotaBaseDati(ctx()), platform::FineProgramma);
    ASSERT_EQ(m_ctx.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(m_ctx.messaggi.Ultimo().titolo, "Copia della base dati");
    EXPECT_EQ(Conta("Operatore"), 1);

    ctx().FileINI.Scrivi(QStringLiteral("CartellaCopie"), Copie());
    db().Esegui(
        "INSERT INTO Cat (NomeTabella, TipoTabella, OrdineCancellazione) VALUES ('sqlite_master', 'U', 0)");
    EXPECT_THROW(frame::SvuotaBaseDati(ctx()), platform::Errore);
    EXPECT_EQ(Conta("Operatore"), 1);
    EXPECT_FALSE(QDir(Copie()).exists());
}

TEST_F(Manutenzione, LeCopieDatateNonSiSovrascrivonoEHannoUnNomeFisso)
{
    ctx().NumPratica = "12/2018\\A";

    frame::SalvaCopiaBaseDati(ctx(), "RR");
    frame::SalvaCopiaBaseDati(ctx(), "RR");
    ctx().Adesso = [] { return QDateTime(QDate(2026, 3, 15), QTime(0, 0, 0)); };
    frame::SalvaCopiaBaseDati(ctx(), "CO");

    EXPECT_TRUE(m_ctx.messaggi.Mostrati().empty());
    const QStringList attesi = {"TORVEXIN-CO-12-2018-A-15032026000000.mdb",
                                "TORVEXIN-RR-12-2018-A-14032026103000.mdb",
                                "TORVEXIN-RR-12-2018-A-14032026103000_2.mdb"};
    EXPECT_EQ(QDir(Copie()).entryList(QDir::Files, QDir::Name), attesi);
    // Every folder made for them is its owner's only.
    for (const char* cartella : {"utente", "utente/dati", "utente/dati/copie"}) {
        EXPECT_EQ(QFile::permissions(m_dati.filePath(cartella)) & 0x0077, 0) << cartella;
    }
    ASSERT_TRUE(db().Aperto());
    db().Chiudi();
    const QByteArray originale = supporto::LeggiByte(ctx().PercorsoDatabase);
    for (const QString& nome : attesi) {
        const QString copia = QDir(Copie()).filePath(nome);
        EXPECT_EQ(supporto::LeggiByte(copia), originale) << nome.toStdString();
        EXPECT_EQ(QFile::permissions(copia) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0)
            << nome.toStdString();
    }
}

TEST_F(Manutenzione, UnaCopiaNonRiuscitaVieneSegnalataELaBaseDatiRestaAperta)
{
    const QString file = m_dati.filePath("un-file");
    supporto::ScriviByte(file, "x");
    const QString cartella = QDir::toNativeSeparators(file + "/copie");
    ctx().FileINI.Scrivi(QStringLiteral("CartellaCopie"), cartella);

    EXPECT_EQ(frame::SalvaCopiaDatata(ctx(), "TORVEXIN-RR--14032026103000"), "");

    ASSERT_EQ(m_ctx.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(m_ctx.messaggi.Ultimo().testo, "Impossibile salvare la copia della base dati nella cartella\n" +
                                                 cartella + "\nImpossibile creare la cartella.");
    EXPECT_EQ(m_ctx.messaggi.Ultimo().titolo, "Copia della base dati");
    EXPECT_EQ(m_ctx.messaggi.Ultimo().icona, Icona::Esclamazione);
    EXPECT_TRUE(db().Aperto());

    // Without a setting the copies go to the user's data location.
    ctx().FileINI.Scrivi(QStringLiteral("CartellaCopie"), "");
    EXPECT_TRUE(frame::CartellaCopieBaseDati(ctx()).endsWith(QDir::separator() + QString("BasiDati")));
}

} // namespace
