#pragma once

#include <QString>

#include "platform/Database.h"

namespace prova {

// The demo's expense documents as a register that prints long: every document twice (the second
// numbered from 900001), so that each type's list passes fifty rows and is printed as consecutive
// tables, with descriptions and references long enough to wrap in their columns.
inline void AllungaGiustificativi(platform::Database& db)
{
    db.EseguiScript(QStringLiteral(R"(
CREATE TEMP TABLE Copie AS SELECT * FROM Giustificativi;
UPDATE Copie SET ProgrGiustificativo = '9' || substr(ProgrGiustificativo, 2);
INSERT INTO Giustificativi SELECT * FROM Copie;
DROP TABLE Copie;
UPDATE Giustificativi SET
  Descrizione = IFNULL(Descrizione, '') || ' per le attività di formazione svolte nel periodo di riferimento',
  Riferimento = IFNULL(Riferimento, '') || ' fornitore di servizi con sede legale nella regione';
)"));
}

} // namespace prova
