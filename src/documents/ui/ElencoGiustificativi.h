#pragma once

#include <optional>

#include <QDialog>

#include "documents/RegistroGiustificativi.h"
#include "documents/ui/ApritoriGiustificativi.h"
#include "platform/Contesto.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace documents {

class ModelloRegistro;

// The list of the operator's expense documents of one type, in its two uses: the register of the
// menu ("CercaDaMain": list, find, new, modify, delete) and the picker of the quote-parte windows
// ("Cerca": the same, without credit notes and the operator's flat-rate document, with
// "Conferma" handing the chosen document to its caller named in ChiamanteCerca).
class ElencoGiustificativi : public QDialog
{
    Q_OBJECT
public:
    ElencoGiustificativi(platform::Contesto& ctx, ModoElenco modo, ApritoriGiustificativi apritori = {},
                         QWidget* parent = nullptr);

    QLabel* Label2;
    QComboBox* cmb_Fattura;
    QCheckBox* chkOrdinaRif;
    QLabel* Label34;
    QLineEdit* txt_cerca;
    QPushButton* cmdCerca2;
    QPushButton* cmdCercaSucc;
    QTableView* GrdElencoGiustif;
    QLabel* lblNessunGiust;
    QPushButton* cmd_Nuovo;
    QPushButton* cmd_Modifica;
    QPushButton* Cmd_Cancella;
    QToolButton* cmdAiuto;
    QPushButton* CmdEsci2;
    // The picker only.
    QGroupBox* frmCriteriSelezionati = nullptr;
    QLabel* lblDatoNprat = nullptr;
    QLabel* lblCorso = nullptr;
    QPushButton* CmdSele2 = nullptr;

    // The activation: the first one loads the types; the later ones follow the editor's return.
    void Form_Activate();
    const std::vector<RigaRegistro>& Righe() const;
    int RigaCorrente() const;
    void ImpostaRiga(int riga);
    // The document chosen for the caller "RENDICON".
    const std::optional<GiustificativoScelto>& Scelto() const { return m_scelto; }

public slots:
    void cmb_Fattura_Click();
    void chkOrdinaRif_Click();
    void cmdCerca2_Click();
    void cmdCercaSucc_Click();
    void cmd_Nuovo_Click();
    void cmd_Modifica_Click();
    void Cmd_Cancella_Click();
    void CmdSele2_Click();
    void CmdEsci2_Click();
    void done(int esito) override;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // Loads the types and the list of the operator's lowest type (the register) or the first one,
    // or of the type preferito when the chooser offers it.
    void CaricaTipi(const QString& preferito = QString());
    // Sets the chooser to the text (when it offers it) and builds the list again.
    void ImpostaTipo(const QString& testo);
    void AggiornaStatoLista();
    const RigaRegistro* RigaSelezionata() const;
    void PosizionaSu(const QString& progr);
    void ApriEditor();
    QString Chiamante() const;

    platform::Contesto& m_ctx;
    ModoElenco m_modo;
    ApritoriGiustificativi m_apritori;
    ModelloRegistro* m_modello;
    bool m_perRiferimento = false;
    CampoRicerca m_campoRicerca = CampoRicerca::Nessuno;
    bool m_attivato = false;
    std::optional<GiustificativoScelto> m_scelto;
};

// The picker for the quote-parte entry: modal, with ChiaveSelezionata preselected; the chosen
// document, or nullopt when the user cancelled.
std::optional<GiustificativoScelto> ScegliGiustificativoQP(platform::Contesto& ctx, QWidget* parent,
                                                           const ApritoriGiustificativi& apritori = {});
// The picker for another caller ("RENDICONR" hands the document over in the GiustScelto… values).
void ApriCerca(platform::Contesto& ctx, const QString& chiamante, QWidget* parent,
               const ApritoriGiustificativi& apritori = {});
// The register of the menu, modal.
void ApriCercaDaMain(platform::Contesto& ctx, QWidget* parent, const ApritoriGiustificativi& apritori = {});

} // namespace documents
