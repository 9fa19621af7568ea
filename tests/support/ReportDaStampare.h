#pragma once

#include <memory>

#include <QTextDocument>

#include "platform/Report.h"

namespace supporto {

// The runner that keeps the document its preview would show, as the template gave it (no device has laid
// it out yet), to print it on a writer or a printer of any resolution.
class ReportDaStampare : public platform::Report
{
public:
    using Report::Report;

    std::unique_ptr<QTextDocument> documento;
    bool orizzontale = false;

protected:
    void MostraAnteprima(std::unique_ptr<QTextDocument> pagina, bool orizzontaleDaMostrare) override
    {
        documento = std::move(pagina);
        orizzontale = orizzontaleDaMostrare;
    }
};

} // namespace supporto
