// The operator's own data: its row of Operatore, its flat-rate choice and its seats.

#include "basedata/Caricatori.h"
#include "basedata/ComuneCaricatori.h"

namespace basedata {

namespace {

// Thrown by AggOperatore and AggOperatoreCIF when the table holds rows but none with the key of
// the line just read.
const QString TestoAltroOperatore =
    QStringLiteral("AggOperatore - Nella base dati è già presente un'Operatore diverso da quello che si sta "
                   "tendando di caricare.Impossibile continuare.");

// The comparison takes ASCII digits only, while QChar::isDigit would also let digits of other
// scripts through. "06 12/34" gives "061234", and a text without digits gives an empty string.
QString SoloCifre(const QString& testo)
{
    QString cifre;
    for (const QChar c : testo) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            cifre.append(c);
        }
    }
    return cifre;
}

// A telephone number with its prefix, digits only; the prefix is not repeated when the number
// already begins with it.
QString NumeroIntero(const QString& prefisso, const QString& numero)
{
    // Both parts are reduced to digits before they are compared, so a separator cannot hide a
    // repeated prefix: "06" with "06-1234" and "06" with "1234" both give "061234". Two parts
    // without digits give an empty text, for which the update keeps the stored number.
    QString pref = SoloCifre(prefisso);
    const QString num = SoloCifre(numero);
    if (!pref.isEmpty() && num.startsWith(pref)) {
        pref.clear();
    }
    return pref + num;
}

// A blank field becomes an invalid QVariant, that is a missing value and not an empty text. In the
// update of AggOperatore, COALESCE(?17, '') then sees nothing to write and OperCodFiscale keeps
// its value.
QVariant SeNonVuoto(const QString& campo)
{
    return Vuoto(campo) ? QVariant() : QVariant(campo);
}

// The operator's key as the look-up uses it: the group's first character and the number.
struct ChiaveOperatore
{
    QString gruppo;
    std::int64_t numero = 0;
};

// AggOperatore and AggOperatoreCIF both read their key here, so that they look for the same row:
// the fields "AB" and "123" give the group "A" and the number 123.
ChiaveOperatore LeggiChiaveOperatore(const CampiRecord& campi)
{
    return {Primi(campi[0], 1), Chiave(campi[1], "Operatore")};
}

// One step of a SELECT 1 ... LIMIT 1 tells whether the table has a row of any operator. After a
// hit the statement still stands on that row, so it is reset before another line can run it again.
bool TabellaConRighe(platform::Istruzione& qualsiasi)
{
    const bool righe = qualsiasi.Avanza();
    if (righe) {
        qualsiasi.Reimposta();
    }
    return righe;
}

} // namespace

// EseguiCaricatore is handed three steps: prepara builds the statements, riga treats one line, and
// the last one judges the row count. A line whose key is stored updates that row, a line is
// inserted only into an empty table, and otherwise the load is refused. Starting from an empty
// table, the key A-1 is inserted and a following line with the key A-2 is refused, because the
// table now has a row.
bool AggOperatore(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    // The 23 fields are c[0] to c[22] in riga. The indexes in tagliati are those that riga
    // shortens with Primi, so the two must change together.
    const RegoleCaricatore regole{.nome = QStringLiteral("AggOperatore"), .campi = 23, .tagliati = {0, 2, 3}};
    std::unique_ptr<platform::Istruzione> trova, qualsiasi, inserisci, aggiorna;
    // The statement pointers are null until this runs, and riga dereferences them without a check,
    // so the preparation has to come before the first line.
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        trova = TrovaOperatore(db, t);
        qualsiasi =
            std::make_unique<platform::Istruzione>(db, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(t));
        // There are 23 columns but 21 placeholders, because PrefSL and PrefFaxSL are literal empty
        // strings. The shift shows in the binds: c[4] goes to placeholder 5, but c[11] goes to 10
        // and c[22] to 21. A column added in the middle moves every later number.
        inserisci = std::make_unique<platform::Istruzione>(
            db, QStringLiteral(
                    "INSERT INTO %1 (GrupOpe, Operatore, Denominazione, TipoOper, CodComSL, CAPSL, IndirSL, "
                    "PrefSL, TelSL, PrefFaxSL, FaxSL, RiferimentoSL, EmailSL, ContIntCCSL, ContNumCCSL, "
                    "ABIBancaSL, ContDesBancaSL, CABBancaSL, ContAgeSL, ContIndirAgeSL, bancaCIN, bancaIBAN, "
                    "OperCodFiscale) VALUES (?, ?, ?, ?, ?, ?, ?, '', ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, ?, ?)")
                    .arg(t));
        // The seat's address, person of reference and e-mail only fill empty columns; the bank
        // data replace the stored ones when the file has them; CIN and IBAN are never touched.
        const auto riempi = [](const char* colonna, int n) {
            // For ("CAPSL", 4) this yields CAPSL = CASE WHEN COALESCE(?4, '') <> '' AND (CAPSL IS
            // NULL OR CAPSL = '') THEN ?4 ELSE CAPSL END. The numbered placeholder appears twice
            // in the text but is bound once.
            return QStringLiteral(
                       "%1 = CASE WHEN COALESCE(?%2, '') <> '' AND (%1 IS NULL OR %1 = '') THEN ?%2 "
                       "ELSE %1 END")
                .arg(QLatin1String(colonna))
                .arg(n);
        };
        // Here the stored value is not looked at: a non-empty ?n wins, while NULL or '' leaves the
        // column as it is.
        const auto sostituisci = [](const char* colonna, int n) {
            return QStringLiteral("%1 = CASE WHEN COALESCE(?%2, '') <> '' THEN ?%2 ELSE %1 END")
                .arg(QLatin1String(colonna))
                .arg(n);
        };
        // Denominazione and TipoOper have no condition, so a blank field in the file overwrites
        // what is stored.
        QStringList assegna{QStringLiteral("Denominazione = ?1"), QStringLiteral("TipoOper = ?2")};
        // The numbers given here are the positions bound in riga for the update. They differ from
        // those of the insert, where TelSL is 8 and not 6.
        assegna << riempi("CodComSL", 3) << riempi("CAPSL", 4) << riempi("IndirSL", 5) << riempi("TelSL", 6)
                << riempi("FaxSL", 7) << riempi("RiferimentoSL", 8) << riempi("EmailSL", 9)
                << sostituisci("ContIntCCSL", 10) << sostituisci("ContNumCCSL", 11)
                << sostituisci("ABIBancaSL", 12) << sostituisci("ContDesBancaSL", 13)
                << sostituisci("CABBancaSL", 14) << sostituisci("ContAgeSL", 15)
                << sostituisci("ContIndirAgeSL", 16) << sostituisci("OperCodFiscale", 17);
        // The row comes after the 17 column values, hence ?18. The two-argument arg() puts in the
        // table and the assignments in one pass, without scanning the inserted text again.
        aggiorna = std::make_unique<platform::Istruzione>(
            db,
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?18").arg(t, assegna.join(QStringLiteral(", "))));
    };

    const auto riga = [&](const CampiRecord& c) {
        const ChiaveOperatore chiave = LeggiChiaveOperatore(c);
        trova->Lega(1, chiave.gruppo).Lega(2, chiave.numero);
        if (!trova->Avanza()) {
            // Reached only when the key was not found, so any row at all belongs to another
            // operator.
            if (TabellaConRighe(*qualsiasi)) {
                throw RifiutoCaricamento{TestoAltroOperatore};
            }
            platform::Istruzione& s = *inserisci;
            s.Lega(1, chiave.gruppo).Lega(2, chiave.numero);
            s.Lega(3, TogliSpazi(Primi(c[2], 100))).Lega(4, Primi(c[3], 2));
            s.Lega(5, TestoONull(c[4])).Lega(6, TestoONull(c[5])).Lega(7, TestoONull(c[6]));
            s.Lega(8, c[8]).Lega(9, c[10]);
            s.Lega(10, TestoONull(c[11])).Lega(11, TogliSpazi(c[12]));
            s.Lega(12, TestoONull(c[13])).Lega(13, TestoONull(c[14])).Lega(14, TogliSpazi(c[15]));
            s.Lega(15, TestoONull(c[16])).Lega(16, TogliSpazi(c[17])).Lega(17, TestoONull(c[18]));
            s.Lega(18, TestoONull(c[19]));
            // These three are stored as NULL when blank. The CIN and the IBAN enter the row only
            // here, at its first insertion.
            s.Lega(19, SeNonVuoto(c[20])).Lega(20, SeNonVuoto(c[21])).Lega(21, SeNonVuoto(c[22]));
            s.Esegui();
            return;
        }
        // The rowid has to be read while the look-up still stands on its row; the reset that
        // follows frees the statement for the next line.
        const std::int64_t rowid = trova->Intero(0);
        trova->Reimposta();
        platform::Istruzione& s = *aggiorna;
        s.Lega(1, TogliSpazi(Primi(c[2], 100))).Lega(2, Primi(c[3], 2));
        s.Lega(3, TestoONull(c[4])).Lega(4, TestoONull(c[5])).Lega(5, TestoONull(c[6]));
        // Prefix and number are joined into one value, since the update does not assign PrefSL and
        // PrefFaxSL. By the rule of riempi it reaches TelSL or FaxSL only if the column is still
        // empty.
        s.Lega(6, NumeroIntero(c[7], c[8])).Lega(7, NumeroIntero(c[9], c[10]));
        s.Lega(8, TestoONull(c[11])).Lega(9, TogliSpazi(c[12]));
        s.Lega(10, TestoONull(c[13])).Lega(11, TestoONull(c[14])).Lega(12, TogliSpazi(c[15]));
        s.Lega(13, TestoONull(c[16])).Lega(14, TogliSpazi(c[17])).Lega(15, TestoONull(c[18]));
        // The binds jump from c[19] to c[22], because fields 20 and 21 have no place in the
        // update.
        s.Lega(16, TestoONull(c[19])).Lega(17, SeNonVuoto(c[22]));
        s.Lega(18, rowid);
        s.Esegui();
    };

    // An empty QString is the answer for a file that gave rows; with a count of zero the answer is
    // the message about the empty file.
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, [](std::int64_t righe) {
        return righe > 0 ? QString()
                         : QStringLiteral(
                               "AggOperatore - ATTENZIONE: il file qv_oper.txt con i dati dell'Operatore "
                               "è vuoto.Impossibile continuare.");
    });
}

// Sets ForfaitCIF to 'N' on the operator's row and never inserts one, so the operator must have
// been loaded before. Being listed in the file is what sets the flag: the line carries just the
// two key fields.
bool AggOperatoreCIF(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    const RegoleCaricatore regole{
        .nome = QStringLiteral("AggOperatore"), .campi = 2, .ripresaDebug = true, .tagliati = {0}};
    std::unique_ptr<platform::Istruzione> trova, qualsiasi, aggiorna;
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        trova = TrovaOperatore(db, t);
        qualsiasi =
            std::make_unique<platform::Istruzione>(db, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(t));
        aggiorna = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("UPDATE %1 SET ForfaitCIF = 'N' WHERE rowid = ?").arg(t));
    };
    const auto riga = [&](const CampiRecord& c) {
        const ChiaveOperatore chiave = LeggiChiaveOperatore(c);
        trova->Lega(1, chiave.gruppo).Lega(2, chiave.numero);
        if (trova->Avanza()) {
            const std::int64_t rowid = trova->Intero(0);
            trova->Reimposta();
            aggiorna->Lega(1, rowid).Esegui();
            return;
        }
        // Both branches refuse the line, but they tell two cases apart: the table belongs to
        // another operator, or it is still empty.
        if (TabellaConRighe(*qualsiasi)) {
            throw RifiutoCaricamento{TestoAltroOperatore};
        }
        // The message shows c[0] and c[1] as read from the file, not the group already cut to one
        // character.
        throw RifiutoCaricamento{
            QStringLiteral("AggOperatore - Nella base dati non è presente l'Operatore ") + c[0] +
            QLatin1Char('-') + c[1] + QStringLiteral("\r\nImpossibile continuare.")};
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, [](std::int64_t righe) {
        return righe > 0 ? QString()
                         : QStringLiteral("AggOperatore - ATTENZIONE: il file qv_operCIF.txt con i dati "
                                          "dell'Operatore è vuoto.Impossibile continuare.");
    });
}

// Each seat is found by group, operator and component together, then updated or inserted. Unlike
// AggOperatore, a key not yet stored is always a new row, whatever else the table holds.
bool AggComponenti(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    const RegoleCaricatore regole{
        .nome = QStringLiteral("AggComponenti"), .campi = 14, .tagliati = {0, 3, 4, 5, 6, 7}};
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna;
    // Numbers 1 to 11 mean the same columns in the insert below, so riga binds them once for
    // whichever statement it has chosen. A change in this list has to be repeated there.
    const QString colonne = QStringLiteral("TipoCompo = ?1, Denominazione = ?2, CodComune = ?3, Cap = ?4, "
                                           "Indirizzo = ?5, Pref = ?6, Tel = ?7, PrefFax = ?8, Fax = ?9, "
                                           "Email = ?10, Rappresentante = ?11");
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT rowid FROM %1 WHERE GrupOpe = ? AND Operatore = ? AND Componente = ?")
                    .arg(t));
        inserisci = std::make_unique<platform::Istruzione>(
            db,
            QStringLiteral("INSERT INTO %1 (TipoCompo, Denominazione, CodComune, Cap, Indirizzo, Pref, Tel, "
                           "PrefFax, Fax, Email, Rappresentante, GrupOpe, Operatore, Componente) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)")
                .arg(t));
        aggiorna = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?12").arg(t, colonne));
    };
    const auto riga = [&](const CampiRecord& c) {
        const QString gruppo = Primi(c[0], 1);
        const std::int64_t operatore = Chiave(c[1], "Operatore");
        const std::int64_t componente = Chiave(c[2], "Componente", kMinIntero, kMaxIntero);
        trova->Lega(1, gruppo).Lega(2, operatore).Lega(3, componente);
        // The insert is the default and a found row switches the pointer to the update. From 12 on
        // the numbers differ: the update takes only the rowid, the insert takes group, operator
        // and component as 12, 13 and 14.
        platform::Istruzione* s = inserisci.get();
        if (trova->Avanza()) {
            const std::int64_t rowid = trova->Intero(0);
            trova->Reimposta();
            s = aggiorna.get();
            s->Lega(12, rowid);
        } else {
            s->Lega(12, gruppo).Lega(13, operatore).Lega(14, componente);
        }
        // The limits 2, 100, 6, 5 and 50 belong to fields 3 to 7, the same ones named in tagliati
        // together with the group.
        s->Lega(1, Primi(c[3], 2)).Lega(2, TogliSpazi(Primi(c[4], 100))).Lega(3, Primi(c[5], 6));
        s->Lega(4, TogliSpazi(Primi(c[6], 5))).Lega(5, TogliSpazi(Primi(c[7], 50)));
        s->Lega(6, TestoONull(c[8]))
            .Lega(7, TestoONull(c[9]))
            .Lega(8, TestoONull(c[10]))
            .Lega(9, TestoONull(c[11]));
        s->Lega(10, TogliSpazi(c[12])).Lega(11, TogliSpazi(c[13]));
        s->Esegui();
    };
    // This step captures by reference because its message names the path, which lives as long as
    // the call.
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, [&](std::int64_t righe) {
        return righe > 0 ? QString()
                         : QStringLiteral("AggComponenti - ATTENZIONE: il file ") + percorso +
                               QStringLiteral(" con i dati dei Componenti è vuoto.Impossibile continuare.");
    });
}

} // namespace basedata
