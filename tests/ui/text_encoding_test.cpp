// The one rule by which the game tells a text file's encoding.
#include <gtest/gtest.h>

#include <random>

#include "ui/cp932.h"
#include "ui/text_encoding.h"
#include "ui/utf8.h"

namespace {

// Finish comes after the last Feed because a sequence cut off at the end, such as E4 B8, can be
// told from one still waiting for its next piece only when no more bytes can come.
ui::TextEncoding Unmarked(std::string_view bytes) {
  ui::Utf8Tally tally;
  tally.Feed(bytes);
  tally.Finish();
  return ui::UnmarkedEncoding(tally);
}

TEST(TextEncoding, UnmarkedTextIsUtf8WhileItsGoodSequencesOutnumberTheBadEightToOne) {
  using ui::TextEncoding;
  const std::string kanji = "\xE4\xB8\x80";  // 一
  auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Row {
    const char* what;
    std::string bytes;
    TextEncoding expected;
  };
  // The border itself belongs to UTF-8: 8 good to 1 bad and 16 to 2 pass, while 7 to 1 and 16 to
  // 3, which would need 24, do not.
  const Row rows[] = {
      {"ASCII", "abc\r\n", TextEncoding::Utf8},
      {"well-formed UTF-8", times(kanji, 3), TextEncoding::Utf8},
      {"8 good, 1 bad byte", times(kanji, 8) + "\xFF", TextEncoding::Utf8},
      {"7 good, 1 bad byte", times(kanji, 7) + "\xFF", TextEncoding::Cp932},
      {"an overlong '/' is two bad bytes: 16 good outweigh it", times(kanji, 16) + "\xC0\xAF", TextEncoding::Utf8},
      {"an overlong '/' is two bad bytes: 15 good do not", times(kanji, 15) + "\xC0\xAF", TextEncoding::Cp932},
      {"16 good, 2 bad", times(kanji, 16) + "\x80\xFF", TextEncoding::Utf8},
      {"16 good, 3 bad", times(kanji, 16) + "\x80\xFF\x80", TextEncoding::Cp932},
      {"a sequence cut short at the end is bad", times(kanji, 7) + "\xE4\xB8", TextEncoding::Cp932},
      {"CP932 Japanese", ui::Utf16ToCp932(u"一石二鳥、いっせきにちょう"), TextEncoding::Cp932},
  };
  for (const Row& r : rows) EXPECT_EQ(Unmarked(r.bytes), r.expected) << r.what;
}

TEST(TextEncoding, AReaderThatStopsWhenCp932IsSettledNeverDecidesOtherwiseThanTheWholeText) {
  // Texts that mix UTF-8 and CP932 Japanese in every proportion, read piece by piece.
  const std::string utf8 = ui::Utf16ToUtf8(u"熟語落下の意味と読み");
  const std::string cp932 = ui::Utf16ToCp932(u"熟語落下の意味と読み");
  // The fixed seed gives the same texts on each run, so a failing round can be replayed.
  std::mt19937 rng(7);
  int settled = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const unsigned share = rng() % 101;  // percent of CP932 pieces
    for (int i = 0, n = 1 + static_cast<int>(rng() % 40); i < n; ++i) text += rng() % 100 < share ? cp932 : utf8;
    ui::Utf8Tally tally;
    bool early = false;
    // A UTF-8 character here takes 3 bytes and a CP932 one 2, so pieces of 7 also cut inside
    // characters.
    for (std::size_t at = 0; at < text.size() && !early; at += 7) {
      const std::string_view piece = std::string_view(text).substr(at, 7);
      tally.Feed(piece);
      // The unread bytes count because they may still hold enough good sequences to bring the text
      // back to eight to one.
      early = ui::Cp932Settled(tally, text.size() - at - piece.size());
    }
    settled += early ? 1 : 0;
    if (early) {
      EXPECT_EQ(Unmarked(text), ui::TextEncoding::Cp932) << "round " << round;
    }
  }
  // A Cp932Settled that never answered true would pass the check above, which runs only for rounds
  // settled early.
  EXPECT_GT(settled, 500) << "a CP932 text is told early";
}

}  // namespace
