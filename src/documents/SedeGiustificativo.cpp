/*
 * Reads, checks and writes the details of the place where an expense document is kept, and
 * supplies the rows of the pick lists for places, invoices and counterparts. The place lives in
 * columns of the document's own row, found by the operator in the context and the document number.
 * LeggiSedeGiustificativo fills a SedeDocumento, VerificaDatiSede checks it and joins the phone
 * prefixes, and ScriviSedeGiustificativo stores it without checks of its own, so the check has to
 * come first. The lists share the helper Righe, and TrovaRiga searches their rows.
 */
#include "documents/SedeGiustificativo.h"

#include "frame/FiltriInput.h"
#include "frame/Formattazione.h"
#include "frame/UnionePrefissi.h"

namespace documents {

namespace {

// The operator code is text in the context but is bound as a number. Reads and writes both go
// through here, so they address the same rows. A text that is not a number gives 0.
qlonglong NumeroOperatore(const QString& operatore)
{
    return operatore.trimmed().toLongLong();
}

// Returns each record as texts in the order of the SELECT, so callers address cells by that
// position. colonneData holds the zero-based columns to show as dates.
std::vector<RigaElenco> Righe(platform::Contesto& ctx, const QString& sql, const QVariantList& valori,
                              const QList<int>& colonneData = {})
{
    std::vector<RigaElenco> righe;
    platform::Istruzione s(*ctx.DatabaseAperto, sql);
    s.LegaTutti(valori);
    while (s.Avanza()) {
        RigaElenco riga;
        for (int i = 0; i < s.NumeroColonne(); ++i) {
            const QVariant v = s.Valore(i);
            // Both conditions are needed: a listed column whose value did not arrive as a QDate
            // falls back to its plain text.
            if (colonneData.contains(i) && v.typeId() == QMetaType::QDate) {
                riga << v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            } else {
                riga << s.Testo(i);
            }
        }
        righe.push_back(riga);
    }
    return righe;
}

} // namespace

// nullopt means that the operator has no document with this number; a document whose place is
// still blank gives a value with empty fields.
std::optional<SedeDocumento> LeggiSedeGiustificativo(platform::Contesto& ctx, const QString& progr)
{
    platform::Istruzione s(
        *ctx.DatabaseAperto,
        QStringLiteral("SELECT GrupOpePartner, OperatorePartner, DenominazioneSede, CodComSede, "
                       "CAPSede, IndirSede, PrefSede, TelSede, PrefFaxSede, FaxSede, "
                       "RiferimentoSede, EmailSede, Descrizione FROM Giustificativi WHERE "
                       "GrupOpe = ? AND Operatore = ? AND ProgrGiustificativo = ?"));
    s.Lega(1, ctx.GrupOpe).Lega(2, NumeroOperatore(ctx.Operatore)).Lega(3, progr);
    if (!s.Avanza()) {
        return std::nullopt;
    }
    // Filled by position: the thirteen values follow the SELECT above and the field order of
    // SedeDocumento, so a column added or moved in one must be moved in the other.
    SedeDocumento sede{s.Testo(0), s.Testo(1), s.Testo(2), s.Testo(3),  s.Testo(4),  s.Testo(5), s.Testo(6),
                       s.Testo(7), s.Testo(8), s.Testo(9), s.Testo(10), s.Testo(11), s.Testo(12)};
    sede.codComune = sede.codComune.trimmed();
    return sede;
}

// Gives the name and province of a municipality. A blank code, which is not looked up, and an
// unknown one both give a pair of empty texts.
std::pair<QString, QString> DecodificaComune(platform::Contesto& ctx, const QString& codice)
{
    if (codice.trimmed().isEmpty()) {
        return {};
    }
    platform::Istruzione s(*ctx.DatabaseAperto,
                           QStringLiteral("SELECT Denominazione, Prov FROM Comuni WHERE CodComune = ?"));
    s.Lega(1, codice.trimmed());
    if (!s.Avanza()) {
        return {};
    }
    return {s.Testo(0), s.Testo(1)};
}

// Returns the first refusal, with the control to focus, or nullopt. The flag is a separate result:
// an overlong prefix does not stop the checks, and the flag may be set together with a refusal for
// the contact person or the e-mail.
std::optional<RifiutoSede> VerificaDatiSede(SedeDocumento& sede, bool* prefissoTroppoLungo)
{
    // Cleared before the first check, so an early refusal cannot leave the caller's old value in
    // the flag.
    if (prefissoTroppoLungo) {
        *prefissoTroppoLungo = false;
    }
    if (sede.grupOpePartner.isEmpty()) {
        return RifiutoSede{QStringLiteral("Indicare il Codice Anagrafico e la Denominazione dell'operatore, "
                                          "selezionandolo dall'elenco che compare mediante click sul tasto "
                                          "'Partners'"),
                           QStringLiteral("cmdPartners")};
    }
    if (sede.codComune.trimmed().isEmpty()) {
        return RifiutoSede{QStringLiteral("Indicare il Comune della sede dove risiedono i giustificativi"),
                           QStringLiteral("cmdComune")};
    }
    if (sede.indirizzo.isEmpty()) {
        return RifiutoSede{QStringLiteral("Indicare l'indirizzo della sede dove risiedono i giustificativi"),
                           QStringLiteral("TxtIndir")};
    }
    if (sede.telefono.isEmpty()) {
        return RifiutoSede{QStringLiteral("Sede Amministrativa: numero di telefono incompleto o mancante. E' "
                                          "obbligatorio indicarlo in modo completo"),
                           QStringLiteral("TxtPref")};
    }
    // The fax prefix follows the phone's rule, so that a typed fax prefix is never lost.
    const bool telefonoUnito =
        frame::UnisciPrefisso(sede.prefisso, sede.telefono, frame::MomentoUnione::Verifica);
    const bool faxUnito = frame::UnisciPrefisso(sede.prefissoFax, sede.fax, frame::MomentoUnione::Verifica);
    // Both joins have already run by this point, so a failure on the phone does not keep the fax
    // from being joined.
    if (prefissoTroppoLungo) {
        *prefissoTroppoLungo = !telefonoUnito || !faxUnito;
    }
    if (sede.persona.isEmpty()) {
        return RifiutoSede{
            QStringLiteral("Sede Amministrativa: persona di riferimento mancante. E' obbligatorio indicarla"),
            QStringLiteral("TxtPersona")};
    }
    // The e-mail is optional: blank passes, and only a typed address is checked. An empty error
    // text means it was accepted.
    if (!sede.email.trimmed().isEmpty()) {
        const QString errore = frame::VerificaIndirizzoEmail(sede.email);
        if (!errore.isEmpty()) {
            return RifiutoSede{errore, QStringLiteral("txtEMail")};
        }
    }
    return std::nullopt;
}

// True when at least one row was updated, false when no document matches. The values follow the
// question marks by position, twelve fields and then the three keys. The description that the read
// returns is not written back.
bool ScriviSedeGiustificativo(platform::Contesto& ctx, const QString& progr, const SedeDocumento& sede)
{
    return ctx.DatabaseAperto->Esegui(
               QStringLiteral(
                   "UPDATE Giustificativi SET GrupOpePartner = ?, OperatorePartner = ?, "
                   "DenominazioneSede = ?, CodComSede = ?, CAPSede = ?, IndirSede = ?, PrefSede = ?, "
                   "TelSede = ?, PrefFaxSede = ?, FaxSede = ?, RiferimentoSede = ?, EmailSede = ? WHERE "
                   "GrupOpe = ? AND Operatore = ? AND ProgrGiustificativo = ?"),
               {sede.grupOpePartner, NumeroOperatore(sede.operatorePartner), sede.denominazione.trimmed(),
                sede.codComune.trimmed(), sede.cap, sede.indirizzo, sede.prefisso, sede.telefono,
                sede.prefissoFax, sede.fax, sede.persona, sede.email, ctx.GrupOpe,
                NumeroOperatore(ctx.Operatore), progr}) > 0;
}

// DISTINCT covers all eleven columns, so one address stored with two phone numbers appears as two
// rows.
std::vector<RigaElenco> RigheElencoSediGiust(platform::Contesto& ctx)
{
    return Righe(
        ctx,
        QStringLiteral("SELECT DISTINCT CodComSede, Denominazione, Prov, CAPSede, IndirSede, PrefSede, "
                       "TelSede, PrefFaxSede, FaxSede, RiferimentoSede, EmailSede FROM Qry_Giustificativi "
                       "WHERE GrupOpe = ? AND Operatore = ? ORDER BY Denominazione"),
        {ctx.GrupOpe, NumeroOperatore(ctx.Operatore)});
}

// Columns 1 and 6, counted from zero, are Data and DataQuietanza, shown as dd/MM/yyyy. Reordering
// the SELECT means changing these indexes too.
std::vector<RigaElenco> RigheElencoFatture(platform::Contesto& ctx)
{
    return Righe(
        ctx,
        QStringLiteral("SELECT NumFattura, Data, Riferimento, Descrizione, ProgrGiustificativo, "
                       "Riferimento_CodFisc, DataQuietanza, ImportoTotaleEuro, ImportoRimanenteEuro FROM "
                       "Giustificativi WHERE TipoGiustif = 1 ORDER BY NumFattura"),
        {}, {1, 6});
}

// A row needs only one of the two values, so a name without a tax code is listed. The same code
// stored under two spellings of the name gives two rows.
std::vector<RigaElenco> RigheElencoRiferimenti(platform::Contesto& ctx)
{
    return Righe(
        ctx,
        QStringLiteral("SELECT DISTINCT Riferimento_CodFisc, Riferimento FROM Giustificativi WHERE NOT "
                       "(Riferimento IS NULL) OR NOT (Riferimento_CodFisc IS NULL) ORDER BY Riferimento"),
        {});
}

bool ContieneTesto(const QString& cella, const QString& testo)
{
    return cella.contains(testo, Qt::CaseInsensitive);
}

// Searches from da to the end without wrapping round; after a hit on row 4, passing 5 finds the
// next one. A negative da starts at row 0, one past the end gives -1. An empty text is turned away
// first, since it is contained in every cell.
int TrovaRiga(const std::vector<RigaElenco>& righe, int colonna, const QString& testo, int da)
{
    if (testo.isEmpty()) {
        return -1;
    }
    for (int i = std::max(da, 0); i < static_cast<int>(righe.size()); ++i) {
        // The size test passes over rows shorter than the column asked for; colonna itself must
        // not be negative.
        if (colonna < righe[i].size() && ContieneTesto(righe[i][colonna], testo)) {
            return i;
        }
    }
    return -1;
}

} // namespace documents
