#pragma once

#include <stdexcept>

#include <QString>

namespace platform {

// The program's one error type: a number and a description, as the error traps show them
// ("Errore " + number + " -> " + description, or procedure + " - " + number + " - " + description).
class Errore : public std::runtime_error
{
public:
    Errore(long numero, const QString& descrizione);

    long Numero() const noexcept { return m_numero; }
    const QString& Descrizione() const noexcept { return m_descrizione; }

    // Error numbers of the conversions and lookups, as the run time numbered them.
    static constexpr long Overflow = 6;
    static constexpr long IndiceFuoriIntervallo = 9;
    static constexpr long TipoNonCorrispondente = 13;
    static constexpr long FileNonTrovato = 53;
    static constexpr long ErroreAccessoFile = 75;
    static constexpr long NessunRecordCorrente = 3021;

    static Errore Conversione(const QString& valore);
    static Errore Traboccamento();
    static Errore IndiceNonValido();

private:
    long m_numero;
    QString m_descrizione;
};

// The text the error traps show: "Errore " + number + " -> " + description.
QString TestoErrore(const Errore& errore);
// "N - descrizione", the form the error traps put after a procedure's name.
QString NumeroEDescrizione(const Errore& errore);

} // namespace platform
