#pragma once

#include <optional>

#include <QDialog>
#include <QString>

#include "frame/TrasferimentoDatabase.h"
#include "platform/Contesto.h"
#include "platform/FineProgramma.h"

class QLabel;
class QPushButton;

namespace frame {

// The transfer window (" IMPORTA / ESPORTA"): exports the installation into the package
// "Export_TORVEXIN.zip" or imports one, and after either ends the program. It is modeless.
//
// How the home window opens it: Apri(ctx, this), which shows it modeless and, in import start
// mode (ctx.ModalitaAvvio "Avvio_Importa"), reduced to the import and the exit
// (SoloImportazione()). The opener connects ProgrammaDaTerminare().
//
// Ending the program: no exception may cross Qt's event loop, so the window records the wish,
// closes and emits ProgrammaDaTerminare(); the opener then ends the program (Fine() holds the
// platform::FineProgramma to throw or act on). The database is then closed.
class frmImportExport : public QDialog
{
    Q_OBJECT
public:
    explicit frmImportExport(platform::Contesto& ctx, QWidget* parent = nullptr);

    // Creates the window (deleted when closed), reduces it in import start mode and shows it.
    static frmImportExport* Apri(platform::Contesto& ctx, QWidget* parent = nullptr);

    // Only the import and the exit are offered (import start mode).
    void SoloImportazione();

    bool FineProgrammaRichiesta() const { return m_fine.has_value(); }
    const std::optional<platform::FineProgramma>& Fine() const { return m_fine; }
    // The folders of the last transfer.
    const CartelleTrasferimento& Cartelle() const { return m_cartelle; }

    QPushButton* CmdEsporta;
    QLabel* Label1;
    QPushButton* cmdImporta;
    QLabel* Label5;
    QPushButton* cmdAiuto;
    QPushButton* CmdEsci;

signals:
    void ProgrammaDaTerminare();

public slots:
    void CmdEsporta_Click();
    void cmdImporta_Click();
    void CmdEsci_Click();
    void cmdAiuto_Click();
    // The close box and Escape act as the exit button.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    // The import from the closing of the database on; true when the package was installed.
    bool ImportaNellaDestinazione();
    void MostraErrore(const platform::Errore& errore);
    void TerminaProgramma(const QString& motivo);

    platform::Contesto& m_ctx;
    CartelleTrasferimento m_cartelle;
    std::optional<platform::FineProgramma> m_fine;
};

} // namespace frame
