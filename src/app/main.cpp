#include <memory>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QNetworkProxyFactory>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "app/FinestraPrincipaleProvvisoria.h"
#include "basedata/CaricamentoAvvio.h"
#include "basedata/InstallaAggiorna.h"
#include "basedata/ServiziAvvio.h"
#include "basedata/TabelleDecodifica.h"
#include "frame/CorrezioniAvvio.h"
#include "frame/Manutenzione.h"
#include "frame/SelezioneCorrente.h"
#include "frame/SequenzaAvvio.h"
#include "frame/ui/AvanzamentoAvvio.h"
#include "frame/ui/Avvio.h"
#include "frame/ui/Frm_Impostazioni.h"
#include "frame/ui/MDI_Main.h"
#include "frame/ui/frmImpExp_Avvio.h"
#include "frame/ui/SplashScreen.h"
#include "platform/Contesto.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/FineProgramma.h"
#include "platform/Registro.h"
#include "platform/ui/MessaggiQt.h"
#include "platform/ui/SelettoriQt.h"
#include "schema/AggiornaQuery.h"
#include "schema/AggiornaStruttura.h"
#include "server/ListaPratiche.h"
#include "server/ui/FrmListPrat.h"

namespace {

// The program folder is the executable's folder when it is writable (the self-contained folder
// laid out by the run script); an installed, read-only copy works in a per-user folder instead,
// filled at the first start with the files shipped beside the executable.
QString CartellaProgramma()
{
    const QString cartellaEseguibile = QCoreApplication::applicationDirPath();
    if (QFileInfo(cartellaEseguibile).isWritable()) {
        return cartellaEseguibile;
    }
    const QString cartellaUtente = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(cartellaUtente);
    QDirIterator file(cartellaEseguibile, QDir::Files, QDirIterator::Subdirectories);
    while (file.hasNext()) {
        const QString origine = file.next();
        const QString relativo = QDir(cartellaEseguibile).relativeFilePath(origine);
        const QString destinazione = QDir(cartellaUtente).filePath(relativo);
        if (QFileInfo(origine).isExecutable() || QFileInfo::exists(destinazione)) {
            continue;
        }
        QDir().mkpath(QFileInfo(destinazione).path());
        platform::FileSicuro::Copia(origine, destinazione);
    }
    return cartellaUtente;
}

// The windows the road shows, and the home window behind the backdrop.
struct Finestre
{
    std::unique_ptr<frame::SplashScreen> splash;
    std::unique_ptr<frame::Avvio> avvio;
    std::unique_ptr<frame::AvanzamentoAvvio> avanzamento;
    std::unique_ptr<frame::MDI_Main> sfondo;
    std::unique_ptr<app::FinestraPrincipaleProvvisoria> principale;
};

frame::ServiziAvvio Servizi(platform::Contesto& ctx, Finestre& finestre)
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
    servizi.AggiornaStrutturaDB = [&ctx] { return schema::AggiornaStrutturaDB(ctx); };
    servizi.AggiornaQuery = [&ctx] { return schema::AggiornaQuery(ctx); };
    servizi.CorreggiSportello71 = [&ctx] { frame::VerificaSportello71(ctx); };
    servizi.CaricaOperatore = [&ctx] { frame::CaricaOperatore(ctx); };
    servizi.CaricaImpostazioni = [&ctx] { frame::CaricaImpostazioni(ctx); };
    // The flat-rate indirect-cost documents belong to the project rules, not built yet: the step
    // has nothing to do until then.
    servizi.Correzioni = frame::CorrezioniDiAvvio(ctx, [] {});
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
        caricamento.ApriScaricoProgetti = [&ctx] {
            server::FrmListPrat finestra(ctx);
            finestra.exec();
            server::PortaFileScaricatiInCartellaDati(ctx);
        };
        caricamento.MostraAttesa = [avanzamento](const QString& titolo) {
            avanzamento().MostraFinestra(titolo, QString(), QStringLiteral("Attendere..."));
        };
        basedata::CaricaBaseDati(ctx, caricamento);
    };
    servizi.Compattazione = [&ctx, formAvvio, avanzamento] {
        frame::AttesaManutenzione attesa;
        attesa.Mostra = [avanzamento] {
            frame::AvanzamentoAvvio& finestra = avanzamento();
            finestra.MostraFinestra(frame::TitoloFinestraManutenzione, frame::TitoloManutenzione,
                                    frame::AttendereManutenzione);
            finestra.MostraAttesa(true);
            finestra.CursoreAttesa(true);
        };
        attesa.Nascondi = [formAvvio, avanzamento] {
            avanzamento().CursoreAttesa(false);
            formAvvio().hide();
        };
        frame::Compattazione(ctx, attesa);
    };
    servizi.SvuotaBaseDati = [&ctx] { frame::SvuotaBaseDati(ctx); };
    servizi.CompattaBaseDati = [&ctx] { frame::CompattaBaseDati(ctx); };
    servizi.MostraFinestraPrincipale = [&ctx, &finestre] {
        finestre.sfondo = std::make_unique<frame::MDI_Main>([&ctx, &finestre] {
            if (!finestre.principale) {
                finestre.principale = std::make_unique<app::FinestraPrincipaleProvvisoria>(ctx);
            }
            ctx.ChiudiSplashSeVisibile();
            finestre.principale->show();
            finestre.principale->raise();
        });
        if (finestre.avvio) {
            finestre.avvio->hide();
        }
        finestre.sfondo->show();
        // The first activation may come late or, without a window manager, never.
        finestre.sfondo->MDIForm_Activate();
    };
    return servizi;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef Q_OS_UNIX
    // The embedded browser's sandbox refuses to start for the root user.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    }
#endif
    // The embedded browser shares its drawing contexts with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication applicazione(argc, argv);
    // Requests to the region's services go through the system's proxy settings.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QApplication::setApplicationName(QStringLiteral("Orvalda"));
    QApplication::setOrganizationName(platform::Registro::Applicazione);

    platform::MessaggiQt messaggi;
    try {
        platform::Registro registro;
        platform::SelettoriQt selettori;
        platform::ApritoreUrlQt apritoreUrl;
        QStringList argomenti = QCoreApplication::arguments();
        argomenti.removeFirst();
        platform::Contesto ctx(CartellaProgramma(), argomenti, messaggi, registro, selettori, apritoreUrl);
        Finestre finestre;
        frame::EseguiAvvio(ctx, Servizi(ctx, finestre));
        return QApplication::exec();
    } catch (const platform::FineProgramma& fine) {
        return fine.codice;
    } catch (const platform::Errore& errore) {
        // A step of the start-up without a handler of its own: the start must not go on.
        messaggi.Mostra(platform::TestoErrore(errore), QStringLiteral("Errore di inizializzazione procedura"),
                        platform::Icona::Esclamazione);
        return 1;
    }
}
