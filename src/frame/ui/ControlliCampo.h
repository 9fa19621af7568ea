#pragma once

#include <QString>

#include "platform/Contesto.h"
#include "platform/Messaggi.h"

class QAbstractItemView;
class QEvent;
class QLineEdit;
class QWidget;

namespace frame {

// Checks and helpers shared by the boxes of every window. The box may be any widget that shows
// a text: a line edit, a combo box, a text edit, or any widget with a "text" property.

// False, with the message (critical icon, title "Verifica dati") and the focus on the box,
// when the box's text is empty; a single blank counts as filled.
bool ControllaCampoObbligatorio(platform::Messaggi& messaggi, QWidget* casella, const QString& messaggio);
// The questionnaires' variant: a disabled box passes, and a box on a tab page brings the tab
// ctx.SchedaErrore to the front before taking the focus.
bool VerificaCampoObbligatorio(platform::Contesto& ctx, QWidget* casella, const QString& messaggio);
// True when the masked date box holds a complete, possible date of 1900 or later. No message:
// the callers say what is wrong in their own words.
bool VerificaDataMaschera(const QLineEdit* casella);
// What a box shows: a masked box's text with the mask's placeholders, any other box's text.
QString TestoMostrato(const QLineEdit* casella);
// A click into a masked date box that holds no digit yet puts the caret at its start, where
// typing fills the mask (a click right of the placeholders would leave it at the end, where
// nothing can be typed). A box with a date keeps the caret where the click put it.
void CursoreDataAlClic(QLineEdit* casella);
// Sets ctx.EMailValida; a refused address is reported (information icon, title
// "Indirizzo e-mail") and the box takes the focus.
void ControllaIndirizzoEmail(platform::Contesto& ctx, QLineEdit* casella);
// Shows the amount typed in the box in a display pattern of frame::FormattaImporto ("1.234,56"
// for "###,##0.00", the only one the windows use) and moves the caret past the thousands points
// put in. A text that is not a number, or too large for an amount, stays as typed: the window's
// own check refuses it, with its message, when the user confirms.
void FormattaCasellaImporto(QLineEdit* casella, const QString& formato);
// True for a focus event by which the user moves between the program's own boxes and buttons (Tab,
// a click, a key, a box the program gives the focus to); false for any other event, and when the
// window only gains or loses the keyboard: another application made active, a message box of the
// program, a menu or list opening, the window manager, a drag.
bool FocusDellUtente(const QEvent* evento);
// The one moment a box's leaving rule (formatting, completing, checking, a message) runs: a focus
// out that FocusDellUtente accepts. The window merely losing the keyboard leaves the text as typed.
bool UscitaDellUtente(const QEvent* evento);
// Centres the window on the screen it is on.
void CentraForm(QWidget* finestra);
// Places a window over the middle of the window it is opened from (the screen's middle without one),
// wholly on that screen, now and each time the program shows it (platform::ApriSopra): a window
// without a parent would otherwise open over the window in front.
void CentraSu(QWidget& finestra, const QWidget* origine);
// Questionnaire boxes: enabled on a white background with the focus, or disabled, empty and
// light grey.
void AbilitaCampo(QWidget* casella);
void DisabilitaCampo(QWidget* casella);
// True when column 1 of the grid's current row holds a number other than 0. An empty cell or a
// text that is not a number counts as not filled.
bool CellaValorizzata(const QAbstractItemView* griglia);

} // namespace frame
