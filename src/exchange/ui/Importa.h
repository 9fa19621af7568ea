#pragma once

#include <QDialog>

#include "exchange/Importazione.h"
#include "exchange/StatoImportazione.h"
#include "exchange/ui/VisualizzatoreLogQt.h"
#include "exchange/ui/frmOpzioniImport.h"
#include "platform/Contesto.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace server {
class PannelloAttesa;
}

namespace exchange {

// "Importa Dati Esterni": the choice of an exchange file written by another installation of the
// same operator and its import (EseguiImport), with the two options that decide when the run
// stops to ask. At its first showing it opens the file choice at once.
class Importa : public QDialog
{
    Q_OBJECT
public:
    // fasi: the import's steps; the program's own unless a test gives others. The dialog and the
    // log viewer are the windows' own unless a test gives others.
    Importa(platform::Contesto& ctx, FasiImportazione fasi = FasiProgramma(), QWidget* parent = nullptr,
            OpzioniImport* opzioni = nullptr, VisualizzatoreLog* visualizzatore = nullptr);

    QToolButton* cmdSelezFile;
    QLabel* lblFileSelezionato;
    QLabel* lblSelezFile;
    QPushButton* cmdImport;
    QCheckBox* chkErrMsg;
    QCheckBox* chkSovrascrittura;
    QPushButton* cmdAiuto;
    QPushButton* cmdEsci;
    server::PannelloAttesa* Panel_Attesa;
    // In the wait panel: asks the run under way to stop, which then undoes it whole.
    QPushButton* cmdBlocca;

    // How often a run shows its bar and lets the window handle its events (the stop button
    // included): 50 ms unless set.
    void IntervalloAvanzamento(int millisecondi);

    // The run's values, kept for the life of the window.
    const StatoImportazione& Stato() const { return m_stato; }
    // How the last run ended.
    EsitoImportazione UltimoEsito() const { return m_esito; }

public slots:
    void Form_Activate();
    void cmdSelezFile_Click();
    void chkErrMsg_Click();
    void cmdAiuto_Click();
    void cmdImport_Click();
    void cmdBlocca_Click();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    // The file picker's answer: the chosen path, or "nessuno" when the user cancels.
    QString ScegliFileImport();
    // The bar at valore of totale, then the window's pending events.
    void MostraAvanzamento(qint64 valore, qint64 totale);

    platform::Contesto& m_ctx;
    FasiImportazione m_fasi;
    StatoImportazione m_stato;
    OpzioniImportQt m_opzioniQt;
    VisualizzatoreLogQt m_visualizzatoreQt;
    OpzioniImport& m_opzioni;
    VisualizzatoreLog& m_visualizzatore;
    QWidget* m_comandi = nullptr;
    bool m_primaAttivazione = true;
    bool m_inCorso = false;
    EsitoImportazione m_esito = EsitoImportazione::LogNonAperto;
};

// The text of the file label while no file is chosen.
inline const QString NessunFile = QStringLiteral("nessuno");

// Opens the import window modally (the exchange menu's import button).
void ApriImporta(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace exchange
