/*
 * Checks the final sheet from its item list to the database. The list ties each control's name to
 * its column, caption, length and kind; ValoreFinaleDaSalvare, ValoreFinaleDaMostrare and
 * DifferisceFinale use the item to convert a value for storage, convert it back and tell whether
 * the user changed it. The first tests exercise these functions on plain values. Those on the
 * SchedaFinaleDb fixture add missing columns to an old table, save in one transaction and read the
 * lists and answers that the final sheet starts from.
 */
#include <set>

#include <gtest/gtest.h>

#include "FixtureQuestionari.h"
#include "platform/Errore.h"
#include "questionnaires/Questionari.h"
#include "questionnaires/RegoleGriglia.h"
#include "questionnaires/SchedaFinale.h"
#include "schema/Schema.h"

using namespace questionnaires;

namespace {

// Looks an item up by its exact name, which must be in the list. A function that returns a value
// can't use ASSERT_NE, so EXPECT_NE puts the wrong name in the test's output.
const VoceFinale& Voce(const char* nome)
{
    const VoceFinale* voce = TrovaVoceFinale(QLatin1String(nome));
    EXPECT_NE(voce, nullptr) << nome;
    return *voce;
}

// A suite of its own for the tests that need the database: GoogleTest does not allow TEST and
// TEST_F to share a suite name.
class SchedaFinaleDb : public supporto::FixtureQuestionari
{};

} // namespace

TEST(SchedaFinale, ListaDelleVociConLeSerieEIValoriDiPartenza)
{
    const auto& voci = VociSchedaFinale();
    ASSERT_EQ(voci.size(), 83u);
    std::set<QString> nomi;
    std::set<QString> colonne;
    for (const VoceFinale& v : voci) {
        nomi.insert(v.nome);
        colonne.insert(v.colonna);
    }
    // A set drops repeats, so 83 entries in each prove that no two items share a name or a column.
    EXPECT_EQ(nomi.size(), 83u);
    EXPECT_EQ(colonne.size(), 83u);
    EXPECT_EQ(Voce("ChkB(24)").didascalia.toStdString(),
              "Glossario di termini specifici su \"etica e pari opportunità");
    // Name and column differ in more than the brackets, and not by one fixed change: "ChkB(31)"
    // becomes "chkB_31", while "txtC_1" becomes "TxtC_1". The case matters because the values
    // travel in maps keyed by these strings, even though SQLite ignores it in column names.
    EXPECT_EQ(Voce("ChkB(31)").colonna, "chkB_31");
    EXPECT_EQ(Voce("txtC_1").colonna, "TxtC_1");
    EXPECT_EQ(Voce("TxtD2_tot").colonna, "TxtD2_Tot");
    EXPECT_EQ(Voce("txtB_4").didascalia.toStdString(), "Sperimentazione posti nidi interaziendali n°");
    // The load's order: TxtA4 before the pair that governs it, the runs before their boxes.
    auto posto = [&voci](const char* nome) {
        // The comparison is case-sensitive, so names must be spelled as in the list: "ChkD(5)" but
        // "chkG(9)".
        for (std::size_t i = 0; i < voci.size(); ++i) {
            if (voci[i].nome == QLatin1String(nome)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    EXPECT_LT(posto("TxtA4"), posto("OptA2"));
    EXPECT_LT(posto("ChkA3(3)"), posto("TxtA4"));
    EXPECT_LT(posto("ChkB(31)"), posto("txtB_0"));
    EXPECT_LT(posto("ChkD(5)"), posto("TxtD_a"));
    EXPECT_LT(posto("OptE"), posto("TxtE"));
    EXPECT_LT(posto("chkG(9)"), posto("TxtG_a"));
    for (const char* chiusa :
         {"TxtA4", "txtB_0", "txtB_6", "txtB_31", "TxtD_a", "TxtE", "TxtG_a", "TxtD2_tot"}) {
        // The flag belongs to the single item and does not follow from its being a text box:
        // TxtA1, checked below, does not have it.
        EXPECT_TRUE(Voce(chiusa).chiusa) << chiusa;
    }
    EXPECT_FALSE(Voce("TxtA1").chiusa);
    EXPECT_EQ(Voce("TxtA1").lunghezza, 250);
    EXPECT_EQ(Voce("txtB_31").lunghezza, 100);
    EXPECT_EQ(Voce("TxtG_a").lunghezza, 50);
    EXPECT_EQ(Voce("TxtD3").filtro, frame::TipoFiltro::SoloNumeri);
    EXPECT_EQ(Voce("TxtH").filtro, frame::TipoFiltro::TestoLungo);
    // An item may have no filter at all, as here.
    EXPECT_FALSE(Voce("TxtD_a").filtro);
}

TEST(SchedaFinale, FormeSalvateEMostrate)
{
    struct Caso
    {
        const char* voce;
        QVariant schermo;
        QVariant salvato;
    };
    // Each kind of item has its own stored form. TxtA1 keeps its outer blanks and TxtE loses them.
    // An empty txtB_2 becomes the number 0. TxtD3 is a text that holds a number: empty gives "0"
    // and "012" gives "12". txtC_2m is a text kept as typed, so "03" keeps its zero. A yes/no pair
    // with no choice is stored as 0.
    const Caso casi[] = {
        {"TxtA1", QStringLiteral("  due blank  "), QStringLiteral("  due blank  ")},
        {"TxtE", QStringLiteral("  rifilato "), QStringLiteral("rifilato")},
        {"txtB_2", QString(), qlonglong(0)},
        {"txtB_2", QStringLiteral("007"), qlonglong(7)},
        {"TxtD2_tot", QString(), qlonglong(0)},
        {"TxtD3", QString(), QStringLiteral("0")},
        {"TxtD3", QStringLiteral("012"), QStringLiteral("12")},
        {"txtC_2m", QString(), QStringLiteral("")},
        {"txtC_2m", QStringLiteral("03"), QStringLiteral("03")},
        {"CmbD1", QStringLiteral("Solo in parte"), QStringLiteral("Solo in parte")},
        {"OptA2", true, qlonglong(1)},
        {"OptE", QVariant(), qlonglong(0)},
        {"ChkB(5)", true, qlonglong(1)},
    };
    for (const Caso& caso : casi) {
        const QVariant salvato = ValoreFinaleDaSalvare(Voce(caso.voce), caso.schermo);
        EXPECT_EQ(salvato.toString(), caso.salvato.toString()) << caso.voce;
        // Checked apart from the text, because a Null would also read as an empty string. No item
        // of this sheet is saved as Null, unlike the empty counts of the half-year sheet.
        EXPECT_FALSE(salvato.isNull()) << caso.voce;
    }
    // A count that can't be read throws instead of being stored as 0. VerificaNumeriFinali exists
    // to find it before the conversion.
    EXPECT_THROW(ValoreFinaleDaSalvare(Voce("txtB_0"), QStringLiteral("1a")), platform::Errore);

    // Older files hold -1 for true; texts that read as dates come back as stored.
    EXPECT_TRUE(ValoreFinaleDaMostrare(Voce("ChkD(2)"), qlonglong(-1)).toBool());
    // A column never filled in shows as an unticked box.
    EXPECT_FALSE(ValoreFinaleDaMostrare(Voce("ChkD(2)"), QVariant()).toBool());
    EXPECT_EQ(ValoreFinaleDaMostrare(Voce("TxtH"), QStringLiteral("1/2")).toString(), "1/2");
    EXPECT_EQ(ValoreFinaleDaMostrare(Voce("txtB_0"), qlonglong(0)).toString(), "0");
    EXPECT_TRUE(ValoreFinaleDaMostrare(Voce("TxtA1"), QVariant()).toString().isEmpty());
}

TEST(SchedaFinale, TipiDiConfronto)
{
    struct Caso
    {
        const char* voce;
        QVariant schermo;
        QVariant salvato;
        bool diverso;
    };
    // Each case gives the item, the value on screen, the stored value and whether they differ. The
    // comparison depends on the item, not on what a save would write: "012" in TxtD3 would be
    // saved as "12", yet it differs from a stored "12". Likewise "00" differs from "0", while an
    // empty box equals "0". In txtB_0, compared as a number, "007" equals 7.
    const Caso casi[] = {
        // Text: blanks and leading zeros count.
        {"TxtA1", QStringLiteral("abc "), QStringLiteral("abc"), true},
        {"TxtA4", QStringLiteral("abc"), QStringLiteral("abc"), false},
        {"txtC_2m", QStringLiteral("07"), QStringLiteral("7"), true},
        {"txtC_5", QStringLiteral("7"), qlonglong(7), false},
        // Stored trimmed, compared untrimmed.
        {"TxtD_a", QStringLiteral(" x"), QStringLiteral("x"), true},
        // Trimmed against the stored text.
        {"txtB_31", QStringLiteral("  x "), QStringLiteral("x"), false},
        {"TxtH", QStringLiteral("y"), QStringLiteral("x"), true},
        // Numbers.
        {"txtB_0", QStringLiteral("007"), qlonglong(7), false},
        {"txtB_0", QString(), qlonglong(0), false},
        {"TxtD2_tot", QStringLiteral("3"), qlonglong(4), true},
        // A text that is no number differs, instead of failing the check.
        {"txtB_0", QStringLiteral("1a"), qlonglong(1), true},
        // The zero rule.
        {"TxtD3", QString(), QStringLiteral("0"), false},
        {"TxtD3", QStringLiteral("0"), QStringLiteral("0"), false},
        {"TxtD4", QStringLiteral("00"), QStringLiteral("0"), true},
        {"TxtD3", QStringLiteral("012"), QStringLiteral("12"), true},
        {"TxtD4", QStringLiteral("12"), QStringLiteral("12"), false},
        // SI and runs (the greyed state arrives as ticked).
        {"OptA2", true, qlonglong(-1), false},
        {"OptA2", QVariant(), qlonglong(1), true},
        {"OptE", false, qlonglong(0), false},
        {"chkG(3)", true, qlonglong(0), true},
        {"ChkA3(1)", false, qlonglong(0), false},
        // A Null column never differs.
        {"TxtA1", QStringLiteral("qualcosa"), QVariant(), false},
        {"ChkB(0)", true, QVariant(), false},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(DifferisceFinale(Voce(caso.voce), caso.schermo, caso.salvato), caso.diverso)
            << caso.voce << " " << caso.schermo.toString().toStdString();
    }
    // The starting value of a yes/no pair is no choice at all, so choosing "no" is already a
    // change. A tick box starts unticked, so false is none. A single blank in TxtH counts as typed
    // text.
    EXPECT_FALSE(DifferisceDaIniziale(Voce("OptA2"), QVariant()));
    EXPECT_TRUE(DifferisceDaIniziale(Voce("OptA2"), false));
    EXPECT_TRUE(DifferisceDaIniziale(Voce("TxtH"), QStringLiteral(" ")));
    EXPECT_FALSE(DifferisceDaIniziale(Voce("ChkB(1)"), false));
}

TEST(SchedaFinale, UnConteggioIlleggibileSiNominaPrimaDiConvertirlo)
{
    ValoriFinali valori;
    // An empty map passes: an item that is missing from it is not an error.
    EXPECT_FALSE(VerificaNumeriFinali(valori));
    // Blanks around the digits are allowed.
    valori.insert("TxtD3", QStringLiteral(" 12 "));
    EXPECT_FALSE(VerificaNumeriFinali(valori));
    // The good count stays in the map, so the refusal must pick out the bad one by its control
    // name and quote its caption in the message.
    valori.insert("TxtD2_f", QStringLiteral("1a"));
    const std::optional<NumeroRifiutato> rifiuto = VerificaNumeriFinali(valori);
    ASSERT_TRUE(rifiuto);
    EXPECT_EQ(rifiuto->controllo, "TxtD2_f");
    EXPECT_EQ(rifiuto->messaggio,
              "Il campo \"Destinatari che hanno abbandonato il percorso (da compilare solo "
              "per i progetti dell'azione 3.1)\" può contenere solo cifre.");
}

TEST(SchedaFinale, AzioniRealizzateInParteONon)
{
    // Only the mark and the value vary; level, code and description are the same for each row.
    auto riga = [](const char* segno, const char* valore) {
        return RigaGriglia{2, QStringLiteral("1.1.1.01"), QLatin1String(segno), QStringLiteral("A"),
                           QString::fromUtf8(valore)};
    };
    // VerifReal asks whether some ticked action was carried out only in part or not at all. One
    // such row is enough, even beside a completed one, and a blank value does not count.
    EXPECT_FALSE(VerifReal({riga("1", "Completamente realizzata"), riga("1", " ")}));
    EXPECT_TRUE(VerifReal({riga("1", "Completamente realizzata"), riga("1", "Non realizzata")}));
    EXPECT_TRUE(VerifReal({riga("1", "Realizzata solo in parte")}));
    // Neither row counts: the first is not ticked, and the second ends in a blank, so its value is
    // not exactly "Non realizzata".
    EXPECT_FALSE(VerifReal({riga("", "Non realizzata"), riga("1", "Non realizzata ")}));
    // A value of blanks is no value.
    EXPECT_FALSE(VerifFlag({riga("1", " ")}).ok);
}

TEST_F(SchedaFinaleDb, UnaBaseDatiPrecedenteGuadagnaLeColonneDelleSerieConLeRighe)
{
    // The final answer record as earlier builds made it: one column per run.
    db().EseguiScript(QStringLiteral(
        "DROP TABLE Corsi_QuestionarioTabF;"
        "CREATE TABLE Corsi_QuestionarioTabF (IdAttivita INTEGER PRIMARY KEY, TxtA1, OptA2, chkA3_0, TxtA4, "
        "chkB_0, txtB_0, txtB_1, txtB_2, txtB_3, txtB_31, txtB_4, txtB_5, txtB_6, TxtC_1, TxtC_2m, TxtC_2f, "
        "TxtC_3m, TxtC_3f, TxtC_4m, TxtC_4f, TxtC_5, TxtD_a, CmbD1, chkD_0, TxtD2_1, TxtD2_m, TxtD2_f, "
        "TxtD2_Tot, TxtD3, TxtD4, OptE, TxtE, chkG_0, TxtG_a, TxtH);"
        "INSERT INTO Corsi_QuestionarioTabF (IdAttivita, TxtA1, OptA2, chkA3_0, chkB_0, TxtH) "
        "VALUES (12, ' motivo ', -1, -1, 0, 'nota');"));
    // Makes sure the old table really lacks a column; otherwise the checks after the upgrade would
    // prove nothing.
    ASSERT_FALSE(db().EsisteColonna(QStringLiteral("Corsi_QuestionarioTabF"), QStringLiteral("chkB_31")));

    schema::CreaCampiMancanti(db());

    // Goes through the item list itself, so an item added there without a column in the schema
    // fails here.
    for (const VoceFinale& voce : VociSchedaFinale()) {
        EXPECT_TRUE(db().EsisteColonna(QStringLiteral("Corsi_QuestionarioTabF"), voce.colonna))
            << voce.colonna.toStdString();
    }
    Questionari q(db());
    const auto riga = q.RigaSchedaFinale(12);
    ASSERT_TRUE(riga.has_value());
    // The old values come through untouched: the outer blanks stay and -1 is not rewritten as 1.
    // Reading it as "yes" is left to ValoreFinaleDaMostrare.
    EXPECT_EQ(riga->value("TxtA1").toString(), " motivo ");
    EXPECT_EQ(riga->value("chkA3_0").toInt(), -1);
    EXPECT_EQ(riga->value("TxtH").toString(), "nota");
    // The old row has Null in an added column, which shows as unticked and, in DifferisceFinale,
    // never counts as a change.
    EXPECT_TRUE(riga->value("chkA3_1").isNull());
    // A second start changes nothing.
    schema::CreaCampiMancanti(db());
    // SQLite refuses to add a column that already exists, so the second run gets here only if the
    // columns present are left alone.
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_QuestionarioTabF"), 1);
}

TEST_F(SchedaFinaleDb, SalvataggioInUnaTransazione)
{
    // Two half-year answers to start from, the second with a description written by the user.
    db().Esegui("INSERT INTO Corsi_Questionario (IdAttivita, Codice, Descrizione, ValCombo) VALUES "
                "(12, '1.1.1.01', NULL, 'Completamente realizzata'), "
                "(12, '1.1.1.99', 'mio testo', 'Non realizzata')");
    Questionari q(db());
    QVariantMap colonne;
    for (const VoceFinale& voce : VociSchedaFinale()) {
        // Keyed by column, not by control name. Ticks and yes/no pairs start from false, the other
        // items from an empty text. Both branches are wrapped in QVariant because bool and QString
        // have no common type for the conditional operator.
        colonne.insert(voce.colonna, ValoreFinaleDaSalvare(voce, voce.genere == GenereFinale::Spunta ||
                                                                         voce.genere == GenereFinale::SiNo
                                                                     ? QVariant(false)
                                                                     : QVariant(QString())));
    }
    colonne.insert("TxtA1", QStringLiteral(" primo "));
    // The first code already has a row, so only its final value changes. The second has none and
    // gets a new row, whose half-year value stays Null.
    q.SalvaFinale(12, {{"1.1.1.01", "Non realizzata"}, {"1.1.1.02", "Realizzata solo in parte"}}, colonne);
    EXPECT_EQ(Scalare("SELECT ValCombo || '|' || ValComboF FROM Corsi_Questionario WHERE Codice = '1.1.1.01'")
                  .toStdString(),
              "Completamente realizzata|Non realizzata");
    EXPECT_EQ(Scalare("SELECT coalesce(ValCombo, 'null') || '|' || ValComboF FROM Corsi_Questionario WHERE "
                      "Codice = '1.1.1.02'")
                  .toStdString(),
              "null|Realizzata solo in parte");
    // A code that is not in the list keeps its row, unlike in Salva, which replaces the whole grid
    // of the activity.
    EXPECT_EQ(Scalare("SELECT Descrizione FROM Corsi_Questionario WHERE Codice = '1.1.1.99'"), "mio testo");
    EXPECT_EQ(Scalare("SELECT TxtA1 FROM Corsi_QuestionarioTabF WHERE IdAttivita = 12"), " primo ");
    // Items left empty are stored as zeros. A Null in one of the three would turn the whole joined
    // text into Null.
    EXPECT_EQ(
        Scalare("SELECT TxtD3 || '|' || txtB_3 || '|' || chkG_9 FROM Corsi_QuestionarioTabF").toStdString(),
        "0|0|0");

    // A second save edits the same rows.
    colonne.insert("TxtA1", QStringLiteral("secondo"));
    q.SalvaFinale(12, {{"1.1.1.01", "Completamente realizzata"}}, colonne);
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_QuestionarioTabF"), 1);
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_Questionario WHERE IdAttivita = 12"), 3);
    EXPECT_EQ(Scalare("SELECT TxtA1 FROM Corsi_QuestionarioTabF"), "secondo");

    // A write refused half way leaves both tables as they were.
    db().Esegui("CREATE TRIGGER Rifiuta BEFORE UPDATE ON Corsi_QuestionarioTabF BEGIN "
                "SELECT RAISE(ABORT, 'rifiutato'); END");
    colonne.insert("TxtA1", QStringLiteral("terzo"));
    // The sheet row exists by now, so the save has to update it and meets the trigger. The list
    // holds one code to change and one to add, so that both kinds of grid write must be undone.
    EXPECT_THROW(q.SalvaFinale(12, {{"1.1.1.01", "Non realizzata"}, {"1.1.1.03", "Non realizzata"}}, colonne),
                 platform::Errore);
    EXPECT_EQ(Scalare("SELECT ValComboF FROM Corsi_Questionario WHERE Codice = '1.1.1.01'"),
              "Completamente realizzata");
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_Questionario WHERE Codice = '1.1.1.03'"), 0);
    EXPECT_EQ(Scalare("SELECT TxtA1 FROM Corsi_QuestionarioTabF"), "secondo");
}

TEST_F(SchedaFinaleDb, ElencoPrefissoEValoriDiAltriObiettivi)
{
    // Only activity 12 gets a half-year sheet. Activity 11 will have an answer in the grid but no
    // sheet, and that must keep it out of the final list.
    db().Esegui("INSERT INTO Corsi_QuestionarioTab (IdAttivita) VALUES (12)");
    // The higher code goes in first, so the first answered code can't come out right merely by
    // order of insertion.
    db().Esegui("INSERT INTO Corsi_Questionario (IdAttivita, Codice, ValCombo, ValComboF) VALUES "
                "(12, '2.1.1.99', 'Non realizzata', NULL), (12, '1.1.1.02', 'Non realizzata', ' '), "
                "(11, '3.1.1.01', 'Non realizzata', 'Non realizzata')");
    Questionari q(db());
    const auto elenco = q.ElencoAttivitaFinale("P1", "2099");
    ASSERT_EQ(elenco.size(), 1u);
    EXPECT_EQ(elenco[0].idAttivita, 12);
    EXPECT_EQ(elenco[0].testo.toStdString(), "2 - 2099 - SECONDA ATTIVITA");
    // The first answered code by Pk.
    EXPECT_EQ(q.PrimoCodiceRisposto(12), "1.1.1.02");
    // An activity without answers gives an empty code, not an error.
    EXPECT_TRUE(q.PrimoCodiceRisposto(13).isEmpty());
    // A blank final value is no value.
    EXPECT_FALSE(q.ValoriFinaliAltriObiettivi(12, "2.1.1.01"));
    db().Esegui("UPDATE Corsi_Questionario SET ValComboF = 'Non realizzata' WHERE Codice = '2.1.1.99'");
    // The one real final value now lies under 2.1.1: seen from 1.1.1 it belongs to another
    // objective, seen from 2.1.1 it does not, and the blank under 1.1.1 still counts for nothing.
    EXPECT_TRUE(q.ValoriFinaliAltriObiettivi(12, "1.1.1.01"));
    EXPECT_FALSE(q.ValoriFinaliAltriObiettivi(12, "2.1.1.01"));
    q.CancellaValoriFinali(12);
    // Both rows survive with their half-year value and a Null final one, the blank included.
    EXPECT_EQ(Conta("SELECT count(*) FROM Corsi_Questionario WHERE IdAttivita = 12 AND ValComboF IS NULL AND "
                    "ValCombo = 'Non realizzata'"),
              2);
    EXPECT_EQ(Scalare("SELECT ValComboF FROM Corsi_Questionario WHERE IdAttivita = 11"), "Non realizzata");

    // The final grid's catalogue: the objective of the prefix, any case, and its answered actions only.
    const auto catalogo = CatalogoFinale(q.Catalogo(), q.RisposteGriglia(12), "1.1.1");
    ASSERT_EQ(catalogo.size(), 2u);
    EXPECT_EQ(catalogo[0].codice, "1.1.1");
    EXPECT_EQ(catalogo[1].codice, "1.1.1.02");
    // A prefix that matches no objective gives an empty catalogue.
    EXPECT_TRUE(CatalogoFinale(q.Catalogo(), q.RisposteGriglia(12), "9.9.9").empty());
}
