// Builds the demo database from the fictional base-data files of resources/demo: the empty
// template, the demo reference tables, then every base-data file through the real loaders in
// the load run's order, all in one transaction; then the work a user would have done on its
// projects, through the program's services (LavoroDemo). Used by the run command to give a
// newcomer a ready database when there is none. With --dati-grandi it writes instead the large
// trial database: the load benchmark's generated files of a large operator, loaded as the program
// loads downloaded files.

#include <cstdio>
#include <filesystem>

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "ContestoSenzaFinestre.h"
#include "DatiGrandi.h"
#include "LavoroDemo.h"
#include "basedata/CaricamentoAvvio.h"
#include "basedata/InstallaAggiorna.h"
#include "basedata/TabelleDecodifica.h"
#include "frame/CorrezioniAvvio.h"
#include "frame/Manutenzione.h"
#include "frame/SelezioneCorrente.h"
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

// The demo's reference tables, in a transaction of their own.
void CaricaTabelleDecodifica(platform::Contesto& ctx, const QString& cartella)
{
    basedata::AvanzamentoCaricamento avanzamento;
    platform::Transazione transazione(*ctx.DatabaseAperto);
    for (const basedata::TabellaDecodifica& tabella : basedata::ElencoTabelleDecodifica()) {
        for (const QString& nome : FileDecodifica) {
            if (nome.compare(tabella.file, Qt::CaseInsensitive) == 0) {
                basedata::AggTabellaDecodifica(ctx, avanzamento, basedata::TrovaFile(cartella, nome), tabella,
                                               true);
            }
        }
    }
    transazione.Conferma();
}

// The demo's base-data files through the loaders in the load run's order, in one transaction.
void CaricaDemo(platform::Contesto& ctx, const QString& cartella)
{
    basedata::AvanzamentoCaricamento avanzamento;
    basedata::CorsaCaricamento corsa{ctx, avanzamento, QString(), QString(), QString()};
    platform::Transazione transazione(*ctx.DatabaseAperto);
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

// The load benchmark's generated files of a large operator, written into a temporary folder and
// loaded as the program loads downloaded files at start-up: the guarded run (copy of the database,
// loaders, archive of the files).
void CaricaDatiGrandi(platform::Contesto& ctx, strumenti::DimensioniDatiGrandi dimensioni)
{
    QTemporaryDir dati;
    for (const strumenti::FileGenerato& file : strumenti::FileDatiGrandi(dimensioni)) {
        strumenti::ScriviFile(dati.path(), file);
    }
    ctx.CartellaDati = dati.path();
    basedata::AvanzamentoCaricamento avanzamento;
    basedata::CorsaCaricamento corsa{ctx, avanzamento, QString(), QString(), QString()};
    if (!basedata::InstallaAggiorna(corsa, basedata::PassiCaricamento(basedata::CaricatoriBaseDati()))) {
        throw platform::Errore(0, corsa.ErroreCaricamento);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    strumenti::SenzaSchermo();
    QGuiApplication applicazione(argc, argv);
    // The network engine the services' requests load, a plugin written beside the program.
    QCoreApplication::addLibraryPath(QStringLiteral(ORVALDA_CARTELLA_MODULI));
    // Whatever it writes as text follows the program's numbers and dates.
    platform::ImpostaLocaleProgramma();
    QCommandLineParser parametri;
    parametri.setApplicationDescription(
        QStringLiteral("Scrive la base dati dimostrativa dai file di resources/demo, o quella grande di prova."));
    parametri.addHelpOption();
    const QCommandLineOption chiave(QStringLiteral("chiave"), QStringLiteral("Chiave della base dati."),
                                    QStringLiteral("chiave"),
                                    QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito));
    parametri.addOption(chiave);
    const QCommandLineOption grandi(
        QStringLiteral("dati-grandi"),
        QStringLiteral("Invece dei dati dimostrativi, i file generati di un grande operatore (300 attività, "
                       "20.000 persone), caricati come li carica il programma."));
    parametri.addOption(grandi);
    const QCommandLineOption ridotti(
        QStringLiteral("ridotti"),
        QStringLiteral(
            "Con --dati-grandi: lo stesso operatore con 6 attività e 400 persone (la prova rapida dei "
            "benchmark)."));
    parametri.addOption(ridotti);
    parametri.addPositionalArgument(QStringLiteral("cartella"),
                                    QStringLiteral("La cartella dei file dimostrativi."));
    parametri.addPositionalArgument(QStringLiteral("report"),
                                    QStringLiteral("La cartella dei report della dichiarazione."));
    parametri.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Il file da scrivere."));
    parametri.process(applicazione);
    if (parametri.positionalArguments().size() != 3) {
        parametri.showHelp(2);
    }
    const QString cartella = parametri.positionalArguments().at(0);
    const QString cartellaReport = parametri.positionalArguments().at(1);
    const QString percorso = parametri.positionalArguments().at(2);
    // Built under a temporary name and renamed over the old file only when complete.
    const QString temporaneo = percorso + QStringLiteral(".nuovo");
    QFile::remove(temporaneo);
    strumenti::ContestoSenzaFinestre contesto;
    // The print's question and its outcome are expected: shown only if the build fails.
    contesto.messaggi.silenziosi = true;
    try {
        platform::Contesto& ctx = contesto.ctx();
        ctx.DatabaseAperto = std::make_unique<platform::Database>();
        ctx.DatabaseAperto->Crea(temporaneo, parametri.value(chiave));
        ctx.PercorsoDatabase = temporaneo;
        ctx.CartellaDati = cartella;
        schema::CostruisciSchema(*ctx.DatabaseAperto);
        schema::ScriviRigheModello(*ctx.DatabaseAperto);
        CaricaTabelleDecodifica(ctx, cartella);
        if (parametri.isSet(grandi)) {
            CaricaDatiGrandi(ctx, parametri.isSet(ridotti) ? strumenti::DatiGrandiRidotti
                                                           : strumenti::DimensioniDatiGrandi{});
            // The home window then opens on the loaded project without forcing its front page.
            if (!ctx.DatabaseAperto || !ctx.DatabaseAperto->Aperto()) {
                frame::RiapriBaseDati(ctx);
            }
            frame::CaricaOperatore(ctx);
            frame::CaricaImpostazioni(ctx);
            strumenti::ConfermaFrontespizio(ctx);
        } else {
            CaricaDemo(ctx, cartella);
            strumenti::RegistraLavoroDemo(ctx, cartellaReport, cartella);
        }
        if (ctx.DatabaseAperto) {
            ctx.DatabaseAperto->Chiudi();
        }
    } catch (const platform::Errore& errore) {
        QFile::remove(temporaneo);
        for (const QString& messaggio : contesto.messaggi.Registrati()) {
            std::fprintf(stderr, "%s\n", qPrintable(messaggio));
        }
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
