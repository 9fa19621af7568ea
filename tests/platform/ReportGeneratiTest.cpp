#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <tuple>

#include <QDate>
#include <QDir>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include "ReportSpediti.h"
#include "platform/Convenzioni.h"
#include "platform/Database.h"
#include "platform/Report.h"
#include "rules/GiustificativiCIF.h"
#include "support/ContestoDiProva.h"
#include "support/DemoDiProva.h"
#include "support/ReportDaStampare.h"
#include "support/TestoStampato.h"

namespace {

// The first column of a query's rows.
QVariantList Colonna(platform::Database& db, const QString& sql)
{
    platform::Istruzione query(db, sql);
    QVariantList valori;
    while (query.Avanza()) {
        valori << query.Valore(0);
    }
    return valori;
}

// The demo's documents given values drawn from a seed: words, codes, tax codes and headings of many
// widths (wide letters and narrow ones, a few letters or tens of them), amounts from cents to hundreds of
// billions, dates of any day, and where asked (numeriNelTesto) dates and amounts among the words of the
// references and descriptions, with a bracket, a sign or a stop beside them ("(1.234,56),", "15/03/2023.");
// kept to the first documents of each type, so that every list prints quickly at a printer's highest
// resolution.
class Generatore
{
public:
    Generatore(unsigned seme, bool numeriNelTesto) : m_caso(seme), m_numeriNelTesto(numeriNelTesto) {}

    void Scrivi(platform::Database& db)
    {
        db.Esegui(QStringLiteral(
            "DELETE FROM Giustificativi WHERE (SELECT count(*) FROM Giustificativi AS prima WHERE "
            "prima.TipoGiustif = Giustificativi.TipoGiustif AND "
            "prima.ProgrGiustificativo < Giustificativi.ProgrGiustificativo) >= 4"));
        db.Esegui(QStringLiteral("DELETE FROM QuoteParte WHERE ProgrGiustificativo NOT IN "
                                 "(SELECT ProgrGiustificativo FROM Giustificativi)"));
        for (const QVariant& progr :
             Colonna(db, QStringLiteral("SELECT ProgrGiustificativo FROM Giustificativi"))) {
            const double imponibile = Importo();
            const double iva = Importo();
            const double oneri = Importo();
            db.Esegui(QStringLiteral("UPDATE Giustificativi SET NumFattura = ?, Riferimento = ?, "
                                     "Riferimento_CodFisc = ?, Descrizione = ?, Data = ?, DataQuietanza = ?, "
                                     "ImponibileTotEuro = ?, IVATotEuro = ?, AltriOneriEuro = ?, "
                                     "ImportoTotaleEuro = ? WHERE ProgrGiustificativo = ?"),
                      {Codice(), Parole(1, 5), CodiceFiscale(), Parole(1, 9), Data(), Data(), imponibile, iva,
                       oneri, imponibile + iva + oneri, progr});
        }
        for (const QVariant& codice :
             Colonna(db, QStringLiteral("SELECT CodGiustificativo FROM QuoteParte"))) {
            db.Esegui(QStringLiteral("UPDATE QuoteParte SET QuotaParteEuro = ?, ImportoRiconosciuto = ? "
                                     "WHERE CodGiustificativo = ?"),
                      {Importo(), Importo(), codice});
        }
        for (const QVariant& tipo : Colonna(db, QStringLiteral("SELECT CodTipo FROM TipoGiustif"))) {
            db.Esegui(QStringLiteral("UPDATE TipoGiustif SET Descr = ? WHERE CodTipo = ?"),
                      {Parole(1, 8), tipo});
        }
        for (const QVariant& pagamento : Colonna(db, QStringLiteral("SELECT CodPag FROM ModPag"))) {
            db.Esegui(QStringLiteral("UPDATE ModPag SET DesPagStampa = ? WHERE CodPag = ?"),
                      {Parole(1, 3) + QLatin1Char(' ') + Codice(), pagamento});
        }
    }

private:
    int Tra(int minimo, int massimo) { return std::uniform_int_distribution<int>(minimo, massimo)(m_caso); }

    QString Da(const QString& alfabeto, int lunghezza)
    {
        QString testo;
        for (int i = 0; i < lunghezza; ++i) {
            testo += alfabeto.at(Tra(0, static_cast<int>(alfabeto.size()) - 1));
        }
        return testo;
    }

    // Letters of every width, capitals and small, accented too.
    QString Parola()
    {
        static const QString lettere[] = {QStringLiteral("WMQOGDHNU"), QStringLiteral("ilIjtfr"),
                                          QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÀÈÉÒ"),
                                          QStringLiteral("abcdefghijklmnopqrstuvwxyzàèéìòù")};
        const int lunghezza = Tra(0, 3) == 0 ? Tra(12, 40) : Tra(1, 11);
        return Da(lettere[Tra(0, 3)], lunghezza);
    }

    QString Parole(int minimo, int massimo)
    {
        QStringList parole;
        for (int n = Tra(minimo, massimo); n > 0; --n) {
            parole << (m_numeriNelTesto && Tra(0, 2) == 0 ? NumeroNelTesto() : Parola());
        }
        return parole.join(QLatin1Char(' '));
    }

    // A date or an amount as a description holds it: in brackets, after a sign, before a stop or a comma.
    QString NumeroNelTesto()
    {
        static const char* const forme[] = {"(%1)", "%1.", "(-%1),", "-%1", "%1,", "(%1).", "\"%1\""};
        const QString numero = Tra(0, 1) == 0 ? platform::TestoData(QDate(2000, 1, 1).addDays(Tra(0, 9000)))
                                              : platform::LocaleProgramma().toString(Importo(), 'f', 2);
        return QString::fromLatin1(forme[Tra(0, 6)]).arg(numero);
    }

    // Letters and digits with or without separators, or digits alone.
    QString Codice()
    {
        switch (Tra(0, 3)) {
        case 0:
            return Da(QStringLiteral("0123456789"), Tra(5, 30));
        case 1:
            return Da(QStringLiteral("WM0123456789ABX"), Tra(3, 34));
        default:
            return Da(QStringLiteral("AWM0129X/-_."), Tra(2, 40));
        }
    }

    QString CodiceFiscale()
    {
        return Tra(0, 1) == 0 ? Da(QStringLiteral("0123456789"), 11)
                              : Da(QStringLiteral("WMQXAB"), 6) + Da(QStringLiteral("0123456789"), 2) +
                                    QStringLiteral("A01H501U");
    }

    double Importo()
    {
        const double misura = std::pow(10.0, Tra(-2, 13));
        return std::round(std::uniform_real_distribution<double>(0, misura)(m_caso) * 100) / 100;
    }

    QString Data() { return QDate(2000, 1, 1).addDays(Tra(0, 9000)).toString(Qt::ISODate); }

    std::mt19937 m_caso;
    bool m_numeriNelTesto;
};

// Every list the program prints (a report with rows), on generated documents as the program holds them
// after a start (its own flat-rate documents written again), of two seeds, and of a third whose references
// and descriptions hold dates and amounts beside brackets, signs and stops, printed upright and across at
// each resolution a printer may have: no number breaks, wherever it stands (NumeriSpezzati), every word of
// the list prints, whole or broken over lines and read back whole from its pieces, no character is missing,
// and nothing lies outside the area a printer prints. The layout's last resort holds the lists no sharing of
// the page holds: without it their dates and amounts break. A case for each seed at each resolution.
class ReportGenerati : public ::testing::TestWithParam<std::tuple<unsigned, int>>
{};

TEST_P(ReportGenerati, NumeriInteriEOgniParolaNellaPagina)
{
    const auto [seme, risoluzione] = GetParam();
    const QDir cartella(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report"));
    QStringList liste;
    for (const QString& nome : cartella.entryList({QStringLiteral("*.rpt")})) {
        QFile file(cartella.filePath(nome));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        if (file.readAll().contains("{{#righe}}")) {
            liste << nome;
        }
    }
    ASSERT_GE(liste.size(), 15);
    QTemporaryDir dati;
    supporto::ContestoDiProva c;
    ASSERT_TRUE(supporto::ApriDemo(c, dati));
    Generatore(seme, seme == 3).Scrivi(*c->DatabaseAperto);
    rules::CreaGiustificativiCIF(*c);
    const QString pdf = QDir(dati.path()).filePath(QStringLiteral("lista.pdf"));
    for (const QString& nome : liste) {
        supporto::ReportDaStampare report(*c);
        prova::PreparaReportSpedito(report, cartella.filePath(nome));
        ASSERT_NO_THROW(report.Esegui()) << nome.toStdString();
        ASSERT_NE(report.documento, nullptr);
        QTextDocument documento;
        documento.setHtml(report.UltimoHtml());
        const QString testo = documento.toPlainText();
        for (const bool orizzontale : {false, true}) {
            SCOPED_TRACE(
                QStringLiteral("%1, %2").arg(nome, orizzontale ? "orizzontale" : "verticale").toStdString());
            {
                QPdfWriter scrittore(pdf);
                scrittore.setResolution(risoluzione);
                scrittore.setPageLayout(platform::Report::Impaginazione(orizzontale));
                platform::Report::DisegnaPagine(*report.documento, scrittore);
            }
            const supporto::StampaLetta stampa = supporto::LeggiStampa(pdf);
            const QString stampato = stampa.Testo();
            ASSERT_FALSE(stampato.isEmpty());
            EXPECT_EQ(supporto::NumeriSpezzati(testo, stampato).toStdString(), "");
            EXPECT_EQ(supporto::ParoleNonStampate(testo, stampato).toStdString(), "");
            EXPECT_EQ(supporto::CaratteriMancanti(testo, stampato).toStdString(), "");
            EXPECT_EQ(stampa.FuoriDallArea(15), QList<int>{});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Risoluzioni, ReportGenerati,
                         ::testing::Combine(::testing::Values(1U, 2U, 3U),
                                            ::testing::Values(72, 96, 110, 150, 200, 300, 600, 1200, 2400)),
                         [](const ::testing::TestParamInfo<std::tuple<unsigned, int>>& info) {
                             return "Seme" + std::to_string(std::get<0>(info.param)) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "dpi";
                         });

} // namespace
