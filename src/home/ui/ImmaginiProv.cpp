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
    // One empty place per province: a window shows one logo, so each is read when first asked for.
    m_loghi = QList<QPixmap>(Province().size());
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
    if (m_loghi.at(indice).isNull()) {
        // The format named: only its plugin is loaded.
        m_loghi[indice] = QPixmap(QDir(m_cartella).filePath(provincia + QStringLiteral(".gif")), "GIF");
    }
    return m_loghi.at(indice);
}

void ImmaginiProv::Scarica()
{
    m_loghi.clear();
    m_caricate = false;
}

} // namespace home
