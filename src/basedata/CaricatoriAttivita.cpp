// The activities of the downloaded projects, their start and end dates and the determination
// dates of the call windows.

#include <QFileInfo>

#include "basedata/Caricatori.h"
#include "basedata/ComuneCaricatori.h"
#include "frame/Formattazione.h"

namespace basedata {

namespace {

// Upper end of the range 0 to 255 passed when converting the fields of CodDiret, StatoAvanzamento,
// TotIter and StatoIter.
constexpr std::int64_t kMaxByte = 255;

const QString TitoloSoppressa = QStringLiteral("Attività soppressa da Centrale");

// Values 12, 2018, 1 and "Corso base" give "12 - 2018 - 1 - Corso base" in the question. The name
// is put in last, so a "%1" inside it is not taken for a placeholder.
QString DomandaSoppressa(std::int64_t progrAttivita, std::int64_t annoInizio, std::int64_t progrAccorp,
                         const QString& denCorso)
{
    return QStringLiteral(
               "ATTENZIONE: l'attività %1 - %2 - %3 - %4 risulta soppressa da archivio centrale.\r\n\r\n"
               "Se non occorre effettuare dichiarazioni di spesa su questa attività, è opportuno "
               "eliminarla dalla base dati locale.\r\n"
               "Eliminare l'attività (tutti i dati eventualmente imputati su di essa verranno cancellati "
               "senza possibilità di recupero) ?")
        .arg(progrAttivita)
        .arg(annoInizio)
        .arg(progrAccorp)
        .arg(denCorso);
}

// The columns AggProgetti writes from a line, in the order of the statements' parameters
// (parameter 1 is the key or the rowid).
const char* const ColonneProgetto[] = {
    "GrupOpe",       "Operatore",     "Componente",         "SedeOcc",
    "CodDiret",      "AnnGest",       "DenCorso",           "CodAsse",
    "CodMisura",     "CodAzione",     "CodSubAzione",       "StatoAvanzamento",
    "NumPratica",    "DataProtAtto",  "NumProtAtto",        "ProgrConvenzione",
    "TipoAttivita",  "DataInizio",    "DataFine",           "AnnoInizio",
    "ProgrAttivita", "ProgrAccorp",   "IdCorsoPrincipale",  "IdCorsoPadre",
    "TotIter",       "StatoIter",     "DataInizioPresunta", "DataSoppressione",
    "NumDetermina",  "DataDetermina", "Prov_Pratica",       "CausaleSoppressione",
    "FineCorso",     "Rendicontato",  "Certificato",
};

// Hours and participants are emptied by every load.
const QString ColonneVuote = QStringLiteral(
    "OreTeoria = NULL, OrePratica = NULL, OreStage = NULL, TotOreIter = NULL, OreStageIter = NULL, "
    "AllieviPrevisti = NULL");

// An empty field becomes NULL without reaching the date conversion, so on an update it clears the
// date stored before. The test is on the raw field: one made of spaces still goes to DataColonna.
QVariant DataONull(const QString& campo, const char* colonna)
{
    return campo.isEmpty() ? QVariant() : DataColonna(campo, colonna);
}

} // namespace

// Inserts or updates one activity per line, keyed on IdAttivita. The prepara step builds the
// statements, riga then binds and runs them for a line, and EseguiCaricatore drives both. Insert
// and update number their parameters alike, so one binding sequence serves either. The columns
// local work fills in are handled apart: a final report already transmitted protects its two
// flags, and a suppression of a known activity is put to the user.
bool AggProgetti(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    // 44 fields are positions 0 to 43; the highest one read below is c[43], the end-of-course
    // mark.
    const RegoleCaricatore regole{.nome = QStringLiteral("AggProgetti"), .campi = 44, .ripresaDebug = true};
    // Held outside the two lambdas, which capture them by reference: prepara fills them, and riga
    // needs them filled.
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna, interventi;
    constexpr int kColonne = static_cast<int>(std::size(ColonneProgetto));
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT rowid, RendicontoTrasmesso FROM %1 WHERE IdAttivita = ?").arg(t));
        QStringList nomi, segnaposto, assegna;
        for (int i = 0; i < kColonne; ++i) {
            const QString nome = QLatin1String(ColonneProgetto[i]);
            // Parameter 1 is taken by the key, so GrupOpe at index 0 is ?2 and Certificato at
            // index 34 is ?36.
            const int n = i + 2;
            nomi << nome;
            segnaposto << QStringLiteral("?%1").arg(n);
            // FineCorso keeps its value when the line gives none (a NULL parameter), and the
            // report flags keep theirs once the final report is printed in definitive form.
            if (nome == QLatin1String("FineCorso") || nome == QLatin1String("Rendicontato") ||
                nome == QLatin1String("Certificato")) {
                // For FineCorso this gives "FineCorso = COALESCE(?34, FineCorso)": a NULL
                // parameter puts the old value back, anything else replaces it.
                assegna << QStringLiteral("%1 = COALESCE(?%2, %1)").arg(nome).arg(n);
            } else {
                assegna << QStringLiteral("%1 = ?%2").arg(nome).arg(n);
            }
        }
        // There is no old value to keep on an insert, so a NULL parameter is stored as NULL here.
        inserisci = std::make_unique<platform::Istruzione>(
            db, QStringLiteral(
                    "INSERT INTO %1 (IdAttivita, %2, OreTeoria, OrePratica, OreStage, TotOreIter, "
                    "OreStageIter, AllieviPrevisti) VALUES (?1, %3, NULL, NULL, NULL, NULL, NULL, NULL)")
                    .arg(t, nomi.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", "))));
        aggiorna = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("UPDATE %1 SET %2, %3 WHERE rowid = ?1")
                    .arg(t, assegna.join(QStringLiteral(", ")), ColonneVuote));
        // Works on Corsi by name, whatever tabella says, and carries a parent's elimination over
        // to its activities of type 'I'.
        interventi = std::make_unique<platform::Istruzione>(
            db,
            QStringLiteral(
                "UPDATE Corsi SET CausaleSoppressione = 0 WHERE TipoAttivita = 'I' AND IdCorsoPadre = ?"));
    };

    // Looks the activity up, converts the fields, settles the suppression, then writes. The
    // question to the user comes before the write, because its answer decides the value of
    // CausaleSoppressione.
    const auto riga = [&](const CampiRecord& c) {
        const std::int64_t id = Chiave(c[0], "IdAttivita");
        trova->Lega(1, id);
        const bool nuova = !trova->Avanza();
        std::int64_t rowid = 0;
        if (nuova) {
            corsa.ctx.RendicontoTrasmessoCaricato = false;
        } else {
            // Both columns are read before Reimposta ends the lookup; the rowid then addresses the
            // update.
            rowid = trova->Intero(0);
            corsa.ctx.RendicontoTrasmessoCaricato = trova->Valore(1).toBool();
            trova->Reimposta();
        }

        const QString annGest = TogliSpazi(c[6]);
        const QString denCorso = TogliSpazi(c[7]);
        // These three are converted ahead of the list because the suppression question shows them
        // as well.
        const std::int64_t annoInizio = InteroDaValore(c[27], "AnnoInizio", kMinIntero, kMaxIntero);
        const std::int64_t progrAttivita = InteroDaValore(c[28], "ProgrAttivita", kMinIntero, kMaxIntero);
        const std::int64_t progrAccorp = InteroDaValore(c[29], "ProgrAccorp", kMinIntero, kMaxIntero);
        // The order has to follow ColonneProgetto from GrupOpe to Prov_Pratica: 31 values for
        // parameters 2 to 32. A column added in one place and not at the same position in the
        // other would shift the values after it into wrong columns. The last four columns are
        // bound separately, as their values depend on more than one field's conversion.
        const QVariantList valori = {
            TogliSpazi(c[1]),
            static_cast<qlonglong>(InteroDaValore(c[2], "Operatore", kMinLungo, kMaxLungo)),
            static_cast<qlonglong>(InteroDaValore(c[3], "Componente", kMinIntero, kMaxIntero)),
            static_cast<qlonglong>(InteroDaValore(c[4], "SedeOcc", kMinIntero, kMaxIntero)),
            static_cast<qlonglong>(InteroDaValore(c[5], "CodDiret", 0, kMaxByte)),
            annGest,
            denCorso,
            TogliSpazi(c[8]),
            TogliSpazi(c[9]),
            TogliSpazi(c[10]),
            TogliSpazi(c[11]),
            static_cast<qlonglong>(InteroDaValore(c[12], "StatoAvanzamento", 0, kMaxByte)),
            TogliSpazi(c[15]),
            TogliSpazi(c[16]),
            TogliSpazi(c[17]),
            static_cast<qlonglong>(InteroDaValore(c[18], "ProgrConvenzione", kMinIntero, kMaxIntero)),
            TogliSpazi(c[20]),
            DataONull(c[21], "DataInizio"),
            DataONull(c[22], "DataFine"),
            static_cast<qlonglong>(annoInizio),
            static_cast<qlonglong>(progrAttivita),
            static_cast<qlonglong>(progrAccorp),
            static_cast<qlonglong>(InteroDaValore(c[30], "IdCorsoPrincipale", kMinLungo, kMaxLungo)),
            static_cast<qlonglong>(InteroDaValore(c[31], "IdCorsoPadre", kMinLungo, kMaxLungo)),
            static_cast<qlonglong>(InteroDaValore(c[32], "TotIter", 0, kMaxByte)),
            static_cast<qlonglong>(InteroDaValore(c[33], "StatoIter", 0, kMaxByte)),
            DataONull(c[34], "DataInizioPresunta"),
            DataONull(c[36], "DataSoppressione"),
            TogliSpazi(c[40]),
            c[41].isEmpty() ? QVariant() : QVariant(TogliSpazi(c[41])),
            TogliSpazi(c[42]),
        };
        corsa.AnnGestCaricata = annGest;
        corsa.NumPraticaCaricata = TogliSpazi(c[15]);

        // Stays invalid, and so NULL, unless the mark is S or N after trimming and upper-casing: "
        // s " gives true, "n" false, and an empty or different mark leaves the stored value alone
        // on an update.
        QVariant fineCorso;
        const QString fine = TogliSpazi(c[43]).toUpper();
        if (fine == QLatin1String("N")) {
            fineCorso = false;
        } else if (fine == QLatin1String("S")) {
            fineCorso = true;
        }

        // The suppression sent by the central archive: a new activity is eliminated at once, an
        // existing one only when the user agrees.
        QVariant causale;
        // With no code causale stays NULL, and since that column has no COALESCE, an update then
        // clears a suppression recorded earlier.
        const QString codice = TogliSpazi(c[35]);
        if (!codice.isEmpty()) {
            bool elimina = nuova;
            if (!nuova) {
                // Closed before the question, so that the splash is not left showing while the
                // load waits for an answer.
                corsa.ctx.ChiudiSplashSeVisibile();
                elimina =
                    corsa.ctx.messaggi.Mostra(
                        DomandaSoppressa(progrAttivita, annoInizio, progrAccorp, denCorso), TitoloSoppressa,
                        platform::Icona::Nessuna, platform::Pulsanti::SiNo) == platform::Risposta::Si;
            }
            if (elimina) {
                // Elimination is recorded as cause 0, on this activity and on its 'I' activities;
                // this method deletes no row.
                causale = 0;
                interventi->Lega(1, id).Esegui();
            } else {
                // On a refusal the cause from the line is stored instead. The answer is not
                // remembered: a later load whose line still carries a code asks again while the
                // activity is in the table.
                causale = frame::ConvertiValore(codice, QStringLiteral("B"));
            }
        }

        // The report flags are emptied unless the final report is printed in definitive form.
        const QVariant segnoVuoto = corsa.ctx.RendicontoTrasmessoCaricato ? QVariant() : QVariant(QString(""));

        // Only parameter 1 differs between the two: IdAttivita for the insert, the rowid for the
        // update.
        platform::Istruzione& s = nuova ? *inserisci : *aggiorna;
        s.Lega(1, nuova ? id : rowid);
        int n = 2;
        for (const QVariant& valore : valori) {
            s.Lega(n++, valore);
        }
        s.Lega(n++, causale);
        s.Lega(n++, fineCorso);
        // Parameters 35 and 36, Rendicontato and Certificato. With the report transmitted they are
        // NULL and COALESCE keeps the stored flags; otherwise they are an empty but non-null
        // string, which does replace them. A new activity has no transmitted report, so it starts
        // with empty flags.
        s.Lega(n++, segnoVuoto);
        s.Lega(n++, segnoVuoto);
        s.Esegui();
    };

    // An empty text means no objection; a file that gave no lines gets the message instead, naming
    // the file without its folder.
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, [&](std::int64_t righe) {
        return righe > 0
                   ? QString()
                   : QStringLiteral("AggCorsi - ATTENZIONE: il file ") + QFileInfo(percorso).fileName() +
                         QStringLiteral(" con i dati dei CORSI è vuoto.Impossibile continuare.");
    });
}

// Touches only the two dates of an activity already present. The closing check is left empty, so
// this method raises no objection of its own to a file without lines.
bool AggDateProgetti(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    const RegoleCaricatore regole{
        .nome = QStringLiteral("AggProgetti"), .campi = 4, .barra = PassoBarra::Mai, .ripresaDebug = true};
    std::unique_ptr<platform::Istruzione> trova, inserisci, aggiorna;
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("SELECT rowid, RendicontoTrasmesso FROM %1 WHERE IdAttivita = ?").arg(t));
        inserisci = std::make_unique<platform::Istruzione>(
            db,
            QStringLiteral("INSERT INTO %1 (IdAttivita, DataInizio, DataFine) VALUES (?1, ?2, ?3)").arg(t));
        aggiorna = std::make_unique<platform::Istruzione>(
            db, QStringLiteral("UPDATE %1 SET DataInizio = ?2, DataFine = ?3 WHERE rowid = ?1").arg(t));
    };
    const auto riga = [&](const CampiRecord& c) {
        const std::int64_t id = Chiave(c[0], "IdAttivita");
        trova->Lega(1, id);
        // The insert is the starting choice; a row found switches to the update. Either way
        // parameter 1 is bound in the branch and the dates after it, because both statements use
        // ?2 and ?3 for them.
        platform::Istruzione* s = inserisci.get();
        if (trova->Avanza()) {
            corsa.ctx.RendicontoTrasmessoCaricato = trova->Valore(1).toBool();
            const std::int64_t rowid = trova->Intero(0);
            trova->Reimposta();
            s = aggiorna.get();
            s->Lega(1, rowid);
        } else {
            // A missing activity gets a row holding only these three columns.
            corsa.ctx.RendicontoTrasmessoCaricato = false;
            s->Lega(1, id);
        }
        // Dates come from positions 2 and 3; position 1 of the line is not used.
        s->Lega(2, DataONull(c[2], "DataInizio")).Lega(3, DataONull(c[3], "DataFine"));
        s->Esegui();
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, {});
}

// Adds each combination of call, year, date and window once: a repeated line, or the same file
// loaded again, finds its row and writes nothing. Rows missing from the file are not removed.
bool AggSportelliDataDetermina(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)
{
    const RegoleCaricatore regole{.nome = QStringLiteral("AggSportelliDataDetermina"),
                                  .campi = 4,
                                  .barra = PassoBarra::Mai,
                                  .ripresaDebug = true};
    std::unique_ptr<platform::Istruzione> trova, inserisci;
    const auto prepara = [&] {
        platform::Database& db = DatabaseCaricamento(corsa);
        const QString t = TabellaSql(tabella);
        trova = std::make_unique<platform::Istruzione>(
            db, QStringLiteral(
                    "SELECT rowid FROM %1 WHERE CodDiret = ? AND AnnGest = ? AND DataDetermina = ? AND "
                    "Sportello = ?")
                    .arg(t));
        inserisci = std::make_unique<platform::Istruzione>(
            db,
            QStringLiteral("INSERT INTO %1 (CodDiret, AnnGest, DataDetermina, Sportello) VALUES (?, ?, ?, ?)")
                .arg(t));
    };
    const auto riga = [&](const CampiRecord& c) {
        // The two numbers are converted once and the texts are bound just as the line gives them,
        // in the lookup and in the insert alike. Changing the treatment in only one of them would
        // let a stored row go unrecognised and be added again.
        const std::int64_t codDiret = Chiave(c[0], "CodDiret", 0, kMaxByte);
        const std::int64_t sportello = Chiave(c[3], "Sportello");
        // Every column is part of the key: a row found is already what the line says.
        if (!RigaTrovata(trova->Lega(1, codDiret).Lega(2, c[1]).Lega(3, c[2]).Lega(4, sportello))) {
            inserisci->Lega(1, codDiret).Lega(2, c[1]).Lega(3, c[2]).Lega(4, sportello).Esegui();
        }
    };
    return EseguiCaricatore(corsa, percorso, tabella, regole, prepara, riga, [&](std::int64_t righe) {
        return righe > 0 ? QString()
                         : QStringLiteral("AggSportelliDataDetermina - ATTENZIONE: il file ") + percorso +
                               QStringLiteral(" è vuoto.Impossibile continuare.");
    });
}

} // namespace basedata
