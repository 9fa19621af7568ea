/*
 * Checks the dialog that creates the folder of a new installation. A parent folder is chosen
 * through the scripted picker and a name is typed; creating either refuses with a message and
 * stays open, or makes the folder, closes and reports its path through CartellaCreata. The same
 * window is used for the refusals and then for the success, so a refusal must leave it usable.
 * Cancelling and the layout are tested apart.
 */
#include "frame/ui/frmPerc_DB.h"

#include <gtest/gtest.h>

#include <optional>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "support/ContestoDiProva.h"
#include "support/ControlloImpaginazione.h"

using platform::Icona;

namespace {

TEST(frmPerc_DB, CreaUnaCartellaNuovaERifiutaNomiVuotiOGiaEsistenti)
{
    supporto::ContestoDiProva c;
    QTemporaryDir dove;
    frame::frmPerc_DB finestra(*c);
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), " Percorso della nuova installazione");
    EXPECT_EQ(finestra.txtDir->text(), "Nuova_Installazione");
    // The proposed name is fully selected, so typing replaces it at once.
    EXPECT_EQ(finestra.txtDir->selectedText(), "Nuova_Installazione");
    // Queued before the click on the browse button, which uses it up.
    c.selettori.RispondiCartella(QDir::toNativeSeparators(dove.path()));
    QTest::mouseClick(finestra.findChild<QPushButton*>("cmdSfogliaDir1"), Qt::LeftButton);
    EXPECT_EQ(finestra.Dir1->text(), QDir::toNativeSeparators(dove.path()));
    ASSERT_TRUE(QDir(dove.path()).mkdir("Esistente"));

    // A rejected folder name and the message expected for it.
    struct Caso
    {
        const char* nome;
        const char* messaggio;
    };
    // Three spaces count as an empty name; "Esistente" was created just above inside the chosen
    // folder.
    const Caso rifiuti[] = {
        {"   ", "Indicare un nome per la nuova cartella."},
        {"Esistente", "Cartella già esistente. Specificare un nome o un percorso diverso da quello attuale."},
    };
    for (const Caso& caso : rifiuti) {
        finestra.txtDir->setText(caso.nome);
        QTest::mouseClick(finestra.findChild<QPushButton*>("cmdCrea"), Qt::LeftButton);
        EXPECT_EQ(c.messaggi.Ultimo().testo, caso.messaggio);
        EXPECT_EQ(c.messaggi.Ultimo().titolo, "Nuova Installazione");
        EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Critico);
        EXPECT_TRUE(finestra.isVisible());
        // The path stays empty after a refusal, so a caller can use it to tell whether a folder
        // was created.
        EXPECT_EQ(finestra.CartellaCreata(), "");
    }

    // The proposed name is valid now because no folder of that name exists in the temporary folder
    // yet.
    finestra.txtDir->setText("Nuova_Installazione");
    QTest::mouseClick(finestra.findChild<QPushButton*>("cmdCrea"), Qt::LeftButton);
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Cartella per la nuova installazione creata.");
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Informazione);
    EXPECT_TRUE(QDir(dove.filePath("Nuova_Installazione")).exists());
    // The folder will hold the database: nobody else may enter it.
    EXPECT_EQ(QFile::permissions(dove.filePath("Nuova_Installazione")) & 0x0077, 0);
    // The reported path uses native separators and ends with one, so a file name can be appended
    // directly.
    EXPECT_EQ(finestra.CartellaCreata(),
              QDir::toNativeSeparators(dove.filePath("Nuova_Installazione")) + QDir::separator());
    EXPECT_FALSE(finestra.isVisible());
}

TEST(frmPerc_DB, AnnullaNonCreaNulla)
{
    supporto::ContestoDiProva c;
    QTemporaryDir dove;
    frame::frmPerc_DB finestra(*c);
    finestra.show();
    // With an existing parent and the proposed name, creation would be possible; the folder stays
    // empty because of the cancel alone.
    finestra.Dir1->setText(dove.path());
    QTest::mouseClick(finestra.findChild<QPushButton*>("cmdAnnulla"), Qt::LeftButton);
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(finestra.CartellaCreata(), "");
    EXPECT_TRUE(QDir(dove.path()).isEmpty());
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

} // namespace

namespace {

TEST(frmPerc_DB, Impaginazione)
{
    supporto::ContestoDiProva c;
    // The first pass uses the normal font, the second the enlarged one.
    for (const bool grandi : {false, true}) {
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        frame::frmPerc_DB finestra(*c);
        support::VerificaImpaginazione(finestra);
    }
}

} // namespace
