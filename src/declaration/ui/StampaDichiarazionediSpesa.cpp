/*
 * Builds the print dialog, fills it once from the context and runs the declaration print on
 * request. The constructor creates the report control first and then the runner that prints
 * through it, so both serve every print made while the dialog is open. A print checks the date,
 * notes whether the period was already printed, hands the work to EseguiStampaDichiarazione and
 * turns its outcome into a text for the menu. The printer setup shares only the report control
 * with the print: it changes the printer name kept there.
 */
#include "declaration/ui/StampaDichiarazionediSpesa.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "frame/ui/ControlliCampo.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"
#include "frame/ui/Immagini.h"
#include "platform/Errore.h"
#include "platform/ui/ReportQt.h"
#include "rules/RicerchePratica.h"

namespace declaration {

using frame::Controllo;

// Compares the whole label, including the blank and the colon at its end, so a caption changed
// elsewhere must be changed here too. With Periodo "2" and the label "Trimestre Solare :" the
// window shows "2° Trimestre".
QString SuffissoPeriodo(const QString& etichettaPeriodo)
{
    if (etichettaPeriodo == QLatin1String("Bimestre Solare :")) {
        return QStringLiteral("° Bimestre");
    }
    if (etichettaPeriodo == QLatin1String("Trimestre Solare :")) {
        return QStringLiteral("° Trimestre");
    }
    if (etichettaPeriodo == QLatin1String("Quadrimestre Solare :")) {
        return QStringLiteral("° Quadrimestre");
    }
    if (etichettaPeriodo == QLatin1String("Periodo :")) {
        return QStringLiteral("° Periodo");
    }
    if (etichettaPeriodo == QLatin1String("Semestre Solare :")) {
        return QStringLiteral("° Semestre");
    }
    // An unknown label adds nothing, and the window then shows the bare period number.
    return QString();
}

StampaDichiarazionediSpesa::StampaDichiarazionediSpesa(platform::Contesto& ctx, EsitoPerMenu esitoPerMenu,
                                                       QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_esitoPerMenu(std::move(esitoPerMenu)),
      m_controllo(std::make_unique<platform::ReportQt>(ctx, this))
{
    setObjectName(QStringLiteral("StampaDichiarazionediSpesa"));
    setWindowTitle(QStringLiteral("Stampe"));
    // Takes the control by dereferencing it, so it has to follow the initializer list that creates
    // m_controllo.
    esecutore = EsecutoreStampaReport(m_ctx, *m_controllo);

    auto* titolo = Controllo(new QLabel(QStringLiteral("Stampa Dichiarazione Periodica delle Spese"), this),
                             QStringLiteral("lblTitolo"));
    QFont grassetto = titolo->font();
    grassetto.setBold(true);
    grassetto.setPointSizeF(grassetto.pointSizeF() * 1.3);
    titolo->setFont(grassetto);

    auto* criteri =
        Controllo(new QGroupBox(QStringLiteral("Criteri di stampa"), this), QStringLiteral("fraCriteri"));
    lblDatoDirettiva = Controllo(new QLabel(criteri), QStringLiteral("lblDatoDirettiva"));
    lblDatoAnnoGestione = Controllo(new QLabel(criteri), QStringLiteral("lblDatoAnnoGestione"));
    lblDatoNumPratica = Controllo(new QLabel(criteri), QStringLiteral("lblDatoNumPratica"));
    lblDatoAnnoSolare = Controllo(new QLabel(criteri), QStringLiteral("lblDatoAnnoSolare"));
    lblTrimestre = Controllo(new QLabel(criteri), QStringLiteral("lblTrimestre"));
    auto* griglia = new QGridLayout(criteri);
    // The order of the pairs is the order of the rows on screen. The captions go through fromUtf8,
    // so an accented caption added here must be stored as UTF-8.
    const std::pair<const char*, QLabel*> righe[] = {{"Direttiva", lblDatoDirettiva},
                                                     {"Anno gestione", lblDatoAnnoGestione},
                                                     {"Num. Pratica", lblDatoNumPratica},
                                                     {"Anno Solare", lblDatoAnnoSolare}};
    int riga = 0;
    for (const auto& [didascalia, valore] : righe) {
        griglia->addWidget(new QLabel(QString::fromUtf8(didascalia), criteri), riga, 0);
        valore->setFrameShape(QFrame::Panel);
        valore->setFrameShadow(QFrame::Sunken);
        griglia->addWidget(valore, riga, 1);
        ++riga;
    }
    // After the loop riga is 4, one past the last captioned row, so the period lands under the
    // values with no caption of its own. A pair added to the table moves it down by itself.
    griglia->addWidget(lblTrimestre, riga, 1);
    griglia->setColumnStretch(1, 1);

    auto* data =
        Controllo(new QGroupBox(QStringLiteral("Data di stampa"), this), QStringLiteral("fraDataStampa"));
    maskDataStampa = Controllo(new QLineEdit(data), QStringLiteral("maskDataStampa"));
    // The mask keeps the two slashes in place, and text() leaves out the positions not filled in.
    // A half-typed date therefore comes back shorter than ten characters, which is why the print
    // checks it before parsing.
    maskDataStampa->setInputMask(QStringLiteral("99/99/9999"));
    frame::InstallaFiltroTasti(maskDataStampa, m_ctx.messaggi, frame::TipoFiltro::Numerico);
    frame::CursoreDataAlClic(maskDataStampa);
    auto* nota =
        new QLabel(QStringLiteral("Modificare la data di stampa nel caso in cui non corrisponda alla data "
                                  "reale. "),
                   data);
    nota->setWordWrap(true);
    auto* righeData = new QHBoxLayout(data);
    righeData->addWidget(maskDataStampa);
    righeData->addWidget(nota, 1);

    Label4 = Controllo(
        new QLabel(QStringLiteral(" ATTENZIONE: La stampa, se l'importo dichiarato è maggiore di zero, "
                                  "è suddivisa in più parti"),
                   this),
        QStringLiteral("Label4"));
    Label4->setWordWrap(true);

    SSCommandEseguiLaStampa = Controllo(new QPushButton(QStringLiteral("Esegui la Stampa"), this),
                                        QStringLiteral("SSCommandEseguiLaStampa"));
    // A missing picture gives a null pixmap; the style's standard file icon then takes its place,
    // so the button is not left without one.
    const QPixmap bozza = frame::Immagini::Immagine(QStringLiteral("imgStBozza"));
    SSCommandEseguiLaStampa->setIcon(bozza.isNull() ? style()->standardIcon(QStyle::SP_FileIcon)
                                                    : QIcon(bozza));
    SSCommandImpostaStampante = Controllo(new QPushButton(QStringLiteral("Imposta Stampante"), this),
                                          QStringLiteral("SSCommandImpostaStampante"));
    SSCommandRitornaAllaSchermataPrincipale =
        Controllo(new QPushButton(QStringLiteral("Ritorna alla schermata principale"), this),
                  QStringLiteral("SSCommandRitornaAllaSchermataPrincipale"));
    SSCommandRitornaAllaSchermataPrincipale->setIcon(frame::Immagini::Icona(QStringLiteral("imgExit")));
    connect(SSCommandEseguiLaStampa, &QPushButton::clicked, this,
            &StampaDichiarazionediSpesa::SSCommandEseguiLaStampa_Click);
    connect(SSCommandImpostaStampante, &QPushButton::clicked, this,
            &StampaDichiarazionediSpesa::SSCommandImpostaStampante_Click);
    connect(SSCommandRitornaAllaSchermataPrincipale, &QPushButton::clicked, this,
            &StampaDichiarazionediSpesa::SSCommandRitornaAllaSchermataPrincipale_Click);
    auto* comandi = new QHBoxLayout;
    comandi->addWidget(SSCommandEseguiLaStampa);
    comandi->addWidget(SSCommandImpostaStampante);
    comandi->addWidget(SSCommandRitornaAllaSchermataPrincipale);

    Fra_Attesa = Controllo(new QFrame(this), QStringLiteral("Fra_Attesa"));
    Fra_Attesa->setFrameShape(QFrame::Box);
    auto* attesa = new QVBoxLayout(Fra_Attesa);
    for (const char* testo :
         {"Stampa in corso.....", "Attendere Prego", "L'operazione può richiedere alcuni minuti"}) {
        auto* etichetta = new QLabel(QString::fromUtf8(testo), Fra_Attesa);
        etichetta->setAlignment(Qt::AlignCenter);
        attesa->addWidget(etichetta);
    }
    // A hidden widget takes no room in a Qt layout, so the panel occupies its place above the
    // buttons only while a print runs.
    Fra_Attesa->hide();

    auto* principale = new QVBoxLayout(this);
    principale->addWidget(titolo);
    principale->addWidget(criteri);
    principale->addWidget(data);
    principale->addWidget(Label4);
    principale->addWidget(Fra_Attesa);
    principale->addLayout(comandi);
    new frame::AltezzaAdattata(*this);

    // The load.
    lblTrimestre->setText(m_ctx.Periodo + SuffissoPeriodo(m_ctx.EtichettaPeriodo));
    // These values are copied when the dialog is built. A later change of project or period in the
    // context does not reach the labels, while the print itself is given the context as it is at
    // that time.
    lblDatoAnnoSolare->setText(frame::TraSpazi(m_ctx.AnnoSolare));
    lblDatoAnnoGestione->setText(frame::TraSpazi(m_ctx.AnnGest));
    lblDatoNumPratica->setText(frame::TraSpazi(m_ctx.NumPratica));
    lblDatoDirettiva->setText(frame::TraSpazi(m_ctx.CodDiret));
    // Day, month and year are written in the same ten-character shape as the input mask, e.g.
    // "05/03/2024"; another format would not fit the mask or the parsing done at print time.
    maskDataStampa->setText(m_ctx.Oggi().toString(QStringLiteral("dd/MM/yyyy")));
}

StampaDichiarazionediSpesa::~StampaDichiarazionediSpesa() = default;

void StampaDichiarazionediSpesa::SSCommandEseguiLaStampa_Click()
{
    // Nothing has been shown or started yet, so a refused date only returns the focus to the field
    // and the user can try again.
    if (!frame::VerificaDataMaschera(maskDataStampa)) {
        m_ctx.messaggi.Mostra(QStringLiteral("Inserire una data di stampa valida."));
        maskDataStampa->setFocus();
        return;
    }
    const QDate dataStampa = QDate::fromString(maskDataStampa->text(), QStringLiteral("dd/MM/yyyy"));
    Fra_Attesa->show();
    // The print runs in this same thread and holds up the event loop. Without this call the
    // waiting panel would not be painted until the work was over.
    QCoreApplication::processEvents();
    // Starts from the failed outcome, so no success is reported unless the print returns one.
    EsitoStampa esito = EsitoStampa::Fallita;
    bool primaStampa = false;
    {
        // Lives only inside this block, so it is gone before the menu is told the outcome.
        frame::Clessidra clessidra;
        try {
            // Has to be asked before the print: once the print has registered the period, the same
            // question would no longer tell a first print from a repeated one.
            primaStampa = !rules::EsisteDichiarazioneStampata(m_ctx);
        } catch (const platform::Errore&) {
            primaStampa = false; // the print below reports the failure
        }
        esito = EseguiStampaDichiarazione(m_ctx, dataStampa, esecutore);
    }
    // The callback may be empty. A registered print sends its text whatever primaStampa says; a
    // reprint sends nothing; any other outcome sends the cancelled text only if the period had not
    // been printed before. A failed reprint therefore leaves the menu's note alone.
    if (m_esitoPerMenu) {
        if (esito == EsitoStampa::Registrata) {
            m_esitoPerMenu(TestoStampaRegistrata);
        } else if (esito != EsitoStampa::Ristampata && primaStampa) {
            m_esitoPerMenu(TestoStampaAnnullata);
        }
    }
    Fra_Attesa->hide();
}

void StampaDichiarazionediSpesa::SSCommandImpostaStampante_Click()
{
    // The printer chosen here is the one the previews of the next prints offer.
    QPrinter stampante;
    // An empty name means that no printer was chosen in this dialog yet, and QPrinter then keeps
    // the system default.
    if (!m_controllo->nomeStampante.isEmpty()) {
        stampante.setPrinterName(m_controllo->nomeStampante);
    }
    QPrintDialog dialogo(&stampante, this);
    dialogo.setWindowTitle(QStringLiteral("Imposta Stampante"));
    // On Cancel the earlier choice stays. Only the name outlives this method; copies, paper and
    // the other settings go away with the local QPrinter.
    if (dialogo.exec() == QDialog::Accepted) {
        m_controllo->nomeStampante = stampante.printerName();
    }
}

void StampaDichiarazionediSpesa::SSCommandRitornaAllaSchermataPrincipale_Click()
{
    // Closes with the Accepted result whether or not anything was printed, so the result code
    // tells the caller nothing about the print.
    accept();
}

void StampaDichiarazionediSpesa::keyPressEvent(QKeyEvent* evento)
{
    // F1 stops here; the other keys go on to QDialog, which keeps its own handling of Esc and
    // Enter.
    if (evento->key() == Qt::Key_F1) {
        frame::MostraPercorsoGuida(m_ctx);
        return;
    }
    QDialog::keyPressEvent(evento);
}

} // namespace declaration
