/*
 * Runs a modal list with a search box, whose texts, rows and result handling come from a derived
 * class. The rows are loaded once by the constructor; searching only moves the current row and
 * filters nothing out. Confirming passes the current row to Restituisci and then accepts. Column 0
 * must hold the code and column 1 the name, since the search and the check on confirming rely on
 * it.
 */
#include "home/ui/TabellaRicerca.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "home/RegoleHome.h"
#include "home/ui/ModelloRighe.h"

namespace home {

using frame::Controllo;

TabellaRicerca::TabellaRicerca(platform::Contesto& ctx, Impostazione impostazione, Righe righe,
                               QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_impostazione(std::move(impostazione))
{
    setObjectName(m_impostazione.nomeFinestra);
    setWindowTitle(m_impostazione.titolo);
    Label1 = Controllo(new QLabel(m_impostazione.etichetta, this), QStringLiteral("Label1"));
    txtRicerca = Controllo(new QLineEdit(this), m_impostazione.nomeCasella);
    frame::InstallaFiltroTasti(txtRicerca, ctx.messaggi, frame::TipoFiltro::Maiuscolo);
    cmdCerca2 = Controllo(new QPushButton(QStringLiteral("Cerca"), this), QStringLiteral("cmdCerca2"));
    m_modello = new ModelloRighe(m_impostazione.intestazioni, this);
    m_modello->Imposta(std::move(righe));
    griglia = CreaGriglia(this, m_modello, m_impostazione.nomeGriglia);
    CmdSele2 = Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("CmdSele2"));
    CmdEsci2 = Controllo(new QPushButton(QStringLiteral("Annulla"), this), QStringLiteral("CmdEsci2"));
    // QDialog clicks an auto-default button on Enter, so with this left on, Enter in the search
    // box would press a button besides starting the search.
    for (QPushButton* pulsante : {cmdCerca2, CmdSele2, CmdEsci2}) {
        pulsante->setAutoDefault(false);
    }

    auto* ricerca = new QHBoxLayout;
    ricerca->addWidget(Label1);
    ricerca->addWidget(txtRicerca, 1);
    ricerca->addWidget(cmdCerca2);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdSele2);
    pulsanti->addWidget(CmdEsci2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ricerca);
    layout->addWidget(griglia, 1);
    layout->addLayout(pulsanti);
    resize(560, 420);
    griglia->resizeColumnsToContents();

    connect(txtRicerca, &QLineEdit::returnPressed, this, &TabellaRicerca::cmdCerca2_Click);
    connect(cmdCerca2, &QPushButton::clicked, this, &TabellaRicerca::cmdCerca2_Click);
    connect(CmdSele2, &QPushButton::clicked, this, &TabellaRicerca::CmdSele2_Click);
    connect(CmdEsci2, &QPushButton::clicked, this, &TabellaRicerca::CmdEsci2_Click);
    // Starts on the first row, so Conferma can be pressed without searching.
    ImpostaRigaCorrente(griglia, 0);
}

// The scan begins at row 0 each time and stops at the first match, so repeating a search with the
// same text finds the same row and does not step to the next one.
void TabellaRicerca::cmdCerca2_Click()
{
    frame::Clessidra clessidra;
    const QString testo = txtRicerca->text();
    for (int riga = 0; riga < m_modello->rowCount(); ++riga) {
        if (IniziaCon(m_modello->Cella(riga, 1), testo)) {
            ImpostaRigaCorrente(griglia, riga);
            return;
        }
    }
    // The row that was current stays current.
    m_ctx.messaggi.Mostra(m_impostazione.nessunaCorrispondenza);
}

void TabellaRicerca::CmdSele2_Click()
{
    const int riga = RigaCorrente(griglia);
    // An empty code counts as no choice: the message appears and the dialog stays open.
    if (m_modello->Cella(riga, 0).isEmpty()) {
        m_ctx.messaggi.Mostra(m_impostazione.nessunaScelta);
        return;
    }
    // The result is handed over before accept(), so it is already in place when the opener
    // resumes.
    Restituisci(m_modello->Righe().at(riga));
    accept();
}

void TabellaRicerca::CmdEsci2_Click()
{
    reject();
}

} // namespace home
