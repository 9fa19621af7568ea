/*
 * Drives InstallaAggiorna, the run that copies the database, passes each data file to its loader
 * and then either archives the files in CAR or puts the copy back and sets files aside in BAD.
 * PassiFinti replaces the real loaders with one simple loader that records its calls, so the tests
 * check the run and not the table layouts. CorsaDiProva prepares the database and the files and
 * keeps snapshots to compare with afterwards. The SondaFile seam makes a chosen file step fail or
 * stops the run there, to check what the next start finds.
 */
#include "basedata/InstallaAggiorna.h"

#include <cctype>
#include <cerrno>
#include <optional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "basedata/CaricamentoAvvio.h"
#include "basedata/RigheBaseDati.h"
#include "platform/FileSicuro.h"
#include "platform/FineProgramma.h"
#include "support/ContenutoDatabase.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"
#include "support/FileDiProva.h"

using basedata::CampiRecord;
using basedata::CorsaCaricamento;

namespace {

// The files of a run: as the server spells them, and their archive names.
const QStringList kFile = {
    "qv_oper.txt",
    "qv_operCIF.txt",
    "qv_compo.txt",
    "qv_proge.txt",
    "qv_proge_ext.txt",
    "qv_spese.txt",
    "qv_spese_app.txt",
    "qv_partoper.txt",
    "qv_partnerCIF.txt",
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
    "QV_InternoEsterno.txt",
    "QV_numSportello.txt",
    "qv_tipoattivita.txt",
    "qv_dateInizioFineAttivita.txt",
    "qv_SportelloDataDetermina.txt",
};
// One name for each of the 29 entries of kFile. The comparison is exact in case, and the case is
// not always the file's: qv_operCIF.txt becomes qv_OperCIF.car. The order here is free, because
// both sides are sorted.
const QStringList kArchiviCar = {
    "qv_oper.car",
    "qv_OperCIF.car",
    "qv_compo.car",
    "qv_proge.car",
    "qv_proge_ext.car",
    "qv_spese.car",
    "qv_spese_app.car",
    "qv_partoper.car",
    "qv_partnerCIF.car",
    "QV_PARTCOMPO.car",
    "QV_PARTPROGE.car",
    "QV_PERS.car",
    "QV_PERSPROGE.car",
    "QV_SINTCITT.car",
    "QV_SINTETA.car",
    "QV_SINTOCCUP.car",
    "QV_SINTSOGG.car",
    "QV_SINTTITSTUDIO.car",
    "QV_ServiziDestinatario.car",
    "QV_ServiziDiGruppo.car",
    "qv_PraticaRata.car",
    "qv_VerbaliMonitoraggio.car",
    "QV_ServiziProgetto.car",
    "QV_CodiceCUPeIdOperazione.car",
    "QV_InternoEsterno.car",
    "QV_numSportello.car",
    "qv_tipoattivita.car",
    "qv_SportelloDataDetermina.car",
    "qv_dateInizioFineAttivita.car",
};
// What BAD holds after a failed run: the failed database and 20 of the data files. With the 9 of
// kNonAccantonati they make up the 29 of kFile, so a file added to the run belongs in one of these
// two lists.
const QStringList kArchiviBad = {
    "TORVEXIN.bad",
    "qv_oper.bad",
    "qv_compo.bad",
    "qv_proge.bad",
    "qv_spese.bad",
    "qv_partoper.bad",
    "QV_PARTCOMPO.bad",
    "QV_PARTPROGE.bad",
    "QV_PERS.bad",
    "QV_PERSPROGE.bad",
    "QV_SINTCITT.bad",
    "QV_SINTETA.bad",
    "QV_SINTOCCUP.bad",
    "QV_SINTSOGG.bad",
    "QV_SINTTITSTUDIO.bad",
    "QV_ServiziDestinatario.bad",
    "QV_ServiziDiGruppo.bad",
    "qv_PraticaRata.bad",
    "qv_VerbaliMonitoraggio.bad",
    "QV_ServiziProgetto.bad",
    "QV_CodiceCUPeIdOperazione.bad",
};
// Files that a failed run leaves in the data folder.
const QStringList kNonAccantonati = {
    "qv_proge_ext.txt",
    "qv_operCIF.txt",
    "qv_spese_app.txt",
    "qv_partnerCIF.txt",
    "QV_InternoEsterno.txt",
    "QV_numSportello.txt",
    "qv_tipoattivita.txt",
    "qv_dateInizioFineAttivita.txt",
    "qv_SportelloDataDetermina.txt",
};

// Comes before the reason in the message shown to the user. The tests compare the whole text, so a
// change of wording must be made here too.
const QString kPrefissoFallimento = QStringLiteral(
    "L'aggiornamento della base dati non è andato a buon fine, verrà ripristinata la situazione iniziale. "
    "Contattare il servizio di assistenza K.M.V. riportando questo messaggio: ");

// Records the progress bar's range and steps.
class AvanzamentoRegistrato : public basedata::AvanzamentoCaricamento
{
public:
    void Barra(int minimo, int massimo, int valore) override
    {
        m_minimo = minimo;
        m_massimo = massimo;
        m_valore = valore;
    }
    void Avanza() override { ++m_valore; }
    int ValoreBarra() const override { return m_valore; }
    int MassimoBarra() const override { return m_massimo; }
    void TestoRecord(const QString& testo) override { ultimoRecord = testo; }
    QString ultimoRecord;

private:
    int m_minimo = 0;
    int m_massimo = 0;
    int m_valore = 0;
};

// A stand-in loader: two fields a line into Cittadinanza_Persone, with the loaders' failures
// (the reader's errors with file and line, the empty-file text, a refused file).
bool CaricatoreFinto(CorsaCaricamento& corsa, const QString& percorso, const QString& nome)
{
    // Declared outside the try so that the handler can pass the reader on, which lets the reason
    // name the file and the line. It is still empty when the file cannot be opened, and then
    // nullptr is passed.
    std::optional<basedata::LettoreBaseDati> lettore;
    try {
        // The 2 is the number of fields expected: a line "#a#" fails with "campi letti 1, attesi
        // 2".
        lettore.emplace(percorso, basedata::LettoreBaseDati::Divisione::ConNull, 2);
        platform::Istruzione inserisci(*corsa.ctx.DatabaseAperto,
                                       "INSERT INTO Cittadinanza_Persone (CodCitt, DescrCitt) VALUES (?, ?)");
        CampiRecord campi;
        int righe = 0;
        while (lettore->Leggi(campi)) {
            // The text ALTRO in the second field marks a file to refuse. This takes the path of a
            // loader that returns false by itself, without an exception.
            if (campi[1] == "ALTRO") {
                corsa.ErroreCaricamento = nome + " - file di un altro operatore";
                return false;
            }
            // Stored at once, so a failure on a later line leaves the earlier ones in the table.
            // The tests rely on this to see that the run undoes them.
            inserisci.Lega(1, campi[0]).Lega(2, campi[1]).Esegui();
            corsa.avanzamento.Avanza();
            ++righe;
        }
        if (righe == 0) {
            corsa.ErroreCaricamento =
                nome + " - ATTENZIONE: il file " + percorso + " è vuoto.Impossibile continuare.";
            return false;
        }
        // Later steps read the project and the year from corsa. After the last Leggi, campi still
        // holds the last line, here PR-21 from qv_proge.txt.
        if (nome == "AggProgetti") {
            corsa.NumPraticaCaricata = campi[0];
            corsa.AnnGestCaricata = "2021";
        }
        return true;
    } catch (const platform::Errore& errore) {
        corsa.ErroreCaricamento = basedata::MotivoErrore(nome, errore, lettore ? &*lettore : nullptr);
        return false;
    }
}

struct Chiamate
{
    QStringList nomi;
    QString praticaAnnullata;
};

std::vector<basedata::PassoCaricamento> PassiFinti(Chiamate& chiamate)
{
    basedata::CaricatoriRun caricatori;
    const auto finto = [&chiamate](const char* nome) {
        return [&chiamate, nome = QString::fromLatin1(nome)](CorsaCaricamento& corsa, const QString& percorso,
                                                             const QString&) {
            chiamate.nomi << nome;
            return CaricatoreFinto(corsa, percorso, nome);
        };
    };
    caricatori.AggOperatore = finto("AggOperatore");
    caricatori.AggOperatoreCIF = finto("AggOperatoreCIF");
    caricatori.AggComponenti = finto("AggComponenti");
    caricatori.AggProgetti = finto("AggProgetti");
    caricatori.AggProgettiExt = finto("AggProgettiExt");
    caricatori.AggSpese = finto("AggSpese");
    caricatori.AggSpeseIter = finto("AggSpeseIter");
    caricatori.AggPartnerOper = finto("AggPartnerOper");
    caricatori.AggPartnerOperCIF = finto("AggPartnerOperCIF");
    caricatori.AggPartnerCompo = finto("AggPartnerCompo");
    caricatori.AggCorsiPartner = finto("AggCorsiPartner");
    caricatori.AggPersoneAnagrafica = finto("AggPersoneAnagrafica");
    caricatori.AggPersoneIscrizioni = finto("AggPersoneIscrizioni");
    caricatori.AggCorsiSintCitt = finto("AggCorsiSintCitt");
    caricatori.AggCorsiSintEta = finto("AggCorsiSintEta");
    caricatori.AggCorsiSintOccup = finto("AggCorsiSintOccup");
    caricatori.AggCorsiSintSogg = finto("AggCorsiSintSogg");
    caricatori.AggCorsiSintTitStudio = finto("AggCorsiSintTitStudio");
    caricatori.AggServiziDestinatario = finto("AggServiziDestinatario");
    caricatori.AggServiziDiGruppo = finto("AggServiziDiGruppo");
    caricatori.AggPraticaRata = finto("AggPraticaRata");
    caricatori.AggVerbaliMonitoraggio = finto("AggVerbaliMonitoraggio");
    caricatori.AggServiziProgetto = finto("AggServiziProgetto");
    caricatori.AggCodiceCUPeIDoperazione = finto("AggCodiceCUPeIDoperazione");
    caricatori.AggInternoEsterno = finto("AggInternoEsterno");
    caricatori.AggNumSportello = finto("AggNumSportello");
    caricatori.AggTipoAttivita = finto("AggTipoAttivita");
    caricatori.AggDateProgetti = finto("AggDateProgetti");
    caricatori.AggSportelliDataDetermina = finto("AggSportelliDataDetermina");
    // Notes the project and year as they are when this step runs; they are filled only if
    // AggProgetti has run before.
    caricatori.AnnullaConfermeNonStampate = [&chiamate](CorsaCaricamento& corsa) {
        chiamate.nomi << "AnnullaConfermeNonStampate";
        chiamate.praticaAnnullata = corsa.NumPraticaCaricata + "/" + corsa.AnnGestCaricata;
    };
    return basedata::PassiCaricamento(caricatori);
}

// A database with an operator and one row, and a data folder holding a complete, good set of
// files (one line each, two for the first).
class CorsaDiProva : public ::testing::Test
{
public:
    // The starting rows go in before Cedi hands the database to the context. The snapshots come
    // last, once the rows and files are in place, because the failure tests compare the result
    // with them.
    void SetUp() override
    {
        db->Esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 1, 'ENTE')");
        db->Esegui("INSERT INTO Cittadinanza_Persone (CodCitt, DescrCitt) VALUES ('000', 'PRIMA')");
        c->PercorsoDatabase = db.Percorso();
        c->CartellaDati = c.cartella.Percorso(); // without its final separator, as the run allows
        c->DatabaseAperto = db.Cedi();
        for (const QString& nome : kFile) {
            // The file's name is the first field of its line, so no two files insert the same
            // code.
            Scrivi(nome, QByteArray("#") + nome.toLatin1() + "#,#riga#\r\n");
        }
        Scrivi("qv_oper.txt", "#oper1#,#riga#\r\n#oper2#,#riga#\r\n");
        Scrivi("qv_proge.txt", "#PR-21#,#riga#\r\n");
        prima = supporto::ContenutoDatabase(*c->DatabaseAperto);
        // The bytes are kept besides the rows, because after a failure the very same file must be
        // back, not just equal data.
        byteDatabase = supporto::LeggiByte(db.Percorso());
    }

    void Scrivi(const QString& nome, const QByteArray& contenuto)
    {
        supporto::ScriviByte(Dati(nome), contenuto);
    }
    QString Dati(const QString& nome) const { return c.cartella.File(nome); }
    QStringList Archivio(const QString& cartella) const
    {
        return QDir(c.cartella.File(cartella)).entryList(QDir::Files, QDir::Name);
    }
    // Runs the load, checks that the database was left closed and opens it again for the queries
    // that follow. Tests that cut the run with an exception call InstallaAggiorna themselves,
    // since the exception would skip the reopening.
    bool Esegui()
    {
        CorsaCaricamento corsa{*c, avanzamento};
        const bool esito = basedata::InstallaAggiorna(corsa, PassiFinti(chiamate));
        EXPECT_FALSE(c->DatabaseAperto->Aperto()) << "the run leaves the database closed";
        c->DatabaseAperto->Riapri();
        return esito;
    }

    supporto::ContestoDiProva c;
    supporto::DatabaseDiProva db{supporto::Contenuto::Schema, QStringLiteral("TORVEXIN.mdb")};
    AvanzamentoRegistrato avanzamento;
    Chiamate chiamate;
    std::map<QString, QStringList> prima;
    QByteArray byteDatabase;
};

TEST_F(CorsaDiProva, UnaCorsaRiuscitaCaricaEArchivia)
{
    // The server's spelling may differ in case from the run's.
    QFile::rename(Dati("qv_oper.txt"), Dati("QV_OPER.TXT"));
    ASSERT_TRUE(Esegui());

    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    const auto dopo = supporto::ContenutoDatabase(*c->DatabaseAperto);
    EXPECT_EQ(dopo.at("Cittadinanza_Persone").size(), 1 + 30) << "the first row and one a line";
    EXPECT_EQ(chiamate.praticaAnnullata, "PR-21/2021");
    // The cancelling step must come right after the last of the statistics loaders.
    EXPECT_EQ(chiamate.nomi.indexOf("AnnullaConfermeNonStampate"),
              chiamate.nomi.indexOf("AggCorsiSintTitStudio") + 1);
    // 29 loaders and the cancelling step.
    EXPECT_EQ(chiamate.nomi.size(), 30);

    QStringList attesi = kArchiviCar;
    attesi.sort();
    QStringList archiviati = Archivio("CAR");
    archiviati.sort();
    EXPECT_EQ(archiviati, attesi);
    // The archive must hold the file's bytes unchanged, line ends included.
    EXPECT_EQ(supporto::LeggiByte(c.cartella.File("CAR/qv_oper.car")),
              QByteArray("#oper1#,#riga#\r\n#oper2#,#riga#\r\n"));
    for (const QString& nome : kFile) {
        EXPECT_FALSE(QFileInfo::exists(Dati(nome))) << nome.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(db.Percorso()).path() + "/TORVEXIN.old"))
        << "the copy is removed";
    EXPECT_FALSE(QFileInfo::exists(c.cartella.File("BAD")));
    // Lines of the counted files only (steps 27 to 31 are not counted).
    EXPECT_EQ(avanzamento.MassimoBarra(), 24 + 1);
}

// One way to spoil the good set of files, with the reason the user must read. The loader that
// fails counts among chiamati, and so does the cancelling step if the run got that far.
struct CasoFallito
{
    const char* nome;
    std::function<void(CorsaDiProva&)> prepara;
    QString motivo; // "%1" is the data folder with its separator
    int chiamati;   // loaders called
};

// GoogleTest finds this overload by the argument's type and prints the case's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const CasoFallito& caso, std::ostream* uscita)
{
    *uscita << caso.nome;
}

class FileCattivi : public CorsaDiProva, public ::testing::WithParamInterface<CasoFallito>
{};

TEST_P(FileCattivi, MessaggioBaseDatiIntattaFileAccantonati)
{
    const CasoFallito& caso = GetParam();
    // Runs after SetUp has taken its snapshots. The cases change only data files, so prima and
    // byteDatabase still describe the database.
    caso.prepara(*this);
    ASSERT_FALSE(Esegui());

    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    const QString cartella = c.cartella.Percorso() + QDir::separator();
    EXPECT_EQ(c.messaggi.Ultimo().testo, kPrefissoFallimento + caso.motivo.arg(cartella));
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "DICHIARAZIONE DI SPESA");
    EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Critico);
    // The run must stop at the first failure: no loader after the failing one is called.
    EXPECT_EQ(chiamate.nomi.size(), caso.chiamati);

    EXPECT_EQ(supporto::ContenutoDatabase(*c->DatabaseAperto), prima);
    EXPECT_EQ(supporto::LeggiByte(db.Percorso()), byteDatabase)
        << "the database is the copy taken before the run";
    EXPECT_TRUE(supporto::SoloDelProprietario(db.Percorso())) << "the put-back is for its owner only";
    EXPECT_FALSE(QFileInfo::exists(c.cartella.File("CAR")));
    // The failed database was rolled back before it was set aside.
    platform::Database scartato;
    scartato.Apri(c.cartella.File("BAD/TORVEXIN.bad"), supporto::DatabaseDiProva::Chiave);
    EXPECT_EQ(supporto::ContenutoDatabase(scartato), prima);

    QStringList accantonati = Archivio("BAD");
    accantonati.sort();
    QStringList attesi = kArchiviBad;
    attesi.sort();
    EXPECT_EQ(accantonati, attesi);
    for (const QString& nome : kNonAccantonati) {
        // The "file mancante" case deletes QV_numSportello.txt itself, so there its absence is no
        // sign of a move.
        if (nome != "QV_numSportello.txt" || QString(caso.nome) != "file mancante") {
            EXPECT_TRUE(QFileInfo::exists(Dati(nome))) << nome.toStdString();
        }
    }
}

// The last number is the position of the failing step. AggNumSportello is the 26th loader, but the
// cancelling step runs before it, which makes 27. Tests are named by index because GoogleTest does
// not allow the spaces in these names.
INSTANTIATE_TEST_SUITE_P(
    CorsaFallita, FileCattivi,
    ::testing::Values(
        CasoFallito{"file mancante", [](CorsaDiProva& t) { QFile::remove(t.Dati("QV_numSportello.txt")); },
                    "AggNumSportello - 53 - File non trovato: %1QV_numSportello.txt", 27},
        CasoFallito{"file vuoto", [](CorsaDiProva& t) { t.Scrivi("qv_proge.txt", ""); },
                    "AggProgetti - ATTENZIONE: il file %1qv_proge.txt è vuoto.Impossibile continuare.", 4},
        CasoFallito{"riga troncata", [](CorsaDiProva& t) { t.Scrivi("QV_PERS.TXT", "#a#,#b#\r\n#c#,#d"); },
                    "AggPersoneAnagrafica - 6 - Riga troncata: il campo 2 non è chiuso da \"#\" (file "
                    "QV_PERS.TXT, riga 2)",
                    12},
        CasoFallito{
            "un campo in meno", [](CorsaDiProva& t) { t.Scrivi("qv_compo.txt", "#a#\r\n"); },
            "AggComponenti - 9 - Riga incompleta: campi letti 1, attesi 2 (file qv_compo.txt, riga 1)", 3},
        CasoFallito{"byte non windows-1252",
                    [](CorsaDiProva& t) { t.Scrivi("qv_spese.txt", "#a\x81#,#b#\r\n"); },
                    "AggSpese - 13 - Testo non valido: caratteri estranei alla codifica windows-1252 "
                    "(file qv_spese.txt, riga 1)",
                    6},
        CasoFallito{"file di un altro operatore",
                    [](CorsaDiProva& t) { t.Scrivi("qv_oper.txt", "#B#,#ALTRO#\r\n"); },
                    "AggOperatore - file di un altro operatore", 1}),
    [](const ::testing::TestParamInfo<CasoFallito>& info) { return std::to_string(info.index); });

TEST_F(CorsaDiProva, UnaCopiaNonRiuscitaNonAvviaLaCorsa)
{
    // The copy's place is taken by a folder that is not empty: the copy cannot be written.
    const QString copia = QFileInfo(db.Percorso()).path() + "/TORVEXIN.old";
    ASSERT_TRUE(QDir().mkpath(copia + "/occupata"));
    ASSERT_FALSE(Esegui());

    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith(kPrefissoFallimento + "InstallaAggiorna - "))
        << c.messaggi.Ultimo().testo.toStdString();
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "DICHIARAZIONE DI SPESA");
    // Without a copy there would be nothing to put back, so the run must stop before the first
    // loader.
    EXPECT_TRUE(chiamate.nomi.isEmpty());
    EXPECT_EQ(supporto::ContenutoDatabase(*c->DatabaseAperto), prima);
    EXPECT_EQ(supporto::LeggiByte(db.Percorso()), byteDatabase);
    // Nothing was set aside: the files wait for the next start.
    EXPECT_FALSE(QFileInfo::exists(c.cartella.File("BAD")));
    for (const QString& nome : kFile) {
        EXPECT_TRUE(QFileInfo::exists(Dati(nome))) << nome.toStdString();
    }
}

TEST(PercorsoCopia, EstensioneSostituitaMaiIlDatabaseStesso)
{
    // Only the extension of the file name is replaced, in any case, and not the .mdb in the
    // folder's name; a name without extension gets .old added. For dati.OLD a plain replacement
    // would give the database's own name again, so .old is added there too.
    EXPECT_EQ(basedata::PercorsoCopia("/d/x.mdb/TORVEXIN.mdb"), "/d/x.mdb/TORVEXIN.old");
    EXPECT_EQ(basedata::PercorsoCopia("/d/TORVEXIN.MDB"), "/d/TORVEXIN.old");
    EXPECT_EQ(basedata::PercorsoCopia("/d/dati"), "/d/dati.old");
    EXPECT_EQ(basedata::PercorsoCopia("/d/dati.OLD"), "/d/dati.OLD.old");
}

TEST(PassiCaricamento, UnCaricatoreMancanteFallisceConUnMotivo)
{
    supporto::ContestoDiProva c;
    supporto::DatabaseDiProva db(supporto::Contenuto::Schema, QStringLiteral("TORVEXIN.mdb"));
    c->PercorsoDatabase = db.Percorso();
    c->CartellaDati = c.cartella.Percorso();
    c->DatabaseAperto = db.Cedi();
    basedata::AvanzamentoCaricamento silenzioso;
    CorsaCaricamento corsa{*c, silenzioso};
    // The braces leave all the loaders unset. The first step must report this as a failure with
    // its own reason instead of calling an empty function.
    EXPECT_FALSE(basedata::InstallaAggiorna(corsa, basedata::PassiCaricamento({})));
    EXPECT_EQ(corsa.ErroreCaricamento, "AggOperatore - caricatore non disponibile");
}

} // namespace

namespace {

// What a kill at a named step of a file replacement looks like to the code around it.
struct Interruzione
{};

// A seam that stops the run at a step of the file whose path ends with fine.
platform::FileSicuro::Sonda InterrompiA(const QString& passoCercato, const QString& fine)
{
    // Interruzione is not a platform::Errore, so it goes through the handling of ordinary failures
    // and ends the run on the spot. Separators are unified first so that an ending with "/" also
    // matches on Windows.
    return [=](const QString& passo, const QString& percorso) -> int {
        if (passo == passoCercato && QDir::fromNativeSeparators(percorso).endsWith(fine)) {
            throw Interruzione{};
        }
        // 0 lets the step go on; a code such as ENOSPC would make it fail with that error.
        return 0;
    };
}

// "copiato_TORVEXIN_bad": the step and the file, as a test name.
std::string NomePunto(const ::testing::TestParamInfo<std::pair<const char*, const char*>>& info)
{
    std::string nome =
        std::string(info.param.first) + "_" + QFileInfo(info.param.second).fileName().toStdString();
    for (char& carattere : nome) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so the point of
        // "TORVEXIN.bad" must go. The cast matters because isalnum is undefined for negative
        // values.
        if (!std::isalnum(static_cast<unsigned char>(carattere))) {
            carattere = '_';
        }
    }
    return nome;
}

class PuntiDiInterruzione : public CorsaDiProva,
                            public ::testing::WithParamInterface<std::pair<const char*, const char*>>
{};

TEST_P(PuntiDiInterruzione, IlRipristinoNonLasciaMaiSenzaBaseDati)
{
    const auto [passo, fine] = GetParam();
    // An empty file makes the third loader fail, which sends the run down the path that sets the
    // database aside and puts the copy back.
    Scrivi("qv_compo.txt", "");
    c->SondaFile = InterrompiA(QString::fromLatin1(passo), QString::fromLatin1(fine));
    CorsaCaricamento corsa{*c, avanzamento};

    // Also shows that the run reached the chosen step: if a step were renamed, the test would fail
    // here instead of passing without an interruption.
    EXPECT_THROW(basedata::InstallaAggiorna(corsa, PassiFinti(chiamate)), Interruzione);

    // Every copy of the database there is readable by its owner only, whatever the moment.
    for (const QString& copia :
         {QFileInfo(db.Percorso()).path() + "/TORVEXIN.old", c.cartella.File("BAD/TORVEXIN.bad")}) {
        // A copy that does not exist at this moment is no failure; one that exists must have the
        // right permissions already.
        EXPECT_TRUE(!QFileInfo::exists(copia) || supporto::SoloDelProprietario(copia)) << copia.toStdString();
    }
    // Whatever the moment, the next start finds a whole database with the data as before.
    ASSERT_TRUE(QFileInfo(db.Percorso()).isFile());
    c->DatabaseAperto->Riapri();
    EXPECT_EQ(supporto::ContenutoDatabase(*c->DatabaseAperto), prima);
}

// The points follow the run: the copy made before loading, the failed database going to BAD, and
// the copy going back over TORVEXIN.mdb. At the first one no loader has run yet, so the empty file
// plays no part.
INSTANTIATE_TEST_SUITE_P(Ripristino, PuntiDiInterruzione,
                         ::testing::Values(std::pair{"rinominato", "/TORVEXIN.old"},
                                           std::pair{"copiato", "BAD/TORVEXIN.bad"},
                                           std::pair{"rinominato", "BAD/TORVEXIN.bad"},
                                           std::pair{"copiato", "/TORVEXIN.mdb"},
                                           std::pair{"rinominato", "/TORVEXIN.mdb"}),
                         NomePunto);

TEST_F(CorsaDiProva, UnErroreNelMettereDaParteIFileNonTerminaIlProgramma)
{
    Scrivi("qv_compo.txt", "");
    // The disk fills up while the first file is set aside.
    c->SondaFile = [](const QString& passo, const QString& percorso) {
        // Fails for this one file only, so the test can see that the others are still moved.
        return passo == "copiato" && percorso.endsWith("qv_oper.bad") ? ENOSPC : 0;
    };

    EXPECT_FALSE(Esegui());

    // The first message gives the reason of the failed load; the second, checked below, lists the
    // files that could not be moved.
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
    const QString bad = QDir::toNativeSeparators(c.cartella.File("BAD/qv_oper.bad"));
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Alcuni file non sono stati spostati nella cartella " +
                                             c.cartella.Percorso() + QDir::separator() + "BAD" +
                                             QDir::separator() +
                                             ":\nSpazio su disco esaurito: impossibile scrivere il file " +
                                             bad + ". Liberare spazio sul disco e ripetere l'operazione.");
    EXPECT_EQ(supporto::ContenutoDatabase(*c->DatabaseAperto), prima);
    EXPECT_TRUE(QFileInfo::exists(Dati("qv_oper.txt"))) << "the file that could not be moved stays";
    EXPECT_TRUE(QFileInfo::exists(c.cartella.File("BAD/qv_compo.bad"))) << "the others are set aside";
    EXPECT_TRUE(QFileInfo::exists(c.cartella.File("BAD/TORVEXIN.bad")));
    // The database is back in place, so the copy goes even though a data file could not be moved.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(db.Percorso()).path() + "/TORVEXIN.old"));
}

TEST_F(CorsaDiProva, UnDiscoPienoPrimaDelCaricamentoLoDiceChiaramente)
{
    const QString copia = QFileInfo(db.Percorso()).path() + "/TORVEXIN.old";
    // Fails while the copy is being written, before any loader is called.
    c->SondaFile = [](const QString& passo, const QString& percorso) {
        return passo == "scrittura" && percorso.endsWith("TORVEXIN.old") ? ENOSPC : 0;
    };

    EXPECT_FALSE(Esegui());

    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(c.messaggi.Ultimo().testo, kPrefissoFallimento +
                                             "InstallaAggiorna - 61 - Spazio su disco esaurito: impossibile "
                                             "scrivere il file " +
                                             QDir::toNativeSeparators(copia) +
                                             ". Liberare spazio sul disco e ripetere l'operazione.");
    EXPECT_TRUE(chiamate.nomi.isEmpty());
    // No half-written copy may remain, or a later start could take it for a good one.
    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_TRUE(QFileInfo::exists(Dati("qv_oper.txt")));
}

class CaricamentoInterrotto : public CorsaDiProva,
                              public ::testing::WithParamInterface<std::pair<const char*, const char*>>
{};

TEST_P(CaricamentoInterrotto, SiCompletaAllAvvioSeguente)
{
    const auto [passo, fine] = GetParam();
    c->SondaFile = InterrompiA(QString::fromLatin1(passo), QString::fromLatin1(fine));
    CorsaCaricamento corsa{*c, avanzamento};
    EXPECT_THROW(basedata::InstallaAggiorna(corsa, PassiFinti(chiamate)), Interruzione);
    // The next start must run without the seam, or it would be cut at the same step again.
    c->SondaFile = {};

    // The load and the settings row went in together.
    c->DatabaseAperto->Riapri();
    EXPECT_EQ(supporto::ContenutoDatabase(*c->DatabaseAperto).at("Cittadinanza_Persone").size(), 1 + 30);
    EXPECT_EQ(c->DatabaseAperto
                  ->ValoreScalare("SELECT count(*) FROM Impostazioni WHERE Operatore = 1 AND "
                                  "Periodo = 1")
                  .toInt(),
              1);
    // PassiFinti adds to the same chiamate below, so a loader called during completion would raise
    // this number.
    const int chiamati = chiamate.nomi.size();

    // The next start archives what is left, loads nothing again and removes the copy.
    EXPECT_TRUE(basedata::CompletaCaricamentoInterrotto(*c, PassiFinti(chiamate)));

    EXPECT_EQ(chiamate.nomi.size(), chiamati);
    QStringList attesi = kArchiviCar;
    attesi.sort();
    QStringList archiviati = Archivio("CAR");
    archiviati.sort();
    EXPECT_EQ(archiviati, attesi);
    for (const QString& nome : kFile) {
        EXPECT_FALSE(QFileInfo::exists(Dati(nome))) << nome.toStdString();
    }
    // Completion must remove both the copy and TORVEXIN.caricato, and a second call must then
    // return false.
    const QString cartellaDb = QFileInfo(db.Percorso()).path();
    EXPECT_FALSE(QFileInfo::exists(cartellaDb + "/TORVEXIN.old"));
    EXPECT_FALSE(QFileInfo::exists(cartellaDb + "/TORVEXIN.caricato"));
    EXPECT_FALSE(basedata::CompletaCaricamentoInterrotto(*c, PassiFinti(chiamate))) << "nothing left to do";
}

// Both points come after the load has been committed. The second falls while the files are being
// moved to CAR, so completion must cope with a folder that is only partly archived.
INSTANTIATE_TEST_SUITE_P(DopoIlConferma, CaricamentoInterrotto,
                         ::testing::Values(std::pair{"rinominato", "/TORVEXIN.caricato"},
                                           std::pair{"copiato", "CAR/QV_PERS.car"}),
                         NomePunto);

} // namespace
