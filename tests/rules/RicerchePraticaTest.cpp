/*
 * Exercises lookups made for a project: its first activity and the fields read from it, printed
 * shares, instalments, declarations, check lists, the reviewer, and whether a period lies in the
 * future. The fixture seeds two projects, and the context it inherits selects P1. Several rules
 * take the project from that context, so tests change c->NumPratica to reach a project without
 * rows. Missing rows are treated differently from rule to rule: some throw platform::Errore,
 * others return 0, false or true.
 */
#include "rules/RicerchePratica.h"

#include "ProgettoDiProva.h"
#include "frame/SelezioneCorrente.h"

namespace {

using prova::ProgettoDiProva;

class RicerchePratica : public ProgettoDiProva
{
protected:
    // Activity 12 leaves CodiceCUP and IdOperazione NULL to show how the readers treat NULL, while
    // activity 10, second in order, has both filled.
    RicerchePratica()
    {
        // The first activity of P1 is 12 (lowest ProgrAttivita), whatever the insertion order.
        Esegui("INSERT INTO Corsi (IdAttivita, NumPratica, AnnGest, ProgrAttivita, CodiceCUP, DenCorso, "
               "IdOperazione) "
               "VALUES (10, 'P1', '2018', 2, 'CUP10', 'SECONDO', 501), (12, 'P1', '2018', 1, NULL, 'PRIMO', "
               "NULL), "
               "(13, 'P2', '2018', 1, 'CUP13', 'ALTRO', 700)");
    }
    void CheckList(int operazione, const char* periodo, const char* completa)
    {
        // A new CodItem for each row keeps several items of one operation and period distinct.
        ++m_voce;
        db().Esegui(QStringLiteral(
                        "INSERT INTO OperazioneCheckList (IdOperazione, Periodo, CodItem, DescControllo, "
                        "IdIndice, CodIndice, IdIndicatore, CodIndicatore, NumCheckList, CodTipoCheckList, "
                        "FlagLuogoControllo, Id_Convenzione, FlagStampata, FlagBloccante, VoceCompleta) "
                        "VALUES (?, ?, ?, 'x', 1, 'I', 1, 'C', 1, 'T', 'L', 1, 'N', 'N', ?)"),
                    {operazione, QString::fromLatin1(periodo), m_voce, QString::fromLatin1(completa)});
    }
    int m_voce = 0;
};

} // namespace

TEST_F(RicerchePratica, PrimaAttivitaDelProgetto)
{
    EXPECT_EQ(frame::PrimaAttivitaPratica(db(), "P1"), 12);
    EXPECT_EQ(frame::PrimaAttivitaPratica(db(), "P9"), 0);
    Esegui("UPDATE Corsi SET ProgrAttivita = 2 WHERE IdAttivita = 12");
    EXPECT_EQ(frame::PrimaAttivitaPratica(db(), "P1"), 10); // same ProgrAttivita: lowest id
    // The two leading blanks are part of the value returned. The readers now follow the tie-break
    // to activity 10.
    EXPECT_EQ(rules::LeggiCodiceCUP(c.ctx()), "  CUP10");
    EXPECT_EQ(rules::LeggiDenCorso(c.ctx()), "  SECONDO");
    EXPECT_EQ(rules::LeggiIdOperazione(c.ctx()), 501);
}

TEST_F(RicerchePratica, CampiDellaPrimaAttivita)
{
    // The context has activity 10 selected, yet the values are those of 12: the readers go by the
    // project's first activity. A NULL text leaves just the two blanks, and a NULL operation gives
    // 0.
    EXPECT_EQ(rules::LeggiCodiceCUP(c.ctx()), "  ");
    EXPECT_EQ(rules::LeggiDenCorso(c.ctx()), "  PRIMO");
    EXPECT_EQ(rules::LeggiIdOperazione(c.ctx()), 0);
    c->NumPratica = "P9";
    // Each lambda has its own type, so the list needs std::function to hold both. An absent
    // project is an error, unlike a NULL field.
    for (const auto& lettura : {std::function<void()>([this] { rules::LeggiCodiceCUP(c.ctx()); }),
                                std::function<void()>([this] { rules::LeggiIdOperazione(c.ctx()); })}) {
        try {
            lettura();
            ADD_FAILURE() << "no error";
        } catch (const platform::Errore& errore) {
            EXPECT_EQ(errore.Numero(), platform::Errore::NessunRecordCorrente);
        }
    }
    Esegui(
        "INSERT INTO OperazioneNumCheckList (IdOperazione, Periodo, NumCheckList, AssePor4, IdConvenzione, "
        "Denominazione, ImportoApprovato) VALUES (501, '1', 1, 'A', 4242, 'X', 0)");
    EXPECT_EQ(rules::LeggiIdConvenzione(c.ctx(), 501), 4242);
    EXPECT_THROW(rules::LeggiIdConvenzione(c.ctx(), 502), platform::Errore);
    EXPECT_TRUE(rules::VerificaVociCheckList());
}

TEST_F(RicerchePratica, QuoteRateEDichiarazioni)
{
    // The null receipt date is stored as NULL, and PeriodoStampato takes the default VUOTO, which
    // counts as not printed.
    Quota("000001", 1, nullptr, 17, 1, 5.0);
    EXPECT_FALSE(rules::EsistonoQuoteStampate(c.ctx(), "000001"));
    // A frozen share of another operator with the same number counts too.
    Esegui(
        "INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
        "Cod_VoceCosto, QuotaParteEuro, PeriodoStampato) VALUES ('A', 1, '000001', 99, 17, 1, 1, '2019-1')");
    EXPECT_TRUE(rules::EsistonoQuoteStampate(c.ctx(), "000001"));

    EXPECT_TRUE(rules::MancanoRatePratica(c.ctx(), "P1"));
    Esegui("INSERT INTO PraticaRata (NumPratica, TipoRata, ProgrRata, ImportoRata, IdConvenzione) "
           "VALUES ('P1', 'A', 1, 10, 1)");
    EXPECT_FALSE(rules::MancanoRatePratica(c.ctx(), "P1"));

    EXPECT_FALSE(rules::EsisteDichiarazioneStampata(c.ctx()));
    Esegui("INSERT INTO Dichiarazioni_Stampate (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, AnnGest, "
           "NumPratica) VALUES ('Z', 9001, '2019', '1', 55, '2018', 'P1')");
    // The row is for period 1 while the context still says 2, and a print of another period does
    // not count.
    EXPECT_FALSE(rules::EsisteDichiarazioneStampata(c.ctx()));
    c->Periodo = "1";
    EXPECT_TRUE(rules::EsisteDichiarazioneStampata(c.ctx()));
}

TEST_F(RicerchePratica, CheckListCompleta)
{
    // Activity 12 has no operation and does not count.
    CheckList(501, "1", "S");
    // The project argument has no effect: P1 comes from the context.
    EXPECT_TRUE(rules::VerificaCheckListCompleta(c.ctx(), "ignorato", "1"));
    EXPECT_FALSE(rules::VerificaCheckListCompleta(c.ctx(), "P1", "2")); // no items for the period
    CheckList(501, "1", "N");
    EXPECT_FALSE(rules::VerificaCheckListCompleta(c.ctx(), "P1", "1"));
    c->NumPratica = "P9";
    // A project without activities has nothing incomplete, so the answer is true, whereas an
    // operation without items for the period gives false above.
    EXPECT_TRUE(rules::VerificaCheckListCompleta(c.ctx(), "P9", "1"));
}

TEST_F(RicerchePratica, Revisore)
{
    // Having no Rendiconti row at all is an error, not a negative answer.
    EXPECT_THROW(rules::EsisteRevisore(c.ctx(), "P1"), platform::Errore);
    Esegui("INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica, IdRevisore) VALUES "
           "('Z', 9001, '2018', 'P1', '')");
    EXPECT_FALSE(rules::EsisteRevisore(c.ctx(), "P1"));
    Esegui("UPDATE Rendiconti SET IdRevisore = 'R1'");
    EXPECT_TRUE(rules::EsisteRevisore(c.ctx(), "P1"));
}

// The test clock says 14 March 2026.
TEST_F(RicerchePratica, PeriodoFuturoSecondoIlTipoDiPeriodoDelBando)
{
    struct Caso
    {
        int periodiAnnui;
        const char* anno;
        const char* periodo;
        bool futuro;
    };
    // The number of Periodi_Dichiarazione rows for the call sets the length of a period, and no
    // rows behave like three. A period is future if it begins after today: with 6 rows, period 2
    // begins on 1 March, before the 14th, so false; period 3 begins on 1 May, so true.
    const Caso casi[] = {
        {0, "2026", "1", false}, {0, "2026", "2", true}, {0, "2025", "3", false}, {0, "2027", "1", true},
        {3, "2026", "1", false}, {3, "2026", "2", true}, {2, "2026", "1", false}, {2, "2026", "2", true},
        {6, "2026", "2", false}, {6, "2026", "3", true}, {4, "2026", "1", false}, {4, "2026", "2", true},
        {0, "", "", false},      {0, "2026", "", false},
    };
    for (const Caso& caso : casi) {
        Esegui("DELETE FROM Periodi_Dichiarazione");
        for (int p = 1; p <= caso.periodiAnnui; ++p) {
            db().Esegui(
                QStringLiteral("INSERT INTO Periodi_Dichiarazione (CodDiret, AnnGest, Periodo) VALUES "
                               "(55, '2018', ?)"),
                {p});
        }
        c->AnnoSolare = QString::fromLatin1(caso.anno);
        c->Periodo = QString::fromLatin1(caso.periodo);
        EXPECT_EQ(rules::VerificaPeriodoFuturo(c.ctx()), caso.futuro)
            << caso.periodiAnnui << " " << caso.anno << "/" << caso.periodo;
    }
    // A four-monthly third period is future until the end of August.
    Esegui("DELETE FROM Periodi_Dichiarazione");
    c->AnnoSolare = "2026";
    c->Periodo = "3";
    // Replacing the clock tests the edge: period 3 begins on 1 September, and from midnight of
    // that day it is no longer future.
    c->Adesso = [] { return QDateTime(QDate(2026, 8, 31), QTime(23, 0)); };
    EXPECT_TRUE(rules::VerificaPeriodoFuturo(c.ctx()));
    c->Adesso = [] { return QDateTime(QDate(2026, 9, 1), QTime(0, 0)); };
    EXPECT_FALSE(rules::VerificaPeriodoFuturo(c.ctx()));
}
