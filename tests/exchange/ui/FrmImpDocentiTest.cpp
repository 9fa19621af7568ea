/*
 * Runs the import of the teachers' register from a second database, through the window's own
 * buttons. The source file is built first, then chosen, imported and finally overwritten with
 * plain text to provoke the failure. The steps share one window and one path, so each relies on
 * what the step before left behind.
 */
#include "exchange/ui/FrmImpDocenti.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "../../rules/ProgettoDiProva.h"
#include "frame/Manutenzione.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

using exchange::FrmImpDocenti;

namespace {

class FinestraDocenti : public prova::ProgettoDiProva
{
protected:
    // The file name is the one that the window's filter admits; the same path serves to create,
    // choose and later spoil the source.
    QString Sorgente() const { return base.Cartella() + QStringLiteral("/Tavrune_2.mdb"); }
};

} // namespace

TEST_F(FinestraDocenti, SceltaImportazioneEMessaggi)
{
    {
        // Created with the schema and the program's own key, inside a block so that the test's
        // handle is gone before the window reads the file.
        auto sorgente =
            supporto::CreaBaseDati(Sorgente(), frame::ChiaveBaseDati(c.ctx()), supporto::Contenuto::Schema);
        sorgente->Esegui(QStringLiteral("INSERT INTO DocentiAnagrafica (CodFiscale, Cognome) VALUES ('CF1', "
                                        "'ROSSI'), ('CF2', 'NUOVO')"));
    }
    // CF2 is in both databases under different surnames and CF1 only in the source, so one run
    // covers both a new teacher and an overwritten one.
    Esegui("INSERT INTO DocentiAnagrafica (CodFiscale, Cognome) VALUES ('CF2', 'VECCHIO')");
    FrmImpDocenti finestra(c.ctx());
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "Importa Anagrafiche Docenti");
    EXPECT_TRUE(finestra.lblAiuto->text().endsWith("Selezionare il DataBase dal quale importare i dati tramite il "
                                                   "tasto 'SFOGLIA', dopodichè premere il tasto 'IMPORT'."));
    EXPECT_EQ(finestra.ChkSovrascrivi->text(), "Sovrascrivi Docenti già presenti");
    supporto::VerificaImpaginazione(finestra);
    {
        supporto::CaratteriIngranditi grandi;
        FrmImpDocenti grande(c.ctx());
        supporto::VerificaImpaginazione(grande, "150%");
    }

    // Nothing chosen yet: the import does nothing.
    supporto::Clicca(finestra, "CmdImporta");
    EXPECT_TRUE(c.messaggi.Mostrati().empty());

    // One answer for two clicks: the first browse takes it, the second finds none and counts as
    // cancelled.
    c.selettori.RispondiFile(Sorgente());
    supporto::Clicca(finestra, "CmdSfoglia");
    EXPECT_EQ(c.selettori.FiltriMostrati().back(), "DataBase Tavrune (Tavrune_2.mdb)");
    EXPECT_EQ(finestra.txtPercorsoDB->text(), supporto::Nativo(Sorgente()));
    // A cancelled choice keeps the file.
    supporto::Clicca(finestra, "CmdSfoglia");
    EXPECT_EQ(finestra.txtPercorsoDB->text(), supporto::Nativo(Sorgente()));

    finestra.ChkSovrascrivi->setChecked(true);
    supporto::Clicca(finestra, "CmdImporta");
    // CF1 is the one imported, CF2 the one overwritten, and nothing is rejected.
    supporto::ExpectMessaggio(c.messaggi,
                              "L'importazione dei docenti dal DataBase : " + supporto::Nativo(Sorgente()) +
                                  " è avvenuta con successo!\n\r\r\r- docenti importati:             1\n\r\r"
                                  "- docenti sovrascritti:          1\n\r\r- docenti scartati:              0",
                              "Importa Anagrafiche Docenti", platform::Icona::Informazione);
    // The bar is back at zero and the button enabled, as the second import below needs.
    EXPECT_EQ(finestra.PrgBar->value(), 0);
    EXPECT_TRUE(finestra.CmdImporta->isEnabled());
    EXPECT_EQ(Righe("SELECT CodFiscale, Cognome FROM DocentiAnagrafica ORDER BY CodFiscale"),
              (QStringList{"CF1|ROSSI", "CF2|NUOVO"}));

    // A file that is no database: a warning, the register unchanged.
    {
        // The block closes the file, so the text is on disk before the import reads it. The path
        // is unchanged and needs no new choice.
        QFile f(Sorgente());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("non una base dati");
    }
    supporto::Clicca(finestra, "CmdImporta");
    EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Esclamazione);
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith("Il file selezionato (" + supporto::Nativo(Sorgente())));
    // Same rows as after the good run: the failed import neither removed nor altered a teacher.
    EXPECT_EQ(Righe("SELECT CodFiscale, Cognome FROM DocentiAnagrafica ORDER BY CodFiscale"),
              (QStringList{"CF1|ROSSI", "CF2|NUOVO"}));

    supporto::Clicca(finestra, "CmdEsci");
    EXPECT_FALSE(finestra.isVisible());
}
