/*
 * Reads what the annex needs, one query per function, on the connection that Db(ctx) gives.
 * CaricaProgetti finds the activities of the current project by the key fields in ctx; the other
 * loaders take a single idAttivita and ignore those fields. A statistic is asked for by name:
 * TrovaQuerySintesi looks the name up in the fixed table of QuerieSintesi, and only a match leads
 * to SQL. Nothing is written to the database.
 */
#include "finalreport/AllegatiAnagrafe.h"

#include "frame/Formattazione.h"
#include "platform/Database.h"
#include "rules/Comune.h"

namespace finalreport {

namespace {

using rules::interno::Db;

QString Str(const QVariant& valore)
{
    return frame::FormattaCampo(valore, QStringLiteral("str"));
}

} // namespace

std::vector<AttivitaAllegato> CaricaProgetti(platform::Contesto& ctx)
{
    platform::Istruzione query(
        Db(ctx), QStringLiteral("SELECT Corsi.IdAttivita, Corsi.ProgrAttivita, Corsi.AnnoInizio, Corsi.ProgrAccorp, "
                                "Corsi.DenCorso FROM Corsi "
                                "WHERE Corsi.GrupOpe = ? AND Corsi.Operatore = ? AND Corsi.AnnGest = ? "
                                "AND Corsi.NumPratica = ? AND Corsi.Rendicontato = 'S' ORDER BY Corsi.IdAttivita"));
    // The values fill the placeholders in the order of the WHERE clause, so conditions and list
    // must be reordered together.
    query.LegaTutti({ctx.GrupOpe, rules::interno::Numero(ctx.Operatore), ctx.AnnGest, ctx.NumPratica});
    std::vector<AttivitaAllegato> attivita;
    while (query.Avanza()) {
        QString progr = Str(query.Valore(1));
        // Blanks go everywhere in the number, not just at its ends: " 1 2" becomes "12".
        progr.remove(QLatin1Char(' '));
        // A null ProgrAccorp must not show as a number. It leaves an empty piece while both
        // separators stay, as in "3 - 2004 -  - Title".
        const QString accorpamento = query.EnNullo(3) ? QString() : QString::number(query.Intero(3));
        attivita.push_back({static_cast<long>(query.Intero(0)), progr + QStringLiteral(" - ") +
                                                                     Str(query.Valore(2)) + QStringLiteral(" - ") +
                                                                     accorpamento + QStringLiteral(" - ") +
                                                                     Str(query.Valore(4))});
    }
    return attivita;
}

QString LeggiTipoAzione(platform::Contesto& ctx, long idAttivita)
{
    // An action is matched on its three codes plus the year, so the same codes under another
    // AnnGest do not count.
    platform::Istruzione query(
        Db(ctx), QStringLiteral("SELECT Azione.Cod_Tat FROM Corsi INNER JOIN Azione "
                                "ON Azione.CodAsse = Corsi.CodAsse AND Azione.CodMisura = Corsi.CodMisura "
                                "AND Azione.CodAzione = Corsi.CodAzione AND Azione.AnnGest = Corsi.AnnGest "
                                "WHERE Corsi.IdAttivita = ? LIMIT 1"));
    // Lega numbers the placeholders from 1, while Valore numbers the columns from 0.
    query.Lega(1, static_cast<qlonglong>(idAttivita));
    return query.Avanza() ? Str(query.Valore(0)) : QString();
}

DateAttivita MostraDateProgetto(platform::Contesto& ctx, long idAttivita)
{
    platform::Istruzione query(Db(ctx),
                               QStringLiteral("SELECT DataInizio, DataFine FROM Corsi WHERE IdAttivita = ?"));
    query.Lega(1, static_cast<qlonglong>(idAttivita));
    // An unknown activity gives two empty texts, which the caller cannot tell from an activity
    // without dates.
    if (!query.Avanza()) {
        return {};
    }
    return {frame::FormattaCampo(query.Valore(0), QStringLiteral("dat")),
            frame::FormattaCampo(query.Valore(1), QStringLiteral("dat"))};
}

RigheGriglia CaricaPersone(platform::Contesto& ctx, long idAttivita)
{
    // The enrolment decides who is listed, the register supplies names and birth fields. The inner
    // join lists only people present in both tables.
    platform::Istruzione query(
        Db(ctx), QStringLiteral("SELECT PersoneIscrizioni.CodFiscale, PersoneAnagrafica.Cognome, "
                                "PersoneAnagrafica.Nome, PersoneAnagrafica.DataNascitaGG, "
                                "PersoneAnagrafica.DataNascitaMM, PersoneAnagrafica.DataNascitaAAAA "
                                "FROM PersoneAnagrafica INNER JOIN PersoneIscrizioni "
                                "ON PersoneAnagrafica.CodFiscale = PersoneIscrizioni.CodFiscale "
                                "WHERE PersoneIscrizioni.IdAttivita = ? ORDER BY PersoneIscrizioni.CodFiscale"));
    query.Lega(1, static_cast<qlonglong>(idAttivita));
    RigheGriglia righe;
    while (query.Avanza()) {
        // The first cell is the grid's empty fixed column. The birth date is joined from three
        // texts without padding: "5", "3" and "1980" give "5/3/1980", and three empty texts give
        // "//".
        righe << QStringList{QString(), Str(query.Valore(0)), Str(query.Valore(1)), Str(query.Valore(2)),
                             Str(query.Valore(3)) + QLatin1Char('/') + Str(query.Valore(4)) + QLatin1Char('/') +
                                 Str(query.Valore(5))};
    }
    return righe;
}

const std::vector<QuerySintesi>& QuerieSintesi()
{
    // Built once, on the first call, and kept until the program ends; TrovaQuerySintesi hands out
    // pointers into it. Descrizione and codice are real column names and differ from view to view.
    static const std::vector<QuerySintesi> querie = {
        {"N° Soggetti (M/F)", "QryCorsiSintSogg", "Descrizione", "Sesso"},
        {"Titolo di studio", "QryCorsiSintTitStudio", "Descrizione", "TitoloStudio"},
        {"Cittadinanza", "QryCorsiSintCitt", "DescrCitt", "CodCitt"},
        {"Classe di età", "QryCorsiSintEta", "Descrizione", "FascEta"},
        {"Condizione sul mercato del lavoro", "QryCorsiSintOccup", "DescrCondAtt", "CondAttuale"},
    };
    return querie;
}

const QuerySintesi* TrovaQuerySintesi(const QString& nome)
{
    for (const QuerySintesi& query : QuerieSintesi()) {
        // The match is exact, including upper and lower case. The address stays valid after the
        // return because the loop refers to the static table's own entries.
        if (nome == QLatin1String(query.nome)) {
            return &query;
        }
    }
    return nullptr;
}

RigheGriglia AggiornaSintesi(platform::Contesto& ctx, const QString& querySintesi, long idAttivita)
{
    // For "QryCorsiSintEta" the entry leads to a query on that view that selects "Descrizione" and
    // "FascEta" and sorts by "FascEta".
    const QuerySintesi* sintesi = TrovaQuerySintesi(querySintesi);
    // Must come before the SQL is built: identifiers cannot be bound as parameters, so they are
    // inserted as text and have to be names from the table.
    if (!sintesi) {
        return {};
    }
    // The view and field names come from the table above, never from outside.
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT IdAttivita, \"%1\", \"%2\", Qta FROM \"%3\" "
                                                       "WHERE IdAttivita = ? ORDER BY \"%2\"")
                                            .arg(QLatin1String(sintesi->descrizione),
                                                 QLatin1String(sintesi->codice), QLatin1String(sintesi->nome)));
    query.Lega(1, static_cast<qlonglong>(idAttivita));
    RigheGriglia righe;
    while (query.Avanza()) {
        // Cell 0 holds the activity id here, so no empty cell is put in front as in CaricaPersone.
        righe << QStringList{Str(query.Valore(0)), Str(query.Valore(1)), Str(query.Valore(2)),
                             Str(query.Valore(3))};
    }
    return righe;
}

} // namespace finalreport
