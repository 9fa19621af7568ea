/*
 * Opens the picker windows on a test project and checks what a choice leaves behind for the
 * caller. A test stores its own rows first where it needs them, then builds the window on the
 * shared context c and drives it with keys, button clicks or direct calls to its handlers. The
 * outcome is read from fields of c, from the messages recorded in c.messaggi, or from a struct of
 * fields that the test owns and passes by reference. Refused choices must leave the window open,
 * so several tests go on with the same window.
 */
#include <gtest/gtest.h>

#include <optional>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "../ProgettoHome.h"
#include "home/ui/ElencoPartners.h"
#include "home/ui/ModelloRighe.h"
#include "home/ui/SelCorsoQP.h"
#include "home/ui/SelezionaComponente.h"
#include "home/ui/TabComu.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

namespace {

class Selettori : public prova::ProgettoHome
{
protected:
    // Extra arguments are taken by reference and handed on as they are, so a window that fills a
    // caller's struct gets the test's own object, which has to outlive both passes.
    template <typename T, typename... Argomenti> void VerificaFinestra(Argomenti&... argomenti)
    {
        for (const bool grandi : {false, true}) {
            // Declared before the window, so it is destroyed after it: in the second pass the
            // object made by emplace exists from before the window is built until after it is
            // gone.
            std::optional<support::CaratteriIngranditi> caratteri;
            if (grandi) {
                caratteri.emplace();
            }
            T finestra(*c, argomenti...);
            support::VerificaImpaginazione(finestra, QStringLiteral("elenco"));
        }
    }
};

TEST_F(Selettori, TabComuRestituisceIlComuneTrovato)
{
    // The doubled quote is SQL escaping, so the stored name is SANT'ANNA DI PROVA with two spaces
    // before it and one after. The province is stored with a trailing space too.
    Esegui("INSERT INTO Comuni (CodComune, Denominazione, Prov, Cap) VALUES ('ZZ0009', '  SANT''ANNA DI "
           "PROVA ', "
           "'ZZ ', '00009')");
    home::TabComu finestra(*c);
    finestra.show();
    // Letters typed turn into capitals; "#" is refused.
    QTest::keyClicks(finestra.txtRicerca, "sant'#");
    // Six keys were typed and five characters remain, because the refused one is dropped without
    // touching the text before it.
    EXPECT_EQ(finestra.txtRicerca->text(), "SANT'");
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Carattere non ammesso.");
    finestra.txtRicerca->setText(QStringLiteral("  SANT'A"));
    // Return in the search box has to start the search by itself, since the test does not press
    // the search button.
    QTest::keyClick(finestra.txtRicerca, Qt::Key_Return);
    supporto::Clicca(finestra, "CmdSele2");
    EXPECT_EQ(c->CodComuneScelto, "ZZ0009");
    // The name comes back without the spaces stored around it, while the province below keeps its
    // trailing one.
    EXPECT_EQ(c->ComuneScelto, "SANT'ANNA DI PROVA");
    EXPECT_EQ(c->ProvComuneScelto, "ZZ ");
    EXPECT_EQ(c->CapComuneScelto, "00009");
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
}

TEST_F(Selettori, TabComuSenzaCorrispondenzaESenzaRighe)
{
    {
        home::TabComu finestra(*c);
        finestra.show();
        finestra.txtRicerca->setText(QStringLiteral("NESSUNO"));
        finestra.cmdCerca2_Click();
        supporto::ExpectMessaggio(c.messaggi, "Nessun comune trovato ", "TORVEXIN", platform::Icona::Nessuna);
        EXPECT_TRUE(finestra.isVisible());
        // The first commune by name stays current.
        finestra.CmdSele2_Click();
        EXPECT_EQ(c->ComuneScelto, "COMUNE DI PROVA DUE");
    }
    // The first window is already destroyed by the inner scope, so the second one is built on an
    // empty table.
    Esegui("DELETE FROM Comuni");
    // The choice made above is still in the shared context; left there, it would make the final
    // check for an empty code fail.
    c->CodComuneScelto.clear();
    home::TabComu vuota(*c);
    vuota.show();
    // With no row to take, the handler asks for a choice and keeps the window open instead of
    // accepting.
    vuota.CmdSele2_Click();
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Selezionare un comune oppure Uscire");
    EXPECT_TRUE(vuota.isVisible());
    supporto::Clicca(vuota, "CmdEsci2");
    EXPECT_TRUE(c->CodComuneScelto.isEmpty());
}

TEST_F(Selettori, TabNazRestituisceLaNazione)
{
    home::TabNaz finestra(*c);
    finestra.show();
    // The text is the beginning of the name, not the whole of it.
    finestra.txtRicerca->setText(QStringLiteral("STATO DI PROVA U"));
    finestra.cmdCerca2_Click();
    finestra.CmdSele2_Click();
    EXPECT_EQ(c->StatoScelto, "STATO DI PROVA UNO");
    EXPECT_FALSE(c->CodStatoScelto.isEmpty());
}

TEST_F(Selettori, ElencoPartnersRifiutaIPartnerNonPiuValidi)
{
    // Partner 3 is tied to activity 20 alone, which belongs to another project, while 1 and 2 are
    // tied to activities 10 and 11. Both ties with a DataFineVal, 2099 as well as 2020, come back
    // as not selectable; the NULL one of partner 2 stays selectable.
    Esegui("INSERT INTO PartnerOper (GrupOpe, Operatore, Denominazione) VALUES ('P', 1, 'PARTNER SCADUTO'), "
           "('P', 2, 'PARTNER VALIDO'), ('P', 3, 'PARTNER ALTRO PROGETTO')");
    Esegui("INSERT INTO CorsiPartner (IdAttivita, GrupOpe, Operatore, DataFineVal) VALUES (10, 'P', 1, "
           "'31/12/2099'), "
           "(10, 'P', 2, NULL), (11, 'P', 2, '01/01/2020'), (20, 'P', 3, NULL)");
    home::ElencoPartners finestra(*c);
    finestra.show();
    // The cast is unchecked: it holds as long as the grid's model really is a ModelloRighe, and
    // must change together with it.
    auto* modello = static_cast<home::ModelloRighe*>(finestra.GrdLista->model());
    // The operator itself, the expired partner, and the partner twice (once expired, once not);
    // the partner of another project is not listed.
    const QStringList scaduto = {"P", "1", "PARTNER SCADUTO", "NON SELEZIONABILE"};
    const QStringList valido = {"P", "2", "PARTNER VALIDO", ""};
    // Fatal on purpose, because the checks below index rows 0 and 3.
    ASSERT_EQ(modello->rowCount(), 4);
    EXPECT_EQ(modello->Righe().at(0), scaduto);
    // Partner 2 has two rows that differ just in the last column; contains leaves their relative
    // order open.
    EXPECT_TRUE(modello->Righe().contains(valido));
    EXPECT_TRUE(modello->Righe().contains(QStringList{"P", "2", "PARTNER VALIDO", "NON SELEZIONABILE"}));
    EXPECT_EQ(modello->Righe().at(3), (QStringList{"Z", "9001", "ENTE DI PROVA", ""}));
    home::ImpostaRigaCorrente(finestra.GrdLista, 0);
    supporto::Clicca(finestra, "CmdSele2");
    supporto::ExpectMessaggio(
        c.messaggi,
        "Il Partner evidenziato non è selezionabile in quanto non più valido. Effettuare una "
        "selezione diversa o annullare.",
        "Verifica dati", platform::Icona::Critico);
    EXPECT_TRUE(c->GrupOpePartnerScelto.isEmpty());
    // The row is looked up with its empty last column included, so the selectable row of partner 2
    // is found and not its expired twin.
    home::ImpostaRigaCorrente(finestra.GrdLista, static_cast<int>(modello->Righe().indexOf(valido)));
    supporto::Clicca(finestra, "CmdSele2");
    EXPECT_EQ(c->GrupOpePartnerScelto, "P");
    EXPECT_EQ(c->OperatorePartnerScelto, 2);
    EXPECT_EQ(c->DenominazionePartnerScelto, "PARTNER VALIDO");
}

TEST_F(Selettori, SedeSceltaCopiataNeiCampiDellApertura)
{
    // Two offices are stored for the same operator, with different types and commune codes; the
    // list must hold the first one alone.
    Esegui("INSERT INTO Componenti (GrupOpe, Operatore, Componente, TipoCompo, Denominazione, CodComune, "
           "Indirizzo, "
           "Pref, Tel, Fax, Email, Rappresentante) VALUES ('Z', 9001, 1, 'SL', 'SEDE UNO', 'ZZ0002', 'VIA "
           "UNO 1', "
           "'011', '123', NULL, NULL, 'MARIO'), ('Z', 9001, 2, 'SO', 'SEDE FUORI', 'XX9999', 'VIA', '', '', "
           "'', '', '')");
    home::CampiSede campi;
    // Filled in beforehand to show that a NULL e-mail in the chosen office overwrites the field
    // with an empty text instead of leaving the old value.
    campi.txtEMail = QStringLiteral("scritta@prova");
    home::SelezionaComponente finestra(*c, campi);
    finestra.show();
    EXPECT_EQ(finestra.FlexComponenti->model()->rowCount(), 1);
    EXPECT_EQ(finestra.FlexComponenti->model()->columnCount(), 14);
    supporto::Clicca(finestra, "cmdConferma");
    EXPECT_EQ(campi.LblComune, "COMUNE DI PROVA DUE");
    EXPECT_EQ(campi.LblCodIstat, "ZZ0002");
    EXPECT_EQ(campi.TxtIndir, "VIA UNO 1");
    EXPECT_EQ(campi.TxtTel, "123");
    EXPECT_EQ(campi.txtEMail, "");
    EXPECT_EQ(campi.TxtPersona, "MARIO");
    // The widths are computed without a window. From 20000 and fourteen values of 900, one per
    // column, the first column gets 400 and columns 4 and 13 get 7500.
    const QList<int> larghezze = home::SelezionaComponente::LarghezzeColonne(20000, QList<int>(14, 900));
    EXPECT_EQ(larghezze.at(0), 400);
    EXPECT_EQ(larghezze.at(4), 7500);
    EXPECT_EQ(larghezze.at(13), 7500);
}

TEST_F(Selettori, NessunaSedeDisponibile)
{
    home::CampiSede campi;
    home::SelezionaComponente finestra(*c, campi);
    // The message is checked before show, so it has to come from the constructor.
    supporto::ExpectMessaggio(c.messaggi, "Non ci sono componenti disponibili. ", "TORVEXIN",
                              platform::Icona::Nessuna);
    finestra.show();
    finestra.cmdConferma_Click();
    EXPECT_TRUE(finestra.isVisible());
}

TEST_F(Selettori, AttivitaSceltaPerLaQuotaParte)
{
    // Two cost items exist. Activity 10 gets a share on both and activity 11 on (29, 1) alone, so
    // 11 still has (62, 99) free and can be chosen.
    Esegui("INSERT INTO Voci_Costo_QuoteParte (Cod_MacroVoce, Cod_VoceCosto) VALUES (29, 1), (62, 99)");
    Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, ImportoRimanenteEuro) "
           "VALUES ('Z', 9001, '000007', 1234.5)");
    Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
           "Cod_VoceCosto) "
           "VALUES ('Z', 9001, '000007', 10, 29, 1), ('Z', 9001, '000007', 10, 62, 99), "
           "('Z', 9001, '000007', 11, 29, 1)");
    // The struct works both ways: the window takes the document's number, description and date
    // from it and writes the chosen activity back into it.
    home::CampiQuotaParte campi;
    campi.lblProgrGiustificativo = QStringLiteral("000007");
    campi.lblDescr = QStringLiteral("FATTURA");
    campi.lblData = QStringLiteral("01/02/2019");
    home::SelCorsoQP finestra(*c, campi);
    finestra.show();
    ASSERT_EQ(finestra.GrdCorsi->model()->rowCount(), 2);
    // Every cost item already has a share on activity 10: refused.
    finestra.CmdSele2_Click();
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Verifica dati");
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("L'attività formativa selezionata è già stata imputata "
                                                     "al giustificativo FATTURA, del 01/02/2019, per tutte"));
    // The line break in this message is a line feed followed by a carriage return, and the check
    // depends on that order.
    EXPECT_TRUE(c.messaggi.Ultimo().testo.contains("disponibili.\n\rPertanto"));
    // Lower case finds CORSO DUE, so the search ignores case, and the found row becomes the one
    // the next confirmation takes.
    finestra.txt_cerca->setText(QStringLiteral("due"));
    finestra.cmdCerca2_Click();
    EXPECT_TRUE(finestra.cmdCercaSucc->isEnabled());
    finestra.CmdSele2_Click();
    EXPECT_EQ(c->EsitoDialogo, "OK");
    EXPECT_EQ(c->IdAttivitaSelezionata, 11);
    EXPECT_EQ(campi.lblIdAttivita, "11");
    EXPECT_EQ(campi.lblQualiCap, "CORSO DUE");
    EXPECT_EQ(campi.lblProgrAttivita, "2");
    EXPECT_FALSE(campi.txt_QuotaRimanenteEuro.isEmpty());
    EXPECT_EQ(c->DialogoChiuso, "SELCORSOQP");
}

TEST_F(Selettori, RicercaFallitaSpegneTrovaSuccessivoEAnnullaChiede)
{
    home::CampiQuotaParte campi;
    home::SelCorsoQP finestra(*c, campi);
    finestra.show();
    finestra.txt_cerca->setText(QStringLiteral("CORSO"));
    finestra.cmdCerca2_Click();
    EXPECT_TRUE(finestra.cmdCercaSucc->isEnabled());
    // Both activities contain CORSO: the first search stops on one, and the next moves on to row
    // 1.
    finestra.cmdCercaSucc_Click();
    EXPECT_EQ(home::RigaCorrente(finestra.GrdCorsi), 1);
    // An opening bracket without its closing one must end in the ordinary not-found message, and
    // the failed search must switch "find next" off again.
    finestra.txt_cerca->setText(QStringLiteral("[X"));
    finestra.cmdCerca2_Click();
    supporto::ExpectMessaggio(c.messaggi, "Nessuna attività formativa trovata ", "Trova Attività Formativa",
                              platform::Icona::Nessuna);
    EXPECT_FALSE(finestra.cmdCercaSucc->isEnabled());
    // The answer is set before the call because the question is asked inside the handler. No keeps
    // the window open, Yes closes it as cancelled.
    c.messaggi.Rispondi(platform::Risposta::No);
    finestra.CmdEsci2_Click();
    EXPECT_TRUE(finestra.isVisible());
    c.messaggi.Rispondi(platform::Risposta::Si);
    finestra.CmdEsci2_Click();
    EXPECT_EQ(c->EsitoDialogo, "ANNULLA");
    EXPECT_EQ(c->DialogoChiuso, "SELCORSOQP");
}

// Only the share window that spreads a document over activities opens the picker, and no window
// shows that one: the picker itself hands Tab from its grid to the buttons in the order they are drawn.
TEST_F(Selettori, DallaGrigliaTabIncontraIPulsantiComeSonoDisegnati)
{
    home::CampiQuotaParte campi;
    home::SelCorsoQP finestra(*c, campi);
    finestra.show();
    finestra.GrdCorsi->setFocus(Qt::TabFocusReason);
    QStringList incontrati;
    for (int tasti = 0; tasti < 3; ++tasti) {
        // The focus is read again before each key, so Tab goes to the widget reached by the
        // previous one. A QTableView by default uses Tab to move between cells, hence the need to
        // check that it leaves the grid.
        QTest::keyClick(finestra.focusWidget(), Qt::Key_Tab);
        incontrati << finestra.focusWidget()->objectName();
    }
    EXPECT_EQ(incontrati, (QStringList{"cmdAiuto", "CmdSele2", "CmdEsci2"}));
}

TEST_F(Selettori, ElencoPartnerDiUnAttivita)
{
    Esegui("INSERT INTO PartnerOper (GrupOpe, Operatore, Denominazione) VALUES ('P', 2, 'BETA'), ('A', 5, "
           "'ALFA')");
    Esegui("INSERT INTO CorsiPartner (IdAttivita, GrupOpe, Operatore) VALUES (10, 'P', 2), (10, 'A', 5), "
           "(11, 'A', 5)");
    // The window takes its activity from the context, so this has to be set before it is built. Of
    // the three ties stored, the one on activity 11 must stay out.
    c->IdAttivitaPartner = QStringLiteral("10");
    home::frmElePartners finestra(*c);
    const auto* modello = static_cast<home::ModelloRighe*>(finestra.GrdDet->model());
    ASSERT_EQ(modello->rowCount(), 2);
    EXPECT_EQ(modello->Righe().at(0), (QStringList{"A", "5", "ALFA", "10"}));
}

TEST_F(Selettori, Impaginazione)
{
    home::CampiSede sede;
    home::CampiQuotaParte quota;
    c->DescrizioneProgettoPartner = QStringLiteral("CORSO UNO");
    // The window type is named explicitly because it does not appear among the function's
    // parameters and cannot be deduced.
    VerificaFinestra<home::TabComu>();
    VerificaFinestra<home::TabNaz>();
    VerificaFinestra<home::ElencoPartners>();
    VerificaFinestra<home::frmElePartners>();
    VerificaFinestra<home::SelezionaComponente>(sede);
    VerificaFinestra<home::SelCorsoQP>(quota);
}

} // namespace
