/*
 * Builds a read-only window from ready-made text rows: the constructor shows their count and joins
 * them into one text, and MostraRigheEscluse runs the window until the user closes it.
 */
#include "auditor/ui/ElencoRigheEscluse.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/Formattazione.h"
#include "frame/ui/CostruzioneFinestre.h"

namespace auditor {

using frame::Controllo;

ElencoRigheEscluse::ElencoRigheEscluse(const QStringList& righe, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ElencoRigheEscluse"));
    setWindowTitle(QStringLiteral("Righe escluse dall'importazione"));
    lblConteggio = frame::Etichetta(
        QStringLiteral("Righe del file non importate: %1")
            .arg(frame::FormattaImporto(static_cast<double>(righe.size()), QStringLiteral("#,##0"))),
        QStringLiteral("lblConteggio"));
    txtRighe = Controllo(new QPlainTextEdit, QStringLiteral("txtRighe"));
    txtRighe->setReadOnly(true);
    txtRighe->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtRighe->setPlainText(righe.join(QLatin1Char('\n')));
    // The minimum size is measured in the text box's own font, with room for a long sample row and
    // twelve lines, so it follows the font instead of a fixed number of pixels.
    const QFontMetrics metriche(txtRighe->font());
    txtRighe->setMinimumSize(metriche.horizontalAdvance(QStringLiteral(
                                 "riga 10000: importo riconosciuto superiore alla quota parte 1234567  ")),
                             metriche.lineSpacing() * 12);
    cmdChiudi = Controllo(new QPushButton(QStringLiteral("Chiudi")), QStringLiteral("cmdChiudi"));
    cmdChiudi->setDefault(true);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdChiudi);
    // The widgets get no parent where they are created; placing them in this layout hands them to
    // the dialog, which then deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblConteggio);
    layout->addWidget(txtRighe, 1);
    layout->addLayout(pulsanti);
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

void MostraRigheEscluse(const QStringList& righe, QWidget* parent)
{
    // A local object is enough because exec returns only once the window is closed.
    ElencoRigheEscluse finestra(righe, parent);
    finestra.exec();
}

} // namespace auditor
