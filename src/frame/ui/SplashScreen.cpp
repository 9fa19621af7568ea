/*
 * Builds the frameless splash dialog: one framed box with centred labels for the titles, the
 * version and the loading notice. The constructor does the whole setup, and closing the dialog
 * also clears the application's wait cursors.
 */
#include "frame/ui/SplashScreen.h"

#include <QGuiApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace frame {

SplashScreen::SplashScreen(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashScreen"));
    auto* layout = new QVBoxLayout(this);
    m_shape1 = new QFrame(this);
    m_shape1->setObjectName(QStringLiteral("Shape1"));
    m_shape1->setFrameShape(QFrame::Box);
    m_shape1->setLineWidth(2);
    auto* interno = new QVBoxLayout(m_shape1);

    m_label3 = new QLabel(QStringLiteral("PROGETTI DI PUBBLICA UTILITA'"), m_shape1);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label2 = new QLabel(QStringLiteral("Orvalda"), m_shape1);
    m_label2->setObjectName(QStringLiteral("Label2"));
    QFont grande = m_label2->font();
    // The large title is relative to the default font: 9 points become 27.
    grande.setPointSize(grande.pointSize() * 3);
    grande.setBold(true);
    m_label2->setFont(grande);
    m_label1 = new QLabel(QStringLiteral("LAVORO - Rendicontazione dei progetti finanziati"), m_shape1);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_lblVersione = new QLabel(m_shape1);
    m_lblVersione->setObjectName(QStringLiteral("lblVersione"));
    // The three version numbers are macros that must be defined when this file is compiled.
    m_lblVersione->setText(QStringLiteral("Versione %1.%2.%3")
                               .arg(ORVALDA_VERSIONE_MAGGIORE)
                               .arg(ORVALDA_VERSIONE_MINORE)
                               .arg(ORVALDA_VERSIONE_REVISIONE));
    m_lblCaricamento = new QLabel(QStringLiteral("Caricamento in corso..."), m_shape1);
    m_lblCaricamento->setObjectName(QStringLiteral("lblCaricamento"));

    // The order of this list is the order of the labels from top to bottom.
    for (QLabel* etichetta : {m_label3, m_label2, m_label1, m_lblVersione, m_lblCaricamento}) {
        etichetta->setAlignment(Qt::AlignCenter);
        interno->addWidget(etichetta);
    }
    layout->addWidget(m_shape1);
    setMinimumSize(480, 260);
}

void SplashScreen::closeEvent(QCloseEvent* evento)
{
    // Override cursors form a stack and each restore removes one, so the loop goes on until none
    // is left and the normal pointer returns.
    while (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::restoreOverrideCursor();
    }
    QDialog::closeEvent(evento);
}

} // namespace frame
