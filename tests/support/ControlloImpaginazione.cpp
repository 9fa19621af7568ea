#include "support/ControlloImpaginazione.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSizeGrip>
#include <QTabBar>
#include <QWidget>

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

// Lets every pending layout request run, innermost first, until the window no longer changes.
void AssestaLayout(QWidget& finestra)
{
    for (int giro = 0; giro < 5; ++giro) {
        const QSize prima = finestra.size();
        // The list has every control before the controls inside it.
        const QList<QWidget*> figli = finestra.findChildren<QWidget*>();
        for (auto figlio = figli.crbegin(); figlio != figli.crend(); ++figlio) {
            if ((*figlio)->layout() != nullptr) {
                (*figlio)->layout()->activate();
            }
        }
        if (finestra.layout() != nullptr) {
            finestra.layout()->activate();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::Resize);
        if (finestra.size() == prima) {
            return;
        }
    }
}

void VerificaFigli(const QWidget& genitore, const QString& intestazione)
{
    // Qt's own parts (the pages' stack of a tab control, the viewport of a scroll area) are not
    // checked themselves, but what the program put inside them is.
    const bool composto = Composto(genitore);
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
        }
        const bool testo = qobject_cast<const QLabel*>(figlio) != nullptr ||
                           qobject_cast<const QAbstractButton*>(figlio) != nullptr;
        if (testo && !scorrevole && !figlio->geometry().isEmpty() &&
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

} // namespace

void VerificaImpaginazione(QWidget& finestra, const QString& modo)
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

    // To look at the windows as a user would: ORVALDA_CATTURE names a folder that receives a
    // picture of each window checked.
    const QString catture = qEnvironmentVariable("ORVALDA_CATTURE");
    if (!catture.isEmpty()) {
        QString nome = QStringLiteral("%1 %2 %3pt")
                           .arg(Nome(finestra).section(QLatin1Char(' '), 0, 0), modo)
                           .arg(QApplication::font().pointSizeF());
        nome.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.]+")), QStringLiteral("_"));
        QDir().mkpath(catture);
        finestra.grab().save(QDir(catture).filePath(nome + QStringLiteral(".png")));
    }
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
