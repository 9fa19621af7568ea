/*
 * Downloads the check lists of a project's operations from the services and stores them in the
 * local database. The first stage, ScaricaDatiOperazioniPratica, creates missing headers and fills
 * in their numbers; the second, ScaricaVociOperazioniPratica, loads the items and copies onto them
 * the number it reads from the header, so it should follow the first. Requests go through
 * Richiesta, inside steps run by Protetto, which turns exceptions into a false result. The steps
 * share NumCheckListCorrente, the number being handled, set to 0 when a step fails, and the
 * context's CampiRecord, which holds the fields of the last short answer split.
 */
#include "checklists/ScaricoCheckList.h"

#include <limits>
#include <vector>

#include <QDate>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "checklists/DatiCheckList.h"
#include "frame/FileCartelle.h"
#include "frame/RoutineComuni.h"
#include "platform/Database.h"
#include "platform/RichiestaServizio.h"
#include "platform/TestoAnsi.h"
#include "server/Record.h"

namespace checklists {

namespace {

const QString SezioneTest = QStringLiteral("scaricoTEST");
// The part of a test address that gives way to the chosen database: with choice "B", "PELVANtest"
// becomes "PELVANB".
const QString SegnapostoTest = QStringLiteral("PELVANtest");
const QString TestoAggiornamento = QStringLiteral("Aggiornamento check list...");
// The items' bundle is one file of one line per control: a few hundred lines, far below this.
constexpr qint64 LimiteListaControlli = 4 * 1024 * 1024;

void Chiama(const std::function<void()>& funzione)
{
    // Calling an empty std::function throws, so this test is what makes the window's callbacks
    // optional.
    if (funzione) {
        funzione();
    }
}

QString Descrizione(const std::exception& errore)
{
    // The program's own errors carry their text as a QString; other exceptions offer only what(),
    // read in the system's 8-bit encoding.
    if (const auto* nostro = dynamic_cast<const platform::Errore*>(&errore)) {
        return nostro->Descrizione();
    }
    return QString::fromLocal8Bit(errore.what());
}

// A whole number as the server writes it; anything else is a conversion error.
long Intero(const QString& testo)
{
    bool numero = false;
    const qlonglong valore = testo.trimmed().toLongLong(&numero);
    // The range test matters where long is 32 bits wide, as on Windows: 3000000000 would otherwise
    // be cut to a different number. Text such as "12a" or an empty field is refused as well, while
    // " 12 " gives 12.
    if (!numero || valore < std::numeric_limits<long>::min() || valore > std::numeric_limits<long>::max()) {
        throw platform::Errore::Conversione(testo);
    }
    return static_cast<long>(valore);
}

// An optional whole number: NULL when empty.
QVariant InteroOpzionale(const QString& testo)
{
    // Only an empty field becomes NULL; text that isn't a number still throws, so bad data is not
    // stored as missing data.
    return testo.trimmed().isEmpty() ? QVariant() : QVariant(static_cast<qlonglong>(Intero(testo)));
}

// A "dd/mm/yyyy" date of the server: NULL when empty.
QVariant DataOpzionale(const QString& testo)
{
    if (testo.trimmed().isEmpty()) {
        return {};
    }
    // The two-digit form is tried first, then the short one, so both "05/03/2016" and "5/3/2016"
    // are read. Text that fits neither throws.
    QDate data = QDate::fromString(testo.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        data = QDate::fromString(testo.trimmed(), QStringLiteral("d/M/yyyy"));
    }
    if (!data.isValid()) {
        throw platform::Errore::Conversione(testo);
    }
    return data;
}

QString SenzaFineRiga(QString testo)
{
    // Removes each CR LF pair, inside the text as well as at its end, so that no field of a
    // one-record answer carries a line break.
    return testo.remove(QStringLiteral("\r\n"));
}

} // namespace

ScaricoCheckList::ScaricoCheckList(platform::Contesto& ctx, InterfacciaScarico interfaccia)
    : m_ctx(ctx), m_ui(std::move(interfaccia))
{}

// Runs a step and reports only whether it ended without an exception: a step that gives up with a
// plain return still yields true. Callers therefore keep the real outcome in a captured variable,
// and reset it at the start of the step because the step can run twice.
bool ScaricoCheckList::Protetto(const std::function<void()>& passo)
{
    for (int tentativo = 0;; ++tentativo) {
        try {
            passo();
            return true;
        } catch (const std::exception&) {
            // Debug mode tries the failed step once more, then fails as in normal mode.
            if (!m_ctx.ModalitaDebug() || tentativo > 0) {
                return false;
            }
            m_ctx.messaggi.Mostra(QStringLiteral("Resume"));
        }
    }
}

QString ScaricoCheckList::SceltaDatabase()
{
    // Outside debug mode, or without a way to ask, the answer is production and no question is
    // shown.
    if (!m_ctx.ModalitaDebug() || !m_ui.ChiediTesto) {
        return QStringLiteral("P");
    }
    // The settings object has one current section, shared with the rest of the program. It is
    // noted here and put back after the reads, or later reads elsewhere would look in the test
    // section.
    const QString sezionePrecedente = m_ctx.FileINI.Sezione();
    m_ctx.FileINI.SetSezione(SezioneTest);
    QStringList righe{QStringLiteral("Da quale DB vuoi scaricare i dati?")};
    for (const char* lettera : {"A", "B", "C"}) {
        righe << QStringLiteral("digitare '") + QLatin1String(lettera) + QStringLiteral("' per ") +
                     m_ctx.FileINI.Leggi(QStringLiteral("NomeDB") + QLatin1String(lettera),
                                         QStringLiteral("DB di test ") + QLatin1String(lettera));
    }
    m_ctx.FileINI.SetSezione(sezionePrecedente);
    righe << QStringLiteral("digitare 'P' per DB di Produzione")
          << QStringLiteral("(Accertarsi che il file .ini contenga i rifermenti a i servizi di TEST)");
    // Repeats until the answer is one of the four letters. Lower case is accepted, and a cancelled
    // question counts as an empty answer, so it is asked again.
    for (;;) {
        const QString risposta =
            m_ui.ChiediTesto(righe.join(QLatin1Char('\n')), QStringLiteral("Scelta DB Produzione o test"))
                .value_or(QString())
                .toUpper();
        if (risposta == QLatin1String("A") || risposta == QLatin1String("B") || risposta == QLatin1String("C") ||
            risposta == QLatin1String("P")) {
            return risposta;
        }
    }
}

// Builds a service's address. For production it is the configured value, completed with the base
// address when it is only a path; for a test database it comes from the test section.
QString ScaricoCheckList::IndirizzoServizio(const QString& chiave, const QString& scelta)
{
    if (scelta == QLatin1String("P")) {
        const QString valore = platform::LeggiIndirizzoServizio(m_ctx, chiave);
        const QString base = platform::BasePathServizi(m_ctx);
        // A bare path hangs off the services' base address.
        if (valore.isEmpty() || valore.contains(QLatin1String("://")) || base.isEmpty()) {
            return valore;
        }
        return platform::ConBasePathServizi(valore, base);
    }
    const QString sezionePrecedente = m_ctx.FileINI.Sezione();
    m_ctx.FileINI.SetSezione(SezioneTest);
    // Test entries carry the suffix "test" after the service's key; a missing entry gives an empty
    // address.
    QString valore = m_ctx.FileINI.Leggi(chiave + QStringLiteral("test"), QString());
    m_ctx.FileINI.SetSezione(sezionePrecedente);
    return valore.replace(SegnapostoTest, QStringLiteral("PELVAN") + scelta);
}

// Sends one request and returns the answer, or nullopt when the service call failed. Callers leave
// their step with a plain return on nullopt, so Protetto doesn't repeat a failed request. With
// completa false the window is not prepared and no database is asked for: the request goes to
// production.
std::optional<QString> ScaricoCheckList::Richiesta(const QString& chiave, const platform::CorpoModulo& corpo,
                                                   bool completa)
{
    if (completa) {
        Chiama(m_ui.Prepara);
    }
    // Whatever way the request ends, the list, help and exit come back.
    const auto riabilita = qScopeGuard([this] { Chiama(m_ui.Riabilita); });
    // NomeServer holds this request's server only while it runs; the guard restores the former
    // value on return and on an exception alike.
    const QString serverPrecedente = m_ctx.NomeServer;
    const auto server = qScopeGuard([this, serverPrecedente] { m_ctx.NomeServer = serverPrecedente; });
    // Cleared first, so that an exception on the way can't leave an earlier answer looking like
    // this one's.
    m_ctx.TestoRisposta.clear();

    const QString indirizzo = IndirizzoServizio(chiave, completa ? SceltaDatabase() : QStringLiteral("P"));
    platform::RichiestaServizio richiesta;
    // The messages name the service and the server, never the credential.
    richiesta.nomeServizio = platform::NomeServizioDi(indirizzo);
    m_ctx.NomeServer = platform::NomeServerDi(indirizzo);
    richiesta.indirizzo = platform::ConCredenziale(indirizzo, m_ctx.CredenzialeServizi);
    richiesta.corpo = corpo.Testo();
    richiesta.paroleErrore = platform::ParoleErrore::ErroreDuePuntiMaiuscolo;
    // A number, a record or the items' list: an empty answer brings none of them, and is told.
    richiesta.rispostaVuotaFallita = true;
    // Only the items' bundle gets the wide limit; the other answers are a single short record.
    richiesta.limiteRisposta =
        chiave == ChiaveItemCheckList ? LimiteListaControlli : platform::LimiteRispostaBreve;
    const platform::EsitoServizio esito = platform::EseguiRichiesta(m_ctx, richiesta, m_ui.osservatore);
    if (!esito.riuscita) {
        Chiama(m_ui.RipristinaPuntatore);
        m_ctx.TestoRisposta.clear();
        return std::nullopt;
    }
    // These answers are used whole: nothing before a first "#" is a size.
    m_ctx.TestoRisposta = esito.risposta;
    return esito.risposta;
}

// The body shared by both number requests. It identifies the project by group, operator, year and
// number, and carries no operation id.
platform::CorpoModulo ScaricoCheckList::CorpoNumero() const
{
    platform::CorpoModulo corpo;
    corpo.Aggiungi(QStringLiteral("gruppo"), m_ctx.GrupOpe)
        .Aggiungi(QStringLiteral("codice"), m_ctx.Operatore)
        .Aggiungi(QStringLiteral("anno"), m_ctx.AnnGest)
        .Aggiungi(QStringLiteral("pratica"), m_ctx.NumPratica);
    return corpo;
}

// Takes the number from the first field of the answer and throws if that isn't a whole number. The
// split overwrites CampiRecord, so fields of an earlier answer must have been used by then.
long ScaricoCheckList::NumeroDellaRisposta(const QString& risposta)
{
    server::SeparaCampi(m_ctx, SenzaFineRiga(risposta));
    return Intero(m_ctx.CampiRecord[0]);
}

// Downloads the number for the current activity, records it against that activity and then copies
// it to the operation's header. The outcome is left in NumCheckListCorrente: 0 means that no
// number was obtained or that storing it failed.
void ScaricoCheckList::ScaricaNumCheckListAttivita(long idOperazione)
{
    NumCheckListCorrente = 0;
    const bool riuscito = Protetto([this, idOperazione] {
        const std::optional<QString> risposta = Richiesta(ChiaveNumCheckList, CorpoNumero());
        if (!risposta) {
            return;
        }
        NumCheckListCorrente = NumeroDellaRisposta(*risposta);
        if (NumCheckListCorrente == 0) {
            return;
        }
        RegistraNumCheckListAttivita(m_ctx.IdAttivita, PeriodoFinale, NumCheckListCorrente);
        // Tested again because RegistraNumCheckListAttivita sets the number to 0 when it can't
        // store it; the header is then left alone.
        if (NumCheckListCorrente != 0) {
            // The operation's header has no number yet: the items load and the editor read it there.
            AggiornaNumCheckListOperazione(idOperazione, PeriodoFinale, NumCheckListCorrente);
        }
    });
    if (!riuscito) {
        NumCheckListCorrente = 0;
    }
}

// Failures are not thrown but signalled by NumCheckListCorrente at 0, so Protetto doesn't see them
// and the request is not repeated for a database error.
void ScaricoCheckList::RegistraNumCheckListAttivita(long idAttivita, const QString& periodo, long numCheckList)
{
    try {
        platform::Database& db = m_ctx.BaseDatiAperta();
        db.Esegui(QStringLiteral("INSERT INTO CorsiNumCheckList (IdAttivita, Periodo, NumCheckList) VALUES (?, ?, ?)"),
                  {static_cast<qlonglong>(idAttivita), periodo, static_cast<qlonglong>(numCheckList)});
        // Reads the row back, so the number stays current only if it can be found again under the
        // same activity and period.
        if (!db.ValoreScalare(QStringLiteral("SELECT NumCheckList FROM CorsiNumCheckList WHERE IdAttivita = ? AND "
                                             "Periodo = ?"),
                              {static_cast<qlonglong>(idAttivita), periodo})
                 .isValid()) {
            NumCheckListCorrente = 0;
        }
    } catch (const std::exception&) {
        NumCheckListCorrente = 0;
    }
}

// Writes the number on the header and on its unnumbered items in one transaction, so the two can't
// disagree halfway. An UPDATE that finds no header is not an error, which is why
// ScaricaDatiOperazione checks for the header afterwards.
void ScaricoCheckList::AggiornaNumCheckListOperazione(long idOperazione, const QString& periodo, long numCheckList)
{
    try {
        platform::Database& db = m_ctx.BaseDatiAperta();
        platform::Transazione transazione(db);
        db.Esegui(QStringLiteral("UPDATE OperazioneNumCheckList SET NumCheckList = ? WHERE Periodo = ? AND "
                                 "IdOperazione = ?"),
                  {static_cast<qlonglong>(numCheckList), periodo, static_cast<qlonglong>(idOperazione)});
        // Items loaded before the number was known take it too.
        db.Esegui(QStringLiteral("UPDATE OperazioneCheckList SET NumCheckList = ? WHERE Periodo = ? AND "
                                 "IdOperazione = ? AND NumCheckList = 0"),
                  {static_cast<qlonglong>(numCheckList), periodo, static_cast<qlonglong>(idOperazione)});
        transazione.Conferma();
    } catch (const std::exception&) {
        NumCheckListCorrente = 0;
    }
}

// Downloads one operation's items: it requests the bundle, unpacks the list, loads it with the
// header's number and archives the file. True means that the items were stored.
bool ScaricoCheckList::ScaricaVociListaOperazione(long idOperazione)
{
    bool caricato = false;
    const bool riuscito = Protetto([this, idOperazione, &caricato] {
        // Reset here because debug mode can run this step a second time.
        caricato = false;
        platform::CorpoModulo corpo;
        // The server's list is asked with these constants whatever the project's call and year.
        corpo.Aggiungi(QStringLiteral("v_pratica"), m_ctx.NumPratica)
            .Aggiungi(QStringLiteral("v_tipolista"), QStringLiteral("CRE"))
            .Aggiungi(QStringLiteral("v_direttiva"), QStringLiteral("71"))
            .Aggiungi(QStringLiteral("v_annogest"), QStringLiteral("2016"))
            .Aggiungi(QStringLiteral("v_luogo"), QStringLiteral("L"))
            .Aggiungi(QStringLiteral("v_idOperaz"), QString::number(idOperazione));
        const std::optional<QString> risposta = Richiesta(ChiaveItemCheckList, corpo);
        if (!risposta) {
            return;
        }
        // The bundle is unpacked in a private folder: only the list is taken, nothing else is written.
        QTemporaryDir cartella;
        if (!cartella.isValid()) {
            throw platform::Errore(platform::Errore::ErroreAccessoFile,
                                   QStringLiteral("Impossibile creare una cartella temporanea."));
        }
        // A bundle that can't be unpacked ends the step without an exception: the result is false
        // and there is no second attempt.
        if (!server::ScompattaBundle(m_ctx, *risposta, cartella.path(), {FileListaCheck})) {
            NumCheckListCorrente = 0;
            return;
        }
        // The folder and what is in it are deleted when the step ends, so the file has to be
        // loaded and moved away before then.
        const QStringList trovati = QDir(cartella.path()).entryList(QDir::Files);
        if (trovati.isEmpty()) {
            NumCheckListCorrente = 0;
            return;
        }
        const QString file = QDir(cartella.path()).filePath(trovati.first());
        frame::MostraMessaggioDebug(m_ctx, QStringLiteral("NumCheckList vale ") + QString::number(NumCheckListCorrente));
        // The number comes from the stored header, not from whatever the last request left in
        // NumCheckListCorrente. It is 0 when there is no header; a header with a NULL number
        // throws and fails the step.
        NumCheckListCorrente = LeggiNumCheckList(m_ctx, idOperazione, PeriodoFinale);
        caricato = CaricaTabellaOperazioniCheckList(file, idOperazione, PeriodoFinale, NumCheckListCorrente);
        // The name starts with the operation's id and its extension records the outcome: operation
        // 123 leaves "123ListaCheck.CAR" when loaded and "123ListaCheck.BAD" when refused.
        const QString archivio = QDir(m_ctx.CartellaDati).filePath(
            CartellaArchivio + QLatin1Char('/') + QString::number(idOperazione) +
            (caricato ? QStringLiteral("ListaCheck.CAR") : QStringLiteral("ListaCheck.BAD")));
        frame::SpostaFile(file, QDir::toNativeSeparators(archivio), m_ctx.SondaFile);
        if (!caricato) {
            NumCheckListCorrente = 0;
        }
    });
    if (!riuscito) {
        NumCheckListCorrente = 0;
        return false;
    }
    return caricato;
}

// Loads the list file, one item per line, and returns false on any failure instead of throwing, so
// the caller can still archive the file as refused.
bool ScaricoCheckList::CaricaTabellaOperazioniCheckList(const QString& file, long idOperazione,
                                                        const QString& periodo, long numCheckList)
{
    // A number of 0 doesn't stop the load: AggiornaNumCheckListOperazione later fills it in on
    // items stored with 0.
    if (numCheckList == 0) {
        frame::MostraMessaggioDebug(m_ctx, QStringLiteral("ext_NumCheckList=0!!!"));
    }
    if (m_ui.MostraPannello) {
        m_ui.MostraPannello(TestoAggiornamento);
    }
    const auto nascondi = qScopeGuard([this] { Chiama(m_ui.NascondiPannello); });
    try {
        const QStringList righe = platform::TestoAnsi::LeggiRighe(file);
        platform::Database& db = m_ctx.BaseDatiAperta();
        // All the list or nothing: a half list would pass for the whole one and never be asked again.
        platform::Transazione transazione(db);
        // Prepared once and bound again for each line. Items start unanswered, with VoceCompleta
        // and SchedaCompleta at 'N', the state in which CompilaPositivo finds the open items of an
        // operation.
        platform::Istruzione inserisci(
            db, QStringLiteral(
                    "INSERT INTO OperazioneCheckList (IdOperazione, Periodo, CodItem, DescControllo, NumSequenzaItem, "
                    "IdIndice, CodIndice, DescIndice, IdIndicatore, CodIndicatore, DescIndicatore, NumCheckList, "
                    "CodTipoCheckList, FlagLuogoControllo, DataCreazione, MatrUtente, Id_Convenzione, Verifica, Esito, "
                    "Motivazione, Raccomandazioni, FlagStampata, FlagBloccante, VoceCompleta, SchedaCompleta, "
                    "DataStampaTX) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0, '', '', '', '', 'N', ?, "
                    "'N', 'N', NULL)"));
        qint64 lette = 0;
        for (const QString& riga : righe) {
            server::Campi c;
            server::SeparaCampi(riga.trimmed(), c);
            // The file's field order differs from the column order, so each field is placed by
            // hand: field 0 is the creation date, 2 the item code, 3 the sequence number, 4 the
            // description, and field 11 the blocking flag bound last. A number or date that can't
            // be read throws and rejects the whole list.
            inserisci.Lega(1, static_cast<qlonglong>(idOperazione))
                .Lega(2, periodo)
                .Lega(3, InteroOpzionale(c[2]))
                .Lega(4, c[4])
                .Lega(5, InteroOpzionale(c[3]))
                .Lega(6, InteroOpzionale(c[6]))
                .Lega(7, c[5])
                .Lega(8, c[7])
                .Lega(9, InteroOpzionale(c[9]))
                .Lega(10, c[8])
                .Lega(11, c[10])
                .Lega(12, static_cast<qlonglong>(numCheckList))
                .Lega(13, c[1])
                .Lega(14, c[12])
                .Lega(15, DataOpzionale(c[0]))
                .Lega(16, c[11]);
            inserisci.Esegui();
            ++lette;
        }
        // A file without lines is a failure: the caller archives it as refused, and the operation
        // stays among those without items.
        if (lette == 0) {
            return false;
        }
        transazione.Conferma();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ScaricoCheckList::ScaricaDatiOperazioniPratica()
{
    // Read whole before the requests: the downloads write these tables.
    const std::vector<long> operazioni = OperazioniSenzaNumero(m_ctx);
    // Stops at the first failure. Operations already completed keep their data and, having a
    // number, are not listed again by the next run.
    for (const long operazione : operazioni) {
        if (!ScaricaDatiOperazione(operazione)) {
            return false;
        }
    }
    return true;
}

// Completes one operation, header before number, because the number is written by an UPDATE that
// needs the header row to exist.
bool ScaricoCheckList::ScaricaDatiOperazione(long idOperazione)
{
    for (int tentativo = 0;; ++tentativo) {
        try {
            // A header already stored lacks only its number. Without its header the operation would
            // drop out of the list unnoticed, so the download has failed: the number is not asked for,
            // and a failed request is told once and waited for once.
            if (!EsisteTestataOperazione(m_ctx, idOperazione, PeriodoFinale) &&
                !ScaricaAnagOperazione(idOperazione)) {
                return false;
            }
            // The second look at the header confirms that there was a row to receive the number.
            return ScaricaNumCheckList(idOperazione) && EsisteTestataOperazione(m_ctx, idOperazione, PeriodoFinale);
        } catch (const std::exception& errore) {
            // The error is shown here because it comes from outside the steps run by Protetto,
            // such as the header queries. In debug mode a second attempt follows, and a header
            // stored by the first is not downloaded again.
            m_ctx.messaggi.Mostra(Descrizione(errore));
            if (!m_ctx.ModalitaDebug() || tentativo > 0) {
                return false;
            }
        }
    }
}

// Downloads the header data of an operation and stores them. True means that the header row was
// inserted, not merely that the service answered.
bool ScaricoCheckList::ScaricaAnagOperazione(long idOperazione)
{
    bool caricata = false;
    const bool riuscito = Protetto([this, idOperazione, &caricata] {
        caricata = false;
        platform::CorpoModulo corpo;
        // The operator code is sent as a plain number, so "00123" goes out as "123"; CorpoNumero
        // sends it as it stands.
        corpo.Aggiungi(QStringLiteral("gruppo"), m_ctx.GrupOpe)
            .Aggiungi(QStringLiteral("codice"), QString::number(m_ctx.Operatore.trimmed().toLongLong()))
            .Aggiungi(QStringLiteral("anno"), m_ctx.AnnGest)
            .Aggiungi(QStringLiteral("idoperaz"), QString::number(idOperazione))
            .Aggiungi(QStringLiteral("pratica"), m_ctx.NumPratica);
        const std::optional<QString> risposta = Richiesta(ChiaveAnagOperazione, corpo, false);
        if (!risposta) {
            return;
        }
        // CaricaAnagOperazione reads these fields from the context, so no other record may be
        // split between the two calls.
        server::SeparaCampi(m_ctx, SenzaFineRiga(*risposta));
        caricata = CaricaAnagOperazione(idOperazione);
    });
    if (!riuscito) {
        NumCheckListCorrente = 0;
        return false;
    }
    return caricata;
}

// Stores the record left in CampiRecord as a new header. Bad or foreign data give false rather
// than an exception, so they are not asked for again in debug mode.
bool ScaricoCheckList::CaricaAnagOperazione(long idOperazione)
{
    if (m_ui.MostraPannello) {
        m_ui.MostraPannello(TestoAggiornamento);
    }
    const auto nascondi = qScopeGuard([this] { Chiama(m_ui.NascondiPannello); });
    try {
        auto& c = m_ctx.CampiRecord;
        if (c[1].isEmpty()) {
            c[1] = QStringLiteral("-");
        }
        if (c[3].isEmpty()) {
            c[3] = QStringLiteral("0");
        }
        // The answer must be about the operation asked for.
        if (Intero(c[0]) != idOperazione) {
            return false;
        }
        // The server writes amounts with a point, whatever the machine's number format.
        bool numero = false;
        const double importo = c[3].trimmed().toDouble(&numero);
        if (!numero) {
            return false;
        }
        // The header is created with number 0, which marks it as still waiting for its number
        // until ScaricaNumCheckList writes one.
        m_ctx.BaseDatiAperta().Esegui(
            QStringLiteral("INSERT INTO OperazioneNumCheckList (IdOperazione, Periodo, NumCheckList, AssePor4, "
                           "IdConvenzione, Denominazione, PeriodoAttuazIni, PeriodoAttuazFine, ImportoApprovato) "
                           "VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?)"),
            {static_cast<qlonglong>(idOperazione), PeriodoFinale, c[1], static_cast<qlonglong>(Intero(c[6])), c[2],
             c[4], c[5], importo});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Downloads the number and writes it on the operation's header, without recording it against an
// activity as ScaricaNumCheckListAttivita does.
bool ScaricoCheckList::ScaricaNumCheckList(long idOperazione)
{
    bool ricevuto = false;
    const bool riuscito = Protetto([this, idOperazione, &ricevuto] {
        ricevuto = false;
        const std::optional<QString> risposta = Richiesta(ChiaveNumCheckList, CorpoNumero());
        if (!risposta) {
            return;
        }
        NumCheckListCorrente = NumeroDellaRisposta(*risposta);
        // A 0 from the server means no number to store. The result stays false, which also stops
        // the project's run in ScaricaDatiOperazioniPratica.
        if (NumCheckListCorrente == 0) {
            return;
        }
        AggiornaNumCheckListOperazione(idOperazione, PeriodoFinale, NumCheckListCorrente);
        ricevuto = true;
    });
    if (!riuscito) {
        NumCheckListCorrente = 0;
        return false;
    }
    return ricevuto;
}

// Downloads the items of each operation that has none and stops at the first failure. Lists loaded
// before it stay stored, since each is committed on its own.
bool ScaricoCheckList::ScaricaVociOperazioniPratica()
{
    bool fallita = false;
    const bool riuscito = Protetto([this, &fallita] {
        fallita = false;
        // Read again at each attempt, so a repeat after an exception skips the operations whose
        // items are already in.
        const std::vector<long> operazioni = OperazioniSenzaVoci(m_ctx);
        for (const long operazione : operazioni) {
            // The context follows the operation in progress, and is set back to 0 once all of them
            // are loaded.
            m_ctx.IdOperazione = operazione;
            if (!ScaricaVociListaOperazione(m_ctx.IdOperazione)) {
                fallita = true;
                return;
            }
        }
    });
    // Both tests are needed: riuscito is false after an exception, while fallita marks a list that
    // failed without one.
    if (riuscito && !fallita) {
        m_ctx.IdOperazione = 0;
        NumCheckListCorrente = 0;
        return true;
    }
    // One message covers the whole stage, whichever operation failed. The current activity is
    // cleared as well, so that none stays selected after the failure.
    Chiama(m_ui.RipristinaPuntatore);
    m_ctx.IdAttivita = 0;
    NumCheckListCorrente = 0;
    m_ctx.messaggi.Mostra(
        QStringLiteral("Si è verificato un errore in fase di scarico dei dati della check list.\n"
                       "E' possibile accedere nuovamente a questa sezione e provare a scaricare\n"
                       "la lista dei controlli selezionando una attività alla volta.\n"
                       "Se il problema persiste contattare l'assistenza riportando questo messaggio."),
        QStringLiteral("Anomalia nello scarico delle Check List"), platform::Icona::Informazione);
    return false;
}

} // namespace checklists
