/*
 * Picker calls record what they were asked, then take the oldest scripted answer off a queue, so
 * answers must be queued in call order.
 */
#include "support/SelettoriScriptati.h"

#include <QDir>

namespace supporto {

QString SelettoriScriptati::ScegliCartella(const QString& titolo)
{
    // Recorded before the queue is checked, so a picker without an answer still leaves its title.
    m_titoli.push_back(titolo);
    if (m_cartelle.empty()) {
        return QString();
    }
    QString cartella = m_cartelle.front();
    m_cartelle.pop_front();
    return cartella;
}

QString SelettoriScriptati::ScegliFile(const QString& titolo, const QString& filtro)
{
    m_titoli.push_back(titolo);
    m_filtri.push_back(filtro);
    if (m_file.empty()) {
        return QString();
    }
    QString file = m_file.front();
    m_file.pop_front();
    return file;
}

QString SelettoriScriptati::ScegliFileDaSalvare(const QString& titolo, const QString& cartella,
                                                const QString& nome)
{
    m_proposte.push_back(QDir(cartella).filePath(nome));
    // Records the title too, and an empty entry in m_filtri for the save.
    return ScegliFile(titolo, QString());
}

} // namespace supporto
