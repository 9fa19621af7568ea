#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "platform/Contesto.h"

// The copy of the teachers' register (DocentiAnagrafica) from another database file into the
// program's own, matched by tax code. The register comes from another program, which keeps it in an
// Access (Jet) database, "Tavrune_2.mdb"; the window's file filter names that file, but the source
// read here is a database file of this program's kind. The program's one engine is SQLCipher, which
// reads no Jet file, and Microsoft's Jet engine does not run on Linux. Debian's read-only reader of
// that family (mdbtools: libmdb3, mdbtools-dev, odbc-mdbtools) could read it, but is not linked: it
// would add a dependency and a second database reader for a window no command opens, and no file of
// the other program is at hand to test it on.
namespace exchange {

inline const QString TitoloImportDocenti = QStringLiteral("Importa Anagrafiche Docenti");

struct ConteggiDocenti
{
    int importati = 0;
    int sovrascritti = 0;
    int scartati = 0;
};

// The columns copied from a source teacher after the tax code, in the order they are copied.
const QStringList& ColonneDocente();

// "L'importazione dei docenti dal DataBase : ..." with the three counts lined up.
QString MessaggioFineImportDocenti(const QString& percorso, const ConteggiDocenti& conteggi);
// The refusal of a source without teachers (no table of that exact name, or an empty one).
QString MessaggioNessunDocente(const QString& percorso);

struct EsitoImportDocenti
{
    bool riuscito = false;
    // The source could not be used (unreadable, a column missing): a warning, not a plain notice.
    bool illeggibile = false;
    // The closing message, or the reason nothing was written.
    QString messaggio;
    ConteggiDocenti conteggi;
};

// Copies every teacher of the source file: a tax code not yet present is added, one present is
// overwritten when sovrascrivi holds and left out otherwise. The source is a database file of
// the program's kind, with the program's key or plain, opened read-only and closed at the end.
// Everything is written in one transaction: an unreadable source, a missing column or a failing
// write leaves the register as it was. avanzamento(valore, massimo) follows the rows.
EsitoImportDocenti ImportaDocenti(platform::Contesto& ctx, const QString& percorso, bool sovrascrivi,
                                  const std::function<void(int, int)>& avanzamento = {});

} // namespace exchange
