/*
 * Asks the version service whether this version of the program may transmit, and turns the answer
 * into a yes or no plus the messages for the user. ControllaVersione posts a small form, then
 * passes the answer through a chain of checks: transfer outcome, emptiness, layout, error text,
 * flag and finally the comparison of versions. A check that fails ends the chain with false, so
 * each later step can rely on what the earlier ones established. Versions are compared as lists of
 * numbers, not as text. Along the way the request, its outcome and the answer are left in ctx,
 * replacing those of an earlier request.
 */
#include "transmission/ControlloVersione.h"

#include <QRegularExpression>
#include <QUrl>

#include "platform/RichiestaServizio.h"
#include "platform/TestoAnsi.h"
#include "platform/Trasferimento.h"
#include "server/Record.h"

namespace transmission {

namespace {

const QString TitoloControllo = QStringLiteral("TORVEXIN - Controllo Versione");
const QString TitoloVersione = QStringLiteral("Controllo Versione");

// The answer's fixed positions: "1.3.0#1.3.9#..." (characters 2, 4, 6 and 12 counted from 1).
bool RispostaFormattata(const QString& risposta)
{
    // The length test must stay first: it stops the evaluation before at() would read past the end
    // of a short answer. The shortest text that passes has 12 characters, as "1.3.0#1.3.9#" does,
    // with the separators at indexes 1, 3, 5 and 11. Only the separators are tested, not what
    // stands between them.
    return risposta.size() >= 12 && risposta.at(1) == QLatin1Char('.') &&
           risposta.at(3) == QLatin1Char('.') && risposta.at(5) == QLatin1Char('#') &&
           risposta.at(11) == QLatin1Char('#');
}

bool RispostaAccettata(const QString& risposta, VarianteVersione variante)
{
    // This branch is case sensitive, so "ERRORE" gets through it, while the other one compares in
    // upper case. Both run on answers that already have the expected layout.
    if (variante == VarianteVersione::Rendiconto) {
        return !risposta.contains(QLatin1String("Errore"));
    }
    return !risposta.toUpper().contains(QLatin1String("ERRORE")) && !platform::RispostaHtml(risposta);
}

// The proxy page of the region's site, on the host of the services.
QString PaginaProxy(platform::Contesto& ctx)
{
    return platform::NomeServerDi(platform::BasePathServizi(ctx)) +
           QStringLiteral("/vev/rorovaruz-ar/faq/proxy.html");
}

bool ConfrontaVersioni(platform::Contesto& ctx, const QString& minima, const QString& ultima)
{
    // The lowest version is compared first because only that result blocks the transmission. With
    // own version 1.3.8, a lowest of 1.3.9 returns false; a lowest of 1.3.0 with a latest of 1.3.9
    // shows the advice and still returns true; a latest of 1.3.8 shows nothing.
    const QString propria = VersionePropria(ctx);
    if (VersioneMinore(propria, minima)) {
        ctx.messaggi.Mostra(
            QStringLiteral("La presente versione dell'applicativo ( ") + propria +
                QStringLiteral(" ) non è autorizzata a trasmettere.\r\nScaricare da Internet la "
                               "nuova versione: ") +
                ultima,
            TitoloVersione, platform::Icona::Critico);
        return false;
    }
    if (VersioneMinore(propria, ultima)) {
        ctx.messaggi.Mostra(
            QStringLiteral("La presente versione dell'applicativo ( ") + propria +
                QStringLiteral(" ) non è la più recente.\r\nSi consiglia di scaricare da Internet "
                               "la nuova versione: ") +
                ultima + QStringLiteral("\r\nLa trasmissione avverrà comunque."),
            TitoloVersione, platform::Icona::Esclamazione);
    }
    return true;
}

} // namespace

QList<int> NumeriVersione(const QString& versione)
{
    QList<int> numeri;
    // Each run of digits becomes one number, so a prefix, dots and blanks just separate them. A
    // run too large for an int is read as 0, which is what toInt returns on failure.
    static const QRegularExpression cifre(QStringLiteral("\\d+"));
    auto trovate = cifre.globalMatch(versione);
    while (trovate.hasNext()) {
        numeri << trovate.next().captured().toInt();
    }
    return numeri;
}

bool VersioneMinore(const QString& a, const QString& b)
{
    const QList<int> primi = NumeriVersione(a);
    const QList<int> secondi = NumeriVersione(b);
    // The longer list sets the number of steps, and value() gives 0 past the end of the shorter
    // one. So "1.3" equals "1.3.0" but is lower than "1.3.1", decided at the third step by 0
    // against 1. A text without digits counts as all zeros.
    const qsizetype parti = std::max(primi.size(), secondi.size());
    for (qsizetype i = 0; i < parti; ++i) {
        const int x = primi.value(i);
        const int y = secondi.value(i);
        if (x != y) {
            return x < y;
        }
    }
    return false;
}

QString VersionePropria(const platform::Contesto& ctx)
{
    // Rebuilding the text from its numbers drops any prefix and leading zeros: "Ver. 1.03.8" comes
    // out as "1.3.8". Without digits the result is empty.
    QStringList parti;
    for (const int numero : NumeriVersione(ctx.VersioneProgramma)) {
        parti << QString::number(numero);
    }
    return parti.join(QLatin1Char('.'));
}

bool ControllaVersione(platform::Contesto& ctx, VarianteVersione variante)
{
    // Cleared before the request, so that an earlier answer is not taken for this one while the
    // transfer is under way.
    ctx.TestoRisposta.clear();
    const QString indirizzo = platform::LeggiImpostazione(ctx.FileINI, IndirizzoVersione);
    // The name is taken before the credential goes in, so that no message shows it.
    ctx.NomeServizio = platform::NomeServizioDi(indirizzo);
    ctx.UrlServizio = platform::ConCredenziale(indirizzo, ctx.CredenzialeServizi);
    const QByteArray corpo = platform::CorpoModulo()
                                 .Aggiungi(QStringLiteral("applicativo"), QStringLiteral("TORVEXIN"))
                                 .Aggiungi(QStringLiteral("anno"), QStringLiteral("2018"))
                                 .Testo();
    // Latin-1 maps each byte to one character, so the copy kept in ctx matches the posted bytes
    // one for one.
    ctx.CorpoRichiesta = QString::fromLatin1(corpo);

    platform::Trasferimento trasferimento(platform::SecondiAttesaServizi(ctx));
    // The answer is one short line.
    trasferimento.ImpostaLimiteRisposta(platform::LimiteRispostaBreve);
    const platform::EsitoTrasferimento esito = trasferimento.Posta(QUrl(ctx.UrlServizio), corpo);
    ctx.EsitoTrasferimento = esito.esito ? QStringLiteral("True") : QStringLiteral("False");
    const QString risposta = platform::TestoAnsi::Decodifica(esito.risposta);
    ctx.TestoRisposta = risposta;

    const QString senzaInformazioni = QStringLiteral(
        "Errore in risposta del server. La risposta non contiene alcuna informazione. Impossibile "
        "effettuare la trasmissione. Contattare il servizio di assistenza K.M.V. riportando questo "
        "messaggio.");
    if (!esito.esito) {
        // A transfer error leaves no answer: the two are told in one message.
        platform::MostraErroreTrasmissione(ctx, esito, ctx.UrlServizio, senzaInformazioni);
        return false;
    }
    // Only a transfer that succeeded but brought no text gets here. It is tested before the
    // layout, which would refuse it too, but with the advice about the proxy.
    if (risposta.isEmpty()) {
        ctx.messaggi.Mostra(senzaInformazioni, TitoloControllo, platform::Icona::Critico);
        return false;
    }
    if (!RispostaFormattata(risposta)) {
        // The hint about the proxy follows in the same message.
        ctx.messaggi.Mostra(
            QStringLiteral("Errore nella risposta del server.\r\nLa risposta non è formattata "
                           "correttamente. Impossibile effettuare la trasmissione. Contattare "
                           "il servizio di assistenza K.M.V. riportando questo messaggio.\r\n\r\n") +
                QStringLiteral("Al fine di individuare la causa dell'anomalia si consiglia di "
                               "verificare le impostazioni del PROXY.\r\nA questo scopo puo essere "
                               "utile consultare la seguente pagina nella sezione FAQ.\r\n") +
                PaginaProxy(ctx),
            TitoloControllo, platform::Icona::Critico);
        return false;
    }
    // For the final report's variant the HTML test below only chooses how the refusal is shown;
    // for the periodic declaration it can also be the reason for it.
    if (!RispostaAccettata(risposta, variante)) {
        if (platform::RispostaHtml(risposta)) {
            platform::MostraPaginaErrore(ctx, risposta);
        } else {
            platform::MostraErroreServer(ctx, risposta);
        }
        return false;
    }

    const QString separatore = QStringLiteral("#");
    // Fields are numbered from 1. From "1.3.0#1.3.9#M#Testo#" come the lowest version 1.3.0, the
    // latest 1.3.9, the flag "M" and, when the flag calls for it, the text in field 4.
    const QString minima = server::EstraiCampo(risposta, separatore, 1);
    const QString ultima = server::EstraiCampo(risposta, separatore, 2);
    const QString flag = server::EstraiCampo(risposta, separatore, 3);
    // This flag stops the transmission before any comparison, so even a program at the latest
    // version is refused.
    if (flag == QLatin1String("S")) {
        ctx.messaggi.Mostra(
            QStringLiteral("La presente versione dell'applicativo ( ") + VersionePropria(ctx) +
                QStringLiteral(" ) non è più gestita dalla Regione.\r\nImpossibile effettuare la "
                               "trasmissione, per ulteriori informazioni contattare il servizio "
                               "di assistenza KMV."),
            TitoloVersione, platform::Icona::Esclamazione);
        return false;
    }
    // Both flags show the server's own text, but only "A" stops. After "M" the comparison still
    // follows, so the user may see a second message and the result may still be false. Any other
    // flag, an empty one included, goes straight to the comparison.
    if (flag == QLatin1String("A") || flag == QLatin1String("M")) {
        const bool arresto = flag == QLatin1String("A");
        ctx.messaggi.Mostra(server::EstraiCampo(risposta, separatore, 4), QStringLiteral("Trasmissione"),
                            arresto ? platform::Icona::Critico : platform::Icona::Informazione);
        if (arresto) {
            return false;
        }
    }
    return ConfrontaVersioni(ctx, minima, ultima);
}

} // namespace transmission
