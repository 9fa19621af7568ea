/*
 * Asks whether stored data may be overwritten and leaves the reply in a structure owned by the
 * caller. The constructor reads the activity and period from that structure once, to compose the
 * labels, and ties each button to Rispondi. Only a reference is kept, so the structure must
 * outlive the dialog.
 */
#include "exchange/ui/Sovrascritt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/ui/CostruzioneFinestre.h"

namespace exchange {

using frame::Controllo;

Sovrascritt::Sovrascritt(AvvisoSovrascrittura& avviso, QWidget* parent) : QDialog(parent), m_avviso(avviso)
{
    setObjectName(QStringLiteral("Sovrascritt"));
    setWindowTitle(QStringLiteral("Avviso di sovrascrittura"));
    setModal(true);
    QFont grassetto(QStringLiteral("Arial"));
    grassetto.setBold(true);
    setFont(grassetto);

    Label1 = Controllo(new QLabel(QStringLiteral("Si sta tendanto di importare dati già presenti nella base dati"),
                                  this),
                       QStringLiteral("Label1"));
    // With activity parts 1, 2, 3 and 4, quadrimestre 2 and anno 2020 the label reads "(attività:
    // 1-2-3-4, quadrimestre: 2-2020)". An empty part leaves its dash in place.
    Label2 = Controllo(new QLabel(QStringLiteral("(attività: ") + avviso.attivita1 + QStringLiteral("-") +
                                      avviso.attivita2 + QStringLiteral("-") + avviso.attivita3 +
                                      QStringLiteral("-") + avviso.attivita4 + QStringLiteral(", quadrimestre: ") +
                                      avviso.quadrimestre + QStringLiteral("-") + avviso.anno + QStringLiteral(")"),
                                  this),
                       QStringLiteral("Label2"));
    Label3 = Controllo(
        new QLabel(
            QStringLiteral("Sovrascrivere i dati presenti in base dati con quelli letti dal file di importazione ?"),
            this),
        QStringLiteral("Label3"));
    for (QLabel* etichetta : {Label1, Label2, Label3}) {
        // Otherwise QLabel would guess the format, and a value that looks like markup would not be
        // shown as written.
        etichetta->setTextFormat(Qt::PlainText);
        etichetta->setAlignment(Qt::AlignCenter);
    }
    CmdSI = Controllo(new QPushButton(QStringLiteral("Sì"), this), QStringLiteral("CmdSI"));
    CmdSITutti = Controllo(new QPushButton(QStringLiteral("Sì, tutti"), this), QStringLiteral("CmdSITutti"));
    CmdNO = Controllo(new QPushButton(QStringLiteral("No"), this), QStringLiteral("CmdNO"));
    for (QPushButton* pulsante : {CmdSI, CmdSITutti, CmdNO}) {
        // Push buttons in a QDialog are auto-default unless told otherwise; with this off none of
        // them becomes the default button that Enter presses.
        pulsante->setAutoDefault(false);
    }
    connect(CmdSI, &QPushButton::clicked, this, [this] { Rispondi(QStringLiteral("SI")); });
    connect(CmdSITutti, &QPushButton::clicked, this, [this] { Rispondi(QStringLiteral("TUTTI")); });
    connect(CmdNO, &QPushButton::clicked, this, [this] { Rispondi(QStringLiteral("NO")); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(CmdSI);
    pulsanti->addWidget(CmdSITutti);
    pulsanti->addWidget(CmdNO);
    pulsanti->addStretch(1);
    layout->addLayout(pulsanti);
    setTabOrder(CmdSI, CmdSITutti);
    setTabOrder(CmdSITutti, CmdNO);
    CmdSI->setFocus();
}

void Sovrascritt::Rispondi(const QString& risposta)
{
    // The answer is stored before the dialog closes, so it is there when exec() returns. "NO" also
    // ends in accept(), so the dialog's result code does not tell a yes from a no: the caller has
    // to read risposta.
    m_avviso.risposta = risposta;
    accept();
}

} // namespace exchange
