/*
 * Loads and saves the bank data and the two seats of the final report's front page. A load reads
 * the project's row and, when the first field of the group is NULL, takes the stored defaults and
 * sets daOperatore; a save updates the project's row and the operator's inside one transaction.
 * LeggiRiga and Aggiorna build their SQL from the lists of field names below. Those lists, the
 * values bound to them and the members of DatiBancari and DatiSede are matched by position alone,
 * so a change of order in one must be made in all the others.
 */
#include "finalreport/Frontespizio.h"

#include <optional>

#include <QStringList>

#include "finalreport/ChiaveRendiconto.h"
#include "platform/Database.h"
#include "rules/Comune.h"

namespace finalreport {

using rules::interno::Db;
using rules::interno::NessunRecord;
using rules::interno::Numero;

namespace {

// Names neither year nor project: the operator's row is shared by all its projects, and a save
// from one of them changes the defaults the others may load.
const QString ChiaveOperatore = QStringLiteral(" WHERE GrupOpe = ? AND Operatore = ?");

QVariantList ValoriOperatore(platform::Contesto& ctx)
{
    return {ctx.GrupOpe, Numero(ctx.Operatore)};
}

// ContIntCC must stay first: LeggiDatiBancari takes a NULL in the first field as the sign that the
// project's bank data were never saved.
const QStringList CampiBancariProgetto = {QStringLiteral("ContIntCC"),    QStringLiteral("ContNumCC"),
                                          QStringLiteral("ABIBanca"),     QStringLiteral("ContDesBanca"),
                                          QStringLiteral("CABBanca"),     QStringLiteral("ContAge"),
                                          QStringLiteral("ContIndirAge"), QStringLiteral("bancaCIN"),
                                          QStringLiteral("bancaIBAN"),    QStringLiteral("bancaBIC")};
// The operator's defaults: seven of its own, then the IBAN parts loaded with its base data.
const QStringList CampiBancariOperatore = {QStringLiteral("ContIntCCSL"),    QStringLiteral("ContNumCCSL"),
                                           QStringLiteral("ABIBancaSL"),     QStringLiteral("ContDesBancaSL"),
                                           QStringLiteral("CABBancaSL"),     QStringLiteral("ContAgeSL"),
                                           QStringLiteral("ContIndirAgeSL"), QStringLiteral("bancaCIN"),
                                           QStringLiteral("bancaIBAN"),      QStringLiteral("bancaBIC")};
// Cuts the list just before bancaCIN, bancaIBAN and bancaBIC; it holds only while those three
// stand last in both lists.
constexpr int CampiBancariScrittiOperatore = 7;

// The same nine fields under their names in the two tables. Index 0, the commune code, marks a
// seat never saved when NULL; index 5, the fax prefix, is the one ScriviSede removes.
struct CampiSede
{
    QStringList progetto;
    QStringList operatore;
};

const CampiSede& Campi(TipoSede tipo)
{
    // The lists are built on the first call and live until the program ends, so the returned
    // reference can be kept.
    static const CampiSede legale = {
        {QStringLiteral("CodComRend"), QStringLiteral("CAPSedeRend"), QStringLiteral("IndirSedeRend"),
         QStringLiteral("PrefSedeRend"), QStringLiteral("TelSedeRend"), QStringLiteral("PrefFaxSedeRend"),
         QStringLiteral("FaxSedeRend"), QStringLiteral("RiferimentoRend"), QStringLiteral("EmailRend")},
        {QStringLiteral("CodComSL"), QStringLiteral("CAPSL"), QStringLiteral("IndirSL"),
         QStringLiteral("PrefSL"), QStringLiteral("TelSL"), QStringLiteral("PrefFaxSL"),
         QStringLiteral("FaxSL"), QStringLiteral("RiferimentoSL"), QStringLiteral("EmailSL")}};
    static const CampiSede amministrativa = {
        {QStringLiteral("CodComAmmRend"), QStringLiteral("CAPAmmRend"), QStringLiteral("IndirAmmRend"),
         QStringLiteral("PrefAmmRend"), QStringLiteral("TelAmmRend"), QStringLiteral("PrefFaxAmmRend"),
         QStringLiteral("FaxAmmRend"), QStringLiteral("RiferAmmRend"), QStringLiteral("EmailAmmRend")},
        {QStringLiteral("CodComAmm"), QStringLiteral("CAPAmm"), QStringLiteral("IndirAmm"),
         QStringLiteral("PrefAmm"), QStringLiteral("TelAmm"), QStringLiteral("PrefFaxAmm"),
         QStringLiteral("FaxAmm"), QStringLiteral("RiferAmm"), QStringLiteral("EmailAmm")}};
    return tipo == TipoSede::Legale ? legale : amministrativa;
}

// The columns of Componenti in the order of DatiSede, with Rappresentante in the place of persona.
const QStringList CampiComponente = {QStringLiteral("CodComune"), QStringLiteral("Cap"),
                                     QStringLiteral("Indirizzo"), QStringLiteral("Pref"),
                                     QStringLiteral("Tel"),       QStringLiteral("PrefFax"),
                                     QStringLiteral("Fax"),       QStringLiteral("Rappresentante"),
                                     QStringLiteral("Email")};

// The texts of the named fields of the first row the statement returns (NULL as empty), and whether
// its first field was NULL; nothing when there is no row.
struct Riga
{
    QStringList testi;
    bool primoNullo = false;
};

std::optional<Riga> LeggiRiga(platform::Database& db, const QStringList& campi, const QString& tabella,
                              const QString& condizione, const QVariantList& valori)
{
    // Names, table and condition enter the SQL text as given; only the values are bound, one for
    // each question mark of the condition and in its order.
    platform::Istruzione s(db, QStringLiteral("SELECT ") + campi.join(QStringLiteral(", ")) +
                                   QStringLiteral(" FROM ") + tabella + condizione);
    s.LegaTutti(valori);
    if (!s.Avanza()) {
        return std::nullopt;
    }
    Riga riga;
    // Noted apart from the texts, because there a NULL and a saved empty value look the same, and
    // only the NULL may bring in the defaults.
    riga.primoNullo = s.EnNullo(0);
    for (int i = 0; i < campi.size(); ++i) {
        riga.testi << s.Testo(i);
    }
    s.Reimposta();
    return riga;
}

// For rows that must exist. The one lookup that may find nothing, the component in LeggiSede,
// calls LeggiRiga directly.
Riga RigaObbligatoria(platform::Database& db, const QStringList& campi, const QString& tabella,
                      const QString& condizione, const QVariantList& valori)
{
    std::optional<Riga> riga = LeggiRiga(db, campi, tabella, condizione, valori);
    if (!riga) {
        throw NessunRecord();
    }
    return *riga;
}

// UPDATE of the named fields; a row that is not there is an error, so that the caller's transaction
// never commits half a save.
void Aggiorna(platform::Database& db, const QString& tabella, const QStringList& campi,
              const QVariantList& valori, const QString& condizione, const QVariantList& chiave)
{
    QStringList assegnazioni;
    for (const QString& campo : campi) {
        // Two fields A and B become "A = ?, B = ?" once joined.
        assegnazioni << campo + QStringLiteral(" = ?");
    }
    // The field values come before the key, as the question marks of SET come before those of
    // WHERE. A result of 0 means that no row matched.
    if (db.Esegui(QStringLiteral("UPDATE ") + tabella + QStringLiteral(" SET ") +
                      assegnazioni.join(QStringLiteral(", ")) + condizione,
                  valori + chiave) == 0) {
        throw NessunRecord();
    }
}

// Expects nine texts; a shorter list would be read past its end.
DatiSede SedeDaTesti(const QStringList& t)
{
    return {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]};
}

// The reverse of SedeDaTesti, except that the commune code loses its outer blanks. ScriviSede
// relies on this order when it removes a position.
QVariantList TestiDaSede(const DatiSede& s)
{
    return {s.codComune.trimmed(), s.cap, s.indirizzo, s.prefisso, s.telefono,
            s.prefissoFax,         s.fax, s.persona,   s.email};
}

} // namespace

DatiBancariCaricati LeggiDatiBancari(platform::Contesto& ctx)
{
    platform::Database& db = Db(ctx);
    DatiBancariCaricati caricati;
    // The project's row must exist even when its values will not be used: the defaults replace a
    // NULL, not a missing row.
    Riga riga = RigaObbligatoria(db, CampiBancariProgetto, QStringLiteral("Rendiconti_Frontespizio_Sez3"),
                                 CondizioneRendiconto, ChiaveRendiconto(ctx));
    // The fallback replaces all ten fields at once, also those the project's row does hold. An
    // empty ContIntCC that is not NULL keeps the project's data.
    if (riga.primoNullo) {
        riga = RigaObbligatoria(db, CampiBancariOperatore, QStringLiteral("Operatore"), ChiaveOperatore,
                                ValoriOperatore(ctx));
        caricati.daOperatore = true;
    }
    const QStringList& t = riga.testi;
    caricati.dati = {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9]};
    return caricati;
}

void ScriviDatiBancari(platform::Contesto& ctx, const DatiBancari& d)
{
    platform::Database& db = Db(ctx);
    const QVariantList valori = {d.ContIntCC, d.ContNumCC,    d.ABIBanca, d.ContDesBanca, d.CABBanca,
                                 d.ContAge,   d.ContIndirAge, d.bancaCIN, d.bancaIBAN,    d.bancaBIC};
    // Opened before the first update and confirmed after the last, so an error from either one
    // leaves both rows as they were.
    platform::Transazione transazione(db);
    Aggiorna(db, QStringLiteral("Rendiconti_Frontespizio_Sez3"), CampiBancariProgetto, valori,
             CondizioneRendiconto, ChiaveRendiconto(ctx));
    // Fields and values are cut to the same length; otherwise the key values would slide into the
    // wrong question marks.
    Aggiorna(db, QStringLiteral("Operatore"), CampiBancariOperatore.mid(0, CampiBancariScrittiOperatore),
             valori.mid(0, CampiBancariScrittiOperatore), ChiaveOperatore, ValoriOperatore(ctx));
    transazione.Conferma();
}

SedeCaricata LeggiSede(platform::Contesto& ctx, TipoSede tipo)
{
    platform::Database& db = Db(ctx);
    const CampiSede& campi = Campi(tipo);
    const Riga progetto = RigaObbligatoria(db, campi.progetto, QStringLiteral("Rendiconti_Frontespizio_Sez3"),
                                           CondizioneRendiconto, ChiaveRendiconto(ctx));
    if (!progetto.primoNullo) {
        return {SedeDaTesti(progetto.testi), false};
    }
    if (tipo == TipoSede::Amministrativa) {
        const std::optional<Riga> componente =
            LeggiRiga(db, CampiComponente, QStringLiteral("Componenti"),
                      ChiaveOperatore + QStringLiteral(" AND TipoCompo = 'SL' ORDER BY Componente"),
                      ValoriOperatore(ctx));
        // The first component is taken as it is, even with a NULL commune: the search does not go
        // on to the legal seat's fields in that case.
        if (componente) {
            return {SedeDaTesti(componente->testi), true};
        }
    }
    // Reached by the legal seat and by an administrative one without such a component, hence the
    // fixed Legale instead of tipo.
    const Riga operatore =
        RigaObbligatoria(db, Campi(TipoSede::Legale).operatore, QStringLiteral("Operatore"), ChiaveOperatore,
                         ValoriOperatore(ctx));
    return {SedeDaTesti(operatore.testi), true};
}

void ScriviSede(platform::Contesto& ctx, TipoSede tipo, const DatiSede& sede)
{
    platform::Database& db = Db(ctx);
    const CampiSede& campi = Campi(tipo);
    QStringList campiProgetto = campi.progetto;
    QVariantList valoriProgetto = TestiDaSede(sede);
    // The project's fax prefix keeps its value: the window shows it nowhere.
    campiProgetto.removeAt(5);
    // The same position must leave both lists, or each later field would receive its neighbour's
    // value: the fax number, for one, would get the prefix.
    valoriProgetto.removeAt(5);
    platform::Transazione transazione(db);
    Aggiorna(db, QStringLiteral("Rendiconti_Frontespizio_Sez3"), campiProgetto, valoriProgetto,
             CondizioneRendiconto, ChiaveRendiconto(ctx));
    // Uses the full lists again, so sede must still carry the fax prefix that was loaded; an
    // emptied one would overwrite the operator's.
    Aggiorna(db, QStringLiteral("Operatore"), campi.operatore, TestiDaSede(sede), ChiaveOperatore,
             ValoriOperatore(ctx));
    transazione.Conferma();
}

} // namespace finalreport
