#pragma once

#include <QString>

namespace platform {

enum class Icona
{
    Nessuna,
    Informazione,
    Esclamazione,
    Critico,
    Domanda
};
enum class Pulsanti
{
    Ok,
    OkAnnulla,
    SiNo,
    SiNoAnnulla,
    RiprovaAnnulla,
    InterrompiRiprovaIgnora,
    AnnullaRiprovaContinua
};
enum class Risposta
{
    Ok,
    Annulla,
    Si,
    No,
    Riprova,
    Interrompi,
    Ignora
};

// Every message box and question of the program goes through this interface, so that the
// windows show QMessageBox and the tests read back each text, title, icon and button set.
class Messaggi
{
public:
    // Message boxes given no title of their own carry the application title.
    static inline const QString TitoloApplicazione = QStringLiteral("TORVEXIN");

    virtual ~Messaggi() = default;

    Risposta Mostra(const QString& testo, const QString& titolo = QString(), Icona icona = Icona::Nessuna,
                    Pulsanti pulsanti = Pulsanti::Ok);
    // The system beep that precedes a refused key.
    virtual void Beep() = 0;

protected:
    virtual Risposta MostraMessaggio(const QString& testo, const QString& titolo, Icona icona,
                                     Pulsanti pulsanti) = 0;
};

} // namespace platform
