#pragma once

#include <array>
#include <memory>
#include <optional>

#include <QDialog>

#include "checklists/DatiCheckList.h"
#include "checklists/ScaricoCheckList.h"
#include "platform/Contesto.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QToolButton;
class QPushButton;

namespace home {
class ModelloRighe;
}
namespace platform {
class Report;
}
namespace server {
class PannelloAttesa;
}

namespace checklists {

inline const QString TestoNessunaOperazione = QStringLiteral("Selezionare un'operazione dall'elenco.");

// "Compilazione  della Check List per le attività della pratica.": the check list of each operation
// of the current project. At its first activation it has the operations' headers, numbers and items
// downloaded (after asking); choosing an operation shows its items; the item editor compiles them;
// the print makes a draft. Under the final report's definitive-print lock the items can be viewed,
// downloaded and printed but not compiled.
class CheckList : public QDialog
{
    Q_OBJECT

public:
    explicit CheckList(platform::Contesto& ctx, QWidget* parent = nullptr);
    ~CheckList() override;

    // The opening sequence (first activation only).
    void Form_Activate();

    // Operations and grid.
    void CaricaIntestazione();
    void CaricaComboOperazioni();
    void SvuotaGriglia();
    void CaricaGriglia();
    void AggiornaVistaScheda();
    void cmbCorsi_Click();
    void GrdLIstaCheck_Click();
    void cmdListaCorsiOperaz_Click();
    void CmdEsci_Click();
    void cmdAiuto_Click();

    // The item editor.
    void CaricaComboEsito();
    void CaricaComboVerifica();
    void MostraVoce();
    bool VerificaVoce();
    bool SalvaVoce(const QString& flag);
    void AggiornaSituazioneScheda();
    void AggiornaSituazionePratica();
    void PulisciVoce();
    void SvuotaCampiVoce();
    void AbilitaComandiVoce(bool abilitati);
    void CmdConfer_Click();
    void cmdCancella_Click();
    void cmdCompilaAll_Click();

    // The print.
    void cmdStOneCheckList_Click();
    void cmdStAllCheckList_Click();

    long NumCheckListCorrente() const { return m_scarico.NumCheckListCorrente; }
    ScaricoCheckList& Scarico() { return m_scarico; }
    // The debug mode's database choice; the window asks with an input box.
    std::function<std::optional<QString>(const QString& testo, const QString& titolo)> ChiediTesto;

    // Header.
    QLabel* lblProgrConvenzione;
    QLabel* LblObiettivo;
    QLabel* lblDirettiva;
    QLabel* lblCodiceCUP;
    QLabel* lblNumPratica;
    QLabel* lblNumDetermina;
    QLabel* lblDataDetermina;
    QLabel* lblConvenzioneRep;
    QLabel* lblSituazioneCheckListPratica;
    // Operation.
    QComboBox* cmbCorsi;
    QToolButton* cmdListaCorsiOperaz;
    QLabel* lblSituazioneCheckList;
    // Items.
    QTableView* GrdLIstaCheck;
    QLineEdit* txtNumCheckList;
    QLineEdit* txtNumSeqItem;
    QLineEdit* txtIndice;
    QLineEdit* txtIndicatore;
    QPlainTextEdit* txtDescControllo;
    QLineEdit* txtBloccante;
    QComboBox* CmbVerifica;
    QComboBox* CmbEsito;
    QPlainTextEdit* txtMotivazione;
    QPlainTextEdit* txtRaccomandazione;
    QLabel* lblSituazioneVoceLista;
    QPushButton* CmdConfer;
    QPushButton* cmdCancella;
    // Commands.
    QToolButton* cmdCompilaAll;
    QToolButton* cmdStOneCheckList;
    QToolButton* cmdStAllCheckList;
    QToolButton* CmdEsci;
    QToolButton* cmdAiuto;
    server::PannelloAttesa* Panel_Attesa;
    std::unique_ptr<platform::Report> CrtRptStampe;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void CostruisciFinestra();
    QWidget* CostruisciVoce();
    InterfacciaScarico Interfaccia();
    void PassoFallito();
    void SceltaOperazione();
    // The operation of the list's entry shown (0 for the empty entry), and the operation the
    // commands act on: the current one when it is the one shown, else none (0).
    long OperazioneMostrata() const;
    long OperazioneScelta() const;
    // Makes the operation shown the current one and shows its items, asking nothing.
    void RiprendiOperazioneMostrata();
    // The commands that find no operation chosen say so and store nothing.
    bool OperazioneSceltaOAvviso();
    void ImpostaLarghezzeColonne();
    void AllargaPerLeColonne();
    void Puntatore(bool attesa);
    void TornaARiga(int riga);
    // The item shown and its answers as they are stored; no answers (the user told why) when a
    // note is too long.
    ChiaveVoce VoceMostrata() const;
    std::optional<ValoriVoce> ValoriDaSalvare();
    void MostraCompilazioneVoce(const QString& flag);

    platform::Contesto& m_ctx;
    ScaricoCheckList m_scarico;
    home::ModelloRighe* m_modello = nullptr;
    bool m_primaAttivazione = true;
    bool m_primaApertura = true;
    bool m_clessidra = false;
    // The grid's column widths in twips; 0 hides a column that is still there.
    static constexpr std::array<int, 15> LarghezzeColonne = {0,   600, 600, 600, 6000, 0, 1200, 300,
                                                            500, 500, 500, 0,   0,   800, 0};
};

} // namespace checklists
