#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace auditor {

// The rows of the auditor's workbook that the import left out, each with its reason, however many:
// a list to read and copy from, where a message box of thousands of lines could not be read.
class ElencoRigheEscluse : public QDialog
{
    Q_OBJECT
public:
    ElencoRigheEscluse(const QStringList& righe, QWidget* parent = nullptr);

    QLabel* lblConteggio;
    QPlainTextEdit* txtRighe;
    QPushButton* cmdChiudi;
};

// Shows the list modally.
void MostraRigheEscluse(const QStringList& righe, QWidget* parent);

} // namespace auditor
