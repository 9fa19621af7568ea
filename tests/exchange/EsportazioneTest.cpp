#include "exchange/Esportazione.h"

#include <cerrno>

#include "EsportazioneDiProva.h"
#include "exchange/ControlloFileImport.h"
#include "exchange/StagingGiustificativi.h"
#include "exchange/ValidatoriImport.h"
#include "platform/Percorsi.h"
#include "support/FileDiProva.h"
#include "support/FinestreDiProva.h"
#include "support/LocaleTemporaneo.h"

namespace {

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;
using prova::NomeAtteso;

class Esportazione : public prova::EsportazioneDiProva
{
protected:
    QString Destinazione() const { return destinazione.filePath(NomeAtteso); }
    QString NelleDati() const { return QDir(cartellaDati).filePath(NomeAtteso); }
    // The lines of the file the fixture's project gives, with the work tables built as the export
    // builds them.
    QList<QByteArray> Righe()
    {
        exchange::CreaTabelleExport(db(), c->NumPratica);
        exchange::EliminaDoppioni(db());
        const QByteArray testo =
            exchange::TestoFileExport(db(), exchange::SelezioneCorrenteExport(*c), QStringLiteral("2"));
        exchange::EliminaTabelleExport(db());
        QList<QByteArray> righe = testo.split('\n');
        righe.removeLast();
        return righe;
    }
    int TabelleTemporanee() { return Valore("SELECT count(*) FROM sqlite_temp_master").toInt(); }
    QString TestoEsportato(const QString& cartella) const
    {
        return "Esportazione effettuata.\r\n\r\nIl file <" + NomeAtteso +
               "> è stato salvato nella cartella : \r\n\r\n" + exchange::CartellaConSeparatore(cartella);
    }
};

// The whole file byte for byte, whatever the machine's number and date format; written in the data
// folder, copied into the chosen folder and removed from the data folder after the message.
TEST_F(Esportazione, FileAttesoByteAByte)
{
    for (const QLocale& locale :
         {supporto::LocaleTemporaneo::Italia(), supporto::LocaleTemporaneo::RegnoUnito()}) {
        supporto::LocaleTemporaneo macchina(locale);
        c.messaggi.Azzera();
        ASSERT_TRUE(exchange::EsportaInCartella(*c, destinazione.path()));
        EXPECT_EQ(Byte(Destinazione()), prova::FileAtteso()) << locale.name().toStdString();
        supporto::ExpectMessaggio(c.messaggi, TestoEsportato(destinazione.path()), "Esportazione",
                                  Icona::Informazione);
        // A second export into the same folder replaces the file without a question.
        EXPECT_EQ(c.messaggi.Mostrati().size(), 1u);
    }
    EXPECT_EQ(c->FileTrasmissione, NomeAtteso);
    EXPECT_EQ(c->NumInstall, "2");
    EXPECT_TRUE(FileDati().isEmpty()) << FileDati().join(", ").toStdString();
    EXPECT_EQ(TabelleTemporanee(), 0);
    // The file holds personal data.
    EXPECT_EQ(QFile::permissions(Destinazione()), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadUser | QFileDevice::WriteUser);
}

// The file the export writes passes the import's file checks and its document lines are staged
// without refusal in another installation, but for the document without holder, which the import
// refuses as it refuses any. The flat-rate document "000000" is set aside, not staged.
TEST_F(Esportazione, GiroCompletoVersoUnAltraInstallazione)
{
    ASSERT_TRUE(exchange::EsportaInCartella(*c, destinazione.path()));
    const exchange::EsameFile esame = exchange::EsaminaFileImport(Destinazione());
    EXPECT_TRUE(esame.separatoriCorretti);
    EXPECT_TRUE(esame.campi.corretto);
    EXPECT_EQ(esame.campi.righe, 11);
    EXPECT_EQ(esame.campi.record, 9);

    struct AltraInstallazione : prova::ImportazioneDiProva
    {
        void TestBody() override {}
        using prova::ImportazioneDiProva::c;
        using prova::ImportazioneDiProva::corsa;
        using prova::ImportazioneDiProva::db;
        using prova::ImportazioneDiProva::Prepara;
        using prova::ImportazioneDiProva::Risposte;
        using prova::ImportazioneDiProva::stato;
    } altra;
    altra.Prepara(Destinazione());
    altra.Risposte({Risposta::Ok, Risposta::Ok}); // the safety copy's two boxes
    ASSERT_TRUE(exchange::ControllaFileImport(altra.corsa));
    EXPECT_EQ(altra.stato.NumPraticaImport, "12/2016");
    EXPECT_EQ(altra.stato.NumProgrImport, 2);
    ASSERT_TRUE(exchange::Carica_Dati_In_Appoggio_Giustificativi(altra.corsa));
    EXPECT_EQ(altra.stato.contatori.NumRecordA, 2);
    EXPECT_EQ(altra.stato.RigheForfait, QList<qint64>{2});
    QStringList staged;
    platform::Istruzione righe(
        altra.db(), "SELECT NUM_RIGA, ProgrGiustificativo, TipoGiustif, NumFattura, Data, Descrizione, "
                    "DataQuietanza, ImponibileTotEuro, IVATotEuro, ERRORE FROM GIUSTIFICATIVI_PROVV "
                    "ORDER BY NUM_RIGA");
    while (righe.Avanza()) {
        QStringList valori;
        for (int i = 0; i < righe.NumeroColonne(); ++i) {
            valori << (righe.EnNullo(i) ? QStringLiteral("<NULL>") : righe.Testo(i));
        }
        staged << valori.join('|');
    }
    EXPECT_EQ(
        staged,
        QStringList({"3|000001|1|FT 12|2023-03-15|Noleggio macchina per caffè|2023-03-20|1000.0|"
                     "220.0|<NULL>",
                     "4|000002|2|CED 1|2023-02-28|Stipendio docente|<NULL>|1500.0|<NULL>|"
                     "22- Gruppo operatore partner errato"}));
}

TEST_F(Esportazione, ProgettoSenzaQuoteDueRigheZ)
{
    const QByteArray testata = "#Z#,#71#,#2016#,#A#,#123#,#12/2016#,#2#\r\n";
    Esegui("DELETE FROM QuoteParte WHERE IdAttivita IN (5, 7)");
    ASSERT_TRUE(exchange::EsportaInCartella(*c, destinazione.path()));
    EXPECT_EQ(Byte(Destinazione()), testata + testata);

    // No project chosen: the same two lines, with an empty project.
    c->NumPratica.clear();
    ASSERT_TRUE(exchange::EsportaInCartella(*c, destinazione.path()));
    EXPECT_EQ(Byte(destinazione.filePath("TORVEXIN_71_2016__2.A123")),
              "#Z#,#71#,#2016#,#A#,#123#,##,#2#\r\n#Z#,#71#,#2016#,#A#,#123#,##,#2#\r\n");
}

// Amounts to the cent, half away from zero, "." whatever the locale, "-" in front; an empty one
// "0.00", the only form in which the import of any installation reads an amount.
TEST_F(Esportazione, Importi)
{
    const std::vector<std::pair<QVariant, QByteArray>> casi = {
        {1234.5, "1234.50"},
        {0.0, "0.00"},
        {-12.3, "-12.30"},
        {2.675, "2.68"},
        {-2.675, "-2.68"},
        {0.005, "0.01"},
        {99999999999.99, "99999999999.99"},
        {1e-9, "0.00"},
        {QVariant(), "0.00"},
        {QStringLiteral(""), "0.00"},
        {QStringLiteral(" "), "0.00"},
    };
    for (const QLocale& locale : supporto::LocaleTemporaneo::Macchine()) {
        supporto::LocaleTemporaneo macchina(locale);
        for (const auto& [importo, atteso] : casi) {
            Esegui("UPDATE Giustificativi SET ImponibileTotEuro = ? WHERE ProgrGiustificativo = '000001'",
                   {importo});
            Esegui("UPDATE QuoteParte SET QuotaParteEuro = ? WHERE ProgrGiustificativo = '000002'",
                   {importo});
            const QList<QByteArray> righe = Righe();
            ASSERT_EQ(righe.size(), 11);
            EXPECT_EQ(righe[2].split(',').value(16), "#" + atteso + "#") << importo.toString().toStdString();
            EXPECT_EQ(righe[8],
                      "#C#,#71#,#2016#,#A#,#123#,#12/2016#,#2#,#000002#,#29#,#1#,#" + atteso + "#\r");
        }
    }
}

// Documents and credit notes go in the order of their numbers, whatever the order they were
// stored in.
TEST_F(Esportazione, DocumentiInOrdineDiNumero)
{
    Documento("000012", 1, {{"NumFattura", "FT 12B"}});
    Documento("000010", 4, {{"NumFattura", "NC 12B"}, {"Accredito_ProgrGiustificativo", "000012"}});
    Documento("000011", 1, {{"NumFattura", "FT 11B"}});
    Documento("000009", 4, {{"NumFattura", "NC 11B"}, {"Accredito_ProgrGiustificativo", "000011"}});
    Quota("000012", 7, 17, 1, 10.0);
    Quota("000011", 7, 17, 1, 10.0);
    QStringList documenti;
    for (const QByteArray& riga : Righe()) {
        const QList<QByteArray> campi = riga.split(',');
        if (riga.startsWith("#A#") || riga.startsWith("#B#")) {
            documenti << QString::fromLatin1(campi.value(0) + campi.value(7));
        }
    }
    EXPECT_EQ(documenti, (QStringList{"#A##000000#", "#A##000001#", "#A##000002#", "#A##000011#", "#A##000012#",
                                      "#B##000003#", "#B##000009#", "#B##000010#"}));
    EXPECT_EQ(TabelleTemporanee(), 0);
}

TEST_F(Esportazione, NomeDelFile)
{
    const std::vector<std::tuple<QString, QString, QString, QString>> casi = {
        {"12/2016", "71", "123", "TORVEXIN_71_2016_12-2016_2.A123"},
        {"12/2016\\b", " 071", "00123", "TORVEXIN_71_2016_12-2016-b_2.A123"},
        {"1234/A1", "3", "567", "TORVEXIN_3_2016_1234-A1_2.A567"},
        {"PRJ 7.b", "71", "123", "TORVEXIN_71_2016_PRJ 7.b_2.A123"},
    };
    for (const auto& [pratica, direttiva, operatore, atteso] : casi) {
        c->NumPratica = pratica;
        c->CodDiret = direttiva;
        c->Operatore = operatore;
        EXPECT_EQ(exchange::NomeAllegato(*c, exchange::SelezioneCorrenteExport(*c)), atteso);
    }
    // The project keeps its slashes inside the lines.
    c->NumPratica = "12/2016\\b";
    Esegui("UPDATE Corsi SET NumPratica = ? WHERE NumPratica = '12/2016'", {c->NumPratica});
    c->CodDiret = "71";
    c->Operatore = "123";
    EXPECT_TRUE(Righe().value(0).startsWith("#Z#,#71#,#2016#,#A#,#123#,#12/2016\\b#,#2#"));
}

// The folder as the message shows it: one separator at its end, the root's own included.
TEST(CartellaEsportazione, UnSoloSeparatoreFinale)
{
    const QString s = QDir::separator();
    EXPECT_EQ(exchange::CartellaConSeparatore("/"), s);
    EXPECT_EQ(exchange::CartellaConSeparatore("/tmp/export"), s + "tmp" + s + "export" + s);
    EXPECT_EQ(exchange::CartellaConSeparatore("/tmp/export/"), s + "tmp" + s + "export" + s);
}

// Without installation number: the error box, then nothing more; no file anywhere.
TEST_F(Esportazione, SenzaInstallazione)
{
    Esegui("DELETE FROM Installazione");
    c->FileTrasmissione = "VECCHIO";
    EXPECT_FALSE(exchange::EsportaInCartella(*c, destinazione.path()));
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    supporto::ExpectMessaggio(
        c.messaggi,
        "3021 - Nessun record corrente: la tabella Installazione non contiene il numero "
        "d'installazione.",
        "TORVEXIN", Icona::Nessuna);
    EXPECT_EQ(c->FileTrasmissione, "");
    EXPECT_TRUE(FileDati().isEmpty());
    EXPECT_TRUE(QDir(destinazione.path()).isEmpty());
    EXPECT_EQ(TabelleTemporanee(), 0);
}

// A text the file cannot carry refuses the export, naming the document and the field; nothing is
// written anywhere.
TEST_F(Esportazione, ValoreCheIlFileNonPuoPortare)
{
    const QString inizio = "Esportazione non effettuata.\r\n\r\nIl record ";
    const std::vector<std::tuple<QString, QString, QString, QString>> casi = {
        {"Descrizione", "000001", "Caffè #2",
         "A (giustificativo 000001) non può essere scritto: il campo 12 (Descrizione) contiene il carattere "
         "\"#\", "
         "che nel file di scambio separa i campi."},
        {"NumFattura", "000003", "NC\r\n1",
         "B (nota di accredito 000003) non può essere scritto: il campo 11 (NumFattura) contiene un ritorno "
         "a "
         "capo."},
        {"Riferimento", "000002", "ROSSI Ω",
         "A (giustificativo 000002) non può essere scritto: il campo 14 (Riferimento) contiene il carattere "
         "\"Ω\", "
         "che il file di scambio (codifica windows-1252) non può rappresentare."},
        // The import refuses a control character inside a field: the export does not write one.
        {"Descrizione", "000002", QStringLiteral("MAT") + QChar(0) + "ERIALE",
         "A (giustificativo 000002) non può essere scritto: il campo 12 (Descrizione) contiene un carattere di "
         "controllo (codice 0), che il file di scambio non ammette."},
        {"RiferimentoSede", "000003", "MARIO\tROSSI",
         "B (nota di accredito 000003) non può essere scritto: il campo 31 (RiferimentoSede) contiene un "
         "carattere di controllo (codice 9), che il file di scambio non ammette."},
        {"Data", "000000", "31/02/2023",
         "A (giustificativo 000000) non può essere scritto: il campo 11 (Data) contiene un valore che non si "
         "può "
         "leggere (\"31/02/2023\")."},
    };
    for (const auto& [colonna, progr, valore, atteso] : casi) {
        Esegui("UPDATE Giustificativi SET " + colonna + " = ? WHERE ProgrGiustificativo = ?",
               {valore, progr});
        c.messaggi.Azzera();
        EXPECT_FALSE(exchange::EsportaInCartella(*c, destinazione.path()));
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
        supporto::ExpectMessaggio(c.messaggi, inizio + atteso, "TORVEXIN", Icona::Esclamazione);
        EXPECT_TRUE(FileDati().isEmpty());
        EXPECT_TRUE(QDir(destinazione.path()).isEmpty());
        EXPECT_EQ(c->FileTrasmissione, "");
        Esegui("UPDATE Giustificativi SET " + colonna + " = 'X' WHERE ProgrGiustificativo = ?", {progr});
    }
    // A project number holding "#" is refused on the header already.
    c->NumPratica = "12#2016";
    Esegui("UPDATE Corsi SET NumPratica = ? WHERE NumPratica = '12/2016'", {c->NumPratica});
    EXPECT_FALSE(exchange::EsportaInCartella(*c, destinazione.path()));
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith(inizio +
                                                     "Z (pratica 12#2016) non può essere scritto: il "
                                                     "campo 6 (NumPratica)"));
    EXPECT_TRUE(FileDati().isEmpty());
}

// A write that fails in the data folder leaves no file there; a copy the chosen folder refuses keeps
// the complete file in the data folder, and the next export asks before replacing it.
TEST_F(Esportazione, ScritturaFallita)
{
    c->SondaFile = [](const QString& passo, const QString&) { return passo == "scrittura" ? ENOSPC : 0; };
    EXPECT_FALSE(exchange::EsportaInCartella(*c, destinazione.path()));
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("61 - ")) << c.messaggi.Ultimo().testo.toStdString();
    EXPECT_TRUE(FileDati().isEmpty()) << FileDati().join(", ").toStdString();
    EXPECT_TRUE(QDir(destinazione.path()).isEmpty());
    EXPECT_EQ(c->FileTrasmissione, "");

    const QString cartella = destinazione.path();
    c->SondaFile = [cartella](const QString& passo, const QString& percorso) {
        return passo == "scrittura" && percorso.startsWith(cartella) ? EACCES : 0;
    };
    c.messaggi.Azzera();
    EXPECT_FALSE(exchange::EsportaInCartella(*c, destinazione.path()));
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Errore sul floppy disk");
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Esclamazione);
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Errore 70\r\n"))
        << c.messaggi.Ultimo().testo.toStdString();
    EXPECT_TRUE(QDir(destinazione.path()).isEmpty());
    EXPECT_EQ(Byte(NelleDati()), prova::FileAtteso());
    EXPECT_EQ(c->FileTrasmissione, NomeAtteso);

    c->SondaFile = {};
    c.messaggi.Azzera();
    c.messaggi.Rispondi(Risposta::Si);
    ASSERT_TRUE(exchange::EsportaInCartella(*c, destinazione.path()));
    EXPECT_EQ(c.messaggi.Mostrati().front().titolo, "Sovrascrittura");
    EXPECT_EQ(Byte(Destinazione()), prova::FileAtteso());
    EXPECT_TRUE(FileDati().isEmpty());
}

// A chosen folder the copy cannot reach is named in Italian, with what is wrong with it; the
// complete file stays in the data folder.
TEST_F(Esportazione, CartellaSceltaNonRaggiungibile)
{
    const QString file = QDir(destinazione.path()).filePath("un file");
    supporto::ScriviByte(file, "x");
    const QString mancante = QDir(destinazione.path()).filePath("mancante");
    struct Caso
    {
        QString cartella;
        QString motivo;
    };
    const Caso casi[] = {
        {file, "il percorso scelto non è una cartella."},
        {mancante, "la cartella non esiste."},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.cartella.toStdString());
        QFile::remove(NelleDati());
        c.messaggi.Azzera();
        EXPECT_FALSE(exchange::EsportaInCartella(*c, caso.cartella));
        supporto::ExpectMessaggio(c.messaggi,
                                  "Errore 75\r\nImpossibile copiare il file " + NomeAtteso + " nella cartella " +
                                      supporto::Nativo(caso.cartella) + "/: " + caso.motivo,
                                  "Errore sul floppy disk", Icona::Esclamazione);
        EXPECT_EQ(Byte(NelleDati()), prova::FileAtteso());
    }
    // A folder that refuses the write: the folder named, the reason in Italian.
    const QString cartella = destinazione.path();
    c->SondaFile = [cartella](const QString& passo, const QString& percorso) {
        return passo == "scrittura" && percorso.startsWith(cartella) ? EACCES : 0;
    };
    QFile::remove(NelleDati());
    c.messaggi.Azzera();
    EXPECT_FALSE(exchange::EsportaInCartella(*c, cartella));
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Errore 70\r\nImpossibile copiare il file " + NomeAtteso +
                                                     " nella cartella " + supporto::Nativo(cartella) +
                                                     "/: Permesso negato: impossibile scrivere il file "))
        << c.messaggi.Ultimo().testo.toStdString();
}

// Exported into the data folder itself, the file stays there; the next export asks before
// replacing it, and No writes and shows nothing more.
TEST_F(Esportazione, NellaCartellaDati)
{
    ASSERT_TRUE(exchange::EsportaInCartella(*c, cartellaDati));
    supporto::ExpectMessaggio(c.messaggi, TestoEsportato(cartellaDati), "Esportazione", Icona::Informazione);
    EXPECT_EQ(FileDati(), QStringList{NomeAtteso});
    EXPECT_EQ(Byte(NelleDati()), prova::FileAtteso());

    Esegui("DELETE FROM QuoteParte");
    c.messaggi.Azzera();
    c.messaggi.Rispondi(Risposta::No);
    EXPECT_FALSE(exchange::EsportaInCartella(*c, destinazione.path()));
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    supporto::ExpectMessaggio(c.messaggi,
                              "Esiste già un file " + platform::PercorsoNativo(NelleDati()) +
                                  " nella cartella \r\n\r\nsovrascriverlo?",
                              "Sovrascrittura", Icona::Nessuna, Pulsanti::SiNo);
    EXPECT_EQ(Byte(NelleDati()), prova::FileAtteso());
    EXPECT_TRUE(QDir(destinazione.path()).isEmpty());
    EXPECT_EQ(c->FileTrasmissione, "");
    EXPECT_EQ(TabelleTemporanee(), 0);
}

class EsportazioneDebug : public prova::EsportazioneDiProva
{
protected:
    EsportazioneDebug() : prova::EsportazioneDiProva({"DEBUG"}) {}
};

// In debug mode the row counts show before and after the removal of duplicates, and a failed write
// is tried once more after its message.
TEST_F(EsportazioneDebug, ConteggiERipresa)
{
    int scritture = 0;
    c->SondaFile = [&scritture](const QString& passo, const QString&) {
        return passo == "scrittura" && ++scritture == 1 ? EIO : 0;
    };
    ASSERT_TRUE(exchange::EsportaInCartella(*c, destinazione.path()));
    const QString conteggi = "ExportTipoA - numero record = 3\r\nExportTipoB - numero record = 1\r\n"
                             "ExportTipoC - numero record = 5\r\n";
    const auto& mostrati = c.messaggi.Mostrati();
    ASSERT_EQ(mostrati.size(), 4u);
    EXPECT_EQ(mostrati[0].testo, conteggi);
    EXPECT_EQ(mostrati[1].testo, conteggi);
    EXPECT_TRUE(mostrati[2].testo.startsWith("57 - ")) << mostrati[2].testo.toStdString();
    EXPECT_EQ(mostrati[3].titolo, "Esportazione");
    EXPECT_EQ(Byte(destinazione.filePath(NomeAtteso)), prova::FileAtteso());

    // A write that keeps failing is tried twice in all.
    c->SondaFile = [](const QString& passo, const QString&) { return passo == "scrittura" ? EIO : 0; };
    c.messaggi.Azzera();
    EXPECT_FALSE(exchange::EsportaInCartella(*c, destinazione.path()));
    EXPECT_EQ(c.messaggi.Mostrati().size(), 4u);
}

} // namespace
