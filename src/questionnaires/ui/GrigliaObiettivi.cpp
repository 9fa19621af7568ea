/*
 * Shows objectives and their actions in a tree and turns clicks into changes of the model, with
 * one shared combo box laid over the value cell being answered. grdQuest_Click makes the clicked
 * cell current and branches on its column. MostraCombo and Combo1_Click then work on the current
 * index, not on a row passed to them, so the cell must be current before either runs. The policy
 * is asked before a tick is kept or a value stored, and can refuse both. Expanding an objective is
 * what makes the model load its actions.
 */
#include "questionnaires/ui/GrigliaObiettivi.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace questionnaires {

namespace {

// Centres the mark and keeps every row as tall as the value list, so the list fits over a cell.
class DelegatoGriglia : public QStyledItemDelegate
{
public:
    DelegatoGriglia(const QComboBox& combo, QObject* parent) : QStyledItemDelegate(parent), m_combo(combo) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // The view uses one height for its rows, so the list's height is the floor here: text 17
        // high under a list 24 high gives rows of 24.
        s.setHeight(std::max(s.height(), m_combo.sizeHint().height()));
        return s;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignLeft | Qt::AlignTop;
        if (index.column() == ModelloObiettivi::ColSegno) {
            option->decorationAlignment = Qt::AlignCenter;
            option->decorationPosition = QStyleOptionViewItem::Top;
        }
    }

private:
    const QComboBox& m_combo;
};

} // namespace

// The combo box is a child of the viewport because visualRect answers in viewport coordinates,
// which MostraCombo passes straight to setGeometry.
GrigliaObiettivi::GrigliaObiettivi(PoliticaGriglia& politica, QWidget* parent)
    : QTreeView(parent), m_politica(politica), m_combo(new QComboBox(viewport()))
{
    setObjectName(QStringLiteral("grdQuest"));
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->addItems({QStringLiteral(" "), QStringLiteral("Completamente realizzata"),
                       QStringLiteral("Realizzata solo in parte"), QStringLiteral("Non realizzata")});
    m_combo->hide();
    m_combo->installEventFilter(this);
    // The model is set before the header calls below, since those need sections that already
    // exist.
    setModel(&m_modello);
    setItemDelegate(new DelegatoGriglia(*m_combo, this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(ModelloObiettivi::ColCodice, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(ModelloObiettivi::ColSegno, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(ModelloObiettivi::ColDescrizione, QHeaderView::Stretch);
    header()->setSectionResizeMode(ModelloObiettivi::ColValore, QHeaderView::Interactive);
    header()->resizeSection(ModelloObiettivi::ColValore, m_combo->sizeHint().width());
    header()->setMinimumSectionSize(24);
    connect(this, &QTreeView::clicked, this, &GrigliaObiettivi::grdQuest_Click);
    connect(this, &QTreeView::expanded, this, &GrigliaObiettivi::GestisciEspansione);
    connect(this, &QTreeView::collapsed, this, &GrigliaObiettivi::GestisciChiusura);
    // activated comes from a choice by the user, not from setCurrentIndex, so positioning the list
    // in code writes nothing to the model.
    connect(m_combo, &QComboBox::activated, this, [this] { Combo1_Click(); });
}

void GrigliaObiettivi::ImpostaBloccata(bool bloccata)
{
    m_bloccata = bloccata;
    m_modello.ImpostaBloccata(bloccata);
    if (bloccata) {
        NascondiCombo();
    }
}

void GrigliaObiettivi::NascondiCombo()
{
    m_combo->hide();
}

void GrigliaObiettivi::EspandiObiettivo(const QModelIndex& obiettivo)
{
    if (!obiettivo.isValid()) {
        return;
    }
    // expand emits no signal for a row that is already expanded, so the load is called directly in
    // that case.
    if (isExpanded(obiettivo)) {
        GestisciEspansione(obiettivo);
    } else {
        expand(obiettivo);
    }
}

void GrigliaObiettivi::GestisciEspansione(const QModelIndex& indice)
{
    if (m_nessunaAttivita) {
        return;
    }
    const QModelIndex obiettivo = indice.siblingAtColumn(0);
    if (!m_modello.AzioniCaricate(obiettivo)) {
        m_modello.CaricaAzioni(obiettivo);
    }
}

void GrigliaObiettivi::GestisciChiusura(const QModelIndex& indice)
{
    // No collapse while the value list lies over a cell of the objective.
    if (!m_nessunaAttivita && m_combo->isVisible()) {
        // The row has already collapsed when this signal arrives, so the collapse is undone by
        // expanding again.
        expand(indice);
    }
}

void GrigliaObiettivi::grdQuest_Click(const QModelIndex& indice)
{
    if (m_bloccata || !indice.isValid()) {
        return;
    }
    setCurrentIndex(indice);
    // A copy: the tests below see the row as it was before the model changes.
    const RigaGriglia riga = m_modello.Riga(indice);
    if (m_politica.GrigliaFinale()) {
        ClickFinale(indice, riga);
        return;
    }
    if (riga.livello != 2) {
        return;
    }
    const QModelIndex prima = indice.siblingAtColumn(0);
    switch (indice.column()) {
    case ModelloObiettivi::ColSegno:
        NascondiCombo();
        if (Spuntata(riga)) {
            m_modello.ImpostaSegno(prima, QStringLiteral("0"));
            m_modello.ImpostaValore(prima, QString());
            if (riga.tipoA) {
                m_modello.ImpostaDescrizione(prima, kAltroDeselezionato);
            }
        } else {
            m_modello.ImpostaSegno(prima, QStringLiteral("1"));
            // The row is ticked before the policy is asked, so a policy that reads the grid finds
            // the new mark there. A refusal takes the mark back.
            if (!m_politica.VerificaUnSoloObiettivo(riga.codice)) {
                m_modello.ImpostaSegno(prima, QStringLiteral("0"));
            }
        }
        break;
    case ModelloObiettivi::ColDescrizione:
        NascondiCombo();
        if (Spuntata(riga) && riga.tipoA) {
            // Edit triggers are off, so the editor has to be opened explicitly. The model's flags
            // ask for the same ticked state and refuse the edit otherwise.
            edit(indice);
        }
        break;
    case ModelloObiettivi::ColValore:
        MostraCombo();
        break;
    default:
        break;
    }
}

void GrigliaObiettivi::ClickFinale(const QModelIndex& indice, const RigaGriglia& riga)
{
    switch (indice.column()) {
    case ModelloObiettivi::ColSegno:
        NascondiCombo();
        break;
    case ModelloObiettivi::ColDescrizione:
        // The stored value chosen again, as a choice in the list; the list stays where it is.
        if (riga.livello == 2 && !riga.valore.trimmed().isEmpty()) {
            const int posizione = m_combo->findText(riga.valore);
            // Setting the index does not emit activated, so Combo1_Click is called by hand. When
            // the list already stands on this value, nothing is written.
            if (posizione >= 0 && posizione != m_combo->currentIndex()) {
                m_combo->setCurrentIndex(posizione);
                Combo1_Click();
            }
        }
        break;
    case ModelloObiettivi::ColValore:
        MostraCombo();
        break;
    default:
        break;
    }
}

void GrigliaObiettivi::MostraCombo()
{
    if (m_bloccata || m_valoriBloccati) {
        return;
    }
    const QModelIndex corrente = currentIndex();
    const RigaGriglia riga = m_modello.Riga(corrente);
    const bool finale = m_politica.GrigliaFinale();
    const bool ammessa = finale ? riga.descrizione != kAltroCatalogo : Spuntata(riga);
    if (riga.livello != 2 || !ammessa || !m_modello.EnAzione(riga.codice)) {
        NascondiCombo();
        return;
    }
    const QModelIndex cella = corrente.siblingAtColumn(ModelloObiettivi::ColValore);
    // Scrolling comes first because the rectangle depends on the scroll position. The list may end
    // up wider than its cell: a cell of 90 and a list hint of 160 give 160.
    scrollTo(cella);
    const QRect rettangolo = visualRect(cella);
    const int larghezza = std::max(rettangolo.width(), m_combo->sizeHint().width());
    m_combo->setGeometry(rettangolo.left(), rettangolo.top(), larghezza, m_combo->sizeHint().height());
    const int posizione = m_combo->findText(riga.valore);
    // An empty value matches no entry, so the list falls back to entry 0, the blank one.
    m_combo->setCurrentIndex(posizione >= 0 ? posizione : 0);
    m_combo->show();
    m_combo->raise();
    m_combo->setFocus();
}

void GrigliaObiettivi::Combo1_Click()
{
    const QModelIndex corrente = currentIndex().siblingAtColumn(0);
    const RigaGriglia riga = m_modello.Riga(corrente);
    const QString scelta = m_combo->currentText();
    if (riga.descrizione != kAltroCatalogo && m_modello.EnAzione(riga.codice)) {
        // Storing a value also ticks the row. On a refusal neither is written here, and the list
        // is still hidden.
        if (m_politica.VerificaUnSoloObiettivo(riga.codice)) {
            m_modello.ImpostaSegno(corrente, QStringLiteral("1"));
            m_modello.ImpostaValore(corrente, scelta);
        }
        NascondiCombo();
        setCurrentIndex(corrente.siblingAtColumn(ModelloObiettivi::ColValore));
        return;
    }
    // An "Altro" action still without its description takes no value: the list shows again.
    NascondiCombo();
    // The click is replayed on the value cell, so MostraCombo decides afresh. If it shows the
    // list, it puts it back on the row's value in the model, which drops the choice just made.
    const QModelIndex valore = corrente.siblingAtColumn(ModelloObiettivi::ColValore);
    setCurrentIndex(valore);
    grdQuest_Click(valore);
}

bool GrigliaObiettivi::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_combo && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            Combo1_Click();
            // Enter is consumed here, so it does not travel on to a parent such as a dialog with a
            // default button.
            return true;
        }
    }
    return QTreeView::eventFilter(oggetto, evento);
}

} // namespace questionnaires
