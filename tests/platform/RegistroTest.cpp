#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/Registro.h"
#include "support/FifoSorvegliata.h"
#include "support/FileDiProva.h"
#include "support/RegistroDiProva.h"

using namespace platform;

TEST(Registro, SezioniConPercorsiEValoriPersistenti)
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("registro.conf"));
    const QString sezioneCartella = QStringLiteral("TORVEXIN_/home/utente\\dati");
    {
        Registro registro(file);
        registro.Elimina(Registro::SezionePrincipale, QStringLiteral("E-Mail"));
        EXPECT_EQ(registro.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), QString());
        EXPECT_EQ(registro.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail"), QStringLiteral("x")),
                  QStringLiteral("x"));
        registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("E-Mail"), QStringLiteral("a@b.it"));
        registro.Scrivi(sezioneCartella, QStringLiteral("MDB"), QStringLiteral("/home/utente/dati/db"));
    }
    Registro riaperto(file);
    EXPECT_EQ(riaperto.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")),
              QStringLiteral("a@b.it"));
    EXPECT_EQ(riaperto.Leggi(sezioneCartella, QStringLiteral("MDB")), QStringLiteral("/home/utente/dati/db"));
    EXPECT_EQ(riaperto.Leggi(QStringLiteral("TORVEXIN_"), QStringLiteral("MDB")), QString())
        << "a folder section does not spill into its parent";

    riaperto.Elimina(Registro::SezionePrincipale, QStringLiteral("E-Mail"));
    EXPECT_EQ(riaperto.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), QString());
}

// The store holds the user's e-mail address and the folders of the user's files: its file is its
// owner's only from its first write, and one an older version left readable by all is narrowed.
TEST(Registro, IlFileEDelSoloProprietario)
{
    QTemporaryDir cartella;
    const QString nuovo = cartella.filePath(QStringLiteral("nuovo/FP.conf"));
    {
        Registro registro(nuovo);
        EXPECT_FALSE(QFile::exists(nuovo)) << "reading writes nothing";
        registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("E-Mail"), QStringLiteral("a@b.it"));
        EXPECT_TRUE(supporto::SoloDelProprietario(nuovo));
        EXPECT_EQ(QFile::permissions(cartella.filePath(QStringLiteral("nuovo"))) & 0x0077, 0);
        registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("E-Mail"), QStringLiteral("c@d.it"));
        EXPECT_TRUE(supporto::SoloDelProprietario(nuovo)) << "a rewrite keeps the mode";
    }
    EXPECT_EQ(Registro(nuovo).Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), "c@d.it");

    const QString vecchio = cartella.filePath(QStringLiteral("vecchio.conf"));
    supporto::ScriviByte(vecchio, "[TORVEXIN]\nE-Mail=a@b.it\n");
    supporto::RendiLeggibileATutti(vecchio);
    Registro registro(vecchio);
    EXPECT_TRUE(supporto::SoloDelProprietario(vecchio));
    EXPECT_EQ(registro.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), "a@b.it");
}

// A store whose file is a link: a write replaces the link with a file of the owner's only, holding
// what the user saw through the link and the new value, and leaves the link's target as it was (a
// link to nothing: no target made).
TEST(Registro, UnCollegamentoVieneSostituitoDaUnFileDelSoloProprietario)
{
    QTemporaryDir cartella;
    const QString bersaglio = cartella.filePath(QStringLiteral("altrove.conf"));
    const QByteArray contenuto = "[TORVEXIN]\nE-Mail=a@b.it\n";
    supporto::ScriviByte(bersaglio, contenuto);
    supporto::RendiLeggibileATutti(bersaglio);
    const struct
    {
        const char* nome;
        QString bersaglio;
        QString letto; // the e-mail read back after the write
    } casi[] = {
        {"a un file leggibile da tutti", bersaglio, QStringLiteral("a@b.it")},
        {"a nulla", cartella.filePath(QStringLiteral("mancante.conf")), QString()},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QString file = cartella.filePath(QStringLiteral("FP/FP.conf"));
        QDir(cartella.path()).mkpath(QStringLiteral("FP"));
        QFile::remove(file);
        ASSERT_TRUE(QFile::link(caso.bersaglio, file));
        {
            Registro registro(file);
            registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("OptCambia"), QStringLiteral("1"));
        }
        EXPECT_FALSE(QFileInfo(file).isSymLink());
        EXPECT_TRUE(supporto::SoloDelProprietario(file));
        const Registro riletto(file);
        EXPECT_EQ(riletto.Leggi(Registro::SezionePrincipale, QStringLiteral("OptCambia")), "1");
        EXPECT_EQ(riletto.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), caso.letto);
        EXPECT_EQ(supporto::LeggiByte(bersaglio), contenuto);
        EXPECT_TRUE(QFile::permissions(bersaglio).testFlag(QFileDevice::ReadOther));
        EXPECT_FALSE(QFileInfo::exists(cartella.filePath(QStringLiteral("mancante.conf"))));
    }
}

// The store's file is never opened for writing: a link another process of the user's puts back at
// its path while the settings are written (before the new file is written or just before it is
// renamed) is replaced by the new file, and its target is neither written nor narrowed.
TEST(Registro, UnCollegamentoRimessoDuranteLaScritturaNonVieneSeguito)
{
    for (const char* passo : {"scrittura", "copiato"}) {
        SCOPED_TRACE(passo);
        QTemporaryDir cartella;
        const QString bersaglio = cartella.filePath(QStringLiteral("altrove.conf"));
        const QByteArray contenuto = "[ALTRO]\nChiave=valore\n";
        supporto::ScriviByte(bersaglio, contenuto);
        supporto::RendiLeggibileATutti(bersaglio);
        const QString file = cartella.filePath(QStringLiteral("FP.conf"));
        supporto::ScriviByte(file, "[TORVEXIN]\nE-Mail=a@b.it\n");
        int rimessi = 0;
        Registro registro(file, [&](const QString& p, const QString&) {
            if (p == QLatin1String(passo)) {
                QFile::remove(file);
                rimessi += QFile::link(bersaglio, file) ? 1 : 0;
            }
            return 0;
        });
        registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("OptCambia"), QStringLiteral("1"));
        EXPECT_EQ(rimessi, 1);
        EXPECT_FALSE(QFileInfo(file).isSymLink());
        EXPECT_TRUE(supporto::SoloDelProprietario(file));
        EXPECT_EQ(supporto::LeggiByte(bersaglio), contenuto);
        EXPECT_TRUE(QFile::permissions(bersaglio).testFlag(QFileDevice::ReadOther));
        const Registro riletto(file);
        EXPECT_EQ(riletto.Leggi(Registro::SezionePrincipale, QStringLiteral("OptCambia")), "1");
        EXPECT_EQ(riletto.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), "a@b.it");
    }
}

// A write the system refuses (a full disk, a file system mounted read-only) says so, and leaves
// the file, and the values read, as they were; nothing is left beside the file.
TEST(Registro, UnaScritturaNonRiuscitaLoDiceELasciaIlFileComEra)
{
    const struct
    {
        const char* passo;
        int errore;
    } casi[] = {{"scrittura", ENOSPC}, {"copiato", EROFS}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.passo);
        QTemporaryDir cartella;
        const QString file = cartella.filePath(QStringLiteral("FP.conf"));
        const QByteArray contenuto = "[TORVEXIN]\nE-Mail=a@b.it\n";
        supporto::ScriviByte(file, contenuto);
        Registro registro(file, [&caso](const QString& p, const QString&) {
            return p == QLatin1String(caso.passo) ? caso.errore : 0;
        });
        const platform::Errore errore = supporto::ErroreDi([&] {
            registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("E-Mail"), QStringLiteral("c@d.it"));
        });
        EXPECT_EQ(errore.Descrizione(), "Impossibile salvare le impostazioni dell'utente in " + file + ".");
        EXPECT_EQ(supporto::LeggiByte(file), contenuto);
        EXPECT_EQ(registro.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), "a@b.it");
        EXPECT_EQ(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("FP.conf")});
    }
}

// The file stays the settings library's own format both ways: what an earlier version wrote is
// read, and what the store writes reads back the same through the library, values the format
// escapes included.
TEST(Registro, IValoriSonoQuelliDelFormatoDiSempre)
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("FP.conf"));
    const QList<QPair<QString, QString>> valori = {
        {QStringLiteral("TORVEXIN/E-Mail"), QStringLiteral("a@b.it")},
        {QStringLiteral("TORVEXIN/Elenco"), QStringLiteral("uno, due;tre=4 \"cinque\"")},
        {QStringLiteral("TORVEXIN/Accenti"), QString::fromUtf8("perché più così")},
        {QStringLiteral("TORVEXIN_C:_Dati utente_db/MDB"),
         QStringLiteral("C:\\Dati utente\\db\\TORVEXIN.mdb")},
        {QStringLiteral("TORVEXIN/Spazi"), QStringLiteral("  margini  ")},
    };
    {
        QSettings precedente(file, QSettings::IniFormat);
        for (const auto& [chiave, valore] : valori) {
            precedente.setValue(chiave, valore);
        }
    }
    {
        Registro registro(file);
        for (const auto& [chiave, valore] : valori) {
            const qsizetype barra = chiave.lastIndexOf(QLatin1Char('/'));
            EXPECT_EQ(registro.Leggi(chiave.left(barra), chiave.mid(barra + 1)), valore)
                << chiave.toStdString();
        }
        registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("OptAumenta"), QStringLiteral("1"));
        registro.Scrivi(QStringLiteral("TORVEXIN_/home/utente"), QStringLiteral("MDB"),
                        QStringLiteral("/home/utente/a,b.mdb"));
    }
    QSettings successiva(file, QSettings::IniFormat);
    for (const auto& [chiave, valore] : valori) {
        EXPECT_EQ(successiva.value(chiave).toString(), valore) << chiave.toStdString();
    }
    EXPECT_EQ(successiva.value(QStringLiteral("TORVEXIN/OptAumenta")).toString(), "1");
    EXPECT_EQ(successiva.value(QStringLiteral("TORVEXIN__home_utente/MDB")).toString(),
              "/home/utente/a,b.mdb");

    // Without a folder for temporary files (TMPDIR names a file) the file is read all the same.
    const bool conTmpdir = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", file.toLocal8Bit());
    const Registro senzaTemporanei(file);
    conTmpdir ? qputenv("TMPDIR", tmpdir) : qunsetenv("TMPDIR");
    EXPECT_EQ(senzaTemporanei.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), "a@b.it");
}

// A write killed midway leaves its folder and its new file beside the store; the next start removes
// them once their process has ended, never this run's own nor anything else.
TEST(Registro, IResiduiDiUnaScritturaInterrottaVengonoRimossi)
{
    QTemporaryDir cartella;
    const QString morto = supporto::IdProcessoFinito();
    const QString vivo = QString::number(QCoreApplication::applicationPid());
    const QDir dir(cartella.path());
    const QString file = dir.filePath(QStringLiteral("FP.conf"));
    supporto::ScriviByte(file, "[TORVEXIN]\nE-Mail=a@b.it\n");
    ASSERT_TRUE(dir.mkpath("FP.conf." + morto + "-Ab12Cd"));
    supporto::ScriviByte(dir.filePath("FP.conf." + morto + "-Ab12Cd/impostazioni.conf"), "[TORVEXIN]\n");
    supporto::ScriviByte(dir.filePath("FP.conf." + morto + "-Zx98Yw.tmp"), "[TORVEXIN]\n");
    ASSERT_TRUE(dir.mkpath("FP.conf." + vivo + "-Ab12Cd"));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("FP.conf.vecchio")));
    const platform::Registro registro(file);
    EXPECT_EQ(registro.Leggi(QStringLiteral("TORVEXIN"), QStringLiteral("E-Mail")), QStringLiteral("a@b.it"));
    QStringList rimasti = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    rimasti.sort();
    EXPECT_EQ(rimasti, QStringList({"FP.conf", "FP.conf." + vivo + "-Ab12Cd", "FP.conf.vecchio"}));
}

namespace {

// The notices a store gives, as the program would show them.
struct AvvisiRaccolti
{
    explicit AvvisiRaccolti(Registro& registro)
    {
        registro.ImpostaAvvisi([this](const QString& testo) { testi << testo; });
    }
    QStringList testi;
};

} // namespace

// A file the settings library cannot read in full, as a text editor or a copy from another machine
// leaves it: the first write keeps what could be read, adds the value, drops the rest and says so
// once; the file is the library's own again, and the next writes say nothing.
TEST(Registro, UnFileConRigheIlleggibiliVieneRiscrittoAllaPrimaScrittura)
{
    for (const auto& caso : supporto::FileImpostazioniIlleggibili) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir cartella;
        const QString file = cartella.filePath(QStringLiteral("FP.conf"));
        supporto::ScriviByte(file, caso.contenuto);
        Registro registro(file);
        const AvvisiRaccolti avvisi(registro);
        EXPECT_EQ(registro.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), "a@b.it");
        EXPECT_TRUE(avvisi.testi.isEmpty()) << "reading changes nothing";

        registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("Data_Ultima_Compattazione"),
                        QStringLiteral("2024-05-06"));
        EXPECT_EQ(avvisi.testi, QStringList{supporto::AvvisoFileRiscritto(file)});
        EXPECT_TRUE(supporto::SoloDelProprietario(file));
        {
            QSettings libreria(file, QSettings::IniFormat);
            EXPECT_EQ(libreria.value(QStringLiteral("TORVEXIN/Data_Ultima_Compattazione")).toString(),
                      "2024-05-06");
            EXPECT_EQ(libreria.value(QStringLiteral("TORVEXIN/E-Mail")).toString(), "a@b.it");
            libreria.allKeys();
            EXPECT_EQ(libreria.status(), QSettings::NoError) << supporto::LeggiByte(file).toStdString();
        }

        registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("OptCambia"), QStringLiteral("1"));
        EXPECT_EQ(avvisi.testi.size(), 1) << "said once";
        const Registro riletto(file);
        EXPECT_EQ(riletto.Leggi(Registro::SezionePrincipale, QStringLiteral("Data_Ultima_Compattazione")),
                  "2024-05-06");
        EXPECT_EQ(riletto.Leggi(Registro::SezionePrincipale, QStringLiteral("OptCambia")), "1");
        EXPECT_EQ(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("FP.conf")});
    }
}

// A file the library reads in full (a ";" line is its comment) is written as the library itself
// writes it, and nothing is said.
TEST(Registro, UnFileLeggibileVieneScrittoComeLoScriveLaLibreria)
{
    QTemporaryDir cartella;
    const QByteArray contenuto =
        "; scritto a mano\n[TORVEXIN]\nE-Mail=a@b.it\n\n[TORVEXIN__home_anna]\nMDB=/a.mdb\n";
    const QString file = cartella.filePath(QStringLiteral("FP.conf"));
    const QString gemello = cartella.filePath(QStringLiteral("gemello.conf"));
    supporto::ScriviByte(file, contenuto);
    supporto::ScriviByte(gemello, contenuto);
    {
        QSettings libreria(gemello, QSettings::IniFormat);
        libreria.setValue(QStringLiteral("TORVEXIN__home_anna/MDB"), QStringLiteral("/b.mdb"));
    }
    Registro registro(file);
    const AvvisiRaccolti avvisi(registro);
    registro.Scrivi(QStringLiteral("TORVEXIN__home_anna"), QStringLiteral("MDB"), QStringLiteral("/b.mdb"));
    EXPECT_EQ(supporto::LeggiByte(file), supporto::LeggiByte(gemello));
    EXPECT_TRUE(avvisi.testi.isEmpty());
}

// Only a plain file of a settings file's size is read. A fifo (which would hold the start until
// something wrote to it), a folder or an oversized file at the path is refused with its name and
// what to do; the defaults hold, and a write leaves what is there as it was.
TEST(Registro, UnPercorsoCheNonEUnFileNonVieneLetto)
{
    QTemporaryDir cartella;
    const QString fifo = cartella.filePath(QStringLiteral("fifo/FP.conf"));
    ASSERT_TRUE(QDir(cartella.path()).mkpath(QStringLiteral("fifo")));
    const supporto::FifoSorvegliata sorvegliata(fifo);
    ASSERT_TRUE(sorvegliata.Creata());
    const QString grande = cartella.filePath(QStringLiteral("grande/FP.conf"));
    ASSERT_TRUE(QDir(cartella.path()).mkpath(QStringLiteral("grande")));
    {
        QFile file(grande);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write("[TORVEXIN]\nE-Mail=a@b.it\n") > 0);
        ASSERT_TRUE(file.resize(Registro::MassimoFile + 1));
    }
    const QString cartellaAlPosto = cartella.filePath(QStringLiteral("cartella/FP.conf"));
    ASSERT_TRUE(QDir(cartella.path()).mkpath(QStringLiteral("cartella/FP.conf")));
    const struct
    {
        QString file;
        QString motivo;
    } casi[] = {
        {fifo, QStringLiteral("è una pipe (FIFO), non un file")},
        {cartellaAlPosto, QStringLiteral("è una cartella, non un file")},
        {grande, QStringLiteral("è un file di 5 MB, oltre il massimo di 4 MB previsto per le impostazioni")},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.file.toStdString());
        Registro registro(caso.file);
        const AvvisiRaccolti avvisi(registro);
        EXPECT_EQ(registro.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail"), QStringLiteral("x")),
                  "x");
        EXPECT_EQ(avvisi.testi, QStringList{supporto::AvvisoFileNonLetto(caso.file, caso.motivo)});
        const platform::Errore errore = supporto::ErroreDi([&] {
            registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("E-Mail"), QStringLiteral("c@d.it"));
        });
        EXPECT_EQ(errore.Descrizione(), supporto::ErroreFileNonLetto(caso.file, caso.motivo));
        EXPECT_EQ(QDir(QFileInfo(caso.file).absolutePath())
                      .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("FP.conf")});
    }
    EXPECT_FALSE(sorvegliata.Sbloccata()) << "the fifo was waited on";
    EXPECT_EQ(QFileInfo(grande).size(), Registro::MassimoFile + 1);
    EXPECT_TRUE(QFileInfo(cartellaAlPosto).isDir());
}

// The user's own store is named without being read: a fifo there holds nothing up either.
TEST(Registro, IlNomeDelFileDellUtenteNonRichiedeDiLeggerlo)
{
    QTemporaryDir configurazione;
    ASSERT_TRUE(QDir(configurazione.path()).mkpath(QStringLiteral("FP")));
    const QString file = configurazione.filePath(QStringLiteral("FP/FP.conf"));
    const supporto::FifoSorvegliata sorvegliata(file);
    ASSERT_TRUE(sorvegliata.Creata());
    const bool conXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configurazione.path()));
    {
        Registro registro;
        const AvvisiRaccolti avvisi(registro);
        EXPECT_EQ(avvisi.testi, QStringList{supporto::AvvisoFileNonLetto(
                                    file, QStringLiteral("è una pipe (FIFO), non un file"))});
    }
    conXdg ? qputenv("XDG_CONFIG_HOME", xdg) : qunsetenv("XDG_CONFIG_HOME");
    EXPECT_FALSE(sorvegliata.Sbloccata()) << "the fifo was waited on";
}

// What the removal of a killed write's leftovers finds at a leftover's name is never followed: a
// link there (put before the read, or swapped for the folder during it) is removed as a link, and the
// folder it points to keeps every file, those named as the store's own included. In a leftover of its
// own the store removes only its own files.
TEST(Registro, UnCollegamentoAlPostoDiUnResiduoNonVieneSeguito)
{
    const QStringList fuori = {"documento-1.pdf", "documento-2.pdf", "impostazioni.conf",
                               "impostazioni.conf.lock"};
    for (const bool scambiato : {false, true}) {
        SCOPED_TRACE(scambiato ? "scambiato durante la lettura" : "già al suo posto");
        QTemporaryDir cartella;
        const QDir dir(cartella.path());
        ASSERT_TRUE(dir.mkpath(QStringLiteral("altrove")));
        for (const QString& nome : fuori) {
            supporto::ScriviByte(dir.filePath("altrove/" + nome), "dati");
        }
        ASSERT_TRUE(dir.mkpath(QStringLiteral("store")));
        const QDir store(dir.filePath(QStringLiteral("store")));
        const QString file = store.filePath(QStringLiteral("FP.conf"));
        supporto::ScriviByte(file, "[TORVEXIN]\nE-Mail=a@b.it\n");
        const QString morto = supporto::IdProcessoFinito();
        const QString residuo = store.filePath("FP.conf." + morto + "-Ab12Cd");
        ASSERT_TRUE(store.mkpath(QFileInfo(residuo).fileName()));
        supporto::ScriviByte(residuo + "/impostazioni.conf", "[TORVEXIN]\n");
        const QString proprio = store.filePath("FP.conf." + morto + "-Ef34Gh");
        ASSERT_TRUE(store.mkpath(QFileInfo(proprio).fileName()));
        supporto::ScriviByte(proprio + "/impostazioni.conf", "[TORVEXIN]\n");
        supporto::ScriviByte(proprio + "/appunti.txt", "non dello store");
        const QString spostato = dir.filePath(QStringLiteral("spostato"));
        if (!scambiato) {
            ASSERT_TRUE(QDir().rename(residuo, spostato));
            ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("altrove")), residuo));
        }
        int scambi = 0;
        const Registro registro(file, [&](const QString& passo, const QString& percorso) {
            if (scambiato && passo == QLatin1String("residuo") && percorso == residuo) {
                scambi += QDir().rename(residuo, spostato) &&
                          QFile::link(dir.filePath(QStringLiteral("altrove")), residuo);
            }
            return 0;
        });
        EXPECT_EQ(scambi, scambiato ? 1 : 0);
        EXPECT_EQ(registro.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), "a@b.it");
        EXPECT_EQ(QDir(dir.filePath(QStringLiteral("altrove"))).entryList(QDir::Files, QDir::Name), fuori);
        EXPECT_FALSE(QFileInfo(residuo).isSymLink()) << "the link is removed";
        EXPECT_FALSE(QFileInfo::exists(residuo));
        EXPECT_EQ(QDir(spostato).entryList(QDir::Files), QStringList{QStringLiteral("impostazioni.conf")});
        EXPECT_EQ(QDir(proprio).entryList(QDir::Files), QStringList{QStringLiteral("appunti.txt")});
    }
}

// Two copies of the program writing the store at once (each its own store object, its own thread)
// keep each other's values: the store's lock lets one write at a time.
TEST(Registro, DueScrittoriInsiemeTengonoTuttiIValori)
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("FP.conf"));
    constexpr int Chiavi = 150;
    std::atomic<int> pronti = 0;
    std::atomic<int> errori = 0;
    auto scrittore = [&](const QString& nome) {
        Registro registro(file);
        ++pronti;
        while (pronti < 2) {
            std::this_thread::yield();
        }
        for (int i = 0; i < Chiavi; ++i) {
            try {
                registro.Scrivi(Registro::SezionePrincipale, nome + QString::number(i), QString::number(i));
            } catch (const platform::Errore&) {
                ++errori;
            }
        }
    };
    std::thread primo(scrittore, QStringLiteral("Primo"));
    std::thread secondo(scrittore, QStringLiteral("Secondo"));
    primo.join();
    secondo.join();
    EXPECT_EQ(errori, 0);
    const Registro riletto(file);
    int tenuti = 0;
    for (const QString& nome : {QStringLiteral("Primo"), QStringLiteral("Secondo")}) {
        for (int i = 0; i < Chiavi; ++i) {
            tenuti +=
                riletto.Leggi(Registro::SezionePrincipale, nome + QString::number(i)) == QString::number(i);
        }
    }
    EXPECT_EQ(tenuti, 2 * Chiavi);
}
