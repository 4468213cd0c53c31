/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions. The strict decoder refuses a
 * whole text for one ill-formed sequence, while the lossy one puts U+FFFD in its place and goes
 * on. The checker and the decoder that take a text in pieces keep an unfinished sequence between
 * Feed calls, and the decoder needs Finish after the last piece to give out what is still open.
 */
#include <gtest/gtest.h>

#include "ui/utf8.h"

namespace {

TEST(Utf8, WellFormedTextDecodesAndIllFormedTextIsRefused) {
  struct Row {
    std::string bytes;
    std::optional<std::u16string> text;
    const char* why;
  };
  // The refused forms sit just past the limits: E0 9F BF would give U+07FF, which fits in two
  // bytes, F0 8F BF BF would give U+FFFF, which fits in three, and F4 90 80 80 would give
  // U+110000.
  const Row rows[] = {
      {"", u"", "empty"},
      {"abc\r\n", u"abc\r\n", "ASCII"},
      {"\xE4\xB8\x80\xE7\x9F\xB3\xE4\xBA\x8C\xE9\xB3\xA5", u"一石二鳥", "three-byte characters"},
      {"\xF0\xA0\xAE\xB7", u"\U00020BB7", "a character outside the BMP is a surrogate pair"},
      {"\xC2\x80\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\u0080\u07FF\uFFFF\U0010FFFF", "edges of each length"},
      {"\xC0\x80", std::nullopt, "overlong NUL"},
      {"\xE0\x9F\xBF", std::nullopt, "overlong three-byte form"},
      {"\xF0\x8F\xBF\xBF", std::nullopt, "overlong four-byte form"},
      {"\xED\xA0\x80", std::nullopt, "an encoded surrogate"},
      {"\xF4\x90\x80\x80", std::nullopt, "beyond U+10FFFF"},
      {"\xF5\x80\x80\x80", std::nullopt, "a byte that never leads"},
      {"\x80", std::nullopt, "a stray continuation byte"},
      {"\xE4\xB8", std::nullopt, "a sequence cut off at the end"},
      {"\x88\xea\x90\xce", std::nullopt, "CP932 Japanese text"},
  };
  // The empty text must give an empty string, which is not equal to nullopt.
  for (const Row& r : rows) EXPECT_EQ(ui::Utf8ToUtf16(r.bytes), r.text) << r.why;
}

TEST(Utf8, LossyDecodingGivesOneReplacementPerMaximalBadSubsequence) {
  EXPECT_EQ(ui::Utf8ToUtf16Lossy("a\xE4\xB8" "b"), u"a\uFFFDb");
  // After E0 only A0 to BF may follow, so 80 does not belong to it and each byte is bad by itself;
  // E4 B8 above is a valid beginning and counts once.
  EXPECT_EQ(ui::Utf8ToUtf16Lossy("\xE0\x80"), u"\uFFFD\uFFFD");
  EXPECT_EQ(ui::Utf8ToUtf16Lossy("\xFF\xE4\xB8\x80"), u"\uFFFD一");
  EXPECT_EQ(ui::Utf8ToUtf16Lossy("\xE4\xB8\r\n"), u"\uFFFD\r\n") << "a line break is never swallowed";
}

TEST(Utf8, CheckerAndDecoderGiveTheSameAnswerWhereverThePiecesAreCut) {
  const std::string text = "a\xE9\xB7\x97\xF0\xA0\xAE\xB7z\xE4\xB8";  // ends cut off
  // Both ends are included, so one of the two pieces is empty at the first and last cut.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    ui::Utf8Checker check;
    check.Feed(std::string_view(text).substr(0, cut));
    check.Feed(std::string_view(text).substr(cut));
    EXPECT_FALSE(check.WellFormed()) << cut;
    ui::Utf8Decoder dec;
    std::u16string out;
    dec.Feed(std::string_view(text).substr(0, cut), out);
    dec.Feed(std::string_view(text).substr(cut), out);
    dec.Finish(out);
    EXPECT_EQ(out, u"a鷗\U00020BB7z\uFFFD") << cut;
  }
  // The loop expects only refusals, so this shows that a character completed by a later piece is
  // accepted.
  ui::Utf8Checker whole;
  whole.Feed("a\xE9\xB7");
  whole.Feed("\x97");
  EXPECT_TRUE(whole.WellFormed());
}

TEST(Utf8, EncodingRoundTripsAndALoneSurrogateBecomesAReplacement) {
  const std::u16string text = u"熟語落下 鷗 \U00020BB7 é";
  EXPECT_EQ(ui::Utf8ToUtf16(ui::Utf16ToUtf8(text)), text);
  // The literal is split because "b" is a hex digit and would be read as part of the escape.
  EXPECT_EQ(ui::Utf16ToUtf8(u"a\xD800" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(ui::Utf16ToUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
}

}  // namespace
