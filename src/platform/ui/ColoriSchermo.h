#pragma once

class QWidget;

namespace platform {

// On an X server, gives a top-level window that draws with the screen's own visual the screen's own
// colour map, the one the desktop and the window manager's frames use. Qt makes a colour map of
// its own for its windows; capture tools such as xwd read each group of windows that share visual
// and colour map from the lowest window of the group, so that the program's windows, framed by a
// window manager or reaching past the window under them, read black where that lowest window is
// hidden. Nothing is drawn differently (a true-colour map holds no colours of its own). Elsewhere (no
// X server, another visual) it does nothing.
void UsaColoriDelloSchermo(QWidget& finestra);

} // namespace platform
