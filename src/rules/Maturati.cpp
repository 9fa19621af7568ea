/*
 * Turns the recorded quantities and approved unit costs of an activity into accrued amounts and
 * stores them by macro item in TblMaturatiParziali. CaricaMaturatiParziali reads the cost codes
 * and passes each to CalcolaMaturatoVoce, which decides from call structure and activity kind
 * whether merged activities count, and then leaves the arithmetic to CalcolaMaturato. Both
 * calculations only read the database and report trouble by exception; the loader turns those
 * exceptions into messages and a false result, so a direct caller of either calculation must
 * handle them itself.
 */
#include "rules/Maturati.h"

#include "platform/Messaggi.h"
#include "rules/Comune.h"

namespace rules {

using namespace interno;

namespace {

// Year 0 adds no condition. Otherwise the year goes into the text as a number, not as a parameter,
// so callers bind the same list either way: 2021 with prefix "A." gives " AND A.AnnoSolare =
// 2021".
QString FiltroAnno(int annoSolare, const char* prefisso)
{
    return annoSolare != 0
               ? QStringLiteral(" AND %1AnnoSolare = %2").arg(QLatin1String(prefisso)).arg(annoSolare)
               : QString();
}

// A factor of a product: NULL cannot be multiplied.
double Fattore(const QVariant& valore)
{
    // A missing quantity or unit cost ends the whole calculation here; it does not count as 0.
    if (!valore.isValid() || valore.isNull()) {
        throw platform::Errore(94, QStringLiteral("Uso non valido di Null"));
    }
    bool ok = false;
    const double numero = valore.toDouble(&ok);
    if (!ok) {
        throw platform::Errore::Conversione(valore.toString());
    }
    return numero;
}

// Adds up a product over the merged activities' rows.
double SommaAccorpate(platform::Database& db, const QString& sql, const QVariantList& parametri, int fattori)
{
    platform::Istruzione query(db, sql);
    query.LegaTutti(parametri);
    double somma = 0;
    // The first fattori columns of each row are multiplied and the products added: with two
    // factors, rows (40, 3) and (10, 2) give 120 + 20 = 140. No rows give 0, so an activity
    // without merged ones keeps its own amount. The query must select at least fattori columns.
    while (query.Avanza()) {
        double prodotto = 1;
        for (int i = 0; i < fattori; ++i) {
            prodotto *= Fattore(query.Valore(i));
        }
        somma += prodotto;
    }
    return somma;
}

const QString TitoloAssistenza = QStringLiteral("Contattare il servizio di assistenza K.M.V.");

} // namespace

double CalcolaMaturato(platform::Contesto& ctx, long idAttivita, int annoSolare, int quadrimestre,
                       int codGruppo, int codSpesa, bool conAccorpate)
{
    platform::Database& db = Db(ctx);
    const qlonglong id = idAttivita;
    // With year 0, rows of several years can match; the one with the lowest AnnoSolare supplies
    // the counting code, value and hours.
    platform::Istruzione valori(
        db, QStringLiteral("SELECT Cod_Conteggio, Val_Att, Ore FROM Qry_Val_Att_e_Ore "
                           "WHERE IdAttivita = ?") +
                FiltroAnno(annoSolare, "") +
                QStringLiteral(" AND Quadrimestre = ? AND Cod_Gruppo = ? AND Cod_Spesa = ? "
                               "ORDER BY AnnoSolare LIMIT 1"));
    valori.LegaTutti({id, quadrimestre, codGruppo, codSpesa});
    if (!valori.Avanza()) {
        return 0;
    }
    const QVariant conteggio = valori.Valore(0);
    const QVariant valAtt = valori.Valore(1);
    const QVariant ore = valori.Valore(2);
    valori.Reimposta();

    platform::Istruzione approvata(
        db, QStringLiteral("SELECT Euro, TotEuro FROM Corsi_Spese_Approvate WHERE "
                           "IdAttivita = ? AND Cod_Gruppo = ? AND Cod_Spesa = ? "
                           "ORDER BY Cod_MacroVoce, Cod_VoceCosto, StatoAvanzamentoSpesa "
                           "LIMIT 1"));
    approvata.LegaTutti({id, codGruppo, codSpesa});
    // Unlike a missing value row, which gives 0, a value row without an approved expense row is an
    // error.
    if (!approvata.Avanza()) {
        throw NessunRecord();
    }
    const QVariant euro = approvata.Valore(0);
    const QVariant totEuro = approvata.Valore(1);
    approvata.Reimposta();

    const QVariant durataLetta =
        db.ValoreScalare(QStringLiteral("SELECT DurataAnnOre FROM Corsi WHERE IdAttivita = ?"), {id});
    // An empty duration counts as 0, so under counting code 1 the activity's own part becomes 0.
    // Duration is read and range-checked for every counting code, even those that do not use it.
    const double durata = Vuoto(durataLetta) ? 0.0 : Fattore(durataLetta);
    if (durata < -32768 || durata > 32767) {
        throw platform::Errore::Traboccamento();
    }

    // Shared tail of the merged-activity queries: each case puts its own column list in front. The
    // placeholders must stay in the order of parametri: main activity, quadrimester, group, cost
    // code.
    const QString accorpate =
        QStringLiteral(" FROM Val_Att_e_Ore A, Corsi B WHERE A.IdAttivita = B.IdAttivita "
                       "AND B.IdCorsoPrincipale = ? AND B.ProgrAccorp > 0") +
        FiltroAnno(annoSolare, "A.") +
        QStringLiteral(" AND A.Quadrimestre = ? AND A.Cod_Gruppo = ? AND A.Cod_Spesa = ?");
    const QVariantList parametri = {id, quadrimestre, codGruppo, codSpesa};
    bool ok = false;
    const int codice = conteggio.toInt(&ok);
    // A counting code that does not convert to a number becomes -1 and ends in the default branch,
    // whose message shows the value as read.
    switch (ok ? codice : -1) {
    // Unit cost times value times duration. With Euro 10, value 5 and duration 40 the result is
    // 2000; a merged activity with value 3 and duration 20 adds 60 to the 200, giving 260 * 10 =
    // 2600. Merged activities bring their own value and duration but are priced at the main
    // activity's Euro.
    case 1:
        if (!conAccorpate) {
            return Fattore(euro) * Fattore(valAtt) * durata;
        }
        return (Fattore(valAtt) * durata +
                SommaAccorpate(db, QStringLiteral("SELECT B.DurataAnnOre, A.Val_Att") + accorpate, parametri,
                               2)) *
               Fattore(euro);
    // Same scheme without duration: Euro 10 and value 5 give 50.
    case 4:
        if (!conAccorpate) {
            return Fattore(euro) * Fattore(valAtt);
        }
        return (Fattore(valAtt) +
                SommaAccorpate(db, QStringLiteral("SELECT A.Val_Att") + accorpate, parametri, 1)) *
               Fattore(euro);
    // Here the hours come from the value row (Ore), not from the course duration.
    case 10:
        if (!conAccorpate) {
            return Fattore(euro) * Fattore(valAtt) * Fattore(ore);
        }
        return (Fattore(ore) * Fattore(valAtt) +
                SommaAccorpate(db, QStringLiteral("SELECT A.Ore, A.Val_Att") + accorpate, parametri, 2)) *
               Fattore(euro);
    // The approved total is taken as it stands, with no multiplication. The merged query reads the
    // approved expenses, which it filters by neither year nor quadrimester, so it binds three
    // values and cannot use parametri.
    case 99:
        if (!conAccorpate) {
            return Fattore(totEuro);
        }
        return Fattore(totEuro) +
               SommaAccorpate(db,
                              QStringLiteral("SELECT A.TotEuro FROM Corsi_Spese_Approvate A, Corsi B WHERE "
                                             "A.IdAttivita = B.IdAttivita AND B.IdCorsoPrincipale = ? AND "
                                             "B.ProgrAccorp > 0 AND A.Cod_Gruppo = ? AND A.Cod_Spesa = ? "
                                             "AND A.StatoAvanzamentoSpesa = 18"),
                              {id, codGruppo, codSpesa}, 1);
    default:
        throw ErroreMaturato{
            QStringLiteral("ANOMALIA: codice conteggio %1 sulla spesa %2.%3 non riconosciuto. "
                           "Contattare il servizio di assistenza K.M.V. riportando questo messaggio")
                .arg(conteggio.toString())
                .arg(codGruppo)
                .arg(codSpesa),
            platform::Messaggi::TitoloApplicazione};
    }
}

double CalcolaMaturatoVoce(platform::Contesto& ctx, long idAttivita, int annoSolare, int quadrimestre,
                           int codGruppo, int codSpesa, const QString& tipoAttivita)
{
    const QString& struttura = ctx.StrutturaProgetto;
    // The structure is checked before the kind, so an unknown structure is reported even for kind
    // "I", which is treated alike in both structures.
    if (struttura != QLatin1String("S") && struttura != QLatin1String("N")) {
        throw ErroreMaturato{
            QStringLiteral("Tipo di struttura della direttiva non gestito. Contattare il K.M.V. "
                           "riportando questo messaggio."),
            platform::Messaggi::TitoloApplicazione};
    }
    const bool strutturato = struttura == QLatin1String("S");
    // Kind "I" is computed alone in both structures, "C" alone only in a structured call.
    if (tipoAttivita == QLatin1String("I") || (strutturato && tipoAttivita == QLatin1String("C"))) {
        return CalcolaMaturato(ctx, idAttivita, annoSolare, quadrimestre, codGruppo, codSpesa, false);
    }
    // In a structured call "P" accrues nothing itself, and no query is run for it.
    if (strutturato && tipoAttivita == QLatin1String("P")) {
        return 0;
    }
    // Without structure, "P" and "C" carry the amounts of the activities merged into them.
    if (!strutturato && (tipoAttivita == QLatin1String("P") || tipoAttivita == QLatin1String("C"))) {
        return CalcolaMaturato(ctx, idAttivita, annoSolare, quadrimestre, codGruppo, codSpesa, true);
    }
    throw ErroreMaturato{
        QStringLiteral("ANOMALIA: tipo attività %1 non riconosciuto. Contattare il servizio di "
                       "assistenza K.M.V. riportando questo messaggio")
            .arg(tipoAttivita),
        platform::Messaggi::TitoloApplicazione};
}

bool CaricaMaturatiParziali(platform::Contesto& ctx)
{
    try {
        platform::Database& db = Db(ctx);
        const qlonglong id = ctx.IdAttivita;
        struct Voce
        {
            int gruppo;
            int spesa;
            QString tipo;
        };
        std::vector<Voce> voci;
        {
            // The list is read to the end and the query closed with this block, before the
            // transaction opens and the calculations run their own queries.
            platform::Istruzione query(
                db, QStringLiteral("SELECT A.Cod_Gruppo, A.Cod_Spesa, B.TipoAttivita FROM "
                                   "Qry_Val_Att_e_Ore A, Corsi B WHERE A.IdAttivita = "
                                   "B.IdAttivita AND A.IdAttivita = ? AND A.Quadrimestre = 99 "
                                   "ORDER BY A.Cod_Gruppo, A.Cod_Spesa"));
            query.Lega(1, id);
            while (query.Avanza()) {
                const qlonglong gruppo = query.Intero(0);
                const qlonglong spesa = query.Intero(1);
                // The check comes before the narrowing to int: a code of 256 raises an overflow
                // and stops the load.
                if (gruppo < 0 || gruppo > 255 || spesa < 0 || spesa > 255) {
                    throw platform::Errore::Traboccamento();
                }
                voci.push_back({static_cast<int>(gruppo), static_cast<int>(spesa), query.Testo(2)});
            }
        }
        // Every exit before Conferma, by return or by exception, leaves the rows inserted so far
        // unconfirmed, so the table gets all cost codes or none.
        platform::Transazione transazione(db);
        // Prepared once and bound again for each cost code. If several grouping rows match, the
        // one with the lowest rowid is used.
        platform::Istruzione mappa(db, QStringLiteral("SELECT Cod_Gruppo_M, Cod_Spesa_M FROM CdC_Ms WHERE "
                                                      "Cod_Gruppo = ? AND Cod_Spesa = ? AND CodDiret = ? AND "
                                                      "AnnGest = ? ORDER BY rowid LIMIT 1"));
        for (const Voce& voce : voci) {
            // Year 0 and quadrimester 99 match the selection above, which has no year condition
            // and takes only quadrimester 99.
            const double importo =
                CalcolaMaturatoVoce(ctx, static_cast<long>(id), 0, 99, voce.gruppo, voce.spesa, voce.tipo);
            mappa.LegaTutti({voce.gruppo, voce.spesa, Numero(ctx.CodDiret), ctx.AnnGest});
            if (!mappa.Avanza()) {
                ctx.messaggi.Mostra(
                    QStringLiteral(
                        "ATTENZIONE: non sono state trovate le informazioni per raggruppare i codici "
                        "spesa dell'attività con id %1 nelle macrovoci a rendiconto (direttiva di rif. "
                        "%2-%3). Contattare il servizio di assistenza K.M.V. riportando questo messaggio.")
                        .arg(id)
                        .arg(ctx.CodDiret, ctx.AnnGest),
                    QStringLiteral("Calcolo maturati sulle macrovoci di spesa a rendiconto"),
                    platform::Icona::Critico, platform::Pulsanti::Ok);
                return false;
            }
            const QVariant gruppoM = mappa.Valore(0);
            const QVariant spesaM = mappa.Valore(1);
            // The statement must be reset before the next round binds new values; the two results
            // are already held in local variables.
            mappa.Reimposta();
            db.Esegui(QStringLiteral("INSERT INTO TblMaturatiParziali (IdAttivita, Cod_Gruppo, Cod_Spesa, "
                                     "Cod_Gruppo_M, Cod_Spesa_M, Tot_Spesa) VALUES (?, ?, ?, ?, ?, ?)"),
                      {id, voce.gruppo, voce.spesa, gruppoM, spesaM, importo});
        }
        // An activity with no cost codes also arrives here: nothing is inserted and the result is
        // true.
        transazione.Conferma();
        return true;
    } catch (const ErroreMaturato& errore) {
        // ErroreMaturato is a plain struct unrelated to platform::Errore, so it needs its own
        // handler. The transaction object has already been destroyed when the message appears.
        ctx.messaggi.Mostra(errore.testo, errore.titolo, platform::Icona::Critico, platform::Pulsanti::Ok);
        return false;
    } catch (const platform::Errore& errore) {
        ctx.messaggi.Mostra(
            QStringLiteral("CaricaMaturatiParziali - %1 - %2").arg(errore.Numero()).arg(errore.Descrizione()),
            TitoloAssistenza, platform::Icona::Critico, platform::Pulsanti::Ok);
        return false;
    }
}

} // namespace rules
