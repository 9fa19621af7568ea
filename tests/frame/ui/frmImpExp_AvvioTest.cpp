/*
 * Exercises the window that asks how the program should start: go ahead, import, pick an existing
 * database, override an export, or quit. The fixture opens an empty database, and the rows a test
 * adds to U_StoricoImpExp decide what the window offers and how it closes. Results are read from
 * the window's visibility, from ModalitaAvvio and from FineProgrammaRichiesta, which marks a
 * request to end the program. Answers for message boxes, pickers and nested windows must be
 * prepared before the click that needs them, because they are consumed during that click.
 */
#include "frame/ui/frmImpExp_Avvio.h"

#include <gtest/gtest.h>

#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "../ArchiviDiProva.h"
#include "frame/SceltaDatabase.h"
#include "frame/ui/Frm_Impostazioni.h"
#include "platform/Database.h"
#include "platform/FineProgramma.h"
#include "support/ContestoDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

using archivi::Chiave;
using archivi::Modello;
using supporto::Clicca;
using supporto::ExpectMessaggio;
using supporto::Nativo;
using supporto::QuandoAperta;

namespace {

// Object names of the radio buttons, looked up with findChild, so they must match the names set in
// the window.
const char* const Opzioni[] = {"optProcedi", "optImporta", "optSelDB", "optForza", "optEsci"};

// Qt reports a child as visible only while its window is shown, so call this on a window that Apri
// has shown. The name must exist, as the result of the lookup is used directly.
bool Visibile(QWidget& finestra, const char* nome)
{
    return finestra.findChild<QWidget*>(nome)->isVisible();
}

// An empty database of the program (no operator), open, as at a first start.
class ModalitaAvvio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_dati.filePath("attuale")));
        ctx().PercorsoDatabase = Nativo(m_dati.filePath("attuale/TORVEXIN.mdb"));
        // The tests add and delete rows, so they work on a copy and leave the model database
        // untouched.
        ASSERT_TRUE(QFile::copy(Modello(), ctx().PercorsoDatabase));
        ctx().DatabaseAperto = std::make_unique<platform::Database>();
        ctx().DatabaseAperto->Apri(ctx().PercorsoDatabase, Chiave);
        // Starts out as the program folder, so a test that picks another database can see this
        // value change.
        ctx().CartellaDati = ctx().CartellaProgramma();
    }

    platform::Contesto& ctx() { return m_ctx.ctx(); }

    // Appends one row per flag, in list order. The rows share the same date, so only the order of
    // insertion tells which one is the last.
    void Storico(const QStringList& flag)
    {
        for (const QString& f : flag) {
            ctx().DatabaseAperto->Esegui(
                "INSERT INTO U_StoricoImpExp (Flag, Data, Descrizione) VALUES (?, '01/02/2026', 'x')", {f});
        }
    }

    // Shows the window without running a modal loop, so the test keeps control and can click and
    // inspect it. Tests add their history rows before calling this.
    std::unique_ptr<frame::frmImpExp_Avvio> Apri()
    {
        auto finestra = std::make_unique<frame::frmImpExp_Avvio>(ctx());
        finestra->show();
        return finestra;
    }

    supporto::ContestoDiProva m_ctx;
    QTemporaryDir m_dati;
};

// Only the newest row counts: E then F hides the option even though an E is present, while E, F, E
// shows it again. The window and VerificaStoricoImpExp have to agree on each case.
TEST_F(ModalitaAvvio, LAnnullamentoDellEsportazioneSiOffreSoloSeLUltimaRigaEUnaE)
{
    struct Caso
    {
        QStringList storico;
        bool esportata;
    };
    const Caso casi[] = {
        {{}, false}, {{"E"}, true}, {{"F"}, false}, {{"E", "F"}, false}, {{"E", "F", "E"}, true}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.storico.join(",").toStdString());
        // The cases share one database, so the rows of the previous case must go first.
        ctx().DatabaseAperto->Esegui("DELETE FROM U_StoricoImpExp");
        Storico(caso.storico);
        auto finestra = Apri();
        EXPECT_EQ(finestra->windowTitle(), "Seleziona modalità d'avvio");
        EXPECT_EQ(Visibile(*finestra, "optForza"), caso.esportata);
        EXPECT_EQ(frame::VerificaStoricoImpExp(ctx()), caso.esportata);
        for (const char* opzione : Opzioni) {
            // No option is preselected, so the user has to make a choice before confirming can do
            // anything.
            EXPECT_FALSE(finestra->findChild<QRadioButton*>(opzione)->isChecked()) << opzione;
        }
    }
    EXPECT_TRUE(m_ctx.messaggi.Mostrati().empty());
}

// The path row follows the selected option both ways: it appears with optSelDB and goes away again
// when another option is taken.
TEST_F(ModalitaAvvio, IlPercorsoSiVedeSoloConLaSceltaDiUnaBaseDatiEsistente)
{
    auto finestra = Apri();
    EXPECT_FALSE(Visibile(*finestra, "txtDatabase"));
    EXPECT_FALSE(Visibile(*finestra, "cmdSfoglia"));
    Clicca(*finestra, "optSelDB");
    EXPECT_TRUE(Visibile(*finestra, "txtDatabase"));
    EXPECT_TRUE(Visibile(*finestra, "cmdSfoglia"));
    Clicca(*finestra, "optImporta");
    EXPECT_FALSE(Visibile(*finestra, "txtDatabase"));
    EXPECT_FALSE(Visibile(*finestra, "cmdSfoglia"));
}

TEST_F(ModalitaAvvio, LeScelteCheChiudonoLaFinestra)
{
    struct Caso
    {
        const char* opzione;
        QStringList storico;
        QString modalita;
    };
    // The optForza case must stay last: the query after the loop reads the row it adds, and any
    // later case would delete that row.
    const Caso casi[] = {
        {"optImporta", {}, "Avvio_Importa"},
        {"optImporta", {"E"}, "Avvio_Importa"},
        {"optProcedi", {}, ""}, // first run: the opener goes on to the download
        {"optForza", {"E"}, "Forzatura"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.opzione);
        ctx().DatabaseAperto->Esegui("DELETE FROM U_StoricoImpExp");
        Storico(caso.storico);
        // Cleared for each case because the context is shared. Without it, optProcedi, which
        // expects an empty mode, would find the "Avvio_Importa" of the case before it.
        ctx().ModalitaAvvio = "";
        auto finestra = Apri();
        Clicca(*finestra, caso.opzione);
        Clicca(*finestra, "cmdConferma");
        EXPECT_FALSE(finestra->isVisible());
        EXPECT_EQ(finestra->result(), QDialog::Accepted);
        EXPECT_FALSE(finestra->FineProgrammaRichiesta());
        EXPECT_EQ(ctx().ModalitaAvvio, caso.modalita);
    }
    EXPECT_TRUE(m_ctx.messaggi.Mostrati().empty());
    // The cancelled export leaves its row and the mark is gone.
    platform::Istruzione ultima(
        *ctx().DatabaseAperto,
        "SELECT Flag, Data, Descrizione FROM U_StoricoImpExp ORDER BY rowid DESC LIMIT 1");
    ASSERT_TRUE(ultima.Avanza());
    EXPECT_EQ(ultima.Testo(0), "F");
    // Differs from the date Storico writes, so this row was added by the window and not by the
    // fixture.
    EXPECT_EQ(ultima.Testo(1), "14/03/2026");
    EXPECT_EQ(ultima.Testo(2), "La corrente base dati è stata forzata dopo l'operazione di esportazione");
}

// Confirming with no option does nothing, not even a message. Quitting asks first: No leaves the
// window open with optEsci still selected, Yes closes it.
TEST_F(ModalitaAvvio, ConfermaSenzaSceltaNonFaNienteEEsciChiedeConferma)
{
    auto finestra = Apri();
    Clicca(*finestra, "cmdConferma");
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_TRUE(m_ctx.messaggi.Mostrati().empty());

    Clicca(*finestra, "optEsci");
    m_ctx.messaggi.Rispondi(Risposta::No);
    Clicca(*finestra, "cmdConferma");
    ExpectMessaggio(m_ctx.messaggi, "Sei sicuro?", "TORVEXIN", Icona::Informazione, Pulsanti::SiNo);
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_TRUE(finestra->optEsci->isChecked());
    m_ctx.messaggi.Rispondi(Risposta::Si);
    Clicca(*finestra, "cmdConferma");
    EXPECT_FALSE(finestra->isVisible());
    // Closing only records the request; the exception that ends the program is thrown when
    // ConcludiSeRichiesto is called on the closed window.
    EXPECT_THROW(finestra->ConcludiSeRichiesto(), platform::FineProgramma);
    EXPECT_EQ(ctx().ModalitaAvvio, "");
}

TEST_F(ModalitaAvvio, LaChiusuraDallaBarraSuUnaBaseDatiEsportataEUnUscita)
{
    // First run: the close box goes on with nothing chosen.
    auto prima = Apri();
    prima->close();
    EXPECT_FALSE(prima->isVisible());
    EXPECT_FALSE(prima->FineProgrammaRichiesta());
    EXPECT_TRUE(m_ctx.messaggi.Mostrati().empty());

    // With an exported database the close box no longer means "go on": it asks the same question
    // as optEsci, and No keeps the window open.
    Storico({"E"});
    auto finestra = Apri();
    m_ctx.messaggi.Rispondi(Risposta::No);
    finestra->close();
    ExpectMessaggio(m_ctx.messaggi, "Sei sicuro?", "TORVEXIN", Icona::Informazione, Pulsanti::SiNo);
    EXPECT_TRUE(finestra->isVisible());
    m_ctx.messaggi.Rispondi(Risposta::Si);
    // Escape takes the same path as the close box, so it too asks before ending the program.
    QTest::keyClick(finestra.get(), Qt::Key_Escape);
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_TRUE(finestra->FineProgrammaRichiesta());
    EXPECT_EQ(ctx().ModalitaAvvio, "");
}

// The option that simply closes the window on a first run opens Frm_Impostazioni here, and what
// happens in that window decides whether this one closes.
TEST_F(ModalitaAvvio, SuUnaBaseDatiEsportataLaNuovaInstallazionePassaDallaFinestraDelPercorso)
{
    Storico({"E"});
    // Emptied so that the "INSTALLA" found later must come from this confirmation.
    ctx().ModalitaImpostazioni = "";
    auto finestra = Apri();
    Clicca(*finestra, "optProcedi");

    // Left without confirming: this window stays open for another choice.
    QuandoAperta<frame::Frm_Impostazioni>([](frame::Frm_Impostazioni& impostazioni) {
        EXPECT_FALSE(impostazioni.opt_Esistente->isVisible());
        EXPECT_TRUE(impostazioni.opt_Nuova->isChecked());
        Clicca(impostazioni, "CmdEsci");
    });
    // The steps for the nested window are registered above because this click doesn't return until
    // that window has been left.
    Clicca(*finestra, "cmdConferma");
    EXPECT_EQ(ctx().ModalitaImpostazioni, "INSTALLA");
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_FALSE(finestra->FineProgrammaRichiesta());

    // A new installation confirmed there ends the program.
    ASSERT_TRUE(QFile::copy(Modello(), ctx().PercorsoInCartellaProgramma("TORVEXIN.zzz")));
    const QString nuova = Nativo(m_dati.filePath("nuova"));
    ASSERT_TRUE(QDir().mkpath(nuova));
    m_ctx.messaggi.Rispondi(Risposta::Annulla);
    m_ctx.selettori.RispondiCartella(nuova);
    QuandoAperta<frame::Frm_Impostazioni>([](frame::Frm_Impostazioni& impostazioni) {
        Clicca(impostazioni, "cmdSfoglia");
        Clicca(impostazioni, "DirNuova_Scegli");
        Clicca(impostazioni, "CmdDir1Close");
    });
    Clicca(*finestra, "cmdConferma");
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_TRUE(finestra->FineProgrammaRichiesta());
    EXPECT_TRUE(QFile::exists(nuova + "/TORVEXIN.mdb"));
    // The program is about to end, so no start mode may be left set.
    EXPECT_EQ(ctx().ModalitaAvvio, "");
}

// Goes from no path, to a refused file, to a vanished file, to a good one, in the same window: the
// failures must leave it open and ready for another choice.
TEST_F(ModalitaAvvio, LaSceltaDiUnaBaseDatiEsistente)
{
    auto finestra = Apri();
    Clicca(*finestra, "optSelDB");
    Clicca(*finestra, "cmdConferma");
    ExpectMessaggio(m_ctx.messaggi, "Selezionare una base dati.", "Controllo dati", Icona::Critico);

    // This file is never created, and neither is sparita.mdb below. This one gets an error and the
    // other is passed over in silence, so the name is judged before the file is looked for.
    m_ctx.selettori.RispondiFile(m_dati.filePath("archivio.accdb"));
    Clicca(*finestra, "cmdSfoglia");
    Clicca(*finestra, "cmdConferma");
    ExpectMessaggio(m_ctx.messaggi, "Il file selezionato non è una base dati dell'applicativo.",
                    "Controllo dati", Icona::Critico);

    // A file deleted after it was chosen: nothing happens.
    m_ctx.messaggi.Azzera();
    m_ctx.selettori.RispondiFile(m_dati.filePath("sparita.mdb"));
    Clicca(*finestra, "cmdSfoglia");
    Clicca(*finestra, "cmdConferma");
    EXPECT_TRUE(m_ctx.messaggi.Mostrati().empty());
    EXPECT_TRUE(finestra->isVisible());

    const QString cartella = Nativo(m_dati.filePath("Ente"));
    const QString scelta = cartella + QDir::separator() + "TORVEXIN.mdb";
    ASSERT_TRUE(QDir().mkpath(cartella));
    ASSERT_TRUE(QFile::copy(Modello(), scelta));
    m_ctx.selettori.RispondiFile(scelta);
    Clicca(*finestra, "cmdSfoglia");
    // The field holds the display form given by MostraPercorso, which may differ from the real
    // path; the checks below make sure the full path is what gets saved.
    EXPECT_EQ(finestra->txtDatabase->text(), frame::MostraPercorso(scelta).testo);
    Clicca(*finestra, "cmdConferma");
    ExpectMessaggio(m_ctx.messaggi, "E' ora necessario riavviare l'applicativo.", "Impostazione base dati.",
                    Icona::Informazione);
    EXPECT_TRUE(finestra->FineProgrammaRichiesta());
    ctx().FileINI.SetSezione("BaseDati");
    EXPECT_EQ(ctx().FileINI.Leggi("Database", ""), scelta);
    // The registry entry is keyed by the folder of the database, so the name is built from the
    // folder and the value from the full path.
    EXPECT_EQ(m_ctx.registro->Leggi("TORVEXIN_" + cartella, "MDB"), scelta);
    EXPECT_EQ(ctx().CartellaDati, cartella);
}

// The button and F1 must give the same message. The count is asserted first, so a key press that
// did nothing can't go unnoticed in the loop.
TEST_F(ModalitaAvvio, AiutoEF1DiconoDoveSiTrovaLaGuida)
{
    auto finestra = Apri();
    Clicca(*finestra, "cmdAiuto");
    QTest::keyClick(finestra.get(), Qt::Key_F1);
    ASSERT_EQ(m_ctx.messaggi.Mostrati().size(), 2u);
    for (const auto& messaggio : m_ctx.messaggi.Mostrati()) {
        EXPECT_EQ(messaggio.testo,
                  "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova "
                  "nella cartella " +
                      Nativo(ctx().CartellaProgramma()));
        EXPECT_EQ(messaggio.titolo, "TORVEXIN");
    }
}

} // namespace

namespace {

// The window keeps its options whole and apart on a first start, on an exported database (one
// option more) and with the path row of an existing database, at the normal and a large font.
TEST_F(ModalitaAvvio, Impaginazione)
{
    for (const bool grandi : {false, true}) {
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        // The first pass leaves an E row behind. Without this delete the large-font pass would
        // show the extra option in what should be the first-start layout.
        ctx().DatabaseAperto->Esegui("DELETE FROM U_StoricoImpExp");
        auto prima = Apri();
        support::VerificaImpaginazione(*prima, QStringLiteral("prima installazione"));
        Storico({"E"});
        auto esportata = Apri();
        support::VerificaImpaginazione(*esportata, QStringLiteral("base dati esportata"));
        Clicca(*esportata, "optSelDB");
        // The file doesn't exist and needn't: the choice is never confirmed and only serves to
        // fill the path row with a long text.
        m_ctx.selettori.RispondiFile(Nativo(m_dati.filePath("una cartella dal nome lungo/TORVEXIN.mdb")));
        Clicca(*esportata, "cmdSfoglia");
        support::VerificaImpaginazione(*esportata, QStringLiteral("base dati esistente"));
    }
}

} // namespace
