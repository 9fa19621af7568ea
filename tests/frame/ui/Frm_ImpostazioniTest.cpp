#include "frame/ui/Frm_Impostazioni.h"

#include <gtest/gtest.h>

#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "../ArchiviDiProva.h"
#include "frame/SceltaDatabase.h"
#include "frame/ui/frmPerc_DB.h"
#include "platform/Database.h"
#include "platform/FineProgramma.h"
#include "platform/Impostazioni.h"
#include "support/ContestoDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/FileDiProva.h"
#include "support/FinestreDiProva.h"

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

using archivi::Chiave;
using archivi::Modello;
using supporto::Clicca;
using supporto::ExpectMessaggio;
using supporto::Nativo;
using supporto::QuandoAperta;

namespace {

// Shared by the two ways into a new installation, the option button and the INSTALLA mode, which
// must show the same instructions.
const QString TestoNuova =
    "Indicare il percorso ed il nome della cartella di destinazione della Nuova base dati."
    "Verificare che la cartella di destinazione esista altrimenti procedere prima alla sua "
    "creazione.";

// Gives each test a working copy of the model database in its own temporary folder, and helpers
// that read back what the window shows and what it has stored.
class Impostazioni : public ::testing::Test
{
protected:
    // The path is set first because the copy and the opening both use it, and the folder is made
    // before the copy because QFile::copy creates none. A failed ASSERT here keeps the test body
    // from running.
    void SetUp() override
    {
        // The program's own database, open, as when the window is opened from the home window.
        ctx().PercorsoDatabase = Nativo(m_dati.filePath("attuale/TORVEXIN.mdb"));
        ASSERT_TRUE(QDir().mkpath(m_dati.filePath("attuale")));
        ASSERT_TRUE(QFile::copy(Modello(), ctx().PercorsoDatabase));
        ctx().DatabaseAperto = std::make_unique<platform::Database>();
        ctx().DatabaseAperto->Apri(ctx().PercorsoDatabase, Chiave);
        ctx().CartellaDati = ctx().CartellaProgramma();
    }

    platform::Contesto& ctx() { return m_ctx.ctx(); }

    // Shows the window before handing it over, since isVisible would be false for all its controls
    // otherwise. The caller owns it and decides when it is destroyed.
    std::unique_ptr<frame::Frm_Impostazioni> Apri(const QString& modalita = QString())
    {
        auto finestra = std::make_unique<frame::Frm_Impostazioni>(ctx(), modalita);
        finestra->show();
        return finestra;
    }

    // The name has to be that of a QLineEdit in the window, because the result of findChild is
    // used directly.
    static QString Testo(QWidget& finestra, const char* nome)
    {
        return finestra.findChild<QLineEdit*>(nome)->text();
    }

    // Qt counts a widget as visible only if its parents are shown too, so this is also false for
    // every control once the window has closed.
    static bool Visibile(QWidget& finestra, const char* nome)
    {
        return finestra.findChild<QWidget*>(nome)->isVisible();
    }

    // The section must be selected before reading, since Leggi takes only the key. Tests expect an
    // empty string here when nothing was saved, while Registrato gives "<nessuno>" in the same
    // situation.
    QString DatabaseNelleImpostazioni()
    {
        ctx().FileINI.SetSezione("BaseDati");
        return ctx().FileINI.Leggi("Database", "<nessuno>");
    }

    // The section name is built from a folder: the one holding the database when an existing file
    // is chosen, the program folder for a new installation. Tests must pass the folder in its
    // native form, as the window writes it.
    QString Registrato(const QString& cartella)
    {
        return m_ctx.registro->Leggi("TORVEXIN_" + cartella, "MDB", "<nessuno>");
    }

    // A folder for a new installation, picked through the folder list that "Sfoglia..." shows
    // when no new folder is wanted.
    void ScegliCartellaNuova(frame::Frm_Impostazioni& finestra, const QString& cartella)
    {
        // Needs a window already set to a new installation. The answer is queued before the click
        // because "Sfoglia..." asks at once whether to create a folder; Annulla leads to the
        // folder row instead.
        m_ctx.messaggi.Rispondi(Risposta::Annulla);
        Clicca(finestra, "cmdSfoglia");
        m_ctx.selettori.RispondiCartella(Nativo(cartella));
        Clicca(finestra, "DirNuova_Scegli");
        // The confirm button shows up once a folder has been picked, and not before a choice was
        // made.
        EXPECT_TRUE(Visibile(finestra, "CmdDir1Close"));
        // Removes the question asked by "Sfoglia...", so that the calling test finds only the
        // messages of its own steps.
        m_ctx.messaggi.Azzera();
    }

    supporto::ContestoDiProva m_ctx;
    // Holds the databases and folders of one test and is deleted with the fixture, so tests cannot
    // see each other's files.
    QTemporaryDir m_dati;
};

TEST_F(Impostazioni, AllAperturaLaModalitaVieneSempreImpostataDalChiamante)
{
    // A mode left over from an earlier opening does not restrict this one.
    ctx().ModalitaImpostazioni = "INSTALLA";
    // Passing an empty mode must overwrite the value set above. If the window kept the old one, it
    // would open with the existing-database option hidden.
    auto finestra = Apri("");
    EXPECT_EQ(ctx().ModalitaImpostazioni, "");
    EXPECT_EQ(finestra->windowTitle(), "Impostazioni modalità di funzionamento");
    EXPECT_EQ(Testo(*finestra, "txtDatabase"), ctx().PercorsoDatabase);
    EXPECT_TRUE(finestra->txtDatabase->isReadOnly()) << "the path comes from the pickers, never typed";
    EXPECT_TRUE(finestra->opt_Esistente->isVisible());
    EXPECT_TRUE(finestra->opt_Esistente->isChecked());
    EXPECT_FALSE(Visibile(*finestra, "DirNuova"));
    EXPECT_FALSE(Visibile(*finestra, "CmdDir1Close"));
    Clicca(*finestra, "opt_Nuova");
    EXPECT_EQ(finestra->lblIstruzioniPercorso->text(), TestoNuova);
    // Changing to a new installation empties the box, so the path of the current database cannot
    // be taken for the destination folder.
    EXPECT_EQ(Testo(*finestra, "txtDatabase"), "");
    Clicca(*finestra, "opt_Esistente");
    EXPECT_EQ(finestra->lblIstruzioniPercorso->text(),
              "Indicare il percorso completo del database selezionandolo dalla relativa finestra di dialogo "
              "premendo il pulsante 'Sfoglia...'");

    // Opened while the first window is still there: the mode passed by the last caller is the one
    // left in the context.
    auto installa = Apri("INSTALLA");
    EXPECT_EQ(ctx().ModalitaImpostazioni, "INSTALLA");
    EXPECT_FALSE(installa->opt_Esistente->isVisible());
    EXPECT_TRUE(installa->opt_Nuova->isChecked());
    EXPECT_EQ(Testo(*installa, "txtDatabase"), "");
    EXPECT_EQ(installa->lblIstruzioniPercorso->text(), TestoNuova);
    EXPECT_TRUE(m_ctx.messaggi.Mostrati().empty());
}

TEST_F(Impostazioni, IlPercorsoSceltoSiAccorciaOltre55CaratteriEUnAnnulloTieneLaSceltaPrecedente)
{
    auto finestra = Apri();
    // One slash, 50 letters and the 4 characters of ".mdb" make 55, the longest path shown whole;
    // the next string has 51 letters and so is the shortest one to be cut.
    const QString lungo55 = "/" + QString(50, 'a') + ".mdb";
    const QString lungo56 = "/" + QString(51, 'a') + ".mdb";
    ASSERT_EQ(lungo55.size(), 55);

    Clicca(*finestra, "cmdSfoglia"); // cancelled at the first use: the box empties
    EXPECT_EQ(Testo(*finestra, "txtDatabase"), "");
    m_ctx.selettori.RispondiFile(lungo55);
    Clicca(*finestra, "cmdSfoglia");
    EXPECT_EQ(Testo(*finestra, "txtDatabase"), lungo55);
    EXPECT_EQ(finestra->txtDatabase->toolTip(), "");
    m_ctx.selettori.RispondiFile(lungo56);
    Clicca(*finestra, "cmdSfoglia");
    // The box shows the first 55 characters and three dots, 58 in all, so its text is no longer a
    // usable path. The full one is kept in the tooltip, which stays empty when nothing was cut.
    EXPECT_EQ(Testo(*finestra, "txtDatabase"), lungo56.left(55) + "...");
    EXPECT_EQ(finestra->txtDatabase->toolTip(), lungo56);
    Clicca(*finestra, "cmdSfoglia"); // cancelled: the last choice stays
    EXPECT_EQ(finestra->txtDatabase->toolTip(), lungo56);
    EXPECT_EQ(m_ctx.selettori.TitoliMostrati().back(), "Scegliere il database");
    EXPECT_EQ(m_ctx.selettori.FiltriMostrati().back(), "Base dati dell'applicativo (*.mdb)");
}

TEST_F(Impostazioni, UnFileCheNonEUnaBaseDatiDelProgrammaVieneRifiutato)
{
    const QString rotto = Nativo(m_dati.filePath("rotto.mdb"));
    // A file with the right extension but no database content, to reach the check that opens the
    // file.
    supporto::ScriviByte(rotto, QByteArray(4096, 'x'));
    const QString altraChiave = Nativo(m_dati.filePath("altrachiave.mdb"));
    platform::Database().Crea(altraChiave, "un'altra chiave");
    {
        // A database with the right key that lacks the program's tables, so only the last check
        // can refuse it. The block ends the life of this object before the window tries the file.
        platform::Database estranea;
        estranea.Crea(m_dati.filePath("estranea.mdb"), Chiave);
        estranea.Esegui("CREATE TABLE Appunti (Testo TEXT)");
    }
    const QString nonDatabase = "Il file non è una base dati valida oppure la password non è corretta.";
    const QString nonUtilizzabile =
        "Il file selezionato non può essere utilizzato come base dati dell'applicativo.\n";
    struct Caso
    {
        QString scelto; // "" : nothing chosen, the box still shows the current database
        QString messaggio;
    };
    // The rows follow the checks one after the other: extension, existence, opening with the key,
    // tables. "manca.MDB" is reported as missing and not as a wrong type, so the extension is
    // compared without regard to case.
    const Caso casi[] = {
        {"", "Il file selezionato non è una base dati dell'applicativo."},
        {m_dati.filePath("archivio.accdb"), "Il file selezionato non è una base dati dell'applicativo."},
        {m_dati.filePath("manca.MDB"), "File inesistente."},
        {rotto, nonUtilizzabile + nonDatabase},
        {altraChiave, nonUtilizzabile + nonDatabase},
        {Nativo(m_dati.filePath("estranea.mdb")),
         nonUtilizzabile + "Il file non contiene le tabelle dell'applicativo."},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.scelto.toStdString());
        // A new window for each row, so that the file chosen in one cannot still be selected in
        // the next.
        auto finestra = Apri();
        if (!caso.scelto.isEmpty()) {
            m_ctx.selettori.RispondiFile(caso.scelto);
            Clicca(*finestra, "cmdSfoglia");
        }
        Clicca(*finestra, "Cmd_Ok");
        ExpectMessaggio(m_ctx.messaggi, caso.messaggio, "Controllo dati", Icona::Critico);
        // After a refusal the window stays open and the program goes on, so the user can choose
        // another file.
        EXPECT_FALSE(finestra->FineProgrammaRichiesta());
        EXPECT_TRUE(finestra->isVisible());
    }
    auto finestra = Apri();
    // An empty box has its own message, distinct from the one for a file of the wrong kind.
    finestra->txtDatabase->clear();
    Clicca(*finestra, "Cmd_Ok");
    ExpectMessaggio(m_ctx.messaggi, "Selezionare una base dati.", "Controllo dati", Icona::Critico);
    // Checked after all the refusals together: none of them may have written a path to the
    // settings file.
    EXPECT_EQ(DatabaseNelleImpostazioni(), "");
}

TEST_F(Impostazioni, UnaBaseDatiEsistenteVieneRegistrataEIlProgrammaTermina)
{
    const QString cartella = Nativo(m_dati.filePath("Ente"));
    // The upper-case extension must be accepted, and the path must then be stored exactly as it
    // was chosen, case included.
    const QString scelta = cartella + QDir::separator() + "Ente.MDB";
    ASSERT_TRUE(QDir().mkpath(cartella));
    ASSERT_TRUE(QFile::copy(Modello(), scelta));
    auto finestra = Apri();
    m_ctx.selettori.RispondiFile(scelta);
    Clicca(*finestra, "cmdSfoglia");
    finestra->txtDatabase->setText("testo scritto a mano"); // the checks read the chosen file
    Clicca(*finestra, "Cmd_Ok");

    ExpectMessaggio(m_ctx.messaggi, "E' ora necessario riavviare l'applicativo.", "Impostazione base dati.",
                    Icona::Informazione);
    EXPECT_TRUE(finestra->FineProgrammaRichiesta());
    EXPECT_FALSE(finestra->isVisible());
    // Accepting the choice closes the window and sets a flag; the exception that ends the program
    // comes only when the caller asks for it here, after the window has done its work.
    EXPECT_THROW(finestra->ConcludiSeRichiesto(), platform::FineProgramma);
    EXPECT_EQ(DatabaseNelleImpostazioni(), scelta);
    EXPECT_EQ(Registrato(cartella), scelta);
    EXPECT_EQ(ctx().PercorsoDatabase, scelta);
    // The data folder follows the chosen file and has no separator at its end.
    EXPECT_EQ(ctx().CartellaDati, cartella);
}

// The context already has this file open, so the window's checks must manage to read it at the
// same time instead of reporting it as unusable.
TEST_F(Impostazioni, LaBaseDatiApertaPuoEssereRiscelta)
{
    auto finestra = Apri();
    m_ctx.selettori.RispondiFile(ctx().PercorsoDatabase);
    Clicca(*finestra, "cmdSfoglia");
    Clicca(*finestra, "Cmd_Ok");
    ExpectMessaggio(m_ctx.messaggi, "E' ora necessario riavviare l'applicativo.", "Impostazione base dati.",
                    Icona::Informazione);
    EXPECT_TRUE(finestra->FineProgrammaRichiesta());
}

// Adds what a new installation needs: the template TORVEXIN.zzz in the program folder and an empty
// destination folder. The test without a template removes the file again.
class NuovaInstallazione : public Impostazioni
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it prepares the context and the database that is
        // current while the new one is created.
        Impostazioni::SetUp();
        ASSERT_TRUE(QFile::copy(Modello(), ctx().PercorsoInCartellaProgramma("TORVEXIN.zzz")));
        ASSERT_TRUE(QDir().mkpath(Nuova()));
    }

    QString Nuova() const { return Nativo(m_dati.filePath("nuova")); }
    // The new database has a fixed name inside the chosen folder, whatever the template is called.
    QString NuovoFile() const { return Nuova() + QDir::separator() + "TORVEXIN.mdb"; }

    // Looks at the three places a successful choice would change: settings file, registry and the
    // path in the context. The last must still name the database opened by the base set-up.
    void ExpectNienteRegistrato()
    {
        EXPECT_EQ(DatabaseNelleImpostazioni(), "");
        EXPECT_EQ(Registrato(Nativo(ctx().CartellaProgramma())), "<nessuno>");
        EXPECT_EQ(ctx().PercorsoDatabase, Nativo(m_dati.filePath("attuale/TORVEXIN.mdb")));
    }
};

TEST_F(NuovaInstallazione, ConfermaCopiaIlModelloERegistraLaNuovaBaseDati)
{
    auto finestra = Apri("INSTALLA");
    // The INSTALLA mode starts with the new installation already selected, so no option has to be
    // clicked first.
    ScegliCartellaNuova(*finestra, Nuova());
    EXPECT_EQ(Testo(*finestra, "txtDatabase"), Nuova());
    Clicca(*finestra, "CmdDir1Close");

    ExpectMessaggio(m_ctx.messaggi,
                    "Nuova base dati inserita nella cartella\n" + Nuova() +
                        "\nE' ora necessario riavviare l'applicativo e\ncompletare la fase di installazione.",
                    "Nuova Richiesta", Icona::Informazione);
    EXPECT_TRUE(finestra->FineProgrammaRichiesta());
    // The copy must equal the model byte for byte. It is compared before the test opens the new
    // file, so that opening it cannot affect the result.
    EXPECT_EQ(supporto::LeggiByte(NuovoFile()), supporto::LeggiByte(Modello()));
    platform::Database nuova;
    nuova.Apri(NuovoFile(), Chiave);
    // A new installation starts with no operators, and reading the table also shows that the copy
    // opens with the program's key.
    EXPECT_EQ(nuova.ValoreScalare("SELECT count(*) FROM Operatore").toLongLong(), 0);
    EXPECT_EQ(DatabaseNelleImpostazioni(), NuovoFile());
    // The registry section names the program folder.
    EXPECT_EQ(Registrato(Nativo(ctx().CartellaProgramma())), NuovoFile());
    EXPECT_EQ(ctx().CartellaDati, Nuova());
    EXPECT_TRUE(ctx().DatabaseAperto->Aperto()); // only "Salva" closes it
}

TEST_F(NuovaInstallazione, SalvaCreaLaCartellaDallaFinestraChiudeLaBaseDatiETermina)
{
    auto finestra = Apri();
    Clicca(*finestra, "opt_Nuova");
    // Saving with no folder chosen only gives a message; the window must stay usable, since the
    // rest of the test goes on with it.
    Clicca(*finestra, "Cmd_Ok");
    ExpectMessaggio(m_ctx.messaggi, "Selezionare una cartella di destinazione", "Nuova Richiesta",
                    Icona::Informazione);

    m_ctx.messaggi.Rispondi(Risposta::Ok);
    // Registered before the click on "Sfoglia...", because the folder window opens during that
    // click and has to be answered while it is open.
    QuandoAperta<frame::frmPerc_DB>([&](frame::frmPerc_DB& cartella) {
        EXPECT_EQ(cartella.Dir1->text(), Nativo(QDir::currentPath()));
        cartella.Dir1->setText(Nuova());
        Clicca(cartella, "cmdCrea");
    });
    Clicca(*finestra, "cmdSfoglia");
    // Index 1 because the message about the missing folder, from the earlier "Salva", is still the
    // first in the list.
    EXPECT_EQ(m_ctx.messaggi.Mostrati()[1].testo,
              "Si desidera creare una nuova cartella?\nDopo aver creato la cartella chiudere la finestra e "
              "selezionare nuovamente la cartella nel riquadro 'percorso'");
    EXPECT_EQ(m_ctx.messaggi.Mostrati()[1].pulsanti, Pulsanti::OkAnnulla);
    // The folder window adds "Nuova_Installazione" below the path typed in it. The result ends
    // with a separator, so further down the file name is appended without one.
    const QString creata = Nuova() + QDir::separator() + "Nuova_Installazione" + QDir::separator();
    EXPECT_EQ(Testo(*finestra, "txtDatabase"), creata);
    EXPECT_EQ(finestra->PercorsoDirNuova(), creata);
    EXPECT_TRUE(Visibile(*finestra, "DirNuova"));

    Clicca(*finestra, "Cmd_Ok");
    ExpectMessaggio(m_ctx.messaggi,
                    "E' ora necessario riavviare l'applicativo ed effettuare la fase di installazione.",
                    "Nuova Richiesta", Icona::Informazione);
    EXPECT_TRUE(finestra->FineProgrammaRichiesta());
    // "Salva" closes the current database before the program ends, whereas the confirm button of
    // the folder row leaves it open.
    EXPECT_FALSE(ctx().DatabaseAperto->Aperto());
    EXPECT_EQ(DatabaseNelleImpostazioni(), creata + "TORVEXIN.mdb");
}

TEST_F(NuovaInstallazione, UnaCartellaConUnaBaseDatiVieneRifiutata)
{
    // Neither the name nor the content matters: a one-byte file with an upper-case extension is
    // enough to count as a database already in the folder.
    supporto::ScriviByte(Nuova() + "/vecchia copia.MDB", "x");
    auto finestra = Apri("INSTALLA");
    ScegliCartellaNuova(*finestra, Nuova());
    const QString rifiuto = "Attenzione nella cartella specificata esiste già un file '.mdb'.\n"
                            "Impossibile crearne uno nuovo.";

    Clicca(*finestra, "CmdDir1Close");
    ExpectMessaggio(m_ctx.messaggi, rifiuto, "Nuova Proposta", Icona::Critico);
    // The confirm button leaves the folder row open after the refusal, so another folder can be
    // picked at once; "Salva" gives the same refusal but hides the row.
    EXPECT_TRUE(Visibile(*finestra, "DirNuova"));
    Clicca(*finestra, "Cmd_Ok");
    ExpectMessaggio(m_ctx.messaggi, rifiuto, "Nuova Proposta", Icona::Critico);
    EXPECT_FALSE(Visibile(*finestra, "DirNuova"));

    EXPECT_FALSE(finestra->FineProgrammaRichiesta());
    EXPECT_FALSE(QFile::exists(NuovoFile()));
    ExpectNienteRegistrato();
}

TEST_F(NuovaInstallazione, SenzaModelloIlProgrammaTerminaSenzaRegistrareNulla)
{
    // Takes away the template that the fixture put in the program folder, leaving the destination
    // folder valid, so the missing template is the only reason to fail.
    ASSERT_TRUE(QFile::remove(ctx().PercorsoInCartellaProgramma("TORVEXIN.zzz")));
    auto finestra = Apri();
    Clicca(*finestra, "opt_Nuova");
    ScegliCartellaNuova(*finestra, Nuova());
    Clicca(*finestra, "Cmd_Ok");
    ExpectMessaggio(m_ctx.messaggi,
                    "Il file 'TORVEXIN.zzz' non è presente nella cartella\n" +
                        Nativo(ctx().CartellaProgramma()) +
                        "\nContattare l'assistenza tecnica riportando il presente messaggio.",
                    "Nuova Richiesta Avvio Attivtà", Icona::Critico);
    // Unlike the other refusals this one ends the program, because no choice in the window could
    // supply the template. Even so, no path may be stored.
    EXPECT_TRUE(finestra->FineProgrammaRichiesta());
    ExpectNienteRegistrato();
}

TEST_F(NuovaInstallazione, UnaCopiaImpossibileVieneSegnalataELaFinestraRestaAperta)
{
    // This folder is never created, so the template is found but the copy has nowhere to go. The
    // scripted picker returns the path all the same.
    const QString mancante = Nativo(m_dati.filePath("non-esiste"));
    auto finestra = Apri("INSTALLA");
    ScegliCartellaNuova(*finestra, mancante);
    Clicca(*finestra, "CmdDir1Close");
    ASSERT_EQ(m_ctx.messaggi.Mostrati().size(), 1u);
    // Only the beginning is compared, because what follows the last line feed is the part of the
    // text this test does not fix.
    EXPECT_TRUE(m_ctx.messaggi.Ultimo().testo.startsWith(
        "Impossibile creare la nuova base dati nella cartella\n" + mancante + "\n"));
    EXPECT_EQ(m_ctx.messaggi.Ultimo().titolo, "Nuova Richiesta");
    EXPECT_EQ(m_ctx.messaggi.Ultimo().icona, Icona::Critico);
    EXPECT_FALSE(finestra->FineProgrammaRichiesta());
    EXPECT_TRUE(finestra->isVisible());
    // The paths must be stored only after a successful copy; otherwise the next start would look
    // for a database that was never made.
    ExpectNienteRegistrato();
}

TEST_F(Impostazioni, EsciChiudeConUnaBaseDatiAltrimentiChiedeConferma)
{
    auto finestra = Apri();
    Clicca(*finestra, "CmdEsci");
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_FALSE(finestra->FineProgrammaRichiesta());
    EXPECT_TRUE(m_ctx.messaggi.Mostrati().empty());

    // Points the context at a file in a folder that does not exist, which makes the window treat
    // the program as having no database.
    ctx().PercorsoDatabase = Nativo(m_dati.filePath("manca/TORVEXIN.mdb"));
    // The second window is built before the assignment destroys the first one, so for a moment
    // both exist.
    finestra = Apri();
    m_ctx.messaggi.Rispondi(Risposta::No);
    Clicca(*finestra, "CmdEsci");
    ExpectMessaggio(
        m_ctx.messaggi,
        "Non è stata selezionata una base dati.\nConfermando la scelta si uscirà \ndall'applicativo.\n"
        "Confermi l'uscita?",
        "Selezione base dati", Icona::Informazione, Pulsanti::SiNo);
    // Answering No must leave everything as it was; the same button is then pressed again with Si,
    // which closes the window and asks for the program to end.
    EXPECT_TRUE(finestra->isVisible());
    m_ctx.messaggi.Rispondi(Risposta::Si);
    Clicca(*finestra, "CmdEsci");
    EXPECT_TRUE(finestra->FineProgrammaRichiesta());
    EXPECT_FALSE(finestra->isVisible());
}

TEST_F(Impostazioni, AiutoEF1DiconoDoveSiTrovaLaGuida)
{
    auto finestra = Apri();
    Clicca(*finestra, "cmdHelp");
    // F1 is sent to the text box and not to the window, to show that the key works while the focus
    // is in a field. It must give the same message as the button.
    QTest::keyClick(finestra->txtDatabase, Qt::Key_F1);
    ASSERT_EQ(m_ctx.messaggi.Mostrati().size(), 2u);
    for (const auto& messaggio : m_ctx.messaggi.Mostrati()) {
        EXPECT_EQ(messaggio.testo,
                  "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova "
                  "nella cartella " +
                      Nativo(ctx().CartellaProgramma()));
        EXPECT_EQ(messaggio.titolo, "TORVEXIN");
        EXPECT_EQ(messaggio.pulsanti, Pulsanti::Ok);
    }
}

} // namespace

namespace {

// Every mode of the window keeps its texts whole and apart, at the normal and at a large font:
// the choice of an existing database, a new installation (longer instructions, then the folder
// row, then the confirm button) and the installation mode that offers only the new one.
TEST_F(Impostazioni, Impaginazione)
{
    for (const bool grandi : {false, true}) {
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        auto finestra = Apri();
        support::VerificaImpaginazione(*finestra, QStringLiteral("esistente"));
        Clicca(*finestra, "opt_Nuova");
        support::VerificaImpaginazione(*finestra, QStringLiteral("nuova installazione"));
        // Annulla refuses the creation of a folder, which is what brings up the folder row checked
        // next.
        m_ctx.messaggi.Rispondi(Risposta::Annulla);
        Clicca(*finestra, "cmdSfoglia");
        ASSERT_TRUE(Visibile(*finestra, "DirNuova"));
        support::VerificaImpaginazione(*finestra, QStringLiteral("nuova installazione, cartella"));
        // The long name tests the row with a wide path; the folder does not have to exist, since
        // nothing is copied in this test.
        m_ctx.selettori.RispondiCartella(Nativo(m_dati.filePath("una cartella dal nome piuttosto lungo")));
        Clicca(*finestra, "DirNuova_Scegli");
        support::VerificaImpaginazione(*finestra, QStringLiteral("nuova installazione, cartella scelta"));
        // Going back to the first option hides the controls added by the steps above, so the
        // layout is checked again for gaps or overlaps they may leave.
        Clicca(*finestra, "opt_Esistente");
        support::VerificaImpaginazione(*finestra, QStringLiteral("di nuovo esistente"));

        auto installa = Apri(frame::ModalitaInstalla);
        support::VerificaImpaginazione(*installa, QStringLiteral("INSTALLA"));
    }
}

} // namespace
