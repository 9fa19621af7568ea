/*
 * Runs the program's start sequence, frame::EseguiAvvio, in a temporary folder and checks the road
 * it takes. The database file and the INI there are real, while the services the sequence calls
 * are replaced by recorders that append a name to a list. A test normally fixes the locale, builds
 * a context from arguments and INI text, creates the database and closes it, then runs the start.
 * It then compares the recorded steps, the messages shown and what the INI holds. A start that
 * must stop is recognised by the FineProgramma exception.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLockFile>
#include <QLocale>

#include "frame/SequenzaAvvio.h"
#include "platform/BloccoBaseDati.h"
#include "platform/ChiaveAnticipata.h"
#include "platform/Database.h"
#include "platform/FineProgramma.h"
#include "platform/Impostazioni.h"
#include "support/ContestoDiProva.h"
#include "support/FileDiProva.h"
#include "support/LocaleTemporaneo.h"

using platform::Icona;
using supporto::ContestoDiProva;
using supporto::LocaleTemporaneo;

namespace {

// The key that the settings give by default. Ini() writes no key, so a database has to be made
// with this one for the start to open it; the "altra chiave" case below shows what another key
// leads to.
const QString kChiave = QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito);

// The steps the road called, in order, through services that only record themselves.
struct Registrazione
{
    QStringList passi;
    // Results handed back by the two update steps. Setting one to false makes that step fail,
    // though it is still recorded as called.
    bool strutturaOk = true;
    bool queryOk = true;

    // The lambdas keep a pointer to this object, so it must stay alive and in place for as long as
    // the returned services are used. The flags are read when a step runs, not when the services
    // are built.
    frame::ServiziAvvio Servizi()
    {
        frame::ServiziAvvio s;
        // Captures the name as a bare pointer, which is enough because the callers pass string
        // literals, and these outlive the services.
        auto passo = [this](const char* nome) { return [this, nome] { passi << QString::fromUtf8(nome); }; };
        s.MostraSplash = passo("MostraSplash");
        s.ApriImpostazioni = passo("ApriImpostazioni");
        s.LeggiForfaitCIF = passo("LeggiForfaitCIF");
        // Written out instead of made with passo, since the sequence needs a bool back from this
        // step and from the next one.
        s.AggiornaStrutturaDB = [this] {
            passi << QStringLiteral("AggiornaStrutturaDB");
            return strutturaOk;
        };
        s.AggiornaQuery = [this] {
            passi << QStringLiteral("AggiornaQuery");
            return queryOk;
        };
        s.CorreggiSportello71 = passo("CorreggiSportello71");
        s.AggiornaTabelleDecodifica = passo("AggiornaTabelleDecodifica");
        s.CaricaBaseDati = passo("CaricaBaseDati");
        s.CaricaOperatore = passo("CaricaOperatore");
        s.CaricaImpostazioni = passo("CaricaImpostazioni");
        // Two entries with different names, so that the recorded list shows both that the whole
        // set is run and that its order is kept.
        s.Correzioni = {passo("Correzione1"), passo("Correzione2")};
        s.Compattazione = passo("Compattazione");
        s.SvuotaBaseDati = passo("SvuotaBaseDati");
        s.CompattaBaseDati = passo("CompattaBaseDati");
        s.MostraFinestraPrincipale = passo("MostraFinestraPrincipale");
        return s;
    }
};

// Creates a keyed database and closes it again. Closing matters: a copy left open makes the start
// fail with ErroreInUso, as the test on the database in use shows.
void CreaDatabase(const QString& percorso, const QString& chiave)
{
    platform::Database database;
    database.Crea(percorso, chiave);
    database.Chiudi();
}

// An empty path leaves the line "Database=" without a value, which is how the tests say that no
// database is configured. NFileDB and Tipo are there so that a test can tell whether a failed
// start wiped the settings or kept them.
QString Ini(const QString& database)
{
    return QStringLiteral("[BaseDati]\nDatabase=%1\nNFileDB=3\n[Installazione]\nTipo=X\n").arg(database);
}

// Reads through the context's own FileINI and changes its file name and section, so call it after
// the start has run. A missing entry and an empty one both come back as an empty string.
QString LeggiIni(ContestoDiProva& c, const char* sezione, const char* chiave)
{
    c->FileINI.SetNomeFile(c.cartella.PercorsoIni());
    c->FileINI.SetSezione(QString::fromUtf8(sezione));
    return c->FileINI.Leggi(QString::fromUtf8(chiave), QString());
}

// The road of a normal start. ApriImpostazioni is left out because it belongs to a missing
// database, SvuotaBaseDati and CompattaBaseDati because they depend on the command line.
const QStringList kStradaCompleta{"MostraSplash",
                                  "LeggiForfaitCIF",
                                  "AggiornaStrutturaDB",
                                  "AggiornaQuery",
                                  "CorreggiSportello71",
                                  "AggiornaTabelleDecodifica",
                                  "CaricaBaseDati",
                                  "CaricaOperatore",
                                  "CaricaImpostazioni",
                                  "Correzione1",
                                  "Correzione2",
                                  "Compattazione",
                                  "MostraFinestraPrincipale"};

} // namespace

TEST(SequenzaAvvio, StradaCompletaNellOrdineEPercorsoScrittoQuandoIlDatabaseStaNelProgramma)
{
    // The number-format check is on the program's own format, so no machine's format stops the
    // start, not even one the check refuses (French and Swiss groupings).
    std::vector<QLocale> macchine = LocaleTemporaneo::Macchine();
    macchine.push_back(QLocale(QLocale::French, QLocale::France));
    macchine.push_back(QLocale(QLocale::German, QLocale::Switzerland));
    for (const QLocale& macchina : macchine) {
        SCOPED_TRACE(macchina.name().toStdString());
        LocaleTemporaneo locale(macchina);
        // A new context for each locale, with no path configured: the start has to find the file
        // beside the program by itself and write its path to the INI, which is read back below.
        ContestoDiProva c({}, Ini(QString()));
        CreaDatabase(c.cartella.File("TORVEXIN.mdb"), kChiave);
        Registrazione r;

        frame::EseguiAvvio(*c, r.Servizi());

        EXPECT_EQ(r.passi, kStradaCompleta);
        EXPECT_TRUE(c.messaggi.Mostrati().empty());
        EXPECT_EQ(LeggiIni(c, "BaseDati", "Database"),
                  QDir::toNativeSeparators(c.cartella.File("TORVEXIN.mdb")));
        ASSERT_TRUE(c->DatabaseAperto && c->DatabaseAperto->Aperto());
        EXPECT_EQ(c->VersioneProgramma, frame::VersioneProgramma());
        EXPECT_TRUE(c->VersioneProgramma.startsWith("Ver. "));
        // The Swiss format in the list writes decimals with a point, so a comma here shows that
        // the separator comes from the program's format and not from the machine's.
        EXPECT_EQ(c->SeparatoreDecimale, QStringLiteral(","));
        // The database beside the program makes its folder the data folder.
        EXPECT_EQ(c->CartellaDati, QDir::toNativeSeparators(c.cartella.Percorso()));
    }
}

// Opens the same kind of database twice, once with the key prepared ahead handed to the services
// and once with it prepared but not handed over. Both starts must succeed by the full road; they
// differ in who supplies the key.
TEST(SequenzaAvvio, LAperturaDiAvvioUsaLaChiaveAnticipataSoloSeLaRiceve)
{
    LocaleTemporaneo locale(LocaleTemporaneo::Italia());
    for (const bool data : {true, false}) {
        SCOPED_TRACE(data ? "data all'apertura" : "non data");
        ContestoDiProva c({}, Ini(QString()));
        const QString database = c.cartella.File("TORVEXIN.mdb");
        CreaDatabase(database, kChiave);
        // The start's own anticipation also takes the database's lock, which only the opening it is
        // given to can then take: one that is not given one derives the key alone.
        const auto anticipata =
            data ? frame::AnticipaChiaveBaseDati(*c) : std::make_unique<platform::ChiaveAnticipata>(database, kChiave);
        ASSERT_TRUE(anticipata);
        // Its work done before the road starts: the lock is held ahead.
        anticipata->Attendi();
        // ProvaAPrendere gives null when the lock is already held. With data true the anticipation
        // holds it, so null is expected; with data false nobody does, and the attempt succeeds.
        EXPECT_EQ(platform::BloccoBaseDati::ProvaAPrendere(database) == nullptr, data);
        Registrazione r;
        frame::ServiziAvvio servizi = r.Servizi();
        if (data) {
            servizi.ChiaveAnticipata = anticipata.get();
        }

        frame::EseguiAvvio(*c, servizi);

        EXPECT_EQ(r.passi, kStradaCompleta);
        ASSERT_TRUE(c->DatabaseAperto && c->DatabaseAperto->Aperto());
        // One key delivered proves that the opening used the prepared one. Zero proves that it
        // managed alone, although a finished key was waiting. In both cases the context ends up
        // holding the lock.
        EXPECT_EQ(anticipata->ChiaviConsegnate(), data ? 1 : 0);
        EXPECT_TRUE(c->BloccoDatabase.Preso());
    }
}

// Runs the start with different command lines and checks the messages, the last step and whether
// the program ends. The rows fix the rules on case: "DEBUG" counts in capitals while "debug" shows
// nothing, whereas "svuotadb" and "SvuotaDB" both empty the database. DEBUG and SVUOTADB given
// together have neither effect.
TEST(SequenzaAvvio, RigaDiComandoEModalitaDebug)
{
    LocaleTemporaneo locale(LocaleTemporaneo::RegnoUnito());
    const QString annuncio = QStringLiteral("E' stata attivata la modalità DEBUG");
    const QString titoloDebug = QStringLiteral("Questo messaggio viene visualizzato solo in modalità DEBUG");
    const struct
    {
        QStringList argomenti;
        QStringList messaggi; // texts shown, in order
        const char* ultimoPasso;
        bool termina;
    } casi[] = {
        {{"DEBUG"},
         // The program's own format, on a British machine too.
         {annuncio, "Impostazioni internazionali: ITALIA",
          "Dopo avere aggiornato le tabelle di decodifica devo rimuovere alcune voci non più previste"},
         "MostraFinestraPrincipale",
         false},
        {{"debug"}, {}, "MostraFinestraPrincipale", false},
        {{"DEBUG", "SVUOTADB"}, {}, "MostraFinestraPrincipale", false},
        {{"svuotadb"}, {}, "SvuotaBaseDati", true},
        {{"SvuotaDB"}, {}, "SvuotaBaseDati", true},
        {{"comapttadb"}, {}, "MostraFinestraPrincipale", false},
        {{"COMPATTADB"}, {}, "MostraFinestraPrincipale", false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.argomenti.join(' ').toStdString());
        ContestoDiProva c(caso.argomenti, Ini(QString()));
        CreaDatabase(c.cartella.File("TORVEXIN.mdb"), kChiave);
        Registrazione r;
        bool terminato = false;
        // Caught by hand instead of with EXPECT_THROW, because the same loop covers rows that end
        // the program and rows that reach the main window.
        try {
            frame::EseguiAvvio(*c, r.Servizi());
        } catch (const platform::FineProgramma&) {
            terminato = true;
        }
        EXPECT_EQ(terminato, caso.termina);
        // For the emptying rows this also shows that nothing runs after SvuotaBaseDati: the main
        // window is not opened before the program ends.
        EXPECT_EQ(r.passi.last(), QString::fromUtf8(caso.ultimoPasso));
        EXPECT_EQ(r.passi.contains("CompattaBaseDati"), caso.argomenti == QStringList{"comapttadb"});
        QStringList mostrati;
        for (const auto& m : c.messaggi.Mostrati()) {
            mostrati << m.testo;
        }
        EXPECT_EQ(mostrati, caso.messaggi);
        // Guards the index 1 below: the rows without messages have no second one to look at.
        if (caso.messaggi.size() > 1) {
            EXPECT_EQ(c.messaggi.Mostrati()[1].titolo, titoloDebug);
            EXPECT_EQ(c.messaggi.Mostrati()[1].icona, Icona::Informazione);
        }
    }
}

// Without the INI the start gets no further than the splash: one critical message, then the end of
// the program. The file is deleted explicitly, so the result doesn't depend on what the context
// wrote.
TEST(SequenzaAvvio, FileDelleImpostazioniMancante)
{
    ContestoDiProva c;
    QFile::remove(c.cartella.PercorsoIni());
    Registrazione r;
    EXPECT_THROW(frame::EseguiAvvio(*c, r.Servizi()), platform::FineProgramma);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    const auto& m = c.messaggi.Ultimo();
    EXPECT_EQ(m.testo, "Impossibile trovare il file TORVEXIN.INI nella cartella " +
                           QDir::toNativeSeparators(c.cartella.Percorso()) +
                           ".\nIl file è indispensabile per il funzionamento dell'applicativo.\n"
                           "La procedura verrà terminata.");
    EXPECT_EQ(m.titolo, "Errore di inizializzazione");
    EXPECT_EQ(m.icona, Icona::Critico);
    EXPECT_EQ(r.passi, QStringList{"MostraSplash"});
}

// Italy writes 1.234,56, while the United Kingdom and the C locale write 1,234.56: both pass.
// France groups thousands with a space and Switzerland with an apostrophe, so they are refused
// even though their decimal signs, a comma and a point, are accepted elsewhere.
TEST(SequenzaAvvio, FormatoNumericoAmmessoConPuntoOVirgolaDelleMigliaia)
{
    // The two writings the program's amount readers were made for; the start applies the rule to
    // the program's own format (see the full road above).
    const struct
    {
        QLocale locale;
        bool ammesso;
    } casi[] = {{LocaleTemporaneo::Italia(), true},
                {LocaleTemporaneo::RegnoUnito(), true},
                {QLocale::c(), true},
                {QLocale(QLocale::French, QLocale::France), false},
                {QLocale(QLocale::German, QLocale::Switzerland), false}};
    for (const auto& caso : casi) {
        EXPECT_EQ(frame::FormatoNumericoAmmesso(caso.locale), caso.ammesso)
            << caso.locale.name().toStdString();
    }
}

// Goes through the ways in which the database can't be opened. All of them end the program with an
// error message, but the settings are wiped only where nothing exists at the path. Where a file or
// a folder is there, they are kept.
TEST(SequenzaAvvio, DatabaseMancanteOInutilizzabile)
{
    LocaleTemporaneo locale(LocaleTemporaneo::Italia());
    const QString titolo = QStringLiteral("Errore di inizializzazione procedura");
    const struct
    {
        const char* nome;
        bool configurato;   // the settings name the file
        bool crea;          // the file exists
        const char* chiave; // the key it was made with
        // Null where the start must not ask for a path, because something does exist at the
        // configured one.
        const char* primoMessaggio;
        long numeroErrore;
        const char* contenuto = nullptr; // bytes written in place of a database
        bool cartella = false;           // a folder where the database should be
    } casi[] = {
        {"configurato e mancante", true, false, "",
         "Primo avvio dell'applicativo o base dati non presente nella cartella ",
         platform::Database::ErroreNonApribile},
        {"nessun database", false, false, "", "La base dati non è presente nella cartella ",
         platform::Database::ErroreNonApribile},
        {"altra chiave", true, true, "altra-chiave", nullptr, platform::Database::ErroreNonDatabase},
        {"file danneggiato", true, true, "", nullptr, platform::Database::ErroreNonDatabase,
         "questo non e' una base dati, ma il file dell'utente c'e'"},
        {"una cartella", true, false, "", nullptr, platform::Database::ErroreNonApribile, nullptr, true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ContestoDiProva c({"DEBUG"}, QString());
        // The path is in a subfolder, so that no database lies beside the program, where a start
        // with an empty setting would look and find it. The INI is written after the context is
        // built because the path depends on its folder.
        const QString percorso = c.cartella.File("dati/TORVEXIN.mdb");
        QDir(c.cartella.Percorso()).mkdir("dati");
        c.cartella.ScriviIni(Ini(caso.configurato ? percorso : QString()));
        // The order counts. The damaged file also has crea set, since the checks below read that
        // flag as "a file exists", so its contents must be tried before a real database is
        // created.
        if (caso.cartella) {
            ASSERT_TRUE(QDir().mkpath(percorso));
        } else if (caso.contenuto != nullptr) {
            supporto::ScriviByte(percorso, QByteArray(4096, 'x').prepend(caso.contenuto));
        } else if (caso.crea) {
            CreaDatabase(percorso, QString::fromUtf8(caso.chiave));
        }
        Registrazione r;
        EXPECT_THROW(frame::EseguiAvvio(*c, r.Servizi()), platform::FineProgramma);

        const auto& mostrati = c.messaggi.Mostrati();
        // Announcement, the Italian format, maybe the database-missing message, the error, "DEBUG".
        ASSERT_GE(mostrati.size(), 4u);
        if (caso.primoMessaggio != nullptr) {
            EXPECT_EQ(mostrati[2].testo,
                      QString::fromUtf8(caso.primoMessaggio) + "\n" +
                          QDir::toNativeSeparators(c.cartella.Percorso() + "/") +
                          "\nIndicare il percorso della base dati nella prossima schermata.");
            EXPECT_EQ(mostrati[2].titolo, "Imposta base dati");
            // The recorder opens no settings window and changes no path, so the database is still
            // missing when the start goes on, and the opening error follows.
            EXPECT_TRUE(r.passi.contains("ApriImpostazioni"));
        }
        const auto& errore = mostrati[mostrati.size() - 2];
        EXPECT_TRUE(errore.testo.startsWith(QStringLiteral("Errore %1 -> ").arg(caso.numeroErrore)))
            << errore.testo.toStdString();
        EXPECT_EQ(errore.titolo, titolo);
        EXPECT_EQ(errore.icona, Icona::Esclamazione);
        EXPECT_TRUE(mostrati.back().testo.startsWith("DEBUG"));
        if (caso.cartella) {
            EXPECT_EQ(errore.testo, "Errore 14 -> Il percorso indicato per la base dati è una cartella, non "
                                    "un file: " +
                                        QDir::toNativeSeparators(percorso) +
                                        "\n\nBase dati: " + QDir::toNativeSeparators(percorso));
        }
        // Nothing was at the path: the three values that Ini() wrote must be gone. NFileDB was 3
        // and Tipo was X, so an empty reading means that they were cleared, not that they were
        // never there.
        if (!caso.crea && !caso.cartella) {
            EXPECT_EQ(LeggiIni(c, "BaseDati", "Database"), QString())
                << "the next start asks for the database";
            EXPECT_EQ(LeggiIni(c, "BaseDati", "NFileDB"), QString());
            EXPECT_EQ(LeggiIni(c, "Installazione", "Tipo"), QString());
        } else {
            // The user's own file is there: it is named, and the settings keep it, so that the next
            // start does not silently take another database.
            EXPECT_TRUE(errore.testo.endsWith("\n\nBase dati: " + QDir::toNativeSeparators(percorso)))
                << errore.testo.toStdString();
            // Compared with the path exactly as Ini() wrote it, without converting the separators:
            // the setting must be left untouched.
            EXPECT_EQ(LeggiIni(c, "BaseDati", "Database"), percorso);
            EXPECT_EQ(LeggiIni(c, "Installazione", "Tipo"), "X");
        }
    }
}

TEST(SequenzaAvvio, DatabaseInUsoDaUnAltraCopiaNonCancellaLeImpostazioni)
{
    LocaleTemporaneo locale(LocaleTemporaneo::Italia());
    ContestoDiProva c;
    const QString percorso = c.cartella.File("TORVEXIN.mdb");
    c.cartella.ScriviIni(Ini(percorso));
    // Stays open until the end of the test and so plays the other running copy. Closing it before
    // the start would remove the conflict.
    platform::Database altraCopia;
    altraCopia.Crea(percorso, kChiave);

    Registrazione r;
    EXPECT_THROW(frame::EseguiAvvio(*c, r.Servizi()), platform::FineProgramma);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith(
        QStringLiteral("Errore %1 -> ").arg(platform::Database::ErroreInUso)));
    EXPECT_EQ(LeggiIni(c, "BaseDati", "Database"), percorso);
    EXPECT_EQ(LeggiIni(c, "Installazione", "Tipo"), QStringLiteral("X"));
}

// One update step fails in each pass and both failures must give the same message. When the
// structure fails, the query step must not be reached; when the queries fail, it has been
// recorded, but CorreggiSportello71 must not follow.
TEST(SequenzaAvvio, AggiornamentoFallitoTermina)
{
    LocaleTemporaneo locale(LocaleTemporaneo::Italia());
    for (const bool fallisceStruttura : {true, false}) {
        ContestoDiProva c({}, Ini(QString()));
        CreaDatabase(c.cartella.File("TORVEXIN.mdb"), kChiave);
        Registrazione r;
        r.strutturaOk = !fallisceStruttura;
        r.queryOk = fallisceStruttura;
        EXPECT_THROW(frame::EseguiAvvio(*c, r.Servizi()), platform::FineProgramma);
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
        EXPECT_EQ(c.messaggi.Ultimo().testo,
                  "Si è verificato un errore durante l'aggiornamento della struttura della base dati.\n"
                  "Non è possibile utilizzare l'applicativo.\n"
                  "E' possibile ritentare l'aggiornamento riavviando l'applicativo.\n"
                  "Se il problema dovesse persistere contattare l'assistenza riportando questo messaggio.");
        EXPECT_EQ(c.messaggi.Ultimo().titolo, "TORVEXIN");
        EXPECT_FALSE(r.passi.contains("CorreggiSportello71"));
        EXPECT_EQ(r.passi.contains("AggiornaQuery"), !fallisceStruttura);
    }
}

TEST(SequenzaAvvio, ModalitaImportazioneSaltaOperatoreESelezione)
{
    LocaleTemporaneo locale(LocaleTemporaneo::Italia());
    ContestoDiProva c({}, Ini(QString()));
    CreaDatabase(c.cartella.File("TORVEXIN.mdb"), kChiave);
    Registrazione r;
    auto servizi = r.Servizi();
    // The start mode is set inside this step, as if it came from loading the database, so the
    // sequence has to look at it afterwards to skip the operator and the settings. The replacement
    // records its own name, otherwise the list would lack it.
    servizi.CaricaBaseDati = [&] {
        r.passi << "CaricaBaseDati";
        c->ModalitaAvvio = "Avvio_Importa";
    };
    frame::EseguiAvvio(*c, servizi);
    QStringList attesi = kStradaCompleta;
    attesi.removeAll("CaricaOperatore");
    attesi.removeAll("CaricaImpostazioni");
    EXPECT_EQ(r.passi, attesi);
}
