#pragma once

#include "platform/Contesto.h"

namespace frame {

// The operator and the current selection, loaded from ctx.DatabaseAperto into the context's
// program-wide values. Both loaders end the program (throw platform::FineProgramma) after their
// message when the database holds no operator or no selection.

// GrupOpe, Operatore and DenominazioneOperatore from the operator row; Componente -1.
void CaricaOperatore(platform::Contesto& ctx);

// The selection of table Impostazioni and every value derived from it: call, period labels,
// project, first activity, lock and the project's act data. The project's values come from its
// first activity row in ProgrAttivita order. CodAsse, CodMisura and CodAzione keep a NULL field
// as a null QString, told from the empty text (QString::isNull).
void CaricaImpostazioni(platform::Contesto& ctx);

// The first activity (in ProgrAttivita order) of the current project and management year, 0
// when there is none. An error is shown and gives 0.
long RecuperaIdAttivita(platform::Contesto& ctx);

// Whether the current project's model R/1 is printed in definitive form as the database now holds
// it: the lock of its first activity row, as CaricaImpostazioni reads it. False when the project has
// no activity.
bool LeggiRendicontoStampato(platform::Contesto& ctx);

// The order that makes an activity the first of its project: ProgrAttivita, then IdAttivita.
inline const QString OrdinePrimaAttivita = QStringLiteral("ORDER BY ProgrAttivita, IdAttivita");

// The program's one "first activity of a project" (any management year), 0 when it has none.
// Every routine that reads the first activity row of a project goes through it.
long PrimaAttivitaPratica(platform::Database& database, const QString& numPratica);

// The period-type label for a call with that many declaration periods.
QString EtichettaPeriodoPerNumero(qlonglong numeroPeriodi);

} // namespace frame
