/*
 * Tests the building of a declaration attachment from a sample project's database, for the period
 * selected in the session. A test alters rows or session values, calls CreaAllegatoDPS, then reads
 * the written file back as fields and compares them. A successful build returns the file name and
 * an empty reason; a refused one returns an empty name and a reason, and must leave the folder
 * empty. SQL changes accumulate within a test, so the order of the statements matters.
 */
#include "DichiarazioneSpese.h"
#include "transmission/Allegati.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using prova::DichiarazioneDiProva;
using prova::NomeEsempio;

// Each TEST_F starts from a newly built sample project. gtest does not allow TEST and TEST_F under
// one suite name, so the plain tests below use other names.
class AllegatoDPS : public ::testing::Test, public DichiarazioneDiProva
{
protected:
    QStringList Documenti(const QString& nome)
    {
        QStringList documenti;
        for (const QStringList& campi : DiTipo(nome, "D")) {
            // Index 8 is the document number, and the field count tells the two kinds of D record
            // apart: "000003/39" is a credit note with its two extra fields, "000003/37" an
            // ordinary document that happens to carry the same number.
            documenti << campi.value(8) + "/" + QString::number(campi.size());
        }
        return documenti;
    }
};

} // namespace

TEST_F(AllegatoDPS, EsempioByteAByte)
{
    const transmission::EsitoAllegato esito = transmission::CreaAllegatoDPS(c.ctx());
    // Checked first and with ASSERT, so that a refused build stops here and prints its reason
    // instead of failing later on a missing file.
    ASSERT_EQ(esito.motivo, "");
    EXPECT_EQ(esito.nomeFile, NomeEsempio);
    ConfrontaConAtteso(NomeEsempio);
    // The "è" of the description is one byte.
    EXPECT_TRUE(Byte(NomeEsempio).contains("caff\xE8"));
    EXPECT_EQ(FileCartella(), QStringList({NomeEsempio}));
    EXPECT_EQ(c->NumInstall, "7");
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

TEST_F(AllegatoDPS, OgniRecordHaISuoiCampi)
{
    ASSERT_TRUE(transmission::CreaAllegatoDPS(c.ctx()).Riuscito());
    QStringList forme;
    for (const QStringList& campi : Record(NomeEsempio)) {
        forme << campi.value(0) + QString::number(campi.size());
    }
    EXPECT_EQ(forme,
              QStringList({"Z14", "A15", "B26", "D37", "D39", "D37", "D37", "E18", "E18", "E18", "Z3"}));
    const QList<QStringList> record = Record(NomeEsempio);
    EXPECT_EQ(record.first().mid(0, 2), QStringList({"Z", "KMV_ALLEGATO_TORVEXIN_DSP"}));
    EXPECT_EQ(record.last(), QStringList({"Z", "EOF", "20240720"}));
    // A: the print date, the tail and the file's own name.
    EXPECT_EQ(record.at(1).mid(8), QStringList({"ENTE DI PROVA ORVALDA", "ente@prova.example", "20240715",
                                                "7", "3", "20240720", NomeEsempio}));
    // B: field 12 empty between the address and the telephone, the fax right after it.
    EXPECT_EQ(record.at(2).mid(8, 8), QStringList({"ZZ0001", "00001", "VIA DELLE PROVE 1", "", "234567",
                                                   "234568", "MARIO ROSSI", "sede@prova.example"}));
}

TEST_F(AllegatoDPS, PeriodiDichiaratiFinoAlCorrente)
{
    ASSERT_TRUE(transmission::CreaAllegatoDPS(c.ctx()).Riuscito());
    // The earlier period's pay statement is repeated; the open and the later share stay out; the
    // first credit note follows its invoice with the two empty seat fields.
    EXPECT_EQ(Documenti(NomeEsempio), QStringList({"000001/37", "000003/39", "000002/37", "000003/37"}));
    EXPECT_EQ(DiTipo(NomeEsempio, "E").size(), 3);

    // The attachment of the earlier period has only what was frozen up to it.
    c->AnnoSolare = "2023";
    c->Periodo = "2";
    const transmission::EsitoAllegato esito = transmission::CreaAllegatoDPS(c.ctx());
    // The name carries the period: the letter S, then year 2023 and period 2. ASSERT is needed
    // because the records are read back through this name.
    ASSERT_EQ(esito.nomeFile, "TORVEXIN_DPS_S20232_2016-45_76.A123");
    EXPECT_EQ(Documenti(esito.nomeFile), QStringList({"000002/37"}));
    // No print registered for it: the A record is written with an empty print date.
    const QStringList a = DiTipo(esito.nomeFile, "A").value(0);
    ASSERT_EQ(a.size(), 15);
    EXPECT_EQ(a.at(10), "");
}

// Document 000001 is split between macro item 17 (600.00) and 60 (400.00). With the sample's own
// action the share on 60 is left out; with axis E1, measure 3 and action 4 in the session the same
// data sends it, right after the share on 17.
TEST_F(AllegatoDPS, MacroVoce60SoloPerLAzioneE134)
{
    // Reads the file again at each call, so the second use sees the rebuilt attachment. An entry
    // is document:macro item:amount.
    const auto voci = [&] {
        QStringList voci;
        for (const QStringList& campi : DiTipo(NomeEsempio, "E")) {
            voci << campi.value(8) + ":" + campi.value(9) + ":" + campi.value(12);
        }
        return voci;
    };
    ASSERT_TRUE(transmission::CreaAllegatoDPS(c.ctx()).Riuscito());
    EXPECT_EQ(voci(), QStringList({"000001:17:600.00", "000002:29:1500.00", "000003:17:100.00"}));
    // The document whose only other share is on 60 keeps its D record all the same.
    c->CodAsse = "E1";
    c->CodMisura = "3";
    c->CodAzione = "4";
    ASSERT_TRUE(transmission::CreaAllegatoDPS(c.ctx()).Riuscito());
    EXPECT_EQ(voci(),
              QStringList({"000001:17:600.00", "000001:60:400.00", "000002:29:1500.00", "000003:17:100.00"}));
}

// Only 2, 3, 4 and 6 periods have a letter. Other counts, zero included, give an empty text, and
// the year then follows the prefix directly in the file name.
TEST(LetteraPeriodo, DalNumeroDiPeriodiDelBando)
{
    const std::pair<qlonglong, const char*> casi[] = {{1, ""}, {2, "S"}, {3, "Q"}, {4, "T"},
                                                      {5, ""}, {6, "B"}, {12, ""}, {0, ""}};
    for (const auto& [periodi, lettera] : casi) {
        EXPECT_EQ(transmission::LetteraPeriodo(periodi), lettera) << periodi;
    }
}

TEST_F(AllegatoDPS, NumeroDiTrasmissioneENomeDelFile)
{
    struct Caso
    {
        const char* sql;
        const char* nome;
    };
    // The cases run in order on one database, and each builds on the one before. The digits after
    // the last underscore are the installation number followed by the last transmission number
    // plus one: 7 and 1 give "71" when nothing was sent, 7 and 13 give "713" after transmission
    // 12, and 71 and 13 give "7113" once the installation changes.
    const Caso casi[] = {
        {"DELETE FROM Dichiarazioni_Trasmesse WHERE AnnoSolare = '2024'",
         "TORVEXIN_DPS_S20241_2016-45_71.A123"},
        {"INSERT INTO Dichiarazioni_Trasmesse (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, AnnGest, "
         "NumPratica, NumTrasm) VALUES ('A', 123, '2024', '1', 40, '2016', '2016/45', 12)",
         "TORVEXIN_DPS_S20241_2016-45_713.A123"},
        // A call with a number of periods that has no letter: the year follows directly.
        {"INSERT INTO Periodi_Dichiarazione (CodDiret, AnnGest, Periodo) VALUES (40, '2016', 3), (40, "
         "'2016', 4), "
         "(40, '2016', 5)",
         "TORVEXIN_DPS_20241_2016-45_713.A123"},
        {"UPDATE Installazione SET NumInstall = '71'", "TORVEXIN_DPS_20241_2016-45_7113.A123"},
    };
    for (const Caso& caso : casi) {
        Esegui(caso.sql);
        EXPECT_EQ(transmission::CreaAllegatoDPS(c.ctx()).nomeFile, caso.nome) << caso.sql;
    }
    // A backslash in the project number too; the records keep the number as stored.
    c->NumPratica = "2016\\45";
    // The Corsi row follows the session's number, so that both still mean the same project. The
    // doubled backslash is C++ escaping; the SQL text holds a single one.
    Esegui("UPDATE Corsi SET NumPratica = '2016\\45'");
    const transmission::EsitoAllegato esito = transmission::CreaAllegatoDPS(c.ctx());
    // "711" is installation 71 and transmission 1: the transmission numbered 12 was stored under
    // 2016/45, so it does not count for the renamed project.
    EXPECT_EQ(esito.nomeFile, "TORVEXIN_DPS_20241_2016-45_711.A123");
    EXPECT_EQ(Record(esito.nomeFile).first().value(6), "2016\\45");
}

TEST_F(AllegatoDPS, UnFileDelloStessoNomeVieneSostituito)
{
    // The old content is far longer than the new attachment, so a build that wrote over it without
    // truncating would leave a tail of x and fail the comparison.
    supporto::ScriviByte(Percorso(NomeEsempio), QByteArray(100000, 'x'));
    ASSERT_TRUE(transmission::CreaAllegatoDPS(c.ctx()).Riuscito());
    ConfrontaConAtteso(NomeEsempio);
}

TEST(AllegatoDPSDebug, IlNomeConDEBUGERestituitoScrittoENelRecordA)
{
    prova::ProgettoAllegati p({QStringLiteral("DEBUG")});
    // The print date is stored as day/month/year, so 05/03/2024 must reach the A record as
    // 20240305, not 20240503.
    p.Esegui(
        "INSERT INTO Dichiarazioni_Stampate (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, AnnGest, "
        "NumPratica, DataStampa) VALUES ('A', 123, '2024', '1', 40, '2016', '2016/45', '05/03/2024')");
    const transmission::EsitoAllegato esito = transmission::CreaAllegatoDPS(p.c.ctx());
    EXPECT_EQ(esito.nomeFile, "DEBUG_TORVEXIN_DPS_S20241_2016-45_71.A123");
    EXPECT_EQ(p.FileCartella(), QStringList({esito.nomeFile}));
    const QStringList a = p.DiTipo(esito.nomeFile, "A").value(0);
    EXPECT_EQ(a.value(14), esito.nomeFile);
    EXPECT_EQ(a.value(10), "20240305");
    ASSERT_EQ(p.c.messaggi.Mostrati().size(), 1u);
    const supporto::MessaggioMostrato& messaggio = p.c.messaggi.Ultimo();
    EXPECT_EQ(messaggio.testo,
              "Il nome dell'allegato è stato modificato ( DEBUG_TORVEXIN_DPS_S20241_2016-45_71.A123 "
              ") in modo che possa essere inviato ma che non venga acquisito.");
    EXPECT_EQ(messaggio.titolo, "Modalità DEBUG");
    EXPECT_EQ(messaggio.icona, platform::Icona::Informazione);
}

TEST(AllegatoDPSNonCreato, UnaCreazioneNonRiuscitaNonLasciaFile)
{
    struct Caso
    {
        const char* sql;
        QString motivo;
    };
    // Each statement spoils one thing: a missing row, an empty or NULL date, or a value the record
    // cannot carry. The field numbers in the reasons count from one, so field 11 of the B record
    // is index 10 in the parsed lists.
    const Caso casi[] = {
        {"DELETE FROM Operatore", "Manca l'operatore A 123 nella tabella Operatore."},
        {"UPDATE Dichiarazioni_Stampate SET DataStampa = ''",
         "La stampa registrata della dichiarazione del periodo 1 del 2024 non ha la data di stampa."},
        {"UPDATE Dichiarazioni_Stampate SET DataStampa = NULL",
         "La stampa registrata della dichiarazione del periodo 1 del 2024 non ha la data di stampa."},
        {"UPDATE Giustificativi SET Descrizione = 'Noleggio #2' WHERE ProgrGiustificativo = '000002'",
         "Il record D (giustificativo 000002) non può essere scritto: il campo 15 (Descrizione) contiene il "
         "carattere \"#\", che nell'allegato separa i campi."},
        {"UPDATE Giustificativi SET Riferimento = 'FORNITORE Ω' WHERE ProgrGiustificativo = '000003'",
         "Il record D (giustificativo 000003) non può essere scritto: il campo 17 (Riferimento) contiene il "
         "carattere "
         "\"Ω\", che l'allegato (codifica windows-1252) non può rappresentare."},
        {"UPDATE Operatore SET IndirSL = 'VIA' || char(10) || 'PROVE'",
         "Il record B (operatore A 123) non può essere scritto: il campo 11 (IndirSL) contiene un ritorno a "
         "capo."},
        {"UPDATE Giustificativi SET Data = 'ieri' WHERE ProgrGiustificativo = '000001'",
         "Il record D (giustificativo 000001) non può essere scritto: il campo 12 (Data) contiene un valore "
         "che non "
         "si può leggere (\"ieri\")."},
        {"UPDATE Corsi SET NumPratica = '2016#45'", "Il record Z (pratica 2016#45) non può essere scritto: "
                                                    "il campo 6 (NumPratica) contiene il carattere "
                                                    "\"#\", che nell'allegato separa i campi."},
    };
    for (const Caso& caso : casi) {
        DichiarazioneDiProva p;
        if (QByteArray(caso.sql).contains("NumPratica")) {
            // The session must carry the number the statement is about to store, or the build
            // would look for a project that no longer exists.
            p.c->NumPratica = "2016#45";
        }
        // An attachment of the same name from an earlier build is not left for an upload.
        const QString vecchio =
            transmission::NomeAllegatoDPS(p.c.ctx(), "S", "7", p.c->NumPratica.contains('#') ? "1" : "3");
        // The planted file must have the very name this build would use, or it would stay in the
        // folder and fail the check below. The renamed project has nothing sent under its number,
        // hence transmission 1 instead of 3.
        supporto::ScriviByte(p.Percorso(vecchio), "vecchio");
        p.Esegui(caso.sql);
        const transmission::EsitoAllegato esito = transmission::CreaAllegatoDPS(p.c.ctx());
        EXPECT_EQ(esito.nomeFile, "") << caso.sql;
        EXPECT_EQ(esito.motivo, caso.motivo) << caso.sql;
        EXPECT_FALSE(esito.Riuscito());
        EXPECT_EQ(p.FileCartella(), QStringList()) << caso.sql;
        // A refusal is reported through the returned reason alone; the build itself shows no
        // message.
        EXPECT_TRUE(p.c.messaggi.Mostrati().empty());
    }
    // Without the installation number the name cannot be made: nothing is written.
    DichiarazioneDiProva p;
    p.Esegui("DELETE FROM Installazione");
    const transmission::EsitoAllegato esito = transmission::CreaAllegatoDPS(p.c.ctx());
    EXPECT_EQ(esito.motivo, "Manca il numero d'installazione (tabella Installazione).");
    EXPECT_EQ(p.FileCartella(), QStringList());
}
