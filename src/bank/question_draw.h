// The draw without repetition over the pool of 150 built-in and the added questions.
#pragma once

#include <array>
#include <functional>
#include <vector>

namespace bank {

// The drawn flags and their counters of the current cycle, owned by the game state.
struct DrawFlags {
  std::array<bool, 150>& Used;
  int& UsedCount;
  std::vector<bool>& TuikaUsed;
  int& TuikaUsedCount;
};

// Draws the next question number (0..149 built-in, 150 and up added) with `random(n)`,
// uniform over 0..n-1, rejecting entries already drawn in this cycle, and flags it.
// Right after the last undrawn entry is drawn the cycle starts again. A call that finds
// every entry already flagged (a resumed game can leave it so) starts a new cycle first.
int DrawQuestion(const DrawFlags& flags, const std::function<int(int)>& random);

}  // namespace bank
