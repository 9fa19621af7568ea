/*
 * Builds a database whose export is known in advance and holds the exact bytes and name of the
 * resulting file. The constructor fills the tables through Documento and Quota on top of the
 * import's fixture, with some rows that must be exported and some that must be left out.
 * FileAtteso and NomeAtteso restate by hand what those rows should give, so a change to the data
 * has to be made in both places. Byte and FileDati let a test look at the files an export leaves
 * behind.
 */
#pragma once

#include <map>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ImportazioneDiProva.h"

namespace prova {

// The export's fixture on the import's database (operator A 123, call 71 of 2016, project 12/2016
// of activities 5 and 7, project 9/2016 of activity 9), installation 2, project 12/2016 selected:
// - 000000, the flat-rate document, with a share on activity 7;
// - 000001, an invoice with an accented letter, two identical shares on activities 7 and 5 and a
//   third on another cost item; its credit note 000003 has no share;
// - 000002, a pay statement without payment date, partner or VAT, with a share on activity 5;
// - 000004, an invoice with a share on project 9/2016 only, and its credit note 000005;
// - 000006, an invoice without shares.
class EsportazioneDiProva : public ImportazioneDiProva
{
protected:
    // The base is built first, so its database is already there when the rows are added. The
    // arguments are handed on to it unchanged.
    explicit EsportazioneDiProva(const QStringList& argomenti = {}) : ImportazioneDiProva(argomenti)
    {
        c->NumPratica = QStringLiteral("12/2016");
        // Leaves a single installation row, number 2. It appears as the seventh field of each
        // exported record and as the last part before the dot in the file name.
        Esegui("DELETE FROM Installazione");
        Esegui("INSERT INTO Installazione (NumInstall) VALUES ('2')");
        // VAT and tax code are not given here, so they keep the defaults of Documento. That is why
        // the expected record shows 22.00 of VAT beside a total of 50.00.
        Documento("000000", 3,
                  {{"NumFattura", "FORFAIT"},
                   {"Data", QDate(2023, 1, 31)},
                   {"Descrizione", "Costi indiretti forfettari"},
                   {"Riferimento", "ENTE DI PROVA"},
                   {"DataQuietanza", QDate(2023, 1, 31)},
                   {"ImponibileTotEuro", 50.0},
                   {"ImportoTotaleEuro", 50.0}});
        Documento("000001", 1,
                  {{"NumFattura", "FT 12"},
                   {"Descrizione", QStringLiteral("Noleggio macchina per caffè")},
                   {"ImponibileTotEuro", 1000.0},
                   {"IVATotEuro", 220.0},
                   {"ImportoTotaleEuro", 1220.0}});
        // A QVariant() is stored as NULL. In the expected record the payment date and the two
        // partner fields come out as ##, but VAT and other charges as 0.00.
        Documento("000002", 2,
                  {{"NumFattura", "CED 1"},
                   {"Data", QDate(2023, 2, 28)},
                   {"Descrizione", "Stipendio docente"},
                   {"MeseRiferimento", "02/2023"},
                   {"Riferimento", "ROSSI MARIO"},
                   {"Riferimento_CodFisc", "RSSMRA80A01H501U"},
                   {"DataQuietanza", QVariant()},
                   {"ImponibileTotEuro", 1500.0},
                   {"IVATotEuro", QVariant()},
                   {"AltriOneriEuro", QVariant()},
                   {"ImportoTotaleEuro", 1500.0},
                   {"GrupOpePartner", QVariant()},
                   {"OperatorePartner", QVariant()}});
        // It has no share of its own and is exported because the invoice it refers to, 000001, has
        // shares on the selected project. It becomes the only B record, with 000001 right after
        // its own number.
        Documento("000003", 4,
                  {{"NumFattura", "NC 1"},
                   {"Data", QDate(2023, 4, 1)},
                   {"Descrizione", "Storno"},
                   {"DataQuietanza", QDate(2023, 4, 2)},
                   {"ImponibileTotEuro", 100.0},
                   {"IVATotEuro", 22.0},
                   {"ImportoTotaleEuro", 122.0},
                   {"Accredito_ProgrGiustificativo", "000001"}});
        // These three must not appear in the file. The share of 000004 belongs to activity 9, in
        // the other project, so its credit note 000005 stays out with it, and 000006 has no share
        // at all.
        Documento("000004", 1, {{"NumFattura", "FT 40"}});
        Documento("000005", 4, {{"NumFattura", "NC 40"}, {"Accredito_ProgrGiustificativo", "000004"}});
        Documento("000006", 1, {{"NumFattura", "FT 60"}});
        // The C records of the expected file follow this order, which is not that of the document
        // numbers. The two shares of 300.00 differ only in their activity, which a C record does
        // not carry, so the file holds the same line twice and neither may be dropped as a
        // duplicate.
        Quota("000001", 7, 17, 1, 300.0);
        Quota("000000", 7, 17, 1, 50.0);
        Quota("000001", 5, 17, 1, 300.0);
        Quota("000002", 5, 29, 1, 1500.0);
        Quota("000001", 7, 29, 2, 400.0);
        Quota("000004", 9, 17, 1, 100.0);
    }

    // A document of operator A 123: an invoice paid on 20/03/2023 with its seat, held by the
    // operator, with the columns given changed.
    void Documento(const QString& progr, int tipo, const std::map<QString, QVariant>& cambi)
    {
        std::map<QString, QVariant> colonne = {{"GrupOpe", "A"},
                                               {"Operatore", 123},
                                               {"ProgrGiustificativo", progr},
                                               {"TipoGiustif", tipo},
                                               {"NumFattura", "F"},
                                               {"Data", QDate(2023, 3, 15)},
                                               {"Descrizione", "Acquisto"},
                                               {"MeseRiferimento", QVariant()},
                                               {"Riferimento", "FORNITORE UNO SRL"},
                                               {"Riferimento_CodFisc", "12345678901"},
                                               {"DataQuietanza", QDate(2023, 3, 20)},
                                               {"ImponibileTotEuro", 100.0},
                                               {"IVATotEuro", 22.0},
                                               {"AltriOneriEuro", 0.0},
                                               {"ImportoTotaleEuro", 122.0},
                                               {"ImportoRimanenteEuro", 0.0},
                                               {"CodPag", 1},
                                               {"AltroPag", QVariant()},
                                               {"GrupOpePartner", "A"},
                                               {"OperatorePartner", 123},
                                               {"DenominazioneSede", "ENTE DI PROVA"},
                                               {"CodComSede", "001272"},
                                               {"CAPSede", "00001"},
                                               {"IndirSede", "VIA DEI DOCUMENTI 1"},
                                               {"PrefSede", "011"},
                                               {"TelSede", "1234567"},
                                               {"PrefFaxSede", QVariant()},
                                               {"FaxSede", QVariant()},
                                               {"RiferimentoSede", "MARIO ROSSI"},
                                               {"EmailSede", "info@esempio.it"},
                                               {"Accredito_ProgrGiustificativo", QVariant()}};
        // A given column replaces its default; one that has no default is added to the statement.
        for (const auto& [colonna, valore] : cambi) {
            colonne[colonna] = valore;
        }
        QStringList nomi;
        QStringList segnaposto;
        QVariantList valori;
        // Names, placeholders and values are filled in the same pass over the map, so the n-th
        // value belongs to the n-th column. Only the values are bound: the column names go into
        // the SQL as they are and must be real columns.
        for (const auto& [colonna, valore] : colonne) {
            nomi << colonna;
            segnaposto << "?";
            valori << valore;
        }
        Esegui("INSERT INTO Giustificativi (" + nomi.join(", ") + ") VALUES (" + segnaposto.join(", ") + ")",
               valori);
    }

    // The activity decides the project a share counts for: 5 and 7 belong to 12/2016, 9 to 9/2016.
    // The document must belong to operator A 123, which is fixed here.
    void Quota(const QString& progr, int attivita, int macro, int voce, double importo)
    {
        Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
               "Cod_VoceCosto, QuotaParteEuro) VALUES ('A', 123, ?, ?, ?, ?, ?)",
               {progr, attivita, macro, voce, importo});
    }

    // The bytes of a file, "" when it is missing.
    static QByteArray Byte(const QString& percorso)
    {
        QFile file(percorso);
        // A file that cannot be opened and an empty one give the same result, so a test that must
        // tell them apart has to check that the file exists.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The files of the data folder other than the database, its journal and its lock.
    QStringList FileDati() const
    {
        // Gives bare names without the path, and leaves out subfolders. Removing a name that is
        // not in the list does nothing, so the journal and the lock may or may not be present.
        QStringList file = QDir(cartellaDati).entryList(QDir::Files);
        for (const char* suo : {"TORVEXIN.mdb", "TORVEXIN.mdb-journal", "TORVEXIN.mdb.lock"}) {
            file.removeAll(QLatin1String(suo));
        }
        return file;
    }

    // Googletest builds a new fixture for each test, so each one starts with an empty folder of
    // its own, deleted with its contents at the end.
    QTemporaryDir destinazione;
};

// The exchange file of the fixture, byte for byte as every installation reads it: the pay
// statement's empty VAT and other charges are written "0.00".
inline QByteArray FileAtteso()
{
    // The header comes first, then the A, B and C records, then the header again as closing line.
    // Dates are day/month/year and amounts have a point and two decimals. The \xE8 is "è" in
    // windows-1252; the escape ends there because the # after it is not a hex digit, whereas a
    // letter from a to f would be read as part of it.
    const char* const righe[] = {
        "#Z#,#71#,#2016#,#A#,#123#,#12/2016#,#2#",
        "#A#,#71#,#2016#,#A#,#123#,#12/2016#,#2#,#000000#,#3#,#FORFAIT#,#31/01/2023#,"
        "#Costi indiretti forfettari#,##,#ENTE DI "
        "PROVA#,#12345678901#,#31/01/2023#,#50.00#,#22.00#,#0.00#,#1#,##,"
        "#A#,#123#,#001272#,#00001#,#VIA DEI DOCUMENTI 1#,#011#,#1234567#,##,#MARIO ROSSI#,#info@esempio.it#",
        "#A#,#71#,#2016#,#A#,#123#,#12/2016#,#2#,#000001#,#1#,#FT 12#,#15/03/2023#,"
        "#Noleggio macchina per caff\xE8#,##,#FORNITORE UNO "
        "SRL#,#12345678901#,#20/03/2023#,#1000.00#,#220.00#,"
        "#0.00#,#1#,##,#A#,#123#,#001272#,#00001#,#VIA DEI DOCUMENTI 1#,#011#,#1234567#,##,#MARIO ROSSI#,"
        "#info@esempio.it#",
        "#A#,#71#,#2016#,#A#,#123#,#12/2016#,#2#,#000002#,#2#,#CED 1#,#28/02/2023#,#Stipendio docente#,"
        "#02/2023#,#ROSSI MARIO#,#RSSMRA80A01H501U#,##,#1500.00#,#0.00#,#0.00#,#1#,##,##,##,#001272#,#00001#,"
        "#VIA DEI DOCUMENTI 1#,#011#,#1234567#,##,#MARIO ROSSI#,#info@esempio.it#",
        "#B#,#71#,#2016#,#A#,#123#,#12/2016#,#2#,#000003#,#000001#,#4#,#NC 1#,#01/04/2023#,#Storno#,##,"
        "#FORNITORE UNO SRL#,#12345678901#,#02/04/2023#,#100.00#,#22.00#,#0.00#,#1#,##,#A#,#123#,#001272#,"
        "#00001#,#VIA DEI DOCUMENTI 1#,#011#,#1234567#,##,#MARIO ROSSI#,#info@esempio.it#",
        "#C#,#71#,#2016#,#A#,#123#,#12/2016#,#2#,#000001#,#17#,#1#,#300.00#",
        "#C#,#71#,#2016#,#A#,#123#,#12/2016#,#2#,#000000#,#17#,#1#,#50.00#",
        "#C#,#71#,#2016#,#A#,#123#,#12/2016#,#2#,#000001#,#17#,#1#,#300.00#",
        "#C#,#71#,#2016#,#A#,#123#,#12/2016#,#2#,#000002#,#29#,#1#,#1500.00#",
        "#C#,#71#,#2016#,#A#,#123#,#12/2016#,#2#,#000001#,#29#,#2#,#400.00#",
        "#Z#,#71#,#2016#,#A#,#123#,#12/2016#,#2#",
    };
    QByteArray file;
    // CRLF follows each line, the last one too, so the file ends with a line break.
    for (const char* riga : righe) {
        file += riga;
        file += "\r\n";
    }
    return file;
}

// Call 71, year 2016, project 12/2016 with its slash as a hyphen, installation 2, then operator
// A123 after the dot. It must agree with the header line in FileAtteso.
inline const QString NomeAtteso = QStringLiteral("TORVEXIN_71_2016_12-2016_2.A123");

} // namespace prova
