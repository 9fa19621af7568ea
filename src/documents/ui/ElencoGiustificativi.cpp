/*
 * Shows the expense documents of one type at a time and lets the operator find, create, change,
 * delete or, in Cerca mode, choose one. The window talks to its callers and to the document editor
 * through values in the shared context, which have to be set before a window opens and are read
 * after it closes. Form_Activate is the hub: it runs at the first showing and after each return
 * from the editor, loads the types when asked and moves to the document just saved. Each change of
 * type, order or content ends in cmb_Fattura_Click, which rereads the rows. The free functions at
 * the end prepare the context and run the window.
 */
#include "documents/ui/ElencoGiustificativi.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "documents/RegoleGiustificativo.h"
#include "documents/ui/ModelloRegistro.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"
#include "home/ui/VociMenu.h"
#include "platform/Errore.h"

namespace documents {

using frame::Controllo;

namespace {

// Form_Activate compares the editor's outcome mark with this text; a match counts as a confirmed
// return even when no saved key was handed over.
const QString FattureConfermate = QStringLiteral("FATTURE");

} // namespace

// The mode decides the object name, the captions and which widgets exist: the criteria frame and
// CmdSele2 are created in Cerca mode only, so code that runs in both modes has to test for them.
// The constructor reads ChiamanteCerca and DenominazioneProgetto, so callers must fill the context
// first. The list itself stays empty until Form_Activate.
ElencoGiustificativi::ElencoGiustificativi(platform::Contesto& ctx, ModoElenco modo,
                                           ApritoriGiustificativi apritori, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_modo(modo), m_apritori(std::move(apritori))
{
    const bool cerca = modo == ModoElenco::Cerca;
    setObjectName(cerca ? QStringLiteral("Cerca") : QStringLiteral("CercaDaMain"));
    setWindowTitle(cerca ? QStringLiteral("Elenco Giustificativi")
                         : QStringLiteral("Giustificativi di spesa"));

    Label2 =
        Controllo(new QLabel(cerca ? QStringLiteral("Selezionare il giustificativo da imputare:")
                                   : QStringLiteral("Elenco dei giustificativi di spesa per tipologia di "
                                                    "documento"),
                             this),
                  QStringLiteral("Label2"));
    QFont grassetto = Label2->font();
    grassetto.setBold(true);
    Label2->setFont(grassetto);
    auto* Label1 =
        Controllo(new QLabel(QStringLiteral("Tipo Giustificativo"), this), QStringLiteral("Label1"));
    cmb_Fattura = Controllo(new QComboBox(this), QStringLiteral("cmb_Fattura"));
    cmb_Fattura->setMinimumContentsLength(24);
    chkOrdinaRif = Controllo(new QCheckBox(QStringLiteral("Ordina per riferimento"), this),
                             QStringLiteral("chkOrdinaRif"));
    Label34 =
        Controllo(new QLabel(QStringLiteral("Ricerca per riferimento"), this), QStringLiteral("Label34"));
    txt_cerca = Controllo(new QLineEdit(this), QStringLiteral("txt_cerca"));
    frame::InstallaFiltroTasti(txt_cerca, ctx.messaggi, frame::TipoFiltro::Descrittivo);
    // Installed after the key filter, so Enter reaches the find before the filter sees it.
    txt_cerca->installEventFilter(this);
    cmdCerca2 = Controllo(new QPushButton(QStringLiteral("Trova..."), this), QStringLiteral("cmdCerca2"));
    cmdCercaSucc =
        Controllo(new QPushButton(QStringLiteral("Trova Succ."), this), QStringLiteral("cmdCercaSucc"));
    // In a dialog, push buttons are automatic defaults unless told otherwise, and Enter would
    // press one of them. The command buttons further down are switched off for the same reason.
    cmdCerca2->setAutoDefault(false);
    cmdCercaSucc->setAutoDefault(false);

    m_modello = new ModelloRegistro(this);
    GrdElencoGiustif = Controllo(new QTableView(this), QStringLiteral("GrdElencoGiustif"));
    GrdElencoGiustif->setModel(m_modello);
    GrdElencoGiustif->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdElencoGiustif->setSelectionMode(QAbstractItemView::SingleSelection);
    GrdElencoGiustif->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdElencoGiustif->verticalHeader()->setDefaultSectionSize(GrdElencoGiustif->fontMetrics().height() + 6);
    GrdElencoGiustif->horizontalHeader()->setStretchLastSection(true);
    // Room for about eight rows, header included: with a font height of 16 a row takes 22 pixels
    // and the minimum is 176.
    GrdElencoGiustif->setMinimumHeight(8 * (GrdElencoGiustif->fontMetrics().height() + 6));
    // Each column as wide as its usual contents and never narrower than its caption.
    const QFontMetrics metrica = GrdElencoGiustif->fontMetrics();
    QFont intestazione = GrdElencoGiustif->horizontalHeader()->font();
    intestazione.setBold(true);
    const QFontMetrics metricaIntestazione(intestazione);
    // One sample per column, in column order. If NumeroColonne grows without a new sample here,
    // the missing entry is an empty string and that column is sized by its caption alone.
    const QString esempi[ModelloRegistro::NumeroColonne] = {
        QStringLiteral("FT/2024/00000"),    QStringLiteral("00/00/0000"),  QString(24, QLatin1Char('n')),
        QStringLiteral("00/0000"),          QString(30, QLatin1Char('n')), QStringLiteral("000000"),
        QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("00/00/0000"),  QStringLiteral("000.000.000,00"),
        QStringLiteral("000.000.000,00")};
    for (int colonna = 0; colonna < ModelloRegistro::NumeroColonne; ++colonna) {
        const QString titolo = m_modello->headerData(colonna, Qt::Horizontal, Qt::DisplayRole).toString();
        // The wider of sample plus 16 and bold caption plus 24 wins: a sample of 90 pixels and a
        // caption of 70 give max(106, 94) = 106. The last column is stretched by the header
        // besides.
        GrdElencoGiustif->setColumnWidth(colonna,
                                         std::max(metrica.horizontalAdvance(esempi[colonna]) + 16,
                                                  metricaIntestazione.horizontalAdvance(titolo) + 24));
    }
    lblNessunGiust =
        Controllo(new QLabel(QStringLiteral("Nessun Giustificativo per il tipo documento selezionato"), this),
                  QStringLiteral("lblNessunGiust"));
    lblNessunGiust->setAlignment(Qt::AlignCenter);
    lblNessunGiust->hide();

    cmd_Nuovo =
        Controllo(new QPushButton(QStringLiteral("Nuovo Giustificativo"), this), QStringLiteral("cmd_Nuovo"));
    cmd_Modifica = Controllo(new QPushButton(QStringLiteral("Modifica Giustificativo"), this),
                             QStringLiteral("cmd_Modifica"));
    Cmd_Cancella = Controllo(new QPushButton(QStringLiteral("Elimina Giustificativo"), this),
                             QStringLiteral("Cmd_Cancella"));
    cmdAiuto = Controllo(new QToolButton(this), QStringLiteral("cmdAiuto"));
    cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    cmdAiuto->setIconSize(QSize(24, 24));
    CmdEsci2 = Controllo(new QPushButton(cerca ? QStringLiteral("Annulla") : QStringLiteral("Esci"), this),
                         QStringLiteral("CmdEsci2"));
    for (QPushButton* pulsante : {cmd_Nuovo, cmd_Modifica, Cmd_Cancella, CmdEsci2}) {
        pulsante->setAutoDefault(false);
    }

    auto* layout = new QVBoxLayout(this);
    if (cerca) {
        frmCriteriSelezionati = Controllo(new QGroupBox(QStringLiteral("Criteri Selezionati"), this),
                                          QStringLiteral("frmCriteriSelezionati"));
        auto* lblNprat = Controllo(new QLabel(QStringLiteral("N. pratica"), frmCriteriSelezionati),
                                   QStringLiteral("lblNprat"));
        lblDatoNprat = Controllo(
            new QLabel(QStringLiteral(" ") + ctx.NumPratica + QStringLiteral(" "), frmCriteriSelezionati),
            QStringLiteral("lblDatoNprat"));
        auto* Label3 = Controllo(new QLabel(QStringLiteral("Progetto"), frmCriteriSelezionati),
                                 QStringLiteral("Label3"));
        lblCorso = Controllo(new QLabel(frmCriteriSelezionati), QStringLiteral("lblCorso"));
        lblCorso->setWordWrap(true);
        auto* criteri = new QGridLayout(frmCriteriSelezionati);
        criteri->addWidget(lblNprat, 0, 0);
        criteri->addWidget(lblDatoNprat, 0, 1);
        criteri->addWidget(Label3, 1, 0);
        criteri->addWidget(lblCorso, 1, 1);
        criteri->setColumnStretch(1, 1);
        // Only the quote-parte entry names its project.
        const bool rendicon = ctx.ChiamanteCerca == QLatin1String("RENDICON");
        if (rendicon) {
            lblCorso->setText(ctx.DenominazioneProgetto);
        } else {
            Label3->hide();
            lblCorso->hide();
        }
        layout->addWidget(frmCriteriSelezionati);
        // Created here but placed later, between the help button and CmdEsci2, once the command
        // row exists.
        CmdSele2 = Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("CmdSele2"));
        CmdSele2->setAutoDefault(false);
    }
    layout->addWidget(Label2);
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(Label1);
    tipo->addWidget(cmb_Fattura);
    tipo->addSpacing(16);
    tipo->addWidget(chkOrdinaRif);
    tipo->addStretch();
    layout->addLayout(tipo);
    auto* ricerca = new QHBoxLayout;
    ricerca->addWidget(Label34);
    ricerca->addWidget(txt_cerca, 1);
    ricerca->addWidget(cmdCerca2);
    ricerca->addWidget(cmdCercaSucc);
    layout->addLayout(ricerca);
    layout->addWidget(GrdElencoGiustif, 1);
    layout->addWidget(lblNessunGiust, 1);
    auto* comandi = new QHBoxLayout;
    comandi->addWidget(cmd_Nuovo);
    comandi->addWidget(cmd_Modifica);
    comandi->addWidget(Cmd_Cancella);
    comandi->addStretch();
    comandi->addWidget(cmdAiuto);
    if (CmdSele2 != nullptr) {
        comandi->addWidget(CmdSele2);
        // Tab meets the buttons as they are drawn: help, "Conferma", "Annulla".
        frame::OrdineTab({cmdAiuto, CmdSele2, CmdEsci2});
    }
    comandi->addWidget(CmdEsci2);
    layout->addLayout(comandi);
    resize(1000, 520);

    // activated and clicked are sent for the operator's actions only, not for setCurrentIndex.
    // Code that changes the type itself therefore has to call cmb_Fattura_Click, as CaricaTipi and
    // ImpostaTipo do.
    connect(cmb_Fattura, &QComboBox::activated, this, &ElencoGiustificativi::cmb_Fattura_Click);
    connect(chkOrdinaRif, &QCheckBox::clicked, this, &ElencoGiustificativi::chkOrdinaRif_Click);
    connect(cmdCerca2, &QPushButton::clicked, this, &ElencoGiustificativi::cmdCerca2_Click);
    connect(cmdCercaSucc, &QPushButton::clicked, this, &ElencoGiustificativi::cmdCercaSucc_Click);
    connect(cmd_Nuovo, &QPushButton::clicked, this, &ElencoGiustificativi::cmd_Nuovo_Click);
    connect(cmd_Modifica, &QPushButton::clicked, this, &ElencoGiustificativi::cmd_Modifica_Click);
    connect(Cmd_Cancella, &QPushButton::clicked, this, &ElencoGiustificativi::Cmd_Cancella_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, [this] { frame::MostraPercorsoGuida(m_ctx); });
    connect(CmdEsci2, &QPushButton::clicked, this, &ElencoGiustificativi::CmdEsci2_Click);
    if (CmdSele2 != nullptr) {
        connect(CmdSele2, &QPushButton::clicked, this, &ElencoGiustificativi::CmdSele2_Click);
    }

    // Load: the types are read at the first activation; the editor's marks start empty.
    if (cerca) {
        // Each mode has its own reload flag and outcome mark. Raising the flag here makes the
        // first Form_Activate load the types, and clearing the mark keeps an earlier editor
        // session from being taken for a new one.
        m_ctx.RicaricaTipiCerca = true;
        m_ctx.EsitoFatturePerCerca.clear();
    } else {
        m_ctx.RicaricaTipiCercaDaMain = true;
        m_ctx.EsitoFatturePerCercaDaMain.clear();
    }
    // Shared by both modes; a key left from an earlier window would make the first activation jump
    // to that document.
    m_ctx.ProgrGiustificativoSalvato.clear();
    AggiornaStatoLista();
}

// Goes into ChiamanteFatture, to name the window that opened the editor.
QString ElencoGiustificativi::Chiamante() const
{
    return m_modo == ModoElenco::Cerca ? QStringLiteral("CERCA") : QStringLiteral("CERCADAMAIN");
}

const std::vector<RigaRegistro>& ElencoGiustificativi::Righe() const
{
    return m_modello->Righe();
}

// Gives -1 when no row is current, as after ImpostaRiga on an empty list. The callers that search
// onwards rely on this, since -1 + 1 starts them at row 0.
int ElencoGiustificativi::RigaCorrente() const
{
    const QModelIndex corrente = GrdElencoGiustif->currentIndex();
    return corrente.isValid() ? corrente.row() : -1;
}

// A row out of range clears the current one instead of failing, so ImpostaRiga(0) may be called on
// an empty list. Otherwise the row is made current, selected and scrolled into view.
void ElencoGiustificativi::ImpostaRiga(int riga)
{
    if (riga < 0 || riga >= m_modello->rowCount()) {
        GrdElencoGiustif->setCurrentIndex(QModelIndex());
        return;
    }
    GrdElencoGiustif->setCurrentIndex(m_modello->index(riga, 0));
    GrdElencoGiustif->selectRow(riga);
    GrdElencoGiustif->scrollTo(m_modello->index(riga, 0));
}

// The pointer leads into the model's own rows and is null without a current row. It must not be
// used after cmb_Fattura_Click, which replaces those rows.
const RigaRegistro* ElencoGiustificativi::RigaSelezionata() const
{
    const int riga = RigaCorrente();
    return riga < 0 ? nullptr : &m_modello->Righe()[static_cast<std::size_t>(riga)];
}

// A key that is not in the list leaves the current row as it is, which right after a reload is the
// first one.
void ElencoGiustificativi::PosizionaSu(const QString& progr)
{
    const int riga = m_modello->RigaDi(progr);
    if (riga >= 0) {
        ImpostaRiga(riga);
    }
}

// Only the first showing activates the window; later activations come from ApriEditor, which calls
// Form_Activate itself.
void ElencoGiustificativi::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!m_attivato) {
        m_attivato = true;
        Form_Activate();
    }
}

// Picks the type in rising order of priority: the first entry, then in DaMain mode the operator's
// lowest type, then preferito if the box contains it. With the codes 1, 3 and 4 in the box and 3
// as the lowest type, index 1 is chosen. Ends by reading the rows of the chosen type.
void ElencoGiustificativi::CaricaTipi(const QString& preferito)
{
    cmb_Fattura->clear();
    cmb_Fattura->addItems(TipiGiustificativo(m_ctx, m_modo));
    int indice = 0;
    if (m_modo == ModoElenco::DaMain) {
        // The lowest type of which the operator has documents.
        const int tipo = TipoPiuBassoDellOperatore(m_ctx);
        // A tipo of 0 or less ends the loop before its first pass, so the first entry stays
        // chosen.
        for (int i = 0; tipo > 0 && i < cmb_Fattura->count(); ++i) {
            if (CodiceTipo(cmb_Fattura->itemText(i)) == tipo) {
                indice = i;
                break;
            }
        }
    }
    const int voluto = preferito.isEmpty() ? -1 : cmb_Fattura->findText(preferito);
    if (voluto >= 0) {
        indice = voluto;
    }
    // Without types the index is -1, and cmb_Fattura_Click then shows an empty list.
    cmb_Fattura->setCurrentIndex(cmb_Fattura->count() > 0 ? indice : -1);
    cmb_Fattura_Click();
}

// Works in two stages. If the reload flag is up, it loads the types and goes to the caller's
// document; then, if the editor left a saved key or the confirmed mark, it goes to that document
// and consumes both values. The second stage has to come last, because loading the types resets
// the type and the row.
void ElencoGiustificativi::Form_Activate()
{
    m_ctx.RitornoDaElencoRiferimenti = false;
    const bool cerca = m_modo == ModoElenco::Cerca;
    // A reference, so that lowering the flag below changes the context and the next activation
    // does not load the types again.
    bool& ricarica = cerca ? m_ctx.RicaricaTipiCerca : m_ctx.RicaricaTipiCercaDaMain;
    if (ricarica) {
        ricarica = false;
        // The caller's document, when it names one: its type is chosen as the types are loaded,
        // so that the list is read once.
        QString tipo;
        QString progr;
        if (cerca && m_ctx.ChiamanteCerca == QLatin1String("RENDICON") &&
            !m_ctx.ChiaveSelezionata.isEmpty()) {
            progr = m_ctx.ChiaveSelezionata;
            tipo = CaricaTipoGiustificativo(m_ctx, progr);
        } else if (cerca && m_ctx.ChiamanteCerca == QLatin1String("RENDICONR") && parentWidget() != nullptr) {
            // The distribution window names its document in its own labels.
            auto testo = [this](const char* nome) {
                // A label that is absent gives an empty text. With no key from
                // lblProgrGiustificativo, the type is left empty as well and the list opens on its
                // first entry.
                const auto* etichetta = parentWidget()->findChild<QLabel*>(QString::fromLatin1(nome));
                return etichetta == nullptr ? QString() : etichetta->text();
            };
            progr = testo("lblProgrGiustificativo");
            if (!progr.isEmpty()) {
                // Has to equal the entry in the box to the letter, because findText matches the
                // whole text by default: "2" and "Abc" become "2 - Abc".
                tipo = testo("lblCodTipo") + QStringLiteral(" - ") + testo("lblTipo");
            }
        }
        CaricaTipi(tipo);
        // Only after CaricaTipi, which fills the list and makes its first row current.
        if (!progr.isEmpty()) {
            PosizionaSu(progr);
        }
    }
    QString& esito = cerca ? m_ctx.EsitoFatturePerCerca : m_ctx.EsitoFatturePerCercaDaMain;
    // Nothing came back from the editor, as at the first showing or after a cancelled edit: the
    // list stays as it is and is not read again.
    if (m_ctx.ProgrGiustificativoSalvato.isEmpty() && esito != FattureConfermate) {
        cmb_Fattura->setFocus();
        return;
    }
    if (!cerca) {
        ImpostaTipo(m_ctx.TipoGiustificativoSalvato);
        // Only the last six characters are looked up here, so "AB000123" is sought as "000123",
        // and a shorter key is used whole. The Cerca branch below looks up the complete key.
        PosizionaSu(m_ctx.ProgrGiustificativoSalvato.right(6));
    } else if (!m_ctx.TipoGiustificativoSalvato.startsWith(QLatin1Char('4'))) {
        ImpostaTipo(m_ctx.TipoGiustificativoSalvato);
        PosizionaSu(m_ctx.ProgrGiustificativoSalvato);
    } else {
        m_ctx.messaggi.Mostra(
            QStringLiteral("La tipologia note di accredito non puo' essere utilizzata per "
                           "l'assegnazione delle quote parte. Selezionare un giustificativo di "
                           "tipo diverso."),
            QStringLiteral("TORVEXIN"));
    }
    // Both marks are used up here, in the refused case too; left standing, they would repeat the
    // jump or the message at the next activation.
    esito.clear();
    m_ctx.ProgrGiustificativoSalvato.clear();
    if (cerca) {
        CmdSele2->setFocus();
    }
}

// Rereads the list even when the type is unchanged or not found, because the document just saved
// may have altered the rows on display.
void ElencoGiustificativi::ImpostaTipo(const QString& testo)
{
    const int indice = cmb_Fattura->findText(testo);
    if (indice >= 0) {
        cmb_Fattura->setCurrentIndex(indice);
    }
    cmb_Fattura_Click();
}

// The one place where the window reads its rows, for the current type, order and mode. It makes
// the first row current, so a caller that wants another row has to position itself afterwards.
void ElencoGiustificativi::cmb_Fattura_Click()
{
    std::vector<RigaRegistro> righe;
    if (cmb_Fattura->count() > 0) {
        const int tipo = CodiceTipo(cmb_Fattura->currentText());
        frame::Clessidra clessidra;
        righe = RigheRegistro(m_ctx, tipo, m_perRiferimento, m_modo);
    }
    m_modello->Imposta(std::move(righe));
    ImpostaRiga(0);
    AggiornaStatoLista();
}

// Grid and notice take turns in the same part of the window: exactly one of them is shown,
// depending on whether the model has rows.
void ElencoGiustificativi::AggiornaStatoLista()
{
    const bool conRighe = m_modello->rowCount() > 0;
    Label34->setEnabled(conRighe);
    txt_cerca->setEnabled(conRighe);
    GrdElencoGiustif->setVisible(conRighe);
    lblNessunGiust->setVisible(!conRighe);
}

void ElencoGiustificativi::chkOrdinaRif_Click()
{
    m_perRiferimento = chkOrdinaRif->isChecked();
    cmb_Fattura_Click();
}

// Finds the first match from the top and remembers in which field it was found, so that "Trova
// Succ." goes on in that field only. A miss leaves the current row and the typed text untouched.
void ElencoGiustificativi::cmdCerca2_Click()
{
    if (txt_cerca->text().trimmed().isEmpty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Inserire un parametro di ricerca!"), QStringLiteral("ERRORE"),
                              platform::Icona::Esclamazione);
        return;
    }
    // Reset before the search, so that a miss does not leave the field of an earlier find for
    // "Trova Succ.".
    m_campoRicerca = CampoRicerca::Nessuno;
    const Trovato trovato = TrovaGiustificativo(m_modello->Righe(), txt_cerca->text());
    if (trovato.riga < 0) {
        m_ctx.messaggi.Mostra(QStringLiteral("Nessun giustificativo trovato "),
                              QStringLiteral("Trova Giustificativo"));
        return;
    }
    m_campoRicerca = trovato.campo;
    ImpostaRiga(trovato.riga);
    cmdCercaSucc->setEnabled(true);
}

// Goes on in the field remembered by cmdCerca2_Click, from the row below the current one: with row
// 2 current it starts at row 3. It does not begin again from the top, and a blank text does
// nothing, without a message.
void ElencoGiustificativi::cmdCercaSucc_Click()
{
    if (txt_cerca->text().trimmed().isEmpty()) {
        return;
    }
    const int riga =
        TrovaNelRegistro(m_modello->Righe(), m_campoRicerca, txt_cerca->text(), RigaCorrente() + 1);
    if (riga < 0) {
        m_ctx.messaggi.Mostra(QStringLiteral("Nessun'altra corrispondenza trovata."),
                              QStringLiteral("Trova Giustificativo successivo"));
        return;
    }
    ImpostaRiga(riga);
}

// NuovoGiustificativo, and for a change also ChiaveGiustificativo, must be set before the call.
// The editor's return value is ignored, since its outcome is read from the context.
void ElencoGiustificativi::ApriEditor()
{
    m_ctx.TipoGiustificativoScelto = cmb_Fattura->currentText();
    m_ctx.ChiamanteFatture = Chiamante();
    if (m_apritori.Fatture) {
        m_apritori.Fatture(this);
    } else {
        home::MostraNonDisponibile(m_ctx.messaggi, QStringLiteral("Giustificativo di spesa"));
    }
    // Called by hand because showEvent activates the window only once. When the editor saved
    // nothing, this just puts the focus on the type box, unless the types are due for a reload.
    Form_Activate();
}

void ElencoGiustificativi::cmd_Nuovo_Click()
{
    m_ctx.NuovoGiustificativo = true;
    ApriEditor();
}

// Needs a current row with a non-empty GrupOpe; a row without it is treated as no selection. An
// empty list gets its own message.
void ElencoGiustificativi::cmd_Modifica_Click()
{
    const QString titolo = QStringLiteral("Modifica Giustificativo");
    if (m_modello->rowCount() == 0) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("Attenzione: per il tipo documento selezionato non è presente alcun "
                           "giustificativo da modificare. "),
            titolo, platform::Icona::Critico);
        return;
    }
    const RigaRegistro* riga = RigaSelezionata();
    if (riga == nullptr || riga->GrupOpe.isEmpty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Attenzione: selezionare un giustificativo dall'elenco."),
                              titolo, platform::Icona::Critico);
        return;
    }
    m_ctx.RitornoDaElencoRiferimenti = false;
    m_ctx.NuovoGiustificativo = false;
    // The key is copied into the context before the editor opens, as riga may be invalid once
    // ApriEditor has reread the list.
    m_ctx.ChiaveGiustificativo = riga->ProgrGiustificativo;
    ApriEditor();
}

// Checks the selection, then the rules of VerificaCancellazione, and only then asks the operator,
// so a document that cannot be deleted never raises the question.
void ElencoGiustificativi::Cmd_Cancella_Click()
{
    const QString titolo = QStringLiteral("Cancella Giustificativo");
    const RigaRegistro* riga = RigaSelezionata();
    if (riga == nullptr || riga->GrupOpe.isEmpty()) {
        m_ctx.messaggi.Mostra(
            m_modello->rowCount() == 0
                ? QStringLiteral("Attenzione: per il tipo documento selezionato non è presente "
                                 "alcun giustificativo da cancellare. ")
                : QStringLiteral("Attenzione: selezionare dall'elenco il giustificativo da "
                                 "cancellare."),
            titolo, platform::Icona::Critico);
        return;
    }
    // A copy, so that the checks and the deletion work on the same data whatever happens to the
    // model's rows while the messages are open.
    const RigaRegistro selezionata = *riga;
    try {
        if (const auto rifiuto = VerificaCancellazione(m_ctx, selezionata, m_modo)) {
            m_ctx.messaggi.Mostra(rifiuto->messaggio, rifiuto->titolo, rifiuto->icona);
            return;
        }
        if (m_ctx.messaggi.Mostra(QStringLiteral("Confermi cancellazione giustificativo ?"),
                                  QStringLiteral("Giustificativi"), platform::Icona::Nessuna,
                                  platform::Pulsanti::SiNo) != platform::Risposta::Si) {
            return;
        }
        frame::Clessidra clessidra;
        // The neighbour has to be looked up while the deleted row is still in the list; after the
        // reload its position would be lost and the list would stay on the first row.
        const QString vicino = Vicino(m_modello->Righe(), RigaCorrente());
        CancellaGiustificativo(m_ctx, selezionata);
        cmb_Fattura_Click();
        if (!vicino.isEmpty()) {
            PosizionaSu(vicino);
        }
        if (m_modo == ModoElenco::Cerca && m_ctx.ChiamanteCerca == QLatin1String("RENDICONR")) {
            // Receives the key of the neighbouring row, not of the deleted one, and is empty when
            // there is no neighbour.
            m_ctx.ChiaveCancellata = vicino;
        }
    } catch (const platform::Errore& errore) {
        // Nothing was deleted: the transaction is rolled back and the list stays as it was.
        m_ctx.messaggi.Mostra(platform::TestoErrore(errore), QStringLiteral("Giustificativi"),
                              platform::Icona::Critico);
    }
}

// Hands the choice over in the way the caller expects: RENDICON gets an "OK", the key and
// m_scelto, which is read through Scelto after the window closes; RENDICONR gets its values
// through ImpostaGiustificativoScelto.
void ElencoGiustificativi::CmdSele2_Click()
{
    const RigaRegistro* riga = RigaSelezionata();
    // riga may be null at this point and is dereferenced further down, so ControllaScelta has to
    // refuse a missing row.
    const auto rifiuto = ControllaScelta(m_ctx, m_modello->rowCount() == 0, riga);
    if (rifiuto) {
        m_ctx.messaggi.Mostra(rifiuto->messaggio, rifiuto->titolo, rifiuto->icona);
        if (m_modello->rowCount() > 0) {
            GrdElencoGiustif->setFocus();
        }
        return;
    }
    if (m_ctx.ChiamanteCerca == QLatin1String("RENDICON")) {
        m_ctx.EsitoDialogo = QStringLiteral("OK");
        m_ctx.ChiaveSelezionata = riga->ProgrGiustificativo;
        m_scelto = ValoreScelto(*riga, cmb_Fattura->currentText());
    } else if (m_ctx.ChiamanteCerca == QLatin1String("RENDICONR")) {
        ImpostaGiustificativoScelto(m_ctx, *riga, cmb_Fattura->currentText());
    }
    accept();
}

// Leaving depends on who opened the window: DaMain closes at once, RENDICON asks first and stays
// open unless the answer is yes, RENDICONR empties the chosen key so that the caller finds no
// choice.
void ElencoGiustificativi::CmdEsci2_Click()
{
    if (m_modo == ModoElenco::DaMain) {
        reject();
        return;
    }
    if (m_ctx.ChiamanteCerca == QLatin1String("RENDICON")) {
        if (m_ctx.messaggi.Mostra(QStringLiteral("Confermi annullamento operazione ? "),
                                  QStringLiteral("Inserimento Quota Parte"), platform::Icona::Nessuna,
                                  platform::Pulsanti::SiNo) == platform::Risposta::Si) {
            m_ctx.EsitoDialogo = QStringLiteral("ANNULLA");
            reject();
        }
    } else if (m_ctx.ChiamanteCerca == QLatin1String("RENDICONR")) {
        m_ctx.GiustSceltoProgr.clear();
        reject();
    }
}

// accept and reject both end here, and so do Esc and the title bar through reject, so
// DialogoChiuso is set however the Cerca window closes.
void ElencoGiustificativi::done(int esito)
{
    if (m_modo == ModoElenco::Cerca) {
        m_ctx.DialogoChiuso = QStringLiteral("CERCA");
    }
    QDialog::done(esito);
}

void ElencoGiustificativi::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        frame::MostraPercorsoGuida(m_ctx);
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Enter on a blank box is swallowed silently, whereas the "Trova..." button answers a blank text
// with a message. Other keys go on to the key filter.
bool ElencoGiustificativi::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == txt_cerca && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            if (!txt_cerca->text().trimmed().isEmpty()) {
                cmdCerca2_Click();
            }
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Returns the chosen document, or nothing when the window closes in any other way than "Conferma".
// If ChiaveSelezionata already names a document, the list opens on it.
std::optional<GiustificativoScelto> ScegliGiustificativoQP(platform::Contesto& ctx, QWidget* parent,
                                                           const ApritoriGiustificativi& apritori)
{
    ctx.ChiamanteCerca = QStringLiteral("RENDICON");
    // Emptied first, since an "OK" left from an earlier dialog would pass for a choice. Closing
    // with Esc leaves it empty, which the test below treats like "ANNULLA".
    ctx.EsitoDialogo.clear();
    ElencoGiustificativi finestra(ctx, ModoElenco::Cerca, apritori, parent);
    finestra.exec();
    if (ctx.EsitoDialogo != QLatin1String("OK")) {
        return std::nullopt;
    }
    return finestra.Scelto();
}

// Returns nothing: the caller reads the outcome from the context. With RENDICONR as chiamante,
// parent should be the window whose labels name the document to start from.
void ApriCerca(platform::Contesto& ctx, const QString& chiamante, QWidget* parent,
               const ApritoriGiustificativi& apritori)
{
    ctx.ChiamanteCerca = chiamante;
    ElencoGiustificativi finestra(ctx, ModoElenco::Cerca, apritori, parent);
    finestra.exec();
}

// ChiamanteCerca is left alone, because the window consults it in Cerca mode only.
void ApriCercaDaMain(platform::Contesto& ctx, QWidget* parent, const ApritoriGiustificativi& apritori)
{
    ElencoGiustificativi finestra(ctx, ModoElenco::DaMain, apritori, parent);
    finestra.exec();
}

} // namespace documents
