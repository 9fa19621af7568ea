/*
 * Drives two search dialogs over the same Giustificativi table, one listing invoices and one
 * listing counterpart names, against a small seeded database. The dialogs receive pointers to the
 * caller's widgets and write the picked row back into them on CmdConferma, unless a queued No
 * keeps what is there. The tests click controls by object name, queue the answer to a question
 * beforehand through c.messaggi, then compare the message shown, the current row and the caller's
 * widgets.
 */
#include "documents/ui/ElencoConRicerca.h"

#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "../../rules/ProgettoDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

using namespace documents;

namespace {

// Seeds three documents of type 1 and one of type 3, so a list of invoices can be told from a list
// of everything. Insertion order differs from number order, and two names carry the same accented
// word in different case; the sorting and search tests depend on both.
class Elenchi : public prova::ProgettoDiProva
{
protected:
    Elenchi()
    {
        Esegui(
            "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, NumFattura, "
            "Data, Riferimento, Riferimento_CodFisc, ImportoTotaleEuro) VALUES "
            "('Z', 9001, '000001', 1, 'B-2', '2024-01-05', 'DITTA L''ALBERO', '01234567890', 10), "
            "('Z', 9001, '000002', 1, 'A-1', '2024-02-05', 'CITTÀ SRL', '11111111111', 20), "
            "('Z', 9001, '000003', 3, 'A-9', '2024-02-06', 'ALTRO', NULL, 5), "
            "('Z', 9001, '000004', 1, 'C-%', '2024-03-05', 'città due', '22222222222', 30)");
    }
};

} // namespace

TEST_F(Elenchi, ImpaginazioneDeiDueElenchi)
{
    QLineEdit numero;
    QLabel chiave;
    QLineEdit fornitore;
    QLineEdit codFisc;
    for (const bool grandi : {false, true}) {
        // Declared before the dialogs so that it is built first and destroyed last: on the second
        // pass both windows live entirely under the enlarged characters.
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        ElencoFatture fatture(*c, &numero, &chiave);
        fatture.show();
        support::VerificaImpaginazione(fatture, QStringLiteral("fatture"));
        ElencoRiferimenti riferimenti(*c, &fornitore, &codFisc);
        riferimenti.show();
        support::VerificaImpaginazione(riferimenti, QStringLiteral("riferimenti"));
    }
}

TEST_F(Elenchi, FatturaTrovaPrecedenzaESuccessiva)
{
    QLineEdit numero;
    QLabel chiave;
    ElencoFatture finestra(*c, &numero, &chiave);
    finestra.show();
    // Invoices only, by number.
    ASSERT_EQ(finestra.NumeroRighe(), 3);
    EXPECT_EQ(finestra.Cella(0, 0), "A-1");
    EXPECT_EQ(finestra.Cella(0, 1), "05/02/2024");
    // The number box wins over the name box; "%" is a plain character.
    finestra.txt_cerca0->setText("c-%");
    // ALBERO alone would lead to row 1 (B-2), so landing on row 2 (C-%) proves that the number box
    // decided.
    finestra.txt_cerca1->setText("ALBERO");
    supporto::Clicca(finestra, "cmdCerca2");
    EXPECT_EQ(finestra.RigaCorrente(), 2);
    // Accented letters found without regard to case, then the next one.
    finestra.txt_cerca0->clear();
    finestra.txt_cerca1->setText("CITTÀ");
    QTest::keyClick(finestra.txt_cerca1, Qt::Key_Return);
    EXPECT_EQ(finestra.RigaCorrente(), 0);
    supporto::Clicca(finestra, "cmdCercaSucc");
    EXPECT_EQ(finestra.RigaCorrente(), 2);
    supporto::Clicca(finestra, "cmdCercaSucc");
    supporto::ExpectMessaggio(c.messaggi, "Nessun'altra corrispondenza trovata.", "Trova Fattura successiva",
                              platform::Icona::Nessuna);
    EXPECT_EQ(finestra.txt_cerca1->text(), "CITTÀ");
    EXPECT_EQ(finestra.RigaCorrente(), 2);
    // As a wildcard pattern ALB% could match DITTA L'ALBERO; taken literally it matches nothing. A
    // failed first search empties both boxes, whereas the failed next search above kept the text
    // and the row.
    finestra.txt_cerca1->setText("ALB%");
    supporto::Clicca(finestra, "cmdCerca2");
    supporto::ExpectMessaggio(c.messaggi, "Nessuna Fattura trovata ", "Trova Fattura",
                              platform::Icona::Nessuna);
    EXPECT_TRUE(finestra.txt_cerca0->text().isEmpty());
    EXPECT_TRUE(finestra.txt_cerca1->text().isEmpty());
    // Enter in an empty box does nothing.
    const std::size_t mostrati = c.messaggi.Mostrati().size();
    QTest::keyClick(finestra.txt_cerca0, Qt::Key_Return);
    EXPECT_EQ(c.messaggi.Mostrati().size(), mostrati);

    // An invoice already shown: No keeps it.
    numero.setText("X");
    chiave.setText("000009");
    c.messaggi.Rispondi(platform::Risposta::No);
    supporto::Clicca(finestra, "CmdConferma");
    EXPECT_EQ(chiave.text(), "000009");
}

TEST_F(Elenchi, ConfermaScriveLaChiaveEIlRiferimento)
{
    QLineEdit numero;
    QLabel chiave;
    c->EsitoFatturePerCercaDaMain = "FATTURE";
    ElencoFatture fatture(*c, &numero, &chiave);
    // The document list behind the editor reloads its types at its next activation.
    EXPECT_TRUE(c->RicaricaTipiCercaDaMain);
    EXPECT_EQ(c->EsitoFatturePerCercaDaMain, "");
    fatture.show();
    // Sorted by number the rows are A-1, B-2 and C-%, so row 1 is B-2, whose key is 000001. The
    // key label starts empty and no answer is queued for this confirmation.
    fatture.ImpostaRiga(1);
    supporto::Clicca(fatture, "CmdConferma");
    EXPECT_EQ(chiave.text(), "000001");

    QLineEdit fornitore;
    QLineEdit codFisc;
    ElencoRiferimenti riferimenti(*c, &fornitore, &codFisc);
    riferimenti.show();
    // A name without tax code is listed too.
    ASSERT_EQ(riferimenti.NumeroRighe(), 4);
    riferimenti.txt_cerca1->setText("ALTRO");
    supporto::Clicca(riferimenti, "cmdCerca2");
    // The name box is already filled, so the answer Si is queued before the click that replaces
    // its content. The NULL tax code of ALTRO arrives as empty text.
    fornitore.setText("PRIMA");
    c.messaggi.Rispondi(platform::Risposta::Si);
    supporto::Clicca(riferimenti, "CmdConferma");
    EXPECT_EQ(fornitore.text(), "ALTRO");
    EXPECT_EQ(codFisc.text(), "");
}

TEST_F(Elenchi, ElencoVuotoSiChiude)
{
    Esegui("DELETE FROM Giustificativi");
    QLineEdit numero;
    QLabel chiave;
    ElencoFatture fatture(*c, &numero, &chiave);
    fatture.show();
    supporto::Clicca(fatture, "CmdConferma");
    supporto::ExpectMessaggio(c.messaggi, "Nessuna Fattura ancora disponibile in base dati", "Elenco Fatture",
                              platform::Icona::Informazione);
    EXPECT_EQ(fatture.result(), QDialog::Rejected);
}
