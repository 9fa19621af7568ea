#pragma once

#include <functional>

namespace platform {

// Runs lavoro on a thread of its own and returns once it is over, while the calling thread (the
// windows') runs an event loop that lets no user input through: its windows paint whenever the screen
// asks, however long the work lasts and however late a window manager shows them, and no key, click or
// close request reaches a window meanwhile (the window system keeps them for the next loop). What lavoro
// throws is thrown again here. lavoro must use nothing the calling thread uses meanwhile: no Qt object
// that lives there, no database or file that thread works on.
void EseguiInUnAltroFilo(const std::function<void()>& lavoro);

} // namespace platform
