/*
 * Prints the periodic declaration of spending as word-processor documents: a cover plus one
 * attachment for each activity of the project. Templates are opened and checked first, then every
 * attachment is filled, and only when all are ready are they saved, opened for the user and
 * returned as paths. An attachment is built around a single row mark: rows go in before it and the
 * total takes its place, so the total has to come last. Amounts come from shares frozen up to the
 * current period, summed while reading and turned into text when a row is written.
 */
#include "declaration/StampaDichiarazionePeriodica.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "declaration/StampaDichiarazione.h"
#include "documents/StampeWord.h"
#include "frame/Formattazione.h"
#include "frame/StampaReport.h"
#include "platform/Centesimi.h"
#include "platform/Database.h"
#include "platform/Errore.h"

namespace declaration {

namespace {

using platform::DocumentoWord;

const QString Carattere = QStringLiteral("times new roman");
const QString FormatoImporto = QStringLiteral("###,##0.00");
const QString TitoloStampa = QStringLiteral("Stampa Dichiarazione di spesa");

// Raised both when a template lacks one of its marks and when an attachment has no row mark left
// to insert at.
constexpr long ErroreSegnaposto = 5941;
constexpr long UsoNonValidoNull = 94;

// A value that must be there to be printed, as the word processor refused a Null.
QString TestoRichiesto(const QVariant& valore)
{
    // An invalid variant and a null one are refused alike, while a text that is present but empty
    // passes and prints as nothing.
    if (!valore.isValid() || valore.isNull()) {
        throw platform::Errore(UsoNonValidoNull, QStringLiteral("Uso non valido di Null"));
    }
    return valore.toString();
}

void Sostituisci(DocumentoWord& documento, const QString& segnaposto, const QString& testo,
                 qint16 dimensione = 12, qint16 grassetto = 0)
{
    // The frame routine takes the text before the placeholder, the reverse of this helper; both
    // are strings, so a swap would still compile.
    frame::SostituisciSegnapostoWord(documento, testo, segnaposto, Carattere, dimensione, grassetto, 0);
}

// Opens a template of the program folder and checks that it holds every mark the print writes
// at, so that a wrong template stops the print instead of leaving text out.
std::unique_ptr<DocumentoWord> ApriModello(platform::Contesto& ctx, const QString& nome,
                                           const QStringList& segni)
{
    const QString percorso = ctx.PercorsoInCartellaProgramma(nome);
    // Checked before the document is built, so that the message can name the full path of the
    // missing template.
    if (!QFileInfo::exists(percorso)) {
        throw platform::Errore(
            platform::Errore::FileNonTrovato,
            QStringLiteral("Modello non trovato: %1").arg(QDir::toNativeSeparators(percorso)));
    }
    auto modello = std::make_unique<DocumentoWord>(percorso);
    const QString testo = modello->Testo();
    // The comparison ignores case, so a template holding "<N.1>" satisfies "<n.1>". An empty list
    // asks only that the file exists and can be read, as for the cover.
    for (const QString& segno : segni) {
        if (!testo.contains(segno, Qt::CaseInsensitive)) {
            throw platform::Errore(ErroreSegnaposto,
                                   QStringLiteral("Segnaposto %1 non trovato nel modello %2")
                                       .arg(segno, QDir::toNativeSeparators(percorso)));
        }
    }
    return modello;
}

// The shares of the activity frozen with this period's code or an earlier one ("VUOTO" sorts
// after every code).
const QString CondizioneQuote =
    QStringLiteral(" QuoteParte.IdAttivita = ? AND QuoteParte.PeriodoStampato <= ?");

// A file-name component taken from the data: only letters, digits, blanks, "-" and "_" stay.
QString NomeSicuro(const QString& testo)
{
    QString nome;
    for (const QChar carattere : testo.trimmed()) {
        // "12/A" becomes "12_A". Separators and dots are replaced too, so a value from the data
        // can neither lead into another folder nor add an extension. An underscore falls in the
        // replaced group and comes out unchanged.
        nome += carattere.isLetterOrNumber() || carattere == QLatin1Char(' ') || carattere == QLatin1Char('-')
                    ? carattere
                    : QLatin1Char('_');
    }
    // A value that is empty or only blanks still gives a visible component, "_".
    return nome.isEmpty() ? QStringLiteral("_") : nome;
}

// What an attachment needs of its activity: the id selects the shares, progr goes into the file
// name and titolo into the heading.
struct Attivita
{
    long id = 0;
    QString progr;
    QString titolo;
};

std::vector<Attivita> AttivitaPratica(platform::Contesto& ctx)
{
    // IdAttivita settles the order between activities with the same ProgrAttivita, so repeated
    // prints give the attachments, and the names that depend on their order, in the same sequence.
    platform::Istruzione corsi(ctx.BaseDatiAperta(),
                               QStringLiteral("SELECT IdAttivita, ProgrAttivita, DenCorso FROM Corsi "
                                              "WHERE NumPratica = ? ORDER BY ProgrAttivita, IdAttivita"));
    // Parameters are numbered from 1, whereas the columns read below are numbered from 0.
    corsi.Lega(1, ctx.NumPratica);
    std::vector<Attivita> attivita;
    while (corsi.Avanza()) {
        attivita.push_back({static_cast<long>(corsi.Intero(0)), corsi.Testo(1), corsi.Testo(2)});
    }
    return attivita;
}

} // namespace

QString InizialeMaiuscola(const QString& testo)
{
    return documents::RiscriviInMinuscolo(testo);
}

void Compila_Intestazione(platform::Contesto& ctx, DocumentoWord& documento, const QString& titoloAttivita)
{
    // An operator code that is a number loses blanks and leading zeros: "007" prints as "7".
    // Anything else, such as "A12", is printed exactly as it stands.
    bool numero = false;
    const qlonglong operatore = ctx.Operatore.trimmed().toLongLong(&numero);
    Sostituisci(documento, QStringLiteral("<n.1>"),
                ctx.GrupOpe + (numero ? QString::number(operatore) : ctx.Operatore) + QStringLiteral(" - ") +
                    ctx.DenominazioneOperatore);
    Sostituisci(documento, QStringLiteral("<n.2>"), ctx.Periodo + QLatin1Char('/') + ctx.AnnoSolare);
    Sostituisci(documento, QStringLiteral("<n.3>"), titoloAttivita, 14, 1);
}

bool AggiungiCompilaMacrovoce(platform::Contesto& ctx, DocumentoWord& documento, const DocumentoWord& modello,
                              const RigaMacroVoce& riga)
{
    try {
        // Inserting before the mark keeps the mark in place for the next row. The placeholders are
        // filled straight away because the next macro-voce row brings the same "<m.1>" to "<m.3>"
        // again.
        if (!documento.InserisciPezzoPrima(SegnoRiga, modello)) {
            throw platform::Errore(ErroreSegnaposto, SegnoRiga);
        }
        Sostituisci(documento, QStringLiteral("<m.1>"), TestoRichiesto(riga.codMacroVoceVisual));
        Sostituisci(documento, QStringLiteral("<m.2>"), InizialeMaiuscola(TestoRichiesto(riga.descrizione)));
        Sostituisci(documento, QStringLiteral("<m.3>"), frame::FormattaImporto(riga.totale, FormatoImporto));
        return true;
    } catch (const platform::Errore&) {
        // Only the routine's name is shown; the description carried by the error is dropped here.
        ctx.messaggi.Mostra(QStringLiteral("ERRORE IN AggiungiCompilaMacrovoce"));
        return false;
    }
}

bool AggiungiCompilaVoceSpesa(platform::Contesto& ctx, DocumentoWord& documento, const DocumentoWord& modello,
                              const RigaVoceSpesa& riga)
{
    try {
        if (!documento.InserisciPezzoPrima(SegnoRiga, modello)) {
            throw platform::Errore(ErroreSegnaposto, SegnoRiga);
        }
        // The printed code joins both display codes: "2" and "3" give "2.3". Both are checked
        // before the replacement starts, so a Null in either leaves "<v.1>" untouched.
        Sostituisci(documento, QStringLiteral("<v.1>"),
                    TestoRichiesto(riga.codMacroVoceVisual) + QLatin1Char('.') +
                        TestoRichiesto(riga.codVoceCostoVisual));
        Sostituisci(documento, QStringLiteral("<v.2>"), InizialeMaiuscola(TestoRichiesto(riga.descrizione)));
        Sostituisci(documento, QStringLiteral("<v.3>"), frame::FormattaImporto(riga.totale, FormatoImporto));
        return true;
    } catch (const platform::Errore&) {
        ctx.messaggi.Mostra(QStringLiteral("ERRORE IN AggiungiCompilaVoceSpesa"));
        return false;
    }
}

bool AggiungiCompilaTotaleCosti(platform::Contesto& ctx, DocumentoWord& documento,
                                const DocumentoWord& modello, long idAttivita)
{
    try {
        // Unlike the rows, this piece replaces the mark. Once it is in, no further row can be
        // placed in the attachment.
        if (!documento.InserisciPezzo(SegnoRiga, modello)) {
            throw platform::Errore(ErroreSegnaposto, SegnoRiga);
        }
        // Reading QuoteParte directly, not the default query, counts every frozen share, including
        // those whose cost item has no display code. The total can therefore differ from the sum
        // of the macro-voce rows above it.
        const std::optional<double> somma =
            SommaQuoteDichiarate(ctx, idAttivita, QStringLiteral("QuoteParte"));
        // With no share the total is written with a comma whatever the machine's format.
        Sostituisci(documento, QStringLiteral("<t.1>"),
                    somma ? frame::FormattaImporto(*somma, FormatoImporto) : QStringLiteral("0,00"));
        return true;
    } catch (const platform::Errore&) {
        ctx.messaggi.Mostra(QStringLiteral("ERRORE IN AggiungiCompilaTotaleCosti"));
        return false;
    }
}

void Compila_Conto_Economico(platform::Contesto& ctx, DocumentoWord& documento,
                             const DocumentoWord& modelloMacroVoce, const DocumentoWord& modelloVoceSpesa,
                             long idAttivita)
{
    // The running sum stays in its own type while shares are read; riga.totale is set from it only
    // when the row is written.
    struct Voce
    {
        RigaVoceSpesa riga;
        platform::SommaImporti somma;
    };
    // The index of voci belongs to its macro-voce, so the same Cod_VoceCosto under two macro-voci
    // gives two separate rows.
    struct MacroVoce
    {
        RigaMacroVoce riga;
        platform::SommaImporti somma;
        std::vector<Voce> voci;
        std::map<qlonglong, std::size_t> indiceVoci;
    };
    // Everything is read and summed before the first row is written, because a macro-voce row
    // carries its total yet stands above the voci that make it up.
    std::vector<MacroVoce> macroVoci;
    try {
        // The inner join with the display codes leaves out the cost items that have none.
        platform::Istruzione quote(
            ctx.BaseDatiAperta(),
            QStringLiteral(
                "SELECT QuoteParte.Cod_MacroVoce, Visual.Cod_MacroVoce_Visual, MacroVoci_Costo.Descrizione, "
                "QuoteParte.Cod_VoceCosto, Visual.Cod_VoceCosto_Visual, Voci_Costo_QuoteParte.Descrizione, "
                "QuoteParte.QuotaParteEuro FROM QuoteParte "
                "INNER JOIN Qry_Voci_Costo_QuoteParte_Visual AS Visual "
                "ON Visual.Cod_MacroVoce = QuoteParte.Cod_MacroVoce AND Visual.Cod_VoceCosto = "
                "QuoteParte.Cod_VoceCosto "
                "LEFT JOIN MacroVoci_Costo ON MacroVoci_Costo.Cod_MacroVoce = QuoteParte.Cod_MacroVoce "
                "LEFT JOIN Voci_Costo_QuoteParte ON Voci_Costo_QuoteParte.Cod_MacroVoce = "
                "QuoteParte.Cod_MacroVoce "
                "AND Voci_Costo_QuoteParte.Cod_VoceCosto = QuoteParte.Cod_VoceCosto WHERE") +
                CondizioneQuote +
                QStringLiteral(" ORDER BY Visual.Cod_MacroVoce_Visual, Visual.Cod_VoceCosto_Visual, "
                               "QuoteParte.Cod_MacroVoce, QuoteParte.Cod_VoceCosto"));
        // The values follow the order of the question marks in CondizioneQuote: activity first,
        // then period. The codes compare as text, so with "20232" a share frozen as "20231" is
        // included and one frozen as "20241" is not.
        quote.LegaTutti({static_cast<qlonglong>(idAttivita), CodicePeriodo(ctx)});
        std::map<qlonglong, std::size_t> indiceMacroVoci;
        while (quote.Avanza()) {
            const qlonglong codMacroVoce = quote.Intero(0);
            // The current size is the position the new element is about to take: the third
            // distinct code is stored with index 2. A code already met keeps its index and nothing
            // is added. Indices stay valid when the vector grows, where pointers to its elements
            // would not.
            auto [trovata, nuova] = indiceMacroVoci.try_emplace(codMacroVoce, macroVoci.size());
            if (nuova) {
                MacroVoce letta;
                letta.riga.codMacroVoceVisual = quote.Valore(1);
                letta.riga.descrizione = quote.Valore(2);
                macroVoci.push_back(std::move(letta));
            }
            // Taken after the possible push_back, which may move the elements; the reference must
            // not be kept for the next share.
            MacroVoce& macroVoce = macroVoci[trovata->second];
            // Each share is added here and once more to its voce below, so shares of 10 and 5 in
            // one voce and 20 in another give 35 here, and 15 and 20 on the voce rows.
            macroVoce.somma.Aggiungi(quote.Valore(6));
            auto [voceTrovata, voceNuova] =
                macroVoce.indiceVoci.try_emplace(quote.Intero(3), macroVoce.voci.size());
            if (voceNuova) {
                Voce letta;
                letta.riga.codMacroVoceVisual = quote.Valore(1);
                letta.riga.codVoceCostoVisual = quote.Valore(4);
                letta.riga.descrizione = quote.Valore(5);
                macroVoce.voci.push_back(std::move(letta));
            }
            macroVoce.voci[voceTrovata->second].somma.Aggiungi(quote.Valore(6));
        }
    } catch (const platform::Errore&) {
        // No row has been written at this point, so a failed reading leaves the attachment without
        // rows, not with part of them.
        ctx.messaggi.Mostra(QStringLiteral("Compila_Conto_Economico"),
                            QStringLiteral("Compila_Conto_Economico"));
        return;
    }
    // The vectors keep the order in which codes were first met, which is the query's order by
    // display code; the maps serve only for lookup.
    for (MacroVoce& macroVoce : macroVoci) {
        macroVoce.riga.totale = macroVoce.somma.Valore();
        AggiungiCompilaMacrovoce(ctx, documento, modelloMacroVoce, macroVoce.riga);
        for (Voce& voce : macroVoce.voci) {
            voce.riga.totale = voce.somma.Valore();
            AggiungiCompilaVoceSpesa(ctx, documento, modelloVoceSpesa, voce.riga);
        }
    }
}

QStringList StampaDichiarazionePeriodica(platform::Contesto& ctx)
{
    // Pairs each finished document with its destination, so that saving can wait until all of them
    // have been filled.
    struct Uscita
    {
        QString percorso;
        std::unique_ptr<DocumentoWord> documento;
    };
    std::vector<Uscita> uscite;
    QStringList scritti;
    try {
        ctx.BaseDatiAperta();
        // Every template first: a missing or wrong one stops the print before anything is written.
        std::unique_ptr<DocumentoWord> copertina = ApriModello(
            ctx, ctx.GrupOpe == QLatin1String("A") ? ModelloCopertinaGruppoA : ModelloCopertinaAltriGruppi,
            {});
        const QStringList segniAllegato = {QStringLiteral("<n.1>"), QStringLiteral("<n.2>"),
                                           QStringLiteral("<n.3>"), SegnoRiga};
        // The document opened here is discarded: this call only checks the template early, and
        // each activity later opens a copy of its own to fill. The row and total templates below
        // are kept and shared by all attachments.
        ApriModello(ctx, ModelloAllegato, segniAllegato);
        const auto macroVoce =
            ApriModello(ctx, ModelloRigaMacroVoce,
                        {QStringLiteral("<m.1>"), QStringLiteral("<m.2>"), QStringLiteral("<m.3>")});
        const auto voceSpesa =
            ApriModello(ctx, ModelloRigaVoceSpesa,
                        {QStringLiteral("<v.1>"), QStringLiteral("<v.2>"), QStringLiteral("<v.3>")});
        const auto totale = ApriModello(ctx, ModelloTotale, {QStringLiteral("<t.1>")});

        // The cover is printed as its template holds it; the total is worked out all the same, and
        // a step that fails twice stops the print.
        try {
            // The first failure is shown by the retry itself and the second by the handler below,
            // so a step that fails twice gives two messages. The return there bypasses the general
            // error message, and no document has been saved yet.
            ConUnNuovoTentativo(ctx, QStringLiteral("Compila_Copertina"),
                                [&] { return Compila_Copertina(ctx, ctx.IdAttivita); });
        } catch (const platform::Errore& errore) {
            MostraErroreStampa(ctx, QStringLiteral("Compila_Copertina"), errore);
            return {};
        }

        const QDir cartella(QDir::fromNativeSeparators(ctx.CartellaDati.isEmpty() ? ctx.CartellaProgramma()
                                                                                  : ctx.CartellaDati));
        // Project "12/A", period "1" and year "2023" give "Dichiarazione spesa 12_A 1-2023", the
        // common start of every file name of this print.
        const QString radice = QStringLiteral("Dichiarazione spesa ") + NomeSicuro(ctx.NumPratica) +
                               QLatin1Char(' ') + NomeSicuro(ctx.Periodo) + QLatin1Char('-') +
                               NomeSicuro(ctx.AnnoSolare);
        // The cover goes in first because saving, opening and the returned list all follow this
        // order.
        uscite.push_back({cartella.filePath(radice + QStringLiteral(".docx")), std::move(copertina)});
        std::set<QString> nomi;
        for (const Attivita& attivita : AttivitaPratica(ctx)) {
            auto documento = ApriModello(ctx, ModelloAllegato, segniAllegato);
            Compila_Intestazione(ctx, *documento, attivita.titolo);
            Compila_Conto_Economico(ctx, *documento, *macroVoce, *voceSpesa, attivita.id);
            AggiungiCompilaTotaleCosti(ctx, *documento, *totale, attivita.id);
            QString nome = radice + QStringLiteral(" allegato ") + NomeSicuro(attivita.progr);
            // Compared after cleaning, since different numbers such as "1/a" and "1_a" can end up
            // as the same name. The first activity keeps the plain name; a later one with id 9
            // gets " (9)" added, so it does not overwrite the first file.
            if (!nomi.insert(nome).second) {
                // Two management years may number their activities alike.
                nome += QStringLiteral(" (%1)").arg(attivita.id);
            }
            uscite.push_back({cartella.filePath(nome + QStringLiteral(".docx")), std::move(documento)});
        }
        // Each document is written whole under a temporary name; a failure takes back the
        // documents of this print already written.
        for (const Uscita& uscita : uscite) {
            try {
                uscita.documento->Salva(uscita.percorso);
            } catch (const platform::Errore&) {
                // The list holds only documents whose saving was completed; the one that failed
                // was never added to it.
                for (const QString& scritto : std::as_const(scritti)) {
                    QFile::remove(scritto);
                }
                // Passes the same error on to the outer handler, which shows its description and
                // returns an empty list.
                throw;
            }
            scritti << uscita.percorso;
        }
    } catch (const platform::Errore& errore) {
        ctx.messaggi.Mostra(QStringLiteral("Errore durante la stampa della dichiarazione di spesa.") +
                                QStringLiteral("\r\n") + errore.Descrizione(),
                            TitoloStampa, platform::Icona::Critico);
        return {};
    }

    for (const QString& percorso : std::as_const(scritti)) {
        if (ctx.ModalitaDebug()) {
            ctx.messaggi.Mostra(QStringLiteral("Stampa a video."));
        }
        // A document that cannot be opened is only reported: it stays on disk and in the returned
        // list, and the remaining ones are still opened.
        if (!DocumentoWord::Apri(ctx.apritoreUrl, percorso, QString())) {
            ctx.messaggi.Mostra(
                QStringLiteral("Impossibile aprire il documento %1").arg(QDir::toNativeSeparators(percorso)),
                TitoloStampa, platform::Icona::Critico);
        }
    }
    // The answer is not used; the message just holds the program until the user closes it.
    ctx.messaggi.Mostra(QStringLiteral("Attendere che la stampa sia avvenuta prima di premere 'OK'."),
                        QStringLiteral("Attesa conferma..."), platform::Icona::Domanda);
    return scritti;
}

} // namespace declaration
