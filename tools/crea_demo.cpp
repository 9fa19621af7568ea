// Builds the demo database from the fictional base-data files of resources/demo: the empty
// template, the demo reference tables, then every base-data file through the real loaders in
// the load run's order, all in one transaction. Used by the run command to give a newcomer a
// ready database when there is none.

#include <cstdio>
#include <filesystem>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "ContestoSenzaFinestre.h"
#include "basedata/CaricamentoAvvio.h"
#include "basedata/InstallaAggiorna.h"
#include "basedata/TabelleDecodifica.h"
#include "frame/CorrezioniAvvio.h"
#include "platform/Convenzioni.h"
#include "platform/Errore.h"
#include "platform/Impostazioni.h"
#include "schema/Modello.h"

namespace {

// The demo's reference tables: only those its files need.
const QStringList FileDecodifica = {QStringLiteral("DIRETTIVA.TXT"), QStringLiteral("GRUPPISPESA.txt"),
                                    QStringLiteral("VOCISPESA.txt"), QStringLiteral("MODPAG.TXT"),
                                    QStringLiteral("VociCostoDirettivaSportello.txt"),
                                    QStringLiteral("PeriodiDichiarazione.txt")};

void CaricaDemo(platform::Contesto& ctx, const QString& cartella)
{
    platform::Database& db = *ctx.DatabaseAperto;
    basedata::AvanzamentoCaricamento avanzamento;
    basedata::CorsaCaricamento corsa{ctx, avanzamento, QString(), QString(), QString(), false};
    platform::Transazione transazione(db);
    for (const basedata::TabellaDecodifica& tabella : basedata::ElencoTabelleDecodifica()) {
        for (const QString& nome : FileDecodifica) {
            if (nome.compare(tabella.file, Qt::CaseInsensitive) == 0) {
                basedata::AggTabellaDecodifica(ctx, avanzamento, basedata::TrovaFile(cartella, nome), tabella,
                                               true);
            }
        }
    }
    for (const basedata::PassoCaricamento& passo :
         basedata::PassiCaricamento(basedata::CaricatoriBaseDati())) {
        if (passo.caricatore) {
            if (!passo.caricatore(corsa, basedata::TrovaFile(cartella, passo.file), passo.tabella)) {
                throw platform::Errore(0, corsa.ErroreCaricamento);
            }
        } else if (passo.senzaFile) {
            passo.senzaFile(corsa);
        }
    }
    frame::CorreggiSportello71(ctx);
    basedata::ReimpostaImpostazioni(ctx, corsa.NumPraticaCaricata, avanzamento);
    transazione.Conferma();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication applicazione(argc, argv);
    // Whatever it writes as text follows the program's numbers and dates.
    platform::ImpostaLocaleProgramma();
    QCommandLineParser parametri;
    parametri.setApplicationDescription(
        QStringLiteral("Scrive la base dati dimostrativa dai file di resources/demo."));
    parametri.addHelpOption();
    const QCommandLineOption chiave(QStringLiteral("chiave"), QStringLiteral("Chiave della base dati."),
                                    QStringLiteral("chiave"),
                                    QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito));
    parametri.addOption(chiave);
    parametri.addPositionalArgument(QStringLiteral("cartella"),
                                    QStringLiteral("La cartella dei file dimostrativi."));
    parametri.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Il file da scrivere."));
    parametri.process(applicazione);
    if (parametri.positionalArguments().size() != 2) {
        parametri.showHelp(2);
    }
    const QString cartella = parametri.positionalArguments().at(0);
    const QString percorso = parametri.positionalArguments().at(1);
    // Built under a temporary name and renamed over the old file only when complete.
    const QString temporaneo = percorso + QStringLiteral(".nuovo");
    QFile::remove(temporaneo);
    try {
        strumenti::ContestoSenzaFinestre contesto;
        platform::Contesto& ctx = contesto.ctx();
        ctx.DatabaseAperto = std::make_unique<platform::Database>();
        ctx.DatabaseAperto->Crea(temporaneo, parametri.value(chiave));
        ctx.PercorsoDatabase = temporaneo;
        ctx.CartellaDati = cartella;
        schema::CostruisciSchema(*ctx.DatabaseAperto);
        schema::ScriviRigheModello(*ctx.DatabaseAperto);
        CaricaDemo(ctx, cartella);
        ctx.DatabaseAperto->Chiudi();
    } catch (const platform::Errore& errore) {
        QFile::remove(temporaneo);
        std::fprintf(stderr, "crea_demo: %ld - %s\n", errore.Numero(), qPrintable(errore.Descrizione()));
        return 1;
    }
    std::error_code errore;
    std::filesystem::rename(std::filesystem::path(temporaneo.toStdWString()),
                            std::filesystem::path(percorso.toStdWString()), errore);
    if (errore) {
        QFile::remove(temporaneo);
        std::fprintf(stderr, "crea_demo: %s\n", errore.message().c_str());
        return 1;
    }
    return 0;
}
