/*
 * Plays the user for the program's message boxes: a box shown is recorded and answered at once
 * from a queue the test fills beforehand, so nothing blocks. Tests then read the record back, and
 * clear record and queue together between runs.
 */
#include "support/MessaggiScriptati.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

namespace supporto {

const MessaggioMostrato& MessaggiScriptati::Ultimo() const
{
    if (m_mostrati.empty()) {
        throw std::logic_error("nessun messaggio mostrato");
    }
    return m_mostrati.back();
}

std::string MessaggiScriptati::Elenco(qsizetype lunghezza) const
{
    QStringList righe;
    for (const MessaggioMostrato& m : m_mostrati) {
        righe << QLatin1Char('[') + m.titolo + QStringLiteral("] ") + m.testo.left(lunghezza);
    }
    return righe.join(QLatin1Char('\n')).toStdString();
}

void MessaggiScriptati::Azzera()
{
    // The handler for unanswered questions stays set.
    m_mostrati.clear();
    m_risposte.clear();
    m_beep = 0;
}

platform::Risposta MessaggiScriptati::MostraMessaggio(const QString& testo, const QString& titolo,
                                                      platform::Icona icona, platform::Pulsanti pulsanti)
{
    // A message box belongs to the windows' thread: work run on a thread of its own tells its outcome
    // once it is back.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        ADD_FAILURE() << "messaggio mostrato fuori dal filo delle finestre: " << testo.toStdString();
    }
    m_mostrati.push_back({testo, titolo, icona, pulsanti});
    // Any box takes the next queued answer, an Ok notice too: with No queued, a notice shown
    // before the question uses it up and the question finds none.
    if (!m_risposte.empty()) {
        const auto risposta = m_risposte.front();
        m_risposte.pop_front();
        return risposta;
    }
    if (pulsanti == platform::Pulsanti::Ok) {
        return platform::Risposta::Ok;
    }
    // The failure is not fatal, so the caller still gets an answer and goes on.
    ADD_FAILURE() << "domanda senza risposta prevista: [" << titolo.toStdString() << "] "
                  << testo.toStdString();
    if (m_senzaRisposta) {
        m_senzaRisposta();
    }
    return platform::Risposta::Annulla;
}

} // namespace supporto
