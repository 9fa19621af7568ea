#pragma once

#include <array>
#include <functional>

#include <QString>

#include "frame/AvanzamentoCaricamento.h"
#include "platform/Contesto.h"

namespace basedata {

// The fields of the last split base-data line, positions 0 to 50.
using CampiRecord = std::array<QString, 51>;

// The progress display of a load (the start-up form, or silent).
using AvanzamentoCaricamento = frame::AvanzamentoCaricamento;

// One load run: the program's context, the progress display, and the values the loaders hand
// on to each other and to the run.
struct CorsaCaricamento
{
    platform::Contesto& ctx;
    AvanzamentoCaricamento& avanzamento;
    QString ErroreCaricamento{};  // why the last loader failed
    QString NumPraticaCaricata{}; // project of the last line the activities load wrote
    QString AnnGestCaricata{};    // its management year
};

// The shape of every base-data table loader: reads the file at percorso into the table; false
// (with ErroreCaricamento set) when it fails. It writes inside the run's transaction.
using Caricatore =
    std::function<bool(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella)>;

} // namespace basedata
