/*
 * Keeps the operator's e-mail address and three hover effects in the registry, and the effects
 * also in the shared context. CaricaOpzioniMenu and the dialog read the same registry values with
 * the same defaults, so the context and the check boxes start from the same state. Edits stay in
 * the controls until Salva accepts the address, writes the registry, copies the effects to the
 * context and closes the dialog. A flag raised by the controls' signals decides whether
 * cmdAnnulla_Click asks before closing.
 */
#include "frame/ui/frmOpzioni.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "platform/Registro.h"

namespace frame {

namespace {

// The maker's mail servers of the choice that nothing uses.
const QString ServerAssistenza = QStringLiteral("posta.assistenza-orvalda.example");
const QString ServerAssistenzaInterno = QStringLiteral("posta-interna.assistenza-orvalda.example");

// The default travels to the registry as text and comes back through the same conversion. Text
// that is no integer, such as "abc", sets numero to false and yields predefinito; toInt alone
// would yield 0 and switch off an option whose default is 1.
int LeggiIntero(platform::Contesto& ctx, const QString& chiave, int predefinito)
{
    bool numero = false;
    const int valore =
        ctx.registro.Leggi(platform::Registro::SezionePrincipale, chiave, QString::number(predefinito))
            .trimmed()
            .toInt(&numero);
    return numero ? valore : predefinito;
}

// The text form that LeggiIntero reads back: a ticked box is stored as "1" and loads as on, a
// cleared one as "0" and loads as off.
QString Valore(const QCheckBox* casella)
{
    return casella->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

void CaricaOpzioniMenu(platform::Contesto& ctx)
{
    // Any integer but 0 counts as on and is reduced to 1, so a stored "-1" gives 1 here.
    ctx.OptSottolinea = LeggiIntero(ctx, ChiaviOpzioni::Sottolinea, 0) != 0 ? 1 : 0;
    ctx.OptAumenta = LeggiIntero(ctx, ChiaviOpzioni::Aumenta, 0) != 0 ? 1 : 0;
    // The colour change is the one effect with default 1: unreadable text leaves it on, and only a
    // value equal to 0 turns it off.
    ctx.OptCambia = LeggiIntero(ctx, ChiaviOpzioni::Cambia, 1) != 0;
}

frmOpzioni::frmOpzioni(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmOpzioni"));
    setWindowTitle(QStringLiteral("Opzioni"));

    Label2 = Controllo(new QLabel(QStringLiteral("E-mail"), this), QStringLiteral("Label2"));
    txtEMail = Controllo(new QLineEdit(this), QStringLiteral("txtEMail"));
    Label2->setBuddy(txtEMail);
    fraVisualizzazione =
        Controllo(new QGroupBox(QStringLiteral("Visualizzazione testo al passaggio del mouse"), this),
                  QStringLiteral("fraVisualizzazione"));
    ckSottolinea = Controllo(new QCheckBox(QStringLiteral("Sottolinea"), fraVisualizzazione),
                             QStringLiteral("ckSottolinea"));
    ckAumenta = Controllo(new QCheckBox(QStringLiteral("Aumenta dimensione"), fraVisualizzazione),
                          QStringLiteral("ckAumenta"));
    ckCambia = Controllo(new QCheckBox(QStringLiteral("Cambia colore"), fraVisualizzazione),
                         QStringLiteral("ckCambia"));
    fRete = Controllo(new QGroupBox(QStringLiteral("Rete"), this), QStringLiteral("fRete"));
    Label3 = Controllo(
        new QLabel(QStringLiteral("Server di posta elettronica per le comunicazioni con l'assistenza"),
                   fRete),
        QStringLiteral("Label3"));
    // The three radio buttons share the parent fRete, which is what makes Qt treat them as one
    // exclusive group; with different parents, checking one would not clear the others.
    optServKMV = Controllo(new QRadioButton(ServerAssistenza + QStringLiteral(" (consigliato)"), fRete),
                           QStringLiteral("optServKMV"));
    optServKMVINT =
        Controllo(new QRadioButton(ServerAssistenzaInterno, fRete), QStringLiteral("optServKMVINT"));
    optMioServ =
        Controllo(new QRadioButton(QStringLiteral("Il proprio server"), fRete), QStringLiteral("optMioServ"));
    txtMioServ = Controllo(new QLineEdit(fRete), QStringLiteral("txtMioServ"));
    // Form_Load does not touch this group, so each new window starts on this choice.
    optServKMV->setChecked(true);
    cmdSalva = Controllo(new QPushButton(QStringLiteral("Salva"), this), QStringLiteral("cmdSalva"));
    cmdAnnulla = Controllo(new QPushButton(QStringLiteral("Annulla"), this), QStringLiteral("cmdAnnulla"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
    // would then press one of them.
    for (QPushButton* pulsante : {cmdSalva, cmdAnnulla}) {
        pulsante->setAutoDefault(false);
    }

    auto* layout = new QVBoxLayout(this);
    auto* email = new QHBoxLayout;
    email->addWidget(Label2);
    email->addWidget(txtEMail, 1);
    layout->addLayout(email);
    auto* effetti = new QVBoxLayout(fraVisualizzazione);
    effetti->addWidget(ckSottolinea);
    effetti->addWidget(ckAumenta);
    effetti->addWidget(ckCambia);
    layout->addWidget(fraVisualizzazione);
    auto* rete = new QVBoxLayout(fRete);
    rete->addWidget(Label3);
    rete->addWidget(optServKMV);
    rete->addWidget(optServKMVINT);
    auto* mioServer = new QHBoxLayout;
    mioServer->addWidget(optMioServ);
    mioServer->addWidget(txtMioServ, 1);
    rete->addLayout(mioServer);
    layout->addWidget(fRete);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdSalva);
    pulsanti->addWidget(cmdAnnulla);
    layout->addLayout(pulsanti);

    InstallaFiltroTasti(txtEMail, ctx.messaggi, TipoFiltro::Maiuscolo);
    for (QCheckBox* casella : {ckSottolinea, ckAumenta, ckCambia}) {
        // clicked comes from the user's action and not from setChecked, so filling the boxes in
        // Form_Load does not raise the flag. textChanged, connected below for the text boxes, is
        // also emitted by setText.
        connect(casella, &QCheckBox::clicked, this, &frmOpzioni::ImpostaModificato);
    }
    connect(txtEMail, &QLineEdit::textChanged, this, &frmOpzioni::ImpostaModificato);
    connect(txtMioServ, &QLineEdit::textChanged, this, &frmOpzioni::ImpostaModificato);
    connect(cmdSalva, &QPushButton::clicked, this, &frmOpzioni::cmdSalva_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmOpzioni::cmdAnnulla_Click);

    // Loading comes last because it needs the controls to exist, and it clears the flag that its
    // own setText may have raised through the connections above.
    Form_Load();
}

void frmOpzioni::Form_Load()
{
    txtEMail->setText(m_ctx.registro.Leggi(platform::Registro::SezionePrincipale, ChiaviOpzioni::EMail,
                                           ChiaviOpzioni::EMailPredefinita));
    ckSottolinea->setChecked(LeggiIntero(m_ctx, ChiaviOpzioni::Sottolinea, 0) != 0);
    ckAumenta->setChecked(LeggiIntero(m_ctx, ChiaviOpzioni::Aumenta, 0) != 0);
    ckCambia->setChecked(LeggiIntero(m_ctx, ChiaviOpzioni::Cambia, 1) != 0);
    // This must stay after the setText above: the stored address replaces an empty box,
    // textChanged fires and the flag goes up. Without the reset, Annulla would ask about changes
    // on an untouched window.
    m_modificato = false;
}

bool frmOpzioni::Salva()
{
    // The verdict is read from the context, not from a return value, so the check must run right
    // before EMailValida is tested. It stands ahead of the first write, so a refused address
    // leaves registry and context unchanged.
    ControllaIndirizzoEmail(m_ctx, txtEMail);
    if (!m_ctx.EMailValida) {
        return false;
    }
    const QString& sezione = platform::Registro::SezionePrincipale;
    m_ctx.registro.Scrivi(sezione, ChiaviOpzioni::EMail, txtEMail->text());
    m_ctx.registro.Scrivi(sezione, ChiaviOpzioni::Sottolinea, Valore(ckSottolinea));
    m_ctx.registro.Scrivi(sezione, ChiaviOpzioni::Aumenta, Valore(ckAumenta));
    m_ctx.registro.Scrivi(sezione, ChiaviOpzioni::Cambia, Valore(ckCambia));
    // The context gets the same values CaricaOpzioniMenu would derive from the text just written:
    // a ticked box is stored as "1" and becomes 1 here. The two must agree, or the effects would
    // differ after the next load.
    m_ctx.OptSottolinea = ckSottolinea->isChecked() ? 1 : 0;
    m_ctx.OptAumenta = ckAumenta->isChecked() ? 1 : 0;
    m_ctx.OptCambia = ckCambia->isChecked();
    m_modificato = false;
    accept();
    return true;
}

void frmOpzioni::cmdSalva_Click()
{
    // The result can be ignored: on success Salva has already closed the dialog, and on a refused
    // address the window simply stays open for a correction.
    Salva();
}

void frmOpzioni::cmdAnnulla_Click()
{
    if (m_modificato) {
        const platform::Risposta risposta = m_ctx.messaggi.Mostra(
            QStringLiteral("Salvare le modifiche effettuate?"), QStringLiteral("Salvataggio"),
            platform::Icona::Informazione, platform::Pulsanti::SiNo);
        // Salva either closes the dialog itself or leaves it open on a refused address. Returning
        // here keeps reject() from closing the window in that second case and losing what was
        // typed.
        if (risposta == platform::Risposta::Si) {
            Salva();
            return;
        }
    }
    reject();
}

} // namespace frame
