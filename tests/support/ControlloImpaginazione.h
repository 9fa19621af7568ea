#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace support {

// The layout check every window test runs, in each mode of the window and at both font sizes.
// It shows the window if needed, lets its layouts settle, and adds a test failure for each
// visible label, check box, option, button or titled frame that shows less than its text needs
// (smaller than its size hint; a word-wrapped label lower than its height for its width), for
// each such control that lies partly outside its parent, and for each pair of visible sibling
// controls that overlap. Failures name the window, the mode (a free text such as "nuova
// installazione") and the control. With the environment variable ORVALDA_CATTURE set to a
// folder, a picture of each window checked is saved there, to look at the windows as a user
// would (under a virtual display).
void VerificaImpaginazione(QWidget& finestra, const QString& modo = {});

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
using support::VerificaImpaginazione;
} // namespace supporto
