#include "declaration/ui/SelezionaProgetto.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "../DichiarazioneDiProva.h"
#include "declaration/AnnullamentoDichiarazione.h"
#include "shares/ui/GrigliaFrazioni.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"
#include "support/LocaleTemporaneo.h"

namespace {

using declaration::SelezionaProgetto;
using platform::Risposta;

// Project P1 with activities 10 and 20, shares on two known macro-voci and an unknown one.
class Selettore : public prova::DichiarazioneDiProva
{
protected:
    Selettore()
    {
        c->NumDetermina = "D7";
        c->DataDetermina = "01/02/2018";
        c->NumProtAtto = "PR9";
        c->EtichettaPeriodo = "Semestre Solare";
        Esegui("UPDATE Corsi SET AnnoInizio = 2018");
        Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione, Cod_MacroVoce_Visual) VALUES "
               "(1, 'PERSONALE', 'A'), (2, 'ATTREZZATURE', 'B')");
        Documento("000001", QStringLiteral("2024-02-10"));
        Quota("000001", 10, 1000);
        Quota("000001", 20, 0.5, "VUOTO", 2);
        Quota("000001", 20, 80, "VUOTO", 7); // unknown macro-voce: left out
    }
    std::function<void(QWidget*)> ApriCosti()
    {
        return [this](QWidget*) {
            aperte << c->IdAttivitaRiepilogo;
            if (duranteCosti) {
                duranteCosti();
            }
        };
    }
    QString Cella(SelezionaProgetto& finestra, int riga, int colonna)
    {
        const QAbstractItemModel* modello = finestra.FlexGrTotalidellaPratica->model();
        return modello->data(modello->index(riga, colonna)).toString();
    }
    void Conferma(long attivita)
    {
        c->IdAttivitaRiepilogo = attivita;
        declaration::RegistraConferma(*c);
    }

    supporto::LocaleTemporaneo italiano{supporto::LocaleTemporaneo::Italia()};
    QList<long> aperte;
    std::function<void()> duranteCosti;
};

TEST_F(Selettore, CaricamentoMostraCriteriProgettiETotali)
{
    c->IdAttivitaRiepilogo = 20;
    SelezionaProgetto finestra(*c, ApriCosti());
    finestra.Form_Load();
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "Seleziona Progetto");
    EXPECT_EQ(finestra.lblPeriodo->text(), "Semestre Solare ");
    EXPECT_EQ(finestra.lblDatoAnnoSolare->text(), " 2024 ");
    EXPECT_EQ(finestra.lblDatoTrimestreSolare->text(), " 1 ");
    EXPECT_EQ(finestra.lblDatoNprat->text(), " P1 ");
    EXPECT_EQ(finestra.lblDatoNdetermina->text(), " D7 ");
    EXPECT_EQ(finestra.lblDatodel->text(), " 01/02/2018 ");
    EXPECT_EQ(finestra.lblDatoNprotAttodiAdesione->text(), " PR9 ");
    EXPECT_EQ(finestra.lblDatoDirett->text(), " 55 ");
    EXPECT_EQ(finestra.lblDatoAnnoGest->text(), " 2018 ");

    ASSERT_EQ(finestra.CmbSelezioneProgetto->count(), 2);
    EXPECT_EQ(finestra.CmbSelezioneProgetto->itemText(0), "1 - 2018 - CORSO UNO");
    EXPECT_EQ(finestra.CmbSelezioneProgetto->itemText(1), "2 - 2018 - CORSO DUE");
    EXPECT_EQ(finestra.CmbSelezioneProgetto->currentIndex(), 1);

    const QAbstractItemModel* modello = finestra.FlexGrTotalidellaPratica->model();
    EXPECT_EQ(modello->headerData(1, Qt::Horizontal).toString(), "          ");
    EXPECT_EQ(modello->headerData(2, Qt::Horizontal).toString(), "Descrizione ");
    EXPECT_EQ(modello->headerData(3, Qt::Horizontal).toString(), "Importo ");
    ASSERT_EQ(modello->rowCount(), 2);
    EXPECT_EQ(Cella(finestra, 0, 1) + "|" + Cella(finestra, 0, 2) + "|" + Cella(finestra, 0, 3),
              "A|PERSONALE|1.000,00");
    EXPECT_EQ(Cella(finestra, 1, 1) + "|" + Cella(finestra, 1, 2) + "|" + Cella(finestra, 1, 3),
              "B|ATTREZZATURE|0,50");
    EXPECT_EQ(finestra.lblDatoTotaledellapratica->text(), "1.000,50");

    EXPECT_FALSE(finestra.lblDichiarazioneCompletata->isVisible());
    EXPECT_FALSE(finestra.LblDichiarazConfermata->isVisible());
    EXPECT_TRUE(finestra.lblDichiarazioneNONconfermata->isVisible());
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    supporto::VerificaImpaginazione(finestra, "non confermata");
    {
        supporto::CaratteriIngranditi grandi;
        SelezionaProgetto grande(*c, ApriCosti());
        grande.Form_Load();
        supporto::VerificaImpaginazione(grande, "non confermata 150%");
    }

    // The preselected entry counts as picked.
    supporto::Clicca(finestra, "SSCommandConferma");
    EXPECT_EQ(aperte, QList<long>{20});
}

TEST_F(Selettore, EtichetteAggiornateAlRitornoDalleSpese)
{
    c->IdAttivitaRiepilogo = 0;
    SelezionaProgetto finestra(*c, ApriCosti());
    finestra.Form_Load();
    finestra.show();
    EXPECT_EQ(finestra.CmbSelezioneProgetto->currentIndex(), -1);
    EXPECT_TRUE(finestra.lblDichiarazioneNONconfermata->isVisible());

    // Nothing picked: the question, and nothing opens either way.
    for (const Risposta risposta : {Risposta::No, Risposta::Si}) {
        c.messaggi.Rispondi(risposta);
        supporto::Clicca(finestra, "SSCommandConferma");
        supporto::ExpectMessaggio(c.messaggi,
                                  "Per accedere alla funzione occorre selezionare un progetto. \r\n"
                                  "Selezionarlo ora?",
                                  "Nessun Progetto", platform::Icona::Nessuna, platform::Pulsanti::SiNo);
    }
    EXPECT_TRUE(aperte.isEmpty());

    // Activity 20 was confirmed earlier: picking it shows so at once.
    Conferma(20);
    c->IdAttivitaRiepilogo = 0;
    finestra.CmbSelezioneProgetto->setCurrentIndex(1);
    EXPECT_EQ(c->IdAttivitaRiepilogo, 20);
    EXPECT_TRUE(finestra.LblDichiarazConfermata->isVisible());
    EXPECT_FALSE(finestra.lblDichiarazioneNONconfermata->isVisible());

    finestra.CmbSelezioneProgetto->setCurrentIndex(0);
    EXPECT_EQ(c->IdAttivitaRiepilogo, 10);
    EXPECT_TRUE(finestra.lblDichiarazioneNONconfermata->isVisible());
    // The costs window confirms activity 10: both states show on return.
    duranteCosti = [this] { declaration::RegistraConferma(*c); };
    supporto::Clicca(finestra, "SSCommandConferma");
    EXPECT_EQ(aperte, QList<long>{10});
    EXPECT_TRUE(finestra.LblDichiarazConfermata->isVisible());
    EXPECT_FALSE(finestra.lblDichiarazioneNONconfermata->isVisible());
    EXPECT_TRUE(finestra.lblDichiarazioneCompletata->isVisible());
    EXPECT_TRUE(finestra.lblDichiarazioneCompletata->text().startsWith(
        "            DICHIARAZIONE DEI COSTI COMPLETATA PER LA PRATICA SELEZIONATA                   e' "
        "possibile"));
    supporto::VerificaImpaginazione(finestra, "completata");
    {
        supporto::CaratteriIngranditi grandi;
        SelezionaProgetto grande(*c, ApriCosti());
        grande.Form_Load();
        supporto::VerificaImpaginazione(grande, "completata 150%");
    }

    // A cancellation there shows on return too.
    duranteCosti = [this] { declaration::AnnullaDichiarazione(*c); };
    supporto::Clicca(finestra, "SSCommandConferma");
    EXPECT_FALSE(finestra.lblDichiarazioneCompletata->isVisible());
    EXPECT_TRUE(finestra.lblDichiarazioneNONconfermata->isVisible());
}

TEST_F(Selettore, PraticaSenzaAttivitaEAiuto)
{
    c->NumPratica = "P9";
    SelezionaProgetto finestra(*c, ApriCosti());
    finestra.Form_Load();
    supporto::ExpectMessaggio(c.messaggi, "Non sono presenti quote parte. ", "TORVEXIN",
                              platform::Icona::Nessuna);
    finestra.show();
    EXPECT_EQ(finestra.CmbSelezioneProgetto->count(), 0);
    EXPECT_EQ(finestra.FlexGrTotalidellaPratica->model()->rowCount(), 0);
    EXPECT_EQ(finestra.lblDatoTotaledellapratica->text(), "0");
    // No activities: not complete.
    EXPECT_FALSE(finestra.lblDichiarazioneCompletata->isVisible());
    supporto::VerificaImpaginazione(finestra, "senza attività");
    {
        supporto::CaratteriIngranditi grandi;
        SelezionaProgetto grande(*c, ApriCosti());
        grande.Form_Load();
        supporto::VerificaImpaginazione(grande, "senza attività 150%");
    }

    finestra.CaricaTotaliPratica();
    supporto::ExpectMessaggio(c.messaggi, "Non ci sono Progetti Disponibili. ", "TORVEXIN",
                              platform::Icona::Nessuna);

    supporto::Clicca(finestra, "SSCommandHelp");
    supporto::ExpectMessaggio(c.messaggi, "File di Aiuto non presente", "Aiuto",
                              platform::Icona::Informazione);
    supporto::Clicca(finestra, "SSCommandEsci");
    EXPECT_FALSE(finestra.isVisible());
}

TEST_F(Selettore, TotaliPraticaConLeSueLarghezze)
{
    SelezionaProgetto finestra(*c, ApriCosti());
    finestra.show();
    finestra.CaricaTotaliPratica();
    EXPECT_EQ(finestra.FlexGrTotalidellaPratica->model()->rowCount(), 2);
    EXPECT_EQ(finestra.lblDatoTotaledellapratica->text(), "1.000,50");
    const int larghezza = finestra.FlexGrTotalidellaPratica->width();
    EXPECT_NEAR(finestra.FlexGrTotalidellaPratica->columnWidth(1), larghezza / 8.0, 1.0);
    EXPECT_NEAR(finestra.FlexGrTotalidellaPratica->columnWidth(2), larghezza * 5.0 / 8, 1.0);
}

} // namespace
