#pragma once

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <pugixml.hpp>

#include "platform/FileSicuro.h"

namespace platform {

// An xlsx workbook opened from a file (a template or a workbook made earlier), whose cells are
// read and written by sheet and reference ("A1"), then saved as a new file. No spreadsheet
// program is run, so no macro can. Failures throw platform::Errore.
class FoglioCalcolo
{
public:
    static constexpr long ErroreCartella = 1004;

    explicit FoglioCalcolo(const QString& percorso);
    ~FoglioCalcolo();
    FoglioCalcolo(const FoglioCalcolo&) = delete;
    FoglioCalcolo& operator=(const FoglioCalcolo&) = delete;

    int NumeroFogli() const { return static_cast<int>(m_fogli.size()); }
    // Sheets are numbered from 1, as the workbook lists them.
    QString NomeFoglio(int foglio) const;

    // A cell's value: QString for text, double for a number, QDate for a number in a date
    // format, bool for a logical value; an invalid QVariant for an empty or missing cell.
    QVariant Cella(int foglio, const QString& riferimento) const;
    // The values of columns 1 to ultimaColonna of a row, each as Cella gives it, read in one walk
    // of the row: the way to read a sheet of many rows.
    std::vector<QVariant> CelleRiga(int foglio, int riga, int ultimaColonna) const;
    void ScriviTesto(int foglio, const QString& riferimento, const QString& testo);
    void ScriviNumero(int foglio, const QString& riferimento, double numero);
    void ScriviData(int foglio, const QString& riferimento, const QDate& data);
    // The last row and column (numbered from 1) holding a cell; 0 when the sheet is empty.
    int UltimaRiga(int foglio) const;
    int UltimaColonna(int foglio) const;

    // Writes the workbook; an existing file is replaced only once the new one is complete. sonda:
    // the test seam of the replacement.
    void Salva(const QString& percorso, const FileSicuro::Sonda& sonda = {}) const;

    // Column letters of a column number (1 -> "A", 27 -> "AA") and back; 0 for a bad reference.
    static QString LettereColonna(int colonna);
    static int NumeroColonna(const QString& riferimento);

private:
    struct Foglio
    {
        QString nome;
        QString parte;
        std::unique_ptr<pugi::xml_document> xml;
        // Its rows by number, made at the first look-up and kept by the writes, so that a cell is
        // found without walking the rows before it.
        mutable std::unique_ptr<std::map<int, pugi::xml_node>> righe;
    };
    pugi::xml_node NodoCella(int foglio, const QString& riferimento, bool crea);
    pugi::xml_node NodoCella(int foglio, const QString& riferimento) const;
    pugi::xml_node NodoRiga(const Foglio& foglio, int riga) const;
    std::map<int, pugi::xml_node>& IndiceRighe(const Foglio& foglio) const;
    QVariant Valore(pugi::xml_node cella, const std::function<QString()>& riferimento) const;
    const Foglio& FoglioNumero(int foglio) const;
    bool StileData(int stile) const;
    int StileDataScritto();

    QString m_percorso;
    std::vector<std::pair<QString, QByteArray>> m_parti;
    std::vector<Foglio> m_fogli;
    std::vector<QString> m_testiCondivisi;
    std::unique_ptr<pugi::xml_document> m_stili;
    QString m_parteStili;
    // Whether a style shows a date, as found: the styles are read once, not for every number.
    mutable std::unordered_map<int, bool> m_stiliData;
};

} // namespace platform
