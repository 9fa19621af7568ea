/*
 * Checks the rules of a bank-details form and of the legal and administrative seats, calling free
 * functions on plain records without a window. Tables of cases drive nearly all of it: a helper
 * builds a record that passes, the case alters it, and the outcome is compared with the expected
 * one. A rejection is an optional carrying text, title, icon and the box to focus, so an empty
 * optional means accepted. Some rules also alter data: the IBAN overrides the separate bank boxes,
 * and a telephone prefix is merged into the number.
 */
#include "finalreport/RegoleFrontespizio.h"

#include <gtest/gtest.h>

namespace {

using finalreport::DatiBancari;
using finalreport::DatiSede;
using finalreport::DivisioneIban;
using finalreport::TipoSede;

// The 27 characters sit in fixed places: IT, the check digits 60, the CIN X, the ABI 05428, the
// CAB 11101 and the account 000000123456, that is 2+2+1+5+5+12. The cases below edit single
// characters by index, so a change of layout here shifts what they test.
const QString IbanItaliano = QStringLiteral("IT60X0542811101000000123456");

// The separate boxes agree with the parts of the IBAN, and the BIC stays empty, which an Italian
// IBAN allows. The values are given by position, so they must follow the order of the fields in
// DatiBancari.
DatiBancari Validi()
{
    return {"ENTE",    "000000123456", "05428", "BANCA",      "11101",
            "AGENZIA", "VIA BANCA 1",  "X",     IbanItaliano, ""};
}

TEST(DividiIban, SoloUnIbanDi27CaratteriCambiaLeCaselle)
{
    struct Caso
    {
        QString iban;
        DivisioneIban::Effetto effetto;
        QString cin, abi, cab, conto;
    };
    // Length decides first: the inputs of 26 and 28 characters have no effect although they begin
    // with IT. At 27 the country decides: IT is cut into its parts, while DE is reported as
    // foreign with all four parts empty.
    const Caso casi[] = {
        {IbanItaliano, DivisioneIban::Effetto::Italiano, "X", "05428", "11101", "000000123456"},
        // The prefix typed in lower case is split at once.
        {"it60X0542811101000000123456", DivisioneIban::Effetto::Italiano, "X", "05428", "11101",
         "000000123456"},
        {"DE89370400440532013000AAAAA", DivisioneIban::Effetto::Estero, "", "", "", ""},
        {"IT60X054281110100000012345", DivisioneIban::Effetto::Nessuno, "", "", "", ""},
        {"IT60X05428111010000001234567", DivisioneIban::Effetto::Nessuno, "", "", "", ""},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.iban.toStdString());
        const DivisioneIban divisione = finalreport::DividiIban(caso.iban);
        EXPECT_EQ(divisione.effetto, caso.effetto);
        EXPECT_EQ(divisione.cin, caso.cin);
        EXPECT_EQ(divisione.abi, caso.abi);
        EXPECT_EQ(divisione.cab, caso.cab);
        EXPECT_EQ(divisione.conto, caso.conto);
    }
}

// What the window shows after loading: the IBAN, filled last, overrides what was loaded before it.
TEST(DividiIban, AlCaricamentoLIbanPrevaleSuContoAbiCabCin)
{
    struct Caso
    {
        const char* nome;
        QString iban;
        QString conto, abi, cab, cin;
        bool contoAbilitato;
    };
    // The loaded boxes hold 999, 11111, 22222 and Q, none of which occurs in the IBAN, so a kept
    // value can be told from an overwritten one. An Italian IBAN replaces them and locks the
    // account box, a foreign one of 27 characters blanks them, and the one of 22 characters leaves
    // them as loaded.
    const Caso casi[] = {
        {"italiano dell'operatore", IbanItaliano, "000000123456", "05428", "11101", "X", false},
        {"estero di 27 caratteri", "DE89370400440532013000AAAAA", "", "", "", "", true},
        {"di altra lunghezza", "DE89370400440532013000", "999", "11111", "22222", "Q", true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        DatiBancari caricati = Validi();
        caricati.ContNumCC = "999";
        caricati.ABIBanca = "11111";
        caricati.CABBanca = "22222";
        caricati.bancaCIN = "Q";
        caricati.bancaIBAN = caso.iban;
        const finalreport::DatiBancariMostrati mostrati = finalreport::ApplicaRegolaIban(caricati);
        EXPECT_EQ(mostrati.dati.ContNumCC, caso.conto);
        EXPECT_EQ(mostrati.dati.ABIBanca, caso.abi);
        EXPECT_EQ(mostrati.dati.CABBanca, caso.cab);
        EXPECT_EQ(mostrati.dati.bancaCIN, caso.cin);
        EXPECT_EQ(mostrati.contoAbilitato, caso.contoAbilitato);
    }
}

TEST(ControllaDatiBancari, PrimoControlloFallitoConMessaggioECasella)
{
    struct Caso
    {
        const char* nome;
        // Each change is applied to a fresh valid record, so a rejection can come only from what
        // the case altered.
        std::function<void(DatiBancari&)> cambia;
        QString messaggio; // empty: accepted
        QString focus;
    };
    const QString spazi = QStringLiteral("Il Codice Iban non deve contenere spazi.");
    const QString alfabetici =
        QStringLiteral("Nel Codice Iban sono stati inseriti caratteri alfabetici non previsti");
    const QString bic = QStringLiteral("Il codice BIC deve essere di 8 o 11 caratteri");
    // The positions in the names count from 1 and the indexes from 0, so index 9 is position 10. A
    // space at index 7 falls among the digits and gets the message about letters, while one at
    // index 20 gets the message about spaces. In the CIN place a digit is refused but a dash
    // passes. A lower-case prefix makes the IBAN count as foreign here, so a BIC is demanded,
    // although DividiIban splits such an IBAN as Italian.
    const Caso casi[] = {
        {"valido, italiano senza BIC", [](DatiBancari&) {}, "", ""},
        {"26 caratteri", [](DatiBancari& d) { d.bancaIBAN.chop(1); }, "Indicare il Codice Iban", "txtIban"},
        {"28 caratteri", [](DatiBancari& d) { d.bancaIBAN += "1"; }, "Indicare il Codice Iban", "txtIban"},
        {"lettera tra 6 e 15", [](DatiBancari& d) { d.bancaIBAN[9] = 'A'; }, alfabetici, "txtIban"},
        {"spazio tra 6 e 15: prima la prova delle cifre", [](DatiBancari& d) { d.bancaIBAN[7] = ' '; },
         alfabetici, "txtIban"},
        {"cifra al posto del CIN", [](DatiBancari& d) { d.bancaIBAN[4] = '7'; },
         "Nel Codice Iban, nella posizione 5 (CIN), deve essere inserita una lettera.", "txtIban"},
        {"simbolo al posto del CIN", [](DatiBancari& d) { d.bancaIBAN[4] = '-'; }, "", ""},
        {"spazio altrove", [](DatiBancari& d) { d.bancaIBAN[20] = ' '; }, spazi, "txtIban"},
        {"BIC di 9", [](DatiBancari& d) { d.bancaBIC = "ABCDEFGHI"; }, bic, "txtBIC"},
        {"BIC di 8", [](DatiBancari& d) { d.bancaBIC = "ABCDEFGH"; }, "", ""},
        {"prefisso minuscolo non è italiano", [](DatiBancari& d) { d.bancaIBAN[0] = 'i'; }, bic, "txtBIC"},
        {"estero senza BIC", [](DatiBancari& d) { d.bancaIBAN.replace(0, 2, "DE"); }, bic, "txtBIC"},
        {"estero con BIC di 11",
         [](DatiBancari& d) {
             // Replacing two characters with two keeps the length at 27, so the case gets past the
             // length check and reaches the BIC rule.
             d.bancaIBAN.replace(0, 2, "DE");
             d.bancaBIC = "ABCDEFGHIJK";
         },
         "", ""},
        {"intestatario", [](DatiBancari& d) { d.ContIntCC.clear(); },
         "Indicare l'Intestatario del conto corrente", "TxtContIntCC"},
        {"intestatario di soli spazi", [](DatiBancari& d) { d.ContIntCC = "  "; }, "", ""},
        {"numero del conto", [](DatiBancari& d) { d.ContNumCC.clear(); },
         "Indicare il Numero del conto corrente", "TxtContNumCC"},
        {"banca", [](DatiBancari& d) { d.ContDesBanca.clear(); }, "Indicare il Nome della Banca",
         "TxtContDesBanca"},
        {"agenzia", [](DatiBancari& d) { d.ContAge.clear(); }, "Indicare il Nome dell'Agenzia/Succursale",
         "TxtContAge"},
        {"indirizzo", [](DatiBancari& d) { d.ContIndirAge.clear(); }, "Indicare l'indirizzo della banca",
         "TxtContIndirAge"},
        {"l'IBAN prima dell'intestatario",
         [](DatiBancari& d) {
             // Two faults at once show the order of the checks: the shortened IBAN is reported,
             // not the missing holder.
             d.ContIntCC.clear();
             d.bancaIBAN.chop(1);
         },
         "Indicare il Codice Iban", "txtIban"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        DatiBancari dati = Validi();
        caso.cambia(dati);
        const auto rifiuto = finalreport::ControllaDatiBancari(dati);
        if (caso.messaggio.isEmpty()) {
            EXPECT_FALSE(rifiuto.has_value());
            continue;
        }
        // The assertion must come before the optional is dereferenced. When it fails it leaves the
        // whole test, so the cases after it do not run.
        ASSERT_TRUE(rifiuto.has_value());
        EXPECT_EQ(rifiuto->testo, caso.messaggio);
        EXPECT_EQ(rifiuto->titolo, "Verifica dati");
        EXPECT_EQ(rifiuto->icona, platform::Icona::Critico);
        EXPECT_EQ(rifiuto->focus, caso.focus);
    }
}

// Passes the check for both kinds of seat, as the first two cases of the next test confirm. The
// e-mail has a valid form and the telephone is filled, so a case need only spoil one field.
DatiSede Sede()
{
    return {"ZZ0001", "00100", "VIA ROMA 1", "", "0111234", "", "", "MARIO ROSSI", "sede@esempio.invalid"};
}

TEST(VerificaDatiSede, ControlliDelleDueSediNelLoroOrdine)
{
    struct Caso
    {
        const char* nome;
        TipoSede tipo;
        std::function<void(DatiSede&)> cambia;
        QString messaggio;
        QString focus;
    };
    const QString telefonoLegale = QStringLiteral(
        "Sede Legale: numero di telefono incompleto o mancante. E' obbligatorio indicarlo in modo completo");
    const QString telefonoAmm = QStringLiteral("Sede Amministrativa: numero di telefono incompleto o "
                                               "mancante. E' obbligatorio indicarlo in modo completo");
    // The two kinds differ in what they demand. The address is required for the legal seat alone,
    // and a missing e-mail is refused for the administrative one alone. A person made of spaces is
    // refused for the legal seat but accepted for the administrative one, which refuses just an
    // empty field. A missing telephone names no box to focus.
    const Caso casi[] = {
        {"legale valida", TipoSede::Legale, [](DatiSede&) {}, "", ""},
        {"amministrativa valida", TipoSede::Amministrativa, [](DatiSede&) {}, "", ""},
        {"legale senza comune", TipoSede::Legale, [](DatiSede& s) { s.codComune = " "; },
         "Indicare il Comune della sede legale", "cmdComune"},
        {"amministrativa senza comune", TipoSede::Amministrativa, [](DatiSede& s) { s.codComune.clear(); },
         "Indicare il Comune della sede amministrativa", "cmdComune"},
        {"legale senza indirizzo", TipoSede::Legale, [](DatiSede& s) { s.indirizzo.clear(); },
         "Indicare l'indirizzo della sede legale", "TxtIndir"},
        {"amministrativa senza indirizzo", TipoSede::Amministrativa, [](DatiSede& s) { s.indirizzo.clear(); },
         "", ""},
        {"legale senza telefono", TipoSede::Legale, [](DatiSede& s) { s.telefono.clear(); }, telefonoLegale,
         ""},
        {"amministrativa senza telefono", TipoSede::Amministrativa, [](DatiSede& s) { s.telefono.clear(); },
         telefonoAmm, ""},
        {"legale con rappresentante di spazi", TipoSede::Legale, [](DatiSede& s) { s.persona = "  "; },
         "Sede Legale: persona di riferimento mancante. E' obbligatorio indicarla", "TxtPersona"},
        {"amministrativa con persona di spazi", TipoSede::Amministrativa,
         [](DatiSede& s) { s.persona = "  "; }, "", ""},
        {"amministrativa senza persona", TipoSede::Amministrativa, [](DatiSede& s) { s.persona.clear(); },
         "Sede Amministrativa: persona di riferimento mancante. E' obbligatorio indicarla", "TxtPersona"},
        {"legale senza e-mail", TipoSede::Legale, [](DatiSede& s) { s.email = " "; }, "", ""},
        {"amministrativa senza e-mail", TipoSede::Amministrativa, [](DatiSede& s) { s.email.clear(); },
         "Inserire un indirizzo di posta elettronica", "txtEMail"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        DatiSede sede = Sede();
        caso.cambia(sede);
        const auto rifiuto = finalreport::VerificaDatiSede(caso.tipo, sede);
        if (caso.messaggio.isEmpty()) {
            EXPECT_FALSE(rifiuto.has_value());
            continue;
        }
        ASSERT_TRUE(rifiuto.has_value());
        EXPECT_EQ(rifiuto->testo, caso.messaggio);
        EXPECT_EQ(rifiuto->titolo, "Verifica dati");
        EXPECT_EQ(rifiuto->focus, caso.focus);
    }
}

TEST(VerificaDatiSede, UnIndirizzoEmailErratoHaIlMessaggioDelControlloIndirizzi)
{
    for (const TipoSede tipo : {TipoSede::Legale, TipoSede::Amministrativa}) {
        DatiSede sede = Sede();
        // The legal seat may leave the e-mail blank, but once something is written its form is
        // checked for both kinds. This rejection has its own title and the information icon,
        // unlike the missing-data ones.
        sede.email = "senza-chiocciola";
        const auto rifiuto = finalreport::VerificaDatiSede(tipo, sede);
        ASSERT_TRUE(rifiuto.has_value());
        EXPECT_FALSE(rifiuto->testo.isEmpty());
        EXPECT_EQ(rifiuto->titolo, "Indirizzo e-mail");
        EXPECT_EQ(rifiuto->icona, platform::Icona::Informazione);
        EXPECT_EQ(rifiuto->focus, "txtEMail");
    }
}

TEST(VerificaDatiSede, IlPrefissoSiUnisceAlNumeroSeCiSta)
{
    struct Caso
    {
        QString prefisso, telefono;
        QString prefissoDopo, telefonoDopo;
        bool troppoLungo;
    };
    // A number that already starts with the prefix is not given it twice: 011 with 0111234 stays
    // 0111234. The joined number may have 20 characters: 0110 plus 16 digits fits and empties the
    // prefix box. With 17 digits it would reach 21, so both boxes stay as they were and the flag
    // is raised.
    const Caso casi[] = {
        {"011", "0111234", "", "0111234", false},
        {"011", "1234", "", "0111234", false},
        {"0110", "1234567890123456", "", "01101234567890123456", false},
        {"0110", "12345678901234567", "0110", "12345678901234567", true},
        {"", "1234", "", "1234", false},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE((caso.prefisso + "/" + caso.telefono).toStdString());
        DatiSede sede = Sede();
        sede.prefisso = caso.prefisso;
        sede.telefono = caso.telefono;
        // Declared inside the loop so that a flag raised by one case cannot leak into the next.
        // The seat is altered in place by the call, which is why its fields are read afterwards.
        bool troppoLungo = false;
        // The joining never fails the check.
        EXPECT_FALSE(finalreport::VerificaDatiSede(TipoSede::Legale, sede, &troppoLungo).has_value());
        EXPECT_EQ(sede.prefisso, caso.prefissoDopo);
        EXPECT_EQ(sede.telefono, caso.telefonoDopo);
        EXPECT_EQ(troppoLungo, caso.troppoLungo);
    }
    // At load a different prefix goes in front and stays in its box until the check.
    DatiSede caricata = Sede();
    // After loading, the pair is 011 and 0111234, the same as the first case of the table, so the
    // later check empties the prefix without doubling it.
    caricata.prefisso = "011";
    caricata.telefono = "1234";
    finalreport::UnisciPrefissoCaricamento(caricata);
    EXPECT_EQ(caricata.telefono, "0111234");
    EXPECT_EQ(caricata.prefisso, "011");
}

} // namespace
