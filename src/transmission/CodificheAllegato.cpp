/*
 * Turns stored database values into the text of the attachment's fields, choosing the conversion
 * by the type the value was stored with. The functions that can fail keep two outcomes apart: an
 * empty string is a valid empty field, std::nullopt is a value that cannot be read as what the
 * field holds. Date fields share one reading step, GiornoDelCampo, and differ only in the output
 * format, apart from a shortcut for texts already shaped "dd/mm/yyyy".
 */
#include "transmission/CodificheAllegato.h"

#include <cstdint>

#include <QDateTime>

#include "frame/Formattazione.h"
#include "platform/Centesimi.h"
#include "frame/NomiFile.h"

namespace transmission {

namespace {

bool Nullo(const QVariant& valore)
{
    return !valore.isValid() || valore.isNull();
}

bool Testo(const QVariant& valore)
{
    return valore.typeId() == QMetaType::QString;
}

// Numbers come from the database as 64-bit integers or doubles.
bool Numerico(const QVariant& valore)
{
    const int tipo = valore.typeId();
    return tipo == QMetaType::LongLong || tipo == QMetaType::Int || tipo == QMetaType::Double;
}

// Tests the two slashes and the eight digit positions, so that the fixed cuts in CampoDataTesto
// fall on whole parts. The size is tested first because at() needs an index inside the text.
bool FormaGiornoMeseAnno(const QString& testo)
{
    if (testo.size() != 10 || testo.at(2) != QLatin1Char('/') || testo.at(5) != QLatin1Char('/')) {
        return false;
    }
    for (const int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (testo.at(i) < QLatin1Char('0') || testo.at(i) > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

} // namespace

QString DataCompatta(const QDate& data)
{
    return data.toString(QStringLiteral("yyyyMMdd"));
}

QString ImportoAllegato(double importo)
{
    // Works on whole cents, so no binary fraction reaches the output: 12.5 is 1250 cents and gives
    // "12.50". The sign comes from the cents, not from the quotient: -0.05 is -5 cents, whose
    // integer part is 0, and still gives "-0.05".
    const std::int64_t centesimi = platform::InCentesimi(importo);
    const std::int64_t assoluti = centesimi < 0 ? -centesimi : centesimi;
    QString testo = QString::number(assoluti / 100) + QLatin1Char('.');
    const int resto = static_cast<int>(assoluti % 100);
    testo += QLatin1Char(static_cast<char>('0' + resto / 10));
    testo += QLatin1Char(static_cast<char>('0' + resto % 10));
    return centesimi < 0 ? QLatin1Char('-') + testo : testo;
}

QString CampoSemplice(const QVariant& valore)
{
    if (Nullo(valore)) {
        return QString();
    }
    if (Testo(valore)) {
        return valore.toString();
    }
    if (valore.typeId() == QMetaType::QDate || valore.typeId() == QMetaType::QDateTime) {
        return frame::FormattaCampo(valore, QStringLiteral("str"));
    }
    return frame::TestoNumeroInvariante(valore);
}

QString CampoStr(const QVariant& valore)
{
    return frame::FormattaCampo(valore, QStringLiteral("str"));
}

QString CampoDescrizione(const QVariant& valore)
{
    return frame::SostituisciACapo(CampoStr(valore));
}

QString CampoRitagliato(const QVariant& valore)
{
    return frame::TogliSpazi(CampoSemplice(valore));
}

std::optional<QString> CampoImporto(const QVariant& valore)
{
    if (Nullo(valore)) {
        return QString();
    }
    if (Numerico(valore)) {
        return ImportoAllegato(valore.toDouble());
    }
    if (Testo(valore)) {
        const QString testo = valore.toString().trimmed();
        if (testo.isEmpty()) {
            return QString();
        }
        // Stored numbers are written with ".", never in the machine's format.
        bool ok = false;
        const double numero = testo.toDouble(&ok);
        if (ok) {
            return ImportoAllegato(numero);
        }
    }
    return std::nullopt;
}

namespace {

// The day a stored value holds: an invalid date for NULL or the empty text, no value when it is
// no date.
std::optional<QDate> GiornoDelCampo(const QVariant& valore)
{
    if (Nullo(valore)) {
        return QDate();
    }
    if (valore.typeId() == QMetaType::QDate) {
        return valore.toDate();
    }
    if (valore.typeId() == QMetaType::QDateTime) {
        return valore.toDateTime().date();
    }
    if (Testo(valore)) {
        const QString testo = valore.toString().trimmed();
        if (testo.isEmpty()) {
            return QDate();
        }
        // The type of the answer tells whether the text was a date; with neither date type the
        // function falls through to "no value".
        const QVariant data = frame::LeggiData(testo);
        if (data.typeId() == QMetaType::QDate) {
            return data.toDate();
        }
        if (data.typeId() == QMetaType::QDateTime) {
            return data.toDateTime().date();
        }
    }
    return std::nullopt;
}

std::optional<QString> CampoGiorno(const QVariant& valore, const QString& formato)
{
    const std::optional<QDate> giorno = GiornoDelCampo(valore);
    if (!giorno) {
        return std::nullopt;
    }
    // An invalid date here stands for NULL or the empty text, since an unreadable value has
    // already returned above.
    return giorno->isValid() ? giorno->toString(formato) : QString();
}

} // namespace

std::optional<QString> CampoData(const QVariant& valore)
{
    return CampoGiorno(valore, QStringLiteral("yyyyMMdd"));
}

std::optional<QString> CampoDataEstesa(const QVariant& valore)
{
    return CampoGiorno(valore, QStringLiteral("dd/MM/yyyy"));
}

std::optional<QString> CampoDataTesto(const QVariant& valore)
{
    if (Testo(valore)) {
        // Not trimmed before the shape test: "05/03/2024" is rearranged to "20240305" directly,
        // while the same text with blanks around it goes on to CampoData, which trims it.
        const QString testo = valore.toString();
        if (FormaGiornoMeseAnno(testo)) {
            return testo.mid(6, 4) + testo.mid(3, 2) + testo.mid(0, 2);
        }
    }
    return CampoData(valore);
}

} // namespace transmission
