#pragma once

#include <vector>

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "questionnaires/SchedaSemestrale.h"

namespace questionnaires {

// What a control of the final answer sheet is, and so how its column is stored.
enum class GenereFinale
{
    Spunta,        // one element of a run of check boxes: 1 ticked, 0 not
    SiNo,          // an option pair "<nome>_S" / "<nome>_N": the column is true for "SI"
    TestoDigitato, // stored as typed, blanks kept
    TestoRifilato, // stored without leading and trailing blanks
    Conteggio,     // a whole number, 0 for an empty box
    NumeroTesto,   // the number at the start of the box, as text; "0" for an empty box
    Scelta         // the entry chosen in a list, empty when none
};

// How the change check compares a control with its stored column.
enum class Confronto
{
    Testo,      // the box's text unchanged against the stored value as text
    Rifilato,   // the box's text trimmed against the stored text
    Numero,     // the box's whole number (0 when empty) against the stored number
    RegolaZero, // a stored 0 differs only from a text other than "0" and ""; otherwise Testo
    SI,         // whether "SI" is selected, against the flag
    Serie       // whether the box is ticked (the greyed state counts), against the flag
};

// One stored value of the final sheet: its control, its column of Corsi_QuestionarioTabF and what
// the window needs to build the control.
struct VoceFinale
{
    QString nome;    // control: "ChkB(3)" for an element of a run, "OptA2" for an option pair
    QString colonna; // column of Corsi_QuestionarioTabF
    GenereFinale genere;
    Confronto confronto;
    int scheda;         // tab index, 1 to 5
    QString didascalia; // caption of a check box, question of a pair or a box
    int lunghezza = 0;  // maximum length of a box
    bool multiriga = false;
    bool chiusa = false; // a box closed (disabled, grey) when the window opens
    std::optional<frame::TipoFiltro> filtro = std::nullopt;
};

// The 83 stored values, in the order in which the load fills their controls.
const std::vector<VoceFinale>& VociSchedaFinale();
const VoceFinale* TrovaVoceFinale(const QString& nome);

// The name of element i of a run ("ChkB", 3 -> "ChkB(3)") and its column ("chkB_3").
QString ElementoSerie(const QString& serie, int i);

// The screen value of a control: bool for a check box; for a pair true ("SI"), false ("NO") or
// an invalid QVariant when neither is chosen; the text for boxes and the list.
using ValoriFinali = QVariantMap;

// The first count box of the sheet holding anything but digits, or a number too large for its
// column; found before any conversion. nullopt when every box can be stored.
std::optional<NumeroRifiutato> VerificaNumeriFinali(const ValoriFinali& valori);

// The stored form of a screen value. Throws platform::Errore 13 (or 6) when a count box does not
// hold a whole number.
QVariant ValoreFinaleDaSalvare(const VoceFinale& voce, const QVariant& schermo);
// What a control shows for a stored value: any non-zero flag ticks (a stored true may be -1); numbers
// show their digits; texts come back as stored; Null gives an empty box or an unticked control.
QVariant ValoreFinaleDaMostrare(const VoceFinale& voce, const QVariant& salvato);
// The change test of one control against its stored column; a Null column never differs.
bool DifferisceFinale(const VoceFinale& voce, const QVariant& schermo, const QVariant& salvato);
// The change test against the sheet as the window opens, for an activity with no stored row.
bool DifferisceDaIniziale(const VoceFinale& voce, const QVariant& schermo);

// The number at the start of a text (digits only); 0 when it starts with none.
qint64 NumeroIniziale(const QString& testo);

} // namespace questionnaires
