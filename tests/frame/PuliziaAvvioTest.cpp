/*
 * Runs the program's start on a temporary folder filled with leftovers, then compares the folders'
 * contents and the files' permissions with what must remain. Leftovers of interrupted writes carry
 * a process id in their name, so the tests plant names with the id of a finished process beside
 * names that must survive. The order matters: settings, database path and recorded folders have to
 * be in place before InizializzaProcedura, which does the cleaning and opens the database. One
 * test obtains its leftover from a real child process killed halfway through a copy.
 */
#include "frame/PuliziaAvvio.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "ArchiviDiProva.h"
#include "frame/CopiaSicurezza.h"
#include "frame/Manutenzione.h"
#include "frame/SequenzaAvvio.h"
#include "support/ContestoDiProva.h"
#include "support/FiglioUcciso.h"
#include "support/FileDiProva.h"
#include "support/LocaleTemporaneo.h"

namespace {

// The id of a process that has ended.
QString ProcessoFinito()
{
    QProcess finito;
    finito.start(QStringLiteral("true"));
    EXPECT_TRUE(finito.waitForFinished());
    return QString::number(finito.processId() > 0 ? finito.processId() : 999999);
}

// Hidden entries are listed too, so a forgotten dot file would show up. The sort by name is
// case-sensitive, which is why TORVEXIN.zip comes before note.txt in the expected lists. A folder
// that does not exist also gives an empty list.
QStringList Contenuto(const QString& cartella)
{
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(PuliziaAvvio, AllAvvioSparisconoIResiduiDelleCorseUcciseENientAltro)
{
    supporto::LocaleTemporaneo locale(supporto::LocaleTemporaneo::Italia());
    supporto::ContestoDiProva c;
    const QString programma = c.cartella.Percorso();
    const QString database = QDir::toNativeSeparators(c.cartella.File("dati/TORVEXIN.mdb"));
    ASSERT_TRUE(QDir(programma).mkpath("dati"));
    ASSERT_TRUE(QDir(programma).mkpath("copie"));
    ASSERT_TRUE(QFile::copy(archivi::Modello(), database));
    // These settings name no folder for the copies, so "copie" becomes known to the start through
    // the backup made below.
    c.cartella.ScriviIni(QStringLiteral("[BaseDati]\nDatabase=%1\n").arg(database));
    c->FileINI.SetNomeFile(c.cartella.PercorsoIni());
    c->FileINI.SetSezione(QStringLiteral("BaseDati"));
    c->PercorsoDatabase = database;

    // A backup records its folder before it writes there.
    const frame::EsitoCopia backup = frame::EseguiBackup(*c, c.cartella.File("copie/TORVEXIN.bak"));
    ASSERT_TRUE(backup.riuscito) << backup.motivo.toStdString();

    const QString morto = ProcessoFinito();
    // The test's own process is certainly running, so a folder carrying its id stands for the work
    // of another copy of the program still in use.
    const QString vivo = QString::number(QCoreApplication::applicationPid());
    supporto::ScriviByte(c.cartella.File("TORVEXIN.tmp"), "copia di lavoro");
    supporto::ScriviByte(c.cartella.File("C_TORVEXIN.mdb"), "compattazione");
    ASSERT_TRUE(QDir(programma).mkpath("DBUnzip-" + morto + "-aaaaaa"));
    supporto::ScriviByte(c.cartella.File("DBUnzip-" + morto + "-aaaaaa/TORVEXIN.mdb"), "copia intera");
    ASSERT_TRUE(QDir(programma).mkpath("DBUnzip-" + vivo + "-bbbbbb"));
    // The temporary name is the final name, then a dot, the process id, a hyphen, six letters and
    // ".tmp". The final name in front differs from folder to folder, so the id is what marks the
    // file as a leftover.
    supporto::ScriviByte(c.cartella.File("dati/TORVEXIN.mdb." + morto + "-cccccc.tmp"), "mezza");
    supporto::ScriviByte(c.cartella.File("copie/TORVEXIN.zip." + morto + "-dddddd.tmp"), "mezzo archivio");
    supporto::ScriviByte(c.cartella.File("copie/note.txt"), "dell'utente");
    // A load killed while it kept the failed database aside, and one killed while archiving.
    ASSERT_TRUE(QDir(programma).mkpath("BAD"));
    ASSERT_TRUE(QDir(programma).mkpath("CAR"));
    supporto::ScriviByte(c.cartella.File("BAD/TORVEXIN.bad." + morto + "-eeeeee.tmp"), "copia intera");
    supporto::ScriviByte(c.cartella.File("BAD/qv_oper.bad"), "messo da parte");
    supporto::ScriviByte(c.cartella.File("CAR/qv_oper.car." + morto + "-ffffff.tmp"), "mezzo");

    // Everything planted above must exist by now, because the cleaning happens inside this call.
    frame::InizializzaProcedura(*c, {});

    EXPECT_TRUE(c->DatabaseAperto->Aperto());
    EXPECT_FALSE(QFileInfo::exists(c.cartella.File("TORVEXIN.tmp")));
    EXPECT_FALSE(QFileInfo::exists(c.cartella.File("C_TORVEXIN.mdb")));
    EXPECT_FALSE(QFileInfo::exists(c.cartella.File("DBUnzip-" + morto + "-aaaaaa")));
    EXPECT_TRUE(QFileInfo::exists(c.cartella.File("DBUnzip-" + vivo + "-bbbbbb"))) << "a running copy's";
    // The lock file is expected because the start leaves the database open; it is not a leftover.
    EXPECT_EQ(Contenuto(c.cartella.File("dati")), QStringList({"TORVEXIN.mdb", "TORVEXIN.mdb.lock"}));
    // The backup was asked for as TORVEXIN.bak, but the archive in the folder has the .zip ending.
    // The user's note.txt is untouched.
    EXPECT_EQ(Contenuto(c.cartella.File("copie")), QStringList({"TORVEXIN.zip", "note.txt"}));
    EXPECT_EQ(Contenuto(c.cartella.File("BAD")), QStringList({"qv_oper.bad"}));
    EXPECT_EQ(Contenuto(c.cartella.File("CAR")), QStringList());
}

// A program folder whose settings name the database "dati/TORVEXIN.mdb" and the folder of the
// dated copies "copie"; the data folder is the program folder, as the start sets it.
class AvvioSuCartella : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(c.cartella.Percorso()).mkpath("dati"));
        ASSERT_TRUE(QDir(c.cartella.Percorso()).mkpath("copie"));
        const QString database = QDir::toNativeSeparators(File("dati/TORVEXIN.mdb"));
        ASSERT_TRUE(QFile::copy(archivi::Modello(), database));
        // CartellaCopie is written here, so the tests on this fixture reach "copie" through the
        // settings and need no backup first.
        c.cartella.ScriviIni(QStringLiteral("[BaseDati]\nDatabase=%1\nCartellaCopie=%2\n")
                                 .arg(database, QDir::toNativeSeparators(File("copie"))));
        c->FileINI.SetNomeFile(c.cartella.PercorsoIni());
        c->FileINI.SetSezione(QStringLiteral("BaseDati"));
        c->PercorsoDatabase = database;
    }
    QString File(const QString& relativo) const { return c.cartella.File(relativo); }
    // Writes the file, with its folder, readable by everyone.
    void Scrivi(const QString& relativo, const QByteArray& contenuto)
    {
        // For a bare file name path() is ".", so mkpath succeeds on the program folder itself and
        // the same helper serves names with and without a folder.
        ASSERT_TRUE(QDir(c.cartella.Percorso()).mkpath(QFileInfo(relativo).path()));
        supporto::ScriviByte(File(relativo), contenuto);
        supporto::RendiLeggibileATutti(File(relativo));
    }

    // Declared before the context, so the Italian locale is already in force when the context is
    // built and is still there when it is destroyed.
    supporto::LocaleTemporaneo locale{supporto::LocaleTemporaneo::Italia()};
    supporto::ContestoDiProva c;
};

// Names of copies are told from other files by their exact shape: backup.001 to backup.003 count
// and backup.004 does not, TORVEXIN.old counts and appunti.old does not. The dated names carry
// their digits in two orders, 14032026 after the project and 20260314 after _PPU_, and both must
// be recognised.
TEST_F(AvvioSuCartella, OgniCopiaDellaBaseDatiDiventaLeggibileSoloDalProprietario)
{
    // Where the program keeps whole copies of the database, as an older run left them.
    const QStringList copie = {"TORVEXIN.ren",
                               "BAD/TORVEXIN.bad",
                               "backup.001",
                               "backup.002",
                               "backup.003",
                               "dati/TORVEXIN.mdb_IMPORT",
                               "dati/TORVEXIN.old",
                               "BackupDB/TORVEXIN.mdb",
                               "copie/TORVEXIN-CO-P1-14032026103000.mdb",
                               "copie/TORVEXIN_PPU_20260314103000.mdb",
                               "Export-P1-14032026103000-TORVEXIN.mdb"};
    // Files that are not copies of it keep their mode.
    const QStringList altri = {"note.txt", "backup.004", "copie/leggimi.txt", "BAD/QV_OPER.BAD", "dati/appunti.old"};
    // Both groups start out readable by everyone, so an owner-only file afterwards owes its mode
    // to the start.
    for (const QString& nome : copie + altri) {
        Scrivi(nome, "copia");
    }
    supporto::RendiLeggibileATutti(c->PercorsoDatabase);

    frame::InizializzaProcedura(*c, {});

    EXPECT_TRUE(c->DatabaseAperto->Aperto());
    EXPECT_TRUE(supporto::SoloDelProprietario(c->PercorsoDatabase));
    for (const QString& nome : copie) {
        EXPECT_TRUE(supporto::SoloDelProprietario(File(nome))) << nome.toStdString();
    }
    for (const QString& nome : altri) {
        EXPECT_TRUE(QFile::permissions(File(nome)).testFlag(QFileDevice::ReadOther)) << nome.toStdString();
    }
}

TEST_F(AvvioSuCartella, NelleCartelleCheIlProgrammaScriveSparisconoITemporaneiDeiProcessiFiniti)
{
    const QString morto = ProcessoFinito();
    // The folder the user chose for the last file the program put outside its own folders.
    const QTemporaryDir scelta;
    // The chosen folder lies outside the program folder and is in no setting; this record is what
    // leads the start to it, so it must precede InizializzaProcedura.
    frame::RegistraCartellaArchivio(*c, scelta.path());
    const QStringList cartelle = {"copie",          "Anticipi",  "CertificazioniRevisore", "TrasmissioniR1",
                                  "TabDecodCar",    "BackupDB",  "CARICATI",               "dati"};
    for (const QString& cartella : cartelle) {
        Scrivi(cartella + "/qv_PraticaRata1.car." + morto + "-aB3dE9.tmp", "mezzo");
        // The .tmp ending alone is no reason to delete: this name holds no process id and must
        // survive in the same folder where its neighbour disappears.
        Scrivi(cartella + "/appunti.tmp", "dell'utente");
    }
    supporto::ScriviByte(scelta.filePath("Export.txt." + morto + "-aB3dE9.tmp"), "mezzo");
    supporto::ScriviByte(scelta.filePath("Export.txt"), "dell'utente");

    frame::InizializzaProcedura(*c, {});

    for (const QString& cartella : cartelle) {
        const QStringList attesi =
            cartella == "dati" ? QStringList{"TORVEXIN.mdb", "TORVEXIN.mdb.lock", "appunti.tmp"} : QStringList{"appunti.tmp"};
        EXPECT_EQ(Contenuto(File(cartella)), attesi) << cartella.toStdString();
    }
    EXPECT_EQ(Contenuto(scelta.path()), QStringList{"Export.txt"});
}

// A dated copy of the database (the one the section-1 save makes) in a process of its own, on the
// program folder it is given, stopped once the copy is whole under its temporary name.
TEST(PuliziaAvvioFiglio, CopiaDatataFermataPrimaDelNome)
{
    const QString cartella = supporto::ArgomentoFiglio();
    // In an ordinary run of the suite there is no argument, so the test ends at once and passes.
    // It does its work when another test launches it with a folder.
    if (cartella.isEmpty()) {
        return;
    }
    supporto::ContestoFiglio figlio(cartella);
    figlio.ctx.PercorsoDatabase = QDir(cartella).filePath(QStringLiteral("dati/TORVEXIN.mdb"));
    figlio.ctx.NumPratica = QStringLiteral("P1");
    // The probe ties the stop to one step and to names of this copy, P1 being the project number
    // set just above. It must be installed before the copy starts.
    figlio.ctx.SondaFile = supporto::FermaAlPasso(QStringLiteral("copiato"), QStringLiteral("TORVEXIN-CO-P1-"));
    frame::SalvaCopiaBaseDati(figlio.ctx, QStringLiteral("CO"));
}

TEST_F(AvvioSuCartella, UnaCopiaDatataUccisaNonLasciaResiduiDopoLAvvio)
{
    // Starts the child test by its full name on this fixture's folder and returns after it was
    // killed, so the files below are what a real interruption leaves.
    supporto::UccidiAlPunto(QStringLiteral("PuliziaAvvioFiglio.CopiaDatataFermataPrimaDelNome"), c.cartella.Percorso());
    // The killed copy is whole under its temporary name, and readable by its owner only.
    const QStringList residui = QDir(File("copie")).entryList({"TORVEXIN-CO-P1-*.mdb.*.tmp"}, QDir::Files);
    ASSERT_EQ(residui.size(), 1) << Contenuto(File("copie")).join(' ').toStdString();
    EXPECT_TRUE(supporto::SoloDelProprietario(File("copie/" + residui.front())));

    frame::InizializzaProcedura(*c, {});

    // Nothing may remain: neither the temporary file nor a copy under its final name, which the
    // child never reached.
    EXPECT_EQ(Contenuto(File("copie")), QStringList());
}

} // namespace
