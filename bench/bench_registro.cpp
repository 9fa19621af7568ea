// The document list at scale: 100,000 documents of one type. One side opens the list as the
// register window does (the register's rows, the grid model) and finds a counterpart only the last
// row holds; the other runs one raw prepared SELECT of the same rows through the SQLCipher C API
// and scans them for the same text. The two alternate five times. Prints the medians and, last,
// "ratio: X": the list's median over the raw median. "--rapido": 1,000 documents, one round.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <sqlite3.h>

#include "ContestoSenzaFinestre.h"
#include "ModoRapido.h"
#include "documents/RegistroGiustificativi.h"
#include "documents/ui/ModelloRegistro.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "schema/Modello.h"

namespace {

// The quick mode makes both smaller.
int NumeroDocumenti = 100000;
int NumeroGiri = 5;
const QString Chiave = QStringLiteral("chiave-del-banco-di-prova");
const QString Cercato = QStringLiteral("fornitore unico in coda");

double Mediana(std::vector<double> tempi)
{
    std::sort(tempi.begin(), tempi.end());
    const std::size_t meta = tempi.size() / 2;
    return tempi.size() % 2 == 1 ? tempi[meta] : (tempi[meta - 1] + tempi[meta]) / 2.0;
}

void RiempiDocumenti(platform::Database& db)
{
    platform::Transazione transazione(db);
    platform::Istruzione inserisci(
        db,
        QStringLiteral("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
                       "NumFattura, Data, Riferimento, Riferimento_CodFisc, Descrizione, DataQuietanza, "
                       "ImportoTotaleEuro, ImportoRimanenteEuro, MeseRiferimento) "
                       "VALUES ('Z', 9001, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, NULL)"));
    const QDate inizio(2024, 1, 1);
    for (int i = 0; i < NumeroDocumenti; ++i) {
        const bool ultimo = i == NumeroDocumenti - 1;
        inserisci.Lega(1, QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')))
            .Lega(2, QStringLiteral("FT/%1").arg(i + 1))
            .Lega(3, inizio.addDays(i % 700))
            .Lega(4, ultimo ? QStringLiteral("Società Fornitore Unico in Coda srl")
                            : QStringLiteral("Fornitore di città numero %1").arg(i % 5000))
            .Lega(5, QStringLiteral("%1").arg(10000000000LL + i))
            .Lega(6, QStringLiteral("Materiale didattico, lotto %1").arg(i % 97))
            .Lega(7, inizio.addDays(i % 700 + 30))
            .Lega(8, 100.0 + i % 1000 + 0.25)
            .Lega(9, 50.0 + i % 500)
            .Esegui();
    }
    transazione.Conferma();
}

// The list as the register opens it, and its find.
double TempoElenco(platform::Contesto& ctx)
{
    const auto inizio = std::chrono::steady_clock::now();
    documents::ModelloRegistro modello;
    modello.Imposta(documents::RigheRegistro(ctx, 1, false, documents::ModoElenco::DaMain));
    const documents::Trovato trovato = documents::TrovaGiustificativo(modello.Righe(), Cercato);
    const double tempo = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    if (modello.rowCount() != NumeroDocumenti || trovato.riga != NumeroDocumenti - 1) {
        throw platform::Errore(0, QStringLiteral("elenco incompleto o testo non trovato"));
    }
    return tempo;
}

// The same rows through one raw prepared statement, and a scan of the counterparts.
double TempoGrezzo(platform::Database& db)
{
    const auto inizio = std::chrono::steady_clock::now();
    sqlite3_stmt* istruzione = nullptr;
    const char* sql =
        "SELECT GrupOpe, Operatore, TipoGiustif, NumFattura, Data, Riferimento, MeseRiferimento, "
        "Descrizione, ProgrGiustificativo, Riferimento_CodFisc, DataQuietanza, ImportoTotaleEuro, "
        "ImportoRimanenteEuro, GrupOpePartner, OperatorePartner FROM Giustificativi "
        "WHERE GrupOpe = ? AND Operatore = ? AND TipoGiustif = ? ORDER BY ProgrGiustificativo";
    if (sqlite3_prepare_v2(db.Handle(), sql, -1, &istruzione, nullptr) != SQLITE_OK) {
        throw platform::Errore(0, QStringLiteral("prepare"));
    }
    sqlite3_bind_text(istruzione, 1, "Z", -1, SQLITE_STATIC);
    sqlite3_bind_int64(istruzione, 2, 9001);
    sqlite3_bind_int64(istruzione, 3, 1);
    // Every column of the row, as text or number, as a list must hold them.
    struct Riga
    {
        QString testi[13];
        double importi[2];
    };
    std::vector<Riga> righe;
    righe.reserve(NumeroDocumenti);
    auto testo = [istruzione](int colonna) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(istruzione, colonna)),
                                 sqlite3_column_bytes(istruzione, colonna));
    };
    while (sqlite3_step(istruzione) == SQLITE_ROW) {
        Riga riga;
        int t = 0;
        for (int colonna = 0; colonna < 15; ++colonna) {
            if (colonna == 11 || colonna == 12) {
                riga.importi[colonna - 11] = sqlite3_column_double(istruzione, colonna);
            } else {
                riga.testi[t++] = testo(colonna);
            }
        }
        righe.push_back(std::move(riga));
    }
    sqlite3_finalize(istruzione);
    int trovata = -1;
    for (std::size_t i = 0; i < righe.size() && trovata < 0; ++i) {
        if (righe[i].testi[5].contains(Cercato, Qt::CaseInsensitive)) {
            trovata = static_cast<int>(i);
        }
    }
    const double tempo = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    if (trovata != NumeroDocumenti - 1) {
        throw platform::Errore(0, QStringLiteral("testo non trovato"));
    }
    return tempo;
}

} // namespace

int main(int argc, char* argv[])
{
    if (banco::ModoRapido(argc, argv)) {
        NumeroDocumenti = 1000;
        NumeroGiri = 1;
    }
    QCoreApplication applicazione(argc, argv);
    QTemporaryDir cartella;
    if (!cartella.isValid()) {
        std::fprintf(stderr, "temporary folder not created\n");
        return 1;
    }
    try {
        strumenti::ContestoSenzaFinestre contesto(cartella.path());
        platform::Contesto& ctx = contesto.ctx();
        ctx.GrupOpe = QStringLiteral("Z");
        ctx.Operatore = QStringLiteral("9001");
        auto db = std::make_unique<platform::Database>();
        db->Crea(cartella.path() + QStringLiteral("/registro.db"), Chiave);
        schema::CostruisciSchema(*db);
        schema::ScriviRigheModello(*db);
        RiempiDocumenti(*db);
        ctx.DatabaseAperto = std::move(db);

        // A first run of each warms the page cache; it is not counted.
        TempoElenco(ctx);
        TempoGrezzo(*ctx.DatabaseAperto);
        std::vector<double> elenco;
        std::vector<double> grezzo;
        for (int giro = 0; giro < NumeroGiri; ++giro) {
            elenco.push_back(TempoElenco(ctx));
            grezzo.push_back(TempoGrezzo(*ctx.DatabaseAperto));
        }
        const double tempoElenco = Mediana(elenco);
        const double tempoGrezzo = Mediana(grezzo);
        std::printf("list of %d documents opened and searched (median of %d): %.3f s\n", NumeroDocumenti,
                    NumeroGiri, tempoElenco);
        std::printf("raw prepared SELECT and scan (median of %d): %.3f s\n", NumeroGiri, tempoGrezzo);
        std::printf("ratio: %.2f\n", tempoElenco / tempoGrezzo);
    } catch (const platform::Errore& errore) {
        std::fprintf(stderr, "bench_registro: %ld - %s\n", errore.Numero(), qPrintable(errore.Descrizione()));
        return 1;
    }
    return 0;
}
