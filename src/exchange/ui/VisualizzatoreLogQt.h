#pragma once

#include <QDialog>
#include <QPointer>

#include "exchange/CorsaImportazione.h"

class QPlainTextEdit;
class QPushButton;

namespace exchange {

// The import log shown inside the program, read-only: no other program is started.
class frmVisLog : public QDialog
{
    Q_OBJECT
public:
    // Reads the log (windows-1252); throws platform::Errore when it cannot be read.
    frmVisLog(const QString& percorso, QWidget* parent = nullptr);

    QPlainTextEdit* txtLog;
    QPushButton* cmdChiudi;
};

// Shows the log modally and returns when the user closes it.
class VisualizzatoreLogQt : public VisualizzatoreLog
{
public:
    explicit VisualizzatoreLogQt(QWidget* genitore) : m_genitore(genitore) {}
    void Mostra(const QString& percorso) override;

private:
    QPointer<QWidget> m_genitore;
};

} // namespace exchange
