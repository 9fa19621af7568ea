/*
 * Edits the bank account for the payment through a set of text boxes in which the IBAN drives the
 * CIN, ABI, CAB and account number. The IBAN's change signal is connected before the data are
 * loaded, so stored and typed IBANs go through the same split. DallaFinestra gathers the boxes
 * into one DatiBancari, which is what both the check and the write receive. Confirming checks,
 * writes and closes, and stops at the first step that fails.
 */
#include "finalreport/ui/Sezione3.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "finalreport/RegoleFrontespizio.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"
#include "platform/Errore.h"
#include "shares/ui/FinestraQuote.h"

namespace finalreport {

using frame::Controllo;

namespace {

const QString TitoloErrori = QStringLiteral("Dati Bancari");

} // namespace

// Construction order matters: the boxes come first, then the signal and event filter, and
// Form_Load last, since it writes to the boxes and relies on the IBAN signal.
Sezione3::Sezione3(platform::Contesto& ctx, QWidget* parent)
    : FinestraFrontespizio(ctx, QStringLiteral("CmdConf"), QStringLiteral("CmdAnn"), parent)
{
    setObjectName(QStringLiteral("Sezione3"));
    setWindowTitle(QStringLiteral("Estremi per il versamento (Dati Bancari)"));

    FraSez3 = Controllo(new QGroupBox(QStringLiteral("Estremi per il versamento"), this),
                        QStringLiteral("FraSez3"));
    // Creates each box inside FraSez3, so disabling the group locks them all at once. The length
    // limit also cuts text set by code, not just typed text.
    auto casella = [this](const char* nome, int lunghezza) {
        auto* nuova = Controllo(new QLineEdit(FraSez3), QString::fromLatin1(nome));
        nuova->setMaxLength(lunghezza);
        return nuova;
    };
    TxtContIntCC = casella("TxtContIntCC", 30);
    // An Italian IBAN is 27 characters long: 2 for the country, 2 check digits, 1 for the CIN, 5
    // for the ABI, 5 for the CAB and 12 for the account.
    txtIban = casella("txtIban", 27);
    txtCIN = casella("txtCIN", 5);
    txtABI = casella("txtABI", 5);
    txtCAB = casella("txtCAB", 5);
    TxtContNumCC = casella("TxtContNumCC", 15);
    txtBIC = casella("txtBIC", 11);
    TxtContDesBanca = casella("TxtContDesBanca", 50);
    TxtContAge = casella("TxtContAge", 30);
    TxtContIndirAge = casella("TxtContIndirAge", 30);
    for (QLineEdit* codice : {txtCIN, txtABI, txtCAB}) {
        codice->setMaximumWidth(90);
    }
    // CIN, ABI and CAB come only from an Italian IBAN.
    txtCIN->setEnabled(false);
    for (QLineEdit* numerica : {txtABI, txtCAB}) {
        frame::InstallaFiltroTasti(numerica, ctx.messaggi, frame::TipoFiltro::Numerico);
    }
    // Two filters are combined for these boxes, the account number included. The IBAN and BIC
    // boxes get no key filter here; the IBAN is put in upper case when the user leaves it.
    for (QLineEdit* descrittiva :
         {TxtContIntCC, TxtContNumCC, TxtContDesBanca, TxtContAge, TxtContIndirAge}) {
        frame::InstallaFiltroTasti(
            descrittiva, ctx.messaggi,
            frame::TipiFiltro{frame::TipoFiltro::Descrittivo, frame::TipoFiltro::Maiuscolo});
    }

    auto* griglia = new QGridLayout(FraSez3);
    auto riga = [this, griglia](int r, const QString& testo, QWidget* campo) {
        griglia->addWidget(new QLabel(testo, FraSez3), r, 0);
        griglia->addWidget(campo, r, 1);
    };
    riga(0, QStringLiteral("Intestatario del Conto*:"), TxtContIntCC);
    riga(1, QStringLiteral("Codice Iban*:"), txtIban);
    auto* codici = new QHBoxLayout;
    codici->addWidget(txtCIN);
    codici->addWidget(new QLabel(QStringLiteral("ABI*:"), FraSez3));
    codici->addWidget(txtABI);
    codici->addWidget(new QLabel(QStringLiteral("CAB*:"), FraSez3));
    codici->addWidget(txtCAB);
    codici->addStretch();
    griglia->addWidget(new QLabel(QStringLiteral("CIN:"), FraSez3), 2, 0);
    griglia->addLayout(codici, 2, 1);
    riga(3, QStringLiteral("Numero del Conto*:"), TxtContNumCC);
    riga(4, QStringLiteral("Codice Bic"), txtBIC);
    riga(5, QStringLiteral("Banca*:"), TxtContDesBanca);
    riga(6, QStringLiteral("Succursale/Agenzia*:"), TxtContAge);
    riga(7, QStringLiteral("Indirizzo*:"), TxtContIndirAge);
    griglia->addWidget(new QLabel(QStringLiteral("(i campi segnati con * sono obbligatori)"), FraSez3), 8, 0,
                       1, 2);
    griglia->setColumnStretch(1, 1);

    CmdConf = m_conferma;
    CmdAnn = m_annulla;
    cmdAiuto = m_aiuto;
    LblMsg = CreaMessaggioBlocco();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FraSez3);
    layout->addWidget(LblMsg);
    layout->addLayout(RigaPulsanti());

    // Each call places its second box right after its first, so the pairs must stay chained in
    // this order. Tab passes over the boxes that are disabled.
    setTabOrder(TxtContIntCC, txtIban);
    setTabOrder(txtIban, txtCIN);
    setTabOrder(txtCIN, txtABI);
    setTabOrder(txtABI, txtCAB);
    setTabOrder(txtCAB, TxtContNumCC);
    setTabOrder(TxtContNumCC, txtBIC);
    setTabOrder(txtBIC, TxtContDesBanca);
    setTabOrder(TxtContDesBanca, TxtContAge);
    setTabOrder(TxtContAge, TxtContIndirAge);

    // textChanged is emitted for setText as well as for typing, which textEdited is not;
    // CaricaDati depends on this to split a loaded IBAN.
    connect(txtIban, &QLineEdit::textChanged, this, &Sezione3::txtIban_Change);
    txtIban->installEventFilter(this);
    connect(CmdConf, &QPushButton::clicked, this, &Sezione3::CmdConf_Click);

    Form_Load();
    Dimensiona(620);
}

// Loads first and locks afterwards. The split may enable the account number box during loading,
// but a box inside a disabled group stays disabled, so the lock prevails. When the exit flag is
// false and the report is not transmitted, the cancel button is off.
void Sezione3::Form_Load()
{
    txtABI->setEnabled(false);
    txtCAB->setEnabled(false);
    CaricaDati();
    const bool bloccato = m_ctx.RendicontoTrasmesso;
    if (bloccato) {
        LblMsg->show();
        FraSez3->setEnabled(false);
        CmdConf->setEnabled(false);
    }
    // A window that only shows the data can always be left.
    CmdAnn->setEnabled(m_ctx.UscitaDatiBancariConsentita || bloccato);
}

void Sezione3::CaricaDati()
{
    try {
        // The read comes before any box is touched, so a failure leaves them all as they were.
        const DatiBancari dati = LeggiDatiBancari(m_ctx).dati;
        TxtContIntCC->setText(dati.ContIntCC);
        TxtContNumCC->setText(dati.ContNumCC);
        txtABI->setText(dati.ABIBanca);
        TxtContDesBanca->setText(dati.ContDesBanca);
        txtCAB->setText(dati.CABBanca);
        TxtContAge->setText(dati.ContAge);
        TxtContIndirAge->setText(dati.ContIndirAge);
        txtCIN->setText(dati.bancaCIN);
        // The IBAN's change rule runs here too: a loaded IBAN of 27 characters overrides the four
        // boxes filled before it.
        txtIban->setText(dati.bancaIBAN);
        txtBIC->setText(dati.bancaBIC);
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(QStringLiteral("Sezione3(CaricaDati) - ") +
                                  platform::NumeroEDescrizione(errore),
                              TitoloErrori, platform::Icona::Critico);
        // Debug mode says so once and goes on: repeating a failed read would never end.
        if (m_ctx.ModalitaDebug()) {
            m_ctx.messaggi.Mostra(QStringLiteral("RESUME"));
        }
    }
}

// By the Italian layout, character 5 is the CIN, 6 to 10 the ABI, 11 to 15 the CAB and 16 to 27
// the account. When the split has no effect, the four boxes keep both their text and their enabled
// state from before.
void Sezione3::txtIban_Change()
{
    const DivisioneIban divisione = DividiIban(txtIban->text());
    if (divisione.effetto == DivisioneIban::Effetto::Nessuno) {
        return;
    }
    txtCIN->setText(divisione.cin);
    txtABI->setText(divisione.abi);
    txtCAB->setText(divisione.cab);
    TxtContNumCC->setText(divisione.conto);
    // A foreign IBAN leaves the account number open for typing; with any other split the number
    // comes from the IBAN and the box is closed.
    TxtContNumCC->setEnabled(divisione.effetto == DivisioneIban::Effetto::Estero);
}

void Sezione3::txtIban_LostFocus()
{
    // If the text changes, as from "it" to "IT", setText fires txtIban_Change again and the split
    // is redone on the upper-case text. Text already in upper case causes no signal.
    txtIban->setText(txtIban->text().toUpper());
}

// Acts on the IBAN box alone and does not consume the event: the base class receives it afterwards
// and gives the answer.
bool Sezione3::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == txtIban && frame::UscitaDellUtente(evento)) {
        txtIban_LostFocus();
    }
    return FinestraFrontespizio::eventFilter(oggetto, evento);
}

// Values are matched by position, in the same order in which CaricaDati reads the fields. They are
// all texts, so two swapped entries would compile and save data in the wrong field. Disabled boxes
// are read like the others, which brings in the parts derived from the IBAN.
DatiBancari Sezione3::DallaFinestra() const
{
    return {TxtContIntCC->text(), TxtContNumCC->text(), txtABI->text(),          TxtContDesBanca->text(),
            txtCAB->text(),       TxtContAge->text(),   TxtContIndirAge->text(), txtCIN->text(),
            txtIban->text(),      txtBIC->text()};
}

bool Sezione3::ControllaDatiBancari()
{
    // The namespace is required: inside the class the bare name finds this method, which takes no
    // argument, and hides the free function that holds the rules.
    const std::optional<Rifiuto> rifiuto = finalreport::ControllaDatiBancari(DallaFinestra());
    if (rifiuto) {
        shares::MostraRifiuto(m_ctx.messaggi, this, *rifiuto);
        return false;
    }
    return true;
}

void Sezione3::RicavaAbiCab(const QVariant& valore)
{
    Q_UNUSED(valore);
}

// The boxes are gathered once for the check and again for the write; nothing changes them in
// between when the check succeeds.
void Sezione3::CmdConf_Click()
{
    if (!ControllaDatiBancari()) {
        return;
    }
    try {
        ScriviDatiBancari(m_ctx, DallaFinestra());
    } catch (const platform::Errore& errore) {
        // Neither row was written: the window stays open with what the user typed.
        m_ctx.messaggi.Mostra(QStringLiteral("Sezione3(Conferma) - ") + platform::NumeroEDescrizione(errore),
                              TitoloErrori, platform::Icona::Critico);
        return;
    }
    ChiudiSalvato();
}

void Sezione3::CmdAnn_Click()
{
    Esci();
}

void ApriSezione3(platform::Contesto& ctx, QWidget* parent)
{
    // The constructor has already loaded the data, so a load error is reported before exec puts
    // the window on the screen.
    Sezione3 finestra(ctx, parent);
    finestra.exec();
}

} // namespace finalreport
