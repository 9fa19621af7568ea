#pragma once

#include <optional>

#include <QDate>
#include <QString>
#include <QVariant>

// The encodings of the values the transmission attachments write. They are fixed formats that
// the region's service reads, so none depends on the machine's number or date format. NULL
// always gives the empty field.
namespace transmission {

// A date as eight digits, "yyyymmdd".
QString DataCompatta(const QDate& data);

// An amount with at least one integer digit, exactly two decimals, "." as decimal separator, no
// grouping and "-" in front when negative ("#####0.00"), rounded to cents half away from zero.
QString ImportoAllegato(double importo);

// The stored value as text: a text unchanged, a whole number as its digits, another number with
// ".", a date as "dd/mm/yyyy".
QString CampoSemplice(const QVariant& valore);

// frame::FormattaCampo with kind "str".
QString CampoStr(const QVariant& valore);

// A description: CampoStr, then each line end made a blank.
QString CampoDescrizione(const QVariant& valore);

// The stored text without leading and trailing blanks.
QString CampoRitagliato(const QVariant& valore);

// The encodings below give no value (std::nullopt) when the stored value cannot be read as what
// the field holds; the record writer then names the field.

// An amount (ImportoAllegato) from a number, or from a text written with ".".
std::optional<QString> CampoImporto(const QVariant& valore);

// A date as "yyyymmdd", from a date or from a text holding one ("dd/mm/yyyy" or ISO).
std::optional<QString> CampoData(const QVariant& valore);

// A date as "dd/mm/yyyy" (the exchange file's form), read as CampoData reads it.
std::optional<QString> CampoDataEstesa(const QVariant& valore);

// A date held as the text "dd/mm/yyyy": its characters 7 to 10, 4 to 5 and 1 to 2 joined. A
// text in another date writing is read as a date; the empty text gives the empty field.
std::optional<QString> CampoDataTesto(const QVariant& valore);

} // namespace transmission
