#pragma once

#include <optional>

#include <QDialog>
#include <QString>

#include "platform/Contesto.h"
#include "platform/FineProgramma.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace frame {

// The database-location window: points the program to an existing database file or makes a
// new installation from the template, records the choice and ends the program, so that the
// next start opens the new database.
//
// Ending the program from a window: no exception may cross Qt's event loop, so a slot that
// ends the program only records the wish and closes the window. After exec() the opener asks
// FineProgrammaRichiesta() and throws (ConcludiSeRichiesto() does both); Apri() runs the window
// and does it for the opener.
class Frm_Impostazioni : public QDialog
{
    Q_OBJECT
public:
    // modalita becomes ctx.ModalitaImpostazioni at every opening: ModalitaInstalla offers only
    // a new installation, "" both choices.
    Frm_Impostazioni(platform::Contesto& ctx, const QString& modalita, QWidget* parent = nullptr);

    // Shows the window modally; throws platform::FineProgramma when it ended the program.
    static void Apri(platform::Contesto& ctx, const QString& modalita, QWidget* parent = nullptr);

    bool FineProgrammaRichiesta() const { return m_fine.has_value(); }
    // Throws the recorded platform::FineProgramma, if any.
    void ConcludiSeRichiesto() const;

    // The folder of a new installation, as the folder box shows it.
    QString PercorsoDirNuova() const;
    void ImpostaPercorsoDirNuova(const QString& cartella);

    QLabel* Label1;
    QRadioButton* opt_Esistente;
    QRadioButton* opt_Nuova;
    QLabel* Label2;
    QLineEdit* txtDatabase;
    QPushButton* cmdSfoglia;
    QLabel* lblIstruzioniPercorso;
    // The folder of a new installation: its path and the button that picks another folder.
    QWidget* DirNuova;
    QLineEdit* DirNuova_Percorso;
    QPushButton* DirNuova_Scegli;
    QPushButton* CmdDir1Close;
    QPushButton* Cmd_Ok;
    QPushButton* CmdEsci;
    QPushButton* cmdHelp;

public slots:
    void opt_Esistente_Click();
    void opt_Nuova_Click();
    void cmdSfoglia_Click();
    void DirNuova_Click();
    void CmdDir1Close_Click();
    void Cmd_Ok_Click();
    void CmdEsci_Click();
    void cmdHelp_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    // The new installation into the folder of DirNuova; false when refused or failed.
    bool NuovaInstallazione(bool daSalva);
    void SalvaEsistente();
    void TerminaProgramma(const QString& motivo);

    platform::Contesto& m_ctx;
    // The file last chosen in the file dialog: the checks apply to it, not to the path box.
    QString m_fileScelto;
    bool m_primaVolta = true;
    std::optional<platform::FineProgramma> m_fine;
};

} // namespace frame
