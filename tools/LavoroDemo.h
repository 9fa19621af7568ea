#pragma once

#include <QString>

#include "platform/Contesto.h"

// The work a user would have done on the demo's two projects, done through the program's own
// services after its base data are loaded: expense documents of every type (the operator's and a
// partner's), their shares on several cost items of the project's first activity with the delegated,
// personnel and co-financing flags where the call admits them, one periodic declaration printed (its shares
// frozen) and the next period open, the semi-annual questionnaire answered; the other project's final report
// taken to its end (ChiusuraDemo); and the working criteria on the project that offers the declaration, whose
// final report is left for the user to walk from section 1. Every amount and name is fictional; the same
// input always gives the same database.
namespace strumenti {

// cartellaReport: the folder of the ".rpt" files the prints run (into PDF files of a temporary
// folder, then thrown away); cartellaDemo: the demo data set, which the local stand-in of the
// services that the final report talks to answers from. A refusal of a service is a platform::Errore.
void RegistraLavoroDemo(platform::Contesto& ctx, const QString& cartellaReport, const QString& cartellaDemo);

// The current project's front page as a user confirms its three windows (bank data, legal and
// administrative seat), which the home window opens while they are missing: each shows the
// operator's own defaults, checked and written as "Conferma" does. A refusal is a platform::Errore.
void ConfermaFrontespizio(platform::Contesto& ctx);

} // namespace strumenti
