/*
 * Checks the window that edits the seat where an expense document is kept, together with the
 * picker that copies a seat from another document. The fixture stores two documents, the window
 * loads one by its number, and after the clicks the tests read the row back through Sede(). What
 * matters most is how dialling prefixes are merged into the numbers, when a save is refused, and
 * what a picked seat overwrites.
 */
#include "documents/ui/SedeGiust.h"

#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "../../rules/ProgettoDiProva.h"
#include "home/ui/ModelloRighe.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

using namespace documents;

namespace {

class FinestraSede : public prova::ProgettoDiProva
{
protected:
    // Document 000001 belongs to the operator and has a full seat. Document 000002 belongs to
    // partner B 12, has a NULL commune and carries the flat-rate description, so it serves the
    // tests of refused saves and of the locked holder.
    FinestraSede()
    {
        Esegui(
            "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
            "GrupOpePartner, "
            "OperatorePartner, DenominazioneSede, CodComSede, CAPSede, IndirSede, PrefSede, TelSede, "
            "PrefFaxSede, "
            "FaxSede, RiferimentoSede, EmailSede, Descrizione) VALUES "
            "('Z', 9001, '000001', 1, 'Z', 9001, 'ENTE', 'ZZ0001', '00001', 'VIA UNO', '06', '12345', '02', "
            "'999', 'ROSSI', '', 'DOC'), "
            "('Z', 9001, '000002', 3, 'B', 12, 'PARTNER', NULL, '', 'VIA DUE', '', '333', '', '', 'BIANCHI', "
            "'', "
            "'GESTIONE FORFETARIA DEI COSTI INDIRETTI PER IL PROGETTO P1')");
    }
    // Gives the row as one string with "|" between fields and "<NULL>" for NULL, so an emptied
    // text and a missing value can be told apart.
    QStringList Sede(const char* progr)
    {
        return Righe(
            QStringLiteral("SELECT GrupOpePartner, OperatorePartner, CodComSede, PrefSede, TelSede, "
                           "PrefFaxSede, FaxSede FROM Giustificativi WHERE ProgrGiustificativo = '%1'")
                .arg(QString::fromLatin1(progr)));
    }
};

} // namespace

TEST_F(FinestraSede, Impaginazione)
{
    for (const bool grandi : {false, true}) {
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        SedeGiust finestra(*c, "000001");
        finestra.show();
        support::VerificaImpaginazione(finestra, QStringLiteral("sede"));
        ElencoSediGiust elenco(*c);
        elenco.show();
        support::VerificaImpaginazione(elenco, QStringLiteral("elenco sedi"));
    }
}

// Loading joins 06 and 12345 into 0612345 but leaves 06 in the prefix box. Confirming stores the
// joined number and empties the prefix, so it is not applied twice; the fax likewise becomes
// 02999.
TEST_F(FinestraSede, PrefissiUnitiAllaConferma)
{
    c->ModalitaSedeGiust = "Sede";
    SedeGiust finestra(*c, "000001");
    finestra.show();
    EXPECT_EQ(finestra.TxtPref->text(), "06");
    EXPECT_EQ(finestra.TxtTel->text(), "0612345");
    EXPECT_EQ(finestra.LblComune->text(), " COMUNE DI PROVA UNO");
    EXPECT_EQ(finestra.LblCodIstat->text(), " ZZ0001");
    supporto::Clicca(finestra, "CmdConfer");
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    EXPECT_EQ(Sede("000001"), QStringList{"Z|9001|ZZ0001||0612345||02999"});
}

TEST_F(FinestraSede, UnPrefissoCheNonCiStaNonSiUnisceAlCaricamento)
{
    // Prefix and number make 4 + 17 = 21 digits, too many to join. The change must come before the
    // window is built, because the window shows the stored row.
    Esegui("UPDATE Giustificativi SET PrefSede = '0123', TelSede = '12345678901234567' "
           "WHERE ProgrGiustificativo = '000001'");
    SedeGiust finestra(*c, "000001");
    finestra.show();
    EXPECT_EQ(finestra.TxtPref->text(), "0123");
    EXPECT_EQ(finestra.TxtTel->text(), "12345678901234567");
    supporto::Clicca(finestra, "CmdConfer");
    supporto::ExpectMessaggio(c.messaggi, "errore", "TORVEXIN", platform::Icona::Critico);
    // The message does not stop the save: the window closes as accepted, and the fax prefix, which
    // does fit, is still joined.
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    // Saved apart, every digit kept.
    EXPECT_EQ(Sede("000001"), QStringList{"Z|9001|ZZ0001|0123|12345678901234567||02999"});
}

TEST_F(FinestraSede, ControlliInOrdineEFocus)
{
    SedeGiust finestra(*c, "000002");
    finestra.show();
    finestra.activateWindow();
    supporto::Clicca(finestra, "CmdConfer");
    supporto::ExpectMessaggio(c.messaggi, "Indicare il Comune della sede dove risiedono i giustificativi",
                              "Verifica dati", platform::Icona::Critico);
    EXPECT_TRUE(finestra.isVisible());
    // The refused confirmation has written nothing: the commune is still NULL and the phone still
    // 333.
    EXPECT_EQ(Sede("000002"), QStringList{"B|12|<NULL>||333||"});
    // The holder of a partner's flat-rate document stays.
    supporto::Clicca(finestra, "cmdPartners");
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Il giustficativo selezionato è necessario"));
    // Cancel answered No keeps the window open.
    c.messaggi.Rispondi(platform::Risposta::No);
    supporto::Clicca(finestra, "CmdAnnul");
    EXPECT_TRUE(finestra.isVisible());
    // Answers are prepared before the click, because the question is put and answered while the
    // click is being handled.
    c.messaggi.Rispondi(platform::Risposta::Si);
    supporto::Clicca(finestra, "CmdAnnul");
    EXPECT_EQ(finestra.result(), QDialog::Rejected);
}

TEST_F(FinestraSede, SedeSceltaDallElencoSvuotaIlPrefissoFax)
{
    SedeGiust finestra(*c, "000002");
    finestra.show();
    // A choice left over from an earlier opening is not taken when the picker is cancelled.
    c->SedeSceltaCodComune = "ZZ0002";
    // The first opening of the picker is closed without a choice, so the stale ZZ0002 must not
    // reach the window.
    supporto::QuandoAperta<ElencoSediGiust>(
        [](ElencoSediGiust& elenco) { supporto::Clicca(elenco, "CmdEsci2"); });
    supporto::Clicca(finestra, "cmdRicerca");
    EXPECT_EQ(finestra.LblCodIstat->text().trimmed(), "");
    // A seat without commune cannot be picked; the one with a commune is copied.
    supporto::QuandoAperta<ElencoSediGiust>([this](ElencoSediGiust& elenco) {
        auto* modello = static_cast<home::ModelloRighe*>(elenco.GrdLista->model());
        ASSERT_EQ(modello->rowCount(), 2);
        // The seat without a commune comes first in the list, although its document was inserted
        // second. Picking it raises a message and leaves the picker open for the next choice.
        home::ImpostaRigaCorrente(elenco.GrdLista, 0);
        supporto::Clicca(elenco, "CmdSele2");
        EXPECT_EQ(c.messaggi.Ultimo().testo, "Selezionare una sede oppure uscire");
        home::ImpostaRigaCorrente(elenco.GrdLista, 1);
        supporto::Clicca(elenco, "CmdSele2");
    });
    // A prefix typed before picking would otherwise be joined to the fax of the seat that is
    // picked.
    finestra.TxtPrefFax->setText("05");
    supporto::Clicca(finestra, "cmdRicerca");
    EXPECT_EQ(c->SedeSceltaCodComune, "ZZ0001");
    EXPECT_EQ(finestra.LblCodIstat->text(), " ZZ0001");
    EXPECT_EQ(finestra.TxtIndir->text(), "VIA UNO");
    EXPECT_EQ(finestra.TxtPrefFax->text(), "");
    EXPECT_EQ(finestra.txtGrupOpe->text(), "B");
    supporto::Clicca(finestra, "CmdConfer");
    // The phone, 06 with 12345, and the fax 999 come from the picked seat. The fax has no prefix
    // because the box was emptied, and the holder is still B 12.
    EXPECT_EQ(Sede("000002"), QStringList{"B|12|ZZ0001||0612345||999"});
}
