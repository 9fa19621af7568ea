#include "frame/PuliziaAvvio.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "ArchiviDiProva.h"
#include "frame/CopiaSicurezza.h"
#include "frame/SequenzaAvvio.h"
#include "support/ContestoDiProva.h"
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
    c.cartella.ScriviIni(QStringLiteral("[BaseDati]\nDatabase=%1\n").arg(database));
    c->FileINI.SetNomeFile(c.cartella.PercorsoIni());
    c->FileINI.SetSezione(QStringLiteral("BaseDati"));
    c->PercorsoDatabase = database;

    // A backup records its folder before it writes there.
    const frame::EsitoCopia backup = frame::EseguiBackup(*c, c.cartella.File("copie/TORVEXIN.bak"));
    ASSERT_TRUE(backup.riuscito) << backup.motivo.toStdString();

    const QString morto = ProcessoFinito();
    const QString vivo = QString::number(QCoreApplication::applicationPid());
    supporto::ScriviByte(c.cartella.File("TORVEXIN.tmp"), "copia di lavoro");
    supporto::ScriviByte(c.cartella.File("C_TORVEXIN.mdb"), "compattazione");
    ASSERT_TRUE(QDir(programma).mkpath("DBUnzip-" + morto + "-aaaaaa"));
    supporto::ScriviByte(c.cartella.File("DBUnzip-" + morto + "-aaaaaa/TORVEXIN.mdb"), "copia intera");
    ASSERT_TRUE(QDir(programma).mkpath("DBUnzip-" + vivo + "-bbbbbb"));
    supporto::ScriviByte(c.cartella.File("dati/TORVEXIN.mdb." + morto + "-cccccc.tmp"), "mezza");
    supporto::ScriviByte(c.cartella.File("copie/TORVEXIN.zip." + morto + "-dddddd.tmp"), "mezzo archivio");
    supporto::ScriviByte(c.cartella.File("copie/note.txt"), "dell'utente");
    // A load killed while it kept the failed database aside, and one killed while archiving.
    ASSERT_TRUE(QDir(programma).mkpath("BAD"));
    ASSERT_TRUE(QDir(programma).mkpath("CAR"));
    supporto::ScriviByte(c.cartella.File("BAD/TORVEXIN.bad." + morto + "-eeeeee.tmp"), "copia intera");
    supporto::ScriviByte(c.cartella.File("BAD/qv_oper.bad"), "messo da parte");
    supporto::ScriviByte(c.cartella.File("CAR/qv_oper.car." + morto + "-ffffff.tmp"), "mezzo");

    frame::InizializzaProcedura(*c, {});

    EXPECT_TRUE(c->DatabaseAperto->Aperto());
    EXPECT_FALSE(QFileInfo::exists(c.cartella.File("TORVEXIN.tmp")));
    EXPECT_FALSE(QFileInfo::exists(c.cartella.File("C_TORVEXIN.mdb")));
    EXPECT_FALSE(QFileInfo::exists(c.cartella.File("DBUnzip-" + morto + "-aaaaaa")));
    EXPECT_TRUE(QFileInfo::exists(c.cartella.File("DBUnzip-" + vivo + "-bbbbbb"))) << "a running copy's";
    EXPECT_EQ(Contenuto(c.cartella.File("dati")), QStringList({"TORVEXIN.mdb", "TORVEXIN.mdb.lock"}));
    EXPECT_EQ(Contenuto(c.cartella.File("copie")), QStringList({"TORVEXIN.zip", "note.txt"}));
    EXPECT_EQ(Contenuto(c.cartella.File("BAD")), QStringList({"qv_oper.bad"}));
    EXPECT_EQ(Contenuto(c.cartella.File("CAR")), QStringList());
}

} // namespace
