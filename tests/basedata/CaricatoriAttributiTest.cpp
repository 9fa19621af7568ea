/*
 * Checks the loaders that add single attributes to activities already in Corsi, and the one that
 * fills Corsi_Exten. The fixture inserts activities 1 and 2, a test writes a small file and passes
 * it to a loader, and Corso reads the outcome back. The loaders differ in two ways that the tests
 * pin down: whether an unknown activity is skipped or gets a row, and whether an empty file is a
 * success or an error.
 */
#include "basedata/Caricatori.h"

#include "CaricatoriTest.h"

using supporto::FixtureCaricatori;
using supporto::Riga;

namespace {

class CaricatoriAttributi : public FixtureCaricatori
{
protected:
    CaricatoriAttributi()
    {
        // The base fixture is already constructed here, so its database can be used. GoogleTest
        // builds a new fixture for each test, which therefore starts with these two rows again.
        db().Esegui("INSERT INTO Corsi (IdAttivita, NumPratica) VALUES (1, 'P'), (2, 'P')");
    }
    QVariant Corso(long id, const char* colonna)
    {
        return Valore(QStringLiteral("SELECT %1 FROM Corsi WHERE IdAttivita = ?").arg(QLatin1String(colonna)),
                      {qlonglong(id)});
    }
};

} // namespace

TEST_F(CaricatoriAttributi, FamigliaAggiornaSoloLeAttivitaNote)
{
    // The maximum is set below the three lines of the file, so the bar must stop at 2 while the
    // record counter goes on to 3.
    avanzamento.massimo = 2;
    // Field 2 is the operation and field 3 the CUP. Activity 99 is not in Corsi, so its line is
    // skipped without an error, and " 2 " is trimmed before the match.
    ASSERT_TRUE(basedata::AggCodiceCUPeIDoperazione(
        *corsa,
        File("cup.txt", {Riga({"1", "x", "321", "null"}), Riga({"99", "x", "5", "CUP"}),
                         Riga({" 2 ", "x", "", "E12345678901234"})}),
        QStringLiteral("Corsi")));
    EXPECT_EQ(Corso(1, "IdOperazione").toLongLong(), 321);
    EXPECT_EQ(Corso(1, "CodiceCUP").toString(), "null"); // raw split: "null" stays
    EXPECT_EQ(Corso(2, "CodiceCUP").toString(), "E12345678901234");
    EXPECT_EQ(Conta("Corsi"), 2);
    EXPECT_EQ(avanzamento.record, 3);
    EXPECT_EQ(avanzamento.valore, 2); // stops at the maximum
    EXPECT_EQ(avanzamento.attese, 1);

    ASSERT_TRUE(basedata::AggInternoEsterno(*corsa, File("ie.txt", {Riga({"1", "I"}), Riga({"2", "E"})}),
                                            QStringLiteral("Corsi")));
    ASSERT_TRUE(basedata::AggTipoAttivita(*corsa, File("ta.txt", {Riga({"1", "E"}), Riga({"7", "I"})}),
                                          QStringLiteral("Corsi")));
    EXPECT_EQ(Corso(1, "InternoEsterno").toString(), "E"); // the later file wins
    EXPECT_EQ(Corso(2, "InternoEsterno").toString(), "E");
    EXPECT_EQ(Corso(7, "InternoEsterno").toString(), "I"); // a row of its own
    EXPECT_FALSE(Corso(7, "NumPratica").isValid());

    ASSERT_TRUE(
        basedata::AggNumSportello(*corsa, File("s.txt", {Riga({"1", "3"})}), QStringLiteral("Corsi")));
    EXPECT_EQ(Corso(1, "Sportello").toLongLong(), 3);
    // These three accept an empty file; AggTipoAttivita reports an error for one.
    for (auto* vuoto :
         {&basedata::AggNumSportello, &basedata::AggInternoEsterno, &basedata::AggCodiceCUPeIDoperazione}) {
        EXPECT_TRUE((*vuoto)(*corsa, File("v.txt", {}), QStringLiteral("Corsi")));
    }
}

TEST_F(CaricatoriAttributi, ValoriRifiutatiDallaColonna)
{
    struct Caso
    {
        const char* nome;
        basedata::Caricatore caricatore;
        QString riga;
        QString inizio;
    };
    // Activity 1 exists, so in the first three cases it is the value that is refused, not the key.
    // 40000 does not fit a signed 16-bit number, and the CUP has 16 characters where 15 are
    // allowed. For the CUP no error number is expected, just the loader's name.
    const Caso casi[] = {
        {"null nello sportello", &basedata::AggNumSportello, Riga({"1", "null"}), "AggNumSportello - 13 - "},
        {"operazione oltre 32767", &basedata::AggCodiceCUPeIDoperazione, Riga({"1", "", "40000", "C"}),
         "AggCodiceCUPeIDoperazione - 6 - "},
        {"CUP oltre 15", &basedata::AggCodiceCUPeIDoperazione, Riga({"1", "", "1", "1234567890123456"}),
         "AggCodiceCUPeIDoperazione - "},
        {"chiave vuota", &basedata::AggInternoEsterno, Riga({"", "I"}), "AggInternoEsterno - 13 - "},
    };
    // One snapshot serves all the cases, because each rejected line must leave the table as it
    // was.
    const QStringList prima = Righe("Corsi");
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        EXPECT_FALSE(caso.caricatore(*corsa, File("f.txt", {caso.riga}), QStringLiteral("Corsi")));
        EXPECT_TRUE(corsa->ErroreCaricamento.startsWith(caso.inizio))
            << corsa->ErroreCaricamento.toStdString();
        EXPECT_EQ(Righe("Corsi"), prima);
    }
    const QString tipo = File("qv_tipoattivita.txt", {});
    EXPECT_FALSE(basedata::AggTipoAttivita(*corsa, tipo, QStringLiteral("Corsi")));
    EXPECT_EQ(corsa->ErroreCaricamento,
              "AggTipoAttivita - ATTENZIONE: il file " + tipo + " è vuoto.Impossibile continuare.");
}

TEST_F(CaricatoriAttributi, DatiEstesi)
{
    // Just the id and fields 1 and 4 vary, since those drive ProgettoInRete and chkRegionale.
    const auto riga = [](const QString& id, const QString& rete, const QString& regionale) {
        return Riga({id, rete, "ACC", "null", regionale, "", "COM", "RESP", "02", "123", "", "", "r@x.it",
                     "SEDE", "RIF"});
    };
    const QString file = File("ext.txt", {riga("1", "S", "R1"), riga("2", "s", ""), riga("3", "SI", "")});
    ASSERT_TRUE(basedata::AggProgettiExt(*corsa, file, QStringLiteral("Corsi_Exten")));
    const auto campo = [&](int id, const char* colonna) {
        return Valore(
            QStringLiteral("SELECT %1 FROM Corsi_Exten WHERE IdAttivita = ?").arg(QLatin1String(colonna)),
            {id});
    };
    // Nothing but an exact capital S counts as yes: "s" and "SI" both read 0.
    EXPECT_EQ(campo(1, "ProgettoInRete").toInt(), 1);
    EXPECT_EQ(campo(2, "ProgettoInRete").toInt(), 0);
    EXPECT_EQ(campo(3, "ProgettoInRete").toInt(), 0);
    // The chk columns reflect whether a text is present: R1 gives 1 and an empty field 0.
    EXPECT_EQ(campo(1, "chkRegionale").toInt(), 1);
    EXPECT_EQ(campo(2, "chkRegionale").toInt(), 0);
    EXPECT_EQ(campo(1, "chkComunale").toInt(), 1);
    EXPECT_EQ(campo(1, "chkProvinciale").toInt(), 0);
    EXPECT_EQ(campo(1, "IstParATS").toString(), ""); // "null" arrives empty
    EXPECT_EQ(campo(1, "Riferimento").toString(), "RIF");
    const QStringList prima = Righe("Corsi_Exten");
    ASSERT_TRUE(basedata::AggProgettiExt(*corsa, file, QStringLiteral("Corsi_Exten")));
    EXPECT_EQ(Righe("Corsi_Exten"), prima);
    const QString vuoto = File("qv_proge_ext.txt", {});
    EXPECT_FALSE(basedata::AggProgettiExt(*corsa, vuoto, QStringLiteral("Corsi_Exten")));
    EXPECT_EQ(corsa->ErroreCaricamento,
              "AggProgettiExt - ATTENZIONE: il file " + vuoto + " è vuoto.Impossibile continuare.");
}
