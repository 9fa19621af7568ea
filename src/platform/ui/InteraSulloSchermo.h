#pragma once

class QWidget;

namespace platform {

// Whether the X server shows the whole of the top-level window: it and every window round it (a
// window manager's frame) are mapped, and none of them cuts it. KWin maps its frame round a new
// window at its smallest first and grows it a moment later: a window painted in that moment has
// only its corner painted, and the rest stays blank while work that lets no event through runs.
// Where there is no X server, whether Qt deems it exposed.
bool InteraSulloSchermo(const QWidget& finestra);

} // namespace platform
