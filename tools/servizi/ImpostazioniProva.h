#pragma once

#include <QString>

// The settings of a program folder pointed at the local stand-in of the services, for the run
// command: only when the folder's database is the demo's, and never over addresses the user set.
namespace strumenti {

enum class EsitoImpostazioni
{
    Scritte,           // the CONNESSIONE keys (and the certification's) now name the stand-in
    SenzaBaseDati,     // no database where the program would look for it
    NonDimostrativa,   // the database is not the demo's (or cannot be read with the settings' key)
    IndirizziUtente    // the settings name services other than a stand-in on this computer
};

// cartellaProgramma holds TORVEXIN.ini; its database is the one named by BaseDati/Database, or the
// folder's TORVEXIN.mdb. The sections are "KEY=VALUE" lines, as ServiziRegioneProva gives them.
EsitoImpostazioni PuntaAiServiziDiProva(const QString& cartellaProgramma, const QString& sezioneConnessione,
                                       const QString& sezioneCertificazione);

} // namespace strumenti
