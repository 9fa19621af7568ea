/*
 * Turns the rows staged in GIUSTIFICATIVI_PROVV into RigaProvv values, builds the SQL conditions
 * that pick them and writes refusals back into them. Column names come from the schema and are
 * tied to ColonnaProvv by position, so a SELECT and the RigaCorrente that reads it must be given
 * the same column list. Long walks fix their set of rowids first and then load the rows in blocks,
 * while short sets and single lookups are read directly. The lookup and refusal classes keep their
 * statements prepared and reset them before binding new values.
 */
#include "exchange/RigheProvvisorie.h"

#include <algorithm>

#include "exchange/DialogoImportazione.h"
#include "frame/Formattazione.h"
#include "platform/Centesimi.h"
#include "schema/Definizioni.h"

namespace exchange {

namespace {

// The table's columns as the schema declares them; the places of ColonnaProvv follow them, and a
// schema that moved a column is refused rather than read into the wrong places.
const QStringList& NomiColonne()
{
    // Filled at the first call and kept for the whole run. When the table is not in the schema the
    // list stays empty, and the size check in SqlColonneProvv then throws.
    static const QStringList nomi = [] {
        QStringList elenco;
        const schema::Tabella* tabella = schema::TrovaTabella(QStringLiteral("GIUSTIFICATIVI_PROVV"));
        if (tabella != nullptr) {
            for (const schema::Campo& campo : tabella->campi) {
                elenco << QString::fromLatin1(campo.nome);
            }
        }
        return elenco;
    }();
    return nomi;
}

QString ElencoColonne()
{
    return NomiColonne().join(QStringLiteral(", "));
}

} // namespace

QString NomeColonnaProvv(ColonnaProvv colonna)
{
    const int posto = static_cast<int>(colonna);
    // Places start at 1 and the list at 0, so NUM_RIGA (1) reads entry 0. A place beyond the list
    // gives an empty name instead of failing.
    return NomiColonne().value(posto - 1);
}

QString RigaProvv::Testo(ColonnaProvv colonna) const
{
    return frame::FormattaCampo((*this)[colonna], QStringLiteral("str"));
}

QString RigaProvv::CodicePartner() const
{
    // The exchange:: prefix is required here and in the method below: inside RigaProvv the plain
    // name finds the member CodiceOperatore(), which hides the free function.
    return exchange::CodiceOperatore((*this)[ColonnaProvv::GrupOpePartner], (*this)[ColonnaProvv::OperatorePartner]);
}

QString RigaProvv::CodiceOperatore() const
{
    return exchange::CodiceOperatore((*this)[ColonnaProvv::GrupOpe], (*this)[ColonnaProvv::Operatore]);
}

namespace {

// The SELECT of the rowid and the columns given (every column when none is given) of the staged rows
// of a condition, in no set order.
QString SqlColonneProvv(const QString& condizione, const std::vector<ColonnaProvv>& colonne)
{
    // FineColonneProvv stands one past the last column: 32 - 1 = 31 names expected. The check runs
    // even when few columns are asked for, because their names come from the same list.
    constexpr int tutte = static_cast<int>(ColonnaProvv::FineColonneProvv) - 1;
    if (NomiColonne().size() != tutte) {
        throw platform::Errore(platform::Errore::IndiceFuoriIntervallo,
                               QStringLiteral("Struttura di GIUSTIFICATIVI_PROVV non riconosciuta."));
    }
    QString elenco;
    if (colonne.empty()) {
        elenco = ElencoColonne();
    } else {
        QStringList nomi;
        for (const ColonnaProvv colonna : colonne) {
            nomi << NomeColonnaProvv(colonna);
        }
        elenco = nomi.join(QStringLiteral(", "));
    }
    // Both texts go in through a single arg() call, so a "%1" inside the condition is not taken
    // for a placeholder. The rowid comes first, which puts the first column at result position 1.
    return QStringLiteral("SELECT rowid, %1 FROM GIUSTIFICATIVI_PROVV WHERE %2").arg(elenco, condizione);
}

} // namespace

QString SqlRigheProvv(const QString& condizione, const std::vector<ColonnaProvv>& colonne,
                      const QString& primaOrdina)
{
    const QString ordine = primaOrdina.isEmpty() ? QString() : primaOrdina + QStringLiteral(", ");
    // The rowid settles rows with equal NUM_RIGA, so the order is repeatable. A leading key "Data"
    // gives "ORDER BY Data, NUM_RIGA, rowid".
    return SqlColonneProvv(condizione, colonne) + QStringLiteral(" ORDER BY %1NUM_RIGA, rowid").arg(ordine);
}

RigaProvv RigaCorrente(const platform::Istruzione& s, const std::vector<ColonnaProvv>& colonne)
{
    RigaProvv riga;
    riga.id = s.Intero(0);
    if (colonne.empty()) {
        // With every column selected, the result position equals the column's place, since the
        // rowid takes position 0.
        for (int posto = 1; posto < static_cast<int>(ColonnaProvv::FineColonneProvv); ++posto) {
            riga.valori[static_cast<std::size_t>(posto)] = s.Valore(posto);
        }
        return riga;
    }
    // Each value goes to its column's own place, not to its position in the list: for {ERRORE,
    // NUM_RIGA}, result 1 fills valori[3] and result 2 fills valori[1].
    for (std::size_t i = 0; i < colonne.size(); ++i) {
        riga.valori[static_cast<std::size_t>(colonne[i])] = s.Valore(static_cast<int>(i) + 1);
    }
    return riga;
}

std::vector<RigaProvv> LeggiRigheProvv(platform::Database& db, const QString& condizione,
                                       const QVariantList& valori)
{
    platform::Istruzione s(db, SqlRigheProvv(condizione));
    s.LegaTutti(valori);
    std::vector<RigaProvv> righe;
    while (s.Avanza()) {
        righe.push_back(RigaCorrente(s));
    }
    return righe;
}

void PerOgniIdProvv(platform::Database& db, const QString& condizione, const QVariantList& valori,
                    const std::function<bool(const RigaProvv&)>& visita,
                    const std::vector<ColonnaProvv>& colonne)
{
    std::vector<qint64> id;
    {
        // The inner scope ends this statement before the first visit, so no selection is open on
        // the table while visits update it, and changes they make cannot alter which rowids are
        // walked.
        platform::Istruzione s(
            db, QStringLiteral("SELECT rowid FROM GIUSTIFICATIVI_PROVV WHERE %1 ORDER BY NUM_RIGA, rowid")
                    .arg(condizione));
        s.LegaTutti(valori);
        while (s.Avanza()) {
            id.push_back(s.Intero(0));
        }
    }
    if (id.empty()) {
        return;
    }
    // A block of rows is read by one statement of many rowids, then visited in order; a visit changes
    // only the row it is given, so a row read before the visits of its block reads as after them.
    constexpr std::size_t Blocco = 64;
    QStringList segnaposto;
    // One placeholder count serves every block: 10 rows give 10 places, 150 rows give 64 places
    // used three times.
    for (std::size_t i = 0; i < std::min(Blocco, id.size()); ++i) {
        segnaposto << QStringLiteral("?");
    }
    // The rows of a block are visited in the order of their rowids above, so the block is read unsorted.
    platform::Istruzione leggi(
        db,
        SqlColonneProvv(QStringLiteral("rowid IN (%1)").arg(segnaposto.join(QStringLiteral(", "))), colonne));
    std::vector<RigaProvv> righe;
    // With 150 rowids the last block runs from 128 to 150: its first 22 places get their own
    // rowids and the other 42 repeat id[149], which IN still returns once.
    for (std::size_t inizio = 0; inizio < id.size(); inizio += Blocco) {
        const std::size_t fine = std::min(inizio + Blocco, id.size());
        leggi.Reimposta();
        for (std::size_t i = 0; i < static_cast<std::size_t>(segnaposto.size()); ++i) {
            // The last block repeats its last rowid in the places it does not fill.
            leggi.Lega(static_cast<int>(i) + 1, id[std::min(inizio + i, fine - 1)]);
        }
        righe.clear();
        while (leggi.Avanza()) {
            righe.push_back(RigaCorrente(leggi, colonne));
        }
        // Ends the read before the visits, which may write to the same table.
        leggi.Reimposta();
        for (std::size_t i = inizio; i < fine; ++i) {
            // A rowid that returned no row is passed over silently. A false from visita ends the
            // whole walk, not just this block.
            const auto riga = std::find_if(righe.begin(), righe.end(),
                                           [&](const RigaProvv& letta) { return letta.id == id[i]; });
            if (riga != righe.end() && !visita(*riga)) {
                return;
            }
        }
    }
}

// m_colonne is declared before m_istruzione and so is initialised first; the SELECT must use the
// member, because the parameter has already been moved from.
PrimaRigaProvv::PrimaRigaProvv(platform::Database& db, const QString& condizione,
                               std::vector<ColonnaProvv> colonne)
    : m_colonne(std::move(colonne)),
      m_istruzione(db, SqlRigheProvv(condizione, m_colonne) + QStringLiteral(" LIMIT 1"))
{}

std::optional<RigaProvv> PrimaRigaProvv::Prima(const QVariantList& valori)
{
    m_istruzione.Reimposta();
    m_istruzione.LegaTutti(valori);
    std::optional<RigaProvv> riga;
    if (m_istruzione.Avanza()) {
        // The row is copied out before the reset below, which gives up the statement's current
        // row.
        riga = RigaCorrente(m_istruzione, m_colonne);
    }
    m_istruzione.Reimposta();
    return riga;
}

QString CodiceOperatore(const QVariant& gruppo, const QVariant& numero)
{
    // Spaces and leading zeros do not count: group "A" with " 012 " gives "A12". A number that is
    // not whole is kept as trimmed text, so "12B" gives "A12B", and an empty one leaves the group
    // alone.
    const QString cifre = frame::FormattaCampo(numero, QStringLiteral("str")).trimmed();
    bool intero = false;
    const qlonglong valore = cifre.toLongLong(&intero);
    return frame::FormattaCampo(gruppo, QStringLiteral("str")) + (intero ? QString::number(valore) : cifre);
}

QString CodiceOperatoreCorrente(const platform::Contesto& ctx)
{
    return CodiceOperatore(ctx.GrupOpe, ctx.Operatore);
}

// The comparison comes before typeof() in both: the engine stops an AND at its first false term and
// an OR at its first true one, and most values are texts decided by the comparison alone.
QString CampoPieno(const char* colonna)
{
    // The number 0 counts as filled, and NULL does not. A value of another type, such as a blob,
    // meets neither this condition nor CampoVuoto.
    return QStringLiteral("((%1 <> '' AND typeof(%1) = 'text') OR typeof(%1) IN ('integer', 'real'))")
        .arg(QLatin1String(colonna));
}

QString CampoVuoto(const char* colonna)
{
    return QStringLiteral("(%1 IS NULL OR (%1 = '' AND typeof(%1) = 'text'))").arg(QLatin1String(colonna));
}

std::optional<std::pair<QString, qlonglong>> OperatoreCorrenteMemorizzato(const platform::Contesto& ctx)
{
    bool intero = false;
    const qlonglong numero = ctx.Operatore.trimmed().toLongLong(&intero);
    // The code is rebuilt from the parsed number and compared, so a pair is returned only when it
    // stands for exactly the current code. An operator such as "12B" does not parse and gives
    // none.
    if (!intero || CodiceOperatore(ctx.GrupOpe, numero) != CodiceOperatoreCorrente(ctx)) {
        return std::nullopt;
    }
    return std::make_pair(ctx.GrupOpe, numero);
}

QString OperatoreUguale(const char* gruppo, const char* numero)
{
    // The typeof tests keep a number stored as text from matching. Bind the group first, then the
    // number, the order of the pair from OperatoreCorrenteMemorizzato.
    return QStringLiteral("(typeof(%1) = 'text' AND %1 = ? AND typeof(%2) = 'integer' AND %2 = ?)")
        .arg(QLatin1String(gruppo), QLatin1String(numero));
}

bool TestoAscii(const QString& testo)
{
    for (const QChar c : testo) {
        // Below 0x80 a character has the same value as a UTF-8 byte and as a QString unit. Beyond
        // it the orders can part: a surrogate pair sorts before U+E000 in QString but after it in
        // UTF-8 bytes.
        if (c.unicode() >= 0x80) {
            return false;
        }
    }
    return !testo.isEmpty();
}

double TotaleImporti(const QVariant& imponibile, const QVariant& iva, const QVariant& altriOneri)
{
    platform::SommaImporti somma;
    somma.Aggiungi(imponibile);
    somma.Aggiungi(iva);
    somma.Aggiungi(altriOneri);
    return somma.Valore();
}

double TotaleImporti(const RigaProvv& riga)
{
    // A row read with a column list must include these three, or the missing ones count as 0.
    return TotaleImporti(riga[ColonnaProvv::ImponibileTotEuro], riga[ColonnaProvv::IVATotEuro],
                         riga[ColonnaProvv::AltriOneriEuro]);
}

namespace {

// The first row of a statement run with the values bound, or none; the statement is left reset.
std::optional<QVariantList> PrimaRiga(platform::Istruzione& istruzione, const QVariantList& valori,
                                      bool* altra = nullptr)
{
    istruzione.Reimposta();
    istruzione.LegaTutti(valori);
    if (!istruzione.Avanza()) {
        return std::nullopt;
    }
    // The values are copied before the statement advances again to look for a second row.
    QVariantList riga;
    const int colonne = istruzione.NumeroColonne();
    riga.reserve(colonne);
    for (int i = 0; i < colonne; ++i) {
        riga << istruzione.Valore(i);
    }
    if (altra != nullptr) {
        *altra = istruzione.Avanza();
    }
    istruzione.Reimposta();
    return riga;
}

} // namespace

// The order is appended to the end of the text, so sql must not already close with an ORDER BY or
// LIMIT. A filled m_ordinata is also what tells Prima that order matters.
Ricerca::Ricerca(platform::Database& db, const QString& sql, const QString& ordine)
    : m_istruzione(db, sql), m_ordinata(std::in_place, db, sql + QStringLiteral(" ORDER BY ") + ordine)
{}

std::optional<QVariantList> Ricerca::Prima(const QVariantList& valori)
{
    if (!m_ordinata) {
        return PrimaRiga(m_istruzione, valori);
    }
    bool altra = false;
    std::optional<QVariantList> riga = PrimaRiga(m_istruzione, valori, &altra);
    if (altra) {
        // Another row meets it: which comes first is the order's.
        return PrimaRiga(*m_ordinata, valori);
    }
    return riga;
}

QString TestoErrore(std::optional<ColonnaProvv> colonna, const QString& messaggio)
{
    if (!colonna) {
        return messaggio;
    }
    // For NumFattura, the ninth column, the text starts with "9- ".
    return QString::number(static_cast<int>(*colonna)) + QStringLiteral("- ") + messaggio;
}

RifiutiProvv::RifiutiProvv(CorsaImportazione& corsa)
    : m_corsa(corsa),
      m_errore(corsa.db(), QStringLiteral("UPDATE GIUSTIFICATIVI_PROVV SET ERRORE = ? WHERE rowid = ?")),
      m_scarta(corsa.db(),
               QStringLiteral("UPDATE GIUSTIFICATIVI_PROVV SET ERRORE = ?, IMPORTABILE = 0 WHERE rowid = ?"))
{}

void RifiutiProvv::Rifiuta(const RigaProvv& riga, std::optional<ColonnaProvv> colonna, const QString& messaggio)
{
    Rifiuta(riga, colonna, messaggio, messaggio);
}

void RifiutiProvv::Rifiuta(const RigaProvv& riga, std::optional<ColonnaProvv> colonna, const QString& messaggio,
                           const QString& messaggioDialogo)
{
    // ERRORE is written before the dialog opens, so it stands whatever the user does there.
    // IMPORTABILE is left alone, and a second refusal of the same row replaces the first text.
    m_errore.Reimposta();
    m_errore.Lega(1, TestoErrore(colonna, messaggio)).Lega(2, riga.id).Esegui();
    if (m_corsa.stato.FermaSuErrore) {
        MostraErroreRiga(m_corsa, riga.Testo(ColonnaProvv::NUM_RIGA), riga.Testo(ColonnaProvv::ProgrGiustificativo),
                         messaggioDialogo);
    }
}

void RifiutiProvv::Scarta(const RigaProvv& riga, const QString& errore)
{
    m_scarta.Reimposta();
    // The text is stored as given: a caller that wants the column's place in front must build it
    // with TestoErrore.
    m_scarta.Lega(1, errore).Lega(2, riga.id).Esegui();
}

} // namespace exchange
