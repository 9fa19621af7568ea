/*
 * Brings the tables of an open database to the structure the program expects. AggiornaStrutturaDB,
 * AggiornaTabelle and AggiornaRevisori walk through ordered steps, most of which run only when a
 * table, field or query is found missing, so an interrupted upgrade can resume at the next run.
 * AddField adds a column; EditFLength and ImpostaPredefinitoPeriodoStampato change one by reading
 * the table's definition, replacing an entry and rebuilding the table. Ordinary failures are shown
 * and returned as a result, while AggiungiConCopia and CreaTabellaCheckList end the program by
 * throwing FineProgramma.
 */
#include "schema/AggiornaStruttura.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/FineProgramma.h"
#include "platform/Messaggi.h"
#include "schema/AggiornaQuery.h"
#include "schema/Definizioni.h"
#include "schema/RicostruzioneTabella.h"
#include "schema/Schema.h"

namespace schema {

namespace {

const QString TitoloCheckList = QStringLiteral("PELVAN");
const QString TitoloAggiunta = QStringLiteral("Nuovo TAVRUNE");

// Translates a field type code into the schema's own type. Valuta, Singolo and Doppio all become
// Doppio, so the distinction between them is lost. An unknown code gives nullopt, which AddField
// turns into a type mismatch error.
std::optional<Tipo> TipoDaCodice(int codice)
{
    switch (codice) {
    case TipoCampo::SiNo:
        return Tipo::SiNo;
    case TipoCampo::Byte:
        return Tipo::Byte;
    case TipoCampo::Intero:
        return Tipo::Intero;
    case TipoCampo::Lungo:
        return Tipo::Lungo;
    case TipoCampo::Valuta:
    case TipoCampo::Singolo:
    case TipoCampo::Doppio:
        return Tipo::Doppio;
    case TipoCampo::Data:
        return Tipo::Data;
    case TipoCampo::Testo:
        return Tipo::Testo;
    case TipoCampo::Memo:
        return Tipo::Memo;
    default:
        return std::nullopt;
    }
}

// Index in voci of the column that stands at posizione among the columns; -1 past the last.
int IndiceColonnaAlPosto(const QStringList& voci, int posizione)
{
    // Entries for which NomeColonna gives an empty name are not columns and are left out of the
    // count, so index and place can differ. With the entries A, a nameless one, and B, place 1 is
    // index 2.
    int colonna = 0;
    for (int i = 0; i < voci.size(); ++i) {
        if (!NomeColonna(voci.at(i)).isEmpty()) {
            if (colonna == posizione) {
                return i;
            }
            ++colonna;
        }
    }
    return -1;
}

// Moves the column definition at indice so that it stands at posizione among the columns.
void SpostaColonna(QStringList& voci, int indice, int posizione)
{
    const QString voce = voci.takeAt(indice);
    // The place is counted after the entry has been taken out. Moving N from index 3 of A, B, C, N
    // to place 1 finds B at index 1 and gives A, N, B, C. When no remaining column stands at that
    // place the entry goes back to its old index, so a column just appended stays last.
    const int destinazione = IndiceColonnaAlPosto(voci, posizione);
    voci.insert(destinazione < 0 ? indice : destinazione, voce);
}

// The arguments of AddField that vary from field to field. A null QVariant leaves AddField's own
// choice: size 0, empty text refused, no default.
struct CampoAggiunto
{
    const char* nome;
    int tipo;
    QVariant dimensione;
    QVariant vuotoAmmesso;
    QVariant predefinito;
};

// Adds the fields to the table through a work copy of the database file, so that a failure puts
// the file back as it was before the program ends.
void AggiungiConCopia(platform::Contesto& contesto, const char* nomeTabella,
                      const std::vector<CampoAggiunto>& campi, const QString& prefisso)
{
    const QString copia = contesto.PercorsoInCartellaProgramma(NomeCopiaLavoro);
    QString percorso;
    bool copiaFatta = false;
    QString descrizione;
    try {
        platform::Database& database = DatabaseAperto(contesto);
        percorso = database.Percorso();
        // The database is closed while its file is copied, so the copy is taken from a file this
        // connection is not writing to, and reopened before the fields are added.
        database.Chiudi();
        platform::FileSicuro::Copia(percorso, copia, contesto.SondaFile, true);
        // Set only once Copia has returned; the recovery below relies on it to know that the copy
        // holds this database's content.
        copiaFatta = true;
        database.Riapri();
        bool riuscita = true;
        {
            // The transaction undoes the fields already added; the copy stands behind it.
            platform::Transazione transazione(database);
            for (const CampoAggiunto& campo : campi) {
                // AddField shows its own database errors and does not throw them, so failure is
                // read from its result. EsitoPresente counts as success: a field that is already
                // there does not stop the others. AddField opens a transaction of its own inside
                // this one.
                if (AddField(contesto, QString::fromLatin1(campo.nome), campo.tipo, campo.dimensione, 0,
                             false, campo.vuotoAmmesso, campo.predefinito, QString::fromLatin1(nomeTabella),
                             database, true) == EsitoErrore) {
                    riuscita = false;
                    break;
                }
            }
            // Without Conferma the fields added so far are undone when the block is left, which
            // happens before the file is closed and replaced further down.
            if (riuscita) {
                transazione.Conferma();
            }
        }
        if (riuscita) {
            // The copy is dropped only after the fields are confirmed. This is the one normal way
            // out; each path that gets past it ends in the throw at the bottom.
            QFile::remove(copia);
            return;
        }
    } catch (const platform::Errore& errore) {
        // When a field failed inside AddField no exception arrives here and descrizione stays
        // empty, because AddField has already shown the cause. The message below then carries only
        // the prefix and the notice that the program will end.
        descrizione = errore.Descrizione();
    }

    contesto.ChiudiSplashSeVisibile();
    contesto.messaggi.Mostra(prefisso + descrizione + QStringLiteral(" il programma sarà terminato."),
                             TitoloAggiunta, platform::Icona::Critico);
    QString motivo =
        QStringLiteral("aggiunta di campi alla tabella %1 non riuscita").arg(QLatin1String(nomeTabella));
    // The connection must let go of the file before the copy can take its place.
    if (contesto.DatabaseAperto) {
        contesto.DatabaseAperto->Chiudi();
    }
    // Only a copy taken by this run goes back: one left by an earlier run is not this file's content.
    if (copiaFatta) {
        try {
            // Copied beside the database and renamed over it in one step: never a moment without it.
            platform::FileSicuro::OpzioniSostituzione opzioni;
            opzioni.sposta = true;
            opzioni.soloProprietario = true;
            opzioni.sonda = contesto.SondaFile;
            platform::FileSicuro::Sostituisci(copia, percorso, opzioni);
            contesto.DatabaseAperto->Riapri();
        } catch (const platform::Errore& errore) {
            // A failed restore does not hide the first failure: it is added to the reason together
            // with the path of the copy, from which the content can still be recovered by hand.
            motivo += QStringLiteral("; ripristino da %1 o riapertura non riusciti: %2")
                          .arg(copia, errore.Descrizione());
        }
    }
    throw platform::FineProgramma{1, motivo};
}

// Creates a check-list table that cannot be opened; the program ends when that fails.
void CreaTabellaCheckList(platform::Contesto& contesto, const QString& nome)
{
    // Creation is tried only when the table cannot be opened, and a successful creation returns
    // just like a table that was already there.
    if (TabellaApribile(contesto, nome) || CreaTabella(contesto, nome)) {
        return;
    }
    contesto.ChiudiSplashSeVisibile();
    contesto.messaggi.Mostra(
        QStringLiteral("Errore nella creazione della tabella ") + nome +
            QStringLiteral(". Contattare il servizio di assistenza K.M.V. riportando questo "
                           "messaggio."),
        TitoloCheckList, platform::Icona::Critico);
    throw platform::FineProgramma{1, QStringLiteral("creazione della tabella %1 non riuscita").arg(nome)};
}

// Creates the table when it cannot be opened; false when the creation fails (its message shown).
bool CreaSeNonApribile(platform::Contesto& contesto, const char* nome)
{
    const QString tabella = QString::fromLatin1(nome);
    return TabellaApribile(contesto, tabella) || CreaTabella(contesto, tabella);
}

} // namespace

bool TabellaApribile(platform::Contesto& contesto, const QString& nome)
{
    try {
        platform::Istruzione lettura(DatabaseAperto(contesto),
                                     QStringLiteral("SELECT * FROM ") + Identificatore(nome));
        // The first step makes the engine really read the table. Its result is ignored, so an
        // empty table counts as one that can be opened.
        lettura.Avanza();
        return true;
    } catch (const platform::Errore&) {
        // A table that cannot be read is treated as missing, with no message.
        return false;
    }
}

bool EsisteCampo(platform::Contesto& contesto, const QString& tabella, const QString& campo)
{
    // LIMIT 0 gives the column names without reading rows, and names are compared without regard
    // to case. AggiornaTabelle and AggiornaRevisori rely on this working for stored queries too,
    // when they test whether a query already has a certain column.
    try {
        // The names of the result's columns: a stored query may stand in place of a table.
        platform::Istruzione lettura(DatabaseAperto(contesto),
                                     QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(Identificatore(tabella)));
        for (int colonna = 0; colonna < lettura.NumeroColonne(); ++colonna) {
            if (lettura.NomeColonna(colonna).compare(campo, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    } catch (const platform::Errore&) {
        // A missing table or query means a missing field, with no message.
        return false;
    }
}

// Adds one column and answers EsitoFatto, EsitoPresente when the column already exists, or
// EsitoErrore after showing a message. A platform::Errore does not reach the caller, so the result
// must be checked. A posizione of 0 leaves the new column at the end, so it cannot be used to ask
// for the first place.
std::uint8_t AddField(platform::Contesto& contesto, const QString& nomeCampo, int tipo,
                      const QVariant& dimensione, int posizione, bool richiesto, const QVariant& vuotoAmmesso,
                      const QVariant& predefinito, const QString& tabella, platform::Database& database,
                      bool ritornaSeEsiste)
{
    try {
        if (!database.EsisteTabella(tabella)) {
            contesto.ChiudiSplashSeVisibile();
            contesto.messaggi.Mostra(
                QStringLiteral("AddField - tabella ") + tabella + QStringLiteral(" non presente nel db ") +
                    QDir::toNativeSeparators(database.Percorso()) +
                    QStringLiteral("\r\n\r\nImpossibile aggiungere il campo ") + nomeCampo + QLatin1Char('.'),
                QStringLiteral("Aggiunta campo"), platform::Icona::Critico);
            return EsitoErrore;
        }
        // A field that is there keeps its values, whether or not the caller asked to return at once.
        Q_UNUSED(ritornaSeEsiste);
        if (database.EsisteColonna(tabella, nomeCampo)) {
            return EsitoPresente;
        }
        const std::optional<Tipo> tipoCampo = TipoDaCodice(tipo);
        if (!tipoCampo) {
            // Caught at the end of this same routine, so an unsupported type is shown like a
            // database error and gives EsitoErrore.
            throw platform::Errore(platform::Errore::TipoNonCorrispondente,
                                   QStringLiteral("Tipo non corrispondente"));
        }
        // Campo holds bare pointers to characters. These two byte arrays own the text and must
        // live until SqlCampo has been called; replacing them with temporaries would leave the
        // pointers dangling.
        const QByteArray nome = nomeCampo.toUtf8();
        const QByteArray testoPredefinito = predefinito.toString().toUtf8();
        Campo campo{};
        campo.nome = nome.constData();
        campo.tipo = *tipoCampo;
        campo.dimensione = dimensione.isNull() ? 0 : dimensione.toInt();
        campo.richiesto = richiesto;
        // Unless told otherwise a new text field refuses the empty text, as the older engine did.
        campo.vuotoAmmesso = vuotoAmmesso.isNull() ? false : vuotoAmmesso.toBool();
        campo.predefinito = predefinito.isNull() ? nullptr : testoPredefinito.constData();
        // A table the schema does not know is accepted: definita is then null and intervalli stays
        // false. Only that flag is passed on, so the SQL of the added column is built without any
        // key information.
        const Tabella* definita = TrovaTabella(tabella);
        Tabella perSql{};
        perSql.intervalli = definita != nullptr && definita->intervalli;

        // Adding the column, filling it and moving it succeed or fail together. If the rebuild
        // fails, the table is left without the new column, and a later call can start again
        // instead of finding it present but not filled.
        platform::Transazione transazione(database);
        database.Esegui(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                            .arg(Identificatore(tabella), SqlCampo(perSql, campo)));
        if (*tipoCampo == Tipo::Testo) {
            // Every existing row holds the default; no default means the empty text.
            database.Esegui(QStringLiteral("UPDATE %1 SET %2 = ?")
                                .arg(Identificatore(tabella), Identificatore(nomeCampo)),
                            {predefinito.isNull() ? QString(QLatin1String("")) : predefinito.toString()});
        }
        if (posizione != 0) {
            // The definition is read after the ALTER TABLE, so it already contains the new column;
            // IndiceVoceColonna depends on that to find the entry to move.
            DefinizioneTabella definizione = LeggiDefinizione(database, tabella);
            SpostaColonna(definizione.voci, IndiceVoceColonna(definizione.voci, nomeCampo), posizione);
            RicostruisciTabella(database, definizione);
        }
        transazione.Conferma();
        return EsitoFatto;
    } catch (const platform::Errore& errore) {
        // The number is written as the older run time wrote numbers: a leading blank when not negative.
        const QString numero =
            (errore.Numero() >= 0 ? QStringLiteral(" ") : QString()) + QString::number(errore.Numero());
        contesto.ChiudiSplashSeVisibile();
        // The literal ends with a blank and numero may begin with another: number 13 gives
        // "Errore", two blanks and 13, while -5 gives a single blank.
        contesto.messaggi.Mostra(QStringLiteral("AddField - Errore ") + numero + QStringLiteral(" --> ") +
                                     errore.Descrizione(),
                                 QStringLiteral("AddField"), platform::Icona::Critico);
        return EsitoErrore;
    }
}

// Widens a text column by rebuilding its table, and never narrows it. Unlike in AddField, a
// posizione of 0 is a real place here: the column is moved to the front, so a caller that wants it
// to stay put must pass its present place.
std::uint8_t EditFLength(platform::Contesto& contesto, const QString& campo, int posizione,
                         int nuovaDimensione, const QString& tabella, platform::Database& database)
{
    try {
        DefinizioneTabella definizione = LeggiDefinizione(database, tabella);
        QString nome;
        QString tipo;
        bool chiave = false;
        {
            // In the rows of table_info, column 1 is the field's name, 2 its declared type and 5
            // its place in the primary key, which is 0 for a field outside the key.
            platform::Istruzione info(
                database, QStringLiteral("PRAGMA table_info(%1)").arg(Identificatore(definizione.nome)));
            while (info.Avanza()) {
                if (info.Testo(1).compare(campo, Qt::CaseInsensitive) == 0) {
                    // The name is taken from the table and not from the argument, so the rebuild
                    // keeps the spelling the database already has.
                    nome = info.Testo(1);
                    tipo = info.Testo(2);
                    chiave = info.Intero(5) > 0;
                }
            }
        }
        const int indice = IndiceVoceColonna(definizione.voci, campo);
        if (nome.isEmpty() || indice < 0) {
            throw ElementoNonTrovato(campo);
        }
        // A declared type without a size holds text of any length.
        static const QRegularExpression dimensioneDichiarata(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
        const QRegularExpressionMatch trovata = dimensioneDichiarata.match(tipo);
        // A declared size of 8 with a nuovaDimensione of 8 or less needs no work and gives
        // EsitoPresente; with 15 the table is rebuilt.
        if (!trovata.hasMatch() || trovata.captured(1).toInt() >= nuovaDimensione) {
            return EsitoPresente;
        }

        const QByteArray nomeUtf8 = nome.toUtf8();
        // The entry is written anew and not edited: the column becomes text of the new size, not
        // required, with empty text allowed and no default, whatever was declared before. nomeUtf8
        // has to outlive nuovo, which only points to it.
        Campo nuovo{nomeUtf8.constData(), Tipo::Testo, nuovaDimensione, false, true, nullptr};
        Tabella perSql{};
        // SqlCampo learns that the column belongs to the key only through perSql.
        if (chiave) {
            perSql.chiave = QStringList{nome};
        }
        definizione.voci[indice] = SqlCampo(perSql, nuovo);
        SpostaColonna(definizione.voci, indice, posizione);
        RicostruisciTabella(database, definizione);
        return EsitoFatto;
    } catch (const platform::Errore& errore) {
        contesto.ChiudiSplashSeVisibile();
        contesto.messaggi.Mostra(QStringLiteral("Errore: ") + platform::NumeroEDescrizione(errore) +
                                     QStringLiteral(" in routine EditFLength."),
                                 QStringLiteral("EditFLength"), platform::Icona::Critico);
        return EsitoErrore;
    }
}

void AggiungiCampi(platform::Contesto& contesto)
{
    // IdOperazione passes null values for size, empty text and default. Not being text, it also
    // skips AddField's UPDATE, so existing rows receive no value for it.
    AggiungiConCopia(contesto, "Corsi",
                     {{"CodiceCUP", TipoCampo::Testo, 15, true, QString(QLatin1String(""))},
                      {"IdOperazione", TipoCampo::Intero, {}, {}, {}}},
                     QStringLiteral("Errore in 'AggiungiCampi': "));
}

void AggiungiCampiFlagQuoteParte(platform::Contesto& contesto)
{
    const QVariant vuoto = QString(QLatin1String(""));
    // All three flags go in one transaction, so a failure on the last also undoes the first two.
    // AggiornaStrutturaDB counts on this when it tests Delegata alone.
    AggiungiConCopia(contesto, "QuoteParte",
                     {{"Delegata", TipoCampo::Testo, 1, true, vuoto},
                      {"CostoPersonale", TipoCampo::Testo, 1, true, vuoto},
                      {"Cofinanziamento", TipoCampo::Testo, 1, true, vuoto}},
                     QStringLiteral("Errore in 'AggiungiCampi': "));
}

void AggiungiCampoOperazioneCheckList(platform::Contesto& contesto)
{
    AggiungiConCopia(contesto, "OperazioneCheckList",
                     {{"DataStampaTX", TipoCampo::Testo, 8, true, QString(QLatin1String(""))}},
                     QStringLiteral("Errore in 'AggiungiCampoOperazioneCheckList': "));
}

// Returns false when one of the two service tables or the default of PeriodoStampato fails. The
// check-list tables and the added fields do not report back that way: their failure ends the
// program through FineProgramma.
bool AggiornaStrutturaDB(platform::Contesto& contesto)
{
    for (const QString& nome : {QStringLiteral("ServiziProgetto"), QStringLiteral("R1_2_ServiziProgetto")}) {
        if (!TabellaApribile(contesto, nome) && !CreaTabella(contesto, nome)) {
            return false;
        }
    }
    // One missing field is enough to call the routine for both; AddField skips the one that is
    // present and keeps its values.
    if (!EsisteCampo(contesto, QStringLiteral("Corsi"), QStringLiteral("CodiceCUP")) ||
        !EsisteCampo(contesto, QStringLiteral("Corsi"), QStringLiteral("IdOperazione"))) {
        AggiungiCampi(contesto);
    }
    CreaTabellaCheckList(contesto, QStringLiteral("OperazioneCheckList"));
    CreaTabellaCheckList(contesto, QStringLiteral("OperazioneNumCheckList"));
    // Only the first flag is looked at: the routine adds all three.
    if (!EsisteCampo(contesto, QStringLiteral("QuoteParte"), QStringLiteral("Delegata"))) {
        AggiungiCampiFlagQuoteParte(contesto);
    }
    // A check-list table created above lacks this field and receives it here.
    if (!EsisteCampo(contesto, QStringLiteral("OperazioneCheckList"), QStringLiteral("DataStampaTX"))) {
        AggiungiCampoOperazioneCheckList(contesto);
    }
    // Comes after the flags have been added to QuoteParte, so that a rebuild here starts from a
    // definition that already includes them.
    return ImpostaPredefinitoPeriodoStampato(contesto);
}

// Gives PeriodoStampato the default declared in the schema. The table is rebuilt only when the
// default in the database differs, so once this has succeeded later runs just read and return
// true.
bool ImpostaPredefinitoPeriodoStampato(platform::Contesto& contesto)
{
    const QString tabella = QStringLiteral("QuoteParte");
    const QString campo = QStringLiteral("PeriodoStampato");
    try {
        platform::Database& database = DatabaseAperto(contesto);
        const Tabella* definita = TrovaTabella(tabella);
        // Both results are used without a test, so the schema must define QuoteParte and, within
        // it, PeriodoStampato spelled exactly like this.
        const auto attuale = std::find_if(definita->campi.begin(), definita->campi.end(), [&](const Campo& c) {
            return campo == QLatin1String(c.nome);
        });
        // table_info returns a default as SQL text with its quotes, so the expected value is
        // quoted before comparing: a schema default of N is looked for as 'N'.
        const QString predefinito = QLatin1Char('\'') + QString::fromUtf8(attuale->predefinito) + QLatin1Char('\'');
        platform::Istruzione info(database, QStringLiteral("PRAGMA table_info(%1)").arg(Identificatore(tabella)));
        bool presente = false;
        while (info.Avanza()) {
            if (info.Testo(1).compare(campo, Qt::CaseInsensitive) == 0) {
                presente = info.Testo(4) == predefinito;
            }
        }
        if (presente) {
            return true;
        }
        DefinizioneTabella definizione = LeggiDefinizione(database, tabella);
        const int indice = IndiceVoceColonna(definizione.voci, campo);
        if (indice < 0) {
            throw ElementoNonTrovato(campo);
        }
        // The whole entry is replaced in its slot, so the column's order is unchanged. The
        // schema's own table is passed and not a blank one, so the column is written with the
        // properties the table gives it.
        definizione.voci[indice] = SqlCampo(*definita, *attuale);
        RicostruisciTabella(database, definizione);
        return true;
    } catch (const platform::Errore& errore) {
        contesto.ChiudiSplashSeVisibile();
        contesto.messaggi.Mostra(QStringLiteral("Errore in aggiornamento tabella %1, campo '%2': ").arg(tabella, campo) +
                                     platform::NumeroEDescrizione(errore),
                                 TitoloAggiunta, platform::Icona::Critico);
        return false;
    }
}

// Stops at the first step that fails and returns false, leaving the earlier steps in place. Since
// nearly each step tests for its own result first, the next run passes over what is done and
// resumes at the failure.
bool AggiornaTabelle(platform::Contesto& contesto)
{
    const auto manca = [&contesto](const char* tabella, const char* campo) {
        return !EsisteCampo(contesto, QString::fromLatin1(tabella), QString::fromLatin1(campo));
    };
    try {
        for (const char* nome : {"RitiroDestinatario", "VerbaliMonitoraggio", "PraticaRata",
                                 "ServiziDestinatario", "ServiziDiGruppo"}) {
            if (!CreaSeNonApribile(contesto, nome)) {
                return false;
            }
        }
        // A single field serves as the sign that the whole step has been done. The same holds for
        // StatoAvanzamento and ImportoRiconosciuto below.
        if (manca("PersoneIscrizioni", "SostituitoDa") && !AggiungiCampiPersoneIscrizioni(contesto)) {
            return false;
        }
        if (manca("SpeseIter", "StatoAvanzamento") && !ModificaChiaveSpeseIter(contesto)) {
            return false;
        }
        if (manca("QuoteParte", "ImportoRiconosciuto") && !AggiungiCampiQuoteParte(contesto)) {
            return false;
        }
        // The field is looked for in a stored query, not in a table. Any later text of this query
        // must keep NumDocVidimati, or this step would write the older text back at each run.
        if (manca("Qry_RiepilogoQuoteParte", "NumDocVidimati") &&
            !ModificaQry_RiepilogoQuoteParte(contesto)) {
            return false;
        }
        for (const char* nome : {"ServiziDestinatarioStampa", "R1_TipoStampa"}) {
            if (!CreaSeNonApribile(contesto, nome)) {
                return false;
            }
        }
        if (!EsisteQuery(contesto, QStringLiteral("QR1_1_Intest")) && !AggiungiQR1_1_Intest(contesto)) {
            return false;
        }
        for (const char* nome : {"R1_2_184060", "R1_2_SpeseIter", "R1_4_Dichiarazione"}) {
            if (!CreaSeNonApribile(contesto, nome)) {
                return false;
            }
        }
        // The one step with no test before it: the query is rewritten on each run that gets this
        // far.
        if (!ModificaQryDestinatari(contesto)) {
            return false;
        }
        // A database without this table also gets the print query rewritten, whatever columns the
        // query has.
        if (!TabellaApribile(contesto, QStringLiteral("DocumentiVidimatiOper"))) {
            if (!CreaTabella(contesto, QStringLiteral("DocumentiVidimatiOper")) ||
                !ModificaQryStampaGiustificativi(contesto)) {
                return false;
            }
        }
        // Covers a table that exists beside an older query, for instance when an earlier run
        // created DocumentiVidimatiOper and then failed to rewrite the query: the block above is
        // skipped next time, and this test still finds the column missing.
        if (manca("QryStampaGiustificativi", "NumDocVidimati") &&
            !ModificaQryStampaGiustificativi(contesto)) {
            return false;
        }
        for (const char* nome : {"VerbaleSvincoloSaldo", "QuoteParteMV"}) {
            if (!CreaSeNonApribile(contesto, nome)) {
                return false;
            }
        }
        return true;
    } catch (const platform::Errore& errore) {
        contesto.messaggi.Mostra(platform::NumeroEDescrizione(errore));
        return false;
    }
}

// Follows the same pattern as AggiornaTabelle: test for a field, run the step that supplies it,
// stop at the first failure. Each step has its own test, so a run after a failure repeats only
// what is still missing.
bool AggiornaRevisori(platform::Contesto& contesto)
{
    const auto manca = [&contesto](const char* tabella, const char* campo) {
        return !EsisteCampo(contesto, QString::fromLatin1(tabella), QString::fromLatin1(campo));
    };
    try {
        if (manca("PersoneIscrizioni", "Uditore") && !AggiungiCampoUditore(contesto)) {
            return false;
        }
        if (manca("Rendiconti", "DataRichiestaRevisore") && !AggiungiCampoDataRichiestaRevisore(contesto)) {
            return false;
        }
        if (manca("RevisoreAnagrafica", "RevisoreRegionale") && !AggiungiCampoRevisoreRegionale(contesto)) {
            return false;
        }
        // The table's field is dealt with before the query that shows a field of the same name.
        // The query is tested separately, so it is also rewritten when the table was already up to
        // date.
        if (manca("QryRevAnag", "RevisoreRegionale") && !ModificaQryRevAnag(contesto)) {
            return false;
        }
        return true;
    } catch (const platform::Errore& errore) {
        contesto.messaggi.Mostra(platform::NumeroEDescrizione(errore));
        return false;
    }
}

} // namespace schema
