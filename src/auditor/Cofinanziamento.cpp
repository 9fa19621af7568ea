/*
 * Records an operator's co-financing amount for one activity as two linked rows: a type 3 document
 * in Giustificativi and a share on 17-99 in QuoteParte. CreaQuotaCofinanziamento drives the whole
 * path: it refuses unsuitable projects, asks for the amount, has it confirmed, then writes the
 * document and the share inside one transaction. The document must come first, because the share
 * is written against a document number looked up again in the table rather than passed along. The
 * operator's identity comes from the context throughout, with the operator code trimmed and turned
 * into a number for each query.
 */
#include "auditor/Cofinanziamento.h"

#include "documents/ServizioGiustificativi.h"
#include "frame/Formattazione.h"
#include "platform/Centesimi.h"
#include "platform/Errore.h"
#include "rules/StatoRendiconto.h"

namespace auditor {

namespace {

platform::Database& Db(platform::Contesto& ctx)
{
    return ctx.BaseDatiAperta();
}

// The four conditions mirror what CreaGiustificativoCofinanziamentoDiretto stores, including the
// activity's number kept as text in NumFattura. Changing DescrizioneCofinanziamento would hide the
// documents already saved, and the next run would create a second one. If several match, the
// lowest number is taken.
std::optional<QString> TrovaGiustificativo(platform::Contesto& ctx, long idAttivita)
{
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT ProgrGiustificativo FROM Giustificativi "
                                                       "WHERE GrupOpe = ? AND Operatore = ? AND TipoGiustif = 3 "
                                                       "AND Descrizione = ? AND NumFattura = ? "
                                                       "ORDER BY ProgrGiustificativo"));
    query.Lega(1, ctx.GrupOpe).Lega(2, ctx.Operatore.trimmed().toLongLong());
    query.Lega(3, DescrizioneCofinanziamento).Lega(4, QString::number(idAttivita));
    if (!query.Avanza()) {
        return std::nullopt;
    }
    return query.Testo(0);
}

const QString Conferma = QStringLiteral("Richiesta di Conferma");

// Deletes and inserts instead of updating, so running it again for the same activity leaves one
// 17-99 share, not two. CreaQuotaCofinanziamento calls it with a transaction already open, so the
// one started here has to work nested as well as alone.
void ScriviQuota1799(platform::Contesto& ctx, long idAttivita, double importo)
{
    const std::optional<QString> progr = TrovaGiustificativo(ctx, idAttivita);
    // Unlike AggiornaGiustificativoCofinanziamento, which creates a missing document, a share
    // cannot exist without a document number to refer to, so this is an error.
    if (!progr) {
        throw platform::Errore(platform::Errore::NessunRecordCorrente,
                               QStringLiteral("Giustificativo di cofinanziamento non trovato."));
    }
    platform::Database& db = Db(ctx);
    platform::Transazione transazione(db);
    const qint64 operatore = ctx.Operatore.trimmed().toLongLong();
    // The cost item is part of the condition, so shares of the same document on other items are
    // left alone.
    db.Esegui(QStringLiteral("DELETE FROM QuoteParte WHERE IdAttivita = ? AND GrupOpe = ? AND Operatore = ? "
                             "AND ProgrGiustificativo = ? AND Cod_MacroVoce = 17 AND Cod_VoceCosto = 99"),
              {qint64{idAttivita}, ctx.GrupOpe, operatore, *progr});
    // Rounded once and bound to both amount columns, so the recognised amount equals the share
    // exactly.
    const double valore = platform::ArrotondaCentesimi(importo);
    db.Esegui(QStringLiteral("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
                             "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, ImportoRiconosciuto, NumDocVidimati) "
                             "VALUES (?, ?, ?, ?, 17, 99, ?, ?, 1)"),
              {ctx.GrupOpe, operatore, *progr, qint64{idAttivita}, valore, valore});
    // If the insert throws, this line is not reached and the deletion is not kept either, so the
    // previous share survives.
    transazione.Conferma();
}

// Kept apart from ScriviQuota1799 so that CreaQuotaCofinanziamento can show it after its own
// transaction is confirmed, not while the writes are still pending.
void MostraQuotaCreata(platform::Contesto& ctx)
{
    ctx.messaggi.Mostra(QStringLiteral("La quota parte è stata creata, l'importo riconosciuto corrisponde "
                                       "all'importo del giustificativo."));
}

} // namespace

std::optional<double> LeggiImportoCofinanziamento(const QString& risposta)
{
    QString testo = risposta.trimmed();
    // With a comma present the points are left as typed, so "1.200,50" goes on unchanged. Without
    // one, "12.5" becomes "12,5", and "1.200" becomes "1,200", which is 1.2 and not twelve
    // hundred.
    if (!testo.contains(QLatin1Char(','))) {
        testo.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    bool ok = false;
    const double importo = frame::LeggiNumeroDigitato(testo, &ok);
    // The empty text is tested on its own, so a blank or cancelled answer gives nothing whatever
    // the number reader reports for it.
    if (!ok || testo.isEmpty()) {
        return std::nullopt;
    }
    return importo;
}

QString LeggiCodiceFiscaleOperatore(platform::Contesto& ctx)
{
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT OperCodFiscale FROM Operatore "
                                                       "WHERE GrupOpe = ? AND Operatore = ?"));
    query.Lega(1, ctx.GrupOpe).Lega(2, ctx.Operatore.trimmed().toLongLong());
    if (!query.Avanza()) {
        throw platform::Errore(platform::Errore::NessunRecordCorrente,
                               QStringLiteral("Operatore %1 %2 non presente nella base dati.")
                                   .arg(ctx.GrupOpe, ctx.Operatore.trimmed()));
    }
    return query.Testo(0);
}

// Everything is read and checked before the single insert, so a missing operator or end date
// leaves no partial document. It opens no transaction itself; the number is obtained before the
// insert, so no other document should be inserted in between.
QString CreaGiustificativoCofinanziamentoDiretto(platform::Contesto& ctx, long idAttivita, double importo)
{
    platform::Database& db = Db(ctx);
    const QString codFiscale = LeggiCodiceFiscaleOperatore(ctx);
    const QString progr = documents::ProssimoProgrGiustificativo(db);
    // The activity's end date serves as both the document's date and its payment date, so an empty
    // one stops the creation here.
    const QVariant dataFine =
        db.ValoreScalare(QStringLiteral("SELECT DataFine FROM Corsi WHERE IdAttivita = ?"), {qint64{idAttivita}});
    if (frame::FormattaCampo(dataFine, QStringLiteral("str")).isEmpty()) {
        throw platform::Errore(platform::Errore::NessunRecordCorrente,
                               QStringLiteral("L'attività %1 non ha una data di fine.").arg(idAttivita));
    }
    const qint64 operatore = ctx.Operatore.trimmed().toLongLong();
    platform::Istruzione sede(db, QStringLiteral("SELECT CodComSL, CAPSL, IndirSL, TelSL, FaxSL, RiferimentoSL, "
                                                 "EmailSL FROM Operatore WHERE GrupOpe = ? AND Operatore = ?"));
    sede.Lega(1, ctx.GrupOpe).Lega(2, operatore);
    if (!sede.Avanza()) {
        throw platform::Errore(platform::Errore::NessunRecordCorrente,
                               QStringLiteral("Operatore %1 %2 non presente nella base dati.")
                                   .arg(ctx.GrupOpe, ctx.Operatore.trimmed()));
    }
    // The order must follow the column list of the insert below: 16 values here plus the 7 address
    // fields added by the loop make its 23 placeholders.
    QVariantList valori{ctx.GrupOpe,
                        operatore,
                        progr,
                        3,
                        DescrizioneCofinanziamento,
                        dataFine,
                        QString::number(idAttivita),
                        ctx.DenominazioneOperatore,
                        codFiscale,
                        dataFine,
                        platform::ArrotondaCentesimi(importo),
                        platform::ArrotondaCentesimi(importo),
                        4,
                        ctx.GrupOpe,
                        operatore,
                        ctx.DenominazioneOperatore};
    // Works by position: the select's columns, CodComSL to EmailSL, are in the same order as
    // CodComSede to EmailSede in the insert.
    for (int colonna = 0; colonna < 7; ++colonna) {
        valori << sede.Testo(colonna);
    }
    db.Esegui(QStringLiteral("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
                             "Descrizione, Data, NumFattura, Riferimento, Riferimento_CodFisc, DataQuietanza, "
                             "ImponibileTotEuro, ImportoTotaleEuro, CodPag, GrupOpePartner, OperatorePartner, "
                             "DenominazioneSede, CodComSede, CAPSede, IndirSede, TelSede, FaxSede, "
                             "RiferimentoSede, EmailSede) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              valori);
    return progr;
}

// An existing document keeps its number, so shares that refer to it stay linked.
QString AggiornaGiustificativoCofinanziamento(platform::Contesto& ctx, long idAttivita, double importo)
{
    const std::optional<QString> progr = TrovaGiustificativo(ctx, idAttivita);
    if (!progr) {
        return CreaGiustificativoCofinanziamentoDiretto(ctx, idAttivita, importo);
    }
    // Found by stable keys, it follows a renamed operator instead of leaving a second document.
    Db(ctx).Esegui(QStringLiteral("UPDATE Giustificativi SET ImponibileTotEuro = ?, ImportoTotaleEuro = ?, "
                                  "ImportoRimanenteEuro = 0, Riferimento = ?, DenominazioneSede = ? "
                                  "WHERE GrupOpe = ? AND Operatore = ? AND ProgrGiustificativo = ?"),
                   {platform::ArrotondaCentesimi(importo), platform::ArrotondaCentesimi(importo),
                    ctx.DenominazioneOperatore, ctx.DenominazioneOperatore, ctx.GrupOpe,
                    ctx.Operatore.trimmed().toLongLong(), *progr});
    return *progr;
}

// Expects the document to exist already, and makes none of the checks CreaQuotaCofinanziamento
// does.
void CreaAggiornaQuotaParte1799(platform::Contesto& ctx, long idAttivita, double importo)
{
    ScriviQuota1799(ctx, idAttivita, importo);
    MostraQuotaCreata(ctx);
}

bool CreaQuotaCofinanziamento(platform::Contesto& ctx, const std::function<std::optional<QString>()>& chiediImporto)
{
    // The call code is compared as text and the year as a number; both are trimmed first, so
    // padded values still match.
    if (ctx.CodDiret.trimmed() != QLatin1String("71") || ctx.AnnGest.trimmed().toInt() != 2016) {
        ctx.messaggi.Mostra(QStringLiteral("Questa funzionalità è utilizzabile solo sulle pratiche appartenenti "
                                           "al bando 71-2016 Progetti di pubblica utilità"));
        return false;
    }
    if (ctx.RendicontoTrasmesso) {
        ctx.messaggi.Mostra(QStringLiteral("Il rendiconto risulta già stampato in originale."));
        return false;
    }
    if (rules::EsisteNumVerbale(ctx)) {
        ctx.messaggi.Mostra(QStringLiteral("Il numero di verbale risulta essere già stato scaricato."));
        return false;
    }
    if (rules::VerificaStato60(ctx) &&
        ctx.messaggi.Mostra(QStringLiteral("Sono già stati gestiti i dati di una o più macrovoci, continuare?"),
                            Conferma, platform::Icona::Nessuna, platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return false;
    }
    // A missing callback and a cancelled box both end up as empty text, and so get the same
    // message as an unreadable amount.
    const std::optional<QString> risposta = chiediImporto ? chiediImporto() : std::nullopt;
    const std::optional<double> importo = LeggiImportoCofinanziamento(risposta.value_or(QString()));
    if (!importo) {
        ctx.messaggi.Mostra(QStringLiteral("Non è stato inserito un importo valido, ritentare."));
        return false;
    }
    // Shows the amount rounded as it will be stored, so the user confirms the figure that is
    // written.
    if (ctx.messaggi.Mostra(QStringLiteral("Confermando l'operazione verrà creato un giustificativo di tipo altro e "
                                           "la corrispondente quota parte sulla voce di spesa 17-99 per un importo "
                                           "pari ad euro %1\r\nContinuare?")
                                .arg(frame::TestoNumeroMacchina(platform::ArrotondaCentesimi(*importo))),
                            Conferma, platform::Icona::Nessuna, platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return false;
    }
    // Spans both writes: if the share fails, the new or changed document is not kept without it.
    platform::Transazione transazione(Db(ctx));
    AggiornaGiustificativoCofinanziamento(ctx, ctx.IdAttivita, *importo);
    ScriviQuota1799(ctx, ctx.IdAttivita, *importo);
    transazione.Conferma();
    MostraQuotaCreata(ctx);
    return true;
}

} // namespace auditor
