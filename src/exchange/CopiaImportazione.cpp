#include "exchange/CopiaImportazione.h"

#include <QFile>
#include <QFileInfo>

#include "frame/CopiaSicurezza.h"
#include "frame/CopieBaseDati.h"
#include "frame/Manutenzione.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/Percorsi.h"

namespace exchange {

namespace {

const QString TitoloCopia = QStringLiteral("DICHIARAZIONE DI SPESA");

void Chiudi(platform::Contesto& ctx)
{
    if (ctx.DatabaseAperto) {
        ctx.DatabaseAperto->Chiudi();
    }
}

// After a failure the database is open again, when it can be; a second failure is left to the
// next use of the database, which reports it.
void RiapriDopoErrore(platform::Contesto& ctx)
{
    if (ctx.DatabaseAperto && ctx.DatabaseAperto->Aperto()) {
        return;
    }
    try {
        frame::RiapriBaseDati(ctx);
    } catch (const platform::Errore&) {
    }
}

void Rimuovi(const QString& percorso)
{
    QFile file(percorso);
    if (file.exists() && !file.remove()) {
        throw platform::Errore(platform::Errore::PermessoNegato,
                               QStringLiteral("Impossibile eliminare il file %1: %2")
                                   .arg(platform::PercorsoNativo(percorso), file.errorString()));
    }
}

// Closes the database, does the work on its file and opens it again. A failure is shown as
// "<procedure> - number - description" (critical, "DICHIARAZIONE DI SPESA") with the database open
// again, and the answer is false.
template <typename Lavoro>
bool SulFileChiuso(platform::Contesto& ctx, const QString& procedura, Lavoro&& lavoro)
{
    try {
        Chiudi(ctx);
        lavoro();
        frame::RiapriBaseDati(ctx);
        return true;
    } catch (const platform::Errore& errore) {
        RiapriDopoErrore(ctx);
        ctx.messaggi.Mostra(procedura + QStringLiteral(" - ") + platform::NumeroEDescrizione(errore),
                            TitoloCopia, platform::Icona::Critico);
        return false;
    }
}

} // namespace

QString PercorsoCopiaImport(const QString& percorsoDatabase)
{
    return frame::PercorsoCopiaImportazione(percorsoDatabase);
}

bool Crea_DB_Backup(CorsaImportazione& corsa, const QString& percorso)
{
    const QString baseDati = platform::PercorsoInterno(percorso);
    const QString copia = platform::PercorsoInterno(PercorsoCopiaImport(percorso));
    corsa.stato.CopiaCompleta = false;
    return SulFileChiuso(corsa.ctx, QStringLiteral("Crea_DB_Backup"), [&] {
        // A copy left by an earlier import would put back another state than this run's start.
        Rimuovi(copia);
        platform::FileSicuro::Copia(baseDati, copia, corsa.ctx.SondaFile, true);
        corsa.stato.CopiaCompleta = true;
    });
}

bool Ripristina_DB_Backup(CorsaImportazione& corsa, const QString& percorso)
{
    // Without this run's complete copy there is nothing to put back: the database file stays.
    if (!corsa.stato.CopiaCompleta) {
        return false;
    }
    const QString copia = platform::PercorsoInterno(PercorsoCopiaImport(percorso));
    return SulFileChiuso(corsa.ctx, QStringLiteral("Ripristina_DB_Backup"), [&] {
        frame::SostituisciBaseDati(corsa.ctx, copia, percorso);
        corsa.stato.CopiaCompleta = false;
        // The database is back: a copy that cannot be removed only waits for the next import.
        QFile::remove(copia);
    });
}

} // namespace exchange
