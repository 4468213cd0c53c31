/*
 * Builds the status label texts from plain numbers, with no state kept between calls.
 */
#include "game/captions.h"

#include "ui/text.h"

namespace game {

inline constexpr int kStageSeconds = 180;

std::u16string ScoreCaption(int points, int target) {
  return ui::IntToStr(points) + u"/" + ui::IntToStr(target) + u" ";
}

std::u16string TimeLeftCaption(int elapsedSeconds) {
  // At 115 s elapsed 65 are left: 65 / 60 gives 1 and 65 % 60 gives 5, padded to 1"05.
  int left = kStageSeconds - elapsedSeconds;
  int seconds = left % 60;
  return ui::IntToStr(left / 60) + u"\"" + (seconds < 10 ? u"0" : u"") + ui::IntToStr(seconds) + u" ";
}

std::u16string ToFullWidthDigits(std::u16string text) {
  for (auto& c : text) {
    if (c >= u'0' && c <= u'9') c = static_cast<char16_t>(u'０' + (c - u'0'));
  }
  return text;
}

std::u16string SeikaiCountCaption(int count) {
  return ToFullWidthDigits(u"正解" + ui::IntToStr(count) + u"語");
}

}  // namespace game
