/*
 * Tests the download of a project's instalments: a login, one request to the service, then the
 * merge of the text rows received into PraticaRata. Each test compares the whole table with what
 * it expects or with a copy taken beforehand. A good answer changes only the rows of the current
 * project, whereas a failure at any step must leave the table exactly as it was and tell the user.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "PraticaVerbale.h"
#include "auditor/RatePratica.h"
#include "support/GuastiDiProva.h"

namespace {

using strumenti::Comportamento;

class RatePraticaTest : public prova::PraticaVerbale
{
protected:
    // The project's row has the same type and number, A and 1, as the first one downloaded below,
    // so the merge has to overwrite it and not add a second. The row of ALTRA must survive every
    // test.
    RatePraticaTest()
    {
        Esegui("INSERT INTO PraticaRata (NumPratica, TipoRata, ProgrRata, DataStampaMandato, ImportoRata, "
               "IdConvenzione) VALUES (?, 'A', 1, '2018-01-01', 1, 1), ('ALTRA', 'A', 1, '2018-01-01', 9, 9)",
               {pratica});
    }
    // The fixed order makes two readings comparable as plain lists.
    QStringList Rate() { return Righe("SELECT * FROM PraticaRata ORDER BY NumPratica, TipoRata, ProgrRata"); }
};

TEST_F(RatePraticaTest, IlFileDelloScaricoAggiornaLeRateDellaPratica)
{
    // Fields are wrapped in # and separated by commas. On the way to the table 15/11/2018 becomes
    // 2018-11-15, 4000.50 becomes 4000.5 and the empty amount of the second row becomes 0.
    s.servizi.Verbale.ImpostaRigheRate({"#DEMO-55-2018-001#,#A#,#1#,#15/11/2018#,#4000.50#,#501#",
                                        "#DEMO-55-2018-001#,#S#,#2#,#01/02/2019#,##,#502#"});
    const auditor::RateScaricate rate = auditor::ScaricaRatePratica(ctx(), Accesso());
    ASSERT_TRUE(rate.riuscita);
    EXPECT_EQ(rate.righe.size(), 2);
    EXPECT_EQ(Rate(), QStringList({"ALTRA|A|1|2018-01-01|9|9", "DEMO-55-2018-001|A|1|2018-11-15|4000.5|501",
                                   "DEMO-55-2018-001|S|2|2019-02-01|0|502"}));
    // A new login each time, and the values as the service reads them.
    const std::vector<std::string> corpi = s.servizi.Verbale.Corpi("ratepratica");
    ASSERT_EQ(corpi.size(), 1U);
    EXPECT_EQ(corpi[0], "gruppo=Z&codice=9001&pratica=DEMO-55-2018-001&zelmo_id=1234567890123456789");
    EXPECT_EQ(s.pagina.aperture, 1);
    // Nothing of the bundle reaches the program folder.
    EXPECT_FALSE(QFile::exists(ctx().PercorsoInCartellaProgramma("qv_oper.txt")));
    EXPECT_FALSE(QFile::exists(ctx().PercorsoInCartellaProgramma("QV_PraticaRata.txt")));
}

TEST_F(RatePraticaTest, IlPacchettoDimostrativoPortaLaSuaRata)
{
    // No rows are set here, so the test services answer with their own bundle.
    ASSERT_TRUE(auditor::ScaricaRatePratica(ctx(), Accesso()).riuscita);
    EXPECT_TRUE(Rate().contains("DEMO-55-2018-001|A|1|2019-11-15|4000|501"));
}

TEST_F(RatePraticaTest, UnaRigaSbagliataNonCambiaNulla)
{
    const QStringList prima = Rate();
    const QString buona = QStringLiteral("#DEMO-55-2018-001#,#A#,#3#,#15/11/2018#,#10.00#,#501#");
    // In order: another project, a fractional number, a missing number, a date that does not
    // exist, a non-numeric agreement and the word null. Each follows a valid row numbered 3, which
    // must not remain either: the rows are merged all together or not at all.
    for (const char* cattiva : {"#ALTRA#,#A#,#7#,#15/11/2018#,#10.00#,#501#",
                                "#DEMO-55-2018-001#,#A#,#1.5#,#15/11/2018#,#10.00#,#501#",
                                "#DEMO-55-2018-001#,#A#,##,#15/11/2018#,#10.00#,#501#",
                                "#DEMO-55-2018-001#,#A#,#4#,#31/02/2018#,#10.00#,#501#",
                                "#DEMO-55-2018-001#,#A#,#4#,#15/11/2018#,#10.00#,#cinque#",
                                "#DEMO-55-2018-001#,#A#,#4#,#15/11/2018#,#10.00#,#null#"}) {
        // Clears the messages of the previous round, so the notice checked below belongs to this
        // row.
        messaggi().Azzera();
        s.servizi.Verbale.ImpostaRigheRate({buona, QString::fromLatin1(cattiva)});
        EXPECT_FALSE(auditor::ScaricaRatePratica(ctx(), Accesso()).riuscita) << cattiva;
        EXPECT_EQ(Rate(), prima) << cattiva;
        EXPECT_EQ(messaggi().Ultimo().testo,
                  "L'aggiornamento delle Rate erogate sulla pratica DEMO-55-2018-001 non è andato a buon fine.\r\n"
                  "Occorre rieffettuare l'operazione e nel caso il problema persista, contattare l'assistenza "
                  "tecnica riportando questo messaggio.");
    }
    // Calls the merge directly to see its own error, which starts with the function name; through
    // the download the user gets the general notice instead.
    const auditor::EsitoRate unione =
        auditor::AggPraticaRataVerbale(ctx(), {"#ALTRA#,#A#,#7#,#15/11/2018#,#10.00#,#501#"});
    EXPECT_TRUE(unione.errore.startsWith("AggPraticaRataVerbale - 13 - ")) << unione.errore.toStdString();
}

TEST_F(RatePraticaTest, UnoScaricoFallitoNonPrendeUnFileRimasto)
{
    // A file an earlier run left in the program folder is neither read nor deleted.
    QFile rimasto(ctx().PercorsoInCartellaProgramma("QV_PraticaRata.txt"));
    ASSERT_TRUE(rimasto.open(QIODevice::WriteOnly));
    // A valid row for this very project: if the file were read, instalment 9 would appear in the
    // table.
    rimasto.write("#DEMO-55-2018-001#,#A#,#9#,#15/11/2018#,#99.00#,#501#\r\n");
    // Closing writes the buffered row to disk before the downloads start.
    rimasto.close();
    const QStringList prima = Rate();
    for (Comportamento comportamento : {Comportamento::ParolaErrore, Comportamento::PaginaHtml}) {
        s.servizi.Verbale.Imposta("ratepratica", comportamento);
        EXPECT_FALSE(auditor::ScaricaRatePratica(ctx(), Accesso()).riuscita);
        EXPECT_EQ(Rate(), prima);
        EXPECT_TRUE(rimasto.exists());
    }
    s.servizi.Verbale.Imposta("ratepratica", Comportamento::Normale);
    // The service answers normally again but without the instalments file, the case where a
    // leftover file of the same name could be taken in its place.
    s.servizi.Verbale.TogliFileRate();
    messaggi().Azzera();
    EXPECT_FALSE(auditor::ScaricaRatePratica(ctx(), Accesso()).riuscita);
    EXPECT_EQ(Rate(), prima);
    EXPECT_TRUE(messaggi().Ultimo().testo.startsWith("L'aggiornamento delle Rate erogate"));
}

// A server that never stops sending the instalments' bundle is cut at the data downloads' limit: the
// transfer error, then the notice of the failed update as after any failure; nothing merged.
TEST_F(RatePraticaTest, UnaRispostaSenzaFineSiFermaAlLimite)
{
    const QStringList prima = Rate();
    // The download is handed over as a function that the helper runs, so the copy of the table has
    // to be taken before this call.
    supporto::ProvaRispostaSenzaFine(
        s.servizi, strumenti::VerbaleRevisoreProva::PercorsoRate, ctx(), messaggi(), &db(),
        s.c->cartella.Percorso(), platform::LimiteRispostaDati,
        [&] { EXPECT_FALSE(auditor::ScaricaRatePratica(ctx(), Accesso()).riuscita); }, 0, 1);
    EXPECT_EQ(Rate(), prima);
    EXPECT_TRUE(messaggi().Ultimo().testo.startsWith("L'aggiornamento delle Rate erogate"));
}

TEST_F(RatePraticaTest, SenzaIdentitaNienteRichiesta)
{
    // With the login refused, the last message is the authentication one, not the instalments
    // notice, and the service is never asked.
    s.servizi.ImpostaComportamento("accesso", Comportamento::Rifiutato);
    EXPECT_FALSE(auditor::ScaricaRatePratica(ctx(), Accesso()).riuscita);
    EXPECT_EQ(messaggi().Ultimo().testo, "Autenticazione non riuscita");
    EXPECT_EQ(messaggi().Ultimo().titolo, "Dati pratica");
    EXPECT_TRUE(s.servizi.Verbale.Corpi("ratepratica").empty());
}

} // namespace
