#pragma once

#include <QDate>
#include <QString>

// Plain rules of the home window and of the declaration-period window: values in, values out.
namespace home {

// Whether the periodic-declaration button shows for the call (code and management year) and the
// project's action code.
bool DichiarazioneVisibile(const QString& codDiret, const QString& annGest, const QString& codAzione);

// The operator's name as the home window shows it: whole up to 80 characters, otherwise its first
// 42 characters and "...", with the whole name as tooltip.
struct NomeMostrato
{
    QString testo;
    QString suggerimento;
};
NomeMostrato AbbreviaDenominazione(const QString& denominazione);

// Place and size of the province logo in twips, fitted into the band 1515 wide and 1365 high
// whose right edge is at 9150 and top at 1620.
struct GeometriaLogo
{
    int sinistra = 0;
    int alto = 0;
    int larghezza = 0;
    int altezza = 0;
};
GeometriaLogo CalcolaGeometriaLogo(double larghezzaImmagine, double altezzaImmagine);

// The label of the period list of the declaration-period window for a call with that many
// periods ("Anno :", "Semestre :", ...).
QString EtichettaPeriodoDichiarazione(int numeroPeriodi);

// The years the declaration-period window offers: 2019 to next year.
QStringList AnniSolari(const QDate& oggi);

// The end of the chosen declaration period: the text of the window's description, the end as
// "dd/mm/yyyy" (empty when there is none) and the end as a date (invalid when it is left as it
// was).
struct FinePeriodoCalcolata
{
    QString descrizione;
    QString finePeriodo;
    QDate dataFinePeriodo;
};
FinePeriodoCalcolata CalcolaFinePeriodo(const QString& chiaveBando, const QString& etichettaPeriodo,
                                        const QString& anno, const QString& periodo, const QDate& oggi);

// The first text of a declaration-period window: before any period is chosen.
inline const QString DescrizioneFineIniziale =
    QStringLiteral(" Con il periodo impostato saranno prese in considerazione solo le quote parte dei "
                   "giustificativi quietanzati entro      il ");

} // namespace home

namespace home {

// The search of the commune and nation pickers: true when the text begins with the typed one,
// where "*" stands for any run of characters and "?" for any one character; letters compare
// without regard to case and every other character stands for itself.
bool IniziaCon(const QString& testo, const QString& ricerca);

} // namespace home
