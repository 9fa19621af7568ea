#pragma once

#include <functional>

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include "app/AvvioProgramma.h"
#include "platform/Registro.h"
#include "platform/ui/ApplicazioneProgramma.h"
#include "support/CartellaProgramma.h"
#include "support/SelettoriScriptati.h"

namespace supporto {

// The program as its executable runs it (app::EseguiProgramma) inside a test: a program folder of the
// test's with the settings given and a copy of a database, the user's settings in that folder,
// scripted pickers and a recorded URL opener; the messages are the test's.
class ProgrammaDiProva
{
public:
    // preparaRegistro: what the test puts at the user's settings file's path before the program reads it.
    ProgrammaDiProva(const QString& contenutoIni, const QString& database,
                     const std::function<void(const QString& fileRegistro)>& preparaRegistro = {})
        : m_cartella(contenutoIni), m_registro(PreparaRegistro(m_cartella, preparaRegistro))
    {
        m_copiato = QFile::copy(database, Database()) &&
                    QFile::setPermissions(Database(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // The database was copied into the folder.
    bool Pronto() const { return m_copiato; }
    QString Database() const { return m_cartella.File(QStringLiteral("TORVEXIN.mdb")); }
    // The user's settings file, in the program folder.
    QString FileRegistro() const { return m_cartella.File(NomeRegistro); }

    // The start-up road, then the event loop until the program ends: its exit code. What the program
    // throws reaches the caller.
    int Esegui(platform::Messaggi& messaggi)
    {
        auto* applicazione = dynamic_cast<platform::ApplicazioneProgramma*>(QCoreApplication::instance());
        if (applicazione == nullptr) {
            ADD_FAILURE() << "l'applicazione dei test non è quella del programma";
            return -1;
        }
        const app::AmbienteProgramma ambiente{m_cartella.Percorso(), {},        messaggi, m_registro,
                                              m_selettori,           m_apritore};
        return app::EseguiProgramma(*applicazione, ambiente, nullptr);
    }

private:
    static inline const QString NomeRegistro = QStringLiteral("registro.conf");

    static QString PreparaRegistro(const CartellaProgramma& cartella,
                                   const std::function<void(const QString&)>& prepara)
    {
        const QString file = cartella.File(NomeRegistro);
        if (prepara) {
            prepara(file);
        }
        return file;
    }

    CartellaProgramma m_cartella;
    platform::Registro m_registro;
    SelettoriScriptati m_selettori;
    ApritoreUrlRegistrato m_apritore;
    bool m_copiato = false;
};

} // namespace supporto
