/*
 * Carries out the R/1 print and shows its progress in a modal window. The constructor prepares the
 * report control and fills `servizi` with callbacks through which the print run updates the labels
 * and the bar. The first show schedules Form_Activate, which hands those services to
 * EseguiStampaR1, keeps the outcome and closes the window. The exit button's enabled state doubles
 * as the "print is over" flag that reject() consults.
 */
#include "finalreport/ui/StRendiconti_P.h"

#include <algorithm>

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "finalreport/ui/CriteriRendiconto.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "platform/ui/ReportQt.h"

namespace finalreport {

using frame::Controllo;

// The report control gets the opener as its parent, not this window. The services refer to this
// window and to its report control, so they must not be used after it is destroyed.
StRendiconti_P::StRendiconti_P(platform::Contesto& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_report(std::make_unique<platform::ReportQt>(ctx, parent))
{
    setObjectName(QStringLiteral("StRendiconti_P"));
    setWindowTitle(QStringLiteral("Stampa Mod. R/1 di Rendiconto"));

    const CriteriRendiconto criteri =
        CriteriRendiconto::Crea({QStringLiteral("Label4"), QStringLiteral("Label1"), QStringLiteral("Label3"),
                                 QStringLiteral("Label11"), QStringLiteral("Label12"), QStringLiteral("Label13")},
                                this);
    // The criteria object is local, but it holds pointers to widgets owned by the dialog; copying
    // them into the members lets MostraCriteri reach them later.
    Frame6 = criteri.Frame6;
    lblAnnoGest = criteri.lblAnnoGest;
    lblDirettiva = criteri.lblDirettiva;
    lblNprat = criteri.lblNprat;
    lblNumDetermina = criteri.lblNumDetermina;
    lblDataDetermina = criteri.lblDataDetermina;
    lblNProt = criteri.lblNProt;

    LblTipStampa =
        Controllo(new QLabel(QStringLiteral("Tipo stampa :"), this), QStringLiteral("LblTipStampa"));
    QFont grassetto = LblTipStampa->font();
    grassetto.setBold(true);
    LblTipStampa->setFont(grassetto);
    LblStampaDi = Controllo(new QLabel(QStringLiteral("Stampa XXXXXXXXX in corso ..."), this),
                            QStringLiteral("LblStampaDi"));
    LblPagina = Controllo(new QLabel(QStringLiteral("Pagina"), this), QStringLiteral("LblPagina"));
    PrgBar1 = Controllo(new QProgressBar(this), QStringLiteral("PrgBar1"));
    // The bar takes percentages, matching the 0, 50 and 100 printed under it: a value of 50 ends
    // at the middle mark.
    PrgBar1->setRange(0, 100);
    PrgBar1->setValue(0);
    PrgBar1->setTextVisible(false);
    auto* scala = new QHBoxLayout;
    scala->addWidget(frame::Etichetta(QStringLiteral("0"), QStringLiteral("Label2")));
    scala->addStretch();
    scala->addWidget(frame::Etichetta(QStringLiteral("50"), QStringLiteral("Label8")));
    scala->addStretch();
    scala->addWidget(frame::Etichetta(QStringLiteral("100"), QStringLiteral("Label9")));

    CmdEsci = Controllo(new QToolButton(this), QStringLiteral("CmdEsci"));
    CmdEsci->setToolTip(QStringLiteral("Ritorna al menù precedente"));
    CmdEsci->setIconSize(QSize(32, 32));
    auto* fondo = new QHBoxLayout;
    fondo->addWidget(LblPagina);
    fondo->addStretch();
    fondo->addWidget(CmdEsci);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame6);
    layout->addWidget(LblTipStampa);
    layout->addWidget(LblStampaDi);
    layout->addWidget(PrgBar1);
    layout->addLayout(scala);
    layout->addLayout(fondo);
    // The criteria and the exit's picture are in place, and the window has the size they need,
    // before it is shown: a window that grows once it is on the screen may be put elsewhere (the
    // screen's corner) by a window manager still placing it.
    CmdEsci->setIcon(frame::Immagini::Icona(QStringLiteral("imgExit")));
    MostraCriteri();
    resize(std::max(620, sizeHint().width()), sizeHint().height());

    connect(CmdEsci, &QToolButton::clicked, this, &StRendiconti_P::CmdEsci_Click);

    servizi.esegui = EsecutoreProgramma(ctx, *m_report);
    servizi.mostraPagina = [this](const QString& testo) {
        LblStampaDi->setText(testo);
        // repaint draws at once. A plain setText only queues the drawing, which would wait until
        // the busy print run lets events through.
        LblStampaDi->repaint();
    };
    servizi.mostraTipo = [this](const QString& testo) { LblTipStampa->setText(testo); };
    servizi.avanzamento = [this](int percentuale) { ImpostaAvanzamento(percentuale); };
}

// Defined here because the header only declares ReportQt, and unique_ptr needs the complete type
// to delete it.
StRendiconti_P::~StRendiconti_P() = default;

// Call it before the window is shown, since the print starts by itself after that.
void StRendiconti_P::ImpostaStampante(const QString& nome)
{
    m_report->nomeStampante = nome;
}

void StRendiconti_P::MostraCriteri()
{
    // Rebuilds the criteria from the stored pointers by position, so their order must follow the
    // fields of CriteriRendiconto.
    CriteriRendiconto{Frame6, lblAnnoGest, lblDirettiva, lblNprat, lblNumDetermina, lblDataDetermina, lblNProt}
        .Mostra(m_ctx);
}

void StRendiconti_P::ImpostaAvanzamento(int percentuale)
{
    PrgBar1->setValue(percentuale);
    // Lets the bar be drawn during the run. It also delivers clicks and key presses, which is why
    // the exit must be disabled while pages are printing.
    QCoreApplication::processEvents();
}

// A show event can come more than once in a window's life; the flag keeps a second one from
// printing everything again.
void StRendiconti_P::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_primaAttivazione) {
        m_primaAttivazione = false;
        // The print starts once the window is on the screen.
        QTimer::singleShot(0, this, &StRendiconti_P::Form_Activate);
    }
}

void StRendiconti_P::Form_Activate()
{
    repaint();
    QCoreApplication::processEvents();
    CmdEsci->setEnabled(false);
    // The outcome is stored before the window closes, so whoever holds the object can read it
    // after exec returns.
    esito = EseguiStampaR1(m_ctx, servizi);
    CmdEsci->setEnabled(true);
    // The progress has nothing more to tell: the window goes, the pages' previews stay.
    CmdEsci_Click();
}

void StRendiconti_P::CmdEsci_Click()
{
    // The explicit QDialog:: avoids the override below, which calls this method: a virtual call
    // would recurse without end.
    QDialog::reject();
}

// Esc and the title bar's close button arrive here, and both are ignored while the exit button is
// disabled.
void StRendiconti_P::reject()
{
    // The window closes only when the print run is over.
    if (CmdEsci->isEnabled()) {
        CmdEsci_Click();
    }
}

// Blocks until the run has ended, because the window closes itself.
void ApriStampaModelloR1(platform::Contesto& ctx, QWidget* parent)
{
    StRendiconti_P finestra(ctx, parent);
    finestra.exec();
}

} // namespace finalreport
