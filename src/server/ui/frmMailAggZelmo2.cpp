/*
 * Carries a login made in another browser back into the program. The constructor shows the address
 * to copy, computed from the context, and an empty box for the reply; confirming passes the pasted
 * text to AccettaRispostaAlternativa, which works on the same context.
 */
#include "server/ui/frmMailAggZelmo2.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/ui/CostruzioneFinestre.h"
#include "server/Identita.h"

namespace server {

using frame::Controllo;

frmMailAggZelmo2::frmMailAggZelmo2(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmMailAggZelmo2"));
    setWindowTitle(QStringLiteral("Modalità di autenticazione alternativa"));
    Label1 = Controllo(new QLabel(QStringLiteral("copiare il seguente URL nel browser alternativo"), this),
                       QStringLiteral("Label1"));
    txtEMail = Controllo(new QLineEdit(IndirizzoAccessoAlternativo(ctx), this), QStringLiteral("txtEMail"));
    // Read-only still allows selecting and copying, which is what the user needs here, and keeps
    // the address from being altered by mistake.
    txtEMail->setReadOnly(true);
    // The box is made as wide as the address in its own font, plus 24 pixels of margin, so that it
    // can be seen whole without scrolling.
    txtEMail->setMinimumWidth(txtEMail->fontMetrics().horizontalAdvance(txtEMail->text()) + 24);
    Label2 = Controllo(
        new QLabel(QStringLiteral("copiare qui sotto, INTEGRALEMTENTE,  il testo ottenuto come risposta"),
                   this),
        QStringLiteral("Label2"));
    TxtRisposta = Controllo(new QLineEdit(this), QStringLiteral("TxtRisposta"));
    Label3 = Controllo(new QLabel(QStringLiteral("esempio di risposta:"), this), QStringLiteral("Label3"));
    Label4 =
        Controllo(new QLabel(QStringLiteral("Risposta: OK;1234567890123456789;1234567890123;AB12"), this),
                  QStringLiteral("Label4"));
    imgConferma = Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("imgConferma"));
    // Keeps Enter in the answer box from confirming; the button has to be pressed.
    imgConferma->setAutoDefault(false);
    for (QLabel* etichetta : {Label1, Label2, Label3, Label4}) {
        etichetta->setWordWrap(true);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(txtEMail);
    layout->addWidget(Label2);
    layout->addWidget(TxtRisposta);
    layout->addWidget(Label3);
    layout->addWidget(Label4);
    layout->addWidget(imgConferma, 0, Qt::AlignRight);
    connect(imgConferma, &QPushButton::clicked, this, &frmMailAggZelmo2::imgConferma_Click);
}

void frmMailAggZelmo2::imgConferma_Click()
{
    // The text goes on as pasted, without trimming or checking here; interpreting it belongs to
    // the called function.
    AccettaRispostaAlternativa(m_ctx, TxtRisposta->text());
    accept();
}

} // namespace server
