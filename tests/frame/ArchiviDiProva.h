#pragma once

#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include "platform/Database.h"
#include "platform/Impostazioni.h"
#include "schema/Modello.h"
#include "support/DatabaseDiProva.h"

// Fixtures of the transfer and backup tests: the program's template database and archives
// written entry by entry, names as given.
namespace archivi {

inline const QString Chiave = QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito);

// The empty database of the program, as schema::CreaModello writes it, once per test binary.
inline const QString& Modello()
{
    static QTemporaryDir cartella;
    static const QString percorso = [] {
        const QString file = cartella.filePath(QStringLiteral("TORVEXIN.zzz"));
        supporto::ScriviBaseDati(file, Chiave, supporto::Contenuto::SchemaERighe);
        return file;
    }();
    return percorso;
}

// A database of the program at percorso holding the operator named.
inline void CreaBaseDati(const QString& percorso, const QString& denominazione)
{
    QFile::remove(percorso);
    ASSERT_TRUE(QFile::copy(Modello(), percorso));
    QFile::setPermissions(percorso, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    platform::Database db;
    db.Apri(percorso, Chiave);
    db.Esegui(QStringLiteral("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 7, ?)"),
              {denominazione});
}

// The operator's name in the database file; "" when it cannot be read.
inline QString Denominazione(const QString& percorso)
{
    try {
        platform::Database db;
        db.Apri(percorso, Chiave);
        return db.ValoreScalare(QStringLiteral("SELECT Denominazione FROM Operatore")).toString();
    } catch (const platform::Errore&) {
        return QString();
    }
}

struct Voce
{
    QString nome;
    QByteArray contenuto;
};

inline void ScriviZip(const QString& percorso, const std::vector<Voce>& voci)
{
    QFile::remove(percorso);
    QuaZip zip(percorso);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    for (const Voce& voce : voci) {
        QuaZipFile file(&zip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly, QuaZipNewInfo(voce.nome)));
        file.write(voce.contenuto);
        file.close();
    }
    zip.close();
    ASSERT_EQ(zip.getZipError(), 0);
}

inline QByteArray Leggi(const QString& percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<mancante>");
}

// The content of one entry of an archive.
inline QByteArray LeggiVoce(const QString& archivio, const QString& nome)
{
    QuaZip zip(archivio);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(nome)) {
        return QByteArray("<mancante>");
    }
    QuaZipFile file(&zip);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<illeggibile>");
}

inline QStringList Contenuto(const QString& cartella)
{
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace archivi
