/*
 * Adds up the provable expenses of the current report, formats that total, and reads, checks and
 * writes the report's total of advances. Each database access is selected by the values of
 * ChiaveRendiconto(ctx). A typed amount passes through LeggiAnticipiDigitati, and its valore is
 * fit for ScriviAnticipi only when rifiuto is empty.
 */
#include "finalreport/Anticipi.h"

#include "finalreport/ChiaveRendiconto.h"
#include "frame/Formattazione.h"
#include "frame/RegoleFiltri.h"
#include "platform/Centesimi.h"
#include "platform/Database.h"
#include "rules/Comune.h"

namespace finalreport {

using rules::interno::Db;
using rules::interno::NessunRecord;

double SommaSpeseDimostrabili(platform::Contesto& ctx)
{
    platform::Istruzione query(
        Db(ctx),
        QStringLiteral("SELECT Corsi.IdAttivita, SUM(QrySez1_Consuntivo.Consuntivo) AS SommaDiConsuntivo "
                       "FROM Corsi INNER JOIN QrySez1_Consuntivo "
                       "ON Corsi.IdAttivita = QrySez1_Consuntivo.IdAttivita "
                       "WHERE Corsi.GrupOpe = ? AND Corsi.Operatore = ? AND Corsi.AnnGest = ? "
                       "AND Corsi.NumPratica = ? GROUP BY Corsi.IdAttivita"));
    query.LegaTutti(ChiaveRendiconto(ctx));
    platform::SommaImporti totale;
    while (query.Avanza()) {
        // Column 1 is the sum of one activity; column 0 is only its id.
        totale.Aggiungi(query.Valore(1));
    }
    return totale.Valore();
}

QString TestoTotaleSpese(double totale)
{
    // Zero and negative totals give the bare "0,00"; only a positive one carries a trailing blank.
    if (platform::ConfrontaImporti(totale, 0) <= 0) {
        return QStringLiteral("0,00");
    }
    return frame::FormattaImporto(totale, QStringLiteral("##,###,##0.00")) + QLatin1Char(' ');
}

QString TotaleMostrato(double totale)
{
    // A negative total shows as zero, here with the trailing blank too.
    return frame::FormattaImporto(platform::ConfrontaImporti(totale, 0) <= 0 ? 0.0 : totale,
                                  QStringLiteral("###,##0.00")) +
           QLatin1Char(' ');
}

std::optional<double> LeggiAnticipi(platform::Contesto& ctx)
{
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT TotaleAnticipiEuro FROM Rendiconti") +
                                            CondizioneRendiconto);
    query.LegaTutti(ChiaveRendiconto(ctx));
    // A missing report row is an error, while a null amount in an existing row is returned as
    // nullopt.
    if (!query.Avanza()) {
        throw NessunRecord();
    }
    std::optional<double> importo;
    if (!query.EnNullo(0)) {
        importo = query.Reale(0);
    }
    query.Reimposta();
    return importo;
}

void ScriviAnticipi(platform::Contesto& ctx, double importo)
{
    // The amount precedes the key values because the SET placeholder comes before those of the
    // condition. Zero rows changed means that the report does not exist.
    if (Db(ctx).Esegui(QStringLiteral("UPDATE Rendiconti SET TotaleAnticipiEuro = ?") + CondizioneRendiconto,
                       QVariantList{platform::ArrotondaCentesimi(importo)} + ChiaveRendiconto(ctx)) == 0) {
        throw NessunRecord();
    }
}

ImportoDigitato LeggiAnticipiDigitati(const QString& testo)
{
    ImportoDigitato importo;
    if (testo.isEmpty()) {
        importo.rifiuto = QStringLiteral("Specificare l'importo complessivo degli anticipi/acconti.");
        return importo;
    }
    // The empty text was handled above because it has its own message; the range check then runs
    // before the conversion, and its refusal is returned unchanged.
    importo.rifiuto = frame::VerificaIntervallo(testo, frame::IntervalloImporto(NomeCampoAnticipi));
    if (!importo.rifiuto.isEmpty()) {
        return importo;
    }
    bool numero = false;
    importo.valore = frame::LeggiNumeroDigitato(testo, &numero);
    if (!numero) {
        importo.rifiuto = QStringLiteral("L'importo degli anticipi/acconti indicato non è un numero valido.");
    }
    return importo;
}

} // namespace finalreport
