#include "ChiusuraDemo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include "PaginaHttpProva.h"
#include "ServiziRegioneProva.h"
#include "auditor/AnagraficaRevisori.h"
#include "auditor/QuoteRiconosciute.h"
#include "auditor/RegoleRichiestaRevisore.h"
#include "finalreport/RegoleSezione1.h"
#include "auditor/RegoleVerbale.h"
#include "auditor/ServizioRichiestaRevisore.h"
#include "auditor/ServizioVerbale.h"
#include "auditor/VerbaleSvincoloSaldo.h"
#include "checklists/DatiCheckList.h"
#include "checklists/ScaricoCheckList.h"
#include "finalreport/Anticipi.h"
#include "finalreport/SommeSezione1.h"
#include "finalreport/StampaModelloR1.h"
#include "frame/Formattazione.h"
#include "frame/SelezioneCorrente.h"
#include "frame/SequenzaAvvio.h"
#include "home/ServizioHome.h"
#include "platform/Centesimi.h"
#include "platform/Convenzioni.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/PaginaWeb.h"
#include "platform/Report.h"
#include "platform/RichiestaServizio.h"
#include "rules/RicerchePratica.h"
#include "rules/StampaR1.h"
#include "rules/StatoRendiconto.h"
#include "section1/RegoleConsuntivo.h"
#include "section1/Sezione1.h"
#include "server/Identita.h"
#include "transmission/Allegati.h"
#include "transmission/ControlloVersione.h"
#include "transmission/InvioAllegato.h"
#include "transmission/RegistriTrasmissioni.h"
#include "transmission/SezioniCompilate.h"

namespace strumenti {

namespace {

const QString NumPratica = QStringLiteral("DEMO-03-2021-001");

void Rifiuta(const QString& cosa, const QString& motivo = QString())
{
    throw platform::Errore(0, QStringLiteral("Chiusura del rendiconto dimostrativo, ") + cosa +
                                  (motivo.isEmpty() ? QString() : QStringLiteral(": ") + motivo));
}

void Verifica(bool condizione, const QString& cosa)
{
    if (!condizione) {
        Rifiuta(cosa);
    }
}


// The prints' pages as PDF files of a folder thrown away: the report control's preview.
class ReportInCartella : public platform::Report
{
public:
    ReportInCartella(platform::Contesto& ctx, const QString& cartella) : platform::Report(ctx), m_cartella(cartella) {}
    int pagine = 0;

protected:
    void MostraAnteprima(std::unique_ptr<QTextDocument> documento, bool orizzontale) override
    {
        ScriviPdf(*documento, QDir(m_cartella).filePath(QStringLiteral("pagina%1.pdf").arg(++pagine)), orizzontale);
    }

private:
    QString m_cartella;
};

// The stand-in's addresses in the tool's settings file, as the run command writes them.
void PuntaAiServizi(platform::Contesto& ctx, const ServiziRegioneProva& servizi)
{
    // The tool's program folder starts without one.
    const QString ini = ctx.PercorsoInCartellaProgramma(QStringLiteral("TORVEXIN.ini"));
    if (!QFile::exists(ini)) {
        QFile file(ini);
        Verifica(file.open(QIODevice::WriteOnly) && file.write("[BaseDati]\r\nDatabase=\r\n") > 0,
                 QStringLiteral("file delle impostazioni"));
    }
    ctx.FileINI.SetNomeFile(ini);
    const auto scrivi = [&ctx](const QString& sezione, const QString& righe) {
        ctx.FileINI.SetSezione(sezione);
        for (const QString& riga : righe.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const qsizetype uguale = riga.indexOf(QLatin1Char('='));
            ctx.FileINI.Scrivi(riga.left(uguale), riga.mid(uguale + 1));
        }
    };
    scrivi(QStringLiteral("CONNESSIONE"), servizi.SezioneConnessione() + QStringLiteral("AttesaServizi=30\n"));
}

// One request of a service through the program's convention; its failure has been told.
QString Richiesta(platform::Contesto& ctx, const platform::RichiestaServizio& richiesta, const QString& cosa)
{
    const platform::EsitoServizio esito = platform::EseguiRichiesta(ctx, richiesta, {});
    Verifica(esito.riuscita, cosa);
    return esito.risposta;
}

// The recipients and the service lines' hours as the section-1 boxes take them: the activity ran as
// approved, so the figures are the approved row's (men, women, hours times recipients of each line).
// The unit amounts stay as the window's read-only boxes hold them on the first save, empty: each line
// keeps its approved service's unit amount, and its total is the approved one.
section1::ParametriDigitati ParametriComeApprovati(platform::Contesto& ctx)
{
    const section1::ParametriStato approvati = section1::LeggiParametri(ctx, 18);
    Verifica(approvati.spesaIter, QStringLiteral("parametri approvati"));
    const auto intero = [](double valore) { return QString::number(static_cast<qlonglong>(valore)); };
    section1::ParametriDigitati digitati;
    digitati.maschi = intero(approvati.maschi);
    digitati.femmine = intero(approvati.femmine);
    for (std::size_t linea = 0; linea < approvati.linee.size(); ++linea) {
        if (approvati.linee[linea]) {
            digitati.ore[linea] = intero(approvati.linee[linea]->ore);
        }
    }
    Verifica(section1::VerificaParametriDigitati(digitati).isEmpty(), QStringLiteral("parametri digitati"));
    return digitati;
}

// The hub's operator side: section 1 saved after its call's checks, section 4's advances (the
// project's instalment), the request for an auditor on the server's date.
void ParteOperatore(platform::Contesto& ctx, const std::function<QString()>& identita)
{
    rules::PreselezioniRendiconti(ctx);
    Verifica(section1::DateAttivitaPresenti(ctx), QStringLiteral("date dell'attività"));
    Verifica(finalreport::ControlloParametriConsuntivo(ctx), QStringLiteral("controlli del consuntivo"));
    section1::SalvaConsuntivo(ctx, ParametriComeApprovati(ctx));
    Verifica(rules::VerificaStato40(ctx), QStringLiteral("consuntivo salvato"));
    finalreport::ScriviAnticipi(ctx, auditor::CalcolaSommaAnticipi(ctx));

    const auditor::RispostaDataSistema data = auditor::LeggiRispostaDataSistema(
        Richiesta(ctx, auditor::RichiestaDataSistema(ctx), QStringLiteral("data del server")));
    Verifica(!data.attoAdesione.isEmpty() && data.richiestaCentrale.isEmpty(), QStringLiteral("atto di adesione"));
    const QDate giorno = QDate::fromString(data.dataServer, QStringLiteral("dd/MM/yyyy"));
    Verifica(giorno.isValid(), QStringLiteral("data del server ") + data.dataServer);
    Richiesta(ctx, auditor::RichiestaInvioRevisore(ctx, auditor::FormatoSQLOracleENG(data.dataServer), identita()),
              QStringLiteral("richiesta del revisore"));
    auditor::RegistraDataRichiestaRevisore(ctx, giorno);
}

// One row of the recognised grid as the auditor confirms it: "Inserisci Totale Riconosciuto", the
// copy of the shares' recognised total, "Conferma" with the window's check.
void RiconosciVoce(platform::Contesto& ctx, const section1::RigaRiconosciuto& riga)
{
    const auto importo = [](double valore) {
        return frame::FormattaImporto(valore, QStringLiteral("###,##0.00"));
    };
    const section1::EsitoImportoMV esito =
        section1::ControllaImportoRiconosciutoMV(finalreport::ChiaveBandoCorrente(ctx), riga.codice,
                                                 importo(riga.quoteParte), importo(riga.quoteParte));
    Verifica(esito.messaggio.isEmpty() && esito.importo.has_value(),
             QStringLiteral("riconosciuto della macrovoce %1 %2").arg(riga.codice).arg(esito.messaggio));
    section1::SalvaRiconosciutoMV(ctx, riga.codice, esito.importo);
}

// The auditor's section 1 in the order the window asks for: every share recognised whole and
// stamped; each macro cost item for its shares; then, with every amount entered, the call's
// flat-rate indirect-cost share (its base is the recognised items but the private share and the
// flat rate, and it zeroes item 62); item 62 for that share; then the checks and the save of state 60.
void RiconosciutoRevisore(platform::Contesto& ctx)
{
    auditor::VidimaTutteLeQuoteParte(ctx);
    for (const section1::RigaRiconosciuto& riga : section1::VociRiconosciuto(ctx, false)) {
        if (riga.codice != 62) {
            RiconosciVoce(ctx, riga);
        }
    }
    double base = 0;
    for (const section1::RigaRiconosciuto& riga : section1::VociRiconosciuto(ctx, false)) {
        if (riga.codice != 17 && riga.codice != 62) {
            base += riga.riconosciuto.value_or(0);
        }
    }
    const section1::CalcoloCIF calcolo =
        section1::CalcoloCIFBando(finalreport::ChiaveBandoCorrente(ctx).Breve(), ctx.CodAzione);
    const section1::BaseCIF baseCIF = section1::LeggiBaseCIF(ctx, base);
    const QString rifiutoCIF = section1::RifiutoImportoCIF(calcolo, baseCIF);
    Verifica(rifiutoCIF.isEmpty(), QStringLiteral("quota parte CIF ") + rifiutoCIF);
    section1::CreaQuotaCIF(ctx, section1::ImportoCIF(calcolo, baseCIF));
    for (const section1::RigaRiconosciuto& riga : section1::VociRiconosciuto(ctx, false)) {
        if (riga.codice == 62) {
            RiconosciVoce(ctx, riga);
        }
    }

    // The boxes the window's check reads, as the window fills them.
    double tr = 0;
    double tq = 0;
    const std::vector<section1::RigaRiconosciuto> righe = section1::VociRiconosciuto(ctx, false);
    bool completa = true;
    for (const section1::RigaRiconosciuto& riga : righe) {
        tr += riga.riconosciuto.value_or(0);
        tq += riga.quoteParte;
        completa = completa && riga.riconosciuto.has_value();
    }
    Verifica(platform::ConfrontaImporti(tr, tq) == 0,
             QStringLiteral("totali riconosciuti di macrovoci e quote parte"));
    double ti = 0;
    for (const section1::RigaVoce& voce : section1::PopolaSpesaIstruttoria(ctx).voci) {
        ti += voce.importo;
    }
    const auto importo = [](double valore) { return frame::FormattaImporto(valore, QStringLiteral("###,##0.00")); };
    section1::DatiControlloRiconosciuto dati = section1::RaccogliDatiControllo(ctx, base);
    dati.grigliaCompleta = completa;
    dati.testoTR = importo(tr);
    dati.testoTQ = importo(tq);
    dati.testoTI = frame::FormattaImporto(ti, QStringLiteral("##,##0.00"));
    dati.testoTA = finalreport::AggiornaCaselleImportoRcionoscibile(ctx, dati.testoTI, QString()).riconoscibile;
    const section1::EsitoControlloRiconosciuto esito = section1::ControlloRiconosciuto(dati);
    if (!esito.accetta) {
        Rifiuta(QStringLiteral("controlli del riconosciuto"), esito.messaggi.empty() ? QString() : esito.messaggi.back().testo);
    }
    section1::SalvaRiconosciuto(ctx, ParametriComeApprovati(ctx));
    Verifica(rules::VerificaStato60(ctx), QStringLiteral("riconosciuto salvato"));
}

// The balance-release record: its number from the server, the auditor's date, notes and outcome,
// then its first print (instalments refreshed, date written on the server and read back).
void VerbaleRevisore(platform::Contesto& ctx, const std::function<QString()>& identita, const QString& cartellaPdf)
{
    const QString numero =
        auditor::LeggiNumeroVerbale(
            Richiesta(ctx, auditor::RichiestaNumeroVerbale(ctx, identita()), QStringLiteral("numero del verbale")))
            .value_or(QString());
    const auditor::DatiVerbaleDigitati digitati{numero,
                                                QStringLiteral("15"),
                                                QStringLiteral("03"),
                                                QStringLiteral("2024"),
                                                QStringLiteral("VERIFICA DIMOSTRATIVA SENZA RILIEVI"),
                                                QStringLiteral("P")};
    const auditor::RifiutoVerbale rifiuto = auditor::VerificaDatiVerbale(digitati);
    Verifica(rifiuto.campo == auditor::CampoVerbale::Nessuno, QStringLiteral("dati del verbale ") + rifiuto.messaggio);
    auditor::SalvaRecordVerbale(ctx, auditor::RecordDaDigitati(digitati));
    Verifica(rules::EsisteNumVerbale(ctx), QStringLiteral("numero del verbale ") + numero);

    ReportInCartella report(ctx, cartellaPdf);
    auditor::ServiziStampaVerbale stampa;
    stampa.richiestaIdZelmo = identita;
    stampa.occupato = [](bool) {};
    stampa.attesa = [](bool) {};
    stampa.report = &report;
    auditor::cmdStampaVerbale_Click(ctx, stampa);
    Verifica(rules::EsisteVerbaleSvincoloSaldo(ctx) && report.pagine > 0, QStringLiteral("stampa del verbale"));
}

// The check list of the first activity's operation: numbers and items from the server, every item
// compiled positive.
void CheckListRevisore(platform::Contesto& ctx)
{
    checklists::InterfacciaScarico ui;
    ui.Prepara = [] {};
    ui.Riabilita = [] {};
    ui.MostraPannello = [](const QString&) {};
    ui.NascondiPannello = [] {};
    ui.RipristinaPuntatore = [] {};
    checklists::ScaricoCheckList scarico(ctx, ui);
    Verifica(scarico.ScaricaDatiOperazioniPratica() && scarico.ScaricaVociOperazioniPratica(),
             QStringLiteral("scarico della check list"));
    const long operazione = rules::LeggiIdOperazione(ctx);
    checklists::CompilaPositivo(ctx, operazione, false);
    Verifica(checklists::ContaVociIncomplete(ctx, operazione) == 0, QStringLiteral("check list compilata"));
}

// The definitive R/1 after the print dialog's checks, its pages into PDF files, the lock set as the
// user confirms that the print came out right.
void StampaDefinitiva(platform::Contesto& ctx, const QString& cartellaPdf)
{
    Verifica(transmission::SezioniCompilate(ctx), QStringLiteral("sezioni del rendiconto"));
    ctx.StampaDefinitiva = ctx.RendicontoTrasmesso;
    ctx.DataStampa = ctx.Oggi().toString(QStringLiteral("dd/MM/yyyy"));
    ctx.SezioneDaStampare.clear();
    ctx.TipoStampa = QStringLiteral("Originale");
    rules::PreparaStampaR1(ctx, ctx.TipoStampa, ctx.DataStampa);
    ReportInCartella report(ctx, cartellaPdf);
    finalreport::ServiziStampaR1 servizi;
    servizi.esegui = finalreport::EsecutoreProgramma(ctx, report);
    servizi.attendi = [](int) {};
    Verifica(finalreport::EseguiStampaR1(ctx, servizi) == finalreport::EsitoStampaR1::Completa &&
                 ctx.RendicontoTrasmesso,
             QStringLiteral("stampa definitiva del mod. R/1"));
}

// The attachment built and sent to the upload service, the transmission registered.
void Trasmissione(platform::Contesto& ctx)
{
    Verifica(transmission::VerificaStampaRendiconto(ctx), QStringLiteral("rendiconto stampato"));
    Verifica(transmission::ControllaVersione(ctx, transmission::VarianteVersione::Rendiconto),
             QStringLiteral("controllo della versione"));
    ctx.IndirizzoEMail = QStringLiteral("segreteria@ente-fittizio.example");
    const transmission::EsitoAllegato allegato = transmission::CreaAllegatoR1(ctx);
    Verifica(allegato.Riuscito(), QStringLiteral("allegato ") + allegato.motivo);
    Verifica(transmission::InviaAllegato(ctx, allegato.nomeFile), QStringLiteral("invio dell'allegato"));
    transmission::RegistraTrasmissioneRendiconto(ctx);
}

} // namespace

void ChiudiRendicontoDemo(platform::Contesto& ctx, const QString& cartellaReport, const QString& cartellaDemo)
{
    ServiziRegioneProva servizi(cartellaDemo);
    Verifica(servizi.Avvia(), QStringLiteral("servizi di prova"));
    PuntaAiServizi(ctx, servizi);
    // The prints look for their report files in the program folder, where the run command puts them.
    for (const QString& nome : QDir(cartellaReport).entryList({QStringLiteral("*.rpt")})) {
        QFile::copy(QDir(cartellaReport).filePath(nome), ctx.PercorsoInCartellaProgramma(nome));
    }
    ctx.VersioneProgramma = frame::VersioneProgramma();
    ctx.SeparatoreDecimale = platform::LocaleProgramma().decimalPoint();
    strumenti::PaginaHttp pagina;
    const auto identita = [&ctx, &pagina] {
        return server::Zelmo2(ctx, pagina, server::FormaZelmo::Completa, server::PrefissoZelmoListaPratiche, [] {});
    };
    QTemporaryDir pdf;
    // What the steps archive (the check list's files, the instalments) goes to a folder thrown away,
    // not to the demo's files.
    QTemporaryDir archivio;
    const QString cartellaDati = ctx.CartellaDati;
    ctx.CartellaDati = archivio.path();

    // The hub works on the project's first activity.
    ctx.IdAttivita = frame::RecuperaIdAttivita(ctx);
    Verifica(ctx.NumPratica == NumPratica && ctx.IdAttivita == 2001, QStringLiteral("progetto 3-2021"));
    ParteOperatore(ctx, identita);

    auditor::ImpostaRevisoreRendiconto(ctx, auditor::ElencoRevisori(ctx.BaseDatiAperta()).front().idRevisore);
    RiconosciutoRevisore(ctx);
    VerbaleRevisore(ctx, identita, pdf.path());
    CheckListRevisore(ctx);
    StampaDefinitiva(ctx, pdf.path());
    Verifica(rules::CalcolaStatoRendiconto(ctx) == 50, QStringLiteral("stato 50"));
    Trasmissione(ctx);
    Verifica(rules::CalcolaStatoRendiconto(ctx) == 60, QStringLiteral("stato 60"));
    Verifica(servizi.Trasmissioni.Caricamenti().size() == 1, QStringLiteral("allegato ricevuto"));
    servizi.Ferma();
    ctx.CartellaDati = cartellaDati;
}

} // namespace strumenti
