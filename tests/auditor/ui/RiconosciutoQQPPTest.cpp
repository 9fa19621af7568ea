/*
 * Runs the auditor's share list against a database filled by the fixture and checks sorting,
 * editing, bulk stamping, the spreadsheet import, Escape and the layout. Data that loading must
 * see is written before the window is built. The tests then press buttons by object name and
 * compare the widgets, the messages recorded in c.messaggi and the stored rows read through
 * Valore. Answers to questions are queued with Rispondi before the click that raises them, because
 * the question is asked while the click is still being handled.
 */
#include <optional>

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

#include "../PraticaRevisore.h"
#include "auditor/ui/ElencoRigheEscluse.h"
#include "auditor/ui/ModelloQuoteRiconosciute.h"
#include "auditor/ui/RiconosciutoQQPP.h"
#include "platform/FoglioCalcolo.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

namespace {

using namespace auditor;
using platform::Icona;
using M = ModelloQuoteRiconosciute;

// Activity 10: shares 1 (9,00) and 2 (10,00) of document 000007 on cost items 21-41 and 17-1, share
// 4 of the pay statement 000003, and the flat-rate share 3.
class FinestraQuote : public prova::PraticaRevisore
{
protected:
    // The arguments go to the base fixture, which lets the derived debug fixture reuse the same
    // four shares under another start option. The documents are created before the shares that
    // name them by number.
    explicit FinestraQuote(const QStringList& argomenti = {}) : PraticaRevisore(argomenti)
    {
        Documento("000007");
        Documento("000000", 3);
        Documento("000003", 2);
        // Type 2 may already exist. The insert adds it only when it is absent and the update below
        // fixes the description in the other case, so both ways end with CEDOLINO.
        Esegui("INSERT INTO TipoGiustif (CodTipo, Descr) SELECT 2, 'CEDOLINO' WHERE NOT EXISTS "
               "(SELECT 1 FROM TipoGiustif WHERE CodTipo = 2)");
        Esegui("UPDATE TipoGiustif SET Descr = 'CEDOLINO' WHERE CodTipo = 2");
        // The reference month is what share 4 shows in its date column, where share 1 shows a full
        // date.
        Esegui("UPDATE Giustificativi SET MeseRiferimento = '03/2017' WHERE ProgrGiustificativo = '000003'");
        Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione) VALUES (17, 'PROG'), (21, 'DOC')");
        // The arguments are share code, document, activity, macro cost item, cost item and amount:
        // this call puts share 1 of 9,00 on item 21-41 of activity 10.
        Quota(1, "000007", 10, 21, 41, 9.0);
        Quota(2, "000007", 10, 17, 1, 10.0);
        Quota(3, "000000", 10, 17, 2, 5.0);
        Quota(4, "000003", 10, 21, 41, 1234.5);
    }
    // Finds a row by share code, since the position changes with the chosen order. The result is
    // -1 for a code that is not listed, such as the flat-rate share 3, so callers pass only listed
    // codes.
    int Riga(RiconosciutoQQPP& finestra, qint64 codice)
    {
        for (int riga = 0; riga < finestra.Modello().rowCount(); ++riga) {
            if (finestra.Modello().Quota(riga).codGiustificativo == codice) {
                return riga;
            }
        }
        return -1;
    }
    // Makes the share current in the main grid, as a user's choice would. The row is looked up
    // again at each call, so this still works after a reload or a new order.
    void Seleziona(RiconosciutoQQPP& finestra, qint64 codice)
    {
        finestra.FlexGrQQPP->setCurrentIndex(finestra.Modello().index(Riga(finestra, codice), M::Descrizione));
    }
};

TEST_F(FinestraQuote, ModelloEOrdinamentoPerValore)
{
    RiconosciutoQQPP finestra(*c);
    M& modello = finestra.Modello();
    // In Fatal mode a broken model rule stops the run at once. The tester is attached before the
    // checks so that it also watches the change of current cell further down.
    QAbstractItemModelTester tester(&modello, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Four shares are stored but three are listed: the flat-rate share 3 stays out.
    ASSERT_EQ(modello.rowCount(), 3);
    EXPECT_EQ(modello.columnCount(), 18);
    EXPECT_TRUE(finestra.FlexGrQQPP->isColumnHidden(M::Progr));
    EXPECT_EQ(modello.headerData(M::ImportoAmmissibile, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Importo ammissibile");
    const int cedolino = Riga(finestra, 4);
    EXPECT_EQ(modello.Testo(cedolino, M::DataDocumento), "03/2017");
    EXPECT_EQ(modello.Testo(cedolino, M::QuotaParte), "1.234,50");
    EXPECT_EQ(modello.Testo(Riga(finestra, 1), M::DataDocumento), "03/02/2017");

    QSortFilterProxyModel ordinato;
    ordinato.setSourceModel(&modello);
    // Sorted as text the amounts would come out as 1.234,50, then 10,00, then 9,00. The value role
    // makes the proxy compare numbers, while data() below still returns the formatted text.
    ordinato.setSortRole(M::ValoreRole);
    ordinato.sort(M::QuotaParte);
    EXPECT_EQ(ordinato.index(0, M::QuotaParte).data().toString(), "9,00");
    EXPECT_EQ(ordinato.index(1, M::QuotaParte).data().toString(), "10,00");
    EXPECT_EQ(ordinato.index(2, M::QuotaParte).data().toString(), "1.234,50");

    // The current row lights up as a role: its cell in the highlight, the rest of the row light yellow.
    modello.ImpostaCellaCorrente(0, M::Riferimento);
    EXPECT_EQ(modello.index(0, M::QuotaParte).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
    EXPECT_NE(modello.index(0, M::Riferimento).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
    // Any other row returns no colour at all, which leaves the view free to paint its own
    // background.
    EXPECT_FALSE(modello.index(1, M::QuotaParte).data(Qt::BackgroundRole).isValid());
}

TEST_F(FinestraQuote, ModificaControllataEScrittaPerIdentificativo)
{
    // This recorded total of 9 for macro cost item 21 is the floor the last edit runs into: 9,00
    // meets it and 8,99 is one cent short.
    Esegui("INSERT INTO QuoteParteMV (IdAttivita, Cod_MacroVoce, ImportoRiconosciutoMV) VALUES (10, 21, 9)");
    RiconosciutoQQPP finestra(*c);
    finestra.show();
    // No share has been chosen yet, so the button may only ask for one.
    supporto::Clicca(finestra, "cmdModifica");
    supporto::ExpectMessaggio(c.messaggi, "Selezionare la riga desiderata.", "TORVEXIN", Icona::Informazione);

    Seleziona(finestra, 1);
    supporto::Clicca(finestra, "cmdModifica");
    ASSERT_TRUE(finestra.FrameCompila->isVisible());
    // While the edit frame is open the grid takes no input, so the share being edited cannot be
    // changed underneath it.
    EXPECT_FALSE(finestra.FlexGrQQPP->isEnabled());
    EXPECT_EQ(finestra.txtImportoQP->text(), "9,00");
    // One cent above the share's 9,00 is the smallest excess two decimals can express. The frame
    // has to stay open after the refusal so that the amount can be corrected.
    finestra.txtImportoRicon->setText(QStringLiteral("9,01"));
    supporto::Clicca(finestra, "cmdConferma");
    EXPECT_EQ(c.messaggi.Ultimo().testo, "L'importo riconosciuto non puo' superare l'importo assegnato alla quota parte.");
    EXPECT_TRUE(finestra.FrameCompila->isVisible());

    // The copy puts the share amount as the box shows it; the count goes to the whole document.
    supporto::Clicca(finestra, "cmdCopia");
    EXPECT_EQ(finestra.txtImportoRicon->text(), "9,00");
    // Sent as key presses, because setText would bypass the filtering of typed characters. The
    // letter must be dropped, and the count stored below is 2.
    QTest::keyClicks(finestra.txtVidimati, QStringLiteral("2a"));
    supporto::Clicca(finestra, "cmdConferma");
    EXPECT_FALSE(finestra.FrameCompila->isVisible());
    EXPECT_DOUBLE_EQ(Valore("SELECT ImportoRiconosciuto FROM QuoteParte WHERE CodGiustificativo = 1").toDouble(), 9.0);
    // Shares 1 and 2 both belong to document 000007, so a count entered on share 1 reaches two
    // rows, while the amount is checked on share 1.
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM QuoteParte WHERE NumDocVidimati = 2").toInt(), 2);
    EXPECT_EQ(finestra.Modello().Testo(Riga(finestra, 1), M::ImportoAmmissibile), "9,00");

    // Lowering below the macro cost item's section-1 total is refused.
    Seleziona(finestra, 1);
    supporto::Clicca(finestra, "cmdModifica");
    finestra.txtImportoRicon->setText(QStringLiteral("8,99"));
    supporto::Clicca(finestra, "cmdConferma");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "TORVEXIN");
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Critico);
    supporto::Clicca(finestra, "cmdAnnulla");
    // The refused 8,99 must not have reached the table: the value is still the 9 confirmed
    // earlier.
    EXPECT_DOUBLE_EQ(Valore("SELECT ImportoRiconosciuto FROM QuoteParte WHERE CodGiustificativo = 1").toDouble(), 9.0);

    // The report number is set while the window is already open, so the refusal depends on a check
    // made at the click and not only on what was read at opening.
    Esegui("UPDATE Rendiconti SET NumVerbale = 5");
    supporto::Clicca(finestra, "cmdModifica");
    EXPECT_EQ(c.messaggi.Ultimo().testo, "E' già stato scaricato il Numero di verbale da parte del revisore contabile. "
                                         "Nessuna modifica ai dati puo' essere apportata");
    EXPECT_FALSE(finestra.FrameCompila->isVisible());
}

// The auditor's two boxes keep, pasted, what the same text keeps typed: digits and a comma in the
// amount, digits in the count of stamped documents.
TEST_F(FinestraQuote, ImportoEDocumentiVidimatiIncollatiComeDigitati)
{
    RiconosciutoQQPP finestra(*c);
    finestra.show();
    Seleziona(finestra, 2);
    supporto::Clicca(finestra, "cmdModifica");
    ASSERT_TRUE(finestra.FrameCompila->isVisible());
    // Two boxes and three texts give six cases. The typed result serves as the expected value for
    // the paste, so the test does not have to repeat each box's own rules.
    for (QLineEdit* casella : {finestra.txtImportoRicon, finestra.txtVidimati}) {
        for (const char* testo : {"1a2,5", "12x", "3.4"}) {
            SCOPED_TRACE(casella->objectName().toStdString() + " " + testo);
            // Typing and pasting both start from an empty box. Without the clearing, text left by
            // the previous case would enter the comparison.
            casella->clear();
            QTest::keyClicks(casella, QString::fromLatin1(testo));
            const QString digitato = casella->text();
            casella->clear();
            QGuiApplication::clipboard()->setText(QString::fromLatin1(testo));
            // The paste goes through the keyboard shortcut, the path a user takes, and not through
            // a direct call on the box.
            QTest::keyClick(casella, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(casella->text(), digitato);
        }
    }
    supporto::Clicca(finestra, "cmdAnnulla");
}

TEST_F(FinestraQuote, OrdinaVerificaEVidima)
{
    RiconosciutoQQPP finestra(*c);
    finestra.show();
    EXPECT_TRUE(finestra.Clausola().isEmpty());
    EXPECT_EQ(finestra.cmbCriterio1->count(), 10);
    // Positions 2 and 3 each add one column to the clause, and position 0 in the third box adds
    // nothing.
    finestra.cmbCriterio1->setCurrentIndex(2);
    finestra.cmbCriterio2->setCurrentIndex(3);
    finestra.cmbCriterio3->setCurrentIndex(0);
    supporto::Clicca(finestra, "cmdOrdina");
    EXPECT_EQ(finestra.Clausola(), " Order by MacroVoci_Costo.Cod_MacroVoce, Voci_Costo_QuoteParte.Cod_VoceCosto");
    // Share 2 sits on item 17-1 and shares 1 and 4 on 21-41, so ordering by macro cost item puts
    // share 2 first.
    EXPECT_EQ(finestra.Modello().Quota(0).codGiustificativo, 2);

    supporto::Clicca(finestra, "cmdVerifica");
    // Both counts are 4 although the list has three rows, because the check also covers the
    // flat-rate share 3.
    supporto::ExpectMessaggio(c.messaggi,
                              "Numero di quote parte per le quali non è stato indicato l'importo riconosciuto:4\r\n"
                              "Numero di  quote parte per le quali non è stato indicato il numero di documenti "
                              "vidimati:4",
                              "Compilazione incompleta", Icona::Informazione);
    ASSERT_TRUE(finestra.CmdVidimaTutti->isEnabled());
    c.messaggi.Rispondi(platform::Risposta::Si);
    supporto::Clicca(finestra, "CmdVidimaTutti");
    // Row 0 is still share 2, with its whole share amount of 10,00 as the recognised amount: the
    // chosen order survives the bulk stamping.
    EXPECT_EQ(finestra.Modello().Testo(0, M::ImportoAmmissibile), "10,00");
    supporto::Clicca(finestra, "cmdVerifica");
    // The complete result means that the flat-rate share, counted as missing before, was filled in
    // too even though it is not listed.
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Compilazione Completa");
}

TEST_F(FinestraQuote, RendicontoStampatoBloccaLeModifiche)
{
    // The flag is set before the window is built, and the window is not even shown, so the button
    // states must already be right after construction.
    c->RendicontoTrasmesso = true;
    RiconosciutoQQPP finestra(*c);
    EXPECT_FALSE(finestra.cmdModifica->isEnabled());
    EXPECT_FALSE(finestra.cmdVerifica->isEnabled());
    EXPECT_FALSE(finestra.CmdVidimaTutti->isEnabled());
    EXPECT_TRUE(finestra.Command1->isEnabled());
}

TEST_F(FinestraQuote, CofinanziamentoRicaricaLaGriglia)
{
    RiconosciutoQQPP finestra(*c);
    finestra.show();
    // Replaces the request for an amount with a fixed answer, so that no input window waits for a
    // user. The text has a decimal point and must be stored as 12.5.
    finestra.ChiediImporto = [] { return std::optional<QString>(QStringLiteral("12.5")); };
    c.messaggi.Rispondi(platform::Risposta::Si);
    supporto::Clicca(finestra, "Command1");
    // The list goes from three rows to four without being reopened. The new share is the one on
    // item 17-99 queried below.
    EXPECT_EQ(finestra.Modello().rowCount(), 4);
    EXPECT_EQ(Valore("SELECT QuotaParteEuro FROM QuoteParte WHERE Cod_MacroVoce = 17 AND Cod_VoceCosto = 99")
                  .toDouble(),
              12.5);
}

TEST_F(FinestraQuote, CaricamentoFallitoTerminaIlProgramma)
{
    // With a table missing, the load fails as soon as the window opens. The end of the program
    // arrives as an exception, which lets the test catch it and read the messages.
    Esegui("DROP TABLE ModPag");
    EXPECT_THROW(ApriRiconosciutoQQPP(*c), platform::FineProgramma);
    EXPECT_EQ(c.messaggi.Ultimo().testo, "E' necessario riavviare l'applicativo");
    // Two boxes in all, the restart notice being the last. The debug fixture below expects one
    // more.
    EXPECT_EQ(c.messaggi.Mostrati().size(), 2u);
}

TEST_F(FinestraQuote, ImpaginazioneNormaleEIngrandita)
{
    for (const bool grandi : {false, true}) {
        // The enlarged font lives as long as this object, so leaving the loop body restores the
        // normal size. It is declared before the window in order to be in force while the window
        // is built and to be destroyed after it.
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        RiconosciutoQQPP finestra(*c);
        finestra.show();
        support::VerificaImpaginazione(finestra, QStringLiteral("elenco"));
        Seleziona(finestra, 2);
        supporto::Clicca(finestra, "cmdModifica");
        support::VerificaImpaginazione(finestra, QStringLiteral("modifica"));
        supporto::Clicca(finestra, "cmdAnnulla");
    }
}

// At opening, at both font sizes, the two columns the auditor fills are seen whole beside the
// columns that tell the share (who holds it, its cost item), without scrolling sideways; their rows
// stay beside the share's rows as the list scrolls; a share chosen on them is the one modified.
TEST_F(FinestraQuote, LeColonneDelRevisoreInVistaAllApertura)
{
    // Sixty more shares bring the list to 63 rows, so row 50 exists and can be scrolled to. The
    // loop value serves both as share code and as cost item.
    for (int codice = 100; codice < 160; ++codice) {
        Quota(codice, "000007", 10, 21, codice, 1.0);
    }
    const QStringList richieste{QStringLiteral("Soggetto Intestatario"), QStringLiteral("Gruppo di spesa"),
                                QStringLiteral("Voce di spesa"), QStringLiteral("Importo ammissibile"),
                                QStringLiteral("N° documenti vidimati")};
    for (const bool grandi : {false, true}) {
        SCOPED_TRACE(grandi);
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        RiconosciutoQQPP finestra(*c);
        finestra.show();
        // Delivers the pending layout events, so that the positions measured below are the final
        // ones.
        QCoreApplication::sendPostedEvents();
        QStringList inVista;
        QList<QTableView*> griglie;
        // The columns are spread over more than one grid on the same model, so the headings in
        // view are gathered from all of them. Hidden grids and grids on other models are skipped.
        for (QTableView* griglia : finestra.findChildren<QTableView*>()) {
            if (!griglia->isVisible() || griglia->model() != &finestra.Modello()) {
                continue;
            }
            griglie << griglia;
            const QStringList fuori = supporto::ColonneFuoriVista(*griglia);
            for (int colonna = 0; colonna < M::NumeroColonne; ++colonna) {
                const QString intestazione =
                    finestra.Modello().headerData(colonna, Qt::Horizontal, Qt::DisplayRole).toString();
                // A column hidden in one grid may be shown by another. It counts as seen when at
                // least one grid has it both unhidden and inside the view.
                if (!griglia->isColumnHidden(colonna) && !fuori.contains(intestazione)) {
                    inVista << intestazione;
                }
            }
        }
        for (const QString& intestazione : richieste) {
            EXPECT_TRUE(inVista.contains(intestazione)) << intestazione.toStdString();
        }
        // Every grid shows the same rows at the same height while the list scrolls.
        ASSERT_FALSE(griglie.isEmpty());
        // Only the first grid is scrolled, and the others have to follow by themselves. The
        // assertion above protects front(), which needs a list that is not empty.
        griglie.front()->scrollTo(finestra.Modello().index(50, M::Descrizione),
                                  QAbstractItemView::PositionAtTop);
        QCoreApplication::sendPostedEvents();
        for (QTableView* griglia : griglie) {
            EXPECT_EQ(griglia->rowAt(0), griglie.front()->rowAt(0)) << griglia->objectName().toStdString();
            // Comparing the top row alone would miss a difference of a few pixels. The position of
            // row 50 also reveals unequal row heights or offsets.
            EXPECT_EQ(griglia->rowViewportPosition(50), griglie.front()->rowViewportPosition(50));
        }
        // A share chosen on the auditor's column is the one the edit opens.
        for (QTableView* griglia : griglie) {
            // The auditor's grid is recognised by the column it shows, not by its name.
            if (!griglia->isColumnHidden(M::ImportoAmmissibile)) {
                griglia->setCurrentIndex(finestra.Modello().index(Riga(finestra, 2), M::ImportoAmmissibile));
            }
        }
        supporto::Clicca(finestra, "cmdModifica");
        // 10,00 is the amount of share 2, so the choice made in the auditor's grid is the one the
        // edit has read.
        EXPECT_EQ(finestra.txtImportoQP->text(), "10,00");
        for (QTableView* griglia : griglie) {
            EXPECT_FALSE(griglia->isEnabled()) << griglia->objectName().toStdString();
        }
        supporto::Clicca(finestra, "cmdAnnulla");
        for (QTableView* griglia : griglie) {
            EXPECT_TRUE(griglia->isEnabled()) << griglia->objectName().toStdString();
        }
    }
}

// As the auditor leaves the list in the demo's walk: many shares, all stamped by "Vidima tutti i
// giustificativi", one of them chosen. The auditor's two columns show their headings and amounts
// whole, at both font sizes.
TEST_F(FinestraQuote, VidimateTutteLeColonneDelRevisoreIntere)
{
    // With its thousands separator, 1.234,56 is wider than the 9,00 and 10,00 of the fixture,
    // which makes the column width matter.
    for (int codice = 100; codice < 140; ++codice) {
        Quota(codice, "000007", 10, 21, codice, 1234.56);
    }
    for (const bool grandi : {false, true}) {
        SCOPED_TRACE(grandi);
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        RiconosciutoQQPP finestra(*c);
        finestra.show();
        c.messaggi.Rispondi(platform::Risposta::Si);
        // Both rounds use the same database, so in the second one the shares are already stamped
        // when the button is pressed.
        supporto::Clicca(finestra, "CmdVidimaTutti");
        QTableView& revisore = *finestra.FlexGrQQPPRiconosciuto;
        // The index is taken after the stamping, because an index obtained earlier need not
        // survive a change of the model.
        const QModelIndex scelta = finestra.Modello().index(Riga(finestra, 120), M::DocumentiVidimati);
        // Scrolling comes before the click: visualRect is relative to the viewport, and the centre
        // of a row out of sight would fall outside it.
        revisore.scrollTo(scelta);
        QTest::mouseClick(revisore.viewport(), Qt::LeftButton, {}, revisore.visualRect(scelta).center());
        ASSERT_EQ(finestra.Modello().Testo(scelta.row(), M::ImportoAmmissibile), "1.234,56");
        support::VerificaImpaginazione(finestra, QStringLiteral("tutte vidimate"));
        EXPECT_EQ(supporto::ColonneFuoriVista(revisore), QStringList());
    }
}

// A workbook of many rows, most of them another's: the closing box counts the rows left out in one
// line, and a window lists them all, one a line, whatever their number.
TEST_F(FinestraQuote, RigheEscluseInUnaFinestraConIlConteggioNelMessaggio)
{
    Esegui("UPDATE Rendiconti SET DataRichiestaRevisore = '2017-07-01'");
    platform::FoglioCalcolo foglio(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/RiservatoAiRevisoriQV.xlsx"));
    constexpr int Estranee = 300;
    // Shares 1, 2 and 4 belong to the activity, while codes 1000 to 1299 match no share. That
    // makes 303 rows, of which 300 must be left out.
    const std::vector<int> codici = [] {
        std::vector<int> elenco{1, 2, 4};
        for (int i = 0; i < Estranee; ++i) {
            elenco.push_back(1000 + i);
        }
        return elenco;
    }();
    for (std::size_t i = 0; i < codici.size(); ++i) {
        // Data starts at row 2 of the sheet. The first foreign code, 1000, has index 3 and
        // therefore lands on row 5, the row named in the expected text below.
        const QString riga = QString::number(static_cast<int>(i) + 2);
        foglio.ScriviTesto(1, QStringLiteral("A") + riga, QStringLiteral("Z-9001"));
        // Column D carries the share code. The 1 written in the next columns is the value the last
        // query of the test looks for.
        foglio.ScriviNumero(1, QStringLiteral("D") + riga, codici[i]);
        foglio.ScriviNumero(1, QStringLiteral("V") + riga, 1.0);
        foglio.ScriviNumero(1, QStringLiteral("W") + riga, 1);
    }
    // The filled template is saved under a new name in the program folder, where the import finds
    // it.
    foglio.Salva(c->PercorsoInCartellaProgramma(QStringLiteral("Export_P1.xlsx")));

    RiconosciutoQQPP finestra(*c);
    finestra.show();
    c.messaggi.Azzera();
    // The answers are used up in this order by the boxes of one import, so a box added or removed
    // in that sequence shifts the ones after it.
    for (const platform::Risposta risposta : {platform::Risposta::Ok, platform::Risposta::Si, platform::Risposta::Ok,
                                              platform::Risposta::Ok, platform::Risposta::Si}) {
        c.messaggi.Rispondi(risposta);
    }
    int elenchi = 0;
    // The list opens during the click further down, so the callback must be registered first, and
    // it closes the list itself.
    supporto::QuandoAperta<ElencoRigheEscluse>([&](ElencoRigheEscluse& elenco) {
        ++elenchi;
        EXPECT_EQ(elenco.windowTitle(), "Righe escluse dall'importazione");
        EXPECT_EQ(elenco.lblConteggio->text(), "Righe del file non importate: 300");
        const QStringList righe = elenco.txtRighe->toPlainText().split(QLatin1Char('\n'));
        // One line for each excluded row and no line break at the end, which would make the split
        // return 301 pieces.
        ASSERT_EQ(righe.size(), Estranee);
        EXPECT_EQ(righe.front(), "riga 5: quota parte 1000 non appartenente all'attività");
        support::VerificaImpaginazione(elenco, QStringLiteral("righe escluse"));
        supporto::Clicca(elenco, "cmdChiudi");
    });
    supporto::Clicca(finestra, "CmdImportaRiconosciutoExcel");
    // Confirms that the callback ran, since the checks inside it would otherwise be skipped
    // without a sign.
    EXPECT_EQ(elenchi, 1);
    EXPECT_EQ(c.messaggi.Ultimo().testo, "L'importazione dei dati è stata effettuata.\r\nRighe del file importate: 3; "
                                         "righe non importate: 300 (elencate nella finestra che segue).");
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM QuoteParte WHERE ImportoRiconosciuto = 1").toInt(), 3);
}

// Same shares as the base fixture, but with the DEBUG argument passed on to it.
class FinestraQuoteDebug : public FinestraQuote
{
protected:
    FinestraQuoteDebug() : FinestraQuote({QStringLiteral("DEBUG")}) {}
};

TEST_F(FinestraQuoteDebug, CaricamentoRiprovaUnaVolta)
{
    Esegui("DROP TABLE ModPag");
    EXPECT_THROW(ApriRiconosciutoQQPP(*c), platform::FineProgramma);
    // One box more than without DEBUG for the same missing table. The outcome is still the end of
    // the program, because a repeated load meets the same error.
    EXPECT_EQ(c.messaggi.Mostrati().size(), 3u);
}

} // namespace

// The window has no Escape of its own, only "Esci": a recognised amount typed and not confirmed is
// not thrown away unasked. Escape asks as the document editor does; No keeps the window and the
// amount, Yes leaves without writing it. Confirmed, Escape leaves at once.
TEST_F(FinestraQuote, EscChiedePrimaDiScartareLImportoDigitato)
{
    // Opens the edit on share 1 and leaves an unconfirmed 8 in the amount box. Selecting
    // everything first makes the typed digit replace the content instead of being added to it.
    const auto modifica = [this](RiconosciutoQQPP& finestra) {
        Seleziona(finestra, 1);
        supporto::Clicca(finestra, "cmdModifica");
        finestra.txtImportoRicon->setFocus(Qt::TabFocusReason);
        finestra.txtImportoRicon->selectAll();
        QTest::keyClicks(finestra.txtImportoRicon, "8");
    };
    // The callback is registered before the opening call, which returns once the window has
    // closed. The checks after that call therefore see the final state of the table.
    supporto::QuandoApertaEChiusa<RiconosciutoQQPP>([&](RiconosciutoQQPP& finestra) {
        modifica(finestra);
        supporto::EscChiedeNoPoiSi(c.messaggi, finestra, *finestra.txtImportoRicon);
    });
    ApriRiconosciutoQQPP(*c);
    // A null tells an amount that was never written from one stored as zero.
    EXPECT_TRUE(Valore("SELECT ImportoRiconosciuto FROM QuoteParte WHERE CodGiustificativo = 1").isNull());

    // The 8 can be confirmed here: it is below the share's 9,00, and this test records no total
    // for macro cost item 21 that would refuse it.
    supporto::QuandoApertaEChiusa<RiconosciutoQQPP>([&](RiconosciutoQQPP& finestra) {
        modifica(finestra);
        supporto::Clicca(finestra, "cmdConferma");
        QTest::keyClick(finestra.FlexGrQQPP, Qt::Key_Escape);
    });
    ApriRiconosciutoQQPP(*c);
    EXPECT_DOUBLE_EQ(Valore("SELECT ImportoRiconosciuto FROM QuoteParte WHERE CodGiustificativo = 1").toDouble(), 8.0);
    // Both boxes come from the first opening, one answered No and one Yes. After the confirmation
    // Escape adds none.
    EXPECT_EQ(c.messaggi.Mostrati().size(), 2U);
}
