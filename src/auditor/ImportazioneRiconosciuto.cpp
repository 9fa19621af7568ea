#include "auditor/ImportazioneRiconosciuto.h"

#include <cmath>
#include <map>

#include <QFileInfo>
#include <QRegularExpression>

#include "frame/Formattazione.h"
#include "frame/Manutenzione.h"
#include "platform/Centesimi.h"
#include "platform/Errore.h"
#include "platform/FoglioCalcolo.h"
#include "rules/EsportazioneRevisori.h"
#include "rules/StatoRendiconto.h"
#include "frame/NomiFile.h"

namespace auditor {

namespace {

using rules::TipoColonnaRevisori;

// The last column the import reads.
constexpr int UltimaColonnaLetta = 23; // W

bool NumeroSemplice(const QString& testo)
{
    static const QRegularExpression numero(QStringLiteral("^-?\\d+([.,]\\d+)?$"));
    return numero.match(testo.trimmed()).hasMatch();
}

double ValoreNumeroSemplice(const QString& testo)
{
    return QString(testo.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

bool DataSemplice(const QString& testo)
{
    return QDate::fromString(testo.trimmed(), QStringLiteral("dd/MM/yyyy")).isValid();
}

// The cell read as its column's field, or an invalid QVariant with ok false when it cannot be.
QVariant Converti(const QVariant& cella, TipoColonnaRevisori tipo, bool& ok)
{
    ok = true;
    if (!cella.isValid()) {
        return {};
    }
    switch (tipo) {
    case TipoColonnaRevisori::Titolare:
    case TipoColonnaRevisori::Testo:
        return cella.typeId() == QMetaType::Double ? QVariant(frame::TestoNumeroInvariante(cella)) : cella;
    case TipoColonnaRevisori::Numero:
    case TipoColonnaRevisori::Importo:
    case TipoColonnaRevisori::ImportoPunto:
        if (cella.typeId() == QMetaType::Double) {
            return cella;
        }
        if (cella.typeId() == QMetaType::QString && NumeroSemplice(cella.toString())) {
            return ValoreNumeroSemplice(cella.toString());
        }
        break;
    case TipoColonnaRevisori::Data:
        if (cella.typeId() == QMetaType::QDate || cella.typeId() == QMetaType::Double) {
            return cella;
        }
        if (cella.typeId() == QMetaType::QString && DataSemplice(cella.toString())) {
            return QDate::fromString(cella.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
        }
        break;
    }
    ok = false;
    return {};
}

QString TestoCella(const QVariant& cella)
{
    if (cella.typeId() == QMetaType::QDate) {
        return cella.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    return cella.toString();
}

const QString TitoloErrore = QStringLiteral("Lettura file XLSX");

} // namespace

LetturaRiconosciuto LeggiFoglioRiconosciuto(const platform::FoglioCalcolo& foglio)
{
    LetturaRiconosciuto lettura;
    for (int riga = rules::PrimaRigaRevisori;; ++riga) {
        const QString numero = QString::number(riga);
        const QVariant titolare = foglio.Cella(1, QStringLiteral("A") + numero);
        if (!titolare.isValid() || TestoCella(titolare).isEmpty()) {
            return lettura;
        }
        RigaRiconosciuto letta;
        letta.riga = riga;
        for (const rules::ColonnaRevisori& colonna : rules::ColonneRevisori()) {
            if (platform::FoglioCalcolo::NumeroColonna(QLatin1String(colonna.lettera)) > UltimaColonnaLetta) {
                continue;
            }
            const QString riferimento = QLatin1String(colonna.lettera) + numero;
            const QVariant cella = foglio.Cella(1, riferimento);
            bool ok = false;
            const QVariant valore = Converti(cella, colonna.tipo, ok);
            const QString campo = QLatin1String(colonna.campo);
            // The row id must be a whole number: it is the only key of the share.
            if (ok && campo == QLatin1String("CodGiustificativo") &&
                (!valore.isValid() || valore.toDouble() != std::floor(valore.toDouble()))) {
                ok = false;
            }
            if (ok && campo == QLatin1String("NumDocVidimati") && valore.isValid() &&
                (valore.toDouble() != std::floor(valore.toDouble()) || valore.toDouble() < 0 ||
                 valore.toDouble() > 32767)) {
                ok = false;
            }
            if (!ok) {
                lettura.righe.clear();
                lettura.errore = QStringLiteral("Riga %1, colonna %2: il valore \"%3\" non è valido per il campo %4.")
                                     .arg(riga)
                                     .arg(QLatin1String(colonna.lettera), TestoCella(cella), campo);
                return lettura;
            }
            if (campo == QLatin1String("CodGiustificativo")) {
                letta.contatoreQP = static_cast<qint64>(valore.toDouble());
            } else if (campo == QLatin1String("ImportoRiconosciuto")) {
                letta.importoRiconosciuto = valore.isValid() ? QVariant(platform::ArrotondaCentesimi(valore.toDouble()))
                                                             : QVariant();
            } else if (campo == QLatin1String("NumDocVidimati")) {
                letta.numDocVidimati = valore.isValid() ? QVariant(static_cast<int>(valore.toDouble())) : QVariant();
            }
        }
        lettura.righe.push_back(letta);
    }
}

QString NomeFoglioRiconosciuto(platform::Contesto& ctx)
{
    return QStringLiteral("Export_") + frame::SostituisciBarre(ctx.NumPratica) + QStringLiteral(".xlsx");
}

bool CmdImportaRiconosciutoExcel(platform::Contesto& ctx)
{
    ctx.messaggi.Mostra(QStringLiteral("Si ricorda che questa funzione può essere utilizzata solo dai signori "
                                       "REVISORI."),
                        QStringLiteral("Sezione ad Accesso Riservato."), platform::Icona::Informazione);
    if (!rules::EsisteRichiestaRevisore(ctx)) {
        ctx.messaggi.Mostra(QStringLiteral("Per la pratica selezionata non è stata  effettuata la richiesta del "
                                           "revisore.\r\nOperazione di aggiornamento non effettuable"),
                            QStringLiteral("Dati Consuntivo non consolidati."), platform::Icona::Informazione);
        return false;
    }
    if (rules::EsistonoQuoteParteMV(ctx)) {
        ctx.messaggi.Mostra(QStringLiteral("Risultano essere state gestite una o più macrovoci nella sezione "
                                           "riconosciuto.\r\nPer poter effettuare l'importazione esse devono essere "
                                           "rimosse."),
                            QStringLiteral("Avvenuta gestione riconosciuto macrovoci."), platform::Icona::Informazione);
        return false;
    }
    if (ctx.RendicontoTrasmesso) {
        ctx.messaggi.Mostra(QStringLiteral("Per la pratica selezionata è già avvenuta la stampa del modello R1.\r\n"
                                           "Operazione di aggiornamento non effettuable"),
                            QStringLiteral("Pratica Bloccata"), platform::Icona::Informazione);
        return false;
    }
    ImportaDatiPraticaExcel(ctx);
    return true;
}

void ImportaDatiPraticaExcel(platform::Contesto& ctx)
{
    if (ctx.messaggi.Mostra(
            QStringLiteral("Confermando l'operazione verrà effettuato l'aggiornamento dell'importo riconosciuto per "
                           "tutte le quote parte collegate alla pratica.\r\n"
                           "(Si fa presente che le eventuali quote parte realtive ai CIF sono escluse "
                           "dall'aggiornamento e dovranno essere verificate 'manualmente'.)\r\n"
                           "Successivamente all'aggiornamento sarà opportuno effettuare una verifica dei valori "
                           "importati.\r\n"
                           "Procedere con l'aggiornamento?\r\n"),
            QStringLiteral("Conferma aggiornamento Importo Riconosciuto da file .XLS"), platform::Icona::Nessuna,
            platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return;
    }
    ctx.messaggi.Mostra(QStringLiteral("Verrà ora effettuata una copia di back up della base dati di TORVEXIN in "
                                       "modo da poterla ripristinare in caso di anomalie."));
    QString etichetta = QStringLiteral("CopiaBackUp base dati");
    try {
        const QString copia = frame::CopiaBaseDatiIn(
            ctx, ctx.CartellaProgramma(),
            QStringLiteral("Export-%1-%2-TORVEXIN")
                .arg(frame::SostituisciBarre(ctx.NumPratica), frame::TimbroCopia(ctx.Adesso())));
        ctx.messaggi.Mostra(QStringLiteral("E' stato creato il file ") + copia, QStringLiteral("Copia di sicurezza"),
                            platform::Icona::Informazione);

        const QString nome = NomeFoglioRiconosciuto(ctx);
        const QString percorso = ctx.PercorsoInCartellaProgramma(nome);
        etichetta = QStringLiteral("Verifica presenza file ") + percorso;
        if (!QFileInfo::exists(percorso)) {
            const QString cartella = ctx.CartellaProgramma();
            ctx.messaggi.Mostra(QStringLiteral("Il file '%1' necessario per effettuare l'importazione dei dati non è "
                                               "presente nella cartella %2\r\n"
                                               "Non è possibile precedere alla importazione dei dati.\r\n"
                                               "Recuperare il file ed inserirlo nella cartella %2\r\n"
                                               "quindi rieseguire l'operazione")
                                    .arg(nome, cartella));
            return;
        }
        etichetta = QStringLiteral("Apertura file XLSX");
        const platform::FoglioCalcolo foglio(percorso);
        const LetturaRiconosciuto lettura = LeggiFoglioRiconosciuto(foglio);
        if (!lettura.errore.isEmpty()) {
            ctx.messaggi.Mostra(lettura.errore + QStringLiteral("\r\nNessun dato è stato modificato."), TitoloErrore,
                                platform::Icona::Informazione);
            return;
        }

        etichetta = QStringLiteral("Aggiornamento quote parte");
        platform::Database& db = ctx.BaseDatiAperta();
        std::map<qint64, double> quote;
        {
            platform::Istruzione query(db, QStringLiteral("SELECT CodGiustificativo, QuotaParteEuro FROM QuoteParte "
                                                          "WHERE IdAttivita = ? AND ProgrGiustificativo <> '000000'"));
            query.Lega(1, static_cast<qint64>(ctx.IdAttivita));
            while (query.Avanza()) {
                quote[query.Intero(0)] = query.Reale(1);
            }
        }
        if (quote.size() != lettura.righe.size() &&
            ctx.messaggi.Mostra(QStringLiteral("Attenzione: il numero di quote parte presenti nel file excel "
                                               "dfferisce dal numero di qqpp presenti nella base dati.\r\n"
                                               "Procedere comunque con l'aggiornamento?"),
                                QStringLiteral("Probabili anomalie nella importazione (parziale)"),
                                platform::Icona::Nessuna, platform::Pulsanti::SiNo) != platform::Risposta::Si) {
            return;
        }

        QStringList escluse;
        {
            platform::Transazione transazione(db);
            platform::Istruzione aggiorna(db, QStringLiteral("UPDATE QuoteParte SET ImportoRiconosciuto = ?, "
                                                             "NumDocVidimati = ? WHERE CodGiustificativo = ?"));
            for (const RigaRiconosciuto& riga : lettura.righe) {
                const auto quota = quote.find(riga.contatoreQP);
                if (quota == quote.end()) {
                    escluse << QStringLiteral("riga %1: quota parte %2 non appartenente all'attività")
                                   .arg(riga.riga)
                                   .arg(riga.contatoreQP);
                    continue;
                }
                if (riga.importoRiconosciuto.isValid() &&
                    platform::ConfrontaImporti(riga.importoRiconosciuto.toDouble(), quota->second) > 0) {
                    escluse << QStringLiteral("riga %1: importo riconosciuto superiore alla quota parte %2")
                                   .arg(riga.riga)
                                   .arg(riga.contatoreQP);
                    continue;
                }
                aggiorna.Reimposta();
                aggiorna.Lega(1, riga.importoRiconosciuto).Lega(2, riga.numDocVidimati).Lega(3, riga.contatoreQP);
                aggiorna.Esegui();
            }
            transazione.Conferma();
        }
        ctx.messaggi.Mostra(QStringLiteral("L'importazione dei dati è stata effettuata.\r\n"));
        if (!escluse.isEmpty()) {
            ctx.messaggi.Mostra(QStringLiteral("Righe del file non importate:\r\n") + escluse.join(QStringLiteral("\r\n")),
                                QStringLiteral("Righe escluse dall'importazione"), platform::Icona::Informazione);
        }
    } catch (const platform::Errore& errore) {
        ctx.messaggi.Mostra(QStringLiteral("Si è verificato il seguente errore \r\n%1 - %2\r\n"
                                           "Non è stato possibile creare il file .xls per la pratica %3\r\n"
                                           "Contattare l'assistenza tecnica riportando questo messaggio")
                                .arg(errore.Numero())
                                .arg(errore.Descrizione(), ctx.NumPratica),
                            etichetta, platform::Icona::Informazione);
    }
}

} // namespace auditor
