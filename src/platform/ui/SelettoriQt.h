#pragma once

#include "platform/Selettori.h"

namespace platform {

// The system folder dialog.
class SelettoriQt : public Selettori
{
public:
    QString ScegliCartella(const QString& titolo) override;
    QString ScegliFile(const QString& titolo, const QString& filtro) override;
    QString ScegliFileDaSalvare(const QString& titolo, const QString& cartella, const QString& nome) override;
};

// The desktop's handler for an address (the default browser for help pages).
class ApritoreUrlQt : public ApritoreUrl
{
public:
    bool Apri(const QUrl& indirizzo) override;
};

} // namespace platform
