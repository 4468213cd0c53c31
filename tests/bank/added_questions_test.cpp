/*
 * Feeds hand-built and random question files to the added-questions loader and checks which
 * idioms, meanings and readings come out. The helpers build a file as raw bytes, a 15-line header
 * and then groups of three lines. ParseAddedQuestions turns such bytes into the parallel lists
 * Jukugo, Imi and Yomi, and records in NotUtf8 the lines that were not UTF-8. The fixture tests in
 * the second half write the bytes to a folder and go through ReadAddedQuestionsFile, which gives
 * an empty result for what it refuses. Several of them use the parser's answer for the same bytes
 * as the expected one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "bank/added_questions.h"
#include "support/child_process.h"
#include "support/program_folder.h"
#include "ui/cp932.h"
#include "ui/utf8.h"

namespace {

// CP932 bytes of the idioms the fixtures use.
const std::string kIsseki = "\x88\xea\x90\xce\x93\xf1\x92\xb9";  // 一石二鳥
const std::string kIshin = "\x88\xc8\x90\x53\x93\x60\x90\x53";   // 以心伝心

// The loader skips the header by counting lines, so the number 15 matters here and the wording
// does not. With CR LF the whole header is 156 bytes: nine lines of 10 and six of 11.
std::string Header(const std::string& eol = "\r\n") {
  std::string h;
  for (int i = 1; i <= 15; ++i) h += "header " + std::to_string(i) + eol;
  return h;
}

std::string U8(std::u16string_view text) { return ui::Utf16ToUtf8(text); }

// UTF-16 bytes of a text, with the mark of its byte order.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  // U+FEFF is skipped wherever it stands, so the mark written above is the only one in the result
  // and a fixture text cannot carry another.
  for (char16_t c : u'\uFEFF' + std::u16string(text)) {
    if (c == u'\uFEFF') continue;
    // 一 is U+4E00, so it becomes 4E 00 in big-endian order and 00 4E in little-endian order.
    // Ordinary text therefore contains zero bytes, which a UTF-16 reading must not take for the
    // end of the text.
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return bytes;
}

std::u16string U16Header(std::u16string_view eol) {
  std::u16string h;
  for (int i = 1; i <= 15; ++i) h += u"見出し" + std::u16string(eol);
  return h;
}

// Copies the entries into plain strings, so that a whole list can be compared with an expected one
// in a single check.
std::vector<std::u16string> All(const ui::TextList& list) {
  std::vector<std::u16string> out;
  for (std::size_t k = 0; k < list.size(); ++k) out.emplace_back(list[k]);
  return out;
}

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
    EXPECT_EQ(All(bank::ParseAddedQuestions(Header() + r.body).Jukugo), r.idioms) << r.what;
  }
}

TEST(AddedQuestions, MeaningAndReadingAreTakenAsTheyAreEvenBlank) {
  // Only the idiom's length decides whether a group is kept, so an empty meaning line still counts
  // as a line and as an entry. The bytes 81 40 are the full-width space of CP932, which has to
  // survive at the front of the reading just as the tab does at its end.
  auto q = bank::ParseAddedQuestions(Header() + kIsseki + "\r\n\r\n\x81\x40yomi\t\r\n");
  ASSERT_EQ(q.Jukugo.size(), 1u);
  EXPECT_EQ(q.Imi[0], u"");
  EXPECT_EQ(q.Yomi[0], u"\u3000yomi\t") << "nothing is trimmed";
}

TEST(AddedQuestions, EveryLineEndingSplitsLinesAndAFinalBreakStartsNone) {
  // The header uses the same line end as the group. If one of the three were not recognised, the
  // 15 header lines would not be counted right and the group would be missed altogether.
  for (std::string eol : {"\r\n", "\r", "\n"}) {
    std::string text = Header(eol) + kIsseki + eol + "m" + eol + "y" + eol;
    auto q = bank::ParseAddedQuestions(text);
    ASSERT_EQ(q.Jukugo.size(), 1u) << "line end " << (eol == "\n" ? "LF" : eol == "\r" ? "CR" : "CRLF");
    EXPECT_EQ(q.Yomi[0], u"y");
    // Two breaks at the end leave one empty line, dropped as a lone last line.
    EXPECT_EQ(bank::ParseAddedQuestions(text + eol).Jukugo.size(), 1u);
  }
  // The end of the text closes the last line, so a reading without a line break after it still
  // completes its group.
  std::string noFinalBreak = Header() + kIsseki + "\r\nm\r\ny";
  EXPECT_EQ(bank::ParseAddedQuestions(noFinalBreak).Yomi.at(0), u"y");
}

// Each row is a complete file, because the encoding is chosen from the mark at its start or,
// without one, from the bytes of the text. The first meaning is checked along with the idioms,
// since a wrong decoding could still give the right number of groups.
TEST(AddedQuestions, TheEncodingIsDecidedPerFile) {
  struct Row {
    const char* what;
    std::string file;
    std::vector<std::u16string> idioms;
    std::u16string firstMeaning;
  };
  // The length of an idiom is counted in UTF-16 units. 𠮷 lies outside the basic plane and takes
  // two, so the two characters 𠮷𠮷 make four units and pass as an idiom.
  const std::u16string body = u"一石二鳥\n鷗が一羽\nいっせきにちょう\n𠮷𠮷\n二字\nよしよし\n";
  const std::u16string crlfBody = u"一石二鳥\r\n鷗が一羽\r\nいっせきにちょう\r\n𠮷𠮷\r\n二字\r\nよしよし\r\n";
  const std::vector<std::u16string> both = {u"一石二鳥", u"𠮷𠮷"};
  const Row rows[] = {
      {"CP932 with CR LF", Header() + kIsseki + "\r\n" + kIshin + "\r\nyomi\r\n", {u"一石二鳥"}, u"以心伝心"},
      {"UTF-8 without a mark, LF, as a Linux editor saves it", Header("\n") + U8(body), both, u"鷗が一羽"},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + Header() + U8(crlfBody), both, u"鷗が一羽"},
      {"UTF-8 with a mark leaves out a group with bad bytes, never reads CP932",
       "\xEF\xBB\xBF" + Header() + U8(u"一石二鳥\n") + "\x88\xea\n" + U8(u"よみ\n以心伝心\nm\ny\n"), {u"以心伝心"},
       u"m"},
      {"UTF-16 LE with a mark; its NUL bytes do not end it", Utf16(U16Header(u"\r\n") + crlfBody, false), both,
       u"鷗が一羽"},
      {"UTF-16 BE with a mark", Utf16(U16Header(u"\n") + body, true), both, u"鷗が一羽"},
      {"UTF-16: a U+0000 ends the text", Utf16(U16Header(u"\n") + u"一石二鳥\nm\ny\n" + u'\0' + u"以心伝心\nm\ny\n", false),
       {u"一石二鳥"}, u"m"},
      {"UTF-16: a lone surrogate becomes a replacement",
       Utf16(U16Header(u"\n") + u"一石二鳥\na\xD800" u"b\xDC00\ny\n", false), {u"一石二鳥"}, u"a\uFFFDb\uFFFD"},
      {"ill-formed UTF-8 (Latin-1 in the header) falls back to CP932 for the whole file",
       "caf\xe9\r\n" + Header().substr(Header().find('\n') + 1) + kIsseki + "\r\nm\r\ny\r\n", {u"一石二鳥"}, u"m"},
      {"UTF-8 is judged only up to the first NUL", Header("\n") + U8(u"一石二鳥\nm\ny\n") + '\0' + "\x88\xea", {u"一石二鳥"},
       u"m"},
      {"a UTF-8 idiom of 5 characters drops its group, as before", Header("\n") + U8(u"一石二鳥鳥\nm\ny\n以心伝心\nm2\ny\n"),
       {u"以心伝心"}, u"m2"},
      {"ASCII reads the same either way", Header("\n") + "abcd\nm\ny\n", {u"abcd"}, u"m"},
  };
  for (const Row& r : rows) {
    auto q = bank::ParseAddedQuestions(r.file);
    EXPECT_EQ(All(q.Jukugo), r.idioms) << r.what;
    // Rows that expect no idiom would have no first meaning to look at.
    if (!r.idioms.empty()) {
      EXPECT_EQ(q.Imi.at(0), r.firstMeaning) << r.what;
    }
  }
}

// A long UTF-8 file as a player keeps it: a Japanese header and `groups` groups, one line
// per entry, without line breaks.
std::vector<std::string> Utf8Lines(int groups) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 15; ++i) lines.push_back(U8(u"説明の行です") + std::to_string(i));
  for (int g = 0; g < groups; ++g) {
    lines.push_back(U8(g % 2 ? u"一石二鳥" : u"以心伝心"));
    lines.push_back(U8(u"意味の") + std::to_string(g));
    lines.push_back(U8(u"よみ") + std::to_string(g));
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

TEST(AddedQuestions, AStrayBadSequenceInUtf8CostsOnlyTheGroupItStandsInAndItsLineIsNamed) {
  struct Row {
    const char* what;
    std::string bad;
    std::size_t line;  // from 1
  };
  const Row rows[] = {
      {"an overlong '/' in the ignored header", "\xC0\xAF", 3},
      {"an encoded surrogate in an idiom", "\xED\xA0\x80", 16 + 3 * 9},
      {"a lone continuation byte in a meaning", "\x80", 16 + 3 * 1999 + 1},
      {"a character cut short at the end of the last reading", "\xE4\xB8", 16 + 3 * 2999 + 2},
      {"a CP932 word pasted into a meaning", kIshin, 16 + 3 * 500 + 1},
  };
  for (const Row& r : rows) {
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
      auto lines = Utf8Lines(3000);
      // The bad bytes go at the end of the line, directly before its LF. A sequence that is cut
      // short there must not swallow the line break, or every later group would shift.
      lines[r.line - 1] += r.bad;
      const auto q = bank::ParseAddedQuestions(mark + Joined(lines));
      const bool inHeader = r.line <= 15;
      const std::string what = std::string(r.what) + (mark.empty() ? "" : ", behind a mark");
      // Header lines belong to no group, so bad bytes there are reported but cost nothing.
      EXPECT_EQ(q.Jukugo.size(), inHeader ? 3000u : 2999u) << what;
      EXPECT_EQ(q.NotUtf8.First, std::vector<std::uint64_t>{r.line}) << what;
      EXPECT_EQ(q.NotUtf8.Count, 1u) << what;
      if (!inHeader) {
        // The groups on either side are read as written.
        const std::size_t group = (r.line - 16) / 3;
        auto meaning = [](std::size_t g) { return u"意味の" + ui::Utf8ToUtf16Lossy(std::to_string(g)); };
        EXPECT_EQ(q.Imi.at(group - 1), meaning(group - 1)) << what;
        // The dropped group leaves no gap, so the next group moves into its index: with group 9
        // gone, Imi[9] holds the meaning of group 10. When the last group, 2999, is the one
        // dropped, nothing follows it.
        if (group + 1 < 3000) {
          EXPECT_EQ(q.Imi.at(group), meaning(group + 1)) << what;
        }
      }
    }
  }
  // A short file with an ASCII header: one good group is enough to tell UTF-8.
  const auto q = bank::ParseAddedQuestions(Header("\n") + U8(u"一石二鳥\n一つの行為で二つの利益\nいっせきにちょう\n") +
                                           "abcd\n\xFF\ny\n");
  EXPECT_EQ(All(q.Jukugo), std::vector<std::u16string>{u"一石二鳥"});
  EXPECT_EQ(q.NotUtf8.First, std::vector<std::uint64_t>{20});
}

// Every double-byte character of CP932, as its bytes.
std::vector<std::string> Cp932Characters(bool highLeadsOnly) {
  std::vector<std::string> chars;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    // The leads of double-byte characters run from 0x81 to 0x9F and from 0xE0 to 0xFC; the bytes
    // between them are no leads in CP932.
    if ((lead > 0x9F && lead < 0xE0) || (highLeadsOnly && lead < 0xE0)) continue;
    // Trail bytes begin at 0x40, so no character collected here contains a CR, an LF or a NUL. The
    // random files built from them can therefore break lines only where the test puts a break.
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string c = ui::Cp932ToUtf16(bytes);
      // Unassigned pairs decode to a replacement character or to more than one unit. They are left
      // out because each character must count as exactly one of an idiom's four units.
      if (trail != 0x7F && c.size() == 1 && c[0] != u'\uFFFD') chars.push_back(bytes);
    }
  }
  return chars;
}

TEST(AddedQuestions, RealCp932FilesStillReadAsCp932WhateverTheirCharacters) {
  // Random files as a CP932 editor writes them, compared with their CP932 reading. Read as
  // UTF-8, CP932 text is ill-formed at most of its characters; kanji whose lead is 0xE0
  // or above come closest to UTF-8, so some files take their meanings from those alone.
  const auto all = Cp932Characters(false);
  // Chosen for every third round below, so that the files closest to UTF-8 come up often rather
  // than by luck.
  const auto high = Cp932Characters(true);
  std::vector<std::string> hiragana;
  // These are the 83 hiragana from ぁ to ん, whose CP932 bytes share the lead 82.
  for (unsigned trail = 0x9F; trail <= 0xF1; ++trail) hiragana.push_back(std::string{'\x82', static_cast<char>(trail)});
  // The fixed seed gives the same files on each run, so a failing round can be repeated from its
  // number.
  std::mt19937 rng(20261218);
  auto pick = [&](const std::vector<std::string>& from, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += from[rng() % from.size()];
    return s;
  };
  for (int round = 0; round < 400; ++round) {
    std::string text;
    // Odd rounds have a plain ASCII header, which says nothing about the encoding, and the groups
    // alone must settle it. Even rounds have 1 to 12 random CP932 characters in each header line.
    for (int i = 0; i < 15; ++i) text += (round % 2 ? "header" : pick(all, 1 + static_cast<int>(rng() % 12))) + "\r\n";
    std::vector<std::u16string> idioms;
    const int groups = 1 + static_cast<int>(rng() % 12);
    for (int g = 0; g < groups; ++g) {
      const std::string idiom = pick(round % 3 ? all : high, 4);
      idioms.push_back(ui::Cp932ToUtf16(idiom));
      text += idiom + "\r\n" + pick(round % 3 ? all : high, 1 + static_cast<int>(rng() % 20)) + "\r\n" +
              pick(hiragana, 2 + static_cast<int>(rng() % 7)) + "\r\n";
    }
    const auto q = bank::ParseAddedQuestions(text);
    ASSERT_EQ(All(q.Jukugo), idioms) << "round " << round;
    // A file read as CP932 must not have its lines reported as bad UTF-8.
    EXPECT_EQ(q.NotUtf8.Count, 0u) << "round " << round;
  }
}

TEST(AddedQuestions, BadBytesBecomeReplacementCharactersAndNeverShiftLines) {
  // The literal is split because a hex escape takes in every hex digit after it, and c is one. The
  // bad byte counts as one character, so the idiom still has four. The lone lead byte 88 must not
  // take the following CR as its trail. The group is kept with replacements, whereas a file taken
  // for UTF-8 would lose it.
  auto q = bank::ParseAddedQuestions(Header() + "ab\x80" "c\r\n\x88\r\ny\r\n");
  ASSERT_EQ(q.Jukugo.size(), 1u);
  EXPECT_EQ(q.Jukugo[0], u"ab\uFFFDc");
  EXPECT_EQ(q.Imi[0], u"\uFFFD");
  EXPECT_EQ(q.Yomi[0], u"y");
}

TEST(AddedQuestions, LongMeaningsAndReadingsAreKeptToWhatASavedGameHolds) {
  // The bound is in UTF-8 bytes, while the lists hold UTF-16, so the number of units kept depends
  // on the characters.
  const std::size_t cap = bank::kTextMaxUtf8Bytes;
  struct Row {
    const char* what;
    std::u16string line;
    std::u16string kept;
  };
  const std::u16string kana(3000, u'あ');  // 3 UTF-8 bytes each
  std::u16string astral;
  // With a bound of 2048, for example, the x would leave 2047 bytes, room for 511 of these
  // characters. That is 1022 units after the x and 2045 bytes in all; the last 3 bytes stay unused
  // rather than take half a pair.
  for (int i = 0; i < 600; ++i) astral += u"𠮷";  // 4 UTF-8 bytes, 2 units each
  const Row rows[] = {
      {"a text that fits is whole", std::u16string(cap, u'x'), std::u16string(cap, u'x')},
      {"ASCII is cut at the bound", std::u16string(cap + 10, u'x'), std::u16string(cap, u'x')},
      {"kana are cut at whole characters", kana, kana.substr(0, cap / 3)},
      {"a surrogate pair is never split", u"x" + astral, u"x" + astral.substr(0, 2 * ((cap - 1) / 4))},
  };
  for (const Row& r : rows) {
    // The same long line serves as meaning and as reading, since the bound applies to both.
    auto q = bank::ParseAddedQuestions(Header("\n") + U8(u"一石二鳥\n" + r.line + u"\n" + r.line + u"\n"));
    ASSERT_EQ(q.Imi.size(), 1u) << r.what;
    EXPECT_EQ(q.Imi[0], r.kept) << r.what;
    EXPECT_EQ(q.Yomi[0], r.kept) << r.what;
    EXPECT_LE(U8(q.Imi[0]).size(), cap) << r.what;
  }
  // Megabytes of one line cost nothing but the time to read them, and shift nothing.
  auto q = bank::ParseAddedQuestions(Header("\n") + "abcd\nm\n" + std::string(5 << 20, 'y') + "\nefgh\nm\ny\n");
  // The second idiom shows that the cut line was still read up to its own break: had the rest of
  // it counted as further lines, "efgh" would not stand first in its group.
  EXPECT_EQ(All(q.Jukugo), (std::vector<std::u16string>{u"abcd", u"efgh"}));
  EXPECT_EQ(q.Yomi[0].size(), cap);
}

TEST(AddedQuestions, RandomBytesNeverCrashOrOverread) {
  std::mt19937 rng(20261217);
  // Starts of characters and byte-order marks, most of them useless without the right bytes after
  // them, so that a decoder often meets a sequence cut short by a line break or by the end of the
  // text.
  const std::string leads[] = {"\x88", "\xE4\xB8", "\xF0\xA0", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF", "\xED\xA0"};
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const std::size_t size = rng() % 4096;
    while (bytes.size() < size) {
      // Lean towards line breaks and encoding marks and leads so that groups actually form.
      unsigned v = rng() % 16;
      // Of 16 equally likely cases one adds an LF, one a CR and one an entry of leads; the other
      // 13 add a random byte.
      if (v == 0) bytes += '\n';
      else if (v == 1) bytes += '\r';
      else if (v == 2) bytes += leads[rng() % std::size(leads)];
      else bytes += static_cast<char>(rng() % 256);
    }
    auto q = bank::ParseAddedQuestions(bytes);
    // Random input has no expected text, so only the rules that hold for any input are checked:
    // the three lists stay equally long, and each idiom has four units.
    ASSERT_EQ(q.Jukugo.size(), q.Imi.size());
    ASSERT_EQ(q.Jukugo.size(), q.Yomi.size());
    for (std::size_t k = 0; k < q.Jukugo.size(); ++k) ASSERT_EQ(q.Jukugo[k].size(), 4u);
  }
}

TEST(AddedQuestions, APlayerWhoTypesQuestionsUnderTheShippedHeaderGetsThemAll) {
  // This reads the text in the source tree, so an edit to that file has to keep the properties
  // checked below.
  std::ifstream in(std::string(JUKUGO_SOURCE_DIR) + "/追加問題.txt", std::ios::binary);
  const std::string shipped(std::istreambuf_iterator<char>(in), {});
  EXPECT_TRUE(ui::Utf8ToUtf16(shipped)) << "UTF-8, so that any editor opens it cleanly";
  EXPECT_FALSE(shipped.starts_with("\xEF\xBB\xBF")) << "without a mark";
  EXPECT_EQ(shipped.find('\r'), std::string::npos) << "LF line breaks";
  EXPECT_EQ(std::count(shipped.begin(), shipped.end(), '\n'), 15) << "the 15 header lines, each ended";
  EXPECT_TRUE(bank::ParseAddedQuestions(shipped).Jukugo.empty());
  auto q = bank::ParseAddedQuestions(shipped + U8(u"一期一会\n一生に一度の出会い\nいちごいちえ\n鷗鷺忘機\n"
                                                  u"かもめと遊ぶ\nおうろぼうき\n温故知新\n古きをたずねる\nおんこちしん"));
  EXPECT_EQ(All(q.Jukugo), (std::vector<std::u16string>{u"一期一会", u"鷗鷺忘機", u"温故知新"}));
  EXPECT_EQ(q.Yomi.at(2), u"おんこちしん");
}

TEST(AddedQuestions, TheShippedTextsStateTheCutTheLoaderMakes) {
  // A Japanese character takes 3 UTF-8 bytes; both texts round the kept length to 680.
  const std::size_t japanese = bank::kTextMaxUtf8Bytes / 3;
  // With integer division, a bound from 2025 to 2057 bytes gives 675 to 685 characters and passes.
  // Moving the bound outside that range means changing the number in both texts as well.
  EXPECT_NEAR(static_cast<double>(japanese), 680.0, 5.0);
  for (const char* name : {"/追加問題.txt", "/作品について.txt"}) {
    std::ifstream in(std::string(JUKUGO_SOURCE_DIR) + name, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("680字"), std::string::npos) << name;
  }
}

// ---- reading the file itself ----------------------------------------------------------

class AddedQuestionsFile : public ::testing::Test {
 protected:
  // Only builds the path and creates nothing, which the tests need for a FIFO, a link, a folder
  // and a file that is missing.
  std::string PathOf(const std::string& name) const { return (folder_.Path() / name).string(); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    folder_.Write(name, bytes);
    return PathOf(name);
  }
  // GoogleTest makes a new fixture object for each test, so the tests do not share this object.
  testing_support::ProgramFolder folder_;
};

TEST_F(AddedQuestionsFile, AFileReadPieceByPieceGivesWhatTheWholeTextGives) {
  // Many groups, so that characters of every length and line breaks fall on the edges
  // of the pieces the file is read in.
  std::u16string body;
  for (int i = 0; i < 6000; ++i) {
    // Every third group uses CR and the others CR LF, and the reading below ends in LF, so all
    // three line ends occur in one file. Its 0 to 6 long-vowel marks vary the length of the groups
    // and keep them from falling into step with the pieces.
    body += i % 3 ? u"一石二鳥\r\n鷗と𠮷\r\n" : u"𠮷𠮷\ra\r";
    body += u"よみ" + std::u16string(i % 7, u'ー') + u"\n";
  }
  const std::string texts[] = {Header("\n") + U8(body), Utf16(U16Header(u"\n") + body, true),
                               Utf16(U16Header(u"\n") + body, false)};
  for (const std::string& text : texts) {
    const auto whole = bank::ParseAddedQuestions(text);
    ASSERT_EQ(whole.Jukugo.size(), 6000u);
    const auto read = bank::ReadAddedQuestionsFile(Write("追加問題.txt", text));
    ASSERT_TRUE(read);
    EXPECT_EQ(All(read->Jukugo), All(whole.Jukugo));
    EXPECT_EQ(All(read->Imi), All(whole.Imi));
    EXPECT_EQ(All(read->Yomi), All(whole.Yomi));
  }
  // CP932, cut anywhere: a double-byte character across two pieces.
  std::string cp932 = Header();
  // A group takes 23 bytes, or 24 with the x. Two together are an odd 47, so double-byte
  // characters begin at even and at odd offsets, and an even piece size also cuts some of them in
  // two.
  for (int i = 0; i < 40000; ++i) cp932 += kIsseki + "\r\n" + (i % 2 ? "x" : "") + kIshin + "\r\ny\r\n";
  auto read = bank::ReadAddedQuestionsFile(Write("cp932.txt", cp932));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Imi.size(), 40000u);
  EXPECT_EQ(All(read->Imi), All(bank::ParseAddedQuestions(cp932).Imi));
}

TEST_F(AddedQuestionsFile, EachLineThatIsNotUtf8IsNamedOnStandardErrorTheFirstFewByNumber) {
  auto lines = Utf8Lines(100);
  lines[2] += "\xFF";             // line 3, in the header
  lines[16] += "\xC0\xAF";        // line 17: the meaning of the group on lines 16 to 18
  for (int g = 10; g < 30; ++g) lines[15 + 3 * g] += "\x80";  // 20 idioms more
  const std::string path = Write("追加問題.txt", Joined(lines));
  // Capturing starts just before the read, so that the line count at the end covers only what the
  // loader writes.
  testing::internal::CaptureStderr();
  const auto q = bank::ReadAddedQuestionsFile(path);
  const std::string told = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->Jukugo.size(), 79u);
  EXPECT_NE(told.find(path + ", line 3: not UTF-8\n"), std::string::npos) << told;
  EXPECT_NE(told.find(path + ", line 17: not UTF-8; the question on lines 16 to 18 is left out\n"), std::string::npos)
      << told;
  EXPECT_NE(told.find(path + ", line 46: not UTF-8; the question on lines 46 to 48 is left out\n"), std::string::npos)
      << told;
  // There are 22 bad lines, 1 in the header, 1 meaning and 20 idioms. Ten are named, which leaves
  // 12 for the closing line.
  EXPECT_NE(told.find(path + ": 12 more lines that are not UTF-8\n"), std::string::npos) << told;
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 11) << "ten lines named, then their number";
}

TEST_F(AddedQuestionsFile, HostileFilesGiveNoQuestionsAndNeverBlockOrAbort) {
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a loader
  // that simply opened it would hang the test.
  const std::string fifo = PathOf("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::filesystem::create_symlink(fifo, PathOf("link-to-fifo"));
  std::filesystem::create_directory(PathOf("folder"));
  const std::string sparse = Write("sparse", "");
  std::filesystem::resize_file(sparse, 3ull << 30);  // 3 GB of NUL bytes, none on the disk

  struct Row {
    const char* what;
    std::string path;
    bool read;  // read (to nothing) rather than refused as unreadable
  };
  const Row rows[] = {
      {"a FIFO", fifo, false},
      {"a symbolic link to a FIFO", PathOf("link-to-fifo"), false},
      {"/dev/zero", "/dev/zero", false},
      {"a folder", PathOf("folder"), false},
      {"a missing file", PathOf("missing"), false},
      {"3 GB of NUL bytes: the text ends at byte 0", sparse, true},
      {"NUL bytes only", Write("nul", std::string(4096, '\0')), true},
      {"a UTF-16 mark and nothing else", Write("mark", "\xFF\xFE"), true},
  };
  for (const Row& r : rows) {
    // An empty result means the path was refused; a result with empty lists means the file was
    // read and held no questions.
    auto q = bank::ReadAddedQuestionsFile(r.path);
    EXPECT_EQ(q.has_value(), r.read) << r.what;
    if (q) {
      EXPECT_TRUE(q->Jukugo.empty()) << r.what;
    }
  }
  // A reading line of 50 MB in an accepted group: kept to the bound, the next group read.
  std::string bigLine = Header("\n") + "abcd\nm\n";
  bigLine.append(50u << 20, 'y');
  bigLine += "\nefgh\nm\ny\n";
  auto q = bank::ReadAddedQuestionsFile(Write("big-line.txt", bigLine));
  bigLine = {};
  ASSERT_TRUE(q);
  EXPECT_EQ(All(q->Jukugo), (std::vector<std::u16string>{u"abcd", u"efgh"}));
  EXPECT_EQ(q->Yomi[0], std::u16string(bank::kTextMaxUtf8Bytes, u'y'));
}

TEST_F(AddedQuestionsFile, AFileWithoutReadPermissionGivesNoQuestions) {
  const std::string text = Header() + "abcd\r\nm\r\ny\r\n";
  const std::string unreadable = Write("unreadable", text);
  const std::string readable = Write("readable", text);
  ::chmod(unreadable.c_str(), 0);
  ::chmod(readable.c_str(), 0644);
  // Permission bits do not stop root: the file is read as a user they do stop.
  testing_support::InChild([&] {
    testing_support::BecomeUnprivileged(folder_.Path().string());
    // Beside it, the same text with read permission is read: the refusal is the file's.
    ASSERT_TRUE(bank::ReadAddedQuestionsFile(readable));
    EXPECT_FALSE(bank::ReadAddedQuestionsFile(unreadable));
  });
}

TEST_F(AddedQuestionsFile, AFileWhoseTextIsTooLargeToKeepIsRefusedWhole) {
  const std::string text = Header() + "abcd\r\nm\r\ny\r\n";
  const std::string path = Write("追加問題.txt", text);
  // The limit is inclusive. This text has 168 bytes, 156 of header and 12 of group, so a limit of
  // 167 refuses the file as a whole and 168 accepts it.
  EXPECT_FALSE(bank::ReadAddedQuestionsFile(path, text.size() - 1));
  EXPECT_EQ(bank::ReadAddedQuestionsFile(path, text.size())->Jukugo.size(), 1u);
  // Only text counts: what follows the NUL that ends it is never read.
  const std::string padded = Write("padded.txt", text + std::string(1, '\0') + std::string(1 << 20, 'x'));
  EXPECT_EQ(bank::ReadAddedQuestionsFile(padded, text.size())->Jukugo.size(), 1u);
}

TEST_F(AddedQuestionsFile, ReadingChangesNothingOnDisk) {
  // The mark and the CR LF line ends are what a rewrite in a normalised form would change.
  const std::string text = "\xEF\xBB\xBF" + Header() + U8(u"一石二鳥\r\nm\r\ny\r\n");
  const std::string path = Write("追加問題.txt", text);
  struct stat before {};
  ::stat(path.c_str(), &before);
  ASSERT_TRUE(bank::ReadAddedQuestionsFile(path));
  struct stat after {};
  ::stat(path.c_str(), &after);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  // The modification time is compared down to nanoseconds, because writing back the same bytes
  // would pass the check of the contents.
  EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
}

}  // namespace
