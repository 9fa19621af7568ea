/*
 * Shows and edits the holder and the seat of one stored document, and lets the user copy a seat
 * already recorded. SedeGiust fills its boxes from the stored record, takes changes from the user
 * or from three pickers, and writes only after its check accepts them. The pickers hand nothing
 * back directly: the window empties the choice values in the context, runs the picker modally,
 * then reads the same values and takes an empty code as no choice. ElencoSediGiust is one of these
 * pickers and fills the SedeScelta values.
 */
#include "documents/ui/SedeGiust.h"

#include <QApplication>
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

#include "frame/UnionePrefissi.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"
#include "home/ui/ElencoPartners.h"
#include "home/ui/ModelloRighe.h"
#include "home/ui/TabComu.h"

namespace documents {

using frame::Controllo;

namespace {

// Sets up the look only; what a click does is left to the caller. The widget belongs to its
// parent, so nobody deletes it by hand.
QToolButton* PulsanteAiuto(QWidget* genitore, const QString& nome)
{
    auto* aiuto = Controllo(new QToolButton(genitore), nome);
    aiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    aiuto->setIconSize(QSize(24, 24));
    return aiuto;
}

// The length also binds text set by the program: QLineEdit cuts a longer value in setText, so a
// stored field shows at most this many characters.
QLineEdit* Casella(QWidget* genitore, const QString& nome, int lunghezza)
{
    auto* casella = Controllo(new QLineEdit(genitore), nome);
    casella->setMaxLength(lunghezza);
    return casella;
}

} // namespace

// Reads the seats once, while the window is built; the list is not refreshed while it stays open.
ElencoSediGiust::ElencoSediGiust(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("ElencoSediGiust"));
    setWindowTitle(QStringLiteral("Elenco Sedi precedentemente caricate"));
    lblIntestazione = Controllo(new QLabel(QStringLiteral("Selezionare una Sede"), this),
                                QStringLiteral("lblIntestazione"));
    // CmdSele2_Click reads these ten columns by number, so a column moved here must be moved there
    // too. The telephone takes two of them: column 5, "Tel.", holds the prefix and column 6, with
    // no heading, the number.
    m_modello = new home::ModelloRighe(
        {QStringLiteral("CodComSede"), QStringLiteral("Comune"), QStringLiteral("Prov."),
         QStringLiteral("CAP"), QStringLiteral("Indirizzo"), QStringLiteral("Tel."), QString(),
         QStringLiteral("Fax"), QStringLiteral("Persona di Rif."), QStringLiteral("E-mail")},
        this);
    // The list shows no fax prefix: two seats differing only there look alike.
    QList<QStringList> righe;
    // Element 7 of the record, the fax prefix, is left out, so from there on the grid column is
    // one less than the record index: riga[8], the fax number, lands in column 7 and riga[10], the
    // e-mail, in column 9.
    for (const RigaElenco& riga : RigheElencoSediGiust(ctx)) {
        righe << QStringList{riga[0], riga[1], riga[2], riga[3], riga[4],
                             riga[5], riga[6], riga[8], riga[9], riga[10]};
    }
    m_modello->Imposta(righe);
    GrdLista = home::CreaGriglia(this, m_modello, QStringLiteral("GrdLista"));
    CmdSele2 = Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("CmdSele2"));
    CmdEsci2 = Controllo(new QPushButton(QStringLiteral("Annulla"), this), QStringLiteral("CmdEsci2"));
    cmdHelp = PulsanteAiuto(this, QStringLiteral("cmdHelp"));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdHelp);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdSele2);
    pulsanti->addWidget(CmdEsci2);
    // Tab meets the buttons as they are drawn.
    frame::OrdineTab({cmdHelp, CmdSele2, CmdEsci2});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblIntestazione);
    layout->addWidget(GrdLista, 1);
    layout->addLayout(pulsanti);
    resize(820, 380);
    GrdLista->resizeColumnsToContents();
    // Starts on the first row, so that "Conferma" can be pressed without first clicking in the
    // grid.
    home::ImpostaRigaCorrente(GrdLista, 0);
    connect(CmdSele2, &QPushButton::clicked, this, &ElencoSediGiust::CmdSele2_Click);
    connect(CmdEsci2, &QPushButton::clicked, this, &QDialog::reject);
}

// Copies the current row into the context and closes with accept(). With no code in the first
// column the list stays open and the context is left as the opener emptied it.
void ElencoSediGiust::CmdSele2_Click()
{
    const int riga = home::RigaCorrente(GrdLista);
    // The opener takes an empty SedeSceltaCodComune for a cancelled choice, so a row without that
    // code cannot be handed back.
    if (m_modello->Cella(riga, 0).isEmpty()) {
        m_ctx.messaggi.Mostra(QStringLiteral("Selezionare una sede oppure uscire"));
        return;
    }
    // The grid holds every value handed back (the fax prefix is never one of them).
    m_ctx.SedeSceltaCodComune = m_modello->Cella(riga, 0);
    // The numbers are grid columns, not indexes of the record read by the constructor: past column
    // 6 the two differ by one.
    m_ctx.SedeSceltaCap = m_modello->Cella(riga, 3);
    m_ctx.SedeSceltaIndirizzo = m_modello->Cella(riga, 4);
    m_ctx.SedeSceltaPrefisso = m_modello->Cella(riga, 5);
    m_ctx.SedeSceltaTelefono = m_modello->Cella(riga, 6);
    m_ctx.SedeSceltaFax = m_modello->Cella(riga, 7);
    m_ctx.SedeSceltaPersona = m_modello->Cella(riga, 8);
    m_ctx.SedeSceltaEMail = m_modello->Cella(riga, 9);
    accept();
}

// Builds the controls first, then loads the document, joins the telephone prefix and sets the
// state of "Annulla/Esci". The load comes last because it writes into the boxes made above.
SedeGiust::SedeGiust(platform::Contesto& ctx, const QString& progr, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_progr(progr)
{
    setObjectName(QStringLiteral("SedeGiust"));
    setWindowTitle(QStringLiteral("Intestatario / Sede dove risiede il Giustificativo"));

    auto* intestatario =
        new QGroupBox(QStringLiteral("Indicare l'Intestatario / emittente(1) del Giustificativo"), this);
    txtGrupOpe = Casella(intestatario, QStringLiteral("txtGrupOpe"), 1);
    TxtOper = Casella(intestatario, QStringLiteral("TxtOper"), 5);
    txtDenOper = Casella(intestatario, QStringLiteral("txtDenOper"), 250);
    // The user cannot type a holder; these three boxes change only through setText, in CaricaDati
    // and cmdPartners_Click, which keeps code and name in step.
    for (QLineEdit* casella : {txtGrupOpe, TxtOper, txtDenOper}) {
        casella->setReadOnly(true);
    }
    txtGrupOpe->setMaximumWidth(40);
    TxtOper->setMaximumWidth(80);
    cmdPartners = Controllo(new QPushButton(QStringLiteral("Rete di Partner"), intestatario),
                            QStringLiteral("cmdPartners"));
    auto* gi = new QGridLayout(intestatario);
    gi->addWidget(new QLabel(QStringLiteral("Codice Anagrafico*:"), intestatario), 0, 0);
    auto* codice = new QHBoxLayout;
    codice->addWidget(txtGrupOpe);
    codice->addWidget(TxtOper);
    codice->addStretch();
    codice->addWidget(cmdPartners);
    gi->addLayout(codice, 0, 1);
    gi->addWidget(new QLabel(QStringLiteral("Denominazione*:"), intestatario), 1, 0);
    gi->addWidget(txtDenOper, 1, 1);
    gi->addWidget(
        new QLabel(QStringLiteral("(1) Per i giustificativi di tipo cedolino indicare la societa emittente"),
                   intestatario),
        2, 0, 1, 2);

    auto* sede = new QGroupBox(
        QStringLiteral("Indicare i dati anagrafici della sede dove risiede il Giustificativo"), this);
    cmdComune = Controllo(new QPushButton(QStringLiteral("Comune"), sede), QStringLiteral("cmdComune"));
    LblCodIstat = Controllo(new QLabel(sede), QStringLiteral("LblCodIstat"));
    LblComune = Controllo(new QLabel(sede), QStringLiteral("LblComune"));
    LblProv = Controllo(new QLabel(sede), QStringLiteral("LblProv"));
    // The comune is shown in labels, not boxes, so it can only be changed with "Comune" or
    // "Ricerca". LblCodIstat is more than display: DallaFinestra reads the code to be written from
    // it.
    for (QLabel* etichetta : {LblCodIstat, LblComune, LblProv}) {
        etichetta->setFrameShape(QFrame::Panel);
        etichetta->setFrameShadow(QFrame::Sunken);
        etichetta->setMinimumWidth(60);
    }
    TxtCap = Casella(sede, QStringLiteral("TxtCap"), 5);
    TxtIndir = Casella(sede, QStringLiteral("TxtIndir"), 50);
    TxtPref = Casella(sede, QStringLiteral("TxtPref"), 4);
    TxtTel = Casella(sede, QStringLiteral("TxtTel"), frame::LunghezzaMassimaNumero);
    TxtPrefFax = Casella(sede, QStringLiteral("TxtPrefFax"), 4);
    TxtFax = Casella(sede, QStringLiteral("TxtFax"), frame::LunghezzaMassimaNumero);
    TxtPersona = Casella(sede, QStringLiteral("TxtPersona"), 80);
    txtEMail = Casella(sede, QStringLiteral("txtEMail"), 80);
    cmdRicerca = Controllo(new QPushButton(QStringLiteral("Ricerca"), sede), QStringLiteral("cmdRicerca"));
    // Postal code, prefixes and numbers share the numeric key filter; address, person and e-mail
    // get the Maiuscolo one below.
    for (QLineEdit* casella : {TxtCap, TxtPref, TxtTel, TxtPrefFax, TxtFax}) {
        frame::InstallaFiltroTasti(casella, ctx.messaggi, frame::TipoFiltro::Numerico);
    }
    for (QLineEdit* casella : {TxtIndir, TxtPersona, txtEMail}) {
        frame::InstallaFiltroTasti(casella, ctx.messaggi, frame::TipoFiltro::Maiuscolo);
    }
    TxtPref->setMaximumWidth(60);
    TxtPrefFax->setMaximumWidth(60);
    auto* gs = new QGridLayout(sede);
    gs->addLayout(frame::RigaComune(cmdComune, LblComune, LblCodIstat, LblProv, sede), 0, 0, 1, 2);
    gs->addWidget(new QLabel(QStringLiteral("C.A.P."), sede), 1, 0);
    gs->addWidget(TxtCap, 1, 1, Qt::AlignLeft);
    gs->addWidget(new QLabel(QStringLiteral("Indirizzo*:"), sede), 2, 0);
    gs->addWidget(TxtIndir, 2, 1);
    auto* telefono = new QHBoxLayout;
    telefono->addWidget(TxtPref);
    telefono->addWidget(new QLabel(QStringLiteral("/"), sede));
    telefono->addWidget(TxtTel, 1);
    gs->addWidget(new QLabel(QStringLiteral("Telefono*:"), sede), 3, 0);
    gs->addLayout(telefono, 3, 1);
    auto* fax = new QHBoxLayout;
    fax->addWidget(TxtPrefFax);
    fax->addWidget(new QLabel(QStringLiteral("/"), sede));
    fax->addWidget(TxtFax, 1);
    gs->addWidget(new QLabel(QStringLiteral("Fax:"), sede), 4, 0);
    gs->addLayout(fax, 4, 1);
    gs->addWidget(new QLabel(QStringLiteral("Persona di riferimento*:"), sede), 5, 0);
    gs->addWidget(TxtPersona, 5, 1);
    gs->addWidget(new QLabel(QStringLiteral("E-mail:"), sede), 6, 0);
    gs->addWidget(txtEMail, 6, 1);
    auto* nota = new QHBoxLayout;
    nota->addWidget(new QLabel(QStringLiteral("(i campi segnati con * sono obbligatori)"), sede));
    nota->addStretch();
    nota->addWidget(cmdRicerca);
    gs->addLayout(nota, 7, 0, 1, 2);

    CmdConfer = Controllo(new QPushButton(QStringLiteral("Conferma"), this), QStringLiteral("CmdConfer"));
    CmdAnnul = Controllo(new QPushButton(QStringLiteral("Annulla/Esci"), this), QStringLiteral("CmdAnnul"));
    cmdAiuto = PulsanteAiuto(this, QStringLiteral("cmdAiuto"));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdConfer);
    pulsanti->addWidget(CmdAnnul);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intestatario);
    layout->addWidget(sede);
    layout->addLayout(pulsanti);
    resize(700, 460);

    connect(cmdPartners, &QPushButton::clicked, this, &SedeGiust::cmdPartners_Click);
    connect(cmdComune, &QPushButton::clicked, this, &SedeGiust::cmdComune_Click);
    connect(cmdRicerca, &QPushButton::clicked, this, &SedeGiust::cmdRicerca_Click);
    connect(CmdConfer, &QPushButton::clicked, this, &SedeGiust::CmdConfer_Click);
    connect(CmdAnnul, &QPushButton::clicked, this, &SedeGiust::CmdAnnul_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, &SedeGiust::cmdAiuto_Click);

    // Must come before the join, which works on the texts this call puts in the boxes.
    CaricaDati();
    // UnisciPrefisso works on the two strings in place, so they are taken out of the boxes and put
    // back afterwards. Only the telephone pair goes through it at this point; the fax pair is
    // shown as it was read and is rewritten by VerificaDatiSede.
    QString prefisso = TxtPref->text();
    QString numero = TxtTel->text();
    frame::UnisciPrefisso(prefisso, numero, frame::MomentoUnione::Caricamento);
    TxtPref->setText(prefisso);
    TxtTel->setText(numero);
    // When the context forbids leaving, the disabled button also blocks Esc and the close box,
    // because reject() looks at its state; "Conferma" with accepted data is then the way out.
    CmdAnnul->setEnabled(ctx.UscitaSedeConsentita);
}

// With no stored seat the window simply opens blank: the labels stay empty too, and so does
// m_descrizione, which means that the partner lock in cmdPartners_Click does not apply.
void SedeGiust::CaricaDati()
{
    const std::optional<SedeDocumento> sede = LeggiSedeGiustificativo(m_ctx, m_progr);
    if (!sede) {
        return;
    }
    txtGrupOpe->setText(sede->grupOpePartner);
    TxtOper->setText(sede->operatorePartner);
    txtDenOper->setText(sede->denominazione);
    TxtCap->setText(sede->cap);
    TxtIndir->setText(sede->indirizzo);
    TxtPref->setText(sede->prefisso);
    TxtTel->setText(sede->telefono);
    TxtPrefFax->setText(sede->prefissoFax);
    TxtFax->setText(sede->fax);
    TxtPersona->setText(sede->persona);
    txtEMail->setText(sede->email);
    // Not shown anywhere in the window; it is kept for cmdPartners_Click, which decides from it
    // whether the partner may be changed.
    m_descrizione = sede->descrizione;
    MostraComune(sede->codComune);
}

// Shows a comune from its code alone, looking up name and province. Used where only the code is at
// hand: after the load and after "Ricerca".
void SedeGiust::MostraComune(const QString& codice)
{
    // The leading space keeps the text off the sunken frame. DallaFinestra trims it again: code
    // "001001" is shown as " 001001" and read back as "001001".
    LblCodIstat->setText(QStringLiteral(" ") + codice);
    const auto [denominazione, provincia] = DecodificaComune(m_ctx, codice);
    // A name or province not found leaves its label empty, without the padding space; the code
    // stays visible either way.
    LblComune->setText(denominazione.isEmpty() ? QString() : QStringLiteral(" ") + denominazione);
    LblProv->setText(provincia.isEmpty() ? QString() : QStringLiteral(" ") + provincia);
}

// Puts the focus where the opener asked for it through ModalitaSedeGiust; with another value Qt's
// own choice stands.
void SedeGiust::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!m_primaAttivazione) {
        return;
    }
    // Cleared at the first show, so that hiding and showing the window again does not take the
    // focus away from the box in use.
    m_primaAttivazione = false;
    if (m_ctx.ModalitaSedeGiust == QLatin1String("Sede")) {
        cmdComune->setFocus();
    } else if (m_ctx.ModalitaSedeGiust == QLatin1String("Intestatario")) {
        cmdPartners->setFocus();
    }
}

void SedeGiust::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        cmdAiuto_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Lets the user pick another holder, unless the document's description marks it as a flat-rate one
// whose partner is fixed. The new holder is only shown here; "Conferma" writes it.
void SedeGiust::cmdPartners_Click()
{
    // The marker may stand anywhere in the description, and the match is case-sensitive.
    if (m_descrizione.contains(DescrizioneForfettariaPartner)) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("Il giustficativo selezionato è necessario per la gestione dei Costi "
                           "Indiretti di Funzionamento, il partner non puo' essere modificato"),
            QStringLiteral("TORVEXIN"), platform::Icona::Informazione);
        return;
    }
    // Emptied before the picker opens, or a choice left from an earlier use would be taken as a
    // new one when the user cancels.
    m_ctx.GrupOpePartnerScelto.clear();
    m_ctx.DenominazionePartnerScelto.clear();
    m_ctx.OperatorePartnerScelto = -1;
    home::ElencoPartners picker(m_ctx, this);
    picker.exec();
    // The group code alone tells whether something was chosen. If it is empty the three boxes keep
    // their holder, and the -1 set above never reaches TxtOper.
    if (!m_ctx.GrupOpePartnerScelto.isEmpty()) {
        txtGrupOpe->setText(m_ctx.GrupOpePartnerScelto);
        TxtOper->setText(QString::number(m_ctx.OperatorePartnerScelto));
        txtDenOper->setText(m_ctx.DenominazionePartnerScelto);
    }
}

// The picker returns name, code, postal code and province together, so no lookup through
// MostraComune is needed. On cancel the code stays empty and nothing changes.
void SedeGiust::cmdComune_Click()
{
    m_ctx.CodComuneScelto.clear();
    m_ctx.ComuneScelto.clear();
    m_ctx.ProvComuneScelto.clear();
    m_ctx.CapComuneScelto.clear();
    home::TabComu picker(m_ctx, this);
    picker.exec();
    if (!m_ctx.CodComuneScelto.isEmpty()) {
        LblComune->setText(QStringLiteral(" ") + m_ctx.ComuneScelto);
        LblCodIstat->setText(QStringLiteral(" ") + m_ctx.CodComuneScelto);
        // Replaces a postal code typed earlier, since it belonged to the former comune.
        TxtCap->setText(m_ctx.CapComuneScelto);
        LblProv->setText(QStringLiteral(" ") + m_ctx.ProvComuneScelto);
        TxtIndir->setFocus();
    }
}

// Copies a recorded seat over the one in the window; the holder's boxes are not touched.
void SedeGiust::cmdRicerca_Click()
{
    // SedeSceltaPrefissoFax is cleared like the rest but the list never fills it, so after a
    // choice TxtPrefFax ends up blank and no prefix of the former seat stays beside the new fax
    // number.
    for (QString* valore :
         {&m_ctx.SedeSceltaCodComune, &m_ctx.SedeSceltaCap, &m_ctx.SedeSceltaIndirizzo,
          &m_ctx.SedeSceltaPrefisso, &m_ctx.SedeSceltaTelefono, &m_ctx.SedeSceltaPrefissoFax,
          &m_ctx.SedeSceltaFax, &m_ctx.SedeSceltaPersona, &m_ctx.SedeSceltaEMail}) {
        valore->clear();
    }
    ElencoSediGiust picker(m_ctx, this);
    picker.exec();
    if (m_ctx.SedeSceltaCodComune.isEmpty()) {
        return;
    }
    // The context holds only the code of the chosen comune, so name and province are looked up
    // from it.
    MostraComune(m_ctx.SedeSceltaCodComune);
    TxtCap->setText(m_ctx.SedeSceltaCap);
    TxtIndir->setText(m_ctx.SedeSceltaIndirizzo);
    TxtPref->setText(m_ctx.SedeSceltaPrefisso);
    TxtTel->setText(m_ctx.SedeSceltaTelefono);
    TxtPrefFax->setText(m_ctx.SedeSceltaPrefissoFax);
    TxtFax->setText(m_ctx.SedeSceltaFax);
    TxtPersona->setText(m_ctx.SedeSceltaPersona);
    txtEMail->setText(m_ctx.SedeSceltaEMail);
    TxtIndir->setFocus();
}

// Collects what the window shows, in the form the check and the write take. The description is not
// filled in, as no box shows it, and the name and province of the comune are left out as well: its
// code stands for them.
SedeDocumento SedeGiust::DallaFinestra() const
{
    SedeDocumento s;
    s.grupOpePartner = txtGrupOpe->text();
    s.operatorePartner = TxtOper->text();
    s.denominazione = txtDenOper->text();
    s.codComune = LblCodIstat->text().trimmed();
    s.cap = TxtCap->text();
    s.indirizzo = TxtIndir->text();
    s.prefisso = TxtPref->text();
    s.telefono = TxtTel->text();
    s.prefissoFax = TxtPrefFax->text();
    s.fax = TxtFax->text();
    s.persona = TxtPersona->text();
    s.email = txtEMail->text();
    return s;
}

// Runs the shared check, of the same name in the namespace, on a copy of the window's data. The
// call is qualified because the plain name would find this method.
bool SedeGiust::VerificaDatiSede()
{
    SedeDocumento sede = DallaFinestra();
    bool troppoLungo = false;
    const std::optional<RifiutoSede> rifiuto = documents::VerificaDatiSede(sede, &troppoLungo);
    // The prefixes joined (or kept apart) are shown as they will be written.
    TxtPref->setText(sede.prefisso);
    // The check may have changed the numbers in its copy. They go back into the boxes even when
    // the data is refused, and before the caller writes, because CmdConfer_Click collects the
    // record from the window a second time.
    TxtTel->setText(sede.telefono);
    TxtPrefFax->setText(sede.prefissoFax);
    TxtFax->setText(sede.fax);
    // Only adds a message; whether the data is accepted depends on rifiuto alone.
    if (troppoLungo) {
        m_ctx.messaggi.Mostra(QStringLiteral("errore"), QString(), platform::Icona::Critico);
    }
    if (rifiuto) {
        m_ctx.messaggi.Mostra(rifiuto->messaggio, QStringLiteral("Verifica dati"), platform::Icona::Critico);
        // The check names the box by its object name, so renaming a control here must be matched
        // there. Without a match the refusal still holds and only the focus stays where it was.
        if (auto* campo = findChild<QWidget*>(rifiuto->campo)) {
            campo->setFocus();
        }
        return false;
    }
    return true;
}

// Reads the window again after the check instead of keeping the earlier copy, so the record
// written has the prefixes as the check left them.
void SedeGiust::CmdConfer_Click()
{
    if (!VerificaDatiSede()) {
        return;
    }
    ScriviSedeGiustificativo(m_ctx, m_progr, DallaFinestra());
    // Set before closing, so that a later reject() passes straight through without the cancel
    // question.
    m_chiusuraConsentita = true;
    accept();
}

// Asks before dropping the changes; with any answer but yes the window stays open as it was.
void SedeGiust::CmdAnnul_Click()
{
    if (m_ctx.messaggi.Mostra(QStringLiteral("Confermi annullamento operazione ?"), QStringLiteral("Annulla"),
                              platform::Icona::Nessuna, platform::Pulsanti::SiNo) == platform::Risposta::Si) {
        m_chiusuraConsentita = true;
        // Names the base version, which closes the dialog, rather than going back through the
        // override below.
        QDialog::reject();
    }
}

// If "Annulla/Esci" is disabled nothing happens here and the window stays open. QDialog sends the
// close box through this method as well, and ignores the close when the dialog is still visible
// afterwards.
void SedeGiust::reject()
{
    // Esc and the close box run the cancel command, only when it is offered.
    if (m_chiusuraConsentita) {
        QDialog::reject();
    } else if (CmdAnnul->isEnabled()) {
        CmdAnnul_Click();
    }
}

void SedeGiust::cmdAiuto_Click()
{
    m_ctx.messaggi.Mostra(
        QStringLiteral(
            "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova nella cartella ") +
        m_ctx.CartellaProgramma());
}

} // namespace documents
