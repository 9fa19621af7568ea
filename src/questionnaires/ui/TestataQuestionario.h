#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace platform {
class Contesto;
}

namespace questionnaires {

// The parts both questionnaire windows share above and around their sheets.

// The nine value labels of the selection's frame " Criteri Selezionati ".
struct TestataQuestionario
{
    QLabel* lblAnnoSol;
    QLabel* lblTipoPeriodo;
    QLabel* lblPeriodo;
    QLabel* lblAnnoGest;
    QLabel* lblDirettiva;
    QLabel* lblNprat;
    QLabel* lblNumDetermina;
    QLabel* lblDataDetermina;
    QLabel* lblNProt;
};

// Adds the selection's frame and the activity list's frame to the layout; with segnaposti the
// value labels start with their placeholder captions ("____" and the like).
TestataQuestionario AggiungiTestata(QWidget* finestra, QVBoxLayout* principale, QComboBox*& elenco,
                                    bool segnaposti);
// Shows the current selection in the labels.
void MostraSelezione(const TestataQuestionario& testata, const platform::Contesto& ctx);
// Six tabs, each a scrolling page, so that the sheet stays whole with large fonts on a small
// screen; the pages are handed back.
QTabWidget* CreaSchede(QWidget* finestra, const QString (&titoli)[6], QWidget* (&pagine)[6]);
// The buttons under the sheet: "Aiuto" on the left, "Conferma" and "Esci" on the right. None is a
// default button, so that Enter in a box never confirms.
struct PulsantiQuestionario
{
    QPushButton* cmdHelp;
    QPushButton* cmdSalva;
    QPushButton* CmdEsci;
};
PulsantiQuestionario AggiungiPulsanti(QWidget* finestra, QVBoxLayout* principale);
// Sizes the window for the longest questions where the screen allows it.
void DimensionaFinestra(QWidget* finestra);

} // namespace questionnaires
