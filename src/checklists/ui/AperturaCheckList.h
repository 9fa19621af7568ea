#pragma once

#include "platform/Contesto.h"

class QWidget;

namespace checklists {

// The auditor's menu entries "Check List Attività" and "Verifiche Periodiche": each shows its
// window modally and does nothing after it closes.
void ApriCheckList(platform::Contesto& ctx, QWidget* parent);
void ApriMonitoraggioItinere(platform::Contesto& ctx, QWidget* parent);

} // namespace checklists
