#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "platform/Contesto.h"
#include "platform/Trasferimento.h"

namespace checklists {

// What the downloads ask of the check-list window: its controls around a request, its wait panel
// and, in debug mode, the choice of the database. Every member may be left empty.
struct InterfacciaScarico
{
    // Before a request: hourglass, list, help and exit disabled, wait panel shown.
    std::function<void()> Prepara;
    // Once the answer is in (or the request failed in any way): list, help and exit enabled.
    std::function<void()> Riabilita;
    std::function<void(const QString&)> MostraPannello;
    std::function<void()> NascondiPannello;
    std::function<void()> RipristinaPuntatore;
    // Debug mode's input box: the answer, nothing when cancelled.
    std::function<std::optional<QString>(const QString& testo, const QString& titolo)> ChiediTesto;
    platform::OsservatoreTrasferimento osservatore;
};

// Settings keys of the check-list services (section CONNESSIONE; "test" appended in scaricoTEST).
inline const QString ChiaveNumCheckList = QStringLiteral("SCARICO_NUM_CHECK_LIST");
inline const QString ChiaveItemCheckList = QStringLiteral("SCARICO_ITEM_CHECK_LIST");
inline const QString ChiaveAnagOperazione = QStringLiteral("SCARICOANAGOPERAZIONE");
// The one file the items bundle may hold, and the archive folder of the data folder.
inline const QString FileListaCheck = QStringLiteral("ListaCheck.txt");
inline const QString CartellaArchivio = QStringLiteral("CAR");

// The downloads of the operations' check-list headers, numbers and items, on the window's values.
// Every request follows the same steps (Richiesta): the address of its settings key (in debug mode
// one of three test databases may be chosen), the service credential inside the address, the post,
// and the convention's checks and failure messages, an empty answer and one beyond its size limit
// being failures too. A failed request is told once and keeps nothing.
class ScaricoCheckList
{
public:
    ScaricoCheckList(platform::Contesto& ctx, InterfacciaScarico interfaccia);

    // The check-list number of the chosen operation: the outcome the window reads after each download.
    long NumCheckListCorrente = 0;

    // One request: the answer, whole, on success; nothing after a failure (already reported).
    // completa false leaves the window's controls untouched before the post and always uses the
    // production address.
    std::optional<QString> Richiesta(const QString& chiave, const platform::CorpoModulo& corpo, bool completa = true);
    // The address of the key: production ("P") or test database "A", "B" or "C".
    QString IndirizzoServizio(const QString& chiave, const QString& scelta);

    // The number for the current activity, kept per activity and written into the operation's header.
    void ScaricaNumCheckListAttivita(long idOperazione);
    void RegistraNumCheckListAttivita(long idAttivita, const QString& periodo, long numCheckList);
    // The number into the operation's header and into its items still holding 0.
    void AggiornaNumCheckListOperazione(long idOperazione, const QString& periodo, long numCheckList);
    // Downloads and loads the operation's items; the file is archived in "CAR" either way.
    bool ScaricaVociListaOperazione(long idOperazione);
    // Loads the items file in one transaction: all of its lines or none.
    bool CaricaTabellaOperazioniCheckList(const QString& file, long idOperazione, const QString& periodo,
                                          long numCheckList);

    // The headers (and numbers) of the project's operations without a header, or whose header still
    // has number 0, in order of id; stops at the first failure.
    bool ScaricaDatiOperazioniPratica();
    bool ScaricaDatiOperazione(long idOperazione);
    bool ScaricaAnagOperazione(long idOperazione);
    bool CaricaAnagOperazione(long idOperazione);
    bool ScaricaNumCheckList(long idOperazione);
    // The items of every operation of the project that has none. On failure it has told the user
    // and the window closes.
    bool ScaricaVociOperazioniPratica();

private:
    // Runs the step; a run-time error in it is trapped (debug mode: "Resume" and one more try).
    bool Protetto(const std::function<void()>& passo);
    QString SceltaDatabase();
    long NumeroDellaRisposta(const QString& risposta);
    platform::CorpoModulo CorpoNumero() const;

    platform::Contesto& m_ctx;
    InterfacciaScarico m_ui;
};

} // namespace checklists
