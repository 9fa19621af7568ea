/*
 * Widens the code columns of Corsi, of three decode tables and of VerbaleSvincoloSaldo through a
 * fixed sequence of small steps. The public routines run every step through Passo, which turns an
 * engine error into false, and they return at the first false. Key and index changes read the
 * table's stored definition, edit its list of entries and have the table built again; the widening
 * itself goes through EditFLength. The order matters: a decode table loses its key first, then its
 * codes are widened, then the key is built anew. Steps share nothing in memory, as each one reads
 * the structure again from the open database.
 */
#include "schema/AllargamentoCampi.h"

#include <functional>

#include <QRegularExpression>
#include <QStringList>

#include "platform/Errore.h"
#include "platform/FineProgramma.h"
#include "platform/Messaggi.h"
#include "schema/AggiornaStruttura.h"
#include "schema/Definizioni.h"
#include "schema/RicostruzioneTabella.h"
#include "schema/Schema.h"

namespace schema {

namespace {

// Passed as nuovaDimensione for every code. A column already this long gives EsitoPresente, which
// Allarga accepts like a widening.
constexpr int DimensioneCodici = 10;
const QString NomeChiavePrimaria = QStringLiteral("PrimaryKey");

// Runs one step. An engine error stops the routine; in debug mode it first shows "debug" and runs
// the step once more, so that a lasting error cannot repeat without end.
bool Passo(platform::Contesto& contesto, const std::function<void()>& passo)
{
    // Outside debug mode the count is 0 and the first error returns false. In debug mode it is 1:
    // one error shows the message and runs the step again, a second error returns false, so a step
    // runs twice at most.
    int tentativiRimasti = contesto.ModalitaDebug() ? 1 : 0;
    for (;;) {
        try {
            passo();
            return true;
        } catch (const platform::Errore&) {
            if (tentativiRimasti == 0) {
                return false;
            }
            --tentativiRimasti;
            contesto.messaggi.Mostra(QStringLiteral("debug"));
        }
    }
}

int PosizioneCampo(platform::Database& database, const QString& tabella, const QString& campo)
{
    platform::Istruzione info(database, QStringLiteral("PRAGMA table_info(%1)").arg(Identificatore(tabella)));
    while (info.Avanza()) {
        if (info.Testo(1).compare(campo, Qt::CaseInsensitive) == 0) {
            const int posizione = static_cast<int>(info.Intero(0));
            // The search leaves at the match, perhaps with rows still unread, so the read is ended
            // here. SQLite refuses to drop a table while another statement of the connection is
            // still reading, and the rebuild that follows drops one.
            info.Reimposta();
            return posizione;
        }
    }
    throw ElementoNonTrovato(campo);
}

// Has two ways to fail. A missing field throws platform::Errore, which Passo catches and turns
// into a quiet stop; EsitoErrore from EditFLength shows the message below and ends the program.
void Allarga(platform::Contesto& contesto, const QString& tabella, const QString& campo)
{
    platform::Database& database = DatabaseAperto(contesto);
    const int posizione = PosizioneCampo(database, tabella, campo);
    if (EditFLength(contesto, campo, posizione, DimensioneCodici, tabella, database) != EsitoErrore) {
        return;
    }
    contesto.ChiudiSplashSeVisibile();
    contesto.messaggi.Mostra(
        QStringLiteral("Errore in aggiornamento tabella ") + tabella +
            QStringLiteral(", modifica del campo '") + campo +
            QStringLiteral("'. Impossibile continuare. Contattare il servizio di assistenza "
                           "K.M.V. riportando questo messaggio."),
        QStringLiteral("PELVAN"), platform::Icona::Critico);
    throw platform::FineProgramma{1,
                                  QStringLiteral("allargamento di %1.%2 non riuscito").arg(tabella, campo)};
}

// Deletes the table's index of that name: a separate index, or the table's named key, which only
// a rebuild of the table can take away.
void EliminaIndice(platform::Database& database, const QString& tabella, const QString& indice)
{
    // The indexes that SQLite makes by itself for a key or a unique constraint have no sql text
    // and cannot be dropped, so they are left out here and handled through the table definition.
    const QVariant separato = database.ValoreScalare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                       "AND tbl_name = ? COLLATE NOCASE AND name = ? COLLATE NOCASE"),
        {tabella, indice});
    if (separato.isValid()) {
        database.Esegui(QStringLiteral("DROP INDEX ") + Identificatore(separato.toString()));
        return;
    }
    DefinizioneTabella definizione = LeggiDefinizione(database, tabella);
    for (int i = 0; i < definizione.voci.size(); ++i) {
        // Only a constraint written with CONSTRAINT and a name can match. A key declared without a
        // name falls through to the error below.
        if (NomeVincolo(definizione.voci.at(i)).compare(indice, Qt::CaseInsensitive) == 0) {
            definizione.voci.removeAt(i);
            RicostruisciTabella(database, definizione);
            return;
        }
    }
    throw ElementoNonTrovato(indice);
}

// Builds the key named PrimaryKey over the fields; a key field must then hold a value.
void CostruisciChiavePrimaria(platform::Database& database, const QString& tabella, const QStringList& campi)
{
    static const QRegularExpression nonNullo(QStringLiteral("\\bNOT\\s+NULL\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    DefinizioneTabella definizione = LeggiDefinizione(database, tabella);
    QStringList identificatori;
    for (const QString& campo : campi) {
        const int indice = IndiceVoceColonna(definizione.voci, campo);
        // A missing field throws before the table is touched, since the rebuild starts only after
        // the loop.
        if (indice < 0) {
            throw ElementoNonTrovato(campo);
        }
        // SQLite lets NULL into the fields of a primary key unless the column is INTEGER PRIMARY
        // KEY or says NOT NULL, so the condition is added to the column itself. A row holding NULL
        // there then makes the rebuild fail.
        if (!definizione.voci.at(indice).contains(nonNullo)) {
            definizione.voci[indice] += QStringLiteral(" NOT NULL");
        }
        identificatori << Identificatore(campo);
    }
    // Table constraints must follow the columns, so the key goes last. For Misura the entry reads
    // CONSTRAINT "PrimaryKey" PRIMARY KEY ("CodAsse", "CodMisura", "AnnGest"). A table takes only
    // one primary key, so the old one must be gone by now.
    definizione.voci << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)")
                            .arg(Identificatore(NomeChiavePrimaria),
                                 identificatori.join(QStringLiteral(", ")));
    RicostruisciTabella(database, definizione);
}

} // namespace

void ModificaCodiciAsseMisuraAzione(platform::Contesto& contesto)
{
    // The engine keeps no unenforced relations between Corsi and the decode tables, so there are
    // none to delete before the widening and none to build after it.
    const QString corsi = QStringLiteral("Corsi");
    // When CorsiCodObiet is not there, EliminaIndice throws and the routine ends here, before any
    // widening.
    if (!Passo(contesto,
               [&] { EliminaIndice(DatabaseAperto(contesto), corsi, QStringLiteral("CorsiCodObiet")); })) {
        return;
    }
    for (const QString& campo :
         {QStringLiteral("CodAsse"), QStringLiteral("CodMisura"), QStringLiteral("CodAzione")}) {
        if (!Passo(contesto, [&] { Allarga(contesto, corsi, campo); })) {
            return;
        }
    }

    // The two lists differ on purpose: AnnGest is part of each key but is not a code, so it is not
    // widened.
    struct Decodifica
    {
        QString tabella;
        QStringList codici; // widened, in this order
        QStringList chiave;
    };
    const Decodifica decodifiche[] = {
        {QStringLiteral("Asse"),
         {QStringLiteral("CodAsse")},
         {QStringLiteral("CodAsse"), QStringLiteral("AnnGest")}},
        {QStringLiteral("Misura"),
         {QStringLiteral("CodAsse"), QStringLiteral("CodMisura")},
         {QStringLiteral("CodAsse"), QStringLiteral("CodMisura"), QStringLiteral("AnnGest")}},
        {QStringLiteral("Azione"),
         {QStringLiteral("CodAsse"), QStringLiteral("CodMisura"), QStringLiteral("CodAzione")},
         {QStringLiteral("CodAsse"), QStringLiteral("CodMisura"), QStringLiteral("CodAzione"),
          QStringLiteral("AnnGest")}},
    };
    for (const Decodifica& decodifica : decodifiche) {
        if (!Passo(contesto, [&] {
                EliminaIndice(DatabaseAperto(contesto), decodifica.tabella, NomeChiavePrimaria);
            })) {
            return;
        }
        for (const QString& campo : decodifica.codici) {
            if (!Passo(contesto, [&] { Allarga(contesto, decodifica.tabella, campo); })) {
                return;
            }
        }
        if (!Passo(contesto, [&] {
                CostruisciChiavePrimaria(DatabaseAperto(contesto), decodifica.tabella, decodifica.chiave);
            })) {
            return;
        }
    }
}

// Needs no key steps, because EditFLength carries the table's key over.
void ModificaCodiciVerbaleSvincoloSaldo(platform::Contesto& contesto)
{
    for (const QString& campo :
         {QStringLiteral("CodAsse"), QStringLiteral("CodMisura"), QStringLiteral("CodAzione")}) {
        if (!Passo(contesto, [&] { Allarga(contesto, QStringLiteral("VerbaleSvincoloSaldo"), campo); })) {
            return;
        }
    }
}

} // namespace schema
