/*
 * Dialog that prints the R1 form as a draft, for a chosen section, or as the definitive original.
 * Both paths leave type, date and section in the context, call PreparaStampaR1 and then open the
 * StRendiconti_P window on the chosen printer. The draft path swaps the date frame for the
 * sections panel and goes on from its Prosegui button. The definitive path first passes a chain of
 * checks and questions, any of which can end it, and also saves a copy through SalvaCopiaBaseDati
 * before the window opens. The printer choice lasts as long as this dialog.
 */
#include "transmission/ui/StTrasm.h"

#include <QButtonGroup>
#include <QDate>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "finalreport/ui/StRendiconti_P.h"
#include "frame/Manutenzione.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "rules/StampaR1.h"
#include "transmission/SezioniCompilate.h"
#include "transmission/ui/ComandiTrasmissione.h"

namespace transmission {

using frame::Controllo;

namespace {

const QString Titolo = QStringLiteral("TORVEXIN");

} // namespace

// Turns a radio button's id into the section name kept in the context. Only option 4 depends on
// the group: with grupOpe "A" it gives "Sez4.1_Dichiarazione", with any other value
// "Sez4.2_DichSost". An id outside 0 to 6 gives an empty string.
QString StTrasm::SezioneDiOpzione(int indice, const QString& grupOpe)
{
    switch (indice) {
    case 0:
        return QStringLiteral("Tutte");
    case 1:
        return QStringLiteral("Frontespizio");
    case 2:
        return QStringLiteral("Sez1_Dati184060");
    case 3:
        return QStringLiteral("Sez2_DatiProgetto");
    case 4:
        return grupOpe == QLatin1String("A") ? QStringLiteral("Sez4.1_Dichiarazione")
                                             : QStringLiteral("Sez4.2_DichSost");
    case 5:
        return QStringLiteral("Sez5A_Destinatari");
    case 6:
        return QStringLiteral("Sez5C_QQPP");
    default:
        return QString();
    }
}

StTrasm::StTrasm(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("StTrasm"));
    setWindowTitle(QStringLiteral("Stampa Modulo e Trasmissione Dati"));
    // Both print paths call this after their preparation. A new window is made each time and
    // exec() blocks, so whatever follows the call runs only once that window is closed.
    StRendiconti_P = [this](const QString& stampante) {
        finalreport::StRendiconti_P finestra(m_ctx, this);
        finestra.ImpostaStampante(stampante);
        finestra.exec();
    };

    auto* intestazione = Controllo(new QLabel(QStringLiteral("Stampa Rendiconto Finale Modello R1"), this),
                                   QStringLiteral("lblTitolo"));
    QFont grassetto = intestazione->font();
    grassetto.setBold(true);
    grassetto.setPointSizeF(grassetto.pointSizeF() * 1.3);
    intestazione->setFont(grassetto);

    // The project's values are copied into the labels once, here; a later change of the selection
    // in the context would not show in an open window.
    const CriteriProgetto criteri = CreaCriteriProgetto(this, ctx, QStringLiteral("Criteri di stampa"));
    lblDirettiva = criteri.lblDirettiva;
    lblAnnoGestione = criteri.lblAnnoGestione;
    lblNumPratica = criteri.lblNumPratica;

    FrameStampa =
        Controllo(new QGroupBox(QStringLiteral("Data di stampa"), this), QStringLiteral("FrameStampa"));
    maskDataStampa = Controllo(new QLineEdit(FrameStampa), QStringLiteral("maskDataStampa"));
    // The mask fixes only digits and slashes, so 31/02/2024 fits it. Whether the text is a valid
    // date is asked in cmdStDefinitiva_Click.
    maskDataStampa->setInputMask(QStringLiteral("99/99/9999"));
    frame::InstallaFiltroTasti(maskDataStampa, m_ctx.messaggi, frame::TipoFiltro::Numerico);
    frame::CursoreDataAlClic(maskDataStampa);
    Label2 =
        Controllo(new QLabel(QStringLiteral("Modificare la data di stampa nel caso in cui non corrisponda "
                                            "alla data reale. "),
                             FrameStampa),
                  QStringLiteral("Label2"));
    Label2->setToolTip(QStringLiteral("Data di stampa che comparirà nel documento."));
    Label2->setWordWrap(true);
    auto* righeData = new QHBoxLayout(FrameStampa);
    righeData->addWidget(maskDataStampa);
    righeData->addWidget(Label2, 1);

    PanSez = Controllo(new QFrame(this), QStringLiteral("PanSez"));
    PanSez->setFrameShape(QFrame::StyledPanel);
    auto* sezioni = new QVBoxLayout(PanSez);
    auto* gruppo = new QButtonGroup(PanSez);
    // The position of a caption is also the button's id and the case in SezioneDiOpzione, so the
    // two lists must keep the same order. The loop below runs to OptSez.size(), which must not
    // exceed the number of captions.
    const char* didascalie[] = {"Stampa tutte le sezioni",
                                "Stampa Frontespizio",
                                "Stampa Sez.1 Cons./Ricon.",
                                "Stampa Sez.2 Dati progetto",
                                "Stampa Sez.4 Dichiarazione",
                                "Stampa Elenco Destinatari",
                                "Stampa Sez. 5C Elenco Giustificativi"};
    for (int i = 0; i < static_cast<int>(OptSez.size()); ++i) {
        OptSez[i] = Controllo(new QRadioButton(QString::fromUtf8(didascalie[i]), PanSez),
                              QStringLiteral("OptSez%1").arg(i));
        // The explicit id is what idClicked later hands to OptSez_Click. The group also keeps the
        // buttons mutually exclusive.
        gruppo->addButton(OptSez[i], i);
        sezioni->addWidget(OptSez[i]);
    }
    connect(gruppo, &QButtonGroup::idClicked, this, &StTrasm::OptSez_Click);
    cmdProsegui =
        Controllo(new QPushButton(QStringLiteral("Prosegui"), PanSez), QStringLiteral("cmdProsegui"));
    cmdAnnulla = Controllo(new QPushButton(QStringLiteral("Annulla"), PanSez), QStringLiteral("cmdAnnulla"));
    auto* pulsantiSezioni = new QHBoxLayout;
    pulsantiSezioni->addStretch(1);
    pulsantiSezioni->addWidget(cmdProsegui);
    pulsantiSezioni->addWidget(cmdAnnulla);
    sezioni->addLayout(pulsantiSezioni);
    connect(cmdProsegui, &QPushButton::clicked, this, &StTrasm::cmdProsegui_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &StTrasm::cmdAnnulla_Click);

    const VoceComando bozza =
        CreaVoce(this, QStringLiteral("cmdStBozza"), QStringLiteral("imgStampa"),
                 QStringLiteral("LblStBozza"), QStringLiteral("Esegui la Stampa in Bozza"));
    // The false leaves this caption inactive: the definitive print starts from its button alone,
    // unlike the other three commands.
    const VoceComando definitiva =
        CreaVoce(this, QStringLiteral("cmdStDefinitiva"), QStringLiteral("imgStampa"),
                 QStringLiteral("Label1"), QStringLiteral("Esegui la Stampa Definitiva"), false);
    const VoceComando stampante =
        CreaVoce(this, QStringLiteral("cmdImpostaPrinter"), QStringLiteral("imgStBozza"),
                 QStringLiteral("lblImpostaPrinter"), QStringLiteral("Imposta stampante"));
    const VoceComando ritorna =
        CreaVoce(this, QStringLiteral("cmdRitorna"), QStringLiteral("imgExit"), QStringLiteral("LblRitorna"),
                 QStringLiteral("Ritorna alla schermata principale"));
    cmdStBozza = bozza.pulsante;
    LblStBozza = bozza.didascalia;
    cmdStDefinitiva = definitiva.pulsante;
    Label1 = definitiva.didascalia;
    cmdImpostaPrinter = stampante.pulsante;
    lblImpostaPrinter = stampante.didascalia;
    cmdRitorna = ritorna.pulsante;
    LblRitorna = ritorna.didascalia;
    connect(cmdStBozza, &QToolButton::clicked, this, &StTrasm::cmdStBozza_Click);
    connect(cmdStDefinitiva, &QToolButton::clicked, this, &StTrasm::cmdStDefinitiva_Click);
    connect(cmdImpostaPrinter, &QToolButton::clicked, this, &StTrasm::cmdImpostaPrinter_Click);
    connect(cmdRitorna, &QToolButton::clicked, this, &StTrasm::cmdRitorna_Click);
    auto* comandi = new QGridLayout;
    int riga = 0;
    for (const VoceComando& voce : {bozza, definitiva, stampante, ritorna}) {
        comandi->addWidget(voce.pulsante, riga, 0);
        comandi->addWidget(voce.didascalia, riga, 1);
        ++riga;
    }
    comandi->setColumnStretch(1, 1);

    auto* principale = new QVBoxLayout(this);
    principale->addWidget(intestazione);
    principale->addWidget(criteri.riquadro);
    principale->addWidget(FrameStampa);
    principale->addWidget(PanSez);
    principale->addLayout(comandi);

    // Load: the print-date frame with today's date, the sections panel hidden, no section chosen.
    PanSez->hide();
    maskDataStampa->setText(m_ctx.Oggi().toString(QStringLiteral("dd/MM/yyyy")));
    // No radio button is checked at the start either, so the section stays empty until the user
    // clicks one.
    m_ctx.SezioneDaStampare.clear();
    resize(520, sizeHint().height());
    // The captions wrap: the height follows them.
    new frame::AltezzaAdattata(*this);
}

// Opens the draft path without printing yet. The sections panel takes the place of the date frame,
// and the print date is emptied because the draft does not take the one in the mask.
void StTrasm::cmdStBozza_Click()
{
    PanSez->show();
    FrameStampa->hide();
    m_ctx.DataStampa.clear();
}

void StTrasm::OptSez_Click(int indice)
{
    m_ctx.SezioneDaStampare = SezioneDiOpzione(indice, m_ctx.GrupOpe);
}

// The type goes into the context as well as into the call, and the preparation must come before
// the window that shows its result. The date frame returns only when that window closes, since the
// call blocks.
void StTrasm::cmdProsegui_Click()
{
    PanSez->hide();
    m_ctx.TipoStampa = QStringLiteral("Bozza");
    rules::PreparaStampaR1(m_ctx, m_ctx.TipoStampa, m_ctx.DataStampa);
    StRendiconti_P(m_stampante);
    FrameStampa->show();
}

// Only the panels change back. The section already chosen stays in the context and its button
// stays checked, so reopening the panel finds the same choice.
void StTrasm::cmdAnnulla_Click()
{
    PanSez->hide();
    FrameStampa->show();
}

// The checks run in order: valid date, reprint question, completed sections, final warning. Date,
// section and type are written to the context only after all of them pass, so backing out leaves
// those three as they were.
void StTrasm::cmdStDefinitiva_Click()
{
    if (!frame::VerificaDataMaschera(maskDataStampa)) {
        m_ctx.messaggi.Mostra(QStringLiteral("Inserire una data di stampa valida."));
        maskDataStampa->setFocus();
        return;
    }
    // Decides which of the two questions is asked. With RendicontoTrasmesso true the user confirms
    // a reprint and the later warning is skipped; with false the reprint question is skipped and
    // the warning about locking the data appears. The flag is set before either answer, so it
    // keeps this value even when the user backs out.
    m_ctx.StampaDefinitiva = m_ctx.RendicontoTrasmesso;
    if (m_ctx.StampaDefinitiva &&
        m_ctx.messaggi.Mostra(QStringLiteral("La stampa del modello R1 è già stata prodotta in precedenza.\n"
                                             "Procedere comunque con la stampa in 'Originale'?"),
                              Titolo, platform::Icona::Informazione,
                              platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return;
    }
    // Applies to a reprint too: having been transmitted does not excuse missing sections.
    if (!SezioniCompilate(m_ctx)) {
        m_ctx.messaggi.Mostra(
            QStringLiteral("Compilare tutte le sezioni per procedere con la stampa definitiva."), Titolo,
            platform::Icona::Critico);
        return;
    }
    if (!m_ctx.StampaDefinitiva &&
        m_ctx.messaggi.Mostra(
            QStringLiteral(
                "Effettuando la stampa 'DEFINITIVA' del modello R1 non sarà piu' possibile apportare "
                "modifiche ai dati.\nSe non si è certi della correttezza degli stessi è preferibile "
                "effettuare prima la stampa in modalità 'BOZZA'.\nProcedere con la stampa DEFINTIVA?"),
            QStringLiteral("CONFERMA STAMPA DEFINITIVA"), platform::Icona::Nessuna,
            platform::Pulsanti::SiNo) != platform::Risposta::Si) {
        return;
    }
    m_ctx.DataStampa = maskDataStampa->text();
    // Drops a section left over from a draft, which would otherwise carry over into the definitive
    // print.
    m_ctx.SezioneDaStampare.clear();
    m_ctx.TipoStampa = QStringLiteral("Originale");
    rules::PreparaStampaR1(m_ctx, m_ctx.TipoStampa, m_ctx.DataStampa);
    // Comes after the preparation and before the window opens, so the copy is made whatever the
    // user then does there, even closing it without printing.
    frame::SalvaCopiaBaseDati(m_ctx, QStringLiteral("StR1"));
    StRendiconti_P(m_stampante);
}

// With no earlier choice the dialog starts from the system's default printer, otherwise from the
// one chosen before. Only the printer's name is kept, and only on acceptance; copies, page range
// and other settings end with the local QPrinter. The name reaches the print window through
// StRendiconti_P.
void StTrasm::cmdImpostaPrinter_Click()
{
    QPrinter stampante;
    if (!m_stampante.isEmpty()) {
        stampante.setPrinterName(m_stampante);
    }
    QPrintDialog dialogo(&stampante, this);
    dialogo.setWindowTitle(QStringLiteral("Imposta stampante"));
    if (dialogo.exec() == QDialog::Accepted) {
        m_stampante = stampante.printerName();
    }
}

void StTrasm::cmdRitorna_Click()
{
    accept();
}

// F1 is handled here and goes no further. Other keys must reach QDialog, which closes the window
// on Escape.
void StTrasm::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        frame::MostraPercorsoGuida(m_ctx);
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Blocks until the window closes. The result of exec() is not used, so returning by cmdRitorna and
// closing with Escape are the same to the caller.
void ApriStTrasm(platform::Contesto& ctx, QWidget* parent)
{
    StTrasm finestra(ctx, parent);
    finestra.exec();
}

} // namespace transmission
