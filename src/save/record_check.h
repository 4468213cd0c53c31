// Whether a record read at start-up holds a game the player can go on with.
#pragma once

#include "save/save_record.h"

namespace save {

// The largest points, count or seconds a record holds; anything above was not written by
// a game.
inline constexpr std::int64_t kLargestCount = 1'000'000'000;

// False for a record whose values lie outside what the game ever holds: a stage not 1..3,
// a level not 0 or 1, a negative question number, points, counts or seconds below 0 or
// above 10^9, and, while a question was falling, slots other than one -1 with 0, 1, 2
// in order, an interval outside 27..50 ms or a step beyond 23 px. A question number of
// 150 and up stays valid (an added question, re-created from the saved text), and an
// elapsed time of 180 or more is a saved end screen.
bool IsResumable(const TSaveRec& rec);

}  // namespace save
