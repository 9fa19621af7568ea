// The first print of a periodic declaration at scale: a project of two activities with 5,000 shares
// of paid documents (the operator's own and a partner's). The program's print (freeze, every report
// of the sequence into PDF through platform::Report, registration, commit) is timed against, in the
// same run, the same statements through the raw SQLCipher C API plus the same pages laid out by
// QTextDocument straight into PDF. Each side starts from its own copy of the same database; the two
// alternate three times. Prints the medians and, last, "ratio: X" (program over baseline).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <sqlite3.h>

#include "ContestoSenzaFinestre.h"
#include "declaration/StampaDichiarazione.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/Report.h"
#include "schema/Modello.h"

namespace {

const char* const Chiave = "chiave-del-banco-di-prova";
constexpr int NumeroQuote = 5000;
constexpr int NumeroGiri = 3;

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

// Runs a statement with text parameters to its end, reading every column of every row.
void Passa(sqlite3* db, const char* sql, const std::vector<QByteArray>& valori)
{
    sqlite3_stmt* istruzione = nullptr;
    Controlla(db, sqlite3_prepare_v2(db, sql, -1, &istruzione, nullptr));
    for (std::size_t i = 0; i < valori.size(); ++i) {
        Controlla(db, sqlite3_bind_text(istruzione, static_cast<int>(i + 1), valori[i].constData(),
                                        static_cast<int>(valori[i].size()), SQLITE_TRANSIENT));
    }
    int esito = 0;
    while ((esito = sqlite3_step(istruzione)) == SQLITE_ROW) {
        for (int colonna = 0; colonna < sqlite3_column_count(istruzione); ++colonna) {
            sqlite3_column_text(istruzione, colonna);
        }
    }
    Controlla(db, esito, SQLITE_DONE);
    sqlite3_finalize(istruzione);
}

// The same work by hand: the freeze, the reads of the sequence, the registration, and the same
// pages laid out into PDF.
double StampaDiretta(const QString& cartella, const QString& percorso, const std::vector<Pagina>& pagine)
{
    const auto inizio = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    Controlla(db, sqlite3_open_v2(percorso.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
    Controlla(db, sqlite3_key(db, Chiave, static_cast<int>(std::strlen(Chiave))));
    Controlla(db, sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN", nullptr, nullptr, nullptr));
    const char* condizione =
        " WHERE QuoteParte.IdAttivita = 10 AND QuoteParte.PeriodoStampato = 'VUOTO' AND EXISTS (SELECT 1 "
        "FROM "
        "Giustificativi WHERE Giustificativi.GrupOpe = QuoteParte.GrupOpe AND Giustificativi.Operatore = "
        "QuoteParte.Operatore AND Giustificativi.ProgrGiustificativo = QuoteParte.ProgrGiustificativo AND "
        "date(Giustificativi.DataQuietanza) <= '2024-03-31')";
    Passa(db, (QByteArray("SELECT count(*) FROM QuoteParte") + condizione).constData(), {});
    Passa(
        db,
        (QByteArray("INSERT INTO ChiaviQQPPstampate (IdAttivita, CodGiustificativo, PeriodoStampato) SELECT "
                    "IdAttivita, CodGiustificativo, '20241' FROM QuoteParte") +
         condizione)
            .constData(),
        {});
    Passa(db, (QByteArray("UPDATE QuoteParte SET PeriodoStampato = '20241'") + condizione).constData(), {});
    Passa(db, "SELECT QuotaParteEuro FROM QryQPAttivita WHERE IdAttivita = 10 AND PeriodoStampato <= '20241'",
          {});
    Passa(db, "SELECT * FROM Operatore WHERE GrupOpe = 'Z' AND Operatore = 9001", {});
    Passa(db, "SELECT IdAttivita FROM Corsi WHERE NumPratica = 'P1' ORDER BY ProgrAttivita, IdAttivita", {});
    for (const char* attivita : {"10", "20"}) {
        Passa(db,
              "SELECT Giustificativi.GrupOpePartner, Giustificativi.OperatorePartner, "
              "SUM(QuoteParte.QuotaParteEuro) "
              "FROM Giustificativi INNER JOIN QuoteParte ON Giustificativi.ProgrGiustificativo = "
              "QuoteParte.ProgrGiustificativo AND Giustificativi.Operatore = QuoteParte.Operatore AND "
              "Giustificativi.GrupOpe = QuoteParte.GrupOpe WHERE QuoteParte.IdAttivita = ? AND "
              "QuoteParte.PeriodoStampato <= '20241' GROUP BY 1, 2",
              {attivita});
        QVariantList legati;
        const QString query = platform::Report::LegaParametriQuery(
            platform::Report::LeggiDefinizione(PercorsoReport(QStringLiteral("RPT_CONTO_ECONOMICO"))).query,
            {{QStringLiteral("FINE_PERIODO"), QStringLiteral("2024-03-31")},
             {QStringLiteral("CODICE_PERIODO"), QStringLiteral("20241")},
             {QStringLiteral("ESCLUDI_60"), QStringLiteral("1")}},
            legati);
        std::vector<QByteArray> valori;
        for (const QVariant& valore : legati) {
            valori.push_back(valore.toString().toUtf8());
        }
        valori.push_back(attivita);
        Passa(db,
              (QStringLiteral("SELECT * FROM (") + query + QStringLiteral(") WHERE IdAttivita = ?"))
                  .toUtf8()
                  .constData(),
              valori);
    }
    Passa(db,
          "INSERT INTO Dichiarazioni_Stampate (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, AnnGest, "
          "NumPratica, DataStampa) VALUES ('Z', 9001, '2024', '1', 55, '2018', 'P1', '05/04/2024')",
          {});
    Controlla(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close_v2(db);

    int numero = 0;
    for (const Pagina& pagina : pagine) {
        QTextDocument documento;
        documento.setUndoRedoEnabled(false);
        documento.setHtml(pagina.html);
        QPdfWriter scrittore(cartella + QStringLiteral("/diretta-%1.pdf").arg(++numero));
        scrittore.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), pagina.orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait,
            QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        documento.print(&scrittore);
    }
    const double tempo = Secondi(inizio);
    std::printf("baseline: %.3f s\n", tempo);
    return tempo;
}

} // namespace

int main(int argc, char* argv[])
{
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
        std::vector<double> diretta;
        for (int giro = 0; giro < NumeroGiri; ++giro) {
            programma.push_back(StampaProgramma(cartella.path(), copia("programma.db"), pagine));
            diretta.push_back(StampaDiretta(cartella.path(), copia("diretta.db"), pagine));
        }
        const double tempoProgramma = Mediana(programma);
        const double tempoDiretta = Mediana(diretta);
        std::printf("program (median of %d): %.3f s\n", NumeroGiri, tempoProgramma);
        std::printf("baseline (median of %d): %.3f s\n", NumeroGiri, tempoDiretta);
        std::printf("ratio: %.2f\n", tempoProgramma / tempoDiretta);
    } catch (const platform::Errore& errore) {
        std::fprintf(stderr, "bench_dichiarazione: %ld - %s\n", errore.Numero(),
                     qPrintable(errore.Descrizione()));
        return 1;
    }
    return 0;
}
