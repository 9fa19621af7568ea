/*
 * Computes what is left of a stored document by reading its amounts and subtracting the shares and
 * credit notes found in the database at that moment. Nothing is cached between calls, so a caller
 * must write its shares or notes first and ask afterwards. The statements are members used again
 * on each call, which is why they are reset before new values are bound.
 */
#include "exchange/ParteLibera.h"

#include "platform/Centesimi.h"
#include "platform/Errore.h"

namespace exchange {

namespace {

// The operator code is bound as a number, not as text. Blanks around it are dropped, and a text
// that is no number becomes 0.
qlonglong NumeroCorrente(const platform::Contesto& ctx)
{
    return ctx.Operatore.trimmed().toLongLong();
}

} // namespace

// Two statements sum the credit notes: one limited to a given operator, for the free part that is
// stored, and one over all operators, for the check of a new note's amount.
ParteLibera::ParteLibera(CorsaImportazione& corsa)
    : m_corsa(corsa),
      m_quote(corsa.db(), QStringLiteral("SELECT QuotaParteEuro FROM QuoteParte WHERE GrupOpe = ? AND "
                                         "Operatore = ? AND ProgrGiustificativo = ?")),
      m_noteOperatore(corsa.db(), QStringLiteral("SELECT ImportoTotaleEuro FROM Giustificativi WHERE "
                                                 "Accredito_ProgrGiustificativo = ? AND GrupOpe = ? AND "
                                                 "Operatore = ?")),
      m_noteTutte(corsa.db(), QStringLiteral("SELECT ImportoTotaleEuro FROM Giustificativi WHERE "
                                             "Accredito_ProgrGiustificativo = ?")),
      m_importi(corsa.db(), QStringLiteral("SELECT ImponibileTotEuro, IVATotEuro, AltriOneriEuro, "
                                           "ImportoTotaleEuro, rowid FROM Giustificativi WHERE "
                                           "ProgrGiustificativo = ? AND GrupOpe = ? AND Operatore = ?")),
      // The key finds one document at most: the update takes the rowid its amounts were read with.
      m_aggiorna(corsa.db(), QStringLiteral("UPDATE Giustificativi SET ImportoRimanenteEuro = ? WHERE rowid = ?"))
{}

// The reset comes first because the statement may still hold the rows and values of its previous
// use. With no rows the sum is 0.
double ParteLibera::Somma(platform::Istruzione& istruzione, const QVariantList& parametri)
{
    istruzione.Reimposta();
    istruzione.LegaTutti(parametri);
    platform::SommaImporti somma;
    while (istruzione.Avanza()) {
        somma.Aggiungi(istruzione.Valore(0));
    }
    return somma.Valore();
}

double ParteLibera::SommaQuote(const QString& progr)
{
    const platform::Contesto& ctx = m_corsa.ctx;
    return Somma(m_quote, {ctx.GrupOpe, NumeroCorrente(ctx), progr});
}

// Takes the total from the caller because the document may not have been rewritten yet. A new
// total of 500.00 with 300.00 in shares and 250.00 in notes gives -50.00, returned as it is.
double ParteLibera::TotaliGiustificativo(const QString& progr, double totale)
{
    const platform::Contesto& ctx = m_corsa.ctx;
    platform::SommaImporti libera;
    libera.Aggiungi(totale);
    libera.Sottrai(SommaQuote(progr));
    libera.Sottrai(Somma(m_noteOperatore, {progr, ctx.GrupOpe, NumeroCorrente(ctx)}));
    return libera.Valore();
}

std::optional<double> ParteLibera::ImportoRimanente(const QString& progr, const QVariant& grupOpeNote,
                                                   const QVariant& operatoreNote)
{
    const auto rimanente = Rimanente(progr, grupOpeNote, operatoreNote);
    if (!rimanente) {
        return std::nullopt;
    }
    return rimanente->first;
}

std::optional<std::pair<double, qint64>> ParteLibera::Rimanente(const QString& progr, const QVariant& grupOpeNote,
                                                                const QVariant& operatoreNote)
{
    const platform::Contesto& ctx = m_corsa.ctx;
    m_importi.Reimposta();
    m_importi.LegaTutti({progr, ctx.GrupOpe, NumeroCorrente(ctx)});
    // An absent document is told apart from one with nothing left: the first gives no value, the
    // second 0.
    if (!m_importi.Avanza()) {
        return std::nullopt;
    }
    platform::SommaImporti libera;
    // Only the first three columns are added. The fourth is the stored total, which
    // VerificaDisponibilita uses instead.
    for (int colonna = 0; colonna < 3; ++colonna) {
        libera.Aggiungi(m_importi.Valore(colonna));
    }
    // The rowid has to be read before the reset, which ends access to the current row.
    const qint64 id = m_importi.Intero(4);
    m_importi.Reimposta();
    libera.Sottrai(Somma(m_noteOperatore, {progr, grupOpeNote, operatoreNote}));
    libera.Sottrai(SommaQuote(progr));
    return std::make_pair(libera.Valore(), id);
}

void ParteLibera::AggiornaImportoRimanente(const QString& progr, const QVariant& grupOpeNote,
                                           const QVariant& operatoreNote)
{
    const auto libera = Rimanente(progr, grupOpeNote, operatoreNote);
    if (!libera) {
        return; // no such document: the update would touch no row
    }
    // The rowid comes from the same read as the amounts, so the update needs no second search by
    // key.
    m_aggiorna.Lega(1, libera->first).Lega(2, libera->second);
    m_aggiorna.Esegui();
}

// Starts from the stored total, not from the three separate amounts. A missing document is an
// error here, since returning 0 would look like an invoice already used up.
double ParteLibera::VerificaDisponibilita(const QString& progr)
{
    const platform::Contesto& ctx = m_corsa.ctx;
    m_importi.Reimposta();
    m_importi.LegaTutti({progr, ctx.GrupOpe, NumeroCorrente(ctx)});
    if (!m_importi.Avanza()) {
        throw platform::Errore(platform::Errore::NessunRecordCorrente,
                               QStringLiteral("Nessun record corrente: giustificativo ") + progr);
    }
    platform::SommaImporti disponibile;
    disponibile.Aggiungi(m_importi.Valore(3));
    m_importi.Reimposta();
    disponibile.Sottrai(Somma(m_noteTutte, {progr}));
    disponibile.Sottrai(SommaQuote(progr));
    return disponibile.Valore();
}

} // namespace exchange
