#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QVariantMap>

#include "platform/Database.h"

namespace questionnaires {

// One entry of a questionnaire window's activity list.
struct Attivita
{
    long idAttivita = 0;
    QString testo; // "ProgrAttivita - AnnoInizio - DenCorso"
};

// One row of the catalogue of objectives and actions.
struct VoceCatalogo
{
    qint64 pk = 0;
    std::optional<qint64> fkPk; // none for an objective
    QString codice;
    QString descrizione;
    bool tipoA = false;
};

// One stored grid answer of an activity.
struct RispostaGriglia
{
    QString codice;
    QString descrizione; // only for a Tipo "A" action
    QString valCombo;
    QString valComboF;
};

// The catalogue of the final grid: the objective whose code is the prefix (any case), with only
// the actions the activity answered.
std::vector<VoceCatalogo> CatalogoFinale(const std::vector<VoceCatalogo>& catalogo,
                                         const std::vector<RispostaGriglia>& risposte,
                                         const QString& prefisso);

// Every read and write of the questionnaire tables: the catalogue, the grid answers and the
// answer records of the activities.
class Questionari
{
public:
    explicit Questionari(platform::Database& database) : m_db(database) {}

    // The activities of a pratica and management year, by IdAttivita.
    std::vector<Attivita> ElencoAttivita(const QString& numPratica, const QString& annGest);
    // The whole catalogue, by Pk.
    std::vector<VoceCatalogo> Catalogo();
    // The stored grid answers of the activity, in the order they were written.
    std::vector<RispostaGriglia> RisposteGriglia(long idAttivita);
    // Some grid answer of the activity holds a final value: the final questionnaire exists.
    bool QuestionarioFinale(long idAttivita);
    // Stored answers of the activity under an objective other than the given one.
    bool RisposteAltriObiettivi(long idAttivita, const QString& obiettivo);
    void CancellaRisposteGriglia(long idAttivita);
    // The answer record of the activity, column name -> value (Null as an invalid QVariant).
    std::optional<QVariantMap> RigaScheda(long idAttivita);
    void CancellaScheda(long idAttivita);
    // Replaces the activity's grid answers and writes its answer record, all in one transaction:
    // on any failure both tables stay as they were. Descrizione is written only for the rows that
    // carry one (Tipo "A").
    void Salva(long idAttivita, const std::vector<RispostaGriglia>& risposte, const QVariantMap& colonne);

    // The final questionnaire.
    // The activities of a pratica and management year that have a semi-annual answer record.
    std::vector<Attivita> ElencoAttivitaFinale(const QString& numPratica, const QString& annGest);
    // The first code the activity answered that the catalogue knows, by Pk; empty when none.
    QString PrimoCodiceRisposto(long idAttivita);
    // A final value stored for an action of an objective other than the given one.
    bool ValoriFinaliAltriObiettivi(long idAttivita, const QString& obiettivo);
    // Clears the final values of the activity: the rows and their semi-annual answers stay.
    void CancellaValoriFinali(long idAttivita);
    std::optional<QVariantMap> RigaSchedaFinale(long idAttivita);
    // Writes the final value of each code (the row updated, or added when the activity has none
    // for the code; ValCombo and Descrizione untouched) and the final answer record, all in one
    // transaction. Every column of the record comes from the final sheet's list.
    void SalvaFinale(long idAttivita, const std::vector<std::pair<QString, QString>>& valori,
                     const QVariantMap& colonne);

private:
    std::optional<QVariantMap> Riga(const QString& tabella, long idAttivita);
    void ScriviRiga(const QString& tabella, long idAttivita, const QStringList& nomi,
                    const QVariantList& valori);

    platform::Database& m_db;
};

} // namespace questionnaires
