/*
 * Drives the program from launch to its main window, calling the windows and subsystems through
 * the callbacks in ServiziAvvio. EseguiAvvio checks the settings file, reads the database path
 * from it and hands over to InizializzaProcedura, which settles the path and opens the file;
 * structure updates, loaders, corrections and compaction come after that and rely on the open
 * database. The steps share the context, above all PercorsoDatabase and FileINI, whose current
 * section must be set before a read or write. AnticipaChiaveBaseDati stands apart: it can run
 * before the context exists and prepares the key for the opening.
 */
#include "frame/SequenzaAvvio.h"

#include <QDir>
#include <QFileInfo>

#include "frame/Manutenzione.h"
#include "frame/PuliziaAvvio.h"
#include "frame/RoutineComuni.h"
#include "platform/Convenzioni.h"
#include "platform/Errore.h"
#include "platform/FineProgramma.h"
#include "platform/Impostazioni.h"
#include "platform/Percorsi.h"

namespace frame {

namespace {

using platform::Icona;

const QString kNomeIni = QStringLiteral("TORVEXIN.ini");
const QString kNomeDatabase = QStringLiteral("TORVEXIN.mdb");

// Calling an empty std::function throws std::bad_function_call, so optional steps pass through
// this test.
void Esegui(const std::function<void()>& passo)
{
    if (passo) {
        passo();
    }
}

[[noreturn]] void Termina(const QString& motivo)
{
    throw platform::FineProgramma{1, motivo};
}

QString TestoFormatoNumerico()
{
    return QStringLiteral(
        "Attenzione: è stata rilevata una impostazione non prevista del formato dei valori numerici.\n"
        "Questo applicativo prevede esclusivamente il formato Italia 123.456,78 o Regno Unito "
        "123,456.78\n"
        "(Sono accettati esclusivamente il punto e la virgola come separatore decimale e delle "
        "migliaia e viceversa)\n"
        "Intervenire da 'Pannello di controllo' - 'Opzioni internazionali e della lingua' su queste "
        "impostazioni e riavviare l'applicativo.");
}

QString TestoAggiornamentoFallito()
{
    return QStringLiteral(
        "Si è verificato un errore durante l'aggiornamento della struttura della base dati.\n"
        "Non è possibile utilizzare l'applicativo.\n"
        "E' possibile ritentare l'aggiornamento riavviando l'applicativo.\n"
        "Se il problema dovesse persistere contattare l'assistenza riportando questo messaggio.");
}

void VerificaFileIni(platform::Contesto& ctx)
{
    const QString percorso = QDir(ctx.CartellaProgramma()).filePath(kNomeIni);
    if (!QFileInfo::exists(percorso)) {
        ctx.ChiudiSplashSeVisibile();
        ctx.messaggi.Mostra(
            QStringLiteral("Impossibile trovare il file TORVEXIN.INI nella cartella ") +
                QDir::toNativeSeparators(ctx.CartellaProgramma()) + QStringLiteral(".\n") +
                QStringLiteral("Il file è indispensabile per il funzionamento dell'applicativo.\n") +
                QStringLiteral("La procedura verrà terminata."),
            QStringLiteral("Errore di inizializzazione"), Icona::Critico);
        Termina(QStringLiteral("file delle impostazioni mancante"));
    }
    ctx.FileINI.SetNomeFile(percorso);
}

// A configured path that exists is kept. With no path configured, a TORVEXIN.mdb in the program
// folder is adopted and written to the settings. A configured path whose file is gone does not
// fall back to that copy: the user is sent to the database-choice window, so that another database
// is not opened unnoticed.
void RisolviPercorsoDatabase(platform::Contesto& ctx, const ServiziAvvio& servizi)
{
    if (!ctx.PercorsoDatabase.isEmpty() && QFileInfo::exists(ctx.PercorsoDatabase)) {
        return;
    }
    const QString nelProgramma = ctx.PercorsoInCartellaProgramma(kNomeDatabase);
    if (ctx.PercorsoDatabase.isEmpty() && QFileInfo::exists(nelProgramma)) {
        ctx.PercorsoDatabase = nelProgramma;
        ImpostaCartellaDati(ctx);
        ctx.FileINI.SetSezione(QStringLiteral("BaseDati"));
        ctx.FileINI.Scrivi(QStringLiteral("Database"), ctx.PercorsoDatabase);
        return;
    }
    const QString inizio =
        ctx.PercorsoDatabase.isEmpty()
            ? QStringLiteral("La base dati non è presente nella cartella ")
            : QStringLiteral("Primo avvio dell'applicativo o base dati non presente nella cartella ");
    ctx.ChiudiSplashSeVisibile();
    ctx.messaggi.Mostra(inizio + QLatin1Char('\n') + QDir::toNativeSeparators(ctx.CartellaDati) +
                            QLatin1Char('\n') +
                            QStringLiteral("Indicare il percorso della base dati nella prossima schermata."),
                        QStringLiteral("Imposta base dati"), Icona::Informazione);
    Esegui(servizi.ApriImpostazioni);
}

} // namespace

// Tests the thousands separator only: "1.234" and "1,234" pass, while a locale that groups with a
// space or an apostrophe is refused.
bool FormatoNumericoAmmesso(const QLocale& locale)
{
    const QString migliaia = locale.groupSeparator();
    return migliaia == QLatin1String(".") || migliaia == QLatin1String(",");
}

QString VersioneProgramma()
{
    return QStringLiteral("Ver. %1.%2.%3")
        .arg(ORVALDA_VERSIONE_MAGGIORE)
        .arg(ORVALDA_VERSIONE_MINORE)
        .arg(ORVALDA_VERSIONE_REVISIONE);
}

// Two sections are involved, so the section is switched before "Tipo" is written and FileINI is
// left on "Installazione"; later code has to set its own. With the path blank, the next start
// tries the program folder first and asks only if no database is there.
void AzzeraIniBaseDati(platform::Contesto& ctx)
{
    ctx.FileINI.SetSezione(QStringLiteral("BaseDati"));
    ctx.FileINI.Scrivi(QStringLiteral("Database"), QString());
    ctx.FileINI.Scrivi(QStringLiteral("NFileDB"), QString());
    ctx.FileINI.SetSezione(QStringLiteral("Installazione"));
    ctx.FileINI.Scrivi(QStringLiteral("Tipo"), QString());
}

// The steps build on each other: the data folder is shown in the message about a missing database,
// the path must be settled before the opening, and the quick check comes before anything else uses
// the file. A platform::Errore from any of them ends in the catch block, which finishes with
// Termina, so a normal return means the database is open.
void InizializzaProcedura(platform::Contesto& ctx, const ServiziAvvio& servizi)
{
    try {
        // The program writes and reads numbers in its own convention, never in the machine's, so
        // the check is on that convention: no machine's format stops the start.
        const QLocale locale = platform::LocaleProgramma();
        if (!FormatoNumericoAmmesso(locale)) {
            ctx.ChiudiSplashSeVisibile();
            ctx.messaggi.Mostra(
                TestoFormatoNumerico(),
                QStringLiteral("Chiusura automatica applicativo -  Impostazioni Internazionali non "
                               "previste."),
                Icona::Informazione);
            Termina(QStringLiteral("formato numerico non ammesso"));
        }
        ctx.SeparatoreDecimale = locale.decimalPoint();
        const QString migliaia = locale.groupSeparator();
        if (ctx.SeparatoreDecimale == QLatin1String(",") && migliaia == QLatin1String(".")) {
            MostraMessaggioDebug(ctx, QStringLiteral("Impostazioni internazionali: ITALIA"));
        } else if (ctx.SeparatoreDecimale == QLatin1String(".") && migliaia == QLatin1String(",")) {
            MostraMessaggioDebug(ctx, QStringLiteral("Impostazioni internazionali: REGNO UNITO"));
        }

        ctx.FileINI.SetSezione(QStringLiteral("CONNESSIONE"));
        ctx.CredenzialeServizi = DescramblaCredenziale(ctx.FileINI.Leggi(QStringLiteral("PWD"), QString()));
        ctx.VersioneProgramma = VersioneProgramma();
        ctx.CartellaDati = QDir::toNativeSeparators(ctx.CartellaProgramma() + QLatin1Char('/'));

        RisolviPercorsoDatabase(ctx, servizi);

        RiapriBaseDati(ctx, servizi.ChiaveAnticipata);
        // The day's maintenance checks the whole file once a day; a file damaged since then is
        // caught here, before anything reads or writes it.
        VerificaRapidaBaseDati(ctx, servizi.ApriRipristino);
        // Under the database's lock no other copy works on these files: what is left of a killed
        // run can go.
        RimuoviResiduiAvvio(ctx);
        ProteggiCopieBaseDati(ctx);
        Esegui(servizi.CompletaRicarica);

        MostraMessaggioDebug(ctx, QStringLiteral("Dopo avere aggiornato le tabelle di decodifica devo "
                                                 "rimuovere alcune voci non più previste"));
        Esegui(servizi.LeggiForfaitCIF);
    } catch (const platform::Errore& errore) {
        ctx.ChiudiSplashSeVisibile();
        // Only a database file that is not there is forgotten; for one that is there but cannot
        // be used (a folder too) the user is told which it is, and the settings keep it.
        const bool mancante = ctx.PercorsoDatabase.isEmpty() ||
                              !QFileInfo::exists(platform::PercorsoInterno(ctx.PercorsoDatabase));
        QString testo = platform::TestoErrore(errore);
        // The path is added only when something exists there and the error is not that the
        // database is in use.
        if (!mancante && errore.Numero() != platform::Database::ErroreInUso) {
            testo += QStringLiteral("\n\nBase dati: ") + QDir::toNativeSeparators(ctx.PercorsoDatabase);
        }
        ctx.messaggi.Mostra(testo, QStringLiteral("Errore di inizializzazione procedura"),
                            Icona::Esclamazione);
        if (ctx.ModalitaDebug()) {
            ctx.messaggi.Mostra(errore.Dettaglio().isEmpty()
                                    ? QStringLiteral("DEBUG")
                                    : QStringLiteral("DEBUG\n") + errore.Dettaglio());
        }
        if (mancante) {
            // Blanking the settings can itself fail, for example on a write. Catching that here
            // lets the start still end through Termina with the reason given below.
            try {
                AzzeraIniBaseDati(ctx);
            } catch (const platform::Errore& scrittura) {
                ctx.messaggi.Mostra(platform::TestoErrore(scrittura),
                                    QStringLiteral("Errore di inizializzazione procedura"),
                                    Icona::Esclamazione);
            }
        }
        Termina(QStringLiteral("errore di inizializzazione"));
    }
}

std::unique_ptr<platform::ChiaveAnticipata> AnticipaChiaveBaseDati(platform::Contesto& ctx)
{
    return AnticipaChiaveBaseDati(ctx.CartellaProgramma());
}

// Works on its own cFileINI, so the file name and section of ctx.FileINI are not touched. A
// missing settings file gives nullptr and no message; VerificaFileIni reports it later on the
// start-up road.
std::unique_ptr<platform::ChiaveAnticipata> AnticipaChiaveBaseDati(const QString& cartellaProgramma)
{
    const QString percorsoIni = QDir(cartellaProgramma).filePath(kNomeIni);
    if (!QFileInfo::exists(percorsoIni)) {
        return nullptr;
    }
    platform::cFileINI impostazioni(cartellaProgramma);
    impostazioni.SetNomeFile(percorsoIni);
    impostazioni.SetSezione(QStringLiteral("BaseDati"));
    QString percorso = impostazioni.Leggi(QStringLiteral("Database"), QString());
    // The fallback is the same file that RisolviPercorsoDatabase adopts when no path is
    // configured.
    if (percorso.isEmpty() || !QFileInfo::exists(platform::PercorsoInterno(percorso))) {
        percorso = QDir(QDir::cleanPath(cartellaProgramma)).filePath(kNomeDatabase);
    }
    // The caller owns the result, while ServiziAvvio holds only a plain pointer to it, so the
    // object must stay alive until InizializzaProcedura has opened the database.
    return std::make_unique<platform::ChiaveAnticipata>(
        platform::PercorsoInterno(percorso),
        platform::LeggiImpostazione(impostazioni, platform::Impostazioni::ChiaveBaseDati),
        platform::ChiaveAnticipata::Blocco::PrendiEVerifica);
}

void EseguiAvvio(platform::Contesto& ctx, const ServiziAvvio& servizi)
{
    Esegui(servizi.Attendi);
    ctx.SplashVisibile = false;
    if (ctx.ModalitaDebug()) {
        ctx.messaggi.Mostra(QStringLiteral("E' stata attivata la modalità DEBUG"));
    }
    if (servizi.MostraSplash) {
        servizi.MostraSplash();
        Esegui(servizi.Attendi);
        ctx.SplashVisibile = true;
    }

    VerificaFileIni(ctx);
    // From here on relative paths resolve against the program folder, whatever folder the program
    // was launched from.
    QDir::setCurrent(ctx.CartellaProgramma());
    ctx.FileINI.SetSezione(QStringLiteral("BaseDati"));
    ctx.PercorsoDatabase = ctx.FileINI.Leggi(QStringLiteral("Database"), QString());
    Esegui(servizi.Attendi);

    InizializzaProcedura(ctx, servizi);

    // An absent callback counts as success. If the structure update returns false, the short
    // circuit skips AggiornaQuery, so queries are not updated over an old structure, and the
    // single test below catches either failure.
    const bool strutturaAggiornata = !servizi.AggiornaStrutturaDB || servizi.AggiornaStrutturaDB();
    const bool queryAggiornate = strutturaAggiornata && (!servizi.AggiornaQuery || servizi.AggiornaQuery());
    if (!queryAggiornate) {
        ctx.ChiudiSplashSeVisibile();
        ctx.messaggi.Mostra(TestoAggiornamentoFallito());
        Termina(QStringLiteral("aggiornamento della struttura non riuscito"));
    }

    Esegui(servizi.CorreggiSportello71);
    Esegui(servizi.Attendi);
    Esegui(servizi.AggiornaTabelleDecodifica);
    Esegui(servizi.Attendi);
    Esegui(servizi.CaricaBaseDati);
    Esegui(servizi.Attendi);

    // The loaders in SelezioneCorrente end the program when there is no operator or selection.
    // Skipping them in this mode lets a start get past this point with a database that holds
    // neither.
    if (ctx.ModalitaAvvio != QLatin1String("Avvio_Importa")) {
        Esegui(servizi.CaricaOperatore);
        Esegui(servizi.CaricaImpostazioni);
    }
    // Run in list order and after the loaders, so outside import mode the corrections find the
    // operator and selection in the context.
    for (const auto& correzione : servizi.Correzioni) {
        Esegui(correzione);
    }
    Esegui(servizi.Compattazione);

    // Upper-casing makes the command independent of letter case, but the whole line is compared,
    // so extra arguments prevent a match.
    const QString comando = ctx.RigaComando().toUpper();
    if (comando == QLatin1String("SVUOTADB")) {
        Esegui(servizi.SvuotaBaseDati);
        // Ends the start even if the callback returns, so the main window does not open on the
        // emptied database.
        Termina(QStringLiteral("base dati svuotata"));
    } else if (comando == QLatin1String("COMAPTTADB")) {
        Esegui(servizi.CompattaBaseDati);
    }

    Esegui(servizi.MostraFinestraPrincipale);
    Esegui(servizi.Attendi);
}

} // namespace frame
