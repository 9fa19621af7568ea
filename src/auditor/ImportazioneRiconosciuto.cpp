#include "auditor/ImportazioneRiconosciuto.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <QFileInfo>
#include <QRegularExpression>

#include "frame/Formattazione.h"
#include "frame/Manutenzione.h"
#include "platform/Centesimi.h"
#include "platform/Errore.h"
#include "platform/FoglioCalcolo.h"
#include "rules/EsportazioneRevisori.h"
#include "rules/StatoRendiconto.h"
#include "frame/NomiFile.h"

namespace auditor {

namespace {

using rules::TipoColonnaRevisori;

// The last column the import reads.
constexpr int UltimaColonnaLetta = 23; // W

bool NumeroSemplice(const QString& testo)
{
    static const QRegularExpression numero(QStringLiteral("^-?\\d+([.,]\\d+)?$"));
    return numero.match(testo.trimmed()).hasMatch();
}

double ValoreNumeroSemplice(const QString& testo)
{
    return QString(testo.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

bool DataSemplice(const QString& testo)
{
    return QDate::fromString(testo.trimmed(), QStringLiteral("dd/MM/yyyy")).isValid();
}

// The cell read as its column's field, or an invalid QVariant with ok false when it cannot be.
QVariant Converti(const QVariant& cella, TipoColonnaRevisori tipo, bool& ok)
{
    ok = true;
    if (!cella.isValid()) {
        return {};
    }
    switch (tipo) {
    case TipoColonnaRevisori::Titolare:
    case TipoColonnaRevisori::Testo:
        return cella.typeId() == QMetaType::Double ? QVariant(frame::TestoNumeroInvariante(cella)) : cella;
    case TipoColonnaRevisori::Numero:
    case TipoColonnaRevisori::Importo:
    case TipoColonnaRevisori::ImportoPunto:
        if (cella.typeId() == QMetaType::Double) {
            return cella;
        }
        if (cella.typeId() == QMetaType::QString && NumeroSemplice(cella.toString())) {
            return ValoreNumeroSemplice(cella.toString());
        }
        break;
    case TipoColonnaRevisori::Data:
        if (cella.typeId() == QMetaType::QDate || cella.typeId() == QMetaType::Double) {
            return cella;
        }
        if (cella.typeId() == QMetaType::QString && DataSemplice(cella.toString())) {
            return QDate::fromString(cella.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
        }
        break;
    }
    ok = false;
    return {};
}

QString TestoCella(const QVariant& cella)
{
    if (cella.typeId() == QMetaType::QDate) {
        return cella.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    return cella.toString();
}

const QString TitoloErrore = QStringLiteral("Lettura file XLSX");

// The columns read, with what each gives the row: worked out once, not for every cell.
enum class Campo
{
    Altro,
    Contatore,
    Attivita,
    Riconosciuto,
    Vidimati
};
struct Colonna
{
    int numero;
    const rules::ColonnaRevisori* revisori;
    Campo campo;
};

const std::vector<Colonna>& ColonneLette()
{
    static const std::vector<Colonna> colonne = [] {
        std::vector<Colonna> elenco;
        for (const rules::ColonnaRevisori& colonna : rules::ColonneRevisori()) {
            const int numero = platform::FoglioCalcolo::NumeroColonna(QLatin1String(colonna.lettera));
            if (numero > UltimaColonnaLetta) {
                continue;
            }
            const QLatin1String campo(colonna.campo);
            elenco.push_back({numero, &colonna,
                              campo == QLatin1String("CodGiustificativo")     ? Campo::Contatore
                              : campo == QLatin1String("IdAttivita")          ? Campo::Attivita
                              : campo == QLatin1String("ImportoRiconosciuto") ? Campo::Riconosciuto
                              : campo == QLatin1String("NumDocVidimati")      ? Campo::Vidimati
                                                                              : Campo::Altro});
        }
        return elenco;
    }();
    return colonne;
}

// Whether the cells are a row of data: the rows end at the first whose column A is empty.
bool RigaDiDati(const std::vector<QVariant>& celle)
{
    return celle.front().isValid() && !TestoCella(celle.front()).isEmpty();
}

// The cells of a row into the row the import uses; false, with the message naming the row, the
// column and the cell's text, at the first cell its field cannot take.
bool LeggiRiga(const std::vector<QVariant>& celle, int riga, RigaRiconosciuto& letta, QString& errore)
{
    letta.riga = riga;
    for (const Colonna& colonna : ColonneLette()) {
        const QVariant& cella = celle[static_cast<std::size_t>(colonna.numero - 1)];
        bool ok = false;
        const QVariant valore = Converti(cella, colonna.revisori->tipo, ok);
        // The row id must be a whole number: it is the only key of the share.
        if (ok && colonna.campo == Campo::Contatore &&
            (!valore.isValid() || valore.toDouble() != std::floor(valore.toDouble()))) {
            ok = false;
        }
        if (ok && colonna.campo == Campo::Vidimati && valore.isValid() &&
            (valore.toDouble() != std::floor(valore.toDouble()) || valore.toDouble() < 0 ||
             valore.toDouble() > 32767)) {
            ok = false;
        }
        if (!ok) {
            errore = QStringLiteral("Riga %1, colonna %2: il valore \"%3\" non è valido per il campo %4.")
                         .arg(riga)
                         .arg(QLatin1String(colonna.revisori->lettera), TestoCella(cella),
                              QLatin1String(colonna.revisori->campo));
            return false;
        }
        switch (colonna.campo) {
        case Campo::Contatore:
            letta.contatoreQP = static_cast<qint64>(valore.toDouble());
            break;
        case Campo::Attivita:
            letta.idAttivita = valore.isValid() ? QVariant(static_cast<qint64>(valore.toDouble())) : QVariant();
            break;
        case Campo::Riconosciuto:
            letta.importoRiconosciuto =
                valore.isValid() ? QVariant(platform::ArrotondaCentesimi(valore.toDouble())) : QVariant();
            break;
        case Campo::Vidimati:
            letta.numDocVidimati = valore.isValid() ? QVariant(static_cast<int>(valore.toDouble())) : QVariant();
            break;
        case Campo::Altro:
            break;
        }
    }
    return true;
}

// The workbook read on a thread of its own, handed over a batch of rows at a time: the shares are
// updated while the rest of the workbook is still being read. The thread touches nothing but the
// workbook; it stops at the first cell its field cannot take, or when the reading is dropped.
class LetturaParallela
{
public:
    explicit LetturaParallela(const QString& percorso) : m_filo([this, percorso] { Leggi(percorso); }) {}
    ~LetturaParallela()
    {
        {
            const std::lock_guard<std::mutex> blocco(m_mutex);
            m_ferma = true;
        }
        m_cambio.notify_all();
        m_filo.join();
    }
    LetturaParallela(const LetturaParallela&) = delete;
    LetturaParallela& operator=(const LetturaParallela&) = delete;

    // The next batch of rows; false once the rows are over, or the reading stopped at a fault.
    bool Prossime(std::vector<RigaRiconosciuto>& righe)
    {
        std::unique_lock<std::mutex> blocco(m_mutex);
        m_cambio.wait(blocco, [this] { return !m_lotti.empty() || m_finita; });
        if (m_lotti.empty()) {
            return false;
        }
        righe = std::move(m_lotti.front());
        m_lotti.pop_front();
        m_cambio.notify_all();
        return true;
    }
    // Once Prossime has said there is no more: the message of the first cell refused, and the
    // failure that kept the workbook from being read.
    const QString& Rifiuto() const { return m_rifiuto; }
    const std::optional<platform::Errore>& Guasto() const { return m_guasto; }

private:
    static constexpr std::size_t RighePerLotto = 512;
    // Batches read ahead of the updates, at most: the memory stays bounded whatever the workbook.
    static constexpr std::size_t LottiInAttesa = 8;

    void Leggi(const QString& percorso)
    {
        std::vector<RigaRiconosciuto> lotto;
        lotto.reserve(RighePerLotto);
        QString rifiuto;
        std::optional<platform::Errore> guasto;
        try {
            const platform::FoglioCalcolo foglio(percorso);
            for (int riga = rules::PrimaRigaRevisori;; ++riga) {
                const std::vector<QVariant> celle = foglio.CelleRiga(1, riga, UltimaColonnaLetta);
                if (!RigaDiDati(celle)) {
                    break;
                }
                RigaRiconosciuto letta;
                if (!LeggiRiga(celle, riga, letta, rifiuto)) {
                    break;
                }
                lotto.push_back(std::move(letta));
                if (lotto.size() == RighePerLotto && !Consegna(lotto)) {
                    return;
                }
            }
        } catch (const platform::Errore& errore) {
            guasto = errore;
        } catch (const std::exception& errore) {
            guasto = platform::Errore(0, QString::fromLocal8Bit(errore.what()));
        }
        Consegna(lotto);
        const std::lock_guard<std::mutex> blocco(m_mutex);
        m_rifiuto = rifiuto;
        m_guasto = guasto;
        m_finita = true;
        m_cambio.notify_all();
    }

    // Hands a batch over, waiting while enough are queued; false when the reading is dropped.
    bool Consegna(std::vector<RigaRiconosciuto>& lotto)
    {
        std::unique_lock<std::mutex> blocco(m_mutex);
        m_cambio.wait(blocco, [this] { return m_lotti.size() < LottiInAttesa || m_ferma; });
        if (m_ferma) {
            return false;
        }
        if (!lotto.empty()) {
            m_lotti.push_back(std::move(lotto));
            lotto = {};
            lotto.reserve(RighePerLotto);
            m_cambio.notify_all();
        }
        return true;
    }

    std::mutex m_mutex;
    std::condition_variable m_cambio;
    std::deque<std::vector<RigaRiconosciuto>> m_lotti;
    bool m_finita = false;
    bool m_ferma = false;
    QString m_rifiuto;
    std::optional<platform::Errore> m_guasto;
    // Last: the thread starts once everything it uses exists.
    std::thread m_filo;
};

// The activity's shares and what the workbook's rows do to them: the rows written, and each row
// left out with its reason, counted by reason for the box that says why nothing was imported.
class AbbinamentoQuote
{
public:
    explicit AbbinamentoQuote(platform::Contesto& ctx)
        : m_idAttivita(ctx.IdAttivita),
          m_altrove(ctx.BaseDatiAperta(),
                    QStringLiteral("SELECT IdAttivita FROM QuoteParte WHERE CodGiustificativo = ?"))
    {
        platform::Istruzione query(ctx.BaseDatiAperta(),
                                   QStringLiteral("SELECT CodGiustificativo, QuotaParteEuro FROM QuoteParte "
                                                  "WHERE IdAttivita = ? AND ProgrGiustificativo <> '000000'"));
        query.Lega(1, static_cast<qint64>(m_idAttivita));
        while (query.Avanza()) {
            m_quote.emplace(query.Intero(0), query.Reale(1));
        }
    }

    // True when the row is to be written; otherwise it is counted and listed with its reason.
    bool DaScrivere(const RigaRiconosciuto& riga)
    {
        ++righe;
        // A row that names another activity in column F is another workbook's, whatever its row id.
        if (riga.idAttivita.isValid() && riga.idAttivita.toLongLong() != static_cast<qint64>(m_idAttivita)) {
            ++altreAttivita;
            Escludi(riga, QStringLiteral("riga %1: quota parte %2 dell'attività %3, non dell'attività selezionata")
                              .arg(riga.riga)
                              .arg(riga.contatoreQP)
                              .arg(riga.idAttivita.toLongLong()));
            return false;
        }
        const auto quota = m_quote.find(riga.contatoreQP);
        if (quota == m_quote.end()) {
            // Another activity's share (or the flat-rate one), or none at all: either tells the user
            // that the workbook is not this activity's.
            m_altrove.Lega(1, riga.contatoreQP);
            const bool altrove = m_altrove.Avanza();
            m_altrove.Reimposta();
            ++(altrove ? altreAttivita : inesistenti);
            Escludi(riga, QStringLiteral("riga %1: quota parte %2 non appartenente all'attività")
                              .arg(riga.riga)
                              .arg(riga.contatoreQP));
            return false;
        }
        if (riga.importoRiconosciuto.isValid() &&
            platform::ConfrontaImporti(riga.importoRiconosciuto.toDouble(), quota->second) > 0) {
            ++superiori;
            Escludi(riga, QStringLiteral("riga %1: importo riconosciuto superiore alla quota parte %2")
                              .arg(riga.riga)
                              .arg(riga.contatoreQP));
            return false;
        }
        ++scritte;
        return true;
    }

    qint64 NumeroQuote() const { return static_cast<qint64>(m_quote.size()); }
    // The rows left out in the workbook's order (they are met in the order they are written).
    RigheEscluse Escluse()
    {
        std::sort(m_escluse.begin(), m_escluse.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        RigheEscluse righe;
        righe.reserve(static_cast<qsizetype>(m_escluse.size()));
        for (auto& [numero, testo] : m_escluse) {
            righe << std::move(testo);
        }
        m_escluse.clear();
        return righe;
    }

    qint64 righe = 0;
    qint64 scritte = 0;
    qint64 altreAttivita = 0;
    qint64 inesistenti = 0;
    qint64 superiori = 0;

private:
    void Escludi(const RigaRiconosciuto& riga, QString motivo) { m_escluse.emplace_back(riga.riga, std::move(motivo)); }

    long m_idAttivita;
    std::vector<std::pair<int, QString>> m_escluse;
    std::unordered_map<qint64, double> m_quote;
    platform::Istruzione m_altrove;
};

QString Conteggio(qint64 numero)
{
    return frame::FormattaImporto(static_cast<double>(numero), QStringLiteral("#,##0"));
}

// Why a workbook gave nothing to import, one reason a line.
QString MotivoNessunaImportazione(const QString& nome, const AbbinamentoQuote& abbinamento)
{
    if (abbinamento.righe == 0) {
        return QStringLiteral("Il file '%1' non contiene righe di quote parte: la cella A%2 è vuota.")
            .arg(nome)
            .arg(rules::PrimaRigaRevisori);
    }
    QStringList motivi;
    if (abbinamento.altreAttivita + abbinamento.inesistenti > 0) {
        motivi << QStringLiteral("Righe del file '%1' con quote parte che non sono dell'attività selezionata: %2 su "
                                 "%3 (di altre attività: %4; assenti dalla base dati: %5). Il file è probabilmente di "
                                 "un'altra pratica o di un'altra attività.")
                      .arg(nome, Conteggio(abbinamento.altreAttivita + abbinamento.inesistenti),
                           Conteggio(abbinamento.righe), Conteggio(abbinamento.altreAttivita),
                           Conteggio(abbinamento.inesistenti));
    }
    if (abbinamento.superiori > 0) {
        motivi << QStringLiteral("Righe con un importo riconosciuto superiore all'importo della quota parte: %1.")
                      .arg(Conteggio(abbinamento.superiori));
    }
    return motivi.join(QStringLiteral("\r\n"));
}

} // namespace

LetturaRiconosciuto LeggiFoglioRiconosciuto(const platform::FoglioCalcolo& foglio)
{
    LetturaRiconosciuto lettura;
    for (int riga = rules::PrimaRigaRevisori;; ++riga) {
        const std::vector<QVariant> celle = foglio.CelleRiga(1, riga, UltimaColonnaLetta);
        if (!RigaDiDati(celle)) {
            return lettura;
        }
        RigaRiconosciuto letta;
        if (!LeggiRiga(celle, riga, letta, lettura.errore)) {
            lettura.righe.clear();
            return lettura;
        }
        lettura.righe.push_back(std::move(letta));
    }
}

QString NomeFoglioRiconosciuto(platform::Contesto& ctx)
{
    return QStringLiteral("Export_") + frame::SostituisciBarre(ctx.NumPratica) + QStringLiteral(".xlsx");
}

std::optional<RigheEscluse> CmdImportaRiconosciutoExcel(platform::Contesto& ctx)
{
    ctx.messaggi.Mostra(QStringLiteral("Si ricorda che questa funzione può essere utilizzata solo dai signori "
                                       "REVISORI."),
                        QStringLiteral("Sezione ad Accesso Riservato."), platform::Icona::Informazione);
    if (!rules::EsisteRichiestaRevisore(ctx)) {
        ctx.messaggi.Mostra(QStringLiteral("Per la pratica selezionata non è stata  effettuata la richiesta del "
                                           "revisore.\r\nOperazione di aggiornamento non effettuable"),
                            QStringLiteral("Dati Consuntivo non consolidati."), platform::Icona::Informazione);
        return std::nullopt;
    }
    if (rules::EsistonoQuoteParteMV(ctx)) {
        ctx.messaggi.Mostra(QStringLiteral("Risultano essere state gestite una o più macrovoci nella sezione "
                                           "riconosciuto.\r\nPer poter effettuare l'importazione esse devono essere "
                                           "rimosse."),
                            QStringLiteral("Avvenuta gestione riconosciuto macrovoci."), platform::Icona::Informazione);
        return std::nullopt;
    }
    if (ctx.RendicontoTrasmesso) {
        ctx.messaggi.Mostra(QStringLiteral("Per la pratica selezionata è già avvenuta la stampa del modello R1.\r\n"
                                           "Operazione di aggiornamento non effettuable"),
                            QStringLiteral("Pratica Bloccata"), platform::Icona::Informazione);
        return std::nullopt;
    }
    return ImportaDatiPraticaExcel(ctx);
}

RigheEscluse ImportaDatiPraticaExcel(platform::Contesto& ctx)
{
    if (ctx.messaggi.Mostra(
            QStringLiteral("Confermando l'operazione verrà effettuato l'aggiornamento dell'importo riconosciuto per "
                           "tutte le quote parte collegate alla pratica.\r\n"
                           "(Si fa presente che le eventuali quote parte realtive ai CIF sono escluse "
                           "dall'aggiornamento e dovranno essere verificate 'manualmente'.)\r\n"
                           "Successivamente all'aggiornamento sarà opportuno effettuare una verifica dei valori "
                           "importati.\r\n"
                           "Procedere con l'aggiornamento?\r\n"),
            QStringLiteral("Conferma aggiornamento Importo Riconosciuto da file .XLS"), platform::Icona::Nessuna,
            platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return {};
    }
    ctx.messaggi.Mostra(QStringLiteral("Verrà ora effettuata una copia di back up della base dati di TORVEXIN in "
                                       "modo da poterla ripristinare in caso di anomalie."));
    QString etichetta = QStringLiteral("CopiaBackUp base dati");
    try {
        const QString nome = NomeFoglioRiconosciuto(ctx);
        const QString percorso = ctx.PercorsoInCartellaProgramma(nome);
        // The workbook is read from now on, on a thread of its own, while the copy is made and its
        // box waits for the user, then while the shares are written.
        std::optional<LetturaParallela> lettura;
        if (QFileInfo::exists(percorso)) {
            lettura.emplace(percorso);
        }
        const QString copia = frame::CopiaBaseDatiIn(
            ctx, ctx.CartellaProgramma(),
            QStringLiteral("Export-%1-%2-TORVEXIN")
                .arg(frame::SostituisciBarre(ctx.NumPratica), frame::TimbroCopia(ctx.Adesso())));
        ctx.messaggi.Mostra(QStringLiteral("E' stato creato il file ") + copia, QStringLiteral("Copia di sicurezza"),
                            platform::Icona::Informazione);

        etichetta = QStringLiteral("Verifica presenza file ") + percorso;
        if (!lettura) {
            const QString cartella = ctx.CartellaProgramma();
            ctx.messaggi.Mostra(QStringLiteral("Il file '%1' necessario per effettuare l'importazione dei dati non è "
                                               "presente nella cartella %2\r\n"
                                               "Non è possibile precedere alla importazione dei dati.\r\n"
                                               "Recuperare il file ed inserirlo nella cartella %2\r\n"
                                               "quindi rieseguire l'operazione")
                                    .arg(nome, cartella));
            return {};
        }

        etichetta = QStringLiteral("Aggiornamento quote parte");
        platform::Database& db = ctx.BaseDatiAperta();
        AbbinamentoQuote abbinamento(ctx);
        // Every write waits in one transaction until the whole workbook has been read and accepted:
        // a refusal, a count the user does not confirm or a failure leaves the shares as they were.
        std::optional<platform::Transazione> transazione(std::in_place, db);
        {
            platform::Istruzione aggiorna(db, QStringLiteral("UPDATE QuoteParte SET ImportoRiconosciuto = ?, "
                                                             "NumDocVidimati = ? WHERE CodGiustificativo = ?"));
            std::vector<RigaRiconosciuto> lotto;
            while (lettura->Prossime(lotto)) {
                // In the order of the row ids, the table's own, each page is touched once.
                std::sort(lotto.begin(), lotto.end(), [](const RigaRiconosciuto& a, const RigaRiconosciuto& b) {
                    return a.contatoreQP < b.contatoreQP;
                });
                for (const RigaRiconosciuto& riga : lotto) {
                    if (abbinamento.DaScrivere(riga)) {
                        aggiorna.Reimposta();
                        aggiorna.Lega(1, riga.importoRiconosciuto)
                            .Lega(2, riga.numDocVidimati)
                            .Lega(3, riga.contatoreQP);
                        aggiorna.Esegui();
                    }
                }
            }
        }
        if (lettura->Guasto()) {
            etichetta = QStringLiteral("Apertura file XLSX");
            throw *lettura->Guasto();
        }
        if (!lettura->Rifiuto().isEmpty()) {
            transazione.reset();
            ctx.messaggi.Mostra(lettura->Rifiuto() + QStringLiteral("\r\nNessun dato è stato modificato."),
                                TitoloErrore, platform::Icona::Informazione);
            return {};
        }
        const RigheEscluse escluse = abbinamento.Escluse();
        if (abbinamento.scritte == 0) {
            // Another project's workbook, or one without rows: nothing is written, and the user is
            // told why rather than that the import was made.
            transazione.reset();
            ctx.messaggi.Mostra(QStringLiteral("Nessun dato è stato importato.\r\n") +
                                    MotivoNessunaImportazione(nome, abbinamento),
                                QStringLiteral("Importazione non effettuata"), platform::Icona::Esclamazione);
            return escluse;
        }
        if (abbinamento.NumeroQuote() != abbinamento.righe &&
            ctx.messaggi.Mostra(QStringLiteral("Attenzione: il numero di quote parte presenti nel file excel "
                                               "dfferisce dal numero di qqpp presenti nella base dati.\r\n"
                                               "Procedere comunque con l'aggiornamento?"),
                                QStringLiteral("Probabili anomalie nella importazione (parziale)"),
                                platform::Icona::Nessuna, platform::Pulsanti::SiNo) != platform::Risposta::Si) {
            return {};
        }
        transazione->Conferma();
        transazione.reset();
        QString chiusura = QStringLiteral("L'importazione dei dati è stata effettuata.\r\n");
        if (!escluse.isEmpty()) {
            chiusura += QStringLiteral("Righe del file importate: %1; righe non importate: %2 (elencate nella "
                                       "finestra che segue).")
                            .arg(Conteggio(abbinamento.scritte), Conteggio(escluse.size()));
        }
        ctx.messaggi.Mostra(chiusura);
        return escluse;
    } catch (const platform::Errore& errore) {
        ctx.messaggi.Mostra(QStringLiteral("Si è verificato il seguente errore \r\n%1 - %2\r\n"
                                           "Non è stato possibile creare il file .xls per la pratica %3\r\n"
                                           "Contattare l'assistenza tecnica riportando questo messaggio")
                                .arg(errore.Numero())
                                .arg(errore.Descrizione(), ctx.NumPratica),
                            etichetta, platform::Icona::Informazione);
    }
    return {};
}

} // namespace auditor
