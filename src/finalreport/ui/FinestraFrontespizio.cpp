/*
 * Gives a family of dialogs their common buttons, sizing and rules for leaving. The ways out meet
 * in Esci() or ChiudiSalvato(), which raise m_chiusuraConsentita before closing; any other
 * reject() passes only while the cancel button is enabled. Derived windows therefore control
 * closing by enabling or disabling that button. They must connect the confirm button themselves
 * and place the button row in their layout.
 */
#include "finalreport/ui/FinestraFrontespizio.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "frame/ui/ModificheDigitate.h"

namespace finalreport {

using frame::Controllo;

// The window must already have a layout. activate() brings the size hints up to date first. The
// width is the larger of larghezza and the hint, so 640 against a hint of 700 gives 700, and the
// height is then computed for that width because wrapped text grows taller as it narrows.
void DimensionaFinestra(QWidget& finestra, int larghezza)
{
    QLayout* layout = finestra.layout();
    layout->activate();
    const int base = std::max(larghezza, layout->totalSizeHint().width());
    const int altezza =
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(base) : layout->totalSizeHint().height();
    finestra.resize(base, std::max(altezza, layout->totalMinimumSize().height()));
    new frame::AltezzaAdattata(finestra);
}

FinestraFrontespizio::FinestraFrontespizio(platform::Contesto& ctx, const QString& nomeConferma,
                                           const QString& nomeAnnulla, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_digitate(new frame::ModificheDigitate(*this))
{
    m_conferma = Controllo(new QPushButton(QStringLiteral("Conferma"), this), nomeConferma);
    m_annulla = Controllo(new QPushButton(QStringLiteral("Annulla/Esci"), this), nomeAnnulla);
    m_aiuto = Controllo(new QToolButton(this), QStringLiteral("cmdAiuto"));
    m_aiuto->setIconSize(QSize(24, 24));
    m_aiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    connect(m_annulla, &QPushButton::clicked, this, &FinestraFrontespizio::Esci);
    connect(m_aiuto, &QToolButton::clicked, this, &FinestraFrontespizio::cmdAiuto_Click);
}

// The returned layout has no parent yet, so the caller must add it to the window's own layout.
QHBoxLayout* FinestraFrontespizio::RigaPulsanti(QWidget* altro)
{
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(m_aiuto);
    if (altro != nullptr) {
        pulsanti->addWidget(altro);
    }
    pulsanti->addStretch();
    pulsanti->addWidget(m_conferma);
    pulsanti->addWidget(m_annulla);
    return pulsanti;
}

QLabel* FinestraFrontespizio::CreaMessaggioBlocco()
{
    auto* messaggio =
        Controllo(new QLabel(QStringLiteral("Per la pratica selezionata è già stato trasmesso il "
                                            "rendiconto finale. Dati non modificabili"),
                             this),
                  QStringLiteral("LblMsg"));
    messaggio->setWordWrap(true);
    QPalette rosso = messaggio->palette();
    rosso.setColor(QPalette::WindowText, QColor(255, 0, 0));
    messaggio->setPalette(rosso);
    // An explicit hide() keeps the label hidden when the window itself is shown; it needs its own
    // show().
    messaggio->hide();
    return messaggio;
}

void FinestraFrontespizio::Dimensiona(int larghezza)
{
    DimensionaFinestra(*this, larghezza);
}

void FinestraFrontespizio::ChiudiSalvato()
{
    m_chiusuraConsentita = true;
    accept();
}

void FinestraFrontespizio::Esci()
{
    m_chiusuraConsentita = true;
    // The qualified call skips the override below, which would call Esci() again without end.
    QDialog::reject();
}

// QDialog sends both Esc and the close box here. Doing nothing leaves the window open.
void FinestraFrontespizio::reject()
{
    if (m_chiusuraConsentita || m_annulla->isEnabled()) {
        Esci();
    }
}

void FinestraFrontespizio::cmdAiuto_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

// With the cancel button disabled the question about typed data is not asked, since reject() would
// refuse to leave anyway.
void FinestraFrontespizio::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        cmdAiuto_Click();
        return;
    }
    // These windows have no Escape of their own: what was typed is not thrown away unasked.
    if (evento->matches(QKeySequence::Cancel) && m_annulla->isEnabled() &&
        !m_digitate->UscitaConsentita(m_ctx.messaggi)) {
        return;
    }
    QDialog::keyPressEvent(evento);
}

} // namespace finalreport
