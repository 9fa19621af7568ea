#pragma once

#include <QString>

#include "platform/Messaggi.h"

namespace frame {

// Key filters for the key-press handlers of the windows. Each takes the typed character as its
// windows-1252 code (8 is Backspace, 13 is Enter) and returns the code to keep, possibly
// changed, or 0 to cancel the key. A key refused with a message beeps first.
constexpr int TastoBackspace = 8;
constexpr int TastoInvio = 13;

// Text boxes whose content goes into "#"-delimited records: refuses "#" and Enter.
int FiltraTastoDescrittivo(platform::Messaggi& messaggi, int codice);
// As the descriptive filter, with letters turned to upper case and Enter dropped silently.
int FiltraTastoMaiuscolo(platform::Messaggi& messaggi, int codice);
// Digits, the decimal comma and Backspace.
int FiltraTastoNumerico(platform::Messaggi& messaggi, int codice);
// An amount typed as the boxes show it ("1.234,56"): the numeric filter's digits and decimal comma,
// and the thousands point. The keypad's decimal key (tastierino) gives the comma, as Italian users
// expect of it; the caller's code changes too, so that it arrives in the box as a comma.
int FiltraTastoImporto(platform::Messaggi& messaggi, int& codice, bool tastierino = false);
// Digits and Backspace.
int FiltraTastoIntero(platform::Messaggi& messaggi, int codice);
// Digits and Backspace, with the questionnaires' own message.
int SoloNumeri(platform::Messaggi& messaggi, int codice);
// The questionnaires' long descriptions: "#" and Enter refused with a message, without a beep.
int FiltraTastoTestoLungo(platform::Messaggi& messaggi, int codice);

// The message of the first e-mail rule the address breaks, or "" when it passes them all.
QString VerificaIndirizzoEmail(const QString& indirizzo);

// True when the text holds a carriage return.
bool ContieneInvio(const QString& testo);
// The digits of the text, in order, without anything else.
QString EstraiCifre(const QString& testo);
// 0 for an empty text, otherwise the text read as a 32-bit whole number. Throws
// platform::Errore 13 when the text is not a number and 6 when it does not fit.
qint32 ValoreNumerico(const QString& testo);
// True when the two files hold the same bytes. Throws platform::Errore when either file
// cannot be opened or read.
bool ConfrontaFile(const QString& percorso1, const QString& percorso2);

// True when the text of a masked date box reads as a date, day first whatever the machine's date
// order, with a year of 1900 or later. Mask placeholders ("_") and impossible days do not read as a date.
bool VerificaDataTesto(const QString& testo);

} // namespace frame
