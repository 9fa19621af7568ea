/*
 * Follows the demonstration project from the downloads to the printed report, on a temporary copy
 * of its database and with a scripted service. The replies and a callback are prepared first;
 * ApriCheckList then opens the window, and the callback presses the buttons while it is open,
 * sharing the context and the message script with the test. What the callback confirms last is
 * then looked for in the database and in the R/1 print. Finally the settings are switched to a
 * closed project and its monitoring report is loaded.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "support/FinestreDiProva.h"
#include "support/ServiziDiProva.h"
#include "support/TestoStampato.h"
#include "ReportPdf.h"
#include "checklists/ui/AperturaCheckList.h"
#include "checklists/ui/CheckList.h"
#include "checklists/ui/MonitoraggioItinere.h"
#include "finalreport/StampaModelloR1.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Database.h"
#include "platform/Impostazioni.h"
#include "rules/StampaR1.h"

using platform::Risposta;

// The demo's open project against the stand-in: the check list downloads, compiles and prints the
// operation the window shows once the downloads are over; the closed project's monitoring report is browsed.
TEST(CheckListDemo, ScaricaCompilaEStampaIlProgettoDimostrativo)
{
    // Declared before the services, so the folder is removed only after the context that holds the
    // open database has been destroyed.
    QTemporaryDir dati;
    supporto::ServiziDiProva s;
    platform::Contesto& ctx = s.ctx();
    const QString percorso = QDir(dati.path()).filePath(QStringLiteral("TORVEXIN.mdb"));
    // Everything that follows writes to this copy, so the demonstration database itself stays
    // unchanged.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVALDA_DATABASE_DEMO), percorso));
    ctx.PercorsoDatabase = percorso;
    ctx.CartellaDati = QDir::toNativeSeparators(dati.path());
    ctx.DatabaseAperto = std::make_unique<platform::Database>();
    ctx.DatabaseAperto->Apri(percorso, QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito));
    frame::CaricaOperatore(ctx);
    frame::CaricaImpostazioni(ctx);
    // Confirms that the settings just loaded belong to the expected project; the activity and
    // operation numbers below make sense only there.
    ASSERT_EQ(ctx.NumPratica, "DEMO-55-2018-001");
    ctx.IdAttivita = 1001;
    ASSERT_TRUE(QFile::copy(ORVALDA_CARTELLA_RISORSE "/report/R1_CheckList.rpt", s.c->cartella.File("R1_CheckList.rpt")));

    auto& messaggi = s.c->messaggi;
    messaggi.Rispondi(Risposta::Si); // the headers
    messaggi.Rispondi(Risposta::Si); // the first operation's items
    messaggi.Rispondi(Risposta::Si); // the other operation's items
    messaggi.Rispondi(Risposta::Si); // the automatic compilation
    messaggi.Rispondi(Risposta::Si); // the print
    const QString lunga = QStringLiteral("verbale_di_verifica_amministrativa_in_loco_numero_0001234_del_01_03_2021_"
                                         "operazione_dimostrativa_protocollo_regionale");
    const QString filePdf = QDir(dati.path()).filePath("checklist.pdf");
    QString stampato;
    // The user opens the window from the auditor's menu and, once the downloads are over, presses
    // the commands on the operation it shows: nothing is picked in the list.
    supporto::QuandoAperta<checklists::CheckList>([&](checklists::CheckList& finestra) {
        // Closes the window however the callback ends. A failed ASSERT returns from the lambda
        // only, and without this guard the window would stay open.
        const auto chiudi = qScopeGuard([&] { supporto::Clicca(finestra, "CmdEsci"); });
        // Events keep running for up to 30 seconds while the list fills. The empty entry alone
        // counts 1, so more than 1 means that operations have arrived; with two of them the count
        // is 3.
        ASSERT_TRUE(QTest::qWaitFor([&] { return finestra.cmbCorsi->count() > 1; }, 30000));
        ASSERT_EQ(finestra.cmbCorsi->count(), 3);
        EXPECT_EQ(finestra.cmbCorsi->itemText(1), "7003 - OPERAZIONE DIMOSTRATIVA 7003 (FITTIZIA)");
        EXPECT_EQ(ctx.DatabaseAperto
                      ->ValoreScalare("SELECT count(DISTINCT IdOperazione) FROM OperazioneCheckList WHERE "
                                      "IdOperazione IN (7003, 7004)")
                      .toInt(),
                  2);
        EXPECT_TRUE(QFile::exists(QDir(dati.path()).filePath("CAR/7004ListaCheck.CAR")));
        // Operation 7004 was downloaded as well, yet the list must be back on the first one,
        // because the commands below act on what it shows.
        EXPECT_EQ(finestra.cmbCorsi->currentText(), "7003 - OPERAZIONE DIMOSTRATIVA 7003 (FITTIZIA)");
        EXPECT_EQ(finestra.GrdLIstaCheck->model()->rowCount(), 4);
        EXPECT_EQ(finestra.lblSituazioneCheckList->text(), "Check List NON compilata integralmente.");

        supporto::Clicca(finestra, "cmdCompilaAll");
        EXPECT_EQ(messaggi.Ultimo().titolo, "Compilazione Positiva Automatica");
        // All four items must hold the positive answer, matching the four rows of the grid.
        EXPECT_EQ(ctx.DatabaseAperto
                      ->ValoreScalare("SELECT count(*) FROM OperazioneCheckList WHERE IdOperazione = 7003 AND "
                                      "Verifica = 'SI' AND Esito = 'PO' AND VoceCompleta = 'S'")
                      .toInt(),
                  4);
        EXPECT_EQ(finestra.lblSituazioneCheckList->text(), "Check List compilata integralmente.");
        EXPECT_EQ(finestra.GrdLIstaCheck->model()->rowCount(), 4);
        EXPECT_EQ(finestra.GrdLIstaCheck->model()->index(0, checklists::ColVerifica).data().toString(), "SI");

        auto report = std::make_unique<prova::ReportPdf>(ctx, filePdf);
        // The reference stays valid after the move, because the window then owns the same object.
        const prova::ReportPdf& stampa = *report;
        finestra.CrtRptStampe = std::move(report);
        supporto::Clicca(finestra, "cmdStOneCheckList");
        EXPECT_TRUE(ctx.StampaEseguita);
        stampato = supporto::TestoPdf(filePdf);
        // Every heading and every word of the items prints whole.
        const QStringList spezzate = supporto::ParoleSpezzate(stampa.testo, stampato);
        EXPECT_TRUE(spezzate.isEmpty()) << "parole spezzate: " << spezzate.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(finestra.CrtRptStampe->UltimoHtml().contains("Bozza"));

        // The first item partly positive, with a note holding a reference too long for any column.
        finestra.CmbEsito->setCurrentIndex(finestra.CmbEsito->findText("PP - Parzialmente Positivo"));
        // Changed only after the print, so the check list above has no broken word while the R/1
        // below has exactly one.
        QTest::keyClicks(finestra.txtMotivazione, "Vedi " + lunga);
        supporto::Clicca(finestra, "CmdConfer");
    });
    checklists::ApriCheckList(ctx, nullptr);
    // Five replies were queued and none may be left: a question that was not asked would show up
    // here.
    EXPECT_TRUE(messaggi.RisposteEsaurite());
    EXPECT_TRUE(stampato.contains("OPERAZIONE DIMOSTRATIVA 7003")) << stampato.toStdString();
    EXPECT_EQ(ctx.DatabaseAperto
                  ->ValoreScalare("SELECT Esito || ' ' || Motivazione FROM OperazioneCheckList WHERE IdOperazione = "
                                  "7003 AND NumSequenzaItem = 1")
                  .toString(),
              "PP Vedi " + lunga);

    // The R/1's last page is the operation's check list: only the long reference breaks.
    const QDir risorse(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report"));
    for (const QString& nome : risorse.entryList({"R1_*.rpt"})) {
        // The check list template is already in the folder and QFile::copy does not overwrite, so
        // false is expected for that file and the result is not checked.
        QFile::copy(risorse.filePath(nome), s.c->cartella.File(nome));
    }
    // The section and the draft state are set before the preparation that works on the same
    // context.
    ctx.SezioneDaStampare.clear();
    ctx.StampaDefinitiva = false;
    rules::PreparaStampaR1(ctx, QStringLiteral("Bozza"), QString());
    const QString fileR1 = QDir(dati.path()).filePath("r1.pdf");
    prova::ReportPdf paginaR1(ctx, fileR1);
    finalreport::ServiziStampaR1 servizi;
    servizi.esegui = finalreport::EsecutoreProgramma(ctx, paginaR1);
    // The waits between the parts of the print do nothing here, so the test does not slow down.
    servizi.attendi = [](int) {};
    messaggi.Azzera();
    messaggi.Rispondi(Risposta::Ok); // "Stampa completata."
    EXPECT_EQ(finalreport::StampaModelloR1(ctx, QStringLiteral("Bozza"), servizi), finalreport::EsitoStampaR1::Completa);
    EXPECT_EQ(paginaR1.UltimoHtml().count("</th>"), 10);
    const QString paginaCheckList = supporto::TestoPdf(fileR1);
    EXPECT_TRUE(paginaCheckList.contains("OPERAZIONE DIMOSTRATIVA 7003")) << paginaCheckList.toStdString();
    // The reference confirmed in the window is the only word allowed to break on this page.
    EXPECT_EQ(supporto::ParoleSpezzate(paginaR1.testo, paginaCheckList).join(QLatin1Char(' ')).toStdString(),
              lunga.toStdString());

    ctx.DatabaseAperto->Esegui(
        QStringLiteral("UPDATE Impostazioni SET NumPratica = 'DEMO-03-2021-001', AnnGest = '2021', CodDiret = 3"));
    // The update changes only the table; the context keeps the previous project until the settings
    // are loaded again, and the window below is built on that context.
    frame::CaricaImpostazioni(ctx);
    checklists::MonitoraggioItinere verbali(ctx);
    verbali.Form_Activate();
    EXPECT_EQ(verbali.txtTipoVerbaleDesc->text(), "VISITA IN ITINERE (FITTIZIA)");
    EXPECT_EQ(verbali.txtDataVerbale->text(), "20/05/2021");
}
