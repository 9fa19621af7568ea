#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/FileSicuro.h"

class QSettings;

namespace platform {

// The per-user settings store of the program (application "FP"), in sections such as
// "TORVEXIN". The program uses the platform's native store; tests use a private file. Its file is
// readable by its owner only, and is never opened for writing: every write makes a new file of the
// owner's only beside it and renames it over the old one, as the program writes its other files, so
// that a link put at its path is replaced, never followed. Only a plain file of a settings file's
// size is read: anything else at the path is refused, with a notice, and the defaults hold.
class Registro
{
public:
    static inline const QString Applicazione = QStringLiteral("FP");
    static inline const QString SezionePrincipale = QStringLiteral("TORVEXIN");
    // The largest file read as settings: a few dozen short values, far below it.
    static constexpr qint64 MassimoFile = qint64(4) << 20;

    // The user's native store.
    Registro();
    // A private store in an INI file (tests, or an installation that keeps everything in its folder).
    // The seam hears the steps of every replacement of the file (FileSicuro::Sostituisci).
    explicit Registro(const QString& percorsoFile, FileSicuro::Sonda sonda = {});
    ~Registro();
    Registro(const Registro&) = delete;
    Registro& operator=(const Registro&) = delete;

    QString Leggi(const QString& sezione, const QString& chiave,
                  const QString& predefinito = QString()) const;
    // Scrivi and Elimina throw platform::Errore when the settings cannot be saved; the file and the
    // values read are then as they were.
    void Scrivi(const QString& sezione, const QString& chiave, const QString& valore);
    void Elimina(const QString& sezione, const QString& chiave);

    // Where the store tells the user what is not an operation's own error: a file refused at reading,
    // a file rewritten without the lines it could not read. Notices raised while none is set wait for
    // one; an empty function stops them.
    void ImpostaAvvisi(std::function<void(const QString& testo)> avvisi);

private:
    static QString Chiave(const QString& sezione, const QString& chiave);
    // Reads the store's file, narrowed to its owner first.
    void Carica();
    // Applies the change to the store's content as it is on the disk now and puts the result in place.
    void Salva(const std::function<void(QSettings&)>& modifica);
    void Avvisa(const QString& testo);

    // The store's file; empty for the registry of Windows, which m_nativo reads and writes.
    QString m_file;
    std::unique_ptr<QSettings> m_nativo;
    // The file's values as last read or written.
    QVariantMap m_valori;
    FileSicuro::Sonda m_sonda;
    std::function<void(const QString&)> m_avvisi;
    QStringList m_avvisiInAttesa;
};

} // namespace platform
