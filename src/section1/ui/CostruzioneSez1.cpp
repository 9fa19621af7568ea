/*
 * Builds the widget tree of the section-1 window and stores its controls in members that the
 * handlers use later. Costruisci lays out the window from top to bottom and calls one builder for
 * each tab. The first two tabs share CostruisciPaginaSpese, which hands its controls back in a
 * PaginaSpese, while the third has its own layout with more totals and an entry panel. The order
 * matters: the third tab connects to the parameter boxes of the second, so the second must exist
 * first. Each grid reads from a ModelloSezione1 owned by the window.
 */
#include "section1/ui/Sez1_Consuntivo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "section1/ui/CaselleParametri.h"
#include "section1/ui/ModelloSezione1.h"

// The builders of the section-1 window: its buttons, header, three tabs and their controls.
namespace section1 {

namespace {

// Makes a box that shows a computed figure: code can write it, but the user can't type in it. The
// minimum width is measured on a sample of nine integer digits with separators and decimals in the
// current font, plus 12 pixels, so an amount of that length stays readable when the layout is
// tight.
QLineEdit* Totale(QWidget* genitore, const QString& nome)
{
    auto* casella = frame::Controllo(new QLineEdit(genitore), nome);
    casella->setReadOnly(true);
    casella->setAlignment(Qt::AlignRight);
    casella->setMinimumWidth(casella->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,00")) + 12);
    return casella;
}

// The view's own selection and editing are off, because the colours of a chosen cell come from
// ModelloSezione1::Evidenzia through the model's data. setModel doesn't take ownership, so the
// caller must give the model a parent. With a font 16 pixels high, rows are 22 pixels high and the
// grid is never shorter than 128.
QTableView* Griglia(QWidget* genitore, ModelloSezione1* modello, const QString& nome)
{
    auto* griglia = frame::Controllo(new QTableView(genitore), nome);
    griglia->setModel(modello);
    griglia->setSelectionMode(QAbstractItemView::NoSelection);
    griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    griglia->verticalHeader()->hide();
    griglia->verticalHeader()->setDefaultSectionSize(griglia->fontMetrics().height() + 6);
    griglia->setMinimumHeight(griglia->fontMetrics().height() * 8);
    return griglia;
}

QPushButton* Pulsante(const QString& testo, const QString& nome, QWidget* genitore)
{
    return frame::Controllo(new QPushButton(testo, genitore), nome);
}

// "." typed into the recognised amount becomes the decimal comma.
class VirgolaDecimale : public QObject
{
public:
    using QObject::QObject;

protected:
    // Handles two events of the box it is installed on: a typed dot, which it replaces, and the
    // user's exit, on which an empty box gets a zero. Other events pass through unchanged.
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        auto* casella = qobject_cast<QLineEdit*>(oggetto);
        // The test is on the text the key produces, not on the key code, so the dot of the numeric
        // keypad counts too. Text that is pasted or set by code doesn't arrive as a "." key press
        // and keeps its dots.
        if (casella && evento->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(evento)->text() == QLatin1String(".")) {
            // insert() writes at the cursor and replaces a selection, as normal typing would:
            // typing "12.5" leaves "12,5". Returning true consumes the key press; otherwise the
            // box would add the dot as well.
            casella->insert(QStringLiteral(","));
            return true;
        }
        // The exit is not consumed: after the zero is written the event still goes on to the box,
        // which needs it to finish its own focus handling.
        if (casella && frame::UscitaDellUtente(evento) && casella->text().isEmpty()) {
            casella->setText(QStringLiteral("0"));
        }
        return QObject::eventFilter(oggetto, evento);
    }
};

// The five service lines as the second and third tabs caption them.
std::array<QString, 5> LineeServizi()
{
    // The position in the array is the line number that CaselleParametri uses for its hours, unit
    // amounts and totals, so reordering the captions would put them beside the wrong boxes.
    return {QStringLiteral("Servizi Individuali"), QStringLiteral("Servizi di Gruppo"),
            QStringLiteral("Servizi di Backoffice"), QStringLiteral("Incentivo Partecipazione"),
            QStringLiteral("Microcredito")};
}

} // namespace

// Must run once, before anything uses the control members, since they are assigned here and in the
// tab builders. The layout is installed on the window itself, and a widget accepts only one.
void Sez1_Consuntivo::Costruisci()
{
    auto* principale = new QVBoxLayout(this);
    auto* pulsanti = new QHBoxLayout;
    cmdRiconVoce = Pulsante(QStringLiteral("Inserisci Totale Riconosciuto"), QStringLiteral("cmdRiconVoce"), this);
    cmdRiepilogoCosti = Pulsante(QStringLiteral("Riepilogo Costi"), QStringLiteral("cmdRiepilogoCosti"), this);
    cmdQQPP = Pulsante(QStringLiteral("Quote Parte"), QStringLiteral("cmdQQPP"), this);
    cmdCancella = Pulsante(QStringLiteral("Cancella"), QStringLiteral("cmdCancella"), this);
    CmdEsci = Pulsante(QStringLiteral("Esci"), QStringLiteral("CmdEsci"), this);
    CmdConfer = Pulsante(QStringLiteral("Conferma"), QStringLiteral("CmdConfer"), this);
    cmdAiuto = frame::Controllo(new QToolButton(this), QStringLiteral("cmdAiuto"));
    CmdEsci->setIcon(frame::Immagini::Icona(QStringLiteral("imgExit")));
    cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    CmdConfer->setIcon(frame::Immagini::Icona(QStringLiteral("imgSalva")));
    // In a dialog, Enter can press an auto-default button even when the focus is in a text box.
    // Turning this off keeps these two from being chosen that way.
    CmdEsci->setAutoDefault(false);
    CmdConfer->setAutoDefault(false);
    // The element type is spelled out because the list mixes QPushButton and QToolButton pointers,
    // from which no common type would be deduced. The order here is the order on screen, from left
    // to right.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdRiconVoce, cmdRiepilogoCosti, cmdQQPP, cmdCancella, CmdEsci,
                                                      CmdConfer, cmdAiuto}) {
        pulsanti->addWidget(w);
    }
    // The stretch takes the spare width, so the buttons stay together on the left.
    pulsanti->addStretch(1);
    principale->addLayout(pulsanti);

    auto* criteri = frame::Controllo(new QGroupBox(QStringLiteral("Criteri Selezionati"), this),
                                     QStringLiteral("frmCriteriSelezionati"));
    auto* griglia = new QGridLayout(criteri);
    // These labels are created without a parent. They get one when they are placed in a layout
    // that belongs to a widget, so a label left out of the layouts would be neither shown nor
    // deleted with the window.
    lblSportello = frame::Etichetta(QStringLiteral("SPORTELLO: "), QStringLiteral("lblSportello"));
    lblIntExt = frame::Etichetta(QStringLiteral("ATTIVITA' IN EST/INT"), QStringLiteral("lblIntExt"));
    lblDatoAnnoGest = frame::EtichettaValore(QStringLiteral("lblDatoAnnoGest"));
    lblDatoDirett = frame::EtichettaValore(QStringLiteral("lblDatoDirett"));
    lblDatoNprat = frame::EtichettaValore(QStringLiteral("lblDatoNprat"));
    lblDatoNdetermina = frame::EtichettaValore(QStringLiteral("lblDatoNdetermina"));
    lblDatodel = frame::EtichettaValore(QStringLiteral("lblDatodel"));
    lblProgetto = frame::EtichettaValore(QStringLiteral("lblProgetto"));
    frame::DisponiCoppie(*griglia,
                         {{new QLabel(QStringLiteral("Anno Gestione")), lblDatoAnnoGest},
                          {new QLabel(QStringLiteral("Direttiva / Bando")), lblDatoDirett},
                          {new QLabel(QStringLiteral("N. pratica")), lblDatoNprat},
                          {new QLabel(QStringLiteral("N. determina")), lblDatoNdetermina},
                          {new QLabel(QStringLiteral("del")), lblDatodel},
                          {new QLabel(QStringLiteral("Progetto")), lblProgetto}},
                         3);
    // Both captions sit in row 2, each across two columns. This relies on the pairs above staying
    // within rows 0 and 1; adding pairs may mean moving these down.
    griglia->addWidget(lblSportello, 2, 0, 1, 2);
    griglia->addWidget(lblIntExt, 2, 2, 1, 2);
    principale->addWidget(criteri);

    auto* frame1 = frame::Controllo(new QGroupBox(this), QStringLiteral("Frame1"));
    auto* date = new QHBoxLayout(frame1);
    lblDataInizio = frame::EtichettaValore(QStringLiteral("lblDataInizio"));
    lblDataFine = frame::EtichettaValore(QStringLiteral("lblDataFine"));
    lblStatoAvanz = frame::EtichettaValore(QStringLiteral("lblStatoAvanz"));
    lblDescStatoAvanz = frame::EtichettaValore(QStringLiteral("lblDescStatoAvanz"));
    // The two dates and lblDescStatoAvanz share the spare width through their stretch of 1, while
    // lblStatoAvanz and the captions keep their natural width.
    date->addWidget(new QLabel(QStringLiteral("Data Inizio")));
    date->addWidget(lblDataInizio, 1);
    date->addWidget(new QLabel(QStringLiteral("Data Fine")));
    date->addWidget(lblDataFine, 1);
    date->addWidget(new QLabel(QStringLiteral("Stato Avanzamento")));
    date->addWidget(lblStatoAvanz);
    date->addWidget(lblDescStatoAvanz, 1);
    principale->addWidget(frame1);

    // CostruisciConsuntivo must come before CostruisciRiconosciuto, which connects to parametri40.
    // The order also fixes the tab indexes: 0 for Istruttoria, 1 for Consuntivo and 2 for
    // Riconosciuto.
    SSTab1 = frame::Controllo(new QTabWidget(this), QStringLiteral("SSTab1"));
    SSTab1->addTab(CostruisciIstruttoria(), QStringLiteral("Istruttoria"));
    SSTab1->addTab(CostruisciConsuntivo(), QStringLiteral("Consuntivo"));
    SSTab1->addTab(CostruisciRiconosciuto(), QStringLiteral("Riconosciuto"));
    // The tabs are the only item here with a stretch, so they take the extra height when the
    // window grows.
    principale->addWidget(SSTab1, 1);

    lblConsuntivoSalvato = frame::Etichetta(
        QStringLiteral("I dati di consuntivo sono stati compilati. Verificare / compilare le sezioni 3 e 4. "
                       "Successivamente il revisore contabile potrà procedere al calcolo del riconosciuto."),
        QStringLiteral("lblConsuntivoSalvato"));
    lblConsuntivoSalvato->setWordWrap(true);
    // A wrapped caption tells the window its height only through its minimum.
    lblConsuntivoSalvato->setMinimumHeight(lblConsuntivoSalvato->fontMetrics().lineSpacing() * 2 + 4);
    // An explicit hide() survives the showing of the window; without it the label would appear
    // together with its parent.
    lblConsuntivoSalvato->hide();
    // The caption is three lines: they are broken as such, whatever the label's width and font.
    lblCompilazioneQQPP = frame::Etichetta(QStringLiteral("La gestione dell'importo riconosciuto\n"
                                                          "e del numero di documenti vidimati\n"
                                                          "delle Quote Parte risulta completa."),
                                           QStringLiteral("lblCompilazioneQQPP"));
    // Room for three lines plus 4 pixels: with a line spacing of 16 the minimum is 52.
    lblCompilazioneQQPP->setMinimumHeight(lblCompilazioneQQPP->fontMetrics().lineSpacing() * 3 + 4);
    lblCompilazioneQQPP->hide();
    principale->addWidget(lblConsuntivoSalvato);
    principale->addWidget(lblCompilazioneQQPP);

    // Connected only after the three tabs are in place: adding the first tab to an empty
    // QTabWidget already emits currentChanged, which would run SSTab1_Click while the window is
    // half built.
    connect(SSTab1, &QTabWidget::currentChanged, this, &Sez1_Consuntivo::SSTab1_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, &Sez1_Consuntivo::cmdAiuto_Click);
    connect(cmdRiepilogoCosti, &QPushButton::clicked, this, &Sez1_Consuntivo::cmdRiepilogoCosti_Click);
    connect(cmdQQPP, &QPushButton::clicked, this, &Sez1_Consuntivo::cmdQQPP_Click);
    connect(cmdRiconVoce, &QPushButton::clicked, this, &Sez1_Consuntivo::cmdRiconVoce_Click);
    connect(CmdConfer, &QPushButton::clicked, this, &Sez1_Consuntivo::CmdConfer_Click);
    connect(cmdCancella, &QPushButton::clicked, this, &Sez1_Consuntivo::cmdCancella_Click);
    connect(CmdEsci, &QPushButton::clicked, this, &Sez1_Consuntivo::CmdEsci_Click);
}

namespace {

// One of the first two tabs: the grid of a state with its total box, then its parameter boxes.
struct PaginaSpese
{
    // Has no parent at first; it gets one when Costruisci adds it to the tab widget, which then
    // owns it and what it contains.
    QWidget* pagina;
    QTableView* griglia;
    QLineEdit* totale;
    CaselleParametri* parametri;
};

// Builds a page of two rows: the expenses group across the full width, then the recipients on the
// left and the service parameters on the right. `stato` goes into the name of the group, so 18
// gives "FrameSpese18", and on to CaselleParametri, which names its boxes with it. The caller
// keeps the returned pointers in members; the struct itself owns nothing.
PaginaSpese CostruisciPaginaSpese(int stato, const QString& titolo, const QString& nomeGriglia,
                                  const QString& nomeTotale, const QString& didascaliaTotale,
                                  const std::array<QString, 5>& linee, ModelloSezione1* modello,
                                  platform::Messaggi& messaggi)
{
    PaginaSpese p{new QWidget, nullptr, nullptr, nullptr};
    auto* layout = new QGridLayout(p.pagina);
    auto* spese = frame::Controllo(new QGroupBox(titolo, p.pagina), QStringLiteral("FrameSpese") + QString::number(stato));
    auto* speseLayout = new QGridLayout(spese);
    p.griglia = Griglia(spese, modello, nomeGriglia);
    // The pointer isn't kept because the object makes itself a child of the grid and lives as long
    // as it does. Larghezze4 has one fraction for each of the four columns of FormatoApprovato, so
    // a model with another format needs other fractions. In a viewport 800 pixels wide they give
    // 16, 50, 550 and 120, unless a header needs more.
    new LarghezzeProporzionali(p.griglia, Larghezze4);
    p.totale = Totale(spese, nomeTotale);
    speseLayout->addWidget(p.griglia, 0, 0, 1, 3);
    // An empty caption means no label at all. The total stays in column 2 either way, and the
    // stretch on column 0 keeps it at the right edge.
    if (!didascaliaTotale.isEmpty()) {
        speseLayout->addWidget(new QLabel(didascaliaTotale), 1, 1, Qt::AlignRight);
    }
    speseLayout->addWidget(p.totale, 1, 2);
    speseLayout->setColumnStretch(0, 1);
    // CaselleParametri is a plain QObject, not a widget, so its two frames have to be placed in
    // the layout one by one below.
    p.parametri = new CaselleParametri(stato, linee, messaggi, p.pagina);
    layout->addWidget(spese, 0, 0, 1, 2);
    layout->addWidget(p.parametri->frameDestinatari, 1, 0);
    layout->addWidget(p.parametri->frameParametri, 1, 1);
    // Extra height goes to the grid's row; the parameter boxes keep theirs.
    layout->setRowStretch(0, 1);
    return p;
}

} // namespace

// State 18. The model is created first because the page builder attaches it to the grid, and it is
// a child of the window because the grid doesn't own it. This tab passes its own captions instead
// of LineeServizi.
QWidget* Sez1_Consuntivo::CostruisciIstruttoria()
{
    modelloIstruttoria = new ModelloSezione1(FormatoApprovato, this);
    const PaginaSpese p = CostruisciPaginaSpese(
        18, QStringLiteral(" Spese approvate"), QStringLiteral("SpesaIstruttoriaFlexGr"),
        QStringLiteral("txtTotIstrutt18"), QStringLiteral("Totale:"),
        {QStringLiteral("Servizi individuali"), QStringLiteral("Servizi di Gruppo"), QStringLiteral("Servizi di Backoffice"),
         QStringLiteral("Incentivo Parteciapzione"), QStringLiteral("Microcredito")},
        modelloIstruttoria, m_ctx.messaggi);
    SpesaIstruttoriaFlexGr = p.griglia;
    txtTotIstrutt18 = p.totale;
    parametri18 = p.parametri;
    return p.pagina;
}

// State 40, with the same structure as the first tab. The empty QString leaves the total without a
// caption. It sets parametri40, which CostruisciRiconosciuto needs.
QWidget* Sez1_Consuntivo::CostruisciConsuntivo()
{
    modelloConsuntivo = new ModelloSezione1(FormatoApprovato, this);
    const PaginaSpese p = CostruisciPaginaSpese(
        40, QStringLiteral(" Spese associate al progetto (quote parte) "), QStringLiteral("SpesaConsuntivoFlexGr"),
        QStringLiteral("txtTotCons40"), QString(), LineeServizi(), modelloConsuntivo, m_ctx.messaggi);
    SpesaConsuntivoFlexGr = p.griglia;
    txtTotCons40 = p.totale;
    parametri40 = p.parametri;
    return p.pagina;
}

// State 60. Row 0 of the page holds the notice about access, row 1 the expenses group and row 2
// the parameter boxes. It requires parametri40 to be set, because it connects to one of its boxes.
QWidget* Sez1_Consuntivo::CostruisciRiconosciuto()
{
    auto* pagina = new QWidget;
    auto* layout = new QGridLayout(pagina);
    lblSezioneNonAccessibile = frame::Etichetta(
        QStringLiteral("L'accesso a questa sezione può avvenire solo da parte del revisore contabile nella "
                       "funzionalità per la certificazione del riconosciuto."),
        QStringLiteral("lblSezioneNonAccessibile"));
    lblSezioneNonAccessibile->setWordWrap(true);
    lblSezioneNonAccessibile->setMinimumHeight(lblSezioneNonAccessibile->fontMetrics().lineSpacing() * 2 + 4);
    // Starts hidden, so row 0 takes no height for it until the label is shown.
    lblSezioneNonAccessibile->hide();
    layout->addWidget(lblSezioneNonAccessibile, 0, 0, 1, 2);

    FrameSpese60 = frame::Controllo(new QGroupBox(QStringLiteral(" Spese riconosciute"), pagina),
                                    QStringLiteral("FrameSpese60"));
    auto* spese = new QGridLayout(FrameSpese60);
    modelloRiconosciuto = new ModelloSezione1(Formato60, this);
    SpesaRiconosciutoFlexGr = Griglia(FrameSpese60, modelloRiconosciuto, QStringLiteral("SpesaRiconosciutoFlexGr"));
    // Unlike on the other tabs the pointer is kept, which makes it possible to call
    // ImpostaFrazioni when the number of columns changes: Formato60 has five columns, Formato59
    // six, and each has its own list of fractions.
    m_larghezzeRiconosciuto = new LarghezzeProporzionali(SpesaRiconosciutoFlexGr, Larghezze60);
    // The click handler takes no cell as argument, so the clicked index is first made the grid's
    // current one, where the handler can find it.
    connect(SpesaRiconosciutoFlexGr, &QTableView::clicked, this, [this](const QModelIndex& indice) {
        SpesaRiconosciutoFlexGr->setCurrentIndex(indice);
        SpesaRiconosciutoFlexGr_Click();
    });
    spese->addWidget(SpesaRiconosciutoFlexGr, 0, 0, 1, 4);

    txtTotQQPP60 = Totale(FrameSpese60, QStringLiteral("txtTotQQPP60"));
    txtTotRicon60 = Totale(FrameSpese60, QStringLiteral("txtTotRicon60"));
    txtTotParam60 = Totale(FrameSpese60, QStringLiteral("txtTotParam60"));
    txtTotQQPP60Riconoscibile = Totale(FrameSpese60, QStringLiteral("txtTotQQPP60Riconoscibile"));
    txtTotQQPPpercentuale = Totale(FrameSpese60, QStringLiteral("txtTotQQPPpercentuale"));
    txtTotQQPP60TUTORAGGIO = Totale(FrameSpese60, QStringLiteral("txtTotQQPP60TUTORAGGIO"));
    txtTotQQPP60TIROCINIO = Totale(FrameSpese60, QStringLiteral("txtTotQQPP60TIROCINIO"));
    lblPercAgg = frame::Etichetta(QStringLiteral("percentuale aggiuntiva (30%):"), QStringLiteral("lblPercAgg"));
    lblTutoraggio = frame::Etichetta(QStringLiteral("Totale Ric. QP Tutoraggio:"), QStringLiteral("lblTutoraggio"));
    Label7 = frame::Etichetta(QStringLiteral("Totale Ric. QP Indennità Tirocinio:"), QStringLiteral("Label7"));
    auto* lblTotParam = frame::Etichetta(QStringLiteral("Totale Parametri:"), QStringLiteral("lblTotParam60"));
    lblTotParam->hide();
    // The grid takes row 0, so the totals start at row 1. The lambda captures `riga` by reference
    // and so uses its value at the time of each call. Columns 0 and 1 hold the left caption and
    // box, 2 and 3 the right ones; rows 1 to 3 are filled on both sides, row 4 only on the right.
    int riga = 1;
    const auto coppia = [&](QLabel* etichetta, QLineEdit* casella, int colonna) {
        spese->addWidget(etichetta, riga, colonna, Qt::AlignRight);
        spese->addWidget(casella, riga, colonna + 1);
    };
    coppia(new QLabel(QStringLiteral("Totale Ric. Quote Parte:")), txtTotQQPP60, 0);
    coppia(Label7, txtTotQQPP60TIROCINIO, 2);
    ++riga;
    coppia(new QLabel(QStringLiteral("Totale Ric. Macrovoci:")), txtTotRicon60, 0);
    coppia(lblTutoraggio, txtTotQQPP60TUTORAGGIO, 2);
    ++riga;
    coppia(lblTotParam, txtTotParam60, 0);
    coppia(lblPercAgg, txtTotQQPPpercentuale, 2);
    ++riga;
    coppia(new QLabel(QStringLiteral("Totale Riconoscibile:")), txtTotQQPP60Riconoscibile, 2);
    cmdNotaCIF = Pulsante(QStringLiteral("Nota"), QStringLiteral("cmdNotaCIF"), FrameSpese60);
    cmdQPcifFORFAIT =
        Pulsante(QStringLiteral("CREA Quota Parte CIF a FORFAIT"), QStringLiteral("cmdQPcifFORFAIT"), FrameSpese60);
    // The two buttons fill the left half of row 4, beside the recognisable total, so `riga` is
    // increased only after them.
    auto* cif = new QHBoxLayout;
    cif->addWidget(cmdQPcifFORFAIT);
    cif->addWidget(cmdNotaCIF);
    spese->addLayout(cif, riga, 0, 1, 2);
    ++riga;

    // The entry panel for a recognised amount lies in row 5 across all four columns. It starts
    // hidden, and its buttons are wired to the window's handlers below.
    FrameCompila = frame::Controllo(new QGroupBox(FrameSpese60), QStringLiteral("FrameCompila"));
    auto* compila = new QGridLayout(FrameCompila);
    txtImportoRicon = frame::Controllo(new QLineEdit(FrameCompila), QStringLiteral("txtImportoRicon"));
    txtImportoRicon->setAlignment(Qt::AlignRight);
    // The filter is a child of the box it watches, so the two are destroyed together and no
    // pointer needs to be kept.
    txtImportoRicon->installEventFilter(new VirgolaDecimale(txtImportoRicon));
    // Made with Totale and so read-only: in this panel only txtImportoRicon accepts typing.
    txtImportoQP = Totale(FrameCompila, QStringLiteral("txtImportoQP"));
    cmdConferma = Pulsante(QStringLiteral("Conferma"), QStringLiteral("cmdConferma"), FrameCompila);
    cmdAnnulla = Pulsante(QStringLiteral("Annulla"), QStringLiteral("cmdAnnulla"), FrameCompila);
    cmdCopia = frame::Controllo(new QToolButton(FrameCompila), QStringLiteral("cmdCopia"));
    cmdCopia->setText(QStringLiteral("<<"));
    compila->addWidget(new QLabel(QStringLiteral("Importo riconosciuto")), 0, 0);
    compila->addWidget(txtImportoRicon, 0, 1);
    compila->addWidget(cmdCopia, 0, 2);
    compila->addWidget(new QLabel(QStringLiteral("Importo quote parte ")), 0, 3);
    compila->addWidget(txtImportoQP, 0, 4);
    compila->addWidget(cmdConferma, 0, 5);
    compila->addWidget(cmdAnnulla, 0, 6);
    FrameCompila->hide();
    spese->addWidget(FrameCompila, riga, 0, 1, 4);
    // The two box columns share the spare width equally, while the caption columns keep their
    // natural size.
    spese->setColumnStretch(1, 1);
    spese->setColumnStretch(3, 1);
    connect(cmdConferma, &QPushButton::clicked, this, &Sez1_Consuntivo::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &Sez1_Consuntivo::cmdAnnulla_Click);
    connect(cmdCopia, &QToolButton::clicked, this, &Sez1_Consuntivo::cmdCopia_Click);
    connect(cmdNotaCIF, &QPushButton::clicked, this, &Sez1_Consuntivo::cmdNotaCIF_Click);
    connect(cmdQPcifFORFAIT, &QPushButton::clicked, this, &Sez1_Consuntivo::cmdQPcifFORFAIT_Click);

    // Must exist before the two connections below, the first of which has it as receiver. Both use
    // textChanged, which is emitted for text written by code as well as typed, so loading figures
    // triggers the recomputation too.
    parametri60 = new CaselleParametri(60, LineeServizi(), m_ctx.messaggi, pagina);
    // A change of the recipients' total of the final statement also recomputes the recognised one.
    connect(parametri40->txtF1MF, &QLineEdit::textChanged, parametri60, &CaselleParametri::CalcolaTotaleDestinatari);
    // Passes the recomputed services total of state 60 on to the window each time the text of that
    // box changes.
    connect(parametri60->txtTotServizi, &QLineEdit::textChanged, this,
            &Sez1_Consuntivo::PopolaSpesaRiconosciutoTotaleParametri);
    layout->addWidget(FrameSpese60, 1, 0, 1, 2);
    layout->addWidget(parametri60->frameDestinatari, 2, 0);
    layout->addWidget(parametri60->frameParametri, 2, 1);
    // As on the other tabs, the row with the grid gets the extra height.
    layout->setRowStretch(1, 1);
    return pagina;
}

} // namespace section1
