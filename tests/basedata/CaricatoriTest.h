#pragma once

#include <memory>
#include <ostream>

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include "basedata/Caricamento.h"
#include "platform/TestoAnsi.h"
#include "schema/Modello.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

// Readable failures for texts.
inline void PrintTo(const QString& testo, std::ostream* os)
{
    *os << '"' << testo.toStdString() << '"';
}

namespace supporto {

// One delimited base-data line: "#a#,#b#,...".
inline QString Riga(const QStringList& campi)
{
    return QLatin1Char('#') + campi.join(QStringLiteral("#,#")) + QLatin1Char('#');
}

// Records what a loader shows on the start-up form.
class AvanzamentoRegistrato : public basedata::AvanzamentoCaricamento
{
public:
    void File(const QString& percorso) override { file = percorso; }
    void Tabella(const QString& nome) override { tabella = nome; }
    void TestoRecord(const QString& testo) override { record = testo.toInt(); }
    void Avanza() override { ++valore; }
    int ValoreBarra() const override { return valore; }
    int MassimoBarra() const override { return massimo; }
    void MostraAttesa(bool visibile) override { attese += visibile ? 1 : 0; }

    QString file;
    QString tabella;
    int record = -1;
    int valore = 0;
    int massimo = 1000000;
    int attese = 0;
};

// A database built from the schema, handed to a fresh context, a run over it and a folder for
// the base-data files.
class FixtureCaricatori : public ::testing::Test
{
protected:
    explicit FixtureCaricatori(const QStringList& argomenti = {}) : c(argomenti)
    {
        c->DatabaseAperto = base.Cedi();
        corsa = std::make_unique<basedata::CorsaCaricamento>(
            basedata::CorsaCaricamento{c.ctx(), avanzamento, QString(), QString(), QString()});
    }

    platform::Database& db() { return *c->DatabaseAperto; }

    // Writes the lines as a windows-1252 file with CR LF line ends and gives its path.
    QString File(const QString& nome, const QStringList& righe)
    {
        const QString percorso = cartella.filePath(nome);
        platform::TestoAnsi::ScriviRighe(percorso, righe);
        return percorso;
    }

    QVariant Valore(const QString& sql, const QVariantList& parametri = {})
    {
        return db().ValoreScalare(sql, parametri);
    }
    qlonglong Conta(const QString& tabella)
    {
        return Valore(QStringLiteral("SELECT count(*) FROM ") + tabella).toLongLong();
    }
    // Every row of a table as text, in rowid order, to compare a table before and after.
    QStringList Righe(const QString& tabella)
    {
        QStringList righe;
        platform::Istruzione s(db(), QStringLiteral("SELECT * FROM ") + tabella +
                                         QStringLiteral(" ORDER BY rowid"));
        while (s.Avanza()) {
            QStringList valori;
            for (int i = 0; i < s.NumeroColonne(); ++i) {
                const QVariant v = s.Valore(i);
                valori << (v.isValid() ? v.toString() : QStringLiteral("<NULL>"));
            }
            righe << valori.join(QLatin1Char('|'));
        }
        return righe;
    }

    ContestoDiProva c;
    DatabaseDiProva base{supporto::Contenuto::Schema};
    AvanzamentoRegistrato avanzamento;
    std::unique_ptr<basedata::CorsaCaricamento> corsa;
    QTemporaryDir cartella;
};

} // namespace supporto
