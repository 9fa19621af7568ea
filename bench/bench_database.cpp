// Inserting many rows through platform::Database against the raw SQLCipher C API.
// Both paths write the same pre-built rows, in one transaction, into a fresh encrypted file
// opened the same way (key, exclusive locking); only the insert loop and its commit are timed.
// The paths alternate five times (raw, layer, layer, raw, raw, layer, ...) and the median time of
// each is compared, so that neither gains from a warmer cache or a quieter moment of the machine
// and one slow round does not move the ratio. "--rapido": 2,000 rows, one round.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "ModoRapido.h"
#include "platform/Database.h"
#include "platform/Errore.h"

namespace {

// The quick mode makes both smaller.
int NumeroRighe = 200000;
int NumeroGiri = 5;
// Interi, Reali and Testi fix the column layout for the arrays, the table and the placeholders: 8
// + 4 + 8 = 20 columns, in that order. Both bind loops rely on the same order.
constexpr int Interi = 8;
constexpr int Reali = 4;
constexpr int Testi = 8;
// Plain ASCII, so the Latin-1 conversion in TempoStrato and the raw bytes given to sqlite3_key
// stand for the same characters.
const char* const Chiave = "chiave-del-banco-di-prova";

// Index r means the same row in all four vectors, so they must keep equal lengths. The raw path
// binds pointers into testiUtf8 without copying them, so a Righe must stay alive and unchanged
// while TempoDiretto runs.
struct Righe
{
    std::vector<std::array<std::int64_t, Interi>> interi;
    std::vector<std::array<double, Reali>> reali;
    std::vector<std::array<QString, Testi>> testi;
    // The same texts in UTF-8, as a C program would hold them.
    std::vector<std::array<QByteArray, Testi>> testiUtf8;
};

// Builds every row before a clock starts. The seed is fixed, so every execution with the same row
// count inserts identical data; adding, removing or moving a call to casuale changes all the
// values after it.
Righe PreparaRighe()
{
    static const char* const nomi[] = {"Rossi",   "Bianchi",  "Società Cooperativa",
                                       "Ferrari", "Esposito", "Colombo",
                                       "Ricci",   "Marino",   "Greco",
                                       "Bruno",   "Gallo",    "Conti"};
    static const char* const luoghi[] = {"Perugia", "Terni",   "Città di Castello",
                                         "Foligno", "Spoleto", "Gubbio"};
    Righe righe;
    righe.interi.resize(NumeroRighe);
    righe.reali.resize(NumeroRighe);
    righe.testi.resize(NumeroRighe);
    righe.testiUtf8.resize(NumeroRighe);
    std::uint64_t seme = 12345;
    // A linear congruential generator whose product wraps modulo 2^64. The shift drops the low
    // bits, which repeat with short periods, and leaves 31 bits, so results lie between 0 and 2^31
    // - 1.
    auto casuale = [&seme]() {
        seme = seme * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(seme >> 33);
    };
    for (int r = 0; r < NumeroRighe; ++r) {
        for (int c = 0; c < Interi; ++c) {
            // The first column counts from 1 and is unique; the other seven hold values from 0 to
            // 999999 and may repeat.
            righe.interi[r][c] = c == 0 ? r + 1 : static_cast<std::int64_t>(casuale() % 1000000);
        }
        for (int c = 0; c < Reali; ++c) {
            // Gives amounts from 0.00 to 99999.99: a draw of 1234567 becomes 12345.67.
            righe.reali[r][c] = static_cast<double>(casuale() % 10000000) / 100.0;
        }
        // The moduli 12 and 6 are the lengths of nomi and luoghi and must change with them, or the
        // index leaves the array.
        righe.testi[r][0] = QString::fromUtf8(nomi[casuale() % 12]) + QLatin1Char(' ') + QString::number(r);
        righe.testi[r][1] = QString::fromUtf8(luoghi[casuale() % 6]);
        righe.testi[r][2] = QStringLiteral("Via Roma %1").arg(casuale() % 300);
        // Pads to eleven digits with leading zeros: 1234567 becomes 00001234567.
        righe.testi[r][3] = QStringLiteral("%1").arg(casuale() % 100000000, 11, 10, QLatin1Char('0'));
        righe.testi[r][4] = QStringLiteral("RSSMRA%1A01G478Z").arg(casuale() % 100, 2, 10, QLatin1Char('0'));
        righe.testi[r][5] = QStringLiteral("Nota di prova numero %1 per la verifica dei tempi").arg(r);
        righe.testi[r][6] = QString();
        // The length runs from 0 to 39, so some rows carry an empty text here.
        righe.testi[r][6].fill(QLatin1Char('x'), static_cast<int>(casuale() % 40));
        // Stopping at day 28 keeps the date valid in every month; padding gives 2024-03-07 for
        // month 3 and day 7.
        righe.testi[r][7] = QStringLiteral("2024-%1-%2")
                                .arg(casuale() % 12 + 1, 2, 10, QLatin1Char('0'))
                                .arg(casuale() % 28 + 1, 2, 10, QLatin1Char('0'));
        // Converting here keeps the cost of UTF-8 out of the raw path's timed loop. The layer is
        // handed the QString, so whatever it does with it counts in its time.
        for (int c = 0; c < Testi; ++c) {
            righe.testiUtf8[r][c] = righe.testi[r][c].toUtf8();
        }
    }
    return righe;
}

QString SqlTabella()
{
    QStringList colonne;
    for (int c = 0; c < Interi; ++c) {
        colonne << QStringLiteral("i%1 INTEGER").arg(c);
    }
    for (int c = 0; c < Reali; ++c) {
        colonne << QStringLiteral("r%1 REAL").arg(c);
    }
    for (int c = 0; c < Testi; ++c) {
        colonne << QStringLiteral("t%1 TEXT").arg(c);
    }
    return QStringLiteral("CREATE TABLE Prova (%1)").arg(colonne.join(QStringLiteral(", ")));
}

// The statement names no columns, so values land by position: the placeholder count and the bind
// order must match SqlTabella.
QString SqlInserimento()
{
    QStringList segni;
    for (int c = 0; c < Interi + Reali + Testi; ++c) {
        segni << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO Prova VALUES (%1)").arg(segni.join(QStringLiteral(", ")));
}

using Orologio = std::chrono::steady_clock;

double Secondi(Orologio::time_point inizio)
{
    return std::chrono::duration<double>(Orologio::now() - inizio).count();
}

// Takes a copy, so the caller's order survives the sort. Five times give the one at index 2; an
// even count averages the middle two. Needs at least one time, since an empty vector has no middle
// to read.
double Mediana(std::vector<double> tempi)
{
    std::sort(tempi.begin(), tempi.end());
    const std::size_t meta = tempi.size() / 2;
    return tempi.size() % 2 == 1 ? tempi[meta] : (tempi[meta - 1] + tempi[meta]) / 2.0;
}

// Creating the file and the table comes before the clock. The return value is computed before db
// is destroyed, so closing is not counted either.
double TempoStrato(const QString& percorso, const Righe& righe)
{
    platform::Database db;
    db.Crea(percorso, QString::fromLatin1(Chiave));
    db.EseguiScript(SqlTabella());
    const QString sql = SqlInserimento();
    const auto inizio = Orologio::now();
    {
        // The inner block ends the statement and then the transaction, in reverse order of
        // declaration, before the clock is read, so their clean-up is part of the measured time.
        platform::Transazione transazione(db);
        platform::Istruzione inserimento(db, sql);
        for (int r = 0; r < NumeroRighe; ++r) {
            // Parameters count from 1: integers take 1 to 8, reals 9 to 12, texts 13 to 20.
            int indice = 1;
            for (const std::int64_t valore : righe.interi[r]) {
                inserimento.Lega(indice++, valore);
            }
            for (const double valore : righe.reali[r]) {
                inserimento.Lega(indice++, valore);
            }
            for (const QString& valore : righe.testi[r]) {
                inserimento.Lega(indice++, valore);
            }
            inserimento.Esegui();
        }
        transazione.Conferma();
    }
    return Secondi(inizio);
}

// Turns an unexpected result code into an exception. The expected code is a parameter because a
// finished sqlite3_step reports SQLITE_DONE, not SQLITE_OK.
void Controlla(sqlite3* db, int esito, int atteso = SQLITE_OK)
{
    if (esito != atteso) {
        throw platform::Errore(esito, QString::fromUtf8(sqlite3_errmsg(db)));
    }
}

double TempoDiretto(const QString& percorso, const Righe& righe)
{
    sqlite3* db = nullptr;
    Controlla(db, sqlite3_open_v2(percorso.toUtf8().constData(), &db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
    // The key has to be set before anything reads or writes the file; its length leaves out the
    // terminating zero.
    Controlla(db, sqlite3_key(db, Chiave, static_cast<int>(std::strlen(Chiave))));
    Controlla(db, sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr,
                               nullptr, nullptr));
    Controlla(db, sqlite3_exec(db, SqlTabella().toUtf8().constData(), nullptr, nullptr, nullptr));
    const QByteArray sql = SqlInserimento().toUtf8();
    const auto inizio = Orologio::now();
    Controlla(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    sqlite3_stmt* inserimento = nullptr;
    // Prepared after the clock starts, because the layer's statement is also built inside its
    // timed part.
    Controlla(db,
              sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &inserimento, nullptr));
    for (int r = 0; r < NumeroRighe; ++r) {
        int indice = 1;
        for (const std::int64_t valore : righe.interi[r]) {
            Controlla(db, sqlite3_bind_int64(inserimento, indice++, valore));
        }
        for (const double valore : righe.reali[r]) {
            Controlla(db, sqlite3_bind_double(inserimento, indice++, valore));
        }
        for (const QByteArray& valore : righe.testiUtf8[r]) {
            // SQLITE_STATIC tells SQLite not to copy the bytes, which is valid because righe
            // outlives the statement.
            Controlla(db, sqlite3_bind_text(inserimento, indice++, valore.constData(),
                                            static_cast<int>(valore.size()), SQLITE_STATIC));
        }
        Controlla(db, sqlite3_step(inserimento), SQLITE_DONE);
        // Without the reset, the next row's binds would be refused as misuse. Old bindings survive
        // a reset, but all 20 are overwritten each time.
        Controlla(db, sqlite3_reset(inserimento));
    }
    sqlite3_finalize(inserimento);
    Controlla(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    // Read before the close, to match what TempoStrato measures.
    const double tempo = Secondi(inizio);
    sqlite3_close_v2(db);
    return tempo;
}

} // namespace

int main(int argc, char* argv[])
{
    // Must come before PreparaRighe, which sizes the data from NumeroRighe.
    if (banco::ModoRapido(argc, argv)) {
        NumeroRighe = 2000;
        NumeroGiri = 1;
    }
    QTemporaryDir cartella;
    if (!cartella.isValid()) {
        std::fprintf(stderr, "temporary folder not created\n");
        return 1;
    }
    try {
        // Built once and shared read-only by both paths in every round.
        const Righe righe = PreparaRighe();
        std::vector<double> tempiDiretto;
        std::vector<double> tempiStrato;
        for (int giro = 0; giro < NumeroGiri; ++giro) {
            const QString fileDiretto = cartella.filePath(QStringLiteral("diretto-%1.db").arg(giro));
            const QString fileStrato = cartella.filePath(QStringLiteral("strato-%1.db").arg(giro));
            // Each round swaps which path goes first.
            double diretto = 0;
            double strato = 0;
            // With five rounds the raw path goes first in three and the layer in two.
            if (giro % 2 == 0) {
                diretto = TempoDiretto(fileDiretto, righe);
                strato = TempoStrato(fileStrato, righe);
            } else {
                strato = TempoStrato(fileStrato, righe);
                diretto = TempoDiretto(fileDiretto, righe);
            }
            // Both functions have closed their databases by now; removing the files keeps rounds
            // from piling up on disk.
            QFile::remove(fileDiretto);
            QFile::remove(fileStrato);
            std::printf("round %d: raw %.3f s, layer %.3f s\n", giro + 1, diretto, strato);
            tempiDiretto.push_back(diretto);
            tempiStrato.push_back(strato);
        }
        // Each median is taken on its own, so the two may come from different rounds.
        const double diretto = Mediana(tempiDiretto);
        const double strato = Mediana(tempiStrato);
        std::printf("rows: %d, columns: %d, rounds: %d (order swapped every round, median of each)\n",
                    NumeroRighe, Interi + Reali + Testi, NumeroGiri);
        std::printf("raw SQLCipher (median): %.3f s\n", diretto);
        std::printf("platform::Database (median): %.3f s\n", strato);
        // Above 1 the layer is slower: 1.2 s against 1.0 s prints 1.200.
        std::printf("ratio: %.3f\n", strato / diretto);
    } catch (const platform::Errore& errore) {
        std::fprintf(stderr, "%s\n", errore.what());
        return 1;
    }
    return 0;
}
