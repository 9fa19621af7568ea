/*
 * Keeps a list of the line boxes the user has typed in, so that a window can ask before dropping
 * the edits. The window's Show event triggers Osserva(), which connects to its boxes; typing adds
 * a box to the list, Salvate() takes boxes out, and UscitaConsentita() asks while any remain.
 */
#include "frame/ui/ModificheDigitate.h"

#include <QEvent>
#include <QLineEdit>
#include <QWidget>

#include "platform/Messaggi.h"

namespace frame {

ModificheDigitate::ModificheDigitate(QWidget& finestra) : QObject(&finestra), m_finestra(finestra)
{
    finestra.installEventFilter(this);
}

bool ModificheDigitate::Presenti() const
{
    for (const QPointer<QLineEdit>& casella : m_digitate) {
        // The pointer turns null when its box is destroyed, so a deleted box no longer counts as
        // an edit.
        if (casella != nullptr) {
            return true;
        }
    }
    return false;
}

void ModificheDigitate::Salvate(std::initializer_list<const QWidget*> riquadri)
{
    m_digitate.removeIf([&riquadri](const QPointer<QLineEdit>& casella) {
        if (casella == nullptr) {
            return true;
        }
        for (const QWidget* riquadro : riquadri) {
            // A frame may be the box itself or any widget that contains it, at any depth.
            if (riquadro == casella || riquadro->isAncestorOf(casella)) {
                return true;
            }
        }
        return false;
    });
}

bool ModificheDigitate::UscitaConsentita(platform::Messaggi& messaggi) const
{
    // With nothing typed the first half is already true and no question appears.
    return !Presenti() ||
           messaggi.Mostra(QStringLiteral("Confermi annullamento operazione?"), QStringLiteral("Annulla"),
                           platform::Icona::Nessuna, platform::Pulsanti::SiNo) == platform::Risposta::Si;
}

bool ModificheDigitate::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Shown, the window holds every box its constructor built.
    if (oggetto == &m_finestra && evento->type() == QEvent::Show) {
        Osserva();
    }
    // The event is only observed; returning true would keep it from the window.
    return false;
}

void ModificheDigitate::Osserva()
{
    for (QLineEdit* casella : m_finestra.findChildren<QLineEdit*>()) {
        // Osserva() runs at each show, so boxes already connected are skipped and only new ones
        // are added.
        if (m_osservate.contains(casella)) {
            continue;
        }
        m_osservate.insert(casella);
        // Forgetting the address lets a later box created at the same place be watched too.
        connect(casella, &QObject::destroyed, this, [this, casella] { m_osservate.remove(casella); });
        connect(casella, &QLineEdit::textEdited, this, [this, casella] {
            if (!m_digitate.contains(casella)) {
                m_digitate.append(casella);
            }
        });
    }
}

} // namespace frame
