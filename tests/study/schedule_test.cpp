// The review schedule as tables: what each verdict does at each step, on which day an idiom
// comes back, and which due idiom a review question asks first.
#include "study/schedule.h"

#include <gtest/gtest.h>

#include <map>

#include "ui/utf8.h"

namespace {

using study::Answer;
using study::Day;
using study::Progress;
using study::ReviewChange;
using namespace std::chrono;

// The fixed "today" of these tests. Being late in December, the longer offsets also cross a month
// and a year: Plus(16) is 2 January 2027.
constexpr Day kDay = year{2026} / 12 / 17;
Day Plus(int days) { return kDay + std::chrono::days{days}; }

// A progress row with a history of 7 answers, 4 right and 3 wrong, and a run of 2. The totals
// expected in the tests below build on these numbers. Step 0 means out of review, so the row then
// gets no due day and the argument is ignored.
Progress AtStep(int step, Day due = kDay) {
  Progress p;
  p.Jukugo = u"一石二鳥";
  p.Asked = 7;
  p.Right = 4;
  p.Wrong = 3;
  p.Run = 2;
  p.Step = step;
  if (step != 0) p.Due = due;
  return p;
}

// Each row judges a fresh idiom once. The interval belongs to the step being left and counts from
// the day of the verdict, not from the old due day: step 2, due on the 15th and answered right on
// the 17th, comes back on the 20th, not the 18th. A wrong answer leads to step 1, due the same
// day, from whichever step.
TEST(Schedule, EachStepMovesOnByItsIntervalOnARightAnswerAndBackToTheFirstOnAWrongOne) {
  struct Case {
    int step;
    Answer answer;
    ReviewChange change;
    int stepAfter;
    std::optional<int> dueInDays;  // from the verdict's day; none: out of review
  } cases[] = {
      {0, Answer::Right, ReviewChange::None, 0, std::nullopt},
      {0, Answer::Wrong, ReviewChange::Entered, 1, 0},
      {1, Answer::Right, ReviewChange::Moved, 2, 1},
      {2, Answer::Right, ReviewChange::Moved, 3, 3},
      {3, Answer::Right, ReviewChange::Moved, 4, 7},
      {4, Answer::Right, ReviewChange::Moved, 5, 16},
      {5, Answer::Right, ReviewChange::Retired, 0, std::nullopt},
      {1, Answer::Wrong, ReviewChange::Entered, 1, 0},
      {3, Answer::Wrong, ReviewChange::Entered, 1, 0},
      {5, Answer::Wrong, ReviewChange::Entered, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + (c.answer == Answer::Right ? ", right" : ", wrong"));
    Progress p = AtStep(c.step, Plus(-2));  // due two days ago: an overdue idiom moves on as one due today
    EXPECT_EQ(study::Judge(p, c.answer, kDay), c.change);
    EXPECT_EQ(p.Step, c.stepAfter);
    EXPECT_EQ(p.Due, c.dueInDays ? std::optional<Day>(Plus(*c.dueInDays)) : std::nullopt);
    EXPECT_EQ(p.Last, kDay);
    const bool right = c.answer == Answer::Right;
    EXPECT_EQ(p.Asked, 8);
    EXPECT_EQ(p.Right, right ? 5 : 4);
    EXPECT_EQ(p.Wrong, right ? 3 : 4);
    // Only the run falls back to zero on a wrong answer; the other counts never go down.
    EXPECT_EQ(p.Run, right ? 3 : 0);
  }
}

// Follows one idiom through the whole ladder, with each right answer given on the very day it
// falls due: days 0, 1, 4, 11 and 27 after the miss.
TEST(Schedule, ALearnedIdiomKeepsItsCountsAndAWrongAnswerAfterRetirementStartsItOver) {
  Progress p = AtStep(0);
  study::Judge(p, Answer::Wrong, kDay);
  int day = 0;
  for (int step = 1; step <= 5; ++step) {
    ASSERT_TRUE(study::DueOn(p, Plus(day)));
    EXPECT_EQ(study::Judge(p, Answer::Right, Plus(day)), step < 5 ? ReviewChange::Moved : ReviewChange::Retired);
    // Retirement clears the due day, so after the fifth answer the day stays at 27, the sum
    // checked below.
    if (p.Due) day = study::DaysBetween(kDay, *p.Due);
  }
  EXPECT_EQ(day, 1 + 3 + 7 + 16) << "learned on the 27th day after the miss";
  EXPECT_TRUE(study::Learned(p));
  EXPECT_FALSE(study::DueOn(p, Plus(1000)));
  EXPECT_EQ(p.Wrong, 4);
  // Four from the starting row and five from the loop; the miss added one to Wrong only.
  EXPECT_EQ(p.Right, 9);

  EXPECT_EQ(study::Judge(p, Answer::Wrong, Plus(40)), ReviewChange::Entered);
  EXPECT_EQ(p.Step, 1);
  EXPECT_EQ(p.Due, Plus(40));
  EXPECT_FALSE(study::Learned(p));
}

TEST(Schedule, AnIdiomIsDueFromTheFirstMomentOfItsDayAndAClockSetBackCountsFromTheDayGiven) {
  Progress p = AtStep(1);
  study::Judge(p, Answer::Right, kDay);  // late on the 17th: due on the 18th
  EXPECT_FALSE(study::DueOn(p, kDay)) << "just before midnight";
  EXPECT_TRUE(study::DueOn(p, Plus(1))) << "just after midnight";

  // The clock is set back a week: the next step's interval counts from the day the
  // verdict was given, and the last day judged follows the clock.
  study::Judge(p, Answer::Right, Plus(-7));
  EXPECT_EQ(p.Step, 3);
  // The 10th plus three days is the 13th, earlier than the 18th that was due before: a due day may
  // move backwards.
  EXPECT_EQ(p.Due, Plus(-7 + 3));
  EXPECT_EQ(p.Last, Plus(-7));
}

// A count already at the limit stays there instead of going past it, and the verdict is still
// accepted.
TEST(Schedule, CountsStopAtTheirLimit) {
  Progress p = AtStep(0);
  p.Asked = p.Right = p.Run = study::kMaxCount;
  study::Judge(p, Answer::Right, kDay);
  EXPECT_EQ(p.Asked, study::kMaxCount);
  EXPECT_EQ(p.Right, study::kMaxCount);
  EXPECT_EQ(p.Run, study::kMaxCount);
}

TEST(Schedule, RetiringByHandTakesAnIdiomOutOfReviewWithoutCountingAnAnswer) {
  Progress p = AtStep(3);
  // The result tells whether anything changed, hence false on the second call below.
  EXPECT_TRUE(study::Retire(p));
  EXPECT_EQ(p.Step, 0);
  EXPECT_EQ(p.Due, std::nullopt);
  EXPECT_EQ(p.Asked, 7);
  EXPECT_TRUE(study::Learned(p));
  EXPECT_FALSE(study::Retire(p)) << "already out of review";
}

// Takes a step of 1 or more; with step 0, AtStep would drop the due day.
Progress Due(std::u16string jukugo, int step, int dueInDays) {
  Progress p = AtStep(step, Plus(dueInDays));
  p.Jukugo = std::move(jukugo);
  return p;
}

// The day comes before the step: the idiom at step 2 loses to those at steps 3 and 4 because it is
// only one day overdue.
TEST(ReviewDraw, AsksTheMostOverdueThenTheLowestStepThenAtRandom) {
  const std::vector<Progress> entries = {
      Due(u"未来永劫", 1, 1),   // due tomorrow: not yet
      Due(u"一期一会", 2, -1),  // a day overdue, step 2
      Due(u"温故知新", 4, -3),  // three days overdue, step 4
      Due(u"画竜点睛", 3, -3),  // three days overdue, step 3
      Due(u"一心不乱", 3, -3),  // as overdue, the same step
      AtStep(0),               // out of review
  };
  std::vector<int> asked;
  // Notes the size of each draw and returns index 1, which is in range only when at least two
  // idioms are tied.
  auto random = [&](int n) {
    asked.push_back(n);
    return 1;
  };
  auto all = [](std::u16string_view) { return true; };
  EXPECT_EQ(study::PickDue(entries, kDay, all, random), u"一心不乱") << "the second of the two tied, as the generator says";
  EXPECT_EQ(asked, std::vector<int>{2}) << "the generator chooses among the tied alone";

  asked.clear();
  // Stands for idioms that cannot be asked. With both step 3 rows refused, the step 4 row is the
  // only one left that is three days overdue.
  auto notDrawing = [](std::u16string_view j) { return j != u"画竜点睛" && j != u"一心不乱"; };
  EXPECT_EQ(study::PickDue(entries, kDay, notDrawing, random), u"温故知新");
  EXPECT_TRUE(asked.empty()) << "no draw for a single idiom";

  auto onlyTwo = [](std::u16string_view j) { return j == u"一期一会" || j == u"未来永劫"; };
  EXPECT_EQ(study::PickDue(entries, kDay, onlyTwo, random), u"一期一会");
  // Four days earlier even the most overdue idiom, due on the 14th, is still a day ahead.
  EXPECT_EQ(study::PickDue(entries, Plus(-4), all, random), std::nullopt) << "none is due yet";
  EXPECT_EQ(study::PickDue({}, kDay, all, random), std::nullopt);
}

TEST(Calendar, DaysAreWrittenAsYearMonthDayAndReadAlsoAsASpreadsheetSavesThem) {
  EXPECT_EQ(study::FormatDay(kDay), "2026-12-17");
  EXPECT_EQ(study::FormatDay(year{2028} / 2 / 29), "2028-02-29");
  EXPECT_EQ(study::FormatDay(year{2027} / 1 / 6), "2027-01-06");
  const struct {
    const char* text;
    Day day;
  } good[] = {
      {"2026-12-17", kDay},
      {"2028-02-29", year{2028} / 2 / 29},
      {"2026/12/17", kDay},
      {"2026/12/1", year{2026} / 12 / 1},
      {"2027/1/6", year{2027} / 1 / 6},
      {"2027-1-06", year{2027} / 1 / 6},
  };
  for (const auto& g : good) EXPECT_EQ(study::ParseDay(g.text), g.day) << g.text;
  // Both separators must be the same, the year has four digits, and month and day have one or two.
  // The date must exist: 29 February is refused for 2026 though accepted for 2028 above. Spaces,
  // signs, a full-width digit or a time after the date also make the whole text unreadable, rather
  // than being skipped.
  for (const char* bad : {"", "2026-02-29", "2026/2/30", "2026-13-01", "2026/13/1", "2026-00-10", "2026/12/0",
                          "0999-01-01", "2026-12-17 ", " 2026/12/17", "+026-12-17", "2026-1２-17", "2026/12-17",
                          "2026-12/17", "2026/012/17", "2026/12/170", "26/12/17", "12/17/2026", "17/12/2026",
                          "2026/12", "2026/12/", "2026//17", "2026.12.17", "2026/12/17 0:00"}) {
    EXPECT_EQ(study::ParseDay(bad), std::nullopt) << bad;
  }
}

}  // namespace
