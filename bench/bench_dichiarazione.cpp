// The first print of a periodic declaration at scale: a project of two activities with 5,000 shares
// of paid documents (the operator's own and a partner's). The program's print (freeze, every report
// of the sequence into PDF through platform::Report, registration, commit) is timed against, in the
// same run, the floor of that work: the freeze and the registration as raw set-based statements of the
// SQLCipher C API in one transaction, plus the same final pages written once into PDF by Qt. Each side
// starts from its own copy of the same database; the two alternate five times. Prints the medians
// and, last, "ratio: X" (program over floor). "--rapido": 100 shares, one round.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <sqlite3.h>

#include "ContestoSenzaFinestre.h"
#include "ModoRapido.h"
#include "declaration/StampaDichiarazione.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/Report.h"
#include "schema/Modello.h"

namespace {

const char* const Chiave = "chiave-del-banco-di-prova";
// The quick mode makes both smaller.
int NumeroQuote = 5000;
int NumeroGiri = 5;

double Mediana(std::vector<double> tempi)
{
    std::sort(tempi.begin(), tempi.end());
    const std::size_t meta = tempi.size() / 2;
    return tempi.size() % 2 == 1 ? tempi[meta] : (tempi[meta - 1] + tempi[meta]) / 2.0;
}

double Secondi(std::chrono::steady_clock::time_point inizio)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
}

// The project: activities 10 and 20, 5,000 free shares of paid documents (one in five held by a
// partner of group "A"), four cost items.
void CreaDatabase(const QString& percorso)
{
    platform::Database db;
    db.Crea(percorso, QString::fromLatin1(Chiave));
    schema::CostruisciSchema(db);
    schema::ScriviRigheModello(db);
    platform::Transazione transazione(db);
    db.Esegui(QStringLiteral("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('Z', 9001, "
                             "'ENTE DEL BANCO DI PROVA')"));
    db.Esegui(
        QStringLiteral("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
                       "ProgrAttivita, DenCorso) VALUES (10, 'Z', 9001, 55, '2018', 'P1', 1, 'PRIMO'), "
                       "(20, 'Z', 9001, 55, '2018', 'P1', 2, 'SECONDO')"));
    platform::Istruzione documento(
        db, QStringLiteral(
                "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
                "NumFattura, Data, Descrizione, DataQuietanza, ImportoTotaleEuro, GrupOpePartner, "
                "OperatorePartner, DenominazioneSede) VALUES ('Z', 9001, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"));
    platform::Istruzione quota(
        db, QStringLiteral(
                "INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, PeriodoStampato) VALUES ('Z', 9001, ?, ?, ?, "
                "?, ?, 'VUOTO')"));
    const QDate inizio(2024, 1, 2);
    for (int i = 0; i < NumeroQuote; ++i) {
        const QString progr = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        const bool partner = i % 5 == 0;
        documento.Lega(1, progr)
            .Lega(2, QStringLiteral("FT/%1").arg(i + 1))
            .Lega(3, inizio.addDays(i % 80))
            .Lega(4, QStringLiteral("Fornitura di materiale didattico, lotto %1").arg(i % 97))
            .Lega(5, inizio.addDays(i % 85))
            .Lega(6, 100.0 + (i % 1000) + 0.35)
            .Lega(7, partner ? QStringLiteral("A") : QStringLiteral("Z"))
            .Lega(8, partner ? 5001 : 9001)
            .Lega(9, partner ? QStringLiteral("PARTNER DEL BANCO") : QStringLiteral("SEDE DEL BANCO"))
            .Esegui();
        quota.Lega(1, progr)
            .Lega(2, i % 2 == 0 ? 10 : 20)
            .Lega(3, 1 + i % 2)
            .Lega(4, 1 + i % 2)
            .Lega(5, 50.0 + i % 300)
            .Esegui();
    }
    transazione.Conferma();
}

void Contesto(platform::Contesto& ctx)
{
    ctx.GrupOpe = QStringLiteral("Z");
    ctx.Operatore = QStringLiteral("9001");
    ctx.CodDiret = QStringLiteral("55");
    ctx.AnnGest = QStringLiteral("2018");
    ctx.NumPratica = QStringLiteral("P1");
    ctx.IdAttivita = 10;
    ctx.AnnoSolare = QStringLiteral("2024");
    ctx.Periodo = QStringLiteral("1");
    ctx.EtichettaPeriodo = QStringLiteral("Trimestre Solare :");
    ctx.FinePeriodo = QStringLiteral("31/03/2024");
    ctx.DataFinePeriodo = QDate(2024, 3, 31);
    ctx.DenCorso = QStringLiteral(" PRIMO");
}

QString PercorsoReport(const QString& nome)
{
    return QStringLiteral(ORVALDA_CARTELLA_REPORT "/") + nome + QStringLiteral(".rpt");
}

struct Pagina
{
    QString html;
    bool orizzontale = false;
};

// The program's first print; the pages it laid out are kept for the baseline.
double StampaProgramma(const QString& cartella, const QString& percorso, std::vector<Pagina>& pagine)
{
    strumenti::ContestoSenzaFinestre contesto(cartella);
    platform::Contesto& ctx = contesto.ctx();
    Contesto(ctx);
    auto db = std::make_unique<platform::Database>();
    db->Apri(percorso, QString::fromLatin1(Chiave));
    ctx.DatabaseAperto = std::move(db);
    pagine.clear();
    int numero = 0;
    const auto esegui = [&](const declaration::ChiamataReport& chiamata) {
        if (!QFile::exists(PercorsoReport(chiamata.nome))) {
            return true; // a report of another part of the program not in this folder
        }
        platform::Report report(ctx);
        report.destinazione = platform::Report::Destinazione::FilePdf;
        report.nomeFileReport = PercorsoReport(chiamata.nome);
        report.filePdf = cartella + QStringLiteral("/programma-%1.pdf").arg(++numero);
        report.selezione = chiamata.selezione;
        report.parametriQuery = chiamata.parametriQuery;
        for (int i = 0; i < chiamata.formule.size(); ++i) {
            report.ImpostaParametro(i, chiamata.formule.at(i));
        }
        report.Esegui();
        pagine.push_back(
            {report.UltimoHtml(), platform::Report::LeggiDefinizione(report.nomeFileReport).orizzontale});
        return true;
    };
    const auto inizio = std::chrono::steady_clock::now();
    const declaration::EsitoStampa esito =
        declaration::EseguiStampaDichiarazione(ctx, QDate(2024, 4, 5), esegui);
    const double tempo = Secondi(inizio);
    if (esito != declaration::EsitoStampa::Registrata) {
        throw platform::Errore(0, QStringLiteral("stampa non registrata"));
    }
    const qlonglong congelate =
        ctx.DatabaseAperto
            ->ValoreScalare(QStringLiteral("SELECT count(*) FROM QuoteParte WHERE PeriodoStampato = '20241'"))
            .toLongLong();
    std::printf("program: %.3f s (%lld shares frozen, %zu reports)\n", tempo, congelate, pagine.size());
    return tempo;
}

void Controlla(sqlite3* db, int esito, int atteso = SQLITE_OK)
{
    if (esito != atteso) {
        throw platform::Errore(esito, QString::fromUtf8(sqlite3_errmsg(db)));
    }
}

void Esegui(sqlite3* db, const char* sql)
{
    Controlla(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

// The least the same work can cost: the freeze and the registration as raw set-based statements in
// one transaction, and the same final pages, as the runner laid them out before the clock starts,
// painted once by Qt straight into PDF files (no buffer, no safe replacement).
double StampaMinima(const QString& cartella, const QString& percorso, const std::vector<Pagina>& pagine)
{
    std::vector<std::unique_ptr<QTextDocument>> documenti;
    for (const Pagina& pagina : pagine) {
        documenti.push_back(std::make_unique<QTextDocument>());
        platform::Report::ImpaginaHtml(*documenti.back(), pagina.html, pagina.orizzontale);
    }

    const auto inizio = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    Controlla(db, sqlite3_open_v2(percorso.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
    Controlla(db, sqlite3_key(db, Chiave, static_cast<int>(std::strlen(Chiave))));
    Esegui(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN");
    const QByteArray condizione =
        " WHERE QuoteParte.IdAttivita = 10 AND QuoteParte.PeriodoStampato = 'VUOTO' AND EXISTS (SELECT 1 "
        "FROM Giustificativi WHERE Giustificativi.GrupOpe = QuoteParte.GrupOpe AND Giustificativi.Operatore = "
        "QuoteParte.Operatore AND Giustificativi.ProgrGiustificativo = QuoteParte.ProgrGiustificativo AND "
        "date(Giustificativi.DataQuietanza) <= '2024-03-31')";
    Esegui(db, "INSERT INTO ChiaviQQPPstampate (IdAttivita, CodGiustificativo, PeriodoStampato) SELECT "
               "IdAttivita, CodGiustificativo, '20241' FROM QuoteParte" +
                   condizione);
    Esegui(db, "UPDATE QuoteParte SET PeriodoStampato = '20241'" + condizione);
    Esegui(db, "INSERT INTO Dichiarazioni_Stampate (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, AnnGest, "
               "NumPratica, DataStampa) VALUES ('Z', 9001, '2024', '1', 55, '2018', 'P1', '05/04/2024')");
    Esegui(db, "COMMIT");
    sqlite3_close_v2(db);

    for (std::size_t i = 0; i < pagine.size(); ++i) {
        QPdfWriter scrittore(cartella + QStringLiteral("/minima-%1.pdf").arg(i + 1));
        scrittore.setResolution(1200);
        scrittore.setPageLayout(platform::Report::Impaginazione(pagine[i].orizzontale));
        platform::Report::AdattaEDisegna(*documenti[i], scrittore);
    }
    const double tempo = Secondi(inizio);
    std::printf("floor: %.3f s\n", tempo);
    return tempo;
}

} // namespace

int main(int argc, char* argv[])
{
    if (banco::ModoRapido(argc, argv)) {
        NumeroQuote = 100;
        NumeroGiri = 1;
    }
    // The layout needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication applicazione(argc, argv);
    QTemporaryDir cartella;
    if (!cartella.isValid()) {
        std::fprintf(stderr, "temporary folder not created\n");
        return 1;
    }
    try {
        const QString modello = cartella.filePath(QStringLiteral("modello.db"));
        CreaDatabase(modello);
        const auto copia = [&](const char* nome) {
            const QString percorso = cartella.filePath(QString::fromLatin1(nome));
            QFile::remove(percorso);
            QFile::copy(modello, percorso);
            return percorso;
        };
        std::vector<Pagina> pagine;
        // A first run loads the fonts and warms the caches; it is not counted.
        StampaProgramma(cartella.path(), copia("programma.db"), pagine);
        std::vector<double> programma;
        std::vector<double> minima;
        for (int giro = 0; giro < NumeroGiri; ++giro) {
            programma.push_back(StampaProgramma(cartella.path(), copia("programma.db"), pagine));
            minima.push_back(StampaMinima(cartella.path(), copia("minima.db"), pagine));
        }
        const double tempoProgramma = Mediana(programma);
        const double tempoMinimo = Mediana(minima);
        std::printf("program (median of %d): %.3f s\n", NumeroGiri, tempoProgramma);
        std::printf("floor (median of %d): %.3f s\n", NumeroGiri, tempoMinimo);
        std::printf("ratio: %.2f\n", tempoProgramma / tempoMinimo);
    } catch (const platform::Errore& errore) {
        std::fprintf(stderr, "bench_dichiarazione: %ld - %s\n", errore.Numero(),
                     qPrintable(errore.Descrizione()));
        return 1;
    }
    return 0;
}
