/*
 * Loads the decoding tables from text files when a flag file in the data folder asks for it.
 * AggiornaTabelleDecodifica picks the mode from the flag, then passes the entries of
 * ElencoTabelleDecodifica to AggTabellaDecodifica inside one transaction. Installing empties a
 * table and inserts each line; updating looks a line up by its key and rewrites the row found, or
 * inserts a new one. The flag is removed and the files are archived after the commit, so a failed
 * load leaves both in place for another attempt. Errors in a table end the program through
 * FineProgramma.
 */
#include "basedata/TabelleDecodifica.h"

#include <optional>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "basedata/InstallaAggiorna.h"
#include "basedata/RigheBaseDati.h"
#include "frame/FileCartelle.h"
#include "frame/PuliziaAvvio.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/FineProgramma.h"
#include "schema/Definizioni.h"

namespace basedata {

namespace {

const QString kTitoloErrore = QStringLiteral("Installazione/Aggiornamento tabelle di decodifica");
const QString kFlagInstalla = QStringLiteral("installa.tab");
const QString kFlagAggiorna = QStringLiteral("aggiorna.tab");
// Compared with the file name in ElencoTabelleDecodifica by a case-sensitive test: the two
// spellings must stay identical, or the table would follow the mode of the run.
const QString kFileVociSportello = QStringLiteral("VociCostoDirettivaSportello.txt");

// The files whose lines make the progress range: not the same list as the tables loaded, so the
// bar is moved only while below its maximum.
const QStringList kFileContati = {
    QStringLiteral("asse.txt"),
    QStringLiteral("azione.txt"),
    QStringLiteral("causalesoppressione.txt"),
    QStringLiteral("cittadinanza_persone.txt"),
    QStringLiteral("condattuale.txt"),
    QStringLiteral("direttiva.txt"),
    QStringLiteral("fasciaeta.txt"),
    QStringLiteral("misura.txt"),
    QStringLiteral("modpag.txt"),
    QStringLiteral("sintsogg.txt"),
    QStringLiteral("statoavanzamento.txt"),
    QStringLiteral("tiposcuolaabb.txt"),
    QStringLiteral("tiposvantaggio.txt"),
    QStringLiteral("titstudio.txt"),
    QStringLiteral("direttivemultiop.txt"),
    QStringLiteral("provinceindir.txt"),
    QStringLiteral("VOCISPESA.txt"),
    QStringLiteral("GRUPPISPESA.txt"),
    QStringLiteral("SPESEAMMESSE.txt"),
    QStringLiteral("RitiroDestinatario.txt"),
};

struct Colonna
{
    QString nome;
    QString tipo; // declared type, upper case
};

// Gives the columns in table order, so that position i here is field i of a line. In SQLite's
// table_info, value 1 is the column name and value 2 its declared type.
std::vector<Colonna> ColonneTabella(platform::Database& database, const QString& tabella)
{
    std::vector<Colonna> colonne;
    platform::Istruzione info(database,
                              QStringLiteral("PRAGMA table_info(%1)").arg(schema::Identificatore(tabella)));
    while (info.Avanza()) {
        colonne.push_back({info.Testo(1), info.Testo(2).toUpper()});
    }
    if (colonne.empty()) {
        throw platform::Errore(3078, QStringLiteral("Tabella %1 non trovata").arg(tabella));
    }
    return colonne;
}

// A number as the file writes it: an integer, or a decimal with a point or a comma.
QVariant Numero(const QString& testo, const QString& colonna, bool intero)
{
    // One separator at most: "12,50", "25." and ",5" pass, while "1.234,50" is refused.
    static const QRegularExpression forma(QStringLiteral("^\\s*[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)\\s*$"));
    const QString pulito = testo.trimmed();
    if (forma.match(pulito).hasMatch()) {
        bool ok = false;
        // Digits without a separator are read as a 64-bit integer, whatever the column; if they do
        // not fit, the error below is thrown.
        if (!pulito.contains(QLatin1Char('.')) && !pulito.contains(QLatin1Char(','))) {
            const qlonglong valore = pulito.toLongLong(&ok);
            if (ok) {
                return valore;
            }
        } else if (!intero) {
            const double valore = QString(pulito).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (ok) {
                return valore;
            }
        }
    }
    throw platform::Errore(platform::Errore::TipoNonCorrispondente,
                           QStringLiteral("Tipo non corrispondente: valore \"%1\" non valido per il campo %2")
                               .arg(testo, colonna));
}

// The value a field gives its column: numbers are checked here, as the engine stores any text.
QVariant ValoreColonna(const QString& campo, const Colonna& colonna)
{
    // SQLite gives integer affinity to a declared type containing INT, and the same test covers
    // INTEGER, SMALLINT and the like.
    if (colonna.tipo.contains(QLatin1String("INT"))) {
        return Numero(campo, colonna.nome, true);
    }
    // Tested by prefix, so that a type with a size, such as NUMERIC(10,2), matches too.
    if (colonna.tipo.startsWith(QLatin1String("NUMERIC")) || colonna.tipo.startsWith(QLatin1String("REAL")) ||
        colonna.tipo.startsWith(QLatin1String("DOUBLE"))) {
        return Numero(campo, colonna.nome, false);
    }
    return campo;
}

// One column of a table's key, with the way its value is bound: as text, or as a number parsed
// strictly.
struct Chiave
{
    QString colonna;
    bool testo;
};

// The prefixes carry the type in their ending: "CodAsse='" gives the column CodAsse as text,
// "CodPag=" gives CodPag as a number. The order is kept, as TrovaRiga pairs key k with field k.
std::vector<Chiave> LeggiChiavi(const QStringList& prefissi)
{
    std::vector<Chiave> chiavi;
    for (const QString& prefisso : prefissi) {
        const bool testo = prefisso.endsWith(QLatin1String("='"));
        chiavi.push_back({prefisso.left(prefisso.indexOf(QLatin1Char('='))), testo});
    }
    return chiavi;
}

// Finds the rowid of the row a line refers to, or nothing when the line is new. The key columns
// must be the first fields of the line, in the same order as chiavi. An empty or non-numeric value
// for a numeric key throws.
std::optional<qint64> TrovaRiga(platform::Istruzione& trova, const std::vector<Chiave>& chiavi,
                                const CampiRecord& campi)
{
    for (std::size_t k = 0; k < chiavi.size(); ++k) {
        if (chiavi[k].testo) {
            trova.Lega(int(k) + 1, campi[k]);
        } else {
            // Parameters count from 1, keys from 0.
            trova.Lega(int(k) + 1, LeggiChiaveNumerica(campi[k]));
        }
    }
    std::optional<qint64> trovata;
    if (trova.Avanza()) {
        trovata = trova.Intero(0);
        // The query is left on the row it found; resetting it lets the same statement take the
        // keys of the next line.
        trova.Reimposta();
    }
    return trovata;
}

// Writes one line as an UPDATE when riga holds a rowid, otherwise as an INSERT. Fields past
// numeroColonne are ignored.
void ScriviRiga(platform::Database& database, const QString& tabella, const std::vector<Colonna>& colonne,
                int numeroColonne, const CampiRecord& campi, std::optional<qint64> riga)
{
    QStringList nomi;
    QVariantList valori;
    for (int i = 0; i < numeroColonne; ++i) {
        // An empty field is left out of the statement: an update keeps the value already in the
        // column, an insert takes the column's default. A file clears a column by writing "Null".
        if (campi[i].isEmpty()) {
            continue;
        }
        // Tested after the empty fields are skipped, so a table with fewer columns than the layout
        // fails when a line has a value for a column it lacks.
        if (i >= int(colonne.size())) {
            throw platform::Errore(
                3265, QStringLiteral("Elemento non trovato nell'insieme (colonna %1 della tabella %2)")
                          .arg(i + 1)
                          .arg(tabella));
        }
        nomi << schema::Identificatore(colonne[i].nome);
        valori << (campi[i] == QLatin1String("Null") ? QVariant() : ValoreColonna(campi[i], colonne[i]));
    }
    const QString sqlTabella = schema::Identificatore(tabella);
    if (riga) {
        // With no value to set, the UPDATE would have an empty SET list, which is not valid SQL.
        if (nomi.isEmpty()) {
            return;
        }
        // The rowid goes last because its placeholder follows those of the columns. For columns A
        // and B the text is "SET A = ?, B = ? WHERE rowid = ?", with three values.
        valori << *riga;
        database.Esegui(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                            .arg(sqlTabella, nomi.join(QStringLiteral(" = ?, "))),
                        valori);
    } else if (nomi.isEmpty()) {
        // SQLite does not accept an empty column list, so a row without values needs this form.
        database.Esegui(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(sqlTabella));
    } else {
        QStringList segnaposti;
        for (qsizetype i = 0; i < nomi.size(); ++i) {
            segnaposti << QStringLiteral("?");
        }
        database.Esegui(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(sqlTabella, nomi.join(QStringLiteral(", ")), segnaposti.join(QStringLiteral(", "))),
            valori);
    }
}

// Shows the wait cursor for as long as the object lives. The destructor takes it away on an early
// exit too, as when FineProgramma passes through. The progress object is held by reference and
// must outlive this one.
class CursoreAttesa
{
public:
    explicit CursoreAttesa(AvanzamentoCaricamento& avanzamento) : m_avanzamento(avanzamento)
    {
        m_avanzamento.CursoreAttesa(true);
    }
    ~CursoreAttesa() { m_avanzamento.CursoreAttesa(false); }
    // A copy would switch the cursor off when destroyed, while the first object is still in use.
    CursoreAttesa(const CursoreAttesa&) = delete;
    CursoreAttesa& operator=(const CursoreAttesa&) = delete;

private:
    AvanzamentoCaricamento& m_avanzamento;
};

void MostraFlagNonCancellabile(platform::Contesto& ctx, const QString& flag)
{
    ctx.messaggi.Mostra(
        QStringLiteral("Impossibile installare/aggiornare tabelle di decodifica (file flag ") + flag +
            QStringLiteral(" non cancellabile)."),
        QStringLiteral("Installazione/Aggiornamento tabelle di decodifica"), platform::Icona::Critico);
}

// Checked before any table is touched, as the flag must be removable once the run commits.
bool FlagCancellabile(const QString& flag)
{
    // Removing a file depends on write access to its folder, so the folder is tested as well as
    // the flag.
    const QFileInfo info(flag);
    return info.isFile() && QFileInfo(info.absolutePath()).isWritable();
}

} // namespace

// The layout of the files, in loading order: file name, table, number of fields read, key
// prefixes. For Asse, a line needs at least 3 fields and the first two form the key. A new entry
// must list its keys in the order of the leading fields of the file, with the quote for text
// columns. The list is built once and lives as long as the program.
const std::vector<TabellaDecodifica>& ElencoTabelleDecodifica()
{
    static const std::vector<TabellaDecodifica> elenco = {
        {"ASSE.TXT", "Asse", 3, {"CodAsse='", "AnnGest='"}},
        {"AZIONE.TXT", "Azione", 6, {"CodAsse='", "CodMisura='", "CodAzione='", "AnnGest='"}},
        {"CAUSALESOPPRESSIONE.TXT", "CausaleSoppressione", 2, {"CodCausale="}},
        {"CITTADINANZA_PERSONE.TXT", "Cittadinanza_Persone", 2, {"CodCitt='"}},
        {"CONDATTUALE.TXT", "CondAttuale", 2, {"CondAtt='"}},
        {"DIRETTIVA.TXT", "Direttiva", 8, {"CodDiret=", "AnnGest='"}},
        {"FASCIAETA.TXT", "FasciaEta", 2, {"FascEta='"}},
        {"MISURA.TXT", "Misura", 4, {"CodAsse='", "CodMisura='", "AnnGest='"}},
        {"MODPAG.TXT", "ModPag", 3, {"CodPag="}},
        {"tiposcuolaabb.txt", "TipoScuolaAbb", 2, {"CodScuola='"}},
        {"GRUPPISPESA.txt", "MacroVoci_Costo", 4, {"Cod_MacroVoce="}},
        {"VOCISPESA.txt", "Voci_Costo_QuoteParte", 3, {"Cod_MacroVoce=", "Cod_VoceCosto="}},
        {"STATOAVANZAMENTO.TXT", "StatoAvanzamento", 2, {"Stato="}},
        {"TIPOSVANTAGGIO.TXT", "TipoSvantaggio", 2, {"CodSvantag='"}},
        {"TITSTUDIO.TXT", "TitStudio", 2, {"TitoloStudio='"}},
        {"SPESEAMMESSE.txt",
         "SpeseAmmesse",
         4,
         {"CodDiret=", "AnnGest='", "Cod_MacroVoce=", "Cod_VoceCosto="}},
        {"RitiroDestinatario.TXT", "RitiroDestinatario", 2, {"CodMotivo='"}},
        {"VociCostoDirettivaSportello.txt",
         "VociCostoDirettivaSportello",
         10,
         {"CodDiret=", "AnnGest='", "CodSportello=", "Cod_MacroVoce=", "Cod_VoceCosto="}},
        {"PeriodiDichiarazione.txt", "Periodi_Dichiarazione", 5, {"CodDiret=", "AnnGest='", "Periodo="}},
        {"Regole.txt", "Regole", 17, {"CodiceRegola="}},
    };
    return elenco;
}

// Loads one file into its table. It opens no transaction: the caller must hold one, as a failure
// half way leaves earlier changes to be undone. The database in ctx must be open.
void AggTabellaDecodifica(platform::Contesto& ctx, AvanzamentoCaricamento& avanzamento,
                          const QString& percorso, const TabellaDecodifica& tabella, bool installa)
{
    // A missing file is no error: its table stays as it is, even when installing.
    if (!QFileInfo(percorso).isFile()) {
        return;
    }
    if (FileVuoto(percorso)) {
        ctx.ChiudiSplashSeVisibile();
        const platform::Risposta risposta = ctx.messaggi.Mostra(
            QStringLiteral("ATTENZIONE: il file ") + percorso +
                QStringLiteral(
                    " è vuoto. Continuare l'operazione di aggiornamento sulle altre tabelle (scegliendo No "
                    "il programma uscirà a Windows) ?"),
            kTitoloErrore, platform::Icona::Nessuna, platform::Pulsanti::SiNo);
        if (risposta != platform::Risposta::Si) {
            // Leaves with code 0 but before the caller's Conferma, so the tables already loaded in
            // this run are not committed either.
            throw platform::FineProgramma{0, QStringLiteral("file di decodifica vuoto")};
        }
    }

    platform::Database& database = *ctx.DatabaseAperto;
    // Declared outside the try so that the handler can tell which line failed.
    qint64 contatore = 0;
    try {
        if (installa) {
            // Inside the try, so that a failed delete is reported like a bad line.
            database.Esegui(QStringLiteral("DELETE FROM %1").arg(schema::Identificatore(tabella.tabella)));
        }
        const std::vector<Colonna> colonne = ColonneTabella(database, tabella.tabella);
        const std::vector<Chiave> chiavi = LeggiChiavi(tabella.chiavi);
        QStringList condizioni;
        for (const Chiave& chiave : chiavi) {
            // Text keys compare without regard to case.
            condizioni << schema::Identificatore(chiave.colonna) +
                              (chiave.testo ? QStringLiteral(" = ? COLLATE NOCASE") : QStringLiteral(" = ?"));
        }
        // Stays empty when installing: the table has just been emptied, so lines are inserted
        // without a lookup and repeated keys in the file are not merged.
        std::optional<platform::Istruzione> trova;
        if (!installa) {
            // When several rows share the key, the one with the lowest rowid is updated and the
            // others are left alone.
            trova.emplace(database, QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid LIMIT 1")
                                        .arg(schema::Identificatore(tabella.tabella),
                                             condizioni.join(QStringLiteral(" AND "))));
        }
        // A line cut short would leave its last columns empty without a word: it is refused.
        LettoreBaseDati lettore(percorso, LettoreBaseDati::Divisione::ConNull, tabella.colonne);
        lettore.ImpostaLarghezzaCampi(LarghezzaCampiTabella(tabella.tabella));
        avanzamento.File(percorso);
        avanzamento.Tabella(tabella.tabella);
        avanzamento.Record(0);
        CampiRecord campi;
        while (lettore.Leggi(campi)) {
            const std::optional<qint64> riga = installa ? std::nullopt : TrovaRiga(*trova, chiavi, campi);
            ScriviRiga(database, tabella.tabella, colonne, tabella.colonne, campi, riga);
            ++contatore;
            // The count is 64-bit and the display takes an int, so it is held at the largest int.
            avanzamento.Record(int(std::min<qint64>(contatore, std::numeric_limits<int>::max())));
            if (avanzamento.ValoreBarra() < avanzamento.MassimoBarra()) {
                avanzamento.Avanza();
            }
        }
    } catch (const platform::Errore& errore) {
        ctx.ChiudiSplashSeVisibile();
        if (ctx.ModalitaDebug()) {
            ctx.messaggi.Mostra(errore.Descrizione());
        }
        ctx.messaggi.Mostra(
            QStringLiteral("Errore %1 --> %2\n\rdurante l'aggiornamento della tabella %3, record %4.\n\r"
                           "Impossibile continuare.")
                .arg(errore.Numero())
                .arg(errore.Descrizione(), tabella.tabella)
                .arg(contatore + 1),
            kTitoloErrore, platform::Icona::Critico);
        // Passes through AggiornaTabelleDecodifica, skipping the commit, the removal of the flag
        // and the archiving.
        throw platform::FineProgramma{1, QStringLiteral("errore nelle tabelle di decodifica")};
    }
}

void AggiornaTabelleDecodifica(platform::Contesto& ctx, AvanzamentoCaricamento& avanzamento)
{
    // Written back to ctx, so later users of the folder get it with its separator too.
    ctx.CartellaDati = CartellaConSeparatore(ctx.CartellaDati);
    const QString cartella = ctx.CartellaDati;
    const QString flagInstalla = TrovaFile(cartella, kFlagInstalla);
    const QString flagAggiorna = TrovaFile(cartella, kFlagAggiorna);
    const bool installa = QFileInfo::exists(flagInstalla);
    const bool aggiorna = QFileInfo::exists(flagAggiorna);
    // Neither flag is removed here, so the warning comes back on the next call until one of them
    // is taken away.
    if (installa && aggiorna) {
        ctx.ChiudiSplashSeVisibile();
        ctx.messaggi.Mostra(
            QStringLiteral(
                "Rilevata presenza di entrambi i files INSTALLA.TAB e AGGIORNA.TAB. \n"
                "Ambiguità nell'operazione da eseguire sulle tabelle di decodifica. \n"
                "Impossibile continuare. Si procederà con il caricamento della procedura senza alcuna "
                "modifica delle tabelle di decodifica."),
            QStringLiteral("Installa/Aggiorna tabelle di decodifica"), platform::Icona::Critico);
        return;
    }
    // With no flag there is nothing to do, and the function returns without a window or message.
    if (!installa && !aggiorna) {
        return;
    }
    ctx.ChiudiSplashSeVisibile();
    const QString flag = installa ? flagInstalla : flagAggiorna;
    if (!FlagCancellabile(flag)) {
        MostraFlagNonCancellabile(ctx, flag);
        return;
    }

    if (installa) {
        avanzamento.MostraFinestra(QStringLiteral("DICHIARAZIONE DI SPESA - Installaz. tab. di decodif."),
                                   QStringLiteral("INSTALLAZIONE TABELLE"), QStringLiteral("Attendere ...."));
    } else {
        avanzamento.MostraFinestra(QStringLiteral("DICHIARAZIONE DI SPESA - Aggiorn. tab. di decodif."),
                                   QStringLiteral("AGGIORNAMENTO TABELLE"), QStringLiteral("Attendere ...."));
    }
    // Kept in a named variable: a temporary would end at once and take the wait cursor away before
    // the work.
    CursoreAttesa cursore(avanzamento);
    ContaRecordTotali(avanzamento, cartella, kFileContati);

    platform::Database& database = *ctx.DatabaseAperto;
    {
        // One transaction covers the whole list, so the tables change together or not at all. The
        // block ends it before the flag and the files are touched.
        platform::Transazione transazione(database);
        for (const TabellaDecodifica& tabella : ElencoTabelleDecodifica()) {
            // This table is always refilled whole, whatever the mode.
            const bool installaTabella = installa || tabella.file == kFileVociSportello;
            AggTabellaDecodifica(ctx, avanzamento, TrovaFile(cartella, tabella.file), tabella,
                                 installaTabella);
            // Done right after ModPag is loaded, as the file may bring the old text back. On the
            // row with code 4, a description containing "CONTANTI (max E.1032,91)" is replaced
            // whole by "CONTANTI". It also runs when the ModPag file is missing, on the row
            // already there.
            if (tabella.tabella == QLatin1String("ModPag")) {
                database.Esegui(
                    QStringLiteral(
                        "UPDATE ModPag SET DesPagVideo = ? WHERE CodPag = 4 AND DesPagVideo LIKE ?"),
                    {QStringLiteral("CONTANTI"), QStringLiteral("%CONTANTI (max E.1032,91)%")});
            }
        }
        transazione.Conferma();
    }

    // Removed after the commit: with the flag gone first, a failure to commit would leave the
    // tables unchanged and nothing to ask for a new attempt.
    QFile::remove(flag);
    // The presence of the file is what counts, since a flag still there starts the load again on
    // the next call.
    if (QFileInfo::exists(flag)) {
        MostraFlagNonCancellabile(ctx, flag);
    }
    const QString archivio = CartellaConSeparatore(ctx.CartellaProgramma()) + frame::CartellaTabelleCaricate + QLatin1Char('/');
    // Moves the files named in the table list, under the names given there. Those that are merely
    // counted for the progress bar, such as sintsogg.txt, stay in the data folder. Once moved, a
    // file is not found by a later run, which then skips its table.
    for (const TabellaDecodifica& tabella : ElencoTabelleDecodifica()) {
        const QString percorso = TrovaFile(cartella, tabella.file);
        if (QFileInfo(percorso).isFile()) {
            frame::SpostaFile(percorso, archivio + tabella.file);
        }
    }
}

} // namespace basedata
