/*
 * Drives the home window through its real buttons and labels and checks what it shows, opens,
 * reports and does to the database. The windows it would open are replaced by callbacks that add a
 * name to a list, and the end of the program by one that records the exit code, so a test can go
 * on after either. Showing the window runs its activation, which checks the database, forces open
 * the missing parts of the front page and ends with the CIF refresh. Data, context and openers
 * must therefore be ready before the window is built and shown. The last tests deliver a click
 * while that activation is still running.
 */
#include "home/ui/Main.h"

#include <gtest/gtest.h>

#include <optional>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include "../ProgettoHome.h"
#include "frame/ui/frmBackup.h"
#include "frame/ui/frmImportExport.h"
#include "home/ui/frmPeriodo.h"
#include "platform/CicloProgramma.h"
#include "support/AiutoDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

namespace {

// The openers capture this fixture and write to its fields, so a window that holds them must not
// outlive the test. The tests keep their windows as local variables for that reason.
class MainTest : public prova::ProgettoHome
{
protected:
    // Openers that record what the home window opened.
    home::ApritoriMain Apritori()
    {
        // The set is returned by value: a test can replace single openers in its copy before it
        // builds the window. Openers not set here stay empty, which is how the message for an
        // unavailable function is reached.
        home::ApritoriMain apritori;
        apritori.FrmRendiconti = [this] { aperte << "FrmRendiconti"; };
        // Each forced window is recorded with the value its exit flag has at that moment:
        // "Sezione3:0" means that it was opened while leaving it was not allowed.
        apritori.Frontespizio.Sezione3 = [this] {
            aperte << QStringLiteral("Sezione3:%1").arg(c->UscitaDatiBancariConsentita);
        };
        apritori.Frontespizio.SedeAmministrativa = [this] {
            aperte << QStringLiteral("SedeAmministrativa:%1").arg(c->UscitaSedeConsentita);
        };
        apritori.Frontespizio.SedeLegale = [this] {
            aperte << QStringLiteral("SedeLegale:%1").arg(c->UscitaSedeLegaleConsentita);
            // A forced window closing inside the activation starts no second run of it.
            if (principale != nullptr) {
                principale->Form_Activate();
            }
        };
        apritori.CreaGiustificativiCIF = [this] { aperte << "CIF"; };
        // Nothing really ends here: control returns to the window's code, and the test can then
        // look at the state it left behind.
        apritori.Termina = [this](int codice) { termine = codice; };
        return apritori;
    }

    // Names are kept in the order of opening, so comparing the whole list also checks the
    // sequence. Tests clear it between steps, since an activation adds entries too.
    QStringList aperte;
    // Empty means that the end was never asked for, which must stay distinct from an end with code
    // 0. Comparing an empty value with 0 fails, so EXPECT_EQ(termine, 0) also proves the call.
    std::optional<int> termine;
    // While this is null the legal seat opener just records its name. A test sets it to have the
    // activation called again from inside itself.
    home::Main* principale = nullptr;
};

TEST_F(MainTest, PulsantiSecondoLoStatoDellaBaseDati)
{
    Attivita(30, "P3", 30, "2023", 1, "CORSO SENZA DICHIARAZIONE", 35);
    Esegui("INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione) VALUES (30, '2023', 'BANDO SENZA')");
    struct Caso
    {
        const char* nome;
        const char* pratica;
        int codDiret;
        const char* annGest;
        QStringList argomenti;
        bool dichiarazione;
        bool sblocca;
        QString titolo;
        QStringList rendiconto; // what the final-report button opens
        QString messaggio;      // and the last message it shows
    };
    const QString rifiuto = QStringLiteral("Accesso al rendiconto non consentito.");
    const Caso casi[] = {
        {"progetto con dichiarazioni",
         "P1",
         55,
         "2018",
         {},
         true,
         false,
         " CORSO UNO",
         {"FrmRendiconti"},
         ""},
        {"progetto senza dichiarazioni",
         "P3",
         30,
         "2023",
         {},
         false,
         false,
         " CORSO SENZA DICHIARAZIONE",
         {"FrmRendiconti"},
         ""},
        {"nessun progetto", "P9", 55, "2018", {}, true, false, "", {}, rifiuto},
        {"rendiconto non ancora accessibile",
         "P4",
         55,
         "2018",
         {},
         true,
         false,
         " CORSO QUATTRO",
         {},
         rifiuto},
        {"debug",
         "P4",
         55,
         "2018",
         {"DEBUG"},
         true,
         true,
         " CORSO QUATTRO",
         {"FrmRendiconti"},
         "Lo stato avanzamento è <35!!!!!"},
        {"rendiconto trasmesso", "P5", 55, "2018", {}, true, false, " CORSO CINQUE", {"FrmRendiconti"}, ""},
    };
    // The last argument is the progress state, and the final report opens from 35 on. P4 with 34
    // is just below the limit and is refused, P3 with 35 is just on it and gets in, and P5 with 60
    // is well past it.
    Attivita(40, "P4", 55, "2018", 1, "CORSO QUATTRO", 34);
    Attivita(50, "P5", 55, "2018", 1, "CORSO CINQUE", 60);
    Esegui("UPDATE Corsi SET RendicontoTrasmesso = 1 WHERE NumPratica = 'P5'");
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Each case needs a context of its own, because the start arguments such as DEBUG are
        // given when it is built.
        supporto::ContestoDiProva contesto(caso.argomenti);
        platform::Contesto& ctx = *contesto;
        ctx.PercorsoDatabase = c->PercorsoDatabase;
        ctx.CartellaDati = c->CartellaDati;
        // The open connection is lent to the case's context, and the fixture's context has none
        // until it is moved back at the end of the pass. Leaving the loop body early would leave
        // the next case without a database.
        ctx.DatabaseAperto = std::move(c->DatabaseAperto);
        // The project is chosen in the settings table and then loaded into the context. Both steps
        // have to come before the window is built, as it shows what the context holds.
        ctx.DatabaseAperto->Esegui(
            QStringLiteral("UPDATE Impostazioni SET NumPratica = ?, CodDiret = ?, AnnGest = ?"),
            {QString::fromLatin1(caso.pratica), caso.codDiret, QString::fromLatin1(caso.annGest)});
        frame::CaricaOperatore(ctx);
        frame::CaricaImpostazioni(ctx);
        aperte.clear();
        home::ApritoriMain apritori = Apritori();
        home::Main finestra(ctx, apritori);
        finestra.show();
        // Qt reports a child as visible only while its window is shown. Without the show() above,
        // the checks for hidden buttons would pass without proving anything.
        EXPECT_EQ(finestra.cmdDichiar->isVisible(), caso.dichiarazione);
        EXPECT_EQ(finestra.LblDichiar->isVisible(), caso.dichiarazione);
        EXPECT_EQ(finestra.cmdSbloccaR1->isVisible(), caso.sblocca);
        for (QWidget* nascosto : std::initializer_list<QWidget*>{
                 finestra.cmdImporta, finestra.lblImporta, finestra.cmdOpzioni, finestra.cmdImportExport,
                 finestra.cmdVerbale, finestra.CmdProveDebug}) {
            EXPECT_FALSE(nascosto->isVisible()) << nascosto->objectName().toStdString();
        }
        EXPECT_EQ(finestra.lblDenProg->text(), caso.titolo);
        EXPECT_EQ(ctx.DenominazioneProgetto, caso.titolo);
        EXPECT_EQ(finestra.lblNumPrat->text(), QString::fromLatin1(caso.pratica));
        // P9 matches no project, so the parts of the action code are empty and just the two dots
        // between them remain.
        EXPECT_EQ(finestra.lblAzione->text(), QString::fromLatin1(caso.pratica) == "P9" ? ".." : "A.01.01");
        // The buttons the call and the debug mode show keep the menu whole, at both font sizes.
        support::VerificaImpaginazione(finestra, QString::fromUtf8(caso.nome));
        {
            // The block limits the enlarged fonts to the second window: that window goes first and
            // the enlargement after it, before the click on the window of normal size.
            support::CaratteriIngranditi grandi;
            home::Main grande(ctx, apritori);
            support::VerificaImpaginazione(grande, QString::fromUtf8(caso.nome) + QStringLiteral(" 150%"));
        }
        // Showing the two windows has already run activations, so both records are emptied to
        // leave just what the click causes.
        aperte.clear();
        contesto.messaggi.Azzera();
        QTest::mouseClick(finestra.CmdRendiconto, Qt::LeftButton);
        // The filter drops whatever else the click makes the window open, such as a refresh, and
        // keeps the report alone.
        EXPECT_EQ(aperte.filter("FrmRendiconti"), caso.rendiconto);
        // An empty text means that no message at all may appear. The refusal has its sentence in
        // the title and a longer explanation in the body, while the debug warning is in the body
        // of the first message.
        if (caso.messaggio.isEmpty()) {
            EXPECT_TRUE(contesto.messaggi.Mostrati().empty());
        } else if (caso.messaggio == rifiuto) {
            EXPECT_EQ(contesto.messaggi.Ultimo().titolo, rifiuto);
            EXPECT_TRUE(contesto.messaggi.Ultimo().testo.startsWith(
                "Per poter accedere alla sezione del rendiconto"));
        } else {
            EXPECT_EQ(contesto.messaggi.Mostrati().front().testo, caso.messaggio);
        }
        // The connection goes back before the case's context is destroyed at the end of the pass,
        // so the same open database serves the next case.
        c->DatabaseAperto = std::move(ctx.DatabaseAperto);
        finestra.hide();
    }
}

TEST_F(MainTest, AttivazioneForzaIlFrontespizioMancanteUnaSolaVolta)
{
    QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/province/ZZ.gif"),
                QDir(c->CartellaProgramma()).filePath(QStringLiteral("ZZ.gif")));
    home::Main finestra(*c, Apritori());
    // From here on the legal seat opener calls Form_Activate again in the middle of the first run.
    // Each name appears once in the expected list, so the nested call has to return without doing
    // the work again.
    principale = &finestra;
    finestra.show();
    // The fixture's front page has no row yet, so all three windows are forced in this order, each
    // with its exit flag at 0, and the refresh comes last.
    EXPECT_EQ(aperte, (QStringList{"Sezione3:0", "SedeAmministrativa:0", "SedeLegale:0", "CIF"}));
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Rendiconti_Frontespizio_Sez3 WHERE NumPratica = 'P1'").toInt(), 1);
    // Only the legal seat still missing: only its window opens at the next activation.
    Esegui("UPDATE Rendiconti_Frontespizio_Sez3 SET CodComAmmRend = 'ZZ0001', ContIntCC = 'ENTE'");
    aperte.clear();
    finestra.Form_Activate();
    EXPECT_EQ(aperte, (QStringList{"SedeLegale:0", "CIF"}));
    // The flag is lowered just for a forced opening. It must be up again after the activation, or
    // the bank data window could not be left when the user opens it later.
    EXPECT_TRUE(c->UscitaDatiBancariConsentita);
    EXPECT_EQ(finestra.lblGrOpe->text(), "Z");
    EXPECT_EQ(finestra.lblOpe->text(), "9001");
    EXPECT_EQ(finestra.lblDenOpe->text(), "ENTE DI PROVA");
    EXPECT_EQ(finestra.windowTitle(), "ORVALDA LAVORO   -   " + c->VersioneProgramma + "   -   (TORVEXIN)");
    EXPECT_TRUE(finestra.imgProv->isVisible());
}

// A report printed in definitive form keeps its front page as it is: no window is forced open, so
// the user is never held in a window that can neither save nor be left.
TEST_F(MainTest, RendicontoStampatoNonForzaIlFrontespizio)
{
    c->RendicontoTrasmesso = true;
    // The flag starts lowered so that finding it raised at the end proves that the activation does
    // this even when it forces no window.
    c->UscitaDatiBancariConsentita = false;
    home::Main finestra(*c, Apritori());
    finestra.show();
    EXPECT_EQ(aperte, (QStringList{"CIF"}));
    EXPECT_TRUE(c->UscitaDatiBancariConsentita);
}

TEST_F(MainTest, AttivazioneTieneApertaLaBaseDatiSalvoCheIlFileSiaStatoSostituito)
{
    home::Main finestra(*c, Apritori());
    finestra.show();
    // A temporary table lives as long as the connection.
    Esegui("CREATE TEMP TABLE Connessione (x)");
    finestra.Form_Activate();
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM sqlite_temp_master WHERE name = 'Connessione'").toInt(), 1);

    // A copy renamed over the file, as a restore does: the activation opens the new file.
    const QString copia = QDir(c->CartellaProgramma()).filePath(QStringLiteral("copia.mdb"));
    ASSERT_TRUE(QFile::copy(c->PercorsoDatabase, copia));
    // The name is changed after the copy was taken, so it tells which file is being read: the old
    // connection would give the changed name, the new file still gives ENTE DI PROVA.
    Esegui("UPDATE Operatore SET Denominazione = 'SOLO NEL FILE VECCHIO'");
    QFile::remove(c->PercorsoDatabase);
    ASSERT_TRUE(QFile::rename(copia, c->PercorsoDatabase));
    finestra.Form_Activate();
    EXPECT_EQ(Valore("SELECT Denominazione FROM Operatore").toString(), "ENTE DI PROVA");
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM sqlite_temp_master WHERE name = 'Connessione'").toInt(), 0);
}

TEST_F(MainTest, UscitaFaLaCopiaDiRiservaEDTermina)
{
    home::Main finestra(*c, Apritori());
    finestra.show();
    QTest::mouseClick(finestra.CmdEsci, Qt::LeftButton);
    EXPECT_EQ(termine, 0);
    EXPECT_FALSE(c->DatabaseAperto->Aperto());
    EXPECT_TRUE(QFile::exists(QDir(c->CartellaDati).filePath("backup.001")));
    EXPECT_TRUE(QFile::exists(QDir(c->CartellaDati).filePath("001.lst")));
}

TEST_F(MainTest, ScaricoCheHaScrittoFileChiedeIlRiavvioSenzaCopia)
{
    home::ApritoriMain apritori = Apritori();
    // This opener plays the part of a successful download: it writes one of the expected files
    // while the list window is open. The home window compares the folder before and after, and so
    // finds it.
    apritori.FrmListPrat = [this] {
        QFile file(QDir(c->CartellaProgramma()).filePath("qv_oper.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    home::Main finestra(*c, apritori);
    finestra.show();
    QTest::mouseClick(finestra.CmdScaricoBasedati, Qt::LeftButton);
    supporto::ExpectMessaggio(c.messaggi,
                              "Per completare l'acquisizione è necessario riavviare l'applicativo.",
                              "Attenzione", platform::Icona::Nessuna);
    EXPECT_EQ(termine, 0);
    EXPECT_EQ(c->TipoScarico, "PRATICA");
    EXPECT_EQ(c->ChiamantePwd, "FrmListPrat_Aggiornamento");
    // The end that follows a download skips the backup that the normal exit makes, although both
    // end with code 0.
    EXPECT_FALSE(QFile::exists(QDir(c->CartellaDati).filePath("backup.001")));
}

// The leftover has a name that counts as downloaded, but it was there before and does not change.
// An opener that does nothing stands for a cancelled download, so the program goes on with the
// database open.
TEST_F(MainTest, ScaricoAnnullatoConFileRimastoNonTermina)
{
    QFile rimasto(QDir(c->CartellaProgramma()).filePath("qv_oper.txt"));
    ASSERT_TRUE(rimasto.open(QIODevice::WriteOnly));
    rimasto.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    rimasto.close();
    home::ApritoriMain apritori = Apritori();
    apritori.FrmListPrat = [] {};
    home::Main finestra(*c, apritori);
    finestra.show();
    c.messaggi.Azzera();
    QTest::mouseClick(finestra.CmdScaricoBasedati, Qt::LeftButton);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_FALSE(termine.has_value());
    EXPECT_TRUE(c->DatabaseAperto->Aperto());
}

TEST_F(MainTest, FunzioneNonAncoraDisponibileLoDice)
{
    home::Main finestra(*c, Apritori());
    finestra.show();
    c.messaggi.Azzera();
    QTest::mouseClick(finestra.cmdGiustificativi, Qt::LeftButton);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1U);
    EXPECT_TRUE(c.messaggi.Ultimo().testo.contains("non è ancora disponibile"));
    // The messages are not cleared between these calls, so they pile up: index 0 is the
    // unavailable function, 1 the help, 2 the import note. The import handler is called directly
    // because its button is hidden.
    finestra.cmdHelp_Click();
    EXPECT_EQ(c.messaggi.Ultimo().testo,
              "Consultare il file 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf' presente nella cartella " +
                  QDir::toNativeSeparators(c->CartellaProgramma()));
    finestra.cmdImporta_Click();
    EXPECT_EQ(c.messaggi.Mostrati().at(2).titolo, "NOTA IMPORTATANTE");
    const QStringList nota = c.messaggi.Mostrati().at(2).testo.split("\r\n");
    EXPECT_EQ(nota.at(1), "   giustificativo - voce di spesa - sottovoce di spesa ");
    // The note keeps its words and says what the import does with the shares.
    ASSERT_EQ(nota.size(), 5);
    EXPECT_EQ(nota.at(2), "tutte le quote parte presenti nel file da importare verranno acquisite come quote parte "
                          "nuove (fatta salva la disponibilità del giustificativo).");
    EXPECT_EQ(nota.at(3), "Il programma tiene però una sola quota parte non stampata per giustificativo, attività, "
                          "voce e sottovoce di spesa: una quota parte del file per cui la base dati ne ha già una "
                          "non stampata non viene acquisita ed è elencata nel file di log, e le quote parte del "
                          "file con gli stessi giustificativo, voce e sottovoce di spesa vengono sommate in una "
                          "sola.");
    EXPECT_EQ(nota.at(4), "Tutte le quote parte del file vengono attribuite alla prima attività del progetto.");
    // F1 shows the help's index in the program's own window, as the program's start sets it up:
    // no browser is asked for.
    supporto::PreparaAiuto(c);
    // The number of messages is taken before F1 and compared after it, to show that the help opens
    // without adding one.
    const std::size_t messaggi = c.messaggi.Mostrati().size();
    QTest::keyClick(&finestra, Qt::Key_F1);
    EXPECT_TRUE(c.apritoreUrl.Aperti().empty());
    ASSERT_EQ(supporto::FinestreAiutoAperte().size(), 1);
    frame::FinestraAiuto* aiuto = supporto::FinestreAiutoAperte().front();
    EXPECT_EQ(QFileInfo(aiuto->txtGuida->source().toLocalFile()).fileName(), "index.html");
    EXPECT_EQ(c.messaggi.Mostrati().size(), messaggi);
    // The help window is removed here so that a later search for open help windows does not find
    // it.
    delete aiuto;
}

TEST_F(MainTest, EvidenziaLaVoceSecondoLeOpzioni)
{
    // The options are written before the window is built. With both set, the highlighted label
    // turns red and bold, while the others stay blue and plain.
    c->registro.Scrivi("TORVEXIN", "OptCambia", "1");
    c->registro.Scrivi("TORVEXIN", "OptAumenta", "1");
    home::Main finestra(*c, Apritori());
    finestra.show();
    finestra.EvidenziaVoceMenu("LblEsci");
    EXPECT_EQ(finestra.LblEsci->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(finestra.LblEsci->font().bold());
    EXPECT_EQ(finestra.LblHelp->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_FALSE(finestra.LblHelp->font().bold());
    EXPECT_FALSE(finestra.LblEsci->font().underline());
    // A name that matches no label highlights nothing and gives the previous label its normal
    // colour back.
    finestra.EvidenziaVoceMenu("XX");
    EXPECT_EQ(finestra.LblEsci->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // A click on a label runs its button's command.
    c.messaggi.Azzera();
    QTest::mouseClick(finestra.LblHelp, Qt::LeftButton);
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Consultare il file"));
}

TEST_F(MainTest, Impaginazione)
{
    // The province's logo shows in the heading band, beside the operator's name.
    QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/province/ZZ.gif"),
                QDir(c->CartellaProgramma()).filePath(QStringLiteral("ZZ.gif")));
    c->VersioneProgramma = QStringLiteral("Ver. 1.0.0");
    // A very long name puts the heading under strain. The tooltip has to carry it in full,
    // whatever room the label has.
    c->DenominazioneOperatore = QStringLiteral(
        "ENTE DI FORMAZIONE ORVALDA - DATI DIMOSTRATIVI FITTIZI SOCIETA' COOPERATIVA SOCIALE ONLUS");
    for (const bool grandi : {false, true}) {
        // Declared before both windows, so it is destroyed after them: in the second pass they are
        // built, checked and destroyed while the fonts are enlarged.
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        // The previous pass left the import start mode in the context, so it is emptied before the
        // normal window is built.
        c->ModalitaAvvio.clear();
        home::Main normale(*c, Apritori());
        // The test never calls show() itself. The visibility checks rely on the layout check
        // having put the window on screen, so they have to come after it.
        support::VerificaImpaginazione(normale, QStringLiteral("normale"));
        EXPECT_TRUE(normale.imgProv->isVisible());
        EXPECT_EQ(normale.lblDenOpe->toolTip(), c->DenominazioneOperatore);

        c->ModalitaAvvio = QStringLiteral("Avvio_Importa");
        home::Main importa(*c, Apritori());
        support::VerificaImpaginazione(importa, QStringLiteral("avvio importazione"));
        EXPECT_FALSE(importa.CmdSeleDB->isVisible());
        EXPECT_FALSE(importa.LblEsci->isVisible());
        EXPECT_TRUE(importa.CmdEsci->isVisible());
        frame::frmImportExport* trasferimento = nullptr;
        // The search goes by type and also returns hidden windows, so the loop keeps the visible
        // one. In this start mode the transfer window is open as a child of the home window and
        // offers no export.
        for (auto* finestra : importa.findChildren<frame::frmImportExport*>()) {
            if (finestra->isVisible()) {
                trasferimento = finestra;
            }
        }
        ASSERT_NE(trasferimento, nullptr);
        EXPECT_FALSE(trasferimento->CmdEsporta->isVisible());
    }
}

} // namespace

namespace {

TEST_F(MainTest, BaseDatiNonRiapribileTermina)
{
    // The path points into a folder that does not exist, so the activation cannot open the
    // database. It reports the error and asks for the end with code 1, where a normal exit gives
    // 0.
    c->PercorsoDatabase = QDir(c->CartellaProgramma()).filePath("sparito/TORVEXIN.mdb");
    home::Main finestra(*c, Apritori());
    finestra.show();
    ASSERT_FALSE(c.messaggi.Mostrati().empty());
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Errore "));
    EXPECT_EQ(termine, 1);
}

} // namespace

namespace {

TEST_F(MainTest, ComandoDiManutenzioneCompattaOppureNulla)
{
    home::Main finestra(*c, Apritori());
    finestra.show();
    c.messaggi.Azzera();
    c.messaggi.Rispondi(platform::Risposta::Annulla);
    finestra.ChiediComandoManutenzione();
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1U);
    EXPECT_EQ(c.messaggi.Ultimo().pulsanti, platform::Pulsanti::OkAnnulla);

    c.messaggi.Azzera();
    c.messaggi.Rispondi(platform::Risposta::Ok);
    // The input dialog blocks the call that opens it, so the answer has to be scheduled first: the
    // timer fires inside the dialog's own event loop, types the command and accepts.
    QTimer::singleShot(0, [] {
        for (QWidget* finestra : QApplication::topLevelWidgets()) {
            if (auto* richiesta = qobject_cast<QInputDialog*>(finestra); richiesta != nullptr) {
                richiesta->setTextValue(QStringLiteral("compattadb"));
                richiesta->accept();
            }
        }
    });
    finestra.ChiediComandoManutenzione();
    EXPECT_EQ(c.messaggi.Ultimo().testo, "DB Compattato e Ripristinato.");
    EXPECT_TRUE(c->DatabaseAperto->Aperto());
    EXPECT_FALSE(termine.has_value());
}

} // namespace

namespace {

TEST_F(MainTest, DichiarazioneApertaSoloConAnnoEPeriodoScelti)
{
    Esegui("INSERT INTO Periodi_Dichiarazione (CodDiret, AnnGest, Periodo, DescrizioneStampa) VALUES "
           "(55, '2018', 1, '30/06'), (55, '2018', 2, '31/12')");
    home::ApritoriMain apritori = Apritori();
    apritori.Main_DichiarazionePeriodica = [this] { aperte << "Main_DichiarazionePeriodica"; };
    home::Main finestra(*c, apritori);
    finestra.show();
    // The cancelled pass comes first and the confirmed one second, so the year and period checked
    // after the loop are those left by the confirmation.
    for (const bool conferma : {false, true}) {
        aperte.clear();
        // The answer is registered before the click, because the click does not return until the
        // period window is closed.
        supporto::QuandoAperta<home::frmPeriodo>([conferma](home::frmPeriodo& periodo) {
            periodo.cmbAnnoSolare->setCurrentIndex(0);
            // Qt does not emit the signal of a user's choice when the index is set from code, so
            // the test runs each handler itself after the selection.
            periodo.cmbAnnoSolare_Click();
            periodo.cmbPeriodo->setCurrentIndex(1);
            periodo.cmbPeriodo_Click();
            supporto::Clicca(periodo, conferma ? "CmdConfer" : "CmdAnnul");
        });
        QTest::mouseClick(finestra.cmdDichiar, Qt::LeftButton);
        EXPECT_EQ(aperte.contains("Main_DichiarazionePeriodica"), conferma);
        // The home window refreshed itself after the windows closed.
        EXPECT_TRUE(aperte.contains("CIF"));
    }
    EXPECT_EQ(c->AnnoSolare, "2019");
    EXPECT_EQ(c->Periodo, "2");
    EXPECT_EQ(c->FinePeriodo, "30/04/2020");
}

} // namespace

namespace {

// A click posted as the first event after the window shows, as by a user who clicks at once: the
// activation's own waits deliver it while the activation is still at work.
class ClicAllaComparsa : public QObject
{
public:
    // The filter must be installed before the window is shown, or it would miss the Show event.
    // Declared after the window in the tests, it is destroyed first, and Qt then removes it from
    // the window.
    ClicAllaComparsa(QWidget& finestra, QAbstractButton* pulsante) : m_pulsante(pulsante)
    {
        finestra.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        // A filter sees the event before the window handles it, so the click is already queued
        // when the activation starts. Clearing the pointer below makes it a single click even if
        // the window is shown again.
        if (evento->type() == QEvent::Show && m_pulsante != nullptr) {
            const QPointF centro = QRectF(m_pulsante->rect()).center();
            const QPointF schermo = m_pulsante->mapToGlobal(centro);
            // Posted events belong to Qt's queue, which deletes them, so they must come from new.
            // The press lists the left button as held, and the release lists none, since that is
            // the state after it.
            QCoreApplication::postEvent(m_pulsante, new QMouseEvent(QEvent::MouseButtonPress, centro, schermo,
                                                                    Qt::LeftButton, Qt::LeftButton, {}));
            QCoreApplication::postEvent(m_pulsante,
                                        new QMouseEvent(QEvent::MouseButtonRelease, centro, schermo,
                                                        Qt::LeftButton, Qt::NoButton, {}));
            m_pulsante = nullptr;
        }
        // The Show event is passed on: the window still has to handle it and run its activation.
        return false;
    }

private:
    QAbstractButton* m_pulsante;
};

class ClicPrecoce : public MainTest
{
protected:
    home::ApritoriMain ApritoriDelProgramma()
    {
        home::ApritoriMain apritori = Apritori();
        // The flat-rate refresh reads the database, as the program's own does.
        apritori.CreaGiustificativiCIF = [this] {
            aperte << "CIF";
            // This query is the point of the replacement: if the early click closed the database
            // during the activation, the refresh would run on a closed connection.
            Valore("SELECT count(*) FROM Corsi");
        };
        apritori.Termina = [this](int codice) {
            termine = codice;
            // The code is also passed to the loop object, so that the end asked for by the window
            // really ends the loop that the test runs.
            ciclo.Termina(codice);
        };
        return apritori;
    }

    platform::CicloProgramma ciclo;
};

TEST_F(ClicPrecoce, EsciAllaComparsaChiudeDopoLAttivazioneEIlProgrammaFinisce)
{
    home::Main finestra(*c, ApritoriDelProgramma());
    ClicAllaComparsa clic(finestra, finestra.CmdEsci);
    finestra.show();

    // The program's loop, started after the start-up, returns at once instead of running on.
    QTimer guardia;
    // If the program failed to end, the loop would run forever. After ten seconds this timer stops
    // it with code 99, which turns a hang into a failed comparison with 0.
    guardia.setSingleShot(true);
    QObject::connect(&guardia, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guardia.start(10000);
    EXPECT_EQ(ciclo.Esegui(), 0);
    EXPECT_EQ(termine, 0);
    // The text after << is evaluated only when the check fails, so the last message is asked for
    // only when there is one.
    EXPECT_TRUE(c.messaggi.Mostrati().empty()) << c.messaggi.Ultimo().testo.toStdString();
    EXPECT_EQ(aperte.count("CIF"), 1) << "the activation finished on the open database first";
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_FALSE(c->DatabaseAperto->Aperto());
    EXPECT_TRUE(QFile::exists(QDir(c->CartellaDati).filePath("backup.001")));
}

// No event loop is run here, so the click has to be served within show(): once the activation has
// finished its single refresh, the backup window must already be open.
TEST_F(ClicPrecoce, SalvataggioDatiAllaComparsaAspettaLaBaseDatiAperta)
{
    home::Main finestra(*c, ApritoriDelProgramma());
    ClicAllaComparsa clic(finestra, finestra.cmdBackup);
    finestra.show();

    EXPECT_TRUE(c.messaggi.Mostrati().empty()) << c.messaggi.Ultimo().testo.toStdString();
    EXPECT_EQ(aperte.count("CIF"), 1);
    EXPECT_FALSE(termine.has_value());
    frame::frmBackup* backup = nullptr;
    // The backup window is looked up by type among the top-level windows, and hidden ones are
    // passed over.
    for (QWidget* aperta : QApplication::topLevelWidgets()) {
        if (auto* trovata = qobject_cast<frame::frmBackup*>(aperta);
            trovata != nullptr && trovata->isVisible()) {
            backup = trovata;
        }
    }
    ASSERT_NE(backup, nullptr);
    EXPECT_TRUE(backup->isVisible());
    // The backup window holds the database closed while it is open, and gives it back.
    EXPECT_FALSE(c->DatabaseAperto->Aperto());
    supporto::Clicca(*backup, "cmdEsci_0");
    EXPECT_TRUE(c->DatabaseAperto->Aperto());
}

} // namespace
