#pragma once

#include <QDialog>

#include "documents/SedeGiustificativo.h"
#include "platform/Contesto.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace home {
class ModelloRighe;
}

namespace documents {

// "Elenco Sedi precedentemente caricate": the seats recorded on the operator's documents. Its
// "Conferma" hands the current row back in the context's SedeScelta values, which the opener
// empties before opening.
class ElencoSediGiust : public QDialog
{
    Q_OBJECT
public:
    explicit ElencoSediGiust(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* lblIntestazione;
    QTableView* GrdLista;
    QPushButton* CmdSele2;
    QPushButton* CmdEsci2;
    QToolButton* cmdHelp;

public slots:
    void CmdSele2_Click();

private:
    platform::Contesto& m_ctx;
    home::ModelloRighe* m_modello;
};

// "Intestatario / Sede dove risiede il Giustificativo": the holder and the seat of one stored
// document. "Conferma" checks and writes them; "Annulla/Esci" writes nothing.
class SedeGiust : public QDialog
{
    Q_OBJECT
public:
    SedeGiust(platform::Contesto& ctx, const QString& progr, QWidget* parent = nullptr);

    QLineEdit* txtGrupOpe;
    QLineEdit* TxtOper;
    QLineEdit* txtDenOper;
    QPushButton* cmdPartners;
    QPushButton* cmdComune;
    QLabel* LblCodIstat;
    QLabel* LblComune;
    QLabel* LblProv;
    QLineEdit* TxtCap;
    QLineEdit* TxtIndir;
    QLineEdit* TxtPref;
    QLineEdit* TxtTel;
    QLineEdit* TxtPrefFax;
    QLineEdit* TxtFax;
    QLineEdit* TxtPersona;
    QLineEdit* txtEMail;
    QPushButton* cmdRicerca;
    QPushButton* CmdConfer;
    QPushButton* CmdAnnul;
    QToolButton* cmdAiuto;

    // The checks before the write; on a failure the message is shown and the focus moved.
    bool VerificaDatiSede();

public slots:
    void cmdPartners_Click();
    void cmdComune_Click();
    void cmdRicerca_Click();
    void CmdConfer_Click();
    void CmdAnnul_Click();
    void cmdAiuto_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

private:
    void CaricaDati();
    void MostraComune(const QString& codice);
    SedeDocumento DallaFinestra() const;

    platform::Contesto& m_ctx;
    QString m_progr;
    QString m_descrizione;
    bool m_primaAttivazione = true;
    bool m_chiusuraConsentita = false;
};

} // namespace documents
