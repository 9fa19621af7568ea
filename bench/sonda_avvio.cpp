// Preloaded (LD_PRELOAD) into the program and into the bare program by bench_avvio: at the first
// paint of the awaited window it writes "finestra <RSS in kB>" on the descriptor named by
// ORVALDA_SONDA_FD and ends the process at once, so that both programs are measured alike and
// neither needs a hook of its own. ORVALDA_SONDA_CLASSE names the window's class ("home::Main");
// empty: the first window painted.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QWidget>

namespace {

long RssKb()
{
    QFile stato(QStringLiteral("/proc/self/status"));
    if (!stato.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& riga : stato.readAll().split('\n')) {
        if (riga.startsWith("VmRSS:")) {
            return riga.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

class Sonda : public QObject
{
public:
    Sonda(int descrittore, QByteArray classe) : m_descrittore(descrittore), m_classe(std::move(classe)) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && oggetto->isWidgetType() &&
            static_cast<QWidget*>(oggetto)->isWindow() &&
            (m_classe.isEmpty() || m_classe == oggetto->metaObject()->className())) {
            char riga[64];
            const int n = std::snprintf(riga, sizeof riga, "finestra %ld\n", RssKb());
            if (::write(m_descrittore, riga, static_cast<size_t>(n)) != n) {
                ::_exit(3);
            }
            // Nothing of the exit is measured: the process ends here.
            ::_exit(0);
        }
        return false;
    }

private:
    int m_descrittore;
    QByteArray m_classe;
};

void InstallaSonda()
{
    const char* descrittore = std::getenv("ORVALDA_SONDA_FD");
    if (descrittore == nullptr) {
        return;
    }
    const char* classe = std::getenv("ORVALDA_SONDA_CLASSE");
    QCoreApplication::instance()->installEventFilter(
        new Sonda(std::atoi(descrittore), QByteArray(classe != nullptr ? classe : "")));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallaSonda)
