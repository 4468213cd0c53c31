/*
 * Works out what a verdict does to one idiom's row and which due row a review question takes.
 * Judge and Retire change the row in place and PickDue only reads; storing the result is left to
 * the caller.
 */
#include "study/schedule.h"

#include <algorithm>

namespace study {

namespace {

int Counted(int n) { return n < kMaxCount ? n + 1 : kMaxCount; }

const ReviewStep* StepOf(int step) {
  for (const ReviewStep& s : kReviewSteps) {
    if (s.Step == step) return &s;
  }
  return nullptr;
}

}  // namespace

ReviewChange Judge(Progress& p, Answer answer, Day today) {
  p.Asked = Counted(p.Asked);
  p.Last = today;
  if (answer == Answer::Wrong) {
    p.Wrong = Counted(p.Wrong);
    p.Run = 0;
    p.Step = kFirstStep;
    p.Due = today;
    return ReviewChange::Entered;
  }
  p.Right = Counted(p.Right);
  p.Run = Counted(p.Run);
  const ReviewStep* step = StepOf(p.Step);
  // The step is not in the table, as for an idiom out of review: the counts above have risen, but
  // the schedule stays.
  if (!step) return ReviewChange::None;
  if (!step->DaysToNext) {
    Retire(p);
    return ReviewChange::Retired;
  }
  // step[1] is the next row of kReviewSteps; the last row has returned above, so it exists. Step 2
  // answered on 12/17 becomes step 3, due 12/20.
  p.Step = step[1].Step;
  p.Due = today + std::chrono::days{*step->DaysToNext};
  return ReviewChange::Moved;
}

bool Retire(Progress& p) {
  if (!InReview(p)) return false;
  p.Step = kNotInReview;
  p.Due.reset();
  return true;
}

std::optional<std::u16string> PickDue(const std::vector<Progress>& entries, Day today,
                                      const std::function<bool(std::u16string_view)>& askable,
                                      const std::function<int(int)>& random) {
  std::vector<const Progress*> first;  // the due idioms that share the earliest day and lowest step
  for (const Progress& p : entries) {
    if (!DueOn(p, today) || !askable(p.Jukugo)) continue;
    if (!first.empty()) {
      const Progress& f = *first.front();
      if (std::tie(*f.Due, f.Step) < std::tie(*p.Due, p.Step)) continue;
      // An earlier row drops those gathered so far; equal rows stay together for the draw.
      if (std::tie(*p.Due, p.Step) < std::tie(*f.Due, f.Step)) first.clear();
    }
    first.push_back(&p);
  }
  if (first.empty()) return std::nullopt;
  const int k = first.size() > 1 ? random(static_cast<int>(first.size())) : 0;
  return first[static_cast<std::size_t>(k)]->Jukugo;
}

}  // namespace study
