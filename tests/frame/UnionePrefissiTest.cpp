/*
 * Checks how a telephone prefix is joined to its number, first on two strings and then across the
 * tables of a database. The fixture opens an empty schema, hands it to the context and makes A/42
 * the current operator. The tests insert rows, run BonificaPrefissi and compare the rows, the
 * exact bytes of the report, the message and the file opened for viewing. The limit behind most
 * cases is 20 characters: a longer result is not stored but listed for correction by hand.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QUrl>

#include "frame/UnionePrefissi.h"
#include "platform/TestoAnsi.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"
#include "support/FileDiProva.h"

using platform::Icona;

namespace {

// Ends the report even when it has no entries. The two empty strings become the blank lines before
// the warning.
const QStringList kChiusura = {
    QString(), QString(), QStringLiteral("ATTENZIONE:"),
    QStringLiteral("Questo file verrà cancellato alla prossima esecuzione del programma."),
    QStringLiteral("E' pertanto necessario effettuarne la stampa o salvarlo con altro nome.")};

// Builds the bytes expected in the file: CRLF between the lines and after the last, so "a" and "b"
// give "a\r\nb\r\n". The text goes through the ANSI encoding, because a UTF-8 literal would not
// match the accented letters.
QByteArray Byte(const QStringList& righe)
{
    return platform::TestoAnsi::Codifica(righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

class UnionePrefissiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The database passes from the helper to the context, so from here on the tests reach it
        // through c.
        c->DatabaseAperto = d.Cedi();
        c->GrupOpe = QStringLiteral("A");
        c->Operatore = QStringLiteral("42");
    }

    void Esegui(const char* sql) { c->DatabaseAperto->Esegui(QString::fromUtf8(sql)); }
    // In SQL a NULL operand makes the whole concatenation NULL, which would arrive here as an
    // empty text. The queries therefore wrap the columns that may be NULL in IFNULL.
    std::string Valore(const char* sql)
    {
        return c->DatabaseAperto->ValoreScalare(QString::fromUtf8(sql)).toString().toStdString();
    }
    QString Elenco() { return c.cartella.File(QStringLiteral("ElencoRecordAnomali.txt")); }

    supporto::ContestoDiProva c;
    supporto::DatabaseDiProva d{supporto::Contenuto::Schema};
};

TEST(UnionePrefissi, UnaRegolaAlCaricamentoEAllaVerifica)
{
    using frame::MomentoUnione;
    struct Caso
    {
        const char* prefisso;
        QString numero;
        MomentoUnione momento;
        bool unito;
        const char* prefissoDopo;
        QString numeroDopo;
    };
    const QString diciassette = QStringLiteral("12345678901234567");
    const QString sedici = diciassette.left(16);
    // A successful join keeps the prefix at Caricamento and empties it at Verifica: "06" and
    // "12345" give "0612345" both times. A number that already starts with its prefix is not
    // prefixed twice, and there the prefix is emptied at Caricamento too.
    const Caso casi[] = {
        {"", "12345", MomentoUnione::Caricamento, true, "", "12345"},
        {"06", "12345", MomentoUnione::Caricamento, true, "06", "0612345"},
        {"06", "12345", MomentoUnione::Verifica, true, "", "0612345"},
        {"06", "0612345", MomentoUnione::Caricamento, true, "", "0612345"},
        {"06", "0612345", MomentoUnione::Verifica, true, "", "0612345"},
        // 4 + 16 = 20 characters fit; 4 + 17 do not, and no digit is lost.
        {"0123", sedici, MomentoUnione::Caricamento, true, "0123", "0123" + sedici},
        {"0123", sedici, MomentoUnione::Verifica, true, "", "0123" + sedici},
        {"0123", diciassette, MomentoUnione::Caricamento, false, "0123", diciassette},
        {"0123", diciassette, MomentoUnione::Verifica, false, "0123", diciassette},
    };
    for (const Caso& caso : casi) {
        // Both strings are changed in place, so each case works on its own copies.
        QString prefisso = QString::fromLatin1(caso.prefisso);
        QString numero = caso.numero;
        // True means that the number is in its final form, even when there was nothing to add, as
        // in the row with no prefix. False comes with both strings unchanged.
        EXPECT_EQ(frame::UnisciPrefisso(prefisso, numero, caso.momento), caso.unito) << caso.prefisso;
        EXPECT_EQ(prefisso, QString::fromLatin1(caso.prefissoDopo)) << caso.prefisso;
        EXPECT_EQ(numero, caso.numeroDopo) << caso.prefisso;
    }
}

TEST_F(UnionePrefissiTest, UnisceIPrefissiESegnalaINumeriTroppoLunghi)
{
    // Legal seat: joined; legal fax: already prefixed; office: 4 + 16 = 20 characters, joined;
    // office fax: 5 + 16 = 21 characters, reported.
    Esegui("INSERT INTO Operatore (GrupOpe, Operatore, PrefSL, TelSL, PrefFaxSL, FaxSL, PrefAmm, TelAmm, "
           "PrefFaxAmm, "
           "FaxAmm) VALUES ('A', 42, '011', '1234567', '011', '0119876543', '0123', '1234567890123456', "
           "'01234', "
           "'1234567890123456')");
    // A document of another operator with a number too long, and one without prefixes.
    Esegui(
        "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, Descrizione, "
        "NumFattura, "
        "DenominazioneSede, PrefSede, TelSede, PrefFaxSede, FaxSede) VALUES "
        "('B', 7, '000001', 1, 'Fattura però', 'F1', 'Sede Nord', '02', '12345678901234567890', '', '555'), "
        "('A', 42, '000002', 1, 'Altra', 'F2', 'Sede', '', '333', NULL, '444')");
    // Two opposite cases: the first row has a number without a prefix and a prefix without a
    // number, the second belongs to operator B/7.
    Esegui("INSERT INTO Componenti (GrupOpe, Operatore, Componente, Pref, Tel, PrefFax, Fax) VALUES "
           "('A', 42, 1, NULL, '111', '06', NULL), ('B', 7, 1, '06', '222', '', '')");
    Esegui("INSERT INTO Rendiconti_Frontespizio_Sez3 (GrupOpe, Operatore, AnnGest, NumPratica, PrefSedeRend, "
           "TelSedeRend) VALUES ('A', 42, '2019', 'PR-1', '0432', '123456')");
    // The report must replace an older one; appended text would break the byte comparison below.
    supporto::ScriviByte(Elenco(), "elenco precedente");

    frame::BonificaPrefissi(*c);

    // The prefix columns are all empty afterwards, also for the office fax that could not be
    // joined: 01234 is gone from the row and survives only in the report. The legal fax keeps
    // 0119876543, with no second 011.
    EXPECT_EQ(
        Valore(
            "SELECT PrefSL || '|' || TelSL || '|' || PrefFaxSL || '|' || FaxSL || '|' || PrefAmm || '|' || "
            "TelAmm || '|' || PrefFaxAmm || '|' || FaxAmm FROM Operatore"),
        "|0111234567||0119876543||01231234567890123456||1234567890123456");
    // Documents are treated for every operator, so the one of B/7 loses its prefix 02 and is
    // reported. In the other row an empty prefix stays empty and a NULL one stays NULL.
    EXPECT_EQ(
        Valore(
            "SELECT group_concat(IFNULL(PrefSede, '-') || '|' || TelSede || '|' || IFNULL(PrefFaxSede, '-') "
            "|| '|' || FaxSede, ' ') FROM Giustificativi"),
        "|12345678901234567890||555 |333|-|444");
    // Another operator's component is not the current operator's; a NULL number takes the prefix.
    EXPECT_EQ(Valore("SELECT group_concat(IFNULL(Pref, '-') || '|' || Tel || '|' || PrefFax || '|' || "
                     "IFNULL(Fax, '-'), ' ') FROM Componenti"),
              "-|111||06 06|222||");
    EXPECT_EQ(Valore("SELECT PrefSedeRend || '|' || TelSedeRend FROM Rendiconti_Frontespizio_Sez3"),
              "|0432123456");

    // Entries follow the order of the tables, operator first. Since the prefix has left the row,
    // each entry must carry both the old prefix and the number; a document also lists the keys
    // needed to find it.
    EXPECT_EQ(supporto::LeggiByte(Elenco()),
              Byte(QStringList{
                       QString(),
                       "Correggere il numero di fax dell'Operatore nella sezione Sede Legale, Sede "
                       "Amministrativa, Sede Giustificativi ",
                       "Precedente prefisso: 01234", "Precedente numero di fax: 1234567890123456", QString(),
                       "Correggere il numero di telefono dei Giustificativi nella sezione  Sede "
                       "Giustificativi- Intestatario \\ Sede dove risiede il giustificativo ",
                       "Gruppo operatore: B", "Codice operatore: 7", "Progressivo Giustificativo: 000001",
                       "Tipo Giustificativo: 1", "Descrizione: Fattura però", "Numero Fattura: F1",
                       "Denominazione Sede: Sede Nord", "INFORMAZIONI RELATIVE AL NUMERO DI TELEFONO",
                       "Precedente prefisso: 02", "Precedente numero di telefono: 12345678901234567890"} +
                   kChiusura));

    // One message covers the whole run, although two numbers were reported.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(
        c.messaggi.Ultimo().testo,
        "La gestione dei numeri di Telefono e Fax è variata. Ora i numeri di telefono e fax sono comprensivi "
        "di "
        "prefisso.E' stato effettuato l'aggiornamento automatico dei dati presenti nell'archivio locale.\n"
        "Tuttavia non è stato possibile procedere all'allineamento di tutti i dati.\n"
        "Verrà ora fornito il dettaglio dei casi in cui è necessario intervenire manualmente.");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "TORVEXIN");
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Nessuna);
    ASSERT_EQ(c.apritoreUrl.Aperti().size(), 1u);
    // The viewer gets the report as a local file URL, not as a plain path.
    EXPECT_EQ(c.apritoreUrl.Aperti().front(), QUrl::fromLocalFile(Elenco()));
}

TEST_F(UnionePrefissiTest, ILegaleSenzaRigaVuotaEUnElencoSenzaVociNonSiMostra)
{
    // The prefix has 4 characters and the number 17, one more than fits. This entry about the
    // legal telephone opens the report without the blank line that precedes the fax entry in the
    // test above.
    Esegui("INSERT INTO Operatore (GrupOpe, Operatore, PrefSL, TelSL) "
           "VALUES ('A', 42, '0039', '12345678901234567')");
    frame::BonificaPrefissi(*c);
    EXPECT_EQ(
        supporto::LeggiByte(Elenco()),
        Byte(QStringList{
                 "Correggere il numero di telefono nella sezione Sede Legale, Sede Amministrativa, Sede "
                 "Giustificativi ",
                 "Precedente prefisso: 0039", "Precedente numero di telefono: 12345678901234567"} +
             kChiusura));

    // The next run finds nothing to report: only the closing lines, no message, no viewer.
    c.messaggi.Azzera();
    // From here the viewer would report a failure, so an unwanted opening could not pass for a
    // normal one.
    c.apritoreUrl.ImpostaEsito(false);
    frame::BonificaPrefissi(*c);
    EXPECT_EQ(supporto::LeggiByte(Elenco()), Byte(kChiusura));
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    // The single opening is that of the first run, since Azzera was called on the messages alone.
    EXPECT_EQ(c.apritoreUrl.Aperti().size(), 1u);
}

TEST_F(UnionePrefissiTest, SenzaLaRigaDellOperatoreCorrenteUnErroreENessunaModifica)
{
    // The only operator row is B/7 while the context says A/42, so the current operator's row
    // cannot be found.
    Esegui("INSERT INTO Operatore (GrupOpe, Operatore, PrefSL, TelSL) VALUES ('B', 7, '011', '1234567')");
    Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, PrefSede, TelSede) "
           "VALUES ('B', 7, '000001', '02', '123')");

    // The error must reach the caller as a number, not as a message box.
    EXPECT_EQ(supporto::NumeroErrore([this] { frame::BonificaPrefissi(*c); }), 3021);

    EXPECT_EQ(Valore("SELECT PrefSL || TelSL FROM Operatore"), "0111234567");
    // The separator tells the two outcomes apart: a joined row would read "|02123". The document
    // of B/7 would have been treated in a normal run, so the error must leave the other tables
    // alone too.
    EXPECT_EQ(Valore("SELECT PrefSede || '|' || TelSede FROM Giustificativi"), "02|123");
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

} // namespace
