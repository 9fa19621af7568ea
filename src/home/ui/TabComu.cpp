/*
 * Supplies two ready-made pickers, for communes and for foreign states, on top of TabellaRicerca.
 * Each constructor hands the base its texts and the rows read from the open database; the base
 * does the searching and confirming and calls Restituisci, which puts the chosen row into the
 * shared context for the opener.
 */
#include "home/ui/TabComu.h"

namespace home {

// The rows are read while the base is being constructed, so DatabaseAperto must already be set.
// The texts fill Impostazione by position and must keep the order of its fields.
TabComu::TabComu(platform::Contesto& ctx, QWidget* parent)
    : TabellaRicerca(ctx,
                     {QStringLiteral("TabComu"),
                      QStringLiteral("Tabella Comuni"),
                      QStringLiteral("Nome Comune"),
                      QStringLiteral("txtRicComu"),
                      QStringLiteral("GrdComu"),
                      {QStringLiteral("Codice"), QStringLiteral("Denominazione"), QStringLiteral("Prov"),
                       QStringLiteral("Cap")},
                      QStringLiteral("Nessun comune trovato "),
                      QStringLiteral("Selezionare un comune oppure Uscire")},
                     Comuni(*ctx.DatabaseAperto), parent)
{}

// The indexes follow the four headings given to the base. Only the name is trimmed; code, province
// and CAP are passed on as read.
void TabComu::Restituisci(const QStringList& riga)
{
    m_ctx.CodComuneScelto = riga.at(0);
    m_ctx.ComuneScelto = riga.at(1).trimmed();
    m_ctx.ProvComuneScelto = riga.at(2);
    m_ctx.CapComuneScelto = riga.at(3);
}

TabNaz::TabNaz(platform::Contesto& ctx, QWidget* parent)
    : TabellaRicerca(ctx,
                     {QStringLiteral("TabNaz"),
                      QStringLiteral("Elenco Nazioni"),
                      QStringLiteral("Nome Nazione"),
                      QStringLiteral("txtRicNaz"),
                      QStringLiteral("GrdNaz"),
                      {QStringLiteral("CodiceStato"), QStringLiteral("Denominazione")},
                      QStringLiteral("  Nessuna nazione trovata "),
                      QStringLiteral("Selezionare una nazione oppure uscire")},
                     StatiEsteri(*ctx.DatabaseAperto), parent)
{}

// The row has just two cells, code and name, and both are stored as they come.
void TabNaz::Restituisci(const QStringList& riga)
{
    m_ctx.CodStatoScelto = riga.at(0);
    m_ctx.StatoScelto = riga.at(1);
}

} // namespace home
