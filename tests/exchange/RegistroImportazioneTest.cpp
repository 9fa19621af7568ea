/*
 * Exercises the life of an import log: opening it with its header, appending lines and lists of
 * rejected rows, writing the closing totals, and showing the final message. The fixture supplies
 * an input file and the expected log path, while simulated message boxes, clock and viewer make
 * the results predictable. Apri comes first in the fixture tests, because opening leaves the log's
 * name and path in stato and later calls append to that file. Checks then compare the text on
 * disk, the recorded messages and the counters in stato.
 */
#include "exchange/RegistroImportazione.h"

#include <cerrno>

#include "ImportazioneDiProva.h"
#include "support/FileDiProva.h"
#include "support/FinestreDiProva.h"
#include "support/LocaleTemporaneo.h"

namespace {

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

class Registro : public prova::ImportazioneDiProva
{
protected:
    // The dot before the extension becomes an underscore in the log name, so "P-12_1.A123" gives
    // "P-12_1_A123.log". The expected name is spelled out here rather than computed with
    // SostPunto, so an error in that function cannot hide itself.
    Registro()
    {
        percorso = ScriviFile({prova::RigaZ()}, QStringLiteral("TORVEXIN_71_2016_P-12_1.A123"));
        log = PercorsoLog(QStringLiteral("TORVEXIN_71_2016_P-12_1_A123.log"));
    }
    // With fermaSuErrore true, opening goes through message boxes and can be cancelled; with false
    // an existing log is replaced without a question. The header wording differs between the two
    // modes as well. A false result means that the import must not go on.
    bool Apri(bool fermaSuErrore)
    {
        Prepara(percorso, fermaSuErrore);
        return exchange::ApriFileLog(corsa);
    }
    QStringList Log() { return RigheLog(QStringLiteral("TORVEXIN_71_2016_P-12_1_A123.log")); }

    // The date line is Italian on any machine.
    supporto::LocaleTemporaneo inglese{supporto::LocaleTemporaneo::RegnoUnito()};
    QString percorso;
    QString log;
};

TEST(SostPunto, OgniPuntoDiventaTrattino)
{
    // Consecutive dots are replaced one by one, not merged, and a trailing dot counts too:
    // "a.b..c." keeps its seven characters. A null string gives an empty result.
    EXPECT_EQ(exchange::SostPunto(QStringLiteral("a.b..c.")), "a_b__c_");
    EXPECT_EQ(exchange::SostPunto(QString()), "");
}

TEST_F(Registro, IntestazioneConDomandeNuovoLog)
{
    EXPECT_TRUE(Apri(true));
    EXPECT_EQ(stato.NomeFileLog, "TORVEXIN_71_2016_P-12_1_A123.log");
    EXPECT_EQ(stato.PercorsoFileLog, log);
    supporto::ExpectMessaggio(c.messaggi,
                              "Verrà ora creato il file: \r\n" + log +
                                  "\r\ncontenente le informazioni relative all'esito dell'acquisizione.",
                              "File di log.", Icona::Nessuna, Pulsanti::Ok);
    // The answer is kept in stato as text: "1" for Ok and "2" for Annulla, as the next test shows.
    EXPECT_EQ(stato.RispostaMsgBox, "1");
    // Raw bytes are compared because the encoding matters: the accented i is the single byte EC,
    // not a two-byte UTF-8 sequence. Using toUtf8 for the path agrees with this only while the
    // path is plain ASCII.
    EXPECT_EQ(supporto::LeggiByte(log), "mercoled\xEC 15 marzo - 2023\r\n"
                                        "\r\n"
                                        " ESITO DELLA IMPORTAZIONE DEL FILE: \r\n"
                                        " " +
                                            percorso.toUtf8() +
                                            "\r\n"
                                            "\r\n"
                                            "Ora inizio elaborazione: 10:20:30\r\n"
                                            "\r\n");
}

TEST_F(Registro, LogPrecedenteSostituitoOConservato)
{
    const QByteArray vecchio = "log di un'elaborazione precedente\r\n";
    supporto::ScriviByte(log, vecchio);
    const QString domanda = "Un file con lo stesso nome risulta già essere stato elaborato.\r\n"
                            "Confermando l'elaborazione il precedente file log\r\n" +
                            log + "\r\nverrà sovrascritto.\r\nProcedere con l'elaborazione?";

    // Cancelling must leave the old log intact byte for byte, since the file may be truncated only
    // after the user confirms. The second round, answered Ok, shows the same file replaced by a
    // fresh header.
    c.messaggi.Rispondi(Risposta::Annulla);
    EXPECT_FALSE(Apri(true));
    supporto::ExpectMessaggio(c.messaggi, domanda, "File di log.", Icona::Nessuna, Pulsanti::OkAnnulla);
    EXPECT_EQ(stato.RispostaMsgBox, "2");
    EXPECT_EQ(supporto::LeggiByte(log), vecchio);

    c.messaggi.Rispondi(Risposta::Ok);
    EXPECT_TRUE(Apri(true));
    EXPECT_EQ(stato.RispostaMsgBox, "1");
    // Skips the date and the blank line after it.
    EXPECT_EQ(Log().mid(2), (QStringList{" ESITO DELLA IMPORTAZIONE DEL FILE: ", " " + percorso, "",
                                         "Ora inizio elaborazione: 10:20:30", ""}));
}

TEST_F(Registro, IntestazioniSenzaDomande)
{
    EXPECT_TRUE(Apri(false));
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_EQ(Log(), (QStringList{"mercoledì 15 marzo - 2023", "", "- ESITO DELLA IMPORTAZIONE DEL FILE: ",
                                  "- " + percorso, "", "Ora inizio elaborazione: 10:20:30", ""}));
    exchange::ScriviRigaFileLog(stato, QStringLiteral("una riga"));

    // A log already there is replaced without asking, under the other header.
    EXPECT_TRUE(Apri(false));
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_EQ(Log(), (QStringList{"mercoledì 15 marzo - 2023", "",
                                  "        - ESITO DELLA IMPORTAZIONE DEL FILE: " + percorso, "",
                                  "Ora inizio elaborazione: 10:20:30", ""}));
}

TEST_F(Registro, LogNonScrivibileFermaTutto)
{
    // The probe returns an errno value for a given step and file, and 0 lets the operation
    // proceed. Only writing the log fails here, so other file operations are unaffected.
    c->SondaFile = [this](const QString& passo, const QString& file) {
        return passo == "scrittura" && file == log ? EACCES : 0;
    };
    // Even in the mode without questions a failure to create the log is reported. EACCES appears
    // in the message as error 70, and no partial file may remain.
    EXPECT_FALSE(Apri(false));
    // An ASSERT, because the checks below read the last message and need one to exist.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_TRUE(
        c.messaggi.Ultimo().testo.startsWith("Impossibile creare il file di log " + log + "\r\n70 - "));
    EXPECT_TRUE(c.messaggi.Ultimo().testo.endsWith("\r\nL'importazione non è stata avviata."));
    EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Critico);
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(Registro, RigheChiusuraEMessaggio)
{
    ASSERT_TRUE(Apri(false));
    // One call with an embedded line break must give two separate log lines.
    exchange::ScriviRigaFileLog(stato, QStringLiteral("prima\r\nseconda"));
    auto& n = stato.contatori;
    // Distinct values make a swapped counter visible in the text. Aggregate order is not print
    // order: the unchanged counts are the last three members, 15 in total, 16 for #A# and 17 for
    // #B#, yet they are printed among the others.
    n = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    // The shares went to activity 5.
    stato.IdAttivitaImport = 5;
    Esegui("UPDATE Corsi SET DenCorso = 'CORSO DI PROVA' WHERE IdAttivita = 5");
    // Moves the clock forward so that the end time, 11:05:09, cannot be confused with the start
    // time, 10:20:30, in the header.
    c->Adesso = [] { return QDateTime(QDate(2023, 3, 15), QTime(11, 5, 9)); };
    exchange::ChiudiFileLog(corsa);
    // The header written in this mode takes seven lines, so mid(7) starts at the first line added
    // after opening.
    EXPECT_EQ(Log().mid(7), (QStringList{"prima",
                                         "seconda",
                                         "",
                                         "",
                                         "",
                                         QString(57, '*'),
                                         "",
                                         "Numero righe presenti nel file : 1",
                                         "Numero record presenti nel file: 2",
                                         "",
                                         "Numero record Giustificativi (Tipo #A#): 6",
                                         "Numero record Giustificativi Importati : 7",
                                         "Numero record Giustificativi Invariati : 16",
                                         "Numero record Giustificativi Scartati  : 8",
                                         "",
                                         "Numero record Note Accredito (Tipo #B#): 9",
                                         "Numero record Note Accredito Importati : 10",
                                         "Numero record Note Accredito Invariati : 17",
                                         "Numero record Note Accredito Scartati  : 11",
                                         "",
                                         "Numero record Quote Parte (Tipo #C#): 12",
                                         "Numero record Quote Parte Importati : 13",
                                         "Numero record Quote Parte Scartati  : 14",
                                         "Quote parte attribuite all'attività: 5 - CORSO DI PROVA",
                                         "",
                                         "Numero righe elaborate : 3",
                                         "Numero record acquisiti: 4",
                                         "Numero record invariati: 15",
                                         "Numero righe scartate  : 5",
                                         "",
                                         QString(57, '*'),
                                         "",
                                         "",
                                         "Ora fine Elaborazione: 11:05:09"}));

    const QString sintesi = "Fine Elaborazione.\r\nSintesi dell'esito dell'elaborazione:\r\n \r\n"
                            "Numero righe presenti nel file: 1\r\nNumero Record presenti nel file: 2\r\n"
                            "Numero righe elaborate: 3\r\nNumero Record importati: 4\r\n"
                            "Numero Record invariati (già presenti nella base dati): 15\r\n"
                            "Numero righe scartate: 5\r\n"
                            "Quote parte attribuite all'attività: 5 - CORSO DI PROVA\r\n"
                            " \r\nSi vuole visualizzare il file .log \r\n"
                            "TORVEXIN_71_2016_P-12_1_A123.log\r\n"
                            "contenente le informazioni sull'esito dell'elaborazione";
    // Annulla closes the summary without calling the viewer; Ok passes it the full log path,
    // although the summary shows just the file name. The box title is the text given by the
    // caller.
    c.messaggi.Rispondi(Risposta::Annulla);
    exchange::MessaggioChiusura(corsa, QStringLiteral("Importazione fallita"));
    supporto::ExpectMessaggio(c.messaggi, sintesi, "Importazione fallita", Icona::Nessuna,
                              Pulsanti::OkAnnulla);
    EXPECT_EQ(stato.RispostaMsgBox, "2");
    EXPECT_TRUE(visualizzatore.mostrati.empty());

    c.messaggi.Rispondi(Risposta::Ok);
    exchange::MessaggioChiusura(corsa, QStringLiteral("importazione terminata."));
    EXPECT_EQ(stato.RispostaMsgBox, "1");
    EXPECT_EQ(visualizzatore.mostrati, std::vector<QString>{log});

    // A viewer that fails says where the log is.
    visualizzatore.guasto = true;
    // Ok is still needed here, because the viewer is reached only through the summary; its failure
    // then produces a second, critical box.
    c.messaggi.Rispondi(Risposta::Ok);
    exchange::MessaggioChiusura(corsa, QStringLiteral("importazione terminata."));
    supporto::ExpectMessaggio(
        c.messaggi,
        "VisLog - 75 - Impossibile leggere il file\r\nImpossibile visualizzare il file di log."
        "\r\n\r\nSarà possibile visualizzarlo in un secondo tempo aprendo con un editor di "
        "testo il file " +
            supporto::Nativo(log) + ".",
        "IMPORTAZIONE DATI ESTERNI", Icona::Critico);
}

TEST_F(Registro, ElenchiDelleRigheScartate)
{
    ASSERT_TRUE(Apri(false));
    // Rows are inserted out of order to prove that the list is sorted by NUM_RIGA: 3, 12, 20. Row
    // 4 has no error text and is not listed. Row 20, with TipoGiustif 4, appears under both
    // headings, while row 12 shows that a NULL type is still reported.
    Esegui("INSERT INTO GIUSTIFICATIVI_PROVV (NUM_RIGA, IMPORTABILE, ERRORE, TipoGiustif) VALUES "
           "(12, 0, '2- Direttiva non corretta', NULL), (3, 0, '9- Tipo', 1), (4, 0, NULL, 1), "
           "(20, 0, '10- Nota', 4)");
    exchange::ScriviErroriGiustificativi(corsa);
    exchange::ScriviErroriNoteAccredito(corsa);
    // No rejected share: no heading at all.
    exchange::ScriviErroriQQPP(corsa);
    const QString stelle(47, '*');
    EXPECT_EQ(
        Log().mid(7),
        (QStringList{"", stelle, "    Errori relativi ai Giustificativi          ", stelle, "",
                     "Num Riga:3/ - 9- Tipo", "Num Riga:12/ - 2- Direttiva non corretta",
                     "Num Riga:20/ - 10- Nota", "", stelle, "    Errori relativi alle Note di Accredito     ",
                     stelle, "", "Num Riga:20/ - 10- Nota"}));
    EXPECT_EQ(stato.contatori.NumScartatiA, 3);
    EXPECT_EQ(stato.contatori.NumScartatiB, 1);
    EXPECT_EQ(stato.contatori.NumScartatiC, 0);
    // The total grows with the sections: 3 from the first and 1 from the second give 4.
    EXPECT_EQ(stato.contatori.NumRigheScartate, 4);

    Esegui("INSERT INTO QUOTEPARTE_PROVV (NUM_RIGA, IMPORTABILE, ERRORE) VALUES (30, 0, '8- Voce')");
    exchange::ScriviErroriQQPP(corsa);
    // The new section is appended after 21 lines: 7 of header, 8 of the first list and 6 of the
    // second. Titles are padded with trailing blanks to the width of the star lines, so those
    // blanks are part of the expected text.
    EXPECT_EQ(Log().mid(21), (QStringList{"", stelle, "    Errori relativi alle quote parte           ",
                                          stelle, "", "Num Riga:30/ - 8- Voce"}));
    EXPECT_EQ(stato.contatori.NumScartatiC, 1);
}

TEST_F(Registro, BloccoDiAnnullamento)
{
    ASSERT_TRUE(Apri(false));
    // The cancellation text carries its own line breaks, so a single write produces the whole
    // block, including the blank lines around it.
    exchange::ScriviRigaFileLog(stato, exchange::TestoAnnullamento());
    const QString stelle(35, '*');
    EXPECT_EQ(Log().mid(7), (QStringList{"", stelle, "Elaborazione annullata dall'utente,",
                                         "Nessun record importato.", stelle, ""}));
    // Checks the bytes as well, since a list of lines does not show which terminators were
    // written.
    EXPECT_TRUE(supporto::LeggiByte(log).endsWith("\r\n" + stelle.toUtf8() + "\r\n\r\n"));
}

} // namespace
