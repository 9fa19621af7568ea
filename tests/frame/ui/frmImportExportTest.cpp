/*
 * Runs a database transfer between two simulated computers and checks the messages, files and
 * flags it leaves behind. Installazione builds one computer; scripted answers for pickers and
 * message boxes are queued first, then the window's click handler is called directly and runs to
 * its end before the checks. The export writes a package, closes the database and marks it as
 * exported; the import unpacks into a chosen folder and points the settings file there.
 * ScegliDestinazione operates the real folder dialog met on the way. Other tests cover a failed
 * import, refusals and window layout.
 */
#include "frame/ui/frmImportExport.h"

#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "../ArchiviDiProva.h"
#include "frame/Manutenzione.h"
#include "frame/SceltaDatabase.h"
#include "frame/ui/frmImpExp_Avvio.h"
#include "frame/ui/frmPercorso.h"
#include "frame/ui/frmZip_ImpExp.h"
#include "platform/Archivio.h"
#include "support/ContestoDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

using archivi::Contenuto;
using archivi::Leggi;
using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

using supporto::Nativo;

namespace {

// One installation: its program folder (settings file with a service credential, template) and
// its database, open.
struct Installazione
{
    // The order matters: the database path is set first because both the database creation and the
    // settings text use it, and the database is opened last, when the file it names exists.
    explicit Installazione(const QString& denominazione)
    {
        ctx().PercorsoDatabase = Nativo(dati.filePath("TORVEXIN.mdb"));
        archivi::CreaBaseDati(ctx().PercorsoDatabase, denominazione);
        // The PWD entry is there so that the import test can check that the password does not
        // reach the other computer.
        c.cartella.ScriviIni(QStringLiteral("[BaseDati]\nDatabase=%1\n[CONNESSIONE]\nPWD=segreto\n")
                                 .arg(ctx().PercorsoDatabase));
        EXPECT_TRUE(QFile::copy(archivi::Modello(), c.cartella.File("TORVEXIN.zzz")));
        // The trailing separator is part of the value: the expected history text appends " - a - "
        // straight after this folder.
        ctx().CartellaDati = Nativo(c.cartella.Percorso() + "/");
        frame::RiapriBaseDati(ctx());
    }
    platform::Contesto& ctx() { return c.ctx(); }
    // The pointer is tested first, so a context with no database object counts as closed instead
    // of crashing the test.
    bool Aperta() { return ctx().DatabaseAperto && ctx().DatabaseAperto->Aperto(); }

    supporto::ContestoDiProva c;
    // Removed with its content when the object is destroyed; as each Installazione has its own,
    // sender and receiver cannot share a database file.
    QTemporaryDir dati;
};

// Picks the folder in the destination picker when it opens, through its browse button.
void ScegliDestinazione(Installazione& inst, const QString& cartella, QString* etichetta = nullptr)
{
    // The picker blocks its caller while it is open, so the clicks are queued beforehand and run
    // from the first event loop that starts afterwards. Call this right before the import click.
    // The installation and the label string are captured by reference and pointer and must still
    // exist when the timer fires; the folder is copied.
    QTimer::singleShot(0, [&inst, cartella, etichetta] {
        for (QWidget* finestra : QApplication::topLevelWidgets()) {
            if (auto* percorso = qobject_cast<frame::frmPercorso*>(finestra);
                percorso && percorso->isVisible()) {
                if (etichetta != nullptr) {
                    *etichetta = percorso->Label1->text();
                }
                // The answer is queued before the browse button is clicked, because that click is
                // what asks for a folder.
                inst.c.selettori.RispondiCartella(cartella);
                percorso->Dir1_Scegli->click();
                percorso->cmdSeleziona->click();
                return;
            }
        }
        // Reached when no visible picker was found, so an import that never asks for the
        // destination fails here with a clear reason.
        ADD_FAILURE() << "frmPercorso non aperta";
    });
}

// Compares the whole sequence of boxes, in order, by text, title, icon and buttons. An extra or
// missing box fails on the count before any content is compared.
void ExpectMessaggi(const supporto::MessaggiScriptati& messaggi,
                    const std::vector<supporto::MessaggioMostrato>& attesi)
{
    // An ASSERT leaves this helper but not the calling test; it is needed here because the loop
    // indexes both lists with the size of the expected one.
    ASSERT_EQ(messaggi.Mostrati().size(), attesi.size());
    for (size_t i = 0; i < attesi.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(messaggi.Mostrati()[i].testo, attesi[i].testo);
        EXPECT_EQ(messaggi.Mostrati()[i].titolo, attesi[i].titolo);
        EXPECT_EQ(messaggi.Mostrati()[i].icona, attesi[i].icona);
        EXPECT_EQ(messaggi.Mostrati()[i].pulsanti, attesi[i].pulsanti);
    }
}

const QString AvvisoSceltaImporta =
    QStringLiteral("Selezionare il percorso nel quale è memorizzato il file\ncompresso (Export_TORVEXIN.zip) "
                   "contenente la base\n"
                   "dati esportata in precedenza");
const QString AvvisoDestinazione = QStringLiteral(
    "Selezionare il percorso nel quale importare la base dati.\nATTENZIONE: Eventuali basi dati "
    "esistenti nel percorso\nindicato saranno cancellate.");

TEST(frmImportExport, EsportaEImportaInUnAltraCartella)
{
    QTemporaryDir cartelle;
    const QString pacchetto = cartelle.filePath("pacchetto");
    const QString destinazione = cartelle.filePath("destinazione");
    QDir().mkpath(pacchetto);
    QDir().mkpath(destinazione);

    Installazione mittente(QStringLiteral("Ente di formazione"));
    // The export is given the folder without a final separator, yet its messages and history show
    // it with one, so the expected texts use this second form.
    const QString cartellaPacchetto = Nativo(pacchetto + "/");
    mittente.c.selettori.RispondiCartella(Nativo(pacchetto));
    // The two answers go to the opening notice and to the confirmation, in that order. The two
    // closing notices are shown without a scripted answer.
    mittente.c.messaggi.Rispondi(Risposta::Ok);
    mittente.c.messaggi.Rispondi(Risposta::Si);
    frame::frmImportExport esporta(mittente.ctx());
    int segnali = 0;
    // Counts the emissions instead of noting that one happened, so a request to end the program
    // sent twice would fail the check below.
    QObject::connect(&esporta, &frame::frmImportExport::ProgrammaDaTerminare, [&segnali] { ++segnali; });
    esporta.CmdEsporta_Click();

    ExpectMessaggi(mittente.c.messaggi,
                   {{"Selezionare il percorso nel quale memorizzare il file\ncompresso (Export_TORVEXIN.zip) "
                     "contenente tutti i file\nnecessari per esportare la base dati corrente",
                     "Importa base dati", Icona::Informazione, Pulsanti::Ok},
                    {"La base dati verrà esportata su: " + cartellaPacchetto + "\nConfermi?",
                     "Esporta base dati", Icona::Esclamazione, Pulsanti::SiNo},
                    {"Esportazione eseguita con successo.", "TORVEXIN", Icona::Informazione, Pulsanti::Ok},
                    {"ESPORTAZIONE COMPLETATA\nL'applicativo verrà terminato.", "TORVEXIN",
                     Icona::Esclamazione, Pulsanti::Ok}});
    EXPECT_TRUE(esporta.FineProgrammaRichiesta());
    EXPECT_EQ(segnali, 1);
    EXPECT_FALSE(mittente.Aperta());
    // List equality includes order and length: the package must hold the database, settings and
    // template, in this order and with nothing else.
    EXPECT_EQ(platform::Archivio::Voci(pacchetto + "/Export_TORVEXIN.zip"),
              QStringList({"TORVEXIN.mdb", "TORVEXIN.ini", "TORVEXIN.zzz"}));

    // The local database is marked as exported, so the next start asks for the start mode.
    frame::RiapriBaseDati(mittente.ctx());
    // The newest history row comes first. The three columns are joined into one string, so a
    // single comparison covers the flag, the date and both folders.
    EXPECT_EQ(
        mittente.ctx().DatabaseAperto->ValoreScalare(
            "SELECT Flag || ' ' || Data || ' ' || Descrizione FROM U_StoricoImpExp ORDER BY rowid DESC"),
        "E 14/03/2026 Esportazione: da " + mittente.ctx().CartellaDati + " - a - " + cartellaPacchetto);
    frame::frmImpExp_Avvio avvio(mittente.ctx());
    EXPECT_TRUE(avvio.Esportata());
    // The export had left this database closed; the checks above reopened it, so it is closed
    // again before the second installation is built.
    mittente.ctx().DatabaseAperto->Chiudi();

    // The other computer, started in import start mode.
    Installazione ricevente(QStringLiteral("Nessuno"));
    ricevente.ctx().ModalitaAvvio = QStringLiteral("Avvio_Importa");
    frame::frmImportExport importa(ricevente.ctx());
    importa.SoloImportazione();
    // A child of a window that is not shown reports itself as not visible, so without this call
    // the two checks below would pass even if nothing had been hidden.
    importa.show();
    EXPECT_FALSE(importa.CmdEsporta->isVisible());
    EXPECT_FALSE(importa.Label1->isVisible());
    // The import asks for the package file itself, while the export asked for a folder.
    ricevente.c.selettori.RispondiFile(Nativo(pacchetto + "/Export_TORVEXIN.zip"));
    ricevente.c.messaggi.Rispondi(Risposta::Ok);
    ricevente.c.messaggi.Rispondi(Risposta::Si);
    QString etichetta;
    // Queued before the click, since cmdImporta_Click returns only when the import is over and the
    // picker is long closed.
    ScegliDestinazione(ricevente, Nativo(destinazione), &etichetta);
    importa.cmdImporta_Click();

    ExpectMessaggi(ricevente.c.messaggi,
                   {{AvvisoSceltaImporta, "Importa base dati", Icona::Informazione, Pulsanti::Ok},
                    {"La base dati verrà importata da: " + cartellaPacchetto +
                         "\nEventuali basi dati locali verranno perse.\nConfermi?",
                     "Importa base dati", Icona::Esclamazione, Pulsanti::SiNo},
                    {AvvisoDestinazione, "Importa base dati", Icona::Informazione, Pulsanti::Ok},
                    {"Importazione eseguita con successo", "TORVEXIN", Icona::Informazione, Pulsanti::Ok},
                    {"IMPORTAZIONE COMPLETATA\nL'applicativo verrà terminato.", "TORVEXIN",
                     Icona::Esclamazione, Pulsanti::Ok}});
    EXPECT_EQ(etichetta, "Selezionare il percorso di destinazione del file di esportazione");
    EXPECT_TRUE(importa.FineProgrammaRichiesta());
    EXPECT_EQ(Contenuto(destinazione),
              QStringList({"Import.log", "TORVEXIN.ini", "TORVEXIN.mdb", "TORVEXIN.zzz"}));
    // Compared byte for byte, including the quotes and the CRLF ending. The source folder ends
    // with a separator and the destination does not, because each is written as the program
    // received or derived it.
    EXPECT_EQ(
        Leggi(destinazione + "/Import.log"),
        ("\"Importazione: da " + cartellaPacchetto + " - a - " + Nativo(destinazione) + "\"\r\n").toUtf8());
    // The sender's settings contain PWD=segreto; the copy that arrives with the package must no
    // longer carry it.
    EXPECT_FALSE(Leggi(destinazione + "/TORVEXIN.ini").contains("segreto"));
    // SetSezione chooses the section that the following Leggi reads. This is the receiver's own
    // settings file, which the import must redirect to the new database.
    ricevente.ctx().FileINI.SetSezione("BaseDati");
    const QString importata = ricevente.ctx().FileINI.Leggi("Database", "");
    EXPECT_EQ(importata, Nativo(destinazione + "/TORVEXIN.mdb"));
    // The sender's database was created as "Ente di formazione" and the receiver's as "Nessuno",
    // so the name proves which of the two the settings now point to.
    EXPECT_EQ(archivi::Denominazione(importata), "Ente di formazione");
    // The path just read from the settings is put into the context by hand, so that the reopening
    // below acts on the imported copy.
    ricevente.ctx().PercorsoDatabase = importata;
    frame::RiapriBaseDati(ricevente.ctx());
    EXPECT_FALSE(frame::VerificaStoricoImpExp(ricevente.ctx())) << "the package was made before the mark";
}

TEST(frmImportExport, UnImportazioneFallitaRestaInModalitaImportazione)
{
    QTemporaryDir cartelle;
    QDir().mkpath(cartelle.filePath("pacchetto"));
    QDir().mkpath(cartelle.filePath("destinazione"));
    // The package has the right name but holds only a settings file, so it passes the name check
    // and the import fails later, on the missing database.
    archivi::ScriviZip(cartelle.filePath("pacchetto/Export_TORVEXIN.zip"),
                       {{"TORVEXIN.ini", "[BaseDati]\r\n"}});

    Installazione ricevente(QStringLiteral("Locale"));
    // Kept as raw bytes to prove afterwards that the failed import did not rewrite the settings,
    // not even their line endings.
    const QByteArray ini = Leggi(ricevente.c.cartella.PercorsoIni());
    ricevente.ctx().ModalitaAvvio = QStringLiteral("Avvio_Importa");
    frame::frmImportExport importa(ricevente.ctx());
    ricevente.c.selettori.RispondiFile(Nativo(cartelle.filePath("pacchetto/Export_TORVEXIN.zip")));
    ricevente.c.messaggi.Rispondi(Risposta::Ok);
    ricevente.c.messaggi.Rispondi(Risposta::Si);
    ScegliDestinazione(ricevente, Nativo(cartelle.filePath("destinazione")));
    importa.cmdImporta_Click();

    EXPECT_EQ(ricevente.c.messaggi.Ultimo().testo,
              "Recupero fallito\nIl pacchetto non contiene la base dati.");
    EXPECT_EQ(ricevente.c.messaggi.Ultimo().titolo, "TORVEXIN");
    EXPECT_EQ(ricevente.c.messaggi.Ultimo().icona, Icona::Critico);
    EXPECT_FALSE(importa.FineProgrammaRichiesta());
    // After a failure the program must be able to try again: the start mode is kept, the outcome
    // is recorded as negative and the local database is open.
    EXPECT_EQ(ricevente.ctx().ModalitaAvvio, "Avvio_Importa");
    EXPECT_EQ(ricevente.ctx().EsitoImportExport, "Importa_NO");
    EXPECT_TRUE(ricevente.Aperta());
    EXPECT_EQ(Leggi(ricevente.c.cartella.PercorsoIni()), ini);
    EXPECT_TRUE(Contenuto(cartelle.filePath("destinazione")).isEmpty()) << "the package copy is removed";

    // The exit still warns that leaving ends the program.
    ricevente.c.messaggi.Rispondi(Risposta::No);
    importa.CmdEsci_Click();
    EXPECT_EQ(ricevente.c.messaggi.Ultimo().testo,
              "Terminando l'importazione il programma verrà terminato.\nUscire?");
    EXPECT_EQ(ricevente.c.messaggi.Ultimo().titolo, "Importazione base dati");
    EXPECT_EQ(ricevente.c.messaggi.Ultimo().icona, Icona::Critico);
    EXPECT_FALSE(importa.FineProgrammaRichiesta());
    // The same exit is tried with both answers: No leaves the end-of-program flag false, Yes sets
    // it.
    ricevente.c.messaggi.Rispondi(Risposta::Si);
    importa.CmdEsci_Click();
    EXPECT_TRUE(importa.FineProgrammaRichiesta());
}

TEST(frmImportExport, RifiutiERinunceLascianoTuttoComEra)
{
    QTemporaryDir cartelle;
    const QString pacchetto = cartelle.filePath("Export_TORVEXIN.zip");
    // The older package lies in the folder that the export will pick and that the import will
    // later name as its destination, so one file serves both refusals.
    archivi::ScriviZip(pacchetto, {{"vecchio.txt", "pacchetto precedente"}});
    const QByteArray precedente = Leggi(pacchetto);
    Installazione inst(QStringLiteral("Locale"));
    frame::frmImportExport finestra(inst.ctx());

    // Export: Yes to overwriting, then No to the confirmation keeps the older package.
    inst.c.selettori.RispondiCartella(Nativo(cartelle.path()));
    // Three answers for three boxes: the opening notice, the overwrite question and the final
    // confirmation. The overwrite question is therefore the second box, index 1 below.
    inst.c.messaggi.Rispondi(Risposta::Ok);
    inst.c.messaggi.Rispondi(Risposta::Si);
    inst.c.messaggi.Rispondi(Risposta::No);
    finestra.CmdEsporta_Click();
    EXPECT_EQ(inst.c.messaggi.Mostrati()[1].testo,
              "Nel percorso indicato, è già presente un file di esportazione. Sovrascrivere il file?");
    EXPECT_EQ(Leggi(pacchetto), precedente);
    EXPECT_TRUE(inst.Aperta());

    // Import: the package's name must match exactly.
    inst.c.messaggi.Azzera();
    // Differs from the expected name only in the case of its first letter. No answers are queued,
    // because the refusal comes before any confirmation.
    inst.c.selettori.RispondiFile(Nativo(cartelle.filePath("export_TORVEXIN.zip")));
    finestra.cmdImporta_Click();
    EXPECT_EQ(inst.c.messaggi.Ultimo().testo, "File per l'importazione non valido.");
    EXPECT_EQ(inst.c.messaggi.Ultimo().titolo, "Importazione");
    EXPECT_EQ(inst.c.messaggi.Ultimo().icona, Icona::Critico);

    // Import: the destination cannot be the package's folder; the database is open again.
    inst.c.messaggi.Azzera();
    inst.c.selettori.RispondiFile(Nativo(pacchetto));
    inst.c.messaggi.Rispondi(Risposta::Ok);
    inst.c.messaggi.Rispondi(Risposta::Si);
    // This is the folder that holds the package. The clash can be found only after the picker
    // closes, so the notice and the confirmation must be answered first.
    ScegliDestinazione(inst, Nativo(cartelle.path()));
    finestra.cmdImporta_Click();
    EXPECT_EQ(inst.c.messaggi.Ultimo().testo,
              "Il percorso di origine e quello di destinazione coincidono. Impossibile continuare.");
    EXPECT_EQ(inst.c.messaggi.Ultimo().titolo, "Importa base dati");
    EXPECT_TRUE(inst.Aperta());
    EXPECT_EQ(Leggi(pacchetto), precedente);
    EXPECT_FALSE(finestra.FineProgrammaRichiesta());

    inst.c.messaggi.Azzera();
    finestra.cmdAiuto_Click();
    EXPECT_EQ(inst.c.messaggi.Ultimo().testo,
              "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova nella cartella " +
                  Nativo(inst.c.cartella.Percorso()));
}

} // namespace

namespace {

// The transfer window (whole and reduced to the import), the folder picker of both directions
// and the worker's wait window keep their texts whole and apart, at the normal and a large font.
TEST(frmImportExport, Impaginazione)
{
    // One installation serves both passes; the windows are built anew in each.
    Installazione inst(QStringLiteral("Locale"));
    for (const bool grandi : {false, true}) {
        // Holds the enlarged font for the second pass only. It is declared before the windows, so
        // they are destroyed first and the font setting goes after them, at the end of the pass.
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        frame::frmImportExport finestra(inst.ctx());
        support::VerificaImpaginazione(finestra, QStringLiteral("completa"));
        frame::frmImportExport soloImporta(inst.ctx());
        // The window is shown first and reduced afterwards, the reverse of the transfer test, so
        // the layout must also hold when the export controls disappear from an open window.
        soloImporta.show();
        soloImporta.SoloImportazione();
        support::VerificaImpaginazione(soloImporta, QStringLiteral("solo importazione"));

        for (const QString& modalita : {frame::ModalitaImportaPacchetto, QString()}) {
            // Set before the picker is constructed, so that it opens with the texts of that
            // direction; the empty mode stands for the export.
            inst.ctx().ModalitaImpostazioni = modalita;
            frame::frmPercorso percorso(inst.ctx());
            support::VerificaImpaginazione(percorso, modalita.isEmpty() ? QStringLiteral("esportazione")
                                                                        : QStringLiteral("importazione"));
        }
        // An empty set of folders is enough here, since only the window's texts and their placing
        // are checked.
        frame::frmZip_ImpExp lavoro(inst.ctx(), frame::CartelleTrasferimento{});
        support::VerificaImpaginazione(lavoro);
    }
}

} // namespace
