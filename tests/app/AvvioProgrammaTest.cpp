#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "ProgrammaDiProva.h"
#include "home/ui/Main.h"
#include "support/FifoSorvegliata.h"
#include "support/FileDiProva.h"
#include "support/FinestreDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/RegistroDiProva.h"

namespace {

// The program's home window once the event loop runs: not while the start-up still works.
home::Main* FinestraPrincipale()
{
    if (QThread::currentThread()->loopLevel() != 1 || QApplication::activeModalWidget() != nullptr) {
        return nullptr;
    }
    return supporto::FinestraVisibile<home::Main>();
}

// Runs the program; once its home window is there, does what the user does in it (azione), and the
// user leaves the program. The exit code; -1 when the program stopped with an exception.
int UsaProgramma(supporto::ProgrammaDiProva& programma, supporto::MessaggiScriptati& messaggi,
                 const std::function<void(home::Main&)>& azione)
{
    int attese = 0;
    QTimer utente;
    QObject::connect(&utente, &QTimer::timeout, [&] {
        home::Main* principale = FinestraPrincipale();
        if (principale == nullptr) {
            // The start-up over, the home window is there at once: a start that shows none (or asks
            // something) ends the program instead of waiting.
            if (QThread::currentThread()->loopLevel() >= 1 && ++attese > 500) {
                ADD_FAILURE() << "finestra principale non mostrata";
                utente.stop();
                QCoreApplication::exit(2);
            }
            return;
        }
        utente.stop();
        if (azione) {
            azione(*principale);
        }
        // The user leaves the program.
        supporto::Clicca(*principale, "CmdEsci");
    });
    utente.start(20);
    try {
        return programma.Esegui(messaggi);
    } catch (...) {
        utente.stop();
        ADD_FAILURE() << "il programma si è fermato con un'eccezione";
        return -1;
    }
}

QStringList Testi(const supporto::MessaggiScriptati& messaggi)
{
    QStringList testi;
    for (const supporto::MessaggioMostrato& mostrato : messaggi.Mostrati()) {
        testi << mostrato.testo;
    }
    return testi;
}

} // namespace

// The program as its executable runs it, on a program folder holding a copy of the demo database:
// the start-up road, the home window, the event loop. A command that lets an exception escape
// (here an error no step expects) is stopped with the program's message, and the program goes on
// until the user leaves it.
TEST(AvvioProgramma, UnEccezioneSfuggitaAUnComandoEDettaEIlProgrammaProsegue)
{
    supporto::ProgrammaDiProva programma(QStringLiteral("[BaseDati]\nDatabase=\nNFileDB=3\n"),
                                         QStringLiteral(ORVALDA_DATABASE_DEMO));
    ASSERT_TRUE(programma.Pronto());
    supporto::MessaggiScriptati messaggi;

    bool eseguito = false;
    std::size_t mostratiPrima = 0;
    bool ancoraAperta = false;
    const int codice = UsaProgramma(programma, messaggi, [&](home::Main& principale) {
        mostratiPrima = messaggi.Mostrati().size();
        auto* comando = new QPushButton(QStringLiteral("Prova"), &principale);
        QObject::connect(comando, &QPushButton::clicked,
                         [] { throw std::runtime_error("guasto imprevisto"); });
        comando->show();
        try {
            QTest::mouseClick(comando, Qt::LeftButton);
            eseguito = true;
        } catch (...) {
            ADD_FAILURE() << "l'eccezione del comando è uscita dal ciclo del programma";
        }
        delete comando;
        ancoraAperta = principale.isVisible();
    });

    EXPECT_EQ(codice, 0);
    ASSERT_TRUE(eseguito);
    EXPECT_TRUE(ancoraAperta);
    ASSERT_GT(messaggi.Mostrati().size(), mostratiPrima);
    const supporto::MessaggioMostrato& mostrato = messaggi.Mostrati()[mostratiPrima];
    EXPECT_EQ(mostrato.titolo, QStringLiteral("Operazione non completata"));
    EXPECT_EQ(
        mostrato.testo,
        QStringLiteral("Non è stato possibile completare l'operazione per un errore interno del programma."
                       "\r\n\r\nQuanto l'operazione stava scrivendo nella base dati non è stato salvato."));
    EXPECT_EQ(mostrato.icona, platform::Icona::Critico);
}

// The user's settings file holds a line the settings library cannot read (a text editor or a copy
// from another machine left it so): the start's compaction writes its day all the same, the program
// says once that it rewrote the file, and the file is readable afterwards.
TEST(AvvioProgramma, UnFileDelleImpostazioniConRigheIlleggibiliVieneRiscrittoAllAvvio)
{
    for (const auto& caso : supporto::FileImpostazioniIlleggibili) {
        SCOPED_TRACE(caso.nome);
        supporto::ProgrammaDiProva programma(
            QStringLiteral("[BaseDati]\nDatabase=\nNFileDB=3\n"), QStringLiteral(ORVALDA_DATABASE_DEMO),
            [&](const QString& file) { supporto::ScriviByte(file, caso.contenuto); });
        ASSERT_TRUE(programma.Pronto());
        supporto::MessaggiScriptati messaggi;
        EXPECT_EQ(UsaProgramma(programma, messaggi, {}), 0);
        EXPECT_EQ(Testi(messaggi), QStringList{supporto::AvvisoFileRiscritto(programma.FileRegistro())});
        QSettings libreria(programma.FileRegistro(), QSettings::IniFormat);
        EXPECT_EQ(libreria.value(QStringLiteral("TORVEXIN/Data_Ultima_Compattazione")).toString(),
                  QDate::currentDate().toString(Qt::ISODate));
        EXPECT_EQ(libreria.value(QStringLiteral("TORVEXIN/E-Mail")).toString(), "a@b.it");
        libreria.allKeys();
        EXPECT_EQ(libreria.status(), QSettings::NoError);
    }
}

// Something else than a plain settings file at its path (a fifo, a folder, a file of gigabytes) is
// not read: the start neither waits on it nor loads it, says which it is and what to do, and goes on
// with the defaults to the home window.
TEST(AvvioProgramma, UnPercorsoDelleImpostazioniCheNonEUnFileNonFermaLAvvio)
{
    std::unique_ptr<supporto::FifoSorvegliata> fifo;
    const struct
    {
        const char* nome;
        std::function<void(const QString&)> prepara;
        QString motivo;
    } casi[] = {
        {"fifo", [&fifo](const QString& file) { fifo = std::make_unique<supporto::FifoSorvegliata>(file); },
         QStringLiteral("è una pipe (FIFO), non un file")},
        {"cartella", [](const QString& file) { ASSERT_TRUE(QDir().mkpath(file)); },
         QStringLiteral("è una cartella, non un file")},
        {"file troppo grande",
         [](const QString& file) {
             QFile grande(file);
             ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
             ASSERT_TRUE(grande.resize(qint64(2) << 30));
         },
         QStringLiteral("è un file di 2.048 MB, oltre il massimo di 4 MB previsto per le impostazioni")},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        fifo.reset();
        supporto::ProgrammaDiProva programma(QStringLiteral("[BaseDati]\nDatabase=\nNFileDB=3\n"),
                                             QStringLiteral(ORVALDA_DATABASE_DEMO), caso.prepara);
        ASSERT_TRUE(programma.Pronto());
        supporto::MessaggiScriptati messaggi;
        EXPECT_EQ(UsaProgramma(programma, messaggi, {}), 0);
        const QString file = programma.FileRegistro();
        // The day's compaction runs, and cannot keep its day where the settings cannot be saved.
        EXPECT_EQ(Testi(messaggi),
                  QStringList({supporto::AvvisoFileNonLetto(file, caso.motivo),
                               "Compattazione - 75 - " + supporto::ErroreFileNonLetto(file, caso.motivo)}));
        if (fifo) {
            EXPECT_FALSE(fifo->Sbloccata()) << "the start waited on the fifo";
        }
    }
}
