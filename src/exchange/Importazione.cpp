#include "exchange/Importazione.h"

#include <exception>
#include <optional>

#include <QFileInfo>

#include "exchange/ControlloFileImport.h"
#include "exchange/CopiaImportazione.h"
#include "exchange/RegistroImportazione.h"
#include "platform/Errore.h"
#include "platform/Percorsi.h"
#include "rules/GiustificativiCIF.h"

namespace exchange {

namespace {

const QString TestoAnnullata = QStringLiteral(
    "L'operazione di importazione è stata annullata, verrà ripristinata la base dati iniziale.");
const QString TestoImprevisto = QStringLiteral("A seguito dell'errore imprevisto è stata ripristinata la "
                                               "situazione antecedente l'importazione dei dati.");
const QString TitoloErrore = QStringLiteral("Errore durante l'importazione.");

enum class Fine
{
    Completata,
    Annullata,
    Imprevisto,
};

void Chiama(const std::function<void()>& funzione)
{
    if (funzione) {
        funzione();
    }
}

// The error that escaped a step, named after the step.
QString TestoErrorePasso(const QString& passo, const std::exception& errore)
{
    if (const auto* proprio = dynamic_cast<const platform::Errore*>(&errore)) {
        return passo + QStringLiteral(" - ") + platform::NumeroEDescrizione(*proprio);
    }
    return passo + QStringLiteral(" - ") + QString::fromLocal8Bit(errore.what());
}

// A write of the log after the database work: a failure is told, the import's outcome stands.
template <typename Scrittura>
void ScriviSulLog(CorsaImportazione& corsa, const QString& nome, Scrittura&& scrivi)
{
    try {
        scrivi();
    } catch (const platform::Errore& errore) {
        corsa.ctx.messaggi.Mostra(nome + QStringLiteral(" - ") + platform::NumeroEDescrizione(errore),
                                  TitoloImporta, platform::Icona::Critico);
    }
}

class Passi
{
public:
    Passi(CorsaImportazione& corsa, QString& passo) : m_corsa(corsa), m_passo(passo) {}

    bool Esegui(const FaseImportazione& fase)
    {
        m_passo = fase.nome;
        return fase.esegui(m_corsa);
    }

    bool EseguiTutte(const std::vector<FaseImportazione>& fasi)
    {
        for (const FaseImportazione& fase : fasi) {
            if (!Esegui(fase)) {
                return false;
            }
        }
        return true;
    }

    template <typename Azione> void Proprio(const QString& nome, Azione&& azione)
    {
        m_passo = nome;
        azione();
    }

private:
    CorsaImportazione& m_corsa;
    QString& m_passo;
};

// The engine's page cache for the run: the stages look documents and shares up all over the
// database, and the two megabytes it keeps by default would be read and decrypted again and again.
// Sixteen megabytes hold every page a project of about twelve thousand documents and their shares
// writes, staging tables included, so that none is written out, read back and decrypted before the
// commit. The size is bounded, so that the run's memory does not grow with the file: past it the
// engine writes changed pages to the database file before the commit (the journal keeps the old
// ones). The connection's own size comes back when the run ends (after the commit or the rollback).
class CacheImportazione
{
public:
    explicit CacheImportazione(platform::Database& db)
        : m_db(db), m_precedente(db.ValoreScalare(QStringLiteral("PRAGMA cache_size")).toLongLong())
    {
        // Negative: a size in KiB, whatever the page size.
        m_db.Esegui(QStringLiteral("PRAGMA cache_size = -16384"));
    }
    ~CacheImportazione()
    {
        try {
            if (m_db.Aperto()) {
                m_db.Esegui(QStringLiteral("PRAGMA cache_size = %1").arg(m_precedente));
            }
        } catch (const platform::Errore&) {
            // Only the cache's size is at stake; the run's outcome stands.
        }
    }
    CacheImportazione(const CacheImportazione&) = delete;
    CacheImportazione& operator=(const CacheImportazione&) = delete;

private:
    platform::Database& m_db;
    qlonglong m_precedente;
};

// Steps 11 to 19 of the run, inside the caller's transaction.
Fine EseguiFasi(CorsaImportazione& corsa, const FasiImportazione& fasi, QString& passo)
{
    Passi passi(corsa, passo);
    if (!passi.EseguiTutte(fasi.giustificativi)) {
        return Fine::Annullata;
    }
    passi.Proprio(QStringLiteral("ScriviErroriGiustificativi"), [&] { ScriviErroriGiustificativi(corsa); });
    // From here the staging table holds only the documents still importable, which the credit notes
    // are linked to.
    const QString cancellaGiustificativi =
        QStringLiteral("DELETE FROM GIUSTIFICATIVI_PROVV WHERE NOT IMPORTABILE");
    passi.Proprio(cancellaGiustificativi, [&] { corsa.db().Esegui(cancellaGiustificativi); });
    if (!passi.EseguiTutte(fasi.noteAccredito)) {
        return Fine::Annullata;
    }
    passi.Proprio(QStringLiteral("ScriviErroriNoteAccredito"), [&] { ScriviErroriNoteAccredito(corsa); });
    if (!passi.EseguiTutte(fasi.quoteParte)) {
        return Fine::Annullata;
    }
    if (!passi.Esegui(fasi.importaQuoteParte)) {
        return Fine::Imprevisto;
    }
    passi.Proprio(QStringLiteral("ScriviErroriQQPP"), [&] { ScriviErroriQQPP(corsa); });
    const QString cancellaQuote = QStringLiteral("DELETE FROM QUOTEPARTE_PROVV");
    passi.Proprio(cancellaQuote, [&] { corsa.db().Esegui(cancellaQuote); });
    return Fine::Completata;
}

// Whether the database holds no transaction any more: the rollback of the guard went through.
bool TransazioneAnnullata(platform::Contesto& ctx)
{
    try {
        platform::Transazione prova(ctx.BaseDatiAperta());
        return true;
    } catch (const platform::Errore&) {
        return false;
    }
}

// Both the rollback and the restore failed: the user must know what the database may hold.
void AvvisaImportazioneParziale(CorsaImportazione& corsa)
{
    const QString copia = platform::PercorsoInterno(PercorsoCopiaImport(corsa.ctx.PercorsoDatabase));
    const QString dove =
        QFileInfo::exists(copia)
            ? QStringLiteral(
                  "La copia di sicurezza della base dati, fatta prima dell'importazione, si trova in:\r\n") +
                  platform::PercorsoNativo(copia)
            : QStringLiteral("Non è disponibile una copia di sicurezza della base dati fatta prima "
                             "dell'importazione.");
    corsa.ctx.messaggi.Mostra(
        QStringLiteral("Non è stato possibile ripristinare la base dati: potrebbe contenere "
                       "una parte dei dati importati.\r\n") +
            dove,
        TitoloImporta, platform::Icona::Critico);
}

} // namespace

EsitoImportazione EseguiImport(CorsaImportazione& corsa, const ParametriImportazione& parametri,
                               const FasiImportazione& fasi, const AttesaImportazione& attesa)
{
    platform::Contesto& ctx = corsa.ctx;
    StatoImportazione& stato = corsa.stato;
    Chiama(attesa.Mostra);
    Chiama(attesa.Cedi);
    stato.IniziaCorsa(parametri.percorso, NomeFileEsistente(parametri.percorso), parametri.arrestaSuErrore,
                      parametri.arrestaSuSovrascrittura);

    if (!ApriFileLog(corsa)) {
        Chiama(attesa.Nascondi);
        return EsitoImportazione::LogNonAperto;
    }
    if (!ControllaFileImport(corsa)) {
        ScriviSulLog(corsa, QStringLiteral("ChiudiFileLog"), [&] { ChiudiFileLog(corsa); });
        Chiama(attesa.Nascondi);
        MessaggioChiusura(corsa, QStringLiteral("Importazione fallita"));
        return EsitoImportazione::FileRifiutato;
    }

    QString passo;
    Fine fine = Fine::Imprevisto;
    {
        std::optional<platform::Transazione> transazione;
        try {
            CacheImportazione cache(corsa.db());
            transazione.emplace(corsa.db());
            fine = EseguiFasi(corsa, fasi, passo);
            if (fine == Fine::Completata) {
                passo = QStringLiteral("EseguiImport");
                transazione->Conferma();
            }
        } catch (const std::exception& errore) {
            ctx.messaggi.Mostra(TestoErrorePasso(passo, errore), TitoloErrore, platform::Icona::Critico);
            fine = Fine::Imprevisto;
        }
        // Leaving the scope rolls back whatever was not committed.
    }

    if (fine != Fine::Completata) {
        const bool annullata = TransazioneAnnullata(ctx);
        bool ripristinata = false;
        if (fine == Fine::Annullata) {
            ctx.messaggi.Mostra(TestoAnnullata);
            ripristinata = Ripristina_DB_Backup(corsa, ctx.PercorsoDatabase);
            ScriviSulLog(corsa, QStringLiteral("ScriviRigaFileLog"),
                         [&] { ScriviRigaFileLog(stato, TestoAnnullamento()); });
        } else {
            ripristinata = Ripristina_DB_Backup(corsa, ctx.PercorsoDatabase);
            ctx.messaggi.Mostra(TestoImprevisto);
        }
        if (!annullata && !ripristinata) {
            AvvisaImportazioneParziale(corsa);
        }
        Chiama(attesa.Nascondi);
        return fine == Fine::Annullata ? EsitoImportazione::Annullata : EsitoImportazione::ErroreImprevisto;
    }

    Chiama(attesa.Nascondi);
    Chiama(attesa.Cedi);
    ScriviSulLog(corsa, QStringLiteral("ChiudiFileLog"), [&] { ChiudiFileLog(corsa); });
    try {
        rules::CreaGiustificativiCIF(ctx);
    } catch (const platform::Errore& errore) {
        ctx.messaggi.Mostra(QStringLiteral("CreaGiustificativiCIF - ") + platform::NumeroEDescrizione(errore),
                            TitoloImporta, platform::Icona::Critico);
    }
    MessaggioChiusura(corsa, QStringLiteral("importazione terminata."));
    return EsitoImportazione::Completata;
}

} // namespace exchange
