#pragma once

#include <QString>

#include "platform/Contesto.h"
#include "platform/PaginaWeb.h"

namespace home {

// The operator's choice of how the indirect operating costs are managed: "S" flat rate, "N" item
// by item, "X" no choice made. It lives on the region's archive, in the operator row and in
// ctx.ForfaitCIF.

inline const QString SceltaNonOperata = QStringLiteral("Scelta non ancora operata.");
inline const QString SceltaForfetizzati = QStringLiteral("Costi Indiretti Forfetizzati.");
inline const QString SceltaPuntuali = QStringLiteral("Costi Indiretti Puntuali");

// The code of a text of the choice list: "X" for no choice (or an empty text), "S", "N", or ""
// for any other text.
QString CodiceSceltaCIF(const QString& testo);

// The three requests of the choice to the region's archive.
class ServiziSceltaCIF
{
public:
    virtual ~ServiziSceltaCIF() = default;
    // The recorded flag: "S", "N" or "X"; "Errore" when it cannot be read.
    virtual QString LeggiFlagSceltaCIF() = 0;
    // The archive's answer about the projects in state 40 or later ("Via libera..." when none
    // blocks a change); "Errore" when it cannot be read.
    virtual QString LeggiElencoPraticheSceltaCIFstato40() = 0;
    // Records the choice; true only when the flag read back afterwards is the choice.
    virtual bool ScriviFlagSceltaCIF(const QString& scelta) = 0;
};

// The requests through the bridges CONNESSIONE/PONTE (the read) and SERVIZIOPONTE (the list and
// the write): the body is the target service's address (LEGGIFLAGSCELTACIF, ELENCOPRATICHECIF40,
// SCRIVIFLAGSCELTACIF), "?" and the percent-encoded query with the identity id of the login page.
// Without an identity id nothing is posted. Failures are reported with the services' messages.
class ServiziSceltaCIFRegione : public ServiziSceltaCIF
{
public:
    ServiziSceltaCIFRegione(platform::Contesto& ctx, platform::PaginaWeb& pagina)
        : m_ctx(ctx), m_pagina(pagina)
    {}
    QString LeggiFlagSceltaCIF() override;
    QString LeggiElencoPraticheSceltaCIFstato40() override;
    bool ScriviFlagSceltaCIF(const QString& scelta) override;

private:
    // The answer of a good request, or a null text after a reported failure.
    QString Richiedi(const QString& ponte, const QString& obiettivo, const QString& scelta,
                     bool segnalaAccesso);

    platform::Contesto& m_ctx;
    platform::PaginaWeb& m_pagina;
};

// Writes the choice into the operator row.
void ScriviSceltaForfaitCIFlocale(platform::Contesto& ctx, const QString& scelta);

// The change of the choice to the text now chosen (testoScelta), against the text shown when the
// working criteria window opened (sceltaAttivazione): reads the archive's flag, checks the
// flat-rate shares and the projects that block a change, records the new choice on the archive
// and then in the operator row and ctx.ForfaitCIF. Nothing local is written unless the archive
// has recorded the choice.
void CambiaSceltaGestioneCIF(platform::Contesto& ctx, ServiziSceltaCIF& servizi, const QString& testoScelta,
                             const QString& sceltaAttivazione);

} // namespace home
