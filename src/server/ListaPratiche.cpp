/*
 * Builds the server requests for a project list, a single project and the reference tables, and
 * interprets the list that comes back. The answer text is split into entries, each entry is parsed
 * into its key, year and number, and those parts look the project up in the open database. Nothing
 * is sent from here: each request function returns a filled RichiestaServizio for its caller to
 * run. Group, operator, family of calls and folders all come from the shared Contesto, so they
 * must be set beforehand.
 */
#include "server/ListaPratiche.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "basedata/InstallaAggiorna.h"
#include "frame/FileCartelle.h"
#include "server/Record.h"

#include "platform/Database.h"
#include "platform/Errore.h"

namespace server {

namespace {

constexpr long ErroreArgomento = 5;

QString ChiaveServizio(platform::Contesto& ctx, const QString& chiavePpu, const QString& chiaveNupasi)
{
    // Without a known family no key is read: the address is the base alone.
    if (ctx.BandoScarico == BandoPpuCantieri) {
        return platform::LeggiIndirizzoServizio(ctx, chiavePpu);
    }
    if (ctx.BandoScarico == BandoNupasi) {
        return platform::LeggiIndirizzoServizio(ctx, chiaveNupasi);
    }
    return QString();
}

// The service name is derived from the finished address, so the base has to be joined first.
platform::RichiestaServizio ConBase(platform::Contesto& ctx, const QString& valore)
{
    platform::RichiestaServizio richiesta;
    richiesta.indirizzo = platform::ConBasePathServizi(valore, platform::BasePathServizi(ctx));
    richiesta.nomeServizio = platform::NomeServizioDi(richiesta.indirizzo);
    richiesta.paroleErrore = platform::ParoleErrore::ErroreDuePunti;
    return richiesta;
}

} // namespace

// For "3-2021 - 999" the first "-" is at 1 and " - " at 6, giving key "03-2021", year "2021" and
// number "999".
VocePratica LeggiVocePratica(const QString& voce)
{
    const qsizetype trattino = voce.indexOf(QLatin1Char('-'));
    const qsizetype separatore = voce.indexOf(QLatin1String(" - "));
    if (trattino < 0 || separatore < 0) {
        throw platform::Errore(ErroreArgomento, QStringLiteral("Chiamata di routine o argomento non valido"));
    }
    const QString numeroBando = voce.left(trattino).trimmed();
    bool numero = false;
    const int bando = numeroBando.toInt(&numero);
    VocePratica letta;
    letta.annGest = voce.mid(trattino + 1).trimmed().left(4);
    // Padding applies only to a numeric call: 3 becomes "03", 12 and 123 stay as they are, and
    // text that is no integer is kept unchanged.
    letta.chiaveBando = (numero ? QStringLiteral("%1").arg(bando, 2, 10, QLatin1Char('0')) : numeroBando) +
                        QLatin1Char('-') + letta.annGest;
    // Skips the three characters of " - "; the rest is taken untrimmed, so trailing spaces would
    // stay in the number.
    letta.numPratica = voce.mid(separatore + 3);
    return letta;
}

QStringList ElencoPratiche(const QString& risposta)
{
    static const QRegularExpression fineRiga(QStringLiteral("\r\n|\r|\n"));
    QStringList voci;
    for (const QString& riga : risposta.split(fineRiga)) {
        // The comparison is exact: a line of blanks, or "EOF" with a space beside it, is kept as
        // an entry.
        if (!riga.isEmpty() && riga != QLatin1String("EOF")) {
            voci << riga;
        }
    }
    return voci;
}

// A project with no row in Corsi and one whose flag is NULL or 0 both count as not transmitted.
bool PraticaTrasmessa(platform::Contesto& ctx, const VocePratica& voce)
{
    platform::Istruzione lettura(*ctx.DatabaseAperto,
                                 QStringLiteral("SELECT RendicontoTrasmesso FROM Corsi WHERE GrupOpe = ? AND "
                                                "Operatore = ? AND AnnGest = ? AND NumPratica = ?"));
    lettura.Lega(1, ctx.GrupOpe);
    // Bound as a number: " 0042 " becomes 42, and text that is no number becomes 0.
    lettura.Lega(2, ctx.Operatore.trimmed().toLongLong());
    lettura.Lega(3, voce.annGest);
    lettura.Lega(4, voce.numPratica);
    if (!lettura.Avanza()) {
        return false;
    }
    const QVariant trasmesso = lettura.Valore(0);
    return !trasmesso.isNull() && trasmesso.toLongLong() != 0;
}

platform::RichiestaServizio RichiestaListaPratiche(platform::Contesto& ctx, const QString& idZelmo)
{
    platform::RichiestaServizio richiesta = ConBase(
        ctx, ChiaveServizio(ctx, QStringLiteral("LISTAPRATICHE"), QStringLiteral("LISTAPRATICHENUPASI")));
    richiesta.corpo = platform::CorpoModulo()
                          .Aggiungi(QStringLiteral("gruppo"), ctx.GrupOpe)
                          .Aggiungi(QStringLiteral("codice"), ctx.Operatore.trimmed())
                          .Aggiungi(QStringLiteral("zelmo_id"), idZelmo)
                          .Testo();
    richiesta.collegamentoFallito = true;
    // A line per project: a list, not a download.
    richiesta.limiteRisposta = platform::LimiteRispostaElenco;
    return richiesta;
}

platform::RichiestaServizio RichiestaTabelleDecodifica(platform::Contesto& ctx)
{
    platform::RichiestaServizio richiesta;
    richiesta.indirizzo = platform::LeggiIndirizzoServizio(ctx, QStringLiteral("AGGIORNATABELLE"));
    richiesta.nomeServizio = platform::NomeServizioDi(richiesta.indirizzo);
    richiesta.paroleErrore = platform::ParoleErrore::ErroreDuePunti;
    return richiesta;
}

platform::RichiestaServizio RichiestaSoloTabelle(platform::Contesto& ctx)
{
    platform::RichiestaServizio richiesta = RichiestaTabelleDecodifica(ctx);
    // The service name is taken before the credential goes in, so no message shows it.
    richiesta.indirizzo = platform::ConCredenziale(richiesta.indirizzo, ctx.CredenzialeServizi);
    return richiesta;
}

// Unlike the list request, this one leaves collegamentoFallito and limiteRisposta as a new
// RichiestaServizio has them.
platform::RichiestaServizio RichiestaPratica(platform::Contesto& ctx, const QString& numPratica,
                                             const QString& idZelmo)
{
    platform::RichiestaServizio richiesta =
        ConBase(ctx, ChiaveServizio(ctx, QStringLiteral("SERVIZIO"), QStringLiteral("SERVIZIONUPASI")));
    richiesta.corpo = platform::CorpoModulo()
                          .Aggiungi(QStringLiteral("gruppo"), ctx.GrupOpe)
                          .Aggiungi(QStringLiteral("codice"), ctx.Operatore.trimmed())
                          .Aggiungi(QStringLiteral("pratica"), numPratica)
                          .Aggiungi(QStringLiteral("zelmo_id"), idZelmo)
                          .Testo();
    return richiesta;
}

void PortaFileScaricatiInCartellaDati(platform::Contesto& ctx)
{
    const QDir programma(ctx.CartellaProgramma());
    const QDir dati(ctx.CartellaDati);
    // An empty path needs its own test because QDir takes it as the current directory, which
    // exists. Canonical paths resolve links and relative parts, so one folder written two ways is
    // recognised as the same.
    if (ctx.CartellaDati.isEmpty() || !dati.exists() || dati.canonicalPath() == programma.canonicalPath()) {
        return;
    }
    for (const QString& nome : NomiFileScaricabili()) {
        const QString origine = basedata::TrovaFile(programma.path(), nome);
        // Names that were not downloaded are skipped. An error thrown by a move is not caught
        // here: it ends the loop, and the files already moved stay in the data folder.
        if (QFileInfo(origine).isFile()) {
            frame::SpostaFile(origine, dati.filePath(QFileInfo(origine).fileName()));
        }
    }
}

QString IndirizzoPatch(platform::Contesto& ctx)
{
    // No slash is added at the join, so the base has to end with one.
    return platform::BasePathServizi(ctx) + QStringLiteral("TORVEXIN/patch.jsp");
}

} // namespace server
