/*
 * Imports recognised amounts and stamped-document counts from an Excel workbook into the shares of
 * the selected activity, and checks what changes and what is reported. Each test writes a workbook
 * from the program's own template, queues the box answers, runs the import and compares a one-line
 * rendering of the shares with the expected one. The path covered is confirmation, safety copy of
 * the database, reading the workbook, then a count question when rows and shares differ in number.
 * A recurring rule is that a failed or refused import leaves the shares as they were.
 */
#include "auditor/ImportazioneRiconosciuto.h"

#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "PraticaRevisore.h"
#include "support/ContenutoDatabase.h"
#include "support/FinestreDiProva.h"
#include "support/PacchettiGonfiati.h"
#include "platform/Convenzioni.h"
#include "platform/FoglioCalcolo.h"

namespace {

using namespace auditor;
using platform::Risposta;

// The folder macro must expand to a string literal, because it is joined to the file name at
// compile time.
const QString Modello = QStringLiteral(ORVALDA_CARTELLA_RISORSE "/RiservatoAiRevisoriQV.xlsx");

// One row of the sheet, each field named after its column. A is the operator code, and an empty
// one ends the rows; D is the share id, U the share amount, V the recognised amount, W the number
// of stamped documents. F comes last, out of column order, and has a default so that most rows can
// leave it out.
struct RigaFoglio
{
    QVariant a, d, u, v, w;
    QVariant f = QVariant();
};

// Activity 10 holds shares 1, 2 and 4 and the flat-rate share 3; activity 11 holds share 5.
class ImportazioneRiconosciuto : public prova::PraticaRevisore
{
protected:
    ImportazioneRiconosciuto()
    {
        // The number holds a slash and a backslash, neither usable in a file name; both become
        // hyphens, so the workbook is Export_2016-A-7.xlsx. The two updates keep the tables in
        // step with the context.
        c->NumPratica = QStringLiteral("2016/A\\7");
        Esegui("UPDATE Corsi SET NumPratica = ?", {c->NumPratica});
        // The request date must be set, or the button refuses to start; BloccoDelPulsante clears
        // it to show this.
        Esegui("UPDATE Rendiconti SET NumPratica = ?, DataRichiestaRevisore = '2017-07-01'", {c->NumPratica});
        Documento("000007");
        Documento("000000", 3);
        // Arguments after the activity are macro item, item, share amount, recognised amount and
        // stamped documents. Shares 3 and 5 omit the last two and so start without a recognised
        // amount.
        Quota(1, "000007", 10, 21, 41, 100.0, 10.0, 1);
        Quota(2, "000007", 10, 17, 1, 60.0, 20.0, 1);
        Quota(3, "000000", 10, 17, 2, 5.0);
        Quota(4, "000007", 10, 21, 42, 30.0, 30.0, 1);
        Quota(5, "000007", 11, 17, 1, 1.0);
    }
    QString Percorso() { return c->PercorsoInCartellaProgramma(QStringLiteral("Export_2016-A-7.xlsx")); }
    void Foglio(const std::vector<RigaFoglio>& righe)
    {
        // Starts from the template each time, so rows of an earlier workbook in the same test do
        // not linger.
        platform::FoglioCalcolo foglio(Modello);
        // Row 1 is left to the headings, so the element at index i of the list lands on sheet row
        // i + 2. The row numbers in the expected messages follow from this.
        int numero = 2;
        for (const RigaFoglio& riga : righe) {
            const QString n = QString::number(numero++);
            auto scrivi = [&](const char* colonna, const QVariant& valore) {
                const QString rif = QLatin1String(colonna) + n;
                // The type of the value decides the type of the cell: a QString is written as
                // text, another valid value as a number, and an invalid QVariant writes nothing.
                // This is how a test chooses between 12.5 and "12,5".
                if (valore.typeId() == QMetaType::QString) {
                    foglio.ScriviTesto(1, rif, valore.toString());
                } else if (valore.isValid()) {
                    foglio.ScriviNumero(1, rif, valore.toDouble());
                }
            };
            scrivi("A", riga.a);
            scrivi("D", riga.d);
            scrivi("U", riga.u);
            scrivi("V", riga.v);
            scrivi("W", riga.w);
            scrivi("F", riga.f);
            scrivi("M", QStringLiteral("03/02/2017"));
        }
        foglio.Salva(Percorso());
    }
    // The answers in the order the boxes come: the confirmation, the two notices of the copy, the
    // count question.
    RigheEscluse Importa(std::initializer_list<Risposta> risposte)
    {
        // Clearing first makes the box indexes and the last box refer to this import alone.
        c.messaggi.Azzera();
        for (Risposta risposta : risposte) {
            c.messaggi.Rispondi(risposta);
        }
        return ImportaDatiPraticaExcel(*c);
    }
    // Renders each share as id:recognised/stamped, ordered by id. A null amount shows as blank,
    // not as 0, so "4:/" is a cleared share and "4:0/" would be a different result.
    QString Quote()
    {
        QStringList testo;
        platform::Istruzione q(db(), QStringLiteral("SELECT CodGiustificativo, ImportoRiconosciuto, NumDocVidimati "
                                                    "FROM QuoteParte ORDER BY CodGiustificativo"));
        while (q.Avanza()) {
            testo << QStringLiteral("%1:%2/%3").arg(q.Testo(0), q.EnNullo(1) ? QString() : QString::number(q.Reale(1)), q.Testo(2));
        }
        return testo.join(QLatin1Char(' '));
    }
    // Counts the safety copies of the database. The workbook is not counted: its name has an
    // underscore after Export and another extension.
    int Copie()
    {
        return static_cast<int>(QDir(c->CartellaProgramma())
                                    .entryList({QStringLiteral("Export-2016-A-7-*-TORVEXIN.mdb")}, QDir::Files)
                                    .size());
    }
    // The state left by the constructor, and the expected result wherever nothing may change.
    const QString Iniziali = QStringLiteral("1:10/1 2:20/1 3:/ 4:30/1 5:/");
};

TEST_F(ImportazioneRiconosciuto, AggiornaSoloLeQuoteDellAttivitaNelLimiteDellaQuota)
{
    // An amount equal to the share is accepted: 100 against 100. The limit is passed from the
    // first cent above it, as the 60.01 against 60 in the next row shows.
    Foglio({{QStringLiteral("Z-9001"), 1, 100.0, 100.0, 2},
            // Above the stored share amount (the workbook's own U says otherwise): kept, W included.
            {QStringLiteral("Z-9001"), 2, 999.0, 60.01, 5},
            // Empty V and W clear.
            {QStringLiteral("Z-9001"), 4, 30.0, QVariant(), QVariant()},
            // Another activity's share.
            {QStringLiteral("Z-9001"), 5, 1.0, 1.0, 1}});
    // Four rows against the activity's three shares: the count question, answered Yes.
    const RigheEscluse escluse = Importa({Risposta::Si, Risposta::Ok, Risposta::Ok, Risposta::Si});
    // Share 1 takes 100 and 2; share 2 keeps 20 and 1, since a rejected row does not update its
    // count either; share 4 is cleared; share 5 belongs to activity 11 and is untouched. A
    // clearing row counts as imported, hence two imported and two left out.
    EXPECT_EQ(Quote(), "1:100/2 2:20/1 3:/ 4:/ 5:/");
    EXPECT_EQ(Copie(), 1);
    // The box counts the rows left out; the window lists them.
    EXPECT_EQ(c.messaggi.Ultimo().testo, "L'importazione dei dati è stata effettuata.\r\nRighe del file importate: "
                                         "2; righe non importate: 2 (elencate nella finestra che segue).");
    EXPECT_EQ(escluse, (QStringList{"riga 3: importo riconosciuto superiore alla quota parte 2",
                                    "riga 5: quota parte 5 non appartenente all'attività"}));
    // Nothing left out: the box as ever.
    Foglio({{QStringLiteral("Z-9001"), 1, 100.0, 90.0, 1}, {QStringLiteral("Z-9001"), 2, 60.0, 20.0, 1},
            {QStringLiteral("Z-9001"), 4, 30.0, 30.0, 1}});
    // Three rows match the activity's three shares, the flat-rate share 3 not being counted, so
    // there is no count question and three answers are enough.
    EXPECT_TRUE(Importa({Risposta::Si, Risposta::Ok, Risposta::Ok}).isEmpty());
    EXPECT_EQ(c.messaggi.Ultimo().testo, "L'importazione dei dati è stata effettuata.\r\n");
    EXPECT_EQ(Quote(), "1:90/1 2:20/1 3:/ 4:30/1 5:/");
}

// A workbook of another project, or one without rows: nothing is imported, and the box says so and
// why, without the count question; the shares stay as they were.
TEST_F(ImportazioneRiconosciuto, NienteDaImportareDettoConIlMotivo)
{
    struct Caso
    {
        const char* nome;
        std::vector<RigaFoglio> righe;
        const char* motivo;
        int escluse;
    };
    // In the first case share 5 and the row naming activity 77 count as other activities and id 99
    // as absent: 2 + 1 = 3 of 3. In the third, 100.01 exceeds share 1's 100 and share 5 is
    // foreign, so both reasons appear, each with a count of 1.
    const Caso casi[] = {
        {"altra pratica",
         {{QStringLiteral("Z-9001"), 5, 1.0, 1.0, 1}, {QStringLiteral("Z-9001"), 99, 1.0, 1.0, 1},
          // Its row ids may be this activity's too: column F names the other activity.
          {QStringLiteral("Z-9001"), 1, 100.0, 1.0, 1, 77}},
         "Righe del file 'Export_2016-A-7.xlsx' con quote parte che non sono dell'attività selezionata: 3 su 3 (di "
         "altre attività: 2; assenti dalla base dati: 1). Il file è probabilmente di un'altra pratica o di un'altra "
         "attività.",
         3},
        {"senza righe", {}, "Il file 'Export_2016-A-7.xlsx' non contiene righe di quote parte: la cella A2 è vuota.", 0},
        {"importi superiori",
         {{QStringLiteral("Z-9001"), 1, 100.0, 100.01, 1}, {QStringLiteral("Z-9001"), 5, 1.0, 1.0, 1}},
         "Righe del file 'Export_2016-A-7.xlsx' con quote parte che non sono dell'attività selezionata: 1 su 2 (di "
         "altre attività: 1; assenti dalla base dati: 0). Il file è probabilmente di un'altra pratica o di un'altra "
         "attività.\r\nRighe con un importo riconosciuto superiore all'importo della quota parte: 1.",
         2},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Foglio(caso.righe);
        const RigheEscluse escluse = Importa({Risposta::Si, Risposta::Ok, Risposta::Ok});
        supporto::ExpectMessaggio(c.messaggi,
                                  QStringLiteral("Nessun dato è stato importato.\r\n") + QString::fromUtf8(caso.motivo),
                                  "Importazione non effettuata", platform::Icona::Esclamazione);
        // Confirmation, two notices of the copy and the final box; a count question would make
        // five.
        EXPECT_EQ(c.messaggi.Mostrati().size(), 4u);
        EXPECT_EQ(escluse.size(), caso.escluse);
        // Also what lets the cases share one database: each starts from the initial shares because
        // the previous one changed nothing.
        EXPECT_EQ(Quote(), Iniziali);
    }
}

TEST_F(ImportazioneRiconosciuto, NumeroDiverso)
{
    // Reading stops at the second row, whose A is empty, so the third is not read even though it
    // is complete. That is why share 4 keeps 30 after the Yes below.
    Foglio({{QStringLiteral("Z-9001"), 1, 100.0, 50.0, 3}, {QString(), 2, 60.0, 1.0, 1},
            {QStringLiteral("Z-9001"), 4, 30.0, 1.0, 1}});
    // An empty A ends the rows: one row against three shares.
    Importa({Risposta::Si, Risposta::Ok, Risposta::Ok, Risposta::No});
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Probabili anomalie nella importazione (parziale)");
    // Answering No leaves share 1 at 10, although its row was valid.
    EXPECT_EQ(Quote(), Iniziali);
    Importa({Risposta::Si, Risposta::Ok, Risposta::Ok, Risposta::Si});
    EXPECT_EQ(Quote(), "1:50/3 2:20/1 3:/ 4:30/1 5:/");
}

TEST_F(ImportazioneRiconosciuto, CellaNonValidaNonCambiaNulla)
{
    // The bad cell is in the second data row, sheet row 3. The valid row before it must not be
    // kept either.
    Foglio({{QStringLiteral("Z-9001"), 1, 100.0, 1.0, 1}, {QStringLiteral("Z-9001"), 2, 60.0, QStringLiteral("12,5x"), 1},
            {QStringLiteral("Z-9001"), 4, 30.0, 1.0, 1}});
    Importa({Risposta::Si});
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Riga 3, colonna V: il valore \"12,5x\" non è valido per il campo "
                                         "ImportoRiconosciuto.\r\nNessun dato è stato modificato.");
    EXPECT_EQ(Quote(), Iniziali);

    // Plain numbers as text are read as numbers.
    Foglio({{QStringLiteral("Z-9001"), QStringLiteral("1"), 100.0, QStringLiteral("12,5"), QStringLiteral("4")},
            {QStringLiteral("Z-9001"), 2, 60.0, QStringLiteral("7.25"), 1},
            {QStringLiteral("Z-9001"), 4, 30.0, 1.0, 1}});
    Importa({Risposta::Si});
    EXPECT_EQ(Quote(), "1:12.5/4 2:7.25/1 3:/ 4:1/1 5:/");
}

// The shares are written while the workbook is still read: a wrong cell many rows on, or a file that
// is no workbook, still leaves every share as it was.
TEST_F(ImportazioneRiconosciuto, RifiutoOGuastoDopoMolteRigheNonCambiaNulla)
{
    // Hides the fixture's Quote() inside this test, which compares whole database contents
    // instead.
    constexpr int Quote = 1500;
    std::vector<RigaFoglio> righe;
    for (int i = 0; i < Quote; ++i) {
        // Frozen shares of one item may be many.
        Esegui("INSERT INTO QuoteParte (CodGiustificativo, GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
               "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, PeriodoStampato) VALUES (?, 'Z', 9001, '000007', 10, "
               "21, 41, 50, ?)",
               {100 + i, QString::number(20170 + i)});
        righe.push_back({QStringLiteral("Z-9001"), 100 + i, 50.0, 25.0, 1});
    }
    // Data rows fill sheet rows 2 to 1501, so this one is row 1502, the Quote + 2 of the expected
    // message.
    righe.push_back({QStringLiteral("Z-9001"), 1, 100.0, QStringLiteral("abc"), 1});
    Foglio(righe);
    const auto riconosciute = [this] {
        return Valore("SELECT COUNT(*) FROM QuoteParte WHERE ImportoRiconosciuto IS NOT NULL").toInt();
    };
    const int prima = riconosciute();
    // A snapshot of the whole database, so a change outside the recognised amounts would show up
    // too.
    const auto contenuto = supporto::ContenutoDatabase(*c->DatabaseAperto);
    Importa({Risposta::Si});
    EXPECT_EQ(c.messaggi.Ultimo().testo, QStringLiteral("Riga %1, colonna V: il valore \"abc\" non è valido per il "
                                                        "campo ImportoRiconosciuto.\r\nNessun dato è stato modificato.")
                                             .arg(Quote + 2));
    EXPECT_EQ(supporto::ContenutoDatabase(*c->DatabaseAperto), contenuto);

    // Without the wrong row, all of them.
    righe.pop_back();
    Foglio(righe);
    // 1500 rows against 1503 countable shares, since 1, 2 and 4 are not in the workbook: the count
    // question appears and the last Yes answers it.
    Importa({Risposta::Si, Risposta::Ok, Risposta::Ok, Risposta::Si});
    EXPECT_EQ(riconosciute(), prima + Quote);

    QFile finto(Percorso());
    ASSERT_TRUE(finto.open(QIODevice::WriteOnly | QIODevice::Truncate));
    finto.write("non sono una cartella di lavoro");
    // Closing flushes the text to disk before the import opens the same path.
    finto.close();
    // Clears the amounts of the previous import, so that a write made before the failure would
    // differ from the snapshot taken next.
    Esegui("UPDATE QuoteParte SET ImportoRiconosciuto = NULL WHERE CodGiustificativo >= 100");
    const auto ripristinato = supporto::ContenutoDatabase(*c->DatabaseAperto);
    Importa({Risposta::Si});
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Apertura file XLSX");
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith(QStringLiteral("Si è verificato il seguente errore \r\n1004 - ")));
    EXPECT_EQ(supporto::ContenutoDatabase(*c->DatabaseAperto), ripristinato);
}

// A workbook that would unpack to far more than it holds is refused before a part of it is read: the
// box says that the workbook cannot be read and why, and no share changes. A sheet of 3 MB that
// unpacks to 3 GB is too large; 500 parts of a megabyte of zeros, half a megabyte in all, are packed
// too tight.
TEST_F(ImportazioneRiconosciuto, UnaCartellaCheSiGonfiaNonVieneLetta)
{
    Foglio({{QStringLiteral("Z-9001"), 1, 100.0, 1.0, 1}});
    const QString scritta = Percorso() + QStringLiteral(".vera.xlsx");
    // The valid workbook is set aside as the base from which each case builds its own file at the
    // path the import reads.
    ASSERT_TRUE(QFile::rename(Percorso(), scritta));
    const supporto::ParteCompressa bomba =
        supporto::ZeriCompressi(QStringLiteral("xl/worksheets/sheet1.xml"), 3072);
    ASSERT_FALSE(bomba.compressi.isEmpty());
    const std::vector<supporto::ParteCompressa> molte = supporto::MoltePartiDiZeri(500);
    ASSERT_EQ(molte.size(), 500u);
    const struct
    {
        const char* nome;
        std::vector<supporto::ParteCompressa> parti;
        QString motivo;
    } casi[] = {
        {"un foglio di 3 GB",
         {bomba},
         "la parte \"xl/worksheets/sheet1.xml\" occuperebbe 3.072 MB una volta estratta, oltre il massimo di "
         "256 MB"},
        {"500 parti da 1 MB", molte,
         QStringLiteral("la parte \"xl/media/zeri001.bin\" occuperebbe 1 MB una volta estratta, %1 volte lo "
                        "spazio che occupa nel file: un rapporto che nessun file reale raggiunge")
             .arg(platform::LocaleProgramma().toString(
                 qulonglong((1 << 20) / molte.front().compressi.size())))},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        QFile::remove(Percorso());
        ASSERT_TRUE(supporto::SostituisciParti(scritta, Percorso(), caso.parti));
        // The file itself stays under 4 MB, so the refusal is about the unpacked size and not the
        // size on disk.
        ASSERT_LT(QFileInfo(Percorso()).size(), 4 << 20);

        Importa({Risposta::Si});
        EXPECT_EQ(c.messaggi.Ultimo().titolo, "Apertura file XLSX");
        EXPECT_EQ(
            c.messaggi.Ultimo().testo,
            QStringLiteral("Si è verificato il seguente errore \r\n1004 - La cartella di lavoro %1 non può "
                           "essere letta: %2.\r\nNon è stato possibile creare il file .xls per la "
                           "pratica %3\r\nContattare l'assistenza tecnica riportando questo messaggio")
                .arg(QDir::toNativeSeparators(Percorso()), caso.motivo, c->NumPratica));
        EXPECT_EQ(Quote(), Iniziali);
    }
}

TEST_F(ImportazioneRiconosciuto, RinunciaEFileMancante)
{
    Importa({Risposta::No});
    EXPECT_EQ(Copie(), 0);
    // The copy is made before the workbook is looked for, so one exists even though the import
    // then stops on the missing file.
    Importa({Risposta::Si});
    EXPECT_EQ(Copie(), 1);
    const QString cartella = c->CartellaProgramma();
    EXPECT_EQ(c.messaggi.Ultimo().testo,
              QStringLiteral("Il file 'Export_2016-A-7.xlsx' necessario per effettuare l'importazione dei dati non è "
                             "presente nella cartella %1\r\nNon è possibile precedere alla importazione dei dati.\r\n"
                             "Recuperare il file ed inserirlo nella cartella %1\r\nquindi rieseguire l'operazione")
                  .arg(cartella));
    EXPECT_EQ(c.messaggi.Mostrati().at(2).titolo, "Copia di sicurezza");
    EXPECT_EQ(Quote(), Iniziali);
}

// The preliminary checks belong to the button function, so this test calls that one instead of the
// import itself. Each obstacle is removed before the next is set, so each title has one cause.
TEST_F(ImportazioneRiconosciuto, BloccoDelPulsante)
{
    c.messaggi.Azzera();
    Esegui("UPDATE Rendiconti SET DataRichiestaRevisore = NULL");
    EXPECT_FALSE(CmdImportaRiconosciutoExcel(*c));
    // The messages are not cleared between the calls, so index 0 is the first box of the first
    // call, while the last box belongs to the latest one.
    EXPECT_EQ(c.messaggi.Mostrati().at(0).titolo, "Sezione ad Accesso Riservato.");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Dati Consuntivo non consolidati.");
    Esegui("UPDATE Rendiconti SET DataRichiestaRevisore = '2017-07-01'");
    Esegui("INSERT INTO QuoteParteMV (IdAttivita, Cod_MacroVoce, ImportoRiconosciutoMV) VALUES (10, 17, 1)");
    EXPECT_FALSE(CmdImportaRiconosciutoExcel(*c));
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Avvenuta gestione riconosciuto macrovoci.");
    Esegui("DELETE FROM QuoteParteMV");
    c->RendicontoTrasmesso = true;
    EXPECT_FALSE(CmdImportaRiconosciutoExcel(*c));
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Pratica Bloccata");
    // All three refusals come before the safety copy is made.
    EXPECT_EQ(Copie(), 0);
}

} // namespace
