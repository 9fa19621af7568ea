#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "finalreport/RegoleSezione1.h"

// The rules of the section-1 window that depend only on values: the state of its controls per tab
// and mode, the rows of the recognised tab that depend on the call, the flat-rate indirect costs per
// call, the parameters amount of a macro cost item, the chain of the parameter boxes, the test of a
// recognised amount and the validation of the recognised amounts. No database, no widgets.
namespace section1 {

using finalreport::ChiaveBandoSezione1;
using finalreport::MessaggioSezione1;

enum class Modalita
{
    Consuntivo,
    Riconosciuto
};
// The mode named by ModalitaSezione1 ("CONSUNTIVO", "RICONOSCIUTO"); nothing for any other text.
std::optional<Modalita> ModalitaDaTesto(const QString& testo);

// 30 "ATTIVITA' INIZIATA", 35 "FINE ATTIVITA'", 40 "STATO FINALE", 60 "RENDICONTO", else "".
QString DescrizioneStatoAvanzamento(int stato);

// --- control states ---

struct StatiSalvati
{
    bool stato40 = false;
    bool stato59 = false;
    bool stato60 = false;
};

// What ImpostaControlliPerModalita sets; nothing leaves the control as it was.
struct StatoControlli
{
    std::optional<bool> qqppVisibile;
    std::optional<bool> riepilogoVisibile;
    std::optional<bool> riconVoceVisibile;
    std::optional<bool> riconVoceAbilitato;
    bool cancellaAbilitato = false;
    bool conferAbilitato = false;
    std::optional<bool> frame60Visibili;
    bool aggiornaAvvisoQQPP = false;
};
StatoControlli ImpostaControlliPerModalita(int scheda, Modalita modo, const StatiSalvati& stati,
                                           bool rendicontoTrasmesso);

// The rows of the recognised tab that depend on the full call key. A caption without a value keeps
// the design text; `intExtVisibile` false hides the label.
struct RigheBando
{
    bool tutoraggio = false;
    QString sportello;
    bool intExtVisibile = true;
    QString intExt;
    bool cif = false;
    bool tirocinio = false;
    bool percentuale = false;
};
RigheBando RigheBandoRiconosciuto(const ChiaveBandoSezione1& chiave, bool esisteMacrovoce62);

// --- flat-rate indirect costs ---

enum class CalcoloCIF
{
    Nessuno,
    Quinto,      // 20% of S
    Venticinque, // 25% of S
    Trentacinque,
    Quaranta,    // 40% of S less G
    Personale15, // 15% of the personnel costs
    Totale40     // 40% of every recognised share but the flat-rate one
};
CalcoloCIF CalcoloCIFBando(const QString& chiaveBreve, const QString& codAzione);

// The amounts a computation reads: S the recognised amounts per macro cost item but 17 and 62, G
// the shares of 21/47, P the personnel-cost shares, T every share of the activity but the flat-rate
// one.
struct BaseCIF
{
    double s = 0;
    double g = 0;
    double p = 0;
    double t = 0;
};
// The amount rounded to two decimals, halves to even.
double ImportoCIF(CalcoloCIF calcolo, const BaseCIF& base);
// The lines of "Nota" for the call; empty when it has none.
QStringList NotaCIF(const QString& chiaveBreve, const QString& codAzione);
inline const QString TitoloNotaCIF = QStringLiteral("Nota sulla creazione della quota parte CIF a forfait");
inline const QString TitoloCreaCIF =
    QStringLiteral("Creazione aggiornamento della quota parte CIF a FORFAIT");
QString DomandaCreaCIF();
// The refusal of an amount below zero (40% of S less G, with G above S), which is never recorded;
// empty when the amount may be recorded.
QString RifiutoImportoCIF(CalcoloCIF calcolo, const BaseCIF& base);

// The parameters amount of a macro cost item from the five line totals; nothing for an item the
// rule does not know (its message is MessaggioVoceNonPrevista).
std::optional<double> CalcolaImportoParametriMacroVoce(int codMacroVoce, const std::array<double, 5>& totaliLinee);
QString MessaggioVoceNonPrevista(int codMacroVoce, const QString& codMisura, const QString& codAzione);

// --- the parameter boxes ---

// A box's text as a number in the program's writing; an empty or wrong text counts 0.
double NumeroCasella(const QString& testo);
// Whether the text is a number in the program's writing (an empty text is none).
bool EUnNumero(const QString& testo);
// The recipients' total ("##,###,##0"), a line total and the services total ("##,###,##0.00").
QString TotaleDestinatari(const QString& maschi, const QString& femmine);
QString TotaleLinea(const QString& ore, const QString& unitario);
QString TotaleServizi(const std::array<QString, 5>& totaliLinee);

// --- the recognised amount of a macro cost item ---

inline const QString MessaggioSuperaQuote =
    QStringLiteral("L'importo riconosciuto non puo' superare l'importo delle quote parte.");
inline const QString MessaggioFormatoRiconosciuto =
    QStringLiteral("il formato dell'importo riconosciuto non è corretto.");
// The test of "Conferma": the message that refuses, or the amount to store (nothing: no amount, the
// row goes). A negative amount is refused with the format message.
struct EsitoImportoMV
{
    QString messaggio;
    std::optional<double> importo;
};
EsitoImportoMV ControllaImportoRiconosciutoMV(const ChiaveBandoSezione1& chiave, int codMacroVoce,
                                              const QString& testoRiconosciuto, const QString& testoQuoteParte);

// --- validation of the recognised amounts ---

// Everything ControlloRiconosciuto reads, gathered by the service.
struct DatiControlloRiconosciuto
{
    ChiaveBandoSezione1 chiave;
    QString codAzione;
    QString numPratica;
    bool esisteMacrovoce62 = false;
    // The flat-rate share as recorded (nothing: no row or no amount) and the amounts computed.
    std::optional<double> quotaCIF;
    double cifQuinto = 0;
    double cif25 = 0;
    double cif35 = 0;
    double cif40 = 0;
    double cifPersonale15 = 0;
    bool grigliaCompleta = true;
    bool totaliValidatiEccedono = false;
    // The texts of the boxes TR, TQ, TA and TI.
    QString testoTR;
    QString testoTQ;
    QString testoTA;
    QString testoTI;
    double mvPubblico = 0;
    double mvPrivato = 0;
    double mvRealizzazione = 0;
    double mvCostiIndiretti = 0;
    double ap17 = 0;
    double apPubblico = 0;
    double am = 0;
    int senzaRiconosciuto = 0;
    int senzaVidimati = 0;
    bool riconosciutoMVCompleto = true;
};
// The messages in the order they are shown; `accetta` false after the refusal, which is the last.
struct EsitoControlloRiconosciuto
{
    bool accetta = true;
    std::vector<MessaggioSezione1> messaggi;
};
EsitoControlloRiconosciuto ControlloRiconosciuto(const DatiControlloRiconosciuto& dati);
// Whether the call has the flat-rate share of calls 71 (previstiCIF).
bool PrevistiCIF(const ChiaveBandoSezione1& chiave, bool esisteMacrovoce62);

} // namespace section1
