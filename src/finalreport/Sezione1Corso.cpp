/*
 * Reads and writes what section 1 of a report needs from Corsi and its amount tables, in two
 * modes: consuntivo, which works on Rendicontato and Consuntivi, and riconosciuto, which works on
 * Certificato and Riconosciuti. The context supplies the database, the practice key that scopes
 * the lists and counts, and the ids that VerificaAvanti stores when an activity is chosen.
 * VerificaAvanti also initialises a main project on first use, before it reads the field that
 * decides whether the user may go on. Amounts under edit live in tables ending in _Provvi, and the
 * Salva functions copy them over the final rows. Writes that touch several tables are grouped in a
 * transaction that ends with Conferma.
 */
#include "finalreport/Sezione1Corso.h"

#include <algorithm>

#include <QDate>

#include "finalreport/ChiaveRendiconto.h"
#include "frame/Formattazione.h"
#include "platform/Centesimi.h"
#include "platform/Database.h"
#include "rules/SommeVoci.h"
#include "rules/StatoRendiconto.h"

namespace finalreport {

using rules::Somma;
using rules::interno::Db;
using rules::interno::Numero;

namespace {

// The text begins with WHERE, so it is appended straight after a FROM clause and further
// conditions follow with AND. Its four placeholders are positional and must be bound in the order
// ChiavePratica returns them.
const QString CondizionePratica =
    QStringLiteral(" WHERE GrupOpe = ? AND Operatore = ? AND AnnGest = ? AND NumPratica = ?");

// The year is a parameter because callers differ: the lists pass ctx.AnnGest, while the counts
// behind Tutti_Gestiti pass the year taken from the label. Extra parameters go after these four
// values.
QVariantList ChiavePratica(const platform::Contesto& ctx, const QString& annGest)
{
    return {ctx.GrupOpe, Numero(ctx.Operatore), annGest, ctx.NumPratica};
}

// Used by the counts alone. The year comes from the displayed label and not from ctx.AnnGest, so a
// change to one does not carry over to the other.
QString AnnoEtichetta(const platform::Contesto& ctx)
{
    return frame::EstraiAnnoGestione(ctx.EtichettaAnnGest);
}

// Only a null or invalid value gives `mancante`. Text that is not a number converts to 0, so 0 can
// come back even when the fallback is -1 or -2.
long Lungo(const QVariant& valore, long mancante)
{
    return valore.isNull() || !valore.isValid() ? mancante : static_cast<long>(valore.toLongLong());
}

// Turns a database NULL into an empty QVariant, which keeps it apart from an empty string. Callers
// depend on that difference, for instance when they test for a missing suppression reason.
QVariant Dato(const platform::Istruzione& query, int colonna)
{
    return query.EnNullo(colonna) ? QVariant() : query.Valore(colonna);
}

// The macro cost pairs of the activity's approved cost codes in the current call's map.
std::vector<std::pair<QVariant, QVariant>> CoppieMacroVoce(platform::Contesto& ctx, long idAttivita,
                                                            bool soloCheConcorrono)
{
    // The map's columns keep what was loaded in them: compare them as the numbers and the text they are.
    QString sql = QStringLiteral(
        "SELECT DISTINCT CdC_Ms.Cod_Gruppo_M, CdC_Ms.Cod_Spesa_M FROM CdC_Ms INNER JOIN Qry_Corsi_Spese_Approvate A "
        "ON CdC_Ms.Cod_Gruppo = A.Cod_Gruppo AND CdC_Ms.Cod_Spesa = A.Cod_Spesa WHERE A.IdAttivita = ? "
        "AND CAST(CdC_Ms.CodDiret AS INTEGER) = ? AND CAST(CdC_Ms.AnnGest AS TEXT) = ?");
    // Drops the cost codes whose Concorre_Calcolo is NULL or 'N'; a code with another value stays.
    // Certification asks for this filter, the consuntivo takes every approved code.
    if (soloCheConcorrono) {
        sql += QStringLiteral(" AND A.Concorre_Calcolo IS NOT NULL AND A.Concorre_Calcolo <> 'N'");
    }
    platform::Istruzione query(Db(ctx), sql);
    query.LegaTutti({static_cast<qlonglong>(idAttivita), Numero(ctx.CodDiret), ctx.AnnGest});
    // The pairs are gathered in full before returning, so the caller can insert rows without this
    // SELECT still being open.
    std::vector<std::pair<QVariant, QVariant>> coppie;
    while (query.Avanza()) {
        coppie.emplace_back(query.Valore(0), query.Valore(1));
    }
    return coppie;
}

// The table name is put into the SQL text because a placeholder cannot stand for a table, so it
// must be a name fixed in the code. No transaction is opened here: each caller already holds one
// and pairs the delete with its own updates.
void Elimina(platform::Database& db, const char* tabella, long idAttivita)
{
    db.Esegui(QStringLiteral("DELETE FROM %1 WHERE IdAttivita = ?").arg(QLatin1String(tabella)),
              {static_cast<qlonglong>(idAttivita)});
}

// First use of a project in the mode: `consuntivo` picks Rendicontato and its tables, otherwise
// Certificato and Riconosciuti.
void InizializzaProgetto(platform::Contesto& ctx, long idAttivita, bool consuntivo)
{
    platform::Database& db = Db(ctx);
    const qlonglong id = idAttivita;
    {
        // Only an activity of type P under a directive with StrutturaProgetto 'S' goes further.
        // The inner join also stops an activity that has no directive row for its code and year.
        // The braces end this statement before the writes begin.
        platform::Istruzione tipo(db, QStringLiteral("SELECT Corsi.TipoAttivita, Direttiva.StrutturaProgetto FROM Corsi "
                                                     "INNER JOIN Direttiva ON Direttiva.CodDiret = Corsi.CodDiret AND "
                                                     "Direttiva.AnnGest = Corsi.AnnGest WHERE Corsi.IdAttivita = ?"));
        tipo.Lega(1, id);
        if (!tipo.Avanza() || tipo.Testo(0) != QLatin1String("P") || tipo.Testo(1) != QLatin1String("S")) {
            return;
        }
    }
    const QString campo = consuntivo ? QStringLiteral("Rendicontato") : QStringLiteral("Certificato");
    platform::Istruzione riga(
        db, QStringLiteral("SELECT %1, StatoAvanzamento, CausaleSoppressione FROM Corsi WHERE IdAttivita = ?").arg(campo));
    riga.Lega(1, id);
    // A missing row or a field already filled ends the call, so calling this again does not
    // overwrite figures entered since the first use.
    if (!riga.Avanza() || !CampoVuoto(Dato(riga, 0))) {
        return;
    }
    const StatoCorso stato{Dato(riga, 1), Dato(riga, 2)};
    // The state has been copied into `stato`, so the read can be closed before the same row of
    // Corsi is updated.
    riga.Reimposta();
    // The repeated %1 is left open here and filled further down: 0 for a concluded project, NULL
    // for the other case. All six figures of a mode therefore get the same value.
    const QString cifre = consuntivo ? QStringLiteral("RendOre = %1, RendOreTeoria = %1, RendOrePratica = %1, "
                                                      "RendOreStage = %1, RendAllM = %1, RendAllF = %1")
                                     : QStringLiteral("RiconOre = %1, RiconOreTeoria = %1, RiconOrePratica = %1, "
                                                      "RiconOreStage = %1, RiconAllM = %1, RiconAllF = %1");
    platform::Transazione transazione(db);
    // The rows are written afresh, so that rows left by an earlier run never double.
    Elimina(db, consuntivo ? "Consuntivi" : "Riconosciuti", idAttivita);
    // A project counts as concluded only when its progress state passes Concluso(35) and it
    // carries no suppression reason. This one flag decides between zero figures with rows and NULL
    // figures without rows.
    const bool concluso =
        stato.Concluso(35) && (stato.causaleSoppressione.isNull() || !stato.causaleSoppressione.isValid());
    // TblMaturati is spared in one case, certifying a concluded project, because that path inserts
    // rows in Riconosciuti only and would not rebuild it. In consuntivo mode it is emptied here
    // and filled again with zeros below.
    if (consuntivo || !concluso) {
        Elimina(db, "TblMaturati", idAttivita);
    }
    if (concluso) {
        // Both arguments go in with a single arg call. For the consuntivo the text becomes
        // "RendOre = 0, ... RendAllF = 0, Rendicontato = 'S'"; for certification it is the same
        // with the Ricon columns and Certificato.
        db.Esegui(QStringLiteral("UPDATE Corsi SET CausaleSoppressione = NULL, %1, %2 = 'S', RendicontoTrasmesso = 0 "
                                 "WHERE IdAttivita = ?")
                      .arg(cifre.arg(0), campo),
                  {id});
        // One zero row is inserted for each macro cost pair. The project's own id is also written
        // as IdCorsoPrincipale, since the project is its own main course.
        for (const auto& [gruppo, spesa] : CoppieMacroVoce(ctx, idAttivita, !consuntivo)) {
            db.Esegui(QStringLiteral("INSERT INTO %1 (IdAttivita, Cod_Gruppo_M, Cod_Spesa_M, IdCorsoPrincipale, "
                                     "Totale_Spesa, Totale_Spesa_Euro) VALUES (?, ?, ?, ?, 0, 0)")
                          .arg(consuntivo ? QStringLiteral("Consuntivi") : QStringLiteral("Riconosciuti")),
                      {id, gruppo, spesa, id});
            // The consuntivo needs a matching zero row in TblMaturati for each pair, as the old
            // ones were deleted above.
            if (consuntivo) {
                db.Esegui(QStringLiteral("INSERT INTO TblMaturati (IdAttivita, Cod_Gruppo_M, Cod_Spesa_M, Tot_Spesa) "
                                         "VALUES (?, ?, ?, 0)"),
                          {id, gruppo, spesa});
            }
        }
    } else {
        // Certification has no value of its own for a project that cannot be reported.
        db.Esegui(QStringLiteral("UPDATE Corsi SET %1, %2 = ?, RendicontoTrasmesso = 0 WHERE IdAttivita = ?")
                      .arg(cifre.arg(QStringLiteral("NULL")), campo),
                  {consuntivo ? QStringLiteral("N") : QStringLiteral("S"), id});
    }
    transazione.Conferma();
}

// Looks at the courses that name this project as their main one and have ProgrAccorp above 0, and
// stops at the first whose field is not an empty string. With the values '' and '' the answer is
// false; with '' and NULL it is true.
bool EsistonoAccorpatiGestiti(platform::Contesto& ctx, long idProgetto, const char* campo)
{
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT %1 FROM Corsi WHERE IdCorsoPrincipale = ? AND "
                                                       "ProgrAccorp > 0")
                                            .arg(QLatin1String(campo)));
    query.Lega(1, static_cast<qlonglong>(idProgetto));
    while (query.Avanza()) {
        // A field without a value counts as not empty.
        if (query.EnNullo(0) || !query.Testo(0).isEmpty()) {
            return true;
        }
    }
    return false;
}

// The field of a row, nothing when the row is missing.
std::optional<QVariant> CampoDiRiga(platform::Contesto& ctx, long idAttivita, const QString& campo)
{
    // The field name becomes part of the SQL text, so it must be a column name chosen in the code.
    // The result has three cases: no value at all when the row is missing, an empty QVariant when
    // the column is NULL, otherwise the content.
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT %1 FROM Corsi WHERE IdAttivita = ?").arg(campo));
    query.Lega(1, static_cast<qlonglong>(idAttivita));
    if (!query.Avanza()) {
        return std::nullopt;
    }
    return Dato(query, 0);
}

QString AvvisoCancellazione(const QString& primo, const QString& secondo, const QString& terzo)
{
    // Shared by the warnings for consuntivo and riconosciuto, so that both end with the same
    // question. The three sentences are placed on lines of their own.
    return primo + QStringLiteral("\r\n") + secondo + QStringLiteral("\r\n") + terzo +
           QStringLiteral("\n\r\n\r") + QStringLiteral("Continuare con la cancellazione ?");
}

} // namespace

// Lists the activities of the practice by id. Only ModoRiconosciuto narrows the list; with another
// mode every activity of the practice for the year is returned.
std::vector<VoceElencoCorsi> CaricaComboCorsi(platform::Contesto& ctx, const QString& modo)
{
    QString sql = QStringLiteral("SELECT IdAttivita, ProgrAttivita, AnnoInizio, ProgrAccorp, DenCorso FROM Corsi") +
                  CondizionePratica;
    QVariantList parametri = ChiavePratica(ctx, ctx.AnnGest);
    if (modo == ModoRiconosciuto) {
        // Certification is offered only for activities of the current determina that have already
        // been through the consuntivo. A NULL Rendicontato is left out as well, because comparing
        // NULL with '' is not true in SQL.
        sql += QStringLiteral(" AND CodDiret = ? AND NumDetermina = ? AND DataDetermina = ? AND Rendicontato <> ''");
        // These three values follow the four of the practice key, in the same order as the
        // placeholders just added.
        parametri << Numero(ctx.CodDiret) << ctx.NumDetermina << ctx.DataDetermina;
    }
    sql += QStringLiteral(" ORDER BY IdAttivita");
    platform::Istruzione query(Db(ctx), sql);
    query.LegaTutti(parametri);
    std::vector<VoceElencoCorsi> voci;
    while (query.Avanza()) {
        voci.push_back({static_cast<long>(query.Intero(0)),
                        TestoVoceCorso(Dato(query, 1), Dato(query, 2), Dato(query, 3), Dato(query, 4))});
    }
    return voci;
}

// Throws NessunRecord when the activity does not exist, unlike LeggiRigaCorso, which reports that
// through a flag. The LEFT JOIN keeps an activity that has no matching component.
DatiCorsoScelto LeggiDatiCorsoScelto(platform::Contesto& ctx, long idAttivita)
{
    platform::Istruzione query(
        Db(ctx), QStringLiteral("SELECT Corsi.TipoAttivita, Corsi.IdCorsoPadre, Corsi.Rendicontato, Corsi.Certificato, "
                                "Componenti.Componente, Componenti.Denominazione, Componenti.TipoCompo, "
                                "Componenti.Indirizzo FROM Corsi LEFT JOIN Componenti ON Componenti.Componente = "
                                "Corsi.Componente AND Componenti.Operatore = Corsi.Operatore AND Componenti.GrupOpe = "
                                "Corsi.GrupOpe WHERE Corsi.IdAttivita = ?"));
    query.Lega(1, static_cast<qlonglong>(idAttivita));
    DatiCorsoScelto dati;
    if (!query.Avanza()) {
        throw rules::interno::NessunRecord();
    }
    dati.tipoAttivita = query.Testo(0);
    dati.idCorsoPadre = dati.tipoAttivita == QLatin1String("I") ? Lungo(Dato(query, 1), -1) : -1;
    dati.rendicontato = Dato(query, 2);
    dati.certificato = Dato(query, 3);
    // A NULL in this column means that the join found no component, and the component fields then
    // keep the defaults of the structure.
    if (!query.EnNullo(4)) {
        dati.componente = static_cast<int>(query.Intero(4));
        // The name is cut to its first 35 characters and the other parts are kept whole, so a name
        // of 50 characters loses its last 15 before the first " - ".
        dati.descrizioneComponente = query.Testo(5).left(35) + QStringLiteral(" - ") + query.Testo(6) +
                                     QStringLiteral(" - ") + query.Testo(7);
    }
    return dati;
}

// Must keep the same key and year as the second count in Tutti_Gestiti, because that function
// compares the two numbers.
long ContaAttivitaPratica(platform::Contesto& ctx)
{
    return static_cast<long>(
        rules::interno::Conta(Db(ctx), QStringLiteral("SELECT COUNT(*) FROM Corsi") + CondizionePratica,
                              ChiavePratica(ctx, AnnoEtichetta(ctx))));
}

// Compares the number of activities in the practice with the number already handled. In consuntivo
// mode both 'S' and 'N' count as handled, since 'N' is also a decision; in the other mode a
// non-empty Certificato does. NULL is never counted as handled.
bool Tutti_Gestiti(platform::Contesto& ctx, const QString& modo)
{
    const long tutte = ContaAttivitaPratica(ctx);
    const QString gestite = modo == ModoConsuntivo ? QStringLiteral(" AND (Rendicontato = 'S' OR Rendicontato = 'N')")
                                                   : QStringLiteral(" AND Certificato <> ''");
    const long numero = static_cast<long>(rules::interno::Conta(
        Db(ctx), QStringLiteral("SELECT COUNT(*) FROM Corsi") + CondizionePratica + gestite,
        ChiavePratica(ctx, AnnoEtichetta(ctx))));
    // With 5 activities and 4 handled the answer is false, with 5 and 5 it is true. A practice
    // without activities gives false, although 0 equals 0.
    return tutte != 0 && tutte == numero;
}

void InizializzaProgettoConsuntivo(platform::Contesto& ctx, long idAttivita)
{
    InizializzaProgetto(ctx, idAttivita, true);
}

void InizializzaProgettoRiconosciuto(platform::Contesto& ctx, long idAttivita)
{
    InizializzaProgetto(ctx, idAttivita, false);
}

bool EsistonoAccorpatiRendicontati(platform::Contesto& ctx, long idProgetto)
{
    return EsistonoAccorpatiGestiti(ctx, idProgetto, "Rendicontato");
}

bool EsistonoAccorpatiCertificati(platform::Contesto& ctx, long idProgetto)
{
    return EsistonoAccorpatiGestiti(ctx, idProgetto, "Certificato");
}

// Puts back to their starting state the projects of the current determina that have no merged
// course handled in the given mode. The result is true when there was nothing to do as well as
// after the work; false means only that StrutturaProgetto is neither 'N' nor 'S'.
bool PulisciProgettiNonGestiti(platform::Contesto& ctx, const QString& modo)
{
    if (ctx.StrutturaProgetto == QLatin1String("N")) {
        return true;
    }
    if (ctx.StrutturaProgetto != QLatin1String("S")) {
        return false;
    }
    // A report printed in definitive form keeps its data.
    if (ctx.RendicontoTrasmesso) {
        return true;
    }
    platform::Database& db = Db(ctx);
    // The ids are collected first and the query is closed by its block, because the loop below
    // updates Corsi, the table being read.
    std::vector<long> progetti;
    {
        platform::Istruzione query(db, QStringLiteral("SELECT IdAttivita FROM Corsi") + CondizionePratica +
                                           QStringLiteral(" AND CodDiret = ? AND NumDetermina = ? AND "
                                                          "DataDetermina = ? AND TipoAttivita = 'P'"));
        query.LegaTutti(ChiavePratica(ctx, ctx.AnnGest) + QVariantList{Numero(ctx.CodDiret), ctx.NumDetermina,
                                                                        ctx.DataDetermina});
        while (query.Avanza()) {
            progetti.push_back(static_cast<long>(query.Intero(0)));
        }
    }
    // One transaction spans all the projects and is confirmed once, after the loop.
    platform::Transazione transazione(db);
    for (const long progetto : progetti) {
        const qlonglong id = progetto;
        // The project's own figures are derived from its merged courses being in use, so without
        // one they are removed. A merged course whose field is NULL counts as handled and keeps
        // the project as it is.
        if (modo == ModoConsuntivo && !EsistonoAccorpatiRendicontati(ctx, progetto)) {
            // DataFine is erased only when FineCorso is 0; with another value or NULL the ELSE
            // branch keeps the date. Rendicontato returns to '', which Tutti_Gestiti does not
            // count as handled.
            db.Esegui(QStringLiteral("UPDATE Corsi SET DataFine = CASE WHEN FineCorso = 0 THEN NULL ELSE DataFine END, "
                                     "RendOre = NULL, RendOreTeoria = NULL, RendOrePratica = NULL, RendOreStage = "
                                     "NULL, RendAllM = NULL, RendAllF = NULL, Rendicontato = '' WHERE IdAttivita = ?"),
                      {id});
            Elimina(db, "Consuntivi", progetto);
            Elimina(db, "TblMaturati", progetto);
            Elimina(db, "Riconosciuti", progetto);
        } else if (modo == ModoRiconosciuto && !EsistonoAccorpatiCertificati(ctx, progetto)) {
            // Only the certification figures are reset here. The Rend columns, Rendicontato and
            // the Consuntivi rows are left as they are.
            db.Esegui(QStringLiteral("UPDATE Corsi SET RiconOre = NULL, RiconOreTeoria = NULL, RiconOrePratica = NULL, "
                                     "RiconOreStage = NULL, RiconAllM = NULL, RiconAllF = NULL, Certificato = '' "
                                     "WHERE IdAttivita = ?"),
                      {id});
            Elimina(db, "Riconosciuti", progetto);
            Elimina(db, "TblMaturati", progetto);
        }
    }
    transazione.Conferma();
    return true;
}

// Decides whether the user may leave section 1 with this activity. The checks run in order,
// project, main course, parent course, and the first message found is returned. The ids written
// into the context stay there even when the answer is negative.
EsitoAvanti VerificaAvanti(platform::Contesto& ctx, const QString& modo, long idAttivita, int progrAccorp)
{
    ctx.IdAttivita = idAttivita;
    ctx.ProgrAccorp = progrAccorp;
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT TipoAttivita, IdCorsoPadre, IdCorsoPrincipale FROM Corsi "
                                                       "WHERE IdAttivita = ?"));
    query.Lega(1, static_cast<qlonglong>(idAttivita));
    if (!query.Avanza()) {
        throw rules::interno::NessunRecord();
    }
    const QString tipoAttivita = query.Testo(0);
    // A reference or main course without a value is one that cannot be found.
    constexpr long Mancante = -2;
    ctx.IdCorsoPadre = tipoAttivita == QLatin1String("I") ? Lungo(Dato(query, 1), Mancante) : -1;
    // Whether a main course is expected depends on the caller's progrAccorp and not on a value
    // read from the row. 0 means that the course is not merged into another.
    ctx.IdCorsoPrincipale = progrAccorp != 0 ? Lungo(Dato(query, 2), Mancante) : -1;
    // The read on Corsi is closed here because InizializzaProgetto may update that table further
    // down.
    query.Reimposta();

    if (const auto progetto = MessaggioProgettoSelezionato(modo, ctx.StrutturaProgetto, tipoAttivita,
                                                           ctx.IdCorsoPrincipale, ctx.DescrizioneDirettiva, ctx.AnnGest)) {
        return {false, *progetto};
    }
    const bool consuntivo = modo == ModoConsuntivo;
    const QString campo = consuntivo ? QStringLiteral("Rendicontato") : QStringLiteral("Certificato");
    if (ctx.IdCorsoPrincipale != -1) {
        // The first use of the main project writes nothing while the report is locked.
        if (ctx.IdCorsoPrincipale != Mancante && !ctx.RendicontoTrasmesso) {
            // This has to run before the field is read below: on first use it fills that field,
            // and the message would otherwise be based on the value from before.
            InizializzaProgetto(ctx, ctx.IdCorsoPrincipale, consuntivo);
        }
        // A main course that is not recorded and one whose row does not exist both arrive as
        // nullopt. A row with a NULL field arrives as an empty QVariant instead, so the message
        // function can tell the cases apart.
        const MessaggioSezione1 messaggio = MessaggioCorsoAccorpato(
            modo, ctx.IdCorsoPrincipale == Mancante ? std::nullopt : CampoDiRiga(ctx, ctx.IdCorsoPrincipale, campo));
        if (!messaggio.Vuoto()) {
            return {false, messaggio};
        }
    }
    if (ctx.IdCorsoPadre != -1) {
        // The same check on the parent course, but without initialising anything: the parent's
        // field is read as it stands.
        const MessaggioSezione1 messaggio = MessaggioInterventoHandicap(
            modo, ctx.IdCorsoPadre == Mancante ? std::nullopt : CampoDiRiga(ctx, ctx.IdCorsoPadre, campo));
        if (!messaggio.Vuoto()) {
            return {false, messaggio};
        }
    }
    return {true, {}};
}

// A missing row is not an error here: the structure comes back with its defaults and `trovata` not
// set, so callers must look at that flag first. The LEFT JOINs keep the activity when its state or
// its suppression reason has no description.
RigaCorsoSezione1 LeggiRigaCorso(platform::Contesto& ctx, long idAttivita)
{
    platform::Istruzione query(
        Db(ctx),
        QStringLiteral("SELECT Corsi.TipoAttivita, Corsi.ProgrAccorp, Corsi.StatoAvanzamento, Corsi.CausaleSoppressione, "
                       "Corsi.DataInizio, Corsi.DataFine, Corsi.DataSoppressione, Corsi.RendGiorni, Corsi.Rendicontato, "
                       "Corsi.Certificato, Corsi.IdCorsoPrincipale, Corsi.IdCorsoPadre, StatoAvanzamento.Descrizione, "
                       "CausaleSoppressione.Descrizione FROM Corsi LEFT JOIN StatoAvanzamento ON StatoAvanzamento.Stato "
                       "= Corsi.StatoAvanzamento LEFT JOIN CausaleSoppressione ON CausaleSoppressione.CodCausale = "
                       "Corsi.CausaleSoppressione WHERE Corsi.IdAttivita = ?"));
    query.Lega(1, static_cast<qlonglong>(idAttivita));
    RigaCorsoSezione1 riga;
    if (!query.Avanza()) {
        return riga;
    }
    riga.trovata = true;
    riga.tipoAttivita = query.Testo(0);
    riga.progrAccorp = static_cast<int>(query.Intero(1));
    // The order is progress state, then suppression reason, the same as in LeggiStatoCorso.
    // CalcolaAttivitaRendicontabile passes values from both places to the same rule.
    riga.stato = {Dato(query, 2), Dato(query, 3)};
    riga.dataInizio = Dato(query, 4);
    riga.dataFine = Dato(query, 5);
    riga.dataSoppressione = Dato(query, 6);
    riga.rendGiorni = Dato(query, 7);
    riga.rendicontato = Dato(query, 8);
    riga.certificato = Dato(query, 9);
    // A NULL reference becomes -1 in both ids, so the -2 used in VerificaAvanti does not occur in
    // this structure.
    riga.idCorsoPrincipale = Lungo(Dato(query, 10), -1);
    riga.idCorsoPadre = Lungo(Dato(query, 11), -1);
    riga.descrizioneStato = query.Testo(12);
    riga.descrizioneCausale = query.Testo(13);
    return riga;
}

// Nullopt means that the row does not exist; a row whose two columns are NULL gives a StatoCorso
// with empty values instead.
std::optional<StatoCorso> LeggiStatoCorso(platform::Contesto& ctx, long idAttivita)
{
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT StatoAvanzamento, CausaleSoppressione FROM Corsi "
                                                       "WHERE IdAttivita = ?"));
    query.Lega(1, static_cast<qlonglong>(idAttivita));
    if (!query.Avanza()) {
        return std::nullopt;
    }
    return StatoCorso{Dato(query, 0), Dato(query, 1)};
}

// A merged course is judged together with its main course and a handicap intervention together
// with its parent. The course kind comes from `tipoCorso`, not from the type stored in the row.
// Other kinds are judged on their own state, with no reference.
bool CalcolaAttivitaRendicontabile(platform::Contesto& ctx, const QString& tipoCorso, const RigaCorsoSezione1& riga)
{
    std::optional<StatoCorso> riferimento;
    if (tipoCorso == QLatin1String("CORSO ACCORPATO")) {
        riferimento = LeggiStatoCorso(ctx, riga.idCorsoPrincipale);
    } else if (tipoCorso == QLatin1String("INTERVENTO HANDICAP")) {
        riferimento = LeggiStatoCorso(ctx, riga.idCorsoPadre);
    }
    // When the rule gives no answer the activity is treated as not reportable.
    return AttivitaRendicontabile(tipoCorso, riga.stato, riferimento).value_or(false);
}

// Only the codes 8, 10 and 13 are offered for choice. An activity may hold another code, and
// VoceCausaleSoppressione can still show it.
QStringList CaricaCausaliSoppressione(platform::Contesto& ctx)
{
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT CodCausale, Descrizione FROM CausaleSoppressione WHERE "
                                                       "CodCausale = 8 OR CodCausale = 10 OR CodCausale = 13 "
                                                       "ORDER BY CodCausale"));
    QStringList voci;
    while (query.Avanza()) {
        voci << VoceCausale(query.Valore(0), query.Valore(1));
    }
    return voci;
}

// Builds the text with the same VoceCausale used for the list, so a stored code reads exactly like
// its entry there. An empty code skips the query, and a code without a row also gives an empty
// string.
QString VoceCausaleSoppressione(platform::Contesto& ctx, const QVariant& codice)
{
    if (codice.isNull() || !codice.isValid()) {
        return QString();
    }
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT CodCausale, Descrizione FROM CausaleSoppressione "
                                                       "WHERE CodCausale = ?"));
    query.LegaTutti({codice});
    return query.Avanza() ? VoceCausale(query.Valore(0), query.Valore(1)) : QString();
}

// The activity id stands in the ON conditions and not in a WHERE, so an item with only an estimate
// or only a reported amount is still returned. It appears twice in the SQL and is therefore bound
// twice.
std::vector<RigaSpeseSezione1> PopolaGrigliaSpese(platform::Contesto& ctx, long idAttivita)
{
    // One row per macro cost item in the order of its display code; an empty amount counts 0.
    platform::Istruzione query(
        Db(ctx), QStringLiteral("SELECT M.Cod_MacroVoce_Visual, M.Descrizione, P.Preventivo, C.Consuntivo, "
                                "P.Cod_Macrovoce IS NOT NULL, C.Cod_Macrovoce IS NOT NULL FROM MacroVoci_Costo M "
                                "LEFT JOIN QrySez1_Preventivo P ON P.Cod_Macrovoce = M.Cod_MacroVoce AND "
                                "P.IdAttivita = ? LEFT JOIN QrySez1_Consuntivo C ON C.Cod_Macrovoce = "
                                "M.Cod_MacroVoce AND C.IdAttivita = ? ORDER BY M.Cod_MacroVoce_Visual"));
    query.LegaTutti({static_cast<qlonglong>(idAttivita), static_cast<qlonglong>(idAttivita)});
    std::vector<RigaSpeseSezione1> righe;
    while (query.Avanza()) {
        // Columns 4 and 5 tell whether each join found a row, which the amounts cannot show
        // because a row found may hold a NULL amount. An item found with amount 0 is thus listed,
        // while one found on neither side is skipped.
        if (query.Intero(4) == 0 && query.Intero(5) == 0) {
            continue;
        }
        // Each amount passes through cents and back, so that the grid holds whole cents.
        righe.push_back({query.Testo(0), query.Testo(1),
                         platform::DaCentesimi(platform::InCentesimi(query.Valore(2))),
                         platform::DaCentesimi(platform::InCentesimi(query.Valore(3)))});
    }
    // The display codes are text: listed as numbers, not "1, 17, 2, 62".
    std::stable_sort(righe.begin(), righe.end(), [](const RigaSpeseSezione1& a, const RigaSpeseSezione1& b) {
        // The sort is stable, so items whose codes rank equal keep the order given by the query.
        return PrimaNellOrdineVisuale(a.codiceVisuale, b.codiceVisuale);
    });
    return righe;
}

// Tests for rows and not for amounts: the zero rows that InizializzaProgetto inserts are enough to
// give true.
bool EsisteConsuntivo(platform::Contesto& ctx, long idAttivita)
{
    return rules::interno::HaRighe(Db(ctx), QStringLiteral("SELECT 1 FROM Consuntivi WHERE IdAttivita = ?"),
                                   {static_cast<qlonglong>(idAttivita)});
}

// Runs PreselezioniRendiconti only when no Rendiconti row matches the key, so an existing row is
// not put through it again.
void AssicuraRendiconto(platform::Contesto& ctx)
{
    if (!rules::interno::HaRighe(Db(ctx), QStringLiteral("SELECT 1 FROM Rendiconti") + CondizioneRendiconto,
                                 ChiaveRendiconto(ctx))) {
        rules::PreselezioniRendiconti(ctx);
    }
}

// Records whether the activity is reported. Marking it as not reported stores the reason and its
// date and clears the days; marking it as reported removes the reason and the date, and for some
// kinds of course also stores the duration.
void SalvaStatoAttivita(platform::Contesto& ctx, long idAttivita, const QString& tipoCorso,
                        const StatoAttivitaDaSalvare& stato, bool azzeraCertificato)
{
    platform::Database& db = Db(ctx);
    const qlonglong id = idAttivita;
    platform::Transazione transazione(db);
    if (stato.nonRendicontato) {
        // The date is stored as ISO text, year first. An invalid QDate would be written as an
        // empty string and not as NULL.
        db.Esegui(QStringLiteral("UPDATE Corsi SET CausaleSoppressione = ?, DataSoppressione = ?, RendGiorni = NULL, "
                                 "Rendicontato = 'N', RendicontoTrasmesso = 0 WHERE IdAttivita = ?"),
                  {stato.causale, stato.dataSoppressione.toString(Qt::ISODate), id});
    } else {
        db.Esegui(QStringLiteral("UPDATE Corsi SET CausaleSoppressione = NULL, DataSoppressione = NULL WHERE IdAttivita = ?"),
                  {id});
        // Only a main course and a project course get their days and 'S' here. For a merged course
        // or a handicap intervention this function leaves RendGiorni and Rendicontato unchanged.
        if (tipoCorso == QLatin1String("CORSO PRINCIPALE") || tipoCorso == QLatin1String("CORSO DI PROGETTO")) {
            db.Esegui(QStringLiteral("UPDATE Corsi SET RendGiorni = ?, Rendicontato = 'S', RendicontoTrasmesso = 0 "
                                     "WHERE IdAttivita = ?"),
                      {static_cast<qlonglong>(DurataInGiorni(stato.durata)), id});
        }
    }
    // Clears the flag alone, so that the activity no longer counts as certified. The Riconosciuti
    // rows and the Ricon figures are not touched.
    if (azzeraCertificato) {
        db.Esegui(QStringLiteral("UPDATE Corsi SET Certificato = '' WHERE IdAttivita = ?"), {id});
    }
    transazione.Conferma();
}

// A missing row, a NULL and an empty string all give false, so callers need no separate check that
// the activity exists.
bool CertificatoCompilato(platform::Contesto& ctx, long idAttivita)
{
    const std::optional<QVariant> certificato = CampoDiRiga(ctx, idAttivita, QStringLiteral("Certificato"));
    return certificato && !certificato->isNull() && !certificato->toString().isEmpty();
}

// Collects the warnings to show before CancellaDatiConsuntivo and changes nothing itself. The
// conditions are independent, so a main course that has a reported merged course and a reported
// handicap intervention, and is already certified, yields three messages in this order. An empty
// list means there is nothing to warn about.
std::vector<MessaggioSezione1> AvvisiCancellaConsuntivo(platform::Contesto& ctx, long idAttivita,
                                                        const QString& tipoCorso)
{
    std::vector<MessaggioSezione1> avvisi;
    const QVariantList id = {static_cast<qlonglong>(idAttivita)};
    // The kind is tested first, so the query runs only for a main course. Both 'S' and 'N' count
    // as already reported; an empty or NULL Rendicontato does not.
    if (tipoCorso == QLatin1String("CORSO PRINCIPALE") &&
        rules::interno::HaRighe(Db(ctx), QStringLiteral("SELECT Rendicontato FROM Corsi WHERE IdCorsoPrincipale = ? AND "
                                                        "ProgrAccorp > 0 AND (Rendicontato = 'S' OR Rendicontato = 'N')"),
                                id)) {
        avvisi.push_back({AvvisoCancellazione(
                              QStringLiteral("Il presente corso è un principale con uno o più accorpati per i quali è "
                                             "già stata effettuata la rendicontazione. "),
                              QStringLiteral("Cancellando i dati di consuntivo del principale, non sarà più possibile "
                                             "accedere al rendiconto dei suoi accorpati."),
                              QStringLiteral("I dati di consuntivo inseriti per gli accorpati non saranno comunque "
                                             "cancellati e vi si potrà nuovamente accedere una volta ricompilato il "
                                             "consuntivo per il corso principale.")),
                          TitoloCancellaConsuntivo});
    }
    // A handicap intervention is linked through IdCorsoPadre, which may point to any of these
    // three kinds of course. An intervention itself does not enter this check.
    if ((tipoCorso == QLatin1String("CORSO ACCORPATO") || tipoCorso == QLatin1String("CORSO PRINCIPALE") ||
         tipoCorso == QLatin1String("CORSO DI PROGETTO")) &&
        rules::interno::HaRighe(Db(ctx), QStringLiteral("SELECT Rendicontato FROM Corsi WHERE IdCorsoPadre = ? AND "
                                                        "(Rendicontato = 'S' OR Rendicontato = 'N')"),
                                id)) {
        avvisi.push_back({AvvisoCancellazione(
                              QStringLiteral("Il presente corso presenta un intervento handicap ad esso collegato e per "
                                             "il quale è già stata effettuata la rendicontazione. "),
                              QStringLiteral("Cancellando i dati di consuntivo del corso, non sarà più possibile accedere "
                                             "al rendiconto dell'intervento handicap."),
                              QStringLiteral("I dati di consuntivo inseriti per l'intervento non saranno comunque "
                                             "cancellati e vi si potrà nuovamente accedere una volta ricompilato il "
                                             "consuntivo per il corso.")),
                          TitoloCancellaConsuntivo});
    }
    // This warning is needed because CancellaDatiConsuntivo also erases the certification. It
    // appears only when a directive is present, even if Certificato is filled.
    if (ctx.DirettivaPresente == QLatin1String("S") && CertificatoCompilato(ctx, idAttivita)) {
        avvisi.push_back({QStringLiteral("L'attività risulta già certificata. Cancellando i dati di consuntivo, verranno "
                                         "eliminati anche i dati di riconosciuto. Continuare?"),
                          QStringLiteral("Cancellazione Consuntivo")});
    }
    return avvisi;
}

// Counterpart of AvvisiCancellaConsuntivo for the certification. Only 'S' counts as certified
// here, and there is no third warning, since CancellaDatiRiconosciuto leaves the consuntivo
// figures in place.
std::vector<MessaggioSezione1> AvvisiCancellaRiconosciuto(platform::Contesto& ctx, long idAttivita,
                                                          const QString& tipoCorso)
{
    std::vector<MessaggioSezione1> avvisi;
    const QVariantList id = {static_cast<qlonglong>(idAttivita)};
    // Looks for certified courses merged into this one. They keep their own data when the main
    // course is cleared, and the message says so.
    if (tipoCorso == QLatin1String("CORSO PRINCIPALE") &&
        rules::interno::HaRighe(Db(ctx), QStringLiteral("SELECT Certificato FROM Corsi WHERE IdCorsoPrincipale = ? AND "
                                                        "ProgrAccorp > 0 AND Certificato = 'S'"),
                                id)) {
        avvisi.push_back({AvvisoCancellazione(
                              QStringLiteral("Il presente corso è un principale con uno o più accorpati per i quali è "
                                             "già stata effettuata la certificazione. "),
                              QStringLiteral("Cancellando i dati di riconosciuto del principale, non sarà più possibile "
                                             "accedere al riconosciuto dei suoi accorpati."),
                              QStringLiteral("I dati di riconosciuto inseriti per gli accorpati non saranno comunque "
                                             "cancellati e vi si potrà nuovamente accedere una volta ricompilata la "
                                             "certificazione per il corso principale.")),
                          TitoloCancellaRiconosciuto});
    }
    if ((tipoCorso == QLatin1String("CORSO ACCORPATO") || tipoCorso == QLatin1String("CORSO PRINCIPALE") ||
         tipoCorso == QLatin1String("CORSO DI PROGETTO")) &&
        rules::interno::HaRighe(Db(ctx), QStringLiteral("SELECT Certificato FROM Corsi WHERE IdCorsoPadre = ? AND "
                                                        "Certificato = 'S'"),
                                id)) {
        avvisi.push_back({AvvisoCancellazione(
                              QStringLiteral("Il presente corso presenta un intervento handicap ad esso collegato e per "
                                             "il quale è già stata effettuata la certificazione. "),
                              QStringLiteral("Cancellando i dati di riconosciuto del corso, non sarà più possibile "
                                             "accedere al riconosciuto dell'intervento handicap."),
                              QStringLiteral("I dati di riconosciuto inseriti per l'intervento non saranno comunque "
                                             "cancellati e vi si potrà nuovamente accedere una volta ricompilata la "
                                             "certificazione per il corso.")),
                          TitoloCancellaRiconosciuto});
    }
    return avvisi;
}

// Removes the certification together with the consuntivo, because the first rests on the second.
// Only the rows of this activity change: merged courses and interventions keep theirs, as the
// warnings announce. DataFine is cleared without the FineCorso condition used in
// PulisciProgettiNonGestiti.
void CancellaDatiConsuntivo(platform::Contesto& ctx, long idAttivita)
{
    platform::Database& db = Db(ctx);
    platform::Transazione transazione(db);
    db.Esegui(QStringLiteral("UPDATE Corsi SET DataFine = NULL, RendOreTeoria = NULL, RendOrePratica = NULL, "
                             "RendOreStage = NULL, RendOre = NULL, RendAllM = NULL, RendAllF = NULL, RendVA = NULL, "
                             "Rendicontato = '', RiconOreTeoria = NULL, RiconOrePratica = NULL, RiconOreStage = NULL, "
                             "RiconOre = NULL, RiconAllM = NULL, RiconAllF = NULL, Certificato = '' WHERE IdAttivita = ?"),
              {static_cast<qlonglong>(idAttivita)});
    Elimina(db, "Consuntivi", idAttivita);
    Elimina(db, "TblMaturati", idAttivita);
    Elimina(db, "Riconosciuti", idAttivita);
    transazione.Conferma();
}

// Takes the activity back to the point before certification: Rendicontato, the Rend figures and
// the Consuntivi rows remain, so it can be certified again.
void CancellaDatiRiconosciuto(platform::Contesto& ctx, long idAttivita)
{
    platform::Database& db = Db(ctx);
    platform::Transazione transazione(db);
    db.Esegui(QStringLiteral("UPDATE Corsi SET RiconOreTeoria = NULL, RiconOrePratica = NULL, RiconOreStage = NULL, "
                             "RiconOre = NULL, RiconAllM = NULL, RiconAllF = NULL, Certificato = '' WHERE IdAttivita = ?"),
              {static_cast<qlonglong>(idAttivita)});
    Elimina(db, "Riconosciuti", idAttivita);
    Elimina(db, "TblMaturati", idAttivita);
    transazione.Conferma();
}

// There is no condition on the activity, so both working tables lose their whole content. Call it
// only when no provisional amounts are still to be saved.
void SvuotaTabelleRiconosciuto(platform::Contesto& ctx)
{
    platform::Database& db = Db(ctx);
    platform::Transazione transazione(db);
    db.Esegui(QStringLiteral("DELETE FROM Riconosciuti_Provvi"));
    db.Esegui(QStringLiteral("DELETE FROM TblMaturatiParziali"));
    transazione.Conferma();
}

// A missing row and a NULL column both come back as an empty QVariant; use CampoDiRiga where the
// difference matters. The field name goes into the SQL text, so it must be a fixed column name.
QVariant LeggiCampoCorso(platform::Contesto& ctx, long idAttivita, const QString& campo)
{
    return CampoDiRiga(ctx, idAttivita, campo).value_or(QVariant());
}

namespace {

// One list serves both the column names of the INSERT and its SELECT, which keeps the positions
// matched. A column added here must exist in the final tables and in their _Provvi counterparts.
const QString ColonneSezione1 =
    QStringLiteral("IdAttivita, IdCorsoPrincipale, Cod_Gruppo_M, Cod_Spesa_M, Totale_Spesa, Totale_Spesa_Euro");

// The comparison is exact, including case and spaces. A kind that is not recognised makes
// SalvaDaProvvisoria leave the saved rows alone.
bool UnoDeiQuattroTipi(const QString& tipoCorso)
{
    return tipoCorso == QLatin1String("CORSO PRINCIPALE") || tipoCorso == QLatin1String("CORSO ACCORPATO") ||
           tipoCorso == QLatin1String("CORSO DI PROGETTO") || tipoCorso == QLatin1String("INTERVENTO HANDICAP");
}

// Replaces the final rows of one activity with the provisional ones, or only removes them when the
// activity is not reported. The provisional rows are copied and not deleted.
void SalvaDaProvvisoria(platform::Contesto& ctx, long idAttivita, bool nonRendicontato, const QString& tipoCorso,
                        const char* finale)
{
    // This return comes before the delete, so an unknown kind of course does not lose its saved
    // rows. An activity marked as not reported goes on whatever its kind, because it only has rows
    // to remove.
    if (!nonRendicontato && !UnoDeiQuattroTipi(tipoCorso)) {
        return;
    }
    platform::Database& db = Db(ctx);
    platform::Transazione transazione(db);
    // Deleting first makes a second save replace the rows and not double them. If the provisional
    // table has no rows for the activity, the final table ends up without them too.
    Elimina(db, finale, idAttivita);
    if (nonRendicontato) {
        Elimina(db, "TblMaturati", idAttivita);
    } else {
        // %1 serves for both tables: with "Consuntivi" the rows go from Consuntivi_Provvi into
        // Consuntivi. The provisional table must therefore carry the final name followed by
        // _Provvi.
        db.Esegui(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %1_Provvi WHERE IdAttivita = ?")
                      .arg(QLatin1String(finale), ColonneSezione1),
                  {static_cast<qlonglong>(idAttivita)});
    }
    transazione.Conferma();
}

} // namespace

void SalvaConsuntivi(platform::Contesto& ctx, long idAttivita, bool nonRendicontato, const QString& tipoCorso)
{
    SalvaDaProvvisoria(ctx, idAttivita, nonRendicontato, tipoCorso, "Consuntivi");
}

void SalvaRiconosciuti(platform::Contesto& ctx, long idAttivita, bool nonRendicontato, const QString& tipoCorso)
{
    SalvaDaProvvisoria(ctx, idAttivita, nonRendicontato, tipoCorso, "Riconosciuti");
}

// Prepares the working table for a single activity. Here `modo` is "Inserisci" or "Modifica", not
// one of the mode constants used elsewhere; another value leaves the table empty.
void CaricaRiconosciutiProvvi(platform::Contesto& ctx, long idAttivita, const QString& modo, const QString& tipoCorso)
{
    platform::Database& db = Db(ctx);
    const qlonglong id = idAttivita;
    platform::Transazione transazione(db);
    // The whole table is emptied and not just this activity's rows, so it holds one activity at a
    // time.
    db.Esegui(QStringLiteral("DELETE FROM Riconosciuti_Provvi"));
    if (modo == QLatin1String("Inserisci")) {
        // A merged course gets no rows from this branch, and Sezione1Riaperta is not changed for
        // it either.
        if (tipoCorso == QLatin1String("CORSO PRINCIPALE") || tipoCorso == QLatin1String("INTERVENTO HANDICAP") ||
            tipoCorso == QLatin1String("CORSO DI PROGETTO")) {
            // Creates one row for each macro item of the activity, without naming the amount
            // columns, which take their default. The LEFT JOIN only adds the main course id and
            // does not drop an item.
            db.Esegui(QStringLiteral("INSERT INTO Riconosciuti_Provvi (IdAttivita, Cod_Gruppo_M, Cod_Spesa_M, "
                                     "IdCorsoPrincipale) SELECT M.IdAttivita, M.Cod_Gruppo_M, M.Cod_Spesa_M, "
                                     "Corsi.IdCorsoPrincipale FROM QryMacrovoci M LEFT JOIN Corsi ON Corsi.IdAttivita = "
                                     "M.IdAttivita WHERE M.IdAttivita = ?"),
                      {id});
            ctx.Sezione1Riaperta = false;
        }
    } else if (modo == QLatin1String("Modifica")) {
        // Editing starts from the saved rows, amounts included, so what SalvaRiconosciuti writes
        // back later replaces what was read here.
        db.Esegui(QStringLiteral("INSERT INTO Riconosciuti_Provvi (%1) SELECT %1 FROM Riconosciuti WHERE IdAttivita = ?")
                      .arg(ColonneSezione1),
                  {id});
    }
    transazione.Conferma();
}

double SommaTotaleSpesa(platform::Contesto& ctx, long idAttivita, TabellaSezione1 tabella, const QString& valuta,
                        bool tutte)
{
    // "L" selects Totale_Spesa and "E" selects Totale_Spesa_Euro. Another currency gives 0 without
    // a query, so a 0 does not prove that there are no amounts.
    const int colonna = valuta == QLatin1String("L") ? 0 : valuta == QLatin1String("E") ? 1 : -1;
    if (colonna < 0) {
        return 0;
    }
    // The value of TabellaSezione1 is used as an index from 0 to 3, so these names must stay in
    // the order in which the enumeration declares its values.
    const char* nomi[] = {"Consuntivi", "Consuntivi_Provvi", "Riconosciuti", "Riconosciuti_Provvi"};
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE IdAttivita = ?")
                      .arg(colonna == 0 ? QStringLiteral("Totale_Spesa") : QStringLiteral("Totale_Spesa_Euro"),
                           QLatin1String(nomi[static_cast<int>(tabella)]));
    // Without `tutte` only the rows with Concorre_Calcolo equal to 'S' are added. This is stricter
    // than CoppieMacroVoce, which drops only NULL and 'N'.
    if (!tutte) {
        sql += QStringLiteral(" AND Concorre_Calcolo = 'S'");
    }
    return Somma(ctx, sql, {static_cast<qlonglong>(idAttivita)});
}

// The join uses Cod_Gruppo alone, so it relies on one Centri_di_Costo row per group: a second row
// with 'S' would add the same amount twice. Groups that do not take part in the calculation are
// left out.
double CalcolaApprovatoAttivita(platform::Contesto& ctx, long idAttivita)
{
    return Somma(ctx, QStringLiteral("SELECT A.TotEuro FROM Corsi_Spese_Approvate A, Centri_di_Costo B WHERE "
                                          "A.IdAttivita = ? AND A.Cod_Gruppo = B.Cod_Gruppo AND B.Concorre_Calcolo = 'S'"),
                      {static_cast<qlonglong>(idAttivita)});
}

// Adds up estimate and reported amount for each macro cost item over all the reported activities
// of the practice. Only Rendicontato 'S' counts, so activities marked 'N' contribute to neither
// column.
DatiComplessivi CaricaDatiComplessivi(platform::Contesto& ctx)
{
    DatiComplessivi dati;
    // The same SELECT is run on its own as an existence test and then embedded in the IN clause of
    // both sums, so the test and the totals refer to the same activities.
    const QString attivita = QStringLiteral("SELECT IdAttivita FROM Corsi") + CondizionePratica +
                             QStringLiteral(" AND Rendicontato = 'S'");
    const QVariantList chiave = ChiavePratica(ctx, ctx.AnnGest);
    dati.attivitaRendicontate = rules::interno::HaRighe(Db(ctx), attivita, chiave);
    // With no reported activity the result keeps its defaults, with no rows, and the sums are not
    // run.
    if (!dati.attivitaRendicontate) {
        return dati;
    }
    struct Voce
    {
        QVariant codice;
        QString visuale;
        QString descrizione;
    };
    std::vector<Voce> voci;
    {
        // The items are read completely and the query is closed by its block before the sums
        // start, as each item runs two queries of its own.
        platform::Istruzione query(Db(ctx), QStringLiteral("SELECT Cod_MacroVoce, Cod_MacroVoce_Visual, Descrizione "
                                                           "FROM MacroVoci_Costo ORDER BY Cod_MacroVoce_Visual"));
        while (query.Avanza()) {
            voci.push_back({query.Valore(0), query.Testo(1), query.Testo(2)});
        }
    }
    // The display codes are text: listed as numbers, not "1, 17, 2, 62".
    std::stable_sort(voci.begin(), voci.end(),
                     [](const Voce& a, const Voce& b) { return PrimaNellOrdineVisuale(a.visuale, b.visuale); });
    platform::SommaImporti totalePreventivo;
    platform::SommaImporti totaleConsuntivo;
    for (const Voce& voce : voci) {
        // The placeholders of the embedded SELECT come first in the SQL, so the four key values
        // precede the item code, five in all. The + builds a new list each time, so `chiave` does
        // not grow.
        const QVariantList parametri = chiave + QVariantList{voce.codice};
        const double preventivo = Somma(
            ctx, QStringLiteral("SELECT Preventivo FROM QrySez1_Preventivo WHERE IdAttivita IN (") + attivita +
                     QStringLiteral(") AND Cod_Macrovoce = ?"),
            parametri);
        const double consuntivo = Somma(
            ctx, QStringLiteral("SELECT Consuntivo FROM QrySez1_Consuntivo WHERE IdAttivita IN (") + attivita +
                     QStringLiteral(") AND Cod_Macrovoce = ?"),
            parametri);
        // The totals are updated before the filter below. An item with estimate 0 and reported
        // amount -20 is not listed, yet it lowers the reported total by 20, so the listed rows may
        // not add up to the totals.
        totalePreventivo.Aggiungi(preventivo);
        totaleConsuntivo.Aggiungi(consuntivo);
        // An item whose two sums are 0 or less is not listed, yet counts in the totals.
        if (platform::ConfrontaImporti(preventivo, 0) > 0 || platform::ConfrontaImporti(consuntivo, 0) > 0) {
            dati.righe.push_back({voce.visuale, voce.descrizione, preventivo, consuntivo});
        }
    }
    dati.totalePreventivo = totalePreventivo.Valore();
    dati.totaleConsuntivo = totaleConsuntivo.Valore();
    return dati;
}

} // namespace finalreport
