/*
 * Writes the generated files for three tables into a temporary folder, loads them into a trial
 * database with the program's own loaders, and creates the front page row from the result. The
 * bank details and both seats are then read back through the context and put to the final report's
 * checks, which must refuse nothing. Each stage feeds the next through the context's open
 * database, so their order matters.
 */
#include "DatiGrandi.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "basedata/Caricamento.h"
#include "basedata/CaricamentoAvvio.h"
#include "basedata/InstallaAggiorna.h"
#include "finalreport/Frontespizio.h"
#include "finalreport/RegoleFrontespizio.h"
#include "home/ServizioHome.h"
#include "platform/Database.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

namespace {

// The loaders need a progress display to report to; this one discards the reports and gives a
// fixed bar, 0 of 1.
class AvanzamentoMuto : public basedata::AvanzamentoCaricamento
{
public:
    void File(const QString&) override {}
    void Tabella(const QString&) override {}
    void TestoRecord(const QString&) override {}
    void Avanza() override {}
    int ValoreBarra() const override { return 0; }
    int MassimoBarra() const override { return 1; }
    void MostraAttesa(bool) override {}
};

// The large operator's generated files give a front page that its three windows accept as loaded:
// the home window of the large trial database opens without forcing them. Its project has an
// objective for the home window to show ("3.A.01", not "..").
TEST(DatiGrandi, IlFrontespizioDelGrandeOperatorePassaIControlliDelleSueFinestre)
{
    // Chooses both the files to write and the loading steps to run, so the two stay in agreement;
    // letter case is ignored in both places.
    const auto caricato = [](const QString& nome) {
        return nome.compare(QLatin1String("qv_oper.txt"), Qt::CaseInsensitive) == 0 ||
               nome.compare(QLatin1String("qv_compo.txt"), Qt::CaseInsensitive) == 0 ||
               nome.compare(QLatin1String("qv_proge.txt"), Qt::CaseInsensitive) == 0;
    };
    QTemporaryDir cartella;
    for (const strumenti::FileGenerato& file : strumenti::FileDatiGrandi(strumenti::DatiGrandiRidotti)) {
        if (caricato(file.nome)) {
            strumenti::ScriviFile(cartella.path(), file);
        }
    }
    supporto::ContestoDiProva c;
    supporto::DatabaseDiProva base{supporto::Contenuto::SchemaERighe};
    c->DatabaseAperto = base.Cedi();
    AvanzamentoMuto avanzamento;
    basedata::CorsaCaricamento corsa{c.ctx(), avanzamento, QString(), QString(), QString()};
    // Steps without a loader or for other files are skipped silently, so the count must reach
    // three, or a renamed file would leave a table unloaded unnoticed.
    int caricati = 0;
    for (const basedata::PassoCaricamento& passo : basedata::PassiCaricamento(basedata::CaricatoriBaseDati())) {
        if (passo.caricatore && caricato(passo.file)) {
            ASSERT_TRUE(passo.caricatore(corsa, basedata::TrovaFile(cartella.path(), passo.file), passo.tabella))
                << corsa.ErroreCaricamento.toStdString();
            ++caricati;
        }
    }
    ASSERT_EQ(caricati, 3);
    // Distinct triples are joined with commas, so equality also proves that no second objective
    // exists: another would give a text such as "3.A.01,..".
    EXPECT_EQ(c->DatabaseAperto
                  ->ValoreScalare(
                      QStringLiteral("SELECT group_concat(DISTINCT CodAsse || '.' || CodMisura || '.' || "
                                     "CodAzione) FROM Corsi"))
                  .toString(),
              QStringLiteral("3.A.01"));
    // Set before the row is created, because the calls below receive only the context.
    c->GrupOpe = QStringLiteral("B");
    c->Operatore = QStringLiteral("9001");
    c->AnnGest = QStringLiteral("2021");
    c->NumPratica = QStringLiteral("BENCH-0001");
    home::CreaRigaFrontespizio(*c);

    const finalreport::DatiBancari banca =
        finalreport::ApplicaRegolaIban(finalreport::LeggiDatiBancari(*c).dati).dati;
    const auto rifiutoBanca = finalreport::ControllaDatiBancari(banca);
    // The refusal's text is read only when the expectation fails, so an empty optional is never
    // dereferenced.
    EXPECT_FALSE(rifiutoBanca.has_value()) << rifiutoBanca->testo.toStdString();
    for (const finalreport::TipoSede tipo : {finalreport::TipoSede::Legale, finalreport::TipoSede::Amministrativa}) {
        finalreport::DatiSede sede = finalreport::LeggiSede(*c, tipo).dati;
        // Changes the seat in place, so it comes before the check.
        finalreport::UnisciPrefissoCaricamento(sede);
        const auto rifiuto = finalreport::VerificaDatiSede(tipo, sede);
        EXPECT_FALSE(rifiuto.has_value()) << rifiuto->testo.toStdString();
        // The seat's commune is one the pickers know.
        EXPECT_TRUE(c->DatabaseAperto->ValoreScalare(QStringLiteral("SELECT 1 FROM Comuni WHERE CodComune = ?"),
                                                     {sede.codComune})
                        .isValid());
    }
}

} // namespace
