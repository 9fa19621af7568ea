#include "frame/ui/AvanzamentoAvvio.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QWindow>

#include "frame/ui/Avvio.h"
#include "frame/ui/ControlliCampo.h"
#include "platform/ui/InteraSulloSchermo.h"

namespace frame {

namespace {

constexpr qint64 kIntervalloDisegno = 50;
// How long a load's progress window waits to be on the screen before the load goes on without it: it
// goes on as soon as the window is there. A busy window manager (KWin) may be slow to grow its frame
// round the window, and what it frames after the load began stays black to the load's end.
constexpr qint64 AttesaSulloSchermo = 5000;

} // namespace

AvanzamentoAvvio::AvanzamentoAvvio(Avvio& avvio) : m_avvio(avvio)
{
    m_ultimoDisegno.start();
}

AvanzamentoAvvio::~AvanzamentoAvvio()
{
    while (m_cursori > 0) {
        CursoreAttesa(false);
    }
}

void AvanzamentoAvvio::File(const QString& percorso)
{
    m_avvio.lblFile->setText(percorso);
    m_avvio.lblFile->repaint();
}

void AvanzamentoAvvio::Tabella(const QString& nome)
{
    m_avvio.lblTabe->setText(nome);
    m_avvio.lblTabe->repaint();
}

void AvanzamentoAvvio::TestoRecord(const QString& testo)
{
    m_avvio.lblNRec->setText(testo.trimmed());
    if (m_ultimoDisegno.elapsed() >= kIntervalloDisegno) {
        m_avvio.lblNRec->repaint();
        AggiornaBarra(true);
        m_ultimoDisegno.restart();
    }
}

void AvanzamentoAvvio::Barra(int minimo, int massimo, int valore)
{
    m_minimo = minimo;
    m_massimo = massimo;
    m_valore = valore;
    AggiornaBarra(true);
}

void AvanzamentoAvvio::Avanza()
{
    ++m_valore;
    AggiornaBarra(false);
}

// The bar shows an empty range (no line counted) as an empty bar rather than a busy one, and
// never goes past its end.
void AvanzamentoAvvio::AggiornaBarra(bool subito)
{
    QProgressBar* barra = m_avvio.pbCaricaDB;
    barra->setRange(m_minimo, std::max(m_massimo, m_minimo + 1));
    barra->setValue(std::clamp(m_valore, barra->minimum(), barra->maximum()));
    if (subito) {
        barra->repaint();
    }
}

void AvanzamentoAvvio::MostraAttesa(bool visibile)
{
    if (visibile) {
        m_avvio.ImpostaTestoAttesa(TestoControlloDati);
    }
    m_avvio.Panel_Attesa->setVisible(visibile);
    QCoreApplication::processEvents();
}

void AvanzamentoAvvio::NascondiFinestra()
{
    m_avvio.hide();
}

void AvanzamentoAvvio::MostraFinestra(const QString& didascalia, const QString& titolo,
                                      const QString& attendere)
{
    ImpostaTesti(didascalia, titolo, attendere);
    MostraDipinta();
}

void AvanzamentoAvvio::MostraFinestraConAttesa(const QString& didascalia, const QString& titolo,
                                               const QString& attendere, const QString& pannello)
{
    // The panel makes the window taller. On the screen already (a load showed it), the window is taken
    // off and shown again at its new size: a window that grows on the screen while a window manager
    // places it may be put at the screen's corner.
    if (m_avvio.isVisible() && !m_avvio.Panel_Attesa->isVisible()) {
        m_avvio.hide();
    }
    ImpostaTesti(didascalia, titolo, attendere);
    m_avvio.ImpostaTestoAttesa(pannello);
    m_avvio.Panel_Attesa->setVisible(true);
    // Nothing to wait for: the work runs beside an event loop that paints the window whenever the
    // screen asks, however late a window manager frames it.
    if (!m_avvio.isVisible()) {
        m_avvio.adjustSize();
        CentraSu(m_avvio, nullptr);
        m_avvio.show();
    }
}

void AvanzamentoAvvio::ImpostaTesti(const QString& didascalia, const QString& titolo,
                                    const QString& attendere)
{
    m_avvio.setWindowTitle(didascalia);
    if (!titolo.isNull()) {
        m_avvio.lblTitolo->setText(titolo);
    }
    if (!attendere.isNull()) {
        m_avvio.Label4->setText(attendere);
    }
}

void AvanzamentoAvvio::MostraDipinta()
{
    if (!m_avvio.isVisible()) {
        // At its size, in the middle of the screen; and painted once it is on the screen whole: the load
        // that follows lets no event through, and a window mapped meanwhile by a window manager stays
        // blank (black) until the load is over, as does the part a frame still growing round it hides.
        m_avvio.adjustSize();
        CentraSu(m_avvio, nullptr);
        m_avvio.show();
        const QDeadlineTimer attesa(AttesaSulloSchermo);
        while (!platform::InteraSulloSchermo(m_avvio) && !attesa.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        }
    }
    m_avvio.repaint();
    QCoreApplication::processEvents();
}

void AvanzamentoAvvio::CursoreAttesa(bool attivo)
{
    if (attivo) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_cursori;
    } else if (m_cursori > 0) {
        QGuiApplication::restoreOverrideCursor();
        --m_cursori;
    }
}

AttesaManutenzione AttesaManutenzioneAvvio(std::function<AvanzamentoAvvio&()> finestra)
{
    AttesaManutenzione attesa;
    attesa.Mostra = [finestra] {
        AvanzamentoAvvio& avanzamento = finestra();
        avanzamento.CursoreAttesa(true);
        avanzamento.MostraFinestraConAttesa(TitoloFinestraManutenzione, TitoloManutenzione,
                                            AttendereManutenzione, PannelloManutenzione);
    };
    attesa.Nascondi = [finestra] {
        AvanzamentoAvvio& avanzamento = finestra();
        avanzamento.MostraAttesa(false);
        avanzamento.CursoreAttesa(false);
        avanzamento.NascondiFinestra();
    };
    return attesa;
}

} // namespace frame
