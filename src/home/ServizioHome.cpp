/*
 * Reads and writes the program database for the home window and its pickers, and recognises
 * freshly downloaded data files. The queries take their keys from the context or from arguments,
 * bind them by position and hand back plain texts, with dates in the program's format in most
 * lists. Small helpers turn fields into text, so an empty field becomes an empty text rather than
 * an error. Writes that consist of several steps run in one transaction, and the saved settings
 * are reloaded into the context after it. The download check needs a snapshot taken before the
 * download and compares it with one taken after.
 */
#include "home/ServizioHome.h"

#include <QDir>
#include <QFileInfo>

#include "frame/SelezioneCorrente.h"
#include "platform/Convenzioni.h"
#include "platform/Database.h"
#include "rules/StatoRendiconto.h"

namespace home {

namespace {

QString Testo(const QVariant& valore)
{
    // A missing row and an empty field both give a null text, so callers cannot tell the two apart
    // from the result.
    return valore.isValid() && !valore.isNull() ? valore.toString() : QString();
}

// A date field as the program shows dates (dd/mm/yyyy); any other value as its text.
QString TestoData(const QVariant& valore)
{
    // The type of the value decides, not its look: a date stored as text is returned as it was
    // stored.
    if (valore.typeId() == QMetaType::QDate) {
        return platform::TestoData(valore.toDate());
    }
    return Testo(valore);
}

qlonglong NumeroOperatore(const platform::Contesto& ctx)
{
    // The context holds the operator as text, while the queries bind a number; trimming lets " 12
    // " become 12. A text that is not a number gives 0.
    return ctx.Operatore.trimmed().toLongLong();
}

Righe LeggiRighe(platform::Istruzione& istruzione)
{
    Righe righe;
    while (istruzione.Avanza()) {
        QStringList riga;
        for (int i = 0; i < istruzione.NumeroColonne(); ++i) {
            // Cells are placed by position, so the order of columns in each SELECT is the order
            // its callers receive.
            riga << TestoData(istruzione.Valore(i));
        }
        righe << riga;
    }
    return righe;
}

QStringList PrimaColonna(platform::Istruzione& istruzione)
{
    QStringList valori;
    while (istruzione.Avanza()) {
        // An empty field still adds an entry, which keeps one entry for each row read.
        valori << Testo(istruzione.Valore(0));
    }
    return valori;
}

} // namespace

QString TitoloProgetto(platform::Database& db, const QString& numPratica)
{
    // A project can have several rows in Corsi; the shared ordering clause decides which one gives
    // the title. Its text is joined to the SQL, so the blank before it and the one before LIMIT
    // are needed.
    platform::Istruzione s(db, QStringLiteral("SELECT DenCorso FROM Corsi WHERE NumPratica = ? ") +
                                   frame::OrdinePrimaAttivita + QStringLiteral(" LIMIT 1"));
    s.Lega(1, numPratica);
    QString titolo;
    if (s.Avanza() && !s.EnNullo(0)) {
        titolo = s.Testo(0);
    }
    // Only one row is read, so the statement is reset here instead of being run to its end.
    s.Reimposta();
    return titolo;
}

void CreaRigaFrontespizio(platform::Contesto& ctx)
{
    platform::Database& db = *ctx.DatabaseAperto;
    // The same list serves the search and the insert, so both statements must name the four
    // columns in this order.
    const QVariantList chiave = {ctx.GrupOpe, NumeroOperatore(ctx), ctx.AnnGest, ctx.NumPratica};
    // The search makes repeated calls harmless: an existing row is left untouched, with whatever
    // data it already holds.
    if (db.ValoreScalare(QStringLiteral("SELECT 1 FROM Rendiconti_Frontespizio_Sez3 WHERE GrupOpe = ? "
                                        "AND Operatore = ? AND AnnGest = ? AND NumPratica = ?"),
                         chiave)
            .isValid()) {
        return;
    }
    db.Esegui(
        QStringLiteral("INSERT INTO Rendiconti_Frontespizio_Sez3 (GrupOpe, Operatore, AnnGest, NumPratica) "
                       "VALUES (?, ?, ?, ?)"),
        chiave);
}

// Reports which of the three parts of the front page are filled in. A project without a row gets
// one created on the way, so a call that looks like a plain check can write to the database.
StatoFrontespizio VerificaFrontespizio(platform::Contesto& ctx)
{
    platform::Database& db = *ctx.DatabaseAperto;
    StatoFrontespizio stato;
    platform::Istruzione s(db, QStringLiteral("SELECT CodComAmmRend, ContIntCC, CodComRend "
                                              "FROM Rendiconti_Frontespizio_Sez3 WHERE GrupOpe = ? "
                                              "AND Operatore = ? AND AnnGest = ? AND NumPratica = ?"));
    s.Lega(1, ctx.GrupOpe).Lega(2, NumeroOperatore(ctx)).Lega(3, ctx.AnnGest).Lega(4, ctx.NumPratica);
    if (s.Avanza()) {
        stato.sedeAmministrativa = !s.Testo(0).isEmpty();
        stato.datiBancari = !s.Testo(1).isEmpty();
        stato.sedeLegale = !s.Testo(2).isEmpty();
        s.Reimposta();
        return stato;
    }
    // The new row holds the key alone, so the state is returned just as it was constructed.
    CreaRigaFrontespizio(ctx);
    return stato;
}

bool VerificaServiziInStato(platform::Contesto& ctx, int stato)
{
    // Exactly five services must be in the given state: four or six give false, as does an
    // activity with no services.
    return ctx.DatabaseAperto
               ->ValoreScalare(QStringLiteral("SELECT count(*) FROM ServiziProgetto WHERE IdAttivita = ? "
                                              "AND StatoAvanzamento = ?"),
                               {static_cast<qlonglong>(ctx.IdAttivita), stato})
               .toLongLong() == 5;
}

std::optional<int> StatoAvanzamento(platform::Database& db, long idAttivita)
{
    const QVariant stato =
        db.ValoreScalare(QStringLiteral("SELECT StatoAvanzamento FROM Corsi WHERE IdAttivita = ?"),
                         {static_cast<qlonglong>(idAttivita)});
    // An absent row, a null and a blank text all mean that no state is known, which is kept apart
    // from a real state 0.
    if (!stato.isValid() || stato.isNull() || stato.toString().trimmed().isEmpty()) {
        return std::nullopt;
    }
    return stato.toInt();
}

// The names are in mixed case, so whoever compares them with files on disk must ignore case, as
// FotografaBaseDati does.
const QStringList& FileBaseDatiScaricati()
{
    static const QStringList nomi = {
        QStringLiteral("qv_oper.txt"),      QStringLiteral("qv_compo.txt"),
        QStringLiteral("qv_proge.txt"),     QStringLiteral("qv_proge_ext.txt"),
        QStringLiteral("qv_spese.txt"),     QStringLiteral("qv_spese_app.txt"),
        QStringLiteral("qv_partoper.txt"),  QStringLiteral("QV_PARTCOMPO.TXT"),
        QStringLiteral("QV_PARTPROGE.TXT"), QStringLiteral("QV_PERS.TXT"),
        QStringLiteral("QV_PERSPROGE.TXT"), QStringLiteral("QV_SINTCITT.TXT"),
        QStringLiteral("QV_SINTETA.TXT"),   QStringLiteral("QV_SINTOCCUP.TXT"),
        QStringLiteral("QV_SINTSOGG.TXT"),  QStringLiteral("QV_SINTTITSTUDIO.TXT")};
    return nomi;
}

FotografiaBaseDati FotografaBaseDati(const QString& cartella)
{
    FotografiaBaseDati fotografia;
    const QFileInfoList file = QDir(cartella).entryInfoList(QDir::Files);
    for (const QFileInfo& info : file) {
        for (const QString& nome : FileBaseDatiScaricati()) {
            if (info.fileName().compare(nome, Qt::CaseInsensitive) == 0) {
                // The key is in lower case, so a file that comes back as "QV_OPER.TXT" after being
                // "qv_oper.txt" is still the same entry in both snapshots.
                fotografia.insert(info.fileName().toLower(), info.lastModified());
            }
        }
    }
    return fotografia;
}

// Needs prima to be taken before the download starts. One expected file that is new, or whose time
// differs, is enough: qv_oper.txt going from 10:00 to 10:05 gives true.
bool BaseDatiScaricata(const QString& cartella, const FotografiaBaseDati& prima)
{
    const FotografiaBaseDati dopo = FotografaBaseDati(cartella);
    // Only the files present now are walked, so a file that has disappeared since the first
    // snapshot does not count as a download.
    for (auto file = dopo.cbegin(); file != dopo.cend(); ++file) {
        if (!prima.contains(file.key()) || prima.value(file.key()) != file.value()) {
            return true;
        }
    }
    return false;
}

void CommutaVerbale(platform::Contesto& ctx)
{
    platform::Database& db = *ctx.DatabaseAperto;
    // Works as a switch: a project with a report number loses its number, date and notes, and one
    // without gets fixed test values. A second call therefore clears what the first has set, but
    // does not bring back real values cleared before.
    if (rules::EsisteNumVerbale(ctx)) {
        db.Esegui(
            QStringLiteral("UPDATE Rendiconti SET NumVerbale = NULL, DataVerbale = NULL, NoteVerbale = NULL "
                           "WHERE NumPratica = ?"),
            {ctx.NumPratica});
    } else {
        db.Esegui(QStringLiteral("UPDATE Rendiconti SET NumVerbale = 1, DataVerbale = ?, NoteVerbale = ? "
                                 "WHERE NumPratica = ?"),
                  {QDate(2018, 1, 1), QStringLiteral("verbale fittizio per test"), ctx.NumPratica});
    }
}

QStringList AnniGestione(platform::Database& db)
{
    // Corsi has a row for each activity, so the grouping reduces them to one entry per year.
    platform::Istruzione s(db, QStringLiteral("SELECT AnnGest FROM Corsi GROUP BY AnnGest ORDER BY AnnGest"));
    return PrimaColonna(s);
}

// Lists the calls that have projects in the given year. The join is on both code and year, so a
// call without its own description for that year is left out.
QList<Direttiva> Direttive(platform::Database& db, const QString& annGest)
{
    platform::Istruzione s(
        db, QStringLiteral("SELECT Corsi.CodDiret, Direttiva.Descrizione FROM Corsi, Direttiva "
                           "WHERE Corsi.CodDiret = Direttiva.CodDiret "
                           "AND Corsi.AnnGest = Direttiva.AnnGest AND Corsi.AnnGest = ? "
                           "GROUP BY Corsi.CodDiret, Direttiva.Descrizione "
                           "ORDER BY Corsi.CodDiret"));
    s.Lega(1, annGest);
    QList<Direttiva> direttive;
    while (s.Avanza()) {
        const int codice = static_cast<int>(s.Intero(0));
        // The shown text joins code and description, as in "18  " followed by the description,
        // while the number is kept apart for later queries.
        direttive.append({codice, QString::number(codice) + QStringLiteral("  ") + s.Testo(1)});
    }
    return direttive;
}

QStringList Pratiche(platform::Database& db, const QString& annGest, int codDiret)
{
    platform::Istruzione s(db,
                           QStringLiteral("SELECT NumPratica FROM Corsi WHERE AnnGest = ? AND CodDiret = ? "
                                          "GROUP BY NumPratica ORDER BY NumPratica"));
    s.Lega(1, annGest).Lega(2, codDiret);
    return PrimaColonna(s);
}

QStringList PeriodiBando(platform::Database& db, int codDiret, const QString& annGest)
{
    // The periods come in row order of the table, not sorted by their number.
    platform::Istruzione s(db, QStringLiteral("SELECT Periodo FROM Periodi_Dichiarazione "
                                              "WHERE CodDiret = ? AND AnnGest = ? ORDER BY rowid"));
    s.Lega(1, codDiret).Lega(2, annGest);
    return PrimaColonna(s);
}

std::optional<DatiDetermina> LeggiDatiDetermina(platform::Database& db, const QString& annGest, int codDiret,
                                                const QString& numPratica)
{
    // The activities of a project may repeat the same deed data: grouping merges equal rows, and
    // the ordering with LIMIT 1 makes the choice steady when they differ.
    platform::Istruzione s(
        db, QStringLiteral(
                "SELECT NumDetermina, DataDetermina, NumProtAtto, DataProtAtto, CodiceCUP, IdOperazione "
                "FROM Corsi WHERE AnnGest = ? AND CodDiret = ? AND NumPratica = ? "
                "GROUP BY NumDetermina, DataDetermina, NumProtAtto, DataProtAtto, CodiceCUP, IdOperazione "
                "ORDER BY NumDetermina, DataDetermina, NumProtAtto, DataProtAtto LIMIT 1"));
    s.Lega(1, annGest).Lega(2, codDiret).Lega(3, numPratica);
    if (!s.Avanza()) {
        return std::nullopt;
    }
    // The values fill the structure by position, so the columns of the SELECT and the fields must
    // be kept in the same order.
    DatiDetermina dati{TestoData(s.Valore(0)), TestoData(s.Valore(1)), TestoData(s.Valore(2)),
                       TestoData(s.Valore(3)), TestoData(s.Valore(4)), TestoData(s.Valore(5))};
    s.Reimposta();
    return dati;
}

QString DescrizioneStampaPeriodo(platform::Database& db, int codDiret, const QString& annGest,
                                 const QString& periodo)
{
    bool numero = false;
    const int valore = periodo.toInt(&numero);
    // A period that is not a number ends here without a query, with the same null text that an
    // unknown period gives.
    if (!numero) {
        return QString();
    }
    return Testo(db.ValoreScalare(QStringLiteral("SELECT DescrizioneStampa FROM Periodi_Dichiarazione "
                                                 "WHERE CodDiret = ? AND AnnGest = ? AND Periodo = ?"),
                                  {codDiret, annGest, valore}));
}

bool R1DefinitivoStampato(platform::Database& db, const QString& numPratica)
{
    // A yes/no field left empty by a load means no, as everywhere else.
    return !db.ValoreScalare(QStringLiteral("SELECT 1 FROM Corsi WHERE NumPratica = ? "
                                            "AND NOT IFNULL(RendicontoTrasmesso, 0) LIMIT 1"),
                             {numPratica})
                .isValid();
}

// Stores the working selection in the settings table, which is used as a single row. Year, call
// and project come from the arguments, whereas solar year and period are taken from the context
// and must be set there before the call.
void SalvaImpostazioni(platform::Contesto& ctx, const QString& annGest, int codDiret,
                       const QString& numPratica)
{
    platform::Database& db = *ctx.DatabaseAperto;
    {
        platform::Transazione transazione(db);
        // MIN over an empty table still returns a row, holding null, so the test below checks for
        // null as well as for validity.
        const QVariant riga = db.ValoreScalare(QStringLiteral("SELECT MIN(rowid) FROM Impostazioni"));
        const QVariantList valori = {ctx.GrupOpe,
                                     NumeroOperatore(ctx),
                                     annGest,
                                     codDiret,
                                     ctx.AnnoSolare.isEmpty() ? QVariant() : QVariant(ctx.AnnoSolare),
                                     ctx.Periodo.isEmpty() ? QVariant() : QVariant(ctx.Periodo),
                                     numPratica};
        if (riga.isValid() && !riga.isNull()) {
            QVariantList parametri = valori;
            // The row number goes last because its placeholder follows the seven values in the
            // UPDATE.
            parametri << riga;
            db.Esegui(QStringLiteral(
                          "UPDATE Impostazioni SET GrupOpe = ?, Operatore = ?, AnnGest = ?, CodDiret = ?, "
                          "AnnoSolare = ?, Periodo = ?, NumPratica = ? WHERE rowid = ?"),
                      parametri);
        } else {
            db.Esegui(
                QStringLiteral("INSERT INTO Impostazioni (GrupOpe, Operatore, AnnGest, CodDiret, AnnoSolare, "
                               "Periodo, NumPratica) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                valori);
        }
        transazione.Conferma();
    }
    // The reload stands outside the block above so that the transaction object is gone and the new
    // values are confirmed before they are read back.
    frame::CaricaImpostazioni(ctx);
}

// Adds the missing "Libera" periods for a few calls. Each insert follows a count of zero, so a
// second run adds nothing. The year in the end date is that of the first run: a row created in
// 2024 with "31/12/2024" is not moved forward in 2025.
void AggiungiPeriodiLiberi(platform::Contesto& ctx)
{
    platform::Database& db = *ctx.DatabaseAperto;
    const int codice = ctx.CodDiret.trimmed().toInt();
    const int anno = ctx.AnnGest.trimmed().toInt();
    const QString annoCorrente = QString::number(ctx.Oggi().year());
    auto conta = [&db](int cod, const QString& gest, const QVariant& periodo) {
        QString sql =
            QStringLiteral("SELECT COUNT(*) FROM Periodi_Dichiarazione WHERE CodDiret = ? AND AnnGest = ?");
        QVariantList parametri = {cod, gest};
        // An invalid value means any period: the condition is left out and all the rows of the
        // call are counted.
        if (periodo.isValid()) {
            sql += QStringLiteral(" AND Periodo = ?");
            parametri << periodo;
        }
        return db.ValoreScalare(sql, parametri).toInt();
    };
    auto aggiungi = [&db](int cod, const QString& gest, int periodo, const QString& fine) {
        db.Esegui(QStringLiteral(
                      "INSERT INTO Periodi_Dichiarazione (CodDiret, AnnGest, Periodo, DescrizioneStampa, "
                      "GiornoMeseFine) VALUES (?, ?, ?, 'Libera', ?)"),
                  {cod, gest, periodo, fine});
    };
    platform::Transazione transazione(db);
    // These two periods are added only while call 18 of 2021 is the current one. Each is counted
    // by itself, so an existing first period does not keep the second from being added.
    if (codice == 18 && anno == 2021) {
        if (conta(18, QStringLiteral("2021"), 1) == 0) {
            aggiungi(18, QStringLiteral("2021"), 1, QStringLiteral("30/09/") + annoCorrente);
        }
        if (conta(18, QStringLiteral("2021"), 2) == 0) {
            aggiungi(18, QStringLiteral("2021"), 2, QStringLiteral("31/12/") + annoCorrente);
        }
    }
    // The 2017 calls are handled whatever the current call is, and one existing period of any
    // number is enough to leave them alone.
    for (const int cod : {12, 18}) {
        if (conta(cod, QStringLiteral("2017"), QVariant()) == 0) {
            aggiungi(cod, QStringLiteral("2017"), 1, QStringLiteral("31/12/") + annoCorrente);
        }
    }
    transazione.Conferma();
}

QStringList RiepilogoDichiarazioni(platform::Database& db, const QString& numPratica)
{
    // The rows come from the printed declarations, which is why the first mark in each line is a
    // fixed "S"; only the second, for transmitted, is looked up.
    platform::Istruzione s(db, QStringLiteral("SELECT AnnoSolare, Periodo FROM Dichiarazioni_Stampate "
                                              "WHERE NumPratica = ? ORDER BY AnnoSolare, Periodo"));
    s.Lega(1, numPratica);
    QStringList righe;
    while (s.Avanza()) {
        const QString anno = s.Testo(0);
        const QString periodo = s.Testo(1);
        const bool trasmessa =
            db.ValoreScalare(
                  QStringLiteral("SELECT COUNT(*) FROM Dichiarazioni_Trasmesse WHERE NumPratica = ? "
                                 "AND AnnoSolare = ? AND Periodo = ?"),
                  {numPratica, anno, periodo})
                .toInt() > 0;
        // The blanks line the marks up as columns in one text, for example year and period
        // "2023/1", then "S", then "S" or "N".
        righe << QStringLiteral("  ") + anno + QLatin1Char('/') + periodo +
                     QStringLiteral("         S          ") +
                     (trasmessa ? QStringLiteral("    S") : QStringLiteral("    N"));
    }
    return righe;
}

Righe Comuni(platform::Database& db)
{
    platform::Istruzione s(db, QStringLiteral("SELECT CodComune, Denominazione, Prov, Cap FROM Comuni "
                                              "ORDER BY Denominazione"));
    return LeggiRighe(s);
}

Righe StatiEsteri(platform::Database& db)
{
    // The table may hold no code column of its own: its row number then stands for the code.
    const QString codice = db.EsisteColonna(QStringLiteral("StatiEsteri"), QStringLiteral("CodStato"))
                               ? QStringLiteral("CodStato")
                               : QStringLiteral("rowid");
    // A column name cannot be bound as a parameter, so it is put into the text; it is one of the
    // two fixed names above, not user input.
    platform::Istruzione s(
        db, QStringLiteral("SELECT %1, DenomStato FROM StatiEsteri ORDER BY DenomStato").arg(codice));
    return LeggiRighe(s);
}

// Joins the operator's own rows with the partners of the current project. The four parameters
// restrict only the second SELECT, and the first supplies null dates so that both halves have the
// same columns. UNION also removes identical rows.
Righe PartnerProgetto(platform::Contesto& ctx)
{
    platform::Istruzione s(
        *ctx.DatabaseAperto,
        QStringLiteral(
            "SELECT GrupOpe, Operatore, Denominazione, NULL AS DataInizioVal, NULL AS DataFineVal "
            "FROM Operatore UNION "
            "SELECT DISTINCT A.GrupOpe, A.Operatore, A.Denominazione, A.DataInizioVal, A.DataFineVal "
            "FROM Qry_ElencoPartner A, Corsi B WHERE A.IdAttivita = B.IdAttivita AND B.GrupOpe = ? "
            "AND B.Operatore = ? AND B.AnnGest = ? AND B.NumPratica = ? ORDER BY 1, 2, 3"));
    s.Lega(1, ctx.GrupOpe).Lega(2, NumeroOperatore(ctx)).Lega(3, ctx.AnnGest).Lega(4, ctx.NumPratica);
    Righe righe;
    while (s.Avanza()) {
        righe << QStringList{s.Testo(0), s.Testo(1), s.Testo(2),
                             s.EnNullo(4) ? QString() : QStringLiteral("NON SELEZIONABILE")};
    }
    return righe;
}

Righe PartnerAttivita(platform::Database& db, const QString& idAttivita)
{
    // The quotes make "PartnerOper.Denominazione" one column name with a dot inside; without them
    // it would be read as a column of a table PartnerOper.
    platform::Istruzione s(
        db, QStringLiteral("SELECT GrupOpe, Operatore, \"PartnerOper.Denominazione\", IdAttivita "
                           "FROM QryCorsiPartnerAtt WHERE IdAttivita = ? "
                           "ORDER BY GrupOpe, Operatore, \"PartnerOper.Denominazione\""));
    s.Lega(1, idAttivita.trimmed().toLongLong());
    return LeggiRighe(s);
}

Righe SediOperatore(platform::Contesto& ctx)
{
    // A seat whose commune code is not in Comuni is dropped by the join. Both tables have a
    // Denominazione, so the second column is the seat's name and the fifth the commune's.
    platform::Istruzione s(
        *ctx.DatabaseAperto,
        QStringLiteral(
            "SELECT Componenti.Componente, Componenti.Denominazione, Componenti.TipoCompo, "
            "Componenti.Indirizzo, Comuni.Denominazione, Comuni.Prov, Comuni.Cap, Comuni.CodComune, "
            "Componenti.Pref, Componenti.Tel, Componenti.Fax, Componenti.Email, Componenti.Rappresentante "
            "FROM Componenti, Comuni WHERE Componenti.GrupOpe = ? AND Componenti.Operatore = ? "
            "AND Comuni.CodComune = Componenti.CodComune"));
    s.Lega(1, ctx.GrupOpe).Lega(2, NumeroOperatore(ctx));
    return LeggiRighe(s);
}

Righe AttivitaProgetto(platform::Contesto& ctx)
{
    platform::Istruzione s(
        *ctx.DatabaseAperto,
        QStringLiteral(
            "SELECT IdAttivita, TipoAttivita, IdCorsoPadre, IdCorsoPrincipale, GrupOpe, Operatore, "
            "ProgrAttivita, AnnoInizio, ProgrAccorp, CodDiret, AnnGest, Componente, DenCorso, CodAsse, "
            "CodMisura, CodAzione, NumPratica, NumDetermina, DataDetermina FROM Corsi "
            "WHERE GrupOpe = ? AND Operatore = ? AND CodDiret = ? AND AnnGest = ? AND NumPratica = ? "
            "AND NumDetermina = ? AND DataDetermina = ? ORDER BY IdAttivita"));
    // The deed number and date are part of the filter, so activities of the same project under
    // another deed are left out. A null in either column matches no value, so such rows are left
    // out too.
    s.Lega(1, ctx.GrupOpe)
        .Lega(2, NumeroOperatore(ctx))
        .Lega(3, ctx.CodDiret.trimmed().toInt())
        .Lega(4, ctx.AnnGest)
        .Lega(5, ctx.NumPratica)
        .Lega(6, ctx.NumDetermina)
        .Lega(7, ctx.DataDetermina);
    Righe righe;
    while (s.Avanza()) {
        QStringList riga;
        for (int i = 0; i < s.NumeroColonne(); ++i) {
            // Uses Testo where the other lists go through TestoData: a field that arrives as a
            // date is given in ISO form, such as "2021-03-15", not as dd/mm/yyyy.
            riga << Testo(s.Valore(i));
        }
        righe << riga;
    }
    return righe;
}

int NumeroVociQuoteParte(platform::Database& db)
{
    // Counts the whole table, with no filter on project or operator.
    return db.ValoreScalare(QStringLiteral("SELECT COUNT(*) FROM Voci_Costo_QuoteParte")).toInt();
}

int NumeroQuoteAttivita(platform::Contesto& ctx, const QString& progrGiustificativo, long idAttivita)
{
    // The activity number is part of the filter, so shares of the same voucher given to other
    // activities are not counted.
    return ctx.DatabaseAperto
        ->ValoreScalare(
            QStringLiteral("SELECT COUNT(*) FROM QuoteParte WHERE GrupOpe = ? AND Operatore = ? "
                           "AND ProgrGiustificativo = ? AND IdAttivita = ?"),
            {ctx.GrupOpe, NumeroOperatore(ctx), progrGiustificativo, static_cast<qlonglong>(idAttivita)})
        .toInt();
}

double ImportoRimanente(platform::Contesto& ctx, const QString& progrGiustificativo)
{
    // A voucher that is not found and one with an empty amount both give 0, the same as a voucher
    // fully used up.
    return ctx.DatabaseAperto
        ->ValoreScalare(QStringLiteral("SELECT ImportoRimanenteEuro FROM Giustificativi WHERE GrupOpe = ? "
                                       "AND Operatore = ? AND ProgrGiustificativo = ?"),
                        {ctx.GrupOpe, NumeroOperatore(ctx), progrGiustificativo})
        .toDouble();
}

} // namespace home
