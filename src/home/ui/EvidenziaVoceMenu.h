#pragma once

#include <QList>
#include <QString>

#include "platform/Contesto.h"

class QLabel;

namespace home {

// The highlight of the menu windows' labels by the user's three options: the label named nome
// turns red, bold and underlined (as the options say), every other one back to blue, normal and
// plain. With all three options off nothing changes.
void EvidenziaVoceMenu(const platform::Contesto& ctx, const QList<QLabel*>& etichette, const QString& nome);

} // namespace home
