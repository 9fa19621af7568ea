#pragma once

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QString>
#include <QWidget>

namespace frame {

// Names a control as it is built, so it can be found by name later.
template <typename T> T* Controllo(T* controllo, const QString& nome)
{
    controllo->setObjectName(nome);
    return controllo;
}

// The hourglass for as long as the work runs, whatever way it ends.
class Clessidra
{
public:
    Clessidra() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Clessidra() { QGuiApplication::restoreOverrideCursor(); }
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;
};

// Fits the height of a shown window to its contents each time they change (a row that appears or
// goes, a longer word-wrapped text), keeping its width. Qt by itself grows a window only to its
// layout's minimum size, which leaves out the lines of word-wrapped texts: they would be cut and
// overlap the controls below them.
class AltezzaAdattata : public QObject
{
public:
    explicit AltezzaAdattata(QWidget& finestra) : QObject(&finestra), m_finestra(finestra)
    {
        finestra.installEventFilter(this);
    }

    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        // Before the first showing Qt sizes the window itself, word-wrapped texts included.
        if (oggetto == &m_finestra && evento->type() == QEvent::LayoutRequest && m_finestra.isVisible()) {
            Adatta();
        }
        return false;
    }

private:
    void Adatta()
    {
        QLayout* layout = m_finestra.layout();
        if (layout == nullptr) {
            return;
        }
        layout->activate();
        const int altezza = layout->hasHeightForWidth() ? layout->totalHeightForWidth(m_finestra.width())
                                                        : layout->totalSizeHint().height();
        if (altezza > 0 && altezza != m_finestra.height()) {
            m_finestra.resize(m_finestra.width(), std::max(altezza, m_finestra.minimumHeight()));
        }
    }

    QWidget& m_finestra;
};

// The failure message: the fixed text, and on a second line what went wrong when it is known.
inline QString ConMotivo(const QString& testo, const QString& motivo)
{
    return motivo.isEmpty() ? testo : testo + QLatin1Char('\n') + motivo;
}

} // namespace frame
