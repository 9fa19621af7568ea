#pragma once

#include <cstdio>
#include <memory>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/Contesto.h"
#include "platform/Messaggi.h"
#include "platform/Registro.h"
#include "platform/Selettori.h"

// A program context for the build-time tools and the benchmarks: no window opens; every message
// is written to the standard error and each question is answered Yes (or OK).
namespace strumenti {

// A tool that lays pages out with fonts draws no window: unless told otherwise it runs without a
// display. Called before the application object exists.
inline void SenzaSchermo()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

class MessaggiConsole : public platform::Messaggi
{
public:
    void Beep() override {}
    int Numero() const { return m_numero; }
    // Kept instead of written: a tool whose questions are expected shows them only on a failure.
    bool silenziosi = false;
    const QStringList& Registrati() const { return m_registrati; }

protected:
    platform::Risposta MostraMessaggio(const QString& testo, const QString& titolo, platform::Icona,
                                       platform::Pulsanti pulsanti) override
    {
        ++m_numero;
        const QString riga = QLatin1Char('[') + titolo + QStringLiteral("] ") + testo;
        if (silenziosi) {
            m_registrati << riga;
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(riga));
        }
        switch (pulsanti) {
        case platform::Pulsanti::SiNo:
        case platform::Pulsanti::SiNoAnnulla:
            return platform::Risposta::Si;
        default:
            return platform::Risposta::Ok;
        }
    }

private:
    int m_numero = 0;
    QStringList m_registrati;
};

class SelettoriNulli : public platform::Selettori
{
public:
    QString ScegliCartella(const QString&) override { return QString(); }
    QString ScegliFile(const QString&, const QString&) override { return QString(); }
};

class ApritoreNullo : public platform::ApritoreUrl
{
public:
    bool Apri(const QUrl&) override { return false; }
};

// The context with its seams; the program folder is a temporary one unless given.
class ContestoSenzaFinestre
{
public:
    explicit ContestoSenzaFinestre(const QString& cartellaProgramma = QString())
        : m_registro(m_temporanea.filePath(QStringLiteral("registro.conf")))
    {
        const QString cartella = cartellaProgramma.isEmpty() ? m_temporanea.path() : cartellaProgramma;
        m_contesto = std::make_unique<platform::Contesto>(cartella, QStringList{}, messaggi, m_registro,
                                                          m_selettori, m_apritore);
    }
    platform::Contesto& ctx() { return *m_contesto; }

    MessaggiConsole messaggi;

private:
    QTemporaryDir m_temporanea;
    platform::Registro m_registro;
    SelettoriNulli m_selettori;
    ApritoreNullo m_apritore;
    std::unique_ptr<platform::Contesto> m_contesto;
};

} // namespace strumenti
