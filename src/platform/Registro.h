#pragma once

#include <memory>

#include <QString>

class QSettings;

namespace platform {

// The per-user settings store of the program (application "FP"), in sections such as
// "TORVEXIN". The program uses the platform's native store; tests use a private file. Its file is
// readable by its owner only.
class Registro
{
public:
    static inline const QString Applicazione = QStringLiteral("FP");
    static inline const QString SezionePrincipale = QStringLiteral("TORVEXIN");

    // The user's native store.
    Registro();
    // A private store in an INI file (tests, or an installation that keeps everything in its folder).
    explicit Registro(const QString& percorsoFile);
    ~Registro();
    Registro(const Registro&) = delete;
    Registro& operator=(const Registro&) = delete;

    QString Leggi(const QString& sezione, const QString& chiave,
                  const QString& predefinito = QString()) const;
    // Scrivi and Elimina throw platform::Errore when the settings cannot be saved.
    void Scrivi(const QString& sezione, const QString& chiave, const QString& valore);
    void Elimina(const QString& sezione, const QString& chiave);

private:
    static QString Gruppo(const QString& sezione);
    // Makes the store's file its owner's only; perScrivere: before a write, a file of the owner's only,
    // never a link, made when missing. Throws platform::Errore when it cannot.
    void Proteggi(bool perScrivere) const;
    std::unique_ptr<QSettings> m_impostazioni;
};

} // namespace platform
