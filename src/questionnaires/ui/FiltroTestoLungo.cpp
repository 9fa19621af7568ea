/*
 * Guards a multi-line text box on two paths: an event filter refuses unwanted keys before the box
 * sees them, and Limita shortens the text after a change, however the text got in.
 */
#include "questionnaires/ui/FiltroTestoLungo.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace questionnaires {

FiltroTestoLungo::FiltroTestoLungo(platform::Messaggi& messaggi, QPlainTextEdit* casella, int massimo)
    : QObject(casella), m_messaggi(messaggi), m_casella(casella), m_massimo(massimo)
{
    casella->installEventFilter(this);
    connect(casella, &QPlainTextEdit::textChanged, this, &FiltroTestoLungo::Limita);
}

bool FiltroTestoLungo::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto != m_casella || evento->type() != QEvent::KeyPress) {
        return false;
    }
    auto* tasto = static_cast<QKeyEvent*>(evento);
    if (tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    if (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter ||
        tasto->text() == QLatin1String("#")) {
        m_messaggi.Mostra(QStringLiteral("Carattere non ammesso."), QStringLiteral("TORVEXIN"),
                          platform::Icona::Informazione);
        return true;
    }
    return false;
}

void FiltroTestoLungo::Limita()
{
    const QString testo = m_casella->toPlainText();
    if (testo.size() <= m_massimo) {
        return;
    }
    QTextCursor cursore = m_casella->textCursor();
    const int posizione = std::min<int>(cursore.position(), m_massimo);
    // setPlainText emits textChanged again, and that nested Limita returns at once because the
    // text now fits. It also sends the cursor to the start, hence the saved position: with a limit
    // of 10, a cursor at 12 comes back at 10.
    m_casella->setPlainText(testo.left(m_massimo));
    cursore = m_casella->textCursor();
    cursore.setPosition(posizione);
    m_casella->setTextCursor(cursore);
}

} // namespace questionnaires
