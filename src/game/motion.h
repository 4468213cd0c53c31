// The pure rules of a question's fall: speed and drift by points, the sideways-motion
// choice, and where the board's slots lie.
#pragma once

#include <functional>
#include <optional>

namespace game {

// Frame period in ms and sideways step in px per frame for a new question.
struct Speed {
  int Dx = 0;
  unsigned Interval = 50;
};
// Draws the step first and the interval second, from `random(n)` over 0..n-1; below
// 200 points nothing is drawn.
Speed DrawSpeed(int points, const std::function<int(int)>& random);

// What the motion draw c (0..2) does to a block starting at left x with step d, the
// thirds taken from the window's outer width.
struct MotionChoice {
  std::optional<int> MovePattern;  // unset: keep the current pattern
  bool NegateDx = false;
  bool DrawDirection = false;  // one more draw, Random(2) == 0 turns the step round
  friend bool operator==(const MotionChoice&, const MotionChoice&) = default;
};
MotionChoice ChooseMotion(int c, int d, int x, int outerWidth);

// The board's gap on each side of a resting block: 15 px easy, 5 px hard.
inline int SlotGap(int level) { return level == 0 ? 15 : 5; }
// Left edge of board slot s (0..2) for blocks w px wide.
inline int SlotLeft(int boardLeft, int w, int gap, int slot) {
  return boardLeft + w + gap + 2 * slot * (w + gap);
}

}  // namespace game
