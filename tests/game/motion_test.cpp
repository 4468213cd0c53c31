/*
 * Pins the pure arithmetic behind the falling block and the board. Speed tests replace the random
 * source with a lambda that returns either end of the range, so one pair of calls per row fixes
 * both limits and records which ranges were asked for. Motion and slot tests pass plain numbers
 * and compare exact results, so a shifted boundary or rounding shows up at once without a window
 * or timer.
 */
#include <gtest/gtest.h>

#include <deque>

#include "game/motion.h"

namespace {

TEST(SpeedTable, StepAndIntervalGrowWithThePointsAtEachBoundary) {
  struct Row {
    int points;
    std::vector<int> asked;  // the ranges drawn from, step first
    game::Speed lowest;      // every draw 0
    game::Speed highest;     // every draw n-1
  };
  // At 200 points the step is 1 plus a draw from 5, so 1 to 5, and the interval is 48 minus a draw
  // from 10, so 48 down to 39. Below 200 nothing is drawn.
  const Row rows[] = {
      {199, {}, {0, 50}, {0, 50}},
      {200, {5, 10}, {1, 48}, {5, 39}},
      {499, {5, 10}, {1, 48}, {5, 39}},
      {500, {10, 12}, {2, 46}, {11, 35}},
      {699, {10, 12}, {2, 46}, {11, 35}},
      {700, {15, 14}, {3, 44}, {17, 31}},
      {999, {15, 14}, {3, 44}, {17, 31}},
      {1000, {20, 16}, {4, 42}, {23, 27}},
      {50000, {20, 16}, {4, 42}, {23, 27}},
  };
  for (const Row& r : rows) {
    std::vector<int> asked;
    game::Speed lo = game::DrawSpeed(r.points, [&](int n) {
      asked.push_back(n);
      return 0;
    });
    game::Speed hi = game::DrawSpeed(r.points, [](int n) { return n - 1; });
    EXPECT_EQ(asked, r.asked) << r.points;
    EXPECT_EQ(lo.Dx, r.lowest.Dx) << r.points;
    EXPECT_EQ(lo.Interval, r.lowest.Interval) << r.points;
    EXPECT_EQ(hi.Dx, r.highest.Dx) << r.points;
    EXPECT_EQ(hi.Interval, r.highest.Interval) << r.points;
  }
}

TEST(MotionChoice, ThirdsOfTheOuterWidthAndStepLimits) {
  constexpr int W = 769;  // thirds at 256 and 512
  struct Row {
    int c, d, x;
    game::MotionChoice expected;
  };
  const game::MotionChoice keep{};
  const game::MotionChoice straightRight{1, false, false};
  const game::MotionChoice straightLeft{1, true, false};
  const game::MotionChoice turnOnce{2, false, true};
  const Row rows[] = {
      {0, 8, 256, straightRight},  // exactly W div 3 is the left third
      {0, 8, 257, keep},           // the middle third keeps the pattern
      {0, 8, 511, keep},
      {0, 8, 512, straightLeft},   // exactly 2 x (W div 3) is the right third
      {0, 9, 100, keep},           // a step above 8 never drifts straight
      {0, 0, 100, straightRight},
      {1, 10, 400, turnOnce},
      {1, 11, 400, keep},
      {2, 1, 100, keep},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(game::ChooseMotion(r.c, r.d, r.x, W), r.expected) << "c=" << r.c << " d=" << r.d << " x=" << r.x;
  }
}

// Neighbouring places lie 110 px apart in the easy row and 106 in the hard one. The last check
// moves the board to 100: 100 + 265 = 365.
TEST(BoardSlots, EasyAndHardPlaces) {
  EXPECT_EQ(game::SlotLeft(0, 40, game::SlotGap(0), 0), 55);
  EXPECT_EQ(game::SlotLeft(0, 40, game::SlotGap(0), 1), 165);
  EXPECT_EQ(game::SlotLeft(0, 40, game::SlotGap(0), 2), 275);
  EXPECT_EQ(game::SlotLeft(0, 48, game::SlotGap(1), 0), 53);
  EXPECT_EQ(game::SlotLeft(0, 48, game::SlotGap(1), 1), 159);
  EXPECT_EQ(game::SlotLeft(100, 48, game::SlotGap(1), 2), 365);
}

}  // namespace
