#pragma once

#include <QString>

#include "platform/Contesto.h"

namespace basedata {

// Withdraws every confirmation of a periodic declaration of the project (numPratica, annGest)
// that has not led to a printed declaration of its period, telling the user for each one that it
// must be confirmed again after the update. An error stops the work with a message and returns
// normally, so that the caller's update goes on; the confirmations withdrawn before it stay
// withdrawn.
void AnnullaConfermeNonStampate(platform::Contesto& ctx, const QString& numPratica, const QString& annGest);

} // namespace basedata
