#pragma once

#include <memory>

#include <QStringList>

#include "platform/Contesto.h"
#include "platform/Registro.h"
#include "support/CartellaProgramma.h"
#include "support/MessaggiScriptati.h"
#include "support/SelettoriScriptati.h"

namespace supporto {

// A fresh Contesto for one test: temporary program folder with a settings file, scripted
// messages and pickers, a private registry store, a fixed clock.
class ContestoDiProva
{
public:
    explicit ContestoDiProva(const QStringList& argomenti = {},
                             const QString& contenutoIni = QStringLiteral("[BaseDati]\nDatabase=\n"));

    platform::Contesto& operator*() { return *m_contesto; }
    platform::Contesto* operator->() { return m_contesto.get(); }
    platform::Contesto& ctx() { return *m_contesto; }

    CartellaProgramma cartella;
    MessaggiScriptati messaggi;
    SelettoriScriptati selettori;
    ApritoreUrlRegistrato apritoreUrl;
    std::unique_ptr<platform::Registro> registro;

private:
    std::unique_ptr<platform::Contesto> m_contesto;
};

} // namespace supporto
