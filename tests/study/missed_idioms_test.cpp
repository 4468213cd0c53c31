// The notebook of missed idioms as a list and as a file in the added-questions format.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "bank/added_questions.h"
#include "study/missed_idioms.h"
#include "support/program_folder.h"
#include "ui/utf8.h"

namespace {

using study::MissedIdiom;
using study::MissedIdiomList;

std::string U8(std::u16string_view text) { return ui::Utf16ToUtf8(text); }

std::string Header() {
  std::string h;
  for (int i = 1; i <= 15; ++i) h += "見出し " + std::to_string(i) + "\n";
  return h;
}

// The UTF-16LE bytes of UTF-8 text, as a Linux editor saves "UTF-16" without a mark.
std::string Utf16LeOf(const std::string& utf8) {
  // Each UTF-16 unit gives two bytes, the low one first: 一 (U+4E00) becomes 00 4E. ASCII
  // characters get a zero high byte, so the space in the first heading already puts a NUL into the
  // bytes.
  std::string out;
  for (char16_t c : ui::Utf8ToUtf16Lossy(utf8)) out += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return out;
}

// Takes text through the same parser the game uses for added questions, so a round trip covers
// both the writer and that reader.
MissedIdiomList ReadBack(const std::string& text) { return study::MissedIdiomsFrom(bank::ParseAddedQuestions(text)); }

TEST(AddedQuestionsLeftOut, TellsWhetherTextOutsideTheQuestionsKeptWouldBeLostByWritingThemBack) {
  struct Row {
    const char* what;
    std::string text;
    bool leftOut;
  };
  // A group is three lines: an idiom of four UTF-16 units, its meaning and its reading.
  const std::string g1 = U8(u"一石二鳥\n一つで二つの得\nいっせきにちょう\n");
  const std::string g2 = U8(u"画竜点睛\n最後の仕上げ\nがりょうてんせい\n");
  const Row rows[] = {
      {"whole groups", Header() + g1 + g2, false},
      {"the header alone", Header(), false},
      {"fewer lines than the header", "a\nb\n", false},
      {"blank lines after the last group", Header() + g1 + g2 + "\n\n", false},
      {"a group of three blank lines", Header() + g1 + "\n\n\n" + g2, false},
      {"a blank line that shifts the groups", Header() + g1 + "\n" + g2, true},
      {"an idiom of three characters", Header() + U8(u"一石二\nm\ny\n") + g2, true},
      {"a last group of one line with text", Header() + g1 + U8(u"四面楚歌\n"), true},
      {"a last group of two lines, 17 in all", Header() + U8(u"四面楚歌\n孤立\n"), true},
      {"a meaning longer than a question keeps", Header() + U8(u"一石二鳥\n") + std::string(5000, 'm') + "\ny\n", true},
      {"CRLF line breaks change nothing", Header() + U8(u"一石二鳥\r\nm\r\ny\r\n"), false},
      {"a NUL before a group hides it", Header() + g1 + std::string(1, '\0') + g2, true},
      {"NULs and blanks after the end hide nothing", Header() + g1 + g2 + std::string(3, '\0') + "\n \0", false},
      {"UTF-16 without a mark (its first NUL ends it as UTF-8)", Utf16LeOf(Header() + g1), true},
      {"UTF-16 with a mark, ended by U+0000 before a group",
       "\xFF\xFE" + Utf16LeOf(Header() + g1) + std::string(2, '\0') + Utf16LeOf(g2), true},
      {"UTF-16 with a mark, ended by U+0000 with nothing after", "\xFF\xFE" + Utf16LeOf(Header() + g1) + std::string(2, '\0'), false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(bank::ParseAddedQuestions(r.text).TextLeftOut, r.leftOut) << r.what;
  }
}

TEST(MissedIdiomsFile, IsAnAddedQuestionsFileInUtf8WithLfThatReadsBackAsTheSameEntries) {
  // The order matters as well as the texts, because the lists are compared entry by entry after
  // reading back.
  const MissedIdiomList entries = {
      {u"画竜点睛", u"最後の大事な仕上げ。", u"がりょうてんせい"},
      {u"一石二鳥", u"", u""},                                   // blank meaning and reading
      {u"ABCD", u"  spaces kept  ", u"\t"},                      // half-width, blanks at the ends
      {u"𠮷𠮷", u"𠮷野家の𠮷", u"よしよし"},                     // two surrogate pairs make 4 units
      {u"四面楚歌", std::u16string(600, u'あ'), u"しめんそか"},  // as long as a meaning is kept
  };
  const std::string text = study::MissedIdiomsText(entries);
  EXPECT_TRUE(ui::Utf8ToUtf16(text)) << "well-formed UTF-8";
  EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF")) << "without a mark";
  EXPECT_EQ(text.find('\r'), std::string::npos) << "LF line breaks";
  // Five entries give 15 + 15 = 30 line breaks. A blank meaning or reading still takes its line;
  // without it the next idiom would move up into the wrong place.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 15 + 3 * 5) << "the header, then three lines an entry";
  EXPECT_NE(text.find("追加問題.txt"), std::string::npos) << "the header says where the groups can go";

  const auto parsed = bank::ParseAddedQuestions(text);
  EXPECT_FALSE(parsed.TextLeftOut);
  EXPECT_EQ(study::MissedIdiomsFrom(parsed), entries);

  // The same text goes through a real file as well, since ReadAddedQuestionsFile does its own
  // reading and could differ from parsing a string in memory.
  testing_support::ProgramFolder folder;
  folder.Write("まちがえた熟語.txt", text);
  const auto read = bank::ReadAddedQuestionsFile((folder.Path() / "まちがえた熟語.txt").string());
  ASSERT_TRUE(read);
  EXPECT_EQ(study::MissedIdiomsFrom(*read), entries) << "the file reader, piece by piece, agrees";

  EXPECT_TRUE(ReadBack(study::MissedIdiomsText({})).empty()) << "an empty notebook is its header alone";
}

TEST(MissedIdiomsFile, AnyFilesQuestionsWrittenAsANotebookReadBackAsThemselvesWithNothingLeftOut) {
  // A fixed seed makes mt19937 give the same sequence on each run, so the round number in a
  // failure message is enough to find its input again.
  std::mt19937 rng(20261217);
  std::size_t kept = 0;
  // Pieces that strain the reader: the three kinds of line break, lines of exactly four UTF-16
  // units, bytes that are not well-formed UTF-8, and byte-order marks in the middle of the text.
  const std::string pieces[] = {"\n", "\r\n", "\r", "一石二鳥\n", "abcd\n", "𠮷𠮷\n", "\x88\xea", "\xEF\xBB\xBF", "\xFF\xFE", " ", "\t"};
  for (int round = 0; round < 300; ++round) {
    std::string bytes = Header();
    while (bytes.size() < 2000) {
      // About two draws in three take a piece and the rest take one random byte, which may be a
      // NUL. The loop ends at the first size of 2000 bytes or more.
      bytes += rng() % 3 ? pieces[rng() % std::size(pieces)] : std::string(1, static_cast<char>(rng() % 256));
    }
    // This first parse may leave text out, as the bytes are noise. Only the questions it keeps are
    // written, and the second parse has to give back exactly those.
    const MissedIdiomList entries = study::MissedIdiomsFrom(bank::ParseAddedQuestions(bytes));
    const auto back = bank::ParseAddedQuestions(study::MissedIdiomsText(entries));
    ASSERT_FALSE(back.TextLeftOut) << "round " << round;
    ASSERT_EQ(study::MissedIdiomsFrom(back), entries) << "round " << round;
    kept += entries.size();
  }
  // Without this check the test would pass even if no round ever produced a question, since empty
  // lists also compare equal.
  EXPECT_GT(kept, 300u) << "the rounds held questions to write back";
}

TEST(MissedIdiomsFile, ALineBreakOrNulInsideATextNeverCutsTheGroupsApart) {
  // The explicit length 10 carries the NUL into the string; built from the bare literal, the text
  // would end after "nul".
  const MissedIdiomList entries = {
      {u"一\r二\n", u"line\rbreak\r\nhere", std::u16string(u"nul\0inside", 10)},
      {u"画竜点睛", u"m", u"y"},
  };
  const MissedIdiomList back = ReadBack(study::MissedIdiomsText(entries));
  ASSERT_EQ(back.size(), 2u);
  // Each break unit and each NUL turns into one space, so \r\n gives two. The idiom therefore
  // keeps its four units; a shorter one would not be read as a question.
  EXPECT_EQ(back[0], (MissedIdiom{u"一 二 ", u"line break  here", u"nul inside"}));
  EXPECT_EQ(back[1], entries[1]);
}

TEST(MissedIdiomsFile, ATextLongerThanAReaderKeepsIsNotedAndWrittenCutWhereTheReaderCutsIt) {
  // A saved game's or an added question's meaning of 1,000 characters (3,000 bytes), and
  // a reading whose cut would fall inside a surrogate pair.
  const std::u16string longImi(1000, u'意');
  // 1000 one-byte letters followed by 600 characters of two units each, which makes 2200 units or
  // 3400 bytes in UTF-8.
  std::u16string longYomi(1000, u'a');
  for (int k = 0; k < 600; ++k) longYomi += u"𠮷";
  MissedIdiomList list;
  // NoteMiss cuts the texts as it stores them, so the list in memory already equals what a later
  // read of the file returns.
  ASSERT_TRUE(study::NoteMiss(list, {u"一石二鳥", longImi, longYomi}));
  EXPECT_EQ(list[0].Imi, bank::CapText(longImi));
  EXPECT_EQ(list[0].Yomi, bank::CapText(longYomi));
  EXPECT_LT(list[0].Imi.size(), longImi.size()) << "the cut is the reader's";

  const std::string text = study::MissedIdiomsText(list);
  const auto back = bank::ParseAddedQuestions(text);
  EXPECT_FALSE(back.TextLeftOut) << "the game's own file is never misshapen to it";
  EXPECT_EQ(study::MissedIdiomsFrom(back), list);
  // Written from a list that was never noted, the text is cut all the same.
  EXPECT_EQ(study::MissedIdiomsText({{u"一石二鳥", longImi, longYomi}}), text);
}

TEST(MissedIdiomList, ANewMissGoesOnTopAndEachIdiomIsKeptOnce) {
  MissedIdiomList list;
  EXPECT_TRUE(study::NoteMiss(list, {u"一石二鳥", u"m1", u"y1"}));
  EXPECT_TRUE(study::NoteMiss(list, {u"画竜点睛", u"m2", u"y2"}));
  EXPECT_TRUE(study::NoteMiss(list, {u"一石二鳥", u"m3", u"y3"}));
  EXPECT_EQ(list, (MissedIdiomList{{u"一石二鳥", u"m3", u"y3"}, {u"画竜点睛", u"m2", u"y2"}}))
      << "moved up, with the texts of the latest miss";

  // Two units instead of four. The refusal leaves the list alone, as the size check below
  // confirms; the trailing space in the next case makes five units.
  EXPECT_FALSE(study::NoteMiss(list, {u"熟語", u"m", u"y"})) << "no question could have this idiom";
  EXPECT_FALSE(study::NoteMiss(list, {u"一石二鳥 ", u"m", u"y"}));
  EXPECT_EQ(list.size(), 2u);

  // A player may have written an idiom twice; remembering it takes out both.
  list.push_back({u"画竜点睛", u"again", u""});
  // The second entry was pushed straight onto the list, past the check in NoteMiss that keeps
  // idioms single. The result is true when something was removed, so the same call repeated below
  // gives false.
  EXPECT_TRUE(study::ForgetIdiom(list, u"画竜点睛"));
  EXPECT_EQ(list, (MissedIdiomList{{u"一石二鳥", u"m3", u"y3"}}));
  EXPECT_FALSE(study::ForgetIdiom(list, u"画竜点睛"));
}

TEST(MissedIdiomPrinting, AFailingExpectationShowsAnEntrysThreeTextsAsReadableUtf8) {
  struct Row {
    const char* what;
    MissedIdiom entry;
    std::string shown;
  };
  // The explicit length 5 keeps the NUL and what follows it in the third row. The doubled
  // backslashes in the expected strings stand for escapes that must appear as visible characters.
  const Row rows[] = {
      {"Japanese texts as they are", {u"画竜点睛", u"最後の仕上げ", u"がりょうてんせい"},
       "{Jukugo \"画竜点睛\", Imi \"最後の仕上げ\", Yomi \"がりょうてんせい\"}"},
      {"a character beyond the BMP whole", {u"𠮷野家丼", u"", u"よしのやどん"},
       "{Jukugo \"𠮷野家丼\", Imi \"\", Yomi \"よしのやどん\"}"},
      {"line breaks, a NUL and a tab visible", {u"一\r二\n", std::u16string(u"a\0b\tc", 5), u"y"},
       "{Jukugo \"一\\r二\\n\", Imi \"a\\x00b\\x09c\", Yomi \"y\"}"},
      {"quotes and backslashes escaped", {u"\"\\", u"m", u"y"}, "{Jukugo \"\\\"\\\\\", Imi \"m\", Yomi \"y\"}"},
      {"a lone surrogate as U+FFFD", {std::u16string(1, u'\xD800'), u"m", u"y"},
       "{Jukugo \"\uFFFD\", Imi \"m\", Yomi \"y\"}"},
  };
  for (const Row& r : rows) EXPECT_EQ(::testing::PrintToString(r.entry), r.shown) << r.what;
  // The lists that tests compare print their entries the same way.
  EXPECT_EQ(::testing::PrintToString(MissedIdiomList{rows[0].entry}), "{ " + rows[0].shown + " }");
}

}  // namespace
