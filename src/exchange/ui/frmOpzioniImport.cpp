/*
 * Puts two different questions in one dialog class, whether to overwrite a stored record and how
 * to go on after an error, and turns the click into a value. The constructor creates the controls
 * of both faces, then lays out and shows just those of the requested one. A click goes through
 * Rispondi or Scegli, which record the answer and close the dialog. The OpzioniImportQt methods
 * run a local dialog modally and take the answer from it before it is destroyed.
 */
#include "exchange/ui/frmOpzioniImport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/ui/CostruzioneFinestre.h"

namespace exchange {

using frame::Controllo;

namespace {

// Makes a named button with auto-default off, so that no answer becomes the default button that
// Enter presses from elsewhere in the dialog.
QPushButton* Pulsante(const QString& testo, const QString& nome, QWidget* genitore)
{
    auto* pulsante = Controllo(new QPushButton(testo, genitore), nome);
    pulsante->setAutoDefault(false);
    return pulsante;
}

} // namespace

frmOpzioniImport::frmOpzioniImport(Modalita modalita, const QString& testo, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOpzioniImport"));
    setWindowTitle(QStringLiteral("Opzioni di importazione "));
    setModal(true);

    // The list order is the tab order: "No tutti" first, then "No" of the errors face.
    CmdNOtutti = Pulsante(QStringLiteral("No tutti"), QStringLiteral("CmdNOtutti"), this);
    CmdNO = Pulsante(QStringLiteral("No"), QStringLiteral("CmdNO"), this);
    CmdSITutti = Pulsante(QStringLiteral("Sì tutti"), QStringLiteral("CmdSITutti"), this);
    CmdSI = Pulsante(QStringLiteral("Sì"), QStringLiteral("CmdSI"), this);
    lblsovrascrivi1 = Controllo(new QLabel(this), QStringLiteral("lblsovrascrivi1"));
    lblChiaveGiustif = Controllo(new QLabel(this), QStringLiteral("lblChiaveGiustif"));
    QFont grassetto = lblChiaveGiustif->font();
    grassetto.setBold(true);
    lblChiaveGiustif->setFont(grassetto);
    // Lets the user select the key with the mouse and copy it, for instance to look the record up.
    lblChiaveGiustif->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblsovrascrivi2 = Controllo(
        new QLabel(QStringLiteral("è già presente in archivio. Si intende sovrascriverlo con i nuovi dati?"),
                   this),
        QStringLiteral("lblsovrascrivi2"));
    lblsovrascrivi3 = Controllo(
        new QLabel(
            QStringLiteral("Rispondendo 'Sì' o 'No' il sistema chiederà nuovamente conferma alla prossima "
                           "sovrascrittura.\nRispondendo 'Sì tutti' o 'No tutti' applicherà automaticamente "
                           "la risposta a tutte le eventuali sovrascritture successive."),
            this),
        QStringLiteral("lblsovrascrivi3"));
    lblsovrascrivi2->setWordWrap(true);
    lblsovrascrivi3->setWordWrap(true);
    cmdPeNo = Pulsante(QStringLiteral("No"), QStringLiteral("cmdPeNo"), this);
    cmdPeSi = Pulsante(QStringLiteral("Sì"), QStringLiteral("cmdPeSi"), this);
    cmdPeBlocca = Pulsante(QStringLiteral("blocca importazione"), QStringLiteral("cmdPeBlocca"), this);
    lblPeTesto = Controllo(new QLabel(this), QStringLiteral("lblPeTesto"));
    lblPeTesto->setWordWrap(true);
    lblPeTesto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPeTesto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The error text is shown character for character, even where it contains something that looks
    // like markup.
    lblPeTesto->setTextFormat(Qt::PlainText);
    lblPeTesto->setFrameShape(QFrame::StyledPanel);
    lblPeTesto->setMargin(6);

    // The four overwrite buttons write only m_risposta and the three error buttons only m_scelta.
    // The value of the other face therefore keeps its initial setting, and a caller must read the
    // one that matches the mode it asked for.
    connect(CmdSI, &QPushButton::clicked, this, [this] { Rispondi(RispostaSi); });
    connect(CmdSITutti, &QPushButton::clicked, this, [this] { Rispondi(RispostaSiTutti); });
    connect(CmdNO, &QPushButton::clicked, this, [this] { Rispondi(RispostaNo); });
    connect(CmdNOtutti, &QPushButton::clicked, this, [this] { Rispondi(RispostaNoTutti); });
    connect(cmdPeSi, &QPushButton::clicked, this, [this] { Scegli(SceltaErrore::Si); });
    connect(cmdPeNo, &QPushButton::clicked, this, [this] { Scegli(SceltaErrore::No); });
    connect(cmdPeBlocca, &QPushButton::clicked, this, [this] { Scegli(SceltaErrore::Blocca); });

    auto* layout = new QVBoxLayout(this);
    // Both overwrite modes take the else branch; they differ only in the opening words of the
    // question.
    const bool errori = modalita == Modalita::MessaggiErrore;
    if (errori) {
        setWindowTitle(QStringLiteral("Opzioni di importazione - (segnalazione errore)."));
        lblPeTesto->setText(testo);
        layout->addWidget(lblPeTesto, 1);
        auto* pulsanti = new QHBoxLayout;
        pulsanti->addStretch(1);
        pulsanti->addWidget(cmdPeSi);
        pulsanti->addWidget(cmdPeNo);
        pulsanti->addWidget(cmdPeBlocca);
        // A quarter wider than its text needs: a hint of 120 gives 120 * 5 / 4 = 150. The
        // multiplication comes first because the arithmetic is on integers, where 5 / 4 alone
        // would be 1.
        cmdPeBlocca->setMinimumWidth(cmdPeBlocca->sizeHint().width() * 5 / 4);
        pulsanti->addStretch(1);
        layout->addLayout(pulsanti);
    } else {
        setWindowTitle(QStringLiteral("Opzioni di importazione - (sovrascrittura)."));
        // The sentence is spread over three labels: this opening, the key in bold, and the fixed
        // ending of lblsovrascrivi2. A change to one has to read well with the other two.
        lblsovrascrivi1->setText(modalita == Modalita::SovrascritturaGiust
                                     ? QStringLiteral("Il giustificativo con chiave ")
                                     : QStringLiteral("La quota parte con chiave "));
        lblChiaveGiustif->setText(testo);
        layout->addWidget(lblsovrascrivi1);
        layout->addWidget(lblChiaveGiustif);
        layout->addWidget(lblsovrascrivi2);
        layout->addSpacing(6);
        layout->addWidget(lblsovrascrivi3);
        auto* pulsanti = new QHBoxLayout;
        pulsanti->addStretch(1);
        for (QPushButton* pulsante : {CmdSI, CmdSITutti, CmdNO, CmdNOtutti}) {
            pulsanti->addWidget(pulsante);
        }
        pulsanti->addStretch(1);
        layout->addLayout(pulsanti);
    }
    // The controls left out of the layout are still children of the dialog and would appear on top
    // of the others when it is shown, so they are hidden explicitly. The casts give the list a
    // single element type, which the loop needs to deduce it.
    for (QWidget* controllo :
         {static_cast<QWidget*>(CmdNOtutti), static_cast<QWidget*>(CmdNO), static_cast<QWidget*>(CmdSITutti),
          static_cast<QWidget*>(CmdSI), static_cast<QWidget*>(lblsovrascrivi1),
          static_cast<QWidget*>(lblChiaveGiustif), static_cast<QWidget*>(lblsovrascrivi2),
          static_cast<QWidget*>(lblsovrascrivi3)}) {
        controllo->setVisible(!errori);
    }
    for (QWidget* controllo : {static_cast<QWidget*>(cmdPeNo), static_cast<QWidget*>(cmdPeSi),
                               static_cast<QWidget*>(cmdPeBlocca), static_cast<QWidget*>(lblPeTesto)}) {
        controllo->setVisible(errori);
    }
    // Both chains are set whatever the face, since Tab skips hidden controls. Each begins with a
    // button that says no, and that button also receives the initial focus.
    setTabOrder(CmdNOtutti, CmdNO);
    setTabOrder(CmdNO, CmdSITutti);
    setTabOrder(CmdSITutti, CmdSI);
    setTabOrder(cmdPeNo, cmdPeSi);
    setTabOrder(cmdPeSi, cmdPeBlocca);
    (errori ? cmdPeNo : CmdNOtutti)->setFocus();
    setMinimumWidth(420);
    new frame::AltezzaAdattata(*this);
}

void frmOpzioniImport::Rispondi(const QString& risposta)
{
    // Set before accept(), which ends the modal loop and lets the caller read the answer.
    m_risposta = risposta;
    accept();
}

void frmOpzioniImport::Scegli(SceltaErrore scelta)
{
    m_scelta = scelta;
    accept();
}

// Waits for the user, so the import stage that calls it is held until the dialog closes. The
// choice is returned by value and outlives the local dialog.
SceltaErrore OpzioniImportQt::MostraErrore(const QString& testo)
{
    frmOpzioniImport finestra(frmOpzioniImport::Modalita::MessaggiErrore, testo, m_genitore);
    finestra.exec();
    return finestra.Scelta();
}

// A faccia other than Giustificativo gets the wording for a share. The result is a copy, as the
// accessor's reference would die with the local dialog. "Sì tutti" and "No tutti" are not
// remembered here: another call asks again, so it is for the caller to apply them to later
// records.
QString OpzioniImportQt::ChiediSovrascrittura(FacciaSovrascrittura faccia, const QString& chiave)
{
    frmOpzioniImport finestra(faccia == FacciaSovrascrittura::Giustificativo
                                  ? frmOpzioniImport::Modalita::SovrascritturaGiust
                                  : frmOpzioniImport::Modalita::SovrascritturaQQPP,
                              chiave, m_genitore);
    finestra.exec();
    return finestra.RispostaSovrascrittura();
}

} // namespace exchange
