#include "support/SelettoriScriptati.h"

namespace supporto {

QString SelettoriScriptati::ScegliCartella(const QString& titolo)
{
    m_titoli.push_back(titolo);
    if (m_cartelle.empty()) {
        return QString();
    }
    QString cartella = m_cartelle.front();
    m_cartelle.pop_front();
    return cartella;
}

} // namespace supporto
