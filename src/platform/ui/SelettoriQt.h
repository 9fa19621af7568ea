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

class Messaggi;

// The desktop's handler for an address (a document, a page). On Linux the desktop's opener
// (xdg-open) answers only after it has looked for a program: when it finds none, the user is told
// in Italian, after Apri has returned.
class ApritoreUrlQt : public ApritoreUrl
{
public:
    explicit ApritoreUrlQt(Messaggi& messaggi) : m_messaggi(messaggi) {}
    bool Apri(const QUrl& indirizzo) override;

    // The message of an address the desktop could not open.
    static QString TestoNonAperto(const QUrl& indirizzo);

private:
    Messaggi& m_messaggi;
};

} // namespace platform
