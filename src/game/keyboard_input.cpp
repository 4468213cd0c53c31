// Keyboard play beside the mouse: ← → (A D) move the board while it follows the pointer,
// Enter (↓) does what the left button does and P (Pause) what the right button does,
// through the same handlers. Nothing here changes what the mouse does.
#include "app/form1.h"
#include "game/board_keys.h"

void TForm1::PlayKeyDown(int Key, bool Repeated) {
  const game::PlayKey what = game::PlayKeyOf(Key);
  // A held key repeats; a click does not, and the board goes by its own timer.
  if (what == game::PlayKey::None || Repeated) return;
  switch (what) {
    case game::PlayKey::Click:
      FormMouseDown(nullptr, ui::MouseButton::Left, 0, 0);
      return;
    case game::PlayKey::Pause:
      FormMouseDown(nullptr, ui::MouseButton::Right, 0, 0);
      return;
    default:
      break;
  }
  if (!BoardKeysMove()) return;
  const int dir = what == game::PlayKey::BoardLeft ? -1 : 1;
  (dir < 0 ? BoardKeyLeftHeld : BoardKeyRightHeld) = true;
  if (!KeyTimer.Enabled()) BoardKeysFalling = Timer1.Enabled();
  StepBoard(dir);
  KeyTimer.SetEnabled(true);
}

void TForm1::PlayKeyUp(int Key) {
  const game::PlayKey what = game::PlayKeyOf(Key);
  if (what == game::PlayKey::BoardLeft) BoardKeyLeftHeld = false;
  if (what == game::PlayKey::BoardRight) BoardKeyRightHeld = false;
  if (!BoardKeyLeftHeld && !BoardKeyRightHeld) KeyTimer.SetEnabled(false);
}

bool TForm1::BoardKeysMove() const {
  // Where the board follows the pointer: the stage clock runs and no stage result stands.
  // A box of the save or the close stops the clock, and so the keys.
  return !TitleMode && Playing && Timer2.Enabled() && Score[4] < 180;
}

void TForm1::KeyTimerTimer() {
  // A verdict or a new question ends the hold: the next question starts where the board
  // stands, and the player presses again.
  if (!BoardKeysMove() || Timer1.Enabled() != BoardKeysFalling) {
    BoardKeyLeftHeld = BoardKeyRightHeld = false;
    KeyTimer.SetEnabled(false);
    return;
  }
  const int dir = (BoardKeyRightHeld ? 1 : 0) - (BoardKeyLeftHeld ? 1 : 0);
  if (dir != 0) StepBoard(dir);
}

void TForm1::StepBoard(int dir) {
  ImgIta.Left = game::StepBoardLeft(ImgIta.Left, ImgIta.Width, dir, ClientWidth);
  FollowIta();
}
