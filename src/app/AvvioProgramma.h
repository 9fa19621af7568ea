#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "platform/ChiaveAnticipata.h"
#include "platform/Messaggi.h"
#include "platform/Registro.h"
#include "platform/Selettori.h"
#include "platform/ui/ApplicazioneProgramma.h"

// The program once its application object exists: the start-up road with its windows, then the
// event loop until the program ends. The executable runs it with Qt's message boxes and pickers;
// a test runs the same with scripted ones, on a program folder of its own.
namespace app {

// What the program takes from outside itself.
struct AmbienteProgramma
{
    QString cartellaProgramma;
    // The command line after the program's name.
    QStringList argomenti;
    platform::Messaggi& messaggi;
    platform::Registro& registro;
    platform::Selettori& selettori;
    platform::ApritoreUrl& apritoreUrl;
};

// Runs the start-up road on the program folder, then the event loop, in which an exception a
// command lets escape stops that command only and is told through the environment's messages.
// chiaveAnticipata: the database's key taken ahead while the application was built (none: the
// opening derives it). Returns the program's exit code; the start's own end (platform::FineProgramma)
// and its errors (platform::Errore) reach the caller.
int EseguiProgramma(platform::ApplicazioneProgramma& applicazione, const AmbienteProgramma& ambiente,
                    std::unique_ptr<platform::ChiaveAnticipata> chiaveAnticipata);

} // namespace app
