#include <gtest/gtest.h>

#include <QDir>
#include <QRadioButton>

#include "support/ServiziDiProva.h"
#include "server/ui/FrmAggTabDecod.h"
#include "server/ui/frmFlagAgg.h"
#include "support/FinestreDiProva.h"

using strumenti::Comportamento;

TEST(FrmAggTabDecod, ScaricaLeTabelleConLaCredenzialeESiChiude)
{
    supporto::ServiziDiProva s;
    s.ctx().CredenzialeServizi = "utente:segreto@";
    server::FrmAggTabDecod finestra(s.ctx());
    finestra.Form_Activate();
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    EXPECT_TRUE(s.c->messaggi.Mostrati().empty());
    EXPECT_TRUE(QFile::exists(s.c->cartella.File("DIRETTIVA.TXT")));
    EXPECT_FALSE(QFile::exists(s.c->cartella.File("tmpFiles.tx1")));
    const auto ricevute = s.servizi.Ricevute();
    ASSERT_EQ(ricevute.size(), 1u);
    EXPECT_EQ(ricevute[0].corpo, "");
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
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
}

TEST(frmFlagAgg, LaSceltaDelTipoDiScarico)
{
    supporto::ServiziDiProva s;
    server::frmFlagAgg pratica(s.ctx());
    pratica.cmdOK_Click();
    EXPECT_EQ(s.ctx().TipoScarico, "PRATICA");
    server::frmFlagAgg tabelle(s.ctx());
    tabelle.optAggiorna->setChecked(true);
    tabelle.cmdOK_Click();
    EXPECT_EQ(s.ctx().TipoScarico, "TABELLE");
    server::frmFlagAgg annulla(s.ctx());
    annulla.optAggiorna->setChecked(true);
    annulla.show();
    annulla.close();
    EXPECT_EQ(s.ctx().TipoScarico, "");
}
