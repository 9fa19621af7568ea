#include "exchange/Esportazione.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "frame/PuliziaAvvio.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/Percorsi.h"
#include "transmission/CodificheAllegato.h"
#include "frame/NomiFile.h"
#include "transmission/RecordAllegato.h"

namespace exchange {

using transmission::AllegatoNonCreato;
using transmission::RecordAllegato;

namespace {

const transmission::DicituraFile DicituraScambio{QStringLiteral("nel file di scambio"),
                                                 QStringLiteral("il file di scambio"), true};

const char* const TabelleExport[] = {"ExportTipoA",       "ExportTipoB",       "ExportTipoC",
                                     "ExportTipoA2",      "ExportTipoB2",      "ExportTipoC2",
                                     "ExportTipoAOrdine", "ExportTipoBOrdine"};

enum class Forma
{
    Semplice, // as stored: a text unchanged, a number in plain decimal
    Data,     // "dd/mm/yyyy", empty when NULL
    Importo,  // "-1234.50", rounded to the cent
};

struct CampoFile
{
    const char* colonna;
    Forma forma;
};

// The fields of a document line after its key (group, operator, call, year, project and
// installation), in the file's order. A credit note carries the document it reduces after its
// own number.
const CampoFile CampiDocumento[] = {{"ProgrGiustificativo", Forma::Semplice},
                                    {"TipoGiustif", Forma::Semplice},
                                    {"NumFattura", Forma::Semplice},
                                    {"Data", Forma::Data},
                                    {"Descrizione", Forma::Semplice},
                                    {"MeseRiferimento", Forma::Semplice},
                                    {"Riferimento", Forma::Semplice},
                                    {"Riferimento_CodFisc", Forma::Semplice},
                                    {"DataQuietanza", Forma::Data},
                                    {"ImponibileTotEuro", Forma::Importo},
                                    {"IVATotEuro", Forma::Importo},
                                    {"AltriOneriEuro", Forma::Importo},
                                    {"CodPag", Forma::Semplice},
                                    {"AltroPag", Forma::Semplice},
                                    {"GrupOpePartner", Forma::Semplice},
                                    {"OperatorePartner", Forma::Semplice},
                                    {"CodComSede", Forma::Semplice},
                                    {"CAPSede", Forma::Semplice},
                                    {"IndirSede", Forma::Semplice},
                                    {"PrefSede", Forma::Semplice},
                                    {"TelSede", Forma::Semplice},
                                    {"FaxSede", Forma::Semplice},
                                    {"RiferimentoSede", Forma::Semplice},
                                    {"EmailSede", Forma::Semplice}};
const CampoFile AccreditoDi{"Accredito_ProgrGiustificativo", Forma::Semplice};

const CampoFile CampiQuota[] = {{"ProgrGiustificativo", Forma::Semplice},
                                {"Cod_MacroVoce", Forma::Semplice},
                                {"Cod_VoceCosto", Forma::Semplice},
                                {"QuotaParteEuro", Forma::Importo}};

// What every line of one file repeats: the call and year, and the project and installation, each
// pair encoded once.
struct ScritturaExport
{
    ScritturaExport(platform::Database& database, const SelezioneExport& sel, const QString& installazione,
                    const std::function<void(QByteArray&)>& consegna)
        : db(database), selezione(sel), numInstall(installazione), record(testo, DicituraScambio), scarica(consegna)
    {
        const QString oggetto = QStringLiteral("pratica ") + sel.numPratica;
        chiaveBando = RecordAllegato::Codifica({QString::number(sel.codDiret), sel.annGest},
                                               {QStringLiteral("CodDiret"), QStringLiteral("AnnGest")}, 'Z',
                                               oggetto, 2, DicituraScambio);
        chiavePratica = RecordAllegato::Codifica({sel.numPratica, installazione},
                                                 {QStringLiteral("NumPratica"), QStringLiteral("NumInstall")},
                                                 'Z', oggetto, 6, DicituraScambio);
    }

    // Hands the lines made so far over once they fill a block, so that the file is never held whole.
    void Consegna(bool tutto)
    {
        if (tutto ? !testo.isEmpty() : testo.size() >= BloccoConsegna) {
            scarica(testo);
            testo.clear();
        }
    }

    static constexpr qsizetype BloccoConsegna = 256 * 1024;

    platform::Database& db;
    const SelezioneExport& selezione;
    QString numInstall;
    QByteArray testo;
    RecordAllegato record;
    const std::function<void(QByteArray&)>& scarica;
    QByteArray chiaveBando;
    QByteArray chiavePratica;
};

void ScriviCampo(RecordAllegato& record, const CampoFile& campo, const QVariant& valore)
{
    switch (campo.forma) {
    case Forma::Semplice:
        record.Campo(transmission::CampoSemplice(valore), campo.colonna);
        break;
    case Forma::Data:
        record.Campo(transmission::CampoDataEstesa(valore), campo.colonna, valore);
        break;
    case Forma::Importo: {
        // An empty amount is written as zero: the import of every installation reads an amount
        // field only in the form "0.00" and refuses an empty one (the flat-rate document "000000"
        // has no VAT).
        std::optional<QString> importo = transmission::CampoImporto(valore);
        if (importo && importo->isEmpty()) {
            importo = transmission::ImportoAllegato(0.0);
        }
        record.Campo(importo, campo.colonna, valore);
        break;
    }
    }
}

// Writes one line per row of the query: the letter, the key with the row's group and operator
// (its first two columns) and then the fields, which the query selects in the same order.
void ScriviRighe(ScritturaExport& s, char tipo, const QString& sql, const std::vector<CampoFile>& campi,
                 const QString& descrizione)
{
    platform::Istruzione righe(s.db, sql);
    while (righe.Avanza()) {
        s.record.Inizia(tipo, descrizione + QLatin1Char(' ') + transmission::CampoSemplice(righe.Valore(2)));
        s.record.Campi(s.chiaveBando, 2);
        s.record.Campo(transmission::CampoSemplice(righe.Valore(0)), "GrupOpe");
        s.record.Campo(transmission::CampoSemplice(righe.Valore(1)), "Operatore");
        s.record.Campi(s.chiavePratica, 2);
        for (std::size_t i = 0; i < campi.size(); ++i) {
            ScriviCampo(s.record, campi[i], righe.Valore(static_cast<int>(i) + 2));
        }
        s.record.Chiudi();
        s.Consegna(false);
    }
}

// The work tables hold the rowids of the rows exported, which are read from their own tables. A
// date is read through an expression, so that it comes as the stored text, as from a copied table.
QString Colonne(const std::vector<CampoFile>& campi)
{
    QStringList nomi{QStringLiteral("A.GrupOpe"), QStringLiteral("A.Operatore")};
    for (const CampoFile& campo : campi) {
        const QString colonna = QStringLiteral("A.") + QLatin1String(campo.colonna);
        nomi << (campo.forma == Forma::Data ? QStringLiteral("ifnull(%1, NULL)").arg(colonna) : colonna);
    }
    return nomi.join(QStringLiteral(", "));
}

std::vector<CampoFile> CampiNotaAccredito()
{
    std::vector<CampoFile> campi(std::begin(CampiDocumento), std::end(CampiDocumento));
    campi.insert(campi.begin() + 1, AccreditoDi);
    return campi;
}

void DatIntest(ScritturaExport& s)
{
    const SelezioneExport& sel = s.selezione;
    s.record.Inizia('Z', QStringLiteral("pratica ") + sel.numPratica);
    s.record.Campo(QString::number(sel.codDiret), "CodDiret");
    s.record.Campo(sel.annGest, "AnnGest");
    s.record.Campo(sel.grupOpe, "GrupOpe");
    s.record.Campo(QString::number(sel.operatore), "Operatore");
    s.record.Campo(sel.numPratica, "NumPratica");
    s.record.Campo(s.numInstall, "NumInstall");
    s.record.Chiudi();
}

// The documents and the credit notes: one line per row of their work table, in the order of the
// operator and the document's number. Their rowids are first put in that order into a work table of
// their own, which the rows are then read along: sorting the rows themselves would hold every
// exported row in memory at once.
void ScriviDocumenti(ScritturaExport& s, char tipo, const QString& tabella,
                     const std::vector<CampoFile>& campi, const QString& descrizione)
{
    const QString ordine = tabella + QStringLiteral("Ordine");
    s.db.Esegui(QStringLiteral("DROP TABLE IF EXISTS temp.") + ordine);
    s.db.Esegui(QStringLiteral("CREATE TEMP TABLE %1 AS SELECT A.rowid AS Id FROM Giustificativi A WHERE A.rowid "
                               "IN (SELECT Id FROM %2) ORDER BY A.GrupOpe, A.Operatore, A.ProgrGiustificativo")
                    .arg(ordine, tabella));
    ScriviRighe(s, tipo,
                QStringLiteral("SELECT %1 FROM %2 O CROSS JOIN Giustificativi A ON A.rowid = O.Id ORDER BY O.rowid")
                    .arg(Colonne(campi), ordine),
                campi, descrizione);
    s.db.Esegui(QStringLiteral("DROP TABLE temp.") + ordine);
}

void DatGiustificativiExp(ScritturaExport& s)
{
    ScriviDocumenti(s, 'A', QStringLiteral("ExportTipoA"),
                    std::vector<CampoFile>(std::begin(CampiDocumento), std::end(CampiDocumento)),
                    QStringLiteral("giustificativo"));
}

void DatNoteAccreditoExp(ScritturaExport& s)
{
    ScriviDocumenti(s, 'B', QStringLiteral("ExportTipoB"), CampiNotaAccredito(),
                    QStringLiteral("nota di accredito"));
}

void DatQuoteParteExp(ScritturaExport& s)
{
    const std::vector<CampoFile> campi(std::begin(CampiQuota), std::end(CampiQuota));
    ScriviRighe(s, 'C',
                QStringLiteral("SELECT %1 FROM QuoteParte A WHERE A.rowid IN (SELECT Id FROM ExportTipoC) AND "
                               "A.IdAttivita IN (SELECT IdAttivita FROM Corsi) ORDER BY A.CodGiustificativo, A.GrupOpe, A.Operatore, "
                               "A.ProgrGiustificativo, A.Cod_MacroVoce, A.Cod_VoceCosto, A.IdAttivita")
                    .arg(Colonne(campi)),
                campi, QStringLiteral("quota parte del giustificativo"));
}

// The work tables go whatever way the export ends.
class TabelleTemporanee
{
public:
    explicit TabelleTemporanee(platform::Database& db) : m_db(db) {}
    ~TabelleTemporanee()
    {
        try {
            EliminaTabelleExport(m_db);
        } catch (const platform::Errore&) {
            // The connection keeps them until it closes; the next export drops them first.
        }
    }
    TabelleTemporanee(const TabelleTemporanee&) = delete;
    TabelleTemporanee& operator=(const TabelleTemporanee&) = delete;

private:
    platform::Database& m_db;
};

QString PercorsoNelFile(const QString& cartella, const QString& nome)
{
    return QDir(platform::PercorsoInterno(cartella)).filePath(nome);
}

// The two folders are one, however the user reached it.
bool StessaCartella(const QString& a, const QString& b)
{
    const auto canonica = [](const QString& cartella) {
        const QFileInfo info(platform::PercorsoInterno(cartella));
        const QString percorso = info.canonicalFilePath();
        return percorso.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : percorso;
    };
    return canonica(a) == canonica(b);
}

void Chiama(const std::function<void()>& funzione)
{
    if (funzione) {
        funzione();
    }
}

// Runs a step of the export; a failure is told ("number - description") and the step runs once more
// in debug mode. False once the failure has been told for the last time.
template <typename Passo>
bool EseguiPasso(platform::Contesto& ctx, const std::function<void()>& fineAttesa, Passo&& passo)
{
    for (int tentativo = 0;; ++tentativo) {
        try {
            passo();
            return true;
        } catch (const AllegatoNonCreato& rifiuto) {
            // The same data would be refused again: no second try.
            Chiama(fineAttesa);
            ctx.messaggi.Mostra(QStringLiteral("Esportazione non effettuata.\r\n\r\n") + rifiuto.motivo,
                                QString(), platform::Icona::Esclamazione);
            return false;
        } catch (const platform::Errore& errore) {
            Chiama(fineAttesa);
            ctx.messaggi.Mostra(platform::NumeroEDescrizione(errore));
            if (!ctx.ModalitaDebug() || tentativo > 0) {
                return false;
            }
        }
    }
}

} // namespace

SelezioneExport SelezioneCorrenteExport(const platform::Contesto& ctx)
{
    SelezioneExport selezione;
    selezione.grupOpe = ctx.GrupOpe;
    selezione.operatore =
        transmission::NumeroSelezione(ctx.Operatore, QStringLiteral("Il codice dell'operatore"));
    selezione.codDiret = transmission::NumeroSelezione(ctx.CodDiret, QStringLiteral("Il numero del bando"));
    selezione.annGest = ctx.AnnGest;
    selezione.numPratica = ctx.NumPratica;
    return selezione;
}

QString NomeAllegato(platform::Contesto& ctx, const SelezioneExport& selezione)
{
    platform::Istruzione installazione(
        ctx.BaseDatiAperta(), QStringLiteral("SELECT NumInstall FROM Installazione ORDER BY rowid LIMIT 1"));
    const QString numero = installazione.Avanza() ? installazione.Testo(0).trimmed() : QString();
    installazione.Reimposta();
    if (numero.isEmpty()) {
        throw platform::Errore(platform::Errore::NessunRecordCorrente,
                               QStringLiteral("Nessun record corrente: la tabella Installazione non contiene "
                                              "il numero d'installazione."));
    }
    ctx.NumInstall = numero;
    const QString nome = QStringLiteral("TORVEXIN_") + QString::number(selezione.codDiret) +
                         QLatin1Char('_') + selezione.annGest + QLatin1Char('_') +
                         frame::SostituisciBarre(selezione.numPratica) + QLatin1Char('_') +
                         ctx.NumInstall + QLatin1Char('.') + selezione.grupOpe +
                         QString::number(selezione.operatore);
    // Every part comes from stored values: the name must stay a bare name in the data folder.
    if (nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\'))) {
        throw AllegatoNonCreato{
            QStringLiteral("Il nome del file di scambio (%1) non è un nome di file valido.").arg(nome)};
    }
    return nome;
}

void CreaTabelleExport(platform::Database& db, const QString& numPratica)
{
    // Each work table holds the rowids of its rows, one per row its join gives: a row's key is
    // unique, so a rowid stands for the whole row in the counts and in the removal of duplicates.
    db.Esegui(
        QStringLiteral(
            "CREATE TEMP TABLE ExportTipoA AS SELECT DISTINCT Giustificativi.rowid AS Id FROM Giustificativi "
            "INNER JOIN QuoteParte ON Giustificativi.ProgrGiustificativo = QuoteParte.ProgrGiustificativo "
            "AND Giustificativi.Operatore = QuoteParte.Operatore AND Giustificativi.GrupOpe = "
            "QuoteParte.GrupOpe INNER JOIN Corsi ON Corsi.IdAttivita = QuoteParte.IdAttivita "
            "WHERE Corsi.NumPratica = ?"),
        {numPratica});
    // A credit note is found by the number of the document it reduces alone.
    db.Esegui(QStringLiteral(
        "CREATE TEMP TABLE ExportTipoB AS SELECT DISTINCT Giustificativi.rowid AS Id FROM Giustificativi "
        "INNER JOIN Giustificativi A ON Giustificativi.Accredito_ProgrGiustificativo = A.ProgrGiustificativo "
        "WHERE A.rowid IN (SELECT Id FROM ExportTipoA)"));
    db.Esegui(QStringLiteral(
                  "CREATE TEMP TABLE ExportTipoC AS SELECT QuoteParte.rowid AS Id FROM Corsi INNER JOIN "
                  "QuoteParte ON Corsi.IdAttivita = QuoteParte.IdAttivita INNER JOIN Giustificativi A ON "
                  "QuoteParte.ProgrGiustificativo = A.ProgrGiustificativo AND QuoteParte.Operatore = "
                  "A.Operatore AND QuoteParte.GrupOpe = A.GrupOpe WHERE Corsi.NumPratica = ? AND A.rowid IN "
                  "(SELECT Id FROM ExportTipoA) ORDER BY QuoteParte.CodGiustificativo"),
              {numPratica});
}

void EliminaDoppioni(platform::Database& db)
{
    platform::Transazione transazione(db);
    for (const char* tabella : {"ExportTipoA", "ExportTipoB", "ExportTipoC"}) {
        const QString nome = QLatin1String(tabella);
        const QString copia = nome + QLatin1Char('2');
        db.Esegui(QStringLiteral("DROP TABLE IF EXISTS temp.") + copia);
        db.Esegui(QStringLiteral("CREATE TEMP TABLE %1 AS SELECT DISTINCT * FROM %2").arg(copia, nome));
        db.Esegui(QStringLiteral("DELETE FROM ") + nome);
        db.Esegui(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(nome, copia));
        db.Esegui(QStringLiteral("DROP TABLE temp.") + copia);
    }
    transazione.Conferma();
}

void EliminaTabelleExport(platform::Database& db)
{
    for (const char* tabella : TabelleExport) {
        db.Esegui(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(QLatin1String(tabella)));
    }
}

QString ContaRecordExport(platform::Database& db)
{
    QString testo;
    for (const char* tabella : {"ExportTipoA", "ExportTipoB", "ExportTipoC"}) {
        const QString nome = QLatin1String(tabella);
        testo += nome + QStringLiteral(" - numero record = ") +
                 db.ValoreScalare(QStringLiteral("SELECT count(*) FROM %1").arg(nome)).toString() +
                 QStringLiteral("\r\n");
    }
    return testo;
}

void ScriviFileExport(platform::Database& db, const SelezioneExport& selezione, const QString& numInstall,
                      const std::function<void(QByteArray&)>& scarica)
{
    ScritturaExport s(db, selezione, numInstall, scarica);
    DatIntest(s);
    const QByteArray intestazione = s.testo;
    DatGiustificativiExp(s);
    DatNoteAccreditoExp(s);
    DatQuoteParteExp(s);
    // The trailer repeats the header.
    s.testo += intestazione;
    s.Consegna(true);
}

QByteArray TestoFileExport(platform::Database& db, const SelezioneExport& selezione,
                           const QString& numInstall)
{
    QByteArray testo;
    ScriviFileExport(db, selezione, numInstall, [&](QByteArray& parte) { testo += parte; });
    return testo;
}

QString CreaFileExport(platform::Contesto& ctx, const SelezioneExport& selezione,
                       const std::function<void()>& fineAttesa)
{
    platform::Database& db = ctx.BaseDatiAperta();
    TabelleTemporanee tabelle(db);
    QString nome;
    const bool preparato = EseguiPasso(ctx, fineAttesa, [&] {
        EliminaTabelleExport(db);
        CreaTabelleExport(db, selezione.numPratica);
        if (ctx.ModalitaDebug()) {
            Chiama(fineAttesa);
            ctx.messaggi.Mostra(ContaRecordExport(db));
        }
        EliminaDoppioni(db);
        if (ctx.ModalitaDebug()) {
            ctx.messaggi.Mostra(ContaRecordExport(db));
        }
        nome = NomeAllegato(ctx, selezione);
    });
    if (!preparato) {
        return QString();
    }
    const QString percorso = PercorsoNelFile(ctx.CartellaDati, nome);
    if (QFileInfo::exists(percorso)) {
        Chiama(fineAttesa);
        if (ctx.messaggi.Mostra(QStringLiteral("Esiste già un file ") + platform::PercorsoNativo(percorso) +
                                    QStringLiteral(" nella cartella \r\n\r\nsovrascriverlo?"),
                                QStringLiteral("Sovrascrittura"), platform::Icona::Nessuna,
                                platform::Pulsanti::SiNo) != platform::Risposta::Si) {
            return QString();
        }
    }
    // The file is written under a temporary name as its lines are made and renamed into place when
    // complete: a refusal or a failure leaves no part of it.
    const bool scritto = EseguiPasso(ctx, fineAttesa, [&] {
        platform::FileSicuro::ScritturaGraduale file(percorso, ctx.SondaFile, true);
        ScriviFileExport(db, selezione, ctx.NumInstall, [&](QByteArray& parte) { file.Aggiungi(parte); });
        file.Completa();
    });
    return scritto ? nome : QString();
}

QString CartellaConSeparatore(const QString& cartella)
{
    const QString nativa = platform::PercorsoNativo(cartella);
    return nativa.endsWith(QDir::separator()) ? nativa : nativa + QDir::separator();
}

bool EsportaInCartella(platform::Contesto& ctx, const QString& cartella,
                       const std::function<void()>& fineAttesa)
{
    const QString scelta = CartellaConSeparatore(cartella);
    ctx.FileTrasmissione.clear();
    SelezioneExport selezione;
    try {
        selezione = SelezioneCorrenteExport(ctx);
    } catch (const AllegatoNonCreato& rifiuto) {
        Chiama(fineAttesa);
        ctx.messaggi.Mostra(QStringLiteral("Esportazione non effettuata.\r\n\r\n") + rifiuto.motivo,
                            QString(), platform::Icona::Esclamazione);
        return false;
    }
    const QString nome = CreaFileExport(ctx, selezione, fineAttesa);
    ctx.FileTrasmissione = nome;
    if (nome.isEmpty()) {
        return false;
    }
    const QString origine = PercorsoNelFile(ctx.CartellaDati, nome);
    const QString destinazione = PercorsoNelFile(scelta, nome);
    const bool altrove = !StessaCartella(ctx.CartellaDati, scelta);
    const auto erroreCopia = [&](const platform::Errore& errore) {
        Chiama(fineAttesa);
        ctx.messaggi.Mostra(QStringLiteral("Errore ") + QString::number(errore.Numero()) +
                                QStringLiteral("\r\n") + errore.Descrizione(),
                            QStringLiteral("Errore sul floppy disk"), platform::Icona::Esclamazione);
    };
    if (altrove) {
        try {
            platform::FileSicuro::OpzioniSostituzione opzioni;
            opzioni.soloProprietario = true;
            opzioni.sonda = ctx.SondaFile;
            frame::RegistraCartellaArchivio(ctx, QFileInfo(platform::PercorsoInterno(destinazione)).absolutePath());
            platform::FileSicuro::Sostituisci(origine, destinazione, opzioni);
        } catch (const platform::Errore& errore) {
            // The chosen folder is named, and what is wrong with it when it is the folder itself.
            const QFileInfo info(platform::PercorsoInterno(cartella));
            const QString motivo = !info.exists()  ? QStringLiteral("la cartella non esiste.")
                                   : !info.isDir() ? QStringLiteral("il percorso scelto non è una cartella.")
                                                   : errore.Descrizione();
            erroreCopia(platform::Errore(errore.Numero(),
                                         QStringLiteral("Impossibile copiare il file %1 nella cartella %2: %3")
                                             .arg(nome, scelta, motivo)));
            return false;
        }
    }
    Chiama(fineAttesa);
    ctx.messaggi.Mostra(QStringLiteral("Esportazione effettuata.\r\n\r\nIl file <") + nome +
                            QStringLiteral("> è stato salvato nella cartella : \r\n\r\n") + scelta,
                        QStringLiteral("Esportazione"), platform::Icona::Informazione);
    if (altrove && !QFile::remove(origine)) {
        erroreCopia(platform::Errore(
            platform::Errore::ErroreAccessoFile,
            QStringLiteral("Impossibile eliminare il file %1.").arg(platform::PercorsoNativo(origine))));
    }
    return true;
}

} // namespace exchange
