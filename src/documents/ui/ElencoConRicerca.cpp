/*
 * Builds a searchable, read-only list dialog and its two concrete forms, one for invoices and one
 * for counterparts. The base class owns the widgets, the find logic and the loaded rows, while a
 * derived class supplies the captions, reads the rows in Leggi and hands the choice over in
 * Conferma. Rows are read when the dialog is shown and held twice in the same order, in m_righe
 * for searching and in the model for display. A confirmed choice goes straight into widgets of the
 * calling editor, so those have to outlive the dialog.
 */
#include "documents/ui/ElencoConRicerca.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"
#include "home/ui/ModelloRighe.h"

namespace documents {

using frame::Controllo;

// Leggi is not called here: it is pure virtual, and the derived part does not exist yet while this
// constructor runs, so the rows wait for showEvent. The parameter testi has been moved into
// m_testi, so the body must take its captions from the member.
ElencoConRicerca::ElencoConRicerca(platform::Contesto& ctx, Testi testi, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_testi(std::move(testi))
{
    setObjectName(m_testi.nome);
    setWindowTitle(m_testi.titolo);
    lblIntestazione = Controllo(new QLabel(m_testi.intestazione, this), QStringLiteral("lblIntestazione"));
    m_modello = new home::ModelloRighe(m_testi.colonne, this);
    GrdElenco = home::CreaGriglia(this, m_modello, QStringLiteral("GrdElenco"));

    auto* ricerca = new QGroupBox(QStringLiteral("Ricerca"), this);
    ricerca->setObjectName(QStringLiteral("fraRicerca"));
    txt_cerca0 = Controllo(new QLineEdit(ricerca), QStringLiteral("txt_cerca0"));
    txt_cerca1 = Controllo(new QLineEdit(ricerca), QStringLiteral("txt_cerca1"));
    cmdCerca2 = Controllo(new QPushButton(QStringLiteral("Trova..."), ricerca), QStringLiteral("cmdCerca2"));
    cmdCercaSucc =
        Controllo(new QPushButton(QStringLiteral("Trova Succ."), ricerca), QStringLiteral("cmdCercaSucc"));
    // eventFilter casts the watched object to QLineEdit without looking at its type, so this
    // dialog may be installed as a filter on line edits only.
    for (QLineEdit* casella : {txt_cerca0, txt_cerca1}) {
        frame::InstallaFiltroTasti(casella, ctx.messaggi, frame::TipoFiltro::Descrittivo);
        // Installed after the key filter, so Enter reaches the find before the filter refuses it.
        casella->installEventFilter(this);
    }
    auto* griglia = new QGridLayout(ricerca);
    griglia->addWidget(new QLabel(m_testi.etichetta0, ricerca), 0, 0);
    griglia->addWidget(new QLabel(m_testi.etichetta1, ricerca), 0, 1);
    griglia->addWidget(txt_cerca0, 1, 0);
    griglia->addWidget(txt_cerca1, 1, 1);
    griglia->addWidget(cmdCerca2, 1, 2);
    griglia->addWidget(cmdCercaSucc, 1, 3);
    griglia->setColumnStretch(0, 1);
    griglia->setColumnStretch(1, 2);

    CmdConferma = Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("CmdConferma"));
    CmdAnnulla = Controllo(new QPushButton(QStringLiteral("Annulla"), this), QStringLiteral("CmdAnnulla"));
    cmdAiuto = Controllo(new QToolButton(this), QStringLiteral("cmdAiuto"));
    cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    cmdAiuto->setIconSize(QSize(24, 24));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdConferma);
    pulsanti->addWidget(CmdAnnulla);
    // Tab meets the buttons as they are drawn.
    frame::OrdineTab({cmdAiuto, CmdConferma, CmdAnnulla});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblIntestazione);
    layout->addWidget(GrdElenco, 1);
    layout->addWidget(ricerca);
    layout->addLayout(pulsanti);
    resize(820, 460);

    connect(cmdCerca2, &QPushButton::clicked, this, &ElencoConRicerca::cmdCerca2_Click);
    connect(cmdCercaSucc, &QPushButton::clicked, this, &ElencoConRicerca::cmdCercaSucc_Click);
    connect(CmdConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(CmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAiuto, &QToolButton::clicked, this, [this] { frame::MostraAiuto(m_ctx, 20000); });
    // The document list reloads its types when it comes back to the front.
    m_ctx.RicaricaTipiCercaDaMain = true;
    // The DaMain document list tests this mark when it is activated. Once it is empty, only a
    // saved document key makes that list move to another document.
    m_ctx.EsitoFatturePerCercaDaMain.clear();
}

void ElencoConRicerca::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The list is read again at each showing; the first row is current.
    m_righe = Leggi();
    // TrovaRiga searches m_righe and its result is used as a grid row, so the model must receive
    // the same rows in the same order: index 3 has to mean the fourth row in both.
    QList<QStringList> righe(m_righe.begin(), m_righe.end());
    m_modello->Imposta(righe);
    GrdElenco->resizeColumnsToContents();
    ImpostaRiga(0);
}

// Enter is swallowed even when the box is empty. Passed on, it could press the dialog's default
// button, because the push buttons here keep Qt's automatic default behaviour.
bool ElencoConRicerca::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            // The text is not trimmed here, so a box holding only blanks still starts the find.
            // Criterio then skips that box, and if the other one is empty too the search ends in
            // the not-found message.
            if (!static_cast<QLineEdit*>(oggetto)->text().isEmpty()) {
                cmdCerca2_Click();
            }
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

int ElencoConRicerca::RigaCorrente() const
{
    return home::RigaCorrente(GrdElenco);
}

void ElencoConRicerca::ImpostaRiga(int riga)
{
    home::ImpostaRigaCorrente(GrdElenco, riga);
}

QString ElencoConRicerca::Cella(int riga, int colonna) const
{
    return m_modello->Cella(riga, colonna);
}

int ElencoConRicerca::NumeroRighe() const
{
    return m_modello->rowCount();
}

// Blanks are cut off before each test, so a first box of blanks gives way to the second. In the
// invoice list, "" and " abc " give {2, "abc"}, while "12" and "abc" give {0, "12"}.
std::pair<int, QString> ElencoConRicerca::Criterio() const
{
    const QString testo0 = txt_cerca0->text().trimmed();
    if (!testo0.isEmpty()) {
        return {m_testi.colonnaRicerca0, testo0};
    }
    const QString testo1 = txt_cerca1->text().trimmed();
    if (!testo1.isEmpty()) {
        return {m_testi.colonnaRicerca1, testo1};
    }
    return {-1, QString()};
}

// Searches from row 0 whatever row is current. A column of -1 skips TrovaRiga and takes the same
// path as a search without result: the message, then both boxes emptied, with the current row left
// alone.
void ElencoConRicerca::cmdCerca2_Click()
{
    const auto [colonna, testo] = Criterio();
    const int riga = colonna < 0 ? -1 : TrovaRiga(m_righe, colonna, testo, 0);
    if (riga >= 0) {
        ImpostaRiga(riga);
        return;
    }
    m_ctx.messaggi.Mostra(m_testi.nessunoTrovato, m_testi.titoloTrova);
    txt_cerca0->clear();
    txt_cerca1->clear();
}

// With row 4 current the search starts at row 5, and if RigaCorrente gives -1 it starts at row 0;
// there is no second pass from the top. Unlike cmdCerca2_Click, a miss keeps the texts in the
// boxes.
void ElencoConRicerca::cmdCercaSucc_Click()
{
    const auto [colonna, testo] = Criterio();
    const int riga = colonna < 0 ? -1 : TrovaRiga(m_righe, colonna, testo, RigaCorrente() + 1);
    if (riga >= 0) {
        ImpostaRiga(riga);
        return;
    }
    m_ctx.messaggi.Mostra(QStringLiteral("Nessun'altra corrispondenza trovata."),
                          m_testi.titoloTrovaSuccessivo);
}

// The find columns are indexes into colonne: 0 is "Num. Documento" and 2 is "Riferimento".
// Conferma depends on the same order, since it reads column 4, so a moved caption needs the
// indexes and the cells from RigheElencoFatture changed with it. The two widgets are not owned and
// must not be null.
ElencoFatture::ElencoFatture(platform::Contesto& ctx, QLineEdit* txtNumFatturaRif,
                             QLabel* lblChiaveFatturaRif, QWidget* parent)
    : ElencoConRicerca(
          ctx,
          {.nome = QStringLiteral("ElencoFatture"),
           .titolo = QStringLiteral("Elenco Fatture"),
           .intestazione = QStringLiteral("Elenco delle Fatture"),
           .colonne = {QStringLiteral("Num. Documento"), QStringLiteral("Data"),
                       QStringLiteral("Riferimento"), QStringLiteral("Descrizione"),
                       QStringLiteral("ID Giustificativo"), QStringLiteral("Cod.Fisc. / P.IVA Rifer."),
                       QStringLiteral("Data Quietanza"), QStringLiteral("Importo Totale"),
                       QStringLiteral("Importo Rimanente")},
           .colonnaRicerca0 = 0,
           .colonnaRicerca1 = 2,
           .etichetta0 = QStringLiteral("Num. Fattura"),
           .etichetta1 = QStringLiteral("Riferimento"),
           .nessunoTrovato = QStringLiteral("Nessuna Fattura trovata "),
           .titoloTrova = QStringLiteral("Trova Fattura"),
           .titoloTrovaSuccessivo = QStringLiteral("Trova Fattura successiva")},
          parent),
      m_numFatturaRif(txtNumFatturaRif), m_chiaveFatturaRif(lblChiaveFatturaRif)
{}

std::vector<RigaElenco> ElencoFatture::Leggi()
{
    return RigheElencoFatture(m_ctx);
}

// Each path closes the dialog: rejected when the list is empty or the operator declines to replace
// an earlier choice, accepted once the key is written. Declining therefore does not lead back to
// the list.
void ElencoFatture::Conferma()
{
    if (NumeroRighe() == 0) {
        m_ctx.messaggi.Mostra(QStringLiteral("Nessuna Fattura ancora disponibile in base dati"),
                              QStringLiteral("Elenco Fatture"), platform::Icona::Informazione);
        reject();
        return;
    }
    // The number box only tells whether an invoice was indicated before. It is read here and never
    // written; the choice goes into the key label alone.
    if (!m_numFatturaRif->text().trimmed().isEmpty() &&
        m_ctx.messaggi.Mostra(
            QStringLiteral("Una Fattura è stata già precendentemente indicata, sostituire con la "
                           "fattura selezionata?"),
            QStringLiteral("Modifica Selezione"), platform::Icona::Informazione,
            platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        reject();
        return;
    }
    // Without a current row the first one is taken, and the check on NumeroRighe above guarantees
    // that row 0 exists. The cell is column 4, "ID Giustificativo", not the document number of
    // column 0.
    m_chiaveFatturaRif->setText(Cella(std::max(RigaCorrente(), 0), 4));
    accept();
}

// The column order fixes what Conferma copies: 0 is the tax code, 1 the name. The constructor
// takes the two boxes the other way round, name first.
ElencoRiferimenti::ElencoRiferimenti(platform::Contesto& ctx, QLineEdit* txt_Fornitore,
                                     QLineEdit* txtRiferimento_CodFisc, QWidget* parent)
    : ElencoConRicerca(
          ctx,
          {.nome = QStringLiteral("ElencoRiferimenti"),
           .titolo = QStringLiteral("Elenco Riferimenti"),
           .intestazione = QStringLiteral("Elenco dei Riferimenti"),
           .colonne = {QStringLiteral("Cod. Fisc. o P.IVA Riferimento"), QStringLiteral("Riferimento")},
           .colonnaRicerca0 = 0,
           .colonnaRicerca1 = 1,
           .etichetta0 = QStringLiteral("Codice Fiscale"),
           .etichetta1 = QStringLiteral("Nome Riferimento"),
           .nessunoTrovato = QStringLiteral("Nessun riferimento trovato "),
           .titoloTrova = QStringLiteral("Trova Riferimento"),
           .titoloTrovaSuccessivo = QStringLiteral("Trova Riferimento successivo")},
          parent),
      m_fornitore(txt_Fornitore), m_codFisc(txtRiferimento_CodFisc)
{}

std::vector<RigaElenco> ElencoRiferimenti::Leggi()
{
    return RigheElencoRiferimenti(m_ctx);
}

void ElencoRiferimenti::Conferma()
{
    if (NumeroRighe() == 0) {
        m_ctx.messaggi.Mostra(QStringLiteral("Nessun riferimento ancora disponibile in base dati"),
                              QStringLiteral("Elenco Riferimenti"), platform::Icona::Informazione);
        reject();
        return;
    }
    // One filled box is enough to ask, because both are overwritten below: a name typed without a
    // tax code would otherwise vanish without a question.
    if ((!m_fornitore->text().trimmed().isEmpty() || !m_codFisc->text().trimmed().isEmpty()) &&
        m_ctx.messaggi.Mostra(
            QStringLiteral("Un riferimento è stato già inserito, sostituire con il riferimento "
                           "preselezionato?"),
            QStringLiteral("Modifica Riferimento"), platform::Icona::Informazione,
            platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        reject();
        return;
    }
    // Fixed once for both cells, so that code and name come from the same row.
    const int riga = std::max(RigaCorrente(), 0);
    m_codFisc->setText(Cella(riga, 0));
    m_fornitore->setText(Cella(riga, 1));
    accept();
}

} // namespace documents
