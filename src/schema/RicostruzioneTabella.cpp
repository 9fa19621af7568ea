/*
 * Changes tables in ways that SQLite's ALTER TABLE does not offer. LeggiDefinizione splits the
 * stored CREATE TABLE text into its entries, columns and constraints alike, plus whatever follows
 * the closing parenthesis. The caller edits the entries, finding them through NomeColonna,
 * NomeVincolo and IndiceVoceColonna, and RicostruisciTabella builds a new table from them, copies
 * the rows and puts it in the old one's place. The text is read by hand, so each scan jumps over
 * quoted parts, where commas and parentheses mean nothing.
 */
#include "schema/RicostruzioneTabella.h"

#include <QVariantList>

#include "platform/Errore.h"
#include "schema/Definizioni.h"

namespace schema {

namespace {

// Position just past the quoted name or literal that starts at i ('...', "...", `...`, [...]);
// a doubled closing quote stands for the quote itself.
qsizetype FineCitazione(const QString& testo, qsizetype i)
{
    // For 'it''s' starting at 0 the pair at 3 and 4 is skipped, the quote at 6 closes, and the
    // result is 7.
    const QChar apertura = testo.at(i);
    const QChar chiusura = apertura == QLatin1Char('[') ? QLatin1Char(']') : apertura;
    qsizetype j = i + 1;
    while (j < testo.size()) {
        if (testo.at(j) == chiusura) {
            // Brackets know no doubling: the first ] ends the name.
            if (chiusura != QLatin1Char(']') && j + 1 < testo.size() && testo.at(j + 1) == chiusura) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    // Without a closing quote the result is the length of the text, which ends the callers' loops.
    return j;
}

bool ApreCitazione(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[');
}

// The first word of a definition, unquoted, and whether it was quoted.
QString PrimaParola(const QString& voce, qsizetype& fine, bool& citata)
{
    qsizetype i = 0;
    while (i < voce.size() && voce.at(i).isSpace()) {
        ++i;
    }
    // A single quote opens a literal, not a name, so it does not count as quoted here.
    citata = i < voce.size() && ApreCitazione(voce.at(i)) && voce.at(i) != QLatin1Char('\'');
    if (citata) {
        fine = FineCitazione(voce, i);
        const QChar quota = voce.at(i);
        // Leaves out both quotes: for "ab" at 0, fine is 4 and the length taken is 2.
        QString nome = voce.mid(i + 1, fine - i - 2);
        if (quota != QLatin1Char('[')) {
            nome.replace(QString(2, quota), QString(quota));
        }
        return nome;
    }
    qsizetype j = i;
    // The parenthesis also ends a word, so that CHECK(...) written without a space is still
    // recognised.
    while (j < voce.size() && !voce.at(j).isSpace() && voce.at(j) != QLatin1Char('(')) {
        ++j;
    }
    fine = j;
    return voce.mid(i, j - i);
}

bool ParolaVincolo(const QString& parola)
{
    // These words open a table constraint. SQLite reserves them, so an unquoted one cannot be a
    // column's name.
    for (const char* chiave : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"}) {
        if (parola.compare(QLatin1String(chiave), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QStringList ColonneEsistenti(platform::Database& database, const QString& tabella)
{
    QStringList colonne;
    platform::Istruzione info(database, QStringLiteral("PRAGMA table_info(%1)").arg(Identificatore(tabella)));
    while (info.Avanza()) {
        colonne << info.Testo(1);
    }
    return colonne;
}

} // namespace

platform::Errore ElementoNonTrovato(const QString& nome)
{
    return platform::Errore(ErroreElementoNonTrovato,
                            QStringLiteral("Elemento non trovato nell'insieme: ") + nome + QLatin1Char('.'));
}

DefinizioneTabella LeggiDefinizione(platform::Database& database, const QString& tabella)
{
    DefinizioneTabella definizione;
    QString sql;
    {
        platform::Istruzione lettura(database,
                                     QStringLiteral("SELECT name, sql FROM sqlite_master "
                                                    "WHERE type = 'table' AND name = ? COLLATE NOCASE"));
        lettura.Lega(1, tabella);
        if (!lettura.Avanza()) {
            throw ElementoNonTrovato(tabella);
        }
        // The name is taken as stored, not as the caller spelled it; RicostruisciTabella relies on
        // this when it looks up the counter.
        definizione.nome = lettura.Testo(0);
        sql = lettura.Testo(1);
        lettura.Reimposta();
    }
    // The column list is the first parenthesis outside quotes; commas split it only at its own level.
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i) != QLatin1Char('(')) {
        i = ApreCitazione(sql.at(i)) ? FineCitazione(sql, i) : i + 1;
    }
    int livello = 0;
    qsizetype inizioVoce = i + 1;
    // For CREATE TABLE "T" ("A" TEXT(6), "B" REAL) the parenthesis of TEXT raises livello to 1 and
    // its closing one lowers it again. The comma at level 0 then ends the entry "A" TEXT(6), and
    // the last parenthesis ends "B" REAL.
    for (++i; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (ApreCitazione(c)) {
            // One less than the end, because the loop adds 1.
            i = FineCitazione(sql, i) - 1;
        } else if (c == QLatin1Char('(')) {
            ++livello;
        } else if (c == QLatin1Char(')') && livello > 0) {
            --livello;
        } else if ((c == QLatin1Char(',') && livello == 0) || c == QLatin1Char(')')) {
            definizione.voci << sql.mid(inizioVoce, i - inizioVoce).trimmed();
            inizioVoce = i + 1;
            if (c == QLatin1Char(')')) {
                // Table options such as WITHOUT ROWID stand here and must survive the rebuild.
                definizione.coda = sql.mid(i + 1).trimmed();
                return definizione;
            }
        }
    }
    throw platform::Errore(platform::Errore::TipoNonCorrispondente,
                           QStringLiteral("Definizione della tabella %1 non leggibile.").arg(tabella));
}

QString NomeColonna(const QString& voce)
{
    qsizetype fine = 0;
    bool citata = false;
    const QString parola = PrimaParola(voce, fine, citata);
    // A constraint gives an empty name, but a column quoted as "Check" is still a column.
    return !citata && ParolaVincolo(parola) ? QString() : parola;
}

QString NomeVincolo(const QString& voce)
{
    qsizetype fine = 0;
    bool citata = false;
    const QString parola = PrimaParola(voce, fine, citata);
    if (citata || parola.compare(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive) != 0) {
        return QString();
    }
    // Reads on after the word CONSTRAINT: CONSTRAINT "PrimaryKey" PRIMARY KEY (...) gives
    // PrimaryKey.
    return PrimaParola(voce.mid(fine), fine, citata);
}

int IndiceVoceColonna(const QStringList& voci, const QString& colonna)
{
    for (int i = 0; i < voci.size(); ++i) {
        if (NomeColonna(voci.at(i)).compare(colonna, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

void RicostruisciTabella(platform::Database& database, const DefinizioneTabella& definizione)
{
    const QString tabella = definizione.nome;
    const QString lavoro = tabella + QStringLiteral("_ricostruita");
    platform::Transazione transazione(database);

    // Indexes and triggers go with the old table; their own statements build them again.
    QStringList oggetti;
    {
        // Read before the drop, which also removes these statements from sqlite_master. Entries
        // without sql belong to constraints and come back with the new table.
        platform::Istruzione lettura(database,
                                     QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN "
                                                    "('index', 'trigger') AND tbl_name = ? COLLATE "
                                                    "NOCASE AND sql IS NOT NULL ORDER BY type, rowid"));
        lettura.Lega(1, tabella);
        while (lettura.Avanza()) {
            oggetti << lettura.Testo(0);
        }
    }
    // A counter keeps its last number, so that numbers of deleted rows are not given again.
    QVariant contatore;
    // SQLite creates sqlite_sequence only with the first AUTOINCREMENT table, so it may not exist.
    // Its names are compared with regard to case.
    if (database.EsisteTabella(QStringLiteral("sqlite_sequence"))) {
        contatore = database.ValoreScalare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"),
                                           {tabella});
    }

    const QStringList vecchie = ColonneEsistenti(database, tabella);
    QStringList copiate;
    // Copies only the columns found in both the old and the new definition. A new column takes its
    // default or NULL, and a removed one is left behind.
    for (const QString& voce : definizione.voci) {
        const QString colonna = NomeColonna(voce);
        if (!colonna.isEmpty() && vecchie.contains(colonna, Qt::CaseInsensitive)) {
            copiate << Identificatore(colonna);
        }
    }

    QString crea = QStringLiteral("CREATE TABLE %1 (\n    %2\n)")
                       .arg(Identificatore(lavoro), definizione.voci.join(QStringLiteral(",\n    ")));
    if (!definizione.coda.isEmpty()) {
        crea += QLatin1Char(' ') + definizione.coda;
    }
    database.Esegui(crea);
    const QString elenco = copiate.join(QStringLiteral(", "));
    // Both lists name the same columns in the same order, so the new table may arrange them
    // differently. A row that breaks a new constraint throws here, while the old table still
    // exists.
    database.Esegui(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                        .arg(Identificatore(lavoro), elenco, Identificatore(tabella)));
    database.Esegui(QStringLiteral("DROP TABLE ") + Identificatore(tabella));
    database.Esegui(
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Identificatore(lavoro), Identificatore(tabella)));
    // Runs after the rename, because the statements name the table by its own name and the old
    // objects of the same names must be gone.
    for (const QString& oggetto : oggetti) {
        database.Esegui(oggetto);
    }
    if (contatore.isValid()) {
        // Copying the rows sets the counter to the highest number copied. If the last number given
        // was 12 and the highest row left is 9, the next would be 10; putting 12 back makes it 13.
        database.Esegui(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {tabella});
        database.Esegui(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                        {tabella, contatore});
    }
    transazione.Conferma();
}

} // namespace schema
