/*
 * Drives the assistance window through button clicks and a key press, then checks its label, the
 * messages shown, the addresses opened and the archive on disk. Two tests pass the window a
 * callback that records each address and answers whether the page loaded; the last passes none and
 * runs with the browser engine reported missing. The context supplies clock, operator, settings
 * and open database, so it has to be filled in before the click that builds the archive from them.
 * Every test ends by checking that the context's database is still open.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include "platform/Database.h"
#include "server/Assistenza.h"
#include "server/ui/BrowserAssistenza.h"
#include "support/ContestoDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/DatabaseDiProva.h"
#include "support/FinestreDiProva.h"
#include "support/MotoreBrowserAssente.h"

using supporto::ContestoDiProva;

namespace {

// The operator A 123 on a database of the schema, in use.
void ApriBaseDati(ContestoDiProva& c, supporto::DatabaseDiProva& base)
{
    // The path is read before Cedi() hands the database over to the context. Group and operator
    // come back joined in the archive name: "A" and "123" give A123.
    c->PercorsoDatabase = base.Percorso();
    c->DatabaseAperto = base.Cedi();
    c->GrupOpe = "A";
    c->Operatore = "123";
}

} // namespace

// The archive is named after the day of the context's clock, not the machine's.
TEST(BrowserAssistenza, AccediPreparaLArchivioEApreIlModuloDiAssistenza)
{
    ContestoDiProva c({}, "[BaseDati]\nDatabase=\n[CONNESSIONE]\nASSISTENZA=http://127.0.0.1:1/form.cgi\n");
    supporto::DatabaseDiProva base{supporto::Contenuto::Schema};
    ApriBaseDati(c, base);
    // One minute before midnight on a fixed day, so the name expected below, with 15-03-2023 in
    // it, can be written out in full.
    c->Adesso = [] { return QDateTime(QDate(2023, 3, 15), QTime(23, 59)); };
    c->DenominazioneOperatore = "ENTE DI PROVA";
    QList<QUrl> aperti;
    // The callback's return value stands for the page having loaded: true here leads to
    // "Collegamento effettuato", while false in the next test leads to the failure text.
    server::Browser finestra(*c, nullptr, [&](const QUrl& indirizzo) {
        aperti << indirizzo;
        return true;
    });
    EXPECT_EQ(finestra.windowTitle(), "Richiesta Assistenza");
    EXPECT_EQ(finestra.Label1->text(),
              "Verifica che la connessione a internet sia attiva e premi il pulsante Accedi");
    // Building the window already opens a blank page, so the form's address is the second entry,
    // at index 1, after the click.
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_EQ(aperti[0], QUrl("about:blank"));
    // The optional keeps the enlarged characters alive for the second pass only; they go at the
    // end of that iteration, before the clicks that follow.
    for (bool grandi : {false, true}) {
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        supporto::VerificaImpaginazione(finestra);
    }

    finestra.Command2->click();
    EXPECT_EQ(finestra.Label1->text(), "Collegamento effettuato");
    const QString archivio = c.cartella.File("TORVEXIN_15-03-2023_A123.zip");
    EXPECT_EQ(finestra.PercorsoArchivioAssistenza, archivio);
    EXPECT_TRUE(QFileInfo::exists(archivio));
    EXPECT_TRUE(c->DatabaseAperto->Aperto());
    ASSERT_EQ(aperti.size(), 2);
    EXPECT_EQ(aperti[1].path(), "/form.cgi");
    const QUrlQuery query(aperti[1]);
    // Full decoding is needed because the archive path and the name with spaces may be
    // percent-encoded in the address.
    EXPECT_EQ(query.queryItemValue("file", QUrl::FullyDecoded), archivio);
    EXPECT_EQ(query.queryItemValue("d", QUrl::FullyDecoded), "ENTE DI PROVA");
    EXPECT_TRUE(query.queryItemValue("mem", QUrl::FullyDecoded).startsWith("     Total RAM = "));

    QTest::keyClick(&finestra, Qt::Key_F1);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_TRUE(c.messaggi.Mostrati()[0].testo.startsWith("Il file della guida, 'NOTE PER LA COMPILAZIONE"));

    // A second press replaces the day's archive; closing the window deletes it, never the database.
    finestra.Command2->click();
    EXPECT_TRUE(QFileInfo::exists(archivio));
    // The window object is still alive here, so the archive has to be removed by the closing
    // itself and not by the destructor.
    finestra.Command1->click();
    EXPECT_FALSE(QFileInfo::exists(archivio));
    EXPECT_TRUE(QFileInfo::exists(c->PercorsoDatabase));
    EXPECT_TRUE(c->DatabaseAperto->Aperto());
}

// Without the form's address nothing is packed and nothing opened; a page that does not load is not
// called a connection.
TEST(BrowserAssistenza, SenzaIndirizzoOConPaginaNonCaricataNonDiceCollegamentoEffettuato)
{
    for (const bool conIndirizzo : {false, true}) {
        SCOPED_TRACE(conIndirizzo);
        // The blank case holds two spaces rather than nothing, so a value made only of spaces has
        // to count as not set.
        ContestoDiProva c({}, conIndirizzo
                                  ? "[BaseDati]\nDatabase=\n[CONNESSIONE]\nASSISTENZA=http://127.0.0.1:1/form.cgi\n"
                                  : "[BaseDati]\nDatabase=\n[CONNESSIONE]\nASSISTENZA=  \n");
        supporto::DatabaseDiProva base{supporto::Contenuto::Schema};
        ApriBaseDati(c, base);
        QList<QUrl> aperti;
        server::Browser finestra(*c, nullptr, [&](const QUrl& indirizzo) {
            aperti << indirizzo;
            // The blank page loads and the form's page fails, so the failure text can only come
            // from the request made by the click.
            return indirizzo.scheme() == QLatin1String("about");
        });
        finestra.Command2->click();
        const QString archivio = c.cartella.File(server::NomeArchivioAssistenza(c->Oggi(), "A", "123"));
        if (conIndirizzo) {
            EXPECT_EQ(finestra.Label1->text(),
                      "Collegamento non riuscito: verifica che la connessione a internet sia attiva e premi di "
                      "nuovo il pulsante Accedi");
            // The blank page plus the failed attempt at the form. The failure is told in the label
            // alone, with no message box.
            EXPECT_EQ(aperti.size(), 2);
            EXPECT_TRUE(c.messaggi.Mostrati().empty());
            for (const bool grandi : {false, true}) {
                std::optional<supporto::CaratteriIngranditi> caratteri;
                if (grandi) {
                    caratteri.emplace();
                }
                // The layout is checked again because the failure text is longer than the initial
                // one and has to fit in the same window, with enlarged characters too.
                supporto::VerificaImpaginazione(finestra, QStringLiteral("collegamento non riuscito"));
            }
        } else {
            EXPECT_EQ(finestra.Label1->text(),
                      "Verifica che la connessione a internet sia attiva e premi il pulsante Accedi");
            // Only the blank page from construction: the click stopped before opening anything.
            EXPECT_EQ(aperti.size(), 1);
            EXPECT_FALSE(QFileInfo::exists(archivio));
            supporto::ExpectMessaggio(
                c.messaggi,
                "Indirizzo del servizio di assistenza non impostato: indicarlo nella chiave ASSISTENZA della "
                "sezione CONNESSIONE del file " +
                    supporto::Nativo(c.cartella.File("TORVEXIN.ini")) +
                    " e premere di nuovo il pulsante Accedi.",
                "Richiesta Assistenza", platform::Icona::Esclamazione);
        }
        EXPECT_TRUE(c->DatabaseAperto->Aperto());
    }
}

TEST(BrowserAssistenza, SenzaIlMotoreDelBrowserLoDiceENonPreparaLArchivio)
{
    ContestoDiProva c({}, "[BaseDati]\nDatabase=\n[CONNESSIONE]\nASSISTENZA=http://127.0.0.1:1/form.cgi\n");
    supporto::DatabaseDiProva base{supporto::Contenuto::Schema};
    c->PercorsoDatabase = base.Percorso();
    c->DatabaseAperto = base.Cedi();
    c->GrupOpe = "A";
    c->Operatore = "123";
    // Declared before the window so that it is in force while the constructor runs; locals are
    // destroyed in reverse order, so it also outlasts the window.
    supporto::MotoreBrowserAssente assente;
    server::Browser finestra(*c);
    // A child widget reports itself visible only once its parents are shown, so the isVisible()
    // check below depends on this call.
    finestra.show();
    const QString mancante = platform::TestoMotoreMancante();
    // In place of the page.
    const auto* avviso = finestra.WebBrowser1->findChild<QLabel*>("lblMotoreMancante");
    ASSERT_NE(avviso, nullptr);
    EXPECT_TRUE(avviso->isVisible());
    EXPECT_EQ(avviso->text(), mancante);
    for (bool grandi : {false, true}) {
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        supporto::VerificaImpaginazione(finestra);
    }

    finestra.Command2->click();
    supporto::ExpectMessaggio(c.messaggi, mancante, "Richiesta Assistenza", platform::Icona::Critico);
    EXPECT_FALSE(QFileInfo::exists(c.cartella.File(server::NomeArchivioAssistenza(c->Oggi(), "A", "123"))));
    EXPECT_TRUE(c->DatabaseAperto->Aperto());
}
