/*
 * Writes days as fixed-width text and reads them back, accepting slashes and unpadded months and
 * days too.
 */
#include "study/calendar.h"

#include <cstdio>

namespace study {

std::string FormatDay(Day day) {
  const std::chrono::year_month_day ymd{day};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return text;
}

std::optional<Day> ParseDay(std::string_view text) {
  std::size_t at = 0;
  // The number of `least` to `most` digits at `at`, and `at` past them.
  auto number = [&](std::size_t least, std::size_t most) -> std::optional<int> {
    int n = 0;
    // Counting stops at `most`, so n can't pass 9999; a fifth year digit is left at `at`, where
    // the separator test refuses it.
    std::size_t count = 0;
    for (; at < text.size() && count < most && text[at] >= '0' && text[at] <= '9'; ++at, ++count) {
      n = n * 10 + (text[at] - '0');
    }
    if (count < least) return std::nullopt;
    return n;
  };
  const auto y = number(4, 4);
  if (!y || *y < 1000 || at == text.size() || (text[at] != '-' && text[at] != '/')) return std::nullopt;
  // Kept so that the second separator must match: "2026-12/1" is refused.
  const char by = text[at++];
  const auto m = number(1, 2);
  if (!m || at == text.size() || text[at++] != by) return std::nullopt;
  const auto d = number(1, 2);
  if (!d || at != text.size()) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year{*y}, std::chrono::month(static_cast<unsigned>(*m)),
                                        std::chrono::day(static_cast<unsigned>(*d))};
  // Digit counts alone let 2026-02-30 or month 0 through to here; ok() turns them away.
  if (!ymd.ok()) return std::nullopt;
  return Day{ymd};
}

}  // namespace study
