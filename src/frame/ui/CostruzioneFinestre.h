#pragma once

#include <algorithm>
#include <initializer_list>

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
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

// A caption.
inline QLabel* Etichetta(const QString& testo, const QString& nome)
{
    return Controllo(new QLabel(testo), nome);
}

// A sunken box that shows a value, as the criteria of the working windows do.
inline QLabel* EtichettaValore(const QString& nome)
{
    auto* etichetta = Controllo(new QLabel, nome);
    etichetta->setFrameShape(QFrame::StyledPanel);
    etichetta->setFrameShadow(QFrame::Sunken);
    return etichetta;
}

// The value boxes of the criteria show their text between blanks.
inline QString TraSpazi(const QString& testo)
{
    return QLatin1Char(' ') + testo + QLatin1Char(' ');
}

// The caption of the criteria's period box: the call's period label up to its colon
// ("Trimestre Solare :" gives "Trimestre Solare "), the whole label when it has none.
inline QString DidascaliaPeriodo(const QString& etichettaPeriodo)
{
    const qsizetype duepunti = etichettaPeriodo.indexOf(QLatin1Char(':'));
    return (duepunti >= 0 ? etichettaPeriodo.left(duepunti) : etichettaPeriodo) + QLatin1Char(' ');
}

// Caption and value pairs side by side, so many to a row, the value columns taking the spare width.
inline void DisponiCoppie(QGridLayout& griglia, const QList<QPair<QLabel*, QLabel*>>& coppie, int perRiga)
{
    for (int i = 0; i < coppie.size(); ++i) {
        griglia.addWidget(coppie[i].first, i / perRiga, (i % perRiga) * 2);
        griglia.addWidget(coppie[i].second, i / perRiga, (i % perRiga) * 2 + 1);
    }
    for (int colonna = 1; colonna < perRiga * 2; colonna += 2) {
        griglia.setColumnStretch(colonna, 1);
    }
}

// The town row of a seat: the picker button, the town, its ISTAT code and its province.
inline QHBoxLayout* RigaComune(QWidget* scegli, QLabel* comune, QLabel* codIstat, QLabel* provincia, QWidget* parent)
{
    auto* riga = new QHBoxLayout;
    riga->addWidget(scegli);
    riga->addWidget(comune, 1);
    riga->addWidget(new QLabel(QStringLiteral("codice istat"), parent));
    riga->addWidget(codIstat);
    riga->addWidget(new QLabel(QStringLiteral("Prov."), parent));
    riga->addWidget(provincia);
    return riga;
}

// Tab meets these controls one after the other, in the order they are drawn, whatever order they
// were built in.
inline void OrdineTab(std::initializer_list<QWidget*> controlli)
{
    QWidget* precedente = nullptr;
    for (QWidget* controllo : controlli) {
        if (precedente != nullptr) {
            QWidget::setTabOrder(precedente, controllo);
        }
        precedente = controllo;
    }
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
// overlap the controls below them. A window opened taller than it needs (its grids take the
// spare room) may ask only to grow.
class AltezzaAdattata : public QObject
{
public:
    explicit AltezzaAdattata(QWidget& finestra, bool soloCrescita = false)
        : QObject(&finestra), m_finestra(finestra), m_soloCrescita(soloCrescita)
    {
        finestra.installEventFilter(this);
    }

    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        // Fitted as it is shown, before it is mapped, so that it opens at its size (a window given a size
        // of its own is not fitted by Qt); then each time its contents change, and each time the user or
        // the window manager gives it another width (the X server's late answers to the program's own
        // requests never reach it: platform::PreparaLaMostra). A width below the least the window allows is
        // one of a moment (KWin's 1x1 as it frames a window). Before the first showing Qt sizes a window
        // given none itself, word-wrapped texts included.
        if (oggetto != &m_finestra) {
            return false;
        }
        if ((evento->type() == QEvent::Show && !evento->spontaneous()) ||
            (evento->type() == QEvent::LayoutRequest && m_finestra.isVisible()) ||
            (evento->type() == QEvent::Resize && evento->spontaneous() && m_finestra.isVisible() &&
             m_finestra.width() != m_larghezza && m_finestra.width() >= m_finestra.minimumWidth())) {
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
        m_larghezza = m_finestra.width();
        layout->activate();
        const int altezza = layout->hasHeightForWidth() ? layout->totalHeightForWidth(m_finestra.width())
                                                        : layout->totalSizeHint().height();
        if (altezza > 0 &&
            (altezza > m_finestra.height() || (!m_soloCrescita && altezza < m_finestra.height()))) {
            m_finestra.resize(m_finestra.width(), std::max(altezza, m_finestra.minimumHeight()));
        }
    }

    QWidget& m_finestra;
    bool m_soloCrescita;
    // The width the height was last fitted at.
    int m_larghezza = -1;
};

// The failure message: the fixed text, and on a second line what went wrong when it is known.
inline QString ConMotivo(const QString& testo, const QString& motivo)
{
    return motivo.isEmpty() ? testo : testo + QLatin1Char('\n') + motivo;
}

} // namespace frame
