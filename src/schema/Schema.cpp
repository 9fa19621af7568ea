#include "schema/Schema.h"

#include <QRegularExpression>
#include <QSet>

#include "platform/Errore.h"
#include "platform/Messaggi.h"

namespace schema {

namespace {

// The definition of a field of a known table, among its own fields or those the upgrade appends.
const Campo& CampoDefinito(const Tabella& tabella, const QString& nome)
{
    if (const Campo* campo = TrovaCampo(tabella, nome)) {
        return *campo;
    }
    throw platform::Errore(platform::Errore::IndiceFuoriIntervallo,
                           QStringLiteral("Campo sconosciuto: ") + nome);
}

bool AggiungiCampi(platform::Contesto& contesto, const char* nomeTabella, const QStringList& campi,
                   const QString& aggiornamento = QString())
{
    try {
        const Tabella* tabella = TrovaTabella(QString::fromLatin1(nomeTabella));
        platform::Database& database = DatabaseAperto(contesto);
        platform::Transazione transazione(database);
        for (const QString& campo : campi) {
            database.Esegui(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                .arg(Identificatore(QLatin1String(nomeTabella)),
                                     SqlCampo(*tabella, CampoDefinito(*tabella, campo))));
        }
        if (!aggiornamento.isEmpty()) {
            database.Esegui(aggiornamento);
        }
        transazione.Conferma();
        return true;
    } catch (const platform::Errore& errore) {
        contesto.messaggi.Mostra(platform::NumeroEDescrizione(errore));
        return false;
    }
}

} // namespace

bool AggiungiCampiPersoneIscrizioni(platform::Contesto& contesto)
{
    return AggiungiCampi(contesto, "PersoneIscrizioni",
                         {"Cognome", "Nome", "DataNascita", "Ritirato", "MotivoRitiro", "DataRitiro",
                          "SostituitoDa", "Sostituisce"});
}

bool AggiungiCampoUditore(platform::Contesto& contesto)
{
    return AggiungiCampi(contesto, "PersoneIscrizioni", {"Uditore"});
}

bool AggiungiCampoDataRichiestaRevisore(platform::Contesto& contesto)
{
    return AggiungiCampi(contesto, "Rendiconti", {"DataRichiestaRevisore"});
}

bool AggiungiCampoRevisoreRegionale(platform::Contesto& contesto)
{
    return AggiungiCampi(contesto, "RevisoreAnagrafica", {"RevisoreRegionale"},
                         QStringLiteral("UPDATE RevisoreAnagrafica SET RevisoreRegionale = 'N'"));
}

bool AggiungiCampiQuoteParte(platform::Contesto& contesto)
{
    return AggiungiCampi(contesto, "QuoteParte",
                         {"ImportoRiconosciuto", "NumDocVidimati", "NumDocVidimatiTotOper"});
}

bool ModificaChiaveSpeseIter(platform::Contesto& contesto)
{
    try {
        platform::Database& database = DatabaseAperto(contesto);
        const Tabella& tabella = *TrovaTabella(QStringLiteral("SpeseIter"));
        platform::Transazione transazione(database);
        // The earlier rows keep the values of the fields the old table has.
        QStringList campi;
        for (const Campo& campo : tabella.campi) {
            const QString nome = QString::fromLatin1(campo.nome);
            if (nome != QLatin1String("StatoAvanzamento") && database.EsisteColonna(tabella.nome, nome)) {
                campi << Identificatore(nome);
            }
        }
        database.Esegui(QStringLiteral("ALTER TABLE SpeseIter RENAME TO SpeseIter_Precedente"));
        CostruisciTabella(database, tabella);
        database.Esegui(QStringLiteral("INSERT INTO SpeseIter (%1, StatoAvanzamento) SELECT %1, 18 "
                                       "FROM SpeseIter_Precedente")
                            .arg(campi.join(QStringLiteral(", "))));
        database.Esegui(QStringLiteral("DROP TABLE SpeseIter_Precedente"));
        transazione.Conferma();
        return true;
    } catch (const platform::Errore& errore) {
        contesto.messaggi.Mostra(platform::NumeroEDescrizione(errore));
        return false;
    }
}

platform::Database& DatabaseAperto(platform::Contesto& contesto)
{
    if (!contesto.DatabaseAperto || !contesto.DatabaseAperto->Aperto()) {
        throw platform::Errore(platform::Database::ErroreUsoImproprio,
                               QStringLiteral("La base dati non è aperta."));
    }
    return *contesto.DatabaseAperto;
}

void CostruisciTabella(platform::Database& database, const Tabella& tabella, bool conAggiunti)
{
    platform::Transazione transazione(database);
    database.Esegui(SqlCreaTabella(tabella, conAggiunti));
    for (const QString& indice : tabella.indici) {
        database.Esegui(indice);
    }
    transazione.Conferma();
}

bool CreaTabella(platform::Contesto& contesto, const QString& nomeTabella)
{
    const Tabella* tabella = TrovaTabella(nomeTabella);
    if (tabella == nullptr) {
        // Table names come from the program, never from outside input.
        throw platform::Errore(platform::Errore::IndiceFuoriIntervallo,
                               QStringLiteral("Tabella sconosciuta: ") + nomeTabella);
    }
    // A failing creation is tried again at most once, and only where debug mode asks for it.
    int tentativiRimasti =
        tabella->fallimento == Fallimento::MessaggioRipresa && contesto.ModalitaDebug() ? 1 : 0;
    for (;;) {
        try {
            CostruisciTabella(DatabaseAperto(contesto), *tabella);
            return true;
        } catch (const platform::Errore& errore) {
            if (tabella->fallimento == Fallimento::Silenzioso) {
                return false;
            }
            contesto.messaggi.Mostra(platform::NumeroEDescrizione(errore));
            if (tentativiRimasti == 0) {
                return false;
            }
            --tentativiRimasti;
            contesto.messaggi.Mostra(QStringLiteral("resume"));
        }
    }
}

bool EsisteTabella(platform::Contesto& contesto, const QString& nome)
{
    try {
        return DatabaseAperto(contesto).EsisteTabella(nome);
    } catch (const platform::Errore& errore) {
        contesto.messaggi.Mostra(QStringLiteral("Errore in EsisteTabella - ") +
                                     platform::NumeroEDescrizione(errore),
                                 platform::Messaggi::TitoloApplicazione, platform::Icona::Critico);
        return false;
    }
}

bool EsisteQuery(platform::Contesto& contesto, const QString& nome)
{
    try {
        return DatabaseAperto(contesto).EsisteVista(nome);
    } catch (const platform::Errore& errore) {
        contesto.messaggi.Mostra(QStringLiteral("Errore in EsisteQuery - ") +
                                     platform::NumeroEDescrizione(errore),
                                 platform::Messaggi::TitoloApplicazione, platform::Icona::Critico);
        return false;
    }
}

void EliminaTabella(platform::Contesto& contesto, const QString& nome)
{
    platform::Database& database = DatabaseAperto(contesto);
    // Only a table goes: a view of the same name is not what the caller asked to delete.
    if (database.EsisteTabella(nome)) {
        database.Esegui(QStringLiteral("DROP TABLE ") + Identificatore(nome));
    }
}

void RiscriviVista(platform::Database& database, const QString& nome, const QString& sql)
{
    const QString creazione = QStringLiteral("CREATE VIEW %1 AS %2").arg(Identificatore(nome), sql);
    // The engine checks the tables and columns a view names only when it is compiled.
    const QString prova = QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(Identificatore(nome));
    // A view that already holds this very text (the start asks for one at every run) is only
    // compiled: writing it again would change nothing and cost the file's flushes.
    if (database.ValoreScalare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?"),
                               {nome}) == QVariant(creazione)) {
        platform::Istruzione compilata(database, prova);
        return;
    }
    platform::Transazione transazione(database);
    // Dropping a view that does not exist fails, as setting the SQL of a missing query does.
    database.Esegui(QStringLiteral("DROP VIEW ") + Identificatore(nome));
    database.Esegui(creazione);
    {
        platform::Istruzione compilata(database, prova);
    }
    transazione.Conferma();
}

bool AggiornaQry(platform::Contesto& contesto, const QString& nome, const QString& sql,
                 QString& erroreAggiornaQry)
{
    try {
        RiscriviVista(DatabaseAperto(contesto), nome, sql);
        return true;
    } catch (const platform::Errore& errore) {
        erroreAggiornaQry = QStringLiteral("Errore in AggiornaQry - ") + platform::NumeroEDescrizione(errore);
        return false;
    }
}

namespace {

// The plain indexes a table's creator makes that the database lacks, among the index names it has
// (kept up to date). A unique index is left out: rows an earlier build wrote might not satisfy it,
// and start-up must not fail on them.
void CreaIndiciMancanti(platform::Database& database, const Tabella& tabella, QSet<QString>& indiciPresenti)
{
    static const QRegularExpression nomeIndice(QStringLiteral("^CREATE INDEX \"([^\"]+)\""));
    for (const QString& indice : tabella.indici) {
        const QRegularExpressionMatch trovato = nomeIndice.match(indice);
        if (!trovato.hasMatch()) {
            continue;
        }
        const QString nome = NomeSenzaMaiuscole(trovato.captured(1));
        if (!indiciPresenti.contains(nome)) {
            database.Esegui(indice);
            indiciPresenti.insert(nome);
        }
    }
}

} // namespace

void CreaCampiMancanti(platform::Database& database)
{
    platform::Transazione transazione(database);
    // The names of the tables and of the indexes the database has, read once rather than one
    // statement for each (this runs at every start).
    QSet<QString> tabellePresenti;
    QSet<QString> indiciPresenti;
    {
        platform::Istruzione elenco(
            database, QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('table', 'index')"));
        while (elenco.Avanza()) {
            (elenco.Testo(0) == QLatin1String("table") ? tabellePresenti : indiciPresenti)
                .insert(NomeSenzaMaiuscole(elenco.Testo(1)));
        }
    }
    for (const Tabella* tabella : TutteLeTabelle()) {
        const QString nomeTabella = QLatin1String(tabella->nome);
        if (!tabellePresenti.contains(NomeSenzaMaiuscole(nomeTabella))) {
            continue;
        }
        // The table's columns, read once rather than once per field.
        QStringList colonne;
        {
            QString nome = nomeTabella;
            nome.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            platform::Istruzione elencoColonne(database, QStringLiteral("PRAGMA table_info(\"%1\")").arg(nome));
            while (elencoColonne.Avanza()) {
                colonne << elencoColonne.Testo(1);
            }
        }
        for (const auto* elenco : {&tabella->campi, &tabella->aggiunti}) {
            for (const Campo& campo : *elenco) {
                const QString nomeCampo = QLatin1String(campo.nome);
                // The schema's field names are plain ASCII, which the engine compares without case.
                if (campo.tipo == Tipo::Contatore || tabella->chiave.contains(nomeCampo) ||
                    colonne.contains(nomeCampo, Qt::CaseInsensitive)) {
                    continue;
                }
                database.Esegui(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                    .arg(Identificatore(nomeTabella), SqlCampo(*tabella, campo)));
            }
        }
        CreaIndiciMancanti(database, *tabella, indiciPresenti);
    }
    transazione.Conferma();
}

} // namespace schema
