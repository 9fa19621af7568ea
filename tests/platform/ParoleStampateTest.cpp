#include "platform/ParoleStampate.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QFont>
#include <QFontMetricsF>

namespace {

using platform::parole::Genere;

// What never breaks on a page is a number a reader reads as one (digits with the separators that belong to
// it, a sign, a percent) with whatever brackets, quotes or punctuation a text puts around it; any other word
// with digits is a code, which may break (a tax code among them).
TEST(ParoleStampate, IlGenereDiUnaParola)
{
    const struct
    {
        const char* parola;
        Genere genere;
    } casi[] = {
        {"15/03/2023", Genere::Cifre},
        {"03/2023", Genere::Cifre},
        {"1.234,56", Genere::Cifre},
        {"-12,50", Genere::Cifre},
        {"12.345.678.901,00", Genere::Cifre},
        {"25,00%", Genere::Cifre},
        {"000123", Genere::Cifre},
        {"(3)", Genere::Cifre},
        {"01234567890", Genere::Cifre},
        {"2019-000123", Genere::Cifre},
        {"(1.234.567,89)", Genere::Cifre},
        {"123.456,78.", Genere::Cifre},
        {"(-12.345,67),", Genere::Cifre},
        {"15/03/2023.", Genere::Cifre},
        {"\u00AB1.234.567.890.123,45\u00BB;", Genere::Cifre},
        {"RSSMRA80A01H501U", Genere::Codice},
        {"1001_A9001_CIF", Genere::Codice},
        {"1001_9001", Genere::Codice},
        {"FT-A-4/2019-PROT-000123", Genere::Codice},
        {"IT60X0542811101000000123456", Genere::Codice},
        {"15/03/2023-RATA", Genere::Codice},
        {"FORMAZIONE", Genere::Testo},
        {"(FITTIZIO)", Genere::Testo},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(platform::parole::GenereDi(QString::fromUtf8(caso.parola)), caso.genere) << caso.parola;
    }
}

// The readable room of a word is its widest six letters wherever they stand, all of a shorter word.
TEST(ParoleStampate, LaLarghezzaLeggibileEQuellaDelleSeiLetterePiuLarghe)
{
    QFont carattere(QStringLiteral("DejaVu Sans"));
    carattere.setPointSizeF(9);
    const QFontMetricsF metrica(carattere);
    const auto Leggibile = [&metrica](const char* parola) {
        return platform::parole::LarghezzaLeggibile(metrica, QString::fromUtf8(parola));
    };
    const auto PiuLarghe = [&metrica](const QString& parola) {
        qreal larghe = 0;
        for (qsizetype inizio = 0; inizio + 6 <= parola.size(); ++inizio) {
            larghe = std::max(larghe, metrica.horizontalAdvance(parola.mid(inizio, 6)));
        }
        return larghe;
    };
    EXPECT_DOUBLE_EQ(Leggibile("IL"), metrica.horizontalAdvance(QStringLiteral("IL")));
    for (const char* parola : {"FUNZIONAMENTO", "iiiiiiiiiiWWMMWWiiii", "PRECIPITEVOLISSIMEVOLMENTE"}) {
        const QString lettere = QString::fromUtf8(parola);
        EXPECT_DOUBLE_EQ(Leggibile(parola), PiuLarghe(lettere)) << parola;
    }
}

} // namespace
