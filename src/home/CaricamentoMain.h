#pragma once

#include "basedata/Caricamento.h"
#include "basedata/InstallaAggiorna.h"
#include "platform/Contesto.h"

namespace home {

// The home window's older load of a project's downloaded files from the data folder: its 26
// files in their own order, on the guarded run of the start-up load (copy of the database, one
// transaction, the copy put back over the very file it was taken from on a failure, the files
// archived in "CAR" or set aside in "BAD"). The settings row is left as it is; the unprinted
// confirmations of the loaded project are reset. The database is closed afterwards in every
// case, as the caller reopens it. True when every file loaded.
bool CaricatxtMain(platform::Contesto& ctx, basedata::AvanzamentoCaricamento& avanzamento);
bool CaricatxtMain(platform::Contesto& ctx);

// The older load's loaders: the start-up's, with the older register line and, where the older
// load refuses an empty file the start-up's takes (the activities' dates) or words the refusal
// otherwise (activities, phase costs), its own check.
basedata::CaricatoriRun CaricatoriMain();

} // namespace home
