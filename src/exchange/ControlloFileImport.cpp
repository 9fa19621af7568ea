#include "exchange/ControlloFileImport.h"

#include <limits>

#include <QFileInfo>
#include <QRegularExpression>

#include "exchange/CopiaImportazione.h"
#include "exchange/RegistroImportazione.h"
#include "exchange/ValidatoriImport.h"
#include "frame/Formattazione.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Errore.h"
#include "platform/Percorsi.h"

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
    const auto rifiuta = [&stato](const QString& testo) {
        ScriviRigaFileLog(stato, testo);
        return false;
    };

    const qsizetype primo = nome.indexOf(QLatin1Char('_'));
    if (primo < 0 || nome.left(primo + 1).toUpper() != QLatin1String("TORVEXIN_")) {
        return rifiuta(RifiutoFormato);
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
        return rifiuta(RifiutoFormato);
    }
    const qsizetype terzo = Cerca(nome, QLatin1Char('_'), secondo + 1);
    if (nome.mid(secondo + 1, terzo - secondo - 1) != ctx.AnnGest) {
        return rifiuta(RifiutoFormato);
    }
    const qsizetype quarto = Cerca(nome, QLatin1Char('_'), terzo + 1);
    progetto = nome.mid(terzo + 1, quarto - terzo - 1);
    const qsizetype punto = Cerca(nome, QLatin1Char('.'), quarto + 1);
    const QString installazione = nome.mid(quarto + 1, punto - quarto - 1);
    qint64 numeroInstallazione = 0;
    if (!LeggiIntero(installazione, numeroInstallazione)) {
        return rifiuta(RifiutoFormato);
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
        return rifiuta(RifiutoOperatore);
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
        ScriviRigaFileLog(stato, QStringLiteral("Numero di pratica non valido - ") + progetto);
        return false;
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
        ScriviRigaFileLog(stato, QStringLiteral("Rendiconto già trasmesso per la pratica ") + trovata);
        return false;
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
                ScriviRigaFileLog(stato,
                                  QStringLiteral("Verbale di svincolo saldo già compilato per la pratica ") +
                                      trovata);
                return false;
            }
        }
    }
    return true;
}

// The layout checks (11 to 13), from one reading of the file. False after the refusal is written.
bool ControllaImpaginazione(CorsaImportazione& corsa)
{
    StatoImportazione& stato = corsa.stato;
    const EsameFile esame = EsaminaFileImport(stato.PercorsoFileImport);
    if (esame.righeNonVuote == 0) {
        ScriviRigaFileLog(stato, QStringLiteral("Il file ") + stato.PercorsoFileImport +
                                     QStringLiteral(" è vuoto."));
        return false;
    }
    if (!esame.separatoriCorretti) {
        ScriviRigaFileLog(stato,
                          QStringLiteral("File: ") + stato.PercorsoFileImport +
                              QStringLiteral("\r\nil separatore dei campi non è sempre ','\r\noppure\r\n"
                                             "il delimitatore dei campi non è sempre '#'"));
        return false;
    }
    stato.contatori.NumRigheFile = esame.campi.righe;
    stato.contatori.NumRecordFile = esame.campi.record;
    if (!esame.campi.corretto) {
        ScriviRigaFileLog(stato, QStringLiteral("Il numero dei campi non è corretto."));
        return false;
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
    return messaggi.Mostra(
               QStringLiteral("La copia di sicurezza della base dati non è riuscita.\r\n"
                              "E' necessario effettuare una copia della base dati 'manualmente'.\r\n"
                              "Si dispone già di un backup dei dati?"),
               QStringLiteral("Copia di sicurezza DB"), platform::Icona::Domanda,
               platform::Pulsanti::SiNo) == platform::Risposta::Si;
}

} // namespace

bool ControllaFileImport(CorsaImportazione& corsa)
{
    try {
        QString progetto;
        return ControllaNome(corsa, progetto) && ControllaPratica(corsa, progetto) &&
               ControllaImpaginazione(corsa) && CopiaDiSicurezza(corsa);
    } catch (const platform::Errore& errore) {
        corsa.ctx.messaggi.Mostra(platform::NumeroEDescrizione(errore), QString(), platform::Icona::Critico);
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
