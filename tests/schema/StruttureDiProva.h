#pragma once

#include <algorithm>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantMap>

#include "platform/Database.h"
#include "schema/Definizioni.h"
#include "schema/Schema.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

namespace prova {

// Changes a copy of a table's definition into the form an older file holds.
using Modifica = std::function<void(schema::Tabella&)>;

// Builds every table of the program as a file of an older structure had it: the tables named in
// assenti are left out, and each table named in modifiche is built from its changed copy.
inline void CostruisciStruttura(platform::Database& database, const QStringList& assenti = {},
                                const std::map<QString, Modifica>& modifiche = {})
{
    platform::Transazione transazione(database);
    for (const schema::Tabella* tabella : schema::TutteLeTabelle()) {
        const QString nome = QString::fromLatin1(tabella->nome);
        if (assenti.contains(nome)) {
            continue;
        }
        schema::Tabella copia = *tabella;
        if (const auto trovata = modifiche.find(nome); trovata != modifiche.end()) {
            trovata->second(copia);
        }
        schema::CostruisciTabella(database, copia, true);
    }
    transazione.Conferma();
}

// A modification that leaves the named fields out.
inline Modifica SenzaCampi(const QStringList& campi)
{
    return [campi](schema::Tabella& tabella) {
        for (auto* elenco : {&tabella.campi, &tabella.aggiunti}) {
            std::erase_if(*elenco, [&](const schema::Campo& campo) {
                return campi.contains(QString::fromLatin1(campo.nome));
            });
        }
    };
}

// A row of the table that its checks accept: the given values, "X" in the other text fields, 1 in
// the numbers, a date in the dates. Only the columns the file's table has are written.
inline void InserisciRiga(platform::Database& database, const QString& tabella,
                          const QVariantMap& valori = {})
{
    const schema::Tabella* definita = schema::TrovaTabella(tabella);
    ASSERT_NE(definita, nullptr);
    QStringList nomi;
    QStringList segnaposto;
    QVariantList riga;
    for (const auto* elenco : {&definita->campi, &definita->aggiunti}) {
        for (const schema::Campo& campo : *elenco) {
            const QString nome = QString::fromLatin1(campo.nome);
            if (!database.EsisteColonna(tabella, nome)) {
                continue;
            }
            nomi << schema::Identificatore(nome);
            segnaposto << QStringLiteral("?");
            if (valori.contains(nome)) {
                riga << valori.value(nome);
            } else if (campo.tipo == schema::Tipo::Testo || campo.tipo == schema::Tipo::Memo) {
                riga << QStringLiteral("X");
            } else if (campo.tipo == schema::Tipo::Data) {
                riga << QDate(2024, 3, 15);
            } else {
                riga << 1;
            }
        }
    }
    database.Esegui(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(schema::Identificatore(tabella), nomi.join(QLatin1Char(',')),
                             segnaposto.join(QLatin1Char(','))),
                    riga);
}

// The columns of a table, in order, and the declared type of one of them.
inline QStringList Colonne(platform::Database& database, const QString& tabella)
{
    QStringList colonne;
    platform::Istruzione info(database,
                              QStringLiteral("PRAGMA table_info(%1)").arg(schema::Identificatore(tabella)));
    while (info.Avanza()) {
        colonne << info.Testo(1);
    }
    return colonne;
}

inline QString TipoDichiarato(platform::Database& database, const QString& tabella, const QString& campo)
{
    platform::Istruzione info(database,
                              QStringLiteral("PRAGMA table_info(%1)").arg(schema::Identificatore(tabella)));
    while (info.Avanza()) {
        if (info.Testo(1) == campo) {
            const QString tipo = info.Testo(2);
            info.Reimposta();
            return tipo;
        }
    }
    return QStringLiteral("<campo mancante>");
}

inline bool Riuscita(platform::Database& database, const QString& sql, const QVariantList& parametri = {})
{
    try {
        database.Esegui(sql, parametri);
        return true;
    } catch (const platform::Errore&) {
        return false;
    }
}

// A context whose open database is a file in a temporary folder, built by the test.
struct BaseSuFile
{
    explicit BaseSuFile(const QStringList& argomenti = {}) : contesto(argomenti), percorso(db.Percorso()) {}
    // Hands the database over to the context, as the start-up does after opening it.
    void Consegna()
    {
        contesto->DatabaseAperto = db.Cedi();
        contesto->PercorsoDatabase = percorso;
    }
    platform::Database& Db() { return contesto->DatabaseAperto ? *contesto->DatabaseAperto : db.db(); }
    QString CopiaLavoro() { return contesto->PercorsoInCartellaProgramma(QStringLiteral("TORVEXIN.tmp")); }
    const std::vector<supporto::MessaggioMostrato>& Messaggi() { return contesto.messaggi.Mostrati(); }

    supporto::DatabaseDiProva db;
    supporto::ContestoDiProva contesto;
    QString percorso;
};

} // namespace prova
