// Today's review list, step by step over a day and past midnight: the place of each question,
// when its idiom comes back, a re-ask, an idiom that came due later, and the day's end word.
#include <gtest/gtest.h>

#include <map>
#include <variant>

#include "study/todays_reviews.h"
#include "ui/utf8.h"

namespace {

using namespace std::chrono;
using study::Answer;
using study::Day;
using study::Progress;
using study::ReviewLine;
using study::ReviewPlace;

constexpr Day kDay = year{2026} / 12 / 17;

// An idiom in review at `step`, due on `due`.
Progress At(std::u16string jukugo, int step, Day due) {
  Progress p;
  p.Jukugo = std::move(jukugo);
  p.Asked = p.Wrong = 1;
  p.Step = step;
  p.Due = due;
  return p;
}

struct Draw {
  std::u16string Jukugo;
  std::optional<ReviewPlace> Place;
};
struct Give {
  std::u16string Jukugo;
  Answer Given;
  std::optional<ReviewLine> Line;
};
struct Step {
  Day On;
  std::variant<Draw, Give> What;
  const char* Why;
};

TEST(TodaysReviews, EachQuestionOfTheDaysListShowsItsPlaceThenWhenItComesBackAndTheLastFirstAnswerEndsTheList) {
  // The record as each question finds it; due ones are what the day's first question lists.
  std::map<std::u16string, Progress> record = {
      {u"一石二鳥", At(u"一石二鳥", 1, kDay - days{3})}, {u"画竜点睛", At(u"画竜点睛", 2, kDay)},
      {u"温故知新", At(u"温故知新", 5, kDay)},        {u"一心不乱", At(u"一心不乱", 1, kDay)},
      {u"以心伝心", At(u"以心伝心", 1, kDay + days{1})},  // due tomorrow: not on today's list
  };
  auto line = [](std::u16string w, bool ends = false) { return ReviewLine{std::move(w), ends}; };
  auto place = [](std::size_t n, std::size_t of) { return ReviewPlace{n, of}; };
  const Step steps[] = {
      {kDay, Draw{u"一石二鳥", place(1, 4)}, "the day's first question fixes a list of the four due"},
      {kDay, Give{u"一石二鳥", Answer::Right, line(u"次はあした")}, "right at the first step"},
      {kDay, Draw{u"画竜点睛", place(2, 4)}, ""},
      {kDay, Give{u"画竜点睛", Answer::Right, line(u"次は3日後")}, "right at the second step"},
      {kDay, Draw{u"一心不乱", place(3, 4)}, ""},
      {kDay, Give{u"一心不乱", Answer::Wrong, line(u"もう一度")}, "a miss: due again at once"},
      {kDay, Draw{u"一心不乱", place(3, 4)}, "asked again: the same place"},
      {kDay, Give{u"一心不乱", Answer::Right, line(u"次はあした")}, "its second answer is not counted"},
      {kDay, Draw{u"豆腐落下", std::nullopt}, "due since the list was made: no place"},
      {kDay, Give{u"豆腐落下", Answer::Wrong, std::nullopt}, ""},
      {kDay, Give{u"温故知新", Answer::Right, std::nullopt}, "drawn by the game's own draw: counted, no line"},
      {kDay, Draw{u"一石二鳥", place(1, 4)}, "after the list's end, a re-ask keeps its place"},
      {kDay, Give{u"一石二鳥", Answer::Right, line(u"次は3日後")}, ""},
      {kDay + days{1}, Draw{u"以心伝心", place(1, 2)}, "a new day: a new list (以心伝心 and 一心不乱)"},
      {kDay + days{2}, Give{u"以心伝心", Answer::Right, std::nullopt}, "answered after midnight: yesterday's list"},
  };
  study::TodaysReviews today;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Why);
    if (const auto* d = std::get_if<Draw>(&s.What)) {
      // An idiom not in the record yet came due since: missed in a question of the game's.
      const auto [asked, _] = record.try_emplace(d->Jukugo, At(d->Jukugo, 1, s.On));
      const auto got = today.Drawn(s.On, asked->second, [&] {
        std::vector<std::u16string> due;
        for (const auto& [jukugo, p] : record) {
          if (study::DueOn(p, s.On) && jukugo != u"豆腐落下") due.push_back(jukugo);
        }
        return due;
      });
      EXPECT_EQ(got, d->Place) << ui::Utf16ToUtf8(d->Jukugo);
      continue;
    }
    const Give& g = std::get<Give>(s.What);
    EXPECT_EQ(today.Answered(g.Jukugo, g.Given, s.On), g.Line) << ui::Utf16ToUtf8(g.Jukugo);
    study::Judge(record.at(g.Jukugo), g.Given, s.On);
  }
}

TEST(TodaysReviews, TheEndWordCountsFirstAnswersRightAndTheLastOneRetiringStillEndsTheList) {
  study::TodaysReviews today;
  const Progress a = At(u"一石二鳥", 5, kDay), b = At(u"画竜点睛", 3, kDay);
  auto due = [] { return std::vector<std::u16string>{u"一石二鳥", u"画竜点睛"}; };
  EXPECT_EQ(today.Drawn(kDay, a, due), (ReviewPlace{1, 2}));
  EXPECT_EQ(today.Answered(a.Jukugo, Answer::Right, kDay), (ReviewLine{u"覚えた！", false})) << "the last step retires";
  EXPECT_EQ(today.Drawn(kDay, b, due), (ReviewPlace{2, 2}));
  EXPECT_EQ(today.Answered(b.Jukugo, Answer::Wrong, kDay), (ReviewLine{u"今日の復習おわり　2語中1語正解", true}));
  EXPECT_EQ(study::TodaysReviews::PlaceWords({2, 6}), u"復習 2/6");
}

}  // namespace
