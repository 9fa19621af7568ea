#include "platform/Convenzioni.h"

#include <gtest/gtest.h>

#include "support/LocaleTemporaneo.h"

namespace {

using supporto::LocaleTemporaneo;

TEST(Convenzioni, NumeriEDateItaliani)
{
    const QLocale locale = platform::LocaleProgramma();
    EXPECT_EQ(locale.decimalPoint(), ",");
    EXPECT_EQ(locale.groupSeparator(), ".");
    EXPECT_EQ(locale.toString(1234567.891, 'f', 2), "1.234.567,89");
    EXPECT_EQ(platform::TestoData(QDate(2023, 3, 15)), "15/03/2023");
    EXPECT_EQ(platform::TestoData(QDate()), "");
}

// Run again by CTest in processes started with the C, en_GB and it_IT locales (ORVALDA_MACCHINA
// names the machine's locale there): whatever the machine, the start makes the program's locale the
// default, as the program's own start does.
TEST(Convenzioni, LAvvioLaRendePredefinitaSuOgniMacchina)
{
    if (qEnvironmentVariableIsSet("ORVALDA_MACCHINA")) {
        EXPECT_EQ(QLocale::system().name(), qEnvironmentVariable("ORVALDA_MACCHINA"));
    }
    EXPECT_EQ(QLocale(), platform::LocaleProgramma());
    for (const QLocale& macchina : LocaleTemporaneo::Macchine()) {
        LocaleTemporaneo guardia(macchina);
        platform::ImpostaLocaleProgramma();
        EXPECT_EQ(QLocale(), platform::LocaleProgramma()) << macchina.name().toStdString();
        EXPECT_EQ(QLocale().toString(QDate(2023, 3, 15), platform::FormatoData), "15/03/2023");
    }
}

} // namespace
