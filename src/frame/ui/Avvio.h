#pragma once

#include <QDialog>

#include "platform/Contesto.h"

class QLabel;
class QProgressBar;
class QFrame;

namespace frame {

// The wait panel's caption while a load checks what it wrote.
inline const QString TestoControlloDati = QStringLiteral("Controllo dati in corso...");

// The start-up form. The road never shows it; the base-data loads show it as their progress
// window, changing its caption and filling its labels and bar.
class Avvio : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ContestoAiuto = 20001;

    explicit Avvio(platform::Contesto& ctx, QWidget* parent = nullptr);

    QProgressBar* pbCaricaDB;
    QFrame* Panel_Attesa;
    QLabel* lblTitolo;
    QLabel* Label4;
    QLabel* Label2;
    QLabel* lblFile;
    QLabel* Label3;
    QLabel* lblTabe;
    QLabel* Label6;
    QLabel* lblNRec;
    QLabel* Picture1;

    // The caption of the wait panel Panel_Attesa.
    QString TestoAttesa() const;
    void ImpostaTestoAttesa(const QString& testo);

public slots:
    void Form_KeyDown(int codiceTasto);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    platform::Contesto& m_ctx;
    QLabel* m_testoAttesa;
};

} // namespace frame
