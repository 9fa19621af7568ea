/*
 * Fills a grid of people from the current selection and opens further windows from it. The
 * constructor does all the loading: headings, rows, column widths and the state of the two
 * buttons. A platform::Errore from the criteria or from the button checks becomes a message, so
 * the window still opens. Clicks go through the replaceable openers, and the chosen person's tax
 * code travels in the shared context.
 */
#include "finalreport/ui/AllegatiDestinatari.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QPushButton>

#include "finalreport/ui/ServiziDestinatario.h"
#include "finalreport/ui/ServiziDiGruppo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "home/ui/ModelloRighe.h"
#include "platform/Errore.h"
#include "platform/Messaggi.h"

namespace finalreport {

namespace {

const QString FormatoDestinatari =
    QStringLiteral("|<Codice Fiscale|<Cognome|<Nome|<Data di Nascita|<Uditore");

} // namespace

AllegatiDestinatari::AllegatiDestinatari(platform::Contesto& ctx, QWidget* parent)
    : GrigliaAllegati(ctx, QStringLiteral("FlexGrDestinatari"), false, parent)
{
    setObjectName(QStringLiteral("AllegatiDestinatari"));
    setWindowTitle(QStringLiteral("Sez.5A: Allegati (Dati Fisici)"));
    m_cornice->setObjectName(QStringLiteral("frameDestinatari"));
    m_cornice->setTitle(QStringLiteral("Elenco Persone"));
    cmdServizi = frame::Controllo(new QPushButton(QStringLiteral("Servizi")), QStringLiteral("cmdServizi"));
    cmdGruppi = frame::Controllo(new QPushButton(QStringLiteral("Gruppi")), QStringLiteral("cmdGruppi"));
    m_pulsanti->insertWidget(0, cmdServizi);
    m_pulsanti->insertWidget(1, cmdGruppi);
    connect(cmdServizi, &QPushButton::clicked, this, &AllegatiDestinatari::cmdServizi_Click);
    connect(cmdGruppi, &QPushButton::clicked, this, &AllegatiDestinatari::cmdGruppi_Click);
    apriServizi = [this] {
        ServiziDestinatario finestra(m_ctx, this);
        finestra.exec();
    };
    apriGruppi = [this] {
        ServiziDiGruppo finestra(m_ctx, this);
        finestra.exec();
    };

    // Stays null when CreaCriteri() throws: the error is shown and the grid is still built, only
    // without the criteria frame.
    QWidget* criteri = nullptr;
    try {
        criteri = CreaCriteri();
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::NumeroEDescrizione(errore));
    }
    if (criteri) {
        m_corpo->insertWidget(0, criteri);
    }
    ImpostaIntestazioneGriglia(FormatoDestinatari);
    RiempiGriglia([this] { return CaricaElencoDestinatari(m_ctx); });
    const std::array<double, 5> larghezze = LarghezzeColonneDestinatari(m_ctx.CodMisura, m_ctx.CodAzione);
    ImpostaLarghezzeColonne({larghezze.begin(), larghezze.end()});

    // Both existence checks run before the assignment. If either throws, abilitati keeps its
    // defaults, and those decide the state of both buttons.
    PulsantiAllegati abilitati;
    try {
        abilitati = AbilitaPulsantiAllegati(m_ctx.CodAsse, m_ctx.CodMisura, m_ctx.CodAzione,
                                            EsistonoServiziDestinatario(m_ctx), EsistonoServiziDiGruppo(m_ctx));
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(platform::NumeroEDescrizione(errore));
    }
    cmdServizi->setEnabled(abilitati.servizi);
    cmdGruppi->setEnabled(abilitati.gruppi);
}

void AllegatiDestinatari::cmdServizi_Click()
{
    // Rows count from 1 here, while the model counts from 0: with row 3 current, Cella(2, 1) is
    // read. Column 1 is the tax code, since FormatoDestinatari begins with an empty column 0.
    if (RigaCorrente() < 1) {
        m_ctx.messaggi.Mostra(QStringLiteral("Selezionare un destinatario."), platform::Messaggi::TitoloApplicazione,
                              platform::Icona::Informazione);
        return;
    }
    // apriServizi takes no argument, so the code must be in the context before the call.
    m_ctx.CodFiscaleDestinatario = Modello().Cella(RigaCorrente() - 1, 1);
    apriServizi();
}

void AllegatiDestinatari::cmdGruppi_Click()
{
    apriGruppi();
}

void ApriAllegatiDestinatari(platform::Contesto& ctx, QWidget* parent)
{
    AllegatiDestinatari finestra(ctx, parent);
    finestra.exec();
}

} // namespace finalreport
