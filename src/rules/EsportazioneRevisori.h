#pragma once

#include <map>
#include <vector>

#include <QString>
#include <QVariant>

#include "platform/Contesto.h"

namespace platform {
class FoglioCalcolo;
}

// The auditors' workbook template and the plain-text export of the current activity's shares.
namespace rules {

// The auditors' workbook template in the program folder, an xlsx workbook.
inline const QString NomeModelloRevisori = QStringLiteral("RiservatoAiRevisoriQV.xlsx");

// How a column of the auditors' workbook takes its field.
enum class TipoColonnaRevisori
{
    Titolare,    // the holder: GrupOpePartner, "-", OperatorePartner as text
    Testo,
    Numero,      // a code or a count
    Data,
    Importo,     // an amount; the text export writes it as the machine shows it
    ImportoPunto // an amount the text export writes with "." as decimal separator
};

// One column of the auditors' workbook (and of the text export, in the same order): its letter,
// the column of Qry_RiepilogoQuoteParte it holds, its kind and whether the auditor's import reads
// it back.
struct ColonnaRevisori
{
    const char* lettera;
    const char* campo;
    TipoColonnaRevisori tipo;
    bool riletta;
};

// The one layout of the auditors' workbook, columns A to Z. The holder's column reads
// GrupOpePartner and OperatorePartner.
const std::vector<ColonnaRevisori>& ColonneRevisori();
// The workbook's first data row: row 1 is the template's heading.
inline constexpr int PrimaRigaRevisori = 2;
// The shares of the current activity in the workbook's order, the flat-rate document "000000"
// left out; the rows of Qry_RiepilogoQuoteParte, whole.
inline const QString SqlQuoteRevisori =
    QStringLiteral("SELECT * FROM Qry_RiepilogoQuoteParte WHERE IdAttivita = ? "
                   "AND ProgrGiustificativo <> '000000' "
                   "ORDER BY Cod_MacroVoce, Cod_VoceCosto, ProgrGiustificativo");

// The rows of an auditors' workbook as its import reads them back: from row 2 down to the first row
// whose column A is empty, the fields of the columns read back, by field name; column A gives
// GrupOpePartner (its first character) and OperatorePartner (from its third), each invalid when empty.
std::vector<std::map<QString, QVariant>> LeggiRigheRevisori(const platform::FoglioCalcolo& foglio);

// The template is missing from the program folder: tells the user where it belongs.
void AvvisaModelloRevisoriMancante(platform::Contesto& ctx);
// An export named after the project number: false when the name holds a control character or is
// too long for a file name.
bool NomeEsportazioneValido(const QString& nome);
// An earlier export of that name is in the program folder: true when the user lets it be replaced.
bool ConfermaSovrascrittura(platform::Contesto& ctx, const QString& nome);

// True when the template is in the program folder and opens as a workbook. A missing file is
// told to the user; a file that does not open gives false without a message.
bool VerificaFileRevisori(platform::Contesto& ctx);

// Writes "Export" + project number + ".txt" in the program folder: one "#"-separated line per share
// of the current activity (the operator's own flat-rate document "000000" left out), in
// windows-1252 with CR LF. The file is written under a temporary name and renamed when complete.
// Returns the bare file name, "annulla" when the user keeps an earlier export, "" after a failure
// (shown to the user).
QString EsportaQuoteParte(platform::Contesto& ctx);

} // namespace rules
