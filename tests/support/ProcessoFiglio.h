#pragma once

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include <QFileInfo>
#include <QString>
#include <QUrl>

#include "platform/FileSicuro.h"
#include "platform/Messaggi.h"
#include "platform/Selettori.h"

// The seams of a child program that a test starts as a process of its own: every message is printed
// on the standard output, for the test to read, and answered OK; no picker or browser opens; the
// run stops where the test kills it.
namespace supporto {

class MessaggiStampati : public platform::Messaggi
{
public:
    void Beep() override {}

protected:
    platform::Risposta MostraMessaggio(const QString& testo, const QString&, platform::Icona,
                                       platform::Pulsanti) override
    {
        std::printf("MESSAGGIO %s\n", testo.toUtf8().constData());
        std::fflush(stdout);
        return platform::Risposta::Ok;
    }
};

class SelettoriVuoti : public platform::Selettori
{
public:
    QString ScegliCartella(const QString&) override { return {}; }
    QString ScegliFile(const QString&, const QString&) override { return {}; }
};

class ApritoreVuoto : public platform::ApritoreUrl
{
public:
    bool Apri(const QUrl&) override { return false; }
};

// Tells the test that the point is reached and waits to be killed. Should the test end first (the
// standard input closes), the process ends there too, without going on with the work.
[[noreturn]] inline void AttendiUccisione()
{
    std::printf("PRONTO\n");
    std::fflush(stdout);
    std::string riga;
    while (std::getline(std::cin, riga)) {
    }
    std::_Exit(0);
}

// A file seam (Contesto::SondaFile) that stops the run at the step passo ("scrittura", "copiato",
// "rinominato") of the volta-th replacement of a file whose name begins with nome (a dated name
// by its fixed beginning).
inline platform::FileSicuro::Sonda FermaAlPasso(const QString& passo, const QString& nome, int volta = 1)
{
    auto viste = std::make_shared<int>(0);
    return [passo, nome, volta, viste](const QString& p, const QString& percorso) {
        if (p == passo && QFileInfo(percorso).fileName().startsWith(nome) && ++*viste == volta) {
            AttendiUccisione();
        }
        return 0;
    };
}

} // namespace supporto
