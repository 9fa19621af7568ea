/*
 * Checks the functions that judge an item's answers and translate between list texts and codes;
 * they need neither database nor fixture. A broken rule is reported as its message, and an empty
 * string means that the answers are accepted.
 */
#include <gtest/gtest.h>

#include "checklists/RegoleVoce.h"

using checklists::RisposteVoce;
using checklists::VerificaVoce;

TEST(RegoleVoce, LeSeiRegoleNellOrdine)
{
    const QString si = "SI - effettuata", no = "NO - non effettuata", np = "NP - non pertinente";
    const QString po = "PO - Positivo", pr = "PR - Positivo con Raccomandazione", pp = "PP - Parzialmente Positivo",
                  ne = "NE - Negativo";
    struct Caso
    {
        RisposteVoce risposte;
        const char* atteso;
    };
    // The answers are verification, outcome, note and recommendation. The order of the rules
    // matters when several are broken: in the second case both the verification is missing and a
    // recommendation accompanies PO, and the first message must win.
    const Caso casi[] = {
        {{"", "", "", ""}, "Selezionare una opzione di Verifica."},
        {{"", po, "nota", "racc"}, "Selezionare una opzione di Verifica."},
        {{no, po, "", ""}, "Inserire l'esito solo se la verifica è stata effettuata."},
        {{np, ne, "nota", ""}, "Inserire l'esito solo se la verifica è stata effettuata."},
        {{si, "", "", ""}, "Selezionare un Esito."},
        {{si, pr, "", ""}, "Selezionando l' Esito 'PR' occorre compilare la 'Raccomandazione'."},
        {{si, po, "", "racc"}, "compilare la 'Raccomandazione' solo per l'esito 'PR'."},
        {{no, "", "", "racc"}, "compilare la 'Raccomandazione' solo per l'esito 'PR'."},
        {{si, pp, "", ""}, "Per l'Esito selezionato è prevista la compilazione dle campo 'Note'."},
        {{si, ne, "", ""}, "Per l'Esito selezionato è prevista la compilazione dle campo 'Note'."},
        {{si, pp, "nota", ""}, ""},
        {{si, ne, "nota", ""}, ""},
        {{si, po, "", ""}, ""},
        {{si, po, "nota", ""}, ""},
        {{si, pr, "nota", "racc"}, ""},
        {{np, "", "nota", ""}, ""},
        {{no, "", "", ""}, ""},
    };
    for (const Caso& caso : casi) {
        // The messages contain accented letters, so the expected text has to be decoded as UTF-8.
        EXPECT_EQ(VerificaVoce(caso.risposte), QString::fromUtf8(caso.atteso))
            << caso.risposte.verifica.toStdString() << " / " << caso.risposte.esito.toStdString();
    }
}

TEST(RegoleVoce, LeNoteSiMisuranoNellaFormaSalvata)
{
    // Exactly 255 characters still pass in both fields; 256 is the first length refused.
    EXPECT_TRUE(checklists::VerificaLunghezzaNote(QString(255, 'a'), QString(255, 'b')).isEmpty());
    const QString motivazione = checklists::VerificaLunghezzaNote(QString(256, 'a'), QString());
    EXPECT_TRUE(motivazione.contains("'Motivazioni/ Prescrizioni / Note'"));
    EXPECT_TRUE(motivazione.contains("256 caratteri, oltre i 255"));
    // With an acceptable first text, the message must name the second field, so the user knows
    // which one to shorten.
    EXPECT_TRUE(checklists::VerificaLunghezzaNote(QString(), QString(300, 'b')).contains("'Raccomandazione'"));
}

TEST(RegoleVoce, CodiciETestiDelleListe)
{
    EXPECT_EQ(checklists::VociVerifica().size(), 4);
    EXPECT_EQ(checklists::VociEsito().size(), 5);
    // The code is the part before the dash, and the lookup works in both directions.
    EXPECT_EQ(checklists::CodiceDiTesto(checklists::VociEsito(), "PP - Parzialmente Positivo"), "PP");
    EXPECT_EQ(checklists::TestoDiCodice(checklists::VociVerifica(), "NP"), "NP - non pertinente");
    // An unknown code gives an empty text, not an error.
    EXPECT_EQ(checklists::TestoDiCodice(checklists::VociVerifica(), "XX"), "");
}
