/*
 * Exercises the options window through real clicks and key presses, against a test registry and
 * scripted message boxes. Values go from the registry to the window and, on saving, back to the
 * registry and to the running context; the tests read both ends. They cover the defaults, a full
 * save and reload, a refused address that must leave everything unwritten, the question asked when
 * cancelling after a change, and the layout at two font sizes.
 */
#include "frame/ui/frmOpzioni.h"

#include <gtest/gtest.h>

#include <optional>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "support/ContestoDiProva.h"
#include "support/ControlloImpaginazione.h"

namespace {

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

// The fallback text tells a key that was never written from one written with an empty value, which
// the refusal tests depend on.
QString Registro(supporto::ContestoDiProva& c, const QString& chiave)
{
    return c->registro.Leggi("TORVEXIN", chiave, "<assente>");
}

// Clicks 5 pixels from the left edge at half height. A check box or radio button may be wider than
// its mark and text, and a click in the middle could then miss the sensitive part.
void Clic(QWidget* controllo)
{
    QTest::mouseClick(controllo, Qt::LeftButton, {}, QPoint(5, controllo->height() / 2));
}

TEST(frmOpzioni, SiApreConIValoriPredefinitiEAnnullaSenzaModificheNonChiede)
{
    supporto::ContestoDiProva c;
    frame::frmOpzioni finestra(*c);
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "Opzioni");
    EXPECT_EQ(finestra.txtEMail->text(), "Indirizzo e-mail...");
    EXPECT_FALSE(finestra.ckSottolinea->isChecked());
    EXPECT_FALSE(finestra.ckAumenta->isChecked());
    EXPECT_TRUE(finestra.ckCambia->isChecked());
    // Filling the fields while opening must not count as a change, or the cancel below would ask
    // whether to save.
    EXPECT_FALSE(finestra.Modificato());
    Clic(finestra.findChild<QPushButton*>("cmdAnnulla"));
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(finestra.result(), QDialog::Rejected);
}

TEST(frmOpzioni, SalvaLIndirizzoInMaiuscoloEGliEffettiNelRegistroENelContesto)
{
    supporto::ContestoDiProva c;
    c->registro.Scrivi("TORVEXIN", "OptSottolinea", "1");
    c->registro.Scrivi("TORVEXIN", "E-Mail", "");
    // Only the underline option was stored as 1; the other two keys are missing, so the checks
    // below show their defaults: OptAumenta 0 and OptCambia true.
    frame::CaricaOpzioniMenu(*c);
    EXPECT_EQ(c->OptSottolinea, 1);
    EXPECT_EQ(c->OptAumenta, 0);
    EXPECT_TRUE(c->OptCambia);

    frame::frmOpzioni finestra(*c);
    finestra.show();
    EXPECT_TRUE(finestra.ckSottolinea->isChecked());
    EXPECT_EQ(finestra.txtEMail->text(), "");
    // Typed in lower case and expected in upper case, so the conversion must happen on the way to
    // the registry.
    QTest::keyClicks(finestra.txtEMail, "mario.rossi@ente.it");
    Clic(finestra.ckAumenta);
    Clic(finestra.ckCambia);
    // The mail-server choice is neither saved nor loaded.
    Clic(finestra.optMioServ);
    QTest::keyClicks(finestra.txtMioServ, "smtp.mio.it");
    Clic(finestra.findChild<QPushButton*>("cmdSalva"));

    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    EXPECT_EQ(Registro(c, "E-Mail"), "MARIO.ROSSI@ENTE.IT");
    EXPECT_EQ(Registro(c, "OptSottolinea"), "1");
    EXPECT_EQ(Registro(c, "OptAumenta"), "1");
    EXPECT_EQ(Registro(c, "OptCambia"), "0");
    EXPECT_EQ(c->OptSottolinea, 1);
    EXPECT_EQ(c->OptAumenta, 1);
    EXPECT_FALSE(c->OptCambia);

    // A second window on the same context shows that the saved values are read back, not merely
    // left in the first window's controls.
    frame::frmOpzioni riaperta(*c);
    EXPECT_EQ(riaperta.txtEMail->text(), "MARIO.ROSSI@ENTE.IT");
    EXPECT_TRUE(riaperta.ckAumenta->isChecked());
    EXPECT_FALSE(riaperta.ckCambia->isChecked());
    EXPECT_TRUE(riaperta.optServKMV->isChecked());
    EXPECT_EQ(riaperta.txtMioServ->text(), "");
}

TEST(frmOpzioni, LIndirizzoNonToccatoVieneRifiutatoENullaEScritto)
{
    supporto::ContestoDiProva c;
    c->OptCambia = true;
    frame::frmOpzioni finestra(*c);
    finestra.show();
    // Changes an option while the address still holds its initial hint, "Indirizzo e-mail...",
    // whose inner space makes it invalid. The refusal must block this option too, in the registry
    // and in the context.
    Clic(finestra.ckCambia);
    Clic(finestra.findChild<QPushButton*>("cmdSalva"));
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1U);
    EXPECT_EQ(c.messaggi.Ultimo().testo,
              "L'indirizzo e-mail non può contenere spazi all'inizio, alla fine o internamente.");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Indirizzo e-mail");
    EXPECT_TRUE(finestra.isVisible());
    EXPECT_EQ(Registro(c, "OptCambia"), "<assente>");
    EXPECT_EQ(Registro(c, "E-Mail"), "<assente>");
    EXPECT_TRUE(c->OptCambia);
}

TEST(frmOpzioni, AnnullaDopoUnaModificaChiedeSeSalvare)
{
    // One answer to the question on cancelling: the address loaded at opening, whether the window
    // closes, and what the registry then holds.
    struct Caso
    {
        const char* nome;
        QString indirizzo;
        Risposta risposta;
        bool chiusa;
        QString scritto;
    };
    // With "A@B" the answer is Yes but the address is refused, so the window stays open and
    // nothing is written, unlike the two cases above it.
    const Caso casi[] = {
        {"no", "A@B.IT", Risposta::No, true, "<assente>"},
        {"si", "A@B.IT", Risposta::Si, true, "A@B.IT"},
        {"si con indirizzo rifiutato", "A@B", Risposta::Si, false, "<assente>"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        supporto::ContestoDiProva c;
        c->registro.Scrivi("TORVEXIN", "E-Mail", caso.indirizzo);
        frame::frmOpzioni finestra(*c);
        finestra.show();
        // Checking and unchecking a box still counts as a change.
        Clic(finestra.ckSottolinea);
        Clic(finestra.ckSottolinea);
        c.messaggi.Rispondi(caso.risposta);
        // The window has already read the address, so the key is removed: whatever is found at the
        // end was written by this save and is not the starting value.
        c->registro.Elimina("TORVEXIN", "E-Mail");
        Clic(finestra.findChild<QPushButton*>("cmdAnnulla"));
        // The first box is the question itself; after a Yes, a refused address can bring a further
        // message, so the last one would not do.
        const auto& domanda = c.messaggi.Mostrati().front();
        EXPECT_EQ(domanda.testo, "Salvare le modifiche effettuate?");
        EXPECT_EQ(domanda.titolo, "Salvataggio");
        EXPECT_EQ(domanda.icona, Icona::Informazione);
        EXPECT_EQ(domanda.pulsanti, Pulsanti::SiNo);
        EXPECT_EQ(finestra.isVisible(), !caso.chiusa);
        EXPECT_EQ(Registro(c, "E-Mail"), caso.scritto);
    }
}

} // namespace

namespace {

TEST(frmOpzioni, Impaginazione)
{
    supporto::ContestoDiProva c;
    for (const bool grandi : {false, true}) {
        // Lives for one pass, so the enlarged font of the second pass ends with it.
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        frame::frmOpzioni finestra(*c);
        support::VerificaImpaginazione(finestra);
    }
}

} // namespace
