/*
 * Checks the share rules that need no database: period codes, the remaining amount of a document,
 * the refusals for modifying and deleting, the share to show after a deletion and the cost item
 * filter of each call. Values go in as plain arguments and the result is compared directly, so a
 * failure here points at the rule itself and not at the data read for it. A refusal comes back as
 * an optional message, and an empty one means that the operation may go on.
 */
#include <gtest/gtest.h>

#include "shares/QuotaParte.h"
#include "shares/RegoleQuoteParte.h"
#include "shares/ServizioQuoteParte.h"
#include "support/LocaleTemporaneo.h"

using namespace shares;

TEST(PeriodiQuote, CodiciOrdinatiConVuotoDopoOgniCodice)
{
    // The code is the year followed by the period: 2023 and 1 give 20231.
    EXPECT_EQ(CodicePeriodo(QStringLiteral("2023"), QStringLiteral("1")), QStringLiteral("20231"));
    const QStringList ordine = {QStringLiteral("20231"), QStringLiteral("20232"), QStringLiteral("20241"),
                                PeriodoLibero};
    // Compares each neighbouring pair both ways round, three pairs for four entries. PeriodoLibero
    // closes the list, so a free share sorts after the printed ones.
    for (int i = 0; i + 1 < ordine.size(); ++i) {
        EXPECT_LT(ConfrontaPeriodi(ordine.at(i), ordine.at(i + 1)), 0) << ordine.at(i).toStdString();
        EXPECT_GT(ConfrontaPeriodi(ordine.at(i + 1), ordine.at(i)), 0) << ordine.at(i).toStdString();
    }
    EXPECT_EQ(PeriodoVideo(QStringLiteral("20231")), QStringLiteral("1/2023"));
    EXPECT_EQ(PeriodoVideo(QStringLiteral("20242")), QStringLiteral("2/2024"));
    // A missing period counts as free, just like PeriodoLibero; a real period code locks the
    // share.
    EXPECT_FALSE(PeriodoBloccato(QString()));
    EXPECT_FALSE(PeriodoBloccato(PeriodoLibero));
    EXPECT_TRUE(PeriodoBloccato(QStringLiteral("20231")));
}

TEST(PeriodiQuote, DocumentoForfetarioSoloConIlTestoEsatto)
{
    // The accepted description goes on with the project number and year after the fixed words, so
    // the text is not compared as a whole. The lower-case wording is not recognised.
    EXPECT_TRUE(DocumentoForfetario(
        QStringLiteral("GESTIONE FORFETARIA DEI COSTI INDIRETTI PER IL PROGETTO 1 - 2018")));
    EXPECT_FALSE(
        DocumentoForfetario(QStringLiteral("gestione forfetaria dei costi indiretti per il progetto")));
    EXPECT_FALSE(DocumentoForfetario(QStringLiteral("FATTURA")));
}

TEST(RimanenteQuote, CentesimiInteriZeroSottoZeroENessunLimitoSullaCancellazione)
{
    // The expected value is stored amount plus previous share minus new share, never below 0. For
    // an insert the previous share is 0; for a change from 100 to 40 it is 150 + 100 - 40 = 210.
    struct Caso
    {
        double memorizzato, precedente, importo;
        bool forfetario;
        double atteso;
    };
    const Caso casi[] = {
        {250, 0, 100, false, 150},  // insert
        {150, 100, 40, false, 210}, // modify 100 -> 40
        {50, 100, 150, false, 0},   // modify to the whole amount
        {250, 0, 300, false, 0},    // below 0 is stored as 0
        {250, 0, 300, true, 0},     // flat-rate: always 0
        {0.3, 0, 0.1, false, 0.2},  // whole cents
        {50, 0, -30, false, 80},    // a negative share raises it
    };
    for (const Caso& c : casi) {
        EXPECT_DOUBLE_EQ(RimanenteDopoSalvataggio(c.memorizzato, c.precedente, c.importo, c.forfetario),
                         c.atteso)
            << c.memorizzato << " " << c.importo;
    }
    // Deleting gives the share back: 210 + 40 = 250. A flat-rate document stays at 0 whatever was
    // deleted.
    EXPECT_DOUBLE_EQ(RimanenteDopoCancellazione(0, 100, false), 100);
    EXPECT_DOUBLE_EQ(RimanenteDopoCancellazione(210, 40, false), 250);
    EXPECT_DOUBLE_EQ(RimanenteDopoCancellazione(0, 100, true), 0);
    // No limit: a negative share deleted may leave less than 0.
    EXPECT_DOUBLE_EQ(RimanenteDopoCancellazione(10, -30, false), -20);
    // In binary 0.1 + 0.2 is not exactly 0.3; the macro accepts a difference of a few units in the
    // last place.
    EXPECT_DOUBLE_EQ(RimanenteDopoCancellazione(0.1, 0.2, false), 0.3);
}

TEST(RegoleQuote, ModificaECancellazioneNelLoroOrdine)
{
    const supporto::LocaleTemporaneo locale(supporto::LocaleTemporaneo::Italia());
    // The first argument says that no share is selected, the second that the reviewer has already
    // set an amount. With both true the missing share is reported, so this check comes first.
    EXPECT_EQ(VerificaModifica(true, true)->testo,
              QStringLiteral("Attenzione: nessuna quota parte da modificare."));
    EXPECT_EQ(VerificaModifica(true, true)->titolo, QStringLiteral("Modifica Quota Parte"));
    const QString revisore =
        QStringLiteral("Il Revisore Contabile ha già specificato l'importo riconosciuto su "
                       "questa Macro Voce, non è possibile procedere.");
    EXPECT_EQ(VerificaModifica(false, true)->testo, revisore);
    EXPECT_EQ(VerificaModifica(false, true)->titolo, QStringLiteral("TORVEXIN"));
    EXPECT_FALSE(VerificaModifica(false, false));

    // The last two arguments are the sum of the shares and the amount to delete. All three reasons
    // to refuse apply here, and the missing share wins.
    EXPECT_EQ(VerificaCancellazione(true, true, -100, 0)->testo,
              QStringLiteral("Attenzione: nessuna quota parte da cancellare."));
    EXPECT_EQ(VerificaCancellazione(false, true, 100, 100)->testo, revisore);
    // 20 - 100 leaves -80, which is refused; further down 100 - 100 leaves exactly 0, which is
    // allowed.
    const EsitoVerifica negativa = VerificaCancellazione(false, false, 20, 100);
    ASSERT_TRUE(negativa);
    EXPECT_EQ(negativa->testo,
              QStringLiteral("Attenzione: a seguito della cancellazone l'importo complessivo delle "
                             "quote parte sullo stesso giustficativo/voce-di-spesa/attività "
                             "risulterebbe negativo."));
    EXPECT_EQ(negativa->titolo, QStringLiteral("Cancella Quota Parte"));
    EXPECT_EQ(negativa->icona, platform::Icona::Critico);
    EXPECT_FALSE(VerificaCancellazione(false, false, 100, 100));
}

TEST(ElencoQuoteParte, QuotaDaMostrareDopoLaCancellazione)
{
    // Only the key is filled in, since the choice depends on the key and on the position in the
    // list.
    auto elenco = [](std::initializer_list<long> chiavi) {
        std::vector<QuotaParte> quote;
        for (const long chiave : chiavi) {
            QuotaParte q;
            q.CodGiustificativo = chiave;
            quote.push_back(q);
        }
        return quote;
    };
    // The list is the one from before the deletion and still holds the deleted key. The gaps
    // between the keys show that the neighbour is found by position and not by counting.
    const std::vector<QuotaParte> tre = elenco({5, 8, 12});
    EXPECT_EQ(QuotaDopoCancellazione(tre, 5), 8);  // the first: the one after it
    EXPECT_EQ(QuotaDopoCancellazione(tre, 8), 5);  // the middle: the one before it
    EXPECT_EQ(QuotaDopoCancellazione(tre, 12), 8); // the last: the one before it
    // With no other share left the answer is 0, which stands for no share.
    EXPECT_EQ(QuotaDopoCancellazione(elenco({7}), 7), 0);
}

TEST(RegoleBandoQuote, FiltriEFinestraUnoPerChiamata)
{
    struct Caso
    {
        const char* bando;
        bool speseUniche;
        FiltroMacroVoci filtro;
        bool sportelloUno;
    };
    // The speseUniche flag is also true for calls whose filter is not SoloSpeseApprovate, such as
    // 34-2019 and 71-2021: in this table only 12-2017 combines the two.
    const Caso casi[] = {
        {"30-2021", false, FiltroMacroVoci::Tutte, true},
        {"55-2018", false, FiltroMacroVoci::Tutte, false},
        {"34-2019", true, FiltroMacroVoci::Tutte, false},
        {"12-2017", true, FiltroMacroVoci::SoloSpeseApprovate, false},
        {"18-2017", false, FiltroMacroVoci::TranneIndiretti, false},
        {"71-2019", false, FiltroMacroVoci::TranneIndiretti, true},
        {"71-2021", true, FiltroMacroVoci::TranneIndiretti, true},
        {"3-2021", true, FiltroMacroVoci::TranneIndiretti, false},
    };
    for (const Caso& c : casi) {
        const RegolaMacroVoci regola = RegolaBando(QString::fromLatin1(c.bando), c.speseUniche);
        EXPECT_EQ(regola.filtro, c.filtro) << c.bando;
        EXPECT_EQ(regola.sportelloUno, c.sportelloUno) << c.bando;
    }
}
