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
// Without a safety copy nothing is put back: the rollback alone leaves the database as it was.
const QString TestoAnnullataSenzaCopia =
    QStringLiteral("L'operazione di importazione è stata annullata: le modifiche dell'importazione non sono state "
                   "salvate e la base dati è rimasta quella iniziale. Nessuna copia di sicurezza è stata "
                   "ripristinata, perché non era stata fatta.");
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

// The error that escaped a step: its number and description.
QString TestoErrore(const std::exception& errore)
{
    if (const auto* proprio = dynamic_cast<const platform::Errore*>(&errore)) {
        return platform::NumeroEDescrizione(*proprio);
    }
    return QString::fromLocal8Bit(errore.what());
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

    // A step that walks that many rows, for the bar. A stop asked while it ran ends the run, also
    // when the step itself does not look for one (a merge).
    bool Esegui(const FaseImportazione& fase, qint64 righe)
    {
        m_passo = fase.nome;
        m_corsa.stato.avanzamento.Fase(righe);
        GuardaAvanzamento(m_corsa);
        if (m_corsa.stato.ImportBloccato()) {
            return false;
        }
        return fase.esegui(m_corsa) && !m_corsa.stato.ImportBloccato();
    }

    bool EseguiTutte(const std::vector<FaseImportazione>& fasi, qint64 righe)
    {
        for (const FaseImportazione& fase : fasi) {
            if (!Esegui(fase, righe)) {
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

// Steps 11 to 19 of the run, inside the caller's transaction. Each step of a stage walks the lines of
// its record type: the bar runs over them all.
Fine EseguiFasi(CorsaImportazione& corsa, const FasiImportazione& fasi, QString& passo)
{
    const StatoImportazione& stato = corsa.stato;
    const auto quante = [](const std::vector<FaseImportazione>& elenco) {
        return static_cast<qint64>(elenco.size());
    };
    corsa.stato.avanzamento.Inizia(quante(fasi.giustificativi) * stato.RecordFileA +
                                   quante(fasi.noteAccredito) * stato.RecordFileB +
                                   (quante(fasi.quoteParte) + 1) * stato.RecordFileC);
    Passi passi(corsa, passo);
    if (!passi.EseguiTutte(fasi.giustificativi, stato.RecordFileA)) {
        return Fine::Annullata;
    }
    passi.Proprio(QStringLiteral("ScriviErroriGiustificativi"), [&] { ScriviErroriGiustificativi(corsa); });
    // From here the staging table holds only the documents still importable, which the credit notes
    // are linked to.
    const QString cancellaGiustificativi =
        QStringLiteral("DELETE FROM GIUSTIFICATIVI_PROVV WHERE NOT IMPORTABILE");
    passi.Proprio(cancellaGiustificativi, [&] { corsa.db().Esegui(cancellaGiustificativi); });
    if (!passi.EseguiTutte(fasi.noteAccredito, stato.RecordFileB)) {
        return Fine::Annullata;
    }
    passi.Proprio(QStringLiteral("ScriviErroriNoteAccredito"), [&] { ScriviErroriNoteAccredito(corsa); });
    if (!passi.EseguiTutte(fasi.quoteParte, stato.RecordFileC)) {
        return Fine::Annullata;
    }
    if (!passi.Esegui(fasi.importaQuoteParte, stato.RecordFileC)) {
        // A stop asked during the merge cancels; a failure of the merge is the unexpected error.
        return stato.ImportBloccato() ? Fine::Annullata : Fine::Imprevisto;
    }
    passi.Proprio(QStringLiteral("ScriviErroriQQPP"), [&] { ScriviErroriQQPP(corsa); });
    passi.Proprio(QStringLiteral("ScriviGiustificativoForfait"), [&] { ScriviGiustificativoForfait(corsa); });
    const QString cancellaQuote = QStringLiteral("DELETE FROM QUOTEPARTE_PROVV");
    passi.Proprio(cancellaQuote, [&] { corsa.db().Esegui(cancellaQuote); });
    // The staged document and credit-note rows have served: a completed run leaves none behind.
    const QString cancellaProvvisori = QStringLiteral("DELETE FROM GIUSTIFICATIVI_PROVV");
    passi.Proprio(cancellaProvvisori, [&] { corsa.db().Esegui(cancellaProvvisori); });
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

// Where the safety copy is, when the restore could not put it back.
QString DoveCopia(const CorsaImportazione& corsa)
{
    const QString copia = platform::PercorsoInterno(PercorsoCopiaImport(corsa.ctx.PercorsoDatabase));
    return QFileInfo::exists(copia)
               ? QStringLiteral(
                     "La copia di sicurezza della base dati, fatta prima dell'importazione, si trova in:\r\n") +
                     platform::PercorsoNativo(copia)
               : QStringLiteral("Non è disponibile una copia di sicurezza della base dati fatta prima "
                                "dell'importazione.");
}

const QString TestoParziale = QStringLiteral(
    "Non è stato possibile ripristinare la base dati: potrebbe contenere una parte dei dati importati.");

// Both the rollback and the restore failed: the user must know what the database may hold.
void AvvisaImportazioneParziale(CorsaImportazione& corsa)
{
    corsa.ctx.messaggi.Mostra(TestoParziale + QStringLiteral("\r\n") + DoveCopia(corsa), TitoloImporta,
                              platform::Icona::Critico);
}

// What became of the database after a run that did not complete, for its log: put back from the
// copy, left as it was by the rollback alone, or possibly holding some of the import.
QString TestoRipristino(const CorsaImportazione& corsa, bool annullata, bool ripristinata, bool conCopia)
{
    if (ripristinata) {
        return QStringLiteral("La base dati è stata ripristinata dalla copia di sicurezza fatta prima "
                              "dell'importazione: nessun dato del file è stato acquisito.");
    }
    if (!annullata) {
        return TestoParziale + QStringLiteral("\r\n") + DoveCopia(corsa);
    }
    const QString rimasta = QStringLiteral("Le modifiche dell'importazione non sono state salvate: la base dati "
                                           "è rimasta quella iniziale e nessun dato del file è stato acquisito.");
    if (!conCopia) {
        return rimasta + QStringLiteral("\r\nNon era stata fatta una copia di sicurezza da ripristinare.");
    }
    return rimasta + QStringLiteral("\r\nNon è stato possibile ripristinare la copia di sicurezza. ") +
           DoveCopia(corsa);
}

// What ended a run that the user did not stop: the step and its error, when one was told.
QString TestoInterruzione(const QString& passo, const QString& errore)
{
    if (errore.isEmpty()) {
        return QStringLiteral("Importazione interrotta: il passo %1 non è stato completato.").arg(passo);
    }
    return QStringLiteral("Importazione interrotta dall'errore nel passo %1: %2").arg(passo, errore);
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
    QString errorePasso;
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
            errorePasso = TestoErrore(errore);
            ctx.messaggi.Mostra(passo + QStringLiteral(" - ") + errorePasso, TitoloErrore, platform::Icona::Critico);
            fine = Fine::Imprevisto;
        }
        // Leaving the scope rolls back whatever was not committed.
    }

    if (fine != Fine::Completata) {
        const bool annullata = TransazioneAnnullata(ctx);
        const bool conCopia = stato.CopiaCompleta;
        const bool bloccata = fine == Fine::Annullata && stato.ImportBloccato();
        bool ripristinata = false;
        if (fine == Fine::Annullata) {
            if (conCopia) {
                ctx.messaggi.Mostra(TestoAnnullata);
                ripristinata = Ripristina_DB_Backup(corsa, ctx.PercorsoDatabase);
            } else {
                // Nothing to put back: the box says what the rollback did, or the warning below what
                // it could not.
                ctx.messaggi.Mostra(annullata ? TestoAnnullataSenzaCopia
                                              : QStringLiteral("L'operazione di importazione è stata annullata."));
            }
        } else {
            ripristinata = Ripristina_DB_Backup(corsa, ctx.PercorsoDatabase);
            ctx.messaggi.Mostra(TestoImprevisto);
        }
        if (!annullata && !ripristinata) {
            AvvisaImportazioneParziale(corsa);
        }
        // The log tells what ended the run, besides a stop by the user, and what became of the
        // database.
        QStringList righe;
        if (!bloccata) {
            righe << TestoInterruzione(passo, errorePasso.isEmpty() ? stato.ErroreCorsa : errorePasso);
        }
        if (fine == Fine::Annullata) {
            righe << TestoAnnullamento();
        }
        righe << TestoRipristino(corsa, annullata, ripristinata, conCopia);
        ScriviSulLog(corsa, QStringLiteral("ScriviRigaFileLog"),
                     [&] { ScriviRigaFileLog(stato, righe.join(QStringLiteral("\r\n"))); });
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
