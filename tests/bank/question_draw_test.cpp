/*
 * Checks how bank::DrawQuestion picks a question without repeating one inside a cycle. A Pool
 * holds the flags and their counters, and a callback stands in for the random source. Each draw
 * asks the callback for a number below the pool's size until an undrawn entry comes up, then flags
 * it. The draw that flags the last entry clears everything for the next cycle. The counters must
 * agree with the flags when a test sets them by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>

#include "bank/question_draw.h"

namespace {

struct Pool {
  std::array<bool, 150> used{};
  int usedCount = 0;
  std::vector<bool> tuikaUsed;
  int tuikaUsedCount = 0;
  // The tests see a draw's changes in this pool, so the returned flags refer to its members and
  // must not outlive it.
  bank::DrawFlags Flags() { return {used, usedCount, tuikaUsed, tuikaUsedCount}; }
  // Counts the flags themselves, so a counter that drifted from them would show.
  int Flagged() const {
    return static_cast<int>(std::count(used.begin(), used.end(), true) +
                            std::count(tuikaUsed.begin(), tuikaUsed.end(), true));
  }
};

TEST(QuestionDraw, AFullCycleYieldsEachEntryOnceAndEndsWithEveryFlagClear) {
  Pool pool;
  std::mt19937 rng(7);
  std::vector<int> sizes;
  std::set<int> drawn;
  for (int i = 0; i < 150; ++i) {
    int q = bank::DrawQuestion(pool.Flags(), [&](int n) {
      sizes.push_back(n);
      return static_cast<int>(rng() % static_cast<unsigned>(n));
    });
    EXPECT_TRUE(drawn.insert(q).second) << "entry " << q << " came twice in one cycle";
    // The 150th draw is left out because it closes the cycle and leaves no flag set.
    if (i < 149) {
      EXPECT_EQ(pool.Flagged(), i + 1);
    }
  }
  EXPECT_EQ(drawn.size(), 150u);
  EXPECT_EQ(pool.Flagged(), 0);
  EXPECT_EQ(pool.usedCount, 0);
  EXPECT_TRUE(std::all_of(sizes.begin(), sizes.end(), [](int n) { return n == 150; }));
}

TEST(QuestionDraw, DrawnEntriesAreRejectedAndAnAddedEntryIsNumberedAfterTheBuiltIns) {
  Pool pool;
  pool.tuikaUsed.assign(1, false);
  pool.used[3] = true;
  pool.usedCount = 1;
  // Entry 3 is already drawn, so both 3s are rejected and 150 is taken, each time with the bound
  // 150 + 1 = 151.
  std::deque<int> script{3, 3, 150};
  std::vector<int> asked;
  int q = bank::DrawQuestion(pool.Flags(), [&](int n) {
    asked.push_back(n);
    int v = script.front();
    script.pop_front();
    return v;
  });
  EXPECT_EQ(q, 150);
  EXPECT_EQ(asked, (std::vector<int>{151, 151, 151}));
  EXPECT_TRUE(pool.tuikaUsed[0]);
  EXPECT_EQ(pool.tuikaUsedCount, 1);
}

TEST(QuestionDraw, RestoredBuiltInFlagsWithUndrawnAddedEntriesCloseTheCycleOnCount) {
  // A resumed game: 149 built-ins drawn before the save, two added entries undrawn.
  Pool pool;
  pool.used.fill(true);
  pool.used[42] = false;
  pool.usedCount = 149;
  pool.tuikaUsed.assign(2, false);
  // The 0 is rejected, then 151 and 42 bring the drawn entries to 149 + 2 = 151 of 152, and 150
  // completes them.
  std::deque<int> script{0, 151, 42, 150};
  auto next = [&](int) {
    int v = script.front();
    script.pop_front();
    return v;
  };
  EXPECT_EQ(bank::DrawQuestion(pool.Flags(), next), 151);
  EXPECT_EQ(bank::DrawQuestion(pool.Flags(), next), 42);
  EXPECT_EQ(pool.Flagged(), 151);
  EXPECT_EQ(bank::DrawQuestion(pool.Flags(), next), 150) << "the last undrawn entry closes the cycle";
  EXPECT_EQ(pool.Flagged(), 0);
  EXPECT_EQ(pool.usedCount + pool.tuikaUsedCount, 0);
}

TEST(QuestionDraw, ACallWithEverythingFlaggedStartsANewCycleAndEnds) {
  // Saved after all built-ins were drawn, resumed with no added questions any more.
  Pool pool;
  pool.used.fill(true);
  pool.usedCount = 150;
  // The source gives nothing but 17, which is flagged, so the draw can end only if the flags are
  // cleared before it looks for an entry.
  int q = bank::DrawQuestion(pool.Flags(), [](int) { return 17; });
  EXPECT_EQ(q, 17);
  EXPECT_EQ(pool.Flagged(), 1);
  EXPECT_TRUE(pool.used[17]);
}

}  // namespace
