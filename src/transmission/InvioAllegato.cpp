/*
 * Builds the attachment for the chosen kind of transmission and posts it to the upload service.
 * CreaAllegatoPer picks the builder and leaves the file name in ctx; InviaAllegato takes a file
 * name as its argument, so the caller links the two steps. The upload reads the whole file into
 * ctx, sends that text re-encoded, and judges the outcome from both the transfer result and the
 * wording of the answer. That outcome also decides whether the file is deleted.
 */
#include "transmission/InvioAllegato.h"

#include <QFile>
#include <QUrl>

#include "frame/FileCartelle.h"
#include "platform/RichiestaServizio.h"
#include "platform/TestoAnsi.h"
#include "platform/Trasferimento.h"

namespace transmission {

namespace {

void RimuoviAllegato(platform::Contesto& ctx, const QString& nomeFile)
{
    // The result of the removal is ignored, so a file that is already gone causes no error or
    // message.
    QFile::remove(ctx.PercorsoInCartellaProgramma(nomeFile));
}

} // namespace

EsitoAllegato CreaAllegatoPer(platform::Contesto& ctx, const QString& modalita)
{
    EsitoAllegato esito;
    if (modalita == ModalitaSpese) {
        esito = CreaAllegatoDPS(ctx);
    } else if (modalita == ModalitaRendiconto) {
        esito = CreaAllegatoR1(ctx);
    } else {
        // An unknown mode builds nothing; only the reason is filled in, for the message further
        // down.
        esito.motivo = QStringLiteral("Tipo di trasmissione non previsto: ") + modalita;
    }
    // Assigned before the outcome is tested, so that a failed build also replaces the name of an
    // earlier attachment.
    ctx.FileTrasmissione = esito.nomeFile;
    if (!esito.Riuscito()) {
        ctx.messaggi.Mostra(QStringLiteral("Impossibile creare il file della trasmissione.\n") + esito.motivo,
                            QStringLiteral("Trasmissione dati alla Regione"), platform::Icona::Critico);
    }
    return esito;
}

bool InviaAllegato(platform::Contesto& ctx, const QString& nomeFile)
{
    ctx.CorpoRichiesta = frame::LeggiFileTesto(ctx, nomeFile);
    ctx.TestoRisposta.clear();
    const QString indirizzo = platform::LeggiImpostazione(ctx.FileINI, IndirizzoUpload);
    ctx.NomeServizio = platform::NomeServerDi(indirizzo);
    // The credential goes only into this separate QUrl; ctx.UrlServizio and the messages use the
    // plain address. The setters take the texts literally, so reserved characters in them are not
    // read as parts of the address.
    QUrl destinazione(indirizzo);
    destinazione.setUserName(platform::LeggiImpostazione(ctx.FileINI, UtenteUpload));
    destinazione.setPassword(platform::LeggiImpostazione(ctx.FileINI, PasswordUpload));
    ctx.UrlServizio = indirizzo;

    platform::Trasferimento trasferimento(platform::SecondiAttesaServizi(ctx));
    trasferimento.ImpostaIntestazioni(platform::Trasferimento::Intestazioni::SoloTipoModulo);
    // The service answers with a line or an error page.
    trasferimento.ImpostaLimiteRisposta(platform::LimiteRispostaBreve);
    const platform::EsitoTrasferimento esito =
        trasferimento.Posta(destinazione, platform::TestoAnsi::Codifica(ctx.CorpoRichiesta));
    ctx.EsitoTrasferimento = esito.esito ? QStringLiteral("True") : QStringLiteral("False");
    const QString risposta = platform::TestoAnsi::Decodifica(esito.risposta);
    ctx.TestoRisposta = risposta;

    // Both conditions are needed: a transfer can succeed and still bring back a refusal. The
    // confirmation may stand anywhere in the answer, but its upper and lower case must match.
    if (esito.esito && risposta.contains(TestoUploadRiuscito)) {
        ctx.messaggi.Mostra(
            QStringLiteral(
                "Operazione ultimata con successo.\r\n\r\nIMPORTANTE: solo la ricezione della e-mail di "
                "conferma da parte della Regione Ostrevia garantisce che la trasmissione è avvenuta "
                "in modo completo e corretto.\r\nSe non si riceve, nel giro di un giorno, l'e-mail di "
                "conferma, e l'indirizzo specificato è corretto, la Regione Ostrevia può non avere "
                "ricevuto i dati. E' necessario quindi comunicare il problema all'assistenza utenti "
                "o ripetere la trasmissione."),
            QStringLiteral("Trasmissione dati alla Regione"), platform::Icona::Informazione);
        if (!ctx.ModalitaDebug()) {
            RimuoviAllegato(ctx, nomeFile);
        }
        return true;
    }
    // The certificate error has to be tested before the general one, which would catch it as well
    // and leave the file in the folder.
    if (esito.codiceErrore == platform::Trasferimento::ErroreCertificato) {
        platform::MostraErroreTrasmissione(ctx, esito, indirizzo);
        RimuoviAllegato(ctx, nomeFile);
    } else if (esito.codiceErrore != 0) {
        // The transfer error and the advice about the connection, in one message.
        platform::MostraErroreTrasmissione(
            ctx, esito, indirizzo,
            QStringLiteral("Errore di connessione al server (server di destinazione: ") + ctx.NomeServizio +
                QStringLiteral("). Riprovare in un secondo momento, oppure contattare il "
                               "servizio di assistenza KMV riportando questo messaggio."));
    } else if (platform::RispostaHtml(risposta)) {
        // From here on the transfer gave no error code, so the answer itself has to explain the
        // failure. A page is not quoted in the message but opened afterwards.
        ctx.messaggi.Mostra(
            QStringLiteral("Si è verificato un errore sul server ") + ctx.NomeServizio +
                QStringLiteral(", cliccando su OK il sistema cercherà di visualizzare ulteriori "
                               "informazioni sull'errore. Contattare il servizio assistenza KMV "
                               "riportando questo messaggio e le informazioni visualizzate"),
            QStringLiteral("ERRORE"), platform::Icona::Critico);
        // Must follow the message, which tells the user that pressing OK leads to these details.
        platform::ApriPaginaErrore(ctx, risposta);
    } else {
        ctx.messaggi.Mostra(
            QStringLiteral("Operazione non riuscita (server di destinazione: ") + ctx.NomeServizio +
                QStringLiteral("). Il server ha restituito il seguente messaggio di errore: \r\n\r\n") +
                platform::CitazioneRisposta(risposta) +
                QStringLiteral("\r\n\r\nControllare i dati immessi e ritentare l'operazione, oppure "
                               "contattare il servizio di assistenza KMV riportando questo "
                               "messaggio."),
            QStringLiteral("Errore restituito dal Server"), platform::Icona::Critico);
    }
    return false;
}

} // namespace transmission
