// An import run in a process of its own, for the tests of a run killed half-way: opens the database
// given (operator A 123, call 71 of 2016) from the program folder given, and imports the exchange
// file given with the program's steps and the import window's default options. Every message is
// printed on its standard output and answered OK. At the point named by the fourth argument the
// run reports "PRONTO" and waits until it is killed (or its standard input closes):
// - "sovrascrittura": at the first overwrite question, in the middle of the document merge;
// - "copia": once the safety copy of the database is renamed into place;
// - the name of a step: right after that step of the program has run, before the run commits.

#include <cstdio>
#include <iostream>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "exchange/CopiaImportazione.h"
#include "exchange/Importazione.h"
#include "frame/Manutenzione.h"
#include "platform/Contesto.h"
#include "platform/Errore.h"
#include "platform/Registro.h"
#include "support/ProcessoFiglio.h"

namespace {

using supporto::ApritoreVuoto;
using supporto::MessaggiStampati;
using supporto::SelettoriVuoti;

// Reports the point reached and waits for the end that the test brings.
void Attendi()
{
    std::printf("PRONTO\n");
    std::fflush(stdout);
    std::string riga;
    while (std::getline(std::cin, riga)) {
    }
}

class OpzioniInterrotte : public exchange::OpzioniImport
{
public:
    explicit OpzioniInterrotte(bool fermaSuSovrascrittura) : m_ferma(fermaSuSovrascrittura) {}
    exchange::SceltaErrore MostraErrore(const QString&) override { return exchange::SceltaErrore::No; }
    QString ChiediSovrascrittura(exchange::FacciaSovrascrittura, const QString&) override
    {
        if (m_ferma) {
            Attendi();
        }
        return exchange::RispostaSi;
    }

private:
    bool m_ferma;
};

class VisualizzatoreVuoto : public exchange::VisualizzatoreLog
{
public:
    void Mostra(const QString&) override {}
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication applicazione(argc, argv);
    const QStringList argomenti = QCoreApplication::arguments();
    if (argomenti.size() < 5) {
        return 2;
    }
    const QString cartella = argomenti.at(1);
    const QString punto = argomenti.at(4);
    MessaggiStampati messaggi;
    platform::Registro registro(QDir(cartella).filePath(QStringLiteral("registro.ini")));
    SelettoriVuoti selettori;
    ApritoreVuoto apritore;
    platform::Contesto ctx(cartella, {}, messaggi, registro, selettori, apritore);
    ctx.GrupOpe = QStringLiteral("A");
    ctx.Operatore = QStringLiteral("123");
    ctx.CodDiret = QStringLiteral("71");
    ctx.AnnGest = QStringLiteral("2016");
    ctx.PercorsoDatabase = argomenti.at(2);
    ctx.CartellaDati = QFileInfo(ctx.PercorsoDatabase).absolutePath() + QLatin1Char('/');
    if (punto == QLatin1String("copia")) {
        ctx.SondaFile = supporto::FermaAlPasso(
            QStringLiteral("rinominato"), QFileInfo(exchange::PercorsoCopiaImport(ctx.PercorsoDatabase)).fileName());
    }

    exchange::FasiImportazione fasi = exchange::FasiProgramma();
    const auto ferma = [&punto](exchange::FaseImportazione& fase) {
        if (fase.nome == punto && fase.esegui) {
            fase.esegui = [reale = fase.esegui](exchange::CorsaImportazione& corsa) {
                const bool esito = reale(corsa);
                Attendi();
                return esito;
            };
        }
    };
    for (auto* elenco : {&fasi.giustificativi, &fasi.noteAccredito, &fasi.quoteParte}) {
        for (exchange::FaseImportazione& fase : *elenco) {
            ferma(fase);
        }
    }
    ferma(fasi.importaQuoteParte);

    exchange::StatoImportazione stato;
    OpzioniInterrotte opzioni(punto == QLatin1String("sovrascrittura"));
    VisualizzatoreVuoto visualizzatore;
    exchange::CorsaImportazione corsa{ctx, stato, opzioni, visualizzatore};
    try {
        frame::RiapriBaseDati(ctx);
        const exchange::EsitoImportazione esito = exchange::EseguiImport(corsa, {argomenti.at(3), true, true}, fasi);
        std::printf("ESITO %d\n", static_cast<int>(esito));
    } catch (const platform::Errore& errore) {
        std::printf("ERRORE %s\n", platform::TestoErrore(errore).toUtf8().constData());
        return 3;
    }
    return 0;
}
