/*
 * Checks the loaders of PersoneAnagrafica, where a line updates the row with the same CodFiscale,
 * and of PersoneIscrizioni, where a load replaces the rows of one project. Two helpers build lines
 * with good default fields, so that a test spells out only what it varies. The project comes from
 * NumPraticaCaricata, which the fixture sets before any load. The last test covers the limits on
 * the width of a field and of a line.
 */
#include "basedata/Caricatori.h"

#include "CaricatoriTest.h"

using supporto::FixtureCaricatori;
using supporto::Riga;

namespace {

// Activities 1 and 2 belong to P1 and activity 3 to P2. With P1 as the loaded project, a load may
// remove enrolments of 1 and 2 but must leave those of 3.
class CaricatoriPersone : public FixtureCaricatori
{
protected:
    CaricatoriPersone()
    {
        db().Esegui("INSERT INTO Corsi (IdAttivita, NumPratica) VALUES (1, 'P1'), (2, 'P1'), (3, 'P2')");
        corsa->NumPraticaCaricata = QStringLiteral("P1");
    }
};

// Gives a line of 27 fields: four real ones and the fillers X4 to X26. The fillers are not empty,
// so a loader that stored one of them would show it in the row.
QString Persona(const QString& cf, const QString& cognome, const QString& nascita)
{
    QStringList campi = {cf, cognome, "NOME", nascita};
    for (int i = 4; i < 27; ++i) {
        campi << QStringLiteral("X%1").arg(i);
    }
    return Riga(campi);
}

// The activity and the dates are plain text so that a test can pass "0001" or a bad value such as
// "x". The blanks around COGNOME let the expected rows show that it is trimmed.
QString Iscrizione(const QString& id, const QString& cf, const QString& motivo = "",
                   const QString& dataRitiro = "")
{
    return Riga({id, cf, " COGNOME ", "NOME", "05/06/1990", "N", motivo, dataRitiro, "", "", "N"});
}

} // namespace

TEST_F(CaricatoriPersone, AnagraficaTieneSoloNomiENascita)
{
    // The stored row has values in columns the load must clear, so that clearing can be told from
    // never having been filled.
    db().Esegui("INSERT INTO PersoneAnagrafica (CodFiscale, Cognome, ComuneRes, Telefono, Eta) VALUES "
                "('RSSMRA', 'OLD', 'F205', '0212', 33)");
    // The short date 3/4/85 has only to be accepted: the next line has the same key and overwrites
    // what it stored.
    ASSERT_TRUE(basedata::AggPersoneAnagrafica(
        *corsa,
        File("QV_PERS.TXT",
             {Persona(" RSSMRA ", "ROSSI", "01/02/1980"), Persona("D'ANGELO", "D'ANGELO", "3/4/85"),
              Persona("D'ANGELO", "D'ANGELO BIS", "03/04/1985")}),
        QStringLiteral("PersoneAnagrafica")))
        << corsa->ErroreCaricamento.toStdString();
    // One stored row and three lines give two rows: " RSSMRA " loses its blanks and meets the
    // stored key, and the two D'ANGELO lines share one.
    EXPECT_EQ(Conta("PersoneAnagrafica"), 2);
    const QStringList righe = Righe("PersoneAnagrafica");
    // F205 and 0212 have become empty texts and Eta is the one NULL. The 18 separators at the end
    // stand for 18 more empty columns.
    EXPECT_EQ(righe.at(0), "RSSMRA|ROSSI|NOME|01|02|1980|||||<NULL>" + QString(18, QLatin1Char('|')));
    // An apostrophe in the key is a key like any other; the later line wins.
    EXPECT_EQ(
        Valore("SELECT Cognome || DataNascitaGG || DataNascitaMM || DataNascitaAAAA FROM PersoneAnagrafica "
               "WHERE CodFiscale = ?",
               {QStringLiteral("D'ANGELO")})
            .toString(),
        "D'ANGELO BIS03041985");
    EXPECT_FALSE(Valore("SELECT Eta FROM PersoneAnagrafica WHERE CodFiscale = 'RSSMRA'").isValid());
}

TEST_F(CaricatoriPersone, IscrizioniDelProgettoSostituite)
{
    // VECCHIO belongs to an activity of P1 and must go; ALTRO belongs to P2 and must stay.
    db().Esegui("INSERT INTO PersoneIscrizioni (IdAttivita, CodFiscale) VALUES (1, 'VECCHIO'), (3, 'ALTRO')");
    // "0001" is stored as activity 1. Activity 99 has no row in Corsi, yet its enrolment is
    // loaded.
    const QString file = File("QV_PERSPROGE.TXT", {Iscrizione("0001", "AAA", "R1", "10/10/2018"),
                                                   Iscrizione("2", "BBB"), Iscrizione("99", "CCC")});
    ASSERT_TRUE(basedata::AggPersoneIscrizioni(*corsa, file, QStringLiteral("PersoneIscrizioni")))
        << corsa->ErroreCaricamento.toStdString();
    EXPECT_EQ(Righe("PersoneIscrizioni"),
              QStringList({"3|ALTRO|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>",
                           "1|AAA|COGNOME|NOME|1990-06-05|N|R1|2018-10-10|||N",
                           "2|BBB|COGNOME|NOME|1990-06-05|N|<NULL>|<NULL>|||N",
                           "99|CCC|COGNOME|NOME|1990-06-05|N|<NULL>|<NULL>|||N"}));
    // A second load of the same files gives the same rows; the activity of another project stays.
    ASSERT_TRUE(basedata::AggPersoneIscrizioni(*corsa, file, QStringLiteral("PersoneIscrizioni")));
    EXPECT_EQ(Conta("PersoneIscrizioni"), 4);
    EXPECT_EQ(Valore("SELECT MotivoRitiro FROM PersoneIscrizioni WHERE CodFiscale = 'AAA'").toString(), "R1");

    // An empty file leaves the project without enrolments.
    ASSERT_TRUE(
        basedata::AggPersoneIscrizioni(*corsa, File("v.txt", {}), QStringLiteral("PersoneIscrizioni")));
    // The two rows left are ALTRO, of project P2, and CCC, whose activity 99 belongs to no project
    // and so is not cleared with P1.
    EXPECT_EQ(Conta("PersoneIscrizioni"), 2);

    // An empty line fails: it has none of the fields the loader reads.
    EXPECT_FALSE(
        basedata::AggPersoneIscrizioni(*corsa, File("e.txt", {""}), QStringLiteral("PersoneIscrizioni")));
    EXPECT_EQ(corsa->ErroreCaricamento,
              "AggPersoneIscrizioni - 9 - Riga incompleta: campi letti 0, attesi 11 (file e.txt, riga 1)");
}

// Starts the context with the DEBUG argument, under which a failing loader also shows a message.
// It adds no courses, since the test looks only at the failure.
class CaricatoriPersoneDebug : public FixtureCaricatori
{
protected:
    CaricatoriPersoneDebug() : FixtureCaricatori({QStringLiteral("DEBUG")}) {}
};

TEST_F(CaricatoriPersoneDebug, IscrizioniMostranoResume)
{
    // The first line is good and the second has "x" as its activity, so the failure comes while
    // reading the second.
    EXPECT_FALSE(basedata::AggPersoneIscrizioni(*corsa,
                                                File("e.txt", {Iscrizione("1", "A"), Iscrizione("x", "B")}),
                                                QStringLiteral("PersoneIscrizioni")));
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Resume");
    EXPECT_TRUE(corsa->ErroreCaricamento.startsWith("AggPersoneIscrizioni - 13 - "));
}

// A field the loader reads that is wider than any text column of its table, or a line longer than
// any real one, fails the loader with the file and the line, as any malformed line does; a wide field
// past the fields the loader reads is not read, and counts for nothing.
TEST_F(CaricatoriPersone, UnCampoLettoOUnaRigaTroppoLunghiFannoFallireIlCaricatore)
{
    // The second field has exactly 255 characters, the widest accepted, and the thirteenth has 300
    // but is not read, so this line must load.
    QStringList oltre = {"CFOLTRE", QString(255, QLatin1Char('C')), "NOME", "01/02/1980"};
    for (int i = 4; i < 27; ++i) {
        oltre << (i == 12 ? QString(300, QLatin1Char('V')) : QString());
    }
    // The blanks are removed before the width is measured: 2 + 255 + 2 = 259 characters still
    // load. The last case has 2 << 20 = 2,097,152 characters in one field, twice the limit for a
    // whole line.
    const struct
    {
        const char* nome;
        QString riga;
        QString motivo; // empty: loaded
    } casi[] = {
        {"cognome di 256 caratteri", Persona("CFLUNGO", QString(256, QLatin1Char('C')), "01/02/1980"),
         "AggPersoneAnagrafica - 6 - Campo troppo lungo: il campo 2 ha 256 caratteri, la colonna ne contiene "
         "al "
         "massimo 255 (file QV_PERS.TXT, riga 2)"},
        {"cognome con spazi attorno",
         Persona("CFSPAZI", "  " + QString(255, QLatin1Char('C')) + "  ", "01/02/1980"), QString()},
        {"campo lungo non letto", Riga(oltre), QString()},
        {"riga di 2 MB", Persona("CFENORME", QString(2 << 20, QLatin1Char('C')), "01/02/1980"),
         "AggPersoneAnagrafica - 6 - Riga troppo lunga: supera 1.048.576 caratteri (file QV_PERS.TXT, riga "
         "2)"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Emptied so that the counts and lengths below belong to this case alone.
        db().Esegui("DELETE FROM PersoneAnagrafica");
        const bool caricato = basedata::AggPersoneAnagrafica(
            *corsa, File("QV_PERS.TXT", {Persona("RSSMRA", "ROSSI", "01/02/1980"), caso.riga}),
            QStringLiteral("PersoneAnagrafica"));
        EXPECT_EQ(caricato, caso.motivo.isEmpty());
        if (!caso.motivo.isEmpty()) {
            EXPECT_EQ(corsa->ErroreCaricamento, caso.motivo);
            // The good first line is still there: a loader does not undo what it stored before
            // failing, so a caller that wants all or nothing needs a transaction around it.
            EXPECT_EQ(Conta("PersoneAnagrafica"), 1);
        } else {
            EXPECT_EQ(Valore("SELECT max(length(Cognome)) FROM PersoneAnagrafica").toInt(), 255);
        }
    }
}
