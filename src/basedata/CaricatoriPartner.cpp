// The partners of the operator's projects, their flat-rate flag, their seats and their
// participation in each activity.

#include <QFileInfo>

#include "basedata/Caricatori.h"
#include "basedata/ComuneCaricatori.h"
#include "frame/Formattazione.h"

namespace basedata {

namespace {

// The participation dates: an empty field empties the column, otherwise its first ten characters
// must be a date (a time after them is dropped).
QVariant DataPartecipazione(const QString& campo, const char* colonna)
{
    // A blank date is a valid input and comes back as an invalid QVariant, so it never reaches the
    // check that throws.
    if (Vuoto(campo)) {
        return QVariant();
    }
    // "31/12/2020 00:00:00" is cut to "31/12/2020" before it is read. The error text below quotes
    // this shortened form, not the whole field.
    const QString testo = Primi(campo, 10);
    const QVariant data = frame::LeggiData(testo);
    if (!data.isValid()) {
        throw platform::Errore(
            platform::Errore::TipoNonCorrispondente,
            QStringLiteral("Tipo non corrispondente: data \"%1\" non valida per il campo %2")
                .arg(testo, QLatin1String(colonna)));
    }
    // LeggiData may answer with a QDateTime as well; only its date part is passed on, so the
    // columns receive a value without a time.
    return data.typeId() == QMetaType::QDateTime ? QVariant(data.toDateTime().date()) : data;
}

} // namespace

// Each line is one partner, found by group and operator number. A stored partner has its five data
// columns overwritten, blank fields included, and a new one is inserted; partners absent from the
// file are left alone.
bool AggPartnerOper(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    const RegoleCaricatore regole{
        .nome = QStringLiteral("AggPartnerOper"), .campi = 7, .ripresaDebug = true, .tagliati = {3}};
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna;
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        trova = TrovaOperatore(db, t);
        inserisci = std::make_unique<platform::Istruzione>(
            db, QStringLiteral(
                    "INSERT INTO %1 (ProgSedeLeg, Denominazione, TipoOper, CodFisc, PartitaIva, GrupOpe, "
                    "Operatore) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
                    .arg(t));
        // Placeholders 1 to 5 match the insert, so their binding is shared. Number 6 is the rowid
        // here but GrupOpe in the insert, which is why it is bound inside the branch that picks
        // the statement.
        aggiorna = std::make_unique<platform::Istruzione>(
            db,
            QStringLiteral("UPDATE %1 SET ProgSedeLeg = ?1, Denominazione = ?2, TipoOper = ?3, CodFisc = ?4, "
                           "PartitaIva = ?5 WHERE rowid = ?6")
                .arg(t));
    };
    const auto riga = [&](const CampiRecord& c) {
        // The group is used whole here, apart from TogliSpazi, while AggOperatore cuts it to its
        // first character. Look-up and insert must keep the same form, or a later load would not
        // find the row again.
        const QString gruppo = TogliSpazi(c[0]);
        const std::int64_t operatore = Chiave(c[1], "Operatore");
        platform::Istruzione* s = inserisci.get();
        // The look-up is shared by all the lines, and rowid is set only when the partner is
        // already stored.
        if (const auto rowid = RigaTrovata(trova->Lega(1, gruppo).Lega(2, operatore))) {
            s = aggiorna.get();
            s->Lega(6, *rowid);
        } else {
            s->Lega(6, gruppo).Lega(7, operatore);
        }
        s->Lega(1, Numero(c[2], "ProgSedeLeg"));
        s->Lega(2, TogliSpazi(Primi(c[3], 250)))
            .Lega(3, TogliSpazi(c[4]))
            .Lega(4, TogliSpazi(c[5]))
            .Lega(5, TogliSpazi(c[6]));
        s->Esegui();
    };
    // The empty last argument means that this loader supplies no message of its own for a file
    // without rows.
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, {});
}

// Sets GestioneCIFaForfait to 'N' for each partner listed. It only updates, so AggPartnerOper must
// have stored the partners first; one unknown partner refuses the load.
bool AggPartnerOperCIF(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    const RegoleCaricatore regole{
        .nome = QStringLiteral("AggPartnerOperCIF"), .campi = 2, .ripresaDebug = true};
    std::unique_ptr<platform::Istruzione> trova, aggiorna;
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        trova = TrovaOperatore(db, t);
        aggiorna = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("UPDATE %1 SET GestioneCIFaForfait = 'N' WHERE rowid = ?").arg(t));
    };
    // Lives outside the lambda so that it keeps its count from one line to the next, and starts
    // again from 0 at each load.
    std::int64_t numeroRiga = 0;
    const auto riga = [&](const CampiRecord& c) {
        // Counted before anything can throw, so the first line handled is 1 and the line that
        // stops the load is included in the number shown.
        ++numeroRiga;
        const QString gruppo = TogliSpazi(c[0]);
        const std::int64_t operatore = Chiave(c[1], "Operatore");
        const auto rowid = RigaTrovata(trova->Lega(1, gruppo).Lega(2, operatore));
        if (!rowid) {
            // Always say which partner stopped the load.
            throw RifiutoCaricamento{
                QStringLiteral("AggPartnerOperCIF - Nella base dati non è presente il partner "
                               "%1-%2 (file %3, riga %4).Impossibile continuare.")
                    .arg(gruppo)
                    .arg(operatore)
                    .arg(QFileInfo(percorso).fileName())
                    .arg(numeroRiga)};
        }
        aggiorna->Lega(1, *rowid).Esegui();
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, {});
}

// The seats of the partners are found by group, operator and component. Every column given by the
// line replaces the stored one, except the district code, which survives an empty field.
bool AggPartnerCompo(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    const RegoleCaricatore regole{
        .nome = QStringLiteral("AggPartnerCompo"), .campi = 7, .ripresaDebug = true};
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna;
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT rowid FROM %1 WHERE GrupOpe = ? AND Operatore = ? AND Componente = ?")
                    .arg(t));
        // The district code is set only when the line has one.
        inserisci = std::make_unique<platform::Istruzione>(
            db, QStringLiteral(
                    "INSERT INTO %1 (Denominazione, CodComune, Indirizzo, GrupOpe, Operatore, Componente, "
                    "CodQuartiere) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
                    .arg(t));
        // Number 7 is the district code in both statements, while 4 is the rowid here and the
        // group in the insert. Numbers 5 and 6 do not occur in this text and are not bound for it.
        // With a stored code 12, an empty field binds NULL and COALESCE keeps 12; a field 15
        // replaces it.
        aggiorna = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("UPDATE %1 SET Denominazione = ?1, CodComune = ?2, Indirizzo = ?3, "
                               "CodQuartiere = COALESCE(?7, CodQuartiere) WHERE rowid = ?4")
                    .arg(t));
    };
    const auto riga = [&](const CampiRecord& c) {
        const QString gruppo = TogliSpazi(c[0]);
        const std::int64_t operatore = Chiave(c[1], "Operatore");
        const std::int64_t componente = Chiave(c[2], "Componente");
        // An empty district has to arrive as NULL and not as 0, because COALESCE would take a 0
        // for a real code and overwrite the stored one.
        const QVariant quartiere = NumeroColonna(c[5], "CodQuartiere");
        trova->Lega(1, gruppo).Lega(2, operatore).Lega(3, componente);
        if (const auto rowid = RigaTrovata(*trova)) {
            aggiorna->Lega(4, *rowid).Lega(7, quartiere);
            aggiorna->Lega(1, TogliSpazi(c[3])).Lega(2, TogliSpazi(c[4])).Lega(3, TogliSpazi(c[6])).Esegui();
        } else {
            // A new row has no earlier code to keep, so an empty district is simply stored as
            // NULL.
            inserisci->Lega(4, gruppo).Lega(5, operatore).Lega(6, componente).Lega(7, quartiere);
            inserisci->Lega(1, TogliSpazi(c[3])).Lega(2, TogliSpazi(c[4])).Lega(3, TogliSpazi(c[6])).Esegui();
        }
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, {});
}

// Each line ties a partner to an activity, and that pair is the key: the same partner can have a
// row for every activity. Only the two dates are data, so an existing row changes in nothing else.
bool AggCorsiPartner(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    // Eleven fields are required although only 0, 3, 4, 9 and 10 are used, since the dates are the
    // last two.
    const RegoleCaricatore regole{
        .nome = QStringLiteral("AggCorsiPartner"), .campi = 11, .tagliati = {9, 10}};
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna;
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT rowid FROM %1 WHERE IdAttivita = ? AND GrupOpe = ? AND Operatore = ?")
                    .arg(t));
        inserisci = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("INSERT INTO %1 (DataInizioVal, DataFineVal, IdAttivita, GrupOpe, Operatore) "
                               "VALUES (?1, ?2, ?3, ?4, ?5)")
                    .arg(t));
        aggiorna = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("UPDATE %1 SET DataInizioVal = ?1, DataFineVal = ?2 WHERE rowid = ?3").arg(t));
    };
    const auto riga = [&](const CampiRecord& c) {
        const std::int64_t id = Chiave(c[0], "IdAttivita");
        const QString gruppo = TogliSpazi(c[3]);
        const std::int64_t operatore = Chiave(c[4], "Operatore");
        // Both dates are read before the look-up, so a malformed one throws before this line has
        // written anything. An empty one is accepted and, on an existing row, clears the stored
        // date.
        const QVariant inizio = DataPartecipazione(c[9], "DataInizioVal");
        const QVariant fine = DataPartecipazione(c[10], "DataFineVal");
        if (const auto rowid = RigaTrovata(trova->Lega(1, id).Lega(2, gruppo).Lega(3, operatore))) {
            aggiorna->Lega(1, inizio).Lega(2, fine).Lega(3, *rowid).Esegui();
        } else {
            // The dates hold numbers 1 and 2 in both statements; the key follows as 3 to 5, where
            // the update has the rowid alone at 3.
            inserisci->Lega(1, inizio).Lega(2, fine).Lega(3, id).Lega(4, gruppo).Lega(5, operatore).Esegui();
        }
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, {});
}

} // namespace basedata
