#include "exchange/ParteLibera.h"

#include "documents/ServizioGiustificativi.h"
#include "platform/Centesimi.h"
#include "platform/Errore.h"

namespace exchange {

namespace {

qlonglong NumeroCorrente(const platform::Contesto& ctx)
{
    return ctx.Operatore.trimmed().toLongLong();
}

} // namespace

ParteLibera::ParteLibera(CorsaImportazione& corsa)
    : m_corsa(corsa),
      m_noteOperatore(corsa.db(), QStringLiteral("SELECT ImportoTotaleEuro FROM Giustificativi WHERE "
                                                 "Accredito_ProgrGiustificativo = ? AND GrupOpe = ? AND "
                                                 "Operatore = ?")),
      m_noteTutte(corsa.db(), QStringLiteral("SELECT ImportoTotaleEuro FROM Giustificativi WHERE "
                                             "Accredito_ProgrGiustificativo = ?")),
      m_importi(corsa.db(), QStringLiteral("SELECT ImponibileTotEuro, IVATotEuro, AltriOneriEuro, "
                                           "ImportoTotaleEuro FROM Giustificativi WHERE "
                                           "ProgrGiustificativo = ? AND GrupOpe = ? AND Operatore = ?")),
      m_aggiorna(corsa.db(), QStringLiteral("UPDATE Giustificativi SET ImportoRimanenteEuro = ? WHERE "
                                            "ProgrGiustificativo = ? AND GrupOpe = ? AND Operatore = ?"))
{}

double ParteLibera::SommaNote(platform::Istruzione& istruzione, const QVariantList& parametri)
{
    istruzione.Reimposta();
    istruzione.LegaTutti(parametri);
    platform::SommaImporti somma;
    while (istruzione.Avanza()) {
        somma.Aggiungi(istruzione.Valore(0));
    }
    return somma.Valore();
}

double ParteLibera::TotaliGiustificativo(const QString& progr, double totale)
{
    const platform::Contesto& ctx = m_corsa.ctx;
    platform::SommaImporti libera;
    libera.Aggiungi(totale);
    libera.Sottrai(documents::SommaQuoteParte(m_corsa.ctx, progr));
    libera.Sottrai(SommaNote(m_noteOperatore, {progr, ctx.GrupOpe, NumeroCorrente(ctx)}));
    return libera.Valore();
}

void ParteLibera::AggiornaImportoRimanente(const QString& progr, const QVariant& grupOpeNote,
                                           const QVariant& operatoreNote)
{
    const platform::Contesto& ctx = m_corsa.ctx;
    m_importi.Reimposta();
    m_importi.LegaTutti({progr, ctx.GrupOpe, NumeroCorrente(ctx)});
    if (!m_importi.Avanza()) {
        return; // no such document: the update would touch no row
    }
    platform::SommaImporti libera;
    for (int colonna = 0; colonna < 3; ++colonna) {
        libera.Aggiungi(m_importi.Valore(colonna));
    }
    m_importi.Reimposta();
    libera.Sottrai(SommaNote(m_noteOperatore, {progr, grupOpeNote, operatoreNote}));
    libera.Sottrai(documents::SommaQuoteParte(m_corsa.ctx, progr));
    m_aggiorna.Lega(1, libera.Valore()).Lega(2, progr).Lega(3, ctx.GrupOpe).Lega(4, NumeroCorrente(ctx));
    m_aggiorna.Esegui();
}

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
    disponibile.Sottrai(SommaNote(m_noteTutte, {progr}));
    disponibile.Sottrai(documents::SommaQuoteParte(m_corsa.ctx, progr));
    return disponibile.Valore();
}

} // namespace exchange
