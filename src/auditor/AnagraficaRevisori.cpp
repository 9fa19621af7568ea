/*
 * Reads and writes the auditors' rows, checks the form's boxes before a write and ties an auditor
 * to the current project's report. Reads share one SELECT, which Leggi decodes by column position;
 * the insert and the update share the value list built by Valori, so SQL and lists must change
 * together. ControllaDatiRevisore opens no query itself: the caller supplies the duplicate
 * question and does the write afterwards. An empty optional means "not found" from the readers but
 * "nothing wrong" from the checks.
 */
#include "auditor/AnagraficaRevisori.h"

#include <algorithm>

#include "documents/RegoleGiustificativo.h"
#include "frame/FiltriInput.h"
#include "frame/Formattazione.h"
#include "platform/Errore.h"

namespace auditor {

namespace {

// Leggi takes these columns by number, 0 to 21, so a new one belongs at the end. The quoted names
// with a dot are single column names of the view: column 9 is the auditor's own postcode, column
// 20 the one of the municipality.
const QString SqlRevisori = QStringLiteral(
    "SELECT IdRevisore, CodiceFiscale, Cognome, Nome, Societa, Indirizzo, Cod_Comune, Denominazione, Prov, "
    "\"RevisoreAnagrafica.Cap\", Prefisso_Tel, Numero_Tel, Prefisso_Fax, Numero_Fax, E_mail, RevisoreRegionale, "
    "Num_DM_Iscrizione, Data_DM_Iscrizione, Num_Pubbli_Iscrizione, Data_Pubbli_Iscrizione, \"Comuni.Cap\", "
    "Prefisso FROM QryRevAnag");

QString Testo(const platform::Istruzione& q, int colonna)
{
    return frame::FormattaCampo(q.Valore(colonna), QStringLiteral("str"));
}

// LeggiData may hand back a date with a time or a plain date; both are cut down to the day. A
// value that converts to neither gives an invalid QDate, which the rest of the code takes as "no
// date".
QDate Data(const QVariant& valore)
{
    const QVariant data = frame::LeggiData(valore.toString());
    return data.typeId() == QMetaType::QDateTime ? data.toDateTime().date() : data.toDate();
}

Revisore Leggi(const platform::Istruzione& q)
{
    Revisore r;
    r.idRevisore = q.Testo(0);
    r.codiceFiscale = q.Testo(1);
    r.cognome = q.Testo(2);
    r.nome = q.Testo(3);
    r.societa = q.Testo(4);
    r.indirizzo = Testo(q, 5);
    r.codComune = Testo(q, 6);
    r.comune = Testo(q, 7);
    r.prov = Testo(q, 8);
    r.cap = Testo(q, 9);
    r.prefissoTel = Testo(q, 10);
    r.numeroTel = Testo(q, 11);
    r.prefissoFax = Testo(q, 12);
    r.numeroFax = Testo(q, 13);
    r.email = Testo(q, 14);
    // Exactly "S" makes the auditor regional; an empty or different value reads as false.
    r.regionale = Testo(q, 15) == QLatin1String("S");
    r.numDM = Testo(q, 16);
    r.dataDM = Data(q.Valore(17));
    r.numPubbl = Testo(q, 18);
    r.dataPubbl = Data(q.Valore(19));
    r.capComune = Testo(q, 20);
    r.prefissoComune = Testo(q, 21);
    return r;
}

// A missing date is bound as null rather than as empty text; a valid one is written as
// year-month-day, for instance "2024-03-05".
QVariant TestoData(const QDate& data)
{
    return data.isValid() ? QVariant(data.toString(Qt::ISODate)) : QVariant();
}

// The 17 values in the order both write statements expect, with the first name before the surname,
// unlike the SELECT. The key is left out because the insert needs it first and the update last.
// For a regional auditor the registration numbers become "0" and the dates DataZeroRevisore,
// whatever the structure holds. The municipality's name, province, postcode and prefix are not
// written: they are only read through the view.
QVariantList Valori(const Revisore& r)
{
    return {r.codiceFiscale,
            r.nome,
            r.cognome,
            r.societa,
            r.indirizzo,
            r.codComune,
            r.cap,
            r.prefissoTel,
            r.numeroTel,
            r.prefissoFax,
            r.numeroFax,
            r.email,
            r.regionale ? QStringLiteral("S") : QStringLiteral("N"),
            r.regionale ? QStringLiteral("0") : r.numDM,
            TestoData(r.regionale ? DataZeroRevisore : r.dataDM),
            r.regionale ? QStringLiteral("0") : r.numPubbl,
            TestoData(r.regionale ? DataZeroRevisore : r.dataPubbl)};
}

// Only the presence of a first row counts; the selected value is never read.
bool Esiste(platform::Database& db, const QString& sql, const QVariantList& parametri)
{
    platform::Istruzione query(db, sql);
    query.LegaTutti(parametri);
    return query.Avanza();
}

// True for an empty text as well, so callers test the length or emptiness themselves. Only the
// characters 0 to 9 pass, not the digits of other scripts.
bool SoloCifre(const QString& testo)
{
    return std::all_of(testo.begin(), testo.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

const QString TitoloVerifica = QStringLiteral("Verifica dati");
const QString Titolo = QStringLiteral("TORVEXIN");

} // namespace

std::vector<Revisore> ElencoRevisori(platform::Database& db)
{
    // The key as last criterion gives namesakes a fixed order; CercaRevisore answers with a
    // position in a list like this one.
    platform::Istruzione query(db, SqlRevisori + QStringLiteral(" ORDER BY Cognome, Nome, IdRevisore"));
    std::vector<Revisore> elenco;
    while (query.Avanza()) {
        elenco.push_back(Leggi(query));
    }
    return elenco;
}

std::optional<Revisore> LeggiRevisore(platform::Database& db, const QString& idRevisore)
{
    platform::Istruzione query(db, SqlRevisori + QStringLiteral(" WHERE IdRevisore = ?"));
    query.Lega(1, idRevisore);
    if (!query.Avanza()) {
        return std::nullopt;
    }
    return Leggi(query);
}

// Works from the highest key and not from the first gap: with 00001, 00002 and 00007 stored, the
// answer is "00008". Nothing is reserved here; the key is taken only when InserisciRevisore writes
// the row. With no rows the maximum converts to 0, hence the first key.
std::optional<QString> ProssimoIdRevisore(platform::Database& db)
{
    // Taken as numbers, so a key typed without its zeros elsewhere still counts.
    const qint64 ultimo =
        db.ValoreScalare(QStringLiteral("SELECT MAX(CAST(IdRevisore AS INTEGER)) FROM RevisoreAnagrafica"))
            .toLongLong();
    if (ultimo >= UltimoIdRevisore) {
        return std::nullopt;
    }
    // Padded with zeros to five digits in base ten: 41 as the highest gives "00042".
    return QStringLiteral("%1").arg(ultimo + 1, 5, 10, QLatin1Char('0'));
}

// The length decides the rule: 11 characters need digits only, 16 go to the tax code check, and
// any other length, zero included, is refused.
bool ControllaFormatoCodFiscale(const QString& testo)
{
    if (testo.size() == 11) {
        return SoloCifre(testo);
    }
    return testo.size() == 16 && documents::ControllaCodiceFiscale(testo);
}

bool EsisteCodiceFiscale(platform::Database& db, const QString& codiceFiscale)
{
    return Esiste(db, QStringLiteral("SELECT 1 FROM RevisoreAnagrafica WHERE CodiceFiscale = ?"), {codiceFiscale});
}

// Rendiconti names the auditor and Corsi holds the flag, so the rows are matched on the four
// project keys. One flagged project is enough, even if the auditor also appears in others without
// the flag.
bool RevisoreBloccato(platform::Database& db, const QString& idRevisore)
{
    return Esiste(db,
                  QStringLiteral("SELECT 1 FROM Rendiconti A, Corsi B WHERE A.GrupOpe = B.GrupOpe "
                                 "AND A.Operatore = B.Operatore AND A.AnnGest = B.AnnGest "
                                 "AND A.NumPratica = B.NumPratica AND A.IdRevisore = ? AND B.RendicontoTrasmesso"),
                  {idRevisore});
}

// Wider than RevisoreBloccato, since the flag is not looked at: a blocked auditor is also an
// associated one.
bool RevisoreAssociato(platform::Database& db, const QString& idRevisore)
{
    return Esiste(db, QStringLiteral("SELECT 1 FROM Rendiconti WHERE IdRevisore = ?"), {idRevisore});
}

void InserisciRevisore(platform::Database& db, const Revisore& revisore)
{
    // The key goes in front of the 17 shared values, which makes the 18 parameters of the
    // statement in column order.
    QVariantList valori{revisore.idRevisore};
    valori << Valori(revisore);
    db.Esegui(QStringLiteral("INSERT INTO RevisoreAnagrafica (IdRevisore, CodiceFiscale, Nome, Cognome, Societa, "
                             "Indirizzo, Cod_Comune, Cap, Prefisso_Tel, Numero_Tel, Prefisso_Fax, Numero_Fax, "
                             "E_mail, RevisoreRegionale, Num_DM_Iscrizione, Data_DM_Iscrizione, "
                             "Num_Pubbli_Iscrizione, Data_Pubbli_Iscrizione) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              valori);
}

void AggiornaRevisore(platform::Database& db, const Revisore& revisore)
{
    QVariantList valori = Valori(revisore);
    // The key comes last here, because its placeholder stands in the WHERE clause.
    valori << revisore.idRevisore;
    // No row changed means the auditor is gone from the table, perhaps deleted after the form was
    // filled. The exception keeps the caller from taking the edit as saved.
    if (db.Esegui(QStringLiteral("UPDATE RevisoreAnagrafica SET CodiceFiscale = ?, Nome = ?, Cognome = ?, "
                                 "Societa = ?, Indirizzo = ?, Cod_Comune = ?, Cap = ?, Prefisso_Tel = ?, "
                                 "Numero_Tel = ?, Prefisso_Fax = ?, Numero_Fax = ?, E_mail = ?, "
                                 "RevisoreRegionale = ?, Num_DM_Iscrizione = ?, Data_DM_Iscrizione = ?, "
                                 "Num_Pubbli_Iscrizione = ?, Data_Pubbli_Iscrizione = ? WHERE IdRevisore = ?"),
                  valori) != 1) {
        throw platform::Errore(platform::Errore::NessunRecordCorrente,
                               QStringLiteral("Il revisore %1 non è più presente nella base dati.")
                                   .arg(revisore.idRevisore));
    }
}

// Does not ask whether a report names the auditor; RevisoreAssociato answers that. A key that is
// not there passes silently, unlike in AggiornaRevisore, because the count of rows is not
// examined.
void EliminaRevisore(platform::Database& db, const QString& idRevisore)
{
    db.Esegui(QStringLiteral("DELETE FROM RevisoreAnagrafica WHERE IdRevisore = ?"), {idRevisore});
}

QDate DataDaCaselle(const QString& giorno, const QString& mese, const QString& anno)
{
    // The digit test keeps out signs and spaces that toInt would accept, and the emptiness tests
    // are needed because SoloCifre lets an empty text through. QDate then judges the calendar:
    // "5", "3", "2024" is valid, while "31", "2", "2024" gives an invalid date.
    if (!SoloCifre(giorno) || !SoloCifre(mese) || !SoloCifre(anno) || giorno.isEmpty() || mese.isEmpty() ||
        anno.size() != 4) {
        return {};
    }
    return QDate(anno.toInt(), mese.toInt(), giorno.toInt());
}

QString GiornoMeseAnno(const QDate& data)
{
    // Always eight characters for a four-digit year, so the boxes can be cut at fixed places: 5
    // March 2024 gives "05032024".
    return data.isValid() ? data.toString(QStringLiteral("ddMMyyyy")) : QString();
}

QString DueCifre(const QString& testo)
{
    // "5" becomes "05"; an empty text stays empty, so a box left blank does not turn into a zero.
    return testo.size() == 1 ? QLatin1Char('0') + testo : testo;
}

// Stops at the first failure, so the order of the checks decides which message the user sees. Page
// 0 comes first, then the registration data on page 1, then the optional fax and e-mail back on
// page 0. The numbers follow that order and stay fixed when the registration checks are skipped.
std::optional<ControlloRevisore> ControllaDatiRevisore(const SchedaRevisore& s,
                                                       const std::function<bool()>& confermaDoppio)
{
    // Messages are decoded as UTF-8 because some hold characters such as "°"; the box names are
    // plain ASCII.
    auto obbligatorio = [](int numero, const QString& testo, const char* messaggio, const char* casella,
                           int pagina) -> std::optional<ControlloRevisore> {
        if (!testo.isEmpty()) {
            return std::nullopt;
        }
        return ControlloRevisore{numero, QString::fromUtf8(messaggio), TitoloVerifica, QString::fromLatin1(casella),
                                 pagina};
    };
    auto errore = [](int numero, const char* messaggio, const char* casella, int pagina) {
        return ControlloRevisore{numero, QString::fromUtf8(messaggio), Titolo, QString::fromLatin1(casella), pagina};
    };
    if (auto e = obbligatorio(1, s.codiceFiscale, "Specificare il codice fiscale/P.IVA", "txtCodFiscale", 0)) {
        return e;
    }
    if (!ControllaFormatoCodFiscale(s.codiceFiscale)) {
        return errore(2, "Il formato del codice fiscale/p.IVA\r\nspecificato è errato", "txtCodFiscale", 0);
    }
    // Asked only once the code is well formed. An empty function skips the check; a "no" returns
    // number 3 without text, so there is only a box to go back to and no message to show.
    if (confermaDoppio && !confermaDoppio()) {
        return ControlloRevisore{3, QString(), QString(), QStringLiteral("txtCodFiscale"), 0};
    }
    if (auto e = obbligatorio(4, s.cognome, "Specificare il cognome", "txtCognome", 0)) {
        return e;
    }
    if (auto e = obbligatorio(5, s.nome, "Specificare il nome", "txtNome", 0)) {
        return e;
    }
    if (auto e = obbligatorio(6, s.indirizzo, "Specificare l'indirizzo", "txtIndirRes", 0)) {
        return e;
    }
    // The focus goes to the button for the municipality, because what is tested is its code and
    // not a typed text.
    if (s.codComune.isEmpty()) {
        return errore(7, "Specificare il comune", "cmdComuRes", 0);
    }
    if (auto e = obbligatorio(8, s.prefissoTel, "Specificare il prefisso telefono", "txtPrefRes", 0)) {
        return e;
    }
    if (auto e = obbligatorio(9, s.numeroTel, "Specificare il numero di telefono", "txtTelRes", 0)) {
        return e;
    }
    // Regional auditors skip these checks because Valori replaces their registration data with
    // fixed values.
    if (!s.regionale) {
        struct DataIscrizione
        {
            const char* anno;
            const char* mese;
            const char* manca;
            const char* nonValida;
            QString g, m, a;
            const char* casellaG;
            const char* casellaM;
            const char* casellaA;
        };
        // Uses four consecutive numbers from primo: year length, month, all boxes empty, not a
        // date. With 11 that makes 11 to 14, with 16 it makes 16 to 19. A day alone passes the
        // first three tests and fails the last.
        auto controllaData = [&errore](int primo, const DataIscrizione& d) -> std::optional<ControlloRevisore> {
            if (!d.a.isEmpty() && d.a.size() != 4) {
                return errore(primo, d.anno, d.casellaA, 1);
            }
            bool ok = true;
            // toInt runs first and sets ok before it is read: "13" fails by value, "ab" by
            // conversion. "0" passes here and is stopped by DataDaCaselle.
            if (!d.m.isEmpty() && (d.m.toInt(&ok) > 12 || !ok)) {
                return errore(primo + 1, d.mese, d.casellaM, 1);
            }
            if (d.g.isEmpty() && d.m.isEmpty() && d.a.isEmpty()) {
                return errore(primo + 2, d.manca, d.casellaG, 1);
            }
            if (!DataDaCaselle(d.g, d.m, d.a).isValid()) {
                return errore(primo + 3, d.nonValida, d.casellaG, 1);
            }
            return std::nullopt;
        };
        if (auto e = obbligatorio(10, s.numDM, "Specificare il N° D.M. iscrizione revisore", "txtNDM", 1)) {
            return e;
        }
        if (auto e = controllaData(11, {"Data iscrizione revisore: anno non valido(deve essere di 4 cifre).",
                                        "Data iscrizione revisore: mese non valido",
                                        "Specificare la data di iscrizione revisore.",
                                        "Data di iscrizione revisore non valida", s.giornoDM, s.meseDM, s.annoDM,
                                        "txtDataIscrGG", "txtDataIscrMM", "txtDataIscrAA"})) {
            return e;
        }
        if (auto e = obbligatorio(15, s.numPubbl,
                                  "Specificare il n. della Gazzetta Ufficiale in cui risulta pubblicata "
                                  "l'iscrizione del revisore",
                                  "txtNPubbl", 1)) {
            return e;
        }
        if (auto e = controllaData(16, {"Data pubblicazione iscrizione: anno non valido(deve essere di 4 cifre).",
                                        "Data pubblicazione iscrizione: mese non valido",
                                        "Specificare la data pubblicazione iscrizione.",
                                        "Data pubblicazione iscrizione non valida", s.giornoPubbl, s.mesePubbl,
                                        s.annoPubbl, "txtDataPubblGG", "txtDataPubblMM", "txtDataPubblAA"})) {
            return e;
        }
    }
    // True when just one of the two is filled; both empty is accepted, as the fax is optional.
    if (s.prefissoFax.isEmpty() != s.numeroFax.isEmpty()) {
        return errore(20, "Numero di fax incompleto. Se si intende inserirlo, indicare prefisso e numero",
                      "TxtPrefFax", 0);
    }
    // A text of spaces counts as no address. An empty answer from the check means the address is
    // accepted; otherwise its message is returned with the milder icon, but it is still a failure.
    if (!s.email.trimmed().isEmpty()) {
        const QString messaggio = frame::VerificaIndirizzoEmail(s.email);
        if (!messaggio.isEmpty()) {
            return ControlloRevisore{21, messaggio, QStringLiteral("Indirizzo e-mail"), QStringLiteral("txtEMail"), 0,
                                     platform::Icona::Informazione};
        }
    }
    return std::nullopt;
}

int CercaRevisore(const std::vector<Revisore>& elenco, const QString& testo)
{
    const QString cercato = testo.toUpper();
    for (std::size_t i = 0; i < elenco.size(); ++i) {
        // In a list of Bianchi, Rosetti and Rossi, "ros" gives 1 and "ross" gives 2. An empty text
        // matches the first entry, if there is one.
        if (elenco[i].cognome.toUpper().startsWith(cercato)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::optional<Revisore> RevisoreRendiconto(platform::Contesto& ctx)
{
    platform::Database& db = ctx.BaseDatiAperta();
    const QVariant id = db.ValoreScalare(QStringLiteral("SELECT IdRevisore FROM Rendiconti WHERE GrupOpe = ? "
                                                        "AND Operatore = ? AND AnnGest = ? AND NumPratica = ?"),
                                         {ctx.GrupOpe, ctx.Operatore.trimmed().toLongLong(), ctx.AnnGest,
                                          ctx.NumPratica});
    // A report that names no auditor stops here; an id the registry lacks also ends in nothing,
    // through LeggiRevisore.
    if (id.toString().isEmpty()) {
        return std::nullopt;
    }
    return LeggiRevisore(db, id.toString());
}

void ImpostaRevisoreRendiconto(platform::Contesto& ctx, const QString& idRevisore)
{
    // The count must be exactly one. The report's row is never created here, and the id is not
    // looked up in the registry first.
    if (ctx.BaseDatiAperta().Esegui(QStringLiteral("UPDATE Rendiconti SET IdRevisore = ? WHERE GrupOpe = ? "
                                                   "AND Operatore = ? AND AnnGest = ? AND NumPratica = ?"),
                                    {idRevisore, ctx.GrupOpe, ctx.Operatore.trimmed().toLongLong(), ctx.AnnGest,
                                     ctx.NumPratica}) != 1) {
        throw platform::Errore(platform::Errore::NessunRecordCorrente,
                               QStringLiteral("Rendiconto della pratica %1 non presente nella base dati.")
                                   .arg(ctx.NumPratica));
    }
}

} // namespace auditor
