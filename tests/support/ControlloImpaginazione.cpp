#include "support/ControlloImpaginazione.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSizeGrip>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>

#include "frame/ui/LarghezzaIntestazione.h"

namespace support {

namespace {

// The control as a failure names it: its name (or class) and the start of its text.
QString Nome(const QWidget& controllo)
{
    QString nome = controllo.objectName().isEmpty() ? QString::fromLatin1(controllo.metaObject()->className())
                                                    : controllo.objectName();
    QString testo;
    if (const auto* etichetta = qobject_cast<const QLabel*>(&controllo)) {
        testo = etichetta->text();
    } else if (const auto* pulsante = qobject_cast<const QAbstractButton*>(&controllo)) {
        testo = pulsante->text();
    } else if (const auto* riquadro = qobject_cast<const QGroupBox*>(&controllo)) {
        testo = riquadro->title();
    }
    if (!testo.isEmpty()) {
        nome += QStringLiteral(" \"") + testo.left(50) + (testo.size() > 50 ? QStringLiteral("...\"") : "\"");
    }
    return nome;
}

QString Dimensioni(const QSize& dimensioni)
{
    return QStringLiteral("%1x%2").arg(dimensioni.width()).arg(dimensioni.height());
}

// Qt's own parts inside a compound control (scroll bars, the box of a spin box, the line of a
// combo box) are placed by that control and not checked.
bool Composto(const QWidget& genitore)
{
    return qobject_cast<const QAbstractScrollArea*>(&genitore) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(&genitore) != nullptr ||
           qobject_cast<const QComboBox*>(&genitore) != nullptr ||
           qobject_cast<const QLineEdit*>(&genitore) != nullptr ||
           qobject_cast<const QTabBar*>(&genitore) != nullptr;
}

// Qt's own parts, and the size grip that a dialog lays over its corner on purpose.
bool Interno(const QWidget& controllo)
{
    return controllo.objectName().startsWith(QLatin1String("qt_")) ||
           qobject_cast<const QSizeGrip*>(&controllo) != nullptr;
}

// A control that a grid lays over one of its cells (an editor, a list) takes the cell's size.
bool InCella(const QWidget& genitore)
{
    const auto* vista = qobject_cast<const QAbstractItemView*>(genitore.parentWidget());
    return vista != nullptr && vista->viewport() == &genitore;
}

// The least room a layout gives a control when its window has room enough: the minimum size
// hint, or the size hint where the control may not shrink, or the minimum set by the program.
QSize MinimoGarantito(const QWidget& controllo)
{
    const QSizePolicy politica = controllo.sizePolicy();
    const QSize suggerita = controllo.sizeHint();
    const QSize minimo = controllo.minimumSizeHint();
    auto lato = [](QSizePolicy::Policy regola, int suggerito, int minimo) {
        if (regola == QSizePolicy::Ignored) {
            return 0;
        }
        return (regola & QSizePolicy::ShrinkFlag) != 0 ? minimo : std::max(suggerito, minimo);
    };
    QSize garantito(lato(politica.horizontalPolicy(), suggerita.width(), minimo.width()),
                    lato(politica.verticalPolicy(), suggerita.height(), minimo.height()));
    garantito = garantito.boundedTo(controllo.maximumSize());
    if (controllo.minimumWidth() > 0) {
        garantito.setWidth(controllo.minimumWidth());
    }
    if (controllo.minimumHeight() > 0) {
        garantito.setHeight(controllo.minimumHeight());
    }
    return garantito.expandedTo(QSize(0, 0));
}

// What is wrong with the room a text control has, or an empty text when it has enough.
QString SpazioMancante(const QWidget& controllo)
{
    const QSize dimensioni = controllo.size();
    if (const auto* etichetta = qobject_cast<const QLabel*>(&controllo)) {
        const bool vuota = etichetta->text().isEmpty() && etichetta->pixmap().isNull();
        if (vuota) {
            return {};
        }
        if (etichetta->wordWrap()) {
            const int altezza = etichetta->heightForWidth(dimensioni.width());
            if (dimensioni.height() < altezza) {
                return QStringLiteral("testo a capo alto %1 in %2").arg(altezza).arg(Dimensioni(dimensioni));
            }
            return {};
        }
        const QSize necessario = etichetta->minimumSizeHint();
        if (dimensioni.width() < necessario.width() || dimensioni.height() < necessario.height()) {
            return QStringLiteral("%1 in %2").arg(Dimensioni(necessario), Dimensioni(dimensioni));
        }
        return {};
    }
    // A frame's title is drawn by the frame itself, which must be wide enough for it.
    if (const auto* riquadro = qobject_cast<const QGroupBox*>(&controllo)) {
        const QSize necessario = riquadro->minimumSizeHint();
        if (!riquadro->title().isEmpty() && dimensioni.width() < necessario.width()) {
            return QStringLiteral("%1 in %2").arg(Dimensioni(necessario), Dimensioni(dimensioni));
        }
        return {};
    }
    if (const auto* pulsante = qobject_cast<const QAbstractButton*>(&controllo)) {
        if (pulsante->text().isEmpty()) {
            return {};
        }
        const QSize necessario = pulsante->sizeHint();
        if (dimensioni.width() < necessario.width() || dimensioni.height() < necessario.height()) {
            return QStringLiteral("%1 in %2").arg(Dimensioni(necessario), Dimensioni(dimensioni));
        }
    }
    return {};
}

// The headings of a grid narrower than their words (the blanks that pad some headings may be cut).
void VerificaIntestazioni(const QHeaderView& intestazioni, const QString& intestazione)
{
    const QAbstractItemModel* modello = intestazioni.model();
    if (modello == nullptr || intestazioni.orientation() != Qt::Horizontal) {
        return;
    }
    for (int colonna = 0; colonna < intestazioni.count(); ++colonna) {
        const int serve =
            frame::LarghezzaIntestazione(intestazioni, colonna, frame::DisegnoIntestazione::Attuale);
        const int disponibile = intestazioni.sectionSize(colonna);
        if (!intestazioni.isSectionHidden(colonna) && disponibile < serve) {
            ADD_FAILURE() << qPrintable(intestazione) << ": l'intestazione \""
                          << qPrintable(modello->headerData(colonna, Qt::Horizontal).toString().trimmed())
                          << "\" di " << qPrintable(Nome(*intestazioni.parentWidget()))
                          << " mostra meno del suo testo: serve " << serve << " in " << disponibile;
        }
    }
}

// A page laid into a scroll area that follows its width must never need to be scrolled sideways:
// what lies beyond the right edge is cut for the user.
void VerificaScorrimento(const QScrollArea& area, const QString& intestazione)
{
    const QWidget* contenuto = area.widget();
    if (!area.widgetResizable() || contenuto == nullptr || !contenuto->isVisible()) {
        return;
    }
    const int larghezza = std::max(contenuto->width(), MinimoGarantito(*contenuto).width());
    if (larghezza > area.viewport()->width()) {
        ADD_FAILURE() << qPrintable(intestazione) << ": " << qPrintable(Nome(area)) << " taglia a destra "
                      << qPrintable(Nome(*contenuto)) << ": largo " << larghezza << " in "
                      << area.viewport()->width();
    }
}

// Delivers the pending events (layout requests, resizes, the queued calls that show or hide
// scroll bars), as the event loop would before the window paints, until the window no longer
// changes. Layouts are not forced: a control whose layout is never asked to run is seen as the
// user would see it. Timers do not run, so a test's own scheduled steps keep their turn.
void AssestaLayout(QWidget& finestra)
{
    for (int giro = 0; giro < 5; ++giro) {
        const QSize prima = finestra.size();
        QCoreApplication::sendPostedEvents();
        if (finestra.size() == prima) {
            QCoreApplication::sendPostedEvents();
            return;
        }
    }
}

void VerificaFigli(const QWidget& genitore, const QString& intestazione)
{
    if (const auto* intestazioni = qobject_cast<const QHeaderView*>(&genitore)) {
        VerificaIntestazioni(*intestazioni, intestazione);
    }
    if (const auto* area = qobject_cast<const QScrollArea*>(&genitore)) {
        VerificaScorrimento(*area, intestazione);
    }
    // Qt's own parts (the pages' stack of a tab control, the viewport of a scroll area) are not
    // checked themselves, but what the program put inside them is.
    const bool composto = Composto(genitore);
    const bool cella = InCella(genitore);
    // What a scroll area shows may be larger than its viewport: that is what scrolling is for.
    const bool scorrevole = genitore.parentWidget() != nullptr &&
                            qobject_cast<const QAbstractScrollArea*>(genitore.parentWidget()) != nullptr;
    QList<const QWidget*> controlli;
    for (QObject* oggetto : genitore.children()) {
        const auto* figlio = qobject_cast<const QWidget*>(oggetto);
        if (figlio == nullptr || figlio->isWindow() || !figlio->isVisible()) {
            continue;
        }
        VerificaFigli(*figlio, intestazione);
        if (!composto && !Interno(*figlio)) {
            controlli.append(figlio);
        }
    }
    for (const QWidget* figlio : controlli) {
        if (const QString mancante = SpazioMancante(*figlio); !mancante.isEmpty()) {
            ADD_FAILURE() << qPrintable(intestazione) << ": " << qPrintable(Nome(*figlio))
                          << " mostra meno del suo testo: serve " << qPrintable(mancante);
        } else if (const QSize minimo = MinimoGarantito(*figlio);
                   !cella && (figlio->width() < minimo.width() || figlio->height() < minimo.height())) {
            // A crushed control draws over its neighbours even when the rectangles do not overlap.
            ADD_FAILURE() << qPrintable(intestazione) << ": " << qPrintable(Nome(*figlio))
                          << " è schiacciato sotto il suo minimo: serve " << qPrintable(Dimensioni(minimo))
                          << " in " << qPrintable(Dimensioni(figlio->size()));
        }
        // Whatever lies beyond its parent's edge is cut, a box or a grid as much as a text.
        if (!cella && !scorrevole && !figlio->geometry().isEmpty() &&
            !genitore.rect().contains(figlio->geometry())) {
            ADD_FAILURE() << qPrintable(intestazione) << ": " << qPrintable(Nome(*figlio)) << " esce da "
                          << qPrintable(Nome(genitore)) << " (" << qPrintable(Dimensioni(genitore.size()))
                          << ")";
        }
    }
    for (qsizetype i = 0; i < controlli.size(); ++i) {
        for (qsizetype j = i + 1; j < controlli.size(); ++j) {
            if (controlli[i]->geometry().intersects(controlli[j]->geometry())) {
                ADD_FAILURE() << qPrintable(intestazione) << ": " << qPrintable(Nome(*controlli[i])) << " e "
                              << qPrintable(Nome(*controlli[j])) << " si sovrappongono";
            }
        }
    }
}

// To look at the windows as a user would: ORVALDA_CATTURE names a folder that receives a picture
// of each window checked, one for each page of its tab controls.
void Cattura(QWidget& finestra, const QString& modo)
{
    const QString catture = qEnvironmentVariable("ORVALDA_CATTURE");
    if (catture.isEmpty()) {
        return;
    }
    QString nome = QStringLiteral("%1 %2 %3pt")
                       .arg(Nome(finestra).section(QLatin1Char(' '), 0, 0), modo)
                       .arg(QApplication::font().pointSizeF());
    nome.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.]+")), QStringLiteral("_"));
    QDir().mkpath(catture);
    finestra.grab().save(QDir(catture).filePath(nome + QStringLiteral(".png")));
}

// Every page of each tab control in reach that the user can bring to the front, not only the one
// shown: each is brought forward in turn (the window's own handlers of the change are not told, so
// that the check changes nothing), checked with the tab controls it holds, and the shown page put back.
void VerificaSchede(QWidget& finestra, QWidget& ambito, const QString& modo, const QString& intestazione,
                    bool cattura)
{
    const QList<QTabWidget*> tutte = ambito.findChildren<QTabWidget*>();
    for (const QPointer<QTabWidget> schede : tutte) {
        if (schede == nullptr || !schede->isVisible()) {
            continue;
        }
        const int mostrata = schede->currentIndex();
        for (int pagina = 0; pagina < schede->count(); ++pagina) {
            if (pagina == mostrata || !schede->isTabEnabled(pagina) || !schede->isTabVisible(pagina)) {
                continue;
            }
            {
                const QSignalBlocker muta(schede.data());
                schede->setCurrentIndex(pagina);
            }
            AssestaLayout(finestra);
            const QString qui =
                intestazione + QStringLiteral(", scheda \"") + schede->tabText(pagina) + QLatin1Char('"');
            const QString modoPagina = modo + QStringLiteral(" %1 %2").arg(schede->objectName()).arg(pagina);
            VerificaFigli(*schede->widget(pagina), qui);
            if (cattura) {
                Cattura(finestra, modoPagina);
            }
            VerificaSchede(finestra, *schede->widget(pagina), modoPagina, qui, cattura);
        }
        {
            const QSignalBlocker muta(schede.data());
            schede->setCurrentIndex(mostrata);
        }
        AssestaLayout(finestra);
    }
}

// The check itself; pictures are saved only of the states a test sets up as the program would.
void Verifica(QWidget& finestra, const QString& modo, bool cattura)
{
    if (!finestra.isVisible()) {
        finestra.show();
    }
    AssestaLayout(finestra);
    QString intestazione = QStringLiteral("finestra ") + Nome(finestra);
    if (!modo.isEmpty()) {
        intestazione += QStringLiteral(", modo \"") + modo + QLatin1Char('"');
    }
    intestazione += QStringLiteral(", carattere %1 pt").arg(QApplication::font().pointSizeF());
    VerificaFigli(finestra, intestazione);

    if (cattura) {
        Cattura(finestra, modo);
    }
    VerificaSchede(finestra, finestra, modo, intestazione, cattura);
}

} // namespace

void VerificaImpaginazione(QWidget& finestra, const QString& modo)
{
    Verifica(finestra, modo, true);
}

QStringList DifettiImpaginazione(QWidget& finestra, const QString& modo)
{
    ::testing::TestPartResultArray risultati;
    {
        const ::testing::ScopedFakeTestPartResultReporter intercetta(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &risultati);
        Verifica(finestra, modo, false);
    }
    QStringList difetti;
    for (int i = 0; i < risultati.size(); ++i) {
        difetti << QString::fromUtf8(risultati.GetTestPartResult(i).message());
    }
    return difetti;
}

QStringList ColonneFuoriVista(const QTableView& griglia)
{
    QStringList fuori;
    const QHeaderView& intestazioni = *griglia.horizontalHeader();
    const int vista = griglia.viewport()->width();
    for (int colonna = 0; colonna < intestazioni.count(); ++colonna) {
        if (intestazioni.isSectionHidden(colonna)) {
            continue;
        }
        const int inizio = intestazioni.sectionViewportPosition(colonna);
        if (inizio < 0 || inizio + intestazioni.sectionSize(colonna) > vista) {
            fuori << griglia.model()->headerData(colonna, Qt::Horizontal).toString().trimmed();
        }
    }
    return fuori;
}

CaratteriIngranditi::CaratteriIngranditi() : m_normale(QApplication::font())
{
    QFont grande = m_normale;
    if (m_normale.pointSizeF() > 0) {
        grande.setPointSizeF(m_normale.pointSizeF() * 1.5);
    } else {
        grande.setPixelSize(m_normale.pixelSize() * 3 / 2);
    }
    QApplication::setFont(grande);
}

CaratteriIngranditi::~CaratteriIngranditi()
{
    QApplication::setFont(m_normale);
}

} // namespace support
