/*
 * Provides a dialog built around a read-only grid, with its criteria box, exit and help.
 * ImpostaIntestazioneGriglia must come first, because it creates the model that RiempiGriglia
 * fills and whose columns ImpostaLarghezzeColonne sizes. Widths are kept as fractions of the
 * visible grid and worked out again at each show and resize. The delegate colours the cells from
 * the view's current index, so a move of that index has to repaint the grid. Outside the model,
 * rows are counted from 1, with 0 for none.
 */
#include "finalreport/ui/GrigliaAllegati.h"

#include <algorithm>
#include <cmath>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "frame/ui/LarghezzaIntestazione.h"
#include "home/ui/ModelloRighe.h"
#include "platform/Errore.h"
#include "platform/Messaggi.h"

namespace finalreport {

// The cell test comes before the row test, as the current cell is in the current row too. With row
// 2 and column 1 current, cell (2,1) gets the highlight colour, (2,3) gets GialloRiga and (0,1)
// the plain background. A current row of -1 matches nothing. The Active group keeps the highlight
// the same when the window loses the focus.
ColoriCella ColoreCella(int riga, int colonna, int rigaCorrente, int colonnaCorrente, const QPalette& tavolozza)
{
    if (riga == rigaCorrente && colonna == colonnaCorrente) {
        return {tavolozza.color(QPalette::Active, QPalette::Highlight), tavolozza.color(QPalette::Base)};
    }
    if (riga == rigaCorrente) {
        return {GialloRiga, Qt::black};
    }
    return {tavolozza.color(QPalette::Base), Qt::black};
}

// The view is also the parent and so owns the delegate, since setItemDelegate does not take
// ownership.
DelegatoCellaCorrente::DelegatoCellaCorrente(QTableView* griglia) : QStyledItemDelegate(griglia), m_griglia(griglia)
{}

// The base call fills the option from the model, so the colours must be set after it or they would
// be overwritten. The current cell is asked of the view at each paint, and the delegate keeps no
// copy that could grow stale.
void DelegatoCellaCorrente::initStyleOption(QStyleOptionViewItem* opzione, const QModelIndex& indice) const
{
    QStyledItemDelegate::initStyleOption(opzione, indice);
    const QModelIndex corrente = m_griglia->currentIndex();
    const ColoriCella colori =
        ColoreCella(indice.row(), indice.column(), corrente.isValid() ? corrente.row() : -1,
                    corrente.isValid() ? corrente.column() : -1, m_griglia->palette());
    // The colours say which cell is current; the style's own selection would paint over them.
    opzione->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    opzione->backgroundBrush = colori.sfondo;
    opzione->palette.setColor(QPalette::Text, colori.testo);
}

// Splits the format at the bars and takes one leading mark from each part: "|<Nome|^Data|>Importo"
// gives an empty heading, then Nome with the default alignment, Data centred and Importo to the
// right. Empty parts count as columns, so an empty format still gives one. A second mark stays in
// the heading.
std::vector<ColonnaFormato> LeggiFormato(const QString& formato)
{
    std::vector<ColonnaFormato> colonne;
    for (const QString& parte : formato.split(QLatin1Char('|'))) {
        ColonnaFormato colonna;
        QString testo = parte;
        if (testo.startsWith(QLatin1Char('<'))) {
            testo.remove(0, 1);
        } else if (testo.startsWith(QLatin1Char('^'))) {
            colonna.allineamento = Qt::AlignHCenter;
            testo.remove(0, 1);
        } else if (testo.startsWith(QLatin1Char('>'))) {
            colonna.allineamento = Qt::AlignRight;
            testo.remove(0, 1);
        }
        colonna.intestazione = testo;
        colonne.push_back(colonna);
    }
    return colonne;
}

// The grid has no model yet when this ends. f1AlRilascio chooses whether F1 shows the help when
// pressed or when released. The widgets are made without a parent and get one as the layouts take
// them in.
GrigliaAllegati::GrigliaAllegati(platform::Contesto& ctx, const QString& nomeGriglia, bool f1AlRilascio,
                                 QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_f1AlRilascio(f1AlRilascio)
{
    m_griglia = frame::Controllo(new QTableView, nomeGriglia);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->verticalHeader()->hide();
    m_griglia->setItemDelegate(new DelegatoCellaCorrente(m_griglia));
    // Otherwise the heading above the current cell would be drawn as highlighted.
    m_griglia->horizontalHeader()->setHighlightSections(false);
    QFont grassetto = m_griglia->horizontalHeader()->font();
    grassetto.setBold(true);
    m_griglia->horizontalHeader()->setFont(grassetto);
    m_griglia->setMinimumHeight(160);

    m_cornice = new QGroupBox;
    auto* layoutCornice = new QVBoxLayout(m_cornice);
    layoutCornice->addWidget(m_griglia);

    SSCommandEsci = frame::Controllo(new QToolButton, QStringLiteral("SSCommandEsci"));
    SSCommandEsci->setText(QStringLiteral("Esci"));
    SSCommandEsci->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SSCommandEsci->setIcon(frame::Immagini::Icona(QStringLiteral("imgExit")));
    SSCommandHelp = frame::Controllo(new QToolButton, QStringLiteral("SSCommandHelp"));
    SSCommandHelp->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    SSCommandHelp->setToolTip(QStringLiteral("Aiuto"));
    // The exit button takes the same way out as Esc, so the dialog ends as rejected in both cases.
    connect(SSCommandEsci, &QToolButton::clicked, this, &QDialog::reject);
    connect(SSCommandHelp, &QToolButton::clicked, this, &GrigliaAllegati::MostraGuida);

    m_corpo = new QVBoxLayout(this);
    m_corpo->addWidget(m_cornice, 1);
    m_pulsanti = new QHBoxLayout;
    m_pulsanti->addStretch(1);
    m_pulsanti->addWidget(SSCommandEsci);
    m_pulsanti->addWidget(SSCommandHelp);
    m_corpo->addLayout(m_pulsanti);
    // Wide enough for the grid's headings also with a large font.
    resize(std::max(820, fontMetrics().averageCharWidth() * 110), 480);
}

// Model row 0 is returned as 1, and 0 means that no cell is current.
int GrigliaAllegati::RigaCorrente() const
{
    const QModelIndex corrente = m_griglia->currentIndex();
    return corrente.isValid() ? corrente.row() + 1 : 0;
}

// Counted from 0, unlike the row. A result of 0 is both the first column and the lack of a current
// cell, so RigaCorrente has to tell them apart.
int GrigliaAllegati::ColonnaCorrente() const
{
    const QModelIndex corrente = m_griglia->currentIndex();
    return corrente.isValid() ? corrente.column() : 0;
}

// A hidden column counts as 0, and before the headings are set the list is empty.
std::vector<int> GrigliaAllegati::Larghezze() const
{
    std::vector<int> larghezze;
    for (int i = 0; m_modello && i < m_modello->columnCount(); ++i) {
        larghezze.push_back(m_griglia->isColumnHidden(i) ? 0 : m_griglia->columnWidth(i));
    }
    return larghezze;
}

void GrigliaAllegati::MostraGuida()
{
    frame::MostraPercorsoGuida(m_ctx);
}

// The whole visible area is repainted because the row colour reaches beyond the two cells the view
// refreshes when the current one changes. Without this the old row would stay yellow.
void GrigliaAllegati::EvidenziaCellaCorrente()
{
    m_griglia->viewport()->update();
}

// The stored row is counted from 1, so 3 selects model row 2. After a reload with fewer rows it
// may lie past the end, and the current cell is then left alone.
void GrigliaAllegati::RipristinaCellaGriglia()
{
    if (m_modello && m_rigaRipristino >= 1 && m_rigaRipristino <= m_modello->rowCount()) {
        m_griglia->setCurrentIndex(m_modello->index(m_rigaRipristino - 1, m_colonnaRipristino));
    }
}

void GrigliaAllegati::ImpostaImmaginiPulsanti()
{
    SSCommandHelp->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    SSCommandEsci->setIcon(frame::Immagini::Icona(QStringLiteral("imgExit")));
}

// Each call builds a new model without rows, so the filling has to follow it. Widths belong to the
// model's columns and are to be applied afterwards as well.
void GrigliaAllegati::ImpostaIntestazioneGriglia(const QString& formato)
{
    const std::vector<ColonnaFormato> colonne = LeggiFormato(formato);
    QStringList intestazioni;
    for (const ColonnaFormato& colonna : colonne) {
        intestazioni << colonna.intestazione;
    }
    auto* modello = new home::ModelloRighe(intestazioni, this);
    for (int i = 0; i < static_cast<int>(colonne.size()); ++i) {
        if (colonne[i].allineamento == Qt::AlignHCenter) {
            modello->AllineaAlCentro(i);
        } else if (colonne[i].allineamento == Qt::AlignRight) {
            modello->AllineaADestra(i);
        }
    }
    // setModel deletes neither the old selection model nor the old model. The former must be
    // fetched first, because the view then returns the new one, and both are deleted once the view
    // has let go of them. On the first call they are null, which delete accepts.
    QItemSelectionModel* vecchia = m_griglia->selectionModel();
    m_griglia->setModel(modello);
    delete vecchia;
    delete m_modello;
    m_modello = modello;
    // The view gets a new selection model with each model, so the connection has to be made again
    // every time.
    connect(m_griglia->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &GrigliaAllegati::EvidenziaCellaCorrente);
}

// The first column gets a fixed fiftieth of the width, and the caller's fractions start from
// column 1.
void GrigliaAllegati::ImpostaLarghezzeColonne(const std::vector<double>& frazioni)
{
    m_frazioni = {1.0 / 50};
    m_frazioni.insert(m_frazioni.end(), frazioni.begin(), frazioni.end());
    ApplicaLarghezze();
}

// Does nothing to the columns until both the model and the fractions exist, so early resize events
// do no harm. Columns beyond the last fraction keep the width they have.
void GrigliaAllegati::ApplicaLarghezze()
{
    const int larghezza = m_griglia->viewport()->width();
    for (int i = 0; m_modello && i < static_cast<int>(m_frazioni.size()) && i < m_modello->columnCount(); ++i) {
        // With a visible width of 800 the first column takes 16 pixels and a fraction of 0.5 takes
        // 400. A fraction of 0, or one that rounds to 0 pixels, hides its column; a later resize
        // shows it again if it reaches a pixel.
        const int pixel = static_cast<int>(std::lround(m_frazioni[i] * larghezza));
        m_griglia->setColumnHidden(i, pixel == 0);
        if (pixel > 0) {
            m_griglia->setColumnWidth(i, pixel);
        }
    }
    // A fraction too small for its heading (a large font) gives way to the heading.
    frame::AllargaAlleIntestazioni(*m_griglia->horizontalHeader());
}

// Needs the headings to be set, as the model is used without a test. The load runs inside the try
// block; on a platform::Errore the grid is emptied before the message, so rows of an earlier load
// do not stay visible behind it. Other exceptions go to the caller.
void GrigliaAllegati::RiempiGriglia(const std::function<RigheGriglia()>& carica)
{
    try {
        m_modello->Imposta(carica());
    } catch (const platform::Errore& errore) {
        m_modello->Imposta({});
        m_ctx.messaggi.Mostra(platform::NumeroEDescrizione(errore));
    }
}

// The box is returned without a parent, and the caller has to put it into a layout. The values are
// read once, at this call, and do not follow later changes of the selection.
QWidget* GrigliaAllegati::CreaCriteri()
{
    auto* cornice = frame::Controllo(new QGroupBox(QStringLiteral("Criteri Selezionati")),
                                     QStringLiteral("frmCriteriSelezionati"));
    auto* griglia = new QGridLayout(cornice);
    const CriteriAllegati criteri = MostraCriteriSelezionati(m_ctx);
    const auto coppia = [](const QString& didascalia, const QString& nome, const QString& nomeValore,
                           const QString& valore) {
        QLabel* etichetta = frame::EtichettaValore(nomeValore);
        etichetta->setText(valore);
        return QPair<QLabel*, QLabel*>(frame::Etichetta(didascalia, nome), etichetta);
    };
    frame::DisponiCoppie(*griglia,
                         {coppia(QStringLiteral("Direttiva / Bando"), QStringLiteral("lblDirett"),
                                 QStringLiteral("lblDatoDirett"), criteri.direttiva),
                          coppia(QStringLiteral("Anno Gestione"), QStringLiteral("lblAnnoGest"),
                                 QStringLiteral("lblDatoAnnoGest"), criteri.annoGestione),
                          coppia(QStringLiteral("N. pratica"), QStringLiteral("lblNprat"),
                                 QStringLiteral("lblDatoNprat"), criteri.numPratica),
                          coppia(QStringLiteral("N. determina"), QStringLiteral("lblNdetermina"),
                                 QStringLiteral("lblDatoNdetermina"), criteri.numDetermina),
                          coppia(QStringLiteral("del"), QStringLiteral("lbldel"), QStringLiteral("lblDatodel"),
                                 criteri.dataDetermina)},
                         3);
    QLabel* progetto = frame::EtichettaValore(QStringLiteral("lblProgetto"));
    progetto->setText(criteri.progetto);
    progetto->setWordWrap(true);
    // The five pairs above, three to a row, fill rows 0 and 1 over six columns. The project
    // therefore starts on row 2, with its value across the remaining five columns.
    griglia->addWidget(frame::Etichetta(QStringLiteral("Progetto"), QStringLiteral("Label3")), 2, 0);
    griglia->addWidget(progetto, 2, 1, 1, 5);
    return cornice;
}

// F1 is used up here even when the help waits for the release, so it does not travel on to
// QDialog.
void GrigliaAllegati::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        if (!m_f1AlRilascio) {
            MostraGuida();
        }
        return;
    }
    QDialog::keyPressEvent(evento);
}

// A key held down can produce repeated release events, and skipping those shows the help once,
// when the key is really let go.
void GrigliaAllegati::keyReleaseEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        if (m_f1AlRilascio && !evento->isAutoRepeat()) {
            MostraGuida();
        }
        return;
    }
    QDialog::keyReleaseEvent(evento);
}

void GrigliaAllegati::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    ApplicaLarghezze();
}

// Before the first show the grid does not yet have its final width, so the widths worked out when
// the fractions were set are computed again here.
void GrigliaAllegati::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ApplicaLarghezze();
}

} // namespace finalreport
