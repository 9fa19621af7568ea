// The auditor's import of recognised amounts from a workbook of 10,000 shares. The project's
// workbook is made by the program's own export and filled in as an auditor would (columns V and W);
// the program's import (confirmation, the dated copy of the database file, the workbook read and
// checked, the match against the activity's shares, the update in one transaction) is timed against
// reading the same workbook alone (opening it and reading every cell of columns A to W of its rows).
// The two alternate five times; prints the medians and, last, "ratio: X" (import over reading).
// "--rapido": 200 shares, one round.

#include <chrono>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ContestoSenzaFinestre.h"
#include "Misure.h"
#include "ModoRapido.h"
#include "auditor/ImportazioneRiconosciuto.h"
#include "finalreport/EsportazioneExcel.h"
#include "frame/Manutenzione.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/FoglioCalcolo.h"
#include "platform/Impostazioni.h"
#include "rules/EsportazioneRevisori.h"
#include "schema/Modello.h"

namespace {

// The quick mode makes them smaller.
int NumeroQuote = 10000;
constexpr int QuotePerDocumento = 5;
int NumeroGiri = 5;
constexpr int UltimaColonna = 23; // W

using banco::Mediana;
using banco::Secondi;

// Operator A 123, project P1 of call 71-2016 with its auditor requested, activity 501 holding the
// shares, 2,000 paid documents of five shares each.
void CreaDatabase(platform::Contesto& ctx)
{
    platform::Database db;
    db.Crea(ctx.PercorsoDatabase, QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito));
    schema::CostruisciSchema(db);
    schema::ScriviRigheModello(db);
    platform::Transazione transazione(db);
    db.Esegui(QStringLiteral("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 123, "
                             "'ENTE DEL BANCO DI PROVA')"));
    db.Esegui(QStringLiteral(
        "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
        "ProgrAttivita, DenCorso, RendicontoTrasmesso) VALUES (501, 'A', 123, 71, '2016', 'P1', "
        "1, 'CORSO DEL BANCO', 0)"));
    db.Esegui(QStringLiteral("INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica, "
                             "DataRichiestaRevisore) VALUES ('A', 123, '2016', 'P1', '2017-07-01')"));
    db.Esegui(QStringLiteral("INSERT INTO ModPag (CodPag, DesPagVideo, DesPagStampa) VALUES (1, 'BONIFICO', "
                             "'BONIFICO BANCARIO')"));
    db.Esegui(
        QStringLiteral("INSERT OR REPLACE INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione) VALUES (17, "
                       "'PROGETTAZIONE'), (21, 'DOCENZA')"));
    db.Esegui(QStringLiteral("INSERT OR REPLACE INTO Voci_Costo_QuoteParte (Cod_MacroVoce, Cod_VoceCosto, "
                             "Descrizione) VALUES (17, 1, 'IDEAZIONE'), (21, 41, 'DOCENTI')"));
    platform::Istruzione documento(
        db,
        QStringLiteral("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
                       "Descrizione, NumFattura, Data, Riferimento, Riferimento_CodFisc, DataQuietanza, "
                       "ImponibileTotEuro, IVATotEuro, AltriOneriEuro, ImportoTotaleEuro, CodPag, "
                       "GrupOpePartner, OperatorePartner, DenominazioneSede) VALUES ('A', 123, ?, 1, ?, ?, "
                       "'2017-02-03', ?, '12345678901', '2017-03-04', ?, ?, 0, ?, 1, 'A', 123, 'SEDE')"));
    platform::Istruzione quota(
        db, QStringLiteral(
                "INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, PeriodoStampato) VALUES ('A', 123, ?, 501, "
                "?, ?, ?, ?)"));
    for (int d = 0; d < NumeroQuote / QuotePerDocumento; ++d) {
        const QString progr = QStringLiteral("%1").arg(d + 1, 6, 10, QLatin1Char('0'));
        const double imponibile = 1000.0 + d % 997;
        documento.Reimposta();
        documento.LegaTutti({progr, QStringLiteral("MATERIALE DIDATTICO, LOTTO %1").arg(d),
                             QStringLiteral("FT-%1").arg(d),
                             QStringLiteral("FORNITORE DI PROVA %1 SRL").arg(d % 300), imponibile,
                             imponibile * 0.22, imponibile * 1.22});
        documento.Esegui();
        for (int q = 0; q < QuotePerDocumento; ++q) {
            quota.Reimposta();
            const bool docenza = q % 2 == 0;
            // Frozen shares of different periods, so that one document holds several of one item.
            quota.LegaTutti({progr, docenza ? 21 : 17, docenza ? 41 : 1, 100.0 + q * 10.5,
                             QStringLiteral("2017%1").arg(q + 1)});
            quota.Esegui();
        }
    }
    transazione.Conferma();
}

// The auditor's work: every row gets a recognised amount (its share's amount) and a count.
void CompilaRiconosciuto(const QString& percorso)
{
    platform::FoglioCalcolo foglio(percorso);
    for (int riga = rules::PrimaRigaRevisori;; ++riga) {
        const std::vector<QVariant> celle = foglio.CelleRiga(1, riga, UltimaColonna);
        if (!celle.front().isValid()) {
            break;
        }
        const QString numero = QString::number(riga);
        foglio.ScriviNumero(1, QStringLiteral("V") + numero, celle[20].toDouble());
        foglio.ScriviNumero(1, QStringLiteral("W") + numero, 1 + riga % 3);
    }
    foglio.Salva(percorso);
}

// Reading alone: the workbook opened and every cell of A to W of its rows read.
double Lettura(const QString& percorso)
{
    const auto inizio = std::chrono::steady_clock::now();
    long celle = 0;
    int righe = 0;
    {
        const platform::FoglioCalcolo foglio(percorso);
        for (int riga = rules::PrimaRigaRevisori;; ++riga) {
            const std::vector<QVariant> valori = foglio.CelleRiga(1, riga, UltimaColonna);
            if (!valori.front().isValid()) {
                break;
            }
            ++righe;
            for (const QVariant& valore : valori) {
                celle += valore.isValid() ? 1 : 0;
            }
        }
    }
    const double tempo = Secondi(inizio);
    std::printf("reading alone: %.3f s (%d rows, %ld cells)\n", tempo, righe, celle);
    return tempo;
}

// The program's import, every question answered Yes; the dated copy it leaves is removed after.
double Importazione(strumenti::ContestoSenzaFinestre& contesto)
{
    platform::Contesto& ctx = contesto.ctx();
    contesto.messaggi.silenziosi = true;
    const int prima = contesto.messaggi.Numero();
    const auto inizio = std::chrono::steady_clock::now();
    const auditor::RigheEscluse escluse = auditor::ImportaDatiPraticaExcel(ctx);
    const double tempo = Secondi(inizio);
    const QString ultimo = contesto.messaggi.Registrati().constLast();
    if (contesto.messaggi.Numero() - prima != 4 || !ultimo.contains(QStringLiteral("è stata effettuata")) ||
        !escluse.isEmpty()) {
        throw platform::Errore(0, QStringLiteral("importazione non riuscita: ") + ultimo);
    }
    const qint64 riconosciute =
        ctx.DatabaseAperto
            ->ValoreScalare(QStringLiteral("SELECT COUNT(*) FROM QuoteParte WHERE ImportoRiconosciuto = "
                                           "QuotaParteEuro AND NumDocVidimati > 0"))
            .toLongLong();
    if (riconosciute != NumeroQuote) {
        throw platform::Errore(0, QStringLiteral("quote riconosciute: %1").arg(riconosciute));
    }
    for (const QString& copia : QDir(ctx.CartellaProgramma())
                                    .entryList({QStringLiteral("Export-P1-*-TORVEXIN*.mdb")}, QDir::Files)) {
        QFile::remove(QDir(ctx.CartellaProgramma()).filePath(copia));
    }
    std::printf("import: %.3f s\n", tempo);
    return tempo;
}

} // namespace

int main(int argc, char* argv[])
{
    if (banco::ModoRapido(argc, argv)) {
        NumeroQuote = 200;
        NumeroGiri = 1;
    }
    QCoreApplication applicazione(argc, argv);
    try {
        strumenti::ContestoSenzaFinestre contesto;
        platform::Contesto& ctx = contesto.ctx();
        ctx.PercorsoDatabase = ctx.PercorsoInCartellaProgramma(QStringLiteral("TORVEXIN.mdb"));
        ctx.CartellaDati = ctx.CartellaProgramma();
        CreaDatabase(ctx);
        frame::RiapriBaseDati(ctx);
        ctx.GrupOpe = QStringLiteral("A");
        ctx.Operatore = QStringLiteral("123");
        ctx.AnnGest = QStringLiteral("2016");
        ctx.CodDiret = QStringLiteral("71");
        ctx.NumPratica = QStringLiteral("P1");
        ctx.IdAttivita = 501;
        if (!QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/") + rules::NomeModelloRevisori,
                         ctx.PercorsoInCartellaProgramma(rules::NomeModelloRevisori))) {
            throw platform::Errore(0, QStringLiteral("modello dei revisori non copiato"));
        }

        auto inizio = std::chrono::steady_clock::now();
        const QString nome = finalreport::EsportaDatiPraticaExcel(ctx);
        if (nome != QStringLiteral("Export_P1.xlsx")) {
            throw platform::Errore(0, QStringLiteral("esportazione non riuscita: ") + nome);
        }
        const QString percorso = ctx.PercorsoInCartellaProgramma(nome);
        std::printf("export of %d shares (the workbook to import): %.3f s, %lld bytes\n", NumeroQuote,
                    Secondi(inizio), static_cast<long long>(QFileInfo(percorso).size()));
        inizio = std::chrono::steady_clock::now();
        CompilaRiconosciuto(percorso);
        std::printf("columns V and W filled in: %.3f s\n", Secondi(inizio));

        std::vector<double> letture;
        std::vector<double> importazioni;
        for (int giro = 0; giro < NumeroGiri; ++giro) {
            letture.push_back(Lettura(percorso));
            importazioni.push_back(Importazione(contesto));
        }
        const double lettura = Mediana(letture);
        const double importazione = Mediana(importazioni);
        std::printf("median reading alone: %.3f s\n", lettura);
        std::printf("median import: %.3f s\n", importazione);
        std::printf("ratio: %.2f\n", importazione / lettura);
    } catch (const platform::Errore& errore) {
        std::fprintf(stderr, "%s\n", qPrintable(errore.Descrizione()));
        return 1;
    }
    return 0;
}
