// The final report attachment's A record (project, operator, definitive print), B record (front
// page, auditor, bank account, totals), C record (the first activity), I records (recognised
// amount per macro cost item) and L record (the balance-release record).

#include "frame/RoutineComuni.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Centesimi.h"
#include "platform/Database.h"
#include "transmission/CodificheAllegato.h"
#include "transmission/CostruzioneAllegato.h"
#include "frame/NomiFile.h"

namespace transmission::interno {

namespace {

const QString Uno = QStringLiteral("1");

// Blank text counts as missing, just like an invalid or null value. A numeric 0 becomes the text
// "0" and is therefore present, so an advance total of 0 passes the check in ScriviTipoB_R1.
bool Vuoto(const QVariant& valore)
{
    return !valore.isValid() || valore.isNull() || valore.toString().trimmed().isEmpty();
}

// ScriviTipoA_R1 reads these by position: DataStampa is Valore(0), DataDetermina Valore(2),
// DataProtAtto Valore(5). Inserting or moving a name shifts those numbers, so change both
// together.
const char* const ColonneAttivita[] = {"DataStampa",       "NumDetermina", "DataDetermina",
                                       "ProgrConvenzione", "NumProtAtto",  "DataProtAtto"};

// The names serve twice: they build the SELECT list, and they name the fields handed to the B
// record. The enum below indexes both uses, so its order has to match this array entry by entry.
const char* const ColonneFrontespizio[] = {
    "CodComRend",   "CAPSedeRend",   "IndirSedeRend", "TelSedeRend",  "FaxSedeRend", "RiferimentoRend",
    "EmailRend",    "CodComAmmRend", "CAPAmmRend",    "IndirAmmRend", "TelAmmRend",  "FaxAmmRend",
    "RiferAmmRend", "EmailAmmRend",  "ContIntCC",     "ContNumCC",    "ABIBanca",    "ContDesBanca",
    "CABBanca",     "ContAge",       "ContIndirAge"};
// Positions in ColonneFrontespizio and, equally, in the row read from it. For example fABIBanca is
// 16 and ColonneFrontespizio[16] is "ABIBanca"; an entry added to one list alone would send later
// values under the wrong name.
enum
{
    fCodComRend,
    fCAPSedeRend,
    fIndirSedeRend,
    fTelSedeRend,
    fFaxSedeRend,
    fRiferimentoRend,
    fEmailRend,
    fCodComAmmRend,
    fCAPAmmRend,
    fIndirAmmRend,
    fTelAmmRend,
    fFaxAmmRend,
    fRiferAmmRend,
    fEmailAmmRend,
    fContIntCC,
    fContNumCC,
    fABIBanca,
    fContDesBanca,
    fCABBanca,
    fContAge,
    fContIndirAge
};

// Same pairing as the front page columns, here with the enum that follows. RevisoreRegionale is
// read but not sent: it decides how the registration fields are treated.
const char* const ColonneRevisore[] = {"CodiceFiscale",
                                       "Nome",
                                       "Cognome",
                                       "Societa",
                                       "Cod_Comune",
                                       "Indirizzo",
                                       "Numero_Tel",
                                       "Numero_Fax",
                                       "E_mail",
                                       "Num_DM_Iscrizione",
                                       "Data_DM_Iscrizione",
                                       "Num_Pubbli_Iscrizione",
                                       "Data_Pubbli_Iscrizione",
                                       "RevisoreRegionale"};
// Positions in ColonneRevisore. The record loops in ScriviTipoB_R1 name these entries one by one,
// so the sending order is set there and not by this enum.
enum
{
    rCodiceFiscale,
    rNome,
    rCognome,
    rSocieta,
    rCod_Comune,
    rIndirizzo,
    rNumero_Tel,
    rNumero_Fax,
    rE_mail,
    rNum_DM_Iscrizione,
    rData_DM_Iscrizione,
    rNum_Pubbli_Iscrizione,
    rData_Pubbli_Iscrizione,
    rRevisoreRegionale
};

// The bank's name the region takes: its first 50 characters.
constexpr qsizetype LunghezzaNomeBanca = 50;

// The totals of the B record, each in whole cents; a total with nothing to add up is missing.
struct Totali
{
    // Sum of QuotaParteEuro over the share rows of the project, found by NumPratica.
    QString mostrato;
    // Sum of ImportoRiconosciutoMV over the macro cost items of the current activity, found by
    // IdAttivita.
    QString riconosciuto;
};

// Both totals come from the same lambda, which adds the rows one by one and turns the sum into the
// attachment's text. Because it throws when a query has no rows, a caller that gets a Totali back
// has both values.
Totali LeggiTotali(Costruzione& c)
{
    // The third argument is the message to throw with, so each total explains its own absence to
    // the user.
    const auto somma = [&](const QString& sql, const QVariant& chiave, const QString& mancante) {
        platform::Istruzione righe(c.db, sql);
        righe.Lega(1, chiave);
        platform::SommaImporti totale;
        bool trovate = false;
        while (righe.Avanza()) {
            trovate = true;
            totale.Aggiungi(righe.Valore(0));
        }
        // No rows is an error and not a total of 0. Rows were found even if their amounts add up
        // to 0, and such a sum goes on to the record.
        if (!trovate) {
            throw AllegatoNonCreato{mancante};
        }
        return ImportoAllegato(totale.Valore());
    };
    // A braced list is evaluated from left to right, so when both sources are empty the message
    // about the project's shares is the one thrown.
    return {somma(QStringLiteral("SELECT QuotaParteEuro FROM Qry_RiepilogoQuoteParte WHERE NumPratica = ?"),
                  c.ctx.NumPratica,
                  QStringLiteral("La pratica %1 non ha quote parte: manca il totale rendicontato.")
                      .arg(c.ctx.NumPratica)),
            somma(QStringLiteral("SELECT ImportoRiconosciutoMV FROM QuoteParteMV WHERE IdAttivita = ?"),
                  static_cast<qlonglong>(c.ctx.IdAttivita),
                  QStringLiteral("L'attività %1 non ha importi riconosciuti per macro voce: manca il totale "
                                 "riconosciuto.")
                      .arg(c.ctx.IdAttivita))};
}

// Returns the exception instead of throwing it, which keeps the throw visible at the two callers,
// the B and the L record.
AllegatoNonCreato RendicontoMancante(const Costruzione& c)
{
    return {
        QStringLiteral("Manca il rendiconto della pratica %1 (tabella Rendiconti).").arg(c.ctx.NumPratica)};
}

} // namespace

// Reads the first activity and the operator and checks them before the record is begun, so a
// missing row or date throws without leaving a half-written A record. The sequence of Campo calls
// is the sequence of the fields; reordering them changes the record.
void ScriviTipoA_R1(Costruzione& c)
{
    platform::Istruzione attivita(
        c.db, QStringLiteral("SELECT %1 FROM Corsi WHERE GrupOpe = ? AND Operatore = ? AND CodDiret = ? AND "
                             "AnnGest = ? AND NumPratica = ? %2 LIMIT 1")
                  .arg(ElencoColonne(ColonneAttivita), frame::OrdinePrimaAttivita));
    // The values are bound in the order of the question marks: group, operator, CodDiret, year,
    // project. A change to the WHERE clause has to be repeated here.
    attivita.LegaTutti({c.ctx.GrupOpe, c.operatore, c.codDiret, c.ctx.AnnGest, c.ctx.NumPratica});
    if (!attivita.Avanza()) {
        throw AllegatoNonCreato{
            QStringLiteral("La pratica %1 non ha attività (tabella Corsi).").arg(c.ctx.NumPratica)};
    }
    // The two dates are the mandatory values of this row. The determination number, the agreement
    // number and the protocol data are not checked and go through their conversions as they are.
    const QVariant dataStampa = attivita.Valore(0);
    const QVariant dataDetermina = attivita.Valore(2);
    if (Vuoto(dataStampa)) {
        throw AllegatoNonCreato{QStringLiteral("Manca la data della stampa definitiva del rendiconto della "
                                               "pratica %1 (Corsi.DataStampa).")
                                    .arg(c.ctx.NumPratica)};
    }
    if (Vuoto(dataDetermina)) {
        throw AllegatoNonCreato{
            QStringLiteral("Manca la data della determina della pratica %1 (Corsi.DataDetermina).")
                .arg(c.ctx.NumPratica)};
    }
    platform::Istruzione operatore(
        c.db,
        QStringLiteral("SELECT Denominazione, TipoOper FROM Operatore WHERE GrupOpe = ? AND Operatore = ? "
                       "LIMIT 1"));
    // The operator is identified by group and code together. Its two columns end up apart in the
    // record: Denominazione near the start, TipoOper after the attachment's name.
    operatore.LegaTutti({c.ctx.GrupOpe, c.operatore});
    if (!operatore.Avanza()) {
        throw AllegatoNonCreato{QStringLiteral("Manca l'operatore %1 %2 nella tabella Operatore.")
                                    .arg(c.ctx.GrupOpe)
                                    .arg(c.operatore)};
    }

    // The A record is begun directly with its letter and writes the project key itself, while the
    // other records of the report start through PrefissoR1.
    c.record.Inizia('A', OggettoPratica(c));
    c.record.Campi(c.chiavePratica, 5);
    c.record.Campo(CampoSemplice(operatore.Valore(0)), "Denominazione");
    c.record.Campo(c.ctx.IndirizzoEMail, "IndirizzoEMail");
    c.record.Campo(CampoDataTesto(dataStampa), "DataStampa", dataStampa);
    c.record.Campi(c.installazioneTrasmissione, 2);
    c.record.Campo(c.nomeAllegato, "NomeAllegato");
    c.record.Campo(CampoSemplice(operatore.Valore(1)), "TipoOper");
    c.record.Campo(CampoSemplice(attivita.Valore(1)), "NumDetermina");
    c.record.Campo(CampoDataTesto(dataDetermina), "DataDetermina", dataDetermina);
    c.record.Campo(CampoStr(attivita.Valore(3)), "ProgrConvenzione");
    c.record.Campo(CampoStr(attivita.Valore(4)), "NumProtAtto");
    c.record.Campo(CampoData(attivita.Valore(5)), "DataProtAtto", attivita.Valore(5));
    // The common tail goes in before the record is closed. The five writers here all end with this
    // pair of calls.
    c.CodaR1();
    c.record.Chiudi();
}

// Works in two phases. First it collects the totals, the report header, the front page and the
// auditor, throwing at the first one missing; then it opens the record and writes the fields
// strictly in sequence. A new mandatory value belongs in the first phase, so that it is refused
// before the record is started.
void ScriviTipoB_R1(Costruzione& c)
{
    const Totali totali = LeggiTotali(c);

    // If the project has several header rows, the one with the lowest rowid is taken and the
    // others are ignored. LeggiTestata in the completeness checks picks its row the same way.
    platform::Istruzione rendiconto(c.db,
                                    QStringLiteral("SELECT TotaleAnticipiEuro, IdRevisore FROM Rendiconti "
                                                   "WHERE NumPratica = ? ORDER BY rowid LIMIT 1"));
    rendiconto.Lega(1, c.ctx.NumPratica);
    if (!rendiconto.Avanza()) {
        throw RendicontoMancante(c);
    }
    const QVariant anticipi = rendiconto.Valore(0);
    // Trimmed before use, so an id made of blanks counts as no auditor chosen, and the trimmed
    // text is the key for the RevisoreAnagrafica lookup below.
    const QString idRevisore = rendiconto.Testo(1).trimmed();
    // Refuses a missing amount, not a zero: a project that received no advances needs an explicit
    // 0 here.
    if (Vuoto(anticipi)) {
        throw AllegatoNonCreato{QStringLiteral("Manca il totale degli anticipi ricevuti della pratica %1 "
                                               "(Rendiconti.TotaleAnticipiEuro).")
                                    .arg(c.ctx.NumPratica)};
    }
    if (idRevisore.isEmpty()) {
        throw AllegatoNonCreato{
            QStringLiteral("Non è stato scelto il revisore del rendiconto della pratica %1.")
                .arg(c.ctx.NumPratica)};
    }

    platform::Istruzione frontespizio(
        c.db,
        QStringLiteral("SELECT %1 FROM Rendiconti_Frontespizio_Sez3 WHERE GrupOpe = ? AND Operatore = ? AND "
                       "AnnGest = ? AND NumPratica = ? ORDER BY rowid LIMIT 1")
            .arg(ElencoColonne(ColonneFrontespizio)));
    frontespizio.LegaTutti({c.ctx.GrupOpe, c.operatore, c.ctx.AnnGest, c.ctx.NumPratica});
    if (!frontespizio.Avanza()) {
        throw AllegatoNonCreato{QStringLiteral("Manca il frontespizio del rendiconto della pratica %1 "
                                               "(tabella Rendiconti_Frontespizio_Sez3).")
                                    .arg(c.ctx.NumPratica)};
    }

    platform::Istruzione revisore(c.db,
                                  QStringLiteral("SELECT %1 FROM RevisoreAnagrafica WHERE IdRevisore = ? "
                                                 "LIMIT 1")
                                      .arg(ElencoColonne(ColonneRevisore)));
    revisore.Lega(1, idRevisore);
    if (!revisore.Avanza()) {
        throw AllegatoNonCreato{
            QStringLiteral("Manca il revisore %1 nell'anagrafica dei revisori (tabella RevisoreAnagrafica).")
                .arg(idRevisore)};
    }
    // Regional means exactly "S" after conversion. Any other text makes the auditor an ordinary
    // one, who needs registration numbers.
    const bool regionale = CampoStr(revisore.Valore(rRevisoreRegionale)) == QLatin1String("S");
    if (!regionale) {
        // The two registration numbers are required but their dates are not: a missing date is not
        // refused here and reaches CampoData. The column name goes into the message, for example
        // "Manca il dato Num_DM_Iscrizione".
        for (const int numero : {rNum_DM_Iscrizione, rNum_Pubbli_Iscrizione}) {
            if (Vuoto(revisore.Valore(numero))) {
                throw AllegatoNonCreato{
                    QStringLiteral("Manca il dato %1 del revisore %2, che non è un revisore regionale.")
                        .arg(QLatin1String(ColonneRevisore[numero]), idRevisore)};
            }
        }
    }

    // Value and field name are taken with the same index, so they cannot drift apart. This
    // conversion serves the first five fields of the legal seat.
    const auto sede = [&](int i) {
        c.record.Campo(CampoSemplice(frontespizio.Valore(i)), ColonneFrontespizio[i]);
    };
    // Same pairing with the other text conversion, used from RiferimentoRend onwards. Swapping the
    // two lambdas changes how a value is turned into text, so keep the choice made for each field.
    const auto sedeStr = [&](int i) {
        c.record.Campo(CampoStr(frontespizio.Valore(i)), ColonneFrontespizio[i]);
    };
    const auto revisoreStr = [&](int i) { c.record.Campo(CampoStr(revisore.Valore(i)), ColonneRevisore[i]); };
    // Writes a field without content under the given name; leaving the call out would move the
    // following fields one place forward.
    const auto vuoto = [&](const char* nome) { c.record.Campo(QString(), nome); };

    // Every lookup and check of this function is done by now; from here on the values in hand are
    // written out.
    c.PrefissoR1('B', QStringLiteral("rendiconto della pratica ") + c.ctx.NumPratica);
    // Legal seat: no telephone prefixes, their places stay empty.
    sede(fCodComRend);
    sede(fCAPSedeRend);
    sede(fIndirSedeRend);
    vuoto("PrefSedeRend");
    sede(fTelSedeRend);
    vuoto("PrefFaxSedeRend");
    sede(fFaxSedeRend);
    sedeStr(fRiferimentoRend);
    sedeStr(fEmailRend);
    // Administrative seat.
    sedeStr(fCodComAmmRend);
    sedeStr(fCAPAmmRend);
    sedeStr(fIndirAmmRend);
    vuoto("PrefAmmRend");
    sedeStr(fTelAmmRend);
    vuoto("PrefFaxAmmRend");
    sedeStr(fFaxAmmRend);
    sedeStr(fRiferAmmRend);
    sedeStr(fEmailAmmRend);
    // Auditor; a regional one is sent without registration data.
    for (const int i : {rCodiceFiscale, rNome, rCognome, rSocieta, rCod_Comune, rIndirizzo}) {
        revisoreStr(i);
    }
    vuoto("Prefisso_Tel");
    revisoreStr(rNumero_Tel);
    vuoto("Prefisso_Fax");
    revisoreStr(rNumero_Fax);
    revisoreStr(rE_mail);
    // Four fields are written in both cases, so the fields after them keep their positions whether
    // or not the auditor is regional.
    for (const int i :
         {rNum_DM_Iscrizione, rData_DM_Iscrizione, rNum_Pubbli_Iscrizione, rData_Pubbli_Iscrizione}) {
        // Tested before the kind of field, so registration data stored for a regional auditor are
        // left out even when present.
        if (regionale) {
            vuoto(ColonneRevisore[i]);
        } else if (i == rData_DM_Iscrizione || i == rData_Pubbli_Iscrizione) {
            c.record.Campo(CampoData(revisore.Valore(i)), ColonneRevisore[i], revisore.Valore(i));
        } else {
            c.record.Campo(CampoSemplice(revisore.Valore(i)), ColonneRevisore[i]);
        }
    }
    // Three constant fields in a row, each holding the text 1, stand between the auditor and the
    // bank account.
    for (int i = 0; i < 3; ++i) {
        c.record.Campo(Uno, "costante");
    }
    // Bank account.
    sedeStr(fContIntCC);
    sedeStr(fContNumCC);
    sedeStr(fABIBanca);
    // The cut comes after the conversion, so the limit applies to the text actually sent: a name
    // of 60 characters loses its last 10, one of 30 stays whole.
    c.record.Campo(CampoStr(frontespizio.Valore(fContDesBanca)).left(LunghezzaNomeBanca),
                   ColonneFrontespizio[fContDesBanca]);
    sedeStr(fCABBanca);
    sedeStr(fContAge);
    sedeStr(fContIndirAge);
    // The advances come from the report header and are converted here, while the two totals after
    // them already arrive as text from LeggiTotali.
    c.record.Campo(CampoImporto(anticipi), "TotaleAnticipiEuro", anticipi);
    c.record.Campo(totali.mostrato, "QuotaParteEuro");
    c.record.Campo(totali.riconosciuto, "ImportoRiconosciutoMV");
    c.CodaR1();
    c.record.Chiudi();
}

// Describes the project's first activity, which is looked up afresh and not taken from
// ctx.IdAttivita. The lookup comes before PrefissoR1, so a project without activities throws
// before the C record is begun.
void ScriviTipoC_R1(Costruzione& c)
{
    const long id = frame::PrimaAttivitaPratica(c.db, c.ctx.NumPratica);
    platform::Istruzione attivita(c.db,
                                  QStringLiteral("SELECT IdAttivita, ProgrAttivita, AnnoInizio, ProgrAccorp, "
                                                 "DataInizio, DataFine FROM Corsi WHERE IdAttivita = ?"));
    attivita.Lega(1, static_cast<qlonglong>(id));
    // An id of 0 stands for no activity. It is tested first, so the query is not run with it; a
    // nonzero id without a row in Corsi gives the same message.
    if (id == 0 || !attivita.Avanza()) {
        throw AllegatoNonCreato{
            QStringLiteral("La pratica %1 non ha attività (tabella Corsi).").arg(c.ctx.NumPratica)};
    }
    c.PrefissoR1('C', QStringLiteral("attività %1").arg(id));
    c.record.Campo(CampoSemplice(attivita.Valore(0)), "IdAttivita");
    // A fixed text, like the "S" near the end of this record; neither is read from Corsi.
    c.record.Campo(QStringLiteral("60"), "costante");
    c.record.Campo(CampoSemplice(attivita.Valore(1)), "ProgrAttivita");
    c.record.Campo(CampoSemplice(attivita.Valore(2)), "AnnoInizio");
    c.record.Campo(CampoSemplice(attivita.Valore(3)), "ProgrAccorp");
    // The suppression and the days reported are not sent.
    c.record.Campo(QString(), "CausaleSoppressione");
    c.record.Campo(QString(), "DataSoppressione");
    c.record.Campo(CampoData(attivita.Valore(4)), "DataInizio", attivita.Valore(4));
    c.record.Campo(CampoData(attivita.Valore(5)), "DataFine", attivita.Valore(5));
    c.record.Campo(QString(), "RendGiorni");
    c.record.Campo(QStringLiteral("S"), "costante");
    c.CodaR1();
    c.record.Chiudi();
}

void ScriviTipoI_R1(Costruzione& c)
{
    platform::Istruzione righe(
        c.db, QStringLiteral("SELECT NumPratica, Cod_MacroVoce, Tot_Euro60 FROM R1_2_184060 ORDER BY rowid"));
    // The first row is fetched outside the loop, which lets an empty table be reported and the
    // project be compared before anything is written. The do-while below then uses this row
    // instead of skipping it.
    if (!righe.Avanza()) {
        throw AllegatoNonCreato{
            QStringLiteral("La tabella di stampa del rendiconto (R1_2_184060) non ha righe "
                           "per la pratica %1: il bando non ha macro voci nello sportello "
                           "dell'attività.")
                .arg(c.ctx.NumPratica)};
    }
    const QString praticaTabella = righe.Testo(0);
    // Sent before the comparison, so both project numbers are on show even when the next check
    // stops the work.
    frame::MostraMessaggioDebug(c.ctx, QStringLiteral("Pratica Selezionata=") + c.ctx.NumPratica +
                                           QStringLiteral("    pratica Tabella R1_2_184060 =") +
                                           praticaTabella);
    // Only the first row is compared: the table is filled for one project at a time.
    if (praticaTabella != c.ctx.NumPratica) {
        throw ArrestoAllegato{
            QStringLiteral("Si è verificato un errore durante la scrittura del tipo reocrd 'I'\r\n"
                           "Impossibile proseguire. L'applicativo verrà terminato\r\n"
                           "Contattare l'assistenza tecnica riportando questo messaggio."),
            QStringLiteral("Errore scrittura dati tipo 'I'")};
    }
    // Must stay a do-while: a plain while on Avanza would move past the row already fetched and
    // lose the first macro cost item.
    do {
        const QVariant macroVoce = righe.Valore(1);
        const QVariant importo = righe.Valore(2);
        // Prefix, tail and closing are repeated for each row because each macro cost item is a
        // record of its own; the label names the item being written.
        c.PrefissoR1('I', QStringLiteral("macro voce ") + CampoSemplice(macroVoce));
        c.record.Campo(CampoSemplice(macroVoce), "Cod_MacroVoce");
        c.record.Campo(CampoImporto(importo), "Tot_Euro60", importo);
        c.CodaR1();
        c.record.Chiudi();
    } while (righe.Avanza());
}

// Takes the minutes from the same table as the B record's advances, but finds the row by group,
// operator, year and project. A missing row throws before the record is begun; the four values
// themselves are not checked here.
void ScriviTipoL_R1(Costruzione& c)
{
    platform::Istruzione verbale(
        c.db, QStringLiteral("SELECT NumVerbale, DataVerbale, NoteVerbale, Esito FROM Rendiconti "
                             "WHERE GrupOpe = ? AND Operatore = ? AND AnnGest = ? AND "
                             "NumPratica = ? ORDER BY rowid LIMIT 1"));
    verbale.LegaTutti({c.ctx.GrupOpe, c.operatore, c.ctx.AnnGest, c.ctx.NumPratica});
    if (!verbale.Avanza()) {
        throw RendicontoMancante(c);
    }
    c.PrefissoR1('L', QStringLiteral("verbale di svincolo saldo della pratica ") + c.ctx.NumPratica);
    c.record.Campo(CampoSemplice(verbale.Valore(0)), "NumVerbale");
    c.record.Campo(CampoData(verbale.Valore(1)), "DataVerbale", verbale.Valore(1));
    // The auditor's notes may hold line ends: kept on the record's one line.
    c.record.Campo(frame::SostituisciACapo(CampoSemplice(verbale.Valore(2))), "NoteVerbale");
    c.record.Campo(CampoSemplice(verbale.Valore(3)), "Esito");
    c.CodaR1();
    c.record.Chiudi();
}

} // namespace transmission::interno
