#include "exchange/FusioneQuoteParte.h"

#include "exchange/FusioneGiustificativi.h"
#include "platform/Centesimi.h"

namespace exchange {

namespace {

using C = ColonnaQQPP;

const QString Negativo = QStringLiteral("Importo complessivo qqpp ISO negativo).");
const QString Insufficiente = QStringLiteral("Disponibilità giustificativo insufficiente.");
const QString GiaPresente =
    QStringLiteral("Esiste già una quota parte non stampata del giustificativo per l'attività e la voce di costo.");

// The columns a new share takes from the staged row, in this order; the rest keep their defaults.
const QStringList& ColonneScritte()
{
    static const QStringList colonne = {QStringLiteral("GrupOpe"),       QStringLiteral("Operatore"),
                                        QStringLiteral("ProgrGiustificativo"), QStringLiteral("IdAttivita"),
                                        QStringLiteral("Cod_MacroVoce"), QStringLiteral("Cod_VoceCosto"),
                                        QStringLiteral("QuotaParteEuro")};
    return colonne;
}

C ColonnaDi(const QString& nome)
{
    const QStringList valori = ColonneValoriQQPP();
    return static_cast<C>(static_cast<int>(C::GrupOpe) + static_cast<int>(valori.indexOf(nome)));
}

QVariantList ValoriChiave(const RigaQQPP& riga)
{
    return {riga[C::GrupOpe],    riga[C::Operatore],     riga[C::ProgrGiustificativo],
            riga[C::IdAttivita], riga[C::Cod_MacroVoce], riga[C::Cod_VoceCosto]};
}

void FondiQuote(CorsaImportazione& corsa)
{
    platform::Database& db = corsa.db();
    db.Esegui(QStringLiteral("UPDATE QUOTEPARTE_PROVV SET IMPORTABILE = 1 WHERE ERRORE IS NULL"));
    ScritturaQuoteParte scrittura(corsa);
    platform::Istruzione scarta(
        db, QStringLiteral("UPDATE QUOTEPARTE_PROVV SET ERRORE = ?, IMPORTABILE = 0 WHERE rowid = ?"));
    ContatoriImportazione& contatori = corsa.stato.contatori;
    PerOgniQuotaProvv(db, QStringLiteral("IMPORTABILE <> 0"), [&](const RigaQQPP& riga) {
        const QString messaggio = scrittura.Verifica(riga);
        if (messaggio.isEmpty()) {
            ++contatori.NumRecordAcquisiti;
            ++contatori.NumImportatiC;
            scrittura.AggiornaDatiQQPP(riga);
        } else {
            scarta.Lega(1, messaggio).Lega(2, riga.id).Esegui();
        }
        return true;
    });
}

} // namespace

ScritturaQuoteParte::ScritturaQuoteParte(CorsaImportazione& corsa)
    : m_corsa(corsa),
      m_parteLibera(corsa),
      m_chiave(corsa.db(), QStringLiteral("SELECT CodGiustificativo, QuotaParteEuro, PeriodoStampato FROM "
                                          "QuoteParte WHERE GrupOpe = ? AND Operatore = ? AND "
                                          "ProgrGiustificativo = ? AND IdAttivita = ? AND Cod_MacroVoce = ? "
                                          "AND Cod_VoceCosto = ?")),
      m_inserisci(corsa.db(), QStringLiteral("INSERT INTO QuoteParte (%1) VALUES (?%2)")
                                  .arg(ColonneScritte().join(QStringLiteral(", ")),
                                       QStringLiteral(", ?").repeated(ColonneScritte().size() - 1))),
      m_aggiungi(corsa.db(), QStringLiteral("UPDATE QuoteParte SET QuotaParteEuro = ? WHERE CodGiustificativo = ?"))
{}

QString ScritturaQuoteParte::Verifica(const RigaQQPP& riga)
{
    // Every share of the key, frozen or not, those this merge added included.
    m_aperta.reset();
    platform::SommaImporti chiave;
    m_chiave.Reimposta();
    m_chiave.LegaTutti(ValoriChiave(riga));
    while (m_chiave.Avanza()) {
        chiave.Aggiungi(m_chiave.Valore(1));
        if (m_chiave.Testo(2) == QLatin1String("VUOTO")) {
            m_aperta.emplace(m_chiave.Intero(0), m_chiave.Valore(1));
        }
    }
    chiave.Aggiungi(riga[C::QuotaParteEuro]);
    if (chiave.Centesimi() < 0) {
        return Negativo;
    }
    const std::optional<double> libera =
        m_parteLibera.ImportoRimanente(riga.Testo(C::ProgrGiustificativo), riga[C::GrupOpe], riga[C::Operatore]);
    if (!libera || platform::ConfrontaImporti(riga[C::QuotaParteEuro].toDouble(), *libera) > 0) {
        return Insufficiente;
    }
    if (m_aperta && !m_nuove.contains(m_aperta->first)) {
        return GiaPresente;
    }
    return {};
}

void ScritturaQuoteParte::AggiornaDatiQQPP(const RigaQQPP& riga)
{
    if (m_aperta) {
        platform::SommaImporti importo;
        importo.Aggiungi(m_aperta->second);
        importo.Aggiungi(riga[C::QuotaParteEuro]);
        m_aggiungi.Lega(1, importo.Valore()).Lega(2, m_aperta->first).Esegui();
    } else {
        m_inserisci.Reimposta();
        int indice = 1;
        for (const QString& colonna : ColonneScritte()) {
            m_inserisci.Lega(indice++, riga[ColonnaDi(colonna)]);
        }
        m_inserisci.Esegui();
        m_nuove.insert(m_corsa.db().UltimoIdInserito());
    }
    m_aperta.reset();
    m_parteLibera.AggiornaImportoRimanente(riga.Testo(C::ProgrGiustificativo), riga[C::GrupOpe], riga[C::Operatore]);
}

bool ImportaQQPP(CorsaImportazione& corsa)
{
    ContatoriImportazione& contatori = corsa.stato.contatori;
    const qint64 acquisiti = contatori.NumRecordAcquisiti;
    const qint64 importati = contatori.NumImportatiC;
    try {
        platform::Database& db = corsa.db();
        platform::Transazione transazione(db);
        for (int tentativo = 0;; ++tentativo) {
            // In debug mode a failed merge is undone to its start and run once more.
            const bool ripetibile = corsa.ctx.ModalitaDebug() && tentativo == 0;
            if (ripetibile) {
                db.Esegui(QStringLiteral("SAVEPOINT ImportaQQPP"));
            }
            try {
                FondiQuote(corsa);
                if (ripetibile) {
                    db.Esegui(QStringLiteral("RELEASE ImportaQQPP"));
                }
                break;
            } catch (const platform::Errore& errore) {
                if (!ripetibile) {
                    throw;
                }
                MostraErroreImportazione(corsa, errore);
                db.Esegui(QStringLiteral("ROLLBACK TO ImportaQQPP"));
                db.Esegui(QStringLiteral("RELEASE ImportaQQPP"));
                contatori.NumRecordAcquisiti = acquisiti;
                contatori.NumImportatiC = importati;
                corsa.ctx.messaggi.Mostra(QStringLiteral("RESUME"));
            }
        }
        transazione.Conferma();
        return true;
    } catch (const platform::Errore& errore) {
        MostraErroreImportazione(corsa, errore);
        return false;
    }
}

} // namespace exchange
