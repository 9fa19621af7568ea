#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/BloccoBaseDati.h"
#include "platform/Database.h"
#include "platform/FileSicuro.h"
#include "platform/Messaggi.h"
#include "platform/Registro.h"
#include "platform/Selettori.h"
#include "platform/cFileINI.h"

namespace platform {

// The program-wide values, one object passed by reference to every window and routine.
// Field names are those the program's routines use for them.
class Contesto
{
public:
    Contesto(const QString& cartellaProgramma, const QStringList& argomenti, Messaggi& messaggi,
             Registro& registro, Selettori& selettori, ApritoreUrl& apritoreUrl);
    ~Contesto();
    Contesto(const Contesto&) = delete;
    Contesto& operator=(const Contesto&) = delete;

    // --- the run ---
    const QString& CartellaProgramma() const { return m_cartellaProgramma; }
    // The program folder joined with a file name, with the platform's separator.
    QString PercorsoInCartellaProgramma(const QString& nome) const;
    // The open database; throws the misuse error when none is open.
    Database& BaseDatiAperta();
    // The command line after the program's name, as one text.
    const QString& RigaComando() const { return m_rigaComando; }
    // Debug mode: the whole command line is exactly "DEBUG".
    bool ModalitaDebug() const { return m_rigaComando == QLatin1String("DEBUG"); }

    Messaggi& messaggi;
    Registro& registro;
    Selettori& selettori;
    ApritoreUrl& apritoreUrl;
    cFileINI FileINI;
    // Shows a page of the program's help folder, at an anchor when one is given, in a window of the
    // program, so that help needs no browser; false when the page could not be shown. Set by the
    // windows' side at start-up; left empty, help pages go to the desktop's handler.
    std::function<bool(const QString& percorso, const QString& ancora)> MostraPaginaAiuto;

    // Today's date and time; tests replace it.
    std::function<QDateTime()> Adesso = [] { return QDateTime::currentDateTime(); };
    QDate Oggi() const { return Adesso().date(); }

    // --- start-up ---
    bool SplashVisibile = false;
    // Hides the splash screen; whoever first needs a message while it shows calls it.
    std::function<void()> NascondiSplash;
    // Unloads the splash screen when it shows (before a message box or a window).
    void ChiudiSplashSeVisibile()
    {
        if (SplashVisibile) {
            if (NascondiSplash) {
                NascondiSplash();
            }
            SplashVisibile = false;
        }
    }
    QString SeparatoreDecimale;
    QString VersioneProgramma;
    QString CredenzialeServizi;
    QString ModalitaAvvio;
    QString ModalitaImpostazioni;
    // The database transfer's request to its worker ("Esporta", "Importa") and the worker's
    // outcome ("Esporta_OK", "Esporta_NO", "Importa_OK", "Importa_NO"), kept apart from
    // ModalitaAvvio so that import start mode survives a failed import.
    QString EsitoImportExport;
    bool PrimaInstallazione = false;
    QString ForfaitCIF;
    // Set by the base-data load: the last activity it met was already printed in definitive form,
    // which locks section 1's final statement and its cancellation.
    bool RendicontoTrasmessoCaricato = false;
    // Why the questionnaire of the current period may no longer change.
    QString MessaggioBloccoQuestionario;

    // --- database ---
    // Held from the first open of the database to the end of the program; declared before the
    // database so that it is let go after the database is closed.
    BloccoBaseDati BloccoDatabase;
    std::unique_ptr<Database> DatabaseAperto;
    // Test seam of the file replacements (platform::FileSicuro::Sonda); empty in the program.
    FileSicuro::Sonda SondaFile;
    QString PercorsoDatabase;
    QString CartellaDati;
    QString NumInstall;

    // --- current selection ---
    QString GrupOpe;
    QString Operatore;
    QString DenominazioneOperatore;
    QString CodDiret;
    QString AnnGest;
    QString NumPratica;
    long IdAttivita = 0;
    QString AnnoSolare;
    QString Periodo;
    QString EtichettaPeriodo;
    QString CodAsse;
    QString CodMisura;
    QString CodAzione;
    bool RendicontoTrasmesso = false;
    int Componente = 0;
    QString EtichettaAnnGest;
    QString Valuta;
    QString DescrizioneDirettiva;
    QString StrutturaProgetto;
    QString Decentrato;
    QString DirettivaPresente;
    bool DirettivaMultiop = false;
    QString NumDetermina;
    QString DataDetermina;
    QString NumProtAtto;
    QString DataProtAtto;
    QString ConvenzioneRep;
    int ProgrConvenzione = 0;
    QString CodSubAzione;
    QString Prov_Pratica;
    QString Obiettivo;
    QString Sportello;
    QString InternoEsterno;
    QString FinePeriodo;
    QDate DataFinePeriodo;

    // --- values shared by windows and requests ---
    QString IndirizzoEMail;
    bool EMailValida = false;
    int SchedaErrore = 0;
    std::array<QString, 51> CampiRecord;
    QString UrlServizio;
    QString CorpoRichiesta;
    QString TestoRisposta;
    QString EsitoTrasferimento;
    // The name (no folder) of the transmission or exchange file last built; "" when the last
    // build wrote none.
    QString FileTrasmissione;
    QString NomeServizio;
    QString NomeServer;
    QString IdZelmoAlternativo;
    // The family of calls of a download ("PPU-Cantieri", "NUPASI-123") and its kind ("PRATICA",
    // "TABELLE").
    QString BandoScarico;
    QString TipoScarico;
    QString AreaLavoro;
    QString ChiamanteFatture;
    // The expense-document editor's hand-over: the opener sets the first three, the editor answers
    // in the two results and leaves the saved document's number and type text for the lists.
    bool NuovoGiustificativo = false;
    QString ChiaveGiustificativo;
    QString TipoGiustificativoScelto;
    QString EsitoFatturePerCercaDaMain;
    QString EsitoFatturePerCerca;
    QString ProgrGiustificativoSalvato;
    QString TipoGiustificativoSalvato;
    // True while the editor's supplier or invoice picker is open.
    bool RitornoDaElencoRiferimenti = false;
    bool RitornoDaElencoFatture = false;
    // Which part of the holder and seat window takes the focus ("Intestatario" or "Sede").
    QString ModalitaSedeGiust;
    QString ChiamanteCerca;
    QString ModalitaSezione1;
    QString ModalitaChiamata;
    // The transmission windows' hand-over: the upload window's outcome, and which attachment the
    // e-mail window builds before a copy ("TrasmisRendiconto" or "TrasmissioneSpese").
    bool TrasmissioneRiuscita = false;
    QString ModalitaCopia;
    QString ChiamantePwd;
    // What the auditor typed in the reserved section's prompt; emptied as soon as it is compared.
    QString PasswordRevisore;
    QString EsitoDialogo;
    QString DialogoChiuso;

    // --- printing and menu labels ---
    // Cleared by a failed report, so that the further pages of a print run are skipped.
    bool StampaEseguita = false;
    // The formulas of the next report, each "name;value;True", and the values of the prints.
    QStringList FormuleReport;
    bool SceltaPeriodoAnnullata = false;
    QString TipoStampa;
    QString DataStampa;
    // The single section of the final report to print ("" or "Tutte": every page).
    QString SezioneDaStampare;
    // At a definitive print of the final report: whether it had been printed in definitive form
    // before.
    bool StampaDefinitiva = false;
    // The operation of the current project's check list.
    long IdOperazione = 0;
    // Effects on the menu label under the mouse pointer: underline, bold, red.
    int OptSottolinea = 0;
    int OptAumenta = 0;
    bool OptCambia = true;

    // --- home window, working criteria and pickers ---
    // The project title as the home window shows it.
    QString DenominazioneProgetto;
    // Whether the front-page windows may be left without their data.
    bool UscitaDatiBancariConsentita = true;
    bool UscitaSedeConsentita = true;
    bool UscitaSedeLegaleConsentita = true;
    // The choices the pickers hand back; the opener empties them before opening.
    QString CodComuneScelto;
    QString ComuneScelto;
    QString ProvComuneScelto;
    QString CapComuneScelto;
    QString CodStatoScelto;
    QString StatoScelto;
    QString GrupOpePartnerScelto;
    long OperatorePartnerScelto = -1;
    QString DenominazionePartnerScelto;
    QString IdAttivitaPartner;
    QString DescrizioneProgettoPartner;
    long IdAttivitaSelezionata = -1;
    // The participant last chosen in the final report's participants list.
    QString CodFiscaleDestinatario;

    // --- expense documents: lists and pickers ---
    // Set by the lists' load, cleared by their first activation, which then loads the types.
    bool RicaricaTipiCercaDaMain = false;
    bool RicaricaTipiCerca = false;
    // The document the quote-parte picker chose last, and where its list stood after a delete.
    QString ChiaveSelezionata;
    QString ChiaveCancellata;
    // The document the per-project distribution window picked (empty number: none).
    QString GiustSceltoMeseRiferimento;
    QString GiustSceltoProgr;
    QString GiustSceltoNumFattura;
    QString GiustSceltoTipo;
    QString GiustSceltoCodTipo;
    QString GiustSceltoDescrizione;
    QString GiustSceltoData;
    QString GiustSceltoRiferimento;
    QString GiustSceltoRifCodFisc;
    QString GiustSceltoImporto;
    QString GiustSceltoDataQuietanza;
    // The seat the seat picker chose (empty commune: none). Its list has no fax prefix, so
    // SedeSceltaPrefissoFax only ever comes back empty.
    QString SedeSceltaCodComune;
    QString SedeSceltaCap;
    QString SedeSceltaIndirizzo;
    QString SedeSceltaPrefisso;
    QString SedeSceltaTelefono;
    QString SedeSceltaPrefissoFax;
    QString SedeSceltaFax;
    QString SedeSceltaPersona;
    QString SedeSceltaEMail;

    // --- shares and cost summary ---
    // The activity and cost item the quote-parte windows work on.
    QString ProgrAttivita;
    QString AnnoInizio;
    QString DenCorso;
    long IdCorsoPadre = 0;
    // The course-level section 1: the chosen activity's kind ("CORSO PRINCIPALE", "CORSO ACCORPATO",
    // "CORSO DI PROGETTO", "INTERVENTO HANDICAP"), its main course (-1 when not merged) and merge
    // number, and the request to reopen section 1 on the same activity with its running flag.
    QString TipoCorso;
    long IdCorsoPrincipale = -1;
    int ProgrAccorp = 0;
    bool RiaperturaSezione1 = false;
    bool Sezione1Riaperta = false;
    QString DescrizioneComponente;
    QString Cod_MacroVoce;
    bool PrimaAttivazioneQP = false;
    // The activity whose projects the cost summary shows first.
    long IdAttivitaRiepilogo = 0;

private:
    QString m_cartellaProgramma;
    QString m_rigaComando;
};

} // namespace platform
