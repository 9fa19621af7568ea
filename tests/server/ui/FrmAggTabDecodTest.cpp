/*
 * Runs the table download window against a test server, and the window that chooses the kind of
 * download, by calling their handlers directly. The download tests look at what is left in the
 * context's folder, what the server received and which messages appeared. The choice window passes
 * its outcome on through TipoScarico in the shared context.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRadioButton>

#include "support/ServiziDiProva.h"
#include "server/ui/FrmAggTabDecod.h"
#include "server/ui/frmFlagAgg.h"
#include "support/FinestreDiProva.h"
#include "support/GuastiDiProva.h"

using strumenti::Comportamento;

TEST(FrmAggTabDecod, ScaricaLeTabelleConLaCredenzialeESiChiude)
{
    supporto::ServiziDiProva s;
    s.ctx().CredenzialeServizi = "utente:segreto@";
    server::FrmAggTabDecod finestra(s.ctx());
    // Called without showing the window; the download has finished by the time it returns, so
    // files and result can be checked at once.
    finestra.Form_Activate();
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    EXPECT_TRUE(s.c->messaggi.Mostrati().empty());
    EXPECT_TRUE(QFile::exists(s.c->cartella.File("DIRETTIVA.TXT")));
    EXPECT_FALSE(QFile::exists(s.c->cartella.File("tmpFiles.tx1")));
    const auto ricevute = s.servizi.Ricevute();
    ASSERT_EQ(ricevute.size(), 1u);
    EXPECT_EQ(ricevute[0].corpo, "");
    // The credential's trailing "@" is not part of what is sent: "utente:segreto@" becomes the
    // Base64 of "utente:segreto".
    EXPECT_EQ(ricevute[0].autorizzazione, "Basic " + QByteArray("utente:segreto").toBase64().toStdString());
    // No message shows the credential.
    EXPECT_FALSE(s.ctx().NomeServizio.contains("segreto"));
}

TEST(FrmAggTabDecod, UnErroreDelServerNonScriveNulla)
{
    supporto::ServiziDiProva s;
    s.servizi.ImpostaComportamento("tabelle", Comportamento::ParolaErrore);
    server::FrmAggTabDecod finestra(s.ctx());
    finestra.Form_Activate();
    EXPECT_EQ(s.c->messaggi.Ultimo().titolo, "Errore restituito dal Server");
    EXPECT_FALSE(QFile::exists(s.c->cartella.File("DIRETTIVA.TXT")));
    // The window closes as accepted after an error too, so the result alone does not tell whether
    // the tables were downloaded.
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
}

// A server that never stops sending the tables is cut at the data downloads' limit: one transfer
// error, no table file written.
TEST(FrmAggTabDecod, UnaRispostaSenzaFineSiFermaAlLimite)
{
    supporto::ServiziDiProva s;
    server::FrmAggTabDecod finestra(s.ctx());
    supporto::ProvaRispostaSenzaFine(s.servizi, supporto::PercorsoServizio("serTORVEXIN_AggiornaTabelle.jsp"),
                                     s.ctx(), s.c->messaggi, nullptr, s.c->cartella.Percorso(),
                                     platform::LimiteRispostaDati, [&] { finestra.Form_Activate(); });
    EXPECT_FALSE(QFile::exists(s.c->cartella.File("DIRETTIVA.TXT")));
}

TEST(frmFlagAgg, LaSceltaDelTipoDiScarico)
{
    supporto::ServiziDiProva s;
    server::frmFlagAgg pratica(s.ctx());
    // Confirmed with no option touched, so this pins the default choice.
    pratica.cmdOK_Click();
    EXPECT_EQ(s.ctx().TipoScarico, "PRATICA");
    server::frmFlagAgg tabelle(s.ctx());
    tabelle.optAggiorna->setChecked(true);
    tabelle.cmdOK_Click();
    EXPECT_EQ(s.ctx().TipoScarico, "TABELLE");
    // The context still holds "TABELLE" from the previous window, so closing without confirming
    // has to clear it, even with optAggiorna checked.
    server::frmFlagAgg annulla(s.ctx());
    annulla.optAggiorna->setChecked(true);
    annulla.show();
    annulla.close();
    EXPECT_EQ(s.ctx().TipoScarico, "");
}
