#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTextDocument>

#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/Report.h"
#include "support/ContestoDiProva.h"
#include "support/DemoDiProva.h"
#include "support/TestoStampato.h"

namespace {

// Every report file the program ships, printed from the demo database with all its rows: no
// heading, code, amount, date or other word breaks over two lines; then with documents whose
// description and supplier hold a word too long for any column: those words alone break, and
// nothing lies beyond the page's edge.
TEST(ReportDemo, OgniStampaTieneIntereLeSueParole)
{
    QTemporaryDir dati;
    supporto::ContestoDiProva c;
    ASSERT_TRUE(supporto::ApriDemo(c, dati));
    const QString contratto = QStringLiteral("CONTRATTO_DI_FORNITURA_N_0001234_DEL_01_03_2021_PROTOCOLLO");
    const QString fornitore = QStringLiteral("FORNITORE_FITTIZIO_SRL_UNIPERSONALE_SEDE_LEGALE_IN_ROMA");
    const QDir cartella(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report"));
    const QStringList nomi = cartella.entryList({QStringLiteral("*.rpt")});
    ASSERT_GE(nomi.size(), 19);
    for (const bool paroleLunghe : {false, true}) {
        if (paroleLunghe) {
            c->DatabaseAperto->Esegui(QStringLiteral("UPDATE Giustificativi SET Descrizione = Descrizione || ' ' || ?, "
                                                     "Riferimento = Riferimento || ' ' || ?"),
                                      {contratto, fornitore});
        }
        for (const QString& nome : nomi) {
            SCOPED_TRACE(nome.toStdString() + (paroleLunghe ? ", parole lunghe" : ""));
            platform::Report report(*c);
            report.destinazione = platform::Report::Destinazione::FilePdf;
            report.filePdf = QDir(dati.path()).filePath(QStringLiteral("stampa.pdf"));
            report.nomeFileReport = cartella.filePath(nome);
            if (nome == QLatin1String("RPT_CONTO_ECONOMICO.rpt")) {
                report.parametriQuery = {{QStringLiteral("FINE_PERIODO"), QStringLiteral("2024-12-31")},
                                         {QStringLiteral("CODICE_PERIODO"), QStringLiteral("20242")},
                                         {QStringLiteral("ESCLUDI_60"), 0}};
            }
            ASSERT_NO_THROW(report.Esegui());
            QTextDocument documento;
            documento.setHtml(report.UltimoHtml());
            const QString stampato = supporto::TestoPdf(report.filePdf);
            ASSERT_FALSE(stampato.isEmpty());
            EXPECT_EQ(supporto::PagineOltreIlBordo(report.filePdf), QList<int>{});
            QStringList spezzate = supporto::ParoleSpezzate(documento.toPlainText(), stampato);
            spezzate.removeAll(contratto);
            spezzate.removeAll(fornitore);
            EXPECT_TRUE(spezzate.isEmpty()) << spezzate.join(QLatin1Char(' ')).toStdString();
        }
    }
}

} // namespace
