#include <gtest/gtest.h>

#include <random>

#include "bank/added_questions.h"

namespace {

// CP932 bytes of the idioms the fixtures use.
const std::string kIsseki = "\x88\xea\x90\xce\x93\xf1\x92\xb9";  // 一石二鳥
const std::string kIshin = "\x88\xc8\x90\x53\x93\x60\x90\x53";   // 以心伝心

std::string Header(const std::string& eol = "\r\n") {
  std::string h;
  for (int i = 1; i <= 15; ++i) h += "header " + std::to_string(i) + eol;
  return h;
}

std::vector<std::u16string> Idioms(const bank::AddedQuestions& q) { return q.Jukugo; }

TEST(AddedQuestions, GroupsFollowTheHeaderByPositionOnly) {
  struct Row {
    const char* what;
    std::string body;  // lines after the 15-line header
    std::vector<std::u16string> idioms;
  };
  const std::string g1 = kIsseki + "\r\nmeaning\r\nyomi\r\n";
  const std::string g2 = kIshin + "\r\nm2\r\ny2\r\n";
  const Row rows[] = {
      {"17 lines", kIsseki + "\r\nmeaning\r\n", {}},
      {"18 lines", g1, {u"一石二鳥"}},
      {"19 lines: a lone last line is dropped", g1 + kIshin + "\r\n", {u"一石二鳥"}},
      {"20 lines", g1 + kIshin + "\r\nm\r\n", {u"一石二鳥"}},
      {"a 3-character idiom drops only its group", "abc\r\nm\r\ny\r\n" + g2, {u"以心伝心"}},
      {"a 5-character idiom drops only its group", "abcde\r\nm\r\ny\r\n" + g2, {u"以心伝心"}},
      {"a trailing space makes five", kIsseki + " \r\nm\r\ny\r\n", {}},
      {"a blank line shifts every later group", g1 + "\r\n" + g2, {u"一石二鳥"}},
      {"half-width letters are characters too", "abcd\r\nm\r\ny\r\n", {u"abcd"}},
      {"the 〜 and － of CP932", "\x81\x60\x81\x7c\x81\x60\x81\x7c\r\nm\r\ny\r\n", {u"\uFF5E\uFF0D\uFF5E\uFF0D"}},
      {"a NUL byte ends the text", g1 + std::string(1, '\0') + g2, {u"一石二鳥"}},
      {"a NUL inside the header leaves nothing", std::string(1, '\0') + g1, {}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Idioms(bank::ParseAddedQuestions(Header() + r.body)), r.idioms) << r.what;
  }
}

TEST(AddedQuestions, MeaningAndReadingAreTakenAsTheyAreEvenBlank) {
  auto q = bank::ParseAddedQuestions(Header() + kIsseki + "\r\n\r\n\x81\x40yomi\t\r\n");
  ASSERT_EQ(q.Jukugo.size(), 1u);
  EXPECT_EQ(q.Imi[0], u"");
  EXPECT_EQ(q.Yomi[0], u"\u3000yomi\t") << "nothing is trimmed";
}

TEST(AddedQuestions, EveryLineEndingSplitsLinesAndAFinalBreakStartsNone) {
  for (std::string eol : {"\r\n", "\r", "\n"}) {
    std::string text = Header(eol) + kIsseki + eol + "m" + eol + "y" + eol;
    auto q = bank::ParseAddedQuestions(text);
    ASSERT_EQ(q.Jukugo.size(), 1u) << "line end " << (eol == "\n" ? "LF" : eol == "\r" ? "CR" : "CRLF");
    EXPECT_EQ(q.Yomi[0], u"y");
    // Two breaks at the end leave one empty line, dropped as a lone last line.
    EXPECT_EQ(bank::ParseAddedQuestions(text + eol).Jukugo.size(), 1u);
  }
  std::string noFinalBreak = Header() + kIsseki + "\r\nm\r\ny";
  EXPECT_EQ(bank::ParseAddedQuestions(noFinalBreak).Yomi.at(0), u"y");
}

TEST(AddedQuestions, FilesInOtherEncodingsYieldNone) {
  // 一石二鳥 in UTF-8 is 12 bytes, read as more than four CP932 characters.
  const std::string utf8 = "\xe4\xb8\x80\xe7\x9f\xb3\xe4\xba\x8c\xe9\xb3\xa5";
  EXPECT_TRUE(bank::ParseAddedQuestions(Header() + utf8 + "\r\nm\r\ny\r\n").Jukugo.empty());
  // UTF-16 has a NUL in its first character, long before line 18.
  std::string utf16;
  for (char c : Header() + "abcd\r\nm\r\ny\r\n") {
    utf16 += c;
    utf16 += '\0';
  }
  EXPECT_TRUE(bank::ParseAddedQuestions("\xff\xfe" + utf16).Jukugo.empty());
}

TEST(AddedQuestions, BadBytesBecomeReplacementCharactersAndNeverShiftLines) {
  auto q = bank::ParseAddedQuestions(Header() + "ab\x80" "c\r\n\x88\r\ny\r\n");
  ASSERT_EQ(q.Jukugo.size(), 1u);
  EXPECT_EQ(q.Jukugo[0], u"ab\uFFFDc");
  EXPECT_EQ(q.Imi[0], u"\uFFFD");
  EXPECT_EQ(q.Yomi[0], u"y");
}

TEST(AddedQuestions, RandomBytesNeverCrashOrOverread) {
  std::mt19937 rng(20261217);
  for (int round = 0; round < 300; ++round) {
    std::string bytes(rng() % 4096, '\0');
    for (auto& b : bytes) {
      // Lean towards line breaks and lead bytes so that groups actually form.
      unsigned v = rng() % 16;
      b = static_cast<char>(v == 0 ? '\n' : v == 1 ? '\r' : v == 2 ? '\x88' : rng() % 256);
    }
    auto q = bank::ParseAddedQuestions(bytes);
    ASSERT_EQ(q.Jukugo.size(), q.Imi.size());
    ASSERT_EQ(q.Jukugo.size(), q.Yomi.size());
    for (const auto& j : q.Jukugo) ASSERT_EQ(j.size(), 4u);
  }
  std::string longLine = Header() + std::string(1 << 20, 'x') + "\r\nm\r\ny\r\n";
  EXPECT_TRUE(bank::ParseAddedQuestions(longLine).Jukugo.empty());
}

}  // namespace
