// Writes the empty template database "TORVEXIN.zzz" from the schema definitions, encrypted with
// the database key. Run by the build; the key defaults to the setting's default value.

#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>

#include "platform/Convenzioni.h"
#include "platform/Errore.h"
#include "platform/Impostazioni.h"
#include "schema/Modello.h"

int main(int argc, char* argv[])
{
    QCoreApplication applicazione(argc, argv);
    // Whatever it writes as text follows the program's numbers and dates.
    platform::ImpostaLocaleProgramma();
    QCommandLineParser parametri;
    parametri.setApplicationDescription(QStringLiteral("Scrive il modello vuoto della base dati."));
    parametri.addHelpOption();
    const QCommandLineOption chiave(QStringLiteral("chiave"), QStringLiteral("Chiave della base dati."),
                                    QStringLiteral("chiave"),
                                    QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito));
    parametri.addOption(chiave);
    parametri.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Il file da scrivere."));
    parametri.process(applicazione);
    if (parametri.positionalArguments().size() != 1) {
        parametri.showHelp(2);
    }
    try {
        schema::CreaModello(parametri.positionalArguments().constFirst(), parametri.value(chiave));
    } catch (const platform::Errore& errore) {
        std::fprintf(stderr, "crea_modello: %ld - %s\n", errore.Numero(), qPrintable(errore.Descrizione()));
        return 1;
    }
    return 0;
}
