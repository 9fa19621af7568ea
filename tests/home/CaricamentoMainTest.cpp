/*
 * Runs the older load of the downloaded text files into the database and checks what happens to
 * files and data. The fixture empties two tables and copies the demo files into the download
 * folder; CaricatxtMain then loads them. On success the files move to CAR with a .car extension;
 * on failure the database returns to its earlier state and marked files go to BAD as .bad. The
 * load leaves the database closed either way, so the tests reopen it before querying. Single
 * loaders are also called directly to check their own error texts.
 */
#include "home/CaricamentoMain.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ProgettoHome.h"

namespace {

// The downloaded files the older load reads, as the server spells them.
const QStringList kFileCaricati = {
    "qv_oper.txt",
    "qv_compo.txt",
    "qv_proge.txt",
    "qv_proge_ext.txt",
    "qv_spese.txt",
    "qv_spese_app.txt",
    "qv_partoper.txt",
    "QV_PARTCOMPO.txt",
    "QV_PARTPROGE.TXT",
    "QV_PERS.TXT",
    "QV_PERSPROGE.TXT",
    "QV_SINTCITT.TXT",
    "QV_SINTETA.TXT",
    "QV_SINTOCCUP.TXT",
    "QV_SINTSOGG.TXT",
    "QV_SINTTITSTUDIO.TXT",
    "QV_ServiziDestinatario.TXT",
    "QV_ServiziDiGruppo.TXT",
    "QV_PraticaRata.TXT",
    "QV_VerbaliMonitoraggio.TXT",
    "QV_ServiziProgetto.TXT",
    "QV_CodiceCUPeIdOperazione.txt",
    "QV_numSportello.txt",
    "qv_tipoattivita.txt",
    "qv_SportelloDataDetermina.txt",
    "qv_dateInizioFineAttivita.txt",
};

// Prepares the same starting point for the three tests: no operator, no courses and a full set of
// downloaded files. A test then removes or empties the one file it is about.
class CaricamentoMain : public prova::ProgettoHome
{
protected:
    CaricamentoMain()
    {
        // The demo set belongs to another operator: the older load starts from an empty table.
        Esegui("DELETE FROM Operatore");
        // Starting from zero courses makes the later counts meaningful: 4 can come only from the
        // load, and 0 after a failure shows that the earlier state is back.
        Esegui("DELETE FROM Corsi");
        const QDir demo(QStringLiteral(ORVALDA_CARTELLA_DEMO));
        for (const QString& nome : demo.entryList(QDir::Files)) {
            // The names mix "qv_" and "QV_", so the prefix is matched without regard to case, and
            // each copy keeps the spelling of its source.
            if (nome.startsWith(QLatin1String("qv_"), Qt::CaseInsensitive)) {
                QFile::copy(demo.filePath(nome), Dati(nome));
            }
        }
    }

    // Gives the path of a name in the download folder; it does not check that the file exists.
    QString Dati(const QString& nome) { return QDir(c->CartellaDati).filePath(nome); }
    // Lists the folder and compares names ignoring case, so the result is the same on a
    // case-sensitive file system. A missing folder gives an empty list and therefore false.
    bool InCartella(const QString& cartella, const QString& nome)
    {
        // The file system of the downloads ignores case.
        return QDir(QDir(c->CartellaDati).filePath(cartella))
            .entryList(QDir::Files)
            .contains(nome, Qt::CaseInsensitive);
    }
    // The progress object that a directly started loader run needs. As a fixture member it
    // outlives the runs that refer to it.
    basedata::AvanzamentoCaricamento avanzamento;
    // Replaces only the last extension and keeps the case of the name: "QV_PERS.TXT" with ".car"
    // becomes "QV_PERS.car".
    static QString ConEstensione(const QString& nome, const char* estensione)
    {
        return QFileInfo(nome).completeBaseName() + QLatin1String(estensione);
    }
};

} // namespace

TEST_F(CaricamentoMain, CaricaISuoiFileLasciaLImpostazioneEArchiviaAncheInternoEsterno)
{
    ASSERT_TRUE(home::CaricatxtMain(*c));
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_FALSE(c->DatabaseAperto->Aperto());
    // No .old copy of the database may remain in the program folder after a successful load.
    EXPECT_FALSE(QFileInfo::exists(QDir(c->CartellaProgramma()).filePath("TORVEXIN.old")));
    for (const QString& nome : kFileCaricati) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_TRUE(InCartella("CAR", ConEstensione(nome, ".car")));
        // The file must be gone from the download folder as well, which shows a move and not a
        // copy.
        EXPECT_FALSE(QFileInfo::exists(Dati(nome)));
    }
    // Archived although not loaded; the flat-rate files are not this load's and stay.
    EXPECT_TRUE(InCartella("CAR", "QV_InternoEsterno.car"));
    EXPECT_TRUE(QFileInfo::exists(Dati("qv_operCIF.txt")));
    EXPECT_TRUE(QFileInfo::exists(Dati("qv_partnerCIF.txt")));

    // The load closed the database, so it must be reopened before any query.
    c->DatabaseAperto->Riapri();
    EXPECT_EQ(Valore("SELECT Denominazione FROM Operatore").toString(),
              "ENTE DI FORMAZIONE ORVALDA - DATI DIMOSTRATIVI FITTIZI");
    EXPECT_EQ(Valore("SELECT count(*) FROM Corsi").toInt(), 4);
    EXPECT_GT(Valore("SELECT count(*) FROM PersoneIscrizioni").toInt(), 0);
    // The older register line is read whole: the personal columns and the age (0 when empty).
    EXPECT_EQ(Valore("SELECT quote(Sesso) || '|' || quote(IndirizzoRes) || '|' || quote(CAPRes) || '|' || "
                     "quote(CodCitt) || '|' || quote(ConsensoInternet) || '|' || quote(Eta) FROM "
                     "PersoneAnagrafica WHERE CodFiscale = 'PRVNNA90A41Z000A'")
                  .toString(),
              "'F'|'VIA FINTA 1'|'00001'|'001'|'S'|0");
    // The older load leaves the working settings as they were.
    EXPECT_EQ(Valore("SELECT NumPratica FROM Impostazioni").toString(), "P1");
}

TEST_F(CaricamentoMain, UnFileMancantePortaIndietroLaBaseDatiEAccantonaSoloIFileSegnati)
{
    // Without this file the load stops at the personal data, after other files have been handled,
    // so there is work to undo.
    QFile::remove(Dati("QV_PERS.TXT"));
    EXPECT_FALSE(home::CaricatxtMain(*c));
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    // Only the beginning is compared: after the name of the failing step comes the detail of the
    // error, which the test does not fix.
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith(
        QStringLiteral("L'aggiornamento della base dati non è andato a buon fine, verrà ripristinata la "
                       "situazione iniziale. Contattare il servizio di assistenza K.M.V. riportando questo "
                       "messaggio: AggPersoneAnagrafica - ")))
        << c.messaggi.Ultimo().testo.toStdString();
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "DICHIARAZIONE DI SPESA");
    EXPECT_FALSE(c->DatabaseAperto->Aperto());
    // The database of the failed load is set aside here rather than deleted.
    EXPECT_TRUE(InCartella("BAD", "TORVEXIN.bad"));
    for (const char* nome : {"qv_oper.txt", "qv_proge.txt", "QV_PERSPROGE.TXT", "QV_ServiziProgetto.TXT",
                             "QV_CodiceCUPeIdOperazione.txt"}) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(InCartella("BAD", ConEstensione(nome, ".bad")));
    }
    // The other half of the split: these files must still be in the download folder under their
    // own names, although the load failed.
    for (const char* nome :
         {"qv_proge_ext.txt", "qv_spese_app.txt", "QV_InternoEsterno.txt", "QV_ServiziDestinatario.TXT",
          "QV_ServiziDiGruppo.TXT", "QV_PraticaRata.TXT", "QV_VerbaliMonitoraggio.TXT", "QV_numSportello.txt",
          "qv_tipoattivita.txt", "qv_SportelloDataDetermina.txt", "qv_dateInizioFineAttivita.txt"}) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(QFileInfo::exists(Dati(QString::fromLatin1(nome))));
    }
    // The very file that was copied is the database again, as it was before the load.
    c->DatabaseAperto->Riapri();
    EXPECT_EQ(Valore("SELECT count(*) FROM Operatore").toInt(), 0);
    EXPECT_EQ(Valore("SELECT count(*) FROM Corsi").toInt(), 0);
}

TEST_F(CaricamentoMain, UnFileVuotoDelleAttivitaODelleDateFallisceColSuoTestoEPortaIndietro)
{
    // The file name selects the loader; the other two fields are the text before and after the
    // file's path in the expected error.
    const struct
    {
        const char* file;
        const char* inizio;
        const char* fine;
    } casi[] = {
        {"qv_proge.txt", "AggCorsi - ATTENZIONE: il file ",
         " con i dati dei CORSI è vuoto.Impossibile continuare."},
        {"qv_spese_app.txt", "AggSpese - ATTENZIONE: il file ",
         " con i dati delle SPESE APPROVATE è vuoto.Impossibile continuare."},
        // The start-up load takes an empty file of dates; the older one refuses it.
        {"qv_dateInizioFineAttivita.txt", "AggCorsi - ATTENZIONE: il file ",
         " con i dati dei CORSI è vuoto.Impossibile continuare."},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.file);
        // Built anew for each case, so an error text left by the previous loader cannot satisfy
        // the check.
        basedata::CorsaCaricamento corsa{*c, avanzamento};
        // The prefix makes a separate empty file, so the real download stays intact for the whole
        // load further down.
        const QString percorso = Dati(QStringLiteral("vuoto_") + QString::fromLatin1(caso.file));
        QFile vuoto(percorso);
        ASSERT_TRUE(vuoto.open(QIODevice::WriteOnly));
        // Opening for writing and closing at once leaves a file of zero bytes.
        vuoto.close();
        // The set of loaders is kept in a local because the reference below points into it and
        // must stay valid until the call.
        const basedata::CaricatoriRun caricatori = home::CaricatoriMain();
        // Two names are compared explicitly; the remaining case, the dates file, falls through to
        // AggDateProgetti.
        const basedata::Caricatore& caricatore =
            QLatin1String(caso.file) == QLatin1String("qv_proge.txt")       ? caricatori.AggProgetti
            : QLatin1String(caso.file) == QLatin1String("qv_spese_app.txt") ? caricatori.AggSpeseIter
                                                                            : caricatori.AggDateProgetti;
        EXPECT_FALSE(caricatore(corsa, percorso, QStringLiteral("Corsi")));
        EXPECT_EQ(corsa.ErroreCaricamento,
                  QString::fromUtf8(caso.inizio) + percorso + QString::fromUtf8(caso.fine));
    }

    // In the whole load the empty dates file puts the database back.
    QFile dateVuote(Dati("qv_dateInizioFineAttivita.txt"));
    // Truncate empties the real downloaded file this time, so the failure arises inside the
    // complete load.
    ASSERT_TRUE(dateVuote.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dateVuote.close();
    EXPECT_FALSE(home::CaricatxtMain(*c));
    // The general failure text comes first and the loader's own error last, so the end of the
    // message is what identifies the empty file.
    EXPECT_TRUE(c.messaggi.Ultimo().testo.endsWith(Dati("qv_dateInizioFineAttivita.txt") +
                                                   " con i dati dei CORSI è vuoto.Impossibile continuare."))
        << c.messaggi.Ultimo().testo.toStdString();
    c->DatabaseAperto->Riapri();
    // The courses file was valid, so the count of zero shows that the database was put back after
    // the dates failed.
    EXPECT_EQ(Valore("SELECT count(*) FROM Corsi").toInt(), 0);
}
