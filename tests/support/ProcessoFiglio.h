#pragma once

#include <cstdio>

#include <QString>
#include <QUrl>

#include "platform/Messaggi.h"
#include "platform/Selettori.h"

// The seams of a child program that a test starts as a process of its own: every message is printed
// on the standard output, for the test to read, and answered OK; no picker or browser opens.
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

} // namespace supporto
