#pragma once

#include <QString>
#include <QStringList>

#include "platform/Contesto.h"
#include "platform/RichiestaServizio.h"

namespace server {

// The project list and the downloads of a new project: what each request sends and how the
// list's entries read.

inline const QString BandoPpuCantieri = QStringLiteral("PPU-Cantieri");
inline const QString BandoNupasi = QStringLiteral("NUPASI-123");

// One entry of the list, "03-2021 - 999": the call key (call number in two digits, "-", year),
// the management year and the project number.
struct VocePratica
{
    QString chiaveBando;
    QString annGest;
    QString numPratica;
};
// Throws platform::Errore 5 for an entry without "-" or without " - ".
VocePratica LeggiVocePratica(const QString& voce);

// The entries of a list answer: every line but the empty ones and "EOF".
QStringList ElencoPratiche(const QString& risposta);

// True when the project is in Corsi with its final report transmitted.
bool PraticaTrasmessa(platform::Contesto& ctx, const VocePratica& voce);

// The requests of the list window. The list and the project go to the key of the family of
// calls (BandoScarico) with the base address put in front; the reference tables to
// AGGIORNATABELLE as it is.
platform::RichiestaServizio RichiestaListaPratiche(platform::Contesto& ctx, const QString& idZelmo);
platform::RichiestaServizio RichiestaTabelleDecodifica(platform::Contesto& ctx);
platform::RichiestaServizio RichiestaPratica(platform::Contesto& ctx, const QString& numPratica,
                                             const QString& idZelmo);
// The reference tables alone: AGGIORNATABELLE with the service credential inserted.
platform::RichiestaServizio RichiestaSoloTabelle(platform::Contesto& ctx);

// At a new installation the start-up loads the downloaded files from the data folder: when that is
// not the program folder, the files the download left in the program folder are moved there.
void PortaFileScaricatiInCartellaDati(platform::Contesto& ctx);

// The address of the page of the program's updates.
QString IndirizzoPatch(platform::Contesto& ctx);

} // namespace server
