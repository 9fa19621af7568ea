#include "exchange/ControlloFileImport.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <QFileInfo>
#include <QRegularExpression>

#include "basedata/RigheBaseDati.h"
#include "exchange/CopiaImportazione.h"
#include "exchange/RegistroImportazione.h"
#include "exchange/ValidatoriImport.h"
#include "frame/Formattazione.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Convenzioni.h"
#include "platform/Errore.h"
#include "platform/Percorsi.h"
#include "platform/TestoAnsi.h"

namespace exchange {

namespace {

const QString Formato = QStringLiteral("TORVEXIN_CodDiret_AnnGest_NumPrat_NumProgr.GrupOperCodOper");

// A name that lacks a part the checks look for cannot be read at all: the error box tells it.
platform::Errore NomeIncompleto()
{
    return platform::Errore(5,
                            QStringLiteral("Chiamata di routine o argomento non validi: il nome del file non "
                                           "contiene tutte le parti del formato ") +
                                Formato);
}

// A refusal of the file: its reason goes to the log and is kept for the summary box.
bool RifiutaFile(StatoImportazione& stato, const QString& motivo)
{
    stato.MotivoRifiuto = motivo;
    ScriviRigaFileLog(stato, motivo);
    return false;
}

// The position of the separator after da, or the error of an incomplete name.
qsizetype Cerca(const QString& nome, QChar separatore, qsizetype da)
{
    const qsizetype posizione = nome.indexOf(separatore, da);
    if (posizione < 0) {
        throw NomeIncompleto();
    }
    return posizione;
}

// A whole number as the file name writes it: an optional "-" and digits, blanks around allowed.
bool LeggiIntero(const QString& testo, qint64& valore)
{
    static const QRegularExpression forma(QStringLiteral("^ *-?[0-9]{1,18} *$"));
    if (!forma.match(testo).hasMatch()) {
        return false;
    }
    valore = testo.trimmed().toLongLong();
    return true;
}

// The name's checks (1 to 7). False after the refusal is written.
bool ControllaNome(CorsaImportazione& corsa, QString& progetto)
{
    StatoImportazione& stato = corsa.stato;
    const platform::Contesto& ctx = corsa.ctx;
    const QString& nome = stato.NomeFileImport;

    const qsizetype primo = nome.indexOf(QLatin1Char('_'));
    if (primo < 0 || nome.left(primo + 1).toUpper() != QLatin1String("TORVEXIN_")) {
        return RifiutaFile(stato, RifiutoFormato);
    }
    const qsizetype secondo = Cerca(nome, QLatin1Char('_'), primo + 1);
    const QString direttiva = nome.mid(primo + 1, secondo - primo - 1);
    qint64 numeroDirettiva = 0;
    if (!LeggiIntero(direttiva, numeroDirettiva)) {
        throw platform::Errore(
            platform::Errore::TipoNonCorrispondente,
            QStringLiteral("Tipo non corrispondente: la direttiva \"%1\" del nome del file "
                           "non è un numero")
                .arg(direttiva));
    }
    if (numeroDirettiva != ctx.CodDiret.trimmed().toLongLong()) {
        return RifiutaFile(stato, RifiutoFormato);
    }
    const qsizetype terzo = Cerca(nome, QLatin1Char('_'), secondo + 1);
    if (nome.mid(secondo + 1, terzo - secondo - 1) != ctx.AnnGest) {
        return RifiutaFile(stato, RifiutoFormato);
    }
    const qsizetype quarto = Cerca(nome, QLatin1Char('_'), terzo + 1);
    progetto = nome.mid(terzo + 1, quarto - terzo - 1);
    const qsizetype punto = Cerca(nome, QLatin1Char('.'), quarto + 1);
    const QString installazione = nome.mid(quarto + 1, punto - quarto - 1);
    qint64 numeroInstallazione = 0;
    if (!LeggiIntero(installazione, numeroInstallazione)) {
        return RifiutaFile(stato, RifiutoFormato);
    }
    // The installation number is a 16-bit whole number in every record of the file.
    if (numeroInstallazione > std::numeric_limits<qint16>::max() ||
        numeroInstallazione < std::numeric_limits<qint16>::min()) {
        throw platform::Errore(
            platform::Errore::Overflow,
            QStringLiteral("Overflow: il progressivo \"%1\" del nome del file è troppo grande")
                .arg(installazione));
    }
    stato.NumProgrImport = static_cast<int>(numeroInstallazione);
    const QString operatore = ctx.GrupOpe + QString::number(ctx.Operatore.trimmed().toLongLong());
    if (nome.mid(punto + 1) != operatore) {
        return RifiutaFile(stato, RifiutoOperatore);
    }
    return true;
}

// The project's checks (8 to 10), all with bound values. False after the refusal is written.
bool ControllaPratica(CorsaImportazione& corsa, const QString& progetto)
{
    StatoImportazione& stato = corsa.stato;
    platform::Database& db = corsa.db();
    QString trovata;
    bool esiste = false;
    {
        // In a fixed order, so that two projects with the same file form ("12/2016", "12\2016")
        // always give the same one.
        platform::Istruzione pratiche(db, QStringLiteral("SELECT DISTINCT NumPratica FROM Corsi "
                                                         "WHERE NumPratica IS NOT NULL ORDER BY NumPratica"));
        while (pratiche.Avanza()) {
            if (NumPraticaPerFile(pratiche.Testo(0)) == progetto) {
                trovata = pratiche.Testo(0);
                esiste = true;
                pratiche.Reimposta();
                break;
            }
        }
    }
    if (!esiste) {
        return RifiutaFile(stato, QStringLiteral("Numero di pratica non valido - ") + progetto);
    }
    stato.NumPraticaImport = trovata;
    // Every share of the file goes to one activity: the project's first, the one the program
    // takes for the project everywhere else.
    stato.IdAttivitaImport = frame::PrimaAttivitaPratica(db, trovata);

    if (db.ValoreScalare(
              QStringLiteral("SELECT 1 FROM Corsi WHERE RendicontoTrasmesso <> 0 AND NumPratica = ? "
                             "LIMIT 1"),
              {trovata})
            .isValid()) {
        return RifiutaFile(stato, QStringLiteral("Rendiconto già trasmesso per la pratica ") + trovata);
    }
    {
        platform::Istruzione verbale(
            db,
            QStringLiteral("SELECT NumVerbale FROM Rendiconti WHERE NumPratica = ? ORDER BY rowid LIMIT 1"));
        verbale.Lega(1, trovata);
        if (verbale.Avanza()) {
            const QString numero = frame::FormattaCampo(verbale.Valore(0), QStringLiteral("str"));
            verbale.Reimposta();
            if (!numero.isEmpty()) {
                return RifiutaFile(stato,
                                   QStringLiteral("Verbale di svincolo saldo già compilato per la pratica ") +
                                       trovata);
            }
        }
    }
    return true;
}

// " (riga N)", the line a refusal of the file's content names after its text.
QString Riga(qint64 numero)
{
    return QStringLiteral(" (riga %1)").arg(numero);
}

// A whole number as the header writes it ("-" and digits, nothing else).
std::optional<qint64> InteroTestata(const QString& testo)
{
    static const QRegularExpression forma(QStringLiteral("^-?[0-9]{1,18}$"));
    if (!forma.match(testo).hasMatch()) {
        return std::nullopt;
    }
    return testo.toLongLong();
}

// What of the header differs from the file's name and the current selection, as the refusal names
// it; "" when it all agrees. The header holds, as the export writes it, the call, the year, the
// operator's group and number, the project as stored and the installation number.
QString DifferenzaTestata(const CorsaImportazione& corsa, const server::Campi& campi)
{
    const platform::Contesto& ctx = corsa.ctx;
    const StatoImportazione& stato = corsa.stato;
    const auto diverso = [](const QString& cosa, const QString& valore, const QString& atteso) {
        return QStringLiteral("%1 \"%2\" invece di \"%3\"").arg(cosa, valore, atteso);
    };
    const QString direttiva = QString::number(ctx.CodDiret.trimmed().toLongLong());
    if (InteroTestata(campi[1]) != ctx.CodDiret.trimmed().toLongLong()) {
        return diverso(QStringLiteral("la direttiva"), campi[1], direttiva);
    }
    if (campi[2] != ctx.AnnGest) {
        return diverso(QStringLiteral("l'anno di gestione"), campi[2], ctx.AnnGest);
    }
    const QString operatore = ctx.GrupOpe + QString::number(ctx.Operatore.trimmed().toLongLong());
    const std::optional<qint64> numeroOperatore = InteroTestata(campi[4]);
    if (campi[3] != ctx.GrupOpe || numeroOperatore != ctx.Operatore.trimmed().toLongLong()) {
        return diverso(QStringLiteral("l'operatore"), campi[3] + campi[4], operatore);
    }
    if (campi[5] != stato.NumPraticaImport) {
        return diverso(QStringLiteral("la pratica"), campi[5], stato.NumPraticaImport);
    }
    if (InteroTestata(campi[6]) != stato.NumProgrImport) {
        return diverso(QStringLiteral("il progressivo di installazione"), campi[6],
                       QString::number(stato.NumProgrImport));
    }
    return {};
}

// The file's first and last lines, as the export writes them: the header and the closing record,
// the same line, naming this call, year, operator, project and the installation of the file's
// name; no closing record before the last line. A file that lost its end, or that is another's,
// is refused before anything of it is staged. The text of the refusal, "" when the file passes.
QString ControllaTestataEChiusura(const CorsaImportazione& corsa, const EsameFile& esame)
{
    const RigaFile& prima = esame.prima;
    if (!prima.testo.startsWith("#Z#")) {
        // A file of blank lines has no first line of its own: its first line is named.
        return QStringLiteral("Il file non inizia con il record di testata (#Z#).") +
               Riga(std::max<qint64>(prima.numero, 1));
    }
    if (prima.testo.count('#') != 14) {
        return QStringLiteral("Il numero dei campi non è corretto.") + Riga(prima.numero);
    }
    server::Campi campi;
    server::DividiCampi(platform::TestoAnsi::Decodifica(prima.testo), campi);
    const QString differenza = DifferenzaTestata(corsa, campi);
    if (!differenza.isEmpty()) {
        return QStringLiteral(
                   "Il record di testata (#Z#) non corrisponde al nome del file e alla base dati: ") +
               differenza + QLatin1Char('.') + Riga(prima.numero);
    }
    if (esame.rigaZSeguente > 0 && esame.rigaZSeguente < esame.ultima.numero) {
        return QStringLiteral("Il file contiene un record di chiusura (#Z#) prima dell'ultima riga: "
                              "potrebbe essere l'unione di più file.") +
               Riga(esame.rigaZSeguente);
    }
    const RigaFile& ultima = esame.ultima;
    if (esame.rigaZSeguente != ultima.numero) {
        return QStringLiteral("Il file non termina con il record di chiusura (#Z#): il file potrebbe essere "
                              "incompleto.") +
               Riga(ultima.numero);
    }
    if (ultima.testo != prima.testo) {
        return QStringLiteral("Il record di chiusura (#Z#) è diverso dal record di testata: il file potrebbe "
                              "essere incompleto o alterato.") +
               Riga(ultima.numero);
    }
    return {};
}

// The layout checks (11 to 13), from one reading of the file, and the checks of its lines' length,
// its encoding, its characters, its header and its closing record. False after the refusal is
// written; every refusal of a line names it.
bool ControllaImpaginazione(CorsaImportazione& corsa)
{
    StatoImportazione& stato = corsa.stato;
    const EsameFile esame = EsaminaFileImport(stato.PercorsoFileImport);
    // Counted whatever the refusal, so that the summary tells the file's lines.
    stato.contatori.NumRigheFile = esame.campi.righe;
    stato.contatori.NumRecordFile = esame.campi.record;
    stato.RecordFileA = esame.campi.recordA;
    stato.RecordFileB = esame.campi.recordB;
    stato.RecordFileC = esame.campi.recordC;
    if (esame.rigaTroppoLunga > 0) {
        return RifiutaFile(stato, QStringLiteral("Il file ") + stato.PercorsoFileImport +
                                      QStringLiteral(" contiene una riga di più di %1 caratteri, che il file "
                                                     "di scambio non ammette.")
                                          .arg(platform::LocaleProgramma().toString(
                                              qlonglong(basedata::LunghezzaMassimaRiga))) +
                                      Riga(esame.rigaTroppoLunga));
    }
    if (esame.righeNonVuote == 0) {
        return RifiutaFile(stato, QStringLiteral("Il file ") + stato.PercorsoFileImport +
                                      QStringLiteral(" è vuoto."));
    }
    // Read as windows-1252, every accented letter of a UTF-8 file would be stored garbled, and a
    // UTF-16 file ("Unicode") would not even split into its fields.
    const auto codificaErrata = [&](const QString& codifica, qint64 riga) {
        return RifiutaFile(stato, QStringLiteral("Il file ") + stato.PercorsoFileImport +
                                      QStringLiteral(" è nella codifica %1: il file da importare deve essere "
                                                     "nella codifica windows-1252 (ANSI), quella in cui lo "
                                                     "scrive l'esportazione.")
                                          .arg(codifica) +
                                      Riga(riga));
    };
    if (esame.utf16) {
        return codificaErrata(QStringLiteral("UTF-16 (Unicode)"), 1);
    }
    if (esame.Utf8()) {
        return codificaErrata(QStringLiteral("UTF-8"), esame.bomUtf8 ? 1 : esame.rigaUtf8);
    }
    if (!esame.separatoriCorretti) {
        return RifiutaFile(stato,
                           QStringLiteral("File: ") + stato.PercorsoFileImport +
                               QStringLiteral("\r\nil separatore dei campi non è sempre ','\r\noppure\r\n"
                                              "il delimitatore dei campi non è sempre '#'") +
                               Riga(esame.rigaSeparatori));
    }
    if (!esame.campi.corretto) {
        return RifiutaFile(stato, QStringLiteral("Il numero dei campi non è corretto.") +
                                      Riga(esame.campi.rigaErrata));
    }
    // A NUL or another control character would be stored, and cut a text wherever it is read as C
    // text.
    if (esame.rigaControllo > 0) {
        return RifiutaFile(
            stato, QStringLiteral("Il campo %1 del record contiene un carattere di controllo (codice %2), "
                                  "che il file di scambio non ammette.")
                           .arg(esame.campoControllo)
                           .arg(esame.codiceControllo) +
                       Riga(esame.rigaControllo));
    }
    const QString chiusura = ControllaTestataEChiusura(corsa, esame);
    if (!chiusura.isEmpty()) {
        return RifiutaFile(stato, chiusura);
    }
    return true;
}

// The safety copy (14): told before and after; a failed copy leaves the choice to the user.
bool CopiaDiSicurezza(CorsaImportazione& corsa)
{
    platform::Messaggi& messaggi = corsa.ctx.messaggi;
    messaggi.Mostra(QStringLiteral("Creazione della copia di backup della base dati."), QString(),
                    platform::Icona::Informazione);
    if (Crea_DB_Backup(corsa, corsa.ctx.PercorsoDatabase)) {
        messaggi.Mostra(QStringLiteral("Copia base dati effettuata"), QString(),
                        platform::Icona::Informazione);
        return true;
    }
    if (messaggi.Mostra(QStringLiteral("La copia di sicurezza della base dati non è riuscita.\r\n"
                                       "E' necessario effettuare una copia della base dati 'manualmente'.\r\n"
                                       "Si dispone già di un backup dei dati?"),
                        QStringLiteral("Copia di sicurezza DB"), platform::Icona::Domanda,
                        platform::Pulsanti::SiNo) == platform::Risposta::Si) {
        return true;
    }
    corsa.stato.MotivoRifiuto = QStringLiteral("La copia di sicurezza della base dati non è riuscita.");
    return false;
}

} // namespace

bool ControllaFileImport(CorsaImportazione& corsa)
{
    try {
        QString progetto;
        return ControllaNome(corsa, progetto) && ControllaPratica(corsa, progetto) &&
               ControllaImpaginazione(corsa) && CopiaDiSicurezza(corsa);
    } catch (const platform::Errore& errore) {
        corsa.stato.MotivoRifiuto = platform::NumeroEDescrizione(errore);
        corsa.ctx.messaggi.Mostra(corsa.stato.MotivoRifiuto, QString(), platform::Icona::Critico);
        return false;
    }
}

QString NumPraticaPerFile(const QString& numero)
{
    QString file = numero;
    return file.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
}

qint64 ContaRighe(const QString& percorso)
{
    return EsaminaFileImport(percorso).righeNonVuote;
}

bool ControllaSeparatori(const QString& percorso, QChar separatore, QChar delimitatore)
{
    return EsaminaFileImport(percorso, separatore, delimitatore).separatoriCorretti;
}

void SeparaCampiImport(StatoImportazione& stato, const QString& riga)
{
    server::DividiCampi(riga, stato.CampiImport);
}

QString NomeFileEsistente(const QString& percorso)
{
    const QFileInfo file(platform::PercorsoInterno(percorso));
    return file.exists() ? file.fileName() : QString();
}

} // namespace exchange
