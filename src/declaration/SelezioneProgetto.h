#pragma once

#include <cstdint>
#include <vector>

#include <QString>
#include <QVariant>

#include "platform/Contesto.h"

// What the project picker of the periodic declaration reads: the project's activities, its shares
// totalled per macro-voce and whether the period's declaration is confirmed for all its
// activities. Nothing here changes data.
namespace declaration {

// An activity of the current project and management year, as the picker lists it.
struct ProgettoPratica
{
    long idAttivita = 0;
    QString progrAttivita;
    QString annoInizio;
    QString asseIniziale;
    QString asseFinale;
    QString codMisura;
    QString codAzione;
    QString codSubAzione;
    QString denCorso;

    // "progressive - start year - title".
    QString Testo() const;
};

// In the order that makes an activity the first of its project. Failures reach the caller.
std::vector<ProgettoPratica> ProgettiPratica(platform::Contesto& ctx);

// The shares of every activity of the project (any call and management year), totalled per known
// macro-voce; shares of a macro-voce missing from MacroVoci_Costo are left out.
struct TotaleMacroVoce
{
    QVariant codVisuale;
    QVariant descrizione;
    std::int64_t importo = 0; // cents

    QString TestoImporto() const; // "###,##0.00"
};
std::vector<TotaleMacroVoce> TotaliPratica(platform::Contesto& ctx);
// The sum of the totals in "###,##0.00".
QString TestoTotalePratica(const std::vector<TotaleMacroVoce>& totali);

// True when every activity of the project of the current call and management year has its
// declaration of the current period confirmed; a project without activities is not complete. A
// failure is shown ("ProgettiConfermati") and gives false.
bool ProgettiConfermati(platform::Contesto& ctx);

} // namespace declaration
