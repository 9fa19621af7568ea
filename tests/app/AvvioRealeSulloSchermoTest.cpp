#include <gtest/gtest.h>

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include "support/ServerXDiProva.h"

// The program's own executable started as its user starts it: from a program folder laid out as the
// run command lays it out, on the demo database, at the day's first start (the last compaction in the
// user's settings is an old day), on a virtual X server without a window manager and under openbox,
// metacity and xfwm4. The splash screen, the compaction's window and the home window come and go;
// the window manager, read from its start, wrote nothing of them (a window naming an owner it does
// not know: metacity warned of the splash and of the compaction's window), and closing the home window
// ends the program.

namespace {

// The window shows something painted: more than a few colours (a window not yet painted is of one).
bool Dipinta(const supporto::LettoreX& x, xcb_window_t finestra)
{
    const QImage immagine = x.Immagine(finestra);
    QSet<QRgb> colori;
    for (int y = 0; y < immagine.height() && colori.size() < 4; ++y) {
        const auto* riga = reinterpret_cast<const QRgb*>(immagine.constScanLine(y));
        for (int i = 0; i < immagine.width() && colori.size() < 4; ++i) {
            colori.insert(riga[i] & 0xffffff);
        }
    }
    return colori.size() >= 4;
}

void AvviaIlProgramma(const QString& gestore)
{
    supporto::ServerX server(QStringLiteral("1600x1000x24"));
    const std::string salta = supporto::PreparaServer(server, gestore);
    if (!salta.empty()) {
        GTEST_SKIP() << salta;
    }
    ASSERT_FALSE(::testing::Test::HasFailure());

    // The program folder as the run command lays it out, with the demo database.
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QString programma = cartella.filePath(QStringLiteral("programma"));
    QProcess prepara;
    prepara.setWorkingDirectory(QStringLiteral(ORVALDA_SORGENTI));
    prepara.setProcessChannelMode(QProcess::MergedChannels);
    prepara.start(QStringLiteral("bash"), {QStringLiteral("scripts/prepara-cartella.sh"), programma,
                                           QStringLiteral(ORVALDA_COMPILAZIONE)});
    ASSERT_TRUE(prepara.waitForFinished(60000) && prepara.exitCode() == 0) << prepara.readAll().toStdString();
    const QDir cartellaProgramma(programma);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVALDA_SORGENTI "/resources/TORVEXIN.ini"),
                            cartellaProgramma.filePath(QStringLiteral("TORVEXIN.ini"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVALDA_DATABASE_DEMO),
                            cartellaProgramma.filePath(QStringLiteral("TORVEXIN.mdb"))));
    for (const QString& nome : {QStringLiteral("TORVEXIN.ini"), QStringLiteral("TORVEXIN.mdb")}) {
        QFile::setPermissions(cartellaProgramma.filePath(nome),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // The user's settings: the database was last compacted on an earlier day.
    const QString configurazione = cartella.filePath(QStringLiteral("config"));
    const QString registro = configurazione + QStringLiteral("/FP/FP.conf");
    ASSERT_TRUE(QDir().mkpath(configurazione + QStringLiteral("/FP")));
    {
        QFile file(registro);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[TORVEXIN]\nData_Ultima_Compattazione=2000-01-01\n");
    }

    QProcess orvalda;
    QProcessEnvironment ambiente = server.Ambiente();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ambiente.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox"));
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), configurazione);
    orvalda.setProcessEnvironment(ambiente);
    orvalda.setWorkingDirectory(programma);
    orvalda.setProcessChannelMode(QProcess::MergedChannels);
    orvalda.start(cartellaProgramma.filePath(QStringLiteral("orvalda")), {});
    ASSERT_TRUE(orvalda.waitForStarted(10000)) << orvalda.errorString().toStdString();

    const supporto::LettoreX lettore(server.Display());
    ASSERT_TRUE(lettore.Connesso());
    // The compaction's wait window while it is on the screen, then the home window, once the start is
    // over. The wait window is painted before the compaction, which lets no event through: mapped by a
    // window manager meanwhile, it stayed black until the work was over.
    xcb_window_t principale = 0;
    bool compattazioneVista = false;
    bool compattazioneDipinta = false;
    const QDeadlineTimer scadenza(120000);
    while (principale == 0 && !scadenza.hasExpired() && orvalda.state() == QProcess::Running) {
        if (const xcb_window_t compattazione =
                lettore.FinestraDiNome(QByteArrayLiteral("ORVALDA LAVORO - Compatt./Ripristino DB"))) {
            compattazioneVista = true;
            compattazioneDipinta = compattazioneDipinta || Dipinta(lettore, compattazione);
        }
        principale = lettore.FinestraDiNome(QByteArrayLiteral("ORVALDA LAVORO   -   Ver."));
        if (principale == 0) {
            orvalda.waitForFinished(10);
        }
    }
    EXPECT_TRUE(compattazioneVista);
    EXPECT_TRUE(compattazioneDipinta);
    EXPECT_NE(principale, 0u) << "la finestra principale non appare:\n" << orvalda.readAll().toStdString();
    if (principale != 0) {
        lettore.ChiediChiusura(principale);
    }
    if (!orvalda.waitForFinished(60000)) {
        orvalda.kill();
        orvalda.waitForFinished();
        ADD_FAILURE() << "il programma non finisce chiusa la finestra principale";
    }
    EXPECT_EQ(orvalda.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(orvalda.exitCode(), 0) << orvalda.readAll().toStdString();
    // The day's first start compacted the database.
    EXPECT_EQ(QSettings(registro, QSettings::IniFormat)
                  .value(QStringLiteral("TORVEXIN/Data_Ultima_Compattazione"))
                  .toString()
                  .toStdString(),
              QDate::currentDate().toString(Qt::ISODate).toStdString());
    supporto::VerificaGestore(server, gestore);
}

} // namespace

TEST(SchermoSenzaGestore, AvvioDelProgramma)
{
    AvviaIlProgramma(QString());
}
TEST(SchermoConGestore, AvvioDelProgramma)
{
    AvviaIlProgramma(QStringLiteral("openbox"));
}
TEST(SchermoConMetacity, AvvioDelProgramma)
{
    AvviaIlProgramma(QStringLiteral("metacity"));
}
TEST(SchermoConXfwm4, AvvioDelProgramma)
{
    AvviaIlProgramma(QStringLiteral("xfwm4"));
}
TEST(SchermoConKwin, AvvioDelProgramma)
{
    AvviaIlProgramma(QStringLiteral("kwin_x11"));
}
