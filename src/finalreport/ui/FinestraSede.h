#pragma once

#include "finalreport/Frontespizio.h"
#include "finalreport/ui/FinestraFrontespizio.h"
#include "platform/Contesto.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace finalreport {

// The two seats of the final report's front page, one window: "Sede Legale" (SedeLegale) and "Sede
// dove risiedono i Giustificativi" (SedeAmministrativa, with the picker of the operator's seats).
// "Conferma" checks the seat and writes it into the project's front page and the operator's row;
// "Annulla/Esci" is offered when the opener allows leaving without a seat, or when the report is
// printed in definitive form and the window only shows the data.
class FinestraSede : public FinestraFrontespizio
{
    Q_OBJECT
public:
    FinestraSede(platform::Contesto& ctx, TipoSede tipo, QWidget* parent = nullptr);

    QLabel* lblTitolo;
    QFrame* PanFrontespizio;
    QPushButton* cmdComune;
    QLabel* LblComune;
    QLabel* LblCodIstat;
    QLabel* LblProv;
    QLineEdit* TxtCap;
    QLineEdit* TxtIndir;
    QLineEdit* TxtPref;
    QLineEdit* TxtTel;
    QLineEdit* TxtPrefFax;
    QLineEdit* TxtFax;
    QLineEdit* TxtPersona;
    QLineEdit* txtEMail;
    QPushButton* cmdComponenti = nullptr;
    QPushButton* CmdConfer;
    QPushButton* CmdAnnul;
    QToolButton* cmdAiuto;
    QLabel* LblMsg;

    // The checks of "Conferma"; may join the prefix into the telephone number.
    bool VerificaDatiSede();

public slots:
    void cmdComune_Click();
    void cmdComponenti_Click();
    void CmdConfer_Click();
    void CmdAnnul_Click();

private:
    void Form_Load();
    void CaricaDati();
    void MostraDati(const DatiSede& sede);
    void MostraComune(const QString& codice);
    DatiSede DallaFinestra() const;
    // "Sede Legale" or "SedeAmministrativa": the name the error messages begin with.
    QString NomeFinestra() const;
    QString TitoloErrori() const;

    TipoSede m_tipo;
};

// Shows the window modally, as the home window, the working criteria and the hub do.
void ApriSedeLegale(platform::Contesto& ctx, QWidget* parent = nullptr);
void ApriSedeAmministrativa(platform::Contesto& ctx, QWidget* parent = nullptr);

} // namespace finalreport
