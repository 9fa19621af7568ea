#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QTableView;
class QWidget;

namespace support {

// The layout check every window test runs, in each state the window's buttons reveal and at both
// font sizes. It shows the window if needed, lets its layouts settle, and adds a test failure for
// - each visible label, check box, option, button, titled frame or grid heading that shows less
//   than its text needs (smaller than its size hint; a word-wrapped label lower than its height
//   for its width; a heading narrower than its text);
// - each other visible control squeezed below the least room its layout promises it (its minimum
//   size hint, or its size hint where it may not shrink): it draws over its neighbours;
// - each control that lies partly outside its parent (outside a scroll area's page, where
//   scrolling shows it), and each pair of visible sibling controls that overlap;
// - each page of a scroll area that follows its width (a tab page) but must be scrolled sideways.
// It looks inside scroll areas and into every page of each tab control, not only the page shown,
// putting the shown page back at the end (the window is not told of the changes). Failures name
// the window, the mode (a free text such as "nuova installazione"), the page and the control.
// With the environment variable ORVALDA_CATTURE set to a folder, a picture of each window (and
// of each of its pages) checked is saved there, to look at the windows as a user would (under a
// virtual display).
void VerificaImpaginazione(QWidget& finestra, const QString& modo = {});

// The same check, its failures returned instead of added to the running test: for the tests that
// show the check finds a fault. The states such tests build are no user's, so no picture is saved
// of them: the pictures folder shows only windows as the program lays them out.
QStringList DifettiImpaginazione(QWidget& finestra, const QString& modo = {});

// The headings of a grid's shown columns that do not lie whole in its visible area, as the grid
// stands: what the user must scroll sideways to read.
QStringList ColonneFuoriVista(const QTableView& griglia);

// While alive, the application font is one and a half times its normal size, as on a machine set
// to larger texts; the normal font comes back at the end of the scope. Windows built inside the
// scope start with the large font.
class CaratteriIngranditi
{
public:
    CaratteriIngranditi();
    ~CaratteriIngranditi();
    CaratteriIngranditi(const CaratteriIngranditi&) = delete;
    CaratteriIngranditi& operator=(const CaratteriIngranditi&) = delete;

private:
    QFont m_normale;
};

} // namespace support

namespace supporto {
using support::CaratteriIngranditi;
using support::ColonneFuoriVista;
using support::DifettiImpaginazione;
using support::VerificaImpaginazione;
} // namespace supporto
