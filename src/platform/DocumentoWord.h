#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include "platform/Selettori.h"

namespace platform {

// The font settings of a text put in place of a placeholder: an empty name and a size of 0
// keep those of the place where the placeholder stood; bold and border are always set.
struct CarattereWord
{
    QString nome;
    int dimensione = 0;
    bool grassetto = false;
    bool bordo = false;
};

// A cell written into a table row: its text, and whether it is bold and aligned to the right.
struct CellaWord
{
    QString testo;
    bool grassetto = false;
    bool destra = false;
};
using RigaWord = std::vector<CellaWord>;

// A docx document opened from a template, whose placeholders are replaced one occurrence at a
// time, then saved as a new docx. A position moves through the document as in a word
// processor: each replacement takes the next occurrence after it (continuing from the top) and
// leaves it after the text put in. Failures throw platform::Errore.
class DocumentoWord
{
public:
    static constexpr long ErroreDocumento = 4198;

    explicit DocumentoWord(const QString& percorsoModello);

    // False, with nothing changed, when the placeholder is not in the document. The search
    // ignores letter case; a placeholder split over several runs (as Word splits text while
    // editing) is found and replaced as one text.
    bool SostituisciSegnaposto(const QString& segnaposto, const QString& testo,
                               const CarattereWord& carattere);
    // Puts the body of the fragment (its paragraphs and tables, without its page settings) in place of
    // the first paragraph that holds the mark; the position moves to the start of what came in.
    // The fragment must hold plain text and tables: it brings no pictures, links or styles of its own.
    // False, with nothing changed, when no paragraph holds the mark.
    bool InserisciPezzo(const QString& segnaposto, const DocumentoWord& pezzo);
    // As InserisciPezzo, but the body goes just before the paragraph that holds the mark, which
    // stays, so that the next fragment lands after this one.
    bool InserisciPezzoPrima(const QString& segnaposto, const DocumentoWord& pezzo);
    // Puts a page break in place of the first paragraph that holds the mark, or just before that
    // paragraph, which stays.
    bool InserisciInterruzionePagina(const QString& segnaposto, bool primaDelSegno = false);
    // Removes the first paragraph that holds the mark.
    bool EliminaParagrafo(const QString& segnaposto);
    // The first table row that holds the mark is the row template: one copy of it per entry, in
    // order, with the entry's texts in its cells (each keeping the font and paragraph of its
    // template cell; cells beyond the entry's stay empty). With no entry one empty copy stays.
    // False, with nothing changed, when no row holds the mark.
    bool RiempiRighe(const QString& segnaposto, const std::vector<RigaWord>& righe);
    // Gives the pages from the first paragraph that holds the mark on a page header of their own
    // holding the body of the heading document (its paragraphs and tables); the mark's paragraph
    // goes. With nuovaSezione the pages from there on are a new section that starts on a new
    // page, the pages before keeping their header; without it the whole document takes the header.
    // False, with nothing changed, when no paragraph holds the mark.
    bool InserisciSezioneConIntestazione(const QString& segnaposto, const DocumentoWord& intestazione,
                                         bool nuovaSezione);
    // Replaces every occurrence of the mark in the page headers; the number replaced.
    int SostituisciInIntestazioni(const QString& segnaposto, const QString& testo,
                                  const CarattereWord& carattere);

    // The text of the body, one line per paragraph.
    QString Testo() const;
    // The text of the page headers, one line per paragraph.
    QString TestoIntestazioni() const;
    // The tables of the body in order, each as rows of cell texts.
    std::vector<std::vector<QStringList>> Tabelle() const;
    // The number of page breaks in the body.
    int InterruzioniPagina() const;
    // The body's XML (word/document.xml) as it would be saved.
    QByteArray XmlDocumento() const;
    // The left indent, in points, of the table holding the current position; throws when the
    // position is not in a table.
    double RientroTabella() const;
    // Writes a new docx; an existing file is replaced only once the new one is complete.
    void Salva(const QString& percorso) const;

    // The PDF converter on the system ("soffice"), or "" when there is none.
    static QString TrovaConvertitorePdf();
    // Converts the docx into a PDF beside it and returns its path; "" when there is no converter.
    static QString ConvertiInPdf(const QString& percorsoDocx, const QString& convertitore);
    // Shows the document to the user: as a PDF when a converter is present, otherwise the docx
    // itself with the program the desktop associates with it. False when nothing could open it.
    static bool Apri(ApritoreUrl& apritore, const QString& percorsoDocx, const QString& convertitore);

private:
    std::vector<std::pair<QString, QByteArray>> m_parti;
    pugi::xml_document m_xml;
    // The page headers by the name of their entry in the package, read at the first use.
    std::vector<std::pair<QString, std::unique_ptr<pugi::xml_document>>> m_intestazioni;
    bool m_intestazioniLette = false;
    void LeggiIntestazioni();
    bool InserisciCorpo(const QString& segnaposto, const DocumentoWord& pezzo, bool tieniSegno);
    std::size_t m_paragrafo = 0;
    qsizetype m_posizione = 0;
};

} // namespace platform
