/*
 * Follows the periodic expense declaration through its transmission window: a backup copy to a
 * file, or a check on the central archive followed by the upload. Before either starts, the window
 * wants the period's declaration printed and, where required, the questionnaire filled in. Copies
 * and sends are registered in one numbered list, so a copy made earlier changes the questions
 * asked by a later send. The tests queue answers in the order of those questions and then compare
 * the messages, the registered rows and what the test server received.
 */
#include "transmission/ui/TrasmissioneSpese.h"

#include <cerrno>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "../DichiarazioneSpese.h"
#include "../RendicontoDiProva.h"
#include "../ServiziTrasmissione.h"
#include "DichiarazioneDaTrasmettere.h"
#include "QuandoCompare.h"
#include "support/ContenutoDatabase.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"
#include "support/GuastiDiProva.h"
#include "transmission/ui/ComandiTrasmissione.h"
#include "transmission/ui/IndMail.h"
#include "transmission/ui/frmInet.h"

namespace {

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

class TrasmissioneDichiarazione : public ::testing::Test, public prova::DichiarazioneDaTrasmettere
{};

TEST_F(TrasmissioneDichiarazione, EtichetteEImpaginazione)
{
    // The window builds its caption from these two values: period 2 with the label "Trimestre
    // Solare :" is shown as "2° Trimestre".
    c->Periodo = QStringLiteral("2");
    c->EtichettaPeriodo = QStringLiteral("Trimestre Solare :");
    transmission::TrasmissioneSpese f(*c);
    EXPECT_EQ(f.windowTitle(), "Trasmissione Dichiarazione Periodica Spese");
    EXPECT_EQ(f.lblTrimestre->text(), "2° Trimestre");
    EXPECT_EQ(f.lblDatoAnnoSolare->text(), " 2024 ");
    EXPECT_EQ(f.lblDatoDirettiva->text(), " 40 ");
    support::VerificaImpaginazione(f);
    // Affects only what is built from here on, so a second window is needed; the first was already
    // checked with the normal characters.
    support::CaratteriIngranditi grandi;
    transmission::TrasmissioneSpese g(*c);
    support::VerificaImpaginazione(g);
    for (const QString& testo :
         {transmission::TestoAttesaVersione(), transmission::TrasmissioneSpese::TestoAttesaArchivi}) {
        g.Panel_Attesa->setText(testo);
        g.Panel_Attesa->show();
        // Four words are kept for the label, as in "attesa: Controllo sugli archivi centrali",
        // because the first word alone would not tell which wait failed.
        support::VerificaImpaginazione(g, "attesa: " + testo.section(QLatin1Char(' '), 0, 3));
    }
}

TEST_F(TrasmissioneDichiarazione, CopiaPoiInvioPoiArchivioCentrale)
{
    transmission::TrasmissioneSpese f(*c);
    f.show();

    // The copy: the address confirmed, no version check, saved where the user chose.
    QTemporaryDir cartella;
    // A folder outside the program's own, so the copy cannot be mistaken for the attachment it is
    // made from.
    const QString destinazione = cartella.filePath("copia.A123");
    c.selettori.RispondiFile(destinazione);
    c.messaggi.Rispondi(Risposta::No);
    supporto::QuandoAperta<transmission::IndMail>(
        [](transmission::IndMail& m) { supporto::Clicca(m, "img_Conferma"); });
    supporto::Clicca(f, "SSCommandSalva");
    supporto::ExpectMessaggio(c.messaggi,
                              "Copia effettuata.\nLa trasmissione è stata registrata \ntra le trasmissioni "
                              "effettuate.",
                              "TORVEXIN", Icona::Informazione);
    EXPECT_TRUE(QFile::exists(destinazione));
    // Each row reads number, type, kind of transmission and date.
    EXPECT_EQ(Registrate(), QStringList({"1|DSP|Copia di backup|20/07/2024"}));

    // The send: registered once, asked whether to go on, then the connection prompt; the central
    // archive does not hold the period yet.
    c.messaggi.Azzera();
    // Two answers are needed: the copy registered above already counts as a transmission for this
    // period, so that question comes before the connection prompt.
    c.messaggi.Rispondi(Risposta::Ok);
    c.messaggi.Rispondi(Risposta::Ok);
    // The upload window appears only after both prompts and the archive check, yet its handler
    // must be ready before the click.
    prova::QuandoCompare<transmission::frmInet>(
        [](transmission::frmInet& m) { supporto::Clicca(m, "Cmd_Send"); });
    supporto::Clicca(f, "SSCommandSend");
    ASSERT_GE(c.messaggi.Mostrati().size(), 4u);
    EXPECT_EQ(
        c.messaggi.Mostrati()[0].testo,
        "Risulta essere già stata effettuata una trasmissione per questo periodo.\nProcedere comunque?");
    EXPECT_EQ(c.messaggi.Mostrati()[1].titolo, "Trasmissione dati");
    EXPECT_EQ(c.messaggi.Mostrati()[2].titolo, "Verifica sulla trasmissibilità.");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Trasmissione dati alla Regione");
    // The send takes number 2, since it shares the numbering with the copy.
    EXPECT_EQ(Registrate(), QStringList({"1|DSP|Copia di backup|20/07/2024",
                                         "2|DSP|Trasmissione via internet|20/07/2024"}));

    // The upload put the period on the archive: a new send stops there.
    c.messaggi.Azzera();
    // The same two questions return, but no handler is set for the upload window: the archive
    // check has to end the send before that window opens.
    c.messaggi.Rispondi(Risposta::Ok);
    c.messaggi.Rispondi(Risposta::Ok);
    supporto::Clicca(f, "SSCommandSend");
    supporto::ExpectMessaggio(
        c.messaggi,
        "Il periodo 1 - 2024 risulta già presente sugli archivi centrali.Non è possibile "
        "procedere ad un nuovo invio.",
        "Trasmissione non effettuabile", Icona::Informazione);
    // Still the two rows from before: a send stopped by the archive is not registered.
    EXPECT_EQ(Registrate().size(), 2);
}

// While the version check before a copy and the central archive's answer before a send are awaited,
// the window's commands are disabled and a panel says what it waits for; then all is as before.
TEST_F(TrasmissioneDichiarazione, OgniAttesaDiceCosaAttende)
{
    transmission::TrasmissioneSpese f(*c);
    // Stands in for the upload window and reports that nothing was sent, so the send ends right
    // after the archive's answer.
    f.frmInet = [] { return false; };
    f.show();
    QStringList viste;
    QTimer spia;
    // With an interval of zero the timer fires whenever the event loop is free, so it can see the
    // panel even during a short wait.
    spia.setInterval(0);
    QObject::connect(&spia, &QTimer::timeout, &f, [&] {
        // The pointer is checked before use because findChild returns null when there is no such
        // label directly under the window.
        const auto* pannello = f.findChild<QLabel*>("Panel_Attesa", Qt::FindDirectChildrenOnly);
        if (pannello != nullptr && pannello->isVisible()) {
            // Either command still enabled is enough for "comandi attivi"; the other text requires
            // both to be disabled.
            const QString vista = pannello->text() + (f.SSCommandSend->isEnabled() || f.SSCommandEsci->isEnabled()
                                                          ? QStringLiteral(" | comandi attivi")
                                                          : QStringLiteral(" | comandi disattivi"));
            // The timer sees the same state many times, so only changes are kept. A panel shown
            // for a moment with its commands enabled would add an entry of its own and fail the
            // comparison.
            if (viste.isEmpty() || viste.last() != vista) {
                viste.append(vista);
            }
        }
    });
    spia.start();

    QTemporaryDir cartella;
    c.selettori.RispondiFile(cartella.filePath("copia.A123"));
    // Accepts the version check, which the other copies in these tests decline, because that wait
    // is one of the two observed.
    c.messaggi.Rispondi(Risposta::Si);
    supporto::QuandoAperta<transmission::IndMail>(
        [](transmission::IndMail& m) { supporto::Clicca(m, "img_Conferma"); });
    supporto::Clicca(f, "SSCommandSalva");
    ASSERT_GE(c.messaggi.Mostrati().size(), 2u);
    // The first message is the question about the check and the second is its result.
    EXPECT_EQ(c.messaggi.Mostrati()[1].testo, "La presente versione dell'applicativo è abilitata alla trasmissione.");

    // The copy just made is registered, so the send asks both its questions again.
    c.messaggi.Rispondi(Risposta::Ok);
    c.messaggi.Rispondi(Risposta::Ok);
    supporto::Clicca(f, "SSCommandSend");
    spia.stop();
    // The order counts too: the version wait belongs to the copy, the archive wait to the send
    // that follows.
    EXPECT_EQ(viste, QStringList({transmission::TestoAttesaVersione() + " | comandi disattivi",
                                  transmission::TrasmissioneSpese::TestoAttesaArchivi + " | comandi disattivi"}));
    EXPECT_TRUE(viste.value(1).startsWith("Controllo sugli archivi centrali in corso..."));
    EXPECT_FALSE(f.Panel_Attesa->isVisible());
    EXPECT_TRUE(f.SSCommandSend->isEnabled());
    EXPECT_TRUE(f.SSCommandEsci->isEnabled());
}

TEST_F(TrasmissioneDichiarazione, ControlliPrimaDiOgniAzione)
{
    transmission::TrasmissioneSpese f(*c);
    f.show();
    // Without this row the declaration counts as not printed, and the send is refused before any
    // question.
    Esegui("DELETE FROM Dichiarazioni_Stampate");
    supporto::Clicca(f, "SSCommandSend");
    supporto::ExpectMessaggio(
        c.messaggi,
        "Non è possibile effettuare la Trasmissione\nNon risulta registrata la stampa della "
        "dichiarazione dei costi per il periodo selezionato.",
        "Controllo stampa", Icona::Critico);
    // Puts the print back for the same period, so that the next check can be reached.
    Esegui("INSERT INTO Dichiarazioni_Stampate (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, AnnGest, "
           "NumPratica, DataStampa) VALUES ('A', 123, '2024', '1', 40, '2016', '2016/45', '15/07/2024')");
    // Listing the period here makes the questionnaire compulsory for it, and none has been filled
    // in yet.
    Esegui("INSERT INTO Periodo_Compilazione_QuestAPL (CodDiret, AnnGest, AnnoSolare, Periodo) VALUES "
           "(40, '2016', '2024', '1')");
    supporto::Clicca(f, "SSCommandSalva");
    supporto::ExpectMessaggio(c.messaggi,
                              "Impossibile procedere.\nPer il periodo selezionato è necessario compilare il "
                              "questionario semestrale sulle attività.",
                              "Stampa non effettuabile.", Icona::Critico);
    // Cancelling the connection prompt sends and registers nothing.
    Esegui("INSERT INTO Corsi_QuestionarioTab (IdAttivita) VALUES (501)");
    c.messaggi.Rispondi(Risposta::Annulla);
    supporto::Clicca(f, "SSCommandSend");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Trasmissione dati");
    // The prompt comes before the request to the central archive, so cancelling leaves the server
    // without even that request.
    EXPECT_TRUE(trasmissioni().Ponti().empty());
    EXPECT_TRUE(Registrate().isEmpty());
}

// A send whose upload meets a fault of the server registers nothing: after the two prompts and the
// check on the central archive, one message says what went wrong.
TEST_F(TrasmissioneDichiarazione, UnInvioFallitoPerUnGuastoNonRegistraNulla)
{
    using strumenti::Guasto;
    // The titles are read with at(), which throws on a missing key, so a fault added to the list
    // without its title here cannot pass unnoticed.
    const std::map<Guasto, QString> titoli = {
        {Guasto::Rifiuto, "Errore restituito dal Server"}, {Guasto::PaginaHtml, "ERRORE"},
        {Guasto::Interruzione, "Errore di trasmissione"},  {Guasto::Silenzio, "Errore di trasmissione"},
        {Guasto::Vuota, "Errore restituito dal Server"},   {Guasto::Enorme, "Errore di trasmissione"},
    };
    transmission::TrasmissioneSpese f(*c);
    f.show();
    for (const supporto::GuastoDelServer& guasto : supporto::GuastiDelServer()) {
        SCOPED_TRACE(guasto.nome);
        // Tied to the loop body, so each fault gets its own waiting time and the setting ends with
        // that turn.
        const supporto::AttesaServiziImpostata attesa(*c, supporto::AttesaPerGuasto(guasto.guasto));
        // Only the upload path is made to fail: the archive check before it must still answer, or
        // the send would never reach the fault.
        servizi.ImpostaGuasto(strumenti::TrasmissioniProva::PercorsoUpload, guasto.guasto);
        c.messaggi.Azzera();
        // Taken anew at each turn and compared after the send, so a change in any table it covers
        // is noticed, not just a registered row.
        const auto contenuto = supporto::ContenutoDatabase(db());
        // One answer is enough here: nothing has been registered, so the question about an earlier
        // transmission is not asked. This holds in later turns only because the failed sends leave
        // no row.
        c.messaggi.Rispondi(Risposta::Ok);
        prova::QuandoCompare<transmission::frmInet>(
            [](transmission::frmInet& m) { supporto::Clicca(m, "Cmd_Send"); });
        supporto::Clicca(f, "SSCommandSend");
        // The 2 stands for the messages that come before the error, the connection prompt and the
        // archive check.
        supporto::ExpectUnSoloMessaggio(c.messaggi, titoli.at(guasto.guasto), 2);
        EXPECT_EQ(supporto::ContenutoDatabase(db()), contenuto);
        EXPECT_TRUE(Registrate().isEmpty());
    }
    EXPECT_TRUE(trasmissioni().Caricamenti().empty());
}

TEST_F(TrasmissioneDichiarazione, PonteInErroreNonDiceGiaPresente)
{
    // An error in the archive's answer must not be read as a period already present, nor as leave
    // to upload.
    trasmissioni().ImpostaRispostaPonte(strumenti::TrasmissioniProva::Risposta::ParolaErrore);
    transmission::TrasmissioneSpese f(*c);
    f.show();
    c.messaggi.Rispondi(Risposta::Ok);
    supporto::Clicca(f, "SSCommandSend");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Errore restituito dal Server");
    EXPECT_TRUE(trasmissioni().Caricamenti().empty());
    EXPECT_TRUE(Registrate().isEmpty());
}

TEST_F(TrasmissioneDichiarazione, CopiaSulFileStessoRegistraSenzaCopiareNeCancellare)
{
    transmission::TrasmissioneSpese f(*c);
    f.show();
    // The user picks the very file the attachment was written to. Copying it onto itself and then
    // removing the attachment, as a normal copy does, would destroy the only file, so both steps
    // are skipped while the registration is still made.
    c.selettori.RispondiFile(Percorso("TORVEXIN_DPS_S20241_2016-45_71.A123"));
    c.messaggi.Rispondi(Risposta::No);
    supporto::QuandoAperta<transmission::IndMail>(
        [](transmission::IndMail& m) { supporto::Clicca(m, "img_Conferma"); });
    supporto::Clicca(f, "SSCommandSalva");
    EXPECT_TRUE(QFile::exists(Percorso("TORVEXIN_DPS_S20241_2016-45_71.A123")));
    EXPECT_EQ(Registrate(), QStringList({"1|DSP|Copia di backup|20/07/2024"}));
}

TEST_F(TrasmissioneDichiarazione, DiscoPienoRiprovaOAnnulla)
{
    transmission::TrasmissioneSpese f(*c);
    f.show();
    QTemporaryDir cartella;
    c.selettori.RispondiFile(cartella.filePath("copia.A123"));
    // Counts the writes of the copy, and lives outside the probe because it has to last from one
    // attempt to the next.
    int tentativi = 0;
    // The disk fills up at the first write of the copy only (the attachment itself is written whole).
    c->SondaFile = [&tentativi](const QString& passo, const QString& percorso) {
        // The counter goes up only when both conditions before it hold, since && stops at the
        // first false one. The first write to copia.A123 finds 0 and returns ENOSPC; the second
        // finds 1 and returns 0, which lets the retry succeed.
        return passo == QLatin1String("scrittura") && percorso.contains(QLatin1String("copia.A123")) &&
                       tentativi++ == 0
                   ? ENOSPC
                   : 0;
    };
    c.messaggi.Rispondi(Risposta::No); // no version check
    c.messaggi.Rispondi(Risposta::Ok); // another floppy
    supporto::QuandoAperta<transmission::IndMail>(
        [](transmission::IndMail& m) { supporto::Clicca(m, "img_Conferma"); });
    supporto::Clicca(f, "SSCommandSalva");
    const auto& mostrati = c.messaggi.Mostrati();
    ASSERT_GE(mostrati.size(), 2u);
    // The disk error is the last message but one, as the retry ends with a message of its own.
    EXPECT_EQ(mostrati[mostrati.size() - 2].titolo, "Errore sul floppy disk");
    EXPECT_TRUE(mostrati[mostrati.size() - 2].testo.endsWith(" - Inserire un altro floppy e premere OK"));
    EXPECT_EQ(mostrati[mostrati.size() - 2].pulsanti, Pulsanti::OkAnnulla);
    // Two attempts but one row: the copy is registered once, after the write that succeeds.
    EXPECT_EQ(Registrate(), QStringList({"1|DSP|Copia di backup|20/07/2024"}));
}

} // namespace
