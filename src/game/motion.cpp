#include "game/motion.h"

namespace game {

Speed DrawSpeed(int points, const std::function<int(int)>& random) {
  Speed s;
  if (points < 200) return s;
  if (points < 500) {
    s.Dx = random(5) + 1;
    s.Interval = static_cast<unsigned>(48 - random(10));
  } else if (points < 700) {
    s.Dx = random(10) + 2;
    s.Interval = static_cast<unsigned>(46 - random(12));
  } else if (points < 1000) {
    s.Dx = random(15) + 3;
    s.Interval = static_cast<unsigned>(44 - random(14));
  } else {
    s.Dx = random(20) + 4;
    s.Interval = static_cast<unsigned>(42 - random(16));
  }
  return s;
}

MotionChoice ChooseMotion(int c, int d, int x, int outerWidth) {
  MotionChoice m;
  const int third = outerWidth / 3;
  if (c == 0 && d <= 8) {
    if (x <= third) {
      m.MovePattern = 1;  // starts on the left: drifts straight to the right
    } else if (x >= 2 * third) {
      m.MovePattern = 1;  // starts on the right: drifts straight to the left
      m.NegateDx = true;
    }
  } else if (c == 1 && d <= 10) {
    m.MovePattern = 2;  // turns once at mid height, first way drawn
    m.DrawDirection = true;
  }
  return m;
}

}  // namespace game
