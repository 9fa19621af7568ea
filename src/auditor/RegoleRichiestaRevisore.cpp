/*
 * Reshapes and checks the texts exchanged with the server around the request for an auditor, and
 * builds the certified-mail reminder. The two FormatoSQLOracle functions share FormatoOracle and
 * Mese and differ in the month table and in how much they keep from the year on. They reshape what
 * they get without refusing it, while DataGiornoMeseAnno is strict and gives a date or nothing.
 * Apart from constant tables, nothing is kept between calls.
 */
#include "auditor/RegoleRichiestaRevisore.h"

#include <QStringList>

#include "platform/Errore.h"
#include "server/Record.h"

namespace auditor {

namespace {

QString Mese(const QString& data, const QStringList& mesi)
{
    const QString cifre = data.mid(3, 2);
    bool numero = false;
    const int mese = cifre.toInt(&numero);
    // toInt alone would accept "+3" or " 3", so the first character must be a digit. The size is
    // tested before at(0), which must not be called on an empty text.
    if (cifre.size() != 2 || !numero || mese < 1 || mese > 12 || !cifre.at(0).isDigit()) {
        return QString();
    }
    return mesi.at(mese - 1);
}

// "dd/mm/yyyy" as "dd-mon-yyyy" with the month's abbreviation from mesi.
QString FormatoOracle(const QString& data, const QStringList& mesi, int lunghezzaAnno)
{
    // An unreadable month leaves the two hyphens side by side: "05/13/2024" becomes "05--2024".
    return data.left(2) + QLatin1Char('-') + Mese(data, mesi) + QLatin1Char('-') + data.mid(6, lunghezzaAnno);
}

} // namespace

QString FormatoSQLOracleENG(const QString& data)
{
    static const QStringList mesi = {QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                                     QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                                     QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                                     QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    // The English form keeps up to ten characters from the year on, the Italian one the year alone.
    return FormatoOracle(data, mesi, 10);
}

QString FormatoSQLOracleITA(const QString& data)
{
    static const QStringList mesi = {QStringLiteral("gen"), QStringLiteral("feb"), QStringLiteral("mar"),
                                     QStringLiteral("apr"), QStringLiteral("mag"), QStringLiteral("giu"),
                                     QStringLiteral("lug"), QStringLiteral("ago"), QStringLiteral("set"),
                                     QStringLiteral("ott"), QStringLiteral("nov"), QStringLiteral("dic")};
    // With "05/03/2024 10:30" this gives "05-mar-2024", while the English form keeps the time:
    // "05-mar-2024 10:30".
    return FormatoOracle(data, mesi, 4);
}

std::optional<QDate> DataGiornoMeseAnno(const QString& testo)
{
    // The size comes first, so that the at() calls here and in the loop stay inside the text.
    if (testo.size() != 10 || testo.at(2) != u'/' || testo.at(5) != u'/') {
        return std::nullopt;
    }
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (testo.at(i) < u'0' || testo.at(i) > u'9') {
            return std::nullopt;
        }
    }
    const QDate data(testo.mid(6, 4).toInt(), testo.mid(3, 2).toInt(), testo.left(2).toInt());
    // Ten well-placed characters may still name no real day: "31/02/2024" gets this far and is
    // refused here.
    if (!data.isValid()) {
        return std::nullopt;
    }
    return data;
}

RispostaDataSistema LeggiRispostaDataSistema(const QString& risposta)
{
    QString record = risposta;
    record.remove(QLatin1Char('\r'));
    record.remove(QLatin1Char('\n'));
    // Declared outside the try, so what the splitter filled in before a throw is still there for
    // the return.
    server::Campi campi;
    try {
        server::DividiCampi(record, campi);
    } catch (const platform::Errore&) {
        // As the splitter reads a malformed record: the fields found before the fault count.
    }
    return {campi[1], campi[2], campi[3]};
}

QString PromemoriaPec(const QString& codDiret, const QString& annGest, const QString& indirizzoPec)
{
    static const QStringList chiavi = {QStringLiteral("22-2016"), QStringLiteral("22-2017"),
                                       QStringLiteral("22-2018"), QStringLiteral("22-2019"),
                                       QStringLiteral("22-2021"), QStringLiteral("22-2022")};
    // toInt drops leading zeros, so "022" and "22" give the same key, while the year is compared
    // as it stands. The years are listed one by one: "22-2020" is not among them and gets no
    // reminder.
    if (!chiavi.contains(QString::number(codDiret.toInt()) + QLatin1Char('-') + annGest)) {
        return QString();
    }
    return QStringList{QStringLiteral("SI RICORDA che: "),
                       QStringLiteral("dopo avere inviato la richiesta del revisore tramite l'applicativo,"),
                       QStringLiteral(" OCCORRE  INVIARE con PEC a "), indirizzoPec + QLatin1Char(' '),
                       QStringLiteral("la BOZZA del modello R1 (in formato pdf).")}
        .join(QStringLiteral("\r\n"));
}

} // namespace auditor
