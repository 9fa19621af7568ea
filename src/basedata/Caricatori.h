/*
 * Lists the functions that carry the downloaded files into the tables, under one signature so that
 * a load can hold them as Caricatore values and call them alike. They share the CorsaCaricamento
 * passed to each, through which values and the reason of a failure reach later steps. Order
 * matters among the activity loaders: AggProgetti creates the rows that some later ones can only
 * update.
 */
#pragma once

#include "basedata/Caricamento.h"

namespace basedata {

// The base-data table loaders, one per downloaded file, in the order of the load run.
// Each has the Caricatore shape: (run, file path, table name) -> loaded.
bool AggOperatore(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggOperatoreCIF(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggComponenti(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
// Sets NumPraticaCaricata and AnnGestCaricata in the run, and may stop to ask the user about a
// suppressed activity.
bool AggProgetti(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggProgettiExt(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggSpese(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggSpeseIter(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggPartnerOper(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggPartnerOperCIF(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggPartnerCompo(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggCorsiPartner(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggPersoneAnagrafica(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
// The home window's older load: the whole register line, age and personal columns included.
bool AggPersoneAnagraficaMain(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggPersoneIscrizioni(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggCorsiSintCitt(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggCorsiSintEta(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggCorsiSintOccup(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggCorsiSintSogg(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggCorsiSintTitStudio(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggServiziDestinatario(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggServiziDiGruppo(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggPraticaRata(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggVerbaliMonitoraggio(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggServiziProgetto(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
// This loader, AggInternoEsterno and AggNumSportello issue a plain UPDATE by IdAttivita, so run
// before AggProgetti they would find no row for a new activity.
bool AggCodiceCUPeIDoperazione(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggInternoEsterno(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
bool AggNumSportello(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
// Writes the same column as AggInternoEsterno, but inserts a row when the activity is missing.
bool AggTipoAttivita(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
// Replaces both dates of an activity, even with NULL when the line leaves them empty.
bool AggDateProgetti(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);
// Adds missing rows and does not change those already there.
bool AggSportelliDataDetermina(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella);

} // namespace basedata
