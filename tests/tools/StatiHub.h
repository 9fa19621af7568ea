#pragma once

#include <QRegularExpression>
#include <QStringList>

#include "finalreport/ui/FrmRendiconti.h"

// The final-report hub's state as the user reads it under the buttons, line by line, and the texts of
// the states a project's life passes through, written out here as the user reads them (not taken from
// the program, so that a wrong word in the program shows).
namespace statihub {

inline QStringList Stato(const finalreport::FrmRendiconti& hub)
{
    return hub.Label10->text().split(QRegularExpression(QStringLiteral("\r?\n")));
}

inline const QStringList NonCompilato{
    "Dati di consuntivo non compilati. Il soggetto attuatore deve procedere "
    "alla loro compilazione mediante l'apposita sezione."};
inline const QStringList Compilato{"I dati di consuntivo sono stati compilati. Il revisore contabile può "
                                   "procedere alla compilazione di quelli del riconosciuto."};
// States 30 and 40.
inline const QStringList Riconosciuto{"La certificazione del riconosciuto è stata compilata. E' possibile "
                                      "stampare il modello R/1 definitivo.",
                                      "Dopo aver confermato la stampa non saranno permesse modifiche ai dati "
                                      "della pratica."};
inline const QStringList Stampato{"Il modello R/1 definitivo è stato stampato. E' possibile procedere con la "
                                  "trasmissione del rendiconto.",
                                  "Non sono consentite modifiche ai dati della pratica."};
inline const QStringList Trasmesso{"Il modello R/1 definitivo è stato stampato e trasmesso,",
                                   "(L'avvenuta ricezione dei dati trasmessi è garantita solo dalla mail di "
                                   "conferma del server della Regione Ostrevia).",
                                   "Non sono consentite modifiche ai dati della pratica."};

} // namespace statihub
