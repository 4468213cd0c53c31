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
// Exactly YYYY-MM-DD of a date that exists (years 1000..9999); nothing otherwise.
std::optional<Day> ParseDay(std::string_view text);

// Days from `from` to `to`: positive when `to` is later.
inline int DaysBetween(Day from, Day to) { return static_cast<int>((to - from).count()); }

}  // namespace study
