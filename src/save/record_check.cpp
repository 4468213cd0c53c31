/*
 * Refuses a record at the first value out of bounds; slots, interval and steps are checked only if
 * a question was active, so otherwise they may hold anything.
 */
#include "save/record_check.h"

#include <cstdlib>

namespace save {

namespace {
bool InRange(std::int64_t v) { return v >= 0 && v <= kLargestCount; }
}  // namespace

bool IsResumable(const TSaveRec& r) {
  if (r.Stage < 1 || r.Stage > 3) return false;
  if (r.Level != 0 && r.Level != 1) return false;
  if (r.QNo < 0) return false;
  for (std::int64_t v : {r.Points, r.StageStartScore, r.UsedCount, r.SeikaiCount, r.StageSeikaiCount, r.Elapsed}) {
    if (!InRange(v)) return false;
  }
  if (r.QuestionActive != 0) {
    int falling = 0;
    int nextSlot = 0;
    // Slots 0, -1, 1, 2 pass, since nextSlot does not move on the -1; 0, 1, 2, 3 keeps the order
    // but fails below with falling at 0.
    for (std::int32_t slot : r.Slot) {
      if (slot == -1) {
        ++falling;
      } else if (slot != nextSlot++) {
        return false;
      }
    }
    if (falling != 1) return false;
    if (r.Interval < 27 || r.Interval > 50) return false;
    for (std::int32_t dx : r.Dx) {
      if (dx < -23 || dx > 23) return false;
    }
  }
  return true;
}

}  // namespace save
