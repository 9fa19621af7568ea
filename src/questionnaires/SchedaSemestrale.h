#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "frame/RegoleFiltri.h"

namespace questionnaires {

// What a control of the semi-annual answer sheet is, and so how its column is stored.
enum class Genere
{
    Spunta,      // check box: 1 ticked, 0 not
    Opzione,     // option button: 1 selected, 0 not
    Conteggio,   // count box: a whole number, Null only when empty
    Percentuale, // the percentage of realisation: a whole number, Null when blank
    Testo,       // one-line description, stored as typed
    TestoLungo   // multi-line description, stored as typed
};

// One control of the sheet: its name is also its column of Corsi_QuestionarioTab.
struct VoceScheda
{
    QString nome;
    Genere genere;
    int scheda;          // tab index
    QString contenitore; // frame that holds it, empty when it stands on the tab
    QString didascalia;  // question text of a check box or option, label of a box
    int lunghezza = 0;   // maximum length of a box
    QStringList caselle; // boxes a check box or option opens, in opening order
    int colonna = 0;     // place on the line of its check box: 1 count, 2 women count, 3 description
    // The box's key filter (counts: digits only; long descriptions: no "#" nor Enter); none
    // lets every character pass.
    std::optional<frame::TipoFiltro> filtro = std::nullopt;
};

// The 106 controls in the order in which they are loaded and saved.
const std::vector<VoceScheda>& VociScheda();
const VoceScheda* TrovaVoce(const QString& nome);
// The check box or option that opens a box, or "" when none does.
QString ProprietarioCasella(const QString& casella);

// The value a control shows: bool for check boxes and options, the text for boxes.
using ValoriSchermo = QVariantMap;

// A number box whose text is no whole number its column can hold: the control and the message
// that names the field.
struct NumeroRifiutato
{
    QString controllo;
    QString messaggio;
};
// The first count or percentage box of the sheet holding anything but digits, or a number too
// large for its column; found before any conversion. nullopt when every box can be stored.
std::optional<NumeroRifiutato> VerificaNumeri(const ValoriSchermo& valori);

// Stored form of a control's screen value. Counts and the percentage are whole numbers with 0
// kept as 0 and Null only for an empty box; a text that is not a whole number throws
// platform::Errore 13.
QVariant ValoreDaSalvare(const VoceScheda& voce, const QVariant& schermo);
// Screen value of a stored column: any non-zero flag ticks (a stored true may be -1); numbers
// show their digits, texts load as stored, Null gives an empty box or an unticked control.
QVariant ValoreDaMostrare(const VoceScheda& voce, const QVariant& salvato);
// The change test of one control against its stored column: a Null column never differs;
// texts are compared exactly with the stored value written as text.
bool Differisce(const VoceScheda& voce, const QVariant& schermo, const QVariant& salvato);

// The screen values of the sheet as the window creates it: only ck3_2i ticked, no option,
// every box empty.
ValoriSchermo ValoriIniziali();

} // namespace questionnaires
