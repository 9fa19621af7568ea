/*
 * Filters text on its way into a line edit or a plain text area by watching the box's events
 * before the box handles them. eventFilter hands each kind of event to its own handler, which runs
 * the text through FiltraCodice or FiltraTesto, cuts it to the area's limit with Adatta and asks
 * NelIntervallo about the number that would result. A handler's true consumes the event, its false
 * leaves it to the box. A key or drop whose content changed is sent again as a new event, with
 * m_inoltro set meanwhile so that it passes unfiltered.
 */
#include "frame/ui/FiltroTasti.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>

#include "frame/FiltriInput.h"

namespace frame {

namespace {

// The paste command of a box's standard context menu: text areas name it; this Qt's lines do not,
// so theirs is known by the connection Qt makes to the line's paste slot (in Qt's own string form).
bool AzioneIncolla(QAction* azione, QLineEdit* riga)
{
    if (azione->objectName() == QLatin1String("edit-paste")) {
        return true;
    }
    // QObject::disconnect returns true only when such a connection existed, so this test also
    // removes it: a recognised action no longer pastes by itself. Call it only on an action about
    // to be replaced, as MenuContestuale does.
    return riga != nullptr && QObject::disconnect(azione, SIGNAL(triggered()), riga, SLOT(paste()));
}

} // namespace

// At most one of m_riga and m_area is set. For any other widget both stay null: its typed keys are
// still filtered, while paste, drop, menu, middle button and input method events are left to it.
FiltroTasti::FiltroTasti(platform::Messaggi& messaggi, TipiFiltro tipi, QWidget* casella)
    : QObject(casella), m_messaggi(messaggi), m_tipi(std::move(tipi)),
      m_riga(qobject_cast<QLineEdit*>(casella)), m_area(qobject_cast<QPlainTextEdit*>(casella))
{
    casella->installEventFilter(this);
    if (m_area != nullptr) {
        m_area->viewport()->installEventFilter(this);
    }
}

void FiltroTasti::ImpostaLunghezzaMassima(int lunghezza)
{
    // Zero or less means no limit, both in Adatta and in Limita. Text already in the area is not
    // cut here but at its next change.
    m_lunghezzaMassima = lunghezza;
    if (m_area != nullptr) {
        // What no filter sees (a load, an undo) is cut too.
        connect(m_area, &QPlainTextEdit::textChanged, this, &FiltroTasti::Limita, Qt::UniqueConnection);
    }
}

bool FiltroTasti::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Tasto and Rilascio send their replacement events to the same object, so those come back
    // through here before the box sees them.
    if (m_inoltro) {
        return false;
    }
    switch (evento->type()) {
    case QEvent::KeyPress:
        return Tasto(oggetto, static_cast<QKeyEvent*>(evento));
    case QEvent::Drop:
        return (m_riga != nullptr || m_area != nullptr) &&
               Rilascio(oggetto, static_cast<QDropEvent*>(evento));
    case QEvent::ContextMenu: {
        // The policy is read from the box even when the event reached the area's viewport. A box
        // with another policy, such as a custom menu or none, keeps its own handling.
        const QWidget* casella = m_riga != nullptr ? static_cast<QWidget*>(m_riga) : m_area;
        if (casella == nullptr || casella->contextMenuPolicy() != Qt::DefaultContextMenu) {
            return false;
        }
        MenuContestuale(static_cast<QContextMenuEvent*>(evento));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The middle button pastes the selection where the system keeps one (X11).
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        if (mouse->button() != Qt::MiddleButton || (m_riga == nullptr && m_area == nullptr) ||
            SolaLettura() || !QGuiApplication::clipboard()->supportsSelection()) {
            return false;
        }
        // The old selection is dropped first, because Incolla would otherwise replace it; in an
        // area the cursor also moves to the point of the click.
        if (m_riga != nullptr) {
            m_riga->deselect();
        } else {
            m_area->setTextCursor(m_area->cursorForPosition(mouse->position().toPoint()));
        }
        Incolla(QClipboard::Selection);
        return true;
    }
    case QEvent::InputMethod:
        MetodoInserimento(static_cast<QInputMethodEvent*>(evento));
        // MetodoInserimento edits the event in place, so the box must still receive it.
        return false;
    default:
        return false;
    }
}

// The filters answer with a code: 0 swallows the key, the same code lets the original event
// through, and a different one is delivered as a new key event.
bool FiltroTasti::Tasto(QObject* oggetto, QKeyEvent* tasto)
{
    // Tested before the modifiers, since Ctrl+V would otherwise leave as an ordinary shortcut and
    // the box would paste unfiltered.
    if (tasto->matches(QKeySequence::Paste) && (m_riga != nullptr || m_area != nullptr)) {
        if (!SolaLettura()) {
            Incolla(QClipboard::Clipboard);
        }
        return true;
    }
    if (tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    int codice = 0;
    const QString testo = tasto->text();
    if (tasto->key() == Qt::Key_Backspace) {
        codice = TastoBackspace;
    } else if (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter) {
        codice = TastoInvio;
    } else if (testo.size() == 1 && testo.at(0).isPrint()) {
        codice = CodiceCarattere(testo.at(0));
    } else {
        return false;
    }

    const int risultato =
        FiltraCodice(m_messaggi, m_tipi, codice, tasto->modifiers().testFlag(Qt::KeypadModifier));
    if (risultato == 0) {
        return true;
    }
    const QChar sostituto = CarattereCodice(risultato);
    // Backspace and Enter skip the length and range checks; a line break that overfills an area is
    // cut back by Limita.
    if (risultato != TastoBackspace && risultato != TastoInvio && !SolaLettura()) {
        // A full text area takes no more keys, as a full line does not.
        if (m_area != nullptr && Adatta(QString(sostituto)).isEmpty()) {
            return true;
        }
        // A false here means that a range is set and the box is a line, so m_intervallo and m_riga
        // are used below without a test.
        if (!NelIntervallo(QString(sostituto))) {
            // Typed past the range, an amount stops at the largest one, the value the message
            // names; a text that arrives whole is refused whole.
            if (m_intervallo->decimali > 0) {
                // Inserting over a full selection replaces the whole content and can be undone,
                // whereas setText would clear the undo history.
                m_riga->selectAll();
                m_riga->insert(MassimoDigitato(*m_intervallo));
            }
            return true;
        }
    }
    if (risultato == codice) {
        return false;
    }
    // Deliver the changed character as if it had been typed, so that the box's undo, mask and
    // length limit treat it as any other key.
    QKeyEvent nuovo(QEvent::KeyPress, static_cast<int>(sostituto.toUpper().unicode()), tasto->modifiers(),
                    QString(sostituto), tasto->isAutoRepeat(), tasto->count());
    m_inoltro = true;
    // The guard clears the flag on every way out, an exception included; left set, it would switch
    // off all the filters of this box.
    const auto fine = qScopeGuard([this] { m_inoltro = false; });
    QCoreApplication::sendEvent(oggetto, &nuovo);
    return true;
}

void FiltroTasti::Incolla(QClipboard::Mode modo)
{
    const QString appunti = QGuiApplication::clipboard()->text(modo);
    if (appunti.isEmpty()) {
        // Nothing to filter: a line's own paste of nothing only removes its selection.
        if (m_riga != nullptr) {
            m_riga->insert(QString());
        }
        return;
    }
    // Filtering comes before fitting, so that refused characters take up no room: with three
    // places left and a filter that keeps digits, "a1b2" gives "12", where cutting first would
    // give "1".
    const QString filtrato = Adatta(FiltraTesto(m_messaggi, m_tipi, appunti));
    // When nothing is kept or the range refuses it, the box and its selection stay as they were.
    if (filtrato.isEmpty() || !NelIntervallo(filtrato)) {
        return;
    }
    Inserisci(filtrato);
}

bool FiltroTasti::Rilascio(QObject* oggetto, QDropEvent* rilascio)
{
    const QMimeData* dati = rilascio->mimeData();
    if (SolaLettura() || dati == nullptr || !dati->hasText()) {
        return false;
    }
    const QPoint punto = rilascio->position().toPoint();
    // A drop lands under the mouse and replaces no selection, so its own position goes to Adatta
    // and NelIntervallo.
    const int posizione =
        m_riga != nullptr ? m_riga->cursorPositionAt(punto) : m_area->cursorForPosition(punto).position();
    const QString testo = dati->text();
    const QString filtrato = Adatta(FiltraTesto(m_messaggi, m_tipi, testo), posizione);
    if (filtrato.isEmpty() || !NelIntervallo(filtrato, posizione)) {
        rilascio->ignore();
        return true;
    }
    if (filtrato == testo) {
        return false;
    }
    // The box drops the kept text itself, where and as it would have dropped the whole.
    QMimeData sostituto;
    sostituto.setText(filtrato);
    // The copy and its data live on the stack, which is enough because sendEvent returns only
    // after the box has handled the drop.
    QDropEvent copia(rilascio->position(), rilascio->possibleActions(), &sostituto, rilascio->buttons(),
                     rilascio->modifiers());
    copia.setDropAction(rilascio->dropAction());
    {
        m_inoltro = true;
        const auto fine = qScopeGuard([this] { m_inoltro = false; });
        QCoreApplication::sendEvent(oggetto, &copia);
    }
    // The drag's source learns the outcome from the original event, so the box's answer is copied
    // back to it.
    rilascio->setDropAction(copia.dropAction());
    rilascio->setAccepted(copia.isAccepted());
    return true;
}

void FiltroTasti::MenuContestuale(const QContextMenuEvent* evento)
{
    QMenu* menu =
        m_riga != nullptr ? m_riga->createStandardContextMenu() : m_area->createStandardContextMenu();
    // The box's own paste skips the filters: ours takes its place, caption and state.
    for (QAction* azione : menu->actions()) {
        if (AzioneIncolla(azione, m_riga)) {
            auto* incolla = new QAction(azione->icon(), azione->text(), menu);
            incolla->setObjectName(QStringLiteral("edit-paste"));
            incolla->setEnabled(azione->isEnabled());
            connect(incolla, &QAction::triggered, this, [this] { Incolla(QClipboard::Clipboard); });
            menu->insertAction(azione, incolla);
            delete azione;
            break;
        }
    }
    // popup returns at once, so the menu has to delete itself when closed; the new action is its
    // child and goes with it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(evento->globalPos());
}

void FiltroTasti::MetodoInserimento(QInputMethodEvent* evento) const
{
    const QString testo = evento->commitString();
    // Text still being composed is in the preedit string, not here, and is filtered once it is
    // committed.
    if (testo.isEmpty() || SolaLettura() || (m_riga == nullptr && m_area == nullptr)) {
        return;
    }
    QString filtrato = Adatta(FiltraTesto(m_messaggi, m_tipi, testo));
    if (!filtrato.isEmpty() && !NelIntervallo(filtrato)) {
        // A number out of range is refused whole, but the event still reaches the box with an
        // empty commit.
        filtrato.clear();
    }
    if (filtrato != testo) {
        evento->setCommitString(filtrato, evento->replacementStart(), evento->replacementLength());
    }
}

bool FiltroTasti::SolaLettura() const
{
    if (m_riga != nullptr) {
        return m_riga->isReadOnly();
    }
    return m_area != nullptr && m_area->isReadOnly();
}

// Returns the start and end of the stretch to be replaced, equal when nothing is: with "34"
// selected in "12345" it gives {2, 4}.
std::pair<int, int> FiltroTasti::Destinazione(int posizione) const
{
    if (posizione >= 0) {
        return {posizione, posizione};
    }
    if (m_riga != nullptr) {
        if (m_riga->hasSelectedText()) {
            const int inizio = m_riga->selectionStart();
            return {inizio, inizio + static_cast<int>(m_riga->selectedText().size())};
        }
        return {m_riga->cursorPosition(), m_riga->cursorPosition()};
    }
    if (m_area != nullptr) {
        const QTextCursor cursore = m_area->textCursor();
        return {cursore.selectionStart(), cursore.selectionEnd()};
    }
    return {0, 0};
}

QString FiltroTasti::Adatta(const QString& testo, int posizione) const
{
    // A line comes back uncut, since its own maxLength applies on insertion.
    if (m_area == nullptr || m_lunghezzaMassima <= 0) {
        return testo;
    }
    const auto [inizio, fine] = Destinazione(posizione);
    // Characters about to be replaced do not count: with a limit of 10, 9 characters present and 3
    // selected, resto is 6 and 4 more fit.
    const int resto = static_cast<int>(m_area->toPlainText().size()) - (fine - inizio);
    // The floor at zero matters when the area is already over its limit: QString::left returns the
    // whole string for a negative length.
    return testo.left(std::max(0, m_lunghezzaMassima - resto));
}

// A refusal beeps and shows its message here, so callers ask once for each insertion and add no
// message of their own. A line with an input mask is not checked.
bool FiltroTasti::NelIntervallo(const QString& inserito, int posizione) const
{
    if (!m_intervallo || m_riga == nullptr || !m_riga->inputMask().isEmpty()) {
        return true;
    }
    const auto [inizio, fine] = Destinazione(posizione);
    const QString attuale = m_riga->text();
    // Only what the line's maxLength would let in is judged: with a maximum of 6, 4 characters
    // present and 2 selected, 4 can enter.
    const int spazio = std::max(0, m_riga->maxLength() - static_cast<int>(attuale.size()) + (fine - inizio));
    // Builds the content as it would be afterwards: "9" over the "25" of "1250" gives "190".
    const QString risultato = attuale.left(inizio) + inserito.left(spazio) + attuale.mid(fine);
    const QString rifiuto = VerificaIntervallo(risultato, *m_intervallo);
    if (rifiuto.isEmpty()) {
        return true;
    }
    m_messaggi.Beep();
    m_messaggi.Mostra(rifiuto, TitoloCampoNumerico, platform::Icona::Informazione);
    return false;
}

void FiltroTasti::Inserisci(const QString& testo)
{
    if (m_riga != nullptr) {
        // As the line's own paste: one undo step, the selection replaced, mask and length kept.
        m_riga->insert(testo);
    } else if (m_area != nullptr) {
        m_area->insertPlainText(testo);
        m_area->ensureCursorVisible();
    }
}

void FiltroTasti::Limita()
{
    const QString testo = m_area->toPlainText();
    if (m_lunghezzaMassima <= 0 || testo.size() <= m_lunghezzaMassima) {
        return;
    }
    QTextCursor cursore = m_area->textCursor();
    const int posizione = std::min<int>(cursore.position(), m_lunghezzaMassima);
    // setPlainText emits textChanged and so calls this method again; the text then has exactly the
    // maximum length and the nested call returns at the size test. It also resets the cursor,
    // which is why the position was saved, clamped to the new end.
    m_area->setPlainText(testo.left(m_lunghezzaMassima));
    cursore = m_area->textCursor();
    cursore.setPosition(posizione);
    m_area->setTextCursor(cursore);
}

FiltroTasti* InstallaFiltroTasti(QWidget* casella, platform::Messaggi& messaggi, TipoFiltro tipo)
{
    return new FiltroTasti(messaggi, {tipo}, casella);
}

FiltroTasti* InstallaFiltroTasti(QWidget* casella, platform::Messaggi& messaggi, TipiFiltro tipi)
{
    return new FiltroTasti(messaggi, std::move(tipi), casella);
}

} // namespace frame
