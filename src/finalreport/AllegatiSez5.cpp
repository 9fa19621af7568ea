/*
 * Fills the grids and labels of the participants' annex, decides which buttons and columns it
 * shows, and prepares and runs the print of the participants' paths. Most functions work on
 * ctx.IdAttivita, and those for one participant also on ctx.CodFiscaleDestinatario, so these must
 * be set first. Grid queries pass through Righe; LeggiIscrizione decodes one enrolment for both
 * the labels and the print table. Printing everybody asks for consent, rebuilds the print table,
 * then calls the report once per tax code. The last two functions check and store the recognised
 * amount of a share.
 */
#include "finalreport/AllegatiSez5.h"

#include <optional>

#include "frame/Formattazione.h"
#include "platform/Centesimi.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "rules/Comune.h"

namespace finalreport {

namespace {

using rules::interno::Db;

QString Str(const QVariant& valore)
{
    return frame::FormattaCampo(valore, QStringLiteral("str"));
}

// A stored date shown as the program shows dates; any other text as it is.
QString DataMostrata(const QVariant& valore)
{
    const QString data = frame::FormattaCampo(valore, QStringLiteral("dat"));
    // When the date format yields nothing, the stored text is shown, so a date kept in another
    // form does not vanish from the screen.
    return data.isEmpty() ? Str(valore) : data;
}

// A stored code against a literal, as loosely typed values: numbers by value, otherwise as text.
bool UgualeLasco(const QString& valore, const QString& atteso)
{
    bool numero = false;
    bool numeroAtteso = false;
    // Blanks are dropped only for the numeric test: " 03 " parses to 3 and equals "3". An empty
    // code or "3A" is no number and falls through to the exact text comparison, where blanks
    // count.
    const double v = valore.trimmed().toDouble(&numero);
    const double a = atteso.toDouble(&numeroAtteso);
    if (numero && numeroAtteso) {
        return v == a;
    }
    return valore == atteso;
}

// Steps the query to its end, so its parameters must be bound before the call. The index given to
// testo is the column of the SELECT, from 0, which is one less than the grid column; without testo
// each value is shown as plain text.
RigheGriglia Righe(platform::Istruzione& query, const std::function<QString(int, const QVariant&)>& testo = {})
{
    RigheGriglia righe;
    while (query.Avanza()) {
        QStringList riga{QString()};
        for (int i = 0; i < query.NumeroColonne(); ++i) {
            riga << (testo ? testo(i, query.Valore(i)) : Str(query.Valore(i)));
        }
        righe << riga;
    }
    return righe;
}

// The statement must have exactly one placeholder, for the activity. Only the presence of a first
// row matters, so callers select a constant with LIMIT 1.
bool EsisteRiga(platform::Contesto& ctx, const QString& sql)
{
    platform::Istruzione query(Db(ctx), sql);
    query.Lega(1, static_cast<qlonglong>(ctx.IdAttivita));
    return query.Avanza();
}

// An empty value becomes two blanks, not an empty text.
QString Spaziato(const QString& valore)
{
    return QLatin1Char(' ') + valore + QLatin1Char(' ');
}

} // namespace

CriteriAllegati MostraCriteriSelezionati(platform::Contesto& ctx)
{
    CriteriAllegati criteri;
    criteri.numPratica = Spaziato(ctx.NumPratica);
    criteri.dataDetermina = Spaziato(ctx.DataDetermina);
    criteri.annoGestione = Spaziato(ctx.AnnGest);
    bool numero = false;
    // A numeric directive code loses blanks and leading zeros, so "007" shows as " 7 "; any other
    // code keeps its stored form.
    const qlonglong direttiva = ctx.CodDiret.trimmed().toLongLong(&numero);
    criteri.direttiva = Spaziato(numero ? QString::number(direttiva) : ctx.CodDiret);
    criteri.numDetermina = Spaziato(ctx.NumDetermina);
    // A project can have several activities; the one with the lowest id supplies the title, so the
    // choice is the same at each call.
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT DenCorso FROM Corsi WHERE NumPratica = ? "
                                                       "ORDER BY IdAttivita LIMIT 1"));
    query.Lega(1, ctx.NumPratica);
    if (query.Avanza() && !query.EnNullo(0)) {
        criteri.progetto = QLatin1Char(' ') + query.Testo(0);
    }
    return criteri;
}

PulsantiAllegati AbilitaPulsantiAllegati(const QString& codAsse, const QString& codMisura,
                                         const QString& codAzione, bool esistonoServiziDestinatario,
                                         bool esistonoServiziDiGruppo)
{
    // Measure and action compare loosely, the axis exactly. Measure "03" with action "1" passes,
    // but axis "D2" still turns both buttons off.
    if (!UgualeLasco(codMisura, QStringLiteral("3")) || !UgualeLasco(codAzione, QStringLiteral("1")) ||
        codAsse == QLatin1String("D2")) {
        return {};
    }
    return {esistonoServiziDestinatario, esistonoServiziDiGruppo};
}

std::array<double, 5> LarghezzeColonneDestinatari(const QString& codMisura, const QString& codAzione)
{
    // The fractions follow the column order of CaricaElencoDestinatari: tax code, surname, name,
    // birth date, Uditore. They add up to 59/60 here and to 57/60 below, so both layouts stay
    // within the grid; a width of 0 hides the fifth column.
    if (UgualeLasco(codMisura, QStringLiteral("3")) && UgualeLasco(codAzione, QStringLiteral("4"))) {
        return {1.0 / 5, 1.0 / 4, 1.0 / 5, 1.0 / 6, 1.0 / 6};
    }
    return {1.0 / 5, 1.0 / 3, 1.0 / 4, 1.0 / 6, 0.0};
}

// Looks at the whole activity, not at the selected participant, who may have no services even when
// this returns true.
bool EsistonoServiziDestinatario(platform::Contesto& ctx)
{
    return EsisteRiga(ctx, QStringLiteral("SELECT 1 FROM ServiziDestinatario WHERE IdAttivita = ? LIMIT 1"));
}

bool EsistonoServiziDiGruppo(platform::Contesto& ctx)
{
    return EsisteRiga(ctx, QStringLiteral("SELECT 1 FROM ServiziDiGruppo WHERE IdAttivita = ? LIMIT 1"));
}

RigheGriglia CaricaElencoDestinatari(platform::Contesto& ctx)
{
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT CodFiscale, Cognome, Nome, DataNascita, Uditore "
                                                       "FROM PersoneIscrizioni WHERE IdAttivita = ? "
                                                       "ORDER BY Cognome, Nome"));
    query.Lega(1, static_cast<qlonglong>(ctx.IdAttivita));
    // Column 3 is DataNascita, counted from 0 in the SELECT above; changing the order of the
    // fields means changing this number.
    return Righe(query, [](int colonna, const QVariant& valore) {
        return colonna == 3 ? DataMostrata(valore) : Str(valore);
    });
}

RigheGriglia CaricaServiziDestinatario(platform::Contesto& ctx)
{
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT ProgrServizio, CodServizio, DescServizio, "
                                                       "OreServizio, TipoServizio, FlagServizio "
                                                       "FROM ServiziDestinatario WHERE IdAttivita = ? "
                                                       "AND CodFiscale = ? ORDER BY ProgrServizio"));
    // Both values must be bound, in the order of the WHERE clause, before Righe takes the first
    // step.
    query.Lega(1, static_cast<qlonglong>(ctx.IdAttivita));
    query.Lega(2, ctx.CodFiscaleDestinatario);
    return Righe(query);
}

RigheGriglia CaricaServiziDiGruppo(platform::Contesto& ctx)
{
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT ProgrServizio, CodServizio, DescServizio, "
                                                       "OreServizio, NumDestServizio FROM ServiziDiGruppo "
                                                       "WHERE IdAttivita = ? ORDER BY ProgrServizio"));
    query.Lega(1, static_cast<qlonglong>(ctx.IdAttivita));
    return Righe(query);
}

QString DescrizioneMotivoRitiro(platform::Contesto& ctx, const QString& codice)
{
    platform::Istruzione query(Db(ctx),
                               QStringLiteral("SELECT Descrizione FROM RitiroDestinatario WHERE CodMotivo = ?"));
    query.Lega(1, codice);
    // Only a missing row falls back to the code; a row that is found supplies its description as
    // it stands.
    return query.Avanza() ? query.Testo(0) : codice;
}

QString DescrizionePersona(platform::Contesto& ctx, const QString& codFiscale)
{
    // The search is not limited to the current activity, so a substitute enrolled only in another
    // one is still found. With several enrolments the lowest IdAttivita decides which spelling of
    // the name is used.
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT Cognome, Nome FROM PersoneIscrizioni "
                                                       "WHERE CodFiscale = ? ORDER BY IdAttivita LIMIT 1"));
    query.Lega(1, codFiscale);
    if (!query.Avanza()) {
        return codFiscale + QStringLiteral(" - Cognome e nome non presenti nella base dati.");
    }
    return codFiscale + QStringLiteral(" - ") + query.Testo(0) + QStringLiteral(" - ") + query.Testo(1);
}

namespace {

// A participant's enrolment with its withdrawal and substitutions decoded; a field without a value
// (or with an empty one) stays an invalid QVariant.
struct Iscrizione
{
    QVariant cognome;
    QVariant nome;
    QVariant dataNascita;
    // Plain text, so a missing value is an empty string here and not an invalid QVariant.
    QString ritirato;
    QVariant motivo;
    // Kept as stored: the labels format it for display, the print table receives the raw value.
    QVariant dataRitiro;
    QVariant sostituitoDa;
    QVariant sostituisce;
};

// Looks only in the current activity; nullopt means that the person has no enrolment there, which
// both callers treat as a normal case.
std::optional<Iscrizione> LeggiIscrizione(platform::Contesto& ctx, const QString& codFiscale)
{
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT Cognome, Nome, DataNascita, Ritirato, MotivoRitiro, "
                                                       "DataRitiro, SostituitoDa, Sostituisce "
                                                       "FROM PersoneIscrizioni WHERE IdAttivita = ? "
                                                       "AND CodFiscale = ?"));
    query.Lega(1, static_cast<qlonglong>(ctx.IdAttivita));
    query.Lega(2, codFiscale);
    if (!query.Avanza()) {
        return std::nullopt;
    }
    Iscrizione iscrizione;
    iscrizione.cognome = query.Valore(0);
    iscrizione.nome = query.Valore(1);
    iscrizione.dataNascita = query.Valore(2);
    iscrizione.ritirato = Str(query.Valore(3));
    // Testing the text treats null and empty alike. The field then stays invalid, which is what
    // Etichetta and PerStampa check for; the same holds for the three fields below.
    if (const QString motivo = Str(query.Valore(4)); !motivo.isEmpty()) {
        iscrizione.motivo = DescrizioneMotivoRitiro(ctx, motivo);
    }
    if (!Str(query.Valore(5)).isEmpty()) {
        iscrizione.dataRitiro = query.Valore(5);
    }
    if (const QString persona = Str(query.Valore(6)); !persona.isEmpty()) {
        iscrizione.sostituitoDa = DescrizionePersona(ctx, persona);
    }
    if (const QString persona = Str(query.Valore(7)); !persona.isEmpty()) {
        iscrizione.sostituisce = DescrizionePersona(ctx, persona);
    }
    return iscrizione;
}

// A decoded text as a label shows it: one blank before it, nothing when there is none.
QString Etichetta(const QVariant& testo)
{
    return testo.isValid() ? QLatin1Char(' ') + testo.toString() : QString();
}

// The decoded texts of the print table are 50 characters wide: a longer one (a person enrolled
// nowhere, a long name) is cut to fit rather than failing the whole print.
QVariant PerStampa(const QVariant& testo)
{
    // A 16-character tax code followed by the 47 characters of the "non presenti" text makes 63,
    // of which the first 50 remain. An invalid value stays invalid and does not turn into an empty
    // string.
    return testo.isValid() ? QVariant(testo.toString().left(50)) : QVariant();
}

} // namespace

DatiDestinatario MostraDatiDestinatario(platform::Contesto& ctx)
{
    DatiDestinatario dati;
    dati.codFiscale = QLatin1Char(' ') + ctx.CodFiscaleDestinatario;
    const std::optional<Iscrizione> iscrizione = LeggiIscrizione(ctx, ctx.CodFiscaleDestinatario);
    // Leaving here keeps the defaults of the struct, including the "__/__/____" of the withdrawal
    // date.
    if (!iscrizione) {
        return dati;
    }
    dati.cognome = QLatin1Char(' ') + Str(iscrizione->cognome);
    dati.nome = QLatin1Char(' ') + Str(iscrizione->nome);
    // Birth date and withdrawal flag go without the leading blank that the name labels have.
    dati.dataNascita = DataMostrata(iscrizione->dataNascita);
    dati.ritirato = iscrizione->ritirato;
    dati.motivazione = Etichetta(iscrizione->motivo);
    // Only a recorded date may replace the "__/__/____" placeholder; assigning without the test
    // would blank it.
    if (iscrizione->dataRitiro.isValid()) {
        dati.dataRitiro = DataMostrata(iscrizione->dataRitiro);
    }
    dati.sostituitoDa = Etichetta(iscrizione->sostituitoDa);
    dati.sostituisce = Etichetta(iscrizione->sostituisce);
    return dati;
}

void StampaPercorsi(platform::Contesto& ctx, const QString& tipo)
{
    platform::Database& db = Db(ctx);
    // Only this exact word limits the print to one participant; every other text selects all of
    // them.
    const bool corrente = tipo == QLatin1String("Corrente");
    // Opened before the delete so that emptying and refilling the table are one change, confirmed
    // only after the last insert.
    platform::Transazione transazione(db);
    // Empties the whole table, not just the current activity's rows, so it holds the result of the
    // latest call alone.
    db.Esegui(QStringLiteral("DELETE FROM ServiziDestinatarioStampa"));
    platform::Istruzione servizi(
        db, QStringLiteral("SELECT IdAttivita, CodFiscale, ProgrServizio, CodServizio, DescServizio, OreServizio, "
                           "TipoServizio, FlagServizio FROM ServiziDestinatario WHERE IdAttivita = ?") +
                (corrente ? QStringLiteral(" AND CodFiscale = ?") : QString()));
    servizi.Lega(1, static_cast<qlonglong>(ctx.IdAttivita));
    // The second placeholder exists only in the "Corrente" form of the statement, so it must be
    // bound under the same condition.
    if (corrente) {
        servizi.Lega(2, ctx.CodFiscaleDestinatario);
    }
    // Prepared once and run again for each service. Its 17 columns are eight of the service, eight
    // of the person and the project number.
    platform::Istruzione inserisci(
        db, QStringLiteral("INSERT INTO ServiziDestinatarioStampa (IdAttivita, CodFiscale, ProgrServizio, "
                           "CodServizio, DescServizio, OreServizio, TipoServizio, FlagServizio, Cognome, Nome, "
                           "DataNascita, Ritirato, MotivoRitiroStampa, DataRitiro, SostituitoDaStampa, "
                           "SostituisceStampa, NumPratica) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    while (servizi.Avanza()) {
        QVariantList valori;
        // The eight columns of the SELECT stand in the same order as the first eight of the
        // INSERT.
        for (int i = 0; i < 8; ++i) {
            valori << servizi.Valore(i);
        }
        // Eight invalid values hold the places of the personal columns, so a service without an
        // enrolment still supplies the full number. The parentheses matter: braces would make a
        // list with the single element 8.
        QVariantList persona(8);
        if (const std::optional<Iscrizione> iscrizione = LeggiIscrizione(ctx, servizi.Testo(1))) {
            // The order must follow the INSERT from Cognome to SostituisceStampa, since values are
            // matched by position only.
            persona = {iscrizione->cognome,    iscrizione->nome,
                       iscrizione->dataNascita, iscrizione->ritirato,
                       PerStampa(iscrizione->motivo), iscrizione->dataRitiro,
                       PerStampa(iscrizione->sostituitoDa), PerStampa(iscrizione->sostituisce)};
        }
        // Streaming a list appends its elements one by one, giving 8 + 8 + 1 = 17 values for the
        // 17 placeholders.
        valori << persona << ctx.NumPratica;
        // The statement is reused, so the previous run is reset and its bindings cleared before
        // the next row's values go in.
        inserisci.Reimposta();
        inserisci.CancellaLegami();
        inserisci.LegaTutti(valori);
        inserisci.Esegui();
    }
    transazione.Conferma();
}

int NumeroIscrizioni(platform::Contesto& ctx)
{
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT COUNT(*) FROM PersoneIscrizioni WHERE IdAttivita = ?"));
    query.Lega(1, static_cast<qlonglong>(ctx.IdAttivita));
    // A COUNT without GROUP BY yields one row even when nobody is enrolled, so the result of the
    // step needs no test.
    query.Avanza();
    return static_cast<int>(query.Intero(0));
}

// Gives one entry per enrolment row under the same condition as NumeroIscrizioni, so the number
// announced to the user and the list agree while the table is unchanged.
QStringList CodiciFiscaliIscritti(platform::Contesto& ctx)
{
    platform::Istruzione query(Db(ctx), QStringLiteral("SELECT CodFiscale FROM PersoneIscrizioni "
                                                       "WHERE IdAttivita = ? ORDER BY CodFiscale"));
    query.Lega(1, static_cast<qlonglong>(ctx.IdAttivita));
    QStringList codici;
    while (query.Avanza()) {
        codici << query.Testo(0);
    }
    return codici;
}

int StampaPercorsiTutti(platform::Contesto& ctx, const std::function<bool(const QString& codFiscale)>& stampa)
{
    const int iscrizioni = NumeroIscrizioni(ctx);
    // Asked before anything is touched: any answer but Si leaves the print table as it was.
    if (ctx.messaggi.Mostra(QStringLiteral("l'Anteprima di stampa non è disponibile per questa funzionalità.\r\n"
                                           "Confermando l'operazione verrà effettuata la stampa (direttamente su "
                                           "carta) di numero %1 schede.\r\nProseguire?")
                                .arg(iscrizioni),
                            platform::Messaggi::TitoloApplicazione, platform::Icona::Nessuna,
                            platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return -1;
    }
    // Rebuilt once for everybody, before the first report, and not again for each sheet.
    StampaPercorsi(ctx, QStringLiteral("Tutti"));
    const QStringList codici = CodiciFiscaliIscritti(ctx);
    int stampate = 0;
    for (const QString& codice : codici) {
        ctx.StampaEseguita = true;
        // A failed report is just not counted and the loop goes on with the next participant.
        if (stampa(codice)) {
            ++stampate;
        }
    }
    // With 10 tax codes and 2 failures the message says 8 out of 10. With no enrolments 0 < 0 is
    // false, so nothing is shown and 0 is returned.
    if (stampate < codici.size()) {
        ctx.messaggi.Mostra(QStringLiteral("Stampa incompleta: sono state stampate %1 schede su %2.")
                                .arg(stampate)
                                .arg(codici.size()),
                            platform::Messaggi::TitoloApplicazione, platform::Icona::Esclamazione);
    }
    return stampate;
}

void AggiornaQuotaParteRiconosciuto(platform::Contesto& ctx, qlonglong codGiustificativo,
                                    const QString& importoRiconosciuto, const QString& numDocVidimati)
{
    if (codGiustificativo == 0) {
        return;
    }
    // An empty text becomes an invalid QVariant, meaning "no value", which differs from a typed
    // zero.
    const QVariant importo =
        importoRiconosciuto.isEmpty() ? QVariant() : QVariant(frame::LeggiNumeroItaliano(importoRiconosciuto));
    const QVariant vidimati = numDocVidimati.isEmpty() ? QVariant() : QVariant(numDocVidimati.toLongLong());
    platform::Database& db = Db(ctx);
    // Amount and count are written by separate updates; the transaction makes them change
    // together.
    platform::Transazione transazione(db);
    db.Esegui(QStringLiteral("UPDATE QuoteParte SET ImportoRiconosciuto = ? WHERE CodGiustificativo = ?"),
              {importo, codGiustificativo});
    db.Esegui(QStringLiteral("UPDATE QuoteParte SET NumDocVidimati = ? WHERE CodGiustificativo = ?"),
              {vidimati, codGiustificativo});
    transazione.Conferma();
}

bool ControllaImportoRiconosciuto(platform::Contesto& ctx, const QString& importoRiconosciuto, double quotaParte)
{
    // The empty text must be tested first, as there is no number to compare. An equal amount is
    // accepted: for a share of 100, "100,00" passes and "100,01" is refused.
    if (importoRiconosciuto.isEmpty() ||
        platform::ConfrontaImporti(frame::LeggiNumeroItaliano(importoRiconosciuto), quotaParte) <= 0) {
        return true;
    }
    ctx.messaggi.Mostra(QStringLiteral("L'importo riconosciuto non puo' superare l'importo assegnato alla quota "
                                       "parte."));
    return false;
}

} // namespace finalreport
