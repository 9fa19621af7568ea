#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// The text of a page as the embedded browser shows it.
struct TestoPagina
{
    bool caricata = false; // false: the page could not be shown (no network, refused, time-out)
    QString testo;
    // Why no page could be shown when the browser itself is missing, in the user's words.
    QString errore;
};

// The embedded browser of a window, as the identity login uses it: open an address, wait until
// the page has loaded (at most the given seconds) and read the text it shows.
class PaginaWeb
{
public:
    virtual ~PaginaWeb() = default;
    virtual TestoPagina Apri(const QUrl& indirizzo, int secondiAttesa) = 0;
};

} // namespace platform
