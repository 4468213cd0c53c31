// The study windows reach the game through this one call: each menu item of the study
// room opens its window over the main window, modally, once the main window shows what
// the game left behind it.
#pragma once

class TForm1;

namespace qtfront {

class GameWindow;

void AttachStudyWindows(TForm1& form, GameWindow& window);

}  // namespace qtfront
