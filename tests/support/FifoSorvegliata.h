#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace supporto {

// A fifo at a path, for the tests of readers that must never wait on one. Should a reader block on
// it (opening it, or reading it), the guard opens it for writing once the time given has passed and
// closes it again, which ends the reader's wait with an empty read, and says so: the test fails
// instead of hanging.
class FifoSorvegliata
{
public:
    explicit FifoSorvegliata(const QString& percorso, std::chrono::seconds attesa = std::chrono::seconds(20))
        : m_percorso(QFile::encodeName(percorso)), m_creata(::mkfifo(m_percorso.constData(), 0600) == 0),
          m_guardia([this, attesa] { Sorveglia(attesa); })
    {}
    ~FifoSorvegliata()
    {
        {
            const std::lock_guard<std::mutex> blocco(m_mutex);
            m_fine = true;
        }
        m_segnale.notify_all();
        m_guardia.join();
    }
    FifoSorvegliata(const FifoSorvegliata&) = delete;
    FifoSorvegliata& operator=(const FifoSorvegliata&) = delete;

    bool Creata() const { return m_creata; }
    // Whether a reader had been waiting on the fifo and the guard released it.
    bool Sbloccata() const { return m_sbloccata; }

private:
    void Sorveglia(std::chrono::seconds attesa)
    {
        std::unique_lock<std::mutex> blocco(m_mutex);
        if (m_segnale.wait_for(blocco, attesa, [this] { return m_fine; })) {
            return;
        }
        // From now on, a reader found on the fifo is one that waits there.
        while (!m_segnale.wait_for(blocco, std::chrono::milliseconds(50), [this] { return m_fine; })) {
            // Without waiting: with no reader the open fails and nothing happens.
            const int scrittura = ::open(m_percorso.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (scrittura >= 0) {
                m_sbloccata = true;
                ::close(scrittura);
            }
        }
    }

    QByteArray m_percorso;
    bool m_creata;
    std::atomic<bool> m_sbloccata = false;
    std::mutex m_mutex;
    std::condition_variable m_segnale;
    bool m_fine = false;
    std::thread m_guardia;
};

} // namespace supporto
