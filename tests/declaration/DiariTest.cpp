/*
 * Checks the count and the list of past transmissions, the project's title and the search for paid
 * shares against rows that each test inserts itself. The tests start from the fixture's selection,
 * project P1 of call 55-2018 for operator Z 9001, and call the functions on its context. The two
 * transmission tests also insert rows that differ from that selection in a key column, so a query
 * that lost one of its conditions would give a different result.
 */
#include "declaration/Diari.h"

#include "DichiarazioneDiProva.h"

namespace {

class Diari : public prova::DichiarazioneDiProva
{};

TEST_F(Diari, TrasmissioniDelRendicontoContateETrascritte)
{
    struct Caso
    {
        bool riga;
        QVariant numero; // invalid: NULL
        qint64 conteggio;
        const char* testo;
        const char* cifre;
    };
    // No row, a row with NULL and a row with 0 must all read as zero. The digits are padded to two
    // places: 7 gives "07", while 12 stays "12".
    const Caso casi[] = {
        {false, QVariant(), 0, "0  Trasmissioni effettuate", "00"},
        {true, QVariant(), 0, "0  Trasmissioni effettuate", "00"},
        {true, 0, 0, "0  Trasmissioni effettuate", "00"},
        {true, 7, 7, "7  Trasmissioni effettuate", "07"},
        {true, 12, 12, "12  Trasmissioni effettuate", "12"},
    };
    // Another project's and another call's transmissions never count.
    Esegui("INSERT INTO Rendiconti_Trasmessi (GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, NumTrasm) "
           "VALUES ('Z', 9001, 55, '2018', 'P2', 3), ('Z', 9001, 56, '2019', 'P1', 4)");
    for (const Caso& caso : casi) {
        // The delete names only P1 of 2018, so the two foreign rows inserted above stay in place
        // for every case.
        Esegui("DELETE FROM Rendiconti_Trasmessi WHERE NumPratica = 'P1' AND AnnGest = '2018'");
        if (caso.riga) {
            db().Esegui(
                QStringLiteral("INSERT INTO Rendiconti_Trasmessi (GrupOpe, Operatore, CodDiret, AnnGest, "
                               "NumPratica, NumTrasm) VALUES ('Z', 9001, 55, '2018', 'P1', ?)"),
                {caso.numero});
        }
        const qint64 numero = declaration::NumeroTrasmissioniRendiconto(c.ctx());
        EXPECT_EQ(numero, caso.conteggio);
        EXPECT_EQ(declaration::TestoTrasmissioniEffettuate(numero), caso.testo);
        EXPECT_EQ(declaration::CifreTrasmissioni(numero), caso.cifre);
    }
}

TEST_F(Diari, TrasmissioniDelleDichiarazioniInOrdineDiPeriodo)
{
    EXPECT_TRUE(declaration::TrasmissioniDichiarazioni(c.ctx()).empty());
    // The columns are project, solar year, period and transmission number. The insertion order
    // differs from the expected one: 2022/2 goes in second but must be listed first, ahead of
    // 2023/1 with its transmissions 1 and 2. The P2 row must not appear.
    const char* righe[][4] = {{"P1", "2023", "1", "1"},
                              {"P1", "2022", "2", "1"},
                              {"P1", "2023", "1", "2"},
                              {"P2", "2021", "1", "1"}};
    for (const auto& riga : righe) {
        db().Esegui(
            QStringLiteral("INSERT INTO Dichiarazioni_Trasmesse (GrupOpe, Operatore, AnnoSolare, Periodo, "
                           "CodDiret, AnnGest, NumPratica, NumTrasm, TipoTrasm, Descrizione, DataTrasm) "
                           "VALUES ('Z', 9001, ?, ?, 55, '2018', ?, ?, 'D', 'Dich.', '10/01/2024')"),
            {QString::fromLatin1(riga[1]), QString::fromLatin1(riga[2]), QString::fromLatin1(riga[0]),
             QString::fromLatin1(riga[3]).toInt()});
    }
    // Same project, call and operator number, but group Y. With its year 2020 it would head the
    // list if the group were not compared.
    Esegui("INSERT INTO Dichiarazioni_Trasmesse (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, AnnGest, "
           "NumPratica, NumTrasm) VALUES ('Y', 9001, '2020', '1', 55, '2018', 'P1', 1)");
    QStringList lette;
    for (const auto& t : declaration::TrasmissioniDichiarazioni(c.ctx())) {
        lette << QStringList{t.annoSolare, t.periodo, t.tipo, t.descrizione, t.data, t.numero}.join('|');
    }
    EXPECT_EQ(lette, (QStringList{"2022|2|D|Dich.|10/01/2024|1", "2023|1|D|Dich.|10/01/2024|1",
                                  "2023|1|D|Dich.|10/01/2024|2"}));
}

TEST_F(Diari, TitoloEQuotePagateDelProgetto)
{
    EXPECT_EQ(declaration::TitoloProgetto(c.ctx()), " CORSO UNO");
    // The fixture inserts no activity for P9, so the title comes back empty although DenCorso in
    // the context still holds one.
    c->NumPratica = "P9";
    EXPECT_EQ(declaration::TitoloProgetto(c.ctx()), "");
    c->NumPratica = "P1";

    EXPECT_FALSE(declaration::EsistonoQuotePagateNelPeriodo(c.ctx()));
    Documento("000001", QVariant());
    Documento("000002", QStringLiteral("2024-04-01"));
    Quota("000001", 10, 1);
    Quota("000002", 10, 1);
    // One document has no payment date and the other was paid on 1 April, a day after the period's
    // end, so neither counts yet. Moving the end to 1 April is enough to find the second: a
    // payment on the last day is included.
    EXPECT_FALSE(declaration::EsistonoQuotePagateNelPeriodo(c.ctx()));
    c->DataFinePeriodo = QDate(2024, 4, 1);
    EXPECT_TRUE(declaration::EsistonoQuotePagateNelPeriodo(c.ctx()));
}

} // namespace
