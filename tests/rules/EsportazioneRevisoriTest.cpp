/*
 * Exports the cost shares of the current activity to a '#'-separated text file, then checks the
 * bytes written, the value returned and the messages shown. The fixture fills a small database
 * through Esegui and Quota; the tests then adjust rows, current activity or the user's answer
 * before calling the rule, and Contenuto reads the result back from the program folder. The
 * returned text tells the outcomes apart: the file name on success, "annulla" when overwriting is
 * declined, an empty text on error. The last test covers the separate check on the workbook
 * template.
 */
#include "rules/EsportazioneRevisori.h"

#include <QDir>
#include <QFile>

#include "ProgettoDiProva.h"
#include "support/LocaleTemporaneo.h"

namespace {

using platform::Risposta;
using prova::ProgettoDiProva;
using supporto::LocaleTemporaneo;

class EsportazioneRevisori : public ProgettoDiProva
{
protected:
    EsportazioneRevisori()
    {
        // The literal stands for 2018/A\7. Neither separator may end up in a file name, so the
        // tests expect both turned into hyphens: Export2018-A-7.txt.
        c->NumPratica = "2018/A\\7";
        Esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('Z', 9001, 'ENTE')");
        Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, NumPratica) VALUES (10, 'Z', 9001, "
               "'2018/A\\7'), "
               "(11, 'Z', 9001, '2018/A\\7')");
        Esegui("INSERT INTO ModPag (CodPag, DesPagVideo, DesPagStampa) VALUES (1, 'BONIFICO', 'BONIFICO "
               "BANCARIO')");
        Esegui("INSERT INTO MacroVoci_Costo (Cod_MacroVoce, Descrizione) VALUES (17, 'PROGETTAZIONE'), (21, "
               "'DOCENZA')");
        Esegui("INSERT INTO Voci_Costo_QuoteParte VALUES (17, 1, 'IDEAZIONE'), (21, 41, 'DOCENTI')");
        Esegui(
            "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, Descrizione, "
            "NumFattura, Data, Riferimento, DataQuietanza, ImponibileTotEuro, IVATotEuro, AltriOneriEuro, "
            "ImportoTotaleEuro, CodPag, GrupOpePartner, OperatorePartner, DenominazioneSede) VALUES "
            "('Z', 9001, '000007', 1, 'CONSULENZA', 'F-12', '2019-02-03', 'STUDIO ROSSI', '2019-03-04', "
            "1234.5, "
            "271.59, 0, 1506.09, 1, 'B', 12, 'SEDE B'), "
            "('Z', 9001, '000000', 3, 'FORFAIT', '', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, "
            "NULL), "
            "('Z', 9001, '000003', 2, 'CEDOLINO', NULL, NULL, 'MARIO', NULL, NULL, NULL, NULL, 800, NULL, "
            "NULL, "
            "NULL, NULL)");
        // The order of these calls matters: the fourth field of the expected rows (2, 4 and 1)
        // matches the position of the call that added the share. A Quota inserted ahead of them
        // would shift those numbers. The third call, on document 000000, gives no row in the file.
        Quota("000007", 1, nullptr, 21, 41, 1000.5, 999.25);
        Quota("000007", 1, nullptr, 17, 1, 234.0);
        Quota("000000", 3, nullptr, 17, 1, 50.0);
        Quota("000003", 2, nullptr, 21, 41, 800.0, QVariant(), 10, "2019-1");
        // Belongs to activity 11, so it must stay out of the export of activity 10.
        Quota("000003", 2, nullptr, 17, 1, 1.0, QVariant(), 11);
        // Touches only item 21 of document 000007. Its row therefore ends in "2#S#N#N#", while
        // item 17 of the same document ends in empty fields.
        Esegui("UPDATE QuoteParte SET Delegata = 'S', CostoPersonale = 'N', Cofinanziamento = 'N', "
               "NumDocVidimati = 2 "
               "WHERE ProgrGiustificativo = '000007' AND Cod_MacroVoce = 21");
    }
    // The marker keeps a file that cannot be opened distinct from an empty one; the test without
    // shares relies on both results.
    QByteArray Contenuto(const QString& nome)
    {
        QFile file(c->PercorsoInCartellaProgramma(nome));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<manca>");
    }
};

} // namespace

TEST_F(EsportazioneRevisori, RigheEsatteInOrdineDiVoceSuMacchinaItaliana)
{
    LocaleTemporaneo italia(LocaleTemporaneo::Italia());
    EXPECT_EQ(rules::EsportaQuoteParte(c.ctx()), "Export2018-A-7.txt");
    // Rows go by cost item first, then by document: 17, then 21 with 000003 before 000007. Under
    // the Italian locale document amounts take a comma ("1234,5") and dates start with the day,
    // but share amounts keep the point ("1000.5"). A zero is written as "0", a NULL as an empty
    // field, and a document without partner starts with "-".
    const QByteArray atteso =
        "B-12#SEDE B#FATTURA#2#000007#10#17#PROGETTAZIONE#1#IDEAZIONE#F-12#CONSULENZA#03/02/2019#STUDIO "
        "ROSSI#"
        "04/03/2019#1234,5#271,59#0#1506,09#BONIFICO BANCARIO#234######\r\n"
        "-##CEDOLINO#4#000003#10#21#DOCENZA#41#DOCENTI##CEDOLINO##MARIO#####800##800######\r\n"
        "B-12#SEDE B#FATTURA#1#000007#10#21#DOCENZA#41#DOCENTI#F-12#CONSULENZA#03/02/2019#STUDIO "
        "ROSSI#04/03/2019#"
        "1234,5#271,59#0#1506,09#BONIFICO BANCARIO#1000.5#999.25#2#S#N#N#\r\n";
    EXPECT_EQ(Contenuto("Export2018-A-7.txt").toStdString(), QString::fromLatin1(atteso).toStdString());
}

TEST_F(EsportazioneRevisori, SovrascritturaSoloSeConfermata)
{
    QFile vecchio(c->PercorsoInCartellaProgramma("Export2018-A-7.txt"));
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("precedente");
    vecchio.close();
    // The answer is set before the call because the question is asked while the export runs.
    c.messaggi.Rispondi(Risposta::No);
    EXPECT_EQ(rules::EsportaQuoteParte(c.ctx()), "annulla");
    EXPECT_EQ(Contenuto("Export2018-A-7.txt"), "precedente");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Conferma esportazione?");
    EXPECT_EQ(
        c.messaggi.Ultimo().testo.toStdString(),
        "E' stata rilevata la presenza di una precedente elaborazione.\r\nConfermando l'elaborazione il "
        "precedente file Export2018-A-7.txt verrà sovrascritto. Procedere?");
    EXPECT_EQ(c.messaggi.Ultimo().pulsanti, platform::Pulsanti::SiNo);
    c.messaggi.Rispondi(Risposta::Si);
    EXPECT_EQ(rules::EsportaQuoteParte(c.ctx()), "Export2018-A-7.txt");
    EXPECT_TRUE(Contenuto("Export2018-A-7.txt").startsWith("B-12#"));
}

TEST_F(EsportazioneRevisori, SenzaQuoteUnFileVuotoEUnErroreNonLasciaFileTroncati)
{
    c->IdAttivita = 11;
    // Only the share of activity 11 goes; those of activity 10 remain, so an empty file also shows
    // that they are not exported here.
    Esegui("DELETE FROM QuoteParte WHERE IdAttivita = 11");
    EXPECT_EQ(rules::EsportaQuoteParte(c.ctx()), "Export2018-A-7.txt");
    EXPECT_EQ(Contenuto("Export2018-A-7.txt"), "");

    // A new number gives a new file name, so no earlier export exists and no confirmation gets in
    // the way of the error.
    c->NumPratica = "P1";
    Esegui("DROP VIEW Qry_RiepilogoQuoteParte");
    EXPECT_EQ(rules::EsportaQuoteParte(c.ctx()), "");
    EXPECT_EQ(Contenuto("ExportP1.txt"), "<manca>");
    const QString testo = c.messaggi.Ultimo().testo;
    EXPECT_TRUE(testo.startsWith("Si è verificato il seguente errore \r\n")) << testo.toStdString();
    EXPECT_TRUE(testo.endsWith("\r\nNon è stato possibile creare il file .xlsx per la pratica P1Contattare "
                               "l'assistenza tecnica riportando questo messaggio"))
        << testo.toStdString();
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "TORVEXIN");
    EXPECT_TRUE(QDir(c->CartellaProgramma()).entryList({"*.tmp*", "*~*"}, QDir::Files).isEmpty());
}

TEST_F(EsportazioneRevisori, ModelloDelleCartelleDeiRevisori)
{
    EXPECT_FALSE(rules::VerificaFileRevisori(c.ctx()));
    const QString cartella = c->CartellaProgramma();
    EXPECT_EQ(c.messaggi.Ultimo().testo.toStdString(),
              ("Il file 'RiservatoAiRevisoriQV.xlsx' necessario per effettuare l'esportazione dei dati non è "
               "presente "
               "nella cartella " +
               cartella +
               "\r\nNon è possibile precedere alla esportazione dei dati.\r\nRecuperare "
               "il file (presente nella patch di aggiornamento) ed inserirlo nella cartella " +
               cartella + "\r\nquindi rieseguire l'operazione")
                  .toStdString());
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "TORVEXIN");
    // A file that is no workbook: false and no message.
    QFile finto(c->PercorsoInCartellaProgramma(rules::NomeModelloRevisori));
    ASSERT_TRUE(finto.open(QIODevice::WriteOnly));
    finto.write("xls di una volta");
    finto.close();
    // Clears the message of the first call, so that the empty list below speaks for the second
    // call alone.
    c.messaggi.Azzera();
    EXPECT_FALSE(rules::VerificaFileRevisori(c.ctx()));
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    // QFile::copy refuses to replace an existing file, so the false workbook has to go first.
    ASSERT_TRUE(QFile::remove(finto.fileName()));
    ASSERT_TRUE(QFile::copy(ORVALDA_CARTELLA_RISORSE "/RiservatoAiRevisoriQV.xlsx", finto.fileName()));
    EXPECT_TRUE(rules::VerificaFileRevisori(c.ctx()));
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}
