/*
 * Checks a call key against a fixed list held in the code, so handling a further call means adding
 * its key here and rebuilding.
 */
#include "rules/BandiGestiti.h"

#include <QStringList>

namespace rules {

bool VerificaBandoGestito(const QString& bando)
{
    // Built on the first call and kept for later ones. The ascending order is for the reader:
    // contains compares entry after entry, so a new key may go anywhere. It needs its leading
    // zero, since "3-2021" does not match "03-2021".
    static const QStringList gestiti = {
        QStringLiteral("03-2021"), QStringLiteral("12-2017"), QStringLiteral("12-2021"),
        QStringLiteral("14-2002"), QStringLiteral("14-2005"), QStringLiteral("14-2009"),
        QStringLiteral("14-2010"), QStringLiteral("14-2011"), QStringLiteral("14-2012"),
        QStringLiteral("14-2013"), QStringLiteral("14-2015"), QStringLiteral("18-2017"),
        QStringLiteral("18-2021"), QStringLiteral("22-2017"), QStringLiteral("22-2018"),
        QStringLiteral("22-2019"), QStringLiteral("22-2020"), QStringLiteral("22-2021"),
        QStringLiteral("22-2022"), QStringLiteral("22-2023"), QStringLiteral("30-2019"),
        QStringLiteral("30-2020"), QStringLiteral("30-2021"), QStringLiteral("30-2022"),
        QStringLiteral("30-2023"), QStringLiteral("34-2019"), QStringLiteral("35-2020"),
        QStringLiteral("47-2014"), QStringLiteral("55-2017"), QStringLiteral("55-2018"),
        QStringLiteral("63-2013"), QStringLiteral("64-2011"), QStringLiteral("64-2013"),
        QStringLiteral("71-2014"), QStringLiteral("71-2016"), QStringLiteral("71-2019"),
        QStringLiteral("71-2021"),
    };
    return gestiti.contains(bando);
}

} // namespace rules
