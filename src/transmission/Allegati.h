#pragma once

#include <QString>

#include "platform/Contesto.h"
#include "platform/Impostazioni.h"

// The transmission attachments: the periodic declaration's (TORVEXIN_DPS_...) and the final
// report's (TORVEXIN_R1_...), text files of "#"-delimited records in the program folder.
//
// For the transmission windows (the upload and the e-mail step before a copy):
//   - set the current selection and ctx.IndirizzoEMail (the address just confirmed), then call
//     CreaAllegatoDPS(ctx) or CreaAllegatoR1(ctx);
//   - success: nomeFile is the bare name of a complete file in the program folder
//     (ctx.PercorsoInCartellaProgramma(nomeFile)); upload or copy that file;
//   - failure: nomeFile is empty and motivo is the Italian reason to show (it names what is
//     missing, or the record, field and item that cannot be written); no file of the
//     attachment's name is left in the program folder and the database is as it was;
//   - CreaAllegatoR1 refills the R/1 print tables itself (print kind "Originale", today's date),
//     so neither window calls rules::PreparaStampaR1 first; it marks the operation's check list as
//     transmitted, in the same transaction, only when the file is complete;
//   - in debug mode the name has "DEBUG_" in front and a message says so;
//   - two inconsistencies end the program after their message (platform::FineProgramma is
//     thrown): the R/1 print table holding another project, and a check-list print date after
//     today. The database is rolled back and no file is left before the message.
namespace transmission {

struct EsitoAllegato
{
    QString nomeFile;
    QString motivo;

    bool Riuscito() const { return !nomeFile.isEmpty(); }
};

EsitoAllegato CreaAllegatoDPS(platform::Contesto& ctx);
EsitoAllegato CreaAllegatoR1(platform::Contesto& ctx);

// The support address named by the check-list date message.
inline constexpr platform::Impostazione MailAssistenzaCheckList{"CONNESSIONE", "MailAssistenzaCheckList",
                                                                "assistenza.dati@orvalda.example"};

// The period letter of the declaration's file name for a call with that many declaration
// periods: 2 "S", 3 "Q", 4 "T", 6 "B", any other count none.
QString LetteraPeriodo(qlonglong numeroPeriodi);

// The file names. The installation number and the transmission number run together (the
// region's service reads them so); the project number has its "/" and "\" made "-".
QString NomeAllegatoDPS(const platform::Contesto& ctx, const QString& lettera, const QString& numInstall,
                        const QString& numTrasm);
QString NomeAllegatoR1(const platform::Contesto& ctx, const QString& numInstall, const QString& numTrasm);

} // namespace transmission
