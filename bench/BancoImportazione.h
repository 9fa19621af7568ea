#pragma once

#include <QString>

#include <sqlite3.h>

#include "exchange/CorsaImportazione.h"
#include "platform/Errore.h"
#include "platform/Impostazioni.h"

// What the benchmarks of the exchange import share: the database key, the import's dialog and log
// viewer answering without a window, and the check of a raw SQLCipher call.
namespace banco {

inline QString Chiave()
{
    return QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito);
}

// The import's dialog: go on at every error, never overwrite.
class OpzioniNulle : public exchange::OpzioniImport
{
public:
    exchange::SceltaErrore MostraErrore(const QString&) override { return exchange::SceltaErrore::No; }
    QString ChiediSovrascrittura(exchange::FacciaSovrascrittura, const QString&) override
    {
        return exchange::RispostaNo;
    }
};

class VisualizzatoreNullo : public exchange::VisualizzatoreLog
{
public:
    void Mostra(const QString&) override {}
};

// The outcome of a raw call: an error becomes the engine's number and message.
inline void Controlla(sqlite3* db, int esito)
{
    if (esito != SQLITE_OK && esito != SQLITE_DONE && esito != SQLITE_ROW) {
        throw platform::Errore(esito, QString::fromUtf8(sqlite3_errmsg(db)));
    }
}

} // namespace banco
