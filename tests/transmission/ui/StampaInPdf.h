#pragma once

#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QStringList>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "finalreport/ui/StRendiconti_P.h"
#include "platform/Report.h"
#include "support/CartellaProgramma.h"
#include "transmission/ui/StTrasm.h"

namespace prova {

// The shipped report files, copied into the program folder where the prints look for them.
inline void CopiaReport(const supporto::CartellaProgramma& cartella)
{
    const QDir report(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report"));
    for (const QString& nome : report.entryList({QStringLiteral("*.rpt")})) {
        QFile::copy(report.filePath(nome), cartella.File(nome));
    }
}

// The print window's report control with each preview written as the next PDF file of a folder.
class ReportInPdf : public platform::Report
{
public:
    ReportInPdf(platform::Contesto& ctx, QString cartella)
        : platform::Report(ctx), m_cartella(std::move(cartella))
    {}
    QStringList file;

protected:
    void MostraAnteprima(std::unique_ptr<QTextDocument> documento, bool orizzontale) override
    {
        file << QDir(m_cartella).filePath(QStringLiteral("pagina%1.pdf").arg(file.size() + 1));
        ScriviPdf(*documento, file.last(), orizzontale);
    }

private:
    QString m_cartella;
};

// Every page file was written and holds at least one page.
inline void VerificaPagine(const QStringList& file)
{
    EXPECT_FALSE(file.isEmpty());
    for (const QString& pagina : file) {
        QPdfDocument pdf;
        EXPECT_EQ(pdf.load(pagina), QPdfDocument::Error::None) << pagina.toStdString();
        EXPECT_GT(pdf.pageCount(), 0) << pagina.toStdString();
    }
}

// Makes the print dialog show the real R/1 print window, its pages going into the report's PDF
// files without the pauses between them; esito receives the outcome of each run.
inline void StampaInPdf(platform::Contesto& ctx, transmission::StTrasm& dialogo, ReportInPdf& report,
                        std::optional<finalreport::EsitoStampaR1>& esito)
{
    dialogo.StRendiconti_P = [&ctx, &dialogo, &report, &esito](const QString&) {
        finalreport::StRendiconti_P finestra(ctx, &dialogo);
        finestra.servizi.esegui = finalreport::EsecutoreProgramma(ctx, report);
        finestra.servizi.attendi = [](int) {};
        finestra.show();
        // The window starts printing once it is on the screen.
        while (!finestra.esito) {
            QCoreApplication::processEvents();
        }
        esito = finestra.esito;
        finestra.close();
    };
}

} // namespace prova
