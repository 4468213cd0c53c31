// The review schedule: what one verdict does to an idiom's counts and to its place in
// review, and which idiom a review question asks. Today's date is always passed in.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/calendar.h"
#include "study/stored_values.h"

namespace study {

// One idiom's line of the progress record.
struct Progress {
  std::u16string Jukugo;
  std::u16string Yomi;
  int Asked = 0;  // verdicts, right and wrong
  int Right = 0;
  int Wrong = 0;
  int Run = 0;    // right answers since the last wrong one
  int Step = kNotInReview;
  std::optional<Day> Due;   // set exactly when Step is a review step
  std::optional<Day> Last;  // the day of the last verdict; none for a line a player wrote
  friend bool operator==(const Progress&, const Progress&) = default;
};

inline bool InReview(const Progress& p) { return p.Step != kNotInReview; }
// Retired: missed once, and answered right through every step since. (Any miss puts an
// idiom in review, so an idiom out of review with a miss counted has been learned.)
inline bool Learned(const Progress& p) { return !InReview(p) && p.Wrong > 0; }
inline bool DueOn(const Progress& p, Day today) { return InReview(p) && p.Due && *p.Due <= today; }

enum class Answer { Right, Wrong };

// What a verdict did to the idiom's place in review.
enum class ReviewChange {
  None,     // a right answer of an idiom out of review
  Entered,  // a miss: in review at the first step, due at once (also from any later step)
  Moved,    // a right answer at a step before the last
  Retired,  // a right answer at the last step: the idiom is learned
};

// Counts the verdict of `today` and moves the idiom through the steps. A clock set back
// since the last verdict changes nothing but the dates written: the next due day is
// counted from the day the verdict was given.
ReviewChange Judge(Progress& p, Answer answer, Day today);

// The idiom leaves review as learned, as a right answer at the last step would leave it;
// nothing is counted. False when it was not in review.
bool Retire(Progress& p);

// The idiom a review question asks: of the idioms due today that `askable` accepts, the
// most overdue, then the lowest step, then one of those at random (`random(n)` is uniform
// over 0..n-1 and is called only to choose among two or more). Nothing when none is due.
std::optional<std::u16string> PickDue(const std::vector<Progress>& entries, Day today,
                                      const std::function<bool(std::u16string_view)>& askable,
                                      const std::function<int(int)>& random);

}  // namespace study
