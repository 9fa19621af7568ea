#include <gtest/gtest.h>

#include <stdexcept>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "ProgrammaDiProva.h"
#include "home/ui/Main.h"
#include "support/FinestreDiProva.h"
#include "support/MessaggiScriptati.h"

namespace {

// The program's home window once the event loop runs: not while the start-up still works.
home::Main* FinestraPrincipale()
{
    if (QThread::currentThread()->loopLevel() != 1 || QApplication::activeModalWidget() != nullptr) {
        return nullptr;
    }
    return supporto::FinestraVisibile<home::Main>();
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
        mostratiPrima = messaggi.Mostrati().size();
        auto* comando = new QPushButton(QStringLiteral("Prova"), principale);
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
        ancoraAperta = principale->isVisible();
        // The user leaves the program.
        supporto::Clicca(*principale, "CmdEsci");
    });
    utente.start(20);

    int codice = -1;
    try {
        codice = programma.Esegui(messaggi);
    } catch (...) {
        utente.stop();
        FAIL() << "il programma si è fermato con un'eccezione";
    }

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
