// The base-data load on a large operator: about 300 activities, 20,000 people, 60,000
// enrolments, 100,000 approved-cost rows and 100,000 statistics rows, written as base-data files
// in a temporary folder. The files are loaded once through the real loaders in the load run's
// order inside one transaction; then, five times and alternately, through the whole guarded run
// (copy, loaders, archive) and through one raw prepared statement per table in one transaction.
// Each load writes a fresh encrypted database. Prints the times, the peak memory and, last,
// "ratio: X" (the median whole run over the median raw inserts).

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "ContestoSenzaFinestre.h"
#include "basedata/InstallaAggiorna.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/TestoAnsi.h"
#include "schema/Modello.h"

namespace {

constexpr int Attivita = 300;
constexpr int Persone = 20000;
constexpr int IscrizioniPerPersona = 3;
constexpr int SpesePerAttivita = 334; // about 100,000 approved-cost rows
constexpr int ClassiPerAttivita = 67; // five files of about 20,000 statistics rows
constexpr int ServiziPerPersona = 1;
const QString Chiave = QStringLiteral("chiave-del-banco-di-prova");
const QString Pratica = QStringLiteral("BENCH-0001");
constexpr int NumeroGiri = 5;

// One row of a file: the texts of its fields and the typed values of the raw insert.
using Generatore = std::function<void(int indice, QStringList& campi, QVariantList& valori)>;

struct FileGenerato
{
    QString nome;
    QString tabella;
    QStringList colonne; // the raw insert's columns; empty: the file only updates rows
    int righe;
    Generatore genera;
};

QString Data(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

QString CodiceFiscale(int persona)
{
    return QStringLiteral("BNC%1X").arg(persona, 12, 10, QLatin1Char('0'));
}

long IdAttivita(int i)
{
    return 100000 + i;
}

std::vector<FileGenerato> Files()
{
    const QDate inizio(2021, 3, 1);
    std::vector<FileGenerato> f;
    f.push_back({"qv_oper.txt",
                 "Operatore",
                 {"GrupOpe", "Operatore", "Denominazione", "TipoOper"},
                 1,
                 [](int, QStringList& c, QVariantList& v) {
                     c = {"Z", "9001", "ENTE DEL BANCO DI PROVA", "EF"};
                     for (int i = 4; i < 23; ++i) {
                         c << QStringLiteral("VALORE %1").arg(i);
                     }
                     v = {"Z", 9001, "ENTE DEL BANCO DI PROVA", "EF"};
                 }});
    f.push_back({"qv_operCIF.txt", "Operatore", {}, 1, [](int, QStringList& c, QVariantList&) {
                     c = {"Z", "9001"};
                 }});
    f.push_back(
        {"qv_compo.txt",
         "Componenti",
         {"GrupOpe", "Operatore", "Componente", "TipoCompo", "Denominazione"},
         2,
         [](int i, QStringList& c, QVariantList& v) {
             c = {"Z", "9001", QString::number(i + 1), "SL", "SEDE", "ZZ0001", "00001", "VIA", "", "", "", "",
                  "",  ""};
             v = {"Z", 9001, i + 1, "SL", "SEDE"};
         }});
    f.push_back(
        {"qv_proge.txt",
         "Corsi",
         {"IdAttivita", "GrupOpe", "Operatore", "CodDiret", "AnnGest", "DenCorso", "NumPratica",
          "TipoAttivita", "DataInizio", "AnnoInizio", "ProgrAttivita", "ProgrAccorp"},
         Attivita,
         [inizio](int i, QStringList& c, QVariantList& v) {
             c = QStringList(44, QString());
             c[0] = QString::number(IdAttivita(i));
             c[1] = "Z";
             c[2] = "9001";
             c[5] = "3";
             c[6] = "2021";
             c[7] = QStringLiteral("ATTIVITA %1").arg(i);
             c[15] = Pratica;
             c[20] = "C";
             c[21] = Data(inizio);
             c[27] = "2021";
             c[28] = QString::number(i + 1);
             c[29] = "0";
             v = {qlonglong(IdAttivita(i)), "Z", 9001, 3, "2021", c[7], Pratica, "C", inizio, 2021, i + 1, 0};
         }});
    f.push_back(
        {"qv_proge_ext.txt",
         "Corsi_Exten",
         {"IdAttivita", "ProgettoInRete", "Riferimento"},
         Attivita,
         [](int i, QStringList& c, QVariantList& v) {
             c = {QString::number(IdAttivita(i)), "S", "", "", "", "", "", "", "", "", "", "", "", "", "RIF"};
             v = {qlonglong(IdAttivita(i)), true, "RIF"};
         }});
    f.push_back({"qv_spese.txt",
                 "Corsi_Spese_Approvate",
                 {"IdAttivita", "Cod_MacroVoce", "Cod_VoceCosto", "StatoAvanzamentoSpesa",
                  "IdCorsoPrincipale", "Par_Euro", "Allievi_Valore", "Ore_Spesa", "Tot_Euro"},
                 Attivita * SpesePerAttivita,
                 [](int i, QStringList& c, QVariantList& v) {
                     const long id = IdAttivita(i / SpesePerAttivita);
                     const int voce = i % SpesePerAttivita;
                     const int macro = 1 + voce / 10;
                     const int codice = 1 + voce % 10;
                     const double totale = 100.0 + (i % 977) + 0.25;
                     c = {QString::number(id),
                          QString::number(macro),
                          QString::number(codice),
                          "18",
                          "",
                          "12.5",
                          "10",
                          "40",
                          QString::number(totale, 'f', 2)};
                     v = {qlonglong(id), macro, codice, 18, qlonglong(id), 12.5, 10, 40, totale};
                 }});
    f.push_back(
        {"qv_spese_app.txt",
         "SpeseIter",
         {"IdAttivita", "StatoAvanzamento", "NumFasi", "F1_num", "F1_numDonne", "F1_Ore", "CostoOrario1"},
         Attivita,
         [](int i, QStringList& c, QVariantList& v) {
             c = {QString::number(IdAttivita(i)),
                  "1",
                  "20",
                  "8",
                  "100",
                  "12.5",
                  "0",
                  "0",
                  "0",
                  "0",
                  "0",
                  "0",
                  "0",
                  "0"};
             v = {qlonglong(IdAttivita(i)), 18, 1, 12, 8, 100, 12.5};
         }});
    f.push_back({"qv_partoper.txt",
                 "PartnerOper",
                 {"GrupOpe", "Operatore", "ProgSedeLeg", "Denominazione"},
                 2,
                 [](int i, QStringList& c, QVariantList& v) {
                     c = {"Z", QString::number(9101 + i), "1", "PARTNER", "SR", "CF", "PI"};
                     v = {"Z", 9101 + i, 1, "PARTNER"};
                 }});
    f.push_back({"qv_partnerCIF.txt", "PartnerOper", {}, 2, [](int i, QStringList& c, QVariantList&) {
                     c = {"Z", QString::number(9101 + i)};
                 }});
    f.push_back({"QV_PARTCOMPO.txt",
                 "PartnerCompo",
                 {"GrupOpe", "Operatore", "Componente", "Denominazione"},
                 2,
                 [](int i, QStringList& c, QVariantList& v) {
                     c = {"Z", QString::number(9101 + i), "1", "SEDE", "ZZ0001", "", "VIA"};
                     v = {"Z", 9101 + i, 1, "SEDE"};
                 }});
    f.push_back(
        {"QV_PARTPROGE.TXT",
         "CorsiPartner",
         {"IdAttivita", "GrupOpe", "Operatore", "DataInizioVal"},
         Attivita,
         [inizio](int i, QStringList& c, QVariantList& v) {
             c = {QString::number(IdAttivita(i)), "", "", "Z", "9101", "", "", "", "", Data(inizio), ""};
             v = {qlonglong(IdAttivita(i)), "Z", 9101, inizio};
         }});
    f.push_back({"QV_PERS.TXT",
                 "PersoneAnagrafica",
                 {"CodFiscale", "Cognome", "Nome", "DataNascitaGG", "DataNascitaMM", "DataNascitaAAAA"},
                 Persone,
                 [](int i, QStringList& c, QVariantList& v) {
                     c = {CodiceFiscale(i), QStringLiteral("COGNOME%1").arg(i), "NOME", "05/06/1990"};
                     for (int k = 4; k < 27; ++k) {
                         c << "X";
                     }
                     v = {c[0], c[1], "NOME", "05", "06", "1990"};
                 }});
    f.push_back({"QV_PERSPROGE.TXT",
                 "PersoneIscrizioni",
                 {"IdAttivita", "CodFiscale", "Cognome", "Nome", "DataNascita", "Ritirato", "Uditore"},
                 Persone * IscrizioniPerPersona,
                 [](int i, QStringList& c, QVariantList& v) {
                     const int persona = i / IscrizioniPerPersona;
                     const long id = IdAttivita((persona + i % IscrizioniPerPersona * 97) % Attivita);
                     c = {QString::number(id),
                          CodiceFiscale(persona),
                          QStringLiteral("COGNOME%1").arg(persona),
                          "NOME",
                          "05/06/1990",
                          "N",
                          "",
                          "",
                          "",
                          "",
                          "N"};
                     v = {qlonglong(id), c[1], c[2], "NOME", QDate(1990, 6, 5), "N", "N"};
                 }});
    const std::pair<const char*, const char*> sintesi[] = {{"QV_SINTCITT.TXT", "CorsiSintCitt"},
                                                           {"QV_SINTETA.TXT", "CorsiSintEta"},
                                                           {"QV_SINTOCCUP.TXT", "CorsiSintOccup"},
                                                           {"QV_SINTSOGG.TXT", "CorsiSintSogg"},
                                                           {"QV_SINTTITSTUDIO.TXT", "CorsiSintTitStudio"}};
    const char* classi[] = {"CodCitt", "FascEta", "CondAttuale", "Sesso", "TitoloStudio"};
    for (int s = 0; s < 5; ++s) {
        f.push_back({sintesi[s].first,
                     sintesi[s].second,
                     {"IdAttivita", classi[s], "Qta"},
                     Attivita * ClassiPerAttivita,
                     [](int i, QStringList& c, QVariantList& v) {
                         const long id = IdAttivita(i / ClassiPerAttivita);
                         const QString classe = QStringLiteral("C%1").arg(i % ClassiPerAttivita);
                         c = {QString::number(id), classe, QString::number(i % 13)};
                         v = {qlonglong(id), classe, i % 13};
                     }});
    }
    f.push_back({"QV_ServiziDestinatario.TXT",
                 "ServiziDestinatario",
                 {"IdAttivita", "CodFiscale", "ProgrServizio", "CodServizio", "DescServizio", "OreServizio",
                  "TipoServizio", "FlagServizio"},
                 Persone * ServiziPerPersona,
                 [](int i, QStringList& c, QVariantList& v) {
                     const long id = IdAttivita(i % Attivita);
                     c = {QString::number(id), CodiceFiscale(i), "1", "OR", "ORIENTAMENTO", "4", "I", "S"};
                     v = {qlonglong(id), c[1], 1, "OR", "ORIENTAMENTO", 4, "I", "S"};
                 }});
    f.push_back({"QV_ServiziDiGruppo.TXT",
                 "ServiziDiGruppo",
                 {"IdAttivita", "ProgrServizio", "CodServizio", "DescServizio", "OreServizio",
                  "NumDestServizio", "TipoServizio"},
                 Attivita,
                 [](int i, QStringList& c, QVariantList& v) {
                     c = {QString::number(IdAttivita(i)), "1", "GR", "GRUPPO", "10", "3", "G"};
                     v = {qlonglong(IdAttivita(i)), 1, "GR", "GRUPPO", 10, 3, "G"};
                 }});
    f.push_back({"QV_PraticaRata.TXT",
                 "PraticaRata",
                 {"NumPratica", "TipoRata", "ProgrRata", "DataStampaMandato", "ImportoRata", "IdConvenzione"},
                 10,
                 [inizio](int i, QStringList& c, QVariantList& v) {
                     c = {Pratica, "A", QString::number(i + 1), Data(inizio), "1500.75", "7"};
                     v = {Pratica, "A", i + 1, inizio, 1500.75, 7};
                 }});
    f.push_back(
        {"QV_VerbaliMonitoraggio.TXT",
         "VerbaliMonitoraggio",
         {"NumPratica", "NumVerbale", "DataVerbale", "TipoVerbaleDesc", "EsitoIspezione", "IdConvenzione"},
         10,
         [inizio](int i, QStringList& c, QVariantList& v) {
             c = {Pratica, QString::number(i + 1), Data(inizio), "VISITA", "", "", "OK", "7"};
             v = {Pratica, i + 1, inizio, "VISITA", "OK", 7.0};
         }});
    f.push_back({"QV_ServiziProgetto.TXT",
                 "ServiziProgetto",
                 {"IdAttivita", "StatoAvanzamento", "ProgrServizio", "CodServizio", "DescServizio",
                  "OreServizio", "NumDestServizio", "TipoServizio", "ImportoServizio", "UMservizio",
                  "ProdottoOreDestinatari", "ImportoTotaleServizio"},
                 Attivita * 3,
                 [](int i, QStringList& c, QVariantList& v) {
                     const long id = IdAttivita(i / 3);
                     c = {QString::number(id),
                          "18",
                          QString::number(i % 3 + 1),
                          "OR",
                          "SERVIZIO",
                          "10",
                          "3",
                          "I",
                          "",
                          "",
                          "25.5",
                          "O"};
                     v = {qlonglong(id), 18, i % 3 + 1, "OR", "SERVIZIO", 10, 3, "I", 25.5, "O", 30, 765.0};
                 }});
    const auto attributo = [](const char* nome, QStringList secondi) {
        return FileGenerato{nome, "Corsi", {}, Attivita, [secondi](int i, QStringList& c, QVariantList&) {
                                c = QStringList{QString::number(IdAttivita(i))} + secondi;
                            }};
    };
    f.push_back(attributo("QV_CodiceCUPeIdOperazione.txt", {"x", "7001", "CUP0000001"}));
    f.push_back(attributo("QV_InternoEsterno.txt", {"I"}));
    f.push_back(attributo("QV_numSportello.txt", {"1"}));
    f.push_back(attributo("qv_tipoattivita.txt", {"E"}));
    f.push_back(attributo("qv_dateInizioFineAttivita.txt", {"x", "01/03/2021", "31/12/2021"}));
    f.push_back({"qv_SportelloDataDetermina.txt",
                 "SportelloDataDetermina",
                 {"CodDiret", "AnnGest", "DataDetermina", "Sportello"},
                 5,
                 [](int i, QStringList& c, QVariantList& v) {
                     c = {"3", "2021", "20/05/2021", QString::number(i + 1)};
                     v = {3, "2021", "20/05/2021", i + 1};
                 }});
    return f;
}

QString Riga(const QStringList& campi)
{
    return QLatin1Char('#') + campi.join(QStringLiteral("#,#")) + QLatin1Char('#');
}

// Writes the file a block of lines at a time, so that the generator holds no whole file.
void ScriviFile(const QString& cartella, const FileGenerato& file)
{
    QFile uscita(QDir(cartella).filePath(file.nome));
    if (!uscita.open(QIODevice::WriteOnly)) {
        throw platform::Errore(75, QStringLiteral("Impossibile scrivere ") + uscita.fileName());
    }
    QByteArray blocco;
    QStringList campi;
    QVariantList valori;
    for (int i = 0; i < file.righe; ++i) {
        campi.clear();
        file.genera(i, campi, valori);
        blocco += platform::TestoAnsi::Codifica(Riga(campi));
        blocco += "\r\n";
        if (blocco.size() > (1 << 20)) {
            uscita.write(blocco);
            blocco.clear();
        }
    }
    uscita.write(blocco);
}

std::unique_ptr<platform::Database> NuovoDatabase(const QString& percorso)
{
    auto db = std::make_unique<platform::Database>();
    db->Crea(percorso, Chiave);
    schema::CostruisciSchema(*db);
    return db;
}

double Secondi(std::chrono::steady_clock::time_point da)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - da).count();
}

double Mediana(std::vector<double> tempi)
{
    std::sort(tempi.begin(), tempi.end());
    const std::size_t meta = tempi.size() / 2;
    return tempi.size() % 2 == 1 ? tempi[meta] : (tempi[meta - 1] + tempi[meta]) / 2.0;
}

// The generated files into a new folder.
void CopiaFile(const QString& origine, const QString& destinazione)
{
    QDir().mkpath(destinazione);
    const QDir cartellaOrigine(origine);
    for (const QString& nome : cartellaOrigine.entryList(QDir::Files)) {
        if (!QFile::copy(cartellaOrigine.filePath(nome), QDir(destinazione).filePath(nome))) {
            throw platform::Errore(75, QStringLiteral("Impossibile copiare ") + nome);
        }
    }
}

long PiccoMemoriaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// The loaders in the run's order, in one transaction.
double CaricaConICaricatori(const QString& cartella, const QString& percorso)
{
    strumenti::ContestoSenzaFinestre contesto;
    platform::Contesto& ctx = contesto.ctx();
    ctx.DatabaseAperto = NuovoDatabase(percorso);
    basedata::AvanzamentoCaricamento avanzamento;
    basedata::CorsaCaricamento corsa{ctx, avanzamento, QString(), QString(), QString(), false};
    const auto passi = basedata::PassiCaricamento(basedata::CaricatoriBaseDati());
    const auto inizio = std::chrono::steady_clock::now();
    platform::Transazione transazione(*ctx.DatabaseAperto);
    for (const basedata::PassoCaricamento& passo : passi) {
        if (passo.caricatore) {
            if (!passo.caricatore(corsa, basedata::TrovaFile(cartella, passo.file), passo.tabella)) {
                throw platform::Errore(0, corsa.ErroreCaricamento);
            }
        } else if (passo.senzaFile) {
            passo.senzaFile(corsa);
        }
    }
    transazione.Conferma();
    return Secondi(inizio);
}

// The whole guarded run: copy of the database, loaders, archive of the files.
double CaricaConLaCorsa(const QString& cartella, const QString& percorso)
{
    strumenti::ContestoSenzaFinestre contesto;
    platform::Contesto& ctx = contesto.ctx();
    ctx.DatabaseAperto = NuovoDatabase(percorso);
    ctx.PercorsoDatabase = percorso;
    ctx.CartellaDati = cartella;
    basedata::AvanzamentoCaricamento avanzamento;
    basedata::CorsaCaricamento corsa{ctx, avanzamento, QString(), QString(), QString(), false};
    const auto inizio = std::chrono::steady_clock::now();
    if (!basedata::InstallaAggiorna(corsa, basedata::PassiCaricamento(basedata::CaricatoriBaseDati()))) {
        throw platform::Errore(0, corsa.ErroreCaricamento);
    }
    return Secondi(inizio);
}

// The same rows through one raw prepared statement per table, in one transaction. The typed
// values of each table are made before its inserts, outside the time measured.
double InserisciGrezzo(const std::vector<FileGenerato>& files, const QString& percorso, long& righe)
{
    auto db = NuovoDatabase(percorso);
    double tempo = 0;
    platform::Transazione transazione(*db);
    QStringList campi;
    righe = 0;
    for (const FileGenerato& file : files) {
        if (file.colonne.isEmpty()) {
            continue;
        }
        std::vector<QVariantList> valori(file.righe);
        for (int i = 0; i < file.righe; ++i) {
            campi.clear();
            file.genera(i, campi, valori[i]);
        }
        QStringList segnaposto;
        for (int i = 0; i < file.colonne.size(); ++i) {
            segnaposto << QStringLiteral("?");
        }
        const auto inizio = std::chrono::steady_clock::now();
        platform::Istruzione inserisci(*db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(file.tabella, file.colonne.join(QStringLiteral(", ")),
                                                     segnaposto.join(QStringLiteral(", "))));
        for (const QVariantList& riga : valori) {
            inserisci.LegaTutti(riga);
            inserisci.Esegui();
            ++righe;
        }
        tempo += Secondi(inizio);
    }
    const auto inizio = std::chrono::steady_clock::now();
    transazione.Conferma();
    return tempo + Secondi(inizio);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication applicazione(argc, argv);
    QTemporaryDir cartella;
    try {
        const std::vector<FileGenerato> files = Files();
        // "--file <folder>": only the generated files, written there (bench_avvio loads them).
        if (argc == 3 && qstrcmp(argv[1], "--file") == 0) {
            for (const FileGenerato& file : files) {
                ScriviFile(QString::fromLocal8Bit(argv[2]), file);
            }
            return 0;
        }
        const QString sorgente = cartella.filePath(QStringLiteral("sorgente"));
        QDir().mkpath(sorgente);
        long righeFile = 0;
        for (const FileGenerato& file : files) {
            ScriviFile(sorgente, file);
            righeFile += file.righe;
        }
        const long memoriaIniziale = PiccoMemoriaKb();
        std::printf("files: %zu, lines: %ld\n", files.size(), righeFile);

        const double caricatori =
            CaricaConICaricatori(sorgente, cartella.filePath(QStringLiteral("caricatori.db")));
        QFile::remove(cartella.filePath(QStringLiteral("caricatori.db")));
        const long memoriaCaricatori = PiccoMemoriaKb();
        std::printf("loaders (one transaction): %.3f s\n", caricatori);
        std::printf("peak memory: %ld kB before the load, %ld kB after the loaders\n", memoriaIniziale,
                    memoriaCaricatori);

        // The whole run and the raw inserts alternate, the order swapped every round; the ratio
        // is taken from the medians, so that one slow moment of the machine does not move it.
        std::vector<double> tempiCorsa;
        std::vector<double> tempiGrezzo;
        long righe = 0;
        for (int giro = 0; giro < NumeroGiri; ++giro) {
            // The run moves the files it loaded to its archive: each round loads a fresh copy.
            const QString dati = cartella.filePath(QStringLiteral("dati-%1").arg(giro));
            CopiaFile(sorgente, dati);
            const QString fileCorsa = cartella.filePath(QStringLiteral("corsa-%1.db").arg(giro));
            const QString fileGrezzo = cartella.filePath(QStringLiteral("grezzo-%1.db").arg(giro));
            double corsa = 0;
            double grezzo = 0;
            if (giro % 2 == 0) {
                corsa = CaricaConLaCorsa(dati, fileCorsa);
                grezzo = InserisciGrezzo(files, fileGrezzo, righe);
            } else {
                grezzo = InserisciGrezzo(files, fileGrezzo, righe);
                corsa = CaricaConLaCorsa(dati, fileCorsa);
            }
            QFile::remove(fileCorsa);
            QFile::remove(fileGrezzo);
            QDir(dati).removeRecursively();
            std::printf("round %d: whole run %.3f s, raw inserts %.3f s\n", giro + 1, corsa, grezzo);
            tempiCorsa.push_back(corsa);
            tempiGrezzo.push_back(grezzo);
        }
        const double corsa = Mediana(tempiCorsa);
        const double grezzo = Mediana(tempiGrezzo);
        std::printf("whole run (copy, loaders, archive; median of %d): %.3f s\n", NumeroGiri, corsa);
        std::printf("raw inserts (%ld rows; median of %d): %.3f s\n", righe, NumeroGiri, grezzo);
        std::printf("peak memory at the end: %ld kB\n", PiccoMemoriaKb());
        // The target is set on the whole guarded run, the way a user loads the files.
        std::printf("ratio: %.2f\n", corsa / grezzo);
    } catch (const platform::Errore& errore) {
        std::fprintf(stderr, "bench_basedata: %ld - %s\n", errore.Numero(), qPrintable(errore.Descrizione()));
        return 1;
    }
    return 0;
}
