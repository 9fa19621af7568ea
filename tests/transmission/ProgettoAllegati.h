/*
 * Builds a program context around a prepared test database and offers the helpers that fill it and
 * read back the files written from it. The constructor hands the database to the context, sets the
 * session fields and inserts rows with the same keys, so that lookups by operator, project or
 * activity find them. Derived fixtures and tests then add documents and shares. On the output
 * side, raw bytes are decoded into records, filtered by kind or compared with a stored file.
 */
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <QVariantList>

#include "platform/Database.h"
#include "platform/TestoAnsi.h"
#include "schema/Modello.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"
#include "support/FileDiProva.h"

namespace prova {

// Project 2016/45 of call 40-2016 of operator A 123, installation 7, declaration period 1 of 2024
// in a call of two periods, with its single activity 501 and everything the two attachments read
// but the documents and shares, which each test adds. Today is 20/07/2024.
class ProgettoAllegati
{
public:
    explicit ProgettoAllegati(const QStringList& argomenti = {},
                              const QString& ini = QStringLiteral("[BaseDati]\nDatabase=\n"))
        : c(argomenti, ini)
    {
        // This has to come before the first Esegui, because db() dereferences the context's open
        // database and the inserts below go through it.
        c->DatabaseAperto = base.Cedi();
        // A fixed clock keeps the dates taken from the context the same on whatever day the tests
        // run.
        c->Adesso = [] { return QDateTime(QDate(2024, 7, 20), QTime(10, 0)); };
        c->GrupOpe = QStringLiteral("A");
        c->Operatore = QStringLiteral("123");
        c->DenominazioneOperatore = QStringLiteral("ENTE DI PROVA ORVALDA");
        c->IndirizzoEMail = QStringLiteral("ente@prova.example");
        c->CodDiret = QStringLiteral("40");
        c->AnnGest = QStringLiteral("2016");
        c->NumPratica = QStringLiteral("2016/45");
        c->IdAttivita = 501;
        c->AnnoSolare = QStringLiteral("2024");
        c->Periodo = QStringLiteral("1");
        c->CodAsse = QStringLiteral("E1");
        c->CodMisura = QStringLiteral("2");
        c->CodAzione = QStringLiteral("1");

        // An UPDATE changes only rows that exist, so this relies on the installation row that
        // comes with the SchemaERighe content.
        Esegui("UPDATE Installazione SET NumInstall = '7'");
        Esegui(
            "INSERT INTO Operatore (GrupOpe, Operatore, Denominazione, TipoOper, CodComSL, CAPSL, IndirSL, "
            "PrefSL, TelSL, PrefFaxSL, FaxSL, RiferimentoSL, EmailSL, ContIntCCSL, ContNumCCSL, ABIBancaSL, "
            "ContDesBancaSL, CABBancaSL, ContAgeSL, ContIndirAgeSL) VALUES ('A', 123, 'ENTE DI PROVA "
            "ORVALDA', 'EF', 'ZZ0001', '00001', 'VIA DELLE PROVE 1', '0001', '234567', '0001', '234568', "
            "'MARIO ROSSI', 'sede@prova.example', 'ENTE DI PROVA ORVALDA', '000012345678', '01234', "
            "'BANCA DI PROVA', '05678', 'AGENZIA 3', 'PIAZZA DEL CONTO 2')");
        // The keys repeat the context fields set above: operator A 123, call 40 of 2016, project
        // 2016/45, activity 501. Change them together, or queries built from the context will no
        // longer find this row. Operation 9001 is the one that check-list rows refer to.
        Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, DenCorso, "
               "ProgrAttivita, AnnoInizio, ProgrAccorp, DataInizio, DataFine, NumDetermina, DataDetermina, "
               "ProgrConvenzione, NumProtAtto, DataProtAtto, Sportello, IdOperazione, DataStampa, "
               "CausaleSoppressione, DataSoppressione, RendGiorni, CodAsse, CodMisura, CodAzione) VALUES "
               "(501, 'A', 123, 40, '2016', '2016/45', 'CORSO DI PROVA', 1, 2016, 0, '2016-09-01', "
               "'2017-06-30', '123/2016', '05/03/2016', 7, 'PR 45', '12/04/2016', 1, 9001, '18/07/2024', 3, "
               "'2017-01-10', 100, 'E1', '2', '1')");
        Esegui("INSERT INTO Periodi_Dichiarazione (CodDiret, AnnGest, Periodo) VALUES (40, '2016', 1), "
               "(40, '2016', 2)");
    }

    platform::Database& db() { return *c->DatabaseAperto; }
    void Esegui(const char* sql, const QVariantList& parametri = {})
    {
        // The literals are read as UTF-8, so accented letters in a statement keep their value.
        db().Esegui(QString::fromUtf8(sql), parametri);
    }
    QVariant Valore(const char* sql) { return db().ValoreScalare(QString::fromUtf8(sql)); }

    // A document of operator A 123; the columns not given stay NULL.
    void Documento(const QString& progr, int tipo, const QVariantList& valori = {})
    {
        QVariantList riga = {progr, tipo};
        riga += valori;
        // The statement has twelve placeholders: the number, the type and up to ten values in
        // column order. A document given three values starts with five entries, so seven NULLs are
        // added. To skip a column in the middle, pass an empty QVariant in its place.
        while (riga.size() < 12) {
            riga << QVariant();
        }
        Esegui(
            "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, NumFattura, "
            "Data, Descrizione, Riferimento, DataQuietanza, ImponibileTotEuro, IVATotEuro, "
            "ImportoTotaleEuro, CodPag, Accredito_ProgrGiustificativo) VALUES ('A', 123, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?)",
            riga);
    }
    // A share of a document on activity 501 (or the one given).
    void Quota(const QString& progr, int macroVoce, int voce, double importo, const QString& periodo,
               const QVariant& riconosciuto = QVariant(), const QVariant& vidimati = QVariant(),
               qlonglong attivita = 501)
    {
        // The activity is the last argument, because it has a default, but the second placeholder;
        // keep the list below in column order. Recognised amount and stamped-document number stay
        // NULL unless given.
        Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
               "Cod_VoceCosto, QuotaParteEuro, PeriodoStampato, ImportoRiconosciuto, NumDocVidimati) VALUES "
               "('A', 123, ?, ?, ?, ?, ?, ?, ?, ?)",
               {progr, attivita, macroVoce, voce, importo, periodo, riconosciuto, vidimati});
    }

    QString Percorso(const QString& nome) { return c.cartella.File(nome); }
    QByteArray Byte(const QString& nome) { return supporto::LeggiByte(Percorso(nome)); }
    // The records of an attachment, each as its list of fields.
    QList<QStringList> Record(const QString& nome)
    {
        QList<QStringList> record;
        const QString testo = platform::TestoAnsi::Decodifica(Byte(nome));
        for (const QString& riga : testo.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            // Dropping the first and last character removes the outer # signs, and the rest is cut
            // at the inner separators. For example, #A#,##,#B# becomes A#,##,#B and then the three
            // fields A, empty and B. A field holding CR LF or the separator itself would break
            // this reading.
            record << riga.mid(1, riga.size() - 2).split(QStringLiteral("#,#"));
        }
        return record;
    }
    // The records of one kind.
    QList<QStringList> DiTipo(const QString& nome, const QString& tipo)
    {
        QList<QStringList> scelti;
        for (const QStringList& campi : Record(nome)) {
            // The kind is the first field of a record; value(0) gives an empty string instead of
            // failing if there is none.
            if (campi.value(0) == tipo) {
                scelti << campi;
            }
        }
        return scelti;
    }
    // Compares an attachment with its expected bytes; a different one is kept beside the test
    // program as <name>.ottenuto, to be looked at.
    void ConfrontaConAtteso(const QString& nome)
    {
        const QByteArray ottenuto = Byte(nome);
        // Raw bytes are compared, not decoded text, so a change of encoding or line ends counts as
        // a difference too. ADD_FAILURE does not stop the test, and later checks still run.
        if (ottenuto != supporto::LeggiByte(QStringLiteral(ORVALDA_CARTELLA_ATTESI "/") + nome)) {
            const QString copia = QCoreApplication::applicationDirPath() + QLatin1Char('/') + nome +
                                  QStringLiteral(".ottenuto");
            supporto::ScriviByte(copia, ottenuto);
            ADD_FAILURE() << nome.toStdString() << " differs from the expected file; written "
                          << copia.toStdString();
        }
    }

    // The files of the program folder other than the settings and the registry store.
    QStringList FileCartella()
    {
        QStringList file = QDir(c.cartella.Percorso()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        file.removeAll(QStringLiteral("TORVEXIN.ini"));
        file.removeAll(QStringLiteral("registro.conf"));
        return file;
    }

    // Members are built in declaration order, and the constructor's body runs after both, so base
    // is ready when it gives up its database. Through c-> one reaches the program context, through
    // c. the test helper with its folder and messages.
    supporto::ContestoDiProva c;
    supporto::DatabaseDiProva base{supporto::Contenuto::SchemaERighe};
};

} // namespace prova
