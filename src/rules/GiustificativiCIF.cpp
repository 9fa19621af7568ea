/*
 * Keeps a document of type 3 for each holder of the activities it selects, and answers questions
 * about the operator's CIF choice. CreaGiustificativiCIF reads the seat data and the activities,
 * then in one transaction looks up each holder's document by its invoice number, inserts it when
 * absent and brings its amounts in line with the shares. It can be repeated, because a second run
 * finds the documents of the first. The functions after it only read: they describe the choice,
 * count shares and list the projects that rule out changing it.
 */
#include "rules/GiustificativiCIF.h"

#include <vector>

#include "frame/Formattazione.h"
#include "frame/RoutineComuni.h"
#include "platform/Centesimi.h"
#include "rules/Comune.h"

namespace rules {

using namespace interno;

namespace {

struct Titolare
{
    QString grupOpe;
    qlonglong operatore = 0;
    QString denominazione;
    QString codFisc;
};

// The operator is added to every activity, even one without partners. UNION drops only rows equal
// in all four columns; should a holder come twice with different names, the second pass finds the
// document of the first by its invoice number.
std::vector<Titolare> Titolari(platform::Database& db, qlonglong idAttivita)
{
    // The partners of the activity and the operator, each once; the order only decides which new
    // document gets which number.
    platform::Istruzione query(db, QStringLiteral("SELECT GrupOpe, Operatore, Denominazione, CodFisc FROM "
                                                  "Qry_ElencoPartner WHERE IdAttivita = ? UNION "
                                                  "SELECT GrupOpe, Operatore, Denominazione, OperCodFiscale "
                                                  "FROM Operatore ORDER BY 1, 2"));
    query.Lega(1, idAttivita);
    std::vector<Titolare> titolari;
    while (query.Avanza()) {
        titolari.push_back({query.Testo(0), query.Intero(1), query.Testo(2), query.Testo(3)});
    }
    return titolari;
}

// The rows are added through SommaImporti and not by SQL's sum(), which adds reals in floating
// point, where 0.1 + 0.2 is not exactly 0.3.
double SommaQuote(platform::Database& db, const QString& progr)
{
    platform::Istruzione query(
        db, QStringLiteral("SELECT QuotaParteEuro FROM QuoteParte WHERE ProgrGiustificativo = ?"));
    query.Lega(1, progr);
    platform::SommaImporti somma;
    while (query.Avanza()) {
        somma.Aggiungi(query.Valore(0));
    }
    return somma.Valore();
}

// condizione goes into the SQL as text, so it must come from the code and not from input. The
// parentheses around it keep an OR inside it from bypassing the other conditions, and the grouping
// names a project once per directive and year however many of its activities match.
QString ElencoPratiche(platform::Database& db, const QString& condizione, const QString& intestazione)
{
    platform::Istruzione query(
        db, QStringLiteral(
                "SELECT Direttiva.CodDiret, Direttiva.AnnGest, Corsi.NumPratica FROM Corsi "
                "INNER JOIN Direttiva ON Direttiva.CodDiret = Corsi.CodDiret "
                "AND Direttiva.AnnGest = Corsi.AnnGest "
                "WHERE Direttiva.FlagForfaitCIF = 'S' "
                "AND EXISTS (SELECT 1 FROM GiustifCorsi WHERE GiustifCorsi.IdAttivita = Corsi.IdAttivita) "
                "AND (%1) GROUP BY Direttiva.CodDiret, Direttiva.AnnGest, Corsi.NumPratica "
                "ORDER BY Direttiva.CodDiret, Direttiva.AnnGest, Corsi.NumPratica")
                .arg(condizione));
    QString elenco;
    while (query.Avanza()) {
        elenco += QStringLiteral("\r\n") + query.Testo(2) + QStringLiteral(" direttiva ") + query.Testo(0) +
                  QStringLiteral(" - ") + query.Testo(1);
    }
    // No match gives an empty text without the heading, on which VerificaSceltaCIFModificabile
    // relies. Otherwise each line already starts with a line break, so one blank line follows the
    // heading.
    return elenco.isEmpty() ? elenco : intestazione + QStringLiteral("\r\n") + elenco;
}

} // namespace

void CreaGiustificativiCIF(platform::Contesto& ctx)
{
    // Without a loaded operator (a start in import mode) no document can be told the operator's.
    if (ctx.GrupOpe.isEmpty() || ctx.Operatore.trimmed().isEmpty()) {
        return;
    }
    platform::Database& db = Db(ctx);
    const qlonglong operatore = Numero(ctx.Operatore);
    platform::Istruzione frontespizio(
        db, QStringLiteral("SELECT CodComAmmRend, CAPAmmRend, IndirAmmRend, TelAmmRend, "
                           "FaxAmmRend, RiferAmmRend, EmailAmmRend "
                           "FROM Rendiconti_Frontespizio_Sez3 "
                           "WHERE GrupOpe = ? AND Operatore = ? ORDER BY rowid LIMIT 1"));
    frontespizio.Lega(1, ctx.GrupOpe).Lega(2, operatore);
    if (!frontespizio.Avanza()) {
        return;
    }
    // Seven values in the order of the SELECT, which is also that of CodComSede to EmailSede in
    // the INSERT below; both lists must change together.
    QVariantList sede;
    for (int i = 0; i < 7; ++i) {
        sede << frontespizio.Valore(i);
    }
    frontespizio.Reimposta();

    // The identifiers are collected first, so this query is closed before the writes begin. The
    // directives and years are fixed here and do not depend on FlagForfaitCIF, which the counting
    // and listing functions below use.
    std::vector<qlonglong> attivita;
    {
        platform::Istruzione corsi(db, QStringLiteral("SELECT IdAttivita FROM Corsi WHERE (CodDiret = 55 AND "
                                                      "AnnGest IN ('2017', '2018')) OR (CodDiret = 34 AND "
                                                      "AnnGest = '2019') ORDER BY IdAttivita"));
        while (corsi.Avanza()) {
            attivita.push_back(corsi.Intero(0));
        }
    }

    platform::Transazione transazione(db);
    // Prepared once and bound again for each holder. The current operator is not part of the
    // search, so a document found may be filed under another one; the lowest key wins.
    platform::Istruzione cerca(
        db, QStringLiteral("SELECT GrupOpe, Operatore, ProgrGiustificativo FROM Giustificativi "
                           "WHERE TipoGiustif = 3 AND GrupOpePartner = ? AND "
                           "OperatorePartner = ? AND NumFattura = ? "
                           "ORDER BY GrupOpe, Operatore, ProgrGiustificativo LIMIT 1"));
    for (const qlonglong id : attivita) {
        for (const Titolare& titolare : Titolari(db, id)) {
            // Activity 120 and holder "A" 45 give "120_A45_CIF". Later runs find the document by
            // this text, so another format would make them create a second one.
            const QString numFattura =
                QStringLiteral("%1_%2%3_CIF").arg(id).arg(titolare.grupOpe).arg(titolare.operatore);
            cerca.LegaTutti({titolare.grupOpe, titolare.operatore, numFattura});
            QVariantList chiave;
            if (cerca.Avanza()) {
                chiave = {cerca.Valore(0), cerca.Valore(1), cerca.Valore(2)};
                cerca.Reimposta();
            } else {
                // Picks the source of DenominazioneSede: the Operatore table for the operator, the
                // partner's row for this activity otherwise.
                const bool eOperatore = titolare.grupOpe == ctx.GrupOpe && titolare.operatore == operatore;
                QVariant denominazioneSede;
                if (eOperatore) {
                    denominazioneSede = db.ValoreScalare(
                        QStringLiteral(
                            "SELECT Denominazione FROM Operatore WHERE GrupOpe = ? AND Operatore = ?"),
                        {titolare.grupOpe, titolare.operatore});
                } else {
                    // The quotes make the dotted text one column name; without them SQL would look
                    // for a table PartnerOper.
                    denominazioneSede = db.ValoreScalare(
                        QStringLiteral("SELECT \"PartnerOper.Denominazione\" FROM QryCorsiPartnerAtt "
                                       "WHERE GrupOpe = ? AND Operatore = ? AND IdAttivita = ?"),
                        {titolare.grupOpe, titolare.operatore, id});
                }
                frame::MostraMessaggioDebug(ctx, QStringLiteral("Sei sicuro di avere sempre questo record?"));
                // Computed for each new document after the previous insert, so numbers already
                // given in this run are taken into account.
                const QString progr = frame::CalcolaProgressivo(
                    db,
                    QStringLiteral("SELECT ProgrGiustificativo FROM Giustificativi WHERE GrupOpe = ? AND "
                                   "Operatore = ? ORDER BY ProgrGiustificativo"),
                    {ctx.GrupOpe, operatore}, QStringLiteral("ProgrGiustificativo"), 6);
                const QDate data = LeggiDataInizioAttivita(ctx, static_cast<long>(id));
                // Nineteen placeholders take the twelve values listed and the seven of sede. The
                // amounts start at 0 and are set by the update further down.
                db.Esegui(
                    QStringLiteral(
                        "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
                        "Descrizione, NumFattura, Data, DataQuietanza, MeseRiferimento, Riferimento, "
                        "Riferimento_CodFisc, ImponibileTotEuro, IVATotEuro, AltriOneriEuro, "
                        "ImportoTotaleEuro, "
                        "ImportoRimanenteEuro, CodPag, AltroPag, GrupOpePartner, OperatorePartner, "
                        "DenominazioneSede, CodComSede, CAPSede, IndirSede, TelSede, FaxSede, "
                        "RiferimentoSede, "
                        "EmailSede, PrefSede, PrefFaxSede, Accredito_ProgrGiustificativo) VALUES (?, ?, ?, "
                        "3, ?, "
                        "?, ?, ?, NULL, ?, ?, 0, 0, 0, 0, 0, 5, 'NON APPLICABILE', ?, ?, ?, ?, ?, ?, ?, ?, "
                        "?, ?, "
                        "'0', '0', NULL)"),
                    QVariantList{ctx.GrupOpe, operatore, progr,
                                 DescrizioneCIF + QStringLiteral(" %1 OPERATORE %2%3")
                                                      .arg(id)
                                                      .arg(titolare.grupOpe)
                                                      .arg(titolare.operatore),
                                 numFattura, data, data, titolare.denominazione, titolare.codFisc,
                                 titolare.grupOpe, titolare.operatore, denominazioneSede} +
                        sede);
                chiave = {ctx.GrupOpe, operatore, progr};
            }
            // With a total of 150, a document already at 150 and 0 elsewhere is skipped, while one
            // holding NULL is written: IS NOT treats NULL as different, where <> would yield NULL
            // and pass the row over. The total is bound twice for the new amounts and twice for
            // the comparison.
            const double totale = SommaQuote(db, chiave.at(2).toString());
            // A document already holding these amounts is not written again: this runs at every start
            // and every activation of the home window, and a write costs the file's flushes.
            db.Esegui(
                QStringLiteral("UPDATE Giustificativi SET ImportoTotaleEuro = ?, ImponibileTotEuro = ?, "
                               "IVATotEuro = 0, AltriOneriEuro = 0, ImportoRimanenteEuro = 0 "
                               "WHERE GrupOpe = ? AND Operatore = ? AND ProgrGiustificativo = ? AND "
                               "(ImportoTotaleEuro IS NOT ? OR ImponibileTotEuro IS NOT ? OR IVATotEuro IS NOT 0 "
                               "OR AltriOneriEuro IS NOT 0 OR ImportoRimanenteEuro IS NOT 0)"),
                QVariantList{totale, totale} + chiave + QVariantList{totale, totale});
        }
    }
    // Reached only when every activity has gone through, so an error on one, such as an unreadable
    // start date, confirms nothing for the others.
    transazione.Conferma();
}

QDate LeggiDataInizioAttivita(platform::Contesto& ctx, long idAttivita)
{
    const QVariant inizio =
        Db(ctx).ValoreScalare(QStringLiteral("SELECT DataInizio FROM Corsi WHERE IdAttivita = ?"),
                              {static_cast<qlonglong>(idAttivita)});
    // No start date means today's date; a text that is present but not a date is an error instead.
    if (Vuoto(inizio)) {
        return ctx.Oggi();
    }
    const QDate data = inizio.toDate();
    if (!data.isValid()) {
        throw platform::Errore::Conversione(inizio.toString());
    }
    return data;
}

QString LeggiForfaitCIFOperatore(platform::Contesto& ctx)
{
    platform::Istruzione query(Db(ctx),
                               QStringLiteral("SELECT ForfaitCIF FROM Operatore ORDER BY rowid LIMIT 1"));
    if (!query.Avanza()) {
        throw NessunRecord();
    }
    return frame::FormattaCampo(query.Valore(0), QStringLiteral("str"));
}

// Mind the letters: N is with the flat rate, S and X are without it. Null, lower case and any
// other text give an empty description.
QString DescriviSceltaCIF(const QVariant& scelta)
{
    const QString testo = scelta.isValid() && !scelta.isNull() ? scelta.toString() : QString();
    if (testo == QLatin1String("N")) {
        return QStringLiteral("Con Forfetizzazione CIF");
    }
    if (testo == QLatin1String("S") || testo == QLatin1String("X")) {
        return QStringLiteral("Senza Forfetizzazione CIF");
    }
    return QString(QLatin1String(""));
}

// Exactly "N" counts the shares with a year other than '0000'; every other choice counts those
// with '0000'. A NULL year is in neither count.
long ContaQuoteParteCIF(platform::Contesto& ctx, const QString& scelta)
{
    const QString annualita = scelta == QLatin1String("N")
                                  ? QStringLiteral("GiustifCorsi.AnnualitaCIF <> '0000'")
                                  : QStringLiteral("GiustifCorsi.AnnualitaCIF = '0000'");
    return static_cast<long>(Conta(
        Db(ctx),
        QStringLiteral("SELECT count(*) FROM GiustifCorsi INNER JOIN Corsi ON Corsi.IdAttivita = "
                       "GiustifCorsi.IdAttivita INNER JOIN Direttiva ON Direttiva.CodDiret = Corsi.CodDiret "
                       "AND Direttiva.AnnGest = Corsi.AnnGest WHERE Direttiva.FlagForfaitCIF = 'S' "
                       "AND GiustifCorsi.CodVoceSpesa = 'q' AND GiustifCorsi.CodSottoVoceSpesa = 31 "
                       "AND GiustifCorsi.ProgrGiustificativo = '000000' AND ") +
            annualita,
        {}));
}

// The two lists are independent, so a project meeting both conditions is named in each. A NULL
// DataRichiestaRevisore fails <> '' just like an empty one.
QString ElencaPraticheCIF(platform::Contesto& ctx)
{
    platform::Database& db = Db(ctx);
    // The R/1 printed in definitive form is the activity's own flag; the final statement is its
    // state-40 row, the auditor's request the date on the project's final-report row.
    return ElencoPratiche(db, QStringLiteral("Corsi.RendicontoTrasmesso = 1"),
                          QStringLiteral("Elenco pratiche con R1 stampato ")) +
           ElencoPratiche(
               db,
               QStringLiteral("EXISTS (SELECT 1 FROM SpeseIter WHERE SpeseIter.IdAttivita = "
                              "Corsi.IdAttivita AND SpeseIter.StatoAvanzamento = 40) OR EXISTS "
                              "(SELECT 1 FROM Rendiconti WHERE Rendiconti.NumPratica = Corsi.NumPratica "
                              "AND Rendiconti.DataRichiestaRevisore <> '')"),
               QStringLiteral("Elenco pratiche con Consuntivo stampato "));
}

bool VerificaSceltaCIFModificabile(platform::Contesto& ctx)
{
    // One project in either list is enough to block the change, whichever activity is current.
    return ElencaPraticheCIF(ctx).isEmpty();
}

} // namespace rules
