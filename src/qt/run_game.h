// Program start, shared by the game and by its deterministic test twin: the application,
// its title, the main window with its start-up and title, then the event loop.
#pragma once

#include "qt/qt_platform.h"

namespace qtfront {

// Call with the QApplication already created; returns the event loop's exit code.
int RunGame(QtPlatform& platform);

}  // namespace qtfront
