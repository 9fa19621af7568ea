#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "platform/Contesto.h"

namespace frame {

// Corrections of data left by an earlier version of the program or by calls whose rules changed
// after their data were loaded. Each one acts only when its query finds something to correct and
// writes in one transaction; those that ask the user end the program (throw
// platform::FineProgramma) when the user refuses. All work on ctx.DatabaseAperto.

// Help-desk addresses named in the messages: the call-window one and the co-financing one.
inline const QString IndirizzoAssistenzaSportello = QStringLiteral("assistenza.ppu@orvalda.example");
inline const QString IndirizzoAssistenzaCofinanziamento = QStringLiteral("assistenza.dati@orvalda.example");

// One activity of call 71-2016 numbered "2018" that is not on call window 2.
struct AttivitaSportello71
{
    QString NumPratica;
    long IdAttivita = 0;
};

// The activities of call 71-2016 whose project number holds "2018" and whose call window is set
// and is not 2, in IdAttivita order.
std::vector<AttivitaSportello71> ElencaAttivitaSportello71(platform::Database& database);

// The project number of each of those activities followed by a line break ("" when none).
QString ElencaPraticheSportello71(platform::Contesto& ctx);

// The call-window correction of the start-up: tells the user, asks, copies the database file to
// "TORVEXIN_PPU_" + yyyyMMddhhmmss + ".mdb" in the program folder and corrects each listed
// activity once. Refusing, or an auditor already requested for a listed project, ends the program
// with nothing corrected. Activities still listed after the correction are reported.
void VerificaSportello71(platform::Contesto& ctx);

// Corrects one listed activity: its shares per macro cost item are deleted and it moves to call
// window 2; when an auditor was requested for its project the message is shown and the program
// ends instead. Runs inside the caller's transaction.
void correggiSportelloEpulisci(platform::Contesto& ctx, const AttivitaSportello71& attivita);

// The end date of the project rows of structured calls that have none: the latest end date of
// their activities.
void AggiornaDataFineProgetti(platform::Contesto& ctx);

// The operator's name with the accented capitals A, E, I, O, U (grave or acute) written as the
// plain letter and an apostrophe. Does nothing when there is no operator.
void NormalizzaDenominazione(platform::Contesto& ctx);
QString NormalizzaMaiuscoleAccentate(const QString& testo);

// Empties the document number of every pay statement.
void AggiornaNumFatturaCedolino(platform::Contesto& ctx);

// Tells the user when a project of call 55-2018 has no approved cost line of macro cost item 17.
void VerificaSpeseApprovate55_2018(platform::Contesto& ctx);

// Tells the user when the chart of accounts of call 55-2018 lacks macro cost item 17.
void VerificaPianoConti55_2018(platform::Contesto& ctx);

// Move the private co-financing shares of the call that are not under macro cost item 17 there
// (cost item 99 for 55-2018, 91 for 34-2019), after telling the user and asking. Shares frozen in
// a printed declaration or belonging to a project whose final report is locked are neither
// counted nor changed. Shares that would end as two open shares of one document, activity and
// cost item are merged into one (amounts, recognised amounts and stamped documents summed).
// Refusing ends the program without a further message.
void CorreggiCofinanziamento55_2018(platform::Contesto& ctx);
void CorreggiCofinanziamento34_2019(platform::Contesto& ctx);

// After a load of projects: the call window of call 71-2016 from the project number ("2017" ->
// 1, "2018" -> 2).
void CorreggiSportello71(platform::Contesto& ctx);

// After a load of approved costs: every activity of call 30-2019 gets an empty approved line of
// macro cost items 20, 29 and 61 where it has none.
void CompletaSpeseApprovate(platform::Contesto& ctx);

// The start-up corrections in their order, the flat-rate documents (creaGiustificativiCIF,
// built elsewhere) fourth.
std::vector<std::function<void()>> CorrezioniDiAvvio(platform::Contesto& ctx,
                                                     const std::function<void()>& creaGiustificativiCIF);

} // namespace frame
