#pragma once

#include <optional>

#include <QDialog>
#include <QString>

#include "platform/Contesto.h"
#include "platform/FineProgramma.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace frame {

// The start-mode window, asked when the database holds no operator yet or was exported to
// another computer. It leaves ctx.ModalitaAvvio "Avvio_Importa", "Forzatura" or empty, or
// ends the program.
//
// Ending the program: as with Frm_Impostazioni, a slot only records the wish and closes the
// window; after exec() the opener calls ConcludiSeRichiesto(), which throws
// platform::FineProgramma. Apri() does both.
class frmImpExp_Avvio : public QDialog
{
    Q_OBJECT
public:
    explicit frmImpExp_Avvio(platform::Contesto& ctx, QWidget* parent = nullptr);

    // Shows the window modally; throws platform::FineProgramma when it ended the program.
    static void Apri(platform::Contesto& ctx, QWidget* parent = nullptr);

    bool FineProgrammaRichiesta() const { return m_fine.has_value(); }
    void ConcludiSeRichiesto() const;
    // The database is marked as exported (optForza is offered).
    bool Esportata() const { return m_esportata; }

    QRadioButton* optProcedi;
    QRadioButton* optImporta;
    QRadioButton* optSelDB;
    QLineEdit* txtDatabase;
    QPushButton* cmdSfoglia;
    QRadioButton* optForza;
    QRadioButton* optEsci;
    QPushButton* cmdConferma;
    QPushButton* cmdAiuto;

public slots:
    void optProcedi_Click();
    void optImporta_Click();
    void optSelDB_Click();
    void optForza_Click();
    void optEsci_Click();
    void cmdSfoglia_Click();
    void cmdConferma_Click();
    void cmdAiuto_Click();
    // The close box (and Escape): on an exported database it is the choice "leave"; otherwise the
    // window closes with nothing chosen.
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void MostraScelta(bool visibile);
    void Esci();
    void SelezionaBaseDati();
    void TerminaProgramma(const QString& motivo);

    platform::Contesto& m_ctx;
    QString m_fileScelto;
    bool m_esportata = false;
    // The close box counts as the choice "leave" (exported database, or history unreadable).
    bool m_chiusuraComeUscita = false;
    std::optional<platform::FineProgramma> m_fine;
};

} // namespace frame
