#pragma once

#include <cstdint>

#include <QString>
#include <QVariantList>

#include "platform/Contesto.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/Messaggi.h"

namespace frame {

// --- numbers read from queries ---

// Error number of a progressive number that would not fit its field.
constexpr long ErroreProgressivoEsaurito = platform::Errore::Overflow;

// The next progressive number after the field of the query's last row, as text padded with
// "0" to the length (no rows: 1). The field is read as a number from the start of its text
// (anything else, or NULL, counts as 0). Throws platform::Errore ErroreProgressivoEsaurito
// when the number would need more digits than the length allows (after 999999 for 6).
QString CalcolaProgressivo(platform::Database& db, const QString& sql, const QVariantList& parametri,
                           const QString& campo, int lunghezza);
// The same after a value already read (NULL or no number: 1).
QString ProgressivoSuccessivo(const QVariant& ultimo, int lunghezza);

// The first field of the query's first row as a number (NULL or "" gives 0). Throws
// platform::Errore NessunRecordCorrente when the query returns no row.
double LeggiValoreSql(platform::Database& db, const QString& sql, const QVariantList& parametri = {});

// --- messages and help ---

// Asks whether to retry after a recordset failed to open; returns on Yes, ends the program
// (throws platform::FineProgramma) on No.
void SegnalaErroreRecordset(platform::Messaggi& messaggi, const QString& nomeRecordset);

// Opens the program's help (HTML/index.html of the program folder) at the topic of the help
// context number, in the program's help window (ctx.MostraPaginaAiuto).
void MostraAiuto(platform::Contesto& ctx, int contestoAiuto);

// The compilation guide, made from the help pages, in the program folder.
inline const QString NomeGuidaPdf = QStringLiteral("NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf");

// Tells where the compilation guide "NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf" lies (the program
// folder), as the windows' F1 and help buttons do.
void MostraPercorsoGuida(platform::Contesto& ctx);

// Opens the compilation guide with the desktop's handler for PDF files; a missing guide, or a
// desktop that cannot open it, is said in Italian.
void ApriGuidaPdf(platform::Contesto& ctx);

// Opens a page of the program's HTML folder in the program's help window, at the anchor when
// one is given; a missing page is said in Italian.
void ApriPaginaGuida(platform::Contesto& ctx, const QString& pagina, const QString& ancora = QString());

// Shows the text only in debug mode.
void MostraMessaggioDebug(platform::Contesto& ctx, const QString& testo);

// --- start-up ---

// Each character replaced by the one whose windows-1252 code is its code XOR the key; applied
// twice with the same key it gives the text back. A character outside the code page counts as
// "?"; the five codes the code page leaves unassigned stand for the control characters of the
// same number, so that every code survives the round trip.
QString CifraXor(const QString& testo, std::uint8_t chiave);

// Sets ctx.CartellaDati to the folder of ctx.PercorsoDatabase (up to its last "\" or "/"),
// or "" when the path is empty. A bare file name lies in the program folder, which the
// start-up makes the current folder, so the data folder is then the program folder.
void ImpostaCartellaDati(platform::Contesto& ctx);

// The key that scrambles the service credential in the settings file.
constexpr std::uint8_t ChiaveCredenziale = 0xA5;

// The credential as the settings file keeps it: CifraXor with ChiaveCredenziale, written as
// the hexadecimal digits of its windows-1252 codes, so the file stays plain text.
QString ScramblaCredenziale(const QString& credenziale);
// The credential back from the settings file; "" gives "". Throws platform::Errore 13 when
// the stored value is not an even run of hexadecimal digits.
QString DescramblaCredenziale(const QString& memorizzata);

} // namespace frame
