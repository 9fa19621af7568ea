#include <clocale>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTabWidget>

#include "app/ApritoriProgramma.h"
#include "basedata/CaricamentoAvvio.h"
#include "basedata/InstallaAggiorna.h"
#include "basedata/ServiziAvvio.h"
#include "basedata/TabelleDecodifica.h"
#include "frame/CorrezioniAvvio.h"
#include "frame/Manutenzione.h"
#include "frame/SceltaDatabase.h"
#include "frame/SelezioneCorrente.h"
#include "frame/SequenzaAvvio.h"
#include "frame/ui/AvanzamentoAvvio.h"
#include "frame/ui/ControlliCampo.h"
#include "frame/ui/FinestraAiuto.h"
#include "frame/ui/Avvio.h"
#include "frame/ui/Frm_Impostazioni.h"
#include "frame/ui/MDI_Main.h"
#include "frame/ui/frmImpExp_Avvio.h"
#include "frame/ui/SplashScreen.h"
#include "frame/ui/frmBackup.h"
#include "frame/ui/Immagini.h"
#include "home/ui/Main.h"
#include "platform/ChiaveAnticipata.h"
#include "platform/CicloProgramma.h"
#include "platform/Contesto.h"
#include "platform/Convenzioni.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/FineProgramma.h"
#include "platform/Registro.h"
#include "platform/ui/ApplicazioneProgramma.h"
#include "platform/ui/Browser.h"
#include "platform/ui/CaratteriAnticipati.h"
#include "platform/ui/MessaggiQt.h"
#include "platform/ui/SelettoriQt.h"
#include "platform/ui/TraduzioniQt.h"
#include "rules/GiustificativiCIF.h"
#include "schema/AggiornaQuery.h"
#include "schema/AggiornaStruttura.h"
#include "server/Ricarica.h"

namespace {

// The executable's folder, known before the application object is (as Qt finds it).
QString CartellaEseguibile()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

// The program folder is the executable's folder when it is writable (the self-contained folder
// laid out by the run script); an installed, read-only copy works in a per-user folder instead.
// Known before the application object is, with its name set.
QString CartellaProgrammaPrevista(const QString& cartellaEseguibile)
{
    return QFileInfo(cartellaEseguibile).isWritable()
               ? cartellaEseguibile
               : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// The program folder; the per-user one is filled at the first start with the files shipped beside
// the executable.
QString CartellaProgramma(const QString& cartellaEseguibile)
{
    const QString cartellaUtente = CartellaProgrammaPrevista(cartellaEseguibile);
    if (cartellaUtente == cartellaEseguibile) {
        return cartellaEseguibile;
    }
    platform::FileSicuro::CreaCartella(cartellaUtente);
    QDirIterator file(cartellaEseguibile, QDir::Files, QDirIterator::Subdirectories);
    while (file.hasNext()) {
        const QString origine = file.next();
        const QString relativo = QDir(cartellaEseguibile).relativeFilePath(origine);
        const QString destinazione = QDir(cartellaUtente).filePath(relativo);
        if (QFileInfo(origine).isExecutable() || QFileInfo::exists(destinazione)) {
            continue;
        }
        platform::FileSicuro::CreaCartella(QFileInfo(destinazione).path());
        // What is copied becomes the user's (the database, the settings file with the services'
        // password): readable by its owner only.
        platform::FileSicuro::Copia(origine, destinazione);
    }
    return cartellaUtente;
}

// The backup window on its restore tab, modal: offered when the database is found damaged.
void ApriRipristino(platform::Contesto& ctx)
{
    frame::frmBackup finestra(ctx, nullptr);
    if (finestra.Form_Load()) {
        finestra.SSTab1->setCurrentIndex(1);
        finestra.exec();
    }
}

// The windows the road shows, and the home window behind the backdrop.
struct Finestre
{
    std::unique_ptr<frame::SplashScreen> splash;
    std::unique_ptr<frame::Avvio> avvio;
    std::unique_ptr<frame::AvanzamentoAvvio> avanzamento;
    std::unique_ptr<frame::MDI_Main> sfondo;
    std::unique_ptr<home::Main> principale;
};

frame::ServiziAvvio Servizi(platform::Contesto& ctx, Finestre& finestre, platform::CicloProgramma& ciclo)
{
    frame::ServiziAvvio servizi;
    servizi.Attendi = [] { QCoreApplication::processEvents(); };
    servizi.MostraSplash = [&ctx, &finestre] {
        finestre.splash = std::make_unique<frame::SplashScreen>();
        finestre.splash->show();
        ctx.NascondiSplash = [&finestre] {
            if (finestre.splash) {
                finestre.splash->close();
                finestre.splash.reset();
            }
        };
    };
    // The start-up form, shown only as a wait window by the steps that need one.
    auto formAvvio = [&ctx, &finestre]() -> frame::Avvio& {
        if (!finestre.avvio) {
            finestre.avvio = std::make_unique<frame::Avvio>(ctx);
        }
        return *finestre.avvio;
    };
    servizi.ApriImpostazioni = [&ctx] {
        ctx.ModalitaImpostazioni.clear();
        frame::Frm_Impostazioni::Apri(ctx, ctx.ModalitaImpostazioni);
    };
    servizi.LeggiForfaitCIF = [&ctx] { basedata::LeggiForfaitCIF(ctx); };
    servizi.CompletaRicarica = [&ctx] { server::CompletaRicaricaInterrotta(ctx); };
    servizi.ApriRipristino = [&ctx] { ApriRipristino(ctx); };
    servizi.AggiornaStrutturaDB = [&ctx] { return schema::AggiornaStrutturaDB(ctx); };
    servizi.AggiornaQuery = [&ctx] { return schema::AggiornaQuery(ctx); };
    servizi.CorreggiSportello71 = [&ctx] { frame::VerificaSportello71(ctx); };
    servizi.CaricaOperatore = [&ctx] { frame::CaricaOperatore(ctx); };
    servizi.CaricaImpostazioni = [&ctx] { frame::CaricaImpostazioni(ctx); };
    servizi.Correzioni = frame::CorrezioniDiAvvio(ctx, [&ctx] { rules::CreaGiustificativiCIF(ctx); });
    // The same form shows the progress of the loads.
    auto avanzamento = [&finestre, formAvvio]() -> frame::AvanzamentoAvvio& {
        if (!finestre.avanzamento) {
            finestre.avanzamento = std::make_unique<frame::AvanzamentoAvvio>(formAvvio());
        }
        return *finestre.avanzamento;
    };
    servizi.AggiornaTabelleDecodifica = [&ctx, avanzamento] {
        basedata::AggiornaTabelleDecodifica(ctx, avanzamento());
    };
    servizi.CaricaBaseDati = [&ctx, avanzamento] {
        basedata::FinestreCaricamento caricamento;
        caricamento.Avanzamento = &avanzamento();
        caricamento.Passi = basedata::PassiCaricamento(basedata::CaricatoriBaseDati());
        caricamento.ApriModalitaAvvio = [&ctx] { frame::frmImpExp_Avvio::Apri(ctx); };
        caricamento.ApriScaricoProgetti = [&ctx] { app::ScaricaProgetti(ctx); };
        caricamento.MostraAttesa = [avanzamento](const QString& titolo) {
            avanzamento().MostraFinestra(titolo, QString(), QStringLiteral("Attendere..."));
        };
        basedata::CaricaBaseDati(ctx, caricamento);
    };
    servizi.Compattazione = [&ctx, avanzamento] {
        frame::AttesaManutenzione attesa = frame::AttesaManutenzioneAvvio(avanzamento);
        attesa.ApriRipristino = [&ctx] { ApriRipristino(ctx); };
        frame::Compattazione(ctx, attesa);
    };
    servizi.SvuotaBaseDati = [&ctx] { frame::SvuotaBaseDati(ctx); };
    servizi.CompattaBaseDati = [&ctx] { frame::CompattaBaseDati(ctx, [&ctx] { ApriRipristino(ctx); }); };
    servizi.MostraFinestraPrincipale = [&ctx, &finestre, &ciclo] {
        finestre.sfondo = std::make_unique<frame::MDI_Main>([&ctx, &finestre, &ciclo] {
            // The home window closed: it is not shown again while the program ends.
            if (ciclo.Terminato()) {
                return;
            }
            if (!finestre.principale) {
                finestre.principale = std::make_unique<home::Main>(ctx, app::ApritoriHome(ctx, ciclo));
                // In the middle of the screen, where the windows it opens (the first ones while it
                // is being shown) come over it.
                frame::CentraSu(*finestre.principale, nullptr);
            }
            ctx.ChiudiSplashSeVisibile();
            finestre.principale->show();
            finestre.principale->raise();
        });
        if (finestre.avvio) {
            finestre.avvio->hide();
        }
        // The home window is what the user waits for: it is shown and painted before the backdrop is
        // shown, whose large first paint would otherwise come first (the first activation would also
        // come late or, without a window manager, never). The backdrop then appears behind it without
        // taking the focus, and the home window is raised over it.
        finestre.sfondo->MDIForm_Activate();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        finestre.sfondo->setAttribute(Qt::WA_ShowWithoutActivating);
        frame::CentraSu(*finestre.sfondo, nullptr);
        finestre.sfondo->show();
        if (finestre.principale) {
            finestre.principale->raise();
            // Without a window manager nothing else gives it the keyboard, and the windows its
            // commands open would find no active window to open over.
            finestre.principale->activateWindow();
        }
    };
    return servizi;
}

} // namespace

int main(int argc, char** argv)
{
    // What the threads started below read is set first: the environment, the C library's locale (the
    // one the application object sets, which then finds it set) and the program's names.
    // Debug mode, the whole command line "DEBUG" as the context reads it, keeps the engine's reports.
    platform::PreparaBrowser(argc == 2 && std::strcmp(argv[1], "DEBUG") == 0);
    std::setlocale(LC_ALL, "");
    QApplication::setApplicationName(QStringLiteral("Orvalda"));
    QApplication::setOrganizationName(platform::Registro::Applicazione);
    // While the application object is built: the font configuration, and the database's key, lock
    // and quick check (the key is wiped once the start-up is over).
    const platform::CaratteriAnticipati caratteri;
    const QString cartellaEseguibile = CartellaEseguibile();
    auto chiaveAnticipata = frame::AnticipaChiaveBaseDati(CartellaProgrammaPrevista(cartellaEseguibile));
    platform::ApplicazioneProgramma applicazione(argc, argv);
    // Italian numbers and dates whatever the machine's locale, before any window is built.
    platform::ImpostaLocaleProgramma();
    platform::CaricaTraduzioniQt(applicazione);
    // The button pictures the home window shows, read while the database is opened.
    frame::Immagini::LeggiInAnticipo();

    platform::MessaggiQt messaggi;
    try {
        platform::Registro registro;
        platform::SelettoriQt selettori;
        platform::ApritoreUrlQt apritoreUrl(messaggi);
        QStringList argomenti = QCoreApplication::arguments();
        argomenti.removeFirst();
        platform::Contesto ctx(CartellaProgramma(cartellaEseguibile), argomenti, messaggi, registro, selettori, apritoreUrl);
        // Help pages in the program's own window: no browser needed.
        frame::ImpostaFinestraAiuto(ctx);
        platform::CicloProgramma ciclo;
        Finestre finestre;
        {
            frame::ServiziAvvio servizi = Servizi(ctx, finestre, ciclo);
            servizi.ChiaveAnticipata = chiaveAnticipata.get();
            frame::EseguiAvvio(ctx, servizi);
        }
        chiaveAnticipata.reset();
        // From here on an exception a command lets escape stops that command only, with a message.
        applicazione.ImpostaMessaggi(&messaggi);
        return ciclo.Esegui();
    } catch (const platform::FineProgramma& fine) {
        return fine.codice;
    } catch (const platform::Errore& errore) {
        // A step of the start-up without a handler of its own: the start must not go on.
        messaggi.Mostra(platform::TestoErrore(errore), QStringLiteral("Errore di inizializzazione procedura"),
                        platform::Icona::Esclamazione);
        return 1;
    } catch (...) {
        // Memory run out, or an error no step expected, during the start-up: told, and the start ends.
        platform::MostraOperazioneNonCompletata(messaggi);
        return 1;
    }
}
