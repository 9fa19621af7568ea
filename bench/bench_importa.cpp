// The intake of an exchange file at scale: 50,000 document lines, one in ten refused at a position
// that changes from line to line. The program's path (the log opened, the intake checks with the
// safety copy of the database file, then the staging of every document line in one transaction,
// its bar advanced by record and shown with the window's events handled at the window's pace) is
// timed against, in the same run, a raw insert of the same rows, split beforehand,
// by one prepared statement of the SQLCipher C API in one transaction. Each side starts from its
// own copy of the same database; the two alternate five times. Prints the peak memory after runs of
// 25,000 and 50,000 lines (flat: the file is streamed), the medians and, last, "ratio: X" (program
// over raw insert). "--rapido": 1,000 lines, one round.

#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "BancoImportazione.h"
#include "ContestoSenzaFinestre.h"
#include "Misure.h"
#include "ModoRapido.h"
#include "exchange/ControlloFileImport.h"
#include "exchange/RegistroImportazione.h"
#include "exchange/StagingGiustificativi.h"
#include "frame/Manutenzione.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/Impostazioni.h"
#include "platform/LettoreRighe.h"
#include "platform/TestoAnsi.h"
#include "schema/Modello.h"
#include "server/Record.h"

namespace {

// The quick mode makes both smaller.
int NumeroRighe = 50000;
int NumeroGiri = 5;
// Both generated files take this name and Programma hands it to IniziaCorsa. Its parts repeat the
// Z header: 71, 2016, 12/2016 with a hyphen for the slash, 2, then A and 123 run together. A
// change here goes together with one in ScriviFile.
const QString NomeFile = QStringLiteral("TORVEXIN_71_2016_12-2016_2.A123");

using banco::Chiave;
using banco::Controlla;
using banco::Mediana;
using banco::OpzioniNulle;
using banco::VisualizzatoreNullo;
using banco::Secondi;

// Builds the template that main copies for each run. The schema has to exist before the model rows
// and the two inserts below. The database object goes out of scope on return, before the first
// copy is taken.
void CreaDatabase(const QString& percorso)
{
    platform::Database db;
    db.Crea(percorso, Chiave());
    schema::CostruisciSchema(db);
    schema::ScriviRigheModello(db);
    db.Esegui(QStringLiteral("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 123, "
                             "'ENTE DEL BANCO DI PROVA')"));
    // This row holds the same A, 123, 71, 2016 and 12/2016 that ScriviFile writes in the file and
    // Programma sets in the context; the three places have to change together.
    db.Esegui(
        QStringLiteral("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
                       "ProgrAttivita, RendicontoTrasmesso) VALUES (501, 'A', 123, 71, '2016', '12/2016', 1, "
                       "0)"));
}

// A value each position refuses, for the refused lines.
QString ValoreRifiutato(int posizione)
{
    // Positions count from 1, as in the file. The caller passes 2 to 31, so the default branch
    // stands for 31, and position 1, the record letter, is left alone.
    switch (posizione) {
    case 2:
        return QStringLiteral("72");
    case 3:
        return QStringLiteral("2015");
    case 4:
        return QStringLiteral("E");
    case 5:
        return QStringLiteral("123456");
    case 6:
        return QStringLiteral("13/2016");
    case 7:
        return QStringLiteral("9");
    case 8:
        return QStringLiteral("12345");
    case 9:
        return QStringLiteral("4");
    case 10:
        return QString(21, QLatin1Char('N'));
    case 11:
        // February has no 31st day, so the text has the shape of a date without being one; month
        // 13, at positions 6 and 13, works the same way.
        return QStringLiteral("31/02/2023");
    case 12:
        return QString(201, QLatin1Char('D'));
    case 13:
        return QStringLiteral("13/2023");
    case 14:
        return QString();
    case 15:
        return QStringLiteral("123");
    case 16:
        return QStringLiteral("x");
    case 17:
        return QStringLiteral("-1");
    case 18:
        return QStringLiteral("x");
    case 19:
        return QStringLiteral("-1");
    case 20:
        return QStringLiteral("12");
    case 21:
        return QStringLiteral("ABCDEFGHIJKL");
    case 22:
        return QStringLiteral("E");
    case 23:
        return QStringLiteral("x");
    case 24:
        return QStringLiteral("ZZ0001");
    case 25:
        return QStringLiteral("1");
    case 26:
        return QString();
    case 27:
        return QStringLiteral("12345");
    case 28:
        return QString();
    case 29:
        return QStringLiteral("011-1");
    case 30:
        return QString();
    default:
        return QStringLiteral("a@b");
    }
}

// The exchange file: a Z header, the document lines (every tenth refused at the next position in
// turn), a Z trailer.
void ScriviFile(const QString& percorso, int righe)
{
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly)) {
        throw platform::Errore(75, QStringLiteral("Impossibile scrivere ") + percorso);
    }
    // Wraps each field in # and separates them with commas: Z and 71 become #Z#,#71#. Dividi
    // recognises document lines by this form, and the line ends with CR and LF whatever the
    // platform.
    const auto scrivi = [&file](const QStringList& campi) {
        file.write(platform::TestoAnsi::Codifica(QLatin1Char('#') + campi.join(QStringLiteral("#,#")) +
                                                 QLatin1Char('#')) +
                   QByteArrayLiteral("\r\n"));
    };
    const QStringList testa{"Z", "71", "2016", "A", "123", "12/2016", "2"};
    scrivi(testa);
    for (int i = 0; i < righe; ++i) {
        // The list has 31 fields, and position p sits at index p - 1. Position 8 is always six
        // digits: i = 0 gives 000001, and the count starts over after 999999. When i % 3 is 1 the
        // type at position 9 is 2, the month is filled and position 18 is empty. The amount for i
        // = 12345 is 100 + 3345 with decimals 45, so 3445.45.
        QStringList campi{"A",
                          "71",
                          "2016",
                          "A",
                          "123",
                          "12/2016",
                          "2",
                          QStringLiteral("%1").arg(i % 999999 + 1, 6, 10, QLatin1Char('0')),
                          QString::number(i % 3 + 1),
                          QStringLiteral("FT-%1").arg(i),
                          "15/03/2023",
                          QStringLiteral("MATERIALE DIDATTICO E CANCELLERIA, LOTTO %1").arg(i),
                          i % 3 == 1 ? QStringLiteral("03/2023") : QString(),
                          QStringLiteral("FORNITORE DI PROVA NUMERO %1 SRL").arg(i % 500),
                          "12345678901",
                          "20/03/2023",
                          QStringLiteral("%1.%2").arg(100 + i % 9000).arg(i % 100, 2, 10, QLatin1Char('0')),
                          i % 3 == 1 ? QString() : QStringLiteral("22.00"),
                          "0.00",
                          "1",
                          "",
                          "A",
                          "123",
                          "001272",
                          "10100",
                          "VIA DELLE PROVE 1",
                          "011",
                          "1234567",
                          "011 7654321",
                          "MARIO ROSSI",
                          "segreteria@ente-di-prova.example"};
        if (i % 10 == 9) {
            // Line i = 9 is spoiled at position 2, i = 19 at position 3, i = 299 at position 31,
            // and i = 309 starts again at 2. The cycle of 300 lines is a multiple of 3, so a given
            // position is always spoiled on the same document type. A file of 50,000 lines gets
            // 5,000 spoiled ones.
            const int posizione = 2 + (i / 10) % 30;
            campi[posizione - 1] = ValoreRifiutato(posizione);
        }
        scrivi(campi);
    }
    scrivi(testa);
}

// The program's path: log, intake checks with the safety copy, staging in one transaction.
double Programma(const QString& baseDati, const QString& file)
{
    strumenti::ContestoSenzaFinestre contesto;
    // The messages are recorded rather than shown; the two exceptions below take their text from
    // that record.
    contesto.messaggi.silenziosi = true;
    platform::Contesto& ctx = contesto.ctx();
    ctx.PercorsoDatabase = baseDati;
    ctx.GrupOpe = QStringLiteral("A");
    ctx.Operatore = QStringLiteral("123");
    ctx.CodDiret = QStringLiteral("71");
    ctx.AnnGest = QStringLiteral("2016");
    // The path has to be in the context before this call. The database is reopened before the
    // clock starts, so its cost stays out of the result, as the opening does in Diretta.
    frame::RiapriBaseDati(ctx);
    exchange::StatoImportazione stato;
    OpzioniNulle opzioni;
    VisualizzatoreNullo visualizzatore;
    exchange::CorsaImportazione corsa{ctx, stato, opzioni, visualizzatore};

    // The bar as the import window keeps it: shown, with the window's pending events handled, at
    // its pace.
    int mostrate = 0;
    // Event handling runs inside the timed section, so its cost counts for the program. The
    // counter only reports how many times the bar called back.
    stato.avanzamento.Imposta([&mostrate](qint64, qint64) {
        ++mostrate;
        QCoreApplication::processEvents();
    });
    const auto inizio = std::chrono::steady_clock::now();
    stato.IniziaCorsa(file, NomeFile, false, false);
    // The order matters: the log is opened first, and if that fails the checks do not run. Either
    // failure ends the benchmark, since a run without staging would give a meaningless time.
    if (!exchange::ApriFileLog(corsa) || !exchange::ControllaFileImport(corsa)) {
        throw platform::Errore(0, QStringLiteral("file rifiutato: ") +
                                      contesto.messaggi.Registrati().join('\n'));
    }
    {
        // The staging is the first of the document stage's five steps.
        stato.avanzamento.Inizia(5 * stato.RecordFileA);
        stato.avanzamento.Fase(stato.RecordFileA);
        // If the staging fails, the exception leaves this block before Conferma is reached. The
        // inner scope also ends the transaction before the time is taken.
        platform::Transazione transazione(corsa.db());
        if (!exchange::Carica_Dati_In_Appoggio_Giustificativi(corsa)) {
            throw platform::Errore(0, QStringLiteral("staging fallito: ") +
                                          contesto.messaggi.Registrati().join('\n'));
        }
        transazione.Conferma();
    }
    // Taken after the confirmation, so the commit is part of the time, while the count of refused
    // rows below is not.
    const double tempo = Secondi(inizio);
    const qint64 rifiutate =
        corsa.db()
            .ValoreScalare(QStringLiteral("SELECT COUNT(*) FROM GIUSTIFICATIVI_PROVV WHERE ERRORE IS NOT "
                                          "NULL"))
            .toLongLong();
    std::printf("program: %.3f s (%lld rows staged, %lld refused, bar shown %d times)\n", tempo,
                static_cast<long long>(stato.contatori.NumRecordA), static_cast<long long>(rifiutate), mostrate);
    // The next call of copia deletes and replaces this file, so the database must not stay open
    // past this point.
    ctx.DatabaseAperto->Chiudi();
    return tempo;
}

// The staged columns and the positions of the line they come from.
constexpr std::array<int, 27> Posizioni = {4,  5,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                           20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 27, 30, 31};

// One line ready to bind: numero goes to NUM_RIGA and valori follows the order of Posizioni, which
// must match the columns of the insert in Diretta from GrupOpe on. Position 27 appears twice
// there, for PrefSede and for PrefFaxSede.
struct RigaDivisa
{
    qint64 numero;
    std::array<QByteArray, 27> valori;
};

// Does the reading, splitting and conversion to UTF-8 ahead of the clock, so that Diretta is timed
// on the database work alone. Nothing is validated: the spoiled lines are kept and inserted like
// the others.
std::vector<RigaDivisa> Dividi(const QString& file)
{
    std::vector<RigaDivisa> righe;
    platform::LettoreRighe lettore(file);
    server::Campi campi;
    QString riga;
    while (lettore.LeggiRiga(riga)) {
        // Skips the Z header and trailer, which are not document lines.
        if (!riga.startsWith(QLatin1String("#A#"))) {
            continue;
        }
        server::DividiCampi(riga, campi);
        RigaDivisa divisa{lettore.NumeroRiga(), {}};
        for (std::size_t i = 0; i < Posizioni.size(); ++i) {
            // Posizioni counts from 1 and campi from 0, hence the subtraction: position 4 is read
            // from index 3.
            divisa.valori[i] = campi[static_cast<std::size_t>(Posizioni[i] - 1)].trimmed().toUtf8();
        }
        righe.push_back(std::move(divisa));
    }
    return righe;
}

// The same rows through the raw C API: one prepared insert in one transaction.
double Diretta(const QString& baseDati, const std::vector<RigaDivisa>& righe)
{
    sqlite3* db = nullptr;
    // Without the create flag, a missing copy is an error instead of a new empty database.
    Controlla(db, sqlite3_open_v2(baseDati.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
    const QByteArray chiave = Chiave().toUtf8();
    // The key must be given before anything else touches the database.
    Controlla(db, sqlite3_key(db, chiave.constData(), static_cast<int>(chiave.size())));
    // Setting the key does not prove it right; the first read does. Reading here also keeps the
    // key derivation, which SQLCipher puts off until then, outside the timed section.
    Controlla(db, sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr));

    const auto inizio = std::chrono::steady_clock::now();
    Controlla(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    Controlla(db, sqlite3_exec(db, "DELETE FROM GIUSTIFICATIVI_PROVV", nullptr, nullptr, nullptr));
    sqlite3_stmt* inserisci = nullptr;
    // Thirty columns, two of them constants (0 and NULL), leave 28 parameters: the line number and
    // the 27 values.
    Controlla(db,
              sqlite3_prepare_v2(
                  db,
                  "INSERT INTO GIUSTIFICATIVI_PROVV (NUM_RIGA, IMPORTABILE, ERRORE, GrupOpe, Operatore, "
                  "ProgrGiustificativo, TipoGiustif, NumFattura, Data, Descrizione, MeseRiferimento, "
                  "Riferimento, Riferimento_CodFisc, DataQuietanza, ImponibileTotEuro, IVATotEuro, "
                  "AltriOneriEuro, CodPag, AltroPag, GrupOpePartner, OperatorePartner, CodComSede, CAPSede, "
                  "IndirSede, PrefSede, TelSede, FaxSede, PrefFaxSede, RiferimentoSede, EmailSede) VALUES "
                  "(?, 0, NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                  "?, ?)",
                  -1, &inserisci, nullptr));
    for (const RigaDivisa& riga : righe) {
        sqlite3_bind_int64(inserisci, 1, riga.numero);
        for (std::size_t i = 0; i < riga.valori.size(); ++i) {
            // Parameter 1 is the line number, so value 0 goes to parameter 2 and value 26 to 28.
            // SQLITE_STATIC makes SQLite use the bytes in place without copying them, so righe
            // must stay unchanged until the step is done. An empty field is bound as empty text,
            // not as NULL.
            sqlite3_bind_text(inserisci, static_cast<int>(i) + 2, riga.valori[i].constData(),
                              static_cast<int>(riga.valori[i].size()), SQLITE_STATIC);
        }
        Controlla(db, sqlite3_step(inserisci));
        // A reset readies the statement for the next row but keeps the old bindings; the loop
        // overwrites all 28 each time.
        sqlite3_reset(inserisci);
    }
    sqlite3_finalize(inserisci);
    Controlla(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    // The clock stops after COMMIT, as it does after the confirmation in Programma, so both sides
    // pay for their commit.
    const double tempo = Secondi(inizio);
    sqlite3_close_v2(db);
    std::printf("raw insert: %.3f s (%lld rows)\n", tempo, static_cast<long long>(righe.size()));
    return tempo;
}

} // namespace

int main(int argc, char* argv[])
{
    // The sizes are settled here, before the files are written and the rounds begin.
    if (banco::ModoRapido(argc, argv)) {
        NumeroRighe = 1000;
        NumeroGiri = 1;
    }
    QCoreApplication applicazione(argc, argv);
    QTemporaryDir cartella;
    if (!cartella.isValid()) {
        std::fprintf(stderr, "temporary folder not created\n");
        return 1;
    }
    try {
        const QString modello = cartella.filePath(QStringLiteral("modello.db"));
        CreaDatabase(modello);
        // QFile::copy refuses to overwrite, so the old copy is removed first. The neighbour with
        // the _IMPORT suffix goes too, so that no round starts with one left by the round before.
        const auto copia = [&](const char* nome) {
            const QString percorso = cartella.filePath(QString::fromLatin1(nome));
            QFile::remove(percorso);
            QFile::remove(percorso + QStringLiteral("_IMPORT"));
            QFile::copy(modello, percorso);
            return percorso;
        };
        // The two files share one name, so each needs a folder of its own.
        QDir().mkpath(cartella.filePath(QStringLiteral("meta")));
        QDir().mkpath(cartella.filePath(QStringLiteral("intero")));
        const QString meta = cartella.filePath(QStringLiteral("meta/") + NomeFile);
        const QString intero = cartella.filePath(QStringLiteral("intero/") + NomeFile);
        ScriviFile(meta, NumeroRighe / 2);
        ScriviFile(intero, NumeroRighe);

        // The program alone first, so that the peak memory is its own.
        Programma(copia("programma.db"), meta);
        // A peak can only rise, so the half-size file has to run first; in the other order the
        // larger run would hide the smaller.
        const long memoriaMeta = banco::PiccoMemoriaKb();
        Programma(copia("programma.db"), intero);
        const long memoriaIntero = banco::PiccoMemoriaKb();
        std::printf("peak memory: %ld kB after %d lines, %ld kB after %d lines\n", memoriaMeta,
                    NumeroRighe / 2, memoriaIntero, NumeroRighe);

        // Split only after both memory readings, because this vector holds every document line at
        // once.
        const std::vector<RigaDivisa> righe = Dividi(intero);
        // An uncounted run, as the program has already had two of its own by now.
        Diretta(copia("diretta.db"), righe);
        std::vector<double> programma;
        std::vector<double> diretta;
        for (int giro = 0; giro < NumeroGiri; ++giro) {
            programma.push_back(Programma(copia("programma.db"), intero));
            diretta.push_back(Diretta(copia("diretta.db"), righe));
        }
        const double tempoProgramma = Mediana(programma);
        const double tempoDiretta = Mediana(diretta);
        std::printf("program (median of %d): %.3f s\n", NumeroGiri, tempoProgramma);
        std::printf("raw insert (median of %d): %.3f s\n", NumeroGiri, tempoDiretta);
        // Above 1 the program is slower: medians of 3.0 s and 1.5 s print 2.00.
        std::printf("ratio: %.2f\n", tempoProgramma / tempoDiretta);
    } catch (const platform::Errore& errore) {
        std::fprintf(stderr, "bench_importa: %ld - %s\n", errore.Numero(), qPrintable(errore.Descrizione()));
        return 1;
    }
    return 0;
}
