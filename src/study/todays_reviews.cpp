/*
 * Keeps one day's list of idioms and turns draws and verdicts on it into the words of a small
 * line. A draw numbers the idiom and holds its progress in inPlay_; the next verdict uses up that
 * copy, counts a first answer and judges the copy to say when the idiom returns. Begin clears
 * list, counts and held question together, so the counts describe the current list.
 */
#include "study/todays_reviews.h"

#include <algorithm>

#include "ui/text.h"

namespace study {

namespace {

std::u16string Count(std::size_t n) { return ui::IntToStr(static_cast<long long>(n)); }

// When the idiom comes back, as the schedule just moved it.
std::optional<std::u16string> ComesBack(ReviewChange change, const Progress& after, Day today) {
  switch (change) {
    case ReviewChange::Entered:
      return u"もう一度";
    case ReviewChange::Retired:
      return u"覚えた！";
    case ReviewChange::Moved: {
      // A missing due day counts as 0 and reads as another go today; 3 days gives 次は3日後.
      const int days = after.Due ? DaysBetween(today, *after.Due) : 0;
      if (days <= 0) return u"もう一度";
      if (days == 1) return u"次はあした";
      return u"次は" + Count(static_cast<std::size_t>(days)) + u"日後";
    }
    case ReviewChange::None:
      break;
  }
  return std::nullopt;
}

}  // namespace

void TodaysReviews::Begin(Day today, std::vector<std::u16string> due) {
  day_ = today;
  list_.clear();
  numbered_ = answered_ = right_ = 0;
  inPlay_.reset();
  for (std::u16string& jukugo : due) {
    // Duplicates are dropped because the day ends when answered_ reaches the list's size, and Find
    // only reaches the first match.
    if (!Find(jukugo)) list_.push_back({std::move(jukugo)});
  }
}

TodaysReviews::Listed* TodaysReviews::Find(std::u16string_view jukugo) {
  const auto it = std::find_if(list_.begin(), list_.end(), [&](const Listed& l) { return l.Jukugo == jukugo; });
  return it == list_.end() ? nullptr : &*it;
}

std::optional<ReviewPlace> TodaysReviews::Draw(const Progress& asked) {
  inPlay_.reset();
  Listed* listed = Find(asked.Jukugo);
  if (!listed) return std::nullopt;
  if (listed->Number == 0) listed->Number = ++numbered_;
  inPlay_ = asked;
  return ReviewPlace{listed->Number, list_.size()};
}

std::optional<ReviewLine> TodaysReviews::Answered(std::u16string_view jukugo, Answer given, Day today) {
  std::optional<Progress> drawn;
  // Emptying inPlay_ before the early returns keeps a later verdict from reusing this draw.
  drawn.swap(inPlay_);
  if (day_ != today) return std::nullopt;  // yesterday's list: a new one begins with today's first
  Listed* listed = Find(jukugo);
  if (!listed) return std::nullopt;
  bool last = false;
  if (!listed->Answered) {
    listed->Answered = true;
    ++answered_;
    right_ += given == Answer::Right ? 1 : 0;
    last = answered_ == list_.size();
  }
  if (!drawn || drawn->Jukugo != jukugo) return std::nullopt;
  if (last) return ReviewLine{u"今日の復習おわり　" + Count(list_.size()) + u"語中" + Count(right_) + u"語正解", true};
  // Judge must run before ComesBack, which reads the due day from the same copy.
  const ReviewChange change = Judge(*drawn, given, today);
  auto words = ComesBack(change, *drawn, today);
  if (!words) return std::nullopt;
  return ReviewLine{std::move(*words)};
}

std::u16string TodaysReviews::PlaceWords(ReviewPlace place) {
  return u"復習 " + Count(place.Number) + u"/" + Count(place.Count);
}

}  // namespace study
