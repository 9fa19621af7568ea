/*
 * Reads, clears, colours and checks input boxes of several widget kinds, and places windows over
 * one another. The required-field checks share one pattern: read the text whatever the widget, and
 * on failure drop any busy cursor, show the message and focus the box. Masked boxes are read by
 * what they display, so that unfilled places stay visible to the date check and to the caret rule.
 * Amount boxes are rewritten only when their text parses and can be formatted.
 */
#include "frame/ui/ControlliCampo.h"

#include <algorithm>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include "frame/FiltriInput.h"
#include "frame/Formattazione.h"
#include "platform/Errore.h"
#include "platform/ui/PostoFinestre.h"

namespace frame {

namespace {

const QString kTitoloVerifica = QStringLiteral("Verifica dati");

// Tries each known widget class in turn, because they share no common text accessor. The last
// resort is the "text" property; a widget without one gives an empty string and so counts as not
// filled.
QString TestoCasella(const QWidget* casella)
{
    if (const auto* riga = qobject_cast<const QLineEdit*>(casella)) {
        return riga->text();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(casella)) {
        return combo->currentText();
    }
    if (const auto* testo = qobject_cast<const QPlainTextEdit*>(casella)) {
        return testo->toPlainText();
    }
    if (const auto* testo = qobject_cast<const QTextEdit*>(casella)) {
        return testo->toPlainText();
    }
    return casella->property("text").toString();
}

void SvuotaCasella(QWidget* casella)
{
    if (auto* riga = qobject_cast<QLineEdit*>(casella)) {
        riga->clear();
    } else if (auto* combo = qobject_cast<QComboBox*>(casella)) {
        // A fixed-choice combo has no edit text to clear, so it is emptied by selecting no entry.
        if (combo->isEditable()) {
            combo->setEditText(QString());
        } else {
            combo->setCurrentIndex(-1);
        }
    } else if (auto* testo = qobject_cast<QPlainTextEdit*>(casella)) {
        testo->clear();
    } else if (auto* testo = qobject_cast<QTextEdit*>(casella)) {
        testo->clear();
    } else {
        casella->setProperty("text", QString());
    }
}

void ColoraSfondo(QWidget* casella, const QColor& colore)
{
    QPalette tavolozza = casella->palette();
    // Every colour group, so that a disabled box shows the grey too.
    tavolozza.setColor(QPalette::Base, colore);
    casella->setPalette(tavolozza);
}

// The message box that follows must show the normal pointer, not a busy one.
void RipristinaCursore()
{
    // Override cursors form a stack, so one restore might only uncover another busy cursor. A
    // Clessidra still alive at this point does no harm later: restoring with an empty stack does
    // nothing.
    while (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::restoreOverrideCursor();
    }
}

// The tab widget whose page is the given widget, or null.
QTabWidget* SchedeDellaPagina(QWidget* pagina)
{
    if (pagina == nullptr) {
        return nullptr;
    }
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
    // grandparent, not its parent. The indexOf test confirms that the widget really is one of its
    // pages.
    auto* pila = qobject_cast<QStackedWidget*>(pagina->parentWidget());
    auto* schede = pila != nullptr ? qobject_cast<QTabWidget*>(pila->parentWidget()) : nullptr;
    return schede != nullptr && schede->indexOf(pagina) >= 0 ? schede : nullptr;
}

// Matches "tab" anywhere in the name and in either case, so "Tabella1" passes as well as
// "TabDati".
bool NomeDiScheda(const QWidget* contenitore)
{
    return contenitore != nullptr && contenitore->objectName().toUpper().contains(QLatin1String("TAB"));
}

// Thousands separators that the amount format puts in a value, as the caret moves past them.
// Negative values move the caret as far as the largest ones.
int SeparatoriMigliaia(double valore)
{
    // The result is a count of points: 999 gives 0, 1234 gives 1 and 1234567 gives 2. The 4 for
    // negatives may be too many, which works because FormattaCasellaImporto caps the caret at the
    // text's end.
    if (valore < 0) {
        return 4;
    }
    if (valore < 1e3) {
        return 0;
    }
    if (valore < 1e6) {
        return 1;
    }
    if (valore < 1e9) {
        return 2;
    }
    if (valore < 1e12) {
        return 3;
    }
    return 4;
}

} // namespace

bool ControllaCampoObbligatorio(platform::Messaggi& messaggi, QWidget* casella, const QString& messaggio)
{
    if (!TestoCasella(casella).isEmpty()) {
        return true;
    }
    RipristinaCursore();
    messaggi.Mostra(messaggio, kTitoloVerifica, platform::Icona::Critico, platform::Pulsanti::Ok);
    casella->setFocus();
    return false;
}

// ctx.SchedaErrore is only read here, so the caller must set it to the box's tab index beforehand.
bool VerificaCampoObbligatorio(platform::Contesto& ctx, QWidget* casella, const QString& messaggio)
{
    if (!casella->isEnabled() || !TestoCasella(casella).isEmpty()) {
        return true;
    }
    RipristinaCursore();
    ctx.messaggi.Mostra(messaggio, kTitoloVerifica, platform::Icona::Critico, platform::Pulsanti::Ok);
    // A box on a tab page: the name telling so may be the page's or the tab widget's.
    QWidget* contenitore = casella->parentWidget();
    // Only the box's direct parent is tried as the page; a box inside a frame on a page leaves the
    // tabs as they are. The tab must change before setFocus, since a box on a hidden page cannot
    // take the focus.
    if (QTabWidget* schede = SchedeDellaPagina(contenitore);
        schede != nullptr && (NomeDiScheda(contenitore) || NomeDiScheda(schede))) {
        schede->setCurrentIndex(ctx.SchedaErrore);
    }
    casella->setFocus();
    return false;
}

namespace {

// Installed only by CursoreDataAlClic and so only on line edits, which the cast in eventFilter
// relies on.
class CursoreDataVuota : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        // The press has already placed the caret, so moving it on the release has the last word.
        // Returning false lets the box handle the event as usual.
        if (evento->type() == QEvent::MouseButtonRelease) {
            auto* casella = static_cast<QLineEdit*>(oggetto);
            const QString testo = TestoMostrato(casella);
            // A mask still showing "__/__/____" sends the caret to 0; with one digit in, as in
            // "1_/__/____", the caret stays where it was clicked.
            if (!casella->inputMask().isEmpty() &&
                std::none_of(testo.begin(), testo.end(), [](QChar c) { return c.isDigit(); })) {
                casella->setCursorPosition(0);
            }
        }
        return false;
    }
};

} // namespace

void CursoreDataAlClic(QLineEdit* casella)
{
    // The box owns the filter, which goes when it does. Each call adds another filter, so one call
    // per box is enough.
    casella->installEventFilter(new CursoreDataVuota(casella));
}

bool VerificaDataMaschera(const QLineEdit* casella)
{
    // The display text keeps the mask's placeholders, which must fail the check.
    return VerificaDataTesto(TestoMostrato(casella));
}

QString TestoMostrato(const QLineEdit* casella)
{
    // With a mask, text() leaves out the unfilled places, while displayText() keeps them.
    return casella->inputMask().isEmpty() ? casella->text() : casella->displayText();
}

void ControllaIndirizzoEmail(platform::Contesto& ctx, QLineEdit* casella)
{
    // Cleared first, so that a refused address leaves the flag false on the early return.
    ctx.EMailValida = false;
    const QString errore = VerificaIndirizzoEmail(casella->text());
    if (!errore.isEmpty()) {
        ctx.messaggi.Mostra(errore, QStringLiteral("Indirizzo e-mail"), platform::Icona::Informazione,
                            platform::Pulsanti::Ok);
        casella->setFocus();
        return;
    }
    ctx.EMailValida = true;
}

void FormattaCasellaImporto(QLineEdit* casella, const QString& formato)
{
    // Read before setText, which moves the caret to the end.
    const int cursore = casella->cursorPosition();
    bool ok = false;
    const double valore = LeggiNumeroDigitato(casella->text(), &ok);
    if (!ok) {
        // Emptied, the box would lose what the user typed without a word.
        return;
    }
    try {
        casella->setText(FormattaImporto(valore, formato));
    } catch (const platform::Errore&) {
        // Beyond what an amount can hold: left as typed, for the checks to refuse.
        return;
    }
    // With the caret at 7 after "1234,56", the text becomes "1.234,56" and the caret goes to 7 + 1
    // = 8, its end. Leaving the box again would give 8 + 1 = 9, which the cap brings back to 8.
    casella->setCursorPosition(
        qMin(cursore + SeparatoriMigliaia(valore), static_cast<int>(casella->text().size())));
}

bool FocusDellUtente(const QEvent* evento)
{
    // Must come before the cast below: only focus events carry a reason.
    if (evento->type() != QEvent::FocusIn && evento->type() != QEvent::FocusOut) {
        return false;
    }
    // These two move no focus inside the window: it only gained or lost the keyboard.
    const Qt::FocusReason motivo = static_cast<const QFocusEvent*>(evento)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

bool UscitaDellUtente(const QEvent* evento)
{
    return evento->type() == QEvent::FocusOut && FocusDellUtente(evento);
}

void CentraForm(QWidget* finestra)
{
    CentraSu(*finestra, nullptr);
}

void CentraSu(QWidget& finestra, const QWidget* origine)
{
    // A hidden origin counts as none, and the window is then centred on its own screen.
    const bool sopraOrigine = origine != nullptr && origine->isVisible();
    const QScreen* schermo = sopraOrigine ? origine->screen() : finestra.screen();
    if (schermo == nullptr) {
        schermo = QGuiApplication::primaryScreen();
    }
    if (schermo == nullptr) {
        return;
    }
    const QRect area = schermo->availableGeometry();
    // The frame's size is used, not the contents' alone, so that the title bar and borders count
    // in the centring.
    finestra.move(platform::PostoCentrato(finestra.frameGeometry().size(),
                                          sopraOrigine ? origine->frameGeometry() : area, area));
    platform::ApriSopra(finestra, origine);
}

void AbilitaCampo(QWidget* casella)
{
    // Enabled before setFocus, because a disabled box cannot take the focus.
    casella->setEnabled(true);
    ColoraSfondo(casella, QColor(255, 255, 255));
    casella->setFocus();
}

void DisabilitaCampo(QWidget* casella)
{
    casella->setEnabled(false);
    // The text is lost for good: AbilitaCampo does not bring it back.
    SvuotaCasella(casella);
    ColoraSfondo(casella, QColor(224, 224, 224));
}

bool CellaValorizzata(const QAbstractItemView* griglia)
{
    const QAbstractItemModel* modello = griglia->model();
    const QModelIndex corrente = griglia->currentIndex();
    if (modello == nullptr || !corrente.isValid()) {
        return false;
    }
    // Column 1 is read whichever column the current cell is in, under the same parent so that tree
    // models work too.
    const QVariant valore = modello->index(corrente.row(), 1, corrente.parent()).data(Qt::DisplayRole);
    // Strings are kept out of this branch because a QString also converts to double, but by C
    // rules: "1.234,56" would read as 0. They go through LeggiNumeroDigitato instead, as typed
    // amounts do.
    if (valore.typeId() != QMetaType::QString && valore.canConvert<double>()) {
        return valore.toDouble() != 0;
    }
    bool ok = false;
    const double numero = LeggiNumeroDigitato(valore.toString(), &ok);
    return ok && numero != 0;
}

} // namespace frame
