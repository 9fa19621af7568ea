/*
 * Builds a read-only window on one participant: two frames of value labels above the grid of
 * services received, and a print button. The constructor does all the work in one pass: it makes
 * the labels, lays out the frames, loads the personal data into the labels, then hands the grid's
 * header, loader and widths to the base class. The two loads are independent, so a failure in the
 * first is shown and the grid is still filled. Printing goes through a replaceable function
 * object.
 */
#include "finalreport/ui/ServiziDestinatario.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "finalreport/ui/TipoStampaPercorso.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "platform/Errore.h"
#include "platform/Messaggi.h"

namespace finalreport {

ServiziDestinatario::ServiziDestinatario(platform::Contesto& ctx, QWidget* parent)
    : GrigliaAllegati(ctx, QStringLiteral("FlexGrPercorsi"), true, parent)
{
    setObjectName(QStringLiteral("ServiziDestinatario"));
    setWindowTitle(QStringLiteral("Sez.5A: Allegati (Servizi Destinatario)"));
    m_cornice->setObjectName(QStringLiteral("framePercorsi"));
    m_cornice->setTitle(QStringLiteral("Percorso Personalizzato"));

    // Value labels wrap, so a long surname or withdrawal reason takes more lines instead of
    // widening the window.
    const auto valore = [](const QString& nome) {
        QLabel* etichetta = frame::EtichettaValore(nome);
        etichetta->setWordWrap(true);
        return etichetta;
    };
    lblCodFiscale = valore(QStringLiteral("lblCodFiscale"));
    lblCognome = valore(QStringLiteral("lblCognome"));
    lblNome = valore(QStringLiteral("lblNome"));
    lblDataNasc = valore(QStringLiteral("lblDataNasc"));
    lblRitirato = valore(QStringLiteral("lblRitirato"));
    lblMotivazione = valore(QStringLiteral("lblMotivazione"));
    lblDataRitiro = valore(QStringLiteral("lblDataRitiro"));
    // Placeholder that stays on screen when the load below fails; otherwise dati.dataRitiro
    // replaces it.
    lblDataRitiro->setText(QStringLiteral("__/__/____"));
    lblSostDa = valore(QStringLiteral("lblSostDa"));
    lblSostituisce = valore(QStringLiteral("lblSostituisce"));

    auto* criteri = frame::Controllo(new QGroupBox(QStringLiteral("Criteri Selezionati")),
                                     QStringLiteral("FrameCriteri"));
    auto* grigliaCriteri = new QGridLayout(criteri);
    frame::DisponiCoppie(*grigliaCriteri,
                         {{frame::Etichetta(QStringLiteral("Codice Fiscale"), QStringLiteral("Label1")), lblCodFiscale},
                          {frame::Etichetta(QStringLiteral("Cognome"), QStringLiteral("Label2")), lblCognome},
                          {frame::Etichetta(QStringLiteral("Nome"), QStringLiteral("Label3")), lblNome},
                          {frame::Etichetta(QStringLiteral("data di nascita"), QStringLiteral("Label4")),
                           lblDataNasc}},
                         2);
    auto* stato = frame::Controllo(new QGroupBox(QStringLiteral("Stato")), QStringLiteral("FrameStato"));
    auto* grigliaStato = new QGridLayout(stato);
    frame::DisponiCoppie(*grigliaStato,
                         {{frame::Etichetta(QStringLiteral("Ritirato"), QStringLiteral("Label5")), lblRitirato},
                          {frame::Etichetta(QStringLiteral("Motivazione"), QStringLiteral("Label6")), lblMotivazione},
                          {frame::Etichetta(QStringLiteral("Data Ritiro"), QStringLiteral("Label7")), lblDataRitiro},
                          {frame::Etichetta(QStringLiteral("Sostituito da"), QStringLiteral("Label8")), lblSostDa},
                          {frame::Etichetta(QStringLiteral("Sostituisce"), QStringLiteral("Label9")),
                           lblSostituisce}},
                         1);
    // Positions 0 and 1 put the two frames, in this order, at the top of the body the base class
    // laid out.
    m_corpo->insertWidget(0, criteri);
    m_corpo->insertWidget(1, stato);

    cmdStampaServizi =
        frame::Controllo(new QPushButton(QStringLiteral("Stampa")), QStringLiteral("cmdStampaServizi"));
    m_pulsanti->insertWidget(0, cmdStampaServizi);
    connect(cmdStampaServizi, &QPushButton::clicked, this, &ServiziDestinatario::cmdStampaServizi_Click);
    // Set here so that the click handler has something to call. The print dialog lives on the
    // stack: exec() blocks until it is closed, and it is destroyed on return.
    apriStampa = [this] {
        TipoStampaPercorso finestra(m_ctx, this);
        finestra.exec();
    };

    try {
        // Everything is read in one call before a label is written, so an error here leaves the
        // labels as built, not half filled.
        const DatiDestinatario dati = MostraDatiDestinatario(m_ctx);
        lblCodFiscale->setText(dati.codFiscale);
        lblCognome->setText(dati.cognome);
        lblNome->setText(dati.nome);
        lblDataNasc->setText(dati.dataNascita);
        lblRitirato->setText(dati.ritirato);
        lblMotivazione->setText(dati.motivazione);
        lblDataRitiro->setText(dati.dataRitiro);
        lblSostDa->setText(dati.sostituitoDa);
        lblSostituisce->setText(dati.sostituisce);
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::NumeroEDescrizione(errore));
    }
    // The text before the first bar is the empty column 0; six left-aligned data columns follow,
    // matching the six fractions passed below.
    ImpostaIntestazioneGriglia(
        QStringLiteral("|<N. Serv.|<Cod. Serv.|<Descrizione Servizio|<N. Ore|<Tipo Servizio|<Usufruisce"));
    RiempiGriglia([this] { return CaricaServiziDestinatario(m_ctx); });
    // On a grid 600 pixels wide the fractions give about 60, 60, 300, 40, 60 and 60, plus 12 for
    // column 0: 592 in all, just inside the width.
    ImpostaLarghezzeColonne({1.0 / 10, 1.0 / 10, 1.0 / 2, 1.0 / 15, 1.0 / 10, 1.0 / 10});
}

// Calls whatever apriStampa holds at that moment; an empty function would throw
// std::bad_function_call.
void ServiziDestinatario::cmdStampaServizi_Click()
{
    apriStampa();
}

} // namespace finalreport
