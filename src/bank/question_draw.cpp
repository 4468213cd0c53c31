/*
 * Draws question numbers by redrawing until an unflagged one turns up. Flags and counters belong
 * to the caller and are changed through DrawFlags; a full cycle is cleared both before and after a
 * draw.
 */
#include "bank/question_draw.h"

#include <algorithm>

namespace bank {

namespace {

constexpr int kBuiltin = 150;

void ClearBuiltin(const DrawFlags& f) {
  f.Used.fill(false);
  f.UsedCount = 0;
}

void ClearAdded(const DrawFlags& f) {
  std::fill(f.TuikaUsed.begin(), f.TuikaUsed.end(), false);
  f.TuikaUsedCount = 0;
}

}  // namespace

int DrawQuestion(const DrawFlags& f, const std::function<int(int)>& random) {
  const int tuikaCount = static_cast<int>(f.TuikaUsed.size());
  const int n = kBuiltin + tuikaCount;

  // Without this the loop below would never end on a full set.
  bool allFlagged = std::all_of(f.Used.begin(), f.Used.end(), [](bool b) { return b; }) &&
                    std::all_of(f.TuikaUsed.begin(), f.TuikaUsed.end(), [](bool b) { return b; });
  if (allFlagged) {
    ClearBuiltin(f);
    ClearAdded(f);
  }

  int r = 0;
  for (;;) {
    r = random(n);
    if (r < kBuiltin) {
      if (f.Used[r]) continue;
      f.Used[r] = true;
      ++f.UsedCount;
    } else {
      const int k = r - kBuiltin;
      if (f.TuikaUsed[k]) continue;
      f.TuikaUsed[k] = true;
      ++f.TuikaUsedCount;
    }
    break;
  }

  // With 2 added questions n is 152: the 152nd draw clears its own flag too.
  if (f.UsedCount + f.TuikaUsedCount == n) {
    ClearBuiltin(f);
    if (tuikaCount > 0) ClearAdded(f);
  }
  return r;
}

}  // namespace bank
