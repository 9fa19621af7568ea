#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QString>

#include "platform/Messaggi.h"

namespace supporto {

struct MessaggioMostrato
{
    QString testo;
    QString titolo;
    platform::Icona icona;
    platform::Pulsanti pulsanti;
};

// Records every message and answers questions from a script. A message with only an OK
// button is answered OK; a question without a scripted answer fails the test.
class MessaggiScriptati : public platform::Messaggi
{
public:
    void Rispondi(platform::Risposta risposta) { m_risposte.push_back(risposta); }
    void Beep() override { ++m_beep; }

    const std::vector<MessaggioMostrato>& Mostrati() const { return m_mostrati; }
    const MessaggioMostrato& Ultimo() const;
    // Every message shown, a line each as "[title] text" (each text cut at `lunghezza` characters),
    // for a failed check to say what reached the user.
    std::string Elenco(qsizetype lunghezza = 300) const;
    int NumeroBeep() const { return m_beep; }
    bool RisposteEsaurite() const { return m_risposte.empty(); }
    void Azzera();
    // Called after a question without a scripted answer has failed the test: a walk through many
    // windows stops there instead of going on.
    void AllaDomandaSenzaRisposta(std::function<void()> azione) { m_senzaRisposta = std::move(azione); }

protected:
    platform::Risposta MostraMessaggio(const QString& testo, const QString& titolo, platform::Icona icona,
                                       platform::Pulsanti pulsanti) override;

private:
    std::vector<MessaggioMostrato> m_mostrati;
    std::deque<platform::Risposta> m_risposte;
    int m_beep = 0;
    std::function<void()> m_senzaRisposta;
};

} // namespace supporto
