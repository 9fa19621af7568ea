/*
 * Checks the loaders for the operator, its flat-rate choice and its seats. RigaOperatore builds a
 * line, the test passes it to AggOperatore, and CampoOperatore reads a column of the single
 * Operatore row. The database holds one operator, identified by group and number: the first load
 * inserts it, later loads merge into it, and a different one is refused. AggOperatoreCIF needs
 * that row to exist, so it has to run after AggOperatore.
 */
#include "basedata/Caricatori.h"

#include "CaricatoriTest.h"

using supporto::FixtureCaricatori;
using supporto::Riga;

namespace {

// A line of qv_oper.txt: 23 fields, with the ones a test cares about replaced.
QString RigaOperatore(const QMap<int, QString>& campi)
{
    // The default V0 to V22 is used for keys missing from the map, so an explicit empty string
    // stays empty. Field 1 has to be numeric, and its default V1 is not, so a test that expects
    // success must supply it.
    QStringList valori;
    for (int i = 0; i < 23; ++i) {
        valori << campi.value(i, QStringLiteral("V%1").arg(i));
    }
    return Riga(valori);
}

class CaricatoriOperatore : public FixtureCaricatori
{
protected:
    QString CampoOperatore(const char* colonna)
    {
        // There is no WHERE because the table is expected to hold one row. NULL becomes a visible
        // marker, since a plain toString would make it look like an empty string.
        const QVariant v = Valore(QStringLiteral("SELECT %1 FROM Operatore").arg(QLatin1String(colonna)));
        return v.isValid() ? v.toString() : QStringLiteral("<NULL>");
    }
};

// Both AggOperatore and AggOperatoreCIF give this text, and it is compared in full, so a change of
// wording in the loader has to be repeated here.
const QString TestoAltroOperatore =
    QStringLiteral("AggOperatore - Nella base dati è già presente un'Operatore diverso da quello che si sta "
                   "tendando di caricare.Impossibile continuare.");

} // namespace

TEST_F(CaricatoriOperatore, PrimoCaricamentoScriveLaRigaIntera)
{
    // The values are longer than their columns or blank on purpose, to show how a first insert
    // cuts, trims and empties them.
    const QString file =
        File(QStringLiteral("qv_oper.txt"), {RigaOperatore({{0, "AB"},
                                                            {1, "123"},
                                                            {2, QString(120, QLatin1Char('N'))},
                                                            {3, "XYZ"},
                                                            {4, "  "},
                                                            {5, " 20100 "},
                                                            {7, "02"},
                                                            {8, "1234"},
                                                            {12, " "},
                                                            {20, ""},
                                                            {21, ""},
                                                            {22, ""}})});
    ASSERT_TRUE(basedata::AggOperatore(*corsa, file, QStringLiteral("Operatore")))
        << corsa->ErroreCaricamento.toStdString();
    EXPECT_EQ(Conta("Operatore"), 1);
    // Too long a value is cut without an error: AB to A, 120 letters to 100, XYZ to XY.
    EXPECT_EQ(CampoOperatore("GrupOpe"), "A");
    EXPECT_EQ(CampoOperatore("Operatore"), "123");
    EXPECT_EQ(CampoOperatore("Denominazione"), QString(100, QLatin1Char('N')));
    EXPECT_EQ(CampoOperatore("TipoOper"), "XY");
    // Blank does not have one outcome: CodComSL becomes NULL, while EmailSL below is an empty
    // string.
    EXPECT_EQ(CampoOperatore("CodComSL"), "<NULL>");
    EXPECT_EQ(CampoOperatore("CAPSL"), "20100");
    // The prefix column is empty although field 7 holds 02.
    EXPECT_EQ(CampoOperatore("PrefSL"), "");
    EXPECT_EQ(CampoOperatore("TelSL"), "1234");
    EXPECT_EQ(CampoOperatore("PrefFaxSL"), "");
    EXPECT_EQ(CampoOperatore("EmailSL"), "");
    // Fields 20 to 22 are empty in the line, and these columns end as NULL, not as empty strings.
    EXPECT_EQ(CampoOperatore("bancaCIN"), "<NULL>");
    EXPECT_EQ(CampoOperatore("bancaIBAN"), "<NULL>");
    EXPECT_EQ(CampoOperatore("OperCodFiscale"), "<NULL>");
    EXPECT_EQ(avanzamento.file, file);
    EXPECT_EQ(avanzamento.tabella, "Operatore");
    EXPECT_EQ(avanzamento.record, 1);
    EXPECT_EQ(avanzamento.valore, 1);
}

TEST_F(CaricatoriOperatore, AggiornamentoRiempieIVuotiESostituisceLaBanca)
{
    // The first load leaves some columns filled and others blank, so that the second can show
    // which of the two decides what is written.
    const QString primo = File(QStringLiteral("qv_oper.txt"), {RigaOperatore({{0, "A"},
                                                                              {1, "7"},
                                                                              {5, ""},
                                                                              {6, "VIA VECCHIA 1"},
                                                                              {8, ""},
                                                                              {14, "CC-OLD"},
                                                                              {16, "BANCA OLD"},
                                                                              {21, "IT00OLD"}})});
    ASSERT_TRUE(basedata::AggOperatore(*corsa, primo, QStringLiteral("Operatore")));
    // " 7 " still matches the stored operator 7, so this is an update and not a refusal.
    const QString secondo = File(QStringLiteral("qv_oper2.txt"), {RigaOperatore({{0, "A"},
                                                                                 {1, " 7 "},
                                                                                 {5, "20100"},
                                                                                 {6, "VIA NUOVA 2"},
                                                                                 {7, "02"},
                                                                                 {8, "02-555 1234"},
                                                                                 {14, "CC-NEW"},
                                                                                 {16, ""},
                                                                                 {21, "IT99NEW"},
                                                                                 {22, "CF123"}})});
    ASSERT_TRUE(basedata::AggOperatore(*corsa, secondo, QStringLiteral("Operatore")))
        << corsa->ErroreCaricamento.toStdString();
    EXPECT_EQ(Conta("Operatore"), 1);
    // The address and contact columns are filled just when empty, so data already there wins over
    // the file. The bank columns work the other way round: a value in the file replaces the stored
    // one, unless it is blank.
    EXPECT_EQ(CampoOperatore("IndirSL"), "VIA VECCHIA 1");    // kept
    EXPECT_EQ(CampoOperatore("CAPSL"), "20100");              // filled
    EXPECT_EQ(CampoOperatore("ContNumCCSL"), "CC-NEW");       // replaced
    EXPECT_EQ(CampoOperatore("ContDesBancaSL"), "BANCA OLD"); // blank field keeps it
    EXPECT_EQ(CampoOperatore("bancaIBAN"), "IT00OLD");        // never touched
    // The first load stored the default V22 here, so the fiscal code is replaced, not filled in.
    EXPECT_EQ(CampoOperatore("OperCodFiscale"), "CF123");
    // Separators are dropped and the prefix stays part of the number: 02-555 1234 becomes
    // 025551234.
    EXPECT_EQ(CampoOperatore("TelSL"), "025551234"); // empty: filled with the whole number
    EXPECT_EQ(CampoOperatore("Denominazione"), "V2");

    // The same file again changes nothing.
    const QStringList prima = Righe("Operatore");
    // TelSL and CAPSL are now filled and the bank values already equal the file's, so neither rule
    // has anything left to change.
    ASSERT_TRUE(basedata::AggOperatore(*corsa, secondo, QStringLiteral("Operatore")));
    EXPECT_EQ(Righe("Operatore"), prima);
}

TEST_F(CaricatoriOperatore, AltroOperatoreRifiutatoSenzaScrivere)
{
    ASSERT_TRUE(basedata::AggOperatore(*corsa, File("a.txt", {RigaOperatore({{0, "A"}, {1, "7"}})}),
                                       QStringLiteral("Operatore")));
    const QStringList prima = Righe("Operatore");
    // Each pair differs from the stored A-7 in one half, which shows that group and number both
    // take part in the comparison.
    for (const auto& [gruppo, numero] : {std::pair{"B", "7"}, std::pair{"A", "8"}}) {
        EXPECT_FALSE(basedata::AggOperatore(
            *corsa, File("b.txt", {RigaOperatore({{0, gruppo}, {1, numero}})}), QStringLiteral("Operatore")));
        EXPECT_EQ(corsa->ErroreCaricamento, TestoAltroOperatore);
    }
    EXPECT_EQ(Righe("Operatore"), prima);
}

TEST_F(CaricatoriOperatore, ErroriDelFile)
{
    // The message names qv_oper.txt although the file is vuoto.txt, because the name is part of
    // the fixed text. The line errors further down do name the actual file.
    EXPECT_FALSE(basedata::AggOperatore(*corsa, File("vuoto.txt", {}), QStringLiteral("Operatore")));
    EXPECT_EQ(corsa->ErroreCaricamento, "AggOperatore - ATTENZIONE: il file qv_oper.txt con i dati "
                                        "dell'Operatore è vuoto.Impossibile continuare.");

    // A missing file is told apart from an empty one by the number 53 in its error.
    EXPECT_FALSE(basedata::AggOperatore(*corsa, cartella.filePath("manca.txt"), QStringLiteral("Operatore")));
    EXPECT_TRUE(corsa->ErroreCaricamento.startsWith("AggOperatore - 53 - "))
        << corsa->ErroreCaricamento.toStdString();

    // A non-numeric key fails with the file and the line named; an apostrophe in a text is fine.
    EXPECT_FALSE(
        basedata::AggOperatore(*corsa,
                               File("chiave.txt", {RigaOperatore({{0, "A"}, {1, "7"}, {2, "L'ENTE"}}),
                                                   RigaOperatore({{1, "7 OR 1"}})}),
                               QStringLiteral("Operatore")));
    EXPECT_EQ(
        corsa->ErroreCaricamento,
        "AggOperatore - 13 - Tipo non corrispondente: valore \"7 OR 1\" non valido per il campo Operatore "
        "(file chiave.txt, riga 2)");
    EXPECT_EQ(c.messaggi.Mostrati().size(), 0u);
}

TEST_F(CaricatoriOperatore, ScelteForfetarieDellOperatore)
{
    // The line holds just the group and number; being listed in this file is what sets ForfaitCIF
    // to N.
    const QString cif = File("qv_operCIF.txt", {Riga({"A", "7"})});
    // The table is still empty here, so there is no row to update and the loader refuses instead
    // of inserting one.
    EXPECT_FALSE(basedata::AggOperatoreCIF(*corsa, cif, QStringLiteral("Operatore")));
    EXPECT_EQ(corsa->ErroreCaricamento,
              "AggOperatore - Nella base dati non è presente l'Operatore A-7\r\nImpossibile continuare.");

    ASSERT_TRUE(basedata::AggOperatore(*corsa, File("o.txt", {RigaOperatore({{0, "A"}, {1, "7"}})}),
                                       QStringLiteral("Operatore")));
    const QStringList prima = Righe("Operatore");
    ASSERT_TRUE(basedata::AggOperatoreCIF(*corsa, cif, QStringLiteral("Operatore")));
    EXPECT_EQ(Valore("SELECT ForfaitCIF FROM Operatore").toString(), "N");
    EXPECT_EQ(Valore("SELECT Denominazione FROM Operatore").toString(), "V2");
    // The row text now differs in ForfaitCIF, so the number of rows is compared and not their
    // content.
    EXPECT_EQ(Righe("Operatore").size(), prima.size());

    EXPECT_FALSE(
        basedata::AggOperatoreCIF(*corsa, File("x.txt", {Riga({"A", "8"})}), QStringLiteral("Operatore")));
    EXPECT_EQ(corsa->ErroreCaricamento, TestoAltroOperatore);
    EXPECT_FALSE(basedata::AggOperatoreCIF(*corsa, File("v.txt", {}), QStringLiteral("Operatore")));
    EXPECT_EQ(corsa->ErroreCaricamento,
              "AggOperatore - ATTENZIONE: il file qv_operCIF.txt con i dati dell'Operatore "
              "è vuoto.Impossibile continuare.");
}

TEST_F(CaricatoriOperatore, SediInseriteEAggiornate)
{
    // Several values are too long or padded, and the number of the seat and its telephone vary
    // between calls.
    const auto sede = [](const QString& componente, const QString& tel) {
        return Riga({"A", "7", componente, "SLX", " SEDE ", "0151460", "20100X", "VIA ROMA 1", "02", tel, "",
                     "", " a@b.it ", " ROSSI "});
    };
    ASSERT_TRUE(basedata::AggComponenti(*corsa, File("c1.txt", {sede("1", "123"), sede("2", "456")}),
                                        QStringLiteral("Componenti")));
    EXPECT_EQ(Conta("Componenti"), 2);
    // SLX is cut to SL, 0151460 to six characters and 20100X to five; the padded texts are trimmed
    // and the two empty fields become NULL.
    EXPECT_EQ(Righe("Componenti").first(),
              "A|7|1|SL|SEDE|015146|20100|VIA ROMA 1|02|123|<NULL>|<NULL>|a@b.it|ROSSI");

    // The second file repeats seat 1 with a blank telephone, leaves out seat 2 and brings a new
    // seat 3, one case for each path.
    ASSERT_TRUE(basedata::AggComponenti(*corsa, File("c2.txt", {sede("1", " "), sede("3", "789")}),
                                        QStringLiteral("Componenti")));
    EXPECT_EQ(Conta("Componenti"), 3); // seat 2 stays, seat 3 added
    // A blank field clears the stored 123, unlike AggOperatore, where a blank leaves the old
    // value.
    EXPECT_FALSE(Valore("SELECT Tel FROM Componenti WHERE Componente = 1").isValid());
    EXPECT_EQ(Valore("SELECT Tel FROM Componenti WHERE Componente = 2").toString(), "456");

    const QString vuoto = File("qv_compo.txt", {});
    EXPECT_FALSE(basedata::AggComponenti(*corsa, vuoto, QStringLiteral("Componenti")));
    EXPECT_EQ(corsa->ErroreCaricamento, "AggComponenti - ATTENZIONE: il file " + vuoto +
                                            " con i dati dei Componenti è vuoto.Impossibile continuare.");
}
