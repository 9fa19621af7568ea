/*
 * Gathers what a support request needs: the database in use packed into a zip, texts on the
 * system, the memory and the browser, and a percent-encoded query for the support page.
 * ComprimiBaseDati takes its file name from NomeArchivioAssistenza and returns a path that fits
 * the last parameter of ComponiRichiestaAssistenza, as the three descriptions fit the others.
 * IndirizzoAssistenza then joins the page read by PaginaAssistenza to that query. The two
 * functions that read the settings move the shared FileINI to another section and put the previous
 * one back, so their callers find it where they left it.
 */
#include "server/Assistenza.h"

#include <cmath>

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include "platform/Archivio.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/Registro.h"

namespace server {

namespace {

const QString kCinqueSpazi = QStringLiteral("     ");

// Megabytes, rounded half to even.
QString Megabyte(double kilobyte)
{
    // The rounding is that of the default floating-point mode: 2560 KB is 2.5 and gives "2MB",
    // 3584 KB is 3.5 and gives "4MB".
    return QString::number(static_cast<qint64>(std::nearbyint(kilobyte / 1024.0))) + QStringLiteral("MB");
}

} // namespace

QString NomeArchivioAssistenza(const QDate& giorno, const QString& grupOpe, const QString& operatore)
{
    bool numero = false;
    // The conversion succeeds only when the whole trimmed text is a number, which drops leading
    // zeros: group "B" with operator " 0042 " ends the name in "B42.zip", while "12A" stays "12A".
    const qint64 codice = operatore.trimmed().toLongLong(&numero);
    return QStringLiteral("TORVEXIN_") + giorno.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char('_') +
           grupOpe + (numero ? QString::number(codice) : operatore.trimmed()) + QStringLiteral(".zip");
}

QString DescrizioneSistema()
{
    return kCinqueSpazi + QSysInfo::prettyProductName() + QStringLiteral("   ") +
           QSysInfo::currentCpuArchitecture() + QStringLiteral("\r\n") + kCinqueSpazi +
           QStringLiteral("Versione: ") + QSysInfo::kernelType() + QLatin1Char(' ') +
           QSysInfo::kernelVersion();
}

QString DescrizioneMemoria(const QString& meminfo)
{
    // Starting from zero, a line missing from the text shows as "0MB" instead of failing.
    qint64 totale = 0, disponibile = 0, scambio = 0, scambioLibero = 0;
    for (const QString& riga : meminfo.split(QLatin1Char('\n'))) {
        // Runs of blanks collapse to one, so "MemTotal:     16384000 kB" splits into three parts
        // with the number at index 1; 16384000 / 1024 gives "16000MB".
        const QStringList parti = riga.simplified().split(QLatin1Char(' '));
        if (parti.size() < 2) {
            continue;
        }
        const qint64 valore = parti.at(1).toLongLong();
        if (parti.at(0) == QLatin1String("MemTotal:")) {
            totale = valore;
        } else if (parti.at(0) == QLatin1String("MemAvailable:")) {
            disponibile = valore;
        } else if (parti.at(0) == QLatin1String("SwapTotal:")) {
            scambio = valore;
        } else if (parti.at(0) == QLatin1String("SwapFree:")) {
            scambioLibero = valore;
        }
    }
    return kCinqueSpazi + QStringLiteral("Total RAM = ") + Megabyte(double(totale)) + QStringLiteral("\r\n") +
           kCinqueSpazi + QStringLiteral("Available RAM = ") + Megabyte(double(disponibile)) +
           QStringLiteral("\r\n") + kCinqueSpazi + QStringLiteral("Total Virtual Memory = ") +
           Megabyte(double(scambio)) + QStringLiteral("\r\n") + kCinqueSpazi +
           QStringLiteral("Available Virtual Memory = ") + Megabyte(double(scambioLibero));
}

QString DescrizioneMemoria()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable source still yields the four lines, with zeros in them.
        return DescrizioneMemoria(QString());
    }
    return DescrizioneMemoria(QString::fromLatin1(file.readAll()));
}

QString DescrizioneBrowser(const QString& versione)
{
    const QString pulita = versione.trimmed();
    if (pulita.isEmpty()) {
        return kCinqueSpazi + QStringLiteral("Browser non trovato");
    }
    return kCinqueSpazi + QStringLiteral("Browser ver. ") + pulita;
}

QString ComprimiBaseDati(platform::Contesto& ctx)
{
    const QString nome = NomeArchivioAssistenza(ctx.Oggi(), ctx.GrupOpe, ctx.Operatore);
    const QString percorso = ctx.PercorsoInCartellaProgramma(nome);
    // Failures are collected here instead of returned at once, so that control still reaches the
    // reopening below.
    QString motivo;
    if (ctx.DatabaseAperto) {
        // Closed first, so that this connection does not write to the file while it is being
        // packed.
        ctx.DatabaseAperto->Chiudi();
    }
    // The archive holds the database actually in use, whatever the settings file names.
    platform::Archivio archivio;
    archivio.ElencoDeiFile = QStringList{ctx.PercorsoDatabase};
    archivio.NomeDelloZIP = nome;
    archivio.PercorsoDiDestinazione = QFileInfo(percorso).absolutePath();
    archivio.SondaFile = ctx.SondaFile;
    if (!QFileInfo(ctx.PercorsoDatabase).isFile()) {
        motivo = QStringLiteral("Impossibile trovare la base dati %1").arg(ctx.PercorsoDatabase);
    } else if (!archivio.Zip()) {
        motivo = archivio.Motivo();
    } else {
        // It holds personal data: only the user may read it.
        QFile::setPermissions(percorso, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // The database is open again before anything is shown.
    try {
        // A database that is already open is left alone, and a context without one has nothing to
        // reopen.
        if (ctx.DatabaseAperto && !ctx.DatabaseAperto->Aperto()) {
            ctx.DatabaseAperto->Riapri();
        }
    } catch (const platform::Errore& errore) {
        // Added on a line of its own, so a packing failure and a reopening failure are shown
        // together.
        motivo += (motivo.isEmpty() ? QString() : QStringLiteral("\r\n")) + errore.Descrizione();
    }
    // A failed reopening alone also ends here with an empty path, even when the archive was
    // written.
    if (!motivo.isEmpty()) {
        ctx.messaggi.Mostra(QStringLiteral("Errore nella creazione dell'archivio per l'assistenza:\r\n") +
                                motivo,
                            QStringLiteral("Errore"), platform::Icona::Critico);
        return QString();
    }
    return percorso;
}

QString ComponiRichiestaAssistenza(platform::Contesto& ctx, const QString& sistema, const QString& browser,
                                   const QString& memoria, const QString& archivio)
{
    QString versione = ctx.VersioneProgramma;
    versione.remove(QStringLiteral("Ver. "));
    const QString eMail = ctx.registro.Leggi(platform::Registro::SezionePrincipale, QStringLiteral("E-Mail"));
    const QString precedente = ctx.FileINI.Sezione();
    ctx.FileINI.SetSezione(QStringLiteral("CONNESSIONE"));
    const QString mailAssistenza = ctx.FileINI.Leggi(QStringLiteral("MailAssistenza"), QString());
    ctx.FileINI.SetSezione(precedente);
    bool numero = false;
    // The same conversion as in NomeArchivioAssistenza, so the query and the archive name carry
    // the operator's code in the same form.
    const qint64 codice = ctx.Operatore.trimmed().toLongLong(&numero);

    // Every value is encoded: the texts hold line ends, blanks, the operator's name and a path.
    const QList<QPair<QString, QString>> voci = {
        {QStringLiteral("fr"), eMail.isEmpty() ? QStringLiteral("Indirizzo e-mail...") : eMail},
        {QStringLiteral("su"), QStringLiteral("TORVEXIN (ver. ") + versione + QLatin1Char(')')},
        {QStringLiteral("g"), ctx.GrupOpe},
        {QStringLiteral("c"), numero ? QString::number(codice) : ctx.Operatore.trimmed()},
        {QStringLiteral("d"), ctx.DenominazioneOperatore},
        {QStringLiteral("cp"), QString()},
        {QStringLiteral("so"), sistema},
        {QStringLiteral("h"), mailAssistenza},
        {QStringLiteral("ie"), browser},
        {QStringLiteral("mem"), memoria},
        {QStringLiteral("tel"), QString()},
        {QStringLiteral("rif"), QString()},
        {QStringLiteral("prb"), QString()},
        {QStringLiteral("ap"), QStringLiteral("TORVEXIN")},
        {QStringLiteral("file"), archivio},
    };
    QString testo;
    for (const auto& [chiave, valore] : voci) {
        if (!testo.isEmpty()) {
            testo += QLatin1Char('&');
        }
        // Encoding keeps a value from ending its own pair: '&' becomes %26, '=' becomes %3D and a
        // line end %0D%0A. The result is plain ASCII, so Latin-1 reads it without loss.
        testo += chiave + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(valore));
    }
    return testo;
}

QString PaginaAssistenza(platform::Contesto& ctx)
{
    const QString precedente = ctx.FileINI.Sezione();
    ctx.FileINI.SetSezione(QStringLiteral("CONNESSIONE"));
    const QString pagina = ctx.FileINI.Leggi(QStringLiteral("ASSISTENZA"), QString()).trimmed();
    ctx.FileINI.SetSezione(precedente);
    return pagina;
}

QUrl IndirizzoAssistenza(platform::Contesto& ctx, const QString& query)
{
    // Without the setting the address is just "?" and the query, so test PaginaAssistenza for
    // empty before opening it.
    return QUrl(PaginaAssistenza(ctx) + QLatin1Char('?') + query);
}

} // namespace server
