#pragma once

#include <QString>
#include <QVariant>

#include "platform/Contesto.h"
#include "platform/Database.h"
#include "platform/Errore.h"

// Small helpers the project rules share; not part of the subsystem's interface.
namespace rules::interno {

// The open database of the context; an error when none is open.
inline platform::Database& Db(platform::Contesto& ctx)
{
    if (!ctx.DatabaseAperto || !ctx.DatabaseAperto->Aperto()) {
        throw platform::Errore(platform::Database::ErroreUsoImproprio,
                               QStringLiteral("La base dati non è aperta."));
    }
    return *ctx.DatabaseAperto;
}

// A field is empty when it is NULL or holds the empty text.
inline bool Vuoto(const QVariant& valore)
{
    return !valore.isValid() || valore.isNull() || valore.toString().isEmpty();
}

// The error the rules raise where a lookup finds no row to read.
inline platform::Errore NessunRecord()
{
    return platform::Errore(platform::Errore::NessunRecordCorrente,
                            QStringLiteral("Nessun record corrente."));
}

// A number of the current selection (kept as text) as an integer; an error when it is not one.
inline qlonglong Numero(const QString& testo)
{
    bool ok = false;
    const qlonglong valore = testo.trimmed().toLongLong(&ok);
    if (!ok) {
        throw platform::Errore::Conversione(testo);
    }
    return valore;
}

// True when the statement, run with its parameters, returns at least one row.
inline bool HaRighe(platform::Database& db, const QString& sql, const QVariantList& parametri)
{
    platform::Istruzione istruzione(db, sql);
    istruzione.LegaTutti(parametri);
    return istruzione.Avanza();
}

inline qlonglong Conta(platform::Database& db, const QString& sql, const QVariantList& parametri)
{
    return db.ValoreScalare(sql, parametri).toLongLong();
}

} // namespace rules::interno
