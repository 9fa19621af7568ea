/*
 * Runs the check-list queries and updates directly on a test database, without any download. Each
 * test builds its own project fixture, inserts headers and items through its SQL helpers, calls
 * the functions under test on the fixture's context and reads the tables back. The expected values
 * therefore depend on the test's own rows plus the activities that the fixture loads.
 */
#include <gtest/gtest.h>

#include "ProgettoCheckList.h"
#include "checklists/DatiCheckList.h"
#include "checklists/VerbaliMonitoraggio.h"

using namespace checklists;

TEST(DatiCheckList, ElencoEVociDelleOperazioniDellaPratica)
{
    prova::ProgettoCheckList p;
    p.Testata(15, 1);
    p.Testata(12, 2);
    // Operation 99 has a header, but its activity belongs to project P2, so the list must hold two
    // entries and not three.
    p.Testata(99, 3);
    p.Voce(12, 3, 30);
    // Inserted out of order on purpose: sequences 3, 1, 2 carry codes 30, 31, 10, and the grid
    // must return the codes as 31, 10, 30.
    p.Voce(12, 1, 31);
    p.Voce(12, 2, 10);
    const auto elenco = ElencoOperazioni(p.ctx());
    ASSERT_EQ(elenco.size(), 2u);
    EXPECT_EQ(elenco[0].id, 12);
    EXPECT_EQ(elenco[1].id, 15);
    EXPECT_EQ(elenco[1].denominazione, "OPERAZIONE 15");
    const QList<QStringList> voci = VociGriglia(p.ctx(), 12);
    ASSERT_EQ(voci.size(), 3);
    EXPECT_EQ(voci[0].size(), NumeroColonneVoce);
    EXPECT_EQ(voci[0][ColNumSequenzaItem], "1");
    EXPECT_EQ(voci[0][ColDescControllo], "Controllo 31");
    EXPECT_EQ(voci[2][ColDescControllo], "Controllo 30");
    // The number comes from the stored header, here 2; an operation without a header, such as 16,
    // gives 0.
    EXPECT_EQ(LeggiNumCheckList(p.ctx(), 12, "R"), 2);
    EXPECT_EQ(LeggiNumCheckList(p.ctx(), 16, "R"), 0);
    // 15 has a header but no items.
    EXPECT_FALSE(VerificaSchedeAcquisite(p.ctx()));
    p.Voce(15, 1, 1);
    EXPECT_TRUE(VerificaSchedeAcquisite(p.ctx()));
}

TEST(DatiCheckList, SalvataggioEFlagDiCompletezza)
{
    prova::ProgettoCheckList p;
    p.Testata(12, 77);
    p.Voce(12, 1, 1);
    p.Voce(12, 2, 2);
    // Marks both items as printed, so that the saves below show their effect: the saved row goes
    // back to N and keeps its print date.
    p.Esegui("UPDATE OperazioneCheckList SET FlagStampata = 'S', DataStampa = '2024-01-02'");
    SalvaVoce(p.ctx(), {12, "C", "C01", "1"}, {"SI", "PO", "nota", ""}, "S");
    // The sheet flag is worked out in this separate step; with item 2 still open it stays N on
    // both rows.
    AggiornaSchedaCompleta(p.ctx(), 12);
    EXPECT_EQ(p.Righe("SELECT CodItem, Verifica, Esito, Motivazione, FlagStampata, DataStampa, VoceCompleta, "
                      "SchedaCompleta FROM OperazioneCheckList ORDER BY CodItem"),
              QStringList({"1|SI|PO|nota|N|2024-01-02|S|N", "2||||S|2024-01-02|N|N"}));
    SalvaVoce(p.ctx(), {12, "C", "C01", "2"}, {"NP", "", "", ""}, "S");
    AggiornaSchedaCompleta(p.ctx(), 12);
    EXPECT_EQ(p.Righe("SELECT VoceCompleta, SchedaCompleta FROM OperazioneCheckList ORDER BY CodItem"),
              QStringList({"S|S", "S|S"}));
    EXPECT_EQ(ContaVociIncomplete(p.ctx(), 12), 0);
    // A cleared item: open again, its own sheet flag empty, the others keep theirs.
    SalvaVoce(p.ctx(), {12, "C", "C01", "2"}, {}, "N");
    EXPECT_EQ(p.Righe("SELECT Verifica, VoceCompleta, SchedaCompleta FROM OperazioneCheckList ORDER BY CodItem"),
              QStringList({"SI|S|S", "|N|"}));
    // A text longer than its column is refused whole.
    EXPECT_THROW(SalvaVoce(p.ctx(), {12, "C", "C01", "1"}, {"SI", "PO", QString(256, 'x'), ""}, "S"),
                 platform::Errore);
    EXPECT_EQ(p.Valore("SELECT Motivazione FROM OperazioneCheckList WHERE CodItem = 1").toString(), "nota");
}

TEST(DatiCheckList, CompilazioneAutomaticaAeB)
{
    prova::ProgettoCheckList p;
    p.Testata(12, 77);
    p.Testata(15, 78);
    p.Voce(12, 1, 1, "N");
    p.Voce(12, 2, 2, "S", "NO", "");
    p.Voce(12, 3, 3, "N");
    p.Voce(15, 1, 1, "S", "SI", "NE");
    p.Voce(99, 1, 1, "N");
    // With false, items already complete are left alone: item 2 keeps its NO and its sheet flag N,
    // while 1 and 3 become SI and PO.
    CompilaPositivo(p.ctx(), 12, false);
    EXPECT_EQ(p.Righe("SELECT IdOperazione, CodItem, Verifica, Esito, VoceCompleta, SchedaCompleta FROM "
                      "OperazioneCheckList ORDER BY 1, 2"),
              QStringList({"12|1|SI|PO|S|S", "12|2|NO||S|N", "12|3|SI|PO|S|S", "15|1|SI|NE|S|N", "99|1|||N|N"}));
    // With true, given answers are overwritten too, and operation 15 is filled along with 12;
    // operation 99 of the other project stays untouched.
    CompilaPositivo(p.ctx(), 12, true);
    EXPECT_EQ(p.Righe("SELECT IdOperazione, CodItem, Verifica, Esito, VoceCompleta, SchedaCompleta FROM "
                      "OperazioneCheckList ORDER BY 1, 2"),
              QStringList({"12|1|SI|PO|S|S", "12|2|SI|PO|S|S", "12|3|SI|PO|S|S", "15|1|SI|PO|S|S", "99|1|||N|N"}));
}

TEST(DatiCheckList, VerbaliDellaSolaPraticaInOrdineDiNumero)
{
    prova::ProgettoCheckList p;
    // Number 2 is inserted before 1 to prove the sorting, and the NULL columns must come back as
    // empty strings.
    p.Esegui("INSERT INTO VerbaliMonitoraggio (NumPratica, NumVerbale, DataVerbale, TipoVerbaleDesc, NoteIspettore, "
             "Osservazioni, EsitoIspezione, IdConvenzione) VALUES ('P1', 2, '2021-05-20', 'VISITA', NULL, 'oss', "
             "'OK', 1), ('P1', 1, NULL, 'PRIMA', 'nota', NULL, NULL, 1), ('P2', 3, NULL, 'ALTRA', '', '', '', 1)");
    const auto verbali = LeggiVerbaliMonitoraggio(p.ctx());
    ASSERT_EQ(verbali.size(), 2u);
    EXPECT_EQ(verbali[0].numVerbale, "1");
    EXPECT_EQ(verbali[0].dataVerbale, "");
    EXPECT_EQ(verbali[0].osservazioni, "");
    EXPECT_EQ(verbali[1].dataVerbale, "20/05/2021");
    EXPECT_EQ(verbali[1].note, "");
    EXPECT_EQ(verbali[1].esito, "OK");
}
