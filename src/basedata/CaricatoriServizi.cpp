// The services of the loaded project (to single participants, to groups, in the activity plan),
// its payment instalments and its monitoring reports.

#include <limits>

#include "basedata/Caricatori.h"
#include "basedata/ComuneCaricatori.h"

namespace basedata {

namespace {

// Upper limit given to Chiave for ProgrServizio and StatoAvanzamento, whose accepted range is 0 to
// 255.
constexpr std::int64_t kMaxByte = 255;

// Hours of a service given to participants or groups: an empty field is 0 hours.
qlonglong OreServizio(const QString& campo)
{
    // The test follows TogliSpazi, so a field of spaces also counts as 0. AggServiziProgetto does
    // not use this function: there an empty field must stay distinguishable from 0.
    const QString testo = TogliSpazi(campo);
    return testo.isEmpty() ? 0 : static_cast<qlonglong>(Intero(testo, "OreServizio", kMinLungo, kMaxLungo));
}

// The rows of every activity of the project being loaded go before the file is read.
QString EliminaDelProgetto(const char* tabella)
{
    // Only the table name is put into the text; the project number stays a placeholder and is
    // bound by the caller. Activities are found through Corsi, so rows whose activity is not
    // listed there for this project are not removed.
    return QStringLiteral(
               "DELETE FROM %1 WHERE IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?)")
        .arg(QLatin1String(tabella));
}

} // namespace

// Reloads the services given to single participants: the project's rows are deleted, then each
// line is stored under activity, tax code and progressive number.
bool AggServiziDestinatario(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    const RegoleCaricatore regole{.nome = QStringLiteral("AggServiziDestinatario"), .campi = 8};
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna;
    const auto prima = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        // Part of the preparation, so it runs once and before the first line. NumPraticaCaricata
        // has to be set by then, because it alone decides which project is cleared.
        db.Esegui(EliminaDelProgetto("ServiziDestinatario"), {corsa.NumPraticaCaricata});
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral(
                    "SELECT rowid FROM %1 WHERE IdAttivita = ? AND CodFiscale = ? AND ProgrServizio = ?")
                    .arg(t));
        inserisci = std::make_unique<platform::Istruzione>(
            db, QStringLiteral(
                    "INSERT INTO %1 (CodServizio, DescServizio, OreServizio, TipoServizio, FlagServizio, "
                    "IdAttivita, CodFiscale, ProgrServizio) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
                    .arg(t));
        aggiorna = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("UPDATE %1 SET CodServizio = ?1, DescServizio = ?2, OreServizio = ?3, "
                               "TipoServizio = ?4, FlagServizio = ?5 WHERE rowid = ?6")
                    .arg(t));
    };
    const auto riga = [&](const CampiRecord& c) {
        const std::int64_t id = Chiave(c[0], "IdAttivita");
        const QString codiceFiscale = TogliSpazi(c[1]);
        const std::int64_t progr = Chiave(c[2], "ProgrServizio", 0, kMaxByte);
        platform::Istruzione* s = inserisci.get();
        // The look-up is still needed after the delete, because the file may repeat a key. Of two
        // lines with activity 10, the same tax code and number 1, the first is inserted and the
        // second overwrites its five data columns, so the last line wins.
        if (const auto rowid = RigaTrovata(trova->Lega(1, id).Lega(2, codiceFiscale).Lega(3, progr))) {
            s = aggiorna.get();
            // Number 6 is the rowid in the update and IdAttivita in the insert; 1 to 5 are the
            // same columns in both and are bound after the choice.
            s->Lega(6, *rowid);
        } else {
            s->Lega(6, id).Lega(7, codiceFiscale).Lega(8, progr);
        }
        s->Lega(1, TogliSpazi(c[3])).Lega(2, TogliSpazi(c[4])).Lega(3, OreServizio(c[5]));
        s->Lega(4, TogliSpazi(c[6])).Lega(5, TogliSpazi(c[7]));
        s->Esegui();
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prima, riga, {});
}

// Works like AggServiziDestinatario, but a service to a group has no tax code: activity and
// progressive number are the whole key, and the number of recipients is stored instead.
bool AggServiziDiGruppo(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    const RegoleCaricatore regole{.nome = QStringLiteral("AggServiziDiGruppo"), .campi = 7};
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna;
    const auto prima = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        db.Esegui(EliminaDelProgetto("ServiziDiGruppo"), {corsa.NumPraticaCaricata});
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT rowid FROM %1 WHERE IdAttivita = ? AND ProgrServizio = ?").arg(t));
        inserisci = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("INSERT INTO %1 (CodServizio, DescServizio, OreServizio, NumDestServizio, "
                               "TipoServizio, IdAttivita, ProgrServizio) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
                    .arg(t));
        aggiorna = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("UPDATE %1 SET CodServizio = ?1, DescServizio = ?2, OreServizio = ?3, "
                               "NumDestServizio = ?4, TipoServizio = ?5 WHERE rowid = ?6")
                    .arg(t));
    };
    const auto riga = [&](const CampiRecord& c) {
        const std::int64_t id = Chiave(c[0], "IdAttivita");
        const std::int64_t progr = Chiave(c[1], "ProgrServizio", 0, kMaxByte);
        platform::Istruzione* s = inserisci.get();
        if (const auto rowid = RigaTrovata(trova->Lega(1, id).Lega(2, progr))) {
            s = aggiorna.get();
            s->Lega(6, *rowid);
        } else {
            s->Lega(6, id).Lega(7, progr);
        }
        s->Lega(1, TogliSpazi(c[2])).Lega(2, TogliSpazi(c[3])).Lega(3, OreServizio(c[4]));
        // The hours of a group default to 0 through OreServizio, whereas the number of recipients
        // goes through InteroColonna, as in AggServiziProgetto, where the result can be invalid
        // for a missing value.
        s->Lega(4, InteroColonna(c[5], "NumDestServizio", kMinLungo, kMaxLungo)).Lega(5, TogliSpazi(c[6]));
        s->Esegui();
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prima, riga, {});
}

// Merges the lines into the activity plan without deleting first. Rows that the file does not name
// stay, among them those with another StatoAvanzamento for the same activity and service.
bool AggServiziProgetto(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    const RegoleCaricatore regole{.nome = QStringLiteral("AggServiziProgetto"), .campi = 12};
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna;
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        // The whole key: a line never touches the rows that the final statement and the auditor
        // made from the approved one.
        trova = std::make_unique<platform::Istruzione>(
            db,
            QStringLiteral(
                "SELECT rowid FROM %1 WHERE IdAttivita = ? AND StatoAvanzamento = ? AND ProgrServizio = ?")
                .arg(t));
        inserisci = std::make_unique<platform::Istruzione>(
            db, QStringLiteral(
                    "INSERT INTO %1 (CodServizio, DescServizio, OreServizio, NumDestServizio, TipoServizio, "
                    "ImportoServizio, UMservizio, ProdottoOreDestinatari, ImportoTotaleServizio, "
                    "IdAttivita, StatoAvanzamento, ProgrServizio) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)")
                    .arg(t));
        // Columns 1 to 9 share their numbers with the insert. The three parts of the key are not
        // assigned, so an update cannot move a row to another StatoAvanzamento.
        aggiorna = std::make_unique<platform::Istruzione>(
            db,
            QStringLiteral("UPDATE %1 SET CodServizio = ?1, DescServizio = ?2, OreServizio = ?3, "
                           "NumDestServizio = ?4, TipoServizio = ?5, ImportoServizio = ?6, UMservizio = ?7, "
                           "ProdottoOreDestinatari = ?8, ImportoTotaleServizio = ?9 WHERE rowid = ?10")
                .arg(t));
    };
    const auto riga = [&](const CampiRecord& c) {
        const std::int64_t id = Chiave(c[0], "IdAttivita");
        const std::int64_t stato = Chiave(c[1], "StatoAvanzamento", 0, kMaxByte);
        const std::int64_t progr = Chiave(c[2], "ProgrServizio", 0, kMaxByte);
        const QVariant ore = InteroColonna(c[5], "OreServizio", kMinLungo, kMaxLungo);
        const QVariant destinatari = InteroColonna(c[6], "NumDestServizio", kMinLungo, kMaxLungo);
        // The amount is in field 10. Fields 8 and 9 are not read: product and total are worked out
        // here from hours, recipients and amount.
        const double importo = Valore(c[10]);
        // Hours times recipients in 64 bits: a large plan is a valid plan. A missing factor leaves
        // the product empty, which the table refuses with the column's name.
        QVariant prodotto, totale;
        // isValid separates a missing factor from a zero one: 0 hours for 15 recipients gives a
        // product and a total of 0, while missing hours leave both values invalid.
        if (ore.isValid() && destinatari.isValid()) {
            // With 40 hours, 15 recipients and an amount of 12.5, p is 600 and the total 7500.
            // Both factors are widened before the multiplication, since widening the result would
            // come too late. Only the total becomes a double.
            const qlonglong p = ore.toLongLong() * destinatari.toLongLong();
            prodotto = p;
            totale = static_cast<double>(p) * importo;
        }
        platform::Istruzione* s = inserisci.get();
        if (const auto rowid = RigaTrovata(trova->Lega(1, id).Lega(2, stato).Lega(3, progr))) {
            s = aggiorna.get();
            s->Lega(10, *rowid);
        } else {
            // A new row takes its key as 10, 11 and 12, where the update has the rowid alone at
            // 10.
            s->Lega(10, id).Lega(11, stato).Lega(12, progr);
        }
        s->Lega(1, TogliSpazi(c[3]))
            .Lega(2, TogliSpazi(c[4]))
            .Lega(3, ore)
            .Lega(4, destinatari)
            .Lega(5, TogliSpazi(c[7]));
        // Product and total are bound even when invalid, so that a line with a missing factor does
        // not reuse the values bound for the line before it.
        s->Lega(6, importo).Lega(7, TogliSpazi(c[11])).Lega(8, prodotto).Lega(9, totale);
        s->Esegui();
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, {});
}

// The instalments are found by project number, type and progressive number. A known one has its
// date, amount and agreement replaced and a new one is added; instalments missing from the file
// remain.
bool AggPraticaRata(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    const RegoleCaricatore regole{.nome = QStringLiteral("AggPraticaRata"), .campi = 6, .ripresaDebug = true};
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna;
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT rowid FROM %1 WHERE NumPratica = ? AND TipoRata = ? AND ProgrRata = ?")
                    .arg(t));
        inserisci = std::make_unique<platform::Istruzione>(
            db, QStringLiteral(
                    "INSERT INTO %1 (DataStampaMandato, ImportoRata, IdConvenzione, NumPratica, TipoRata, "
                    "ProgrRata) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
                    .arg(t));
        aggiorna = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("UPDATE %1 SET DataStampaMandato = ?1, ImportoRata = ?2, IdConvenzione = ?3 "
                               "WHERE rowid = ?4")
                    .arg(t));
    };
    const auto riga = [&](const CampiRecord& c) {
        // Key, date and agreement are converted before the look-up, so that a field refused there
        // stops the line before a statement is chosen.
        const std::int64_t progr = Chiave(c[2], "ProgrRata");
        const QVariant data = DataColonna(c[3], "DataStampaMandato");
        const QVariant convenzione = InteroColonna(c[5], "IdConvenzione", kMinLungo, kMaxLungo);
        platform::Istruzione* s = inserisci.get();
        // Project number and type are bound exactly as read, here and in the insert. Cleaning them
        // in one place only would make the look-up miss stored rows and insert them twice.
        if (const auto rowid = RigaTrovata(trova->Lega(1, c[0]).Lega(2, c[1]).Lega(3, progr))) {
            s = aggiorna.get();
            // Number 4 is the rowid in the update and NumPratica in the insert, so it is bound in
            // the branch and never in the common part.
            s->Lega(4, *rowid);
        } else {
            s->Lega(4, c[0]).Lega(5, c[1]).Lega(6, progr);
        }
        s->Lega(1, data).Lega(2, Valore(c[4])).Lega(3, convenzione);
        s->Esegui();
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, {});
}

// The monitoring reports are found by project number and report number, then updated or inserted;
// nothing is deleted. The project number comes from the line, not from corsa.
bool AggVerbaliMonitoraggio(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    const RegoleCaricatore regole{.nome = QStringLiteral("AggVerbaliMonitoraggio"), .campi = 8};
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna;
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT rowid FROM %1 WHERE NumPratica = ? AND NumVerbale = ?").arg(t));
        inserisci = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("INSERT INTO %1 (DataVerbale, TipoVerbaleDesc, NoteIspettore, Osservazioni, "
                               "EsitoIspezione, IdConvenzione, NumPratica, NumVerbale) "
                               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
                    .arg(t));
        // Numbers 1 to 6 are the same columns as in the insert. Number 7 is the rowid here and
        // NumPratica there.
        aggiorna = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("UPDATE %1 SET DataVerbale = ?1, TipoVerbaleDesc = ?2, NoteIspettore = ?3, "
                               "Osservazioni = ?4, EsitoIspezione = ?5, IdConvenzione = ?6 WHERE rowid = ?7")
                    .arg(t));
    };
    const auto riga = [&](const CampiRecord& c) {
        const std::int64_t verbale = Chiave(c[1], "NumVerbale");
        // Date and agreement are read ahead of the look-up, as in AggPraticaRata. The agreement is
        // the last field, c[7], but is bound as number 6.
        const QVariant data = DataColonna(c[2], "DataVerbale");
        const QVariant convenzione = NumeroColonna(c[7], "IdConvenzione");
        platform::Istruzione* s = inserisci.get();
        if (const auto rowid = RigaTrovata(trova->Lega(1, c[0]).Lega(2, verbale))) {
            s = aggiorna.get();
            s->Lega(7, *rowid);
        } else {
            s->Lega(7, c[0]).Lega(8, verbale);
        }
        // The four texts are bound as they stand in the file, without TogliSpazi, so spaces around
        // notes and remarks are not removed here.
        s->Lega(1, data).Lega(2, c[3]).Lega(3, c[4]).Lega(4, c[5]).Lega(5, c[6]).Lega(6, convenzione);
        s->Esegui();
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, {});
}

} // namespace basedata
