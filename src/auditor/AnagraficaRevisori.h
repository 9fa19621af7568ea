#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QDate>
#include <QString>

#include "platform/Contesto.h"

// The auditors' registry (RevisoreAnagrafica, read through the view QryRevAnag and written by key)
// and the choice of the report's auditor (Rendiconti.IdRevisore). Database errors reach the caller.
namespace auditor {

// The date a regional auditor's registration dates hold: the zero of the old date type.
inline const QDate DataZeroRevisore = QDate(1899, 12, 30);
// The highest key the five-digit text allows.
inline constexpr int UltimoIdRevisore = 99999;

// One auditor as the registry stores and shows it.
struct Revisore
{
    QString idRevisore;
    QString codiceFiscale;
    QString cognome;
    QString nome;
    QString societa;
    QString indirizzo;
    QString codComune;
    QString comune;
    QString prov;
    QString capComune;
    QString prefissoComune;
    QString cap;
    QString prefissoTel;
    QString numeroTel;
    QString prefissoFax;
    QString numeroFax;
    QString email;
    bool regionale = false;
    QString numDM;
    QDate dataDM;
    QString numPubbl;
    QDate dataPubbl;
};

// Every auditor in surname, name and key order.
std::vector<Revisore> ElencoRevisori(platform::Database& db);
std::optional<Revisore> LeggiRevisore(platform::Database& db, const QString& idRevisore);

// The key of a new auditor: the highest plus one, "00001" for the first; nothing once 99999 is used.
std::optional<QString> ProssimoIdRevisore(platform::Database& db);
inline const QString MessaggioIdEsauriti =
    QStringLiteral("È stato raggiunto il numero massimo di revisori (99999): non è possibile inserirne altri.");

// A 16-character tax code (letters and digits in their places) or an 11-digit VAT number.
bool ControllaFormatoCodFiscale(const QString& testo);
bool EsisteCodiceFiscale(platform::Database& db, const QString& codiceFiscale);
// Named by the row of a project whose final report was printed in definitive form.
bool RevisoreBloccato(platform::Database& db, const QString& idRevisore);
// Named by any final report.
bool RevisoreAssociato(platform::Database& db, const QString& idRevisore);

// Writes by key in one statement; values as given (the window trims them).
void InserisciRevisore(platform::Database& db, const Revisore& revisore);
void AggiornaRevisore(platform::Database& db, const Revisore& revisore);
void EliminaRevisore(platform::Database& db, const QString& idRevisore);

// The boxes of the registry's form as typed.
struct SchedaRevisore
{
    QString codiceFiscale;
    QString cognome;
    QString nome;
    QString indirizzo;
    QString codComune;
    QString prefissoTel;
    QString numeroTel;
    QString prefissoFax;
    QString numeroFax;
    QString email;
    bool regionale = false;
    QString numDM;
    QString giornoDM, meseDM, annoDM;
    QString numPubbl;
    QString giornoPubbl, mesePubbl, annoPubbl;
};

// A failed check: its number (1 to 21), message, title, the box to put the focus in and the page.
struct ControlloRevisore
{
    int numero = 0;
    QString messaggio;
    QString titolo;
    QString casella;
    int pagina = 0;
    platform::Icona icona = platform::Icona::Critico;
};

// The checks before a write, in order; the first that fails is returned. The duplicate tax code
// (check 3) asks confermaDoppio, which answers whether to go on.
std::optional<ControlloRevisore> ControllaDatiRevisore(const SchedaRevisore& scheda,
                                                       const std::function<bool()>& confermaDoppio);

// The date of three boxes ("d", "m", "yyyy"); invalid when not a calendar date.
QDate DataDaCaselle(const QString& giorno, const QString& mese, const QString& anno);
// A registration date as its three boxes show it joined ("ddmmyyyy"); empty when there is none.
QString GiornoMeseAnno(const QDate& data);
// A one-character day or month gets a leading "0".
QString DueCifre(const QString& testo);

// The list's search: the first auditor, in the list's order, whose surname begins with the text
// (case aside, every character taken as itself); -1 when none.
int CercaRevisore(const std::vector<Revisore>& elenco, const QString& testo);

// The auditor of the current project's final report, when it names one the registry holds.
std::optional<Revisore> RevisoreRendiconto(platform::Contesto& ctx);
// Names the auditor in the current project's final-report row (found by its four keys); throws
// platform::Errore when the row is missing.
void ImpostaRevisoreRendiconto(platform::Contesto& ctx, const QString& idRevisore);

} // namespace auditor
