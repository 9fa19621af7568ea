/*
 * Downloads a document whose address is in the settings file, saves it in the certification folder
 * and opens it. cmdCertifRev_Click runs the steps in order: consent, settings check, transfer,
 * file name, write, opening. The whole document is in memory before a name is chosen, so a failed
 * transfer or a cancelled choice writes no document. The caller's callbacks for the busy state and
 * the name request may be empty and are tested before use.
 */
#include "auditor/CertificazioneRevisore.h"

#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "frame/FileCartelle.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/RichiestaServizio.h"
#include "platform/Trasferimento.h"

namespace auditor {

namespace {

const QString Titolo = QStringLiteral("Certificazione del Revisore");
const QString Estensione = QStringLiteral(".doc");

QString LeggiChiave(platform::Contesto& ctx, const QString& chiave)
{
    // The section is a setting of the shared FileINI object, so it is chosen again before each
    // read. The default is empty text, which the caller treats as not configured.
    ctx.FileINI.SetSezione(SezioneCertificazione);
    return ctx.FileINI.Leggi(chiave, QString());
}

// Enables the menu again on every way out.
class Occupato
{
public:
    // Keeps a reference, so the services must outlive this object.
    explicit Occupato(const ServiziCertificazione& servizi) : m_servizi(servizi)
    {
        if (m_servizi.occupato) {
            m_servizi.occupato(true);
        }
    }
    ~Occupato() { Libera(); }
    // Acts once: after an early call, a second one or the destructor does nothing, so the callback
    // is not told "free" twice.
    void Libera()
    {
        if (m_attivo && m_servizi.occupato) {
            m_servizi.occupato(false);
        }
        m_attivo = false;
    }
    // A copy would send its own "free" signal when destroyed.
    Occupato(const Occupato&) = delete;
    Occupato& operator=(const Occupato&) = delete;

private:
    const ServiziCertificazione& m_servizi;
    bool m_attivo = true;
};

// The target file: NOMEDOC, or the name the user gives in its place when a file of that name is
// there and is not to be replaced; none when the user gives up.
std::optional<QString> ScegliDestinazione(platform::Contesto& ctx, const ServiziCertificazione& servizi,
                                          const QDir& cartella, QString nome)
{
    // Each new name comes back to this test, so a replacement that also exists is asked about in
    // turn.
    for (;;) {
        if (!QFileInfo::exists(cartella.filePath(nome)) ||
            ctx.messaggi.Mostra(QStringLiteral("Il file ") + nome + QStringLiteral(" esiste già. Sostituirlo ? "),
                                Titolo, platform::Icona::Nessuna,
                                platform::Pulsanti::SiNo) == platform::Risposta::Si) {
            return cartella.filePath(nome);
        }
        // What the request offers next: the current name at first, a refused name again so it can
        // be corrected, or nothing after the user declines to cancel.
        QString proposta = nome;
        for (;;) {
            const QString scelto = servizi.chiediNome ? servizi.chiediNome(proposta) : QString();
            // An empty answer, also the result when there is no callback, leads to the cancel
            // question; only a "yes" there leaves without a name.
            if (scelto.isEmpty()) {
                if (ctx.messaggi.Mostra(QStringLiteral("Annullare lo scarico?"), Titolo, platform::Icona::Nessuna,
                                        platform::Pulsanti::SiNo) == platform::Risposta::Si) {
                    return std::nullopt;
                }
                proposta.clear();
                continue;
            }
            if (!frame::VerificaNomeFile(scelto, Estensione)) {
                ctx.messaggi.Mostra(QStringLiteral("Nome indicato non valido. Il nome non può contenere i caratteri "
                                                   "\\ / : * ? \" < > |. Inoltre, deve avere l'estensione '.doc'"),
                                    QStringLiteral("Nome File"), platform::Icona::Critico);
                proposta = scelto;
                continue;
            }
            nome = scelto;
            break;
        }
    }
}

void MostraErroreScarico(platform::Contesto& ctx, long numero, const QString& descrizione)
{
    ctx.messaggi.Mostra(QStringLiteral("Errore ") + QString::number(numero) + QStringLiteral(" - ") + descrizione +
                            QStringLiteral(" durante lo scarico del documento. Contattare il servizio di "
                                           "assistenza KMV riportando questo messaggio."),
                        Titolo, platform::Icona::Critico);
}

} // namespace

void cmdCertifRev_Click(platform::Contesto& ctx, const ServiziCertificazione& servizi)
{
    if (ctx.messaggi.Mostra(QStringLiteral("Attivazione collegamento con Internet.\r\n"
                                           "Procedere solo dopo aver aperto la connessione \r\n"
                                           "con il vostro Provider."),
                            QStringLiteral("Scarico Certificazione del Revisore"), platform::Icona::Informazione,
                            platform::Pulsanti::OkAnnulla) != platform::Risposta::Ok) {
        return;
    }
    // A name that is not a bare ".doc" name could point anywhere: it counts as no address.
    const QString nomeDocumento = LeggiChiave(ctx, QStringLiteral("NOMEDOC"));
    // The last test refuses a bare ".doc", which has the extension but no name before it. All this
    // comes before the busy state, so returning here leaves the menu untouched.
    if (LeggiChiave(ctx, QStringLiteral("SCARICO")).isEmpty() || !frame::VerificaNomeFile(nomeDocumento, Estensione) ||
        nomeDocumento.compare(Estensione, Qt::CaseInsensitive) == 0) {
        ctx.messaggi.Mostra(QStringLiteral("Impossibile recuperare l'indirizzo internet di scarico."),
                            QStringLiteral("PELVAN"), platform::Icona::Critico);
        return;
    }
    // Declared outside the try block so that the catch below can still release it.
    Occupato occupato(servizi);
    try {
        // The two values are joined with nothing between them, so SCARICO must bring its own final
        // slash: a value ending in "/docs/" and "cert.doc" give "/docs/cert.doc".
        const QString indirizzo = LeggiChiave(ctx, QStringLiteral("SCARICO")) + LeggiChiave(ctx, QStringLiteral("NOMEDOC"));
        platform::Trasferimento trasferimento(platform::SecondiAttesaServizi(ctx));
        const platform::EsitoTrasferimento scarico = trasferimento.Scarica(QUrl(indirizzo));
        // A failed transfer is told by its result, not by an exception. The menu is released
        // before the message is shown.
        if (!scarico.esito) {
            occupato.Libera();
            MostraErroreScarico(ctx, scarico.codiceErrore, scarico.descrizioneErrore);
            return;
        }
        const QDir cartella(ctx.PercorsoInCartellaProgramma(CartellaCertificazioni));
        // Reached only after a good download; the user is told the folder just when it has to be
        // created.
        if (!cartella.exists()) {
            // The false result becomes an exception, so it is reported by the same handler as a
            // failed write.
            if (!platform::FileSicuro::CreaCartella(cartella.absolutePath())) {
                throw platform::Errore(76, QStringLiteral("Impossibile creare la cartella ") +
                                               QDir::toNativeSeparators(cartella.absolutePath()));
            }
            ctx.messaggi.Mostra(QStringLiteral("Il documento di certificazione verrà scaricato nella cartella ") +
                                    QDir::toNativeSeparators(cartella.absolutePath()),
                                Titolo, platform::Icona::Informazione);
        }
        const std::optional<QString> destinazione =
            ScegliDestinazione(ctx, servizi, cartella, LeggiChiave(ctx, QStringLiteral("NOMEDOC")));
        // Giving up needs no further message; the destructor of occupato releases the menu.
        if (!destinazione) {
            return;
        }
        // Written under a temporary name and renamed: an old file is replaced whole or kept.
        frame::RegistraCartellaArchivio(ctx, QFileInfo(*destinazione).absolutePath());
        platform::FileSicuro::Scrivi(*destinazione, scarico.risposta);
        occupato.Libera();
        ctx.apritoreUrl.Apri(QUrl::fromLocalFile(*destinazione));
    } catch (const platform::Errore& errore) {
        // Harmless if the menu is already free, as when the error comes from opening the saved
        // document.
        occupato.Libera();
        MostraErroreScarico(ctx, errore.Numero(), errore.Descrizione());
    }
}

} // namespace auditor
