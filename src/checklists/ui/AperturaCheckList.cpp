/*
 * Builds each window on the stack and runs it modally, so the window is destroyed as soon as its
 * call returns.
 */
#include "checklists/ui/AperturaCheckList.h"

#include "checklists/ui/CheckList.h"
#include "checklists/ui/MonitoraggioItinere.h"

namespace checklists {

void ApriCheckList(platform::Contesto& ctx, QWidget* parent)
{
    CheckList finestra(ctx, parent);
    finestra.exec();
}

void ApriMonitoraggioItinere(platform::Contesto& ctx, QWidget* parent)
{
    MonitoraggioItinere finestra(ctx, parent);
    finestra.exec();
}

} // namespace checklists
