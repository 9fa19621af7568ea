/*
 * Lets the user pick one of the current operator's seats from a grid and copies it into a
 * CampiSede owned by the opener. The constructor builds the window, measures the headings and
 * loads the rows; each show then fits the column widths to the grid. Conferma writes the row's
 * cells into the opener's fields and accepts, while Annulla rejects and leaves those fields as
 * they were. Column numbers are shared by the headings, the width rule and the copy, so a column
 * added or moved must be changed in all three.
 */
#include "home/ui/SelezionaComponente.h"

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "frame/ui/LarghezzaIntestazione.h"
#include "home/ServizioHome.h"
#include "home/ui/ModelloRighe.h"

namespace home {

using frame::Controllo;

namespace {

// The headers with the blanks that widen each column at first, as the grid's format gives them.
const QStringList Intestazioni = {QString(),
                                  QStringLiteral("Componente   "),
                                  QStringLiteral("Denominazione   "),
                                  QStringLiteral("Tipo Componente "),
                                  QStringLiteral("Indirizzo   "),
                                  QStringLiteral("Comune   "),
                                  QStringLiteral("Provincia   "),
                                  QStringLiteral("CAP   "),
                                  QStringLiteral("Codice Comune   "),
                                  QStringLiteral("Pref   "),
                                  QStringLiteral("Telefono      "),
                                  QStringLiteral("Fax            "),
                                  QStringLiteral("Email                         "),
                                  QStringLiteral("Rappresentante legale")};

} // namespace

// Works in twips on a copy of the starting widths, which must hold 14 entries. At 13500 twips
// column 0 gets 270, and columns 4 and 13 get 5063 each (5062.5 rounded away from zero).
QList<int> SelezionaComponente::LarghezzeColonne(int larghezza, const QList<int>& iniziali)
{
    QList<int> larghezze = iniziali;
    const double w = larghezza;
    larghezze[0] = static_cast<int>(std::lround(w / 50));
    larghezze[4] = static_cast<int>(std::lround(3 * w / 8));
    larghezze[13] = 0;
    // Column 13 is left out of the sum: columns 0 to 12 are fitted to the visible width and the
    // last one lies beyond them, reached by scrolling.
    int somma = 0;
    for (int colonna = 0; colonna <= 11; ++colonna) {
        somma += larghezze.at(colonna);
    }
    // Column 12 takes what is left, less one twip, only when that is more than 1000. With 13500
    // wide and 12000 used it becomes 1499; with 12600 used the 900 left are too few and it keeps
    // its starting width.
    if (larghezza - somma > 1000) {
        larghezze[12] = larghezza - somma - 1;
    }
    larghezze[13] = static_cast<int>(std::lround(3 * w / 8));
    return larghezze;
}

// Keeps a reference to campi, not a copy, so the opener's structure must outlive the dialog.
SelezionaComponente::SelezionaComponente(platform::Contesto& ctx, CampiSede& campi, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_campi(campi)
{
    setObjectName(QStringLiteral("SelezionaComponente"));
    setWindowTitle(QStringLiteral("Sedi dell'Operatore"));
    Label1 =
        Controllo(new QLabel(QStringLiteral("Selezionare una sede tra quelle presenti nell' elenco"), this),
                  QStringLiteral("Label1"));
    // The model gets the trimmed headings; the padded ones serve only to measure the columns
    // further down.
    QStringList intestazioni;
    for (const QString& intestazione : Intestazioni) {
        intestazioni << intestazione.trimmed();
    }
    m_modello = new ModelloRighe(intestazioni, this);
    for (int colonna = 7; colonna <= 13; ++colonna) {
        m_modello->AllineaADestra(colonna);
    }
    FlexComponenti = CreaGriglia(this, m_modello, QStringLiteral("FlexComponenti"));
    // A stretched last section would take its width from the header and ignore the one
    // ImpostaLarghezze sets for column 13.
    FlexComponenti->horizontalHeader()->setStretchLastSection(false);
    // The bold font must be set before the headings are measured below, since bold text is wider.
    QFont grassetto = FlexComponenti->horizontalHeader()->font();
    grassetto.setBold(true);
    FlexComponenti->horizontalHeader()->setFont(grassetto);
    cmdConferma = Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("cmdConferma"));
    cmdAnnulla =
        Controllo(new QPushButton(QStringLiteral("Annulla/Esci"), this), QStringLiteral("cmdAnnulla"));
    cmdAiuto = Controllo(new QToolButton(this), QStringLiteral("cmdAiuto"));
    cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    cmdAiuto->setIconSize(QSize(24, 24));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdConferma);
    pulsanti->addWidget(cmdAnnulla);
    // Tab meets the buttons as they are drawn.
    frame::OrdineTab({cmdAiuto, cmdConferma, cmdAnnulla});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(FlexComponenti, 1);
    layout->addLayout(pulsanti);
    resize(900, 360);
    connect(cmdConferma, &QPushButton::clicked, this, &SelezionaComponente::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &SelezionaComponente::cmdAnnulla_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, &SelezionaComponente::cmdAiuto_Click);

    // The blanks after a heading give its column room; the bold heading itself must fit too.
    const QFontMetrics misure(FlexComponenti->font());
    for (int colonna = 0; colonna < Intestazioni.size(); ++colonna) {
        m_iniziali << std::max(misure.horizontalAdvance(Intestazioni.at(colonna)) + 12,
                               frame::LarghezzaIntestazione(*FlexComponenti->horizontalHeader(), colonna));
    }
    // The rows are read after m_iniziali is filled: with no seats the constructor returns early,
    // yet a later show still needs all 14 starting widths.
    Righe righe = SediOperatore(ctx);
    if (righe.isEmpty()) {
        ctx.messaggi.Mostra(QStringLiteral("Non ci sono componenti disponibili. "));
        return;
    }
    // An empty cell goes in front of each row to match the blank first heading, so the first field
    // of a seat stands in column 1.
    for (QStringList& riga : righe) {
        riga.prepend(QString());
    }
    m_modello->Imposta(righe);
    ImpostaRigaCorrente(FlexComponenti, 0);
}

// The widths are worked out here and not in the constructor because they depend on the viewport's
// width once the window is laid out. Each show starts again from m_iniziali, so repeated shows do
// not add up.
void SelezionaComponente::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ImpostaLarghezze();
}

// Turns pixels into twips for the rule and back again. A viewport of 860 pixels counts as 12900
// twips; column 0 gets 258 of them, which is 17.2 and so 17 pixels.
void SelezionaComponente::ImpostaLarghezze()
{
    // The rule is in twips, fifteen to a pixel at 96 dots per inch.
    QList<int> iniziali;
    for (const int pixel : m_iniziali) {
        iniziali << pixel * 15;
    }
    const QList<int> larghezze = LarghezzeColonne(FlexComponenti->viewport()->width() * 15, iniziali);
    for (int colonna = 0; colonna < larghezze.size(); ++colonna) {
        FlexComponenti->setColumnWidth(colonna, static_cast<int>(std::lround(larghezze.at(colonna) / 15.0)));
    }
}

// Without a current row nothing is copied and the window stays open. The column numbers count the
// blank first column; columns 1 to 3 are shown but not handed back.
void SelezionaComponente::cmdConferma_Click()
{
    const int riga = RigaCorrente(FlexComponenti);
    if (riga < 0) {
        return;
    }
    m_campi.LblComune = m_modello->Cella(riga, 5);
    m_campi.LblCodIstat = m_modello->Cella(riga, 8);
    m_campi.LblProv = m_modello->Cella(riga, 6);
    m_campi.TxtCap = m_modello->Cella(riga, 7);
    m_campi.TxtIndir = m_modello->Cella(riga, 4);
    m_campi.TxtPref = m_modello->Cella(riga, 9);
    m_campi.TxtTel = m_modello->Cella(riga, 10);
    m_campi.TxtFax = m_modello->Cella(riga, 11);
    m_campi.txtEMail = m_modello->Cella(riga, 12);
    m_campi.TxtPersona = m_modello->Cella(riga, 13);
    accept();
}

void SelezionaComponente::cmdAnnulla_Click()
{
    reject();
}

void SelezionaComponente::cmdAiuto_Click()
{
    frame::MostraPercorsoGuida(m_ctx);
}

// F1 stops here; other keys go on to QDialog, whose own handling of Escape rejects the dialog just
// as Annulla does.
void SelezionaComponente::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        cmdAiuto_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

} // namespace home
