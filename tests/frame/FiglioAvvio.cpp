// A second copy of the program as far as its start goes, for the tests of the lock: runs the
// start-up road on the program folder given, prints every message on its standard output and
// ends with the program's exit code. With "tieni" it then reports "PRONTO" and waits, holding
// its database, until its standard input closes or it is killed.

#include <cstdio>
#include <iostream>
#include <string>

#include <QCoreApplication>
#include <QDir>

#include "frame/SequenzaAvvio.h"
#include "platform/ChiaveAnticipata.h"
#include "platform/Contesto.h"
#include "platform/Errore.h"
#include "platform/FineProgramma.h"
#include "platform/Registro.h"
#include "support/ProcessoFiglio.h"

namespace {

using supporto::ApritoreVuoto;
using supporto::MessaggiStampati;
using supporto::SelettoriVuoti;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication applicazione(argc, argv);
    const QStringList argomenti = QCoreApplication::arguments();
    if (argomenti.size() < 2) {
        return 2;
    }
    const QString cartella = argomenti.at(1);
    MessaggiStampati messaggi;
    platform::Registro registro(QDir(cartella).filePath(QStringLiteral("registro.ini")));
    SelettoriVuoti selettori;
    ApritoreVuoto apritore;
    platform::Contesto ctx(cartella, {}, messaggi, registro, selettori, apritore);
    try {
        // As the program starts: the key, the lock and the quick check taken ahead.
        const auto anticipata = frame::AnticipaChiaveBaseDati(ctx);
        frame::ServiziAvvio servizi;
        servizi.ChiaveAnticipata = anticipata.get();
        frame::EseguiAvvio(ctx, servizi);
    } catch (const platform::FineProgramma& fine) {
        return fine.codice;
    } catch (const platform::Errore& errore) {
        std::printf("ERRORE %s\n", platform::TestoErrore(errore).toUtf8().constData());
        return 3;
    }
    if (argomenti.contains(QStringLiteral("tieni"))) {
        std::printf("PRONTO\n");
        std::fflush(stdout);
        std::string riga;
        while (std::getline(std::cin, riga)) {
        }
    }
    return 0;
}
