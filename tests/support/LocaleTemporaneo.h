#pragma once

#include <vector>

#include <QLocale>

namespace supporto {

// Runs part of a test as on a machine with another locale: the process's default locale, which the
// harness sets to the program's own at start as the program does, is this one until the guard
// ends. The program's texts must not change with it.
class LocaleTemporaneo
{
public:
    explicit LocaleTemporaneo(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleTemporaneo() { QLocale::setDefault(m_precedente); }
    LocaleTemporaneo(const LocaleTemporaneo&) = delete;
    LocaleTemporaneo& operator=(const LocaleTemporaneo&) = delete;

    static QLocale Italia() { return QLocale(QLocale::Italian, QLocale::Italy); }
    static QLocale RegnoUnito() { return QLocale(QLocale::English, QLocale::UnitedKingdom); }
    // The machines the program's texts are checked on: C, en_GB and it_IT.
    static std::vector<QLocale> Macchine() { return {QLocale::c(), RegnoUnito(), Italia()}; }

private:
    QLocale m_precedente;
};

} // namespace supporto
