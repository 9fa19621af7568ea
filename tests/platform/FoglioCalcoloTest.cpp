/*
 * Checks how workbooks are opened, read, written and refused, starting from the template in the
 * resources folder. The writing cases change cells in memory, save into a temporary folder and
 * open the result again, so the values compared have been through the file. The refusal cases put
 * crafted parts into a copy of the template and expect a quick error with small allocations.
 * QuaZip looks into the same files independently of the class under test. Sheets, rows and columns
 * count from 1.
 */
#include <gtest/gtest.h>

#include <optional>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include "platform/Convenzioni.h"
#include "platform/Errore.h"
#include "platform/FoglioCalcolo.h"
#include "support/FileDiProva.h"
#include "support/PacchettiGonfiati.h"
#include "support/SondaAllocazioni.h"

namespace {

// The macro has to be a string literal, since it is joined to the file name at compile time. The
// tests read Modello and save elsewhere, so it stays unchanged.
const QString Modello = QStringLiteral(ORVALDA_CARTELLA_RISORSE "/RiservatoAiRevisoriQV.xlsx");

QStringList PartiZip(const QString& percorso)
{
    QuaZip zip(percorso);
    if (!zip.open(QuaZip::mdUnzip)) {
        return {};
    }
    return zip.getFileNameList();
}

// What the parts of the package say they unpack to, all together.
qulonglong Dichiarati(const QString& percorso)
{
    // Adds the sizes recorded in the archive's directory, so nothing is unpacked. An archive that
    // cannot be opened counts as 0.
    QuaZip zip(percorso);
    if (!zip.open(QuaZip::mdUnzip)) {
        return 0;
    }
    qulonglong totale = 0;
    for (const QuaZipFileInfo64& parte : zip.getFileInfoList64()) {
        totale += parte.uncompressedSize;
    }
    return totale;
}

} // namespace

TEST(FoglioCalcolo, IlModelloSpeditoSiApreConLaRigaDiIntestazione)
{
    platform::FoglioCalcolo cartella(Modello);
    ASSERT_EQ(cartella.NumeroFogli(), 1);
    EXPECT_EQ(cartella.NomeFoglio(1), QStringLiteral("QuoteParte"));
    EXPECT_EQ(cartella.UltimaRiga(1), 1);
    EXPECT_EQ(cartella.UltimaColonna(1), 26);
    EXPECT_EQ(cartella.Cella(1, "A1").toString(), QStringLiteral("Titolare"));
    EXPECT_EQ(cartella.Cella(1, "T1").toString(), QStringLiteral("Modalità di pagamento"));
    // A missing cell gives an invalid QVariant, not an empty text.
    EXPECT_FALSE(cartella.Cella(1, "A2").isValid());
}

TEST(FoglioCalcolo, ScriveELeggeTestiNumeriEDateESalvaUnoXlsxCompleto)
{
    QTemporaryDir cartellaTemporanea;
    const QString uscita = cartellaTemporanea.filePath("prova.xlsx");
    {
        platform::FoglioCalcolo cartella(Modello);
        // The ampersand and angle brackets have to be escaped in the sheet's XML and come back as
        // they were.
        cartella.ScriviTesto(1, "B3", QStringLiteral("l'àncora & <sede>"));
        cartella.ScriviNumero(1, "C3", 1234.5);
        // AA is column 27, one past the template's last, so this cell widens the sheet; its row 2
        // is also written after row 3.
        cartella.ScriviNumero(1, "AA2", -0.1);
        cartella.ScriviData(1, "A3", QDate(2019, 2, 28));
        // A cell written before an existing one of its row keeps the row in column order.
        cartella.ScriviTesto(1, "A1", QStringLiteral("Nuovo titolo"));
        cartella.Salva(uscita);
    }
    // The workbooks carry the projects' names and amounts: the file is its owner's only.
    EXPECT_TRUE(supporto::SoloDelProprietario(uscita));
    // The parts a spreadsheet program needs are all there.
    const QStringList parti = PartiZip(uscita);
    for (const char* parte : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                              "xl/_rels/workbook.xml.rels", "xl/styles.xml", "xl/worksheets/sheet1.xml"}) {
        EXPECT_TRUE(parti.contains(QString::fromLatin1(parte))) << parte;
    }
    platform::FoglioCalcolo riletta(uscita);
    EXPECT_EQ(riletta.Cella(1, "B3").toString(), QStringLiteral("l'àncora & <sede>"));
    EXPECT_EQ(riletta.Cella(1, "C3").toDouble(), 1234.5);
    // -0.1 has no exact binary form, so this strict comparison needs the number saved with enough
    // digits to read back as the same double.
    EXPECT_EQ(riletta.Cella(1, "AA2").toDouble(), -0.1);
    EXPECT_EQ(riletta.Cella(1, "A3").toDate(), QDate(2019, 2, 28));
    EXPECT_EQ(riletta.Cella(1, "A1").toString(), QStringLiteral("Nuovo titolo"));
    EXPECT_EQ(riletta.Cella(1, "B1").toString(), QStringLiteral("Sede"));
    EXPECT_EQ(riletta.UltimaRiga(1), 3);
    // The 27 comes from AA2, although row 3 ends at column C: the last column is the furthest one
    // used in the whole sheet.
    EXPECT_EQ(riletta.UltimaColonna(1), 27);
}

TEST(FoglioCalcolo, FileMancanteONonValidoSonoErrori)
{
    QTemporaryDir cartella;
    EXPECT_THROW(platform::FoglioCalcolo(cartella.filePath("manca.xlsx")), platform::Errore);
    QFile finto(cartella.filePath("finto.xlsx"));
    ASSERT_TRUE(finto.open(QIODevice::WriteOnly));
    finto.write("non sono un archivio zip");
    finto.close();
    try {
        platform::FoglioCalcolo foglio(finto.fileName());
        FAIL() << "aperto";
    } catch (const platform::Errore& errore) {
        EXPECT_EQ(errore.Numero(), platform::FoglioCalcolo::ErroreCartella);
    }
    platform::FoglioCalcolo buono(Modello);
    // The template has one sheet, so sheet 2 is out of range, and "1A" has its row before its
    // letters. Both must be errors, not an empty cell or a write in the wrong place.
    EXPECT_THROW(buono.Cella(2, "A1"), platform::Errore);
    EXPECT_THROW(buono.ScriviTesto(1, "1A", "x"), platform::Errore);
}

// A workbook whose parts would unpack to far more than any real one, or pack a thousand to one, is
// refused by what its parts declare, before a byte of them is unpacked: at once, asking for no block
// of memory near their size. A part that says less than it brings is read no further than it says.
TEST(FoglioCalcolo, UnaCartellaCheSiGonfiaERifiutataPrimaDiLeggerla)
{
    QTemporaryDir cartella;
    const QString foglio = QStringLiteral("xl/worksheets/sheet1.xml");
    // 3 GB of zeros packed into about 3 MB, as a crafted workbook brings them.
    const supporto::ParteCompressa bomba = supporto::ZeriCompressi(foglio, 3072);
    ASSERT_FALSE(bomba.compressi.isEmpty());
    ASSERT_LT(bomba.compressi.size(), 4 << 20);
    // 200 MB is under the 256 MB allowed to one part, so this one is refused for how tightly it is
    // packed.
    supporto::ParteCompressa compatta = supporto::ZeriCompressi(foglio, 200);
    // The same packed zeros under a declared size of 4096 bytes pass the limits on declared sizes.
    // The refusal comes when the part is read, with the plain "not valid" sentence.
    supporto::ParteCompressa bugiarda = bomba;
    bugiarda.dichiarati = 4096;
    // Sizes declared over bytes that are never unpacked: plausible ratios, too much in all.
    const auto dichiarata = [](const QString& nome, int megabyte, int compressi) {
        // The filler bytes need not unpack, since the declared size alone decides. It is widened
        // to 64 bits before the shift: 2048 << 20 would already overflow an int.
        return supporto::ParteCompressa{nome, QByteArray(compressi, 'x'), quint64(megabyte) << 20, 0};
    };
    // 500 MB of zeros in 500 parts of a megabyte, about half a megabyte packed.
    const std::vector<supporto::ParteCompressa> molte = supporto::MoltePartiDiZeri(500);
    ASSERT_EQ(molte.size(), 500u);
    ASSERT_LT(molte.front().compressi.size(), 2048);
    // The cases meet different limits. 300 MB in 2 MB is 150 to one, plausible, but over 256 MB.
    // Three parts of 200 MB in 1200 KB, about 170 to one, pass singly and reach 600 MB together,
    // over 512. The 500 parts stay under 512 MB, but the first is packed too tightly. Three parts
    // of 100 MB in 600 KB, again about 170 to one, pass singly and in sum, and are refused by the
    // ratio of the whole file.
    const struct
    {
        const char* nome;
        std::vector<supporto::ParteCompressa> parti;
        QString motivo; // empty: the workbook is not whole
    } casi[] = {
        {"3 GB da 3 MB",
         {bomba},
         "la parte \"xl/worksheets/sheet1.xml\" occuperebbe 3.072 MB una volta estratta, oltre il massimo di "
         "256 MB"},
        {"300 MB in rapporto plausibile",
         {dichiarata(foglio, 300, 2 << 20)},
         "la parte \"xl/worksheets/sheet1.xml\" occuperebbe 300 MB una volta estratta, oltre il massimo di "
         "256 MB"},
        {"200 MB da 200 KB",
         {compatta},
         QStringLiteral(
             "la parte \"xl/worksheets/sheet1.xml\" occuperebbe 200 MB una volta estratta, %1 volte "
             "lo spazio che occupa nel file: un rapporto che nessun file reale raggiunge")
             .arg(platform::LocaleProgramma().toString(qulonglong((200 << 20) / compatta.compressi.size())))},
        {"tre parti di 200 MB",
         {dichiarata("xl/media/uno.bin", 200, 1200 << 10), dichiarata("xl/media/due.bin", 200, 1200 << 10),
          dichiarata("xl/media/tre.bin", 200, 1200 << 10)},
         "le sue parti occuperebbero più di 512 MB una volta estratte"},
        {"500 parti da 1 MB", molte,
         QStringLiteral("la parte \"xl/media/zeri001.bin\" occuperebbe 1 MB una volta estratta, %1 volte lo "
                        "spazio che occupa nel file: un rapporto che nessun file reale raggiunge")
             .arg(platform::LocaleProgramma().toString(
                 qulonglong((1 << 20) / molte.front().compressi.size())))},
        {"piccola parte di zeri",
         {supporto::ParteCompressa{QStringLiteral("xl/media/zeri.bin"), QByteArray(64, 'x'), 64 << 10, 0}},
         "la parte \"xl/media/zeri.bin\" occuperebbe 64 KB una volta estratta, 1.024 volte lo spazio che "
         "occupa nel file: un rapporto che nessun file reale raggiunge"},
        {"tre parti di 100 MB strette poco meno del limite",
         {dichiarata("xl/media/uno.bin", 100, 600 << 10), dichiarata("xl/media/due.bin", 100, 600 << 10),
          dichiarata("xl/media/tre.bin", 100, 600 << 10)},
         "le sue parti occuperebbero 301 MB una volta estratte, {volte} volte lo spazio che il file occupa: "
         "un rapporto che nessun file reale raggiunge"},
        {"4 KB dichiarati, 3 GB portati", {bugiarda}, QString()},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QString percorso = cartella.filePath(QStringLiteral("Export_gonfio.xlsx"));
        QFile::remove(percorso);
        ASSERT_TRUE(supporto::SostituisciParti(Modello, percorso, caso.parti));
        QElapsedTimer tempo;
        tempo.start();
        std::optional<platform::Errore> errore;
        std::size_t massima = 0;
        {
            // The probe lives just around the opening, so memory used to build the workbook is not
            // counted; Massima has to be read before the braces close.
            const supporto::SondaAllocazioni sonda;
            errore = supporto::ErroreDi([&] { platform::FoglioCalcolo aperta(percorso); });
            massima = sonda.Massima();
        }
        EXPECT_LT(tempo.elapsed(), 1000);
        // Several cases declare 100 MB or more for one part, so a buffer sized from the declared
        // figure would go past these 16 MB.
        EXPECT_LT(massima, std::size_t(16) << 20);
        EXPECT_EQ(errore->Numero(), platform::FoglioCalcolo::ErroreCartella);
        const QString nativo = QDir::toNativeSeparators(percorso);
        // Against the whole file: what all the parts declare, over the file's size.
        const QString motivo =
            QString(caso.motivo)
                .replace(QStringLiteral("{volte}"),
                         platform::LocaleProgramma().toString(Dichiarati(percorso) /
                                                              qulonglong(QFileInfo(percorso).size())));
        // An empty motivo selects the short sentence. {volte} has become the whole quotient of
        // declared bytes by file size, taken from the workbook just built because the template's
        // own parts weigh in it too.
        EXPECT_EQ(errore->Descrizione(),
                  caso.motivo.isEmpty()
                      ? "Cartella di lavoro non valida: " + nativo
                      : "La cartella di lavoro " + nativo + " non può essere letta: " + motivo + ".");
    }
}

TEST(FoglioCalcolo, Colonne)
{
    EXPECT_EQ(platform::FoglioCalcolo::LettereColonna(1), QStringLiteral("A"));
    EXPECT_EQ(platform::FoglioCalcolo::LettereColonna(26), QStringLiteral("Z"));
    EXPECT_EQ(platform::FoglioCalcolo::LettereColonna(27), QStringLiteral("AA"));
    // The row digits are ignored and the letters count in base 26 without a zero: AZ is 1 * 26 +
    // 26 = 52, as AA is 1 * 26 + 1 = 27.
    EXPECT_EQ(platform::FoglioCalcolo::NumeroColonna(QStringLiteral("AZ9")), 52);
}

// A row read whole gives what each cell gives alone; rows written out of order, after a read, still
// come back in order and where they were written.
TEST(FoglioCalcolo, RigaLettaInteraComeCellaPerCella)
{
    QTemporaryDir cartellaTemporanea;
    const QString uscita = cartellaTemporanea.filePath("righe.xlsx");
    {
        platform::FoglioCalcolo cartella(Modello);
        EXPECT_EQ(cartella.Cella(1, "A1").toString(), QStringLiteral("Titolare"));
        // Row 5 is filled before row 3, and D5 before A5, after A1 has been read: the order of
        // writing follows neither rows nor columns.
        cartella.ScriviNumero(1, "D5", 7);
        cartella.ScriviTesto(1, "A5", QStringLiteral("Z-9001"));
        cartella.ScriviData(1, "M5", QDate(2017, 2, 3));
        cartella.ScriviNumero(1, "W5", 2.5);
        cartella.ScriviTesto(1, "B3", QStringLiteral("terza"));
        cartella.ScriviTesto(1, "AB5", QStringLiteral("oltre"));
        EXPECT_EQ(cartella.Cella(1, "B3").toString(), QStringLiteral("terza"));
        cartella.Salva(uscita);
    }
    // Spreadsheet programs need the rows in order in the sheet's XML.
    QuaZip zip(uscita);
    ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
    ASSERT_TRUE(zip.setCurrentFile(QStringLiteral("xl/worksheets/sheet1.xml")));
    QuaZipFile parte(&zip);
    ASSERT_TRUE(parte.open(QIODevice::ReadOnly));
    const QByteArray xml = parte.readAll();
    parte.close();
    const qsizetype prima = xml.indexOf("<row r=\"1\"");
    const qsizetype terza = xml.indexOf("<row r=\"3\"");
    const qsizetype quinta = xml.indexOf("<row r=\"5\"");
    // indexOf gives -1 for a row that is missing, and the chain fails then too: without row 3,
    // prima < terza is false.
    EXPECT_TRUE(prima >= 0 && prima < terza && terza < quinta) << xml.left(400).constData();

    platform::FoglioCalcolo riletta(uscita);
    EXPECT_EQ(riletta.UltimaRiga(1), 5);
    // Asks for columns A to W. The result has one entry for each, empty cells included, with
    // column n at index n - 1: D5 is at index 3, and B5 keeps its place as an invalid value. AB5,
    // column 28, lies past the count and is read by itself below.
    const std::vector<QVariant> riga = riletta.CelleRiga(1, 5, 23);
    ASSERT_EQ(riga.size(), 23u);
    for (int colonna = 1; colonna <= 23; ++colonna) {
        const QString riferimento = platform::FoglioCalcolo::LettereColonna(colonna) + QStringLiteral("5");
        EXPECT_EQ(riga[static_cast<std::size_t>(colonna - 1)], riletta.Cella(1, riferimento))
            << qPrintable(riferimento);
    }
    EXPECT_EQ(riga[0].toString(), QStringLiteral("Z-9001"));
    EXPECT_EQ(riga[3].toDouble(), 7.0);
    EXPECT_EQ(riga[12].toDate(), QDate(2017, 2, 3));
    EXPECT_FALSE(riga[1].isValid());
    EXPECT_EQ(riletta.CelleRiga(1, 1, 2), (std::vector<QVariant>{QStringLiteral("Titolare"), QStringLiteral("Sede")}));
    EXPECT_EQ(riletta.CelleRiga(1, 3, 3)[1].toString(), QStringLiteral("terza"));
    // Row 4 has no cells and still gives three invalid values, not a shorter list.
    EXPECT_EQ(riletta.CelleRiga(1, 4, 3), std::vector<QVariant>(3));
    EXPECT_EQ(riletta.Cella(1, "AB5").toString(), QStringLiteral("oltre"));
}
