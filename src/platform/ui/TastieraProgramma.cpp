#include "platform/ui/TastieraProgramma.h"

#include <optional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

namespace platform {

namespace {

// Return or Enter alone (Enter is the keypad's).
bool TastoInvio(const QKeyEvent& tasto)
{
    return (tasto.key() == Qt::Key_Return || tasto.key() == Qt::Key_Enter) &&
           (tasto.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The button Return and Enter are pressed on here: Qt presses a push button that is (or becomes, with
// the focus) its window's default itself, and passes the key of any other push button and of a tool
// button over to the window, which presses its default button instead.
QAbstractButton* PulsanteSenzaInvio(QObject* oggetto)
{
    if (auto* pulsante = qobject_cast<QPushButton*>(oggetto)) {
        return pulsante->autoDefault() || pulsante->isDefault() ? nullptr : pulsante;
    }
    return qobject_cast<QToolButton*>(oggetto);
}

// Tab (true) or Shift+Tab (false), as Qt moves the focus on them; nothing for any other key.
std::optional<bool> TastoTab(const QKeyEvent& tasto)
{
    if (tasto.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        return std::nullopt;
    }
    if (tasto.key() == Qt::Key_Backtab ||
        (tasto.key() == Qt::Key_Tab && (tasto.modifiers() & Qt::ShiftModifier))) {
        return false;
    }
    if (tasto.key() == Qt::Key_Tab) {
        return true;
    }
    return std::nullopt;
}

// Whether a header holds a shown section after (or before) the visual place given.
bool AltraSezione(const QHeaderView& intestazione, int visuale, bool avanti)
{
    for (int v = avanti ? visuale + 1 : visuale - 1; v >= 0 && v < intestazione.count();
         v += avanti ? 1 : -1) {
        if (!intestazione.isSectionHidden(intestazione.logicalIndex(v))) {
            return true;
        }
    }
    return false;
}

// Whether the grid has a cell after (or before) this one in the order its Tab walks them while a
// cell is typed into: a tree goes down its rows in the same column, a table along the row and then to
// the next row, a list down its rows.
bool AltraCella(const QAbstractItemView& griglia, const QModelIndex& cella, bool avanti)
{
    if (const auto* albero = qobject_cast<const QTreeView*>(&griglia)) {
        return (avanti ? albero->indexBelow(cella) : albero->indexAbove(cella)).isValid();
    }
    if (const auto* tabella = qobject_cast<const QTableView*>(&griglia)) {
        const QHeaderView& colonne = *tabella->horizontalHeader();
        const QHeaderView& righe = *tabella->verticalHeader();
        return AltraSezione(colonne, colonne.visualIndex(cella.column()), avanti) ||
               AltraSezione(righe, righe.visualIndex(cella.row()), avanti);
    }
    const int riga = cella.row() + (avanti ? 1 : -1);
    return riga >= 0 && riga < griglia.model()->rowCount(cella.parent());
}

// The grid whose current cell the widget types into, or nullptr.
QAbstractItemView* GrigliaInScrittura(QWidget* widget)
{
    for (QWidget* editore = widget; editore != nullptr && !editore->isWindow();
         editore = editore->parentWidget()) {
        QWidget* area = editore->parentWidget();
        auto* griglia = area != nullptr ? qobject_cast<QAbstractItemView*>(area->parentWidget()) : nullptr;
        if (griglia != nullptr && griglia->viewport() == area) {
            return griglia->indexWidget(griglia->currentIndex()) == editore ? griglia : nullptr;
        }
    }
    return nullptr;
}

} // namespace

bool TastieraProgramma::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (!oggetto->isWidgetType()) {
        return false;
    }
    switch (evento->type()) {
    case QEvent::Polish:
        // Qt's tables walk their cells on Tab and never give the focus up.
        if (auto* griglia = qobject_cast<QAbstractItemView*>(oggetto)) {
            griglia->setTabKeyNavigation(false);
        }
        break;
    case QEvent::KeyPress: {
        const auto& tasto = *static_cast<QKeyEvent*>(evento);
        if (const std::optional<bool> avanti = TastoTab(tasto)) {
            // A cell typed into hands Tab to its grid, which opens the next cell; past the last one
            // Qt opens the same cell again. There the typing ends, the cell keeping its text, and the
            // focus goes on to the next control.
            QAbstractItemView* griglia = GrigliaInScrittura(static_cast<QWidget*>(oggetto));
            const QModelIndex cella = griglia != nullptr ? griglia->currentIndex() : QModelIndex();
            if (griglia == nullptr || AltraCella(*griglia, cella, *avanti)) {
                break;
            }
            // What the cell's delegate does on Tab, without opening another cell: the view keeps the
            // text and closes the cell; the grid takes the focus back and hands it on.
            QWidget* editore = griglia->indexWidget(cella);
            QAbstractItemDelegate* delegato = griglia->itemDelegateForIndex(cella);
            emit delegato->commitData(editore);
            emit delegato->closeEditor(editore, QAbstractItemDelegate::NoHint);
            griglia->setFocus(*avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            QKeyEvent esci(QEvent::KeyPress, *avanti ? Qt::Key_Tab : Qt::Key_Backtab,
                           *avanti ? Qt::NoModifier : Qt::ShiftModifier);
            QCoreApplication::sendEvent(griglia, &esci);
            return true;
        }
        QAbstractButton* pulsante = TastoInvio(tasto) ? PulsanteSenzaInvio(oggetto) : nullptr;
        if (pulsante == nullptr) {
            break;
        }
        // A key held down does not repeat the command.
        if (!tasto.isAutoRepeat()) {
            pulsante->click();
        }
        return true;
    }
    default:
        break;
    }
    return false;
}

} // namespace platform
