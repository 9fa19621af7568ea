#pragma once

#include <memory>

#include <QTextDocument>

#include "platform/Report.h"

namespace prova {

// The report control of the check-list window, its preview written as a PDF file instead; the
// text of the page laid out is kept, to be compared with the printed one.
class ReportPdf : public platform::Report
{
public:
    ReportPdf(platform::Contesto& ctx, QString percorso) : platform::Report(ctx), m_percorso(std::move(percorso)) {}
    QString testo;

protected:
    void MostraAnteprima(std::unique_ptr<QTextDocument> documento, bool orizzontale) override
    {
        testo = documento->toPlainText();
        ScriviPdf(*documento, m_percorso, orizzontale);
    }

private:
    QString m_percorso;
};

} // namespace prova
