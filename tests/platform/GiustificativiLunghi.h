#pragma once

#include <QString>

#include "platform/Database.h"

namespace prova {

// The demo's expense documents as a register that prints long: every document twice (the second
// numbered from 900001), so that each type's list passes fifty rows and is printed as consecutive
// tables, with descriptions and references long enough to wrap in their columns.
inline void AllungaGiustificativi(platform::Database& db)
{
    db.EseguiScript(QStringLiteral(R"(
CREATE TEMP TABLE Copie AS SELECT * FROM Giustificativi;
UPDATE Copie SET ProgrGiustificativo = '9' || substr(ProgrGiustificativo, 2);
INSERT INTO Giustificativi SELECT * FROM Copie;
DROP TABLE Copie;
UPDATE Giustificativi SET
  Descrizione = IFNULL(Descrizione, '') || ' per le attività di formazione svolte nel periodo di riferimento',
  Riferimento = IFNULL(Riferimento, '') || ' fornitore di servizi con sede legale nella regione';
)"));
}

// The demo's expense documents with long codes and large amounts: invoice numbers such as
// "FT-A-4/2019-PROT-000013" and amounts, shares included, of over a million.
inline void AllungaCodiciEImporti(platform::Database& db)
{
    db.EseguiScript(QStringLiteral(R"(
UPDATE Giustificativi SET NumFattura = IFNULL(NumFattura, '') || '/2019-PROT-' || substr('000000' || rowid, -6),
  ImponibileTotEuro = ImponibileTotEuro + 1234567, IVATotEuro = IVATotEuro + 271604.74,
  ImportoTotaleEuro = ImportoTotaleEuro + 1506171.74;
UPDATE QuoteParte SET QuotaParteEuro = QuotaParteEuro + 1234567;
)"));
}

// A few of the demo's documents numbered with long codes that have no separator (an IBAN, two tax codes,
// a number of 29 characters), and the bank transfer, which pays most documents, printed with its IBAN.
inline void NumeraConCodiciSenzaSeparatori(platform::Database& db)
{
    db.EseguiScript(QStringLiteral(R"(
UPDATE Giustificativi SET NumFattura = 'IT60X0542811101000000123456' WHERE ProgrGiustificativo = '000063';
UPDATE Giustificativi SET NumFattura = 'RSSMRA80A01H501U' WHERE ProgrGiustificativo = '000065';
UPDATE Giustificativi SET NumFattura = 'VRDLGU75B12F205X' WHERE ProgrGiustificativo = '000081';
UPDATE Giustificativi SET NumFattura = 'FATTURAELETTRONICA2019000013X' WHERE ProgrGiustificativo = '000083';
UPDATE ModPag SET DesPagStampa = 'BONIFICO SU IBAN IT60X0542811101000000123456' WHERE CodPag = 1;
)"));
}

// The same codes without separators, and every invoice numbered with an IBAN.
inline void NumeraConIban(platform::Database& db)
{
    NumeraConCodiciSenzaSeparatori(db);
    db.EseguiScript(QStringLiteral(
        "UPDATE Giustificativi SET NumFattura = 'IT60X05428111010' || substr('00000000000' || rowid, -11);"));
}

// Every invoice numbered with an IBAN, and the bank transfer's payment text with the payee's IBAN and bank
// ("BONIFICO SU IT01X... PRESSO / BANCA DI PROVA FILIALE DI ESEMPIO"), which the project's list across, at
// 300 dpi, prints on three lines only where the payment column has all the room the page leaves it.
inline void ScriveIbanEBancaNelPagamento(platform::Database& db)
{
    NumeraConIban(db);
    db.EseguiScript(QStringLiteral("UPDATE ModPag SET DesPagStampa = 'BONIFICO SU IT01X0542811101000000123401 "
                                   "PRESSO / BANCA DI PROVA FILIALE DI ESEMPIO' WHERE CodPag = 1;"));
}

// The demo as it is, but for the bank transfer's payment text, which holds its IBAN.
inline void ScriveIbanNelPagamento(platform::Database& db)
{
    db.EseguiScript(QStringLiteral(
        "UPDATE ModPag SET DesPagStampa = 'BONIFICO SU IBAN IT60X0542811101000000123456' WHERE CodPag = 1;"));
}

// The codes without separators, and descriptions and references as users write them, amounts and dates
// among their words beside brackets, signs and stops ("ACCONTO (1.234.567,89) DEL 15/03/2023"); with
// amounts of thirteen digits (tredici) or of seven.
inline void ScriveImportiNelleDescrizioni(platform::Database& db, bool tredici)
{
    NumeraConCodiciSenzaSeparatori(db);
    const QString importi[] = {
        tredici ? QStringLiteral("1.234.567.890.123,45") : QStringLiteral("1.234.567,89"),
        tredici ? QStringLiteral("9.876.543.210.987,65") : QStringLiteral("123.456,78"),
        tredici ? QStringLiteral("-1.234.567.890.123,45") : QStringLiteral("-12.345,67")};
    db.Esegui(QStringLiteral("UPDATE Giustificativi SET Descrizione = CASE rowid % 3 WHEN 0 THEN ?1 "
                             "WHEN 1 THEN ?2 ELSE ?3 END, Riferimento = IFNULL(Riferimento, '') || ' ' || "
                             "CASE rowid % 2 WHEN 0 THEN ?1 ELSE ?3 END"),
              {QStringLiteral("ACCONTO (%1) DEL 15/03/2023").arg(importi[0]),
               QStringLiteral("SALDO FATTURA %1.").arg(importi[1]),
               QStringLiteral("RATA (%1), SALDO 15/03/2023.").arg(importi[2])});
}

// The demo's documents as a register that, turned upright, the page holds only with its text columns at
// their readable room: every invoice numbered with a long code without separators, a tax code for every
// counterpart, the IBAN in the payment text, amounts of tens of millions (other charges of over a million),
// and references and descriptions of words whose first letters are wider than their others
// ("CONSULENZA FORMAZIONE NOLEGGIO"), so that a column given six letters' share of such a word's width
// breaks it after five.
inline void ScriveParoleLargheInTesta(platform::Database& db)
{
    db.EseguiScript(QStringLiteral(R"(
UPDATE Giustificativi SET NumFattura = 'IT60X05428111010' || substr('00000000000' || rowid, -11),
  Riferimento = 'CONSULENZA FORMAZIONE NOLEGGIO', Descrizione = 'CONSULENZA FORMAZIONE NOLEGGIO',
  Riferimento_CodFisc = 'RSSMRA80A01H501U', ImponibileTotEuro = ImponibileTotEuro + 12345678,
  IVATotEuro = IVATotEuro + 2716047, AltriOneriEuro = IFNULL(AltriOneriEuro, 0) + 1234567,
  ImportoTotaleEuro = ImportoTotaleEuro + 16296292;
UPDATE QuoteParte SET QuotaParteEuro = QuotaParteEuro + 12345678;
UPDATE ModPag SET DesPagStampa = 'BONIFICO SU IBAN IT60X0542811101000000123456' WHERE CodPag = 1;
)"));
}

// The same register with the tax codes of its counterparts in wide letters ("WWWWWW80A01H501U"): beside its
// dates, its amounts and the readable room of its text columns, the page holds neither its codes whole nor a
// readable part of each, only its codes breaking anywhere.
inline void ScriveCodiciFiscaliLarghi(platform::Database& db)
{
    ScriveParoleLargheInTesta(db);
    db.EseguiScript(QStringLiteral("UPDATE Giustificativi SET Riferimento_CodFisc = 'WWWWWW80A01H501U';"));
}

} // namespace prova
