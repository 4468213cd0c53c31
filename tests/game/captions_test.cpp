/*
 * Compares the status captions with their exact text, trailing blanks and full-width digits
 * included, by calling the formatters on plain numbers.
 */
#include <gtest/gtest.h>

#include "game/captions.h"

namespace {

TEST(StatusCaptions, TimeLeftIsMinutesQuoteTwoDigitSecondsAndABlank) {
  struct Row {
    int elapsed;
    std::u16string caption;
  };
  // The time left is 180 less the elapsed seconds: 115 leaves 65, shown as 1"05, and 171 leaves 9,
  // padded to 09.
  for (const Row& r : {Row{0, u"3\"00 "}, Row{1, u"2\"59 "}, Row{115, u"1\"05 "}, Row{171, u"0\"09 "},
                       Row{180, u"0\"00 "}}) {
    EXPECT_EQ(game::TimeLeftCaption(r.elapsed), r.caption) << r.elapsed;
  }
}

TEST(StatusCaptions, ScoreAndRightAnswerCount) {
  EXPECT_EQ(game::ScoreCaption(0, 400), u"0/400 ");
  // A first number above the second is shown as it is, not capped.
  EXPECT_EQ(game::ScoreCaption(1250, 1200), u"1250/1200 ");
  EXPECT_EQ(game::SeikaiCountCaption(0), u"正解０語");
  EXPECT_EQ(game::SeikaiCountCaption(12), u"正解１２語");
  EXPECT_EQ(game::SeikaiCountCaption(1234567), u"正解１２３４５６７語");
  EXPECT_EQ(game::ToFullWidthDigits(u"a9 ９"), u"a９ ９") << "only ASCII digits change";
}

}  // namespace
