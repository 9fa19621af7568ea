/*
 * Exports the shares of the current activity to a workbook based on the auditors' template, then
 * checks its cells, the messages shown and the files left in the program folder. The fixture
 * copies the template there and stores documents and shares. EsportaDatiPraticaExcel returns the
 * file name, "annulla" when the user refuses, or an empty string on failure; CmdEsportaExcel puts
 * a confirmation before it and offers a text file when it fails. Answers to the messages are
 * queued with Rispondi before the call that asks for them.
 */
#include "finalreport/EsportazioneExcel.h"

#include <algorithm>

#include <QDate>
#include <QDir>
#include <QFile>

#include "PraticaRendiconto.h"
#include "platform/FoglioCalcolo.h"
#include "platform/PacchettoOffice.h"
#include "rules/EsportazioneRevisori.h"

namespace {

using platform::Risposta;

// The source template, only read here; the export works from the copy each test gets in its own
// program folder.
const QString Modello = QStringLiteral(ORVALDA_CARTELLA_DEMO "/../RiservatoAiRevisoriQV.xlsx");

// Activity 10 holds three shares of two documents (one of a partner, one of nobody's) and one of
// the flat-rate document "000000"; activity 11 holds one more share.
class EsportazioneExcel : public prova::PraticaRendiconto
{
protected:
    // The checks in here must be EXPECT and not ASSERT, because a fatal assertion returns from the
    // function, which a constructor does not allow.
    explicit EsportazioneExcel(const QStringList& argomenti = {}) : PraticaRendiconto(argomenti)
    {
        // Both the slash and the backslash must become "-" in file names, hence
        // Export_2018-A-7.xlsx. The activities stay stored under P1, so this number can serve for
        // names and messages but would find no shares.
        c->NumPratica = QStringLiteral("2018/A\\7");
        EXPECT_TRUE(QFile::copy(Modello, c->PercorsoInCartellaProgramma(rules::NomeModelloRevisori)));
        Esegui("INSERT INTO ModPag (CodPag, DesPagVideo, DesPagStampa) VALUES (1, 'BONIFICO', 'BONIFICO "
               "BANCARIO')");
        Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione) VALUES (17, 'PROGETTAZIONE'), "
               "(21, 'DOCENZA')");
        Esegui("INSERT INTO Voci_Costo_QuoteParte VALUES (17, 1, 'IDEAZIONE'), (21, 41, 'DOCENTI')");
        // Document 000007 fills every column, so each cell of its row can be checked; 000003
        // leaves most of them NULL to show what an empty field gives; 000000 must not be exported
        // at all.
        Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, Descrizione, "
               "NumFattura, Data, Riferimento, DataQuietanza, ImponibileTotEuro, IVATotEuro, AltriOneriEuro, "
               "ImportoTotaleEuro, CodPag, GrupOpePartner, OperatorePartner, DenominazioneSede) VALUES "
               "('Z', 9001, '000007', 1, 'CONSULENZA', 'F-12', '2019-02-03', 'STUDIO ROSSI', '2019-03-04', "
               "1234.5, 271.59, 0, 1506.09, 1, 'A', 12, 'SEDE A'), "
               "('Z', 9001, '000000', 3, 'FORFAIT', '', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
               "NULL, NULL), "
               "('Z', 9001, '000003', 2, 'CEDOLINO', NULL, NULL, 'MARIO', NULL, NULL, NULL, NULL, 800, NULL, "
               "NULL, NULL, NULL)");
        // The codes deliberately differ from the output order. Sorted by macro item, item and
        // document, the rows are share 2 (17, 1, 000007), share 4 (21, 41, 000003) and share 1
        // (21, 41, 000007), in sheet rows 2, 3 and 4.
        Quota(1, "000007", 10, 21, 41, 1000.5, 999.25, 2);
        Quota(2, "000007", 10, 17, 1, 234.0);
        Quota(3, "000000", 10, 17, 1, 50.0);
        Quota(4, "000003", 10, 21, 41, 800.0);
        Quota(5, "000003", 11, 17, 1, 1.0);
        Esegui("UPDATE QuoteParte SET Delegata = 'S', CostoPersonale = 'N', Cofinanziamento = 'N' "
               "WHERE CodGiustificativo = 1");
    }
    // The default QVariant() is bound as NULL, so a share given without the last two arguments has
    // neither ImportoRiconosciuto nor NumDocVidimati, and its cells V and W stay empty.
    void Quota(int codice, const char* progr, int attivita, int macro, int voce, double importo,
               const QVariant& riconosciuto = QVariant(), const QVariant& vidimati = QVariant())
    {
        Esegui("INSERT INTO QuoteParte (CodGiustificativo, GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
               "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, ImportoRiconosciuto, NumDocVidimati) "
               "VALUES (?, 'Z', 9001, ?, ?, ?, ?, ?, ?, ?)",
               {codice, QString::fromLatin1(progr), attivita, macro, voce, importo, riconosciuto, vidimati});
    }
    QString Percorso() { return c->PercorsoInCartellaProgramma(QStringLiteral("Export_2018-A-7.xlsx")); }
    // The marker tells a missing file from an empty one, so a comparison with the earlier bytes
    // also fails when the file has disappeared.
    QByteArray Contenuto(const QString& percorso)
    {
        QFile file(percorso);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<manca>");
    }
};

} // namespace

TEST_F(EsportazioneExcel, CelleTipizzateNellOrdineDelleVociSoloDellAttivitaCorrente)
{
    // Fatal on purpose: everything below reads the file this call creates.
    ASSERT_EQ(finalreport::EsportaDatiPraticaExcel(c.ctx()), "Export_2018-A-7.xlsx");
    platform::FoglioCalcolo foglio(Percorso());
    const platform::FoglioCalcolo modello(Modello);
    // The heading row stays the template's.
    EXPECT_EQ(foglio.Cella(1, "A1"), modello.Cella(1, "A1"));
    // Order: macro item, item, document.
    EXPECT_EQ(foglio.Cella(1, "D2"), QVariant(2.0));
    EXPECT_EQ(foglio.Cella(1, "D3"), QVariant(4.0));
    EXPECT_EQ(foglio.Cella(1, "D4"), QVariant(1.0));
    EXPECT_FALSE(foglio.Cella(1, "A5").isValid()) << "000000 and activity 11 are left out";

    // The two partner fields share one cell: A and 12 give "A-12", while document 000003, which
    // has neither, still gets the bare separator.
    EXPECT_EQ(foglio.Cella(1, "A2"), QVariant(QStringLiteral("A-12")));
    EXPECT_EQ(foglio.Cella(1, "A3"), QVariant(QStringLiteral("-")));
    // Row 4 is share 1. The comparison covers type as well as value: amounts and numeric codes
    // come back as doubles, dates as QDate, and the document number as text, which keeps the
    // leading zeros of 000007.
    const std::vector<std::pair<const char*, QVariant>> attesi = {
        {"B4", QStringLiteral("SEDE A")},
        {"C4", QStringLiteral("FATTURA")},
        {"E4", QStringLiteral("000007")},
        {"F4", 10.0},
        {"G4", 21.0},
        {"H4", QStringLiteral("DOCENZA")},
        {"I4", 41.0},
        {"J4", QStringLiteral("DOCENTI")},
        {"K4", QStringLiteral("F-12")},
        {"L4", QStringLiteral("CONSULENZA")},
        {"M4", QDate(2019, 2, 3)},
        {"N4", QStringLiteral("STUDIO ROSSI")},
        {"O4", QDate(2019, 3, 4)},
        {"P4", 1234.5},
        {"Q4", 271.59},
        {"R4", 0.0},
        {"S4", 1506.09},
        {"T4", QStringLiteral("BONIFICO BANCARIO")},
        {"U4", 1000.5},
        {"V4", 999.25},
        {"W4", 2.0},
        {"X4", QStringLiteral("S")},
        {"Y4", QStringLiteral("N")},
        {"Z4", QStringLiteral("N")},
        {"U3", 800.0},
    };
    for (const auto& [cella, valore] : attesi) {
        EXPECT_EQ(foglio.Cella(1, cella), valore) << cella;
    }
    // Null fields leave their cells empty.
    for (const char* cella : {"K3", "M3", "O3", "P3", "V3", "W3"}) {
        EXPECT_FALSE(foglio.Cella(1, cella).isValid()) << cella;
    }
    // Column 26 is Z, the last of the three flags; nothing may be written to its right.
    EXPECT_EQ(foglio.UltimaColonna(1), 26);

    // The auditor's import reads the same layout back.
    const auto righe = rules::LeggiRigheRevisori(foglio);
    // Index 0 is sheet row 2, so righe[1] is share 4 and righe[2] is share 1.
    ASSERT_EQ(righe.size(), 3u);
    // The import splits "A-12" again into two texts; a bare "-" must give two invalid values, not
    // empty strings.
    EXPECT_EQ(righe[2].at("GrupOpePartner"), QVariant(QStringLiteral("A")));
    EXPECT_EQ(righe[2].at("OperatorePartner"), QVariant(QStringLiteral("12")));
    EXPECT_FALSE(righe[1].at("GrupOpePartner").isValid());
    EXPECT_FALSE(righe[1].at("OperatorePartner").isValid());
    EXPECT_EQ(righe[2].at("CodGiustificativo"), QVariant(1.0));
    EXPECT_EQ(righe[2].at("ImportoRiconosciuto"), QVariant(999.25));
    EXPECT_EQ(righe[2].at("NumDocVidimati"), QVariant(2.0));
    // Column X holds this flag, but the import does not hand it on.
    EXPECT_EQ(righe[2].count("Delegata"), 0u);

    // The file is also opened as a package, since a reader of our own could accept a workbook that
    // lacks a part spreadsheet programs look for.
    const platform::PartiPacchetto parti = platform::LeggiPacchetto(Percorso(), platform::Errore(1, "x"));
    for (const char* parte : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                              "xl/worksheets/sheet1.xml"}) {
        EXPECT_TRUE(std::any_of(parti.begin(), parti.end(), [&](const auto& p) { return p.first == parte; }))
            << parte;
    }
    // Without the DEBUG argument no diagnostic file may be left behind.
    EXPECT_FALSE(QFile::exists(c->PercorsoInCartellaProgramma("TempExportExcel.txt")));
}

TEST_F(EsportazioneExcel, AttivitaSenzaQuoteCopiaIlModelloEDiceIlFileCreato)
{
    // The fixture stores only activities 10 and 11, so 12 has no shares to export.
    c->IdAttivita = 12;
    // One answer is enough: it goes to the confirmation, and the closing notice that follows needs
    // none.
    c.messaggi.Rispondi(Risposta::Si);
    finalreport::CmdEsportaExcel(c.ctx());
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(c.messaggi.Mostrati().front().testo.toStdString(),
              "Confermando l'operazione verrà effettuata l'esportazione in excel dei dati della pratica "
              "selezionata.\r\nVerranno esportati i dati dei giustificativi e delle quote parte.");
    EXPECT_EQ(c.messaggi.Ultimo().testo, QStringLiteral("Nella cartella \r\n%1\r\nE' stato creato il file \r\n"
                                                        "Export_2018-A-7.xlsx\r\ncontenente i dati delle quote "
                                                        "parte di questa pratica.")
                                             .arg(c->CartellaProgramma()));
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "TORVEXIN");
    const platform::FoglioCalcolo foglio(Percorso());
    const platform::FoglioCalcolo modello(Modello);
    // The result ends at the same row as the template, so not even an empty data row was added.
    EXPECT_EQ(foglio.UltimaRiga(1), modello.UltimaRiga(1));
    EXPECT_FALSE(foglio.Cella(1, "A2").isValid());
}

TEST_F(EsportazioneExcel, NoAllaSovrascritturaEScritturaFallitaLascianoIlVecchioFile)
{
    ASSERT_EQ(finalreport::EsportaDatiPraticaExcel(c.ctx()), "Export_2018-A-7.xlsx");
    const QByteArray vecchio = Contenuto(Percorso());
    // Changes the amount of share 1, so a file written again would differ from the saved bytes.
    Esegui("UPDATE QuoteParte SET QuotaParteEuro = 1 WHERE CodGiustificativo = 1");

    c.messaggi.Rispondi(Risposta::No);
    // A refusal has its own result, which lets the caller tell it from a failure.
    EXPECT_EQ(finalreport::EsportaDatiPraticaExcel(c.ctx()), "annulla");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Conferma esportazione?");
    EXPECT_EQ(c.messaggi.Ultimo().testo.toStdString(),
              "E' stata rilevata la presenza di una precedente elaborazione.\r\nConfermando l'elaborazione il "
              "precedente file Export_2018-A-7.xlsx verrà sovrascritto. Procedere?");
    EXPECT_EQ(Contenuto(Percorso()), vecchio);

    // The disk fills while the new workbook is written.
    c->SondaFile = [](const QString& passo, const QString&) { return passo == "scrittura" ? 28 : 0; };
    c.messaggi.Rispondi(Risposta::Si);
    // The user has agreed to overwrite, but the probe makes the write step fail. The old workbook
    // may be replaced only once the new one is complete, so its bytes must be unchanged and no
    // temporary file may remain.
    EXPECT_EQ(finalreport::EsportaDatiPraticaExcel(c.ctx()), "");
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Si è verificato il seguente errore \r\n"));
    EXPECT_TRUE(c.messaggi.Ultimo().testo.endsWith(
        "\r\nNon è stato possibile creare il file .xlsx per la pratica 2018/A\\7\r\nContattare l'assistenza "
        "tecnica riportando questo messaggio"))
        << c.messaggi.Ultimo().testo.toStdString();
    EXPECT_EQ(Contenuto(Percorso()), vecchio);
    EXPECT_TRUE(QDir(c->CartellaProgramma()).entryList({"*.tmp"}, QDir::Files).isEmpty());

    // With the probe removed the same request succeeds, and U4 goes from 1000.5 to the new amount
    // 1.
    c->SondaFile = {};
    c.messaggi.Rispondi(Risposta::Si);
    EXPECT_EQ(finalreport::EsportaDatiPraticaExcel(c.ctx()), "Export_2018-A-7.xlsx");
    EXPECT_EQ(platform::FoglioCalcolo(Percorso()).Cella(1, "U4"), QVariant(1.0));
}

TEST_F(EsportazioneExcel, SenzaModelloSiOffreIlFileDiTesto)
{
    // Removes the copy in the program folder, not the source template.
    ASSERT_TRUE(QFile::remove(c->PercorsoInCartellaProgramma(rules::NomeModelloRevisori)));
    EXPECT_EQ(finalreport::EsportaDatiPraticaExcel(c.ctx()), "");
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Il file 'RiservatoAiRevisoriQV.xlsx' necessario"));
    // Clears the messages of the direct call, so that the positions checked below count from the
    // command's first one.
    c.messaggi.Azzera();

    // The answers are used in the order queued: Si to the confirmation, Ok to the missing
    // template, Si to the offer of a text file. The fourth message is the notice with the created
    // file's name.
    c.messaggi.Rispondi(Risposta::Si);
    c.messaggi.Rispondi(Risposta::Ok);
    c.messaggi.Rispondi(Risposta::Si);
    finalreport::CmdEsportaExcel(c.ctx());
    ASSERT_EQ(c.messaggi.Mostrati().size(), 4u);
    EXPECT_TRUE(c.messaggi.Mostrati()[1].testo.startsWith("Il file 'RiservatoAiRevisoriQV.xlsx' necessario"));
    EXPECT_EQ(c.messaggi.Mostrati()[2].titolo, "Esportazione dati Giustificativi di spesa.");
    EXPECT_EQ(c.messaggi.Mostrati()[2].testo.toStdString(),
              "Non è possibile procedere alla esportazione dei dati su file .xlsx.\r\n"
              "E' possibile effettuare una esportazione su file di testo.\r\n"
              "Il file di testo potrà essere importato in excel 'manualmente'\r\n"
              "su una postazione che ne sia provvista.\r\n"
              "Procedere con l'esportazione su file di testo?");
    EXPECT_TRUE(c.messaggi.Ultimo().testo.contains("\r\nExport2018-A-7.txt\r\n"));
    // The text file has no underscore after Export, unlike the workbook.
    EXPECT_TRUE(QFile::exists(c->PercorsoInCartellaProgramma("Export2018-A-7.txt")));
    EXPECT_FALSE(QFile::exists(Percorso()));
}

// TEST_F builds its fixture without arguments, so passing DEBUG to the program context takes a
// class of its own.
class EsportazioneExcelDebug : public EsportazioneExcel
{
protected:
    EsportazioneExcelDebug() : EsportazioneExcel({"DEBUG"}) {}
};

TEST_F(EsportazioneExcelDebug, IlFileDiagnosticoTieneLUltimaRigaCampoPerCampo)
{
    ASSERT_EQ(finalreport::EsportaDatiPraticaExcel(c.ctx()), "Export_2018-A-7.xlsx");
    const QString testo = QString::fromLatin1(Contenuto(c->PercorsoInCartellaProgramma("TempExportExcel.txt")));
    // Each line ends with CRLF; skipping empty parts drops the piece after the last one.
    const QStringList righe = testo.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GT(righe.size(), 60);
    // Every line reads index, field name, value, with the index counted from 0. The values are
    // those of share 1, the last row in the export order, which is why document 000007 and partner
    // A appear.
    EXPECT_EQ(righe.at(0), "0 - GrupOpe - Z");
    EXPECT_EQ(righe.at(3), "3 - ProgrGiustificativo - 000007");
    EXPECT_TRUE(righe.contains("22 - GrupOpePartner - A"));
    EXPECT_TRUE(righe.contains("53 - CodGiustificativo - 1"));
}
