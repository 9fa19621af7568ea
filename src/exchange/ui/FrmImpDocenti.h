#pragma once

#include <QDialog>
#include <QString>

#include "platform/Contesto.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace exchange {

// "Importa Anagrafiche Docenti": copies the teachers' register of another database file into the
// program's own, adding new tax codes and overwriting known ones only when asked.
class FrmImpDocenti : public QDialog
{
    Q_OBJECT
public:
    explicit FrmImpDocenti(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* lblAiuto;
    QLabel* lblDataBase;
    QLineEdit* txtPercorsoDB;
    QPushButton* CmdSfoglia;
    QCheckBox* ChkSovrascrivi;
    QPushButton* CmdImporta;
    QPushButton* CmdEsci;
    QFrame* PanBar;
    QProgressBar* PrgBar;

private:
    void cmdSfoglia_Click();
    void cmdImporta_Click();

    platform::Contesto& m_ctx;
    QString m_percorso;
};

// The window, modal; nothing in the program opens it yet.
void ApriFrmImpDocenti(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace exchange
