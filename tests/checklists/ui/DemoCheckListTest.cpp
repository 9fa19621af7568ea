#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include "support/ServiziDiProva.h"
#include "ReportPdf.h"
#include "checklists/ui/CheckList.h"
#include "checklists/ui/MonitoraggioItinere.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Database.h"
#include "platform/Impostazioni.h"

using platform::Risposta;

// The demo's open project against the stand-in: the check list downloads, compiles and prints; the
// closed project's monitoring report is browsed.
TEST(CheckListDemo, ScaricaCompilaEStampaIlProgettoDimostrativo)
{
    QTemporaryDir dati;
    supporto::ServiziDiProva s;
    platform::Contesto& ctx = s.ctx();
    const QString percorso = QDir(dati.path()).filePath(QStringLiteral("TORVEXIN.mdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVALDA_DATABASE_DEMO), percorso));
    ctx.PercorsoDatabase = percorso;
    ctx.CartellaDati = QDir::toNativeSeparators(dati.path());
    ctx.DatabaseAperto = std::make_unique<platform::Database>();
    ctx.DatabaseAperto->Apri(percorso, QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito));
    frame::CaricaOperatore(ctx);
    frame::CaricaImpostazioni(ctx);
    ASSERT_EQ(ctx.NumPratica, "DEMO-55-2018-001");
    ctx.IdAttivita = 1001;
    ASSERT_TRUE(QFile::copy(ORVALDA_CARTELLA_RISORSE "/report/R1_CheckList.rpt", s.c->cartella.File("R1_CheckList.rpt")));

    auto& messaggi = s.c->messaggi;
    messaggi.Rispondi(Risposta::Si); // the headers
    messaggi.Rispondi(Risposta::Si); // the first operation's items
    messaggi.Rispondi(Risposta::Si); // the other operation's items
    checklists::CheckList finestra(ctx);
    finestra.Form_Activate();
    ASSERT_EQ(finestra.cmbCorsi->count(), 3);
    EXPECT_EQ(finestra.cmbCorsi->itemText(1), "7003 - OPERAZIONE DIMOSTRATIVA 7003 (FITTIZIA)");
    EXPECT_EQ(ctx.DatabaseAperto
                  ->ValoreScalare("SELECT count(DISTINCT IdOperazione) FROM OperazioneCheckList WHERE IdOperazione "
                                  "IN (7003, 7004)")
                  .toInt(),
              2);
    EXPECT_TRUE(QFile::exists(QDir(dati.path()).filePath("CAR/7004ListaCheck.CAR")));

    finestra.cmbCorsi->setCurrentIndex(1);
    finestra.cmbCorsi_Click();
    ASSERT_EQ(finestra.GrdLIstaCheck->model()->rowCount(), 4);
    messaggi.Rispondi(Risposta::Si);
    finestra.cmdCompilaAll_Click();
    EXPECT_EQ(ctx.DatabaseAperto
                  ->ValoreScalare("SELECT count(*) FROM OperazioneCheckList WHERE IdOperazione = 7003 AND "
                                  "Verifica = 'SI' AND Esito = 'PO' AND VoceCompleta = 'S'")
                  .toInt(),
              4);
    finestra.CrtRptStampe = std::make_unique<prova::ReportPdf>(ctx, QDir(dati.path()).filePath("checklist.pdf"));
    messaggi.Rispondi(Risposta::Si);
    finestra.cmdStOneCheckList_Click();
    EXPECT_TRUE(ctx.StampaEseguita);
    EXPECT_TRUE(QFile::exists(QDir(dati.path()).filePath("checklist.pdf")));
    EXPECT_TRUE(finestra.CrtRptStampe->UltimoHtml().contains("OPERAZIONE DIMOSTRATIVA 7003"));
    EXPECT_TRUE(finestra.CrtRptStampe->UltimoHtml().contains("Bozza"));

    ctx.DatabaseAperto->Esegui(
        QStringLiteral("UPDATE Impostazioni SET NumPratica = 'DEMO-03-2021-001', AnnGest = '2021', CodDiret = 3"));
    frame::CaricaImpostazioni(ctx);
    checklists::MonitoraggioItinere verbali(ctx);
    verbali.Form_Activate();
    EXPECT_EQ(verbali.txtTipoVerbaleDesc->text(), "VISITA IN ITINERE (FITTIZIA)");
    EXPECT_EQ(verbali.txtDataVerbale->text(), "20/05/2021");
}
