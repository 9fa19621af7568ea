/*
 * Checks the rules of section 1 as plain functions: values go in, and states, amounts or messages
 * come out, with no database or window. Larger rules are tested with tables of cases run in a
 * loop, where SCOPED_TRACE names the failing case. The final recognition check starts from a set
 * of data that passes, built by Accettabile, and each case changes it just enough to cause one
 * refusal. Money is passed as text in Italian notation, and some tests repeat the parsing under
 * several machine locales.
 */
#include <gtest/gtest.h>

#include "section1/RegoleConsuntivo.h"
#include "support/LocaleTemporaneo.h"

namespace {

using namespace section1;

// The defaults are window 1 and no internal or external mark, for calls where the case does not
// depend on them.
ChiaveBandoSezione1 Chiave(int codDiret, const char* anno, int sportello = 1, const char* ie = "")
{
    return {codDiret, QString::fromLatin1(anno), sportello, QString::fromLatin1(ie)};
}

// Tab, mode, saved states and lock against the states the table asks.
TEST(RegoleConsuntivo, StatiDeiControlliPerSchedaEModalita)
{
    struct Caso
    {
        int scheda;
        Modalita modo;
        StatiSalvati stati;
        bool trasmesso;
        bool confer;
        bool cancella;
        // An empty optional is an expected result of its own, meaning that the rule sets nothing
        // for that control; it does not compare equal to false.
        std::optional<bool> qqpp;
        std::optional<bool> riepilogo;
        std::optional<bool> riconVoceAbilitato;
        std::optional<bool> frame60;
    };
    const auto C = Modalita::Consuntivo;
    const auto R = Modalita::Riconosciuto;
    // On tab 1 in Consuntivo, no saved state allows confirming only, the first state also allows
    // deleting, and the second or third one beside it blocks both. On tab 2 in Riconosciuto, the
    // second or the third state is enough to allow deleting. The transmitted lock switches both
    // off in either tab. Tab 0, and tabs 1 and 2 in the other mode, allow neither.
    const std::vector<Caso> casi = {
        {0, C, {true, true, true}, false, false, false, false, false, {}, {}},
        {0, R, {}, false, false, false, false, {}, {}, {}},
        {1, C, {}, false, true, false, false, true, {}, false},
        {1, C, {true, false, false}, false, true, true, false, true, {}, false},
        {1, C, {true, false, true}, false, false, false, false, true, {}, false},
        {1, C, {true, true, false}, false, false, false, false, true, {}, false},
        {1, C, {true, false, false}, true, false, false, false, true, {}, false},
        {1, R, {true, false, true}, false, false, false, false, false, {}, {}},
        {2, C, {}, false, false, false, false, false, {}, false},
        {2, R, {}, false, true, false, true, false, true, {}},
        {2, R, {false, true, false}, false, true, true, true, false, true, {}},
        {2, R, {false, false, true}, false, true, true, true, false, true, {}},
        {2, R, {false, false, true}, true, false, false, true, false, false, {}},
    };
    for (size_t i = 0; i < casi.size(); ++i) {
        const Caso& c = casi[i];
        const StatoControlli s = ImpostaControlliPerModalita(c.scheda, c.modo, c.stati, c.trasmesso);
        SCOPED_TRACE(i);
        EXPECT_EQ(s.conferAbilitato, c.confer);
        EXPECT_EQ(s.cancellaAbilitato, c.cancella);
        EXPECT_EQ(s.qqppVisibile, c.qqpp);
        EXPECT_EQ(s.riepilogoVisibile, c.riepilogo);
        EXPECT_EQ(s.riconVoceAbilitato, c.riconVoceAbilitato);
        EXPECT_EQ(s.frame60Visibili, c.frame60);
        // Not a column of the table, because it depends on tab and mode alone: true for tab 2 in
        // Riconosciuto, whatever the saved states and the lock.
        EXPECT_EQ(s.aggiornaAvvisoQQPP, c.scheda == 2 && c.modo == R);
    }
}

// The second argument says whether macro item 62 is there. The two rows for 71-2019 differ in it
// alone, and the CIF line follows it; for 71-2016 and 18-2021 the line shows without it, and for
// 22-2018 and 3-2017 it stays hidden even with it.
TEST(RegoleConsuntivo, RigheDellaSchedaRiconosciutoPerBando)
{
    struct Caso
    {
        ChiaveBandoSezione1 chiave;
        bool mv62;
        bool tutoraggio;
        const char* sportello;
        bool intExtVisibile;
        const char* intExt;
        bool cif;
        bool tirocinio;
    };
    // For 71-2016, window 1 hides the internal/external text even with "E", while window 2 shows
    // it, with tutoring for "E" and not for "I". An unknown mark such as "X" leaves the line
    // visible but empty.
    const std::vector<Caso> casi = {
        {Chiave(71, "2016", 1, "E"), false, false, "Sportello: 1", false, "", true, true},
        {Chiave(71, "2016", 2, "E"), false, true, "Sportello: 2", true, "(ATTIVITA' IN ESTERNO)", true, true},
        {Chiave(71, "2016", 2, "I"), false, false, "Sportello: 2", true, "(ATTIVITA' IN INTERNO)", true, true},
        {Chiave(71, "2019", 1, "X"), false, true, "Sportello: 1", true, "", false, true},
        {Chiave(71, "2019", 1, "X"), true, true, "Sportello: 1", true, "", true, true},
        {Chiave(18, "2021", 3, ""), false, false, "", true, "", true, false},
        {Chiave(22, "2018", 1, ""), true, false, "", true, "", false, false},
        {Chiave(3, "2017", 1, ""), true, false, "", true, "", false, false},
    };
    for (const Caso& c : casi) {
        const RigheBando r = RigheBandoRiconosciuto(c.chiave, c.mv62);
        SCOPED_TRACE(c.chiave.Completa().toStdString());
        EXPECT_EQ(r.tutoraggio, c.tutoraggio);
        EXPECT_EQ(r.sportello, QString::fromLatin1(c.sportello));
        EXPECT_EQ(r.intExtVisibile, c.intExtVisibile);
        EXPECT_EQ(r.intExt, QString::fromLatin1(c.intExt));
        EXPECT_EQ(r.cif, c.cif);
        EXPECT_EQ(r.tirocinio, c.tirocinio);
        // The percentage line has no column of its own: it is expected to appear together with the
        // traineeship line.
        EXPECT_EQ(r.percentuale, c.tirocinio);
    }
}

// Two steps are tested: the call and action choose a calculation, and the calculation picks its
// own base. In the base, the first two numbers are s and g; the third is used by Personale15 and
// the fourth by Totale40.
TEST(RegoleConsuntivo, QuotaCIFPerBandoEArrotondamento)
{
    EXPECT_EQ(CalcoloCIFBando("22-2019", ""), CalcoloCIF::Quinto);
    EXPECT_EQ(CalcoloCIFBando("12-2017", ""), CalcoloCIF::Personale15);
    EXPECT_EQ(CalcoloCIFBando("3-2021", ""), CalcoloCIF::Venticinque);
    EXPECT_EQ(CalcoloCIFBando("35-2020", "04"), CalcoloCIF::Totale40);
    EXPECT_EQ(CalcoloCIFBando("55-2018", ""), CalcoloCIF::Nessuno);
    // 18-2021: 35% of S with action "04", else 40% of S less G.
    EXPECT_DOUBLE_EQ(ImportoCIF(CalcoloCIFBando("18-2021", "04"), {200, 50, 0, 0}), 70.00);
    // The action changes both rate and base: 35% of 200 is 70 with "04", while 40% of 200 - 50 is
    // 60 with "01".
    EXPECT_DOUBLE_EQ(ImportoCIF(CalcoloCIFBando("18-2021", "01"), {200, 50, 0, 0}), 60.00);
    // 20.006 to two decimals; a half goes to the even digit.
    EXPECT_DOUBLE_EQ(ImportoCIF(CalcoloCIF::Quinto, {100.03, 0, 0, 0}), 20.01);
    // A fifth of 0.625 is 0.125, and both are exact in binary, so this is a real tie; rounding
    // halves up would give 0.13.
    EXPECT_DOUBLE_EQ(ImportoCIF(CalcoloCIF::Quinto, {0.625, 0, 0, 0}), 0.12);
    EXPECT_DOUBLE_EQ(ImportoCIF(CalcoloCIF::Quinto, {}), 0);
    EXPECT_DOUBLE_EQ(ImportoCIF(CalcoloCIF::Personale15, {0, 0, 1000, 0}), 150);
    EXPECT_DOUBLE_EQ(ImportoCIF(CalcoloCIF::Totale40, {0, 0, 0, 250}), 100);
    // With Nessuno the result is zero whatever the bases hold.
    EXPECT_DOUBLE_EQ(ImportoCIF(CalcoloCIF::Nessuno, {500, 0, 500, 500}), 0);

    // The rate is read from the second line of the note, so at(1) also requires that the note has
    // two lines. A call with no such share gets an empty note.
    EXPECT_TRUE(NotaCIF("18-2021", "04").at(1).endsWith(QStringLiteral("in modo da rappresentarne il 35%.")));
    EXPECT_TRUE(NotaCIF("35-2020", "02").at(1).endsWith(QStringLiteral("il 40%.")));
    EXPECT_EQ(NotaCIF("12-2017", "").size(), 2);
    EXPECT_TRUE(NotaCIF("22-2018", "").isEmpty());
}

// A flat-rate share below zero is refused, never recorded; zero is an amount.
TEST(RegoleConsuntivo, QuotaCIFNegativaRifiutata)
{
    struct Caso
    {
        CalcoloCIF calcolo;
        BaseCIF base;
        const char* rifiuto;
    };
    // In the third case 40% of 1000 - 1050 is -20, and the message quotes both bases and the
    // result. Totale40 works on a single base, so its message gives only the amount: 40% of -10 is
    // -4.
    const Caso casi[] = {
        {CalcoloCIF::Quaranta, {200, 50, 0, 0}, ""},
        {CalcoloCIF::Quaranta, {200, 200, 0, 0}, ""},
        {CalcoloCIF::Quaranta, {1000, 1050, 0, 0},
         "Impossibile creare la quota parte CIF a forfait: gli importi riconosciuti delle quote parte della voce di "
         "spesa 21/47 (1.050,00) superano la somma degli importi riconosciuti a livello di macrovoce (1.000,00), per "
         "cui la quota parte risulterebbe negativa (-20,00).\r\nNessuna quota parte è stata creata o modificata."},
        // Less than half a cent below zero rounds to zero.
        {CalcoloCIF::Quaranta, {100, 100.01, 0, 0}, ""},
        {CalcoloCIF::Totale40, {0, 0, 0, -10},
         "Impossibile creare la quota parte CIF a forfait: l'importo calcolato risulterebbe negativo (-4,00).\r\n"
         "Nessuna quota parte è stata creata o modificata."},
        {CalcoloCIF::Nessuno, {0, 500, 0, 0}, ""},
    };
    for (const Caso& caso : casi) {
        // The trace shows s - g, the base of the 40% cases; it is 0 for the Totale40 case, which
        // uses another field.
        SCOPED_TRACE(caso.base.s - caso.base.g);
        EXPECT_EQ(RifiutoImportoCIF(caso.calcolo, caso.base), QString::fromUtf8(caso.rifiuto));
    }
}

// Covers the amounts derived from the parameter lines and the chain of boxes in which each total
// is text that the next one reads.
TEST(RegoleConsuntivo, ImportoParametriECatenaDelleCaselle)
{
    const std::array<double, 5> linee{100, 200, 300, 1000, 400};
    EXPECT_DOUBLE_EQ(*CalcolaImportoParametriMacroVoce(21, linee), 600);
    EXPECT_DOUBLE_EQ(*CalcolaImportoParametriMacroVoce(20, linee), 120);
    EXPECT_DOUBLE_EQ(*CalcolaImportoParametriMacroVoce(63, linee), 1000);
    // Zero and no amount are different answers: item 17 is foreseen with an amount of zero, item
    // 30 is not foreseen and returns an empty optional, the case the message below is for.
    EXPECT_DOUBLE_EQ(*CalcolaImportoParametriMacroVoce(17, linee), 0);
    EXPECT_FALSE(CalcolaImportoParametriMacroVoce(30, linee));
    EXPECT_EQ(MessaggioVoceNonPrevista(30, "3", "4"), QStringLiteral("Errore: la voce di spesa 30 non prevista "
                                                                     "sull'azione 3-4"));

    // The expected texts are the same in each pass: the boxes use a dot for thousands and a comma
    // for decimals, whatever the machine's locale. The temporary locale lives for one pass of the
    // loop.
    for (const QLocale& locale : supporto::LocaleTemporaneo::Macchine()) {
        supporto::LocaleTemporaneo macchina(locale);
        EXPECT_EQ(TotaleDestinatari("10", "5"), "15");
        EXPECT_EQ(TotaleDestinatari("1000", "234"), "1.234");
        EXPECT_EQ(TotaleDestinatari("", "7"), "7");
        EXPECT_EQ(TotaleLinea("12", "10,50"), "126,00");
        // A missing quantity makes the line zero, but still a formatted amount and not an empty
        // box.
        EXPECT_EQ(TotaleLinea("", "10,50"), "0,00");
        // The empty box and the "x" count as nothing: 126 + 1000 + 0.50 = 1126.50.
        EXPECT_EQ(TotaleServizi({"126,00", "1.000,00", "", "x", "0,50"}), "1.126,50");
    }
}

// The recognised amount of a macro item may equal the total of its shares but not pass it by a
// cent. Item 17 of call 71 is exempt from that limit, while item 20 of the same call is not. Text
// that is not a number and negative amounts get the format message instead.
TEST(RegoleConsuntivo, ImportoRiconosciutoDellaMacroVoce)
{
    const auto k55 = Chiave(55, "2018");
    const auto k71 = Chiave(71, "2016", 1, "E");
    EXPECT_EQ(ControllaImportoRiconosciutoMV(k55, 20, "100,00", "100,00").importo, 100.0);
    EXPECT_EQ(ControllaImportoRiconosciutoMV(k55, 20, "100,01", "100,00").messaggio, MessaggioSuperaQuote);
    EXPECT_EQ(ControllaImportoRiconosciutoMV(k71, 17, "5.000,00", "100,00").importo, 5000.0);
    EXPECT_EQ(ControllaImportoRiconosciutoMV(k71, 20, "5.000,00", "100,00").messaggio, MessaggioSuperaQuote);
    EXPECT_EQ(ControllaImportoRiconosciutoMV(k71, 17, "abc", "100,00").messaggio, MessaggioFormatoRiconosciuto);
    EXPECT_EQ(ControllaImportoRiconosciutoMV(k55, 20, "-1", "100,00").messaggio, MessaggioFormatoRiconosciuto);
    // No amount is no row, never -1.
    const EsitoImportoMV vuoto = ControllaImportoRiconosciutoMV(k55, 20, "", "100,00");
    EXPECT_TRUE(vuoto.messaggio.isEmpty());
    // An empty box is accepted but yields no value, so a caller must test the optional before
    // using it.
    EXPECT_FALSE(vuoto.importo);
    // One convention whatever the machine.
    for (const QLocale& locale : {supporto::LocaleTemporaneo::Italia(), supporto::LocaleTemporaneo::RegnoUnito()}) {
        supporto::LocaleTemporaneo macchina(locale);
        EXPECT_EQ(ControllaImportoRiconosciutoMV(k55, 20, "1.234,56", "2.000,00").importo, 1234.56);
    }
}

// A complete, accepted recognition of call 55-2018 that each case spoils in one way.
DatiControlloRiconosciuto Accettabile()
{
    // The amounts agree with one another: 800 public and 200 private make the 1000 of the four
    // totals, and they equal the approved amounts, so the private part is 20% on both sides.
    // Fields not set here keep their defaults, which must also pass.
    DatiControlloRiconosciuto d;
    d.chiave = Chiave(55, "2018");
    d.testoTR = "1.000,00";
    d.testoTQ = "1.000,00";
    d.testoTA = "1.000,00";
    d.testoTI = "1.000,00";
    d.mvPubblico = 800;
    d.mvPrivato = 200;
    d.ap17 = 200;
    d.apPubblico = 800;
    return d;
}

QStringList Testi(const EsitoControlloRiconosciuto& esito)
{
    // Keeps only the texts, in the order in which they were issued; the titles are left out.
    QStringList testi;
    for (const auto& m : esito.messaggi) {
        testi << m.testo;
    }
    return testi;
}

// The checks run in a fixed order, so a case often changes further fields to get past the earlier
// ones and reach the refusal it is about.
TEST(RegoleConsuntivo, ControlloRiconosciutoUnRifiutoPerCaso)
{
    struct Caso
    {
        const char* nome;
        std::function<void(DatiControlloRiconosciuto&)> guasta;
        const char* inizio; // the refusal's opening words
    };
    // In the first case the recorded share differs from the computed one by a whole cent, 10
    // against 10.01, and that is enough to refuse.
    const std::vector<Caso> casi = {
        {"quota CIF 71", [](auto& d) { d.chiave = Chiave(71, "2016", 2, "E"); d.quotaCIF = 10; d.cifQuinto = 10.01; },
         "Ricalcolare l'importo"},
        {"griglia incompleta", [](auto& d) { d.grigliaCompleta = false; }, "Non è stato inserito"},
        {"macrovoci oltre quote", [](auto& d) { d.totaliValidatiEccedono = true; }, "La somma degli importi"},
        {"71 pubblico oltre tetto",
         [](auto& d) {
             // The limit of 800 in the message is 80% of the 1000 in testoTA, so 900 of public
             // items is too much.
             d.chiave = Chiave(71, "2016", 2, "E");
             d.quotaCIF = 0;
             d.testoTA = "1.000,00";
             d.mvPubblico = 900;
         },
         "L'importo della somma delle macrovoci pubbliche supera il valore massimo ammesso ( 800 )"},
        {"71 privato non 20%",
         [](auto& d) {
             // The private part must be 20% of the total, which is a quarter of the public part:
             // 10000 / 4 = 2500, against 2600 here. testoTA is 20000 so that its 80%, 16000,
             // leaves the public limit satisfied.
             d.chiave = Chiave(71, "2016", 2, "E");
             d.quotaCIF = 0;
             d.testoTA = "20.000,00";
             d.apPubblico = 20000;
             d.mvPubblico = 10000;
             d.mvPrivato = 2600;
         },
         "A livello di macrovoce l'importo riconosciuto sulla quota privata non rappresenta il 20% del totale.' "
         "(pari ad euro 2500)"},
        {"22 azione 98 oltre 60%",
         [](auto& d) {
             // The limit is 60% of 1000 with a cent of tolerance, so 600.02 is the first amount
             // refused; the borders test accepts 600.01.
             d.chiave = Chiave(22, "2019");
             d.codAzione = "98";
             d.testoTI = "1.000,00";
             d.testoTR = "600,02";
         },
         "Il totale riconosciuto risulta essere superiore al 60% dell'importo approvato ad istruttoria (600)"},
        {"RP/2022/48 oltre 90%",
         [](auto& d) {
             // The practice number brings the higher limit of 90%: 900 on 1000. testoTQ is raised
             // so that the shares do not limit the total.
             d.chiave = Chiave(22, "2022");
             d.codAzione = "98";
             d.numPratica = "RP/2022/48";
             d.testoTR = "1.000,00";
             d.testoTQ = "2.000,00";
             d.testoTI = "1.000,00";
         },
         "Il totale riconosciuto risulta essere superiore al 90% dell'importo approvato ad istruttoria (900)"},
        {"35-2020 costi indiretti zero",
         [](auto& d) {
             // Indirect costs stay at their default of zero while realisation has an amount, and
             // this call does not accept that.
             d.chiave = Chiave(35, "2020");
             d.mvRealizzazione = 500;
         },
         "Non è stato impostato il valore"},
        {"35-2020 oltre 40%",
         [](auto& d) {
             // 40% of the recognised 1000 is 400, so 401 is just over.
             d.chiave = Chiave(35, "2020");
             d.mvRealizzazione = 500;
             d.mvCostiIndiretti = 401;
         },
         "L'importo riconosciuto costi indiretti (euro 401) rappresenta più del 40% del totale riconosciuto (euro "
         "1.000,00)."},
        {"oltre le quote", [](auto& d) { d.testoTR = "1.000,01"; d.testoTA = "2.000,00"; }, "Il totale riconosciuto (euro 1.000,01) deve"},
        {"macrovoci mancanti", [](auto& d) { d.riconosciutoMVCompleto = false; }, "PROMEMORIA: Non è stato"},
        {"oltre istruttoria", [](auto& d) { d.testoTQ = "2.000,00"; d.testoTR = "1.000,01"; },
         "Il totale riconosciuto (euro 1.000,01) non puo' superare il totale dell'istruttoria (euro 1.000,00)"},
        {"34-2019 personale zero",
         [](auto& d) {
             // No staff amount is given, so the indirect costs allowed are zero and 10 is refused.
             d.chiave = Chiave(34, "2019");
             d.mvCostiIndiretti = 10;
         },
         "L'importo riconosciuto relativo ai COSTI INDIRETTI deve essere pari a zero."},
        {"34-2019 oltre 7%",
         [](auto& d) {
             // 7% of 1000 is 70, exceeded here by one cent.
             d.chiave = Chiave(34, "2019");
             d.am = 1000;
             d.mvCostiIndiretti = 70.01;
         },
         "L'importo riconosciuto relativo ai COSTI INDIRETTI non può superare il 7%"},
        {"55-2018 pubblico oltre approvato", [](auto& d) { d.apPubblico = 799.99; }, "I valori riconosciuti pubblici superano"},
        {"proporzione", [](auto& d) { d.mvPrivato = 190; }, "I valori riconosciuti pubblici e privati"},
        {"divisore zero", [](auto& d) { d.mvPubblico = 0; d.apPubblico = 0; }, "I valori riconosciuti pubblici e privati"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The starting data are built again for each case, so that no change carries over to the
        // next.
        DatiControlloRiconosciuto d = Accettabile();
        c.guasta(d);
        const EsitoControlloRiconosciuto esito = ControlloRiconosciuto(d);
        // The wording does not tell whether a message blocks: the case of the missing macro items
        // opens with "PROMEMORIA" and is still refused, while other reminders let the data pass.
        EXPECT_FALSE(esito.accetta);
        ASSERT_FALSE(esito.messaggi.empty());
        // A refusal on the proportion issues two messages, and its opening words are in the first
        // of them, second from the end; other refusals are the last message. The string_view makes
        // this compare the characters and not two pointers.
        const size_t ultimo = c.inizio == std::string_view("I valori riconosciuti pubblici e privati") ? 2 : 1;
        EXPECT_TRUE(esito.messaggi.at(esito.messaggi.size() - ultimo).testo.startsWith(QString::fromUtf8(c.inizio)))
            << esito.messaggi.front().testo.toStdString();
    }
}

// The opposite side of the refusals: amounts exactly at a limit, two faults at once, and messages
// that inform without refusing.
TEST(RegoleConsuntivo, ControlloRiconosciutoBordiEOrdine)
{
    EXPECT_TRUE(ControlloRiconosciuto(Accettabile()).accetta);

    // Equal to each cap passes: TR = TI x 0.6 + 0.01 for call 22 action 98.
    DatiControlloRiconosciuto d = Accettabile();
    d.chiave = Chiave(22, "2019");
    d.codAzione = "98";
    d.testoTI = "1.000,00";
    d.testoTR = "600,01";
    d.testoTQ = "600,01";
    EXPECT_TRUE(ControlloRiconosciuto(d).accetta);

    // A stale share and an empty cell show only the first message.
    d = Accettabile();
    d.chiave = Chiave(71, "2016", 1, "E");
    d.quotaCIF = 5;
    d.cifQuinto = 6;
    d.grigliaCompleta = false;
    // Two faults are present, but the check stops at the first refusal; the share comes before the
    // grid, so the user sees one message at a time.
    EXPECT_EQ(Testi(ControlloRiconosciuto(d)),
              QStringList{"Ricalcolare l'importo della quota parte CIF a forfait tramite il pulsante apposito."});
    // A difference below a cent passes the share check.
    d.quotaCIF = 5.991;
    d.grigliaCompleta = true;
    // Both limits of call 71 are met exactly: 80% of 1250 is 1000, the public part, and a quarter
    // of 1000 is 250, the private part. testoTQ stays at 1000, below the recognised 1250, and this
    // call still accepts it.
    d.testoTA = "1.250,00";
    d.mvPubblico = 1000;
    d.mvPrivato = 250;
    d.apPubblico = 1000;
    d.testoTR = "1.250,00";
    d.testoTI = "1.250,00";
    EXPECT_TRUE(ControlloRiconosciuto(d).accetta);

    // Reminders and the unknown call inform only.
    d = Accettabile();
    // Window 3 has no known parameters for this call. That alone gives an informative message and
    // does not stop the checks that follow, so the two reminders come after it.
    d.chiave = Chiave(71, "2016", 3, "E");
    d.quotaCIF = 0;
    d.testoTA = "1.000,00";
    d.mvPubblico = 800;
    d.mvPrivato = 200;
    d.senzaRiconosciuto = 20;
    d.senzaVidimati = 1;
    const EsitoControlloRiconosciuto esito = ControlloRiconosciuto(d);
    EXPECT_TRUE(esito.accetta);
    ASSERT_EQ(esito.messaggi.size(), 3U);
    EXPECT_EQ(esito.messaggi[0].titolo, "Parametri controllo non individuati");
    EXPECT_EQ(esito.messaggi[1].testo,
              "PROMEMORIA: Esistono 20 quote parte per le quali deve essere stato indicato l'importo riconosciuto.");
    EXPECT_EQ(esito.messaggi[2].testo,
              "PROMEMORIA: Esistono 1 quote parte per le quali deve essere indicato il numero di documenti vidimati.");

    // The proportion's two boxes.
    d = Accettabile();
    // The approved 2000 and 8000 set the proportion at 20% and 80%. With 1900 private the public
    // part should be 1900 / 0.2 x 0.8 = 7600, but it is 10000, hence the two messages.
    d.chiave = Chiave(12, "2017");
    d.quotaCIF = 0;
    d.mvRealizzazione = 10000;
    d.mvPubblico = 10000;
    d.mvPrivato = 1900;
    d.ap17 = 2000;
    d.apPubblico = 8000;
    d.testoTR = "10.000,00";
    d.testoTQ = "20.000,00";
    d.testoTI = "20.000,00";
    const auto proporzione = ControlloRiconosciuto(d);
    ASSERT_EQ(proporzione.messaggi.size(), 2U);
    EXPECT_TRUE(proporzione.messaggi[0].testo.endsWith("Il Privato deve rappresentare il 20 % del totale ed Pubblico il 80%"));
    EXPECT_TRUE(proporzione.messaggi[1].testo.endsWith("deve essere pari ad euro 7600"));
    // 3000 private would allow 12000 public, so 10000 passes: a private part above its 20% is not
    // refused. The public part also exceeds the approved 8000, a limit that stops call 55-2018 but
    // not this one.
    d.mvPrivato = 3000;
    EXPECT_TRUE(ControlloRiconosciuto(d).accetta);
}

} // namespace
