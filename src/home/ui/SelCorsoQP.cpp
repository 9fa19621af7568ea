/*
 * Lists the activities of the current project in a grid and lets the user pick the one that a new
 * share of a document goes to. The constructor builds and wires the widgets, but the data arrives
 * only at the first show, when the labels and the grid are filled from the shared context.
 * Searching only moves the grid's current row, and confirming reads that same row, so the two
 * halves meet in the grid. A confirmed choice is checked against the shares already recorded, then
 * written to both the context and the opener's fields before the dialog closes.
 */
#include "home/ui/SelCorsoQP.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/Formattazione.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"
#include "home/ServizioHome.h"
#include "home/ui/ModelloRighe.h"

namespace home {

using frame::Controllo;

namespace {

constexpr int ContestoAiuto = 30700;
// The columns searched, in this order: progressive number, start year, grouping, name.
constexpr int ColonneRicerca[] = {6, 7, 8, 12};

} // namespace

SelCorsoQP::SelCorsoQP(platform::Contesto& ctx, CampiQuotaParte& campi, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_campi(campi)
{
    setObjectName(QStringLiteral("SelCorsoQP"));
    setWindowTitle(QStringLiteral("Elenco Attività Formative"));
    auto* criteri =
        Controllo(new QGroupBox(QStringLiteral(" Criteri Selezionati "), this), QStringLiteral("Frame1"));
    lblAnnoGestione = Controllo(new QLabel(criteri), QStringLiteral("lblAnnoGestione"));
    lblDirettiva = Controllo(new QLabel(criteri), QStringLiteral("lblDirettiva"));
    lblNumPratica = Controllo(new QLabel(criteri), QStringLiteral("lblNumPratica"));
    lblNumDetermina = Controllo(new QLabel(criteri), QStringLiteral("lblNumDetermina"));
    lblDataDetermina = Controllo(new QLabel(criteri), QStringLiteral("lblDataDetermina"));
    auto* griglia = new QGridLayout(criteri);
    const QStringList etichette = {QStringLiteral("Anno Gest."), QStringLiteral("Dirett./ Bando"),
                                   QStringLiteral("N. pratica"), QStringLiteral("N. determina"),
                                   QStringLiteral("del")};
    const QList<QLabel*> valori = {lblAnnoGestione, lblDirettiva, lblNumPratica, lblNumDetermina,
                                   lblDataDetermina};
    // Captions and values are paired by index, so the two lists must keep the same length and
    // order. Entry 1, for example, puts "Dirett./ Bando" above lblDirettiva in column 1.
    for (int i = 0; i < valori.size(); ++i) {
        griglia->addWidget(new QLabel(etichette.at(i), criteri), 0, i);
        griglia->addWidget(valori.at(i), 1, i);
    }
    auto* titolo = new QLabel(QStringLiteral("Selezionare l'attività formativa da imputare:"), this);
    auto* etichettaRicerca = new QLabel(QStringLiteral("Stringa di ricerca"), this);
    txt_cerca = Controllo(new QLineEdit(this), QStringLiteral("txt_cerca"));
    frame::InstallaFiltroTasti(txt_cerca, ctx.messaggi, frame::TipoFiltro::Descrittivo);
    cmdCerca2 = Controllo(new QPushButton(QStringLiteral("Trova..."), this), QStringLiteral("cmdCerca2"));
    cmdCercaSucc =
        Controllo(new QPushButton(QStringLiteral("Trova Succ."), this), QStringLiteral("cmdCercaSucc"));
    // Both start disabled because the search box is empty. Typing enables the first one, while the
    // second waits for a search that has found something.
    cmdCerca2->setEnabled(false);
    cmdCercaSucc->setEnabled(false);
    // The position of each heading matters: the rest of the class reads cells by number. Column 0
    // is the id used for preselecting and confirming, 6, 7, 8 and 12 are searched, and 6, 7 and 12
    // are copied to the opener. Inserting or moving a column means changing those numbers and the
    // rows from AttivitaProgetto together.
    m_modello = new ModelloRighe(
        {QStringLiteral("IdAttivita"), QStringLiteral("TipoAttivita"), QStringLiteral("IdCorsoPadre"),
         QStringLiteral("IdCorsoPrincipale"), QStringLiteral("GrupOpe"), QStringLiteral("Operatore"),
         QStringLiteral("Progr.Attivita"), QStringLiteral("Anno Inizio"), QStringLiteral("Accorp."),
         QStringLiteral("CodDiret"), QStringLiteral("AnnGest"), QStringLiteral("Componente"),
         QStringLiteral("Denominazione"), QStringLiteral("CodAsse"), QStringLiteral("CodMisura"),
         QStringLiteral("CodAzione"), QStringLiteral("NumPratica"), QStringLiteral("NumDetermina"),
         QStringLiteral("DataDetermina")},
        this);
    GrdCorsi = CreaGriglia(this, m_modello, QStringLiteral("GrdCorsi"));
    CmdSele2 = Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("CmdSele2"));
    CmdEsci2 = Controllo(new QPushButton(QStringLiteral("Annulla"), this), QStringLiteral("CmdEsci2"));
    cmdAiuto = Controllo(new QToolButton(this), QStringLiteral("cmdAiuto"));
    cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    cmdAiuto->setIconSize(QSize(24, 24));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return in the search
    // box would then also press one of them. Turning this off leaves Return to the search alone.
    for (QPushButton* pulsante : {cmdCerca2, cmdCercaSucc, CmdSele2, CmdEsci2}) {
        pulsante->setAutoDefault(false);
    }

    auto* ricerca = new QHBoxLayout;
    ricerca->addWidget(etichettaRicerca);
    ricerca->addWidget(txt_cerca, 1);
    ricerca->addWidget(cmdCerca2);
    ricerca->addWidget(cmdCercaSucc);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdSele2);
    pulsanti->addWidget(CmdEsci2);
    // Tab meets the buttons as they are drawn.
    frame::OrdineTab({cmdAiuto, CmdSele2, CmdEsci2});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteri);
    layout->addWidget(titolo);
    layout->addLayout(ricerca);
    layout->addWidget(GrdCorsi, 1);
    layout->addLayout(pulsanti);
    resize(820, 440);

    connect(txt_cerca, &QLineEdit::textChanged, this, [this](const QString& testo) {
        cmdCerca2->setEnabled(!testo.isEmpty());
        if (testo.isEmpty()) {
            cmdCercaSucc->setEnabled(false);
        }
    });
    // Return bypasses the button, so the test for empty text is repeated here. Without it an empty
    // string, which every cell contains, would count as found in the first row.
    connect(txt_cerca, &QLineEdit::returnPressed, this, [this] {
        if (!txt_cerca->text().isEmpty()) {
            cmdCerca2_Click();
        }
    });
    connect(cmdCerca2, &QPushButton::clicked, this, &SelCorsoQP::cmdCerca2_Click);
    connect(cmdCercaSucc, &QPushButton::clicked, this, &SelCorsoQP::cmdCercaSucc_Click);
    connect(CmdSele2, &QPushButton::clicked, this, &SelCorsoQP::CmdSele2_Click);
    connect(CmdEsci2, &QPushButton::clicked, this, &SelCorsoQP::CmdEsci2_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, [this] { frame::MostraAiuto(m_ctx, ContestoAiuto); });
}

void SelCorsoQP::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    Form_Activate();
}

// Runs at each show, but the flag lets the labels and the grid be filled only once. A later show
// therefore keeps the row the user was on.
void SelCorsoQP::Form_Activate()
{
    if (m_primaAttivazione) {
        m_primaAttivazione = false;
        lblAnnoGestione->setText(m_ctx.AnnGest);
        lblDirettiva->setText(m_ctx.CodDiret.trimmed());
        lblNumPratica->setText(m_ctx.NumPratica);
        lblNumDetermina->setText(m_ctx.NumDetermina);
        lblDataDetermina->setText(m_ctx.DataDetermina);
        // The rows must be in the model before the columns are sized to their contents and before
        // the earlier choice is looked up.
        m_modello->Imposta(AttivitaProgetto(m_ctx));
        GrdCorsi->resizeColumnsToContents();
        // Row 0 is the fallback. An id of -1 means no earlier choice; any other is compared as
        // text because the cells are strings, so 57 matches the cell "57". An id that is no longer
        // listed also ends on row 0.
        int riga = 0;
        if (m_ctx.IdAttivitaSelezionata != -1) {
            for (int i = 0; i < m_modello->rowCount(); ++i) {
                if (m_modello->Cella(i, 0) == QString::number(m_ctx.IdAttivitaSelezionata)) {
                    riga = i;
                    break;
                }
            }
        }
        ImpostaRigaCorrente(GrdCorsi, riga);
    }
    CmdSele2->setFocus();
}

// Scans a single column downwards and matches any part of the cell, ignoring case. A negative
// start counts as row 0, and a start past the last row gives -1 without reading a cell.
int SelCorsoQP::Trova(int colonna, int da) const
{
    // The typed text stands for itself: no character of it acts as a wildcard.
    const QString testo = txt_cerca->text();
    for (int riga = std::max(da, 0); riga < m_modello->rowCount(); ++riga) {
        if (m_modello->Cella(riga, colonna).contains(testo, Qt::CaseInsensitive)) {
            return riga;
        }
    }
    return -1;
}

// Searches column by column, not row by row: a column is scanned to the bottom before the next is
// tried. With "2010" typed, a progressive number 2010 in row 5 wins over a start year 2010 in row
// 0.
void SelCorsoQP::cmdCerca2_Click()
{
    // Cleared first, so that a failed search leaves no column for the next-match search to
    // continue in.
    m_colonnaTrovata = -1;
    for (const int colonna : ColonneRicerca) {
        const int riga = Trova(colonna, 0);
        if (riga >= 0) {
            m_colonnaTrovata = colonna;
            ImpostaRigaCorrente(GrdCorsi, riga);
            cmdCercaSucc->setEnabled(true);
            return;
        }
    }
    // "Trova Succ." has nothing to go on after a failed search.
    cmdCercaSucc->setEnabled(false);
    m_ctx.messaggi.Mostra(QStringLiteral("Nessuna attività formativa trovata "),
                          QStringLiteral("Trova Attività Formativa"));
}

// Goes on only in the column where the first search succeeded, from the row below the current one.
// Selecting another row by hand therefore moves the starting point. With row 4 current among 10,
// rows 5 to 9 are tried; there is no wrap to the top, and a miss leaves the current row alone.
void SelCorsoQP::cmdCercaSucc_Click()
{
    if (m_colonnaTrovata < 0) {
        return;
    }
    const int riga = Trova(m_colonnaTrovata, RigaCorrente(GrdCorsi) + 1);
    if (riga >= 0) {
        ImpostaRigaCorrente(GrdCorsi, riga);
        return;
    }
    m_ctx.messaggi.Mostra(QStringLiteral("Nessun'altra corrispondenza trovata."),
                          QStringLiteral("Trova Attività Formativa successiva"));
}

// All checks come before the first write, so a refused choice leaves the context and the opener's
// fields as they were and the dialog open.
void SelCorsoQP::CmdSele2_Click()
{
    if (m_modello->rowCount() == 0) {
        m_ctx.messaggi.Mostra(QStringLiteral("Nessuna attività formativa da selezionare."),
                              QStringLiteral("Attività Formative"), platform::Icona::Critico);
        return;
    }
    const int riga = RigaCorrente(GrdCorsi);
    if (m_modello->Cella(riga, 0).isEmpty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Selezionare un'attività formativa dall'elenco"),
                              QStringLiteral("Attività Formative"), platform::Icona::Critico);
        GrdCorsi->setFocus();
        return;
    }
    const long idAttivita = m_modello->Cella(riga, 0).toLong();
    {
        frame::Clessidra clessidra;
        const int voci = NumeroVociQuoteParte(*m_ctx.DatabaseAperto);
        const int quote = NumeroQuoteAttivita(m_ctx, m_campi.lblProgrGiustificativo, idAttivita);
        // With 12 cost items, 12 shares on this activity refuse it and 11 still let it through.
        // The test for more than zero matters when there are no cost items: 0 equals 0 and would
        // otherwise be refused as complete.
        if (quote > 0 && quote == voci) {
            m_ctx.messaggi.Mostra(
                QStringLiteral("L'attività formativa selezionata è già stata imputata al giustificativo ") +
                    m_campi.lblDescr + QStringLiteral(", del ") + m_campi.lblData +
                    QStringLiteral(
                        ", per tutte le sottovoci di spesa disponibili.\n\rPertanto, non è più possibile "
                        "riferire ad esso una quota parte.\n\rSelezionare un'altra attività formativa o "
                        "annullare l'attuale operazione di inserimento."),
                QStringLiteral("Verifica dati"), platform::Icona::Critico);
            GrdCorsi->setFocus();
            return;
        }
    }
    m_ctx.EsitoDialogo = QStringLiteral("OK");
    // m_campi refers to the opener's own structure, so these assignments reach the opener
    // directly. That structure must outlive the dialog.
    m_campi.lblIdAttivita = m_modello->Cella(riga, 0);
    m_ctx.IdAttivitaSelezionata = idAttivita;
    m_campi.lblProgrAttivita = m_modello->Cella(riga, 6);
    m_campi.lblAnnoInizio = m_modello->Cella(riga, 7);
    m_campi.lblQualiCap = m_modello->Cella(riga, 12);
    // The remaining amount is asked for by document number alone, so it concerns the document as a
    // whole and not the activity just chosen.
    m_campi.txt_QuotaRimanenteEuro = frame::FormattaImporto(
        ImportoRimanente(m_ctx, m_campi.lblProgrGiustificativo), QStringLiteral("###,##0.00"));
    accept();
}

// Only an explicit yes cancels. Any other answer leaves the dialog open with nothing written.
void SelCorsoQP::CmdEsci2_Click()
{
    if (m_ctx.messaggi.Mostra(QStringLiteral("Confermi annullamento operazione ? "),
                              QStringLiteral("Inserimento Quota Parte"), platform::Icona::Nessuna,
                              platform::Pulsanti::SiNo) == platform::Risposta::Si) {
        m_ctx.EsitoDialogo = QStringLiteral("ANNULLA");
        reject();
    }
}

// Both accept() and reject() end here, so one override covers confirming and cancelling. The name
// is stored before the base call, which hides the dialog and emits its closing signals.
void SelCorsoQP::done(int esito)
{
    m_ctx.DialogoChiuso = QStringLiteral("SELCORSOQP");
    QDialog::done(esito);
}

} // namespace home
