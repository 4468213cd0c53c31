/*
 * Checks the conversions between CP932 bytes and UTF-16 both ways: fixed rows and malformed bytes
 * for decoding, fixed bytes and a round trip for encoding.
 */
#include <gtest/gtest.h>

#include "ui/cp932.h"

namespace {

TEST(Cp932, DecodesTheMicrosoftTable) {
  struct Row {
    std::string bytes;
    std::u16string text;
  };
  const Row rows[] = {
      {"\x88\xea\x90\xce\x93\xf1\x92\xb9", u"一石二鳥"},
      {"\x81\x60", u"\uFF5E"},       // 〜 is the full-width tilde in CP932
      {"\x81\x7c", u"\uFF0D"},       // － is the full-width hyphen-minus
      {"\x87\x40", u"①"},            // NEC row 13
      {"\xed\x40", u"纊"},           // NEC-selected IBM extension
      {"abc\xb1", u"abc\uFF71"},     // half-width katakana
      {"", u""},
  };
  for (const Row& r : rows) EXPECT_EQ(ui::Cp932ToUtf16(r.bytes), r.text);
}

TEST(Cp932, EachBadByteBecomesOneReplacementCharacter) {
  // The literal is in two pieces because b is a hex digit and would otherwise be read as part of
  // the escape.
  EXPECT_EQ(ui::Cp932ToUtf16("a\x80" "b"), u"a\uFFFDb");
  EXPECT_EQ(ui::Cp932ToUtf16("\xff\xff"), u"\uFFFD\uFFFD");
  EXPECT_EQ(ui::Cp932ToUtf16("x\x88"), u"x\uFFFD") << "a lead byte cut off at the end";
  EXPECT_EQ(ui::Cp932ToUtf16("\x88\r\n"), u"\uFFFD\r\n") << "a line break is never swallowed";
}

TEST(Cp932, EncodesLookAlikesToTheirCp932Forms) {
  // The wave dash shares bytes 81 60 with U+FF5E, which is what they decode to, so U+301C does not
  // survive a round trip.
  EXPECT_EQ(ui::Utf16ToCp932(u"\u301C"), "\x81\x60");
  EXPECT_EQ(ui::Utf16ToCp932(u"\u2212"), "\x81\x7c");
  EXPECT_EQ(ui::Utf16ToCp932(u"一石二鳥〜"), "\x88\xea\x90\xce\x93\xf1\x92\xb9\x81\x60");
  EXPECT_EQ(ui::Utf16ToCp932(u"a😀b"), "a?b") << "a character CP932 lacks is one '?'";
  EXPECT_EQ(ui::Cp932ToUtf16(ui::Utf16ToCp932(u"熟語落下じゅくごらっか")), u"熟語落下じゅくごらっか");
}

}  // namespace
