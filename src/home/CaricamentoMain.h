#pragma once

#include "basedata/Caricamento.h"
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

} // namespace home
