#pragma once

#include <functional>

#include <QList>
#include <QString>

#include "platform/Contesto.h"

class QGridLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace home {

class EtichettaMenu;
class ImmaginiProv;

// What every menu window shares: the highlight of its labels under the mouse pointer, the
// province logo and the notice of a feature not yet in this version.

// Highlights the label named nome with the options of the context (red, bold, underlined) and
// returns every other label to the plain style; "XX" matches no label.
void EvidenziaVoceMenu(const platform::Contesto& ctx, const QList<QLabel*>& etichette, const QString& nome);

// Shows the province's logo in imgProv, fitted into the band (1515 by 1365 twips) that is
// imgProv's parent; hides it when the province has no logo.
void MostraLogoProvincia(QLabel* imgProv, ImmaginiProv& immagini, const QString& provincia);

// Lays out one row of a menu window in row riga of the grid: the picture button and its twin label
// (blue, with a hand pointer). Both run the command, the label lights up under the mouse through
// evidenzia, and the button's events reach the window's own filter, which lights up its label.
void AggiungiVoceMenu(QWidget* finestra, QGridLayout* griglia, int riga, QToolButton* pulsante,
                      EtichettaMenu* etichetta, const std::function<void()>& comando,
                      const std::function<void(const QString&)>& evidenzia);

// Twips (the unit of the window's layout coordinates, 1440 to an inch) to pixels at 96 dots per inch.
int Pixel(int twip);

// Tells the user that a feature is not available yet.
void MostraNonDisponibile(platform::Messaggi& messaggi, const QString& funzione);

} // namespace home
