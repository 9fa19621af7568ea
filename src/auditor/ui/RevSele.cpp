/*
 * Shows the auditor tied to the current project's report, under the project's own data, and lets
 * the user replace it from a grid of the registry. The constructor fills the grid once and leaves
 * the window in the details view. CmdSele2 and CmdEsci2 serve both views, and their captions are
 * the state the slots test. A confirmed choice is written at once, then read back into the boxes.
 * m_idRendiconto keeps the key last read: it decides the closing caption and the row proposed when
 * the grid opens.
 */
#include "auditor/ui/RevSele.h"

#include <utility>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "auditor/AnagraficaRevisori.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "frame/ui/LarghezzaIntestazione.h"
#include "home/ui/ModelloRighe.h"
#include "platform/Errore.h"

namespace auditor {

using frame::Controllo;

namespace {

// An unset date gives an empty cell; 5 March 2007 gives 05/03/2007.
QString Data(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

RevSele::RevSele(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("RevSele"));
    setWindowTitle(QStringLiteral("Selezione Revisore"));

    auto* criteri = Controllo(new QFrame(this), QStringLiteral("FrameCriteri"));
    criteri->setFrameShape(QFrame::StyledPanel);
    lblProgrConvenzione = frame::EtichettaValore(QStringLiteral("lblProgrConvenzione"));
    LblObiettivo = frame::EtichettaValore(QStringLiteral("LblObiettivo"));
    lblDirettiva = frame::EtichettaValore(QStringLiteral("lblDirettiva"));
    lblNumPratica = frame::EtichettaValore(QStringLiteral("lblNumPratica"));
    lblNumDetermina = frame::EtichettaValore(QStringLiteral("lblNumDetermina"));
    lblDataDetermina = frame::EtichettaValore(QStringLiteral("lblDataDetermina"));
    lblConvenzioneRep = frame::EtichettaValore(QStringLiteral("lblConvenzioneRep"));
    auto* griglia = new QGridLayout(criteri);
    griglia->addWidget(new QLabel(QStringLiteral(" Criteri Selezionati "), criteri), 0, 0, 1, 8);
    const QList<QPair<const char*, QLabel*>> coppie = {
        {"Convenzione", lblProgrConvenzione}, {"Obiettivo", LblObiettivo},     {"Direttiva", lblDirettiva},
        {"N. pratica", lblNumPratica},        {"N. determina", lblNumDetermina}, {"del", lblDataDetermina},
        {"Num. Prot. Atto ", lblConvenzioneRep}};
    // The first three pairs go on row 1 and the other four on row 2, each taking a caption column
    // and a value column. Index 4 gives row 2 and (4 - 3) * 2 = 2, so its caption is in column 2
    // and its value in column 3. The last pair ends in column 7, which is why the heading above
    // spans 8 columns. A pair added at the end would need that span widened.
    for (int i = 0; i < coppie.size(); ++i) {
        const int riga = i < 3 ? 1 : 2;
        const int colonna = (i < 3 ? i : i - 3) * 2;
        griglia->addWidget(new QLabel(QString::fromUtf8(coppie[i].first), criteri), riga, colonna);
        griglia->addWidget(coppie[i].second, riga, colonna + 1);
        griglia->setColumnStretch(colonna + 1, 1);
    }

    frmRevisore = Controllo(new QFrame(this), QStringLiteral("frmRevisore"));
    frmRevisore->setFrameShape(QFrame::StyledPanel);
    // The boxes are made as children of frmRevisore because they are later found through it, both
    // to make them read-only and to clear them. A box with a parent outside that frame would
    // escape both loops.
    auto casella = [this](const char* nome) { return Controllo(new QLineEdit(frmRevisore), QString::fromLatin1(nome)); };
    txtSocieta = casella("txtSocieta");
    txtNome = casella("txtNome");
    txtCognome = casella("txtCognome");
    txtCodFiscale = casella("txtCodFiscale");
    txtEMail = casella("txtEMail");
    txtIndirRes = casella("txtIndirRes");
    txtCapRes = casella("txtCapRes");
    lblComResDes = frame::EtichettaValore(QStringLiteral("lblComResDes"));
    lblCodComuneRes = frame::EtichettaValore(QStringLiteral("lblCodComuneRes"));
    lblProvRes = frame::EtichettaValore(QStringLiteral("lblProvRes"));
    // The widest code and province whole, with the box's frame and margins.
    for (const auto& [casella, esempio] : {std::pair{lblCodComuneRes, QStringLiteral("ZZ00000")},
                                           std::pair{lblProvRes, QStringLiteral("ZZZZ")}}) {
        // The sample text serves only to measure the label: the minimum width taken from it stays
        // after the text is cleared. Within this loop casella is the label and hides the lambda of
        // the same name, which is usable again below.
        casella->setText(esempio);
        casella->setMinimumWidth(casella->sizeHint().width());
        casella->clear();
    }
    txtPrefRes = casella("txtPrefRes");
    txtTelRes = casella("txtTelRes");
    TxtPrefFax = casella("TxtPrefFax");
    TxtFax = casella("TxtFax");
    txtNDM = casella("txtNDM");
    txtDataIscrGG = casella("txtDataIscrGG");
    txtDataIscrMM = casella("txtDataIscrMM");
    txtDataIscrAA = casella("txtDataIscrAA");
    txtDataPubblGG = casella("txtDataPubblGG");
    txtDataPubblMM = casella("txtDataPubblMM");
    txtDataPubblAA = casella("txtDataPubblAA");
    txtNPubbl = casella("txtNPubbl");
    // Puts two or three boxes side by side. The third is given only for dates, and its presence
    // also adds the format hint. The layout returned has no owner until aggiungi places it in the
    // grid.
    auto coppia = [this](QLineEdit* a, QLineEdit* b, QLineEdit* c = nullptr) {
        auto* riga = new QHBoxLayout;
        for (QLineEdit* parte : {a, b, c}) {
            if (parte != nullptr) {
                riga->addWidget(parte);
            }
        }
        if (c != nullptr) {
            riga->addWidget(new QLabel(QStringLiteral("(gg / mm / aaaa)"), frmRevisore));
        }
        return riga;
    };
    auto* dettagli = new QGridLayout(frmRevisore);
    int riga = 0;
    // Adds one captioned row and moves riga on, so the order of the calls is the order on screen.
    // Exactly one of controllo and gruppo is to be given: the layout is used only when the widget
    // is null.
    auto aggiungi = [&](const char* didascalia, QWidget* controllo, QLayout* gruppo = nullptr) {
        dettagli->addWidget(new QLabel(QString::fromUtf8(didascalia), frmRevisore), riga, 0);
        if (controllo != nullptr) {
            dettagli->addWidget(controllo, riga, 1);
        } else {
            dettagli->addLayout(gruppo, riga, 1);
        }
        ++riga;
    };
    // The heading takes row 0 across both columns, and the increment leaves riga at 1 for the
    // first call of aggiungi.
    dettagli->addWidget(new QLabel(QStringLiteral(" REVISORE "), frmRevisore), riga++, 0, 1, 2);
    aggiungi("Società", txtSocieta);
    aggiungi("Nome", txtNome);
    aggiungi("Cognome", txtCognome);
    aggiungi("Cod.Fisc. / P.IVA", txtCodFiscale);
    aggiungi("E-mail", txtEMail);
    aggiungi("Indirizzo", txtIndirRes);
    aggiungi("C.A.P.", txtCapRes);
    auto* comune = new QHBoxLayout;
    comune->addWidget(lblComResDes, 1);
    comune->addWidget(new QLabel(QStringLiteral("codice istat"), frmRevisore));
    comune->addWidget(lblCodComuneRes);
    comune->addWidget(new QLabel(QStringLiteral("Prov."), frmRevisore));
    comune->addWidget(lblProvRes);
    aggiungi("Comune", nullptr, comune);
    aggiungi("Telefono", nullptr, coppia(txtPrefRes, txtTelRes));
    aggiungi("Fax", nullptr, coppia(TxtPrefFax, TxtFax));
    aggiungi("N° D.M. iscrizione revisore", txtNDM);
    aggiungi("Data iscrizione revisore", nullptr, coppia(txtDataIscrGG, txtDataIscrMM, txtDataIscrAA));
    aggiungi("Iscrizione pubblicata su Gazzetta Ufficiale n.", txtNPubbl);
    aggiungi("Data pubbl. iscrizione", nullptr, coppia(txtDataPubblGG, txtDataPubblMM, txtDataPubblAA));
    dettagli->setColumnStretch(1, 1);

    frmGriglia = Controllo(new QFrame(this), QStringLiteral("frmGriglia"));
    frmGriglia->setFrameShape(QFrame::StyledPanel);
    // These 21 headings must keep the order of the values put into righe further down. Column 0 is
    // the auditor's key, which CmdSele2_Click reads back. The two untitled columns hold the
    // telephone and fax numbers, each after the column with its prefix.
    m_modello = new home::ModelloRighe(
        {QStringLiteral("IdRevisore"), QStringLiteral("Nome"), QStringLiteral("Cognome"),
         QStringLiteral("Codice Fiscale"), QStringLiteral("Società"), QStringLiteral("Comune"), QStringLiteral("Prov."),
         QStringLiteral("Indirizzo"), QStringLiteral("Cod_Comune"), QStringLiteral("CAP"), QStringLiteral("Tel."),
         QString(), QStringLiteral("Fax"), QString(), QStringLiteral("E-mail"), QStringLiteral("N° D.M. iscrizione"),
         QStringLiteral("Data iscrizione"), QStringLiteral("N° pubbl. iscriz."), QStringLiteral("Data pubbl. iscriz."),
         QStringLiteral("Comuni.Cap"), QStringLiteral("Prefisso")},
        this);
    GridRevisori = home::CreaGriglia(frmGriglia, m_modello, QStringLiteral("GridRevisori"));
    GridRevisori->setMinimumHeight(160);
    auto* grigliaLayout = new QVBoxLayout(frmGriglia);
    grigliaLayout->addWidget(new QLabel(QStringLiteral(" Seleziona un Revisore dalla griglia "), frmGriglia));
    grigliaLayout->addWidget(GridRevisori);

    LblMsg = Controllo(new QLabel(QStringLiteral("La pratica è stata trasmessa, impossibile modificare la selezione "
                                                 "del revisore"),
                                  this),
                       QStringLiteral("LblMsg"));
    LblMsg->setWordWrap(true);
    LblMsg->hide();
    // The two buttons get no caption here: VistaDettaglio gives the first ones. The slots compare
    // these texts to know which view is open, so a caption changed in one place must be changed in
    // the comparisons too.
    CmdSele2 = Controllo(new QPushButton(this), QStringLiteral("CmdSele2"));
    CmdEsci2 = Controllo(new QPushButton(this), QStringLiteral("CmdEsci2"));
    cmdAiuto = Controllo(new QToolButton(this), QStringLiteral("cmdAiuto"));
    cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    cmdAiuto->setIconSize(QSize(32, 32));
    connect(CmdSele2, &QPushButton::clicked, this, &RevSele::CmdSele2_Click);
    connect(CmdEsci2, &QPushButton::clicked, this, &RevSele::CmdEsci2_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, &RevSele::cmdAiuto_Click);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(LblMsg, 1);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addWidget(CmdSele2);
    pulsanti->addWidget(CmdEsci2);
    // Tab meets the buttons as they are drawn.
    frame::OrdineTab({cmdAiuto, CmdSele2, CmdEsci2});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteri);
    layout->addWidget(frmRevisore);
    layout->addWidget(frmGriglia, 1);
    // With the grid hidden the room it leaves stays below the details: the criteria and the details
    // keep their height.
    layout->addStretch();
    layout->addLayout(pulsanti);

    // Nothing typed into the details is saved.
    for (QLineEdit* dettaglio : frmRevisore->findChildren<QLineEdit*>()) {
        dettaglio->setReadOnly(true);
    }

    // A project without an agreement number holds -1: shown as nothing.
    lblProgrConvenzione->setText(m_ctx.ProgrConvenzione < 0 ? QString() : QString::number(m_ctx.ProgrConvenzione));
    LblObiettivo->setText(m_ctx.Obiettivo);
    lblDirettiva->setText(m_ctx.CodDiret + QStringLiteral(" - ") + m_ctx.AnnGest);
    lblNumPratica->setText(m_ctx.NumPratica);
    lblNumDetermina->setText(m_ctx.NumDetermina);
    lblDataDetermina->setText(m_ctx.DataDetermina);
    lblConvenzioneRep->setText(m_ctx.ConvenzioneRep);

    QList<QStringList> righe;
    // For a regional auditor the grid shows 0 as the decree and publication numbers, while
    // MostraDatiRevisore leaves those boxes empty.
    for (const Revisore& r : ElencoRevisori(m_ctx.BaseDatiAperta())) {
        righe << QStringList{r.idRevisore, r.nome,          r.cognome,     r.codiceFiscale, r.societa,
                             r.comune,     r.prov,          r.indirizzo,   r.codComune,     r.cap,
                             r.prefissoTel, r.numeroTel,    r.prefissoFax, r.numeroFax,     r.email,
                             r.regionale ? QStringLiteral("0") : r.numDM,
                             Data(r.dataDM),
                             r.regionale ? QStringLiteral("0") : r.numPubbl,
                             Data(r.dataPubbl),
                             r.capComune,   r.prefissoComune};
    }
    // Kept for ArchivioVuoto, which showEvent asks on the first showing. The list is not read
    // again while the window lives.
    m_righe = static_cast<int>(righe.size());
    m_modello->Imposta(righe);
    // The names and the other data whole; the grid scrolls sideways.
    GridRevisori->resizeColumnsToContents();
    frame::AllargaAlleIntestazioni(*GridRevisori->horizontalHeader());
    // The auditor is read before the view is set, because VistaDettaglio chooses the closing
    // caption from m_idRendiconto.
    LeggiRevisoreRendiconto();
    VistaDettaglio();
    // CmdSele2 is the only way to the grid, so disabling it keeps a transmitted report in the
    // details view.
    if (m_ctx.RendicontoTrasmesso) {
        LblMsg->show();
        CmdSele2->setEnabled(false);
    }
    // The height is asked after VistaDettaglio has hidden the grid, so the window opens without
    // room for it.
    resize(760, sizeHint().height());
}

// Keeps m_idRendiconto and the boxes in step: a report with an auditor sets both, one without
// leaves an empty key and empty boxes. It runs at construction and again after each confirmed
// choice, so the window shows what was stored and not what was clicked.
void RevSele::LeggiRevisoreRendiconto()
{
    const std::optional<Revisore> revisore = RevisoreRendiconto(m_ctx);
    m_idRendiconto = revisore ? revisore->idRevisore : QString();
    if (revisore) {
        MostraDatiRevisore(*revisore);
    } else {
        PulisciDatiRevisore();
    }
}

// Returns to the details from any state: at the start, after "Annulla" and after a confirmed
// choice. The caption "Ok" or "Esci" depends on whether the report has an auditor, so
// m_idRendiconto must be up to date before the call.
void RevSele::VistaDettaglio()
{
    CmdSele2->setText(QStringLiteral("Seleziona"));
    CmdEsci2->setText(m_idRendiconto.isEmpty() ? QStringLiteral("Esci") : QStringLiteral("Ok"));
    // Asked before hide(), after which the answer would be false in any case. During construction
    // it is false too, as the window is not on screen yet, and the resizing is skipped.
    const bool grigliaAperta = frmGriglia->isVisible();
    frmGriglia->hide();
    if (grigliaAperta) {
        // The window gives back the height the grid took (its least size follows the layout first).
        layout()->activate();
        resize(width(), sizeHint().height());
    }
}

// A window can receive more than one show event, for example when it is hidden and shown again.
// The flag limits the choice of focus and the empty registry's message to the first.
void RevSele::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!m_primaAttivazione) {
        return;
    }
    m_primaAttivazione = false;
    (CmdSele2->isEnabled() ? CmdSele2 : CmdEsci2)->setFocus();
    // The call is deferred to the event loop with this window as its context, so it is dropped if
    // the window is destroyed first. The reject() that follows the message ends the modal loop
    // started by ApriRevSele.
    if (ArchivioVuoto()) {
        // Told once the window is on screen, then closed.
        QTimer::singleShot(0, this, [this] {
            m_ctx.messaggi.Mostra(QStringLiteral("Nessun Revisore ancora inserito in Anagrafica Revisori. Funzione di "
                                                 "Selezione Revisore non disponibile."),
                                  QStringLiteral("Selezione Revisore"), platform::Icona::Critico);
            reject();
        });
    }
}

// Copies the auditor into the boxes, overwriting every one of them, so no value of the auditor
// shown before is left behind.
void RevSele::MostraDatiRevisore(const Revisore& r)
{
    txtCognome->setText(r.cognome);
    txtNome->setText(r.nome);
    txtSocieta->setText(r.societa);
    txtCodFiscale->setText(r.codiceFiscale);
    lblComResDes->setText(r.comune);
    lblCodComuneRes->setText(r.codComune);
    lblProvRes->setText(r.prov);
    txtCapRes->setText(r.cap);
    txtIndirRes->setText(r.indirizzo);
    txtPrefRes->setText(r.prefissoTel);
    txtTelRes->setText(r.numeroTel);
    TxtPrefFax->setText(r.prefissoFax);
    TxtFax->setText(r.numeroFax);
    txtEMail->setText(r.email);
    // A regional auditor has neither decree nor publication data shown: the empty texts chosen
    // here leave the two numbers and all six date boxes blank.
    const QString dm = r.regionale ? QString() : GiornoMeseAnno(r.dataDM);
    const QString pubbl = r.regionale ? QString() : GiornoMeseAnno(r.dataPubbl);
    txtNDM->setText(r.regionale ? QString() : r.numDM);
    txtNPubbl->setText(r.regionale ? QString() : r.numPubbl);
    // The date text is cut by position: two characters for the day, two for the month and the rest
    // for the year, so 05032007 fills the boxes with 05, 03 and 2007. An empty text gives three
    // empty pieces, so an absent date needs no case of its own.
    txtDataIscrGG->setText(dm.mid(0, 2));
    txtDataIscrMM->setText(dm.mid(2, 2));
    txtDataIscrAA->setText(dm.mid(4));
    txtDataPubblGG->setText(pubbl.mid(0, 2));
    txtDataPubblMM->setText(pubbl.mid(2, 2));
    txtDataPubblAA->setText(pubbl.mid(4));
}

// The boxes can be cleared by type, but the labels are named one by one: the frame's other labels
// are the captions, which must stay.
void RevSele::PulisciDatiRevisore()
{
    for (QLineEdit* dettaglio : frmRevisore->findChildren<QLineEdit*>()) {
        dettaglio->clear();
    }
    for (QLabel* etichetta : {lblComResDes, lblCodComuneRes, lblProvRes}) {
        etichetta->clear();
    }
}

// One button carries out two steps, told apart by its caption. "Seleziona" opens the grid on the
// report's auditor and returns; "Conferma" stores the current row's auditor and goes back to the
// details.
void RevSele::CmdSele2_Click()
{
    try {
        if (CmdSele2->text() == QLatin1String("Seleziona")) {
            frmGriglia->show();
            CmdSele2->setText(QStringLiteral("Conferma"));
            CmdEsci2->setText(QStringLiteral("Annulla"));
            int corrente = -1;
            // Looks for the row of the report's auditor by its key. Without an auditor, or with
            // one that is not in the list, corrente stays -1 and no row is proposed; the test on
            // the empty key keeps it from matching a row whose key is empty.
            for (int i = 0; i < m_modello->rowCount(); ++i) {
                if (!m_idRendiconto.isEmpty() && m_modello->Cella(i, 0) == m_idRendiconto) {
                    corrente = i;
                    break;
                }
            }
            home::ImpostaRigaCorrente(GridRevisori, corrente);
            return;
        }
        const QString scelto = m_modello->Cella(home::RigaCorrente(GridRevisori), 0);
        // Without a key there is nothing to store: the grid stays open, so the user can pick a row
        // and confirm again.
        if (scelto.isEmpty()) {
            m_ctx.messaggi.Mostra(QStringLiteral("Selezionare un revisore dalla griglia."),
                                  QStringLiteral("Seleziona Revisore"), platform::Icona::Critico);
            return;
        }
        // The write comes first. If it throws, the two calls below are skipped: the grid stays
        // open, the boxes still show the previous auditor, and the user can retry or cancel.
        ImpostaRevisoreRendiconto(m_ctx, scelto);
        LeggiRevisoreRendiconto();
        VistaDettaglio();
    } catch (const platform::Errore& errore) {
        // Only platform::Errore is turned into a message here; an exception of another type passes
        // through.
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
    }
}

// "Annulla" closes only the grid: nothing has been written at that point, so there is nothing to
// undo. With either of the other captions the window closes through accept(), even when no auditor
// was chosen, so the dialog's result does not tell whether the choice changed.
void RevSele::CmdEsci2_Click()
{
    if (CmdEsci2->text() == QLatin1String("Annulla")) {
        VistaDettaglio();
        return;
    }
    accept();
}

void RevSele::cmdAiuto_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

// exec() returns only when the window is closed, and the window is destroyed with this function's
// scope. The result is not passed on, since a choice has already been stored by then.
void ApriRevSele(platform::Contesto& ctx, QWidget* parent)
{
    RevSele finestra(ctx, parent);
    finestra.exec();
}

} // namespace auditor
