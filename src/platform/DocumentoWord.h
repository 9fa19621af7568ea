#pragma once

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
    // The text of the body, one line per paragraph.
    QString Testo() const;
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
    std::size_t m_paragrafo = 0;
    qsizetype m_posizione = 0;
};

} // namespace platform
