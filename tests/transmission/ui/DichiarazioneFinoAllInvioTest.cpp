#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DichiarazioneDaTrasmettere.h"
#include "QuandoCompare.h"
#include "StampaInPdf.h"
#include "declaration/StampaDichiarazione.h"
#include "support/FinestreDiProva.h"
#include "transmission/ui/IndMail.h"
#include "transmission/ui/TrasmissioneSpese.h"
#include "transmission/ui/frmInet.h"

namespace {

using platform::Risposta;

// The declaration of period 1 of 2024 not yet printed: its paid shares free, nothing registered.
class DichiarazioneFinoAllInvio : public ::testing::Test, public prova::DichiarazioneDaTrasmettere
{
protected:
    DichiarazioneFinoAllInvio()
    {
        c->FinePeriodo = QStringLiteral("30/06/2024");
        c->DataFinePeriodo = QDate(2024, 6, 30);
        c->CartellaDati = dati.path();
        Esegui("DELETE FROM Dichiarazioni_Stampate");
        Esegui("UPDATE QuoteParte SET PeriodoStampato = 'VUOTO' WHERE PeriodoStampato = '20241'");
        prova::CopiaReport(c.cartella);
    }

    QTemporaryDir dati;
};

// Against the stand-in: the declaration printed into PDF files and registered when the user
// confirms it, which freezes its shares; then copied and sent, each registered.
TEST_F(DichiarazioneFinoAllInvio, StampaRegistrataCopiaEInvio)
{
    prova::ReportInPdf report(*c, dati.path());
    c.messaggi.Rispondi(Risposta::Si); // the print came out right: register it
    EXPECT_EQ(declaration::EseguiStampaDichiarazione(*c, QDate(2024, 7, 20),
                                                     declaration::EsecutoreStampaReport(*c, report)),
              declaration::EsitoStampa::Registrata);
    prova::VerificaPagine(report.file);
    EXPECT_EQ(
        Valore("SELECT DataStampa FROM Dichiarazioni_Stampate WHERE AnnoSolare = '2024' AND Periodo = '1'"),
        QVariant(QStringLiteral("20/07/2024")));
    // The three shares paid by the period's end are frozen; the unpaid one stays free.
    EXPECT_EQ(Valore("SELECT group_concat(ProgrGiustificativo || ':' || PeriodoStampato) FROM (SELECT * FROM "
                     "QuoteParte WHERE ProgrGiustificativo IN ('000001', '000003', '000005') ORDER BY "
                     "ProgrGiustificativo, CodGiustificativo)"),
              QVariant(QStringLiteral("000001:20241,000001:20241,000003:20241,000005:VUOTO")));

    transmission::TrasmissioneSpese f(*c);
    f.show();
    c.messaggi.Azzera();
    const QString destinazione = dati.filePath("copia.A123");
    c.selettori.RispondiFile(destinazione);
    c.messaggi.Rispondi(Risposta::No);
    supporto::QuandoAperta<transmission::IndMail>(
        [](transmission::IndMail& m) { supporto::Clicca(m, "img_Conferma"); });
    supporto::Clicca(f, "SSCommandSalva");
    EXPECT_TRUE(QFile::exists(destinazione));
    EXPECT_EQ(Registrate(), QStringList({"1|DSP|Copia di backup|20/07/2024"}));

    c.messaggi.Azzera();
    c.messaggi.Rispondi(Risposta::Ok);
    c.messaggi.Rispondi(Risposta::Ok);
    prova::QuandoCompare<transmission::frmInet>(
        [](transmission::frmInet& m) { supporto::Clicca(m, "Cmd_Send"); });
    supporto::Clicca(f, "SSCommandSend");
    EXPECT_EQ(Registrate(), QStringList({"1|DSP|Copia di backup|20/07/2024",
                                         "2|DSP|Trasmissione via internet|20/07/2024"}));
    ASSERT_EQ(trasmissioni().Caricamenti().size(), 1u);
}

} // namespace
