/*
 * Helpers used to build and run transmission windows: picture buttons with captions, the project
 * frame, the e-mail box's handling, the wait panel and the version check before a copy. Two event
 * filters do the input work; each is a child of the widget it watches, so it needs no other owner.
 * The e-mail box reads on focus the registry value that SalvaIndirizzo writes.
 * VersionePrimaDellaCopia ties the rest together: it asks, runs ControllaVersione inside an
 * AttesaInFinestra, then reports or asks again.
 */
#include "transmission/ui/ComandiTrasmissione.h"

#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QStyle>
#include <QToolButton>

#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"

namespace transmission {

namespace {

const QString ChiaveEMail = QStringLiteral("E-Mail");

// Passes a click on a caption to its button.
class ClicDidascalia : public QObject
{
public:
    // The caption is the parent, so the filter is deleted with it and callers may drop the pointer
    // that new returns.
    ClicDidascalia(QLabel* didascalia, QToolButton* pulsante) : QObject(didascalia), m_pulsante(pulsante)
    {
        didascalia->installEventFilter(this);
    }

    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        (void)oggetto;
        // While the button is disabled the release falls through to the label as an ordinary
        // event. Otherwise it is consumed here, and click() emits the button's own clicked signal,
        // so windows connect only the button.
        if (evento->type() == QEvent::MouseButtonRelease && m_pulsante->isEnabled()) {
            m_pulsante->click();
            return true;
        }
        return false;
    }

private:
    QToolButton* m_pulsante;
};

// The box's focus handler.
class IndirizzoAlFuoco : public QObject
{
public:
    IndirizzoAlFuoco(platform::Contesto& ctx, QLineEdit* casella)
        : QObject(casella), m_ctx(ctx), m_casella(casella)
    {
        casella->installEventFilter(this);
    }

    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        (void)oggetto;
        if (evento->type() == QEvent::FocusOut) {
            // Leaving the box records why the focus went. The next FocusIn reads that answer, so a
            // switch to another window and back does not count as a new visit.
            m_soloFinestra = !frame::FocusDellUtente(evento);
            return false;
        }
        // The window only getting the keyboard back: what the user typed stays.
        if (evento->type() == QEvent::FocusIn && !std::exchange(m_soloFinestra, false)) {
            // The registry is read again at each such visit, so text typed but never confirmed
            // gives way to the last saved address, or to the prompt when none is saved.
            m_casella->setText(m_ctx.registro.Leggi(platform::Registro::SezionePrincipale, ChiaveEMail,
                                                    QStringLiteral("Indirizzo E-Mail...")));
            // A click would move the caret after the focus: the selection waits for it.
            QTimer::singleShot(0, m_casella, [casella = m_casella] { casella->selectAll(); });
            // Selects at once as well, for focus that arrives without a click. The delayed call
            // has the box as its context object, so Qt drops it if the box is destroyed first.
            m_casella->selectAll();
        }
        return false;
    }

private:
    platform::Contesto& m_ctx;
    QLineEdit* m_casella;
    // Set by FocusOut and put back to false by the FocusIn that reads it. It starts false so that
    // the very first focus loads the address.
    bool m_soloFinestra = false;
};

} // namespace

void MostraIndirizzoAlFuoco(platform::Contesto& ctx, QLineEdit* casella)
{
    new IndirizzoAlFuoco(ctx, casella);
}

void SalvaIndirizzo(platform::Contesto& ctx, const QString& indirizzo)
{
    ctx.registro.Scrivi(platform::Registro::SezionePrincipale, ChiaveEMail, indirizzo);
}

QLabel* CreaPannelloAttesa(QWidget* parent, const QString& testo)
{
    auto* pannello = frame::Controllo(new QLabel(testo, parent), QStringLiteral("Panel_Attesa"));
    pannello->setFrameShape(QFrame::Box);
    pannello->setAlignment(Qt::AlignCenter);
    pannello->setMargin(8);
    // Hidden from the start, so the layout reserves no room for it until a wait shows it.
    pannello->hide();
    return pannello;
}

QString TestoAttesaVersione()
{
    return QStringLiteral("Controllo della versione del programma in corso...\nAttendere la risposta del server.");
}

// Disables the direct children only, because Qt disables their descendants with them. Children
// already disabled are left off the list, otherwise the destructor would enable controls the
// window had turned off itself. Child dialogs are windows of their own and are skipped.
AttesaInFinestra::AttesaInFinestra(QWidget& finestra, QLabel& pannello, const QString& testo) : m_pannello(&pannello)
{
    // The window itself stays enabled, so that its panel is not drawn greyed.
    for (QWidget* figlio : finestra.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (figlio != &pannello && figlio->isEnabled() && !figlio->isWindow()) {
            figlio->setEnabled(false);
            m_disabilitati.append(figlio);
        }
    }
    pannello.setText(testo);
    pannello.show();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The caller is about to block the event loop, so the panel has to be painted now. User input
    // is held back in the queue meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Pops the one cursor the constructor pushed; override cursors form a stack, so the two calls must
// stay paired. Panel and children are held by QPointer, since events handled during the wait may
// have destroyed any of them.
AttesaInFinestra::~AttesaInFinestra()
{
    QGuiApplication::restoreOverrideCursor();
    if (m_pannello != nullptr) {
        m_pannello->hide();
    }
    for (const QPointer<QWidget>& figlio : m_disabilitati) {
        if (figlio != nullptr) {
            figlio->setEnabled(true);
        }
    }
}

VoceComando CreaVoce(QWidget* parent, const QString& nomePulsante, const QString& immagine,
                     const QString& nomeDidascalia, const QString& testo, bool didascaliaAttiva)
{
    VoceComando voce;
    voce.pulsante = frame::Controllo(new QToolButton(parent), nomePulsante);
    const QPixmap figura = frame::Immagini::Immagine(immagine);
    // A picture that cannot be found gives a null pixmap; the style's apply icon then keeps the
    // button from being blank.
    voce.pulsante->setIcon(figura.isNull() ? parent->style()->standardIcon(QStyle::SP_DialogApplyButton)
                                           : QIcon(figura));
    voce.pulsante->setIconSize(QSize(32, 32));
    voce.pulsante->setAccessibleName(testo);
    voce.didascalia = frame::Controllo(new QLabel(testo, parent), nomeDidascalia);
    voce.didascalia->setWordWrap(true);
    if (didascaliaAttiva) {
        voce.didascalia->setCursor(Qt::PointingHandCursor);
        new ClicDidascalia(voce.didascalia, voce.pulsante);
    }
    return voce;
}

CriteriProgetto CreaCriteriProgetto(QWidget* parent, const platform::Contesto& ctx, const QString& titolo)
{
    CriteriProgetto criteri;
    criteri.riquadro = frame::Controllo(new QGroupBox(titolo, parent), QStringLiteral("fraCriteri"));
    auto* griglia = new QGridLayout(criteri.riquadro);
    const std::pair<const char*, QLabel**> righe[] = {{"Direttiva", &criteri.lblDirettiva},
                                                      {"Anno gestione", &criteri.lblAnnoGestione},
                                                      {"Num. Pratica", &criteri.lblNumPratica}};
    // Object names by column, in the same order as righe: column 0 puts "Direttiva" in row 0 and
    // lblDirettiva in row 1. A new entry must go into both arrays at the same place.
    const char* nomi[] = {"lblDirettiva", "lblAnnoGestione", "lblNumPratica"};
    int colonna = 0;
    for (const auto& [didascalia, valore] : righe) {
        griglia->addWidget(new QLabel(QString::fromUtf8(didascalia), criteri.riquadro), 0, colonna);
        *valore = frame::EtichettaValore(QString::fromLatin1(nomi[colonna]));
        // The value label is made without a parent; adding it to the frame's layout gives it one.
        griglia->addWidget(*valore, 1, colonna);
        griglia->setColumnStretch(colonna, 1);
        ++colonna;
    }
    criteri.lblDirettiva->setText(frame::TraSpazi(ctx.CodDiret.trimmed()));
    criteri.lblAnnoGestione->setText(frame::TraSpazi(ctx.AnnGest));
    criteri.lblNumPratica->setText(frame::TraSpazi(ctx.NumPratica));
    return criteri;
}

// Declining the check does not stop the copy: it returns true without running it. When the check
// fails, the second answer is the result, so only a refusal there gives false.
bool VersionePrimaDellaCopia(platform::Contesto& ctx, QWidget& finestra, QLabel& pannello,
                             VarianteVersione variante, const QString& domanda, const QString& nonAbilitata)
{
    const QString titolo = QStringLiteral("Controllo Versione");
    if (ctx.messaggi.Mostra(domanda, titolo, platform::Icona::Nessuna, platform::Pulsanti::SiNo) !=
        platform::Risposta::Si) {
        return true;
    }
    bool abilitata = false;
    {
        // The inner block ends the wait before a message box opens, so the normal cursor and the
        // enabled controls are back by then.
        const AttesaInFinestra attesa(finestra, pannello, TestoAttesaVersione());
        abilitata = ControllaVersione(ctx, variante);
    }
    if (abilitata) {
        ctx.messaggi.Mostra(QStringLiteral("La presente versione dell'applicativo è abilitata alla trasmissione."),
                            titolo, platform::Icona::Informazione);
        return true;
    }
    return ctx.messaggi.Mostra(nonAbilitata, titolo, platform::Icona::Critico, platform::Pulsanti::SiNo) ==
           platform::Risposta::Si;
}

} // namespace transmission
