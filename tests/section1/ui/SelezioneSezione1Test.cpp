/*
 * Checks the step from the activity selection to section 1: confirming a choice must open
 * Sez1_Consuntivo on that activity, with the title and tab of the mode held in the context. The
 * selection window receives the opener built by AperturaSezione1DaSelezione, and the test inspects
 * the opened window from a callback.
 */
#include <QComboBox>
#include <QTabWidget>

#include "../ProgettoSezione1.h"
#include "finalreport/ui/Sez1_SelCorso.h"
#include "section1/ui/SelezioneSezione1.h"
#include "section1/ui/Sez1_Consuntivo.h"
#include "support/FinestreDiProva.h"

namespace {

class SelezioneSezione1 : public prova::ProgettoSezione1
{
protected:
    SelezioneSezione1()
    {
        c->StrutturaProgetto = QStringLiteral("N");
        c->NumDetermina = QStringLiteral("0123");
        c->DataDetermina = QStringLiteral("20/05/2018");
        c->EtichettaAnnGest = QStringLiteral("2017/2018");
        Esegui("UPDATE Corsi SET TipoAttivita = 'C', ProgrAccorp = 0, Rendicontato = 'S', Certificato = ''");
    }
};

// "Avanti" opens section 1 on the activity chosen, in the operator's or the auditor's mode as the
// selection has it.
TEST_F(SelezioneSezione1, AvantiApreLaSezione1SullAttivitaSceltaNelModo)
{
    struct Caso
    {
        const char* modo;
        const char* titolo;
        int scheda;
    };
    const Caso casi[] = {{"CONSUNTIVO", "Sez1 - Dati di Consuntivo", 1},
                         {"RICONOSCIUTO", "Sez1 - Dati Riconosciuto Certificato", 2}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.modo);
        c->ModalitaSezione1 = QString::fromLatin1(caso.modo);
        // Put back to 10 on each pass, so that the 11 seen in the opened window comes from the
        // choice and not from the pass before.
        c->IdAttivita = 10;
        c.messaggi.Azzera();
        finalreport::Sez1_SelCorso selezione(*c, section1::AperturaSezione1DaSelezione(*c, {}));
        selezione.show();
        ASSERT_EQ(selezione.cmbCorsi->count(), 3);
        selezione.cmbCorsi->setCurrentIndex(2);
        int aperture = 0;
        // Registered before the click that opens the window. The callback closes the window
        // itself, and the counter shows that it ran exactly once.
        supporto::QuandoAperta<section1::Sez1_Consuntivo>([&](section1::Sez1_Consuntivo& finestra) {
            ++aperture;
            EXPECT_EQ(finestra.windowTitle(), QString::fromLatin1(caso.titolo));
            EXPECT_EQ(finestra.SSTab1->currentIndex(), caso.scheda);
            EXPECT_EQ(c->IdAttivita, 11);
            finestra.close();
        });
        supporto::Clicca(selezione, "CmdConfer");
        EXPECT_EQ(aperture, 1);
        for (const auto& messaggio : c.messaggi.Mostrati()) {
            EXPECT_FALSE(messaggio.testo.contains(QStringLiteral("non è ancora disponibile")));
        }
        selezione.close();
    }
}

} // namespace
