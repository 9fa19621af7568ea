#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// The folder and file pickers of the program; the windows use the system dialogs, the tests
// answer from a script.
class Selettori
{
public:
    virtual ~Selettori() = default;
    // The chosen folder, or "" when the user cancels.
    virtual QString ScegliCartella(const QString& titolo) = 0;
    // An existing file matching the filter ("Name (*.ext)"), or "" when the user cancels.
    virtual QString ScegliFile(const QString& titolo, const QString& filtro) = 0;
    // Where to save a file: starts in the folder with the name proposed and asks before an existing
    // file is replaced; "" when the user cancels. A program without a save dialog answers "".
    virtual QString ScegliFileDaSalvare(const QString& titolo, const QString& cartella, const QString& nome)
    {
        (void)titolo;
        (void)cartella;
        (void)nome;
        return {};
    }
};

// Opens an address with the desktop's handler (help pages, the server's error page).
class ApritoreUrl
{
public:
    virtual ~ApritoreUrl() = default;
    // False when no program could open the address.
    virtual bool Apri(const QUrl& indirizzo) = 0;
};

} // namespace platform
