#pragma once

#include <functional>
#include <optional>

#include <QDialog>
#include <QPointer>
#include <QString>

#include "platform/Contesto.h"
#include "platform/FineProgramma.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace frame {

// The backup and restore window ("Salvataggio/Recupero Dati"). While it is loaded the database
// is closed and the home window disabled, so nothing else touches the file; unloading it, however
// it closes, reopens the database and enables the home window again.
//
// How the home window opens it: frmBackup::Apri(ctx, this) shows it modeless and returns at once
// (nullptr when the user gave up on a failed load). The window is not a child of the home window,
// which it disables.
//
// Ending the program: when the database cannot be reopened at unload the window records the wish
// and emits ProgrammaDaTerminare(); the opener ends the program (Fine() holds the
// platform::FineProgramma). No exception crosses Qt's event loop.
//
// A control that has several indexes is one control per index, the index after "_" (cmdEsci_0).
class frmBackup : public QDialog
{
    Q_OBJECT
public:
    // principale: the home window, disabled while this window is loaded; may be null.
    explicit frmBackup(platform::Contesto& ctx, QWidget* principale, QWidget* parent = nullptr);
    ~frmBackup() override;

    // Creates the window (deleted when closed), loads it and shows it modeless.
    static frmBackup* Apri(platform::Contesto& ctx, QWidget* principale);

    // Loads the window: disables the home window, closes the database, fills the boxes. A failed
    // step asks to retry; false when the user cancelled, and the window is then unloaded.
    bool Form_Load();
    bool Caricata() const { return m_caricata; }

    bool FineProgrammaRichiesta() const { return m_fine.has_value(); }
    const std::optional<platform::FineProgramma>& Fine() const { return m_fine; }

    QTabWidget* SSTab1;
    QLabel* Label1_0;
    QLineEdit* txtFileBak;
    QPushButton* cmdSfogliaBak;
    QPushButton* cmdConfermaBak;
    QPushButton* cmdEsci_0;
    QLabel* Label1_2;
    QLineEdit* txtFileZip;
    QPushButton* cmdSfogliaZip;
    QRadioButton* optSost;
    QRadioButton* optAll;
    QPushButton* cmdConfermaZip;
    QPushButton* cmdEsci_1;

signals:
    void ProgrammaDaTerminare();

public slots:
    void SSTab1_Click(int scheda);
    void cmdSfogliaBak_Click();
    void cmdSfogliaZip_Click();
    void cmdConfermaBak_Click();
    void cmdConfermaZip_Click();
    void cmdEsci_Click();
    // Whatever closes the window unloads it.
    void done(int esito) override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    // Runs one step of the load, asking to retry it after a failure; false when cancelled.
    bool Passo(const std::function<void()>& passo);
    void Form_Unload();
    void MostraErrore(const platform::Errore& errore, const QString& titolo);

    platform::Contesto& m_ctx;
    QPointer<QWidget> m_principale;
    bool m_caricata = false;
    std::optional<platform::FineProgramma> m_fine;
};

} // namespace frame
