#pragma once

#include <QDialog>
#include <QString>

#include "platform/Contesto.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace frame {

// The registry values of the options (section "TORVEXIN"), with their defaults.
namespace ChiaviOpzioni {
inline const QString EMail = QStringLiteral("E-Mail");
inline const QString Sottolinea = QStringLiteral("OptSottolinea");
inline const QString Aumenta = QStringLiteral("OptAumenta");
inline const QString Cambia = QStringLiteral("OptCambia");
inline const QString EMailPredefinita = QStringLiteral("Indirizzo e-mail...");
} // namespace ChiaviOpzioni

// Loads the effects on the menu label under the mouse pointer into the context, as the home
// window does when it loads.
void CaricaOpzioniMenu(platform::Contesto& ctx);

// "Opzioni": the operator's e-mail address and the effects on the menu label under the mouse
// pointer, kept in the registry. The mail-server choice is shown but neither loaded nor saved.
class frmOpzioni : public QDialog
{
    Q_OBJECT
public:
    explicit frmOpzioni(platform::Contesto& ctx, QWidget* parent = nullptr);

    bool Modificato() const { return m_modificato; }

    QLabel* Label2;
    QLineEdit* txtEMail;
    QGroupBox* fraVisualizzazione;
    QCheckBox* ckSottolinea;
    QCheckBox* ckAumenta;
    QCheckBox* ckCambia;
    QGroupBox* fRete;
    QLabel* Label3;
    QRadioButton* optServKMV;
    QRadioButton* optServKMVINT;
    QRadioButton* optMioServ;
    QLineEdit* txtMioServ;
    QPushButton* cmdSalva;
    QPushButton* cmdAnnulla;

public slots:
    void cmdSalva_Click();
    void cmdAnnulla_Click();

private:
    void Form_Load();
    // False when the address is refused: nothing written, the window stays open.
    bool Salva();
    void ImpostaModificato() { m_modificato = true; }

    platform::Contesto& m_ctx;
    bool m_modificato = false;
};

} // namespace frame
