#pragma once

#include <QObject>

#include "platform/Messaggi.h"

class QEvent;
class QLineEdit;

namespace frame {

enum class TipoFiltro
{
    Descrittivo,
    Maiuscolo,
    Numerico,
    Importo,
    Intero,
    SoloNumeri
};

// Runs the typed characters of a box through one of the key filters: a printable character,
// Backspace or Enter is kept, swallowed, or replaced by the character the filter gives back
// (the keypad's "." becomes "," in an amount box). Keys without text and shortcuts with Ctrl, Alt or Meta
// pass untouched.
class FiltroTasti : public QObject
{
    Q_OBJECT

public:
    FiltroTasti(platform::Messaggi& messaggi, TipoFiltro tipo, QObject* parent = nullptr);

    TipoFiltro Tipo() const { return m_tipo; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // tastierino: the key comes from the numeric keypad.
    int Filtra(int codice, bool tastierino = false);

    platform::Messaggi& m_messaggi;
    TipoFiltro m_tipo;
    // Set while the replacement key is delivered, so that it is not filtered again.
    bool m_inoltro = false;
};

// Installs a filter owned by the box. The messages outlive the box.
FiltroTasti* InstallaFiltroTasti(QLineEdit* casella, platform::Messaggi& messaggi, TipoFiltro tipo);

} // namespace frame
