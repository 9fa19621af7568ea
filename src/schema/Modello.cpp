/*
 * Writes the empty template database. CreaModello creates the file under a temporary name, has
 * CostruisciSchema build the structure and ScriviRigheModello fill in the starting rows, closes it
 * and moves it into place. The rows need the tables, so the schema must come first; each of the
 * two commits its own transaction. Both also work on a database opened elsewhere.
 */
#include "schema/Modello.h"

#include <filesystem>
#include <system_error>

#include <QFile>
#include <QVariantList>

#include "platform/Errore.h"
#include "schema/Definizioni.h"
#include "schema/Schema.h"
#include "schema/Viste.h"

namespace schema {

namespace {

// Prepares one INSERT and runs it once per row, so each row must give its values in the order of
// campi and as many of them. For TipoGiustif the statement is INSERT INTO "TipoGiustif"
// ("CodTipo", "Descr") VALUES (?, ?). It opens no transaction of its own; the caller's covers it.
void Inserisci(platform::Database& database, const char* tabella, const QStringList& campi,
               const QList<QVariantList>& righe)
{
    QStringList nomi;
    QStringList segnaposto;
    for (const QString& campo : campi) {
        nomi << Identificatore(campo);
        segnaposto << QStringLiteral("?");
    }
    platform::Istruzione inserimento(database, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                   .arg(Identificatore(QLatin1String(tabella)),
                                                        nomi.join(QStringLiteral(", ")),
                                                        segnaposto.join(QStringLiteral(", "))));
    for (const QVariantList& riga : righe) {
        inserimento.LegaTutti(riga);
        inserimento.Esegui();
    }
}

} // namespace

void CostruisciSchema(platform::Database& database)
{
    platform::Transazione transazione(database);
    for (const Tabella* tabella : TutteLeTabelle()) {
        CostruisciTabella(database, *tabella, true);
    }
    for (const Vista& vista : Viste()) {
        CostruisciVista(database, vista);
    }
    // The commit comes after the last stored query, so an error on the way never commits a partial
    // structure.
    transazione.Conferma();
}

void ScriviRigheModello(platform::Database& database)
{
    platform::Transazione transazione(database);

    QList<QVariantList> tipi;
    // The code is the position in the list plus 1: "FATTURA" gets 1, "CEDOLINO" 2, "NOTA DI
    // CREDITO" 4. New descriptions belong at the end, as one put in the middle would shift the
    // codes after it.
    for (qsizetype i = 0; i < DescrizioniTipiGiustificativo.size(); ++i) {
        tipi << QVariantList{int(i + 1), DescrizioniTipiGiustificativo[i]};
    }
    Inserisci(database, "TipoGiustif", {"CodTipo", "Descr"}, tipi);

    Inserisci(database, "Installazione", {"NumInstall"}, {{"1"}});

    // Emptying order of the command-line switch: first the user's own data ("U"), then the loaded
    // base data ("S"), each group children before parents. Reference tables are kept.
    const QStringList utente = {"ChiaviQQPPstampate",
                                "QuoteParteMV",
                                "QuoteParte",
                                "Giustificativi",
                                "Dichiarazioni_Trasmesse",
                                "Dichiarazioni_Stampate",
                                "Conferma_Dichiarazioni",
                                "Rendiconti_Trasmessi",
                                "Rendiconti_Frontespizio_Sez3",
                                "Rendiconti",
                                "VerbaleSvincoloSaldo",
                                "Corsi_Questionario",
                                "Corsi_QuestionarioTab",
                                "Corsi_QuestionarioTabF",
                                "OperazioneCheckList",
                                "OperazioneNumCheckList",
                                "SpeseIter",
                                "RevisoreAnagrafica",
                                "Impostazioni"};
    // Corsi stands after the tables that hang on it, and Operatore closes the list. A table added
    // here must come before the tables it depends on, because its position becomes its deletion
    // number.
    const QStringList base = {"Corsi_Spese_Approvate",
                              "ServiziProgetto",
                              "ServiziDestinatario",
                              "ServiziDiGruppo",
                              "PersoneIscrizioni",
                              "PersoneAnagrafica",
                              "CorsiSintCitt",
                              "CorsiSintEta",
                              "CorsiSintOccup",
                              "CorsiSintSogg",
                              "CorsiSintTitStudio",
                              "CorsiPartner",
                              "Corsi_Exten",
                              "PraticaRata",
                              "VerbaliMonitoraggio",
                              "SportelloDataDetermina",
                              "Corsi",
                              "PartnerCompo",
                              "PartnerOper",
                              "Componenti",
                              "Operatore"};
    QList<QVariantList> catalogo;
    // Numbers start from 1 in each group, so a number has a meaning only together with its letter:
    // QuoteParte gets "U" and 3, Giustificativi "U" and 4, while Corsi gets "S" and 17.
    for (int i = 0; i < utente.size(); ++i) {
        catalogo.append({utente.at(i), "U", i + 1});
    }
    for (int i = 0; i < base.size(); ++i) {
        catalogo.append({base.at(i), "S", i + 1});
    }
    Inserisci(database, "Cat", {"NomeTabella", "TipoTabella", "OrdineCancellazione"}, catalogo);

    // Fictional rows, named as such: the real ones come with the region's reference tables.
    Inserisci(database, "Comuni", {"CodComune", "Denominazione", "Prov", "Cap", "Prefisso"},
              {{"ZZ0001", "COMUNE DI PROVA UNO", "ZZ", "00001", "0001"},
               {"ZZ0002", "COMUNE DI PROVA DUE", "ZZ", "00002", "0002"},
               {"ZZ0003", "COMUNE DI PROVA TRE", "ZY", "00003", "0003"},
               // Six digits, as the region's codes and the exchange file have them: the demo's.
               {"999001", "COMUNE DIMOSTRATIVO UNO", "ZZ", "00001", "0001"},
               {"999002", "COMUNE DIMOSTRATIVO DUE", "ZZ", "00002", "0002"},
               {"999003", "COMUNE DIMOSTRATIVO TRE", "ZY", "00003", "0003"}});
    Inserisci(database, "StatiEsteri", {"DenomStato"}, {{"STATO DI PROVA UNO"}, {"STATO DI PROVA DUE"}});
    Inserisci(database, "Voci_Costo_Istruttoria", {"Cod_MacroVoce", "Cod_VoceCosto", "Descrizione"},
              {{17, 99, "VOCE DI PROVA: COFINANZIAMENTO"},
               {29, 1, "VOCE DI PROVA: PERSONALE"},
               {62, 99, "VOCE DI PROVA: COSTI INDIRETTI A FORFAIT"}});
    Inserisci(database, "DirettiveMultiop", {"CodDiret", "AnnGest"}, {{99, "2099"}});
    // Repeats the pair 99 and "2099" of the DirettiveMultiop row above, so the two rows should
    // change together.
    Inserisci(database, "Periodo_Compilazione_QuestAPL", {"CodDiret", "AnnGest", "AnnoSolare", "Periodo"},
              {{99, "2099", "2099", "2"}});
    Inserisci(database, "Questionario", {"Pk", "Fk_Pk", "Codice", "Descrizione", "Tipo"},
              // Objectives have five-character codes; an action's code begins with its objective's.
              {{1, QVariant(), "1.1.1", "OBIETTIVO DI PROVA UNO", QVariant()},
               {2, 1, "1.1.1.01", "AZIONE DI PROVA UNO A", QVariant()},
               {3, 1, "1.1.1.02", "AZIONE DI PROVA UNO B", QVariant()},
               {4, 1, "1.1.1.99", "Altro (specificare)", "A"},
               {5, QVariant(), "2.1.1", "OBIETTIVO DI PROVA DUE", QVariant()},
               {6, 5, "2.1.1.01", "AZIONE DI PROVA DUE A", QVariant()},
               {7, 5, "2.1.1.02", "AZIONE DI PROVA DUE B", QVariant()},
               {8, 5, "2.1.1.99", "Altro (specificare)", "A"},
               {9, QVariant(), "3.1.1", "OBIETTIVO DI PROVA TRE", QVariant()},
               {10, 9, "3.1.1.01", "AZIONE DI PROVA TRE A", QVariant()},
               {11, 9, "3.1.1.02", "AZIONE DI PROVA TRE B", QVariant()},
               {12, 9, "3.1.1.99", "Altro (specificare)", "A"}});

    // One commit for all the tables above, so the starting rows are kept together or not at all.
    transazione.Conferma();
}

void CreaModello(const QString& percorso, const QString& chiave)
{
    // Built under a temporary name and renamed over the old file only when complete.
    const QString temporaneo = percorso + QStringLiteral(".nuovo");
    // Clears what an interrupted run may have left under this name. The result is ignored, as
    // normally there is nothing to delete.
    QFile::remove(temporaneo);
    try {
        // Declared inside the try block so that the object is already destroyed when the handler
        // deletes the file; Windows does not delete a file that is held open in the ordinary way.
        platform::Database database;
        database.Crea(temporaneo, chiave);
        CostruisciSchema(database);
        ScriviRigheModello(database);
        // The file must be closed before the rename below, for the same reason.
        database.Chiudi();
    } catch (const platform::Errore&) {
        QFile::remove(temporaneo);
        // The caller gets the original error; the file at percorso has not been touched up to this
        // point.
        throw;
    }
    std::error_code errore;
    // std::filesystem::rename replaces an existing target, while QFile::rename refuses to. The
    // form with an error code reports a failure without throwing, so that it can leave as
    // platform::Errore like the other failures here. The wide strings keep accented letters in the
    // path.
    std::filesystem::rename(std::filesystem::path(temporaneo.toStdWString()),
                            std::filesystem::path(percorso.toStdWString()), errore);
    if (errore) {
        // With the move refused, the finished new file is dropped and the error names the target
        // path.
        QFile::remove(temporaneo);
        throw platform::Errore(platform::Errore::ErroreAccessoFile,
                               QStringLiteral("Impossibile scrivere ") + percorso + QStringLiteral(": ") +
                                   QString::fromStdString(errore.message()));
    }
}

} // namespace schema
