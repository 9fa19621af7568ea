/*
 * Asks who is downloading and what, and leaves the answers in the shared context ctx. The
 * constructor builds the controls and, according to whether ctx.GrupOpe is filled, either shows
 * the known operator read-only or opens the group and number fields. Confirming runs the operator
 * check (only when typed here), then the e-mail check, and writes the answers only after both
 * pass. Leaving in any way goes through reject(), which empties ctx.IndirizzoEMail so that the
 * opener can tell. The caller must set ctx.ChiamantePwd and ctx.GrupOpe before construction,
 * because the layout and help topic are decided there.
 */
#include "server/ui/FrmPwd.h"

#include <limits>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "platform/Registro.h"
#include "server/ListaPratiche.h"

namespace server {

using frame::Controllo;

namespace {

// Key of the remembered address: the constructor reads it and cmdConferma_Click writes it, so both
// must use the same text.
const QString ChiaveEMail = QStringLiteral("E-Mail");
// Common beginning of the two notes; Command1_Click and Command2_Click each append the event that
// completes the sentence.
const QString TestoNota =
    QStringLiteral("selezionando questa opzione verrà visualizzato l'elenco delle pratiche "
                   "appartenenti ai bandi indicati per i cui progetti è avvenuta (ed è stata "
                   "registrata) la comunicazione di ");

} // namespace

FrmPwd::FrmPwd(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmPwd"));
    setWindowTitle(QStringLiteral("Identificazione"));

    Label6 = Controllo(
        new QLabel(QStringLiteral("La procedura si connetterà ad Internet per scaricare i dati."), this),
        QStringLiteral("Label6"));
    Label6->setWordWrap(true);
    Label2 = Controllo(new QLabel(QStringLiteral("Operatore:"), this), QStringLiteral("Label2"));
    txtOperatore = Controllo(new QLineEdit(this), QStringLiteral("txtOperatore"));
    txtOperatore->setReadOnly(true);
    txtGRupo = Controllo(new QLineEdit(this), QStringLiteral("txtGRupo"));
    txtGRupo->setMaxLength(1);
    Label5 = Controllo(new QLabel(QStringLiteral("Operatore:"), this), QStringLiteral("Label5"));
    TxtOper = Controllo(new QLineEdit(this), QStringLiteral("TxtOper"));
    Label3 = Controllo(new QLabel(QStringLiteral("Indirizzo E-Mail:"), this), QStringLiteral("Label3"));
    txtEMail = Controllo(new QLineEdit(this), QStringLiteral("txtEMail"));
    FrmOption =
        Controllo(new QGroupBox(QStringLiteral("Tipo di scarico"), this), QStringLiteral("FrmOption"));
    optAttivita = Controllo(new QRadioButton(QStringLiteral("SCARICO/AGGIORNAMENTO PRATICHE PPU - CANTIERI - "
                                                            "PASSAGGI - VALIDAZIONE COMPETENZE - DISABILI"),
                                             FrmOption),
                            QStringLiteral("optAttività"));
    optNuPasi =
        Controllo(new QRadioButton(QStringLiteral("SCARICO/AGGIORNAMENTO PRATICHE NUPASI "
                                                  "ANIMAZIONE/DISSEMINAZIONE/PROGETTAZIONE BANDO PREMIALITA' "
                                                  "ITS\nNU.PA.SI FS1 - FS2\nCERTIFICAZIONE COMPETENZE"),
                                   FrmOption),
                  QStringLiteral("optNuPasi"));
    // Both radio buttons are children of FrmOption, so Qt keeps them mutually exclusive. With one
    // checked from the start, a confirmation finds a choice made.
    optAttivita->setChecked(true);
    Command1 = Controllo(new QPushButton(QStringLiteral("note"), FrmOption), QStringLiteral("Command1"));
    Command2 = Controllo(new QPushButton(QStringLiteral("note"), FrmOption), QStringLiteral("Command2"));
    cmdConferma = Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("cmdConferma"));
    CmdEsci = Controllo(new QPushButton(QStringLiteral("Esci"), this), QStringLiteral("CmdEsci"));
    // Buttons in a QDialog are auto-default unless told otherwise; without this, Enter typed in a
    // field could press one of them.
    for (QPushButton* pulsante : {Command1, Command2, cmdConferma, CmdEsci}) {
        pulsante->setAutoDefault(false);
    }

    auto* opzioni = new QGridLayout(FrmOption);
    opzioni->addWidget(optAttivita, 0, 0);
    opzioni->addWidget(Command1, 0, 1, Qt::AlignTop);
    opzioni->addWidget(optNuPasi, 1, 0);
    opzioni->addWidget(Command2, 1, 1, Qt::AlignTop);
    opzioni->setColumnStretch(0, 1);

    auto* campi = new QGridLayout;
    campi->addWidget(Label2, 0, 0);
    // txtOperatore covers the same cells as txtGRupo, Label5 and TxtOper. This works because the
    // constructor's last branch hides one set or the other, so they are not shown together.
    campi->addWidget(txtOperatore, 0, 1, 1, 3);
    campi->addWidget(txtGRupo, 0, 1);
    campi->addWidget(Label5, 0, 2);
    campi->addWidget(TxtOper, 0, 3);
    campi->addWidget(Label3, 1, 0);
    campi->addWidget(txtEMail, 1, 1, 1, 3);
    campi->setColumnStretch(3, 1);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdConferma);
    pulsanti->addWidget(CmdEsci);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label6);
    layout->addLayout(campi);
    layout->addWidget(FrmOption);
    layout->addLayout(pulsanti);

    // ControllaOperatore compares the group with capital letters exactly, so a lower-case "a" that
    // reached it unconverted would be refused.
    frame::InstallaFiltroTasti(txtGRupo, ctx.messaggi, frame::TipoFiltro::Maiuscolo);
    frame::InstallaFiltroTasti(TxtOper, ctx.messaggi, frame::TipoFiltro::Intero)
        ->ImpostaIntervallo(frame::IntervalloIntero(QStringLiteral("Operatore")));

    connect(cmdConferma, &QPushButton::clicked, this, &FrmPwd::cmdConferma_Click);
    connect(CmdEsci, &QPushButton::clicked, this, &FrmPwd::CmdEsci_Click);
    connect(Command1, &QPushButton::clicked, this, &FrmPwd::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmPwd::Command2_Click);

    // Load.
    if (ctx.ChiamantePwd == QLatin1String("FrmRendiconti_Aggiornamento")) {
        m_contestoAiuto = 21400;
    } else if (ctx.ChiamantePwd == QLatin1String("FrmListPrat_Aggiornamento")) {
        m_contestoAiuto = 20300;
    }
    txtEMail->setText(ctx.registro.Leggi(platform::Registro::SezionePrincipale, ChiaveEMail));
    // A filled GrupOpe means the operator is already known: the typed fields are disabled and
    // hidden, and cmdConferma_Click skips their check. Otherwise Label2, shared by both forms, is
    // renamed to introduce the group box.
    if (!ctx.GrupOpe.isEmpty()) {
        txtGRupo->setEnabled(false);
        TxtOper->setEnabled(false);
        txtGRupo->hide();
        TxtOper->hide();
        Label5->hide();
        txtOperatore->setText(ctx.GrupOpe + QStringLiteral(" - ") + ctx.Operatore + QStringLiteral(" - ") +
                              ctx.DenominazioneOperatore);
        txtEMail->setFocus();
    } else {
        txtOperatore->hide();
        Label2->setText(QStringLiteral("Gruppo:"));
        txtGRupo->setFocus();
    }
}

// Checks the typed group and number, showing a message for the first problem found and returning
// false. It changes nothing in the context, so cmdConferma_Click can simply stop and leave the
// window open for correction.
bool FrmPwd::ControllaOperatore()
{
    if (txtGRupo->text().isEmpty() || TxtOper->text().isEmpty()) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("Inserire il gruppo (solitamente 'A') ed il codice Operatore (numero) "
                           "assegnati dalla Regione."),
            platform::Messaggi::TitoloApplicazione);
        return false;
    }
    static const QStringList gruppi = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                       QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")};
    if (!gruppi.contains(txtGRupo->text())) {
        m_ctx.messaggi.Mostra(QStringLiteral("Gruppo non previsto (solitamente è 'A')"),
                              platform::Messaggi::TitoloApplicazione);
        return false;
    }
    // A number that reached the box without the key filter (set by the program) is checked here.
    static const QRegularExpression cifre(QStringLiteral("^\\d+$"));
    // The pattern refuses signs, which toLongLong alone would accept: "+5" converts but is not all
    // digits. The flag catches numbers too long for 64 bits, and the last comparison those above
    // the 32-bit maximum, so 2147483647 passes and 2147483648 does not.
    const QString numero = TxtOper->text().trimmed();
    bool convertito = false;
    const qlonglong valore = numero.toLongLong(&convertito);
    if (!cifre.match(numero).hasMatch() || !convertito || valore > std::numeric_limits<std::int32_t>::max()) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("Codice Operatore non valido: inserire soltanto il numero assegnato "
                           "dalla Regione."),
            platform::Messaggi::TitoloApplicazione);
        TxtOper->setFocus();
        return false;
    }
    return true;
}

// Order matters here: nothing typed is stored until both checks have passed. If GrupOpe were
// filled before a failed e-mail check, the next click would take the operator as known and skip
// both its check and its storing.
void FrmPwd::cmdConferma_Click()
{
    const bool operatoreDaInserire = m_ctx.GrupOpe.isEmpty();
    if (operatoreDaInserire && !ControllaOperatore()) {
        return;
    }
    // The verdict comes back through m_ctx.EMailValida, not as a return value, so it must be read
    // right after this call.
    frame::ControllaIndirizzoEmail(m_ctx, txtEMail);
    if (!m_ctx.EMailValida) {
        return;
    }
    if (operatoreDaInserire) {
        m_ctx.GrupOpe = txtGRupo->text().trimmed();
        // Converting to a number and back drops leading zeros: "007" is stored as "7".
        m_ctx.Operatore = QString::number(TxtOper->text().trimmed().toLongLong());
    }
    m_ctx.registro.Scrivi(platform::Registro::SezionePrincipale, ChiaveEMail, txtEMail->text());
    m_ctx.IndirizzoEMail = txtEMail->text();
    if (optAttivita->isChecked()) {
        m_ctx.BandoScarico = BandoPpuCantieri;
    } else if (optNuPasi->isChecked()) {
        m_ctx.BandoScarico = BandoNupasi;
    }
    // accept() does not pass through reject(), so the address just stored survives and tells the
    // opener to go on.
    accept();
}

void FrmPwd::CmdEsci_Click()
{
    reject();
}

// The single exit for leaving without confirming: CmdEsci_Click calls it, and QDialog calls it for
// Esc and for the close box. Clearing the address here covers all three.
void FrmPwd::reject()
{
    m_ctx.IndirizzoEMail.clear();
    QDialog::reject();
}

// Esc pressed in the group or number field first shows a message that the procedure cannot
// continue. The base class then handles the key and closes the window through reject(); without
// that last call the dialog would ignore Esc.
void FrmPwd::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape && (focusWidget() == txtGRupo || focusWidget() == TxtOper)) {
        m_ctx.IndirizzoEMail.clear();
        m_ctx.messaggi.Mostra(QStringLiteral("E' impossibile continuare."), QStringLiteral("FRM Email"),
                              platform::Icona::Critico);
    }
    QDialog::keyPressEvent(evento);
}

void FrmPwd::Command1_Click()
{
    m_ctx.messaggi.Mostra(TestoNota + QStringLiteral("fine attività"), QStringLiteral("Opzione 1"),
                          platform::Icona::Informazione);
}

void FrmPwd::Command2_Click()
{
    m_ctx.messaggi.Mostra(TestoNota + QStringLiteral("inizio attività"), QStringLiteral("Opzione 2"),
                          platform::Icona::Informazione);
}

} // namespace server
