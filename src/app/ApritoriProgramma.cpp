#include "app/ApritoriProgramma.h"

#include <QApplication>

#include "auditor/ui/ComandiVerbaleRevisore.h"
#include "auditor/ui/DatiVerbale.h"
#include "auditor/ui/RichiestaRevisore.h"
#include "auditor/ui/RiconosciutoQQPP.h"
#include "auditor/ui/frmPWDrevisore.h"
#include "checklists/ui/AperturaCheckList.h"
#include "declaration/ui/DichiarazioneCosti.h"
#include "documents/ui/ElencoGiustificativi.h"
#include "documents/ui/Fatture.h"
#include "documents/ui/StampeGiustificativi.h"
#include "exchange/ui/ImportaEsporta.h"
#include "finalreport/EsportazioneExcel.h"
#include "finalreport/ui/AllegatiDestinatari.h"
#include "finalreport/ui/FinestraSede.h"
#include "finalreport/ui/Sezione3.h"
#include "frame/ui/ControlliCampo.h"
#include "platform/ui/FinestraDavanti.h"
#include "platform/ui/StampantiQt.h"
#include "questionnaires/ui/frmQuestionario.h"
#include "rules/GiustificativiCIF.h"
#include "server/ListaPratiche.h"
#include "server/ui/BrowserAssistenza.h"
#include "server/ui/FrmListPrat.h"
#include "server/ui/PannelloAttesa.h"
#include "shares/ui/Rendicon.h"
#include "shares/ui/RiepilogoCosti.h"
#include "transmission/ui/StTrasm.h"
#include "transmission/ui/Trasmis.h"
#include "transmission/ui/TrasmissioneSpese.h"

namespace app {

// Opens the project download window and moves what it downloaded to where the start-up load looks.
void ScaricaProgetti(platform::Contesto& ctx)
{
    server::FrmListPrat finestra(ctx);
    finestra.exec();
    server::PortaFileScaricatiInCartellaDati(ctx);
}

// The windows the declaration menu opens.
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
// prompt and reserved section, the R/1 print dialog (which prints its pages through
// finalreport::ApriStampaModelloR1), the transmission and the request for an auditor.
finalreport::ApritoriRendiconti ApritoriRendiconti(platform::Contesto& ctx)
{
    finalreport::ApritoriRendiconti apritori;
    apritori.Sez1_Consuntivo = [&ctx] {
        section1::ApriSez1_Consuntivo(ctx, section1::Modalita::Consuntivo, ApritoriSezione1(ctx),
                                      QApplication::activeModalWidget());
    };
    apritori.frmPWDrevisore = [&ctx] { auditor::ApriFrmPWDrevisore(ctx, platform::FinestraDavanti()); };
    apritori.Riconosciuto = [&ctx] {
        auditor::ApriRiconosciuto(ctx, ApritoriRiconosciuto(ctx), platform::FinestraDavanti());
    };
    apritori.EsportaDatiPraticaExcel = [&ctx] { finalreport::CmdEsportaExcel(ctx); };
    apritori.AllegatiDestinatari = [&ctx] {
        finalreport::ApriAllegatiDestinatari(ctx, QApplication::activeModalWidget());
    };
    apritori.StTrasm = [&ctx] { transmission::ApriStTrasm(ctx, QApplication::activeModalWidget()); };
    apritori.Trasmis = [&ctx] { transmission::ApriTrasmis(ctx, QApplication::activeModalWidget()); };
    apritori.RichiestaRevisore = [&ctx] {
        auditor::ApriRichiestaRevisore(ctx, QApplication::activeModalWidget());
    };
    return apritori;
}

// The windows home opens belong to the window in front (home), not to Qt's active window: that one is
// null while the keyboard comes back from a window just closed (the criteria window before the
// periodic declaration), and a window opened without an owner is, for metacity, every window's: it
// stays over all the others, the pages of its prints included.
home::ApritoriMain ApritoriHome(platform::Contesto& ctx, platform::CicloProgramma& ciclo)
{
    home::ApritoriMain apritori;
    apritori.FrmRendiconti = [&ctx] {
        finalreport::ApriFrmRendiconti(ctx, ApritoriRendiconti(ctx), platform::FinestraDavanti());
    };
    // The front-page windows, forced open by the home window and offered by the working criteria.
    apritori.Frontespizio.Sezione3 = [&ctx] { finalreport::ApriSezione3(ctx, platform::FinestraDavanti()); };
    apritori.Frontespizio.SedeAmministrativa = [&ctx] {
        finalreport::ApriSedeAmministrativa(ctx, platform::FinestraDavanti());
    };
    apritori.Frontespizio.SedeLegale = [&ctx] {
        finalreport::ApriSedeLegale(ctx, platform::FinestraDavanti());
    };
    apritori.Main_DichiarazionePeriodica = [&ctx] {
        declaration::Main_DichiarazionePeriodica finestra(ctx, ApritoriDichiarazione(ctx),
                                                          platform::FinestraDavanti());
        finestra.exec();
    };
    apritori.FrmListPrat = [&ctx] { ScaricaProgetti(ctx); };
    apritori.CreaGiustificativiCIF = [&ctx] { rules::CreaGiustificativiCIF(ctx); };
    apritori.Main_Giustificativi = [&ctx] {
        documents::ApriMain_Giustificativi(ctx, ApritoriGiustificativi(ctx), platform::FinestraDavanti());
    };
    apritori.ImportaEsporta = [&ctx] { exchange::ApriImportaEsporta(ctx, platform::FinestraDavanti()); };
    apritori.Browser = [&ctx] {
        // Modeless beside the home window, gone when closed; it opens over the window it came from,
        // with the focus.
        QWidget* origine = platform::FinestraDavanti();
        auto* finestra = new server::Browser(ctx);
        finestra->setAttribute(Qt::WA_DeleteOnClose);
        frame::CentraSu(*finestra, origine);
        finestra->show();
        finestra->raise();
        finestra->activateWindow();
    };
    apritori.Termina = [&ciclo](int codice) { ciclo.Termina(codice); };
    return apritori;
}

} // namespace app
