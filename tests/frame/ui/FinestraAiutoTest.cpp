#include "frame/ui/FinestraAiuto.h"

#include <gtest/gtest.h>

#include <optional>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

#include "frame/RoutineComuni.h"
#include "support/AiutoDiProva.h"
#include "support/ContestoDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

namespace {

using platform::Icona;

// The program's help pages in the program folder, and the program's help window set up.
class FinestraAiutoTest : public ::testing::Test
{
protected:
    FinestraAiutoTest()
    {
        supporto::PreparaAiuto(c);
        principale.resize(300, 200);
        principale.show();
        QApplication::setActiveWindow(&principale);
    }
    ~FinestraAiutoTest() override
    {
        for (QWidget* finestra : QApplication::topLevelWidgets()) {
            if (qobject_cast<frame::FinestraAiuto*>(finestra) != nullptr) {
                delete finestra;
            }
        }
    }

    static QList<frame::FinestraAiuto*> Aperte() { return supporto::FinestreAiutoAperte(); }
    // The text of the first line the page shows at its top.
    static std::string RigaInAlto(frame::FinestraAiuto& aiuto)
    {
        return aiuto.txtGuida->cursorForPosition(QPoint(4, 4)).block().text().toStdString();
    }
    // Whether the line of that text is in sight, whole.
    static bool InVista(frame::FinestraAiuto& aiuto, const QString& testo)
    {
        for (QTextBlock blocco = aiuto.txtGuida->document()->begin(); blocco.isValid();
             blocco = blocco.next()) {
            if (blocco.text() == testo) {
                const QRectF riga = aiuto.txtGuida->document()->documentLayout()->blockBoundingRect(blocco);
                const int inizio = aiuto.txtGuida->verticalScrollBar()->value();
                return riga.top() >= inizio && riga.bottom() <= inizio + aiuto.txtGuida->viewport()->height();
            }
        }
        return false;
    }

    supporto::ContestoDiProva c;
    QWidget principale;
};

// A window's help topic opens in the program's own window, at the topic, with no browser; a second
// page comes into the same window, and "Indietro" goes back.
TEST_F(FinestraAiutoTest, LArgomentoDellaFinestraSenzaBrowser)
{
    frame::MostraAiuto(*c, 30301);
    ASSERT_EQ(Aperte().size(), 1);
    frame::FinestraAiuto& aiuto = *Aperte().front();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(QFileInfo(aiuto.txtGuida->source().toLocalFile()).fileName(), "index.html");
    EXPECT_EQ(aiuto.txtGuida->source().fragment(), "30301");
    EXPECT_GT(aiuto.txtGuida->verticalScrollBar()->value(), 0);
    EXPECT_EQ(RigaInAlto(aiuto), "Questionario semestrale");
    EXPECT_EQ(aiuto.windowTitle(), "Aiuto - Orvalda - Guida");
    EXPECT_TRUE(c.apritoreUrl.Aperti().empty());
    EXPECT_TRUE(c.messaggi.Mostrati().empty());

    frame::ApriPaginaGuida(*c, "KMV-doc-RilSpese.html");
    ASSERT_EQ(Aperte().size(), 1);
    EXPECT_EQ(Aperte().front(), &aiuto);
    EXPECT_EQ(QFileInfo(aiuto.txtGuida->source().toLocalFile()).fileName(), "KMV-doc-RilSpese.html");
    ASSERT_TRUE(aiuto.cmdIndietro->isEnabled());
    aiuto.cmdIndietro->click();
    EXPECT_EQ(QFileInfo(aiuto.txtGuida->source().toLocalFile()).fileName(), "index.html");
    // Another topic of the page shown: the page scrolls to it.
    frame::MostraAiuto(*c, 8765);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(InVista(aiuto, QStringLiteral("Check List delle operazioni")));
    EXPECT_FALSE(InVista(aiuto, QStringLiteral("Questionario semestrale")));
    EXPECT_TRUE(c.apritoreUrl.Aperti().empty());
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    for (const bool grandi : {false, true}) {
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        frame::FinestraAiuto nuova(*c);
        ASSERT_TRUE(nuova.Mostra(c.cartella.File("HTML/index.html"), QString()));
        supporto::VerificaImpaginazione(nuova, grandi ? "150%" : "indice");
    }
}

// "Indice" after F1 shows the top of the index, not the topic the help opened at (the first page of
// its history).
TEST_F(FinestraAiutoTest, LIndiceMostraLInizioDellIndice)
{
    frame::MostraAiuto(*c, 30301);
    ASSERT_EQ(Aperte().size(), 1);
    frame::FinestraAiuto& aiuto = *Aperte().front();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(RigaInAlto(aiuto), "Questionario semestrale");

    aiuto.cmdIndice->click();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(QFileInfo(aiuto.txtGuida->source().toLocalFile()).fileName(), "index.html");
    EXPECT_EQ(aiuto.txtGuida->verticalScrollBar()->value(), 0);
    EXPECT_EQ(QString::fromStdString(RigaInAlto(aiuto)).trimmed().toStdString(), "Orvalda - Guida");
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

// Asked from a modal window, the help window belongs to it, so that the modal window leaves it usable.
TEST_F(FinestraAiutoTest, DaUnaFinestraModaleSiPuoUsare)
{
    QDialog modale(&principale);
    QWidget* genitore = nullptr;
    QTimer::singleShot(0, &modale, [&] {
        frame::MostraAiuto(*c, 20001);
        if (!Aperte().isEmpty()) {
            genitore = Aperte().front()->parentWidget();
        }
        modale.reject();
    });
    modale.exec();
    EXPECT_EQ(genitore, &modale);
}

// A page that is not there, a guide that is not there, a desktop that opens no PDF: each said in
// Italian, naming the file.
TEST_F(FinestraAiutoTest, LaGuidaInPdfConIlDesktopEIFallimentiDetti)
{
    frame::ApriPaginaGuida(*c, "manca.html");
    EXPECT_TRUE(Aperte().isEmpty());
    supporto::ExpectMessaggio(c.messaggi,
                              "Impossibile aprire la pagina della guida " +
                                  QDir::toNativeSeparators(c.cartella.File("HTML/manca.html")) +
                                  ": il file non esiste.",
                              "Aiuto", Icona::Esclamazione);

    frame::MostraAiuto(*c, 20001);
    ASSERT_EQ(Aperte().size(), 1);
    frame::FinestraAiuto& aiuto = *Aperte().front();
    c.messaggi.Azzera();
    aiuto.cmdGuidaPdf->click();
    supporto::ExpectMessaggio(
        c.messaggi,
        "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', non si trova "
        "nella cartella " +
            QDir::toNativeSeparators(c->CartellaProgramma()),
        "Aiuto", Icona::Esclamazione);
    EXPECT_TRUE(c.apritoreUrl.Aperti().empty());

    const QString guida = c.cartella.File("NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf");
    QFile file(guida);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    c.messaggi.Azzera();
    aiuto.cmdGuidaPdf->click();
    ASSERT_EQ(c.apritoreUrl.Aperti().size(), 1u);
    EXPECT_EQ(c.apritoreUrl.Aperti().front(), QUrl::fromLocalFile(guida));
    EXPECT_TRUE(c.messaggi.Mostrati().empty());

    c.apritoreUrl.ImpostaEsito(false);
    aiuto.cmdGuidaPdf->click();
    supporto::ExpectMessaggio(c.messaggi,
                              "Impossibile aprire la guida " + QDir::toNativeSeparators(guida) +
                                  ": verificare che sul computer sia impostato un programma predefinito per "
                                  "aprire i file PDF.",
                              "Aiuto", Icona::Esclamazione);
}

} // namespace
