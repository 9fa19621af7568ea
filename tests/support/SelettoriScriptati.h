#pragma once

#include <deque>
#include <vector>

#include <QString>
#include <QUrl>

#include "platform/Selettori.h"

namespace supporto {

// Answers the folder and file pickers from a script ("" when nothing is scripted, as a cancel).
class SelettoriScriptati : public platform::Selettori
{
public:
    void RispondiCartella(const QString& cartella) { m_cartelle.push_back(cartella); }
    void RispondiFile(const QString& file) { m_file.push_back(file); }
    QString ScegliCartella(const QString& titolo) override;
    QString ScegliFile(const QString& titolo, const QString& filtro) override;
    // The save picker answers from the file script too; it records the folder and name it proposed.
    QString ScegliFileDaSalvare(const QString& titolo, const QString& cartella, const QString& nome) override;
    const std::vector<QString>& ProposteSalvataggio() const { return m_proposte; }
    const std::vector<QString>& TitoliMostrati() const { return m_titoli; }
    const std::vector<QString>& FiltriMostrati() const { return m_filtri; }

private:
    std::deque<QString> m_cartelle;
    std::deque<QString> m_file;
    std::vector<QString> m_titoli;
    std::vector<QString> m_filtri;
    std::vector<QString> m_proposte;
};

// Records the addresses the program asked to open; the answer is scripted.
class ApritoreUrlRegistrato : public platform::ApritoreUrl
{
public:
    bool Apri(const QUrl& indirizzo) override
    {
        m_aperti.push_back(indirizzo);
        return m_esito;
    }
    void ImpostaEsito(bool esito) { m_esito = esito; }
    const std::vector<QUrl>& Aperti() const { return m_aperti; }

private:
    std::vector<QUrl> m_aperti;
    bool m_esito = true;
};

} // namespace supporto
