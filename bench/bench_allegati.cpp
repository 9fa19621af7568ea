// The two transmission attachments at scale: a project of 5,000 documents with 15,000 shares,
// 1,000 credit notes and a check list of 300 items. The program's builds (the declaration's and the
// final report's, print-table refill and check-list marks included) are timed against, in the same
// run, the same rows read with one plain query per record kind through the raw SQLCipher C API and
// written as they come, unencoded, with the same writes of the print table and the marks. Each
// side starts from its own copy of the same database; the two alternate five times. Prints the
// medians and, last, "ratio: X" (program over baseline). "--rapido": 100 documents, 20 credit notes,
// 10 check-list items, one round.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "ContestoSenzaFinestre.h"
#include "Misure.h"
#include "ModoRapido.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "schema/Modello.h"
#include "transmission/Allegati.h"

namespace {

// Both sides must use this same key: CreaDatabase creates the file with it, CreaProgramma opens it
// through platform::Database and CreaDiretta passes it to sqlite3_key.
const char* const Chiave = "chiave-del-banco-di-prova";
// The quick mode makes the sizes and the rounds smaller.
int NumeroDocumenti = 5000;
// Also the bound of the index into macroVoci in CreaDatabase, which has three entries: a higher
// value needs more of them there. The quick mode leaves it as it is.
constexpr int QuotePerDocumento = 3;
// Must not exceed NumeroDocumenti, because each note is tied to the document whose number is its
// own minus NumeroDocumenti.
int NumeroNoteDiCredito = 1000;
int NumeroVoci = 300;
// Must be at least 1: Mediana has no value to return for an empty list of times.
int NumeroGiri = 5;

using banco::Mediana;
using banco::Secondi;

// The document key as six digits padded with zeros, 42 becoming "000042", so that text order is
// number order up to 999999. Documents, shares and the notes' links all build their keys here,
// which is what makes them match.
QString Progressivo(int numero)
{
    return QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'));
}

// Project P1 of call 40-2016, activity 501 of operation 9001: documents 1 to 5,000 (invoices, pay
// statements and other documents) with three shares each on three macro cost items, frozen in
// earlier periods, in the declared one or not yet; credit notes 5,001 to 6,000 of the first 1,000
// invoices; everything the final report's front page, auditor and check list need.
void CreaDatabase(const QString& percorso)
{
    // Declared before the transaction and the statements, so it is destroyed after them. The
    // caller copies the file only when this function has returned.
    platform::Database db;
    db.Crea(percorso, QString::fromLatin1(Chiave));
    schema::CostruisciSchema(db);
    schema::ScriviRigheModello(db);
    // One transaction for all the inserts below. At full size they are more than 21,000 rows, and
    // SQLite would otherwise commit after each statement.
    platform::Transazione transazione(db);
    const auto esegui = [&](const char* sql) { db.Esegui(QString::fromUtf8(sql)); };
    // The keys 'Z' and 9001 come back in every table tied to the operator, in the context filled
    // by Contesto and in the baseline's queries. A change here has to be made in all of them.
    esegui(
        "INSERT INTO Operatore (GrupOpe, Operatore, Denominazione, TipoOper, CodComSL, CAPSL, IndirSL, "
        "TelSL, "
        "FaxSL, RiferimentoSL, EmailSL, ContIntCCSL, ContNumCCSL, ABIBancaSL, ContDesBancaSL, CABBancaSL) "
        "VALUES ('Z', 9001, 'ENTE DEL BANCO DI PROVA', 'EF', 'ZZ0001', '00001', 'VIA DEL BANCO 1', '123456', "
        "'123457', 'REFERENTE', 'ente@banco.example', 'ENTE DEL BANCO', '000099', '01234', 'BANCA', "
        "'05678')");
    // The row that ties the data together: activity 501 leads to the shares, 'P1' to the final
    // report, operation 9001 to the check list, and counter 1 to the cost items admitted below.
    esegui(
        "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, DenCorso, "
        "ProgrAttivita, AnnoInizio, ProgrAccorp, DataInizio, DataFine, NumDetermina, DataDetermina, "
        "ProgrConvenzione, NumProtAtto, DataProtAtto, Sportello, IdOperazione, DataStampa) VALUES (501, 'Z', "
        "9001, 40, '2016', 'P1', 'CORSO DEL BANCO', 1, 2016, 0, '2016-09-01', '2017-06-30', '12/2016', "
        "'05/03/2016', 7, 'PR 1', '12/04/2016', 1, 9001, '18/07/2024')");
    esegui("INSERT INTO Periodi_Dichiarazione (CodDiret, AnnGest, Periodo) VALUES (40, '2016', 1), (40, "
           "'2016', 2)");
    // Year 2024 and period 1 are those set in Contesto and those the baseline filters by.
    esegui("INSERT INTO Dichiarazioni_Stampate (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, AnnGest, "
           "NumPratica, DataStampa) VALUES ('Z', 9001, '2024', '1', 40, '2016', 'P1', '15/07/2024')");
    // No column list, so the values go in by the table's column order. The codes 17, 29 and 60 are
    // the ones the shares use.
    esegui("INSERT INTO Voci_Costo_QuoteParte VALUES (17, 0, 'MACRO 17'), (29, 0, 'MACRO 29'), (60, 0, "
           "'MACRO 60')");
    esegui("INSERT INTO VociCostoDirettivaSportello (CodDiret, AnnGest, CodSportello, Cod_MacroVoce, "
           "Cod_VoceCosto) "
           "VALUES (40, '2016', 1, 17, 1), (40, '2016', 1, 29, 1), (40, '2016', 1, 60, 1)");
    esegui("INSERT INTO QuoteParteMV VALUES (501, 17, 1000), (501, 29, 2000), (501, 60, 300)");
    esegui("INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica, TotaleAnticipiEuro, IdRevisore, "
           "NumVerbale, DataVerbale, NoteVerbale, Esito) VALUES ('Z', 9001, '2016', 'P1', 5000, '00001', 12, "
           "'2024-06-30', 'Nessun rilievo', 'P')");
    esegui("INSERT INTO Rendiconti_Frontespizio_Sez3 (GrupOpe, Operatore, AnnGest, NumPratica, CodComRend, "
           "CAPSedeRend, IndirSedeRend, ContDesBanca) VALUES ('Z', 9001, '2016', 'P1', 'ZZ0001', '00001', "
           "'VIA DEL BANCO 1', 'BANCA DEL BANCO DI PROVA')");
    esegui(
        "INSERT INTO RevisoreAnagrafica (IdRevisore, CodiceFiscale, Nome, Cognome, Num_DM_Iscrizione, "
        "Data_DM_Iscrizione, Num_Pubbli_Iscrizione, RevisoreRegionale) VALUES ('00001', 'RVSBNC70A01Z000X', "
        "'REVISORE', 'DEL BANCO', '123', '1999-04-21', '45', 'N')");
    // Check list 5 is the one the items below name. Agreement 777 is the value the baseline later
    // writes into those items, which start with 0.
    esegui(
        "INSERT INTO OperazioneNumCheckList (IdOperazione, Periodo, NumCheckList, AssePor4, IdConvenzione, "
        "Denominazione, ImportoApprovato) VALUES (9001, '1', 5, 'ASSE I', 777, 'OPERAZIONE DEL BANCO', "
        "1000)");

    // Prepared once and bound again for each row. The eleven parameters count only the question
    // marks, so a literal turned into a parameter shifts the numbers of those after it.
    platform::Istruzione documento(
        db, QStringLiteral(
                "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
                "NumFattura, Data, Descrizione, Riferimento, Riferimento_CodFisc, DataQuietanza, "
                "ImponibileTotEuro, IVATotEuro, ImportoTotaleEuro, CodPag, CodComSede, CAPSede, "
                "IndirSede, TelSede, RiferimentoSede, Accredito_ProgrGiustificativo) VALUES ('Z', 9001, "
                "?, ?, ?, ?, ?, ?, 'RSSMRA70A01Z000Y', ?, ?, ?, ?, 1, 'ZZ0002', '00002', "
                "'VIA DEI DOCUMENTI 4', '234567', 'ARCHIVIO', ?)"));
    const QDate inizio(2023, 1, 2);
    // Documents first, then notes, in one numbering. A note's document is therefore already
    // stored: at full size 005001 refers to 000001 and 006000 to 001000.
    for (int i = 1; i <= NumeroDocumenti + NumeroNoteDiCredito; ++i) {
        // Type 4 is kept for the notes, while 1 + i % 3 gives the documents 1, 2 or 3. The
        // baseline finds the notes by that type and by their link, which stays null on the
        // documents.
        const bool nota = i > NumeroDocumenti;
        // Runs from 100.25 to 1096.25. Document 1 has 101.25, a tax of 22.275 and a total of
        // 123.525, so the derived amounts can have more than two decimals.
        const double imponibile = 100.0 + (i % 997) + 0.25;
        documento.Lega(1, Progressivo(i))
            .Lega(2, nota ? 4 : 1 + i % 3)
            .Lega(3, QStringLiteral("FT/%1").arg(i))
            .Lega(4, inizio.addDays(i % 500))
            .Lega(5, QStringLiteral("Fornitura di materiale didattico per caffè, lotto %1").arg(i % 97))
            .Lega(6, QStringLiteral("FORNITORE %1 SRL").arg(i % 211))
            .Lega(7, inizio.addDays(i % 520))
            .Lega(8, imponibile)
            .Lega(9, imponibile * 0.22)
            .Lega(10, imponibile * 1.22)
            .Lega(11, nota ? QVariant(Progressivo(i - NumeroDocumenti)) : QVariant())
            .Esegui();
    }
    platform::Istruzione quota(
        db,
        QStringLiteral("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                       "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, PeriodoStampato, ImportoRiconosciuto, "
                       "NumDocVidimati) VALUES ('Z', 9001, ?, 501, ?, 1, ?, ?, ?, 1)"));
    // The baseline compares these as text with '20241', the year and period of Contesto: '20232'
    // and '20241' pass, 'VUOTO' does not, since letters sort after digits. Document 1 takes
    // entries 1, 2 and 3, so two of its shares pass. Three consecutive entries hold 'VUOTO' at
    // most once, so every document keeps at least two.
    const char* const periodi[] = {"20232", "20241", "VUOTO", "20241"};
    // Item 60 is left out of the shares in the baseline's declaration but is present in its final
    // report.
    const int macroVoci[] = {17, 29, 60};
    // Stops at the documents: the credit notes get no shares of their own.
    for (int i = 1; i <= NumeroDocumenti; ++i) {
        for (int j = 0; j < QuotePerDocumento; ++j) {
            // The remainder is taken before the sums, so amounts lie between 10.5 and 309.5:
            // document 1 has 17.5, 18.5 and 19.5. The recognised amount, one less, stays positive.
            const double importo = 10.0 + (i * 7 + j) % 300 + 0.5;
            quota.Lega(1, Progressivo(i))
                .Lega(2, macroVoci[j])
                .Lega(3, importo)
                .Lega(4, QString::fromLatin1(periodi[(i + j) % 4]))
                .Lega(5, importo - 1)
                .Esegui();
        }
    }
    // The items start unprinted, with FlagStampata 'N', which is what the marking looks for. This
    // is one reason why each run needs a fresh copy.
    platform::Istruzione voce(
        db, QStringLiteral(
                "INSERT INTO OperazioneCheckList (IdOperazione, Periodo, CodItem, DescControllo, "
                "NumSequenzaItem, IdIndice, CodIndice, IdIndicatore, CodIndicatore, NumCheckList, "
                "CodTipoCheckList, FlagLuogoControllo, DataCreazione, Id_Convenzione, Verifica, Esito, "
                "Motivazione, FlagStampata, FlagBloccante, VoceCompleta, DataStampaTX) VALUES (9001, "
                "'1', ?, ?, ?, 1, '01', 1, '0001', 5, 'OPE', 'U', '2024-06-01', 0, 'SI', 'OK', ?, 'N', "
                "'N', 'S', '')"));
    // Inserted from the last to the first, so that insertion order is not sequence order and the
    // sort has work to do. With 300 items the sequence numbers also repeat: items 1 and 251 both
    // have 1, and item 250 has 0.
    for (int i = NumeroVoci; i >= 1; --i) {
        voce.Lega(1, i)
            .Lega(2, QStringLiteral("Controllo numero %1 sulla documentazione della spesa").arg(i))
            .Lega(3, i % 250)
            .Lega(4, QStringLiteral("Motivazione della voce %1").arg(i))
            .Esegui();
    }
    // Reached only when every insert has succeeded; an exception on the way skips it.
    transazione.Conferma();
}

// Fills the session the builds read with the same keys CreaDatabase wrote. A value changed on one
// side only would make the builds look for rows that are not there.
void Contesto(platform::Contesto& ctx)
{
    ctx.GrupOpe = QStringLiteral("Z");
    ctx.Operatore = QStringLiteral("9001");
    ctx.DenominazioneOperatore = QStringLiteral("ENTE DEL BANCO DI PROVA");
    ctx.IndirizzoEMail = QStringLiteral("ente@banco.example");
    ctx.CodDiret = QStringLiteral("40");
    ctx.AnnGest = QStringLiteral("2016");
    ctx.NumPratica = QStringLiteral("P1");
    ctx.IdAttivita = 501;
    ctx.AnnoSolare = QStringLiteral("2024");
    ctx.Periodo = QStringLiteral("1");
    ctx.CodAsse = QStringLiteral("E1");
    ctx.CodMisura = QStringLiteral("2");
    ctx.CodAzione = QStringLiteral("1");
    // A fixed clock keeps the runs alike. Its day, 20 July 2024, is also the print date the
    // baseline writes in its marks.
    ctx.Adesso = [] { return QDateTime(QDate(2024, 7, 20), QTime(10, 0)); };
}

qint64 Dimensione(const QString& percorso)
{
    return QFile(percorso).size();
}

// The program's two builds.
double CreaProgramma(const QString& cartella, const QString& percorso)
{
    // Owns the context that ctx refers to, so it has to live until the end of the function.
    strumenti::ContestoSenzaFinestre contesto(cartella);
    platform::Contesto& ctx = contesto.ctx();
    Contesto(ctx);
    auto db = std::make_unique<platform::Database>();
    db->Apri(percorso, QString::fromLatin1(Chiave));
    // From here the context owns the connection and the local pointer is empty.
    ctx.DatabaseAperto = std::move(db);
    // Only the two builds are timed; preparing the context, checking the outcomes and reading the
    // file sizes stay outside.
    const auto inizio = std::chrono::steady_clock::now();
    const transmission::EsitoAllegato dichiarazione = transmission::CreaAllegatoDPS(ctx);
    const transmission::EsitoAllegato rendiconto = transmission::CreaAllegatoR1(ctx);
    const double tempo = Secondi(inizio);
    // A build reports failure in its outcome, so it is checked here: a build that stopped early
    // would otherwise count as a fast one. The check comes after the clock is read.
    for (const transmission::EsitoAllegato* esito : {&dichiarazione, &rendiconto}) {
        if (!esito->Riuscito()) {
            throw platform::Errore(0, esito->motivo);
        }
    }
    std::printf("program: %.3f s (%lld + %lld bytes)\n", tempo,
                static_cast<long long>(Dimensione(ctx.PercorsoInCartellaProgramma(dichiarazione.nomeFile))),
                static_cast<long long>(Dimensione(ctx.PercorsoInCartellaProgramma(rendiconto.nomeFile))));
    return tempo;
}

// Accepts exactly one code, unlike a check that lets several through: a statement run to its end
// has to give SQLITE_DONE, the other calls SQLITE_OK.
void Controlla(sqlite3* db, int esito, int atteso = SQLITE_OK)
{
    if (esito != atteso) {
        throw platform::Errore(esito, QString::fromUtf8(sqlite3_errmsg(db)));
    }
}

// Runs a statement to its end; each row's columns, as the engine gives their text, joined by
// "#,#" into one line.
void Scrivi(sqlite3* db, QByteArray& uscita, const char* sql)
{
    // Only the first statement of the text is compiled; texts with several statements go through
    // sqlite3_exec instead.
    sqlite3_stmt* istruzione = nullptr;
    Controlla(db, sqlite3_prepare_v2(db, sql, -1, &istruzione, nullptr));
    int esito = 0;
    while ((esito = sqlite3_step(istruzione)) == SQLITE_ROW) {
        // A row with the values a and b becomes #a#,#b# and a line end. Nothing is escaped, so a #
        // inside a value goes out as it is.
        uscita.append('#');
        for (int colonna = 0; colonna < sqlite3_column_count(istruzione); ++colonna) {
            if (colonna > 0) {
                uscita.append("#,#", 3);
            }
            // The text is asked for before its length, because the conversion to text can change
            // the byte count. A NULL gives no bytes and leaves an empty field, ##. The engine's
            // buffer lasts only until the next step, so the bytes are copied at once.
            const unsigned char* testo = sqlite3_column_text(istruzione, colonna);
            uscita.append(reinterpret_cast<const char*>(testo), sqlite3_column_bytes(istruzione, colonna));
        }
        uscita.append("#\r\n", 3);
    }
    // The loop ends on any code other than a row. Only SQLITE_DONE means that all rows were read;
    // an error halfway throws instead of leaving a shortened output.
    Controlla(db, esito, SQLITE_DONE);
    sqlite3_finalize(istruzione);
}

// Opening for writing empties an existing file, so each round replaces the output of the one
// before. A partial write counts as a failure too.
void Salva(const QString& percorso, const QByteArray& testo)
{
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(testo) != testo.size()) {
        throw platform::Errore(0, QStringLiteral("non scritto: ") + percorso);
    }
}

// Serves both as the SELECT list and as the GROUP BY, so it must stay a list of plain columns
// without aliases. The grouping turns a document's several share rows into one line. The quotes
// keep the name with a dot as one column name.
const char* const ColonneDocumento =
    "R.ProgrGiustificativo, R.TipoGiustif, R.NumFattura, R.Data, R.Accredito_NumFattura, R.Accredito_Data, "
    "R.\"Qry_Giustificativi.Descrizione\", R.MeseRiferimento, R.Riferimento, R.Riferimento_CodFisc, "
    "R.DataQuietanza, R.ImponibileTotEuro, R.IVATotEuro, R.AltriOneriEuro, R.ImportoTotaleEuro, R.CodPag, "
    "R.AltroPag, R.GrupOpePartner, R.OperatorePartner, R.CodComSede, R.CAPSede, R.IndirSede, R.PrefSede, "
    "R.TelSede, R.PrefFaxSede, R.FaxSede, R.RiferimentoSede, R.EmailSede";
// The same fields in the same order as ColonneDocumento, read under the alias G: a column added to
// one list belongs in the other as well.
const char* const ColonneNota =
    "G.ProgrGiustificativo, G.TipoGiustif, G.NumFattura, G.Data, G.Accredito_NumFattura, G.Accredito_Data, "
    "G.Descrizione, G.MeseRiferimento, G.Riferimento, G.Riferimento_CodFisc, G.DataQuietanza, "
    "G.ImponibileTotEuro, G.IVATotEuro, G.AltriOneriEuro, G.ImportoTotaleEuro, G.CodPag, G.AltroPag, "
    "G.GrupOpePartner, G.OperatorePartner, G.CodComSede, G.CAPSede, G.IndirSede, G.PrefSede, G.TelSede, "
    "G.PrefFaxSede, G.FaxSede, G.RiferimentoSede, G.EmailSede";

// The same rows by hand: one query per record kind, the print table and the marks.
double CreaDiretta(const QString& cartella, const QString& percorso)
{
    const auto inizio = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    // Without the create flag a missing copy is an error, not a new empty database.
    Controlla(db, sqlite3_open_v2(percorso.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
    // Has to come before any statement that reads the file. It does not test the key: a wrong one
    // shows up only at the first read.
    Controlla(db, sqlite3_key(db, Chiave, static_cast<int>(std::strlen(Chiave))));
    // Keeps the file lock from one statement to the next until the connection closes, instead of
    // taking it again for each query.
    Controlla(db, sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr));

    const QByteArray documenti = QByteArray("SELECT ") + ColonneDocumento;
    const QByteArray note = QByteArray("SELECT ") + ColonneNota;
    QByteArray dichiarazione;
    Scrivi(db, dichiarazione,
           "SELECT count(*) FROM Periodi_Dichiarazione WHERE CodDiret = 40 AND AnnGest = '2016'");
    Scrivi(db, dichiarazione, "SELECT NumInstall FROM Installazione");
    Scrivi(db, dichiarazione,
           "SELECT DataStampa FROM Dichiarazioni_Stampate WHERE GrupOpe = 'Z' AND Operatore = 9001 AND "
           "AnnoSolare = '2024' AND Periodo = '1'");
    Scrivi(db, dichiarazione, "SELECT * FROM Operatore WHERE GrupOpe = 'Z' AND Operatore = 9001");
    // The joined text is a temporary that lives until the end of the whole call, so the pointer
    // given to Scrivi stays valid while it runs. The same holds for the other joined queries.
    Scrivi(db, dichiarazione,
           (note +
            " FROM Qry_Giustificativi AS G WHERE G.TipoGiustif = 4 AND G.GrupOpe = 'Z' AND G.Operatore = "
            "9001 AND G.Accredito_ProgrGiustificativo IS NOT NULL")
               .constData());
    Scrivi(db, dichiarazione,
           (documenti +
            " FROM Qry_RiepilogoQuoteParte AS R WHERE R.NumPratica = 'P1' AND R.PeriodoStampato <= "
            "'20241' GROUP BY " +
            ColonneDocumento)
               .constData());
    // The numbers in GROUP BY are positions in the SELECT list, so a column added or moved there
    // must be followed here.
    Scrivi(
        db, dichiarazione,
        "SELECT ProgrGiustificativo, Cod_MacroVoce, Cod_VoceCosto, IdAttivita, QuotaParteEuro, NumDetermina, "
        "DataDetermina FROM Qry_RiepilogoQuoteParte WHERE NumPratica = 'P1' AND PeriodoStampato <= '20241' "
        "AND "
        "Cod_MacroVoce <> 60 GROUP BY 1, 2, 3, 4, 5, 6, 7");
    Salva(cartella + QStringLiteral("/diretta.dps"), dichiarazione);

    QByteArray rendiconto;
    // The refill, the marks and the reads that follow share one transaction. The reads on this
    // connection see its changes before the commit, and an error on the way leaves them
    // uncommitted.
    Controlla(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    // Emptied first, so the table holds one line per macro cost item however it was left. The
    // first total adds the activity's shares of all periods; the second takes the recognised
    // amount of the item.
    Controlla(db, sqlite3_exec(
                      db,
                      "DELETE FROM R1_2_184060; INSERT INTO R1_2_184060 (NumPratica, Cod_MacroVoce, "
                      "Descrizione, Tot_Euro40, Tot_Euro60) SELECT 'P1', V.Cod_MacroVoce, V.Descrizione, "
                      "(SELECT sum(QuotaParteEuro) FROM QuoteParte Q WHERE Q.IdAttivita = 501 AND "
                      "Q.Cod_MacroVoce = V.Cod_MacroVoce), (SELECT ImportoRiconosciutoMV FROM QuoteParteMV "
                      "M WHERE M.IdAttivita = 501 AND M.Cod_MacroVoce = V.Cod_MacroVoce) FROM "
                      "Voci_Costo_QuoteParte V WHERE V.Cod_VoceCosto = 0 ORDER BY V.Cod_MacroVoce",
                      nullptr, nullptr, nullptr));
    // Runs before the check list is read, so that the lines written out already carry the marks.
    // The first update passes over items already printed; the second sets the agreement on all
    // items of the operation.
    Controlla(db,
              sqlite3_exec(db,
                           "UPDATE OperazioneCheckList SET FlagStampata = 'S', DataStampa = '2024-07-20', "
                           "DataStampaTX = '20240720' WHERE IdOperazione IN (SELECT IdOperazione FROM Corsi "
                           "WHERE NumPratica = 'P1') AND FlagStampata <> 'S'; UPDATE OperazioneCheckList SET "
                           "Id_Convenzione = 777 WHERE IdOperazione = 9001",
                           nullptr, nullptr, nullptr));
    Scrivi(db, rendiconto, "SELECT * FROM Corsi WHERE NumPratica = 'P1'");
    Scrivi(db, rendiconto, "SELECT * FROM Rendiconti WHERE NumPratica = 'P1'");
    Scrivi(db, rendiconto, "SELECT * FROM Rendiconti_Frontespizio_Sez3 WHERE NumPratica = 'P1'");
    Scrivi(db, rendiconto, "SELECT * FROM RevisoreAnagrafica WHERE IdRevisore = '00001'");
    Scrivi(db, rendiconto, "SELECT sum(QuotaParteEuro) FROM Qry_RiepilogoQuoteParte WHERE NumPratica = 'P1'");
    Scrivi(db, rendiconto, "SELECT sum(ImportoRiconosciutoMV) FROM QuoteParteMV WHERE IdAttivita = 501");
    // No period filter here, unlike the declaration: shares still marked 'VUOTO' bring in their
    // documents too.
    Scrivi(db, rendiconto,
           (documenti +
            " FROM Qry_RiepilogoQuoteParte AS R INNER JOIN Corsi AS C ON C.IdAttivita = R.IdAttivita "
            "WHERE C.NumPratica = 'P1' GROUP BY " +
            ColonneDocumento)
               .constData());
    // The notes have no shares, so they are found through the document they credit, which must
    // have a share in activity 501.
    Scrivi(db, rendiconto,
           (note + " FROM Qry_Giustificativi AS G WHERE G.Accredito_ProgrGiustificativo IN (SELECT "
                   "ProgrGiustificativo FROM QuoteParte WHERE IdAttivita = 501)")
               .constData());
    Scrivi(
        db, rendiconto,
        "SELECT ProgrGiustificativo, Cod_MacroVoce, Cod_VoceCosto, IdAttivita, QuotaParteEuro, NumDetermina, "
        "DataDetermina, ImportoRiconosciuto, NumDocVidimati FROM Qry_RiepilogoQuoteParte WHERE NumPratica = "
        "'P1' GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9");
    // Reads back the table refilled above, so it must stay after that step.
    Scrivi(db, rendiconto, "SELECT NumPratica, Cod_MacroVoce, Tot_Euro60 FROM R1_2_184060");
    Scrivi(db, rendiconto,
           "SELECT * FROM OperazioneCheckList WHERE IdOperazione = 9001 ORDER BY NumSequenzaItem");
    Salva(cartella + QStringLiteral("/diretta.r1"), rendiconto);
    // Comes after the file is saved, so a failed write leaves the table and the marks as they
    // were.
    Controlla(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close_v2(db);
    const double tempo = Secondi(inizio);
    // The sizes come from the buffers in memory, which Salva writes byte for byte.
    std::printf("baseline: %.3f s (%lld + %lld bytes)\n", tempo, static_cast<long long>(dichiarazione.size()),
                static_cast<long long>(rendiconto.size()));
    return tempo;
}

} // namespace

int main(int argc, char* argv[])
{
    // Before the database is built, since CreaDatabase reads these sizes. The notes stay fewer
    // than the documents, 20 against 100.
    if (banco::ModoRapido(argc, argv)) {
        NumeroDocumenti = 100;
        NumeroNoteDiCredito = 20;
        NumeroVoci = 10;
        NumeroGiri = 1;
    }
    QCoreApplication applicazione(argc, argv);
    // Holds the model, the copies and the baseline's output, and removes them when main ends.
    QTemporaryDir cartella;
    if (!cartella.isValid()) {
        std::fprintf(stderr, "temporary folder not created\n");
        return 1;
    }
    try {
        const QString modello = cartella.filePath(QStringLiteral("modello.db"));
        CreaDatabase(modello);
        // Each run changes its database, so each gets a new copy of the untouched model. The old
        // copy is removed first because QFile::copy does not overwrite. The copy is made while the
        // argument is evaluated, before either side starts its clock.
        const auto copia = [&](const char* nome) {
            const QString percorso = cartella.filePath(QString::fromLatin1(nome));
            QFile::remove(percorso);
            QFile::copy(modello, percorso);
            return percorso;
        };
        // A first run of each warms the caches; it is not counted.
        CreaProgramma(cartella.path(), copia("programma.db"));
        CreaDiretta(cartella.path(), copia("diretta.db"));
        std::vector<double> programma;
        std::vector<double> diretta;
        // Alternating the two sides spreads a slow change in the machine's speed over both instead
        // of loading it on one.
        for (int giro = 0; giro < NumeroGiri; ++giro) {
            programma.push_back(CreaProgramma(cartella.path(), copia("programma.db")));
            diretta.push_back(CreaDiretta(cartella.path(), copia("diretta.db")));
        }
        const double tempoProgramma = Mediana(programma);
        const double tempoDiretta = Mediana(diretta);
        std::printf("program (median of %d): %.3f s\n", NumeroGiri, tempoProgramma);
        std::printf("baseline (median of %d): %.3f s\n", NumeroGiri, tempoDiretta);
        // Above 1 the program is the slower one: 0.6 s against 0.4 s prints 1.50.
        std::printf("ratio: %.2f\n", tempoProgramma / tempoDiretta);
    } catch (const platform::Errore& errore) {
        std::fprintf(stderr, "bench_allegati: %ld - %s\n", errore.Numero(), qPrintable(errore.Descrizione()));
        return 1;
    }
    return 0;
}
