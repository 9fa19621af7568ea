#include "finalreport/ui/StRendiconti_P.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "platform/ui/ReportQt.h"

namespace finalreport {

using frame::Controllo;

StRendiconti_P::StRendiconti_P(platform::Contesto& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_report(std::make_unique<platform::ReportQt>(ctx, this))
{
    setObjectName(QStringLiteral("StRendiconti_P"));
    setWindowTitle(QStringLiteral("Stampa Mod. R/1 di Rendiconto"));

    Frame6 =
        Controllo(new QGroupBox(QStringLiteral(" Criteri Selezionati "), this), QStringLiteral("Frame6"));
    lblAnnoGest = frame::EtichettaValore(QStringLiteral("lblAnnoGest"));
    lblDirettiva = frame::EtichettaValore(QStringLiteral("lblDirettiva"));
    lblNprat = frame::EtichettaValore(QStringLiteral("lblNprat"));
    lblNumDetermina = frame::EtichettaValore(QStringLiteral("lblNumDetermina"));
    lblDataDetermina = frame::EtichettaValore(QStringLiteral("lblDataDetermina"));
    lblNProt = frame::EtichettaValore(QStringLiteral("lblNProt"));
    auto* criteri = new QGridLayout(Frame6);
    frame::DisponiCoppie(
        *criteri,
        {{frame::Etichetta(QStringLiteral("Anno Gest."), QStringLiteral("Label4")), lblAnnoGest},
         {frame::Etichetta(QStringLiteral("Dirett./ Bando"), QStringLiteral("Label1")), lblDirettiva},
         {frame::Etichetta(QStringLiteral("N. prat."), QStringLiteral("Label3")), lblNprat},
         {frame::Etichetta(QStringLiteral("N.determina"), QStringLiteral("Label11")), lblNumDetermina},
         {frame::Etichetta(QStringLiteral("del"), QStringLiteral("Label12")), lblDataDetermina},
         {frame::Etichetta(QStringLiteral("N. prot. Atto di Adesione"), QStringLiteral("Label13")),
          lblNProt}},
        3);

    LblTipStampa =
        Controllo(new QLabel(QStringLiteral("Tipo stampa :"), this), QStringLiteral("LblTipStampa"));
    QFont grassetto = LblTipStampa->font();
    grassetto.setBold(true);
    LblTipStampa->setFont(grassetto);
    LblStampaDi = Controllo(new QLabel(QStringLiteral("Stampa XXXXXXXXX in corso ..."), this),
                            QStringLiteral("LblStampaDi"));
    LblPagina = Controllo(new QLabel(QStringLiteral("Pagina"), this), QStringLiteral("LblPagina"));
    PrgBar1 = Controllo(new QProgressBar(this), QStringLiteral("PrgBar1"));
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
    resize(620, sizeHint().height());

    connect(CmdEsci, &QToolButton::clicked, this, &StRendiconti_P::CmdEsci_Click);

    servizi.esegui = EsecutoreProgramma(ctx, *m_report);
    servizi.mostraPagina = [this](const QString& testo) {
        LblStampaDi->setText(testo);
        LblStampaDi->repaint();
    };
    servizi.mostraTipo = [this](const QString& testo) { LblTipStampa->setText(testo); };
    servizi.avanzamento = [this](int percentuale) { ImpostaAvanzamento(percentuale); };
}

StRendiconti_P::~StRendiconti_P() = default;

void StRendiconti_P::MostraCriteri()
{
    lblAnnoGest->setText(m_ctx.AnnGest);
    lblDirettiva->setText(m_ctx.CodDiret);
    lblNprat->setText(m_ctx.NumPratica);
    lblNumDetermina->setText(m_ctx.NumDetermina);
    lblDataDetermina->setText(m_ctx.DataDetermina);
    lblNProt->setText(m_ctx.NumProtAtto);
}

void StRendiconti_P::ImpostaAvanzamento(int percentuale)
{
    PrgBar1->setValue(percentuale);
    QCoreApplication::processEvents();
}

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
    CmdEsci->setIcon(frame::Immagini::Icona(QStringLiteral("imgExit")));
    MostraCriteri();
    QCoreApplication::processEvents();
    CmdEsci->setEnabled(false);
    esito = EseguiStampaR1(m_ctx, servizi);
    CmdEsci->setEnabled(true);
}

void StRendiconti_P::CmdEsci_Click()
{
    QDialog::reject();
}

void StRendiconti_P::reject()
{
    // The window closes only when the print run is over.
    if (CmdEsci->isEnabled()) {
        CmdEsci_Click();
    }
}

void ApriStampaModelloR1(platform::Contesto& ctx, QWidget* parent)
{
    StRendiconti_P finestra(ctx, parent);
    finestra.exec();
}

} // namespace finalreport
