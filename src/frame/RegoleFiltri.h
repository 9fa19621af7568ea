#pragma once

#include <vector>

#include <QString>

#include "platform/Messaggi.h"

namespace frame {

// The key filters a box can carry; each one's rule is in frame/FiltriInput.h.
enum class TipoFiltro
{
    Descrittivo,
    Maiuscolo,
    Numerico,
    Importo,
    Intero,
    SoloNumeri,
    // The questionnaires' long descriptions.
    TestoLungo
};

using TipiFiltro = std::vector<TipoFiltro>;

// The code a character reaches the filters with: its windows-1252 code, or its own code above
// 255 when the code page lacks it, where no filter mistakes it for a digit or a delimiter.
int CodiceCarattere(QChar carattere);
// The character of a code a filter gives back.
QChar CarattereCodice(int codice);

// Runs a key's code through the filters in turn, as the box's key-press handler does: the code
// to keep, possibly changed, or 0 as soon as one filter cancels it. tastierino: the key comes
// from the numeric keypad (its decimal key gives the comma in an amount box).
int FiltraCodice(platform::Messaggi& messaggi, const TipiFiltro& tipi, int codice, bool tastierino = false);

// A text that reaches a box without being typed (pasted, dropped, composed by an input method):
// each character goes through the filters as a typed key would, a line break as Enter; other
// control characters, which no key types, are left out. Gives what the filters keep, in order.
// Only the first refusal is told, with its beep, once for the whole text.
QString FiltraTesto(platform::Messaggi& messaggi, const TipiFiltro& tipi, const QString& testo);

// The range of a number box, so that a number too large for its field is refused before any
// conversion is tried.
struct IntervalloCampo
{
    // The field as the user knows it, named in the message.
    QString nome;
    // The largest whole part the field takes.
    qint64 massimo = 0;
    // How many decimals the largest value shows in the message.
    int decimali = 0;
};

// An amount in euro: thirteen whole digits, so that its cents stay exact.
IntervalloCampo IntervalloImporto(const QString& nome);
// A whole number stored as a 32-bit integer.
IntervalloCampo IntervalloIntero(const QString& nome);

// "" when the text holds no number beyond the field's range, otherwise the message that names
// the field and its largest value. Only digits are read, so this never fails whatever the text
// holds: the digits before the comma, and after the largest whole number any decimal beyond the field's.
QString VerificaIntervallo(const QString& testo, const IntervalloCampo& campo);
// The largest value of the field as a box holds it typed ("9999999999999,99").
QString MassimoDigitato(const IntervalloCampo& campo);
// As VerificaIntervallo for a whole-number box: "" also for an empty text, and a message naming
// the field when the text holds anything but digits.
QString VerificaNumeroIntero(const QString& testo, const IntervalloCampo& campo);
// The title of that message, and of the filters' own refusals of number boxes.
inline const QString TitoloCampoNumerico = QStringLiteral("Campo Numerico");

} // namespace frame
