#pragma once

#include <array>
#include <memory>

#include <QDate>
#include <QDialog>

#include "platform/Contesto.h"
#include "platform/Report.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace documents {

// "Seleziona Periodo": the period of the register print. It closes only through its two buttons;
// any other close counts as "Annulla/Esci".
class StAnagraficaGiustificativi : public QDialog
{
    Q_OBJECT
public:
    explicit StAnagraficaGiustificativi(platform::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* lblDal;
    QLineEdit* Mask_Dal;
    QLabel* lblAl;
    QLineEdit* Mask_Al;
    QPushButton* Cmd_Stampa;
    QPushButton* Cmd_Annulla;

    QDate data_inizio_periodo;
    QDate data_fine_periodo;

    // The check behind "Conferma": true when the period is accepted (bounds and ctx.FormuleReport
    // set); false with the focus on the box to correct.
    bool VerificaDate();

public slots:
    void Cmd_Stampa_Click();
    void Cmd_Annulla_Click();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void reject() override;

private:
    void Form_Load();
    // The box text as the user sees it: the mask's placeholders included.
    static QString TestoCasella(const QLineEdit& casella);

    platform::Contesto& m_ctx;
};

// "Stampe": the prints of the expense documents. The report control comes from the caller (the
// windows' print preview when none is given).
class StQuoteParte : public QDialog
{
    Q_OBJECT
public:
    explicit StQuoteParte(platform::Contesto& ctx, QWidget* parent = nullptr,
                          std::unique_ptr<platform::Report> crpt = nullptr);
    ~StQuoteParte() override;

    QLabel* lblTitolo;
    std::array<QToolButton*, 6> cmdStampa{};
    std::array<QLabel*, 6> lblStampa{};
    QToolButton* cmdImpostaStampante;
    QLabel* lblImpostaStampante;
    QToolButton* cmdAnnul;
    QLabel* lblAnnul;
    QFrame* Fra_Attesa;

    platform::Report& CrtRptStampe() { return *m_crpt; }

public slots:
    void cmdStampa_Click(int indice);
    void cmdImpostaStampante_Click();
    void cmdAnnul_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

private:
    void Form_Load();
    void MostraAttesa(bool visibile);

    platform::Contesto& m_ctx;
    std::unique_ptr<platform::Report> m_crpt;
};

// Opens the prints window modally, from the expense-documents menu.
void ApriStampeGiustificativi(platform::Contesto& ctx, QWidget* parent);

} // namespace documents
