/*
 * Checks the rows of a questionnaire grid in memory, without changing them. The rules returning
 * EsitoRegola stop at the first offending row and report its zero-based index with the message and
 * title to show; the others answer a plain yes or no. They are independent of one another and keep
 * no state between calls.
 */
#include "questionnaires/RegoleGriglia.h"

namespace questionnaires {

namespace {

const QString kTitolo = QStringLiteral("TORVEXIN");

EsitoRegola Rifiuto(int riga, const QString& messaggio, const QString& titolo)
{
    return {false, riga, messaggio, titolo};
}

} // namespace

// Reads the mark as a number, so "1", " 1 " and "1.0" count as ticked, while "0", an empty text
// and any non-numeric text do not.
bool Spuntata(const RigaGriglia& riga)
{
    bool ok = false;
    const double segno = riga.segno.trimmed().toDouble(&ok);
    return ok && segno != 0;
}

QString Obiettivo(const QString& codice)
{
    return codice.left(5);
}

// Only a mark that is exactly "1" is examined, and a value made of spaces counts as missing.
EsitoRegola VerifFlag(const std::vector<RigaGriglia>& righe)
{
    for (std::size_t i = 0; i < righe.size(); ++i) {
        if (righe[i].segno == QLatin1String("1") && righe[i].valore.trimmed().isEmpty()) {
            return Rifiuto(static_cast<int>(i),
                           QStringLiteral("E' necessario indicare un valore nella griglia per il codice: ") +
                               righe[i].codice,
                           QStringLiteral("Controllo Errori"));
        }
    }
    return {};
}

EsitoRegola VerificaAltro(const std::vector<RigaGriglia>& righe)
{
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const RigaGriglia& r = righe[i];
        if (r.livello != 2 || !r.tipoA || !Spuntata(r)) {
            continue;
        }
        const int n = static_cast<int>(i);
        // A description that still equals the catalogue's text counts as not written. Description
        // and value must come together: either one without the other is refused, and neither is
        // accepted.
        const bool scritta = r.descrizione != kAltroCatalogo;
        if (scritta && r.valore.trimmed().isEmpty()) {
            return Rifiuto(n,
                           QStringLiteral("Per i campi editabili 'Altro (specificare)' se specificata una "
                                          "descrizione è obbligatoria una scelta.\n(Codice: ") +
                               r.codice + QLatin1Char(')'),
                           QStringLiteral("Verifica dati"));
        }
        if (!scritta && !r.valore.trimmed().isEmpty()) {
            return Rifiuto(n, QStringLiteral("Specificare una descrizione per il campo."), kTitolo);
        }
        // The length is taken untrimmed: 100 characters pass, 101 are refused.
        if (r.descrizione.size() > 100) {
            return Rifiuto(n,
                           QStringLiteral("La descrizione inserita per il codice ") + r.codice +
                               QStringLiteral(" non puo' superare i 100 caratteri."),
                           kTitolo);
        }
    }
    return {};
}

EsitoRegola VerificaDescrizioneSegnaposto(const std::vector<RigaGriglia>& righe)
{
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const RigaGriglia& r = righe[i];
        // Unticked rows and rows still holding the kDaCaricare marker are skipped; a row with any
        // other mark, even an empty one, is checked.
        if (r.segno == QLatin1String("0") || r.segno == kDaCaricare || r.codice == kDaCaricare) {
            continue;
        }
        if (r.descrizione == kAltroDeselezionato) {
            return Rifiuto(
                static_cast<int>(i),
                QStringLiteral("Occorre specificare la descrizione nella voce 'Altro' per il codice ") +
                    r.codice,
                QStringLiteral("Controllo Errori"));
        }
    }
    return {};
}

// Ticked codes "AB.01.1" and "AB.01.4" share "AB.01" and pass; adding "AB.02.1" gives false. With
// no ticked row the result is true.
bool UnSoloObiettivoInGriglia(const std::vector<RigaGriglia>& righe)
{
    QString primo;
    bool trovato = false;
    for (const RigaGriglia& r : righe) {
        if (r.segno != QLatin1String("1")) {
            continue;
        }
        if (!trovato) {
            primo = Obiettivo(r.codice);
            trovato = true;
        } else if (Obiettivo(r.codice) != primo) {
            return false;
        }
    }
    return true;
}

// The two answers are matched to the letter, so their wording must stay equal to what the grid
// stores in valore.
bool VerifReal(const std::vector<RigaGriglia>& righe)
{
    for (const RigaGriglia& r : righe) {
        if (r.segno == QLatin1String("1") && (r.valore == QLatin1String("Non realizzata") ||
                                              r.valore == QLatin1String("Realizzata solo in parte"))) {
            return true;
        }
    }
    return false;
}

// Looks at every row whatever its mark, so a value on an unticked row is enough.
bool AlmenoUnValore(const std::vector<RigaGriglia>& righe)
{
    for (const RigaGriglia& r : righe) {
        if (!r.valore.trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
}

} // namespace questionnaires
