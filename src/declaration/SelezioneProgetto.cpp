/*
 * Supplies the project picker with the activities of the current project, its shares totalled per
 * macro-voce, and the check that all declarations are confirmed. TotaliPratica must run before
 * TestoTotalePratica, which only adds up the totals it is given. Database failures leave the two
 * list readers as exceptions, while ProgettiConfermati turns them into a message.
 */
#include "declaration/SelezioneProgetto.h"

#include "declaration/ControlliPeriodo.h"
#include "frame/Formattazione.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Centesimi.h"
#include "platform/Database.h"
#include "platform/Errore.h"

namespace declaration {

namespace {

QString Testo(const platform::Istruzione& query, int colonna)
{
    // NULL becomes an empty string, so the text fields of a ProgettoPratica need no separate null
    // check.
    return query.EnNullo(colonna) ? QString() : query.Valore(colonna).toString();
}

} // namespace

QString ProgettoPratica::Testo() const
{
    return progrAttivita + QStringLiteral(" - ") + annoInizio + QStringLiteral(" - ") + denCorso;
}

std::vector<ProgettoPratica> ProgettiPratica(platform::Contesto& ctx)
{
    platform::Istruzione query(
        *ctx.DatabaseAperto,
        QStringLiteral("SELECT IdAttivita, AnnoInizio, ProgrAttivita, DenCorso, CodAsse, "
                       "CodMisura, CodAzione, CodSubAzione FROM Corsi "
                       "WHERE NumPratica = ? AND AnnGest = ? ") +
            frame::OrdinePrimaAttivita);
    query.LegaTutti({ctx.NumPratica, ctx.AnnGest});
    std::vector<ProgettoPratica> progetti;
    while (query.Avanza()) {
        ProgettoPratica progetto;
        progetto.idAttivita = static_cast<long>(query.Valore(0).toLongLong());
        progetto.annoInizio = Testo(query, 1);
        progetto.progrAttivita = frame::TogliSpazi(Testo(query, 2));
        progetto.denCorso = Testo(query, 3);
        const QString asse = Testo(query, 4);
        // First and last character of the code: "E1" gives "E" and "1". A code of one character
        // fills both fields with it, an empty one leaves both empty, and in a longer one the
        // middle is dropped.
        progetto.asseIniziale = asse.left(1);
        progetto.asseFinale = asse.right(1);
        progetto.codMisura = Testo(query, 5);
        progetto.codAzione = Testo(query, 6);
        progetto.codSubAzione = Testo(query, 7);
        progetti.push_back(progetto);
    }
    return progetti;
}

QString TotaleMacroVoce::TestoImporto() const
{
    return frame::FormattaImporto(platform::DaCentesimi(importo), QStringLiteral("###,##0.00"));
}

std::vector<TotaleMacroVoce> TotaliPratica(platform::Contesto& ctx)
{
    // One row per share, in the order of the totals; each total is added up in cents.
    platform::Istruzione query(
        *ctx.DatabaseAperto,
        QStringLiteral(
            "SELECT MacroVoci_Costo.Cod_MacroVoce, MacroVoci_Costo.Cod_MacroVoce_Visual, "
            "MacroVoci_Costo.Descrizione, QuoteParte.QuotaParteEuro "
            "FROM QuoteParte "
            "INNER JOIN Corsi ON Corsi.IdAttivita = QuoteParte.IdAttivita "
            "INNER JOIN MacroVoci_Costo ON MacroVoci_Costo.Cod_MacroVoce = QuoteParte.Cod_MacroVoce "
            "WHERE Corsi.NumPratica = ? "
            "ORDER BY MacroVoci_Costo.Cod_MacroVoce"));
    query.LegaTutti({ctx.NumPratica});
    std::vector<TotaleMacroVoce> totali;
    qlonglong ultimo = 0;
    while (query.Avanza()) {
        const qlonglong codice = query.Valore(0).toLongLong();
        // The empty test is needed besides the comparison: ultimo starts at 0, so a first code of
        // 0 would otherwise open no total and back() would be called on an empty vector. Grouping
        // by change of code relies on the ORDER BY of the query.
        if (totali.empty() || codice != ultimo) {
            TotaleMacroVoce totale;
            totale.codVisuale = query.EnNullo(1) ? QVariant() : query.Valore(1);
            totale.descrizione = query.EnNullo(2) ? QVariant() : query.Valore(2);
            totali.push_back(totale);
            ultimo = codice;
        }
        // Each share is converted before it is added: 1,10 and 2,25 give 110 + 225 = 335 cents,
        // without the drift of binary fractions.
        totali.back().importo += platform::InCentesimi(query.Valore(3));
    }
    return totali;
}

QString TestoTotalePratica(const std::vector<TotaleMacroVoce>& totali)
{
    std::int64_t somma = 0;
    for (const TotaleMacroVoce& totale : totali) {
        // Adds the cents of the totals, not their formatted texts, so the result matches the
        // shares read by TotaliPratica.
        somma += totale.importo;
    }
    return frame::FormattaImporto(platform::DaCentesimi(somma), QStringLiteral("###,##0.00"));
}

bool ProgettiConfermati(platform::Contesto& ctx)
{
    try {
        // Only platform::Errore is caught. The false that follows the message looks to the caller
        // just like an unconfirmed declaration, so a failed check can't let the user go on.
        return AttivitaTutteConfermate(ctx);
    } catch (const platform::Errore&) {
        ctx.messaggi.Mostra(
            QStringLiteral("Errore durante la verifica delle dichiarazioni sui Periodi confermati."),
            QStringLiteral("ProgettiConfermati"));
        return false;
    }
}

} // namespace declaration
