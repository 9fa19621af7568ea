/*
 * Tests the two lower layers of an attachment: the functions that turn a database value into field
 * text, and RecordAllegato, which joins the fields into one windows-1252 line. A conversion
 * returns an empty text for a missing value and no value at all for one it cannot read; the record
 * turns the latter into an AllegatoNonCreato exception that names the record, the field and the
 * reason. The results must not depend on the machine's locale.
 */
#include "transmission/CodificheAllegato.h"
#include "transmission/RecordAllegato.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "support/LocaleTemporaneo.h"

using supporto::LocaleTemporaneo;

TEST(CodificheAllegato, ImportiConPuntoEDueDecimaliSuOgniMacchina)
{
    struct Caso
    {
        double importo;
        const char* atteso;
    };
    // Halves are rounded away from zero on the decimal value as written: -1.005 is stored as
    // slightly less than that in magnitude, so plain formatting would give -1.00 instead of -1.01.
    // A negative amount that rounds to zero loses its sign, so -0.004 gives "0.00", and thousands
    // are not grouped.
    const Caso casi[] = {
        {1234.5, "1234.50"},          {0, "0.00"},       {12.5, "12.50"},
        {1000000, "1000000.00"},      {-3, "-3.00"},     {-0.004, "0.00"},
        {1234.565, "1234.57"},        {-1.005, "-1.01"}, {0.1 + 0.2, "0.30"},
        {99999999.99, "99999999.99"},
    };
    for (const QLocale& locale : {LocaleTemporaneo::Italia(), LocaleTemporaneo::RegnoUnito()}) {
        LocaleTemporaneo macchina(locale);
        for (const Caso& caso : casi) {
            EXPECT_EQ(transmission::ImportoAllegato(caso.importo), caso.atteso) << caso.importo;
        }
        // A missing amount gives an empty field, not "0.00", so it remains distinct from a real
        // zero.
        EXPECT_EQ(transmission::CampoImporto(QVariant()), "");
        EXPECT_EQ(transmission::CampoImporto(qlonglong(7)), "7.00");
        EXPECT_EQ(transmission::CampoImporto(QStringLiteral(" 12.5 ")), "12.50");
        EXPECT_EQ(transmission::CampoImporto(QStringLiteral("")), "");
        // A comma is refused even under the Italian locale: stored text is read with the point
        // only.
        EXPECT_FALSE(transmission::CampoImporto(QStringLiteral("12,5")).has_value());
        EXPECT_FALSE(transmission::CampoImporto(QStringLiteral("dodici")).has_value());
    }
}

TEST(CodificheAllegato, DateInOttoCifre)
{
    struct Caso
    {
        QVariant valore;
        // An empty text means there is no date and the field stays empty; nullopt means the value
        // is there but cannot be read.
        std::optional<QString> data;
        std::optional<QString> dataTesto;
    };
    const Caso casi[] = {
        {QVariant(), "", ""},
        {QDate(2024, 3, 5), "20240305", "20240305"},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59)), "20241231", "20241231"},
        {QStringLiteral("05/03/2024"), "20240305", "20240305"},
        {QStringLiteral("2024-03-05"), "20240305", "20240305"},
        {QStringLiteral("5/3/2024"), "20240305", "20240305"},
        {QStringLiteral(""), "", ""},
        // The text-date rule takes the characters where they stand, as the server always sent them.
        {QStringLiteral("31/02/2024"), std::nullopt, "20240231"},
        {QStringLiteral("non è una data"), std::nullopt, std::nullopt},
        {12, std::nullopt, std::nullopt},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(transmission::CampoData(caso.valore), caso.data) << caso.valore.toString().toStdString();
        EXPECT_EQ(transmission::CampoDataTesto(caso.valore), caso.dataTesto)
            << caso.valore.toString().toStdString();
    }
}

TEST(CodificheAllegato, TestiSempliciRitagliatiEDescrizioni)
{
    // The Italian locale would print 2.5 as "2,5", so it is the one that shows whether a
    // conversion depends on the machine.
    LocaleTemporaneo macchina(LocaleTemporaneo::Italia());
    EXPECT_EQ(transmission::CampoSemplice(QVariant()), "");
    EXPECT_EQ(transmission::CampoSemplice(qlonglong(123)), "123");
    EXPECT_EQ(transmission::CampoSemplice(2.5), "2.5");
    // The plain kind keeps the outer blanks, unlike the trimmed kind below. The comma may stay
    // because fields are enclosed in "#".
    EXPECT_EQ(transmission::CampoSemplice(QStringLiteral(" a,b ")), " a,b ");
    EXPECT_EQ(transmission::CampoRitagliato(QStringLiteral("  FT 12/A  ")), "FT 12/A");
    EXPECT_EQ(transmission::CampoRitagliato(QVariant()), "");
    // A description keeps its words on one line: CR LF gives two blanks.
    EXPECT_EQ(transmission::CampoDescrizione(QStringLiteral("uno\r\ndue")), "uno  due");
    // The "str" kind writes a date value as a date, and leaves a text that looks like one as it is.
    EXPECT_EQ(transmission::CampoStr(QDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(transmission::CampoStr(QStringLiteral("3.5")), "3.5");
}

TEST(RecordAllegato, UnaRigaDiCampiTraCancellettiInWindows1252)
{
    QByteArray uscita;
    transmission::RecordAllegato record(uscita);
    record.Inizia('Z', QStringLiteral("prova"));
    record.Campo(QStringLiteral("EOF"), "uno");
    record.Campo(QString(), "due");
    record.Campo(QStringLiteral("caffè, €"), "tre");
    // Codifica prepares fields ahead of the record, so it is told the number of the first one for
    // its error messages: the type, EOF, the empty field and the text are 1 to 4, hence 5. The
    // final 2 tells Campi how many fields the prepared text holds.
    record.Campi(transmission::RecordAllegato::Codifica({QStringLiteral("x"), QStringLiteral("")},
                                                        {QStringLiteral("a"), QStringLiteral("b")}, 'Z',
                                                        QStringLiteral("prova"), 5),
                 2);
    record.Chiudi();
    // The type letter counts as a field: one for it, three single ones and two prepared ones make
    // 6.
    EXPECT_EQ(record.NumeroCampi(), 6);
    // An empty field still gives "##", so positions never shift. In windows-1252 "è" is the byte
    // E8 and "€" the byte 80.
    EXPECT_EQ(uscita, QByteArray("#Z#,#EOF#,##,#caff\xE8, \x80#,#x#,##\r\n"));
}

TEST(RecordAllegato, RifiutaCiòCheLaRigaNonPuòPortare)
{
    struct Caso
    {
        QString valore;
        QString motivo;
    };
    // The type letter is field 1 and "Primo" field 2, so the refused value is number 3.
    const QString inizio =
        QStringLiteral("Il record E (quota parte del giustificativo 000001) non può essere scritto: il "
                       "campo 3 (Descrizione) ");
    const Caso casi[] = {
        {QStringLiteral("A#B"), inizio + "contiene il carattere \"#\", che nell'allegato separa i campi."},
        {QStringLiteral("uno\ndue"), inizio + "contiene un ritorno a capo."},
        {QStringLiteral("uno\rdue"), inizio + "contiene un ritorno a capo."},
        {QStringLiteral("Ω"),
         inizio + "contiene il carattere \"Ω\", che l'allegato (codifica windows-1252) non può "
                  "rappresentare."},
        {QStringLiteral("x😀"), inizio +
                                   "contiene il carattere \"😀\", che l'allegato (codifica windows-1252) non "
                                   "può rappresentare."},
    };
    for (const Caso& caso : casi) {
        QByteArray uscita;
        transmission::RecordAllegato record(uscita);
        record.Inizia('E', QStringLiteral("quota parte del giustificativo 000001"));
        record.Campo(QStringLiteral("ok"), "Primo");
        try {
            record.Campo(caso.valore, "Descrizione");
            ADD_FAILURE() << "accettato: " << caso.valore.toStdString();
        } catch (const transmission::AllegatoNonCreato& rifiuto) {
            EXPECT_EQ(rifiuto.motivo, caso.motivo);
        }
    }
    QByteArray uscita;
    transmission::RecordAllegato record(uscita);
    record.Inizia('D', QStringLiteral("giustificativo 000002"));
    try {
        // The conversion failed, so there is no text to write; the third argument carries the
        // original value, which the reason quotes.
        record.Campo(std::nullopt, "Data", QStringLiteral("ieri"));
        ADD_FAILURE() << "accettata una data illeggibile";
    } catch (const transmission::AllegatoNonCreato& rifiuto) {
        EXPECT_EQ(rifiuto.motivo,
                  "Il record D (giustificativo 000002) non può essere scritto: il campo 2 (Data) "
                  "contiene un valore che non si può leggere (\"ieri\").");
    }
    // The key fields are checked when they are encoded.
    EXPECT_THROW(transmission::RecordAllegato::Codifica({QStringLiteral("2016#45")},
                                                        {QStringLiteral("NumPratica")}, 'Z',
                                                        QStringLiteral("pratica"), 6),
                 transmission::AllegatoNonCreato);
}
