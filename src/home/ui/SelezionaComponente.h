#pragma once

#include <QDialog>

#include "platform/Contesto.h"

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace home {

class ModelloRighe;

// The fields of the administrative-seat window that the seat picker fills.
struct CampiSede
{
    QString LblComune;
    QString LblCodIstat;
    QString LblProv;
    QString TxtCap;
    QString TxtIndir;
    QString TxtPref;
    QString TxtTel;
    QString TxtFax;
    QString txtEMail;
    QString TxtPersona;
};

// "Sedi dell'Operatore": the current operator's seats with their commune and contacts;
// "Conferma" copies the chosen seat into the opener's fields (a NULL cell as empty text).
class SelezionaComponente : public QDialog
{
    Q_OBJECT
public:
    SelezionaComponente(platform::Contesto& ctx, CampiSede& campi, QWidget* parent = nullptr);

    QLabel* Label1;
    QTableView* FlexComponenti;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;
    QToolButton* cmdAiuto;

    // The column widths of the grid for its width, in twips.
    static QList<int> LarghezzeColonne(int larghezza, const QList<int>& iniziali);

public slots:
    void cmdConferma_Click();
    void cmdAnnulla_Click();
    void cmdAiuto_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void ImpostaLarghezze();

    platform::Contesto& m_ctx;
    CampiSede& m_campi;
    ModelloRighe* m_modello;
    QList<int> m_iniziali;
};

} // namespace home
