/*
 * Runs the dialog that shows, edits, inserts and deletes auditors one at a time, working on a list
 * in memory (m_elenco) and a position in it (m_corrente). Form_Activate loads the list on first
 * showing and picks the browsing or the empty state. Moving away from a record passes through
 * SalvaSulPassaggio, which checks and stores pending edits first. After a database write Carica
 * rebuilds the list, and the place is found again by id through VaiA, because positions and
 * pointers do not survive a reload. m_nuovo marks a record not yet inserted, m_vuoto an empty
 * list.
 */
#include "auditor/ui/RevAnagrafe.h"

#include <algorithm>

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "auditor/ui/RevElenco.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"
#include "home/ui/TabComu.h"
#include "platform/Errore.h"

namespace auditor {

using frame::Controllo;

namespace {

// SalvaRevisore shows this when it refuses to update a locked record. The lblBloccato label
// carries the same words broken over two lines, so a change of wording belongs in both places.
const QString MessaggioBloccato = QStringLiteral("Revisore associato ad un rendiconto già stampato in definitivo: "
                                                 "dati anagrafici non modificabili");

// A picture button with its disabled look.
QToolButton* PulsanteImmagine(const char* nome, const char* immagine, bool conDisabilitata, QWidget* genitore)
{
    auto* pulsante = Controllo(new QToolButton(genitore), QString::fromLatin1(nome));
    QIcon icona;
    icona.addPixmap(frame::Immagini::Immagine(QString::fromLatin1(immagine)), QIcon::Normal);
    // The disabled picture is looked up under the normal name plus "D", so "imgPrimo" needs a
    // companion "imgPrimoD". Without one Qt derives a greyed look from the normal picture; that is
    // the case for cmdAiuto and CmdEsci, which this class does not disable.
    if (conDisabilitata) {
        icona.addPixmap(frame::Immagini::Immagine(QString::fromLatin1(immagine) + QLatin1Char('D')), QIcon::Disabled);
    }
    pulsante->setIcon(icona);
    pulsante->setIconSize(QSize(32, 32));
    return pulsante;
}

// Builds a text box with a length limit. Qt applies the limit to setText as well as to typing, so
// a stored value longer than the limit would be cut on display and SchedaInvariata would then see
// it as edited. Keep each limit at least as long as the stored field.
QLineEdit* Casella(const char* nome, int lunghezza, QWidget* genitore)
{
    auto* casella = Controllo(new QLineEdit(genitore), QString::fromLatin1(nome));
    casella->setMaxLength(lunghezza);
    return casella;
}

} // namespace

RevAnagrafe::RevAnagrafe(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("RevAnagrafe"));
    setWindowTitle(QStringLiteral("Anagrafica Revisori"));
    // The two pickers are held as callable members, so they can be replaced without touching the
    // click handlers, which test them before calling. This one returns nothing: its choice comes
    // back through the ...Scelto fields of m_ctx, which cmdComuRes_Click reads.
    ScegliComune = [this] {
        home::TabComu picker(m_ctx, this);
        picker.exec();
    };
    // Receives the id of the auditor on screen and returns the chosen one; cmdVai_Click treats an
    // empty string as no choice.
    ScegliDaElenco = [this](const QString& id) {
        RevElenco elenco(m_ctx, id, this);
        elenco.exec();
        return elenco.IdRevisoreScelto();
    };

    // No parent is passed here. The label becomes a child of the dialog when the alto row is added
    // to the main layout at the end of the constructor.
    lblCodRev = frame::EtichettaValore(QStringLiteral("lblCodRev"));
    lblBloccato = Controllo(new QLabel(QStringLiteral("Revisore associato ad un rendiconto già stampato in "
                                                      "definitivo:\ndati anagrafici non modificabili"),
                                       this),
                            QStringLiteral("lblBloccato"));
    QPalette rosso = lblBloccato->palette();
    rosso.setColor(QPalette::WindowText, QColor(192, 0, 0));
    lblBloccato->setPalette(rosso);
    lblBloccato->hide();
    auto* alto = new QHBoxLayout;
    alto->addWidget(new QLabel(QStringLiteral("Progressivo Revisore"), this));
    alto->addWidget(lblCodRev);
    alto->addSpacing(16);
    alto->addWidget(lblBloccato, 1);

    SSTab1 = Controllo(new QTabWidget(this), QStringLiteral("SSTab1"));
    auto* parte1 = new QWidget(SSTab1);
    auto* parte2 = new QWidget(SSTab1);
    // The order of the tabs matters: ControllaDatiRevisore passes the page number of a failed
    // check straight to setCurrentIndex, so 0 must stay Parte 1 and 1 must stay Parte 2.
    SSTab1->addTab(parte1, QStringLiteral("Parte 1"));
    SSTab1->addTab(parte2, QStringLiteral("Parte 2"));

    frmNomi = Controllo(new QFrame(parte1), QStringLiteral("frmNomi"));
    frmNomi->setFrameShape(QFrame::StyledPanel);
    txtCognome = Casella("txtCognome", 30, frmNomi);
    txtNome = Casella("txtNome", 25, frmNomi);
    txtSocieta = Casella("txtSocieta", 100, frmNomi);
    txtCodFiscale = Casella("txtCodFiscale", 16, frmNomi);
    auto* nomi = new QGridLayout(frmNomi);
    nomi->addWidget(new QLabel(QStringLiteral("Cognome"), frmNomi), 0, 0);
    nomi->addWidget(txtCognome, 0, 1);
    nomi->addWidget(new QLabel(QStringLiteral("Nome"), frmNomi), 1, 0);
    nomi->addWidget(txtNome, 1, 1);
    nomi->addWidget(new QLabel(QStringLiteral("Società"), frmNomi), 2, 0);
    nomi->addWidget(txtSocieta, 2, 1);
    nomi->addWidget(new QLabel(QStringLiteral("Cod.Fisc. / P.IVA"), frmNomi), 3, 0);
    nomi->addWidget(txtCodFiscale, 3, 1);
    nomi->setColumnStretch(1, 1);

    frmSede = Controllo(new QFrame(parte1), QStringLiteral("frmSede"));
    frmSede->setFrameShape(QFrame::StyledPanel);
    cmdComuRes = Controllo(new QToolButton(frmSede), QStringLiteral("cmdComuRes"));
    cmdComuRes->setText(QStringLiteral("Comune"));
    lblComResDes = frame::EtichettaValore(QStringLiteral("lblComResDes"));
    lblCodComuneRes = frame::EtichettaValore(QStringLiteral("lblCodComuneRes"));
    lblProvRes = frame::EtichettaValore(QStringLiteral("lblProvRes"));
    // The sample texts reserve room for a code and a province, so the row keeps its shape while
    // the labels are empty.
    lblCodComuneRes->setMinimumWidth(lblCodComuneRes->fontMetrics().horizontalAdvance(QStringLiteral("ZZ00000")));
    lblProvRes->setMinimumWidth(lblProvRes->fontMetrics().horizontalAdvance(QStringLiteral("ZZZZ")));
    txtCapRes = Casella("txtCapRes", 5, frmSede);
    txtIndirRes = Casella("txtIndirRes", 50, frmSede);
    txtPrefRes = Casella("txtPrefRes", 4, frmSede);
    txtTelRes = Casella("txtTelRes", 20, frmSede);
    TxtPrefFax = Casella("TxtPrefFax", 4, frmSede);
    TxtFax = Casella("TxtFax", 20, frmSede);
    txtEMail = Casella("txtEMail", 80, frmSede);
    auto* sede = new QGridLayout(frmSede);
    sede->addWidget(new QLabel(QStringLiteral(" Sede Legale del Revisore "), frmSede), 0, 0, 1, 4);
    sede->addLayout(frame::RigaComune(cmdComuRes, lblComResDes, lblCodComuneRes, lblProvRes, frmSede), 1, 0, 1, 4);
    sede->addWidget(new QLabel(QStringLiteral("C.A.P."), frmSede), 2, 0);
    sede->addWidget(txtCapRes, 2, 1);
    sede->addWidget(new QLabel(QStringLiteral("Indirizzo"), frmSede), 3, 0);
    sede->addWidget(txtIndirRes, 3, 1, 1, 3);
    // Lays out a prefix and a number as one "prefix / number" row, with the number taking the
    // spare width. Telephone and fax share it, and each part stays a separate box because the
    // record stores them separately.
    auto numero = [this](QLineEdit* prefisso, QLineEdit* resto) {
        auto* riga = new QHBoxLayout;
        riga->addWidget(prefisso);
        riga->addWidget(new QLabel(QStringLiteral("/"), frmSede));
        riga->addWidget(resto, 1);
        return riga;
    };
    sede->addWidget(new QLabel(QStringLiteral("Telefono"), frmSede), 4, 0);
    sede->addLayout(numero(txtPrefRes, txtTelRes), 4, 1, 1, 3);
    sede->addWidget(new QLabel(QStringLiteral("Fax"), frmSede), 5, 0);
    sede->addLayout(numero(TxtPrefFax, TxtFax), 5, 1, 1, 3);
    sede->addWidget(new QLabel(QStringLiteral("E-mail"), frmSede), 6, 0);
    sede->addWidget(txtEMail, 6, 1, 1, 3);
    sede->setColumnStretch(3, 1);
    auto* pagina1 = new QVBoxLayout(parte1);
    pagina1->addWidget(frmNomi);
    pagina1->addWidget(frmSede);
    pagina1->addStretch();

    frmRegistrazione = Controllo(new QFrame(parte2), QStringLiteral("frmRegistrazione"));
    frmRegistrazione->setFrameShape(QFrame::StyledPanel);
    chkRegionale = Controllo(new QCheckBox(QStringLiteral("Revisore Regionale"), frmRegistrazione),
                             QStringLiteral("chkRegionale"));
    // The enrolment boxes sit in their own frame inside frmRegistrazione so that
    // chkRegionale_Click can disable them together while the check box above stays usable.
    frmIscrizione = Controllo(new QFrame(frmRegistrazione), QStringLiteral("frmIscrizione"));
    txtNDM = Casella("txtNDM", 50, frmIscrizione);
    txtDataIscrGG = Casella("txtDataIscrGG", 2, frmIscrizione);
    txtDataIscrMM = Casella("txtDataIscrMM", 2, frmIscrizione);
    txtDataIscrAA = Casella("txtDataIscrAA", 4, frmIscrizione);
    txtNPubbl = Casella("txtNPubbl", 50, frmIscrizione);
    txtDataPubblGG = Casella("txtDataPubblGG", 2, frmIscrizione);
    txtDataPubblMM = Casella("txtDataPubblMM", 2, frmIscrizione);
    txtDataPubblAA = Casella("txtDataPubblAA", 4, frmIscrizione);
    // Builds a day / month / year row. The width is that of five digits plus 12 pixels, enough for
    // a four-digit year, and the slash follows the day and the month but not the year.
    auto data = [this](QLineEdit* giorno, QLineEdit* mese, QLineEdit* anno) {
        auto* riga = new QHBoxLayout;
        for (QLineEdit* casella : {giorno, mese, anno}) {
            casella->setMaximumWidth(casella->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
            riga->addWidget(casella);
            if (casella != anno) {
                riga->addWidget(new QLabel(QStringLiteral("/"), frmIscrizione));
            }
        }
        riga->addWidget(new QLabel(QStringLiteral("(gg / mm / aaaa)"), frmIscrizione));
        riga->addStretch();
        return riga;
    };
    auto* iscrizione = new QGridLayout(frmIscrizione);
    iscrizione->addWidget(new QLabel(QStringLiteral("N° D.M. iscrizione revisore"), frmIscrizione), 0, 0);
    iscrizione->addWidget(txtNDM, 0, 1);
    iscrizione->addWidget(new QLabel(QStringLiteral("Data iscrizione revisore"), frmIscrizione), 1, 0);
    iscrizione->addLayout(data(txtDataIscrGG, txtDataIscrMM, txtDataIscrAA), 1, 1);
    iscrizione->addWidget(
        new QLabel(QStringLiteral("iscrizione pubblicata su Gazzetta Ufficiale n."), frmIscrizione), 2, 0);
    iscrizione->addWidget(txtNPubbl, 2, 1);
    iscrizione->addWidget(new QLabel(QStringLiteral("Data pubblicazione iscrizione"), frmIscrizione), 3, 0);
    iscrizione->addLayout(data(txtDataPubblGG, txtDataPubblMM, txtDataPubblAA), 3, 1);
    iscrizione->setColumnStretch(1, 1);
    auto* registrazione = new QVBoxLayout(frmRegistrazione);
    registrazione->addWidget(chkRegionale);
    registrazione->addWidget(frmIscrizione);
    auto* pagina2 = new QVBoxLayout(parte2);
    pagina2->addWidget(frmRegistrazione);
    pagina2->addStretch();

    // The key filters, and the day and month boxes padded on leaving them.
    platform::Messaggi& messaggi = ctx.messaggi;
    using frame::TipoFiltro;
    // The tax code box gets the upper-case filter alone, while the name, company and address boxes
    // below combine it with the descriptive one. E-mail and the decree and gazette numbers keep
    // the case typed.
    frame::InstallaFiltroTasti(txtCodFiscale, messaggi, TipoFiltro::Maiuscolo);
    for (QLineEdit* casella : {txtCognome, txtNome, txtSocieta, txtIndirRes}) {
        frame::InstallaFiltroTasti(casella, messaggi, frame::TipiFiltro{TipoFiltro::Descrittivo, TipoFiltro::Maiuscolo});
    }
    for (QLineEdit* casella : {txtEMail, txtNDM, txtNPubbl}) {
        frame::InstallaFiltroTasti(casella, messaggi, TipoFiltro::Descrittivo);
    }
    for (QLineEdit* casella : {txtCapRes, txtPrefRes, txtTelRes, TxtPrefFax, TxtFax, txtDataIscrGG, txtDataIscrMM,
                               txtDataIscrAA, txtDataPubblGG, txtDataPubblMM, txtDataPubblAA}) {
        frame::InstallaFiltroTasti(casella, messaggi, TipoFiltro::Numerico);
    }
    // The dialog itself watches these four boxes and rewrites their text in eventFilter when the
    // user leaves them. The year boxes are left out because they are not padded.
    for (QLineEdit* casella : {txtDataIscrGG, txtDataIscrMM, txtDataPubblGG, txtDataPubblMM}) {
        casella->installEventFilter(this);
    }

    cmdFirst = PulsanteImmagine("cmdFirst", "imgPrimo", true, this);
    cmdPrevious = PulsanteImmagine("cmdPrevious", "imgDietro", true, this);
    cmdNext = PulsanteImmagine("cmdNext", "imgAvanti", true, this);
    cmdLast = PulsanteImmagine("cmdLast", "imgUltimo", true, this);
    cmdVai = PulsanteImmagine("cmdVai", "imgVai", true, this);
    cmdInserisci = PulsanteImmagine("cmdInserisci", "imgNuovo", true, this);
    cmdElimina = PulsanteImmagine("cmdElimina", "imgCance", true, this);
    cmdSalva = PulsanteImmagine("cmdSalva", "imgSalva", true, this);
    cmdAiuto = PulsanteImmagine("cmdAiuto", "imgHelp", false, this);
    CmdEsci = PulsanteImmagine("CmdEsci", "imgExit", false, this);
    cmdFirst->setToolTip(QStringLiteral("Primo"));
    cmdPrevious->setToolTip(QStringLiteral("Precedente"));
    cmdNext->setToolTip(QStringLiteral("Successivo"));
    cmdLast->setToolTip(QStringLiteral("Ultimo"));
    cmdVai->setToolTip(QStringLiteral("Elenco Revisori"));
    cmdInserisci->setToolTip(QStringLiteral("Nuovo"));
    cmdElimina->setToolTip(QStringLiteral("Elimina"));
    cmdSalva->setToolTip(QStringLiteral("Salva"));
    auto* pulsanti = new QHBoxLayout;
    for (QToolButton* pulsante : {cmdFirst, cmdPrevious, cmdNext, cmdLast, cmdVai}) {
        pulsanti->addWidget(pulsante);
    }
    pulsanti->addStretch();
    for (QToolButton* pulsante : {cmdInserisci, cmdElimina, cmdSalva, cmdAiuto, CmdEsci}) {
        pulsanti->addWidget(pulsante);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(alto);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(pulsanti);

    connect(cmdFirst, &QToolButton::clicked, this, &RevAnagrafe::cmdFirst_Click);
    connect(cmdPrevious, &QToolButton::clicked, this, &RevAnagrafe::cmdPrevious_Click);
    connect(cmdNext, &QToolButton::clicked, this, &RevAnagrafe::cmdNext_Click);
    connect(cmdLast, &QToolButton::clicked, this, &RevAnagrafe::cmdLast_Click);
    connect(cmdVai, &QToolButton::clicked, this, &RevAnagrafe::cmdVai_Click);
    connect(cmdInserisci, &QToolButton::clicked, this, &RevAnagrafe::cmdInserisci_Click);
    connect(cmdSalva, &QToolButton::clicked, this, &RevAnagrafe::cmdSalva_Click);
    connect(cmdElimina, &QToolButton::clicked, this, &RevAnagrafe::cmdElimina_Click);
    connect(CmdEsci, &QToolButton::clicked, this, &RevAnagrafe::CmdEsci_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, &RevAnagrafe::cmdAiuto_Click);
    connect(cmdComuRes, &QToolButton::clicked, this, &RevAnagrafe::cmdComuRes_Click);
    // The toggled signal also fires when code changes the box through setChecked, but not when the
    // value stays the same. That is why MostraRevisore and SvuotaScheda call chkRegionale_Click
    // themselves after setting it.
    connect(chkRegionale, &QCheckBox::toggled, this, &RevAnagrafe::chkRegionale_Click);
    SSTab1->setCurrentIndex(0);
    resize(640, sizeHint().height());
}

// The first load waits for the dialog to be shown, so the question asked on an empty list appears
// over a visible window. Later show events leave the list and the record alone.
void RevAnagrafe::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_primaAttivazione) {
        Form_Activate();
    }
}

// Performs the one-time start. It repeats the test made by showEvent, so a direct call before the
// first showing does the work once and the show event then skips it. The flag is cleared before
// anything else because ChiediNuovo may open a message box while this call is still running.
void RevAnagrafe::Form_Activate()
{
    if (!m_primaAttivazione) {
        return;
    }
    m_primaAttivazione = false;
    m_nuovo = false;
    Carica();
    if (!m_elenco.empty()) {
        m_vuoto = false;
        m_corrente = 0;
        MostraRevisore();
        ImpostaPulsanti(StatoPulsanti::Navigazione);
        // With a single record there is nowhere to move, so navigation and the list button are
        // off. With two or more, the first record is on screen and just the forward buttons are
        // enabled.
        ImpostaNavigazione(m_elenco.size() > 1 ? StatoNavigazione::AlPrimo : StatoNavigazione::Nessuno);
        return;
    }
    // The form is cleared before the fields are disabled: SvuotaScheda switches the frames back
    // on, and AbilitaCampiRevisore then turns off the boxes one by one inside them.
    SvuotaScheda(false);
    m_vuoto = true;
    ImpostaPulsanti(StatoPulsanti::Vuoto);
    ImpostaNavigazione(StatoNavigazione::Nessuno);
    AbilitaCampiRevisore(false);
    ChiediNuovo();
}

// Offers to start a new record when the list is empty. A yes runs the same handler as the button,
// whose SalvaSulPassaggio step returns at once because m_vuoto is set. A no leaves the empty
// state, in which cmdInserisci is still enabled.
void RevAnagrafe::ChiediNuovo()
{
    if (m_ctx.messaggi.Mostra(QStringLiteral(" Nessun Revisore\r\n Vuoi inserirne uno ? "), QStringLiteral("TORVEXIN"),
                              platform::Icona::Informazione, platform::Pulsanti::SiNo) == platform::Risposta::Si) {
        cmdInserisci_Click();
    }
}

// Replaces the whole list, so pointers obtained from Corrente() are no longer valid afterwards,
// while m_corrente keeps its old number and may point at another record. Callers therefore copy
// the id before this call and use VaiA after it.
void RevAnagrafe::Carica()
{
    m_elenco = ElencoRevisori(m_ctx.BaseDatiAperta());
}

// Returns a pointer into m_elenco, or null when the position is -1 or past the end. With three
// records, positions 0 to 2 give a record and 3 gives null. Do not keep the pointer across Carica.
const Revisore* RevAnagrafe::Corrente() const
{
    return m_corrente >= 0 && m_corrente < static_cast<int>(m_elenco.size()) ? &m_elenco[m_corrente] : nullptr;
}

QString RevAnagrafe::IdCorrente() const
{
    return Corrente() != nullptr ? Corrente()->idRevisore : QString();
}

// Copies the current record to the form, and leaves the form as it is when there is none. It reads
// m_elenco rather than the database, so after a write Carica and VaiA must come first.
void RevAnagrafe::MostraRevisore()
{
    const Revisore* r = Corrente();
    if (r == nullptr) {
        return;
    }
    // The lock is asked of the database at each display, since it does not come with the list.
    // Disabling the three frames disables the boxes inside them without changing their own enabled
    // state, so unlocking the frames restores them as they were.
    const bool bloccato = RevisoreBloccato(m_ctx.BaseDatiAperta(), r->idRevisore);
    for (QFrame* riquadro : {frmNomi, frmSede, frmRegistrazione}) {
        riquadro->setEnabled(!bloccato);
    }
    lblBloccato->setVisible(bloccato);
    lblCodRev->setText(r->idRevisore);
    txtCognome->setText(r->cognome);
    txtNome->setText(r->nome);
    txtSocieta->setText(r->societa);
    txtCodFiscale->setText(r->codiceFiscale);
    lblComResDes->setText(r->comune);
    lblCodComuneRes->setText(r->codComune);
    lblProvRes->setText(r->prov);
    txtCapRes->setText(r->cap);
    txtIndirRes->setText(r->indirizzo);
    txtPrefRes->setText(r->prefissoTel);
    txtTelRes->setText(r->numeroTel);
    TxtPrefFax->setText(r->prefissoFax);
    TxtFax->setText(r->numeroFax);
    txtEMail->setText(r->email);
    chkRegionale->setChecked(r->regionale);
    // The enrolment boxes are filled for a non-regional auditor alone; for a regional one
    // chkRegionale_Click below empties them, removing what the previous record left there.
    if (!r->regionale) {
        txtNDM->setText(r->numDM);
        // The date text is cut into two digits, two digits and the rest: "05032010" gives 05, 03
        // and 2010. An empty text gives three empty boxes.
        const QString dm = GiornoMeseAnno(r->dataDM);
        txtDataIscrGG->setText(dm.mid(0, 2));
        txtDataIscrMM->setText(dm.mid(2, 2));
        txtDataIscrAA->setText(dm.mid(4));
        txtNPubbl->setText(r->numPubbl);
        const QString pubbl = GiornoMeseAnno(r->dataPubbl);
        txtDataPubblGG->setText(pubbl.mid(0, 2));
        txtDataPubblMM->setText(pubbl.mid(2, 2));
        txtDataPubblAA->setText(pubbl.mid(4));
    }
    chkRegionale_Click();
}

// Brings the form to a blank, unlocked state. With nuovo true it also shows the next free id,
// which RevisoreDaScheda later reads back from the label as the key of the new record; with false
// the id stays blank.
void RevAnagrafe::SvuotaScheda(bool nuovo)
{
    for (QFrame* riquadro : {frmNomi, frmSede, frmRegistrazione}) {
        riquadro->setEnabled(true);
    }
    lblBloccato->hide();
    lblCodRev->clear();
    if (nuovo) {
        lblCodRev->setText(ProssimoIdRevisore(m_ctx.BaseDatiAperta()).value_or(QString()));
    }
    // Finds the text boxes at any depth under the dialog, so a text box added later is cleared
    // too. The labels that show the municipality are not text boxes and need their own loop.
    for (QLineEdit* casella : findChildren<QLineEdit*>()) {
        casella->clear();
    }
    for (QLabel* etichetta : {lblComResDes, lblCodComuneRes, lblProvRes}) {
        etichetta->clear();
    }
    // The postcode waits for a municipality: cmdComuRes_Click fills and enables this box once one
    // has been chosen.
    txtCapRes->setEnabled(false);
    chkRegionale->setChecked(false);
    chkRegionale_Click();
}

// Switches the boxes individually, on top of the frames that MostraRevisore switches for a lock; a
// box accepts input only if both are enabled. txtCapRes is absent because SvuotaScheda and
// cmdComuRes_Click govern it.
void RevAnagrafe::AbilitaCampiRevisore(bool abilita)
{
    for (QWidget* controllo : std::initializer_list<QWidget*>{
             txtCognome, txtNome, txtSocieta, txtCodFiscale, cmdComuRes, txtIndirRes, txtPrefRes, txtTelRes,
             TxtPrefFax, TxtFax, txtEMail, txtNDM, txtNPubbl, txtDataIscrGG, txtDataIscrMM, txtDataIscrAA,
             txtDataPubblGG, txtDataPubblMM, txtDataPubblAA}) {
        controllo->setEnabled(abilita);
    }
}

// Sets the three editing buttons. The empty state allows just insertion, a new record just saving,
// and browsing allows insertion, deletion and saving.
void RevAnagrafe::ImpostaPulsanti(StatoPulsanti stato)
{
    cmdInserisci->setEnabled(stato != StatoPulsanti::Nuovo);
    cmdElimina->setEnabled(stato == StatoPulsanti::Navigazione);
    cmdSalva->setEnabled(stato != StatoPulsanti::Vuoto);
}

void RevAnagrafe::PulsantiSoloConsultazione()
{
    cmdInserisci->setEnabled(false);
    cmdElimina->setEnabled(false);
    cmdSalva->setEnabled(false);
}

// AlPrimo enables the forward pair, AllUltimo the backward pair, Tutti both and Nessuno neither.
// The list button follows any state but Nessuno. Sposta reads these enabled flags back, so they
// steer the movement as well as the look.
void RevAnagrafe::ImpostaNavigazione(StatoNavigazione stato)
{
    const bool indietro = stato == StatoNavigazione::AllUltimo || stato == StatoNavigazione::Tutti;
    const bool avanti = stato == StatoNavigazione::AlPrimo || stato == StatoNavigazione::Tutti;
    cmdFirst->setEnabled(indietro);
    cmdPrevious->setEnabled(indietro);
    cmdNext->setEnabled(avanti);
    cmdLast->setEnabled(avanti);
    cmdVai->setEnabled(stato != StatoNavigazione::Nessuno);
}

// Works out the state by comparing the id with the two ends of the list. The size test comes first
// because a single record is both first and last, and would otherwise get the forward buttons.
void RevAnagrafe::AggiornaNavigazione(const QString& id)
{
    if (m_elenco.size() <= 1) {
        ImpostaNavigazione(StatoNavigazione::Nessuno);
    } else if (id == m_elenco.front().idRevisore) {
        ImpostaNavigazione(StatoNavigazione::AlPrimo);
    } else if (id == m_elenco.back().idRevisore) {
        ImpostaNavigazione(StatoNavigazione::AllUltimo);
    } else {
        ImpostaNavigazione(StatoNavigazione::Tutti);
    }
}

// Moves m_corrente to the record with this id. If the id is not in the list the position stays as
// it was, and the form is not redrawn in either case; that is up to the caller.
void RevAnagrafe::VaiA(const QString& id)
{
    for (std::size_t i = 0; i < m_elenco.size(); ++i) {
        if (m_elenco[i].idRevisore == id) {
            m_corrente = static_cast<int>(i);
            return;
        }
    }
}

// Gathers the form for the checks, with texts untrimmed and each date still split into three
// parts, so that a failed check can point at a single box. Company and postcode are not passed, so
// the checks cannot depend on them.
SchedaRevisore RevAnagrafe::Scheda() const
{
    SchedaRevisore s;
    s.codiceFiscale = txtCodFiscale->text();
    s.cognome = txtCognome->text();
    s.nome = txtNome->text();
    s.indirizzo = txtIndirRes->text();
    s.codComune = lblCodComuneRes->text();
    s.prefissoTel = txtPrefRes->text();
    s.numeroTel = txtTelRes->text();
    s.prefissoFax = TxtPrefFax->text();
    s.numeroFax = TxtFax->text();
    s.email = txtEMail->text();
    s.regionale = chkRegionale->isChecked();
    s.numDM = txtNDM->text();
    s.giornoDM = txtDataIscrGG->text();
    s.meseDM = txtDataIscrMM->text();
    s.annoDM = txtDataIscrAA->text();
    s.numPubbl = txtNPubbl->text();
    s.giornoPubbl = txtDataPubblGG->text();
    s.mesePubbl = txtDataPubblMM->text();
    s.annoPubbl = txtDataPubblAA->text();
    return s;
}

// Builds the record to be stored, trimming the typed texts and joining the date parts.
// Municipality name and province are not filled in, which is one more reason to reload the list
// after a write instead of copying this record into it.
Revisore RevAnagrafe::RevisoreDaScheda() const
{
    Revisore r;
    r.idRevisore = lblCodRev->text();
    r.codiceFiscale = txtCodFiscale->text().trimmed();
    r.nome = txtNome->text().trimmed();
    r.cognome = txtCognome->text().trimmed();
    r.societa = txtSocieta->text().trimmed();
    r.indirizzo = txtIndirRes->text().trimmed();
    r.codComune = lblCodComuneRes->text();
    r.cap = txtCapRes->text();
    r.prefissoTel = txtPrefRes->text().trimmed();
    r.numeroTel = txtTelRes->text().trimmed();
    r.prefissoFax = TxtPrefFax->text().trimmed();
    r.numeroFax = TxtFax->text().trimmed();
    r.email = txtEMail->text().trimmed();
    r.regionale = chkRegionale->isChecked();
    // For a regional auditor the enrolment fields keep their default values, matching the boxes
    // that chkRegionale_Click has emptied.
    if (!r.regionale) {
        r.numDM = txtNDM->text().trimmed();
        r.dataDM = DataDaCaselle(txtDataIscrGG->text(), txtDataIscrMM->text(), txtDataIscrAA->text());
        r.numPubbl = txtNPubbl->text().trimmed();
        r.dataPubbl = DataDaCaselle(txtDataPubblGG->text(), txtDataPubblMM->text(), txtDataPubblAA->text());
    }
    return r;
}

// Tells whether the form still equals the record in memory. A new record counts as changed even
// with nothing typed, so closing the dialog then asks about saving; with no current record there
// is nothing to lose and the answer is true.
bool RevAnagrafe::SchedaInvariata() const
{
    if (m_nuovo) {
        return false;
    }
    const Revisore* r = Corrente();
    if (r == nullptr) {
        return true;
    }
    // The two lists are compared position by position, so a field added to one must go at the same
    // place in the other. Texts are compared as typed: a trailing space counts as a change,
    // although RevisoreDaScheda would trim it.
    const QStringList scheda{txtCodFiscale->text(), txtCognome->text(), txtNome->text(), txtSocieta->text(),
                             txtIndirRes->text(),   lblCodComuneRes->text(), txtCapRes->text(), txtPrefRes->text(),
                             txtTelRes->text(),     TxtPrefFax->text(),  TxtFax->text(),    txtEMail->text()};
    const QStringList memorizzato{r->codiceFiscale, r->cognome,     r->nome,      r->societa,
                                  r->indirizzo,     r->codComune,   r->cap,       r->prefissoTel,
                                  r->numeroTel,     r->prefissoFax, r->numeroFax, r->email};
    if (scheda != memorizzato || chkRegionale->isChecked() != r->regionale) {
        return false;
    }
    if (r->regionale) {
        return true;
    }
    // The three boxes are joined and compared with the same text MostraRevisore cut them from, so
    // 05, 03 and 2010 match "05032010". An unpadded day or month would make the texts differ.
    return txtNDM->text() == r->numDM && txtNPubbl->text() == r->numPubbl &&
           txtDataIscrGG->text() + txtDataIscrMM->text() + txtDataIscrAA->text() == GiornoMeseAnno(r->dataDM) &&
           txtDataPubblGG->text() + txtDataPubblMM->text() + txtDataPubblAA->text() == GiornoMeseAnno(r->dataPubbl);
}

// Runs the checks of the namespace function with the same name, then shows the first failure and
// takes the user to it. The auditor:: prefix is needed because inside the class the plain name
// means this method.
bool RevAnagrafe::ControllaDatiRevisore()
{
    // While a new record is being typed m_corrente still points at the one shown before, so it
    // must be ignored here; otherwise reusing that auditor's tax code would pass without the
    // duplicate question.
    const Revisore* corrente = m_nuovo ? nullptr : Corrente();
    // The callback answers whether the tax code may be used: yes if the record already had it, yes
    // if nobody has it, otherwise as the user decides. Duplicates are thus allowed after
    // confirmation.
    const auto fallito = auditor::ControllaDatiRevisore(Scheda(), [this, corrente] {
        const QString codice = txtCodFiscale->text();
        if (corrente != nullptr && corrente->codiceFiscale == codice) {
            return true;
        }
        if (!EsisteCodiceFiscale(m_ctx.BaseDatiAperta(), codice)) {
            return true;
        }
        return m_ctx.messaggi.Mostra(QStringLiteral("Attenzione: si sta inserendo un codice fiscale già presente nella "
                                                    "base dati.\r\nContinuare comunque l'operazione di salvataggio?"),
                                     QStringLiteral("TORVEXIN"), platform::Icona::Informazione,
                                     platform::Pulsanti::SiNo) == platform::Risposta::Si;
    });
    if (!fallito) {
        return true;
    }
    if (!fallito->messaggio.isEmpty()) {
        m_ctx.messaggi.Mostra(fallito->messaggio, fallito->titolo, fallito->icona);
    }
    // The page is brought to the front before the focus moves, so that the box is visible. The box
    // is found by object name, so renaming a control in the constructor also affects the names the
    // checks return.
    SSTab1->setCurrentIndex(fallito->pagina);
    if (auto* casella = findChild<QWidget*>(fallito->casella)) {
        casella->setFocus();
    }
    return false;
}

// Stores pending edits without asking, before the form leaves the current record. True means the
// caller may go on, including when there was nothing to store or the record is locked; false means
// a check failed and the user must stay. Database errors reach the caller as exceptions.
bool RevAnagrafe::SalvaSulPassaggio()
{
    if (m_vuoto || m_nuovo || Corrente() == nullptr || RevisoreBloccato(m_ctx.BaseDatiAperta(), IdCorrente()) ||
        SchedaInvariata()) {
        return true;
    }
    if (!ControllaDatiRevisore()) {
        return false;
    }
    const QString id = IdCorrente();
    AggiornaRevisore(m_ctx.BaseDatiAperta(), RevisoreDaScheda());
    // The form is not redrawn here, because the callers go on to show another record or keep this
    // one, whose texts are already on screen.
    Carica();
    VaiA(id);
    return true;
}

void RevAnagrafe::Sposta(Direzione direzione, QToolButton* pulsante)
{
    try {
        if (!SalvaSulPassaggio()) {
            return;
        }
        // The save may have reloaded the list and left this record at another position, even at an
        // end. The buttons are worked out again first, and the move is dropped if the one pressed
        // is no longer enabled.
        AggiornaNavigazione(IdCorrente());
        if (!pulsante->isEnabled() || m_elenco.empty()) {
            return;
        }
        const int ultimo = static_cast<int>(m_elenco.size()) - 1;
        switch (direzione) {
        case Direzione::Primo:
            m_corrente = 0;
            break;
        case Direzione::Precedente:
            // The bounds keep the position inside the list: with three records, position 2 and
            // Successivo give min(2, 3) = 2, and position 0 and Precedente give max(0, -1) = 0.
            m_corrente = std::max(0, m_corrente - 1);
            break;
        case Direzione::Successivo:
            m_corrente = std::min(ultimo, m_corrente + 1);
            break;
        case Direzione::Ultimo:
            m_corrente = ultimo;
            break;
        }
        AggiornaNavigazione(IdCorrente());
        MostraRevisore();
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
    }
}

void RevAnagrafe::cmdFirst_Click()
{
    Sposta(Direzione::Primo, cmdFirst);
}

void RevAnagrafe::cmdPrevious_Click()
{
    Sposta(Direzione::Precedente, cmdPrevious);
}

void RevAnagrafe::cmdNext_Click()
{
    Sposta(Direzione::Successivo, cmdNext);
}

void RevAnagrafe::cmdLast_Click()
{
    Sposta(Direzione::Ultimo, cmdLast);
}

void RevAnagrafe::cmdVai_Click()
{
    try {
        if (!SalvaSulPassaggio()) {
            return;
        }
        AggiornaNavigazione(IdCorrente());
        // The list opens after the save, with the stored record's id as its starting point.
        // Choosing nothing or the same auditor leaves the form untouched.
        const QString scelto = ScegliDaElenco ? ScegliDaElenco(IdCorrente()) : QString();
        if (!scelto.isEmpty() && scelto != IdCorrente()) {
            VaiA(scelto);
            AggiornaNavigazione(IdCorrente());
            MostraRevisore();
        }
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
    }
}

// Starts a new record after storing edits to the current one. Nothing is written yet: the row is
// created when SalvaRevisore finds m_nuovo set. Navigation is off meanwhile, so the user leaves
// this state by saving or by closing the dialog.
void RevAnagrafe::cmdInserisci_Click()
{
    try {
        if (!SalvaSulPassaggio()) {
            return;
        }
        // The id is requested before the form is touched, so when none is left the user gets the
        // message and keeps the current record on screen.
        const std::optional<QString> id = ProssimoIdRevisore(m_ctx.BaseDatiAperta());
        if (!id) {
            m_ctx.messaggi.Mostra(MessaggioIdEsauriti, QStringLiteral("TORVEXIN"), platform::Icona::Critico);
            return;
        }
        m_nuovo = true;
        SvuotaScheda(true);
        ImpostaPulsanti(StatoPulsanti::Nuovo);
        ImpostaNavigazione(StatoNavigazione::Nessuno);
        AbilitaCampiRevisore(true);
        SSTab1->setCurrentIndex(0);
        txtCognome->setFocus();
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
    }
}

// Writes the new record and returns the dialog to browsing. The flags change after the insert has
// succeeded, so a failed check or a database error leaves the form in insertion mode with the
// typed data intact.
bool RevAnagrafe::InserisciRevisore()
{
    if (!ControllaDatiRevisore()) {
        return false;
    }
    const Revisore nuovo = RevisoreDaScheda();
    auditor::InserisciRevisore(m_ctx.BaseDatiAperta(), nuovo);
    m_nuovo = false;
    m_vuoto = false;
    Carica();
    VaiA(nuovo.idRevisore);
    MostraRevisore();
    ImpostaPulsanti(StatoPulsanti::Navigazione);
    AggiornaNavigazione(nuovo.idRevisore);
    return true;
}

// Saves the form as an insert or an update, and returns true if something was written. An
// unchanged form also gives false; reject, the caller that uses the result, gets here after
// finding a change. The confirmation message follows an insert, while an update completes
// silently.
bool RevAnagrafe::SalvaRevisore()
{
    if (m_nuovo) {
        if (!InserisciRevisore()) {
            return false;
        }
        m_ctx.messaggi.Mostra(QStringLiteral("Salvataggio dati effettuato."), QStringLiteral("TORVEXIN"),
                              platform::Icona::Informazione);
        return true;
    }
    if (Corrente() == nullptr) {
        return false;
    }
    // The lock is read again at this moment rather than trusted from the display, since the
    // statement may have been finalised after the record was shown.
    if (RevisoreBloccato(m_ctx.BaseDatiAperta(), IdCorrente())) {
        m_ctx.messaggi.Mostra(MessaggioBloccato, QStringLiteral("TORVEXIN"), platform::Icona::Critico);
        return false;
    }
    if (SchedaInvariata() || !ControllaDatiRevisore()) {
        return false;
    }
    const QString id = IdCorrente();
    AggiornaRevisore(m_ctx.BaseDatiAperta(), RevisoreDaScheda());
    Carica();
    VaiA(id);
    MostraRevisore();
    AggiornaNavigazione(id);
    return true;
}

void RevAnagrafe::cmdSalva_Click()
{
    try {
        SalvaRevisore();
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
    }
}

void RevAnagrafe::cmdElimina_Click()
{
    try {
        // The order is confirmation, then the check for linked statements, then deletion. An
        // auditor linked to a statement is refused with a message and stays on screen.
        if (Corrente() == nullptr ||
            m_ctx.messaggi.Mostra(QStringLiteral("Confermi cancellazione Revisore?"), QStringLiteral("TORVEXIN"),
                                  platform::Icona::Informazione, platform::Pulsanti::SiNo) != platform::Risposta::Si) {
            return;
        }
        const QString id = IdCorrente();
        if (RevisoreAssociato(m_ctx.BaseDatiAperta(), id)) {
            m_ctx.messaggi.Mostra(QStringLiteral("Il revisore che si vuole eliminare\r\nè associato ad uno o più "
                                                 "rendiconti.\r\n\r\nRimuovere le associazioni e riprovare."),
                                  QStringLiteral("TORVEXIN"), platform::Icona::Critico);
            return;
        }
        // Picks the neighbour to show next, before the list is rebuilt: the previous record, or
        // the following one when the first is deleted. Deleting A from A, B, C takes position 1,
        // B, which VaiA then finds at position 0. With one record, position 1 is past the end and
        // the id stays empty.
        const int sostituto = m_corrente > 0 ? m_corrente - 1 : m_corrente + 1;
        const QString idSostituto =
            sostituto < static_cast<int>(m_elenco.size()) ? m_elenco[sostituto].idRevisore : QString();
        EliminaRevisore(m_ctx.BaseDatiAperta(), id);
        Carica();
        // The last auditor is gone, so the dialog enters the same empty state as Form_Activate and
        // makes the same offer.
        if (idSostituto.isEmpty()) {
            m_corrente = -1;
            SvuotaScheda(false);
            m_vuoto = true;
            ImpostaPulsanti(StatoPulsanti::Vuoto);
            ImpostaNavigazione(StatoNavigazione::Nessuno);
            AbilitaCampiRevisore(false);
            ChiediNuovo();
            return;
        }
        VaiA(idSostituto);
        AggiornaNavigazione(idSostituto);
        MostraRevisore();
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
    }
}

void RevAnagrafe::CmdEsci_Click()
{
    reject();
}

// The exit button, the Esc key and the window's close button all arrive here through Qt, so
// unsaved edits are asked about in one place. Returning without calling the base method keeps the
// dialog open.
void RevAnagrafe::reject()
{
    try {
        // m_vuoto stays true while the first auditor is being typed, so m_nuovo is tested too;
        // otherwise that data would be dropped without a question.
        if ((!m_vuoto || m_nuovo) && !SchedaInvariata()) {
            const platform::Risposta risposta = m_ctx.messaggi.Mostra(
                QStringLiteral("Sono stati modificati uno o più dati della scheda\r\nSalvare le modifiche ?"),
                QStringLiteral("TORVEXIN"), platform::Icona::Informazione, platform::Pulsanti::SiNoAnnulla);
            if (risposta == platform::Risposta::Annulla) {
                return;
            }
            // Closing goes ahead on a no, or on a yes followed by a successful save. If a check
            // fails, the dialog stays open at the box concerned.
            if (risposta == platform::Risposta::Si && !SalvaRevisore()) {
                return;
            }
        }
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QString(), platform::Icona::Critico);
        return;
    }
    QDialog::reject();
}

void RevAnagrafe::cmdAiuto_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

void RevAnagrafe::cmdComuRes_Click()
{
    // The picker answers through these shared fields, so a choice left from an earlier use must be
    // cleared first. An empty code afterwards then means that nothing was chosen, and the form
    // keeps its municipality.
    m_ctx.CodComuneScelto.clear();
    m_ctx.ComuneScelto.clear();
    m_ctx.ProvComuneScelto.clear();
    m_ctx.CapComuneScelto.clear();
    if (ScegliComune) {
        frame::Clessidra clessidra;
        ScegliComune();
    }
    if (m_ctx.CodComuneScelto.isEmpty()) {
        return;
    }
    lblComResDes->setText(m_ctx.ComuneScelto);
    lblCodComuneRes->setText(m_ctx.CodComuneScelto);
    txtCapRes->setText(m_ctx.CapComuneScelto);
    lblProvRes->setText(m_ctx.ProvComuneScelto);
    txtCapRes->setEnabled(true);
}

// Keeps the enrolment boxes in step with the check box. Ticking it erases them at once, and
// unticking enables them again but does not bring the values back.
void RevAnagrafe::chkRegionale_Click()
{
    const bool regionale = chkRegionale->isChecked();
    if (regionale) {
        for (QLineEdit* casella : {txtNDM, txtNPubbl, txtDataIscrGG, txtDataIscrMM, txtDataIscrAA, txtDataPubblGG,
                                   txtDataPubblMM, txtDataPubblAA}) {
            casella->clear();
        }
    }
    frmIscrizione->setEnabled(!regionale);
}

// F1 opens the help and stops there. Other keys go on to QDialog, which turns Esc into a call to
// reject.
void RevAnagrafe::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        cmdAiuto_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Passes the day or month through DueCifre when the user leaves the box, which keeps the joined
// dates comparable in SchedaInvariata. The event is then handed on, so the box still handles
// losing the focus.
bool RevAnagrafe::eventFilter(QObject* oggetto, QEvent* evento)
{
    auto* casella = qobject_cast<QLineEdit*>(oggetto);
    if (casella != nullptr && frame::UscitaDellUtente(evento) &&
        (casella == txtDataIscrGG || casella == txtDataIscrMM || casella == txtDataPubblGG ||
         casella == txtDataPubblMM)) {
        casella->setText(DueCifre(casella->text()));
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Opens the dialog modally and returns when it closes; the window lives on the stack, so ctx and
// parent must outlast this call.
void ApriRevAnagrafe(platform::Contesto& ctx, QWidget* parent)
{
    RevAnagrafe finestra(ctx, parent);
    finestra.exec();
}

} // namespace auditor
