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
    // dettaglio: the system's or the engine's own text, for debug mode only.
    Errore(long numero, const QString& descrizione, const QString& dettaglio);

    long Numero() const noexcept { return m_numero; }
    const QString& Descrizione() const noexcept { return m_descrizione; }
    const QString& Dettaglio() const noexcept { return m_dettaglio; }

    // Error numbers of the conversions and lookups, as the run time numbered them.
    static constexpr long Overflow = 6;
    static constexpr long IndiceFuoriIntervallo = 9;
    static constexpr long TipoNonCorrispondente = 13;
    static constexpr long FileNonTrovato = 53;
    static constexpr long ErroreIngressoUscita = 57;
    static constexpr long DiscoPieno = 61;
    static constexpr long PermessoNegato = 70;
    static constexpr long ErroreAccessoFile = 75;
    static constexpr long NessunRecordCorrente = 3021;

    static Errore Conversione(const QString& valore);
    static Errore Traboccamento();
    static Errore IndiceNonValido();

    // A failed operation on a file, from the system's error number (errno): one sentence that
    // names the file and says what the user can do, under the run time's number for that kind
    // of failure (61 disk full, 70 permission denied or read-only, 57 input/output, else 75).
    // azione is what was being done, as in "scrivere il file".
    static Errore DaSistema(int numeroSistema, const QString& percorso, const QString& azione,
                            const QString& dettaglio = QString());

private:
    long m_numero;
    QString m_descrizione;
    QString m_dettaglio;
};

// The text the error traps show: "Errore " + number + " -> " + description.
QString TestoErrore(const Errore& errore);
// "N - descrizione", the form the error traps put after a procedure's name.
QString NumeroEDescrizione(const Errore& errore);

} // namespace platform
