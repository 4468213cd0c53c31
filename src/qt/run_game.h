// Program start, shared by the game and by its deterministic test twin: the application,
// its title, the main window with its start-up and title, then the event loop.
#pragma once

#include "qt/qt_platform.h"

class TForm1;

namespace qtfront {

class GameWindow;

// Call with the QApplication already created; returns the event loop's exit code.
int RunGame(QtPlatform& platform);

// Ties `window` to `form` and `platform` and opens it as the game does at start: the
// start-up, the icon, the centred placement, then the title. RunGame's first step; the
// measuring programs open the game's own window through it around their own platform.
void OpenGameWindow(QtPlatform& platform, TForm1& form, GameWindow& window);

}  // namespace qtfront
