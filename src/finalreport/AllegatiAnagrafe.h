#pragma once

#include <vector>

#include <QString>

#include "finalreport/AllegatiSez5.h"
#include "platform/Contesto.h"

// The data of the participants' statistics annex: the project's reported activities with the kind
// of their action, their dates, their participants and the five statistics of their participants.
namespace finalreport {

struct AttivitaAllegato
{
    long idAttivita = 0;
    QString voce; // "ProgrAttivita - AnnoInizio - ProgrAccorp - DenCorso"
};
// The reported activities (Rendicontato "S") of the current project, by id; an activity whose
// action has no row in Azione is listed too.
std::vector<AttivitaAllegato> CaricaProgetti(platform::Contesto& ctx);

// Cod_Tat of the activity's action; "" when the activity or its action is unknown.
QString LeggiTipoAzione(platform::Contesto& ctx, long idAttivita);

// Start and end date of the activity, dd/mm/yyyy ("" for a missing one).
struct DateAttivita
{
    QString inizio;
    QString fine;
};
DateAttivita MostraDateProgetto(platform::Contesto& ctx, long idAttivita);

// The activity's participants from the register: tax code, surname, name, "dd/mm/yyyy" of the three
// birth fields.
RigheGriglia CaricaPersone(platform::Contesto& ctx, long idAttivita);

// One statistics of the annex: the stored query and the fields its grid shows.
struct QuerySintesi
{
    const char* opzione;     // the option's caption
    const char* nome;        // the stored query
    const char* descrizione; // column 1
    const char* codice;      // column 2
};
const std::vector<QuerySintesi>& QuerieSintesi();
// nullptr for a name that is not one of them.
const QuerySintesi* TrovaQuerySintesi(const QString& nome);

// The rows of the statistics for the activity by code: id, description, code, quantity. An unknown query
// name gives no row.
RigheGriglia AggiornaSintesi(platform::Contesto& ctx, const QString& querySintesi, long idAttivita);

} // namespace finalreport
