/*
 * Fills Word templates from the expense-document tables for two prints: one operator's register of
 * a period and the partners' share report of a project. Both run their queries through
 * platform::Istruzione, turn the values into cell text with the small helpers at the top, put that
 * text at marks in a DocumentoWord, then save the result and show it. The helpers throw
 * platform::Errore on a missing mark or a null that must be printed, and the prints catch it and
 * show one message. The context is shared state: it supplies operator and project, and the share
 * report writes the current activity into it before the front page reads it.
 */
#include "documents/StampeWord.h"

#include <optional>

#include <QDir>
#include <QFileInfo>

#include "documents/StampeGiustificativi.h"
#include "frame/Formattazione.h"
#include "platform/Centesimi.h"
#include "platform/Convenzioni.h"
#include "platform/Database.h"
#include "platform/Errore.h"

namespace documents {

namespace {

using platform::CarattereWord;
using platform::CellaWord;
using platform::DocumentoWord;
using platform::RigaWord;

const QString Crlf = QStringLiteral("\r\n");
const QString FormatoImporto = QStringLiteral("###,##0.00");
const QString TimesNewRoman = QStringLiteral("times new roman");
// Must stay below TimesNewRoman: constants of one source file are initialized in the order they
// are written, and this one copies that name. It is also the character Sostituisci uses when the
// caller gives none.
const CarattereWord Testo12{.nome = TimesNewRoman, .dimensione = 12};
const CarattereWord Grassetto14{.nome = TimesNewRoman, .dimensione = 14, .grassetto = true};

constexpr long ErroreSegnaposto = 5941;
constexpr long UsoNonValidoNull = 94;

// Checks the file before opening it, so that a missing template ends as a FileNonTrovato error
// carrying the full path, which the calling print can show to the user.
DocumentoWord ApriModello(platform::Contesto& ctx, const QString& nome)
{
    const QString percorso = ctx.PercorsoInCartellaProgramma(nome);
    if (!QFileInfo::exists(percorso)) {
        throw platform::Errore(
            platform::Errore::FileNonTrovato,
            QStringLiteral("File non trovato: %1").arg(QDir::toNativeSeparators(percorso)));
    }
    return DocumentoWord(percorso);
}

// Every mark a template must hold: a missing one stops the print.
void Richiedi(bool trovato, const QString& segnaposto)
{
    if (!trovato) {
        throw platform::Errore(ErroreSegnaposto,
                               QStringLiteral("Segnaposto non trovato nel modello: %1").arg(segnaposto));
    }
}

// The replacement runs first and its outcome is what Richiedi tests, so one call both writes the
// text and guarantees that the mark was there. Callers may therefore chain replacements without
// looking at any result.
void Sostituisci(DocumentoWord& documento, const QString& segnaposto, const QString& testo,
                 const CarattereWord& carattere = Testo12)
{
    Richiedi(documento.SostituisciSegnaposto(segnaposto, testo, carattere), segnaposto);
}

// Covers both a variant that was never set and a null read from the database. A text that is
// present but empty is not null, so TestoRichiesto lets it through.
bool Nullo(const QVariant& valore)
{
    return !valore.isValid() || valore.isNull();
}

// A field that must have a value to be printed.
QString TestoRichiesto(const QVariant& valore)
{
    if (Nullo(valore)) {
        throw platform::Errore(UsoNonValidoNull,
                               QStringLiteral("Un dato necessario alla stampa non è presente in base dati."));
    }
    return valore.toString();
}

// Accepts the forms a date may arrive in: a date, a date with time, or text. Of a text only the
// first ten characters count, so "2021-03-05 00:00:00" is read as "2021-03-05". A null or a text
// that is no ISO date gives an invalid QDate, not an error.
QDate Data(const QVariant& valore)
{
    if (Nullo(valore)) {
        return {};
    }
    if (valore.typeId() == QMetaType::QDate) {
        return valore.toDate();
    }
    if (valore.typeId() == QMetaType::QDateTime) {
        return valore.toDateTime().date();
    }
    return QDate::fromString(valore.toString().left(10), Qt::ISODate);
}

// An invalid date turns into an empty text, so a null date leaves its cell blank. Use
// DataRichiesta where a null has to stop the print.
QString TestoData(const QVariant& valore)
{
    return Data(valore).toString(platform::FormatoData);
}

QString DataRichiesta(const QVariant& valore)
{
    // Called just for its exception on a null; the text it returns is not needed, because
    // TestoData reads the value again in date form.
    TestoRichiesto(valore);
    return TestoData(valore);
}

QString Importo(const QVariant& valore)
{
    return frame::FormattaImporto(valore, FormatoImporto);
}

// The same pairing as DataRichiesta: the null check comes first, then the shared amount format.
// The share report uses it for the amounts that every row must have.
QString ImportoRichiesto(const QVariant& valore)
{
    TestoRichiesto(valore);
    return Importo(valore);
}

// A field as it reads; a number with decimals in the program's writing ("12,5").
QString Testo(const QVariant& valore)
{
    if (Nullo(valore)) {
        return QString();
    }
    return valore.typeId() == QMetaType::Double ? frame::TestoNumeroMacchina(valore) : valore.toString();
}

// Shows the finished document and waits for the user's OK; debug mode says it is only shown.
void MostraDocumento(platform::Contesto& ctx, const QString& percorso, const QString& avvisoDebug)
{
    if (ctx.ModalitaDebug()) {
        ctx.messaggi.Mostra(avvisoDebug);
    }
    // A document that cannot be opened raises an error here, before the wait message, so the user
    // is not asked to confirm a print that never appeared. The file itself has already been saved
    // by the caller.
    if (!DocumentoWord::Apri(ctx.apritoreUrl, percorso, QString())) {
        throw platform::Errore(
            platform::Errore::FileNonTrovato,
            QStringLiteral("Impossibile aprire il documento %1").arg(QDir::toNativeSeparators(percorso)));
    }
    ctx.messaggi.Mostra(QStringLiteral("Attendere che la stampa sia avvenuta prima di premere 'OK'."),
                        QStringLiteral("Attesa conferma..."), platform::Icona::Domanda);
}

// A print that could not go on: what failed, and on a second line why, in the user's words.
void MostraGuasto(platform::Contesto& ctx, const QString& testo, const platform::Errore& errore)
{
    ctx.messaggi.Mostra(testo + QLatin1Char('\n') + errore.Descrizione(), QString(),
                        platform::Icona::Critico);
}

// The data folder set in the context wins; when it is empty the document goes next to the program.
// The name is joined with Qt's forward slashes, whichever separators the folder was written with.
QString PercorsoUscita(platform::Contesto& ctx, const QString& nome)
{
    QString cartella = ctx.CartellaDati.isEmpty() ? ctx.CartellaProgramma() : ctx.CartellaDati;
    return QDir(QDir::fromNativeSeparators(cartella)).filePath(nome);
}

// --- the register ---

struct Sezione
{
    // Forms the mark of the section's table row, so "f" fills the row holding "<f1>". The letter
    // "c" also makes the register bind months and years instead of dates.
    QString lettera;
    // Its placeholders must come with the period first and the operator second, because the
    // register appends the operator's two values to the period's list before binding.
    QString sql;
    // The columns of the query, each with its kind: "t" text, "d" date, "i" amount.
    QString tipi;
};

// Eleven columns, shared by the sections "f" and "d". Their order is tied to the kinds
// "ttdttttiiid" given with each query: the third is a date, the eighth to the tenth are amounts,
// the last is a date again. Moving a column means moving its letter too.
const QString ColonneFatture = QStringLiteral(
    "Giustificativi.ProgrGiustificativo, Giustificativi.NumFattura, Giustificativi.Data, "
    "Giustificativi.Riferimento, Giustificativi.Riferimento_CodFisc, Giustificativi.Descrizione, "
    "ModPag.DesPagStampa, Giustificativi.ImponibileTotEuro, Giustificativi.IVATotEuro, "
    "Giustificativi.AltriOneriEuro, Giustificativi.DataQuietanza");
// The last seven columns of the sections "c" and "a". Each query puts two of its own in front, the
// progressive number and then the reference month or the date, which makes nine in all.
const QString ColonneAltri = QStringLiteral(
    "Giustificativi.Riferimento, Giustificativi.Riferimento_CodFisc, Giustificativi.Descrizione, "
    "ModPag.DesPagStampa, Giustificativi.ImportoTotaleEuro, Giustificativi.AltriOneriEuro, "
    "Giustificativi.DataQuietanza");
// Being an inner join, it leaves out of the register a document whose payment code has no row in
// ModPag.
const QString DaModPag =
    QStringLiteral(" FROM Giustificativi INNER JOIN ModPag ON ModPag.CodPag = Giustificativi.CodPag");
const QString DelOperatore =
    QStringLiteral(" AND Giustificativi.GrupOpe = ? AND Giustificativi.Operatore = ?");
// Both bounds belong to the period. A document without a date fails both comparisons and is left
// out, which is the difference from NelPeriodoOSenzaData.
const QString NelPeriodo = QStringLiteral(" AND Giustificativi.Data >= ? AND Giustificativi.Data <= ?");
// The outer parentheses are needed: AND binds tighter than OR, so without them every undated
// document would come through, whatever its type or operator.
const QString NelPeriodoOSenzaData = QStringLiteral(
    " AND ((Giustificativi.Data >= ? AND Giustificativi.Data <= ?) OR Giustificativi.Data IS NULL)");
const QString Ordine = QStringLiteral(" ORDER BY Giustificativi.ProgrGiustificativo");

// Pay statements by the month and year of their reference month, never by their date.
const QString NeiMesi =
    QStringLiteral(" AND ((CAST(substr(Giustificativi.MeseRiferimento, 1, 2) AS INTEGER) >= ?"
                   " AND CAST(substr(Giustificativi.MeseRiferimento, 4, 4) AS INTEGER) >= ?"
                   " OR CAST(substr(Giustificativi.MeseRiferimento, 4, 4) AS INTEGER) > ?)"
                   " AND (CAST(substr(Giustificativi.MeseRiferimento, 1, 2) AS INTEGER) <= ?"
                   " AND CAST(substr(Giustificativi.MeseRiferimento, 4, 4) AS INTEGER) <= ?"
                   " OR CAST(substr(Giustificativi.MeseRiferimento, 4, 4) AS INTEGER) < ?))");

// Runs one register query and turns each record into a table row. The values are bound by
// position, so their number and order must match the query's placeholders. A query without records
// gives an empty vector, which the register uses to tell whether the whole period is empty.
std::vector<RigaWord> LeggiSezione(platform::Contesto& ctx, const Sezione& sezione,
                                   const QVariantList& valori)
{
    platform::Istruzione lettura(ctx.BaseDatiAperta(), sezione.sql);
    lettura.LegaTutti(valori);
    std::vector<RigaWord> righe;
    while (lettura.Avanza()) {
        RigaWord riga;
        // The string of kinds, not the query, decides how many columns are read, so a column
        // without a letter would never reach the table.
        for (int colonna = 0; colonna < sezione.tipi.size(); ++colonna) {
            const QVariant valore = lettura.Valore(colonna);
            switch (sezione.tipi.at(colonna).toLatin1()) {
            case 'd':
                riga.push_back({TestoData(valore)});
                break;
            case 'i':
                riga.push_back({QStringLiteral("€ ") + Importo(valore), false, true});
                break;
            default:
                riga.push_back({Testo(valore)});
                break;
            }
        }
        righe.push_back(std::move(riga));
    }
    return righe;
}

// --- the partners' share report ---

struct Intestatario
{
    QString grupOpe;
    // Kept as the variant read from the database, so RigheQuote can bind it back as it came; it
    // becomes text just for the holder's heading.
    QVariant operatore;
    QString denominazione;
};

// Lists the partners named on the documents that have shares in the current project. A document
// joined to several shares would repeat its partner, hence DISTINCT. Rows lacking one of the three
// fields are dropped: RigheQuote compares the partner codes with "=", which never matches a null.
std::vector<Intestatario> LeggiIntestatari(platform::Contesto& ctx)
{
    platform::Istruzione lettura(
        ctx.BaseDatiAperta(),
        QStringLiteral("SELECT DISTINCT Giustificativi.GrupOpePartner, Giustificativi.OperatorePartner, "
                       "Giustificativi.DenominazioneSede FROM Giustificativi "
                       "INNER JOIN QuoteParte ON QuoteParte.GrupOpe = Giustificativi.GrupOpe "
                       "AND QuoteParte.Operatore = Giustificativi.Operatore "
                       "AND QuoteParte.ProgrGiustificativo = Giustificativi.ProgrGiustificativo "
                       "INNER JOIN Corsi ON Corsi.IdAttivita = QuoteParte.IdAttivita "
                       "WHERE Corsi.NumPratica = ? AND Giustificativi.GrupOpePartner IS NOT NULL "
                       "AND Giustificativi.OperatorePartner IS NOT NULL "
                       "AND Giustificativi.DenominazioneSede IS NOT NULL "
                       "ORDER BY Giustificativi.GrupOpePartner, Giustificativi.OperatorePartner, "
                       "Giustificativi.DenominazioneSede"));
    lettura.Lega(1, ctx.NumPratica);
    std::vector<Intestatario> intestatari;
    while (lettura.Avanza()) {
        intestatari.push_back({lettura.Testo(0), lettura.Valore(1), lettura.Testo(2)});
    }
    return intestatari;
}

// The macro cost items in their display order, each giving one table per holder. The code stays a
// variant to be bound back in RigheQuote. Code 17 is excluded here, so shares booked under it
// appear in no table. An item without a description stops the print.
std::vector<std::pair<QVariant, QString>> LeggiMacroVoci(platform::Contesto& ctx)
{
    platform::Istruzione lettura(ctx.BaseDatiAperta(),
                                 QStringLiteral("SELECT Cod_MacroVoce, Descrizione FROM MacroVoci_Costo "
                                                "WHERE Cod_MacroVoce <> 17 ORDER BY Cod_MacroVoce_Visual"));
    std::vector<std::pair<QVariant, QString>> voci;
    while (lettura.Avanza()) {
        voci.emplace_back(lettura.Valore(0), TestoRichiesto(lettura.Valore(1)));
    }
    return voci;
}

// The share rows of one table and its total row.
std::vector<RigaWord> RigheQuote(platform::Contesto& ctx, long idAttivita, const QVariant& macroVoce,
                                 const Intestatario& intestatario)
{
    // The fields are read below by column number, so a column inserted in the middle would shift
    // every later one; a new one belongs at the end. The left join keeps a share whose cost item
    // is not in Voci_Costo_QuoteParte: its description is then null and TestoRichiesto stops the
    // print, where an inner join would silently drop the row and lower the total.
    platform::Istruzione lettura(
        ctx.BaseDatiAperta(),
        QStringLiteral(
            "SELECT TipoGiustif.Descr, Giustificativi.NumFattura, Giustificativi.Data, "
            "Giustificativi.MeseRiferimento, Giustificativi.Riferimento, Giustificativi.ImportoTotaleEuro, "
            "QuoteParte.QuotaParteEuro, Giustificativi.ImponibileTotEuro, Giustificativi.IVATotEuro, "
            "Giustificativi.DataQuietanza, ModPag.DesPagStampa, Voci_Costo_QuoteParte.Descrizione, "
            "QuoteParte.Cod_MacroVoce, QuoteParte.ProgrGiustificativo, Corsi.IdAttivita, "
            "Giustificativi.AltriOneriEuro, QuoteParte.Cod_VoceCosto "
            "FROM QuoteParte INNER JOIN Corsi ON Corsi.IdAttivita = QuoteParte.IdAttivita "
            "INNER JOIN Giustificativi ON Giustificativi.GrupOpe = QuoteParte.GrupOpe "
            "AND Giustificativi.Operatore = QuoteParte.Operatore "
            "AND Giustificativi.ProgrGiustificativo = QuoteParte.ProgrGiustificativo "
            "INNER JOIN TipoGiustif ON TipoGiustif.CodTipo = Giustificativi.TipoGiustif "
            "INNER JOIN ModPag ON ModPag.CodPag = Giustificativi.CodPag "
            "LEFT JOIN Voci_Costo_QuoteParte ON Voci_Costo_QuoteParte.Cod_MacroVoce = "
            "QuoteParte.Cod_MacroVoce "
            "AND Voci_Costo_QuoteParte.Cod_VoceCosto = QuoteParte.Cod_VoceCosto "
            "WHERE Corsi.IdAttivita = ? AND QuoteParte.Cod_MacroVoce = ? "
            "AND Giustificativi.GrupOpePartner = ? AND Giustificativi.OperatorePartner = ? "
            "ORDER BY QuoteParte.Cod_VoceCosto, QuoteParte.ProgrGiustificativo"));
    lettura.LegaTutti(
        {static_cast<qlonglong>(idAttivita), macroVoce, intestatario.grupOpe, intestatario.operatore});
    std::vector<RigaWord> righe;
    platform::SommaImporti totale;
    while (lettura.Avanza()) {
        const QString tipo = TestoRichiesto(lettura.Valore(0));
        // Compared before the type is put in lower case for printing. A pay statement shows its
        // reference month in the date column, and its own date may be null; any other document
        // must have a date.
        const bool cedolino = tipo == QLatin1String("CEDOLINO");
        // VAT and other charges share one printed column, so they are summed per row: 22.00 of VAT
        // and 3.50 of charges print as a single 25.50. The sum starts anew for each record, unlike
        // the total declared outside the loop.
        platform::SommaImporti ivaEOneri;
        ivaEOneri.Aggiungi(frame::ConvertiDouble(lettura.Valore(8)));
        ivaEOneri.Aggiungi(frame::ConvertiDouble(lettura.Valore(15)));
        // Thirteen cells in the order of the headings listed in AggiungiECompilaIntestazioni. The
        // last two, the recognized amount and the number of stamped documents, are left blank. A
        // null in a required field throws here, and with it ends the whole report, not just this
        // row.
        righe.push_back({{RiscriviInMinuscolo(TestoRichiesto(lettura.Valore(11)))},
                         {tipo.toLower()},
                         {Testo(lettura.Valore(1))},
                         {cedolino ? TestoRichiesto(lettura.Valore(3)) : DataRichiesta(lettura.Valore(2))},
                         {Testo(lettura.Valore(4))},
                         {ImportoRichiesto(lettura.Valore(5)), false, true},
                         {ImportoRichiesto(lettura.Valore(6)), false, true},
                         {ImportoRichiesto(lettura.Valore(7)), false, true},
                         {Importo(ivaEOneri.Valore()), false, true},
                         {DataRichiesta(lettura.Valore(9))},
                         {RiscriviInMinuscolo(TestoRichiesto(lettura.Valore(10)))},
                         {},
                         {}});
        // Adds the raw share, not its printed text. The value cannot be null at this point, since
        // ImportoRichiesto has already checked the same column while the row was built.
        totale.Aggiungi(lettura.Valore(6));
    }
    // Has as many cells as a share row; just the label and cell 6, under the shares, are filled.
    // It is added even when no share was read, so every table ends with a total and RiempiRighe
    // never receives an empty list from here.
    RigaWord rigaTotale(13);
    rigaTotale[0] = {QStringLiteral("Totale"), true};
    rigaTotale[6] = {Importo(totale.Valore()), true, true};
    righe.push_back(std::move(rigaTotale));
    return righe;
}

} // namespace

// Adds the row with its placeholders still in it; the caller has to fill or clear them afterwards,
// as AggiungiSezTotale does.
void AggiungiRigaQQPP(platform::Contesto& ctx, DocumentoWord& documento)
{
    Richiedi(documento.InserisciPezzo(QStringLiteral("<tag-sezione>"), ApriModello(ctx, ModelloQQPPRiga)),
             QStringLiteral("<tag-sezione>"));
}

void AggiungiSezTotale_OLD(platform::Contesto& ctx, DocumentoWord& documento)
{
    Richiedi(documento.InserisciPezzo(QStringLiteral("<tag-sezione>"), ApriModello(ctx, ModelloQQPPTotale)),
             QStringLiteral("<tag-sezione>"));
}

void AggiungiSezTotale(platform::Contesto& ctx, DocumentoWord& documento)
{
    // The row has to be inserted first, because the marks replaced below come with it.
    AggiungiRigaQQPP(ctx, documento);
    Sostituisci(documento, QStringLiteral("<dvc1>"), QStringLiteral("TOTALE"),
                {.nome = TimesNewRoman, .dimensione = 16, .grassetto = true});
    // Together with "<dvc1>" these twelve marks make the thirteen columns. Column 15 is the share
    // column, the seventh: it receives a new mark for the total to be written later, while the
    // others are emptied so that no placeholder is left in the document.
    for (int colonna = 10; colonna <= 21; ++colonna) {
        Sostituisci(documento, QStringLiteral("<n%1>").arg(colonna),
                    colonna == 15 ? QStringLiteral("<..t1>") : QString());
    }
    Richiedi(documento.EliminaParagrafo(QStringLiteral("<tag-riga>")), QStringLiteral("<tag-riga>"));
}

void AggiungiECompilaIntestazioni(platform::Contesto& ctx, DocumentoWord& documento)
{
    Richiedi(documento.InserisciPezzo(QStringLiteral("<tag-riga>"), ApriModello(ctx, ModelloQQPPRiga)),
             QStringLiteral("<tag-riga>"));
    const QString intestazioni[] = {
        QStringLiteral("Descrizione"),         QStringLiteral("Tipo doc."),
        QStringLiteral("Num. doc."),           QStringLiteral("Data doc."),
        QStringLiteral("Riferimento"),         QStringLiteral("Importo doc."),
        QStringLiteral("Quota parte"),         QStringLiteral("Imponibile"),
        QStringLiteral("IVA / oneri diversi"), QStringLiteral("Data pagamento"),
        QStringLiteral("Modalità pagamento"),  QStringLiteral("Importo riconosciuto"),
        QStringLiteral("N° doc. vidimati")};
    Sostituisci(documento, QStringLiteral("<dvc1>"), intestazioni[0]);
    // Column 10 takes the second heading, since the first has gone into "<dvc1>": 10 - 9 = 1, and
    // so on up to 21 - 9 = 12, the last of the thirteen.
    for (int colonna = 10; colonna <= 21; ++colonna) {
        Sostituisci(documento, QStringLiteral("<n%1>").arg(colonna), intestazioni[colonna - 9]);
    }
}

void InserisciInterruzioneDiPagina(DocumentoWord& documento)
{
    Richiedi(documento.InserisciInterruzionePagina(QStringLiteral("<tag-sezione>"), true),
             QStringLiteral("<tag-sezione>"));
}

// Meant for descriptions stored in capitals: "BONIFICO BANCARIO" becomes "Bonifico bancario".
// Abbreviations and names are lowered as well, so "IVA" becomes "Iva".
QString RiscriviInMinuscolo(const QString& testo)
{
    if (testo.isEmpty()) {
        return testo;
    }
    return testo.left(1).toUpper() + testo.mid(1).toLower();
}

// With width 4, "ABCDEF" weighs 2 after A and 4 after B; the walk stops at position 2 and the
// result is "ABC". In "aBcdef" the a brings the weight to 1, B adds 1 on that odd weight, c and d
// bring it to 4, and the result is "aBcde". Each character weighs at least 1, so a text longer
// than the width always reaches the stop before its end.
QString RiduciStringa(const QString& testo, int larghezza)
{
    if (testo.size() <= larghezza) {
        return testo;
    }
    long peso = 0;
    qsizetype posizione = 0;
    for (; posizione < testo.size(); ++posizione) {
        if (peso >= larghezza) {
            break;
        }
        const QChar carattere = testo.at(posizione);
        // 1.5 rounded to even on the running weight: 2 on an even weight, 1 on an odd one.
        peso += carattere == carattere.toUpper() ? (peso % 2 == 0 ? 2 : 1) : 1;
    }
    // The walk stops before character number posizione + 1, which the result still holds.
    return testo.left(posizione + 1);
}

// Unlike LeggiSezione it needs no string of kinds: the query itself tells how many columns there
// are. The price is that dates and amounts get neither the program's date format nor the euro
// sign, so a query that wants them must format them itself.
bool CompilaSezioneGenerica(platform::Contesto& ctx, DocumentoWord& documento, const QString& segnaposto,
                            const QString& sql, const QVariantList& valori)
{
    platform::Istruzione lettura(ctx.BaseDatiAperta(), sql);
    lettura.LegaTutti(valori);
    std::vector<RigaWord> righe;
    while (lettura.Avanza()) {
        RigaWord riga;
        for (int colonna = 0; colonna < lettura.NumeroColonne(); ++colonna) {
            riga.push_back({Testo(lettura.Valore(colonna))});
        }
        righe.push_back(std::move(riga));
    }
    return documento.RiempiRighe(segnaposto, righe);
}

bool InserisciIntestazioneSezione(platform::Contesto& ctx, DocumentoWord& documento,
                                  const QString& segnaposto, const QString& fileIntestazione,
                                  int numeroSezione)
{
    const DocumentoWord intestazione = ApriModello(ctx, fileIntestazione);
    return documento.InserisciSezioneConIntestazione(segnaposto, intestazione, numeroSezione != 1);
}

// Works in two stages, each with its own error message: first the template and the period's
// bounds, then the operator, the four sections, the saving and the showing. Every way out before
// the last step returns an empty path.
QString StampaRegistroWord(platform::Contesto& ctx, const QDate& inizio, const QDate& fine)
{
    // Cleared before anything else, so that each early return below leaves the print marked as not
    // done.
    ctx.StampaEseguita = false;
    // Optional because the document is created inside the first try block and is still needed in
    // the second one.
    std::optional<DocumentoWord> documento;
    try {
        documento.emplace(ApriModello(ctx, ModelloRegistro));
        QString dataDa;
        QString dataA;
        // An open bound shows as "-" when the other one is set: from 1 March with an open end
        // gives that date and "-". When both are open, the real first and last dates of the table
        // are looked up instead.
        if (inizio != InizioPeriodoAperto) {
            dataDa = inizio.toString(platform::FormatoData);
            dataA = fine != FinePeriodoAperta ? fine.toString(platform::FormatoData) : QStringLiteral("-");
        } else if (fine != FinePeriodoAperta) {
            dataDa = QStringLiteral("-");
            dataA = fine.toString(platform::FormatoData);
        } else {
            // Every row of the table counts here, whatever its operator; a register without dated
            // documents has no bounds to show, and the question below tells it is empty.
            platform::Istruzione estremi(ctx.BaseDatiAperta(),
                                         QStringLiteral("SELECT MIN(Data), MAX(Data) FROM Giustificativi"));
            // An aggregate query without GROUP BY gives exactly one row, even on an empty table,
            // where both values are null; that is why the result of this step is not tested.
            estremi.Avanza();
            dataDa = TestoData(estremi.Valore(0));
            dataA = TestoData(estremi.Valore(1));
            if (dataDa.isEmpty() || dataA.isEmpty()) {
                dataDa = dataA = QStringLiteral("-");
            }
        }
        Sostituisci(*documento, QStringLiteral("<DataDa>"), dataDa);
        Sostituisci(*documento, QStringLiteral("<DataA>"), dataA);
    } catch (const platform::Errore& errore) {
        MostraGuasto(ctx, QStringLiteral("Impossibile preparare il registro dei giustificativi."), errore);
        return QString();
    }

    try {
        platform::Istruzione operatore(
            ctx.BaseDatiAperta(), QStringLiteral("SELECT GrupOpe, Operatore, Denominazione FROM Operatore "
                                                 "WHERE GrupOpe = ? AND Operatore = ?"));
        operatore.LegaTutti({ctx.GrupOpe, ctx.Operatore});
        QStringList righeOperatore;
        while (operatore.Avanza()) {
            righeOperatore << operatore.Testo(0) + operatore.Testo(1) + QStringLiteral(" - ") +
                                  operatore.Testo(2);
            if (operatore.Testo(0).isEmpty() || operatore.Testo(1).isEmpty() ||
                operatore.Testo(2).isEmpty()) {
                // An operator with a blank code or name counts as not found: emptying the list and
                // leaving the loop leads to the message just below.
                righeOperatore.clear();
                break;
            }
        }
        if (righeOperatore.isEmpty()) {
            ctx.messaggi.Mostra(QStringLiteral("Attenzione Non è' possibile trovare l'operatore. ERRORE"));
            return QString();
        }
        if (righeOperatore.size() > 1) {
            ctx.messaggi.Mostra(
                QStringLiteral("Attenzione Non è' possibile individuare un univoco operatore. ERRORE"));
            return QString();
        }
        Sostituisci(*documento, QStringLiteral("<Oper>"), righeOperatore.first());

        const QVariantList operatoreCorrente{ctx.GrupOpe, ctx.Operatore};
        const QVariantList periodo{inizio, fine};
        // Six values in the order of the placeholders in NeiMesi: month, year, year for each
        // bound. The year stands twice because a later year passes whatever its month. With a
        // start in November 2020, "03/2021" passes since 2021 > 2020, while "10/2020" fails since
        // 10 < 11 and the year is not greater. The day of either bound has no effect.
        const QVariantList mesi{inizio.month(), inizio.year(), inizio.year(),
                                fine.month(),   fine.year(),   fine.year()};
        // The order here is the order in the document, and the page-break marks are numbered by
        // it. In each query the period condition must come before the operator's, matching the
        // order in which the values are joined in the loop.
        const Sezione sezioni[] = {
            {QStringLiteral("f"),
             QStringLiteral("SELECT ") + ColonneFatture + DaModPag +
                 QStringLiteral(" WHERE Giustificativi.TipoGiustif = 1") + NelPeriodo + DelOperatore + Ordine,
             QStringLiteral("ttdttttiiid")},
            {QStringLiteral("c"),
             QStringLiteral("SELECT Giustificativi.ProgrGiustificativo, Giustificativi.MeseRiferimento, ") +
                 ColonneAltri + DaModPag + QStringLiteral(" WHERE Giustificativi.TipoGiustif = 2") + NeiMesi +
                 DelOperatore + Ordine,
             QStringLiteral("ttttttiid")},
            {QStringLiteral("d"),
             QStringLiteral("SELECT ") + ColonneFatture + DaModPag +
                 QStringLiteral(" WHERE Giustificativi.TipoGiustif = 4") + NelPeriodoOSenzaData +
                 DelOperatore + Ordine,
             QStringLiteral("ttdttttiiid")},
            {QStringLiteral("a"),
             QStringLiteral("SELECT Giustificativi.ProgrGiustificativo, Giustificativi.Data, ") +
                 ColonneAltri + DaModPag + QStringLiteral(" WHERE Giustificativi.TipoGiustif = 3") +
                 NelPeriodoOSenzaData + DelOperatore + Ordine,
             QStringLiteral("tdttttiid")},
        };
        bool conRighe = false;
        for (int indice = 0; indice < 4; ++indice) {
            const Sezione& sezione = sezioni[indice];
            const std::vector<RigaWord> righe = LeggiSezione(
                ctx, sezione, (sezione.lettera == QLatin1String("c") ? mesi : periodo) + operatoreCorrente);
            conRighe = conRighe || !righe.empty();
            const QString tag = QLatin1Char('<') + sezione.lettera + QStringLiteral("1>");
            // Runs for an empty section too, so the template must hold the marks of all four
            // sections even if the period has documents in just one.
            Richiedi(documento->RiempiRighe(tag, righe), tag);
            // Breaks go between sections, so four sections need three, with marks numbered 1 to 3;
            // nothing follows the last.
            if (indice < 3) {
                const QString interruzione = QStringLiteral("<tag-interruzione%1>").arg(indice + 1);
                Richiedi(documento->InserisciInterruzionePagina(interruzione), interruzione);
            }
        }
        // Asked once, after all four sections, and just when none of them had a row. Any answer
        // other than yes leaves before the saving, so no file is written.
        if (!conRighe &&
            ctx.messaggi.Mostra(
                QStringLiteral("Per il periodo selezionato non sono stati immessi giustificativi") + Crlf +
                    QStringLiteral("Continuare comunque?") + Crlf +
                    QStringLiteral(" (verrà stampato un modello vuoto)"),
                platform::Messaggi::TitoloApplicazione, platform::Icona::Nessuna,
                platform::Pulsanti::SiNo) != platform::Risposta::Si) {
            return QString();
        }
        const QString percorso = PercorsoUscita(ctx, QStringLiteral("Registro giustificativi.docx"));
        documento->Salva(percorso);
        MostraDocumento(ctx, percorso, QStringLiteral("Stampa a video."));
        // Set last: MostraDocumento throws when the document cannot be opened, and the flag must
        // then stay false.
        ctx.StampaEseguita = true;
        return percorso;
    } catch (const platform::Errore& errore) {
        MostraGuasto(ctx, QStringLiteral("Impossibile compilare il registro dei giustificativi."), errore);
        return QString();
    }
}

// Takes the activity's number and start year from the context, not from its parameters, so the
// caller must store them there first. Just the course name is passed in.
bool Compila_frontespizio(platform::Contesto& ctx, DocumentoWord& documento, const QString& denCorso)
{
    try {
        platform::Istruzione operatore(
            ctx.BaseDatiAperta(),
            QStringLiteral("SELECT Comuni.Denominazione, Operatore.GrupOpe, Operatore.Operatore, "
                           "Operatore.Denominazione FROM Operatore INNER JOIN Comuni "
                           "ON Comuni.CodComune = Operatore.CodComSL "
                           "WHERE Operatore.GrupOpe = ? AND Operatore.Operatore = ?"));
        operatore.LegaTutti({ctx.GrupOpe, ctx.Operatore});
        // The inner join gives no row either when the operator is unknown or when the commune of
        // its registered office is, which is why the message names both.
        if (!operatore.Avanza()) {
            ctx.messaggi.Mostra(
                QStringLiteral("Impossibile compilare il frontespizio: l'operatore o il "
                               "comune della sua sede legale non sono presenti in base dati."),
                QString(), platform::Icona::Esclamazione);
            return false;
        }
        const CarattereWord intestazione{.nome = TimesNewRoman, .dimensione = 12, .grassetto = true};
        // This replacement returns how many it made, so at least one page header must have held
        // the mark.
        Richiedi(documento.SostituisciInIntestazioni(QStringLiteral("<intestazione>"),
                                                     QStringLiteral("Mod. R/1 ") + ctx.TipoStampa,
                                                     intestazione) > 0,
                 QStringLiteral("<intestazione>"));
        const QString data =
            ctx.DataStampa.isEmpty() ? ctx.Oggi().toString(platform::FormatoData) : ctx.DataStampa;
        // A numeric code is printed as a plain number, so " 007 " becomes "7"; a code that is not
        // a number is printed exactly as it stands in the context.
        bool numero = false;
        const long codDiret = ctx.CodDiret.trimmed().toLong(&numero);
        const QString righe[] = {
            QStringLiteral("___________________"),
            QLatin1Char(' ') + data,
            frame::FormattaCampo(operatore.Valore(1), QStringLiteral("str")) +
                frame::FormattaCampo(operatore.Valore(2), QStringLiteral("num")) + QStringLiteral(" - ") +
                frame::FormattaCampo(operatore.Valore(3), QStringLiteral("str")),
            numero ? QString::number(codDiret) : ctx.CodDiret,
            ctx.AnnGest,
            ctx.NumPratica,
            ctx.Obiettivo,
            ctx.ProgrAttivita + QStringLiteral(" - ") + ctx.AnnoInizio + QStringLiteral(" - ") + denCorso,
        };
        // The position in the array is the number in the mark: "<n0>" takes the line of
        // underscores, "<n7>" the activity. The holder's heading goes on from there with "<n8>".
        for (int indice = 0; indice < 8; ++indice) {
            Sostituisci(documento, QStringLiteral("<n%1>").arg(indice), righe[indice]);
        }
        return true;
    } catch (const platform::Errore& errore) {
        MostraGuasto(ctx, QStringLiteral("Impossibile compilare il frontespizio."), errore);
        return false;
    }
}

// Builds one document per activity: front page, then for each holder a heading piece, one table
// per macro cost item and a closing piece. The first error ends the whole run, but documents
// already saved stay in the returned list.
QStringList StampaQQPP_Partner(platform::Contesto& ctx)
{
    ctx.StampaEseguita = false;
    QStringList scritti;
    try {
        const DocumentoWord soggetto = ApriModello(ctx, ModelloQQPPSoggetto);
        const DocumentoWord sezione = ApriModello(ctx, ModelloQQPPSezione);
        const DocumentoWord coda = ApriModello(ctx, ModelloQQPPCoda);
        struct Attivita
        {
            long id;
            QString progr;
            QString annoInizio;
            QString denCorso;
        };
        // All activities are read before the first document is begun, so a null in any of them
        // stops the print before anything is written.
        std::vector<Attivita> attivita;
        {
            platform::Istruzione lettura(
                ctx.BaseDatiAperta(), QStringLiteral("SELECT IdAttivita, ProgrAttivita, AnnoInizio, DenCorso "
                                                     "FROM Corsi WHERE NumPratica = ? AND AnnGest = ? "
                                                     "ORDER BY ProgrAttivita, IdAttivita"));
            lettura.LegaTutti({ctx.NumPratica, ctx.AnnGest});
            while (lettura.Avanza()) {
                attivita.push_back({static_cast<long>(lettura.Valore(0).toLongLong()),
                                    TestoRichiesto(lettura.Valore(1)), TestoRichiesto(lettura.Valore(2)),
                                    TestoRichiesto(lettura.Valore(3))});
            }
        }
        // The holders and the macro cost items are the project's, the same for every activity:
        // each is read once, when first needed.
        std::optional<std::vector<Intestatario>> intestatari;
        std::optional<std::vector<std::pair<QVariant, QString>>> macroVoci;
        for (const Attivita& corso : attivita) {
            // Opened anew for each activity because it becomes the document itself and is changed
            // in place. The three pieces opened above are just inserted from, so one copy of each
            // serves the whole run.
            DocumentoWord documento = ApriModello(ctx, ModelloQQPPTesta);
            // These three must be set before Compila_frontespizio, which prints the number and the
            // start year from the context. They keep the last activity's values after the report
            // ends.
            ctx.IdAttivita = corso.id;
            ctx.ProgrAttivita = corso.progr;
            ctx.AnnoInizio = corso.annoInizio;
            Compila_frontespizio(ctx, documento, corso.denCorso);
            const QString tagSezione = QStringLiteral("<tag-sezione>");
            if (!intestatari) {
                intestatari = LeggiIntestatari(ctx);
            }
            // The holders belong to the project, so one without shares in this activity still gets
            // its section, with tables that hold nothing but the total row.
            for (const Intestatario& intestatario : *intestatari) {
                // Every piece goes in at the same mark, which must still be found after each
                // insertion; it is removed just once, when the last holder is done.
                Richiedi(documento.InserisciPezzo(tagSezione, soggetto), tagSezione);
                Sostituisci(documento, QStringLiteral("<n8>"),
                            intestatario.grupOpe + intestatario.operatore.toString() + QStringLiteral(" - ") +
                                intestatario.denominazione,
                            Grassetto14);
                if (!macroVoci) {
                    macroVoci = LeggiMacroVoci(ctx);
                }
                for (const auto& [macroVoce, descrizione] : *macroVoci) {
                    Richiedi(documento.InserisciPezzo(tagSezione, sezione), tagSezione);
                    Sostituisci(documento, QStringLiteral("<tag-dmv>"), descrizione, Grassetto14);
                    // Each new table is the only one that still holds the row mark.
                    Richiedi(documento.RiempiRighe(QStringLiteral("<riga-quota>"),
                                                   RigheQuote(ctx, corso.id, macroVoce, intestatario)),
                             QStringLiteral("<riga-quota>"));
                }
                Richiedi(documento.InserisciPezzo(tagSezione, coda), tagSezione);
            }
            Richiedi(documento.EliminaParagrafo(tagSezione), tagSezione);
            const QString percorso =
                PercorsoUscita(ctx, QStringLiteral("Quote parte partner %1.docx").arg(corso.progr));
            documento.Salva(percorso);
            // Listed as soon as it is saved and before it is shown, so a document that then fails
            // to open is still reported as written.
            scritti << percorso;
            MostraDocumento(ctx, percorso, QStringLiteral("Stampa a video"));
        }
        ctx.StampaEseguita = true;
    } catch (const platform::Errore& errore) {
        ctx.StampaEseguita = false;
        MostraGuasto(ctx, QStringLiteral("Impossibile stampare le quote parte dei partner."), errore);
    }
    return scritti;
}

} // namespace documents
