#include "platform/CicloProgramma.h"

#include <QCoreApplication>

namespace platform {

void CicloProgramma::Termina(int codice)
{
    if (!m_terminato) {
        m_terminato = true;
        m_codice = codice;
    }
    // Does nothing when no loop runs yet; Esegui then returns at once.
    QCoreApplication::exit(m_codice);
}

int CicloProgramma::Esegui()
{
    if (m_terminato) {
        return m_codice;
    }
    const int codice = QCoreApplication::exec();
    return m_terminato ? m_codice : codice;
}

} // namespace platform
