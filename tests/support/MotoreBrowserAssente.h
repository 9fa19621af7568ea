#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/Trasferimento.h"
#include "platform/ui/Browser.h"

namespace supporto {

// While alive, the engine plugins named cannot be loaded: Qt's library paths name only a folder
// that holds the other engines of the program (links to them), and for the named ones nothing, or
// a damaged file.
class ModuliAssenti
{
public:
    ModuliAssenti(const QStringList& assenti, bool guasto) : m_percorsi(QCoreApplication::libraryPaths())
    {
        const QDir cartella(m_cartella.path());
        for (const QString& modulo : {platform::Browser::NomeMotore, platform::Trasferimento::NomeMotoreRete}) {
            const QString file = modulo + QStringLiteral(".so");
            if (assenti.contains(modulo)) {
                if (guasto) {
                    QFile danneggiato(cartella.filePath(file));
                    if (danneggiato.open(QIODevice::WriteOnly)) {
                        danneggiato.write("non una libreria");
                    }
                }
                continue;
            }
            for (const QString& percorso : m_percorsi) {
                const QString origine = QDir(percorso).filePath(file);
                if (QFile::exists(origine)) {
                    QFile::link(origine, cartella.filePath(file));
                    break;
                }
            }
        }
        QCoreApplication::setLibraryPaths({m_cartella.path()});
    }
    ~ModuliAssenti() { QCoreApplication::setLibraryPaths(m_percorsi); }
    ModuliAssenti(const ModuliAssenti&) = delete;
    ModuliAssenti& operator=(const ModuliAssenti&) = delete;

private:
    QTemporaryDir m_cartella;
    QStringList m_percorsi;
};

// While alive, the browser's engine cannot be loaded (the network's still can).
class MotoreBrowserAssente : public ModuliAssenti
{
public:
    explicit MotoreBrowserAssente(bool guasto = false) : ModuliAssenti({platform::Browser::NomeMotore}, guasto) {}
};

} // namespace supporto
