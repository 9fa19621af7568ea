#include "basedata/CaricamentoAvvio.h"

#include <QDir>
#include <QFileInfo>

#include "frame/SceltaDatabase.h"
#include "platform/Database.h"
#include "platform/FineProgramma.h"

namespace basedata {

namespace {

void Esegui(const std::function<void()>& passo)
{
    if (passo) {
        passo();
    }
}

std::int64_t ContaOperatori(platform::Database& database)
{
    return database.ValoreScalare(QStringLiteral("SELECT COUNT(*) FROM Operatore")).toLongLong();
}

[[noreturn]] void FileMancanti(platform::Contesto& ctx)
{
    ctx.ChiudiSplashSeVisibile();
    ctx.messaggi.Mostra(
        QStringLiteral("Non tutti i file .Tx1 sono presenti, Base Dati non caricabile. ") + QStringLiteral("\n\n") +
            QStringLiteral("Se è la prima volta che l'applicativo viene eseguito, è necessario prima scaricare una "
                           "base dati (piano corsi finanziati) da Internet.") +
            QLatin1Char('\n') + QStringLiteral("Rieseguire lo scarico della base dati da Internet."),
        QStringLiteral("Orvalda"), platform::Icona::Critico);
    throw platform::FineProgramma{1, QStringLiteral("file della base dati mancanti")};
}

} // namespace

void CaricaBaseDati(platform::Contesto& ctx, const FinestreCaricamento& finestre)
{
    platform::Database& database = *ctx.DatabaseAperto;
    const std::int64_t operatori = ContaOperatori(database);
    const bool esportata = frame::VerificaStoricoImpExp(ctx);
    if (operatori > 0 && !esportata) {
        return;
    }

    ctx.ModalitaAvvio.clear();
    if (esportata) {
        ctx.ChiudiSplashSeVisibile();
        Esegui(finestre.ApriModalitaAvvio);
        if (ctx.ModalitaAvvio == QLatin1String("Forzatura")) {
            return;
        }
    }
    ctx.PrimaInstallazione = true;
    if (finestre.MostraAttesa) {
        finestre.MostraAttesa(QStringLiteral("Orvalda - Installazione"));
    }
    ctx.AreaLavoro = QStringLiteral("Avvio");
    if (operatori == 0 && !esportata) {
        ctx.ChiudiSplashSeVisibile();
        Esegui(finestre.ApriModalitaAvvio);
    }
    if (ctx.ModalitaAvvio == QLatin1String("Avvio_Importa")) {
        return;
    }
    // A first-installation download never runs into a database that already has an operator.
    if (operatori > 0) {
        throw platform::FineProgramma{0, QStringLiteral("base dati esportata: nessuna scelta")};
    }
    Esegui(finestre.ApriScaricoProgetti);
    FileMancanti(ctx);
}

} // namespace basedata
