/*
 * Gives its derived windows their command rows, the highlighting of labels under the pointer and
 * the F1 key. Each added row records which label name belongs to its button; the event filter
 * looks that name up when the pointer enters or leaves, and passes it on to the shared menu
 * highlighting.
 */
#include "exchange/ui/FinestraScambio.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QToolButton>

#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "home/ui/Main.h"
#include "home/ui/VociMenu.h"

namespace exchange {

using frame::Controllo;

namespace {
// The name that matches no label: every label plain.
const QString NessunaVoce = QStringLiteral("XX");
} // namespace

FinestraScambio::FinestraScambio(platform::Contesto& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_voci(new QGridLayout)
{
    setModal(true);
    m_voci->setColumnStretch(1, 1);
}

// Creates the button and the label and hands both back through the reference parameters, so the
// caller's pointers are unset until this returns. Rows follow the order of the calls, as m_righe
// grows by one each time.
void FinestraScambio::AggiungiVoce(QToolButton*& pulsante, const QString& nomePulsante,
                                   home::EtichettaMenu*& etichetta, const QString& nomeEtichetta,
                                   const QString& testo, const QString& immagine,
                                   const std::function<void()>& comando)
{
    pulsante = Controllo(new QToolButton(this), nomePulsante);
    pulsante->setIcon(frame::Immagini::Icona(immagine));
    pulsante->setEnabled(true);
    etichetta = Controllo(new home::EtichettaMenu(testo, this), nomeEtichetta);
    m_etichette << etichetta;
    // Keyed by the button but holding the label's name, so pointing at the picture lights the text
    // beside it.
    m_etichettaDi.insert(pulsante, nomeEtichetta);
    home::AggiungiVoceMenu(this, m_voci, m_righe++, pulsante, etichetta, comando,
                           [this](const QString& nome) { EvidenziaVoce(nome); });
}

void FinestraScambio::MostraGuida()
{
    frame::MostraPercorsoGuida(m_ctx);
}

void FinestraScambio::EvidenziaVoce(const QString& nome)
{
    home::EvidenziaVoceMenu(m_ctx, m_etichette, nome);
}

void FinestraScambio::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        MostraGuida();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool FinestraScambio::eventFilter(QObject* oggetto, QEvent* evento)
{
    if ((evento->type() == QEvent::Enter || evento->type() == QEvent::Leave) &&
        m_etichettaDi.contains(oggetto)) {
        EvidenziaVoce(evento->type() == QEvent::Enter ? m_etichettaDi.value(oggetto) : NessunaVoce);
    }
    // The event still goes to the base class, so the highlighting does not swallow it.
    return QDialog::eventFilter(oggetto, evento);
}

} // namespace exchange
