/*
 * Lets the auditor edit the current project's balance-release record and shows the totals and the
 * instalments paid. The constructor builds the controls and then loads them; the record as stored
 * stays in m_memorizzato, and a request to close compares the fields with it to decide whether to
 * ask about saving. The record's number is not typed but requested from the server, and it reaches
 * the database only with the next save. Once the report has been transmitted the fields are locked
 * and closing asks nothing. The flag m_chiusuraConsentita marks a close already agreed, so that
 * the question is not put twice.
 */
#include "auditor/ui/DatiVerbale.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "frame/Formattazione.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"
#include "platform/Errore.h"
#include "platform/RichiestaServizio.h"
#include "server/ui/PannelloAttesa.h"

namespace auditor {

using frame::Controllo;

namespace {

const QString Titolo = platform::Messaggi::TitoloApplicazione;
const QString FormatoTotali = QStringLiteral("###,###,##0.00");

// The length also picks the width: 4 characters, the year, get 60 pixels, and the 2 of day or
// month get 40.
QLineEdit* CasellaData(int lunghezza, const QString& nome)
{
    auto* casella = Controllo(new QLineEdit, nome);
    casella->setMaxLength(lunghezza);
    casella->setAlignment(Qt::AlignCenter);
    casella->setMaximumWidth(lunghezza == 4 ? 60 : 40);
    return casella;
}

// Read-only because the amounts shown in these boxes are calculated by CalcolaTotaliVerbale and
// are not part of the record that is saved.
QLineEdit* CasellaImporto(const QString& nome)
{
    auto* casella = Controllo(new QLineEdit, nome);
    casella->setReadOnly(true);
    casella->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return casella;
}

} // namespace

// Form_Load comes last because it fills the controls built here. The login helper receives this
// window while it is still under construction, which works because its constructor only stores the
// pointer. A null page makes the helper create its hidden browser when the number is first
// requested.
DatiVerbale::DatiVerbale(platform::Contesto& ctx, QWidget* parent, platform::PaginaWeb* pagina)
    : QDialog(parent), m_ctx(ctx), m_accesso(ctx, this, pagina)
{
    setObjectName(QStringLiteral("DatiVerbale"));
    setWindowTitle(QStringLiteral("Dati verbale di svincolo saldo"));

    SSTab1 = Controllo(new QTabWidget(this), QStringLiteral("SSTab1"));
    auto* schedaDati = new QWidget;
    auto* schedaRate = new QWidget;
    SSTab1->addTab(schedaDati, QStringLiteral("Dati Verbale"));
    SSTab1->addTab(schedaRate, QStringLiteral("Rate Erogate e Rata di Saldo"));

    FrNumVerbale = Controllo(new QFrame(schedaDati), QStringLiteral("FrNumVerbale"));
    FrNumVerbale->setFrameShape(QFrame::StyledPanel);
    txtNumVerbale = Controllo(new QLineEdit, QStringLiteral("txtNumVerbale"));
    // The number comes from the stored record or from the server's answer, so the user can read it
    // but not change it.
    txtNumVerbale->setReadOnly(true);
    txtNumVerbale->setMaxLength(10);
    txtNumVerbale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmdNumVerbale = Controllo(new QPushButton(QStringLiteral("Richiesta num. verbale")), QStringLiteral("cmdNumVerbale"));
    auto* numero = new QHBoxLayout(FrNumVerbale);
    numero->addWidget(new QLabel(QStringLiteral("Numero verbale")));
    numero->addWidget(txtNumVerbale);
    numero->addWidget(cmdNumVerbale);
    numero->addStretch(1);

    FrAltriDati = Controllo(new QFrame(schedaDati), QStringLiteral("FrAltriDati"));
    FrAltriDati->setFrameShape(QFrame::StyledPanel);
    txtDataVerbaleGG = CasellaData(2, QStringLiteral("txtDataVerbaleGG"));
    txtDataVerbaleMM = CasellaData(2, QStringLiteral("txtDataVerbaleMM"));
    txtDataVerbaleAA = CasellaData(4, QStringLiteral("txtDataVerbaleAA"));
    txtNote = Controllo(new QLineEdit, QStringLiteral("txtNote"));
    txtNote->setMaxLength(255);
    lblNoteNota = Controllo(new QLabel, QStringLiteral("lblNoteNota"));
    lblNoteNota->setWordWrap(true);
    CmbEsito = Controllo(new QComboBox, QStringLiteral("CmbEsito"));
    auto* data = new QHBoxLayout;
    data->addWidget(txtDataVerbaleGG);
    data->addWidget(new QLabel(QStringLiteral("/")));
    data->addWidget(txtDataVerbaleMM);
    data->addWidget(new QLabel(QStringLiteral("/")));
    data->addWidget(txtDataVerbaleAA);
    data->addWidget(new QLabel(QStringLiteral("(gg / mm / aaaa)")));
    data->addStretch(1);
    auto* altri = new QGridLayout(FrAltriDati);
    altri->addWidget(new QLabel(QStringLiteral("Data verbale")), 0, 0);
    altri->addLayout(data, 0, 1);
    altri->addWidget(new QLabel(QStringLiteral("Note")), 1, 0);
    altri->addWidget(txtNote, 1, 1);
    altri->addWidget(lblNoteNota, 2, 1);
    altri->addWidget(new QLabel(QStringLiteral("Esito")), 3, 0);
    auto* esito = new QHBoxLayout;
    esito->addWidget(CmbEsito);
    esito->addStretch(1);
    altri->addLayout(esito, 3, 1);
    altri->setColumnStretch(1, 1);

    auto* dati = new QVBoxLayout(schedaDati);
    dati->addWidget(FrNumVerbale);
    dati->addWidget(FrAltriDati);
    dati->addStretch(1);

    txtTotRiconosciuto = CasellaImporto(QStringLiteral("txtTotRiconosciuto"));
    lblAdeguamentoPERC = Controllo(new QLabel, QStringLiteral("lblAdeguamentoPERC"));
    TxtRataSaldo = CasellaImporto(QStringLiteral("TxtRataSaldo"));
    // Column 0 is a narrow blank margin without a caption; the data start at column 1.
    FlexGrRateErogate = Controllo(new QTableWidget(0, 4), QStringLiteral("FlexGrRateErogate"));
    FlexGrRateErogate->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlexGrRateErogate->verticalHeader()->hide();
    FlexGrRateErogate->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Rata"), QStringLiteral("Ordinativo del"), QStringLiteral("Importo E.")});
    FlexGrRateErogate->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FlexGrRateErogate->horizontalHeaderItem(2)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FlexGrRateErogate->horizontalHeaderItem(3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FlexGrRateErogate->horizontalHeader()->setStretchLastSection(true);
    auto* rate = new QGridLayout(schedaRate);
    rate->addWidget(new QLabel(QStringLiteral("Totale riconosciuto")), 0, 0);
    rate->addWidget(txtTotRiconosciuto, 0, 1);
    rate->addWidget(lblAdeguamentoPERC, 0, 2);
    rate->addWidget(new QLabel(QStringLiteral("Rata di Saldo")), 1, 0);
    rate->addWidget(TxtRataSaldo, 1, 1);
    rate->addWidget(new QLabel(QStringLiteral("Elenco delle rate erogate")), 2, 0, 1, 3);
    rate->addWidget(FlexGrRateErogate, 3, 0, 1, 3);
    rate->setColumnStretch(2, 1);

    // Shares the window's layout with the tabs and is shown only while Occupato(true) is in force.
    Panel_Attesa = new server::PannelloAttesa(this);
    Panel_Attesa->setObjectName(QStringLiteral("Panel_Attesa"));
    Panel_Attesa->LblInf->setText(QStringLiteral("Richiesta inoltrata. Attendere..."));
    Panel_Attesa->PanBar->hide();

    LblMsg = Controllo(new QLabel(QStringLiteral("La pratica è stata trasmessa, impossibile modificare i dati verbale")),
                       QStringLiteral("LblMsg"));
    LblMsg->setWordWrap(true);
    LblMsg->hide();
    CmdConfer = Controllo(new QPushButton(QStringLiteral("Salva")), QStringLiteral("CmdConfer"));
    CmdAnnul = Controllo(new QPushButton(QStringLiteral("Esci")), QStringLiteral("CmdAnnul"));
    cmdAiuto = Controllo(new QPushButton(QStringLiteral("Aiuto")), QStringLiteral("cmdAiuto"));
    // In a QDialog, Enter pressed in a text box would click an auto-default button. With this off,
    // it cannot start a request or a save by accident.
    for (QPushButton* pulsante : {cmdNumVerbale, CmdConfer, CmdAnnul, cmdAiuto}) {
        pulsante->setAutoDefault(false);
    }
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addStretch(1);
    pulsanti->addWidget(CmdConfer);
    pulsanti->addWidget(CmdAnnul);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addWidget(Panel_Attesa);
    layout->addWidget(LblMsg);
    layout->addLayout(pulsanti);
    resize(620, 420);

    frame::InstallaFiltroTasti(txtDataVerbaleGG, m_ctx.messaggi, frame::TipoFiltro::Numerico);
    frame::InstallaFiltroTasti(txtDataVerbaleMM, m_ctx.messaggi, frame::TipoFiltro::Numerico);
    frame::InstallaFiltroTasti(txtDataVerbaleAA, m_ctx.messaggi, frame::TipoFiltro::Numerico);
    frame::InstallaFiltroTasti(txtNote, m_ctx.messaggi, frame::TipoFiltro::Descrittivo);
    // Day and month are also watched by the window, which completes them when the user leaves the
    // field; the year is not. Qt runs the filter installed last first, so this one sees the events
    // before the key filter.
    txtDataVerbaleGG->installEventFilter(this);
    txtDataVerbaleMM->installEventFilter(this);

    connect(cmdNumVerbale, &QPushButton::clicked, this, &DatiVerbale::cmdNumVerbale_Click);
    connect(CmdConfer, &QPushButton::clicked, this, &DatiVerbale::CmdConfer_Click);
    connect(CmdAnnul, &QPushButton::clicked, this, &DatiVerbale::CmdAnnul_Click);
    connect(cmdAiuto, &QPushButton::clicked, this, &DatiVerbale::cmdAiuto_Click);

    Form_Load();
}

// Fills the window in a fixed order. A platform::Errore that reaches this level is shown and skips
// the remaining steps; the two loaders deal with their own read errors, so a failed read there
// does not stop the rest.
void DatiVerbale::Form_Load()
{
    try {
        cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
        CaricaGrigliaRate();
        const TotaliVerbale totali = CalcolaTotaliVerbale(m_ctx);
        lblAdeguamentoPERC->setText(totali.etichetta);
        lblAdeguamentoPERC->setVisible(!totali.etichetta.isEmpty());
        txtTotRiconosciuto->setText(frame::FormattaImporto(totali.riconosciuto, FormatoTotali));
        TxtRataSaldo->setText(frame::FormattaImporto(totali.saldo, FormatoTotali));
        Panel_Attesa->hide();
        // Tells showEvent that the initial tab and focus are still to be set, which is done once
        // the window is on screen.
        m_primaAttivazione = true;
        CmbEsito->clear();
        // The choices must be in place before CaricaDati, which selects the stored outcome by
        // looking for its text. Index 0 is the blank one and stands for no outcome.
        CmbEsito->addItems({QString(), QStringLiteral("P"), QStringLiteral("N")});
        CaricaDati();
        CmdConfer->setIcon(frame::Immagini::Icona(QStringLiteral("imgSalva")));
        // A transmitted report can still be read: the record's fields, the number request and the
        // save are disabled, while leaving, help and the instalments tab keep working.
        if (m_ctx.RendicontoTrasmesso) {
            LblMsg->show();
            FrNumVerbale->setEnabled(false);
            FrAltriDati->setEnabled(false);
            CmdConfer->setEnabled(false);
        }
        lblNoteNota->setText(NotaContenutoNote(m_ctx.CodMisura, m_ctx.CodAzione));
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(QStringLiteral("DatiVerbale(load) - ") + platform::NumeroEDescrizione(errore), Titolo,
                              platform::Icona::Critico);
    }
}

// Reads the record into m_memorizzato and spreads it over the fields. That copy is also the
// reference for the question about unsaved changes, so the two must be set together.
void DatiVerbale::CaricaDati()
{
    // In debug mode a failed read is tried once more after its message.
    for (int tentativo = 0;; ++tentativo) {
        try {
            // A project without a row gives an empty record, so the window opens blank.
            m_memorizzato = LeggiRecordVerbale(m_ctx).value_or(RecordVerbale{});
            break;
        } catch (const platform::Errore& errore) {
            m_ctx.messaggi.Mostra(QStringLiteral("DatiVerbale(CaricaDati) - ") + platform::NumeroEDescrizione(errore),
                                  Titolo, platform::Icona::Critico);
            // Outside debug mode the first failure ends the load. In debug mode attempt 0 goes
            // round again and attempt 1 gives up, so at most two messages appear.
            if (!m_ctx.ModalitaDebug() || tentativo > 0) {
                return;
            }
        }
    }
    txtNumVerbale->setText(m_memorizzato.numero);
    // The date is cut by position from eight digits: 5 March 2024 becomes 05032024 and then 05, 03
    // and 2024. An invalid date gives an empty text, and the three boxes stay empty.
    const QString data =
        m_memorizzato.data.isValid() ? m_memorizzato.data.toString(QStringLiteral("ddMMyyyy")) : QString();
    txtDataVerbaleGG->setText(data.left(2));
    txtDataVerbaleMM->setText(data.mid(2, 2));
    txtDataVerbaleAA->setText(data.right(4));
    txtNote->setText(m_memorizzato.note);
    // findText answers -1 for a text that is not in the list; the next line then falls back to the
    // blank choice.
    const int esito = m_memorizzato.esito.isEmpty() ? 0 : CmbEsito->findText(m_memorizzato.esito);
    CmbEsito->setCurrentIndex(esito >= 0 ? esito : 0);
}

// Fills the list of instalments paid. The first failed read is silent; a second one is shown and
// leaves the grid without rows, while the rest of the window still loads.
void DatiVerbale::CaricaGrigliaRate()
{
    std::vector<RataErogata> rate;
    // A failed read is tried once more before it is reported.
    for (int tentativo = 0;; ++tentativo) {
        try {
            rate = LeggiRateErogate(m_ctx);
            break;
        } catch (const platform::Errore& errore) {
            if (tentativo > 0) {
                m_ctx.messaggi.Mostra(platform::NumeroEDescrizione(errore));
                return;
            }
        }
    }
    // The rows must exist before the cells are set, since setItem ignores a row outside the table.
    // The table takes ownership of the items created below.
    FlexGrRateErogate->setRowCount(static_cast<int>(rate.size()));
    for (int riga = 0; riga < static_cast<int>(rate.size()); ++riga) {
        const RataErogata& rata = rate.at(static_cast<std::size_t>(riga));
        FlexGrRateErogate->setItem(riga, 0, new QTableWidgetItem);
        // Type and number are joined as in the printed record: type A and number 2 show A2.
        FlexGrRateErogate->setItem(riga, 1, new QTableWidgetItem(rata.tipo + QString::number(rata.progressivo)));
        FlexGrRateErogate->setItem(riga, 2, new QTableWidgetItem(frame::FormattaCampo(rata.data, QStringLiteral("str"))));
        auto* importo = new QTableWidgetItem(frame::FormattaImporto(rata.importo, QStringLiteral("###,##0.00")));
        importo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FlexGrRateErogate->setItem(riga, 3, importo);
    }
    FlexGrRateErogate->setColumnWidth(0, 12);
    FlexGrRateErogate->setColumnWidth(1, 120);
    FlexGrRateErogate->setColumnWidth(2, 160);
}

// Qt sends this event at each showing, but the flag lets the initial tab and focus be set only
// once. After transmission the number button is disabled, so the focus goes to the exit button
// instead.
void DatiVerbale::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_primaAttivazione) {
        m_primaAttivazione = false;
        SSTab1->setCurrentIndex(0);
        if (m_ctx.RendicontoTrasmesso) {
            CmdAnnul->setFocus();
        } else {
            cmdNumVerbale->setFocus();
        }
    }
}

// Completes day and month when the user leaves the box, so that a single typed digit can match the
// two-digit form CaricaDati shows. The event still goes on to the base class, so the focus moves
// as usual.
bool DatiVerbale::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (frame::UscitaDellUtente(evento) && (oggetto == txtDataVerbaleGG || oggetto == txtDataVerbaleMM)) {
        auto* casella = static_cast<QLineEdit*>(oggetto);
        casella->setText(AggiungiZeroIniziale(casella->text()));
    }
    return QDialog::eventFilter(oggetto, evento);
}

// F1 is used up here. The other keys go to QDialog, where Escape calls reject() and so passes
// through the question about unsaved changes.
void DatiVerbale::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        cmdAiuto_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void DatiVerbale::cmdAiuto_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

// Locks the window during the server request and unlocks it afterwards. Unlocking enables the
// fields without looking at the transmission state; this holds because cmdNumVerbale_Click, its
// caller, returns at once for a transmitted report.
void DatiVerbale::Occupato(bool occupato)
{
    FrNumVerbale->setEnabled(!occupato);
    FrAltriDati->setEnabled(!occupato);
    CmdConfer->setEnabled(!occupato);
    CmdAnnul->setEnabled(!occupato);
    cmdAiuto->setEnabled(!occupato);
    Panel_Attesa->setVisible(occupato);
    if (occupato) {
        // Clears the progress text left by an earlier request.
        Panel_Attesa->MostraInformazione(QString());
    }
    // Draws the new state at once, because the request that follows may keep the event loop from
    // doing it.
    repaint();
}

// Only asks, and returns true on Yes; storing the zeros is left to the caller. The value chosen
// changes the wording of the question, and the number is the count of shares without it.
bool DatiVerbale::ChiediAzzeramento(CampoQuoteParte campo, int numero)
{
    const QString cosa = campo == CampoQuoteParte::ImportoRiconosciuto
                             ? QStringLiteral("il valore dell'importo riconosciuto.")
                             : QStringLiteral("il numero di documenti vidimati.");
    const QString conseguenza = campo == CampoQuoteParte::ImportoRiconosciuto
                                    ? QStringLiteral("l'importo riconosciuto")
                                    : QStringLiteral("il numero di documenti vidimati");
    return m_ctx.messaggi.Mostra(QStringLiteral("Sono state rilevate numero ") + QString::number(numero) +
                                     QStringLiteral(" Quote Parte per le quali non è stato specificato ") + cosa +
                                     QStringLiteral("\r\nSe si decide di proseguire ") + conseguenza +
                                     QStringLiteral(" di queste quote parte verrà considerato pari a 0. Proseguire?"),
                                 Titolo, platform::Icona::Informazione,
                                 platform::Pulsanti::SiNo) == platform::Risposta::Si;
}

// Gets the record's number in stages: refusals, missing values of the shares, connection notice,
// login, request. The number only lands in its box; saving the window stores it.
void DatiVerbale::cmdNumVerbale_Click()
{
    if (m_ctx.RendicontoTrasmesso) {
        m_ctx.messaggi.Mostra(QStringLiteral("Il rendiconto per la pratica selezionata è già stato trasmesso."), Titolo,
                              platform::Icona::Informazione);
        return;
    }
    // A number already in the box, loaded or just received, blocks another request, so a project
    // is not given a second one from here.
    if (!txtNumVerbale->text().isEmpty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Il numero di verbale è già stato scaricato."), Titolo,
                              platform::Icona::Critico);
        return;
    }
    try {
        // The two values are handled one after the other, and each is set to 0 right after its own
        // Yes. A No to the second question therefore ends the request with the zeros of the first
        // already stored.
        for (CampoQuoteParte campo : {CampoQuoteParte::ImportoRiconosciuto, CampoQuoteParte::NumDocVidimati}) {
            const int numero = ContaNonCompilati(m_ctx, campo);
            if (numero > 0) {
                if (!ChiediAzzeramento(campo, numero)) {
                    return;
                }
                AzzeraNulliQuoteParte(m_ctx, campo);
            }
        }
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), Titolo, platform::Icona::Critico);
        return;
    }
    if (m_ctx.messaggi.Mostra(QStringLiteral("Attivazione collegamento con Internet.\r\n"
                                             "Procedere solo dopo aver aperto la connessione \r\n"
                                             "con il vostro Provider."),
                              QStringLiteral("Numero Verbale"), platform::Icona::Informazione,
                              platform::Pulsanti::OkAnnulla) != platform::Risposta::Ok) {
        return;
    }
    platform::EsitoServizio esito;
    {
        // The block ends the hourglass before the messages about the outcome.
        frame::Clessidra clessidra;
        Occupato(true);
        const QString id = m_accesso.RichiestaIdZelmo();
        // The window is unlocked by hand here, before the message, because this return skips the
        // Occupato(false) that follows the request.
        if (id.isEmpty()) {
            Occupato(false);
            m_ctx.messaggi.Mostra(QStringLiteral("Autenticazione non riuscita"), QStringLiteral("Dati pratica"),
                                  platform::Icona::Critico);
            return;
        }
        esito = platform::EseguiRichiesta(m_ctx, RichiestaNumeroVerbale(m_ctx, id), Panel_Attesa->Osservatore());
        Occupato(false);
    }
    if (esito.riuscita) {
        m_ctx.messaggi.Mostra(QStringLiteral("Numero verbale scaricato correttamente."), QStringLiteral("Numero verbale"),
                              platform::Icona::Informazione);
        // A completed transfer does not prove that the answer holds a number, so the content is
        // checked separately. An answer that cannot be read leaves the box empty, and the request
        // can then be repeated.
        const std::optional<QString> numero = LeggiNumeroVerbale(esito.risposta);
        if (numero) {
            txtNumVerbale->setText(*numero);
        } else {
            m_ctx.messaggi.Mostra(QStringLiteral("ANOMALIA: numero verbale acquisito non valido!"),
                                  QStringLiteral("Richiesta Numero Verbale"), platform::Icona::Critico);
            txtNumVerbale->clear();
        }
    }
    m_ctx.TestoRisposta.clear();
    SSTab1->setCurrentIndex(0);
}

// The values are matched by position: number, day, month, year, note, outcome. They are all texts,
// so the compiler would not notice two of them swapped.
DatiVerbaleDigitati DatiVerbale::Digitati() const
{
    return {txtNumVerbale->text(), txtDataVerbaleGG->text(), txtDataVerbaleMM->text(),
            txtDataVerbaleAA->text(), txtNote->text(),         CmbEsito->currentText()};
}

bool DatiVerbale::VerificaDatiVerbale()
{
    // The qualified name is needed: without it the call would look up this member function, which
    // has the same name, and not the free function holding the rules.
    const RifiutoVerbale rifiuto = auditor::VerificaDatiVerbale(Digitati());
    if (rifiuto.campo != CampoVerbale::Nessuno) {
        m_ctx.messaggi.Mostra(rifiuto.messaggio, QStringLiteral("Verifica dati"), platform::Icona::Critico);
        // The fields to correct are on the first tab, which has to be in front before one of them
        // can take the focus.
        SSTab1->setCurrentIndex(0);
        switch (rifiuto.campo) {
        case CampoVerbale::Data:
            txtDataVerbaleGG->setFocus();
            break;
        case CampoVerbale::Note:
            txtNote->setFocus();
            break;
        case CampoVerbale::Esito:
            CmbEsito->setFocus();
            break;
        case CampoVerbale::Nessuno:
            break;
        }
        return false;
    }
    // A missing number is only announced, and the save goes on: the record can be stored first and
    // its number requested later.
    if (txtNumVerbale->text().isEmpty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Numero verbale non ancora richiesto. Sarà necessario per effettuare la "
                                             "stampa e la trasmissione del mod. R/1 certificato."),
                              QStringLiteral("Verifica dati"), platform::Icona::Informazione);
    }
    return true;
}

// Checks, stores and closes. When the check or the write fails the window stays open with what was
// typed, and the closing flag stays down.
void DatiVerbale::CmdConfer_Click()
{
    if (!VerificaDatiVerbale()) {
        return;
    }
    const RecordVerbale record = RecordDaDigitati(Digitati());
    try {
        SalvaRecordVerbale(m_ctx, record);
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), Titolo, platform::Icona::Critico);
        return;
    }
    // The stored copy and the flag are updated before accept(), so the closing that follows finds
    // nothing unsaved and asks no question.
    m_memorizzato = record;
    m_chiusuraConsentita = true;
    accept();
}

// Tells whether the window may close, asking about unsaved changes if needed. Nothing is asked
// when the close is already agreed, the report has been transmitted or the fields equal the stored
// record. A No discards the changes and lets it close.
bool DatiVerbale::PuoChiudere()
{
    if (m_chiusuraConsentita || m_ctx.RendicontoTrasmesso || DatiVerbaleInvariati(m_memorizzato, Digitati())) {
        return true;
    }
    if (m_ctx.messaggi.Mostra(QStringLiteral("Salvare le modifiche apportate ai dati?"),
                              QStringLiteral("Dati Verbale di Svincolo Saldo"), platform::Icona::Nessuna,
                              platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return true;
    }
    // False is right in both cases: after a good save accept() has already closed the window, and
    // after a failed one it must stay open for the correction.
    CmdConfer_Click();
    return false;
}

// Goes through closeEvent, so the exit button and the title bar's close button behave alike.
void DatiVerbale::CmdAnnul_Click()
{
    close();
}

void DatiVerbale::closeEvent(QCloseEvent* evento)
{
    if (!m_chiusuraConsentita && !PuoChiudere()) {
        evento->ignore();
        return;
    }
    // QDialog::closeEvent calls reject() on a visible dialog. With the flag already up, reject()
    // goes straight through and the question is not repeated.
    m_chiusuraConsentita = true;
    QDialog::closeEvent(evento);
}

// Escape arrives here without a close event before it, so the same question has to be asked at
// this point. The flag is raised before the base call for the same reason as in closeEvent.
void DatiVerbale::reject()
{
    if (m_chiusuraConsentita || PuoChiudere()) {
        m_chiusuraConsentita = true;
        QDialog::reject();
    }
}

// Blocks until the window is closed and returns no outcome: what was saved is already in the
// database. No page is passed, so a login uses the helper's hidden browser.
void ApriDatiVerbale(platform::Contesto& ctx, QWidget* parent)
{
    DatiVerbale finestra(ctx, parent);
    finestra.exec();
}

} // namespace auditor
