#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <quazip/quazip.h>

#include "platform/Errore.h"
#include "platform/FoglioCalcolo.h"

namespace {

const QString Modello = QStringLiteral(ORVALDA_CARTELLA_RISORSE "/RiservatoAiRevisoriQV.xlsx");

QStringList PartiZip(const QString& percorso)
{
    QuaZip zip(percorso);
    if (!zip.open(QuaZip::mdUnzip)) {
        return {};
    }
    return zip.getFileNameList();
}

} // namespace

TEST(FoglioCalcolo, IlModelloSpeditoSiApreConLaRigaDiIntestazione)
{
    platform::FoglioCalcolo cartella(Modello);
    ASSERT_EQ(cartella.NumeroFogli(), 1);
    EXPECT_EQ(cartella.NomeFoglio(1), QStringLiteral("QuoteParte"));
    EXPECT_EQ(cartella.UltimaRiga(1), 1);
    EXPECT_EQ(cartella.UltimaColonna(1), 26);
    EXPECT_EQ(cartella.Cella(1, "A1").toString(), QStringLiteral("Titolare"));
    EXPECT_EQ(cartella.Cella(1, "T1").toString(), QStringLiteral("Modalità di pagamento"));
    EXPECT_FALSE(cartella.Cella(1, "A2").isValid());
}

TEST(FoglioCalcolo, ScriveELeggeTestiNumeriEDateESalvaUnoXlsxCompleto)
{
    QTemporaryDir cartellaTemporanea;
    const QString uscita = cartellaTemporanea.filePath("prova.xlsx");
    {
        platform::FoglioCalcolo cartella(Modello);
        cartella.ScriviTesto(1, "B3", QStringLiteral("l'àncora & <sede>"));
        cartella.ScriviNumero(1, "C3", 1234.5);
        cartella.ScriviNumero(1, "AA2", -0.1);
        cartella.ScriviData(1, "A3", QDate(2019, 2, 28));
        // A cell written before an existing one of its row keeps the row in column order.
        cartella.ScriviTesto(1, "A1", QStringLiteral("Nuovo titolo"));
        cartella.Salva(uscita);
    }
    // The parts a spreadsheet program needs are all there.
    const QStringList parti = PartiZip(uscita);
    for (const char* parte : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                              "xl/_rels/workbook.xml.rels", "xl/styles.xml", "xl/worksheets/sheet1.xml"}) {
        EXPECT_TRUE(parti.contains(QString::fromLatin1(parte))) << parte;
    }
    platform::FoglioCalcolo riletta(uscita);
    EXPECT_EQ(riletta.Cella(1, "B3").toString(), QStringLiteral("l'àncora & <sede>"));
    EXPECT_EQ(riletta.Cella(1, "C3").toDouble(), 1234.5);
    EXPECT_EQ(riletta.Cella(1, "AA2").toDouble(), -0.1);
    EXPECT_EQ(riletta.Cella(1, "A3").toDate(), QDate(2019, 2, 28));
    EXPECT_EQ(riletta.Cella(1, "A1").toString(), QStringLiteral("Nuovo titolo"));
    EXPECT_EQ(riletta.Cella(1, "B1").toString(), QStringLiteral("Sede"));
    EXPECT_EQ(riletta.UltimaRiga(1), 3);
    EXPECT_EQ(riletta.UltimaColonna(1), 27);
}

TEST(FoglioCalcolo, FileMancanteONonValidoSonoErrori)
{
    QTemporaryDir cartella;
    EXPECT_THROW(platform::FoglioCalcolo(cartella.filePath("manca.xlsx")), platform::Errore);
    QFile finto(cartella.filePath("finto.xlsx"));
    ASSERT_TRUE(finto.open(QIODevice::WriteOnly));
    finto.write("non sono un archivio zip");
    finto.close();
    try {
        platform::FoglioCalcolo foglio(finto.fileName());
        FAIL() << "aperto";
    } catch (const platform::Errore& errore) {
        EXPECT_EQ(errore.Numero(), platform::FoglioCalcolo::ErroreCartella);
    }
    platform::FoglioCalcolo buono(Modello);
    EXPECT_THROW(buono.Cella(2, "A1"), platform::Errore);
    EXPECT_THROW(buono.ScriviTesto(1, "1A", "x"), platform::Errore);
}

TEST(FoglioCalcolo, Colonne)
{
    EXPECT_EQ(platform::FoglioCalcolo::LettereColonna(1), QStringLiteral("A"));
    EXPECT_EQ(platform::FoglioCalcolo::LettereColonna(26), QStringLiteral("Z"));
    EXPECT_EQ(platform::FoglioCalcolo::LettereColonna(27), QStringLiteral("AA"));
    EXPECT_EQ(platform::FoglioCalcolo::NumeroColonna(QStringLiteral("AZ9")), 52);
}
