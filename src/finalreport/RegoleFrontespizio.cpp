/*
 * Applies the rules of the front page's bank data and seats without touching the database.
 * DividiIban cuts an IBAN into its parts, and ApplicaRegolaIban uses them to set the boxes of
 * loaded data. ControllaDatiBancari and VerificaDatiSede return the first refusal they meet, or
 * nothing when the data pass, so the order of their checks decides which message the user sees.
 * VerificaDatiSede and UnisciPrefissoCaricamento may also change the seat they receive, and the
 * caller must go on with the changed one.
 */
#include "finalreport/RegoleFrontespizio.h"

#include "frame/FiltriInput.h"
#include "frame/UnionePrefissi.h"

namespace finalreport {

namespace {

constexpr int LunghezzaIban = 27;

// Accepts 0 to 9 alone, while QChar::isDigit would also take the digits of other scripts.
bool Cifra(QChar carattere)
{
    return carattere >= QLatin1Char('0') && carattere <= QLatin1Char('9');
}

const QString TitoloVerifica = QStringLiteral("Verifica dati");

Rifiuto Verifica(const QString& testo, const QString& focus)
{
    return {testo, TitoloVerifica, platform::Icona::Critico, focus};
}

Rifiuto SuIban(const QString& testo)
{
    return Verifica(testo, QStringLiteral("txtIban"));
}

} // namespace

DivisioneIban DividiIban(const QString& iban)
{
    DivisioneIban divisione;
    // With any other length the parts stay empty and the effect keeps its default, which tells
    // ApplicaRegolaIban to change nothing.
    if (iban.size() != LunghezzaIban) {
        return divisione;
    }
    if (iban.left(2).toUpper() == QLatin1String("IT")) {
        divisione.effetto = DivisioneIban::Effetto::Italiano;
        // Offsets count from 0, after the country code and two check digits.
        // IT60X0542811101000000123456 gives cin "X", abi "05428", cab "11101" and conto
        // "000000123456".
        divisione.cin = iban.mid(4, 1);
        divisione.abi = iban.mid(5, 5);
        divisione.cab = iban.mid(10, 5);
        divisione.conto = iban.mid(15, 12);
    } else {
        divisione.effetto = DivisioneIban::Effetto::Estero;
    }
    return divisione;
}

DatiBancariMostrati ApplicaRegolaIban(const DatiBancari& caricati, bool contoAbilitato)
{
    DatiBancariMostrati mostrati{caricati, contoAbilitato};
    const DivisioneIban divisione = DividiIban(caricati.bancaIBAN);
    if (divisione.effetto == DivisioneIban::Effetto::Nessuno) {
        return mostrati;
    }
    // For a foreign IBAN the four parts are empty, so these lines clear the boxes and the account
    // number is opened for typing; for an Italian one they are filled from the IBAN and the
    // account box is locked.
    mostrati.dati.bancaCIN = divisione.cin;
    mostrati.dati.ABIBanca = divisione.abi;
    mostrati.dati.CABBanca = divisione.cab;
    mostrati.dati.ContNumCC = divisione.conto;
    mostrati.contoAbilitato = divisione.effetto == DivisioneIban::Effetto::Estero;
    return mostrati;
}

std::optional<Rifiuto> ControllaDatiBancari(const DatiBancari& dati)
{
    const QString& iban = dati.bancaIBAN;
    // Must come first: the checks below read fixed positions and need all 27 characters to be
    // there.
    if (iban.size() != LunghezzaIban) {
        return SuIban(QStringLiteral("Indicare il Codice Iban"));
    }
    // Indexes 5 to 14 are the ten digits of ABI and CAB. The test is made whatever the country,
    // and a blank among them gets this message, not the one about spaces.
    for (int posizione = 5; posizione <= 14; ++posizione) {
        if (!Cifra(iban.at(posizione))) {
            return SuIban(
                QStringLiteral("Nel Codice Iban sono stati inseriti caratteri alfabetici non previsti"));
        }
    }
    // Index 4 is the user's position 5. Only a digit is refused here; a blank passes on to the
    // next check.
    if (Cifra(iban.at(4))) {
        return SuIban(
            QStringLiteral("Nel Codice Iban, nella posizione 5 (CIN), deve essere inserita una lettera."));
    }
    if (iban.contains(QLatin1Char(' '))) {
        return SuIban(QStringLiteral("Il Codice Iban non deve contenere spazi."));
    }
    // An Italian IBAN may go without BIC; a foreign one needs it.
    const qsizetype bic = dati.bancaBIC.size();
    const bool italiano = iban.startsWith(QLatin1String("IT"));
    if (bic != 8 && bic != 11 && !(italiano && bic == 0)) {
        return Verifica(QStringLiteral("Il codice BIC deve essere di 8 o 11 caratteri"),
                        QStringLiteral("txtBIC"));
    }
    // The order of the table is the order of the refusals. The test below is for empty text, so a
    // box holding blanks counts as filled.
    const std::pair<const QString*, Rifiuto> obbligatori[] = {
        {&dati.ContIntCC, Verifica(QStringLiteral("Indicare l'Intestatario del conto corrente"),
                                   QStringLiteral("TxtContIntCC"))},
        {&dati.ContNumCC,
         Verifica(QStringLiteral("Indicare il Numero del conto corrente"), QStringLiteral("TxtContNumCC"))},
        {&dati.ContDesBanca,
         Verifica(QStringLiteral("Indicare il Nome della Banca"), QStringLiteral("TxtContDesBanca"))},
        {&dati.ContAge,
         Verifica(QStringLiteral("Indicare il Nome dell'Agenzia/Succursale"), QStringLiteral("TxtContAge"))},
        {&dati.ContIndirAge,
         Verifica(QStringLiteral("Indicare l'indirizzo della banca"), QStringLiteral("TxtContIndirAge"))},
    };
    for (const auto& [testo, rifiuto] : obbligatori) {
        if (testo->isEmpty()) {
            return rifiuto;
        }
    }
    return std::nullopt;
}

std::optional<Rifiuto> VerificaDatiSede(TipoSede tipo, DatiSede& sede, bool* prefissoTroppoLungo)
{
    // Cleared at the start, so that a refusal before the prefix is joined does not leave an old
    // value with the caller.
    if (prefissoTroppoLungo != nullptr) {
        *prefissoTroppoLungo = false;
    }
    const bool legale = tipo == TipoSede::Legale;
    // A seat without its commune would leave the front page incomplete for ever: both seats need it.
    if (sede.codComune.trimmed().isEmpty()) {
        return Verifica(legale ? QStringLiteral("Indicare il Comune della sede legale")
                               : QStringLiteral("Indicare il Comune della sede amministrativa"),
                        QStringLiteral("cmdComune"));
    }
    if (legale && sede.indirizzo.isEmpty()) {
        return Verifica(QStringLiteral("Indicare l'indirizzo della sede legale"), QStringLiteral("TxtIndir"));
    }
    if (sede.telefono.isEmpty()) {
        return Verifica(legale
                            ? QStringLiteral("Sede Legale: numero di telefono incompleto o mancante. E' "
                                             "obbligatorio indicarlo in modo completo")
                            : QStringLiteral("Sede Amministrativa: numero di telefono incompleto o mancante. "
                                             "E' obbligatorio indicarlo in modo completo"),
                        QString());
    }
    // Joins prefix and number within sede itself, once a number is known to be there. A failed
    // join does not refuse the seat; it is reported through the flag alone.
    const bool unito = frame::UnisciPrefisso(sede.prefisso, sede.telefono, frame::MomentoUnione::Verifica);
    if (prefissoTroppoLungo != nullptr) {
        *prefissoTroppoLungo = !unito;
    }
    // The legal representative may not be blanks; the administrative contact only may not be empty.
    if ((legale ? sede.persona.trimmed() : sede.persona).isEmpty()) {
        return Verifica(legale
                            ? QStringLiteral("Sede Legale: persona di riferimento mancante. E' obbligatorio "
                                             "indicarla")
                            : QStringLiteral("Sede Amministrativa: persona di riferimento mancante. E' "
                                             "obbligatorio indicarla"),
                        QStringLiteral("TxtPersona"));
    }
    if (sede.email.trimmed().isEmpty()) {
        // The legal seat may go without an e-mail address, the administrative one may not.
        if (legale) {
            return std::nullopt;
        }
        return Verifica(QStringLiteral("Inserire un indirizzo di posta elettronica"),
                        QStringLiteral("txtEMail"));
    }
    const QString errore = frame::VerificaIndirizzoEmail(sede.email);
    if (!errore.isEmpty()) {
        // Shown with the information icon, yet still a refusal like the others.
        return Rifiuto{errore, QStringLiteral("Indirizzo e-mail"), platform::Icona::Informazione,
                       QStringLiteral("txtEMail")};
    }
    return std::nullopt;
}

void UnisciPrefissoCaricamento(DatiSede& sede)
{
    // The result is dropped: on loading, a prefix that cannot be joined is not reported.
    frame::UnisciPrefisso(sede.prefisso, sede.telefono, frame::MomentoUnione::Caricamento);
}

} // namespace finalreport
