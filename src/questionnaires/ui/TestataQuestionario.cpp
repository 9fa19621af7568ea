/*
 * Builds the parts that surround a questionnaire's answer sheet: the selection labels and project
 * list above it, the six scrolling tabs, and the row of buttons below. Widgets are created under
 * the given window, which owns them through Qt's parent chain, and the callers get plain pointers
 * back. AggiungiTestata and AggiungiPulsanti append to the caller's layout, so the order of the
 * calls is the order on screen; CreaSchede leaves placing the tabs to the caller. MostraSelezione
 * needs the labels that AggiungiTestata returned. DimensionaFinestra reads the window's size
 * hints, so it belongs after the contents are in place.
 */
#include "questionnaires/ui/TestataQuestionario.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "frame/ui/CostruzioneFinestre.h"
#include "platform/Contesto.h"

namespace questionnaires {

namespace {

// With segnaposti false the label starts empty and the placeholder is ignored; either way
// MostraSelezione later replaces the text.
QLabel* Valore(const char* nome, const char* segnaposto, bool segnaposti, QWidget* genitore)
{
    auto* etichetta = new QLabel(segnaposti ? QString::fromLatin1(segnaposto) : QString(), genitore);
    etichetta->setObjectName(QLatin1String(nome));
    etichetta->setFrameShape(QFrame::StyledPanel);
    // Expanding lets the value take the width that the grid gives to its stretched column.
    etichetta->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return etichetta;
}

} // namespace

// elenco is an output: it is pointed at the new project list, which is handed over without
// entries.
TestataQuestionario AggiungiTestata(QWidget* finestra, QVBoxLayout* principale, QComboBox*& elenco,
                                    bool segnaposti)
{
    auto* Frame6 =
        frame::Controllo(new QGroupBox(QStringLiteral(" Criteri Selezionati "), finestra), "Frame6");
    auto* criteri = new QGridLayout(Frame6);
    // The members have no initial value, so each of the nine labels must be assigned before the
    // struct is returned.
    TestataQuestionario t;
    t.lblAnnoSol = Valore("lblAnnoSol", "____", segnaposti, Frame6);
    t.lblTipoPeriodo = frame::Controllo(new QLabel(QStringLiteral("Periodo :  "), Frame6), "lblTipoPeriodo");
    t.lblPeriodo = Valore("lblPeriodo", "_", segnaposti, Frame6);
    t.lblAnnoGest = Valore("lblAnnoGest", "____", segnaposti, Frame6);
    t.lblDirettiva = Valore("lblDirettiva", "__", segnaposti, Frame6);
    t.lblNprat = Valore("lblNprat", "_______________", segnaposti, Frame6);
    t.lblNumDetermina = Valore("lblNumDetermina", "____", segnaposti, Frame6);
    t.lblDataDetermina = Valore("lblDataDetermina", "__/__/____", segnaposti, Frame6);
    t.lblNProt = Valore("lblNProt", "_", segnaposti, Frame6);
    // The array order is the order on screen. lblTipoPeriodo is a caption too, but it is kept in
    // the struct because its text changes with the selection.
    const std::pair<QWidget*, QWidget*> coppie[] = {
        {new QLabel(QStringLiteral("Anno Solare"), Frame6), t.lblAnnoSol},
        {t.lblTipoPeriodo, t.lblPeriodo},
        {new QLabel(QStringLiteral("Anno Gest."), Frame6), t.lblAnnoGest},
        {new QLabel(QStringLiteral("Dirett./ Bando"), Frame6), t.lblDirettiva},
        {new QLabel(QStringLiteral("N. prat."), Frame6), t.lblNprat},
        {new QLabel(QStringLiteral("N.determina"), Frame6), t.lblNumDetermina},
        {new QLabel(QStringLiteral("del"), Frame6), t.lblDataDetermina},
        {new QLabel(QStringLiteral("N. prot. Atto di Adesione"), Frame6), t.lblNProt},
    };
    // Four pairs to a row, each taking a caption column and a value column: i = 5 ("N.determina")
    // lands in row 1, columns 2 and 3. The bound 8 must match the number of pairs.
    for (int i = 0; i < 8; ++i) {
        criteri->addWidget(coppie[i].first, i / 4, (i % 4) * 2);
        criteri->addWidget(coppie[i].second, i / 4, (i % 4) * 2 + 1);
        // Only the value columns stretch, so the captions keep their natural width when the window
        // grows.
        criteri->setColumnStretch((i % 4) * 2 + 1, 1);
    }
    principale->addWidget(Frame6);

    auto* progetto = frame::Controllo(new QGroupBox(finestra), "frmSelezionareProgettochesidesideragestire");
    auto* righeProgetto = new QGridLayout(progetto);
    righeProgetto->addWidget(
        frame::Controllo(
            new QLabel(QStringLiteral("Progr. Attività - Anno di inizio - Denominazione"), progetto),
            "lblCampiProgetto"),
        0, 1);
    righeProgetto->addWidget(
        frame::Controllo(new QLabel(QStringLiteral("Progetto"), progetto), "lblProgetto"), 1, 0);
    elenco = frame::Controllo(new QComboBox(progetto), "CmbSelezioneProgetto");
    // The width follows a fixed length of 40 characters instead of the longest entry, so a long
    // project name cannot widen the window.
    elenco->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    elenco->setMinimumContentsLength(40);
    righeProgetto->addWidget(elenco, 1, 1);
    righeProgetto->setColumnStretch(1, 1);
    principale->addWidget(progetto);
    return t;
}

void MostraSelezione(const TestataQuestionario& t, const platform::Contesto& ctx)
{
    t.lblAnnoSol->setText(ctx.AnnoSolare);
    // The two blanks keep the same gap as the caption set at creation.
    t.lblTipoPeriodo->setText(ctx.EtichettaPeriodo + QStringLiteral("  "));
    t.lblPeriodo->setText(ctx.Periodo);
    t.lblAnnoGest->setText(ctx.AnnGest);
    t.lblDirettiva->setText(ctx.CodDiret);
    t.lblNprat->setText(ctx.NumPratica);
    t.lblNumDetermina->setText(ctx.NumDetermina);
    t.lblDataDetermina->setText(ctx.DataDetermina);
    t.lblNProt->setText(ctx.NumProtAtto);
}

namespace {

// A tab page that scrolls down but never sideways: its width is part of the window's minimum, so
// nothing on it is ever cut on the right.
class ScorrimentoVerticale : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    // The page's own minimum width plus both frame edges and the vertical bar becomes the minimum
    // of the area. A page needing 600 pixels with no frame and a 16 pixel bar gives at least 616.
    // The bar is counted even while hidden, so that it covers nothing when it appears.
    QSize minimumSizeHint() const override
    {
        QSize minimo = QScrollArea::minimumSizeHint();
        if (widget() != nullptr) {
            const int bordi = frameWidth() * 2 + verticalScrollBar()->sizeHint().width();
            minimo.setWidth(std::max(minimo.width(), widget()->minimumSizeHint().width() + bordi));
        }
        return minimo;
    }

    // QScrollArea bounds its own hint by the font size, so a wide page could get a hint below its
    // minimum; the larger of the two is taken.
    QSize sizeHint() const override
    {
        QSize suggerita = QScrollArea::sizeHint();
        suggerita.setWidth(std::max(suggerita.width(), minimumSizeHint().width()));
        return suggerita;
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        // A page that grows wider (a frame shown) widens the window's minimum.
        if (oggetto == widget() && evento->type() == QEvent::LayoutRequest) {
            // Makes the layout above ask for minimumSizeHint again. QScrollArea installs itself as
            // event filter on the page in setWidget, so no registration is needed here, and the
            // base filter must still run for its own scrolling work.
            updateGeometry();
        }
        return QScrollArea::eventFilter(oggetto, evento);
    }
};

} // namespace

QTabWidget* CreaSchede(QWidget* finestra, const QString (&titoli)[6], QWidget* (&pagine)[6])
{
    auto* SSTab1 = frame::Controllo(new QTabWidget(finestra), "SSTab1");
    for (int i = 0; i < 6; ++i) {
        auto* scorrimento = new ScorrimentoVerticale(SSTab1);
        // Usable only because ScorrimentoVerticale puts the page's full width into the minimum;
        // with a plain scroll area the right side could become unreachable.
        scorrimento->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scorrimento->setObjectName(QStringLiteral("Tab%1").arg(i));
        // The page follows the size of the visible area; without this it would not widen with the
        // window.
        scorrimento->setWidgetResizable(true);
        scorrimento->setFrameShape(QFrame::NoFrame);
        pagine[i] = new QWidget(scorrimento);
        pagine[i]->setObjectName(QStringLiteral("TabPagina%1").arg(i));
        scorrimento->setWidget(pagine[i]);
        SSTab1->addTab(scorrimento, titoli[i]);
    }
    // Titles that do not fit are reached with arrows and do not force a wider window.
    SSTab1->setUsesScrollButtons(true);
    return SSTab1;
}

void DimensionaFinestra(QWidget* finestra)
{
    // At least 130 average characters by 40 lines, or more if the contents ask for it.
    const QSize desiderata(
        std::max(finestra->sizeHint().width(), finestra->fontMetrics().averageCharWidth() * 130),
        std::max(finestra->sizeHint().height(), finestra->fontMetrics().lineSpacing() * 40));
    const QScreen* schermo = QGuiApplication::primaryScreen();
    // At most nine tenths of the free screen area; with no screen known there is no cap.
    const QSize disponibile = schermo != nullptr ? schermo->availableSize() * 9 / 10 : desiderata;
    // The minimum is applied last and so wins over the screen cap. If 910 x 640 is wanted and 1000
    // x 600 is free, the cap is 900 x 540, and that is the size unless the contents need more.
    finestra->resize(
        std::max(std::min(desiderata.width(), disponibile.width()), finestra->minimumSizeHint().width()),
        std::max(std::min(desiderata.height(), disponibile.height()), finestra->minimumSizeHint().height()));
}

PulsantiQuestionario AggiungiPulsanti(QWidget* finestra, QVBoxLayout* principale)
{
    PulsantiQuestionario p;
    p.cmdHelp = frame::Controllo(new QPushButton(finestra->style()->standardIcon(QStyle::SP_DialogHelpButton),
                                                 QStringLiteral("Aiuto"), finestra),
                                 "cmdHelp");
    p.cmdSalva = frame::Controllo(new QPushButton(QStringLiteral("Conferma"), finestra), "cmdSalva");
    p.CmdEsci =
        frame::Controllo(new QPushButton(finestra->style()->standardIcon(QStyle::SP_DialogCloseButton),
                                         QStringLiteral("Esci"), finestra),
                         "CmdEsci");
    // Push buttons inside a QDialog are auto-default from the start, so clearing the default flag
    // alone would still let Enter press one of them.
    for (QPushButton* pulsante : {p.cmdHelp, p.cmdSalva, p.CmdEsci}) {
        pulsante->setAutoDefault(false);
        pulsante->setDefault(false);
    }
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(p.cmdHelp);
    pulsanti->addStretch(1);
    pulsanti->addWidget(p.cmdSalva);
    pulsanti->addWidget(p.CmdEsci);
    principale->addLayout(pulsanti);
    return p;
}

} // namespace questionnaires
