/*
 * Lets the user pick what to download and records the pick as a text in ctx.TipoScarico. OK writes
 * one of two values and accepts; Annulla, Esc and the close box all end in reject(), which empties
 * it. The opener can therefore decide from the context alone, without looking at the dialog's
 * result.
 */
#include "server/ui/frmFlagAgg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "frame/ui/CostruzioneFinestre.h"

namespace server {

using frame::Controllo;

frmFlagAgg::frmFlagAgg(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmFlagAgg"));
    LblCognome = Controllo(new QLabel(QStringLiteral("Selezionare il tipo di scarico dati desiderato"), this),
                           QStringLiteral("LblCognome"));
    optAggiorna = Controllo(new QRadioButton(QStringLiteral("Aggiorna Tabelle di decodifica"), this),
                            QStringLiteral("optAggiorna"));
    Label2 = Controllo(
        new QLabel(QStringLiteral(
                       "Permette lo scarico da internet delle informazioni necessarie alla gestione dei "
                       "dati codificati delle pratiche (codici spesa, assi, misure, azioni, ecc.). Quando "
                       "si scarica una pratica (opzione sopra), automaticamente viene fatto anche un "
                       "aggiornamento delle tabelle di decodifica"),
                   this),
        QStringLiteral("Label2"));
    optPratica =
        Controllo(new QRadioButton(QStringLiteral("Scarica Pratica"), this), QStringLiteral("optPratica"));
    Label1 = Controllo(
        new QLabel(QStringLiteral(
                       "Permette lo scarico da internet di una pratica fra quelle disponibili per "
                       "l'Operatore. E' possibile riscaricare una pratica già acquisita in precedenza, per "
                       "aggiornarla."),
                   this),
        QStringLiteral("Label1"));
    cmdOK = Controllo(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    cmdAnnulla = Controllo(new QPushButton(QStringLiteral("Annulla"), this), QStringLiteral("cmdAnnulla"));
    Label1->setWordWrap(true);
    Label2->setWordWrap(true);
    // The project download is the initial choice. The two radio buttons share the dialog as
    // parent, so checking one unchecks the other, and one of them is checked from here on.
    optPratica->setChecked(true);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdOK);
    pulsanti->addWidget(cmdAnnulla);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblCognome);
    layout->addWidget(optAggiorna);
    layout->addWidget(Label2);
    layout->addWidget(optPratica);
    layout->addWidget(Label1);
    layout->addLayout(pulsanti);
    setMinimumWidth(460);
    // The two explanations wrap: the window takes the height they need at its width.
    new frame::AltezzaAdattata(*this);

    connect(cmdOK, &QPushButton::clicked, this, &frmFlagAgg::cmdOK_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmFlagAgg::cmdAnnulla_Click);
}

// Testing one button is enough, since the other is checked whenever this one is not. The value is
// written before accept() so that it is in place when the dialog closes.
void frmFlagAgg::cmdOK_Click()
{
    m_ctx.TipoScarico = optAggiorna->isChecked() ? QStringLiteral("TABELLE") : QStringLiteral("PRATICA");
    accept();
}

void frmFlagAgg::cmdAnnulla_Click()
{
    reject();
}

// Overridden so that every way of leaving without OK clears a value left by an earlier download;
// otherwise the opener could read an old "PRATICA" as a fresh choice.
void frmFlagAgg::reject()
{
    m_ctx.TipoScarico.clear();
    QDialog::reject();
}

} // namespace server
