#include "platform/ui/ApplicazioneProgramma.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include "platform/Errore.h"
#include "platform/FineProgramma.h"
#include "platform/ui/FinestraDavanti.h"
#include "platform/ui/MessaggiQt.h"
#include "support/ControlloImpaginazione.h"
#include "support/ContestoDiProva.h"
#include "support/FinestreDiProva.h"

namespace {

// A command whose handler throws what it is given.
struct Comando
{
    QPushButton pulsante{QStringLiteral("Esegui")};
    std::function<void()> lancia;

    Comando()
    {
        QObject::connect(&pulsante, &QPushButton::clicked, [this] { lancia(); });
        pulsante.show();
    }
};

} // namespace

// The program's own error escaping a command is told with its number and text, in the user's words;
// without messages to tell it (the start-up), it goes on to main.
TEST(ApplicazioneProgramma, UnErroreDelProgrammaSfuggitoEDettoConNumeroEDescrizione)
{
    supporto::ContestoDiProva c;
    Comando comando;
    comando.lancia = [] {
        throw platform::Errore(75, QStringLiteral("Impossibile leggere il file prova.txt"));
    };
    EXPECT_THROW(QTest::mouseClick(&comando.pulsante, Qt::LeftButton), platform::Errore);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());

    {
        const supporto::MessaggiDellApplicazione messaggi(c.messaggi);
        QTest::mouseClick(&comando.pulsante, Qt::LeftButton);
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
        supporto::ExpectMessaggio(
            c.messaggi,
            "Non è stato possibile completare l'operazione:\r\nErrore 75 -> Impossibile "
            "leggere il file prova.txt\r\n\r\nQuanto l'operazione stava scrivendo nella "
            "base dati non è stato salvato.",
            "Operazione non completata", platform::Icona::Critico);

        // Anything else thrown is an error of the program, never shown in its own words.
        c.messaggi.Azzera();
        comando.lancia = [] { throw 42; };
        QTest::mouseClick(&comando.pulsante, Qt::LeftButton);
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
        EXPECT_EQ(c.messaggi.Ultimo().testo,
                  "Non è stato possibile completare l'operazione per un errore interno "
                  "del programma.\r\n\r\nQuanto l'operazione stava scrivendo nella base "
                  "dati non è stato salvato.");
    }
}

// The message box the user meets shows the whole text, also with large fonts, and closes with its button.
TEST(ApplicazioneProgramma, IlMessaggioDellEccezioneSfuggitaSiLeggeIntero)
{
    for (const bool grandi : {false, true}) {
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        platform::MessaggiQt messaggi;
        const supporto::MessaggiDellApplicazione applicazione(messaggi);
        Comando comando;
        comando.lancia = [] {
            throw platform::Errore(75, QStringLiteral("Impossibile leggere il file prova.txt"));
        };
        QString testo;
        QTimer::singleShot(0, [&testo, grandi] {
            auto* finestra = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(finestra, nullptr);
            testo = finestra->text();
            support::VerificaImpaginazione(*finestra, grandi ? QStringLiteral("150%") : QString());
            finestra->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(&comando.pulsante, Qt::LeftButton);
        EXPECT_TRUE(testo.startsWith(QStringLiteral("Non è stato possibile completare l'operazione:")));
    }
}

// Where the keyboard goes back once a box asked over a print's page closed: to the page, also when the
// window manager gave it meanwhile to the print window under the page (as metacity may under load), and
// when nothing is active yet; to the print window when the user had it in front after the page.
TEST(FinestraDavanti, DopoLaChiusuraLaTastieraTornaAllaPaginaInCima)
{
    QWidget stampa;
    stampa.setWindowTitle(QStringLiteral("Stampa"));
    stampa.show();
    QWidget pagina(nullptr, Qt::Window);
    pagina.setWindowTitle(QStringLiteral("Pagina"));
    platform::AffidaA(pagina, stampa);
    pagina.show();
    QWidget domanda(&pagina, Qt::Dialog);
    const QList<QPointer<QWidget>> sullaPagina{&domanda, &pagina, &stampa};
    const QList<QPointer<QWidget>> sullaStampa{&domanda, &stampa, &pagina};
    struct Caso
    {
        const char* descrizione;
        QWidget* attiva;
        QList<QPointer<QWidget>> prima;
        QWidget* attesa;
    };
    const std::vector<Caso> casi{
        {"il gestore sceglie la stampa", &stampa, sullaPagina, &pagina},
        {"nessuna attiva", nullptr, sullaPagina, &pagina},
        {"la stampa davanti alla pagina", &stampa, sullaStampa, &stampa},
        {"il gestore sceglie la pagina", &pagina, sullaPagina, &pagina},
    };
    for (const Caso& caso : casi) {
        QWidget* ritorno = platform::FinestraDopoLaChiusura(caso.attiva, {&stampa}, caso.prima);
        EXPECT_EQ(ritorno, caso.attesa)
            << caso.descrizione << ": "
            << (ritorno != nullptr ? ritorno->windowTitle().toStdString() : "nessuna");
    }
}
