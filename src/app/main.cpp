#include <clocale>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTabWidget>

#include "auditor/ui/ComandiVerbaleRevisore.h"
#include "auditor/ui/DatiVerbale.h"
#include "auditor/ui/RichiestaRevisore.h"
#include "auditor/ui/Riconosciuto.h"
#include "auditor/ui/RiconosciutoQQPP.h"
#include "auditor/ui/frmPWDrevisore.h"
#include "basedata/CaricamentoAvvio.h"
#include "basedata/InstallaAggiorna.h"
#include "basedata/ServiziAvvio.h"
#include "basedata/TabelleDecodifica.h"
#include "checklists/ui/AperturaCheckList.h"
#include "declaration/ui/DichiarazioneCosti.h"
#include "declaration/ui/Main_DichiarazionePeriodica.h"
#include "documents/ui/ElencoGiustificativi.h"
#include "documents/ui/Fatture.h"
#include "documents/ui/Main_Giustificativi.h"
#include "documents/ui/StampeGiustificativi.h"
#include "finalreport/EsportazioneExcel.h"
#include "finalreport/ui/AllegatiDestinatari.h"
#include "finalreport/ui/FinestraSede.h"
#include "finalreport/ui/FrmRendiconti.h"
#include "finalreport/ui/Sezione3.h"
#include "exchange/ui/ImportaEsporta.h"
#include "frame/CorrezioniAvvio.h"
#include "frame/Manutenzione.h"
#include "frame/SceltaDatabase.h"
#include "frame/SelezioneCorrente.h"
#include "frame/SequenzaAvvio.h"
#include "frame/ui/AvanzamentoAvvio.h"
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
#include "platform/ui/Browser.h"
#include "platform/ui/CaratteriAnticipati.h"
#include "platform/ui/MessaggiQt.h"
#include "platform/ui/SelettoriQt.h"
#include "platform/ui/StampantiQt.h"
#include "platform/ui/TraduzioniQt.h"
#include "questionnaires/ui/frmQuestionario.h"
#include "rules/GiustificativiCIF.h"
#include "schema/AggiornaQuery.h"
#include "schema/AggiornaStruttura.h"
#include "server/ui/PannelloAttesa.h"
#include "section1/ui/Sez1_Consuntivo.h"
#include "server/ListaPratiche.h"
#include "server/Ricarica.h"
#include "server/ui/BrowserAssistenza.h"
#include "server/ui/FrmListPrat.h"
#include "shares/ui/Rendicon.h"
#include "shares/ui/RiepilogoCosti.h"
#include "transmission/ui/StTrasm.h"
#include "transmission/ui/Trasmis.h"
#include "transmission/ui/TrasmissioneSpese.h"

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
        // A database shipped beside the program becomes the user's: readable by its owner only.
        platform::FileSicuro::Copia(origine, destinazione, {}, frame::EstensioneBaseDati(origine));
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

// The windows the home window opens that later parts of the program provide. Left empty, a
// feature button tells the user that the feature is not available yet, and the front-page windows
// are not forced open.
// Opens the project download window and moves what it downloaded to where the start-up load looks.
void ScaricaProgetti(platform::Contesto& ctx)
{
    server::FrmListPrat finestra(ctx);
    finestra.exec();
    server::PortaFileScaricatiInCartellaDati(ctx);
}

// The windows the declaration menu opens that other parts of the program provide; those left
// empty say that they are not available yet.
declaration::ApritoriDichiarazione ApritoriDichiarazione(platform::Contesto& ctx)
{
    declaration::ApritoriDichiarazione apritori;
    apritori.DichiarazioneCosti = [&ctx] {
        declaration::ApriDichiarazioneCosti(ctx, declaration::ApritoriCostiSostenuti::DelProgramma(ctx),
                                            QApplication::activeModalWidget());
    };
    apritori.RiepilogoCosti = [&ctx] {
        shares::ApriRiepilogoCosti(ctx, shares::AperturaRiepilogo::DaMenuDichiarazione(ctx),
                                   QApplication::activeModalWidget());
    };
    apritori.frmQuestionario = [&ctx] {
        questionnaires::ApriQuestionario(ctx, questionnaires::VerificaBloccoRegole(),
                                         QApplication::activeModalWidget());
    };
    apritori.TrasmissioneSpese = [&ctx] {
        transmission::ApriTrasmissioneSpese(ctx, QApplication::activeModalWidget());
    };
    return apritori;
}

// The windows the expense-documents menu and its lists open.
documents::ApritoriGiustificativi ApritoriGiustificativi(platform::Contesto& ctx)
{
    documents::ApritoriGiustificativi apritori;
    apritori.Stampanti = platform::StampantiDiSistema();
    apritori.Fatture = [&ctx](QWidget* genitore) { return documents::ApriFatture(ctx, genitore); };
    apritori.StQuoteParte = [&ctx](QWidget* genitore) { documents::ApriStampeGiustificativi(ctx, genitore); };
    apritori.RiepilogoCosti = [&ctx](QWidget* genitore) {
        shares::ApriRiepilogoCosti(ctx, shares::AperturaRiepilogo::DaMenuGiustificativi(ctx), genitore);
    };
    // The quote-parte picker opens the editor as the register does.
    const documents::ApritoriGiustificativi perElenco = apritori;
    apritori.Rendicon = [&ctx, perElenco](QWidget* genitore) {
        shares::ApritoriRendicon rendicon;
        rendicon.Cerca = [perElenco](platform::Contesto& contesto, QWidget* padre) {
            return documents::ScegliGiustificativoQP(contesto, padre, perElenco);
        };
        rendicon.RiepilogoCosti = [](platform::Contesto& contesto, QWidget* padre) {
            shares::ApriRiepilogoCosti(contesto, shares::AperturaRiepilogo::DaRendicon(contesto), padre);
        };
        shares::ApriRendicon(ctx, rendicon, genitore);
    };
    return apritori;
}

// The windows section 1 opens: the auditor's recognised amounts per share and the cost summary.
section1::ApritoriSezione1 ApritoriSezione1(platform::Contesto& ctx)
{
    section1::ApritoriSezione1 apritori;
    apritori.RiconosciutoQQPP = [&ctx](QWidget* genitore) { auditor::ApriRiconosciutoQQPP(ctx, genitore); };
    apritori.RiepilogoCosti = [&ctx](QWidget* genitore) {
        shares::ApriRiepilogoCosti(ctx, shares::AperturaRiepilogo::DaSezione1(), genitore);
    };
    return apritori;
}

// The windows of the auditor's reserved section: section 1 in auditor mode, the balance-release
// record's data and print, the certification, the periodic checks and the check list.
auditor::ApritoriRiconosciuto ApritoriRiconosciuto(platform::Contesto& ctx)
{
    auditor::ApritoriRiconosciuto apritori;
    apritori.Sez1_Consuntivo = [&ctx](auditor::Riconosciuto& menu) {
        section1::ApriSez1_Consuntivo(ctx, section1::Modalita::Riconosciuto, ApritoriSezione1(ctx), &menu);
    };
    // The record's print and the certification lend the menu's entries and wait panel to their requests.
    auto statoMenu = [](auditor::Riconosciuto& menu) {
        auditor::MenuRevisore stato;
        stato.occupato = [&menu](bool occupato) { menu.AbilitaVoci(!occupato); };
        stato.attesa = [&menu](bool visibile) { menu.Panel_Attesa->setVisible(visibile); };
        stato.osservatore = menu.Panel_Attesa->Osservatore();
        return stato;
    };
    apritori.DatiVerbale = [&ctx](auditor::Riconosciuto& menu) { auditor::ApriDatiVerbale(ctx, &menu); };
    apritori.StampaVerbale = [&ctx, statoMenu](auditor::Riconosciuto& menu) {
        auditor::StampaVerbaleSvincoloSaldo(ctx, &menu, statoMenu(menu));
    };
    apritori.CertificazioneRevisore = [&ctx, statoMenu](auditor::Riconosciuto& menu) {
        auditor::ScaricaCertificazioneRevisore(ctx, &menu, statoMenu(menu));
    };
    apritori.MonitoraggioItinere = [&ctx](auditor::Riconosciuto& menu) {
        checklists::ApriMonitoraggioItinere(ctx, &menu);
    };
    apritori.CheckList = [&ctx](auditor::Riconosciuto& menu) { checklists::ApriCheckList(ctx, &menu); };
    return apritori;
}

// The windows the final-report hub opens: section 1 (in the operator's mode only; the auditor's mode
// comes from the auditor's menu), the workbook export and the participants' annexes, the auditor's
// prompt and reserved section, and those that later parts of the program provide: the R/1 print
// dialog (which prints its pages through finalreport::ApriStampaModelloR1), the transmission and the
// request for an auditor. Until each is built the hub says that it is not available yet.
finalreport::ApritoriRendiconti ApritoriRendiconti(platform::Contesto& ctx)
{
    finalreport::ApritoriRendiconti apritori;
    apritori.Sez1_Consuntivo = [&ctx] {
        section1::ApriSez1_Consuntivo(ctx, section1::Modalita::Consuntivo, ApritoriSezione1(ctx),
                                      QApplication::activeModalWidget());
    };
    apritori.frmPWDrevisore = [&ctx] { auditor::ApriFrmPWDrevisore(ctx, QApplication::activeWindow()); };
    apritori.Riconosciuto = [&ctx] {
        auditor::ApriRiconosciuto(ctx, ApritoriRiconosciuto(ctx), QApplication::activeWindow());
    };
    apritori.EsportaDatiPraticaExcel = [&ctx] { finalreport::CmdEsportaExcel(ctx); };
    apritori.AllegatiDestinatari = [&ctx] {
        finalreport::ApriAllegatiDestinatari(ctx, QApplication::activeModalWidget());
    };
    apritori.StTrasm = [&ctx] { transmission::ApriStTrasm(ctx, QApplication::activeModalWidget()); };
    apritori.Trasmis = [&ctx] { transmission::ApriTrasmis(ctx, QApplication::activeModalWidget()); };
    apritori.RichiestaRevisore = [&ctx] { auditor::ApriRichiestaRevisore(ctx, QApplication::activeModalWidget()); };
    return apritori;
}

home::ApritoriMain ApritoriHome(platform::Contesto& ctx, platform::CicloProgramma& ciclo)
{
    home::ApritoriMain apritori;
    apritori.FrmRendiconti = [&ctx] {
        finalreport::ApriFrmRendiconti(ctx, ApritoriRendiconti(ctx), QApplication::activeWindow());
    };
    // The front-page windows, forced open by the home window and offered by the working criteria.
    apritori.Frontespizio.Sezione3 = [&ctx] { finalreport::ApriSezione3(ctx, QApplication::activeWindow()); };
    apritori.Frontespizio.SedeAmministrativa = [&ctx] {
        finalreport::ApriSedeAmministrativa(ctx, QApplication::activeWindow());
    };
    apritori.Frontespizio.SedeLegale = [&ctx] { finalreport::ApriSedeLegale(ctx, QApplication::activeWindow()); };
    apritori.Main_DichiarazionePeriodica = [&ctx] {
        declaration::Main_DichiarazionePeriodica finestra(ctx, ApritoriDichiarazione(ctx),
                                                          QApplication::activeWindow());
        finestra.exec();
    };
    apritori.FrmListPrat = [&ctx] { ScaricaProgetti(ctx); };
    apritori.CreaGiustificativiCIF = [&ctx] { rules::CreaGiustificativiCIF(ctx); };
    apritori.Main_Giustificativi = [&ctx] {
        documents::ApriMain_Giustificativi(ctx, ApritoriGiustificativi(ctx), nullptr);
    };
    apritori.ImportaEsporta = [&ctx] { exchange::ApriImportaEsporta(ctx, QApplication::activeWindow()); };
    apritori.Browser = [&ctx] {
        // Modeless beside the home window, gone when closed.
        auto* finestra = new server::Browser(ctx);
        finestra->setAttribute(Qt::WA_DeleteOnClose);
        finestra->show();
    };
    apritori.Termina = [&ciclo](int codice) { ciclo.Termina(codice); };
    return apritori;
}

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
        caricamento.ApriScaricoProgetti = [&ctx] { ScaricaProgetti(ctx); };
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
                finestre.principale = std::make_unique<home::Main>(ctx, ApritoriHome(ctx, ciclo));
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
        finestre.sfondo->show();
        if (finestre.principale) {
            finestre.principale->raise();
        }
    };
    return servizi;
}

} // namespace

int main(int argc, char** argv)
{
    // What the threads started below read is set first: the environment, the C library's locale (the
    // one the application object sets, which then finds it set) and the program's names.
    platform::PreparaBrowser();
    std::setlocale(LC_ALL, "");
    QApplication::setApplicationName(QStringLiteral("Orvalda"));
    QApplication::setOrganizationName(platform::Registro::Applicazione);
    // While the application object is built: the font configuration, and the database's key, lock
    // and quick check (the key is wiped once the start-up is over).
    const platform::CaratteriAnticipati caratteri;
    const QString cartellaEseguibile = CartellaEseguibile();
    auto chiaveAnticipata = frame::AnticipaChiaveBaseDati(CartellaProgrammaPrevista(cartellaEseguibile));
    QApplication applicazione(argc, argv);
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
        return ciclo.Esegui();
    } catch (const platform::FineProgramma& fine) {
        return fine.codice;
    } catch (const platform::Errore& errore) {
        // A step of the start-up without a handler of its own: the start must not go on.
        messaggi.Mostra(platform::TestoErrore(errore), QStringLiteral("Errore di inizializzazione procedura"),
                        platform::Icona::Esclamazione);
        return 1;
    }
}
