#pragma once

#include "home/ui/TabellaRicerca.h"

namespace home {

// "Tabella Comuni": the communes by name. "Conferma" leaves the chosen one in CodComuneScelto,
// ComuneScelto (without surrounding blanks), ProvComuneScelto and CapComuneScelto; the opener
// empties them before opening and takes the choice when CodComuneScelto is not empty.
class TabComu : public TabellaRicerca
{
    Q_OBJECT
public:
    explicit TabComu(platform::Contesto& ctx, QWidget* parent = nullptr);

protected:
    void Restituisci(const QStringList& riga) override;
};

// "Elenco Nazioni": the foreign states by name; "Conferma" leaves the chosen one in CodStatoScelto
// and StatoScelto.
class TabNaz : public TabellaRicerca
{
    Q_OBJECT
public:
    explicit TabNaz(platform::Contesto& ctx, QWidget* parent = nullptr);

protected:
    void Restituisci(const QStringList& riga) override;
};

} // namespace home
