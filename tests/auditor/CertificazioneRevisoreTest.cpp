/*
 * Runs the certification download from its button handler, cmdCertifRev_Click, and checks what the
 * user sees and what ends up on disk. Each test queues the answers to the message boxes, lets the
 * handler talk to the test server, then looks at the boxes shown, the files, the addresses opened
 * and the busy signal. The fixture stands in for the window: its two callbacks record the busy
 * state and feed typed file names from a list. Answers are used in the order the boxes appear, so
 * they have to be queued before the click.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "PraticaVerbale.h"
#include "auditor/CertificazioneRevisore.h"

namespace {

using platform::Risposta;
using strumenti::Comportamento;
using strumenti::VerbaleRevisoreProva;

class CertificazioneTest : public prova::PraticaVerbale
{
protected:
    // The callbacks capture this and touch the lists below, so they are valid just as long as the
    // fixture. Once nomi runs out, chiediNome returns an empty string, which the handler treats
    // like an empty name typed by the user: it asks whether to cancel.
    CertificazioneTest()
    {
        servizi.occupato = [this](bool occupato) { stati.push_back(occupato); };
        servizi.chiediNome = [this](const QString& proposta) {
            proposte << proposta;
            return nomi.isEmpty() ? QString() : nomi.takeFirst();
        };
    }
    QString Cartella() { return ctx().PercorsoInCartellaProgramma(auditor::CartellaCertificazioni); }
    QString Percorso(const QString& nome) { return QDir(Cartella()).filePath(nome); }
    // Returns a marker when the file cannot be opened, so that a missing file does not pass for an
    // empty one.
    QByteArray Contenuto(const QString& nome)
    {
        QFile file(Percorso(nome));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<assente>");
    }
    // Creates the folder as well, so a test that calls this starts past the first-run case. The
    // ASSERT needs a void function and leaves just this helper, not the calling test. The file is
    // flushed and closed when it goes out of scope, before the handler runs.
    void Scrivi(const QString& nome, const QByteArray& contenuto)
    {
        QDir().mkpath(Cartella());
        QFile file(Percorso(nome));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contenuto);
    }

    auditor::ServiziCertificazione servizi;
    // Busy changes in call order; {true, false} means switched on once and off again.
    std::vector<bool> stati;
    QStringList nomi;
    // The name proposed at each request, recorded before the answer is given.
    QStringList proposte;
};

TEST_F(CertificazioneTest, PrimoScaricoCreaLaCartellaEApreIlDocumento)
{
    messaggi().Rispondi(Risposta::Ok);
    auditor::cmdCertifRev_Click(ctx(), servizi);
    EXPECT_EQ(messaggi().Ultimo().testo, "Il documento di certificazione verrà scaricato nella cartella " +
                                             QDir::toNativeSeparators(Cartella()));
    EXPECT_EQ(Contenuto("CertificazioneRevisore.doc"), VerbaleRevisoreProva::DocumentoCertificazione());
    ASSERT_EQ(s.c->apritoreUrl.Aperti().size(), 1U);
    EXPECT_EQ(s.c->apritoreUrl.Aperti()[0], QUrl::fromLocalFile(Percorso("CertificazioneRevisore.doc")));
    EXPECT_EQ(stati, (std::vector<bool>{true, false}));

    // The folder is there now: no word about it.
    messaggi().Azzera();
    messaggi().Rispondi(Risposta::Ok);
    messaggi().Rispondi(Risposta::Si);
    auditor::cmdCertifRev_Click(ctx(), servizi);
    EXPECT_EQ(messaggi().Ultimo().testo, "Il file CertificazioneRevisore.doc esiste già. Sostituirlo ? ");
    EXPECT_EQ(messaggi().Mostrati().size(), 2U);
}

TEST_F(CertificazioneTest, UnNuovoNomeQuandoIlFileCEGia)
{
    Scrivi("CertificazioneRevisore.doc", "vecchio documento, più lungo del nuovo ..............................");
    Scrivi("Altro.DOC", "altro");
    // No to the replace; a refused name, an empty one, a name taken too (No again), then a free one.
    messaggi().Rispondi(Risposta::Ok);
    // Box by box: 0 is the opening notice, 1 the replace question, 2 to 4 the refusals of
    // "mio.docx", "senza" and "a/b.doc", 5 the cancel question after the empty name, 6 the replace
    // question for Altro.DOC. That makes seven boxes for the seven answers.
    messaggi().Rispondi(Risposta::No);
    messaggi().Rispondi(Risposta::Ok);
    messaggi().Rispondi(Risposta::Ok);
    messaggi().Rispondi(Risposta::Ok);
    messaggi().Rispondi(Risposta::No);
    messaggi().Rispondi(Risposta::No);
    nomi = QStringList{"mio.docx", "senza", "a/b.doc", "", "Altro.DOC", "Nuovo.Doc"};
    auditor::cmdCertifRev_Click(ctx(), servizi);
    // Each request proposes the name typed just before, even a refused or empty one; the first
    // proposes the configured name.
    EXPECT_EQ(proposte, (QStringList{"CertificazioneRevisore.doc", "mio.docx", "senza", "a/b.doc", "", "Altro.DOC"}));
    const QString rifiuto = "Nome indicato non valido. Il nome non può contenere i caratteri \\ / : * ? \" < > |. "
                            "Inoltre, deve avere l'estensione '.doc'";
    EXPECT_EQ(messaggi().Mostrati().at(2).testo, rifiuto);
    EXPECT_EQ(messaggi().Mostrati().at(2).titolo, "Nome File");
    EXPECT_EQ(messaggi().Mostrati().at(5).testo, "Annullare lo scarico?");
    EXPECT_EQ(messaggi().Mostrati().at(6).testo, "Il file Altro.DOC esiste già. Sostituirlo ? ");
    // The extension is accepted whatever its case, and the file keeps the spelling typed.
    EXPECT_EQ(Contenuto("Nuovo.Doc"), VerbaleRevisoreProva::DocumentoCertificazione());
    EXPECT_EQ(Contenuto("Altro.DOC"), "altro");
    EXPECT_TRUE(Contenuto("CertificazioneRevisore.doc").startsWith("vecchio"));
    EXPECT_TRUE(messaggi().RisposteEsaurite());
}

TEST_F(CertificazioneTest, AnnullareLoScaricoNonScriveNulla)
{
    Scrivi("CertificazioneRevisore.doc", "vecchio");
    messaggi().Rispondi(Risposta::Ok);
    messaggi().Rispondi(Risposta::No);
    // nomi is empty here, so the name request returns an empty string and this Yes answers the
    // cancel question that follows.
    messaggi().Rispondi(Risposta::Si);
    auditor::cmdCertifRev_Click(ctx(), servizi);
    EXPECT_EQ(Contenuto("CertificazioneRevisore.doc"), "vecchio");
    EXPECT_TRUE(s.c->apritoreUrl.Aperti().empty());
    // The busy signal is switched off on the cancelled path too.
    EXPECT_EQ(stati, (std::vector<bool>{true, false}));
}

TEST_F(CertificazioneTest, UnaPaginaDiErroreTieneIlVecchioFile)
{
    Scrivi("CertificazioneRevisore.doc", "vecchio");
    // Makes the server refuse the request, which arrives here as HTTP 404; the error page must not
    // overwrite the document already on disk.
    s.servizi.Verbale.Imposta("certificazione", Comportamento::Rifiutato);
    messaggi().Rispondi(Risposta::Ok);
    auditor::cmdCertifRev_Click(ctx(), servizi);
    EXPECT_EQ(messaggi().Ultimo().testo,
              "Errore 404 - Il server non ha fornito il documento (stato HTTP 404) durante lo scarico del documento. "
              "Contattare il servizio di assistenza KMV riportando questo messaggio.");
    EXPECT_EQ(messaggi().Ultimo().titolo, "Certificazione del Revisore");
    EXPECT_EQ(Contenuto("CertificazioneRevisore.doc"), "vecchio");
    EXPECT_TRUE(s.c->apritoreUrl.Aperti().empty());
    EXPECT_EQ(stati, (std::vector<bool>{true, false}));
}

TEST_F(CertificazioneTest, IndirizzoMancanteONomeNonSemplice)
{
    // The first pair spells out its type because the loop has to deduce the element type from the
    // braced list.
    for (const auto& [chiave, valore] : {std::pair<const char*, const char*>{"NOMEDOC", "../fuori.doc"},
                                         {"NOMEDOC", "documento.exe"},
                                         {"SCARICO", ""}}) {
        ctx().FileINI.SetSezione(auditor::SezioneCertificazione);
        ctx().FileINI.Scrivi(chiave, valore);
        messaggi().Rispondi(Risposta::Ok);
        auditor::cmdCertifRev_Click(ctx(), servizi);
        EXPECT_EQ(messaggi().Ultimo().testo, "Impossibile recuperare l'indirizzo internet di scarico.") << valore;
        EXPECT_EQ(messaggi().Ultimo().titolo, "PELVAN");
    }
    // A bad setting stops the handler before the busy signal and before any request reaches the
    // server.
    EXPECT_TRUE(stati.empty());
    EXPECT_TRUE(s.servizi.Verbale.Ricevute().empty());
}

} // namespace
