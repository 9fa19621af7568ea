/*
 * Checks two windows that report past transmissions: one shows a number read from
 * Rendiconti_Trasmessi, the other a grid of rows from Dichiarazioni_Trasmesse. Both are built on
 * the fixture's context, whose current project is P1, and fill their widgets while being
 * constructed. So each test inserts its rows first and builds the window afterwards.
 */
#include "declaration/ui/DiariTrasmissioni.h"

#include <optional>

#include <QLabel>
#include <QTableWidget>

#include "../DichiarazioneDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

namespace {

using declaration::DiarioTrasmDichiaraz;
using declaration::frmDiarioTrasm;

class DiariFinestre : public prova::DichiarazioneDiProva
{
protected:
    // Operator, directive, year of management, type, description and date are fixed, so rows
    // differ just by project, year, period and number. The placeholders take year and period
    // before the project, unlike the parameter order.
    void Trasmessa(const char* pratica, const char* anno, const char* periodo, int numero)
    {
        db().Esegui(
            QStringLiteral("INSERT INTO Dichiarazioni_Trasmesse (GrupOpe, Operatore, AnnoSolare, Periodo, "
                           "CodDiret, AnnGest, NumPratica, NumTrasm, TipoTrasm, Descrizione, DataTrasm) "
                           "VALUES ('Z', 9001, ?, ?, 55, '2018', ?, ?, 'D', 'Dichiarazione', '03/05/2023')"),
            {QString::fromLatin1(anno), QString::fromLatin1(periodo), QString::fromLatin1(pratica), numero});
    }
};

TEST_F(DiariFinestre, RendicontoTrasmessoDodiciVolte)
{
    {
        frmDiarioTrasm finestra(*c);
        EXPECT_EQ(finestra.windowTitle(), "Diario delle trasmissioni");
        EXPECT_EQ(finestra.lblNTrasm->text(), "0  Trasmissioni effettuate");
        // The second label pads to two digits, so no transmissions reads "00" and twelve reads
        // "12".
        EXPECT_EQ(finestra.lblNTrasm2->text(), "00");
        EXPECT_EQ(finestra.lblDirettiva->text(), " 55 ");
        EXPECT_EQ(finestra.lblAnnoGestione->text(), " 2018 ");
        EXPECT_EQ(finestra.lblNumPratica->text(), " P1 ");
    }
    // One row carrying NumTrasm 12 must show as 12: the number comes from that column, not from
    // counting rows.
    Esegui("INSERT INTO Rendiconti_Trasmessi (GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, NumTrasm) "
           "VALUES ('Z', 9001, 55, '2018', 'P1', 12)");
    frmDiarioTrasm finestra(*c);
    finestra.show();
    EXPECT_EQ(finestra.lblNTrasm->text(), "12  Trasmissioni effettuate");
    EXPECT_EQ(finestra.lblNTrasm2->text(), "12");
    supporto::Clicca(finestra, "CmdEsci");
    EXPECT_FALSE(finestra.isVisible());
}

TEST_F(DiariFinestre, DichiarazioniTrasmesseInOrdineDiPeriodo)
{
    {
        DiarioTrasmDichiaraz vuoto(*c);
        EXPECT_EQ(vuoto.FlexGrTrasmissioni->rowCount(), 1); // the header only
    }
    // Inserted out of order on purpose: the grid must sort by year, period and number, putting
    // 2022 first. The P2 row must stay out, which leaves the header plus three rows.
    Trasmessa("P1", "2023", "1", 1);
    Trasmessa("P1", "2022", "2", 1);
    Trasmessa("P1", "2023", "1", 2);
    Trasmessa("P2", "2021", "1", 1);
    DiarioTrasmDichiaraz finestra(*c);
    EXPECT_EQ(finestra.windowTitle(), "Diario Trasmissioni Dichiarazioni");
    QTableWidget* griglia = finestra.FlexGrTrasmissioni;
    ASSERT_EQ(griglia->rowCount(), 4);
    ASSERT_EQ(griglia->columnCount(), 7);
    QStringList intestazione;
    for (int colonna = 0; colonna < 7; ++colonna) {
        intestazione << griglia->item(0, colonna)->text();
        // Column 0 has an empty heading, so its style is not checked.
        if (colonna > 0) {
            EXPECT_TRUE(griglia->item(0, colonna)->font().bold());
            EXPECT_EQ(griglia->item(0, colonna)->background().color(), QColor(255, 255, 192));
        }
    }
    EXPECT_EQ(intestazione.join('|'), "|Anno Solare|Periodo |Tipo |Descrizione     |Data     |Num. Trasm");
    QStringList righe;
    for (int riga = 1; riga < 4; ++riga) {
        QStringList valori;
        for (int colonna = 1; colonna < 7; ++colonna) {
            valori << griglia->item(riga, colonna)->text();
        }
        righe << valori.join('|');
    }
    EXPECT_EQ(righe,
              (QStringList{"2022|2|D|Dichiarazione|03/05/2023|1", "2023|1|D|Dichiarazione|03/05/2023|1",
                           "2023|1|D|Dichiarazione|03/05/2023|2"}));
    // At 15 twips to the pixel, 3000 / 15 = 200.
    EXPECT_EQ(griglia->columnWidth(4), 200); // 3000 twips
}

TEST_F(DiariFinestre, Impaginazione)
{
    Trasmessa("P1", "2023", "1", 1);
    for (const bool grandi : {false, true}) {
        // Declared before the windows, so the enlarged fonts outlive them in the second pass; in
        // the first pass it stays empty.
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        frmDiarioTrasm rendiconto(*c);
        supporto::VerificaImpaginazione(rendiconto, QStringLiteral("rendiconto"));
        DiarioTrasmDichiaraz dichiarazioni(*c);
        supporto::VerificaImpaginazione(dichiarazioni, QStringLiteral("dichiarazioni"));
    }
}

} // namespace
