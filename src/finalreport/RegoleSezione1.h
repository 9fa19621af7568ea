#pragma once

#include <optional>

#include <QDate>
#include <QString>
#include <QVariant>

#include "platform/Messaggi.h"

// The rules of section 1 that depend only on values: the final-statement checks per call, the
// recognisable-amount boxes, the order in which related activities are handled, the kind and the
// reportability of an activity and the small conversions of the course-level windows. No database,
// no widgets: the services and the windows call the same functions.
namespace finalreport {

inline const QString ModoConsuntivo = QStringLiteral("CONSUNTIVO");
inline const QString ModoRiconosciuto = QStringLiteral("RICONOSCIUTO");

// A message a rule asks to show; an empty text means none.
struct MessaggioSezione1
{
    QString testo;
    QString titolo;
    platform::Icona icona = platform::Icona::Nessuna;
    bool Vuoto() const { return testo.isEmpty(); }
};

// The call of an activity: number, management year, call window and internal/external code.
struct ChiaveBandoSezione1
{
    int codDiret = 0;
    QString annGest;
    int sportello = 0;
    QString internoEsterno;
    // "71-2016-1-E"; an empty internal/external code leaves the key ending in "-".
    QString Completa() const;
    // "22-2019".
    QString Breve() const;
};

// CodAzione compared as a number; a value that is not a number reads 0.
int CodAzioneNumerica(const QVariant& codAzione);

// The final-statement checks of a call (ControlloParametriConsuntivo) given the approved total P and
// the paid allowances I. `salva` is false only for a call no row knows (M3); M1 and M2 warn.
struct EsitoParametriConsuntivo
{
    bool salva = true;
    MessaggioSezione1 messaggio;
    // Shown only in debug mode.
    QString messaggioDebug;
};
EsitoParametriConsuntivo ControlloParametriConsuntivo(const ChiaveBandoSezione1& chiave, const QVariant& codAzione,
                                                      double p, double i);

// The four recognisable-amount boxes (AggiornaCaselleImportoRcionoscibile), as the window shows
// them ("###,##0.00"). `precedente` is what the recognisable box held, kept where the call leaves
// it as it was; `testoTI` is the approved total's box, whose number caps the result.
struct CaselleRiconoscibile
{
    QString tirocinio;
    QString tutoraggio;
    std::optional<QString> percentuale; // nothing: the box is not touched
    QString riconoscibile;
};
CaselleRiconoscibile AggiornaCaselleImportoRcionoscibile(const ChiaveBandoSezione1& chiave,
                                                         const QVariant& codAzione, double t, double u,
                                                         double a21, double ap, const QString& testoTI,
                                                         const QString& precedente);

// Rounds a to a whole number (halves to even), adds b and rounds again; 0 when either is NULL.
long SommaValoriNonNulli(const QVariant& a, const QVariant& b);

// --- the course-level windows ---

// Whether the display code a of a macro cost item comes before b: their runs of digits compare as
// numbers ("2" before "17", "B2" before "B10"), the rest as text.
bool PrimaNellOrdineVisuale(const QString& a, const QString& b);

// One activity's list entry: its four parts joined by " - ".
QString TestoVoceCorso(const QVariant& progrAttivita, const QVariant& annoInizio, const QVariant& progrAccorp,
                       const QVariant& denCorso);
struct VoceCorso
{
    QString progrAttivita;
    QString annoInizio;
    int progrAccorp = 0;
    QString denCorso; // up to a further " - " of the title
};
// Reads an entry back; nothing when it has fewer than four parts or a merge number out of 0-255.
std::optional<VoceCorso> LeggiVoceCorso(const QString& testo);

// A field of Corsi as the windows test it: NULL is no text at all, so neither empty nor "S".
bool CampoVuoto(const QVariant& campo);

// The status line of the selection window for the chosen activity's Rendicontato or Certificato.
QString StatoSelezione(const QString& modo, const QVariant& campo);
// The status line the course-level window writes back when it closes.
QString StatoChiusura(const QString& modo, const QVariant& campo);

// The project rule of "Avanti": a project of a call made of projects is not handled itself. Nothing
// lets the click go on; a message (empty in a mode that has none) stops it.
std::optional<MessaggioSezione1> MessaggioProgettoSelezionato(const QString& modo, const QString& strutturaProgetto,
                                                const QString& tipoAttivita, long idCorsoPrincipale,
                                                const QString& descrizioneDirettiva, const QString& annGest);
// A merged course needs its main course handled first; `campoPrincipale` is the main course's
// Rendicontato (or Certificato), nothing when the row is missing.
MessaggioSezione1 MessaggioCorsoAccorpato(const QString& modo, const std::optional<QVariant>& campoPrincipale);
// A handicap intervention needs its reference course handled first.
MessaggioSezione1 MessaggioInterventoHandicap(const QString& modo, const std::optional<QVariant>& campoPadre);

// The kind of activity (TipoCorso). Nothing when the kind stays as it was; `strutturaIgnota` when a
// merged course belongs to a call structured neither "S" nor "N".
struct TipoCorsoRisolto
{
    std::optional<QString> tipo;
    bool strutturaIgnota = false;
};
TipoCorsoRisolto DeterminaTipoCorso(const QString& tipoAttivita, int progrAccorp, const QString& strutturaProgetto);
inline const QString TestoStrutturaIgnota =
    QStringLiteral("Tipo di struttura della direttiva non gestito. Contattare il K.M.V. riportando questo messaggio.");

// Progress state and suppression cause of a Corsi row, each NULL or a number.
struct StatoCorso
{
    QVariant statoAvanzamento;
    QVariant causaleSoppressione;
    bool Concluso(int soglia) const;
    bool Qualifica(int soglia) const;
};
// AttivitaRendicontabile by kind; `riferimento` is the main course's row (merged course) or the
// reference course's (intervention), nothing when missing. Nothing for an unknown kind.
std::optional<bool> AttivitaRendicontabile(const QString& tipoCorso, const StatoCorso& propria,
                                           const std::optional<StatoCorso>& riferimento);

// The leading number of the duration box, read with the point as decimal separator; the check of
// "Conferma" wants it above 0.
bool DurataPositiva(const QString& testo);
// The duration box's text as the whole number stored in RendGiorni ("1.234" gives 1234), 0 when empty.
long DurataInGiorni(const QString& testo);
// The duration box after a change: "#,###,##0".
QString FormattaDurata(const QString& testo);
// A lone digit of a day or month box gets a "0" in front.
QString FormattaDueCifre(const QString& testo);
// A two-digit year: "19" in front above 80, "20" otherwise; other lengths as typed.
QString CompletaAnno(const QString& testo);
// The suppression date of the three boxes, invalid when they form no date.
QDate DataSoppressione(const QString& giorno, const QString& mese, const QString& anno);
// The code of a cause entry ("10   DESCRIZIONE" gives 10); nothing for the empty entry.
std::optional<int> CodiceCausale(const QString& voce);
// A cause entry: the code, three blanks and the description.
QString VoceCausale(const QVariant& codice, const QVariant& descrizione);

} // namespace finalreport
