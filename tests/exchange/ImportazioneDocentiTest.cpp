/*
 * Runs the import of teachers from another database file into DocentiAnagrafica and checks the
 * returned outcome, the counts, the progress calls and the rows left in the register. The fixture
 * builds a source file at one fixed path, ImportaDocenti reads it, and the project's own table is
 * then queried back as text rows. Sources range from a full one with the program's key to files
 * that cannot be used, for which the register must stay as it was. The closing message is checked
 * apart, without a project.
 */
#include "exchange/ImportazioneDocenti.h"

#include <QFile>

#include "../rules/ProgettoDiProva.h"
#include "frame/Manutenzione.h"
#include "platform/Errore.h"

using exchange::ConteggiDocenti;
using exchange::ImportaDocenti;

namespace {

// The 24 columns, the tax code first.
QString Colonne()
{
    return QStringLiteral("CodFiscale, ") + exchange::ColonneDocente().join(QStringLiteral(", "));
}

class ImportazioneDocenti : public prova::ProgettoDiProva
{
protected:
    QString Sorgente() const { return base.Cartella() + QStringLiteral("/Tavrune_2.mdb"); }

    // A source of the program's own kind, with the program's key, holding the teachers given as
    // (tax code, surname): the other 22 columns are filled from the surname.
    void CreaSorgente(const QList<QPair<QString, QString>>& docenti, const QString& chiave)
    {
        // The column list, the values and the 24 placeholders must agree in number and order: the
        // tax code goes first, then the values in the order of ColonneDocente().
        auto sorgente = supporto::CreaBaseDati(Sorgente(), chiave, supporto::Contenuto::Schema);
        for (const auto& [codice, cognome] : docenti) {
            QVariantList valori{codice};
            for (const QString& colonna : exchange::ColonneDocente()) {
                // Four letters of the column name plus the surname, so Nome for ROSSI becomes
                // NomeROSSI. Columns that begin alike get the same value, such as the three
                // CodFROSSI in a row, so a swap between those would not show.
                valori << (colonna == QStringLiteral("Cognome") ? cognome : colonna.left(4) + cognome);
            }
            sorgente->Esegui(QStringLiteral("INSERT INTO DocentiAnagrafica (") + Colonne() +
                                 QStringLiteral(") VALUES (") + QStringList(24, QStringLiteral("?")).join(',') +
                                 QStringLiteral(")"),
                             valori);
        }
    }
    // Ordering by rowid gives the order of insertion, which the tests rely on when they index the
    // rows.
    QStringList Registro() { return Righe(QStringLiteral("SELECT ") + Colonne() + " FROM DocentiAnagrafica ORDER BY rowid"); }
};

} // namespace

TEST_F(ImportazioneDocenti, AggiungeScartaOSovrascriveSecondoLaCasella)
{
    const QString chiave = frame::ChiaveBaseDati(c.ctx());
    // A duplicate tax code in the source finds the row written just before.
    CreaSorgente({{"CF1", "ROSSI"}, {"CF2", "NUOVO"}, {"CF3", "PRIMO"}, {"CF3", "SECONDO"}}, chiave);
    // Both passes read the same source file; only the project's table is emptied and seeded again,
    // with CF2 as the one teacher already known.
    for (const bool sovrascrivi : {false, true}) {
        SCOPED_TRACE(sovrascrivi);
        Esegui("DELETE FROM DocentiAnagrafica");
        Esegui("INSERT INTO DocentiAnagrafica (CodFiscale, Cognome, Nome) VALUES ('CF2', 'VECCHIO', 'ANNA')");
        QList<QPair<int, int>> avanzamento;
        const auto esito = ImportaDocenti(c.ctx(), Sorgente(), sovrascrivi,
                                          [&](int valore, int massimo) { avanzamento << qMakePair(valore, massimo); });
        ASSERT_TRUE(esito.riuscito) << esito.messaggio.toStdString();
        // CF1 and the first CF3 are new in both passes. CF2 and the second CF3 find a row already
        // there, so those two are overwritten or discarded according to the flag, and the counts
        // add up to the 4 source rows.
        EXPECT_EQ(esito.conteggi.importati, 2);
        EXPECT_EQ(esito.conteggi.sovrascritti, sovrascrivi ? 2 : 0);
        EXPECT_EQ(esito.conteggi.scartati, sovrascrivi ? 0 : 2);
        // Progress starts at zero before any row is done and ends at the number of source rows,
        // duplicates included.
        EXPECT_EQ(avanzamento.first(), qMakePair(0, 4));
        EXPECT_EQ(avanzamento.last(), qMakePair(4, 4));

        const QStringList registro = Registro();
        ASSERT_EQ(registro.size(), 3);
        // Every column of a new teacher comes across.
        EXPECT_EQ(registro[1], "CF1|CodFROSSI|CodFROSSI|CodFROSSI|ROSSI|NomeROSSI|DataROSSI|DataROSSI|DataROSSI|"
                               "ComuROSSI|EsteROSSI|CittROSSI|SessROSSI|ComuROSSI|EsteROSSI|CittROSSI|IndiROSSI|"
                               "CAPRROSSI|PrefROSSI|TelRROSSI|TitoROSSI|EspeROSSI|EspeROSSI|EspeROSSI");
        // CF2 was seeded first and must still be first after an overwrite: the row is updated in
        // place, as deleting and inserting it again would move it behind CF1.
        EXPECT_EQ(registro[0].section('|', 0, 0), "CF2");
        EXPECT_EQ(registro[0].section('|', 4, 5), sovrascrivi ? "NUOVO|NomeNUOVO" : "VECCHIO|ANNA");
        EXPECT_EQ(registro[2].section('|', 4, 4), sovrascrivi ? "SECONDO" : "PRIMO");
    }
    // The source was only read and is closed again: it opens exclusively.
    platform::Database dopo;
    EXPECT_NO_THROW(dopo.Apri(Sorgente(), chiave));
}

// A source made by hand, with untyped columns instead of the program's schema, is accepted as long
// as the table and its columns have the expected names.
TEST_F(ImportazioneDocenti, UnaBaseDatiSempliceVale)
{
    platform::Database semplice;
    semplice.Crea(Sorgente(), QString());
    semplice.Esegui(QStringLiteral("CREATE TABLE DocentiAnagrafica (") + Colonne() + QStringLiteral(")"));
    semplice.Esegui(QStringLiteral("INSERT INTO DocentiAnagrafica (CodFiscale, Cognome) VALUES ('CF9', 'BIANCHI')"));
    // The handle must let go of the file before the import opens it.
    semplice.Chiudi();
    const auto esito = ImportaDocenti(c.ctx(), Sorgente(), false);
    ASSERT_TRUE(esito.riuscito);
    // Nome was never given a value in the source, and it arrives as NULL, not as an empty text.
    EXPECT_EQ(Righe("SELECT CodFiscale, Cognome, Nome FROM DocentiAnagrafica"), QStringList{"CF9|BIANCHI|<NULL>"});
}

// Each case prepares a different source and expects a failed outcome with its own message. The CF2
// row is seeded once, before the loop, so every pass also depends on the earlier ones having left
// it alone.
TEST_F(ImportazioneDocenti, FonteInutilizzabileNonScriveNulla)
{
    Esegui("INSERT INTO DocentiAnagrafica (CodFiscale, Cognome) VALUES ('CF2', 'VECCHIO')");
    const QString nativo = QDir::toNativeSeparators(Sorgente());
    const QString nessuno = "Il DataBse selezionato (" + nativo + ") non contiene Anagrafiche Docenti da importare";
    struct Caso
    {
        const char* nome;
        std::function<void()> prepara;
        QString inizio;
        // False only where the database could be read but offers no teachers: an empty table, or a
        // table whose name differs in case even though it holds a row. A missing column counts as
        // unreadable.
        bool illeggibile;
    };
    auto semplice = [this](const QString& sql) {
        // The SQL is captured by value because the step runs later, from the table of cases. The
        // database is local to it, so it is gone before the import starts.
        return [this, sql] {
            platform::Database d;
            d.Crea(Sorgente(), QString());
            d.EseguiScript(sql);
        };
    };
    const QString tutte = QStringLiteral("CREATE TABLE %1 (") + Colonne() + QStringLiteral(");");
    const std::vector<Caso> casi = {
        {"file mancante", [] {}, "Il file selezionato (" + nativo + ")", true},
        {"non una base dati",
         [this] {
             QFile f(Sorgente());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("Standard Jet DB, not ours");
         },
         "Il file selezionato (" + nativo + ") non può essere letto", true},
        {"altra chiave", [this] { supporto::CreaBaseDati(Sorgente(), "estranea", supporto::Contenuto::Vuoto); },
         "Il file selezionato (", true},
        {"nome con altre maiuscole", semplice(tutte.arg("docentianagrafica") + "INSERT INTO docentianagrafica "
                                                                                   "(CodFiscale) VALUES ('X');"),
         nessuno, false},
        {"tabella vuota", semplice(tutte.arg("DocentiAnagrafica")), nessuno, false},
        {"colonna mancante",
         semplice("CREATE TABLE DocentiAnagrafica (CodFiscale, Cognome); INSERT INTO DocentiAnagrafica VALUES "
                  "('X', 'Y');"),
         "Il DataBase selezionato (" + nativo + ") non contiene la colonna CodFiscaleCalc", true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Clears the file of the previous case, since the steps create theirs at the same path and
        // the missing file case needs none there.
        QFile::remove(Sorgente());
        caso.prepara();
        const auto esito = ImportaDocenti(c.ctx(), Sorgente(), true);
        EXPECT_FALSE(esito.riuscito);
        EXPECT_TRUE(esito.messaggio.startsWith(caso.inizio)) << esito.messaggio.toStdString();
        // The other cases compare only the beginning of the message; this one has no variable tail
        // and must match in full.
        if (caso.inizio == nessuno) {
            EXPECT_EQ(esito.messaggio, nessuno);
        }
        EXPECT_EQ(esito.illeggibile, caso.illeggibile);
        EXPECT_EQ(Righe("SELECT CodFiscale, Cognome FROM DocentiAnagrafica"), QStringList{"CF2|VECCHIO"});
    }
}

TEST_F(ImportazioneDocenti, UnaScritturaCheFallisceAnnullaTutto)
{
    // The second of three teachers is refused by the trigger, after CF1 has been inserted. The
    // empty table at the end shows that CF1 was rolled back too, and the failure reaches the
    // caller as an exception, not as an unsuccessful outcome.
    CreaSorgente({{"CF1", "ROSSI"}, {"CF2", "ERRORE"}, {"CF3", "VERDI"}}, frame::ChiaveBaseDati(c.ctx()));
    Esegui("CREATE TRIGGER Rifiuta BEFORE INSERT ON DocentiAnagrafica WHEN NEW.Cognome = 'ERRORE' "
           "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    EXPECT_THROW(ImportaDocenti(c.ctx(), Sorgente(), false), platform::Errore);
    EXPECT_TRUE(Righe("SELECT CodFiscale FROM DocentiAnagrafica").isEmpty());
}

TEST(MessaggioDocenti, ConteggiIncolonnati)
{
    ConteggiDocenti conteggi;
    conteggi.importati = 7;
    conteggi.scartati = 2;
    // Counts are right-aligned in a field of ten characters, so 7 gets nine spaces before it while
    // 1234567890 fills the field. The labels are padded to make the columns line up, and the count
    // left unset prints as 0.
    EXPECT_EQ(exchange::MessaggioFineImportDocenti("/dati/Tavrune_2.mdb", conteggi),
              "L'importazione dei docenti dal DataBase : /dati/Tavrune_2.mdb è avvenuta con successo!\n\r\r\r"
              "- docenti importati:             7\n\r\r"
              "- docenti sovrascritti:          0\n\r\r"
              "- docenti scartati:              2");
    conteggi.importati = 12345678;
    conteggi.scartati = 1234567890;
    // A count wider than ten is not cut.
    EXPECT_TRUE(exchange::MessaggioFineImportDocenti("x", conteggi).endsWith("scartati:     1234567890"));
}
