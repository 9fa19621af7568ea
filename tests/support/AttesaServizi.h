#pragma once

#include <QString>

#include "platform/Contesto.h"

namespace supporto {

// The services' waits of the tests (CONNESSIONE/AttesaServizi, in seconds). A request the stand-in
// answers gets a wait no busy machine reaches first: a client starved of a processor for seconds
// still reads the answer, its size limit or its refusal, never the clock. Only a server that never
// answers, whose wait is what ends the request, gets the short one.
inline constexpr int AttesaLunga = 120;
inline constexpr int AttesaBreve = 1;

// The wait line of a settings file's section CONNESSIONE.
inline QString RigaAttesaServizi(int secondi)
{
    return QStringLiteral("AttesaServizi=%1\n").arg(secondi);
}

// Sets a context's services' wait for part of a case; puts back the value and the section the
// settings file had when it goes.
class AttesaServiziImpostata
{
public:
    AttesaServiziImpostata(platform::Contesto& ctx, int secondi) : m_ctx(ctx), m_sezione(ctx.FileINI.Sezione())
    {
        m_ctx.FileINI.SetSezione(QStringLiteral("CONNESSIONE"));
        m_prima = m_ctx.FileINI.Leggi(QStringLiteral("AttesaServizi"), QString());
        m_ctx.FileINI.Scrivi(QStringLiteral("AttesaServizi"), QString::number(secondi));
        m_ctx.FileINI.SetSezione(m_sezione);
    }
    ~AttesaServiziImpostata()
    {
        m_ctx.FileINI.SetSezione(QStringLiteral("CONNESSIONE"));
        m_ctx.FileINI.Scrivi(QStringLiteral("AttesaServizi"), m_prima);
        m_ctx.FileINI.SetSezione(m_sezione);
    }
    AttesaServiziImpostata(const AttesaServiziImpostata&) = delete;
    AttesaServiziImpostata& operator=(const AttesaServiziImpostata&) = delete;

private:
    platform::Contesto& m_ctx;
    QString m_sezione;
    QString m_prima;
};

} // namespace supporto
