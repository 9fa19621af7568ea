/*
 * Drives the dialog that prints the R/1 form, up to the point where the print window would open.
 * The fixture puts its own function in the dialog's StRendiconti_P, which records the print
 * settings held by the shared context and the rows of R1_TipoStampa instead of printing. The tests
 * queue the answers to the questions, click the dialog's buttons, and then compare the record, the
 * messages shown and the folder of copies.
 */
#include "transmission/ui/StTrasm.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include "../RendicontoCompleto.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

namespace {

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

// What the R/1 print window found when it was opened.
struct Stampa
{
    QString tipo;
    QString data;
    QString sezione;
    // False on a first definitive print as well: it is true only in the reprint of a report
    // already marked as printed, so tipo is what tells "Originale" from "Bozza".
    bool definitiva;
    // One string per row with the columns joined by "|"; a draft has no date and gives
    // "2016/45|Bozza|".
    QStringList tabella;
};

class StampaR1 : public ::testing::Test, public prova::RendicontoCompleto
{
protected:
    StampaR1()
    {
        c->PercorsoDatabase = base.Percorso();
        // The section has to be set first, since Scrivi takes only a key and a value.
        c->FileINI.SetSezione(QStringLiteral("BaseDati"));
        c->FileINI.Scrivi(QStringLiteral("CartellaCopie"), QDir::toNativeSeparators(copie.path()));
    }
    std::unique_ptr<transmission::StTrasm> Apri()
    {
        auto finestra = std::make_unique<transmission::StTrasm>(*c);
        finestra->StRendiconti_P = [this](const QString&) {
            // The values are taken while the dialog is making the call, so they are the ones a
            // real print window would find, whatever the dialog resets afterwards.
            stampe.push_back(
                {c->TipoStampa, c->DataStampa, c->SezioneDaStampare, c->StampaDefinitiva,
                 prova::Righe(db(), "SELECT NumPratica, TipoStampa, DataDiStampa FROM R1_TipoStampa")});
        };
        finestra->show();
        return finestra;
    }
    QStringList Copie() const { return QDir(copie.path()).entryList(QDir::Files); }

    QTemporaryDir copie;
    std::vector<Stampa> stampe;
};

TEST_F(StampaR1, AperturaEBozzaDiUnaSezione)
{
    auto f = Apri();
    EXPECT_EQ(f->windowTitle(), "Stampa Modulo e Trasmissione Dati");
    EXPECT_EQ(f->maskDataStampa->text(), "20/07/2024");
    EXPECT_EQ(f->lblDirettiva->text(), " 40 ");
    EXPECT_EQ(f->lblNumPratica->text(), " 2016/45 ");
    EXPECT_TRUE(f->FrameStampa->isVisible());
    EXPECT_FALSE(f->PanSez->isVisible());
    support::VerificaImpaginazione(*f, "data di stampa");

    supporto::Clicca(*f, "cmdStBozza");
    EXPECT_TRUE(f->PanSez->isVisible());
    EXPECT_FALSE(f->FrameStampa->isVisible());
    support::VerificaImpaginazione(*f, "sezioni");
    supporto::Clicca(*f, "OptSez4");
    // The option writes the section into the context at the click, before cmdProsegui is pressed.
    EXPECT_EQ(c->SezioneDaStampare, "Sez4.1_Dichiarazione");
    supporto::Clicca(*f, "cmdProsegui");
    ASSERT_EQ(stampe.size(), 1u);
    EXPECT_EQ(stampe[0].tipo, "Bozza");
    EXPECT_EQ(stampe[0].data, "");
    EXPECT_EQ(stampe[0].sezione, "Sez4.1_Dichiarazione");
    EXPECT_EQ(stampe[0].tabella, QStringList({"2016/45|Bozza|"}));
    EXPECT_TRUE(f->FrameStampa->isVisible());
    EXPECT_FALSE(f->PanSez->isVisible());
    EXPECT_TRUE(Copie().isEmpty());
}

TEST_F(StampaR1, OgniOpzioneLaSuaSezione)
{
    // The function is static, so no window is needed. Index 4 with "B" gives Sez4.2_DichSost,
    // while the click on OptSez4 above gave Sez4.1_Dichiarazione.
    EXPECT_EQ(transmission::StTrasm::SezioneDiOpzione(0, "A"), "Tutte");
    EXPECT_EQ(transmission::StTrasm::SezioneDiOpzione(4, "B"), "Sez4.2_DichSost");
    EXPECT_EQ(transmission::StTrasm::SezioneDiOpzione(6, "A"), "Sez5C_QQPP");
}

TEST_F(StampaR1, DataNonValida)
{
    auto f = Apri();
    // April has 30 days, no month has a day zero, and the last text is the empty mask: each must
    // stop before the print window.
    for (const char* data : {"31/04/2024", "00/05/2024", "__/__/____"}) {
        SCOPED_TRACE(data);
        c.messaggi.Azzera();
        f->maskDataStampa->setText(QString::fromLatin1(data));
        supporto::Clicca(*f, "cmdStDefinitiva");
        supporto::ExpectMessaggio(c.messaggi, "Inserire una data di stampa valida.", "TORVEXIN",
                                  Icona::Nessuna);
    }
    EXPECT_TRUE(stampe.empty());
}

TEST_F(StampaR1, IncompletoNonStampa)
{
    // One missing total is enough to make section 4 incomplete; the dialog names the section first
    // and then refuses.
    Esegui("UPDATE Rendiconti SET TotaleAnticipiEuro = NULL");
    auto f = Apri();
    supporto::Clicca(*f, "cmdStDefinitiva");
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(c.messaggi.Mostrati()[0].testo, "Sezione 4 incompleta.");
    supporto::ExpectMessaggio(c.messaggi,
                              "Compilare tutte le sezioni per procedere con la stampa definitiva.",
                              "TORVEXIN", Icona::Critico);
    EXPECT_TRUE(stampe.empty());
}

TEST_F(StampaR1, ConfermaRifiutataNonCopiaNeRicostruisce)
{
    const QStringList prima = TabelleStampa();
    auto f = Apri();
    // Answers are queued before the click, because the question is asked while the click is still
    // being handled.
    c.messaggi.Rispondi(Risposta::No);
    supporto::Clicca(*f, "cmdStDefinitiva");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "CONFERMA STAMPA DEFINITIVA");
    EXPECT_EQ(c.messaggi.Ultimo().pulsanti, Pulsanti::SiNo);
    EXPECT_TRUE(Copie().isEmpty());
    EXPECT_EQ(TabelleStampa(), prima);
    EXPECT_TRUE(stampe.empty());
}

TEST_F(StampaR1, DefinitivaDopoUnaBozzaStampaTutteLeSezioniConLaDataScritta)
{
    auto f = Apri();
    supporto::Clicca(*f, "cmdStBozza");
    supporto::Clicca(*f, "OptSez2");
    supporto::Clicca(*f, "cmdAnnulla");
    // Cancelling leaves the chosen section in the context. The definitive print must clear it, or
    // it would print section 1 alone; the empty sezione below checks this.
    EXPECT_EQ(c->SezioneDaStampare, "Sez1_Dati184060");
    f->maskDataStampa->setText("29/02/2024");
    c.messaggi.Rispondi(Risposta::Si);
    supporto::Clicca(*f, "cmdStDefinitiva");
    ASSERT_EQ(stampe.size(), 1u);
    EXPECT_EQ(stampe[0].tipo, "Originale");
    EXPECT_EQ(stampe[0].data, "29/02/2024");
    EXPECT_EQ(stampe[0].sezione, "");
    EXPECT_FALSE(stampe[0].definitiva);
    EXPECT_EQ(stampe[0].tabella, QStringList({"2016/45|Originale|29/02/2024"}));
    // The dated copy was made before the print window opened.
    ASSERT_EQ(Copie().size(), 1);
    EXPECT_TRUE(Copie()[0].startsWith("TORVEXIN-StR1-2016-45-")) << Copie()[0].toStdString();
}

TEST_F(StampaR1, RistampaDiUnRendicontoGiaStampato)
{
    // This flag alone moves the dialog from the usual confirmation to the reprint question.
    c->RendicontoTrasmesso = true;
    auto f = Apri();
    c.messaggi.Rispondi(Risposta::No);
    supporto::Clicca(*f, "cmdStDefinitiva");
    supporto::ExpectMessaggio(
        c.messaggi,
        "La stampa del modello R1 è già stata prodotta in precedenza.\nProcedere comunque con "
        "la stampa in 'Originale'?",
        "TORVEXIN", Icona::Informazione, Pulsanti::SiNo);
    EXPECT_TRUE(stampe.empty());

    c.messaggi.Azzera();
    c.messaggi.Rispondi(Risposta::Si);
    supporto::Clicca(*f, "cmdStDefinitiva");
    // No "CONFERMA STAMPA DEFINITIVA" for a reprint.
    EXPECT_EQ(c.messaggi.Mostrati().size(), 1u);
    ASSERT_EQ(stampe.size(), 1u);
    EXPECT_TRUE(stampe[0].definitiva);
}

TEST_F(StampaR1, ImpaginazioneConCaratteriGrandi)
{
    // Must exist before the window is built, so that the controls are laid out with the larger
    // characters.
    support::CaratteriIngranditi grandi;
    auto f = Apri();
    support::VerificaImpaginazione(*f, "data di stampa");
    supporto::Clicca(*f, "cmdStBozza");
    support::VerificaImpaginazione(*f, "sezioni");
}

} // namespace
