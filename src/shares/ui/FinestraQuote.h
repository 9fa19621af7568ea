#pragma once

#include <cstddef>
#include <functional>

#include <QString>

#include "platform/Contesto.h"
#include "shares/RegoleQuoteParte.h"

class QComboBox;
class QEvent;
class QGroupBox;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace platform {
class Errore;
class Messaggi;
} // namespace platform

// What the two share windows, the quote-parte window and the per-project distribution window,
// have in common: their modes, controls built alike, and the handling of keys, the amount box and
// messages.
namespace shares {

// The window's modes as ModalitaOperazione holds them, and the previous-share key of an insert
// begun with no share shown.
inline const QString ModoNavigazione = QStringLiteral("Navigazione");
inline const QString ModoInserzione = QStringLiteral("Inserzione");
inline const QString ModoModifica = QStringLiteral("Modifica");
inline const QString NessunaQuota = QStringLiteral("nessuno");
// What a picker closed by its Annulla leaves in EsitoDialogo.
inline const QString EsitoAnnulla = QStringLiteral("ANNULLA");
// The amount boxes' format.
inline const QString FormatoImportoQuota = QStringLiteral("###,##0.00");

// The criteria box "Frame1": each value of the current selection under its caption, in row 0
// and 1 of its grid. The windows differ in the year's caption and in how a value is shown.
struct CriteriQuote
{
    QGroupBox* riquadro = nullptr;
    QGridLayout* griglia = nullptr;
    QLabel* lblDirettiva = nullptr;
    QLabel* lblAnnoGestione = nullptr;
    QLabel* lblNumPratica = nullptr;
    QLabel* lblNumDetermina = nullptr;
    QLabel* lblDataDetermina = nullptr;
};
CriteriQuote CreaCriteri(QWidget* finestra, const QString& testoAnno,
                         const std::function<QLabel*(QWidget*, const QString&)>& valore);
// Shows the current selection in the criteria.
void MostraCriteri(const platform::Contesto& ctx, const CriteriQuote& criteri);

// The share navigation bar, its buttons and counter in one row.
struct BarraQuote
{
    QPushButton* cmdPrimo = nullptr;
    QPushButton* cmdPrecedente = nullptr;
    QPushButton* cmdSuccessivo = nullptr;
    QPushButton* cmdUltimo = nullptr;
    QLabel* lblNumRec = nullptr;
    QHBoxLayout* riga = nullptr;
};
BarraQuote CreaBarra(QWidget* genitore);
// The counter's text: "position di count".
QString TestoContatore(int posizione, std::size_t numero);

// The commands under the share in their row, the wait panel, and the row of Aiuto, Riepilogo Costi
// and Esci. Salva and Annulla start disabled; the windows differ in Salva's caption and place.
enum class OrdineComandi
{
    EliminaPrimaDiSalva,
    SalvaPrimaDiElimina
};
struct ComandiQuote
{
    QPushButton* Cmd_Inserzione = nullptr;
    QPushButton* Cmd_Modifica = nullptr;
    QPushButton* Cmd_Cancella = nullptr;
    QPushButton* Cmd_Salva = nullptr;
    QPushButton* cmd_Annulla = nullptr;
    QPushButton* cmdRiepilogo = nullptr;
    QPushButton* CmdEsci = nullptr;
    QToolButton* cmdAiuto = nullptr;
    QLabel* Panel_Attesa = nullptr;
    QHBoxLayout* comandi = nullptr;
    QHBoxLayout* uscita = nullptr;
};
ComandiQuote CreaComandi(QWidget* finestra, const QString& testoSalva, OrdineComandi ordine);

// Selects an item as the program does, without the list's signal, then runs the handler that the
// user's choice runs.
void SelezionaElemento(QComboBox* elenco, int indice, const std::function<void()>& scelta);
// Annulla of an insert: puts the list back on the item of that text the same way, when it is still
// listed.
void RipristinaElemento(QComboBox* elenco, const QString& testo, const std::function<void()>& scelta);

// F1 runs the help; Esc leaves only through Esci, and only while it is enabled. True when the key
// was one of them.
bool TastoFinestraQuote(const QKeyEvent* evento, const QPushButton* esci, const std::function<void()>& aiuto,
                        const std::function<void()>& uscita);

// The amount box's events: leaving it runs the window's exit check; a locked box takes no typing,
// so its key filter has nothing to say. True when the event is consumed.
bool EventoCasellaImporto(QLineEdit* casella, QEvent* evento, const std::function<void()>& uscita);
// Leaving the amount box: a number typed is formatted; anything else is refused and the box keeps
// the focus. False on a refusal.
bool UscitaCasellaImporto(platform::Messaggi& messaggi, QLineEdit* casella);

// A refusal's message, then the focus on the control it names, if the window has it.
void MostraRifiuto(platform::Messaggi& messaggi, QWidget* finestra, const Rifiuto& rifiuto);
// A database failure during a share command.
void MostraErroreQuote(platform::Messaggi& messaggi, const platform::Errore& errore);
// Runs a share command's check or write through the service: shows its refusal, or the database
// failure (the service left the database as it was). True when it went through.
bool EseguiComando(platform::Messaggi& messaggi, QWidget* finestra,
                   const std::function<EsitoVerifica()>& comando);
// Annulla's question, not asked when a picker already closed with "ANNULLA". True to go on.
bool ConfermaAnnullamento(platform::Contesto& ctx);
// Elimina's question. True when confirmed.
bool ConfermaCancellazione(platform::Messaggi& messaggi);
// Nuova with no cost item to record on.
void AvvisaNessunaVoce(platform::Messaggi& messaggi);

} // namespace shares
