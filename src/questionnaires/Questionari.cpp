/*
 * Moves questionnaire data between the database and plain structs or column maps. The semi-annual
 * and final phases share the rows of Corsi_Questionario: Salva rebuilds them with ValCombo, and
 * SalvaFinale then fills ValComboF on the same rows. Each phase also has its own record table,
 * written through ScriviRiga and read through Riga. Both saves open a transaction and end it with
 * Conferma, while the Cancella methods run one statement and open none, so Salva can call one
 * inside its own. CatalogoFinale needs no database: it filters a catalogue and answers already
 * loaded.
 */
#include "questionnaires/Questionari.h"

#include "questionnaires/SchedaFinale.h"
#include "questionnaires/SchedaSemestrale.h"

namespace questionnaires {

// The text takes its parts in another order than the query: column 2, then 1, then 3. A row with
// AnnoInizio 2023, ProgrAttivita " 4 " and DenCorso "Sicurezza" gives "4 - 2023 - Sicurezza". Only
// ProgrAttivita is trimmed.
std::vector<Attivita> Questionari::ElencoAttivita(const QString& numPratica, const QString& annGest)
{
    std::vector<Attivita> elenco;
    platform::Istruzione s(m_db,
                           QStringLiteral("SELECT IdAttivita, AnnoInizio, ProgrAttivita, DenCorso FROM Corsi "
                                          "WHERE NumPratica = ? AND AnnGest = ? ORDER BY IdAttivita"));
    s.Lega(1, numPratica).Lega(2, annGest);
    while (s.Avanza()) {
        elenco.push_back(
            {static_cast<long>(s.Intero(0)),
             s.Testo(2).trimmed() + QStringLiteral(" - ") + s.Testo(1) + QStringLiteral(" - ") + s.Testo(3)});
    }
    return elenco;
}

std::vector<VoceCatalogo> Questionari::Catalogo()
{
    std::vector<VoceCatalogo> voci;
    platform::Istruzione s(
        m_db, QStringLiteral("SELECT Pk, Fk_Pk, Codice, Descrizione, Tipo FROM Questionario ORDER BY Pk"));
    while (s.Avanza()) {
        VoceCatalogo v;
        v.pk = s.Intero(0);
        // A Null parent must stay an empty optional and not become 0, because CatalogoFinale
        // recognises an objective by the missing fkPk.
        if (!s.EnNullo(1)) {
            v.fkPk = s.Intero(1);
        }
        v.codice = s.Testo(2);
        v.descrizione = s.Testo(3);
        v.tipoA = s.Testo(4) == QLatin1String("A");
        voci.push_back(v);
    }
    return voci;
}

// Salva inserts the answers in the order of its vector, and ordering by rowid gives that order
// back. Columns are read by position, so the SELECT list must keep the order of the
// RispostaGriglia fields.
std::vector<RispostaGriglia> Questionari::RisposteGriglia(long idAttivita)
{
    std::vector<RispostaGriglia> risposte;
    platform::Istruzione s(m_db, QStringLiteral("SELECT Codice, Descrizione, ValCombo, ValComboF FROM "
                                                "Corsi_Questionario WHERE IdAttivita = ? ORDER BY rowid"));
    s.Lega(1, static_cast<qint64>(idAttivita));
    while (s.Avanza()) {
        risposte.push_back({s.Testo(0), s.Testo(1), s.Testo(2), s.Testo(3)});
    }
    return risposte;
}

// The query returns a row only when EXISTS holds, so the answer lies in whether a value came back,
// not in the value itself. Coalesce and trim make a Null, an empty text and a text of spaces all
// count as no final value.
bool Questionari::QuestionarioFinale(long idAttivita)
{
    return m_db
        .ValoreScalare(
            QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 1 FROM Corsi_Questionario WHERE IdAttivita = ? "
                           "AND trim(coalesce(ValComboF, '')) <> '')"),
            {QVariant::fromValue<qlonglong>(idAttivita)})
        .isValid();
}

// An objective is told by the first five characters of a code. With "AB.01.3" as obiettivo the
// bound value is "AB.01": a stored "AB.01.7" does not count, while "AB.02.1" makes the result
// true. An activity without answers gives false.
bool Questionari::RisposteAltriObiettivi(long idAttivita, const QString& obiettivo)
{
    return m_db
        .ValoreScalare(
            QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 1 FROM Corsi_Questionario WHERE IdAttivita = ? "
                           "AND substr(Codice, 1, 5) <> ?)"),
            {QVariant::fromValue<qlonglong>(idAttivita), obiettivo.left(5)})
        .isValid();
}

// Deletes whole rows, so ValComboF goes with ValCombo; CancellaValoriFinali is the one that keeps
// the rows.
void Questionari::CancellaRisposteGriglia(long idAttivita)
{
    m_db.Esegui(QStringLiteral("DELETE FROM Corsi_Questionario WHERE IdAttivita = ?"),
                {QVariant::fromValue<qlonglong>(idAttivita)});
}

// Copies one record into a map keyed by column name, whatever columns the table has, so a new
// column needs no change here. No record gives nullopt, which differs from a record whose columns
// are all Null. The table name is joined into the SQL because a name cannot be bound as a
// parameter.
std::optional<QVariantMap> Questionari::Riga(const QString& tabella, long idAttivita)
{
    // The table name is one of the program's own.
    platform::Istruzione s(m_db, QStringLiteral("SELECT * FROM ") + tabella +
                                     QStringLiteral(" WHERE IdAttivita = ? LIMIT 1"));
    s.Lega(1, static_cast<qint64>(idAttivita));
    if (!s.Avanza()) {
        return std::nullopt;
    }
    QVariantMap riga;
    for (int c = 0; c < s.NumeroColonne(); ++c) {
        riga.insert(s.NomeColonna(c), s.EnNullo(c) ? QVariant() : s.Valore(c));
    }
    s.Reimposta();
    return riga;
}

std::optional<QVariantMap> Questionari::RigaScheda(long idAttivita)
{
    return Riga(QStringLiteral("Corsi_QuestionarioTab"), idAttivita);
}

std::optional<QVariantMap> Questionari::RigaSchedaFinale(long idAttivita)
{
    return Riga(QStringLiteral("Corsi_QuestionarioTabF"), idAttivita);
}

void Questionari::CancellaScheda(long idAttivita)
{
    m_db.Esegui(QStringLiteral("DELETE FROM Corsi_QuestionarioTab WHERE IdAttivita = ?"),
                {QVariant::fromValue<qlonglong>(idAttivita)});
}

// The answers are replaced, not merged: a code missing from risposte is gone afterwards. The new
// rows carry no ValComboF, so final values stored earlier for the activity do not survive;
// QuestionarioFinale tells beforehand whether there are some.
void Questionari::Salva(long idAttivita, const std::vector<RispostaGriglia>& risposte,
                        const QVariantMap& colonne)
{
    const QVariant id = QVariant::fromValue<qlonglong>(idAttivita);
    platform::Transazione transazione(m_db);
    CancellaRisposteGriglia(idAttivita);
    {
        // Two statements are prepared once and reused for each row. The inner block ends their
        // life before the record is written and the transaction confirmed.
        platform::Istruzione conDescrizione(
            m_db, QStringLiteral("INSERT INTO Corsi_Questionario (IdAttivita, Codice, Descrizione, ValCombo) "
                                 "VALUES (?, ?, ?, ?)"));
        platform::Istruzione senza(
            m_db,
            QStringLiteral("INSERT INTO Corsi_Questionario (IdAttivita, Codice, ValCombo) VALUES (?, ?, ?)"));
        for (const RispostaGriglia& r : risposte) {
            // The test is isNull, not isEmpty: an empty but non-null description still goes
            // through the first statement, and only a null QString leaves the column out.
            if (!r.descrizione.isNull()) {
                conDescrizione.LegaTutti({id, r.codice, r.descrizione, r.valCombo});
                conDescrizione.Esegui();
            } else {
                senza.LegaTutti({id, r.codice, r.valCombo});
                senza.Esegui();
            }
        }
    }
    // The column names come from the sheet's own list, never from outside.
    QStringList nomi;
    QVariantList valori;
    // The sheet's list decides which columns are written, and keeps nomi and valori in step. A key
    // of colonne that the list lacks is ignored; a listed column that colonne lacks is still
    // written, with an invalid QVariant.
    for (const VoceScheda& voce : VociScheda()) {
        nomi << voce.nome;
        valori << colonne.value(voce.nome);
    }
    ScriviRiga(QStringLiteral("Corsi_QuestionarioTab"), idAttivita, nomi, valori);
    transazione.Conferma();
}

// Values are bound by position, so nomi and valori must have the same length and order, and nomi
// must not be empty or the SET clause would be. It opens no transaction: the calling save holds
// one around it. Names and table go into the SQL as they are, so they must come from the program's
// own lists.
void Questionari::ScriviRiga(const QString& tabella, long idAttivita, const QStringList& nomi,
                             const QVariantList& valori)
{
    const QVariant id = QVariant::fromValue<qlonglong>(idAttivita);
    QStringList assegnazioni;
    for (const QString& nome : nomi) {
        assegnazioni << nome + QStringLiteral(" = ?");
    }
    // The id is bound last here, because the WHERE placeholder follows those of the SET clause; in
    // the INSERT below it comes first.
    QVariantList aggiorna = valori;
    aggiorna << id;
    // No UPSERT on this engine: update the record, or add it when there is none.
    const int cambiate =
        m_db.Esegui(QStringLiteral("UPDATE ") + tabella + QStringLiteral(" SET ") +
                        assegnazioni.join(QStringLiteral(", ")) + QStringLiteral(" WHERE IdAttivita = ?"),
                    aggiorna);
    // Zero rows updated means that the activity has no record yet. For nomi {A, B} the INSERT
    // lists IdAttivita, A, B and needs three placeholders, hence the size plus one.
    if (cambiate == 0) {
        QVariantList inserisci{id};
        inserisci << valori;
        QStringList segnaposti(nomi.size() + 1, QStringLiteral("?"));
        m_db.Esegui(QStringLiteral("INSERT INTO ") + tabella + QStringLiteral(" (IdAttivita, ") +
                        nomi.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        segnaposti.join(QStringLiteral(", ")) + QLatin1Char(')'),
                    inserisci);
    }
}

// The subquery keeps only activities with a row in Corsi_QuestionarioTab, so one appears here
// after Salva and drops out after CancellaScheda. The text is composed as in ElencoAttivita.
std::vector<Attivita> Questionari::ElencoAttivitaFinale(const QString& numPratica, const QString& annGest)
{
    std::vector<Attivita> elenco;
    platform::Istruzione s(
        m_db, QStringLiteral("SELECT IdAttivita, AnnoInizio, ProgrAttivita, DenCorso FROM Corsi "
                             "WHERE NumPratica = ? AND AnnGest = ? AND IdAttivita IN "
                             "(SELECT IdAttivita FROM Corsi_QuestionarioTab) ORDER BY IdAttivita"));
    s.Lega(1, numPratica).Lega(2, annGest);
    while (s.Avanza()) {
        elenco.push_back(
            {static_cast<long>(s.Intero(0)),
             s.Testo(2).trimmed() + QStringLiteral(" - ") + s.Testo(1) + QStringLiteral(" - ") + s.Testo(3)});
    }
    return elenco;
}

// The inner join drops stored codes that the catalogue lacks, and Pk order makes the result
// independent of the order in which the answers were written.
QString Questionari::PrimoCodiceRisposto(long idAttivita)
{
    return m_db
        .ValoreScalare(
            QStringLiteral("SELECT Questionario.Codice FROM Questionario INNER JOIN Corsi_Questionario "
                           "ON Questionario.Codice = Corsi_Questionario.Codice "
                           "WHERE Corsi_Questionario.IdAttivita = ? ORDER BY Questionario.Pk LIMIT 1"),
            {QVariant::fromValue<qlonglong>(idAttivita)})
        .toString();
}

// Joins the tests of RisposteAltriObiettivi and QuestionarioFinale on the same row: semi-annual
// answers under another objective do not count unless they also hold a non-blank ValComboF.
bool Questionari::ValoriFinaliAltriObiettivi(long idAttivita, const QString& obiettivo)
{
    return m_db
        .ValoreScalare(
            QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 1 FROM Corsi_Questionario WHERE IdAttivita = ? "
                           "AND substr(Codice, 1, 5) <> ? AND trim(coalesce(ValComboF, '')) <> '')"),
            {QVariant::fromValue<qlonglong>(idAttivita), obiettivo.left(5)})
        .isValid();
}

void Questionari::CancellaValoriFinali(long idAttivita)
{
    m_db.Esegui(QStringLiteral("UPDATE Corsi_Questionario SET ValComboF = NULL WHERE IdAttivita = ?"),
                {QVariant::fromValue<qlonglong>(idAttivita)});
}

// Unlike Salva, this deletes nothing: a code absent from valori keeps the final value it had. To
// drop old ones, CancellaValoriFinali has to run first.
void Questionari::SalvaFinale(long idAttivita, const std::vector<std::pair<QString, QString>>& valori,
                              const QVariantMap& colonne)
{
    const QVariant id = QVariant::fromValue<qlonglong>(idAttivita);
    platform::Transazione transazione(m_db);
    // The update count decides between the two statements. If the activity has a row for code X
    // but none for Y, X's update touches one row and stops there, while Y's touches none and a row
    // holding only the final value is inserted.
    for (const auto& [codice, valore] : valori) {
        if (m_db.Esegui(QStringLiteral("UPDATE Corsi_Questionario SET ValComboF = ? WHERE IdAttivita = ? AND "
                                       "Codice = ?"),
                        {valore, id, codice}) == 0) {
            m_db.Esegui(
                QStringLiteral("INSERT INTO Corsi_Questionario (IdAttivita, Codice, ValComboF) VALUES "
                               "(?, ?, ?)"),
                {id, codice, valore});
        }
    }
    QStringList nomi;
    QVariantList valoriRiga;
    for (const VoceFinale& voce : VociSchedaFinale()) {
        nomi << voce.colonna;
        valoriRiga << colonne.value(voce.colonna);
    }
    ScriviRiga(QStringLiteral("Corsi_QuestionarioTabF"), idAttivita, nomi, valoriRiga);
    transazione.Conferma();
}

// Returns the objective first, then its answered actions in catalogue order, not in answer order.
// If no objective matches prefisso the list is empty; if none of its actions was answered it holds
// the objective alone.
std::vector<VoceCatalogo> CatalogoFinale(const std::vector<VoceCatalogo>& catalogo,
                                         const std::vector<RispostaGriglia>& risposte,
                                         const QString& prefisso)
{
    std::vector<VoceCatalogo> voci;
    std::optional<qint64> obiettivo;
    for (const VoceCatalogo& v : catalogo) {
        // Requiring an empty fkPk keeps an action with the same code from being taken for the
        // objective. The whole code must match, ignoring case, despite the parameter's name.
        if (!v.fkPk.has_value() && v.codice.compare(prefisso, Qt::CaseInsensitive) == 0) {
            voci.push_back(v);
            obiettivo = v.pk;
            break;
        }
    }
    if (!obiettivo) {
        return voci;
    }
    for (const VoceCatalogo& v : catalogo) {
        // The comparison is between optionals, and obiettivo holds a value by now, so entries
        // without a parent never match. With an objective of pk 7, only entries with fkPk 7 pass.
        if (v.fkPk != obiettivo) {
            continue;
        }
        for (const RispostaGriglia& r : risposte) {
            // Codes are compared exactly here, case included. The break adds an action once even
            // when several answers carry its code.
            if (r.codice == v.codice) {
                voci.push_back(v);
                break;
            }
        }
    }
    return voci;
}

} // namespace questionnaires
