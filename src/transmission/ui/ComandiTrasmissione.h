#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/Contesto.h"
#include "transmission/ControlloVersione.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// The controls the transmission windows share: a picture button with its caption beside it, and
// the frame of the current project.
namespace transmission {

struct VoceComando
{
    QToolButton* pulsante = nullptr;
    QLabel* didascalia = nullptr;
};

// A picture button and its caption; a click on an active caption clicks the button.
VoceComando CreaVoce(QWidget* parent, const QString& nomePulsante, const QString& immagine,
                     const QString& nomeDidascalia, const QString& testo, bool didascaliaAttiva = true);

struct CriteriProgetto
{
    QGroupBox* riquadro = nullptr;
    QLabel* lblDirettiva = nullptr;
    QLabel* lblAnnoGestione = nullptr;
    QLabel* lblNumPratica = nullptr;
};

// "Direttiva", "Anno gestione" and "Num. Pratica" of the current selection, each between blanks.
CriteriProgetto CreaCriteriProgetto(QWidget* parent, const platform::Contesto& ctx, const QString& titolo);

// Each time the user brings the focus to the box it shows the last confirmed address (registry value
// "E-Mail"), or "Indirizzo E-Mail..." without one, all of it selected. The window only getting the
// keyboard back leaves what was typed.
void MostraIndirizzoAlFuoco(platform::Contesto& ctx, QLineEdit* casella);
// Keeps the address just confirmed as the registry value "E-Mail".
void SalvaIndirizzo(platform::Contesto& ctx, const QString& indirizzo);

// Before a copy: offers the version check (domanda), runs it with the window's commands disabled
// and its wait panel saying so, says that the version is enabled or asks whether to copy anyway
// (nonAbilitata). False when the user stops.
bool VersionePrimaDellaCopia(platform::Contesto& ctx, QWidget& finestra, QLabel& pannello,
                             VarianteVersione variante, const QString& domanda, const QString& nonAbilitata);

// A wait panel with its caption, hidden.
QLabel* CreaPannelloAttesa(QWidget* parent, const QString& testo);

// What the version check's wait says.
QString TestoAttesaVersione();

// While it lives, the window's controls are disabled and its wait panel (CreaPannelloAttesa, in
// the window's layout) says what the window waits for, with the wait cursor; all goes back as it was
// when it ends.
class AttesaInFinestra
{
public:
    AttesaInFinestra(QWidget& finestra, QLabel& pannello, const QString& testo);
    ~AttesaInFinestra();
    AttesaInFinestra(const AttesaInFinestra&) = delete;
    AttesaInFinestra& operator=(const AttesaInFinestra&) = delete;

private:
    QList<QPointer<QWidget>> m_disabilitati;
    QPointer<QLabel> m_pannello;
};

} // namespace transmission
