// The activities' attributes: their extra data, operation number and CUP code, internal or
// external kind and call window.

#include "basedata/Caricatori.h"
#include "basedata/ComuneCaricatori.h"

namespace basedata {

namespace {

// The attribute family: a line for an activity that Corsi lacks is counted and skipped.
bool CaricaAttributo(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella,
                     const QString& nome, int campi, const QString& assegna,
                     const std::function<void(platform::Istruzione&, const CampiRecord&)>& lega)
{
    // These settings are common to the attribute loaders built on this function; the caller varies
    // just the name, the field count, the assignments and their binding.
    const RegoleCaricatore regole{.nome = nome,
                                  .campi = campi,
                                  .divisione = LettoreBaseDati::Divisione::Grezzi,
                                  .barra = PassoBarra::FinoAlMassimo,
                                  .attesaFinale = true};
    std::unique_ptr<platform::Istruzione> aggiorna;
    const auto prepara = [&] {
        // The assignments enter the SQL text as they stand, so they have to be fixed SQL. Their
        // placeholders start at ?2, because ?1 is the activity's key in the WHERE clause.
        aggiorna = std::make_unique<platform::Istruzione>(
            DatabaseCaricamento(corsa),
            QStringLiteral("UPDATE %1 SET %2 WHERE IdAttivita = ?1").arg(TabellaSql(tabella), assegna));
    };
    const auto riga = [&](const CampiRecord& c) {
        // The key is bound here and lega adds the rest, so the caller's function has to bind each
        // placeholder its assignments name, from 2 on. An UPDATE that matches no row is not an SQL
        // error, which is how a line for a missing activity passes without effect.
        aggiorna->Lega(1, Chiave(c[0], "IdAttivita"));
        lega(*aggiorna, c);
        aggiorna->Esegui();
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, {});
}

} // namespace

// The line's fields 1001, x, 55, abc set IdOperazione to 55 and CodiceCUP to "abc" on activity
// 1001; position 1 is not used.
bool AggCodiceCUPeIDoperazione(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    return CaricaAttributo(corsa, percorso, tabella, QStringLiteral("AggCodiceCUPeIDoperazione"), 4,
                           QStringLiteral("IdOperazione = ?2, CodiceCUP = ?3"),
                           [](platform::Istruzione& s, const CampiRecord& c) {
                               s.Lega(2, InteroColonna(c[2], "IdOperazione", kMinIntero, kMaxIntero));
                               s.Lega(3, c[3]);
                           });
}

// Stores the field as text, just as the line gives it, for activities that already exist.
bool AggInternoEsterno(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    return CaricaAttributo(corsa, percorso, tabella, QStringLiteral("AggInternoEsterno"), 2,
                           QStringLiteral("InternoEsterno = ?2"),
                           [](platform::Istruzione& s, const CampiRecord& c) { s.Lega(2, c[1]); });
}

// Same path as AggInternoEsterno, except that the window number goes through an integer conversion
// with its own range before it is bound.
bool AggNumSportello(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    return CaricaAttributo(corsa, percorso, tabella, QStringLiteral("AggNumSportello"), 2,
                           QStringLiteral("Sportello = ?2"),
                           [](platform::Istruzione& s, const CampiRecord& c) {
                               s.Lega(2, InteroColonna(c[1], "Sportello", kMinIntero, kMaxIntero));
                           });
}

// Fills the column that AggInternoEsterno also writes, so of the two the one run last decides its
// value. This one does its own lookup and can insert, which the shared attribute function cannot.
bool AggTipoAttivita(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    const RegoleCaricatore regole{.nome = QStringLiteral("AggTipoAttivita"),
                                  .campi = 2,
                                  .barra = PassoBarra::Mai,
                                  .ripresaDebug = true};
    std::unique_ptr<platform::Istruzione> trova, aggiorna, inserisci;
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT rowid FROM %1 WHERE IdAttivita = ?").arg(t));
        aggiorna = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("UPDATE %1 SET InternoEsterno = ?2 WHERE rowid = ?1").arg(t));
        inserisci = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("INSERT INTO %1 (IdAttivita, InternoEsterno) VALUES (?1, ?2)").arg(t));
    };
    const auto riga = [&](const CampiRecord& c) {
        const std::int64_t id = Chiave(c[0], "IdAttivita");
        // A missing activity gets a row of its own holding only these two columns.
        if (const auto rowid = RigaTrovata(trova->Lega(1, id))) {
            // The rowid from the lookup addresses the row directly, so the other columns of the
            // activity keep their values.
            aggiorna->Lega(1, *rowid).Lega(2, c[1]).Esegui();
        } else {
            inserisci->Lega(1, id).Lega(2, c[1]).Esegui();
        }
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, [&](std::int64_t righe) {
        return righe > 0 ? QString()
                         : QStringLiteral("AggTipoAttivita - ATTENZIONE: il file ") + percorso +
                               QStringLiteral(" è vuoto.Impossibile continuare.");
    });
}

// Spreads 15 fields over the key and 17 columns: positions 4, 5 and 6 fill two columns each, a
// code and its flag. Both statements are built from one list of names, so they share parameter
// numbers 2 to 18.
bool AggProgettiExt(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    const RegoleCaricatore regole{
        .nome = QStringLiteral("AggProgettiExt"), .campi = 15, .ripresaDebug = true};
    std::unique_ptr<platform::Istruzione> trova, aggiorna, inserisci;
    // This order fixes the parameter numbers bound in riga. The list is used whole in the INSERT
    // and split on a comma and one space for the UPDATE, so another separator would leave two
    // names joined.
    const QString colonne = QStringLiteral("ProgettoInRete, NumAcc, IstParATS, chkRegionaleCod, "
                                           "chkRegionale, chkProvincialeCod, chkProvinciale, "
                                           "chkComunaleCod, chkComunale, RespDenom, RespPref, RespTel, "
                                           "RespPrefFax, RespFax, RespEMail, SedeDocum, "
                                           "Riferimento");
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT rowid FROM %1 WHERE IdAttivita = ?").arg(t));
        QStringList assegna;
        QStringList segnaposto;
        const QStringList nomi = colonne.split(QStringLiteral(", "));
        for (int i = 0; i < nomi.size(); ++i) {
            // Index 0 gives "ProgettoInRete = ?2" and index 16 gives "Riferimento = ?18".
            assegna << QStringLiteral("%1 = ?%2").arg(nomi.at(i)).arg(i + 2);
            segnaposto << QStringLiteral("?%1").arg(i + 2);
        }
        aggiorna = std::make_unique<platform::Istruzione>(
            db,
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?1").arg(t, assegna.join(QStringLiteral(", "))));
        inserisci = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("INSERT INTO %1 (IdAttivita, %2) VALUES (?1, %3)")
                    .arg(t, colonne, segnaposto.join(QStringLiteral(", "))));
    };
    const auto riga = [&](const CampiRecord& c) {
        const std::int64_t id = Chiave(c[0], "IdAttivita");
        // The helper gets the lookup, both statements and the key, and hands back the one to run.
        // Parameter 1 is not bound in this method, so binding from 2 on relies on the helper for
        // it.
        platform::Istruzione* s = &ScritturaAttivita(*trova, *inserisci, *aggiorna, id);
        // Each flag tells whether its code column now holds something.
        s->Lega(2, c[1] == QLatin1String("S")).Lega(3, c[2]).Lega(4, c[3]);
        // A code "05" stores "05" and true; an empty code stores the empty text and false, so an
        // update also takes back a flag set by an earlier load.
        s->Lega(5, c[4]).Lega(6, !c[4].isEmpty());
        s->Lega(7, c[5]).Lega(8, !c[5].isEmpty());
        s->Lega(9, c[6]).Lega(10, !c[6].isEmpty());
        // The shift of 4 is one place for the key and three for the flags: position 7 goes to ?11,
        // RespDenom, and position 14 to ?18, Riferimento.
        for (int campo = 7; campo <= 14; ++campo) {
            s->Lega(campo + 4, c[campo]);
        }
        s->Esegui();
    };
    // A file without lines is answered with a message giving the full path; from one line up the
    // text is empty and nothing is objected.
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, [&](std::int64_t righe) {
        return righe > 0 ? QString()
                         : QStringLiteral("AggProgettiExt - ATTENZIONE: il file ") + percorso +
                               QStringLiteral(" è vuoto.Impossibile continuare.");
    });
}

} // namespace basedata
