/*
 * Loads a log file into a read-only text box and shows it in a modal dialog, which Mostra builds
 * anew at each call. The text is read once, in the constructor, so lines added to the file
 * afterwards do not appear.
 */
#include "exchange/ui/VisualizzatoreLogQt.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/ui/CostruzioneFinestre.h"
#include "platform/Percorsi.h"
#include "platform/TestoAnsi.h"

namespace exchange {

using frame::Controllo;

frmVisLog::frmVisLog(const QString& percorso, QWidget* parent) : QDialog(parent)
{
    const QString interno = platform::PercorsoInterno(percorso);
    const QStringList righe = platform::TestoAnsi::LeggiRighe(interno);

    setObjectName(QStringLiteral("frmVisLog"));
    setWindowTitle(QFileInfo(interno).fileName());
    setModal(true);
    txtLog = Controllo(new QPlainTextEdit(this), QStringLiteral("txtLog"));
    txtLog->setReadOnly(true);
    // A wrapped line would break the columns; long lines scroll sideways instead.
    txtLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The log's totals are aligned by their blanks.
    txtLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtLog->setPlainText(righe.join(QLatin1Char('\n')));
    cmdChiudi = Controllo(new QPushButton(QStringLiteral("Chiudi"), this), QStringLiteral("cmdChiudi"));
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdChiudi);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtLog, 1);
    layout->addLayout(pulsanti);
    resize(720, 520);
}

void VisualizzatoreLogQt::Mostra(const QString& percorso)
{
    // A failed read leaves Mostra as an exception, before any window is shown. If the parent
    // window has been destroyed, the QPointer is null and the dialog opens without a parent.
    frmVisLog finestra(percorso, m_genitore);
    finestra.exec();
}

} // namespace exchange
