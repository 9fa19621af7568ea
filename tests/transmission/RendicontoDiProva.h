/*
 * Prepares the data of a final report and the queries that show its state. The constructor adds
 * documents, shares, recognised amounts, report header, auditor and check list on top of the
 * project rows from the base class. The helpers turn table rows and attachment fields into plain
 * string lists, so a state read before an operation can be compared with the one read after it.
 */
#pragma once

#include "ProgettoAllegati.h"

#include "platform/Database.h"

namespace prova {

inline const QString NomeR1 = QStringLiteral("TORVEXIN_R1_2016-45_71.A123");

// Gives one string per row, with the columns joined by a bar. NULL is spelled out to keep it apart
// from an empty text: a row of 5, NULL and an empty string reads 5|<NULL>| here. Rows come in the
// order of the statement, so a stable comparison needs an ORDER BY.
inline QStringList Righe(platform::Database& db, const QString& sql)
{
    QStringList righe;
    platform::Istruzione s(db, sql);
    while (s.Avanza()) {
        QStringList valori;
        for (int i = 0; i < s.NumeroColonne(); ++i) {
            const QVariant v = s.Valore(i);
            valori << (v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("<NULL>"));
        }
        righe << valori.join(QLatin1Char('|'));
    }
    return righe;
}

// The final report of the single activity 501: an invoice with two credit notes (one with a share
// of its own), a share on macro cost item 60, the auditor's amounts, the balance-release record and
// a check list of three items stored out of order.
class RendicontoDiProva : public prova::ProgettoAllegati
{
public:
    explicit RendicontoDiProva(const QStringList& argomenti = {},
                               const QString& ini = QStringLiteral("[BaseDati]\nDatabase=\n"))
        : prova::ProgettoAllegati(argomenti, ini)
    {
        Documento("000001", 1,
                  {" FT 12 ", QDate(2024, 2, 10), QStringLiteral("Noleggio macchina per caffè"),
                   "FORNITORE UNO SRL", QDate(2024, 3, 1), 1000.0, 220.0, 1220.0, 1});
        Documento("000003", 4,
                  {"NC 1", QDate(2024, 3, 10), "Storno parziale", "FORNITORE UNO SRL", QDate(2024, 3, 15),
                   100.0, 22.0, 122.0, 1, "000001"});
        Documento("000004", 4,
                  {"NC 2", QDate(2024, 4, 1), "Secondo storno", "FORNITORE UNO SRL", QDate(2024, 4, 2), 50.0,
                   11.0, 61.0, 1, "000001"});
        Documento("000007", 3,
                  {"R 60", QDate(2024, 5, 1), "Spese generali", "ENTE DI PROVA ORVALDA", QDate(2024, 5, 2),
                   80.0, QVariant(), 80.0, 4});
        // The last two arguments are the recognised amount and the stamped-document number. The
        // share of 000007 leaves both NULL, and credit note 000004 gets no share at all.
        Quota("000001", 17, 1, 600.0, "20241", 550.0, 1);
        Quota("000001", 18, 2, 400.0, "VUOTO", 400.0, 1);
        Quota("000003", 17, 1, 100.0, "20241", 100.0, 1);
        Quota("000007", 60, 1, 80.0, "VUOTO");
        // The amounts per macro item add up to 930.5, below the 1050 recognised on the shares
        // (550, 400 and 100). For item 17, 450 equals the invoice's 550 less the 100 of the credit
        // note. There is no column list, so the values depend on the table's column order.
        Esegui("INSERT INTO QuoteParteMV VALUES (501, 17, 450), (501, 18, 400), (501, 60, 80.5)");
        Esegui("INSERT INTO Voci_Costo_QuoteParte VALUES (17, 0, 'MACRO 17'), (18, 0, 'MACRO 18'), "
               "(60, 0, 'MACRO 60'), (62, 0, 'MACRO 62')");
        Esegui(
            "INSERT INTO VociCostoDirettivaSportello (CodDiret, AnnGest, CodSportello, Cod_MacroVoce, "
            "Cod_VoceCosto) VALUES (40, '2016', 1, 60, 1), (40, '2016', 1, 17, 1), (40, '2016', 1, 18, 2)");
        // char(13, 10) puts a real CR LF inside the stored note, which a line-based attachment
        // must cope with.
        Esegui("INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica, TotaleAnticipiEuro, "
               "IdRevisore, "
               "NumVerbale, DataVerbale, NoteVerbale, Esito) VALUES ('A', 123, '2016', '2016/45', 1500, "
               "'00001', 42, "
               "'2024-06-30', 'Verifica conclusa' || char(13, 10) || 'senza rilievi', 'P')");
        // The first address repeats the operator's registered office, while the administrative one
        // has values of its own, so a mix-up between the two groups of columns shows in the
        // output.
        Esegui(
            "INSERT INTO Rendiconti_Frontespizio_Sez3 (GrupOpe, Operatore, AnnGest, NumPratica, CodComRend, "
            "CAPSedeRend, IndirSedeRend, PrefSedeRend, TelSedeRend, PrefFaxSedeRend, FaxSedeRend, "
            "RiferimentoRend, EmailRend, CodComAmmRend, CAPAmmRend, IndirAmmRend, PrefAmmRend, TelAmmRend, "
            "PrefFaxAmmRend, FaxAmmRend, RiferAmmRend, EmailAmmRend, ContIntCC, ContNumCC, ABIBanca, "
            "ContDesBanca, CABBanca, ContAge, ContIndirAge) VALUES ('A', 123, '2016', '2016/45', 'ZZ0001', "
            "'00001', 'VIA DELLE PROVE 1', '0001', '234567', '0001', '234568', 'MARIO ROSSI', "
            "'sede@prova.example', 'ZZ0003', '00003', 'VIA AMMINISTRATIVA 9', '0003', '456789', '0003', "
            "'456780', 'LUCIA VERDI', 'amm@prova.example', 'ENTE DI PROVA ORVALDA', '000012345678', '01234', "
            "'BANCA DI PROVA', '05678', 'AGENZIA 3', 'PIAZZA DEL CONTO 2')");
        Esegui(
            "INSERT INTO RevisoreAnagrafica VALUES ('00001', 'RSSGNN70A01Z000X', 'GIOVANNI', 'REVISORI', "
            "'STUDIO REVISIONI', 'VIA DEI CONTI 5', 'ZZ0002', '00002', '0002', '111222', '0002', '111223', "
            "'revisore@prova.example', '12345', '1999-04-21', '678', '21/05/1999', 'N')");
        Esegui("INSERT INTO OperazioneNumCheckList (IdOperazione, Periodo, NumCheckList, AssePor4, "
               "IdConvenzione, "
               "Denominazione, ImportoApprovato) VALUES (9001, '1', 5, 'ASSE I', 777, 'OPERAZIONE DI PROVA', "
               "1000)");
        // Items are stored as 3, 1, 2, so output in item order cannot come from insertion order
        // alone. Item 1 has a text of 250 characters and item 2 a line break in its reason.
        Voce(9001, 3, "Verifica del registro presenze", "", "Conservare i fogli firma");
        Voce(9001, 1, QString(250, QLatin1Char('C')), "", "");
        Voce(9001, 2, "Verifica dei giustificativi di spesa",
             "Due fatture" + QStringLiteral("\r\n") + "senza timbro", "");
        // An older print table of another project, refilled by the build.
        Esegui("INSERT INTO R1_2_184060 (NumPratica, Cod_MacroVoce, Tot_Euro60) VALUES ('VECCHIA', 1, 9)");
    }

    // A check-list item of an operation, never printed.
    void Voce(qlonglong operazione, int codice, const QString& controllo, const QString& motivazione,
              const QString& raccomandazioni)
    {
        // The item code fills three columns: the item itself, its sequence number and its
        // indicator id. Verifica SI and Esito OK make the item count as compiled; tests that need
        // an incomplete one blank the outcome afterwards. DataStampa is left to the table's
        // default.
        Esegui(
            "INSERT INTO OperazioneCheckList (IdOperazione, Periodo, CodItem, DescControllo, "
            "NumSequenzaItem, "
            "IdIndice, CodIndice, IdIndicatore, CodIndicatore, NumCheckList, CodTipoCheckList, "
            "FlagLuogoControllo, DataCreazione, Id_Convenzione, Verifica, Esito, Motivazione, "
            "Raccomandazioni, "
            "FlagStampata, FlagBloccante, VoceCompleta, DataStampaTX) VALUES (?, '1', ?, ?, ?, 1, '01', ?, "
            "'0001', 5, 'OPE', 'U', '2024-06-01', 0, 'SI', 'OK', ?, ?, 'N', 'N', 'S', '')",
            {operazione, codice, controllo, codice, codice, motivazione, raccomandazioni});
    }

    QStringList CheckList()
    {
        // Selects the print flag, the print dates and the agreement id next to the keys, so a
        // change to one of them shows up in the comparison.
        return Righe(
            db(), QStringLiteral("SELECT IdOperazione, CodItem, FlagStampata, DataStampa, DataStampaTX, "
                                 "Id_Convenzione FROM OperazioneCheckList ORDER BY IdOperazione, CodItem"));
    }
    QStringList TabelleStampa()
    {
        // The rows of both tables form one list, those of R1_2_184060 first.
        return Righe(db(), QStringLiteral("SELECT * FROM R1_2_184060")) +
               Righe(db(), QStringLiteral("SELECT * FROM R1_TipoStampa"));
    }
    QStringList Colonna(const QString& tipo, int campo)
    {
        QStringList valori;
        for (const QStringList& campi : DiTipo(NomeR1, tipo)) {
            // Fields are counted from 1 here and from 0 in the list, so field 1 is the record
            // kind. A record that is too short gives an empty string and keeps its place in the
            // result.
            valori << campi.value(campo - 1);
        }
        return valori;
    }
};

} // namespace prova
