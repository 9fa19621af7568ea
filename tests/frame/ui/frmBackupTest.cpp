/*
 * Drives the backup and restore window against a database file in a temporary folder, reading the
 * outcome from the recorded messages, the INI file and the files on disk. The fixture leaves the
 * database open; loading the window closes it and showing it disables the main window, and leaving
 * the window undoes both. The tests therefore look at file contents while the window is up and
 * query the database only after it has gone.
 */
#include "frame/ui/frmBackup.h"

#include <gtest/gtest.h>

#include <optional>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "../ArchiviDiProva.h"
#include "frame/Manutenzione.h"
#include "platform/Archivio.h"
#include "support/ContestoDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

using archivi::Leggi;
using platform::Icona;

using supporto::Nativo;

namespace {

class FrmBackup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Backups are written into "copie", so it must exist beforehand; the failure test relies
        // on a sibling folder, "manca", that is never made.
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("copie")));
        ctx().PercorsoDatabase = Nativo(m_dir.filePath("TORVEXIN.mdb"));
        archivi::CreaBaseDati(ctx().PercorsoDatabase, QStringLiteral("Originale"));
        // The data folder is kept apart from the folder of the database, so whatever a restore
        // leaves behind can be listed on its own.
        ctx().CartellaDati = Nativo(m_c.cartella.Percorso() + "/");
        frame::RiapriBaseDati(ctx());
        m_principale.show();
    }

    platform::Contesto& ctx() { return m_c.ctx(); }
    // A missing database object and a closed one both count as not open, so the tests don't depend
    // on which of the two the window leaves.
    bool Aperta() { return ctx().DatabaseAperto && ctx().DatabaseAperto->Aperto(); }
    QString Copie(const QString& nome) const { return Nativo(m_dir.filePath("copie/" + nome)); }
    QString FileBackup()
    {
        // The section is selected before each read because the INI object is shared with the
        // window, which may have moved it. The empty default makes an absent key and a blank one
        // look the same.
        ctx().FileINI.SetSezione("BaseDati");
        return ctx().FileINI.Leggi("FileBackup", "");
    }

    void ExpectUltimo(const QString& testo, const QString& titolo, Icona icona)
    {
        EXPECT_EQ(m_c.messaggi.Ultimo().testo, testo);
        EXPECT_EQ(m_c.messaggi.Ultimo().titolo, titolo);
        EXPECT_EQ(m_c.messaggi.Ultimo().icona, icona);
    }

    supporto::ContestoDiProva m_c;
    QTemporaryDir m_dir;
    QWidget m_principale;
};

// Full round trip: "Originale" is archived, the live database is changed to "Modificata", and the
// restore brings "Originale" back while "Modificata" ends up in BackupDB. The inner block destroys
// the first window before the second one is built.
TEST_F(FrmBackup, BackupERipristinoConLaFinestraPrincipaleDisabilitata)
{
    {
        frame::frmBackup finestra(ctx(), &m_principale);
        ASSERT_TRUE(finestra.Form_Load());
        finestra.show();
        EXPECT_FALSE(m_principale.isEnabled());
        EXPECT_TRUE(finestra.isEnabled());
        EXPECT_FALSE(Aperta());
        EXPECT_EQ(finestra.txtFileBak->text(), "");
        EXPECT_EQ(finestra.txtFileZip->text(), "");

        // The typed name keeps its folder; the archive is named after it with ".zip".
        finestra.txtFileBak->setText(Copie("copia.bak"));
        finestra.cmdConfermaBak_Click();
        ExpectUltimo("Backup eseguito con successo.", "TORVEXIN", Icona::Informazione);
        // The single entry carries the name of the database file, not the name typed for the
        // archive.
        EXPECT_EQ(platform::Archivio::Voci(Copie("copia.zip")), QStringList{"TORVEXIN.mdb"});
        EXPECT_EQ(FileBackup(), Copie("copia.zip"));
        EXPECT_TRUE(finestra.cmdConfermaBak->isEnabled());

        finestra.cmdEsci_0->click();
        EXPECT_TRUE(Aperta());
        EXPECT_TRUE(m_principale.isEnabled());
    }
    // Possible only because leaving the window reopened the database. From here the live data
    // differs from the archive, so the restore has something visible to undo.
    ctx().DatabaseAperto->Esegui("UPDATE Operatore SET Denominazione = 'Modificata'");

    frame::frmBackup finestra(ctx(), &m_principale);
    ASSERT_TRUE(finestra.Form_Load());
    finestra.show();
    EXPECT_EQ(finestra.txtFileBak->text(), Copie("copia.zip"));
    // Emptied so that the path checked after the tab change can only have been put there by that
    // change.
    finestra.txtFileZip->clear();
    finestra.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(finestra.txtFileZip->text(), Copie("copia.zip"));
    EXPECT_TRUE(finestra.optSost->isChecked());
    finestra.optAll->setChecked(true);
    finestra.cmdConfermaZip_Click();
    ExpectUltimo("Recupero eseguito con successo", "TORVEXIN", Icona::Informazione);
    EXPECT_EQ(archivi::Denominazione(m_c.cartella.File("BackupDB/TORVEXIN.mdb")), "Modificata");
    // A successful restore doesn't close the window, so the main window must stay disabled until
    // the close below.
    EXPECT_FALSE(m_principale.isEnabled());

    finestra.close();
    EXPECT_TRUE(m_principale.isEnabled());
    // Stops the test here if the database didn't reopen, since the next line goes through the
    // pointer.
    ASSERT_TRUE(Aperta());
    EXPECT_EQ(ctx().DatabaseAperto->ValoreScalare("SELECT Denominazione FROM Operatore"), "Originale");
    EXPECT_EQ(QDir(m_c.cartella.Percorso()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"BackupDB"});
}

// One window goes through a series of refusals and stays usable after each; only the last error,
// the name without extension, unloads it.
TEST_F(FrmBackup, RifiutiEFallimenti)
{
    frame::frmBackup finestra(ctx(), &m_principale);
    ASSERT_TRUE(finestra.Form_Load());
    finestra.cmdConfermaBak_Click();
    ExpectUltimo("Selezionare prima un nome per l'Archivio di Backup.", "Errore", Icona::Critico);
    finestra.cmdConfermaZip_Click();
    ExpectUltimo("Nessun file da ripristinare selezionato.", "Errore", Icona::Critico);

    // A restore refused leaves the database file as it was.
    const QByteArray baseDati = Leggi(ctx().PercorsoDatabase);
    // The database entry is a byte copy of the live file, so the extra altro.txt is enough to have
    // the archive refused.
    archivi::ScriviZip(Copie("TORVEXIN.zip"), {{"TORVEXIN.mdb", baseDati}, {"altro.txt", "x"}});
    finestra.txtFileZip->setText(Copie("TORVEXIN.zip"));
    finestra.cmdConfermaZip_Click();
    ExpectUltimo("Recupero fallito\nL'archivio non contiene una base dati dell'applicativo.", "TORVEXIN",
                 Icona::Critico);
    EXPECT_EQ(Leggi(ctx().PercorsoDatabase), baseDati);

    // A failed backup keeps the older archive and forgets the last backup.
    const QByteArray vecchio = Leggi(Copie("TORVEXIN.zip"));
    ctx().FileINI.SetSezione("BaseDati");
    // A value is stored first so that the empty one read after the failure proves it was erased,
    // not just never written.
    ctx().FileINI.Scrivi("FileBackup", Copie("TORVEXIN.zip"));
    finestra.txtFileBak->setText(Nativo(m_dir.filePath("manca/TORVEXIN.zip")));
    finestra.cmdConfermaBak_Click();
    // Only the opening is compared, because the reason that follows it is not fixed by this test.
    EXPECT_TRUE(m_c.messaggi.Ultimo().testo.startsWith("Backup fallito\n"));
    EXPECT_EQ(m_c.messaggi.Ultimo().icona, Icona::Critico);
    EXPECT_EQ(FileBackup(), "");
    EXPECT_EQ(Leggi(Copie("TORVEXIN.zip")), vecchio);

    // A name without extension is an error that unloads the window.
    finestra.txtFileBak->setText(Copie("senzapunto"));
    finestra.cmdConfermaBak_Click();
    ExpectUltimo("Errore 5\nChiamata di routine o argomento non validi.", "Errore", Icona::Critico);
    EXPECT_FALSE(finestra.Caricata());
    // The error path has to leave the same state as a normal exit: database open, main window
    // enabled, no request to end the program.
    EXPECT_TRUE(Aperta());
    EXPECT_TRUE(m_principale.isEnabled());
    EXPECT_FALSE(finestra.FineProgrammaRichiesta());
}

} // namespace

namespace {

// Both pages of the window keep their texts whole and apart, with long archive paths, at the
// normal and at a large font.
TEST_F(FrmBackup, Impaginazione)
{
    for (const bool grandi : {false, true}) {
        // Filled before the window is built, so the window is laid out with the large font, and
        // destroyed after it, as locals go in reverse order.
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        frame::frmBackup finestra(ctx(), &m_principale);
        ASSERT_TRUE(finestra.Form_Load());
        finestra.txtFileBak->setText(Copie("una cartella dal nome piuttosto lungo/TORVEXIN.zip"));
        support::VerificaImpaginazione(finestra, QStringLiteral("salvataggio"));
        finestra.SSTab1->setCurrentIndex(1);
        support::VerificaImpaginazione(finestra, QStringLiteral("recupero"));
        finestra.cmdEsci_1->click();
    }
}

} // namespace
