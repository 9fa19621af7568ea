#include <gtest/gtest.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/ServiziDiProva.h"
#include "platform/Database.h"
#include "platform/TestoAnsi.h"
#include "server/Ricarica.h"
#include "support/ContenutoDatabase.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"
#include "support/FiglioUcciso.h"
#include "support/GuastiDiProva.h"
#include "support/FileDiProva.h"

inline void PrintTo(const QString& testo, std::ostream* os)
{
    *os << '"' << testo.toStdString() << '"';
}

namespace {

using strumenti::Comportamento;
using supporto::ContestoDiProva;
using supporto::DatabaseDiProva;

// Builds one record in the form the loaders split. A "#" inside a value would end its field early,
// so the values must not contain one.
QString Riga(const QStringList& campi)
{
    return QLatin1Char('#') + campi.join(QStringLiteral("#,#")) + QLatin1Char('#');
}

// A line of the activities' file: the given slots over a valid activity of project P1.
QString RigaCorso(int id, const QString& denominazione, const QMap<int, QString>& altri = {})
{
    // Slots that are not set below stay null and are written as empty "##" fields.
    QStringList c(38);
    c[0] = QString::number(id);
    c[1] = "C";
    c[3] = QString::number(id);
    c[4] = "A";
    c[5] = "7";
    c[6] = QString::number(id);
    c[7] = "2021";
    c[8] = "1";
    c[9] = "2";
    c[10] = "2021";
    c[11] = "0";
    c[12] = denominazione;
    c[17] = "P1";
    c[24] = "01/02/2021";
    c[25] = "S";
    // Applied last, so a given slot wins over its default. The keys must lie between 0 and 37, the
    // range of the list.
    for (auto it = altri.begin(); it != altri.end(); ++it) {
        c[it.key()] = it.value();
    }
    return Riga(c);
}

// Prepares an old project P1 in the database and a complete, valid set of files in memory. A test
// changes the database or an entry of the file map, calls Carica, and compares tables, messages
// and folders with what they were.
class Ricarica : public ::testing::Test
{
protected:
    Ricarica()
    {
        base->Esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 7, 'VECCHIO')");
        // Activity 1 belongs to the project being reloaded and 50 to another one, which shows that
        // a reload leaves other projects alone.
        base->Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, AnnGest, NumPratica, DenCorso, "
                     "Rendicontato, RendicontoTrasmesso) VALUES (1, 'A', 7, '2021', 'P1', 'CORSO VECCHIO', "
                     "'S', 0), (50, 'B', 1, '2020', 'ALTRA', 'ALTRO', NULL, 0)");
        // TOLTO is not in the new files, so this enrolment must disappear; ALTRO hangs on the
        // other project and must stay.
        base->Esegui(
            "INSERT INTO PersoneIscrizioni (IdAttivita, CodFiscale) VALUES (1, 'TOLTO'), (50, 'ALTRO')");
        percorso = base.Percorso();
        cartellaDati = base.Cartella();
        // The rows above are written through base, so they must come before the database is handed
        // to the context.
        c->DatabaseAperto = base.Cedi();
        c->PercorsoDatabase = percorso;
        c->CartellaDati = cartellaDati;
        c->NumPratica = "P1";
        c->AnnGest = "2021";
        // One entry for each file of the reload. The records agree with each other: activities 1
        // and 2 are in QV_PROGE.TXT, and person RSSMRA, enrolled in both, is in QV_PERS.TXT.
        file = {
            {"QV_OPER.TXT",
             {Riga({"A", "7", "NUOVO NOME", "E", "ZZ0001", "10100", "VIA UNO", "011", "123", "011 1234567890",
                    "ROSSI", "a@b.it", "", "", "", "", "", "", ""})}},
            {"QV_COMPO.TXT", {Riga({"A", "7", "1", "S", "SEDE", "ZZ0002", "VIA DUE"})}},
            {"QV_PROGE.TXT", {RigaCorso(1, "CORSO NUOVO"), RigaCorso(2, "CORSO AGGIUNTO")}},
            {"QV_SPESE.TXT", {Riga({"1", "92", "3", "1", "1", "10.5", "", "", "1234.56"})}},
            {"QV_PARTOPER.TXT", {Riga({"B", "9", "PARTNER", "E", "CF", "PI", ""})}},
            {"QV_PARTCOMPO.TXT", {Riga({"B", "9", "1", "SEDE PARTNER", "ZZ0003", "", "VIA TRE"})}},
            {"QV_PARTPROGE.TXT", {Riga({"1", "B", "9", "01/01/2021", ""})}},
            {"QV_PERS.TXT",
             {Riga({"RSSMRA", " Mario ", "Rossi", "03/04/1990", "ZZ0001", "Null", "", "M", "31"})}},
            {"QV_PERSPROGE.TXT", {Riga({"1", "RSSMRA"}), Riga({"2", "RSSMRA"})}},
            {"QV_SINTCITT.TXT", {Riga({"1", "IT", "12"})}},
            {"QV_SINTETA.TXT", {Riga({"1", "1", "3"})}},
            {"QV_SINTOCCUP.TXT", {Riga({"1", "2", "4"})}},
            {"QV_SINTSOGG.TXT", {Riga({"1", "M", "5"})}},
            {"QV_SINTTITSTUDIO.TXT", {Riga({"1", "3", "6"})}},
        };
    }

    // Writes the map as it stands, so an entry removed from it is a file missing from the program
    // folder.
    void Scrivi()
    {
        for (auto it = file.begin(); it != file.end(); ++it) {
            platform::TestoAnsi::ScriviRighe(c.cartella.File(it.key()), it.value());
        }
    }
    // The files are written again at each call, because a finished or failed reload moves them
    // away.
    bool Carica()
    {
        Scrivi();
        return server::CaricaTxtRendiconto(corsa);
    }
    platform::Database& db() { return *c->DatabaseAperto; }
    QVariant Valore(const QString& sql) { return db().ValoreScalare(sql, {}); }
    QStringList Righe(const QString& tabella)
    {
        QStringList righe;
        // Ordered by rowid, so a row that was deleted and written again elsewhere shows up as a
        // difference.
        platform::Istruzione s(db(), "SELECT * FROM " + tabella + " ORDER BY rowid");
        while (s.Avanza()) {
            QStringList valori;
            for (int i = 0; i < s.NumeroColonne(); ++i) {
                const QVariant v = s.Valore(i);
                valori << (v.isValid() ? v.toString() : QStringLiteral("<NULL>"));
            }
            righe << valori.join('|');
        }
        return righe;
    }
    // A snapshot of the fourteen tables the reload writes, for comparison before and after. Each
    // table's name precedes its rows, so a row that moved to another table cannot pass unnoticed.
    QStringList Tutto()
    {
        QStringList tutto;
        for (const char* t :
             {"Operatore", "Componenti", "Corsi", "Corsi_Spese_Approvate", "PartnerOper", "PartnerCompo",
              "CorsiPartner", "PersoneAnagrafica", "PersoneIscrizioni", "CorsiSintCitt", "CorsiSintEta",
              "CorsiSintOccup", "CorsiSintSogg", "CorsiSintTitStudio"}) {
            tutto << t << Righe(t);
        }
        return tutto;
    }
    bool InCartella(const QString& cartella, const QString& nome)
    {
        return QFileInfo::exists(c.cartella.File(cartella + "/" + nome));
    }

    // The run keeps hold of the context and the progress object, so both are declared before it.
    ContestoDiProva c;
    DatabaseDiProva base{supporto::Contenuto::Schema};
    QString percorso, cartellaDati;
    QMap<QString, QStringList> file;
    basedata::AvanzamentoCaricamento avanzamento;
    server::CorsaRicarica corsa{c.ctx(), avanzamento};
};

TEST_F(Ricarica, OgniFileAggiornaLaSuaTabellaEVaInCaricati)
{
    ASSERT_TRUE(Carica()) << corsa.ErroreAggiornamento.toStdString();
    // The fax number "011 1234567890" has 14 characters; its last 12, "1 1234567890", are stored.
    EXPECT_EQ(Valore("SELECT Denominazione || '|' || PrefFaxSL || '|' || FaxSL FROM Operatore").toString(),
              "NUOVO NOME|011|1 1234567890");
    // The server's columns are rewritten, the local report state is kept, a new activity is added.
    EXPECT_EQ(Valore("SELECT DenCorso || '|' || Rendicontato FROM Corsi WHERE IdAttivita = 1").toString(),
              "CORSO NUOVO|S");
    EXPECT_EQ(Valore("SELECT DenCorso FROM Corsi WHERE IdAttivita = 2").toString(), "CORSO AGGIUNTO");
    EXPECT_EQ(Valore("SELECT FineCorso FROM Corsi WHERE IdAttivita = 2").toInt(), 1);
    EXPECT_EQ(Valore("SELECT DenCorso FROM Corsi WHERE IdAttivita = 50").toString(), "ALTRO");
    // The old code of the macro cost item is replaced.
    EXPECT_EQ(Valore("SELECT Cod_MacroVoce || '|' || Tot_Euro FROM Corsi_Spese_Approvate").toString(),
              "29|1234.56");
    EXPECT_EQ(Valore("SELECT Denominazione FROM PartnerOper").toString(), "PARTNER");
    EXPECT_EQ(Valore("SELECT count(*) FROM CorsiPartner").toInt(), 1);
    // Without ifnull a NULL here would make the whole joined text NULL. The name comes out trimmed
    // and the date 03/04/1990 is split into its three parts.
    EXPECT_EQ(Valore("SELECT Cognome || '|' || DataNascitaGG || DataNascitaMM || DataNascitaAAAA || '|' || "
                     "ifnull(EsteroNasc, 'NULL') FROM PersoneAnagrafica")
                  .toString(),
              "Mario|03041990|NULL");
    // The project's enrolments are written afresh; those of other projects stay.
    EXPECT_EQ(Righe("PersoneIscrizioni").size(), 3);
    EXPECT_EQ(Valore("SELECT count(*) FROM PersoneIscrizioni WHERE CodFiscale = 'TOLTO'").toInt(), 0);
    EXPECT_EQ(Valore("SELECT Qta FROM CorsiSintCitt").toDouble(), 12.0);

    // The final-statement warning, once.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Mostrati()[0].titolo, "Caricamento Pratica: P1");
    // A loaded file leaves the program folder and keeps its base name in the archive: QV_OPER.TXT
    // becomes CARICATI/QV_OPER.CAR.
    for (const QString& nome : server::FileRicarica()) {
        EXPECT_FALSE(QFileInfo::exists(c.cartella.File(nome))) << nome.toStdString();
        EXPECT_TRUE(InCartella("CARICATI", QFileInfo(nome).completeBaseName() + ".CAR"));
    }
    // The copy made before the reload must not outlive a reload that succeeded.
    EXPECT_FALSE(QFileInfo::exists(cartellaDati + "/TORVEXIN.ren"));
    EXPECT_TRUE(db().Aperto());
}

TEST_F(Ricarica, UnaPraticaTrasmessaERifiutataELaBaseDatiRestaComEra)
{
    db().Esegui("UPDATE Corsi SET RendicontoTrasmesso = 1 WHERE IdAttivita = 1");
    // The line of the new activity comes first, so the refusal finds one line that could already
    // have been loaded; the comparison below shows that it left nothing.
    file["QV_PROGE.TXT"] = QStringList{RigaCorso(2, "PRIMA"), RigaCorso(1, "TRASMESSO")};
    // Taken after the UPDATE above, which is part of the starting state.
    const QStringList prima = Tutto();
    c.messaggi.Azzera();
    EXPECT_FALSE(Carica());
    // Tutto reads through this connection, so the test stops here if the database was not opened
    // again.
    ASSERT_TRUE(db().Aperto());
    EXPECT_EQ(Tutto(), prima);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Mostrati()[0].testo, "La pratica è già stata trasmessa.");
    EXPECT_EQ(c.messaggi.Mostrati()[0].titolo, "CARICA TXT RENDICONTO");
    EXPECT_EQ(c.messaggi.Mostrati()[0].icona, platform::Icona::Esclamazione);
}

TEST_F(Ricarica, UnaRigaErrataAMetaFileRipristinaLaBaseDatiEMetteIFileInBad)
{
    QStringList persone;
    for (int i = 0; i < 20; ++i) {
        persone << Riga({"CF" + QString::number(i), "C", "N", "01/01/1990", "", "", "", "M", "30"});
    }
    // Ten good lines come before this one, whose last field should be a number.
    persone[10] = Riga({"CFX", "C", "N", "01/01/1990", "", "", "", "M", "trenta"});
    file["QV_PERS.TXT"] = persone;
    const QStringList prima = Tutto();
    EXPECT_FALSE(Carica());
    ASSERT_TRUE(db().Aperto());
    // The loaders before the failing one had written their tables: all is undone.
    EXPECT_EQ(Tutto(), prima);
    // The final-statement warning of activity 1 came first.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
    const auto& messaggio = c.messaggi.Mostrati().back();
    EXPECT_TRUE(messaggio.testo.startsWith("L'aggiornamento della base dati non è andato a buon fine"));
    // The text names the loader that failed, which tells the user's report which file to look at.
    EXPECT_TRUE(messaggio.testo.contains("AggiornaPersAnag - 13 - ")) << messaggio.testo.toStdString();
    EXPECT_TRUE(messaggio.testo.endsWith(" - 0"));
    EXPECT_EQ(messaggio.icona, platform::Icona::Critico);
    // The whole set is set aside, including the files whose loaders had succeeded, so that none is
    // taken for a new download.
    for (const QString& nome : server::FileRicarica()) {
        EXPECT_TRUE(InCartella("BAD", QFileInfo(nome).completeBaseName() + ".BAD")) << nome.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(cartellaDati + "/BAD/TORVEXIN.bad"));
    EXPECT_FALSE(QFileInfo::exists(cartellaDati + "/TORVEXIN.ren"));
    EXPECT_TRUE(supporto::SoloDelProprietario(percorso)) << "the put-back is for its owner only";
    // The failed database and the files set aside hold the participants' tax codes.
    EXPECT_TRUE(supporto::SoloDelProprietario(cartellaDati + "/BAD/TORVEXIN.bad"));
    EXPECT_TRUE(supporto::SoloDelProprietario(c.cartella.File("BAD/QV_PERS.BAD")));
    for (const QString& cartella : {cartellaDati + "/BAD", c.cartella.File("BAD")}) {
        // In Qt's permission flags these bits are the rights of the group and of others; the
        // owner's lie above them.
        EXPECT_EQ(QFile::permissions(cartella) & 0x0077, 0) << cartella.toStdString();
    }

    // A second failed reload replaces what the first set aside.
    c.messaggi.Azzera();
    // The BAD folders are already filled from the first failure, so moving the files there must
    // cope with names that exist.
    EXPECT_FALSE(Carica());
    EXPECT_EQ(Tutto(), prima);
    EXPECT_TRUE(InCartella("BAD", "QV_PERS.BAD"));
}

// What a kill at a step of a file replacement looks like to the code around it.
struct Interruzione
{};

// One place where a reload is stopped: the step the file probe reports and the file it concerns,
// with the outcome the next start has to reach from there.
struct PuntoUccisione
{
    const char* nome;
    const char* passo;
    const char* file; // the end of the path of the file being replaced
    bool confermata;  // the reload had committed
};

// Gives a failing case a readable name; googletest would otherwise print the raw bytes of the
// struct.
void PrintTo(const PuntoUccisione& punto, std::ostream* uscita)
{
    *uscita << punto.nome;
}

class RicaricaUccisa : public Ricarica, public ::testing::WithParamInterface<PuntoUccisione>
{};

TEST_P(RicaricaUccisa, LAvvioSeguenteToglieIResiduiEArchiviaCioCheEStatoCaricato)
{
    const PuntoUccisione& punto = GetParam();
    const QStringList prima = Tutto();
    Scrivi();
    // The downloaded bundle is written although the loading step does not need it, because the
    // next start has to remove it too.
    supporto::ScriviByte(c.cartella.File("tmpFiles.tx1"), "il bundle scaricato");
    c->SondaFile = [&](const QString& passo, const QString& percorso) -> int {
        // Separators are made uniform first, so the forward slashes in the table match on each
        // platform.
        if (passo == QLatin1String(punto.passo) &&
            QDir::fromNativeSeparators(percorso).endsWith(QLatin1String(punto.file))) {
            // The type has no base class, so a handler for the program's own errors does not catch
            // it, and the usual clean-up for a failed reload is skipped as it would be in a kill.
            throw Interruzione{};
        }
        // Zero lets the step go on; another value would be taken as its error.
        return 0;
    };
    EXPECT_THROW(server::CaricaTxtRendiconto(corsa), Interruzione);
    // The recovery below handles files too and would be stopped at the same point if the probe
    // stayed.
    c->SondaFile = {};
    EXPECT_TRUE(!QFileInfo::exists(cartellaDati + "/TORVEXIN.ren") ||
                supporto::SoloDelProprietario(cartellaDati + "/TORVEXIN.ren"));

    // The next start, with the database open under its lock.
    if (!db().Aperto()) {
        db().Riapri();
    }
    EXPECT_TRUE(server::CompletaRicaricaInterrotta(*c));

    // The commit divides the cases: before it the old content must be back and nothing archived,
    // after it the new content stays and the files count as loaded.
    if (punto.confermata) {
        EXPECT_NE(Tutto(), prima);
        for (const QString& nome : server::FileRicarica()) {
            EXPECT_TRUE(InCartella("CARICATI", QFileInfo(nome).completeBaseName() + ".CAR"))
                << nome.toStdString();
        }
    } else {
        EXPECT_EQ(Tutto(), prima);
        EXPECT_FALSE(QFileInfo::exists(c.cartella.File("CARICATI")));
    }
    for (const QString& nome : server::FileRicarica()) {
        EXPECT_FALSE(QFileInfo::exists(c.cartella.File(nome))) << nome.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(c.cartella.File("tmpFiles.tx1")));
    EXPECT_FALSE(QFileInfo::exists(cartellaDati + "/TORVEXIN.ren"));
    EXPECT_FALSE(QFileInfo::exists(cartellaDati + "/TORVEXIN.ricaricato"));
    EXPECT_TRUE(c.messaggi.Mostrati().size() <= 1u) << "at most the final-statement warning";
    // A second call finds no trace, so a later start does not repeat the recovery.
    EXPECT_FALSE(server::CompletaRicaricaInterrotta(*c)) << "nothing left to do";
}

// The two points on the mark lie on either side of its rename: at "copiato" it still has its
// temporary name, at "rinominato" it is in place. Both come after the commit, so both must end
// with the files archived.
INSTANTIATE_TEST_SUITE_P(
    Ricarica, RicaricaUccisa,
    ::testing::Values(PuntoUccisione{"dopo_la_copia", "rinominato", "/TORVEXIN.ren", false},
                      PuntoUccisione{"al_segno_dopo_il_conferma", "copiato", "/TORVEXIN.ricaricato", true},
                      PuntoUccisione{"dopo_il_conferma", "rinominato", "/TORVEXIN.ricaricato", true},
                      PuntoUccisione{"durante_l_archiviazione", "copiato", "CARICATI/QV_PERS.CAR", true}),
    [](const ::testing::TestParamInfo<PuntoUccisione>& info) { return std::string(info.param.nome); });

// The child of the tests of a killed reload: opens the database of the test's fixture (the argument
// holds the program folder, the database and the data folder, one per line) and runs what the test
// names, stopped at its point.
std::unique_ptr<supporto::ContestoFiglio> ContestoRicaricaFiglio(QStringList* resto)
{
    *resto = supporto::ArgomentoFiglio().split(QLatin1Char('\n'));
    // value() gives an empty string for a line that is not there, where an index would be out of
    // range.
    auto figlio = std::make_unique<supporto::ContestoFiglio>(resto->value(0));
    figlio->ctx.PercorsoDatabase = resto->value(1);
    figlio->ctx.CartellaDati = resto->value(2);
    auto database = std::make_unique<platform::Database>();
    // Opened with the key of the fixture's database, since it is the same file that the parent
    // test filled and closed.
    database->Apri(figlio->ctx.PercorsoDatabase, DatabaseDiProva::Chiave);
    figlio->ctx.DatabaseAperto = std::move(database);
    *resto = resto->mid(3);
    return figlio;
}

TEST(RicaricaFiglio, CaricaFermataAlSegnoDopoIlConferma)
{
    // In an ordinary run there is no argument and the test passes at once. It does its work only
    // when UccidiAlPunto starts it by name, so the name given in the parent test must follow a
    // change of this one.
    if (supporto::ArgomentoFiglio().isEmpty()) {
        return;
    }
    QStringList resto;
    auto figlio = ContestoRicaricaFiglio(&resto);
    figlio->ctx.NumPratica = "P1";
    figlio->ctx.AnnGest = "2021";
    // The mark is whole under its temporary name, not yet renamed into place.
    figlio->ctx.SondaFile = supporto::FermaAlPasso("copiato", "TORVEXIN.ricaricato");
    basedata::AvanzamentoCaricamento avanzamento;
    server::CorsaRicarica corsa{figlio->ctx, avanzamento};
    server::CaricaTxtRendiconto(corsa);
}

TEST_F(Ricarica, UccisaAlSegnoDopoIlConfermaLAvvioArchiviaIFileCaricati)
{
    const QStringList prima = Tutto();
    Scrivi();
    // The child process opens the same file, so this connection must let go of it first.
    db().Chiudi();
    // The argument's three lines are in the order in which ContestoRicaricaFiglio reads them:
    // program folder, database, data folder.
    supporto::UccidiAlPunto("RicaricaFiglio.CaricaFermataAlSegnoDopoIlConferma",
                            QStringList{c.cartella.Percorso(), percorso, cartellaDati}.join('\n'));
    // Together these two show that the child stopped where it should: the copy exists and the mark
    // has not yet got its final name. Otherwise the checks below would prove something else.
    ASSERT_TRUE(QFileInfo::exists(cartellaDati + "/TORVEXIN.ren"));
    ASSERT_FALSE(QFileInfo::exists(cartellaDati + "/TORVEXIN.ricaricato"));

    // The next start, with the database open under its lock.
    db().Riapri();
    EXPECT_TRUE(server::CompletaRicaricaInterrotta(*c));

    // With no mark in place the start must still recognise that the reload had been committed, and
    // keep the new content.
    EXPECT_NE(Tutto(), prima);
    for (const QString& nome : server::FileRicarica()) {
        EXPECT_TRUE(InCartella("CARICATI", QFileInfo(nome).completeBaseName() + ".CAR")) << nome.toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.cartella.File(nome))) << nome.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(cartellaDati + "/TORVEXIN.ren"));
    EXPECT_FALSE(server::CompletaRicaricaInterrotta(*c)) << "nothing left to do";
}

TEST_F(Ricarica, LaCopiaDiUnaRicaricaUccisaRestaSeLaBaseDatiNonEIntera)
{
    Scrivi();
    supporto::AggiungiZavorra(db());
    // Closed while the file is changed from outside, so that the damage is read afresh when the
    // database is opened again.
    db().Chiudi();
    // A recognisable text in place of a database, so the check at the end shows that the copy was
    // neither used nor rewritten.
    supporto::ScriviByte(cartellaDati + "/TORVEXIN.ren", "la base dati prima della ricarica");
    supporto::Danneggia(percorso);
    db().Riapri();

    EXPECT_TRUE(server::CompletaRicaricaInterrotta(*c));

    // With a damaged database the copy may be the last whole one, so the recovery keeps it, while
    // it still removes the leftover text files.
    EXPECT_EQ(supporto::LeggiByte(cartellaDati + "/TORVEXIN.ren"), "la base dati prima della ricarica");
    EXPECT_FALSE(QFileInfo::exists(c.cartella.File("QV_PERS.TXT")));
}

TEST_F(Ricarica, UnBundleIncompletoNonCaricaNullaENominaIFileMancanti)
{
    const QStringList prima = Tutto();
    file.remove("QV_SINTTITSTUDIO.TXT");
    EXPECT_FALSE(Carica());
    EXPECT_EQ(Tutto(), prima);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_TRUE(c.messaggi.Mostrati()[0].testo.contains("QV_SINTTITSTUDIO.TXT"));
    // The files that did arrive are set aside, so they cannot be mixed with those of the next
    // download.
    EXPECT_TRUE(InCartella("BAD", "QV_OPER.BAD"));
    EXPECT_FALSE(QFileInfo::exists(c.cartella.File("QV_OPER.TXT")));
    // The check for missing files leaves no copy of the database behind.
    EXPECT_FALSE(QFileInfo::exists(cartellaDati + "/TORVEXIN.ren"));
}

TEST_F(Ricarica, UnFileDiQuarantamilaRigheSiCarica)
{
    QStringList persone;
    // The number lies above 32767, the largest signed 16-bit value, so a line counter of that size
    // would overflow.
    persone.reserve(40000);
    for (int i = 0; i < 40000; ++i) {
        persone << Riga({"CF" + QString::number(i), "C", "N", "Null", "", "", "", "M", "30"});
    }
    file["QV_PERS.TXT"] = persone;
    ASSERT_TRUE(Carica()) << corsa.ErroreAggiornamento.toStdString();
    EXPECT_EQ(Valore("SELECT count(*) FROM PersoneAnagrafica").toInt(), 40000);
}

TEST_F(Ricarica, UnaRigaDiQuarantamilaCaratteriSiCarica)
{
    // A field past the layout, longer than a 16-bit count of positions.
    QStringList persona = {"CFLUNGO", "C", "N", "Null", "", "", "", "M", "30"};
    // Filled up to 30 fields, so the long one lands in slot 30 and "fine" in 31: past the fields
    // of the layout but within the 51 slots of a record.
    while (persona.size() < 30) {
        persona << QString();
    }
    persona << QString(40000, QLatin1Char('x')) << "fine";
    file["QV_PERS.TXT"] = QStringList{Riga(persona)};
    ASSERT_TRUE(Carica()) << corsa.ErroreAggiornamento.toStdString();
    EXPECT_EQ(Valore("SELECT Cognome FROM PersoneAnagrafica WHERE CodFiscale = 'CFLUNGO'").toString(), "C");
}

// The hub's progress bar as the loaders leave it.
class BarraRegistrata : public basedata::AvanzamentoCaricamento
{
public:
    void Barra(int, int massimo, int valore) override
    {
        m_massimo = massimo;
        m_valore = valore;
    }
    // Moves the value without looking at the maximum, so a test can see a bar that runs past its
    // end.
    void Avanza() override { ++m_valore; }
    int ValoreBarra() const override { return m_valore; }
    int MassimoBarra() const override { return m_massimo; }
    int m_massimo = 0;
    int m_valore = 0;
};

TEST_F(Ricarica, UnFileVuotoLasciaIlMassimoDellaBarraDelCaricatorePrecedenteSoloDoveDeve)
{
    // The expected maximum tells the loaders apart on an empty file: 7 is the value left by the
    // loader before, 0 and 1 are values the loader sets itself.
    const struct
    {
        const char* file;
        bool (*caricatore)(server::CorsaRicarica&);
        int massimo;
    } casi[] = {
        {"QV_OPER.TXT", server::AggiornaOper, 0},        {"QV_SPESE.TXT", server::AggiornaSpese, 0},
        {"QV_PARTOPER.TXT", server::AggiornaPartner, 7}, {"QV_PARTPROGE.TXT", server::AggiornaCorsiPart, 7},
        {"QV_PERS.TXT", server::AggiornaPersAnag, 7},    {"QV_SINTETA.TXT", server::AggiornaSintEta, 7},
        {"RenAnag.tx1", server::CaricaAnag, 1},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.file);
        QFile vuoto(c.cartella.File(QString::fromLatin1(caso.file)));
        ASSERT_TRUE(vuoto.open(QIODevice::WriteOnly | QIODevice::Truncate));
        vuoto.close();
        BarraRegistrata barra;
        // Imitates what an earlier loader left: maximum 7, position 5.
        barra.Barra(0, 7, 5);
        server::CorsaRicarica precedente{c.ctx(), barra};
        ASSERT_TRUE(caso.caricatore(precedente)) << precedente.ErroreAggiornamento.toStdString();
        EXPECT_EQ(barra.m_massimo, caso.massimo);
        // The position is 1 and not 6, so it was set back and not moved on from 5, even by the
        // loaders that leave the maximum alone.
        EXPECT_EQ(barra.m_valore, 1);
    }
}

TEST_F(Ricarica, LattivitaSoppressaDaCentraleSecondoLaRispostaDellUtente)
{
    // Every activity starts with an old value in the column, so an expected NULL or 0 must have
    // been written by the reload.
    db().Esegui("UPDATE Corsi SET Rendicontato = NULL, CausaleSoppressione = 7");
    // An intervention whose parent 2 is not in the table yet; the file brings it.
    db().Esegui(
        "INSERT INTO Corsi (IdAttivita, TipoAttivita, IdCorsoPadre, NumPratica) VALUES (3, 'I', 2, 'P1')");
    file["QV_PROGE.TXT"] = QStringList{RigaCorso(1, "UNO", {{23, "null"}}), RigaCorso(2, "DUE", {{23, "5"}}),
                                       RigaCorso(4, "QUATTRO", {{23, "Null"}})};
    c.messaggi.Rispondi(platform::Risposta::Si);
    c.messaggi.Rispondi(platform::Risposta::No);
    ASSERT_TRUE(Carica()) << corsa.ErroreAggiornamento.toStdString();
    EXPECT_TRUE(Valore("SELECT CausaleSoppressione FROM Corsi WHERE IdAttivita = 1").isNull());
    EXPECT_EQ(Valore("SELECT CausaleSoppressione FROM Corsi WHERE IdAttivita = 2").toInt(), 0);
    // No line of the file names activity 3; it ends with the same value as its parent.
    EXPECT_EQ(Valore("SELECT CausaleSoppressione FROM Corsi WHERE IdAttivita = 3").toInt(), 0);
    // Only the lower-case "null" means no value; "Null" is ordinary text and is stored as such.
    EXPECT_EQ(Valore("SELECT CausaleSoppressione FROM Corsi WHERE IdAttivita = 4").toString(), "Null");
    int domande = 0;
    // Counted by title, because other messages may be shown in the same run.
    for (const auto& m : c.messaggi.Mostrati()) {
        if (m.titolo == "Attività soppressa da Centrale") {
            ++domande;
            EXPECT_TRUE(m.testo.startsWith("ATTENZIONE: l'attività "));
        }
    }
    EXPECT_EQ(domande, 2);
}

// The whole reload against the local stand-in of the services.
class RicaricaDalServizio : public ::testing::Test
{
protected:
    RicaricaDalServizio()
    {
        // One activity with an old title and, below, an old amount, so that a rewritten value is
        // told from one left alone.
        base->Esegui(
            "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, AnnGest, NumPratica, DenCorso, "
            "RendicontoTrasmesso) VALUES (1001, 'A', 9001, '2018', 'DEMO-55-2018-001', 'VECCHIO', 0)");
        base->Esegui("INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, "
                     "StatoAvanzamentoSpesa, Tot_Euro) VALUES (1001, 1, 1, 1, 100)");
        cartellaDati = base.Cartella();
        ctx().PercorsoDatabase = base.Percorso();
        ctx().DatabaseAperto = base.Cedi();
        ctx().CartellaDati = cartellaDati;
        ctx().NumPratica = "DEMO-55-2018-001";
        ctx().AnnGest = "2018";
        ctx().GrupOpe = "A";
        ctx().Operatore = "9001";
        // Stands for the identification window: all the reload needs from it is the address it
        // leaves in the context.
        finestre.ApriIdentificazione = [this] { ctx().IndirizzoEMail = "prova@esempio.invalid"; };
        // The value returned here is the zelmo_id of the request checked in the first test.
        finestre.Accesso = [] { return QStringLiteral("123"); };
    }
    platform::Contesto& ctx() { return s.ctx(); }
    QVariant Valore(const QString& sql) { return ctx().DatabaseAperto->ValoreScalare(sql, {}); }

    supporto::ServiziDiProva s;
    DatabaseDiProva base{supporto::Contenuto::Schema};
    QString cartellaDati;
    basedata::AvanzamentoCaricamento avanzamento;
    server::CorsaRicarica corsa{s.ctx(), avanzamento};
    server::FinestreRicarica finestre;
};

TEST_F(RicaricaDalServizio, AttivitaSpesePartnerEPersoneCambiateArrivanoNellaBaseDati)
{
    // Answers are queued before the call, since the confirmation is asked while ScaricoDati runs.
    s.c->messaggi.Rispondi(platform::Risposta::Ok);
    ASSERT_TRUE(server::ScaricoDati(corsa, finestre)) << corsa.ErroreAggiornamento.toStdString();
    EXPECT_EQ(Valore("SELECT DenCorso FROM Corsi WHERE IdAttivita = 1001").toString(),
              "TECNICHE DI SALDATURA (CORSO DIMOSTRATIVO AGGIORNATO)");
    // Activity 1001 is rewritten and one more is added.
    EXPECT_EQ(Valore("SELECT count(*) FROM Corsi").toInt(), 2);
    // The activities keep the axis, measure, action and sub-action codes the demo set gives them.
    EXPECT_EQ(Valore("SELECT group_concat(CodAsse || '.' || CodMisura || '.' || CodAzione || '.' || CodSubAzione, ' ') "
                     "FROM (SELECT * FROM Corsi ORDER BY IdAttivita)")
                  .toString(),
              "3.A.01.01 3.A.01.01");
    EXPECT_EQ(Valore("SELECT Tot_Euro FROM Corsi_Spese_Approvate WHERE IdAttivita = 1001").toDouble(),
              4321.5);
    EXPECT_EQ(Valore("SELECT Denominazione FROM PartnerOper").toString(), "PARTNER DI PROVA AGGIUNTO");
    EXPECT_EQ(Valore("SELECT Nome FROM PersoneAnagrafica WHERE CodFiscale = 'PRVPRS90A01Z999Z'").toString(),
              "PERSONA AGGIUNTA");
    EXPECT_EQ(Valore("SELECT count(*) FROM PersoneIscrizioni WHERE IdAttivita = 1001").toInt(), 1);

    // The whole download is one request to the bridge page; the page that is really wanted travels
    // in the body with its parameters.
    const auto ricevute = s.servizi.Ricevute();
    ASSERT_EQ(ricevute.size(), 1u);
    EXPECT_EQ(ricevute[0].percorso,
              std::string(strumenti::ServiziRegioneProva::PercorsoBase) + "TORVEXIN/serTORVEXIN_Ponte.jsp");
    EXPECT_EQ(ricevute[0].corpo,
              "TORVEXIN/serTORVEXIN_ScaricoPratica.jsp?gruppo=A&codice=9001&pratica=DEMO-55-"
              "2018-001&zelmo_id=123");
    EXPECT_FALSE(QFileInfo::exists(s.c->cartella.File("tmpFiles.tx1")));
    EXPECT_TRUE(QFileInfo::exists(s.c->cartella.File("CARICATI/QV_PROGE.CAR")));
}

// The downloaded bundle and the files unpacked from it hold the participants' tax codes: they are
// their owner's only at every step of the reload, and so are the files it archives.
TEST_F(RicaricaDalServizio, IFileScaricatiSonoDelSoloProprietarioMentreLaRicaricaCorre)
{
    const QString programma = s.c->cartella.Percorso();
    QStringList visti;
    ctx().SondaFile = [&](const QString& passo, const QString&) {
        // Each file step, whatever file it concerns, becomes a moment to look at the folder. The
        // second pattern ends in "*" to include names that extend the bundle's, such as a
        // temporary one.
        for (const QString& nome : QDir(programma).entryList(
                 {QStringLiteral("QV_*"), QStringLiteral("tmpFiles.tx1*")}, QDir::Files)) {
            EXPECT_TRUE(supporto::SoloDelProprietario(QDir(programma).filePath(nome)))
                << passo.toStdString() << ' ' << nome.toStdString();
            if (!visti.contains(nome)) {
                visti << nome;
            }
        }
        return 0;
    };
    s.c->messaggi.Rispondi(platform::Risposta::Ok);

    ASSERT_TRUE(server::ScaricoDati(corsa, finestre)) << corsa.ErroreAggiornamento.toStdString();

    // Without this the test would also pass if the probe had never seen a file, since the check
    // inside it would not have run.
    for (const QString& nome : server::FileRicarica()) {
        EXPECT_TRUE(visti.contains(nome)) << nome.toStdString() << " seen while the reload ran";
    }
    const QDir caricati(s.c->cartella.File("CARICATI"));
    EXPECT_EQ(QFile::permissions(caricati.path()) & 0x0077, 0);
    // An empty folder would let the loop below pass without checking anything.
    EXPECT_FALSE(caricati.entryList(QDir::Files).isEmpty());
    for (const QString& nome : caricati.entryList(QDir::Files)) {
        EXPECT_TRUE(supporto::SoloDelProprietario(caricati.filePath(nome))) << nome.toStdString();
    }
}

TEST_F(RicaricaDalServizio, UnaRigaErrataNelBundleLasciaLaBaseDatiComEra)
{
    // The middle line has a word where a number is due, after a line that loads.
    s.servizi.ImpostaFileRicarica("QV_SINTETA.TXT",
                                  {"#1001#,#1#,#2#", "#1001#,#2#,#molti#", "#1001#,#3#,#1#"});
    // Compares the whole database, so a change to a table that the reload should not touch is
    // noticed too.
    const auto prima = supporto::ContenutoDatabase(*ctx().DatabaseAperto);
    s.c->messaggi.Rispondi(platform::Risposta::Ok);
    EXPECT_FALSE(server::ScaricoDati(corsa, finestre));
    ASSERT_TRUE(ctx().DatabaseAperto->Aperto());
    EXPECT_EQ(supporto::ContenutoDatabase(*ctx().DatabaseAperto), prima);
    EXPECT_TRUE(s.c->messaggi.Mostrati().back().testo.contains("AggiornaSintEta - 13 - "));
    EXPECT_TRUE(QFileInfo::exists(s.c->cartella.File("BAD/QV_SINTETA.BAD")));
    EXPECT_TRUE(QFileInfo::exists(cartellaDati + "/BAD/TORVEXIN.bad"));
    EXPECT_FALSE(QFileInfo::exists(s.c->cartella.File("tmpFiles.tx1")));
    EXPECT_TRUE(supporto::SoloDelProprietario(s.c->cartella.File("BAD/QV_SINTETA.BAD")));
    EXPECT_TRUE(supporto::SoloDelProprietario(cartellaDati + "/BAD/TORVEXIN.bad"));
}

TEST_F(RicaricaDalServizio, UnBundleTagliatoOConUnByteInPiuNonScriveNeCaricaNulla)
{
    // Two answers end too early, one after a complete line and one after a file's name, and one is
    // longer than announced. The comparison with the announced length must catch all three before
    // anything is unpacked.
    for (const Comportamento comportamento :
         {Comportamento::TagliatoDopoRiga, Comportamento::TagliatoDopoNome, Comportamento::ByteInPiu}) {
        SCOPED_TRACE(static_cast<int>(comportamento));
        s.c->messaggi.Azzera();
        s.servizi.ImpostaComportamento("ricarica", comportamento);
        s.c->messaggi.Rispondi(platform::Risposta::Ok);
        EXPECT_FALSE(server::ScaricoDati(corsa, finestre));

        ASSERT_TRUE(ctx().DatabaseAperto->Aperto());
        EXPECT_EQ(Valore("SELECT DenCorso FROM Corsi WHERE IdAttivita = 1001").toString(), "VECCHIO");
        EXPECT_EQ(Valore("SELECT count(*) FROM Corsi").toInt(), 1);
        EXPECT_EQ(Valore("SELECT count(*) FROM PersoneIscrizioni").toInt(), 0);
        // The transfer error says that nothing changed, then the connection's advice.
        const auto& mostrati = s.c->messaggi.Mostrati();
        // The confirmation is the first, then the transfer error and the advice.
        ASSERT_EQ(mostrati.size(), 3u);
        EXPECT_EQ(mostrati[1].titolo, "Errore di trasmissione");
        EXPECT_TRUE(mostrati[1].testo.contains("I dati scaricati sono incompleti: il server ha annunciato "))
            << mostrati[1].testo.toStdString();
        EXPECT_TRUE(mostrati[1].testo.endsWith("la base dati non è stata modificata."));
        EXPECT_EQ(mostrati[2].titolo, "Errore di connessione");
        // Nothing was written: no bundle, no file of the reload, no archive.
        EXPECT_EQ(QDir(s.c->cartella.Percorso()).entryList({"QV_*", "qv_*", "tmpFiles.tx1"}, QDir::Files),
                  QStringList());
        EXPECT_FALSE(QFileInfo::exists(s.c->cartella.File("CARICATI")));
        EXPECT_FALSE(QFileInfo::exists(s.c->cartella.File("BAD")));
        EXPECT_FALSE(QFileInfo::exists(cartellaDati + "/TORVEXIN.ren"));
    }

    // The whole bundle loads.
    s.servizi.ImpostaComportamento("ricarica", Comportamento::Normale);
    // The same run object and database are used again, so the failed attempts must not have left a
    // state that blocks a good one.
    s.c->messaggi.Rispondi(platform::Risposta::Ok);
    EXPECT_TRUE(server::ScaricoDati(corsa, finestre));
    EXPECT_EQ(Valore("SELECT count(*) FROM Corsi").toInt(), 2);
}

// A bridge that never stops sending the reload is cut at the data downloads' limit: after the
// confirmation one transfer error (no connection advice: the connection worked), nothing written, the
// database as it was.
TEST_F(RicaricaDalServizio, UnaRispostaSenzaFineSiFermaAlLimite)
{
    supporto::ProvaRispostaSenzaFine(
        s.servizi, "TORVEXIN/serTORVEXIN_ScaricoPratica.jsp", ctx(), s.c->messaggi,
        ctx().DatabaseAperto.get(), s.c->cartella.Percorso(), platform::LimiteRispostaDati,
        [&] {
            // Queued inside the call, so the confirmation belongs to the attempt that the helper
            // watches.
            s.c->messaggi.Rispondi(platform::Risposta::Ok);
            EXPECT_FALSE(server::ScaricoDati(corsa, finestre));
        },
        1);
    EXPECT_TRUE(ctx().DatabaseAperto->Aperto());
    // The download comes before the copy of the database, so an answer that is cut off leaves
    // none.
    EXPECT_FALSE(QFileInfo::exists(cartellaDati + "/TORVEXIN.ren"));
}

// A downloaded line longer than any real one, or a field wider than its column, is refused by its
// loader with the file and the line: the reload stops, the database stays as it was, and the long
// text is stored nowhere.
TEST_F(RicaricaDalServizio, UnaRigaOUnCampoTroppoLunghiSonoRifiutati)
{
    // The first text is one character over the 255 of its column. The second has 2 << 20 =
    // 2,097,152 characters, over the limit of 1,048,576 for a line, and is refused as a line
    // before its field is judged.
    const struct
    {
        const char* nome;
        QString cognome;
        const char* motivo;
    } casi[] = {
        {"cognome di 256 caratteri", QString(256, QLatin1Char('R')),
         "AggiornaPersAnag - 6 - Campo troppo lungo: Cognome ha 256 caratteri, la colonna ne contiene al "
         "massimo "
         "255 (file QV_PERS.TXT, riga 2)"},
        {"riga di 2 MB", QString(2 << 20, QLatin1Char('R')),
         "AggiornaPersAnag - 6 - Riga troppo lunga: supera 1.048.576 caratteri (file QV_PERS.TXT, riga 2)"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        s.c->messaggi.Azzera();
        s.servizi.ImpostaFileRicarica(
            "QV_PERS.TXT",
            {"#PRVPRS90A01Z999Z#,#PROVA#,#PERSONA#,#01/01/1990#,##,##,##,#M#,#30#",
             "#LNGPRS90A01Z999Z#,#" + caso.cognome + "#,#PERSONA#,#01/01/1990#,##,##,##,#M#,#30#"});
        s.c->messaggi.Rispondi(platform::Risposta::Ok);
        EXPECT_FALSE(server::ScaricoDati(corsa, finestre));
        ASSERT_TRUE(ctx().DatabaseAperto->Aperto());
        const QString testo = s.c->messaggi.Mostrati().back().testo;
        EXPECT_TRUE(testo.contains(QString::fromUtf8(caso.motivo))) << testo.left(500).toStdString();
        // The message must not carry the two million characters of the refused line.
        EXPECT_LT(testo.size(), 2000);
        EXPECT_EQ(Valore("SELECT DenCorso FROM Corsi WHERE IdAttivita = 1001").toString(), "VECCHIO");
        EXPECT_EQ(Valore("SELECT count(*) FROM PersoneAnagrafica").toInt(), 0);
        // The maximum over no rows is NULL, which reads as 0; a stored long name would give its
        // length.
        EXPECT_EQ(Valore("SELECT max(length(Cognome)) FROM PersoneAnagrafica").toInt(), 0);
        EXPECT_TRUE(QFileInfo::exists(s.c->cartella.File("BAD/QV_PERS.BAD")));
    }
}

// A reload answer that holds binary data where a file's name is due is refused, and the message
// quotes it short: at most 40 printable characters of its 164, never the DEL byte among them.
TEST_F(RicaricaDalServizio, UnaRispostaBinariaRifiutataECitataInBreve)
{
    QString binaria = QStringLiteral("PK");
    binaria += QChar(0x7f);
    for (int i = 0; i < 161; ++i) {
        // The codes run from 0xC0 to 0xFB and then start again, so there is no control character
        // and no quotation mark among them.
        binaria += QChar(0xc0 + i % 60);
    }
    ASSERT_EQ(binaria.size(), 164);
    s.servizi.ImpostaFileRicarica(binaria, {"#1#"});
    s.c->messaggi.Rispondi(platform::Risposta::Ok);
    EXPECT_FALSE(server::ScaricoDati(corsa, finestre));

    const QString& testo = s.c->messaggi.Ultimo().testo;
    const QString inizio = "I dati ricevuti dal server nominano un file non ammesso: \"";
    ASSERT_TRUE(testo.startsWith(inizio)) << testo.toStdString();
    // The quoted text contains no quotation mark itself, so the first one after the opening is the
    // closing one.
    const QString citazione =
        testo.mid(inizio.size(), testo.indexOf(QLatin1Char('"'), inizio.size()) - inizio.size());
    // The DEL at position 2 is left out, so the 40 characters are the first 2 and the 38 from
    // position 3, followed by the dots.
    EXPECT_EQ(citazione, binaria.left(2) + binaria.mid(3, 38) + "...") << testo.toStdString();
    EXPECT_FALSE(testo.contains(QChar(0x7f)));
    EXPECT_EQ(Valore("SELECT DenCorso FROM Corsi WHERE IdAttivita = 1001").toString(), "VECCHIO");
    EXPECT_EQ(QDir(s.c->cartella.Percorso()).entryList({"QV_*", "qv_*", "tmpFiles.tx1"}, QDir::Files),
              QStringList());
}

TEST_F(RicaricaDalServizio, UnOperatoreSconosciutoERifiutatoELaBaseDatiRestaComEra)
{
    ctx().GrupOpe = "A";
    ctx().Operatore = "1";
    s.c->messaggi.Rispondi(platform::Risposta::Ok);
    EXPECT_FALSE(server::ScaricoDati(corsa, finestre));
    EXPECT_TRUE(s.c->messaggi.Mostrati().back().testo.contains("ERRORE: operatore sconosciuto"))
        << s.c->messaggi.Mostrati().back().testo.toStdString();
    EXPECT_EQ(Valore("SELECT DenCorso FROM Corsi").toString(), "VECCHIO");
    EXPECT_EQ(Valore("SELECT count(*) FROM Corsi").toInt(), 1);
    EXPECT_FALSE(QFileInfo::exists(s.c->cartella.File("tmpFiles.tx1")));
}

TEST_F(RicaricaDalServizio, SenzaConfermaOIdentitaNonSiScaricaNulla)
{
    s.c->messaggi.Rispondi(platform::Risposta::Annulla);
    EXPECT_FALSE(server::ScaricoDati(corsa, finestre));
    // The window closes without leaving an address, as when the user gives up the identification.
    finestre.ApriIdentificazione = [] {};
    s.c->messaggi.Rispondi(platform::Risposta::Ok);
    EXPECT_FALSE(server::ScaricoDati(corsa, finestre));
    finestre.ApriIdentificazione = [this] { ctx().IndirizzoEMail = "prova@esempio.invalid"; };
    // Here the address is given, but the sign-in returns no id.
    finestre.Accesso = [] { return QString(); };
    s.c->messaggi.Rispondi(platform::Risposta::Ok);
    EXPECT_FALSE(server::ScaricoDati(corsa, finestre));
    EXPECT_EQ(s.c->messaggi.Mostrati().back().testo, "Autenticazione non riuscita");
    // Checked after the three attempts, so it shows that none of them reached the server.
    EXPECT_TRUE(s.servizi.Ricevute().empty());
    EXPECT_EQ(Valore("SELECT DenCorso FROM Corsi").toString(), "VECCHIO");
}

TEST_F(RicaricaDalServizio, UnoScompattamentoFallitoNonLasciaIFileDellaRicarica)
{
    // The disk fills up at the sixth file of the bundle.
    ctx().SondaFile = [](const QString& passo, const QString& percorso) {
        // A value other than zero makes the step fail with that system error, so a full disk is
        // imitated at this file alone.
        return passo == "scrittura" && percorso.endsWith("QV_PERS.TXT") ? ENOSPC : 0;
    };
    s.c->messaggi.Rispondi(platform::Risposta::Ok);
    EXPECT_FALSE(server::ScaricoDati(corsa, finestre));
    EXPECT_TRUE(s.c->messaggi.Mostrati().back().testo.startsWith("Impossibile scrivere il file scaricato \"QV_PERS.TXT\""))
        << s.c->messaggi.Mostrati().back().testo.toStdString();
    // The files written before the failing one are removed as well; left there, they could pass
    // for part of a download.
    EXPECT_EQ(QDir(s.c->cartella.Percorso()).entryList({"QV_*", "qv_*", "tmpFiles.tx1"}, QDir::Files), QStringList());
    // Nor a mark or a copy beside the database.
    EXPECT_EQ(QDir(cartellaDati).entryList({"TORVEXIN.*"}, QDir::Files), QStringList());
    EXPECT_EQ(Valore("SELECT DenCorso FROM Corsi WHERE IdAttivita = 1001").toString(), "VECCHIO");
}

// The whole reload in a process of its own, on the test's fixture and stand-in, stopped while its
// bundle is being unpacked, with some files beside the program and others still to come.
TEST(RicaricaFiglio, ScaricoFermatoDuranteLoScompattamento)
{
    if (supporto::ArgomentoFiglio().isEmpty()) {
        return;
    }
    QStringList resto;
    auto figlio = ContestoRicaricaFiglio(&resto);
    figlio->ctx.NumPratica = "DEMO-55-2018-001";
    figlio->ctx.AnnGest = "2018";
    figlio->ctx.GrupOpe = "Z";
    figlio->ctx.Operatore = "9001";
    // At this step the file already has its final name, which the parent test relies on when it
    // looks for it.
    figlio->ctx.SondaFile = supporto::FermaAlPasso("rinominato", "QV_PERS.TXT");
    basedata::AvanzamentoCaricamento avanzamento;
    server::CorsaRicarica corsa{figlio->ctx, avanzamento};
    server::FinestreRicarica finestre;
    platform::Contesto& ctx = figlio->ctx;
    // Holds a reference to the child's context, which figlio keeps alive until the end of the
    // test.
    finestre.ApriIdentificazione = [&ctx] { ctx.IndirizzoEMail = "prova@esempio.invalid"; };
    finestre.Accesso = [] { return QStringLiteral("123"); };
    server::ScaricoDati(corsa, finestre);
}

TEST_F(RicaricaDalServizio, UccisaDuranteLoScompattamentoLAvvioToglieIFileScompattati)
{
    ctx().DatabaseAperto->Chiudi();
    supporto::UccidiAlPunto("RicaricaFiglio.ScaricoFermatoDuranteLoScompattamento",
                            QStringList{s.c->cartella.Percorso(), ctx().PercorsoDatabase, cartellaDati}.join('\n'));
    const QStringList scompattati = QDir(s.c->cartella.Percorso()).entryList({"QV_*"}, QDir::Files);
    // Shows that the child got as far as this file; with the check below it proves that it was
    // stopped in the middle of the fourteen.
    ASSERT_TRUE(scompattati.contains("QV_PERS.TXT")) << scompattati.join(' ').toStdString();
    ASSERT_LT(scompattati.size(), 14);

    // The next start, with the database open under its lock.
    ctx().DatabaseAperto->Riapri();
    EXPECT_TRUE(server::CompletaRicaricaInterrotta(ctx()));

    EXPECT_EQ(QDir(s.c->cartella.Percorso()).entryList({"QV_*", "qv_*", "tmpFiles.tx1"}, QDir::Files), QStringList());
    // The unpacked files were never loaded, so they are deleted and not archived as loaded.
    EXPECT_FALSE(QFileInfo::exists(s.c->cartella.File("CARICATI")));
    EXPECT_EQ(Valore("SELECT DenCorso FROM Corsi WHERE IdAttivita = 1001").toString(), "VECCHIO");
    EXPECT_FALSE(server::CompletaRicaricaInterrotta(ctx())) << "nothing left to do";
}

} // namespace
