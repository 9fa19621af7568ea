#pragma once

#include <QList>
#include <QString>

namespace checklists {

// One entry of the item editor's two lists: the code stored and the text shown.
struct VoceLista
{
    QString codice;
    QString testo;
};

// The verification list: the empty entry, "SI", "NO", "NP".
const QList<VoceLista>& VociVerifica();
// The outcome list: the empty entry, "PO", "PR", "PP", "NE".
const QList<VoceLista>& VociEsito();
// The text of a code in a list ("" for a code the list lacks) and the code of a text.
QString TestoDiCodice(const QList<VoceLista>& voci, const QString& codice);
QString CodiceDiTesto(const QList<VoceLista>& voci, const QString& testo);

// The answers of one item as the editor shows them (list texts, not codes).
struct RisposteVoce
{
    QString verifica;
    QString esito;
    QString motivazione;
    QString raccomandazione;
};

// The six rules of an item, in order: "" when the item may be saved, else the first refusal.
QString VerificaVoce(const RisposteVoce& risposte);

// The columns of the reason and the recommendation hold 255 characters of their stored (7-bit)
// form, which may be longer than what was typed: "" when both fit, else the refusal.
constexpr int LunghezzaMassimaNote = 255;
QString VerificaLunghezzaNote(const QString& motivazioneSalvata, const QString& raccomandazioneSalvata);

} // namespace checklists
