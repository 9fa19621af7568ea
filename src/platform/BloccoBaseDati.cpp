/*
 * Keeps two copies of the program from using one database, through a QLockFile beside it. Prendi
 * takes the lock and explains a failure; ProvaAPrendere only tries, and its result is handed to
 * Adotta. The lock and the database path it belongs to are set and cleared together.
 */
#include "platform/BloccoBaseDati.h"

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/Percorsi.h"

namespace platform {

namespace {

// Resolves links, so two paths to one database share one lock. A file not yet there has no
// canonical path, and its absolute one serves.
QString Canonico(const QString& percorso)
{
    const QFileInfo info(PercorsoInterno(percorso));
    const QString canonico = info.canonicalFilePath();
    return canonico.isEmpty() ? info.absoluteFilePath() : canonico;
}

bool LeggibileOAssente(const QString& percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) || !QFileInfo::exists(percorso);
}

std::unique_ptr<QLockFile> NuovoBlocco(const QString& percorsoDatabase)
{
    auto blocco = std::make_unique<QLockFile>(BloccoBaseDati::PercorsoBlocco(percorsoDatabase));
    // Only a dead process's lock is stale: a copy working for days keeps its own.
    blocco->setStaleLockTime(0);
    return blocco;
}

} // namespace

BloccoBaseDati::BloccoBaseDati() = default;

// Defined here because destroying the unique_ptr needs the complete QLockFile, which the header
// only declares.
BloccoBaseDati::~BloccoBaseDati() = default;

QString BloccoBaseDati::PercorsoBlocco(const QString& percorsoDatabase)
{
    return Canonico(percorsoDatabase) + QStringLiteral(".lock");
}

void BloccoBaseDati::Prendi(const QString& percorsoDatabase)
{
    const QString database = Canonico(percorsoDatabase);
    if (m_blocco && database == m_database) {
        return;
    }
    // The old lock goes before the new one is tried, so after a failure nothing is held.
    Rilascia();
    auto blocco = NuovoBlocco(percorsoDatabase);
    if (!blocco->tryLock(0)) {
        switch (blocco->error()) {
        case QLockFile::LockFailedError:
            // A lock file this user cannot read cannot tell whether its copy still runs: the
            // user is told which file it is rather than that the database is in use.
            if (!LeggibileOAssente(PercorsoBlocco(percorsoDatabase))) {
                throw Errore(Errore::PermessoNegato,
                             TestoBloccoIlleggibile.arg(PercorsoNativo(PercorsoBlocco(percorsoDatabase))));
            }
            throw Database::ErroreBaseDatiInUso();
        case QLockFile::PermissionError:
            throw Errore::DaSistema(EACCES, QFileInfo(database).absolutePath(),
                                    QStringLiteral("creare il file di blocco della base dati"));
        default:
            throw Errore::DaSistema(EIO, PercorsoBlocco(percorsoDatabase),
                                    QStringLiteral("scrivere il file"));
        }
    }
    m_blocco = std::move(blocco);
    m_database = database;
}

// Touches no member, so the object's state plays no part.
std::unique_ptr<QLockFile> BloccoBaseDati::ProvaAPrendere(const QString& percorsoDatabase)
{
    auto blocco = NuovoBlocco(percorsoDatabase);
    return blocco->tryLock(0) ? std::move(blocco) : nullptr;
}

void BloccoBaseDati::Adotta(const QString& percorsoDatabase, std::unique_ptr<QLockFile> blocco)
{
    // A null from a failed attempt leaves the current lock in place.
    if (!blocco) {
        return;
    }
    Rilascia();
    m_blocco = std::move(blocco);
    m_database = Canonico(percorsoDatabase);
}

void BloccoBaseDati::Rilascia()
{
    // Destroying the QLockFile unlocks it and removes its file.
    m_blocco.reset();
    m_database.clear();
}

} // namespace platform
