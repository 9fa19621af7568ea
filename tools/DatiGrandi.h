#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>
#include <QVariantList>

// The base-data files of a large operator, generated: about 300 activities, 20,000 people, 60,000
// enrolments, 100,000 approved-cost rows and 100,000 statistics rows of one project of call
// 3-2021. The load benchmark times their load; the large trial database is loaded from them.
namespace strumenti {

// One row of a file: the texts of its fields and the typed values of the raw insert.
using Generatore = std::function<void(int indice, QStringList& campi, QVariantList& valori)>;

struct FileGenerato
{
    QString nome;
    QString tabella;
    QStringList colonne; // the raw insert's columns; empty: the file only updates rows
    int righe;
    Generatore genera;
};

// The operator's size: activities and people (the other files follow from them).
struct DimensioniDatiGrandi
{
    int attivita = 300;
    int persone = 20000;
};
// The same operator at a small size, for the benchmarks' quick mode.
inline constexpr DimensioniDatiGrandi DatiGrandiRidotti{6, 400};

// Every generated file, in no particular order.
std::vector<FileGenerato> FileDatiGrandi(DimensioniDatiGrandi dimensioni = {});

// Writes the file into the folder, windows-1252 with CR LF ends, a block of lines at a time.
void ScriviFile(const QString& cartella, const FileGenerato& file);

} // namespace strumenti
