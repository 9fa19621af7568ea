#pragma once

#include <QString>
#include <QTemporaryDir>

namespace supporto {

// A temporary program folder, removed at the end of the test, holding a settings file.
class CartellaProgramma
{
public:
    // The settings file holds the given text (written as windows-1252 with CR LF ends);
    // a null text leaves the folder without one.
    explicit CartellaProgramma(const QString& contenutoIni = QStringLiteral("[BaseDati]\nDatabase=\n"));

    QString Percorso() const { return m_cartella.path(); }
    QString File(const QString& nome) const { return m_cartella.filePath(nome); }
    QString PercorsoIni() const { return File(QStringLiteral("TORVEXIN.ini")); }
    void ScriviIni(const QString& contenuto) const;

private:
    QTemporaryDir m_cartella;
};

} // namespace supporto
