/*
 * Asks for the user's e-mail address and, once it is accepted, builds the attachment for the copy.
 * The context carries both input and result: ApriIndMail resets it and runs the dialog, and the
 * confirm button fills in the address and starts the build. Confirming ends in accept(), which
 * asks nothing more, while the other ways out pass through reject() and may be refused there. The
 * caller learns the outcome from EMailValida and FileTrasmissione, not from the dialog's result
 * code.
 */
#include "transmission/ui/IndMail.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "platform/Errore.h"
#include "transmission/InvioAllegato.h"
#include "transmission/ui/ComandiTrasmissione.h"

namespace transmission {

using frame::Controllo;

IndMail::IndMail(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("IndMail"));
    setWindowTitle(QStringLiteral("Indirizzo e-mail"));
    auto* titolo = new QLabel(QStringLiteral("Inserire il proprio indirizzo e-mail"), this);
    QFont grassetto = titolo->font();
    grassetto.setBold(true);
    titolo->setFont(grassetto);
    auto* spiegazione =
        new QLabel(QStringLiteral("Prima di procedere alla copia di backup è necessario inserire il "
                                  "proprio indirizzo di posta elettronica."),
                   this);
    spiegazione->setWordWrap(true);
    Txt_EMail = Controllo(new QLineEdit(this), QStringLiteral("Txt_EMail"));
    MostraIndirizzoAlFuoco(ctx, Txt_EMail);
    img_Conferma = Controllo(new QToolButton(this), QStringLiteral("img_Conferma"));
    img_Conferma->setIcon(frame::Immagini::Icona(QStringLiteral("imgMail")));
    img_Conferma->setToolTip(QStringLiteral("Conferma"));
    img_Conferma->setAccessibleName(QStringLiteral("Conferma"));
    Cmd_X = Controllo(new QPushButton(QStringLiteral("Chiudi"), this), QStringLiteral("Cmd_X"));
    connect(img_Conferma, &QToolButton::clicked, this, &IndMail::img_Conferma_Click);
    connect(Cmd_X, &QPushButton::clicked, this, &IndMail::Cmd_X_Click);
    Panel_Attesa = CreaPannelloAttesa(this, QStringLiteral("Estrazione dati in corso..."));

    auto* indirizzo = new QHBoxLayout;
    indirizzo->addWidget(Txt_EMail, 1);
    indirizzo->addWidget(img_Conferma);
    auto* principale = new QVBoxLayout(this);
    principale->addWidget(titolo);
    principale->addWidget(spiegazione);
    principale->addLayout(indirizzo);
    principale->addWidget(Panel_Attesa);
    principale->addWidget(Cmd_X, 0, Qt::AlignRight);
    resize(420, sizeHint().height());
    // The captions wrap: the height follows them.
    new frame::AltezzaAdattata(*this);
}

void IndMail::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Giving the box the focus also fires the handler installed in the constructor, which fills it
    // with the saved address and selects it.
    Txt_EMail->setFocus();
}

void IndMail::img_Conferma_Click()
{
    // The verdict is read from m_ctx.EMailValida. On a refusal the window stays open, with nothing
    // saved.
    frame::ControllaIndirizzoEmail(m_ctx, Txt_EMail);
    if (!m_ctx.EMailValida) {
        return;
    }
    SalvaIndirizzo(m_ctx, Txt_EMail->text());
    m_ctx.IndirizzoEMail = Txt_EMail->text();
    Panel_Attesa->show();
    // The build below runs in this thread without returning to the event loop, so the panel must
    // be painted first.
    QCoreApplication::processEvents();
    try {
        // Lives inside the try block, so it is gone before the catch block shows its message, even
        // when the build throws.
        frame::Clessidra clessidra;
        CreaAllegatoPer(m_ctx, m_ctx.ModalitaCopia);
    } catch (const platform::Errore& errore) {
        // An empty name marks the failed build. EMailValida stays true, so the window still closes
        // and ApriIndMail still returns true: callers must look at the name too.
        m_ctx.FileTrasmissione.clear();
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QStringLiteral("Trasmissione dati alla Regione"),
                              platform::Icona::Critico);
    }
    Panel_Attesa->hide();
    accept();
}

void IndMail::Cmd_X_Click()
{
    reject();
}

// Yes keeps the window open with the focus in the box; any other answer lets it close without an
// address.
bool IndMail::PuoChiudere()
{
    if (m_ctx.EMailValida) {
        return true;
    }
    if (m_ctx.messaggi.Mostra(QStringLiteral("E' indispensabile inserire  e confermare un indirizzo e-mail.\n"
                                             "Inserire e confermare ora?"),
                              QStringLiteral("Esci"), platform::Icona::Informazione,
                              platform::Pulsanti::SiNo) == platform::Risposta::Si) {
        Txt_EMail->setFocus();
        return false;
    }
    return true;
}

// Escape and Cmd_X arrive here as well, so the question cannot be bypassed by choosing another way
// to close.
void IndMail::reject()
{
    if (PuoChiudere()) {
        QDialog::reject();
    }
}

bool ApriIndMail(platform::Contesto& ctx, const QString& modalita, QWidget* parent)
{
    // Cleared before the window opens, so that an address accepted in an earlier run is not taken
    // for this one's and the closing question is asked again.
    ctx.EMailValida = false;
    ctx.ModalitaCopia = modalita;
    ctx.FileTrasmissione.clear();
    IndMail finestra(ctx, parent);
    finestra.exec();
    return ctx.EMailValida;
}

} // namespace transmission
