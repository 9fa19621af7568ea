#pragma once

#include <QString>

namespace platform {

// The settings file "TORVEXIN.ini" with the semantics of the Windows private-profile functions:
// sections and keys compared without regard to case, a missing key reads as the default,
// values cut at 254 characters, a write to a missing section or file adds it. The file is
// windows-1252 text with CR LF ends, rewritten through a temporary file on every write, and its
// owner's only: it holds the services' password.
class cFileINI
{
public:
    static constexpr int LunghezzaMassimaValore = 254;

    explicit cFileINI(const QString& cartellaProgramma);

    // Without a "." the name gets ".ini"; without a folder separator ("\" or "/") it is put in
    // the program folder.
    void SetNomeFile(const QString& nome);
    const QString& NomeFile() const { return m_nomeFile; }

    // The section used by the following reads and writes; it stays set until changed.
    void SetSezione(const QString& sezione) { m_sezione = sezione; }
    const QString& Sezione() const { return m_sezione; }

    // Returns non-zero on success; a file that cannot be written throws platform::Errore.
    long Scrivi(const QString& strChiave, const QString& strValore);
    // A missing file, section or key gives strDefault. A file that exists but cannot be read, or
    // is not text, throws platform::Errore.
    QString Leggi(const QString& strChiave, const QString& strDefault) const;

private:
    QString m_cartellaProgramma;
    QString m_nomeFile;
    QString m_sezione;
};

} // namespace platform
