/*
 * Checks that a file is replaced whole or left as it was, whether its new bytes come by copy, from
 * memory, in pieces or by a move. New content goes into a temporary file beside the destination,
 * which is then renamed over it; the steps are reported in the order scrittura (one for each
 * block), copiato, rinominato. The Sonda given to a writer hears those steps, and the cases use it
 * to count blocks, to throw as a kill would, or to return a system error number, 0 meaning go on.
 * Other cases cover error sentences, folder modes and the removal of leftovers from ended
 * processes.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "support/FileDiProva.h"

using namespace platform;

TEST(FileSicuro, CopiaSostituisceLaDestinazioneSenzaResidui)
{
    QTemporaryDir cartella;
    const QString origine = cartella.filePath(QStringLiteral("origine.bin"));
    const QString destinazione = cartella.filePath(QStringLiteral("destinazione.bin"));
    // Three blocks of 1 MiB plus 17 bytes, 3145745 in all, so the copy has to end on a short
    // block. Handling whole blocks alone would lose the tail and fail the comparison.
    QByteArray grande(3 * (1 << 20) + 17, 'x');
    FileSicuro::Scrivi(origine, grande);
    FileSicuro::Scrivi(destinazione, "vecchio");

    FileSicuro::Copia(origine, destinazione);

    EXPECT_EQ(supporto::LeggiByte(destinazione), grande);
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left behind";
}

// Written in parts of any size, the file is the same bytes in the same blocks as Scrivi's; the
// destination keeps its old content until Completa, and a writer dropped before leaves nothing.
TEST(FileSicuro, ScritturaGradualeComeScrivi)
{
    QTemporaryDir cartella;
    const QString destinazione = cartella.filePath(QStringLiteral("graduale.bin"));
    supporto::ScriviByte(destinazione, "vecchio");
    QByteArray atteso;
    // Numbered lines make the content differ from place to place, so a block lost, doubled or
    // swapped shows in the comparison. The loop stops at 2097162 bytes, the first line end at or
    // past 2 MiB + 5: two full blocks of 1 MiB and 10 bytes over.
    for (int i = 0; atteso.size() < 2 * (1 << 20) + 5; ++i) {
        atteso += QByteArray::number(i) + "\r\n";
    }
    int blocchi = 0;
    const FileSicuro::Sonda conta = [&](const QString& passo, const QString&) {
        blocchi += passo == QLatin1String("scrittura") ? 1 : 0;
        return 0;
    };
    {
        // The inner braces end this writer's life without Completa, so its destructor has to
        // remove the temporary file before the checks that follow.
        FileSicuro::ScritturaGraduale abbandonata(destinazione, conta);
        abbandonata.Aggiungi(atteso);
    }
    // One Aggiungi of 2097162 bytes sends the two full blocks to disk; the last 10 bytes wait for
    // a Completa that does not come here.
    EXPECT_EQ(blocchi, 2);
    EXPECT_EQ(supporto::LeggiByte(destinazione), QByteArray("vecchio"));
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    blocchi = 0;
    FileSicuro::ScritturaGraduale scrittura(destinazione, conta);
    // Pieces of 100000 bytes do not divide a block of 1048576: the first block ends inside the
    // eleventh piece, so the writer has to join and split them. mid stops at the end of the data,
    // which leaves 97162 bytes for the twenty-first and last piece.
    for (qsizetype inizio = 0; inizio < atteso.size(); inizio += 100000) {
        scrittura.Aggiungi(atteso.mid(inizio, 100000));
    }
    EXPECT_EQ(supporto::LeggiByte(destinazione), QByteArray("vecchio"));
    scrittura.Completa();
    // The third block is the 10 bytes held back, which Completa writes before it renames the
    // temporary file over the destination.
    EXPECT_EQ(blocchi, 3);
    EXPECT_EQ(supporto::LeggiByte(destinazione), atteso);
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(FileSicuro, UnaCopiaFallitaLasciaLaDestinazioneComEra)
{
    QTemporaryDir cartella;
    const QString destinazione = cartella.filePath(QStringLiteral("destinazione.bin"));
    FileSicuro::Scrivi(destinazione, "vecchio");

    // The missing source has to be noticed before the destination is touched: truncating the
    // destination first would lose "vecchio".
    EXPECT_THROW(FileSicuro::Copia(cartella.filePath(QStringLiteral("manca.bin")), destinazione), Errore);
    EXPECT_EQ(supporto::LeggiByte(destinazione), QByteArray("vecchio"));

    // A destination inside a "folder" that is a file cannot be written, even by root.
    EXPECT_THROW(FileSicuro::Scrivi(destinazione + QStringLiteral("/dentro.bin"), "nuovo"), Errore);
    EXPECT_EQ(supporto::LeggiByte(destinazione), QByteArray("vecchio"));
}

namespace {

// What a kill at a named step looks like to the code around it: nothing after it runs.
struct Interruzione
{};

// Gives a Sonda that throws at passoCercato and answers 0 elsewhere. The name is captured by value
// because the lambda outlives this call. Interruzione is unrelated to Errore, so a test can tell
// the interruption from an ordinary failure. The stack still unwinds and destructors run, which a
// real kill would not allow; the test that uses it therefore looks at the destination and not at
// leftovers.
FileSicuro::Sonda InterrompiA(const QString& passoCercato)
{
    return [passoCercato](const QString& passo, const QString&) -> int {
        if (passo == passoCercato) {
            throw Interruzione{};
        }
        return 0;
    };
}

} // namespace

TEST(FileSicuro, LaDestinazioneEsisteInteraAOgniPassoDellaSostituzione)
{
    // The change from old to new lies between "copiato", reported when the copy is complete but
    // still under its temporary name, and "rinominato", reported after the rename. An interruption
    // on either side finds one whole content, not a mix.
    const struct
    {
        const char* passo;
        const char* atteso;
    } casi[] = {{"scrittura", "vecchio"}, {"copiato", "vecchio"}, {"rinominato", "nuovo"}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.passo);
        QTemporaryDir cartella;
        QTemporaryDir altrove;
        const QString origine = altrove.filePath(QStringLiteral("nuovo.mdb"));
        const QString destinazione = cartella.filePath(QStringLiteral("TORVEXIN.mdb"));
        supporto::ScriviByte(origine, "nuovo");
        supporto::ScriviByte(destinazione, "vecchio");
        FileSicuro::OpzioniSostituzione opzioni;
        opzioni.sonda = InterrompiA(QString::fromLatin1(caso.passo));

        // This also proves that the step was reached: if no step had that name, the sonda would
        // return 0 throughout and nothing would be thrown. The origin is in another folder because
        // a move inside one folder has no "scrittura" step.
        EXPECT_THROW(FileSicuro::Sostituisci(origine, destinazione, opzioni), Interruzione);

        EXPECT_EQ(supporto::LeggiByte(destinazione), QByteArray(caso.atteso));
    }
}

TEST(FileSicuro, SpostareNellaStessaCartellaEUnaSolaRinomina)
{
    QTemporaryDir cartella;
    const QString copia = cartella.filePath(QStringLiteral("TORVEXIN.old"));
    const QString destinazione = cartella.filePath(QStringLiteral("TORVEXIN.mdb"));
    supporto::ScriviByte(copia, "copia");
    supporto::ScriviByte(destinazione, "fallito");
    QStringList passi;
    FileSicuro::OpzioniSostituzione opzioni;
    // sposta lets the origin be used up. Inside one folder the origin itself is renamed over the
    // destination, so "copiato" and "rinominato" come with no "scrittura" before them and no disk
    // space is needed for a second copy.
    opzioni.sposta = true;
    opzioni.sonda = [&](const QString& passo, const QString&) {
        passi << passo;
        return 0;
    };

    FileSicuro::Sostituisci(copia, destinazione, opzioni);

    EXPECT_EQ(supporto::LeggiByte(destinazione), QByteArray("copia"));
    EXPECT_FALSE(QFile::exists(copia));
    EXPECT_EQ(passi, QStringList({"copiato", "rinominato"})) << "no byte copied";
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"TORVEXIN.mdb"});
}

TEST(FileSicuro, IlFileSostituitoTieneIlModoOppureSoloIlProprietario)
{
    // With WriteOwner added further down this is mode 0640. It differs both from the origin's,
    // readable by all, and from owner-only, so the checks can tell which of the three the result
    // took.
    const QFileDevice::Permissions soloLettura = QFileDevice::ReadOwner | QFileDevice::ReadGroup;
    const struct
    {
        const char* nome;
        bool stessaCartella; // renamed in place, or copied from elsewhere
        bool soloProprietario;
    } casi[] = {
        {"rinomina", true, false},
        {"copia", false, false},
        {"rinomina, solo il proprietario", true, true},
        {"copia, solo il proprietario", false, true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir cartella;
        QTemporaryDir altrove;
        const QString origine =
            (caso.stessaCartella ? cartella : altrove).filePath(QStringLiteral("nuovo.mdb"));
        const QString destinazione = cartella.filePath(QStringLiteral("TORVEXIN.mdb"));
        supporto::ScriviByte(origine, "nuovo");
        supporto::RendiLeggibileATutti(origine);
        supporto::ScriviByte(destinazione, "vecchio");
        ASSERT_TRUE(QFile::setPermissions(destinazione, soloLettura | QFileDevice::WriteOwner));
        FileSicuro::OpzioniSostituzione opzioni;
        opzioni.sposta = true;
        opzioni.soloProprietario = caso.soloProprietario;

        FileSicuro::Sostituisci(origine, destinazione, opzioni);

        EXPECT_EQ(supporto::LeggiByte(destinazione), QByteArray("nuovo"));
        if (caso.soloProprietario) {
            EXPECT_TRUE(supporto::SoloDelProprietario(destinazione));
        } else {
            // For the owner, Qt reports the same rights again in the User bits: mode 0640 reads
            // back as ReadOwner, WriteOwner and ReadGroup plus ReadUser and WriteUser. The
            // expected value lacks the User bits, so they are masked out before the comparison.
            EXPECT_EQ(QFile::permissions(destinazione) &
                          ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                      soloLettura | QFileDevice::WriteOwner);
        }
    }
}

// Every file the program writes may hold personal data: whichever writer writes it, it is its
// owner's only from its first byte, a kill at any step included, whatever the mode of the file it
// replaces.
TEST(FileSicuro, OgniFileScrittoESoloDelProprietarioANessunPasso)
{
    // Exactly three blocks of 1 MiB, so the same five steps are expected from the three writers.
    // An extra empty block at the end would show as a fourth "scrittura".
    const QByteArray contenuto(3 << 20, 'x');
    // One signature for writers that differ: Copia reads origine, which is filled with contenuto
    // too, while the others ignore it and take contenuto from memory. The loop can then expect the
    // same result from them.
    const struct
    {
        const char* nome;
        std::function<void(const QString& origine, const QString& destinazione, const FileSicuro::Sonda&)>
            scrivi;
    } scrittori[] = {
        {"Copia", [](const QString& origine, const QString& destinazione,
                     const FileSicuro::Sonda& sonda) { FileSicuro::Copia(origine, destinazione, sonda); }},
        {"Scrivi",
         [&](const QString&, const QString& destinazione, const FileSicuro::Sonda& sonda) {
             FileSicuro::Scrivi(destinazione, contenuto, sonda);
         }},
        {"ScritturaGraduale",
         [&](const QString&, const QString& destinazione, const FileSicuro::Sonda& sonda) {
             FileSicuro::ScritturaGraduale scrittura(destinazione, sonda);
             scrittura.Aggiungi(contenuto.left(100));
             scrittura.Aggiungi(contenuto.mid(100));
             scrittura.Completa();
         }},
    };
    for (const auto& scrittore : scrittori) {
        for (const bool esistente : {false, true}) {
            SCOPED_TRACE(std::string(scrittore.nome) +
                         (esistente ? ", sopra un file leggibile da tutti" : ", nuovo"));
            QTemporaryDir cartella;
            const QString origine = cartella.filePath(QStringLiteral("TORVEXIN.mdb"));
            const QString destinazione = cartella.filePath(QStringLiteral("backup.001"));
            supporto::ScriviByte(origine, contenuto);
            supporto::RendiLeggibileATutti(origine);
            if (esistente) {
                supporto::ScriviByte(destinazione, "vecchia");
                supporto::RendiLeggibileATutti(destinazione);
            }
            QStringList passi;
            // Runs inside the writer at each reported step, so a mode tightened only after the
            // data was written would fail here even if the final file were right. A failed EXPECT
            // does not leave the lambda: it still returns 0 and the later steps are checked too.
            const FileSicuro::Sonda sonda = [&](const QString& passo, const QString&) {
                passi << passo;
                // The file, under its temporary name or, once renamed, its own, as a kill at this step
                // would leave it.
                QStringList file =
                    QDir(cartella.path()).entryList({QStringLiteral("backup.001.*.tmp")}, QDir::Files);
                // After the rename the pattern matches nothing and the file is found under its own
                // name. Before it, an existing backup.001 is left out of the list because it is
                // still the old file, readable by all, and would fail the owner check.
                if (passo == QLatin1String("rinominato")) {
                    file << QStringLiteral("backup.001");
                }
                EXPECT_EQ(file.size(), 1) << passo.toStdString();
                for (const QString& nome : file) {
                    EXPECT_TRUE(supporto::SoloDelProprietario(cartella.filePath(nome)))
                        << passo.toStdString() << ' ' << nome.toStdString();
                }
                return 0;
            };

            scrittore.scrivi(origine, destinazione, sonda);

            EXPECT_EQ(passi, (QStringList{"scrittura", "scrittura", "scrittura", "copiato", "rinominato"}));
            EXPECT_TRUE(supporto::SoloDelProprietario(destinazione));
            EXPECT_EQ(supporto::LeggiByte(destinazione), contenuto);
        }
    }
    // A file that holds no personal data, when its caller says so, keeps the mode of the file it
    // replaces; a new one is readable by all.
    QTemporaryDir cartella;
    supporto::ScriviByte(cartella.filePath(QStringLiteral("a.txt")), "testo");
    // The {} passes an empty Sonda, and false gives up the owner-only mode that the Copia call in
    // the table gets by leaving this argument out.
    FileSicuro::Copia(cartella.filePath(QStringLiteral("a.txt")), cartella.filePath(QStringLiteral("b.txt")),
                      {}, false);
    EXPECT_TRUE(QFile::permissions(cartella.filePath(QStringLiteral("b.txt"))).testFlag(QFileDevice::ReadOther));
}

TEST(FileSicuro, LeCartelleCreateSonoDelSoloProprietario)
{
    QTemporaryDir cartella;
    const QFileDevice::Permissions soloProprietario =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Comparing under soloProprietario | altri means that the owner has the three rights and
    // nobody else has any. The User bits that Qt adds stay outside the mask.
    const QFileDevice::Permissions altri = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::WriteOther | QFileDevice::ExeOther;
    // A folder that is there keeps its mode.
    const QString esistente = cartella.filePath(QStringLiteral("dati"));
    ASSERT_TRUE(QDir().mkdir(esistente, soloProprietario | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther));
    // Two levels are missing under dati, and both are checked after the call: closing just the
    // last one would leave CertificazioniRevisore open to others.
    const QString nuova = esistente + QStringLiteral("/CertificazioniRevisore/2026");

    EXPECT_TRUE(FileSicuro::CreaCartella(nuova));

    EXPECT_TRUE(QFileInfo(nuova).isDir());
    for (const QString& fatta : {esistente + QStringLiteral("/CertificazioniRevisore"), nuova}) {
        EXPECT_EQ(QFile::permissions(fatta) & (soloProprietario | altri), soloProprietario)
            << fatta.toStdString();
    }
    EXPECT_TRUE(QFile::permissions(esistente).testFlag(QFileDevice::ReadOther));
    EXPECT_TRUE(FileSicuro::CreaCartella(nuova)) << "a folder that is there already";
    // A file in the way: no folder.
    supporto::ScriviByte(cartella.filePath(QStringLiteral("file")), "x");
    EXPECT_FALSE(FileSicuro::CreaCartella(cartella.filePath(QStringLiteral("file/sotto"))));
    // Qt takes an empty path for the current folder, which exists, so this must be refused
    // explicitly and not pass as a folder already there.
    EXPECT_FALSE(FileSicuro::CreaCartella(QString()));
    // One level only: the folder above must be there.
    const QString senzaSopra = cartella.filePath(QStringLiteral("manca/sotto"));
    EXPECT_FALSE(FileSicuro::CreaCartella(senzaSopra, FileSicuro::Livelli::SoloUltimo));
    EXPECT_FALSE(QFileInfo::exists(cartella.filePath(QStringLiteral("manca"))));
    const QString ultimo = esistente + QStringLiteral("/ultimo");
    EXPECT_TRUE(FileSicuro::CreaCartella(ultimo, FileSicuro::Livelli::SoloUltimo));
    EXPECT_EQ(QFile::permissions(ultimo) & (soloProprietario | altri), soloProprietario);
}

TEST(FileSicuro, UnaVerificaFallitaLasciaLaDestinazione)
{
    QTemporaryDir cartella;
    const QString origine = cartella.filePath(QStringLiteral("estratto.mdb"));
    const QString destinazione = cartella.filePath(QStringLiteral("TORVEXIN.mdb"));
    supporto::ScriviByte(origine, "non una base dati");
    supporto::ScriviByte(destinazione, "vecchio");
    FileSicuro::OpzioniSostituzione opzioni;
    QByteArray verificato;
    // Sostituisci calls verifica with the temporary file's path, after the copy and before the
    // rename. That is the last moment at which a throw still leaves the destination alone. The
    // bytes are saved in verificato first, because the temporary file is gone when the checks run.
    opzioni.verifica = [&](const QString& temporaneo) {
        verificato = supporto::LeggiByte(temporaneo);
        throw Errore(26, QStringLiteral("rifiutato"));
    };

    EXPECT_THROW(FileSicuro::Sostituisci(origine, destinazione, opzioni), Errore);

    EXPECT_EQ(verificato, QByteArray("non una base dati")) << "the complete copy is what is checked";
    EXPECT_EQ(supporto::LeggiByte(destinazione), QByteArray("vecchio"));
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(FileSicuro, UnDiscoPienoEUnaFraseChiaraCheNominaIlFile)
{
    QTemporaryDir cartella;
    const QString destinazione = cartella.filePath(QStringLiteral("TORVEXIN.old"));
    supporto::ScriviByte(destinazione, "vecchio");
    // A value other than 0 makes the step fail as if the system had answered with that error
    // number, so a full disk is tested without filling one.
    const FileSicuro::Sonda discoPieno = [](const QString& passo, const QString&) {
        return passo == QLatin1String("scrittura") ? ENOSPC : 0;
    };

    const Errore errore = supporto::ErroreDi([&] { FileSicuro::Scrivi(destinazione, "nuovo", discoPieno); });

    EXPECT_EQ(errore.Numero(), Errore::DiscoPieno);
    // The sentence names the destination, which the user knows, and not the temporary file on
    // which the write failed.
    EXPECT_EQ(errore.Descrizione(),
              QStringLiteral("Spazio su disco esaurito: impossibile scrivere il file %1. "
                             "Liberare spazio sul disco e ripetere l'operazione.")
                  .arg(QDir::toNativeSeparators(destinazione)));
    EXPECT_FALSE(errore.Dettaglio().isEmpty()) << "the system's own text is kept for debug mode";
    EXPECT_EQ(supporto::LeggiByte(destinazione), QByteArray("vecchio"));
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(FileSicuro, LeFrasiDegliErroriDiSistemaTengonoIlNumero)
{
    const QString file = QStringLiteral("/dati/TORVEXIN.mdb");
    // ENOSPC, EROFS, EACCES and EIO have sentences of their own; the last three share the general
    // one and ErroreAccessoFile. EROFS and EACCES have the same number, so the sentence alone
    // tells a read-only disk from a denied permission.
    const struct
    {
        int sistema;
        long numero;
        const char* inizio;
    } casi[] = {
        {ENOSPC, Errore::DiscoPieno, "Spazio su disco esaurito: impossibile scrivere il file "},
        {EROFS, Errore::PermessoNegato, "Il disco che contiene "},
        {EACCES, Errore::PermessoNegato, "Permesso negato: impossibile scrivere il file "},
        {EIO, Errore::ErroreIngressoUscita,
         "Errore di lettura o scrittura sul disco: impossibile scrivere il file "},
        {ENOENT, Errore::ErroreAccessoFile, "Impossibile scrivere il file "},
        {ENOTDIR, Errore::ErroreAccessoFile, "Impossibile scrivere il file "},
        {ENAMETOOLONG, Errore::ErroreAccessoFile, "Impossibile scrivere il file "},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.sistema);
        const Errore errore = Errore::DaSistema(caso.sistema, file, QStringLiteral("scrivere il file"));
        EXPECT_EQ(errore.Numero(), caso.numero);
        EXPECT_TRUE(errore.Descrizione().startsWith(QString::fromUtf8(caso.inizio)))
            << errore.Descrizione().toStdString();
        EXPECT_TRUE(errore.Descrizione().contains(QDir::toNativeSeparators(file)));
        // The system's English text stays out of the sentence, for debug mode only.
        EXPECT_FALSE(errore.Descrizione().contains(QString::fromLocal8Bit(std::strerror(caso.sistema))))
            << errore.Descrizione().toStdString();
        EXPECT_FALSE(errore.Dettaglio().isEmpty());
    }
}

TEST(FileSicuro, SiRimuovonoSoloIResiduiDiProcessiFiniti)
{
    QTemporaryDir cartella;
    // morto is the id of a process that has ended, vivo that of this one. The names built from
    // them match apart from the id, so what decides removal is whether that process still runs.
    const QString morto = supporto::IdProcessoFinito();
    const QString vivo = QString::number(QCoreApplication::applicationPid());
    // The leftovers' names end in a dot, a process id, a dash, six characters and ".tmp".
    // "appunti.tmp" has no id and "corto" has five characters, so both have to stay although they
    // end in ".tmp".
    const QStringList file = {
        "TORVEXIN.mdb." + morto + "-aB3dE9.tmp", // a replacement killed midway
        "TORVEXIN.zip." + morto + "-Zz0011.tmp", // a backup killed midway
        "TORVEXIN.mdb." + vivo + "-aB3dE9.tmp",  // this run's own
        "TORVEXIN.mdb",                          // the user's files
        "appunti.tmp",
        "TORVEXIN.mdb.123-corto.tmp",
    };
    for (const QString& nome : file) {
        supporto::ScriviByte(cartella.filePath(nome), "x");
    }
    ASSERT_TRUE(QDir(cartella.path()).mkpath("DBUnzip-" + morto + "-Qw12Er/dentro"));
    supporto::ScriviByte(cartella.filePath("DBUnzip-" + morto + "-Qw12Er/dentro/TORVEXIN.mdb"), "copia");
    ASSERT_TRUE(QDir(cartella.path()).mkpath("DBUnzip-" + vivo + "-Qw12Er"));
    ASSERT_TRUE(QDir(cartella.path()).mkpath("DBUnzip-mio"));

    // The second argument lists the prefixes of removable folders. DBUnzip-mio has the prefix but
    // no process id, so it stays. The ended process's folder holds a subfolder and a file, and has
    // to be emptied before it can go, yet it counts as one of the three removed.
    const QStringList rimossi = FileSicuro::RimuoviResidui(cartella.path(), {QStringLiteral("DBUnzip-")});

    EXPECT_EQ(rimossi.size(), 3);
    QStringList restano =
        QDir(cartella.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    QStringList attesi = {
        "DBUnzip-" + vivo + "-Qw12Er", "DBUnzip-mio", "TORVEXIN.mdb", "TORVEXIN.mdb." + vivo + "-aB3dE9.tmp",
        "TORVEXIN.mdb.123-corto.tmp",  "appunti.tmp"};
    // The place of this run's file depends on its process id: as text, 45678 sorts after 123 while
    // 1000 sorts before it. Sorting gives attesi the order that QDir::Name gives restano.
    attesi.sort();
    EXPECT_EQ(restano, attesi);
}

// A leftover folder is emptied without following any link: one at its name, or inside it, goes as a
// link, and the folders and files they point to stay whole.
TEST(FileSicuro, IResiduiSiRimuovonoSenzaSeguireICollegamenti)
{
    QTemporaryDir cartella;
    const QDir dir(cartella.path());
    const QString morto = supporto::IdProcessoFinito();
    ASSERT_TRUE(dir.mkpath(QStringLiteral("altrove/sotto")));
    supporto::ScriviByte(dir.filePath("altrove/TORVEXIN.mdb"), "dell'utente");
    supporto::ScriviByte(dir.filePath("altrove/sotto/TORVEXIN.mdb"), "dell'utente");
    const QString dentro = "DBUnzip-" + morto + "-Qw12Er/dentro";
    ASSERT_TRUE(dir.mkpath(dentro));
    supporto::ScriviByte(dir.filePath(dentro + "/TORVEXIN.mdb"), "copia");
    ASSERT_TRUE(QFile::link(dir.filePath("altrove/sotto"), dir.filePath(dentro + "/cartella")));
    ASSERT_TRUE(QFile::link(dir.filePath("altrove/TORVEXIN.mdb"), dir.filePath(dentro + "/file")));
    // This link bears a leftover's name itself. Treated as a folder, it would have altrove emptied
    // through it; deleted as a link, it counts as the second removal beside the real folder.
    ASSERT_TRUE(QFile::link(dir.filePath("altrove"), dir.filePath("DBUnzip-" + morto + "-Zz0011")));

    const QStringList rimossi = FileSicuro::RimuoviResidui(cartella.path(), {QStringLiteral("DBUnzip-")});

    EXPECT_EQ(rimossi.size(), 2);
    // QDir::System also lists links whose target is missing, so a dangling link left behind would
    // show here.
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList{"altrove"});
    EXPECT_EQ(supporto::LeggiByte(dir.filePath("altrove/TORVEXIN.mdb")), "dell'utente");
    EXPECT_EQ(supporto::LeggiByte(dir.filePath("altrove/sotto/TORVEXIN.mdb")), "dell'utente");
}
