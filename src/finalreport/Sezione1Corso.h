#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QVariant>

#include "finalreport/RegoleSezione1.h"
#include "platform/Contesto.h"

// The course-level section 1 on the open database: the activity list and its first use of a
// project, the clean-up of unused projects, the order rules of "Avanti", the statement of one
// activity (its row, its grid, its status save and its two cancellations) and the overall totals.
// Every write is one transaction; a failing statement rolls it back and reaches the caller as
// platform::Errore.
namespace finalreport {

struct VoceElencoCorsi
{
    long idAttivita = 0;
    QString testo;
};
// The entries after the empty one (CaricaComboCorsi) for the mode.
std::vector<VoceElencoCorsi> CaricaComboCorsi(platform::Contesto& ctx, const QString& modo);

// What the selection window shows of the chosen activity (MostraDatiCorso).
struct DatiCorsoScelto
{
    QString tipoAttivita;
    long idCorsoPadre = -1;
    QVariant rendicontato;
    QVariant certificato;
    int componente = -1;
    QString descrizioneComponente;
};
DatiCorsoScelto LeggiDatiCorsoScelto(platform::Contesto& ctx, long idAttivita);

// The activities of the project and the ones handled in the mode, counted on the management year
// of EtichettaAnnGest; true when there are some and all are handled.
bool Tutti_Gestiti(platform::Contesto& ctx, const QString& modo);
long ContaAttivitaPratica(platform::Contesto& ctx);

// First use of a project in either mode: a project of a call made of projects gets its status and,
// when it has ended and was not suppressed, one zero row per macro cost pair. Running it twice
// changes nothing.
void InizializzaProgettoConsuntivo(platform::Contesto& ctx, long idAttivita);
void InizializzaProgettoRiconosciuto(platform::Contesto& ctx, long idAttivita);
bool EsistonoAccorpatiRendicontati(platform::Contesto& ctx, long idProgetto);
bool EsistonoAccorpatiCertificati(platform::Contesto& ctx, long idProgetto);

// The closing clean-up of the selection window: the projects none of whose merged courses was
// handled lose their status and rows. Refused (false, nothing written) when the call's project
// structure is neither "S" nor "N"; nothing is written while the report is locked.
bool PulisciProgettiNonGestiti(platform::Contesto& ctx, const QString& modo);

// Steps 3 to 7 of "Avanti" for the chosen entry: sets IdAttivita, IdCorsoPadre, IdCorsoPrincipale
// and ProgrAccorp, initialises the main project when the rules ask, and answers whether the
// statement may open or which message stops it (possibly empty).
struct EsitoAvanti
{
    bool apri = false;
    MessaggioSezione1 messaggio;
};
EsitoAvanti VerificaAvanti(platform::Contesto& ctx, const QString& modo, long idAttivita, int progrAccorp);

// --- the statement of one activity ---

// The activity's row as the course-level window reads it.
struct RigaCorsoSezione1
{
    bool trovata = false;
    QString tipoAttivita;
    int progrAccorp = 0;
    StatoCorso stato;
    QVariant dataInizio, dataFine, dataSoppressione;
    QVariant rendGiorni;
    QVariant rendicontato, certificato;
    long idCorsoPrincipale = -1;
    long idCorsoPadre = -1;
    QString descrizioneStato;
    QString descrizioneCausale;
};
RigaCorsoSezione1 LeggiRigaCorso(platform::Contesto& ctx, long idAttivita);
std::optional<StatoCorso> LeggiStatoCorso(platform::Contesto& ctx, long idAttivita);
// AttivitaRendicontabile for the kind, reading the main or reference course's row.
bool CalcolaAttivitaRendicontabile(platform::Contesto& ctx, const QString& tipoCorso, const RigaCorsoSezione1& riga);

// The causes 8, 10 and 13 as list entries, and one cause's entry (empty when unknown).
QStringList CaricaCausaliSoppressione(platform::Contesto& ctx);
QString VoceCausaleSoppressione(platform::Contesto& ctx, const QVariant& codice);

// One grid row per macro cost item that has an approved or a declared amount (PopolaGrigliaSpese).
struct RigaSpeseSezione1
{
    QString codiceVisuale;
    QString descrizione;
    double preventivo = 0;
    double consuntivo = 0;
};
std::vector<RigaSpeseSezione1> PopolaGrigliaSpese(platform::Contesto& ctx, long idAttivita);
bool EsisteConsuntivo(platform::Contesto& ctx, long idAttivita);
// Creates the project's Rendiconti row when missing (the anomaly of an intervention's first load).
void AssicuraRendiconto(platform::Contesto& ctx);

// What "Conferma" saves (SalvaStatoAttivita). `azzeraCertificato` also empties Certificato.
struct StatoAttivitaDaSalvare
{
    bool nonRendicontato = false;
    int causale = 0;
    QDate dataSoppressione;
    QString durata;
};
void SalvaStatoAttivita(platform::Contesto& ctx, long idAttivita, const QString& tipoCorso,
                        const StatoAttivitaDaSalvare& stato, bool azzeraCertificato);
// Whether Certificato holds a non-empty text.
bool CertificatoCompilato(platform::Contesto& ctx, long idAttivita);

// The warnings a cancellation asks about, each answered Yes or No; none means "Confermi cancellazione ?".
std::vector<MessaggioSezione1> AvvisiCancellaConsuntivo(platform::Contesto& ctx, long idAttivita,
                                                        const QString& tipoCorso);
std::vector<MessaggioSezione1> AvvisiCancellaRiconosciuto(platform::Contesto& ctx, long idAttivita,
                                                          const QString& tipoCorso);
inline const QString TestoConfermaCancellazione = QStringLiteral("Confermi cancellazione ?");
inline const QString TitoloCancellaConsuntivo = QStringLiteral("Cancella Dati di Consuntivo");
inline const QString TitoloCancellaRiconosciuto = QStringLiteral("Cancella Dati di Riconosciuto");
// CancellaDatiConsuntivo and CancellaDatiRiconosciuto once confirmed: the row and its tables in one
// transaction.
void CancellaDatiConsuntivo(platform::Contesto& ctx, long idAttivita);
void CancellaDatiRiconosciuto(platform::Contesto& ctx, long idAttivita);
// ChiudiRiconosciuto's emptying of the recognised working tables.
void SvuotaTabelleRiconosciuto(platform::Contesto& ctx);
// Rendicontato or Certificato as stored.
QVariant LeggiCampoCorso(platform::Contesto& ctx, long idAttivita, const QString& campo);

// The copy of a working table into its final table (SalvaConsuntivi, SalvaRiconosciuti): a withdrawn
// activity loses its rows (and its accrued ones), any other of the four kinds gets its working rows.
void SalvaConsuntivi(platform::Contesto& ctx, long idAttivita, bool nonRendicontato, const QString& tipoCorso);
void SalvaRiconosciuti(platform::Contesto& ctx, long idAttivita, bool nonRendicontato, const QString& tipoCorso);
// Refills Riconosciuti_Provvi: "Inserisci" one zero row per macro cost pair of the activity (main
// course, intervention or course of a project), "Modifica" a copy of its Riconosciuti rows.
void CaricaRiconosciutiProvvi(platform::Contesto& ctx, long idAttivita, const QString& modo, const QString& tipoCorso);
// The sum of Totale_Spesa ("L") or Totale_Spesa_Euro ("E") of the activity's rows of a section-1
// table; with `tutte` false only the rows that count ("Concorre_Calcolo" 'S'). Another currency gives 0.
enum class TabellaSezione1
{
    Consuntivi,
    ConsuntiviProvvi,
    Riconosciuti,
    RiconosciutiProvvi
};
double SommaTotaleSpesa(platform::Contesto& ctx, long idAttivita, TabellaSezione1 tabella, const QString& valuta,
                        bool tutte);

// The approved amounts of the activity whose cost-centre group counts in the calculation.
double CalcolaApprovatoAttivita(platform::Contesto& ctx, long idAttivita);

// --- the overall totals of the adhesion act ---
struct DatiComplessivi
{
    bool attivitaRendicontate = false;
    std::vector<RigaSpeseSezione1> righe;
    double totalePreventivo = 0;
    double totaleConsuntivo = 0;
};
DatiComplessivi CaricaDatiComplessivi(platform::Contesto& ctx);

} // namespace finalreport
