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

QString TestoDimensione(quint64 byte)
{
    if (byte < (1u << 20)) {
        return LocaleProgramma().toString(static_cast<qulonglong>((byte + 1023) >> 10)) +
               QStringLiteral(" KB");
    }
    return LocaleProgramma().toString(static_cast<qulonglong>((byte + (1u << 20) - 1) >> 20)) +
           QStringLiteral(" MB");
}

} // namespace platform
