#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/ui/Browser.h"

namespace supporto {

// While alive, the browser's engine cannot be loaded: Qt's library paths name only an empty
// folder, or one whose engine file is damaged.
class MotoreBrowserAssente
{
public:
    explicit MotoreBrowserAssente(bool guasto = false) : m_percorsi(QCoreApplication::libraryPaths())
    {
        if (guasto) {
            QFile modulo(QDir(m_cartella.path()).filePath(platform::Browser::NomeMotore + QStringLiteral(".so")));
            if (modulo.open(QIODevice::WriteOnly)) {
                modulo.write("non una libreria");
            }
        }
        QCoreApplication::setLibraryPaths({m_cartella.path()});
    }
    ~MotoreBrowserAssente() { QCoreApplication::setLibraryPaths(m_percorsi); }
    MotoreBrowserAssente(const MotoreBrowserAssente&) = delete;
    MotoreBrowserAssente& operator=(const MotoreBrowserAssente&) = delete;

private:
    QTemporaryDir m_cartella;
    QStringList m_percorsi;
};

} // namespace supporto
