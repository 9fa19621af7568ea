// The exchange of a large project between two installations of the same operator. Installation 1
// holds project 12/2016 (four activities) with 10,000 documents of the three kinds, 1,000 credit
// notes and 30,000 shares, beside three other projects with documents of their own; it exports the
// project through the real export. Installation 2 (its own documents, other activity numbers)
// imports the file through the program's import (log, intake checks with the safety copy, the
// stages of documents, credit notes and shares in one transaction), without stopping at errors and
// without overwrite questions, and every record is checked to have been merged. In the same run the
// same rows are inserted into Giustificativi and QuoteParte of a copy of installation 2 by one
// prepared statement per table of the raw SQLCipher C API in one transaction, with the values read
// before the clock starts. The two alternate three times. Prints the export and import times, the
// time of each step of one import, the peak memory of the export and of the import of a half-size,
// the whole and a double-size project (each in a process of its own), the medians and, last,
// "ratio: X" (import over raw insert). "--rapido": a project a hundred times smaller, one round.

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "BancoImportazione.h"
#include "ContestoSenzaFinestre.h"
#include "Misure.h"
#include "ModoRapido.h"
#include "exchange/Esportazione.h"
#include "exchange/Importazione.h"
#include "frame/Manutenzione.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/Impostazioni.h"
#include "platform/TestoAnsi.h"
#include "schema/Modello.h"

namespace {

int NumeroGiri = 3; // one in the quick mode
constexpr int QuotePerDocumento = 3;
int DocumentiAltriProgetti = 3000; // smaller in the quick mode
constexpr int DocumentiPropri = 100;
const QString NomeFile = QStringLiteral("TORVEXIN_71_2016_12-2016_1.A123");

using banco::Chiave;
using banco::Controlla;
using banco::Mediana;
using banco::OpzioniNulle;
using banco::VisualizzatoreNullo;
using banco::Secondi;

// The size of the exchanged project.
struct Scala
{
    int documenti;
    int note;
};
// The quick mode makes them a hundred times smaller.
Scala Intera{10000, 1000};
Scala Meta{5000, 500};
// Only for the peak memory: it must not grow with the file.
Scala Doppia{20000, 2000};

QString Progressivo(int numero)
{
    return QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'));
}

// The tables both installations share: operator, cost items, the four projects of call 71.
void CreaBase(platform::Database& db, const QString& installazione, int primaAttivita)
{
    schema::CostruisciSchema(db);
    schema::ScriviRigheModello(db);
    db.Esegui(QStringLiteral("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 123, "
                             "'ENTE DEL BANCO DI PROVA')"));
    db.Esegui(QStringLiteral("INSERT INTO Installazione (NumInstall) VALUES (?)"), {installazione});
    db.Esegui(QStringLiteral("INSERT INTO Voci_Costo_QuoteParte (Cod_MacroVoce, Cod_VoceCosto, Descrizione) "
                             "VALUES (17, 1, 'VOCE 17.1'), (29, 1, 'VOCE 29.1'), (29, 2, 'VOCE 29.2')"));
    platform::Istruzione corso(
        db, QStringLiteral("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
                           "ProgrAttivita, RendicontoTrasmesso) VALUES (?, 'A', 123, 71, '2016', ?, ?, 0)"));
    const QString pratiche[] = {QStringLiteral("12/2016"), QStringLiteral("13/2016"), QStringLiteral("14/2016"),
                                QStringLiteral("15/2016")};
    for (int p = 0; p < 4; ++p) {
        for (int a = 0; a < 4; ++a) {
            corso.Lega(1, primaAttivita + p * 10 + a).Lega(2, pratiche[p]).Lega(3, a + 1).Esegui();
        }
    }
}

// One document of the operator: invoices, pay statements and other documents in turn, each with
// an identity of its own; a credit note reduces the document given.
void InserisciDocumento(platform::Istruzione& documento, int numero, int chiave, int notaDi)
{
    const int tipo = notaDi > 0 ? 4 : 1 + chiave % 3;
    const qint64 imponibile = 12000 + (chiave % 997) * 100 + 25; // cents
    const qint64 iva = tipo == 2 ? 0 : imponibile * 22 / 100;
    const QDate data = QDate(2023, 1, 2).addDays(chiave % 300);
    QString codiceFiscale = QStringLiteral("12345678901");
    QVariant mese;
    if (tipo == 2) {
        codiceFiscale = QStringLiteral("RSSMRA%1A%2H501U")
                            .arg((chiave / 12) % 100, 2, 10, QLatin1Char('0'))
                            .arg(1 + (chiave / 1200) % 28, 2, 10, QLatin1Char('0'));
        mese = QStringLiteral("%1/2023").arg(1 + chiave % 12, 2, 10, QLatin1Char('0'));
    }
    const double importoNota = 12.2;
    documento.Lega(1, Progressivo(numero))
        .Lega(2, tipo)
        .Lega(3, tipo == 2 ? QVariant() : QVariant(QStringLiteral("FT/%1").arg(chiave)))
        .Lega(4, tipo == 2 ? QVariant() : QVariant(data))
        .Lega(5, QStringLiteral("Fornitura di materiale didattico, lotto %1").arg(chiave % 97))
        .Lega(6, mese)
        .Lega(7, QStringLiteral("FORNITORE %1 SRL").arg(chiave % 211))
        .Lega(8, codiceFiscale)
        .Lega(9, data.addDays(5))
        .Lega(10, notaDi > 0 ? 10.0 : static_cast<double>(imponibile) / 100)
        .Lega(11, notaDi > 0 ? QVariant(2.2) : tipo == 2 ? QVariant() : QVariant(static_cast<double>(iva) / 100))
        .Lega(12, notaDi > 0 ? importoNota : static_cast<double>(imponibile + iva) / 100)
        .Lega(13, notaDi > 0 ? QVariant(Progressivo(notaDi)) : QVariant())
        .Esegui();
}

// Installation 1: the project exchanged (documents 1 to scala.documenti, their credit notes after
// them, three shares each over the project's activities and cost items) and the other projects'
// documents after those.
void CreaInstallazione1(const QString& percorso, Scala scala)
{
    platform::Database db;
    db.Crea(percorso, Chiave());
    CreaBase(db, QStringLiteral("1"), 501);
    platform::Transazione transazione(db);
    platform::Istruzione documento(
        db, QStringLiteral(
                "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, NumFattura, "
                "Data, Descrizione, MeseRiferimento, Riferimento, Riferimento_CodFisc, DataQuietanza, "
                "ImponibileTotEuro, IVATotEuro, AltriOneriEuro, ImportoTotaleEuro, ImportoRimanenteEuro, CodPag, "
                "GrupOpePartner, OperatorePartner, DenominazioneSede, CodComSede, CAPSede, IndirSede, PrefSede, "
                "TelSede, RiferimentoSede, EmailSede, Accredito_ProgrGiustificativo) VALUES ('A', 123, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 1, 'A', 123, 'ENTE DEL BANCO DI PROVA', '001272', '10100', "
                "'VIA DELLE PROVE 1', '011', '1234567', 'MARIO ROSSI', 'segreteria@ente-di-prova.example', ?)"));
    platform::Istruzione quota(
        db, QStringLiteral("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                           "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro) VALUES ('A', 123, ?, ?, ?, ?, ?)"));
    const int voci[][2] = {{17, 1}, {29, 1}, {29, 2}};
    const auto quote = [&](int numero, int primaAttivita) {
        for (int j = 0; j < QuotePerDocumento; ++j) {
            quota.Lega(1, Progressivo(numero))
                .Lega(2, primaAttivita + (numero + j) % 4)
                .Lega(3, voci[j][0])
                .Lega(4, voci[j][1])
                .Lega(5, 10.0 + (numero * 7 + j) % 20 + 0.5)
                .Esegui();
        }
    };
    for (int i = 1; i <= scala.documenti; ++i) {
        InserisciDocumento(documento, i, i, 0);
        quote(i, 501);
    }
    // Credit notes of invoices: every third document is one.
    for (int n = 0; n < scala.note; ++n) {
        InserisciDocumento(documento, scala.documenti + 1 + n, 50000 + n, 3 + 3 * n);
    }
    const int primoAltro = scala.documenti + scala.note + 1;
    for (int i = 0; i < DocumentiAltriProgetti; ++i) {
        InserisciDocumento(documento, primoAltro + i, 100000 + i, 0);
        quote(primoAltro + i, 511 + 10 * (i % 3));
    }
    transazione.Conferma();
}

// Installation 2: other activity numbers, a hundred documents of its own.
void CreaInstallazione2(const QString& percorso)
{
    platform::Database db;
    db.Crea(percorso, Chiave());
    CreaBase(db, QStringLiteral("2"), 701);
    platform::Transazione transazione(db);
    platform::Istruzione documento(
        db, QStringLiteral("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
                           "NumFattura, Data, Descrizione, Riferimento_CodFisc, ImponibileTotEuro, "
                           "ImportoTotaleEuro, ImportoRimanenteEuro, GrupOpePartner, OperatorePartner) VALUES ("
                           "'A', 123, ?, 1, ?, '2023-06-01', 'PROPRIO', '98765432109', 100, 100, 100, 'A', 123)"));
    for (int i = 1; i <= DocumentiPropri; ++i) {
        documento.Lega(1, Progressivo(i)).Lega(2, QStringLiteral("PROPRIO/%1").arg(i)).Esegui();
    }
    transazione.Conferma();
}

// The program's context on a database of operator A 123, call 71 of 2016, project 12/2016.
class Installazione
{
public:
    explicit Installazione(const QString& percorso)
    {
        m_contesto.messaggi.silenziosi = true;
        platform::Contesto& c = ctx();
        c.PercorsoDatabase = percorso;
        c.CartellaDati = QFileInfo(percorso).absolutePath() + QLatin1Char('/');
        c.GrupOpe = QStringLiteral("A");
        c.Operatore = QStringLiteral("123");
        c.CodDiret = QStringLiteral("71");
        c.AnnGest = QStringLiteral("2016");
        c.NumPratica = QStringLiteral("12/2016");
        frame::RiapriBaseDati(c);
    }
    ~Installazione() { ctx().DatabaseAperto->Chiudi(); }
    platform::Contesto& ctx() { return m_contesto.ctx(); }
    [[noreturn]] void Fallisce(const QString& cosa)
    {
        throw platform::Errore(0, cosa + QStringLiteral(": ") + m_contesto.messaggi.Registrati().join('\n'));
    }

private:
    strumenti::ContestoSenzaFinestre m_contesto;
};

// The real export of the project into the database's folder; returns its time, the file's path in
// file.
double Esporta(const QString& baseDati, QString& file)
{
    Installazione installazione(baseDati);
    platform::Contesto& ctx = installazione.ctx();
    QFile::remove(ctx.CartellaDati + NomeFile);
    const auto inizio = std::chrono::steady_clock::now();
    const QString nome = exchange::CreaFileExport(ctx, exchange::SelezioneCorrenteExport(ctx));
    const double tempo = Secondi(inizio);
    if (nome != NomeFile) {
        installazione.Fallisce(QStringLiteral("export non riuscito"));
    }
    file = ctx.CartellaDati + NomeFile;
    std::printf("export: %.3f s (%lld bytes)\n", tempo, static_cast<long long>(QFileInfo(file).size()));
    return tempo;
}

// The program's steps, each timed into tempi when it is given.
exchange::FasiImportazione FasiATempo(std::vector<std::pair<QString, double>>* tempi)
{
    exchange::FasiImportazione fasi = exchange::FasiProgramma();
    if (tempi == nullptr) {
        return fasi;
    }
    const auto misura = [tempi](exchange::FaseImportazione& fase) {
        fase.esegui = [reale = fase.esegui, nome = fase.nome, tempi](exchange::CorsaImportazione& corsa) {
            const auto inizio = std::chrono::steady_clock::now();
            const bool esito = reale(corsa);
            tempi->emplace_back(nome, Secondi(inizio));
            return esito;
        };
    };
    for (auto* elenco : {&fasi.giustificativi, &fasi.noteAccredito, &fasi.quoteParte}) {
        for (exchange::FaseImportazione& fase : *elenco) {
            misura(fase);
        }
    }
    misura(fasi.importaQuoteParte);
    return fasi;
}

// The program's import of the file into the database; checks that every record was merged. With
// tempi, the time of each step is printed after the run's.
double Importa(const QString& baseDati, const QString& file, Scala scala,
               std::vector<std::pair<QString, double>>* tempi = nullptr)
{
    Installazione installazione(baseDati);
    platform::Contesto& ctx = installazione.ctx();
    exchange::StatoImportazione stato;
    OpzioniNulle opzioni;
    VisualizzatoreNullo visualizzatore;
    exchange::CorsaImportazione corsa{ctx, stato, opzioni, visualizzatore};

    const auto inizio = std::chrono::steady_clock::now();
    const exchange::EsitoImportazione esito =
        exchange::EseguiImport(corsa, {file, false, false}, FasiATempo(tempi));
    const double tempo = Secondi(inizio);

    const auto& n = stato.contatori;
    const qint64 quote = static_cast<qint64>(scala.documenti) * QuotePerDocumento;
    platform::Database& db = *ctx.DatabaseAperto;
    const qint64 documenti = db.ValoreScalare(QStringLiteral("SELECT COUNT(*) FROM Giustificativi")).toLongLong();
    const qint64 righeQuote = db.ValoreScalare(QStringLiteral("SELECT COUNT(*) FROM QuoteParte")).toLongLong();
    if (esito != exchange::EsitoImportazione::Completata || n.NumImportatiA != scala.documenti ||
        n.NumImportatiB != scala.note || n.NumImportatiC != quote || n.NumRigheScartate != 0 ||
        documenti != DocumentiPropri + scala.documenti + scala.note || righeQuote != quote) {
        // The first refusals of the log tell why.
        QStringList rifiuti;
        for (const QString& riga : platform::TestoAnsi::LeggiRighe(stato.PercorsoFileLog)) {
            if (riga.startsWith(QLatin1String("Num Riga:")) && rifiuti.size() < 5) {
                rifiuti << riga;
            }
        }
        installazione.Fallisce(rifiuti.join('\n') + QStringLiteral("\nimport incompleto (esito %1, A %2, B %3, C %4, scartate %5)")
                                   .arg(static_cast<int>(esito))
                                   .arg(n.NumImportatiA)
                                   .arg(n.NumImportatiB)
                                   .arg(n.NumImportatiC)
                                   .arg(n.NumRigheScartate));
    }
    std::printf("import: %.3f s (%lld documents, %lld credit notes, %lld shares merged)\n", tempo,
                static_cast<long long>(n.NumImportatiA), static_cast<long long>(n.NumImportatiB),
                static_cast<long long>(n.NumImportatiC));
    if (tempi != nullptr) {
        double passi = 0;
        for (const auto& [nome, secondi] : *tempi) {
            std::printf("  %s: %.3f s\n", qPrintable(nome), secondi);
            passi += secondi;
        }
        std::printf("  the rest (log, intake checks, safety copy, listings, commit): %.3f s\n", tempo - passi);
    }
    return tempo;
}

sqlite3* ApriDiretta(const QString& percorso)
{
    sqlite3* db = nullptr;
    Controlla(db, sqlite3_open_v2(percorso.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
    const QByteArray chiave = Chiave().toUtf8();
    Controlla(db, sqlite3_key(db, chiave.constData(), static_cast<int>(chiave.size())));
    Controlla(db, sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr));
    return db;
}

// The rows of a table as the import left them, each value kept as the engine's own, for the raw
// insert; with the insert statement of those columns.
struct Tabella
{
    QByteArray inserisci;
    int colonne = 0;
    std::vector<sqlite3_value*> valori;

    Tabella() = default;
    Tabella(const Tabella&) = delete;
    Tabella& operator=(const Tabella&) = delete;
    ~Tabella()
    {
        for (sqlite3_value* valore : valori) {
            sqlite3_value_free(valore);
        }
    }
};

void Leggi(sqlite3* db, const char* tabella, const char* colonne, const char* condizione, Tabella& righe)
{
    sqlite3_stmt* leggi = nullptr;
    const QByteArray sql = QByteArray("SELECT ") + colonne + " FROM " + tabella + " WHERE " + condizione;
    Controlla(db, sqlite3_prepare_v2(db, sql.constData(), -1, &leggi, nullptr));
    righe.colonne = sqlite3_column_count(leggi);
    QByteArray segnaposto;
    for (int i = 0; i < righe.colonne; ++i) {
        segnaposto += i == 0 ? "?" : ", ?";
    }
    righe.inserisci = QByteArray("INSERT INTO ") + tabella + " (" + colonne + ") VALUES (" + segnaposto + ")";
    int esito = SQLITE_ROW;
    while ((esito = sqlite3_step(leggi)) == SQLITE_ROW) {
        for (int i = 0; i < righe.colonne; ++i) {
            righe.valori.push_back(sqlite3_value_dup(sqlite3_column_value(leggi, i)));
        }
    }
    Controlla(db, esito);
    sqlite3_finalize(leggi);
}

const char* const ColonneGiustificativi =
    "GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, Descrizione, NumFattura, Data, MeseRiferimento, "
    "Riferimento, Riferimento_CodFisc, DataQuietanza, ImponibileTotEuro, IVATotEuro, AltriOneriEuro, "
    "ImportoTotaleEuro, ImportoRimanenteEuro, CodPag, AltroPag, GrupOpePartner, OperatorePartner, "
    "DenominazioneSede, CodComSede, CAPSede, IndirSede, PrefSede, TelSede, PrefFaxSede, FaxSede, "
    "RiferimentoSede, EmailSede, Accredito_ProgrGiustificativo";
const char* const ColonneQuote =
    "GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro";

void InserisciTutte(sqlite3* db, const Tabella& righe)
{
    sqlite3_stmt* inserisci = nullptr;
    Controlla(db, sqlite3_prepare_v2(db, righe.inserisci.constData(), -1, &inserisci, nullptr));
    for (std::size_t inizio = 0; inizio < righe.valori.size(); inizio += static_cast<std::size_t>(righe.colonne)) {
        for (int i = 0; i < righe.colonne; ++i) {
            sqlite3_bind_value(inserisci, i + 1, righe.valori[inizio + static_cast<std::size_t>(i)]);
        }
        Controlla(db, sqlite3_step(inserisci));
        sqlite3_reset(inserisci);
    }
    sqlite3_finalize(inserisci);
}

// The same rows through the raw C API: one prepared insert per table, in one transaction.
double Diretta(const QString& baseDati, const Tabella& documenti, const Tabella& quote)
{
    sqlite3* db = ApriDiretta(baseDati);
    const auto inizio = std::chrono::steady_clock::now();
    Controlla(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    InserisciTutte(db, documenti);
    InserisciTutte(db, quote);
    Controlla(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    const double tempo = Secondi(inizio);
    sqlite3_close_v2(db);
    std::printf("raw insert: %.3f s (%zu + %zu rows)\n", tempo,
                documenti.valori.size() / static_cast<std::size_t>(documenti.colonne),
                quote.valori.size() / static_cast<std::size_t>(quote.colonne));
    return tempo;
}

// The peak memory of one export or one import alone: the benchmark runs itself again for it, with
// "--esporta <database>" or "--importa <database> <file> <documents> <credit notes>".
long PiccoDa(const QStringList& argomenti)
{
    QProcess figlio;
    figlio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    figlio.start(QCoreApplication::applicationFilePath(), argomenti);
    if (!figlio.waitForFinished(-1) || figlio.exitCode() != 0) {
        throw platform::Errore(0, QStringLiteral("misura non riuscita: ") + argomenti.join(' '));
    }
    return QString::fromLatin1(figlio.readAllStandardOutput()).section(QStringLiteral("picco "), 1).trimmed().toLong();
}

// The peak resident memory of this process's own address space, in kB: unlike the rusage figure,
// it does not start from the parent's size at the fork.
long PiccoProprioKb()
{
    QFile stato(QStringLiteral("/proc/self/status"));
    if (!stato.open(QIODevice::ReadOnly)) {
        return banco::PiccoMemoriaKb();
    }
    for (const QByteArray& riga : stato.readAll().split('\n')) {
        if (riga.startsWith("VmHWM:")) {
            return riga.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return banco::PiccoMemoriaKb();
}

// The run of a measuring child: the operation, then its peak memory.
int Figlio(const QStringList& argomenti)
{
    QString file;
    if (argomenti.at(1) == QLatin1String("--esporta")) {
        Esporta(argomenti.at(2), file);
    } else {
        Importa(argomenti.at(2), argomenti.at(3), {argomenti.at(4).toInt(), argomenti.at(5).toInt()});
    }
    std::printf("picco %ld\n", PiccoProprioKb());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication applicazione(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--rapido") != 0) {
        try {
            return Figlio(QCoreApplication::arguments());
        } catch (const platform::Errore& errore) {
            std::fprintf(stderr, "bench_scambio: %ld - %s\n", errore.Numero(), qPrintable(errore.Descrizione()));
            return 1;
        }
    }
    if (banco::ModoRapido(argc, argv)) {
        NumeroGiri = 1;
        DocumentiAltriProgetti = 30;
        Intera = {100, 10};
        Meta = {50, 5};
        Doppia = {200, 20};
    }
    QTemporaryDir cartella;
    if (!cartella.isValid()) {
        std::fprintf(stderr, "temporary folder not created\n");
        return 1;
    }
    try {
        const auto percorso = [&](const char* nome) { return cartella.filePath(QString::fromLatin1(nome)); };
        for (const char* sotto : {"meta", "intera", "doppia", "importa", "diretta"}) {
            QDir().mkpath(percorso(sotto));
        }
        CreaInstallazione1(percorso("meta/TORVEXIN.mdb"), Meta);
        CreaInstallazione1(percorso("intera/TORVEXIN.mdb"), Intera);
        CreaInstallazione1(percorso("doppia/TORVEXIN.mdb"), Doppia);
        const QString modello2 = percorso("modello2.mdb");
        CreaInstallazione2(modello2);
        const auto copia = [&](const char* nome) {
            const QString destinazione = percorso(nome);
            QFile::remove(destinazione);
            QFile::remove(destinazione + QStringLiteral("_IMPORT"));
            QFile::copy(modello2, destinazione);
            return destinazione;
        };

        // Each export and import of half the project and of the whole in a process of its own, so that
        // the peak memory is the operation's.
        QString fileMeta;
        QString fileIntero;
        QString fileDoppio;
        Esporta(percorso("meta/TORVEXIN.mdb"), fileMeta);
        Esporta(percorso("intera/TORVEXIN.mdb"), fileIntero);
        Esporta(percorso("doppia/TORVEXIN.mdb"), fileDoppio);
        const auto figlioImporta = [&](const QString& file, Scala scala) {
            return PiccoDa({QStringLiteral("--importa"), copia("importa/TORVEXIN.mdb"), file,
                            QString::number(scala.documenti), QString::number(scala.note)});
        };
        const long esportaMeta = PiccoDa({QStringLiteral("--esporta"), percorso("meta/TORVEXIN.mdb")});
        const long esportaIntera = PiccoDa({QStringLiteral("--esporta"), percorso("intera/TORVEXIN.mdb")});
        const long esportaDoppia = PiccoDa({QStringLiteral("--esporta"), percorso("doppia/TORVEXIN.mdb")});
        const long importaMeta = figlioImporta(fileMeta, Meta);
        const long importaIntera = figlioImporta(fileIntero, Intera);
        const long importaDoppia = figlioImporta(fileDoppio, Doppia);
        std::printf("peak memory of the export: %ld kB (%d documents), %ld kB (%d documents), %ld kB (%d "
                    "documents)\n",
                    esportaMeta, Meta.documenti, esportaIntera, Intera.documenti, esportaDoppia, Doppia.documenti);
        std::printf("peak memory of the import: %ld kB (%d documents), %ld kB (%d documents), %ld kB (%d "
                    "documents)\n",
                    importaMeta, Meta.documenti, importaIntera, Intera.documenti, importaDoppia, Doppia.documenti);
        std::vector<std::pair<QString, double>> tempiPassi;
        Importa(copia("importa/TORVEXIN.mdb"), fileIntero, Intera, &tempiPassi);

        Tabella documenti;
        Tabella quote;
        {
            sqlite3* db = ApriDiretta(percorso("importa/TORVEXIN.mdb"));
            const QByteArray propri = "ProgrGiustificativo > '" + Progressivo(DocumentiPropri).toLatin1() + "'";
            Leggi(db, "Giustificativi", ColonneGiustificativi, propri.constData(), documenti);
            Leggi(db, "QuoteParte", ColonneQuote, "1 ORDER BY CodGiustificativo", quote);
            sqlite3_close_v2(db);
        }

        std::vector<double> esporta;
        std::vector<double> importa;
        std::vector<double> diretta;
        for (int giro = 0; giro < NumeroGiri; ++giro) {
            esporta.push_back(Esporta(percorso("intera/TORVEXIN.mdb"), fileIntero));
            importa.push_back(Importa(copia("importa/TORVEXIN.mdb"), fileIntero, Intera));
            diretta.push_back(Diretta(copia("diretta/TORVEXIN.mdb"), documenti, quote));
        }
        const double tempoImporta = Mediana(importa);
        const double tempoDiretta = Mediana(diretta);
        std::printf("export (median of %d): %.3f s\n", NumeroGiri, Mediana(esporta));
        std::printf("import (median of %d): %.3f s\n", NumeroGiri, tempoImporta);
        std::printf("raw insert (median of %d): %.3f s\n", NumeroGiri, tempoDiretta);
        std::printf("ratio: %.2f\n", tempoImporta / tempoDiretta);
    } catch (const platform::Errore& errore) {
        std::fprintf(stderr, "bench_scambio: %ld - %s\n", errore.Numero(), qPrintable(errore.Descrizione()));
        return 1;
    }
    return 0;
}
