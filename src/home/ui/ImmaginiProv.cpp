#include "home/ui/ImmaginiProv.h"

#include <QDir>

namespace home {

const QStringList& ImmaginiProv::Province()
{
    static const QStringList province = {QStringLiteral("ZZ"), QStringLiteral("ZY"), QStringLiteral("ZX"),
                                         QStringLiteral("ZW"), QStringLiteral("ZV"), QStringLiteral("ZU"),
                                         QStringLiteral("ZT"), QStringLiteral("ZS")};
    return province;
}

void ImmaginiProv::Carica()
{
    m_loghi.clear();
    for (const QString& provincia : Province()) {
        m_loghi << QPixmap(QDir(m_cartella).filePath(provincia + QStringLiteral(".gif")));
    }
    m_caricate = true;
}

QPixmap ImmaginiProv::Logo(const QString& provincia)
{
    const auto indice = Province().indexOf(provincia);
    if (provincia.isEmpty() || indice < 0) {
        return {};
    }
    if (!m_caricate) {
        Carica();
    }
    return m_loghi.at(indice);
}

void ImmaginiProv::Scarica()
{
    m_loghi.clear();
    m_caricate = false;
}

} // namespace home
