// The local stand-in of the region's services, for a person trying the program: it listens on
// 127.0.0.1 and prints the settings-file section that points a program folder at it.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <QCoreApplication>
#include <QStringList>

#include "ServiziRegioneProva.h"

namespace {

volatile std::sig_atomic_t g_fine = 0;

void Fine(int)
{
    g_fine = 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication applicazione(argc, argv);
    QStringList argomenti = QCoreApplication::arguments();
    // "--sezione": print only the settings lines for that port, for a script to write them.
    const bool soloSezione = argomenti.removeAll(QStringLiteral("--sezione")) > 0;
    if (argomenti.size() < 2) {
        std::fprintf(stderr, "uso: servizi_prova [--sezione] <cartella dei dati dimostrativi> [porta]\n");
        return 2;
    }
    const int porta = argomenti.size() > 2 ? argomenti.at(2).toInt() : 8765;
    strumenti::ServiziRegioneProva servizi(argomenti.at(1));
    if (!servizi.Avvia(porta)) {
        std::fprintf(stderr, "impossibile ascoltare su 127.0.0.1:%d\n", porta);
        return 1;
    }
    if (soloSezione) {
        std::printf("%s", qPrintable(servizi.SezioneConnessione()));
        return 0;
    }
    std::printf("Servizi di prova in ascolto su %s\n", qPrintable(servizi.Origine()));
    std::printf("Sezione da mettere in TORVEXIN.ini:\n\n[CONNESSIONE]\n%s\n",
                qPrintable(servizi.SezioneConnessione()));
    std::printf("Ctrl-C per terminare.\n");
    std::fflush(stdout);
    std::signal(SIGINT, Fine);
    std::signal(SIGTERM, Fine);
    while (g_fine == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    servizi.Ferma();
    return 0;
}
