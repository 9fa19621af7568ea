/*
 * Checks the half-year sheet, whose item names double as the column names of
 * Corsi_QuestionarioTab. The first test compares the item list with the real table and checks
 * which control opens which box. The second needs no database: it takes values from screen to
 * stored form and back, has VerificaNumeri refuse numbers that can't be saved, and tries the test
 * that tells whether a value was changed.
 */
#include <gtest/gtest.h>

#include <set>

#include "FixtureQuestionari.h"
#include "platform/Errore.h"
#include "questionnaires/SchedaSemestrale.h"

using namespace questionnaires;

namespace {

// Gives the database test a suite apart from SchedaSemestraleValori, whose values need no fixture.
class SchedaSemestrale : public supporto::FixtureQuestionari
{};

} // namespace

TEST_F(SchedaSemestrale, LeVociSonoLeColonneDellaTabella)
{
    QStringList colonne;
    // The column names come from the prepared statement, so the table may be empty and no row is
    // read.
    platform::Istruzione s(db(), "SELECT * FROM Corsi_QuestionarioTab");
    for (int i = 0; i < s.NumeroColonne(); ++i) {
        colonne << s.NomeColonna(i);
    }
    // The key of the row is not an item of the sheet.
    colonne.removeOne("IdAttivita");
    QStringList voci;
    std::set<QString> uniche;
    int spunte = 0, opzioni = 0;
    for (const VoceScheda& v : VociScheda()) {
        voci << v.nome;
        uniche.insert(v.nome);
        // The comparison adds 1 when true and 0 otherwise.
        spunte += v.genere == Genere::Spunta;
        opzioni += v.genere == Genere::Opzione;
    }
    EXPECT_EQ(voci.size(), 106);
    EXPECT_EQ(uniche.size(), 106u);
    EXPECT_EQ(spunte, 56);
    EXPECT_EQ(opzioni, 4);
    // Both lists are sorted because only the names must agree, not their order. The comparison is
    // case-sensitive, so a name that differs from its column in case alone fails.
    std::sort(colonne.begin(), colonne.end());
    std::sort(voci.begin(), voci.end());
    EXPECT_EQ(voci, colonne);
    // Every box a control opens is a box of the sheet, opened by one control only.
    for (const VoceScheda& v : VociScheda()) {
        for (const QString& casella : v.caselle) {
            ASSERT_NE(TrovaVoce(casella), nullptr) << casella.toStdString();
            // ProprietarioCasella gives a single name, so a box listed under two controls would
            // fail for one of them.
            EXPECT_EQ(ProprietarioCasella(casella), v.nome);
        }
    }
    EXPECT_EQ(TrovaVoce("txt5_1Modif")->lunghezza, 250);
    EXPECT_EQ(TrovaVoce("txt4_1ap")->lunghezza, 100);
    EXPECT_EQ(TrovaVoce("txt1_2Perc")->lunghezza, 3);
    EXPECT_EQ(TrovaVoce("txt3_10de")->lunghezza, 5);
    EXPECT_EQ(
        TrovaVoce("ck4_4p")->didascalia.toStdString(),
        "Sensibilizzazione aziendale all'introduzione di formule flessibili per la conciliazione tra i tempi "
        "di vita e di lavoro");
}

TEST(SchedaSemestraleValori, FormeSalvateEMostrate)
{
    const VoceScheda& conteggio = *TrovaVoce("txt3_1i");
    const VoceScheda& percentuale = *TrovaVoce("txt1_2Perc");
    const VoceScheda& testo = *TrovaVoce("txt6_1a");
    const VoceScheda& spunta = *TrovaVoce("ck6_1");
    // An empty count is stored as Null and stays distinct from a typed 0, while an empty text is
    // stored as an empty text. A count of 40000, more than a signed 16-bit integer holds, must be
    // kept whole.
    struct Caso
    {
        const VoceScheda* voce;
        QVariant schermo;
        QVariant atteso;
    } casi[] = {
        {&conteggio, QString("12"), QVariant(qlonglong(12))},
        {&conteggio, QString("0"), QVariant(qlonglong(0))},
        {&conteggio, QString(""), QVariant()},
        {&conteggio, QString("40000"), QVariant(qlonglong(40000))},
        {&percentuale, QString("0"), QVariant(qlonglong(0))},
        {&percentuale, QString(" "), QVariant()},
        {&testo, QString(""), QVariant(QString(""))},
        {&testo, QString("1/2"), QVariant(QString("1/2"))},
        {&spunta, true, QVariant(qlonglong(1))},
        {&spunta, false, QVariant(qlonglong(0))},
    };
    for (const Caso& caso : casi) {
        const QVariant salvato = ValoreDaSalvare(*caso.voce, caso.schermo);
        // Validity is compared first because Null and an empty text both read as "".
        EXPECT_EQ(salvato.isValid(), caso.atteso.isValid()) << caso.schermo.toString().toStdString();
        EXPECT_EQ(salvato.toString(), caso.atteso.toString()) << caso.voce->nome.toStdString();
        // What is stored loads back as it was shown (a blank percentage comes back empty).
        EXPECT_EQ(ValoreDaMostrare(*caso.voce, salvato).toString(),
                  caso.voce == &percentuale && caso.schermo.toString() == " " ? QString()
                                                                              : caso.schermo.toString());
    }
    EXPECT_THROW(ValoreDaSalvare(conteggio, QString("1a")), platform::Errore);
    // ... which the save never reaches: the box is named first, by the question of its line.
    ValoriSchermo valori = ValoriIniziali();
    // The untouched sheet passes, so empty number boxes are no error.
    EXPECT_FALSE(VerificaNumeri(valori));
    struct Numero
    {
        const char* casella;
        const char* testo;
        const char* messaggio;
    };
    // One case for each ground of refusal: a letter, a minus sign, and digits beyond the largest
    // 32-bit integer, which has a message of its own.
    const Numero numeri[] = {
        {"txt3_1di", "1a",
         "Il campo \"Personale amministrativo e di segreteria - n° di cui donne n°\" può contenere solo "
         "cifre."},
        {"txt3_2i", "-1",
         "Il campo \"Personale per la direzione e il coordinamento - n°\" può contenere solo "
         "cifre."},
        {"txt1_2Perc", "99999999999",
         "Il numero indicato nel campo \"Indicare la percentuale di realizzazione del progetto\" supera il "
         "massimo ammesso (2.147.483.647)."},
    };
    for (const Numero& numero : numeri) {
        // A fresh copy each time, so just one box is wrong and the refusal must name it.
        ValoriSchermo guasti = valori;
        guasti.insert(numero.casella, QString::fromLatin1(numero.testo));
        const std::optional<NumeroRifiutato> rifiuto = VerificaNumeri(guasti);
        ASSERT_TRUE(rifiuto) << numero.casella;
        EXPECT_EQ(rifiuto->controllo, numero.casella);
        EXPECT_EQ(rifiuto->messaggio, QString::fromUtf8(numero.messaggio));
    }
    // Older files store yes as -1.
    EXPECT_TRUE(ValoreDaMostrare(spunta, QVariant(qlonglong(-1))).toBool());
    // The change test: Null never differs; "007" differs from a stored 7.
    EXPECT_FALSE(Differisce(conteggio, QString("5"), QVariant()));
    // Here a count is compared by its digits as typed; txtB_0 of the final sheet, compared as a
    // number, takes "007" and 7 as equal.
    EXPECT_TRUE(Differisce(conteggio, QString("007"), QVariant(qlonglong(7))));
    EXPECT_FALSE(Differisce(conteggio, QString("7"), QVariant(qlonglong(7))));
    EXPECT_TRUE(Differisce(spunta, true, QVariant(qlonglong(0))));
    // A stored -1 and a stored 1 are both "yes", so opening an older file does not look like a
    // change.
    EXPECT_FALSE(Differisce(spunta, true, QVariant(qlonglong(-1))));
}
