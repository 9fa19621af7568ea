/*
 * Holds the two fixed lists of codes and texts offered by the item editor and the rules that
 * decide whether its answers can be stored. The rules compare list texts, which they obtain from
 * the codes through TestoDiCodice, so a reworded entry needs changing only in its list. Content
 * and length are checked by separate functions, and both answer with an empty string for
 * "accepted" or with the message to show.
 */
#include "checklists/RegoleVoce.h"

namespace checklists {

const QList<VoceLista>& VociVerifica()
{
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<VoceLista> voci = {{QString(), QString()},
                                          {QStringLiteral("SI"), QStringLiteral("SI - effettuata")},
                                          {QStringLiteral("NO"), QStringLiteral("NO - non effettuata")},
                                          {QStringLiteral("NP"), QStringLiteral("NP - non pertinente")}};
    return voci;
}

const QList<VoceLista>& VociEsito()
{
    static const QList<VoceLista> voci = {
        {QString(), QString()},
        {QStringLiteral("PO"), QStringLiteral("PO - Positivo")},
        {QStringLiteral("PR"), QStringLiteral("PR - Positivo con Raccomandazione")},
        {QStringLiteral("PP"), QStringLiteral("PP - Parzialmente Positivo")},
        {QStringLiteral("NE"), QStringLiteral("NE - Negativo")}};
    return voci;
}

QString TestoDiCodice(const QList<VoceLista>& voci, const QString& codice)
{
    // The empty code matches the list's empty entry, so it gives the same empty text as an unknown
    // code; the result does not tell them apart.
    for (const VoceLista& voce : voci) {
        if (voce.codice == codice) {
            return voce.testo;
        }
    }
    return {};
}

QString CodiceDiTesto(const QList<VoceLista>& voci, const QString& testo)
{
    // The whole text must match: "SI - effettuata" gives "SI", while "SI" alone is not found and
    // gives an empty code.
    for (const VoceLista& voce : voci) {
        if (voce.testo == testo) {
            return voce.codice;
        }
    }
    return {};
}

// The order of the checks matters: the first failure is the one reported, and the later rules
// count on the outcome already agreeing with the verification.
QString VerificaVoce(const RisposteVoce& r)
{
    const QString nonEffettuata = TestoDiCodice(VociVerifica(), QStringLiteral("NO"));
    const QString nonPertinente = TestoDiCodice(VociVerifica(), QStringLiteral("NP"));
    const QString conRaccomandazione = TestoDiCodice(VociEsito(), QStringLiteral("PR"));
    if (r.verifica.isEmpty()) {
        return QStringLiteral("Selezionare una opzione di Verifica.");
    }
    // Only "NO" and "NP" go without an outcome; whatever other text is selected counts as a check
    // carried out.
    const bool senzaEsito = r.verifica == nonEffettuata || r.verifica == nonPertinente;
    if (senzaEsito && !r.esito.isEmpty()) {
        return QStringLiteral("Inserire l'esito solo se la verifica è stata effettuata.");
    }
    if (!senzaEsito && r.esito.isEmpty()) {
        return QStringLiteral("Selezionare un Esito.");
    }
    // This rule and the next bind "PR" and the recommendation both ways. An item verified "NO" or
    // "NP" has an empty outcome, so a recommendation on it is refused by the next rule.
    if (r.esito == conRaccomandazione && r.raccomandazione.isEmpty()) {
        return QStringLiteral("Selezionando l' Esito 'PR' occorre compilare la 'Raccomandazione'.");
    }
    if (r.esito != conRaccomandazione && !r.raccomandazione.isEmpty()) {
        return QStringLiteral("compilare la 'Raccomandazione' solo per l'esito 'PR'.");
    }
    // Only "PP" and "NE" require the reason; with other outcomes it may be filled in or left
    // empty.
    if ((r.esito == TestoDiCodice(VociEsito(), QStringLiteral("PP")) ||
         r.esito == TestoDiCodice(VociEsito(), QStringLiteral("NE"))) &&
        r.motivazione.isEmpty()) {
        return QStringLiteral("Per l'Esito selezionato è prevista la compilazione dle campo 'Note'.");
    }
    return {};
}

// Expects the texts already converted to their stored form, since conversion can lengthen them.
// 255 characters pass and 256 are refused; when both texts are too long only the reason is
// reported.
QString VerificaLunghezzaNote(const QString& motivazioneSalvata, const QString& raccomandazioneSalvata)
{
    const auto troppoLungo = [](const QString& campo, const QString& testo) {
        return QStringLiteral("Il testo di '") + campo +
               QStringLiteral("' non può essere salvato: una volta convertito per la trasmissione "
                              "(lettere accentate, \"#\" e simboli scritti per esteso) occupa ") +
               QString::number(testo.size()) + QStringLiteral(" caratteri, oltre i ") +
               QString::number(LunghezzaMassimaNote) +
               QStringLiteral(" ammessi.\nAccorciare il testo e confermare di nuovo.");
    };
    if (motivazioneSalvata.size() > LunghezzaMassimaNote) {
        return troppoLungo(QStringLiteral("Motivazioni/ Prescrizioni / Note"), motivazioneSalvata);
    }
    if (raccomandazioneSalvata.size() > LunghezzaMassimaNote) {
        return troppoLungo(QStringLiteral("Raccomandazione"), raccomandazioneSalvata);
    }
    return {};
}

} // namespace checklists
