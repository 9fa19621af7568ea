/*
 * Reads and saves the balance-release record, works out its totals and builds the requests for its
 * number. The record lives in the first Rendiconti row of the project, which the reader and the
 * writer choose in the same way. CalcolaTotaliVerbale joins the sums over QuoteParteMV and
 * PraticaRata with the rule for the call key. RichiestaDaChiave and RichiestaPonte are the common
 * builders behind the service requests; they also set ctx.NomeServer, so the request built last
 * decides its value.
 */
#include "auditor/ServizioVerbale.h"

#include "frame/Formattazione.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "rules/RegoleBando.h"

namespace auditor {

namespace {

platform::Database& Db(platform::Contesto& ctx)
{
    return ctx.BaseDatiAperta();
}

// The field's name: only these two, never a text from outside.
QString NomeCampo(CampoQuoteParte campo)
{
    // A new value of the enum needs its own case here, or it would fall to NumDocVidimati.
    return campo == CampoQuoteParte::ImportoRiconosciuto ? QStringLiteral("ImportoRiconosciuto")
                                                         : QStringLiteral("NumDocVidimati");
}

double Somma(platform::Contesto& ctx, const QString& sql, const QVariantList& parametri)
{
    // SUM over no rows, or over nulls alone, gives NULL and not 0, so the result goes through a
    // conversion instead of being read as a number directly.
    return frame::ConvertiDouble(Db(ctx).ValoreScalare(sql, parametri));
}

QString TestoOVuoto(const platform::Istruzione& query, int colonna)
{
    // A null becomes an empty text, so DatiVerbaleInvariati sees no difference between a null note
    // and an empty box.
    return query.EnNullo(colonna) ? QString() : query.Valore(colonna).toString();
}

} // namespace

std::optional<RecordVerbale> LeggiRecordVerbale(platform::Contesto& ctx)
{
    // The lowest rowid wins when a project has several rows. SalvaRecordVerbale picks its row with
    // the same order; change one and the two would work on different rows.
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT NumVerbale, DataVerbale, NoteVerbale, Esito "
                                                       "FROM Rendiconti WHERE NumPratica = ? ORDER BY rowid "
                                                       "LIMIT 1"));
    // Parameters count from 1, while the columns read below count from 0.
    query.Lega(1, ctx.NumPratica);
    if (!query.Avanza()) {
        // Nothing means that the project has no row at all; a row whose fields are null gives a
        // record with empty values instead.
        return std::nullopt;
    }
    RecordVerbale record;
    if (!query.EnNullo(0)) {
        // A number column may hand back a real: shown as the whole number it holds.
        const QVariant numero = query.Valore(0);
        record.numero = numero.typeId() == QMetaType::Double
                            ? QString::number(static_cast<qlonglong>(numero.toDouble()))
                            : numero.toString();
    }
    if (!query.EnNullo(1)) {
        const QVariant data = frame::LeggiData(query.Testo(1).trimmed());
        // A date that cannot be read is treated like a missing one.
        record.data = data.isValid() ? data.toDate() : QDate();
    }
    record.note = TestoOVuoto(query, 2);
    record.esito = TestoOVuoto(query, 3);
    return record;
}

void SalvaRecordVerbale(platform::Contesto& ctx, const RecordVerbale& record)
{
    platform::Database& db = Db(ctx);
    platform::Transazione transazione(db);
    const QVariant riga = db.ValoreScalare(
        QStringLiteral("SELECT rowid FROM Rendiconti WHERE NumPratica = ? ORDER BY rowid LIMIT 1"),
        {ctx.NumPratica});
    // Without this test the UPDATE would run with a null rowid, match nothing and look like a
    // success. The throw also leaves the transaction unconfirmed.
    if (!riga.isValid() || riga.isNull()) {
        throw platform::Errore(platform::Errore::NessunRecordCorrente,
                               QStringLiteral("Per la pratica ") + ctx.NumPratica +
                                   QStringLiteral(" non esiste la riga del rendiconto: i dati del verbale "
                                                  "non sono stati salvati."));
    }
    // An empty number and an invalid date are stored as NULL, not as 0 or an empty text. The
    // number is bound as an integer, so "0012" becomes 12. Text that is not a number would become
    // 0, which is why RecordDaDigitati empties it beforehand.
    db.Esegui(QStringLiteral("UPDATE Rendiconti SET NumVerbale = ?, DataVerbale = ?, NoteVerbale = ?, "
                             "Esito = ? WHERE rowid = ?"),
              {record.numero.isEmpty() ? QVariant() : QVariant(record.numero.toLongLong()),
               record.data.isValid() ? QVariant(record.data) : QVariant(), record.note, record.esito, riga});
    transazione.Conferma();
}

int ContaNonCompilati(platform::Contesto& ctx, CampoQuoteParte campo)
{
    // A column name cannot be a bound parameter, so NomeCampo supplies it through %1 while the
    // activity id is bound. The condition is the one AzzeraNulliQuoteParte uses, so this is the
    // number of rows it would change.
    const QVariant numero = Db(ctx).ValoreScalare(
        QStringLiteral("SELECT COUNT(*) FROM QuoteParte WHERE %1 IS NULL AND IdAttivita = ?")
            .arg(NomeCampo(campo)),
        {static_cast<qlonglong>(ctx.IdAttivita)});
    const int conteggio = numero.toInt();
    return conteggio > 0 ? conteggio : 0;
}

void AzzeraNulliQuoteParte(platform::Contesto& ctx, CampoQuoteParte campo)
{
    platform::Database& db = Db(ctx);
    platform::Transazione transazione(db);
    // Values already entered stay as they are, and a second run changes nothing. Afterwards a row
    // never filled in can no longer be told from one where 0 was entered.
    db.Esegui(QStringLiteral("UPDATE QuoteParte SET %1 = 0 WHERE %1 IS NULL AND IdAttivita = ?").arg(NomeCampo(campo)),
              {static_cast<qlonglong>(ctx.IdAttivita)});
    transazione.Conferma();
}

double CalcolaImportoRiconosciutoMMVV(platform::Contesto& ctx)
{
    return Somma(ctx, QStringLiteral("SELECT SUM(ImportoRiconosciutoMV) FROM QuoteParteMV WHERE IdAttivita = ?"),
                 {static_cast<qlonglong>(ctx.IdAttivita)});
}

double EstraiImportoPubblicoRiconosciuto(platform::Contesto& ctx)
{
    // In SQL a NULL code is not "<> 17" either, so rows without a Cod_MacroVoce are left out here,
    // although CalcolaImportoRiconosciutoMMVV counts them.
    return Somma(ctx,
                 QStringLiteral("SELECT SUM(ImportoRiconosciutoMV) FROM QuoteParteMV WHERE Cod_MacroVoce <> 17 "
                                "AND IdAttivita = ?"),
                 {static_cast<qlonglong>(ctx.IdAttivita)});
}

double CalcolaSommaAnticipi(platform::Contesto& ctx)
{
    // These are the rows AggPraticaRataVerbale merges, so instalments downloaded later change this
    // sum and with it the balance.
    return Somma(ctx, QStringLiteral("SELECT SUM(ImportoRata) FROM PraticaRata WHERE NumPratica = ?"),
                 {ctx.NumPratica});
}

double SommaRiconosciutoQuietanzato(platform::Contesto& ctx)
{
    // An expense document with several shares in the activity adds each of them. A null
    // TipoGiustif fails the "<> 4" test, so such a document is left out as well.
    return Somma(ctx,
                 QStringLiteral("SELECT SUM(QuoteParte.ImportoRiconosciuto) FROM Giustificativi, QuoteParte "
                                "WHERE Giustificativi.ProgrGiustificativo = QuoteParte.ProgrGiustificativo "
                                "AND Giustificativi.DataQuietanza IS NOT NULL AND Giustificativi.TipoGiustif <> 4 "
                                "AND QuoteParte.IdAttivita = ?"),
                 {static_cast<qlonglong>(ctx.IdAttivita)});
}

TotaliVerbale CalcolaTotaliVerbale(platform::Contesto& ctx)
{
    // Has to run before the key is built, since ctx.Sportello is part of it.
    rules::CaricaSportello(ctx);
    // toInt strips leading zeros to match the listed keys: "071", "2019" and "1" give "71-2019-1".
    const QString chiave = QString::number(ctx.CodDiret.toInt()) + QLatin1Char('-') + ctx.AnnGest +
                           QLatin1Char('-') + QString::number(ctx.Sportello.toInt());
    const AdeguamentoRiconosciuto adeguamento = AdeguamentoPerChiave(chiave);
    TotaliVerbale totali;
    switch (adeguamento) {
    case AdeguamentoRiconosciuto::Ottanta:
        // A recognised sum of 10000 counts as 8000 here.
        totali.riconosciuto = CalcolaImportoRiconosciutoMMVV(ctx) * 0.8;
        break;
    case AdeguamentoRiconosciuto::Pubblico:
        totali.riconosciuto = EstraiImportoPubblicoRiconosciuto(ctx);
        break;
    case AdeguamentoRiconosciuto::Nessuno:
        totali.riconosciuto = CalcolaImportoRiconosciutoMMVV(ctx);
        break;
    }
    totali.etichetta = EtichettaAdeguamento(adeguamento);
    // The advances are taken off in full and are not scaled: with 8000 recognised and 5000 paid
    // the balance is 3000. It turns negative when more was advanced than recognised.
    totali.saldo = totali.riconosciuto - CalcolaSommaAnticipi(ctx);
    return totali;
}

std::vector<RataErogata> LeggiRateErogate(platform::Contesto& ctx)
{
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT TipoRata, ProgrRata, DataStampaMandato, ImportoRata "
                                                       "FROM PraticaRata WHERE NumPratica = ? "
                                                       "ORDER BY TipoRata, ProgrRata, DataStampaMandato"));
    query.Lega(1, ctx.NumPratica);
    std::vector<RataErogata> rate;
    while (query.Avanza()) {
        RataErogata rata;
        rata.tipo = query.Testo(0);
        rata.progressivo = query.Intero(1);
        // A missing date stays an empty variant, so the row is still listed.
        rata.data = query.EnNullo(2) ? QVariant() : frame::LeggiData(query.Testo(2).trimmed());
        rata.importo = query.Reale(3);
        rate.push_back(rata);
    }
    return rate;
}

platform::RichiestaServizio RichiestaDaChiave(platform::Contesto& ctx, const QString& chiave,
                                              const QByteArray& corpo, platform::ParoleErrore parole)
{
    platform::RichiestaServizio richiesta;
    // The configured address is combined with the services' base path here, whereas RichiestaPonte
    // uses its two addresses as they are read.
    richiesta.indirizzo = platform::ConBasePathServizi(platform::LeggiIndirizzoServizio(ctx, chiave),
                                                       platform::BasePathServizi(ctx));
    richiesta.nomeServizio = platform::NomeServizioDi(richiesta.indirizzo);
    ctx.NomeServer = platform::NomeServerDi(richiesta.indirizzo);
    richiesta.corpo = corpo;
    richiesta.paroleErrore = parole;
    // Numbers, dates and acknowledgements: short answers all.
    richiesta.limiteRisposta = platform::LimiteRispostaBreve;
    return richiesta;
}

platform::RichiestaServizio RichiestaPonte(platform::Contesto& ctx, const QString& chiavePonte,
                                           const QString& chiaveServizio, const QByteArray& corpo,
                                           platform::ParoleErrore parole)
{
    platform::RichiestaServizio richiesta;
    richiesta.indirizzo = platform::LeggiIndirizzoServizio(ctx, chiavePonte);
    richiesta.nomeServizio = platform::NomeServizioDi(richiesta.indirizzo);
    ctx.NomeServer = platform::NomeServerDi(richiesta.indirizzo);
    // The bridge receives the real service's address, a "?" and the form as its own body, so the
    // target travels inside the data. toLatin1 cannot keep characters outside Latin-1, so the
    // configured address must not hold any.
    richiesta.corpo = platform::LeggiIndirizzoServizio(ctx, chiaveServizio).toLatin1() + '?' + corpo;
    richiesta.paroleErrore = parole;
    richiesta.limiteRisposta = platform::LimiteRispostaBreve;
    return richiesta;
}

platform::RichiestaServizio RichiestaNumVerbalePonte(platform::Contesto& ctx, const QString& idZelmo)
{
    // Only the body of the direct request is used. It has to be built before the bridge request,
    // whose server name then replaces the one set here.
    const platform::RichiestaServizio diretta = RichiestaNumeroVerbale(ctx, idZelmo);
    return RichiestaPonte(ctx, QStringLiteral("PONTE"), QStringLiteral("NUMVERBALE"), diretta.corpo,
                          platform::ParoleErrore::ErrorMaiuscolo);
}

QByteArray CorpoRichiestaVerbale(platform::Contesto& ctx, const QString& idZelmo)
{
    // Both the direct and the bridge request for the number send this body, so a changed field
    // name reaches both.
    platform::CorpoModulo corpo;
    corpo.Aggiungi(QStringLiteral("gruppo"), ctx.GrupOpe)
        .Aggiungi(QStringLiteral("codice"), QString::number(ctx.Operatore.toLongLong()))
        .Aggiungi(QStringLiteral("anno"), ctx.AnnGest)
        .Aggiungi(QStringLiteral("pratica"), ctx.NumPratica)
        .Aggiungi(QStringLiteral("zelmo_id"), idZelmo);
    return corpo.Testo();
}

platform::RichiestaServizio RichiestaNumeroVerbale(platform::Contesto& ctx, const QString& idZelmo)
{
    // The error words must stay the same as in RichiestaNumVerbalePonte; the requests for an
    // auditor use ErroreDuePuntiMaiuscolo instead.
    platform::RichiestaServizio richiesta =
        RichiestaDaChiave(ctx, QStringLiteral("NUMVERBALE"), CorpoRichiestaVerbale(ctx, idZelmo),
                          platform::ParoleErrore::ErrorMaiuscolo);
    // Nothing at all is no number: a failure, never "downloaded correctly".
    richiesta.rispostaVuotaFallita = true;
    return richiesta;
}

} // namespace auditor
