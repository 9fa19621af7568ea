/*
 * Points two sections of a program folder's TORVEXIN.ini at the local services, after three checks
 * made in order: the database file exists, it is the demo's, and the configured address is empty
 * or already local. A failed check returns its own result before anything is written. One settings
 * object serves both reading and writing, and its current section is shared state, so a section is
 * selected ahead of the keys that belong to it.
 */
#include "ImpostazioniProva.h"

#include <QDir>
#include <QFileInfo>

#include "platform/Percorsi.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/Impostazioni.h"
#include "platform/cFileINI.h"

namespace strumenti {

namespace {

const QString NomeDimostrativo = QStringLiteral("ENTE DI FORMAZIONE ORVALDA - DATI DIMOSTRATIVI FITTIZI");

// The addresses a stand-in run on this computer writes: plain http towards 127.0.0.1.
bool IndirizzoDiProva(const QString& indirizzo)
{
    return indirizzo.isEmpty() || indirizzo.startsWith(QLatin1String("http://127.0.0.1:"));
}

// The demo database holds the demo operator, by number and name; a file that does not open with the
// settings' key, or is no database of the program, is not the demo's.
bool BaseDatiDimostrativa(const QString& percorso, const QString& chiave)
{
    try {
        platform::Database db;
        db.ApriSolaLettura(percorso, chiave);
        const QVariant trovato =
            db.ValoreScalare(QStringLiteral("SELECT count(*) FROM Operatore WHERE Operatore = 9001 AND Denominazione = ?"),
                             {NomeDimostrativo});
        db.Chiudi();
        // Exactly one row must match: a count of 0 is a refusal, and so is 2.
        return trovato.toLongLong() == 1;
    } catch (const platform::Errore&) {
        return false;
    }
}

void ScriviSezione(platform::cFileINI& ini, const QString& sezione, const QString& righe)
{
    ini.SetSezione(sezione);
    for (const QString& riga : righe.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype uguale = riga.indexOf(QLatin1Char('='));
        // The first "=" splits the line, so "A = b=c" stores "b=c" under "A". A line without "=",
        // or starting with it, has no key and is skipped.
        if (uguale > 0) {
            ini.Scrivi(riga.left(uguale).trimmed(), riga.mid(uguale + 1).trimmed());
        }
    }
}

} // namespace

EsitoImpostazioni PuntaAiServiziDiProva(const QString& cartellaProgramma, const QString& sezioneConnessione,
                                       const QString& sezioneCertificazione)
{
    platform::cFileINI ini(cartellaProgramma);
    ini.SetNomeFile(QDir(cartellaProgramma).filePath(QStringLiteral("TORVEXIN.ini")));
    ini.SetSezione(QStringLiteral("BaseDati"));
    const QString indicato = ini.Leggi(QStringLiteral("Database"), QString()).trimmed();
    const QString percorso = indicato.isEmpty() ? QDir(cartellaProgramma).filePath(QStringLiteral("TORVEXIN.mdb"))
                                                : platform::PercorsoInterno(indicato);
    if (!QFileInfo(percorso).isFile()) {
        return EsitoImpostazioni::SenzaBaseDati;
    }
    if (!BaseDatiDimostrativa(percorso, platform::LeggiImpostazione(ini, platform::Impostazioni::ChiaveBaseDati))) {
        return EsitoImpostazioni::NonDimostrativa;
    }
    ini.SetSezione(QStringLiteral("CONNESSIONE"));
    if (!IndirizzoDiProva(ini.Leggi(QStringLiteral("BasePathServizi"), QString()).trimmed())) {
        return EsitoImpostazioni::IndirizziUtente;
    }
    ScriviSezione(ini, QStringLiteral("CONNESSIONE"), sezioneConnessione);
    ScriviSezione(ini, QStringLiteral("CERTIFICAZIONE REVISORE"), sezioneCertificazione);
    return EsitoImpostazioni::Scritte;
}

} // namespace strumenti
