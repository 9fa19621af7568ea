/*
 * Checks where the front page takes its bank details and its two seats from, and where a save puts
 * them. As long as the project's row in Rendiconti_Frontespizio_Sez3 has no values of its own, the
 * readers fall back on the operator's data and say so with daOperatore. A save writes the
 * project's row and also the operator's defaults, and must change both or neither. The
 * administrative seat has one more source, a component of the operator, before the legal seat.
 */
#include "finalreport/Frontespizio.h"

#include "PraticaRendiconto.h"
#include "platform/Errore.h"

namespace {

using finalreport::DatiSede;
using finalreport::TipoSede;

class FrontespizioTest : public prova::PraticaRendiconto
{};

TEST_F(FrontespizioTest, DatiBancariDellOperatoreFinoAlPrimoSalvataggio)
{
    finalreport::DatiBancariCaricati caricati = finalreport::LeggiDatiBancari(*c);
    EXPECT_TRUE(caricati.daOperatore);
    EXPECT_EQ(caricati.dati.ContIntCC, "ENTE DI PROVA");
    EXPECT_EQ(caricati.dati.ContNumCC, "000000009999");
    EXPECT_EQ(caricati.dati.bancaIBAN, "IT60X0542811101000000123456");

    // Starts from the loaded data, so the fields not changed here are saved with the operator's
    // values.
    finalreport::DatiBancari nuovi = caricati.dati;
    nuovi.ContIntCC = "ENTE NUOVO";
    nuovi.bancaIBAN = "IT02L1234512345123456789012";
    nuovi.bancaBIC = "ABCDEFGH";
    finalreport::ScriviDatiBancari(*c, nuovi);

    caricati = finalreport::LeggiDatiBancari(*c);
    EXPECT_FALSE(caricati.daOperatore);
    EXPECT_EQ(caricati.dati.ContIntCC, "ENTE NUOVO");
    EXPECT_EQ(caricati.dati.bancaBIC, "ABCDEFGH");
    // The seven defaults follow the save; the operator's IBAN, CIN and BIC do not.
    EXPECT_EQ(Valore("SELECT ContIntCCSL FROM Operatore").toString(), "ENTE NUOVO");
    EXPECT_EQ(Valore("SELECT bancaIBAN FROM Operatore").toString(), "IT60X0542811101000000123456");
    EXPECT_EQ(Valore("SELECT bancaBIC FROM Operatore").toString(), "");
}

// A save that cannot write the operator's row leaves the project's row as it was too.
TEST_F(FrontespizioTest, SalvataggioSenzaRigaOperatoreNonScriveNulla)
{
    Esegui("DELETE FROM Operatore");
    finalreport::DatiBancari dati;
    dati.ContIntCC = "ENTE";
    EXPECT_THROW(finalreport::ScriviDatiBancari(*c, dati), platform::Errore);
    // The row itself still exists, so an invalid value means that its column stayed NULL.
    EXPECT_FALSE(Valore("SELECT ContIntCC FROM Rendiconti_Frontespizio_Sez3").isValid());
    DatiSede sede;
    sede.codComune = "ZZ0001";
    EXPECT_THROW(finalreport::ScriviSede(*c, TipoSede::Legale, sede), platform::Errore);
    EXPECT_FALSE(Valore("SELECT CodComRend FROM Rendiconti_Frontespizio_Sez3").isValid());

    Esegui("DELETE FROM Rendiconti_Frontespizio_Sez3");
    try {
        finalreport::LeggiDatiBancari(*c);
        // Needed because the try block would pass silently if nothing were thrown; EXPECT_THROW
        // alone would not check the error number.
        ADD_FAILURE() << "nessun errore";
    } catch (const platform::Errore& errore) {
        EXPECT_EQ(errore.Numero(), platform::Errore::NessunRecordCorrente);
    }
}

TEST_F(FrontespizioTest, SedeLegaleDallOperatoreFinCheIlComuneENullo)
{
    finalreport::SedeCaricata sede = finalreport::LeggiSede(*c, TipoSede::Legale);
    EXPECT_TRUE(sede.daOperatore);
    EXPECT_EQ(sede.dati.codComune, "ZZ0001");
    EXPECT_EQ(sede.dati.prefissoFax, "012");
    EXPECT_EQ(sede.dati.persona, "MARIO ROSSI");

    // An empty but not NULL commune is the project's own (empty) seat.
    Esegui("UPDATE Rendiconti_Frontespizio_Sez3 SET CodComRend = '', TelSedeRend = '999'");
    // The commune alone decides the source, and only by being NULL. With '' stored, every field is
    // the project's: the telephone is 999, and the person is empty instead of MARIO ROSSI.
    sede = finalreport::LeggiSede(*c, TipoSede::Legale);
    EXPECT_FALSE(sede.daOperatore);
    EXPECT_EQ(sede.dati.codComune, "");
    EXPECT_EQ(sede.dati.telefono, "999");
    EXPECT_EQ(sede.dati.persona, "");
}

TEST_F(FrontespizioTest, SedeLegaleScrittaNelFrontespizioENellOperatore)
{
    Esegui("UPDATE Rendiconti_Frontespizio_Sez3 SET PrefFaxSedeRend = '099'");
    // The values are positional, in the order of the members of DatiSede, so a change of that
    // order would mix them up. The blanks around ZZ0002 must be gone from both tables after the
    // save.
    const DatiSede sede{" ZZ0002 ", "00200",        "VIA NUOVA 2",          "", "0221234", "033",
                        "0339999",  "ANNA BIANCHI", "nuova@esempio.invalid"};
    finalreport::ScriviSede(*c, TipoSede::Legale, sede);
    EXPECT_EQ(Valore("SELECT CodComRend FROM Rendiconti_Frontespizio_Sez3").toString(), "ZZ0002");
    EXPECT_EQ(Valore("SELECT RiferimentoRend FROM Rendiconti_Frontespizio_Sez3").toString(), "ANNA BIANCHI");
    // The project's fax prefix keeps its value; the operator's takes the window's.
    EXPECT_EQ(Valore("SELECT PrefFaxSedeRend FROM Rendiconti_Frontespizio_Sez3").toString(), "099");
    EXPECT_EQ(Valore("SELECT PrefFaxSL FROM Operatore").toString(), "033");
    EXPECT_EQ(Valore("SELECT CodComSL FROM Operatore").toString(), "ZZ0002");
    EXPECT_EQ(Valore("SELECT EmailSL FROM Operatore").toString(), "nuova@esempio.invalid");
}

TEST_F(FrontespizioTest, SedeAmministrativaDaComponenteOppureDallaSedeLegale)
{
    // With no component stored, the legal seat stands in for the administrative one.
    finalreport::SedeCaricata sede = finalreport::LeggiSede(*c, TipoSede::Amministrativa);
    EXPECT_TRUE(sede.daOperatore);
    EXPECT_EQ(sede.dati.indirizzo, "VIA LEGALE 1");

    Esegui(
        "INSERT INTO Componenti (GrupOpe, Operatore, Componente, TipoCompo, CodComune, Cap, Indirizzo, Pref, "
        "Tel, PrefFax, Fax, Rappresentante, Email) VALUES ('Z', 9001, 2, 'SL', 'ZZ0003', '00300', "
        "'VIA COMPONENTE 3', '033', '3334444', '', '', 'LUCA VERDI', 'comp@esempio.invalid')");
    // This component has the lower number but type SO. Getting ZZ0003 from component 2 shows that
    // the type SL decides, not the first place.
    Esegui("INSERT INTO Componenti (GrupOpe, Operatore, Componente, TipoCompo, Indirizzo) "
           "VALUES ('Z', 9001, 1, 'SO', 'SEDE OPERATIVA')");
    sede = finalreport::LeggiSede(*c, TipoSede::Amministrativa);
    EXPECT_EQ(sede.dati.codComune, "ZZ0003");
    EXPECT_EQ(sede.dati.persona, "LUCA VERDI");

    finalreport::ScriviSede(*c, TipoSede::Amministrativa, sede.dati);
    EXPECT_EQ(Valore("SELECT CodComAmmRend FROM Rendiconti_Frontespizio_Sez3").toString(), "ZZ0003");
    EXPECT_EQ(Valore("SELECT IndirAmm FROM Operatore").toString(), "VIA COMPONENTE 3");
    EXPECT_EQ(Valore("SELECT RiferAmm FROM Operatore").toString(), "LUCA VERDI");
    // The legal seat is never touched by the administrative one.
    EXPECT_EQ(Valore("SELECT IndirSL FROM Operatore").toString(), "VIA LEGALE 1");
    EXPECT_FALSE(Valore("SELECT CodComRend FROM Rendiconti_Frontespizio_Sez3").isValid());
    sede = finalreport::LeggiSede(*c, TipoSede::Amministrativa);
    // Once saved, the project's own seat wins over the component, which is still stored.
    EXPECT_FALSE(sede.daOperatore);
}

} // namespace
