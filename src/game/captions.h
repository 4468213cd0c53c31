// The texts of the status labels, as pure functions of the numbers they show.
#pragma once

#include <string>

namespace game {

// "120/400 ": points, "/", the stage's target and one blank.
std::u16string ScoreCaption(int points, int target);
// "2\"59 ": minutes and seconds left of the 180-second stage, and one blank.
std::u16string TimeLeftCaption(int elapsedSeconds);
// "正解１２語", the digits made full-width.
std::u16string SeikaiCountCaption(int count);
// ASCII digits to ０..９; every other character is left as it is.
std::u16string ToFullWidthDigits(std::u16string text);

}  // namespace game
