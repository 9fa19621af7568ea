/*
 * Tests the menu of the periodic declaration: what it shows about operator and project, which
 * entries are offered, and what each command checks or sets before it opens a window. The openers
 * are replaced by recorders that note their name and the current activity, so no real window
 * appears except the print one. The menu reads the context while being built, which is why tests
 * that change operator, project, period or options build a new one.
 */
#include "declaration/ui/Main_DichiarazionePeriodica.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QToolButton>

#include "../DichiarazioneDiProva.h"
#include "declaration/StampaDichiarazione.h"
#include "declaration/ui/StampaDichiarazionediSpesa.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

namespace {

using declaration::Main_DichiarazionePeriodica;

class MenuDichiarazione : public prova::DichiarazioneDiProva
{
protected:
    MenuDichiarazione()
    {
        c->DenominazioneOperatore = QStringLiteral("ENTE PROVA");
        c->CodAsse = "E1";
        c->CodMisura = "3";
        c->CodAzione = "4";
        c->Prov_Pratica = "ZZ";
        // The logo is looked up in the program folder by province code, so the image for ZZ has to
        // be there before a menu is built.
        QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/province/ZZ.gif"),
                    QDir(c->CartellaProgramma()).filePath(QStringLiteral("ZZ.gif")));
    }
    // The entries are noted as name and activity, for example "DichiarazioneCosti:10".
    declaration::ApritoriDichiarazione Apritori()
    {
        declaration::ApritoriDichiarazione apritori;
        const auto registra = [this](const char* nome) {
            // The activity is read when the command runs, not when the recorder is made. The name
            // can be kept as a pointer because string literals live for the whole program.
            return [this, nome] {
                aperte << QString::fromLatin1(nome) + ":" + QString::number(c->IdAttivitaRiepilogo);
            };
        };
        apritori.DichiarazioneCosti = registra("DichiarazioneCosti");
        apritori.RiepilogoCosti = registra("RiepilogoCosti");
        apritori.TrasmissioneSpese = registra("TrasmissioneSpese");
        apritori.frmQuestionario = registra("frmQuestionario");
        return apritori;
    }
    QStringList aperte;
};

TEST_F(MenuDichiarazione, CaricamentoMostraOperatoreProgettoELogo)
{
    Main_DichiarazionePeriodica finestra(*c, Apritori());
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "Dichiarazione Periodica di Spesa");
    EXPECT_EQ(finestra.lblGrOpe->text(), "Z");
    EXPECT_EQ(finestra.lblOpe->text(), "9001");
    EXPECT_EQ(finestra.lblNumPrat->text(), "P1");
    // Axis, measure and action codes joined by dots: E1, 3 and 4.
    EXPECT_EQ(finestra.lblAzione->text(), "E1.3.4");
    EXPECT_EQ(finestra.lblDenProg->text(), " CORSO UNO");
    // The menu also stores the project's name in the context, not just in its label.
    EXPECT_EQ(c->DenCorso, " CORSO UNO");
    EXPECT_TRUE(finestra.imgProv->isVisible());
    EXPECT_TRUE(finestra.Label1->text().startsWith(" Prima di procedere con la stampa"));
    // Built but not offered.
    EXPECT_FALSE(finestra.cmdTrasmissioneCosti->isVisible());
    EXPECT_FALSE(finestra.cmdSez2->isVisible());
    EXPECT_FALSE(finestra.xlblSez2->isVisible());
    EXPECT_FALSE(finestra.cmdSez2->isEnabled()); // no compilation period for the call
}

TEST_F(MenuDichiarazione, NomiLunghiEProgettoSenzaAttivita)
{
    struct Caso
    {
        int lunghezza;
        const char* pratica;
        bool abbreviato;
        bool logo;
        const char* provincia;
    };
    // Covers both sides of the limit: 80 characters are shown whole, 81 are cut. The last two
    // cases have no logo, one for an empty province and one for a code whose image the fixture
    // does not supply.
    const Caso casi[] = {
        {80, "P1", false, true, "ZZ"}, {81, "P9", true, false, ""}, {81, "P9", true, false, "Q1"}};
    for (const Caso& caso : casi) {
        QString nome;
        for (int i = 0; i < caso.lunghezza; ++i) {
            // The letters run through the alphabet, so a cut at the wrong place shows. At 42
            // characters the last index is 41, and 41 % 26 = 15 gives P, so the label ends in
            // "P...".
            nome += QChar('A' + i % 26);
        }
        c->DenominazioneOperatore = nome;
        c->NumPratica = caso.pratica;
        c->Prov_Pratica = caso.provincia;
        Main_DichiarazionePeriodica finestra(*c, Apritori());
        finestra.show();
        EXPECT_EQ(finestra.lblDenOpe->text(), caso.abbreviato ? nome.left(42) + "..." : nome);
        // The tooltip carries the full name when the label is cut and is empty otherwise.
        EXPECT_EQ(finestra.lblDenOpe->toolTip(), caso.abbreviato ? nome : QString());
        EXPECT_EQ(finestra.imgProv->isVisible(), caso.logo);
        if (QByteArray(caso.pratica) == "P9") {
            EXPECT_EQ(finestra.lblDenProg->text(), "");
            EXPECT_EQ(c->DenCorso, "");
            // P9 has no activity, so the command still opens the window but passes 0.
            finestra.cmdDichiarazioneCosti_Click();
            EXPECT_EQ(aperte.last(), "DichiarazioneCosti:0");
        }
    }
}

TEST_F(MenuDichiarazione, ComandiDeiCostiImpostanoLAttivitaEAprono)
{
    Main_DichiarazionePeriodica finestra(*c, Apritori());
    finestra.show();
    // A stale value on purpose: finding 10 afterwards proves that the command replaces it with the
    // project's activity. It is reset below to test the label in the same way.
    c->IdAttivitaRiepilogo = 99;
    supporto::Clicca(finestra, "cmdDichiarazioneCosti");
    EXPECT_EQ(aperte, QStringList{"DichiarazioneCosti:10"});
    c->IdAttivitaRiepilogo = 99;
    // The text beside the button is clickable too. This command also sets the work area and
    // explains how the data is selected.
    QTest::mouseClick(finestra.xlblRepilogoCosti, Qt::LeftButton);
    EXPECT_EQ(aperte.last(), "RiepilogoCosti:10");
    EXPECT_EQ(c->AreaLavoro, "DICHIARAZIONE_SPESA");
    supporto::ExpectMessaggio(
        c.messaggi,
        "Se il periodo selezionato è stato stampato verranno visualizzate solo le quote parte "
        "presenti al momento della stampa.",
        "Criteri di estrazione dei dati.", platform::Icona::Informazione);

    // Without an opener the command says it is not there yet.
    Main_DichiarazionePeriodica senza(*c, {});
    senza.show();
    supporto::Clicca(senza, "cmdDichiarazioneCosti");
    EXPECT_TRUE(c.messaggi.Ultimo().testo.contains("non è ancora disponibile"));
}

TEST_F(MenuDichiarazione, StampaRifiutaIlPeriodoFuturoEApreLaFinestraDiStampa)
{
    Main_DichiarazionePeriodica finestra(*c, Apritori());
    finestra.show();
    // Changed after the menu was built, so the command must read the year when clicked. One
    // message and no print window are expected.
    c->AnnoSolare = "2099";
    supporto::Clicca(finestra, "cmdStampa");
    supporto::ExpectMessaggio(
        c.messaggi,
        "ATTENZIONE: il periodo selezionato è un periodo futuro, non è possibile effettuare la "
        "stampa.",
        "TORVEXIN", platform::Icona::Nessuna);
    EXPECT_EQ(c.messaggi.Mostrati().size(), 1U);

    c->AnnoSolare = "2024";
    // Gives the project a share inside the period, so that there is something to print.
    Documento("000001", QStringLiteral("2024-02-01"));
    Quota("000001", 10, 5);
    bool aperta = false;
    supporto::QuandoAperta<declaration::StampaDichiarazionediSpesa>(
        [&aperta](declaration::StampaDichiarazionediSpesa& stampa) {
            aperta = true;
            EXPECT_EQ(stampa.windowTitle(), "Stampe");
            // Closes the print window from inside the callback, letting the click below return.
            stampa.reject();
        });
    supporto::Clicca(finestra, "cmdStampa");
    EXPECT_TRUE(aperta);
}

TEST_F(MenuDichiarazione, TrasmissioneNascostaControllaQuoteEStampa)
{
    Main_DichiarazionePeriodica finestra(*c, Apritori());
    finestra.show();
    // A document dated 1 May lies outside the selected period, so its share does not count and the
    // first check still fails. The one dated 1 March below satisfies it.
    Documento("000001", QStringLiteral("2024-05-01"));
    Quota("000001", 10, 5);
    // Called directly because the button is hidden and cannot be clicked. The checks run in order:
    // first the shares, then the recorded print.
    finestra.cmdTrasmissioneCosti_Click();
    supporto::ExpectMessaggio(
        c.messaggi,
        "Non è possibile trasmettere una dichiarazione di spesa priva di quote parti assegnate al "
        "progetto per il periodo selezionato.",
        "TORVEXIN", platform::Icona::Critico);
    Documento("000002", QStringLiteral("2024-03-01"));
    Quota("000002", 10, 5);
    finestra.cmdTrasmissioneCosti_Click();
    supporto::ExpectMessaggio(
        c.messaggi,
        "Il periodo selezionato non risulta essere stato stampato. Procedere alla stampa e quindi "
        "effettuare la trasmissione.",
        "Controllo stampa periodo", platform::Icona::Informazione);
    EXPECT_TRUE(aperte.isEmpty());
    declaration::RegistraStampaAvvenuta(c.ctx(), QDate(2024, 4, 2));
    finestra.cmdTrasmissioneCosti_Click();
    // Activity 0, unlike the costs commands, which put the project's activity there before
    // opening.
    EXPECT_EQ(aperte, QStringList{"TrasmissioneSpese:0"});
    finestra.cmdSez2_Click();
    EXPECT_EQ(aperte.last(), "frmQuestionario:0");
}

TEST_F(MenuDichiarazione, QuestionarioAbilitatoNelPeriodoDiCompilazione)
{
    // The questionnaire opens for an exact match of directive, management year, solar year and
    // period; this row covers period 1 alone.
    Esegui("INSERT INTO Periodo_Compilazione_QuestAPL (CodDiret, AnnGest, AnnoSolare, Periodo) "
           "VALUES (55, '2018', '2024', '1')");
    Main_DichiarazionePeriodica finestra(*c, Apritori());
    EXPECT_TRUE(finestra.cmdSez2->isEnabled());
    EXPECT_TRUE(finestra.xlblSez2->isEnabled());
    c->Periodo = "2";
    // A second menu is needed because the entry is enabled or disabled while the menu is built.
    Main_DichiarazionePeriodica altro(*c, Apritori());
    EXPECT_FALSE(altro.cmdSez2->isEnabled());
    EXPECT_FALSE(altro.xlblSez2->isEnabled());
    // The label's text colour must be grey too, matching its disabled state.
    EXPECT_EQ(altro.xlblSez2->palette().color(QPalette::WindowText), QColor(128, 128, 128));
}

TEST_F(MenuDichiarazione, EvidenziazioneDelleVociSecondoLeOpzioni)
{
    struct Caso
    {
        int sottolinea;
        int aumenta;
        bool cambia;
    };
    // Underline and bold are tried in all four combinations; the colour change is on in the first
    // alone, and elsewhere the text must stay blue.
    const Caso casi[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}, {0, 0, false}};
    for (const Caso& caso : casi) {
        c->OptSottolinea = caso.sottolinea;
        c->OptAumenta = caso.aumenta;
        c->OptCambia = caso.cambia;
        Main_DichiarazionePeriodica finestra(*c, Apritori());
        const QColor blu(0, 0, 255);
        finestra.EvidenziaVoceMenu("xlblStampa");
        EXPECT_EQ(finestra.xlblStampa->font().bold(), caso.aumenta != 0);
        EXPECT_EQ(finestra.xlblStampa->font().underline(), caso.sottolinea != 0);
        EXPECT_EQ(finestra.xlblStampa->palette().color(QPalette::WindowText),
                  caso.cambia ? QColor(255, 0, 0) : blu);
        // Highlighting one entry must leave the others as they were.
        EXPECT_FALSE(finestra.xlblEsci->font().bold());
        EXPECT_EQ(finestra.xlblEsci->palette().color(QPalette::WindowText), blu);
        // A name that matches no entry clears the highlight, so the previous entry returns to
        // plain blue.
        finestra.EvidenziaVoceMenu("XX");
        EXPECT_FALSE(finestra.xlblStampa->font().bold());
        EXPECT_FALSE(finestra.xlblStampa->font().underline());
        EXPECT_EQ(finestra.xlblStampa->palette().color(QPalette::WindowText), blu);
    }
}

TEST_F(MenuDichiarazione, AiutoConF1)
{
    Main_DichiarazionePeriodica finestra(*c, Apritori());
    finestra.show();
    QTest::keyClick(&finestra, Qt::Key_F1);
    supporto::ExpectMessaggio(
        c.messaggi,
        "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova nella "
        "cartella " +
            c->CartellaProgramma(),
        "TORVEXIN", platform::Icona::Nessuna);
}

TEST_F(MenuDichiarazione, Impaginazione)
{
    for (const bool grandi : {false, true}) {
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        // One character over the limit, so the layout is checked with the shortened name in place.
        c->DenominazioneOperatore = QString(81, QLatin1Char('N'));
        Main_DichiarazionePeriodica finestra(*c, Apritori());
        supporto::VerificaImpaginazione(finestra, QStringLiteral("menu"));
        // Once a print is recorded this label holds a different text, so the layout is checked
        // again on the same window with it.
        finestra.Label1->setText(declaration::TestoStampaRegistrata);
        supporto::VerificaImpaginazione(finestra, QStringLiteral("dopo la stampa"));
    }
}

} // namespace
