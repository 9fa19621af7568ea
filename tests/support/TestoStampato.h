#pragma once

#include <map>
#include <string>

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace support {

// A PDF file read once for every check made on it: each page's text as a reader extracts it, the box its
// text takes and the page's size, in points.
struct StampaLetta
{
    QStringList pagine;
    QList<QRectF> testi;
    QList<QSizeF> misure;

    // The pages' text one after the other (TestoPdf).
    QString Testo() const;
    // Each page's text, its blanks and line ends each made one blank (TestoPagine).
    QStringList TestoPagine() const;
    // The pages whose text runs past the page's right edge (PagineOltreIlBordo).
    QList<int> OltreIlBordo() const;
    // The pages with text outside the area a printer prints (PagineFuoriDallArea).
    QList<int> FuoriDallArea(qreal margineMm) const;
};
StampaLetta LeggiStampa(const QString& percorso);

// The text of a PDF file, its pages one after the other, as a reader extracts it.
QString TestoPdf(const QString& percorso);

// The text of each page of a PDF file, its blanks and line ends each made one blank.
QStringList TestoPagine(const QString& percorso);

// The pages of a PDF file (from 0) whose text runs past the page's right edge: empty when every
// page's text stays on its page.
QList<int> PagineOltreIlBordo(const QString& percorso);

// The pages of a PDF file (from 0) with text outside the area a printer prints: the page less a
// margin of that many millimetres on each side (text clipped away, invisible on paper, still counts).
// Empty when every page's text lies inside it.
QList<int> PagineFuoriDallArea(const QString& percorso, qreal margineMm);

// The words of a document's text (its plain text, as QTextDocument gives it; words are what blanks and line
// ends separate) are read in the printed text one after the other, in the document's order, each from its
// characters in a row with nothing but blanks and line ends between them: a word the page broke over lines
// is read from its pieces. The reader leaves out what separates two lines where the second starts after a
// line separator, so two whole words may come out as one; they still read as two. What the print adds (a
// table's header at each page, the page's number) is passed over. A hyphen that ends a line, which the
// reader gives as U+FFFE, reads as the hyphen it is.

// The words that some place of the print does not hold whole: a word the page broke over two lines ("Blo"
// "cca" "nte"), a date cut after a slash, a word the print does not hold. Empty when every word prints
// whole.
QStringList ParoleSpezzate(const QString& testoDocumento, const QString& testoStampato);

// The numbers that the print does not hold whole, each with how many times ("(1.234.567,89) 28"): a word of
// digits with the separators that belong to them (".", ",", "/", "-"), a sign before, a percent after,
// brackets, quotes or punctuation around ("15/03/2023.", "(-12.345,67),", "01234567890"), wherever it
// stands, a description's words among them. Empty when every number prints whole each time.
QString NumeriSpezzati(const QString& testoDocumento, const QString& testoStampato);

// The words that the print does not hold, neither whole nor broken over lines, each with how many times.
// Empty when every word prints.
QString ParoleNonStampate(const QString& testoDocumento, const QString& testoStampato);

// The characters of a document's text (blanks aside) that its print holds fewer times than the document:
// each with how many are missing ("é 2"), empty when every character printed. A print repeats what the
// document holds once (a table's header at each page, the page's number), so only a shortfall counts; a
// hyphen that ends a line, which the reader gives as U+FFFE, counts as the hyphen it is.
QString CaratteriMancanti(const QString& testoDocumento, const QString& testoStampato);

// The words that the print breaks over lines, each with the characters of its shortest line but its last
// where it prints narrowest: how many of its letters every line of it holds at least.
std::map<QString, qsizetype> RigheCorteDelleParoleSpezzate(const QString& testoDocumento,
                                                           const QString& testoStampato);

// What a print shows: on each page of a PDF file its text and where each stretch of it lies (to a tenth
// of a point).
QStringList ImprontaPdf(const QString& percorso);

// Where two prints (ImprontaPdf) differ: the first page whose text or places differ, with the start of
// its text in each; empty when they are the same.
std::string DifferenzaStampe(const QStringList& stampa, const QStringList& attesa);

} // namespace support

namespace supporto {
using support::CaratteriMancanti;
using support::DifferenzaStampe;
using support::ImprontaPdf;
using support::LeggiStampa;
using support::NumeriSpezzati;
using support::PagineFuoriDallArea;
using support::PagineOltreIlBordo;
using support::ParoleNonStampate;
using support::ParoleSpezzate;
using support::RigheCorteDelleParoleSpezzate;
using support::StampaLetta;
using support::TestoPagine;
using support::TestoPdf;
} // namespace supporto
