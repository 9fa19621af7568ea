// The local stand-in of the region's services, for a person trying the program: it listens on
// 127.0.0.1 and prints the settings-file section that points a program folder at it. With
// "--impostazioni <program folder>" it writes that section into the folder's settings file itself,
// when the folder's database is the demo's and its settings name no services of the user's, and
// says so on its first line ("PRONTO ..."), which the run command waits for.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <QCoreApplication>
#include <QStringList>

#include "ImpostazioniProva.h"
#include "ServiziRegioneProva.h"

namespace {

volatile std::sig_atomic_t g_fine = 0;

void Fine(int)
{
    g_fine = 1;
}

const char* Esito(strumenti::EsitoImpostazioni esito)
{
    switch (esito) {
    case strumenti::EsitoImpostazioni::Scritte:
        return "impostazioni scritte";
    case strumenti::EsitoImpostazioni::SenzaBaseDati:
        return "nessuna base dati: impostazioni non modificate";
    case strumenti::EsitoImpostazioni::NonDimostrativa:
        return "la base dati non e' quella dimostrativa: impostazioni non modificate";
    case strumenti::EsitoImpostazioni::IndirizziUtente:
        return "le impostazioni indicano servizi dell'utente: non modificate";
    }
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication applicazione(argc, argv);
    QStringList argomenti = QCoreApplication::arguments();
    // "--sezione": print only the settings lines for that port, for a script to write them.
    const bool soloSezione = argomenti.removeAll(QStringLiteral("--sezione")) > 0;
    QString cartellaProgramma;
    const qsizetype impostazioni = argomenti.indexOf(QStringLiteral("--impostazioni"));
    if (impostazioni > 0 && impostazioni + 1 < argomenti.size()) {
        cartellaProgramma = argomenti.at(impostazioni + 1);
        argomenti.remove(impostazioni, 2);
    }
    if (argomenti.size() < 2) {
        std::fprintf(stderr, "uso: servizi_prova [--sezione] [--impostazioni <cartella del programma>] "
                             "<cartella dei dati dimostrativi> [porta, 0: una libera]\n");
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
    std::signal(SIGINT, Fine);
    std::signal(SIGTERM, Fine);
    if (!cartellaProgramma.isEmpty()) {
        const strumenti::EsitoImpostazioni esito = strumenti::PuntaAiServiziDiProva(
            cartellaProgramma, servizi.SezioneConnessione(),
            strumenti::VerbaleRevisoreProva::SezioneCertificazione(servizi.Origine()));
        std::printf("PRONTO %s - %s\n", qPrintable(servizi.Origine()), Esito(esito));
    } else {
        std::printf("Servizi di prova in ascolto su %s\n", qPrintable(servizi.Origine()));
        std::printf("Sezione da mettere in TORVEXIN.ini:\n\n[CONNESSIONE]\n%s\n",
                    qPrintable(servizi.SezioneConnessione()));
        std::printf("Ctrl-C per terminare.\n");
    }
    std::fflush(stdout);
    while (g_fine == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    servizi.Ferma();
    return 0;
}
