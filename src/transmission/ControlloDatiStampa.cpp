/*
 * Validates the data of a project's report before printing, as a fixed sequence of numbered checks
 * that stops at the first one that fails. A failing check shows its own message or question, so
 * the caller receives only true or false. The selection in the context is turned once into lists
 * of bound keys, and the project's Rendiconti row is read once and consulted by several checks.
 * The helpers for lists, seats and teachers return the message to show, with an empty string
 * meaning that nothing was found. The sequence also writes: missing experience texts of the
 * teachers are filled in before the teachers are examined.
 */
#include "transmission/ControlloDatiStampa.h"

#include <array>
#include <functional>
#include <vector>

#include <QStringList>
#include <QVariantMap>

#include "frame/FiltriInput.h"
#include "frame/Formattazione.h"
#include "platform/Centesimi.h"
#include "platform/Database.h"
#include "transmission/SezioniCompilate.h"

namespace transmission {

namespace {

const QString Invio = QStringLiteral("\r\n");
const QString TitoloDomande = QStringLiteral("Controllo dati di stampa");

// Text that is not a whole number gives 0 rather than an error, so an empty operator or call code
// is bound as 0.
qlonglong Numero(const QString& testo)
{
    return testo.trimmed().toLongLong();
}

bool Vuoto(const QVariant& valore)
{
    return TestoCampo(valore).isEmpty();
}

// An invalid variant counts as Null because that is what QVariantMap::value returns for a field
// that is not in the map, as when PrimaRiga found no row.
bool Nullo(const QVariant& valore)
{
    return !valore.isValid() || valore.isNull();
}

// Returns false in every case, so that a check can show its message and leave the validation in
// one statement.
bool Rifiuta(platform::Contesto& ctx, const QString& messaggio)
{
    ctx.messaggi.Mostra(messaggio, QString(), platform::Icona::Informazione);
    return false;
}

// The first row of the query as field name -> value; no row gives an empty map, whose fields
// all read as Null.
QVariantMap PrimaRiga(platform::Database& db, const QString& sql, const QVariantList& parametri)
{
    QVariantMap riga;
    platform::Istruzione query(db, sql);
    query.LegaTutti(parametri);
    if (query.Avanza()) {
        // The map is keyed by the column names the query reports, and its lookups are
        // case-sensitive, so the names used by the checks must match those exactly.
        for (int i = 0; i < query.NumeroColonne(); ++i) {
            riga.insert(query.NomeColonna(i), query.Valore(i));
        }
    }
    return riga;
}

// Fetches at most one row: the callers only need to know whether some row exists, not how many.
bool HaRighe(platform::Database& db, const QString& sql, const QVariantList& parametri)
{
    platform::Istruzione query(db, sql);
    query.LegaTutti(parametri);
    return query.Avanza();
}

// The values of the selection the checks read, bound wherever the report's queries need them.
struct Chiavi
{
    QVariantList progetto; // GrupOpe, Operatore, AnnGest, NumPratica
    QVariantList attivita; // the same with the call and the decree number, project and decree trimmed
    QVariantList operRend; // GrupOpe, Operatore, AnnGest, CodDiret, NumPratica
};

// The lists are bound by position, so the order of their values must follow the "?" marks of
// FiltroAttivita, ChiaveProgetto and the QryOperRend query. Adding a key to one of those
// conditions means adding it at the same place here. The operator and the call are text in the
// context and are bound as integers.
Chiavi LeggiChiavi(const platform::Contesto& ctx)
{
    const qlonglong operatore = Numero(ctx.Operatore);
    const qlonglong direttiva = Numero(ctx.CodDiret);
    return {{ctx.GrupOpe, operatore, ctx.AnnGest, ctx.NumPratica},
            {ctx.GrupOpe, operatore, ctx.AnnGest, direttiva, ctx.NumPratica.trimmed(),
             ctx.NumDetermina.trimmed()},
            {ctx.GrupOpe, operatore, ctx.AnnGest, direttiva, ctx.NumPratica}};
}

// Takes the six values of Chiavi::attivita. The columns carry the table name because the condition
// is also used where Corsi is joined with AllieviIscrizioni. Conditions added around it hold no
// "?" of their own, which keeps the list aligned.
const QString FiltroAttivita =
    QStringLiteral("Corsi.GrupOpe = ? AND Corsi.Operatore = ? AND Corsi.AnnGest = ? AND Corsi.CodDiret = ? "
                   "AND Corsi.NumPratica = ? AND Corsi.NumDetermina = ?");
// Takes the four values of Chiavi::progetto. The call and the decree number are not part of it.
const QString ChiaveProgetto =
    QStringLiteral("GrupOpe = ? AND Operatore = ? AND AnnGest = ? AND NumPratica = ?");

// The activities the query finds, each on a line of its own after the heading; "" when none.
QString ElencoAttivita(platform::Database& db, const QString& intestazione, const QString& condizione,
                       const QVariantList& parametri)
{
    // Only the condition's SQL text is inserted in the statement; the key values stay bound
    // parameters, in the order in which their "?" appear in the condition.
    platform::Istruzione query(
        db, QStringLiteral("SELECT Corsi.ProgrAttivita, Corsi.AnnoInizio, Corsi.ProgrAccorp, Corsi.DenCorso "
                           "FROM Corsi WHERE %1 ORDER BY Corsi.IdAttivita")
                .arg(condizione));
    query.LegaTutti(parametri);
    QString elenco;
    while (query.Avanza()) {
        // The line break comes before the activity, so the heading passed by the caller needs none
        // at its end. An activity reads as its number, start year, grouping number and name, for
        // example "3 - 2007 - 0 - Name".
        elenco += Invio + TestoCampo(query.Valore(0)).trimmed() + QStringLiteral(" - ") +
                  TestoCampo(query.Valore(1)) + QStringLiteral(" - ") +
                  TestoCampo(query.Valore(2)).trimmed() + QStringLiteral(" - ") + TestoCampo(query.Valore(3));
    }
    // The heading is dropped together with the empty list, which lets the callers use isEmpty() as
    // the sign that the check passed.
    return elenco.isEmpty() ? QString() : intestazione + elenco;
}

// A seat of the front page: every field filled passes; all of them empty asks to confirm the
// front page, some of them empty calls it incomplete.
QString VerificaSede(const QVariantMap& riga, const std::array<const char*, 6>& campi, const QString& sede)
{
    // Counts the empty fields among the six: 0 passes, 6 asks to confirm the seat's data, and 1 to
    // 5 report it as incomplete. A project without a Rendiconti row has all its fields Null,
    // counts 6 and gets the first of the two messages.
    int vuoti = 0;
    for (const char* campo : campi) {
        vuoti += Vuoto(riga.value(QLatin1String(campo))) ? 1 : 0;
    }
    if (vuoti == 0) {
        return QString();
    }
    if (vuoti == static_cast<int>(campi.size())) {
        return QStringLiteral("Controllare e confermare i dati di frontespizio") + Invio +
               QStringLiteral("relativi alla ") + sede + QLatin1Char('.');
    }
    return QStringLiteral("Dati del frontespizio relativi alla ") + sede + QStringLiteral(" incompleti.");
}

// The three questions on the students: OK goes on, anything else stops the validation.
bool Conferma(platform::Contesto& ctx, const QString& domanda)
{
    return ctx.messaggi.Mostra(domanda, TitoloDomande, platform::Icona::Informazione,
                               platform::Pulsanti::OkAnnulla) == platform::Risposta::Ok;
}

struct Docente
{
    QString codFiscale;
    QString cognome;
    QString nome;
    QString titoloStudio;
    QStringList esperienze;
};

// Shared by the UPDATE and the SELECT on DocentiAnagrafica, so both work on the same teachers. The
// nested IN tests return a teacher's row once even when that teacher is assigned to several of the
// project's courses, which a join would repeat. It needs the four values of Chiavi::progetto.
const QString SelezioneDocenti =
    QStringLiteral("WHERE CodFiscale IN (SELECT CodFiscale FROM DocentiCorsi WHERE IdAttivita IN "
                   "(SELECT IdAttivita FROM Corsi WHERE GrupOpe = ? AND Operatore = ? AND AnnGest = ? AND "
                   "NumPratica = ?))");

// The Null experience texts of the project's teachers become empty texts, kept whatever the
// later checks find.
void CompletaEsperienze(platform::Database& db, const QVariantList& progetto)
{
    // Has its own transaction, confirmed before the teachers are examined, so a later refusal does
    // not undo it. The closing IS NULL condition limits the update to rows with something to fill,
    // and a second validation then finds no such row to change.
    platform::Transazione transazione(db);
    db.Esegui(QStringLiteral("UPDATE DocentiAnagrafica SET EsperienzeProf1 = IFNULL(EsperienzeProf1, ''), "
                             "EsperienzeProf2 = IFNULL(EsperienzeProf2, ''), "
                             "EsperienzeProf3 = IFNULL(EsperienzeProf3, '') ") +
                  SelezioneDocenti +
                  QStringLiteral(" AND (EsperienzeProf1 IS NULL OR EsperienzeProf2 IS NULL OR "
                                 "EsperienzeProf3 IS NULL)"),
              progetto);
    transazione.Conferma();
}

std::vector<Docente> LeggiDocenti(platform::Database& db, const QVariantList& progetto)
{
    // The order by rowid keeps the teachers in the same sequence in the messages. The column
    // positions below follow the SELECT list, and the three experience columns go together into
    // one list so that a test can loop over them.
    platform::Istruzione query(
        db, QStringLiteral("SELECT CodFiscale, Cognome, Nome, TitoloStudio, EsperienzeProf1, "
                           "EsperienzeProf2, EsperienzeProf3 FROM DocentiAnagrafica ") +
                SelezioneDocenti + QStringLiteral(" ORDER BY rowid"));
    query.LegaTutti(progetto);
    std::vector<Docente> docenti;
    while (query.Avanza()) {
        docenti.push_back(
            {TestoCampo(query.Valore(0)),
             TestoCampo(query.Valore(1)),
             TestoCampo(query.Valore(2)),
             TestoCampo(query.Valore(3)),
             {TestoCampo(query.Valore(4)), TestoCampo(query.Valore(5)), TestoCampo(query.Valore(6))}});
    }
    return docenti;
}

// One pass over the teachers: the message naming every teacher the test finds, "" when none.
QString VerificaDocenti(const std::vector<Docente>& docenti, const QString& testo,
                        const std::function<bool(const Docente&)>& difetto)
{
    QString elenco;
    for (const Docente& docente : docenti) {
        if (difetto(docente)) {
            elenco += QStringLiteral("- ") + docente.codFiscale + QStringLiteral(", ") + docente.cognome +
                      QLatin1Char(' ') + docente.nome + Invio;
        }
    }
    // The explanation is built only when a teacher was found, so the empty string remains the sign
    // of a passed test.
    if (elenco.isEmpty()) {
        return QString();
    }
    return testo + Invio + Invio +
           QStringLiteral(" Il problema è stato riscontrato nei seguenti docenti (se l'elenco è molto lungo, "
                          "potrebbe essere visualizzato solo parzialmente):") +
           Invio + elenco;
}

// One faulty experience is enough to report the teacher, who is therefore listed once even when
// two or three texts have the fault.
bool UnaEsperienza(const Docente& docente, const std::function<bool(const QString&)>& difetto)
{
    for (const QString& esperienza : docente.esperienze) {
        if (difetto(esperienza)) {
            return true;
        }
    }
    return false;
}

// Checks 13 to 16: "#" and line breaks in the title of study and in the experiences.
QString ControllaDocenti(const std::vector<Docente>& docenti)
{
    // The transmitted records use "#" as the field delimiter, so a "#" inside a text would shift
    // the fields after it.
    const auto cancelletto = [](const QString& testo) { return testo.contains(QLatin1Char('#')); };
    const auto invio = [](const QString& testo) { return frame::ContieneInvio(testo); };
    const QString rimedio = QStringLiteral(" Ricontrollare i dati dei docenti, eliminare i caratteri '#' e "
                                           "ritentare la stampa.");
    // The order of the entries decides which message appears when several faults are present: "#"
    // in the title of study, "#" in the experiences, then line breaks in the same two places. The
    // tests capture the two lambdas above by reference, which holds only as long as this table
    // stays inside the function.
    const std::vector<std::pair<QString, std::function<bool(const Docente&)>>> passi = {
        {QStringLiteral(
             "Nella descrizione del TITOLO DI STUDIO dei docenti non è ammesso il carattere '#'.") +
             rimedio,
         [&](const Docente& d) { return cancelletto(d.titoloStudio); }},
        {QStringLiteral("Nella descrizione delle ESPERIENZE PROFESSIONALI dei docenti non è ammesso il "
                        "carattere '#'.") +
             rimedio,
         [&](const Docente& d) { return UnaEsperienza(d, cancelletto); }},
        {QStringLiteral("Nella descrizione del TITOLO DI STUDIO dei docenti non è ammesso il carattere 'a "
                        "capo' (<Invio>).") +
             rimedio,
         [&](const Docente& d) { return invio(d.titoloStudio); }},
        {QStringLiteral("Nella descrizione delle ESPERIENZE PROFESSIONALI dei docenti non è ammesso il "
                        "carattere 'a capo' (<Invio>).") +
             rimedio,
         [&](const Docente& d) { return UnaEsperienza(d, invio); }},
    };
    // Stops at the first test that finds somebody. If one teacher has a "#" in the title of study
    // and another a line break, the user sees the second problem only after correcting the first.
    for (const auto& [testo, difetto] : passi) {
        const QString messaggio = VerificaDocenti(docenti, testo, difetto);
        if (!messaggio.isEmpty()) {
            return messaggio;
        }
    }
    return QString();
}

double SommaArrotondata(platform::Database& db, const QString& sql, long idAttivita)
{
    // SUM over no rows is NULL in SQL, and it is taken here as 0. Both totals of a comparison pass
    // through the same rounding, so digits beyond it do not decide the result.
    const QVariant somma = db.ValoreScalare(sql, {static_cast<qlonglong>(idAttivita)});
    return platform::ArrotondaPari2(Nullo(somma) ? 0.0 : somma.toDouble());
}

} // namespace

QString TestoCampo(const QVariant& valore)
{
    return frame::FormattaCampo(valore, QStringLiteral("str"));
}

bool RiconosciutoSuperaParametri(platform::Contesto& ctx)
{
    platform::Database& db = ctx.BaseDatiAperta();
    const double parametri = SommaArrotondata(
        db,
        QStringLiteral(
            "SELECT SUM(ImportoTotaleServizio) FROM ServiziProgetto WHERE StatoAvanzamento = 60 AND "
            "IdAttivita = ?"),
        ctx.IdAttivita);
    const double riconosciuto = SommaArrotondata(
        db, QStringLiteral("SELECT SUM(ImportoRiconosciutoMV) FROM QuoteParteMV WHERE IdAttivita = ?"),
        ctx.IdAttivita);
    return platform::ConfrontaImporti(riconosciuto, parametri) > 0;
}

// Returns true only when no check refused and every question asked was answered with OK. False
// always follows a message or a question already shown, so the caller need not explain it. The
// order matters: later checks rely on what earlier ones established, and the checks from 18 on run
// only for some calls.
bool ControlloDatiStampa(platform::Contesto& ctx)
{
    platform::Database& db = ctx.BaseDatiAperta();
    const Chiavi chiavi = LeggiChiavi(ctx);
    // With more than one row for the project, the one with the lowest rowid is used. With none,
    // the map is empty and check 1 refuses, so the checks after it can count on a row having been
    // found.
    const QVariantMap rendiconto = PrimaRiga(db,
                                             QStringLiteral("SELECT * FROM Rendiconti WHERE ") +
                                                 ChiaveProgetto + QStringLiteral(" ORDER BY rowid LIMIT 1"),
                                             chiavi.progetto);

    // 1 and 2: the legal seat, and the administrative one unless it is the same.
    QString messaggio = VerificaSede(
        rendiconto,
        {"CodComRend", "CAPSedeRend", "IndirSedeRend", "PrefSedeRend", "TelSedeRend", "RiferimentoRend"},
        QStringLiteral("Sede Legale"));
    if (!messaggio.isEmpty()) {
        return Rifiuta(ctx, messaggio);
    }
    const QVariant coincide = rendiconto.value(QStringLiteral("AmmCoincide"));
    // Only a stored 0 asks for the administrative seat. Null, or a value other than 0, leaves it
    // unchecked.
    if (!Nullo(coincide) && coincide.toLongLong() == 0) {
        messaggio = VerificaSede(
            rendiconto,
            {"CodComAmmRend", "CAPAmmRend", "IndirAmmRend", "PrefAmmRend", "TelAmmRend", "RiferAmmRend"},
            QStringLiteral("Sede Amministrativa"));
        if (!messaggio.isEmpty()) {
            return Rifiuta(ctx, messaggio);
        }
    }

    // 3: every activity included in the report or left out.
    messaggio = ElencoAttivita(
        db,
        QStringLiteral("Per i seguenti corsi non è stata indicata l'inclusione o l'esclusione dal rendiconto "
                       "(ovvero, i seguenti corsi non sono stati gestiti in Sez.1-Consuntivo):"),
        FiltroAttivita + QStringLiteral(" AND IFNULL(Corsi.Rendicontato, '') = ''"), chiavi.attivita);
    if (!messaggio.isEmpty()) {
        return Rifiuta(ctx, messaggio);
    }

    // 4: the section 2 text.
    const QVariantMap operRend = PrimaRiga(
        db,
        QStringLiteral("SELECT RelazioneAttivita FROM QryOperRend WHERE GrupOpe = ? AND Operatore = ? AND "
                       "AnnGest = ? AND CodDiret = ? AND NumPratica = ? LIMIT 1"),
        chiavi.operRend);
    // No row in QryOperRend reads as an empty text here, so a missing record and a missing report
    // text are refused with the same message.
    if (Vuoto(operRend.value(QStringLiteral("RelazioneAttivita")))) {
        return Rifiuta(ctx, QStringLiteral("Dati della Sez.2 incompleti."));
    }

    // 5 and 6: bank data and advances.
    int bancaVuoti = 0;
    // Null and empty are counted apart to choose the message. Five Null fields give "Controllare e
    // confermare"; one empty text among four filled fields gives 1 empty and 0 Null, hence
    // "incompleti". Five empty texts that are not Null are also "incompleti".
    int bancaNulli = 0;
    for (const char* campo : {"ContIntCC", "ContNumCC", "ContDesBanca", "ContAge", "ContIndirAge"}) {
        const QVariant valore = rendiconto.value(QLatin1String(campo));
        bancaVuoti += Vuoto(valore) ? 1 : 0;
        bancaNulli += Nullo(valore) ? 1 : 0;
    }
    if (bancaVuoti > 0) {
        return Rifiuta(ctx, bancaNulli == 5 ? QStringLiteral("Controllare e confermare i dati della Sez.3")
                                            : QStringLiteral("Dati della Sez.3 incompleti."));
    }
    // Tests for Null, not for zero: a stored total of 0 is an accepted answer.
    if (Nullo(rendiconto.value(QStringLiteral("TotaleAnticipi")))) {
        return Rifiuta(ctx, QStringLiteral("Sez.4 - Totale Anticipi mancante."));
    }

    // 7: every included course has students. A structure the program does not know refuses
    // instead of ending the program.
    QString accorpate;
    // For structure "S" only courses with ProgrAccorp above 0 must have students; for "N" the
    // extra condition stays empty. Check 11 reuses this text and also looks at whether it is
    // empty: with "S" it demands teachers only for type 'C' courses, with "N" for included
    // activities of any type. Check 7 demands type 'C' in both cases.
    if (ctx.StrutturaProgetto == QLatin1String("S")) {
        accorpate = QStringLiteral(" AND Corsi.ProgrAccorp > 0");
    } else if (ctx.StrutturaProgetto != QLatin1String("N")) {
        ctx.messaggi.Mostra(
            QStringLiteral("Tipo di struttura della direttiva non gestito. Contattare il K.M.V. "
                           "riportando questo messaggio."),
            QStringLiteral("TORVEXIN"), platform::Icona::Critico);
        return false;
    }
    messaggio = ElencoAttivita(
        db, QStringLiteral("I seguenti corsi non hanno allievi iscritti:"),
        QStringLiteral(
            "Corsi.IdAttivita NOT IN (SELECT Corsi.IdAttivita FROM Corsi INNER JOIN AllieviIscrizioni "
            "ON Corsi.IdAttivita = AllieviIscrizioni.IdAttivita) AND ") +
            FiltroAttivita + QStringLiteral(" AND Corsi.Rendicontato = 'S' AND Corsi.TipoAttivita = 'C'") +
            accorpate,
        chiavi.attivita);
    // The list comes from a NOT IN over an inner join. The equality in the join keeps NULL ids out
    // of the inner list; a NULL there would make NOT IN never true, and no course without students
    // would be reported.
    if (!messaggio.isEmpty()) {
        return Rifiuta(ctx, messaggio);
    }

    // 8 to 10: listeners, "Phasing Out" and hourly costs among all the students of the project's
    // activities; asked only while the report is not printed in definitive form.
    const QString allievi =
        QStringLiteral("SELECT 1 FROM AllieviIscrizioni INNER JOIN Corsi ON Corsi.IdAttivita = "
                       "AllieviIscrizioni.IdAttivita WHERE ") +
        FiltroAttivita;
    // In the three blocks below the question is the second operand of &&, so it is asked only when
    // no matching student is found. A definitive report skips all three.
    if (!ctx.RendicontoTrasmesso) {
        // A Null Uditore does not satisfy "<> 0" in SQL, so a student without the value counts as
        // not being a listener.
        if (!HaRighe(db, allievi + QStringLiteral(" AND AllieviIscrizioni.Uditore <> 0"), chiavi.attivita) &&
            !Conferma(
                ctx,
                QStringLiteral("Tra tutti gli allievi appartenenti ai corsi rendicontati") + Invio +
                    QStringLiteral("della pratica selezionata, non risulta esserci alcun uditore.") + Invio +
                    Invio + QStringLiteral("Se questa situazione è") + Invio +
                    QStringLiteral(" - corretta, cliccare su 'Ok' per continuare.") + Invio +
                    QStringLiteral(" - anomala, cliccare su 'Annulla'.Per impostare gli uditori aprire") +
                    Invio + QStringLiteral("   la finestra 'Allievi per Corso.' "))) {
            return false;
        }
        // Null and the empty text both count as not specified, and one student with a value is
        // enough to skip the question. The column name is spelled "PhaisingOut" in the query and
        // must be kept so.
        if (!HaRighe(db, allievi + QStringLiteral(" AND AllieviIscrizioni.PhaisingOut <> ''"),
                     chiavi.attivita) &&
            !Conferma(
                ctx, QStringLiteral("Tra tutti gli allievi appartenenti ai corsi rendicontati") + Invio +
                         QStringLiteral("della pratica selezionata, non risulta esserci alcuna "
                                        "specificazione relativamente al dato 'Phasing Out', che comunque "
                                        "non è obbligatorio.") +
                         Invio + Invio +
                         QStringLiteral("Se si ritiene questa situazione come corretta, cliccare su 'Ok' per "
                                        "continuare, altrimenti cliccare su 'Annulla'.Per indicare il dato "
                                        "'Phasing Out' aprire la finestra 'Allievi per Corso.' "))) {
            return false;
        }
        // A single cost other than 0 avoids the question: with twenty students, nineteen at 0 and
        // one at 12.50, the validation goes on without asking.
        if (!HaRighe(db, allievi + QStringLiteral(" AND AllieviIscrizioni.CostoOrario <> 0"),
                     chiavi.attivita) &&
            !Conferma(
                ctx,
                QStringLiteral("Tutti gli allievi appartenenti ai corsi rendicontati") + Invio +
                    QStringLiteral("della pratica selezionata risultano avere il dato costo orario a 0.") +
                    Invio + Invio +
                    QStringLiteral("Se si ritiene questa situazione come corretta, cliccare su 'Ok' per "
                                   "continuare, altrimenti cliccare su 'Annulla'.Per indicare il dato "
                                   "'Costo Orario' aprire la finestra 'Allievi per Corso.' "))) {
            return false;
        }
    }

    // 11: every included course has teachers.
    messaggio = ElencoAttivita(
        db, QStringLiteral("I seguenti corsi non hanno docente/i :"),
        QStringLiteral(
            "Corsi.IdAttivita NOT IN (SELECT Corsi.IdAttivita FROM Corsi INNER JOIN DocentiCorsi ON "
            "Corsi.IdAttivita = DocentiCorsi.IdAttivita) AND ") +
            FiltroAttivita +
            (accorpate.isEmpty()
                 ? QStringLiteral(" AND Corsi.Rendicontato = 'S'")
                 : QStringLiteral(" AND Corsi.TipoAttivita = 'C' AND Corsi.Rendicontato = 'S'") + accorpate),
        chiavi.attivita);
    if (!messaggio.isEmpty()) {
        return Rifiuta(ctx, messaggio);
    }

    // 12 to 16: the teachers' records.
    CompletaEsperienze(db, chiavi.progetto);
    // Read after the update above, so the experience texts arrive already completed. Both steps
    // come after check 11, so a refusal in the earlier checks leaves the teachers' records
    // unchanged.
    messaggio = ControllaDocenti(LeggiDocenti(db, chiavi.progetto));
    if (!messaggio.isEmpty()) {
        return Rifiuta(ctx, messaggio);
    }

    // 17: calls without their own row stop here.
    if (ctx.DirettivaPresente != QLatin1String("S")) {
        // A true result from here says nothing about the auditor, the certification, the release
        // record or the recognised totals, because checks 18 to 22 are not run.
        return true;
    }

    // 18 to 20: the auditor, the certification of the activities and the balance-release record.
    if (Vuoto(rendiconto.value(QStringLiteral("IdRevisore")))) {
        return Rifiuta(
            ctx, QStringLiteral("E' necessario selezionare un Revisore per il rendiconto in compilazione."));
    }
    // Looks at the project through its four keys only, so the call and the decree do not narrow
    // the search. Activities left out of the report are included too, since Rendicontato is not
    // tested.
    messaggio =
        ElencoAttivita(db,
                       QStringLiteral("Le seguenti attività non sono state certificate (ovvero, per esse non "
                                      "sono stati indicati i dati a riconosciuto):"),
                       QStringLiteral("Corsi.GrupOpe = ? AND Corsi.Operatore = ? AND Corsi.AnnGest = ? AND "
                                      "Corsi.NumPratica = ? AND IFNULL(Corsi.Certificato, '') = ''"),
                       chiavi.progetto);
    if (!messaggio.isEmpty()) {
        return Rifiuta(ctx, messaggio);
    }
    // The sequence of the pairs is the order in which missing data is reported. Each field must be
    // a column of the Rendiconti row, because a name not found in the map reads as empty and would
    // always refuse.
    const std::array<std::pair<const char*, const char*>, 4> verbale = {{
        {"NumVerbale", "- è necessario acquisire il numero verbale."},
        {"DataVerbale", "- è necessario indicare la data del verbale."},
        {"NoteVerbale", "- è necessario indicare le note al verbale."},
        {"Esito", "- è necessario indicate l'esito del verbale."},
    }};
    // Names only the first missing item: with the number present but the date and the outcome
    // empty, the message speaks of the date alone.
    for (const auto& [campo, mancante] : verbale) {
        if (Vuoto(rendiconto.value(QLatin1String(campo)))) {
            return Rifiuta(ctx, QStringLiteral("Dati del verbale di svincolo saldo incompleti o mancanti:") +
                                    Invio + Invio + QString::fromUtf8(mancante));
        }
    }

    // 21 and 22: the recognised totals of the current activity.
    if (RiconosciutoSuperaParametri(ctx)) {
        return Rifiuta(
            ctx, QStringLiteral("il totale riconosciuto dal revisore è maggiore del totale calcolato con "
                                "i parametri inseriti dal revisore"));
    }
    // Reached only when the total calculated from the parameters has not been exceeded, so at most
    // one of the two messages about the recognised total is shown.
    if (RiconosciutoSuperaValidato(ctx)) {
        return Rifiuta(
            ctx, QStringLiteral("il totale riconosciuto dal revisore è maggiore del totale calcolato con "
                                "la somma delle quote parti validate dal revisore"));
    }
    return true;
}

} // namespace transmission
