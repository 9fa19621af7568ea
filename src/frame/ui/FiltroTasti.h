#pragma once

#include <optional>

#include <QClipboard>
#include <QObject>

#include "frame/RegoleFiltri.h"
#include "platform/Messaggi.h"

class QContextMenuEvent;
class QDropEvent;
class QEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace frame {

// The key filters of a box, for every way text gets into it: typed keys, paste (Ctrl+V,
// Shift+Insert, the context menu, the middle button), drop and input methods all meet the same
// rules (frame/RegoleFiltri.h). A typed character is kept, swallowed, or replaced by the
// character the filters give back (the keypad's "." becomes "," in an amount box); a text that arrives whole
// keeps what the same rules keep, and the first refusal is told once. A number box with a range
// refuses whatever would make its number too large for the field; typed past it, an amount box
// holds the largest amount its message names. Keys without text and other
// shortcuts with Ctrl, Alt or Meta pass untouched.
class FiltroTasti : public QObject
{
    Q_OBJECT

public:
    // Installs itself on the box, and on a text area's viewport, which receives the area's drops
    // and clicks; the box owns it. The messages outlive the box.
    FiltroTasti(platform::Messaggi& messaggi, TipiFiltro tipi, QWidget* casella);

    const TipiFiltro& Tipi() const { return m_tipi; }
    void ImpostaIntervallo(const IntervalloCampo& intervallo) { m_intervallo = intervallo; }
    const std::optional<IntervalloCampo>& Intervallo() const { return m_intervallo; }
    // A text area has no length limit of its own: this one takes no more, however the text comes.
    void ImpostaLunghezzaMassima(int lunghezza);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    bool Tasto(QObject* oggetto, QKeyEvent* tasto);
    void Incolla(QClipboard::Mode modo);
    bool Rilascio(QObject* oggetto, QDropEvent* rilascio);
    void MenuContestuale(const QContextMenuEvent* evento);
    void MetodoInserimento(QInputMethodEvent* evento) const;
    bool SolaLettura() const;
    // Where a text goes: the selection it replaces, or the drop's position.
    std::pair<int, int> Destinazione(int posizione) const;
    // What of the text fits the box's length limit at its destination.
    QString Adatta(const QString& testo, int posizione = -1) const;
    // True when the number the box would hold is within the field's range; otherwise tells why.
    bool NelIntervallo(const QString& inserito, int posizione = -1) const;
    void Inserisci(const QString& testo);
    void Limita();

    platform::Messaggi& m_messaggi;
    TipiFiltro m_tipi;
    QLineEdit* m_riga = nullptr;
    QPlainTextEdit* m_area = nullptr;
    std::optional<IntervalloCampo> m_intervallo;
    int m_lunghezzaMassima = 0;
    // Set while a changed key or drop is delivered, so that it is not filtered again.
    bool m_inoltro = false;
};

// Installs the filters on a box (a line, a text area or another widget that takes keys).
FiltroTasti* InstallaFiltroTasti(QWidget* casella, platform::Messaggi& messaggi, TipoFiltro tipo);
// Several filters, each seeing what the one before it kept.
FiltroTasti* InstallaFiltroTasti(QWidget* casella, platform::Messaggi& messaggi, TipiFiltro tipi);

} // namespace frame
