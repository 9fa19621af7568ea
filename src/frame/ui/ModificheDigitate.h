#pragma once

#include <initializer_list>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

class QLineEdit;
class QWidget;

namespace platform {
class Messaggi;
}

namespace frame {

// What the user typed into a window's boxes since it opened or was last saved, so that Escape never
// throws typed figures away without a question. Only the user's own edits count (Qt tells them from
// the program's writes, which a load or a total makes), in every line box the window holds once it
// shows. "Esci" and the close box keep their own ways; a window that asks on every way out, or whose
// Escape has a command of its own, does without it.
class ModificheDigitate : public QObject
{
public:
    explicit ModificheDigitate(QWidget& finestra);

    // Something typed is not saved yet.
    bool Presenti() const;
    // What the boxes inside these frames of the window hold is stored now (a save), or was put back
    // (a cancel): what was typed there no longer counts.
    void Salvate(std::initializer_list<const QWidget*> riquadri);
    // Escape: whether the window may close. With nothing typed it may; otherwise the user
    // is asked, as the document editor asks, and No keeps the window with what was typed.
    bool UscitaConsentita(platform::Messaggi& messaggi) const;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Osserva();

    QWidget& m_finestra;
    QSet<const QLineEdit*> m_osservate;
    QList<QPointer<QLineEdit>> m_digitate;
};

} // namespace frame
