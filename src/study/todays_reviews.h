// Today's reviews: the idioms due at the day's first review question, fixed then, and how
// the player gets through them. They give the words of the small line the game shows over
// a review question: its place in the day's list while it falls, when the idiom comes back
// once it is answered, and the word that ends the day's list.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/calendar.h"
#include "study/schedule.h"

namespace study {

// A review question's place in today's list: the Number-th idiom of Count asked.
struct ReviewPlace {
  std::size_t Number = 0;
  std::size_t Count = 0;
  friend bool operator==(const ReviewPlace&, const ReviewPlace&) = default;
};

// What the line says after an answer; Ends: this answer was the list's last first answer.
struct ReviewLine {
  std::u16string Words;
  bool Ends = false;
  friend bool operator==(const ReviewLine&, const ReviewLine&) = default;
};

class TodaysReviews {
 public:
  // A question drawn in review on `today`: `asked` as the record holds it before its
  // answer, and the idioms due then that the game can ask (read only to begin a day's
  // list, `asked` among them). Its place in the list; nothing when it is not on it (it
  // came due after the day's first review question). An idiom asked again keeps its place.
  template <typename DueNow>
  std::optional<ReviewPlace> Drawn(Day today, const Progress& asked, DueNow&& dueNow) {
    if (day_ != today) Begin(today, dueNow());
    return Draw(asked);
  }

  // A verdict on `today`, whatever drew its question. The first answer of an idiom on the
  // list counts toward the day's end; the words of the line after it, for the question the
  // last Drawn gave: when the idiom comes back, or the day's end when this answer was the
  // list's last. Nothing for a question not drawn from the list.
  std::optional<ReviewLine> Answered(std::u16string_view jukugo, Answer given, Day today);

  // The line's words while a question of the list falls: 復習 2/6.
  static std::u16string PlaceWords(ReviewPlace place);

 private:
  struct Listed {
    std::u16string Jukugo;
    std::size_t Number = 0;  // 0: not asked yet
    bool Answered = false;
  };
  void Begin(Day today, std::vector<std::u16string> due);
  std::optional<ReviewPlace> Draw(const Progress& asked);
  Listed* Find(std::u16string_view jukugo);

  std::optional<Day> day_;
  std::vector<Listed> list_;
  std::size_t numbered_ = 0;  // idioms of the list asked so far
  std::size_t answered_ = 0;  // first answers given
  std::size_t right_ = 0;     // first answers right
  std::optional<Progress> inPlay_;  // the list's idiom falling now, before its answer
};

}  // namespace study
