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

#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "section1/ui/CaselleParametri.h"
#include "section1/ui/ModelloSezione1.h"

// The builders of the section-1 window: its buttons, header, three tabs and their controls.
namespace section1 {

namespace {

QLineEdit* Totale(QWidget* genitore, const QString& nome)
{
    auto* casella = frame::Controllo(new QLineEdit(genitore), nome);
    casella->setReadOnly(true);
    casella->setAlignment(Qt::AlignRight);
    casella->setMinimumWidth(casella->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,00")) + 12);
    return casella;
}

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
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        auto* casella = qobject_cast<QLineEdit*>(oggetto);
        if (casella && evento->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(evento)->text() == QLatin1String(".")) {
            casella->insert(QStringLiteral(","));
            return true;
        }
        if (casella && evento->type() == QEvent::FocusOut && casella->text().isEmpty()) {
            casella->setText(QStringLiteral("0"));
        }
        return QObject::eventFilter(oggetto, evento);
    }
};

} // namespace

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
    CmdEsci->setAutoDefault(false);
    CmdConfer->setAutoDefault(false);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdRiconVoce, cmdRiepilogoCosti, cmdQQPP, cmdCancella, CmdEsci,
                                                      CmdConfer, cmdAiuto}) {
        pulsanti->addWidget(w);
    }
    pulsanti->addStretch(1);
    principale->addLayout(pulsanti);

    auto* criteri = frame::Controllo(new QGroupBox(QStringLiteral("Criteri Selezionati"), this),
                                     QStringLiteral("frmCriteriSelezionati"));
    auto* griglia = new QGridLayout(criteri);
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
    griglia->addWidget(lblSportello, 2, 0, 1, 2);
    griglia->addWidget(lblIntExt, 2, 2, 1, 2);
    principale->addWidget(criteri);

    auto* frame1 = frame::Controllo(new QGroupBox(this), QStringLiteral("Frame1"));
    auto* date = new QHBoxLayout(frame1);
    lblDataInizio = frame::EtichettaValore(QStringLiteral("lblDataInizio"));
    lblDataFine = frame::EtichettaValore(QStringLiteral("lblDataFine"));
    lblStatoAvanz = frame::EtichettaValore(QStringLiteral("lblStatoAvanz"));
    lblDescStatoAvanz = frame::EtichettaValore(QStringLiteral("lblDescStatoAvanz"));
    date->addWidget(new QLabel(QStringLiteral("Data Inizio")));
    date->addWidget(lblDataInizio, 1);
    date->addWidget(new QLabel(QStringLiteral("Data Fine")));
    date->addWidget(lblDataFine, 1);
    date->addWidget(new QLabel(QStringLiteral("Stato Avanzamento")));
    date->addWidget(lblStatoAvanz);
    date->addWidget(lblDescStatoAvanz, 1);
    principale->addWidget(frame1);

    SSTab1 = frame::Controllo(new QTabWidget(this), QStringLiteral("SSTab1"));
    SSTab1->addTab(CostruisciIstruttoria(), QStringLiteral("Istruttoria"));
    SSTab1->addTab(CostruisciConsuntivo(), QStringLiteral("Consuntivo"));
    SSTab1->addTab(CostruisciRiconosciuto(), QStringLiteral("Riconosciuto"));
    principale->addWidget(SSTab1, 1);

    lblConsuntivoSalvato = frame::Etichetta(
        QStringLiteral("I dati di consuntivo sono stati compilati. Verificare / compilare le sezioni 3 e 4. "
                       "Successivamente il revisore contabile potrà procedere al calcolo del riconosciuto."),
        QStringLiteral("lblConsuntivoSalvato"));
    lblConsuntivoSalvato->setWordWrap(true);
    lblConsuntivoSalvato->hide();
    lblCompilazioneQQPP = frame::Etichetta(
        QStringLiteral("   La gestione dell'importo riconosciuto           e del numero di documenti vidimati     "
                       "         delle Quote Parte risulta completa."),
        QStringLiteral("lblCompilazioneQQPP"));
    lblCompilazioneQQPP->setWordWrap(true);
    lblCompilazioneQQPP->hide();
    principale->addWidget(lblConsuntivoSalvato);
    principale->addWidget(lblCompilazioneQQPP);

    connect(SSTab1, &QTabWidget::currentChanged, this, &Sez1_Consuntivo::SSTab1_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, &Sez1_Consuntivo::cmdAiuto_Click);
    connect(cmdRiepilogoCosti, &QPushButton::clicked, this, &Sez1_Consuntivo::cmdRiepilogoCosti_Click);
    connect(cmdQQPP, &QPushButton::clicked, this, &Sez1_Consuntivo::cmdQQPP_Click);
    connect(cmdRiconVoce, &QPushButton::clicked, this, &Sez1_Consuntivo::cmdRiconVoce_Click);
    connect(CmdConfer, &QPushButton::clicked, this, &Sez1_Consuntivo::CmdConfer_Click);
    connect(cmdCancella, &QPushButton::clicked, this, &Sez1_Consuntivo::cmdCancella_Click);
    connect(CmdEsci, &QPushButton::clicked, this, &Sez1_Consuntivo::CmdEsci_Click);
}

QWidget* Sez1_Consuntivo::CostruisciIstruttoria()
{
    auto* pagina = new QWidget;
    auto* layout = new QGridLayout(pagina);
    auto* spese = frame::Controllo(new QGroupBox(QStringLiteral(" Spese approvate"), pagina),
                                   QStringLiteral("FrameSpese18"));
    auto* speseLayout = new QGridLayout(spese);
    modelloIstruttoria = new ModelloSezione1(FormatoApprovato, this);
    SpesaIstruttoriaFlexGr = Griglia(spese, modelloIstruttoria, QStringLiteral("SpesaIstruttoriaFlexGr"));
    new LarghezzeProporzionali(SpesaIstruttoriaFlexGr, Larghezze4);
    txtTotIstrutt18 = Totale(spese, QStringLiteral("txtTotIstrutt18"));
    speseLayout->addWidget(SpesaIstruttoriaFlexGr, 0, 0, 1, 3);
    speseLayout->addWidget(new QLabel(QStringLiteral("Totale:")), 1, 1, Qt::AlignRight);
    speseLayout->addWidget(txtTotIstrutt18, 1, 2);
    speseLayout->setColumnStretch(0, 1);
    parametri18 = new CaselleParametri(18,
                                       {QStringLiteral("Servizi individuali"), QStringLiteral("Servizi di Gruppo"),
                                        QStringLiteral("Servizi di Backoffice"),
                                        QStringLiteral("Incentivo Parteciapzione"), QStringLiteral("Microcredito")},
                                       m_ctx.messaggi, pagina);
    layout->addWidget(spese, 0, 0, 1, 2);
    layout->addWidget(parametri18->frameDestinatari, 1, 0);
    layout->addWidget(parametri18->frameParametri, 1, 1);
    layout->setRowStretch(0, 1);
    return pagina;
}

QWidget* Sez1_Consuntivo::CostruisciConsuntivo()
{
    auto* pagina = new QWidget;
    auto* layout = new QGridLayout(pagina);
    auto* spese = frame::Controllo(new QGroupBox(QStringLiteral(" Spese associate al progetto (quote parte) "), pagina),
                                   QStringLiteral("FrameSpese40"));
    auto* speseLayout = new QGridLayout(spese);
    modelloConsuntivo = new ModelloSezione1(FormatoApprovato, this);
    SpesaConsuntivoFlexGr = Griglia(spese, modelloConsuntivo, QStringLiteral("SpesaConsuntivoFlexGr"));
    new LarghezzeProporzionali(SpesaConsuntivoFlexGr, Larghezze4);
    txtTotCons40 = Totale(spese, QStringLiteral("txtTotCons40"));
    speseLayout->addWidget(SpesaConsuntivoFlexGr, 0, 0, 1, 2);
    speseLayout->addWidget(txtTotCons40, 1, 1);
    speseLayout->setColumnStretch(0, 1);
    parametri40 = new CaselleParametri(40,
                                       {QStringLiteral("Servizi Individuali"), QStringLiteral("Servizi di Gruppo"),
                                        QStringLiteral("Servizi di Backoffice"),
                                        QStringLiteral("Incentivo Partecipazione"), QStringLiteral("Microcredito")},
                                       m_ctx.messaggi, pagina);
    layout->addWidget(spese, 0, 0, 1, 2);
    layout->addWidget(parametri40->frameDestinatari, 1, 0);
    layout->addWidget(parametri40->frameParametri, 1, 1);
    layout->setRowStretch(0, 1);
    return pagina;
}

QWidget* Sez1_Consuntivo::CostruisciRiconosciuto()
{
    auto* pagina = new QWidget;
    auto* layout = new QGridLayout(pagina);
    lblSezioneNonAccessibile = frame::Etichetta(
        QStringLiteral("L'accesso a questa sezione può avvenire solo da parte del revisore contabile nella "
                       "funzionalità per la certificazione del riconosciuto."),
        QStringLiteral("lblSezioneNonAccessibile"));
    lblSezioneNonAccessibile->setWordWrap(true);
    lblSezioneNonAccessibile->hide();
    layout->addWidget(lblSezioneNonAccessibile, 0, 0, 1, 2);

    FrameSpese60 = frame::Controllo(new QGroupBox(QStringLiteral(" Spese riconosciute"), pagina),
                                    QStringLiteral("FrameSpese60"));
    auto* spese = new QGridLayout(FrameSpese60);
    modelloRiconosciuto = new ModelloSezione1(Formato60, this);
    SpesaRiconosciutoFlexGr = Griglia(FrameSpese60, modelloRiconosciuto, QStringLiteral("SpesaRiconosciutoFlexGr"));
    m_larghezzeRiconosciuto = new LarghezzeProporzionali(SpesaRiconosciutoFlexGr, Larghezze60);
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
    auto* cif = new QHBoxLayout;
    cif->addWidget(cmdQPcifFORFAIT);
    cif->addWidget(cmdNotaCIF);
    spese->addLayout(cif, riga, 0, 1, 2);
    ++riga;

    FrameCompila = frame::Controllo(new QGroupBox(FrameSpese60), QStringLiteral("FrameCompila"));
    auto* compila = new QGridLayout(FrameCompila);
    txtImportoRicon = frame::Controllo(new QLineEdit(FrameCompila), QStringLiteral("txtImportoRicon"));
    txtImportoRicon->setAlignment(Qt::AlignRight);
    txtImportoRicon->installEventFilter(new VirgolaDecimale(txtImportoRicon));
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
    spese->setColumnStretch(1, 1);
    spese->setColumnStretch(3, 1);
    connect(cmdConferma, &QPushButton::clicked, this, &Sez1_Consuntivo::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &Sez1_Consuntivo::cmdAnnulla_Click);
    connect(cmdCopia, &QToolButton::clicked, this, &Sez1_Consuntivo::cmdCopia_Click);
    connect(cmdNotaCIF, &QPushButton::clicked, this, &Sez1_Consuntivo::cmdNotaCIF_Click);
    connect(cmdQPcifFORFAIT, &QPushButton::clicked, this, &Sez1_Consuntivo::cmdQPcifFORFAIT_Click);

    parametri60 = new CaselleParametri(60,
                                       {QStringLiteral("Servizi Individuali"), QStringLiteral("Servizi di Gruppo"),
                                        QStringLiteral("Servizi di Backoffice"),
                                        QStringLiteral("Incentivo Partecipazione"), QStringLiteral("Microcredito")},
                                       m_ctx.messaggi, pagina);
    // A change of the recipients' total of the final statement also recomputes the recognised one.
    connect(parametri40->txtF1MF, &QLineEdit::textChanged, parametri60, &CaselleParametri::CalcolaTotaleDestinatari);
    connect(parametri60->txtTotServizi, &QLineEdit::textChanged, this,
            &Sez1_Consuntivo::PopolaSpesaRiconosciutoTotaleParametri);
    layout->addWidget(FrameSpese60, 1, 0, 1, 2);
    layout->addWidget(parametri60->frameDestinatari, 2, 0);
    layout->addWidget(parametri60->frameParametri, 2, 1);
    layout->setRowStretch(1, 1);
    return pagina;
}

} // namespace section1
