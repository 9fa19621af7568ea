#pragma once

#include <QDialog>
#include <QString>

#include "platform/Contesto.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace frame {

// The destination picker of the import ("Seleziona il computer"). Shown modally; the opener
// reads CartellaDestinazione() after exec(): the folder chosen, "" when the user left.
class frmPercorso : public QDialog
{
    Q_OBJECT
public:
    explicit frmPercorso(platform::Contesto& ctx, QWidget* parent = nullptr);

    const QString& CartellaDestinazione() const { return m_cartellaDestinazione; }

    QLabel* Label1;
    // The folder shown (a box in place of drive and folder lists): it starts on the
    // current folder and changes only through the system's folder picker of Dir1_Scegli.
    QLineEdit* Dir1;
    QPushButton* Dir1_Scegli;
    QPushButton* cmdSeleziona;
    QPushButton* CmdEsci;

public slots:
    void Dir1_Click();
    void cmdSeleziona_Click();
    void CmdEsci_Click();

private:
    platform::Contesto& m_ctx;
    QString m_cartellaDestinazione;
};

} // namespace frame
