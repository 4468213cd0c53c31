// Calendar days as the study files write them: YYYY-MM-DD, the player's local days.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace study {

using Day = std::chrono::sys_days;

// "2026-12-17"; the year in four digits.
std::string FormatDay(Day day);
// A date that exists (years 1000..9999), the year first in four digits, then the month
// and the day in one or two digits each, both after "-" or both after "/": what the game
// writes ("2026-12-01") and what a spreadsheet saves of it ("2026/12/1"). Nothing for
// anything else, blanks included.
std::optional<Day> ParseDay(std::string_view text);

// Days from `from` to `to`: positive when `to` is later.
inline int DaysBetween(Day from, Day to) { return static_cast<int>((to - from).count()); }

}  // namespace study
