#include "transmission/TotaliSpese.h"

#include <gtest/gtest.h>

#include "RendicontoDiProva.h"
#include "platform/Database.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

namespace {

// Operator A 123 with projects of the years 1996, 1997, 1998 (two activities) and 2000, and a
// project of another operator; shares of quarter "2" of 1998 on the 1997 and 1998 projects, with
// documents paid (Stato 1), not paid (Stato 2) and missing from the document list, one share
// without amount, and shares of other quarters and years.
class Totali
{
public:
    Totali()
    {
        c->DatabaseAperto = base.Cedi();
        c->GrupOpe = QStringLiteral("A");
        c->Operatore = QStringLiteral("123");
        Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, CodObiet, CodAsse, "
               "CodSubAsse, NumPratica, NumDetermina, DataDetermina) VALUES "
               "(1, 'A', 123, 5, '1998', NULL, 'E1', NULL, 'P98', 'D98', '10/02/1998'), "
               "(2, 'A', 123, 5, '1998', NULL, 'E1', NULL, 'P98', 'D98', '10/02/1998'), "
               "(3, 'A', 123, 5, '1997', '3', 'E1', '2', 'P97', 'D97', '10/02/1997'), "
               "(4, 'A', 123, 6, '2000', '3', 'E2', '1', 'P00', 'D00', '10/02/2000'), "
               "(5, 'A', 123, 5, '1996', '3', 'E1', '1', 'P96', 'D96', '10/02/1996'), "
               "(6, 'A', 999, 5, '1998', '3', 'E1', '1', 'PX', 'DX', '10/02/1998')");
        Esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, AnnoSolare, ProgrGiustificativo, IdAttivita, "
               "AnnoSolareQP, CodTrimestre, QuotaParte) VALUES "
               "('A', 123, '1998', '000001', 1, '1998', '2', 100.1), "
               "('A', 123, '1998', '000002', 2, '1998', '2', 200.2), "
               "('A', 123, '1998', '000003', 2, '1998', '2', NULL), "
               "('A', 123, '1998', '000004', 3, '1998', '2', 50), "
               "('A', 123, '1998', '000005', 3, '1998', '2', 7), "
               "('A', 123, '1998', '000001', 1, '1998', '3', 1000), "
               "('A', 123, '1999', '000001', 1, '1999', '2', 2000), "
               "('A', 999, '1998', '000001', 6, '1998', '2', 3000)");
        Esegui(
            "INSERT INTO ElencoGiustif (GrupOpe, Operatore, AnnoSolare, ProgrGiustificativo, Stato) VALUES "
            "('A', 123, '1998', '000001', 1), ('A', 123, '1998', '000002', 1), ('A', 123, '1998', '000003', "
            "1), "
            "('A', 123, '1998', '000004', 2), ('A', 999, '1998', '000001', 1)");
    }

    void Esegui(const char* sql) { c->DatabaseAperto->Esegui(QString::fromUtf8(sql)); }
    QStringList Righe(const char* tabella)
    {
        return prova::Righe(
            *c->DatabaseAperto,
            QStringLiteral("SELECT CodDiret, AnnGest, CodObiet, CodAsse, CodSubAsse, NumPratica, "
                           "NumDetermina, DataDetermina, TotaleSpesa FROM %1 ORDER BY rowid")
                .arg(QLatin1String(tabella)));
    }

    supporto::DatabaseDiProva base{supporto::Contenuto::Schema};
    supporto::ContestoDiProva c;
};

const QString P96 = QStringLiteral("5|1996|3|E1|1|P96|D96|10/02/1996|");
const QString P97 = QStringLiteral("5|1997|3|E1|2|P97|D97|10/02/1997|");
const QString P98 = QStringLiteral("5|1998|<NULL>|E1|<NULL>|P98|D98|10/02/1998|");
const QString P00 = QStringLiteral("6|2000|3|E2|1|P00|D00|10/02/2000|");

// For 1998 the projects of 1997 to 1999 without shares are added; the keys with shares come first,
// each once, and a share without amount counts 0.
TEST(CaricaRptTotaliSpese, Anno1998)
{
    Totali t;
    transmission::CaricaRptTotaliSpese(*t.c, QStringLiteral("1998"), QStringLiteral("2"));
    EXPECT_EQ(t.Righe("RptTotaliSpese"), (QStringList{P97 + "57", P98 + "300.3"}));
    EXPECT_TRUE(t.Righe("RptTotaliSpeseQuietanzate").isEmpty());
}

// Any other year adds the projects from 1999 on, compared as texts.
TEST(CaricaRptTotaliSpese, AltriAnni)
{
    Totali t;
    transmission::CaricaRptTotaliSpese(*t.c, QStringLiteral("1999"), QStringLiteral("2"));
    EXPECT_EQ(t.Righe("RptTotaliSpese"), (QStringList{P98 + "2000", P00 + "0"}));
}

// A second run appends the keys with shares again and retotals every row with its own quarter;
// a key without shares in it gets 0, and a key already present is not added by the year pass.
TEST(CaricaRptTotaliSpese, UnaSecondaCorsaAccodaERitotalizza)
{
    Totali t;
    transmission::CaricaRptTotaliSpese(*t.c, QStringLiteral("1998"), QStringLiteral("2"));
    transmission::CaricaRptTotaliSpese(*t.c, QStringLiteral("1998"), QStringLiteral("3"));
    EXPECT_EQ(t.Righe("RptTotaliSpese"), (QStringList{P97 + "0", P98 + "1000", P98 + "1000"}));
    transmission::CaricaRptTotaliSpese(*t.c, QStringLiteral("2001"), QStringLiteral("1"));
    EXPECT_EQ(t.Righe("RptTotaliSpese"), (QStringList{P97 + "0", P98 + "0", P98 + "0", P00 + "0"}));
}

// Only shares whose document is listed with Stato 1 count; the others count nowhere.
TEST(CaricaRptTotaliSpeseQuietanzate, SoloDocumentiInStato1)
{
    Totali t;
    transmission::CaricaRptTotaliSpeseQuietanzate(*t.c, QStringLiteral("1998"), QStringLiteral("2"));
    EXPECT_EQ(t.Righe("RptTotaliSpeseQuietanzate"), (QStringList{P98 + "300.3", P97 + "0"}));
    EXPECT_TRUE(t.Righe("RptTotaliSpese").isEmpty());
}

} // namespace
