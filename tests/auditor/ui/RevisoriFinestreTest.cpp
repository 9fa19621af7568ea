/*
 * Exercises the windows that keep the auditors' register, search it and assign one auditor to the
 * current file, at normal and enlarged font size. Rows go into the test database before the window
 * that must show them is built, and the outcome is read from the widgets, from the tables and from
 * the recorded messages. Answers to questions are queued with Rispondi before the action that asks
 * them, because the question is put and answered inside that action. Several tests depend on the
 * lists being sorted by surname, not by code.
 */
#include <optional>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "../PraticaRevisore.h"
#include "auditor/AnagraficaRevisori.h"
#include "auditor/ui/RevAnagrafe.h"
#include "auditor/ui/RevElenco.h"
#include "auditor/ui/RevSele.h"
#include "home/ui/ModelloRighe.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

namespace {

using namespace auditor;
using platform::Icona;
using platform::Risposta;

// The texts of a grid's cells that their column cuts (the text and the margins the style draws
// beside it do not fit the column's width), one a line.
std::string CelleTagliate(const QTableView& griglia, std::initializer_list<int> colonne)
{
    // The style's horizontal margin plus one pixel, on both sides: with a style margin of 2 this
    // gives 2 * (2 + 1) = 6, so a text 95 pixels wide needs a column of at least 101.
    const int margini =
        2 * (griglia.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &griglia) + 1);
    QStringList tagliate;
    for (int riga = 0; riga < griglia.model()->rowCount(); ++riga) {
        for (const int colonna : colonne) {
            const QString testo = griglia.model()->index(riga, colonna).data().toString();
            // A text that fills the column exactly still counts as whole.
            if (griglia.fontMetrics().horizontalAdvance(testo) + margini > griglia.columnWidth(colonna)) {
                tagliate << testo;
            }
        }
    }
    // Joined into one string so that a failed comparison with "" prints the names that were cut.
    return tagliate.join(QLatin1Char('\n')).toStdString();
}

class FinestreRevisori : public prova::PraticaRevisore
{
protected:
    // Writes the row directly, without the form's checks. Day and month differ within each date,
    // and the two dates differ from each other, so a value shown in the wrong box is noticed. The
    // registration data is stored for regional auditors as well, which lets a test tell hidden
    // data from absent data.
    void Registra(const char* id, const char* cognome, bool regionale = false, const char* nome = "ANNA")
    {
        Revisore r;
        r.idRevisore = QString::fromLatin1(id);
        r.cognome = QString::fromLatin1(cognome);
        r.nome = QString::fromLatin1(nome);
        r.codiceFiscale = QStringLiteral("01234567890");
        r.indirizzo = QStringLiteral("VIA DUE");
        r.codComune = QStringLiteral("ZZ0001");
        r.prefissoTel = QStringLiteral("011");
        r.numeroTel = QStringLiteral("55");
        r.regionale = regionale;
        r.numDM = QStringLiteral("DM 9");
        r.dataDM = QDate(2024, 3, 5);
        r.numPubbl = QStringLiteral("GU 9");
        r.dataPubbl = QDate(2024, 4, 6);
        InserisciRevisore(db(), r);
    }
    // The new auditor's form, filled so that every check passes.
    void Compila(RevAnagrafe& scheda)
    {
        QTest::keyClicks(scheda.txtCognome, QStringLiteral("verdi"));
        QTest::keyClicks(scheda.txtNome, QStringLiteral("luca"));
        QTest::keyClicks(scheda.txtCodFiscale, QStringLiteral("vrdlcu80a01h501u"));
        QTest::keyClicks(scheda.txtIndirRes, QStringLiteral("via tre"));
        // Relies on ScegliComune, so Picker must have been called on this form first. The
        // municipality and its postal code come from there and are not typed.
        supporto::Clicca(scheda, "cmdComuRes");
        QTest::keyClicks(scheda.txtPrefRes, QStringLiteral("011"));
        QTest::keyClicks(scheda.txtTelRes, QStringLiteral("777"));
        // The registration number and dates are left blank: with this box ticked their frame is
        // disabled and the save goes through without them.
        scheda.chkRegionale->setChecked(true);
    }
    // Replaces the choice of a municipality with a fixed one, passed back through the context
    // fields. Its code, ZZ0002, differs from the ZZ0001 that Registra writes. The callback
    // captures the fixture, so the form must not outlive the test.
    void Picker(RevAnagrafe& scheda)
    {
        scheda.ScegliComune = [this] {
            c->CodComuneScelto = QStringLiteral("ZZ0002");
            c->ComuneScelto = QStringLiteral("COMUNE DI PROVA DUE");
            c->ProvComuneScelto = QStringLiteral("ZZ");
            c->CapComuneScelto = QStringLiteral("00200");
        };
    }
};

TEST_F(FinestreRevisori, AnagrafeVuotaEPrimoRevisore)
{
    RevAnagrafe scheda(*c);
    Picker(scheda);
    // Queued before show(), since the empty archive raises its question as the window appears.
    // Answering No leaves the form open with insertion as the way forward.
    c.messaggi.Rispondi(Risposta::No);
    scheda.show();
    supporto::ExpectMessaggio(c.messaggi, " Nessun Revisore\r\n Vuoi inserirne uno ? ", "TORVEXIN",
                              Icona::Informazione, platform::Pulsanti::SiNo);
    EXPECT_TRUE(scheda.ArchivioVuoto());
    EXPECT_TRUE(scheda.cmdInserisci->isEnabled());
    EXPECT_FALSE(scheda.cmdElimina->isEnabled());
    EXPECT_FALSE(scheda.cmdSalva->isEnabled());
    EXPECT_FALSE(scheda.txtCognome->isEnabled());

    supporto::Clicca(scheda, "cmdInserisci");
    // The first code given out in an empty archive.
    EXPECT_EQ(scheda.lblCodRev->text(), "00001");
    EXPECT_FALSE(scheda.txtCapRes->isEnabled());
    Compila(scheda);
    EXPECT_TRUE(scheda.txtCapRes->isEnabled());
    EXPECT_FALSE(scheda.frmIscrizione->isEnabled());
    supporto::Clicca(scheda, "cmdSalva");
    supporto::ExpectMessaggio(c.messaggi, "Salvataggio dati effettuato.", "TORVEXIN", Icona::Informazione);
    // One string covers what was typed in lower case and stored in capitals, the municipality and
    // postal code set by the picker, and the S that stands for the ticked regional box.
    EXPECT_EQ(Valore("SELECT Cognome || '/' || CodiceFiscale || '/' || Cod_Comune || '/' || Cap || '/' || "
                     "RevisoreRegionale FROM RevisoreAnagrafica WHERE IdRevisore = '00001'")
                  .toString(),
              "VERDI/VRDLCU80A01H501U/ZZ0002/00200/S");
    EXPECT_FALSE(scheda.NuovoRevisore());
    // A single auditor: no navigation at all.
    for (QToolButton* pulsante : {scheda.cmdFirst, scheda.cmdPrevious, scheda.cmdNext, scheda.cmdLast, scheda.cmdVai}) {
        EXPECT_FALSE(pulsante->isEnabled());
    }
}

TEST_F(FinestreRevisori, ControlloFallitoTrattieneSulRevisore)
{
    Registra("00001", "BIANCHI");
    Registra("00002", "ROSSI");
    RevAnagrafe scheda(*c);
    scheda.show();
    EXPECT_EQ(scheda.lblCodRev->text(), "00001");
    EXPECT_FALSE(scheda.cmdFirst->isEnabled());
    EXPECT_TRUE(scheda.cmdNext->isEnabled());
    EXPECT_EQ(scheda.txtDataIscrGG->text(), "05");
    EXPECT_EQ(scheda.txtDataIscrAA->text(), "2024");

    // Moving to another auditor saves the current one first, so a month of 13 must stop the move,
    // bring the tab with the dates to the front and leave the stored 2024-03-05 untouched.
    scheda.txtDataIscrMM->setText(QStringLiteral("13"));
    supporto::Clicca(scheda, "cmdNext");
    supporto::ExpectMessaggio(c.messaggi, "Data iscrizione revisore: mese non valido", "TORVEXIN", Icona::Critico);
    EXPECT_EQ(scheda.lblCodRev->text(), "00001");
    EXPECT_EQ(scheda.SSTab1->currentIndex(), 1);
    EXPECT_EQ(Valore("SELECT Data_DM_Iscrizione FROM RevisoreAnagrafica WHERE IdRevisore = '00001'").toString(),
              "2024-03-05");

    // Mended, the move saves without a word.
    c.messaggi.Azzera();
    scheda.txtDataIscrMM->setText(QStringLiteral("04"));
    supporto::Clicca(scheda, "cmdNext");
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_EQ(scheda.lblCodRev->text(), "00002");
    // Only the month was changed, from 03 to 04, so the day and year stored before must come back
    // unchanged.
    EXPECT_EQ(Valore("SELECT Data_DM_Iscrizione FROM RevisoreAnagrafica WHERE IdRevisore = '00001'").toString(),
              "2024-04-05");
    EXPECT_FALSE(scheda.cmdNext->isEnabled());
    EXPECT_TRUE(scheda.cmdFirst->isEnabled());
}

// The registration's and the publication's day and month keep what was typed while the window loses
// the keyboard and gets it back, and on Return and the keypad's Enter, which their number filter takes
// without a word; leaving them by Tab pads them.
TEST_F(FinestreRevisori, DateFermeQuandoLaFinestraPerdeLaTastiera)
{
    Registra("00001", "BIANCHI");
    RevAnagrafe scheda(*c);
    scheda.show();
    scheda.activateWindow();
    // Focus events reach the boxes only in an active window, so the test stops here if activation
    // fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scheda));
    // The date boxes are on the second tab and cannot take the focus while it is hidden.
    scheda.SSTab1->setCurrentIndex(1);
    for (QLineEdit* casella :
         {scheda.txtDataIscrGG, scheda.txtDataIscrMM, scheda.txtDataPubblGG, scheda.txtDataPubblMM}) {
        SCOPED_TRACE(casella->objectName().toStdString());
        ASSERT_TRUE(casella->isVisible() && casella->isEnabled());
        // Removes the stored two-digit value, so that the single 4 typed below is the whole
        // content and any padding shows.
        casella->clear();
        casella->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(casella, "4");
        supporto::TastieraAltroveEIndietro(*casella);
        EXPECT_EQ(casella->text(), "4");
        // Counted after the focus has gone and come back, so the comparison below concerns the two
        // Enter keys alone.
        const auto mostrati = c.messaggi.Mostrati().size();
        QTest::keyClick(casella, Qt::Key_Return);
        QTest::keyClick(casella, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(casella->text(), "4");
        EXPECT_TRUE(casella->hasFocus());
        EXPECT_TRUE(scheda.isVisible());
        EXPECT_EQ(c.messaggi.Mostrati().size(), mostrati);
        QTest::keyClick(casella, Qt::Key_Tab);
        EXPECT_EQ(casella->text(), "04");
    }
}

// Two separate obstacles: the transmitted flag in Corsi locks the personal data, while the link in
// Rendiconti prevents deletion.
TEST_F(FinestreRevisori, BloccatoEAssociatoNonSiModificanoNeSiEliminano)
{
    Registra("00001", "BIANCHI");
    Esegui("UPDATE Rendiconti SET IdRevisore = '00001'");
    Esegui("UPDATE Corsi SET RendicontoTrasmesso = -1");
    RevAnagrafe scheda(*c);
    scheda.show();
    EXPECT_TRUE(scheda.lblBloccato->isVisible());
    EXPECT_FALSE(scheda.frmNomi->isEnabled());
    supporto::Clicca(scheda, "cmdSalva");
    supporto::ExpectMessaggio(c.messaggi,
                              "Revisore associato ad un rendiconto già stampato in definitivo: dati anagrafici non "
                              "modificabili",
                              "TORVEXIN", Icona::Critico);
    // Even with a Yes ready for the confirmation the deletion is refused, and the count below
    // shows the row still there.
    c.messaggi.Rispondi(Risposta::Si);
    supporto::Clicca(scheda, "cmdElimina");
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Il revisore che si vuole eliminare\r\nè associato ad uno o più rendiconti."
                                         "\r\n\r\nRimuovere le associazioni e riprovare.");
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM RevisoreAnagrafica").toInt(), 1);
}

// With 1, 2 and 3 stored, deleting 1 shows 2, as nothing comes before it. Deleting 3 goes back to
// 2. Deleting 2 empties the archive.
TEST_F(FinestreRevisori, EliminaMostraIlPrecedenteOIlSuccessivo)
{
    Registra("00001", "BIANCHI");
    Registra("00002", "ROSSI");
    Registra("00003", "VERDI");
    RevAnagrafe scheda(*c);
    scheda.show();
    c.messaggi.Rispondi(Risposta::Si);
    supporto::Clicca(scheda, "cmdElimina");
    EXPECT_EQ(scheda.lblCodRev->text(), "00002");
    supporto::Clicca(scheda, "cmdLast");
    c.messaggi.Rispondi(Risposta::Si);
    supporto::Clicca(scheda, "cmdElimina");
    EXPECT_EQ(scheda.lblCodRev->text(), "00002");
    // Two answers used in order: Yes to the deletion, then No to the offer to insert an auditor,
    // which appears once the archive is empty.
    c.messaggi.Rispondi(Risposta::Si);
    c.messaggi.Rispondi(Risposta::No);
    supporto::Clicca(scheda, "cmdElimina");
    EXPECT_TRUE(scheda.ArchivioVuoto());
    EXPECT_EQ(c.messaggi.Ultimo().testo, " Nessun Revisore\r\n Vuoi inserirne uno ? ");
}

TEST_F(FinestreRevisori, ElencoCercaEConferma)
{
    Registra("00001", "VERDI");
    Registra("00002", "ROSSINI");
    Registra("00003", "ROSSI");
    RevElenco elenco(*c, QStringLiteral("00001"));
    elenco.show();
    // Sorted by surname the rows are ROSSI (00003), ROSSINI (00002) and VERDI (00001), so the
    // auditor passed in is found on row 2.
    EXPECT_EQ(home::RigaCorrente(elenco.GrdAllievi), 2);
    QTest::keyClicks(elenco.txtRicCognome, QStringLiteral("ro"));
    EXPECT_EQ(elenco.txtRicCognome->text(), "RO");
    QTest::keyClick(elenco.txtRicCognome, Qt::Key_Return);
    EXPECT_EQ(home::RigaCorrente(elenco.GrdAllievi), 0);
    // No surname begins with Z: the search reports it and leaves the current row at 0, which is
    // why the confirmation below returns 00003.
    elenco.txtRicCognome->setText(QStringLiteral("Z*"));
    supporto::Clicca(elenco, "cmdCerca2");
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Nessun Revisore trovato ");
    supporto::Clicca(elenco, "CmdSele2");
    EXPECT_EQ(elenco.IdRevisoreScelto(), "00003");

    RevElenco annulla(*c, QStringLiteral("00002"));
    annulla.show();
    // Row 0 is 00003, yet cancelling must give back 00002, the code the window was opened with.
    home::ImpostaRigaCorrente(annulla.GrdAllievi, 0);
    supporto::Clicca(annulla, "CmdEsci2");
    EXPECT_EQ(annulla.IdRevisoreScelto(), "00002");
}

// The surname searched for keeps, pasted, what the same text keeps typed.
TEST_F(FinestreRevisori, CognomeIncollatoComeDigitato)
{
    Registra("00001", "ROSSI");
    RevElenco elenco(*c, QStringLiteral("00001"));
    elenco.show();
    const QString testo = QStringLiteral("ro#ssi");
    QTest::keyClicks(elenco.txtRicCognome, testo);
    const QString digitato = elenco.txtRicCognome->text();
    // Taken after the typing, which may have reported the # itself, so the final count measures
    // the paste alone.
    const auto rifiuti = c.messaggi.Mostrati().size();
    EXPECT_EQ(digitato, "ROSSI");
    elenco.txtRicCognome->clear();
    QGuiApplication::clipboard()->setText(testo);
    QTest::keyClick(elenco.txtRicCognome, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(elenco.txtRicCognome->text(), digitato);
    EXPECT_EQ(c.messaggi.Mostrati().size(), rifiuti + 1) << "the refused character is told once";
}

// The same two buttons change role with the state of the window. CmdSele2 first opens the grid and
// then confirms the row; CmdEsci2 reads "Esci" with no auditor assigned, "Annulla" while choosing
// and "Ok" once one is set.
TEST_F(FinestreRevisori, SceltaDelRevisoreDellaPratica)
{
    Registra("00001", "BIANCHI", true);
    Registra("00002", "ROSSI");
    RevSele scelta(*c);
    scelta.show();
    EXPECT_EQ(scelta.CmdSele2->text(), "Seleziona");
    EXPECT_EQ(scelta.CmdEsci2->text(), "Esci");
    EXPECT_FALSE(scelta.frmGriglia->isVisible());
    supporto::Clicca(scelta, "CmdSele2");
    EXPECT_TRUE(scelta.frmGriglia->isVisible());
    EXPECT_EQ(scelta.CmdEsci2->text(), "Annulla");
    // The grid opens with no row chosen because the file has no auditor yet, so confirming at once
    // is refused.
    supporto::Clicca(scelta, "CmdSele2");
    supporto::ExpectMessaggio(c.messaggi, "Selezionare un revisore dalla griglia.", "Seleziona Revisore",
                              Icona::Critico);
    home::ImpostaRigaCorrente(scelta.GridRevisori, 1);
    supporto::Clicca(scelta, "CmdSele2");
    EXPECT_EQ(Valore("SELECT IdRevisore FROM Rendiconti").toString(), "00002");
    EXPECT_EQ(scelta.txtCognome->text(), "ROSSI");
    EXPECT_EQ(scelta.txtDataIscrMM->text(), "03");
    EXPECT_EQ(scelta.CmdEsci2->text(), "Ok");

    // A regional auditor shows no registration; "Annulla" writes nothing.
    supporto::Clicca(scelta, "CmdSele2");
    // Reopened, the grid stands on the auditor already assigned: ROSSI, after BIANCHI, on row 1.
    EXPECT_EQ(home::RigaCorrente(scelta.GridRevisori), 1);
    home::ImpostaRigaCorrente(scelta.GridRevisori, 0);
    supporto::Clicca(scelta, "CmdEsci2");
    EXPECT_EQ(Valore("SELECT IdRevisore FROM Rendiconti").toString(), "00002");
    EXPECT_EQ(scelta.CmdSele2->text(), "Seleziona");
    Esegui("UPDATE Rendiconti SET IdRevisore = '00001'");
    // A new window, because the assignment was changed directly in the table. It is checked
    // without being shown, so the details are already filled in by the constructor.
    RevSele regionale(*c);
    EXPECT_EQ(regionale.txtCognome->text(), "BIANCHI");
    // Registra stored "DM 9" for this auditor too, so the empty box comes from the regional flag
    // and not from missing data.
    EXPECT_TRUE(regionale.txtNDM->text().isEmpty());
    EXPECT_TRUE(regionale.txtDataIscrGG->text().isEmpty());
}

TEST_F(FinestreRevisori, SceltaBloccataEAnagrafeVuota)
{
    RevSele vuota(*c);
    EXPECT_TRUE(vuota.ArchivioVuoto());
    // No one is there to close a modal window, so exec() must return by itself when the archive is
    // empty; otherwise the test would hang.
    vuota.exec();
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Nessun Revisore ancora inserito in Anagrafica Revisori. Funzione di "
                                         "Selezione Revisore non disponibile.");

    Registra("00001", "BIANCHI");
    Esegui("UPDATE Rendiconti SET IdRevisore = '00001'");
    // This window takes its lock from the context, so the flag is set before it is built; the
    // register's test sets it in the Corsi table.
    c->RendicontoTrasmesso = true;
    RevSele bloccata(*c);
    bloccata.show();
    EXPECT_TRUE(bloccata.LblMsg->isVisible());
    EXPECT_FALSE(bloccata.CmdSele2->isEnabled());
    EXPECT_EQ(bloccata.CmdEsci2->text(), "Ok");
    support::VerificaImpaginazione(bloccata, QStringLiteral("bloccata"));
}

TEST_F(FinestreRevisori, ImpaginazioneNormaleEIngrandita)
{
    Registra("00001", "BIANCHI");
    // A second auditor gives the grid and the list more than one row to lay out.
    Registra("00002", "ROSSI");
    for (const bool grandi : {false, true}) {
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        RevAnagrafe scheda(*c);
        scheda.show();
        support::VerificaImpaginazione(scheda, QStringLiteral("parte 1"));
        scheda.SSTab1->setCurrentIndex(1);
        support::VerificaImpaginazione(scheda, QStringLiteral("parte 2"));
        RevSele scelta(*c);
        scelta.show();
        support::VerificaImpaginazione(scelta, QStringLiteral("dettaglio"));
        supporto::Clicca(scelta, "CmdSele2");
        support::VerificaImpaginazione(scelta, QStringLiteral("scelta"));
        RevElenco elenco(*c, QStringLiteral("00001"));
        elenco.show();
        support::VerificaImpaginazione(elenco, QStringLiteral("elenco"));
    }
}

// The auditor chosen as the user does it ("Seleziona", a row, "Conferma"): the window goes back to
// the details as it opened, the criteria and the details keeping their height; the lists show the
// names whole, at both font sizes.
TEST_F(FinestreRevisori, SceltaConfermataENomiInteri)
{
    // The long surname also sorts before ROSSI, so it is on row 0 in both the grid and the list.
    Registra("00001", "REVISORE DIMOSTRATIVA DI LUNGO COGNOME", false, "MARIA ANTONIETTA GIOVANNA");
    Registra("00002", "ROSSI");
    for (const bool grandi : {false, true}) {
        SCOPED_TRACE(grandi);
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        // The database is kept between the rounds: the second one opens with the auditor confirmed
        // in the first, so its starting heights are those of filled details.
        RevSele scelta(*c);
        scelta.show();
        // Carries out the layout requests still queued, so the heights taken below are final.
        QCoreApplication::sendPostedEvents();
        auto* criteri = scelta.findChild<QFrame*>(QStringLiteral("FrameCriteri"));
        // An assertion that stops the test, since the pointer is used on the next line.
        ASSERT_NE(criteri, nullptr);
        const int altezzaCriteri = criteri->height();
        const int altezzaDettaglio = scelta.frmRevisore->height();
        const int altezza = scelta.height();

        supporto::Clicca(scelta, "CmdSele2");
        ASSERT_TRUE(scelta.GridRevisori->isVisible());
        // The columns with the names; a failure lists the cut ones.
        EXPECT_EQ(CelleTagliate(*scelta.GridRevisori, {1, 2}), "");
        home::ImpostaRigaCorrente(scelta.GridRevisori, 0);
        supporto::Clicca(scelta, "CmdSele2");
        EXPECT_EQ(scelta.txtCognome->text(), "REVISORE DIMOSTRATIVA DI LUNGO COGNOME");
        // Hiding the grid queues a new layout, which must be done before the heights are compared.
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(scelta.frmGriglia->isVisible());
        EXPECT_EQ(criteri->height(), altezzaCriteri);
        EXPECT_EQ(scelta.frmRevisore->height(), altezzaDettaglio);
        // The window must also give back the room taken by the grid.
        EXPECT_EQ(scelta.height(), altezza);
        support::VerificaImpaginazione(scelta, QStringLiteral("dopo la conferma"));

        RevElenco elenco(*c, QStringLiteral("00001"));
        elenco.show();
        EXPECT_EQ(CelleTagliate(*elenco.GrdAllievi, {1, 2}), "");
        support::VerificaImpaginazione(elenco, QStringLiteral("nomi lunghi"));
    }
}

} // namespace
