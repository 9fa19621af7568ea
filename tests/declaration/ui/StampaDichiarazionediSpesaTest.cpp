#include "declaration/ui/StampaDichiarazionediSpesa.h"

#include <optional>

#include <QLabel>
#include <QLineEdit>

#include "../DichiarazioneDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"
#include "support/LocaleTemporaneo.h"

namespace {

using declaration::StampaDichiarazionediSpesa;
using platform::Risposta;

class FinestraStampa : public prova::DichiarazioneDiProva
{
protected:
    FinestraStampa()
    {
        Documento("000001", QStringLiteral("2024-02-01"));
        quota = Quota("000001", 10, 100);
    }
    // The window with its reports recorded instead of shown.
    std::unique_ptr<StampaDichiarazionediSpesa> Finestra()
    {
        auto finestra = std::make_unique<StampaDichiarazionediSpesa>(
            *c, [this](const QString& testo) { testoMenu = testo; });
        finestra->esecutore = [this](const declaration::ChiamataReport& chiamata) {
            reports << chiamata.nome;
            return true;
        };
        finestra->show();
        return finestra;
    }
    QString Periodo()
    {
        return db()
            .ValoreScalare("SELECT PeriodoStampato FROM QuoteParte WHERE CodGiustificativo = ?", {quota})
            .toString();
    }

    supporto::LocaleTemporaneo locale{supporto::LocaleTemporaneo::Italia()};
    qlonglong quota = 0;
    QString testoMenu = QStringLiteral("invariato");
    QStringList reports;
};

TEST_F(FinestraStampa, CaricamentoMostraCriteriEDataDiOggi)
{
    struct Caso
    {
        const char* etichetta;
        const char* periodo;
    };
    const Caso casi[] = {{"Trimestre Solare :", "1° Trimestre"},
                         {"Bimestre Solare :", "1° Bimestre"},
                         {"Quadrimestre Solare :", "1° Quadrimestre"},
                         {"Semestre Solare :", "1° Semestre"},
                         {"Periodo :", "1° Periodo"}};
    for (const Caso& caso : casi) {
        c->EtichettaPeriodo = caso.etichetta;
        auto finestra = Finestra();
        EXPECT_EQ(finestra->windowTitle(), "Stampe");
        EXPECT_EQ(finestra->lblTrimestre->text(), QString::fromUtf8(caso.periodo));
        EXPECT_EQ(finestra->lblDatoDirettiva->text(), " 55 ");
        EXPECT_EQ(finestra->lblDatoAnnoGestione->text(), " 2018 ");
        EXPECT_EQ(finestra->lblDatoNumPratica->text(), " P1 ");
        EXPECT_EQ(finestra->lblDatoAnnoSolare->text(), " 2024 ");
        EXPECT_EQ(finestra->maskDataStampa->text(), "14/03/2026");
        EXPECT_FALSE(finestra->Fra_Attesa->isVisible());
    }
}

TEST_F(FinestraStampa, DataNonValidaNonStampaNulla)
{
    auto finestra = Finestra();
    for (const char* data : {"31/04/2024", "00/01/2024", "12/13/2024", "01/01/1899", "1/0"}) {
        finestra->maskDataStampa->setText(QString::fromLatin1(data));
        supporto::Clicca(*finestra, "SSCommandEseguiLaStampa");
        supporto::ExpectMessaggio(c.messaggi, "Inserire una data di stampa valida.", "TORVEXIN",
                                  platform::Icona::Nessuna);
    }
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(Periodo(), "VUOTO");
    EXPECT_EQ(testoMenu, "invariato");
}

TEST_F(FinestraStampa, LaRispostaDecideRegistrazioneEIlTestoDelMenu)
{
    struct Caso
    {
        Risposta risposta;
        const char* periodo;
        QString testo;
        qlonglong registrate;
    };
    const Caso casi[] = {
        {Risposta::No, "VUOTO", declaration::TestoStampaAnnullata, 0},
        {Risposta::Si, "20241", declaration::TestoStampaRegistrata, 1},
    };
    for (const Caso& caso : casi) {
        auto finestra = Finestra();
        finestra->maskDataStampa->setText("02/04/2024");
        c.messaggi.Rispondi(caso.risposta);
        supporto::Clicca(*finestra, "SSCommandEseguiLaStampa");
        EXPECT_EQ(Periodo(), caso.periodo);
        EXPECT_EQ(testoMenu, caso.testo);
        EXPECT_EQ(Conta("Dichiarazioni_Stampate WHERE DataStampa = '02/04/2024'"), caso.registrate);
        EXPECT_FALSE(finestra->Fra_Attesa->isVisible());
        EXPECT_EQ(reports.first(), "RPT_MOD_CERT_SPESA");
    }
    // A reprint asks nothing and leaves the menu's text alone.
    testoMenu = "invariato";
    reports.clear();
    auto finestra = Finestra();
    c.messaggi.Azzera();
    supporto::Clicca(*finestra, "SSCommandEseguiLaStampa");
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_EQ(testoMenu, "invariato");
    EXPECT_FALSE(reports.isEmpty());
}

TEST_F(FinestraStampa, Impaginazione)
{
    for (const bool grandi : {false, true}) {
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        StampaDichiarazionediSpesa finestra(*c, {});
        supporto::VerificaImpaginazione(finestra, QStringLiteral("apertura"));
        finestra.Fra_Attesa->show();
        supporto::VerificaImpaginazione(finestra, QStringLiteral("stampa in corso"));
    }
}

} // namespace
