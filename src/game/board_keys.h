// Keyboard play: which keys stand for the mouse, and how fast the board goes by keys.
#pragma once

namespace game {

enum class PlayKey {
  None,
  BoardLeft,   // ← or A
  BoardRight,  // → or D
  Click,       // Enter or ↓: what the left button does
  Pause,       // P or the Pause key: what the right button does
};
PlayKey PlayKeyOf(int key);

// While a key is held the board moves this many px every period, and one step at once on
// the press. 8 px is finer than the narrowest landing place (the hard level's gaps leave a
// falling block 9 positions), and 800 px/s crosses the whole window in under a second,
// while the fastest block (27 ms frames) takes some 1.5 s to fall to the board.
inline constexpr int kBoardKeyStepPx = 8;
inline constexpr unsigned kBoardKeyPeriodMs = 10;

// The board's left after one step (dir -1 or +1), kept where the pointer could put it:
// its centre on the client area, as when it follows the mouse.
int StepBoardLeft(int left, int width, int dir, int clientWidth);

}  // namespace game
