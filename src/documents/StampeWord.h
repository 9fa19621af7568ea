#pragma once

#include <QDate>
#include <QString>

#include "platform/Contesto.h"
#include "platform/DocumentoWord.h"

namespace documents {

// The Word-template prints: each fills docx templates of the program folder through
// platform::DocumentoWord, writes the finished document into the data folder, shows it to the
// user (who prints it from the word processor), waits for the user's OK and leaves
// ctx.StampaEseguita true only when every step succeeded. A template that lacks one of its marks
// stops the print with an error instead of writing in the wrong place.

// The template stems in the program folder.
inline const QString ModelloRegistro = QStringLiteral("_AnagGiust2.docx");
inline const QString ModelloQQPPTesta = QStringLiteral("_QQPP_Partner_Testa.docx");
inline const QString ModelloQQPPSoggetto = QStringLiteral("_QQPP_Partner_Soggetto.docx");
inline const QString ModelloQQPPSezione = QStringLiteral("_QQPP_Partner_Sezione.docx");
inline const QString ModelloQQPPCoda = QStringLiteral("_QQPP_Partner_Coda.docx");
inline const QString ModelloQQPPRiga = QStringLiteral("_QQPP_Partner_Riga.docx");
inline const QString ModelloQQPPTotale = QStringLiteral("_QQPP_Partner_Totale.docx");

// The register of the operator's expense documents of a period (1 January 1601 and 1 January
// 2999 stand for an open bound), four sections of invoices, pay statements, credit notes and
// other documents. Returns the document written, "" when none.
// A section writer for any query: each row read fills one copy of the table row that holds the
// mark, every column in query order as plain text (empty for a null). False when no row holds the
// mark; a failed query reaches the caller. Nothing calls it.
bool CompilaSezioneGenerica(platform::Contesto& ctx, platform::DocumentoWord& documento,
                            const QString& segnaposto, const QString& sql, const QVariantList& valori);

// Puts the program folder's heading file into the page header of the register's section that
// starts at the mark: a new section on a new page, except for section 1, whose header is the
// whole document's. False when no paragraph holds the mark; a missing heading file reaches the
// caller. Nothing calls it.
bool InserisciIntestazioneSezione(platform::Contesto& ctx, platform::DocumentoWord& documento,
                                  const QString& segnaposto, const QString& fileIntestazione,
                                  int numeroSezione);

QString StampaRegistroWord(platform::Contesto& ctx, const QDate& inizio, const QDate& fine);

// The partners' share report: one document per activity of the current project and management
// year, with a section per holder and a table per macro cost item. Returns the documents written.
QStringList StampaQQPP_Partner(platform::Contesto& ctx);

// The front page of one activity's document: page header, operator, project and activity lines.
// Reports its own failure (an operator or commune not found, a template without its marks) and
// returns false; the report goes on.
bool Compila_frontespizio(platform::Contesto& ctx, platform::DocumentoWord& documento,
                          const QString& denCorso);

// Further steps of the partners' share report that the report itself does not take. Each adds its
// template at the mark "<tag-sezione>" (the headings at "<tag-riga>") and throws platform::Errore
// when a mark is missing.
// A row of placeholders "<dvc1>", "<n10>" to "<n21>".
void AggiungiRigaQQPP(platform::Contesto& ctx, platform::DocumentoWord& documento);
// A closing block of its own.
void AggiungiSezTotale_OLD(platform::Contesto& ctx, platform::DocumentoWord& documento);
// A row "TOTALE" whose share column holds the mark "<..t1>".
void AggiungiSezTotale(platform::Contesto& ctx, platform::DocumentoWord& documento);
// The row of the thirteen column headings.
void AggiungiECompilaIntestazioni(platform::Contesto& ctx, platform::DocumentoWord& documento);
// A page break just before "<tag-sezione>".
void InserisciInterruzioneDiPagina(platform::DocumentoWord& documento);

// The first character in capitals, the rest in lower case.
QString RiscriviInMinuscolo(const QString& testo);
// The text cut where its weight reaches the width: a character that is its own capital (capital
// letters, digits, blanks, punctuation) weighs 1.5 rounded to even on the running weight, any
// other 1. A text of at most width characters stays whole.
QString RiduciStringa(const QString& testo, int larghezza);

} // namespace documents
