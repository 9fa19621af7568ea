// The D records (expense documents) and E records (shares) of both attachments.

#include <QHash>
#include <QVariantList>

#include "declaration/StampaDichiarazione.h"
#include "platform/Database.h"
#include "transmission/CodificheAllegato.h"
#include "transmission/CostruzioneAllegato.h"
#include "frame/NomiFile.h"

namespace transmission::interno {

namespace {

// The 28 document columns the D records are grouped by, in the order the statements select them.
const char* const ColonneDocumento[] = {"ProgrGiustificativo",
                                        "TipoGiustif",
                                        "NumFattura",
                                        "Data",
                                        "Accredito_NumFattura",
                                        "Accredito_Data",
                                        "Descrizione",
                                        "MeseRiferimento",
                                        "Riferimento",
                                        "Riferimento_CodFisc",
                                        "DataQuietanza",
                                        "ImponibileTotEuro",
                                        "IVATotEuro",
                                        "AltriOneriEuro",
                                        "ImportoTotaleEuro",
                                        "CodPag",
                                        "AltroPag",
                                        "GrupOpePartner",
                                        "OperatorePartner",
                                        "CodComSede",
                                        "CAPSede",
                                        "IndirSede",
                                        "PrefSede",
                                        "TelSede",
                                        "PrefFaxSede",
                                        "FaxSede",
                                        "RiferimentoSede",
                                        "EmailSede"};
// Indexes into ColonneDocumento, in the same order. The last one, dNumeroColonne, is the count of
// 28 and also the index of the extra column that ScriviTipoD_spese selects after the document
// columns.
enum
{
    dProgrGiustificativo,
    dTipoGiustif,
    dNumFattura,
    dData,
    dAccredito_NumFattura,
    dAccredito_Data,
    dDescrizione,
    dMeseRiferimento,
    dRiferimento,
    dRiferimento_CodFisc,
    dDataQuietanza,
    dImponibileTotEuro,
    dIVATotEuro,
    dAltriOneriEuro,
    dImportoTotaleEuro,
    dCodPag,
    dAltroPag,
    dGrupOpePartner,
    dOperatorePartner,
    dCodComSede,
    dCAPSede,
    dIndirSede,
    dPrefSede,
    dTelSede,
    dPrefFaxSede,
    dFaxSede,
    dRiferimentoSede,
    dEmailSede,
    dNumeroColonne
};

// The document columns qualified by a table or view alias; the share summary names the
// document's description after the view it comes from.
QString ColonneDocumentoDi(const QString& alias, bool riepilogo)
{
    // For alias R with riepilogo the list reads R.ProgrGiustificativo, R.TipoGiustif and so on,
    // with R."Qry_Giustificativi.Descrizione" in the place of the description. The quotes are
    // needed because that column's name itself contains a dot. The order is kept, so the enum
    // indexes hold for either form.
    QStringList colonne;
    for (const char* colonna : ColonneDocumento) {
        const QString nome = QLatin1String(colonna);
        colonne << alias + QLatin1Char('.') +
                       (riepilogo && nome == QLatin1String("Descrizione")
                            ? QStringLiteral("\"Qry_Giustificativi.Descrizione\"")
                            : nome);
    }
    return colonne.join(QStringLiteral(", "));
}

// Paired by position with the enum below. The columns needed by the final report alone stand last,
// so the declaration can select a shorter list without changing any index.
const char* const ColonneQuota[] = {"ProgrGiustificativo", "Cod_MacroVoce",       "Cod_VoceCosto",
                                    "IdAttivita",          "QuotaParteEuro",      "NumDetermina",
                                    "DataDetermina",       "ImportoRiconosciuto", "NumDocVidimati"};
enum
{
    qProgrGiustificativo,
    qCod_MacroVoce,
    qCod_VoceCosto,
    qIdAttivita,
    qQuotaParteEuro,
    qNumDetermina,
    qDataDetermina,
    qImportoRiconosciuto,
    qNumDocVidimati
};

// The share columns up to the last one named.
QString ColonneQuotaFinoA(int ultima)
{
    // The last index is included: qDataDetermina gives seven columns, qNumDocVidimati all nine.
    QStringList colonne;
    for (int i = 0; i <= ultima; ++i) {
        colonne << QLatin1String(ColonneQuota[i]);
    }
    return colonne.join(QStringLiteral(", "));
}

// Fields 9 to 15 of both E layouts; importoFisso, when given, stands for the share amount.
void ScriviCampiQuota(Costruzione& c, const platform::Istruzione& quote,
                      const QString& importoFisso = QString())
{
    // The stored column name goes with the value, so a refusal can say which field was at fault.
    const auto testo = [&](int i) { c.record.Campo(frame::FormattaCampoTesto(quote.Valore(i)), ColonneQuota[i]); };
    testo(qProgrGiustificativo);
    testo(qCod_MacroVoce);
    testo(qCod_VoceCosto);
    testo(qIdAttivita);
    // The test is for a null QString, the default argument, not for an empty one: a text such as
    // "0.00" replaces the stored amount, and an empty but non-null text would be written as it is.
    if (importoFisso.isNull()) {
        const QVariant importo = quote.Valore(qQuotaParteEuro);
        c.record.Campo(CampoImporto(importo), ColonneQuota[qQuotaParteEuro], importo);
    } else {
        c.record.Campo(importoFisso, ColonneQuota[qQuotaParteEuro]);
    }
    testo(qNumDetermina);
    const QVariant determina = quote.Valore(qDataDetermina);
    c.record.Campo(CampoData(determina), ColonneQuota[qDataDetermina], determina);
}

// The three layouts of a D record. The two for the declaration share the DPS prefix and tail, the
// final report has those of R1; the telephone prefix places exist in the last two.
enum class FormaD
{
    Dichiarazione,
    NotaDiCreditoDichiarazione,
    Rendiconto
};

// One D record from a row of the document columns; valore(i) gives column i.
template <typename Valore> void ScriviRecordD(Costruzione& c, FormaD forma, const Valore& valore)
{
    // The accessor is a template parameter so that the same code serves the current row of a
    // statement and a row copied earlier into a list. It must answer for indexes 0 to 27.
    const QVariant progr = valore(dProgrGiustificativo);
    const QString oggetto = QStringLiteral("giustificativo ") + CampoSemplice(progr);
    if (forma == FormaD::Rendiconto) {
        c.PrefissoR1('D', oggetto);
    } else {
        c.PrefissoDPS('D', oggetto);
    }
    const auto data = [&](int i) {
        // Read once and passed twice: encoded for the record, and as stored for the refusal when
        // the encoding fails.
        const QVariant letto = valore(i);
        c.record.Campo(CampoData(letto), ColonneDocumento[i], letto);
    };
    const auto importo = [&](int i) {
        const QVariant letto = valore(i);
        c.record.Campo(CampoImporto(letto), ColonneDocumento[i], letto);
    };
    const auto str = [&](int i) { c.record.Campo(CampoStr(valore(i)), ColonneDocumento[i]); };
    c.record.Campo(CampoSemplice(progr), ColonneDocumento[dProgrGiustificativo]);
    c.record.Campo(CampoSemplice(valore(dTipoGiustif)), ColonneDocumento[dTipoGiustif]);
    c.record.Campo(CampoRitagliato(valore(dNumFattura)), ColonneDocumento[dNumFattura]);
    data(dData);
    c.record.Campo(CampoRitagliato(valore(dAccredito_NumFattura)), ColonneDocumento[dAccredito_NumFattura]);
    data(dAccredito_Data);
    c.record.Campo(CampoDescrizione(valore(dDescrizione)), ColonneDocumento[dDescrizione]);
    c.record.Campo(CampoSemplice(valore(dMeseRiferimento)), ColonneDocumento[dMeseRiferimento]);
    str(dRiferimento);
    str(dRiferimento_CodFisc);
    data(dDataQuietanza);
    // The sequence in the braces is the order of the fields in the record: taxable amount, VAT,
    // other charges, total.
    for (const int i : {dImponibileTotEuro, dIVATotEuro, dAltriOneriEuro, dImportoTotaleEuro}) {
        importo(i);
    }
    str(dCodPag);
    str(dAltroPag);
    c.record.Campo(CampoSemplice(valore(dGrupOpePartner)), ColonneDocumento[dGrupOpePartner]);
    c.record.Campo(CampoSemplice(valore(dOperatorePartner)), ColonneDocumento[dOperatorePartner]);
    str(dCodComSede);
    str(dCAPSede);
    str(dIndirSede);
    // The seat's telephone prefixes are never sent; two layouts keep their places empty.
    const bool conPrefissi = forma != FormaD::Dichiarazione;
    // The plain declaration layout therefore has 26 document fields and the other two have 28. The
    // places are written empty instead of skipped, since a reader finds the fields after them by
    // position.
    if (conPrefissi) {
        c.record.Campo(QString(), ColonneDocumento[dPrefSede]);
    }
    str(dTelSede);
    if (conPrefissi) {
        c.record.Campo(QString(), ColonneDocumento[dPrefFaxSede]);
    }
    str(dFaxSede);
    str(dRiferimentoSede);
    str(dEmailSede);
    if (forma == FormaD::Rendiconto) {
        c.CodaR1();
    } else {
        c.CodaDPS();
    }
    c.record.Chiudi();
}

// Keeps the values of a row beyond the next Avanza, which moves the statement to another row.
template <typename Valore> QVariantList CopiaRiga(const Valore& valore, int numero)
{
    QVariantList riga;
    riga.reserve(numero);
    for (int i = 0; i < numero; ++i) {
        riga << valore(i);
    }
    return riga;
}

// Names the share in a refusal by document number, macro item and item, for example "quota parte
// del giustificativo 12, voce 60.1".
QString OggettoQuota(const QVariant& progr, const QVariant& macroVoce, const QVariant& voce)
{
    return QStringLiteral("quota parte del giustificativo %1, voce %2.%3")
        .arg(CampoSemplice(progr), CampoSemplice(macroVoce), CampoSemplice(voce));
}

// Compares as numbers, so the text "60" and the number 60 both match code 60. NULL is ruled out
// first because it would convert to 0 and match a code of 0.
bool MacroVoce(const QVariant& valore, int codice)
{
    return valore.isValid() && !valore.isNull() && valore.toDouble() == codice;
}

} // namespace

// Writes the documents of the declaration and, directly after each invoice, its credit note if
// there is one. The notes are collected first into a table keyed by the invoice's document number,
// so the loop over the documents needs no further query.
void ScriviTipoD_spese(Costruzione& c)
{
    // The first credit note of each invoice (the lowest document number), read once: the
    // statement below names every document of the declaration.
    QHash<QString, QVariantList> noteDiCredito;
    {
        // Takes the credit notes of the operator as a whole, not just of this project; those whose
        // invoice does not come up in the loop below are not used.
        platform::Istruzione note(
            c.db,
            QStringLiteral("SELECT %1, G.Accredito_ProgrGiustificativo FROM Qry_Giustificativi AS G WHERE "
                           "G.TipoGiustif = 4 AND G.GrupOpe = ? AND G.Operatore = ? AND "
                           "G.Accredito_ProgrGiustificativo IS NOT NULL ORDER BY "
                           "G.Accredito_ProgrGiustificativo, G.ProgrGiustificativo")
                .arg(ColonneDocumentoDi(QStringLiteral("G"), false)));
        note.LegaTutti({c.ctx.GrupOpe, c.operatore});
        while (note.Avanza()) {
            // The column after the 28 of the document: the number of the invoice that the note
            // refers to.
            const QString fattura = note.Testo(dNumeroColonne);
            // The rows arrive sorted by invoice and then by note, so the first one met is kept: if
            // invoice 12 has notes 30 and 41, note 30 stays and 41 is skipped. Without the ORDER
            // BY the choice would depend on the order the database returns.
            if (!noteDiCredito.contains(fattura)) {
                noteDiCredito.insert(fattura,
                                     CopiaRiga([&](int i) { return note.Valore(i); }, dNumeroColonne));
            }
        }
    }

    // Documents with a share frozen in this period or an earlier one ("VUOTO" sorts after every
    // period code, so a share not yet declared stays out).
    const QString colonne = ColonneDocumentoDi(QStringLiteral("R"), true);
    // The view has a row per share, and grouping by the document columns reduces them to one: a
    // document with three shares gives a single D record. The same column list serves for
    // selecting, grouping and sorting, as arg replaces each %1.
    platform::Istruzione documenti(
        c.db, QStringLiteral("SELECT %1 FROM Qry_RiepilogoQuoteParte AS R WHERE R.NumPratica = ? AND "
                             "R.PeriodoStampato <= ? GROUP BY %1 ORDER BY %1")
                  .arg(colonne));
    documenti.LegaTutti({c.ctx.NumPratica, declaration::CodicePeriodo(c.ctx)});
    while (documenti.Avanza()) {
        ScriviRecordD(c, FormaD::Dichiarazione, [&](int i) { return documenti.Valore(i); });
        const QVariant tipo = documenti.Valore(dTipoGiustif);
        // Only documents of type 1 are looked up among the credit notes. The value is tested for
        // NULL first, then compared as a number.
        if (tipo.isValid() && !tipo.isNull() && tipo.toDouble() == 1) {
            // Both the key stored above and the one sought here are read with Testo, so the two
            // numbers are compared in the same text form.
            const auto nota = noteDiCredito.constFind(documenti.Testo(dProgrGiustificativo));
            if (nota != noteDiCredito.constEnd()) {
                // Written at once, so that the note follows its own invoice. It has its own
                // layout, with the empty prefix places the invoice record lacks.
                ScriviRecordD(c, FormaD::NotaDiCreditoDichiarazione, [&](int i) { return nota->at(i); });
            }
        }
    }
}

// Two passes in the R1 layout: first the documents with shares on the project's activities, then
// the credit notes. Unlike the declaration, there is no limit on the period.
void ScriviTipoD_R1(Costruzione& c)
{
    {
        const QString colonne = ColonneDocumentoDi(QStringLiteral("R"), true);
        // The join with Corsi restricts the shares to the activities of this project, year and
        // call; the grouping then leaves one row for a document charged to several activities.
        platform::Istruzione documenti(
            c.db, QStringLiteral(
                      "SELECT %1 FROM Qry_RiepilogoQuoteParte AS R INNER JOIN Corsi AS CorsiRendicontati "
                      "ON CorsiRendicontati.IdAttivita = R.IdAttivita WHERE "
                      "CorsiRendicontati.NumPratica = ? AND CorsiRendicontati.AnnGest = ? AND "
                      "CorsiRendicontati.CodDiret = ? GROUP BY %1 ORDER BY %1")
                      .arg(colonne));
        documenti.LegaTutti({c.ctx.NumPratica, c.ctx.AnnGest, c.codDiret});
        while (documenti.Avanza()) {
            ScriviRecordD(c, FormaD::Rendiconto, [&](int i) { return documenti.Valore(i); });
        }
    }
    // Then the credit notes of the documents charged to the current activity, after all documents.
    const QString colonne = ColonneDocumentoDi(QStringLiteral("G"), false);
    // The inner query finds the documents with a share on the current activity, the outer one the
    // notes that refer to them by both invoice number and document number. DISTINCT keeps a
    // document with several shares from repeating its notes. All the notes of an invoice are
    // written here, while ScriviTipoD_spese takes just the first.
    platform::Istruzione note(
        c.db, QStringLiteral(
                  "SELECT DISTINCT %1 FROM (SELECT DISTINCT F.NumFattura AS NumFattura, "
                  "F.ProgrGiustificativo AS ProgrGiustificativo FROM Giustificativi AS F INNER JOIN "
                  "QuoteParte AS Q ON Q.GrupOpe = F.GrupOpe AND Q.Operatore = F.Operatore AND "
                  "Q.ProgrGiustificativo = F.ProgrGiustificativo WHERE Q.IdAttivita = ?) AS Fatture "
                  "INNER JOIN Qry_Giustificativi AS G ON G.Accredito_NumFattura = Fatture.NumFattura AND "
                  "G.Accredito_ProgrGiustificativo = Fatture.ProgrGiustificativo ORDER BY %1")
                  .arg(colonne));
    // The filter is the single current activity, narrower than the whole project used for the
    // documents above.
    note.Lega(1, static_cast<qlonglong>(c.ctx.IdAttivita));
    while (note.Avanza()) {
        ScriviRecordD(c, FormaD::Rendiconto, [&](int i) { return note.Valore(i); });
    }
}

void ScriviTipoE_spese(Costruzione& c)
{
    // Seven columns, up to the date of the determination; the two that follow belong to the final
    // report's layout. As the query groups by this list, rows equal in all seven give one record.
    const QString colonne = ColonneQuotaFinoA(qDataDetermina);
    platform::Istruzione quote(
        c.db, QStringLiteral("SELECT %1 FROM Qry_RiepilogoQuoteParte WHERE NumPratica = ? AND "
                             "PeriodoStampato <= ? GROUP BY %1 ORDER BY %1")
                  .arg(colonne));
    // Same limit as in ScriviTipoD_spese, so the shares declared and the documents they belong to
    // are chosen by the same period rule.
    quote.LegaTutti({c.ctx.NumPratica, declaration::CodicePeriodo(c.ctx)});
    // Shares on macro cost item 60 are declared only by the projects of action E1.3.4.
    const bool con60 =
        c.ctx.CodAsse + QLatin1Char('.') + c.ctx.CodMisura + QLatin1Char('.') + c.ctx.CodAzione ==
        QLatin1String("E1.3.4");
    while (quote.Avanza()) {
        const QVariant macroVoce = quote.Valore(qCod_MacroVoce);
        // Skipped before PrefissoDPS, so nothing of the record has been started. A share on item
        // 60 is sent when axis, measure and action read E1, 3 and 4.
        if (!con60 && MacroVoce(macroVoce, 60)) {
            continue;
        }
        c.PrefissoDPS(
            'E', OggettoQuota(quote.Valore(qProgrGiustificativo), macroVoce, quote.Valore(qCod_VoceCosto)));
        ScriviCampiQuota(c, quote);
        c.CodaDPS();
        c.record.Chiudi();
    }
}

void ScriviTipoE_R1(Costruzione& c)
{
    // All nine columns: the recognised amount and the number of endorsed documents are added to
    // those of the declaration, and the grouping takes them into account too.
    const QString colonne = ColonneQuotaFinoA(qNumDocVidimati);
    platform::Istruzione quote(c.db,
                               QStringLiteral("SELECT %1 FROM Qry_RiepilogoQuoteParte WHERE NumPratica = ? "
                                              "GROUP BY %1 ORDER BY %1")
                                   .arg(colonne));
    // The project is the only filter: shares are taken whatever their period, as the report covers
    // the whole project.
    quote.Lega(1, c.ctx.NumPratica);
    // Call 71 of 2016 declares nothing on macro cost item 62: its shares are sent as 0.
    const bool senza62 = c.codDiret == 71 && c.ctx.AnnGest.trimmed().toInt() == 2016;
    while (quote.Avanza()) {
        const QVariant macroVoce = quote.Valore(qCod_MacroVoce);
        c.PrefissoR1(
            'E', OggettoQuota(quote.Valore(qProgrGiustificativo), macroVoce, quote.Valore(qCod_VoceCosto)));
        // The null QString asks ScriviCampiQuota for the stored amount. For call 71 of 2016, a
        // share of 150.00 on item 62 goes out as 0.00, while one on item 61 keeps its value.
        ScriviCampiQuota(c, quote, senza62 && MacroVoce(macroVoce, 62) ? QStringLiteral("0.00") : QString());
        const QVariant riconosciuto = quote.Valore(qImportoRiconosciuto);
        // Sent as stored for every share, including those whose amount was replaced by 0.00 just
        // above.
        c.record.Campo(CampoImporto(riconosciuto), ColonneQuota[qImportoRiconosciuto], riconosciuto);
        c.record.Campo(frame::FormattaCampoTesto(quote.Valore(qNumDocVidimati)), ColonneQuota[qNumDocVidimati]);
        c.CodaR1();
        c.record.Chiudi();
    }
}

} // namespace transmission::interno
