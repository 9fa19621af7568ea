#pragma once

#include <utility>

#include <QString>

#include "platform/Contesto.h"
#include "platform/Errore.h"

namespace exchange {

// The error trap of the import's stages: a step that fails shows "<procedure> - number -
// description", a line break and "Impossibile continuare l'operazione." (critical, title
// "TORVEXIN"), and the stage answers false. In debug mode a second box ("resume", or the stage's
// own word) follows and the step runs once more; a second failure ends as in normal mode.
class TrappolaErrori
{
public:
    // ultimoErrore, when given, receives the number and description of each failure shown.
    TrappolaErrori(platform::Contesto& ctx, QString procedura, QString ripresa = QStringLiteral("resume"),
                   QString* ultimoErrore = nullptr)
        : m_ctx(ctx), m_procedura(std::move(procedura)), m_ripresa(std::move(ripresa)),
          m_ultimoErrore(ultimoErrore)
    {}

    // Runs the step; false once its failure has been shown for the last time.
    template <typename Passo> bool Esegui(Passo&& passo)
    {
        for (int tentativo = 0;; ++tentativo) {
            try {
                passo();
                return true;
            } catch (const platform::Errore& errore) {
                Segnala(errore);
                if (!m_ctx.ModalitaDebug() || tentativo > 0) {
                    return false;
                }
                m_ctx.messaggi.Mostra(m_ripresa);
            }
        }
    }

private:
    void Segnala(const platform::Errore& errore);

    platform::Contesto& m_ctx;
    QString m_procedura;
    QString m_ripresa;
    QString* m_ultimoErrore;
};

} // namespace exchange
