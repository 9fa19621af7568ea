#pragma once

#include <functional>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

#include "platform/Errore.h"

namespace supporto {

// Writes bytes exactly as given (fixtures of files other programs wrote).
inline void ScriviByte(const QString& percorso, const QByteArray& contenuto)
{
    QFile file(percorso);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << percorso.toStdString();
    ASSERT_EQ(file.write(contenuto), contenuto.size());
}

// The id of a process that has ended, as a killed run's leftovers carry it in their names: it names
// nothing that runs.
inline QString IdProcessoFinito()
{
    QProcess finito;
    finito.start(QStringLiteral("true"));
    finito.waitForFinished();
    return QString::number(finito.processId() > 0 ? finito.processId() : 999999);
}

// The bytes of a file; a marker that no fixture holds when the file cannot be read.
inline QByteArray LeggiByte(const QString& percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<file non leggibile>");
}

// A file as a run that ignored its mode would leave it: readable by everyone (-rw-r--r--).
inline void RendiLeggibileATutti(const QString& percorso)
{
    ASSERT_TRUE(QFile::setPermissions(percorso, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ReadOther))
        << percorso.toStdString();
}

// Whether the file is readable and writable by its owner only (-rw-------).
inline bool SoloDelProprietario(const QString& percorso)
{
    const QFileDevice::Permissions altri = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions permessi = QFile::permissions(percorso);
    return (permessi & altri) == QFileDevice::Permissions() && permessi.testFlag(QFileDevice::ReadOwner) &&
           permessi.testFlag(QFileDevice::WriteOwner);
}

// The error an action throws; a test failure (and error 0) when it throws none.
inline platform::Errore ErroreDi(const std::function<void()>& azione)
{
    try {
        azione();
    } catch (const platform::Errore& errore) {
        return errore;
    }
    ADD_FAILURE() << "nessun errore sollevato";
    return platform::Errore(0, QString());
}

inline long NumeroErrore(const std::function<void()>& azione)
{
    try {
        azione();
    } catch (const platform::Errore& errore) {
        return errore.Numero();
    }
    return 0;
}

} // namespace supporto
