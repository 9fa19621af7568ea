#include <memory>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "declaration/ui/DichiarazioneCosti.h"
#include "declaration/ui/Main_DichiarazionePeriodica.h"
#include "declaration/ui/SelezionaProgetto.h"
#include "declaration/ui/StampaDichiarazionediSpesa.h"
#include "documents/ui/ElencoConRicerca.h"
#include "documents/ui/ElencoGiustificativi.h"
#include "documents/ui/Fatture.h"
#include "documents/ui/Main_Giustificativi.h"
#include "documents/ui/SedeGiust.h"
#include "auditor/ui/ModelloQuoteRiconosciute.h"
#include "auditor/ui/RevElenco.h"
#include "auditor/ui/RevSele.h"
#include "auditor/ui/RiconosciutoQQPP.h"
#include "finalreport/ui/FrmRendiconti.h"
#include "frame/CorrezioniAvvio.h"
#include "frame/SelezioneCorrente.h"
#include "home/RegoleHome.h"
#include "home/ui/ElencoPartners.h"
#include "home/ui/Main.h"
#include "home/ui/SelCorsoQP.h"
#include "home/ui/Selezion.h"
#include "home/ui/SelezionaComponente.h"
#include "home/ui/TabComu.h"
#include "home/ui/frmPeriodo.h"
#include "platform/Database.h"
#include "platform/Impostazioni.h"
#include "questionnaires/ui/GrigliaObiettivi.h"
#include "questionnaires/ui/ModelloObiettivi.h"
#include "questionnaires/ui/frmQuestionario.h"
#include "questionnaires/ui/frmQuestionarioFinale.h"
#include "rules/RegoleBando.h"
#include "rules/StatoRendiconto.h"
#include "section1/ui/CaselleParametri.h"
#include "section1/ui/ModelloSezione1.h"
#include "section1/ui/Sez1_Consuntivo.h"
#include "shares/AperturaRiepilogo.h"
#include "shares/ui/GrigliaFrazioni.h"
#include "shares/ui/ModelloRiepilogo.h"
#include "shares/ui/Rendicon.h"
#include "shares/ui/RendiconR.h"
#include "shares/ui/RiepilogoCosti.h"
#include "support/ContestoDiProva.h"
#include "support/FinestreDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/LocaleTemporaneo.h"
#include "StatiHub.h"

namespace {

// The demo database the build writes, copied into the test's program folder and opened as the
// start-up opens it: the operator and the working criteria it leaves (the 55-2018 project, the
// first period of 2020, after the printed fourth quarter of 2019). Every window of the home,
// document, share, declaration and questionnaire folders that shows the database's rows is opened
// on it and must find them; none may show a message. The frame's windows (start-up, splash,
// backdrop, database choice, transfer, backup, options) and the server's (identification, project
// list, tables, support) show no rows of the database, and the transmission diaries list
// transmissions, which the program cannot make yet: they are tested in their own folders.
class FinestreSulDemo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString percorso = c.cartella.File(QStringLiteral("TORVEXIN.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVALDA_DATABASE_DEMO), percorso));
        QFile::setPermissions(percorso, QFile::ReadOwner | QFile::WriteOwner);
        c->PercorsoDatabase = percorso;
        c->CartellaDati = c.cartella.Percorso();
        c->DatabaseAperto = std::make_unique<platform::Database>();
        c->DatabaseAperto->Apri(percorso,
                                QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito));
        frame::CaricaOperatore(*c);
        frame::CaricaImpostazioni(*c);
        ASSERT_EQ(c->NumPratica, QStringLiteral("DEMO-55-2018-001"));
        ASSERT_EQ(c->AnnoSolare + QLatin1Char('/') + c->Periodo, QStringLiteral("2020/1"));
        const home::FinePeriodoCalcolata fine = home::CalcolaFinePeriodo(
            rules::CodiceBando(*c), c->EtichettaPeriodo, c->AnnoSolare, c->Periodo, c->Oggi());
        c->FinePeriodo = fine.finePeriodo;
        c->DataFinePeriodo = fine.dataFinePeriodo;
        c->Valuta = QStringLiteral("EURO");
    }

    void TearDown() override
    {
        for (const supporto::MessaggioMostrato& m : c.messaggi.Mostrati()) {
            ADD_FAILURE() << "messaggio: " << m.titolo.toStdString() << " - " << m.testo.toStdString();
        }
    }

    template <typename T> static std::unique_ptr<T> Mostra(std::unique_ptr<T> finestra)
    {
        finestra->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(finestra.get()));
        return finestra;
    }

    static int Righe(const QAbstractItemView* vista) { return vista->model()->rowCount(); }

    supporto::ContestoDiProva c;
    supporto::LocaleTemporaneo locale{supporto::LocaleTemporaneo::Italia()};
};

} // namespace

// The start-up's data corrections find nothing to correct: the demo's first start asks nothing.
TEST_F(FinestreSulDemo, LeCorrezioniDiAvvioNonTrovanoNulla)
{
    for (const std::function<void()>& correzione : frame::CorrezioniDiAvvio(*c, [] {})) {
        correzione();
    }
}

TEST_F(FinestreSulDemo, FinestraPrincipaleCriteriPeriodoESelettori)
{
    {
        auto f = Mostra(std::make_unique<home::Main>(*c, home::ApritoriMain{}));
        EXPECT_EQ(f->lblNumPrat->text(), QStringLiteral("DEMO-55-2018-001"));
        EXPECT_FALSE(f->lblDenOpe->text().isEmpty());
        EXPECT_FALSE(f->lblDenProg->text().trimmed().isEmpty());
    }
    {
        auto f = Mostra(std::make_unique<home::Selezion>(*c, home::ApritoriFrontespizio{}));
        EXPECT_GE(f->cmbAnnoGest->count(), 2);
        EXPECT_GE(f->cmbNumPratica->count(), 1);
    }
    {
        // The period window lists the printed declaration, in a year its list offers.
        auto f = Mostra(std::make_unique<home::frmPeriodo>(*c));
        ASSERT_EQ(f->lstRiepilogo->count(), 1);
        EXPECT_TRUE(f->lstRiepilogo->item(0)->text().contains(QStringLiteral("2019"))) <<
            f->lstRiepilogo->item(0)->text().toStdString();
        EXPECT_GE(f->cmbAnnoSolare->findText(QStringLiteral("2019")), 0);
    }
    EXPECT_GT(Righe(Mostra(std::make_unique<home::TabComu>(*c))->griglia), 0);
    EXPECT_GT(Righe(Mostra(std::make_unique<home::TabNaz>(*c))->griglia), 0);
    // The operator and the project's partner.
    EXPECT_GE(Righe(Mostra(std::make_unique<home::ElencoPartners>(*c))->GrdLista), 2);
    c->IdAttivitaPartner = QStringLiteral("1001");
    EXPECT_GE(Righe(Mostra(std::make_unique<home::frmElePartners>(*c))->GrdDet), 1);
    home::CampiSede sede;
    EXPECT_GE(Righe(Mostra(std::make_unique<home::SelezionaComponente>(*c, sede))->FlexComponenti), 2);
    home::CampiQuotaParte quota;
    EXPECT_EQ(Righe(Mostra(std::make_unique<home::SelCorsoQP>(*c, quota))->GrdCorsi), 2);
}

TEST_F(FinestreSulDemo, RegistroDeiGiustificativiEdEditor)
{
    Mostra(std::make_unique<documents::Main_Giustificativi>(*c, documents::ApritoriGiustificativi{}));
    {
        auto f = Mostra(std::make_unique<documents::ElencoGiustificativi>(*c, documents::ModoElenco::DaMain));
        // Twenty documents of every type for each project, each type in its own list; a credit note
        // only for each paid invoice.
        ASSERT_GE(f->cmb_Fattura->count(), 4);
        for (int tipo = 0; tipo < f->cmb_Fattura->count(); ++tipo) {
            f->cmb_Fattura->setCurrentIndex(tipo);
            f->cmb_Fattura->activated(tipo);
            EXPECT_GE(Righe(f->GrdElencoGiustif), tipo == 3 ? 34 : 40) << f->cmb_Fattura->itemText(tipo).toStdString();
        }
    }
    {
        // The first partner's document: the editor shows it, the seat window shows its holder.
        const QString progr = c->DatabaseAperto
                                  ->ValoreScalare(QStringLiteral(
                                      "SELECT min(ProgrGiustificativo) FROM Giustificativi WHERE TipoGiustif = 1 "
                                      "AND OperatorePartner <> 9001"))
                                  .toString();
        ASSERT_FALSE(progr.isEmpty());
        c->NuovoGiustificativo = false;
        c->ChiaveGiustificativo = progr;
        c->ChiamanteFatture = QStringLiteral("CERCADAMAIN");
        auto editor = Mostra(std::make_unique<documents::Fatture>(*c));
        EXPECT_FALSE(editor->txt_Fornitore->text().isEmpty());
        EXPECT_FALSE(editor->txtImponibileTotEuro->text().isEmpty());
        auto sede = Mostra(std::make_unique<documents::SedeGiust>(*c, progr));
        EXPECT_EQ(sede->TxtOper->text(), QStringLiteral("9101"));
        EXPECT_FALSE(sede->TxtIndir->text().isEmpty());
    }
    EXPECT_GT(Righe(Mostra(std::make_unique<documents::ElencoSediGiust>(*c))->GrdLista), 1);
    QLineEdit numero;
    QLabel chiave;
    EXPECT_GE(Righe(Mostra(std::make_unique<documents::ElencoFatture>(*c, &numero, &chiave))->GrdElenco), 40);
    QLineEdit fornitore;
    QLineEdit codice;
    EXPECT_GE(Righe(Mostra(std::make_unique<documents::ElencoRiferimenti>(*c, &fornitore, &codice))->GrdElenco),
              10);
}

TEST_F(FinestreSulDemo, QuoteParteERiepilogoCosti)
{
    {
        // The first activity's first cost item holds shares, some frozen by the printed period.
        c->PrimaAttivazioneQP = true;
        auto f = Mostra(std::make_unique<shares::Rendicon>(*c, shares::ApritoriRendicon{}));
        EXPECT_FALSE(f->lblNumRec->text().endsWith(QStringLiteral(" 0"))) << f->lblNumRec->text().toStdString();
        EXPECT_GT(f->CmbVocediSpesa->count(), 2);
    }
    {
        // The first document is the operator's flat-rate document, which the closed project's section 1
        // made: on that project, its share on cost item 62.99.
        c->DatabaseAperto->Esegui(QStringLiteral(
            "UPDATE Impostazioni SET NumPratica = 'DEMO-03-2021-001', AnnGest = '2021', CodDiret = 3"));
        frame::CaricaImpostazioni(*c);
        auto f = Mostra(std::make_unique<shares::RendiconR>(*c, shares::ApritoriRendiconR{}));
        EXPECT_EQ(f->lblProgrGiustificativo->text(), QStringLiteral("000000"));
        f->CmbVocediSpesa->setCurrentIndex(f->cmbMacrovoce->findText(QStringLiteral("62")));
        f->CmbVocediSpesa_Click();
        f->cmbSottoVocediSpesa->setCurrentIndex(f->cmbVoce->findText(QStringLiteral("99")));
        f->cmbSottoVocediSpesa_Click();
        EXPECT_EQ(f->Quote().size(), 1u);
        EXPECT_FALSE(f->txtCodGiustificativo->text().isEmpty());
        // That project's R/1 is printed: the window says that its shares are read-only.
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
        EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith(
            QStringLiteral("Per la pratica selezionata è già stato stampato il mod. R/1.")));
        c.messaggi.Azzera();
    }
    {
        shares::AperturaRiepilogo::DaMenuGiustificativi(*c).Applica(*c);
        auto f = std::make_unique<shares::RiepilogoCosti>(*c);
        f->Form_Load();
        f = Mostra(std::move(f));
        EXPECT_GT(f->Riepilogo().rowCount(), 3);
        EXPECT_GT(Righe(f->FlexGrGiustificativi), 0);
    }
}

TEST_F(FinestreSulDemo, DichiarazionePeriodicaECostiSostenuti)
{
    Mostra(std::make_unique<declaration::Main_DichiarazionePeriodica>(*c, declaration::ApritoriDichiarazione{}));
    c->IdAttivitaRiepilogo = frame::PrimaAttivitaPratica(*c->DatabaseAperto, c->NumPratica);
    {
        auto f = std::make_unique<declaration::DichiarazioneCosti>(*c, declaration::ApritoriCostiSostenuti{});
        f->Form_Load();
        f = Mostra(std::move(f));
        EXPECT_GT(Righe(f->SpesaIstruttoriaFlexGr), 2);
        EXPECT_NE(f->lblCosti->text().trimmed(), QStringLiteral("0,00"));
    }
    {
        auto f = std::make_unique<declaration::SelezionaProgetto>(*c, [](QWidget*) {});
        f->Form_Load();
        f = Mostra(std::move(f));
        EXPECT_EQ(f->CmbSelezioneProgetto->count(), 2);
        EXPECT_GT(Righe(f->FlexGrTotalidellaPratica), 2);
    }
    auto stampa = Mostra(std::make_unique<declaration::StampaDichiarazionediSpesa>(*c, nullptr));
    EXPECT_EQ(stampa->lblDatoNumPratica->text().trimmed(), QStringLiteral("DEMO-55-2018-001"));
}

TEST_F(FinestreSulDemo, QuestionariSemestraleEFinale)
{
    {
        auto f = std::make_unique<questionnaires::frmQuestionario>(
            *c, [](platform::Contesto&, QString&) { return false; });
        ASSERT_TRUE(f->Apri());
        f = Mostra(std::move(f));
        EXPECT_EQ(f->CmbSelezioneProgetto->count(), 2);
        int risposte = 0;
        for (const questionnaires::RigaGriglia& riga : f->grdQuest->Modello().Righe()) {
            risposte += riga.valore.trimmed().isEmpty() ? 0 : 1;
        }
        EXPECT_EQ(risposte, 2);
    }
    {
        auto f = std::make_unique<questionnaires::frmQuestionarioFinale>(*c);
        ASSERT_TRUE(f->Apri());
        f = Mostra(std::move(f));
        EXPECT_EQ(f->CmbSelezioneProgetto->count(), 2);
        EXPECT_GT(f->grdQuest->Modello().Righe().size(), 0u);
    }
}

namespace {

// The rows of a grid of section 1, its columns from the code on, as shown.
QStringList RigheSezione1(const section1::ModelloSezione1& modello, int colonne)
{
    QStringList righe;
    for (int riga = 0; riga < modello.rowCount(); ++riga) {
        QStringList celle;
        for (int colonna = 1; colonna <= colonne; ++colonna) {
            celle << modello.Cella(riga, colonna).trimmed();
        }
        righe << celle.join(QLatin1Char('|'));
    }
    return righe;
}

// The recipients of a state's boxes, the first two service lines' hours, unit amounts and totals, and
// the services total.
QStringList Parametri(const section1::CaselleParametri& caselle)
{
    QStringList testi{caselle.txtF1M->text(), caselle.txtF1F->text(), caselle.txtF1MF->text()};
    for (int linea = 0; linea < 2; ++linea) {
        testi << caselle.txtOre[linea]->text() << caselle.txtImpUnit[linea]->text()
              << caselle.txtImpTot[linea]->text();
    }
    return testi << caselle.txtTotServizi->text();
}

QDate LeggiData(const QVariant& valore)
{
    const QString testo = valore.toString().left(10);
    const QDate data = QDate::fromString(testo, QStringLiteral("dd/MM/yyyy"));
    return data.isValid() ? data : QDate::fromString(testo, Qt::ISODate);
}

} // namespace

// The demo's other project has its final report closed: the hub tells that it was printed and
// transmitted, and section 1 shows the figures the operator and the auditor saved, read-only: the
// recognised total of the macro cost items is the shares' (item 62 holds the flat-rate share), and
// the recipients and service lines are those of the approved row, with its unit amounts and totals.
TEST_F(FinestreSulDemo, RendicontoDelProgettoChiuso)
{
    c->DatabaseAperto->Esegui(
        QStringLiteral("UPDATE Impostazioni SET NumPratica = 'DEMO-03-2021-001', AnnGest = '2021', CodDiret = 3"));
    frame::CaricaImpostazioni(*c);
    c->IdAttivita = frame::RecuperaIdAttivita(*c);
    ASSERT_EQ(c->IdAttivita, 2001);
    EXPECT_TRUE(c->RendicontoTrasmesso);
    EXPECT_EQ(rules::CalcolaStatoRendiconto(*c), 60);
    {
        auto hub = Mostra(std::make_unique<finalreport::FrmRendiconti>(*c, finalreport::ApritoriRendiconti{}));
        EXPECT_EQ(statihub::Stato(*hub), statihub::Trasmesso);
        EXPECT_EQ(hub->maskDataRichiesta->text(), QStringLiteral("15/03/2024"));
    }
    auto sez1 = Mostra(
        std::make_unique<section1::Sez1_Consuntivo>(*c, section1::Modalita::Riconosciuto, section1::ApritoriSezione1{}));
    EXPECT_EQ(RigheSezione1(*sez1->modelloConsuntivo, 3),
              QStringList({"20|PREPARAZIONE (FITTIZIA)|1.134,80", "21|REALIZZAZIONE (FITTIZIA)|7.237,12",
                           "29|DIFFUSIONE DEI RISULTATI (FITTIZIA)|741,91",
                           "62|COSTI INDIRETTI (FITTIZI)|2.278,46"}));
    EXPECT_EQ(sez1->txtTotCons40->text(), QStringLiteral("11.392,29"));
    EXPECT_EQ(RigheSezione1(*sez1->modelloRiconosciuto, 4),
              QStringList({"20|PREPARAZIONE (FITTIZIA)|1.134,80|1.134,80",
                           "21|REALIZZAZIONE (FITTIZIA)|7.237,12|7.237,12",
                           "29|DIFFUSIONE DEI RISULTATI (FITTIZIA)|741,91|741,91",
                           "62|COSTI INDIRETTI (FITTIZI)|2.278,46|2.278,46"}));
    EXPECT_EQ(sez1->txtTotRicon60->text(), QStringLiteral("11.392,29"));
    EXPECT_EQ(sez1->txtTotQQPP60->text(), sez1->txtTotRicon60->text());
    const QStringList approvati{"7", "5", "12", "12", "35,50", "426,00", "36", "20,00", "720,00", "1.146,00"};
    EXPECT_EQ(Parametri(*sez1->parametri40), approvati);
    EXPECT_EQ(Parametri(*sez1->parametri60), approvati);
    EXPECT_FALSE(sez1->CmdConfer->isEnabled());
    EXPECT_EQ(c->DatabaseAperto
                  ->ValoreScalare(QStringLiteral("SELECT NumTrasm FROM Rendiconti_Trasmessi WHERE NumPratica = ?"),
                                  {c->NumPratica})
                  .toInt(),
              1);
}

// Every share of each demo project lies on the project's first activity, the one the final report
// declares and recognises: none is left where no section 1 counts it. The closed project's shares are
// all recognised, the flat-rate share included.
TEST_F(FinestreSulDemo, LeQuoteStannoSullAttivitaDelRendiconto)
{
    const auto attivita = [this](const char* pratica) {
        QStringList elenco;
        platform::Istruzione q(
            *c->DatabaseAperto,
            QStringLiteral("SELECT DISTINCT Q.IdAttivita FROM QuoteParte Q JOIN Corsi C ON "
                           "C.IdAttivita = Q.IdAttivita WHERE C.NumPratica = ? ORDER BY 1"));
        q.Lega(1, QString::fromLatin1(pratica));
        while (q.Avanza()) {
            elenco << q.Testo(0);
        }
        return elenco;
    };
    EXPECT_EQ(attivita("DEMO-55-2018-001"), QStringList({QStringLiteral("1001")}));
    EXPECT_EQ(attivita("DEMO-03-2021-001"), QStringList({QStringLiteral("2001")}));
    EXPECT_EQ(
        c->DatabaseAperto
            ->ValoreScalare(QStringLiteral("SELECT count(*) FROM QuoteParte WHERE IdAttivita = 2001 AND "
                                           "(ImportoRiconosciuto IS NULL OR NumDocVidimati IS NULL)"))
            .toInt(),
        0);
}

// The demo projects' dates follow each other as a project's do: the call published, then the
// determination, then the act, then the activity's start; the first instalment after the determination.
TEST_F(FinestreSulDemo, LeDateDeiProgettiSiSeguono)
{
    for (const char* pratica : {"DEMO-55-2018-001", "DEMO-03-2021-001"}) {
        SCOPED_TRACE(pratica);
        platform::Istruzione q(
            *c->DatabaseAperto,
            QStringLiteral("SELECT D.DataPubblicazioneBUR, C.DataDetermina, C.DataProtAtto, "
                           "C.DataInizio, (SELECT min(R.DataStampaMandato) FROM PraticaRata R "
                           "WHERE R.NumPratica = C.NumPratica) FROM Corsi C JOIN Direttiva D ON "
                           "D.CodDiret = C.CodDiret AND D.AnnGest = C.AnnGest WHERE "
                           "C.NumPratica = ? ORDER BY C.ProgrAttivita LIMIT 1"));
        q.Lega(1, QString::fromLatin1(pratica));
        ASSERT_TRUE(q.Avanza());
        std::vector<QDate> date;
        for (int i = 0; i < 5; ++i) {
            date.push_back(LeggiData(q.Valore(i)));
            ASSERT_TRUE(date.back().isValid()) << i << " " << q.Testo(i).toStdString();
        }
        EXPECT_LT(date[0], date[1]) << "pubblicazione e determina";
        EXPECT_LT(date[1], date[2]) << "determina e atto";
        EXPECT_LT(date[2], date[3]) << "atto e inizio dell'attività";
        EXPECT_LT(date[1], date[4]) << "determina e prima rata";
    }
}

// The auditor's windows and the final report's hub on the closed project, on every machine: amounts
// and dates read the Italian way, and each window, in each state its buttons reveal, is laid out whole.
TEST_F(FinestreSulDemo, RevisoreERendicontoSuOgniMacchina)
{
    c->DatabaseAperto->Esegui(
        QStringLiteral("UPDATE Impostazioni SET NumPratica = 'DEMO-03-2021-001', AnnGest = '2021', CodDiret = 3"));
    frame::CaricaImpostazioni(*c);
    c->IdAttivita = frame::RecuperaIdAttivita(*c);
    const QRegularExpression importo(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    for (const QLocale& macchina : supporto::LocaleTemporaneo::Macchine()) {
        const supporto::LocaleTemporaneo guardia(macchina);
        const QString qui = QStringLiteral("demo ") + macchina.name();
        SCOPED_TRACE(qui.toStdString());
        {
            auto hub = Mostra(std::make_unique<finalreport::FrmRendiconti>(*c, finalreport::ApritoriRendiconti{}));
            EXPECT_EQ(hub->maskDataRichiesta->text(), QStringLiteral("15/03/2024"));
            support::VerificaImpaginazione(*hub, qui);
        }
        {
            auto quote = Mostra(std::make_unique<auditor::RiconosciutoQQPP>(*c));
            const auditor::ModelloQuoteRiconosciute& modello = quote->Modello();
            ASSERT_GT(modello.rowCount(), 0);
            int importi = 0;
            for (int riga = 0; riga < modello.rowCount(); ++riga) {
                for (const int colonna : {auditor::ModelloQuoteRiconosciute::ImportoDocumento,
                                          auditor::ModelloQuoteRiconosciute::QuotaParte,
                                          auditor::ModelloQuoteRiconosciute::ImportoAmmissibile}) {
                    const QString testo = modello.Testo(riga, colonna);
                    if (!testo.isEmpty()) {
                        ++importi;
                        EXPECT_TRUE(importo.match(testo).hasMatch()) << testo.toStdString();
                    }
                }
                // A pay statement shows its month.
                const QString data = modello.Testo(riga, auditor::ModelloQuoteRiconosciute::DataDocumento);
                EXPECT_TRUE(data.isEmpty() || QRegularExpression(QStringLiteral("^(\\d\\d/)?\\d\\d/\\d{4}$")).match(data).hasMatch())
                    << data.toStdString();
            }
            EXPECT_GT(importi, 0);
            support::VerificaImpaginazione(*quote, qui);
        }
        {
            auto scelta = Mostra(std::make_unique<auditor::RevSele>(*c));
            support::VerificaImpaginazione(*scelta, qui);
            auto elenco = Mostra(std::make_unique<auditor::RevElenco>(*c, QString()));
            support::VerificaImpaginazione(*elenco, qui);
        }
    }
}
