/*
 * Runs the check list window on a test project whose database, web service and message box are all
 * scripted, and judges it by its widgets, the stored rows, the requests sent and the printed PDF.
 * A test first stores headers and items or queues the replies to the questions it expects, then
 * builds the window and calls Form_Activate, which may ask and download at once. From there it
 * sets the combo boxes and calls the click handlers directly. Replies must be queued before the
 * call that raises the question. One pair of tests works across two processes: a child is killed
 * halfway through a confirmation and the parent inspects the database it left.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <sqlite3.h>

#include "../ProgettoCheckList.h"
#include "ReportPdf.h"
#include "checklists/ui/CheckList.h"
#include "home/ui/ModelloRighe.h"
#include "platform/Report.h"
#include "server/ui/PannelloAttesa.h"
#include "support/ControlloImpaginazione.h"
#include "support/FiglioUcciso.h"
#include "support/FinestreDiProva.h"
#include "support/TestoStampato.h"

using checklists::CheckList;
using platform::Risposta;
using strumenti::Comportamento;

namespace {

QStringList VociElenco(const QComboBox* lista)
{
    QStringList voci;
    for (int i = 0; i < lista->count(); ++i) {
        voci << lista->itemText(i);
    }
    return voci;
}

// The captions come back in the order shown, so one list comparison proves which messages
// appeared, in what sequence, and that there was no extra one.
QStringList Titoli(const supporto::MessaggiScriptati& messaggi)
{
    QStringList titoli;
    for (const auto& m : messaggi.Mostrati()) {
        titoli << m.titolo;
    }
    return titoli;
}

// A window on a project whose two operations have headers and items already.
struct CheckListPronta
{
    // Declared before the window so that it is destroyed after it: the window is built on this
    // project's context.
    prova::ProgettoCheckList p;
    std::unique_ptr<CheckList> finestra;

    CheckListPronta()
    {
        // Each operation gets a header and at least one item, so that activation finds nothing to
        // download and asks no question. A test using this fixture therefore queues replies only
        // for its own commands.
        p.Testata(12, 4711);
        p.Testata(15, 4712);
        // The items go in as 2, 1, 3, while the grid follows their sequence: row 0 is item 1,
        // whatever the insertion order.
        p.Voce(12, 2, 2);
        p.Voce(12, 1, 1);
        p.Voce(12, 3, 3);
        // The only item of operation 15 is already compiled, so the state of the whole project
        // depends on operation 12 alone.
        p.Voce(15, 1, 1, "S", "SI", "PO");
        finestra = std::make_unique<CheckList>(p.ctx());
        finestra->Form_Activate();
    }
    CheckList& f() { return *finestra; }
    // Takes a zero-based grid row. Moving the current index does not emit a click, so the handler
    // that loads the item into the fields is called explicitly.
    void Riga(int riga)
    {
        f().GrdLIstaCheck->setCurrentIndex(f().GrdLIstaCheck->model()->index(riga, 1));
        f().GrdLIstaCheck_Click();
    }
};

} // namespace

TEST(CheckList, LaPrimaAperturaScaricaTestateNumeriEVoci)
{
    prova::ProgettoCheckList p;
    p.messaggi().Rispondi(Risposta::Si); // the headers
    p.messaggi().Rispondi(Risposta::Si); // the items of 12
    p.messaggi().Rispondi(Risposta::No); // the items of the others
    CheckList finestra(p.ctx());
    finestra.Form_Activate();
    EXPECT_EQ(Titoli(p.messaggi()),
              QStringList({"Dati Operazioni", "Scarico Elenco Controlli", "Scarico Voci Check List."}));
    EXPECT_EQ(p.messaggi().Mostrati()[1].testo,
              "Per l'operazione selezionata è necessario procedere allo scarico dell'elenco dei controlli.\n"
              "(E' necessario che la connessone ad internet sia attiva).\nProcedere allo scarico?");
    const QStringList richieste = p.Richieste();
    // Two requests for each of the two operations, then a single item request because the third
    // question is answered No: 2 x 2 + 1 = 5. The assertion stops the test before the list is
    // indexed.
    ASSERT_EQ(richieste.size(), 5);
    EXPECT_TRUE(richieste[0].contains("AnagOperazione.jsp") && richieste[0].contains("idoperaz=12"));
    EXPECT_TRUE(richieste[1].contains("NumCheckList.jsp"));
    EXPECT_TRUE(richieste[2].contains("AnagOperazione.jsp") && richieste[2].contains("idoperaz=15"));
    EXPECT_TRUE(richieste[3].contains("NumCheckList.jsp"));
    // Compared whole, so the order of the parameters counts as well as their values.
    EXPECT_EQ(richieste[4], "serTORVEXIN_ItemCheckList.jsp v_pratica=P1&v_tipolista=CRE&v_direttiva=71&"
                            "v_annogest=2016&v_luogo=L&v_idOperaz=12");
    // Each request must carry the Basic header, which is the Base64 form of user:password.
    for (const auto& ricevuta : p.s.servizi.Ricevute()) {
        EXPECT_EQ(ricevuta.autorizzazione, "Basic " + QByteArray("utente:segreto").toBase64().toStdString());
    }
    // The password travels in the header but must not turn up in the text shown to the user.
    for (const auto& messaggio : p.messaggi().Mostrati()) {
        EXPECT_FALSE(messaggio.testo.contains("segreto"));
    }
    // Entry 0 is the empty choice, so the operations start at index 1. Tests that pick an
    // operation by index rely on this.
    EXPECT_EQ(VociElenco(finestra.cmbCorsi),
              QStringList({"", "12 - OPERAZIONE DODICI", "15 - OPERAZIONE QUINDICI"}));
    // A list that was read successfully is left under the CAR extension; a refused one ends in
    // BAD, as the failed download test checks.
    EXPECT_TRUE(QFile::exists(p.Archivio("12ListaCheck.CAR")));
    ASSERT_EQ(finestra.GrdLIstaCheck->model()->rowCount(), 4);
    EXPECT_EQ(finestra.GrdLIstaCheck->model()->index(1, 1).data().toString(), "2");
    EXPECT_TRUE(finestra.GrdLIstaCheck->isColumnHidden(5));
    EXPECT_FALSE(finestra.GrdLIstaCheck->isColumnHidden(13));
    // The first item is already loaded in the fields although no row was clicked.
    EXPECT_EQ(finestra.txtNumSeqItem->text(), "1");
    EXPECT_EQ(finestra.txtNumCheckList->text(), "4711");
    EXPECT_EQ(finestra.txtIndicatore->text(), "C01");
    EXPECT_EQ(finestra.lblSituazioneVoceLista->text(), "Voce scheda NON compilata.");
    EXPECT_EQ(finestra.lblSituazioneCheckList->text(), "Check List NON compilata integralmente.");
    EXPECT_TRUE(finestra.CmdConfer->isEnabled());
    // The window is never shown here, so isVisible() would be false in any case. isHidden() tells
    // whether the panel itself has been hidden.
    EXPECT_TRUE(finestra.Panel_Attesa->isHidden());
    // A null cursor means that every override set during the download has been restored; one left
    // over would keep the wait cursor on the whole application.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(CheckList, UnNumeroZeroChiudeEPoiSiRiprendeFinoAllaCompilazione)
{
    prova::ProgettoCheckList p;
    p.s.servizi.CheckList.ImpostaNumero("0");
    // One reply is enough: a zero number ends the activation before any question about the items.
    p.messaggi().Rispondi(Risposta::Si);
    {
        // The inner scope destroys this window before the second one is built on the same project.
        CheckList finestra(p.ctx());
        finestra.Form_Activate();
        EXPECT_EQ(p.messaggi().Ultimo().titolo, "Scarico dati non effettuato");
        EXPECT_EQ(finestra.result(), QDialog::Rejected);
    }
    // The zero is stored for operation 12 and there is no row for 15, so the walk stopped at the
    // first operation. A stored zero does not count as a valid number: the second window asks for
    // the headers again.
    EXPECT_EQ(p.Righe("SELECT IdOperazione, NumCheckList FROM OperazioneNumCheckList"), QStringList{"12|0"});

    p.s.servizi.CheckList.ImpostaNumero("4711");
    // Drops the first window's messages, so that the titles compared below belong to the second
    // one only.
    p.messaggi().Azzera();
    p.messaggi().Rispondi(Risposta::Si);
    p.messaggi().Rispondi(Risposta::Si);
    p.messaggi().Rispondi(Risposta::No);
    CheckList finestra(p.ctx());
    finestra.Form_Activate();
    EXPECT_EQ(Titoli(p.messaggi()),
              QStringList({"Dati Operazioni", "Scarico Elenco Controlli", "Scarico Voci Check List."}));
    EXPECT_EQ(finestra.txtNumCheckList->text(), "4711");
    // Index 1 stands for SI in this list and for PO in the next. With the completion flag S, the
    // three joined columns read "SIPOS".
    finestra.CmbVerifica->setCurrentIndex(1);
    finestra.CmbEsito->setCurrentIndex(1);
    finestra.CmdConfer_Click();
    EXPECT_EQ(p.Valore("SELECT Verifica || Esito || VoceCompleta FROM OperazioneCheckList WHERE CodItem = 101")
                  .toString(),
              "SIPOS");
}

TEST(CheckList, LoScaricoFallitoDelleVociSiPuoRitentare)
{
    prova::ProgettoCheckList p;
    p.Testata(12, 4711);
    p.Testata(15, 4712);
    p.Voce(15, 1, 1);
    // The service now answers with a single row that the window does not accept: the grid stays
    // empty and the file is kept as BAD.
    p.s.servizi.CheckList.ImpostaRigheLista({"#01/03/2021#,#CRE#,#null#,#1#,#x#,#C#,#1#,##,#C1#,#1#,##,#N#,#L#"});
    // Yes to the items of 12, Ok to the failure message, No to the items of the other operations,
    // which are still offered after the failure.
    p.messaggi().Rispondi(Risposta::Si);
    p.messaggi().Rispondi(Risposta::Ok);
    p.messaggi().Rispondi(Risposta::No);
    CheckList finestra(p.ctx());
    finestra.Form_Activate();
    EXPECT_EQ(Titoli(p.messaggi()),
              QStringList({"Scarico Elenco Controlli", "Dati Scheda non presenti.", "Scarico Voci Check List."}));
    EXPECT_TRUE(p.messaggi().Mostrati()[1].testo.startsWith("Per il corso 10 lo scarico dei dati della scheda non è"));
    EXPECT_EQ(finestra.GrdLIstaCheck->model()->rowCount(), 0);
    EXPECT_FALSE(finestra.CmdConfer->isEnabled());
    EXPECT_TRUE(QFile::exists(p.Archivio("12ListaCheck.BAD")));
    // After a failed download the user must still be able to choose an operation, leave or open
    // the help; only the confirmation stays disabled.
    EXPECT_TRUE(finestra.cmbCorsi->isEnabled());
    EXPECT_TRUE(finestra.CmdEsci->isEnabled());
    EXPECT_TRUE(finestra.cmdAiuto->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Offered again, and this time it arrives.
    p.s.servizi.CheckList.ImpostaRigheLista(strumenti::CheckListProva::RigheListaDemo());
    p.messaggi().Rispondi(Risposta::Si);
    // Index 1 may already be the current one, in which case setCurrentIndex emits nothing; the
    // explicit handler call is what repeats the offer.
    finestra.cmbCorsi->setCurrentIndex(1);
    finestra.cmbCorsi_Click();
    EXPECT_EQ(finestra.GrdLIstaCheck->model()->rowCount(), 4);
    EXPECT_TRUE(finestra.CmdConfer->isEnabled());
}

TEST(CheckList, LaVoceSiSalvaNellaFormaDiTrasmissioneEAggiornaIFlag)
{
    CheckListPronta w;
    auto& f = w.f();
    EXPECT_EQ(f.lblSituazioneCheckListPratica->text(), "Check List NON compilate integralmente per la pratica.");
    // A refused item: the message, the record unchanged.
    f.CmbVerifica->setCurrentIndex(1);
    f.CmdConfer_Click();
    // SI needs an outcome beside it. NO and NP are accepted without one, as the later
    // confirmations with index 2 and index 3 show.
    EXPECT_EQ(w.p.messaggi().Ultimo().testo, "Selezionare un Esito.");
    EXPECT_EQ(w.p.messaggi().Ultimo().titolo, platform::Messaggi::TitoloApplicazione);
    // The one complete item is that of operation 15, stored by the fixture.
    EXPECT_EQ(w.p.Valore("SELECT count(*) FROM OperazioneCheckList WHERE VoceCompleta = 'S'").toInt(), 1);

    f.CmbEsito->setCurrentIndex(1);
    // The stored form differs from the typed one: the accented letter becomes the letter plus an
    // apostrophe, the hash becomes "sharp" and the euro sign "euro". The text can grow, which
    // matters for the length limit. The field then shows the stored form.
    f.txtMotivazione->setPlainText(QStringLiteral("Verità #1 €"));
    f.CmdConfer_Click();
    EXPECT_EQ(w.p.Valore("SELECT Motivazione FROM OperazioneCheckList WHERE IdOperazione = 12 AND CodItem = 1")
                  .toString(),
              "Verita' sharp1 euro");
    EXPECT_EQ(f.txtMotivazione->toPlainText(), "Verita' sharp1 euro");
    EXPECT_EQ(f.lblSituazioneVoceLista->text(), "Voce scheda compilata.");

    // The last two items: the whole list is compiled.
    for (int riga : {1, 2}) {
        w.Riga(riga);
        // Index 3 is stored as NP and completes the item without an outcome.
        f.CmbVerifica->setCurrentIndex(3);
        f.CmdConfer_Click();
    }
    // DISTINCT leaves a single S: confirming the last open item sets the sheet flag on every row
    // of the operation, not just on its own.
    EXPECT_EQ(w.p.Righe("SELECT DISTINCT SchedaCompleta FROM OperazioneCheckList WHERE IdOperazione = 12"),
              QStringList{"S"});
    EXPECT_EQ(f.lblSituazioneCheckList->text(), "Check List compilata integralmente.");
    EXPECT_EQ(f.lblSituazioneCheckListPratica->text(), "Check List compilate integralmente per la pratica.");
    // The confirmation refreshes the window but must leave the user on the row just confirmed.
    EXPECT_EQ(home::RigaCorrente(f.GrdLIstaCheck), 2);

    // Clearing one: that item open with an empty sheet flag, the others keep theirs.
    w.Riga(0);
    w.p.messaggi().Rispondi(Risposta::Si);
    f.cmdCancella_Click();
    EXPECT_EQ(w.p.messaggi().Ultimo().titolo, "Cancellazione dati");
    EXPECT_EQ(w.p.Righe("SELECT CodItem, Verifica, Motivazione, VoceCompleta, SchedaCompleta FROM OperazioneCheckList "
                        "WHERE IdOperazione = 12 ORDER BY NumSequenzaItem"),
              QStringList({"1|||N|", "2|NP||S|S", "3|NP||S|S"}));
    // Two rows still carry S in the sheet flag, so the label cannot be taken from just any row of
    // the operation.
    EXPECT_EQ(f.lblSituazioneCheckList->text(), "Check List NON compilata integralmente.");
    EXPECT_EQ(f.lblSituazioneVoceLista->text(), "Voce scheda NON compilata.");
}

// The confirmation of the first item of operation 12 in a process of its own, on the database and
// the program folder the test gives (one per line), stopped when the second row is being written:
// the item's own row is written, the sheet flags of the operation are being written.
TEST(CheckListFiglio, ConfermaFermataDopoLaVoce)
{
    // The parent passes both paths in one argument. In an ordinary run of the suite there are
    // fewer than two lines, and the test ends at once without doing anything.
    const QStringList argomenti = supporto::ArgomentoFiglio().split(QLatin1Char('\n'));
    if (argomenti.size() < 2) {
        return;
    }
    supporto::ContestoFiglio figlio(argomenti[0]);
    platform::Contesto& ctx = figlio.ctx;
    auto database = std::make_unique<platform::Database>();
    database->Apri(argomenti[1], supporto::DatabaseDiProva::Chiave);
    ctx.DatabaseAperto = std::move(database);
    // The child does not build the test project, so the context fields that identify the user and
    // the project are filled in by hand before the window is created.
    ctx.GrupOpe = QStringLiteral("Z");
    ctx.Operatore = QStringLiteral("9001");
    ctx.CodDiret = QStringLiteral("55");
    ctx.AnnGest = QStringLiteral("2018");
    ctx.NumPratica = QStringLiteral("P1");
    ctx.IdAttivita = 10;
    CheckList finestra(ctx);
    finestra.Form_Activate();
    finestra.CmbVerifica->setCurrentIndex(1);
    finestra.CmbEsito->setCurrentIndex(1);
    // Static because a lambda must capture nothing to convert to the plain function pointer SQLite
    // expects, and so could not reach an ordinary local variable.
    static int righeScritte = 0;
    // Installed after the activation, so only rows written by the confirmation are counted. SQLite
    // calls the hook for each row while the statement is still running, hence before its
    // transaction can be committed.
    sqlite3_update_hook(
        ctx.DatabaseAperto->Handle(),
        [](void*, int, const char*, const char*, sqlite3_int64) {
            if (++righeScritte == 2) {
                supporto::AttendiUccisione();
            }
        },
        nullptr);
    finestra.CmdConfer_Click();
}

TEST(CheckList, UnaConfermaUccisaNonLasciaLaVoceCompletaConLaSchedaVuota)
{
    // As CheckListPronta: nothing to download.
    prova::ProgettoCheckList p;
    p.Testata(12, 4711);
    p.Testata(15, 4712);
    p.Voce(12, 2, 2);
    p.Voce(12, 1, 1);
    p.Voce(12, 3, 3);
    p.Voce(15, 1, 1, "S", "SI", "PO");
    const char* voci = "SELECT IdOperazione, CodItem, Verifica, Esito, VoceCompleta, SchedaCompleta FROM "
                       "OperazioneCheckList ORDER BY IdOperazione, NumSequenzaItem";
    const QStringList prima = p.Righe(voci);
    // The parent gives up its connection before the child opens the same file.
    p.db().Chiudi();

    // The order of the two lines matters: the child reads the program folder from the first and
    // the database path from the second.
    supporto::UccidiAlPunto(QStringLiteral("CheckListFiglio.ConfermaFermataDopoLaVoce"),
                            p.s.c->cartella.Percorso() + QLatin1Char('\n') + p.base.Percorso());

    // The item and the sheet flags are stored together or not at all.
    p.db().Riapri();
    // On reopening, SQLite rolls back what an unfinished transaction left behind. Comparing every
    // row also covers operation 15, which the confirmation should not touch.
    EXPECT_EQ(p.Righe(voci), prima);
}

TEST(CheckList, UnaNotaTroppoLungaUnaVoltaConvertitaVieneRifiutata)
{
    CheckListPronta w;
    auto& f = w.f();
    f.CmbVerifica->setCurrentIndex(1);
    f.CmbEsito->setCurrentIndex(1);
    // 128 accented letters are 256 characters once stored.
    f.txtMotivazione->setPlainText(QString(128, QChar(0x00E0)));
    f.CmdConfer_Click();
    EXPECT_EQ(w.p.messaggi().Ultimo().icona, platform::Icona::Esclamazione);
    EXPECT_TRUE(w.p.messaggi().Ultimo().testo.contains("256 caratteri, oltre i 255"));
    // The refusal covers the whole item: the choices were valid, yet Verifica is still empty in
    // the table.
    EXPECT_EQ(w.p.Valore("SELECT Verifica FROM OperazioneCheckList WHERE IdOperazione = 12 AND CodItem = 1").toString(),
              "");
    // 127 accented letters count double and the plain one counts once: 127 x 2 + 1 = 255, exactly
    // the limit, so this note is accepted.
    f.txtMotivazione->setPlainText(QString(127, QChar(0x00E0)) + "a");
    f.CmdConfer_Click();
    EXPECT_EQ(w.p.Valore("SELECT length(Motivazione) FROM OperazioneCheckList WHERE IdOperazione = 12 AND CodItem = 1")
                  .toInt(),
              255);
}

// A pasted note keeps what the same text keeps typed, and no more than the note's length.
TEST(CheckList, UnaNotaIncollataComeDigitata)
{
    CheckListPronta w;
    auto& f = w.f();
    f.show();
    const QString testo = QStringLiteral("esito # positivo");
    QTest::keyClicks(f.txtMotivazione, testo);
    const QString digitato = f.txtMotivazione->toPlainText();
    EXPECT_FALSE(digitato.contains(QLatin1Char('#')));
    QGuiApplication::clipboard()->setText(testo);
    // The paste goes into the other note field, so the comparison also shows that both fields
    // filter alike.
    QTest::keyClick(f.txtRaccomandazione, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.txtRaccomandazione->toPlainText(), digitato);
    f.txtRaccomandazione->clear();
    // The letter needs no conversion, so only the length is at stake: 300 characters are cut to
    // 255.
    QGuiApplication::clipboard()->setText(QString(300, QLatin1Char('a')));
    QTest::keyClick(f.txtRaccomandazione, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.txtRaccomandazione->toPlainText().size(), 255);
}

TEST(CheckList, LaCompilazioneAutomaticaAeB)
{
    CheckListPronta w;
    auto& f = w.f();
    // Item 2 is confirmed by hand with NO first, to have one compiled item among the open ones.
    w.Riga(1);
    f.CmbVerifica->setCurrentIndex(2);
    f.CmdConfer_Click();
    w.p.messaggi().Rispondi(Risposta::Si);
    f.cmdCompilaAll_Click();
    EXPECT_TRUE(w.p.messaggi().Ultimo().testo.startsWith("Confermando l'operazione per tutte le voci della scheda non "
                                                         "ancora compilate"));
    // Only the open items receive SI and PO; the NO given by hand survives.
    EXPECT_EQ(w.p.Righe("SELECT NumSequenzaItem, Verifica, Esito FROM OperazioneCheckList WHERE IdOperazione = 12 "
                        "ORDER BY 1"),
              QStringList({"1|SI|PO", "2|NO|", "3|SI|PO"}));
    EXPECT_EQ(home::RigaCorrente(f.GrdLIstaCheck), 1);
    EXPECT_EQ(f.lblSituazioneCheckListPratica->text(), "Check List compilate integralmente per la pratica.");

    // With nothing left open the command asks a different question, and a Yes overwrites the
    // existing answers: item 2 goes from NO to SI with PO. The item of 15 already held those
    // values, so the whole table yields one distinct pair.
    w.p.messaggi().Rispondi(Risposta::Si);
    f.cmdCompilaAll_Click();
    EXPECT_TRUE(w.p.messaggi().Ultimo().testo.startsWith("Tutte le schede risultano già compilate."));
    EXPECT_EQ(w.p.Righe("SELECT DISTINCT Verifica || Esito FROM OperazioneCheckList"), QStringList{"SIPO"});

    // An operation without items: refused.
    w.p.Testata(16, 1);
    // The window is not activated again after this change, so the refusal shows that the command
    // reads the operations from the database when it is pressed.
    w.p.Esegui("UPDATE Corsi SET IdOperazione = 16 WHERE IdAttivita = 11");
    f.cmdCompilaAll_Click();
    EXPECT_EQ(w.p.messaggi().Ultimo().titolo, "Compilazione automatica non attiva.");
}

TEST(CheckList, ConIlRendicontoBloccatoSiGuardaMaNonSiCompila)
{
    prova::ProgettoCheckList p;
    p.Testata(12, 4711);
    p.Testata(15, 4712);
    p.Voce(12, 1, 1);
    p.Voce(15, 1, 1);
    // Must be set before the window is activated. Items can then be viewed and printed, while
    // confirming, clearing and automatic compilation are disabled.
    p.ctx().RendicontoTrasmesso = true;
    CheckList finestra(p.ctx());
    finestra.Form_Activate();
    EXPECT_EQ(finestra.txtNumSeqItem->text(), "1");
    EXPECT_FALSE(finestra.CmdConfer->isEnabled());
    EXPECT_FALSE(finestra.cmdCancella->isEnabled());
    EXPECT_FALSE(finestra.cmdCompilaAll->isEnabled());
    EXPECT_TRUE(finestra.cmdStOneCheckList->isEnabled());
}

TEST(CheckList, LaStampaDopoLoScaricoDiTutteLeVoci)
{
    prova::ProgettoCheckList p;
    p.Testata(12, 4711);
    p.Testata(15, 4712);
    p.messaggi().Rispondi(Risposta::No); // the items of 12, at the choice
    p.messaggi().Rispondi(Risposta::Si); // the items of every operation
    CheckList finestra(p.ctx());
    finestra.Form_Activate();
    // Yes to the second question also brings the items of 12, which were declined at the first.
    EXPECT_EQ(p.Valore("SELECT count(DISTINCT IdOperazione) FROM OperazioneCheckList").toInt(), 2);
    // The download walked every operation; the one the list shows is the current one again, with the
    // items the download brought.
    EXPECT_EQ(finestra.cmbCorsi->currentText(), "12 - OPERAZIONE 12");
    EXPECT_EQ(p.ctx().IdOperazione, 12);
    EXPECT_EQ(finestra.GrdLIstaCheck->model()->rowCount(), 4);
    EXPECT_EQ(finestra.txtNumCheckList->text(), "4711");
    EXPECT_EQ(finestra.txtNumSeqItem->text(), "1");
    EXPECT_EQ(finestra.lblSituazioneCheckList->text(), "Check List NON compilata integralmente.");
    EXPECT_TRUE(finestra.cmdCompilaAll->isEnabled());

    // The report template has to be in the program folder before the print command is used.
    ASSERT_TRUE(QFile::copy(ORVALDA_CARTELLA_RISORSE "/report/R1_CheckList.rpt", p.s.c->cartella.File("R1_CheckList.rpt")));
    // Typed but never confirmed. It must not reach the paper, because the print takes its data
    // from what is stored.
    finestra.txtMotivazione->setPlainText("non confermata");
    const QString filePdf = p.s.c->cartella.File("checklist.pdf");
    auto report = std::make_unique<prova::ReportPdf>(p.ctx(), filePdf);
    // Taken before the pointer is moved into the window. Moving a unique_ptr does not move the
    // object, so the reference holds as long as the window keeps this report.
    const prova::ReportPdf& stampa = *report;
    finestra.CrtRptStampe = std::move(report);
    p.messaggi().Rispondi(Risposta::No);
    finestra.cmdStOneCheckList_Click();
    EXPECT_EQ(p.messaggi().Ultimo().titolo, "Conferma stampa check list");
    EXPECT_FALSE(QFile::exists(filePdf));
    p.messaggi().Rispondi(Risposta::Si);
    finestra.cmdStOneCheckList_Click();
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(filePdf), QPdfDocument::Error::None)
        << p.messaggi().Ultimo().testo.toStdString();
    QString testo;
    for (int pagina = 0; pagina < pdf.pageCount(); ++pagina) {
        testo += pdf.getAllText(pagina).text();
    }
    // The narrow columns' headings ("Bloccante", "Compilata") and every item's words print whole.
    const QStringList spezzate = supporto::ParoleSpezzate(stampa.testo, testo);
    EXPECT_TRUE(spezzate.isEmpty()) << "parole spezzate: " << spezzate.join(QLatin1Char(' ')).toStdString();
    // Lines end as the reader found them (CR LF between the lines of a cell).
    testo = testo.simplified();
    EXPECT_TRUE(testo.contains("Bozza"));
    EXPECT_TRUE(testo.contains("CORSO DI PROVA"));
    EXPECT_TRUE(testo.contains("OPERAZIONE 12"));
    EXPECT_FALSE(testo.contains("non confermata"));
    const qsizetype primo = testo.indexOf("la convenzione dimostrativa");
    const qsizetype secondo = testo.indexOf("il registro delle presenze");
    const qsizetype quarto = testo.indexOf("l'aula dimostrativa");
    // indexOf gives -1 for a missing text. Since the first position is at least 0 and each one
    // exceeds the one before, the chain proves that all three are present and in sequence order.
    EXPECT_TRUE(primo >= 0 && primo < secondo && secondo < quarto) << testo.toStdString();
    EXPECT_TRUE(p.ctx().StampaEseguita);
}

// A note holding a word longer than any column can take (typed by the auditor): that word alone
// breaks; the headings of the narrow columns ("Bloccante", "Indicatore", "Raccomandazione",
// "Compilata") and every other word print whole.
TEST(CheckList, UnaParolaTroppoLungaNonSpezzaLeIntestazioni)
{
    CheckListPronta w;
    auto& f = w.f();
    ASSERT_TRUE(QFile::copy(ORVALDA_CARTELLA_RISORSE "/report/R1_CheckList.rpt",
                            w.p.s.c->cartella.File("R1_CheckList.rpt")));
    // Joined by underscores with no space anywhere, so the whole reference counts as one word.
    const QString lunga = QStringLiteral("verbale_di_verifica_amministrativa_in_loco_numero_0001234_del_01_03_2021_"
                                         "operazione_dodici_protocollo_regionale");
    f.CmbVerifica->setCurrentIndex(1);
    // Looked up by its label, so the test does not depend on the position of this outcome in the
    // list.
    f.CmbEsito->setCurrentIndex(f.CmbEsito->findText("PP - Parzialmente Positivo"));
    QTest::keyClicks(f.txtMotivazione, "Vedi " + lunga);
    f.CmdConfer_Click();
    // The note must be stored exactly as typed; if it were converted or cut, the broken word
    // expected further down would be a different one.
    ASSERT_EQ(w.p.Valore("SELECT Motivazione FROM OperazioneCheckList WHERE IdOperazione = 12 AND CodItem = 1")
                  .toString(),
              "Vedi " + lunga);

    const QString filePdf = w.p.s.c->cartella.File("checklist.pdf");
    auto report = std::make_unique<prova::ReportPdf>(w.p.ctx(), filePdf);
    const prova::ReportPdf& stampa = *report;
    f.CrtRptStampe = std::move(report);
    w.p.messaggi().Rispondi(Risposta::Si);
    f.cmdStOneCheckList_Click();
    const QString stampato = supporto::TestoPdf(filePdf);
    ASSERT_TRUE(stampato.contains("Bloccante")) << stampato.toStdString();
    // Equality, not just containment: the long reference must be the one and only broken word.
    EXPECT_EQ(supporto::ParoleSpezzate(stampa.testo, stampato).join(QLatin1Char(' ')).toStdString(), lunga.toStdString());
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(filePdf), QPdfDocument::Error::None);
    for (int pagina = 0; pagina < pdf.pageCount(); ++pagina) {
        // The text must end within the page width, so the long word wraps instead of running off
        // the paper.
        EXPECT_LE(pdf.getAllText(pagina).boundingRectangle().right(), pdf.pagePointSize(pagina).width());
    }
}

// With the empty entry chosen nothing is shown as chosen: every command says so and stores nothing.
TEST(CheckList, LaSceltaVuotaEIlBottoneSenzaAzione)
{
    CheckListPronta w;
    const char* voci = "SELECT IdOperazione, CodItem, Verifica, Esito, VoceCompleta, SchedaCompleta FROM "
                       "OperazioneCheckList ORDER BY IdOperazione, NumSequenzaItem";
    const QStringList prima = w.p.Righe(voci);
    w.f().cmbCorsi->setCurrentIndex(0);
    w.f().cmbCorsi_Click();
    EXPECT_EQ(w.p.messaggi().Ultimo().testo, "Selezionare un'operazione dall'elenco.");
    EXPECT_EQ(w.f().GrdLIstaCheck->model()->rowCount(), 0);
    EXPECT_FALSE(w.f().cmdCompilaAll->isEnabled());
    // The count is kept to show that the next command displays no message at all, and that the two
    // after it display exactly one each.
    const auto mostrati = w.p.messaggi().Mostrati().size();
    w.f().cmdStAllCheckList_Click();
    EXPECT_EQ(w.p.messaggi().Mostrati().size(), mostrati);

    w.f().cmdCompilaAll_Click();
    EXPECT_EQ(w.p.messaggi().Ultimo().testo, "Selezionare un'operazione dall'elenco.");
    // A plain notice with a single button, so no reply has to be queued for it.
    EXPECT_EQ(w.p.messaggi().Ultimo().pulsanti, platform::Pulsanti::Ok);
    w.f().cmdStOneCheckList_Click();
    EXPECT_EQ(w.p.messaggi().Ultimo().testo, "Nessuna attività selezionata.");
    EXPECT_EQ(w.p.messaggi().Mostrati().size(), mostrati + 2);
    EXPECT_EQ(w.p.Righe(voci), prima);
    // Blank, so that the state of the operation shown before does not linger.
    EXPECT_EQ(w.f().lblSituazioneCheckList->text(), "");
    supporto::VerificaImpaginazione(w.f(), "nessuna operazione");
}

// A list without operations shows none chosen: the operation left by earlier work is not printed.
TEST(CheckList, SenzaOperazioniInElencoNessunaStampa)
{
    prova::ProgettoCheckList p;
    // No course refers to an operation any more, which leaves the list with its empty entry alone.
    p.Esegui("UPDATE Corsi SET IdOperazione = 0");
    // Stands for the operation left by earlier work; the print must go by the list and not by this
    // value.
    p.ctx().IdOperazione = 12;
    CheckList finestra(p.ctx());
    finestra.Form_Activate();
    EXPECT_EQ(finestra.cmbCorsi->count(), 1);
    EXPECT_EQ(finestra.lblSituazioneCheckListPratica->text(), "Check List NON compilate.");
    finestra.cmdStOneCheckList_Click();
    EXPECT_EQ(p.messaggi().Ultimo().testo, "Nessuna attività selezionata.");
    EXPECT_EQ(p.messaggi().Mostrati().size(), 1u);
}

// At the window's opening size every column the grid shows is read whole without scrolling, the
// headings drawn in bold while a row is selected included; the description takes the room left.
TEST(CheckList, OgniColonnaInVistaAllApertura)
{
    for (bool grande : {false, true}) {
        // Declared before the window, so the enlarged characters stay in force until the window of
        // this round has been destroyed.
        std::unique_ptr<supporto::CaratteriIngranditi> caratteri;
        if (grande) {
            caratteri = std::make_unique<supporto::CaratteriIngranditi>();
        }
        CheckListPronta w;
        w.f().show();
        // Delivers the layout and resize events still queued by show(), so that the widths
        // measured below are the final ones.
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(w.f().GrdLIstaCheck->currentIndex().isValid());
        EXPECT_EQ(supporto::ColonneFuoriVista(*w.f().GrdLIstaCheck).join(", ").toStdString(), "") << grande;
        // In integer arithmetic 6000 / 15 is 400 and half of that is 200: the description must
        // keep at least 200 pixels.
        EXPECT_GE(w.f().GrdLIstaCheck->columnWidth(4), 6000 / 15 / 2) << grande;
        supporto::VerificaImpaginazione(w.f(), grande ? "colonne 150%" : "colonne");
    }
}

TEST(CheckList, Impaginazione)
{
    for (bool grande : {false, true}) {
        std::unique_ptr<supporto::CaratteriIngranditi> caratteri;
        if (grande) {
            caratteri = std::make_unique<supporto::CaratteriIngranditi>();
        }
        CheckListPronta w;
        supporto::VerificaImpaginazione(w.f(), grande ? "150%" : "voce mostrata");
        // The waiting panel is hidden outside a download, so it is shown by hand to check the
        // layout with it in view.
        w.f().Panel_Attesa->show();
        supporto::VerificaImpaginazione(w.f(), grande ? "attesa 150%" : "attesa");
    }
}
