/*
 * Lets the user view, edit and save the address and contacts of one of two seats, chosen by
 * TipoSede. The constructor builds the widgets, then Form_Load() reads the stored seat into them
 * and sets what may be edited and whether the window may be left. From there the widgets
 * themselves hold the data: the two pickers write into them, and confirming checks them, reads
 * them back with DallaFinestra() and saves. The context carries the locks, the picked municipality
 * and the validity of the e-mail.
 */
#include "finalreport/ui/FinestraSede.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "documents/SedeGiustificativo.h"
#include "finalreport/RegoleFrontespizio.h"
#include "frame/RoutineComuni.h"
#include "frame/UnionePrefissi.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"
#include "home/ui/SelezionaComponente.h"
#include "home/ui/TabComu.h"
#include "platform/Errore.h"
#include "shares/ui/FinestraQuote.h"

namespace finalreport {

using frame::Controllo;

namespace {

// The maximum length also cuts text set by code, so a longer stored value is shown, and later
// saved, shortened.
QLineEdit* Casella(QWidget* genitore, const QString& nome, int lunghezza)
{
    auto* casella = Controllo(new QLineEdit(genitore), nome);
    casella->setMaxLength(lunghezza);
    return casella;
}

// A framed label for values that are picked and not typed. The minimum width keeps the panel
// visible while it is empty.
QLabel* Valore(QWidget* genitore, const QString& nome)
{
    auto* etichetta = Controllo(new QLabel(genitore), nome);
    etichetta->setFrameShape(QFrame::Panel);
    etichetta->setFrameShadow(QFrame::Sunken);
    etichetta->setMinimumWidth(60);
    return etichetta;
}

} // namespace

FinestraSede::FinestraSede(platform::Contesto& ctx, TipoSede tipo, QWidget* parent)
    : FinestraFrontespizio(ctx, QStringLiteral("CmdConfer"), QStringLiteral("CmdAnnul"), parent), m_tipo(tipo)
{
    const bool legale = tipo == TipoSede::Legale;
    setObjectName(legale ? QStringLiteral("SedeLegale") : QStringLiteral("SedeAmministrativa"));
    setWindowTitle(legale ? QStringLiteral("Sede Legale")
                          : QStringLiteral("Sede dove risiedono i Giustificativi"));

    lblTitolo = Controllo(new QLabel(legale ? QStringLiteral("Indicare i dati anagrafici della sede legale")
                                            : QStringLiteral("Indicare i dati anagrafici dove risiedono i "
                                                             "giustificativi di spesa"),
                                     this),
                          QStringLiteral("lblTitolo"));
    QFont grassetto = lblTitolo->font();
    grassetto.setBold(true);
    lblTitolo->setFont(grassetto);

    PanFrontespizio = Controllo(new QFrame(this), QStringLiteral("PanFrontespizio"));
    PanFrontespizio->setFrameShape(QFrame::StyledPanel);
    cmdComune =
        Controllo(new QPushButton(QStringLiteral("Comune"), PanFrontespizio), QStringLiteral("cmdComune"));
    LblComune = Valore(PanFrontespizio, QStringLiteral("LblComune"));
    LblCodIstat = Valore(PanFrontespizio, QStringLiteral("LblCodIstat"));
    LblProv = Valore(PanFrontespizio, QStringLiteral("LblProv"));
    TxtCap = Casella(PanFrontespizio, QStringLiteral("TxtCap"), 5);
    TxtIndir = Casella(PanFrontespizio, QStringLiteral("TxtIndir"), 50);
    TxtPref = Casella(PanFrontespizio, QStringLiteral("TxtPref"), 4);
    TxtTel = Casella(PanFrontespizio, QStringLiteral("TxtTel"), frame::LunghezzaMassimaNumero);
    TxtPrefFax = Casella(PanFrontespizio, QStringLiteral("TxtPrefFax"), 4);
    TxtFax = Casella(PanFrontespizio, QStringLiteral("TxtFax"), frame::LunghezzaMassimaNumero);
    TxtPersona = Casella(PanFrontespizio, QStringLiteral("TxtPersona"), 80);
    txtEMail = Casella(PanFrontespizio, QStringLiteral("txtEMail"), 80);
    // The prefix is never typed (it is joined into the number); the fax prefix is only kept.
    TxtPref->setEnabled(false);
    // The hidden field still carries the fax prefix from MostraDati() to DallaFinestra(), so
    // saving writes back the value that was loaded.
    TxtPrefFax->hide();
    for (QLineEdit* casella : {TxtCap, TxtTel, TxtPref, TxtFax, TxtPrefFax}) {
        frame::InstallaFiltroTasti(casella, ctx.messaggi, frame::TipoFiltro::Numerico);
    }
    for (QLineEdit* casella : {TxtIndir, TxtPersona}) {
        frame::InstallaFiltroTasti(
            casella, ctx.messaggi,
            frame::TipiFiltro{frame::TipoFiltro::Descrittivo, frame::TipoFiltro::Maiuscolo});
    }
    frame::InstallaFiltroTasti(txtEMail, ctx.messaggi, frame::TipoFiltro::Descrittivo);
    TxtCap->setMaximumWidth(90);
    TxtPref->setMaximumWidth(60);

    auto* griglia = new QGridLayout(PanFrontespizio);
    griglia->addLayout(frame::RigaComune(cmdComune, LblComune, LblCodIstat, LblProv, PanFrontespizio), 0, 0, 1, 2);
    griglia->addWidget(new QLabel(QStringLiteral("C.A.P."), PanFrontespizio), 1, 0);
    griglia->addWidget(TxtCap, 1, 1, Qt::AlignLeft);
    griglia->addWidget(new QLabel(QStringLiteral("Indirizzo*:"), PanFrontespizio), 2, 0);
    griglia->addWidget(TxtIndir, 2, 1);
    auto* telefono = new QHBoxLayout;
    telefono->addWidget(TxtPref);
    telefono->addWidget(TxtTel, 1);
    griglia->addWidget(new QLabel(QStringLiteral("Telefono*:"), PanFrontespizio), 3, 0);
    griglia->addLayout(telefono, 3, 1);
    auto* fax = new QHBoxLayout;
    fax->addWidget(TxtPrefFax);
    fax->addWidget(TxtFax, 1);
    griglia->addWidget(new QLabel(QStringLiteral("Fax:"), PanFrontespizio), 4, 0);
    griglia->addLayout(fax, 4, 1);
    griglia->addWidget(new QLabel(QStringLiteral("E-mail:"), PanFrontespizio), 5, 0);
    griglia->addWidget(txtEMail, 5, 1);
    griglia->addWidget(new QLabel(legale ? QStringLiteral("Rappresentante legale*:")
                                         : QStringLiteral("Persona di riferimento*:"),
                                  PanFrontespizio),
                       6, 0);
    griglia->addWidget(TxtPersona, 6, 1);
    griglia->setColumnStretch(1, 1);

    // These are second names for the base class's widgets, not new ones. The base has already
    // connected the cancel button to Esci(), so only the confirm button is connected below.
    CmdConfer = m_conferma;
    CmdAnnul = m_annulla;
    cmdAiuto = m_aiuto;
    LblMsg = CreaMessaggioBlocco();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitolo);
    if (!legale) {
        layout->addWidget(new QLabel(QStringLiteral("(sede amministrativa)"), this));
    }
    layout->addWidget(new QLabel(QStringLiteral("(i campi segnati con * sono obbligatori)"), this));
    layout->addWidget(PanFrontespizio);
    layout->addWidget(LblMsg);
    // Created before RigaPulsanti() so that it can be placed in the row. For the legal seat the
    // pointer stays null, which RigaPulsanti() accepts and Form_Load() tests.
    if (!legale) {
        cmdComponenti = Controllo(new QPushButton(frame::Immagini::Icona(QStringLiteral("imgGiustificativi")),
                                                  QStringLiteral("Sedi Operatore"), this),
                                  QStringLiteral("cmdComponenti"));
        connect(cmdComponenti, &QPushButton::clicked, this, &FinestraSede::cmdComponenti_Click);
    }
    layout->addLayout(RigaPulsanti(cmdComponenti));

    connect(cmdComune, &QPushButton::clicked, this, &FinestraSede::cmdComune_Click);
    connect(CmdConfer, &QPushButton::clicked, this, &FinestraSede::CmdConfer_Click);

    // Comes after all the widgets exist, because it writes into them, and before Dimensiona(),
    // because a hidden label takes no room: the lock message counts in the height only once it has
    // been shown.
    Form_Load();
    Dimensiona(640);
}

QString FinestraSede::NomeFinestra() const
{
    return m_tipo == TipoSede::Legale ? QStringLiteral("Sede Legale") : QStringLiteral("SedeAmministrativa");
}

// Differs from NomeFinestra() only for the administrative seat, where the title has a space: the
// text begins "SedeAmministrativa(CaricaDati) - " under the title "Sede Amministrativa".
QString FinestraSede::TitoloErrori() const
{
    return m_tipo == TipoSede::Legale ? QStringLiteral("Sede Legale") : QStringLiteral("Sede Amministrativa");
}

void FinestraSede::Form_Load()
{
    CaricaDati();
    // The prefix and number are joined on local copies and put back into the fields. This changes
    // only what the window shows; the stored seat changes when the user confirms.
    QString prefisso = TxtPref->text();
    QString telefono = TxtTel->text();
    frame::UnisciPrefisso(prefisso, telefono, frame::MomentoUnione::Caricamento);
    TxtPref->setText(prefisso);
    TxtTel->setText(telefono);
    const bool bloccato = m_ctx.RendicontoTrasmesso;
    if (bloccato) {
        LblMsg->show();
        // Disabling the panel disables all the fields inside it and the municipality button with
        // them. The confirm button and the seat picker lie outside it and need their own calls.
        PanFrontespizio->setEnabled(false);
        CmdConfer->setEnabled(false);
        if (cmdComponenti != nullptr) {
            cmdComponenti->setEnabled(false);
            cmdComponenti->hide();
        }
    }
    // Each seat has its own permission in the context. Without it, and with the report not yet
    // transmitted, the cancel button is disabled, so reject() ignores Esc and the close box and
    // only a successful save closes the window. A transmitted report disables the confirm button,
    // so cancelling must then be possible whatever the permission says.
    const bool consentita =
        m_tipo == TipoSede::Legale ? m_ctx.UscitaSedeLegaleConsentita : m_ctx.UscitaSedeConsentita;
    // A window that only shows the data can always be left.
    CmdAnnul->setEnabled(consentita || bloccato);
}

void FinestraSede::CaricaDati()
{
    // The block covers showing the data as well as reading it. If reading throws, the fields stay
    // as they were built; if decoding the municipality throws, the other fields are already
    // filled. Either way Form_Load() goes on to set the locks.
    try {
        MostraDati(LeggiSede(m_ctx, m_tipo).dati);
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(NomeFinestra() + QStringLiteral("(CaricaDati) - ") +
                                  platform::NumeroEDescrizione(errore),
                              TitoloErrori(), platform::Icona::Critico);
        // Debug mode tells the trap's second word and, as everywhere, goes on without repeating.
        if (m_ctx.ModalitaDebug()) {
            m_ctx.messaggi.Mostra(m_tipo == TipoSede::Legale
                                      ? QStringLiteral("Resume Sede Legale - Carica dati")
                                      : QStringLiteral("RESUME SedeAmministrativa - CaricaDati"));
        }
    }
}

void FinestraSede::MostraDati(const DatiSede& sede)
{
    TxtCap->setText(sede.cap);
    TxtIndir->setText(sede.indirizzo);
    TxtPref->setText(sede.prefisso);
    TxtTel->setText(sede.telefono);
    TxtPrefFax->setText(sede.prefissoFax);
    TxtFax->setText(sede.fax);
    TxtPersona->setText(sede.persona);
    txtEMail->setText(sede.email);
    // Last, because it looks the code up and may fail after the plain fields are in place.
    MostraComune(sede.codComune);
}

// The leading space is only a margin inside the framed label. A code 012345 is shown as " 012345",
// and DallaFinestra() trims it before it is checked or saved. Name and province stay blank when
// the lookup finds none.
void FinestraSede::MostraComune(const QString& codice)
{
    LblCodIstat->setText(QStringLiteral(" ") + codice);
    const auto [denominazione, provincia] = documents::DecodificaComune(m_ctx, codice);
    LblComune->setText(denominazione.isEmpty() ? QString() : QStringLiteral(" ") + denominazione);
    LblProv->setText(provincia.isEmpty() ? QString() : QStringLiteral(" ") + provincia);
}

// The values are matched to the fields of DatiSede by position. Since they are all strings, a
// changed order there would still compile and put texts into the wrong fields. Only the
// municipality code is trimmed; typed text goes out as it stands.
DatiSede FinestraSede::DallaFinestra() const
{
    return {LblCodIstat->text().trimmed(),
            TxtCap->text(),
            TxtIndir->text(),
            TxtPref->text(),
            TxtTel->text(),
            TxtPrefFax->text(),
            TxtFax->text(),
            TxtPersona->text(),
            txtEMail->text()};
}

// Returns true when the seat may be saved. The namespace function of the same name does the
// checking, and the qualifier is needed because this member hides it.
bool FinestraSede::VerificaDatiSede()
{
    DatiSede sede = DallaFinestra();
    bool troppoLungo = false;
    const std::optional<Rifiuto> rifiuto = finalreport::VerificaDatiSede(m_tipo, sede, &troppoLungo);
    // The check may have changed the prefix and number in the local copy. They go back into the
    // window even when the seat is refused, so that the user sees, and a later save reads, the
    // same values.
    TxtPref->setText(sede.prefisso);
    TxtTel->setText(sede.telefono);
    // Only a message: being too long does not make this method return false unless a refusal comes
    // with it.
    if (troppoLungo) {
        m_ctx.messaggi.Mostra(QStringLiteral("errore"), QString(), platform::Icona::Critico);
    }
    // False only when the refusal points at the e-mail field, by its object name. A refusal about
    // another field sets it to true, as does a seat that passes.
    m_ctx.EMailValida = !rifiuto || rifiuto->focus != QLatin1String("txtEMail");
    if (rifiuto) {
        shares::MostraRifiuto(m_ctx.messaggi, this, *rifiuto);
        return false;
    }
    return true;
}

void FinestraSede::cmdComune_Click()
{
    // Cleared first because the code is the only sign of a choice: one left from an earlier pick
    // would look like a new one if the user closed the picker without choosing.
    m_ctx.CodComuneScelto.clear();
    m_ctx.ComuneScelto.clear();
    m_ctx.ProvComuneScelto.clear();
    m_ctx.CapComuneScelto.clear();
    home::TabComu picker(m_ctx, this);
    picker.exec();
    if (m_ctx.CodComuneScelto.isEmpty()) {
        return;
    }
    LblComune->setText(QStringLiteral(" ") + m_ctx.ComuneScelto);
    LblCodIstat->setText(QStringLiteral(" ") + m_ctx.CodComuneScelto);
    // Replaces a postcode typed earlier with the one of the chosen municipality. The street
    // address is kept, and the focus moves there for the user to complete it.
    TxtCap->setText(m_ctx.CapComuneScelto);
    LblProv->setText(QStringLiteral(" ") + m_ctx.ProvComuneScelto);
    TxtIndir->setFocus();
}

void FinestraSede::cmdComponenti_Click()
{
    // The picker writes straight into these fields when a seat is confirmed; the fax prefix stays.
    home::CampiSede campi{LblComune->text(), LblCodIstat->text(), LblProv->text(), TxtCap->text(),
                          TxtIndir->text(),  TxtPref->text(),     TxtTel->text(),  TxtFax->text(),
                          txtEMail->text(),  TxtPersona->text()};
    // The picker works on campi, not on the widgets, so the ten texts are copied back after it
    // closes, whether or not a seat was confirmed. If it changed nothing, each field gets its own
    // text again. The initializer above goes by position and puts fax, e-mail and person in an
    // order different from DallaFinestra().
    home::SelezionaComponente picker(m_ctx, campi, this);
    picker.exec();
    LblComune->setText(campi.LblComune);
    LblCodIstat->setText(campi.LblCodIstat);
    LblProv->setText(campi.LblProv);
    TxtCap->setText(campi.TxtCap);
    TxtIndir->setText(campi.TxtIndir);
    TxtPref->setText(campi.TxtPref);
    TxtTel->setText(campi.TxtTel);
    TxtFax->setText(campi.TxtFax);
    txtEMail->setText(campi.txtEMail);
    TxtPersona->setText(campi.TxtPersona);
}

// Checks, saves and closes, in that order; a refusal or a failed write returns early with the
// window still open.
void FinestraSede::CmdConfer_Click()
{
    if (!VerificaDatiSede()) {
        return;
    }
    try {
        // The window is read again here, after the check, so that a prefix joined into the number
        // by VerificaDatiSede() is what gets saved.
        ScriviSede(m_ctx, m_tipo, DallaFinestra());
    } catch (const platform::Errore& errore) {
        // Neither row was written: the window stays open with what the user typed.
        m_ctx.messaggi.Mostra(NomeFinestra() + QStringLiteral("(Conferma) - ") +
                                  platform::NumeroEDescrizione(errore),
                              TitoloErrori(), platform::Icona::Critico);
        return;
    }
    ChiudiSalvato();
}

// Gives code that calls the slot the same exit as the button, which the base class connects
// directly to Esci().
void FinestraSede::CmdAnnul_Click()
{
    Esci();
}

// exec() returns when the window closes and its result is dropped, so the caller is not told
// whether the seat was saved or left.
void ApriSedeLegale(platform::Contesto& ctx, QWidget* parent)
{
    FinestraSede finestra(ctx, TipoSede::Legale, parent);
    finestra.exec();
}

// The window lives on the stack and is destroyed on return, before its parent can delete it.
void ApriSedeAmministrativa(platform::Contesto& ctx, QWidget* parent)
{
    FinestraSede finestra(ctx, TipoSede::Amministrativa, parent);
    finestra.exec();
}

} // namespace finalreport
