/*
 * Declares a dialog that keeps its reports in a vector and a position telling which one is on
 * screen. Widgets and click handlers are public, so other code can read the boxes and move through
 * the reports without mouse events.
 */
#pragma once

#include <vector>

#include <QDialog>

#include "checklists/VerbaliMonitoraggio.h"
#include "platform/Contesto.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace checklists {

// "Monitoraggio in itinere": the current project's monitoring reports, one at a time, read-only.
class MonitoraggioItinere : public QDialog
{
    Q_OBJECT

public:
    explicit MonitoraggioItinere(platform::Contesto& ctx, QWidget* parent = nullptr);

    // Fills the window (first activation only).
    void Form_Activate();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdAiuto_Click();
    void CmdAnnul_Click();

    int Posizione() const { return m_posizione; }
    int Numero() const { return static_cast<int>(m_verbali.size()); }

    // These pointers have no initial value here, so the constructor has to set each one before
    // anything uses it.
    QLabel* lblDirettiva;
    QLabel* lblNumPratica;
    QLabel* lblNumDetermina;
    QLabel* lblDataDetermina;
    QLabel* lblConvenzioneRep;
    QLabel* lblProgrConvenzione;
    QLabel* LblObiettivo;
    QLineEdit* txtNumVerbale;
    QLineEdit* txtDataVerbale;
    QLineEdit* txtTipoVerbaleDesc;
    QPlainTextEdit* txtNote;
    QPlainTextEdit* TxtOss;
    QLineEdit* TxtEsito;
    QToolButton* cmdFirst;
    QToolButton* cmdPrevious;
    QToolButton* cmdNext;
    QToolButton* cmdLast;
    QLabel* lblPosizioneRecord;
    QToolButton* cmdAiuto;
    QToolButton* CmdAnnul;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void MostraVerbale();
    void AggiornaNavigazione();
    void NascondiNavigazione();
    void AbilitaNavigazione();
    void Abilita(QToolButton* pulsante, const QString& immagine, bool abilitato);
    void VaiA(int posizione);

    // Held by reference: the context must outlive the dialog.
    platform::Contesto& m_ctx;
    std::vector<VerbaleMonitoraggio> m_verbali;
    // 0 while no report is loaded, otherwise 1 to Numero().
    int m_posizione = 0;
    // True until Form_Activate starts its single fill.
    bool m_primaAttivazione = true;
};

} // namespace checklists
