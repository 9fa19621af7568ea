/*
 * Builds a read-only window that sets the approved and declared amounts of an act of adhesion side
 * by side, by cost item, with a grand total for each. The constructor does all the work: it lays
 * out the widgets, fills the criteria labels from the context and loads the amounts once, so the
 * data are read before the window is shown. Nothing reloads them afterwards; a fresh reading needs
 * a new window.
 */
#include "finalreport/ui/Sez1_DatiComplessivi_P.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "finalreport/Sezione1Corso.h"
#include "finalreport/ui/ControlliSezione1.h"
#include "frame/Formattazione.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "platform/Errore.h"

namespace finalreport {

using frame::Controllo;

Sez1_DatiComplessivi_P::Sez1_DatiComplessivi_P(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("Sez1_DatiComplessivi_P"));
    setWindowTitle(QStringLiteral(" Dati Complessivi dell'Atto di Adesione"));
    const CriteriSezione1 criteri =
        CreaCriteriSezione1(this,
                            {QStringLiteral("Label1"), QStringLiteral("Label9"), QStringLiteral("Label10"),
                             QStringLiteral("Label11"), QStringLiteral("Label12"), QStringLiteral("Label13")},
                            true);
    lblAnnoGest = criteri.lblAnnoGest;
    lblDirettiva = criteri.lblDirettiva;
    lblNprat = criteri.lblNprat;
    lblNumDetermina = criteri.lblNumDetermina;
    lblDataDetermina = criteri.lblDataDetermina;
    lblNProt = criteri.lblNProt;
    // The underscores are a placeholder that stays on screen whenever CaricaDatiComplessivi leaves
    // before writing the totals, so an unfilled total cannot be mistaken for a zero amount.
    const auto valore = [](const char* nome) {
        QLabel* etichetta = frame::EtichettaValore(QString::fromLatin1(nome));
        etichetta->setText(QStringLiteral("_______________"));
        return etichetta;
    };

    auto* spese = Controllo(new QGroupBox(QStringLiteral(" Spese "), this), QStringLiteral("Frame11"));
    grdSpese = CreaGrigliaSpese(QStringLiteral("grdSpese"), spese);
    lblTotPrev = valore("lblTotPrev");
    lblTotCons = valore("lblTotCons");
    lblTotPrev->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotCons->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* grigliaSpese = new QGridLayout(spese);
    grigliaSpese->addWidget(grdSpese, 0, 0, 1, 4);
    grigliaSpese->addWidget(frame::Etichetta(QStringLiteral("Totale Preventivo"), QStringLiteral("Label3")), 1, 0);
    grigliaSpese->addWidget(lblTotPrev, 1, 1);
    grigliaSpese->addWidget(frame::Etichetta(QStringLiteral("Totale Consuntivo"), QStringLiteral("Label5")), 1, 2);
    grigliaSpese->addWidget(lblTotCons, 1, 3);

    CmdAnnul = Controllo(new QPushButton(QStringLiteral("Indietro")), QStringLiteral("CmdAnnul"));
    CmdAnnul->setIcon(frame::Immagini::Icona(QStringLiteral("ImgRimUno")));
    cmdAiuto = Controllo(new QToolButton, QStringLiteral("cmdAiuto"));
    cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addStretch(1);
    pulsanti->addWidget(CmdAnnul);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteri.Frame6);
    layout->addWidget(spese, 1);
    layout->addLayout(pulsanti);
    connect(CmdAnnul, &QPushButton::clicked, this, &Sez1_DatiComplessivi_P::CmdAnnul_Click);
    connect(cmdAiuto, &QToolButton::clicked, this, &Sez1_DatiComplessivi_P::cmdAiuto_Click);

    // These two calls come last because they write into widgets created above. A failed load also
    // takes its message title from windowTitle(), which must already be set.
    MostraCriteriSezione1(criteri, m_ctx);
    CaricaDatiComplessivi();
}

// Fills the grid and both totals from a single DatiComplessivi, so rows and totals come from the
// same reading. Only platform::Errore is handled here; another exception type would leave through
// the constructor.
void Sez1_DatiComplessivi_P::CaricaDatiComplessivi()
{
    try {
        // The namespace qualifier is required: unqualified, the name would find this class's own
        // method, which takes no arguments.
        const DatiComplessivi dati = finalreport::CaricaDatiComplessivi(m_ctx);
        // With no reported activities the grid gets no rows and the totals keep their placeholder,
        // without a message.
        if (!dati.attivitaRendicontate) {
            return;
        }
        AggiungiRigheSpese(grdSpese, dati.righe);
        lblTotPrev->setText(frame::FormattaImporto(dati.totalePreventivo, QStringLiteral("###,##0.00")));
        lblTotCons->setText(frame::FormattaImporto(dati.totaleConsuntivo, QStringLiteral("###,##0.00")));
    } catch (const platform::Errore& errore) {
        // A failed read is told and the window shows what it has; the program goes on.
        m_ctx.messaggi.Mostra(QStringLiteral("Sez1_DatiComplessivi_P(CaricaDatiComplessivi) - ") +
                                  platform::NumeroEDescrizione(errore),
                              windowTitle(), platform::Icona::Critico);
    }
}

void Sez1_DatiComplessivi_P::CmdAnnul_Click()
{
    close();
}

void Sez1_DatiComplessivi_P::cmdAiuto_Click()
{
    // Sez1_SelCorso passes the same number through its own constant; it is written out here, so a
    // change in one place does not reach the other.
    frame::MostraAiuto(m_ctx, 20700);
}

} // namespace finalreport
