#include "platform/Database.h"

#include <algorithm>
#include <cstdio>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTime>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "platform/ChiaveAnticipata.h"
#include "platform/FileSicuro.h"
#include "platform/MotoreDatabase.h"
#include "platform/Percorsi.h"

namespace platform {

namespace {

const QString TestoInUso =
    QStringLiteral("La base dati è già aperta da un'altra copia dell'applicativo o da un altro programma. "
                   "Chiudere l'altra copia dell'applicativo o l'altro programma e riprovare.");
const QString TestoNonDatabase =
    QStringLiteral("Il file non è una base dati valida oppure la password non è corretta.");
const QString TestoNonAperta = QStringLiteral("La base dati non è aperta.");

// The attached name used while compacting; never taken from outside input.
const char* const AliasCompattazione = "orvalda_compattata";

Errore ErroreChiusa()
{
    return Errore(Database::ErroreUsoImproprio, TestoNonAperta);
}

// The engine folds only ASCII letters when it compares names; doing the same keeps "città" and
// "CITTÀ" apart exactly as it does.
bool UgualiSenzaMaiuscole(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a);
        unsigned char cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z') {
            ca = static_cast<unsigned char>(ca - 'A' + 'a');
        }
        if (cb >= 'A' && cb <= 'Z') {
            cb = static_cast<unsigned char>(cb - 'A' + 'a');
        }
        if (ca != cb) {
            return false;
        }
        if (ca == 0) {
            return true;
        }
    }
}

// What a declared column type asks of the value read.
enum class TipoDichiarato
{
    Altro,
    Data,
    Booleano
};

TipoDichiarato Dichiarato(const char* tipo)
{
    if (tipo == nullptr) {
        return TipoDichiarato::Altro;
    }
    if (UgualiSenzaMaiuscole(tipo, "DATE") || UgualiSenzaMaiuscole(tipo, "DATETIME")) {
        return TipoDichiarato::Data;
    }
    if (UgualiSenzaMaiuscole(tipo, "BOOLEAN") || UgualiSenzaMaiuscole(tipo, "YESNO")) {
        return TipoDichiarato::Booleano;
    }
    return TipoDichiarato::Altro;
}

bool Cifre(const char* testo, int quante, int& valore)
{
    valore = 0;
    for (int i = 0; i < quante; ++i) {
        if (testo[i] < '0' || testo[i] > '9') {
            return false;
        }
        valore = valore * 10 + (testo[i] - '0');
    }
    return true;
}

// Dates are stored as "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss"; any other text stays text.
QVariant LeggiData(const char* testo, int byte)
{
    int anno = 0, mese = 0, giorno = 0;
    if ((byte != 10 && byte != 19) || !Cifre(testo, 4, anno) || testo[4] != '-' ||
        !Cifre(testo + 5, 2, mese) || testo[7] != '-' || !Cifre(testo + 8, 2, giorno)) {
        return QVariant();
    }
    const QDate data(anno, mese, giorno);
    if (!data.isValid()) {
        return QVariant();
    }
    if (byte == 10) {
        return data;
    }
    int ore = 0, minuti = 0, secondi = 0;
    if (testo[10] != ' ' || !Cifre(testo + 11, 2, ore) || testo[13] != ':' || !Cifre(testo + 14, 2, minuti) ||
        testo[16] != ':' || !Cifre(testo + 17, 2, secondi)) {
        return QVariant();
    }
    const QTime ora(ore, minuti, secondi);
    if (!ora.isValid()) {
        return QVariant();
    }
    return QDateTime(data, ora);
}

int FormattaData(char* destinazione, std::size_t spazio, const QDate& data)
{
    return std::snprintf(destinazione, spazio, "%04d-%02d-%02d", data.year(), data.month(), data.day());
}

} // namespace

// Windows cannot replace a file that is open, so there the path alone tells the file.
bool IdentitaFile(const QString& percorso, quint64& dispositivo, quint64& nodo)
{
#ifdef Q_OS_UNIX
    struct stat stato = {};
    if (::stat(QFile::encodeName(percorso).constData(), &stato) != 0) {
        return false;
    }
    dispositivo = static_cast<quint64>(stato.st_dev);
    nodo = static_cast<quint64>(stato.st_ino);
    return true;
#else
    dispositivo = 0;
    nodo = 0;
    return QFileInfo::exists(percorso);
#endif
}

// The engine counts every allocation of its own under a lock shared by all connections, for
// statistics and a heap limit the program does not use; that count is turned off before the engine
// starts, which happens before main and so before any thread.
const int ConteggioMemoriaSpento = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

int ApriConnessioneMotore(const QString& percorso, int modo, const QByteArray& chiave, sqlite3*& db, int& pagine)
{
    // A connection is used by one thread at a time (the opening ahead hands its connection over
    // once its thread is done): the engine's locking of each call on the connection is not needed.
    int esito = sqlite3_open_v2(percorso.toUtf8().constData(), &db, modo | SQLITE_OPEN_NOMUTEX, nullptr);
    if (esito != SQLITE_OK) {
        return esito;
    }
    sqlite3_extended_result_codes(db, 1);
    // The engine refuses an empty key; no key means a plain file, and the reads below then
    // report an encrypted one as a wrong password.
    if (!chiave.isEmpty()) {
        esito = sqlite3_key(db, chiave.constData(), static_cast<int>(chiave.size()));
        if (esito != SQLITE_OK) {
            return esito;
        }
    }
    // The key is only checked when a page is read: reading the schema tells a wrong key or a
    // file that is not a database, and an empty page count tells an empty file, which any key
    // would open.
    auto scalare = [&](const char* sql, int& valore) {
        sqlite3_stmt* istruzione = nullptr;
        int risultato = sqlite3_prepare_v2(db, sql, -1, &istruzione, nullptr);
        if (risultato == SQLITE_OK) {
            risultato = sqlite3_step(istruzione);
            if (risultato == SQLITE_ROW) {
                valore = sqlite3_column_int(istruzione, 0);
                risultato = SQLITE_OK;
            }
        }
        sqlite3_finalize(istruzione);
        return risultato;
    };
    esito = scalare("SELECT count(*) FROM sqlite_master", pagine);
    if (esito == SQLITE_OK) {
        esito = scalare("PRAGMA page_count", pagine);
    }
    return esito;
}

int ProblemiIntegritaMotore(sqlite3* db, bool rapida, QStringList& problemi)
{
    problemi.clear();
    sqlite3_stmt* verifica = nullptr;
    int esito =
        sqlite3_prepare_v2(db, rapida ? "PRAGMA quick_check" : "PRAGMA integrity_check", -1, &verifica, nullptr);
    while (esito == SQLITE_OK && (esito = sqlite3_step(verifica)) == SQLITE_ROW) {
        const char* testo = reinterpret_cast<const char*>(sqlite3_column_text(verifica, 0));
        problemi.append(testo == nullptr ? QString()
                                         : QString::fromUtf8(testo, sqlite3_column_bytes(verifica, 0)));
        esito = SQLITE_OK;
    }
    // The engine's description of a failed step stays on the connection after the finalize.
    sqlite3_finalize(verifica);
    if (esito == SQLITE_DONE) {
        esito = SQLITE_OK;
    }
    // A sound file answers one row, "ok".
    if (problemi == QStringList{QStringLiteral("ok")}) {
        problemi.clear();
    }
    return esito;
}

// ---------------------------------------------------------------------------------------------
// Istruzione

Istruzione::Istruzione(Database& database, const QString& sql) : m_sql(sql)
{
    sqlite3* db = database.Connessione();
    database.m_verificaRapida.reset();
    const QByteArray testo = sql.toUtf8();
    const char* resto = nullptr;
    const int esito =
        sqlite3_prepare_v2(db, testo.constData(), static_cast<int>(testo.size()), &m_istruzione, &resto);
    if (esito != SQLITE_OK) {
        database.SollevaErrore(esito);
    }
    // A second statement in the text would be silently ignored: refuse it, since that is what
    // EseguiScript is for. Comments and blanks after the statement compile to nothing.
    const char* fine = testo.constData() + testo.size();
    if (resto != nullptr && resto < fine) {
        sqlite3_stmt* seconda = nullptr;
        const int esitoResto =
            sqlite3_prepare_v2(db, resto, static_cast<int>(fine - resto), &seconda, nullptr);
        sqlite3_finalize(seconda);
        if (esitoResto != SQLITE_OK || seconda != nullptr) {
            sqlite3_finalize(m_istruzione);
            m_istruzione = nullptr;
            throw Errore(SQLITE_ERROR, QStringLiteral("Il testo contiene più di un'istruzione SQL."));
        }
    }
    if (m_istruzione == nullptr) {
        throw Errore(SQLITE_ERROR, QStringLiteral("Il testo non contiene alcuna istruzione SQL."));
    }
    m_database = &database;
    database.m_istruzioni.push_back(this);
}

Istruzione::~Istruzione()
{
    if (m_database != nullptr) {
        auto& elenco = m_database->m_istruzioni;
        elenco.erase(std::remove(elenco.begin(), elenco.end(), this), elenco.end());
    }
    sqlite3_finalize(m_istruzione);
}

Istruzione::Istruzione(Istruzione&& altra) noexcept
    : m_database(altra.m_database), m_istruzione(altra.m_istruzione), m_sql(std::move(altra.m_sql)),
      m_testi(std::move(altra.m_testi))
{
    if (m_database != nullptr) {
        std::replace(m_database->m_istruzioni.begin(), m_database->m_istruzioni.end(), &altra, this);
    }
    altra.m_database = nullptr;
    altra.m_istruzione = nullptr;
}

Istruzione& Istruzione::operator=(Istruzione&& altra) noexcept
{
    if (this != &altra) {
        if (m_database != nullptr) {
            auto& elenco = m_database->m_istruzioni;
            elenco.erase(std::remove(elenco.begin(), elenco.end(), this), elenco.end());
        }
        sqlite3_finalize(m_istruzione);
        m_database = altra.m_database;
        m_istruzione = altra.m_istruzione;
        m_sql = std::move(altra.m_sql);
        m_testi = std::move(altra.m_testi);
        if (m_database != nullptr) {
            std::replace(m_database->m_istruzioni.begin(), m_database->m_istruzioni.end(), &altra, this);
        }
        altra.m_database = nullptr;
        altra.m_istruzione = nullptr;
    }
    return *this;
}

sqlite3_stmt* Istruzione::Pronta() const
{
    if (m_istruzione == nullptr) {
        throw ErroreChiusa();
    }
    return m_istruzione;
}

void Istruzione::Controlla(int esito) const
{
    if (esito != SQLITE_OK) {
        m_database->SollevaErrore(esito);
    }
}

void Istruzione::Colonna(int colonna) const
{
    if (colonna < 0 || colonna >= sqlite3_column_count(Pronta())) {
        throw Errore::IndiceNonValido();
    }
}

Istruzione& Istruzione::Lega(int indice, const QVariant& valore)
{
    if (!valore.isValid()) {
        return LegaNull(indice);
    }
    switch (valore.typeId()) {
    case QMetaType::Bool:
        return Lega(indice, static_cast<std::int64_t>(valore.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return Lega(indice, static_cast<std::int64_t>(valore.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return Lega(indice, valore.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Lega(indice, valore.toDouble());
    case QMetaType::QString:
        return Lega(indice, valore.toString());
    case QMetaType::QChar:
        return Lega(indice, QString(valore.toChar()));
    case QMetaType::QByteArray: {
        const QByteArray dati = valore.toByteArray();
        Controlla(sqlite3_bind_blob(Pronta(), indice, dati.constData(), static_cast<int>(dati.size()),
                                    SQLITE_TRANSIENT));
        return *this;
    }
    case QMetaType::QDate: {
        const QDate data = valore.toDate();
        if (!data.isValid()) {
            return LegaNull(indice);
        }
        char testo[32];
        LegaUtf8(indice, testo, FormattaData(testo, sizeof testo, data));
        return *this;
    }
    case QMetaType::QDateTime: {
        const QDateTime momento = valore.toDateTime();
        if (!momento.isValid()) {
            return LegaNull(indice);
        }
        const QTime ora = momento.time();
        char testo[48];
        int byte = FormattaData(testo, sizeof testo, momento.date());
        byte += std::snprintf(testo + byte, sizeof testo - byte, " %02d:%02d:%02d", ora.hour(), ora.minute(),
                              ora.second());
        LegaUtf8(indice, testo, byte);
        return *this;
    }
    default:
        throw Errore::Conversione(valore.toString());
    }
}

Istruzione& Istruzione::Lega(int indice, std::int64_t valore)
{
    Controlla(sqlite3_bind_int64(Pronta(), indice, valore));
    return *this;
}

Istruzione& Istruzione::Lega(int indice, double valore)
{
    Controlla(sqlite3_bind_double(Pronta(), indice, valore));
    return *this;
}

Istruzione& Istruzione::Lega(int indice, const QString& valore)
{
    sqlite3_stmt* istruzione = Pronta();
    // The text is bound in place: a buffer must never change under a running statement, nor be
    // made for an index the engine would refuse, so let the engine report those cases first.
    if (indice < 1 || indice > sqlite3_bind_parameter_count(istruzione) || sqlite3_stmt_busy(istruzione)) {
        Controlla(sqlite3_bind_null(istruzione, indice));
    }
    if (m_testi.size() < static_cast<std::size_t>(indice)) {
        m_testi.resize(indice);
    }
    QByteArray& testo = m_testi[indice - 1];
    // UTF-8 takes at most three bytes per UTF-16 unit; the buffer keeps its capacity between runs.
    const qsizetype massimo = valore.size() * 3;
    if (testo.size() < massimo) {
        testo.resize(massimo);
    }
    char* inizio = testo.data();
    // A text of plain ASCII (the usual one) is its own UTF-8, copied without the encoder.
    const char16_t* unita = reinterpret_cast<const char16_t*>(valore.constData());
    qsizetype copiate = 0;
    while (copiate < valore.size() && unita[copiate] < 0x80) {
        inizio[copiate] = static_cast<char>(unita[copiate]);
        ++copiate;
    }
    int byte = static_cast<int>(copiate);
    if (copiate < valore.size()) {
        QStringEncoder codifica(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        byte = static_cast<int>(codifica.appendToBuffer(inizio, valore) - inizio);
    }
    // An empty text still binds "" (a null pointer would bind NULL).
    Controlla(sqlite3_bind_text(istruzione, indice, byte > 0 ? inizio : "", byte, SQLITE_STATIC));
    return *this;
}

void Istruzione::LegaUtf8(int indice, const char* testo, int byte)
{
    // The engine copies these short texts, so they can live on the caller's stack.
    Controlla(sqlite3_bind_text(Pronta(), indice, testo, byte, SQLITE_TRANSIENT));
}

Istruzione& Istruzione::LegaNull(int indice)
{
    Controlla(sqlite3_bind_null(Pronta(), indice));
    return *this;
}

Istruzione& Istruzione::LegaTutti(const QVariantList& valori)
{
    for (int i = 0; i < valori.size(); ++i) {
        Lega(i + 1, valori.at(i));
    }
    return *this;
}

bool Istruzione::Avanza()
{
    sqlite3_stmt* istruzione = Pronta();
    const int esito = sqlite3_step(istruzione);
    if (esito == SQLITE_ROW) {
        return true;
    }
    if (esito == SQLITE_DONE) {
        sqlite3_reset(istruzione);
        return false;
    }
    // Reset so that the statement can be run again, keeping the error's own description.
    try {
        m_database->SollevaErrore(esito);
    } catch (const Errore&) {
        sqlite3_reset(istruzione);
        throw;
    }
}

void Istruzione::Esegui()
{
    while (Avanza()) {
    }
}

int Istruzione::EseguiContando()
{
    // sqlite3_changes() keeps the count of the last INSERT/UPDATE/DELETE, also when this statement
    // changed nothing: only a move of the total tells that the count is this statement's.
    sqlite3* db = m_database->Connessione();
    const int prima = sqlite3_total_changes(db);
    Esegui();
    return sqlite3_total_changes(db) == prima ? 0 : sqlite3_changes(db);
}

void Istruzione::Reimposta()
{
    sqlite3_reset(Pronta());
}

void Istruzione::CancellaLegami()
{
    sqlite3_clear_bindings(Pronta());
}

int Istruzione::NumeroColonne() const
{
    return sqlite3_column_count(Pronta());
}

QString Istruzione::NomeColonna(int colonna) const
{
    Colonna(colonna);
    return QString::fromUtf8(sqlite3_column_name(m_istruzione, colonna));
}

int Istruzione::IndiceColonna(const QString& nome) const
{
    const int numero = sqlite3_column_count(Pronta());
    const QByteArray cercato = nome.toUtf8();
    for (int i = 0; i < numero; ++i) {
        const char* nomeColonna = sqlite3_column_name(m_istruzione, i);
        if (nomeColonna != nullptr && UgualiSenzaMaiuscole(nomeColonna, cercato.constData())) {
            return i;
        }
    }
    throw Errore(Errore::IndiceFuoriIntervallo, QStringLiteral("Colonna non trovata: ") + nome);
}

bool Istruzione::EnNullo(int colonna) const
{
    Colonna(colonna);
    return sqlite3_column_type(m_istruzione, colonna) == SQLITE_NULL;
}

QVariant Istruzione::Valore(int colonna) const
{
    Colonna(colonna);
    const int tipo = sqlite3_column_type(m_istruzione, colonna);
    if (tipo == SQLITE_NULL) {
        return QVariant();
    }
    const TipoDichiarato dichiarato = Dichiarato(sqlite3_column_decltype(m_istruzione, colonna));
    switch (tipo) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 numero = sqlite3_column_int64(m_istruzione, colonna);
        if (dichiarato == TipoDichiarato::Booleano) {
            return numero != 0;
        }
        return static_cast<qlonglong>(numero);
    }
    case SQLITE_FLOAT: {
        const double numero = sqlite3_column_double(m_istruzione, colonna);
        if (dichiarato == TipoDichiarato::Booleano) {
            return numero != 0;
        }
        return numero;
    }
    case SQLITE_BLOB: {
        const int byte = sqlite3_column_bytes(m_istruzione, colonna);
        const char* dati = static_cast<const char*>(sqlite3_column_blob(m_istruzione, colonna));
        return QByteArray(dati != nullptr ? dati : "", byte);
    }
    default: {
        const char* testo = reinterpret_cast<const char*>(sqlite3_column_text(m_istruzione, colonna));
        const int byte = sqlite3_column_bytes(m_istruzione, colonna);
        if (dichiarato == TipoDichiarato::Data) {
            QVariant data = LeggiData(testo, byte);
            if (data.isValid()) {
                return data;
            }
        }
        return QString::fromUtf8(testo, byte);
    }
    }
}

QString Istruzione::Testo(int colonna) const
{
    Colonna(colonna);
    const char* testo = reinterpret_cast<const char*>(sqlite3_column_text(m_istruzione, colonna));
    if (testo == nullptr) {
        return QString("");
    }
    return QString::fromUtf8(testo, sqlite3_column_bytes(m_istruzione, colonna));
}

std::int64_t Istruzione::Intero(int colonna) const
{
    Colonna(colonna);
    return sqlite3_column_int64(m_istruzione, colonna);
}

double Istruzione::Reale(int colonna) const
{
    Colonna(colonna);
    return sqlite3_column_double(m_istruzione, colonna);
}

// ---------------------------------------------------------------------------------------------
// Database

Errore Database::ErroreBaseDatiInUso()
{
    return Errore(ErroreInUso, TestoInUso);
}

Errore Database::ErroreMotore(int esito, const QString& percorso, const QString& testoMotore)
{
    const QString file = PercorsoNativo(percorso);
    int codice = esito & 0xff;
    if (codice == SQLITE_ERROR) {
        // A function of the engine that fails (sqlcipher_export, while compacting) reports the
        // engine's own failure as a generic error that carries only its text: the text gives the
        // failure back, and its number.
        for (const int proprio : {SQLITE_FULL, SQLITE_READONLY, SQLITE_IOERR, SQLITE_CORRUPT, SQLITE_NOTADB,
                                  SQLITE_BUSY, SQLITE_LOCKED, SQLITE_PERM, SQLITE_CANTOPEN}) {
            if (testoMotore.endsWith(QString::fromUtf8(sqlite3_errstr(proprio)))) {
                codice = proprio;
                esito = proprio;
                break;
            }
        }
    }
    switch (codice) {
    case SQLITE_FULL:
        return Errore(
            esito,
            QStringLiteral("Spazio su disco esaurito: impossibile scrivere la base dati %1. Liberare "
                           "spazio sul disco e ripetere l'operazione.")
                .arg(file),
            testoMotore);
    case SQLITE_READONLY:
        return Errore(
            esito,
            QStringLiteral("La base dati %1 è di sola lettura: impossibile modificarla. Verificare i "
                           "permessi del file e della cartella che lo contiene.")
                .arg(file),
            testoMotore);
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Errore(
            esito,
            QStringLiteral("Permesso negato sulla base dati %1. Verificare i permessi del file e della "
                           "cartella che lo contiene.")
                .arg(file),
            testoMotore);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Errore(
            esito,
            QStringLiteral("La base dati %1 è danneggiata. Ripristinare una copia di sicurezza.").arg(file),
            testoMotore);
    case SQLITE_IOERR:
        return Errore(
            esito,
            QStringLiteral("Errore di lettura o scrittura sul disco per la base dati %1. Verificare che "
                           "il disco sia collegato e funzionante e ripetere l'operazione.")
                .arg(file),
            testoMotore);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Errore(esito,
                      QStringLiteral("La base dati %1 è in uso da un altro programma: impossibile completare "
                                     "l'operazione. Chiudere l'altro programma e ripetere l'operazione.")
                          .arg(file),
                      testoMotore);
    case SQLITE_CANTOPEN:
        return Errore(
            esito,
            QStringLiteral("Impossibile aprire i file di lavoro della base dati %1: verificare che la "
                           "cartella esista e sia scrivibile.")
                .arg(file),
            testoMotore);
    default:
        return Errore(esito, testoMotore);
    }
}

Database::Database() = default;

Database::~Database()
{
    Chiudi();
    m_chiave.fill('\0');
    DimenticaChiavePagine();
}

void Database::DimenticaChiavePagine()
{
    m_chiavePagine.fill('\0');
    m_chiavePagine.clear();
    m_passwordPagine.fill('\0');
    m_passwordPagine.clear();
    m_salePagine.clear();
}

// The page key of an encrypted file in the engine's raw form, derived here (faster than the engine's
// own derivation) or kept from the last opening of a file of that salt with that password. Empty for
// a file without a salt to read.
QByteArray Database::ChiavePagineGrezza(const QString& percorso, const QByteArray& chiave)
{
    const QByteArray sale = LeggiSalePagine(percorso);
    if (sale.size() != LunghezzaSalePagine) {
        return {};
    }
    if (m_chiavePagine.isEmpty() || sale != m_salePagine || chiave != m_passwordPagine) {
        DimenticaChiavePagine();
        m_chiavePagine = DerivaChiavePagine(chiave, sale);
        m_passwordPagine = chiave;
        m_salePagine = sale;
    }
    return FormaChiaveGrezza(m_chiavePagine);
}

sqlite3* Database::Connessione() const
{
    if (m_db == nullptr) {
        throw ErroreChiusa();
    }
    return m_db;
}

void Database::Apri(const QString& percorso, const QString& chiave, ChiaveAnticipata* anticipata)
{
    ApriFile(percorso, chiave.toUtf8(), Modo::Scrittura, anticipata);
}

void Database::ApriSolaLettura(const QString& percorso, const QString& chiave)
{
    ApriFile(percorso, chiave.toUtf8(), Modo::SolaLettura);
}

void Database::Crea(const QString& percorso, const QString& chiave)
{
    ApriFile(percorso, chiave.toUtf8(), Modo::Creazione);
}

void Database::Riapri()
{
    if (m_percorso.isEmpty()) {
        throw ErroreChiusa();
    }
    const QString percorso = m_percorso;
    const QByteArray chiave = m_chiave;
    ApriFile(percorso, chiave, m_solaLettura ? Modo::SolaLettura : Modo::Scrittura);
}

void Database::ApriFile(const QString& percorso, const QByteArray& chiave, Modo modoApertura,
                        ChiaveAnticipata* anticipata, bool chiavePagine)
{
    const bool crea = modoApertura == Modo::Creazione;
    const bool solaLettura = modoApertura == Modo::SolaLettura;
    Chiudi();
    // An empty name would give the engine's private temporary database, not a file.
    if (percorso.isEmpty()) {
        throw Errore(ErroreNonApribile,
                     QStringLiteral("Il file della base dati non esiste o non può essere aperto: ") +
                         PercorsoNativo(percorso));
    }
    if (crea && QFileInfo::exists(percorso)) {
        throw Errore(ErroreFileEsistente, QStringLiteral("Il file esiste già: ") + PercorsoNativo(percorso));
    }
    if (crea) {
        // The engine makes its files readable by all; a database (the compaction's work copy
        // included) is its owner's only from its creation. The engine takes an empty file as a new
        // database; a file that cannot be made here is left to the engine, which says why.
        FileSicuro::CreaVuotoSoloProprietario(percorso);
    }
    // Apri never creates: a missing file is an error, not a new empty database.
    const int modo = solaLettura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (crea ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    struct Chiusura
    {
        sqlite3*& db;
        ~Chiusura() { sqlite3_close_v2(db); }
    } chiusura{db};

    auto errore = [&](int codice) -> Errore {
        switch (codice & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ErroreBaseDatiInUso();
        case SQLITE_NOTADB:
            return Errore(ErroreNonDatabase, TestoNonDatabase);
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CORRUPT:
        case SQLITE_IOERR:
            return ErroreMotore(
                codice, percorso,
                QString::fromUtf8(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(codice)));
        case SQLITE_CANTOPEN:
            if (QFileInfo(percorso).isDir()) {
                return Errore(ErroreNonApribile,
                              QStringLiteral("Il percorso indicato per la base dati è una cartella, non un "
                                             "file: ") +
                                  PercorsoNativo(percorso));
            }
            return Errore(ErroreNonApribile,
                          QStringLiteral("Il file della base dati non esiste o non può essere aperto: ") +
                              PercorsoNativo(percorso));
        default:
            return ErroreMotore(
                codice, percorso,
                QString::fromUtf8(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(codice)));
        }
    };
    // A connection opened ahead for this file and this key is taken as it is: it has read the
    // schema already. Otherwise a key derived ahead saves the engine its own derivation.
    std::optional<QStringList> verificaRapida;
    if (anticipata != nullptr && modoApertura == Modo::Scrittura) {
        db = anticipata->Connessione(percorso, chiave, &verificaRapida);
    }
    bool usaAnticipata = db != nullptr;
    bool usaChiavePagine = false;
    int pagine = 0;
    int esito = SQLITE_OK;
    if (usaAnticipata) {
        pagine = 1;
    } else {
        QByteArray grezza =
            crea || anticipata == nullptr ? QByteArray() : anticipata->ChiaveGrezza(percorso, chiave);
        usaAnticipata = !grezza.isEmpty();
        if (!usaAnticipata && !crea && chiavePagine && !chiave.isEmpty()) {
            grezza = ChiavePagineGrezza(percorso, chiave);
        }
        usaChiavePagine = !usaAnticipata && !grezza.isEmpty();
        esito = ApriConnessioneMotore(percorso, modo, grezza.isEmpty() ? chiave : grezza, db, pagine);
        grezza.fill('\0');
    }
    if (esito != SQLITE_OK && (esito & 0xff) == SQLITE_NOTADB && (usaAnticipata || usaChiavePagine)) {
        // The key derived here or ahead did not open the file (a plain file, another kind of
        // encryption, a wrong password): forgotten, and the file opened with the password, which
        // gives the engine's own answer.
        if (usaAnticipata) {
            anticipata->Scarta();
        }
        DimenticaChiavePagine();
        sqlite3_close_v2(db);
        db = nullptr;
        ApriFile(percorso, chiave, modoApertura, nullptr, false);
        return;
    }
    if (esito != SQLITE_OK) {
        throw errore(esito);
    }
    if (pagine == 0 && !crea) {
        throw errore(SQLITE_NOTADB);
    }
    // A file the process cannot write is opened read-only without a word: say so now, rather
    // than at the first change.
    if (!solaLettura && sqlite3_db_readonly(db, "main") == 1) {
        throw errore(SQLITE_READONLY);
    }
    // Exclusive locking keeps the lock taken by the first write transaction until the connection
    // closes; with no busy timeout another process fails at once. On a new file the same
    // transaction writes the encrypted first page. A file opened only to read takes the engine's
    // ordinary shared lock at each read instead.
    if (!solaLettura) {
        for (const char* sql : {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE", "COMMIT"}) {
            esito = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            if (esito != SQLITE_OK) {
                throw errore(esito);
            }
        }
    }
    m_db = db;
    db = nullptr;
    m_verificaRapida = std::move(verificaRapida);
    m_percorso = percorso;
    m_solaLettura = solaLettura;
    if (!IdentitaFile(percorso, m_dispositivo, m_nodo)) {
        m_dispositivo = 0;
        m_nodo = 0;
    }
    if (m_chiave != chiave) {
        m_chiave.fill('\0');
        m_chiave = chiave;
    }
}

bool Database::ApertoSu(const QString& percorso) const
{
    if (m_db == nullptr || percorso != m_percorso) {
        return false;
    }
    quint64 dispositivo = 0;
    quint64 nodo = 0;
    return IdentitaFile(percorso, dispositivo, nodo) && dispositivo == m_dispositivo && nodo == m_nodo;
}

void Database::Chiudi()
{
    for (Istruzione* istruzione : m_istruzioni) {
        sqlite3_finalize(istruzione->m_istruzione);
        istruzione->m_istruzione = nullptr;
        istruzione->m_database = nullptr;
    }
    m_istruzioni.clear();
    m_verificaRapida.reset();
    if (m_db != nullptr) {
        // An open transaction is rolled back by the close.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_profonditaTransazione = 0;
    m_soloAnnullamento = false;
}

void Database::SollevaErrore(int esito, const QString& contesto) const
{
    QString descrizione =
        m_db != nullptr ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(esito));
    if (!contesto.isEmpty()) {
        descrizione = contesto + QStringLiteral(": ") + descrizione;
    }
    throw ErroreMotore(esito, m_percorso, descrizione);
}

int Database::Esegui(const QString& sql, const QVariantList& parametri)
{
    Istruzione istruzione(*this, sql);
    istruzione.LegaTutti(parametri);
    // sqlite3_changes() keeps the count of the last INSERT/UPDATE/DELETE; a statement that
    // changed nothing (DDL, SELECT) must not report it.
    const int prima = sqlite3_total_changes(m_db);
    istruzione.Esegui();
    return sqlite3_total_changes(m_db) == prima ? 0 : sqlite3_changes(m_db);
}

void Database::EseguiScript(const QString& sql)
{
    sqlite3* db = Connessione();
    m_verificaRapida.reset();
    const int esito = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (esito != SQLITE_OK) {
        SollevaErrore(esito);
    }
}

QVariant Database::ValoreScalare(const QString& sql, const QVariantList& parametri)
{
    Istruzione istruzione(*this, sql);
    istruzione.LegaTutti(parametri);
    if (!istruzione.Avanza()) {
        return QVariant();
    }
    return istruzione.Valore(0);
}

std::int64_t Database::UltimoIdInserito() const
{
    return sqlite3_last_insert_rowid(Connessione());
}

bool Database::EsisteTabella(const QString& nome)
{
    // NOCASE folds ASCII letters only, as the engine does with names.
    return ValoreScalare(
               QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
               {nome})
        .isValid();
}

bool Database::EsisteVista(const QString& nome)
{
    return ValoreScalare(
               QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE"),
               {nome})
        .isValid();
}

bool Database::EsisteColonna(const QString& tabella, const QString& colonna)
{
    // PRAGMA takes no parameters: the name goes in as a quoted identifier.
    QString nome = tabella;
    nome.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    Istruzione istruzione(*this, QStringLiteral("PRAGMA table_info(\"%1\")").arg(nome));
    const QByteArray cercata = colonna.toUtf8();
    // The second column is the name; a missing table yields no columns and no rows.
    while (istruzione.Avanza()) {
        const char* nomeColonna =
            reinterpret_cast<const char*>(sqlite3_column_text(istruzione.m_istruzione, 1));
        if (nomeColonna != nullptr && UgualiSenzaMaiuscole(nomeColonna, cercata.constData())) {
            return true;
        }
    }
    return false;
}

QStringList Database::ProblemiIntegrita(bool rapida)
{
    // The quick check made ahead on the connection this opening took, before anything else ran on it.
    if (rapida && m_verificaRapida) {
        QStringList problemi = std::move(*m_verificaRapida);
        m_verificaRapida.reset();
        return problemi;
    }
    QStringList problemi;
    const int esito = ProblemiIntegritaMotore(Connessione(), rapida, problemi);
    if (esito != SQLITE_OK) {
        SollevaErrore(esito);
    }
    return problemi;
}

void Database::CompattaIn(const QString& percorsoNuovo)
{
    Connessione();
    if (QFileInfo::exists(percorsoNuovo)) {
        throw Errore(ErroreFileEsistente,
                     QStringLiteral("Il file esiste già: ") + PercorsoNativo(percorsoNuovo));
    }
    if (InTransazione()) {
        throw Errore(ErroreUsoImproprio,
                     QStringLiteral("La base dati non può essere compattata durante una transazione."));
    }
    const QString alias = QString::fromLatin1(AliasCompattazione);
    // ATTACH opens with the connection's own flags, which lack "create" when the database was
    // opened with Apri: the new file is made first, empty and with the same key.
    {
        Database nuovo;
        nuovo.ApriFile(percorsoNuovo, m_chiave, Modo::Creazione);
    }
    try {
        {
            // The path and the key are bound, never written into the text.
            Istruzione aggancia(*this, QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(alias));
            aggancia.Lega(1, percorsoNuovo);
            aggancia.Lega(2, QVariant(m_chiave));
            aggancia.Esegui();
        }
        Istruzione esporta(*this, QStringLiteral("SELECT sqlcipher_export(?)"));
        esporta.Lega(1, alias);
        esporta.Esegui();
        // sqlcipher_export copies schema and rows but not the header's version number.
        const qlonglong versione = ValoreScalare(QStringLiteral("PRAGMA main.user_version")).toLongLong();
        Esegui(QStringLiteral("PRAGMA %1.user_version = %2").arg(alias).arg(versione));
        Esegui(QStringLiteral("DETACH DATABASE %1").arg(alias));
    } catch (const Errore& errore) {
        // Leave no half-written copy behind: the file did not exist before.
        const QByteArray stacca = QByteArray("DETACH DATABASE ") + AliasCompattazione;
        sqlite3_exec(m_db, stacca.constData(), nullptr, nullptr, nullptr);
        RimuoviFile(percorsoNuovo);
        // The new file is the only one that grows: a full disk is that file's.
        if ((errore.Numero() & 0xff) == SQLITE_FULL) {
            throw ErroreMotore(static_cast<int>(errore.Numero()), percorsoNuovo, errore.Dettaglio());
        }
        throw;
    }
}

void Database::RimuoviFile(const QString& percorso)
{
    // A copy that a refused write stopped halfway leaves the engine's journal beside the file.
    for (const QString& file : {percorso, percorso + QStringLiteral("-journal")}) {
        if (QFileInfo(file).isFile()) {
            QFile::remove(file);
        }
    }
}

void Database::Inizia()
{
    sqlite3* db = Connessione();
    if (m_profonditaTransazione == 0) {
        const int esito = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        if (esito != SQLITE_OK) {
            SollevaErrore(esito);
        }
        m_soloAnnullamento = false;
    }
    ++m_profonditaTransazione;
}

void Database::Conferma()
{
    sqlite3* db = Connessione();
    if (m_profonditaTransazione > 1) {
        --m_profonditaTransazione;
        return;
    }
    m_profonditaTransazione = 0;
    if (sqlite3_get_autocommit(db)) {
        // The engine itself ended the transaction after an error.
        throw Errore(
            ErroreTransazioneAnnullata,
            QStringLiteral("La transazione è stata annullata dalla base dati a causa di un errore."));
    }
    if (m_soloAnnullamento) {
        m_soloAnnullamento = false;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw Errore(
            ErroreTransazioneAnnullata,
            QStringLiteral("La transazione è stata annullata perché un'operazione interna non è stata "
                           "completata."));
    }
    const int esito = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (esito != SQLITE_OK) {
        const QString descrizione = QString::fromUtf8(sqlite3_errmsg(db));
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw ErroreMotore(esito, m_percorso, descrizione);
    }
}

void Database::Annulla()
{
    if (m_profonditaTransazione == 0) {
        return;
    }
    if (m_profonditaTransazione > 1) {
        --m_profonditaTransazione;
        m_soloAnnullamento = true;
        return;
    }
    m_profonditaTransazione = 0;
    m_soloAnnullamento = false;
    if (m_db != nullptr && !sqlite3_get_autocommit(m_db)) {
        // Called from a destructor: a failed rollback cannot be reported, and the engine then
        // leaves the transaction open only on a fault it also reports to the next statement.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

// ---------------------------------------------------------------------------------------------
// Transazione

Transazione::Transazione(Database& database) : m_database(database), m_esterna(!database.InTransazione())
{
    m_database.Inizia();
}

Transazione::~Transazione()
{
    if (!m_conclusa) {
        m_database.Annulla();
    }
}

void Transazione::Conferma()
{
    if (m_conclusa) {
        throw Errore(Database::ErroreUsoImproprio, QStringLiteral("La transazione è già conclusa."));
    }
    m_conclusa = true;
    m_database.Conferma();
}

} // namespace platform
