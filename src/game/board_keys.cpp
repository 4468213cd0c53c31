#include "game/board_keys.h"

#include <algorithm>

#include "ui/form.h"

namespace game {

PlayKey PlayKeyOf(int key) {
  switch (key) {
    case ui::keys::Left:
    case 'A':
      return PlayKey::BoardLeft;
    case ui::keys::Right:
    case 'D':
      return PlayKey::BoardRight;
    case ui::keys::Enter:
    case ui::keys::Down:
      return PlayKey::Click;
    case ui::keys::Pause:
    case 'P':
      return PlayKey::Pause;
    default:
      return PlayKey::None;
  }
}

int StepBoardLeft(int left, int width, int dir, int clientWidth) {
  // The pointer's x runs over 0 .. clientWidth - 1, and the board is centred on it.
  const int centre = std::clamp(left + width / 2 + dir * kBoardKeyStepPx, 0, clientWidth - 1);
  return centre - width / 2;
}

}  // namespace game
