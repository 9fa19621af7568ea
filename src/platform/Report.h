#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QString>
#include <QPageLayout>
#include <QStringList>
#include <QVariant>

#include "platform/Contesto.h"

class QPagedPaintDevice;
class QTextDocument;

namespace platform {

// How a selection term compares its field with its value.
enum class Confronto
{
    Uguale,
    MaggioreUguale,
    MinoreUguale,
    Minore,
    Maggiore,
    Diverso
};

// One term of a report's record selection: the rows whose field compares with the value as the
// term says (equal unless told otherwise). The value is always bound as a parameter; the field
// names a column of the report's query. A null value selects the rows whose field is null (equal)
// or is not null (different); it cannot be ordered against.
struct CondizioneSelezione
{
    QString campo;
    QVariant valore;
    Confronto confronto = Confronto::Uguale;
};
using SelezioneReport = std::vector<CondizioneSelezione>;

// A report file: lines at the top starting with "--" form the header, the rest is a Mustache
// template of an HTML page. Header lines of the form "-- key: value" (a key given on several
// lines is joined with blanks); other "--" lines are comments. Keys:
//   query:        the SQL the report reads, or the bare name of a stored query
//   ordine:       ORDER BY clause applied after the selection (consecutive equal group keys group)
//   gruppo:       the column whose consecutive equal values form the groups
//   totali:       the columns summed (to the cent) per group and over the report
//   parametri:    the parameter names the report accepts
//   orientamento: "orizzontale" for landscape pages
// The template sees: each parameter by name; "righe" (every row); "gruppi" (each with the
// fields of its first row, "righe", "totali" and "numeroRighe"; without a group column one
// group holds every row); "totali"; "numeroRighe"; "dataStampa". A column named "A.B" is
// {{A_B}}. Numbers with decimals show as amounts in the program's writing ("1.234,56", rounded to
// cents), dates as dd/mm/yyyy, NULL as nothing, whatever the machine's locale.
struct DefinizioneReport
{
    QString query;
    QString ordine;
    QString gruppo;
    QStringList totali;
    QStringList parametri;
    bool orizzontale = false;
    QString modello;
};

// The report print control: the windows set its destination, selection, parameters and report
// file, then Esegui() runs the report on the open database of the context. Every failure is a
// platform::Errore. The preview window and the printer belong to the windows' variant (ReportQt).
class Report
{
public:
    enum class Destinazione
    {
        Anteprima = 0,
        Stampante = 1,
        FilePdf = 2
    };

    // Error numbers of the report layer.
    static constexpr long ErroreDefinizione = 20510; // the report file is not a valid report
    static constexpr long ErroreSelezione = 20515;   // a selection field that is not a column name
    static constexpr long ErroreParametro = 20553;   // a malformed or unknown parameter
    static constexpr long ErroreStampa = 20545;      // no preview, printer or PDF file could be written

    explicit Report(Contesto& ctx);
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    Destinazione destinazione = Destinazione::Anteprima;
    SelezioneReport selezione;
    // The full path of the ".rpt" file.
    QString nomeFileReport;
    // The file written by the destination FilePdf.
    QString filePdf;
    // Values of the named parameters (":NAME") of the report's query, bound with their type (a
    // QDate binds as "yyyy-MM-dd"). Every name the query uses needs a value and every value a
    // name the query uses; the same name may appear several times.
    std::map<QString, QVariant> parametriQuery;

    // Parameter values by index, each "name;value;True" (";True" may be left out); an empty
    // text clears the entry.
    void ImpostaParametro(int indice, const QString& voce);
    QString Parametro(int indice) const;

    // Runs the report into its destination.
    void Esegui();
    // The page of the last run, as rendered from the template (tests and diagnostics).
    const QString& UltimoHtml() const { return m_ultimoHtml; }

    static DefinizioneReport LeggiDefinizione(const QString& percorso);
    // The query with each named parameter outside quotes turned into "?", and the values in the
    // order of the marks. A name without a value, or a value no name uses, is ErroreParametro.
    static QString LegaParametriQuery(const QString& query, const std::map<QString, QVariant>& valori,
                                      QVariantList& legati);
    // Lays a copy of the document out on the device's pages, fitted to them (AdattaAllaPagina), with
    // "Pagina N di M" at the foot of each; a table row a page can hold is never cut by a page's foot
    // (platform/RigheIntere.h). The document itself is left as it is, for the next device.
    static void DisegnaPagine(const QTextDocument& documento, QPagedPaintDevice& dispositivo);
    // The same on the document itself, for a document printed once.
    static void AdattaEDisegna(QTextDocument& documento, QPagedPaintDevice& dispositivo);
    // Fits a document laid out for its device into the width of the page (platform/AdattaPagina). Each
    // step runs only where those before it leave the document wider than the page:
    // - lines break at blanks only (a joiner at every other place a line could break inside a word), so
    //   every column is at least as wide as its longest word on that device, the chunks of a cut table
    //   included (their columns are fitted again on it);
    // - the words wider than a third of the page break between any two characters, the widest first,
    //   never a number;
    // - a table prints in a smaller type, a tenth at a time down to 70%, passing over a size at which it
    //   would stay too wide were all its width to narrow in proportion (a cut table all in one size, its
    //   columns taking the room the layout at the size reached shows);
    // - at 70%, the table shares the page by the words that must stay whole (StringiTabelle): its numbers
    //   (dates, amounts, VAT numbers) and a readable word in each column always, its codes (a person's tax
    //   code among them) and headings where there is room; the words wider than their column's room break,
    //   a code after its separators where its pieces fit;
    // - the last resort (UltimaRisorsa), for a table that no sharing holds: its type shrinks further, down
    //   to half its size, each column keeping its readable word; then every word but its numbers breaks
    //   anywhere and the type shrinks as far as the numbers need;
    // - only what that cannot hold (a table whose paddings and borders alone pass the page, a table inside
    //   a cell, a paragraph's word wider than the page) lets every word break where it must.
    // So no number breaks while a smaller type can hold it whole, and no other word while the page holds it.
    static void AdattaAllaPagina(QTextDocument& documento, qreal larghezza);
    // Turns every table with collapsed borders into one with separate borders that draws the
    // same lines, so that long lists are laid out in time proportional to their rows.
    static void SeparaBordiCollassati(QTextDocument& documento);
    // The page of every print: A4, upright or across, 15 mm margins.
    static QPageLayout Impaginazione(bool orizzontale);
    // Lays the page's HTML into the document as every print shows it: its font, long tables cut
    // into chunks that repeat their header (platform/TabelleLunghe.h), collapsed borders separated.
    static void ImpaginaHtml(QTextDocument& documento, const QString& html, bool orizzontale);
    // Writes a copy of the document, fitted to the pages, into a PDF file at 1200 dpi.
    static void ScriviPdf(const QTextDocument& documento, const QString& percorso, bool orizzontale);

protected:
    // The windows' variant shows a print preview window and prints; here both fail.
    virtual void MostraAnteprima(std::unique_ptr<QTextDocument> documento, bool orizzontale);
    virtual void Stampa(QTextDocument& documento, bool orizzontale);
    Contesto& ContestoReport() { return m_ctx; }

private:
    static void AdattaEScriviPdf(QTextDocument& documento, const QString& percorso, bool orizzontale);
    QString GeneraHtml(const DefinizioneReport& definizione);
    std::map<QString, QString> ParametriDefiniti(const DefinizioneReport& definizione) const;

    Contesto& m_ctx;
    std::map<int, QString> m_parametri;
    QString m_ultimoHtml;
};

} // namespace platform
