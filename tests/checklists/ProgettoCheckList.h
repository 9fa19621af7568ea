#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include "support/ServiziDiProva.h"
#include "platform/Database.h"
#include "support/DatabaseDiProva.h"

namespace prova {

// Project P1 of operator Z 9001 against the stand-in: activities 10 and 11 on operation 12, 13 on
// operation 15, and another project's activity on operation 99. The stand-in knows 12 and 15.
class ProgettoCheckList
{
public:
    explicit ProgettoCheckList(const QStringList& argomenti = {}) : s(argomenti)
    {
        // Has to come before any SQL: Esegui reaches the database through this context field.
        ctx().DatabaseAperto = base.Cedi();
        ctx().GrupOpe = QStringLiteral("Z");
        ctx().Operatore = QStringLiteral("9001");
        ctx().CodDiret = QStringLiteral("55");
        ctx().AnnGest = QStringLiteral("2018");
        ctx().NumPratica = QStringLiteral("P1");
        ctx().IdAttivita = 10;
        // The form is user, colon, password and a closing at sign; the download tests expect the
        // sign to be gone from the Basic authorization header.
        ctx().CredenzialeServizi = QStringLiteral("utente:segreto@");
        ctx().CartellaDati = s.c->cartella.Percorso() + QStringLiteral("/");
        // Activities 10 and 11 share operation 12, so code that walks the activities must still
        // list it, or ask the server for it, once.
        Esegui("INSERT INTO Corsi (IdAttivita, NumPratica, AnnGest, ProgrAttivita, CodiceCUP, DenCorso, IdOperazione) "
               "VALUES (10, 'P1', '2018', 1, 'CUP10', 'CORSO DI PROVA', 12), "
               "(11, 'P1', '2018', 2, NULL, 'SECONDO', 12), (13, 'P1', '2018', 3, NULL, 'TERZO', 15), "
               "(20, 'P2', '2018', 1, NULL, 'ALTRO', 99)");
        // The order is id, axis, name, amount, start, end, convention. Operation 15 sends null for
        // axis, amount and dates, which the download stores as "-", 0 and, for the start, an empty
        // text.
        s.servizi.CheckList.ImpostaOperazione(
            12, QStringLiteral("#12#,#A12#,#OPERAZIONE DODICI#,#1234.56#,#01/01/2021#,#31/12/2021#,#900#"));
        s.servizi.CheckList.ImpostaOperazione(
            15, QStringLiteral("#15#,#null#,#OPERAZIONE QUINDICI#,#null#,#null#,#null#,#901#"));
    }

    platform::Contesto& ctx() { return s.ctx(); }
    supporto::MessaggiScriptati& messaggi() { return s.c->messaggi; }
    // Dereferenced without a check, so the context must still hold an open database.
    platform::Database& db() { return *ctx().DatabaseAperto; }
    void Esegui(const char* sql) { db().Esegui(QString::fromUtf8(sql)); }
    QVariant Valore(const char* sql) { return db().ValoreScalare(QString::fromUtf8(sql)); }
    // A header of period "R" with the number given.
    void Testata(long id, long numero)
    {
        // The casts are needed because QVariant has no constructor for long, and the call would be
        // ambiguous.
        db().Esegui(QStringLiteral("INSERT INTO OperazioneNumCheckList (IdOperazione, Periodo, NumCheckList, AssePor4, "
                                   "IdConvenzione, Denominazione, ImportoApprovato) VALUES (?, 'R', ?, '-', 1, ?, 0)"),
                    {static_cast<qlonglong>(id), static_cast<qlonglong>(numero),
                     QStringLiteral("OPERAZIONE ") + QString::number(id)});
    }
    // An item of period "R": sequence, code, completeness.
    void Voce(long id, int sequenza, int codice, const char* completa = "N", const char* verifica = "",
              const char* esito = "")
    {
        // The list number is fixed at 77 whatever the header holds, and SchedaCompleta starts as N
        // even for a complete item; tests that need other values run an UPDATE afterwards.
        db().Esegui(
            QStringLiteral("INSERT INTO OperazioneCheckList (IdOperazione, Periodo, CodItem, DescControllo, "
                           "NumSequenzaItem, IdIndice, CodIndice, IdIndicatore, CodIndicatore, NumCheckList, "
                           "CodTipoCheckList, FlagLuogoControllo, Id_Convenzione, Verifica, Esito, Motivazione, "
                           "Raccomandazioni, FlagStampata, FlagBloccante, VoceCompleta, SchedaCompleta) VALUES "
                           "(?, 'R', ?, ?, ?, 1, 'C', 1, 'C01', 77, 'CRE', 'L', 0, ?, ?, '', '', 'N', 'N', ?, 'N')"),
            {static_cast<qlonglong>(id), codice, QStringLiteral("Controllo %1").arg(codice), sequenza,
             QString::fromLatin1(verifica), QString::fromLatin1(esito), QString::fromLatin1(completa)});
    }
    // Every row of a query, its values joined by "|" (NULL as "<NULL>").
    QStringList Righe(const char* sql)
    {
        QStringList righe;
        platform::Istruzione q(db(), QString::fromUtf8(sql));
        // Rows come in the order of the query, so a comparison of several rows needs an ORDER BY.
        while (q.Avanza()) {
            QStringList valori;
            for (int i = 0; i < q.NumeroColonne(); ++i) {
                const QVariant v = q.Valore(i);
                // Keeps NULL apart from an empty text, which leaves nothing between two bars.
                valori << (v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("<NULL>"));
            }
            righe << valori.join(QLatin1Char('|'));
        }
        return righe;
    }
    // The received requests' paths after the base, with their bodies.
    QStringList Richieste() const
    {
        QStringList richieste;
        for (const auto& r : s.servizi.Ricevute()) {
            // Keeps just the last path segment: a request to base/dir/x.jsp with body a=1 becomes
            // "x.jsp a=1".
            richieste << QString::fromStdString(r.percorso).section(QLatin1Char('/'), -1) + QLatin1Char(' ') +
                             QString::fromStdString(r.corpo);
        }
        return richieste;
    }
    QString Archivio(const QString& nome) const
    {
        // An empty name gives the CAR folder itself, which tests use to check that it was not
        // created.
        return QDir(s.c->cartella.Percorso()).filePath(QStringLiteral("CAR/") + nome);
    }

    // Members are built in this order and destroyed in reverse, so the database helper exists
    // before the services and outlives them.
    supporto::DatabaseDiProva base{supporto::Contenuto::SchemaERighe};
    supporto::ServiziDiProva s;
};

} // namespace prova
