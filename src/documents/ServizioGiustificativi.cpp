/*
 * Reads, numbers, compares and saves the expense documents held in the table Giustificativi, keyed
 * by group, operator and document number. A save goes through ScriviGiustificativo, which picks
 * the next number or keeps the stored one, writes the editor's fields and works out the remaining
 * amount, all between the opening of one transaction and its Conferma. ImportoRimanenteEuro is a
 * derived value (total less shares less credit notes), so whatever writes a credit note must
 * refresh its invoice afterwards. The editor's rules reach the same sums and searches through the
 * callbacks built by FontiDelRegistro.
 */
#include "documents/ServizioGiustificativi.h"

#include <QDate>

#include "frame/Formattazione.h"
#include "frame/RoutineComuni.h"
#include "platform/Centesimi.h"
#include "frame/NomiFile.h"

namespace documents {

namespace {

// The open database of the context. The pointer is dereferenced without a test, so a database must
// already be open when a function here is called with ctx.
platform::Database& Db(platform::Contesto& ctx)
{
    return *ctx.DatabaseAperto;
}

// The operator's code as the number bound in the queries: " 0123 " gives 123. Text that is not a
// whole number gives 0, as toLongLong does when it fails.
qlonglong NumeroOperatore(const QString& operatore)
{
    return operatore.trimmed().toLongLong();
}

// An empty text becomes an invalid QVariant, bound as NULL, so the column tells "not given" from a
// real value. Blanks alone are not empty: callers trim first where that matters.
QVariant TestoONull(const QString& testo)
{
    return testo.isEmpty() ? QVariant() : QVariant(testo);
}

// A typed date for binding. The type test matters because LeggiData hands back a QVariant that
// need not hold a date; whatever is not a QDate is turned into NULL instead of being stored as it
// came.
QVariant DataONull(const QString& testo)
{
    if (DataVuota(testo)) {
        return {};
    }
    const QVariant data = frame::LeggiData(testo.trimmed());
    return data.typeId() == QMetaType::QDate ? data : QVariant();
}

// An optional amount: empty text stays NULL, while a typed "0" is stored as zero. Other text is
// read and rounded to cents before it reaches the table.
QVariant ImportoONull(const QString& testo)
{
    if (testo.isEmpty()) {
        return {};
    }
    return platform::ArrotondaCentesimi(LeggiImporto(testo));
}

// Adds up the first column of the rows found. The SQL must have exactly three placeholders, in the
// order group, operator, document number. The rows go one by one through platform::SommaImporti
// instead of an SQL SUM, so these totals follow the same arithmetic as the remaining amounts
// computed from them.
double SommaColonna(platform::Contesto& ctx, const QString& sql, const QString& progr)
{
    platform::Istruzione s(Db(ctx), sql);
    s.Lega(1, ctx.GrupOpe).Lega(2, NumeroOperatore(ctx.Operatore)).Lega(3, progr);
    platform::SommaImporti somma;
    while (s.Avanza()) {
        somma.Aggiungi(s.Valore(0));
    }
    return somma.Valore();
}

} // namespace

// Columns are fetched by name, so the SELECT * does not depend on the table's column order. Dates,
// the month and the partial amounts stay QVariant to keep a NULL distinct from a zero or an empty
// text; the total and the remaining amount are read as plain numbers.
std::optional<Giustificativo> LeggiGiustificativo(platform::Contesto& ctx, const QString& progr)
{
    platform::Istruzione s(Db(ctx), QStringLiteral("SELECT * FROM Giustificativi WHERE GrupOpe = ? AND "
                                                   "Operatore = ? AND ProgrGiustificativo = ?"));
    s.Lega(1, ctx.GrupOpe).Lega(2, NumeroOperatore(ctx.Operatore)).Lega(3, progr);
    if (!s.Avanza()) {
        return std::nullopt;
    }
    Giustificativo g;
    g.progr = s.Testo("ProgrGiustificativo");
    g.tipo = static_cast<int>(s.Intero("TipoGiustif"));
    g.descrizione = s.Testo("Descrizione");
    g.numFattura = s.Testo("NumFattura");
    g.data = s.Valore("Data");
    g.meseRiferimento = s.Valore("MeseRiferimento");
    g.riferimento = s.Testo("Riferimento");
    g.codFisc = s.Testo("Riferimento_CodFisc");
    g.dataQuietanza = s.Valore("DataQuietanza");
    g.imponibile = s.Valore("ImponibileTotEuro");
    g.iva = s.Valore("IVATotEuro");
    g.altriOneri = s.Valore("AltriOneriEuro");
    g.totale = s.Reale("ImportoTotaleEuro");
    g.rimanente = s.Reale("ImportoRimanenteEuro");
    g.codPag = s.Testo("CodPag");
    g.altroPag = s.Testo("AltroPag");
    g.accreditoProgr = s.Testo("Accredito_ProgrGiustificativo");
    g.grupOpePartner = s.Testo("GrupOpePartner");
    g.operatorePartner = s.Testo("OperatorePartner");
    g.denominazioneSede = s.Testo("DenominazioneSede");
    g.codComSede = s.Testo("CodComSede");
    g.capSede = s.Testo("CAPSede");
    g.indirSede = s.Testo("IndirSede");
    g.prefSede = s.Testo("PrefSede");
    g.telSede = s.Testo("TelSede");
    g.prefFaxSede = s.Testo("PrefFaxSede");
    g.faxSede = s.Testo("FaxSede");
    g.riferimentoSede = s.Testo("RiferimentoSede");
    g.emailSede = s.Testo("EmailSede");
    return g;
}

// Numbers within the current operator only, so two operators can hold the same number. ORDER BY
// works on text, which agrees with numeric order as long as the numbers are padded to six digits.
QString ProssimoProgressivo(platform::Contesto& ctx)
{
    return frame::CalcolaProgressivo(
        Db(ctx),
        QStringLiteral("SELECT ProgrGiustificativo FROM Giustificativi WHERE GrupOpe = ? "
                       "AND Operatore = ? ORDER BY ProgrGiustificativo"),
        {ctx.GrupOpe, NumeroOperatore(ctx.Operatore)}, QStringLiteral("ProgrGiustificativo"), 6);
}

// The CAST is needed where numbers of different length may meet: as text "99999" sorts after
// "100000", as a number it does not. The alias must stay equal to the column name passed to
// CalcolaProgressivo. With 41 as the highest number the result is "000042".
QString ProssimoProgrGiustificativo(platform::Database& db)
{
    return frame::CalcolaProgressivo(
        db,
        QStringLiteral("SELECT MAX(CAST(ProgrGiustificativo AS INTEGER)) AS ProgrGiustificativo "
                       "FROM Giustificativi"),
        {}, QStringLiteral("ProgrGiustificativo"), 6);
}

double SommaQuoteParte(platform::Contesto& ctx, const QString& progr)
{
    return SommaColonna(
        ctx,
        QStringLiteral("SELECT QuotaParteEuro FROM QuoteParte WHERE GrupOpe = ? AND Operatore = ? "
                       "AND ProgrGiustificativo = ?"),
        progr);
}

// The credit notes of an invoice are the rows whose Accredito_ProgrGiustificativo holds the
// invoice's number, so progr is here the invoice, not the note.
double SommaNoteAccredito(platform::Contesto& ctx, const QString& progr)
{
    return SommaColonna(ctx,
                        QStringLiteral("SELECT ImportoTotaleEuro FROM Giustificativi WHERE GrupOpe = ? AND "
                                       "Operatore = ? AND Accredito_ProgrGiustificativo = ?"),
                        progr);
}

// Looks only at the last number in descending text order. An operator without documents gives an
// invalid value and so false.
bool LimiteProgressivoRaggiunto(platform::Contesto& ctx, const QString& grupOpe, const QString& operatore)
{
    const QVariant ultimo = Db(ctx).ValoreScalare(
        QStringLiteral("SELECT ProgrGiustificativo FROM Giustificativi WHERE GrupOpe = ? AND Operatore = ? "
                       "ORDER BY ProgrGiustificativo DESC LIMIT 1"),
        {grupOpe, NumeroOperatore(operatore)});
    return ultimo.isValid() && ultimo.toString() == QLatin1String("999999");
}

// Builds the condition from the type, with the values appended in the order of the placeholders.
// The first four values belong to the common part, so a condition added there must also add its
// value before the type's own keys.
bool EsisteGiustificativoDuplicato(platform::Contesto& ctx, int tipo, const QString& chiave1,
                                   const QString& chiave2, const QString& chiave3, const QString& escluso)
{
    QString sql = QStringLiteral("SELECT 1 FROM Giustificativi WHERE GrupOpe = ? AND Operatore = ? AND "
                                 "TipoGiustif = ? AND ProgrGiustificativo <> ? AND ");
    QVariantList valori{ctx.GrupOpe, NumeroOperatore(ctx.Operatore), tipo, escluso};
    if (tipo == TipoFattura || tipo == TipoAltroDocumento || tipo == TipoNotaAccredito) {
        // Without a readable date no comparison is possible, since "Data = NULL" matches no row in
        // SQL; the search ends with false.
        const QVariant data = DataONull(chiave2);
        if (!data.isValid()) {
            return false;
        }
        sql += QStringLiteral("NumFattura = ? AND Data = ? AND Riferimento_CodFisc = ?");
        valori << chiave1 << data << chiave3;
    } else if (tipo == TipoCedolino) {
        sql += QStringLiteral("Riferimento_CodFisc = ? AND MeseRiferimento = ? AND GrupOpePartner = ? AND "
                              "OperatorePartner = ?");
        // The holder arrives as one text and is split after its first character: "A0123" gives
        // group "A" and operator 123.
        valori << chiave1 << chiave2 << chiave3.left(1) << NumeroOperatore(chiave3.mid(1));
    } else {
        return false;
    }
    return Db(ctx).ValoreScalare(sql + QStringLiteral(" LIMIT 1"), valori).isValid();
}

// Recomputes from the stored rows instead of adding or subtracting a difference, so it can be
// repeated without harm. With a total of 100.00, shares of 30.00 and credit notes of 20.00 it
// stores 50.00. A number that is not in the register changes nothing.
void AggiornaImportoRimanenteFattura(platform::Contesto& ctx, const QString& progr)
{
    const std::optional<Giustificativo> fattura = LeggiGiustificativo(ctx, progr);
    if (!fattura) {
        return;
    }
    platform::SommaImporti rimanente;
    rimanente.Aggiungi(fattura->totale);
    rimanente.Sottrai(SommaQuoteParte(ctx, progr));
    rimanente.Sottrai(SommaNoteAccredito(ctx, progr));
    Db(ctx).Esegui(QStringLiteral("UPDATE Giustificativi SET ImportoRimanenteEuro = ? WHERE GrupOpe = ? AND "
                                  "Operatore = ? AND ProgrGiustificativo = ?"),
                   {rimanente.Valore(), ctx.GrupOpe, NumeroOperatore(ctx.Operatore), progr});
}

// Takes the keys from the stored row, so it must run after the new holder has been written. Group
// and number are joined here because the duplicate search splits them again after the first
// character, which relies on a one-character group. Passing progr as the excluded number keeps the
// document from matching itself.
bool CedolinoMemorizzatoDuplicato(platform::Contesto& ctx, const QString& progr)
{
    const std::optional<Giustificativo> g = LeggiGiustificativo(ctx, progr);
    if (!g || g->tipo != TipoCedolino) {
        return false;
    }
    return EsisteGiustificativoDuplicato(ctx, TipoCedolino, g->codFisc, g->meseRiferimento.toString(),
                                         g->grupOpePartner + g->operatorePartner, progr);
}

namespace {

// The entries "code - description" of a decoding table, as the editor's lists show them.
QStringList VociCodiceDescrizione(platform::Contesto& ctx, const QString& sql)
{
    QStringList voci;
    platform::Istruzione s(Db(ctx), sql);
    while (s.Avanza()) {
        voci << s.Testo(0) + QStringLiteral(" - ") + s.Testo(1);
    }
    return voci;
}

} // namespace

QStringList VociTipiGiustificativo(platform::Contesto& ctx)
{
    return VociCodiceDescrizione(ctx, QStringLiteral("SELECT CodTipo, Descr FROM TipoGiustif"));
}

QStringList VociModalitaPagamento(platform::Contesto& ctx)
{
    return VociCodiceDescrizione(ctx, QStringLiteral("SELECT CodPag, DesPagVideo FROM ModPag"));
}

// Accepts both a real date and a date stored as text, the latter being read with LeggiData first.
// What cannot be turned into a valid date gives an empty text, not an error.
QString TestoData(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull()) {
        return {};
    }
    const QVariant letta =
        valore.typeId() == QMetaType::QString ? frame::LeggiData(valore.toString()) : valore;
    const QDate data = letta.toDate();
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The callbacks hold ctx by reference, so the context must outlive the returned object. They read
// the operator when called, whereas grupOpe and operatore are taken now: after a change of
// operator the object must be built again.
FontiRegole FontiDelRegistro(platform::Contesto& ctx)
{
    FontiRegole fonti;
    fonti.sommaQuoteParte = [&ctx](const QString& progr) { return SommaQuoteParte(ctx, progr); };
    fonti.sommaNoteAccredito = [&ctx](const QString& progr) { return SommaNoteAccredito(ctx, progr); };
    fonti.limiteProgressivoRaggiunto = [&ctx] {
        return LimiteProgressivoRaggiunto(ctx, ctx.GrupOpe, ctx.Operatore);
    };
    fonti.esisteDuplicato = [&ctx](int tipo, const QString& c1, const QString& c2, const QString& c3,
                                   const QString& escluso) {
        return EsisteGiustificativoDuplicato(ctx, tipo, c1, c2, c3, escluso);
    };
    fonti.grupOpe = ctx.GrupOpe;
    fonti.operatore = ctx.Operatore;
    return fonti;
}

QString ScriviGiustificativo(platform::Contesto& ctx, const DatiEditor& d)
{
    platform::Database& db = Db(ctx);
    const qlonglong operatore = NumeroOperatore(ctx.Operatore);
    const int tipo = CodiceTipo(d.tipo);
    const double totale = SommaImporti(d.imponibile, d.iva, d.altriOneri);
    // Line breaks would split the record of the one-line-per-document files.
    const QString descrizione = frame::SostituisciACapo(d.descrizione.trimmed());
    const QString chiaveFattura = d.chiaveFatturaRif;

    platform::Transazione transazione(db);
    QString numero;
    // These values and the placeholders of assegnazioni below go together by position, fifteen of
    // each; a new field has to be added at the same place in both. The taxable amount is bound
    // without the empty test that VAT and other charges get, so it is not stored as NULL when left
    // blank.
    const QVariantList campi{
        tipo,
        d.numFattura,
        DataONull(d.data),
        TestoONull(d.meseRif),
        TestoONull(d.fornitore.trimmed()),
        TestoONull(d.codFisc.trimmed()),
        DataONull(d.dataQuietanza),
        platform::ArrotondaCentesimi(LeggiImporto(d.imponibile)),
        ImportoONull(d.iva),
        ImportoONull(d.altriOneri),
        totale,
        CodicePagamento(d.codPag),
        d.altroPag,
        TestoONull(chiaveFattura),
        descrizione,
    };
    const QString assegnazioni =
        QStringLiteral("TipoGiustif = ?, NumFattura = ?, Data = ?, MeseRiferimento = ?, Riferimento = ?, "
                       "Riferimento_CodFisc = ?, DataQuietanza = ?, ImponibileTotEuro = ?, IVATotEuro = ?, "
                       "AltriOneriEuro = ?, "
                       "ImportoTotaleEuro = ?, CodPag = ?, AltroPag = ?, Accredito_ProgrGiustificativo = ?, "
                       "Descrizione = ?");
    if (d.nuovo) {
        numero = ProssimoProgressivo(ctx);
        // The seat of a new document is the current project's administrative seat; a project
        // without that row gives empty seat fields.
        QVariantList sede(9);
        // The nine columns read here must keep the order of the last nine columns of the INSERT,
        // because sede is appended to its values as it is.
        platform::Istruzione s(
            db, QStringLiteral("SELECT CodComAmmRend, CAPAmmRend, IndirAmmRend, PrefAmmRend, "
                               "TelAmmRend, PrefFaxAmmRend, FaxAmmRend, RiferAmmRend, "
                               "EmailAmmRend FROM Rendiconti_Frontespizio_Sez3 WHERE GrupOpe = ? "
                               "AND Operatore = ? AND AnnGest = ? AND NumPratica = ?"));
        s.Lega(1, ctx.GrupOpe).Lega(2, operatore).Lega(3, ctx.AnnGest).Lega(4, ctx.NumPratica);
        if (s.Avanza()) {
            for (int i = 0; i < 9; ++i) {
                sede[i] = s.Valore(i);
            }
        }
        s.Reimposta();
        // The row is first created with its keys, holder and seat, then filled by the same
        // assignments a modification uses. The remaining amount starts as the full total, and the
        // current operator is the holder.
        db.Esegui(QStringLiteral(
                      "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, "
                      "ImportoRimanenteEuro, GrupOpePartner, OperatorePartner, DenominazioneSede, "
                      "CodComSede, CAPSede, IndirSede, PrefSede, TelSede, PrefFaxSede, FaxSede, "
                      "RiferimentoSede, EmailSede) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  QVariantList{ctx.GrupOpe, operatore, numero, totale, ctx.GrupOpe, operatore,
                               ctx.DenominazioneOperatore} +
                      sede);
        db.Esegui(QStringLiteral("UPDATE Giustificativi SET ") + assegnazioni +
                      QStringLiteral(" WHERE GrupOpe = ? AND Operatore = ? AND ProgrGiustificativo = ?"),
                  campi + QVariantList{ctx.GrupOpe, operatore, numero});
    } else {
        numero = d.progr;
        // The total may have changed in the editor, so the remaining amount is worked out from the
        // new one, not from the stored one.
        platform::SommaImporti rimanente;
        rimanente.Aggiungi(totale);
        rimanente.Sottrai(SommaQuoteParte(ctx, numero));
        rimanente.Sottrai(SommaNoteAccredito(ctx, numero));
        const int righe = db.Esegui(QStringLiteral("UPDATE Giustificativi SET ") + assegnazioni +
                                        QStringLiteral(", ImportoRimanenteEuro = ? WHERE GrupOpe = ? AND "
                                                       "Operatore = ? AND ProgrGiustificativo = ?"),
                                    campi + QVariantList{rimanente.Valore(), ctx.GrupOpe, operatore, numero});
        // No row matched, so the document is gone: the method leaves before the invoices, Conferma
        // and the context fields are reached.
        if (righe == 0) {
            return {};
        }
    }
    // Must follow the write of the note, since the invoice's sum of credit notes is read back from
    // the table. If a note of 20.00 moves from invoice "000003" to "000005", the second loses
    // 20.00 of its remaining amount and the first gets it back.
    if (tipo == TipoNotaAccredito) {
        AggiornaImportoRimanenteFattura(ctx, chiaveFattura);
        if (!d.nuovo && d.fatturaRifCaricata != chiaveFattura && !d.fatturaRifCaricata.isEmpty()) {
            AggiornaImportoRimanenteFattura(ctx, d.fatturaRifCaricata);
        }
    }
    transazione.Conferma();

    // Set only after Conferma, so a save that stopped earlier leaves the context as it was.
    // Clearing NuovoGiustificativo turns the next save into a modification of this number.
    ctx.ProgrGiustificativoSalvato = numero;
    ctx.TipoGiustificativoSalvato = d.tipo;
    ctx.ChiaveGiustificativo = numero;
    ctx.NuovoGiustificativo = false;
    return numero;
}

} // namespace documents
