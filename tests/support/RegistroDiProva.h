#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

// Fixtures and texts of the user's settings store (platform::Registro) shared by its tests and the
// start's.
namespace supporto {

// A settings file the settings library cannot read in full, as a text editor or a copy from another
// machine leaves it. Each holds "E-Mail=a@b.it" in [TORVEXIN], which the library does read.
struct FileImpostazioniIlleggibile
{
    const char* nome;
    QByteArray contenuto;
};

inline const std::vector<FileImpostazioniIlleggibile> FileImpostazioniIlleggibili = {
    {"segno d'ordine dei byte", "\xef\xbb\xbf[TORVEXIN]\r\nE-Mail=a@b.it\r\n"},
    {"riga con #", "# copiato da un altro computer\n[TORVEXIN]\nE-Mail=a@b.it\n"},
    {"riga senza =", "[TORVEXIN]\nE-Mail=a@b.it\nriga senza uguale\n"},
    {"byte senza senso", "[TORVEXIN]\nE-Mail=a@b.it\n\x01\x02\xff\xfe\x80\n"},
    {"sezione non chiusa", "[TORVEXIN]\nE-Mail=a@b.it\n[Aperta\nX=1\n"},
};

// What the user is told once such a file has been rewritten.
inline QString AvvisoFileRiscritto(const QString& file)
{
    return "Il file delle impostazioni dell'utente " + file +
           " conteneva righe che non è stato possibile leggere: è stato riscritto con le sole impostazioni "
           "leggibili e quelle righe sono state scartate.";
}

// What the user is told of something at the file's path that is not read (motivo: "è una cartella,
// non un file"), and what a write of the settings then says.
inline QString AvvisoFileNonLetto(const QString& file, const QString& motivo)
{
    return "Le impostazioni dell'utente non sono state lette: " + file + " " + motivo +
           ".\nIl programma prosegue con le impostazioni predefinite. Perché possano essere salvate, "
           "rimuovere o "
           "rinominare " +
           file + ".";
}
inline QString ErroreFileNonLetto(const QString& file, const QString& motivo)
{
    return "Impossibile salvare le impostazioni dell'utente in " + file + ": il percorso " + motivo +
           ".\nRimuovere o rinominare " + file + ".";
}

} // namespace supporto
