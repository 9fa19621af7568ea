#include "app/AvvioProgramma.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTabWidget>
#include <QTimer>

#include "app/ApritoriProgramma.h"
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
#include "frame/ui/ControlliCampo.h"
#include "frame/ui/FinestraAiuto.h"
#include "frame/ui/Frm_Impostazioni.h"
#include "frame/ui/MDI_Main.h"
#include "frame/ui/SplashScreen.h"
#include "frame/ui/frmBackup.h"
#include "frame/ui/frmImpExp_Avvio.h"
#include "home/ui/Main.h"
#include "platform/CicloProgramma.h"
#include "platform/Contesto.h"
#include "platform/ui/FinestraDavanti.h"
#include "platform/ui/FuocoDelGestore.h"
#include "rules/GiustificativiCIF.h"
#include "schema/AggiornaQuery.h"
#include "schema/AggiornaStruttura.h"
#include "server/Ricarica.h"

namespace app {

namespace {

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
            // Home comes in front of the backdrop by the backdrop going under it: a raise of home's own
            // xfwm4 takes for an activation, and gives home the keyboard once it deals with it, after the
            // program asked for the keyboard of the page over home: the X server refuses that request as
            // older, or xfwm4 ignores it, and the keyboard the page's own raise asks for, as for the page
            // it still deems focused. The keyboard stays on home.
            if (finestre.sfondo) {
                finestre.sfondo->lower();
            }
            // The backdrop made active (a click on it, or a window manager that gives it the keyboard
            // when the window it meant for it closed meanwhile) has no command of its own: the home window
            // it brings in front takes the keyboard, as a window shown again does, or the page of a print
            // that lies over home and came in front last. Once the work queued before the activation is
            // done: the keyboard given back after a window closed raises the window active then.
            if (QApplication::activeWindow() == finestre.sfondo.get()) {
                QTimer::singleShot(0, finestre.principale.get(), [&finestre] {
                    home::Main& principale = *finestre.principale;
                    if (!principale.isVisible() || QApplication::activeModalWidget() != nullptr ||
                        QApplication::activeWindow() != finestre.sfondo.get()) {
                        return;
                    }
                    QWidget* davanti = platform::UltimaDi(principale);
                    davanti->raise();
                    platform::DaiLaTastiera(*davanti);
                });
            }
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

// The messages the application tells an escaped exception through, from the end of the start-up
// until the program's windows and context are gone: they belong to the caller.
class MessaggiApplicazione
{
public:
    explicit MessaggiApplicazione(platform::ApplicazioneProgramma& applicazione)
        : m_applicazione(applicazione)
    {}
    ~MessaggiApplicazione() { m_applicazione.ImpostaMessaggi(nullptr); }
    MessaggiApplicazione(const MessaggiApplicazione&) = delete;
    MessaggiApplicazione& operator=(const MessaggiApplicazione&) = delete;

    void Imposta(platform::Messaggi& messaggi) { m_applicazione.ImpostaMessaggi(&messaggi); }

private:
    platform::ApplicazioneProgramma& m_applicazione;
};

} // namespace

int EseguiProgramma(platform::ApplicazioneProgramma& applicazione, const AmbienteProgramma& ambiente,
                    std::unique_ptr<platform::ChiaveAnticipata> chiaveAnticipata)
{
    MessaggiApplicazione messaggiApplicazione(applicazione);
    platform::Contesto ctx(ambiente.cartellaProgramma, ambiente.argomenti, ambiente.messaggi,
                           ambiente.registro, ambiente.selettori, ambiente.apritoreUrl);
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
    messaggiApplicazione.Imposta(ambiente.messaggi);
    return ciclo.Esegui();
}

} // namespace app
