/*
 * Tests the seat data of a document: the check of its fields, reading and writing it on the stored
 * row, the lists to pick from, the text search in those lists and the duplicate test for pay
 * statements. The check needs no database and also edits its argument, joining the fax prefix to
 * the number when the result fits. The other tests run on the project supplied by the fixture,
 * filled through Documento().
 */
#include "documents/SedeGiustificativo.h"

#include "../rules/ProgettoDiProva.h"
#include "documents/ServizioGiustificativi.h"

using namespace documents;

namespace {

SedeDocumento Sede()
{
    SedeDocumento s;
    s.grupOpePartner = "Z";
    s.operatorePartner = "9001";
    // The blanks around the name are there to be removed: the row written later holds plain ENTE.
    s.denominazione = " ENTE ";
    s.codComune = "ZZ0001";
    s.indirizzo = "VIA UNO";
    s.prefisso = "06";
    s.telefono = "12345";
    s.prefissoFax = "02";
    s.fax = "999";
    s.persona = "ROSSI";
    return s;
}

class SedeGiustificativo : public prova::ProgettoDiProva
{
protected:
    // Partner and month are the same for each row, while name, tax code and number derive from
    // progr, so 000001 gives N000001. A null comune is stored as NULL, not as an empty string.
    void Documento(const char* progr, const char* grup, int oper, const char* comune, const char* pref,
                   const char* prefFax, int tipo = 1)
    {
        db().Esegui(QStringLiteral("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, "
                                   "TipoGiustif, GrupOpePartner, OperatorePartner, CodComSede, PrefSede, "
                                   "PrefFaxSede, TelSede, Riferimento, Riferimento_CodFisc, NumFattura, "
                                   "MeseRiferimento) VALUES (?, ?, ?, ?, 'Z', 9001, ?, ?, ?, '1', ?, ?, ?, "
                                   "'03/2024')"),
                    {QString::fromLatin1(grup), oper, QString::fromLatin1(progr), tipo,
                     comune ? QVariant(QString::fromLatin1(comune)) : QVariant(), QString::fromLatin1(pref),
                     QString::fromLatin1(prefFax), QStringLiteral("RIF ") + progr,
                     QStringLiteral("CF") + progr, QStringLiteral("N") + progr});
    }
};

} // namespace

TEST(SedeGiustificativoVerifica, OrdineDeiControlliEFax)
{
    struct Caso
    {
        std::function<void(SedeDocumento&)> cambia;
        const char* campo;
    };
    // Cases with two faults pin the order of the checks, since only the first one is reported:
    // partner, then comune, then address, telephone and person.
    const Caso casi[] = {
        {[](SedeDocumento&) {}, ""},
        {[](SedeDocumento& s) {
             s.grupOpePartner.clear();
             s.codComune.clear();
         },
         "cmdPartners"},
        {[](SedeDocumento& s) {
             s.codComune = " ";
             s.indirizzo.clear();
         },
         "cmdComune"},
        {[](SedeDocumento& s) { s.indirizzo.clear(); }, "TxtIndir"},
        {[](SedeDocumento& s) { s.indirizzo = "  "; }, ""},
        {[](SedeDocumento& s) {
             s.telefono.clear();
             s.persona.clear();
         },
         "TxtPref"},
        {[](SedeDocumento& s) { s.persona.clear(); }, "TxtPersona"},
        {[](SedeDocumento& s) { s.email = "   "; }, ""},
        {[](SedeDocumento& s) { s.email = "NON VALIDA"; }, "txtEMail"},
    };
    for (const Caso& caso : casi) {
        SedeDocumento s = Sede();
        caso.cambia(s);
        const std::optional<RifiutoSede> rifiuto = VerificaDatiSede(s);
        EXPECT_EQ(rifiuto ? rifiuto->campo : QString(), QString::fromLatin1(caso.campo));
    }
    SedeDocumento s = Sede();
    // Starts as true to prove that the check resets it. Here 02 and 999 become 02999 and the
    // prefix box is emptied.
    bool troppoLungo = true;
    EXPECT_FALSE(VerificaDatiSede(s, &troppoLungo));
    EXPECT_FALSE(troppoLungo);
    EXPECT_EQ(s.fax, "02999");
    EXPECT_EQ(s.prefissoFax, "");
    s = Sede();
    // With its prefix this would reach 21 characters, which is too long. The seat is still
    // accepted, but the flag is raised and the prefix stays in its own field.
    s.fax = QString(19, '9');
    EXPECT_FALSE(VerificaDatiSede(s, &troppoLungo));
    EXPECT_TRUE(troppoLungo);
    EXPECT_EQ(s.prefissoFax, "02");
}

TEST_F(SedeGiustificativo, LetturaScritturaConPrefissoFax)
{
    Documento("000001", "Z", 9001, "ZZ0001", "06", "02");
    std::optional<SedeDocumento> sede = LeggiSedeGiustificativo(c.ctx(), "000001");
    ASSERT_TRUE(sede);
    EXPECT_EQ(sede->prefissoFax, "02");
    EXPECT_EQ(DecodificaComune(c.ctx(), " ZZ0001").first, "COMUNE DI PROVA UNO");
    EXPECT_EQ(DecodificaComune(c.ctx(), "XX").first, "");
    SedeDocumento nuova = Sede();
    nuova.grupOpePartner = "B";
    nuova.operatorePartner = "12";
    // The fax is too long to be joined, so its prefix must reach its own column. The telephone
    // does fit: 06 and 12345 are stored as 0612345 with an empty PrefSede.
    nuova.fax = QString(19, '9');
    ASSERT_FALSE(VerificaDatiSede(nuova));
    EXPECT_TRUE(ScriviSedeGiustificativo(c.ctx(), "000001", nuova));
    EXPECT_EQ(
        Righe("SELECT GrupOpePartner, OperatorePartner, DenominazioneSede, PrefSede, TelSede, PrefFaxSede, "
              "FaxSede FROM Giustificativi"),
        QStringList{"B|12|ENTE||0612345|02|" + QString(19, '9')});
    EXPECT_FALSE(ScriviSedeGiustificativo(c.ctx(), "000009", nuova));
}

TEST_F(SedeGiustificativo, ElenchiETrova)
{
    // Rows go in out of order to make the sorting visible. The seats follow the comune's name and
    // not its code: the row without one comes first, then DUE (ZZ0002), then UNO (ZZ0001).
    Documento("000002", "Z", 9001, "ZZ0002", "06", "02");
    Documento("000001", "Z", 9001, "ZZ0001", "06", "02");
    Documento("000003", "Z", 9001, nullptr, "06", "03");
    Documento("000004", "B", 1, "ZZ0003", "06", "02");
    Documento("000005", "Z", 9001, "ZZ0001", "06", "09");
    const std::vector<RigaElenco> sedi = RigheElencoSediGiust(c.ctx());
    // Seats differing only in their fax prefix stay two rows; another operator's seat is left out.
    ASSERT_EQ(sedi.size(), 4u);
    EXPECT_EQ(sedi[0][0], "");
    EXPECT_EQ(sedi[1][1], "COMUNE DI PROVA DUE");
    EXPECT_EQ(sedi[2][1], "COMUNE DI PROVA UNO");
    EXPECT_EQ(sedi[3][1], "COMUNE DI PROVA UNO");

    const std::vector<RigaElenco> fatture = RigheElencoFatture(c.ctx());
    // Unlike the seats, this list includes the other operator's document, so all five rows appear.
    ASSERT_EQ(fatture.size(), 5u);
    EXPECT_EQ(fatture[0][0], "N000001");
    EXPECT_EQ(RigheElencoRiferimenti(c.ctx()).size(), 5u);

    // The search looks for plain text inside a column, ignoring case even on accented letters,
    // from the given row onwards. Were the underscore a wildcard, "a_" would already match ANNO in
    // row 0; were the asterisk one, "a*b" would find row 3. Empty text finds nothing.
    const std::vector<RigaElenco> righe = {{"L'ANNO 50%"}, {"città"}, {"ALTRA CITTÀ"}, {"a_b"}};
    EXPECT_EQ(TrovaRiga(righe, 0, "'anno 50%", 0), 0);
    EXPECT_EQ(TrovaRiga(righe, 0, "CITTÀ", 0), 1);
    EXPECT_EQ(TrovaRiga(righe, 0, "città", 2), 2);
    EXPECT_EQ(TrovaRiga(righe, 0, "%", 1), -1);
    EXPECT_EQ(TrovaRiga(righe, 0, "a_", 0), 3);
    EXPECT_EQ(TrovaRiga(righe, 0, "a*b", 0), -1);
    EXPECT_EQ(TrovaRiga(righe, 0, "", 0), -1);
}

TEST_F(SedeGiustificativo, CedolinoConIntestatarioCambiatoDuplicato)
{
    Documento("000001", "Z", 9001, "ZZ0001", "06", "02", 2);
    Documento("000002", "Z", 9001, "ZZ0001", "06", "02", 2);
    // Documento() gives each row its own tax code, so they are made equal here. Month and partner
    // already match, which makes the two rows duplicates until the partner of one changes.
    Esegui("UPDATE Giustificativi SET Riferimento_CodFisc = 'CF'");
    EXPECT_TRUE(CedolinoMemorizzatoDuplicato(c.ctx(), "000001"));
    Esegui("UPDATE Giustificativi SET GrupOpePartner = 'B' WHERE ProgrGiustificativo = '000002'");
    EXPECT_FALSE(CedolinoMemorizzatoDuplicato(c.ctx(), "000001"));
    EXPECT_FALSE(CedolinoMemorizzatoDuplicato(c.ctx(), "000009"));
}
