// The real platform's day, the one the review schedule and the day log count by: the
// player's calendar day in the player's own time zone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "qt/qt_platform.h"
#include "study/calendar.h"

namespace {

// Sets TZ for the scope, and gives back the zone the process had.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* before = std::getenv("TZ")) before_ = before;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (before_) {
      setenv("TZ", before_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> before_;
};

TEST(PlatformDay, IsTheCalendarDayOfThePlayersTimeZoneNotOfUtc) {
  using namespace std::chrono;
  struct Case {
    const char* zone;
    sys_seconds at;  // UTC
    sys_days day;
    const char* what;
  };
  const Case cases[] = {
      {"Asia/Tokyo", sys_days{2026y / 12 / 17} + 23h + 30min, 2026y / 12 / 18,
       "23:30 UTC is 8:30 of the next morning in Tokyo"},
      {"Asia/Tokyo", sys_days{2026y / 12 / 17} + 14h + 59min, 2026y / 12 / 17, "23:59 in Tokyo is still the 17th"},
      {"Asia/Tokyo", sys_days{2026y / 12 / 17} + 15h, 2026y / 12 / 18, "midnight in Tokyo starts the 18th"},
      {"America/New_York", sys_days{2026y / 12 / 18} + 3h, 2026y / 12 / 17,
       "3:00 UTC is the evening before in New York"},
  };
  for (const Case& c : cases) {
    const TimeZone zone(c.zone);
    EXPECT_EQ(study::FormatDay(qtfront::LocalDay(c.at)), study::FormatDay(c.day)) << c.zone << ": " << c.what;
  }
}

}  // namespace
