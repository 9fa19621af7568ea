// The participants: the register of persons and the enrolments of the loaded project.

#include "basedata/Caricatori.h"
#include "basedata/ComuneCaricatori.h"

#include <array>
#include <iterator>

namespace basedata {

namespace {

// The personal columns of the register besides tax code, names and birth date.
const char* const ColonnePersonali[] = {
    "ComuneNasc",   "EsteroNasc",       "CittaEsteraNasc", "Sesso",      "ComuneRes",
    "EsteroRes",    "CittaEsteraRes",   "IndirizzoRes",    "CAPRes",     "ComuneDom",
    "IndirizzoDom", "CAPDom",           "Obiettivo2",      "PhasingOut", "Prefisso",
    "Telefono",     "TitoloStudio",     "CondAtt",         "CodCitt",    "CodSvantag",
    "CodScuola",    "ConsensoInternet",
};
// Sizes the field map of each layout. A column added to the list needs an entry at the same place
// in both layouts: std::array fills missing entries with 0, and 0 is a real field, the tax code,
// not the -1 that empties a column.
constexpr std::size_t kPersonali = std::size(ColonnePersonali);

// Where the register's line puts each personal column: a field, or -1 for a column emptied.
struct TracciatoAnagrafica
{
    int campi;                                  // the fields a line must hold
    std::array<int, kPersonali> campiPersonali; // in the order of ColonnePersonali
    int campoEta;                               // -1: Eta is emptied (NULL)
};

// The register keeps only tax code, names and birth date: every other personal column is
// emptied at each load.
constexpr TracciatoAnagrafica kTracciatoRidotto{
    4, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, -1};

// The home window's older load reads the whole line: the age in field 8, the other columns in
// fields 4 to 26.
constexpr TracciatoAnagrafica kTracciatoCompleto{
    27, {4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}, 8};

// The enrolments of every activity of the project being loaded.
const QString EliminaIscrizioni = QStringLiteral(
    "DELETE FROM PersoneIscrizioni WHERE IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?)");

// Writes the register for both layouts; they differ only in the number of fields, the map of the
// personal columns and the place of the age. Persons are matched by tax code, and those not in the
// file keep their rows.
bool CaricaAnagrafica(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella,
                      const TracciatoAnagrafica& tracciato)
{
    const RegoleCaricatore regole{.nome = QStringLiteral("AggPersoneAnagrafica"),
                                  .campi = tracciato.campi,
                                  .ripresaDebug = true,
                                  .tagliati = {3}};
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna;
    // ?1 to ?5 names and birth date, ?6 the key or the row, ?7 the age, then the personal columns.
    constexpr int kPrimoPersonale = 8;
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        QStringList colonne, assegna, valori;
        // One loop builds the three lists so that names, assignments and values stay in step.
        // Index 0 gives ComuneNasc and ?8, index 21 gives ConsensoInternet and ?29; riga binds
        // with the same sum.
        for (std::size_t i = 0; i < kPersonali; ++i) {
            const QString segnaposto = QStringLiteral("?%1").arg(kPrimoPersonale + int(i));
            colonne << QLatin1String(ColonnePersonali[i]);
            assegna << QStringLiteral("%1 = %2").arg(QLatin1String(ColonnePersonali[i]), segnaposto);
            valori << segnaposto;
        }
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT rowid FROM %1 WHERE CodFiscale = ?").arg(t));
        inserisci = std::make_unique<platform::Istruzione>(
            db,
            QStringLiteral("INSERT INTO %1 (Cognome, Nome, DataNascitaGG, DataNascitaMM, DataNascitaAAAA, "
                           "CodFiscale, Eta, %2) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, %3)")
                .arg(t, colonne.join(QStringLiteral(", ")), valori.join(QStringLiteral(", "))));
        // Number 6 closes the statement as the rowid, while in the insert it is the tax code. An
        // update therefore never rewrites CodFiscale.
        aggiorna = std::make_unique<platform::Istruzione>(
            db,
            QStringLiteral("UPDATE %1 SET Cognome = ?1, Nome = ?2, DataNascitaGG = ?3, DataNascitaMM = ?4, "
                           "DataNascitaAAAA = ?5, Eta = ?7, %2 WHERE rowid = ?6")
                .arg(t, assegna.join(QStringLiteral(", "))));
    };
    const auto riga = [&](const CampiRecord& c) {
        // The same cleaned text serves the look-up and the insert, so a person stored by one line
        // is found again by the next one with that code.
        const QString codiceFiscale = TogliSpazi(c[0]);
        platform::Istruzione* s = inserisci.get();
        if (const auto rowid = RigaTrovata(trova->Lega(1, codiceFiscale))) {
            s = aggiorna.get();
            s->Lega(6, *rowid);
        } else {
            s->Lega(6, codiceFiscale);
        }
        // The birth date is written day first: dd/mm/yyyy.
        const QString& nascita = c[3];
        s->Lega(1, TogliSpazi(c[1])).Lega(2, TogliSpazi(c[2]));
        // The parts are taken by position: "05/11/1980" gives "05", "11" and "1980". Day and month
        // therefore need two digits each. Nothing is validated here, and an empty field gives
        // three empty texts.
        s->Lega(3, nascita.left(2)).Lega(4, nascita.mid(3, 2)).Lega(5, nascita.right(4));
        // Left invalid, and so NULL, when the layout has no age. When it has one, a blank field
        // counts as 0 and any other must be a whole number.
        QVariant eta;
        if (tracciato.campoEta >= 0) {
            const QString& campo = c[std::size_t(tracciato.campoEta)];
            eta = Vuoto(campo) ? QVariant(0)
                               : QVariant(qlonglong(Intero(campo, "Eta", kMinIntero, kMaxIntero)));
        }
        s->Lega(7, eta);
        for (std::size_t i = 0; i < kPersonali; ++i) {
            const int campo = tracciato.campiPersonali[i];
            // With the complete layout, index 4 (ComuneRes) reads field 9, because field 8 is the
            // age. A column mapped to -1 gets QString(""), which in Qt is empty but not null,
            // unlike the age.
            s->Lega(kPrimoPersonale + int(i), campo >= 0 ? TogliSpazi(c[std::size_t(campo)]) : QString(""));
        }
        s->Esegui();
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, {});
}

} // namespace

// On a person already stored, this also clears the personal columns and the age that a complete
// load had written.
bool AggPersoneAnagrafica(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    return CaricaAnagrafica(corsa, percorso, tabella, kTracciatoRidotto);
}

bool AggPersoneAnagraficaMain(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    return CaricaAnagrafica(corsa, percorso, tabella, kTracciatoCompleto);
}

// Replaces the project's enrolments: the old ones are deleted first, then each line is stored
// under activity and tax code.
bool AggPersoneIscrizioni(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    const RegoleCaricatore regole{.nome = QStringLiteral("AggPersoneIscrizioni"),
                                  .campi = 11,
                                  .ripresaDebug = true,
                                  .testoDebug = QStringLiteral("Resume")};
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna;
    const auto prima = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        // The delete finds the activities through Corsi, so the project number and its rows in
        // Corsi must be in place by now. It runs once, ahead of the lines; run later, it would
        // remove what they had stored.
        db.Esegui(EliminaIscrizioni, {corsa.NumPraticaCaricata});
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT rowid FROM %1 WHERE IdAttivita = ? AND CodFiscale = ?").arg(t));
        // The reason and the date of withdrawal keep their value when the line has none.
        inserisci = std::make_unique<platform::Istruzione>(
            db,
            QStringLiteral("INSERT INTO %1 (Cognome, Nome, DataNascita, Ritirato, MotivoRitiro, DataRitiro, "
                           "SostituitoDa, Sostituisce, Uditore, IdAttivita, CodFiscale) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)")
                .arg(t));
        // After the delete, an update mostly concerns a key repeated in the file. If the first
        // line gives a reason and the second leaves it empty, ?12 is false and the reason of the
        // first stays, while columns without a condition take the values of the second.
        aggiorna = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("UPDATE %1 SET Cognome = ?1, Nome = ?2, DataNascita = ?3, Ritirato = ?4, "
                               "MotivoRitiro = CASE WHEN ?12 THEN ?5 ELSE MotivoRitiro END, "
                               "DataRitiro = CASE WHEN ?13 THEN ?6 ELSE DataRitiro END, "
                               "SostituitoDa = ?7, Sostituisce = ?8, Uditore = ?9 WHERE rowid = ?10")
                    .arg(t));
    };
    const auto riga = [&](const CampiRecord& c) {
        const std::int64_t id = Chiave(c[0], "IdAttivita");
        const QString codiceFiscale = TogliSpazi(c[1]);
        // Both flags test the field as read, before TogliSpazi. They decide between writing and
        // keeping, which a NULL value alone could not tell the update.
        const bool motivo = !c[6].isEmpty();
        const bool ritiro = !c[7].isEmpty();
        const QVariant nascita = DataColonna(TogliSpazi(c[4]), "DataNascita");
        const QVariant dataRitiro = ritiro ? DataColonna(TogliSpazi(c[7]), "DataRitiro") : QVariant();
        platform::Istruzione* s = inserisci.get();
        if (const auto rowid = RigaTrovata(trova->Lega(1, id).Lega(2, codiceFiscale))) {
            s = aggiorna.get();
            // Numbers 12 and 13 exist only in the update; the insert ends at 11, so the flags are
            // bound in this branch alone.
            s->Lega(10, *rowid).Lega(12, motivo).Lega(13, ritiro);
        } else {
            s->Lega(10, id).Lega(11, codiceFiscale);
        }
        s->Lega(1, TogliSpazi(c[2])).Lega(2, TogliSpazi(c[3])).Lega(3, nascita).Lega(4, TogliSpazi(c[5]));
        // In an insert no flag is consulted, and a missing reason or date of withdrawal is stored
        // as NULL.
        s->Lega(5, motivo ? QVariant(TogliSpazi(c[6])) : QVariant()).Lega(6, dataRitiro);
        s->Lega(7, TogliSpazi(c[8])).Lega(8, TogliSpazi(c[9])).Lega(9, TogliSpazi(c[10]));
        s->Esegui();
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prima, riga, {});
}

} // namespace basedata
