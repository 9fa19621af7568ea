#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/Contesto.h"
#include "platform/Report.h"

namespace documents {

// The bounds that stand for an open period.
inline const QDate InizioPeriodoAperto(1601, 1, 1);
inline const QDate FinePeriodoAperta(2999, 1, 1);

// The box of the period dialog a refused check puts the focus on.
enum class CasellaPeriodo
{
    Nessuna,
    Dal,
    Al
};

// What the period check decided: on success the bounds and the one PERIODO formula of the
// register; on refusal the box to correct (the bounds are then those given).
struct EsitoVerificaDate
{
    bool valida = false;
    QDate inizio;
    QDate fine;
    QStringList formule;
    CasellaPeriodo casella = CasellaPeriodo::Nessuna;
};

// The texts of the two boxes as the user typed them ("__/__/____" or "" when empty) and the
// bounds the dialog holds. Asks and refuses through the messages.
EsitoVerificaDate VerificaDate(platform::Messaggi& messaggi, const QString& testoDal, const QString& testoAl,
                               const QDate& inizio, const QDate& fine);

// A box text read as a day/month/year date; an invalid date when it is none.
QDate LeggiDataCasella(const QString& testo);

// The register's selection: the document date within both bounds.
platform::SelezioneReport SelezionePeriodo(const QDate& inizio, const QDate& fine);
// The two formulas of the project lists.
QStringList FormuleElencoProgetto(const QDate& oggi);

// The report file of each print button (1 to 5); "" for any other index.
QString NomeReportStampa(int indice);

// The register print on the period the dialog left and the formulas in ctx.FormuleReport.
void StampaRegistro(platform::Contesto& ctx, platform::Report& crpt, const QDate& inizio, const QDate& fine);
// One of the four project lists (button 2 to 5) on the first activity of the current project;
// a project without activities prints nothing and leaves StampaEseguita false.
void StampaElencoProgetto(platform::Contesto& ctx, platform::Report& crpt, int indice);
// "Stampa conclusa." or the failure message, after the print of a button.
void MostraEsitoStampa(platform::Contesto& ctx);

} // namespace documents
