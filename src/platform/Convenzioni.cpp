#include "platform/Convenzioni.h"

namespace platform {

QLocale LocaleProgramma()
{
    // Built once: copies share it, and long prints ask for it at every cell.
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    return italiano;
}

void ImpostaLocaleProgramma()
{
    QLocale::setDefault(LocaleProgramma());
}

QString TestoData(const QDate& data)
{
    return data.isValid() ? data.toString(FormatoData) : QString();
}

} // namespace platform
