/*
 * Pins down the calculation, text and ordering rules of the first section of the final report, as
 * free functions needing no database. The key of a call (direttiva, year, sportello and a further
 * code) selects which rule applies, and the mode, declared or recognised, selects which wording.
 * Several functions return an optional or an empty message, and the tests keep these outcomes
 * apart because they mean different things. Amounts and durations appear as text in Italian
 * notation, with a point for thousands and a comma for decimals, so exact strings are compared.
 */
#include "finalreport/RegoleSezione1.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include <QStringList>

#include "support/LocaleTemporaneo.h"

namespace {

using finalreport::ChiaveBandoSezione1;
using finalreport::ModoConsuntivo;
using finalreport::ModoRiconosciuto;

// The defaults, sportello 1 and an empty last part, are those used by the cases whose outcome is
// meant to depend on direttiva and year.
ChiaveBandoSezione1 Chiave(int codDiret, const char* anno, int sportello = 1, const char* ie = "")
{
    return {codDiret, QString::fromLatin1(anno), sportello, QString::fromLatin1(ie)};
}

// Just the openings are compared in the table of keys; the full wording, with its figures, is
// fixed by the test after it.
const QString M1Inizio = QStringLiteral("L'importo a preventivo è pari ad euro ");
const QString M2Inizio = QStringLiteral("L'importo a consuntivo inserito ");

TEST(ControlloParametriConsuntivo, OgniChiaveElencata)
{
    struct Caso
    {
        ChiaveBandoSezione1 chiave;
        QVariant azione;
        double p, i;
        bool salva;
        QString inizio; // empty: no message
        bool debug = false;
    };
    // For direttiva 22, action 98 compares 60% of the declared amount with the approved one: 15000
    // gives 9000, below 10000, so a message appears, while 20000 gives 12000 and passes. Action 99
    // compares the whole amount, and equality passes. Such a message does not stop saving. A key
    // that is not listed does stop it, as with 22 of 2020 or 55 of 2017 with an E. Some accepted
    // keys also return a debug text.
    const Caso casi[] = {
        {Chiave(71, "2016", 1, "I"), 1, 1e6, 0, true, {}},
        {Chiave(71, "2016", 1, "E"), 1, 1e6, 0, true, {}},
        {Chiave(71, "2016", 2, "I"), 1, 1e6, 0, true, {}},
        {Chiave(71, "2016", 2, "E"), 1, 1e6, 0, true, {}},
        {Chiave(71, "2019", 1, "X"), 1, 1e6, 0, true, {}},
        {Chiave(71, "2021", 1, "X"), 1, 1e6, 0, true, {}},
        {Chiave(71, "2016", 2, ""), 1, 0, 0, false, QStringLiteral("Non è stato possibile")},
        {Chiave(55, "2017", 1, ""), 1, 0, 0, true, {}, true},
        {Chiave(55, "2017", 1, "E"), 1, 0, 0, false, QStringLiteral("Non è stato possibile")},
        {Chiave(55, "2018", 2, ""), 1, 0, 0, true, {}, true},
        {Chiave(34, "2019", 3, ""), 1, 0, 0, true, {}, true},
        {Chiave(35, "2020", 0, ""), 1, 0, 0, true, {}, true},
        {Chiave(12, "2017", 1, ""), 1, 0, 0, true, {}, true},
        {Chiave(18, "2017", 1, ""), 1, 0, 0, true, {}, true},
        {Chiave(30, "2019", 1, ""), 1, 0, 0, true, {}, true},
        {Chiave(30, "2020", 1, ""), 1, 0, 0, true, {}, true},
        {Chiave(30, "2021", 1, ""), 1, 0, 0, true, {}, true},
        {Chiave(30, "2022", 1, ""), 1, 0, 0, true, {}, true},
        {Chiave(30, "2023", 1, ""), 1, 0, 0, true, {}, true},
        {Chiave(3, "2021", 7, "Q"), 1, 0, 0, true, {}},
        {Chiave(18, "2021", 4, "Z"), 1, 0, 0, true, {}},
        {Chiave(22, "2019"), 98, 10000, 15000, true, M1Inizio},
        {Chiave(22, "2017"), 98, 10000, 20000, true, {}},
        {Chiave(22, "2018"), 99, 10000, 9999.99, true, M2Inizio},
        {Chiave(22, "2021"), 99, 10000, 10000, true, {}},
        {Chiave(22, "2022"), QStringLiteral("99"), 10000, 9999.99, true, M2Inizio},
        {Chiave(22, "2019"), 5, 10000, 0, true, {}},
        // A CodAzione that is not a number reads 0: no check, no end of the program.
        {Chiave(22, "2019"), QStringLiteral("A"), 10000, 0, true, {}},
        {Chiave(22, "2020"), 98, 10000, 15000, false, QStringLiteral("Non è stato possibile")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.chiave.Completa().toStdString());
        const auto esito = finalreport::ControlloParametriConsuntivo(caso.chiave, caso.azione, caso.p, caso.i);
        EXPECT_EQ(esito.salva, caso.salva);
        EXPECT_EQ(esito.messaggio.Vuoto(), caso.inizio.isEmpty()) << esito.messaggio.testo.toStdString();
        // A null expected opening matches whatever the text is, so this line constrains only the
        // cases that expect a message. The line above it covers the others by requiring the
        // message to be empty.
        EXPECT_TRUE(esito.messaggio.testo.startsWith(caso.inizio));
        EXPECT_EQ(!esito.messaggioDebug.isEmpty(), caso.debug);
    }
}

TEST(ControlloParametriConsuntivo, TestiDeiMessaggiConLaVirgolaSuOgniMacchina)
{
    for (const QLocale& locale : supporto::LocaleTemporaneo::Macchine()) {
        // The named object lives until the end of the pass, so the three calls below run while it
        // exists. An unnamed temporary would be destroyed at once.
        supporto::LocaleTemporaneo macchina(locale);
        // The figures follow from the arguments: 0.6 x 15000 is 9000, short of the approved 10000.
        // The amounts are written with a decimal comma whatever the machine, without thousands
        // points and without padding, so 1234.5 below becomes 1234,5.
        const auto m1 = finalreport::ControlloParametriConsuntivo(Chiave(22, "2019"), 98, 10000, 15000);
        EXPECT_EQ(m1.messaggio.testo,
                  "L'importo a preventivo è pari ad euro 10000\r\n"
                  "L'importo consuntivo inserito è pari ad euro 15000\r\n"
                  "la parte che il revisore potrà riconoscere è pari al 60% di tale importo, ossia euro 9000\r\n"
                  "Tale importo non copre pertanto la totalità dell'importo approvato.\r\n"
                  "Si evidenzia che il revisore potrà riconoscere solo il 60% dell'importo legato alle indennità "
                  "giornaliere.");
        EXPECT_TRUE(m1.messaggio.titolo.isEmpty());
        EXPECT_EQ(m1.messaggio.icona, platform::Icona::Nessuna);
        const auto m2 = finalreport::ControlloParametriConsuntivo(Chiave(22, "2019"), 99, 1234.5, 999.99);
        EXPECT_EQ(m2.messaggio.testo, "L'importo a consuntivo inserito 999,99\r\n"
                                      "non copre la totalità dell'importo approvato pari ad euro 1234,5");
        const auto m3 = finalreport::ControlloParametriConsuntivo(Chiave(22, "2020"), 98, 1, 1);
        EXPECT_EQ(m3.messaggio.titolo, "Parametri controllo non individuati");
        EXPECT_EQ(m3.messaggio.icona, platform::Icona::Informazione);
    }
    // w is 0.6 x I rounded half to even: 0.6 x 20.0083 = 12.00498 gives 12.
    const auto pari = finalreport::ControlloParametriConsuntivo(Chiave(22, "2019"), 98, 12.005, 20.0083);
    // The approved 12.005 lies above the rounded share, so the message is produced and its figure
    // can be read. The line break in the searched text matters: without it, 12,01 or 120 would
    // match as well.
    EXPECT_TRUE(pari.messaggio.testo.contains(QStringLiteral("ossia euro 12\r\n")));
}

TEST(CaselleRiconoscibile, PerChiaveEPerBando)
{
    struct Caso
    {
        ChiaveBandoSezione1 chiave;
        int azione;
        double t, u, a21, ap;
        QString ti;
        const char* percentuale; // nullptr: untouched
        const char* riconoscibile;
    };
    // High enough never to act as a cap in the cases that use it, so those show the rule of the
    // key alone.
    const QString grande = QStringLiteral("99.999,00");
    const Caso casi[] = {
        {Chiave(71, "2016", 1, "I"), 0, 7000, 500, 0, 10000, grande, "3.000,00", "10.000,00"},
        {Chiave(71, "2016", 1, "I"), 0, 7000, 500, 0, 9500, grande, "3.000,00", "9.500,00"},
        {Chiave(71, "2016", 2, "E"), 0, 7000, 700, 0, 20000, grande, "3.300,00", "11.000,00"},
        {Chiave(71, "2021", 1, "X"), 0, 7000, 700, 0, 10500, grande, "3.300,00", "10.500,00"},
        {Chiave(22, "2018"), 98, 7000, 0, 10000, 50000, grande, nullptr, "6.000,00"},
        {Chiave(22, "2018"), 98, 5000, 0, 10000, 50000, grande, nullptr, "5.000,00"},
        {Chiave(22, "2018"), 99, 12000, 0, 10000, 50000, grande, nullptr, "10.000,00"},
        {Chiave(22, "2019"), 3, 12000, 0, 10000, 50000, grande, nullptr, "PRIMA"},
        {Chiave(22, "2021"), 98, 12000, 0, 10000, 50000, grande, "0", "50.000,00"},
        {Chiave(55, "2018", 2), 0, 1, 1, 1, 7777, grande, "0", "7.777,00"},
        {Chiave(99, "2030"), 0, 1, 1, 1, 7777, grande, "0", "0"},
        // The approved total caps every call with its own text.
        {Chiave(71, "2016", 1, "I"), 0, 7000, 0, 0, 10000, QStringLiteral("8.000,5"), "3.000,00", "8.000,5"},
        {Chiave(55, "2018", 2), 0, 1, 1, 1, 7777, QStringLiteral("100,00"), "0", "100,00"},
        // A box that holds no number leaves the cap alone.
        {Chiave(55, "2018", 2), 0, 1, 1, 1, 7777, QStringLiteral(""), "0", "7.777,00"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.chiave.Completa().toStdString() + " " + std::to_string(caso.t));
        const auto caselle = finalreport::AggiornaCaselleImportoRcionoscibile(
            caso.chiave, caso.azione, caso.t, caso.u, caso.a21, caso.ap, caso.ti, QStringLiteral("PRIMA"));
        // An absent percentage means the box must be left untouched, which is not the same as
        // writing 0. The check comes first because the value is dereferenced below.
        ASSERT_EQ(caselle.percentuale.has_value(), caso.percentuale != nullptr);
        if (caso.percentuale) {
            EXPECT_EQ(*caselle.percentuale, QString::fromLatin1(caso.percentuale));
        }
        EXPECT_EQ(caselle.riconoscibile, QString::fromLatin1(caso.riconoscibile));
    }
    // The key is one without a rule, yet the two input amounts are still formatted, always with
    // two decimals and with the thousands point: 1234.5 becomes 1.234,50.
    const auto caselle = finalreport::AggiornaCaselleImportoRcionoscibile(Chiave(1, "2000"), 0, 1234.5, 0.1, 0, 0,
                                                                          QString(), QString());
    EXPECT_EQ(caselle.tirocinio, "1.234,50");
    EXPECT_EQ(caselle.tutoraggio, "0,10");
}

TEST(SommaValoriNonNulli, ArrotondaLaMetaAlPari)
{
    // The first operand is rounded before the sum: 2.5 becomes 2 and gives 3, where rounding the
    // sum 3.5 would give 4. In the same way 3.5 becomes 4 and gives 5. The second operand is added
    // as it is, so 1 and 2.5 make 3.5, which then rounds to 4.
    EXPECT_EQ(finalreport::SommaValoriNonNulli(2.5, 1), 3);
    EXPECT_EQ(finalreport::SommaValoriNonNulli(3.5, 1), 5);
    EXPECT_EQ(finalreport::SommaValoriNonNulli(1, 2.5), 4);
    // A null on either side makes the result 0; the other value is not returned in its place.
    EXPECT_EQ(finalreport::SommaValoriNonNulli(QVariant(), 2), 0);
    EXPECT_EQ(finalreport::SommaValoriNonNulli(2, QVariant()), 0);
}

TEST(VoceCorso, SiRileggePerParti)
{
    // The progressive number is trimmed when the entry is composed, so that reading it back gives
    // 3 and not a padded text. The separator is a dash with a space on both sides, and the same
    // separator inside a title is taken as the end of the title.
    const QString testo = finalreport::TestoVoceCorso(QStringLiteral(" 3 "), 2018, 2, QStringLiteral("CUCINA - BASE"));
    EXPECT_EQ(testo, "3 - 2018 - 2 - CUCINA - BASE");
    const auto voce = finalreport::LeggiVoceCorso(testo);
    ASSERT_TRUE(voce);
    EXPECT_EQ(voce->progrAttivita, "3");
    EXPECT_EQ(voce->annoInizio, "2018");
    EXPECT_EQ(voce->progrAccorp, 2);
    // A title holding " - " gives only its part before it.
    EXPECT_EQ(voce->denCorso, "CUCINA");
    // The third part must fit the range accepted for the merging number: 2 is read, 300 makes the
    // whole entry unreadable. An empty entry likewise yields nothing instead of a record of
    // blanks.
    EXPECT_FALSE(finalreport::LeggiVoceCorso(QStringLiteral("3 - 2018 - 300 - X")));
    EXPECT_FALSE(finalreport::LeggiVoceCorso(QString()));
}

// Display codes are text; their digits order as numbers.
TEST(VoceCorso, CodiciVisualiInOrdineNumerico)
{
    // Plain text order would put 17 before 2 and B10 before B2. Runs of digits are compared by
    // value instead, while letters still come in their own order, so A9 precedes B1. A code that
    // is the beginning of another comes first, as 21 before 21.9.
    const std::vector<std::pair<QStringList, QStringList>> casi = {
        {{"62", "2", "17", "1"}, {"1", "2", "17", "62"}},
        {{"B10", "B2", "A9", "B1"}, {"A9", "B1", "B2", "B10"}},
        {{"21.10", "21.9", "21", "3"}, {"3", "21", "21.9", "21.10"}},
        {{"007", "10", "6"}, {"6", "007", "10"}},
    };
    for (const auto& [codici, attesi] : casi) {
        QStringList ordinati = codici;
        std::stable_sort(ordinati.begin(), ordinati.end(), finalreport::PrimaNellOrdineVisuale);
        EXPECT_EQ(ordinati, attesi) << codici.join(' ').toStdString();
    }
    // 02 and 2 have the same value, so neither precedes the other. A sort needs this: a comparison
    // answering true in both directions would break the ordering that std::stable_sort requires.
    EXPECT_FALSE(finalreport::PrimaNellOrdineVisuale("02", "2"));
    EXPECT_FALSE(finalreport::PrimaNellOrdineVisuale("2", "02"));
}

TEST(RegoleOrdine, PerModo)
{
    using finalreport::MessaggioCorsoAccorpato;
    using finalreport::MessaggioInterventoHandicap;
    // These two must not be confused. A variant holding an empty string means the other course has
    // not been handled and yields a message; an invalid variant, as declared on the next line,
    // yields none.
    const QVariant vuoto = QString();
    const QVariant nullo;
    struct Caso
    {
        QString modo;
        bool accorpato;
        // Three levels of absence meet here: no optional value means the related course could not
        // be found, which is the critical case, while a present value can still be null or empty.
        std::optional<QVariant> campo;
        QString fine; // the message's last line, empty: none
        platform::Icona icona;
    };
    const Caso casi[] = {
        {ModoConsuntivo, true, std::nullopt, "Impossibile gestire il corso accorpato. Contattare il servizio di "
                                             "assistenza K.M.V. riportando questo messaggio.", platform::Icona::Critico},
        {ModoConsuntivo, true, vuoto, "Gestire prima il corso principale.", platform::Icona::Informazione},
        {ModoConsuntivo, true, QVariant(QStringLiteral("N")), {}, platform::Icona::Nessuna},
        {ModoConsuntivo, true, nullo, {}, platform::Icona::Nessuna},
        {ModoRiconosciuto, true, vuoto, "Certificare prima il corso principale.", platform::Icona::Informazione},
        {ModoRiconosciuto, true, std::nullopt, "Impossibile gestire il corso accorpato. Contattare il servizio di "
                                               "assistenza K.M.V. riportando questo messaggio.",
         platform::Icona::Critico},
        {ModoConsuntivo, false, vuoto,
         "Gestire prima il corso in cui si realizza l'intervento, poi l'intervento stesso.", platform::Icona::Informazione},
        {ModoRiconosciuto, false, vuoto,
         "Certificate prima il corso in cui si realizza l'intervento, poi l'intervento stesso.",
         platform::Icona::Informazione},
        {ModoConsuntivo, false, std::nullopt, "Impossibile gestire l'intervento. Contattare il servizio di assistenza "
                                              "K.M.V. riportando questo messaggio.", platform::Icona::Critico},
        {ModoRiconosciuto, false, QVariant(QStringLiteral("S")), {}, platform::Icona::Nessuna},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.fine.toStdString());
        const auto messaggio = caso.accorpato ? MessaggioCorsoAccorpato(caso.modo, caso.campo)
                                              : MessaggioInterventoHandicap(caso.modo, caso.campo);
        EXPECT_EQ(messaggio.Vuoto(), caso.fine.isEmpty());
        // Messages consist of several lines, and just the last is compared, together with the line
        // break before it, so that a longer sentence with the same ending does not pass.
        EXPECT_TRUE(messaggio.testo.endsWith(QStringLiteral("\r\n") + caso.fine) || caso.fine.isEmpty());
        if (!messaggio.Vuoto()) {
            EXPECT_EQ(messaggio.titolo, "Selezione Progetto");
            EXPECT_EQ(messaggio.icona, caso.icona);
        }
    }
    // The refusal needs structure S, type P and -1 as the fourth argument all together. The calls
    // further down change the structure to N, or the number to 4, and get no value back.
    const auto progetto = finalreport::MessaggioProgettoSelezionato(ModoConsuntivo, QStringLiteral("S"),
                                                                     QStringLiteral("P"), -1, QStringLiteral("BANDO"),
                                                                     QStringLiteral("2018"));
    ASSERT_TRUE(progetto);
    EXPECT_EQ(progetto->testo,
              "E' stato selezionato un Progetto rientrante nella direttiva BANDO-2018. Nell'ambito di tale direttiva, i "
              "progetti non vanno rendicontati, vanno invece rendicontati i corsi ad essi sottostanti. \r\nSelezionare "
              "uno di questi ultimi per gestire i dati di consuntivo.");
    EXPECT_FALSE(finalreport::MessaggioProgettoSelezionato(ModoConsuntivo, QStringLiteral("N"), QStringLiteral("P"), -1,
                                                           {}, {}));
    EXPECT_FALSE(finalreport::MessaggioProgettoSelezionato(ModoConsuntivo, QStringLiteral("S"), QStringLiteral("P"), 4,
                                                           {}, {}));
    // With an unknown mode the optional is filled but its message is empty. A caller must
    // therefore test the optional to learn that a project was selected, and the message to learn
    // whether there is something to show.
    const auto altroModo = finalreport::MessaggioProgettoSelezionato(QStringLiteral("ALTRO"), QStringLiteral("S"),
                                                                      QStringLiteral("P"), -1, {}, {});
    ASSERT_TRUE(altroModo);
    EXPECT_TRUE(altroModo->Vuoto());
}

TEST(TipoCorso, DalTipoDallAccorpamentoEDallaStruttura)
{
    using finalreport::DeterminaTipoCorso;
    EXPECT_EQ(DeterminaTipoCorso("I", 3, "X").tipo, "INTERVENTO HANDICAP");
    EXPECT_EQ(DeterminaTipoCorso("C", 0, "X").tipo, "CORSO PRINCIPALE");
    EXPECT_EQ(DeterminaTipoCorso("C", 1, "S").tipo, "CORSO DI PROGETTO");
    EXPECT_EQ(DeterminaTipoCorso("C", 1, "N").tipo, "CORSO ACCORPATO");
    EXPECT_TRUE(DeterminaTipoCorso("C", 1, "").strutturaIgnota);
    EXPECT_FALSE(DeterminaTipoCorso("P", 0, "S").tipo);
}

TEST(AttivitaRendicontabile, CasiDellaSezione)
{
    using finalreport::StatoCorso;
    const QVariant n;
    struct Caso
    {
        QString tipo;
        StatoCorso propria;
        std::optional<StatoCorso> riferimento;
        bool atteso;
    };
    // Each state is a progress value and a suppression cause. State 35 is enough for a main
    // course; state 40 also passes with cause 10 but not with 5. A merged course at 35 without a
    // cause depends on the course it refers to, and fails if there is none; with cause 8 it passes
    // alone. An intervention behaves alike: 21 needs its reference, 25 with cause 13 does not, and
    // 20 fails even with that cause.
    const Caso casi[] = {
        {"CORSO PRINCIPALE", {35, n}, std::nullopt, true},
        {"CORSO PRINCIPALE", {40, 10}, std::nullopt, true},
        {"CORSO PRINCIPALE", {40, 5}, std::nullopt, false},
        {"CORSO PRINCIPALE", {30, n}, std::nullopt, false},
        {"CORSO PRINCIPALE", {n, n}, std::nullopt, false},
        {"CORSO DI PROGETTO", {35, 13}, std::nullopt, true},
        {"CORSO ACCORPATO", {35, n}, StatoCorso{40, 8}, true},
        {"CORSO ACCORPATO", {35, n}, StatoCorso{30, n}, false},
        {"CORSO ACCORPATO", {35, n}, std::nullopt, false},
        {"CORSO ACCORPATO", {40, 8}, std::nullopt, true},
        {"INTERVENTO HANDICAP", {21, n}, StatoCorso{30, n}, false},
        {"INTERVENTO HANDICAP", {21, n}, StatoCorso{35, n}, true},
        {"INTERVENTO HANDICAP", {25, 13}, std::nullopt, true},
        {"INTERVENTO HANDICAP", {20, 13}, std::nullopt, false},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.tipo.toStdString() + " " + caso.propria.statoAvanzamento.toString().toStdString());
        EXPECT_EQ(finalreport::AttivitaRendicontabile(caso.tipo, caso.propria, caso.riferimento), caso.atteso);
    }
    // State 35 would satisfy a main course, so the refusal comes from the unknown type alone.
    EXPECT_FALSE(finalreport::AttivitaRendicontabile("ALTRO", {35, n}, std::nullopt));
}

TEST(CaselleDellaFinestra, DurataDateECausali)
{
    EXPECT_FALSE(finalreport::DurataPositiva(QString()));
    EXPECT_FALSE(finalreport::DurataPositiva(QStringLiteral("0")));
    // What counts is the whole part: a text with nothing before the comma is not a positive
    // duration.
    EXPECT_FALSE(finalreport::DurataPositiva(QStringLiteral(",5")));
    EXPECT_TRUE(finalreport::DurataPositiva(QStringLiteral("1.234")));
    EXPECT_TRUE(finalreport::DurataPositiva(QStringLiteral("7")));
    EXPECT_EQ(finalreport::DurataInGiorni(QStringLiteral("1.234")), 1234);
    EXPECT_EQ(finalreport::DurataInGiorni(QString()), 0);
    EXPECT_EQ(finalreport::FormattaDurata(QStringLiteral("1234")), "1.234");
    // Points already present are dropped before grouping again, so a digit typed after 1.234 moves
    // the point: 1.2345 is read as 12345 and shown as 12.345.
    EXPECT_EQ(finalreport::FormattaDurata(QStringLiteral("1.2345")), "12.345");
    EXPECT_EQ(finalreport::FormattaDurata(QStringLiteral(",5")), ",5");
    EXPECT_EQ(finalreport::FormattaDueCifre(QStringLiteral("7")), "07");
    EXPECT_EQ(finalreport::FormattaDueCifre(QStringLiteral("12")), "12");
    // The two-digit years split between 80 and 81: 80 becomes 2080 and 81 becomes 1981. One digit
    // or four are returned unchanged, so a half-typed year is not completed too early.
    EXPECT_EQ(finalreport::CompletaAnno(QStringLiteral("81")), "1981");
    EXPECT_EQ(finalreport::CompletaAnno(QStringLiteral("80")), "2080");
    EXPECT_EQ(finalreport::CompletaAnno(QStringLiteral("7")), "7");
    EXPECT_EQ(finalreport::CompletaAnno(QStringLiteral("2019")), "2019");
    // A day that does not exist and a missing part both give an invalid date, so callers must test
    // it before use.
    EXPECT_FALSE(finalreport::DataSoppressione("31", "02", "2020").isValid());
    EXPECT_EQ(finalreport::DataSoppressione("15", "03", "2020"), QDate(2020, 3, 15));
    EXPECT_FALSE(finalreport::DataSoppressione("15", "", "2020").isValid());
    // The code is the number at the start of the entry, whatever its width; an empty entry gives
    // no value, not 0.
    EXPECT_EQ(finalreport::CodiceCausale(QStringLiteral("10   RITIRO")), 10);
    EXPECT_EQ(finalreport::CodiceCausale(QStringLiteral("8   RINUNCIA")), 8);
    EXPECT_FALSE(finalreport::CodiceCausale(QString()));
}

TEST(StatiDellaSezione, TestiPerModoEValore)
{
    using finalreport::StatoChiusura;
    using finalreport::StatoSelezione;
    const QVariant nullo;
    // Null and empty are treated differently by the two functions. For the declared mode
    // StatoSelezione reads null as not yet compiled, while StatoChiusura gives that answer for an
    // empty string and calls null not detectable. At closure an N is a withdrawal in the declared
    // mode but not detectable in the recognised one.
    EXPECT_EQ(StatoSelezione(ModoConsuntivo, QStringLiteral("N")), "ATTIVITA' SOPPRESSA O NON RENDICONTABILE");
    EXPECT_EQ(StatoSelezione(ModoConsuntivo, QStringLiteral("S")), "ATTIVITA' RENDICONTATA");
    EXPECT_EQ(StatoSelezione(ModoConsuntivo, nullo), "CONSUNTIVO NON ANCORA COMPILATO PER L' ATTIVITA'");
    EXPECT_EQ(StatoSelezione(ModoRiconosciuto, QStringLiteral("S")), "ATTIVITA' CERTIFICATA");
    EXPECT_EQ(StatoSelezione(ModoRiconosciuto, QString()), "ATTIVITA' NON ANCORA CERTIFICATA");
    EXPECT_EQ(StatoChiusura(ModoConsuntivo, QString()), "CONSUNTIVO NON ANCORA COMPILATO PER L'ATTIVITA' FORMATIVA");
    EXPECT_EQ(StatoChiusura(ModoConsuntivo, nullo), "SITUAZIONE DI RENDICONTO NON RILEVABILE");
    EXPECT_EQ(StatoChiusura(ModoConsuntivo, QStringLiteral("N")),
              "ATTIVITA' FORMATIVA RITIRATA DALL'OPERATORE IN FASE DI RENDICONTO");
    EXPECT_EQ(StatoChiusura(ModoRiconosciuto, QStringLiteral("N")), "SITUAZIONE DI CERTIFICAZIONE NON RILEVABILE");
    EXPECT_EQ(StatoChiusura(ModoRiconosciuto, QStringLiteral("S")), "ATTIVITA' FORMATIVA CERTIFICATA");
}

} // namespace
