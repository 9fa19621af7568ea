#include "platform/Stampanti.h"

#include <cups/cups.h>

namespace platform {

std::optional<QStringList> TitoliLavoriCups(const QString& stampante)
{
    const QByteArray nome = stampante.toUtf8();
    cups_dest_t* destinazioni = nullptr;
    const int numero = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinazioni);
    const bool esiste = cupsGetDest(nome.constData(), nullptr, numero, destinazioni) != nullptr;
    cupsFreeDests(numero, destinazioni);
    if (!esiste) {
        return std::nullopt;
    }
    cups_job_t* lavori = nullptr;
    const int quanti = cupsGetJobs2(CUPS_HTTP_DEFAULT, &lavori, nome.constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    if (quanti < 0) {
        return std::nullopt;
    }
    QStringList titoli;
    for (int i = 0; i < quanti; ++i) {
        titoli << QString::fromUtf8(lavori[i].title);
    }
    cupsFreeJobs(quanti, lavori);
    return titoli;
}

} // namespace platform
