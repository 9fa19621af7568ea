#pragma once

#include <QString>

#include "platform/Contesto.h"
#include "platform/Impostazioni.h"
#include "transmission/Allegati.h"

// The upload of a transmission attachment to the region's upload service.
namespace transmission {

// The upload service's address and credential (section CONNESSIONE). The credential travels as
// HTTP basic authentication over verified TLS and is never shown.
inline constexpr platform::Impostazione IndirizzoUpload{
    "CONNESSIONE", "UPLOAD", "https://upload.regione-ostrevia.example/cgi-bin/fp/upload/allegati_fp_upload"};
inline constexpr platform::Impostazione UtenteUpload{"CONNESSIONE", "UtenteUpload", "torvexin"};
inline constexpr platform::Impostazione PasswordUpload{"CONNESSIONE", "PasswordUpload", "&fawns&52#"};

// Which attachment a transmission window builds: "TrasmisRendiconto" (the final report's) or
// "TrasmissioneSpese" (the periodic declaration's).
inline const QString ModalitaRendiconto = QStringLiteral("TrasmisRendiconto");
inline const QString ModalitaSpese = QStringLiteral("TrasmissioneSpese");
// Builds it and keeps its name in ctx.FileTrasmissione ("" when it could not be built: then the
// reason has been shown).
EsitoAllegato CreaAllegatoPer(platform::Contesto& ctx, const QString& modalita);

// The answer of an upload the service took whole.
inline const QString TestoUploadRiuscito = QStringLiteral("Trasmissione completata con successo");

// Posts the attachment nomeFile of the program folder (its name, LF, then each line and LF) and
// tells the user the outcome. True only when the service confirmed it with no transfer error.
// The file is removed after a confirmed upload (kept in debug mode) and after a certificate
// error; after any other failure it stays in the program folder.
bool InviaAllegato(platform::Contesto& ctx, const QString& nomeFile);

} // namespace transmission
