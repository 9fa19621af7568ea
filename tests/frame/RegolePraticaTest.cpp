/*
 * Checks two lookups on project data against a database that has the schema and no rows. The tests
 * insert their own rows and then query through the same connection, one for the latest end date of
 * a project and one for the presence of a reviser request.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "frame/RegolePratica.h"
#include "support/DatabaseDiProva.h"

namespace {

class RegolePraticaTest : public ::testing::Test
{
protected:
    supporto::DatabaseDiProva d{supporto::Contenuto::Schema};
};

TEST_F(RegolePraticaTest, LeggiUltimaDataFinePrendeLaDataPiuRecenteDelleSoleAttivitaDelProgetto)
{
    // Activity 4 has the latest date of all but belongs to project 11, and activity 2 has none, so
    // project 10 must give the date of activity 1.
    d->Esegui(
        QStringLiteral("INSERT INTO Corsi (IdAttivita, IdCorsoPrincipale, DataFine) VALUES "
                       "(1, 10, '2019-12-31'), (2, 10, NULL), (3, 10, '2019-03-01'), (4, 11, '2020-06-30')"));

    EXPECT_EQ(frame::LeggiUltimaDataFine(d.db(), 10), QVariant(QDate(2019, 12, 31)));
    EXPECT_FALSE(frame::LeggiUltimaDataFine(d.db(), 99).isValid());
}

TEST_F(RegolePraticaTest, EsisteRichiestaRevisorePraticaSoloConUnaDataRichiesta)
{
    d->Esegui(QStringLiteral(
        "INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica, DataRichiestaRevisore) "
        "VALUES ('A', 1, '2019', 'NULLA', NULL), ('A', 1, '2019', 'VUOTA', ''), "
        "('A', 1, '2019', 'P''1', '01/02/2020')"));
    const struct
    {
        const char* numPratica;
        bool attesa;
    } casi[] = {
        {"NULLA", false}, {"VUOTA", false}, {"P'1", true}, {"SENZA RIGA", false}, {"P' OR ''='", false}};
    for (const auto& caso : casi) {
        EXPECT_EQ(frame::EsisteRichiestaRevisorePratica(d.db(), QString::fromUtf8(caso.numPratica)),
                  caso.attesa)
            << caso.numPratica;
    }
}

} // namespace
