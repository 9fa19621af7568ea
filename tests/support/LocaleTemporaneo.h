#pragma once

#include <QLocale>

namespace supporto {

// Sets the machine's number and date format for the life of a test ("on an Italian machine").
class LocaleTemporaneo
{
public:
    explicit LocaleTemporaneo(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleTemporaneo() { QLocale::setDefault(m_precedente); }
    LocaleTemporaneo(const LocaleTemporaneo&) = delete;
    LocaleTemporaneo& operator=(const LocaleTemporaneo&) = delete;

    static QLocale Italia() { return QLocale(QLocale::Italian, QLocale::Italy); }
    static QLocale RegnoUnito() { return QLocale(QLocale::English, QLocale::UnitedKingdom); }

private:
    QLocale m_precedente;
};

} // namespace supporto
