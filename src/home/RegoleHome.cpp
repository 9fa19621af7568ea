/*
 * Decides when the declaration button shows, shortens long names, fits the logo, works out where a
 * declaration period ends and matches typed searches. The functions keep no changing state, and
 * today's date comes in as an argument, so equal inputs give equal results. Two of them are tied
 * by text alone: the label made from the number of periods is what the period-end calculation
 * later compares to choose its calendar.
 */
#include "home/RegoleHome.h"

#include <cmath>

#include <QStringList>

namespace home {

namespace {

// Single precision, halves to the even whole number.
int Arrotonda(float valore)
{
    // nearbyint follows the rounding mode in force; in the default one 682.5 gives 682 and 757.5
    // gives 758.
    return static_cast<int>(std::nearbyint(valore));
}

// The 30th of the current month, the 28th in February.
QString TrentaDelMese(const QDate& oggi)
{
    QDate fine(oggi.year(), oggi.month(), 30);
    // Only February lacks a 30th, so the fallback is met in that month alone; it gives the 28th in
    // leap years too.
    if (!fine.isValid()) {
        fine = QDate(oggi.year(), oggi.month(), 28);
    }
    return fine.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

bool DichiarazioneVisibile(const QString& codDiret, const QString& annGest, const QString& codAzione)
{
    static const QStringList bandi = {QStringLiteral("55-2017"), QStringLiteral("55-2018"),
                                      QStringLiteral("34-2019"), QStringLiteral("30-2019"),
                                      QStringLiteral("12-2017"), QStringLiteral("30-2020"),
                                      QStringLiteral("30-2021"), QStringLiteral("30-2022")};
    bool numero = false;
    // Reading the code as a number drops blanks and leading zeros, so " 055" with year "2017"
    // gives the key "55-2017". A code that is not a number enters the key as trimmed text, while
    // the year enters it exactly as received.
    const int codice = codDiret.trimmed().toInt(&numero);
    const QString chiave =
        (numero ? QString::number(codice) : codDiret.trimmed()) + QLatin1Char('-') + annGest;
    if (bandi.contains(chiave)) {
        return true;
    }
    // Call 18 of 2021 depends on the action as well, so it cannot sit in the list above: the
    // button shows for action "04" alone, compared as exact text.
    return numero && codice == 18 && annGest.trimmed().toInt() == 2021 && codAzione == QLatin1String("04");
}

NomeMostrato AbbreviaDenominazione(const QString& denominazione)
{
    // A name of 80 characters stays whole with an empty tooltip; one of 81 shrinks to 45, the 42
    // kept plus the three dots.
    if (denominazione.size() <= 80) {
        return {denominazione, QString()};
    }
    return {denominazione.left(42) + QStringLiteral("..."), denominazione};
}

GeometriaLogo CalcolaGeometriaLogo(double larghezzaImmagine, double altezzaImmagine)
{
    const float w = static_cast<float>(larghezzaImmagine);
    const float h = static_cast<float>(altezzaImmagine);
    GeometriaLogo logo;
    // Every computation starts from the full width, so that a tall logo shown earlier does not
    // squeeze a wide one shown later.
    logo.larghezza = 1515;
    // Fitting by width, an image of 200 by 100 gets height 757.5, rounded to 758, and keeps the
    // width 1515.
    logo.altezza = Arrotonda(h * 1515.0F / w);
    if (logo.altezza > 1365) {
        logo.altezza = 1365;
        // Too tall for the band, so the height rules instead: an image of 100 by 200 would need
        // 3030, is held at 1365 and gets width 682.
        logo.larghezza = Arrotonda(w * 1365.0F / h);
    }
    // Half of the unused height goes above the logo, which centres it in the band: height 758
    // leaves 607, so the top is 1923.5, rounded to 1924. The left edge is counted back from 9150,
    // so narrower logos stay aligned on the right.
    logo.alto = Arrotonda(static_cast<float>(1365 - logo.altezza) / 2.0F + 1620.0F);
    logo.sinistra = 9150 - logo.larghezza;
    return logo;
}

// CalcolaFinePeriodo compares these labels character by character, blank and colon included, so a
// changed wording must be changed there too. "Bimestre Solare :" and "Periodo :" have no branch
// there and lead to an empty period end.
QString EtichettaPeriodoDichiarazione(int numeroPeriodi)
{
    switch (numeroPeriodi) {
    case 1:
        return QStringLiteral("Anno :");
    case 2:
        return QStringLiteral("Semestre :");
    case 3:
        return QStringLiteral("Quadrimestre Solare :");
    case 4:
        return QStringLiteral("Trimestre Solare :");
    case 6:
        return QStringLiteral("Bimestre Solare :");
    default:
        return QStringLiteral("Periodo :");
    }
}

QStringList AnniSolari(const QDate& oggi)
{
    QStringList anni;
    // The upper limit is next year, included: a day in 2024 gives 2019 to 2025.
    for (int anno = 2019; anno <= oggi.year() + 1; ++anno) {
        anni << QString::number(anno);
    }
    return anni;
}

// The key of the call is tested first, because the special calls ignore the label and return
// early. For the others the label and the period number choose a day and month, and the year is
// appended to form both the text and the date.
FinePeriodoCalcolata CalcolaFinePeriodo(const QString& chiaveBando, const QString& etichettaPeriodo,
                                        const QString& anno, const QString& periodo, const QDate& oggi)
{
    FinePeriodoCalcolata fine;
    const QString formato = QStringLiteral("dd/MM/yyyy");
    if (chiaveBando == QLatin1String("12-2017") || chiaveBando == QLatin1String("18-2017")) {
        fine.descrizione = QStringLiteral(
            "Per i bando 12-2017 e 18-2017 è prevista, facoltativamente, un'unica Dichiarazione Periodica di "
            "Spesa (saranno prese in considerazione solo le quote parti di giustificativi quietanzati entro  "
            "la "
            "data odierna");
        fine.finePeriodo = TrentaDelMese(oggi);
        fine.dataFinePeriodo = QDate::fromString(fine.finePeriodo, formato);
        return fine;
    }
    if (chiaveBando == QLatin1String("18-2021")) {
        fine.descrizione = QStringLiteral("Per i bando 18-2021 è prevista un'unica Dichiarazione Periodica "
                                          "di Spesa dopo 9 mesi dall'avvio del "
                                          "progettosaranno prese in considerazione solo le quote parte di "
                                          "giustificativi quietanzati entro la "
                                          "data odierna");
        fine.finePeriodo = TrentaDelMese(oggi);
        // For this call the date depends on the period alone, while the text above follows today's
        // month. Any period other than "1" or "2" leaves the date invalid.
        if (periodo == QLatin1String("1")) {
            fine.dataFinePeriodo = QDate(2023, 9, 30);
        } else if (periodo == QLatin1String("2")) {
            fine.dataFinePeriodo = QDate(2024, 12, 31);
        }
        return fine;
    }
    QString giornoMese;
    QString annoFine = anno;
    if (etichettaPeriodo == QLatin1String("Anno :")) {
        giornoMese = QStringLiteral("31/03/");
    } else if (etichettaPeriodo == QLatin1String("Semestre :")) {
        if (periodo == QLatin1String("1")) {
            giornoMese = QStringLiteral("30/10/");
        } else if (periodo == QLatin1String("2")) {
            giornoMese = QStringLiteral("30/04/");
            // The second half-year closes in the following calendar year: year 2023 with period
            // "2" gives "30/04/2024".
            annoFine = QString::number(anno.toInt() + 1);
        }
    } else if (etichettaPeriodo == QLatin1String("Quadrimestre Solare :")) {
        const QStringList fini = {QStringLiteral("30/04/"), QStringLiteral("31/08/"),
                                  QStringLiteral("31/12/")};
        const int indice = periodo.toInt() - 1;
        // The length test accepts a single digit only, so "01" or " 1" finds no end. Text that is
        // not a number converts to 0, becomes index -1 and is refused by the range test; "2"
        // becomes index 1, 31 August.
        if (periodo.size() == 1 && indice >= 0 && indice < fini.size()) {
            giornoMese = fini.at(indice);
        }
    } else if (etichettaPeriodo == QLatin1String("Trimestre Solare :")) {
        const QStringList fini = {QStringLiteral("31/03/"), QStringLiteral("30/06/"),
                                  QStringLiteral("30/09/"), QStringLiteral("31/12/")};
        const int indice = periodo.toInt() - 1;
        if (periodo.size() == 1 && indice >= 0 && indice < fini.size()) {
            giornoMese = fini.at(indice);
        }
    }
    // With no day and month found, the end stays empty, the date stays invalid and the description
    // closes without a date.
    if (!giornoMese.isEmpty()) {
        fine.finePeriodo = giornoMese + annoFine;
        fine.dataFinePeriodo = QDate::fromString(fine.finePeriodo, formato);
    }
    fine.descrizione =
        QStringLiteral("Con il periodo impostato saranno prese in considerazione solo le quote "
                       "parti di giustificativi quietanzati entro      il ") +
        fine.finePeriodo;
    return fine;
}

} // namespace home

#include <QRegularExpression>

namespace home {

bool IniziaCon(const QString& testo, const QString& ricerca)
{
    // The pattern is anchored at the start but not at the end, so "ro*a" finds "Romano" as well as
    // "Roma", and an empty search accepts every text.
    QString modello = QStringLiteral("\\A");
    for (const QChar carattere : ricerca) {
        if (carattere == QLatin1Char('*')) {
            modello += QStringLiteral(".*");
        } else if (carattere == QLatin1Char('?')) {
            modello += QLatin1Char('.');
        } else {
            // Escaping keeps typed punctuation literal: without it the "." in "s.p" would match
            // any character.
            modello += QRegularExpression::escape(QString(carattere));
        }
    }
    const QRegularExpression espressione(modello, QRegularExpression::CaseInsensitiveOption |
                                                      QRegularExpression::DotMatchesEverythingOption);
    return espressione.match(testo).hasMatch();
}

} // namespace home
