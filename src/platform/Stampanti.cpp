#include "platform/Stampanti.h"

#include <QLibrary>

#include <cups/cups.h>

namespace platform {

namespace {

// The CUPS library is loaded only when a queue is read: linked into the program, it and the
// libraries it brings (TLS, Kerberos, service discovery) would load at every start.
struct FunzioniCups
{
    decltype(&cupsGetDests2) GetDests2 = nullptr;
    decltype(&cupsGetDest) GetDest = nullptr;
    decltype(&cupsFreeDests) FreeDests = nullptr;
    decltype(&cupsGetJobs2) GetJobs2 = nullptr;
    decltype(&cupsFreeJobs) FreeJobs = nullptr;

    bool Caricate() const { return GetDests2 && GetDest && FreeDests && GetJobs2 && FreeJobs; }
};

FunzioniCups CaricaCups()
{
    QLibrary libreria(QStringLiteral("cups"), 2);
    FunzioniCups cups;
    if (!libreria.load()) {
        return cups;
    }
    cups.GetDests2 = reinterpret_cast<decltype(&cupsGetDests2)>(libreria.resolve("cupsGetDests2"));
    cups.GetDest = reinterpret_cast<decltype(&cupsGetDest)>(libreria.resolve("cupsGetDest"));
    cups.FreeDests = reinterpret_cast<decltype(&cupsFreeDests)>(libreria.resolve("cupsFreeDests"));
    cups.GetJobs2 = reinterpret_cast<decltype(&cupsGetJobs2)>(libreria.resolve("cupsGetJobs2"));
    cups.FreeJobs = reinterpret_cast<decltype(&cupsFreeJobs)>(libreria.resolve("cupsFreeJobs"));
    return cups;
}

} // namespace

std::optional<QStringList> TitoliLavoriCups(const QString& stampante)
{
    // Without the library no printer can be opened.
    const FunzioniCups cups = CaricaCups();
    if (!cups.Caricate()) {
        return std::nullopt;
    }
    const QByteArray nome = stampante.toUtf8();
    cups_dest_t* destinazioni = nullptr;
    const int numero = cups.GetDests2(CUPS_HTTP_DEFAULT, &destinazioni);
    const bool esiste = cups.GetDest(nome.constData(), nullptr, numero, destinazioni) != nullptr;
    cups.FreeDests(numero, destinazioni);
    if (!esiste) {
        return std::nullopt;
    }
    cups_job_t* lavori = nullptr;
    const int quanti = cups.GetJobs2(CUPS_HTTP_DEFAULT, &lavori, nome.constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    if (quanti < 0) {
        return std::nullopt;
    }
    QStringList titoli;
    for (int i = 0; i < quanti; ++i) {
        titoli << QString::fromUtf8(lavori[i].title);
    }
    cups.FreeJobs(quanti, lavori);
    return titoli;
}

} // namespace platform
