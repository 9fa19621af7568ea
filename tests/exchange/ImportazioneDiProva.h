#pragma once

#include <deque>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "support/ContenutoDatabase.h"
#include "exchange/CorsaImportazione.h"
#include "frame/Manutenzione.h"
#include "platform/Impostazioni.h"
#include "platform/TestoAnsi.h"
#include "schema/Modello.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

inline void PrintTo(const QString& testo, std::ostream* os)
{
    *os << '"' << testo.toStdString() << '"';
}

namespace prova {

// The dialog of the import, answering from a script; every text it was shown is kept.
class OpzioniScriptate : public exchange::OpzioniImport
{
public:
    exchange::SceltaErrore MostraErrore(const QString& testo) override
    {
        errori.push_back(testo);
        if (scelte.empty()) {
            return exchange::SceltaErrore::Si;
        }
        const exchange::SceltaErrore scelta = scelte.front();
        scelte.pop_front();
        return scelta;
    }
    QString ChiediSovrascrittura(exchange::FacciaSovrascrittura, const QString& chiave) override
    {
        chiavi.push_back(chiave);
        if (sovrascritture.empty()) {
            return exchange::RispostaNo;
        }
        QString risposta = sovrascritture.front();
        sovrascritture.pop_front();
        return risposta;
    }

    std::deque<exchange::SceltaErrore> scelte;
    // The answers of the overwrite face, in order; "No" once they run out.
    std::deque<QString> sovrascritture;
    std::vector<QString> errori;
    std::vector<QString> chiavi;
};

// The log viewer: records what it was asked to show; fails with the given error when set.
class VisualizzatoreScriptato : public exchange::VisualizzatoreLog
{
public:
    void Mostra(const QString& percorso) override
    {
        mostrati.push_back(percorso);
        if (guasto) {
            throw platform::Errore(75, QStringLiteral("Impossibile leggere il file"));
        }
    }
    std::vector<QString> mostrati;
    bool guasto = false;
};

// The empty database of the program, as schema::CreaModello writes it, once per test binary, with the
// program's default key.
inline const QString& ModelloBaseDati()
{
    static QTemporaryDir cartella;
    static const QString percorso = [] {
        const QString file = cartella.filePath(QStringLiteral("TORVEXIN.zzz"));
        supporto::ScriviBaseDati(file, QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito),
                                 supporto::Contenuto::SchemaERighe);
        return file;
    }();
    return percorso;
}

// A line of the exchange file: "#", the fields joined by "#,#", "#".
inline QString Riga(const QStringList& campi)
{
    return QLatin1Char('#') + campi.join(QStringLiteral("#,#")) + QLatin1Char('#');
}

// The fields of a document line (positions 1 to 31) that passes every check for operator A 123,
// call 71, year 2016, project 12/2016 and installation 2.
inline QStringList CampiA()
{
    return {"A",
            "71",
            "2016",
            "A",
            "123",
            "12/2016",
            "2",
            "000001",
            "1",
            "F-1",
            "15/03/2023",
            "CANCELLERIA",
            "",
            "FORNITORE SRL",
            "12345678901",
            "20/03/2023",
            "100.00",
            "22.00",
            "0.00",
            "1",
            "",
            "A",
            "123",
            "001272",
            "10100",
            "VIA ROMA 1",
            "011",
            "1234567",
            "",
            "MARIO ROSSI",
            "info@esempio.it"};
}

// A document line with the positions given changed.
inline QString RigaA(const std::map<int, QString>& cambi = {})
{
    QStringList campi = CampiA();
    for (const auto& [posizione, valore] : cambi) {
        campi[posizione - 1] = valore;
    }
    return Riga(campi);
}

// The fields of a credit-note line (positions 0 to 31) that passes every check: note 000010 of
// 12.20 on the file's invoice 000001.
inline QStringList CampiB()
{
    return {"B",          "71",          "2016",      "A",       "123",        "12/2016",   "2",     "000010",
            "000001",     "4",           "NC-1",      "20/03/2023", "STORNO",  "",           "FORNITORE SRL",
            "12345678901", "",           "10.00",     "2.20",    "",           "1",         "",      "A",
            "123",        "001272",      "10100",     "VIA ROMA 1", "011",     "1234567",    "",      "MARIO ROSSI",
            "info@esempio.it"};
}

// A credit-note line with the positions given (0 being the record type) changed.
inline QString RigaB(const std::map<int, QString>& cambi = {})
{
    QStringList campi = CampiB();
    for (const auto& [posizione, valore] : cambi) {
        campi[posizione] = valore;
    }
    return Riga(campi);
}

// The header and closing record of the file, the positions given (0 being the record type)
// changed.
inline QString RigaZ(const std::map<int, QString>& cambi = {})
{
    QStringList campi{"Z", "71", "2016", "A", "123", "12/2016", "2"};
    for (const auto& [posizione, valore] : cambi) {
        while (campi.size() <= posizione) {
            campi << QString();
        }
        campi[posizione] = valore;
    }
    return Riga(campi);
}

// A database of the program for operator A 123, call 71 of 2016: project 12/2016 with activities
// 7 (second by ProgrAttivita) and 5 (first), project 9/2016 of another activity; the context's
// selection on that call and the database open as the program opens it.
class ImportazioneDiProva : public ::testing::Test
{
protected:
    // argomenti: the command line of the context ("DEBUG").
    explicit ImportazioneDiProva(const QStringList& argomenti = {}) : c(argomenti)
    {
        cartellaDati = dati.path();
        c->PercorsoDatabase = QDir(cartellaDati).filePath(QStringLiteral("TORVEXIN.mdb"));
        QFile::copy(ModelloBaseDati(), c->PercorsoDatabase);
        QFile::setPermissions(c->PercorsoDatabase, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        c->CartellaDati = cartellaDati + QLatin1Char('/');
        frame::RiapriBaseDati(*c);
        c->GrupOpe = QStringLiteral("A");
        c->Operatore = QStringLiteral("123");
        c->CodDiret = QStringLiteral("71");
        c->AnnGest = QStringLiteral("2016");
        c->Adesso = [] { return QDateTime(QDate(2023, 3, 15), QTime(10, 20, 30)); };
        Esegui(
            "INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 123, 'ENTE DI PROVA')");
        Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
               "ProgrAttivita, "
               "RendicontoTrasmesso) VALUES (7, 'A', 123, 71, '2016', '12/2016', 2, 0), "
               "(5, 'A', 123, 71, '2016', '12/2016', 1, 0), (9, 'A', 123, 71, '2016', '9/2016', 1, 0)");
    }

    platform::Database& db() { return *c->DatabaseAperto; }
    void Esegui(const QString& sql, const QVariantList& parametri = {}) { db().Esegui(sql, parametri); }
    QVariant Valore(const QString& sql, const QVariantList& parametri = {})
    {
        return db().ValoreScalare(sql, parametri);
    }
    std::map<QString, QStringList> Contenuto() { return supporto::ContenutoDatabase(db()); }

    // Writes the exchange file (windows-1252, CR LF) into the files' folder; returns its path.
    QString ScriviFile(const QStringList& righe,
                       const QString& nome = QStringLiteral("TORVEXIN_71_2016_12-2016_2.A123"))
    {
        const QString percorso = QDir(file.path()).filePath(nome);
        platform::TestoAnsi::ScriviRighe(percorso, righe);
        return percorso;
    }
    QString PercorsoLog(const QString& nome = QStringLiteral("TORVEXIN_71_2016_12-2016_2_A123.log"))
    {
        return QDir(file.path()).filePath(nome);
    }
    QStringList RigheLog(const QString& nome = QStringLiteral("TORVEXIN_71_2016_12-2016_2_A123.log"))
    {
        QFile log(PercorsoLog(nome));
        if (!log.open(QIODevice::ReadOnly)) {
            return {QStringLiteral("<log mancante>")};
        }
        QStringList righe = platform::TestoAnsi::Decodifica(log.readAll()).split(QStringLiteral("\r\n"));
        righe.removeLast(); // after the last CR LF
        return righe;
    }
    // The answers of the next message boxes, in order; the boxes with OK alone take one too.
    void Risposte(std::initializer_list<platform::Risposta> risposte)
    {
        for (const platform::Risposta risposta : risposte) {
            c.messaggi.Rispondi(risposta);
        }
    }
    QString CopiaImport() { return c->PercorsoDatabase + QStringLiteral("_IMPORT"); }

    // The rows of the query, each as its values joined by "|" ("<NULL>" for NULL).
    QStringList RigheQuery(const QString& sql)
    {
        QStringList righe;
        platform::Istruzione s(db(), sql);
        while (s.Avanza()) {
            QStringList valori;
            for (int i = 0; i < s.NumeroColonne(); ++i) {
                valori << (s.EnNullo(i) ? QStringLiteral("<NULL>") : s.Testo(i));
            }
            righe << valori.join('|');
        }
        return righe;
    }
    // A run of a file of those lines as the intake checks leave it, for a staging called on its own.
    void PreparaStaging(const QStringList& righe, bool fermaSuErrore)
    {
        Prepara(ScriviFile(righe), fermaSuErrore);
        stato.NumPraticaImport = QStringLiteral("12/2016");
        stato.NumProgrImport = 2;
    }

    // One row of the table: the values, those given in cambi replacing them.
    void Inserisci(const QString& tabella, std::map<QString, QVariant> valori,
                   const std::map<QString, QVariant>& cambi)
    {
        for (const auto& [colonna, valore] : cambi) {
            valori[colonna] = valore;
        }
        QStringList colonne;
        QStringList segnaposto;
        QVariantList parametri;
        for (const auto& [colonna, valore] : valori) {
            colonne << colonna;
            segnaposto << "?";
            parametri << valore;
        }
        Esegui("INSERT INTO " + tabella + " (" + colonne.join(", ") + ") VALUES (" + segnaposto.join(", ") + ")",
               parametri);
    }

    // A staged row as the document staging leaves a sound invoice of operator A 123 (number F-1 of
    // 15/03/2023, 100 + 22 + 0, paid), with the columns given changed.
    void InserisciProvv(qint64 numRiga, const std::map<QString, QVariant>& cambi = {})
    {
        std::map<QString, QVariant> valori = {{"NUM_RIGA", numRiga},
                                              {"IMPORTABILE", 0},
                                              {"GrupOpe", "A"},
                                              {"Operatore", 123},
                                              {"ProgrGiustificativo", "000001"},
                                              {"TipoGiustif", 1},
                                              {"Descrizione", "CANCELLERIA"},
                                              {"NumFattura", "F-1"},
                                              {"Data", "2023-03-15"},
                                              {"Riferimento", "FORNITORE SRL"},
                                              {"Riferimento_CodFisc", "12345678901"},
                                              {"DataQuietanza", "2023-03-20"},
                                              {"ImponibileTotEuro", 100.0},
                                              {"IVATotEuro", 22.0},
                                              {"AltriOneriEuro", 0.0},
                                              {"CodPag", "1"},
                                              {"AltroPag", ""},
                                              {"MeseRiferimento", ""},
                                              {"GrupOpePartner", "A"},
                                              {"OperatorePartner", 123},
                                              {"CodComSede", "001272"},
                                              {"CAPSede", "10100"},
                                              {"IndirSede", "VIA ROMA 1"},
                                              {"PrefSede", "011"},
                                              {"TelSede", "1234567"},
                                              {"RiferimentoSede", "MARIO ROSSI"},
                                              {"EmailSede", "info@esempio.it"}};
        Inserisci("GIUSTIFICATIVI_PROVV", std::move(valori), cambi);
    }
    // A stored document of operator A 123, with the columns given changed.
    void InserisciGiustificativo(const QString& progr, const std::map<QString, QVariant>& cambi = {})
    {
        std::map<QString, QVariant> valori = {{"GrupOpe", "A"},
                                              {"Operatore", 123},
                                              {"ProgrGiustificativo", progr},
                                              {"TipoGiustif", 1},
                                              {"Descrizione", "LOCALE"},
                                              {"NumFattura", "F-1"},
                                              {"Data", "2023-03-15"},
                                              {"Riferimento_CodFisc", "12345678901"},
                                              {"ImponibileTotEuro", 100.0},
                                              {"IVATotEuro", 0.0},
                                              {"AltriOneriEuro", 0.0},
                                              {"ImportoTotaleEuro", 100.0},
                                              {"ImportoRimanenteEuro", 100.0},
                                              {"GrupOpePartner", "A"},
                                              {"OperatorePartner", 123}};
        Inserisci("Giustificativi", std::move(valori), cambi);
    }
    void InserisciQuota(const QString& progr, double importo, const QString& periodo = QStringLiteral("VUOTO"))
    {
        Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
               "Cod_VoceCosto, QuotaParteEuro, PeriodoStampato) VALUES ('A', 123, ?, 5, 1, 1, ?, ?)",
               {progr, importo, periodo});
    }
    // ERRORE of each staged row in NUM_RIGA order, "" for none.
    QStringList ErroriProvv()
    {
        QStringList errori;
        platform::Istruzione s(db(), "SELECT ERRORE FROM GIUSTIFICATIVI_PROVV ORDER BY NUM_RIGA, rowid");
        while (s.Avanza()) {
            errori << s.Testo(0);
        }
        return errori;
    }

    // A run of the given file's values, for the routines that the pipeline calls one by one.
    void Prepara(const QString& percorso, bool fermaSuErrore = false)
    {
        stato.IniziaCorsa(percorso, QFileInfo(percorso).fileName(), fermaSuErrore, fermaSuErrore);
    }

    // The folders outlive the context, which holds the database's lock in one of them.
    QTemporaryDir dati;
    QTemporaryDir file;
    supporto::ContestoDiProva c;
    QString cartellaDati;
    exchange::StatoImportazione stato;
    OpzioniScriptate opzioni;
    VisualizzatoreScriptato visualizzatore;
    exchange::CorsaImportazione corsa{*c, stato, opzioni, visualizzatore};
};

} // namespace prova
