#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include "platform/Contesto.h"
#include "platform/Registro.h"
#include "support/ProcessoFiglio.h"

// A run killed at a known point, as the system or a power button would kill it: the test starts its
// own test program again on one case (UccidiAlPunto), in a process of its own; that case sees it
// runs as the child (ArgomentoFiglio not empty), does the work and, at the point, reports "PRONTO"
// and waits (AttendiUccisione, FermaAlPasso in ProcessoFiglio.h) until the test kills it. In an
// ordinary run the child's case does nothing.
namespace supporto {

inline constexpr const char* VariabileFiglio = "ORVALDA_FIGLIO_UCCISO";

// What the test passed its child; empty outside a child.
inline QString ArgomentoFiglio()
{
    return qEnvironmentVariable(VariabileFiglio);
}

// Runs the case caso ("Suite.Caso") of this test program in a child process given argomento, waits
// until the child reports "PRONTO" and kills it there. Returns what the child printed; the test fails
// when the child ends before the point.
inline QByteArray UccidiAlPunto(const QString& caso, const QString& argomento)
{
    QProcess figlio;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(VariabileFiglio), argomento);
    figlio.setProcessEnvironment(ambiente);
    figlio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    figlio.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + caso});
    if (!figlio.waitForStarted()) {
        ADD_FAILURE() << "il processo figlio non parte";
        return {};
    }
    QByteArray uscita;
    while (!uscita.contains("PRONTO\n") && figlio.waitForReadyRead(60000)) {
        uscita += figlio.readAllStandardOutput();
    }
    uscita += figlio.readAllStandardOutput();
    EXPECT_TRUE(uscita.contains("PRONTO\n")) << "il figlio è finito prima del punto:\n" << uscita.toStdString();
    figlio.kill();
    figlio.waitForFinished();
    return uscita;
}

// The program's context of a child on the test's program folder: its settings file and registry
// store, every message printed and answered OK, no picker.
struct ContestoFiglio
{
    explicit ContestoFiglio(const QString& cartella)
        : registro(QDir(cartella).filePath(QStringLiteral("registro.conf"))),
          ctx(cartella, {}, messaggi, registro, selettori, apritore)
    {
        ctx.FileINI.SetNomeFile(QDir(cartella).filePath(QStringLiteral("TORVEXIN.ini")));
    }

    MessaggiStampati messaggi;
    platform::Registro registro;
    SelettoriVuoti selettori;
    ApritoreVuoto apritore;
    platform::Contesto ctx;
};

} // namespace supporto
