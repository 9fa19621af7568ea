#include "transmission/TotaliSpese.h"

#include <QStringList>

#include "platform/Centesimi.h"
#include "platform/Database.h"

namespace transmission {

namespace {

// The eight fields of a project key, as Corsi and the work tables name them.
const QStringList CampiChiave = {QStringLiteral("CodDiret"),     QStringLiteral("AnnGest"),
                                 QStringLiteral("CodObiet"),     QStringLiteral("CodAsse"),
                                 QStringLiteral("CodSubAsse"),   QStringLiteral("NumPratica"),
                                 QStringLiteral("NumDetermina"), QStringLiteral("DataDetermina")};

QString Elenco(const QString& tabella)
{
    QStringList campi;
    for (const QString& campo : CampiChiave) {
        campi << tabella + QLatin1Char('.') + campo;
    }
    return campi.join(QStringLiteral(", "));
}

// Keys compare field by field with Null equal to Null: objective and sub-axis are Null in every
// activity the base data load, and such a key must still find its own row.
QString StessaChiave(const QString& tabella, const QString& altra)
{
    QStringList condizioni;
    for (const QString& campo : CampiChiave) {
        condizioni << QStringLiteral("%1.%3 IS %2.%3").arg(tabella, altra, campo);
    }
    return condizioni.join(QStringLiteral(" AND "));
}

// The quarter's shares of the current operator, joined to their activities; with quietanzate only
// those whose document has Stato 1. Binds the operator, the year and the quarter.
QString SelezioneQuote(bool quietanzate)
{
    QString sql =
        QStringLiteral("FROM Corsi INNER JOIN GiustifCorsi ON Corsi.IdAttivita = GiustifCorsi.IdAttivita ");
    if (quietanzate) {
        sql += QStringLiteral("INNER JOIN ElencoGiustif ON ElencoGiustif.GrupOpe = GiustifCorsi.GrupOpe "
                              "AND ElencoGiustif.Operatore = GiustifCorsi.Operatore "
                              "AND ElencoGiustif.AnnoSolare = GiustifCorsi.AnnoSolare "
                              "AND ElencoGiustif.ProgrGiustificativo = GiustifCorsi.ProgrGiustificativo AND "
                              "ElencoGiustif.Stato = 1 ");
    }
    return sql + QStringLiteral("WHERE GiustifCorsi.GrupOpe = ? AND GiustifCorsi.Operatore = ? "
                                "AND GiustifCorsi.AnnoSolareQP = ? AND GiustifCorsi.CodTrimestre = ?");
}

void CaricaTotali(platform::Contesto& ctx, const QString& tabella, bool quietanzate,
                  const QString& annoSolare, const QString& codTrimestre)
{
    platform::Database& db = ctx.BaseDatiAperta();
    const qlonglong operatore = ctx.Operatore.trimmed().toLongLong();
    const QVariantList quote = {ctx.GrupOpe, operatore, annoSolare, codTrimestre};
    const QString selezione = SelezioneQuote(quietanzate);
    const QString campi = CampiChiave.join(QStringLiteral(", "));
    const QString chiaviCorsi = Elenco(QStringLiteral("Corsi"));

    platform::Transazione transazione(db);

    // Every key with shares in the quarter is appended, whether or not the table holds it already.
    db.Esegui(QStringLiteral("INSERT INTO %1 (%2, TotaleSpesa) SELECT %3, 0 %4 GROUP BY %3 ORDER BY %3")
                  .arg(tabella, campi, chiaviCorsi, selezione),
              quote);

    // The operator's other projects of the years concerned, each only when its key is missing.
    // Years are texts and compare as texts.
    QString anni;
    QVariantList parametri = {ctx.GrupOpe, operatore};
    if (annoSolare == QLatin1String("1998")) {
        anni = QStringLiteral("Corsi.AnnGest IN (?, ?, ?)");
        parametri << QStringLiteral("1997") << QStringLiteral("1998") << QStringLiteral("1999");
    } else {
        anni = QStringLiteral("NOT (Corsi.AnnGest < ?)");
        parametri << QStringLiteral("1999");
    }
    db.Esegui(QStringLiteral("INSERT INTO %1 (%2, TotaleSpesa) SELECT %3, 0 FROM Corsi "
                             "WHERE Corsi.GrupOpe = ? AND Corsi.Operatore = ? AND %4 "
                             "AND NOT EXISTS (SELECT 1 FROM %1 AS Lavoro WHERE %5) GROUP BY %3 ORDER BY %3")
                  .arg(tabella, campi, chiaviCorsi, anni,
                       StessaChiave(QStringLiteral("Lavoro"), QStringLiteral("Corsi"))),
              parametri);

    // Every row of the table, earlier ones included, gets the quarter's total of its key.
    QStringList chiaveLegata;
    for (const QString& campo : CampiChiave) {
        chiaveLegata << QStringLiteral("Corsi.%1 IS ?").arg(campo);
    }
    platform::Istruzione quoteChiave(db, QStringLiteral("SELECT GiustifCorsi.QuotaParte %1 AND %2")
                                             .arg(selezione, chiaveLegata.join(QStringLiteral(" AND "))));
    platform::Istruzione aggiorna(
        db, QStringLiteral("UPDATE %1 SET TotaleSpesa = ? WHERE rowid = ?").arg(tabella));
    platform::Istruzione righe(db,
                               QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(campi, tabella));
    while (righe.Avanza()) {
        QVariantList valori = quote;
        for (int i = 0; i < CampiChiave.size(); ++i) {
            valori << righe.Valore(i + 1);
        }
        quoteChiave.Reimposta();
        quoteChiave.LegaTutti(valori);
        platform::SommaImporti totale;
        while (quoteChiave.Avanza()) {
            totale.Aggiungi(quoteChiave.Valore(0));
        }
        aggiorna.Reimposta();
        aggiorna.LegaTutti({totale.Valore(), righe.Valore(0)});
        aggiorna.Esegui();
    }
    transazione.Conferma();
}

} // namespace

void CaricaRptTotaliSpese(platform::Contesto& ctx, const QString& annoSolare, const QString& codTrimestre)
{
    CaricaTotali(ctx, QStringLiteral("RptTotaliSpese"), false, annoSolare, codTrimestre);
}

void CaricaRptTotaliSpeseQuietanzate(platform::Contesto& ctx, const QString& annoSolare,
                                     const QString& codTrimestre)
{
    CaricaTotali(ctx, QStringLiteral("RptTotaliSpeseQuietanzate"), true, annoSolare, codTrimestre);
}

} // namespace transmission
