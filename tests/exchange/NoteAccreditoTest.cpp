/*
 * Checks how the credit notes of an import file are handled, from the single text line to the
 * finished import. StagingNote feeds lines to the loader and reads back the staged rows with their
 * ERRORE. Note skips the file and inserts staged rows by hand, so linking, checking and merging
 * can each be run alone against stored invoices. ImportaNote runs the whole pipeline on a written
 * file and looks at the stored documents and the log. The order that the stages depend on is
 * staging, linking to the stored invoice, checks, then merge. A refused note is data, not failure:
 * the stage returns true and the reason stays in the row.
 */
#include "exchange/NoteAccredito.h"

#include "ImportazioneDiProva.h"
#include "exchange/Importazione.h"
#include "exchange/StagingGiustificativi.h"
#include "support/FinestreDiProva.h"

namespace {

using prova::RigaA;
using prova::RigaB;

// Runs only the loader, so the expected values are what it staged, before any link or check
// against stored invoices.
class StagingNote : public prova::ImportazioneDiProva
{
protected:
    // The lines are given without a leading Z line, so the first one is NUM_RIGA 1. With
    // fermaSuErrore true the loader asks what to do at each wrong line, and the answers must be
    // queued in opzioni.scelte beforehand.
    bool Carica(const QStringList& righe, bool fermaSuErrore = false)
    {
        PreparaStaging(righe, fermaSuErrore);
        return exchange::Carica_Dati_In_Appoggio_NoteAccredito(corsa);
    }
    QString Colonne(const QString& colonne)
    {
        // Gives one text line per staged row, its columns parted by "|" and a null shown as
        // "<NULL>", which keeps null and empty text apart in the expected values. The order by
        // NUM_RIGA makes the comparison independent of insertion order.
        return RigheQuery("SELECT " + colonne + " FROM GIUSTIFICATIVI_PROVV ORDER BY NUM_RIGA").join('\n');
    }
};

// Each case is one credit-note line: the positions changed (0 being "B"), its ERRORE ("" for none)
// and, when given, columns and the values stored.
TEST_F(StagingNote, RegolePerPosizione)
{
    // Positions count from 0 while the messages count from 1, so a change at position 7 is
    // reported with "8-" and one at position 31 with "32-".
    struct Caso
    {
        std::map<int, QString> cambi;
        const char* errore;
        const char* colonne = nullptr;
        const char* valori = nullptr;
    };
    // Twenty characters is the longest document number accepted; the same text with one more is
    // refused.
    const QString lungo20 = QString(20, 'N');
    // Limits are tested on both sides where there are two: a description of 200 characters passes
    // and one of 201 does not. The reference at position 14 is instead cut silently, 250
    // characters being stored as 200. In the unchanged line prefix 011 and number 1234567 are
    // stored joined in TelSede and PrefSede is left empty. Amounts take a point, so "12,50" is
    // refused, while "-5.00" is readable and is stored beside its error.
    const std::vector<Caso> casi = {
        {{}, "", "TipoGiustif, Accredito_ProgrGiustificativo, PrefSede, TelSede, PrefFaxSede, FaxSede, CAPSede",
         "4|000001||0111234567|<NULL>||10100"},
        {{{1, "071"}}, ""},
        {{{2, "2017"}}, "3- AnnoGestione non corretto", "TipoGiustif, GrupOpe", "4|<NULL>"},
        {{{7, "12345"}}, "8- Progressivo giustificativo non corretto."},
        {{{8, ""}}, "9- Progressivo giustif. accredito non presente."},
        {{{8, "00001A"}}, "9- Progressivo giustif. accredito non corretto."},
        // Another type is refused but the row stays a credit note, so that the log lists it.
        {{{9, "1"}}, "10- Il codice tipo giustificativo deve essere = 4", "TipoGiustif", "4"},
        {{{9, "04"}}, "10- Tipo giustificativo non corretto o assente."},
        {{{10, lungo20}}, "", "NumFattura", "NNNNNNNNNNNNNNNNNNNN"},
        {{{10, lungo20 + "N"}}, "11- Descrizione (obbligatria) assente."},
        {{{12, QString(200, 'D')}}, ""},
        {{{12, QString(201, 'D')}}, "13- Descrizione troppo lunga."},
        {{{14, QString(250, 'R')}}, "", "length(Riferimento)", "200"},
        {{{17, "-5.00"}}, "18- Importo Imponibile Tot Euro minore di 0.", "ImponibileTotEuro", "-5.0"},
        {{{17, "12,50"}}, "18- Importo Imp.Tot assente o non corretto."},
        {{{18, ""}}, "19- L'importo IVA Tot. Euro non è nel formato corretto."},
        {{{20, "12"}}, "21- Modalità di pagamento non corretta.", "CodPag", "12"},
        {{{20, "A"}}, "21- Modalità pagamento non corretta."},
        {{{21, "ABCDEFGHIJK"}}, "22- Modalità di pagamento alternativa scorretta"},
        {{{25, ""}}, "", "CAPSede", "<NULL>"},
        {{{25, "1234"}}, "26- CAP Sede non corretto."},
        {{{26, ""}}, "27- Indirizzo Sede non corretto."},
        {{{27, "01234"}}, "28- Prefisso Sede non corretto."},
        {{{28, ""}}, "29- Telefono Sede non corretto."},
        // The fax takes the telephone's prefix; without a prefix the telephone is the number alone.
        {{{29, "7654321"}}, "", "PrefSede, TelSede, PrefFaxSede, FaxSede", "|0111234567|011|7654321"},
        {{{27, ""}, {29, "7654321"}}, "", "PrefSede, TelSede, PrefFaxSede, FaxSede", "|1234567||7654321"},
        {{{29, "1234567890123"}}, "30- Numero Fax Sede non corretto."},
        {{{30, ""}}, "31- Riferimento Sede non corretto."},
        {{{31, "senza chiocciola"}}, "32- E-mail Sede non corretto."},
    };
    for (std::size_t i = 0; i < casi.size(); ++i) {
        const Caso& caso = casi[i];
        SCOPED_TRACE(i);
        // Colonne reads the whole table, so a row left by the previous case would appear in this
        // one's result.
        Esegui("DELETE FROM GIUSTIFICATIVI_PROVV");
        // True is expected for the refused lines as well: a wrong field marks the row and does not
        // stop the load.
        ASSERT_TRUE(Carica({RigaB(caso.cambi)}));
        EXPECT_EQ(Colonne("ifnull(ERRORE, '')"), QString::fromUtf8(caso.errore));
        if (caso.colonne != nullptr) {
            EXPECT_EQ(Colonne(QString::fromUtf8(caso.colonne)), QString::fromUtf8(caso.valori));
        }
    }
}

TEST_F(StagingNote, AggiungeDopoIDocumentiEContaLeRighe)
{
    InserisciProvv(2, {{"IMPORTABILE", 1}});
    Prepara(ScriviFile({prova::RigaZ(), RigaA(), "", RigaB(), "   " + RigaB({{7, "000011"}})}), false);
    // Starting from 5 proves that the loader adds to the count: 5 plus the two credit notes gives
    // 7, the other lines adding nothing.
    stato.contatori.NumRigheElaborate = 5;
    // Carica is not used here, so the state that the lines are compared with is set by hand before
    // the loader runs.
    stato.NumPraticaImport = QStringLiteral("12/2016");
    stato.NumProgrImport = 2;
    ASSERT_TRUE(exchange::Carica_Dati_In_Appoggio_NoteAccredito(corsa));
    EXPECT_EQ(Colonne("NUM_RIGA, TipoGiustif, ProgrGiustificativo"), "2|1|000001\n4|4|000010\n5|4|000011");
    EXPECT_EQ(stato.contatori.NumRecordB, 2);
    EXPECT_EQ(stato.contatori.NumRigheElaborate, 7);
}

// A call number, file number or type that is no number ends the stage through its trap.
TEST_F(StagingNote, NumeroIllegibileInterrompe)
{
    // These differ from the refused fields of RegolePerPosizione: there type "1" or "04" marks the
    // row, here "X" cannot be read as a number and the whole stage returns false.
    for (const auto& [posizione, testo] : std::vector<std::pair<int, QString>>{{1, "7A"}, {6, ""}, {9, "X"}}) {
        SCOPED_TRACE(posizione);
        // Without this, Ultimo() could still return the message of the previous case and the
        // checks below would pass on it.
        c.messaggi.Azzera();
        Esegui("DELETE FROM GIUSTIFICATIVI_PROVV");
        EXPECT_FALSE(Carica({RigaB(), RigaB({{posizione, testo}})}));
        EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Carica_Dati_In_Appoggio_NoteAccredito - 13 - "));
        EXPECT_TRUE(c.messaggi.Ultimo().testo.endsWith("\r\nImpossibile continuare l'operazione."));
        // The good first line stays staged after the failure: the loader does not undo its own
        // rows, so whoever calls it must do so.
        EXPECT_EQ(Colonne("NUM_RIGA"), "1");
    }
}

// A credit note the file gives twice is refused the second time, naming the first line.
TEST_F(StagingNote, NotaRipetutaNelFile)
{
    ASSERT_TRUE(Carica({RigaB(), RigaB({{7, "000011"}}), RigaB(), RigaB({{12, "ALTRO STORNO"}})}));
    EXPECT_EQ(Colonne("NUM_RIGA, ifnull(ERRORE, '')"),
              "1|\n2|\n3|8- Nota di accredito già presente nel file alla riga 1.\n"
              "4|8- Nota di accredito già presente nel file alla riga 1.");
}

TEST_F(StagingNote, DialogoConChiaveEBlocco)
{
    opzioni.scelte = {exchange::SceltaErrore::Si, exchange::SceltaErrore::Blocca};
    EXPECT_FALSE(Carica({RigaB({{7, "12345"}}), RigaB({{25, "1234"}}), RigaB({{25, "1"}})}, true));
    ASSERT_EQ(opzioni.errori.size(), 2u);
    // A wrong note number shows the year as the key, a later field the note's number.
    EXPECT_TRUE(opzioni.errori[0].startsWith("La riga 1 con chiave 2016\r\n"));
    EXPECT_TRUE(opzioni.errori[1].startsWith("La riga 2 con chiave 000010\r\n"));
    // Answering Si keeps the wrong row, while the row on which the load is blocked is not stored.
    EXPECT_EQ(Colonne("NUM_RIGA"), "1");
}

// Starts the later stages from rows written straight into the tables, which allows combinations
// that a file line could hardly give, such as null fields or rows inserted out of order.
class Note : public prova::ImportazioneDiProva
{
protected:
    Note()
    {
        // Only the path is needed, as these stages work on the tables and no file is written here.
        Prepara(QStringLiteral("/tmp/file"), false);
        // The invoice 000001 of the file, already merged as local 000050.
        InserisciGiustificativo("000050");
        InserisciProvv(1, {{"IMPORTABILE", 1}});
    }
    // A staged credit note of the file's invoice 000001.
    void InserisciNota(qint64 numRiga, const std::map<QString, QVariant>& cambi = {})
    {
        // A valid note by default: its total of 100.00 uses up exactly what the fixture's invoice
        // has free, so one more cent is enough to have it refused.
        std::map<QString, QVariant> valori = {{"TipoGiustif", 4},
                                              {"ProgrGiustificativo", "000010"},
                                              {"Accredito_ProgrGiustificativo", "000001"},
                                              {"NumFattura", "NC-1"},
                                              {"Data", "2023-03-20"},
                                              {"DataQuietanza", QVariant()},
                                              {"ImponibileTotEuro", 100.0},
                                              {"IVATotEuro", 0.0},
                                              {"AltriOneriEuro", QVariant()}};
        for (const auto& [colonna, valore] : cambi) {
            // Assignment replaces a default or adds a column that has none, so a null given by the
            // caller wins over the default value.
            valori[colonna] = valore;
        }
        InserisciProvv(numRiga, valori);
    }
    QStringList ErroriNote()
    {
        return ErroriProvv().mid(1);
    }
    QString Rimanente(const QString& progr)
    {
        // The number is turned into text by QVariant, so a whole amount reads "100"; amounts
        // joined with || inside SQLite read "100.0" instead.
        return Valore("SELECT ImportoRimanenteEuro FROM Giustificativi WHERE ProgrGiustificativo = ?", {progr})
            .toString();
    }
};

TEST_F(Note, Collegamento)
{
    InserisciNota(2);
    InserisciNota(3, {{"Accredito_ProgrGiustificativo", "000002"}});
    // A row the loader refused is linked too; a failed link replaces its error.
    InserisciNota(4, {{"ERRORE", "26- CAP Sede non corretto."}});
    InserisciNota(5, {{"ERRORE", "26- CAP Sede non corretto."}, {"Accredito_ProgrGiustificativo", "000003"}});
    // The staged invoice 000004 has no stored twin.
    InserisciProvv(6, {{"ProgrGiustificativo", "000004"}, {"NumFattura", "F-4"}, {"IMPORTABILE", 1}});
    InserisciNota(7, {{"Accredito_ProgrGiustificativo", "000004"}});

    // Links that fail are written in the rows and the stage still returns true, so the remaining
    // notes are processed.
    EXPECT_TRUE(exchange::CollegaNoteAccredito(corsa));
    const QString mancante = "9- Fattura di rif. mancante o non importabile.";
    EXPECT_EQ(ErroriNote(), (QStringList{"", mancante, "26- CAP Sede non corretto.", mancante, "", mancante}));
    // The inner query fixes the order in which group_concat meets the rows. Notes that found no
    // invoice keep the number given by the file.
    EXPECT_EQ(Valore("SELECT group_concat(Accredito_ProgrGiustificativo) FROM (SELECT "
                     "Accredito_ProgrGiustificativo FROM GIUSTIFICATIVI_PROVV WHERE TipoGiustif = 4 ORDER BY "
                     "NUM_RIGA)")
                  .toString(),
              "000050,000002,000050,000003,000004");
}

// Twins, inserted in either order: the staged invoice first by line, the stored document first by
// number (of any operator).
TEST_F(Note, CollegamentoTraGemelli)
{
    struct Caso
    {
        std::vector<std::pair<qint64, const char*>> provvisorie; // line and number of the staged invoices
        std::vector<std::pair<const char*, const char*>> locali;  // number and group of the stored ones
        const char* collegata;
        const char* errore;
    };
    const std::vector<Caso> casi = {
        {{{1, "F-1"}}, {{"000050", "A"}, {"000040", "B"}}, "000040", ""},
        {{{1, "F-1"}}, {{"000040", "B"}, {"000050", "A"}}, "000040", ""},
        {{{3, ""}, {1, "F-1"}}, {{"000050", "A"}}, "000050", ""},
        {{{3, "F-1"}, {1, ""}}, {{"000050", "A"}}, "000001", "9- Fattura di rif. mancante o non importabile."},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.collegata);
        // The fixture's own invoice rows must go as well, or they would be further twins beside
        // those of the case.
        Esegui("DELETE FROM GIUSTIFICATIVI_PROVV");
        Esegui("DELETE FROM Giustificativi");
        for (const auto& [riga, numero] : caso.provvisorie) {
            InserisciProvv(riga, {{"IMPORTABILE", 1}, {"NumFattura", numero}});
        }
        for (const auto& [progr, gruppo] : caso.locali) {
            InserisciGiustificativo(progr, {{"GrupOpe", gruppo}});
        }
        InserisciNota(5);
        EXPECT_TRUE(exchange::CollegaNoteAccredito(corsa));
        EXPECT_EQ(Valore("SELECT Accredito_ProgrGiustificativo FROM GIUSTIFICATIVI_PROVV WHERE TipoGiustif = 4")
                      .toString(),
                  caso.collegata);
        EXPECT_EQ(Valore("SELECT ifnull(ERRORE, '') FROM GIUSTIFICATIVI_PROVV WHERE TipoGiustif = 4").toString(),
                  caso.errore);
    }
}

TEST_F(Note, ControlliDatiImportoETitolare)
{
    const QVariant null;
    // The only known partner besides what the fixture holds is group B with number 7. Both parts
    // must match: B with 8 and A with 7 are refused further down.
    Esegui("INSERT INTO PartnerOper (GrupOpe, Operatore, Denominazione) VALUES ('B', 7, 'PARTNER SRL')");
    InserisciGiustificativo("000051", {{"NumFattura", "F-2"}});
    InserisciGiustificativo("000052", {{"TipoGiustif", 3}, {"NumFattura", "D-1"}});
    const auto nota = [](std::map<QString, QVariant> cambi) {
        cambi.emplace("Accredito_ProgrGiustificativo", "000050");
        return cambi;
    };
    InserisciNota(2, nota({{"NumFattura", ""}}));
    InserisciNota(3, nota({{"Data", null}}));
    InserisciNota(4, {{"Accredito_ProgrGiustificativo", null}});
    InserisciNota(5, nota({{"MeseRiferimento", "03/2023"}}));
    // The referenced document exists but has type 3, and for the next note the invoice exists but
    // the operator differs. Both count as no invoice at all.
    InserisciNota(6, nota({{"Accredito_ProgrGiustificativo", "000052"}}));
    InserisciNota(7, nota({{"Operatore", 124}}));
    InserisciNota(8, nota({{"NumFattura", "NC-8"}, {"ImponibileTotEuro", 100.0}}));
    // VAT is part of the amount: 100.00 plus 0.01 is one cent over what invoice 000051 has free.
    InserisciNota(9, nota({{"NumFattura", "NC-9"}, {"Accredito_ProgrGiustificativo", "000051"},
                           {"ImponibileTotEuro", 100.0}, {"IVATotEuro", 0.01}}));
    InserisciNota(10, nota({{"NumFattura", "NC-10"}, {"GrupOpePartner", "B"}, {"OperatorePartner", 7}}));
    InserisciNota(11, nota({{"NumFattura", "NC-11"}, {"GrupOpePartner", "B"}, {"OperatorePartner", 8}}));
    // Same group letter, another number: still a holder to know.
    InserisciNota(12, nota({{"NumFattura", "NC-12"}, {"GrupOpePartner", "A"}, {"OperatorePartner", 7}}));

    EXPECT_TRUE(exchange::ControllaNoteAccredito(corsa));
    const QString titolare = "20- Operatore di riferimento errato.";
    EXPECT_EQ(ErroriNote(), (QStringList{"9- Numero Documento non valorizzato.",
                                         "10- La data del documento non è valorizzata.",
                                         "31- Progressivo fattura di rif. non valorizzato.",
                                         "19- Il mese rif. non deve essere valorizzato.",
                                         "31- Fattura di riferimento inesistente.",
                                         "31- Fattura di riferimento inesistente.", "",
                                         "14- L'importo della nota supera la disponibilità.", "", titolare,
                                         titolare}));
}

// A note refused by a pass keeps that error: the later passes, which would refuse it too (or could
// not judge it), leave it alone.
TEST_F(Note, UnErrorePerNota)
{
    // A holder that is not in PartnerOper, given to each note of this test so that the last pass
    // would have a reason to refuse them all.
    const std::map<QString, QVariant> ignoto = {{"GrupOpePartner", "B"}, {"OperatorePartner", 8}};
    const auto nota = [&](std::map<QString, QVariant> cambi) {
        cambi.insert(ignoto.begin(), ignoto.end());
        cambi.emplace("Accredito_ProgrGiustificativo", "000050");
        return cambi;
    };
    // Each note drops one earlier fault to show the order of the passes: required data first, then
    // the amount, then the holder. This one has all three faults and reports only the missing
    // number.
    InserisciNota(2, nota({{"NumFattura", ""}, {"ImponibileTotEuro", 100.01}}));
    InserisciNota(3, nota({{"NumFattura", "NC-3"}, {"ImponibileTotEuro", 100.01}}));
    // With no invoice there is no amount to compare with, so the availability pass must not
    // replace the error already given.
    InserisciNota(4, nota({{"NumFattura", "NC-4"}, {"Accredito_ProgrGiustificativo", QVariant()}}));
    InserisciNota(5, nota({{"NumFattura", "NC-5"}}));

    EXPECT_TRUE(exchange::ControllaNoteAccredito(corsa));
    EXPECT_EQ(ErroriNote(), (QStringList{"9- Numero Documento non valorizzato.",
                                         "14- L'importo della nota supera la disponibilità.",
                                         "31- Progressivo fattura di rif. non valorizzato.",
                                         "20- Operatore di riferimento errato."}));
}

// What the invoice has left against the note, in cents; a stored note of the same number, date and
// issuer is added back only when it reduces the same invoice.
TEST_F(Note, Disponibilita)
{
    struct Caso
    {
        double imponibile;
        const char* notaEsistenteSu; // nullptr: none stored
        const char* errore;
    };
    // In the third case the invoice has 0 left, but the stored NC-1 that would be replaced gives
    // back its 100.00, so 100.00 fits. In the fourth NC-1 stands on 000051, nothing comes back to
    // 000050 and the same amount is refused.
    const std::vector<Caso> casi = {
        {100.00, nullptr, ""},
        {100.01, nullptr, "14- L'importo della nota supera la disponibilità."},
        {100.00, "000050", ""},
        {100.00, "000051", "14- L'importo della nota supera la disponibilità."},
    };
    InserisciGiustificativo("000051", {{"NumFattura", "F-2"}});
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.imponibile);
        // Only the notes are removed between cases; the invoices 000050 and 000051 are shared by
        // all of them.
        Esegui("DELETE FROM Giustificativi WHERE TipoGiustif = 4");
        Esegui("DELETE FROM GIUSTIFICATIVI_PROVV WHERE TipoGiustif = 4");
        // The invoice 000050 is already reduced by 100.00: by this same note, or by another one while
        // this note stands on 000051.
        if (caso.notaEsistenteSu != nullptr) {
            InserisciGiustificativo("000060", {{"TipoGiustif", 4}, {"NumFattura", "NC-1"}, {"Data", "2023-03-20"},
                                               {"Accredito_ProgrGiustificativo", caso.notaEsistenteSu}});
            // With NC-1 standing elsewhere, a different note must use up 000050, or the invoice
            // would still be free and the case would prove nothing.
            if (QString::fromUtf8(caso.notaEsistenteSu) != "000050") {
                InserisciGiustificativo("000061", {{"TipoGiustif", 4}, {"NumFattura", "NC-0"},
                                                   {"Data", "2023-03-20"}, {"Accredito_ProgrGiustificativo", "000050"}});
            }
        }
        InserisciNota(2, {{"Accredito_ProgrGiustificativo", "000050"}, {"ImponibileTotEuro", caso.imponibile}});
        EXPECT_TRUE(exchange::ControllaNoteAccredito(corsa));
        EXPECT_EQ(ErroriNote(), QStringList{QString::fromUtf8(caso.errore)});
    }
}

// Of two stored notes of the same number, date and issuer, inserted in either order, the one first
// by number is the one this note replaces.
TEST_F(Note, DisponibilitaTraGemelli)
{
    struct Caso
    {
        std::vector<std::pair<const char*, const char*>> note; // number and invoice of the stored twins
        const char* errore;
    };
    // Invoice 000050 is used up by one twin in every case. When that twin is 000055, the lower
    // number, its 100.00 is added back and the note fits; when it is 000060, the twin replaced is
    // the one on 000051 and nothing is freed.
    const std::vector<Caso> casi = {
        {{{"000055", "000050"}, {"000060", "000051"}}, ""},
        {{{"000060", "000051"}, {"000055", "000050"}}, ""},
        {{{"000055", "000051"}, {"000060", "000050"}}, "14- L'importo della nota supera la disponibilità."},
        {{{"000060", "000050"}, {"000055", "000051"}}, "14- L'importo della nota supera la disponibilità."},
    };
    InserisciGiustificativo("000051", {{"NumFattura", "F-2"}});
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.note.front().first);
        Esegui("DELETE FROM Giustificativi WHERE TipoGiustif = 4");
        Esegui("DELETE FROM GIUSTIFICATIVI_PROVV WHERE TipoGiustif = 4");
        // The insertion order follows the case, so that picking the first row met, instead of the
        // lowest number, would fail in one of each pair.
        for (const auto& [progr, fattura] : caso.note) {
            InserisciGiustificativo(progr, {{"TipoGiustif", 4}, {"NumFattura", "NC-1"}, {"Data", "2023-03-20"},
                                            {"Accredito_ProgrGiustificativo", fattura}});
        }
        InserisciNota(2, {{"Accredito_ProgrGiustificativo", "000050"}, {"ImponibileTotEuro", 100.0}});
        EXPECT_TRUE(exchange::ControllaNoteAccredito(corsa));
        EXPECT_EQ(ErroriNote(), QStringList{QString::fromUtf8(caso.errore)});
    }
}

TEST_F(Note, FusioneNuovaESpostata)
{
    InserisciGiustificativo("000051", {{"NumFattura", "F-2"}});
    // The note NC-2 stands on 000051 and moves to 000050.
    InserisciGiustificativo("000060", {{"TipoGiustif", 4}, {"NumFattura", "NC-2"}, {"Data", "2023-03-20"},
                                       {"ImportoTotaleEuro", 40.0}, {"ImportoRimanenteEuro", 0.0},
                                       {"Accredito_ProgrGiustificativo", "000051"}});
    // Brings the stored remainder in line with the note of 40.00 that stands on it, 100 - 40 = 60,
    // so the refresh to 100 after the move can be seen.
    Esegui("UPDATE Giustificativi SET ImportoRimanenteEuro = 60 WHERE ProgrGiustificativo = '000051'");
    // Lets the merge overwrite the stored NC-2 without asking.
    stato.FermaSuSovrascrittura = false;
    InserisciNota(2, {{"Accredito_ProgrGiustificativo", "000050"}, {"ImponibileTotEuro", 10.0}});
    // Found again by number, date and issuer, so the stored note keeps its local number 000060 and
    // the file's 000011 is not used. The new total is 20.00 + 0.50 = 20.50.
    InserisciNota(3, {{"NumFattura", "NC-2"}, {"Accredito_ProgrGiustificativo", "000050"},
                      {"ImponibileTotEuro", 20.0}, {"IVATotEuro", 0.5}, {"ProgrGiustificativo", "000011"}});

    ASSERT_TRUE(exchange::ImportaNoteAccredito(corsa));
    // The new note takes the number after the highest stored one, 000060, and has a remainder of
    // 0, since a credit note has nothing left to be reduced.
    EXPECT_EQ(Valore("SELECT ProgrGiustificativo || '|' || ImportoTotaleEuro || '|' || ImportoRimanenteEuro || '|' "
                     "|| Accredito_ProgrGiustificativo FROM Giustificativi WHERE NumFattura = 'NC-1'")
                  .toString(),
              "000061|10.0|0.0|000050");
    EXPECT_EQ(Valore("SELECT ProgrGiustificativo || '|' || ImportoTotaleEuro || '|' || Accredito_ProgrGiustificativo "
                     "FROM Giustificativi WHERE NumFattura = 'NC-2'")
                  .toString(),
              "000060|20.5|000050");
    // Both invoices refreshed: 100 - 10 - 20.50, and 100 with its note gone.
    EXPECT_EQ(Rimanente("000050"), "69.5");
    // The invoice that the note has left must be refreshed too; updating only the new one would
    // leave 60 here.
    EXPECT_EQ(Rimanente("000051"), "100");
    // A note that replaces a stored one counts as imported just like a new one.
    EXPECT_EQ(stato.contatori.NumImportatiB, 2);
    EXPECT_EQ(stato.contatori.NumRecordAcquisiti, 2);
    EXPECT_EQ(Valore("SELECT group_concat(IMPORTABILE) FROM GIUSTIFICATIVI_PROVV").toString(), "1,1,1");
}

// "NO TUTTI" given for a document of the same import refuses every stored note without a question.
TEST_F(Note, RispostaPerTuttiDelloStadioDocumenti)
{
    InserisciGiustificativo("000060", {{"TipoGiustif", 4}, {"NumFattura", "NC-1"}, {"Data", "2023-03-20"},
                                       {"ImportoTotaleEuro", 40.0}, {"Accredito_ProgrGiustificativo", "000050"}});
    stato.FermaSuSovrascrittura = true;
    // The document stage is not run here, so its lasting answer is placed in the state by hand.
    stato.RispostaSovrascrittura = exchange::RispostaNoTutti;
    InserisciNota(2, {{"Accredito_ProgrGiustificativo", "000050"}});
    InserisciNota(3, {{"NumFattura", "NC-3"}, {"Accredito_ProgrGiustificativo", "000050"}});
    ASSERT_TRUE(exchange::ImportaNoteAccredito(corsa));
    // No key was shown to the user, so the answer was taken from the state; the new note NC-3 has
    // nothing to overwrite and is merged all the same.
    EXPECT_TRUE(opzioni.chiavi.empty());
    EXPECT_EQ(ErroriNote(), (QStringList{"Sovrascrittura: Non importato per scelta utente.", ""}));
    EXPECT_EQ(Valore("SELECT ImportoTotaleEuro FROM Giustificativi WHERE ProgrGiustificativo = '000060'").toDouble(),
              40.0);
    // No check ran: the new note of 100.00 takes the invoice below zero.
    EXPECT_EQ(Rimanente("000050"), "-40");
}

// A whole import through the pipeline: documents and credit notes added, linked, refused, listed.
class ImportaNote : public prova::ImportazioneDiProva
{
protected:
    ImportaNote()
    {
        // Occupies number 000041, so what the import adds starts from 000042 and local numbers
        // cannot be confused with those of the file.
        InserisciGiustificativo("000041", {{"NumFattura", "LOCALE"}});
        percorso = ScriviFile({prova::RigaZ(), RigaA(), RigaA({{8, "000002"}, {10, "F-2"}}), RigaB(),
                               RigaB({{7, "000011"}, {8, "000002"}, {10, "NC-2"}, {17, "500.00"}}),
                               RigaB({{7, "000012"}, {9, "1"}}), prova::RigaZ()});
    }
    exchange::EsitoImportazione Importa()
    {
        exchange::FasiImportazione fasi = exchange::FasiProgramma();
        // The stages for the shares are replaced by steps that only report success, so the outcome
        // depends on documents and notes alone while the pipeline still runs in its own order.
        for (exchange::FaseImportazione& fase : fasi.quoteParte) {
            fase.esegui = [](exchange::CorsaImportazione&) { return true; };
        }
        fasi.importaQuoteParte.esegui = [](exchange::CorsaImportazione&) { return true; };
        return exchange::EseguiImport(corsa, {percorso, false, false}, fasi);
    }
    QString percorso;
};

TEST_F(ImportaNote, DocumentiENoteDallaStessaFile)
{
    Risposte({platform::Risposta::Ok, platform::Risposta::Ok, platform::Risposta::Annulla});
    ASSERT_EQ(Importa(), exchange::EsitoImportazione::Completata);
    // NC-1 pointed to 000001 in the file and ends up on 000042, the number that F-1 got in this
    // same import. F-1 keeps 122.00 - 12.20 = 109.80, and F-2 stays whole because its note was
    // refused.
    EXPECT_EQ(Valore("SELECT group_concat(r, ';') FROM (SELECT ProgrGiustificativo || '|' || NumFattura || '|' || "
                     "ImportoTotaleEuro || '|' || ImportoRimanenteEuro || '|' || "
                     "ifnull(Accredito_ProgrGiustificativo, '') AS r FROM Giustificativi ORDER BY "
                     "ProgrGiustificativo)")
                  .toString(),
              "000041|LOCALE|100.0|100.0|;000042|F-1|122.0|109.8|;000043|F-2|122.0|122.0|;"
              "000044|NC-1|12.2|0.0|000042");
    const QStringList log = RigheLog();
    // contains compares whole log lines, so the spaces and the wording must match exactly.
    EXPECT_TRUE(log.contains("    Errori relativi alle Note di Accredito     "));
    EXPECT_TRUE(log.contains("Num Riga:5/ - 14- L'importo della nota supera la disponibilità."));
    EXPECT_TRUE(log.contains("Num Riga:6/ - 10- Il codice tipo giustificativo deve essere = 4"));
    EXPECT_TRUE(log.contains("Numero record Note Accredito (Tipo #B#): 3"));
    EXPECT_TRUE(log.contains("Numero record Note Accredito Importati : 1"));
    EXPECT_TRUE(log.contains("Numero record Note Accredito Scartati  : 2"));
    EXPECT_TRUE(log.contains("Numero record Giustificativi Importati : 2"));
    // Two documents and one note; the two refused notes are not counted.
    EXPECT_TRUE(log.contains("Numero record acquisiti: 3"));
}

// Lines that give a document or a credit note a second time are listed in the log, and the
// document is merged once.
TEST_F(ImportaNote, RigheRipetuteElencateNelLog)
{
    percorso = ScriviFile({prova::RigaZ(), RigaA(), RigaA(), RigaB(), RigaB(), prova::RigaZ()});
    Risposte({platform::Risposta::Ok, platform::Risposta::Ok, platform::Risposta::Annulla});
    ASSERT_EQ(Importa(), exchange::EsitoImportazione::Completata);
    // The remainder 109.8 shows that the repeated note was deducted once: a second 12.20 would
    // have left 97.6.
    EXPECT_EQ(RigheQuery("SELECT ProgrGiustificativo, NumFattura, ImportoRimanenteEuro FROM Giustificativi "
                         "ORDER BY ProgrGiustificativo"),
              (QStringList{"000041|LOCALE|100.0", "000042|F-1|109.8", "000043|NC-1|0.0"}));
    const QStringList log = RigheLog();
    EXPECT_TRUE(log.contains("Num Riga:3/ - 8- Giustificativo già presente nel file alla riga 2."));
    EXPECT_TRUE(log.contains("Num Riga:5/ - 8- Nota di accredito già presente nel file alla riga 4."));
    EXPECT_TRUE(log.contains("Numero record Giustificativi Importati : 1"));
    EXPECT_TRUE(log.contains("Numero record Giustificativi Scartati  : 1"));
    EXPECT_TRUE(log.contains("Numero record Note Accredito Importati : 1"));
    EXPECT_TRUE(log.contains("Numero record Note Accredito Scartati  : 1"));
}

// A statement failing in any stage leaves every table as it was.
TEST_F(ImportaNote, UnIstruzioneCheFallisceLasciaTuttoComEra)
{
    // RAISE(ABORT) cancels only the failing statement and leaves the transaction open with its
    // earlier changes. The rows written before the fault therefore disappear only if the import
    // itself rolls back.
    const std::vector<std::pair<const char*, const char*>> guasti = {
        {"documenti", "CREATE TRIGGER guasto BEFORE INSERT ON Giustificativi WHEN NEW.TipoGiustif = 1 "
                      "BEGIN SELECT RAISE(ABORT, 'guasto'); END"},
        {"note", "CREATE TRIGGER guasto BEFORE INSERT ON Giustificativi WHEN NEW.TipoGiustif = 4 "
                 "BEGIN SELECT RAISE(ABORT, 'guasto'); END"},
        {"parte libera", "CREATE TRIGGER guasto BEFORE UPDATE OF ImportoRimanenteEuro ON Giustificativi "
                         "BEGIN SELECT RAISE(ABORT, 'guasto'); END"},
        {"staging", "CREATE TRIGGER guasto BEFORE INSERT ON GIUSTIFICATIVI_PROVV WHEN NEW.TipoGiustif = 4 "
                    "BEGIN SELECT RAISE(ABORT, 'guasto'); END"},
        // Last: the table stays dropped.
        {"controlli", "DROP TABLE CorsiPartner"},
    };
    for (const auto& [nome, sql] : guasti) {
        SCOPED_TRACE(nome);
        // All the triggers share one name, so the old one must go before the next is created. In
        // the last round this also makes the dropped table the only fault.
        Esegui("DROP TRIGGER IF EXISTS guasto");
        Esegui(sql);
        c.messaggi.Azzera();
        // Taken after the fault is installed, so that the missing table is already part of the
        // state to be compared.
        const auto prima = Contenuto();
        const exchange::EsitoImportazione esito = Importa();
        EXPECT_NE(esito, exchange::EsitoImportazione::Completata);
        EXPECT_EQ(Contenuto(), prima);
        // The copy of the import file lies outside the database and no rollback would remove it,
        // so it is checked on its own.
        EXPECT_FALSE(QFile::exists(CopiaImport()));
    }
}

} // namespace
