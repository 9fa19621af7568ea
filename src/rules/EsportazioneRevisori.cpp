/*
 * Writes the shares of the current activity as "#"-separated text and reads a filled-in auditors'
 * workbook back into maps of fields. Both directions walk the same column table, so a change of
 * order, field or kind there reaches export and import together. The export settles the file name
 * and the overwrite question first, then queries, builds one line per row and writes the file in
 * one go. A platform::Errore in that last stage is shown to the user and ends in an empty return
 * value, not in an exception.
 */
#include "rules/EsportazioneRevisori.h"

#include <algorithm>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "frame/Formattazione.h"
#include "platform/Convenzioni.h"
#include "platform/FoglioCalcolo.h"
#include "platform/Messaggi.h"
#include "platform/TestoAnsi.h"
#include "rules/Comune.h"
#include "frame/NomiFile.h"

namespace rules {

using namespace interno;

namespace {

// An empty text is not null here, unlike in Vuoto, which counts both as empty.
bool Nullo(const QVariant& valore)
{
    return !valore.isValid() || valore.isNull();
}

// Only a double takes the program's number formatting; integers and text use QVariant's own
// conversion, so a code such as "000123" keeps its zeros.
QString Semplice(const QVariant& valore)
{
    if (Nullo(valore)) {
        return QString();
    }
    if (valore.typeId() == QMetaType::Double) {
        return frame::TestoNumeroMacchina(valore);
    }
    return valore.toString();
}

// The program's date, dd/mm/yyyy.
QString DataBreve(const QVariant& valore)
{
    if (Nullo(valore)) {
        return QString();
    }
    // A date-time loses its time of day. A text is read by QVariant as an ISO date, so
    // "2021-03-05" comes out as 05/03/2021; one that does not parse is returned as it stands.
    QDate data = valore.typeId() == QMetaType::QDateTime ? valore.toDateTime().date() : valore.toDate();
    if (!data.isValid()) {
        return valore.toString();
    }
    return platform::TestoData(data);
}

QString NumeroMacchina(const QVariant& valore)
{
    return Nullo(valore) ? QString() : frame::TestoNumeroMacchina(valore);
}

QString NumeroPunto(const QVariant& valore)
{
    return Nullo(valore) ? QString() : frame::SostituisciVirgola(frame::TestoNumeroMacchina(valore));
}

// Ends each field with "#", the last one too: the 26 columns give 26 separators. A null value
// leaves an empty field that keeps its place, or the fields after it would move one column to the
// left.
QString Riga(const platform::Istruzione& q)
{
    QString riga;
    for (const ColonnaRevisori& colonna : ColonneRevisori()) {
        const QVariant valore = q.Valore(QLatin1String(colonna.campo));
        QString campo;
        switch (colonna.tipo) {
        case TipoColonnaRevisori::Titolare:
            // The column names one field only, so the second half is fetched here: group "A" and
            // operator 123 give "A-123". The dash is written even when a half is null.
            campo = Semplice(valore) + QLatin1Char('-') + Semplice(q.Valore(QStringLiteral("OperatorePartner")));
            break;
        case TipoColonnaRevisori::Testo:
        case TipoColonnaRevisori::Numero:
            campo = Semplice(valore);
            break;
        case TipoColonnaRevisori::Data:
            campo = DataBreve(valore);
            break;
        case TipoColonnaRevisori::Importo:
            campo = NumeroMacchina(valore);
            break;
        case TipoColonnaRevisori::ImportoPunto:
            campo = NumeroPunto(valore);
            break;
        }
        riga += campo + QLatin1Char('#');
    }
    return riga;
}

} // namespace

const std::vector<ColonnaRevisori>& ColonneRevisori()
{
    using enum TipoColonnaRevisori;
    // The order is that of the fields in an exported line, and the letters are the cells the
    // import reads. X, Y and Z are exported but not read back. A name with a dot is one whole
    // column name of the query, which tells the three descriptions apart.
    static const std::vector<ColonnaRevisori> colonne = {
        {"A", "GrupOpePartner", Titolare, true},
        {"B", "DenominazioneSede", Testo, true},
        {"C", "Descr", Testo, true},
        {"D", "CodGiustificativo", Numero, true},
        {"E", "ProgrGiustificativo", Testo, true},
        {"F", "IdAttivita", Numero, true},
        {"G", "Cod_MacroVoce", Numero, true},
        {"H", "MacroVoci_Costo.Descrizione", Testo, true},
        {"I", "Cod_VoceCosto", Numero, true},
        {"J", "Voci_Costo_QuoteParte.Descrizione", Testo, true},
        {"K", "NumFattura", Testo, true},
        {"L", "Qry_Giustificativi.Descrizione", Testo, true},
        {"M", "Data", Data, true},
        {"N", "Riferimento", Testo, true},
        {"O", "DataQuietanza", Data, true},
        {"P", "ImponibileTotEuro", Importo, true},
        {"Q", "IVATotEuro", Importo, true},
        {"R", "AltriOneriEuro", Importo, true},
        {"S", "ImportoTotaleEuro", Importo, true},
        {"T", "DesPagStampa", Testo, true},
        {"U", "QuotaParteEuro", ImportoPunto, true},
        {"V", "ImportoRiconosciuto", ImportoPunto, true},
        {"W", "NumDocVidimati", Numero, true},
        {"X", "Delegata", Testo, false},
        {"Y", "CostoPersonale", Testo, false},
        {"Z", "Cofinanziamento", Testo, false},
    };
    return colonne;
}

std::vector<std::map<QString, QVariant>> LeggiRigheRevisori(const platform::FoglioCalcolo& foglio)
{
    std::vector<std::map<QString, QVariant>> righe;
    // There is no upper limit: column A alone ends the loop, so a row with an empty A hides itself
    // and those below, whatever their other cells hold.
    for (int riga = PrimaRigaRevisori;; ++riga) {
        const QString numero = QString::number(riga);
        const QVariant titolare = foglio.Cella(1, QStringLiteral("A") + numero);
        if (!titolare.isValid() || titolare.toString().isEmpty()) {
            return righe;
        }
        std::map<QString, QVariant> campi;
        for (const ColonnaRevisori& colonna : ColonneRevisori()) {
            if (!colonna.riletta) {
                continue;
            }
            if (colonna.tipo == TipoColonnaRevisori::Titolare) {
                // "A-123" splits into group "A" and operator "123". The split counts characters
                // and does not search for the dash, so it expects a group of one character.
                const QString testo = titolare.toString();
                const QString gruppo = testo.left(1) == QLatin1String("-") ? QString() : testo.left(1);
                const QString operatore = testo.mid(2);
                campi[QStringLiteral("GrupOpePartner")] = gruppo.isEmpty() ? QVariant() : QVariant(gruppo);
                campi[QStringLiteral("OperatorePartner")] = operatore.isEmpty() ? QVariant() : QVariant(operatore);
                continue;
            }
            campi[QLatin1String(colonna.campo)] = foglio.Cella(1, QLatin1String(colonna.lettera) + numero);
        }
        righe.push_back(std::move(campi));
    }
}

void AvvisaModelloRevisoriMancante(platform::Contesto& ctx)
{
    const QString cartella = ctx.CartellaProgramma();
    ctx.messaggi.Mostra(
            QStringLiteral("Il file '%1' necessario per effettuare l'esportazione dei dati non è "
                           "presente nella cartella %2\r\n"
                           "Non è possibile precedere alla esportazione dei dati.\r\n"
                           "Recuperare il file (presente nella patch di aggiornamento) ed inserirlo "
                           "nella cartella %2\r\n"
                           "quindi rieseguire l'operazione")
                .arg(NomeModelloRevisori, cartella),
            platform::Messaggi::TitoloApplicazione, platform::Icona::Nessuna, platform::Pulsanti::Ok);
}

bool NomeEsportazioneValido(const QString& nome)
{
    // The length is counted in UTF-8 bytes, so a letter such as "è" counts as two.
    return !nome.contains(QLatin1Char('\0')) &&
           std::none_of(nome.begin(), nome.end(), [](QChar c) { return c.unicode() < 32; }) &&
           nome.toUtf8().size() <= 255;
}

bool ConfermaSovrascrittura(platform::Contesto& ctx, const QString& nome)
{
    return ctx.messaggi.Mostra(
               QStringLiteral("E' stata rilevata la presenza di una precedente elaborazione.\r\n"
                              "Confermando l'elaborazione il precedente file %1 verrà sovrascritto. "
                              "Procedere?")
                   .arg(nome),
               QStringLiteral("Conferma esportazione?"), platform::Icona::Nessuna,
               platform::Pulsanti::SiNo) == platform::Risposta::Si;
}

bool VerificaFileRevisori(platform::Contesto& ctx)
{
    const QString percorso = ctx.PercorsoInCartellaProgramma(NomeModelloRevisori);
    if (!QFileInfo::exists(percorso)) {
        AvvisaModelloRevisoriMancante(ctx);
        return false;
    }
    try {
        platform::FoglioCalcolo cartellaLavoro(percorso);
        // The result is dropped; an Errore thrown here or by the constructor is what makes the
        // answer false.
        cartellaLavoro.UltimaRiga(1);
        return true;
    } catch (const platform::Errore&) {
        return false;
    }
}

QString EsportaQuoteParte(platform::Contesto& ctx)
{
    const QString nome =
        QStringLiteral("Export") + frame::SostituisciBarre(ctx.NumPratica) + QStringLiteral(".txt");
    // A project number from the server never leaves the program folder nor carries control characters.
    const bool nomeValido = NomeEsportazioneValido(nome);
    const QString percorso = ctx.PercorsoInCartellaProgramma(nome);
    // Asked once, before the loop, so a repeated attempt does not ask again. Refusing leaves the
    // earlier file untouched.
    if (QFileInfo::exists(percorso) && !ConfermaSovrascrittura(ctx, nome)) {
        return QStringLiteral("annulla");
    }
    // In debug mode a failed step is shown and run again, at most a few times.
    constexpr int RipreseDebug = 3;
    // Attempts 0, 1 and 2 may be followed by another and attempt 3 returns, so debug mode makes at
    // most four; otherwise the first failure is final.
    for (int tentativo = 0;; ++tentativo) {
        try {
            // Raised inside the try so that a bad name gets the same message as a failed query or
            // write.
            if (!nomeValido) {
                throw platform::Errore(52, QStringLiteral("Nome o numero di file non valido"));
            }
            // Declared inside the loop: a repeated attempt starts from an empty list, without the
            // lines of the failed one.
            QStringList righe;
            platform::Istruzione quote(Db(ctx), SqlQuoteRevisori);
            quote.Lega(1, static_cast<qlonglong>(ctx.IdAttivita));
            while (quote.Avanza()) {
                righe << Riga(quote);
            }
            // Written whole under a temporary name and renamed over any earlier export: a failure
            // leaves no truncated file behind.
            platform::TestoAnsi::ScriviRighe(percorso, righe);
            return nome;
        } catch (const platform::Errore& errore) {
            ctx.messaggi.Mostra(QStringLiteral("Si è verificato il seguente errore \r\n%1 - %2\r\n"
                                               "Non è stato possibile creare il file .xlsx per la pratica %3"
                                               "Contattare l'assistenza tecnica riportando questo messaggio")
                                    .arg(errore.Numero())
                                    .arg(errore.Descrizione(), ctx.NumPratica),
                                platform::Messaggi::TitoloApplicazione, platform::Icona::Nessuna,
                                platform::Pulsanti::Ok);
            if (!ctx.ModalitaDebug() || tentativo >= RipreseDebug) {
                return QString(QLatin1String(""));
            }
            ctx.messaggi.Mostra(QStringLiteral("Resume"));
        }
    }
}

} // namespace rules
