// The participants: the register of persons and the enrolments of the loaded project.

#include "basedata/Caricatori.h"
#include "basedata/ComuneCaricatori.h"

namespace basedata {

namespace {

// The register keeps only tax code, names and birth date: every other personal column is
// emptied at each load.
const char* const ColonneSvuotate[] = {
    "ComuneNasc",   "EsteroNasc",       "CittaEsteraNasc", "Sesso",      "ComuneRes",
    "EsteroRes",    "CittaEsteraRes",   "IndirizzoRes",    "CAPRes",     "ComuneDom",
    "IndirizzoDom", "CAPDom",           "Obiettivo2",      "PhasingOut", "Prefisso",
    "Telefono",     "TitoloStudio",     "CondAtt",         "CodCitt",    "CodSvantag",
    "CodScuola",    "ConsensoInternet",
};

// The enrolments of every activity of the project being loaded.
const QString EliminaIscrizioni = QStringLiteral(
    "DELETE FROM PersoneIscrizioni WHERE IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?)");

} // namespace

bool AggPersoneAnagrafica(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    const RegoleCaricatore regole{
        .nome = QStringLiteral("AggPersoneAnagrafica"), .campi = 4, .ripresaDebug = true};
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna;
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        QStringList vuote, vuoteAssegna, vuoteValori;
        for (const char* colonna : ColonneSvuotate) {
            vuote << QLatin1String(colonna);
            vuoteAssegna << QStringLiteral("%1 = ''").arg(QLatin1String(colonna));
            vuoteValori << QStringLiteral("''");
        }
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT rowid FROM %1 WHERE CodFiscale = ?").arg(t));
        inserisci = std::make_unique<platform::Istruzione>(
            db,
            QStringLiteral("INSERT INTO %1 (Cognome, Nome, DataNascitaGG, DataNascitaMM, DataNascitaAAAA, "
                           "CodFiscale, Eta, %2) VALUES (?1, ?2, ?3, ?4, ?5, ?6, NULL, %3)")
                .arg(t, vuote.join(QStringLiteral(", ")), vuoteValori.join(QStringLiteral(", "))));
        aggiorna = std::make_unique<platform::Istruzione>(
            db,
            QStringLiteral("UPDATE %1 SET Cognome = ?1, Nome = ?2, DataNascitaGG = ?3, DataNascitaMM = ?4, "
                           "DataNascitaAAAA = ?5, Eta = NULL, %2 WHERE rowid = ?6")
                .arg(t, vuoteAssegna.join(QStringLiteral(", "))));
    };
    const auto riga = [&](const CampiRecord& c) {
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
        s->Lega(3, nascita.left(2)).Lega(4, nascita.mid(3, 2)).Lega(5, nascita.right(4));
        s->Esegui();
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, {});
}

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
        const bool motivo = !c[6].isEmpty();
        const bool ritiro = !c[7].isEmpty();
        const QVariant nascita = DataColonna(TogliSpazi(c[4]), "DataNascita");
        const QVariant dataRitiro = ritiro ? DataColonna(TogliSpazi(c[7]), "DataRitiro") : QVariant();
        platform::Istruzione* s = inserisci.get();
        if (const auto rowid = RigaTrovata(trova->Lega(1, id).Lega(2, codiceFiscale))) {
            s = aggiorna.get();
            s->Lega(10, *rowid).Lega(12, motivo).Lega(13, ritiro);
        } else {
            s->Lega(10, id).Lega(11, codiceFiscale);
        }
        s->Lega(1, TogliSpazi(c[2])).Lega(2, TogliSpazi(c[3])).Lega(3, nascita).Lega(4, TogliSpazi(c[5]));
        s->Lega(5, motivo ? QVariant(TogliSpazi(c[6])) : QVariant()).Lega(6, dataRitiro);
        s->Lega(7, TogliSpazi(c[8])).Lega(8, TogliSpazi(c[9])).Lega(9, TogliSpazi(c[10]));
        s->Esegui();
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prima, riga, {});
}

} // namespace basedata
