#pragma once

#include <functional>
#include <memory>

#include <QDialog>

#include "declaration/StampaDichiarazione.h"
#include "platform/Contesto.h"
#include "platform/ui/ReportQt.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;

namespace declaration {

// "Stampe": the print of the periodic declaration of the current project for the chosen period.
// The first print freezes the shares it declares and registers the print when the user confirms
// it; otherwise, or on any failure, every share stays as it was. A registered period is printed
// again without freezing or asking. The outcome of a first print goes to the menu's note.
class StampaDichiarazionediSpesa : public QDialog
{
    Q_OBJECT
public:
    using EsitoPerMenu = std::function<void(const QString&)>;

    StampaDichiarazionediSpesa(platform::Contesto& ctx, EsitoPerMenu esitoPerMenu, QWidget* parent = nullptr);
    ~StampaDichiarazionediSpesa() override;

    QLabel* lblDatoDirettiva;
    QLabel* lblDatoAnnoGestione;
    QLabel* lblDatoNumPratica;
    QLabel* lblDatoAnnoSolare;
    QLabel* lblTrimestre;
    QLineEdit* maskDataStampa;
    QLabel* Label4;
    QPushButton* SSCommandEseguiLaStampa;
    QPushButton* SSCommandImpostaStampante;
    QPushButton* SSCommandRitornaAllaSchermataPrincipale;
    QFrame* Fra_Attesa;

    // The reports' runner; the program's own prints into previews through the report control.
    EsecutoreReport esecutore;

public slots:
    void SSCommandEseguiLaStampa_Click();
    void SSCommandImpostaStampante_Click();
    void SSCommandRitornaAllaSchermataPrincipale_Click();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    platform::Contesto& m_ctx;
    EsitoPerMenu m_esitoPerMenu;
    std::unique_ptr<platform::ReportQt> m_controllo;
};

// The text after the period number for the call's period-type label ("° Trimestre", ...).
QString SuffissoPeriodo(const QString& etichettaPeriodo);

} // namespace declaration
