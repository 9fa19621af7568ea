#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "../RendicontoCompleto.h"
#include "../ServiziTrasmissione.h"
#include "QuandoCompare.h"
#include "StampaInPdf.h"
#include "finalreport/DatiRendiconti.h"
#include "finalreport/ui/FrmRendiconti.h"
#include "finalreport/ui/StRendiconti_P.h"
#include "rules/StatoRendiconto.h"
#include "support/FinestreDiProva.h"
#include "transmission/ui/IndMail.h"
#include "transmission/ui/Trasmis.h"
#include "transmission/ui/frmInet.h"

namespace {

using platform::Risposta;

class RendicontoFinoAllInvio : public ::testing::Test,
                               public prova::ConServizi,
                               public prova::RendicontoCompleto
{
protected:
    RendicontoFinoAllInvio() : prova::RendicontoCompleto({}, Ini())
    {
        c->VersioneProgramma = QStringLiteral("Ver. 1.3.8");
        c->NumDetermina = QStringLiteral("123/2016");
        // The base-data load gives every activity its extension row, which section 2's page reads.
        Esegui("INSERT INTO Corsi_Exten (IdAttivita, ProgettoInRete) VALUES (501, 0)");
        // Every document has its holder, whose stamped documents the print totals.
        Esegui("UPDATE Giustificativi SET GrupOpePartner = 'A', OperatorePartner = 123");
        c->PercorsoDatabase = base.Percorso();
        c->CartellaDati = dati.path();
        c->FileINI.SetSezione(QStringLiteral("BaseDati"));
        c->FileINI.Scrivi(QStringLiteral("CartellaCopie"), QDir::toNativeSeparators(dati.filePath("copie")));
        prova::CopiaReport(c.cartella);
    }

    QTemporaryDir dati;
};

// The complete project against the stand-in: printed in definitive form through the real print
// window and locked when the user confirms the print, then sent and copied, each registered.
TEST_F(RendicontoFinoAllInvio, StampaDefinitivaBloccoInvioECopia)
{
    prova::ReportInPdf report(*c, dati.path());
    transmission::StTrasm stampa(*c);
    std::optional<finalreport::EsitoStampaR1> esito;
    prova::StampaInPdf(*c, stampa, report, esito);
    stampa.show();
    c.messaggi.Rispondi(Risposta::Si); // "CONFERMA STAMPA DEFINITIVA"
    c.messaggi.Rispondi(Risposta::Ok); // "Stampa completata."
    c.messaggi.Rispondi(Risposta::No); // no copy
    c.messaggi.Rispondi(Risposta::Si); // the print came out right
    supporto::Clicca(stampa, "cmdStDefinitiva");
    EXPECT_TRUE(c.messaggi.RisposteEsaurite());
    EXPECT_EQ(esito, finalreport::EsitoStampaR1::Completa);
    EXPECT_EQ(c.messaggi.Ultimo().testo, QStringLiteral("La stampa è avvenuta correttamente?"));
    prova::VerificaPagine(report.file);
    EXPECT_TRUE(c->RendicontoTrasmesso);
    EXPECT_EQ(Valore("SELECT RendicontoTrasmesso || ' ' || DataStampa FROM Corsi WHERE IdAttivita = 501"),
              QVariant(QStringLiteral("1 20/07/2024")));
    EXPECT_EQ(QDir(dati.filePath("copie")).entryList(QDir::Files).size(), 1);
    stampa.close();

    transmission::Trasmis invio(*c);
    invio.show();
    supporto::QuandoAperta<transmission::frmInet>([](transmission::frmInet& f) {
        f.txFrom->setText(QStringLiteral("ente@prova.example"));
        supporto::Clicca(f, "Cmd_Send");
    });
    supporto::Clicca(invio, "cmdSend");
    EXPECT_EQ(Valore("SELECT NumTrasm FROM Rendiconti_Trasmessi"), QVariant(1));
    ASSERT_EQ(trasmissioni().Caricamenti().size(), 1u);
    EXPECT_EQ(trasmissioni().Caricamenti()[0].corpo.substr(0, 28), "TORVEXIN_R1_2016-45_71.A123\n");

    const QString destinazione = dati.filePath("copia.A123");
    c.selettori.RispondiFile(destinazione);
    c.messaggi.Rispondi(Risposta::No);
    supporto::QuandoAperta<transmission::IndMail>([](transmission::IndMail& m) {
        m.Txt_EMail->setText(QStringLiteral("ente@prova.example"));
        supporto::Clicca(m, "img_Conferma");
    });
    supporto::Clicca(invio, "cmdSalva");
    EXPECT_EQ(Valore("SELECT NumTrasm FROM Rendiconti_Trasmessi"), QVariant(2));
    EXPECT_TRUE(QFile::exists(destinazione));
}

// The hub's "Stampa Mod. R/1" with the program's own print dialog and print window, its pages shown
// in preview windows: once the definitive print is confirmed and the dialog left with "Ritorna", the
// hub tells the state the database now holds.
TEST_F(RendicontoFinoAllInvio, IlRendicontoDopoLaStampaDefinitivaDiceLoStatoStampato)
{
    finalreport::ApritoriRendiconti apritori;
    apritori.StTrasm = [this] { transmission::ApriStTrasm(*c, QApplication::activeModalWidget()); };
    finalreport::FrmRendiconti hub(*c, apritori);
    hub.show();
    ASSERT_EQ(hub.Label10->text(), finalreport::TestoStatoRendiconto(rules::StatoPratica::ConVerbale));

    c.messaggi.Rispondi(Risposta::Si); // "CONFERMA STAMPA DEFINITIVA"
    c.messaggi.Rispondi(Risposta::Ok); // "Stampa completata."
    c.messaggi.Rispondi(Risposta::No); // no copy
    c.messaggi.Rispondi(Risposta::Si); // the print came out right
    int anteprime = 0;
    int rimasteAperte = 0;
    prova::QuandoCompare<transmission::StTrasm>([&](transmission::StTrasm& dialogo) {
        // A print window left open once its print is over is closed as the user would, and counted.
        QTimer guardia;
        QObject::connect(&guardia, &QTimer::timeout, [&rimasteAperte] {
            for (QWidget* finestra : QApplication::topLevelWidgets()) {
                auto* stampa = qobject_cast<finalreport::StRendiconti_P*>(finestra);
                if (stampa != nullptr && stampa->isVisible() && stampa->esito &&
                    stampa->CmdEsci->isEnabled()) {
                    ++rimasteAperte;
                    supporto::Clicca(*stampa, "CmdEsci");
                }
            }
        });
        guardia.start(20);
        supporto::Clicca(dialogo, "cmdStDefinitiva");
        guardia.stop();
        // The user reads the pages' previews and closes them.
        for (QWidget* anteprima : QApplication::topLevelWidgets()) {
            if (qobject_cast<QPrintPreviewDialog*>(anteprima) != nullptr && anteprima->isVisible()) {
                ++anteprime;
                anteprima->close();
            }
        }
        supporto::Clicca(dialogo, "cmdRitorna");
    });
    supporto::Clicca(hub, "cmdStampaInvia");

    EXPECT_EQ(rimasteAperte, 0);
    EXPECT_EQ(anteprime, 6);
    EXPECT_TRUE(c.messaggi.RisposteEsaurite());
    EXPECT_EQ(Valore("SELECT RendicontoTrasmesso FROM Corsi WHERE IdAttivita = 501"), QVariant(1));
    EXPECT_EQ(hub.Label10->text(), finalreport::TestoStatoRendiconto(rules::StatoPratica::Stampato));
}

} // namespace
