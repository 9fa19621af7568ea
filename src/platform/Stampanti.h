#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

namespace platform {

// The system's printers, behind a seam that tests script.
struct Stampanti
{
    // The printer error of the system (a printer that cannot be reached).
    static constexpr long ErroreStampante = 482;

    // How many printers are installed; throws platform::Errore when the system cannot list them.
    std::function<int()> Conta;
    // The document names of the jobs queued on the printer, in queue order; nullopt when the
    // printer cannot be opened.
    std::function<std::optional<QStringList>(const QString& stampante)> TitoliLavori;
};

// The job titles of a printer through the CUPS job list.
std::optional<QStringList> TitoliLavoriCups(const QString& stampante);

} // namespace platform
